#pragma once

#include "kit/ReportHouse.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The store's expenses paid from cash registers (DESPLOJA) over a range of
// register numbers, of every terminal, grouped by cost centre.
namespace expensesreport {

struct Expense {
    QDate data;
    int caixa = 0;
    int ccusto = 0;         // 0 when the row has none (the sale-discount rows)
    QString centro;         // the cost centre's name; "SEM CENTRO DE CUSTO" when no centre has the code
    QString historico;
    Currency valor;         // to the cent, as printed
};

// The range as typed: whole numbers of at most nine digits, 0 or more.
struct Range {
    int inicial = 0;
    int final = 0;
};
// A register number field's text, or the refusal to show.
struct ReadNumber {
    std::optional<int> number;
    QString refusal;
};
ReadNumber readRegister(const QString& text);
// Both ends in order.
Range ordered(Range r);

// The expenses of the range, by cost centre, register, date and entry.
std::vector<Expense> read(fb::Connection& main, const Range& range);

struct Group {
    int code = 0;
    QString label; // "CENTRO DE CUSTO %d - %s"
    Currency total;
    int rows = 0;
};
struct Totals {
    std::vector<Group> groups;
    Currency grand;
};
// The groups as the report prints them, each total starting from zero.
Totals totalsOf(const std::vector<Expense>& rows);
QString groupLabel(int code, const QString& name);

// "CAIXAS: %d A %d"
QString rangeLine(const Range& range);

// The report (Letter portrait, house style DB) over `rows`.
std::unique_ptr<HouseReport> layout(const QString& companyName, const Range& range, const std::vector<Expense>& rows);

StatementList statements();

} // namespace expensesreport
