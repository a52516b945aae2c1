/*
 * Checks how a sale's remainder is split into dated, numbered instalments and how the result is
 * judged against the total. Inputs go to buildInstalmentPlan, which gives rows or a refusal;
 * planCoverage then sets those rows and the down payment against the sale. refreshInstalmentPlan
 * keeps an existing plan, hand edits included, while its inputs are unchanged and otherwise builds
 * it anew. The remaining tests cover the down payment alone, the discount tag and the texts for
 * counts and document stems.
 */
#include "pos/InstalmentPlan.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace pos;

using testing_support::money;

namespace {

// The amount to split is total minus down. An empty count stands for "AV", a single row for the
// whole remainder.
InstalmentPlanInputs inputs(const char* total, const char* down, std::optional<int> count, int interval, QDate today)
{
    InstalmentPlanInputs in;
    in.total = money(total);
    in.down = money(down);
    in.formCode = QStringLiteral("04");
    // These numbers give the stem 150042, so with form code 04 the expected documents begin with
    // 04150042.
    in.stem = planStem(1, 5, 42);
    in.count = count;
    in.intervalDays = interval;
    in.today = today;
    return in;
}

struct Row {
    // Empty for an "AV" row, whose document ends at the stem.
    const char* suffix; // after form code and stem
    QDate due;
    const char* value;
};

} // namespace

// The regular value is remaining / n rounded to a whole unit, and the first is what is left after
// n - 1 regular ones. For 100,00 in 3 that is 33,00 and 100,00 - 2 * 33,00 = 34,00, so the sum
// matches the remainder exactly.
TEST(InstalmentPlan, RegularInstalmentsAreWholeAmountsAndTheFirstTakesTheDifference)
{
    const struct {
        const char* remaining;
        int n;
        const char* first;
        const char* regular;
    } cases[] = {
        {"100,00", 3, "34,00", "33,00"},
        {"250,50", 4, "61,50", "63,00"}, // 62,625 rounds to 63
        {"200,00", 4, "50,00", "50,00"},
        {"80,00", 3, "26,00", "27,00"},  // 26,67 rounds to 27
        {"0,40", 1, "0,40", "0,00"},
        {"10,00", 12, "-1,00", "1,00"},  // 0,83 rounds to 1: the first would be negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.remaining) + " in " + std::to_string(c.n));
        // The split itself doesn't refuse a negative first instalment; buildInstalmentPlan does
        // that.
        const InstalmentSplit split = splitInstalments(money(c.remaining), c.n);
        EXPECT_EQ(split.first, money(c.first));
        EXPECT_EQ(split.regular, money(c.regular));
    }
}

// Row i falls i * interval days after today, counted in days and not in calendar months: 31
// January 2026 plus 30 days is 2 March. A plan whose first value would be zero or negative is
// refused whole, so the full amount is still missing. In 1,00 by 2 the half rounds up to 1,00 and
// leaves 0,00 for the first.
TEST(InstalmentPlan, RowsDocumentsDueDatesAndValues)
{
    const QDate march10(2026, 3, 10);
    const QDate jan31(2026, 1, 31);
    const struct {
        const char* name;
        InstalmentPlanInputs in;
        std::vector<Row> rows;
        const char* caption;
        const char* difference;
    } cases[] = {
        {"100,00 in 3 from 10 March",
         inputs("100,00", "0", 3, 30, march10),
         {{"01", QDate(2026, 4, 9), "34,00"}, {"02", QDate(2026, 5, 9), "33,00"}, {"03", QDate(2026, 6, 8), "33,00"}},
         "Troco..",
         "0,00"},
        {"100,00 in 3 after a down payment of 20,00",
         inputs("100,00", "20,00", 3, 30, march10),
         {{"01", QDate(2026, 4, 9), "26,00"}, {"02", QDate(2026, 5, 9), "27,00"}, {"03", QDate(2026, 6, 8), "27,00"}},
         "Troco..",
         "0,00"},
        {"250,50 after 50,50 in 4",
         inputs("250,50", "50,50", 4, 30, march10),
         {{"01", QDate(2026, 4, 9), "50,00"},
          {"02", QDate(2026, 5, 9), "50,00"},
          {"03", QDate(2026, 6, 8), "50,00"},
          {"04", QDate(2026, 7, 8), "50,00"}},
         "Troco..",
         "0,00"},
        {"30 days across the end of January and of February",
         inputs("90,00", "0", 3, 30, jan31),
         {{"01", QDate(2026, 3, 2), "30,00"}, {"02", QDate(2026, 4, 1), "30,00"}, {"03", QDate(2026, 5, 1), "30,00"}},
         "Troco..",
         "0,00"},
        {"30 days across a leap February and the end of the year",
         inputs("20,00", "0", 2, 30, QDate(2028, 1, 31)),
         {{"01", QDate(2028, 3, 1), "10,00"}, {"02", QDate(2028, 3, 31), "10,00"}},
         "Troco..",
         "0,00"},
        {"AV: the whole remainder due today, no number",
         inputs("75,30", "5,30", std::nullopt, 0, march10),
         {{"", march10, "70,00"}},
         "Troco..",
         "0,00"},
        {"a down payment above the total leaves no instalment",
         inputs("100,00", "120,00", 3, 30, march10),
         {},
         "Troco..",
         "20,00"},
        {"10,00 in 12 is refused",
         inputs("10,00", "0", 12, 30, march10),
         {},
         "Faltando..",
         "10,00"},
        {"1,00 in 2 is refused: regular 1,00 leaves the first at zero",
         inputs("1,00", "0", 2, 30, march10),
         {},
         "Faltando..",
         "1,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstalmentPlan plan = buildInstalmentPlan(c.in);
        // The sizes must agree before both lists are indexed together.
        ASSERT_EQ(plan.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(plan.rows[i].doc, QStringLiteral("04150042") + QString::fromLatin1(c.rows[i].suffix));
            EXPECT_EQ(plan.rows[i].due, c.rows[i].due);
            EXPECT_EQ(plan.rows[i].value, money(c.rows[i].value));
            // Holds for the first row as well, which is the one that rounding can push to zero or
            // below.
            EXPECT_GT(plan.rows[i].value, Currency());
        }
        const Coverage cover = planCoverage(c.in.total, c.in.down, plan);
        EXPECT_EQ(cover.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(cover.difference, money(c.difference));
        // The yes-or-no answer has to agree with the coverage shown to the user.
        EXPECT_EQ(planCoversSale(c.in.total, c.in.down, plan), !cover.short_);
    }
    // An empty row list alone doesn't prove a refusal, because a down payment above the total
    // leaves no rows either.
    EXPECT_TRUE(buildInstalmentPlan(inputs("10,00", "0", 12, 30, march10)).refused);
}

TEST(InstalmentPlan, DueDatesEditedByHandSurviveUntilAnInputChanges)
{
    const InstalmentPlanInputs in = inputs("100,00", "0", 3, 30, QDate(2026, 3, 10));
    InstalmentPlan plan = buildInstalmentPlan(in);
    // The computed date was 9 May, so the edit can be told from a rebuilt row.
    plan.rows[1].due = QDate(2026, 5, 15);

    const InstalmentPlan same = refreshInstalmentPlan(plan, in);
    ASSERT_EQ(same.rows.size(), 3u);
    EXPECT_EQ(same.rows[1].due, QDate(2026, 5, 15));
    // Moving one date doesn't shift the rows after it.
    EXPECT_EQ(same.rows[2].due, QDate(2026, 6, 8));

    // Each copy differs from the original in one field, so each field is shown to trigger the
    // rebuild by itself; for the total, one cent is enough.
    InstalmentPlanInputs otherDown = in;
    otherDown.down = money("10,00");
    InstalmentPlanInputs otherInterval = in;
    otherInterval.intervalDays = 28;
    InstalmentPlanInputs otherCount = in;
    otherCount.count = 2;
    InstalmentPlanInputs otherForm = in;
    otherForm.formCode = QStringLiteral("05");
    InstalmentPlanInputs otherTotal = in;
    otherTotal.total = money("100,01");
    for (const InstalmentPlanInputs& changed : {otherDown, otherInterval, otherCount, otherForm, otherTotal}) {
        const InstalmentPlan fresh = refreshInstalmentPlan(plan, changed);
        ASSERT_GE(fresh.rows.size(), 2u);
        // The second row is back at two intervals from today: 5 May with 28 days, 9 May with 30,
        // never the edited 15 May.
        EXPECT_EQ(fresh.rows[1].due, changed.today.addDays(2 * changed.intervalDays));
    }
}

// An exact down payment reads "Faltando.." with 0,00 here, while planCoverage shows "Troco.." for
// a plan that covers the sale exactly.
TEST(InstalmentPlan, DownPaymentAloneAndTakenAmount)
{
    const struct {
        const char* total;
        const char* down;
        const char* caption;
        const char* difference;
        // The down payment held between zero and the total: 120,00 on 100,00 takes 100,00, and
        // -5,00 takes nothing.
        const char* taken;
    } cases[] = {
        {"100,00", "0", "Faltando..", "100,00", "0,00"},
        {"100,00", "30,00", "Faltando..", "70,00", "30,00"},
        {"100,00", "100,00", "Faltando..", "0,00", "100,00"}, // only a down payment above the total shows change
        {"100,00", "120,00", "Troco..", "20,00", "100,00"},
        {"100,00", "-5,00", "Faltando..", "105,00", "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.down);
        const Coverage cover = downPaymentCoverage(money(c.total), money(c.down));
        EXPECT_EQ(cover.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(cover.difference, money(c.difference));
        EXPECT_EQ(downPaymentTaken(money(c.total), money(c.down)), money(c.taken));
    }
}

TEST(InstalmentPlan, DiscountTagIsTheShareOfThePurchaseValue)
{
    const struct {
        const char* discount;
        const char* purchase;
        // A fraction with three decimals, not a percentage: 10,00 of 200,00 gives 0,050. The two
        // trailing spaces belong to the tag.
        const char* tag;
    } cases[] = {
        {"10,00", "100,00", "DSC:0,100  "},
        {"10,00", "200,00", "DSC:0,050  "},
        {"1,00", "3,00", "DSC:0,333  "},
        {"2,00", "3,00", "DSC:0,667  "},
        {"0", "100,00", ""},
        {"0", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(discountTag(money(c.discount), money(c.purchase)), QString::fromLatin1(c.tag));
    }
    // With no purchase value there is no share to compute, so the result is empty. A zero discount
    // is different: it yields an empty text, even over a zero purchase.
    EXPECT_FALSE(discountTag(money("5,00"), Currency()).has_value());
}

TEST(InstalmentPlan, InstalmentCountsAndDocumentStem)
{
    // "AV" plus "01" to "12".
    EXPECT_EQ(instalmentCountItems().size(), 13);
    EXPECT_EQ(instalmentCountItems().first(), QStringLiteral("AV"));
    EXPECT_EQ(instalmentCountItems().last(), QStringLiteral("12"));
    // "AV" and a text outside the list both give no count, so the result alone can't tell them
    // apart.
    EXPECT_FALSE(instalmentCount(QStringLiteral("AV")).has_value());
    EXPECT_EQ(instalmentCount(QStringLiteral("01")), 1);
    EXPECT_EQ(instalmentCount(QStringLiteral("12")), 12);
    EXPECT_FALSE(instalmentCount(QStringLiteral("13")).has_value());
    // Only the third number is padded, to four digits: 1, 5 and 0042. Longer numbers are kept
    // whole, as 12345 shows below.
    EXPECT_EQ(planStem(1, 5, 42), QStringLiteral("150042"));
    EXPECT_EQ(planStem(12, 105, 12345), QStringLiteral("1210512345"));
}
