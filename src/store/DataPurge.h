#pragma once

#include "store/NamedStatement.h"

namespace fb {
class Connection;
class Transaction;
} // namespace fb

// The store's start-over: each step clears or detaches a whole table, by design.
namespace datapurge {

struct Steps {
    bool deleteProducts = false;
    bool zeroStockAndMinimum = false;
    bool zeroStock = false;
    bool deleteReceivables = false; // else they are detached from their registers
    bool deleteLedger = false;      // else its rows are detached from their registers
};

// Runs the chosen steps in the caller's transaction, so that they stand or fall together.
void run(fb::Transaction& t, const Steps& steps);
// The same in a transaction of its own that waits for what another terminal
// holds; given up, RowLockedError naming the rows the step waited for (the
// products, the receivable titles or the stock movement), nothing changed.
void run(fb::Connection& db, const Steps& steps);

StatementList statements();

} // namespace datapurge
