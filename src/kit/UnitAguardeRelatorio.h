#pragma once

#include "platform/firebird/Connection.h"

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <type_traits>

// The "AGUARDE" window shown while a report is being prepared: a small
// topmost popup that never takes the focus, with a highlight walking through
// a 3 by 3 grid of squares. It lives on the user-interface thread, so the
// long work must not block that thread: RunWithWaitWindow runs it on a worker
// thread with a connection of its own while the window animates.
class TJanelaAguarde : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 156;
    static constexpr int kStepMs = 130;

    // Centred on `owner` (a screen rectangle).
    TJanelaAguarde(const QString& message, const QRect& owner);

    const QString& message() const { return m_message; }
    // The highlighted square, 0 to 8, row by row.
    int position() const { return m_position; }
    // One step of the highlight (the timer's work).
    void advance();
    // Whether the window says that Esc gives up waiting.
    bool cancellable() const { return m_cancellable; }
    void setCancellable(bool cancellable);

    // Where a new window is centred: the active window, or the desktop work
    // area when no window of the program is active.
    static QRect ownerRect();

signals:
    void advanced(int position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    int m_position = 0;
    bool m_cancellable = false;
    QTimer m_timer;
};

// Shows the wait window with `message` unless one is already shown (its
// message then stays). True when this call opened it. User-interface thread
// only; from another thread the call is passed to that thread.
bool ShowWaitWindow(const QString& message);
// Removes the wait window if one is shown.
void HideWaitWindow();
// The window shown, or null.
TJanelaAguarde* CurrentWaitWindow();

namespace wait_detail {
void run(const QString& message, const fb::ConnectionSettings& settings,
         const std::function<void(fb::Connection&)>& work);
}

// Runs `work` as RunWithWaitWindow does, except that Esc gives up waiting:
// false then, nothing thrown, and the work ends on its own thread with what it
// made dropped. The engine's client offers no way to stop a statement, so
// `work` must own everything it touches. Other keys and clicks are dropped
// meanwhile, as a report cannot be asked for twice.
bool RunCancellableWithWaitWindow(const QString& message, const fb::ConnectionSettings& settings,
                                  std::function<void(fb::Connection&)> work);
// Waits for the work given up on to end: at the program's end, so no thread
// still holds a connection, and in a test before its database goes.
void JoinAbandonedWork();

// Runs `work` on a worker thread with its own connection to the database of
// `settings`, showing the wait window meanwhile. The calling (user-interface)
// thread keeps painting but takes no user input until the work is done, so a
// report cannot be asked for twice. Returns what `work` returns; an error of
// the work is thrown here, after the window is gone.
template <typename Work>
auto RunWithWaitWindow(const QString& message, const fb::ConnectionSettings& settings, Work&& work)
    -> std::invoke_result_t<Work&, fb::Connection&>
{
    using Result = std::invoke_result_t<Work&, fb::Connection&>;
    if constexpr (std::is_void_v<Result>) {
        wait_detail::run(message, settings, [&](fb::Connection& db) { work(db); });
    } else {
        std::optional<Result> result;
        wait_detail::run(message, settings, [&](fb::Connection& db) { result.emplace(work(db)); });
        return std::move(*result);
    }
}
