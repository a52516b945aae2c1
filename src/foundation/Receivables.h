#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// A customer's receivables (RECARQ) as the credit close reads them.
namespace receivables {

// The open receivables due before `today`.
Currency overdueDebt(fb::Connection& main, int customer, const QDate& today);

struct OpenReceivable {
    QString duplicata;
    std::int64_t codigo = 0;
    QString nome;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    Currency valor;
    Currency juros;
    std::int64_t tipo = 0;
    QString banco;
};
// Every open receivable of a customer, by number.
std::vector<OpenReceivable> openReceivables(fb::Connection& main, int customer);

StatementList statements();

} // namespace receivables
