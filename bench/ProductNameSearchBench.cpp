// The name search of the billing screen and of the product search window, per
// keystroke, on catalogues of 100 000 and 1 000 000 products: the names held in
// memory (with the one statement that brings them up to date, and the read of
// the rows shown) beside today's "contains" statement on the same text; and the
// background read of the names beside the bare read, with the memory they take.

#include "support/Alternate.h"
#include "support/KeptStore.h"

#include "foundation/ProductNameIndex.h"
#include "foundation/UnitLcProd.h"
#include "platform/firebird/Connection.h"
#include "pos/ItemLookup.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

const char* const kKinds[] = {
    "ARROZ",    "FEIJÃO",    "AÇÚCAR",    "CAFÉ",      "LEITE",     "ÓLEO",      "MACARRÃO",   "FARINHA",
    "SAL",      "BISCOITO",  "SABÃO",     "DETERGENTE", "SHAMPOO",  "SABONETE",  "PAPEL HIG",  "REFRIGERANTE",
    "SUCO",     "CERVEJA",   "ÁGUA",      "IOGURTE",   "QUEIJO",    "PRESUNTO",  "MARGARINA",  "MANTEIGA",
    "ACHOCOL",  "MOLHO",     "EXTRATO",   "MILHO",     "ERVILHA",   "ATUM",      "SARDINHA",   "GELATINA",
    "FERMENTO", "AVEIA",     "GRANOLA",   "CHOCOLATE", "BALA",      "AMACIANTE", "DESINFET",   "ESPONJA",
};
const char* const kBrands[] = {
    "BOA MESA", "SOL NASCENTE", "DONA CLARA", "SERRANA", "VALE VERDE", "TRÊS PINHOS", "CAMPO BOM", "PRIMOR",
    "ESTRELA",  "BELA VISTA",   "FAZENDINHA", "MINEIRA", "LITORAL",    "AURORA",      "CRISTAL",   "PAMPA",
};
const char* const kSizes[] = {"100G", "200G", "500G", "1KG", "2KG", "5KG", "350ML", "1L", "2L", "UN", "CX12", "PCT"};

void fill(const fb::ConnectionSettings& settings, int products)
{
    fb::Connection db(settings);
    std::mt19937 random(26);
    fb::Transaction t = db.begin();
    const QString insert = QStringLiteral(
        "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA, CODBARRA) "
        "VALUES (:ID, :CODIGO, :NOME, :VALOR, :VALOR, :VALOR, :REFERENCIA, :MARCA, :CODBARRA)");
    for (int i = 1; i <= products; ++i) {
        const QString brand = QString::fromUtf8(kBrands[random() % std::size(kBrands)]);
        const QString name = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QString::fromUtf8(kKinds[random() % std::size(kKinds)]), brand,
                                      QString::fromLatin1(kSizes[random() % std::size(kSizes)]))
                                 .arg(i % 997);
        t.execute(insert, {{QStringLiteral("ID"), i},
                           {QStringLiteral("CODIGO"), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0'))},
                           {QStringLiteral("NOME"), name},
                           {QStringLiteral("VALOR"), Currency::fromCents(std::int64_t(100 + random() % 50000))},
                           {QStringLiteral("REFERENCIA"), QStringLiteral("R%1").arg(random() % 100000000)},
                           {QStringLiteral("MARCA"), brand},
                           {QStringLiteral("CODBARRA"), QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0'))}});
    }
    t.commit();
}

using Catalogue = benchsupport::KeptStore;

Catalogue& catalogue(int products)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    std::unique_ptr<Catalogue>& c = made[products];
    if (c)
        return *c;
    c = std::make_unique<Catalogue>();
    benchsupport::openKeptStore(
        *c, {.folder = QDir::temp().filePath(QStringLiteral("vendiro-names-bench/p%1-v1").arg(products)),
             .fileName = QStringLiteral("CATALOGO.FDB"),
             .generating = QStringLiteral("%1 products").arg(products),
             .generate = [products](const fb::ConnectionSettings& settings) { fill(settings, products); }});
    return *c;
}

// Resident memory of the process, in MB (the names held count in it).
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A word typed one key at a time, from its third character on.
QStringList keystrokes(const QString& word)
{
    QStringList out;
    for (qsizetype n = 3; n <= word.size(); ++n)
        out << word.left(n);
    return out;
}

const QString kWords[] = {
    QStringLiteral("ARROZ BOA MESA"),       // common: many names match
    QStringLiteral("SAL AURORA 5KG 99"),    // rare: a few match, from common pieces
    QStringLiteral("AÇÚCAR TRÊS PINHOS"),   // accented
    QStringLiteral("QUEIJO PAMPA 2L 9"),
};

enum class Screen { Window = 0, BillingScreen = 1 };

// Each iteration types the four words key by key; the time is per keystroke.
// Today's statement runs for one pass only (it takes long on the big
// catalogue), so the speed-up sets it against our first pass alone.
void BM_NameSearchPerKeystroke(benchmark::State& state)
{
    const int products = int(state.range(0));
    const auto screen = Screen(state.range(1));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        productnames::forgetAll();
        fb::Connection db(cat.settings);
        db.connect();
        const double memoryBefore = residentMb();
        // Started as the sign-in window starts it; the keystrokes below find the names held.
        const auto l = std::chrono::steady_clock::now();
        productnames::loadInBackground(cat.settings);
        if (!productnames::waitUntilReady(cat.settings.database, 600000)) {
            state.SkipWithError("the names were not read");
            return;
        }
        const double load = seconds(std::chrono::steady_clock::now() - l);
        const double namesMb = residentMb() - memoryBefore;

        QStringList texts;
        for (const QString& w : kWords)
            texts << keystrokes(w);
        auto ours = [&](const QString& text) -> std::size_t {
            if (screen == Screen::BillingScreen)
                return itemlookup::searchByName(db, text).size();
            return productSearchQuery(ProductSearchField::Nome, text).execute(db)->size();
        };
        auto today = [&](const QString& text) -> std::size_t {
            if (screen == Screen::BillingScreen)
                return db.query(QStringLiteral("SELECT FIRST 100 CODIGO, NOME FROM PRODUTOS "
                                               "WHERE NOME LIKE :T ESCAPE '\\' ORDER BY NOME"),
                                {{QStringLiteral("T"), itemlookup::likeContains(text)}})
                    .size();
            const SearchStatement q = productSearchQuery(ProductSearchField::Nome, text, false);
            return db.query(q.sql, q.params).size();
        };

        double todayTotal = 0;
        for (const QString& t : texts) {
            const auto a = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(today(t));
            todayTotal += seconds(std::chrono::steady_clock::now() - a);
        }
        double ourTotal = 0;
        double ourFirstPass = 0;
        std::vector<std::pair<double, QString>> each; // every keystroke's time, for the percentiles
        for (auto _ : state) {
            const auto a = std::chrono::steady_clock::now();
            for (const QString& t : texts) {
                const auto k = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(ours(t));
                each.emplace_back(seconds(std::chrono::steady_clock::now() - k), t);
            }
            const double s = seconds(std::chrono::steady_clock::now() - a);
            if (ourTotal == 0)
                ourFirstPass = s;
            ourTotal += s;
            state.SetIterationTime(s / double(texts.size()));
        }
        state.counters["products"] = products;
        state.counters["keystrokes"] = double(texts.size());
        std::sort(each.begin(), each.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        if (!each.empty()) {
            state.counters["p99_keystroke_ms"] = each[each.size() * 99 / 100].first * 1000;
            state.counters["worst_keystroke_ms"] = each.back().first * 1000;
            std::fprintf(stderr, "slowest keystroke: \"%s\" %.1f ms\n", qPrintable(each.back().second),
                         each.back().first * 1000);
        }
        state.counters["today_ms_per_keystroke"] = todayTotal / double(texts.size()) * 1000;
        state.counters["first_pass_ms_per_keystroke"] = ourFirstPass / double(texts.size()) * 1000;
        state.counters["speed_up_first_pass"] = ourFirstPass > 0 ? todayTotal / ourFirstPass : 0;
        state.counters["ready_after_start_s"] = load;
        state.counters["names_held_mb"] = namesMb;
        state.counters["process_mb"] = residentMb();
        state.counters["generation_s"] = cat.generationSeconds;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// The names read in the background, from the start of the read to the names
// held, beside the bare read of the same names (the statement alone, each row
// fetched), in alternating order; and the memory they take once held.
void BM_NameIndexReady(benchmark::State& state)
{
    const int products = int(state.range(0));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        productnames::forgetAll();
        const double before = residentMb();
        productnames::loadInBackground(cat.settings);
        if (!productnames::waitUntilReady(cat.settings.database, 600000)) {
            state.SkipWithError("the names were not read");
            return;
        }
        state.counters["rss_growth_mb"] = residentMb() - before;
        state.counters["index_mb"] = double(productnames::heldBytes(cat.settings.database)) / (1024 * 1024);
        fb::Connection db(cat.settings);
        db.connect();
        bool read = true;
        benchsupport::alternate(
            state, {.ours =
                        [&] {
                            productnames::forgetAll();
                            productnames::loadInBackground(cat.settings);
                            read = read && productnames::waitUntilReady(cat.settings.database, 600000);
                        },
                    .bare =
                        [&] {
                            std::size_t rows = 0;
                            db.forEach(QStringLiteral("SELECT CODIGO, NOME FROM PRODBUSCA WHERE CODIGO IS NOT "
                                                      "NULL AND NOME IS NOT NULL"),
                                       {}, [&](const fb::Row&) { ++rows; });
                            benchmark::DoNotOptimize(rows);
                        }});
        if (!read)
            state.SkipWithError("the names were not read");
        state.counters["products"] = products;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

// A product renamed at another terminal between two keystrokes: the next one
// reads the change (the cost of staying current).
void BM_NameSearchAfterARename(benchmark::State& state)
{
    const int products = int(state.range(0));
    Catalogue& cat = catalogue(products);
    if (!benchsupport::ready(state, cat, "catalogue"))
        return;
    try {
        fb::Connection db(cat.settings);
        fb::Connection other(cat.settings);
        productnames::load(db);
        int n = 0;
        for (auto _ : state) {
            state.PauseTiming();
            other.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = :N WHERE CODIGO = '0000001'"),
                          {{QStringLiteral("N"), QStringLiteral("ARROZ RENOMEADO %1").arg(++n)}});
            state.ResumeTiming();
            benchmark::DoNotOptimize(productnames::search(db, QStringLiteral("ARROZ RENOMEADO"), 25));
        }
        state.counters["products"] = products;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_NameSearchPerKeystroke)
    ->ArgNames({"products", "screen"})
    ->Args({100000, int(Screen::Window)})
    ->Args({100000, int(Screen::BillingScreen)})
    ->Args({1000000, int(Screen::Window)})
    ->Args({1000000, int(Screen::BillingScreen)})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
BENCHMARK(BM_NameIndexReady)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
BENCHMARK(BM_NameSearchAfterARename)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
