/*
 * Drives the three kit windows as a clerk would: registering a kit, listing its components, and
 * taking a kit's components out of stock. The tests type into fields found by name, move the focus
 * so that the exit handling runs, click, and then look at the messages shown, the state of the
 * form and the rows in KITMASTER, KITPROD, ESTFIC and PRODUTOS. Much of the checking happens on
 * leaving a field, so a window must be active before the focus is moved. The fixture's helpers
 * keep that order, and each message is collected by the watcher.
 */
#include "kit/FieldRules.h"
#include "kit/WindowRegistry.h"
#include "registers/Kits.h"
#include "registers/RegisterWindows.h"
#include "registers/UnitKit.h"
#include "registers/UnitKitItens.h"
#include "registers/UnitMovEstKit.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

class KitForms : public StoreTest {
protected:
    // The costs are chosen for the total checked below: 4 x 12,50 + 1 x 30,00 = 80,00.
    KitForms()
    {
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("ASSENTO"), .cost = money("12,50")});
        product({.id = 2, .code = QStringLiteral("000020"), .name = QStringLiteral("ENCOSTO"), .cost = money("30,00")});
    }

    // Waits until the window is really active, since the field handling tested here hangs on focus
    // events. The ASSERT leaves just this helper, not the test that called it, which goes on with
    // the failure recorded.
    void show(QWidget& form)
    {
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types into the field as a user would, after entering it.
    static void type(QWidget& form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        // An empty text has no keys to send, so the field is cleared directly.
        if (text.isEmpty())
            e->clear();
        else
            typeText(e, text);
    }
    // Leaves a field for another, letting its exit handling run. As a user's
    // key, the move waits for the form to be the active window again: after a
    // message closes it is reactivated later, and a focus moved in an inactive
    // window sends no focus-out, so the field would never be left.
    static void enter(QWidget& form, const char* field)
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        child<QWidget>(form, field)->setFocus();
        // Runs the event loop for a moment, so that work the exit handling has queued is done
        // before the caller looks at the result.
        QTest::qWait(20);
    }
    // A COUNT query always returns one row, so the result can be used without a check; pass no
    // query that may come back empty.
    qint64 count(const QString& sql) { return main.queryFirst(sql)->at(0).toLongLong(); }
    // Whether a message window showed this text.
    bool told(const QString& text) const
    {
        // A part of a message is enough to match. An empty text is contained in any message, so
        // callers keep empty expectations away from here.
        for (const QString& m : watcher.messages())
            if (m.contains(text))
                return true;
        return false;
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(KitForms, NewKitIsCreatedPricedAndItsComponentsCostEighty)
{
    TFormKit form(main);
    show(form);
    child<QPushButton>(form, "BitBtn1")->click();
    // Typed in small letters; the kit is looked up below in capitals, which is how it must be
    // stored.
    type(form, "Edit1", QStringLiteral("cadeira01"));
    enter(form, "DBEdit2");
    // Leaving the field accepts the code, and the entry field for a new code goes away.
    EXPECT_FALSE(child<QLineEdit>(form, "Edit1")->isVisible());
    type(form, "DBEdit2", QStringLiteral("cadeira de praia"));
    type(form, "DBEdit6", QStringLiteral("120,00"));
    child<QPushButton>(form, "BitBtn6")->click();
    const auto kit = kits::byCode(main, QStringLiteral("CADEIRA01"));
    ASSERT_TRUE(kit.has_value()) << seen();
    EXPECT_EQ(kit->nome, QStringLiteral("CADEIRA DE PRAIA"));
    EXPECT_EQ(kit->valot, money("120,00"));

    TFormKitItens items({QStringLiteral("CADEIRA01"), kit->nome, QStringLiteral("120,00")}, main);
    show(items);
    const struct {
        const char* code;
        const char* quantity;
        // An empty message, as in the last line, makes no claim about what is shown; the row count
        // after the loop still proves that nothing was stored.
        const char* message; // nullptr: stored
    } lines[] = {
        {"10", "4", nullptr},
        {"000020", "1", nullptr},
        {"000020", "X", "O valor de Quant não é um número válido."},
        {"777", "1", "         Produto não localizado          "},
        {"", "2", ""},
    };
    for (const auto& l : lines) {
        // Otherwise a message from an earlier line could satisfy the check of this one.
        watcher.clear();
        child<QPushButton>(items, "BitBtn4")->click();
        type(items, "Edit2", QString::fromLatin1(l.code));
        enter(items, "Edit4");
        type(items, "Edit4", QString::fromLatin1(l.quantity));
        child<QPushButton>(items, "BitBtn5")->click();
        if (l.message && *l.message) {
            EXPECT_TRUE(told(QString::fromUtf8(l.message))) << l.code << ": " << seen();
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODIGO = 'CADEIRA01'")), 2) << seen();
    // The components' total cost, 4 x 12,50 + 1 x 30,00, and not the kit's price of 120,00.
    EXPECT_EQ(child<QLabel>(items, "Label11")->text(), QStringLiteral("80,00"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD WHERE CODPROD = '000010' AND QUANT = 4")), 1);
}

TEST_F(KitForms, ATakenCodeIsRefusedAndAnEmptyNewCodeClosesTheForm)
{
    ASSERT_TRUE(kits::create(main, {0, QStringLiteral("MESA"), QStringLiteral("MESA"), money("50")}).created());
    TFormKit form(main);
    show(form);
    child<QPushButton>(form, "BitBtn1")->click();
    type(form, "Edit1", QStringLiteral("MESA"));
    // The taken code is found out here, on leaving the field and before any save.
    enter(form, "DBEdit2");
    EXPECT_TRUE(told(kits::kCodeTaken)) << seen();
    // The focus is put back on the code, so the clerk cannot go on to the other fields with a code
    // already in use.
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "Edit1"));
    type(form, "Edit1", QString());
    enter(form, "DBEdit2");
    // Leaving a new code empty means giving up: the form closes as rejected, and the count below
    // shows that no kit was added.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 1);
}

TEST_F(KitForms, DeletingAKitAsksAndTakesItsComponents)
{
    ASSERT_TRUE(kits::create(main, {0, QStringLiteral("A"), QStringLiteral("A"), money("5")}).created());
    kits::addComponent(main, QStringLiteral("A"), QStringLiteral("000010"), 1);
    TFormKit form(main);
    show(form);
    ASSERT_EQ(child<QLineEdit>(form, "DBEdit1")->text(), QStringLiteral("A"));
    // Set before the click because the question is asked and answered within it.
    watcher.setAnswer(QStringLiteral("NÃO"));
    child<QPushButton>(form, "BitBtn2")->click();
    EXPECT_TRUE(told(QStringLiteral("Excluir o kit A - A?"))) << seen();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 1);
    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BitBtn2")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITMASTER")), 0) << seen();
    // The component rows have to go with the kit, or a later kit with the code A would inherit
    // them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KITPROD")), 0);
    EXPECT_TRUE(child<QLineEdit>(form, "DBEdit1")->text().isEmpty());
}

// A refused stock-down writes nothing and keeps what was typed, the focus on
// the first field at fault; a kit with no components is told, never taken as
// done; only a stock-down written empties the code, date and quantity.
TEST_F(KitForms, StockDownThroughTheFormAndItsRefusals)
{
    ASSERT_TRUE(kits::create(main, {0, QStringLiteral("CESTA"), QStringLiteral("CESTA"), money("10")}).created());
    kits::addComponent(main, QStringLiteral("CESTA"), QStringLiteral("000010"), 2);
    // A fractional quantity for each kit, so that a stock-down which rounds to whole units shows
    // up in the totals below.
    kits::addComponent(main, QStringLiteral("CESTA"), QStringLiteral("000020"), 0.5);
    ASSERT_TRUE(kits::create(main, {0, QStringLiteral("VAZIO"), QStringLiteral("VAZIO"), money("1")}).created());
    const QString required = QStringLiteral(" Data e ou quantidade obrigatorias.. ");
    // With both the date and the quantity at fault the focus goes to the date, the first of the
    // two on the form. 31/02/26 has the shape of a date but is no day, and counts as a missing
    // one.
    const struct {
        const char* code;
        const char* date;
        const char* quantity;
        QString message;   // empty: written
        const char* focus; // where the clerk is put
        bool removedMeanwhile = false; // another terminal deletes the kit before the confirm
    } cases[] = {
        {"CESTA", "12/12/26", "0", required, "Edit3"},
        {"CESTA", "12/12/26", "-1", required, "Edit3"},
        {"CESTA", "12/12/26", "abc", required, "Edit3"},
        {"CESTA", "31/02/26", "3", required, "MaskEdit1"},
        {"CESTA", "", "3", required, "MaskEdit1"},
        {"CESTA", "", "0", required, "MaskEdit1"},
        {"VAZIO", "12/12/26", "3", QStringLiteral("O kit VAZIO não tem componentes: nada foi baixado."), "Edit1"},
        {"SUMIU", "12/12/26", "3", QStringLiteral("        Kit Nao Localizado          "), "Edit1", true},
        {"cesta", "12/12/26", "3", QString(), "Edit1"},
    };
    // The cases share one store, and each refused one expects ESTFIC to be empty. The case that
    // writes therefore has to stay last; put a new refusal before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.date + " " + c.quantity);
        // The kit has to exist while its code is typed and left, so that the field accepts it. It
        // is deleted further down, just before the confirm, which must look the kit up again
        // rather than rely on what was found earlier.
        if (c.removedMeanwhile) {
            ASSERT_TRUE(
                kits::create(main, {0, QStringLiteral("SUMIU"), QStringLiteral("SUMIU"), money("1")}).created());
        }
        TFormMovEstKit form(main);
        show(form);
        watcher.clear();
        type(form, "Edit1", QString::fromLatin1(c.code));
        enter(form, "MaskEdit1");
        type(form, "MaskEdit1", QString::fromLatin1(c.date));
        type(form, "Edit2", QStringLiteral("feira"));
        type(form, "Edit3", QString::fromLatin1(c.quantity));
        if (c.removedMeanwhile)
            kits::remove(main, *kits::byCode(main, QStringLiteral("SUMIU")));
        child<QPushButton>(form, "BitBtn1")->click();
        const bool written = c.message.isEmpty();
        if (written) {
            EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
        } else {
            EXPECT_TRUE(told(c.message)) << seen();
        }
        // A stock-down writes one row for each component, and CESTA has two.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), written ? 2 : 0);
        EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), written ? QString() : QString::fromLatin1(c.code));
        // Read through dateText, which gives an empty string for an empty date field, so both
        // outcomes can be compared as plain text.
        EXPECT_EQ(fieldrules::dateText(child<QLineEdit>(form, "MaskEdit1")),
                  written ? QString() : QString::fromLatin1(c.date));
        EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), written ? QString() : QString::fromLatin1(c.quantity));
        // Kept even after a stock-down that was written, unlike the other three fields, and held
        // in capitals.
        EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FEIRA")) << "the history stays";
        EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, c.focus));
        if (!written) {
            // Tab past the code, unchanged, on the way to mend the field at fault: nothing typed goes.
            auto* code = child<QLineEdit>(form, "Edit1");
            // The message took the activation away, and in an inactive window the Tab below would
            // not run the exit handling.
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            code->setFocus(Qt::TabFocusReason);
            QTest::keyClick(code, Qt::Key_Tab);
            QTest::qWait(20);
            EXPECT_EQ(fieldrules::dateText(child<QLineEdit>(form, "MaskEdit1")), QString::fromLatin1(c.date));
            EXPECT_EQ(child<QLineEdit>(form, "Edit3")->text(), QString::fromLatin1(c.quantity));
            EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("FEIRA"));
        }
    }
    // Three kits of 2 and of 0.5 take out 6 and 1.5. The typed history is stored behind the prefix
    // Kit/.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE HISTORICO = 'Kit/FEIRA' AND "
                                   "((CODIGO = '000010' AND SAIDA = 6) OR (CODIGO = '000020' AND SAIDA = 1.5))")),
              2);
    // The balances go below zero: a lack of stock does not hold back a stock-down.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE (CODIGO = '000010' AND ESTGERAL = -6) OR "
                                   "(CODIGO = '000020' AND ESTGERAL = -1.5)")),
              2);
}

TEST_F(KitForms, TheRibbonOpensBothKitWindows)
{
    // The registry is shared by the whole process. Cleared first, it cannot answer with a window
    // registered earlier; cleared again at the end, it leaves nothing to the tests that follow.
    windowregistry::clear();
    registerRegisterWindows();
    for (const char* name : {"TFormKit", "TFormMovEstKit"})
        EXPECT_TRUE(windowregistry::has(QString::fromLatin1(name))) << name;
    windowregistry::clear();
}

} // namespace
