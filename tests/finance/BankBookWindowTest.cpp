/*
 * Drives the bank book's window and its dialogs by keys, as a user would, and compares what they
 * show with what the database holds. A test names a handler for each dialog before pressing the
 * key that opens it; the handler fills in the dialog, checks it and closes it. `press` and
 * `typeOver` send their keys to the control that has the focus, so the tests depend on the order
 * in which Enter moves from field to field. The fixture's connection is used to look at the stored
 * rows and, in some tests, to make the database refuse a write.
 */
#include "finance/BankBook.h"
#include "finance/UnitPrinCaixa.h"
#include "platform/report/ReportPreview.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Null while no control has the focus, for example between the closing of a dialog and the return
// to its owner; callers have to allow for that.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// A key to the focused control, and time for the animated click a mnemonic starts.
// On a loaded machine the window a dialog hands back to, and the click itself,
// may come well after that: wait for them rather than for a fixed time.
void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The result is dropped because the assertion below tells the same and names the key.
    static_cast<void>(QTest::qWaitFor([] { return focused() || QApplication::activeWindow(); }, 5000));
    QWidget* to = focused() ? focused() : QApplication::activeWindow();
    // In a helper an assertion leaves just the helper: the test is marked as failed but goes on
    // with its next line.
    ASSERT_NE(to, nullptr) << "no window has the keyboard for key " << key;
    QTest::keyClick(to, key, mods);
    // A fixed wait comes first, since before the animated click has begun no button is down and
    // the check below would be satisfied too early.
    QTest::qWait(150);
    const auto noButtonDown = [] {
        // All widgets are looked at, not just the one that got the key, because a mnemonic presses
        // a button elsewhere in the window.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
                return false;
        return true;
    };
    static_cast<void>(QTest::qWaitFor(noButtonDown, 5000));
}

// Types `text` over what the focused field holds, then Enter.
void typeOver(const QString& text)
{
    // Null as well when the focus is on something other than a line edit, so a wrong order of
    // fields fails here with the name of the control.
    auto* edit = qobject_cast<QLineEdit*>(focused());
    ASSERT_NE(edit, nullptr) << (focused() ? focused()->objectName().toStdString() : "nothing focused");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
    press(Qt::Key_Return);
}

// Shows the form and waits until it is the active window; before that, keys might go to no window
// or to another one.
void showActive(QWidget& form)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

// Starts each test with accounts 1 and 2 and the code 3, all inserted directly. The book opens on
// account 1, so work on account 2 shows whether the choice is kept.
class BankBookWindow : public StoreTest {
protected:
    BankBookWindow()
    {
        for (const auto& [conta, nome] : {std::pair{1, "CAIXA LOJA"}, std::pair{2, "BANCO DO BRASIL"}}) {
            bankbook::Account a{0, conta, QString::fromLatin1(nome)};
            bankbook::accountTable().insert(main, a);
        }
        bankbook::EntryCode c{0, 3, QStringLiteral("ALUGUEL")};
        bankbook::codeTable().insert(main, c);
    }

    // Reads the table again on every call, so it shows what is stored and not what the window
    // holds.
    std::vector<bankbook::Entry> entriesOf(int conta) { return bankbook::entriesOf(main, conta); }
};

TEST_F(BankBookWindow, AnEntryIsAddedChangedAndDeletedOnTheSecondAccountByKeys)
{
    // Kept from before the window exists: the book puts its own title in place of this one, and
    // the last line of the test expects it back.
    const QString title = QGuiApplication::applicationDisplayName();
    {
        // The inner block ends the form's life before that title is compared.
        TFormBan form(context);
        watcher.ignore(&form);
        showActive(form);
        auto* caption = child<QLabel>(&form, "LabelConta");
        auto* grid = child<QTableView>(&form, "GridLancamentos");
        EXPECT_EQ(caption->text(), QStringLiteral("CONTA : 00001 - CAIXA LOJA"));
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Conta Corrente / Mirtuso - Firebird"));
        const QString second = QStringLiteral("CONTA : 00002 - BANCO DO BRASIL");

        // The second account, chosen in the accounts register.
        watcher.handle(QStringLiteral("TFormCadBan"), [&](QWidget* w) {
            auto* code = child<QLineEdit>(w, "EditCodigo");
            code->setFocus();
            // The Enter that ends the typing looks the number up, and the name of account 2
            // appears.
            typeOver(QStringLiteral("2"));
            EXPECT_EQ(child<QLineEdit>(w, "EditNome")->text(), QStringLiteral("BANCO DO BRASIL"));
            press(Qt::Key_R, Qt::AltModifier);
        });
        press(Qt::Key_5, Qt::AltModifier);
        EXPECT_EQ(caption->text(), second);

        // Added: the Enter road from the date to "CONFIRMAR", then "VOLTAR".
        watcher.handle(QStringLiteral("TFormEntradax"), [&](QWidget* w) {
            // Each `typeOver` ends with Enter and the next one types into whatever field that
            // reached. One stop more or less would put all later texts in the wrong fields.
            EXPECT_EQ(focused()->objectName(), QStringLiteral("EditData"));
            typeOver(QStringLiteral("12/11/2026"));
            typeOver(QStringLiteral("aluguel novembro"));
            typeOver(QStringLiteral("d"));
            typeOver(QStringLiteral("3"));
            EXPECT_EQ(focused()->objectName(), QStringLiteral("EditValor"));
            typeOver(QStringLiteral("150,25"));
            EXPECT_EQ(focused()->objectName(), QStringLiteral("BtConfirmar"));
            press(Qt::Key_F3);
            // Ready for the next entry: the date kept, the rest back to their starts.
            EXPECT_EQ(child<QLineEdit>(w, "EditHistorico")->text(), QString());
            // The amount goes back to "0", not to an empty field.
            EXPECT_EQ(child<QLineEdit>(w, "EditValor")->text(), QStringLiteral("0"));
            EXPECT_EQ(focused()->objectName(), QStringLiteral("EditData"));
            // Leaves the dialog without confirming again, so the one entry confirmed by F3 is all
            // that may be stored.
            press(Qt::Key_Escape);
        });
        press(Qt::Key_1, Qt::AltModifier);
        // The size is asserted because front() follows, and front() on an empty vector is
        // undefined.
        ASSERT_EQ(entriesOf(2).size(), 1u);
        // The entry must go to the account chosen in the register, not to the one the book opened
        // with.
        EXPECT_TRUE(entriesOf(1).empty());
        bankbook::Entry e = entriesOf(2).front();
        EXPECT_EQ(e.data, QDate(2026, 11, 12));
        EXPECT_EQ(e.historico, QStringLiteral("ALUGUEL NOVEMBRO"));
        EXPECT_EQ(e.debito, money("150,25"));
        EXPECT_EQ(e.credito, Currency());
        EXPECT_EQ(e.desp, 3);
        EXPECT_EQ(caption->text(), second);
        EXPECT_EQ(grid->model()->rowCount(), 1);

        // Changed: turned into a credit of another amount.
        watcher.handle(QStringLiteral("TFormAlterarx"), [&](QWidget* w) {
            EXPECT_EQ(child<QLineEdit>(w, "EditTipo")->text(), QStringLiteral("D"));
            EXPECT_EQ(child<QLineEdit>(w, "EditValor")->text(), QStringLiteral("150,25"));
            // Two Enters pass the date and the history as they are, which leads to the kind.
            press(Qt::Key_Return);
            press(Qt::Key_Return);
            // Neither D nor C: on leaving the field anything but a D becomes "C", and that turns
            // the debit into a credit.
            typeOver(QStringLiteral("x"));
            EXPECT_EQ(child<QLineEdit>(w, "EditTipo")->text(), QStringLiteral("C"));
            // Passes the code unchanged; that is why it is still 3 when the entry is read below.
            press(Qt::Key_Return);
            typeOver(QStringLiteral("99,9"));
            press(Qt::Key_F3);
        });
        press(Qt::Key_2, Qt::AltModifier);
        e = entriesOf(2).front();
        EXPECT_EQ(e.credito, money("99,90"));
        // The old side is emptied along with the change, otherwise the entry would count as both a
        // debit of 150,25 and a credit of 99,90.
        EXPECT_EQ(e.debito, Currency());
        EXPECT_EQ(e.desp, 3);
        EXPECT_EQ(caption->text(), second);

        // The reports, each previewed and closed: the book keeps its account.
        QStringList statement;
        QStringList byCodes;
        // One handler serves both previews: while `statement` is empty the texts go there, and
        // those of the second preview go to `byCodes`. The first preview must therefore yield some
        // text.
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            auto* preview = static_cast<report::ReportPreview*>(w);
            (statement.isEmpty() ? statement : byCodes) = preview->document().texts(0);
            preview->reject();
        });
        watcher.handle(QStringLiteral("TFormImp"), [&](QWidget* w) {
            // The book's account comes chosen.
            EXPECT_EQ(child<QComboBox>(w, "ComboConta")->currentText(), QStringLiteral("00002 - BANCO DO BRASIL"));
            // Tab leaves the list of accounts without changing the choice, and the two dates
            // follow.
            press(Qt::Key_Tab);
            typeOver(QStringLiteral("01/11/2026"));
            typeOver(QStringLiteral("30/11/2026"));
            press(Qt::Key_2, Qt::AltModifier);
        });
        press(Qt::Key_B, Qt::AltModifier);
        // The menu opens as a popup of its own, so the test waits for it and sends the digit there
        // and not to the focused control.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_1);
        // The dialog and the preview run after the key has been delivered, so the test waits for
        // the handler's result.
        QTRY_VERIFY(!statement.isEmpty());
        EXPECT_TRUE(statement.contains(QStringLiteral("CONTA : 00002 - BANCO DO BRASIL")))
            << statement.join(u'|').toStdString();
        EXPECT_TRUE(statement.contains(QStringLiteral("99,90")));
        EXPECT_EQ(caption->text(), second);

        // The form is made active again after the preview, so that Alt+B reaches it.
        showActive(form);
        watcher.handle(QStringLiteral("TFormMedia"), [&](QWidget*) {
            typeOver(QStringLiteral("01/11/2026"));
            typeOver(QStringLiteral("30/11/2026"));
            press(Qt::Key_G, Qt::AltModifier);
        });
        press(Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_2);
        QTRY_VERIFY(!byCodes.isEmpty());
        EXPECT_TRUE(byCodes.contains(QStringLiteral("ALUGUEL"))) << byCodes.join(u'|').toStdString();
        EXPECT_EQ(caption->text(), second);

        // Deleted, after "SIM" to the question.
        watcher.setAnswer(QStringLiteral("SIM"));
        // The dialog for deleting shows the entry with its fields disabled; F3 then brings the
        // question that is answered with "SIM".
        watcher.handle(QStringLiteral("TFormExcluirx"), [&](QWidget* w) {
            EXPECT_EQ(child<QLineEdit>(w, "EditValor")->text(), QStringLiteral("99,90"));
            EXPECT_FALSE(child<QLineEdit>(w, "EditValor")->isEnabled());
            press(Qt::Key_F3);
        });
        showActive(form);
        // The keys go to the focused control, so the focus is put on the entries first.
        grid->setFocus();
        press(Qt::Key_3, Qt::AltModifier);
        EXPECT_TRUE(entriesOf(2).empty());
        EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Deseja Excluir Este Registro ?")));
        EXPECT_EQ(caption->text(), second);
        EXPECT_EQ(grid->model()->rowCount(), 0);

        // With nothing selected, change and delete open nothing.
        const int seen = watcher.windowsSeen();
        // The grid is empty now. The count of windows must stay as it was, so not even a message
        // is shown.
        press(Qt::Key_2, Qt::AltModifier);
        press(Qt::Key_3, Qt::AltModifier);
        EXPECT_EQ(watcher.windowsSeen(), seen);
    }
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), title);
}

TEST_F(BankBookWindow, RefusedFieldsAndAFailedWriteAreShownAndWriteNothing)
{
    // Only the exception is created here. The trigger that raises it comes later, so the first two
    // refusals cannot come from the database.
    main.execute(QStringLiteral("CREATE EXCEPTION FALHA_CAIXA 'gravacao recusada pelo banco'"));
    TFormBan form(context);
    watcher.ignore(&form);
    showActive(form);
    watcher.handle(QStringLiteral("TFormEntradax"), [&](QWidget* w) {
        auto* code = child<QLineEdit>(w, "EditCodigo");
        auto* value = child<QLineEdit>(w, "EditValor");
        // The fields are filled directly, since this test is about confirming. The code is checked
        // first: with "12A" the refusal puts the focus on the code.
        code->setText(QStringLiteral("12A"));
        value->setText(QStringLiteral("10"));
        press(Qt::Key_F3);
        EXPECT_EQ(focused(), code);
        code->setText(QStringLiteral("3"));
        // With the code put right, the amount is the one refused, and the focus moves there.
        value->setText(QStringLiteral("-10"));
        press(Qt::Key_F3);
        EXPECT_EQ(focused(), value);
        // The database refuses the row.
        main.execute(QStringLiteral("CREATE TRIGGER FALHA_CAIXA FOR CAIXA ACTIVE BEFORE INSERT POSITION 99 AS "
                                    "BEGIN EXCEPTION FALHA_CAIXA; END"));
        // Opened anew while the dialog is still open, so that the next F3 writes with the trigger
        // in place.
        main.disconnect();
        main.connect();
        value->setText(QStringLiteral("10"));
        press(Qt::Key_F3);
        // After the failed write the dialog stays open and keeps the amount, so nothing has to be
        // typed again.
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(value->text(), QStringLiteral("10"));
        // Closes the dialog without a further attempt to store; done() belongs to QDialog, hence
        // the cast.
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    watcher.setAnswer(QStringLiteral("SIM"));
    press(Qt::Key_1, Qt::AltModifier);
    const QString seen = watcher.messages().join(u'|');
    // The three messages in turn: the first names the field of the code, the second speaks of a
    // negative amount, the third carries the database's own text.
    EXPECT_TRUE(seen.contains(QStringLiteral("Cod Desp/Cred"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("negativo"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("gravacao recusada pelo banco"))) << seen.toStdString();
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CAIXA"))->at(0).toInt(), 0);
}

// The kind takes every key typed; leaving it makes it "D" (a "d" with blanks
// around included) or, for anything else, "C".
TEST_F(BankBookWindow, TheKindKeepsWhatIsTypedAndLeavingItGivesDebitOrCredit)
{
    TFormBan form(context);
    watcher.ignore(&form);
    showActive(form);
    watcher.handle(QStringLiteral("TFormEntradax"), [&](QWidget* w) {
        auto* kind = child<QLineEdit>(w, "EditTipo");
        // Two moments are checked for each text: what the field shows while it has the focus, and
        // what is left once Enter has moved on. "  d " shows as "  D " at first, blanks kept, and
        // becomes "D".
        const struct {
            const char* typed;
            const char* shown; // while typed
            const char* left;  // once left
        } cases[] = {
            {"d", "D", "D"}, {"  d ", "  D ", "D"}, {"c", "C", "C"}, {"x", "X", "C"}, {"DC", "DC", "C"}, {"", "", "C"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // The focus is set again on every round, because the Enter of the round before left it
            // on the code.
            kind->setFocus(Qt::TabFocusReason);
            kind->selectAll();
            QTest::keyClick(kind, Qt::Key_Delete);
            typeText(kind, QString::fromLatin1(c.typed));
            EXPECT_EQ(kind->text(), QString::fromLatin1(c.shown));
            press(Qt::Key_Return);
            EXPECT_EQ(focused(), child<QLineEdit>(w, "EditCodigo"));
            EXPECT_EQ(kind->text(), QString::fromLatin1(c.left));
        }
        // Closes the circle with a stored entry: " d " has to arrive as a debit of 7,50 with no
        // credit.
        kind->setFocus(Qt::TabFocusReason);
        typeOver(QStringLiteral(" d "));
        child<QLineEdit>(w, "EditValor")->setText(QStringLiteral("7,5"));
        press(Qt::Key_F3);
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    press(Qt::Key_1, Qt::AltModifier);
    ASSERT_EQ(entriesOf(1).size(), 1u) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(entriesOf(1).front().debito, money("7,50"));
    EXPECT_EQ(entriesOf(1).front().credito, Currency());
}

TEST_F(BankBookWindow, CodesAreTypedRenamedAndPickedFromTheEntryDialogAndAFailedStoreIsShown)
{
    // A second code beside the fixture's 3, there to be renamed.
    bankbook::EntryCode luz{0, 7, QStringLiteral("LUZ")};
    bankbook::codeTable().insert(main, luz);
    watcher.setAnswer(QStringLiteral("SIM"));
    TFormBan form(context);
    watcher.ignore(&form);
    showActive(form);
    // Declared outside the handlers because the entry dialog is gone by the time the text is
    // compared.
    QString pickedIntoTheEntry;
    watcher.handle(QStringLiteral("TFormDespesas"), [&](QWidget* w) {
        auto* code = child<QLineEdit>(w, "EditCodigo");
        auto* name = child<QLineEdit>(w, "EditNome");
        // 7 exists: its row opens and "&Confirmar" renames it.
        code->setFocus();
        // Enter on a known code brings its name in, and what is confirmed afterwards changes that
        // row instead of adding one.
        typeOver(QStringLiteral("7"));
        EXPECT_EQ(name->text(), QStringLiteral("LUZ"));
        name->setFocus();
        name->selectAll();
        typeText(name, QStringLiteral("energia"));
        press(Qt::Key_C, Qt::AltModifier);
        // 15 is new: asked, then stored with its name.
        press(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(code->text(), QString());
        EXPECT_EQ(name->text(), QString());
        typeOver(QStringLiteral("15"));
        name->setFocus();
        typeText(name, QStringLiteral("juros"));
        // For the new code the register asks first; the "SIM" set at the start of the test answers
        // it.
        press(Qt::Key_C, Qt::AltModifier);
        // Returns to the entry dialog, which takes over the code handled last, 15.
        press(Qt::Key_R, Qt::AltModifier);
    });
    watcher.handle(QStringLiteral("TFormEntradax"), [&](QWidget* w) {
        // F2 opens the codes from inside the entry dialog, so the handler above runs while this
        // one waits. Both had to be set before Alt+1.
        press(Qt::Key_F2);
        pickedIntoTheEntry = child<QLineEdit>(w, "EditCodigo")->text();
        EXPECT_EQ(focused()->objectName(), QStringLiteral("EditCodigo"));
        // The entry itself is given up; this test is about the code it received.
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    press(Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(pickedIntoTheEntry, QStringLiteral("15"));
    EXPECT_EQ(bankbook::codeTable().byCode(main, 7)->nome, QStringLiteral("ENERGIA"));
    EXPECT_EQ(bankbook::codeTable().byCode(main, 15)->nome, QStringLiteral("JUROS"));
    // Codes 3, 7 and 15: the rename of 7 added no row.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM DESPESA"))->at(0).toInt(), 3);

    // A store the database refuses is told, and no row is left.
    main.execute(QStringLiteral("CREATE EXCEPTION FALHA_DESPESA 'gravacao recusada pelo banco'"));
    main.execute(QStringLiteral("CREATE TRIGGER FALHA_DESPESA FOR DESPESA ACTIVE BEFORE INSERT POSITION 99 AS "
                                "BEGIN EXCEPTION FALHA_DESPESA; END"));
    main.disconnect();
    main.connect();
    // Empties the record of messages and windows, so that the checks below see nothing from the
    // first half of the test.
    watcher.clear();
    watcher.handle(QStringLiteral("TFormDespesas"), [&](QWidget* w) {
        child<QLineEdit>(w, "EditCodigo")->setFocus();
        typeOver(QStringLiteral("20"));
        auto* name = child<QLineEdit>(w, "EditNome");
        name->setFocus();
        typeText(name, QStringLiteral("tarifas"));
        press(Qt::Key_C, Qt::AltModifier);
        static_cast<QDialog*>(w)->done(QDialog::Rejected);
    });
    showActive(form);
    // This time the codes are opened from the book's own menu, without an entry dialog in between.
    press(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_1);
    QTRY_VERIFY(watcher.windowNames().contains(QStringLiteral("TFormDespesas")));
    // Two waits in this order: first until the dialog has been seen, then until it is gone. The
    // second alone would already hold before the dialog opened.
    QTRY_VERIFY(!form.findChild<QDialog*>(QStringLiteral("TFormDespesas")));
    const QString seen = watcher.messages().join(u'|');
    EXPECT_TRUE(seen.contains(QStringLiteral("gravacao recusada pelo banco"))) << seen.toStdString();
    EXPECT_FALSE(bankbook::codeTable().byCode(main, 20));
}

TEST_F(BankBookWindow, ABookWithoutAccountsRefusesEveryEntryCommand)
{
    // The fixture's accounts are removed before the form is built, so the book finds none on
    // opening.
    main.execute(QStringLiteral("DELETE FROM CONTA"));
    TFormBan form(context);
    watcher.ignore(&form);
    showActive(form);
    EXPECT_EQ(child<QLabel>(&form, "LabelConta")->text(), QStringLiteral("CONTA : NAO CADASTRADO.."));
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        press(k, Qt::AltModifier);
    // Adding, changing and deleting each give the same message, hence three; a command that stayed
    // silent would leave fewer.
    EXPECT_EQ(watcher.messages().filter(QStringLiteral("Conta não Selecionada ou não aberta..")).size(), 3)
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("TFormEntradax")));
}

} // namespace
