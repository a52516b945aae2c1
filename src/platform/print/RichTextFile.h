#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A plain text document as rich text (RTF) in one font, so a word processor
// opens it with the columns as they were on screen.
QByteArray plainTextToRtf(const QStringList& lines, const QString& fontFamily, int pointSize);

// Writes the rich text to `path` whole (through a temporary file), replacing
// an existing file. False with `error` set when it cannot.
bool writeRtfFile(const QString& path, const QStringList& lines, const QString& fontFamily, int pointSize,
                  QString* error = nullptr);
