/*
 * Encodes barcodes with libzint and draws them with QPainter. encodeBarcode copies libzint's
 * vector output into a BarcodeDrawing, measured in units of the narrowest bar, and paintBarcode
 * scales that drawing into a box given in mm. The painter must already have one unit per mm when
 * paintBarcode is called, because the font sizes are worked out on that basis.
 */
#include "platform/labels/Barcode.h"

#include <QPainter>
#include <QFont>
#include <QFontMetricsF>

#include <zint.h>

#include <memory>
#include <algorithm>

namespace labels {

// The first twelve digits are weighted 1, 3, 1, 3 and so on. For 7891234567895 the sum is 135, so
// the check digit is 10 - 5 = 5.
bool hasValidEan13CheckDigit(const QString& digits)
{
    if (digits.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        if (!digits[i].isDigit())
            return false;
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten. A last character that
    // is not a digit falls outside 0 to 9 and so fails as well.
    return digits[12].unicode() - u'0' == (10 - sum % 10) % 10;
}

BarcodeDrawing encodeBarcode(const QString& data, Symbology type, bool showText, double barHeight)
{
    // Owning the symbol here frees it on the throws below too.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw LabelError(QStringLiteral("o gerador de códigos de barras não iniciou"));
    symbol->symbology = type == Symbology::Ean13 ? BARCODE_EANX : BARCODE_CODE93;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->height = float(std::max(5.0, barHeight));
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // Codes below ZINT_ERROR are warnings, and the barcode is still produced.
    if (rc >= ZINT_ERROR)
        throw LabelError(QStringLiteral("código de barras \"%1\": %2").arg(data, QString::fromLatin1(symbol->errtxt)));
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        throw LabelError(QStringLiteral("código de barras \"%1\": %2").arg(data, QString::fromLatin1(symbol->errtxt)));

    // The vector output belongs to the symbol and is freed with it, so bars and texts are copied
    // out.
    BarcodeDrawing d;
    d.width = symbol->vector->width;
    d.height = symbol->vector->height;
    for (auto* r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7) // the foreground (or black): white rectangles are the paper
            d.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (auto* s = symbol->vector->strings; s; s = s->next)
        d.texts.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                           QString::fromLatin1(reinterpret_cast<const char*>(s->text), s->length)});
    return d;
}

void paintBarcode(QPainter& painter, const QRectF& box, const QString& data, const BarcodeSettings& settings,
                  double module, double textPoints)
{
    const double wanted = module * settings.zoom;
    // The human-readable digits take about ten bars of height under the bars.
    const double barHeight = box.height() / wanted - (settings.showText ? 10 : 0);
    const BarcodeDrawing d = encodeBarcode(data, settings.type, settings.showText, barHeight);
    // An empty drawing would make the divisions below fail.
    if (d.width <= 0 || d.height <= 0)
        return;
    // One factor for both directions keeps the proportions. With 0.25 mm wanted, a drawing 120
    // units wide needs 30 mm; in a 24 mm box it shrinks to 24 / 120 = 0.2 mm per unit.
    const double scale = std::min({wanted, box.width() / d.width, box.height() / d.height});
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRectF& bar : d.bars)
        painter.drawRect(bar);
    if (!d.texts.empty()) {
        painter.setPen(Qt::black);
        QFont font(QStringLiteral("Arial"));
        font.setHintingPreference(QFont::PreferNoHinting);
        for (const auto& t : d.texts) {
            // libzint sizes its digits in bar units; keep them, unless the template asks for smaller.
            const double pointsWanted = std::min(t.size * scale * 72 / 25.4, textPoints);
            // Qt turns points into units with the device's dpi, and the painter then enlarges them
            // by `scale`, so both are divided out. At 96 dpi and scale 0.25, 8 points become 8 *
            // 25.4 / 24 = 8.47. The lower bound is there because Qt rejects sizes of zero or less.
            const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
            // Points are 1/72 inch of the device; the painter's units here are bars.
            font.setPointSizeF(std::max(0.1, pointsWanted * 25.4 / (dpi * scale)));
            painter.setFont(font);
            const QFontMetricsF fm(font, painter.device());
            const double w = fm.horizontalAdvance(t.text);
            // drawText starts at the left end of the baseline, so centred and right-aligned texts
            // are moved back by their measured width.
            double x = t.at.x();
            if (t.halign == 0)
                x -= w / 2;
            else if (t.halign == 2)
                x -= w;
            painter.drawText(QPointF(x, t.at.y()), t.text);
        }
    }
    painter.restore();
}

} // namespace labels
