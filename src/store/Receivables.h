#pragma once

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// The receivable titles (RECARQ): how a title is read, what a customer owes
// and has open, and every write of them but the data purge's, so that a sale,
// a cancellation, a register's deletion and a settlement keep them one way.
namespace receivables {

// The open receivables due before `today`.
Currency overdueDebt(fb::Connection& main, int customer, const QDate& today);

// One title as every window reads it: the settlements, the searches, the
// open titles of a customer.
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

// A statement reading whole titles: `where` holds the conditions and the order.
QString titleStatement(const QString& where);
// The titles such a statement reads.
std::vector<Title> readTitles(fb::Connection& main, const QString& sql, const fb::Params& params);

enum class TitleOrder { ByNumber, ByDue };
// Every open title of a customer, by number, or by due date then ID.
std::vector<Title> openTitles(fb::Connection& main, int customer, TitleOrder order);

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

// The title with that number (the oldest when several share it).
std::optional<Title> titleByNumber(fb::Connection& main, const QString& duplicata);
std::optional<Title> titleById(fb::Transaction& t, std::int64_t id);

// The receipt of one title on this terminal's open register.
struct Settlement {
    std::int64_t id = 0;   // the title
    QDate baixa;
    Currency received;     // becomes VALOR and VALOR3
    std::optional<Currency> juros; // interest on top of `received`; negative: a discount; none: JUROS untouched
    int caixaBaixa = 0;    // the open register; a settlement without one is never written
    int terminalBaixa = 0; // the settling terminal; the title's TERMINAL stays the sale's
    int fpagto = 1;        // the payment form it came in (1: cash)
};

// Settles the title only while it is still open: false when another terminal
// settled it first (or it is gone), and then nothing was written.
bool settleTitle(fb::Transaction& t, const Settlement& s);

// Whether settlement `s` is stored: its title settled on that day, register
// and terminal for that amount. A settlement whose commit lost its answer is
// looked up by it on a new attachment.
bool settlementStored(fb::Connection& main, const Settlement& s);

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
// The same in a transaction of its own; a commit whose answer was lost is
// looked up by the title's ID before anything is told, and when it cannot be,
// the error says kHandTitleOutcomeUnknown.
std::int64_t addHandTitle(fb::Connection& main, const HandTitle& title);
inline const QString kHandTitleOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a duplicata foi cadastrada; procure-a pelo número antes de "
                   "cadastrá-la de novo.");

// A customer's open titles: due after `today`, and due `today` or earlier.
struct CustomerTotals {
    Currency toFall;
    Currency overdue;
    Currency total() const { return toFall + overdue; }
};
CustomerTotals customerTotals(fb::Connection& main, int customer, const QDate& today);

// The customer current account: a reading of the customer's rows, not a
// table of its own. An open title is a debit; a settled row without a due
// date (a credit entry of the account window) is a credit; a settled title
// with a due date is out of the account.
struct AccountLine {
    std::int64_t id = 0;
    std::int64_t nfiscal = 0; // the sale's number; 0 for an entry of the account window
    int caixa = 0;            // with the terminal, the sale's register: a number alone is not a sale
    int terminal = 0;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
    QString nome;
    Currency valor;
    QString forma;            // the payment form's name, empty when none

    bool credit() const { return baixa.has_value(); }
};
// The account's rows by issue date, then ID.
std::vector<AccountLine> accountStatement(fb::Connection& main, int customer);
// What the customer owes: the open titles less the payments posted to the
// account (settled rows without a due date); a settled title with a due date
// is neither. The second as `t` sees it.
Currency accountBalance(fb::Connection& main, int customer);
Currency accountBalance(fb::Transaction& t, int customer);

// One posting of the account window.
struct AccountEntry {
    bool credit = true;  // a payment received; false: a charge
    int codigo = 0;
    QString nome;        // the description; cut to 39 characters when written
    QDate date;
    Currency valor;      // above zero
    int fpagto = 0;      // credits only
    int caixa = 0;       // the open register; a credit is settled on it
    int terminal = 0;
    QString hora;
};
struct PostedEntry {
    std::int64_t id = 0;     // the row's ID, which is its number too
    Currency previousBalance; // the account as the posting's own transaction found it
};
// Writes the entry in a transaction of its own. Its number is its ID as text;
// a generator value that an existing title already uses as its number is
// skipped, so two titles never share a number. A commit whose answer was lost
// is looked up by that ID before anything is told: found, the posting stands;
// absent, the error says nothing was written; when the database cannot be
// asked, the error (its outcome unknown) says kEntryOutcomeUnknown.
PostedEntry postAccountEntry(fb::Connection& main, const AccountEntry& entry);
inline const QString kEntryOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se o lançamento foi gravado; verifique a conta do cliente antes de "
                   "lançar de novo.");

StatementList statements();

} // namespace receivables
