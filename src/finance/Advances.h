#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The employees' advances (VALES): what the store lends (debits) and what is
// paid back (credits), the balance an employee owes, the receipt the
// employee signs and the ledger of one employee.
namespace advances {

inline constexpr int kHistoryLength = 40;       // VALES.HISTORICO
inline constexpr int kLedgerHistoryLength = 20; // what the ledger shows of it
inline constexpr int kTextWidth = 38;

enum class Kind { Debit, Credit };

struct Movement {
    int employee = 0;
    QDate date;
    QString history;
    Currency amount; // above zero
    Kind kind = Kind::Debit;
};

// The amount typed, read as Currency::parse reads it ("12.5", "1.234,56"),
// with no sign, at most two decimals typed and above zero. Otherwise the
// refusal to show, naming what is wrong.
struct AmountEntry {
    std::optional<Currency> amount;
    QString refusal;
};
AmountEntry readAmount(const QString& typed);

// Writes the movement as one row and answers its ID. A debit leaves CREDITO
// null and a credit DEBITO. A commit whose answer was lost is looked up by
// that ID before anything is told; when it cannot be, the error (its outcome
// unknown) says kOutcomeUnknown.
qint64 record(fb::Connection& db, const Movement& movement);
inline const QString kOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se o movimento foi registrado; verifique o extrato do funcionário "
                   "antes de registrá-lo de novo.");
// What the employee owes: every debit less every credit (nulls as 0).
Currency balance(fb::Connection& db, int employee);
// The balance as the windows show it: "0.00" right-aligned in 12.
QString balanceText(Currency balance);

struct LedgerRow {
    QDate date;
    QString history; // cut to kLedgerHistoryLength
    Currency debit;
    Currency credit;
};
struct Ledger {
    Currency opening; // the balance of the rows dated before the start
    std::vector<LedgerRow> rows;
    // The balance after each row: opening + debits - credits so far.
    std::vector<Currency> running() const;
    Currency closing() const;
};
// The rows dated on or after `start` (the whole day), in DATA, ID order, and
// the balance brought forward from those before it.
Ledger ledger(fb::Connection& db, int employee, const QDate& start);

// "(…)" broken at blanks into lines of at most `width` characters; a word
// longer than the line is cut.
QStringList wrapWords(const QString& text, int width);
// The amount in words with the currency words "Real", "Reais", "Centavo", "Centavos".
QString amountInWords(Currency amount);

struct Receipt {
    QString company;
    QString employee;
    QDateTime now;  // when it was issued
    QDate date;     // of the movement
    QString history;
    Currency amount;
};
// The 38-column receipt the employee signs.
QStringList receiptText(const Receipt& receipt);

struct LedgerPrint {
    QString company;
    int employeeCode = 0;
    QString employee;
    QDate start;
    QDate today;
    Ledger ledger;
};
// The 38-column ledger.
QStringList ledgerText(const LedgerPrint& print);

StatementList statements();

} // namespace advances
