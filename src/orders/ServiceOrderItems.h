#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/ServiceOrderHook.h"

#include <QString>

#include <cstdint>

namespace fb {
class Connection;
class Transaction;
}

// A service order's services (ORDARQSERV) and parts (ORDARQPROD) with their
// totals, read by the order number. Every reader of an order's items (the
// order window, its printout, the chooser, the billing screen's line and the
// sale writer) goes through here, so none depends on a statement another part
// of the program rewrites. The lines' types and itemsAndTotals on a connection
// are declared with the hook (store/ServiceOrderHook.h) that lets the
// sale below reach them.
namespace serviceorderitems {

// The text the item rows store in their CODIGO: the number without leading zeros.
QString orderKey(std::int64_t number);

// A line's amount: quantity × unit value rounded once to cents, so the shown
// lines always add up to the shown totals.
Currency lineTotal(Currency quant, Currency valor);

// "R$ 1.234,56".
QString moneyText(Currency amount);

Items itemsAndTotals(fb::Transaction& t, std::int64_t number);
// What the hook's itemsAndTotals(fb::Connection&, …) runs.
Items readItemsAndTotals(fb::Connection& main, std::int64_t number);

StatementList statements();

} // namespace serviceorderitems
