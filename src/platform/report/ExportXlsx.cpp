/*
 * Writes the data lines of a document as one worksheet through libxlsxwriter, whose functions are
 * looked up at run time by xlsxCalls. exportXlsx gathers the lines of the pages in order, derives
 * the columns from the left edges of the texts, then gives each line a row and merges the columns
 * that a text spans. Formats keeps one workbook format per distinct look. The library writes the
 * target file when the workbook is closed, so that last call is where a bad path or a full disk
 * shows.
 */
#include "platform/loader/OnDemandLibrary.h"
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>

namespace report {

namespace {

// These bands decide where columns start. Titles, page headers and page footers are left out
// because their texts sit at positions of their own and would split the listing's columns.
bool isDataBand(BandKind kind)
{
    return kind == BandKind::ColumnHeader || kind == BandKind::GroupHeader || kind == BandKind::Detail ||
           kind == BandKind::GroupFooter || kind == BandKind::Summary;
}

// Spreadsheets show a mask with only optional decimals ("#,##0.###") with a
// dangling separator on whole numbers; those cells keep the general format.
QByteArray sheetMask(const QString& mask)
{
    // "#,##0.00" has a 0 after the point and is kept, as is a mask without a point. An empty
    // result means that no number format is set.
    const qsizetype point = mask.indexOf(u'.');
    if (point >= 0 && !mask.mid(point + 1).contains(u'0'))
        return {};
    return mask.toUtf8();
}

// The spreadsheet writer's library (and the cryptography and zip libraries it
// needs) is loaded at the first export, not at every start of the program.
struct XlsxCalls {
    // The types come from the library's own header, so calls are checked by the compiler. The
    // function names given to resolve() are plain strings and must be kept matched to the members
    // by hand.
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::format_set_font_name) setFontName = nullptr;
    decltype(&::format_set_font_size) setFontSize = nullptr;
    decltype(&::format_set_bold) setBold = nullptr;
    decltype(&::format_set_italic) setItalic = nullptr;
    decltype(&::format_set_font_color) setFontColor = nullptr;
    decltype(&::format_set_align) setAlign = nullptr;
    decltype(&::format_set_pattern) setPattern = nullptr;
    decltype(&::format_set_bg_color) setBgColor = nullptr;
    decltype(&::format_set_num_format) setNumFormat = nullptr;
    decltype(&::worksheet_set_column) setColumn = nullptr;
    decltype(&::worksheet_set_row) setRow = nullptr;
    decltype(&::worksheet_write_blank) writeBlank = nullptr;
    decltype(&::worksheet_merge_range) mergeRange = nullptr;
    decltype(&::worksheet_write_number) writeNumber = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::lxw_strerror) strerror = nullptr;
    QString error; // empty when every function was found
};

const XlsxCalls& xlsxCalls()
{
    // Runs once, at the first call, and the outcome stays for the life of the program, a failed
    // lookup included. The pointers are used after lib is gone, so the library has to stay loaded
    // past its destructor.
    static const XlsxCalls calls = [] {
        XlsxCalls c;
        OnDemandLibrary lib(QStringLiteral("xlsxwriter"), 4);
        lib.resolve(c.workbookNew, "workbook_new");
        lib.resolve(c.addWorksheet, "workbook_add_worksheet");
        lib.resolve(c.addFormat, "workbook_add_format");
        lib.resolve(c.close, "workbook_close");
        lib.resolve(c.setFontName, "format_set_font_name");
        lib.resolve(c.setFontSize, "format_set_font_size");
        lib.resolve(c.setBold, "format_set_bold");
        lib.resolve(c.setItalic, "format_set_italic");
        lib.resolve(c.setFontColor, "format_set_font_color");
        lib.resolve(c.setAlign, "format_set_align");
        lib.resolve(c.setPattern, "format_set_pattern");
        lib.resolve(c.setBgColor, "format_set_bg_color");
        lib.resolve(c.setNumFormat, "format_set_num_format");
        lib.resolve(c.setColumn, "worksheet_set_column");
        lib.resolve(c.setRow, "worksheet_set_row");
        lib.resolve(c.writeBlank, "worksheet_write_blank");
        lib.resolve(c.mergeRange, "worksheet_merge_range");
        lib.resolve(c.writeNumber, "worksheet_write_number");
        lib.resolve(c.writeString, "worksheet_write_string");
        lib.resolve(c.strerror, "lxw_strerror");
        c.error = lib.error();
        return c;
    }();
    return calls;
}

// libxlsxwriter takes colours as 0xRRGGBB, so the alpha byte is masked off.
uint32_t rgb(const QColor& c)
{
    return uint32_t(c.rgb() & 0xFFFFFF);
}

// Hands out formats that belong to the workbook. They are freed with it, so neither the cache nor
// a returned pointer may be used after the workbook is closed.
class Formats {
public:
    Formats(const XlsxCalls& x, lxw_workbook* workbook) : m_x(x), m_workbook(workbook) {}

    lxw_format* get(const TextStyle* style, const QColor& fill, const QByteArray& mask)
    {
        // Two looks with the same key share a format, so a property newly set below has to join
        // the key as well. Bold counts 2 and italic 1, which gives 0 to 3; -1 stands for no style
        // or no fill.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                .arg(style ? style->font.family : QString())
                                .arg(style ? style->font.points : 0)
                                .arg(style ? int(style->font.bold) * 2 + int(style->font.italic) : -1)
                                .arg(style ? int(rgb(style->color)) : -1)
                                .arg(style ? int(style->align) : -1)
                                .arg(fill.isValid() ? int(rgb(fill)) : -1)
                                .arg(QString::fromUtf8(mask));
        // value() gives a null pointer for an unknown key, which leads on to creating the format.
        if (lxw_format* f = m_cache.value(key))
            return f;
        lxw_format* f = m_x.addFormat(m_workbook);
        if (style) {
            m_x.setFontName(f, style->font.family.toUtf8().constData());
            m_x.setFontSize(f, style->font.points);
            if (style->font.bold)
                m_x.setBold(f);
            if (style->font.italic)
                m_x.setItalic(f);
            m_x.setFontColor(f, rgb(style->color));
            m_x.setAlign(f, style->align == Align::Right    ? LXW_ALIGN_RIGHT
                            : style->align == Align::Center ? LXW_ALIGN_CENTER
                                                            : LXW_ALIGN_LEFT);
        }
        if (fill.isValid() && fill.alpha() > 0) {
            m_x.setPattern(f, LXW_PATTERN_SOLID);
            m_x.setBgColor(f, rgb(fill));
        }
        // Without a mask the format keeps the general number format.
        if (!mask.isEmpty())
            m_x.setNumFormat(f, mask.constData());
        m_cache.insert(key, f);
        return f;
    }

private:
    const XlsxCalls& m_x;
    lxw_workbook* m_workbook;
    QHash<QString, lxw_format*> m_cache;
};

} // namespace

void exportXlsx(const Document& document, const QString& path)
{
    detail::requirePages(document);
    const XlsxCalls& x = xlsxCalls();
    // Must come before the first call through x, as a function that was not found has no usable
    // pointer.
    if (!x.error.isEmpty())
        throw ReportError(detail::cannotWrite(path, x.error));

    // The data once: headers repeated on later pages and page footers stay out.
    std::vector<detail::TextLine> lines;
    // Bands without text yield no line here, so they leave no blank rows in the sheet. The lines
    // point into the document, which stays unchanged throughout.
    for (const Page& page : document.pages)
        for (detail::TextLine& line : detail::textLines(page, false))
            if (!line.band->repeated && line.band->kind != BandKind::PageFooter)
                lines.push_back(std::move(line));

    // Columns start where the columns of the listing start; the header's
    // texts fall into those columns.
    const auto leftOf = [](const detail::TextLine& line, const Item* it) {
        // Measured from the band's edge and rounded to whole pixels, so that 99.8 and 100.2 both
        // count as a start at 100 instead of making two columns.
        return int(std::lround(it->rect.left() - line.band->rect.left()));
    };
    std::set<int> starts;
    for (const auto& line : lines)
        if (isDataBand(line.band->kind))
            for (const Item* it : line.items)
                starts.insert(leftOf(line, it));
    // With no text in a data band, as in a report that has only a title, the texts of the other
    // bands set the columns.
    if (starts.empty())
        for (const auto& line : lines)
            for (const Item* it : line.items)
                starts.insert(leftOf(line, it));
    // Even without a single text there is one column, so bounds is not empty and the lookups below
    // have a column to return.
    if (starts.empty())
        starts.insert(0);
    const std::vector<int> bounds(starts.begin(), starts.end());
    const int columns = int(bounds.size());
    const int bandWidth = document.setup.bandWidth();
    // The last column that starts at or before x, or column 0 when x lies left of them. With
    // starts 0, 100 and 250, both 100 and 120 give column 1.
    const auto columnAt = [&](double x) {
        const auto it = std::upper_bound(bounds.begin(), bounds.end(), int(std::lround(x)));
        return std::max(0, int(it - bounds.begin()) - 1);
    };
    // The last column that starts strictly before x, meant for right edges. With starts 0, 100 and
    // 250, a text ending at 250 gives column 1; columnAt would give 2 and let the text take the
    // next column too.
    const auto lastColumnBefore = [&](double x) {
        const auto it = std::lower_bound(bounds.begin(), bounds.end(), int(std::lround(x)));
        return std::max(0, int(it - bounds.begin()) - 1);
    };

    // Creates the workbook in memory only. From here on just close() releases it, so code added
    // below must not leave the function early without that call.
    lxw_workbook* workbook = x.workbookNew(QFile::encodeName(path).constData());
    if (!workbook)
        throw ReportError(detail::cannotWrite(path, QStringLiteral("sem memória para a planilha.")));
    lxw_worksheet* sheet = x.addWorksheet(workbook, "Relatório");
    Formats formats(x, workbook);

    for (int c = 0; c < columns; ++c) {
        // Sheet columns are measured in characters, taken here as 7 pixels each: a column from 100
        // to 250 gets about 21.4. The last one reaches to the band's right edge, and none is
        // narrower than 2.
        const int right = c + 1 < columns ? bounds[size_t(c + 1)] : bandWidth;
        x.setColumn(sheet, lxw_col_t(c), lxw_col_t(c), std::max(2.0, (right - bounds[size_t(c)]) / 7.0), nullptr);
    }

    struct Cell {
        int last = -1; // merged up to this column
        QString text;
        const Item* item = nullptr; // a number, when the cell holds one text
        // Null where no text begins, so the row loop can tell an empty cell from a filled one.
        const TextStyle* style = nullptr;
    };
    lxw_row_t row = 0;
    for (const auto& line : lines) {
        const QColor fill = line.band->color;
        std::vector<Cell> cells(static_cast<size_t>(columns));
        double biggest = 0;
        // The last column taken on this row, -1 while there is none.
        int previous = -1;
        for (size_t i = 0; i < line.items.size(); ++i) {
            const Item* it = line.items[i];
            const TextStyle& style = document.styles[size_t(it->style)];
            biggest = std::max(biggest, style.font.points);
            // Starts right of the columns already taken, so two texts that both fall into column 1
            // go to columns 1 and 2.
            int first = std::max(columnAt(it->rect.left() - line.band->rect.left()), previous + 1);
            if (first >= columns) {
                // No column left on this row: the text joins the last cell.
                Cell& c = cells[size_t(previous)];
                c.text += u' ' + it->text;
                c.item = nullptr;
                continue;
            }
            int last = std::max(first, lastColumnBefore(it->rect.right() - line.band->rect.left()));
            // Stops short of the next text's column. With starts 0, 100 and 250, a text from 0 to
            // 180 would reach column 1, but a neighbour starting at 100 holds it to column 0.
            if (i + 1 < line.items.size())
                last = std::min(last, std::max(first, columnAt(line.items[i + 1]->rect.left() - line.band->rect.left()) - 1));
            cells[size_t(first)] = {last, it->text, isNumeric(it->value) ? it : nullptr, &style};
            previous = last;
        }

        // Empty cells are written only on coloured bands, so that the colour runs across the whole
        // row.
        lxw_format* blank = fill.isValid() && fill.alpha() > 0 ? formats.get(nullptr, fill, {}) : nullptr;
        // No step in the loop header: c advances by one past an empty cell and past the whole
        // merged range after a filled one.
        for (int c = 0; c < columns;) {
            const Cell& cell = cells[size_t(c)];
            if (!cell.style) {
                if (blank)
                    x.writeBlank(sheet, row, lxw_col_t(c), blank);
                ++c;
                continue;
            }
            lxw_format* f = formats.get(cell.style, fill, cell.item ? sheetMask(cell.item->mask) : QByteArray());
            const QByteArray text = cell.text.toUtf8();
            // Merging writes its string to the first cell and blanks to the others. A number
            // therefore passes an empty string and is written over the first cell afterwards, so
            // this order must stay. libxlsxwriter refuses to merge a single cell, hence the test.
            if (cell.last > c)
                x.mergeRange(sheet, row, lxw_col_t(c), row, lxw_col_t(cell.last), cell.item ? "" : text.constData(), f);
            if (cell.item) {
                const Value& v = cell.item->value;
                // Sheet cells hold doubles; a Currency converts itself, and the other numeric
                // values go through toNumber.
                const double number = std::holds_alternative<Currency>(v) ? std::get<Currency>(v).toDouble() : toNumber(v);
                x.writeNumber(sheet, row, lxw_col_t(c), number, f);
            } else if (cell.last <= c) {
                // Only for a text in a single column, since a merged one was already written by
                // mergeRange.
                x.writeString(sheet, row, lxw_col_t(c), text.constData(), f);
            }
            c = std::max(c, cell.last) + 1;
        }
        // Lines up to 11 pt keep the sheet's default row height; larger type gets 1.6 times its
        // size, so 14 pt makes a row of 22.4 points.
        if (biggest > 11)
            x.setRow(sheet, row, biggest * 1.6, nullptr);
        ++row;
    }

    // Writes the file and frees the workbook whether or not it succeeds, so workbook, sheet and
    // formats must not be touched after it. The message lookup needs only the error code.
    const lxw_error error = x.close(workbook);
    if (error != LXW_NO_ERROR)
        throw ReportError(detail::cannotWrite(path, QString::fromUtf8(x.strerror(error))));
}

} // namespace report
