/*
 * Tests the rules for settling several titles at once, without a database or a window. Typed text
 * becomes an amount or a rate, the rate and the due date give each marked title's interest, and
 * the totals add up principal and interest into the amount proposed. Another rule finds the title
 * that takes an excess, and the receipt is laid out from one input struct. The current day is
 * handed to the rules as an argument, so results do not depend on when the tests run.
 */
#include "finance/MultiSettlement.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace multisettlement;

namespace {

const QDate kToday{2026, 12, 13};

TEST(MultiSettlementRules, AnAmountTakesAPointAsTheCommaUnlessItHasOne)
{
    // With a comma present, points are thousands marks and must stand in front of groups of three:
    // "1.234,56" reads as 1234,56 but "1.23,45" does not read. Without a comma a lone point takes
    // its place, so "12.5" is 12,5.
    struct Case {
        const char* typed;
        std::optional<const char*> read;
    } cases[] = {
        {"1.234,56", "1234,56"}, {"12.5", "12,5"}, {" 303,00 ", "303"}, {"1.000.000,5", "1000000,5"},
        {"7", "7"},              {"", std::nullopt}, {"abc", std::nullopt}, {"1,2,3", std::nullopt},
        {"1,234,56", std::nullopt}, {"1.23,45", std::nullopt}, // a misplaced group is no thousands mark
    };
    for (const Case& c : cases) {
        const std::optional<Currency> got = readAmount(QString::fromUtf8(c.typed));
        // Stops the test on a mismatch, as the lines below dereference both values.
        ASSERT_EQ(got.has_value(), c.read.has_value()) << c.typed;
        if (c.read) {
            EXPECT_EQ(*got, money(*c.read)) << c.typed;
        }
    }
}

TEST(MultiSettlementRules, ARateThatIsNegativeOrNoNumberIsZero)
{
    EXPECT_EQ(readRate(QStringLiteral("-1")), Currency());
    EXPECT_EQ(readRate(QStringLiteral("x")), Currency());
    EXPECT_EQ(readRate(QStringLiteral("2.5")), money("2,5"));
}

TEST(MultiSettlementRules, MonthlyInterestRunsFromTheDayAfterTheDueDate)
{
    // Interest is value × rate × days overdue / 3000, the rate being a monthly percentage over 30
    // days: 300 × 2 × 15 / 3000 = 3. On the due date itself, before it or without one it is 0.
    struct Case {
        const char* value;
        const char* rate;
        std::optional<int> daysOverdue; // nothing: no due date
        const char* interest;
    } cases[] = {
        {"300", "2", 15, "3"},       {"300", "2", 0, "0"},          {"300", "2", -5, "0"},
        {"300", "2", std::nullopt, "0"}, {"300", "0", 15, "0"},     {"100", "3", 30, "3"},
        // 100 × 1 × 1 / 3000 = 0,033333… to four places.
        {"100", "1", 1, "0,0333"},
        // Halves go to the even neighbour: 0,00005 to 0 and 0,00015 to 0,0002.
        {"0,15", "1", 1, "0"},       {"0,45", "1", 1, "0,0002"},
    };
    for (const Case& c : cases) {
        // The sign turns days overdue into a date: 15 gives a due date 15 days ago, and -5 one
        // that is still 5 days ahead.
        const std::optional<QDate> due =
            c.daysOverdue ? std::optional(kToday.addDays(-*c.daysOverdue)) : std::nullopt;
        EXPECT_EQ(titleInterest(money(c.value), due, money(c.rate), kToday), money(c.interest))
            << c.value << " at " << c.rate << " for " << c.daysOverdue.value_or(-999);
    }
}

TEST(MultiSettlementRules, TheTotalsCountOnlyTheMarkedTitlesAndProposePrincipalPlusInterest)
{
    // The first title earns 100 × 3 × 30 / 3000 = 3. The second is not yet due, so it adds 200 to
    // the principal and no interest. The third is unmarked; if counted, it would show at once in
    // both sums.
    std::vector<Line> lines = {
        {.id = 1, .vencimento = kToday.addDays(-30), .valor = money("100"), .marked = true},
        {.id = 2, .vencimento = kToday.addDays(5), .valor = money("200"), .marked = true},
        {.id = 3, .vencimento = kToday.addDays(-60), .valor = money("999"), .marked = false},
    };
    const Totals t = totals(lines, QStringLiteral("3"), kToday);
    EXPECT_EQ(t.principal, money("300"));
    EXPECT_EQ(t.interest, money("3"));
    EXPECT_EQ(t.proposed(), money("303"));
    // A rate that does not read leaves the interest out, never the principal.
    EXPECT_EQ(totals(lines, QStringLiteral("abc"), kToday).interest, Currency());
    EXPECT_EQ(totals(lines, QStringLiteral("abc"), kToday).principal, money("300"));
}

TEST(MultiSettlementRules, TheLastMarkedTitleInDueOrderTakesTheExcess)
{
    // The list is in due-date order, then ID: equal dates put the higher ID last.
    std::vector<Line> lines = {
        {.id = 4, .vencimento = kToday, .marked = true},
        {.id = 9, .vencimento = kToday, .marked = true},
        {.id = 2, .vencimento = kToday.addDays(3), .marked = false},
    };
    // The result is a position in the list, not an ID: 1 is the title with ID 9. The later title
    // at position 2 is skipped because it is not marked.
    EXPECT_EQ(lastMarked(lines), 1u);
    lines[1].marked = false;
    EXPECT_EQ(lastMarked(lines), 0u);
    lines[0].marked = false;
    EXPECT_FALSE(lastMarked(lines).has_value());
}

// Builds one fixed receipt input, varying only the interest paid. The day and time are constants
// because the whole text is compared with a stored copy. The stray blanks in the company and city
// and the long address put the layout's handling of untidy data into that comparison.
ReceiptInput receiptOf(Currency excess)
{
    ReceiptInput in;
    in.company = QStringLiteral("  COMERCIAL SOL NASCENTE DE UTILIDADES DOMESTICAS LTDA");
    in.address = QStringLiteral("RUA DAS PALMEIRAS, 120");
    in.city = QStringLiteral("CAMPINAS ");
    in.state = QStringLiteral("SP");
    in.customerCode = 57;
    in.nome = QStringLiteral("MARIA APARECIDA DOS SANTOS");
    in.endereco = QStringLiteral("AV. BRASIL, 1500 - APTO 12 - BLOCO B - JARDIM");
    in.cidade = QStringLiteral("CAMPINAS");
    in.estado = QStringLiteral("SP");
    in.fone = QStringLiteral("(19) 3232-4545");
    in.now = QDateTime(kToday, QTime(14, 5, 31));
    in.caixa = 12;
    in.terminal = 2;
    in.titles = {{.id = 1, .duplicata = QStringLiteral("03.000000101"), .vencimento = QDate(2026, 11, 13),
                  .valor = money("100")},
                 {.id = 2, .duplicata = QStringLiteral("03.000000102"), .vencimento = QDate(2026, 12, 18),
                  .valor = money("1.200,00")}};
    in.typedDate = QStringLiteral("13/12/2026");
    // Has to match the two titles above, 100 + 1.200 = 1.300, since the principal is set by hand
    // and not summed here.
    in.principal = money("1.300,00");
    in.excess = excess;
    in.amount = in.principal + excess;
    return in;
}

TEST(MultiSettlementRules, TheReceiptListsTheTitlesAndTheInterestPaid)
{
    const QByteArray text = receipt(receiptOf(money("3"))).join(QStringLiteral("\n")).toUtf8();
    EXPECT_EQ(text, GOLDEN("multi_settlement_receipt.txt", text));
}

TEST(MultiSettlementRules, TheReceiptHasNoInterestLineWhenThePrincipalWasPaid)
{
    const QStringList lines = receipt(receiptOf(Currency()));
    // No line may mention interest at all, not even as a zero amount, when the excess is 0.
    EXPECT_FALSE(lines.filter(QStringLiteral("JUROS")).size()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("VALOR PAGO: R$ 1.300,00")));
}

TEST(MultiSettlementRules, TheReceiptEndsWithThePaperAdvanceOfTheSettings)
{
    // Without a setting three empty lines follow; a set value is taken as it is, and a negative
    // one counts as 0.
    struct Case {
        std::optional<int> advance;
        int emptyAtEnd;
    } cases[] = {{std::nullopt, 3}, {0, 0}, {-2, 0}, {5, 5}};
    for (const Case& c : cases) {
        ReceiptInput in = receiptOf(Currency());
        in.paperAdvance = c.advance;
        const QStringList lines = receipt(in);
        int empty = 0;
        // Counts back from the end and stops at the first line with text, so blank lines inside
        // the receipt do not enter the count.
        for (int i = int(lines.size()) - 1; i >= 0 && lines[i].isEmpty(); --i)
            ++empty;
        EXPECT_EQ(empty, c.emptyAtEnd) << c.advance.value_or(-99);
        // Steps over the counted blanks to the last printed line. It must be the cashier's
        // signature in each case, so the paper advance adds nothing but empty lines after it.
        EXPECT_EQ(lines[lines.size() - 1 - empty], QStringLiteral("ASS. CAIXA ___________________________"));
    }
}

} // namespace
