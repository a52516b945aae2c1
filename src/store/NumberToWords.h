#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <cstdint>

// Portuguese words of a whole number, lower case, in the usual Brazilian
// form: 0 "zero", 21 "vinte e um", 100 "cem", 1000 "mil", 1550 "mil,
// quinhentos e cinquenta", 2000000 "dois milhões".
QString integerWords(std::uint64_t n);

// An amount in words in reais and centavos, as written on promissory notes
// and receipts: "um real", "um milhão de reais", "dez reais e cinco centavos",
// "cinquenta centavos", "zero reais". The amount is rounded to cents (half
// away from zero); a negative amount starts with "menos".
QString NumberToWords(Currency amount);
