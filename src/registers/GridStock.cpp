/*
 * Turns the ledger balances of one product into a map of grid cells plus the extent they reach.
 */
#include "registers/GridStock.h"

#include "store/StockBalance.h"

#include <algorithm>

GridStock readGridStock(fb::Connection& db, const QString& code)
{
    GridStock stock;
    for (const auto& [cell, balance] : stockbalance::grid(db, code.trimmed())) {
        const auto [gcol, grow] = cell;
        if (gcol < 1 || grow < 1) {
            // Several incomplete keys can occur, such as (0, 2) and (3, 0), so they add up.
            stock.corner = stock.corner.value_or(Currency()) + balance;
            continue;
        }
        stock.cells[{gcol, grow}] = balance;
        stock.columns = std::max(stock.columns, gcol);
        stock.rows = std::max(stock.rows, grow);
    }
    return stock;
}
