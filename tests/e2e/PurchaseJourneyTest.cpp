/*
 * Follows goods from purchase order to stock and payables, driven through the windows a signed-in
 * user opens from the ribbon. The fixture seeds a supplier, two products and an opening balance.
 * The test then enters order 42, imports it into an incoming invoice, adds two titles and posts.
 * Handlers registered with the watcher before each click do the typing, since the windows open
 * inside one another; what they read goes into locals that are checked afterwards, followed by the
 * database itself.
 */
#include "foundation/UnitPrincipal.h"
#include "kit/WindowRegistry.h"
#include "registers/RegisterWindows.h"
#include "store/Permissions.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/SignIn.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace testing_support;

namespace {

// A purchase order entered from the ribbon, then received through the stock
// movement's incoming invoice: the order imported, two titles, posted.
class PurchaseJourney : public StoreTest {
protected:
    PurchaseJourney()
    {
        windowregistry::clear();
        registerRegisterWindows();
        // The order entered next gets number 42, which the item query and the invoice's order
        // field both expect.
        main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 41"));
        // Id and code differ on purpose of the checks: 7 is what is typed in the order, and the
        // payables must carry 7 too, not the id 1.
        seedSupplier(main, {.id = 1, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
        product({.code = QStringLiteral("000012"), .name = QStringLiteral("CANETA"), .price = money("15"),
                 .cost = money("9,00")});
        // The pencil gets no opening stock, so its final balance and average cost come from the
        // invoice alone.
        product({.code = QStringLiteral("000013"), .name = QStringLiteral("LAPIS"), .price = money("8"),
                 .cost = money("5,00")});
        // The average that the opening 10 pens carry into the weighted cost worked out at the end.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET MEDIO = 9 WHERE CODIGO = '000012'"));
        main.inTransaction([](fb::Transaction& t) {
            stockledger::append(t, {QStringLiteral("000012"), QDate(2026, 11, 2), QStringLiteral("Estoque Inicial"),
                                     money("10"), std::nullopt, std::nullopt, std::nullopt});
        });
        // The standing answer to questions, needed when the order window asks before starting a
        // new order; the titles handler changes it later.
        watcher.setAnswer(QStringLiteral("SIM"));
    }
    ~PurchaseJourney() override { windowregistry::clear(); }

    static void keys(const QString& text) { typeText(QApplication::focusWidget(), text); }
    static void key(Qt::Key k)
    {
        // The key goes to whatever has focus at that moment, so a step that lands on the wrong
        // field sends all later input astray. The short wait lets the window handle the key and
        // move the focus before the next one.
        QTest::keyClick(QApplication::focusWidget(), k);
        QTest::qWait(20);
    }
    static void enter() { key(Qt::Key_Return); }
    // Back in `form` once a message window over it has closed.
    static void backTo(QWidget* form)
    {
        // The key helpers need a focused widget, and Qt has one only while a window of the
        // application is active.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }
    static QString focusName()
    {
        QWidget* w = focusedWidget();
        // An empty name stands for no focus, so a lost focus shows up as a blank entry in the
        // recorded road instead of a crash.
        return w ? w->objectName() : QString();
    }

    // The product must exist, as the result is dereferenced directly. It takes the full six-digit
    // code, while the windows are given the short form, such as 12 for 000012.
    fb::Row productRow(const char* code)
    {
        return *main.queryFirst(QStringLiteral("SELECT MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = :C"),
                                {{QStringLiteral("C"), QString::fromLatin1(code)}});
    }
};

TEST_F(PurchaseJourney, OrderThenInvoiceFromTheStockMovement)
{
    seedUser(main, {.id = 80,
                    .name = QStringLiteral("COMPRAS"),
                    .password = QStringLiteral("4321"),
                    .permissions = perm::MovimentarEstoque});
    // Kept until the end of the test, because both ribbon buttons are pressed on this window.
    const auto w = startSignedIn(context, watcher, {QStringLiteral("COMPRAS"), QStringLiteral("4321")});
    ASSERT_TRUE(w);
    w->show();

    // The order: 2 pens at 10,00 with IPI 10 and 1 pencil at 5,00.
    QStringList road;
    QString total;
    auto line = [&](const char* code, const char* quant, const char* cost, const char* ipi) {
        // The texts are captured by value because the handler runs after this lambda has returned;
        // only road is shared, and it outlives the order window. Call it before the insert button
        // is pressed, once per item.
        watcher.handle(QStringLiteral("FormInsItens"), [=, &road](QWidget*) {
            road << focusName();
            keys(QString::fromLatin1(code));
            enter();
            keys(QString::fromLatin1(quant));
            enter();
            // Clearing through the property works without knowing the widget's class; otherwise
            // the typed digits would join the proposed cost.
            QApplication::focusWidget()->setProperty("text", QString()); // the proposed cost, typed over
            keys(QString::fromLatin1(cost));
            enter();
            enter(); // ICMS
            keys(QString::fromLatin1(ipi));
            enter();
            road << focusName();
            enter(); // "Confirmar"
        });
    };
    watcher.handle(QStringLiteral("FormCompras"), [&](QWidget* form) {
        child<QPushButton>(form, "BitBtn1")->click(); // "A-Novo Pedido", answered yes
        backTo(form);
        road << focusName();
        // Dates are typed as day, month and year without separators, here 1 December 2026.
        keys(QStringLiteral("01122026"));
        enter();
        keys(QStringLiteral("20122026"));
        enter();
        keys(QStringLiteral("30 dias"));
        enter();
        keys(QStringLiteral("7"));
        enter();
        road << focusName();
        keys(QStringLiteral("entrega na loja"));
        enter();
        road << focusName();
        enter(); // "D-Confirme"
        road << focusName();
        line("12", "2", "10", "10");
        enter(); // "E-Inserir"
        backTo(form);
        line("13", "1", "5", "0");
        // Pressed by name, so the second item does not depend on where the focus returned after
        // the first.
        child<QPushButton>(form, "BitBtn5")->click();
        // 2 x 10,00 plus 10 % IPI is 22,00, and the pencil's 5,00 makes 27,00.
        total = child<QLabel>(form, "LabelTotal")->text();
        child<QPushButton>(form, "BitBtn9")->click();
    });
    w->ribbonButton(QStringLiteral("Controle de Compras"))->click();
    QTest::qWait(50);
    // The first four stops belong to the order window; each item then adds a pair, the code field
    // on opening and the confirm button after the last field.
    EXPECT_EQ(road, (QStringList{"DBEdit2", "DBEdit6", "BitBtn4", "BitBtn5", "EditCodigo", "BitBtn1", "EditCodigo",
                                 "BitBtn1"}))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_EQ(total, QStringLiteral("27,00"));
    // One row for each item of the order; both must be gone once the invoice is posted.
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM COMPPED WHERE CODPED = 42")).size(), 2u);

    // The invoice: order 42 imported, two titles, posted.
    QString invoiceTotal, titleQuestion;
    watcher.handle(QStringLiteral("FormVerPedComp"), [&](QWidget*) { enter(); });
    watcher.handle(QStringLiteral("FormTPagar"), [&](QWidget* form) {
        // Each pass fills one title and confirms it, relying on the focus being back in the title
        // field for the next.
        for (const auto& [title, due, value] : {std::tuple{"NF123-1", "10012027", "14,50"},
                                                std::tuple{"NF123-2", "10022027", "14,50"}}) {
            keys(QString::fromLatin1(title));
            enter();
            keys(QString::fromLatin1(due));
            enter();
            keys(QString::fromLatin1(value));
            enter();
            enter(); // "Confirmar"
        }
        // The question before a title goes names it and the supplier it is owed to; "NÃO" keeps it.
        watcher.setAnswer(QStringLiteral("NÃO"));
        child<QPushButton>(form, "BitBtn2")->click();
        titleQuestion = watcher.messages().join(u'|');
        watcher.setAnswer(QStringLiteral("OK"));
        child<QPushButton>(form, "BitBtn3")->click();
    });
    watcher.handle(QStringLiteral("FormNFEntrada"), [&](QWidget* form) {
        keys(QStringLiteral("123"));
        enter();
        keys(QStringLiteral("10122026"));
        enter();
        child<QPushButton>(form, "BtnVerPedidos")->click();
        // The number arrives from the order list, where Return took the order; it has to be there
        // before the import.
        EXPECT_EQ(child<QLineEdit>(form, "EditPedido")->text(), QStringLiteral("42"));
        child<QPushButton>(form, "BtnImportar")->click();
        invoiceTotal = child<QLabel>(form, "LabelTotalCusto")->text();
        EXPECT_EQ(child<QLabel>(form, "LabelFornecedor")->text(), QStringLiteral("ACME PAPEIS"));
        child<QPushButton>(form, "BtnPagar")->click();
        // Drops the earlier messages, so the text found below can only come from posting the
        // invoice.
        watcher.clear();
        watcher.setAnswer(QStringLiteral("OK"));
        child<QPushButton>(form, "BtnConfirmar")->click();
        EXPECT_TRUE(watcher.messages().join(u'|').contains(QStringLiteral("Nota fiscal lançada.")))
            << watcher.messages().join(u'|').toStdString();
        child<QPushButton>(form, "BtnVoltar")->click();
    });
    watcher.handle(QStringLiteral("FormMovEst"), [&](QWidget* form) {
        child<QPushButton>(form, "SpeedButton5")->click();
        child<QPushButton>(form, "SpeedButton3")->click();
    });
    w->ribbonButton(QStringLiteral("Mov Estoque (Ent/Sai)"))->click();
    QTest::qWait(50);

    EXPECT_EQ(invoiceTotal, QStringLiteral("27,00"));
    // Either title may be the one selected, so the pattern accepts both.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Excluir o título NF123-[12] de 7 - ACME PAPEIS, vencimento"))
                    .match(titleQuestion)
                    .hasMatch())
        << titleQuestion.toStdString();
    // 10 in the opening entry plus 2 received.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000012")), money("12"));
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000013")), money("1"));
    // 10 at 9,00 and 2 at 11,00 (10,00 with its IPI): 9,3333.
    EXPECT_EQ(productRow("000012")[QStringLiteral("MEDIO")].toCurrency(), money("9,3333"));
    // The last cost includes the IPI, 10,00 + 1,00, while the sale price keeps its seeded 15,00.
    EXPECT_EQ(productRow("000012")[QStringLiteral("CUSTO")].toCurrency(), money("11"));
    EXPECT_EQ(productRow("000012")[QStringLiteral("VALOR")].toCurrency(), money("15"));
    EXPECT_EQ(productRow("000013")[QStringLiteral("MEDIO")].toCurrency(), money("5"));
    EXPECT_EQ(productRow("000013")[QStringLiteral("CUSTO")].toCurrency(), money("5"));
    // Sorted so that the row indexes below stand for NF123-1 and NF123-2.
    const fb::Rows payables =
        main.query(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, VALOR FROM PAGARQ ORDER BY DUPLICATA"));
    // Stops the test here if the count is off, since the next lines index both rows. Two rows also
    // show that the title kept with "NÃO" is still there.
    ASSERT_EQ(payables.size(), 2u);
    EXPECT_EQ(payables[0][QStringLiteral("DUPLICATA")].toString(), QStringLiteral("NF123-1"));
    EXPECT_EQ(payables[1][QStringLiteral("CODIGO")].toInt(), 7);
    EXPECT_EQ(payables[1][QStringLiteral("VALOR")].toCurrency(), money("14,50"));
    EXPECT_EQ(main.query(QStringLiteral("SELECT ID FROM PAGFIC")).size(), 2u);
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM COMPRAS")).empty()) << "the order received is gone";
    EXPECT_TRUE(main.query(QStringLiteral("SELECT ID FROM COMPPED")).empty());
}

} // namespace
