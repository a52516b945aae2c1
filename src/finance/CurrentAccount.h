#pragma once

#include "finance/CurrentAccountText.h"
#include "store/NamedStatement.h"

#include <optional>

namespace fb {
class Connection;
}

// What the current-account window reads besides the account itself (which
// store/Receivables owns with its postings): payment forms and the sale
// behind a statement line.
namespace currentaccount {

// The payment form's name; nothing when there is no such form.
std::optional<QString> paymentFormName(fb::Connection& main, int code);

// The sale of that number, register and terminal, with its stock lines (a
// kit's components are in its own line); nothing when there is none. The
// customer is the sale's, else `fallbackCustomer`; unnamed when neither is registered.
std::optional<ReprintSale> saleForReprint(fb::Connection& main, std::int64_t nota, int caixa, int terminal,
                                          int fallbackCustomer);

StatementList statements();

} // namespace currentaccount
