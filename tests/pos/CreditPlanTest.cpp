/*
 * Checks the arithmetic and rules behind a credit sale, without a window or a database. Amounts
 * are text with a decimal comma, turned into Currency by money(). planFor() makes a plan with its
 * discount and surcharge applied, terms() gives compute() the rest, and the tests read back
 * instalments, coverage, refusals and the discount tag. The last test follows the same figures
 * into the CreditSale. adjust() has to come before compute(), because the instalments split the
 * adjusted sub-total.
 */
#include "pos/CreditPlan.h"

#include "pos/CreditSaleWriter.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace pos;

using testing_support::money;

namespace {

const QDate kToday(2026, 3, 10);

// Terminal 1, register 5, its next sale 42: the documents read "<form>15" "0042" and the instalment.
CreditPlan::Terms terms(const char* down, const char* saleType, std::optional<int> count, int interval = 30)
{
    CreditPlan::Terms t;
    t.down = money(down);
    t.saleType = QString::fromUtf8(saleType);
    // Without a value nothing is split: the cash case expects one row for the whole sub-total, its
    // document ending at 0042 with no instalment number.
    t.count = count;
    t.intervalDays = interval;
    t.terminal = 1;
    t.openCash = 5;
    // Padded to four digits in the document: the first instalment of a carnê joins 04, 15, 0042
    // and 01 into 0415004201.
    t.nextSequence = 42;
    t.today = kToday;
    return t;
}

CreditPlan planFor(const char* purchase, const char* discount = "0", const char* surcharge = "0")
{
    CreditPlan plan(money(purchase));
    plan.adjust(money(discount), money(surcharge));
    return plan;
}

} // namespace

// The result is rounded to cents: 100,00 plus 5,555 is 105,555 and becomes 105,56. A discount
// above the purchase gives a negative sub-total, not zero, so 50,00 less 60,00 stays at -10,00.
TEST(CreditPlan, TheSubtotalIsThePurchaseLessTheDiscountPlusTheSurchargeInCents)
{
    const struct {
        const char* purchase;
        const char* discount;
        const char* surcharge;
        const char* subtotal;
    } cases[] = {
        {"100,00", "0", "0", "100,00"},
        {"200,00", "10,00", "0", "190,00"},
        {"100,00", "0", "5,555", "105,56"},  // half a cent up
        {"99,995", "0", "0", "100,00"},      // the purchase as the billing screen showed it
        {"100,00", "12,50", "2,50", "90,00"},
        {"50,00", "60,00", "0", "-10,00"},   // refused at the confirmation, not here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.purchase) + " - " + c.discount + " + " + c.surcharge);
        const CreditPlan plan = planFor(c.purchase, c.discount, c.surcharge);
        EXPECT_EQ(plan.subtotal(), money(c.subtotal));
    }
    EXPECT_EQ(CreditPlan(money("80,00")).subtotal(), money("80,00")) << "nothing adjusted yet";
}

// The result is rounded to cents: 10% of 33,33 is 3,333 and gives 3,33, while 50% of 0,05 is 0,025
// and gives 0,03.
TEST(CreditPlan, APercentageIsAnAmountOfThePurchaseValue)
{
    const struct {
        const char* purchase;
        const char* rate;
        const char* amount;
    } cases[] = {
        {"200,00", "5", "10,00"},
        {"100,00", "10", "10,00"},
        {"33,33", "10", "3,33"},
        {"0,05", "50", "0,03"}, // 0,025 rounds away from zero
        {"100,00", "0", "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + "% of " + c.purchase);
        EXPECT_EQ(CreditPlan(money(c.purchase)).percentOfPurchase(money(c.rate)), money(c.amount));
    }
}

// What the down payment leaves is split into whole reais, and the first row takes the remainder:
// 100,00 less 30,00 is 70,00, three times 23,00 is 69,00, so the first instalment is 24,00. Due
// dates count days, not months: steps of 30 from 10 March fall on 9 April, 9 May and 8 June. Ten
// reais in twelve would leave less than one real each, so that plan is refused and has no rows.
TEST(CreditPlan, TheInstalmentsSplitTheSubtotalLeftAfterTheDownPayment)
{
    struct Row {
        const char* doc;
        QDate due;
        const char* value;
    };
    const struct {
        const char* name;
        const char* purchase;
        const char* discount;
        CreditPlan::Terms terms;
        bool accepted;
        std::vector<Row> rows;
        const char* caption;
        const char* difference;
    } cases[] = {
        {"a down payment and three instalments of a carnê", "100,00", "0", terms("30,00", "04-CARNE", 3), true,
         {{"0415004201", QDate(2026, 4, 9), "24,00"},
          {"0415004202", QDate(2026, 5, 9), "23,00"},
          {"0415004203", QDate(2026, 6, 8), "23,00"}},
         "Troco..", "0,00"},
        {"cash: the sub-total after the discount, due today", "200,00", "10,00", terms("0", "01-DINHEIRO", {}, 0), true,
         {{"01150042", kToday, "190,00"}}, "Troco..", "0,00"},
        {"every 15 days", "90,00", "0", terms("0", "05-CARTAO", 2, 15), true,
         {{"0515004201", QDate(2026, 3, 25), "45,00"}, {"0515004202", QDate(2026, 4, 9), "45,00"}}, "Troco..", "0,00"},
        {"a down payment of the whole sub-total leaves no instalment", "100,00", "0", terms("100,00", "04-CARNE", 3),
         true, {}, "Troco..", "0,00"},
        {"ten reais in twelve is refused", "10,00", "0", terms("0", "04-CARNE", 12), false, {}, "Faltando..", "10,00"},
        {"ten reais in five", "10,00", "0", terms("0", "04-CARNE", 5), true,
         {{"0415004201", QDate(2026, 4, 9), "2,00"},
          {"0415004202", QDate(2026, 5, 9), "2,00"},
          {"0415004203", QDate(2026, 6, 8), "2,00"},
          {"0415004204", QDate(2026, 7, 8), "2,00"},
          {"0415004205", QDate(2026, 8, 7), "2,00"}},
         "Troco..", "0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreditPlan plan = planFor(c.purchase, c.discount);
        EXPECT_EQ(plan.compute(c.terms), c.accepted);
        EXPECT_EQ(plan.instalments().refused, !c.accepted);
        ASSERT_EQ(plan.instalments().rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(plan.instalments().rows[i].doc, QString::fromLatin1(c.rows[i].doc)) << i;
            EXPECT_EQ(plan.instalments().rows[i].due, c.rows[i].due) << i;
            EXPECT_EQ(plan.instalments().rows[i].value, money(c.rows[i].value)) << i;
        }
        // Down payment and instalments together are held against the sub-total: 30,00 plus 70,00
        // covers 100,00 and leaves a difference of 0,00. The refused plan has neither, so its
        // whole 10,00 is missing.
        const Coverage cover = plan.coverage(c.terms.down);
        EXPECT_EQ(cover.caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(cover.difference, money(c.difference));
    }
}

// Choosing the type of sale: cash starts "AV", any other form one instalment.
TEST(CreditPlan, TheTypeOfSaleSetsTheInstalmentCount)
{
    const struct {
        const char* type;
        const char* count;
    } cases[] = {{"01-DINHEIRO", "AV"}, {"04-CARNE", "01"}, {"05-CARTAO", "01"}, {"", "01"}};
    for (const auto& c : cases)
        EXPECT_EQ(CreditPlan::instalmentCountFor(QString::fromLatin1(c.type)), QString::fromLatin1(c.count)) << c.type;
}

// setDueDate() returns the message to show, or an empty string when the date is taken. A refused
// date leaves the row as compute() set it. The day of the sale is accepted and the day before is
// not; the year may have two or four digits.
TEST(CreditPlan, ADueDateTypedByHandIsADateNotBeforeTheSale)
{
    const struct {
        const char* typed;
        const char* refusal; // empty: taken
        QDate due;           // of the first instalment afterwards
    } cases[] = {
        {"31/02/26", "Data de vencimento inválida: 31/02/26", QDate(2026, 4, 9)},
        {"abc", "Data de vencimento inválida: abc", QDate(2026, 4, 9)},
        {"", "Data de vencimento inválida: ", QDate(2026, 4, 9)},
        {"09/03/26", "O vencimento não pode ser anterior à data da venda.", QDate(2026, 4, 9)},
        {"10/03/26", "", kToday},
        {"20/05/2026", "", QDate(2026, 5, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CreditPlan plan = planFor("90,00");
        ASSERT_TRUE(plan.compute(terms("0", "04-CARNE", 3)));
        EXPECT_EQ(plan.setDueDate(0, QString::fromLatin1(c.typed), kToday), QString::fromUtf8(c.refusal));
        EXPECT_EQ(plan.instalments().rows[0].due, c.due);
        EXPECT_EQ(plan.instalments().rows[1].due, QDate(2026, 5, 9)) << "the other rows stay";
    }
    CreditPlan plan = planFor("90,00");
    ASSERT_TRUE(plan.compute(terms("0", "04-CARNE", 3)));
    // Three instalments are rows 0 to 2, so these lie just outside both ends. The empty answer is
    // the same as for a date taken and does not prove that a row changed.
    for (int row : {-1, 3})
        EXPECT_EQ(plan.setDueDate(row, QStringLiteral("20/05/26"), kToday), QString()) << "no such row: nothing to do";
}

// The plan is computed again at every confirmation: a date edited by hand
// stays while nothing it depends on changed, and goes with any change.
TEST(CreditPlan, AHandEditedDueDateLastsAsLongAsItsTerms)
{
    CreditPlan plan = planFor("90,00");
    ASSERT_TRUE(plan.compute(terms("0", "04-CARNE", 3)));
    ASSERT_EQ(plan.setDueDate(1, QStringLiteral("20/05/26"), kToday), QString());

    // Same terms and same sub-total: compute() has to keep its rows here, or confirming the sale
    // would lose the edited date.
    ASSERT_TRUE(plan.compute(terms("0", "04-CARNE", 3)));
    EXPECT_EQ(plan.instalments().rows[1].due, QDate(2026, 5, 20));

    plan.adjust(money("9,00"), Currency()); // a discount changes the sub-total
    ASSERT_TRUE(plan.compute(terms("0", "04-CARNE", 3)));
    EXPECT_EQ(plan.instalments().rows[1].due, QDate(2026, 5, 9));
    EXPECT_EQ(plan.instalments().sum(), money("81,00"));

    plan.clearInstalments(); // the type of sale is being chosen again
    EXPECT_TRUE(plan.instalments().rows.empty());
    EXPECT_FALSE(plan.instalments().refused);
}

// Three separate checks. discountRefusal() holds the discount against purchase plus surcharge, and
// equal is allowed. covers() counts the down payment and the computed instalments and tolerates a
// shortfall below half a cent: 0,0049 passes, 0,005 does not. discountTag() divides the discount
// by the purchase alone: 20,00 of 200,00 gives 0,100, and 110,00 of 100,00 gives 1,100.
TEST(CreditPlan, TheConfirmationRefusesADiscountAboveThePurchaseAndAnUncoveredSale)
{
    const struct {
        const char* name;
        const char* purchase;
        const char* discount;
        const char* surcharge;
        const char* down;
        std::optional<int> instalments; // a carnê computed before the checks; nothing: none computed
        const char* discountRefusal;
        bool covers;
        // An empty tag means no discount. No value means a discount that cannot be written as a
        // share, because the purchase is zero.
        std::optional<QString> tag;
    } cases[] = {
        {"paid whole by the down payment", "100,00", "0", "0", "100,00", {}, "", true, QString()},
        {"a cent short", "100,00", "0", "0", "99,99", {}, "", false, QString()},
        {"within half a cent", "100,00", "0", "0", "99,9951", {}, "", true, QString()},
        {"just over half a cent short", "100,00", "0", "0", "99,995", {}, "", false, QString()},
        {"instalments and a down payment", "100,00", "0", "0", "40,00", 3, "", true, QString()},
        {"a tenth off", "200,00", "20,00", "0", "0", 2, "", true, QStringLiteral("DSC:0,100  ")},
        {"the discount as large as purchase and surcharge", "100,00", "110,00", "10,00", "0", {}, "", true,
         QStringLiteral("DSC:1,100  ")},
        {"the discount above them", "100,00", "120,00", "10,00", "0", {},
         "O desconto não pode ser maior que o valor da compra.", true, QStringLiteral("DSC:1,200  ")},
        {"a discount with no purchase to share it from", "0", "5,00", "0", "0", {}, "", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreditPlan plan = planFor(c.purchase, c.discount, c.surcharge);
        if (c.instalments) {
            ASSERT_TRUE(plan.compute(terms(c.down, "04-CARNE", *c.instalments)));
        }
        EXPECT_EQ(plan.discountRefusal(), QString::fromUtf8(c.discountRefusal));
        // A discount of 120,00 on 100,00 plus 10,00 leaves -10,00, which a down payment of zero
        // covers, so covers() cannot stand in for discountRefusal().
        EXPECT_EQ(plan.covers(money(c.down)), c.covers);
        EXPECT_EQ(plan.discountTag(), c.tag);
    }
}

// What the writer stores is the plan the close showed.
TEST(CreditPlan, TheSaleStoresThePlansFigures)
{
    // The sub-total is 190,00. A down payment of 250,00 is stored as typed but taken at 190,00,
    // which leaves nothing to split although three instalments were asked for.
    const struct {
        const char* down;
        const char* taken;
        size_t instalments;
    } cases[] = {{"50,00", "50,00", 3}, {"250,00", "190,00", 0}, {"0", "0", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.down);
        CreditPlan plan = planFor("200,00", "10,00");
        ASSERT_TRUE(plan.compute(terms(c.down, "04-CARNE", 3)));
        CreditSale credit;
        plan.fill(credit, money(c.down));
        EXPECT_EQ(credit.sale.amount, money("200,00"));
        EXPECT_EQ(credit.sale.discount, money("10,00"));
        EXPECT_EQ(credit.sale.surcharge, Currency());
        EXPECT_EQ(credit.subtotal, money("190,00"));
        EXPECT_EQ(credit.discountTag, QStringLiteral("DSC:0,050  "));
        EXPECT_EQ(credit.downTyped, money(c.down));
        EXPECT_EQ(credit.downTaken, money(c.taken));
        ASSERT_EQ(credit.plan.size(), c.instalments);
        Currency sum;
        for (size_t i = 0; i < credit.plan.size(); ++i) {
            EXPECT_EQ(credit.plan[i].doc, plan.instalments().rows[i].doc);
            EXPECT_EQ(credit.plan[i].due, plan.instalments().rows[i].due);
            sum += credit.plan[i].value;
        }
        // The rule the stored sale keeps: instalments plus the down payment taken make the
        // sub-total. The typed amount would break it at 250,00.
        EXPECT_EQ(sum + credit.downTaken, credit.subtotal);
    }
}
