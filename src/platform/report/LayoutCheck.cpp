/*
 * Measures the texts of a finished document with the same kind of font metrics the layout uses and
 * lists those that are cut or crowd a neighbour. For each band, layoutFaults walks the band's
 * slice of the page's items, asks ink where the letters fall, compares that with the item's place,
 * and keeps the visible part for a second pass over pairs. Texts are compared just within their
 * own band, so two bands that overlap yield no finding.
 */
#include "platform/report/LayoutCheck.h"

#include "platform/report/TextMetrics.h"

namespace report {

namespace {

QString bandName(BandKind kind)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::PageHeader:
        return QStringLiteral("page header");
    case BandKind::ColumnHeader:
        return QStringLiteral("column header");
    case BandKind::GroupHeader:
        return QStringLiteral("group header");
    case BandKind::Detail:
        return QStringLiteral("detail");
    case BandKind::GroupFooter:
        return QStringLiteral("group footer");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::PageFooter:
        return QStringLiteral("page footer");
    }
    return {};
}

// Where a text's letters are, as paintPage puts them.
QRectF ink(TextMetrics& metrics, const TextStyle& style, const Item& it)
{
    // The wrapped block is aligned as a whole by its measured width, and its height covers the
    // lines it was broken into.
    if (style.wrap) {
        const QSizeF size = metrics.wrapped(style.font, it.text, it.rect.width());
        double x = it.rect.left();
        if (style.align == Align::Right)
            x = it.rect.right() - size.width();
        else if (style.align == Align::Center)
            x = it.rect.left() + (it.rect.width() - size.width()) / 2;
        return QRectF(x, it.rect.top(), size.width(), size.height());
    }
    // The result may stick out of the place. In a place from 100 to 200, a text 120 wide runs from
    // 80 to 200 when aligned right and from 90 to 210 when centred.
    const double width = metrics.width(style.font, it.text);
    double x = it.rect.left();
    if (style.align == Align::Right)
        x = it.rect.right() - width;
    else if (style.align == Align::Center)
        x = it.rect.left() + (it.rect.width() - width) / 2;
    return QRectF(x, it.rect.top(), width, metrics.lineHeight(style.font));
}

} // namespace

QStringList layoutFaults(const Document& document, double minimumGap)
{
    TextMetrics metrics;
    QStringList faults;
    for (int p = 0; p < document.pageCount(); ++p) {
        const Page& page = document.pages[size_t(p)];
        for (const PlacedBand& band : page.bands) {
            const QString where = QStringLiteral("page %1, %2").arg(p + 1).arg(bandName(band.kind));
            std::vector<std::pair<QRectF, const Item*>> inks;
            for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
                const Item& it = page.items[size_t(i)];
                if (it.kind != Item::Kind::Text || it.text.trimmed().isEmpty())
                    continue;
                const TextStyle& style = document.styles[size_t(it.style)];
                const QRectF drawn = ink(metrics, style, it);
                // Half a pixel of slack: the painter's own rounding.
                if (drawn.width() > it.rect.width() + 0.5)
                    faults << QStringLiteral("%1: \"%2\" is cut: %3 px wide in %4 px")
                                  .arg(where, it.text)
                                  .arg(drawn.width(), 0, 'f', 1)
                                  .arg(it.rect.width());
                else if (style.wrap && drawn.height() > it.rect.height() + 0.5)
                    faults << QStringLiteral("%1: \"%2\" is cut: %3 px high in %4 px")
                                  .arg(where, it.text)
                                  .arg(drawn.height(), 0, 'f', 1)
                                  .arg(it.rect.height());
                // What lies outside the place is not seen, so a cut text is compared with its
                // neighbours by its visible part.
                inks.emplace_back(drawn.intersected(it.rect), &it);
            }
            for (size_t a = 0; a < inks.size(); ++a)
                for (size_t b = a + 1; b < inks.size(); ++b) {
                    const QRectF& x = inks[a].first;
                    const QRectF& y = inks[b].first;
                    const bool sameLines = x.top() < y.bottom() && y.top() < x.bottom();
                    // Negative when the texts overlap: 10 to 60 beside 61 to 90 gives 1, beside 50
                    // to 90 gives -10.
                    const double gap = std::max(x.left(), y.left()) - std::min(x.right(), y.right());
                    if (sameLines && gap < minimumGap)
                        faults << QStringLiteral("%1: \"%2\" and \"%3\" run together (%4 px apart)")
                                      .arg(where, inks[a].second->text, inks[b].second->text)
                                      .arg(gap, 0, 'f', 1);
                }
        }
    }
    // Rows of one band kind that repeat a text on the same page give equal messages, which become
    // one.
    faults.removeDuplicates();
    return faults;
}

} // namespace report
