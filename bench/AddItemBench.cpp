// Adding one item at the billing screen on a large store (100 000 products,
// 2 000 000 stock-ledger rows): each look-up the item add runs, through the
// item look-up functions, beside the bare indexed statement it stands on; and
// the stock balance of products with many and with few ledger rows, beside a
// sum over the whole ledger, to show the balance reads only the product's rows.

#include "support/KeptStore.h"

#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kProducts = 100000;
constexpr int kLedgerRows = 2000000;

// Products whose ledger share is fixed, so that the balance can be timed
// against the number of rows it has to read; the rest share what is left.
struct Sized {
    int product; // 1-based product number
    int rows;
};
constexpr Sized kHeavy{1, 100000};
constexpr Sized kMedium{2, 10000};
constexpr Sized kLight{3, 3};
constexpr int kFirstSpread = 4;

QString codeOf(int product)
{
    return QStringLiteral("%1").arg(product, 6, 10, QLatin1Char('0'));
}

QString barcodeOf(int product)
{
    return QStringLiteral("789%1").arg(qint64(product) * 7919 % 10000000000LL, 10, 10, QLatin1Char('0'));
}

struct Store : benchsupport::KeptStore {
    std::vector<int> rowsOf; // ledger rows per product, index = product number
};

// Every product's ledger rows, in the order they are stored: shuffled, so a
// product's rows lie scattered over the table as a real ledger's do.
std::vector<int> ledgerOrder(std::vector<int>& rowsOf)
{
    rowsOf.assign(kProducts + 1, 0);
    std::vector<int> order;
    order.reserve(kLedgerRows);
    for (const Sized& s : {kHeavy, kMedium, kLight}) {
        order.insert(order.end(), std::size_t(s.rows), s.product);
        rowsOf[std::size_t(s.product)] = s.rows;
    }
    const int spreadCount = kProducts - kFirstSpread + 1;
    for (int k = 0; int(order.size()) < kLedgerRows; ++k) {
        const int p = kFirstSpread + k % spreadCount;
        order.push_back(p);
        ++rowsOf[std::size_t(p)];
    }
    std::mt19937 random(26);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

void fill(const fb::ConnectionSettings& settings, const std::vector<int>& order)
{
    fb::Connection db(settings);
    std::mt19937 random(26);
    fb::Transaction t = db.begin();
    t.execute(QStringLiteral("INSERT INTO EMPRESA (EMPRESA, USARBALANCA, CONFIGBALANCA) VALUES ('LOJA', 'N', 1)"));
    const QString product = QStringLiteral(
        "INSERT INTO PRODUTOS (ID, CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, CODBARRA, VLRPROM, QUANTPROM, "
        "ATIVAPROM, BALANCA, GRADE, ETIQUETA) VALUES (:ID, :CODIGO, :NOME, 'UN', :VALOR, :VALOR1, :VALOR2, "
        ":CODBARRA, :VLRPROM, :QUANTPROM, :ATIVAPROM, 'N', 'N', 'N')");
    for (int i = 1; i <= kProducts; ++i) {
        const Currency price = Currency::fromCents(std::int64_t(100 + random() % 50000));
        const bool promoted = i % 10 == 0;
        t.execute(product, {{QStringLiteral("ID"), i},
                            {QStringLiteral("CODIGO"), codeOf(i)},
                            {QStringLiteral("NOME"), QStringLiteral("PRODUTO %1").arg(i)},
                            {QStringLiteral("VALOR"), price},
                            {QStringLiteral("VALOR1"), price - Currency::fromCents(50)},
                            {QStringLiteral("VALOR2"), price + Currency::fromCents(100)},
                            {QStringLiteral("CODBARRA"), barcodeOf(i)},
                            {QStringLiteral("VLRPROM"), promoted ? price.toDouble() * 0.9 : 0.0},
                            {QStringLiteral("QUANTPROM"), promoted ? 3.0 : 0.0},
                            {QStringLiteral("ATIVAPROM"), promoted ? QStringLiteral("S") : QStringLiteral("N")}});
    }
    const QString ledger = QStringLiteral(
        "INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA) VALUES (:ID, :CODIGO, :DATA, :ENTRADA, :SAIDA)");
    const QDate first(2023, 1, 1);
    for (int k = 0; k < int(order.size()); ++k) {
        const bool in = random() % 4 == 0; // a purchase now and then, sales otherwise
        const int quantity = 1 + int(random() % (in ? 50 : 5));
        t.execute(ledger, {{QStringLiteral("ID"), k + 1},
                           {QStringLiteral("CODIGO"), codeOf(order[std::size_t(k)])},
                           {QStringLiteral("DATA"), first.addDays(qint64(random() % 1000))},
                           {QStringLiteral("ENTRADA"), in ? quantity : 0},
                           {QStringLiteral("SAIDA"), in ? 0 : quantity}});
    }
    t.commit();
}

Store& store()
{
    static const std::unique_ptr<Store> s = [] {
        auto st = std::make_unique<Store>();
        const QString folder = QDir::temp().filePath(
            QStringLiteral("vendiro-additem-bench/p%1-l%2-v1").arg(kProducts).arg(kLedgerRows));
        const std::vector<int> order = ledgerOrder(st->rowsOf);
        benchsupport::openKeptStore(
            *st, {.folder = folder,
                  .fileName = QStringLiteral("LOJA.FDB"),
                  .generating = QStringLiteral("%1 products and %2 ledger rows").arg(kProducts).arg(kLedgerRows),
                  .generate = [&](const fb::ConnectionSettings& settings) { fill(settings, order); },
                  .reusing = [&](fb::Connection&) {
                      std::fprintf(stderr, "reusing the store in %s\n", qPrintable(folder));
                  }});
        if (st->generationSeconds > 0)
            std::fprintf(stderr, "generated in %.1f s\n", st->generationSeconds);
        return st;
    }();
    return *s;
}

bool ready(benchmark::State& state)
{
    return benchsupport::ready(state, store());
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The same SELECTs the look-ups run, sent straight to the connection.
const QString kProductColumns = QStringLiteral(
    "CODIGO, NOME, UNIDADE, VALOR, VALOR1, VALOR2, VLRPROM, QUANTPROM, ATIVAPROM, BALANCA, GRADE, ETIQUETA");
const QString kBareByCode = QStringLiteral("SELECT FIRST 1 %1 FROM PRODUTOS WHERE CODIGO = :V").arg(kProductColumns);
const QString kBareByBarcode = QStringLiteral("SELECT FIRST 1 %1 FROM PRODUTOS WHERE CODBARRA = :V").arg(kProductColumns);
const QString kBarePromotion =
    QStringLiteral("SELECT FIRST 1 VLRPROM, QUANTPROM, ATIVAPROM FROM PRODUTOS WHERE CODIGO = :V");
const QString kBareBalance =
    QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC WHERE CODIGO = :C");
const QString kBareLabels = QStringLiteral("SELECT FIRST 1 USARBALANCA, CONFIGBALANCA FROM EMPRESA");
const QString kWholeLedger = QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC");

// Products spread over the catalogue, so one page is not read every time;
// both sides of a comparison get the same product in an iteration.
std::vector<int> sampleProducts()
{
    std::vector<int> out;
    std::mt19937 random(7);
    for (int i = 0; i < 64; ++i)
        out.push_back(kFirstSpread + int(random() % (kProducts - kFirstSpread + 1)));
    return out;
}

// One look-up through the item look-up functions, timed beside its bare
// statement on the same connection; counters give the bare time and the ratio.
template <typename Lookup, typename Bare>
void besideBare(benchmark::State& state, Lookup lookup, Bare bare)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        const std::vector<int> products = sampleProducts();
        lookup(db, products[0]); // prepares both statements before timing
        bare(db, products[0]);
        double lookupTotal = 0;
        double bareTotal = 0;
        std::size_t i = 0;
        for (auto _ : state) {
            // Whichever runs first reads the product's pages cold and warms
            // them for the other, so the two take turns at going first.
            const bool lookupFirst = i % 2 == 0;
            const int p = products[i++ % products.size()];
            double lookupTime = 0;
            double bareTime = 0;
            for (int turn = 0; turn < 2; ++turn) {
                const bool runLookup = (turn == 0) == lookupFirst;
                const auto a = std::chrono::steady_clock::now();
                if (runLookup)
                    benchmark::DoNotOptimize(lookup(db, p));
                else
                    benchmark::DoNotOptimize(bare(db, p));
                (runLookup ? lookupTime : bareTime) = seconds(std::chrono::steady_clock::now() - a);
            }
            lookupTotal += lookupTime;
            bareTotal += bareTime;
            state.SetIterationTime(lookupTime);
        }
        const double n = double(state.iterations());
        state.counters["bare_us"] = n ? bareTotal / n * 1e6 : 0;
        state.counters["ratio"] = bareTotal > 0 ? lookupTotal / bareTotal : 0;
        state.counters["generation_s"] = store().generationSeconds;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

bool found(const std::optional<fb::Row>& row)
{
    return row.has_value();
}

void BM_AddItem_ProductByCode(benchmark::State& state)
{
    besideBare(
        state, [](fb::Connection& db, int p) { return itemlookup::findProductByCode(db, codeOf(p)).has_value(); },
        [](fb::Connection& db, int p) { return found(db.queryFirst(kBareByCode, {{QStringLiteral("V"), codeOf(p)}})); });
}

void BM_AddItem_ProductByBarcode(benchmark::State& state)
{
    besideBare(
        state, [](fb::Connection& db, int p) { return itemlookup::findProductByBarcode(db, barcodeOf(p)).has_value(); },
        [](fb::Connection& db, int p) {
            return found(db.queryFirst(kBareByBarcode, {{QStringLiteral("V"), barcodeOf(p)}}));
        });
}

// The promotion fields come with the product row; the bare side reads only them.
void BM_AddItem_PromotionFields(benchmark::State& state)
{
    besideBare(
        state,
        [](fb::Connection& db, int p) {
            const auto product = itemlookup::findProductByCode(db, codeOf(p));
            return product ? product->promotion.active : false;
        },
        [](fb::Connection& db, int p) {
            return found(db.queryFirst(kBarePromotion, {{QStringLiteral("V"), codeOf(p)}}));
        });
}

void BM_AddItem_StockBalance(benchmark::State& state)
{
    besideBare(
        state, [](fb::Connection& db, int p) { return itemlookup::stockBalance(db, codeOf(p)).raw(); },
        [](fb::Connection& db, int p) { return found(db.queryFirst(kBareBalance, {{QStringLiteral("C"), codeOf(p)}})); });
}

// Everything one item add reads: the label rule, the typed code as a barcode
// (missing here) and then as a code, and the balance when the line is confirmed.
void BM_AddItem_AllLookups(benchmark::State& state)
{
    besideBare(
        state,
        [](fb::Connection& db, int p) {
            const itemcode::LabelSettings labels = itemlookup::companyLabelSettings(db);
            benchmark::DoNotOptimize(labels);
            auto product = itemlookup::findProductByBarcode(db, codeOf(p));
            if (!product)
                product = itemlookup::findProductByCode(db, codeOf(p));
            return product ? itemlookup::stockBalance(db, product->codigo).raw() : 0;
        },
        [](fb::Connection& db, int p) {
            const fb::Params code{{QStringLiteral("V"), codeOf(p)}};
            benchmark::DoNotOptimize(db.queryFirst(kBareLabels));
            benchmark::DoNotOptimize(db.queryFirst(kBareByBarcode, code));
            benchmark::DoNotOptimize(db.queryFirst(kBareByCode, code));
            return found(db.queryFirst(kBareBalance, {{QStringLiteral("C"), codeOf(p)}}));
        });
}

// The balance of one product, chosen by how many ledger rows it has: the time
// should follow those rows, not the 2 000 000 of the ledger.
void stockBalanceOf(benchmark::State& state, int product)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        const QString code = codeOf(product);
        Currency balance = itemlookup::stockBalance(db, code);
        for (auto _ : state)
            benchmark::DoNotOptimize(balance = itemlookup::stockBalance(db, code));
        const int rows = store().rowsOf[std::size_t(product)];
        state.counters["product_ledger_rows"] = rows;
        state.counters["ledger_rows"] = kLedgerRows;
        state.counters["balance"] = balance.toDouble();
        state.counters["time_per_product_row"] =
            benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                               benchmark::Counter::kIs1000);
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

void BM_StockBalance_Heavy(benchmark::State& state)
{
    stockBalanceOf(state, kHeavy.product);
}

void BM_StockBalance_Medium(benchmark::State& state)
{
    stockBalanceOf(state, kMedium.product);
}

void BM_StockBalance_Typical(benchmark::State& state)
{
    stockBalanceOf(state, kFirstSpread);
}

void BM_StockBalance_Light(benchmark::State& state)
{
    stockBalanceOf(state, kLight.product);
}

// What a balance costs when it does read the whole ledger: the yardstick for
// the ones above.
void BM_WholeLedgerSum(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(store().settings);
        db.connect();
        benchmark::DoNotOptimize(db.queryFirst(kWholeLedger));
        for (auto _ : state)
            benchmark::DoNotOptimize(db.queryFirst(kWholeLedger));
        state.counters["ledger_rows"] = kLedgerRows;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_AddItem_ProductByCode)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_AddItem_ProductByBarcode)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_AddItem_PromotionFields)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_AddItem_StockBalance)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_AddItem_AllLookups)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_StockBalance_Heavy)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StockBalance_Medium)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StockBalance_Typical)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StockBalance_Light)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WholeLedgerSum)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
