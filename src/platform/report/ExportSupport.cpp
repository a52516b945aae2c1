/*
 * Does the work the export writers have in common: refusing a document without pages, writing a
 * file as a whole, wording a failure, and regrouping the placed texts of a page into lines.
 * Writers that cannot place items freely read each page through textLines, which goes band by band
 * and returns pointers into the page instead of copies.
 */
#include "platform/report/ExportSupport.h"

#include <QSaveFile>

#include <algorithm>
#include <map>

namespace report::detail {

void requirePages(const Document& document)
{
    if (document.pages.empty())
        throw ReportError(QStringLiteral("O relatório não tem páginas."));
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, reason);
}

void writeWhole(const QString& path, const QByteArray& data)
{
    // Written beside the target and renamed, so a failure never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(cannotWrite(path, file.errorString()));
    // commit() does the rename and also fails after an earlier write error. If it is not reached,
    // QSaveFile discards the new data and the old file stays.
    if (file.write(data) != data.size() || !file.commit())
        throw ReportError(cannotWrite(path, file.errorString()));
}

// The page must outlive the result and its vectors must not change meanwhile, as the lines point
// to its bands and items.
std::vector<TextLine> textLines(const Page& page, bool keepEmptyBands)
{
    std::vector<TextLine> lines;
    for (const PlacedBand& band : page.bands) {
        // The map sorts the lines from top to bottom. Tops must be equal to share a line: 10.0 and
        // 10.5 make two.
        std::map<double, std::vector<const Item*>> byTop;
        for (int i = band.firstItem; i < band.firstItem + band.itemCount; ++i) {
            const Item& it = page.items[size_t(i)];
            if (it.kind == Item::Kind::Text && !it.text.isEmpty())
                byTop[it.rect.top()].push_back(&it);
        }
        if (byTop.empty()) {
            if (keepEmptyBands)
                lines.push_back({&band, band.rect.top(), band.rect.height(), {}});
            continue;
        }
        const size_t first = lines.size();
        for (auto& [top, items] : byTop) {
            // Stable, so texts with the same left edge keep their printing order.
            std::stable_sort(items.begin(), items.end(),
                             [](const Item* a, const Item* b) { return a->rect.left() < b->rect.left(); });
            lines.push_back({&band, top, 0, std::move(items)});
        }
        // Lines share out the band from its top to its bottom.
        lines[first].top = band.rect.top();
        for (size_t i = first; i < lines.size(); ++i) {
            const double end = i + 1 < lines.size() ? lines[i + 1].top : band.rect.bottom();
            lines[i].height = std::max(0.0, end - lines[i].top);
        }
    }
    return lines;
}

QString htmlEscape(const QString& text)
{
    return text.toHtmlEscaped();
}

QString colourHex(const QColor& colour)
{
    return colour.name(QColor::HexRgb).toLower();
}

} // namespace report::detail
