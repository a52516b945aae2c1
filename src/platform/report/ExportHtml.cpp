/*
 * Turns a laid-out document into one self-contained HTML text and writes it to disk. toHtml emits
 * a style sheet with one class per entry of Document::styles, then a positioned box per page and
 * inside it the bands in order, each band's shading ahead of its items so that later elements
 * paint over earlier ones. Coordinates are report pixels written as CSS px without scaling, and
 * images travel inline as base64, so the result needs no companion files. exportHtml checks for
 * pages first, then passes the UTF-8 bytes to the shared file writer.
 */
#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"

#include <QBuffer>

namespace report {

namespace {

// 12.50 becomes 12.5px and 100.00 becomes 100px. The decimal point that 'f' with 2 decimals writes
// stops the zero loop before it reaches the zeros of 100.
QString px(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s + QStringLiteral("px");
}

// Item rects are page coordinates with the margins included, so no offset is added. The result has
// an effect only on elements the style sheet positions absolutely inside .page.
QString box(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4").arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
}

// The font shorthand needs this order: italic and bold, then the size, then the family. A family
// with a space in it is quoted. Sizes stay in points while boxes are in pixels; CSS counts 72 pt
// and 96 px to the inch, so 9pt is 12px high, in step with the report's own pixels.
QString styleCss(const TextStyle& s)
{
    QString css = QStringLiteral("font:%1%2%3pt %4,\"Liberation Sans\",sans-serif;color:%5;text-align:%6")
                      .arg(s.font.italic ? QStringLiteral("italic ") : QString(),
                           s.font.bold ? QStringLiteral("bold ") : QString(),
                           QString::number(s.font.points),
                           s.font.family.contains(u' ') ? u'"' + s.font.family + u'"' : s.font.family,
                           detail::colourHex(s.color),
                           s.align == Align::Right    ? QStringLiteral("right")
                           : s.align == Align::Center ? QStringLiteral("center")
                                                      : QStringLiteral("left"));
    if (s.wrap)
        css += QStringLiteral(";white-space:normal");
    return css;
}

} // namespace

// Does not check for pages itself: without them it returns a document with an empty body.
QString toHtml(const Document& document)
{
    const QSizeF size = document.setup.pageSize();
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n")
               .arg(detail::htmlEscape(document.title));
    out += QStringLiteral("body{margin:0;background:#e6e6e6}\n"
                          ".page{position:relative;background:#ffffff;margin:12px auto;overflow:hidden;box-shadow:0 0 4px #888888}\n"
                          ".page div,.page img{position:absolute;overflow:hidden;white-space:pre;margin:0}\n"
                          "@media print{body{background:none}.page{margin:0;box-shadow:none;break-after:page}}\n");
    // The class number is the index that Item::style holds, so the styles must be written in
    // vector order.
    for (size_t i = 0; i < document.styles.size(); ++i)
        out += QStringLiteral(".s%1{%2}\n").arg(i).arg(styleCss(document.styles[i]));
    out += QStringLiteral("</style>\n</head>\n<body>\n");

    for (const Page& page : document.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(px(size.width()), px(size.height()));
        for (const PlacedBand& band : page.bands) {
            if (band.color.isValid() && band.color.alpha() > 0)
                out += QStringLiteral("<div style=\"%1;background:%2\"></div>\n").arg(box(band.rect), detail::colourHex(band.color));
            // A band owns a run of the page's items: firstItem 4 and itemCount 3 cover items 4, 5
            // and 6.
            for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
                const Item& it = page.items[size_t(i)];
                switch (it.kind) {
                case Item::Kind::Text:
                    // Box and text go in through one arg call, which does not search what it
                    // inserts for markers, so a text such as 50%1 prints unchanged.
                    if (!it.text.isEmpty())
                        out += QStringLiteral("<div class=\"s%1\" style=\"%2\">%3</div>\n")
                                   .arg(it.style)
                                   .arg(box(it.rect), detail::htmlEscape(it.text));
                    break;
                case Item::Kind::Box: {
                    QString css = box(it.rect);
                    if (it.fill.isValid())
                        css += QStringLiteral(";background:") + detail::colourHex(it.fill);
                    // border-box keeps the frame inside the rect; otherwise a 1px frame would add
                    // 2px to the width and the height.
                    if (it.pen.isValid() && it.penWidth > 0)
                        css += QStringLiteral(";box-sizing:border-box;border:%1 solid %2").arg(px(it.penWidth), detail::colourHex(it.pen));
                    out += QStringLiteral("<div style=\"%1\"></div>\n").arg(css);
                    break;
                }
                case Item::Kind::Line: {
                    // A rule may have no extent on one axis: 300 wide and 0 high with a pen of 1
                    // becomes a filled box of 300 by 1, growing right and down from its top-left
                    // corner.
                    QRectF r = it.rect;
                    r.setWidth(std::max(r.width(), it.penWidth));
                    r.setHeight(std::max(r.height(), it.penWidth));
                    out += QStringLiteral("<div style=\"%1;background:%2\"></div>\n").arg(box(r), detail::colourHex(it.pen));
                    break;
                }
                case Item::Kind::Image: {
                    // The picture is encoded each time it is placed, so a logo on 20 pages is
                    // embedded 20 times.
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    document.images[size_t(it.image)].save(&buffer, "PNG");
                    out += QStringLiteral("<img style=\"%1\" alt=\"\" src=\"data:image/png;base64,%2\">\n")
                               .arg(box(it.rect), QString::fromLatin1(png.toBase64()));
                    break;
                }
                }
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

void exportHtml(const Document& document, const QString& path)
{
    detail::requirePages(document);
    detail::writeWhole(path, toHtml(document).toUtf8());
}

} // namespace report
