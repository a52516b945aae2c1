#pragma once

#include "kit/ReportHouse.h"
#include "store/NamedStatement.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace fb {
class Connection;
}

// The price table: every product (or one product group's) with its unit,
// reference and the prices of tables A, B and C, by name or by code,
// optionally grouped by product group, which the store calls "centro de custo".
namespace pricelist {

// The first item of the group list: no filter.
inline const QString kAllGroups = QStringLiteral("0000 - Todos os centros de custo");

// The group list as the window offers it: kAllGroups, then "%.4d - %s" of every
// TIPOS row by code and name.
QStringList groupItems(fb::Connection& main);
// "%.4d - %s".
QString groupItem(int code, const QString& name);

// What a chosen item means: every group, one group's code, or a text that
// names none (the refusal to show).
struct AllGroups {};
struct Unreadable {
    QString refusal;
};
using GroupChoice = std::variant<AllGroups, int, Unreadable>;
GroupChoice readGroupItem(const QString& item);

enum class Order { Alphabetic, Code };

struct Filters {
    std::optional<int> group; // none: every group
    Order order = Order::Alphabetic;
    bool grouped = true;
};

// The statement for those filters, with :CLASSE bound when a group is chosen.
QString statement(const Filters& f);
// The products as report rows: CODIGO, NOME, UNIDADE, REFERENCIA, CLASSE,
// CLASSE_NOME, VALOR, VALOR1, VALOR2 (prices exact, a missing one as zero).
report::Table read(fb::Connection& main, const Filters& f);

// "CENTRO DE CUSTO: TODOS   |   ORDEM: ALFABÉTICA" and its kin, `chosenItem`
// being the group list's chosen text (empty for every group).
QString filterLine(const QString& chosenItem, Order order);

// The report: style D, Letter portrait; group bands only when `grouped`; the
// summary counts the rows it printed, anew at each printing.
std::unique_ptr<HouseReport> layout(const QString& companyName, bool grouped, const QString& filterLine);

StatementList statements();

} // namespace pricelist
