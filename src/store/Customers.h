#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/SearchStatements.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The customer register (CLIENTES) as the sale, the closes, the search and
// the accent clean-up read it. Codes and typed text are bound, never written
// into the statement.
namespace customers {

// A customer as the billing screen and the order billing show it.
struct Customer {
    QString code; // as the database writes it, without leading zeros
    QString name;
    Currency limit; // LIMITE, zero for none
};
std::optional<Customer> find(fb::Connection& main, int code);
// The lowest code: the billing screen's default customer.
std::optional<Customer> first(fb::Connection& main);

// A customer as the credit close checks it: blocked, and the credit limit.
struct CreditCustomer {
    QString codigo;
    QString nome;
    bool blocked = false;
    Currency limit;
};
std::optional<CreditCustomer> findForCredit(fb::Connection& main, int code);

// ID and name of every customer, by code; `rename` writes one row's name.
struct NamedRow {
    std::int64_t id = 0;
    QString nome;
};
std::vector<NamedRow> names(fb::Connection& main);
// Waits for another terminal holding the row; given up, RowLockedError naming
// the customer by code, the name left as it was.
void rename(fb::Connection& main, std::int64_t id, const QString& name);

// The customer search: the first 78 customers by name, or those whose column
// (0 name, 1 address, 2 telephone) holds `text` anywhere.
SearchStatement searchFirstPage();
SearchStatement search(int choice, const QString& text);
// The characters of the column that choice searches: a longer text cannot be in it.
int searchedLength(int choice);

StatementList statements();

} // namespace customers
