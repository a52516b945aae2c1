#include "platform/widgets/SelectOnFocus.h"

#include "platform/widgets/AppFilter.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

bool SelectOnFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn || static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason)
        return false;
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // A masked field is typed over position by position already.
    if (edit && !edit->isReadOnly() && edit->inputMask().isEmpty())
        edit->selectAll();
    return false;
}

SelectOnFocusFilter* InstallSelectOnFocus(QCoreApplication* app)
{
    return installAppFilterOnce<SelectOnFocusFilter>(app);
}
