#pragma once

#include "foundation/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The cost centres the till expenses are filed under (CENTROCUSTO). A code is
// kept to one row by a unique index.
namespace costcentres {

struct CostCentre {
    std::int64_t id = 0;
    int codigo = 0;
    QString nome;
};

// Every cost centre in code order.
std::vector<CostCentre> list(fb::Connection& main);

// The highest code plus one; 1 for an empty register.
int proposeCode(fb::Connection& main);

// A new cost centre under the next free code, drawn again when another
// terminal stored that code first; the code it was stored under.
int insertNext(fb::Connection& main, const QString& nome);

enum class Saved { Inserted, Renamed };
// A typed code: a new row when no cost centre has it, else that row renamed.
// The code must be above 0.
Saved save(fb::Connection& main, int codigo, const QString& nome);

// Rows deleted (0 when the code was gone).
int remove(fb::Connection& main, int codigo);

// A code field's text as a code above 0, else nothing.
std::optional<int> codeOf(const QString& text);

StatementList statements();

} // namespace costcentres
