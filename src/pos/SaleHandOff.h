#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <optional>

// The checks the billing screen runs, in order, before it hands a sale to a
// close (F3 quick close, F11 credit close).
namespace pos {

struct HandOffFacts {
    std::optional<int> customer;       // the customer field as a number
    Currency customerLimit;            // CLIENTES.LIMITE, zero for none
    Currency availableCredit;          // limit less the open debt
    int paymentForm = 1;               // the payment-form field as a number ("1" when not one)
    std::optional<QString> paymentSettles; // FORMAPAGA.BX of that form; nothing when not found
    Currency grossTotal;               // from the sale's lines, before line discounts
    QString sessionMaster;             // "B": may enter items but not close
    QString pendingCode;               // the code field, trimmed
    bool saleEmpty = true;
};

enum class HandOffStep {
    Go,
    OverLimit,          // ends the command, no reset
    ConsumerDeferred,   // ends the command, no reset
    NotAuthorized,      // reset only
    PendingCode,        // reset only, focus on the code field
    EmptySale,          // reset only, quantity back to 1
};

HandOffStep checkHandOff(const HandOffFacts& facts);
// The message shown for a refusal (title "ATENÇÃO").
QString handOffMessage(HandOffStep step);
// Refusals that end the command without the screen's reset.
bool endsWithoutReset(HandOffStep step);

} // namespace pos
