/*
 * Measures text for report layout with font metrics bound to a one-pixel image, keeping the
 * metrics built for a font for later calls.
 */
#include "platform/report/TextMetrics.h"

namespace report {

TextMetrics::TextMetrics() : m_device(1, 1, QImage::Format_RGB32)
{
    // 96 dots per inch, as pageImage paints.
    m_device.setDotsPerMeterX(3780);
    m_device.setDotsPerMeterY(3780);
}

// The reference stays valid while the cache grows: the vector moves the unique_ptr, not the
// metrics it owns.
const QFontMetricsF& TextMetrics::metrics(const Font& font)
{
    for (const auto& [f, m] : m_cache)
        if (f == font)
            return *m;
    QFont q(font.family);
    q.setPointSizeF(font.points);
    q.setBold(font.bold);
    q.setItalic(font.italic);
    q.setHintingPreference(QFont::PreferNoHinting);
    m_cache.emplace_back(font, std::make_unique<QFontMetricsF>(q, &m_device));
    return *m_cache.back().second;
}

double TextMetrics::width(const Font& font, const QString& text)
{
    return metrics(font).horizontalAdvance(text);
}

double TextMetrics::lineHeight(const Font& font)
{
    return metrics(font).height();
}

QSizeF TextMetrics::wrapped(const Font& font, const QString& text, double width)
{
    if (text.isEmpty())
        return {0, 0};
    // The height of 1e6 leaves the width as the limit that breaks the text into lines.
    return metrics(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
        .size();
}

} // namespace report
