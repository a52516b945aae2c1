#include "app/SubsystemWindows.h"
#include "foundation/ApplicationSetup.h"
#include "foundation/Login.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitSetupBal.h"
#include "kit/HouseColours.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "store/AppPaths.h"
#include "store/ProductNameIndex.h"
#include "store/StockFolder.h"

#include <QApplication>
#include <QLockFile>
#include <QScopeGuard>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The database engine handles SIGINT and SIGTERM by shutting itself down under
// the program's feet. Block them in every thread (before any thread starts)
// and read them from a descriptor, so that the program closes its databases
// and ends as asked.
int blockTerminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

void quitOnTerminationSignals(QApplication& app, int fd)
{
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
        signalfd_siginfo info;
        [[maybe_unused]] auto n = ::read(fd, &info, sizeof info);
        // Not quit(): that asks the windows first, and the billing screen
        // refuses to be closed by anything but its own command.
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    const int signalFd = blockTerminationSignals();
    QApplication app(argc, argv);
    SetUpApplication(app);
    apppaths::setBaseFolder(apppaths::resolveBaseFolder(app.arguments()));
    // Heard from here on, so even a copy refused below ends when asked.
    quitOnTerminationSignals(app, signalFd);

    // One copy per base folder: a computer may hold two terminals, each in its own.
    QLockFile instance(apppaths::instanceLockPath());
    instance.setStaleLockTime(0);
    if (!instance.tryLock(0)) {
        // Said above every other window, the other copy's included, so it is never a silent wait.
        TFormMensagem refusal(QStringLiteral("ATENÇÃO"),
                              QStringLiteral("Você não pode executar outra cópia do aplicativo."), QStringLiteral("1"));
        refusal.setWindowFlag(Qt::WindowStaysOnTopHint);
        centreOnMainWindow(&refusal);
        refusal.show();
        refusal.raise();
        refusal.activateWindow();
        refusal.exec();
        return 1;
    }

    TLogon logon;
    // Both databases open behind the sign-in window; without them nobody signs in.
    // The opening starts from the window's event loop, once the window is shown:
    // its engine start and attach take the processors the window's start needs.
    DatabaseOpening opening(logon, apppaths::baseFolder(), readInstallationSettings(apppaths::settingsFolder()));
    QMetaObject::invokeMethod(&opening, &DatabaseOpening::start, Qt::QueuedConnection);

    // What every window works with, handed on by the main window to each opener.
    HouseTheme style;
    WindowContext context{logon.Conecta, logon.ConLocal, logon.session, style};
    // The product names are read while the user signs in, so the first name search finds them held.
    const auto namesRead = qScopeGuard(productnames::forgetAll);
    QObject::connect(&opening, &DatabaseOpening::done, &app, [&logon](bool opened) {
        if (!opened)
            return;
        productnames::loadInBackground(logon.Conecta.settings(), apppaths::settingsFolder());
    });
    // The sign-in is the first window; the main window and the registrations it reads come after it.
    const std::unique_ptr<TFormPrincipal> principalWindow = signInThenBuildMainWindow(context, &opening, [] {
        registerFoundationWindows();
        registerSubsystemWindows();
    });
    if (!principalWindow) {
        // An opening that failed ends the program as a failure; a user who left, or a quit asked for, does not.
        opening.wait();
        return opening.finished() && !opening.succeeded() ? 1 : 0;
    }
    TFormPrincipal& principal = *principalWindow;
    // Stock deltas are folded on the program's idle time, on a connection of their own.
    StockFolder stockFolder(logon.Conecta.settings());
    stockFolder.start();
    // The scale window lives for the whole run; the billing screen reads weights through it.
    TFormSetupBal setupBal;
    context.scale = &setupBal;
    // Without a window manager maximising does nothing: the window is given the
    // screen's size first, so a 1024-pixel screen shows all of it.
    principal.setGeometry(principal.screen()->availableGeometry());
    principal.showMaximized();
    // The sign-in closed before this window existed: nothing hands the keyboard on to it.
    principal.activateWindow();
    return app.exec();
}
