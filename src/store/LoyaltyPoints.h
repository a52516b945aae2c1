#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <cstdint>
#include <optional>

namespace fb {
class Connection;
class Transaction;
}

// A customer's loyalty points (CLIENTES.PONTOS): the sale that earns them,
// the cancellation that takes them back, the redemption and the reset all
// write them here, inside the caller's transaction. Points are whole.
namespace loyaltypoints {

// The points a purchase of `amount` earns at `moneyPerPoint` of money a
// point, fraction included; nothing when the company gives no points (0 or less).
std::optional<double> earned(Currency amount, double moneyPerPoint);
// What `earned` comes to in whole points. Rounded to four places before the
// fraction is cut, so that 0,30 at 0,10 a point gives 3 and not 2 through
// binary arithmetic; the sale's addition rounds the same way.
std::int64_t whole(fb::Transaction& t, double earned);

// Adds what a sale earned to what the customer holds, the sum losing its
// fraction; the walk-in customer (code 1) earns nothing.
void add(fb::Transaction& t, int customer, double earned);
// Takes back what a cancelled sale earned, never below 0; whether the
// customer was there to take them from.
bool takeBack(fb::Transaction& t, int customer, std::int64_t points);
// Redeems `points` when the customer holds that many: the points left, or
// nothing (too few, or no such customer). An empty balance counts as none.
std::optional<std::int64_t> redeem(fb::Transaction& t, int customer, std::int64_t points);
// The customer's whole points; 0 for none or no such customer.
std::int64_t held(fb::Connection& db, int customer);
// Every customer back to 0; those already there are left untouched.
void resetAll(fb::Transaction& t);

StatementList statements();

} // namespace loyaltypoints
