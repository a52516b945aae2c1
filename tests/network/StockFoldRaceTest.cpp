// Two terminals through the loopback server, each selling, posting entries
// that fold their products once committed, and folding in the background, all
// on the same two products at once: every ledger row is in the balances once,
// whoever folded it and whatever was rolled back.

#include "LoopbackServer.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"
#include "store/StockBalance.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <latch>
#include <random>
#include <thread>

namespace {

const QStringList kCodes = {QStringLiteral("000001"), QStringLiteral("000002")};

class StockFoldRace : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mainFile = dir.filePath(QStringLiteral("VENDIRODB26.FDB"));
        UpgradeReport report;
        createMainDatabase(loopback::settings(mainFile), &report);
        ASSERT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    }

    QTemporaryDir dir;
    QString mainFile;
};

void insertRow(fb::Transaction& t, const QString& code, int quantity, std::optional<int> gcol)
{
    t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) "
                             "VALUES (:C, CURRENT_DATE, :E, :S, :G, :G)"),
              {{QStringLiteral("C"), code},
               {QStringLiteral("E"), quantity > 0 ? fb::Value(quantity) : fb::Value::null()},
               {QStringLiteral("S"), quantity < 0 ? fb::Value(-quantity) : fb::Value::null()},
               {QStringLiteral("G"), gcol ? fb::Value(*gcol) : fb::Value::null()}});
}

// How the background fold of the race below folds: product by product (what
// the till's reads hand it) or a range of products in one statement (its
// look over the table).
enum class Background { Product, Range };

void race(const QString& mainFile, Background background)
{
    std::latch start(2);
    QString errors[2];
    int foldsGivenWay[2] = {0, 0};
    std::vector<std::thread> terminals;
    for (int terminal = 0; terminal < 2; ++terminal)
        terminals.emplace_back([&, terminal] {
            try {
                fb::Connection db(loopback::settings(mainFile));
                db.connect();
                std::mt19937 random(unsigned(40 + terminal));
                start.arrive_and_wait();
                for (int step = 0; step < 150; ++step) {
                    const QString& code = kCodes[random() % 2];
                    const std::optional<int> cell = random() % 3 ? std::optional<int>(1 + int(random() % 2)) : std::nullopt;
                    const int kind = int(random() % 10);
                    if (kind < 5) { // a sale: rows only, no fold
                        db.inTransaction([&](fb::Transaction& t) { insertRow(t, code, -1 - int(random() % 3), cell); });
                    } else if (kind < 8) { // an entry that folds its product once committed, or is abandoned
                        fb::Transaction t = db.begin();
                        for (int i = 0; i < 3; ++i)
                            insertRow(t, code, 1 + int(random() % 9), cell);
                        if (random() % 4) {
                            t.commit();
                            stockbalance::foldWritten(db, {code});
                        } else {
                            t.rollback();
                        }
                    } else if (background == Background::Range) { // the background fold's look
                        stockbalance::inNeverWaitingTransaction(db, [&](fb::Transaction& t) {
                            if (!stockbalance::foldRange(t, {kCodes[0], kCodes[1], 0, 0}).complete)
                                ++foldsGivenWay[terminal];
                        });
                    } else if (!stockbalance::fold(db, code)) { // the background fold
                        ++foldsGivenWay[terminal];
                    }
                }
            } catch (const std::exception& e) {
                errors[terminal] = QString::fromUtf8(e.what());
            }
        });
    for (auto& t : terminals)
        t.join();
    ASSERT_TRUE(errors[0].isEmpty() && errors[1].isEmpty()) << errors[0].toStdString() << errors[1].toStdString();

    fb::Connection db(loopback::settings(mainFile));
    for (const QString& code : kCodes) {
        const auto sums = [&](const QString& sql) {
            std::map<std::pair<int, int>, std::pair<qint64, qint64>> out;
            for (const fb::Row& r : db.query(sql, {{QStringLiteral("C"), code}}))
                out[{r.at(0).isNull() ? -1 : r.at(0).toInt(), r.at(1).isNull() ? -1 : r.at(1).toInt()}] = {
                    r.at(2).toCurrency().raw(), r.at(3).toLongLong()};
            return out;
        };
        const auto ledger = sums(QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0), "
                                                "COUNT(*) FROM ESTFIC WHERE CODIGO = :C GROUP BY GCOL, GROW"));
        const auto balances = sums(QStringLiteral("SELECT GCOL, GROW, SUM(QUANT), SUM(LINHAS) FROM ESTSALDO "
                                                  "WHERE CODIGO = :C GROUP BY GCOL, GROW"));
        EXPECT_EQ(balances, ledger) << code.toStdString();
        ASSERT_FALSE(ledger.empty());
        // A last fold leaves one row per cell.
        ASSERT_TRUE(stockbalance::fold(db, code));
        EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = :C"),
                                {{QStringLiteral("C"), code}})->at(0).toLongLong(),
                  qint64(ledger.size()));
        EXPECT_EQ(sums(QStringLiteral("SELECT GCOL, GROW, SUM(QUANT), SUM(LINHAS) FROM ESTSALDO "
                                      "WHERE CODIGO = :C GROUP BY GCOL, GROW")),
                  ledger);
    }
    // How often a fold gave way to the other terminal's, for the record.
    testing::Test::RecordProperty("folds_given_way", foldsGivenWay[0] + foldsGivenWay[1]);
}

TEST_F(StockFoldRace, FoldsAndSalesOnTwoTerminalsLoseAndDoubleNothing)
{
    race(mainFile, Background::Product);
}

TEST_F(StockFoldRace, RangeFoldsAndSalesOnTwoTerminalsLoseAndDoubleNothing)
{
    race(mainFile, Background::Range);
}

} // namespace
