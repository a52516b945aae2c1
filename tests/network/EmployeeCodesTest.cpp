// Two terminals registering employees at the same moment through the loopback
// server, each taking the code "Novo" proposes: every employee gets a code of
// its own, none is overwritten.
#include "LoopbackServer.h"

#include "finance/Employees.h"
#include "foundation/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int kPerTerminal = 25;

TEST(EmployeeCodes, TwoTerminalsRegisteringAtOnceGetDistinctCodes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fb::ConnectionSettings settings = loopback::settings(dir.filePath(QStringLiteral("VENDIRODB26.FDB")));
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
                for (int i = 0; i < kPerTerminal; ++i) {
                    employees::Employee e;
                    e.codigo = employees::nextCode(db); // what "Novo" shows
                    e.nome = QStringLiteral("TERMINAL %1 FUNC %2").arg(t + 1).arg(i + 1);
                    const employees::SaveResult r = employees::save(db, std::nullopt, e, true);
                    if (!r.ok())
                        throw std::runtime_error(r.refusal.toStdString());
                    codes[size_t(t)].push_back(r.saved.codigo);
                }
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
    EXPECT_EQ(holder.queryFirst(QStringLiteral("select count(*) from VENDEDOR"))->at(0).toInt(), 2 * kPerTerminal);
    // Each name is stored under the code its terminal was told.
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < kPerTerminal; ++i)
            EXPECT_EQ(employees::byCode(holder, codes[size_t(t)][size_t(i)])->nome,
                      QStringLiteral("TERMINAL %1 FUNC %2").arg(t + 1).arg(i + 1));
}

} // namespace
