#pragma once

#include "store/NamedStatement.h"

#include <QDate>

#include <vector>

namespace fb {
class Connection;
}

// The registers a terminal's stock ledger names, for the register picker.
namespace ledgerregisters {

struct RegisterDay {
    QDate data;
    int caixa = 0;
    int quantidade = 0; // ledger rows of the register on that day
};

// Newest day first; `newestSixty` keeps the first 60.
std::vector<RegisterDay> registerDays(fb::Connection& main, int terminal, bool newestSixty);

StatementList statements();

} // namespace ledgerregisters
