// The register listings on the young and on the old store, each beside the
// bare statements it stands on, the two timed in alternating order: sales of
// one register (every terminal's register of that number), closing by payment
// form (one register of one terminal, each sale's ledger rows), withdrawals
// and openings of a range of five registers, and the takings of the last 30
// days. The register and the
// period are of the same size in both stores.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "kit/ReportHouse.h"
#include "pos/UnitFecDiaPag.h"
#include "pos/UnitFecMes.h"
#include "pos/UnitListAber.h"
#include "pos/UnitListSang.h"
#include "pos/UnitVenDia.h"

#include <benchmark/benchmark.h>

namespace {

using benchdata::Store;
using Which = const Store& (*)();

template <typename F>
void timed(benchmark::State& state, Which which, F&& body)
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    try {
        for (auto _ : state)
            benchmark::DoNotOptimize(body(s, *db));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    benchsupport::describe(state, s);
}

// A listing and its bare statements, in alternating order.
template <typename Ours, typename Bare>
void pair(benchmark::State& state, Which which, Ours&& ours, Bare&& bare)
{
    const Store& s = which();
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    try {
        benchsupport::alternate(state, {.ours = [&] { benchmark::DoNotOptimize(ours(s, *db)); },
                                        .bare = [&] { benchmark::DoNotOptimize(bare(s, *db)); }});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    benchsupport::describe(state, s);
}

std::size_t count(fb::Connection& db, const QString& sql, const fb::Params& params)
{
    std::size_t rows = 0;
    db.forEach(sql, params, [&rows](const fb::Row&) { ++rows; });
    return rows;
}

RegisterRange rangeOf(const Store& s)
{
    return {s.bench.caixa - 4, s.bench.caixa};
}

fb::Params rangeParams(const Store& s)
{
    return {{QStringLiteral("CAIXA_INICIAL"), s.bench.caixa - 4}, {QStringLiteral("CAIXA_FINAL"), s.bench.caixa}};
}

// Sales of one register

void BM_RegisterSales(benchmark::State& state, Which which)
{
    pair(
        state, which,
        [](const Store& s, fb::Connection& db) { return queryRegisterSales(db, s.bench.caixa).rowCount(); },
        [](const Store& s, fb::Connection& db) {
            return count(db, registerSalesStatement(), {{QStringLiteral("CAIXA"), s.bench.caixa}});
        });
}

// Closing by payment form

void BM_PaymentFormClosing(benchmark::State& state, Which which)
{
    pair(
        state, which,
        [](const Store& s, fb::Connection& db) {
            return pos::readPaymentFormSales(
                db, benchsupport::localOf(s), s.bench.caixa, s.bench.terminal, QStringLiteral("01 DINHEIRO"))
                .size();
        },
        [](const Store& s, fb::Connection& db) {
            const fb::Params reg{
                {QStringLiteral("CAIXA"), s.bench.caixa}, {QStringLiteral("TERMINAL"), s.bench.terminal}};
            std::vector<std::int64_t> cash;
            std::int64_t last = -1;
            // The same statements as the closing, without its sums and text.
            db.forEach(pos::paymentFormReceivablesStatement(), reg, [&](const fb::Row& r) {
                const std::int64_t nota = r.at(0).toLongLong();
                if (nota != last && r.at(1).toString().startsWith(QLatin1String("01")))
                    cash.push_back(nota);
                last = nota;
            });
            std::size_t rows = count(benchsupport::localOf(s),
                QStringLiteral("select first 1 DATA from CONTDATA where CAIXA = :CAIXA"),
                {{QStringLiteral("CAIXA"), s.bench.caixa}});
            for (std::int64_t nota : cash)
                rows += count(
                    db, pos::paymentFormSaleLinesStatement(), {{QStringLiteral("NOTA"), nota}, reg[0], reg[1]});
            return rows;
        });
}

// Before: the register's receivables and each sale's ledger rows ordered by
// the bare ID, which the engine read by walking the whole ID index.
void BM_PaymentFormClosingBefore(benchmark::State& state, Which which)
{
    timed(state, which, [](const Store& s, fb::Connection& db) {
        const fb::Params reg{{QStringLiteral("CAIXA"), s.bench.caixa}, {QStringLiteral("TERMINAL"), s.bench.terminal}};
        std::vector<std::int64_t> notas;
        std::int64_t last = -1;
        db.forEach(QString(pos::paymentFormReceivablesStatement()).replace(QStringLiteral("ID + 0"), QStringLiteral("ID")),
                   reg, [&](const fb::Row& r) {
                       const std::int64_t nota = r.at(0).toLongLong();
                       if (nota != last && r.at(1).toString().startsWith(QLatin1String("01")))
                           notas.push_back(nota);
                       last = nota;
                   });
        const QString lines = QString(pos::paymentFormSaleLinesStatement()).replace(QStringLiteral("E.ID + 0"), QStringLiteral("E.ID"));
        std::size_t rows = 0;
        for (std::size_t i = 0; i < notas.size(); ++i)
            rows += count(db, lines, {{QStringLiteral("NOTA"), notas[i]}, reg[0], reg[1]});
        return rows;
    });
}

// Withdrawals and openings of five registers

void BM_WithdrawalListing(benchmark::State& state, Which which)
{
    pair(
        state, which,
        [](const Store& s, fb::Connection& db) {
            return queryWithdrawals(db, rangeOf(s), WithdrawalKind::All).rowCount();
        },
        [](const Store& s, fb::Connection& db) {
            return count(db, withdrawalListingStatement(WithdrawalKind::All), rangeParams(s));
        });
}

void BM_OpeningListing(benchmark::State& state, Which which)
{
    pair(
        state, which,
        [](const Store& s, fb::Connection&) {
            return queryOpenings(benchsupport::localOf(s), rangeOf(s), false).rowCount();
        },
        [](const Store& s, fb::Connection&) {
            return count(benchsupport::localOf(s), openingListingStatement(false), rangeParams(s));
        });
}

// Takings of the last 30 days

void BM_TakingsByPeriod(benchmark::State& state, Which which)
{
    pair(
        state, which,
        [](const Store& s, fb::Connection& db) {
            return queryTakings(db, s.lastDay.addDays(-29), s.lastDay).rowCount();
        },
        [](const Store& s, fb::Connection& db) {
            return count(db, takingsStatement(),
                {{QStringLiteral("DATA_INICIAL"), s.lastDay.addDays(-29)}, {QStringLiteral("DATA_FINAL"), s.lastDay}});
        });
}

} // namespace

#define REGISTER_PAIR(name)                                                                                   \
    BENCHMARK_CAPTURE(BM_##name, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseManualTime(); \
    BENCHMARK_CAPTURE(BM_##name, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseManualTime()

REGISTER_PAIR(RegisterSales);
REGISTER_PAIR(PaymentFormClosing);
BENCHMARK_CAPTURE(BM_PaymentFormClosingBefore, young, &benchdata::youngStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PaymentFormClosingBefore, old, &benchdata::oldStore)->Unit(benchmark::kMillisecond)->UseRealTime();
REGISTER_PAIR(WithdrawalListing);
REGISTER_PAIR(OpeningListing);
REGISTER_PAIR(TakingsByPeriod);
