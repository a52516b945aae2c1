#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"
#include "pos/SaleArithmetic.h"

#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Look-ups of the sale's customer, seller and payment form. Codes are bound,
// never written into the statement.
namespace parties {

struct Party {
    QString code; // as the database writes it, without leading zeros
    QString name;
    Currency limit; // customers only: LIMITE, zero for none
};

// A field's text as a code: digits only and within the column's range.
// Anything else is not a code (nullopt).
std::optional<int> codeOf(const QString& text);

std::optional<Party> findCustomer(fb::Connection& db, int code);
std::optional<Party> findSeller(fb::Connection& db, int code);
// The lowest code of each register: the billing screen's defaults (payment
// forms: pos/PaymentForms.h).
std::optional<Party> firstCustomer(fb::Connection& db);
std::optional<Party> firstSeller(fb::Connection& db);

// A customer as the credit close checks it: blocked, and the credit limit.
struct CreditCustomer {
    QString codigo;
    QString nome;
    bool blocked = false;
    Currency limit;
};
std::optional<CreditCustomer> findCreditCustomer(fb::Connection& db, int code);

// The customer's receivables that count against the limit: open ones and
// settled ones without a due date.
std::vector<pos::Receivable> creditReceivables(fb::Connection& db, int code);

// The available credit as the screen shows it: "0" without a limit, else
// limit less open debt with two decimals.
QString availableCreditText(Currency limit, const std::vector<pos::Receivable>& receivables);

StatementList statements();

} // namespace parties
