// The receivables window's reads on the young and the old store: one title by
// its number, then its customer's open totals and open titles, beside the same
// indexed statements run bare. Program ÷
// bare is what the module adds; old ÷ young shows whether history costs anything.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "store/Receivables.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;

struct Probe {
    QString number;
    int customer = 0;
    std::int64_t titles = 0; // the customer's, settled or open
};

// A title from the middle of the store's history, of a customer who buys on credit.
Probe probeOf(fb::Connection& db)
{
    const std::int64_t middle = benchsupport::middleReceivableId(db);
    const auto row = db.queryFirst(QStringLiteral("select first 1 DUPLICATA, CODIGO from RECARQ where ID >= :ID and "
                                                  "CODIGO > 1 order by ID"),
                                   {{QStringLiteral("ID"), middle}});
    if (!row)
        return {};
    Probe p{row->at(0).toString(), row->at(1).toInt()};
    p.titles = db.queryFirst(QStringLiteral("select count(*) from RECARQ where CODIGO = :C"),
                             {{QStringLiteral("C"), p.customer}})->at(0).toLongLong();
    return p;
}

QString statement(const char* name)
{
    return benchsupport::statementNamed(receivables::statements(), name);
}

// The look-ups a title's window makes beside the module's own statements run
// bare, the two in alternating order.
void BM_TitleLookUp(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const Probe p = probeOf(*db);
    const QString byNumber = statement("receivables: a title by number");
    const QString toFall = statement("receivables: a customer's titles to fall due");
    const QString due = statement("receivables: a customer's titles due");
    const QString open = statement("receivables: a customer's open receivables");
    const fb::Params number{{QStringLiteral("DUPLICATA"), p.number}};
    const fb::Params customer{{QStringLiteral("CODIGO"), p.customer}};
    const fb::Params dated{{QStringLiteral("CODIGO"), p.customer}, {QStringLiteral("HOJE"), s.lastDay}};
    benchsupport::alternate(
        state, {.ours =
                    [&] {
                        const auto title = receivables::titleByNumber(*db, p.number);
                        const auto totals = receivables::customerTotals(*db, p.customer, s.lastDay);
                        const auto openRows =
                            receivables::openTitles(*db, p.customer, receivables::TitleOrder::ByNumber);
                        benchmark::DoNotOptimize(title.has_value() + totals.total().raw() + openRows.size());
                    },
                .bare =
                    [&] {
                        std::size_t rows = 0;
                        const auto count = [&rows](const fb::Row&) { ++rows; };
                        db->forEach(byNumber, number, count);
                        db->forEach(toFall, dated, count);
                        db->forEach(due, dated, count);
                        db->forEach(open, customer, count);
                        benchmark::DoNotOptimize(rows);
                    }});
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
    state.counters["customer_titles"] = double(p.titles);
}

} // namespace

BENCHMARK_CAPTURE(BM_TitleLookUp, young, &benchdata::youngStore)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_TitleLookUp, old, &benchdata::oldStore)->Unit(benchmark::kMicrosecond)->UseManualTime();
