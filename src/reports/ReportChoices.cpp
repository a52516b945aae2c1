/*
 * Builds a titled row of radio buttons and returns their group, whose checked id is the position
 * of the choice in the list.
 */
#include "reports/ReportChoices.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace reportchoices {

QButtonGroup* choiceBox(const QString& objectName, const QString& title, const QStringList& choices, int checked,
                        QLayout* into, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], box);
        b->setObjectName(objectName + QString::number(i));
        group->addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch(1);
    // `checked` has to be a position in `choices`, since button() returns null for an id that was
    // not added.
    group->button(checked)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace reportchoices
