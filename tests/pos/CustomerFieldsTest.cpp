/*
 * Drives the customer, seller and payment form fields of TFormFatura as a user would, by button,
 * by Enter, by leaving the field and through the search dialogs. The fixture replaces the people,
 * payment forms and receivables of the database with a known set, and showForm() opens the window
 * on it. Each test then types into a field, triggers the check and compares the field, the label
 * beside it and the messages collected by the watcher. Search dialogs are modal, so their handlers
 * are registered before the button is clicked.
 */
#include "pos/UnitFatura.h"

#include "store/AppPaths.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>

using namespace testing_support;

namespace {

class CustomerFields : public StoreTest {
protected:
    CustomerFields()
    {
        // The rows below reuse ID and code 1, which a new installation already holds for its
        // consumer and its cash form, so these tables are emptied first.
        for (const char* table : {"CLIENTES", "VENDEDOR", "FORMAPAGA", "RECARQ"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        customer(1, 1, "VENDA CONSUMIDOR", "0");
        customer(2, 7, "MARIA DAS DORES", "1000");
        customer(3, 8, "JOSE SEM LIMITE", "0");
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'LOJA')"));
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (2, 4, 'ANA')"));
        paymentForm({.id = 1, .code = 1, .name = QStringLiteral("DINHEIRO")});
        paymentForm({.id = 2, .code = 3, .name = QStringLiteral("CARTAO")});
        // BETO and CHEQUE exist to be deleted while a search shows them; other tests should not
        // count on them for anything else.
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (3, 9, 'BETO')"));
        paymentForm({.id = 3, .code = 5, .name = QStringLiteral("CHEQUE")});
        // Customer 7: 300 and 150 open, 50 settled without due date (a credit), 999 paid.
        receivable(1, 7, "300", false, true);
        receivable(2, 7, "150", false, true);
        receivable(3, 7, "50", true, false);
        receivable(4, 7, "999", true, true);
        // Customer 8 owes 80 with a limit of 0. The available credit must then show as 0, not as
        // -80.
        receivable(5, 8, "80", false, true);
    }

    // Hides the overload of StoreTest, which is why the call inside is qualified.
    void customer(int id, int code, const char* name, const char* limit)
    {
        StoreTest::customer({.id = id, .code = code, .name = QString::fromUtf8(name), .limit = money(limit)});
    }

    // The two flags decide which dates are null. BAIXA is null while the receivable is open, and
    // VENCIMENTO is null for a credit in the customer's favour; otherwise it is 30 days after
    // issue.
    void receivable(int id, int code, const char* value, bool settled, bool dueDate)
    {
        const QDate day(2024, 5, 10);
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, CODIGO, EMISSAO, VALOR, BAIXA, VENCIMENTO) "
                                    "VALUES (:I, :C, :E, :V, :B, :D)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), code},
                      {QStringLiteral("E"), day},
                      {QStringLiteral("V"), money(value)},
                      {QStringLiteral("B"), settled ? fb::Value(day) : fb::Value()},
                      {QStringLiteral("D"), dueDate ? fb::Value(day.addDays(30)) : fb::Value()}});
    }

    // Returns the form shown and active, because the tests depend on its keyboard focus. The
    // caller owns it, and it works on the fixture's databases and session, so it must not outlive
    // the test.
    std::unique_ptr<TFormFatura> showForm()
    {
        auto form = std::make_unique<TFormFatura>(WindowContext{main, local, session, style});
        // Called before show() so that the watcher leaves the main form out; windowsSeen() then
        // counts just the dialogs and messages that the form opens.
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

};

// The credit is the limit less the open receivables plus settled ones without due date: 1000 -
// (300 + 150) + 50 = 600 for customer 7. The paid 999 has a due date and does not count.
TEST_F(CustomerFields, TheCustomerLookUpFillsTheNameAndTheAvailableCredit)
{
    // Leading zeros are dropped. Text that is no number silently becomes customer 1, read from its
    // row. An unknown number gives a warning and the fixed pair "01" and "CONSUMIDOR", which
    // differs from the stored name "VENDA CONSUMIDOR".
    const struct {
        const char* typed;
        const char* code;
        const char* name;
        const char* credit;
        const char* message; // empty: none
    } cases[] = {
        {"7", "7", "MARIA DAS DORES  (L R$ 600,00 )", "600,00", ""},
        {"0008", "8", "JOSE SEM LIMITE  (L R$ 0 )", "0", ""},
        {"abc", "1", "VENDA CONSUMIDOR  (L R$ 0 )", "0", ""},
        {"99", "01", "CONSUMIDOR  (L R$ 0 )", "0", "ATENÇÃO\n Cliente não Localizado.... "},
    };
    // One form serves all the cases, so each starts from what the previous one left in the fields.
    const auto form = showForm();
    for (const auto& c : cases) {
        // The watcher keeps all messages of the test, so only those after this count belong to the
        // current case. Joining them with a bar also exposes a second, unexpected one.
        const int before = watcher.messages().size();
        child<QLineEdit>(form, "Cliente")->setText(QString::fromUtf8(c.typed));
        child<QPushButton>(form, "VerDebito")->click();
        EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(child<QLabel>(form, "Label25")->text(), QString::fromUtf8(c.credit)) << c.typed;
        EXPECT_EQ(watcher.messages().mid(before).join(u'|'), QString::fromUtf8(c.message)) << c.typed;
    }
}

// Leaving a field runs its check; the focus event is sent straight to the field.
void leave(QWidget* field)
{
    // sendEvent() delivers the event before it returns, so the check has finished when the caller
    // looks at the field. The real focus does not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

TEST_F(CustomerFields, LeavingTheSellerAndPaymentFieldsChecksThem)
{
    // An unknown seller gives a warning and code "01", while text that is no number gives "1"
    // without one. For payment forms both cases end silently at "1".
    const struct {
        bool seller;
        const char* typed;
        const char* code;
        const char* name;
        const char* message; // empty: none
    } cases[] = {
        {true, "4", "4", "ANA", ""},
        {true, "99", "01", "LOJA", "ATENÇÃO\n Vendedor não Localizado.... "},
        {true, "x", "1", "LOJA", ""},
        {false, "3", "3", "CARTAO", ""},
        // A payment form not found falls back to cash, written as a found code 1 is.
        {false, "99", "1", "DINHEIRO", ""},
        {false, "abc", "1", "DINHEIRO", ""},
    };
    const auto form = showForm();
    for (const auto& c : cases) {
        const int before = watcher.messages().size();
        QLineEdit* field = c.seller ? child<QLineEdit>(form, "Vendedor") : child<QLineEdit>(form, "fpagto");
        QLabel* name = c.seller ? child<QLabel>(form, "NomeVendedor") : child<QLabel>(form, "Nomefpagto");
        field->setText(QString::fromUtf8(c.typed));
        leave(field);
        EXPECT_EQ(field->text(), QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(name->text(), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(watcher.messages().mid(before).join(u'|'), QString::fromUtf8(c.message)) << c.typed;
    }
}

// Enter must both accept the field and pass the focus on, in the order customer, seller, payment
// form, product code.
TEST_F(CustomerFields, EnterMovesFromCustomerToSellerToPaymentFormToTheCode)
{
    const auto form = showForm();
    // Built after the form because it holds pointers to the form's own widgets; they are valid
    // only as long as the form lives.
    const struct {
        QLineEdit* field;
        const char* typed;
        QWidget* next;
        const char* code;
        QLabel* name;
        const char* shown;
    } steps[] = {
        {child<QLineEdit>(form, "Cliente"), "0007", child<QLineEdit>(form, "Vendedor"), "7", child<QLabel>(form, "NomeCliente"), "MARIA DAS DORES  (L R$ 600,00 )"},
        {child<QLineEdit>(form, "Vendedor"), "4", child<QLineEdit>(form, "fpagto"), "4", child<QLabel>(form, "NomeVendedor"), "ANA"},
        {child<QLineEdit>(form, "fpagto"), "3", child<QLineEdit>(form, "Edit1"), "3", child<QLabel>(form, "Nomefpagto"), "CARTAO"},
    };
    child<QLineEdit>(form, "Cliente")->setFocus();
    for (const auto& s : steps) {
        s.field->setText(QString::fromUtf8(s.typed));
        QTest::keyClick(s.field, Qt::Key_Return);
        EXPECT_EQ(form->focusWidget(), s.next) << s.typed;
        // Enter has already moved the focus. Sending the event again makes sure the check has run,
        // and the field must come out the same if it runs twice.
        leave(s.field);
        EXPECT_EQ(s.field->text(), QString::fromUtf8(s.code)) << s.typed;
        EXPECT_EQ(s.name->text(), QString::fromUtf8(s.shown)) << s.typed;
    }
    // All codes typed here exist, so neither a search nor a warning may have opened.
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// Puts the search grid's cursor on the row showing `text` and presses Enter there.
void pickRow(QWidget* dialog, const QString& text)
{
    // The dialogs name their grid differently, so both names are tried; a dialog with neither
    // fails the test.
    auto* grid = dialog->findChild<QTableView*>(QStringLiteral("GridPesquisa"));
    if (!grid)
        grid = dialog->findChild<QTableView*>(QStringLiteral("GridClientes"));
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel* model = grid->model();
    // The first cell that matches in any column wins, so the text must be unique in the grid.
    // Blanks around the cell's text are ignored.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->index(r, c).data().toString().trimmed() == text) {
                grid->setCurrentIndex(model->index(r, c));
                QTest::keyClick(grid, Qt::Key_Return);
                // Enter can close the dialog, so the function leaves at once and does not touch
                // the grid or its model again.
                return;
            }
    FAIL() << "no row " << text.toStdString();
}

// A choice in the search writes the code and the plain name. The credit is added to the label only
// when the field is left, so a test or caller must not expect it right after the dialog.
TEST_F(CustomerFields, TheCustomerSearchFillsTheCustomerAndLeavesTheCreditForLeavingTheField)
{
    const auto form = showForm();
    bool choose = true;
    // The handler runs inside click(), while the dialog is open. It reads choose by reference, so
    // changing that variable later switches the same handler from picking a row to closing the
    // dialog.
    watcher.handle(QStringLiteral("FormBusca"), [&](QWidget* w) {
        if (choose)
            pickRow(w, QStringLiteral("MARIA DAS DORES"));
        else
            w->findChild<QToolButton*>(QStringLiteral("BtFechar"))->click();
    });

    child<QPushButton>(form, "SpeedButton28")->click();
    EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QStringLiteral("7"));
    EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Cliente"));
    leave(child<QLineEdit>(form, "Cliente"));
    EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("MARIA DAS DORES  (L R$ 600,00 )"));

    // Closed without a choice: the customer stays, the field has the focus.
    choose = false;
    child<QLineEdit>(form, "Cliente")->setText(QStringLiteral("8"));
    // setText() on the field runs no look-up, so the label is set by hand to match. Both texts
    // must then survive the closed search.
    child<QLabel>(form, "NomeCliente")->setText(QStringLiteral("JOSE SEM LIMITE"));
    child<QPushButton>(form, "SpeedButton28")->click();
    EXPECT_EQ(child<QLineEdit>(form, "Cliente")->text(), QStringLiteral("8"));
    EXPECT_EQ(child<QLabel>(form, "NomeCliente")->text(), QStringLiteral("JOSE SEM LIMITE"));
    EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "Cliente"));
    // One dialog for each of the two clicks, so no message appeared in between, not even after
    // closing without a choice.
    EXPECT_EQ(watcher.windowsSeen(), 2);
}

// After a choice the form reads the row again from the database. If it has gone, the same fallback
// values appear as for an unknown code, but without the warning that leaving the seller field
// gives.
TEST_F(CustomerFields, TheSellerAndPaymentFormSearchesFillTheirFields)
{
    const auto form = showForm();
    const struct {
        const char* dialog;
        const char* row;
        bool goneMeanwhile; // the chosen row is deleted before the choice is read
        const char* code;
        const char* name;
    } cases[] = {
        {"FormBuscaVendedor", "ANA", false, "4", "ANA"},
        {"FormBuscaVendedor", "BETO", true, "01", "LOJA"},
        {"FormBuscaFpagto", "CARTAO", false, "3", "CARTAO"},
        {"FormBuscaFpagto", "CHEQUE", true, "1", "DINHEIRO"},
    };
    for (const auto& c : cases) {
        const QString dialog = QString::fromUtf8(c.dialog);
        const bool seller = dialog == QLatin1String("FormBuscaVendedor");
        // Registered anew for each case because the handler refers to this pass's variables, which
        // end with the pass.
        watcher.handle(dialog, [&](QWidget* w) {
            // Deleted while the dialog is already open: the grid still shows the row, so pickRow()
            // finds it, but the form's later read does not.
            if (c.goneMeanwhile)
                main.execute(seller ? QStringLiteral("DELETE FROM VENDEDOR WHERE NOME = 'BETO'")
                                    : QStringLiteral("DELETE FROM FORMAPAGA WHERE NOME = 'CHEQUE'"));
            pickRow(w, QString::fromUtf8(c.row));
        });
        const int seen = watcher.windowsSeen();
        (seller ? child<QPushButton>(form, "SpeedButton27") : child<QPushButton>(form, "SpeedButton7"))->click();
        EXPECT_EQ(watcher.windowsSeen(), seen + 1) << c.row; // the search only: no message
        EXPECT_EQ((seller ? child<QLineEdit>(form, "Vendedor") : child<QLineEdit>(form, "fpagto"))->text(), QString::fromUtf8(c.code)) << c.row;
        EXPECT_EQ((seller ? child<QLabel>(form, "NomeVendedor") : child<QLabel>(form, "Nomefpagto"))->text(), QString::fromUtf8(c.name)) << c.row;
    }
}

} // namespace
