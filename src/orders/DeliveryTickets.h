#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
struct WindowContext;

// F5 and F6 of the delivery window: the production ticket and the delivery
// note of one order, printed where Cupom.INI says, then the order's status
// moved (also when printing failed or printed nothing).
namespace delivery {

struct TicketOutcome {
    bool printed = false;   // the ticket went out as the settings asked (viewer and "Nao Imprimir" included)
    bool statusSet = false; // the order's STATUS was written
    QString message;        // what the user was told, empty when nothing
};

// The moment printed on the ticket; the system clock when empty.
using TicketClock = std::function<QDateTime()>;

// F5: the production ticket; the status becomes "PRUDUCAO".
TicketOutcome printProductionTicket(std::int64_t orderId, const WindowContext& ctx, QWidget* parent,
                                    const TicketClock& clock = {});
// F6: the delivery note; the status becomes "SAIU P/ENTREGA".
TicketOutcome printDeliveryNote(std::int64_t orderId, const WindowContext& ctx, QWidget* parent,
                                const TicketClock& clock = {});

} // namespace delivery
