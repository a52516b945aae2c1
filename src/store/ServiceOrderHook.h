#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// Service orders belong to orders/, which is built after store/ and pos/
// (src/CMakeLists.txt), yet the sale's total (TabPedido), the billing screen's
// line, the sale writer and the cancellation need an order's items and its
// billing mark. A lower room cannot include a higher one, so this is a hook:
// the callers below call the functions declared here, and orders/ fills their
// slots at start (registerServiceOrderHook, orders/ServiceOrderBilling.h), as
// it does the delivery order's `withinSale`.

namespace serviceorderitems {

struct ServiceLine {
    std::int64_t id = 0;
    QString nome;
    Currency quant;
    Currency valor;
    Currency total; // quant × valor rounded to cents
};

struct PartLine {
    std::int64_t id = 0;
    QString codprod; // as typed, trimmed
    QString nome;    // the product's name; empty when it is no longer registered
    Currency quant;
    Currency valor;
    Currency total; // quant × valor rounded to cents
};

struct Items {
    std::vector<ServiceLine> services; // in ID order
    std::vector<PartLine> parts;       // in ID order
    Currency servicesTotal;            // sum of the rounded service lines
    Currency partsTotal;               // sum of the rounded part lines
    Currency total() const { return servicesTotal + partsTotal; }
};

// The order's services and parts with their totals, read by its number.
Items itemsAndTotals(fb::Connection& main, std::int64_t number);

} // namespace serviceorderitems

namespace serviceorderbilling {

struct BillingSale {
    std::int64_t nota = 0;
    int caixa = 0;
    int terminal = 0;
};

// Thrown inside the sale's transaction when the order was billed meanwhile
// (or does not exist any more): the sale is rolled back whole.
class AlreadyBilled : public std::runtime_error {
public:
    explicit AlreadyBilled(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "A ordem de serviço nº 12 já foi faturada na venda 345 (caixa 3, terminal 1)."
QString alreadyBilledMessage(std::int64_t number, const std::optional<BillingSale>& by);

// The sale that billed the order; nothing while it is not billed.
std::optional<BillingSale> billedBy(fb::Connection& main, std::int64_t number);
// Marks the order billed by `sale`; throws AlreadyBilled when no unbilled
// order of that number exists.
void markBilled(fb::Transaction& t, std::int64_t number, const BillingSale& sale);
// Clears the marks the cancelled sale set; the number of orders released.
int clearBilled(fb::Transaction& t, const BillingSale& sale);

} // namespace serviceorderbilling

namespace serviceorderhook {

// What orders/ plugs in behind the functions above.
struct Slots {
    std::function<serviceorderitems::Items(fb::Connection&, std::int64_t)> itemsAndTotals;
    std::function<std::optional<serviceorderbilling::BillingSale>(fb::Connection&, std::int64_t)> billedBy;
    std::function<void(fb::Transaction&, std::int64_t, const serviceorderbilling::BillingSale&)> markBilled;
    std::function<int(fb::Transaction&, const serviceorderbilling::BillingSale&)> clearBilled;
};

// Set once at start, before any window; empty slots take them away again.
void install(Slots slots);
const Slots& installed();

// A function above was called with its slot empty: the work is refused (a
// sale's transaction rolls back), never done without the service order.
class NotInstalled : public std::runtime_error {
public:
    NotInstalled();
};
inline const QString kNotInstalled =
    QStringLiteral("As ordens de serviço não foram carregadas neste programa: a operação com a ordem de serviço foi "
                   "recusada.");

} // namespace serviceorderhook
