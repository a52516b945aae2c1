#pragma once

#include "platform/report/Document.h"

#include <QByteArray>
#include <QString>

// Pieces the export writers share.
namespace report::detail {

// Refuses a document without pages: an empty file would pass for a report.
void requirePages(const Document& document);
// Writes the whole file or throws ReportError with the system's reason.
void writeWhole(const QString& path, const QByteArray& data);
QString cannotWrite(const QString& path, const QString& reason);

// The text lines of a document: every band's text items grouped by their top,
// in printing order.
struct TextLine {
    const PlacedBand* band = nullptr;
    double top = 0; // on the page
    double height = 0;
    std::vector<const Item*> items; // left to right
};
std::vector<TextLine> textLines(const Page& page, bool keepEmptyBands);

QString htmlEscape(const QString& text);
QString colourHex(const QColor& colour);

} // namespace report::detail
