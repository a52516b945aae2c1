#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The store's orders to its suppliers: a header in COMPRAS and a line per
// product in COMPPED (CODPED = the header's CODIGO). An order is pending while
// it exists; the incoming invoice that imports it removes it.
namespace purchaseorders {

inline const QString kNewOrderQuestion = QStringLiteral("Cadastrar um novo pedido de Compras ?");
inline const QString kFillError = QStringLiteral("|        Erro no preenchimento....         |");
inline const QString kNoCompany = QStringLiteral("Os dados da empresa não estão cadastrados.");

struct Order {
    qint64 id = 0;
    int codigo = 0;
    std::optional<int> forne;
    std::optional<QDate> data, entrega;
    QString prazo, obs;
    QString supplierName; // empty when FORNE names no supplier
    bool operator==(const Order&) const = default;
};

struct Line {
    qint64 id = 0;
    QString codigo;
    QString nome; // empty when the product is no longer registered
    Currency quant, custo;
    int ipi = 0, icm = 0;
};

// What an item dialog writes.
struct LineInput {
    QString codigo;
    Currency quant, custo;
    int icm = 0, ipi = 0;
};

struct Totals {
    Currency order; // sum of the line totals
    Currency ipi;   // sum of each line's IPI
    Currency total; // the two added
};
// A line's total QUANT × CUSTO in cents; its IPI in cents; ICMS is not added.
Currency lineTotal(const Line& l);
Totals totalsOf(const std::vector<Line>& lines);

// A rate as stored: a whole percent, rounded half away from zero (12,6 is 13).
int storedRate(Currency typed);

// A new order: the company's counter SCL5 goes up by one and the header is
// inserted with that number, in one transaction. The unique index on
// COMPRAS.CODIGO refuses a number already stored; the counter then moves past
// the greatest order and the transaction runs again.
Order create(fb::Connection& db);
// The header's own fields (FORNE, DATA, ENTREGA, PRAZO, OBS), by ID.
void saveHeader(fb::Connection& db, const Order& o);

std::optional<Order> byCode(fb::Connection& db, int codigo);
// The order with the lowest number; nothing without orders.
std::optional<Order> first(fb::Connection& db);
// Every pending order, by number.
std::vector<Order> pending(fb::Connection& db);
// The order's lines, in the order they were entered.
std::vector<Line> lines(fb::Connection& db, int codped);

void addLine(fb::Connection& db, int codped, const LineInput& in);
// Rewrites the line (its CODPED set again to the order).
void changeLine(fb::Connection& db, qint64 lineId, int codped, const LineInput& in);
// A refusal because another terminal held it names the order `codped`.
void removeLine(fb::Connection& db, qint64 lineId, int codped);
// The lines and the header in one transaction; the number of the order
// shown next (the following one, else the one before; nothing when none is left).
std::optional<int> remove(fb::Connection& db, const Order& o);

StatementList statements();

} // namespace purchaseorders
