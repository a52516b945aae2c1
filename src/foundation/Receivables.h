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

// One title as the settlement windows read it.
struct Title {
    std::int64_t id = 0;
    QString duplicata;
    int codigo = 0;
    QString nome;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    Currency valor;
    Currency juros;
    int tipo = 0;
    QString banco;
    int vendedor = 0;
    int caixa = 0;
    int terminal = 0;
    std::int64_t nfiscal = 0;

    bool open() const { return !baixa; }
};

// The title with that number (the oldest when several share it).
std::optional<Title> titleByNumber(fb::Connection& main, const QString& duplicata);
std::optional<Title> titleById(fb::Transaction& t, std::int64_t id);

// The receipt of one title on this terminal's open register.
struct Settlement {
    std::int64_t id = 0;   // the title
    QDate baixa;
    Currency received;     // becomes VALOR and VALOR3
    Currency juros;        // interest on top of `received`; negative: a discount
    int caixaBaixa = 0;    // the open register; a settlement without one is never written
    int terminalBaixa = 0; // the settling terminal; the title's TERMINAL stays the sale's
    int fpagto = 1;        // the payment form it came in (1: cash)
};

// Settles the title only while it is still open: false when another terminal
// settled it first (or it is gone), and then nothing was written.
bool settleTitle(fb::Transaction& t, const Settlement& s);

// "A" -> "A-0000057", "01.000001234" -> "01-0000057": the settled title's
// first two characters, "-" and n in at least seven digits.
QString complementaryNumber(const QString& settled, std::int64_t n);

// The open rest of a title settled in part: same customer, seller, due date
// and sale (NFISCAL, CAIXA, TERMINAL), so a sale's titles still add up to it.
// Its ID and number come from one generator value. Returns the new number.
QString insertComplementaryTitle(fb::Transaction& t, const Title& settled, const Currency& rest);

// A title typed by hand: open, with no register, terminal or sale.
struct HandTitle {
    QString duplicata;
    int codigo = 0;
    QString nome;
    QDate emissao;
    QDate vencimento;
    Currency valor;
    int vendedor = 0;
};
std::int64_t insertHandTitle(fb::Transaction& t, const HandTitle& title);

// A customer's open titles: due after `today`, and due `today` or earlier.
struct CustomerTotals {
    Currency toFall;
    Currency overdue;
    Currency total() const { return toFall + overdue; }
};
CustomerTotals customerTotals(fb::Connection& main, int customer, const QDate& today);

StatementList statements();

} // namespace receivables
