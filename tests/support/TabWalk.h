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
    QStringList sharedLetters; // "Alt+S: QPushButton#BtSalvar, QPushButton#BtSair": one letter, two controls
    QStringList refusedTraps;  // fields Tab does not leave while they hold a value they refuse
    QStringList stillGrids;    // grids of two rows or more whose current row the arrows do not move
    QStringList unturnedPages; // page controls Ctrl+Tab and Ctrl+PageDown do not turn
    bool passed() const
    {
        return unreached.isEmpty() && unmarked.isEmpty() && traps.isEmpty() && sharedLetters.isEmpty()
               && refusedTraps.isEmpty() && stillGrids.isEmpty() && unturnedPages.isEmpty();
    }
    QString describe() const;
};

// Walks the shown, active `window` with Tab from its focus until the focus
// comes back where it started, once for every page of every page control in
// it. A stop must look different with the focus than without; every enabled,
// visible button, check box and page tab must be a stop (one radio button of
// a group is enough); Tab must always move the focus on, inside the window.
// On each page no two controls share an Alt letter. With `probe` it also
// types a value each field refuses ("abc", else "-") and Tab must still leave
// the field (its text is put back), walks each grid with the arrows, and
// turns each page control with Ctrl+Tab and Ctrl+PageDown.
TabWalkFindings walkWithTab(QWidget* window, bool probe = false);

// Radio groups that are not one choice for the keyboard: Tab stops on more
// than one of their buttons or on one that is not chosen, or an arrow does not
// move to the next button and choose it. The arrows leave the choice as it was.
QStringList radioGroupFaults(QWidget* window);

// "QPushButton#BtConfirma", or the caption when the widget has no name.
QString describeWidget(const QWidget* w);

} // namespace testing_support
