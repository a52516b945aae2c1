// The seller commission report over a year of sales (every register, every
// seller, a fixed rate) beside the bare statements it reads, the two in
// alternating order: the period's sales and its sale lines, fetched and
// dropped. On the young store the year is its whole history; on the old one
// the last of five.

#include "support/Alternate.h"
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

void BM_CommissionYear(benchmark::State& state, Which which)
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const commissions::Filters f = yearOf(s);
    std::size_t lines = 0;
    try {
        benchsupport::alternate(state, {.ours = [&] { lines = commissions::read(*db, f).size(); },
                                        .bare =
                                            [&] {
                                                std::size_t sales = 0, rows = 0;
                                                db->forEach(commissions::saleStatement(), commissions::params(f),
                                                            [&sales](const fb::Row&) { ++sales; });
                                                db->forEach(commissions::lineStatement(false), commissions::params(f),
                                                            [&rows](const fb::Row&) { ++rows; });
                                                benchmark::DoNotOptimize(sales + rows);
                                            }});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["lines"] = double(lines);
    benchsupport::describe(state, s);
}

} // namespace

BENCHMARK_CAPTURE(BM_CommissionYear, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_CommissionYear, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseManualTime();
