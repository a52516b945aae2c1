#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The cheques the store received (CHEQUES): typed in by hand, settled by a
// date, deleted one by one or all the settled ones together. No other part of
// the program reads or writes them.
namespace cheques {

struct Cheque {
    std::int64_t id = 0; // 0 until inserted
    std::optional<std::int64_t> banco, conta, cheque;
    QString nomeEmitente;
    std::optional<QDate> vencimento, baixa;
    Currency valor, juros;
    // Shown only: no window fills them.
    std::optional<int> codcli;
    QString fatura;
    std::optional<QDate> emissao;
    std::optional<int> caixa, terminal;
};

// The issuer's name as the column holds it.
inline constexpr int kIssuerLength = 30;

enum class Filter { Customer, Bank, Number, Settled, Open, None };
// Whether the filter reads its value from the search text.
bool needsValue(Filter f);
// The whole number a filter needing a value searches for; nothing when the
// text is empty or not one (the caller says "  Informar filtro ").
std::optional<std::int64_t> filterValue(const QString& text);

// The cheques of a filter, newest issue date first.
std::vector<Cheque> list(fb::Connection& main, Filter filter, std::optional<std::int64_t> value = std::nullopt);

// A new cheque with an ID from the generator; the ID it got.
std::int64_t insert(fb::Connection& main, const Cheque& c);
// The typed columns of a stored cheque; false when it was deleted meanwhile.
bool update(fb::Connection& main, const Cheque& c);
int remove(fb::Connection& main, std::int64_t id);
// Every cheque with a settlement date; open ones stay.
int removeSettled(fb::Connection& main);

struct Totals {
    Currency valor, juros;
};
// The printout's totals: each cheque's value and interest to the cent, summed.
Totals totals(const std::vector<Cheque>& rows);

StatementList statements();

} // namespace cheques
