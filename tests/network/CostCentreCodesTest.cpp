// Two terminals adding cost centres at the same moment through the loopback
// server: each cost centre gets a code of its own.
#include "CodeRace.h"
#include "finance/CostCentres.h"

namespace {

constexpr int kPerTerminal = 30;

TEST(CostCentreCodes, TwoTerminalsAddingAtOnceGetDistinctCodes)
{
    int stored = 0;
    const coderace::Drawn d = coderace::race(
        kPerTerminal,
        [](fb::Connection& db, int terminal) {
            return costcentres::insertNext(db, QStringLiteral("TERMINAL %1 CENTRO").arg(terminal + 1));
        },
        [&](fb::Connection& db) {
            stored = db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CENTROCUSTO"))->at(0).toInt();
        });
    ASSERT_TRUE(d.errors.isEmpty()) << d.errors.toStdString();
    EXPECT_EQ(d.draws, 2 * kPerTerminal);
    EXPECT_EQ(d.codes.size(), size_t(2 * kPerTerminal));
    EXPECT_EQ(*d.codes.begin(), 1);
    EXPECT_EQ(*d.codes.rbegin(), 2 * kPerTerminal);
    EXPECT_EQ(stored, 2 * kPerTerminal);
}

} // namespace
