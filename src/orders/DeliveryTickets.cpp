/*
 * Prints one of the two tickets of a delivery order and then stores the order's new status. Both
 * public functions run through printTicket, which reads the order, builds the lines, prints or
 * shows them and updates DELIVERE. A failed read or a missing order ends the run before printing
 * and leaves the status alone. The returned outcome keeps printing and status apart, since either
 * can fail without the other.
 */
#include "orders/DeliveryTickets.h"

#include "kit/PrintText.h"
#include "kit/ServiraPrint.h"
#include "kit/WindowContext.h"
#include "kit/uMensagem.h"
#include "orders/DeliverySale.h"
#include "orders/DeliveryTicketText.h"
#include "platform/firebird/Connection.h"
#include "store/CupomIni.h"
#include "store/NamedStatement.h"
#include "store/Session.h"

#include <optional>

namespace delivery {

namespace {

const QString kCustomer = QStringLiteral(
    "select first 1 NOME, CODIGO, ENDERECO, BAIRRO, CIDADE, ESTADO, FAX, REF from CLIENTES where CODIGO = :CODIGO");
const QString kStatus = QStringLiteral("update DELIVERE set STATUS = :STATUS where ID = :ID");

const QString kPrinterMissing = QStringLiteral(" Impressora nao localizada  ");
const QString kOrderGone = QStringLiteral("Pedido de delivery não localizado.");

enum class Kind { Production, Note };

std::optional<deliveryticket::Ticket> readTicket(const WindowContext& ctx, std::int64_t orderId)
{
    const auto order = deliverysale::readOrder(ctx.main, orderId);
    if (!order)
        return std::nullopt;
    deliveryticket::Ticket t;
    t.orderId = orderId;
    t.fee = order->fee;
    t.courierCaption = order->courierName.isEmpty() ? deliveryticket::kNoCourier : order->courierName;
    const CompanyRow& company = ctx.session.company;
    t.company = {company.empresa, company.endereco, company.cidade, company.estado};

    // An order whose customer row is missing prints empty customer fields.
    if (const auto c = ctx.main.queryFirst(kCustomer, {{QStringLiteral("CODIGO"), order->customerCode}})) {
        // Fields are fetched by name, so the order in kCustomer is free, but the names have to
        // match. The order of the values in the braces below must follow the fields of
        // deliveryticket::Customer.
        const auto text = [&c](const char* column) { return (*c)[QString::fromLatin1(column)].toString(); };
        t.customer = {text("NOME"),   text("CODIGO"), text("ENDERECO"), text("BAIRRO"),
                      text("CIDADE"), text("ESTADO"), text("FAX"),      text("REF")};
    }
    for (const deliverysale::OrderItem& i : order->items)
        t.items.push_back({i.code, i.name, i.obs, i.quantity, i.price});
    return t;
}

int paperAdvance()
{
    bool ok = false;
    const int lines = cupomini::line(cupomini::PaperAdvance, QString()).toInt(&ok);
    // A setting that is not a whole number gives 5 lines. A 0 is a valid number and is kept, so
    // the ticket then ends without any dot lines.
    return ok ? lines : 5;
}

TicketOutcome printTicket(Kind kind, std::int64_t orderId, const WindowContext& ctx, QWidget* parent,
                          const TicketClock& clock)
{
    TicketOutcome outcome;
    // Declared outside the try block so that a failed read, which returns from the catch, stays
    // apart from an order that was read and not found.
    std::optional<deliveryticket::Ticket> ticket;
    try {
        ticket = readTicket(ctx, orderId);
    } catch (const std::exception& e) {
        outcome.message = QStringLiteral("Erro ao ler o pedido de delivery.");
        ShowErrorDialog(outcome.message, e, parent);
        return outcome;
    }
    if (!ticket) {
        outcome.message = kOrderGone;
        ShowMessageDialog(kOrderGone, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
        return outcome;
    }

    // The clock is optional; when it is empty the system time is used. It is read once for the
    // whole ticket.
    const QDateTime at = clock ? clock() : QDateTime::currentDateTime();
    QStringList lines = kind == Kind::Production ? deliveryticket::productionTicket(*ticket, at, paperAdvance())
                                                 : deliveryticket::deliveryNote(*ticket, at);
    TextPrintRequest request;
    request.parent = parent;
    // Only the delivery note follows the font size in the servira settings.
    request.fontSize = kind == Kind::Production ? deliveryticket::kProductionFontSize : servira::fontSize();
    outcome.printed = PrintTextOrView(
        TextPrintout::DeliveryTicket, lines,
        [&](const QString& error) {
            outcome.message = kPrinterMissing;
            // The print path may already say the same words: say them once.
            const QString told = error.trimmed() == kPrinterMissing.trimmed() || error.trimmed().isEmpty()
                                     ? kPrinterMissing
                                     : kPrinterMissing + QStringLiteral("\n") + error;
            ShowMessageDialog(told, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), parent);
        },
        request);

    // The status moves whatever the printer did.
    const QString status = kind == Kind::Production ? QStringLiteral("PRUDUCAO") : QStringLiteral("SAIU P/ENTREGA");
    try {
        // An order deleted since it was read updates no row: statusSet is then false, with no
        // exception and no message.
        outcome.statusSet =
            ctx.main.execute(kStatus, {{QStringLiteral("STATUS"), status}, {QStringLiteral("ID"), orderId}}) == 1;
    } catch (const std::exception& e) {
        // Replaces a printer message set above, so the outcome carries the later failure, although
        // both dialogs were shown.
        outcome.message = QStringLiteral("Erro ao gravar a situação do pedido.");
        ShowErrorDialog(outcome.message, e, parent);
    }
    return outcome;
}

} // namespace

TicketOutcome printProductionTicket(std::int64_t orderId, const WindowContext& ctx, QWidget* parent,
                                    const TicketClock& clock)
{
    return printTicket(Kind::Production, orderId, ctx, parent, clock);
}

TicketOutcome printDeliveryNote(std::int64_t orderId, const WindowContext& ctx, QWidget* parent,
                                const TicketClock& clock)
{
    return printTicket(Kind::Note, orderId, ctx, parent, clock);
}

namespace deliverytickets {
StatementList statements()
{
    return {
        {QStringLiteral("delivery tickets: the customer"), kCustomer},
        {QStringLiteral("delivery tickets: the order's status"), kStatus},
    };
}
// Defined after the two queries so that they are initialised before the entry that leads to them.
const statementregistry::Entry kStatements{"delivery tickets", &statements};
} // namespace deliverytickets

} // namespace delivery
