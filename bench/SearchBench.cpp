// The product search on a catalogue of 100 000 products: the statement one
// keystroke runs and the grid it fills, beside the bare indexed prefix query
// on the product name that it stands on.

#include "support/Alternate.h"

#include "foundation/UnitLcProd.h"
#include "kit/UnitBusca.h"
#include "platform/firebird/Connection.h"
#include "store/SchemaUpgrade.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kProducts = 100000;

const char* const kKinds[] = {
    "ARROZ",    "FEIJAO",     "ACUCAR",    "CAFE",      "LEITE",     "OLEO",      "MACARRAO",   "FARINHA",
    "SAL",      "BISCOITO",   "SABAO",     "DETERGENTE", "SHAMPOO",  "SABONETE",  "PAPEL HIG",  "REFRIGERANTE",
    "SUCO",     "CERVEJA",    "AGUA",      "IOGURTE",   "QUEIJO",    "PRESUNTO",  "MARGARINA",  "MANTEIGA",
    "ACHOCOL",  "MOLHO",      "EXTRATO",   "MILHO",     "ERVILHA",   "ATUM",      "SARDINHA",   "GELATINA",
    "FERMENTO", "AVEIA",      "GRANOLA",   "CHOCOLATE", "BALA",      "AMACIANTE", "DESINFET",   "ESPONJA",
};
const char* const kBrands[] = {
    "BOA MESA", "SOL NASCENTE", "DONA CLARA", "SERRANA", "VALE VERDE", "TRES PINHOS", "CAMPO BOM", "PRIMOR",
    "ESTRELA",  "BELA VISTA",   "FAZENDINHA", "MINEIRA", "LITORAL",    "AURORA",      "CRISTAL",   "PAMPA",
};
const char* const kSizes[] = {"100G", "200G", "500G", "1KG", "2KG", "5KG", "350ML", "1L", "2L", "UN", "CX12", "PCT"};

struct Catalogue {
    QTemporaryDir dir;
    fb::ConnectionSettings settings;
    QString error;
};

// Built once, at the first benchmark that needs it: the engine is already
// configured by then (the benchmark program's start does it).
Catalogue& catalogue()
{
    static const std::unique_ptr<Catalogue> c = [] {
        auto cat = std::make_unique<Catalogue>();
        cat->settings.database = cat->dir.filePath(QStringLiteral("CATALOGO.FDB"));
        cat->settings.password = QStringLiteral("brintoval");
        try {
            UpgradeReport report;
            createMainDatabase(cat->settings, &report);
            if (!report.ok()) {
                cat->error = report.errors.join(u'\n');
                return cat;
            }
            fb::Connection db(cat->settings);
            std::mt19937 random(26);
            fb::Transaction t = db.begin();
            const QString insert = QStringLiteral(
                "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA, CODBARRA, CLASSE) "
                "VALUES (:ID, :CODIGO, :NOME, :VALOR, :VALOR1, :VALOR2, :REFERENCIA, :MARCA, :CODBARRA, :CLASSE)");
            for (int i = 1; i <= kProducts; ++i) {
                const QString brand = QString::fromLatin1(kBrands[random() % std::size(kBrands)]);
                const QString name = QStringLiteral("%1 %2 %3 %4")
                                         .arg(QString::fromLatin1(kKinds[random() % std::size(kKinds)]), brand,
                                              QString::fromLatin1(kSizes[random() % std::size(kSizes)]))
                                         .arg(i % 997);
                const Currency price = Currency::fromCents(std::int64_t(100 + random() % 50000));
                const QString reference = QStringLiteral("R%1").arg(random() % 100000000, 8, 10, QLatin1Char('0'));
                const QString barcode =
                    QStringLiteral("789%1").arg(qint64(i) * 7919 % 10000000000LL, 10, 10, QLatin1Char('0'));
                t.execute(insert, {{QStringLiteral("ID"), i},
                                   {QStringLiteral("CODIGO"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))},
                                   {QStringLiteral("NOME"), name},
                                   {QStringLiteral("VALOR"), price},
                                   {QStringLiteral("VALOR1"), price - Currency::fromCents(50)},
                                   {QStringLiteral("VALOR2"), price + Currency::fromCents(100)},
                                   {QStringLiteral("REFERENCIA"), reference},
                                   {QStringLiteral("MARCA"), brand},
                                   {QStringLiteral("CODBARRA"), barcode},
                                   {QStringLiteral("CLASSE"), 1 + i % 40}});
            }
            t.commit();
        } catch (const fb::Error& e) {
            cat->error = e.message();
        }
        return cat;
    }();
    return *c;
}

// What one keystroke in the product search does: the statement for the text
// in the box, and the grid's rows replaced by its result.
int keystroke(fb::Connection& db, SearchRowsModel& grid, ProductSearchField field, const QString& text,
              bool fewerThanLimit = false)
{
    const SearchStatement q = productSearchQuery(field, text, fewerThanLimit);
    grid.setRows(db.query(q.sql, q.params));
    return grid.rowCount();
}

// The statement the search stands on: a prefix of the name, read through its index.
const QString kBareIndexed = QStringLiteral(
    "SELECT FIRST 25 CODIGO, NOME, VALOR, VALOR1, VALOR2, REFERENCIA, MARCA FROM PRODUTOS "
    "WHERE NOME STARTING WITH :P ORDER BY NOME");

int bare(fb::Connection& db, const QString& prefix)
{
    return int(db.query(kBareIndexed, {{QStringLiteral("P"), prefix}}).size());
}

bool ready(benchmark::State& state)
{
    if (!catalogue().error.isEmpty()) {
        state.SkipWithError(("cannot build the catalogue: " + catalogue().error.toStdString()).c_str());
        return false;
    }
    return true;
}

// One keystroke of the search, timed beside the bare indexed query on the
// same connection, the two in alternating order; the counters give the bare
// time and the ratio. With
// `before`, the keystroke follows that text, as the dialog sees it.
void searchBesideBare(benchmark::State& state, ProductSearchField field, const QString& text,
                      const QString& before = QString())
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(catalogue().settings);
        db.connect();
        SearchRowsModel grid;
        grid.setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 14}});
        const bool fewer = !before.isEmpty() && text.contains(before) &&
                           keystroke(db, grid, field, before) < TFormLcPro::kLimit;
        int rows = 0;
        benchsupport::alternate(state, {.ours = [&] { rows = keystroke(db, grid, field, text, fewer); },
                                        .bare = [&] { benchmark::DoNotOptimize(bare(db, QStringLiteral("ARROZ"))); }});
        state.counters["rows"] = rows;
        state.counters["read_in_table_order"] = fewer;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

void BM_ProductSearchKeystroke_Name(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::Nome, QStringLiteral("ARROZ"));
}

void BM_ProductSearchKeystroke_NameFirstLetter(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::Nome, QStringLiteral("A"));
}

// Few matches: the walk through the name index reads the whole catalogue.
void BM_ProductSearchKeystroke_NameRare(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::Nome, QStringLiteral("SAL AURORA 5KG 99"));
}

// The next keystroke after a text that matched fewer than 25 products: the
// catalogue is read in its own order instead.
void BM_ProductSearchKeystroke_NameRareTypedOn(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::Nome, QStringLiteral("SAL AURORA 5KG 99"),
                     QStringLiteral("SAL AURORA 5KG 9"));
}

void BM_ProductSearchKeystroke_Barcode(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::CodBarra, QStringLiteral("7890395950000"));
}

void BM_ProductSearchKeystroke_Reference(benchmark::State& state)
{
    searchBesideBare(state, ProductSearchField::Referencia, QStringLiteral("R1234"));
}

void BM_BareIndexedQuery(benchmark::State& state)
{
    if (!ready(state))
        return;
    try {
        fb::Connection db(catalogue().settings);
        db.connect();
        int rows = bare(db, QStringLiteral("ARROZ"));
        for (auto _ : state)
            rows = bare(db, QStringLiteral("ARROZ"));
        state.counters["rows"] = rows;
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(BM_ProductSearchKeystroke_Name)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductSearchKeystroke_NameFirstLetter)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductSearchKeystroke_NameRare)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductSearchKeystroke_NameRareTypedOn)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductSearchKeystroke_Barcode)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductSearchKeystroke_Reference)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BareIndexedQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
