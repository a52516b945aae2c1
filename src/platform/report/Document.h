#pragma once

#include "platform/report/ReportTypes.h"

#include <QImage>

#include <vector>

class QPainter;

namespace report {

enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct TextStyle {
    Font font;
    QColor color;
    Align align = Align::Left;
    bool wrap = false;

    bool operator==(const TextStyle&) const = default;
};

// One printed thing, placed on its page (margins included).
struct Item {
    enum class Kind { Text, Box, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;
    // Text: what is printed, its style and, when it was printed by a mask, the
    // number behind it (spreadsheets keep numbers as numbers).
    QString text;
    int style = -1;
    Value value;
    QString mask;
    // Box: fill and frame; Line: pen (from the top-left to the bottom-right corner).
    QColor fill;
    QColor pen;
    double penWidth = 0;
    int image = -1;
};

// A band as printed on a page; its items follow one another in Page::items.
struct PlacedBand {
    BandKind kind = BandKind::Detail;
    int level = 0; // group bands: the group's position, outermost 0
    QRectF rect;
    QColor color; // invalid: transparent
    // A page or column header after the first page, or a group header printed
    // again at the top of a page: exports of the data alone leave these out.
    bool repeated = false;
    int firstItem = 0;
    int itemCount = 0;
};

struct Page {
    std::vector<PlacedBand> bands;
    std::vector<Item> items;
};

// A rendered report: every page laid out, ready to paint or export.
struct Document {
    PageSetup setup;
    QString title;
    std::vector<Page> pages;
    std::vector<TextStyle> styles;
    std::vector<QImage> images;

    int pageCount() const { return int(pages.size()); }
    // The texts of one page in printing order.
    QStringList texts(int page) const;
};

// Paints one page in report pixels; the painter's transform maps them onto the
// device, and fonts keep their point size whatever the device's resolution.
void paintPage(QPainter& painter, const Document& document, int page);
// One page as a picture, `zoom` × 96 pixels per inch.
QImage pageImage(const Document& document, int page, double zoom = 1.0);

} // namespace report
