#pragma once

class QString;
class QTableView;
class QTableWidgetItem;

// A grid of whole rows, one chosen at a time and never edited in place, with
// no row numbers; Tab leaves it and the arrows walk it.
void MakeRowGrid(QTableView* grid);

// A cell holding `text`, to the right when it is a figure.
QTableWidgetItem* GridCell(const QString& text, bool right = false);
