#pragma once

#include "kit/LinesGrid.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The open delivery orders (DELIVERE) and their items (DELIITEM), as the
// delivery window keeps them. An order is named by its ID in every write; its
// key CODIGO is the customer's code, the telephone without the area code.
namespace deliveries {

// The telephone typed for a new order: digits only, a number that fits
// CLIENTES.CODIGO (an INTEGER) and is above zero; else nothing.
std::optional<int> parseTelephone(const QString& typed);
inline const QString kTelephoneRefused =
    QStringLiteral("Digite só os números do telefone, sem o DDD (até 2147483647).");

struct Item {
    qint64 id = 0;
    QString code;
    QString productName; // the product's name in the register; empty when it is not registered
    Currency quantity;
    Currency price; // unit price
    QString obs;
    // Rounded to cents once, as shown and as the order total adds it.
    Currency total() const { return quantity.multipliedTo(price, 2); }
};

// The items' rounded totals plus the district's fee (none: 0).
Currency orderTotal(const std::vector<Item>& items, Currency fee);

struct Order {
    qint64 id = 0;
    int code = 0; // the customer's code
    QString phone;
    QString customer;
    std::optional<QDate> date;
    QString time;
    std::optional<qint64> courier;  // DELICAD.ID
    std::optional<qint64> district; // ENTREGA.ID
    Currency value;                 // as stored
    QString status;
    QString courierName;  // empty when none is chosen, or it was deleted
    QString districtName; // likewise
    Currency fee;         // the district's fee; 0 without one
};

// Every open order, by the time it was taken (then by number).
std::vector<Order> orders(fb::Connection& db);
std::optional<Order> order(fb::Connection& db, qint64 id);
std::vector<Item> items(fb::Connection& db, qint64 orderId);

// The customer behind a telephone, as the quick edit shows and writes it.
struct Customer {
    qint64 id = 0;
    int code = 0;
    QString name, address, district, city, state, reference;
};
// The customer with this code; one with only the code is inserted when there
// is none (by the unique code, so two terminals never make two). While
// another terminal is storing the same code, RowLockedError naming the
// customer; nothing written.
Customer customerFor(fb::Connection& db, int code);
// The quick edit's save: each text trimmed, upper-cased and cut to its column.
void saveCustomer(fb::Connection& db, const Customer& customer);

// The order of this customer code, or a new one taken now under the
// customer's name: one order per code, whichever terminal asks first. The ID.
qint64 openOrder(fb::Connection& db, int code, const QString& phone, const QDateTime& now);

// An order is a document with lines: DELIVERE its header, DELIITEM its
// items by PEDIDO (the order's ID as text). Every write of items stores the
// order's VALOR with them, in one transaction that must touch the order row.
struct Header {
    qint64 id = 0;
    std::optional<qint64> district; // ENTREGA
    Currency value;                 // VALOR: the items' rounded totals plus the district's fee
};
struct Line {
    qint64 id = 0;
    QString order; // PEDIDO
    QString code;
    Currency quantity;
    Currency price;
    QString obs;
};
const LinesDocument<Header, Line>& document();
// The sentence that names an order billed or deleted at another terminal.
QString goneMessage(qint64 orderId);

// The order row's courier, by the order's ID. False when the order is gone
// (billed or deleted at another terminal).
bool assignCourier(fb::Connection& db, qint64 orderId, qint64 courierId);
// The district and, with its fee, VALOR, in one write; false when the order is gone.
bool assignDistrict(fb::Connection& db, qint64 orderId, qint64 districtId);
// Inside a district's own write: VALOR of the open orders of that district
// again, after its fee changed or it was deleted.
void storeTotalsOfDistrict(fb::Transaction& t, qint64 districtId);

// A product as the item dialog takes it.
struct Product {
    QString code, name;
    Currency price; // VALOR, the first price table
};
// A code typed as a whole number gets leading zeros up to six digits; any
// other code is only trimmed and upper-cased.
QString productCode(const QString& typed);
std::optional<Product> product(fb::Connection& db, const QString& code);

// What an item write answered: stored, or why nothing was written.
struct ItemWrite {
    QString refusal;        // empty when stored
    QString column;         // the item's column a refused text was for ("CODIGO", "OBS")
    bool orderGone = false; // the refusal is goneMessage: billed or deleted at another terminal
    bool stored() const { return refusal.isEmpty(); }
};
// An item added to the order at the product's price, with the order's VALOR.
// The observation is trimmed and upper-cased; a code or observation longer
// than its column is refused naming its field, never cut.
ItemWrite addItem(fb::Connection& db, qint64 orderId, const Product& product, Currency quantity, const QString& obs);
// An item of the order removed, with the order's VALOR. False when the order
// is gone; StaleRowError when only the item is (removed at another terminal).
bool removeItem(fb::Connection& db, qint64 orderId, qint64 itemId);
// The order and its items, in one transaction: both go or neither does.
void deleteOrder(fb::Connection& db, qint64 orderId);

StatementList statements();

} // namespace deliveries
