#pragma once

#include "kit/ReportHouse.h"
#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The 50 products with the highest sale value in a period: what was sold of
// each, its average price, its total and its last sale, as a banded report or
// as 40 columns for the receipt printer.
namespace bestsellers {

struct Period {
    QDate from, to; // both days included
};
// Both dates filled and in order, or the refusal the window shows.
std::optional<QString> periodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to);

// The ranked statement: sales only (a sale number, an exit, a code), no kit
// component (the kit's own row counts it), each line's value rounded to the
// cent before it is added; by total, highest first, ties by code.
QString statement();
fb::Params params(const Period& period);

struct Row {
    QString codigo;
    QString nome;          // "PRODUTO NAO LOCALIZADO" for a code no product has (a kit's "/" code)
    Currency quantidade;
    Currency total;        // the sum of the lines, each rounded to the cent
    Currency valorExato;   // the same lines unrounded, which the average price is taken from
    QDate ultimaData;

    // The weighted average price, to the cent; 0 when nothing was sold.
    Currency valorMedio() const;
};
// total ÷ quantity rounded half away from zero to the cent; 0 when the quantity is 0.
Currency averagePrice(Currency total, Currency quantity);

std::vector<Row> read(fb::Connection& main, const Period& period);

// The company lines at the head of the text.
struct Heading {
    QString company, address, city, state;
    Period period;
};
inline constexpr int kTextWidth = 40;
// The text trimmed and preceded by (40 − its length) div 2 blanks; whole when longer.
QString centred(const QString& text);
// One ranked line: the code in 14 columns, the quantity right-aligned in 7,
// the name; cut at 40.
QString textLine(const Row& row);
// The whole 40-column document, heading, ranking and totals.
QStringList text(const Heading& heading, const std::vector<Row>& rows);

// "%s A %s", both as dd/mm/yyyy.
QString periodLine(const Period& period);
// The banded report (A4 portrait, house style L) over `rows`.
std::unique_ptr<HouseReport> layout(const QString& companyName, const Period& period, const std::vector<Row>& rows);

StatementList statements();

} // namespace bestsellers
