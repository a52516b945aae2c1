#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Sales per attendant: the sales of one terminal over a range of registers,
// grouped by the seller recorded on each, as a 38-column text.
namespace attendance {

struct Attendant {
    QString text; // "0007  MARIA"; "0000  Todos" for every attendant
    int code = 0;
};
// "0000  Todos" (code 0) first, then every seller by name.
std::vector<Attendant> attendants(fb::Connection& main);
// The highest register any sale was recorded in; 0 when there is none.
int latestRegister(fb::Connection& main);

struct Filters {
    int firstRegister = 0, lastRegister = 0;
    int terminal = 0;
    int attendant = 0; // 0: every attendant
};

// The sales of the terminal in the registers, by seller and sale number. A
// sale recorded twice (the same number, register, terminal and day) is read
// once, by its latest row.
QString saleStatement(bool oneAttendant);

struct Sale {
    std::int64_t nota = 0;
    QString cliente;
    Currency descontos;
    Currency valor;                 // before the discount
    std::optional<int> vendedor;
    QString vendedorNome;           // "NAO IDENTIFICADO" for a code no seller has

    Currency liquido() const { return valor - descontos; }
};
std::vector<Sale> read(fb::Connection& main, const Filters& f);

struct Heading {
    QString company;
    int firstRegister = 0, lastRegister = 0;
    int terminal = 0;
};
// The whole document: heading, a group per seller with its sales and
// subtotal, and the count and total of the sales.
QStringList text(const Heading& heading, const std::vector<Sale>& sales);

StatementList statements();

} // namespace attendance
