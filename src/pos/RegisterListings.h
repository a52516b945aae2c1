#pragma once

#include "store/NamedStatement.h"

#include <QString>

// The statements of the register listings: takings by period, returned goods,
// the sales of one register, withdrawals and top-ups, and openings.

// The statement of the takings by period: per issue date and register, the
// receivables of payment forms 01 to 07 and of every other form together.
QString takingsStatement();
// The statement of the returned-goods report: the return entries ("DEV#"
// history) of the stock ledger in the period, of one product when a code is
// given, by date, code and sale number.
QString returnedGoodsStatement(bool oneProduct);
// The statement of the sales of one register, every terminal's.
QString registerSalesStatement();

enum class WithdrawalKind { All, Withdrawals, TopUps };

// The withdrawal and top-up listing's statement, with the kind's line.
QString withdrawalListingStatement(WithdrawalKind kind);
// The opening listing's statement; `nonZeroOnly` adds the amount's line.
QString openingListingStatement(bool nonZeroOnly);

namespace registerlistings {
StatementList statements();
} // namespace registerlistings
