#include "orders/DeliveryBilling.h"

#include "kit/AccessRules.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "orders/DeliverySale.h"
#include "pos/SaleParties.h"
#include "pos/UnitVendaRapida.h"
#include "store/Session.h"

namespace delivery {

namespace {

const QString kSaleInProgress = QStringLiteral(
    "Há uma venda em andamento na tela de faturamento. Conclua ou cancele essa venda antes de faturar o pedido.");
const QString kCashClosed = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
// The seller the delivery sales are made by: the store itself.
constexpr int kStoreSeller = 1;

BillingOutcome told(BillingEnd end, const QString& message, QWidget* parent)
{
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
    return BillingOutcome{end, 0, message};
}

} // namespace

BillingOutcome billDeliveryOrder(std::int64_t orderId, const WindowContext& ctx, QWidget* parent)
{
    // One sale at a time: the one on the billing screen is concluded or cancelled first.
    if (ctx.saleInProgress)
        return told(BillingEnd::Refused, kSaleInProgress, parent);

    int openCash = 0;
    std::optional<deliverysale::Order> order;
    bool merge = true;
    // The receipt names the seller the sale stores, as the billing screen shows it.
    QString sellerName = QStringLiteral("LOJA");
    try {
        openCash = openRegisterNumber(ctx.local);
        if (openCash != 0) {
            order = deliverysale::readOrder(ctx.main, orderId);
            merge = deliverysale::mergesRepeatedProducts(ctx.main);
            if (const auto seller = parties::findSeller(ctx.main, kStoreSeller))
                sellerName = seller->name;
        }
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("Erro ao ler o pedido de delivery.");
        ShowErrorDialog(text, e, parent);
        return BillingOutcome{BillingEnd::Failed, 0, text};
    }
    if (openCash == 0)
        return told(BillingEnd::Refused, kCashClosed, parent);
    if (!order)
        return told(BillingEnd::Refused, deliverysale::kBilledElsewhere, parent);

    // The order's own lines, handed to the close: nothing of them outlives this billing.
    const std::vector<PedidoLine> lines = deliverysale::saleLines(*order, merge, kStoreSeller);

    std::vector<std::int64_t> itemIds;
    for (const deliverysale::OrderItem& item : order->items)
        itemIds.push_back(item.id);

    QuickCloseInput input;
    input.lines = lines;
    input.amount = deliverysale::saleAmount(lines);
    input.customer = QString::number(order->customerCode);
    input.seller = QString::number(kStoreSeller);
    input.sellerName = sellerName;
    input.openCash = openCash;
    input.deliveryCourier = order->courier;
    if (order->fee > Currency())
        input.deliveryFee = order->fee;
    input.withinSale = [id = order->id, itemIds](fb::Transaction& t) {
        deliverysale::deleteBilledOrder(t, id, itemIds);
    };
    const CloseResult result = TFormVenRapida::run(input, ctx.main, ctx.session, parent);
    if (!result.concluded)
        return BillingOutcome{BillingEnd::NoSale, 0, QString()};
    return BillingOutcome{BillingEnd::Billed, result.nota, QString()};
}

} // namespace delivery
