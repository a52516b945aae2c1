#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
struct SupervisorConfirmation;
struct WindowContext;

// The windows the ribbon can open, by class name. Each subsystem registers
// its windows once at start; a command whose window is not registered is
// shown but disabled.
namespace windowregistry {

// An opener gets what its window works with from the context it is handed.
using Opener = std::function<void(const WindowContext& ctx, QWidget* parent)>;
// A window that records who confirmed the command that opens it.
using ConfirmedOpener =
    std::function<void(const WindowContext& ctx, QWidget* parent, const SupervisorConfirmation& confirmedBy)>;

void add(const QString& className, Opener opener);
void addConfirmed(const QString& className, ConfirmedOpener opener);
bool has(const QString& className);
// Every registered class name, sorted.
QStringList names();
// Opens the window modally; false when no such window is registered.
// A window added with its confirmation opens only when given one.
bool open(const QString& className, const WindowContext& ctx, QWidget* parent,
          const SupervisorConfirmation* confirmedBy = nullptr);
void clear();

} // namespace windowregistry
