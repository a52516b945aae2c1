/*
 * Drives the cash register picker dialog against a real test database and checks what it lists,
 * selects and returns. A test commits ledger rows first, then builds the form on the same
 * connection, sends keys and clicks, and reads back the grid model, the labels and the dialog
 * result. Message windows go through a watcher, which must be told to ignore the form itself. The
 * last test leaves the fixture aside, because it needs a database in which the query fails.
 */
#include "kit/UnitVerCaixa.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace testing_support;

namespace {

class CashRegisterPicker : public StoreTest {
protected:
    // Every form built from this fixture gets terminal 3 as its own, so rows inserted for terminal
    // 3 are the ones listed at first.
    CashRegisterPicker() { session.terminal = 3; }

    // `count` ledger rows of one register on one terminal and date.
    void movements(fb::Transaction& t, int terminal, int caixa, const QDate& date, int count = 1)
    {
        // Each row takes a fresh ID from the generator, so repeats are separate movements and add
        // up in the third grid column. The rows belong to the caller's transaction, and the caller
        // has to commit it before the form can see them.
        for (int i = 0; i < count; ++i)
            t.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, CAIXA, TERMINAL, SAIDA) "
                                     "VALUES (GEN_ID(ESTFIC, 1), '000001', :D, :C, :T, 1)"),
                      {{QStringLiteral("D"), date}, {QStringLiteral("C"), caixa}, {QStringLiteral("T"), terminal}});
    }

    void open(TFormVerCaixa& form)
    {
        // The form is excluded before it is shown, so that only windows it opens later count as
        // messages. The wait matters because key and focus handling depend on an active window.
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }


    // The grid as "dd/mm/yyyy caixa movimentos" lines.
    QStringList listed(TFormVerCaixa& form)
    {
        // Reads the model and not the painted view, so rows scrolled out of sight are included.
        const QAbstractItemModel* m = child<QTableView>(form, "GridCaixas")->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                            m->index(r, 2).data().toString());
        return out;
    }

    QString status(TFormVerCaixa& form) { return child<QLabel>(form, "LabelStatus")->text(); }
    QString label9(TFormVerCaixa& form) { return child<QLabel>(form, "Label9")->text(); }

    void clickRow(TFormVerCaixa& form, int row)
    {
        auto* grid = child<QTableView>(form, "GridCaixas");
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the grid around it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    }

    // Another name for the fixture's connection; no second connection is opened.
    fb::Connection& db = main;
};

TEST_F(CashRegisterPicker, ListsTheNewestSixtyRegistersOfThisTerminalAndAllOnRequest)
{
    // Register 100 + i falls on day i / 2 counted from 1 January: i = 60 gives 160 on 31 January,
    // i = 59 and 58 give 159 and 158 on the 30th, and i = 1 and 0 give 101 and 100 on the 1st.
    const QDate first(2024, 1, 1);
    {
        fb::Transaction t = db.begin();
        // 61 registers of terminal 3 on 31 days, two a day; others must not show.
        for (int i = 0; i < 61; ++i)
            movements(t, 3, 100 + i, first.addDays(i / 2));
        // Both extra entries are dated 10 February, later than all the others, so a missing
        // terminal filter or a listed register 0 would show up in the very first rows.
        movements(t, 1, 500, first.addDays(40));
        movements(t, 3, 0, first.addDays(40), 3);
        t.commit();
    }
    TFormVerCaixa form(db, session.terminal);
    open(form);
    const QStringList newest = listed(form);
    // Sorting runs by date and then by register, both descending, so the one row cut off by the
    // limit of 60 is register 100. Fatal, because the indexes below need the full list.
    ASSERT_EQ(newest.size(), 60);
    EXPECT_EQ(newest[0], QStringLiteral("31/01/2024 160 1"));
    EXPECT_EQ(newest[1], QStringLiteral("30/01/2024 159 1"));
    EXPECT_EQ(newest[2], QStringLiteral("30/01/2024 158 1"));
    EXPECT_EQ(newest[59], QStringLiteral("01/01/2024 101 1"));
    EXPECT_EQ(status(form), QStringLiteral("60 caixa(s) mais recente(s)."));

    // Changing the filter reloads at once, without pressing a button; register 100 then appears as
    // the last row.
    child<QComboBox>(form, "ComboFiltro")->setCurrentText(QStringLiteral("Todos"));
    EXPECT_EQ(listed(form).size(), 61);
    EXPECT_EQ(listed(form).last(), QStringLiteral("01/01/2024 100 1"));
    EXPECT_EQ(status(form), QStringLiteral("61 caixa(s) encontrado(s)."));
}

TEST_F(CashRegisterPicker, ARegisterUsedOnTwoDatesIsListedOncePerDateWithItsCounts)
{
    {
        fb::Transaction t = db.begin();
        movements(t, 3, 7, QDate(2024, 5, 1), 4);
        movements(t, 3, 7, QDate(2024, 5, 2), 2);
        t.commit();
    }
    TFormVerCaixa form(db, session.terminal);
    // The form is never shown here, so the list has to be filled by its construction. Register 7
    // gives two lines, since rows are grouped by date as well as by register: 2 movements on the
    // later day, 4 on the earlier.
    EXPECT_EQ(listed(form), (QStringList{"02/05/2024 7 2", "01/05/2024 7 4"}));
}

TEST_F(CashRegisterPicker, TerminalFieldFallsBackToThisTerminalAndToOne)
{
    TFormVerCaixa form(db, session.terminal);
    open(form);
    auto* terminal = child<QLineEdit>(form, "EditTerminal");
    EXPECT_EQ(terminal->text(), QStringLiteral("3"));
    struct Case {
        QString typed;
        QString shown;
    };
    // Zero becomes 1, an empty field returns to the form's own terminal 3, and 12 is taken as
    // typed. Order matters: the last case leaves 12 in force, which the refusals below expect to
    // find unchanged.
    for (const Case& c : {Case{QStringLiteral("0"), QStringLiteral("1")}, Case{QString(), QStringLiteral("3")},
                          Case{QStringLiteral("12"), QStringLiteral("12")}}) {
        terminal->setFocus();
        terminal->clear();
        QTest::keyClicks(terminal, c.typed);
        // The typed text is evaluated when focus leaves the field, so moving to the grid is what
        // triggers the check.
        child<QTableView>(form, "GridCaixas")->setFocus();
        EXPECT_EQ(terminal->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(form.terminalSelecionado(), c.shown.toInt());
    }
    // What is no whole number stays as typed and is refused naming the field, the list unchanged.
    const struct {
        const char* typed;
        const char* refusal;
    } refused[] = {
        {"4a", "O valor de Terminal não é um número válido."},
        {"-4", "O valor de Terminal não pode ser negativo."},
        {"4,5", "O valor de Terminal deve ser um número inteiro."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        // Drops the previous case's message, so that the count of one below belongs to this case
        // alone.
        watcher.clear();
        // Back from the last message window, as the user is: only an active window's field is left.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        terminal->setFocus();
        terminal->clear();
        QTest::keyClicks(terminal, QString::fromLatin1(c.typed));
        child<QTableView>(form, "GridCaixas")->setFocus();
        EXPECT_EQ(terminal->text(), QString::fromLatin1(c.typed));
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages()[0].contains(QString::fromUtf8(c.refusal))) << watcher.messages()[0].toStdString();
        // Focus has to come back to the refused field, although the test had just moved it to the
        // grid.
        EXPECT_EQ(form.focusWidget(), terminal);
        EXPECT_EQ(form.terminalSelecionado(), 12);
    }
}

TEST_F(CashRegisterPicker, SelecionarOnAnEmptyListAsksForARowAndStaysOpen)
{
    TFormVerCaixa form(db, session.terminal);
    open(form);
    EXPECT_EQ(status(form), QStringLiteral("Nenhum caixa encontrado para este terminal."));
    // click() does nothing on a disabled button, so the message also shows that the button stays
    // enabled on an empty list.
    child<QPushButton>(form, "BtSelecionar")->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Selecione um caixa na lista.")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(label9(form), QStringLiteral("0"));
}

TEST_F(CashRegisterPicker, ConfirmingReturnsTheRowAndEscReturnsZero)
{
    {
        fb::Transaction t = db.begin();
        movements(t, 3, 41, QDate(2024, 3, 1));
        movements(t, 3, 42, QDate(2024, 3, 2));
        t.commit();
    }
    {
        TFormVerCaixa form(db, session.terminal);
        open(form);
        // Newest first puts 42 in row 0 and 41 in row 1. The click already fills Label9, and Esc
        // must set it back to 0, so a caller cannot take a cancelled row for a choice.
        clickRow(form, 1);
        EXPECT_EQ(label9(form), QStringLiteral("41"));
        QTest::keyClick(child<QTableView>(form, "GridCaixas"), Qt::Key_Escape);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(label9(form), QStringLiteral("0"));
        EXPECT_EQ(form.caixaSelecionado(), 0);
    }
    {
        TFormVerCaixa form(db, session.terminal);
        open(form);
        // No row was clicked, so Return confirms the one current after loading, which is the
        // newest, register 42.
        QTest::keyClick(child<QTableView>(form, "GridCaixas"), Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(label9(form), QStringLiteral("42"));
        EXPECT_EQ(form.terminalSelecionado(), 3);
    }
}

TEST_F(CashRegisterPicker, EnterAfterTypingAnotherTerminalListsItInsteadOfConfirming)
{
    {
        fb::Transaction t = db.begin();
        movements(t, 3, 42, QDate(2024, 3, 2));
        movements(t, 5, 9, QDate(2024, 3, 1));
        t.commit();
    }
    TFormVerCaixa form(db, session.terminal);
    open(form);
    auto* terminal = child<QLineEdit>(form, "EditTerminal");
    terminal->setFocus();
    // The field already holds 3; selecting it makes the typed 5 replace it instead of giving 35 or
    // 53.
    terminal->selectAll();
    QTest::keyClicks(terminal, QStringLiteral("5"));
    // The first Return only applies the changed terminal and loads its list. The second finds the
    // terminal unchanged and confirms the row, register 9.
    QTest::keyClick(terminal, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(listed(form), QStringList{QStringLiteral("01/03/2024 9 1")});
    QTest::keyClick(terminal, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(label9(form), QStringLiteral("9"));
    EXPECT_EQ(form.terminalSelecionado(), 5);
}

TEST_F(CashRegisterPicker, RefreshReloadsOnlyOnChangeButF5Always)
{
    TFormVerCaixa form(db, session.terminal);
    open(form);
    {
        // The row is committed after the form has loaded, so the grid is out of date while
        // terminal and filter are still the same. The button sees no change and skips the query;
        // F5 runs it regardless.
        fb::Transaction t = db.begin();
        movements(t, 3, 8, QDate(2024, 6, 1));
        t.commit();
    }
    child<QPushButton>(form, "BtAtualizar")->click();
    EXPECT_TRUE(listed(form).isEmpty());
    QTest::keyClick(child<QTableView>(form, "GridCaixas"), Qt::Key_F5);
    EXPECT_EQ(listed(form), QStringList{QStringLiteral("01/06/2024 8 1")});
}

TEST(CashRegisterPickerErrors, ADatabaseErrorIsShownAndNothingCanBeConfirmed)
{
    // Locals are destroyed in reverse order: the form goes before the connection it uses, and the
    // connection before the directory holding its database file.
    TempDir dir;
    fb::Connection db(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("vazio.fdb")))));
    // Set up before the form, so that it is in place when the load error is reported.
    ModalWatcher watcher(QStringLiteral("OK"));
    TFormVerCaixa form(db, 1);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Não foi possível consultar os caixas.\n")));
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelStatus"))->text(),
              QStringLiteral("Não foi possível carregar os caixas."));
    form.findChild<QLineEdit*>(QStringLiteral("EditTerminal"))->setFocus();
    // click() does not move the focus out of the terminal field. The second message must therefore
    // be the request for a row, not another database error.
    form.findChild<QPushButton*>(QStringLiteral("BtSelecionar"))->click();
    ASSERT_EQ(watcher.messages().size(), 2) << watcher.messages().join(u'|').toStdString();
    EXPECT_TRUE(watcher.messages()[1].contains(QStringLiteral("Selecione um caixa na lista.")));
    EXPECT_TRUE(form.isVisible());
}

} // namespace
