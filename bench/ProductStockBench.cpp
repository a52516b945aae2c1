// The stock figures the product register shows, on a store of 100 000
// products and 2 000 000 ledger rows: the balance of the busiest product
// (50 000 rows), the per-cell balance of a grid product, and the balance at a
// date, each beside the bare indexed statements it stands on.
// VENDIRO_BENCH_LEDGER_ROWS makes the ledger smaller (the busiest product
// keeps its share of one row in forty).

#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "registers/InitialStock.h"
#include "store/StockBalance.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

namespace {

// Times product stock readings against hand-written SQL on a generated Firebird store. All
// benchmarks go through store(), which opens or generates the database on its first call and keeps
// it for the process. Each benchmark hands sideBySide three callables: the library call, the bare
// statements and a reading of the ledger itself. sideBySide warms up the first two, alternates
// them in the timed loop and reports the library call as the iteration time; the other figures go
// into counters.
constexpr int kProducts = 100000;
const QString kBusiest = QStringLiteral("000777");
const QString kGrid = QStringLiteral("000778");

int ledgerRows()
{
    // An unset, unreadable, zero or negative value falls back to 2 000 000. With 400 000 the
    // busiest product gets 400 000 / 40 = 10 000 rows.
    const int rows = qEnvironmentVariableIntValue("VENDIRO_BENCH_LEDGER_ROWS");
    return rows > 0 ? rows : 2000000;
}

struct Store : benchsupport::KeptStore {
    int busiestRows = 0, gridRows = 0;
};

QString code(int n)
{
    // Pads to six digits, so 777 becomes 000777 and equals kBusiest; kProducts itself just fills
    // the width.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

void fill(const fb::ConnectionSettings& settings, Store& st)
{
    fb::Connection db(settings);
    // The balances are rebuilt once at the end, as the upgrade does on an old store.
    db.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO INACTIVE"));
    // The fixed seed and the plain % keep the data repeatable: the same ledger size draws the same
    // rows on each generation.
    std::mt19937 random(20);
    {
        fb::Transaction t = db.begin();
        const QString product = QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, UNIDADE, VALOR, GRADE) "
                                               "VALUES (:ID, :C, :N, 'UN', 10, :G)");
        for (int i = 1; i <= kProducts; ++i)
            t.execute(product, {{QStringLiteral("ID"), i}, {QStringLiteral("C"), code(i)},
                                {QStringLiteral("N"), QStringLiteral("PRODUTO %1").arg(i)},
                                {QStringLiteral("G"), code(i) == kGrid ? QStringLiteral("S") : QStringLiteral("N")}});
        t.commit();
    }
    const int rows = ledgerRows();
    const QString ledger = QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, GCOL, GROW) "
                                          "VALUES (1, :C, :D, 'BENCH', :E, :S, :GC, :GR)");
    const QDate first(2021, 1, 1);
    // Five years of rows in date order, the busiest product one row in forty.
    for (int done = 0; done < rows;) {
        fb::Transaction t = db.begin();
        // Commits after each 50 000 rows while done runs on across the batches: 120 000 rows make
        // two full transactions and one of 20 000.
        for (int k = 0; k < 50000 && done < rows; ++k, ++done) {
            QString c;
            fb::Value gcol, grow;
            if (done % 40 == 0) {
                c = kBusiest;
                ++st.busiestRows;
            } else if (done % 100 == 1) {
                // A row with done % 100 == 1 is odd, so it is never a multiple of 40 and the two
                // series don't compete. 2 000 000 rows give 20 000 here.
                c = kGrid;
                ++st.gridRows;
                if (random() % 10) { // a few rows without a cell
                    gcol = 1 + int(random() % 4);
                    grow = 1 + int(random() % 3);
                }
            } else {
                c = code(1 + int(random() % kProducts));
            }
            const bool in = random() % 4 == 0;
            // One row in four brings in 1 to 50 units, the others take out 1 to 5. Four rows add
            // 25.5 - 3 * 3 = 16.5 on average, so balances tend to grow.
            const int q = 1 + int(random() % (in ? 50 : 5));
            // Row 1 000 000 of 2 000 000 is dated 912 days after the first. The product is taken
            // in qint64 because 1 999 999 * 1825 is about 3.65 billion, too much for a 32-bit int.
            t.execute(ledger, {{QStringLiteral("C"), c},
                               {QStringLiteral("D"), first.addDays(qint64(done) * 1825 / rows)},
                               {QStringLiteral("E"), in ? q : 0},
                               {QStringLiteral("S"), in ? 0 : q},
                               {QStringLiteral("GC"), gcol},
                               {QStringLiteral("GR"), grow}});
        }
        t.commit();
    }
    db.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO ACTIVE"));
    // Has to follow the last ledger commit: the rows went in with the trigger off, so the balances
    // depend on this pass.
    stockbalance::rebuild(db);
    // Firebird doesn't refresh index selectivity as rows are inserted; without this the optimizer
    // would plan with figures from before the fill.
    db.execute(QStringLiteral("SET STATISTICS INDEX IDX_ESTFIC_CODIGO_DATA"));
}

Store& store()
{
    // A function-local static, so the store is opened once, by the first benchmark that asks, and
    // later calls get the same object.
    static const std::unique_ptr<Store> s = [] {
        auto st = std::make_unique<Store>();
        const auto count = [](fb::Connection& db, const QString& code) {
            // COUNT without GROUP BY returns one row even for an unknown code, so the result can
            // be dereferenced unchecked.
            return db.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = :C"),
                                 {{QStringLiteral("C"), code}})->at(0).toInt();
        };
        // The folder name carries both sizes, so a smaller ledger gets its own store. A change to
        // what fill writes doesn't show in it: raise v1 then, or a kept store with the old data is
        // reused. The callbacks capture the local st by reference and are valid only during this
        // call.
        benchsupport::openKeptStore(
            *st, {.folder = QDir(QStringLiteral(VENDIRO_BENCH_DATA_DIR))
                                .filePath(QStringLiteral("product-stock/p%1-l%2-v1").arg(kProducts).arg(ledgerRows())),
                  .fileName = QStringLiteral("LOJA.FDB"),
                  .generating = QStringLiteral("%1 products and %2 ledger rows").arg(kProducts).arg(ledgerRows()),
                  .generate = [&](const fb::ConnectionSettings& settings) { fill(settings, *st); },
                  .reusing = [&](fb::Connection& db) {
                      // fill doesn't run for a kept store, so the counts it would have left in st
                      // are read from the ledger.
                      st->busiestRows = count(db, kBusiest);
                      st->gridRows = count(db, kGrid);
                  }});
        return st;
    }();
    return *s;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Ours and the bare statements in turns (so the load of the machine weighs on
// both alike); ours is the iteration's time.
void sideBySide(benchmark::State& state, const std::function<void(fb::Connection&)>& ours,
                const std::function<void(fb::Connection&)>& bare, const std::function<void(fb::Connection&)>& history)
{
    if (!benchsupport::ready(state, store()))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        // One untimed run of each side, so that first-run costs such as loading pages into the
        // cache stay out of the averages.
        ours(db);
        bare(db);
        double tOurs = 0, tBare = 0;
        std::size_t turn = 0;
        for (auto _ : state) {
            const bool oursFirst = turn++ % 2 == 0;
            double mine = 0;
            for (int side = 0; side < 2; ++side) {
                // Turn 0 has oursFirst true: side 0 runs ours, side 1 bare. Turn 1 has it false,
                // and the comparison swaps them.
                const bool runOurs = (side == 0) == oursFirst;
                const auto a = std::chrono::steady_clock::now();
                (runOurs ? ours : bare)(db);
                const double s = seconds(std::chrono::steady_clock::now() - a);
                (runOurs ? tOurs : tBare) += s;
                if (runOurs)
                    mine = s;
            }
            // Takes seconds, and counts only because the benchmarks are registered with
            // UseManualTime.
            state.SetIterationTime(mine);
        }
        // The whole-history reading, timed apart, for scale.
        const auto a = std::chrono::steady_clock::now();
        history(db);
        const double tHistory = seconds(std::chrono::steady_clock::now() - a);
        const double n = double(state.iterations());
        // Totals in seconds become microseconds per iteration: 0.5 s over 1000 iterations gives
        // 500. The zero checks here and below keep a division by zero out of the counters.
        state.counters["ours_us"] = n ? tOurs / n * 1e6 : 0;
        state.counters["bare_us"] = n ? tBare / n * 1e6 : 0;
        state.counters["ratio_to_bare"] = tBare > 0 ? tOurs / tBare : 0;
        state.counters["ledger_scan_us"] = tHistory * 1e6;
        state.counters["busiest_rows"] = store().busiestRows;
        state.counters["grid_rows"] = store().gridRows;
        state.counters["ledger_rows"] = ledgerRows();
        state.counters["generation_s"] = store().generationSeconds;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// Namespace-scope objects are initialised in order of definition, so these two must stay below the
// codes they copy.
const fb::Params busiest{{QStringLiteral("C"), kBusiest}};
const fb::Params grid{{QStringLiteral("C"), kGrid}};

void BM_BusiestProductBalance(benchmark::State& state)
{
    sideBySide(
        state, [](fb::Connection& db) { benchmark::DoNotOptimize(stockbalance::total(db, kBusiest)); },
        [](fb::Connection& db) {
            benchmark::DoNotOptimize(db.queryFirst(QStringLiteral("SELECT COALESCE(SUM(QUANT), 0) FROM ESTSALDO WHERE CODIGO = :C"), busiest));
        },
        [](fb::Connection& db) {
            // Each SUM has its own COALESCE, since a sum over no rows is null and would make the
            // whole difference null.
            benchmark::DoNotOptimize(db.queryFirst(
                QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC WHERE CODIGO = :C"), busiest));
        });
}

void BM_GridProductCells(benchmark::State& state)
{
    sideBySide(
        state, [](fb::Connection& db) { benchmark::DoNotOptimize(stockbalance::grid(db, kGrid)); },
        [](fb::Connection& db) {
            benchmark::DoNotOptimize(db.query(QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0) FROM ESTSALDO "
                                                             "WHERE CODIGO = :C GROUP BY GCOL, GROW"), grid));
        },
        [](fb::Connection& db) {
            // GROUP BY puts rows with null cells into one group of their own, so the 4 by 3 grid
            // can give up to 13 groups.
            benchmark::DoNotOptimize(db.query(QStringLiteral("SELECT GCOL, GROW, SUM(ENTRADA), SUM(SAIDA) FROM ESTFIC "
                                                             "WHERE CODIGO = :C GROUP BY GCOL, GROW"), grid));
        });
}

// A month back on the busiest product: only the month's rows are read.
void BM_BusiestProductBalanceAMonthAgo(benchmark::State& state)
{
    // Tied to the 1825 days over which fill spreads the ledger: this is 2021-01-01 plus 1795 days,
    // 2025-12-01. On the full ledger the last row falls on 2025-12-30, which leaves about 790 rows
    // of the busiest product after the day.
    const QDate day = QDate(2021, 1, 1).addDays(1825 - 30);
    sideBySide(
        state, [day](fb::Connection& db) { benchmark::DoNotOptimize(stockbalance::totalAt(db, kBusiest, day)); },
        [day](fb::Connection& db) {
            benchmark::DoNotOptimize(db.queryFirst(QStringLiteral("SELECT COALESCE(SUM(QUANT), 0) FROM ESTSALDO WHERE CODIGO = :C"), busiest));
            // The balance at a date is today's less the net movement after it: 500 now, with 40 in
            // and 15 out since, was 475. The bare side runs both reads but leaves out the
            // subtraction.
            benchmark::DoNotOptimize(db.queryFirst(
                QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC WHERE CODIGO = :C AND DATA > :D"),
                {{QStringLiteral("C"), kBusiest}, {QStringLiteral("D"), day}}));
        },
        [day](fb::Connection& db) {
            benchmark::DoNotOptimize(db.queryFirst(
                QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC WHERE CODIGO = :C AND DATA <= :D"),
                {{QStringLiteral("C"), kBusiest}, {QStringLiteral("D"), day}}));
        });
}

void BM_BusiestProductHasRows(benchmark::State& state)
{
    sideBySide(
        state, [](fb::Connection& db) { benchmark::DoNotOptimize(initialstock::wanted(db, kBusiest)); },
        [](fb::Connection& db) {
            // The order lets Firebird walk an index on CODIGO and DATA and stop at the first
            // entry.
            benchmark::DoNotOptimize(
                db.queryFirst(QStringLiteral("SELECT FIRST 1 1 FROM ESTFIC WHERE CODIGO = :C ORDER BY CODIGO, DATA"), busiest));
        },
        [](fb::Connection& db) {
            // The same question without the order gathers all the product's rows first.
            benchmark::DoNotOptimize(db.queryFirst(QStringLiteral("SELECT FIRST 1 1 FROM ESTFIC WHERE CODIGO = :C"), busiest));
        });
}

} // namespace

// With manual time the one-second minimum counts only our side, so a run lasts longer than that on
// the clock.
BENCHMARK(BM_BusiestProductBalance)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_GridProductCells)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BusiestProductBalanceAMonthAgo)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BusiestProductHasRows)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
