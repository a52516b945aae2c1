// Table A raised 10 % over every product of the old store (100 000 products):
// the program's update (one statement, rounded to cents, in one transaction)
// beside the bare UPDATE in the same run, the two in alternating order. The
// prices are put back from a copy after each, untimed, so each starts from
// the same prices and the kept store's prices end as they began.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "platform/firebird/Connection.h"
#include "registers/PriceUpdate.h"

#include <benchmark/benchmark.h>

namespace {

const QString kBare = QStringLiteral("UPDATE PRODUTOS SET VALOR = VALOR * 1.1");
const QString kRestore = QStringLiteral(
    "MERGE INTO PRODUTOS P USING BENCH_PRECOS B ON P.ID = B.ID WHEN MATCHED THEN UPDATE SET VALOR = B.VALOR");

void keepPrices(fb::Connection& db)
{
    if (!db.queryFirst(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'BENCH_PRECOS'")))
        db.execute(QStringLiteral("CREATE TABLE BENCH_PRECOS (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(18,4))"));
    db.execute(QStringLiteral("DELETE FROM BENCH_PRECOS"));
    db.execute(QStringLiteral("INSERT INTO BENCH_PRECOS (ID, VALOR) SELECT ID, VALOR FROM PRODUTOS"));
}

void BM_PriceUpdateTableA(benchmark::State& state)
{
    const benchdata::Store& s = benchdata::oldStore();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    benchsupport::describe(state, s);
    try {
        keepPrices(*db);
        const auto products = db->queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS"))->at(0).toLongLong();
        int changed = 0;
        const benchsupport::Alternated a = benchsupport::alternate(
            state, {.ours = [&] { changed = priceupdate::raiseTableA(*db, std::nullopt, Currency::fromUnits(10)); },
                    .bare = [&] { db->inTransaction([&](fb::Transaction& t) { t.execute(kBare); }); },
                    .afterEach = [&] { db->execute(kRestore); }});
        state.counters["products"] = double(products);
        state.counters["changed"] = changed;
        state.counters["program_ms"] = a.oursMedian * 1000;
        // The copy's table stays (its statements are still prepared); only its rows go.
        db->execute(QStringLiteral("DELETE FROM BENCH_PRECOS"));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_PriceUpdateTableA)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
