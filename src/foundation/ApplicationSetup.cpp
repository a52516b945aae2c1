#include "foundation/ApplicationSetup.h"

#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/AltLetters.h"
#include "platform/widgets/EnterAsTab.h"
#include "platform/widgets/EscapeWatch.h"
#include "platform/widgets/GridTab.h"
#include "platform/widgets/ModalReturn.h"
#include "platform/widgets/SelectOnFocus.h"
#include "store/RegisterKit.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>

static void initAssets()
{
    Q_INIT_RESOURCE(assets);
}

namespace {

// While a connection waits for a lost server, the cashier sees why the screen
// does not answer instead of a stream of errors.
void showReconnecting(bool waiting)
{
    if (QThread::currentThread() != qApp->thread())
        return;
    static QPointer<QLabel> notice;
    if (!waiting) {
        if (notice)
            notice->hide();
        return;
    }
    if (!notice) {
        notice = new QLabel(QStringLiteral("Reconectando ao servidor…"));
        notice->setObjectName(QStringLiteral("AvisoReconexao"));
        notice->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        notice->setAlignment(Qt::AlignCenter);
        notice->setStyleSheet(QStringLiteral("QLabel { background: #1F4E79; color: white; font-size: 14pt; "
                                             "padding: 18px 36px; border: 2px solid white; }"));
    }
    if (!notice->isVisible()) {
        notice->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            notice->move(screen->availableGeometry().center() - notice->rect().center());
        notice->show();
    }
    // Painted between tries, while the event loop is held by the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// While a register's save or deletion waits for a row another terminal
// holds, the user sees that it waits and for whom, and for how long so far.
void showLockWait(int secondsWaited)
{
    if (QThread::currentThread() != qApp->thread())
        return;
    static QPointer<QLabel> notice;
    if (secondsWaited <= 0) {
        if (notice)
            notice->hide();
        return;
    }
    if (!notice) {
        notice = new QLabel;
        notice->setObjectName(QStringLiteral("AvisoOutroTerminal"));
        notice->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        notice->setAlignment(Qt::AlignCenter);
        notice->setStyleSheet(QStringLiteral("QLabel { background: #7A4B00; color: white; font-size: 13pt; "
                                             "padding: 18px 36px; border: 2px solid white; }"));
    }
    notice->setText(QStringLiteral("Aguardando outro terminal liberar o registro…\n%1 de até %2 segundos\n"
                                   "Esc desiste")
                        .arg(secondsWaited)
                        .arg(registerwait::kSteps * registerwait::kStepSeconds));
    notice->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        notice->move(screen->availableGeometry().center() - notice->rect().center());
    notice->show();
    // Painted, and Esc heard, between the steps of the wait; nothing else typed reaches a window.
    const EscapeWatch escape(registerwait::giveUp);
    QCoreApplication::processEvents();
}

} // namespace

void SetUpApplication(QApplication& app)
{
    initAssets();
    app.setApplicationName(QStringLiteral("Vendiro 26"));
    app.setApplicationDisplayName(QStringLiteral("Vendiro 26"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // One font whatever the desktop: layouts are sized for it.
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile style(QStringLiteral(":/style/sapphire-kamri.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    else
        qWarning("Estilo Sapphire Kamri não carregado; seguindo com o estilo padrão.");
    InstallEnterAsTab(&app);
    InstallGridTabPassesOn(&app);
    InstallSelectOnFocus(&app);
    InstallModalReturn(&app);
    InstallAltLettersTypeNothing(&app);
    fb::setReconnectObserver(showReconnecting);
    registerwait::setObserver(showLockWait);
    // Any write of the screen's thread may meet another terminal's lock.
    registerwait::waitOnThisThread();
    report::ReportPreview::setDefaultErrorHandler([](QWidget* parent, const QString& title, const QString& message) {
        ShowMessageDialog(message, title, QStringLiteral("1"), parent);
    });
}
