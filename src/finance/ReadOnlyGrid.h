#pragma once

#include <QList>
#include <QStringList>

#include <vector>

class QTableWidget;
class QWidget;

// The read-only list of a small register: whole rows, one chosen at a time.
QTableWidget* readOnlyGrid(const char* name, const QStringList& titles, QWidget* parent);
// Its rows as text, the columns in `rightAligned` to the right; sized to the grid.
void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& rightAligned = {});
