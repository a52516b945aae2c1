// The cash movement report (complete) of one register of 250 sales, on the
// young and on the old store, beside the bare statements it runs (the two in
// alternating order), each read to its last row: program ÷ bare is what reading the figures into Currency and
// laying out the text costs; old ÷ young shows whether history costs anything.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "pos/CashMovementReport.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;

void BM_CashReport(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const pos::CashReportStatements& sql = pos::cashReportStatements();
    const fb::Params params{{QStringLiteral("CAIXA"), s.bench.caixa}, {QStringLiteral("TERMINAL"), s.bench.terminal}};
    const QString* const withParams[] = {&sql.firstSaleDay, &sql.returns,  &sql.products,  &sql.freight, &sql.salePayments,
                                         &sql.expenses,     &sql.receipts, &sql.movements, &sql.sellers};
    benchsupport::alternate(
        state, {.ours =
                    [&] {
                        const pos::CashReportFigures f =
                            pos::readCashReportFigures(*db, s.bench.caixa, s.bench.terminal, true, s.bench.day);
                        const QStringList text = pos::cashReportText(f, {}, true, QDateTime(s.bench.day, QTime(18, 0)));
                        benchmark::DoNotOptimize(text.size());
                    },
                .bare =
                    [&] {
                        std::size_t rows = 0;
                        db->forEach(sql.forms, {}, [&](const fb::Row&) { ++rows; });
                        for (const QString* statement : withParams)
                            db->forEach(*statement, params, [&](const fb::Row&) { ++rows; });
                        benchmark::DoNotOptimize(rows);
                    }});
    benchsupport::describe(state, s);
}

// Before: the same statements as first written (sale-number range on the
// first index column, min over the date index, the kit joined on an expression).
void BM_CashReportBefore(benchmark::State& state, const Store& (*which)())
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    const pos::CashReportStatements& sql = pos::cashReportStatements();
    const QString first = QStringLiteral(
        "select min(DATA) as DATA from ESTFIC where CAIXA = :CAIXA and TERMINAL = :TERMINAL and NFISCAL > 0");
    const QString products = QString(sql.products)
                                 .replace(QStringLiteral("E.CODIGO starting with '/' and K.CODIGO = substring(E.CODIGO from 2)"),
                                          QStringLiteral("('/' || K.CODIGO) = E.CODIGO"))
                                 .replace(QStringLiteral("E.NFISCAL + 0 > 0"), QStringLiteral("E.NFISCAL > 0"));
    const QString payments = QString(sql.salePayments).replace(QStringLiteral("NFISCAL + 0 > 0"), QStringLiteral("NFISCAL > 0"));
    const fb::Params params{{QStringLiteral("CAIXA"), s.bench.caixa}, {QStringLiteral("TERMINAL"), s.bench.terminal}};
    const QString* const withParams[] = {&first,        &sql.returns,  &products,      &sql.freight, &payments,
                                         &sql.expenses, &sql.receipts, &sql.movements, &sql.sellers};
    for (auto _ : state) {
        std::size_t rows = 0;
        db->forEach(sql.forms, {}, [&](const fb::Row&) { ++rows; });
        for (const QString* statement : withParams)
            db->forEach(*statement, params, [&](const fb::Row&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
    benchsupport::describe(state, s);
}

} // namespace

BENCHMARK_CAPTURE(BM_CashReportBefore, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CashReportBefore, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CashReport, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_CashReport, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseManualTime();
