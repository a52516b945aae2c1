/*
 * Prints the pages as plain text on a grid of fixed character columns. For each line from
 * detail::textLines, toText first turns the boxes of the texts into character ranges counted from
 * the left margin, then writes the texts into a row of spaces by their alignment, letting them
 * borrow blank room beside their box. Vertical gaps are not kept: a line of text gives one line of
 * output whatever its height.
 */
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"

#include <cmath>

namespace report {

namespace {

// Report pixels per character: Arial 8 averages about five.
constexpr double kCharWidth = 5.0;

} // namespace

QString toText(const Document& document)
{
    const double margin = document.setup.margin();
    const int width = int(document.setup.bandWidth() / kCharWidth);
    QString out;
    for (int p = 0; p < document.pageCount(); ++p) {
        if (p > 0)
            out += u'\f';
        for (const detail::TextLine& line : detail::textLines(document.pages[size_t(p)], false)) {
            struct Placed {
                int start, end; // the box, in characters
                QString text;
                Align align;
            };
            std::vector<Placed> placed;
            for (const Item* it : line.items) {
                const int start = std::max(0, int(std::floor((it->rect.left() - margin) / kCharWidth)));
                // The end is exclusive and at least one past the start. A box from 12 to 58 pixels
                // off the margin gives start 2 and end 11, nine characters.
                const int end = std::max(start + 1, int(std::floor((it->rect.right() - margin) / kCharWidth)));
                QString text = it->text;
                text.replace(u'\n', u' ').replace(u'\r', u' ');
                placed.push_back({start, end, text, document.styles[size_t(it->style)].align});
            }
            QString buffer(width, u' ');
            for (size_t i = 0; i < placed.size(); ++i) {
                const Placed& t = placed[i];
                // A text may run past its box into the blank up to its
                // neighbours (a character grid is coarser than the page);
                // beyond that it is cut, as the printed box cuts it.
                const int roomLeft = i > 0 ? std::min(t.start, placed[i - 1].end + 1) : 0;
                // One blank column stays free before the next box: a box from 10 to 14 with a
                // neighbour at 20 may run to 19. The last text may run to the full width.
                const int roomRight = i + 1 < placed.size() ? std::max(t.end, placed[i + 1].start - 1) : std::max(t.end, width);
                int from = t.start;
                int room = roomRight - t.start;
                if (t.align == Align::Right) {
                    // The text ends at its box's end and grows to the left. With a box from 20 to
                    // 30, 13 characters and the previous box ending at 18, it would start at 17
                    // but is held at 19, leaving room for 11.
                    from = std::max(roomLeft, t.end - int(t.text.size()));
                    room = t.end - from;
                } else if (t.align == Align::Center) {
                    from = std::max(roomLeft, t.start + (t.end - t.start - int(t.text.size())) / 2);
                    room = roomRight - from;
                }
                // Clamped at 0 because QString::left returns the whole string for a negative
                // count.
                const QString text = t.text.left(std::max(0, room));
                // Lengthens the row first when a text ends past the band's width, so that the
                // replaced range lies inside it.
                if (buffer.size() < from + text.size())
                    buffer.resize(from + text.size(), u' ');
                buffer.replace(from, text.size(), text);
            }
            while (buffer.endsWith(u' '))
                buffer.chop(1);
            out += buffer + u'\n';
        }
    }
    return out;
}

void exportText(const Document& document, const QString& path)
{
    detail::requirePages(document);
    detail::writeWhole(path, toText(document).toUtf8());
}

} // namespace report
