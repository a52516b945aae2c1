// The seller commission report over a year of sales (every register, every
// seller, a fixed rate) beside the bare statements it reads: the period's
// sales and its sale lines, fetched and dropped. On the young store the year
// is its whole history; on the old one the last of five.

#include "support/RegisterBench.h"

#include "finance/Commissions.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace {

using benchdata::Store;
using Which = const Store& (*)();

commissions::Filters yearOf(const Store& s)
{
    commissions::Filters f;
    f.to = s.lastDay;
    f.from = s.lastDay.addDays(-364);
    f.firstRegister = 1;
    f.lastRegister = std::numeric_limits<int>::max();
    f.fixedRate = Currency::fromUnits(5);
    return f;
}

template <typename F>
void timed(benchmark::State& state, Which which, F&& body)
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    std::size_t lines = 0;
    try {
        for (auto _ : state) {
            lines = body(yearOf(s), *db);
            benchmark::DoNotOptimize(lines);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["lines"] = double(lines);
    benchsupport::describe(state, s);
}

void BM_CommissionYear(benchmark::State& state, Which which)
{
    timed(state, which, [](const commissions::Filters& f, fb::Connection& db) {
        return commissions::read(db, f).size();
    });
}

void BM_CommissionYearBare(benchmark::State& state, Which which)
{
    timed(state, which, [](const commissions::Filters& f, fb::Connection& db) {
        std::size_t sales = 0;
        std::size_t lines = 0;
        db.forEach(commissions::saleStatement(), commissions::params(f), [&sales](const fb::Row&) { ++sales; });
        db.forEach(commissions::lineStatement(false), commissions::params(f), [&lines](const fb::Row&) { ++lines; });
        benchmark::DoNotOptimize(sales);
        return lines;
    });
}

} // namespace

BENCHMARK_CAPTURE(BM_CommissionYear, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CommissionYearBare, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CommissionYear, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CommissionYearBare, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
