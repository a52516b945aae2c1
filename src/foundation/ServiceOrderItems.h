#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// A service order's services (ORDARQSERV) and parts (ORDARQPROD) with their
// totals, read by the order number. Every reader of an order's items (the
// order window, its printout, the chooser, the billing screen's line and the
// sale writer) goes through here, so none depends on a statement another part
// of the program rewrites.
namespace serviceorderitems {

struct ServiceLine {
    std::int64_t id = 0;
    QString nome;
    Currency quant;
    Currency valor;
    Currency total; // quant × valor rounded to cents
};

struct PartLine {
    std::int64_t id = 0;
    QString codprod; // as typed, trimmed
    QString nome;    // the product's name; empty when it is no longer registered
    Currency quant;
    Currency valor;
    Currency total; // quant × valor rounded to cents
};

struct Items {
    std::vector<ServiceLine> services; // in ID order
    std::vector<PartLine> parts;       // in ID order
    Currency servicesTotal;            // sum of the rounded service lines
    Currency partsTotal;               // sum of the rounded part lines
    Currency total() const { return servicesTotal + partsTotal; }
};

// The text the item rows store in their CODIGO: the number without leading zeros.
QString orderKey(std::int64_t number);

// A line's amount: quantity × unit value rounded once to cents, so the shown
// lines always add up to the shown totals.
Currency lineTotal(Currency quant, Currency valor);

// "R$ 1.234,56".
QString moneyText(Currency amount);

Items itemsAndTotals(fb::Connection& main, std::int64_t number);
Items itemsAndTotals(fb::Transaction& t, std::int64_t number);

StatementList statements();

} // namespace serviceorderitems
