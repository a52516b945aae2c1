/*
 * Checks the late-payment interest of an unpaid title: whether a preview exists, its figures, its
 * printed texts and how a typed rate is read. The table cases go through preview, and the three
 * text functions then format what it returned. All dates are counted from one fixed day, so the
 * results do not depend on the clock.
 */
#include "finance/TitleInterest.h"

#include "support/Money.h"

#include <gtest/gtest.h>

using testing_support::money;

namespace {

const QDate kToday(2026, 12, 13);

TEST(TitleInterest, PreviewOfAnOverdueTitle)
{
    const struct {
        const char* name;
        const char* value;
        const char* rate;
        int daysLate; // negative: not yet due
        bool shown;
        const char* days;
        const char* totalRate;
        const char* interest;
    } cases[] = {
        {"ten days late", "100,00", "0,33", 10, true, "  10 D/Venc.", "Tx total    3,30%", "        3,30"},
        {"one day late: the daily rate", "250,00", "0,33", 1, true, "   1 D/Venc.", "Tx total    0,33%", "        0,83"},
        {"to the cent, half away from zero", "10,05", "0,5", 1, true, "   1 D/Venc.", "Tx total    0,50%", "        0,05"},
        {"thousands grouped", "120.000,00", "1", 30, true, "  30 D/Venc.", "Tx total   30,00%", "   36.000,00"},
        {"due today", "100,00", "0,33", 0, false, "", "", ""},
        {"due later", "100,00", "0,33", -5, false, "", "", ""},
    };
    // The interest is value times days times daily rate: 100,00 at 0,33 for 10 days gives 3,30%
    // and 3,30. In the one-day case 250,00 gives 0,825, which must become 0,83.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = titleinterest::preview(money(c.value), money(c.rate), kToday.addDays(-c.daysLate), kToday);
        // Fatal on purpose, because the lines below dereference p.
        ASSERT_EQ(p.has_value(), c.shown);
        if (!p)
            continue;
        EXPECT_EQ(titleinterest::daysText(p->days), QString::fromUtf8(c.days));
        EXPECT_EQ(titleinterest::rateText(p->totalRate), QString::fromUtf8(c.totalRate));
        EXPECT_EQ(titleinterest::interestText(p->interest), QString::fromUtf8(c.interest));
    }
}

TEST(TitleInterest, NoDueDateNoPreview)
{
    EXPECT_FALSE(titleinterest::preview(money("100,00"), money("0,33"), std::nullopt, kToday));
}

TEST(TitleInterest, RateReading)
{
    const struct {
        const char* typed;
        // nullopt means the text is refused; a negative rate is accepted but read as 0.
        std::optional<const char*> rate;
    } cases[] = {
        {"0,33", "0,33"}, {"1.5", "1,5"}, {"-1", "0"}, {"abc", std::nullopt}, {"", std::nullopt}, {"0,3,3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto rate = titleinterest::readRate(QString::fromUtf8(c.typed));
        ASSERT_EQ(rate.has_value(), c.rate.has_value()) << c.typed;
        if (rate) {
            EXPECT_EQ(*rate, money(*c.rate)) << c.typed;
        }
    }
}

} // namespace
