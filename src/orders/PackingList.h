#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
}
namespace report {
class Report;
}

// The production packing list: several quotes merged by product, their grid
// cells added up cell by cell, printed as one list. Nothing is written.
namespace packinglist {

// A quote gathered into the list.
struct Order {
    int pedido = 0;
    QString cliente; // empty when the quote has no known customer
    bool operator==(const Order&) const = default;
};

// One quote line as stored, and one merged product.
struct Line {
    int orca = 0;
    QString codigo, nome;
    Currency quantidade, valor;
    QString grade; // "col,row,qty:" entries
};
struct Item {
    int orca = 0; // the quote in which the product was met first
    QString codigo, nome;
    Currency quantidade; // summed over every line of the product
    Currency valor;      // the unit price of the product's first line
    QString grade;       // the cell lists of all its lines, one after the other
};

// Lines with the same code make one item. A product met for the first time
// goes just before the item handled last, so products met one after the other
// come out reversed (A, B, C gives C, B, A; A, B, A, C gives B, C, A).
std::vector<Item> merge(const std::vector<Line>& lines);

// The "#" lines of a product's size and colour table: every column up to the
// widest cell (an empty one included), the rows holding a quantity, cells met
// twice summed. Empty when no cell can be read.
QStringList cellMatrix(const QString& grade, const QString& gradeColumns, const QString& gradeRows);

struct Body {
    QStringList lines;
    Currency quantity; // the quantities summed
    Currency value;    // the products' values (each rounded to cents) summed
};
// The product's column and row titles (PRODUTOS.GRADECOL, GRADEROW).
using TitlesOf = std::function<std::pair<QString, QString>(const QString& codigo)>;
// The list's text: per product its line, its matrix and a separator; then the
// quotes with their customers between two rules. Lines are kept whole.
Body body(const std::vector<Item>& items, const std::vector<Order>& orders, const TitlesOf& titlesOf);

// The quote whose CODIGO is `number` with its customer's name cut to 30, or nothing.
std::optional<Order> findOrder(fb::Connection& main, int number);
// Every line of the gathered quotes, quote by quote in the order given, lines by ID.
std::vector<Line> linesOf(fb::Connection& main, const std::vector<Order>& orders);
std::pair<QString, QString> gridTitles(fb::Connection& main, const QString& codigo);

// TFormImpRomaneio: the A4 list, ready to render.
std::unique_ptr<report::Report> report(const Body& body, const QString& companyName,
                                       std::function<QDateTime()> clock = {});

StatementList statements();

} // namespace packinglist
