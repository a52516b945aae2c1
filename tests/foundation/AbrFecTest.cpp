/*
 * Drives the cash register form against a test database by clicking its buttons and typing into
 * its fields, then checks the stored rows, the labels and the messages shown. CONTCAIXA holds the
 * open number, 0 when closed, and the last number issued; CONTDATA holds a row per opening. A test
 * sets the control row first, builds and shows a form on the same connection, and reads the tables
 * back after the clicks. The watcher collects messages for the whole test, so loops count from
 * where they started.
 */
#include "foundation/UnitAbrFec.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// Fixture that seeds and reads the two tables and operates the form by the object names of its
// widgets. The form works on db, the same connection the checks use. The session user is set in
// the constructor, before a test can build a form that proposes it as operator.
class CashRegisterOpening : public StoreTest {
protected:
    CashRegisterOpening() { session.user = QStringLiteral("MARIA"); }

    // The UPDATE has no WHERE and inserts nothing, so the control row must already exist. It
    // bypasses the form, which lets a test create states such as a closed register whose opening
    // row has no closing messages.
    void setControl(int open, int issued)
    {
        db.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C, NUMEDADOR = :N"),
                   {{QStringLiteral("C"), open}, {QStringLiteral("N"), issued}});
    }
    // Adds an opening without touching CONTCAIXA; a test that needs the number open or issued must
    // also call setControl. The operator differs from the session user, which shows where the form
    // takes the name from.
    void addOpeningRow(int number)
    {
        db.execute(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, OPERADOR) "
                                  "VALUES (GEN_ID(CONTDATA, 1), :C, CURRENT_DATE, 0, 'ANA')"),
                   {{QStringLiteral("C"), number}});
    }
    // Returns the open number first and the last issued number second, so (0, 42) is a closed
    // register whose next opening gets 42 + 1.
    std::pair<int, int> control()
    {
        const fb::Row r = db.query(QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA")).front();
        return {r.at(0).toInt(), r.at(1).toInt()};
    }
    int openingRows()
    {
        return db.query(QStringLiteral("SELECT COUNT(*) FROM CONTDATA")).front().at(0).toInt();
    }
    // Empty when the number was never opened. Callers that dereference it directly rely on the row
    // having been created earlier in the test.
    std::optional<fb::Row> openingRow(int number)
    {
        return db.queryFirst(QStringLiteral("SELECT * FROM CONTDATA WHERE CAIXA = :C"), {{QStringLiteral("C"), number}});
    }

    QString text(QWidget& form, const char* label) { return child<QLabel>(form, label)->text(); }
    void click(QWidget& form, const char* button) { child<QPushButton>(form, button)->click(); }

    void show(TFormAbrFec& form)
    {
        // The form itself must be excluded before it appears, since the watcher is there for the
        // messages the form raises.
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        // The focus and key checks need an active window. A failed ASSERT here returns from this
        // helper, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Replaces a field's text by typing, as the operator would.
    void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        // An empty text sends no keys and would leave the selected text in place, so the selection
        // is deleted instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            typeText(edit, text);
    }
    // "Abrir Novo caixa", an amount, then "CONFIRMAR".
    void openWith(TFormAbrFec& form, const QString& amount)
    {
        click(form, "BtAbrir");
        retype(child<QLineEdit>(form, "EditValor"), amount);
        click(form, "BtConfirmar");
    }

    fb::Connection& db = local;
};

// Follows one opening from the closed state to the stored row. The last issued number is 41, so
// the new register is 42 and both control columns must move to it together.
TEST_F(CashRegisterOpening, OpeningIssuesTheNextNumberWithTheAmountAsTypedAndTheOperatorCut)
{
    setControl(0, 41);
    TFormAbrFec form(db, session);
    show(form);
    EXPECT_EQ(text(form, "LabelEstado"), QStringLiteral("Caixa Fechado"));
    EXPECT_EQ(text(form, "LabelNumero"), QString());

    click(form, "BtAbrir");
    auto* data = child<QLineEdit>(form, "EditData");
    EXPECT_EQ(data->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(child<QLineEdit>(form, "EditOperador")->text(), QStringLiteral("MARIA"));
    // Another valid day is accepted, but the register opens today.
    retype(data, QStringLiteral("010120"));
    QTest::keyClick(data, Qt::Key_Return);
    auto* valor = child<QLineEdit>(form, "EditValor");
    EXPECT_EQ(form.focusWidget(), valor);
    retype(valor, QStringLiteral("1.150,50"));
    EXPECT_EQ(valor->text(), QStringLiteral("1.150,50")) << "the keys stay as typed";
    // Typed in lower case with 29 characters; the row must hold the first 25 in upper case, which
    // ends in the middle of the last name. Unlike the closing messages, a long operator name is
    // cut and not refused.
    retype(child<QLineEdit>(form, "EditOperador"), QStringLiteral("joana da silva pereira santos"));
    click(form, "BtConfirmar");

    EXPECT_EQ(control(), std::make_pair(42, 42));
    ASSERT_EQ(openingRows(), 1);
    const auto row = openingRow(42);
    ASSERT_TRUE(row);
    EXPECT_EQ((*row)[QStringLiteral("DATA")].toDate(), QDate::currentDate());
    // 1.150,50 is 115050 cents, so the grouping point is accepted in this field.
    EXPECT_EQ((*row)[QStringLiteral("ABERTURA")].toCurrency(), Currency::fromCents(115050));
    EXPECT_EQ((*row)[QStringLiteral("OPERADOR")].toString(), QStringLiteral("JOANA DA SILVA PEREIRA SA"));
    // The closing messages stay null until the register is closed.
    EXPECT_TRUE((*row)[QStringLiteral("MENSAGEM1")].isNull());
    EXPECT_EQ(text(form, "LabelNumero"), QStringLiteral("0000042"));
    EXPECT_EQ(text(form, "LabelEstado"), QStringLiteral("Caixa Aberto"));
    ASSERT_EQ(watcher.messages().size(), 1) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("|             Foi Aberto Novo Caixa             |")));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The date is the kit's date entry: a whole date typed over today's (which
// "Abrir Novo caixa" puts there selected) or over a half-typed one is that
// date, with either year; Enter goes on to the amount once it is whole.
TEST_F(CashRegisterOpening, AWholeDateTypedOverTheProposedOrAHalfTypedOneIsThatDate)
{
    // The expected text has four places for the year, so a two-digit year is followed by two
    // blanks. Slashes may be typed or left out.
    const struct {
        bool halfTyped; // else over the date the form proposes
        const char* keys;
        const char* shown;
    } cases[] = {
        {false, "31032025", "31/03/2025"}, {false, "310325", "31/03/25  "}, {false, "31/03/2025", "31/03/2025"},
        {true, "31/03/25", "31/03/25  "},  {true, "31032025", "31/03/2025"},
    };
    setControl(0, 41);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.halfTyped ? "half typed, " : "proposed, ") << c.keys);
        TFormAbrFec form(db, session);
        show(form);
        click(form, "BtAbrir");
        auto* data = child<QLineEdit>(form, "EditData");
        ASSERT_EQ(form.focusWidget(), data);
        // Leaves 120 in the field, a day and the first digit of a month, and puts the cursor back
        // at the start. The next keys must overwrite those digits, not push them along.
        if (c.halfTyped) {
            data->clear();
            data->setCursorPosition(0);
            typeText(data, QStringLiteral("120"));
            data->setCursorPosition(0);
        }
        typeText(data, QString::fromLatin1(c.keys));
        EXPECT_EQ(data->displayText(), QString::fromLatin1(c.shown));
        QTest::keyClick(data, Qt::Key_Return);
        EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "EditValor")) << "Enter on a whole date goes on";
        // Leaves without confirming; the control check at the end of the test also covers these
        // forms.
        form.reject();
    }
    // Half a date is no answer to Enter: the focus stays for the rest of it.
    TFormAbrFec form(db, session);
    show(form);
    click(form, "BtAbrir");
    auto* data = child<QLineEdit>(form, "EditData");
    typeText(data, QStringLiteral("3103"));
    QTest::keyClick(data, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), data);
    EXPECT_EQ(control(), std::make_pair(0, 41));
}

// Covers the checks made on confirming: the amount must be a number of at most four decimals and
// not negative, and the date must exist. A refusal gives one message with the offending text and
// leaves the form ready for another try.
TEST_F(CashRegisterOpening, BadOrNegativeAmountsAndBadDatesWriteNothing)
{
    struct Case {
        const char* amount;
        const char* date; // null: today's, as the form puts it
        const char* message;
    };
    // 12x reaches the confirm button because the x is the last key; another key after it would be
    // refused at once. 1,23456 has five decimals and is refused here, not rounded.
    const Case cases[] = {
        {"12x", nullptr, "O campo Valor abertura do caixa não contém um valor válido: \"12x\""},
        {"", nullptr, "O campo Valor abertura do caixa não contém um valor válido: \"\""},
        {"1,23456", nullptr, "O campo Valor abertura do caixa não contém um valor válido: \"1,23456\""},
        {"-5", nullptr, "O campo Valor abertura do caixa não aceita valor negativo: -5"},
        {"10", "311399", "O campo Data não contém uma data válida: 31/13/99"},
    };
    setControl(0, 41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The watcher is shared by all cases, so the new message is counted from this point.
        const int seen = int(watcher.messages().size());
        TFormAbrFec form(db, session);
        show(form);
        click(form, "BtAbrir");
        if (c.date)
            retype(child<QLineEdit>(form, "EditData"), QString::fromUtf8(c.date));
        retype(child<QLineEdit>(form, "EditValor"), QString::fromUtf8(c.amount));
        click(form, "BtConfirmar");

        // Fatal, so that last() is not called when no message came.
        ASSERT_EQ(watcher.messages().size(), seen + 1) << watcher.messages().join(u'|').toStdString();
        EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.message)))
            << watcher.messages().last().toStdString();
        EXPECT_EQ(control(), std::make_pair(0, 41));
        EXPECT_EQ(openingRows(), 0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(child<QPushButton>(form, "BtConfirmar")->isEnabled());
    }
}

// The check runs when the next key arrives and looks at the text before it. With 1x2, the 2 finds
// 1x in the field: the message quotes 1x, and both the x and the 2 are gone, leaving 1.
TEST_F(CashRegisterOpening, AKeyAfterATextThatIsNoNumberIsRefusedWithTheText)
{
    TFormAbrFec form(db, session);
    show(form);
    click(form, "BtAbrir");
    auto* valor = child<QLineEdit>(form, "EditValor");
    retype(valor, QStringLiteral("1x2"));
    EXPECT_EQ(valor->text(), QStringLiteral("1"));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("|    erro no preencimento    -> 1x  |")));
}

// The number in CONTCAIXA and the row in CONTDATA must be saved together or not at all. A trigger
// makes the insert fail, and the control row must still read (0, 41) afterwards.
TEST_F(CashRegisterOpening, AFailureWhileOpeningLeavesNothingHalfWritten)
{
    setControl(0, 41);
    // The exception has to exist before the trigger that raises it.
    db.execute(QStringLiteral("CREATE EXCEPTION FALHA_ABERTURA 'falha provocada'"));
    db.execute(QStringLiteral("CREATE TRIGGER CONTDATA_FALHA FOR CONTDATA BEFORE INSERT AS "
                              "BEGIN EXCEPTION FALHA_ABERTURA; END"));
    TFormAbrFec form(db, session);
    show(form);
    openWith(form, QStringLiteral("10"));

    EXPECT_EQ(control(), std::make_pair(0, 41));
    EXPECT_EQ(openingRows(), 0);
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("O caixa não foi aberto; nada foi gravado.")));
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("falha provocada")));
    EXPECT_EQ(text(form, "LabelEstado"), QStringLiteral("Caixa Fechado"));
    EXPECT_TRUE(form.isVisible());

    // Once the cause is gone the same form opens the same number.
    db.execute(QStringLiteral("DROP TRIGGER CONTDATA_FALHA"));
    // Confirms without typing again: the form has kept the amount of 10. The result is 42 and not
    // 43, so the failed attempt used up no number.
    click(form, "BtConfirmar");
    EXPECT_EQ(control(), std::make_pair(42, 42));
    EXPECT_EQ(openingRows(), 1);
}

// Takes one register through opening, closing, reopening and closing, then opens the next. Closing
// sets the open number to 0 and keeps the issued one, and reopening issues nothing, so the last
// opening gets 43. Each block builds a fresh form, which has to read the state from the tables.
TEST_F(CashRegisterOpening, ClosingReopeningAndClosingAgainKeepsTheNumbering)
{
    setControl(0, 41);
    {
        TFormAbrFec form(db, session);
        show(form);
        // Zero is an accepted amount; only a negative one is refused.
        openWith(form, QStringLiteral("0"));
    }
    ASSERT_EQ(control(), std::make_pair(42, 42));
    EXPECT_EQ((*openingRow(42))[QStringLiteral("ABERTURA")].toCurrency(), Currency());

    {
        TFormAbrFec form(db, session);
        show(form);
        EXPECT_EQ(child<QLineEdit>(form, "EditOperador")->text(), QStringLiteral("MARIA"));
        EXPECT_FALSE(child<QFrame>(form, "PanelMensagem")->isVisible());
        // BtFechar just shows the message panel. The register is closed by BtConfirma, a different
        // button from the BtConfirmar used for opening.
        click(form, "BtFechar");
        EXPECT_TRUE(child<QFrame>(form, "PanelMensagem")->isVisible());
        auto* linha1 = child<QLineEdit>(form, "EditMensagem1");
        auto* linha2 = child<QLineEdit>(form, "EditMensagem2");
        EXPECT_EQ(form.focusWidget(), linha1);
        // A line longer than its column is kept as typed and refused naming it, never cut.
        const QString tooLong = QStringLiteral("SOBRA DE DEZ REAIS NO FIM DO DIA CONFERIDO POR ANA");
        // Typed in lower case but compared with the upper-case text, so the field converts while
        // typing and keeps all 50 characters.
        typeText(linha1, tooLong.toLower());
        EXPECT_EQ(linha1->text(), tooLong);
        QTest::keyClick(linha1, Qt::Key_Return);
        EXPECT_EQ(form.focusWidget(), linha2);
        typeText(linha2, QStringLiteral("ok"));
        const int seen = int(watcher.messages().size());
        click(form, "BtConfirma");
        ASSERT_EQ(watcher.messages().size(), seen + 1);
        EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("O campo Mensagem 1 aceita no máximo 20 caracteres.")))
            << watcher.messages().last().toStdString();
        EXPECT_TRUE(form.isVisible());
        // After the refusal the focus returns from the second line to the one at fault, and the
        // register is still open.
        EXPECT_EQ(form.focusWidget(), linha1);
        EXPECT_EQ(linha1->text(), tooLong);
        EXPECT_EQ(control(), std::make_pair(42, 42));
        // With its blanks this text has 22 characters, over the limit of 20; trimmed it has 18. It
        // must be accepted, so the blanks are removed before the length is checked.
        retype(linha1, QStringLiteral("  sobra de dez reais  "));
        click(form, "BtConfirma");
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    ASSERT_EQ(control(), std::make_pair(0, 42));
    auto row = openingRow(42);
    EXPECT_EQ((*row)[QStringLiteral("MENSAGEM1")].toString(), QStringLiteral("SOBRA DE DEZ REAIS"));
    EXPECT_EQ((*row)[QStringLiteral("MENSAGEM2")].toString(), QStringLiteral("OK"));
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("|             O Caixa foi Fechado             |")));

    {
        TFormAbrFec form(db, session);
        show(form);
        const int seen = int(watcher.messages().size());
        click(form, "BtReabrir");
        auto* numero = child<QLineEdit>(form, "EditReabrir");
        EXPECT_TRUE(child<QPushButton>(form, "BtConfirmarReabrir")->isEnabled());
        retype(numero, QStringLiteral("42"));
        click(form, "BtConfirmarReabrir");
        EXPECT_EQ(control(), std::make_pair(42, 42));
        EXPECT_EQ(text(form, "LabelNumero"), QStringLiteral("0000042"));
        EXPECT_EQ(text(form, "LabelEstado"), QStringLiteral("Caixa Aberto"));
        EXPECT_FALSE(numero->isEnabled());
        EXPECT_TRUE(form.isVisible());
        // Reopening succeeds without a message and leaves the form on screen, so the same form can
        // close the register again.
        EXPECT_EQ(watcher.messages().size(), seen);

        click(form, "BtFechar");
        // Both message lines are empty this time, which closing accepts.
        click(form, "BtConfirma");
    }
    EXPECT_EQ(control(), std::make_pair(0, 42));
    {
        TFormAbrFec form(db, session);
        show(form);
        openWith(form, QStringLiteral("5"));
    }
    EXPECT_EQ(control(), std::make_pair(43, 43));
    // Two rows for 42 and 43: the reopening of 42 added none.
    EXPECT_EQ(openingRows(), 2);
}

// A number can be reopened when it has an opening row and the register is closed. 40 is below the
// last issued 42 but has no row, so it is refused; 0 and text that is no number end the entry
// silently.
TEST_F(CashRegisterOpening, OnlyAnIssuedNumberIsReopened)
{
    struct Case {
        int open;
        const char* typed;
        int openAfter;
        const char* message; // empty: no message
    };
    const Case cases[] = {
        {0, "41", 41, ""},
        {0, "40", 0, "O caixa 40 não foi aberto neste terminal e não pode ser reaberto."},
        {0, "43", 0, "O caixa 43 não foi aberto neste terminal e não pode ser reaberto."},
        {0, "-41", 0, "O caixa -41 não foi aberto neste terminal e não pode ser reaberto."},
        {0, "0", 0, ""},
        {0, "abc", 0, ""},
        {42, "41", 42, "|         Caixa ja aberto...          |"},
    };
    addOpeningRow(41);
    addOpeningRow(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, because the first one really opens 41.
        setControl(c.open, 42);
        const int seen = int(watcher.messages().size());
        TFormAbrFec form(db, session);
        show(form);
        click(form, "BtReabrir");
        auto* numero = child<QLineEdit>(form, "EditReabrir");
        retype(numero, QString::fromUtf8(c.typed));
        // Enter in the field must do the same as BtConfirmarReabrir, which the previous test
        // clicks.
        QTest::keyClick(numero, Qt::Key_Return);

        EXPECT_EQ(control(), std::make_pair(c.openAfter, 42));
        EXPECT_FALSE(numero->isEnabled());
        // Looks at the first character, so an empty string stands for no message.
        if (*c.message) {
            ASSERT_EQ(watcher.messages().size(), seen + 1);
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.message)))
                << watcher.messages().last().toStdString();
        } else {
            EXPECT_EQ(watcher.messages().size(), seen) << watcher.messages().join(u'|').toStdString();
        }
    }
}

// Both wrong moves get a message and leave the control row and the opening row as they were.
TEST_F(CashRegisterOpening, OpeningAnOpenRegisterOrClosingAClosedOneChangesNothing)
{
    addOpeningRow(7);
    setControl(7, 7);
    {
        TFormAbrFec form(db, session);
        show(form);
        // The operator comes from the opening row of the open register, not from the session user
        // MARIA.
        EXPECT_EQ(child<QLineEdit>(form, "EditOperador")->text(), QStringLiteral("ANA"));
        openWith(form, QStringLiteral("20"));
        EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("|         Caixa ja aberto...          |")));
    }
    EXPECT_EQ(control(), std::make_pair(7, 7));
    EXPECT_EQ(openingRows(), 1);

    // Closes the register directly in the table, so row 7 still has null messages and a wrongly
    // saved x would show.
    setControl(0, 7);
    TFormAbrFec form(db, session);
    show(form);
    click(form, "BtFechar");
    typeText(child<QLineEdit>(form, "EditMensagem1"), QStringLiteral("x"));
    click(form, "BtConfirma");
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral("|         Caixa ja Fechado...          |")));
    EXPECT_TRUE((*openingRow(7))[QStringLiteral("MENSAGEM1")].isNull());
    EXPECT_EQ(control(), std::make_pair(0, 7));
}

} // namespace
