#pragma once

#include "platform/report/Document.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QPrinter;

namespace report {

enum class ExportFormat { Pdf, Xlsx, Html, Rtf, Text };

// "Arquivo PDF (*.pdf)" and the like, for a save dialog.
QString formatFilter(ExportFormat format);
QString formatSuffix(ExportFormat format);
// The format a file name's suffix names, if any of the five.
std::optional<ExportFormat> formatForPath(const QString& path);

// Each writer throws ReportError when the file cannot be written; a document
// without pages is refused rather than written as an empty file.
void exportPdf(const Document& document, const QString& path);
// The data as a spreadsheet: one sheet, a row per printed line, headers that
// repeat on every page only once, numbers kept as numbers with their mask.
void exportXlsx(const Document& document, const QString& path);
void exportHtml(const Document& document, const QString& path);
void exportRtf(const Document& document, const QString& path);
void exportText(const Document& document, const QString& path);
void exportTo(const Document& document, const QString& path, ExportFormat format);

// The pages as one HTML file, each page a box with its bands and texts in place.
QString toHtml(const Document& document);
// The pages as RTF: every band a table row in its colour, a page break between pages.
QByteArray toRtf(const Document& document);
// The pages as plain text, one character per 5 report pixels across and a line
// per line of text; pages apart by a form feed.
QString toText(const Document& document);

// Sends every page to the printer, fitted to its paper. Throws ReportError
// when the printer cannot be opened or reports an error.
void printDocument(const Document& document, QPrinter& printer);

} // namespace report
