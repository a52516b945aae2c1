/*
 * Runs database work on a worker thread with its own connection while a small animated window asks
 * the user to wait. The calling thread stays in a nested event loop, so the window keeps painting,
 * until the worker queues a quit or Esc ends a cancellable wait. A finished worker is joined and
 * its exception rethrown to the caller; one given up on is parked and joined later, at the latest
 * when the application quits. One window at a time is shared by all waits, and it is created and
 * deleted on the user-interface thread only.
 */
#include "kit/UnitAguardeRelatorio.h"

#include "platform/widgets/EscapeWatch.h"
#include "platform/widgets/RoundedCorners.h"

#include <QApplication>
#include <QEventLoop>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Turns null by itself if the window is destroyed some other way, so the checks on it stay valid.
QPointer<TJanelaAguarde> g_window;

bool onUiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Guards the threads whose wait was given up. They must be kept until joined, because destroying a
// joinable std::thread terminates the program.
std::mutex g_abandonedLock;
std::vector<std::thread> g_abandoned;

// What a worker shares with the waiting thread; kept alive by the worker when
// the wait was given up.
struct WorkerState {
    // Written by the worker before it ends and read only after join, so it needs no lock.
    std::exception_ptr error;
    std::atomic<bool> done = false;
    QPointer<QEventLoop> loop; // user-interface thread only
};

// The wait, cancellable or not; false when Esc gave it up.
bool waitForWorker(const QString& message, const fb::ConnectionSettings& settings,
                   std::function<void(fb::Connection&)> work, bool cancellable)
{
    // False when an outer wait already shows the window; that window then keeps its own message,
    // and this call must not close it.
    const bool shown = ShowWaitWindow(message);
    if (cancellable && g_window)
        g_window->setCancellable(true);
    auto state = std::make_shared<WorkerState>();
    // The worker's quit is queued to the application's thread, so this loop has to live on that
    // thread too.
    QEventLoop loop;
    state->loop = &loop;
    // State and settings are copied and the work is moved in, so a worker that outlives this call
    // holds no reference to its locals.
    std::thread worker([state, settings, work = std::move(work)] {
        try {
            fb::Connection db(settings);
            db.connect();
            work(db);
        } catch (...) {
            // An exception leaving a thread's function would terminate the program, so it is
            // carried over to the waiting thread.
            state->error = std::current_exception();
        }
        state->done = true;
        // Queued, so it also ends the loop when the work finished before the loop started.
        if (qApp)
            QMetaObject::invokeMethod(qApp, [state] {
                // Null once the wait has ended, so a quit that arrives late does nothing.
                if (state->loop)
                    state->loop->quit();
            }, Qt::QueuedConnection);
    });
    bool gaveUp = false;
    if (cancellable) {
        EscapeWatch escape([&loop] { loop.quit(); });
        loop.exec();
        // If the work finished just as Esc was pressed, it counts as finished and its result or
        // error is kept.
        gaveUp = escape.pressed() && !state->done;
    } else {
        // Input is held back while waiting, so the user cannot start something else in the windows
        // behind.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    state->loop = nullptr;
    if (shown)
        HideWaitWindow();
    else if (cancellable && g_window)
        g_window->setCancellable(false);
    // The thread goes on running after this; an error it raises later is never reported.
    if (gaveUp) {
        const std::lock_guard lock(g_abandonedLock);
        g_abandoned.push_back(std::move(worker));
        return false;
    }
    // The worker is at its end or already there, so this is brief; after it the error can be read.
    worker.join();
    if (state->error)
        std::rethrow_exception(state->error);
    return true;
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
    // Steps through the nine squares and wraps from 8 to 0.
    m_position = (m_position + 1) % 9;
    update();
    emit advanced(m_position);
}

// Centres on the active window, else on the primary screen; the last fallback has the window's own
// size, which places it at 0,0.
QRect TJanelaAguarde::ownerRect()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active->frameGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return {0, 0, kWidth, kHeight};
}

void TJanelaAguarde::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    update();
}

void TJanelaAguarde::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);

    p.setPen(QPen(QColor(202, 202, 202), 2));
    for (int i = 0; i < 9; ++i) {
        // A three by three grid filled row by row, 19 wide with a gap of 7: square 5 is column 2,
        // row 1, at 86,67.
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
    // Cuts off a message that wraps to more lines than the box holds.
    p.setClipRect(box);
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_message);

    if (m_cancellable) {
        const QRect hint(QPoint(142, 134), QPoint(385, 150));
        text.setPixelSize(12);
        p.setFont(text);
        // Replaces the message's clip, which ends at 133 and would hide the hint that starts at
        // 134.
        p.setClipRect(hint);
        p.drawText(hint, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("Esc cancela"));
    }
}

// True only when this very call created the window, which tells the caller whether to hide it.
// From another thread the request is queued and the answer is false.
bool ShowWaitWindow(const QString& message)
{
    if (!onUiThread()) {
        if (qApp)
            QMetaObject::invokeMethod(qApp, [message] { ShowWaitWindow(message); }, Qt::QueuedConnection);
        return false;
    }
    if (g_window)
        return false;
    // Connected once per run; otherwise each window shown would add another handler at quit.
    static bool hooked = false;
    if (!hooked) {
        // A window still shown when the program ends goes with it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            HideWaitWindow();
            JoinAbandonedWork();
        });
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
    // Deleting null is harmless, so hiding without a window shown is allowed.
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
    // Joined before returning, so the work may touch the caller's own things.
    waitForWorker(message, settings, [&work](fb::Connection& db) { work(db); }, false);
}

} // namespace wait_detail

// After false the work may still be running, so it must own or share whatever it captures;
// references to the caller's locals would dangle.
bool RunCancellableWithWaitWindow(const QString& message, const fb::ConnectionSettings& settings,
                                  std::function<void(fb::Connection&)> work)
{
    return waitForWorker(message, settings, std::move(work), true);
}

void JoinAbandonedWork()
{
    // The list is taken over under the lock and joined outside it, so a long join does not hold
    // the lock. Esc does not interrupt the work, so this blocks until each one ends.
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(g_abandonedLock);
        threads.swap(g_abandoned);
    }
    for (std::thread& t : threads)
        t.join();
}
