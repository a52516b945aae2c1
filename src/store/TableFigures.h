#pragma once

#include "platform/firebird/Value.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>

// Figures the old table module computed from its rows, kept for the windows
// that show them.

// The running part of a sale number: NOTA without as many leading
// characters as CAIXA has, at most 12 more, as an integer.
std::optional<qint64> NotaNua(const QString& nota, const QString& caixa);

// A purchase-order line's total (QUANT × CUSTO, rounded to cents once).
Currency pedCompTotal(const fb::Row& line);
