#include "orders/DeliveryTickets.h"

#include "foundation/WindowContext.h"
#include "foundation/uMensagem.h"

namespace delivery {

namespace {
TicketOutcome notYet(QWidget* parent)
{
    TicketOutcome outcome;
    outcome.message = QStringLiteral("Impressão de delivery ainda não disponível.");
    ShowMessageDialog(outcome.message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
    return outcome;
}
} // namespace

TicketOutcome printProductionTicket(std::int64_t, const WindowContext&, QWidget* parent, const TicketClock&)
{
    return notYet(parent);
}

TicketOutcome printDeliveryNote(std::int64_t, const WindowContext&, QWidget* parent, const TicketClock&)
{
    return notYet(parent);
}

} // namespace delivery
