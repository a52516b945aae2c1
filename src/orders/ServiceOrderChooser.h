#pragma once

#include "platform/firebird/Value.h"
#include "store/NamedStatement.h"

namespace fb {
class Connection;
}

// What the order chooser lists: the open service orders (every stage but
// "8", an order without stage included), or the one order with a number
// whatever its stage.
namespace serviceorderchooser {

enum class Order { ByNumber, ByCustomer };

// ID, CODIGO, CLIENTE and EQUIPAMENTO of each order listed; `number` above 0
// lists that order alone.
fb::Rows list(fb::Connection& db, int number, Order order);

StatementList statements();

} // namespace serviceorderchooser
