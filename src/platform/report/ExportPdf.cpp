/*
 * Paints a document through QPainter into a PDF file or onto a printer, and holds the names,
 * suffixes and dispatch of the export formats. Both painting routes use a page layout with zero
 * margins, because item positions already include them, and call paintPage once per page, asking
 * the device for a new page between two pages. exportPdf sets the writer to 96 dots per inch so
 * that report pixels map one to one, while printDocument scales to the printer's resolution.
 * formatForPath yields the ExportFormat by which exportTo picks a writer.
 */
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace report {

namespace {

// QPageLayout takes the upright paper size and turns it by the orientation, so landscape needs no
// swapped size. Any paper other than Letter comes out as A4.
QPageLayout layoutFor(const PageSetup& setup)
{
    const QPageSize size(setup.paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size,
                       setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

QString formatFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("Arquivo PDF (*.pdf)");
    case ExportFormat::Xlsx:
        return QStringLiteral("Planilha do Excel (*.xlsx)");
    case ExportFormat::Html:
        return QStringLiteral("Página HTML (*.html *.htm)");
    case ExportFormat::Rtf:
        return QStringLiteral("Documento RTF (*.rtf)");
    case ExportFormat::Text:
        return QStringLiteral("Arquivo texto (*.txt)");
    }
    return {};
}

// Lower case and without the dot: formatForPath compares these with a lowercased suffix, so an
// upper-case letter here would never match.
QString formatSuffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Text:
        return QStringLiteral("txt");
    }
    return {};
}

std::optional<ExportFormat> formatForPath(const QString& path)
{
    // Only what follows the last dot counts: lista.abc.PDF gives pdf. A name without a dot gives
    // an empty suffix and ends in nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Xlsx, ExportFormat::Html, ExportFormat::Rtf, ExportFormat::Text})
        if (suffix == formatSuffix(f))
            return f;
    // The save dialog's HTML filter also offers *.htm, which formatSuffix does not return.
    if (suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    return std::nullopt;
}

void exportPdf(const Document& document, const QString& path)
{
    detail::requirePages(document);
    // QPdfWriter says nothing when it cannot write its file; opening the file
    // here turns a bad folder or a full disk into an error instead of a
    // report that was never saved.
    QFile file(path);
    // Opening empties an existing file of that name at once, unlike writeWhole, which keeps the
    // old one until the new one is complete.
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(detail::cannotWrite(path, file.errorString()));
    try {
        // Writer and painter live inside the try block, so both are destroyed before the catch
        // removes the file they write to.
        QPdfWriter writer(&file);
        // Resolution and layout have to be set before the painter begins, as that opens the first
        // page. An A4 sheet is then about 794 units wide.
        writer.setResolution(96);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vendiro 26"));
        writer.setPageLayout(layoutFor(document.setup));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(detail::cannotWrite(path, QStringLiteral("o gerador de PDF não abriu.")));
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, document, i);
        }
        // Ending the painter completes the PDF, so the flush and the error check must come after
        // it to notice a failure in the last bytes.
        painter.end();
        if (!file.flush() || file.error() != QFileDevice::NoError)
            throw ReportError(detail::cannotWrite(path, file.errorString()));
    } catch (...) {
        // Half a PDF must not pass for the report.
        file.remove();
        throw;
    }
    file.close();
}

void printDocument(const Document& document, QPrinter& printer)
{
    detail::requirePages(document);
    // Puts the origin at the corner of the paper instead of the printable area; the item positions
    // contain the margins and would otherwise be shifted by the printer's own.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(document.setup));
    printer.setDocName(document.title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Não foi possível abrir a impressora %1.").arg(printer.printerName()));
    // At 600 dots per inch this is 6.25, so 96 report pixels cover 600 dots.
    const double scale = printer.resolution() / 96.0;
    // The page range chosen in the print dialog, if any.
    const int first = printer.fromPage() > 0 ? std::min(printer.fromPage(), document.pageCount()) - 1 : 0;
    // The printer counts pages from 1 and uses 0 for no range. In a document of 10 pages, 3 to 20
    // gives first 2 and last 9.
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), document.pageCount()) - 1 : document.pageCount() - 1;
    for (int i = first; i <= last; ++i) {
        // Compared with first and not with 0, because begin() has already opened the sheet for the
        // first page of the range.
        if (i > first && !printer.newPage())
            throw ReportError(QStringLiteral("A impressora %1 recusou uma nova página.").arg(printer.printerName()));
        // Without save and restore the scales would multiply: at 6.25 the second page would be
        // drawn about 39 times as large.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, document, i);
        painter.restore();
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error)
        throw ReportError(QStringLiteral("A impressora %1 informou um erro.").arg(printer.printerName()));
}

// The format alone decides; the suffix of the path is not looked at.
void exportTo(const Document& document, const QString& path, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf:
        return exportPdf(document, path);
    case ExportFormat::Xlsx:
        return exportXlsx(document, path);
    case ExportFormat::Html:
        return exportHtml(document, path);
    case ExportFormat::Rtf:
        return exportRtf(document, path);
    case ExportFormat::Text:
        return exportText(document, path);
    }
}

} // namespace report
