/*
 * Filters the application's events from construction to destruction: the listed input types are
 * swallowed, Esc presses are also reported, and the rest, such as paint, timer and mouse-move
 * events, pass through.
 */
#include "platform/widgets/EscapeWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

EscapeWatch::EscapeWatch(std::function<void()> onEscape) : m_onEscape(std::move(onEscape))
{
    qApp->installEventFilter(this);
}

EscapeWatch::~EscapeWatch()
{
    qApp->removeEventFilter(this);
}

bool EscapeWatch::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Set before the callback runs, so code it calls already sees pressed() as true.
            m_pressed = true;
            if (m_onEscape)
                m_onEscape();
        }
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
