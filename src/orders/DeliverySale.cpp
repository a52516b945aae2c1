/*
 * Turns a stored delivery order into sale lines and deletes the order along with the sale.
 * readOrder takes a copy of the order, saleLines builds the lines from that copy and saleAmount
 * adds them up. deleteBilledOrder then needs the item IDs of that same copy, since the lines do
 * not carry them and merging can make fewer lines than items.
 */
#include "orders/DeliverySale.h"

#include "orders/Deliveries.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "pos/SaleArithmetic.h"

#include <algorithm>

namespace deliverysale {

namespace {

const QString kJuntar = QStringLiteral("select first 1 JUNTAR from EMPRESA");
const QString kDeleteItem = QStringLiteral("delete from DELIITEM where ID = :ID and PEDIDO = :PEDIDO");
const QString kDeleteOrder = QStringLiteral("delete from DELIVERE where ID = :ID");
const QString kItemLeft = QStringLiteral("select first 1 ID from DELIITEM where PEDIDO = :PEDIDO");

// DELIITEM.PEDIDO holds the order's ID as text.
QString pedidoText(std::int64_t orderId)
{
    return QString::number(orderId);
}

} // namespace

std::optional<Order> readOrder(fb::Connection& main, std::int64_t id)
{
    const auto stored = deliveries::order(main, id);
    if (!stored)
        return std::nullopt;
    Order o;
    o.id = stored->id;
    o.customerCode = stored->code;
    // Courier and district stay empty when none is stored, instead of becoming 0; saleLines checks
    // whether a district is present.
    if (stored->courier)
        o.courier = int(*stored->courier);
    if (stored->district)
        o.district = int(*stored->district);
    o.fee = stored->fee;
    o.courierName = stored->courierName;
    for (const deliveries::Item& i : deliveries::items(main, id))
        o.items.push_back({i.id, i.code, i.productName, i.quantity, i.price, i.obs});
    return o;
}

bool mergesRepeatedProducts(fb::Connection& main)
{
    const auto row = main.queryFirst(kJuntar);
    // A missing EMPRESA row also merges, and so does a lower-case "n", as the comparison is
    // case-sensitive.
    return !row || row->at(0).toString().trimmed() != QLatin1String("N");
}

// Items A (2 at 5.00), B (1 at 3.00) and A (1 at 5.00) merge into A with ID 1 and quantity 3, and
// B with ID 2; a fee line then gets ID 4, because the merged item used up 3.
std::vector<PedidoLine> saleLines(const Order& order, bool mergeRepeated, int seller)
{
    std::vector<PedidoLine> lines;
    int counter = 1;
    for (const OrderItem& item : order.items) {
        auto same = lines.end();
        if (mergeRepeated)
            same = std::find_if(lines.begin(), lines.end(), [&item](const PedidoLine& l) {
                return l.Codigo == item.code && l.Valor == item.price;
            });
        if (same != lines.end()) {
            same->Quantidade += item.quantity;
        } else {
            PedidoLine l;
            l.ID = counter;
            l.Linha = counter;
            l.Codigo = item.code;
            l.Nome = item.name;
            l.Quantidade = item.quantity;
            l.Valor = item.price;
            l.SEMDESCONTO = item.price;
            l.Vendedor = seller;
            lines.push_back(l);
        }
        ++counter;
    }
    if (order.district && order.fee > Currency()) {
        PedidoLine fee;
        fee.ID = counter;
        fee.Linha = counter;
        fee.Nome = kFeeLineName;
        // With a quantity of 1 the fee passes through saleAmount like a product line.
        fee.Quantidade = Currency::fromUnits(1);
        fee.Valor = order.fee;
        fee.SEMDESCONTO = order.fee;
        fee.Vendedor = seller;
        lines.push_back(fee);
    }
    return lines;
}

Currency saleAmount(const std::vector<PedidoLine>& lines)
{
    Currency total;
    for (const PedidoLine& l : lines)
        total += pos::amountInCents(l.Quantidade, l.Valor);
    return total;
}

void deleteBilledOrder(fb::Transaction& t, std::int64_t orderId, const std::vector<std::int64_t>& itemIds)
{
    const QString pedido = pedidoText(orderId);
    // The count must be exactly 1 for each item, and PEDIDO in the condition keeps an ID of
    // another order from being deleted. Earlier deletions have already run when this throws, so
    // the caller has to roll back.
    for (const std::int64_t id : itemIds)
        if (t.execute(kDeleteItem, {{QStringLiteral("ID"), id}, {QStringLiteral("PEDIDO"), pedido}}) != 1)
            throw fb::Error(kBilledElsewhere);
    if (t.execute(kDeleteOrder, {{QStringLiteral("ID"), orderId}}) != 1)
        throw fb::Error(kBilledElsewhere);
    // An item added meanwhile would be left behind unbilled.
    if (t.queryFirst(kItemLeft, {{QStringLiteral("PEDIDO"), pedido}}))
        throw fb::Error(kBilledElsewhere);
}

StatementList statements()
{
    return {
        {QStringLiteral("delivery sale: the merge setting"), kJuntar},
        {QStringLiteral("delivery sale: delete a billed item"), kDeleteItem},
        {QStringLiteral("delivery sale: delete the billed order"), kDeleteOrder},
        {QStringLiteral("delivery sale: an item left"), kItemLeft},
    };
}

const statementregistry::Entry kStatements{"delivery sale", &statements};

} // namespace deliverysale
