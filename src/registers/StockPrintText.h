#pragma once

#include "registers/StockListings.h"

#include <QString>
#include <QStringList>

#include <vector>

// The current stock print as fixed-width text lines, each with its kind
// recorded where it is written, so no product text is ever taken for a rule
// or a total.
namespace stockprint {

enum class LineKind : char {
    Spacer = 'E',
    GroupHeader = 'G',
    Subtotal = 'S',
    GrandTotal = 'T',
    GridRow = 'R',
    Rule = 'L',
    Product = 'D',
};

struct Line {
    QString texto; // at most 132 characters
    LineKind kind = LineKind::Product;
    bool operator==(const Line&) const = default;
};

inline constexpr int kMaxLine = 132;
// Grid positions a table holds.
inline constexpr int kMaxGridPosition = 20;

// "code name" cut to 46 and filled to 47, five blanks, the unit value in 9,
// the stock in 8 and their value in 13; a number too long for its room is
// written whole and pushes the rest to the right.
QString productLine(const QString& codigo, const QString& nome, Currency unitario, Currency estoque, Currency valor);

// The table of one grid product: row 0 the column titles, column 0 the row
// titles, every other cell the net stock of that cell ("0.###"); columns and
// then rows with nothing but titles removed.
std::vector<QStringList> gridTable(const std::vector<stocklistings::CellStock>& cells, const QString& gradeCol,
                                   const QString& gradeRow);

// Every line of the print, by group, with subtotals and the grand total;
// values by cost (`custo`) or by sale price.
std::vector<Line> buildLines(const stocklistings::StockPrintData& data, bool custo);

} // namespace stockprint
