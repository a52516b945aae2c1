#pragma once

#include <Qt>

#include <vector>

class QTableView;

// Header role through which a grid's model tells the size of the field behind
// a column: the declared length of a text field, 0 for number and date
// fields. A column that does not answer has no field and counts as 1.
constexpr int FieldSizeRole = Qt::UserRole + 0x5A1;

// Shares `spare` pixels among columns of natural width `widths` in proportion
// to `shares` (integer division, truncating toward zero, so a negative spare
// narrows the wide text columns most). When every share is 0 each column gets
// `evenTotal` divided by the column count.
std::vector<int> DistributeGridWidth(const std::vector<int>& widths, const std::vector<int>& shares, int spare,
                                     int evenTotal);

// Sizes the visible columns of a grid to its width: each column is as wide as
// its title plus one letter (at least as the header draws the title) and as
// its widest value in sight, and the room left over goes to the text columns
// by their field sizes.
void AutoSizeGridColumns(QTableView* grid);
