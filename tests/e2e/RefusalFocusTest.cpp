/*
 * Checks where the keyboard focus lands once a message window has closed, by running tables of
 * cases against real windows. Each row holds a factory, so a window is built only when its turn
 * comes; show activates it, the row's keys are sent, toldOnce waits for the message to come and
 * go, and focusIn and nameOf turn the focus into a name to compare. The watcher is shared by the
 * rows and is cleared before each window, because toldOnce and the message checks rely on its
 * counts. The databases are shared too, so what one row changes is seen by the rows after it.
 */
#include "finance/BankEntryDialogs.h"
#include "registers/UnitCliente.h"
#include "registers/UnitMovEst.h"
#include "registers/UnitNFEntrada.h"
#include "reports/UnitApura.h"
#include "reports/UnitRelCli.h"
#include "reports/UnitRelDesp.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// Where the next key goes after a refusal or a message, in the windows a
// clerk types at: keys only, sent to the widget that has the focus.
class RefusalFocus : public StoreTest {
protected:
    RefusalFocus()
    {
        product({.id = 1, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ"), .price = money("20,00")});
        seedSupplier(main, {.id = 1, .code = 1, .name = QStringLiteral("ACME")});
        customer({.id = 2, .code = 42, .name = QStringLiteral("ANA")});
        customer({.id = 3, .code = 43, .name = QStringLiteral("BRUNO")});
        // The number belongs to customer 43 while customerForm opens customer 42, so typing it
        // there is a duplicate.
        main.execute(QStringLiteral("UPDATE CLIENTES SET CNPJ = '123.456.789-09' WHERE CODIGO = 43"));
    }

    using Open = std::function<std::unique_ptr<QWidget>()>;

    // The caller owns the window. It is ignored by the watcher before it is shown, so that
    // windowsSeen counts only the messages it raises. EXPECT is used because ASSERT cannot leave a
    // function that returns a value.
    std::unique_ptr<QWidget> show(const Open& open)
    {
        std::unique_ptr<QWidget> w = open();
        watcher.ignore(w.get());
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Once the message is answered and its window gone. A safety net against
    // a hung test, not a measured time.
    bool toldOnce(const QWidget* window)
    {
        // A message must have been seen and no other modal window may be left open; the window
        // under test may itself be the modal one. Without a cleared watcher, an earlier message
        // would satisfy this at once.
        return QTest::qWaitFor(
            [this, window] {
                const QWidget* top = QApplication::activeModalWidget();
                return watcher.windowsSeen() > 0 && (!top || top == window);
            },
            5000);
    }

    // Null when the focus is nowhere or in another window, which nameOf reports as "(nothing)", so
    // a lost focus fails the comparison with a readable text.
    static QWidget* focusIn(QWidget* window)
    {
        QWidget* f = focusedWidget();
        return f && f->window() == window ? f : nullptr;
    }

    static std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "(nothing)"; }

    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }

    // These return factories, not windows: the table can be built up front while each pass still
    // gets a fresh window.
    Open movement() { return [this] { return std::make_unique<TFormMovEst>(main); }; }
    Open invoice() { return [this] { return std::make_unique<TFormNFEntrada>(main); }; }
    Open customerForm()
    {
        return [this] { return std::make_unique<TFormCliente>(ClienteInput{QStringLiteral("42")}, context); };
    }
};

// Runs every row twice, once per key. Enter must bring the focus back to the refused field, while
// Tab moves on to the next control although the value was refused just the same.
TEST_F(RefusalFocus, AFieldRefusedAsEnterLeavesItGetsTheFocusBackWithItsTextAndTabGoesOn)
{
    const struct {
        const char* window;
        Open open;
        const char* field;
        const char* typed;
        const char* message; // part of the refusal
        const char* byTab;   // where Tab goes
        const char* kept;    // the field's text after the refusal
    } rows[] = {
        {"stock movement: product", movement(), "Edit1", "000999", "Produto Nao Localizado", "SpeedButton1", "000999"},
        // The window proposes the supplier of the product last looked up, none here.
        {"incoming invoice: supplier", invoice(), "EditFornecedor", "99", "Fornecedor não Localizado", "SpeedButton1",
         ""},
        {"incoming invoice: product", invoice(), "EditProduto", "000999", "Produto Nao Localizado", "SpeedButton2",
         "000999"},
        {"customer register: CPF", customerForm(), "EditCNPJ", "123.456.789-09", "já pertence a outro cliente",
         "EditESTADUAL", "123.456.789-09"},
    };
    for (const auto& r : rows)
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            const bool enter = key == Qt::Key_Return;
            SCOPED_TRACE(std::string(r.window) + (enter ? ", left by Enter" : ", left by Tab"));
            watcher.clear();
            const std::unique_ptr<QWidget> window = show(r.open);
            auto* field = child<QLineEdit>(window.get(), r.field);
            field->setFocus();
            // The customer form opens on an existing record, so old text is selected for the typed
            // value to replace.
            field->selectAll();
            typeText(field, QString::fromUtf8(r.typed));
            QTest::keyClick(field, key);
            ASSERT_TRUE(toldOnce(window.get())) << "no refusal: " << seen();
            // Exactly one: a refusal raised again as the focus moves to the message window would
            // count as two.
            EXPECT_EQ(watcher.windowsSeen(), 1) << seen();
            EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(r.message))) << seen();
            QWidget* focus = focusIn(window.get());
            EXPECT_EQ(nameOf(focus), enter ? r.field : r.byTab);
            EXPECT_EQ(field->text(), QString::fromUtf8(r.kept));
            // The check above does not stop the test, so the typing is tried only when the focus
            // really is on the field. In the supplier row the kept text is empty, and so is the
            // expected selection.
            if (enter && focus == field) {
                EXPECT_EQ(field->selectedText(), field->text()) << "typed again, the text is replaced";
                typeText(focus, QStringLiteral("1"));
                EXPECT_EQ(field->text(), QStringLiteral("1")) << "the key went to the refused field";
            }
        }
}

// Here the message comes from pressing a button, not from leaving a field, and the focus must end
// on the input named in the row.
TEST_F(RefusalFocus, AfterAMessageTheNextKeyGoesToTheFieldTypedNextNeverToAButton)
{
    // The first row's key follows the last: the message closes and the window stays open.
    const struct {
        const char* after;
        Open open;
        std::function<void(QWidget*)> keys;
        const char* focus;
    } rows[] = {
        {"nothing found in \"Apura Resultados\"",
         [this] { return std::make_unique<TFormApura>(context); },
         [](QWidget* w) {
             // The button has the focus when Enter is sent, so a focus that simply stayed put
             // would show up as BtGerar and fail.
             child<QWidget>(w, "BtGerar")->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "Maskedit1"},
        {"no supplier in the supplier listing",
         [this] {
             // Runs when this row is reached, not when the table is built. It removes the supplier
             // seeded by the fixture, and the rows after this one no longer have it either.
             main.execute(QStringLiteral("DELETE FROM FORNECEDOR"));
             return std::make_unique<TFormRelFor>(context);
         },
         [](QWidget* w) {
             child<QWidget>(w, "BtGerar")->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "RadioOrdem1"},
        {"no expense in the expenses report",
         [this] { return std::make_unique<TFormRelDesp>(context); },
         [](QWidget* w) {
             child<QWidget>(w, "BtGerar")->setFocus();
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "EditCaixaInicial"},
        {"a \"Cod Desp/Cred\" that is no number, refused by \"CONFIRMAR\"",
         [this] {
             return std::make_unique<BankEntryDialog>(BankEntryDialog::Kind::Add, main, 1, 0, QDate(2026, 3, 10));
         },
         [](QWidget* w) {
             // The code is not refused when Enter leaves it. The second Enter passes the amount
             // and the third presses the confirm button, which raises the message; the focus must
             // then go back two steps to the code.
             auto* code = child<QLineEdit>(w, "EditCodigo");
             code->setFocus();
             code->selectAll();
             typeText(code, QStringLiteral("12A"));
             QTest::keyClick(code, Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // "Valor" on to "CONFIRMAR"
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "EditCodigo"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.after);
        watcher.clear();
        const std::unique_ptr<QWidget> window = show(r.open);
        r.keys(window.get());
        ASSERT_TRUE(toldOnce(window.get())) << "no message: " << seen();
        EXPECT_EQ(watcher.windowsSeen(), 1) << seen();
        // Closing the message must not take the window with it, or the focus check below would
        // have nothing to look at.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(nameOf(focusIn(window.get())), r.focus) << seen();
    }
}

} // namespace
