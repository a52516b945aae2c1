// One customer's current-account statement on the young and the old store:
// the account's rows read and laid out as the window shows them (running
// balance, totals), beside the same indexed statement run bare, the two in
// alternating order. Program ÷ bare is what the module and the layout add;
// old ÷ young shows whether history costs anything.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "finance/CurrentAccountText.h"
#include "store/Receivables.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;

struct Probe {
    int customer = 0;
    std::int64_t rows = 0; // the customer's account rows
};

// A customer of the middle of the store's history who buys on credit.
Probe probeOf(fb::Connection& db)
{
    const std::int64_t middle = benchsupport::middleReceivableId(db);
    const auto row = db.queryFirst(QStringLiteral("select first 1 CODIGO from RECARQ where ID >= :ID and CODIGO > 1 "
                                                  "and BAIXA is null order by ID"),
                                   {{QStringLiteral("ID"), middle}});
    if (!row)
        return {};
    Probe p{row->at(0).toInt()};
    p.rows = db.queryFirst(QStringLiteral("select count(*) from RECARQ where CODIGO = :C and (BAIXA is null or "
                                          "VENCIMENTO is null)"),
                           {{QStringLiteral("C"), p.customer}})->at(0).toLongLong();
    return p;
}

QString statement(const char* name)
{
    return benchsupport::statementNamed(receivables::statements(), name);
}

void BM_AccountStatement(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const Probe p = probeOf(*db);
    const QString sql = statement("receivables: a customer's current account");
    const fb::Params customer{{QStringLiteral("CODIGO"), p.customer}};
    benchsupport::alternate(
        state, {.ours =
                    [&] {
                        const currentaccount::Statement st =
                            currentaccount::statement(receivables::accountStatement(*db, p.customer));
                        benchmark::DoNotOptimize(st.balance.raw() + st.lines.size());
                    },
                .bare =
                    [&] {
                        std::size_t rows = 0;
                        db->forEach(sql, customer, [&rows](const fb::Row&) { ++rows; });
                        benchmark::DoNotOptimize(rows);
                    }});
    benchsupport::describe(state, s);
    state.counters["store_receivables"] = double(s.receivables);
    state.counters["account_rows"] = double(p.rows);
}

} // namespace

BENCHMARK_CAPTURE(BM_AccountStatement, young, &benchdata::youngStore)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_AccountStatement, old, &benchdata::oldStore)->Unit(benchmark::kMicrosecond)->UseManualTime();
