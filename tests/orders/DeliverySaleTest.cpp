/*
 * Checks how a delivery order becomes a sale. The first tests turn an order held in memory into
 * sale lines and add them up. The others bill an order stored in the database: the quick close
 * opens, a handler presses its keys, and billing ends as billed, refused or without a sale. A
 * billed order leaves a sale, stock rows and a receivable while its own rows go; if it changed
 * meanwhile, nothing of the sale may remain. A handler must be registered before billing starts,
 * because the window opens inside that call.
 */
#include "orders/DeliveryBilling.h"
#include "orders/DeliverySale.h"

#include "pos/SaleCancellation.h"
#include "store/CupomIni.h"
#include "store/StockBalance.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

using namespace testing_support;
using deliverysale::Order;
using deliverysale::OrderItem;

namespace {

// The first field is 0 for every item built here, so the line numbers expected below cannot come
// from it. The name follows from the code, which lets the test rebuild it.
OrderItem item(const char* code, const char* qty, const char* price)
{
    return {0, QString::fromLatin1(code), QStringLiteral("PRODUTO ") + QString::fromLatin1(code), money(qty),
            money(price)};
}

// "linha code qty price", one per line, the fee line's code shown as "-".
QStringList described(const std::vector<PedidoLine>& lines)
{
    // A line reads like "1 000010 3,000 12,50", with three decimals for the quantity and two for
    // the price. The last three values share one arg() call, which fills them in a single pass, so
    // a % inside a value is not replaced in turn.
    QStringList out;
    for (const PedidoLine& l : lines)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(l.Linha)
                   .arg(l.Codigo.isEmpty() ? QStringLiteral("-") : l.Codigo, l.Quantidade.format(3),
                        l.Valor.format(2));
    return out;
}

struct LinesCase {
    const char* name;
    std::vector<OrderItem> items;
    bool merge;
    std::optional<int> courier;
    // With a district and a fee above zero the sale ends in a fee line, with or without a courier.
    // A district whose fee is 0 adds none.
    std::optional<int> district;
    const char* fee;
    QStringList expected;
};

TEST(DeliverySaleLines, FromTheOrderItems)
{
    const LinesCase cases[] = {
        {"equal code and price merge; the counter still counts the merged item",
         {item("000010", "1", "12,50"), item("000010", "2", "12,50"), item("000020", "1", "4,00")},
         true, std::nullopt, std::nullopt, "0", {"1 000010 3,000 12,50", "3 000020 1,000 4,00"}},
        {"different prices stay apart",
         {item("000010", "1", "12,50"), item("000010", "1", "11,00")},
         true, std::nullopt, std::nullopt, "0", {"1 000010 1,000 12,50", "2 000010 1,000 11,00"}},
        {"JUNTAR N keeps repeated products apart",
         {item("000010", "1", "12,50"), item("000010", "0,5", "12,50")},
         false, std::nullopt, std::nullopt, "0", {"1 000010 1,000 12,50", "2 000010 0,500 12,50"}},
        {"fee line with a courier, numbered after the last item read",
         {item("000010", "1", "12,50"), item("000010", "1", "12,50")},
         true, 3, 2, "5,00", {"1 000010 2,000 12,50", "3 - 1,000 5,00"}},
        {"fee line without a courier",
         {item("000020", "2", "4,00")},
         true, std::nullopt, 2, "7,50", {"1 000020 2,000 4,00", "2 - 1,000 7,50"}},
        {"no district, no fee line", {item("000020", "2", "4,00")}, true, 3, std::nullopt, "0",
         {"1 000020 2,000 4,00"}},
        {"a district without a fee adds nothing", {item("000020", "2", "4,00")}, true, 3, 4, "0",
         {"1 000020 2,000 4,00"}},
        {"an order without items is its fee alone", {}, true, std::nullopt, 2, "5,00", {"1 - 1,000 5,00"}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        Order o;
        o.items = c.items;
        o.courier = c.courier;
        o.district = c.district;
        o.fee = money(c.fee);
        const auto lines = deliverysale::saleLines(o, c.merge, 7);
        EXPECT_EQ(described(lines), c.expected);
        for (const PedidoLine& l : lines) {
            EXPECT_EQ(l.Vendedor, 7);
            EXPECT_EQ(l.ID, l.Linha);
            EXPECT_EQ(l.GCOL, 0);
            EXPECT_EQ(l.GROW, 0);
            // The fee line is recognised by its empty code and has a fixed name instead of a
            // product's.
            EXPECT_EQ(l.Nome, l.Codigo.isEmpty() ? deliverysale::kFeeLineName
                                                 : QStringLiteral("PRODUTO ") + l.Codigo);
        }
    }
}

TEST(DeliverySaleLines, TheAmountIsTheSumOfRoundedLines)
{
    Order o;
    // 0,333 × 1,00 and 0,335 × 1,00 round to 0,33 and 0,34 each.
    o.items = {item("000010", "0,333", "1,00"), item("000020", "0,335", "1,00")};
    // The fee becomes a line of its own, here without a courier, and is added with the rest: 0,33
    // + 0,34 + 5,00 = 5,67.
    o.district = 2;
    o.fee = money("5,00");
    EXPECT_EQ(deliverysale::saleAmount(deliverysale::saleLines(o, true, 1)), money("5,67"));
}

// A store with a delivery order ready to bill: customer 33221100, courier,
// district with a fee of 5,00, three items of two products at one price.
class DeliveryBilling : public StoreTest {
protected:
    // Courier and district must have their ids before seedOrder() writes them into the order.
    // Register 5 is left as the one row of CONTCAIXA, and the billed sale has to carry it.
    DeliveryBilling()
    {
        // The store's own cash form, which settles at once.
        main.execute(QStringLiteral("UPDATE FORMAPAGA SET BX = 'S' WHERE CD = 1"));
        product({.id = 1, .code = QStringLiteral("000010"), .name = QStringLiteral("PIZZA GRANDE"),
                 .price = money("42,00"), .cost = money("10")});
        product({.id = 2, .code = QStringLiteral("000020"), .name = QStringLiteral("REFRIGERANTE 2L"),
                 .price = money("9,50"), .cost = money("4")});
        customer({.id = 1, .code = 33221100, .name = QStringLiteral("MARIA DAS DORES")});
        local.execute(QStringLiteral("DELETE FROM CONTCAIXA"));
        local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA) VALUES (5)"));
        main.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (1, 'JOAO MOTOBOY')"));
        courier = main.queryFirst(QStringLiteral("SELECT MAX(ID) FROM DELICAD"))->at(0).toInt();
        main.execute(QStringLiteral("INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (0, 'CENTRO', 5)"));
        district = main.queryFirst(QStringLiteral("SELECT MAX(ID) FROM ENTREGA"))->at(0).toInt();
        seedOrder();
    }

    // The order afresh, with its three items.
    void seedOrder()
    {
        // Clearing the tables first makes the highest ID below that of the new order and lets
        // tests count rows without a filter. The order member takes that new id on each call, so
        // read it after seeding.
        main.execute(QStringLiteral("DELETE FROM DELIITEM"));
        main.execute(QStringLiteral("DELETE FROM DELIVERE"));
        main.execute(QStringLiteral("INSERT INTO DELIVERE (ID, CODIGO, FONE, CLIENTE, MOTOBOY, ENTREGA) "
                                    "VALUES (0, 33221100, '33221100', 'MARIA DAS DORES', :M, :E)"),
                     {{QStringLiteral("M"), courier}, {QStringLiteral("E"), district}});
        order = main.queryFirst(QStringLiteral("SELECT MAX(ID) FROM DELIVERE"))->at(0).toLongLong();
        // Two rows of one product at one price, which billing merges, and two drinks: 84,00 +
        // 19,00 = 103,00, or 108,00 with the fee.
        addItem("000010", "1", "42,00");
        addItem("000010", "1", "42,00");
        addItem("000020", "2", "9,50");
    }

    // Writes to the order the member names, so an order must have been seeded. PEDIDO is text,
    // hence the conversion of the id.
    void addItem(const char* code, const char* quant, const char* valor)
    {
        main.execute(QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO, QUANT, VALOR) VALUES (0, :P, :C, :Q, :V)"),
                     {{QStringLiteral("P"), QString::number(order)},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(quant)},
                      {QStringLiteral("V"), money(valor)}});
    }

    // Returns the first column of the first row, so it can also read a single value. The query
    // must find a row.
    int count(const QString& sql)
    {
        return main.queryFirst(sql)->at(0).toInt();
    }
    int orderRows() { return count(QStringLiteral("SELECT COUNT(*) FROM DELIVERE")); }
    int itemRows() { return count(QStringLiteral("SELECT COUNT(*) FROM DELIITEM")); }

    // The quick close, when it opens: `before` runs, then F3 (cash, the whole
    // amount on line 1); when the close is still open afterwards, Esc.
    void payInCash(std::function<void()> before = {})
    {
        // This only registers the handler, which runs later when billing opens the window, so
        // `before` is captured by copy. A change made there falls after billing has begun and
        // before the payment is confirmed, the moment another terminal could interfere.
        watcher.handle(QStringLiteral("FormVenRapida"), [before](QWidget* w) {
            if (before)
                before();
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F3);
            // A sale that fails leaves the close open, and billing would go on waiting for it. Esc
            // closes it so that the outcome can be returned.
            if (w->isVisible())
                QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        });
    }

    int courier = 0;
    int district = 0;
    std::int64_t order = 0;
};

TEST_F(DeliveryBilling, ABilledOrderIsASaleOfItsCustomerAndIsGone)
{
    payInCash();
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);
    ASSERT_EQ(outcome.end, delivery::BillingEnd::Billed) << watcher.messages().join(u'|').toStdString();

    const auto sale = main.queryFirst(QStringLiteral(
        "SELECT NOTA, VALOR, DELYENTREGA, DELYTAXA, CAIXA, TERMINAL, CLIENTE FROM FATURA"));
    ASSERT_TRUE(sale.has_value());
    EXPECT_EQ(sale->at(0).toLongLong(), outcome.nota);
    // 2 × 42,00 + 2 × 9,50 + the fee.
    EXPECT_EQ(sale->at(1).toCurrency(), money("108,00"));
    EXPECT_EQ(sale->at(2).toInt(), courier);
    EXPECT_EQ(sale->at(3).toCurrency(), money("5,00"));
    EXPECT_EQ(sale->at(4).toInt(), 5);
    EXPECT_EQ(sale->at(6).toString(), QStringLiteral("MARIA DAS DORES"));

    // Stock rows for the products only, each carrying the sale.
    const fb::Rows stock = main.query(QStringLiteral(
        "SELECT CODIGO, SAIDA, NFISCAL, CAIXA, TERMINAL, CLIENTE FROM ESTFIC ORDER BY CODIGO"));
    // Three items give two rows, as the two of 000010 were merged into a quantity of 2. The fee
    // line has no product code and moves no stock.
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].at(0).toString(), QStringLiteral("000010"));
    EXPECT_EQ(stock[0].at(1).toCurrency(), money("2"));
    EXPECT_EQ(stock[1].at(0).toString(), QStringLiteral("000020"));
    for (const fb::Row& r : stock) {
        EXPECT_EQ(r.at(2).toLongLong(), outcome.nota);
        EXPECT_EQ(r.at(3).toInt(), 5);
        EXPECT_EQ(r.at(4).toInt(), session.terminal);
        // CLIENTE holds the customer's code here, while in the sale it holds the name.
        EXPECT_EQ(r.at(5).toInt(), 33221100);
    }
    // One receivable per payment, the customer's.
    const fb::Rows titles = main.query(QStringLiteral("SELECT CODIGO, VALOR, NFISCAL FROM RECARQ"));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].at(0).toInt(), 33221100);
    EXPECT_EQ(titles[0].at(1).toCurrency(), money("108,00"));
    EXPECT_EQ(titles[0].at(2).toLongLong(), outcome.nota);

    EXPECT_EQ(orderRows(), 0);
    EXPECT_EQ(itemRows(), 0);
}

TEST_F(DeliveryBilling, TheReceiptNamesTheSellerTheSaleStores)
{
    main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 1, 'ANA PAULA')"));
    // The receipt goes to the viewer, where its lines are captured for the check below. The answer
    // SIM has to be set before billing reaches the question.
    writeCupom({{cupomini::Destination, cupomini::Viewer}});
    captureViewer();
    watcher.setAnswer(QStringLiteral("SIM")); // "Deseja Imprimir cupom?"
    payInCash();
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);
    ASSERT_EQ(outcome.end, delivery::BillingEnd::Billed) << watcher.messages().join(u'|').toStdString();

    EXPECT_EQ(count(QStringLiteral("SELECT VENDEDOR FROM FATURA")), 1);
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Vend:ANA PAULA"))) << viewed[0].join(u'\n').toStdString();
}

// Each change is made while the quick close is open, so it has to be noticed when the payment is
// confirmed. Sale, receivable and stock rows must then all be absent, while the order stays as the
// change left it, or untouched where its deletion fails.
TEST_F(DeliveryBilling, AnOrderChangedOrGoneBeforeTheConfirmationLeavesNoSale)
{
    const struct {
        const char* name;
        std::function<void(fb::Connection&, std::int64_t order)> meanwhile;
        int orders, items; // what stays afterwards
    } cases[] = {
        {"an item removed at another terminal",
         [](fb::Connection& db, std::int64_t) {
             db.execute(QStringLiteral("DELETE FROM DELIITEM WHERE CODIGO = '000020'"));
         },
         1, 2},
        {"an item added at another terminal",
         [](fb::Connection& db, std::int64_t order) {
             db.execute(QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO, QUANT, VALOR) VALUES (0, :P, '000020', 1, 9.5)"),
                        {{QStringLiteral("P"), QString::number(order)}});
         },
         1, 4},
        {"the order billed at another terminal",
         [](fb::Connection& db, std::int64_t) {
             db.execute(QStringLiteral("DELETE FROM DELIITEM"));
             db.execute(QStringLiteral("DELETE FROM DELIVERE"));
         },
         0, 0},
        {"the order's deletion fails",
         [](fb::Connection& db, std::int64_t) {
             // This case has to stay last: the trigger remains in the database, and seedOrder()
             // would fail on deleting the order for a case after it.
             db.execute(QStringLiteral("CREATE EXCEPTION E_DELIVERE_FALHA 'falha ao excluir o pedido'"));
             db.execute(QStringLiteral("CREATE TRIGGER T_DELIVERE_FALHA FOR DELIVERE BEFORE DELETE AS "
                                           "BEGIN EXCEPTION E_DELIVERE_FALHA; END"));
         },
         1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedOrder();
        // Drops the previous case's messages, so that the text searched below comes from this case
        // alone.
        watcher.clear();
        payInCash([this, &c] { c.meanwhile(main, order); });
        const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);

        EXPECT_EQ(outcome.end, delivery::BillingEnd::NoSale);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RECARQ")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")), 0);
        EXPECT_EQ(orderRows(), c.orders);
        EXPECT_EQ(itemRows(), c.items);
        const QString told = watcher.messages().join(u'|');
        EXPECT_TRUE(told.contains(QStringLiteral("A venda não foi concluída"))) << told.toStdString();
        // True for the three cases that changed the order, which leave 2, 4 or 0 items. The failed
        // deletion leaves 1 order and 3 items, so nothing was billed elsewhere and that message is
        // not looked for.
        if (c.orders == 0 || c.items != 3) {
            EXPECT_TRUE(told.contains(deliverysale::kBilledElsewhere)) << told.toStdString();
        }
    }
}

// Leaving with Esc ends as NoSale, the same as a failed confirmation. Refused is the end for an
// order turned away before the quick close opens.
TEST_F(DeliveryBilling, LeavingTheQuickCloseKeepsTheOrderAndEmptiesTheSale)
{
    watcher.handle(QStringLiteral("FormVenRapida"),
                   [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); });
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);
    EXPECT_EQ(outcome.end, delivery::BillingEnd::NoSale);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
    EXPECT_EQ(orderRows(), 1);
    EXPECT_EQ(itemRows(), 3);
}

TEST_F(DeliveryBilling, ASaleOnTheBillingScreenIsConcludedFirst)
{
    // The context the billing screen hands the delivery window while it holds a sale.
    WindowContext fromTheScreen = context;
    fromTheScreen.saleInProgress = true;

    // No handler is registered, because the refusal has to come before the quick close opens.
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, fromTheScreen, nullptr);
    EXPECT_EQ(outcome.end, delivery::BillingEnd::Refused);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Há uma venda em andamento"))) << outcome.message.toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("FormVenRapida")));
    EXPECT_EQ(orderRows(), 1);
}

TEST_F(DeliveryBilling, WithoutAnOpenRegisterNothingIsBilled)
{
    // A register of 0 counts as none open. The row itself stays, so this is not the case of an
    // empty table.
    local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0"));
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);
    EXPECT_EQ(outcome.end, delivery::BillingEnd::Refused);
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("FormVenRapida")));
    EXPECT_EQ(orderRows(), 1);
}

TEST_F(DeliveryBilling, CancellingABilledDeliverySaleRestoresTheStock)
{
    payInCash();
    const delivery::BillingOutcome outcome = delivery::billDeliveryOrder(order, context, nullptr);
    ASSERT_TRUE(outcome.billed());
    // The balance starts at zero, so selling the two merged pizzas takes it to −2.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000010")), money("-2"));

    // Cancelling takes a listed sale, so the sale is first found by its terminal and today's date.
    const auto sales = pos::listSalesOfDate(main, session.terminal, QDate::currentDate());
    ASSERT_EQ(sales.size(), 1u);
    pos::cancelSale(main, sales.front(), QStringLiteral("GERENTE"));

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FATURA")), 0);
    // A default Currency is zero, the balance from before the sale.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000010")), Currency());
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000020")), Currency());
}

} // namespace
