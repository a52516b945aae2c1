/*
 * Drives the stock entry and the ledger correction from the main window's ribbon and compares the
 * windows with what the database holds afterwards. The fixture prepares product 000042 with an
 * opening row of 30 and two users who can be asked to confirm, and start() signs in the operator.
 * Each test registers a handler for a window before it clicks the button that leads there; the
 * handler types into the window and notes what it sees in local variables, which are checked after
 * the click. The supervisor and password fields feed the confirmation window, so they must be set
 * before a correction is requested.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/AccessRules.h"
#include "kit/WindowRegistry.h"
#include "platform/widgets/RowGrid.h"
#include "registers/RegisterWindows.h"
#include "store/Permissions.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

namespace {

// The stock movement and the ledger corrections reached from the main
// window's ribbon, as an operator who may move stock but not open the cash
// register; a supervisor confirms the correction.
class StockMovementJourney : public StoreTest {
protected:
    StockMovementJourney()
    {
        // The registry is shared by the whole process. It is emptied before the register windows
        // are added, so that entries left by another test cannot answer for them, and emptied
        // again in the destructor.
        windowregistry::clear();
        registerRegisterWindows();
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE"), .price = money("9"),
                 .cost = money("6")});
        // Sets the average cost the opening stock is held at, which the later average is worked
        // out from.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET MEDIO = 6 WHERE CODIGO = '000042'"));
        // The opening row is dated January, which keeps it out of the December period the
        // correction lists.
        main.inTransaction([](fb::Transaction& t) {
            stockledger::append(t, {QStringLiteral("000042"), QDate(2026, 1, 2), QStringLiteral("Estoque Inicial"),
                                     money("30"), std::nullopt, std::nullopt, std::nullopt});
        });
        // One user for each side of the check: SUPER has the cash register right that the
        // correction asks for, FISCAL has only the stock right.
        for (const auto& [id, name, pass, mask] : {std::tuple{90, "SUPER", "1234", int(perm::AbrirFecharCaixa)},
                                                   std::tuple{91, "FISCAL", "2222", int(perm::MovimentarEstoque)}})
            seedUser(main, {.id = id, .name = QString::fromLatin1(name), .password = QString::fromLatin1(pass),
                            .permissions = mask});
        // Captures this and not the texts, so it types whatever supervisor and password hold when
        // the window opens. One handler thus serves every case of a test.
        watcher.handle(QStringLiteral("FormAcessos"), [this](QWidget* w) {
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("EditNome")), supervisor);
            auto* senha = w->findChild<QLineEdit*>(QStringLiteral("EditSenha"));
            QTest::keyClicks(senha, password);
            QTest::keyClick(senha, Qt::Key_Return);
            // A refused password leaves the window open: the user gives up.
            if (w->isVisible())
                w->findChild<QAbstractButton*>(QStringLiteral("BtVoltar"))->click();
        });
    }
    ~StockMovementJourney() override { windowregistry::clear(); }

    // Starts the program, signs OPERADOR in by the sign-in window and shows
    // the main window.
    std::unique_ptr<TFormPrincipal> start()
    {
        // Seeded here with the stock right alone; the tests later compare the session's
        // permissions with this same constant.
        seedUser(main, {.id = 80,
                        .name = QStringLiteral("OPERADOR"),
                        .password = QStringLiteral("4321"),
                        .permissions = kOperator});
        auto w = startSignedIn(context, watcher, {QStringLiteral("OPERADOR"), QStringLiteral("4321")});
        // A failed sign-in gives a null pointer, which the tests check before they touch the
        // window.
        if (w)
            w->show();
        return w;
    }

    // Keys to the widget that has the focus, as the user types them.
    static void keys(const QString& text)
    {
        // Some widget must have the focus. It is looked up on each call, so the text goes wherever
        // the last Return moved the focus.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    static void key(Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget(), k);
        // Return usually moves the focus on, and the short wait lets that settle before the next
        // call asks which widget has it.
        QTest::qWait(20);
    }
    static QString focusName()
    {
        QWidget* w = focusedWidget();
        // An empty name stands for no focus, so a lost focus fails a comparison instead of
        // crashing the test.
        return w ? w->objectName() : QString();
    }

    fb::Row productRow()
    {
        // Reads through the result unchecked, so product 000042 must exist; the constructor
        // creates it.
        return *main.queryFirst(QStringLiteral("SELECT MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000042'"));
    }
    fb::Rows ledger()
    {
        // Sorted by ID, so row 0 is the opening stock and row 1 the entry made through the window.
        return main.query(QStringLiteral("SELECT ID, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, CUSTO FROM ESTFIC "
                                         "WHERE CODIGO = '000042' ORDER BY ID"));
    }

    // The stock bit alone. The cash register bit is missing on purpose, as the correction must ask
    // somebody else for it.
    static constexpr int kOperator = perm::MovimentarEstoque;
    QString supervisor, password;
};

TEST_F(StockMovementJourney, EntryThenCorrectionUnderSupervision)
{
    const auto w = start();
    ASSERT_TRUE(w);

    // "Mov Estoque": an entry of 10 at cost 8 on a product holding 30 at 6.
    QStringList road;
    // Follows the keyboard path: road collects the name of the focused field at chosen points. If
    // the window never opens, road stays empty and the comparison after the click fails.
    watcher.handle(QStringLiteral("FormMovEst"), [&](QWidget* form) {
        road << focusName();
        // The short code is enough: "42" finds product 000042, as the name and the stock of 30
        // then show.
        keys(QStringLiteral("42"));
        key(Qt::Key_Return);
        road << focusName();
        EXPECT_EQ(child<QLabel>(form, "Label2")->text(), QStringLiteral("CAFE"));
        EXPECT_EQ(child<QLabel>(form, "Label13")->text(), QStringLiteral("30"));
        // Day, month and two-digit year: 101226 is stored as 10 December 2026.
        keys(QStringLiteral("101226"));
        key(Qt::Key_Return);
        keys(QStringLiteral("compra do mes"));
        key(Qt::Key_Return);
        keys(QStringLiteral("555"));
        key(Qt::Key_Return);
        keys(QStringLiteral("1"));
        key(Qt::Key_Return);
        road << focusName();
        keys(QStringLiteral("10"));
        key(Qt::Key_Return);
        // Empties the field through its "text" property, because the focused widget is known here
        // only as a QWidget. Without this the 8 would be typed into the proposed cost.
        QApplication::focusWidget()->setProperty("text", QString()); // the product's cost, typed over
        keys(QStringLiteral("8"));
        key(Qt::Key_Return);
        road << focusName();
        key(Qt::Key_Return); // sale price as proposed by the product
        key(Qt::Key_Return); // supplier left empty
        road << focusName();
        key(Qt::Key_Return); // Enter in the expiry date confirms
        // After confirming, the focus is back in the code field, ready for another entry, so the
        // window has to be closed by its button.
        road << focusName();
        child<QPushButton>(form, "SpeedButton3")->click();
    });
    w->ribbonButton(QStringLiteral("Mov Estoque (Ent/Sai)"))->click();
    QTest::qWait(50);
    EXPECT_EQ(road, (QStringList{"Edit1", "MaskEdit1", "Edit3", "Edit5", "MaskEdit3", "Edit1"}))
        << watcher.messages().join(u'|').toStdString();

    fb::Rows rows = ledger();
    // The opening row and one entry. This is an ASSERT because the next lines index row 1.
    ASSERT_EQ(rows.size(), 2u) << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(rows[1][QStringLiteral("ENTRADA")].toCurrency(), money("10"));
    EXPECT_EQ(rows[1][QStringLiteral("VALOR")].toCurrency(), money("8"));
    // The history was typed in small letters and is stored in capitals.
    EXPECT_EQ(rows[1][QStringLiteral("HISTORICO")].toString(), QStringLiteral("COMPRA DO MES"));
    EXPECT_EQ(rows[1][QStringLiteral("DATA")].toDate(), QDate(2026, 12, 10));
    // Weighted average: 30 at 6 and 10 at 8 make (180 + 80) / 40 = 6,5. The product's cost, by
    // contrast, simply becomes the 8 of the latest entry.
    EXPECT_EQ(productRow()[QStringLiteral("MEDIO")].toCurrency(), money("6,5"));
    EXPECT_EQ(productRow()[QStringLiteral("CUSTO")].toCurrency(), money("8"));

    // "Alterar Lançamento": the supervisor confirms; the exit becomes 2,5.
    supervisor = QStringLiteral("SUPER");
    password = QStringLiteral("1234");
    QString shownExit, refusal, deleteQuestion;
    // Both start at -1, a value neither check expects, so a handler that did not run cannot pass
    // for a good result.
    int rowAfterNo = -1;
    int permissionsInside = -1;
    watcher.handle(QStringLiteral("FormAltLan"), [&](QWidget* form) {
        // Read while the correction window is open, the moment when rights borrowed from the
        // supervisor would show.
        permissionsInside = session.permissions;
        keys(QStringLiteral("42"));
        key(Qt::Key_Return);
        EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QStringLiteral("CAFE"));
        // The period from 1 to 31 December 2026 takes in the entry of the 10th and leaves out the
        // opening row of January.
        keys(QStringLiteral("011226"));
        key(Qt::Key_Return);
        keys(QStringLiteral("311226"));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("BitBtn2"));
        key(Qt::Key_Return); // CONFIRMAR lists the rows
        child<QPushButton>(form, "BitBtn3")->click();
    });
    // Registered before the ribbon button is clicked, because confirming the period in the first
    // window leads on to this one.
    watcher.handle(QStringLiteral("FormAltLan2"), [&](QWidget* form) {
        auto* grid = child<RowGrid>(form, "DBGrid1");
        EXPECT_EQ(grid->rowCount(), 1) << "only the row of December";
        child<QPushButton>(form, "BitBtn4")->click();
        EXPECT_EQ(focusName(), QStringLiteral("DBEdit1"));
        // Four Returns go from DBEdit1 to DBEdit5, the exit, leaving the fields between as they
        // are.
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("DBEdit5"));
        QApplication::focusWidget()->setProperty("text", QString());
        keys(QStringLiteral("2,5"));
        key(Qt::Key_Return);
        EXPECT_EQ(focusName(), QStringLiteral("BitBtn1"));
        key(Qt::Key_Return); // "&Confirma"
        shownExit = grid->text(0, 5);
        // A text that is not a number, a minus (the column says entry or
        // exit) or more digits than the ledger keeps: refused, nothing written.
        for (const char* typed : {"abc", "-3", "123456789012345"}) {
            child<QPushButton>(form, "BitBtn4")->click();
            child<QLineEdit>(form, "DBEdit4")->setText(QString::fromLatin1(typed));
            watcher.clear();
            child<QPushButton>(form, "BitBtn1")->click();
            QTest::qWait(50);
            refusal += watcher.messages().join(u'|') + u'|';
        }
        // "Excluir" names the row it would delete; "NÃO" keeps it, highlighted.
        watcher.clear();
        watcher.setAnswer(QStringLiteral("NÃO"));
        child<QPushButton>(form, "BitBtn2")->click();
        deleteQuestion = watcher.messages().join(u'|');
        // Row 0 still being current shows that answering "NÃO" did not lose the operator's place
        // in the list.
        rowAfterNo = grid->currentRow();
        watcher.setAnswer(QStringLiteral("OK"));
        child<QPushButton>(form, "BitBtn3")->click();
    });
    w->ribbonButton(QStringLiteral("Alterar Lançamento"))->click();
    QTest::qWait(50);

    EXPECT_EQ(shownExit, QStringLiteral("2,5")) << "the list shows what the database holds";
    for (const char* why : {"O valor de Entrada não é um número válido.", "O valor de Entrada não pode ser negativo.",
                            "O valor de Entrada é grande demais para o cadastro."})
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(why))) << why << " in " << refusal.toStdString();
    // The question gives date, product and history, enough for the operator to recognise the row
    // before it is deleted.
    EXPECT_TRUE(deleteQuestion.contains(QStringLiteral("Excluir o lançamento de 10/12/26 do produto 000042: COMPRA DO MES?")))
        << deleteQuestion.toStdString();
    EXPECT_EQ(rowAfterNo, 0);
    rows = ledger();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][QStringLiteral("SAIDA")].toCurrency(), money("2,5"));
    EXPECT_EQ(rows[1][QStringLiteral("ENTRADA")].toCurrency(), money("10")) << "no refused text was written";
    // The corrected row now holds an entry of 10 and an exit of 2,5, so the balance is 30 + 10 -
    // 2,5 = 37,5.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("37,5"));
    EXPECT_EQ(permissionsInside, kOperator) << "the confirmation changes no right of the session";
}

// The correction asks for a supervisor holding bit 1; the operator's own
// rights are in force before and after, so a bit-1 command stays refused.
TEST_F(StockMovementJourney, CorrectionNeedsASupervisorWithTheCashRegisterRight)
{
    const auto w = start();
    ASSERT_TRUE(w);
    int opened = 0;
    watcher.handle(QStringLiteral("FormAltLan"), [&](QWidget* form) {
        ++opened;
        child<QPushButton>(form, "BitBtn3")->click();
    });

    // The right password without the right, the right user with a wrong password, then both
    // correct; only the last may open the window.
    const struct {
        const char* who;
        const char* pass;
        int opens;
    } cases[] = {{"FISCAL", "2222", 0}, {"SUPER", "errada", 0}, {"SUPER", "1234", 1}};
    for (const auto& c : cases) {
        // Reset for each case, since one handler and its counter serve all three.
        opened = 0;
        supervisor = QString::fromLatin1(c.who);
        password = QString::fromLatin1(c.pass);
        watcher.clear();
        w->ribbonButton(QStringLiteral("Alterar Lançamento"))->click();
        QTest::qWait(50);
        EXPECT_EQ(opened, c.opens) << c.who << " " << watcher.messages().join(u'|').toStdString();
        EXPECT_EQ(session.permissions, kOperator) << c.who;
        // The callback refuses every request, so the result rests on the session's own bits. Had
        // the supervisor's right stayed in the session, the rule would be granted here.
        const AccessContext refuseAll{&local, [](int, bool) { return false; }};
        EXPECT_EQ(evaluateAccess(AccessRule::needsBit(perm::AbrirFecharCaixa), session, refuseAll),
                  AccessResult::NotAuthorized)
            << "after " << c.who;
    }
}

} // namespace
