#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// What walking a window with Tab alone found. A window passes when every
// list is empty.
struct TabWalkFindings {
    QStringList visited;     // the focus stops, in order, as "class#objectName"
    QStringList unreached;   // buttons, check boxes and page tabs Tab never lands on
    QStringList unmarked;    // stops whose look does not change with the focus
    QStringList traps;       // where Tab stopped moving, or led out of the window
    bool passed() const { return unreached.isEmpty() && unmarked.isEmpty() && traps.isEmpty(); }
    QString describe() const;
};

// Walks the shown, active `window` with Tab from its focus until the focus
// comes back where it started, once for every page of every page control in
// it. A stop must look different with the focus than without; every enabled,
// visible button, check box and page tab must be a stop (one radio button of
// a group is enough); Tab must always move the focus on, inside the window.
TabWalkFindings walkWithTab(QWidget* window);

// "QPushButton#BtConfirma", or the caption when the widget has no name.
QString describeWidget(const QWidget* w);

} // namespace testing_support
