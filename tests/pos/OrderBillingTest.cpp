/*
 * Exercises the loading of a stored order into the current sale, by a typed "*number" through
 * billOrderByNumber or by a plain number through billQuoteByNumber, against a Firebird test
 * database. Orders are inserted as raw rows, billed, and then read back through a connection of
 * the test, so both the returned BilledOrder and the claim left in ORCAPED are checked. A billed
 * order carries its lines already numbered to follow the sale passed in, and appendTo puts them
 * there. Claims belong to a terminal number: two tests race two connections for one order, and
 * releaseClaim has to respect who holds it. Quote deletion is checked last.
 */
#include "pos/OrderBilling.h"

#include "platform/firebird/Error.h"
#include "store/TabPedido.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <thread>

using namespace testing_support;
using namespace orderbilling;

namespace {

// Starts each test with one customer (code 7), one seller (code 4) and three products (100, 200,
// 300). Tests use numbers outside this set, such as customer 55, seller 99 or product 999, to
// reach the fallbacks, so registering one of those here would change what they prove.
class OrderBilling : public StoreTest {
protected:
    OrderBilling()
    {
        // The tables are emptied first, so the fixed IDs below cannot collide with rows that were
        // there before, and the codes left unregistered are really absent.
        for (const char* table : {"CLIENTES", "VENDEDOR", "PRODUTOS", "ORCAPED", "ORCAITEM"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA DAS DORES")});
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 4, 'ANA')"));
        product(1, "100", "10,00", "11,50", "9,75");
        product(2, "200", "3,33", "3,50", "3,10");
        product(3, "300", "1,25", "1,40", "1,20");
        // A fourth price that no order reads.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET VALOR3 = 99"));
    }

    void product(int id, const char* code, const char* valor, const char* valor1, const char* valor2)
    {
        // The three prices differ for each product, so an expected value shows which price list
        // was read: for product 100, 10,00 is list 0 and 9,75 is list 2.
        StoreTest::product({.id = id,
                            .code = QString::fromLatin1(code),
                            .price = money(valor),
                            .price1 = money(valor1),
                            .price2 = money(valor2)});
    }

    // An order as the order forms leave it: CODIGO = ID unless a discount was given.
    void order(int id, std::optional<int> codigo, std::optional<int> seller, std::optional<int> customer,
               const fb::Value& prazo)
    {
        // A missing number is stored as NULL, not as 0, which lets a test leave out the seller
        // altogether.
        auto opt = [](std::optional<int> v) { return v ? fb::Value(*v) : fb::Value::null(); };
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, VENDEDOR, CODCLIENTE, PRAZO) "
                                    "VALUES (:I, :C, :V, :K, :P)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), opt(codigo)},
                      {QStringLiteral("V"), opt(seller)},
                      {QStringLiteral("K"), opt(customer)},
                      {QStringLiteral("P"), prazo}});
    }

    void item(int id, int orca, const char* code, const char* qty, const char* valor, int gcol = 0, int grow = 0)
    {
        // The line's name is built from its code so that the tests can predict it. GRADE is not
        // among the columns; a line that needs cells gets them from a later UPDATE.
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GCOL, GROW) "
                                    "VALUES (:I, :O, :C, :N, :Q, :V, :GC, :GR)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("O"), orca},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("N"), QStringLiteral("ITEM ") + QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(qty)},
                      {QStringLiteral("V"), money(valor)},
                      {QStringLiteral("GC"), gcol},
                      {QStringLiteral("GR"), grow}});
    }

    // Three lines ordered 100, 200, 300 and one product no longer registered.
    void standardOrder(int id, std::optional<int> codigo)
    {
        // Seller 4 and customer 7 are the registered ones, so both are found by their codes. The
        // payment text holds code and name in one column, joined by a hyphen.
        order(id, codigo, 4, 7, QStringLiteral("02-CARTAO DE CREDITO"));
        // Line IDs derive from the order's ID and are inserted out of order: order 25 gets 253,
        // 251, 252, 254. Reading by ID therefore gives 200, 300, 100, 999, which differs from the
        // order of insertion and shows that the lines are sorted.
        item(id * 10 + 3, id, "100", "2", "10,00", 1, 2);
        item(id * 10 + 1, id, "200", "1", "3,33");
        item(id * 10 + 2, id, "300", "3", "1,25");
        item(id * 10 + 4, id, "999", "1", "0,05");
    }

    QString flag(int id)
    {
        const auto row = main.queryFirst(QStringLiteral("SELECT FATURADO FROM ORCAPED WHERE ID = :I"), {{QStringLiteral("I"), id}});
        return row ? row->at(0).toString() : QStringLiteral("<none>");
    }

    // The flag and the terminal whose claim it is: "X|2", "X|" (flagged by hand), "|" (open).
    QString claim(int id)
    {
        const auto row = main.queryFirst(QStringLiteral("SELECT FATURADO, FATURADOPOR FROM ORCAPED WHERE ID = :I"),
                                         {{QStringLiteral("I"), id}});
        // No row is reported apart from an empty claim, which would read "|".
        if (!row)
            return QStringLiteral("<none>");
        // NULL in FATURADOPOR leaves nothing after the bar, whereas a terminal 0 would show as
        // "X|0".
        return row->at(0).toString() + u'|' + (row->at(1).isNull() ? QString() : QString::number(row->at(1).toInt()));
    }

    // The order maintenance's "Marcar Fat/N Faturado": the flag alone, by hand.
    void markByHand(int id, const char* faturado)
    {
        // FATURADOPOR is not named here. The release test still expects "X|" after the flag was
        // cleared and set again, so it counts on the terminal's mark going away without the
        // caller's help.
        main.execute(QStringLiteral("UPDATE ORCAPED SET FATURADO = :F WHERE ID = :I"),
                     {{QStringLiteral("F"), QString::fromLatin1(faturado)}, {QStringLiteral("I"), id}});
    }

    // Kept so that the racing tests can open further connections to the same database as main.
    const QString path = mainPath();
};

} // namespace

TEST(OrderNumber, TextAfterTheStarAsAWholeNumber)
{
    // Text that is not a whole number yields 0 instead of an error. So does 99999999999, which is
    // beyond 32 bits although the result is compared as a 64-bit number. In the last case the cut
    // after 14 characters falls right behind the 1, so the 999 is lost and 1 remains.
    const struct {
        const char* typed;
        std::int64_t number;
    } cases[] = {{"*25", 25}, {"*0007", 7}, {"*ABC", 0}, {"*", 0}, {"*12,5", 0}, {"*99999999999", 0},
                 // Only 14 characters after the star are read.
                 {"*00000000000001999", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(orderNumberOf(QString::fromLatin1(c.typed)), c.number);
    }
}

TEST_F(OrderBilling, OrderLinesBecomeSaleLinesWithTheOrdersDiscount)
{
    // CODIGO carries the discount: equal to the ID it means none, otherwise it is the percentage.
    // Order 26 with CODIGO 10 turns 10,00 into 9,00.
    standardOrder(25, 25); // no discount
    standardOrder(26, 10); // ten per cent off every line

    const struct {
        int order;
        int priceTable;
        int linesAlreadyInSale;
        // Expected per order line, in ORCAITEM.ID order: 200, 300, 100, 999.
        const char* valor[4];
        // The product's price in the chosen list, without the order's discount: order 26 reads
        // list 2, so product 100 expects 9,75 here against 9,00 in valor. Code 999 is not in
        // PRODUTOS and expects 0, though it is still sold at the order's own price.
        const char* list[4];
    } cases[] = {
        {25, 0, 0, {"3,33", "1,25", "10,00", "0,05"}, {"3,33", "1,25", "10,00", "0"}},
        // 3,33 → 2,997 and 1,25 → 1,125 round half away from zero; 0,05 → 0,045 → 0,05.
        {26, 2, 3, {"3,00", "1,13", "9,00", "0,05"}, {"3,10", "1,20", "9,75", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        TabPedido sale;
        // The sale is filled beforehand to show where numbering starts: with three lines in it,
        // the order's four become 4 to 7.
        for (int i = 1; i <= c.linesAlreadyInSale; ++i) {
            PedidoLine l;
            l.ID = l.Linha = i;
            l.Codigo = QStringLiteral("100");
            l.Quantidade = money("1");
            l.Valor = money("10,00");
            sale.append(l);
        }

        // The sale is passed for its line count; the new lines come back in the result and enter
        // the sale through appendTo further down. The two numbers before it are the open register
        // and the terminal.
        const BilledOrder r = billOrderByNumber(main, QStringLiteral("*%1").arg(c.order), 1, 1, sale, c.priceTable);
        ASSERT_EQ(r.outcome, Outcome::Billed) << r.message.toStdString();
        EXPECT_TRUE(r.message.isEmpty());
        EXPECT_EQ(r.number, c.order);
        EXPECT_EQ(r.cliente, QStringLiteral("7"));
        EXPECT_EQ(r.nomeCliente, QStringLiteral("MARIA DAS DORES"));
        EXPECT_EQ(r.vendedor, QStringLiteral("4"));
        EXPECT_EQ(r.nomeVendedor, QStringLiteral("ANA"));
        EXPECT_EQ(r.sellerText, QStringLiteral("4"));
        // The payment text is split at the hyphen and the code keeps its leading zero here. The
        // quote list gives "3" for "03", so the two ways of billing are not interchangeable in
        // this field.
        EXPECT_EQ(r.fpagto, QStringLiteral("02"));
        EXPECT_EQ(r.nomeFpagto, QStringLiteral("CARTAO DE CREDITO"));

        // The codes and quantities in ORCAITEM.ID order, not in the order standardOrder inserts
        // them.
        const char* codes[] = {"200", "300", "100", "999"};
        const char* quantities[] = {"1", "3", "2", "1"};
        // Stops the test on a wrong count, because the loop and the checks after it index four
        // lines.
        ASSERT_EQ(r.lines.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const PedidoLine& l = r.lines[size_t(i)];
            EXPECT_EQ(l.Linha, c.linesAlreadyInSale + i + 1);
            EXPECT_EQ(l.ID, l.Linha);
            EXPECT_EQ(l.Codigo, QString::fromLatin1(codes[i]));
            EXPECT_EQ(l.Nome, QStringLiteral("ITEM ") + QString::fromLatin1(codes[i]));
            EXPECT_EQ(l.Quantidade, money(quantities[i]));
            EXPECT_EQ(l.Valor, money(c.valor[i]));
            EXPECT_EQ(l.SEMDESCONTO, money(c.list[i]));
            EXPECT_EQ(l.Vendedor, 4);
        }
        // Index 2 is code 100, the one line that standardOrder stores with a column and a row;
        // both must survive the copy into the sale.
        EXPECT_EQ(r.lines[2].GCOL, 1);
        EXPECT_EQ(r.lines[2].GROW, 2);

        appendTo(sale, r);
        ASSERT_EQ(sale.count(), c.linesAlreadyInSale + 4);
        // After appending, the numbers must run from 1 without gap or repeat across the old and
        // the new lines.
        for (int i = 0; i < sale.count(); ++i)
            EXPECT_EQ(sale.lines()[size_t(i)].Linha, i + 1);
        EXPECT_EQ(flag(c.order), QStringLiteral("X"));
    }
}

TEST_F(OrderBilling, UnknownSellerAndCustomerFallBackToTheDefaults)
{
    // Three gaps at once: the seller is NULL, customer 55 is not registered and the payment text
    // is NULL. None of them may stop the billing.
    order(30, 30, std::nullopt, 55, fb::Value::null());
    item(301, 30, "100", "1", "10,00");

    const BilledOrder r = billOrderByNumber(main, QStringLiteral("*30"), 1, 1, TabPedido(), 0);
    ASSERT_EQ(r.outcome, Outcome::Billed);
    EXPECT_EQ(r.vendedor, QStringLiteral("01"));
    EXPECT_EQ(r.nomeVendedor, QStringLiteral("VENDEDOR"));
    // The seller's number as the order has it, NULL counting as 0. It stays apart from vendedor,
    // which gets the default "01"; the sale line below also keeps 0 and not the default.
    EXPECT_EQ(r.sellerText, QStringLiteral("0"));
    EXPECT_EQ(r.cliente, QStringLiteral("01"));
    EXPECT_EQ(r.nomeCliente, QStringLiteral("CONSUMIDOR"));
    EXPECT_TRUE(r.fpagto.isEmpty());
    EXPECT_TRUE(r.nomeFpagto.isEmpty());
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].Linha, 1);
    EXPECT_EQ(r.lines[0].Vendedor, 0);
}

TEST_F(OrderBilling, RefusedOrdersChangeNothing)
{
    // Order 40 is valid and stays open, 41 is billed before the table runs, and 42 and 43 carry a
    // CODIGO outside what is accepted as a discount.
    standardOrder(40, 40);
    standardOrder(41, 41);
    order(42, 98989898, 4, 7, QStringLiteral("01-DINHEIRO")); // caught while being created
    item(421, 42, "100", "1", "10,00");
    order(43, -5, 4, 7, QStringLiteral("01-DINHEIRO"));
    item(431, 43, "100", "1", "10,00");
    // Billed here so that the "*41" case meets a flag that is already set.
    ASSERT_EQ(billOrderByNumber(main, QStringLiteral("*41"), 1, 1, TabPedido(), 0).outcome, Outcome::Billed);

    const struct {
        const char* typed;
        int openCash;
        Outcome outcome;
        QString message;
        // For "*999" and "*ABC" there is no row of their own to look at, so order 40 is checked
        // instead: a failed look-up must not flag another order.
        int order;         // whose flag is checked afterwards
        const char* flagAfter;
    } cases[] = {
        {"*40", 0, Outcome::CashClosed, QStringLiteral(" Caixa Fechado, Abrir caixa primeiro  "), 40, ""},
        {"*999", 1, Outcome::NotFound, QStringLiteral("  Pedido não Localizado...   "), 40, ""},
        {"*ABC", 1, Outcome::NotFound, QStringLiteral("  Pedido não Localizado...   "), 40, ""},
        {"*41", 1, Outcome::AlreadyBilled, QStringLiteral("  Pedido ja Faturado   "), 41, "X"},
        {"*42", 1, Outcome::InvalidDiscount, invalidDiscountMessage(), 42, ""},
        {"*43", 1, Outcome::InvalidDiscount, invalidDiscountMessage(), 43, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TabPedido sale;
        const BilledOrder r = billOrderByNumber(main, QString::fromLatin1(c.typed), c.openCash, 1, sale, 0);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_TRUE(r.cliente.isEmpty());
        // Appending a refused result is allowed and adds nothing, because it has no lines.
        appendTo(sale, r);
        EXPECT_TRUE(sale.isEmpty());
        EXPECT_EQ(flag(c.order), QString::fromLatin1(c.flagAfter));
    }
}

TEST_F(OrderBilling, AnErrorWhileReadingLeavesTheOrderUnbilled)
{
    standardOrder(50, 50);
    // Without its product table the line look-ups fail after the claim.
    main.clearStatementCache();
    // Firebird does not drop a table that a prepared statement still uses, which is why the
    // statement cache has to be emptied before this.
    main.execute(QStringLiteral("DROP TABLE PRODUTOS"));
    // The error has to reach the caller as fb::Error and may not become a refusal. The empty flag
    // afterwards shows that the claim was undone together with the failed reading.
    EXPECT_THROW(billOrderByNumber(main, QStringLiteral("*50"), 1, 1, TabPedido(), 0), fb::Error);
    EXPECT_EQ(flag(50), QString());
}

TEST_F(OrderBilling, TwoTerminalsClaimingTheSameOrderOnlyOneGetsIt)
{
    // A single round might run the two threads one after the other by chance; repeating it with a
    // fresh order gives the claims more chances to overlap.
    constexpr int rounds = 6;
    for (int id = 1; id <= rounds; ++id)
        standardOrder(60 + id, 60 + id);

    // Each thread works on a connection of its own, while main is left to the test thread for
    // preparing and checking.
    fb::Connection terminalA(settingsFor(path));
    fb::Connection terminalB(settingsFor(path));
    terminalA.connect();
    terminalB.connect();

    for (int id = 61; id <= 60 + rounds; ++id) {
        SCOPED_TRACE(id);
        const QString typed = QStringLiteral("*%1").arg(id);
        BilledOrder a, b;
        // A latch cannot be reset, so each round makes a new one. Its count of 2 holds both
        // threads until the second has arrived.
        std::latch start(2);
        // Each thread writes to its own result, and the test reads them after both joins, so no
        // lock is needed. The captured references stay valid because the joins happen inside the
        // same round.
        auto load = [&](fb::Connection& db, int terminal, BilledOrder& out) {
            start.arrive_and_wait();
            out = billOrderByNumber(db, typed, 1, terminal, TabPedido(), 0);
        };
        // std::thread copies its arguments, so the connection and the result have to be wrapped in
        // std::ref to reach the originals.
        std::thread ta(load, std::ref(terminalA), 1, std::ref(a));
        std::thread tb(load, std::ref(terminalB), 2, std::ref(b));
        ta.join();
        tb.join();

        // Fails both when two terminals bill the order and when neither does.
        ASSERT_NE(a.outcome == Outcome::Billed, b.outcome == Outcome::Billed) << "exactly one terminal bills it";
        const bool aWon = a.outcome == Outcome::Billed;
        const BilledOrder& winner = aWon ? a : b;
        const BilledOrder& loser = aWon ? b : a;
        EXPECT_EQ(winner.lines.size(), 4u);
        EXPECT_TRUE(loser.lines.empty());
        // Which of the two refusals the loser gets depends on timing, so both are accepted; the
        // text checked next is common to them.
        EXPECT_TRUE(loser.outcome == Outcome::AlreadyBilled || loser.outcome == Outcome::BilledElsewhere)
            << int(loser.outcome);
        EXPECT_TRUE(loser.message.contains(QStringLiteral("Pedido ja Faturado"))) << loser.message.toStdString();
        const QString winnersClaim = QStringLiteral("X|%1").arg(aWon ? 1 : 2);
        EXPECT_EQ(claim(id), winnersClaim);

        // The terminal that lost gives nothing back; the winner's sale still has it.
        EXPECT_FALSE(releaseClaim(aWon ? terminalB : terminalA, {id, aWon ? 2 : 1}));
        // Read again because a refused release must leave the row alone as well as return false.
        EXPECT_EQ(claim(id), winnersClaim);
    }
}

TEST_F(OrderBilling, ReleaseGivesBackOnlyTheClaimThisTerminalMade)
{
    const struct {
        const char* name;
        std::function<void(int id)> before; // run after terminal 1 claimed the order
        // What releaseClaim must return when terminal 1 asks after the step in before. A false
        // goes with an unchanged claim, as with "X|2", which belongs to terminal 2.
        bool released;
        const char* after;
    } cases[] = {
        {"still terminal 1's claim", [](int) {}, true, "|"},
        {"unbilled by hand, then claimed by terminal 2",
         [this](int id) {
             markByHand(id, "");
             ASSERT_EQ(billOrderByNumber(main, QStringLiteral("*%1").arg(id), 1, 2, TabPedido(), 0).outcome,
                       Outcome::Billed);
         },
         false, "X|2"},
        // The mark goes with the flag, so a flag set again by hand is no claim of terminal 1's.
        {"unbilled and flagged again by hand",
         [this](int id) {
             // Clearing the flag drops terminal 1's mark as well, and setting it again brings back
             // the flag alone. Without that, terminal 1 could release an order that somebody
             // flagged by hand.
             markByHand(id, "");
             markByHand(id, "X");
         },
         false, "X|"},
        {"already given back", [this](int id) { ASSERT_TRUE(releaseClaim(main, {id, 1})); }, false, "|"},
    };
    // Raised before use, so the first case gets order 71. The check after the loop bills 71 again
    // and relies on that first case having released it.
    int id = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        standardOrder(id, id);
        ASSERT_EQ(billOrderByNumber(main, QStringLiteral("*%1").arg(id), 1, 1, TabPedido(), 0).outcome, Outcome::Billed);
        ASSERT_EQ(claim(id), QStringLiteral("X|1"));
        // An ASSERT that fails inside before leaves the lambda and not the test, so the checks
        // below still run and may fail as a consequence.
        c.before(id);

        EXPECT_EQ(releaseClaim(main, {id, 1}), c.released);
        EXPECT_EQ(claim(id), QString::fromLatin1(c.after));
    }

    // An order given back is billed again like any open one.
    const BilledOrder again = billOrderByNumber(main, QStringLiteral("*71"), 1, 3, TabPedido(), 0);
    // Terminal 3 takes part in no earlier case, so "X|3" can come from this billing alone.
    EXPECT_EQ(again.outcome, Outcome::Billed);
    EXPECT_EQ(again.lines.size(), 4u);
    EXPECT_EQ(claim(71), QStringLiteral("X|3"));
}

// A grade is a row of "column,row,quantity" entries, each ended by a colon. With "1,2,3:2,2,2:"
// the pieces are 3 + 2 = 5, so a line of 5 is split into two cells and a line of 6 is not. An
// empty result tells the caller to sell the line whole, so bad input never loses a quantity.
TEST(CellList, LinesWhoseCellsCoverTheirQuantityAreSoldByCell)
{
    // Some refused grades do add up to 5, such as "1,2,3:0,2,2:" and "1,2,-3:2,2,8:". They show
    // that each entry is checked for its own range and that a matching sum is not enough.
    const struct {
        const char* grade;
        const char* quantity;
        std::vector<CellQuantity> cells;
    } cases[] = {
        {"1,2,3:2,2,2:", "5", {{1, 2, money("3")}, {2, 2, money("2")}}},
        {"1,2,3:2,2,2:", "6", {}},           // the cells do not add up: sold whole
        {"1,2,3:2,2,2:", "4,5", {}},
        {"1,1,2:2,1,0:", "2", {{1, 1, money("2")}}}, // a cell without pieces is left out
        {"1,2,3:x,2,2:", "5", {}},           // one unreadable entry: sold whole
        {"1,2,3:0,2,2:", "5", {}},           // cells count from 1
        {"1,2,-3:2,2,8:", "5", {}},
        {"", "5", {}},
        {"1,2,3", "3", {{1, 2, money("3")}}}, // the last ":" missing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + " / " + c.quantity);
        EXPECT_EQ(cellsOfLine(QString::fromLatin1(c.grade), money(c.quantity)), c.cells);
    }
}

namespace {

// Adds lines with cells and a line count to the order fixture, and inherits its customers,
// sellers, products and helpers.
class QuoteBilling : public OrderBilling {
protected:
    void gridItem(int id, int orca, const char* code, const char* qty, const char* valor, const char* grade)
    {
        // The row has to exist before GRADE can be set, since item does not write that column.
        item(id, orca, code, qty, valor);
        main.execute(QStringLiteral("UPDATE ORCAITEM SET GRADE = :G WHERE ID = :I"),
                     {{QStringLiteral("G"), QString::fromLatin1(grade)}, {QStringLiteral("I"), id}});
    }

    // Builds a sale in memory with lines numbered from 1; nothing is written to the database.
    static TabPedido saleOf(int lines)
    {
        TabPedido sale;
        for (int i = 1; i <= lines; ++i) {
            PedidoLine l;
            l.ID = l.Linha = i;
            l.Codigo = QStringLiteral("100");
            l.Quantidade = money("1");
            l.Valor = money("10,00");
            sale.append(l);
        }
        return sale;
    }

    int lineCount(int orca)
    {
        // COUNT(*) returns one row even when nothing matches, so the result is used without
        // testing for a missing row.
        return main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ORCAITEM WHERE ORCA = :O"), {{QStringLiteral("O"), orca}})
            ->at(0)
            .toInt();
    }
};

} // namespace

TEST_F(QuoteBilling, TheListBillsTheQuoteTypedWithItsOwnPricesAndCells)
{
    order(80, 80, 4, 7, QStringLiteral("03-CARTAO"));
    // The price 9,50 differs from the product's 10,00, so the expected value can only come from
    // the quote.
    item(801, 80, "100", "1", "9,50");
    gridItem(802, 80, "200", "5", "3,00", "1,2,3:2,2,2:");
    gridItem(803, 80, "300", "2", "1,25", "1,1,5:"); // cells that do not cover the line

    // Three lines already in the sale: the quote's become 4, 5, 6 and 7.
    TabPedido sale = saleOf(3);
    // The number is accepted with blanks around it. No price list is passed, unlike on the "*"
    // road, because the quote's own price serves as the list price too.
    const BilledOrder r = billQuoteByNumber(main, QStringLiteral(" 80 "), 1, 1, sale);
    ASSERT_EQ(r.outcome, Outcome::Billed) << r.message.toStdString();
    EXPECT_EQ(r.cliente, QStringLiteral("7"));
    EXPECT_EQ(r.fpagto, QStringLiteral("3"));
    EXPECT_EQ(r.nomeFpagto, QStringLiteral("CARTAO"));

    // Three quote lines give four sale lines: the 5 pieces of code 200 become 3 and 2 by cell,
    // while the cells of code 300 hold 5 against a quantity of 2, so that line stays whole with
    // column and row 0.
    const struct {
        const char* code;
        const char* qty;
        const char* valor;
        int gcol, grow;
    } expected[] = {
        {"100", "1", "9,50", 0, 0}, {"200", "3", "3,00", 1, 2}, {"200", "2", "3,00", 2, 2}, {"300", "2", "1,25", 0, 0}};
    ASSERT_EQ(r.lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const PedidoLine& l = r.lines[i];
        EXPECT_EQ(l.Linha, int(i) + 4);
        EXPECT_EQ(l.Codigo, QString::fromLatin1(expected[i].code));
        EXPECT_EQ(l.Quantidade, money(expected[i].qty));
        EXPECT_EQ(l.Valor, money(expected[i].valor));
        // The quote's price is the sale's: no line discount.
        EXPECT_EQ(l.SEMDESCONTO, l.Valor);
        EXPECT_EQ(l.GCOL, expected[i].gcol);
        EXPECT_EQ(l.GROW, expected[i].grow);
    }
    EXPECT_EQ(claim(80), QStringLiteral("X|1"));

    // The "*" road expands the same cells.
    order(81, 81, 4, 7, QStringLiteral("03-CARTAO"));
    gridItem(811, 81, "200", "5", "3,00", "1,2,3:2,2,2:");
    const BilledOrder star = billOrderByNumber(main, QStringLiteral("*81"), 1, 1, TabPedido(), 0);
    // The sale passed in was empty, so the two cells are numbered 1 and 2: each cell takes a line
    // number of its own.
    ASSERT_EQ(star.lines.size(), 2u);
    EXPECT_EQ(star.lines[1].GCOL, 2);
    EXPECT_EQ(star.lines[1].Linha, 2);
}

TEST_F(QuoteBilling, RefusalsOfTheListLeaveTheQuoteOpen)
{
    // Quote 90 has gaps that do not prevent billing. It has to stay open through the refusals,
    // because the end of the test bills it.
    order(90, 90, 99, 7, fb::Value::null()); // unknown seller, no payment form
    item(901, 90, "100", "1", "9,50");
    order(91, 91, 4, 7, QStringLiteral("01-DINHEIRO")); // opened and left at once: no lines
    order(92, 92, 4, 7, QStringLiteral("01-DINHEIRO"));
    item(921, 92, "100", "1", "9,50");
    // Flagged without a terminal, so the claim reads "X|"; a hand-set flag refuses billing just as
    // a terminal's claim does.
    markByHand(92, "X");

    // Blank input gets a message of its own although its outcome is the same NotFound as for a
    // number without a match. Quote 91 exists, but without lines it is reported as not found and
    // stays unclaimed.
    const struct {
        const char* typed;
        int openCash;
        Outcome outcome;
        QString message;
        int order;
        const char* claimAfter;
    } cases[] = {
        {"", 1, Outcome::NotFound, QStringLiteral("Informe o número do orçamento."), 90, "|"},
        {"   ", 1, Outcome::NotFound, QStringLiteral("Informe o número do orçamento."), 90, "|"},
        {"90", 0, Outcome::CashClosed, QStringLiteral(" Caixa Fechado, Abrir caixa primeiro  "), 90, "|"},
        {"91", 1, Outcome::NotFound, QStringLiteral("  Pedido não Localizado...   "), 91, "|"},
        {"9x", 1, Outcome::NotFound, QStringLiteral("  Pedido não Localizado...   "), 90, "|"},
        {"92", 1, Outcome::AlreadyBilled, QStringLiteral("  Pedido ja Faturado   "), 92, "X|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BilledOrder r = billQuoteByNumber(main, QString::fromLatin1(c.typed), c.openCash, 1, TabPedido());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.lines.empty());
        EXPECT_EQ(claim(c.order), QString::fromLatin1(c.claimAfter));
    }

    // The unknown seller and the empty payment form fall back.
    const BilledOrder r = billQuoteByNumber(main, QStringLiteral("90"), 1, 1, TabPedido());
    ASSERT_EQ(r.outcome, Outcome::Billed);
    // The defaults differ from those of the "*" road: "1" here against "01" there, and an empty
    // payment form becomes "1" here while it stays empty there.
    EXPECT_EQ(r.vendedor, QStringLiteral("1"));
    EXPECT_EQ(r.nomeVendedor, QStringLiteral("VENDEDOR"));
    EXPECT_EQ(r.fpagto, QStringLiteral("1"));
    EXPECT_TRUE(r.nomeFpagto.isEmpty());
}

// Both ways of billing must respect the same claim. Each could be right on its own and still sell
// the quote twice if they checked it differently.
TEST_F(QuoteBilling, TheListAndTheStarBillingTheSameQuoteAtOnceOnlyOneGetsIt)
{
    constexpr int rounds = 6;
    for (int id = 1; id <= rounds; ++id)
        standardOrder(100 + id, 100 + id);

    // One connection per road, opened once and used for all rounds; the list bills as terminal 1
    // and the star as terminal 2.
    fb::Connection listTerminal(settingsFor(path));
    fb::Connection starTerminal(settingsFor(path));
    listTerminal.connect();
    starTerminal.connect();

    for (int id = 101; id <= 100 + rounds; ++id) {
        SCOPED_TRACE(id);
        BilledOrder byList, byStar;
        std::latch start(2);
        std::thread a([&] {
            start.arrive_and_wait();
            byList = billQuoteByNumber(listTerminal, QString::number(id), 1, 1, TabPedido());
        });
        std::thread b([&] {
            start.arrive_and_wait();
            byStar = billOrderByNumber(starTerminal, QStringLiteral("*%1").arg(id), 1, 2, TabPedido(), 0);
        });
        a.join();
        b.join();

        ASSERT_NE(byList.outcome == Outcome::Billed, byStar.outcome == Outcome::Billed) << "exactly one bills it";
        const bool listWon = byList.outcome == Outcome::Billed;
        // The loser may be either road, so the checks below are limited to what both report alike.
        const BilledOrder& loser = listWon ? byStar : byList;
        EXPECT_TRUE(loser.lines.empty());
        EXPECT_TRUE(loser.message.contains(QStringLiteral("  Pedido ja Faturado"))) << loser.message.toStdString();
        EXPECT_EQ(claim(id), QStringLiteral("X|%1").arg(listWon ? 1 : 2));
    }
}

TEST_F(QuoteBilling, DeletingAQuoteTakesItsLinesAndHeaderTogether)
{
    standardOrder(110, 110);
    standardOrder(111, 111);
    // Quote 111 is there to catch a delete that reaches too far, and it serves the failing case
    // afterwards.
    deleteQuote(main, 110, QString());
    EXPECT_EQ(flag(110), QStringLiteral("<none>"));
    EXPECT_EQ(lineCount(110), 0);
    EXPECT_EQ(lineCount(111), 4); // another quote's lines stay

    // The header's delete fails after the lines' went: nothing is deleted.
    main.execute(QStringLiteral("CREATE EXCEPTION QUOTE_KEPT 'kept'"));
    // The trigger lets the lines be deleted and raises its exception on the header. It is created
    // after quote 110 is gone, since from here on no ORCAPED row can be deleted.
    main.execute(QStringLiteral("CREATE TRIGGER KEEP_ORCAPED FOR ORCAPED BEFORE DELETE AS BEGIN EXCEPTION QUOTE_KEPT; END"));
    EXPECT_THROW(deleteQuote(main, 111, QString()), fb::Error);
    EXPECT_EQ(flag(111), QString());
    EXPECT_EQ(lineCount(111), 4);
}
