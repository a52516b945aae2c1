/*
 * Checks how single rows of the ESTFIC ledger are listed, corrected and deleted. The fixture
 * stores one product with four entries of 10 on the days around and inside March 2024, and one
 * sale's exit of 3. A test lists March, picks a line by its history text and hands that line's ID
 * and code to change() or remove(). What happened is then read from the table itself, from a fresh
 * list or from the product's balance.
 */
#include "registers/LedgerCorrections.h"
#include "store/StockBalance.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace ledgercorrections;

namespace {

class LedgerCorrectionsTest : public StoreTest {
protected:
    LedgerCorrectionsTest()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFE")});
        // Around March 2024, and a sale's exit with its number, register and terminal.
        for (const auto& [day, history] : {std::pair{QDate(2024, 2, 29), "ANTES"}, std::pair{QDate(2024, 3, 1), "PRIMEIRO"},
                                           std::pair{QDate(2024, 3, 31), "ULTIMO"}, std::pair{QDate(2024, 4, 1), "DEPOIS"}})
            main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA) "
                                        "VALUES ('000042', :D, :H, 10, 0)"),
                         {{QStringLiteral("D"), day}, {QStringLiteral("H"), QString::fromLatin1(history)}});
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, TERMINAL) "
                                    "VALUES ('000042', '2024-03-15', 'VENDA', 3, 4711, 12, 2)"));
    }

    // Queries again on every call, so a call after a correction shows the new state.
    std::vector<Line> march() { return rows(main, QStringLiteral("000042"), {2024, 3, 1}, {2024, 3, 31}); }
    // Returns a reference into the list passed in. With a temporary such as march(), the line must
    // be copied or used within the same statement, as the callers do. A missing text fails the
    // test and yields the first line, so the list must not be empty.
    const Line& withHistory(const std::vector<Line>& lines, const char* history)
    {
        for (const Line& l : lines)
            if (l.history == QLatin1String(history))
                return l;
        ADD_FAILURE() << history;
        return lines.front();
    }
};

TEST_F(LedgerCorrectionsTest, ThePeriodHoldsBothOfItsDays)
{
    QStringList seen;
    for (const Line& l : march())
        seen << l.history;
    // The rows of 29 February and 1 April stay out, while those of 1 and 31 March are in. VENDA
    // was stored last but comes second, so the order is that of the dates.
    EXPECT_EQ(seen, (QStringList{"PRIMEIRO", "VENDA", "ULTIMO"}));
    EXPECT_TRUE(rows(main, QStringLiteral("000043"), {2024, 1, 1}, {2024, 12, 31}).empty());
}

TEST_F(LedgerCorrectionsTest, ASalesExitIsCorrectedAndKeepsItsSale)
{
    const Line sale = withHistory(march(), "VENDA");
    EXPECT_EQ(sale.saida, money("3"));
    // Moves the exit to the next day, renames it and lowers it from 3 to 2,5.
    ASSERT_TRUE(change(main, sale.id, sale.code, {QDate(2024, 3, 16), QStringLiteral("VENDA CORRIGIDA"), Currency(),
                                                   money("2,5")}));

    // Read straight from the table, since the last three columns are not among the values given to
    // change() and have to survive it.
    const fb::Row r = *main.queryFirst(QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, CAIXA, TERMINAL "
                                                      "FROM ESTFIC WHERE ID = :ID"),
                                       {{QStringLiteral("ID"), sale.id}});
    EXPECT_EQ(r[QStringLiteral("DATA")].toDate(), QDate(2024, 3, 16));
    EXPECT_EQ(r[QStringLiteral("HISTORICO")].toString(), QStringLiteral("VENDA CORRIGIDA"));
    EXPECT_EQ(r[QStringLiteral("ENTRADA")].toCurrency(), Currency());
    EXPECT_EQ(r[QStringLiteral("SAIDA")].toCurrency(), money("2,5"));
    EXPECT_EQ(r[QStringLiteral("NFISCAL")].toLongLong(), 4711);
    EXPECT_EQ(r[QStringLiteral("CAIXA")].toInt(), 12);
    EXPECT_EQ(r[QStringLiteral("TERMINAL")].toInt(), 2);
    // Four entries of 10, the corrected exit of 2,5.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("37,5"));
}

TEST_F(LedgerCorrectionsTest, ARowAnotherTerminalDeletedIsNeitherChangedNorDeletedAgain)
{
    const Line first = withHistory(march(), "PRIMEIRO");
    ASSERT_TRUE(ledgercorrections::remove(main, first.id, first.code));
    EXPECT_EQ(march().size(), 2u);
    // Three entries of 10 remain, less the exit of 3.
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("27"));

    // The ID is no longer in the table, so change() reports false. It must not write the row anew
    // either: an entry of 1 would raise the balance to 28.
    EXPECT_FALSE(change(main, first.id, first.code, {QDate(2024, 3, 2), QStringLiteral("X"), money("1"), Currency()}));
    EXPECT_FALSE(ledgercorrections::remove(main, first.id, first.code));
    EXPECT_EQ(march().size(), 2u);
    EXPECT_EQ(stockbalance::total(main, QStringLiteral("000042")), money("27"));
}

TEST_F(LedgerCorrectionsTest, HistoryIsKeptToItsColumn)
{
    const Line last = withHistory(march(), "ULTIMO");
    // Sixty characters are accepted and stored as the first fifty, so the correction succeeds
    // instead of failing on the column's length.
    ASSERT_TRUE(change(main, last.id, last.code, {QDate(2024, 3, 31), QString(60, u'X'), money("10"), Currency()}));
    EXPECT_EQ(withHistory(march(), "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX").history.size(), 50);
}

} // namespace
