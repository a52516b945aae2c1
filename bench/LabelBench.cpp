// 1 000 labels on the A4 sheet of 15 rows of five (200 records, a row each)
// written to PDF through the label engine, beside the bare work under it:
// libzint encoding the same codes and QPainter drawing the same bars and
// texts to a PDF, with no template, records or layout. The ratio is what the
// template layer costs.

#include "platform/labels/Barcode.h"
#include "platform/labels/LabelSheet.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <chrono>

namespace {

// Both benchmarks lay out the same generated records, and typeOf picks the symbology for each code
// in both, so they encode identical barcodes. Each one times its runs with its own steady clock,
// and the bare run leaves its mean in g_bareSeconds for the sheet run to divide by. The bare
// benchmark therefore has to run first.
constexpr int kRecords = 200; // five labels each

// Qt allows one application object per process, so an existing one is kept. The platform variable
// must be set before construction, and a value already in the environment wins. QGuiApplication
// keeps references to argc and argv, hence the statics; the object is never deleted, so it serves
// both benchmarks.
void ensureGui()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vendiro_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QString codeOf(int i)
{
    // Every fourth product carries a 13-digit EAN with its right check digit.
    if (i % 4 == 0) {
        QString twelve = QStringLiteral("789%1").arg(100000000 + i, 9, 10, QLatin1Char('0'));
        int sum = 0;
        // Weights alternate 1 and 3 from the left. For i = 4 the digits 789100000004 sum to 55, so
        // the check digit is 5; the outer % 10 turns a 10 into 0 when the sum ends in 0.
        for (int k = 0; k < 12; ++k)
            sum += (twelve[k].unicode() - u'0') * (k % 2 ? 3 : 1);
        return twelve + QString::number((10 - sum % 10) % 10);
    }
    return QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

labels::Records records()
{
    // bare() reads these fields by position (0 code, 1 name, 2 code with price), so their order
    // must stay.
    labels::Records r(QStringLiteral("frxDBEtiqueta"), {QStringLiteral("codigo"), QStringLiteral("Nome"), QStringLiteral("VALOR")});
    for (int i = 0; i < kRecords; ++i) {
        const QString code = codeOf(i);
        r.append({code, QStringLiteral("PRODUTO DE TESTE %1 EMBALAGEM %2").arg(i + 1).arg(i % 12 + 1),
                  code + QStringLiteral("  R$ ") + Currency::fromCents(100 + (i * 7919) % 250000).format(2)});
    }
    return r;
}

QString templatePath()
{
    return QDir(QStringLiteral(VENDIRO_SOURCE_DIR)).filePath(QStringLiteral("assets/labels/etiqsimpbarra.fr3"));
}

labels::Symbology typeOf(const QString& code)
{
    // A 13-character code with a wrong check digit falls back to Code 93, as do the six-digit
    // codes.
    return code.size() == 13 && labels::hasValidEan13CheckDigit(code) ? labels::Symbology::Ean13 : labels::Symbology::Code93;
}

// The bare drawing: the same sheet geometry and elements written out by hand.
void bare(const labels::Records& r, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw labels::LabelError(file.errorString());
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait, {},
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    // Device units per millimetre (600 / 25.4, about 23.6); once the painter is scaled by it, all
    // coordinates below are millimetres.
    const double scale = writer.resolution() / 25.4;
    QFont bold(QStringLiteral("Arial"));
    // The painter's scale enlarges the font too, so the size is divided by it: 0.254 pt at 600 dpi
    // is about 2.12 units, drawn as 2.12 mm, which is 6 pt.
    bold.setPointSizeF(6 * 25.4 / writer.logicalDpiY());
    bold.setBold(true);
    QFont plain = bold;
    plain.setBold(false);
    for (std::int64_t i = 0; i < r.count(); ++i) {
        // Breaks come before rows 15, 30 and so on, never before the first, so 200 rows fill 14
        // pages.
        if (i > 0 && i % 15 == 0)
            writer.newPage();
        const auto& row = r.record(i);
        const QString code = std::get<QString>(row[0]);
        painter.save();
        painter.scale(scale, scale);
        for (int column = 0; column < 5; ++column) {
            const double x = column * 42.0, y = (i % 15) * 19.8;
            painter.setFont(bold);
            painter.drawText(QRectF(x + 2, y + 1, 38, 3.5), Qt::AlignLeft | Qt::TextSingleLine, std::get<QString>(row[1]));
            painter.setFont(plain);
            painter.drawText(QRectF(x + 2, y + 4.3, 38, 3.2), Qt::AlignLeft | Qt::TextSingleLine, std::get<QString>(row[2]));
            const labels::BarcodeDrawing d = labels::encodeBarcode(code, typeOf(code), false, 11 / 0.25);
            // One factor for both axes keeps the proportions: 0.25 mm a unit, less when the code
            // is wider than 152 units (38 / 0.25) or higher than 44.
            const double s = std::min({0.25, 38 / d.width, 11 / d.height});
            painter.save();
            painter.translate(x + 2, y + 7.6);
            painter.scale(s, s);
            // An outline would widen the bars. The restore below brings the pen back, without
            // which the next label's text would not show.
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            for (const QRectF& bar : d.bars)
                painter.drawRect(bar);
            painter.restore();
        }
        painter.restore();
    }
}

using Clock = std::chrono::steady_clock;
// Stays 0 when the bare benchmark is filtered out, and x_bare is then not reported.
double g_bareSeconds = 0;

void BM_Labels1000BareZintAndPainter(benchmark::State& state)
{
    ensureGui();
    QTemporaryDir dir;
    const labels::Records r = records();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bare(r, dir.filePath(QStringLiteral("bare.pdf")));
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    g_bareSeconds = total / double(state.iterations());
    state.counters["labels"] = kRecords * 5;
}

void BM_Labels1000SheetToPdf(benchmark::State& state)
{
    ensureGui();
    QTemporaryDir dir;
    double total = 0;
    std::int64_t pages = 0;
    try {
        for (auto _ : state) {
            const auto start = Clock::now();
            // The template read and bound at every run, as the forms do.
            const labels::Sheet sheet(labels::loadTemplate(templatePath()), records(),
                                      [](const QString& code, labels::BarcodeSettings& b) { b.type = typeOf(code); });
            labels::writePdf(sheet, dir.filePath(QStringLiteral("labels.pdf")));
            total += std::chrono::duration<double>(Clock::now() - start).count();
            pages = sheet.pageCount();
        }
    } catch (const labels::LabelError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const double seconds = total / double(state.iterations());
    state.counters["labels"] = kRecords * 5;
    state.counters["pages"] = double(pages);
    if (g_bareSeconds > 0)
        state.counters["x_bare"] = seconds / g_bareSeconds;
}

} // namespace

// Registered ahead of the sheet benchmark because registration order is the default run order.
BENCHMARK(BM_Labels1000BareZintAndPainter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Labels1000SheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);
