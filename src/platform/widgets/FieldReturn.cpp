/*
 * Moves the focus to a field, at once or on the next event-loop turn, holding the target in m_to
 * until setFocus has delivered its focus events.
 */
#include "platform/widgets/FieldReturn.h"

#include <QLineEdit>
#include <QTimer>

void FieldReturn::returnTo(QWidget* field)
{
    m_to = field;
    QTimer::singleShot(0, field, [this, field] {
        field->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
        m_to = nullptr;
    });
}

void FieldReturn::moveTo(QWidget* field)
{
    m_to = field;
    field->setFocus(Qt::TabFocusReason);
    m_to = nullptr;
}
