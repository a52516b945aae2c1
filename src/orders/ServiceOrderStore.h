#pragma once

#include "kit/LinesGrid.h"
#include "orders/ServiceOrders.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace fb {
class Connection;
}

// The writes of the service-order window: the order row, its number, its
// deletion and its service and part lines.
namespace serviceorderstore {

// A new order: STATUS "1", entry date `today`, the number one above the
// highest. Two terminals drawing the same number meet at the unique index;
// the one refused draws again, so each gets a number of its own.
int createOrder(fb::Connection& main, const QDate& today);

// Writes the columns `after` changed from `before` (the row as read), where
// the row still has the ID and number it was read with; false when nothing
// changed. The billing mark is never written here.
bool saveOrder(fb::Connection& main, const serviceorders::OrderRow& before, const serviceorders::OrderRow& after);

// The next or previous order number; nothing past the ends.
std::optional<int> neighbour(fb::Connection& main, int number, bool next);

struct CustomerPick {
    int codigo = 0;
    QString nome;
};
std::optional<CustomerPick> customerByCode(fb::Connection& main, int code);

// The order with its services and parts, in one transaction. The order's row
// goes first, so a line another terminal is adding meanwhile waits for it and
// is then refused, or is added first and deleted here with the others;
// `between` runs after the order's row and before its lines (a test puts a
// failure there).
void deleteOrder(fb::Connection& main, int number, const std::function<void()>& between = {});

// The refusal of a write of the lines of an order deleted at another terminal
// meanwhile, naming it; nothing of that write was stored.
QString goneMessage(int number);

// The refusal of a service's description or a part's code too long for its
// column (or holding a character the store cannot keep), naming the field;
// empty when it fits. The text is never cut.
QString descriptionRefusal(const QString& nome);
QString partCodeRefusal(const QString& code);

// A line refused before anything was written: a text its column cannot hold.
class LineRefused : public fb::Error {
public:
    using fb::Error::Error;
};

// Every write of an order's lines is one transaction that first touches the
// order's row (by the ID and number it was read with): an order deleted at
// another terminal meanwhile, or its number drawn again by a new order, takes
// no line (DocumentGone, goneMessage). Each answers the order's lines and
// totals as that transaction left them.

// A service, its description in upper case; LineRefused when it is too long.
serviceorderitems::Items addService(fb::Connection& main, const serviceorders::OrderRow& order, const QString& nome,
                                    Currency quant, Currency valor);

struct ProductPick {
    QString nome;
    Currency valor;
};
std::optional<ProductPick> productByCode(fb::Connection& main, const QString& code);
// A part: a unit value of exactly 0 takes the product's price. Nothing when
// the product is not registered ("Produto não localizado."); LineRefused when
// the code is too long.
std::optional<serviceorderitems::Items> addPart(fb::Connection& main, const serviceorders::OrderRow& order,
                                                const QString& code, Currency quant, Currency valor);

// A line removed by its ID; StaleRowError when another terminal removed it first.
serviceorderitems::Items removeService(fb::Connection& main, const serviceorders::OrderRow& order, qint64 id);
serviceorderitems::Items removePart(fb::Connection& main, const serviceorders::OrderRow& order, qint64 id);

StatementList statements();

} // namespace serviceorderstore
