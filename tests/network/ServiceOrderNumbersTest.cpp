// Two terminals opening service orders at the same moment through the
// loopback server: each order gets a number of its own.
#include "CodeRace.h"
#include "orders/ServiceOrderStore.h"

namespace {

constexpr int kOrdersPerTerminal = 40;

TEST(ServiceOrderNumbers, TwoTerminalsCreatingAtOnceGetDistinctNumbers)
{
    int stored = 0;
    const coderace::Drawn d = coderace::race(
        kOrdersPerTerminal,
        [](fb::Connection& db, int) { return serviceorderstore::createOrder(db, QDate(2026, 3, 10)); },
        [&](fb::Connection& db) {
            stored = db.queryFirst(QStringLiteral("select count(*) from ORDSERVICO"))->at(0).toInt();
        });
    ASSERT_TRUE(d.errors.isEmpty()) << d.errors.toStdString();
    EXPECT_EQ(d.codes.size(), size_t(2 * kOrdersPerTerminal));
    EXPECT_EQ(*d.codes.begin(), 1);
    EXPECT_EQ(*d.codes.rbegin(), 2 * kOrdersPerTerminal);
    EXPECT_EQ(stored, 2 * kOrdersPerTerminal);
}

} // namespace
