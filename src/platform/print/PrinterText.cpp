/*
 * Prints text lines on an installed printer by drawing them into a temporary PDF and submitting
 * its bytes as one job. PrintTextOnPrinter asks the queue for its default paper, has renderTextPdf
 * draw the pages on that layout, and passes the result to submitPrintJob. Lines are placed by font
 * metrics and are not wrapped, so the caller decides where a long line breaks.
 */
#include "platform/print/PrinterText.h"

#include "platform/print/CupsCalls.h"
#include "platform/print/PrintError.h"
#include "platform/print/Printers.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

QFont monospacePrintFont(int pointSize)
{
    QFont font(QStringLiteral("Lucida Console"));
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFont takes only sizes above zero, so zero or less becomes 7 points.
    font.setPointSize(pointSize > 0 ? pointSize : 7);
    return font;
}

QPageLayout printerPageLayout(const QString& printer)
{
    const QMarginsF margins(5, 5, 5, 5);
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
    const CupsCalls* cups = cupsCalls();
    cups_dest_t* dest =
        cups ? cups->getNamedDest(CUPS_HTTP_DEFAULT, printer.section(u'/', 0, 0).toUtf8().constData(), nullptr) : nullptr;
    // Without the library dest is null too, so past this line both pointers can be used.
    if (!dest)
        return layout;
    if (cups_dinfo_t* info = cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size;
        // CUPS gives media sizes in hundredths of a millimetre: 21000 by 29700 becomes 210 by 297.
        if (cups->getDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && size.width > 0 && size.length > 0)
            layout.setPageSize(QPageSize(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter));
        cups->freeDestInfo(info);
    }
    cups->freeDests(1, dest);
    return layout;
}

namespace {

QString printable(const QString& line)
{
    QString out;
    out.reserve(line.size());
    // Tabs are dropped too, with no space in their place, so columns have to be padded with
    // spaces.
    for (QChar c : line)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out += c;
    return out;
}

} // namespace

QByteArray renderTextPdf(const QStringList& lines, const QFont& font, const QPageLayout& layout, int copies,
                         const QString& title)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw PrintError(QStringLiteral("Não foi possível preparar a impressão: %1").arg(dir.errorString()));
    const QString file = dir.filePath(QStringLiteral("impressao.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(layout);
        printer.setDocName(title);
        printer.setCreator(QStringLiteral("Vendiro 26"));
        // Declared after the printer so that it is destroyed first, also when a throw leaves this
        // block: a painter must not outlive its device.
        QPainter painter;
        if (!painter.begin(&printer))
            throw PrintError(QStringLiteral("Não foi possível preparar a impressão."));
        painter.setFont(font);
        // Measured for the printer's resolution, so the line step and the page height below are in
        // the same units.
        const QFontMetricsF metrics(painter.font(), &printer);
        const qreal height = printer.pageRect(QPrinter::DevicePixel).height();
        const qreal step = metrics.lineSpacing();
        // Copies are extra pages in the PDF: three copies of a two-page text make six pages. A
        // count of zero or less still prints one.
        for (int copy = 0; copy < std::max(copies, 1); ++copy) {
            if (copy > 0)
                printer.newPage();
            qreal baseline = metrics.ascent();
            for (const QString& line : lines) {
                // The descent counts, so no letter is cut at the foot. With ascent 80, descent 20,
                // step 100 and height 250, lines go at 80 and 180; the third would reach 300 and
                // starts a new page at 80.
                if (baseline + metrics.descent() > height) {
                    printer.newPage();
                    baseline = metrics.ascent();
                }
                painter.drawText(QPointF(0, baseline), printable(line));
                baseline += step;
            }
        }
        if (!painter.end())
            throw PrintError(QStringLiteral("Não foi possível preparar a impressão."));
    }
    // Read only after the block above has ended the painter and the printer, when the PDF is
    // complete; the folder goes with the file on return.
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        throw PrintError(QStringLiteral("Não foi possível preparar a impressão: %1").arg(pdf.errorString()));
    return pdf.readAll();
}

void PrintTextOnPrinter(const QString& printer, const QStringList& lines, const QFont& font, int copies,
                        const QString& title)
{
    const QByteArray pdf = renderTextPdf(lines, font, printerPageLayout(printer), copies, title);
    submitPrintJob(printer, title, QByteArrayLiteral("application/pdf"), pdf);
}
