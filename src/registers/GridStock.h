#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace fb {
class Connection;
}

// A cell of a product's size and colour grid: size column and colour row,
// both counted from 1.
struct GridCell {
    int gcol = 0;
    int grow = 0;
    bool operator==(const GridCell&) const = default;
};

// A picked cell with its size and colour titles joined by a blank ("M AZUL").
struct GridPick {
    GridCell cell;
    QString title;
};

// A product's stock per grid cell, as the ledger gives it.
struct GridStock {
    std::map<std::pair<int, int>, Currency> cells; // (GCOL, GROW) → entries − exits
    std::optional<Currency> corner;                // rows that name no cell, summed
    int columns = 0;                               // highest GCOL among the cells
    int rows = 0;                                  // highest GROW among the cells
};

// Entries minus exits of the product's ledger, per cell. A row with no cell,
// or half a cell, counts in the corner rather than under a title.
GridStock readGridStock(fb::Connection& db, const QString& code);
