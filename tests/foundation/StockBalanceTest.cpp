#include "store/DataPurge.h"
#include "store/SchemaUpgrade.h"
#include "store/StockBalance.h"
#include "store/StockFolder.h"
#include "store/StockLedger.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTest>

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>

using namespace testing_support;

namespace {

const QStringList kCodes = {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003"),
                            QStringLiteral("000004")};

using CellKey = std::tuple<std::optional<int>, std::optional<int>>;
using Balances = std::map<CellKey, std::int64_t>; // raw Currency per cell

std::optional<int> optInt(const fb::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

fb::Value valueOf(std::optional<int> v)
{
    return v ? fb::Value(*v) : fb::Value::null();
}

// What the ledger itself says, per cell of one product.
Balances ledgerCells(fb::Connection& db, const QString& code)
{
    Balances out;
    for (const fb::Row& r : db.query(QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) "
                                                    "FROM ESTFIC WHERE CODIGO = :C GROUP BY GCOL, GROW"),
                                     {{QStringLiteral("C"), code}}))
        out[{optInt(r.at(0)), optInt(r.at(1))}] = r.at(2).toCurrency().raw();
    return out;
}

Balances readCells(fb::Connection& db, const QString& code)
{
    Balances out;
    for (const stockbalance::Cell& c : stockbalance::cells(db, code))
        out[{c.gcol, c.grow}] = c.balance.raw();
    return out;
}

std::int64_t sumOf(const Balances& b)
{
    std::int64_t s = 0;
    for (const auto& [cell, v] : b)
        s += v;
    return s;
}

class StockBalance : public StoreTest {
protected:

    // Every product's total and cells, read through either connection, equal the ledger's.
    void expectBalancesEqualLedger(const std::string& when)
    {
        for (const QString& code : kCodes) {
            const Balances truth = ledgerCells(a, code);
            fb::Connection& reader = random() % 2 ? a : b;
            EXPECT_EQ(readCells(reader, code), truth) << when << " product " << code.toStdString();
            EXPECT_EQ(stockbalance::total(reader, code).raw(), sumOf(truth)) << when << " product " << code.toStdString();
        }
    }

    QString anyCode() { return kCodes[int(random() % kCodes.size())]; }
    std::optional<int> anyCell() { return random() % 3 == 0 ? std::nullopt : std::optional<int>(1 + int(random() % 2)); }
    // Quantities of weighed goods too: three decimals.
    Currency anyQuantity() { return Currency::fromRaw(std::int64_t(1 + random() % 20000) * 10); }

    // A ledger row as the sale, return, kit, service-order and hand-movement
    // writers insert it.
    void insertRow(fb::Transaction& t, bool entry, std::int64_t nota, int caixa, int terminal)
    {
        const Currency q = anyQuantity();
        t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, CAIXA, TERMINAL, "
                                 "GCOL, GROW) VALUES (:C, CURRENT_DATE, 'TESTE', :E, :S, :N, :CX, :T, :GC, :GR)"),
                  {{QStringLiteral("C"), anyCode()},
                   {QStringLiteral("E"), entry ? fb::Value(q) : (random() % 2 ? fb::Value(Currency()) : fb::Value::null())},
                   {QStringLiteral("S"), entry ? (random() % 2 ? fb::Value(Currency()) : fb::Value::null()) : fb::Value(q)},
                   {QStringLiteral("N"), nota ? fb::Value(nota) : fb::Value::null()},
                   {QStringLiteral("CX"), caixa},
                   {QStringLiteral("T"), terminal},
                   {QStringLiteral("GC"), valueOf(anyCell())},
                   {QStringLiteral("GR"), valueOf(anyCell())}});
    }

    std::optional<std::int64_t> anyRowId(fb::Connection& db)
    {
        const auto row = db.queryFirst(QStringLiteral("SELECT COUNT(*), MIN(ID) FROM ESTFIC"));
        if (!row || row->at(0).toLongLong() == 0)
            return std::nullopt;
        const auto pick = db.queryFirst(QStringLiteral("SELECT FIRST 1 SKIP :K ID FROM ESTFIC ORDER BY ID"),
                                        {{QStringLiteral("K"), std::int64_t(random() % row->at(0).toLongLong())}});
        return pick ? std::optional<std::int64_t>(pick->at(0).toLongLong()) : std::nullopt;
    }

    // One write of any kind, through `db`, committed on its own.
    void randomWrite(fb::Connection& db, std::string& what)
    {
        const int kind = int(random() % 100);
        if (kind < 30) {
            what = "sale";
            const std::int64_t nota = 1000 + std::int64_t(random() % 40);
            const int caixa = 1 + int(random() % 3);
            const int lines = 1 + int(random() % 3); // a kit writes one row per component
            db.inTransaction([&](fb::Transaction& t) {
                for (int i = 0; i < lines; ++i)
                    insertRow(t, random() % 5 == 0 /* a return line */, nota, caixa, 1);
            });
        } else if (kind < 42) {
            what = "hand movement";
            db.inTransaction([&](fb::Transaction& t) { insertRow(t, random() % 2, 0, 0, 1); });
        } else if (kind < 57) {
            what = "correction of an old row";
            if (const auto id = anyRowId(db)) {
                switch (random() % 4) {
                case 0:
                    db.execute(QStringLiteral("UPDATE ESTFIC SET SAIDA = :Q WHERE ID = :ID"),
                               {{QStringLiteral("Q"), anyQuantity()}, {QStringLiteral("ID"), *id}});
                    break;
                case 1:
                    db.execute(QStringLiteral("UPDATE ESTFIC SET ENTRADA = NULL, CODIGO = :C WHERE ID = :ID"),
                               {{QStringLiteral("C"), anyCode()}, {QStringLiteral("ID"), *id}});
                    break;
                case 2:
                    db.execute(QStringLiteral("UPDATE ESTFIC SET GCOL = :GC, GROW = :GR WHERE ID = :ID"),
                               {{QStringLiteral("GC"), valueOf(anyCell())},
                                {QStringLiteral("GR"), valueOf(anyCell())},
                                {QStringLiteral("ID"), *id}});
                    break;
                default: // touches no quantity
                    db.execute(QStringLiteral("UPDATE ESTFIC SET CAIXA = 0, HISTORICO = 'X' WHERE ID = :ID"),
                               {{QStringLiteral("ID"), *id}});
                }
            }
        } else if (kind < 67) {
            what = "deletion of an old row";
            if (const auto id = anyRowId(db))
                db.execute(QStringLiteral("DELETE FROM ESTFIC WHERE ID = :ID"), {{QStringLiteral("ID"), *id}});
        } else if (kind < 75) {
            what = "sale cancellation";
            db.execute(QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = :N AND CAIXA = :CX AND TERMINAL = 1"),
                       {{QStringLiteral("N"), std::int64_t(1000 + random() % 40)},
                        {QStringLiteral("CX"), 1 + int(random() % 3)}});
        } else if (kind < 78) {
            what = "register movement deletion";
            db.execute(QStringLiteral("DELETE FROM ESTFIC WHERE CAIXA = :CX AND TERMINAL = 1"),
                       {{QStringLiteral("CX"), 1 + int(random() % 3)}});
        } else if (kind < 79) {
            what = "purge";
            db.inTransaction([&](fb::Transaction& t) {
                t.execute(QStringLiteral("DELETE FROM ESTFIC"));
                t.execute(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 0"));
            });
        } else if (kind < 81) {
            what = "rebuild";
            stockbalance::rebuild(db);
        } else if (kind < 88) {
            if (random() % 2) {
                what = "fold";
                stockbalance::fold(db, anyCode());
            } else {
                what = "range fold";
                QString first = anyCode(), last = anyCode();
                if (last < first)
                    std::swap(first, last);
                stockbalance::inNeverWaitingTransaction(
                    db, [&](fb::Transaction& t) { stockbalance::foldRange(t, {first, last, 0, 0}); });
            }
        } else {
            what = "read";
            stockbalance::total(db, anyCode());
        }
    }

    const QString path = mainPath();
    fb::Connection& a = main;
    fb::Connection b{settingsFor(path)};
    std::mt19937 random{26};
};

// Random sequences of every kind of ledger write, from two connections, with
// one connection's transaction held open while the other writes, reads, folds
// and rebuilds; the balances always equal the ledger's sums.
TEST_F(StockBalance, EqualsTheLedgerAfterAnySequenceOfWritesFromTwoConnections)
{
    for (int step = 0; step < 300; ++step) {
        std::string what;
        if (random() % 6 == 0) {
            // A sale on one terminal still open while the other goes on.
            fb::Connection& first = random() % 2 ? a : b;
            fb::Connection& second = &first == &a ? b : a;
            fb::Transaction open = first.begin();
            const int lines = 1 + int(random() % 3);
            for (int i = 0; i < lines; ++i)
                insertRow(open, random() % 4 == 0, 2000 + step, 9, 2);
            std::string inner;
            for (int i = 0; i < 3; ++i)
                randomWrite(second, inner);
            stockbalance::fold(second, anyCode());
            const bool keep = random() % 4 != 0;
            if (keep)
                open.commit();
            else
                open.rollback();
            what = std::string("interleaved with ") + inner + (keep ? ", committed" : ", rolled back");
        } else {
            randomWrite(random() % 2 ? a : b, what);
        }
        expectBalancesEqualLedger("after step " + std::to_string(step) + " (" + what + ")");
        if (HasFailure())
            return;
    }
}

// Four terminals selling the same products at once while a fifth reads and
// folds: every sale is counted once.
TEST_F(StockBalance, TerminalsSellingTheSameProductAtOnceAreAllCounted)
{
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> sellers;
    for (int terminal = 1; terminal <= 4; ++terminal)
        sellers.emplace_back([&, terminal] {
            try {
                fb::Connection db(settingsFor(path));
                for (int i = 0; i < 60; ++i)
                    db.inTransaction([&](fb::Transaction& t) {
                        t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, NFISCAL, CAIXA, TERMINAL) "
                                                 "VALUES (:C, CURRENT_DATE, 1, :N, 1, :T)"),
                                  {{QStringLiteral("C"), kCodes[i % 2]},
                                   {QStringLiteral("N"), std::int64_t(i)},
                                   {QStringLiteral("T"), terminal}});
                    });
            } catch (const fb::Error&) {
                ++failures;
            }
        });
    std::thread reader([&] {
        fb::Connection db(settingsFor(path));
        while (!stop) {
            try {
                stockbalance::total(db, kCodes[0]);
                stockbalance::fold(db, kCodes[1]);
            } catch (const fb::Error& e) {
                if (!e.isTransient())
                    ++failures;
            }
        }
    });
    for (std::thread& t : sellers)
        t.join();
    stop = true;
    reader.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(stockbalance::total(a, kCodes[0]), Currency::fromUnits(-120));
    EXPECT_EQ(stockbalance::total(b, kCodes[1]), Currency::fromUnits(-120));
    expectBalancesEqualLedger("after the four terminals");
}

// Reads fold a product's deltas, so what a read visits stays small however
// long the ledger grows.
TEST_F(StockBalance, ReadsKeepTheDeltasOfAProductShort)
{
    for (int i = 0; i < 200; ++i)
        a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, GCOL, GROW) VALUES ('000001', CURRENT_DATE, 2, :G, 1)"),
                  {{QStringLiteral("G"), 1 + i % 3}});
    EXPECT_EQ(stockbalance::total(a, kCodes[0]), Currency::fromUnits(400));
    const auto rows = a.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = '000001'"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).toLongLong(), 3); // one per cell
    EXPECT_EQ(stockbalance::total(a, kCodes[0]), Currency::fromUnits(400));
}

std::int64_t deltaRows(fb::Connection& db, const QString& code)
{
    return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO WHERE CODIGO = :C"),
                         {{QStringLiteral("C"), code}})->at(0).toLongLong();
}

// A writer folds its product inside its own read committed transaction while
// another terminal sells it: the sales committed before the fold are folded
// in, those after stay as deltas, and a rolled-back writer leaves all as it was.
TEST_F(StockBalance, AWriterFoldsItsProductInItsOwnTransactionWhileAnotherSells)
{
    const QString& code = kCodes[0];
    const auto sell = [&](int n) {
        for (int i = 0; i < n; ++i)
            b.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, GCOL, GROW) VALUES (:C, CURRENT_DATE, 1, :G, 1)"),
                      {{QStringLiteral("C"), code}, {QStringLiteral("G"), 1 + i % 2}});
    };
    for (const bool keep : {false, true}) {
        sell(20);
        fb::Transaction t = a.begin();
        t.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, GCOL, GROW) VALUES (:C, CURRENT_DATE, 50, 1, 1)"),
                  {{QStringLiteral("C"), code}});
        sell(5); // committed while the writer's transaction is open, before its fold
        EXPECT_TRUE(stockbalance::fold(t, code));
        sell(3); // after the fold
        if (keep)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(readCells(b, code), ledgerCells(b, code)) << (keep ? "committed" : "rolled back");
        EXPECT_EQ(stockbalance::total(b, code).raw(), sumOf(ledgerCells(b, code)));
        if (keep) {
            EXPECT_EQ(deltaRows(a, code), 2 + 3); // one row per cell, and the sales after the fold
        }
    }
}

// The purge's deletion of the whole ledger leaves no delta behind it.
TEST_F(StockBalance, APurgeOfTheLedgerLeavesNoBalanceRows)
{
    std::string what;
    for (int i = 0; i < 40; ++i)
        randomWrite(random() % 2 ? a : b, what);
    a.inTransaction([](fb::Transaction& t) { datapurge::run(t, {.deleteLedger = true}); });
    EXPECT_EQ(a.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO"))->at(0).toLongLong(), 0);
    expectBalancesEqualLedger("after the purge");
}

// With a background fold running, the till's read hands the long product to
// it instead of folding; the fold waits for the keyboard to rest, then leaves
// one row per cell, the balance unchanged.
TEST_F(StockBalance, TheBackgroundFoldFoldsWhatTheTillReadOnceTheKeyboardRests)
{
    const QString& code = kCodes[1];
    for (int i = 0; i < 60; ++i)
        a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, GCOL, GROW) VALUES (:C, CURRENT_DATE, 2, :G, 1)"),
                  {{QStringLiteral("C"), code}, {QStringLiteral("G"), 1 + i % 2}});
    // Other products left long by an earlier run are found by its first look over the table.
    for (int i = 0; i < 30; ++i)
        a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA) VALUES (:C, CURRENT_DATE, 1)"),
                  {{QStringLiteral("C"), kCodes[2]}});
    StockFolder folder(settingsFor(path));
    folder.setQuietTime(std::chrono::hours(1)); // the cashier is typing
    folder.start();
    EXPECT_EQ(stockbalance::total(a, code), Currency::fromUnits(120));
    QTest::qWait(600);
    EXPECT_EQ(deltaRows(a, code), 60) << "the read folded on the cashier's path";
    EXPECT_FALSE(folder.idle());

    folder.setQuietTime(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.idle() && deltaRows(a, code) == 2 && deltaRows(a, kCodes[2]) == 1; },
                                20000));
    EXPECT_EQ(stockbalance::total(a, code), Currency::fromUnits(120));
    EXPECT_EQ(stockbalance::total(a, kCodes[2]), Currency::fromUnits(-30));
    expectBalancesEqualLedger("after the background fold");
}

std::int64_t rowsOf(fb::Connection& db)
{
    return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO"))->at(0).toLongLong();
}

// A range fold folds every product between its codes, cells without a number
// and cells whose rows cancel out included, and no product outside them.
TEST_F(StockBalance, ARangeFoldLeavesOneRowPerCellOfEveryProductInTheRange)
{
    for (int i = 0; i < 12; ++i)
        for (const QString& code : kCodes)
            a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) "
                                     "VALUES (:C, CURRENT_DATE, :E, :S, :G, 1)"),
                      {{QStringLiteral("C"), code},
                       {QStringLiteral("E"), i % 3 ? fb::Value(Currency::fromRaw(1 + i * 1250)) : fb::Value::null()},
                       {QStringLiteral("S"), i % 3 ? fb::Value::null() : fb::Value(Currency::fromUnits(2))},
                       {QStringLiteral("G"), i % 4 == 0 ? fb::Value::null() : fb::Value(1 + i % 2)}});
    // A cell whose every ledger row is gone: its deltas cancel out.
    a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, GCOL, GROW) VALUES ('000002', CURRENT_DATE, 7, 9, 9)"));
    a.execute(QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = '000002' AND GCOL = 9"));
    const std::int64_t outsideBefore = deltaRows(a, kCodes[0]) + deltaRows(a, kCodes[3]);

    stockbalance::RangeFold done;
    a.inTransaction([&](fb::Transaction& t) { done = stockbalance::foldRange(t, {kCodes[1], kCodes[2], 0, 0}); });
    EXPECT_EQ(done.deleted, 2 * 12 + 2);
    EXPECT_TRUE(done.complete);
    EXPECT_EQ(deltaRows(a, kCodes[1]), 3); // no number, 1, 2; the cancelled cell is gone
    EXPECT_EQ(deltaRows(a, kCodes[2]), 3);
    EXPECT_EQ(deltaRows(a, kCodes[0]) + deltaRows(a, kCodes[3]), outsideBefore);
    expectBalancesEqualLedger("after the range fold");
}

// A background pass holds every row of its range until it commits. A writer
// saving one of those products meanwhile neither waits for it (it finishes
// while the pass is still open, though its connection would wait 30 s for a
// row) nor loses a row: what its fold could not take is handed to the
// background fold. A second terminal's pass over the same range leaves it at
// its first row, at once. Once the pass commits, the balances equal the ledger.
TEST_F(StockBalance, NeitherAWriterNorASecondPassWaitsForAPassHoldingTheirRows)
{
    const QString& code = kCodes[1];
    for (int i = 0; i < 30; ++i)
        for (const QString& c : {kCodes[1], kCodes[2]})
            a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA, GCOL, GROW) VALUES (:C, CURRENT_DATE, 1, :G, 1)"),
                      {{QStringLiteral("C"), c}, {QStringLiteral("G"), 1 + i % 2}});
    QStringList handed;
    std::mutex handedMutex;
    stockbalance::setBackgroundFold([&](const QString& c) {
        std::lock_guard lock(handedMutex);
        handed << c;
    });
    const auto noBackground = qScopeGuard([] { stockbalance::setBackgroundFold({}); });

    // Each runs on a thread of its own, on a connection that would wait 30 s
    // for a row, and has to be done while the pass is still open.
    fb::ConnectionSettings patient = settingsFor(path);
    patient.lockTimeoutSeconds = 30;
    const auto doneWhileThePassIsOpen = [&](const std::function<void(fb::Connection&)>& work) {
        std::atomic<bool> done{false};
        std::thread other([&] {
            fb::Connection db(patient);
            work(db);
            done = true;
        });
        const bool inTime = QTest::qWaitFor([&] { return done.load(); }, 20000);
        other.join();
        return inTime;
    };

    fb::Connection pass{settingsFor(path)};
    stockbalance::inNeverWaitingTransaction(pass, [&](fb::Transaction& t) {
        EXPECT_EQ(stockbalance::foldRange(t, {kCodes[1], kCodes[2], 0, 0}).deleted, 60);
        EXPECT_TRUE(doneWhileThePassIsOpen([&](fb::Connection& w) {
            w.inTransaction([&](fb::Transaction& wt) {
                stockledger::append(wt, {code, QDate::currentDate(), QStringLiteral("ENTRADA"), Currency::fromUnits(5),
                                          std::nullopt, 1, 1});
            });
            stockbalance::foldWritten(w, {code});
        })) << "the writer waited for the pass";
        bool complete = true;
        EXPECT_TRUE(doneWhileThePassIsOpen([&](fb::Connection& second) {
            stockbalance::inNeverWaitingTransaction(second, [&](fb::Transaction& t2) {
                complete = stockbalance::foldRange(t2, {kCodes[0], kCodes[3], 0, 0}).complete;
            });
        })) << "the second pass waited for the first";
        EXPECT_FALSE(complete) << "the second pass went through rows the first holds";
    });
    {
        std::lock_guard lock(handedMutex);
        EXPECT_EQ(handed, QStringList{code});
    }
    expectBalancesEqualLedger("after the pass committed");
    EXPECT_TRUE(stockbalance::fold(a, code));
    EXPECT_EQ(deltaRows(a, code), 2);
    expectBalancesEqualLedger("after the handed product was folded");
}

// The look over the table cuts its ranges at a folded product and at the rows
// a transaction takes, and the first pass then leaves one row per cell.
TEST_F(StockBalance, TheFirstPassFoldsByRangesThatStopAtAFoldedProduct)
{
    const auto sell = [&](const QString& code, int n) {
        for (int i = 0; i < n; ++i)
            a.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, SAIDA) VALUES (:C, CURRENT_DATE, 1)"),
                      {{QStringLiteral("C"), code}});
    };
    sell(kCodes[0], 5);
    sell(kCodes[1], 4);
    sell(kCodes[2], 1); // one row: folded already
    sell(kCodes[3], 6);
    const std::vector<stockbalance::CodeRange> ranges = stockbalance::unfoldedRanges(a, 10);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, kCodes[0]);
    EXPECT_EQ(ranges[0].last, kCodes[1]);
    EXPECT_EQ(ranges[0].rows, 9);
    EXPECT_EQ(ranges[0].products, 2);
    EXPECT_EQ(ranges[1].first, kCodes[3]);
    EXPECT_EQ(ranges[1].last, kCodes[3]);
    // A limit below two products' rows cuts between them.
    EXPECT_EQ(stockbalance::unfoldedRanges(a, 8).size(), 3u);

    EXPECT_EQ(StockFolder::foldUnfolded(a), 3);
    EXPECT_EQ(rowsOf(a), 4);
    EXPECT_TRUE(stockbalance::unfoldedRanges(a, 10).empty());
    expectBalancesEqualLedger("after the first pass");
}

// What the engine removed while one connection read a product: the record
// versions it purged or expunged, across the whole attachment.
std::int64_t collectedBy(fb::Connection& db)
{
    return db.queryFirst(QStringLiteral("SELECT R.MON$RECORD_PURGES + R.MON$RECORD_EXPUNGES FROM MON$ATTACHMENTS A "
                                        "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                                        "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
        ->at(0)
        .toLongLong();
}

// A writer whose fold deleted many rows reads its product again on its own
// connection once committed: a till's first read then removes nothing and
// finds the exact balance. Folded without that read, the till's read does the
// removing.
TEST_F(StockBalance, AWriterThatFoldedAtLengthLeavesNoRowsForATillToCollect)
{
    QStringList handed;
    stockbalance::setBackgroundFold([&](const QString& code) { handed << code; });
    const auto noBackground = qScopeGuard([] { stockbalance::setBackgroundFold({}); });
    for (const bool writerCollects : {true, false}) {
        const QString& code = writerCollects ? kCodes[0] : kCodes[1];
        a.inTransaction([&](fb::Transaction& t) {
            for (int i = 0; i < 200; ++i)
                stockledger::append(t, {code, QDate::currentDate(), QStringLiteral("IMPORTADO"),
                                         Currency::fromRaw(2500 + i), std::nullopt, std::nullopt, 1 + i % 2});
        });
        if (writerCollects) {
            stockbalance::foldWritten(a, {code});
            EXPECT_TRUE(handed.isEmpty()) << "a long fold collected by the writer needs no background pass";
        } else {
            ASSERT_TRUE(stockbalance::fold(a, code));
        }

        const std::int64_t before = collectedBy(b);
        const Balances cells = readCells(b, code);
        const std::int64_t removed = collectedBy(b) - before;
        EXPECT_EQ(cells, ledgerCells(a, code));
        EXPECT_EQ(deltaRows(b, code), 2);
        if (writerCollects)
            EXPECT_EQ(removed, 0) << "the till collected the writer's folded rows";
        else
            EXPECT_GE(removed, 200) << "the till's read found nothing to collect";
    }
    // A fold of a few rows is left to the background fold to collect.
    a.inTransaction([&](fb::Transaction& t) {
        for (int i = 0; i < 3; ++i)
            stockledger::append(t, {kCodes[2], QDate::currentDate(), QStringLiteral("X"), Currency::fromUnits(1),
                                     std::nullopt, std::nullopt, std::nullopt});
    });
    handed.clear();
    stockbalance::foldWritten(a, {kCodes[2]});
    EXPECT_EQ(handed, QStringList{kCodes[2]});
    EXPECT_EQ(deltaRows(a, kCodes[2]), 1);
}

// The collecting read follows the writer's commit: when its attachment cannot
// be made (the server gone meanwhile), the write stands and nothing is thrown,
// or the user would be told it failed and make it again.
TEST_F(StockBalance, ACollectThatCannotAttachDoesNotFailTheWriter)
{
    fb::ConnectionSettings gone = a.settings();
    gone.database += QStringLiteral(".missing");
    fb::Connection unreachable(gone);
    EXPECT_NO_THROW(stockbalance::collect(unreachable, QStringList{kCodes[0]}));
    EXPECT_NO_THROW(stockbalance::collectAll(unreachable));
    EXPECT_ANY_THROW(unreachable.connect()) << "the fixture's database must be unreachable for this case";
}

// An installation whose ledger predates the balances gets them built by the
// start-up upgrade, equal to the ledger.
class StockBalanceUpgrade : public StoreTest {};

TEST_F(StockBalanceUpgrade, ExistingLedgerIsBalancedAtUpgrade)
{
    fb::Connection& db = main;
    db.execute(QStringLiteral("DROP TRIGGER ESTFIC_SALDO"));
    db.execute(QStringLiteral("DELETE FROM ESTSALDO"));
    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) VALUES ('000001', CURRENT_DATE, 10, 0, 1, 2)"));
    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) VALUES ('000001', CURRENT_DATE, NULL, 3.5)"));
    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA) VALUES ('000002', CURRENT_DATE, 4, 1)"));
    EXPECT_EQ(stockbalance::total(db, kCodes[0]), Currency());

    const UpgradeReport report = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();
    EXPECT_EQ(stockbalance::total(db, kCodes[0]), Currency::fromCents(650));
    EXPECT_EQ(stockbalance::total(db, kCodes[1]), Currency::fromUnits(3));
    EXPECT_EQ(readCells(db, kCodes[0]), ledgerCells(db, kCodes[0]));

    // and follows the ledger from then on
    db.execute(QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = '000002'"));
    EXPECT_EQ(stockbalance::total(db, kCodes[1]), Currency());
    EXPECT_TRUE(stockbalance::cells(db, kCodes[1]).empty());
}

} // namespace
