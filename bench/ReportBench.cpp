// A 10 000-row listing in the house style rendered to PDF, beside writing the
// same rows as plain text lines: the ratio is what the report engine costs
// over the bare output of the data.

#include "kit/ReportHouse.h"
#include "platform/report/Export.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int kRows = 10000;

// Fonts need a GUI application; the benchmark program has none of its own.
void ensureGui()
{
    if (QGuiApplication::instance())
        return;
    // The platform is read when the application object is constructed, so this has to come first;
    // a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "vendiro_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives until the program ends
}

const report::Table& listingRows()
{
    // Built on the first call and shared from then on, so both sides of the comparison read the
    // same rows.
    static const report::Table rows = [] {
        report::Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("UNIDADE"), QStringLiteral("REFERENCIA"),
                         QStringLiteral("CLASSE"), QStringLiteral("CLASSE_NOME"), QStringLiteral("VALOR"), QStringLiteral("VALOR1"),
                         QStringLiteral("VALOR2")});
        for (int i = 0; i < kRows; ++i) {
            // Integer division keeps rows of one class together: row 499 is in group 0, row 500
            // starts group 1.
            const int group = i / 500; // twenty groups
            // Prices run from 100 to 250099 cents without randomness: i = 1 gives 8019, and i = 32
            // wraps to 3508. The product is an int, which would overflow from i = 271182 on if
            // kRows grew that far.
            const Currency price = Currency::fromCents(100 + (i * 7919) % 250000);
            // Values follow the order of the column names above; writePlainText reads them by
            // index and type, so a change here must be made there too.
            t.addRow({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                      QStringLiteral("PRODUTO DE TESTE NÚMERO %1 EMBALAGEM %2").arg(i + 1).arg(i % 12 + 1),
                      i % 3 ? QStringLiteral("UN") : QStringLiteral("KG"), QStringLiteral("REF-%1").arg(i % 977),
                      std::int64_t(group), QStringLiteral("GRUPO %1").arg(group), price, price + Currency::fromCents(150),
                      price + Currency::fromCents(300)});
        }
        return t;
    }();
    return rows;
}

std::unique_ptr<HouseReport> listing()
{
    auto r = std::make_unique<HouseReport>(QStringLiteral("CONTROLE DE ESTOQUE - TABELA DE VENDAS"), report::Paper::Letter,
                                           report::Orientation::Portrait);
    r->setCompanyName(QStringLiteral("MERCADINHO BOA VISTA"));
    r->setFilterLine(QStringLiteral("CENTRO DE CUSTO: TODOS   |   ORDEM: CÓDIGO"));
    // The numbers are left edge and width, with 5 units between columns: 8 + 80 ends at 88 and the
    // next starts at 93.
    r->textColumn(QStringLiteral("CÓDIGO"), 8, 80, QStringLiteral("CODIGO"));
    r->textColumn(QStringLiteral("PRODUTO"), 93, 280, QStringLiteral("NOME"));
    r->textColumn(QStringLiteral("UN."), 378, 45, QStringLiteral("UNIDADE"));
    r->textColumn(QStringLiteral("REFERÊNCIA"), 428, 80, QStringLiteral("REFERENCIA"));
    r->moneyColumn(QStringLiteral("TABELA A"), 513, 70, QStringLiteral("VALOR"));
    r->moneyColumn(QStringLiteral("TABELA B"), 588, 70, QStringLiteral("VALOR1"));
    r->moneyColumn(QStringLiteral("TABELA C"), 663, 69, QStringLiteral("VALOR2"));
    // Rows are grouped by the class number, while the band prints the class name.
    auto& g = r->group(QStringLiteral("CLASSE"), [](const report::BandContext& c) { return c.text(QStringLiteral("CLASSE_NOME")); });
    report::Band& footer = r->groupFooter(g, QStringLiteral("SUBTOTAL"), 300, 208);
    // Same position and width as TABELA A, so the subtotal stands under the prices it adds up.
    r->total(footer, QStringLiteral("VALOR"), 513, 70);
    r->count(r->summary(QStringLiteral("TOTAL DE PRODUTOS:"), 500, 165), 670, 62);
    r->report().setData(listingRows());
    return r;
}

// The same rows, the same formatted values, one line each, straight to a file.
void writePlainText(const QString& path)
{
    QFile f(path);
    // Thrown as ReportError so that the benchmarks' handlers turn it into a skipped run.
    if (!f.open(QIODevice::WriteOnly))
        throw report::ReportError(f.errorString());
    const report::Table& t = listingRows();
    QString line;
    for (int i = 0; i < t.rowCount(); ++i) {
        const auto& row = t.row(i);
        line.clear();
        // Fields 4 and 5, the class and its name, are left out. Each std::get must name the type
        // stored by listingRows, or it throws.
        line += std::get<QString>(row[0]) + u' ' + std::get<QString>(row[1]) + u' ' + std::get<QString>(row[2]) + u' ' +
                std::get<QString>(row[3]) + u' ' + std::get<Currency>(row[6]).format(2) + u' ' +
                std::get<Currency>(row[7]).format(2) + u' ' + std::get<Currency>(row[8]).format(2) + u'\n';
        f.write(line.toUtf8());
    }
    // Pushes out buffered bytes while a failure can still be reported; closing in the destructor
    // would lose it.
    if (!f.flush())
        throw report::ReportError(f.errorString());
}

using Clock = std::chrono::steady_clock;
// Zero means not measured yet.
double g_plainSeconds = 0; // per run of the plain text benchmark

// Uses the mean left by the plain text benchmark, or times five runs itself when that one was
// filtered out. The caller has already built the table through listing(), so its construction is
// not counted.
double plainSeconds(const QString& folder)
{
    if (g_plainSeconds > 0)
        return g_plainSeconds;
    const int runs = 5;
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
        writePlainText(folder + QStringLiteral("/plain.txt"));
    g_plainSeconds = std::chrono::duration<double>(Clock::now() - start).count() / runs;
    return g_plainSeconds;
}

void BM_ListingPlainText10k(benchmark::State& state)
{
    QTemporaryDir dir;
    double total = 0;
    try {
        for (auto _ : state) {
            const auto start = Clock::now();
            writePlainText(dir.filePath(QStringLiteral("plain.txt")));
            total += std::chrono::duration<double>(Clock::now() - start).count();
        }
    } catch (const report::ReportError& e) {
        // Returning here keeps a partial total out of g_plainSeconds.
        state.SkipWithError(e.what());
        return;
    }
    g_plainSeconds = total / double(state.iterations());
    state.counters["rows"] = kRows;
}

void BM_ListingPdf10k(benchmark::State& state)
{
    ensureGui();
    QTemporaryDir dir;
    auto r = listing();
    int pages = 0;
    double total = 0;
    try {
        for (auto _ : state) {
            // Layout and PDF writing are both inside the measured span.
            const auto start = Clock::now();
            const report::Document d = r->report().render();
            report::exportPdf(d, dir.filePath(QStringLiteral("listing.pdf")));
            total += std::chrono::duration<double>(Clock::now() - start).count();
            pages = d.pageCount();
        }
        state.counters["rows"] = kRows;
        state.counters["pages"] = pages;
        state.counters["pdf_kib"] = double(QFile(dir.filePath(QStringLiteral("listing.pdf"))).size()) / 1024.0;
        // Mean seconds per PDF over mean seconds per text file: 0.5 against 0.01 gives 50. It
        // stays inside the try because plainSeconds can throw.
        state.counters["ratio_to_plain_text"] = (total / double(state.iterations())) / plainSeconds(dir.path());
    } catch (const report::ReportError& e) {
        state.SkipWithError(e.what());
    }
}

// The layout alone (no file), to tell layout from PDF writing.
void BM_ListingLayoutOnly10k(benchmark::State& state)
{
    ensureGui();
    auto r = listing();
    int pages = 0;
    for (auto _ : state) {
        const report::Document d = r->report().render();
        pages = d.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}

// Registered ahead of the PDF benchmark, so in the default order its mean is ready for the ratio.
BENCHMARK(BM_ListingPlainText10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListingPdf10k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListingLayoutOnly10k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
