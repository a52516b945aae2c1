#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Every stock exit recorded for one customer over a period: product, day,
// quantity, value and sale number, with the total of what was charged.
namespace customerproducts {

struct Period {
    QDate from, to; // both days included
};

// The customer code as typed: a whole number above 0, blanks around allowed.
std::optional<int> customerCode(const QString& typed);
inline const QString kInvalidCustomer = QStringLiteral("Informe um código de cliente válido.");
// Both dates filled and in order, or the refusal the window shows.
std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to);

// The customer's name; nothing when no customer has the code.
std::optional<QString> customerName(fb::Connection& main, int code);

QString statement();

struct Line {
    QString codigo;
    QDate data;
    QString nome;          // "PRODUTO NAO LOCALIZADO" for a code no product has (a kit's "/" code)
    Currency saida;
    Currency valor;        // the unit price recorded
    std::int64_t nfiscal = 0;
    // A kit's component: listed, but its kit's own line already holds what was charged.
    bool component = false;

    // VALOR × SAIDA rounded to the cent, as printed.
    Currency total() const { return valor.multipliedTo(saida, 2); }
};
std::vector<Line> read(fb::Connection& main, int customer, const Period& period);

struct Totals {
    Currency quantity;
    Currency value;
};
// The sums of the printed lines, kit components left out.
Totals totalsOf(const std::vector<Line>& lines);

// "PERIODO: %s A %s", both as dd/mm/yyyy.
QString periodLine(const Period& period);
// The report (A4 portrait, house style L) over `lines`.
std::unique_ptr<HouseReport> layout(const QString& companyName, const QString& customer, const Period& period,
                                    const std::vector<Line>& lines);

StatementList statements();

} // namespace customerproducts
