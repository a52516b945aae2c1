#pragma once

#include <QString>

namespace fb {

// Folder of the installed engine (plugins, intl, lib, firebird.msg).
QString engineFolder();

// Writes a private engine configuration under `folder` (SuperClassic, so tools
// can open the database beside the program; Engine12 only, so a failed embedded
// open never falls back to a local server) and points FIREBIRD at it.
// Must run before the first database call of the process. Returns false and
// sets `error` when the folder cannot be written.
bool prepareEmbeddedEngine(const QString& folder, QString* error = nullptr);

} // namespace fb
