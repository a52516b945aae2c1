#pragma once

#include "kit/ReportHouse.h"
#include "store/NamedStatement.h"

#include <QString>

#include <memory>

namespace fb {
class Connection;
}

// The customer and the supplier listings: the whole register, by code or by
// name, three lines per entry. One listing, told apart by its party.
namespace partylistings {

enum class Party { Customers, Suppliers };
enum class Order { Alphabetic, Code };

// What tells the two listings apart.
struct Texts {
    QString table;        // CLIENTES, FORNECEDOR
    QString formName;     // the parameter window's objectName
    QString caption;      // the parameter window's title
    QString heading;      // its frame's title
    QString reportName;   // "Listagem de Clientes"
    QString nameHeading;  // "NOME DO CLIENTE"
    QString noRows;
    QString failure;
};
const Texts& textsOf(Party party);

// Every entry by CODIGO, or by NOME and CODIGO.
QString statement(Party party, Order order);
// The rows: CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, FONE, FAX.
report::Table read(fb::Connection& main, Party party, Order order);

// A4 portrait, style L: three lines per entry, the first tinted; values cut
// at their column, never wrapped.
std::unique_ptr<HouseReport> layout(Party party, const QString& companyName);

StatementList statements();

} // namespace partylistings
