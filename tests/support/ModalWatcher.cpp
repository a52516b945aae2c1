/*
 * Polls for the active modal window from a timer, which keeps firing inside the window's own event
 * loop while the test's call is blocked in it. Each opening is recorded once, then passed to a
 * queued call that runs the named handler, the handler for others or the default answer. An event
 * filter forgets the window when it hides, so that its next opening counts again.
 */
#include "ModalWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

namespace testing_support {

ModalWatcher::ModalWatcher(QString answer) : m_answer(std::move(answer))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(5);
}

void ModalWatcher::handle(const QString& name, std::function<void(QWidget*)> handler)
{
    // A second handler for the same name replaces the first, so poll() finds at most one per name.
    for (auto& h : m_handlers)
        if (h.first == name) {
            h.second = std::move(handler);
            return;
        }
    m_handlers.append({name, std::move(handler)});
}

void ModalWatcher::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Windows destroyed meanwhile have become null pointers; they are dropped before the lookup.
    m_ignored.removeAll(QPointer<QWidget>());
    if (m_ignored.contains(modal))
        return;
    m_seenWindows.removeAll(QPointer<QWidget>());
    if (m_seenWindows.contains(modal))
        return;
    m_seenWindows << modal;
    modal->installEventFilter(this);
    ++m_seen;

    // Texts are taken before any handler runs, hidden labels included. A window without label text
    // still adds an empty entry, which keeps messages and names at matching positions.
    QStringList texts;
    for (const QLabel* l : modal->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            texts << l->text();
    m_messages << texts.join(u'\n');
    m_names << modal->objectName();

    const QPointer<QWidget> guard(modal);
    for (const auto& [name, handler] : m_handlers) {
        if (modal->objectName() == name) {
            // Let the window's exec() settle before driving it.
            QTimer::singleShot(0, modal, [guard, h = handler] {
                if (guard)
                    h(guard);
            });
            return;
        }
    }
    if (m_others) {
        QTimer::singleShot(0, modal, [guard, h = m_others] {
            if (guard)
                h(guard);
        });
        return;
    }
    QTimer::singleShot(0, modal, [this, guard] {
        if (!guard)
            return;
        for (QAbstractButton* b : guard->findChildren<QAbstractButton*>()) {
            // Captions may carry their key first: "(F3) SIM".
            static const QRegularExpression keyPrefix(QStringLiteral("^\\(F\\d+\\)\\s*"));
            // "(F3) &SIM" becomes "SIM", which an answer of "sim" matches. Only the copy of the
            // caption is changed.
            const QString caption = b->text().remove(u'&').remove(keyPrefix);
            if (b->isVisible() && caption.startsWith(m_answer, Qt::CaseInsensitive)) {
                b->click();
                return;
            }
        }
        if (auto* d = qobject_cast<QDialog*>(guard.data()))
            d->reject();
        else
            guard->close();
    });
}

bool ModalWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // Closed, it is done with: shown again, it is a new opening to watch.
    if (event->type() == QEvent::Hide) {
        m_seenWindows.removeAll(QPointer<QWidget>(static_cast<QWidget*>(watched)));
        watched->removeEventFilter(this);
    }
    // Never consumes the event: the window still handles its own hiding.
    return false;
}

void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Key code 0 leaves only the text to act on, so shortcuts bound to a key are not
        // triggered.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace testing_support
