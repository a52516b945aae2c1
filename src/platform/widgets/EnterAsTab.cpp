#include "platform/widgets/EnterAsTab.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {

const char* const kProperty = "enterAsTab";

bool keepsItsOwnEnter(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

} // namespace

bool EnterAsTabApplies(const QWidget* widget)
{
    if (!widget)
        return false;
    const QVariant own = widget->property(kProperty);
    if (own.isValid())
        return own.toBool();
    for (const QWidget* w = widget->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant v = w->property(kProperty);
        if (v.isValid() && !v.toBool())
            return false;
    }
    return !keepsItsOwnEnter(widget);
}

void SetEnterAsTab(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setProperty(kProperty, enabled);
}

bool EnterAsTabFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key a field ignored travels on to its parents; only the field that
    // had the focus decides.
    if (widget->window()->focusWidget() != widget)
        return false;
    // Enter on a focused button presses it, as the operator who reached it
    // with Enter from the last field expects; Qt leaves that to default buttons only.
    if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isEnabled() && !button->isCheckable()) {
        button->click();
        return true;
    }
    if (!EnterAsTabApplies(widget))
        return false;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &tab);
    return true;
}

EnterAsTabFilter* InstallEnterAsTab(QCoreApplication* app)
{
    if (!app)
        return nullptr;
    if (auto* existing = app->findChild<EnterAsTabFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* filter = new EnterAsTabFilter(app);
    app->installEventFilter(filter);
    return filter;
}
