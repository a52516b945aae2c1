#pragma once

#include "foundation/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace fb {
class Connection;
class Transaction;
}

// A service order is billed once: the concluded sale's transaction marks it
// (ORDSERVICO.FATURADO with NOTAFAT, CAIXAFAT, TERMINALFAT naming the sale)
// through an update that must touch its one row, and cancelling that sale
// clears the mark. Nothing is claimed while the line is only typed, so an
// abandoned sale leaves nothing to release.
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

StatementList statements();

} // namespace serviceorderbilling
