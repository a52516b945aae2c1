// The issued-titles listing's data preparation for one month (the store's
// last), on the young and the old store, beside its statement run bare with
// the same values: program ÷ bare is what reading the rows into the report's
// table adds; old ÷ young shows whether five years of titles cost anything.

#include "support/RegisterBench.h"

#include "finance/ReceivableListings.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;
namespace rl = receivablelistings;

rl::Query monthOf(const Store& s)
{
    const QDate last = s.lastDay;
    return rl::issuedQuery({{QDate(last.year(), last.month(), 1), last}, rl::DateColumn::Issue, 0, rl::Situation::All, {}});
}

void BM_IssuedListing(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const rl::Query q = monthOf(s);
    int rows = 0;
    for (auto _ : state) {
        const report::Table t = rl::read(*db, q);
        rows = t.rowCount();
        benchmark::DoNotOptimize(rows);
    }
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
    state.counters["month_titles"] = double(rows);
}

void BM_IssuedListingBare(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const rl::Query q = monthOf(s);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        db->forEach(q.sql, q.params, [&rows](const fb::Row&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
    state.counters["month_titles"] = double(rows);
}

} // namespace

BENCHMARK_CAPTURE(BM_IssuedListing, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IssuedListingBare, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IssuedListing, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_IssuedListingBare, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
