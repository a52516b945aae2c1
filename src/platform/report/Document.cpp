/*
 * Paints the pages of a laid-out report, on whatever device a painter is open on or into an image.
 * paintPage goes through the page's bands in order, filling each background and then drawing the
 * band's items, so later ones cover earlier ones. StyleCache supplies fonts scaled so that text
 * keeps its size in report pixels on any device. pageImage uses the same painting, with a zoom set
 * on the painter.
 */
#include "platform/report/Document.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <optional>

#include <cmath>

namespace report {

QStringList Document::texts(int page) const
{
    QStringList out;
    for (const Item& it : pages.at(size_t(page)).items)
        if (it.kind == Item::Kind::Text)
            out << it.text;
    return out;
}

namespace {

// Fonts and metrics of every text style, for one device.
class StyleCache {
public:
    StyleCache(const Document& doc, QPaintDevice* device) : m_doc(doc), m_device(device)
    {
        // Report sizes are points at 96 pixels per inch, whatever the device:
        // the painter's transform already scales report pixels onto it.
        const double dpi = device ? device->logicalDpiY() : 96.0;
        // Undoes the device's own scaling of points. At 1200 dots per inch a 10-point font is set
        // to 0.8 points, which is 13.3 units, the same as 10 points at 96.
        m_factor = 96.0 / (dpi > 0 ? dpi : 96.0);
        // Sized once and never resized, so the references font() and metrics() return stay valid
        // as long as the cache.
        m_fonts.resize(doc.styles.size());
        m_metrics.resize(doc.styles.size());
    }

    const QFont& font(int style)
    {
        ensure(style);
        return *m_fonts[size_t(style)];
    }
    const QFontMetricsF& metrics(int style)
    {
        ensure(style);
        return *m_metrics[size_t(style)];
    }

private:
    void ensure(int style)
    {
        // Font and metrics are filled together on first use, so testing the font is enough.
        auto& f = m_fonts[size_t(style)];
        if (f)
            return;
        const Font& wanted = m_doc.styles[size_t(style)].font;
        f.emplace(wanted.family);
        f->setPointSizeF(wanted.points * m_factor);
        f->setBold(wanted.bold);
        f->setItalic(wanted.italic);
        f->setHintingPreference(QFont::PreferNoHinting);
        // Measured for the same device the painter draws on, so widths match the text as drawn.
        m_metrics[size_t(style)].emplace(*f, m_device);
    }

    const Document& m_doc;
    QPaintDevice* m_device;
    double m_factor = 1;
    std::vector<std::optional<QFont>> m_fonts;
    std::vector<std::optional<QFontMetricsF>> m_metrics;
};

void drawText(QPainter& painter, StyleCache& cache, const TextStyle& style, int styleIndex, const Item& it)
{
    painter.setFont(cache.font(styleIndex));
    painter.setPen(style.color);
    const int hAlign = style.align == Align::Right ? Qt::AlignRight : style.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    if (style.wrap) {
        painter.save();
        // Wrapped lines that run past the bottom of the box are cut. The clip only narrows the
        // page's clip, and restore() brings that one back.
        painter.setClipRect(it.rect, Qt::IntersectClip);
        painter.drawText(it.rect, hAlign | Qt::AlignTop | Qt::TextWordWrap, it.text);
        painter.restore();
        return;
    }
    // Labels do not size themselves: text wider than its box is cut at the box.
    const QFontMetricsF& fm = cache.metrics(styleIndex);
    const double width = fm.horizontalAdvance(it.text);
    double x = it.rect.left();
    // Text too wide for its box loses the side away from its alignment. In a box from 0 to 100, a
    // width of 120 starts at -20 when right-aligned, losing its beginning, and at -10 when
    // centred, losing both ends.
    if (style.align == Align::Right)
        x = it.rect.right() - width;
    else if (style.align == Align::Center)
        x = it.rect.left() + (it.rect.width() - width) / 2;
    // Drawing at a point places the baseline there, so the ascent is added to bring the top of the
    // text to the top of the box.
    const QPointF baseline(x, it.rect.top() + fm.ascent());
    // The half unit absorbs rounding: text 100.4 wide in a box of 100 is drawn whole, without a
    // clip.
    if (width <= it.rect.width() + 0.5) {
        painter.drawText(baseline, it.text);
        return;
    }
    painter.save();
    painter.setClipRect(it.rect, Qt::IntersectClip);
    painter.drawText(baseline, it.text);
    painter.restore();
}

} // namespace

void paintPage(QPainter& painter, const Document& document, int pageIndex)
{
    const Page& page = document.pages.at(size_t(pageIndex));
    // Lives for this one call, because it holds a reference to the document and measures for this
    // painter's device.
    StyleCache cache(document, painter.device());
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), document.setup.pageSize()), Qt::IntersectClip);
    for (const PlacedBand& band : page.bands) {
        if (band.color.isValid() && band.color.alpha() > 0)
            painter.fillRect(band.rect, band.color);
        // A band owns a run of the page's item list: firstItem 4 and itemCount 3 draw items 4, 5
        // and 6. A count of 0 leaves just the background.
        for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
            const Item& it = page.items[size_t(i)];
            switch (it.kind) {
            case Item::Kind::Text:
                if (!it.text.isEmpty())
                    drawText(painter, cache, document.styles[size_t(it.style)], it.style, it);
                break;
            case Item::Kind::Box:
                if (it.fill.isValid())
                    painter.fillRect(it.rect, it.fill);
                // The outline comes after the fill so that it stays on top. Qt draws a pen of
                // width 0 as a one-pixel line, so a box without a width must skip it.
                if (it.pen.isValid() && it.penWidth > 0) {
                    painter.setPen(QPen(it.pen, it.penWidth));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(it.rect);
                }
                break;
            case Item::Kind::Line:
                painter.setPen(QPen(it.pen, it.penWidth));
                // The rectangle's corners are the ends of the line: zero height gives a horizontal
                // rule, zero width a vertical one.
                painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
                break;
            case Item::Kind::Image:
                // The picture is stretched to fill the rectangle, whatever its own proportions.
                painter.drawImage(it.rect, document.images[size_t(it.image)]);
                break;
            }
        }
    }
    painter.restore();
}

QImage pageImage(const Document& document, int page, double zoom)
{
    const QSizeF size = document.setup.pageSize() * zoom;
    // Rounded up so that a fraction at the edge keeps its pixel: a width of 793.7 at zoom 1.5 is
    // 1190.55 and gives 1191.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_RGB32);
    // 96 dots per inch, so points become report pixels before the zoom.
    image.setDotsPerMeterX(3780);
    // StyleCache reads this one back: 3780 dots per metre times 0.0254 is about 96, so its factor
    // becomes 1.
    image.setDotsPerMeterY(3780);
    // A new QImage holds undefined pixels, and paintPage fills only the bands that have a colour.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(zoom, zoom);
    paintPage(painter, document, page);
    // Ended before the return, so that the painter has let go of the image when it is handed out.
    painter.end();
    return image;
}

} // namespace report
