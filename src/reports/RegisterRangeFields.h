#pragma once

#include "reports/ExpensesReport.h"

#include <optional>

class HouseDialog;
class QLineEdit;

// The "Caixa inicial" and "Caixa final" fields of a listing, read in turn:
// each a whole number of 0 or more, else its refusal in an error box with that
// field focused and nothing else done; each written back plainly, and the two
// swapped, in the fields too, when typed the wrong way round.
std::optional<expensesreport::Range> readRegisterRange(HouseDialog& form, QLineEdit* first, QLineEdit* last);
