/*
 * Converts the pages to RTF, where text flows, so each text line of a band becomes a table row
 * whose cell edges reproduce the horizontal positions. detail::textLines supplies the lines, toRtf
 * cuts each one into text and gap cells, and Tables hands out font and colour numbers as the body
 * asks for them. RTF wants those tables ahead of the text, so the body is built first and the
 * header is put before it at the end. Boxes, rules and images do not reach this output, since the
 * lines carry text items only.
 */
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"

#include <cmath>

namespace report {

namespace {

constexpr int kTwipsPerPixel = 15; // 1440 per inch, 96 pixels per inch

int twips(double px)
{
    return int(std::lround(px * kTwipsPerPixel));
}

QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n' || u == '\r' || u == '\t') {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // RTF takes a signed 16-bit code and a fallback character.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

// Numbers fonts and colours in order of first use. The body already carries those numbers when
// header() is written, so entries may only be appended, and header() must be called after the last
// font() and colour().
class Tables {
public:
    int font(const QString& family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts << family;
            i = int(m_fonts.size() - 1);
        }
        return i;
    }
    int colour(const QColor& c)
    {
        // Alpha is masked off, so colours that differ only in alpha share one entry.
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        int i = int(m_colours.indexOf(rgb));
        if (i < 0) {
            m_colours << rgb;
            i = int(m_colours.size() - 1);
        }
        return i + 1; // 0 is the automatic colour
    }
    QByteArray header() const
    {
        QByteArray out = "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fswiss " + rtfText(m_fonts[i]) + ";}";
        // The lone semicolon after colortbl is the empty entry 0, the automatic colour. It matches
        // the + 1 in colour(); without it each colour number would point one entry too far.
        out += "}\n{\\colortbl;";
        for (QRgb c : m_colours)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n";
        return out;
    }

private:
    QStringList m_fonts;
    QList<QRgb> m_colours;
};

} // namespace

QByteArray toRtf(const Document& document)
{
    Tables tables;
    // Takes number 0, the default font that \deff0 names in the file header.
    tables.font(QStringLiteral("Arial"));
    QByteArray body;
    const PageSetup& setup = document.setup;
    const int bandWidth = setup.bandWidth();
    for (int p = 0; p < document.pageCount(); ++p) {
        // The break needs a paragraph of its own outside the table. \fs counts half points, so
        // \fs2 makes it 1 pt and it takes hardly any height.
        if (p > 0)
            body += "\\pard\\plain\\fs2\\page\\par\n";
        const Page& page = document.pages[size_t(p)];
        // Bands without text are kept, so that their height and colour still show as an empty row.
        for (const detail::TextLine& line : detail::textLines(page, true)) {
            if (line.height < 0.5)
                continue;
            const PlacedBand& band = *line.band;
            QByteArray shade;
            if (band.color.isValid() && band.color.alpha() > 0)
                shade = "\\clcbpat" + QByteArray::number(tables.colour(band.color));

            // Cells: one per text, and the gaps between them, across the band.
            struct Cell {
                // Distance from the band's left edge. RTF gives cells by their right edge alone;
                // the left one is where the previous cell ends. A null item marks a gap.
                double right;
                const Item* item;
            };
            std::vector<Cell> cells;
            double cursor = 0;
            for (const Item* it : line.items) {
                // Cells cannot overlap, so a text starts no earlier than the last one ended. In a
                // band 700 wide, texts at 10 to 100 and 95 to 200 give edges 10 (gap), 100, 200
                // and 700 (gap).
                const double left = std::max(cursor, it->rect.left() - band.rect.left());
                const double right = std::min<double>(bandWidth, it->rect.right() - band.rect.left());
                if (right - left < 1)
                    continue;
                // A gap under one pixel gets no cell of its own; the text's cell simply begins at
                // the previous edge.
                if (left - cursor >= 1)
                    cells.push_back({left, nullptr});
                cells.push_back({right, it});
                cursor = right;
            }
            // A table row needs at least one cell, even when no text produced one.
            if (bandWidth - cursor >= 1 || cells.empty())
                cells.push_back({double(bandWidth), nullptr});

            // The minus sign makes the height exact instead of a minimum, so rows do not grow with
            // their text and the page keeps its length.
            body += "\\trowd\\trgaph0\\trleft0\\trrh-" + QByteArray::number(twips(line.height));
            // The cell definitions come first, each shade before its \cellx, then the contents in
            // the same order. There must be as many \cell as \cellx.
            for (const Cell& c : cells)
                body += shade + "\\cellx" + QByteArray::number(twips(c.right));
            body += '\n';
            for (const Cell& c : cells) {
                body += "\\pard\\intbl";
                if (c.item) {
                    const TextStyle& s = document.styles[size_t(c.item->style)];
                    body += s.align == Align::Right ? "\\qr" : s.align == Align::Center ? "\\qc" : "\\ql";
                    // The braces confine font, size, weight and colour to this text. Half points
                    // again: 8.5 pt gives \fs17.
                    body += "{\\f" + QByteArray::number(tables.font(s.font.family)) + "\\fs" +
                            QByteArray::number(int(std::lround(s.font.points * 2)));
                    if (s.font.bold)
                        body += "\\b";
                    if (s.font.italic)
                        body += "\\i";
                    body += "\\cf" + QByteArray::number(tables.colour(s.color)) + ' ' + rtfText(c.item->text) + '}';
                } else {
                    body += "\\fs2";
                }
                body += "\\cell\n";
            }
            body += "\\row\n";
        }
    }

    const QSizeF size = setup.pageSize();
    const QByteArray margin = QByteArray::number(twips(setup.margin()));
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += tables.header();
    out += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" + QByteArray::number(twips(size.height())) +
           "\\margl" + margin + "\\margr" + margin + "\\margt" + margin + "\\margb" + margin;
    if (setup.orientation == Orientation::Landscape)
        out += "\\landscape";
    // Closes the last table with a paragraph of 1 pt, small enough to take little room at the foot
    // of the page.
    out += '\n' + body + "\\pard\\plain\\fs2\\par\n}\n";
    return out;
}

void exportRtf(const Document& document, const QString& path)
{
    detail::requirePages(document);
    detail::writeWhole(path, toRtf(document));
}

} // namespace report
