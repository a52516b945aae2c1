#pragma once

#include "platform/labels/LabelTypes.h"

#include <QPointF>

class QPainter;

namespace labels {

// A barcode as libzint's vector output gives it, in units of its narrowest bar.
struct BarcodeDrawing {
    double width = 0;
    double height = 0;
    std::vector<QRectF> bars;
    struct Text {
        QPointF at; // baseline point, placed by `halign`
        double size = 0;
        int halign = 0; // 0 centre, 1 left, 2 right
        QString text;
    };
    std::vector<Text> texts;
};

// Encodes `data`; `barHeight` is the height of the bars in units of the
// narrowest bar. Throws LabelError with libzint's reason when it refuses the
// data (an EAN-13 whose check digit is wrong, a character Code 93 lacks).
BarcodeDrawing encodeBarcode(const QString& data, Symbology type, bool showText, double barHeight);

// The EAN-13 check digit of the first twelve digits is the thirteenth.
bool hasValidEan13CheckDigit(const QString& digits);

// Draws the barcode into `box` (mm): bars of `module` × zoom mm each, made
// narrower only when the box is too narrow for them, and as tall as the box.
void paintBarcode(QPainter& painter, const QRectF& box, const QString& data, const BarcodeSettings& settings,
                  double module, double textPoints);

} // namespace labels
