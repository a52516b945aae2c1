#pragma once

// The program's own start for a test inside the process: the sign-in window
// first, typed into as a user types, and the main window built after its
// Enter (signInThenBuildMainWindow), as main() does it.

#include "foundation/UnitPrincipal.h"
#include "kit/WindowContext.h"
#include "platform/firebird/Connection.h"
#include "support/ModalWatcher.h"
#include "support/Seeds.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace testing_support {

// The sign-in a start types: the name, Enter, the password, Enter. A refused
// sign-in (the notice answered by the watcher) is left with "Sair".
struct TypedSignIn {
    QString name;
    QString password;
    // Registrations made once someone signed in, before the main window is built.
    std::function<void()> registerWindows{};
    // Called with the sign-in window as it shows, before anything is typed.
    std::function<void(QWidget*)> atSignIn{};
};

// Starts the program on the context with no databases still opening: the
// main window, not shown, or null when nobody signed in.
std::unique_ptr<TFormPrincipal> startSignedIn(const WindowContext& ctx, ModalWatcher& watcher,
                                              const TypedSignIn& typed);

} // namespace testing_support
