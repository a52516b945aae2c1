#pragma once

#include "platform/money/Currency.h"
#include "pos/SaleArithmetic.h"
#include "store/NamedStatement.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Look-ups of the sale's seller and the customer's credit. Codes are bound,
// never written into the statement; the customer is customers::find's.
namespace parties {

struct Party {
    QString code; // as the database writes it, without leading zeros
    QString name;
};

// A field's text as a code: digits only and within the column's range.
// Anything else is not a code (nullopt).
std::optional<int> codeOf(const QString& text);

std::optional<Party> findSeller(fb::Connection& db, int code);
// The lowest code: the billing screen's default seller (customer:
// store/Customers.h; payment form: pos/PaymentForms.h).
std::optional<Party> firstSeller(fb::Connection& db);

// The customer's receivables that count against the limit: open ones and
// settled ones without a due date.
std::vector<pos::Receivable> creditReceivables(fb::Connection& db, int code);

// The available credit as the screen shows it: "0" without a limit, else
// limit less open debt with two decimals.
QString availableCreditText(Currency limit, const std::vector<pos::Receivable>& receivables);

StatementList statements();

} // namespace parties
