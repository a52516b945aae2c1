#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QLayout;
class QWidget;

// Radio buttons side by side in a titled box, added to `into`; the buttons'
// ids are their positions, `checked` the one chosen. Tab reaches the chosen
// one, the arrows move between them.
QButtonGroup* radioChoice(const QString& name, const QString& title, const QStringList& options, int checked,
                          QLayout* into, QWidget* parent);
