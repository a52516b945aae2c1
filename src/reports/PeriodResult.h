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

// What each sale exit of the stock ledger in a period cost and fetched, by
// product group: products at the cost their row recorded (else their current
// cost), kits at the current cost of their composition.
namespace periodresult {

struct Period {
    QDate inicial;
    QDate final;
};

// "A data inicial não pode ser maior que a data final." for a reversed period.
std::optional<QString> periodRefusal(const Period& period);

// A line's money, each to the cent; the result is the difference of the two
// printed figures, so every printed line adds up.
struct Figures {
    Currency custo;
    Currency venda;
    Currency resultado;
};
Figures figuresOf(Currency quantidade, Currency custoUnitario, Currency valorUnitario);

struct Line {
    QDate data;
    QString codigo;
    QString nome;
    int classe = 0;
    QString classeNome;
    Currency quantidade;
    Currency custoUnitario;
    Currency valorUnitario;
    Figures figures;
};

// The period's lines by group, day and code.
std::vector<Line> read(fb::Connection& main, const Period& period);

struct Sums {
    Currency quantidade;
    Currency custo;
    Currency venda;
    Currency resultado;
    void add(const Line& l);
};
struct Group {
    int classe = 0;
    QString label; // "CENTRO DE CUSTO %.4d - %s", named after the group's first line
    Sums sums;
};
struct Totals {
    std::vector<Group> groups;
    Sums grand;
};
// The groups and totals as the report prints them: sums of the printed lines.
Totals totalsOf(const std::vector<Line>& lines);
QString groupLabel(int classe, const QString& nome);

// "PERÍODO: dd/mm/yyyy A dd/mm/yyyy"
QString periodLine(const Period& period);

// The report (Letter portrait, house style D) over `lines`.
std::unique_ptr<HouseReport> layout(const QString& companyName, const Period& period, const std::vector<Line>& lines);

StatementList statements();

} // namespace periodresult
