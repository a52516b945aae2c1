#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// A product's stock: the entries minus the exits of its stock-ledger rows.
// The ledger (ESTFIC) is the record; the balances are read from ESTSALDO,
// which a trigger keeps from every ledger insert, change and deletion as
// insert-only deltas, so a read costs the same for a product with twenty
// ledger rows and one with two hundred thousand.
namespace stockbalance {

// Delta rows a product may gather before a read folds them into one per cell.
inline constexpr int kFoldAbove = 16;

// The balance over all of the product's cells; 0 for a product without movements.
Currency total(fb::Connection& db, const QString& code);

struct Cell {
    std::optional<int> gcol; // as stored in the ledger: NULL stays NULL
    std::optional<int> grow;
    Currency balance;
};

// One entry per (GCOL, GROW) that the product's ledger rows use, as a
// GROUP BY over the ledger gives them.
std::vector<Cell> cells(fb::Connection& db, const QString& code);

// Replaces the product's deltas by one row per cell. Exact while other
// terminals write: it runs on one snapshot and removes only the rows it summed.
// Returns false when another terminal folded them at the same moment.
bool fold(fb::Connection& db, const QString& code);

// Rebuilds every balance from the ledger (the upgrade does this when the
// balances are first created); exact while other terminals write.
void rebuild(fb::Connection& db);

StatementList statements();

} // namespace stockbalance
