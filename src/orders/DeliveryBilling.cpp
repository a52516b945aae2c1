#include "orders/DeliveryBilling.h"

#include "foundation/WindowContext.h"
#include "foundation/uMensagem.h"

namespace delivery {

BillingOutcome billDeliveryOrder(std::int64_t orderId, const WindowContext& ctx, QWidget* parent)
{
    Q_UNUSED(orderId);
    Q_UNUSED(ctx);
    BillingOutcome outcome;
    outcome.message = QStringLiteral("Faturamento de delivery ainda não disponível.");
    ShowMessageDialog(outcome.message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
    return outcome;
}

} // namespace delivery
