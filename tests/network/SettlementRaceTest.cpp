// Two terminals settle the same receivable title at the same moment through
// the loopback server, each on its own attachments and its own open register:
// exactly one settles it, and the open rest is written once.

#include "LoopbackServer.h"
#include "finance/TitleSettlement.h"
#include "platform/firebird/Connection.h"
#include "store/Receivables.h"
#include "store/SchemaUpgrade.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <latch>
#include <thread>

namespace {

// Races two threads to settle one receivable title, round after round, and checks the stored rows
// against whichever thread won. Each round commits a fresh title, lets both threads connect,
// releases them together through a latch and joins them before reading their results. The amounts,
// registers and terminals differ between the threads, so the rows themselves show whose settlement
// was stored. The databases are made once and shared by all rounds.
constexpr int kRounds = 12;


TEST(SettlementRace, OneTitleIsSettledOnceByOneTerminal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mainFile = dir.filePath(QStringLiteral("VENDIRODB26.FDB"));
    UpgradeReport report;
    createMainDatabase(loopback::settings(mainFile), &report);
    ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    fb::Connection main(loopback::settings(mainFile));

    // Terminal 1 on register 11, terminal 2 on register 22, each with its local database.
    std::vector<QString> locals;
    for (int terminal : {1, 2}) {
        const QString path = dir.filePath(QStringLiteral("local%1.fdb").arg(terminal));
        createLocalDatabase(loopback::settings(path), &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
        fb::Connection local(loopback::settings(path));
        // The settlement request carries no register number; the register expected in CAIXABAIXA
        // further down is the one set here.
        local.execute(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = :C"), {{QStringLiteral("C"), terminal * 11}});
        locals.push_back(path);
    }

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        receivables::SaleTitle sale;
        sale.form = 3;
        sale.codigo = 7;
        sale.nome = QStringLiteral("JOAO");
        sale.emissao = QDate(2026, 11, 1);
        sale.vencimento = QDate(2026, 12, 1);
        sale.valor = Currency::fromUnits(100);
        // Terminal 3 and register 5 belong to neither racing terminal, so the sale's own origin
        // can't be confused with the settlement's.
        sale.terminal = 3;
        sale.caixa = 5;
        // A number of its own for each round, 500 to 511, keeps earlier rounds' rows out of the
        // query for the rest.
        sale.nfiscal = 500 + round;
        std::int64_t id = 0;
        // Committed before the threads start, so both connections can see the title.
        main.inTransaction([&](fb::Transaction& t) { id = receivables::insertSaleTitle(t, sale); });
        const QString number = receivables::titleNumber(3, id);

        // A latch can't be reset, so each round makes its own.
        std::latch start(2);
        titlesettlement::Outcome outcomes[2];
        QString errors[2];
        std::vector<std::thread> terminals;
        for (int i = 0; i < 2; ++i) {
            // The index is copied because the loop changes it; everything else is shared by
            // reference and outlives the join. Each thread writes only its own array slot, so no
            // lock is needed.
            terminals.emplace_back([&, i] {
                try {
                    fb::Connection m(loopback::settings(mainFile));
                    fb::Connection l(loopback::settings(locals[i]));
                    // Connecting before the latch keeps the attach time out of the race.
                    m.connect();
                    l.connect();
                    titlesettlement::Request r;
                    r.duplicata = number;
                    r.baixa = QDate(2026, 12, 13);
                    r.received = Currency::fromUnits(60 + i); // each leaves a different rest
                    r.terminal = i + 1;
                    start.arrive_and_wait();
                    outcomes[i] = titlesettlement::settle(m, l, r);
                } catch (const std::exception& e) {
                    // An exception leaving a thread would end the whole program, so its text is
                    // kept for the main thread to report.
                    errors[i] = QString::fromUtf8(e.what());
                }
            });
        }
        for (auto& t : terminals)
            t.join();
        EXPECT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();

        const int settled = (outcomes[0].kind == titlesettlement::Outcome::Settled) +
                            (outcomes[1].kind == titlesettlement::Outcome::Settled);
        EXPECT_EQ(settled, 1);
        // With no winner this falls to 1, but the count above has already failed by then.
        const int winner = outcomes[0].kind == titlesettlement::Outcome::Settled ? 0 : 1;
        EXPECT_EQ(outcomes[1 - winner].kind, titlesettlement::Outcome::AlreadySettled);

        // The stored settlement is the winner's, whole, and its rest alone is open.
        const auto row = main.queryFirst(QStringLiteral("SELECT VALOR, CAIXABAIXA, TERMINALBAIXA, TERMINAL FROM RECARQ "
                                                        "WHERE ID = :ID"),
                                         {{QStringLiteral("ID"), id}});
        // If the second terminal wins, winner is 1: the title holds 61, register 22 and terminal
        // 2, and the rest is 100 - 61 = 39.
        EXPECT_EQ(row->at(0).toCurrency(), Currency::fromUnits(60 + winner));
        EXPECT_EQ(row->at(1).toInt(), (winner + 1) * 11);
        EXPECT_EQ(row->at(2).toInt(), winner + 1);
        EXPECT_EQ(row->at(3).toInt(), 3);
        const auto rests = main.query(QStringLiteral("SELECT VALOR FROM RECARQ WHERE NFISCAL = :N AND ID <> :ID"),
                                      {{QStringLiteral("N"), sale.nfiscal}, {QStringLiteral("ID"), id}});
        // Two rows here would mean the loser wrote its rest too. Fatal, because the next line
        // reads the first row.
        ASSERT_EQ(rests.size(), 1u);
        EXPECT_EQ(rests[0].at(0).toCurrency(), Currency::fromUnits(40 - winner));
    }
}

} // namespace
