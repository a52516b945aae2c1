#pragma once

#include <QList>
#include <QStringList>

#include <vector>

class QTableWidget;
class QWidget;

// The read-only list of a small register: whole rows, one chosen at a time.
// Its columns share the grid's width, or, for a list of many columns
// (`fitToWidth` false), each is as wide as its widest text and the list scrolls.
QTableWidget* readOnlyGrid(const char* name, const QStringList& titles, QWidget* parent, bool fitToWidth = true);
// Its rows as text, the columns in `rightAligned` to the right.
void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& rightAligned = {});
