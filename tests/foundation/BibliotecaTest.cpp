/*
 * Pins down the shared text, number, date, SQL literal, image and widget helpers, mostly with
 * tables of input and exact expected output. Amounts are built with money and texts with q, and u8
 * turns results back into UTF-8 for comparison. Lengths matter as much as content, because callers
 * line up columns with these functions. Refused input shows up differently by helper: an empty
 * optional, an N, an empty text or a ConversionError.
 */
#include "kit/UnitBiblioteca.h"
#include "support/Money.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QWidget>

using testing_support::money;

namespace {

// Comparing as std::string makes a failed check print readable text.
std::string u8(const QString& s)
{
    return s.toStdString();
}

QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// n must not be negative: the cast would turn it into a huge length.
std::string spaces(int n)
{
    return std::string(size_t(n), ' ');
}

// Text layout

TEST(Biblioteca, FormatRightAlignedPadsTheMaskedValueToTheWidth)
{
    // In a mask, 0 forces a digit and # shows one only if needed. The comma groups thousands and
    // the point marks the decimals, while the output uses the Brazilian signs the other way round.
    // 1,2345 under 0.00# rounds to 1,235.
    const struct {
        const char* mask;
        int width;
        const char* value;
        std::string expected;
    } cases[] = {
        {"#,##0.00", 12, "1234,5", "    1.234,50"},
        {"#,##0.00", 12, "0", "        0,00"},
        {"#,##0.00", 12, "1234567,891", "1.234.567,89"},       // exactly the width
        {"#,##0.00", 12, "-1234567,891", "-1.234.567,89"},     // longer: never cut
        {"#,##0.00", 4, "1234,5", "1.234,50"},
        {"#,##0.00", 12, "0,005", "        0,01"},             // half away from zero
        {"#,##0.00", 12, "-0,005", "       -0,01"},
        {"#,##0.00", 12, "-0,004", "        0,00"},            // rounds to zero: no minus
        {"##,##0.00", 12, "12345,678", "   12.345,68"},
        {"0.00", 12, "1234,5", "     1234,50"},
        {"###0.00", 12, "7", "        7,00"},
        {"#0.000", 8, "1,5", "   1,500"},
        {"0.###", 6, "1,5", "   1,5"},
        {"0.###", 6, "2", "     2"},
        {"####0.0##", 11, "0,375", "      0,375"},
        {"0.00#", 11, "1,2345", "      1,235"},
        {"000", 3, "1", "001"},
        {"000000", 7, "42", " 000042"},
        {"0", 25, "7", spaces(24) + "7"},
        {"0", 0, "7", "7"},
        {"0", -3, "7", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(FormatRightAligned(q(c.mask), c.width, money(c.value))), c.expected)
            << c.mask << " " << c.width << " " << c.value;

    // The same function takes whole numbers, as std::int64_t and as int.
    EXPECT_EQ(u8(FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(7))), "007");
    EXPECT_EQ(u8(FormatRightAligned(QStringLiteral("000000"), 14, 123)), spaces(8) + "000123");
}

// Other characters in the mask are copied to the output, even between digits: 12345 under 000-000
// is filled to 012345 and gives 012-345. Semicolons separate the forms for positive, negative and
// zero values, and the negative form supplies its own sign, so -5 prints as (5,00). Without a 0
// before the point, 0,5 prints as ,5, and a lone # prints zero as nothing.
TEST(Biblioteca, MasksWithLiteralsSectionsAndNoIntegerPlaces)
{
    const struct {
        const char* mask;
        const char* value;
        const char* expected;
    } cases[] = {
        {"R$ #,##0.00", "1234,5", "R$ 1.234,50"},
        {"0.00 'kg'", "2,5", "2,50 kg"},
        {"000-000", "12345", "012-345"},
        {"0.00;(0.00)", "-5", "(5,00)"},
        {"0.00;(0.00)", "5", "5,00"},
        {"0.00;-0.00;'zero'", "0", "zero"},
        {"#.##", "0,5", ",5"},
        {"#", "0", ""},
        {"0.000000", "1,5", "1,500000"},
        {"#,##0", "1234567,5", "1.234.568"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(formatNumber(q(c.mask), money(c.value))), c.expected) << c.mask << " " << c.value;
}

TEST(Biblioteca, OutputIgnoresTheMachineLocale)
{
    // A default-constructed QLocale holds the current default, which is put back below.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString formatted = formatNumber(QStringLiteral("#,##0.00"), money("1234,5"));
    const QString decimal = SqlDecimal3(money("0"));
    const QString literal = SqlDateShortLiteral(QStringLiteral("25/03/2024"));
    const auto parsed = parseNumber(QStringLiteral("1,5"));
    // Restored before the checks, because a failing ASSERT returns early and would leave the US
    // locale set for the tests that follow.
    QLocale::setDefault(saved);

    EXPECT_EQ(u8(formatted), "1.234,50");
    EXPECT_EQ(u8(decimal), "0.000");
    EXPECT_EQ(u8(literal), "'03/25/24'");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, money("1,5"));
}

// Blanks, tabs and line breaks are removed from both ends before filling, so the width applies to
// the trimmed text. Text that is still too long comes back whole, unlike with PadRight.
// AlignRightCopy must give the same result as AlignRight.
TEST(Biblioteca, AlignTrimsAndFillsButNeverCuts)
{
    const struct {
        const char* text;
        int width;
        const char* right;
        const char* left;
    } cases[] = {
        {"  abc ", 6, "   abc", "abc   "},
        {"\tabc\r\n", 5, "  abc", "abc  "},
        {"abc", 3, "abc", "abc"},
        {"  abcdefgh  ", 5, "abcdefgh", "abcdefgh"},
        {"", 3, "   ", "   "},
        {"abc", 0, "abc", "abc"},
        {"a b", 5, "  a b", "a b  "}, // inner blanks stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8(AlignRight(q(c.text), c.width)), c.right) << c.text;
        EXPECT_EQ(u8(AlignRightCopy(q(c.text), c.width)), c.right) << c.text;
        EXPECT_EQ(u8(AlignLeft(q(c.text), c.width)), c.left) << c.text;
    }
}

// The counterpart for fixed-width fields: leading blanks count as text, longer text is cut at the
// end, and a width of zero or less gives an empty text.
TEST(Biblioteca, PadRightGivesExactlyTheWidth)
{
    const struct {
        const char* text;
        int width;
        std::string expected;
    } cases[] = {
        {"abc", 5, "abc  "},
        {" abc", 6, " abc  "}, // not trimmed
        {"abcdefgh", 5, "abcde"},
        {"abc", 3, "abc"},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"x", 200, "x" + spaces(199)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(PadRight(q(c.text), c.width)), c.expected) << c.text << " " << c.width;
}

TEST(Biblioteca, RepeatText)
{
    EXPECT_EQ(u8(RepeatText(QStringLiteral("-"), 40)), std::string(40, '-'));
    EXPECT_EQ(u8(RepeatText(QStringLiteral("ab"), 3)), "ababab");
    EXPECT_EQ(u8(RepeatText(QStringLiteral("="), 0)), "");
    EXPECT_EQ(u8(RepeatText(QStringLiteral("="), -2)), "");
}

// Trims, then centres in ten places. abc leaves seven blanks, four in front and three behind.
// Longer text is not cut, and the width counts characters, not bytes: Ação takes four places
// although its UTF-8 form has six bytes.
TEST(Biblioteca, CenterText10PutsTheOddBlankInFront)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "          "},
        {"abc", "    abc   "},
        {"ABCD", "   ABCD   "},
        {"  AB  ", "    AB    "},
        {"ABCDEFGHI", " ABCDEFGHI"},
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"Ação", "   Ação   "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(CenterText10(q(c.text))), c.expected) << c.text;
}

// The right text is kept whole with two blanks before it, and the left one is filled or cut to
// what remains of 36. For 12,50 that is 36 - 2 - 5 = 29 places, so TOTAL gets 24 blanks. With 35
// characters on the right nothing is left for TROCO, and the line grows to 37.
TEST(Biblioteca, TwoColumnLineFits36Columns)
{
    const std::string right35(35, 'R');
    const std::string left40(40, 'L');
    const struct {
        std::string left;
        std::string right;
        std::string expected;
    } cases[] = {
        {"TOTAL", "12,50", "TOTAL" + spaces(24) + "  12,50"},
        {"  Dinheiro ", " 100,00 ", "Dinheiro" + spaces(20) + "  100,00"},
        {left40, "X", std::string(33, 'L') + "  X"},
        {"", "", spaces(36)},
        {"TROCO", right35, "  " + right35},
    };
    for (const auto& c : cases) {
        const QString line = TwoColumnLine(QString::fromStdString(c.left), QString::fromStdString(c.right));
        EXPECT_EQ(u8(line), c.expected) << c.left << "|" << c.right;
    }
    EXPECT_EQ(TwoColumnLine(QStringLiteral("Subtotal"), QStringLiteral("1.234,56")).size(), 36);
}

// Dates and numbers

TEST(Biblioteca, MonthNamesAndDateParts)
{
    const char* names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                           "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Day 28 exists in every month, so the loop needs no special case for February.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(u8(MonthName(QDate(2024, m, 28))), names[m - 1]) << m;
    EXPECT_EQ(u8(MonthName(QDate())), "");

    const QDate d(2024, 3, 5);
    EXPECT_EQ(DatePart(1, d), 5);
    EXPECT_EQ(DatePart(2, d), 3);
    EXPECT_EQ(DatePart(3, d), 2024);
    // A selector other than 1, 2 or 3 gives -1, which cannot be mistaken for a day or a month.
    for (int which : {0, 4, -1})
        EXPECT_EQ(DatePart(which, d), -1) << which;
}

// Needs three parts divided by slashes, with a year of two or four digits; one-digit days and
// months are accepted. A day that is missing from its month is refused, not moved into the next
// one.
TEST(Biblioteca, ParseDateReadsDayMonthYear)
{
    // Passed in so that the century chosen for two-digit years does not change with the clock.
    // Seen from 2025, 74 means 2074, 49 years ahead; 75 would be 50 years ahead and becomes 1975.
    const QDate today(2025, 6, 15);
    const struct {
        const char* text;
        QDate expected; // null: not a date
    } cases[] = {
        {"25/03/2024", QDate(2024, 3, 25)},
        {"25/03/24", QDate(2024, 3, 25)},
        {"5/3/24", QDate(2024, 3, 5)},
        {" 25/03/2024 ", QDate(2024, 3, 25)},
        {"31/12/74", QDate(2074, 12, 31)}, // two-digit years within 50 years of today
        {"01/01/75", QDate(1975, 1, 1)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"29/02/2023", QDate()},
        {"31/04/2024", QDate()},
        {"32/01/2024", QDate()},
        {"25/13/2024", QDate()},
        {"00/01/2024", QDate()},
        {"  /  /  ", QDate()},
        {"", QDate()},
        {"25-03-2024", QDate()},
        {"2024/03/25", QDate()},
        {"25/03", QDate()},
        {"25/03/202", QDate()},
        {"25/03/2024/1", QDate()},
        {"aa/bb/cc", QDate()},
    };
    for (const auto& c : cases) {
        const auto parsed = parseDate(q(c.text), today);
        if (c.expected.isValid()) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

TEST(Biblioteca, IsValidDateAnswersSOrN)
{
    EXPECT_EQ(u8(IsValidDate(QStringLiteral("25/03/2024"))), "S");
    EXPECT_EQ(u8(IsValidDate(QStringLiteral("  /  /  "))), "N");
    EXPECT_EQ(u8(IsValidDate(QStringLiteral("31/02/2024"))), "N");
}

// Takes an optional sign, digits and one decimal comma, with blanks allowed around but not inside.
// Digits may be missing on one side of the comma, not on both. Points are refused, both for
// thousands and for decimals, so output of formatNumber with grouping cannot be read back here.
TEST(Biblioteca, ParseNumberReadsTheDecimalComma)
{
    // The limit is one of value, not of length: 922337203685477 is accepted and 999999999999999
    // refused, although both have fifteen digits.
    const struct {
        const char* text;
        const char* expected; // nullptr: not a number
    } cases[] = {
        {"12", "12"},
        {"-0,5", "-0,5"},
        {"+3", "3"},
        {" 1234,567 ", "1234,567"},
        {",5", "0,5"},
        {"5,", "5"},
        {"000123", "123"},
        {"0,00005", "0,0001"}, // a fifth decimal is rounded away from zero
        {"-0,00005", "-0,0001"},
        {"0,000049", "0"},
        {"922337203685477", "922337203685477"},
        {"999999999999999", nullptr}, // beyond what an amount can hold
        {"1.234,56", nullptr},
        {"12.5", nullptr},
        {"", nullptr},
        {"  ", nullptr},
        {"-", nullptr},
        {",", nullptr},
        {"abc", nullptr},
        {"1,2,3", nullptr},
        {"1e5", nullptr},
        {"1 000", nullptr},
        {"--1", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseNumber(q(c.text));
        if (c.expected) {
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, money(c.expected)) << c.text;
            // IsValidNumber must agree with parseNumber on each text, so both are checked from the
            // same row.
            EXPECT_EQ(u8(IsValidNumber(q(c.text))), "S") << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
            EXPECT_EQ(u8(IsValidNumber(q(c.text))), "N") << c.text;
        }
    }
}

// SQL literals

TEST(Biblioteca, SqlQuotedDoublesSingleQuotes)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"abc", "'abc'"},
        {"", "''"},
        {"D'Ávila", "'D''Ávila'"},
        {"''", "''''''"},
        {"x' OR '1'='1", "'x'' OR ''1''=''1'"},
        {"linha 1\r\nlinha 2", "'linha 1\r\nlinha 2'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(sqlQuoted(q(c.text))), c.expected) << c.text;
}

// The text is read day first and written month first, with day and month filled to two digits.
// 5/3/24 gives 03/05/2024 in the long form, which has the full year even when two digits were
// typed.
TEST(Biblioteca, SqlDateLiteralsAreMonthFirstWithSlashes)
{
    const struct {
        const char* text;
        const char* longForm;
        const char* shortForm;
    } cases[] = {
        {"25/03/2024", "'03/25/2024'", "'03/25/24'"},
        {"5/3/24", "'03/05/2024'", "'03/05/24'"},
        {"01/01/2000", "'01/01/2000'", "'01/01/00'"},
        {"31/12/1999", "'12/31/1999'", "'12/31/99'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8(SqlDateLiteral(q(c.text))), c.longForm) << c.text;
        EXPECT_EQ(u8(SqlDateShortLiteral(q(c.text))), c.shortForm) << c.text;
    }
    EXPECT_EQ(u8(SqlDateLiteral(QDate(2024, 3, 25))), "'03/25/2024'");
}

// Text that is no date must throw, so that no half-built literal ends up in a statement. An
// invalid QDate does the same.
TEST(Biblioteca, SqlDateLiteralsRefuseTextThatIsNoDate)
{
    for (const char* text : {"", "  /  /  ", "31/02/2024", "hoje", "2024-03-25"}) {
        EXPECT_THROW(SqlDateLiteral(q(text)), ConversionError) << text;
        EXPECT_THROW(SqlDateShortLiteral(q(text)), ConversionError) << text;
    }
    EXPECT_THROW(SqlDateLiteral(QDate()), ConversionError);
}

// Uses a point and no grouping whatever the screen format is. Rounding goes half away from zero,
// so 0,0005 gives 0.001, and a value that rounds to zero loses its minus.
TEST(Biblioteca, SqlDecimal3HasThreeDecimalsAndAPoint)
{
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"12,5", "12.500"},
        {"-3", "-3.000"},
        {"0", "0.000"},
        {"1234567,8915", "1234567.892"},
        {"0,0005", "0.001"},
        {"-0,0005", "-0.001"},
        {"-0,0004", "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(SqlDecimal3(money(c.value))), c.expected) << c.value;
}

// Other helpers

TEST(Biblioteca, GridTitlePicksTheNthTitle)
{
    const struct {
        const char* definition;
        int n;
        const char* expected;
    } cases[] = {
        {"3@P@M@G@", 1, "P"},
        {"3@P@M@G@", 2, "M"},
        {"3@P@M@G@\r\n", 3, "G"},
        {"3@P@M@G@", 4, ""},
        {"3@P@M@G@", 0, ""},
        {"3@P@M@G@", -1, ""},
        {"2@AZUL@PRETO@\r\n", 2, "PRETO"},
        {"2@AZUL@PRETO@\r\n", 3, ""},
        {"4@P@M@G@\r\n", 4, ""}, // fewer titles than the count
        {"3@P@\r\n M@G@", 2, "M"},
        {" 2 @P@M@", 2, "M"},
        {"@P@M@", 1, ""},
        {"P@M@", 1, ""}, // a count that is not a number
        {"", 1, ""},
        {"3 P M G", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(GridTitle(q(c.definition), c.n)), c.expected) << c.definition << " " << c.n;
}

// The proportions are not kept: 4 by 2 becomes 8 by 6, and the red corner at (7, 5) shows the
// whole area is covered. Without a requested format the source's format stays.
TEST(Biblioteca, ResizeGraphicStretchesIntoTheRequestedFormat)
{
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage big = ResizeGraphic(red, 8, 6);
    EXPECT_EQ(big.size(), QSize(8, 6));
    EXPECT_EQ(big.format(), QImage::Format_RGB32);
    EXPECT_EQ(big.pixelColor(7, 5), QColor(Qt::red));

    QImage clear(2, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The target format has no alpha, so transparent pixels must turn white.
    const QImage forJpeg = ResizeGraphic(clear, 3, 3, QImage::Format_RGB32);
    EXPECT_EQ(forJpeg.format(), QImage::Format_RGB32);
    EXPECT_EQ(forJpeg.pixelColor(1, 1), QColor(Qt::white));
    const QImage kept = ResizeGraphic(clear, 3, 3);
    EXPECT_EQ(kept.format(), QImage::Format_ARGB32);
    EXPECT_EQ(kept.pixelColor(1, 1).alpha(), 0);

    // A null image or a zero width gives a null image back.
    EXPECT_TRUE(ResizeGraphic(QImage(), 3, 3).isNull());
    EXPECT_TRUE(ResizeGraphic(red, 0, 3).isNull());
}

// Case and other characters are unchanged. The accent may be part of the letter or a separate
// combining mark after it; both forms lose it.
TEST(Biblioteca, RemoveAccentsKeepsTheBaseLetters)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"AÇÚCAR CRISTAL", "ACUCAR CRISTAL"},
        {"Pão de Ló São João", "Pao de Lo Sao Joao"},
        {"àáâãäèéêëìíîïòóôõöùúûüçñ", "aaaaaeeeeiiiiooooouuuucn"},
        {"ÀÁÂÃÄÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÇÑ", "AAAAAEEEEIIIIOOOOOUUUUCN"},
        {"CAFE 500G 1/2", "CAFE 500G 1/2"},
        {"Cafe\u0301", "Cafe"}, // accent typed as a combining mark
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u8(RemoveAccents(q(c.text))), c.expected) << c.text;
}

TEST(Biblioteca, CenterPanelMovesOnlyHorizontally)
{
    // 500 and 201 leave 299, whose half is expected as 150, not 149. A panel wider than the form
    // gets a negative position and sticks out equally on both sides.
    const struct {
        int formWidth;
        int panelWidth;
        int expectedX;
    } cases[] = {
        {500, 201, 150},
        {501, 201, 150},
        {400, 500, -50},
    };
    for (const auto& c : cases) {
        QWidget form;
        form.resize(c.formWidth, 300);
        // Declared after its parent so that it is destroyed first; otherwise the form would delete
        // an object on the stack.
        QWidget panel(&form);
        panel.setGeometry(10, 40, c.panelWidth, 50);
        CenterPanel(&form, &panel);
        EXPECT_EQ(panel.pos(), QPoint(c.expectedX, 40)) << c.formWidth << " " << c.panelWidth;
    }
}

} // namespace
