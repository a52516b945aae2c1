#pragma once

#include <QString>

#include <functional>

class QWidget;

// The windows the ribbon can open, by class name. Each subsystem registers
// its windows once at start; a command whose window is not registered is
// shown but disabled.
namespace windowregistry {

using Opener = std::function<void(QWidget* parent)>;

void add(const QString& className, Opener opener);
bool has(const QString& className);
// Opens the window modally; false when no such window is registered.
bool open(const QString& className, QWidget* parent);
void clear();

} // namespace windowregistry
