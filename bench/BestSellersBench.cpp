// The best sellers of a year (the ranked statement, read into the report's
// rows with their average prices) beside the bare statement returning the
// same rows, fetched and dropped. The two are timed alternately in each
// iteration, so a load that comes and goes weighs on both alike. The label is
// the statement's plan: the ledger is read through its date index, only the
// period's rows.

#include "support/RegisterBench.h"

#include "reports/BestSellers.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using benchdata::Store;
using Which = const Store& (*)();
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_BestSellersYear(benchmark::State& state, Which which)
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const bestsellers::Period year{s.lastDay.addDays(-364), s.lastDay};
    double ours = 0, bare = 0;
    std::size_t rows = 0, bareRows = 0;
    std::int64_t rounds = 0;
    try {
        state.SetLabel(db->plan(bestsellers::statement()).simplified().toStdString());
        // One untimed round, so neither side pays for the first read of the period's pages.
        bestsellers::read(*db, year);
        for (auto _ : state) {
            const Clock::time_point a = Clock::now();
            const std::vector<bestsellers::Row> ranked = bestsellers::read(*db, year);
            rows = ranked.size();
            benchmark::DoNotOptimize(ranked.data());
            const double o = secondsSince(a);

            const Clock::time_point b = Clock::now();
            bareRows = 0;
            db->forEach(bestsellers::statement(), bestsellers::params(year), [&bareRows](const fb::Row&) { ++bareRows; });
            const double r = secondsSince(b);

            ours += o;
            bare += r;
            ++rounds;
            state.SetIterationTime(o + r);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (rows != bareRows)
        state.SkipWithError("the two reads returned different rows");
    state.counters["rows"] = double(rows);
    state.counters["ours_ms"] = rounds ? ours / double(rounds) * 1000 : 0;
    state.counters["bare_ms"] = rounds ? bare / double(rounds) * 1000 : 0;
    state.counters["ours_per_bare"] = bare > 0 ? ours / bare : 0;
    benchsupport::describe(state, s);
}

} // namespace

BENCHMARK_CAPTURE(BM_BestSellersYear, young, &benchdata::youngStore)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_BestSellersYear, old, &benchdata::oldStore)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
