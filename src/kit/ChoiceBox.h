#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QButtonGroup;
class QLayout;
class QRadioButton;
class QWidget;

// Radio buttons side by side in a titled box, added to `into`; the buttons'
// ids are their positions, `checked` the one chosen. The box is one Tab stop
// (choiceGroup below).
QButtonGroup* radioChoice(const QString& name, const QString& title, const QStringList& options, int checked,
                          QLayout* into, QWidget* parent);

// Makes the radio buttons of `group` one choice, as a keyboard user expects
// it: Tab lands on the chosen button only, and the arrows move to the next or
// previous button and choose it (clicked, as by the mouse).
void choiceGroup(QButtonGroup* group);
// The same over buttons a window laid itself; their ids are their positions.
QButtonGroup* choiceGroup(std::initializer_list<QRadioButton*> buttons, QWidget* owner);
