#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <optional>

namespace fb {
class Connection;
}

// Prices of many products changed at once. Each action is a single UPDATE
// over the chosen products inside one transaction: a failure leaves every
// price as it was, so running it again never compounds on half the store.
// Prices are rounded to cents and costs to four decimals, half away from zero.
namespace priceupdate {

// A percentage below this would make prices negative.
inline const Currency kLowestPercent = Currency::fromUnits(-100);

// Every product (no group) or those whose CLASSE is the group. Each returns
// the number of products changed.
int raiseTableA(fb::Connection& db, std::optional<int> group, Currency percent);
int raiseCost(fb::Connection& db, std::optional<int> group, Currency percent);
// Tables B and C from table A's price: 0 % copies table A.
int tablesFromA(fb::Connection& db, std::optional<int> group, Currency percentB, Currency percentC);

// The fixed values for every product of one reference; a value left out is not applied.
struct ReferenceValues {
    std::optional<Currency> cost;      // CUSTO
    std::optional<Currency> sale;      // VALOR
    std::optional<Currency> wholesale; // VALOR1
    std::optional<Currency> promotion; // VALOR2
    bool any() const { return cost || sale || wholesale || promotion; }
};
int setByReference(fb::Connection& db, const QString& reference, const ReferenceValues& values);

StatementList statements();

} // namespace priceupdate
