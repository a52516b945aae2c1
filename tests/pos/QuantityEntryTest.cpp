/*
 * Drives the billing screen by keyboard to check how a quantity gets from the entry fields into
 * the sale. The operator's path is code (Edit1), quantity (Edit2) and, in some modes, price
 * (Edit3), with Return moving on or adding the line. The tests vary what decides that path: a
 * scale's weight, the box size, the F9 and F4 options, a locked price and the quantity limit.
 * Focus, field texts, sale lines and message windows are checked after the keys.
 */
#include "pos/UnitFatura.h"

#include "foundation/UnitSetupBal.h"
#include "kit/AccessRules.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FakeScale.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testing_support;

namespace {

// The billing screen with an open register, shown and active so that the
// focus moves as the operator sees it.
class QuantityEntry : public StoreTest {
protected:
    QuantityEntry()
    {
        // The UPDATE below changes nothing in an empty table, so a row is made sure of first.
        if (local.query(QStringLiteral("SELECT CAIXA FROM CONTCAIXA")).empty())
            local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3"));
        main.execute(QStringLiteral("UPDATE EMPRESA SET USARBALANCA = 'N', CONFIGBALANCA = 0"));
    }

    void product(int id, const QString& code, const char* price, const QString& unit, const char* box,
                 const QString& weighed)
    {
        // box is the quantity one box holds, 0 when the product is not sold by the box; weighed is
        // "S" or "N".
        StoreTest::product({.id = id, .code = code, .price = money(price), .unit = unit, .weighed = weighed, .box = money(box)});
    }

    // Weighs through `scale` when given one, as the program's screen does through the context's.
    std::unique_ptr<TFormFatura> showForm(TFormSetupBal* scale = nullptr)
    {
        // The form gets the scale as a plain pointer, so the caller has to keep the scale alive
        // longer than the returned form.
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style, scale});
        m_form = form.get();
        // The form is itself a window; unless it is ignored, the checks that no window was seen
        // would count it.
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        // Focus is only real in an active window, and the tests judge the path by hasFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        child<QLineEdit>(form, "Edit1")->setFocus();
        return form;
    }

    static void typeCode(TFormFatura& form, const QString& code)
    {
        child<QLineEdit>(form, "Edit1")->setFocus();
        child<QLineEdit>(form, "Edit1")->clear();
        typeText(child<QLineEdit>(form, "Edit1"), code);
        QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return);
    }

    // The sale of the billing screen made last.
    TabPedido& sale() const { return m_form->sale(); }
    // Set by showForm and not owned. sale() may be used only after showForm and while the form it
    // returned still exists.
    TFormFatura* m_form = nullptr;
};

// The live weight of an asked scale (the STX family and Urano's printer line)
// and of one that transmits by itself (ST,GS), each read through the serial port.
TEST_F(QuantityEntry, AWeighedProductTakesTheLiveWeightAndIsConfirmedWithItsPrice)
{
    product(1, QStringLiteral("000500"), "39,90", QStringLiteral("KG"), "0", QStringLiteral("S"));
    const struct {
        int model;
        bool continuous;
        // The literals are split because a hex escape takes in every hex digit that follows:
        // joined to "01250" or to a "B", the control character would become a different value.
        QByteArray frame;
    } cases[] = {
        {2, false, "\x02" "01250\x03"},                    // balToledo
        {5, false, "\x1b" "B * PESO: 1,250kg\x1b" "E"},    // balUrano
        {17, true, "ST,GS,+  1.250kg\r\n"},                // balLibratek
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        FakeScale scale;
        if (c.continuous)
            scale.transmitContinuously(c.frame);
        else
            scale.answerWith(c.frame);
        TFormSetupBal scaleForm;
        watcher.ignore(&scaleForm);
        // model is a position in the scale list, so the cases depend on the order of its entries.
        child<QComboBox>(scaleForm, "cbBalanca")->setCurrentIndex(c.model);
        child<QComboBox>(scaleForm, "cbPorta")->setCurrentText(scale.path());
        child<QCheckBox>(scaleForm, "chbMonitorar")->setChecked(false);

        // Declared after the scale's form and therefore destroyed before it, as the pointer in the
        // context requires.
        const auto form = showForm(&scaleForm);
        const int before = sale().count();
        // The product is stored as 000500, so the short code must find it too.
        typeCode(*form, QStringLiteral("500"));
        // The weight arrives through the serial port some time after the code is entered, so the
        // field is polled; on failure its text and the messages shown are printed.
        ASSERT_TRUE(waitUntil([&] { return child<QLineEdit>(form, "Edit2")->text() == QStringLiteral("1,250"); }))
            << child<QLineEdit>(form, "Edit2")->text().toStdString() << " | " << watcher.messages().join(u'|').toStdString();
        if (c.continuous) {
            // A scale that transmits by itself must not be asked. The others are asked at least
            // once, and how often depends on timing.
            EXPECT_EQ(scale.enquiries(), 0);
        } else {
            EXPECT_GE(scale.enquiries(), 1);
        }
        // Showing the weight must not sell anything yet; the line is added after the price is
        // confirmed.
        EXPECT_EQ(sale().count(), before);

        // Enter goes to the price; leaving the quantity disconnects the scale.
        QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
        EXPECT_TRUE(child<QLineEdit>(form, "Edit3")->hasFocus());
        EXPECT_FALSE(scaleForm.isActive());
        EXPECT_EQ(sale().count(), before);
        QTest::keyClick(child<QLineEdit>(form, "Edit3"), Qt::Key_Return);
        ASSERT_EQ(sale().count(), before + 1);
        EXPECT_EQ(sale().lines().back().Quantidade, money("1,25"));
        EXPECT_EQ(sale().lines().back().Valor, money("39,90"));
        EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
    }
}

TEST_F(QuantityEntry, ProductsSoldByTheBoxAreRaisedToWholeBoxes)
{
    // 6 over boxes of 2,5 is 2,4 boxes, raised to 3, so 7,5 is sold. 5 is exactly 2 boxes and
    // stays 5, but the message still appears. A box of 0 turns off both the rounding and the
    // message.
    const struct {
        const char* box;
        const char* requested;
        const char* sold;
        const char* message; // empty: none
    } cases[] = {
        {"2,5", "6", "7,5", "Caixa contendo 2,500m2              \n\rQuant Solicitada 6,000m2\n\rArredondado para 3 Caixa"},
        {"2,5", "5", "5", "Caixa contendo 2,500m2              \n\rQuant Solicitada 5,000m2\n\rArredondado para 2 Caixa"},
        {"0", "6", "6", ""},
    };
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        // Pads the number to six digits, as in 000701, so that each case has a product of its own.
        const QString code = QStringLiteral("%1").arg(700 + id, 6, 10, QLatin1Char('0'));
        product(id, code, "10,00", QStringLiteral("CX"), c.box, QStringLiteral("N"));
        const auto form = showForm();
        // The watcher collects messages across all cases, so this case's own start from here.
        const int before = watcher.messages().size();
        typeCode(*form, code);
        // Selected so that the typed quantity replaces the one already in the field.
        child<QLineEdit>(form, "Edit2")->selectAll();
        typeText(child<QLineEdit>(form, "Edit2"), QString::fromUtf8(c.requested));
        QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
        ASSERT_EQ(sale().count(), 1) << c.requested;
        EXPECT_EQ(sale().lines()[0].Quantidade, money(c.sold)) << c.box << " " << c.requested;
        const QStringList shown = watcher.messages().mid(before);
        if (*c.message) {
            ASSERT_EQ(shown.size(), 1);
            // The message window breaks its text at the line breaks.
            const QString text = shown[0].section(u'\n', 1);
            // Both texts are reduced to single blanks, so neither the padding nor the kind of line
            // break matters.
            EXPECT_EQ(text.simplified(), QString::fromUtf8(c.message).simplified());
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        }
    }
}

TEST_F(QuantityEntry, EnterInTheQuantityFollowsTheEntryOptions)
{
    product(1, QStringLiteral("000123"), "20,00", QStringLiteral("UN"), "0", QStringLiteral("N"));
    product(2, QStringLiteral("000500"), "39,90", QStringLiteral("KG"), "0", QStringLiteral("S"));
    enum Where { Code, Price };
    // f9 and f4 are the two check boxes, and linesAfterEnter counts the sale after one Return in
    // the quantity. A weighed product normally stops at the price, but with the price locked there
    // is nothing to enter there, so it is added at once even with F4 on.
    const struct {
        const char* name;
        bool f9;
        bool f4;
        bool priceLocked;
        const char* code;
        const char* quantity;
        int linesAfterEnter;
        Where focus;
        const char* quantityAfter;
    } cases[] = {
        {"plain: adds", false, false, false, "123", "2", 1, Code, "1"},
        {"F4: to the price", false, true, false, "123", "2", 0, Price, "2"},
        {"V: to the price with 1", false, false, false, "123", "v", 0, Price, "1"},
        {"weighed: to the price", false, false, false, "500", "0,750", 0, Price, "0,750"},
        {"weighed, price locked: adds", false, true, true, "500", "0,750", 1, Code, "1"},
        {"F9, nothing pending: back to the code", true, false, false, "", "1", 0, Code, "1"},
    };
    for (const auto& c : cases) {
        // Set before the form is made, and back to 0 for cases without the lock, so no case
        // inherits the permission of the one before.
        session.permissions = c.priceLocked ? int(perm::BloquearValorVenda) : 0;
        const auto form = showForm();
        child<QCheckBox>(form, "CheckBox1")->setChecked(c.f9);
        child<QCheckBox>(form, "CheckBox2")->setChecked(c.f4);
        if (*c.code)
            typeCode(*form, QString::fromUtf8(c.code));
        else
            child<QLineEdit>(form, "Edit2")->setFocus();
        // An entered code moves the focus here by itself; the F9 case has no code and puts it here
        // directly, so that nothing is pending.
        ASSERT_TRUE(child<QLineEdit>(form, "Edit2")->hasFocus()) << c.name;
        // Set as a whole and not typed, so Return is the only key the field receives.
        child<QLineEdit>(form, "Edit2")->setText(QString::fromUtf8(c.quantity));
        QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
        EXPECT_EQ(sale().count(), c.linesAfterEnter) << c.name;
        EXPECT_TRUE((c.focus == Code ? child<QLineEdit>(form, "Edit1") : child<QLineEdit>(form, "Edit3"))->hasFocus()) << c.name;
        // After an add the quantity is back to 1; on the way to the price it keeps what was
        // entered, except that "v" turns into 1.
        EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QString::fromUtf8(c.quantityAfter)) << c.name;
        // Cases that stopped at the price need a second Return, which must add a single line with
        // the quantity shown.
        if (c.focus == Price) {
            QTest::keyClick(child<QLineEdit>(form, "Edit3"), Qt::Key_Return);
            ASSERT_EQ(sale().count(), 1) << c.name;
            EXPECT_EQ(sale().lines()[0].Quantidade, money(c.quantityAfter)) << c.name;
        }
    }
    EXPECT_EQ(watcher.windowsSeen(), 0) << watcher.messages().join(u'|').toStdString();
}

TEST_F(QuantityEntry, AQuantityOverTheLimitIsNeverSoldAsOne)
{
    product(1, QStringLiteral("000123"), "20,00", QStringLiteral("UN"), "0", QStringLiteral("N"));
    const auto form = showForm();
    // With F4 on, Return leaves for the price instead of adding, so the quantity is checked on
    // leaving the field.
    child<QCheckBox>(form, "CheckBox2")->setChecked(true);
    typeCode(*form, QStringLiteral("123"));
    child<QLineEdit>(form, "Edit2")->setText(QStringLiteral("100000"));
    // Leaving for the price: the quantity is refused and put back to 1 before any add.
    QTest::keyClick(child<QLineEdit>(form, "Edit2"), Qt::Key_Return);
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().endsWith(QStringLiteral(" saida informada incorreta -> 100000")));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1"));
    // The 1 now in the field replaces a refused entry and must not have been sold as if the
    // operator had asked for it.
    EXPECT_TRUE(sale().isEmpty());
}

} // namespace
