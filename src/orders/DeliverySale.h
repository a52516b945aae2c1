#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/TabPedido.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// A delivery order as the billing reads it, the sale lines it becomes, and
// the deletion that goes with the sale. No widget here.
namespace deliverysale {

struct OrderItem {
    std::int64_t id = 0; // DELIITEM.ID, the row the billing will delete
    QString code;        // CODIGO
    QString name;        // the product's current name; empty for a code not registered
    Currency quantity;   // QUANT
    Currency price;      // VALOR, a unit's
    QString obs{};       // OBS, the item's observation
};

struct Order {
    std::int64_t id = 0;
    std::int64_t customerCode = 0;   // CODIGO: the customer the sale is made to
    std::optional<int> courier;      // MOTOBOY: DELICAD.ID
    std::optional<int> district;     // ENTREGA: ENTREGA.ID
    Currency fee;                    // the district's TAXA; 0 without district
    QString courierName;             // empty without a courier
    std::vector<OrderItem> items;    // in ID order
};

// The order `id` with its items, or nothing when no such order is stored.
std::optional<Order> readOrder(fb::Connection& main, std::int64_t id);

// EMPRESA.JUNTAR: "N" keeps repeated products apart; anything else merges them.
bool mergesRepeatedProducts(fb::Connection& main);

inline const QString kFeeLineName = QStringLiteral("Taxa de Entrega");

// The sale lines of an order. An item merges into an earlier line only when
// both code and unit price are equal (and merging is on); the line counter
// grows with every item read, merged or not. The fee line is added whenever
// a district with a fee above 0 is chosen, courier or not: it has no product
// code, so it moves no stock.
std::vector<PedidoLine> saleLines(const Order& order, bool mergeRepeated, int seller);

// What the customer pays: the lines' totals, each rounded to cents.
Currency saleAmount(const std::vector<PedidoLine>& lines);

inline const QString kBilledElsewhere =
    QStringLiteral("O pedido de delivery já foi faturado ou excluído em outro terminal.");

// Inside the sale's transaction: deletes exactly the items the sale was made
// from, each by its ID, then the order row by its ID. Anything not as it was
// when the lines were copied (an item gone or added, the order gone) raises
// kBilledElsewhere, so the sale rolls back with it.
void deleteBilledOrder(fb::Transaction& t, std::int64_t orderId, const std::vector<std::int64_t>& itemIds);

StatementList statements();

} // namespace deliverysale
