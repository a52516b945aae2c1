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
class Transaction;
}

// The receivable titles (RECARQ): what the credit close reads of a customer's,
// and every write of them but the data purge's, so that a sale, a
// cancellation, a register's deletion and a settlement keep them one way.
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

// One title of a sale: a payment line of the quick close, or the down payment
// or an instalment of the credit close.
struct SaleTitle {
    int form = 0;               // payment form; the title's number is formed from it
    QString hora;               // "HH:mm:ss"
    int codigo = 0;             // customer
    QString nome;               // cut to 39 characters when written
    QDate emissao;
    QDate vencimento;
    int vendedor = 0;
    std::optional<QDate> baixa; // settled at once, or open
    Currency valor;
    int terminal = 0;
    int caixa = 0;
    std::int64_t nfiscal = 0;   // the sale's number, by which a cancellation finds the title
};

// A title's number: "03.000004521" for payment form 3 and ID 4521.
QString titleNumber(int form, std::int64_t id);

// Writes the title in `t` under the next value of the RECARQ generator, drawn
// right before the row; returns that ID.
std::int64_t insertSaleTitle(fb::Transaction& t, const SaleTitle& title);

// Deletes the titles of one sale, settled or not: the money of a cancelled
// sale never came in. Returns how many.
int deleteSaleTitles(fb::Transaction& t, std::int64_t nota, int caixa, int terminal);

// Deletes every title of a register of a terminal, with that register's
// movement. Returns how many.
int deleteRegisterTitles(fb::Transaction& t, int caixa, int terminal);

StatementList statements();

} // namespace receivables
