/*
 * Pins down how Currency reads, writes, rounds and calculates. The figure is a 64-bit count of
 * ten-thousandths, raw(), so 1.234,56 is 12345600; tables of cases go in as raw figures or texts
 * and are compared with what comes out. Where digits are dropped, halves go away from zero, alike
 * in formatting, products and scaling. Unreadable text gives an empty result from parse(), whereas
 * arithmetic that leaves the range throws CurrencyOverflow.
 */
#include "platform/money/Currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <limits>

namespace {

// The ends of the range as raw figures: kMax is 922.337.203.685.477,5807, and kMin lies one step
// further from zero, so it has no positive counterpart.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct ParseCase {
    const char* text;
    std::int64_t raw;
};

// With a comma present, points group thousands; without one, a single point is the decimal
// separator, so "1.234" is 1,234, raw 12340, and not over a thousand. Blanks, tabs and line ends
// around the figure are ignored.
TEST(CurrencyParse, AcceptsBrazilianAndPlainTexts)
{
    const ParseCase cases[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"1234.56", 12345600},
        {"-0,0001", -1},
        {" 12 ", 120000},
        {"\t-1.234.567,8901\n", -12345678901},
        {"+7", 70000},
        {"0,5", 5000},
        {"0", 0},
        {"-0", 0},
        // Without a decimal comma a point is the decimal separator.
        {"1.234", 12340},
        {"727.5", 7275000},
        {",5", 5000},
        {"922.337.203.685.477,5807", kMax},
        {"-922337203685477,5807", -kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = Currency::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->raw(), c.raw);
    }
}

// Nothing is rounded or cut short to make a text fit: a fifth decimal or one bad character refuses
// the whole text. Sixteen whole digits are too many because 10^15 × 10^4 is 10^19, above kMax at
// about 9,22 × 10^18.
TEST(CurrencyParse, RefusesMalformedTexts)
{
    const char* cases[] = {
        "",
        "   ",
        "-",
        ",",
        "abc",
        "12a",
        "1e3",
        "1,2,3",
        "12,5,0",
        "1,234,56",   // a comma never groups thousands
        "1.23,4",     // a thousands group must have three digits
        "1.2345,6",   // ... and not four
        ".123,4",     // nor be empty
        "1234.567,8", // the leading group has at most three digits
        "12.34.56",   // two points and no comma
        "1 234,56",
        "1,23456",    // more than four decimals
        "1.23456",
        "922337203685477,5808",     // one past the largest value
        "1000000000000000",         // sixteen whole digits
        "99999999999999999999,99",
        "١٢٣", // digits, but not ASCII ones
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto parsed = Currency::parse(QString::fromUtf8(text));
        EXPECT_FALSE(parsed.has_value()) << "parsed as raw " << (parsed ? parsed->raw() : 0);
    }
}

// decimals is how many places the text shows; the digits beyond are rounded off, not cut.
struct FormatCase {
    std::int64_t raw;
    int decimals;
    const char* text;
};

// Raw 9999950 is 999,9950 and rounds to 1.000,00, so the groups depend on the rounded figure. Raw
// -49 rounds to zero and must lose its sign with it. kMin has to format too, although its
// magnitude does not fit a signed 64-bit integer.
TEST(CurrencyFormat, GroupsThousandsAndRoundsHalfAwayFromZero)
{
    const FormatCase cases[] = {
        {0, 2, "0,00"},
        {12345600, 2, "1.234,56"},
        {-12345600, 2, "-1.234,56"},
        {9990000, 2, "999,00"},
        {10000000, 2, "1.000,00"},
        {1000000000, 2, "100.000,00"},
        {1234567890123, 2, "123.456.789,01"},
        {50, 2, "0,01"},
        {-50, 2, "-0,01"},
        {49, 2, "0,00"},
        {-49, 2, "0,00"}, // no "-0,00"
        {9999950, 2, "1.000,00"}, // rounding carries into a new group
        {-9999950, 2, "-1.000,00"},
        {12345, 0, "1"},
        {15000, 0, "2"},
        {-15000, 0, "-2"},
        {10000000000, 0, "1.000.000"},
        {12345, 3, "1,235"},
        {-12345, 3, "-1,235"},
        {1234567, 4, "123,4567"},
        {kMax, 4, "922.337.203.685.477,5807"},
        {kMin, 4, "-922.337.203.685.477,5808"},
        {kMin, 2, "-922.337.203.685.477,58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raw << " with " << c.decimals << " decimals");
        EXPECT_EQ(Currency::fromRaw(c.raw).format(c.decimals), QString::fromUtf8(c.text));
    }
}

TEST(CurrencyFormat, FormatDefaultsToTwoDecimalsAndParsesBack)
{
    // Each raw figure is a multiple of 100, that is whole cents, so two decimals lose nothing and
    // the text parses back exactly.
    const std::int64_t raws[] = {0, 100, -100, 12345600, -98765432109800, 10000000000};
    for (std::int64_t raw : raws) {
        SCOPED_TRACE(raw);
        const QString text = Currency::fromRaw(raw).format();
        const auto back = Currency::parse(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        EXPECT_EQ(back->raw(), raw);
    }
}

TEST(CurrencyFormat, PlainStringHasDecimalPointAndNoGrouping)
{
    const FormatCase cases[] = {
        {12345600, 4, "1234.5600"},
        {-1, 4, "-0.0001"},
        {-50, 2, "-0.01"},
        {-49, 2, "0.00"},
        {10000000000, 0, "1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Currency::fromRaw(c.raw).toPlainString(c.decimals), QString::fromUtf8(c.text));
    }
}

// All three are raw, so a times b has to be divided by 10000: 29990 × 3330 = 99866700, which gives
// 9986,67 and rounds to 9987.
struct ProductCase {
    std::int64_t a;
    std::int64_t b;
    std::int64_t product;
};

TEST(CurrencyArithmetic, ProductRoundsToFourDecimalsHalfAwayFromZero)
{
    const ProductCase cases[] = {
        {29990, 3330, 9987},     // 2,999 × 0,333 = 0,998667
        {1, 5000, 1},            // 0,0001 × 0,5 = 0,00005
        {-1, 5000, -1},
        {1, -5000, -1},
        {1, 4999, 0},
        {-1, 4999, 0},
        {-29990, -3330, 9987},
        {123456, 10000, 123456}, // × 1
        // The intermediate product needs more than 64 bits.
        {9000000000000, 10000000, 9000000000000000},
        {-9000000000000, 10000000, -9000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        EXPECT_EQ((Currency::fromRaw(c.a) * Currency::fromRaw(c.b)).raw(), c.product);
    }
    // A plain integer is a count and not a raw figure: 19,99 × 3 = 59,97, with no division by
    // 10000.
    EXPECT_EQ((Currency::fromCents(1999) * std::int64_t(3)).raw(), 599700);
}

TEST(CurrencyArithmetic, SumsStayExactWhereDoublesDrift)
{
    // Ten times 0,10 is exactly 1,00; the same sum in doubles is not.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += *Currency::parse(QStringLiteral("0,10"));
    EXPECT_EQ(sum, Currency::fromUnits(1));
    EXPECT_EQ((Currency::fromCents(30) - Currency::fromCents(10) - Currency::fromCents(20)).raw(), 0);
}

// cents is still a raw figure, one rounded to whole cents, and not a count of cents: 12350 is
// 1,2350 and becomes 12400.
struct RoundCase {
    std::int64_t raw;
    std::int64_t cents;
};

TEST(CurrencyArithmetic, RoundedToCentsRoundsHalfAwayFromZero)
{
    const RoundCase cases[] = {
        {12345, 12300}, {12350, 12400}, {-12350, -12400}, {-12349, -12300},
        {50, 100},      {-50, -100},    {49, 0},          {-49, 0},
        {12300, 12300}, {9999950, 10000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Currency::fromRaw(c.raw).roundedToCents().raw(), c.cents);
    }
    EXPECT_EQ(Currency::fromRaw(15000).roundedTo(0).raw(), 20000);
    EXPECT_EQ(Currency::fromRaw(-15000).roundedTo(0).raw(), -20000);
    EXPECT_EQ(Currency::fromRaw(12345).roundedTo(4).raw(), 12345);
}

// value stands for value / 10^scale: 123 at scale 2 is 1,23, raw 12300.
struct ScaledCase {
    std::int64_t value;
    int scale;
    std::int64_t raw;
};

// A product rounded straight to cents is not the product rounded to four
// places and then to cents: 0,0099 × 0,5 = 0,00495 is 0,00, not 0,01.
TEST(CurrencyArithmetic, AProductRoundedToCentsIsRoundedOnce)
{
    // At two places 1,234 × 3 = 3,702 gives 3,70, and 2,5 × 1,99 = 4,975 gives 4,98. At four
    // places multipliedTo must agree with the * operator.
    const struct {
        const char* a;
        const char* b;
        const char* cents;
    } cases[] = {
        {"0,0099", "0,5", "0,00"},  {"-0,0099", "0,5", "0,00"}, {"0,01", "0,5", "0,01"},
        {"1,234", "3", "3,70"},     {"-1,235", "2", "-2,47"},   {"2,5", "1,99", "4,98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " x " + c.b);
        const Currency a = *Currency::parse(QString::fromLatin1(c.a));
        const Currency b = *Currency::parse(QString::fromLatin1(c.b));
        EXPECT_EQ(a.multipliedTo(b, 2), *Currency::parse(QString::fromLatin1(c.cents)));
        EXPECT_EQ(a.multipliedTo(b, 4), a * b);
    }
}

// Up to scale 4 the value converts exactly; above it digits are dropped: 125 at scale 5 is 12,5
// raw steps and gives 13, while 1234549 at scale 6 is 12345,49 and gives 12345.
TEST(CurrencyScaled, FromScaledReadsEveryScaleFromZeroToSix)
{
    const ScaledCase cases[] = {
        {123, 0, 1230000},
        {123, 1, 123000},
        {123, 2, 12300},
        {-123, 2, -12300},
        {123, 3, 1230},
        {123, 4, 123},
        {123, 5, 12},      // 0,00123
        {125, 5, 13},      // 0,00125 rounds away from zero
        {-125, 5, -13},
        {-124, 5, -12},
        {1234565, 6, 12346},
        {1234549, 6, 12345},
        {-1234550, 6, -12346},
        {98765432109876500, 6, 987654321098765},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at scale " << c.scale);
        EXPECT_EQ(Currency::fromScaled(c.value, c.scale).raw(), c.raw);
    }
}

// Scale 3 drops the last digit of 1,2345: 1234,5 gives 1235, and the negative figure must mirror
// it. Scales 5 and 6 append zeros. Just under a half goes down, so 1,4999 at scale 0 gives 1.
TEST(CurrencyScaled, ToScaledGivesEveryScaleFromZeroToSix)
{
    // 1,2345 and -1,2345 at scales 0..6
    const std::int64_t positive[] = {1, 12, 123, 1235, 12345, 123450, 1234500};
    for (int scale = 0; scale <= 6; ++scale) {
        SCOPED_TRACE(scale);
        EXPECT_EQ(Currency::fromRaw(12345).toScaled(scale), positive[scale]);
        EXPECT_EQ(Currency::fromRaw(-12345).toScaled(scale), -positive[scale]);
    }
    EXPECT_EQ(Currency::fromRaw(15000).toScaled(0), 2);
    EXPECT_EQ(Currency::fromRaw(-15000).toScaled(0), -2);
    EXPECT_EQ(Currency::fromRaw(14999).toScaled(0), 1);
}

TEST(CurrencyScaled, ScaledRoundTripIsExactFromFourDecimalsAndRoundsBelow)
{
    const std::int64_t raws[] = {0, 1, -1, 5, -5, 49, 50, -50, 12345, -12345, 99995, 987654321098765, -987654321098765};
    for (std::int64_t raw : raws) {
        const Currency c = Currency::fromRaw(raw);
        for (int scale = 0; scale <= 6; ++scale) {
            SCOPED_TRACE(testing::Message() << raw << " at scale " << scale);
            const Currency back = Currency::fromScaled(c.toScaled(scale), scale);
            // From scale 4 up no digit is lost. Below it the trip equals roundedTo: 99995 is
            // 9,9995, becomes 1000 at scale 2 and comes back as 100000.
            EXPECT_EQ(back.raw(), scale >= 4 ? raw : c.roundedTo(scale).raw());
        }
    }
}

} // namespace

// Nothing wraps: at the edges of the range every operation either gives the
// exact figure or refuses with CurrencyOverflow.
TEST(CurrencyRange, OperationsAtTheLimitsGiveTheFigureOrRefuse)
{
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const Currency max = Currency::fromRaw(kMax);
    const Currency min = Currency::fromRaw(kMin);
    const Currency one = Currency::fromRaw(1);
    // Each operation is wrapped in a function so that it runs inside the loop, where a throw can
    // be expected; run while the table is built, it would end the test. The largest times 1 must
    // succeed although its intermediate product exceeds 64 bits, so the limit applies to the
    // result. kMax ends in 5807 and kMin in 5808, so rounding to cents goes toward zero and
    // matches the integer divisions by 100.
    const struct {
        const char* name;
        std::function<Currency()> op;
        std::optional<std::int64_t> raw; // nothing: refused
    } cases[] = {
        {"a billion times ten million", [] { return Currency::fromUnits(1000000000) * Currency::fromUnits(10000000); },
         std::nullopt},
        {"largest plus smallest step", [&] { return max + one; }, std::nullopt},
        {"largest minus smallest step", [&] { return max - one; }, kMax - 1},
        {"smallest minus a step", [&] { return min - one; }, std::nullopt},
        {"negating the smallest", [&] { return -min; }, std::nullopt},
        {"negating the largest", [&] { return -max; }, -kMax},
        {"adding in place past the top", [&] { Currency c = max; c += one; return c; }, std::nullopt},
        {"taking in place past the bottom", [&] { Currency c = min; c -= one; return c; }, std::nullopt},
        {"whole units past the range", [] { return Currency::fromUnits(kMax / 10000 + 1); }, std::nullopt},
        {"whole units at the top", [] { return Currency::fromUnits(kMax / 10000); }, kMax / 10000 * 10000},
        {"cents past the range", [] { return Currency::fromCents(kMax / 100 + 1); }, std::nullopt},
        {"times a count past the range", [&] { return Currency::fromUnits(1000000000000) * std::int64_t(10000); },
         std::nullopt},
        {"a product that fits after rounding", [&] { return max * Currency::fromUnits(1); }, kMax},
        {"a database numeric of six decimals", [] { return Currency::fromScaled(kMax, 6); }, kMax / 100},
        {"a database numeric of no decimals", [] { return Currency::fromScaled(kMax, 0); }, std::nullopt},
        {"the largest rounded to cents", [&] { return max.roundedToCents(); }, kMax / 100 * 100},
        {"the smallest rounded to cents", [&] { return min.roundedToCents(); }, kMin / 100 * 100},
        {"a big figure rounded to cents", [&] { return Currency::fromRaw(kMax - 10000).roundedToCents(); },
         (kMax - 10000) / 100 * 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.raw) {
            EXPECT_EQ(c.op().raw(), *c.raw);
        } else {
            EXPECT_THROW(c.op(), CurrencyOverflow);
        }
    }
    // Six decimals need the raw figure times 100, which is out of range for max; two decimals
    // divide it by 100 and drop 07, so the result fits.
    EXPECT_THROW(max.toScaled(6), CurrencyOverflow);
    EXPECT_EQ(max.toScaled(2), kMax / 100);
}
