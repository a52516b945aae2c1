#include "platform/widgets/EnterAsTab.h"

#include "platform/widgets/AppFilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QWidget>

namespace {

const char* const kProperty = "enterAsTab";

// Set while the Tab that a declined Enter became is being delivered.
bool g_movingByEnter = false;

bool isChoice(const QWidget* w)
{
    return qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w);
}

bool hasDefaultButton(const QWidget* window)
{
    for (const QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible())
            return true;
    return false;
}

// A choice (radio button, tick box) takes Space. Enter on it is the window's:
// its default button where it has one ("choose, then Enter generates"), else a
// move to the next field, or the clerk who reached the choice by Enter is stuck there.
bool keepsItsOwnEnter(const QWidget* w)
{
    if (isChoice(w))
        return hasDefaultButton(w->window());
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

bool isPlainEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// isSignalConnected is protected; a member pointer taken through a subclass
// reaches it on any object without pretending the object is that subclass.
struct SignalProbe : QObject {
    static bool connected(const QObject* object, const QMetaMethod& signal)
    {
        return (object->*(&SignalProbe::isSignalConnected))(signal);
    }
};

// A line edit whose returnPressed is connected has run its own Enter action
// by the time it declines the key (QLineEdit always declines Enter).
bool hasOwnEnterAction(const QWidget* w)
{
    const auto* edit = qobject_cast<const QLineEdit*>(w);
    if (!edit)
        return false;
    static const QMetaMethod returnPressed = QMetaMethod::fromSignal(&QLineEdit::returnPressed);
    return SignalProbe::connected(edit, returnPressed);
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

bool EnterAsTabMoving()
{
    return g_movingByEnter;
}

void FocusByEnter(QWidget* to)
{
    const QScopedValueRollback byEnter(g_movingByEnter, true);
    to->setFocus(Qt::TabFocusReason);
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
    if (!isPlainEnter(key))
        return false;
    auto* widget = static_cast<QWidget*>(watched);

    // The key we are offering to a field: let the field have it, and stop it
    // at the first parent it travels to, which means the field declined it.
    if (!m_deliveries.empty() && m_deliveries.back().event == event) {
        Delivery& d = m_deliveries.back();
        if (d.passOn || widget == d.field)
            return false;
        d.declined = true;
        key->accept();
        return true;
    }

    // A key a field ignored travels on to its parents; only the field that
    // had the focus decides.
    if (widget->window()->focusWidget() != widget)
        return false;
    // Enter on a focused button (a tool button too) presses it, as the operator who reached it
    // with Enter from the last field expects; Qt leaves that to default buttons only.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isEnabled() && !button->isCheckable()) {
        button->click();
        return true;
    }

    m_deliveries.push_back({event, widget});
    {
        // An Enter inside a window opened while Enter moved the focus moves nothing yet.
        const QScopedValueRollback notYet(g_movingByEnter, false);
        QCoreApplication::sendEvent(widget, event);
    }
    Delivery d = m_deliveries.back();
    m_deliveries.pop_back();

    QWidget* field = d.field;
    if (!d.declined || !field || !field->isVisible())
        return true;
    if (hasOwnEnterAction(field) || field->window()->focusWidget() != field)
        return true;
    if (EnterAsTabApplies(field)) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        const QScopedValueRollback byEnter(g_movingByEnter, true);
        QCoreApplication::sendEvent(field, &tab);
        return true;
    }
    // Neither the field nor the rule takes it: on to the form, as without the filter.
    if (QWidget* parent = field->isWindow() ? nullptr : field->parentWidget()) {
        m_deliveries.push_back({event, field, false, true});
        key->accept();
        QCoreApplication::sendEvent(parent, event);
        m_deliveries.pop_back();
    }
    return true;
}

EnterAsTabFilter* InstallEnterAsTab(QCoreApplication* app)
{
    return installAppFilterOnce<EnterAsTabFilter>(app);
}
