/*
 * Shows a small animated wait window during long work, and runs such work on its own thread with
 * its own database connection. ShowWaitWindow keeps at most one window, held in g_window; show and
 * hide requests from other threads are queued to the UI thread, which alone creates and deletes
 * it. The function run ties the parts together: it shows the window, starts the worker, keeps a
 * local event loop turning so the animation timer can fire, then joins, hides and passes on the
 * worker's exception.
 */
#include "foundation/UnitAguardeRelatorio.h"

#include "platform/widgets/RoundedCorners.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// Becomes null by itself when the window is destroyed, so a stale pointer cannot block the next
// ShowWaitWindow.
QPointer<TJanelaAguarde> g_window;

// False also when no application object exists; the callers then have nothing to queue to and
// simply return.
bool onUiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

} // namespace

TJanelaAguarde::TJanelaAguarde(const QString& message, const QRect& owner)
    // A tool-tip kind of window: topmost and never activated by the window system.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_message(message)
{
    setObjectName(QStringLiteral("Vendirex26_JanelaAguarde"));
    // Shown without activation, so the keyboard focus stays where the user left it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent); // the paint covers everything: no erase, no flicker
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(kWidth, kHeight);
    setMask(roundedRegion(QSize(kWidth + 1, kHeight + 1), 20));
    // Integer division truncates towards zero, as the window was always placed.
    move(owner.left() + (owner.width() - kWidth) / 2, owner.top() + (owner.height() - kHeight) / 2);

    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, &TJanelaAguarde::advance);
    m_timer.start();
}

void TJanelaAguarde::advance()
{
    // Runs from 0 to 8 and back to 0, matching the nine squares in paintEvent.
    m_position = (m_position + 1) % 9;
    update();
    emit advanced(m_position);
}

QRect TJanelaAguarde::ownerRect()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active->frameGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {0, 0, kWidth, kHeight};
}

void TJanelaAguarde::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    p.setPen(QPen(QColor(202, 202, 202), 2));
    for (int i = 0; i < 9; ++i) {
        // Square 5 lies in column 2, row 1, at x 86 and y 67. The step of 26 leaves 7 pixels
        // between squares of 19.
        const QRectF square(34 + 26 * (i % 3), 41 + 26 * (i / 3), 19, 19);
        p.setBrush(i == m_position ? QColor(230, 35, 35) : QColor(246, 246, 246));
        p.drawRoundedRect(square, 2, 2);
    }

    QFont title(QStringLiteral("Segoe UI"));
    title.setPixelSize(21);
    title.setWeight(QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(55, 55, 55));
    p.drawText(QRect(QPoint(142, 42), QPoint(385, 71)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("AGUARDE"));

    QFont text(QStringLiteral("Segoe UI"));
    text.setPixelSize(16);
    text.setWeight(QFont::Normal);
    p.setFont(text);
    p.setPen(QColor(100, 100, 100));
    const QRect box(QPoint(142, 75), QPoint(385, 133));
    p.setClipRect(box);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_message);
}

bool ShowWaitWindow(const QString& message)
{
    if (!onUiThread()) {
        if (qApp)
            QMetaObject::invokeMethod(qApp, [message] { ShowWaitWindow(message); }, Qt::QueuedConnection);
        // False because this caller has not put the window up itself; the queued call decides
        // later whether one appears.
        return false;
    }
    if (g_window)
        return false;
    static bool hooked = false;
    if (!hooked) {
        // A window still shown when the program ends goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { HideWaitWindow(); });
        hooked = true;
    }
    g_window = new TJanelaAguarde(message, TJanelaAguarde::ownerRect());
    g_window->show();
    g_window->raise();
    return true;
}

void HideWaitWindow()
{
    if (!onUiThread()) {
        if (qApp)
            QMetaObject::invokeMethod(qApp, [] { HideWaitWindow(); }, Qt::QueuedConnection);
        return;
    }
    delete g_window.data();
    g_window = nullptr;
}

TJanelaAguarde* CurrentWaitWindow()
{
    return g_window.data();
}

namespace wait_detail {

void run(const QString& message, const fb::ConnectionSettings& settings,
         const std::function<void(fb::Connection&)>& work)
{
    // False when a window was already up or the caller is off the UI thread; that window is then
    // left alone at the end.
    const bool shown = ShowWaitWindow(message);
    std::exception_ptr error;
    QEventLoop loop;
    // The connection is made, used and destroyed inside this thread. Exceptions are caught here
    // because one leaving a thread's function would end the program.
    std::thread worker([&] {
        try {
            fb::Connection db(settings);
            db.connect();
            work(db);
        } catch (...) {
            error = std::current_exception();
        }
        // Queued, so it also ends the loop when the work finished before the loop started.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back, so no other window can be operated meanwhile; timers and repaints
    // go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Joining first makes the worker's write to error visible here, and keeps the locals it refers
    // to alive until it has ended.
    worker.join();
    if (shown)
        HideWaitWindow();
    if (error)
        std::rethrow_exception(error);
}

} // namespace wait_detail
