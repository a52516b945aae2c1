#pragma once

#include "platform/report/ReportTypes.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <memory>
#include <vector>

namespace report {

// Measures texts as a page paints them at 100 % (96 pixels per inch), the
// font's fallback included, so what fits here fits on the page.
class TextMetrics {
public:
    TextMetrics();

    // The advance of one line.
    double width(const Font& font, const QString& text);
    double lineHeight(const Font& font);
    // Broken into lines at word boundaries within `width`: the size those
    // lines take, wider than `width` when a word alone does not fit.
    QSizeF wrapped(const Font& font, const QString& text, double width);

private:
    const QFontMetricsF& metrics(const Font& font);

    QImage m_device;
    std::vector<std::pair<Font, std::unique_ptr<QFontMetricsF>>> m_cache;
};

} // namespace report
