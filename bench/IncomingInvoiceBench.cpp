// Posting an incoming invoice of 200 lines with 3 titles (payables, ledger
// rows, average cost, cost and price of each product, all in one transaction)
// beside the bare statements it stands on in one transaction, timed in turns,
// on the young and the old store: the ledger's length must not show in the
// posting. The stores are generated with every sale's delta left unfolded; the
// program's background fold folds them in its first quiet moments after
// start, and so does the benchmark before timing (its time is `first_fold_s`).

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "store/StockBalance.h"
#include "store/StockFolder.h"
#include "store/StockLedger.h"

#include "platform/firebird/Connection.h"
#include "registers/IncomingInvoice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kLines = 200;
constexpr int kTitles = 3;

const benchdata::Store& storeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? benchdata::youngStore() : benchdata::oldStore();
}

// The store of argument 0, attached and described in the counters; none when
// it could not be (the state says why).
fb::Connection* describedStore(benchmark::State& state)
{
    const benchdata::Store& s = storeOf(state);
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (db)
        benchsupport::describe(state, s);
    return db;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

const QString kBareTaken = QStringLiteral("SELECT FIRST 1 1 FROM PAGARQ WHERE DUPLICATA = :D");
const QString kBarePayable = QStringLiteral(
    "INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR) "
    "VALUES (GEN_ID(PAGARQ, 1), :D, 1, 'FORNECEDOR', :E, :V, :VALOR)");
const QString kBareEntry = QStringLiteral(
    "INSERT INTO PAGFIC (ID, DUPLICATA, DATA, VENCIMENTO, VALOR, DC) VALUES (GEN_ID(PAGFIC, 1), :D, :E, :V, :VALOR, 'D')");
const QString kBareLock = QStringLiteral("SELECT MEDIO, CUSTO FROM PRODUTOS WHERE CODIGO = :C WITH LOCK");
const QString kBareStock = QStringLiteral("SELECT SUM(QUANT) FROM ESTSALDO WHERE CODIGO = :C");
const QString kBareLedger = QStringLiteral(
    "INSERT INTO ESTFIC (CODIGO, NFISCAL, VALOR, CUSTO, DATA, HISTORICO, SAIDA, ENTRADA) "
    "VALUES (:C, 777, :VALOR, :CUSTO, :D, 'NF:777 OBS:BENCH', 0, :Q)");
const QString kBareProduct = QStringLiteral(
    "UPDATE PRODUTOS SET CUSTO = :CUSTO, MEDIO = :MEDIO, VALOR = :VALOR WHERE CODIGO = :C");

void BM_IncomingInvoicePosting(benchmark::State& state)
{
    fb::Connection* db = describedStore(state);
    if (!db)
        return;
    try {
        QStringList codes;
        db->forEach(QStringLiteral("SELECT FIRST 200 CODIGO FROM PRODUTOS ORDER BY CODIGO"), {},
                    [&](const fb::Row& r) { codes << r.at(0).toString().trimmed(); });
        if (codes.size() < kLines) {
            state.SkipWithError("the store has fewer than 200 products");
            return;
        }
        if (!db->queryFirst(QStringLiteral("SELECT 1 FROM FORNECEDOR WHERE CODIGO = 1")))
            db->execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 1, 'BENCH')"));
        incominginvoice::Invoice inv;
        inv.number = QStringLiteral("777");
        inv.date = storeOf(state).lastDay;
        inv.obs = QStringLiteral("BENCH");
        inv.supplier = 1;
        for (int i = 0; i < kLines; ++i)
            inv.lines.push_back({codes[i], QString(), Currency::fromUnits(1 + i % 5), Currency::fromCents(1000 + i),
                                 Currency::fromCents(1990 + i)});
        const QString tidy[] = {QStringLiteral("DELETE FROM ESTFIC WHERE NFISCAL = 777 AND CAIXA IS NULL"),
                                QStringLiteral("DELETE FROM PAGFIC WHERE DUPLICATA STARTING WITH 'BENCH'"),
                                QStringLiteral("DELETE FROM PAGARQ WHERE DUPLICATA STARTING WITH 'BENCH'")};
        const auto f0 = std::chrono::steady_clock::now();
        const int foldedProducts = StockFolder::foldUnfolded(*db);
        const double firstFold = seconds(std::chrono::steady_clock::now() - f0);
        int round = 0;
        benchsupport::alternate(
            state,
            {.ours = [&] { benchmark::DoNotOptimize(incominginvoice::post(*db, inv).lines); },
             .bare =
                 [&] {
                     db->inTransaction([&](fb::Transaction& t) {
                         for (int k = 0; k < kTitles; ++k) {
                             const QString title = QStringLiteral("BENCHB%1-%2").arg(round).arg(k);
                             const fb::Params p{{QStringLiteral("D"), title},
                                                {QStringLiteral("E"), inv.date},
                                                {QStringLiteral("V"), inv.date.addDays(30)},
                                                {QStringLiteral("VALOR"), Currency::fromUnits(100)}};
                             benchmark::DoNotOptimize(t.queryFirst(kBareTaken, {{QStringLiteral("D"), title}}));
                             t.execute(kBarePayable, p);
                             t.execute(kBareEntry, p);
                         }
                         for (const incominginvoice::Line& l : inv.lines) {
                             const fb::Params code{{QStringLiteral("C"), l.code}};
                             benchmark::DoNotOptimize(t.queryFirst(kBareLock, code));
                             benchmark::DoNotOptimize(t.queryFirst(kBareStock, code));
                             t.execute(kBareLedger, {{QStringLiteral("C"), l.code},
                                                     {QStringLiteral("VALOR"), l.price},
                                                     {QStringLiteral("CUSTO"), l.cost.toDouble()},
                                                     {QStringLiteral("D"), inv.date},
                                                     {QStringLiteral("Q"), l.quantity}});
                             t.execute(kBareProduct, {{QStringLiteral("CUSTO"), l.cost},
                                                      {QStringLiteral("MEDIO"), l.cost},
                                                      {QStringLiteral("VALOR"), l.price},
                                                      {QStringLiteral("C"), l.code}});
                         }
                     });
                 },
             .between =
                 [&] {
                     ++round;
                     inv.titles.clear();
                     for (int k = 0; k < kTitles; ++k)
                         inv.titles.push_back({QStringLiteral("BENCH%1-%2").arg(round).arg(k),
                                               inv.date.addDays(30 * (k + 1)), Currency::fromUnits(100)});
                 },
             .afterEach =
                 [&] {
                     for (const QString& sql : tidy)
                         db->execute(sql);
                 }});
        state.counters["first_fold_s"] = firstFold;
        state.counters["first_fold_products"] = foldedProducts;
        state.counters["lines"] = kLines;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The background fold's first pass over a store never folded: every ledger
// row's delta left as it was written (the deltas are made again from the
// ledger before each run, untimed, one per row in the ledger's order).
// Argument 1 (way) 0: product after product, 200 a transaction, each read
// again after its commit (the pass before ranges); 1: the program's pass,
// ranges of products in table order.
void unfoldEverything(fb::Connection& db)
{
    db.inTransaction([](fb::Transaction& t) { t.execute(QStringLiteral("DELETE FROM ESTSALDO")); });
    stockbalance::collectAll(db);
    db.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) "
                                 "SELECT CODIGO, GCOL, GROW, COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0), 1 FROM ESTFIC"));
    });
}

int foldProductByProduct(fb::Connection& db)
{
    const QStringList codes = stockbalance::unfolded(db);
    constexpr int kBatch = 200;
    for (qsizetype from = 0; from < codes.size(); from += kBatch) {
        const QStringList batch = codes.mid(from, kBatch);
        db.inTransaction([&](fb::Transaction& t) {
            for (const QString& code : batch)
                stockbalance::fold(t, code);
        });
        stockbalance::collect(db, batch);
    }
    return int(codes.size());
}

void BM_FoldFirstPass(benchmark::State& state)
{
    fb::Connection* db = describedStore(state);
    if (!db)
        return;
    const QString kSums = QStringLiteral("SELECT CODIGO, GCOL, GROW, SUM(QUANT), SUM(LINHAS) FROM ESTSALDO "
                                         "GROUP BY CODIGO, GCOL, GROW HAVING SUM(QUANT) <> 0 OR SUM(LINHAS) <> 0");
    try {
        double pass = 0;
        std::int64_t products = 0, rowsBefore = 0, rowsAfter = 0;
        for (auto _ : state) {
            unfoldEverything(*db);
            const fb::Rows sumsBefore = db->query(kSums);
            rowsBefore = db->queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO"))->at(0).toLongLong();
            const auto a = std::chrono::steady_clock::now();
            products = state.range(1) == 0 ? foldProductByProduct(*db) : StockFolder::foldUnfolded(*db);
            const double took = seconds(std::chrono::steady_clock::now() - a);
            pass += took;
            state.SetIterationTime(took);
            rowsAfter = db->queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTSALDO"))->at(0).toLongLong();
            const fb::Rows sumsAfter = db->query(kSums);
            const auto sameRow = [](const fb::Row& x, const fb::Row& y) {
                for (int i = 0; i < x.size(); ++i)
                    if (!(x.at(i) == y.at(i)))
                        return false;
                return true;
            };
            if (!std::equal(sumsAfter.begin(), sumsAfter.end(), sumsBefore.begin(), sumsBefore.end(), sameRow)) {
                state.SkipWithError("the balances changed in the fold");
                return;
            }
        }
        state.counters["pass_s"] = pass / double(state.iterations());
        state.counters["products"] = double(products);
        state.counters["rows_before"] = double(rowsBefore);
        state.counters["rows_after"] = double(rowsAfter);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

const QString kLedgerSums = QStringLiteral(
    "SELECT CODIGO, GCOL, GROW, SUM(Q), SUM(L) FROM (SELECT CODIGO, GCOL, GROW, "
    "COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0) Q, 1 L FROM ESTFIC) GROUP BY CODIGO, GCOL, GROW "
    "HAVING SUM(Q) <> 0 OR SUM(L) <> 0");
const QString kBalanceSums = QStringLiteral("SELECT CODIGO, GCOL, GROW, SUM(QUANT), SUM(LINHAS) FROM ESTSALDO "
                                            "GROUP BY CODIGO, GCOL, GROW HAVING SUM(QUANT) <> 0 OR SUM(LINHAS) <> 0");

// Whether the balances equal the ledger's sums, cell by cell.
bool balancesEqualLedger(fb::Connection& db)
{
    const fb::Rows ledger = db.query(kLedgerSums);
    const fb::Rows balances = db.query(kBalanceSums);
    return std::equal(ledger.begin(), ledger.end(), balances.begin(), balances.end(),
                      [](const fb::Row& x, const fb::Row& y) {
                          for (int i = 0; i < x.size(); ++i)
                              if (!(x.at(i) == y.at(i)))
                                  return false;
                          return true;
                      });
}

const QString kWaitHistory = QStringLiteral("ESPERA BENCH");

// One pass transaction as before (waiting for rows like any transaction) or
// as now (never waiting). Whether every range was folded whole.
bool onePass(fb::Connection& db, const std::vector<stockbalance::CodeRange>& ranges, bool now)
{
    if (now)
        return StockFolder::foldPass(db, ranges);
    db.inTransaction([&](fb::Transaction& t) {
        for (const stockbalance::CodeRange& r : ranges)
            stockbalance::foldRange(t, r);
    });
    stockbalance::collect(db, ranges);
    return true;
}

// A hand movement's stock write: one ledger row and its product's fold, as
// before (inside the writer's transaction, read again once committed) or as
// now (stockbalance::foldWritten once committed). Its milliseconds, whole and
// the part after the writer's commit.
struct WriteTime {
    double whole = 0;
    double afterCommit = 0;
    double fold = 0; // of afterCommit, when timed apart (split)
};
WriteTime writeMovement(fb::Connection& db, const QString& code, bool now, bool split = false)
{
    const auto a = std::chrono::steady_clock::now();
    db.inTransaction([&](fb::Transaction& t) {
        stockledger::append(t, {code, QDate(2026, 1, 2), kWaitHistory, Currency::fromUnits(1), std::nullopt,
                                 std::nullopt, std::nullopt});
        if (!now)
            stockbalance::fold(t, code);
    });
    const auto b = std::chrono::steady_clock::now();
    auto folded = b;
    if (now && split) {
        // foldWritten's two steps, timed apart: the fold, then the read again.
        stockbalance::inNeverWaitingTransaction(db, [&](fb::Transaction& t) { stockbalance::fold(t, code); });
        folded = std::chrono::steady_clock::now();
        stockbalance::collect(db, code);
    } else if (now) {
        stockbalance::foldWritten(db, {code});
    } else {
        stockbalance::collect(db, code);
    }
    const auto c = std::chrono::steady_clock::now();
    return {seconds(c - a) * 1e3, seconds(c - b) * 1e3, seconds(folded - b) * 1e3};
}

void removeMovements(fb::Connection& db)
{
    db.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("DELETE FROM ESTFIC WHERE HISTORICO = :H"), {{QStringLiteral("H"), kWaitHistory}});
    });
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

// The background fold's first pass over a store never folded, while a writer
// on a connection of its own saves a hand movement every 250 ms on a product
// the pass's current transaction holds or is about to hold (the first product
// of one of its ranges, from 1 s after the transaction began). Argument 1
// (way) 0: as before: the writer folds inside its own transaction and the
// pass's transactions wait for rows like any other; 1: as now: the writer
// folds once committed and the passes, in transactions that never wait; 2:
// as 1, foldWritten's fold and its read again timed apart (writer_during_fold_*).
// writer_idle_*: the same writes on the same kind of product before the pass
// starts. The balances must equal the ledger afterwards.
void BM_WriterDuringFirstPass(benchmark::State& state)
{
    fb::Connection* db = describedStore(state);
    if (!db)
        return;
    const bool now = state.range(1) >= 1;
    const bool split = state.range(1) == 2;
    try {
        std::vector<double> idle, during, duringAfterCommit, duringFold;
        double pass = 0, longestTransaction = 0;
        int leftHeld = 0, transactions = 0;
        for (auto _ : state) {
            removeMovements(*db);
            unfoldEverything(*db);
            const std::vector<std::vector<stockbalance::CodeRange>> passes = StockFolder::plannedPasses(*db);
            transactions = int(passes.size());
            fb::Connection writerDb(db->settings());
            writerDb.connect();
            // Products the pass will come to, written before it starts.
            for (std::size_t i = 0; i < passes.size() && idle.size() < 20; ++i)
                for (std::size_t r = passes[i].size() / 2; r < passes[i].size() && idle.size() < 20; r += 7)
                    idle.push_back(writeMovement(writerDb, passes[i][r].last, now).whole);

            std::mutex mutex;
            const std::vector<stockbalance::CodeRange>* current = nullptr;
            std::chrono::steady_clock::time_point began;
            std::atomic<bool> finished{false};
            std::thread writer([&] {
                std::mt19937 random(7);
                while (!finished) {
                    QString code;
                    {
                        std::lock_guard lock(mutex);
                        if (current && std::chrono::steady_clock::now() - began >= std::chrono::seconds(1))
                            code = (*current)[random() % current->size()].first;
                    }
                    if (!code.isEmpty()) {
                        const WriteTime w = writeMovement(writerDb, code, now, split);
                        during.push_back(w.whole);
                        duringAfterCommit.push_back(w.afterCommit);
                        duringFold.push_back(w.fold);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                }
            });
            const auto a = std::chrono::steady_clock::now();
            for (const std::vector<stockbalance::CodeRange>& ranges : passes) {
                {
                    std::lock_guard lock(mutex);
                    current = &ranges;
                    began = std::chrono::steady_clock::now();
                }
                const auto t0 = std::chrono::steady_clock::now();
                leftHeld += onePass(*db, ranges, now) ? 0 : 1;
                longestTransaction = std::max(longestTransaction, seconds(std::chrono::steady_clock::now() - t0));
                std::lock_guard lock(mutex);
                current = nullptr;
            }
            pass += seconds(std::chrono::steady_clock::now() - a);
            finished = true;
            writer.join();
            // What a pass left to a writer's rows is folded as a later look would.
            StockFolder::foldUnfolded(*db);
            state.SetIterationTime(seconds(std::chrono::steady_clock::now() - a));
            if (!balancesEqualLedger(*db)) {
                state.SkipWithError("the balances differ from the ledger");
                return;
            }
            removeMovements(*db);
        }
        state.counters["pass_s"] = pass;
        state.counters["pass_longest_transaction_s"] = longestTransaction;
        state.counters["pass_transactions"] = transactions;
        state.counters["ranges_left_to_a_writer"] = leftHeld;
        state.counters["writes_during"] = double(during.size());
        state.counters["writer_during_median_ms"] = percentile(during, 0.5);
        state.counters["writer_during_worst_ms"] = percentile(during, 1.0);
        state.counters["writer_during_p90_ms"] = percentile(during, 0.9);
        state.counters["writer_during_after_commit_worst_ms"] = percentile(duringAfterCommit, 1.0);
        state.counters["writer_during_after_commit_median_ms"] = percentile(duringAfterCommit, 0.5);
        if (split) {
            state.counters["writer_during_fold_worst_ms"] = percentile(duringFold, 1.0);
            state.counters["writer_during_fold_p90_ms"] = percentile(duringFold, 0.9);
        }
        state.counters["writer_idle_median_ms"] = percentile(idle, 0.5);
        state.counters["writer_idle_worst_ms"] = percentile(idle, 1.0);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// Two terminals' first passes at once over a store never folded (after an
// upgrade every terminal's folder starts one), each on its own connection and
// planning its own ranges. Argument 1 (way) as above: 0 transactions that
// wait for each other's rows, 1 transactions that never wait, a range left at
// the first row the other holds. Each terminal's longest transaction and the
// wall time of both; what is left unfolded is folded afterwards (counted) and
// the balances must equal the ledger.
void BM_TwoTerminalsFirstPass(benchmark::State& state)
{
    fb::Connection* db = describedStore(state);
    if (!db)
        return;
    const bool now = state.range(1) == 1;
    try {
        double wall = 0, longest[2] = {0, 0}, took[2] = {0, 0};
        int left = 0;
        for (auto _ : state) {
            unfoldEverything(*db);
            std::latch start(2);
            QString errors[2];
            std::vector<std::thread> terminals;
            const auto a = std::chrono::steady_clock::now();
            for (int k = 0; k < 2; ++k)
                terminals.emplace_back([&, k] {
                    try {
                        fb::Connection own(db->settings());
                        own.connect();
                        start.arrive_and_wait();
                        const auto t0 = std::chrono::steady_clock::now();
                        for (const std::vector<stockbalance::CodeRange>& ranges : StockFolder::plannedPasses(own)) {
                            const auto t1 = std::chrono::steady_clock::now();
                            onePass(own, ranges, now);
                            longest[k] = std::max(longest[k], seconds(std::chrono::steady_clock::now() - t1));
                        }
                        took[k] = seconds(std::chrono::steady_clock::now() - t0);
                    } catch (const std::exception& e) {
                        errors[k] = QString::fromUtf8(e.what());
                    }
                });
            for (std::thread& t : terminals)
                t.join();
            wall = seconds(std::chrono::steady_clock::now() - a);
            state.SetIterationTime(wall);
            if (!errors[0].isEmpty() || !errors[1].isEmpty()) {
                state.SkipWithError(qPrintable(errors[0] + u' ' + errors[1]));
                return;
            }
            left = StockFolder::foldUnfolded(*db);
            if (!balancesEqualLedger(*db)) {
                state.SkipWithError("the balances differ from the ledger");
                return;
            }
        }
        state.counters["wall_s"] = wall;
        state.counters["terminal1_s"] = took[0];
        state.counters["terminal2_s"] = took[1];
        state.counters["terminal1_longest_transaction_s"] = longest[0];
        state.counters["terminal2_longest_transaction_s"] = longest[1];
        state.counters["products_left_unfolded"] = left;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_FoldFirstPass)->ArgNames({"old", "way"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_WriterDuringFirstPass)->ArgNames({"old", "way"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TwoTerminalsFirstPass)->ArgNames({"old", "way"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_IncomingInvoicePosting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
