#pragma once

#include <QString>
#include <QStringList>

class QButtonGroup;
class QLayout;
class QWidget;

namespace reportchoices {

// Choices side by side in a titled box, the first one `checked` (ids are the
// positions); Tab reaches the checked one, the arrows move between them.
QButtonGroup* choiceBox(const QString& objectName, const QString& title, const QStringList& choices, int checked,
                        QLayout* into, QWidget* parent);

} // namespace reportchoices
