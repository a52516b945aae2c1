#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
struct WindowContext;
struct CompanyRow;
namespace fb {
class Connection;
}
namespace report {
class Report;
}

// The printed purchase order (TFormCompraQui): read from COMPRAS and COMPPED
// by the order's number and shown in the report preview, from which it is
// printed or saved as PDF, RTF, XLSX or HTML. A failure is shown in the
// message window; nothing is written.
void printPurchaseOrder(const WindowContext& ctx, int orderCode, QWidget* parent);

namespace purchaseprint {

struct Line {
    QString codigo;
    QString nome; // empty when the product is no longer registered
    Currency quant, custo;
    int icm = 0, ipi = 0; // rates in percent
    // Quantity × cost, rounded to cents as printed.
    Currency total() const { return quant.multipliedTo(custo, 2); }
};

struct Supplier {
    QString nome, endereco, cidade, estado, cnpj, estadual;
};

struct Order {
    int codigo = 0;
    std::optional<QDate> data, entrega;
    QString prazo, obs;
    Supplier supplier; // empty when the order names none, or one no longer registered
    std::vector<Line> lines;
};

// The summary: the lines' totals, their IPI (added) and their ICMS (for
// information), each line's tax rounded to cents so the printed figures add up.
struct Totals {
    Currency subtotal, ipi, icms;
    Currency total() const { return subtotal + ipi; }
};
Totals totalsOf(const std::vector<Line>& lines);

// Throws fb::Error; an order that does not exist throws too.
Order readOrder(fb::Connection& main, int codigo);

std::unique_ptr<report::Report> report(const Order& order, const CompanyRow& company,
                                       std::function<QDateTime()> clock = {});

StatementList statements();

} // namespace purchaseprint

