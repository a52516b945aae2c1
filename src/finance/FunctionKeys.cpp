/*
 * Filters the key events of the whole application, so that a plain F2 runs the calculator action
 * while the window is visible, and ties other keys to buttons through window shortcuts. Listening
 * starts in the constructor and ends in stop(), reached when a dialog window finishes or when this
 * object is destroyed. The shortcuts are children of the window and do not depend on that
 * listening.
 */
#include "finance/FunctionKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QWidget>

FunctionKeys::FunctionKeys(QWidget* window) : QObject(window), m_window(window)
{
    m_calculator = [] {
        const QString program = calculatorProgram();
        if (!program.isEmpty())
            QProcess::startDetached(program, {});
    };
    qApp->installEventFilter(this);
    m_listening = true;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        connect(dialog, &QDialog::finished, this, [this] { stop(); });
}

FunctionKeys::~FunctionKeys()
{
    stop();
}

void FunctionKeys::stop()
{
    // A dialog that finishes and is later destroyed comes here twice; the flag makes the second
    // call do nothing.
    if (m_listening)
        qApp->removeEventFilter(this);
    m_listening = false;
}

void FunctionKeys::press(const QKeySequence& key, QAbstractButton* button)
{
    // A window shortcut does not reach a window behind a dialog it opened.
    auto* shortcut = new QShortcut(key, m_window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    // The button is the connection's context, so deleting it drops the connection and the captured
    // pointer is not used afterwards.
    connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisible())
            button->click();
    });
}

QString FunctionKeys::calculatorProgram()
{
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool FunctionKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_window->isVisible())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F2 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    // A key event climbs from the focused widget to its window, passing here
    // at each step: it is taken at the first.
    m_calculator();
    // True ends the event's delivery, so the focused widget does not get the F2.
    return true;
}
