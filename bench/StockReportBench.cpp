// The stock reports on a store of 100 000 products and 2 000 000 ledger rows
// over five years: the monthly balance of the oldest and of the latest year
// and the movement card of the busiest product over a year (a tenth of the
// ledger is its own), each beside the bare statement it runs, the two timed in
// alternating order. The program's side reads the rows into its lines and
// lays the report out, as the window does before its preview. The balance is
// timed from the side the report chooses and, for comparison, read back from
// today's stock whatever the year (as every report did before).

#include "support/Alternate.h"
#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "registers/StockReportPrints.h"
#include "registers/StockReports.h"
#include "store/StockBalance.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QStringList>

#include <memory>

namespace {

constexpr int kProducts = 100000;
constexpr int kLedgerRows = 2000000;
const QString kBusiest = QStringLiteral("000001");
// The store's ledger runs from 2021-01-01 for 1 826 days.
constexpr int kOldestYear = 2021;
constexpr int kLatestYear = 2025;
const QDate kYearStart(kLatestYear, 1, 1);
const QDate kYearEnd(kLatestYear, 12, 31);

using Store = benchsupport::KeptStore;

// Generated inside the engine: a client round trip per row would take longer
// than every benchmark here together. (Statements without parameters reach
// the engine as written, so the blocks' ":I" stay theirs.)
void fill(const fb::ConnectionSettings& settings)
{
    fb::Connection db(settings);
    db.execute(QStringLiteral("INSERT INTO EMPRESA (EMPRESA) VALUES ('LOJA DE TESTE')"));
    db.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 100) DO BEGIN INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (:I, :I, 'GRUPO ' || :I); "
        "I = I + 1; END END"));
    db.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO PRODUTOS (ID, CODIGO, NOME, UNIDADE, CLASSE, FORNECEDOR, VALOR, CUSTO, MEDIO, MINIMO) "
        "VALUES (:I, LPAD(CAST(:I AS VARCHAR(6)), 6, '0'), 'PRODUTO ' || MOD(:I * 7919, 100003), 'UN', "
        "1 + MOD(:I, 100), 1 + MOD(:I, 500), 10, 1 + MOD(:I, 37), IIF(MOD(:I, 3) = 0, 0, 2 + MOD(:I, 29)), 5); "
        "I = I + 1; END END")
                   .arg(kProducts));
    // The balance trigger adds one delta per row, and each index takes every
    // row one by one: both are off while the rows go in, the indexes built
    // once after and the balances rebuilt.
    QStringList indexes;
    for (const fb::Row& r : db.query(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                                    "WHERE RDB$RELATION_NAME = 'ESTFIC' AND COALESCE(RDB$UNIQUE_FLAG, 0) = 0 "
                                                    "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'")))
        indexes << r.at(0).toString();
    for (const QString& index : indexes)
        db.execute(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index));
    db.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO INACTIVE"));
    db.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE Q INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "Q = MOD(I * 7919, 1000003); "
        "P = IIF(MOD(I, 10) = 0, 1, 1 + MOD(Q * 31, %2)); "
        "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, CAIXA, TERMINAL, CUSTO) "
        "VALUES (0, LPAD(CAST(:P AS VARCHAR(6)), 6, '0'), DATEADD(MOD(:Q, 1826) DAY TO DATE '2021-01-01'), "
        "IIF(MOD(:Q, 4) = 0, 'COMPRA', 'VENDA'), IIF(MOD(:Q, 4) = 0, 1 + MOD(:Q, 50), 0), "
        "IIF(MOD(:Q, 4) = 0, 0, 1 + MOD(:Q, 5)), :I, 1 + MOD(:I, 60), 1 + MOD(:I, 4), 1 + MOD(:Q, 20)); "
        "I = I + 1; END END")
                   .arg(kLedgerRows)
                   .arg(kProducts));
    db.execute(QStringLiteral("ALTER TRIGGER ESTFIC_SALDO ACTIVE"));
    for (const QString& index : indexes)
        db.execute(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(index));
    stockbalance::rebuild(db);
}

Store& store()
{
    static const std::unique_ptr<Store> s = [] {
        auto st = std::make_unique<Store>();
        benchsupport::openKeptStore(
            *st, {.folder = QDir(QStringLiteral(VENDIRO_BENCH_DATA_DIR))
                                .filePath(QStringLiteral("stock-reports-%1-%2-v2").arg(kProducts).arg(kLedgerRows)),
                  .fileName = QStringLiteral("LOJA.FDB"),
                  .generating = QStringLiteral("%1 products and %2 ledger rows").arg(kProducts).arg(kLedgerRows),
                  .generate = fill});
        return st;
    }();
    return *s;
}

QString statement(const char* name)
{
    for (const NamedStatement& s : stockreports::statements())
        if (s.name == QLatin1String(name))
            return s.sql;
    return {};
}

// Every row fetched, nothing kept: what the engine alone costs.
void readAll(fb::Connection& db, const QString& sql, const fb::Params& params)
{
    std::int64_t rows = 0;
    db.forEach(sql, params, [&rows](const fb::Row&) { ++rows; });
    benchmark::DoNotOptimize(rows);
}

stockreports::BalanceFilter year(int y)
{
    return {QDate(y, 1, 1), QDate(y, 12, 31), 0};
}

// The balance of a year as the window reads and lays it out, from the side
// given, or from the side the report chooses when none is.
int balanceReport(fb::Connection& db, int y, std::optional<stockreports::LedgerSide> side)
{
    const auto rows = side ? stockreports::monthlyBalance(db, year(y), *side) : stockreports::monthlyBalance(db, year(y));
    auto r = stockprints::monthlyBalance(QStringLiteral("LOJA DE TESTE"), rows);
    return r->report().render().pageCount();
}

// The balance statement of one side, bare.
void balanceBare(fb::Connection& db, int y, stockreports::LedgerSide side)
{
    const char* name = side == stockreports::LedgerSide::UpToTheDay ? "stock reports: balance of every group, read forward"
                                                                     : "stock reports: balance of every group";
    readAll(db, statement(name),
            {{QStringLiteral("data_inicial"), year(y).inicio}, {QStringLiteral("data_final"), year(y).fim}});
}

// Arguments: the year, and 0 for the side the report chooses or 1 for read
// back from today's stock (before). Ours beside the bare statement of that side.
void BM_MonthlyBalanceYear(benchmark::State& state)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    const int y = int(state.range(0));
    const auto forced = state.range(1) ? std::optional(stockreports::LedgerSide::AfterTheDay) : std::nullopt;
    const stockreports::LedgerSide side = forced ? *forced : stockreports::nearerSide(db, year(y).fim, year(y).inicio);
    int pages = 0;
    benchsupport::alternate(state, {.ours = [&] { pages = balanceReport(db, y, forced); },
                                    .bare = [&] { balanceBare(db, y, side); }});
    state.counters["pages"] = pages;
    state.counters["read_forward"] = side == stockreports::LedgerSide::UpToTheDay;
}

// The oldest year's balance beside the latest's, in alternating order: what
// an old year costs over the latest one. Argument as above.
void BM_MonthlyBalanceOldestOverLatest(benchmark::State& state)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    const auto forced = state.range(0) ? std::optional(stockreports::LedgerSide::AfterTheDay) : std::nullopt;
    for (auto _ : state) {
        const benchsupport::Alternated a =
            benchsupport::alternate(3, {.ours = [&] { balanceReport(db, kOldestYear, forced); },
                                        .bare = [&] { balanceReport(db, kLatestYear, forced); }});
        state.SetIterationTime(a.oursMedian);
        state.counters["oldest_ms"] = a.oursMedian * 1000;
        state.counters["latest_ms"] = a.bareMedian * 1000;
        state.counters["oldest_over_latest"] = a.ratio();
    }
}

void BM_MovementCardYear(benchmark::State& state)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    const stockreports::CardFilter f{kBusiest, kYearStart, kYearEnd};
    const QString bare = statement("stock reports: movement card");
    const fb::Params params{{QStringLiteral("codigo"), kBusiest},
                            {QStringLiteral("data_inicial"), kYearStart},
                            {QStringLiteral("data_final"), kYearEnd}};
    std::size_t lines = 0;
    int pages = 0;
    benchsupport::alternate(state, {.ours =
                                        [&] {
                                            const stockreports::Card card = stockreports::movementCard(db, f);
                                            auto r = stockprints::movementCard(QStringLiteral("LOJA DE TESTE"),
                                                                               {kBusiest, QStringLiteral("PRODUTO")}, f, card);
                                            pages = r->report().render().pageCount();
                                            lines = card.lines.size();
                                        },
                                    .bare = [&] { readAll(db, bare, params); }});
    state.counters["lines"] = double(lines);
    state.counters["pages"] = pages;
}

} // namespace

BENCHMARK(BM_MonthlyBalanceYear)
    ->Args({kOldestYear, 0})
    ->Args({kLatestYear, 0})
    ->Args({kOldestYear, 1})
    ->Args({kLatestYear, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_MonthlyBalanceOldestOverLatest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_MovementCardYear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
