#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Line-numbered settings files: Windows-1252, one value per line, CR LF.

// Finds `name` in `folder` without regard to case; returns the path to use
// (the existing file's, or folder/name when none exists).
QString settingsPath(const QString& folder, const QString& name);

// All lines of the file (line ends removed); empty when it is missing or unreadable.
QStringList readSettingLines(const QString& path);

// The same, telling an unreadable file (nothing, with the reason in `error`)
// from a missing one (no lines).
std::optional<QStringList> tryReadSettingLines(const QString& path, QString* error = nullptr);

// Line `line` (from 0) trimmed, or `fallback` when the file is missing,
// shorter, or the line is empty.
QString ReadSettingLine(const QString& path, int line, const QString& fallback = QString());

// Writes the whole file through a temporary file and a rename, every line
// (the last included) ended by CR LF. Returns false and sets `error` on failure.
bool writeSettingsFile(const QString& path, const QStringList& lines, QString* error = nullptr);
