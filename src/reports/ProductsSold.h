#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The products sold in a range of register numbers (of every terminal), line
// by line or one line per product and price, by product group.
namespace productssold {

// "000000 - Todos" first (code 0), then each group by name as "%.6d - %s".
struct GroupChoice {
    QString text;
    int code = 0;
};
std::vector<GroupChoice> groupChoices(fb::Connection& main);
// The group of a choice's text: its first six characters as a number, 0
// (every group) when they are none.
int groupCode(const QString& choiceText);

// The product code a filter looks for: a whole number is padded with zeros to
// six digits ("123" is "000123"), any other text is taken as typed (a kit with
// its "/"). Empty, "0" and "000000" mean every product: an empty result.
QString productFilter(const QString& typed);

struct Filters {
    int caixaInicial = 0;
    int caixaFinal = 0;
    int classe = 0;      // 0: every group
    QString produto;     // empty: every product
};

// One ledger line as the report lists it. A kit sold as a kit is one line,
// under "COMPOSIÇÕES", named by its history; its components are not listed.
struct Line {
    std::int64_t ordem = 0;              // the ledger row's ID (the first one's, condensed)
    std::optional<std::int64_t> nfiscal; // none when condensed
    std::optional<int> vendedor;         // none when condensed or not recorded
    QString codigo;
    QString produto;
    QString categoria;
    QString unidade;
    Currency quantidade;
    Currency valorUnitario;
    Currency valorTotal;                 // as charged: quantity × unit price, to the cent
};

// The lines of the filters, by category, product, unit price and ledger order.
std::vector<Line> read(fb::Connection& main, const Filters& filters);
// One line per product, name, unit price, category and unit: its quantities
// and its charged totals added, in the order the first of each came.
std::vector<Line> condensed(const std::vector<Line>& lines);

StatementList statements();

} // namespace productssold
