#pragma once

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>

// Text documents on an installed printer: one printed line per document line
// in a monospace face, a new page when a page is full.

// "Lucida Console" at that size, or the system's monospace face where it is
// not installed, so columns stay aligned.
QFont monospacePrintFont(int pointSize);

// The page the printer takes by default; A4 when it does not say.
QPageLayout printerPageLayout(const QString& printer);

// The document drawn by QPrinter as PDF pages of `layout`, `copies` times
// (each copy from a new page). Control characters (such as the condensed-print
// byte meant for dot-matrix ports) have no glyph and are left out.
QByteArray renderTextPdf(const QStringList& lines, const QFont& font, const QPageLayout& layout, int copies = 1,
                         const QString& title = QString());

// Prints the document on the installed printer of that exact name. The job's
// acceptance is checked (Qt's own spooling ignores a refusal), and a refused
// job raises PrintError.
void PrintTextOnPrinter(const QString& printer, const QStringList& lines, const QFont& font, int copies = 1,
                        const QString& title = QStringLiteral("Vendiro 26"));
