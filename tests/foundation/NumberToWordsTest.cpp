/*
 * Checks the Portuguese wording of numbers. integerWords takes an unsigned integer, while
 * NumberToWords takes either a Currency, giving reais and centavos, or a text, giving bare number
 * words. Each test walks a table of inputs and expected words, and prints the input when a row
 * fails. Text that is no number must throw ConversionError.
 */
#include "kit/UnitBiblioteca.h"
#include "store/NumberToWords.h"
#include "support/Money.h"

#include <gtest/gtest.h>

#include <limits>

using testing_support::money;

namespace {

// Turns the result into a std::string so that it compares with the UTF-8 literals and prints
// readably on a failure.
std::string u8(const QString& s)
{
    return s.toStdString();
}

TEST(NumberToWords, WholeNumbersReadAsPortuguese)
{
    // The last non-zero group of three digits is joined by "e" when it is below 100 or a whole
    // hundred, otherwise by a comma: 1500 gives "mil e quinhentos", 1550 gives "mil, quinhentos e
    // cinquenta". Groups before it take commas, and 1000 is "mil" without "um".
    const struct {
        std::uint64_t n;
        const char* words;
    } cases[] = {
        {0, "zero"},
        {1, "um"},
        {2, "dois"},
        {15, "quinze"},
        {19, "dezenove"},
        {20, "vinte"},
        {21, "vinte e um"},
        {100, "cem"},
        {101, "cento e um"},
        {115, "cento e quinze"},
        {250, "duzentos e cinquenta"},
        {999, "novecentos e noventa e nove"},
        {1000, "mil"},
        {1001, "mil e um"},
        {1100, "mil e cem"},
        {1500, "mil e quinhentos"},
        {1550, "mil, quinhentos e cinquenta"},
        {2024, "dois mil e vinte e quatro"},
        {21000, "vinte e um mil"},
        {100000, "cem mil"},
        {1000000, "um milhão"},
        {2000000, "dois milhões"},
        {1001000, "um milhão e mil"},
        {1200000, "um milhão e duzentos mil"},
        {1234567, "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete"},
        {1000000001, "um bilhão e um"},
        {3000000000000, "três trilhões"},
        {std::numeric_limits<std::uint64_t>::max(),
         "dezoito quintilhões, quatrocentos e quarenta e seis quatrilhões, setecentos e quarenta e quatro "
         "trilhões, setenta e três bilhões, setecentos e nove milhões, quinhentos e cinquenta e um mil, "
         "seiscentos e quinze"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(integerWords(c.n)), c.words) << c.n;
}

TEST(NumberToWords, AmountsInReaisAndCentavos)
{
    // "de" comes before "reais" when the whole part ends in a million or larger unit: 1000000 has
    // it, 1000001 and 1500000 do not. A zero whole part is left out when there are centavos.
    const struct {
        const char* amount;
        const char* words;
    } cases[] = {
        {"0", "zero reais"},
        {"1", "um real"},
        {"2", "dois reais"},
        {"21", "vinte e um reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"1000", "mil reais"},
        {"1000000", "um milhão de reais"},
        {"2000000", "dois milhões de reais"},
        {"3000000000", "três bilhões de reais"},
        {"1000001", "um milhão e um reais"},
        {"1500000", "um milhão e quinhentos mil reais"},
        {"0,01", "um centavo"},
        {"0,50", "cinquenta centavos"},
        {"1,01", "um real e um centavo"},
        {"21,21", "vinte e um reais e vinte e um centavos"},
        {"1234,56", "mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"1000000,10", "um milhão de reais e dez centavos"},
        {"10,005", "dez reais e um centavo"}, // rounded half away from zero
        {"0,0049", "zero reais"},
        {"-2,50", "menos dois reais e cinquenta centavos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(NumberToWords(money(c.amount))), c.words) << c.amount;
}

TEST(NumberToWords, LargestAmountIsWritten)
{
    // Currency keeps four decimals, so the largest raw value, 9223372036854775807, is
    // 922337203685477,5807 and rounds to 58 centavos.
    EXPECT_EQ(u8(NumberToWords(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()))),
              "novecentos e vinte e dois trilhões, trezentos e trinta e sete bilhões, duzentos e três milhões, "
              "seiscentos e oitenta e cinco mil, quatrocentos e setenta e sete reais e cinquenta e oito centavos");
}

TEST(NumberToWords, NumberTextForDaysAndYears)
{
    // Decimals are cut to two digits, not rounded: "12,507" reads as 50, where rounding would give
    // 51. A zero or absent whole part is not spoken when decimals follow.
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"0", "zero"},
        {"1", "um"},
        {"21", "vinte e um"},
        {"31", "trinta e um"},
        {"100", "cem"},
        {"101", "cento e um"},
        {"1000", "mil"},
        {"1999", "mil, novecentos e noventa e nove"},
        {"2000", "dois mil"},
        {"2024", "dois mil e vinte e quatro"},
        {"1000000", "um milhão"},
        {"2000000", "dois milhões"},
        {"007", "sete"},
        {"12,50", "doze e cinquenta"},
        {"12,5", "doze e cinquenta"}, // one decimal digit is tenths
        {"12,507", "doze e cinquenta"},
        {"0,07", "sete"},
        {",5", "cinquenta"},
        {"999999999999999",
         "novecentos e noventa e nove trilhões, novecentos e noventa e nove bilhões, novecentos e noventa e "
         "nove milhões, novecentos e noventa e nove mil, novecentos e noventa e nove"},
    };
    for (const auto& c : cases) {
        const QString input = QString::fromLatin1(c.text);
        EXPECT_EQ(u8(NumberToWords(input)), c.words) << c.text;
    }
    // Blanks around the number are ignored.
    EXPECT_EQ(u8(NumberToWords(QStringLiteral(" 7 "))), "sete");
}

TEST(NumberToWords, NumberTextThatIsNoNumberIsRefused)
{
    // Fifteen digits are accepted above, sixteen are refused here. A dot is not taken as a
    // thousands separator, and a comma needs a digit beside it.
    for (const char* text : {"", " ", "abc", "1.000", "-5", "12,5x", "1,2,3", ",", "1234567890123456"})
        EXPECT_THROW(NumberToWords(QString::fromLatin1(text)), ConversionError) << text;
}

} // namespace
