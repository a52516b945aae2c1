/*
 * Checks the balances that are computed from stock ledger rows: the total at the end of a day, the
 * total per grid cell and whether a product has rows at all. The fixture's move writes one ledger
 * row in a transaction of its own, and the tests read the result back through the same connection.
 * The last test appends inside a transaction that fails, to show that the ledger row belongs to
 * the caller's transaction.
 */
#include "store/StockBalance.h"
#include "store/StockLedger.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class StockLedgerTest : public StoreTest {
protected:
    // Without gcol and grow the row belongs to no grid cell. The transaction has ended when this
    // returns, so the next read sees the row.
    void move(const QString& code, const QDate& day, int in, int out, std::optional<int> gcol = {}, std::optional<int> grow = {})
    {
        db.inTransaction([&](fb::Transaction& t) {
            stockledger::append(t, {.codigo = code,
                                     .data = day,
                                     .historico = QStringLiteral("TESTE"),
                                     .entrada = Currency::fromUnits(in),
                                     .saida = Currency::fromUnits(out),
                                     .gcol = gcol,
                                     .grow = grow});
        });
    }

    fb::Connection& db = main;
    const QString code = QStringLiteral("000010");
};

TEST_F(StockLedgerTest, BalanceAtTheEndOfADay)
{
    // The balance runs 10, then 10 - 3 + 5 = 12, then 12 - 4 = 8. Days between movements carry the
    // last balance forward, and the day before the first one gives 0.
    const QDate d1(2026, 1, 10), d2(2026, 2, 10), d3(2026, 3, 10);
    move(code, d1, 10, 0);
    move(code, d2, 0, 3);
    move(code, d2, 5, 0);
    move(code, d3, 0, 4);
    // Another product's stock, which would show up as 100 too many if the code were not filtered.
    move(QStringLiteral("000011"), d1, 100, 0);
    const struct {
        QDate day;
        int balance;
    } cases[] = {
        {d1.addDays(-1), 0}, {d1, 10}, {d2.addDays(-1), 10}, {d2, 12}, {d3, 8}, {d3.addYears(1), 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stockbalance::totalAt(db, code, c.day), Currency::fromUnits(c.balance)) << c.day.toString().toStdString();
    EXPECT_EQ(stockbalance::total(db, code), Currency::fromUnits(8));
}

TEST_F(StockLedgerTest, PerCellWithRowsWithoutACellInTheCorner)
{
    move(code, QDate(2026, 1, 1), 5, 0, 3, 1);
    move(code, QDate(2026, 1, 2), 0, 2, 3, 1);
    move(code, QDate(2026, 1, 2), 4, 0, 1, 2);
    move(code, QDate(2026, 1, 3), 7, 0);     // no cell
    move(code, QDate(2026, 1, 3), 0, 1);     // no cell
    const auto grid = stockbalance::grid(db, code);
    // Keys are column, then row. Cell (3, 1) holds 5 - 2 = 3, and the rows without a cell gather
    // under (0, 0) as 7 - 1 = 6. Comparing whole maps also rules out extra cells.
    const std::map<std::pair<int, int>, Currency> expected = {
        {{0, 0}, Currency::fromUnits(6)}, {{1, 2}, Currency::fromUnits(4)}, {{3, 1}, Currency::fromUnits(3)}};
    EXPECT_EQ(grid, expected);
}

TEST_F(StockLedgerTest, HasRowsAndRowsAppendedInTheCallersTransaction)
{
    EXPECT_FALSE(stockbalance::hasRows(db, code));
    try {
        db.inTransaction([&](fb::Transaction& t) {
            stockledger::append(t, {code, QDate(2026, 1, 1), QStringLiteral("TESTE"), Currency::fromUnits(1), {}, {}, {}});
            // Leaving by an exception is what makes inTransaction discard the append. The test
            // catches it outside, so that it can look at the ledger afterwards.
            throw fb::Error(QStringLiteral("the caller's work fails after the append"));
        });
    } catch (const fb::Error&) {
    }
    EXPECT_FALSE(stockbalance::hasRows(db, code)) << "the row went with the caller's transaction";
    // A product without rows totals zero instead of failing.
    EXPECT_EQ(stockbalance::total(db, code), Currency());

    move(code, QDate(2026, 1, 1), 2, 0);
    EXPECT_TRUE(stockbalance::hasRows(db, code));
    EXPECT_FALSE(stockbalance::hasRows(db, QStringLiteral("000011")));
}

} // namespace
