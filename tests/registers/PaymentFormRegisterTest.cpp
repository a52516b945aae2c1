/*
 * Tests the register of payment forms both through its window, by typing in the boxes and clicking
 * the buttons, and directly through proposedCode, save and byCode. Results are read back from
 * FORMAPAGA, while the messages the window raises are collected by the watcher, which is cleared
 * before the step under test. Expected codes and counts build on the forms 01, 02 and 07 that each
 * test starts with.
 */
#include "registers/PaymentFormRegister.h"
#include "registers/UnitFPaga.h"
#include "support/FormTesting.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
namespace pf = paymentformregister;

namespace {

class PaymentFormRegister : public StoreTest {
protected:
    PaymentFormRegister()
    {
        // A new store already holds 01 (cash); 02 and 07 as a store keeps them.
        paymentForm({.id = 902, .code = 2, .name = QStringLiteral("CHEQUES PRE"), .settles = false});
        // An ID below 1000 keeps this row out of the clean-up in the test of proposed codes.
        paymentForm({.id = 907, .code = 7, .name = QStringLiteral("CARTAO"), .settles = true});
    }
    void show(QWidget& form)
    {
        // Done before the form appears, so that its own window does not count among the messages.
        watcher.ignore(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        // Keyboard focus takes effect only in an active window, and the look-up of a code depends
        // on the focus leaving its box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Empties the box first, so text the form has put there does not mix with the new. Taking the
    // focus also leaves the box typed in before, as a user would.
    static void type(QWidget& form, const char* field, const QString& text)
    {
        auto* e = child<QLineEdit>(form, field);
        e->setFocus();
        e->selectAll();
        e->del();
        typeText(e, text);
    }
    static QString text(QWidget& form, const char* field) { return child<QLineEdit>(form, field)->text(); }
    // Leaves the code box for the name, letting the look-up of the code run.
    static void leaveCode(QWidget& form)
    {
        child<QLineEdit>(form, "Edit2")->setFocus();
        // Callers read the boxes straight after this, so whatever the focus change has queued must
        // be handled first.
        QApplication::processEvents();
    }
    // The condition goes into the SQL as it stands; the default holds for every row and counts the
    // whole table.
    int rows(const QString& where = QStringLiteral("1 = 1"))
    {
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FORMAPAGA WHERE ") + where)->at(0).toInt();
    }
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(PaymentFormRegister, LeavingTheCodeShowsItInTwoDigitsWithItsPaymentForm)
{
    TFormFPaga form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("7"));
    leaveCode(form);
    EXPECT_EQ(text(form, "Edit1"), QStringLiteral("07"));
    EXPECT_EQ(text(form, "Edit2"), QStringLiteral("CARTAO"));
    // The S comes from settles = true, given to 07 in the constructor.
    EXPECT_EQ(text(form, "Edit3"), QStringLiteral("S"));
}

// Codes typed and confirmed: what is refused (naming why) and what is stored.
TEST_F(PaymentFormRegister, CodesRunFromOneToNinetyNine)
{
    const int before = rows();
    const struct {
        const char* typed;
        const char* refusal; // empty: stored under `stored`
        int stored;
    } cases[] = {
        {"0", "O código deve estar entre 01 e 99.", 0},
        {"100", "O código deve estar entre 01 e 99.", 0},
        {"AB", "Informe um código numérico maior que zero.", 0}, // kept as typed, refused by name
        {"99", "", 99},
        {"8", "", 8},
    };
    // The cases share one store: the three refusals leave the count at before, 99 makes it one
    // more and 8 two more.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TFormFPaga form(main);
        show(form);
        // Drops the refusal of the previous case, which would otherwise fail the test for no
        // messages.
        watcher.clear();
        type(form, "Edit1", QString::fromLatin1(c.typed));
        // With a name filled in, only the code is left to be refused.
        type(form, "Edit2", QStringLiteral("PIX"));
        child<QPushButton>(form, "BitBtn1")->click();
        QTest::qWait(30);
        if (*c.refusal) {
            EXPECT_TRUE(watcher.messages().join(u'|').contains(QString::fromUtf8(c.refusal))) << seen();
        } else {
            EXPECT_TRUE(watcher.messages().isEmpty()) << seen();
            EXPECT_EQ(rows(QStringLiteral("CD = %1 AND NOME = 'PIX'").arg(c.stored)), 1);
            EXPECT_EQ(text(form, "Edit1"), pf::codeText(c.stored));
            ++added;
        }
        EXPECT_EQ(rows(), before + added);
    }
}

TEST_F(PaymentFormRegister, TheReservedCodesAreNeverDeletedAndNothingIsAsked)
{
    for (const char* code : {"1", "02"}) {
        TFormFPaga form(main);
        show(form);
        watcher.clear();
        // An answer is ready should the form ask something; the single message expected below
        // shows that it only refused.
        watcher.setAnswer(QStringLiteral("S"));
        type(form, "Edit1", QString::fromLatin1(code));
        leaveCode(form);
        child<QPushButton>(form, "SpeedButton3")->click();
        ASSERT_EQ(watcher.messages().size(), 1) << seen();
        EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Os códigos 01 e 02 são reservados pelo sistema.")));
    }
    EXPECT_EQ(rows(QStringLiteral("CD IN (1, 2)")), 2);

    // The same steps with an ordinary code do delete, so the refusals above come from the reserved
    // codes and not from an idle button.
    TFormFPaga form(main);
    show(form);
    type(form, "Edit1", QStringLiteral("7"));
    leaveCode(form);
    child<QPushButton>(form, "SpeedButton3")->click();
    EXPECT_EQ(rows(QStringLiteral("CD = 7")), 0);
    EXPECT_TRUE(text(form, "Edit1").isEmpty()); // nothing is shown afterwards
}

// The proposal is the highest code plus one, gaps or not: 07 gives 8 even when 3 to 6 are taken.
// With 99 in use that would be 100, so the lowest free code is taken instead: 3 beside 01, 02 and
// 07, or 9 once 3 to 6 and 8 are used as well.
TEST_F(PaymentFormRegister, NewProposesTheNextCodeOrTheLowestFreeOnePastNinetyNine)
{
    const struct {
        QList<int> extra; // besides 01, 02 and 07
        std::optional<int> proposed;
    } cases[] = {
        {{}, 8},
        {{3, 4, 5, 6}, 8},
        {{99}, 3},
        {{3, 4, 5, 6, 8, 99}, 9},
    };
    for (const auto& c : cases) {
        for (int code : c.extra)
            paymentForm({.id = 1000 + code, .code = code, .name = QStringLiteral("F%1").arg(code)});
        EXPECT_EQ(pf::proposedCode(main), c.proposed) << c.extra.size();
        // Takes away the extra forms only, so the next case starts again from 01, 02 and 07.
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE ID >= 1000"));
    }
    // Fills every gap up to 99. Code 7 is skipped because the fixture has it and the table takes
    // no second row for a code.
    for (int code = 3; code <= 99; ++code)
        if (code != 7)
            paymentForm({.id = 1000 + code, .code = code, .name = QStringLiteral("F%1").arg(code)});
    EXPECT_EQ(pf::proposedCode(main), std::nullopt);
}

// Trimmed, the long name has 27 characters and is stored as its first 20. A flag that is empty or
// unknown becomes S for bx and N for dav; "SN" shows that a leading S is not enough for dav.
TEST_F(PaymentFormRegister, TheNameIsStoredWholeWithItsApostropheAndTheFlagsAreNormalised)
{
    const struct {
        const char* name;
        const char* bx;
        const char* dav;
        const char* storedName;
        const char* storedBx;
        const char* storedDav;
    } cases[] = {
        {"D'AVILA CARTOES", "N", "S", "D'AVILA CARTOES", "N", "S"},
        {"  CREDIARIO DA LOJA DO CENTRO  ", "", "", "CREDIARIO DA LOJA DO", "S", "N"},
        {"VALE", "X", "SN", "VALE", "S", "N"},
    };
    for (const auto& c : cases) {
        const pf::SaveResult r = pf::save(main, {QStringLiteral("12"), QString::fromLatin1(c.name),
                                                 QString::fromLatin1(c.bx), QString::fromLatin1(c.dav)});
        ASSERT_TRUE(r.ok()) << r.refusal.toStdString();
        const auto stored = pf::byCode(main, 12);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->nome, QString::fromLatin1(c.storedName));
        EXPECT_EQ(stored->bx, QString::fromLatin1(c.storedBx));
        EXPECT_EQ(stored->dav, QString::fromLatin1(c.storedDav));
    }
    EXPECT_EQ(rows(QStringLiteral("CD = 12")), 1); // one row, written again each time
}

TEST_F(PaymentFormRegister, TheStoreKeepsOneRowPerCode)
{
    // A direct INSERT goes round pf::save, so it is the database that refuses. ID 950 is unused,
    // which leaves the repeated CD as the cause.
    EXPECT_THROW(main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME) VALUES (950, 7, 'OUTRO')")),
                 fb::Error);
    EXPECT_EQ(rows(QStringLiteral("CD = 7")), 1);
}

} // namespace
