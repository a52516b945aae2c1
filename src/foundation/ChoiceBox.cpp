/*
 * Builds a titled box of mutually exclusive radio buttons and returns their group, through which a
 * caller can read the choice by position.
 */
#include "foundation/ChoiceBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>

QButtonGroup* radioChoice(const QString& name, const QString& title, const QStringList& options, int checked,
                          QLayout* into, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(options[i], box);
        b->setObjectName(name + QString::number(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    // `checked` must be an index of `options`: button() gives null for any other id.
    group->button(checked)->setChecked(true);
    into->addWidget(box);
    return group;
}
