#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testing_support {

// Watches for modal windows opened while a test drives a form, records their
// texts and closes them: by a handler given for that window, else by the
// button whose caption starts with `answer` ("SIM", "OK"...), else by reject().
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(QString answer = QStringLiteral("OK"));

    // Called for a modal window whose objectName is `name`, instead of closing it.
    void handle(const QString& name, std::function<void(QWidget*)> handler);
    // Called for every other modal window, whatever its name, instead of closing it.
    void handleOthers(std::function<void(QWidget*)> handler) { m_others = std::move(handler); }
    void setAnswer(const QString& answer) { m_answer = answer; }
    // A window the test drives itself, never to be closed by the watcher.
    void ignore(QWidget* window) { m_ignored << window; }

    // The label texts of every modal window seen, in order.
    const QStringList& messages() const { return m_messages; }
    // The objectName of every modal window seen, in the same order.
    const QStringList& windowNames() const { return m_names; }
    int windowsSeen() const { return m_seen; }
    // Starts the record afresh (the handlers stay).
    void clear()
    {
        m_messages.clear();
        m_names.clear();
        m_seen = 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    QTimer m_timer;
    QString m_answer;
    QStringList m_messages;
    QStringList m_names;
    QList<QPair<QString, std::function<void(QWidget*)>>> m_handlers;
    std::function<void(QWidget*)> m_others;
    QList<QPointer<QWidget>> m_ignored;
    // Modal windows being handled, until they close: one opened again (a window
    // kept for the whole run, as the scale's set-up) is a new opening.
    QList<QPointer<QWidget>> m_seenWindows;
    int m_seen = 0;
};

// Types text into the focused widget with key events that carry the text
// (QTest::keyClicks aborts on accented letters).
void typeText(QWidget* widget, const QString& text);

} // namespace testing_support
