/*
 * Checks how a stock movement turns into ledger rows and product changes, first as pure rules and
 * then against a real store. The rule tests build a movement in memory and compare the rows,
 * averages, prices and codes computed from it, with no database involved. The store tests start
 * from a fixture holding one plain and one grid product, pass movements to apply, and read ESTFIC
 * and PRODUTOS back with SQL. Both halves share the movement builders, whose product codes match
 * the fixture's, so a change to a builder or to the opening stock shifts expected figures in
 * several tests.
 */
#include "registers/StockMovement.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace testing_support;
using namespace stockmovement;

namespace {

const QDate kDay{2026, 12, 10};

Movement plain(Kind kind, const char* quantity, const char* cost, std::optional<const char*> price = std::nullopt)
{
    Movement m;
    m.code = QStringLiteral("000042");
    m.date = kDay;
    m.history = QStringLiteral("COMPRA");
    m.invoice = 123;
    m.kind = kind;
    m.quantity = money(quantity);
    m.cost = money(cost);
    if (price)
        m.price = money(*price);
    return m;
}

Movement gridEntry(const char* cost, const char* price)
{
    // The movement's own quantity stays zero because a grid entry carries its quantities in the
    // cells.
    Movement m = plain(Kind::Entry, "0", cost, price);
    m.code = QStringLiteral("000043");
    m.grid = true;
    // Each cell is column, row, quantity. Only the last one sits in column 3, and the rollback
    // test relies on that to fail after two cells have passed.
    m.cells = {{1, 1, money("2")}, {2, 1, money("3")}, {3, 2, money("1,5")}};
    return m;
}

TEST(StockMovementRules, RowShapes)
{
    // An exit of 5 of a product at cost 10,00 and price 15,00.
    const auto exit = rowsOf(plain(Kind::Exit, "5", "10,00", "15,00"));
    // The size is asserted, not just expected, because the lines below index the first row and
    // must not run on an empty result.
    ASSERT_EQ(exit.size(), 1u);
    EXPECT_EQ(exit[0].saida, money("5"));
    // The side that does not move holds zero, not an empty value, so an exit still has an entrada
    // to compare.
    EXPECT_EQ(exit[0].entrada, Currency());
    EXPECT_EQ(exit[0].valor, money("10")) << "a plain row carries the cost, not the price";
    EXPECT_EQ(exit[0].custo, money("10"));
    EXPECT_EQ(exit[0].nfiscal, 123);
    EXPECT_FALSE(exit[0].gcol.has_value());

    const auto entry = rowsOf(plain(Kind::Entry, "10", "8"));
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].entrada, money("10"));
    EXPECT_EQ(entry[0].saida, Currency());

    // A grid entry: one row per cell, each with the sale price.
    const auto cells = rowsOf(gridEntry("8", "12,50"));
    ASSERT_EQ(cells.size(), 3u);
    // Pairs of column and row in the order the cells were given; the rows must come out in that
    // same order.
    const int where[3][2] = {{1, 1}, {2, 1}, {3, 2}};
    const char* quantities[] = {"2", "3", "1,5"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cells[i].gcol, where[i][0]);
        EXPECT_EQ(cells[i].grow, where[i][1]);
        EXPECT_EQ(cells[i].entrada, money(quantities[i]));
        EXPECT_EQ(cells[i].valor, money("12,50"));
        EXPECT_EQ(cells[i].custo, money("8"));
    }
    Movement none = gridEntry("8", "12,50");
    none.cells.clear();
    EXPECT_TRUE(rowsOf(none).empty()) << "a grid without quantities writes no row";

    // The history is cut to 39 characters.
    Movement longHistory = plain(Kind::Entry, "1", "1");
    longHistory.history = QString(45, u'H');
    // 45 characters go in and the first 39 come out; a text within the limit, as on the next line,
    // passes unchanged.
    EXPECT_EQ(rowsOf(longHistory).at(0).historico, QString(39, u'H'));
    EXPECT_EQ(cutHistory(QStringLiteral("CURTO")), QStringLiteral("CURTO"));
}

TEST(StockMovementRules, AverageCostAndWhatAnEntryWrites)
{
    // The new average is (stock × average + quantity × cost) / (stock + quantity). For 30 at 6
    // plus 10 at 8 that is (180 + 80) / 40 = 6,5.
    const QDate expiry{2027, 6, 30};
    const struct {
        const char* what;
        const char* stock;
        // Empty when the product has no average yet. The product's cost is then used: 30 at 4 plus
        // 10 at 8 gives 200 / 40 = 5.
        std::optional<const char*> medio;
        const char* custo;
        Movement m;
        std::optional<QDate> typedExpiry;
        // Empty means the update leaves the stored average alone. That happens when stock plus
        // quantity is zero, where there is nothing to divide by, and for a grid entry.
        std::optional<const char*> medioAfter;
        // Empty means the stored expiry is left alone. A typed expiry is written only along with a
        // new average, so the zero-total and grid cases drop it even though a date was given.
        std::optional<QDate> validadeAfter;
    } cases[] = {
        {"30 at 6 plus 10 at 8", "30", "6", "6", plain(Kind::Entry, "10", "8"), expiry, "6,5", expiry},
        {"no stock and no quantity", "0", "6", "6", plain(Kind::Entry, "0", "8"), expiry, {}, {}},
        {"stock taken out by an entry of minus the stock", "5", "6", "6", plain(Kind::Entry, "-5", "8"), expiry, {}, {}},
        {"a grid entry has no single quantity", "30", "6", "6", gridEntry("8", "12"), expiry, {}, {}},
        {"an expiry that is no date changes only the average", "30", "6", "6", plain(Kind::Entry, "10", "8"), {},
         "6,5", {}},
        {"no average yet: the cost stands in for it", "30", {}, "4", plain(Kind::Entry, "10", "8"), expiry, "5", expiry},
        {"four decimals, half away from zero", "1", "0", "0", plain(Kind::Entry, "2", "1"), expiry, "0,6667", expiry},
        {"stock below zero counts as none", "-2", "5", "5", plain(Kind::Entry, "3", "2"), expiry, "2", expiry},
        {"stock below zero met by the entry exactly", "-3", "5", "5", plain(Kind::Entry, "3", "2"), expiry, "2", expiry},
    };
    for (const auto& c : cases) {
        // The average starts out empty and is filled only if the case names one, which keeps "no
        // average" apart from an average of zero.
        ProductFigures before{money(c.stock), std::nullopt, money(c.custo)};
        if (c.medio)
            before.medio = money(*c.medio);
        // The table is const, so the movement is copied before the case's expiry is put on it.
        Movement m = c.m;
        m.expiry = c.typedExpiry;
        const ProductUpdate u = updateFor(before, m);
        EXPECT_EQ(u.medio, c.medioAfter ? std::optional(money(*c.medioAfter)) : std::nullopt) << c.what;
        EXPECT_EQ(u.validade, c.validadeAfter) << c.what;
        EXPECT_EQ(u.custo, m.cost) << c.what << ": the cost is always written";
        // An empty price is passed on as empty, so an entry without a typed price does not
        // overwrite the product's own.
        EXPECT_EQ(u.valor, m.price) << c.what;
    }
}

TEST(StockMovementRules, ProposedPriceAndPercentage)
{
    // The price is cost plus percentage, rounded to cents with halves going up: 9,99 + 33% =
    // 13,2867 becomes 13,29, and 0,01 + 50% = 0,015 becomes 0,02. A percentage of 0 proposes no
    // price at all, while a cost of 0 still proposes 0.
    const struct {
        const char* cost;
        int percent;
        std::optional<const char*> price;
    } prices[] = {
        {"10,00", 50, "15,00"}, {"9,99", 33, "13,29"}, {"0,01", 50, "0,02"}, {"10,00", 0, {}}, {"0", 100, "0"},
    };
    for (const auto& c : prices)
        EXPECT_EQ(proposedPrice(money(c.cost), c.percent),
                  c.price ? std::optional(money(*c.price)) : std::nullopt)
            << c.cost << " + " << c.percent << "%";

    // Comma and point both work as the decimal mark, and the result is rounded to a whole number,
    // so 12,5 gives 13. Empty text, signs, a percent mark and exponents give no value, which
    // differs from a typed 0.
    const struct {
        const char* typed;
        std::optional<int> percent;
    } typed[] = {{"50", 50}, {" 30 ", 30}, {"12,5", 13}, {"12.4", 12}, {"0", 0},
                 {"", {}},   {"abc", {}},  {"-5", {}},   {"5%", {}},   {"1e2", {}}};
    for (const auto& c : typed)
        EXPECT_EQ(percentOf(QString::fromUtf8(c.typed)), c.percent) << c.typed;
}

TEST(StockMovementRules, CodesAndMovementKinds)
{
    // Short numeric codes are brought to six digits by padding or by dropping surplus leading
    // zeros, so 0000123 becomes 000123. Longer numbers such as a 13-digit barcode keep their
    // length, letters are trimmed and upper-cased, and empty stays empty.
    const struct {
        const char* typed;
        const char* code;
    } codes[] = {{"42", "000042"},       {"0000123", "000123"}, {" abc ", "ABC"},
                 {"7891000315507", "7891000315507"}, {"1234567", "1234567"}, {"", ""}};
    for (const auto& c : codes)
        EXPECT_EQ(normaliseCode(QString::fromUtf8(c.typed)), QString::fromUtf8(c.code)) << c.typed;

    EXPECT_EQ(kindOf(QStringLiteral("0")), Kind::Exit);
    EXPECT_EQ(kindOf(QStringLiteral("1")), Kind::Entry);
    // Anything but 0 or 1 gives no kind, so a blank or mistyped answer is not taken for an exit or
    // an entry.
    for (const char* other : {"", " ", "2", "a"})
        EXPECT_FALSE(kindOf(QString::fromLatin1(other)).has_value()) << "'" << other << "'";
}

// On a real store: what a confirmation writes, and that it writes all of it or nothing.
class StockMovementStore : public StoreTest {
protected:
    // Leaves 000042 with 30 in stock at an average of 6, the starting point for the averages
    // expected below, and the grid product 000043 with no ledger rows.
    StockMovementStore()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE"), .price = money("9"),
                 .cost = money("6")});
        product({.id = 2, .code = QStringLiteral("000043"), .name = QStringLiteral("CAMISA"), .price = money("30"),
                 .cost = money("10"), .grid = true});
        main.execute(QStringLiteral("UPDATE PRODUTOS SET MEDIO = 6 WHERE CODIGO = '000042'"));
        main.inTransaction([](fb::Transaction& t) {
            stockledger::append(t, {QStringLiteral("000042"), QDate(2026, 1, 2), QStringLiteral("Estoque Inicial"),
                                     money("30"), std::nullopt, std::nullopt, std::nullopt});
        });
    }

    fb::Row productRow(const QString& code)
    {
        // The result is dereferenced without a check, so the code passed in must belong to an
        // existing product.
        return *main.queryFirst(QStringLiteral("SELECT MEDIO, CUSTO, VALOR, VALIDADE FROM PRODUTOS WHERE CODIGO = :C"),
                                {{QStringLiteral("C"), code}});
    }

    fb::Rows ledger(const QString& code)
    {
        // Ordering by ID puts the fixture's opening row first for 000042, so the first movement a
        // test applies is at index 1.
        return main.query(QStringLiteral("SELECT CODIGO, GCOL, GROW, NFISCAL, VALOR, CUSTO, DATA, HISTORICO, SAIDA, "
                                         "ENTRADA, CAIXA, TERMINAL FROM ESTFIC WHERE CODIGO = :C ORDER BY ID"),
                          {{QStringLiteral("C"), code}});
    }
};

TEST_F(StockMovementStore, EntryWritesItsRowAndBringsTheProductUpToDate)
{
    Movement m = plain(Kind::Entry, "10", "8", "12,50");
    m.expiry = QDate(2027, 6, 30);
    apply(main, m);

    const fb::Rows rows = ledger(QStringLiteral("000042"));
    // The opening stock row plus the one just written.
    ASSERT_EQ(rows.size(), 2u);
    const fb::Row& r = rows[1];
    EXPECT_TRUE(r[QStringLiteral("GCOL")].isNull());
    EXPECT_EQ(r[QStringLiteral("NFISCAL")].toLongLong(), 123);
    EXPECT_EQ(r[QStringLiteral("VALOR")].toCurrency(), money("8"));
    EXPECT_DOUBLE_EQ(r[QStringLiteral("CUSTO")].toDouble(), 8.0);
    EXPECT_EQ(r[QStringLiteral("DATA")].toDate(), kDay);
    EXPECT_EQ(r[QStringLiteral("HISTORICO")].toString(), QStringLiteral("COMPRA"));
    EXPECT_EQ(r[QStringLiteral("ENTRADA")].toCurrency(), money("10"));
    EXPECT_EQ(r[QStringLiteral("SAIDA")].toCurrency(), Currency());
    EXPECT_TRUE(r[QStringLiteral("CAIXA")].isNull() && r[QStringLiteral("TERMINAL")].isNull());

    const fb::Row p = productRow(QStringLiteral("000042"));
    EXPECT_EQ(p[QStringLiteral("MEDIO")].toCurrency(), money("6,5"));
    EXPECT_EQ(p[QStringLiteral("CUSTO")].toCurrency(), money("8"));
    EXPECT_EQ(p[QStringLiteral("VALOR")].toCurrency(), money("12,50"));
    EXPECT_EQ(p[QStringLiteral("VALIDADE")].toDate(), QDate(2027, 6, 30));
    // The balance follows from the ledger: 30 from the opening row plus the 10 entered.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("40"));

    // An exit writes its row and leaves the product as it was; beyond the stock too.
    apply(main, plain(Kind::Exit, "45", "8", "12,50"));
    // 40 in stock less 45 leaves -5; an exit is not refused for lack of stock.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("-5"));
    EXPECT_EQ(productRow(QStringLiteral("000042"))[QStringLiteral("MEDIO")].toCurrency(), money("6,5"));

    // No sale price typed: the product keeps its price.
    apply(main, plain(Kind::Entry, "5", "7"));
    EXPECT_EQ(productRow(QStringLiteral("000042"))[QStringLiteral("VALOR")].toCurrency(), money("12,50"));
}

TEST_F(StockMovementStore, GridEntryRollsBackWholeOnAFailureAtTheThirdRowOrAtTheProduct)
{
    // The first trigger lets two cells in and fails on the one in column 3; the second fails the
    // update of the product. Either way neither table may keep a trace of the entry.
    const char* faults[] = {
        "CREATE TRIGGER TESTE_FALHA FOR ESTFIC BEFORE INSERT AS BEGIN "
        "IF (NEW.GCOL = 3) THEN EXCEPTION TESTE_FALHA; END",
        "CREATE TRIGGER TESTE_FALHA FOR PRODUTOS BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END",
    };
    // Created once, ahead of the loop, because both triggers refer to it by name.
    main.execute(QStringLiteral("CREATE EXCEPTION TESTE_FALHA 'falha de teste'"));
    for (const char* fault : faults) {
        main.execute(QString::fromLatin1(fault));
        EXPECT_ANY_THROW(apply(main, gridEntry("8", "12,50"))) << fault;
        // The fixture gives this product no opening row, so an empty ledger shows that the cells
        // inserted before the failure were undone too.
        EXPECT_TRUE(ledger(QStringLiteral("000043")).empty()) << fault;
        EXPECT_EQ(stockbalance::total(main, QStringLiteral("000043")), Currency()) << fault;
        const fb::Row p = productRow(QStringLiteral("000043"));
        EXPECT_EQ(p[QStringLiteral("CUSTO")].toCurrency(), money("10")) << fault;
        EXPECT_EQ(p[QStringLiteral("VALOR")].toCurrency(), money("30")) << fault;
        // Both triggers have the same name, so the first must be gone before the second can be
        // created, and the last before the entry that is meant to succeed.
        main.execute(QStringLiteral("DROP TRIGGER TESTE_FALHA"));
        main.clearStatementCache();
    }

    // Without a fault the three cells and the product stand together.
    apply(main, gridEntry("8", "12,50"));
    EXPECT_EQ(ledger(QStringLiteral("000043")).size(), 3u);
    const fb::Row p = productRow(QStringLiteral("000043"));
    EXPECT_EQ(p[QStringLiteral("CUSTO")].toCurrency(), money("8"));
    EXPECT_EQ(p[QStringLiteral("VALOR")].toCurrency(), money("12,50"));
    EXPECT_TRUE(p[QStringLiteral("MEDIO")].isNull()) << "a grid entry leaves the average";
}

// Two terminals enter the same product at the same moment: each averages
// against the stock and average the other left, never against the same S.
TEST_F(StockMovementStore, TwoTerminalsEnteringOneProductAverageOneAfterTheOther)
{
    // Whichever goes first, the end is the same. With the 10 first the average goes 6 to 6,5 to 5;
    // with the 20 first it goes 6 to 4,4 (220 / 50) to 5.
    const Movement entries[2] = {plain(Kind::Entry, "10", "8"), plain(Kind::Entry, "20", "2")};
    // A third terminal holds the product until both are waiting for it.
    fb::Transaction holder = main.begin();
    // WITH LOCK keeps the row locked until this transaction ends, so another transaction that
    // wants to lock or change the product has to wait.
    holder.queryFirst(QStringLiteral("SELECT ID FROM PRODUTOS WHERE CODIGO = '000042' WITH LOCK"));

    // Counted up by both threads while the main thread reads it, hence atomic.
    std::atomic<int> ready{0};
    // One slot per thread, read only after the joins, so no lock is needed.
    QString failure[2];
    std::thread terminals[2];
    for (int i = 0; i < 2; ++i)
        terminals[i] = std::thread([&, i] {
            try {
                // Each thread opens its own connection, standing for a separate terminal with its
                // own transactions.
                fb::Connection own(main.settings());
                own.connect();
                // Counted after connecting but before apply, so a count of 2 means both are about
                // to start, not that they are already waiting.
                ++ready;
                apply(own, entries[i]);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the whole program, so its text
                // is kept and reported by the main thread.
                failure[i] = QString::fromUtf8(e.what());
            }
        });
    while (ready < 2)
        std::this_thread::yield();
    // Gives both threads time to get from the counter to the locked row.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before the joins: the threads wait for this lock, and joining first would leave
    // each side waiting for the other.
    holder.commit();
    for (auto& t : terminals)
        t.join();
    ASSERT_TRUE(failure[0].isEmpty() && failure[1].isEmpty()) << failure[0].toStdString() << failure[1].toStdString();

    // 30 at 6, then 10 at 8 and 20 at 2 in either order: (180 + 80 + 40) / 60 = 5.
    // Averaging both against 30 at 6 would leave 6,5 or 4,4.
    EXPECT_EQ(productRow(QStringLiteral("000042"))[QStringLiteral("MEDIO")].toCurrency(), money("5"));
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("60"));
}

TEST_F(StockMovementStore, SalePercentIsKeptForTheStore)
{
    writeSalePercent(main, 50);
    EXPECT_EQ(salePercent(main), 50);
    writeSalePercent(main, 0);
    EXPECT_EQ(salePercent(main), 0);
    // A store without its company row is told so, never that it was saved.
    main.execute(QStringLiteral("DELETE FROM EMPRESA"));
    // An SQL UPDATE that matches no row is not an error in itself, so the missing row has to be
    // noticed and raised by the write.
    EXPECT_ANY_THROW(writeSalePercent(main, 50));
}

TEST_F(StockMovementStore, ProductAndSupplierByCode)
{
    // Qualified to reach the lookup under test, since the fixture calls another function named
    // product to insert its rows.
    const auto p = stockmovement::product(main, QStringLiteral("000043"));
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->grid);
    EXPECT_EQ(p->name, QStringLiteral("CAMISA"));
    EXPECT_EQ(p->custo, money("10"));
    // The product 000042 exists, yet 42 does not find it: callers have to pass the code through
    // normaliseCode first.
    EXPECT_FALSE(stockmovement::product(main, QStringLiteral("42")).has_value()) << "looked up as normalised, never loosely";
    main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'ATACADO SUL')"));
    // The supplier's ID is 1 and its code 7, so a lookup by ID instead of by code would fail here.
    EXPECT_EQ(supplierName(main, 7), QStringLiteral("ATACADO SUL"));
    EXPECT_FALSE(supplierName(main, 8).has_value());
}

} // namespace
