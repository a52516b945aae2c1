// The receivables window's reads on the young and the old store (500 000
// receivables): one title by its number, then its customer's open totals and
// open titles, beside the bare indexed statements they stand on. Program ÷
// bare is what the module adds; old ÷ young shows whether history costs anything.

#include "support/RegisterBench.h"

#include "foundation/Receivables.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;

struct Probe {
    QString number;
    int customer = 0;
};

// A title from the middle of the store's history, of a customer who buys on credit.
Probe probeOf(fb::Connection& db)
{
    const auto top = db.queryFirst(QStringLiteral("select max(ID) from RECARQ"));
    const std::int64_t middle = top ? top->at(0).toLongLong() / 2 : 0;
    const auto row = db.queryFirst(QStringLiteral("select first 1 DUPLICATA, CODIGO from RECARQ where ID >= :ID and "
                                                  "CODIGO > 1 order by ID"),
                                   {{QStringLiteral("ID"), middle}});
    return row ? Probe{row->at(0).toString(), row->at(1).toInt()} : Probe{};
}

void BM_TitleLookUp(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const Probe p = probeOf(*db);
    for (auto _ : state) {
        const auto title = receivables::titleByNumber(*db, p.number);
        const auto totals = receivables::customerTotals(*db, p.customer, s.lastDay);
        const auto open = receivables::openReceivables(*db, p.customer);
        benchmark::DoNotOptimize(title.has_value() + totals.total().raw() + open.size());
    }
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
}

void BM_TitleLookUpBare(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const Probe p = probeOf(*db);
    const fb::Params number{{QStringLiteral("D"), p.number}};
    const fb::Params customer{{QStringLiteral("C"), p.customer}};
    const fb::Params dated{{QStringLiteral("C"), p.customer}, {QStringLiteral("H"), s.lastDay}};
    for (auto _ : state) {
        std::size_t rows = 0;
        const auto count = [&rows](const fb::Row&) { ++rows; };
        db->forEach(QStringLiteral("select ID from RECARQ where DUPLICATA = :D"), number, count);
        db->forEach(QStringLiteral("select sum(VALOR) from RECARQ where CODIGO = :C and BAIXA is null and "
                                   "VENCIMENTO > :H"), dated, count);
        db->forEach(QStringLiteral("select sum(VALOR) from RECARQ where CODIGO = :C and BAIXA is null and "
                                   "VENCIMENTO <= :H"), dated, count);
        db->forEach(QStringLiteral("select DUPLICATA, VALOR from RECARQ where CODIGO = :C and BAIXA is null"),
                    customer, count);
        benchmark::DoNotOptimize(rows);
    }
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
}

} // namespace

BENCHMARK_CAPTURE(BM_TitleLookUp, young, &benchdata::youngStore)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TitleLookUpBare, young, &benchdata::youngStore)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TitleLookUp, old, &benchdata::oldStore)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TitleLookUpBare, old, &benchdata::oldStore)->Unit(benchmark::kMicrosecond)->UseRealTime();
