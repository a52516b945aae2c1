#pragma once

#include <QObject>

class QAbstractItemView;
class QCoreApplication;
class QEvent;

// Tab in a grid goes on to the next control, as in every other field; the
// grid's cells are moved through with the arrows. Without it a keyboard user
// is caught walking cell by cell through every row of a long grid.
// Installed once on the application; a grid that is typed into cell by cell
// may keep Tab for its cells with SetGridTabWalksCells.
class GridTabFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application unless it is there already.
GridTabFilter* InstallGridTabPassesOn(QCoreApplication* app);

// A grid whose cells Tab walks (a sheet typed into cell by cell).
void SetGridTabWalksCells(QAbstractItemView* view, bool walks = true);
