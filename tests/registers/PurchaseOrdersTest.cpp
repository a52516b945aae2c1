/*
 * Checks the purchase order rules and how orders are stored. The first tests compute totals and
 * rates without a database; the others create orders, add and change their lines and delete them
 * through the same functions, then read the tables back. An order's number comes from the SCL5
 * counter of EMPRESA and ties its lines to it, so the tests watch that counter, the uniqueness of
 * the number under concurrent use, and that an order and its lines go or stay together.
 */
#include "registers/PurchaseOrders.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace testing_support;
using namespace purchaseorders;

namespace {

// The IPI rate comes before the ICMS rate here, and the latter may be left out.
Line line(const char* quant, const char* custo, int ipi, int icm = 0)
{
    Line l;
    l.quant = money(quant);
    l.custo = money(custo);
    l.ipi = ipi;
    l.icm = icm;
    return l;
}

TEST(PurchaseOrderRules, Totals)
{
    // Rounding each line matters in the third case: 0,9999 becomes 1,00 and 0,005 becomes 0,01,
    // giving 1,01, while the unrounded sum 1,0049 would give 1,00. In the first case the IPI is
    // 10% of 20,00, and the line at rate 0 adds none.
    struct Case {
        std::vector<Line> lines;
        const char *order, *ipi, *total;
    } cases[] = {
        {{line("2", "10,00", 10), line("1", "5,00", 0)}, "25,00", "2,00", "27,00"},
        // ICMS never enters the screen's totals.
        {{line("2", "10,00", 10, 18)}, "20,00", "2,00", "22,00"},
        // Each line is rounded to the cent before it is added.
        {{line("3", "0,3333", 0), line("1", "0,005", 0)}, "1,01", "0,00", "1,01"},
        {{}, "0,00", "0,00", "0,00"},
    };
    for (const Case& c : cases) {
        const Totals t = totalsOf(c.lines);
        EXPECT_EQ(t.order, money(c.order)) << c.order;
        EXPECT_EQ(t.ipi, money(c.ipi)) << c.order;
        EXPECT_EQ(t.total, money(c.total)) << c.order;
    }
}

TEST(PurchaseOrderRules, RatesAreStoredAsWholePercents)
{
    // A half goes up: 12,5 is stored as 13, and 12,4 as 12.
    const std::pair<const char*, int> cases[] = {{"12,6", 13}, {"12,5", 13}, {"12,4", 12}, {"0", 0}, {"18", 18}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(storedRate(money(typed)), stored) << typed;
}

class PurchaseOrders : public StoreTest {
protected:
    // SCL5 holds the last number given, so a new order takes the one after it.
    int counter() { return main.queryFirst(QStringLiteral("SELECT SCL5 FROM EMPRESA"))->at(0).toInt(); }
    int count(const QString& sql) { return main.queryFirst(sql)->at(0).toInt(); }
    LineInput input(const char* code, const char* quant, const char* cost, int ipi = 0)
    {
        return {QString::fromLatin1(code), money(quant), money(cost), 0, ipi};
    }
};

TEST_F(PurchaseOrders, ANewOrderTakesTheNextNumberAndKeepsItsHeader)
{
    main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 41"));
    main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ACME')"));
    Order o = create(main);
    EXPECT_EQ(o.codigo, 42);
    EXPECT_EQ(counter(), 42);

    // The supplier is set by its CODIGO, 7, not its ID, 1; the name read back below is looked up
    // through that code.
    o.forne = 7;
    o.data = QDate(2026, 12, 1);
    o.entrega = QDate(2026, 12, 20);
    o.prazo = QStringLiteral("30 DIAS");
    o.obs = QStringLiteral("URGENTE");
    saveHeader(main, o);
    const auto read = byCode(main, 42);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->forne, 7);
    EXPECT_EQ(read->supplierName, QStringLiteral("ACME"));
    EXPECT_EQ(read->entrega, QDate(2026, 12, 20));
    EXPECT_EQ(read->obs, QStringLiteral("URGENTE"));
}

TEST_F(PurchaseOrders, ACounterBehindTheStoredOrdersMovesPastThem)
{
    // The counter's next number, 4, is taken. The new order does not fill the gap at 5 but goes
    // past the highest stored number, 9, and the counter follows to 10.
    main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 3"));
    main.execute(QStringLiteral("INSERT INTO COMPRAS (ID, CODIGO) VALUES (900, 4)"));
    main.execute(QStringLiteral("INSERT INTO COMPRAS (ID, CODIGO) VALUES (901, 9)"));
    EXPECT_EQ(create(main).codigo, 10);
    EXPECT_EQ(counter(), 10);
    // The ID is new, so the repeated CODIGO is what the database refuses.
    EXPECT_ANY_THROW(main.execute(QStringLiteral("INSERT INTO COMPRAS (ID, CODIGO) VALUES (902, 9)")))
        << "an order number is stored once";
}

TEST_F(PurchaseOrders, TwoSeatsCreatingOrdersAtOnceGetTwoNumbers)
{
    main.execute(QStringLiteral("UPDATE EMPRESA SET SCL5 = 0"));
    std::vector<int> numbers(2 * 10);
    // A connection is opened inside each thread, as two terminals would have. The threads write to
    // separate halves of a vector sized beforehand, slots 0 to 9 and 10 to 19, so they need no
    // lock.
    auto seat = [&](int from) {
        fb::Connection db(main.settings());
        db.connect();
        for (int i = 0; i < 10; ++i) {
            const Order o = create(db);
            addLine(db, o.codigo, input("000001", "1", "1"));
            numbers[size_t(from + i)] = o.codigo;
        }
    };
    std::thread a(seat, 0), b(seat, 10);
    a.join();
    b.join();
    std::sort(numbers.begin(), numbers.end());
    // Once sorted, the numbers must be exactly 1 to 20, which rules out both a repeated number and
    // a skipped one.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(numbers[size_t(i)], i + 1);
    EXPECT_EQ(counter(), 20);
    // Each order holds only its own line.
    for (int n : numbers)
        EXPECT_EQ(lines(main, n).size(), 1u) << n;
}

TEST_F(PurchaseOrders, LinesAreAddedChangedAndRemoved)
{
    product({.code = QStringLiteral("000012"), .name = QStringLiteral("CANETA"), .price = money("3")});
    const Order o = create(main);
    addLine(main, o.codigo, input("000012", "2", "10,00", 10));
    addLine(main, o.codigo, input("000099", "1", "5,00"));
    auto held = lines(main, o.codigo);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].nome, QStringLiteral("CANETA"));
    EXPECT_EQ(held[1].nome, QString()) << "a product no longer registered has no name";
    // 20,00 + 5,00 for the lines and 2,00 of IPI on the first.
    EXPECT_EQ(totalsOf(held).total, money("27,00"));

    // The line is found by its ID and its order's number, and its product may change too. It keeps
    // its place in the list, so held[1] below is the same line.
    changeLine(main, held[1].id, o.codigo, input("000012", "3", "4,00", 5));
    held = lines(main, o.codigo);
    EXPECT_EQ(held[1].quant, money("3"));
    EXPECT_EQ(held[1].ipi, 5);
    removeLine(main, held[0].id, o.codigo);
    EXPECT_EQ(lines(main, o.codigo).size(), 1u);
}

TEST_F(PurchaseOrders, DeletingAnOrderTakesItsLinesAndShowsTheNextOne)
{
    const Order a = create(main), b = create(main), c = create(main);
    for (const Order& o : {a, b, c})
        addLine(main, o.codigo, input("000001", "1", "1"));
    // remove returns the number of the order to show next. The middle order goes first to meet the
    // following one, then the last to fall back on the one before, then the remaining one, which
    // leaves nothing to show.
    EXPECT_EQ(remove(main, b), c.codigo) << "the following order";
    EXPECT_EQ(remove(main, c), a.codigo) << "the last one: the one before";
    EXPECT_EQ(remove(main, a), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMPPED")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMPRAS")), 0);
    EXPECT_EQ(first(main), std::nullopt);
}

TEST_F(PurchaseOrders, ADeleteThatFailsLeavesTheOrderWhole)
{
    const Order o = create(main);
    addLine(main, o.codigo, input("000001", "1", "1"));
    // The exception must exist before the trigger that raises it. The trigger makes the deletion
    // of the COMPRAS row fail, so the line found afterwards shows that nothing of the deletion was
    // kept.
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    main.execute(QStringLiteral("CREATE TRIGGER TESTE_FALHA FOR COMPRAS BEFORE DELETE AS BEGIN EXCEPTION TESTE_FALHA; END"));
    EXPECT_ANY_THROW(remove(main, o));
    EXPECT_EQ(lines(main, o.codigo).size(), 1u);
    EXPECT_TRUE(byCode(main, o.codigo));
}

} // namespace
