// Two terminals adding cost centres at the same moment through the loopback
// server: each cost centre gets a code of its own.
#include "finance/CostCentres.h"
#include "foundation/SchemaUpgrade.h"
#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kPerTerminal = 30;

TEST(CostCentreCodes, TwoTerminalsAddingAtOnceGetDistinctCodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto settings = loopback::settings(dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
    UpgradeReport report;
    createMainDatabase(settings, &report);
    ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    fb::Connection holder(settings); // keeps the database open while the terminals attach

    std::atomic<int> ready{0};
    std::vector<std::vector<int>> codes(2);
    std::vector<QString> errors(2);
    std::vector<std::thread> terminals;
    for (int t = 0; t < 2; ++t) {
        terminals.emplace_back([&, t] {
            try {
                fb::Connection db(settings);
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                for (int i = 0; i < kPerTerminal; ++i)
                    codes[size_t(t)].push_back(
                        costcentres::insertNext(db, QStringLiteral("TERMINAL %1 CENTRO %2").arg(t + 1).arg(i)));
            } catch (const std::exception& e) {
                errors[size_t(t)] = QString::fromUtf8(e.what());
                ++ready;
            }
        });
    }
    for (auto& th : terminals)
        th.join();
    ASSERT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();

    std::set<int> all;
    for (const auto& list : codes)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), size_t(2 * kPerTerminal));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kPerTerminal);
    EXPECT_EQ(holder.queryFirst(QStringLiteral("SELECT COUNT(DISTINCT CODIGO), COUNT(*) FROM CENTROCUSTO"))->at(1).toInt(),
              2 * kPerTerminal);
}

} // namespace
