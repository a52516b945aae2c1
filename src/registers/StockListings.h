#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}

// What the stock listings read: goods out by group, the general product
// listing, products by expiry date, the current stock print and the count
// sheet. One statement per listing; quantities and values read exactly.
namespace stocklistings {

// The groups of TIPOS by code, for the group choices.
struct Group {
    int code = 0;
    QString name;
};
std::vector<Group> readGroups(fb::Connection& db);

// Goods out through a range of registers, every terminal counted.
struct OutgoingFilter {
    int caixaInicial = 0;
    int caixaFinal = 0;
    int grupo = 0;               // 0: every group
    std::optional<int> tabela;   // 0, 1 or 2; nothing: every table
    bool custo = false;          // the product's cost instead of the ledger value
};
struct OutgoingRow {
    QString codigo;
    QString nome;
    int classe = 0;
    std::optional<int> fornecedor;
    QString grupoNome;
    Currency unitario;
    Currency saida;
    // The line's value, rounded to cents, so the group totals add the lines.
    Currency total() const { return saida.multipliedTo(unitario, 2); }
};
QString outgoingStatement(bool byTable, bool byGroup);
// One row per product and ledger value that left, by group code then name.
std::vector<OutgoingRow> readOutgoing(fb::Connection& db, const OutgoingFilter& filter);

// The general product listing.
enum class ListingOrder { Alfabetica, Codigo };
struct ListingRow {
    QString codigo;
    QString nome;
    QString unidade;
    std::optional<int> fornecedor;
    Currency custo;
    Currency valor;
    int classe = 0;
    QString grupo;
};
QString listingStatement(bool byGroup, ListingOrder order);
std::vector<ListingRow> readListing(fb::Connection& db, int grupo, ListingOrder order);
// The increase of the price over the cost, in percent (10,00 to 15,00 is 50);
// 0 when either is not above zero.
Currency margin(Currency custo, Currency valor);

// Products expired by a date.
struct ExpiryRow {
    QString codigo;
    QString nome;
    QDate validade;
    Currency custo;
    int classe = 0;
    QString classeNome;
    int fornecedor = 0;
    QString fornecedorNome;
    Currency estoque; // at the end of the verification date
};
// The first expiry date ever listed: earlier dates are placeholders.
inline const QDate kFirstExpiry{2001, 1, 1};
QString expiryStatement(bool onlyPositive);
std::vector<ExpiryRow> readExpiry(fb::Connection& db, const QDate& verificacao, bool onlyPositive);
// Stock × cost with four decimals, the half going to the even neighbour
// (2,5 × 3,3333 = 8,3332): this listing's own rule.
Currency expiryTotal(Currency estoque, Currency custo);

// The current stock print.
struct StockPrintProduct {
    QString codigo;
    QString nome;
    Currency custo;
    Currency valor;
    std::optional<int> classe;
    bool grade = false;
    QString gradeRow;
    QString gradeCol;
    QString grupo;
    Currency estoque;
};
struct CellStock {
    std::optional<int> gcol;
    std::optional<int> grow;
    Currency quant;
};
struct StockPrintData {
    std::vector<StockPrintProduct> products;
    // The stock of every cell of the grid products listed, by product code.
    std::map<QString, std::vector<CellStock>> cells;
};
QString stockPrintStatement(bool byGroup);
QString stockPrintCellsStatement(bool byGroup);
// Two statements: the products, and the cells of every grid product among
// them in one grouped read. Products without a name are left out.
StockPrintData readStockPrint(fb::Connection& db, std::optional<int> grupo);

// The count sheet.
enum class CountOrder { Codigo, Alfabetica };
struct CountRow {
    QString codigo;
    QString nome;     // cut to 35
    QString locacao;
    QString classe;   // the group code as text; empty without a group
    QString unidade;
    Currency estoque;
};
QString countStatement(bool byGroup, CountOrder order);
// Groups follow each other in the text order of their codes (1, 10, 2);
// within a group by code or by name.
std::vector<CountRow> readCountSheet(fb::Connection& db, std::optional<int> grupo, bool onlyWithStock,
                                     CountOrder order);

StatementList statements();

} // namespace stocklistings
