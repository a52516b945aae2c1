// The issued-titles listing's data preparation for one month (the store's
// last), on the young and the old store, beside its statement run bare with
// the same values, the two in alternating order: program ÷ bare is what reading the rows into the report's
// table adds; old ÷ young shows whether five years of titles cost anything.

#include "support/Alternate.h"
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
    benchsupport::alternate(state, {.ours =
                                        [&] {
                                            const report::Table t = rl::read(*db, q);
                                            rows = t.rowCount();
                                            benchmark::DoNotOptimize(rows);
                                        },
                                    .bare =
                                        [&] {
                                            std::size_t bare = 0;
                                            db->forEach(q.sql, q.params, [&bare](const fb::Row&) { ++bare; });
                                            benchmark::DoNotOptimize(bare);
                                        }});
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
    state.counters["month_titles"] = double(rows);
}

} // namespace

BENCHMARK_CAPTURE(BM_IssuedListing, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_IssuedListing, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseManualTime();
