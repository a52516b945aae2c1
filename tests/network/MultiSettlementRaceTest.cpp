// Two terminals settle several titles of one customer at once through the
// loopback server, with one title in both choices: one settlement stands
// whole, the other is rolled back whole and names the title it lost.

#include "LoopbackServer.h"
#include "finance/MultiSettlement.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <latch>
#include <thread>

namespace {

// Builds one main database in a temporary directory, then runs the same race on it kRounds times.
// Each round inserts three fresh titles, starts two threads that settle overlapping pairs on their
// own attachments, joins them, and reads the rows back through the main connection. Each thread
// reports through its own error slot: an empty slot marks the settlement that went through, and
// the checks on the rows follow from which slot that is.
constexpr int kRounds = 10;


TEST(MultiSettlementRace, ATitleInBothChoicesLetsOneSettlementStandWhole)
{
    // Declared before the connection, so the attachment is closed before the directory is removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mainFile = dir.filePath(QStringLiteral("VENDIRODB26.FDB"));
    UpgradeReport report;
    createMainDatabase(loopback::settings(mainFile), &report);
    ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    fb::Connection main(loopback::settings(mainFile));

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Titles a, b and c of 100,00; terminal 1 settles a and b, terminal 2 b and c.
        std::int64_t ids[3];
        for (int i = 0; i < 3; ++i) {
            // Rounds share one database, so ids must not repeat: round 0 uses 1 to 3, round 1 uses
            // 4 to 6.
            ids[i] = round * 3 + i + 1;
            main.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VENCIMENTO, VALOR, TERMINAL) "
                                        "VALUES (:ID, :D, 7, :V, 100, 3)"),
                         {{QStringLiteral("ID"), ids[i]},
                          {QStringLiteral("D"), QStringLiteral("01.%1").arg(ids[i], 9, 10, QLatin1Char('0'))},
                          {QStringLiteral("V"), QDate(2026, 12, 1 + i)}});
        }
        std::latch start(2);
        QString errors[2];
        std::vector<std::thread> terminals;
        for (int t = 0; t < 2; ++t) {
            terminals.emplace_back([&, t] {
                multisettlement::Settlement s;
                s.date = QDate(2026, 12, 13);
                s.caixa = 11 * (t + 1);
                s.terminal = t + 1;
                s.excess = Currency::fromUnits(5);
                // Index 0 takes ids[0] and ids[1], index 1 takes ids[1] and ids[2], so ids[1] is
                // the contested one. Number and due date are rebuilt by the same formulas as in
                // the INSERT and must stay in step with it.
                for (int i = t; i < t + 2; ++i)
                    s.titles.push_back({.id = ids[i],
                                        .duplicata = QStringLiteral("01.%1").arg(ids[i], 9, 10, QLatin1Char('0')),
                                        .vencimento = QDate(2026, 12, 1 + i),
                                        .valor = Currency::fromUnits(100),
                                        .marked = true});
                s.excessTitle = ids[t + 1];
                try {
                    fb::Connection m(loopback::settings(mainFile));
                    m.connect();
                    // Connecting comes first, so its varying time does not spread the two starts
                    // apart.
                    start.arrive_and_wait();
                    multisettlement::settle(m, s);
                } catch (const std::exception& e) {
                    errors[t] = QString::fromUtf8(e.what());
                }
            });
        }
        for (auto& th : terminals)
            th.join();

        // On two bools != is exclusive or: two successes fail here just as two refusals do.
        ASSERT_TRUE(errors[0].isEmpty() != errors[1].isEmpty())
            << "exactly one fails: " << errors[0].toStdString() << " / " << errors[1].toStdString();
        const int winner = errors[0].isEmpty() ? 0 : 1;
        const QString shared = QStringLiteral("01.%1").arg(ids[1], 9, 10, QLatin1Char('0'));
        EXPECT_TRUE(errors[1 - winner].contains(shared)) << errors[1 - winner].toStdString();

        // The winner's two titles settled on its register, its excess on its last; the loser's own one open.
        for (int i = 0; i < 3; ++i) {
            const auto row = main.queryFirst(
                QStringLiteral("SELECT BAIXA, CAIXABAIXA, TERMINALBAIXA, JUROS FROM RECARQ WHERE ID = :ID"),
                {{QStringLiteral("ID"), ids[i]}});
            // Winner 0 owns rows 0 and 1, winner 1 owns rows 1 and 2; the row left over must still
            // have a null BAIXA.
            const bool winners = i == winner || i == winner + 1;
            EXPECT_EQ(!row->at(0).isNull(), winners) << i;
            if (winners) {
                EXPECT_EQ(row->at(1).toInt(), 11 * (winner + 1)) << i;
                EXPECT_EQ(row->at(2).toInt(), winner + 1) << i;
                EXPECT_EQ(row->at(3).toCurrency(), i == winner + 1 ? Currency::fromUnits(5) : Currency()) << i;
            }
        }
    }
}

} // namespace
