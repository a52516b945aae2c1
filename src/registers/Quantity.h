#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <optional>

// A stock quantity as typed: a number with a decimal comma (a point is taken
// as the comma, as the fields turn it into one), kept to three decimals.
// Nothing for a text that is not a number: it is never taken as 0.
std::optional<Currency> parseQuantity(const QString& text);
// A quantity as a field shows it: up to four decimals, trailing zeros dropped.
QString quantityText(Currency value);
