#pragma once

#include "foundation/RibbonCommands.h"
#include "kit/WindowContext.h"
#include "store/Session.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class DatabaseOpening;
class QLabel;
class QProgressBar;
class QAbstractButton;
class Ribbon;

// What the signed-in user gets after the sign-in.
enum class StartRoute {
    Ribbon,  // the main window and its ribbon
    Billing, // only the billing screen (sale-only profile)
    Counter, // only the counter window (counter-only profile)
};
StartRoute routeFor(const QString& master, int permissions);

// The size a new central picture is stored at: at most 1024 by 768, proportions kept.
QSize centralPictureSize(const QSize& original);

// The main window: the ribbon of commands over the central picture.
class TFormPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // The context's session is filled here: the terminal at start, the rest at
    // sign-in. The context outlives the window and is handed to every opener.
    explicit TFormPrincipal(const WindowContext& ctx, QWidget* parent = nullptr);

    // What the window shows once someone signed in: the first tab, the
    // central picture, the store's colours and the terminal in the caption.
    void startSignedIn(const QString& terminalText);

    // Runs a ribbon command: its access rule, then its window or action.
    void runCommand(const RibbonEntry& entry);
    // The button or menu item of a caption (the first when several tabs share it).
    QAbstractButton* ribbonButton(const QString& caption) const;
    QAction* ribbonMenuItem(const QString& caption) const;

    Ribbon* ribbon() const { return m_ribbon; }
    QString statusText() const;
    void applyAccent();

    // Replaced by tests: the end of the program and the supervisor confirmation.
    std::function<void()> endProgram;
    // The confirmation answers who confirmed, when the command may run.
    std::function<std::optional<SupervisorConfirmation>(int bit, bool masterOnly)> confirm;
    // Replaced by tests: the file chosen for a new central picture (empty: cancelled).
    std::function<QString()> choosePicture;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildRibbon();
    void refreshCommands();
    void showCentralPicture(const QString& path);
    void changeTerminalNumber();
    void changeCentralPicture();
    void removeAccents();
    void faturarOrdem();
    void setWaitVisible(bool visible);
    void paintStoreColours();

    const WindowContext& m_ctx;
    Session& m_session;
    QString m_terminalText = QStringLiteral("01"); // as terminal.ini writes it, for the caption
    Ribbon* m_ribbon = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_statusText = nullptr;
    QWidget* m_wait = nullptr;
    QProgressBar* m_progress = nullptr;
    QList<QPair<QObject*, RibbonEntry>> m_commands;
    bool m_routed = false;
};

// The start before the main window: this terminal's number into the session
// (a missing or garbled terminal.ini is terminal 01), the program's name, and
// PORTA.INI's defaults when it is missing. Returns the number as written.
QString prepareRun(Session& session);

// Reads the store's colours into the context's style; a failure is shown and
// the colours stay as they were.
void readStoreColours(const WindowContext& ctx, QWidget* parent);

// The sign-in window over `parent`, in the context's colours; fills the
// session. False when nobody signed in. `opening`: the databases still
// opening behind it, if any.
bool signInOn(const WindowContext& ctx, QWidget* parent, DatabaseOpening* opening = nullptr);

// The program's start from its first window on: the sign-in shows on its own,
// and the main window (with the windows' registrations it needs) is built only
// once someone signed in, so none of it stands before the first window. With
// `opening` the databases are still opening behind the sign-in, and the
// store's colours are read as soon as they are open. Null when nobody signed in.
std::unique_ptr<TFormPrincipal> signInThenBuildMainWindow(const WindowContext& ctx, DatabaseOpening* opening,
                                                          const std::function<void()>& registerWindows);

// Registers the foundation's own windows with the ribbon.
void registerFoundationWindows();
