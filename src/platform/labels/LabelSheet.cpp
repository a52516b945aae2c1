/*
 * Places records on label pages and paints those pages on screen, into an image, a PDF or a
 * printer. A Sheet checks its template against the records once, then layoutPage computes the
 * boxes of a single page on demand, in mm. paintPage draws those boxes, and the output functions
 * differ in how they prepare the device and scale the painter to mm before calling it. Boxes point
 * back into the sheet's template, so they are usable while that sheet exists.
 */
#include "platform/labels/LabelSheet.h"

#include "platform/labels/Barcode.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace labels {

Sheet::Sheet(Template layout, Records records, BarcodeRule rule)
    : m_template(std::move(layout)), m_records(std::move(records)), m_rule(std::move(rule))
{
    // These checks are what lets expressionText and layoutPage use fieldIndex as a subscript and
    // dereference sideValue without testing them again. A bad template therefore fails here,
    // before a page is drawn.
    if (m_template.dataset != m_records.dataset())
        throw LabelError(QStringLiteral("o modelo usa o conjunto de dados \"%1\"; esta etiqueta publica \"%2\"")
                             .arg(m_template.dataset, m_records.dataset()));
    for (const Element& e : m_template.elements) {
        if (e.kind == Element::Kind::Barcode && m_records.fieldIndex(e.field) < 0)
            throw LabelError(QStringLiteral("o campo \"%1\" não existe em %2").arg(e.field, m_records.dataset()));
        for (const ExpressionPart& p : e.expression) {
            if (!p.isField)
                continue;
            // A field without a dataset name belongs to the sheet's own records; expressionText
            // makes the same distinction.
            if (p.dataset.isEmpty() || p.dataset == m_records.dataset()) {
                if (m_records.fieldIndex(p.field) < 0)
                    throw LabelError(QStringLiteral("o campo \"%1\" não existe em %2").arg(p.field, m_records.dataset()));
            } else if (!m_records.hasSideDataset(p.dataset)) {
                throw LabelError(QStringLiteral("o conjunto de dados \"%1\" não existe nesta etiqueta").arg(p.dataset));
            } else if (!m_records.sideValue(p.dataset, p.field)) {
                throw LabelError(QStringLiteral("o campo \"%1\" não existe em %2").arg(p.field, p.dataset));
            }
        }
    }
}

std::int64_t Sheet::pageCount() const
{
    const std::int64_t per = m_template.recordsPerPage();
    // Rounds up: 25 records at 10 per page give 34 / 10 = 3 pages, and no records give 9 / 10 = 0.
    // The template must allow at least one record per page.
    return (m_records.count() + per - 1) / per;
}

// Joins the parts in template order. Fields of the main dataset come from `row`, while side
// datasets are looked up without a record, so the position on the sheet does not affect them.
QString Sheet::expressionText(const Element& e, const std::vector<Value>& row) const
{
    QString out;
    for (const ExpressionPart& p : e.expression) {
        if (!p.isField)
            out += p.literal;
        else if (p.dataset.isEmpty() || p.dataset == m_records.dataset())
            out += valueText(row[size_t(m_records.fieldIndex(p.field))], p.format);
        else
            out += valueText(*m_records.sideValue(p.dataset, p.field), p.format);
    }
    return out;
}

// `page` counts from 0 and must not be negative; past the last page `end` is not above `first` and
// the result is empty.
std::vector<Box> Sheet::layoutPage(std::int64_t page) const
{
    std::vector<Box> boxes;
    const Template& t = m_template;
    const std::int64_t first = page * t.recordsPerPage();
    const std::int64_t end = std::min(m_records.count(), first + t.recordsPerPage());
    for (std::int64_t index = first; index < end; ++index) {
        const std::vector<Value>& row = m_records.record(index);
        const std::int64_t slot = index - first;
        // Two ways to fill the page. With recordPerRow a record takes a whole row and is repeated
        // in its columns: slot 4 is row 4. Otherwise records run left to right: with 3 across,
        // slot 4 is row 4 / 3 = 1, column 4 % 3 = 1.
        const int rowOnPage = int(t.recordPerRow ? slot : slot / t.across);
        const int firstColumn = t.recordPerRow ? 0 : int(slot % t.across);
        const int lastColumn = t.recordPerRow ? t.across - 1 : firstColumn;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // The pitch is the distance between the starts of neighbouring labels, gap included:
            // with a left margin of 5 and a pitch of 40, column 2 starts at 85 mm.
            const QPointF origin(t.marginLeft + column * t.pitchX, t.marginTop + rowOnPage * t.pitchY);
            for (const Element& e : t.elements) {
                Box b;
                b.kind = e.kind;
                b.rect = e.rect.translated(origin);
                // Points into m_template, which gives the painting code the font and colours
                // without copying them.
                b.element = &e;
                if (e.kind == Element::Kind::Text) {
                    b.text = expressionText(e, row);
                } else if (e.kind == Element::Kind::Barcode) {
                    b.text = valueText(row[size_t(m_records.fieldIndex(e.field))]).trimmed();
                    b.barcode = e.barcode;
                    // The rule works on this label's own text and settings, so the template stays
                    // as it was for the next label. It runs before the test for empty text, which
                    // therefore sees its result.
                    if (m_rule)
                        m_rule(b.text, b.barcode);
                    if (b.text.isEmpty())
                        continue; // nothing to encode: the label prints without bars
                }
                boxes.push_back(std::move(b));
            }
        }
    }
    return boxes;
}

// Writes one line per box, for example: texto @ 5.00,10.00 40.00x8.00 "ABC". Numbers have two
// decimals and a point whatever the system's locale.
QString Sheet::describe(const std::vector<Box>& boxes)
{
    QString out;
    const auto mm = [](double v) { return QString::number(v, 'f', 2); };
    for (const Box& b : boxes) {
        QString kind;
        switch (b.kind) {
        case Element::Kind::Text:
            kind = QStringLiteral("texto");
            break;
        case Element::Kind::Rect:
            kind = QStringLiteral("retângulo");
            break;
        case Element::Kind::Barcode:
            kind = QStringLiteral("barras %1 zoom %2 %3")
                       .arg(b.barcode.type == Symbology::Ean13 ? QStringLiteral("EAN-13") : QStringLiteral("Code93"))
                       .arg(b.barcode.zoom)
                       .arg(b.barcode.showText ? QStringLiteral("com texto") : QStringLiteral("sem texto"));
            break;
        }
        // Passing the six texts in one call replaces the markers in a single pass, so a "%1"
        // inside a label's text is left alone.
        out += QStringLiteral("%1 @ %2,%3 %4x%5 \"%6\"\n")
                   .arg(kind, mm(b.rect.x()), mm(b.rect.y()), mm(b.rect.width()), mm(b.rect.height()), b.text);
    }
    return out;
}

namespace {

int qtFlags(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

// Expects a painter already scaled to one unit per mm. Boxes are drawn in template order, so a
// later element covers an earlier one.
void paintPage(QPainter& painter, const Sheet& sheet, std::int64_t page)
{
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Box& b : sheet.layoutPage(page)) {
        const Element& e = *b.element;
        switch (b.kind) {
        case Element::Kind::Rect:
            painter.fillRect(b.rect, e.fill);
            break;
        case Element::Kind::Text: {
            QFont font(e.family);
            // The painter's units are mm: a point is 25.4 / 72 of them on any device.
            font.setPointSizeF(e.points * 25.4 / dpi);
            font.setBold(e.bold);
            font.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(font);
            painter.setPen(e.color);
            painter.drawText(b.rect, qtFlags(e.align) | Qt::AlignTop | (e.wrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                             b.text);
            break;
        }
        case Element::Kind::Barcode:
            paintBarcode(painter, b.rect, b.text, b.barcode, e.module, e.textPoints);
            break;
        }
    }
}

QImage pageImage(const Sheet& sheet, std::int64_t page, double dpi)
{
    // Millimetres to pixels: 50.8 mm at 300 dpi is 600 pixels.
    const QSizeF size = sheet.layout().page * dpi / 25.4;
    QImage image(size.toSize(), QImage::Format_RGB32);
    // paintPage sizes its fonts by the image's logical dpi, which Qt derives from these values, so
    // they must be set before painting. At 300 dpi this is 11811 dots per metre.
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / 25.4, dpi / 25.4);
    paintPage(painter, sheet, page);
    return image;
}

namespace {

QPageLayout layoutOf(const Template& t)
{
    // ExactMatch keeps Qt from replacing the label size with a similar standard one, and Portrait
    // leaves width and height as the template gives them. The margins are zero because the
    // template's own margins are already in the box positions.
    return QPageLayout(QPageSize(t.page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void writePdf(const Sheet& sheet, const QString& path, const QString& title)
{
    // Tested before the file is opened, because opening for writing would empty an existing file.
    if (sheet.pageCount() == 0)
        throw LabelError(QStringLiteral("não há etiquetas para gravar"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw LabelError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    try {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vendiro 26"));
        // Title, resolution and page layout are set before the painter begins, so that they apply
        // from the first page on.
        writer.setPageLayout(layoutOf(sheet.layout()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw LabelError(QStringLiteral("%1: o gerador de PDF não abriu.").arg(path));
        const double scale = writer.resolution() / 25.4;
        for (std::int64_t i = 0; i < sheet.pageCount(); ++i) {
            // The writer opens with its first page ready; asking for one there would leave a blank
            // sheet in front.
            if (i > 0)
                writer.newPage();
            // Saving and restoring around the scale keeps it from multiplying from page to page.
            // At 600 dpi it is 23.62 units per mm.
            painter.save();
            painter.scale(scale, scale);
            paintPage(painter, sheet, i);
            painter.restore();
        }
        // Ending the painter completes the PDF, and flushing then brings out write errors, such as
        // a full disk, while they can still be reported.
        painter.end();
        if (!file.flush() || file.error() != QFileDevice::NoError)
            throw LabelError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    } catch (...) {
        // The painter and the writer are already destroyed at this point, so the half-written file
        // can be removed before the error goes on to the caller.
        file.remove();
        throw;
    }
    file.close();
}

void printSheet(const Sheet& sheet, QPrinter& printer, int first, int last)
{
    // Puts the origin at the corner of the paper instead of the printable area, so that positions
    // match the template.
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(sheet.layout()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw LabelError(QStringLiteral("a impressora não pôde ser aberta."));
    // Turns the 1-based, inclusive range into a 0-based one with an open end: pages 2 to 4 give
    // from = 1 and to = 4, so i runs over 1, 2 and 3. A `last` beyond the sheet is cut to its page
    // count.
    const std::int64_t from = first > 0 ? first - 1 : 0;
    const std::int64_t to = last > 0 ? std::min<std::int64_t>(last, sheet.pageCount()) : sheet.pageCount();
    const double scale = printer.resolution() / 25.4;
    for (std::int64_t i = from; i < to; ++i) {
        if (i > from && !printer.newPage())
            throw LabelError(QStringLiteral("a impressora recusou uma nova página."));
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, sheet, i);
        painter.restore();
    }
    // Some failures show up only once the job is closed, so both the result of end() and the
    // printer's state are checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw LabelError(QStringLiteral("a impressora informou um erro."));
}

} // namespace labels
