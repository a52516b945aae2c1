#pragma once

#include "platform/report/Report.h"
#include "store/Company.h"

#include <QColor>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

struct WindowContext;
namespace fb {
class Connection;
class Transaction;
}

// The A4 documents handed over the counter (quote, purchase order, service
// order, packing list) on one base: the palette, the fonts, the banner with
// the company, the issue stamp and the page number, the fixed-pitch body, and
// the reads every document makes alike. Each document lays out only its own
// fields, columns and totals, and declares its own statements.
namespace docprint {

// The palette. Two blues stay apart: the service order keeps the service
// screens' blue, a shade off the documents' navy.
namespace colour {
inline const QColor navy{0x1F, 0x4E, 0x79};        // banners and captions on light fills
inline const QColor serviceBlue{0x1F, 0x4E, 0x78}; // the service order's headings and bars
inline const QColor light{0xDD, 0xEB, 0xF7};       // strips and section headings
inline const QColor frame{0xBE, 0xD2, 0xE6};       // the frame round a column caption row
inline const QColor heading{0x44, 0x72, 0xC4};     // a column header bar
inline const QColor text{0x2D, 0x2D, 0x2D};        // body text and values
inline const QColor caption{0x37, 0x37, 0x37};     // captions beside values, signature rules
inline const QColor dark{0x33, 0x33, 0x33};
inline const QColor grey{0x50, 0x50, 0x50};
inline const QColor rule{0xBF, 0xBF, 0xBF};
inline const QColor stripe{0xF8, 0xFA, 0xFC};
inline const QColor paleStripe{0xF7, 0xF9, 0xFC};
inline const QColor summary{0xEB, 0xEF, 0xF3};
} // namespace colour

// An A4 portrait report named `name` (the preview's title and the saved file's name).
std::unique_ptr<report::Report> a4(const QString& name, std::function<QDateTime()> clock = {});

report::Font arial(double points, bool bold = false);

// A fixed-pitch face for text laid out in character columns: the first of
// `preferred` installed, else DejaVu Sans Mono. It is drawn at whole pixel
// sizes (8 points → 11 pixels), `advance` of a size wide.
struct MonoFace {
    QString family;
    double advance = 0.6;

    double charWidth() const;
    // The right edge, in report pixels, of character column `chars` of a body set 10 pixels in.
    int rightEdge(int chars) const;
};
MonoFace monoFace(std::initializer_list<const char*> preferred, double advance);

// The document's heading and the company under it, white and centred over
// the band's `width`.
struct BannerPlace {
    int headingTop = 0, headingHeight = 0;
    int companyTop = 0, companyHeight = 0;
    double companyPoints = 10;
};
void banner(report::Band& band, int width, const QString& heading, const QString& companyName, const BannerPlace& place);

// A page caption and the page number at the right margin of a band `width` wide, white.
struct PagePlace {
    int top = 0, height = 0;
    double points = 8;
    int margin = 10; // from the band's right edge to the number
    int captionWidth = 0, numberWidth = 0;
    int gap = 2; // between the caption and the number
};
void pageNumber(report::Band& band, int width, const QString& caption, const PagePlace& place);
// "Emitido em: dd/MM/yyyy hh:mm" at the left margin and "Página:" with the number at the right one, white.
void issuedAndPage(report::Band& band, int width, const PagePlace& place, int issuedWidth);

// A caption and its value beside it, at 8 points.
struct CaptionLook {
    QColor caption, value;
    bool captionBold = true;
};
void captioned(report::Band& band, QPoint at, int captionWidth, int valueWidth, const QString& caption,
               const QString& value, const CaptionLook& look);

// The body of a text document: a striped detail row a line of fixed-pitch
// text; a line starting with "#" is a row of a grid table, printed smaller in
// a lower row.
struct TextBodyPlace {
    int lineHeight = 13;
    int lineTop = 0;
    int matrixHeight = 7;
    double matrixPoints = 5;
};
void textBody(report::Report& r, const QStringList& lines, const QString& family, const TextBodyPlace& place);

// The company a document prints: its row read afresh, or the session's when
// the store has none. Database errors reach the caller.
CompanyRow company(const WindowContext& ctx);

// A document's reads in one snapshot, so its header and its lines agree;
// retried on an update conflict. Errors reach the caller.
void read(fb::Connection& main, const std::function<void(fb::Transaction&)>& reads);

} // namespace docprint
