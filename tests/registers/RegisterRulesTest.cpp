// Rules every register window gets from the house dialog and the register
// kit, each run against the product register and the company register, and
// (leaving with changes) the edit windows of a purchase order, of a ledger row,
// of the kits, their components and their stock-down, and of a promotion.

#include "foundation/UnitEmpresa.h"
#include "kit/uMensagem.h"
#include "platform/widgets/RowGrid.h"
#include "registers/Kits.h"
#include "registers/PurchaseOrders.h"
#include "registers/UnitAltLan.h"
#include "registers/UnitCliente.h"
#include "registers/UnitCompras.h"
#include "registers/UnitKit.h"
#include "registers/UnitKitItens.h"
#include "registers/UnitMovEstKit.h"
#include "registers/UnitProd.h"
#include "registers/UnitPromocao.h"
#include "store/RegisterKit.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace testing_support;

namespace {

// Holds one record of each kind the windows need, so that a window opens on something and the
// queries on what is stored can do without a search. The table of registers and the method that
// shows one of them serve the test on leaving with changes; the other tests build their windows
// themselves.
class RegisterRules : public StoreTest {
protected:
    RegisterRules()
    {
        // Stored as 000010, while the windows are opened with "10" and the queries go by ID 1. The
        // three must be changed together.
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("CAFE")});
        customer({.id = 2, .code = 7, .name = QStringLiteral("JOAQUINA DAS DORES")});
        main.execute(QStringLiteral("UPDATE EMPRESA SET CIDADE = 'LAGES'"));
        purchaseorders::create(main);
        // The date must stay inside March 2026, the period the ledger windows below are opened
        // with, or the row would not be listed.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                                    "VALUES ('000010', '2026-03-02', 'AJUSTE', 3, 0)"));
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(kits::create(main, {0, QStringLiteral("CESTA"), QStringLiteral("CESTA"), money("10")}).created());
        // The product search of the promotions picks the first product listed.
        watcher.handle(QStringLiteral("FormLcPro"), [](QWidget* w) {
            // The list needs the focus and a current row before Return is pressed, since that key
            // acts on the current row.
            auto* grid = w->findChild<QTableView*>(QStringLiteral("GridProdutos"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(0, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
    }

    // A register window as the user finds it, the field a change is typed
    // into, and what the database holds of that field.
    struct Register {
        const char* name;
        // Builds a new window at each call, already brought to the state in which the field can be
        // typed into. The fixture comes as a parameter because the table is made in a static
        // method, where there is no object to capture.
        std::function<std::unique_ptr<HouseDialog>(RegisterRules&)> open;
        // The object name of a QLineEdit, looked up in the open window.
        const char* field;
        // Compared as text before and after leaving. Where the window would add a record, the
        // number of rows is read instead of a field, as a record not yet saved has no field to
        // read.
        std::function<QString(RegisterRules&)> stored;
    };

    // To put another window under the leaving rule, add an entry here. An entry whose field
    // becomes usable after a button is pressed has to show the window and press that button
    // itself, before it returns.
    static std::vector<Register> registers()
    {
        const auto productName = [](RegisterRules& t) {
            return t.main.queryFirst(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1"))->at(0).toString();
        };
        const auto kitName = [](RegisterRules& t) {
            return t.main.queryFirst(QStringLiteral("SELECT NOME FROM KITMASTER"))->at(0).toString();
        };
        // A new kit is judged by the number of kits: the fixture made one, and leaving must not
        // make a second.
        const auto kits = [](RegisterRules& t) {
            return t.main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM KITMASTER"))->at(0).toString();
        };
        return {
            {"a product shown",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 return std::make_unique<TFormProd>(ProdInput{QStringLiteral("10")}, t.main);
             },
             "EditNOME", productName},
            {"a new product",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 // An empty input opens the window on no product; the button then starts the
                 // manual entry of a new one.
                 auto form = std::make_unique<TFormProd>(ProdInput{}, t.main);
                 form->show();
                 child<QPushButton>(form.get(), "BtCodManual")->click();
                 return form;
             },
             "EditNOME",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"))->at(0).toString();
             }},
            {"the company",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 return std::make_unique<TFormEmpresa>(t.main, t.session);
             },
             "EditCidade",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT CIDADE FROM EMPRESA"))->at(0).toString();
             }},
            {"a purchase order's header",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> { return std::make_unique<TFormCompras>(t.context); },
             "DBEdit6",
             [](RegisterRules& t) {
                 // A null note reads as an empty text. No WHERE is needed, since the fixture
                 // creates a single order.
                 return t.main.queryFirst(QStringLiteral("SELECT COALESCE(OBS, '') FROM COMPRAS"))->at(0).toString();
             }},
            {"a ledger row being corrected",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 // The period covers the fixture's row of 2 March, which is the one the button
                 // then opens for correction.
                 auto form = std::make_unique<TFormAltLan2>(t.main, QStringLiteral("000010"), QDate(2026, 3, 1),
                                                            QDate(2026, 3, 31));
                 form->show();
                 child<QPushButton>(form.get(), "BitBtn4")->click(); // "Alterar Lanc."
                 return form;
             },
             "DBEdit3",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT HISTORICO FROM ESTFIC WHERE CODIGO = '000010'"))->at(0).toString();
             }},
            {"a kit shown",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> { return std::make_unique<TFormKit>(t.main); },
             "DBEdit2", kitName},
            {"a new kit's code",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 auto form = std::make_unique<TFormKit>(t.main);
                 form->show();
                 child<QPushButton>(form.get(), "BitBtn1")->click(); // "Novo Kit"
                 return form;
             },
             "Edit1", kits},
            {"a kit's component",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 // The kit named here must be the one the constructor created, or the new
                 // component would belong to no stored kit.
                 auto form = std::make_unique<TFormKitItens>(
                     KitItensInput{QStringLiteral("CESTA"), QStringLiteral("CESTA"), QStringLiteral("10,00")}, t.main);
                 form->show();
                 child<QPushButton>(form.get(), "BitBtn4")->click(); // "Novo Prod"
                 return form;
             },
             "Edit4",
             [](RegisterRules& t) {
                 return t.main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM KITPROD"))->at(0).toString();
             }},
            {"a kit taken out of stock",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> { return std::make_unique<TFormMovEstKit>(t.main); },
             "Edit1",
             [](RegisterRules& t) {
                 // Counts ledger rows: typing into this window and leaving it must add none to the
                 // fixture's single row.
                 return t.main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"))->at(0).toString();
             }},
            {"a product's promotion",
             [](RegisterRules& t) -> std::unique_ptr<HouseDialog> {
                 auto form = std::make_unique<TFormPromocao>(t.main);
                 // The window is ignored and made active before the click, because the click opens
                 // the product search, and that search is the window the watcher has to answer.
                 // The constructor's handler picks the product there.
                 t.watcher.ignore(form.get());
                 form->show();
                 form->activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
                 child<QPushButton>(form.get(), "BtnPesquisa")->click();
                 return form;
             },
             "EdtPromocao",
             [](RegisterRules& t) {
                 // A product without a promotion value reads as 0, so the comparison does not
                 // depend on a null.
                 return t.main.queryFirst(QStringLiteral("SELECT COALESCE(VLRPROM, 0) FROM PRODUTOS WHERE ID = 1"))
                     ->at(0)
                     .toString();
             }},
        };
    }

    // Waits until the window is active because the tests check which widget has the focus, and
    // keyboard focus goes with the active window. An entry may have shown its window already;
    // showing it again changes nothing.
    std::unique_ptr<HouseDialog> shown(const Register& r)
    {
        std::unique_ptr<HouseDialog> form = r.open(*this);
        watcher.ignore(form.get());
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The messages met so far, joined for the text of a failed check.
    std::string seen() const { return watcher.messages().join(u'|').toStdString(); }
};

TEST_F(RegisterRules, LeavingWithChangesAsksFirstWithNoAsTheDefaultAndWithoutThemClosesAtOnce)
{
    // How each question was answered: Enter on the button that has the focus
    // (the default), or F3 for the first button.
    bool answerYes = false;
    // Filled with the name of the focused button as each question opens, before any key is sent,
    // so it records the default answer and not the one given.
    QStringList defaults;
    QList<MessageKind> kinds;
    watcher.handle(QStringLiteral("FormMensagem"), [&](QWidget* w) {
        defaults << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        kinds << static_cast<TFormMensagem*>(w)->kind();
        // Return goes to the focused button and so takes the default, while F3 picks the first
        // button wherever the focus is. The handler reads answerYes when the question opens, so
        // each case sets it beforehand.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, answerYes ? Qt::Key_F3 : Qt::Key_Return);
    });
    const struct {
        const char* what;
        const char* typed; // nullptr: nothing typed
        bool closeBox;     // the window's close box instead of Esc
        bool yes;
        // Whether the question must appear. It depends on something having been typed, not on the
        // way of leaving.
        bool asked;
        bool stillOpen;
    } cases[] = {
        {"nothing typed, Esc", nullptr, false, false, false, false},
        {"typed, Esc, the default answer", "XICARA", false, false, true, true},
        {"typed, close box, the default answer", "XICARA", true, false, true, true},
        {"typed, Esc, SIM", "XICARA", false, true, true, false},
    };
    for (const Register& r : registers()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.name) + ": " + c.what);
            // Read again for each case, so that a write made by one case is not blamed on the
            // next.
            const QString before = r.stored(*this);
            std::unique_ptr<HouseDialog> form = shown(r);
            auto* field = child<QLineEdit>(form.get(), r.field);
            field->setFocus();
            if (c.typed) {
                // Selects the old content so that the typing replaces it; the field must later
                // hold exactly the typed text.
                field->selectAll();
                typeText(field, QString::fromUtf8(c.typed));
            }
            answerYes = c.yes;
            // Cleared after opening and typing, since opening can bring up windows of its own,
            // such as the promotion's product search. From here on the one window to be counted is
            // the question.
            watcher.clear();
            defaults.clear();
            kinds.clear();
            if (c.closeBox)
                form->close();
            else
                QTest::keyClick(field, Qt::Key_Escape);
            // Lets the event loop run for a moment, so that a closing window or a returning focus
            // has settled before it is checked.
            QTest::qWait(20);

            EXPECT_EQ(form->isVisible(), c.stillOpen) << seen();
            // An ASSERT, since last() below needs at least one message.
            ASSERT_EQ(watcher.windowsSeen(), c.asked ? 1 : 0) << seen();
            if (c.asked) {
                EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion)) << seen();
                // Comparing the whole list also proves that a single question was asked.
                EXPECT_EQ(defaults, QStringList{QStringLiteral("secondButton")}) << "NÃO has the focus";
                EXPECT_EQ(kinds, QList<MessageKind>{MessageKind::Question});
            }
            // The cases that stay open are those with something typed, so c.typed is not null
            // here.
            if (c.stillOpen) {
                EXPECT_EQ(field->text(), QString::fromUtf8(c.typed)) << "what was typed stays";
                EXPECT_EQ(form->focusWidget(), field) << "back where the user was typing";
            }
            EXPECT_EQ(r.stored(*this), before) << "leaving writes nothing";
            // Hidden, not closed: a window still holding typed changes would ask its question
            // again on close.
            form->hide();
        }
    }
}

// The ledger correction's fields left for the list (a click on another row or
// on the navigator, Shift+Tab into it) with changes typed: the same question
// first, NÃO keeping the typing, the focus and the row being corrected; SIM, or
// nothing typed, goes back to the list at once as it always did. Nothing is written.
TEST_F(RegisterRules, LeavingWithChangesForTheLedgerListAsksFirstAndNoKeepsTheTypingWhereItWas)
{
    // A second row inside the same period, so that there is another row to click on or move to.
    main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                                "VALUES ('000010', '2026-03-05', 'VENDA', 0, 1)"));
    bool answerYes = false;
    QStringList defaults;
    watcher.handle(QStringLiteral("FormMensagem"), [&](QWidget* w) {
        defaults << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, answerYes ? Qt::Key_F3 : Qt::Key_Return);
    });
    // The text, entry and exit of each ledger row, in ID order, so a change to either row shows up
    // in the comparison.
    const auto stored = [this] {
        QStringList rows;
        for (const fb::Row& r : main.query(QStringLiteral("SELECT HISTORICO, ENTRADA, SAIDA FROM ESTFIC ORDER BY ID")))
            rows << r.at(0).toString() + u'/' + r.at(1).toString() + u'/' + r.at(2).toString();
        return rows;
    };
    // Three ways out of the fields: the mouse on the list, the mouse on the navigator, and the
    // keyboard.
    enum class Via { ClickOnRow, ClickOnNext, BacktabFromAlterar };
    const struct {
        const char* what;
        const char* typed; // nullptr: nothing typed
        Via via;
        bool yes;
    } cases[] = {
        {"nothing typed, a click on the next row", nullptr, Via::ClickOnRow, false},
        {"typed, a click on the next row, the default answer", "XICARA", Via::ClickOnRow, false},
        {"typed, a click on Próximo, the default answer", "XICARA", Via::ClickOnNext, false},
        {"typed, Shift+Tab from Alterar Lanc. to the navigator, the default answer", "XICARA",
         Via::BacktabFromAlterar, false},
        {"typed, a click on the next row, SIM", "XICARA", Via::ClickOnRow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = stored();
        TFormAltLan2 form(main, QStringLiteral("000010"), QDate(2026, 3, 1), QDate(2026, 3, 31));
        watcher.ignore(&form);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* grid = child<RowGrid>(&form, "DBGrid1");
        // The cases rely on this start: with two rows and the first one current, row 1 is the
        // other row, and a current row of 1 afterwards means that the move was made.
        ASSERT_EQ(grid->rowCount(), 2);
        ASSERT_EQ(grid->currentRow(), 0);
        child<QPushButton>(&form, "BitBtn4")->click(); // "Alterar Lanc."
        auto* history = child<QLineEdit>(&form, "DBEdit3");
        history->setFocus();
        if (c.typed) {
            history->selectAll();
            typeText(history, QString::fromUtf8(c.typed));
        }
        // The widget that must have the focus again after NÃO. It is the text field for the mouse
        // cases and the button for the Shift+Tab case, where the user had already moved on.
        QWidget* where = history;
        answerYes = c.yes;
        watcher.clear();
        defaults.clear();
        switch (c.via) {
        case Via::ClickOnRow:
            // The click goes to the viewport because visualRect gives its rectangle in the
            // viewport's coordinates.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
            break;
        case Via::ClickOnNext:
            QTest::mouseClick(child<QPushButton>(&form, "NavNext"), Qt::LeftButton);
            break;
        case Via::BacktabFromAlterar:
            where = child<QPushButton>(&form, "BitBtn4");
            where->setFocus();
            // Moving from the text field to this button keeps the correction going and must not
            // ask by itself: a single question is allowed for the whole case, and it belongs to
            // this key.
            QTest::keyClick(where, Qt::Key_Tab, Qt::ShiftModifier);
            break;
        }
        QTest::qWait(20);

        // The typing survives when there was some and the answer was NÃO. With nothing typed no
        // question appears, and c.yes plays no part.
        const bool kept = c.typed && !c.yes;
        ASSERT_EQ(watcher.windowsSeen(), c.typed ? 1 : 0) << seen();
        if (c.typed) {
            EXPECT_TRUE(watcher.messages().last().contains(HouseDialog::kDiscardQuestion)) << seen();
            EXPECT_EQ(defaults, QStringList{QStringLiteral("secondButton")}) << "NÃO has the focus";
        }
        EXPECT_TRUE(form.isVisible());
        // An enabled field is the sign that the row is still being corrected; back in the list, it
        // is disabled.
        EXPECT_EQ(history->isEnabled(), kept) << "the row is still being corrected only when kept";
        if (kept) {
            EXPECT_EQ(history->text(), QString::fromUtf8(c.typed)) << "what was typed stays";
            EXPECT_EQ(form.focusWidget(), where) << "back where the user was";
            EXPECT_EQ(grid->currentRow(), 0) << "the row being corrected stays the current one";
        } else {
            // After SIM, or with nothing typed, the click that left the fields still does its work
            // and moves to the second row.
            EXPECT_EQ(grid->currentRow(), c.via == Via::BacktabFromAlterar ? 0 : 1);
            // Column 3 of the list holds the same text as the field, so the typed text must have
            // given way to the stored one.
            EXPECT_EQ(history->text(), grid->text(grid->currentRow(), 3)) << "the row as the list shows it";
        }
        EXPECT_EQ(stored(), before) << "leaving the fields writes nothing";
        form.hide();
    }
}

// Another terminal holds the row (an update it has not committed yet). The
// save or deletion waits, a notice says it waits for another terminal, and
// then it either goes through (the other terminal let go) or ends with a
// sentence saying so, not the engine's text.
TEST_F(RegisterRules, AWriteWaitsForARowAnotherTerminalHoldsSayingSoAndEndsInASentence)
{
    // A connection of its own plays the other terminal. Its transactions are separate from those
    // of `main`, so an uncommitted update here blocks a write there.
    fb::Connection other(settingsFor(mainPath()));
    other.connect();
    // Filled anew for each case. It is declared before the observer, which commits through it
    // while the user's write is waiting.
    std::optional<fb::Transaction> holder;
    int letGoAt = 0; // seconds waited when the other terminal commits; 0: never
    int escAt = 0;   // seconds waited when the user presses Esc; 0: never
    QStringList notices;
    bool noticeLeft = false;
    // The program's own observer is kept and called from the one set below, so the real notice
    // still appears and can be read.
    const registerwait::Observer program = registerwait::observer();
    ASSERT_TRUE(program) << "the program shows its notice";
    registerwait::setObserver([&](int seconds) {
        // Typed while the write was blocked: the program hears it between two steps.
        if (seconds > 0 && seconds == escAt)
            QCoreApplication::postEvent(qApp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // Called before the windows are searched, because this is what shows, updates or hides the
        // notice.
        program(seconds);

        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("AvisoOutroTerminal")) {
                // A call with 0 seconds adds no notice but still updates noticeLeft, so the last
                // call decides whether the notice was left on the screen.
                if (seconds > 0 && w->isVisible())
                    notices << static_cast<QLabel*>(w)->text();
                noticeLeft = w->isVisible();
            }
        // Commits after the notice of this second has been collected, so a case that lets go at 2
        // has its wait shown before the write goes through.
        if (seconds > 0 && seconds == letGoAt && holder)
            holder->commit();
    });
    // Puts the program's observer back even when an ASSERT leaves the test early; the one set
    // above refers to local variables and must not outlive them.
    const auto restore = qScopeGuard([&] { registerwait::setObserver(program); });

    const QString kCity = QStringLiteral("SELECT CIDADE FROM EMPRESA");
    const QString kName = QStringLiteral("SELECT NOME FROM PRODUTOS WHERE ID = 1");
    const QString kProducts = QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE ID = 1");
    // The answer is set before the click, because the confirmation opens and is answered while the
    // click is still running.
    const auto deleteProduct = [this] {
        TFormProd form({QStringLiteral("10")}, main);
        watcher.ignore(&form);
        form.show();
        watcher.setAnswer(QStringLiteral("SIM"));
        child<QPushButton>(&form, "BtExcluir")->click();
    };
    const struct {
        const char* what;
        const char* lock;                      // what the other terminal holds
        std::function<void()> act; // the user's save or deletion
        int letGoAt;
        QString check;       // read afterwards
        const char* stored;  // what it then holds
        // Compared with the end of the message, so words shown before it do not matter. nullptr
        // means that no message about a terminal may appear.
        const char* message; // the end of the wait, or nothing
        // Last and with a default, so the cases without Esc can leave it out.
        int escAt = 0;
    } cases[] = {
        {"product deleted, the other terminal keeps it", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         0, kProducts, "1",
         "Não foi possível excluir o produto:\nO produto 000010 está sendo alterado em outro terminal, que não o "
         "liberou a tempo. Nada foi gravado; tente de novo em instantes."},
        {"product deleted, Esc gives the wait up", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         0, kProducts, "1",
         "Não foi possível excluir o produto:\nO produto 000010 está sendo alterado em outro terminal, que não o "
         "liberou a tempo. Nada foi gravado; tente de novo em instantes.",
         2},
        {"product saved, the other terminal lets go", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         [this] {
             // The lock is released after 3 seconds, so the same click on the save button first
             // waits and then stores the new name.
             TFormProd form({QStringLiteral("10")}, main);
             watcher.ignore(&form);
             form.show();
             auto* name = child<QLineEdit>(&form, "EditNOME");
             name->setFocus();
             name->selectAll();
             typeText(name, QStringLiteral("CAFE MOIDO"));
             child<QPushButton>(&form, "BtSalvar")->click();
         },
         3, kName, "CAFE MOIDO", nullptr},
        {"product deleted, the other terminal lets go", "UPDATE PRODUTOS SET NOME = NOME WHERE ID = 1",
         deleteProduct,
         2, kProducts, "0", nullptr},
        {"customer deleted on the declared register window, Esc gives the wait up",
         "UPDATE CLIENTES SET NOME = NOME WHERE CODIGO = 7",
         [this] {
             // This window names the row in general words, "O registro 7", where the product
             // window says "O produto 000010". The code is that of the fixture's customer.
             TFormCliente form({QStringLiteral("7")}, context);
             watcher.ignore(&form);
             form.show();
             watcher.setAnswer(QStringLiteral("SIM"));
             child<QPushButton>(&form, "SpeedButton3")->click();
         },
         0, QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 7"), "1",
         "O registro 7 está sendo alterado em outro terminal, que não o liberou a tempo. Nada foi gravado; tente de "
         "novo em instantes.",
         3},
        {"company saved, the other terminal keeps it", "UPDATE EMPRESA SET CIDADE = CIDADE",
         [this] {
             TFormEmpresa form(main, session);
             watcher.ignore(&form);
             form.show();
             auto* city = child<QLineEdit>(&form, "EditCidade");
             city->selectAll();
             typeText(city, QStringLiteral("BLUMENAU"));
             child<QPushButton>(&form, "BtSalvar")->click();
             // Checked inside the action because the window is destroyed when the action returns.
             EXPECT_TRUE(form.isVisible()) << "the window stays with what was typed";
         },
         0, kCity, "LAGES",
         "Os dados da empresa não foram gravados.\nO cadastro da empresa está sendo alterado em outro terminal, que "
         "não o liberou a tempo. Nada foi gravado; tente de novo em instantes."},
        {"company saved, the other terminal lets go", "UPDATE EMPRESA SET CIDADE = CIDADE",
         [this] {
             TFormEmpresa form(main, session);
             watcher.ignore(&form);
             form.show();
             auto* city = child<QLineEdit>(&form, "EditCidade");
             city->selectAll();
             typeText(city, QStringLiteral("BLUMENAU"));
             child<QPushButton>(&form, "BtSalvar")->click();
         },
         2, kCity, "BLUMENAU", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The update sets a column to its own value: the data stays the same, but the row is held
        // until this transaction ends.
        holder.emplace(other.begin());
        holder->execute(QString::fromUtf8(c.lock));
        letGoAt = c.letGoAt;
        escAt = c.escAt;
        notices.clear();
        watcher.clear();

        QElapsedTimer took;
        took.start();
        // Returns once the write has gone through or been given up. Esc and the other terminal's
        // commit both come from the observer during this call, so the test needs no second thread.
        c.act();
        const qint64 waitedMs = took.elapsed();
        holder.reset(); // rolled back when it still holds
        // With escAt 2, notices are collected at seconds 1 and 2 and none after, so the count
        // equals the second at which Esc was sent.
        if (c.escAt) {
            EXPECT_EQ(notices.size(), c.escAt) << "given up at the first step after Esc";
            EXPECT_LT(waitedMs, 10000) << "Esc answers within the ten seconds";
        }

        // Guards first() below, and fails a case whose write met no lock at all.
        ASSERT_FALSE(notices.isEmpty()) << "the wait was shown; " << seen();
        EXPECT_TRUE(notices.first().startsWith(QStringLiteral("Aguardando outro terminal liberar o registro")))
            << notices.first().toStdString();
        EXPECT_FALSE(noticeLeft) << "the notice goes when the wait ends";
        EXPECT_EQ(main.queryFirst(c.check)->at(0).toString().trimmed(), QString::fromUtf8(c.stored)) << seen();
        // Keeps the messages that speak of a terminal and leaves out the confirmation that a
        // deletion asks for.
        const QStringList errors = watcher.messages().filter(QStringLiteral("terminal"));
        if (c.message) {
            ASSERT_EQ(errors.size(), 1) << seen();
            EXPECT_TRUE(errors.first().endsWith(QString::fromUtf8(c.message))) << errors.first().toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << seen();
        }
    }
}

} // namespace
