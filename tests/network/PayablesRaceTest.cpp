// Two terminals write the same payable at the same moment through the
// loopback server: a number typed on both is stored once, and a title settled
// on both is settled once with one "C" entry.

#include "LoopbackServer.h"
#include "finance/Payables.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <array>
#include <functional>
#include <latch>
#include <thread>

namespace {

// Races two attachments on the payables functions and checks both the outcomes returned and the
// rows left behind. The fixture makes a new database for each test; race() runs one callable on
// two threads and returns their outcomes by terminal index. Each terminal writes an amount or a
// date that depends on its index, so the stored row tells which one won, and the tests compare it
// with the terminal that reported Done.
constexpr int kRounds = 10;

class PayablesRace : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mainFile = dir.filePath(QStringLiteral("VENDIRODB26.FDB"));
        UpgradeReport report;
        createMainDatabase(loopback::settings(mainFile), &report);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no race runs on a
        // half-made database.
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    }

    // Both terminals run `work` on their own attachment, released together.
    std::array<payables::Outcome, 2> race(const std::function<payables::Outcome(fb::Connection&, int)>& work)
    {
        std::latch start(2);
        std::array<payables::Outcome, 2> outcomes{};
        QString errors[2];
        std::vector<std::thread> terminals;
        for (int i = 0; i < 2; ++i) {
            terminals.emplace_back([&, i] {
                try {
                    fb::Connection m(loopback::settings(mainFile));
                    m.connect();
                    start.arrive_and_wait();
                    // Each thread writes just its own slot and the slots are read after the joins,
                    // so no lock is needed.
                    outcomes[size_t(i)] = work(m, i);
                } catch (const std::exception& e) {
                    errors[i] = QString::fromUtf8(e.what());
                }
            });
        }
        for (auto& t : terminals)
            t.join();
        // Losing must come back as an Outcome, not as an exception, so an error on either side
        // fails the test. EXPECT is used because the ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();
        return outcomes;
    }

    static payables::Columns columns(int terminal)
    {
        payables::Columns c;
        c.codigo = 7;
        c.nome = QStringLiteral("ACME");
        c.emissao = QDate(2026, 12, 1);
        // Terminal 0 writes 100 and terminal 1 writes 101, which lets the stored amount identify
        // its writer.
        c.valor = Currency::fromUnits(100 + terminal);
        return c;
    }

    QTemporaryDir dir;
    QString mainFile;
};

TEST_F(PayablesRace, ANumberTypedOnTwoTerminalsIsStoredOnce)
{
    fb::Connection main(loopback::settings(mainFile));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString number = QStringLiteral("NF-%1").arg(round);
        const auto out = race([&](fb::Connection& m, int i) { return payables::createTitle(m, number, columns(i)); });
        // Each comparison counts as 0 or 1, so a sum of 1 rules out both two wins and none.
        EXPECT_EQ((out[0] == payables::Outcome::Done) + (out[1] == payables::Outcome::Done), 1);
        EXPECT_TRUE(out[0] == payables::Outcome::NumberTaken || out[1] == payables::Outcome::NumberTaken);
        const int winner = out[0] == payables::Outcome::Done ? 0 : 1;
        const auto titles = main.query(QStringLiteral("SELECT VALOR FROM PAGARQ WHERE DUPLICATA = :D"),
                                       {{QStringLiteral("D"), number}});
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(titles[0].at(0).toCurrency(), Currency::fromUnits(100 + winner));
        const auto entries = main.query(QStringLiteral("SELECT VALOR, DC FROM PAGFIC WHERE DUPLICATA = :D"),
                                        {{QStringLiteral("D"), number}});
        // The loser must leave nothing here either: a second row would mean its PAGFIC write
        // outlived the refused title.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].at(0).toCurrency(), Currency::fromUnits(100 + winner));
    }
}

TEST_F(PayablesRace, ATitleSettledOnTwoTerminalsIsSettledOnce)
{
    fb::Connection main(loopback::settings(mainFile));
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::int64_t id = 0;
        // Created before the race, so both terminals settle a title that already exists; its id
        // comes back through the last argument.
        ASSERT_EQ(payables::createTitle(main, QStringLiteral("B-%1").arg(round), columns(0), &id),
                  payables::Outcome::Done);
        const auto out = race([&](fb::Connection& m, int i) {
            // Index 0 settles on 10 December and index 1 on 11 December, so BAIXA and DATA reveal
            // the winner.
            return payables::settleTitle(m, id, {}, QDate(2026, 12, 10).addDays(i));
        });
        EXPECT_EQ((out[0] == payables::Outcome::Done) + (out[1] == payables::Outcome::Done), 1);
        const int winner = out[0] == payables::Outcome::Done ? 0 : 1;
        EXPECT_EQ(out[size_t(1 - winner)], payables::Outcome::AlreadySettled);
        const auto baixa = main.queryFirst(QStringLiteral("SELECT BAIXA FROM PAGARQ WHERE ID = :ID"),
                                           {{QStringLiteral("ID"), id}});
        EXPECT_EQ(baixa->at(0).toDate(), QDate(2026, 12, 10).addDays(winner));
        const auto credits = main.query(QStringLiteral("SELECT DATA FROM PAGFIC WHERE DUPLICATA = :D AND DC = 'C'"),
                                        {{QStringLiteral("D"), QStringLiteral("B-%1").arg(round)}});
        ASSERT_EQ(credits.size(), 1u);
        EXPECT_EQ(credits[0].at(0).toDate(), QDate(2026, 12, 10).addDays(winner));
    }
}

} // namespace
