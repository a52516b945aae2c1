#include "platform/widgets/AltLetters.h"

#include "platform/widgets/AppFilter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QToolButton>

namespace {

bool takesText(const QObject* o)
{
    return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o)
           || qobject_cast<const QTextEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o);
}

} // namespace

bool AltLettersFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // Qt presses a button's letter 100 ms later, on a timer: the keys typed
        // meanwhile went to the field the clerk was leaving. It acts at once.
        // A choice (radio, tick box) takes the focus at once already, so the keys go to it.
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto* tool = qobject_cast<QToolButton*>(watched);
        if (!button || button->isCheckable() || (tool && tool->menu())
            || static_cast<QShortcutEvent*>(event)->isAmbiguous() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
    if (event->type() != QEvent::KeyPress || !takesText(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // AltGr (the Brazilian keyboard's third level) does not come as Alt; Ctrl+Alt is left as Qt has it.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

AltLettersFilter* InstallAltLettersTypeNothing(QCoreApplication* app)
{
    return installAppFilterOnce<AltLettersFilter>(app);
}
