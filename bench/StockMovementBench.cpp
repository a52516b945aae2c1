// Saving a stock movement typed by hand, as the stock movement window saves
// it: one ledger row; an entry also locks the product, reads its stock and
// brings its average cost, cost and price up to date in the same transaction;
// the product's balance is folded once committed. Beside it the bare
// statements it stands on (the same reads and writes in one transaction, then
// the fold statement in one of its own), timed in turns, on the young and the
// old store: the ledger's length must not show in the movement.
// Each round moves a product drawn from the whole catalogue; both sides move
// the same one, and what each wrote is undone, untimed, before the other's
// turn. The stores are generated with every sale's delta left unfolded; the
// benchmark folds them before timing (its time is `first_fold_s`), as the
// program's background fold does in its first quiet moments.

#include "support/Alternate.h"
#include "support/RegisterBench.h"

#include "store/StockBalance.h"
#include "store/StockFolder.h"

#include "platform/firebird/Connection.h"
#include "registers/StockMovement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <random>
#include <stdexcept>

namespace {

const QString kHistory = QStringLiteral("MOV BENCH");

const QString kCodes = QStringLiteral("SELECT CODIGO FROM PRODUTOS ORDER BY CODIGO");
const QString kFigures = QStringLiteral("SELECT MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = :C");
const QString kRestore = QStringLiteral("UPDATE PRODUTOS SET MEDIO = :M, CUSTO = :K, VALOR = :V WHERE CODIGO = :C");
const QString kRemoveRows = QStringLiteral("DELETE FROM ESTFIC WHERE CODIGO = :C AND HISTORICO = :H");

const QString kBareLock = QStringLiteral("SELECT MEDIO, CUSTO FROM PRODUTOS WHERE CODIGO = :C WITH LOCK");
const QString kBareStock = QStringLiteral("SELECT COALESCE(SUM(QUANT), 0), COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");
const QString kBareLedger = QStringLiteral(
    "INSERT INTO ESTFIC (CODIGO, NFISCAL, VALOR, CUSTO, DATA, HISTORICO, SAIDA, ENTRADA) "
    "VALUES (:C, 0, :VALOR, :CUSTO, :D, :H, :SAIDA, :ENTRADA)");
const QString kBareProduct =
    QStringLiteral("UPDATE PRODUTOS SET CUSTO = :CUSTO, MEDIO = :MEDIO, VALOR = :VALOR WHERE CODIGO = :C");

const benchdata::Store& storeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? benchdata::youngStore() : benchdata::oldStore();
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The product's figures before a round, put back after each side's turn.
struct Figures {
    fb::Value medio, custo, valor;
};

void BM_StockMovement(benchmark::State& state)
{
    const benchdata::Store& s = storeOf(state);
    fb::Connection* db = benchsupport::mainOf(state, s);
    if (!db)
        return;
    benchsupport::describe(state, s);
    const bool entry = state.range(1) == 1;
    try {
        const QString fold =
            benchsupport::statementNamed(stockbalance::statements(), "stock balance: fold a product");
        if (fold.isEmpty()) {
            state.SkipWithError("the stock balance has no statement that folds a product");
            return;
        }
        QStringList codes;
        db->forEach(kCodes, {}, [&](const fb::Row& r) { codes << r.at(0).toString().trimmed(); });
        if (codes.isEmpty()) {
            state.SkipWithError("the store has no products");
            return;
        }
        const auto f0 = std::chrono::steady_clock::now();
        const int foldedProducts = StockFolder::foldUnfolded(*db);
        const double firstFold = seconds(std::chrono::steady_clock::now() - f0);

        std::mt19937 random(59);
        stockmovement::Movement m;
        m.date = s.lastDay;
        m.history = kHistory;
        m.kind = entry ? stockmovement::Kind::Entry : stockmovement::Kind::Exit;
        m.quantity = Currency::fromUnits(3);
        Figures before;
        benchsupport::alternate(
            state,
            {.ours = [&] { benchmark::DoNotOptimize(stockmovement::apply(*db, m).rows); },
             .bare =
                 [&] {
                     const fb::Params code{{QStringLiteral("C"), m.code}};
                     db->inTransaction([&](fb::Transaction& t) {
                         if (entry) {
                             benchmark::DoNotOptimize(t.queryFirst(kBareLock, code));
                             benchmark::DoNotOptimize(t.queryFirst(kBareStock, code));
                         }
                         t.execute(kBareLedger, {{QStringLiteral("C"), m.code},
                                                 {QStringLiteral("VALOR"), m.cost},
                                                 {QStringLiteral("CUSTO"), m.cost},
                                                 {QStringLiteral("D"), m.date},
                                                 {QStringLiteral("H"), m.history},
                                                 {QStringLiteral("SAIDA"), entry ? Currency() : m.quantity},
                                                 {QStringLiteral("ENTRADA"), entry ? m.quantity : Currency()}});
                         if (entry)
                             t.execute(kBareProduct, {{QStringLiteral("CUSTO"), m.cost},
                                                      {QStringLiteral("MEDIO"), m.cost},
                                                      {QStringLiteral("VALOR"), *m.price},
                                                      {QStringLiteral("C"), m.code}});
                     });
                     db->inTransaction([&](fb::Transaction& t) { benchmark::DoNotOptimize(t.queryFirst(fold, code)); });
                 },
             .between =
                 [&] {
                     m.code = codes[qsizetype(random() % std::uint32_t(codes.size()))];
                     const auto r = db->queryFirst(kFigures, {{QStringLiteral("C"), m.code}});
                     if (!r)
                         throw std::runtime_error("a product of the list is gone");
                     before = {r->at(0), r->at(1), r->at(2)};
                     // An exit carries the product's own cost and price, as the window's does.
                     const Currency cost = r->at(1).toCurrency();
                     m.cost = entry ? cost + Currency::fromCents(37) : cost;
                     m.price = r->at(2).toCurrency() + (entry ? Currency::fromCents(50) : Currency());
                 },
             .afterEach =
                 [&] {
                     db->inTransaction([&](fb::Transaction& t) {
                         t.execute(kRemoveRows, {{QStringLiteral("C"), m.code}, {QStringLiteral("H"), kHistory}});
                         t.execute(kRestore, {{QStringLiteral("M"), before.medio},
                                              {QStringLiteral("K"), before.custo},
                                              {QStringLiteral("V"), before.valor},
                                              {QStringLiteral("C"), m.code}});
                     });
                     stockbalance::fold(*db, m.code);
                 }});
        state.counters["first_fold_s"] = firstFold;
        state.counters["first_fold_products"] = foldedProducts;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

} // namespace

BENCHMARK(BM_StockMovement)->ArgNames({"old", "entry"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
