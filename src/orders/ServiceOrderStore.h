#pragma once

#include "foundation/NamedStatement.h"
#include "orders/ServiceOrders.h"
#include "platform/money/Currency.h"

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

// The order with its services and parts, in one transaction; `afterLines`
// runs between the line deletions and the order's (a test puts a failure there).
void deleteOrder(fb::Connection& main, int number, const std::function<void()>& afterLines = {});

void addService(fb::Connection& main, int number, const QString& nome, Currency quant, Currency valor);

struct ProductPick {
    QString nome;
    Currency valor;
};
std::optional<ProductPick> productByCode(fb::Connection& main, const QString& code);
// A part: a unit value of exactly 0 takes the product's price. Nothing when
// the product is not registered ("Produto não localizado.").
bool addPart(fb::Connection& main, int number, const QString& code, Currency quant, Currency valor);

void removeService(fb::Connection& main, qint64 id);
void removePart(fb::Connection& main, qint64 id);

StatementList statements();

} // namespace serviceorderstore
