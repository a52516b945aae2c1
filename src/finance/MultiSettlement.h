#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The money rules of settling several open titles of one customer at once:
// simple monthly interest on the overdue ones, the totals of the marked
// titles, the settlement itself and its 40-column receipt.
namespace multisettlement {

// An amount as the settlement window reads it, as Currency::parse reads it
// ("12.5" is 12,5, "1.234,56" is 1234,56). Nothing for a text that is no number.
std::optional<Currency> readAmount(const QString& text);

// A monthly rate in percent as the rate field keeps it: what does not read,
// or is negative, is 0.
Currency readRate(const QString& text);

// Interest of one title at `monthlyRate` percent a month (a month of 30
// days): value × rate × days overdue / 3000, to 0,0001 (half to even). None
// without a due date, with a rate not above 0, or while not overdue.
Currency titleInterest(Currency value, const std::optional<QDate>& due, Currency monthlyRate, const QDate& today);

// A customer's open title on the list, in due-date order.
struct Line {
    std::int64_t id = 0;
    QString duplicata{};
    QString nome{};
    std::optional<QDate> emissao{};
    std::optional<QDate> vencimento{};
    Currency valor{};
    bool marked = false;
};

struct Totals {
    Currency principal;
    Currency interest;
    // What the amount received is proposed as: principal plus interest, in cents.
    Currency proposed() const { return (principal + interest).roundedToCents(); }
};
// Principal and interest of the marked lines; a rate that does not read counts as none.
Totals totals(const std::vector<Line>& lines, const QString& rateText, const QDate& today);

// The line that takes the excess: the last marked one in list order (latest
// due date, then highest ID). Nothing when none is marked.
std::optional<std::size_t> lastMarked(const std::vector<Line>& lines);

// What "&Sim" settles: each marked title in full on this register and
// terminal, and what came in beyond the principal as JUROS of one of them.
struct Settlement {
    QDate date;
    int caixa = 0;
    int terminal = 0;
    Currency excess;
    std::vector<Line> titles;     // the marked lines, in list order
    std::int64_t excessTitle = 0; // ID of the last of them
};
// The settled title numbers; all or nothing. A title settled meanwhile (or
// gone) fails the whole settlement with "O título <n> já foi baixado ou não
// existe mais.". A commit whose answer was lost is looked up by the titles'
// settlement before anything is told; when it cannot be, the error (its
// outcome unknown) says kOutcomeUnknown.
void settle(fb::Connection& main, const Settlement& s);
inline const QString kOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a baixa dos títulos foi gravada; consulte os títulos do cliente "
                   "antes de baixá-los de novo.");

struct ReceiptInput {
    QString company;
    QString address;
    QString city;
    QString state;
    int customerCode = 0;
    QString nome;
    QString endereco;
    QString cidade;
    QString estado;
    QString fone;
    QDateTime now;
    int caixa = 0;
    int terminal = 0;
    std::vector<Line> titles; // the settled ones, in list order
    QString typedDate;        // the settlement date as typed
    Currency principal;
    Currency excess;
    Currency amount;
    // Cupom.INI's paper advance when the file has that line and it is a
    // whole number; three empty lines otherwise.
    std::optional<int> paperAdvance;
};
// "RECIBO DE PAGAMENTO" in 40 columns.
QStringList receipt(const ReceiptInput& in);

// The paper advance of Cupom.INI as the receipt counts it.
std::optional<int> paperAdvanceSetting();

} // namespace multisettlement
