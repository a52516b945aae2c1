// The period result (its query, every line costed to the cent, the group and
// grand totals) over the last month and the last year of the old store, beside
// the bare statement returning the same rows, fetched and dropped. Each
// iteration times ours, then the bare statement, on the same attachment, so
// both see the same cache and load; the ratio is ours ÷ bare. The ledger rows
// each run reads (the engine's own record counters) are set beside the rows
// the period holds: a read outside the period would show as more.

#include "support/RegisterBench.h"

#include "reports/PeriodResult.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using benchdata::Store;
using Clock = std::chrono::steady_clock;

enum class Span { Month, Year };

periodresult::Period periodOf(const Store& s, Span span)
{
    const QDate end = s.lastDay;
    return {span == Span::Month ? end.addDays(1 - end.day()) : end.addDays(-364), end};
}

const QString& statement()
{
    static const QString sql = periodresult::statements().front().sql;
    return sql;
}

fb::Params params(const periodresult::Period& p)
{
    return {{QStringLiteral("DATA_INICIAL"), p.inicial}, {QStringLiteral("DATA_FINAL"), p.final}};
}

// ESTFIC records this attachment has read so far, by index or in sequence.
std::int64_t ledgerReads(fb::Connection& db)
{
    const auto row = db.queryFirst(QStringLiteral(
        "select coalesce(sum(R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS), 0) from MON$ATTACHMENTS A "
        "join MON$TABLE_STATS T on T.MON$STAT_ID = A.MON$STAT_ID "
        "join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
        "where A.MON$ATTACHMENT_ID = current_connection and T.MON$TABLE_NAME = 'ESTFIC'"));
    return row ? row->at(0).toLongLong() : 0;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_PeriodResult(benchmark::State& state, Span span)
{
    const Store& s = benchdata::oldStore();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const periodresult::Period period = periodOf(s, span);
    double ours = 0;
    double bare = 0;
    std::size_t lines = 0;
    std::int64_t bareRows = 0;
    try {
        const std::int64_t inPeriod =
            db->queryFirst(QStringLiteral("select count(*) from ESTFIC where DATA between :DATA_INICIAL and :DATA_FINAL"),
                           params(period))
                ->at(0)
                .toLongLong();
        const std::int64_t readsBefore = ledgerReads(*db);
        periodresult::read(*db, period);
        const std::int64_t readsOneRun = ledgerReads(*db) - readsBefore;

        for (auto _ : state) {
            const Clock::time_point a = Clock::now();
            const std::vector<periodresult::Line> read = periodresult::read(*db, period);
            const periodresult::Totals totals = periodresult::totalsOf(read);
            benchmark::DoNotOptimize(totals.grand.resultado);
            lines = read.size();
            const double oursMs = millisecondsSince(a);

            const Clock::time_point b = Clock::now();
            bareRows = 0;
            db->forEach(statement(), params(period), [&bareRows](const fb::Row&) { ++bareRows; });
            const double bareMs = millisecondsSince(b);

            ours += oursMs;
            bare += bareMs;
            state.SetIterationTime(oursMs / 1000.0);
        }
        state.counters["ledger_rows_in_period"] = double(inPeriod);
        state.counters["ledger_reads_per_run"] = double(readsOneRun);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double n = double(state.iterations());
    state.counters["lines"] = double(lines);
    state.counters["bare_rows"] = double(bareRows);
    state.counters["ours_ms"] = ours / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    benchsupport::describe(state, s);
}

} // namespace

BENCHMARK_CAPTURE(BM_PeriodResult, month_old, Span::Month)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PeriodResult, year_old, Span::Year)->Unit(benchmark::kMillisecond)->UseManualTime();
