// The current stock print on the old store (100 000 products) with 5 000 of
// them kept by size and colour: the program's run (products and their stock,
// the cells of every grid product in one grouped read, the text lines and the
// report laid out) beside the two bare statements it stands on, on the young
// store (argument 0) and the old one (1): the product's balance is its folded
// row plus the few deltas sold since, so the old store must not cost more. The
// stores are generated with every sale's delta unfolded; the program's
// background fold folds them in its first quiet moments, and so does the
// benchmark before timing. The grid products are made for the run and put
// back afterwards, so the store other benchmarks read is left as it was.

#include "support/RegisterBench.h"

#include "registers/StockListingReports.h"
#include "registers/StockListings.h"
#include "registers/StockPrintText.h"
#include "store/StockFolder.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

constexpr int kGridProducts = 5000;
const QString kBenchHistory = QStringLiteral("GRADE BENCH");

void ensureGui()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vendiro_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// The last 5 000 products become grid products with three cells of stock each.
void makeGrids(fb::Connection& db)
{
    db.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("UPDATE PRODUTOS SET GRADE = 'S', GRADECOL = '6@P@M@G@GG@XG@', "
                                 "GRADEROW = '4@AZUL@VERDE@PRETO@' WHERE ID > :FROM"),
                  {{QStringLiteral("FROM"), 100000 - kGridProducts}});
        t.execute(QStringLiteral(
                      "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, GCOL, GROW) "
                      "SELECT 0, P.CODIGO, DATE '2024-01-02', :H, 3, 0, C.GC, C.GR FROM PRODUTOS P CROSS JOIN "
                      "(SELECT 1 AS GC, 1 AS GR FROM RDB$DATABASE UNION ALL SELECT 3, 2 FROM RDB$DATABASE "
                      "UNION ALL SELECT 5, 3 FROM RDB$DATABASE) C WHERE P.ID > :FROM"),
                  {{QStringLiteral("H"), kBenchHistory}, {QStringLiteral("FROM"), 100000 - kGridProducts}});
    });
}

void putBack(fb::Connection& db)
{
    db.inTransaction([](fb::Transaction& t) {
        t.execute(QStringLiteral("DELETE FROM ESTFIC WHERE HISTORICO = :H AND DATA = DATE '2024-01-02'"),
                  {{QStringLiteral("H"), kBenchHistory}});
        t.execute(QStringLiteral("UPDATE PRODUTOS SET GRADE = 'N', GRADECOL = NULL, GRADEROW = NULL WHERE ID > :FROM"),
                  {{QStringLiteral("FROM"), 100000 - kGridProducts}});
    });
}

template <typename F>
void withGrids(benchmark::State& state, F&& body)
{
    const benchdata::Store& s = state.range(0) == 0 ? benchdata::youngStore() : benchdata::oldStore();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    try {
        StockFolder::foldUnfolded(*db);
        makeGrids(*db);
        StockFolder::foldUnfolded(*db);
        for (auto _ : state)
            benchmark::DoNotOptimize(body(*db));
        putBack(*db);
    } catch (const std::exception& e) {
        try {
            putBack(*db);
        } catch (...) {
        }
        state.SkipWithError(e.what());
    }
    benchsupport::describe(state, s);
}

void BM_StockPrint(benchmark::State& state)
{
    ensureGui();
    withGrids(state, [](fb::Connection& db) {
        const auto lines = stockprint::buildLines(stocklistings::readStockPrint(db, std::nullopt), false);
        auto form = stocklistingreports::stockPrint(QStringLiteral("LOJA"), lines);
        return form->report().render().pageCount();
    });
}

void BM_StockPrintBare(benchmark::State& state)
{
    withGrids(state, [](fb::Connection& db) {
        std::size_t rows = 0;
        db.forEach(stocklistings::stockPrintStatement(false), {}, [&rows](const fb::Row&) { ++rows; });
        db.forEach(stocklistings::stockPrintCellsStatement(false), {}, [&rows](const fb::Row&) { ++rows; });
        return rows;
    });
}

} // namespace

BENCHMARK(BM_StockPrint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_StockPrintBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
