// The stock reports on a store of 100 000 products and 2 000 000 ledger rows
// over five years: the monthly balance of a whole year and the movement card
// of the busiest product over a year (a tenth of the ledger is its own), each
// beside the bare statement it runs. The program's side reads the rows into
// its lines and lays the report out, as the window does before its preview.

#include "support/KeptStore.h"

#include "foundation/StockBalance.h"
#include "platform/firebird/Connection.h"
#include "registers/StockReportPrints.h"
#include "registers/StockReports.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QStringList>

#include <memory>

namespace {

constexpr int kProducts = 100000;
constexpr int kLedgerRows = 2000000;
const QString kBusiest = QStringLiteral("000001");
const QDate kYearStart(2025, 1, 1);
const QDate kYearEnd(2025, 12, 31);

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
void bare(benchmark::State& state, const char* name, const fb::Params& params)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    const QString sql = statement(name);
    for (auto _ : state) {
        std::int64_t rows = 0;
        db.forEach(sql, params, [&rows](const fb::Row&) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}

void BM_MonthlyBalanceYear(benchmark::State& state)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    for (auto _ : state) {
        const auto rows = stockreports::monthlyBalance(db, {kYearStart, kYearEnd, 0});
        auto r = stockprints::monthlyBalance(QStringLiteral("LOJA DE TESTE"), rows);
        const report::Document d = r->report().render();
        state.counters["lines"] = double(rows.size());
        state.counters["pages"] = d.pageCount();
    }
}

void BM_MonthlyBalanceYearBare(benchmark::State& state)
{
    bare(state, "stock reports: balance of every group",
         {{QStringLiteral("data_inicial"), kYearStart}, {QStringLiteral("data_final"), kYearEnd}});
}

void BM_MovementCardYear(benchmark::State& state)
{
    if (!benchsupport::ready(state, store()))
        return;
    fb::Connection db(store().settings);
    for (auto _ : state) {
        const stockreports::CardFilter f{kBusiest, kYearStart, kYearEnd};
        const stockreports::Card card = stockreports::movementCard(db, f);
        auto r = stockprints::movementCard(QStringLiteral("LOJA DE TESTE"), {kBusiest, QStringLiteral("PRODUTO")}, f, card);
        const report::Document d = r->report().render();
        state.counters["lines"] = double(card.lines.size());
        state.counters["pages"] = d.pageCount();
    }
}

void BM_MovementCardYearBare(benchmark::State& state)
{
    bare(state, "stock reports: movement card",
         {{QStringLiteral("codigo"), kBusiest},
          {QStringLiteral("data_inicial"), kYearStart},
          {QStringLiteral("data_final"), kYearEnd}});
}

} // namespace

BENCHMARK(BM_MonthlyBalanceYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MonthlyBalanceYearBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MovementCardYear)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_MovementCardYearBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
