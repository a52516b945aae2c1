#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/Receivables.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The receivables window's writes: one title settled (with the open rest as a
// complementary title) and a title typed by hand, each in one transaction.
namespace titlesettlement {

struct Request {
    QString duplicata;
    QDate baixa;
    Currency received;
    Currency interest;  // negative: a discount
    int terminal = 0;
    int fpagto = 1;     // cash unless chosen
};

struct Outcome {
    enum Kind { Settled, RegisterClosed, NotFound, AlreadySettled } kind = Settled;
    int caixa = 0;                  // the register it was booked on
    std::optional<QString> complement; // the complementary title's number, when one was written
    Currency rest;                  // its amount
};

// What is refused before anything is read: an amount of zero or less, a
// discount above the amount received. Empty when the request may go on.
QString refusal(const Request& r);

// Settles on the register open on this terminal now (read from `local`);
// nothing is written without one, nor when another terminal settled the
// title first. A title received for less than its value leaves the rest open
// in a complementary title written in the same transaction. A commit whose
// answer was lost is looked up by the title's settlement before anything is
// told; when it cannot be, the error (its outcome unknown) says
// kSettlementOutcomeUnknown.
Outcome settle(fb::Connection& main, fb::Connection& local, const Request& request);
inline const QString kSettlementOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a baixa foi gravada; consulte o título antes de baixá-lo de novo.");

// The sale that wrote a title: its FATURA ID, if the sale is still there.
std::optional<std::int64_t> originatingSale(fb::Connection& main, const receivables::Title& title);

struct SettlementType {
    int codigo = 0;
    QString nome;
};
// TIPBAIXA as the table returns it.
std::vector<SettlementType> settlementTypes(fb::Connection& main);

StatementList statements();

} // namespace titlesettlement
