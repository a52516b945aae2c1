/*
 * Checks the rules of quote entry as plain functions, with no store and no window: reading a typed
 * code or a scale label, quantities, the cell list of a grid line, payment form and seller
 * entries, totals and the instalment plan. Most tests walk a table of cases, with amounts written
 * as decimal-comma text and turned into exact values by money(). The rules build on each other in
 * use: a parsed label yields a quantity, and stored entries are read back by the matching reader.
 */
#include "orders/QuoteRules.h"

#include "support/Money.h"

#include <gtest/gtest.h>

using namespace quoterules;
using testing_support::money;

namespace {

// One label and what it must give. Layouts 0 to 2 carry a price and 3 to 5 a weight; within each
// group the code takes four, five or six digits after the leading 2, and comes out padded to six.
struct LabelCase {
    const char* typed;
    int layout;
    const char* code;      // looked up
    const char* tableA;    // the product's price
    const char* quantity;  // nullptr: refused
};

class ScaleLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ScaleLabelTest, CutsTheCodeAndGivesTheQuantity)
{
    const LabelCase c = GetParam();
    const CodeEntry e = parseCode(QString::fromLatin1(c.typed), c.layout);
    // Fatal, because the label is dereferenced below and exists only when the text was recognised
    // as one.
    ASSERT_EQ(e.kind, CodeEntry::Label);
    EXPECT_EQ(e.code, QString::fromLatin1(c.code));
    const LabelQuantity q = labelQuantity(*e.label, money(c.tableA));
    // A refused label has no quantity to compare, so the case ends once the missing-price message
    // is checked.
    if (!c.quantity) {
        EXPECT_FALSE(q.quantity);
        EXPECT_EQ(q.error, missingPriceMessage());
        return;
    }
    ASSERT_TRUE(q.quantity) << q.error.toStdString();
    EXPECT_EQ(*q.quantity, money(c.quantity));
}

// Worked through for layout 2: "2001234012505" is the 2, the code 001234, the amount 01250 and a
// last digit that is not part of the amount. 12,50 over a price of 5,00 gives 2,5. With layout 5
// the same place in "2001234012345" holds 01234 grams, which is 1,234 kg.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ScaleLabelTest,
    ::testing::Values(
        // price labels: the amount in cents over the table-A price
        LabelCase{"2123400010007", 0, "001234", "4,00", "2,5"},
        LabelCase{"2012340010007", 1, "001234", "4,00", "2,5"},
        LabelCase{"2001234012505", 2, "001234", "5,00", "2,5"},
        LabelCase{"2001234000335", 2, "001234", "3,00", "0,11"},
        // weight labels: grams to kilograms whatever the price
        LabelCase{"2123400012507", 3, "001234", "9,90", "1,25"},
        LabelCase{"2012340012345", 4, "001234", "0,00", "1,234"},
        LabelCase{"2001234012345", 5, "001234", "1,00", "1,234"},
        // a price label of a product without a price divides by nothing: refused
        LabelCase{"2001234012505", 2, "001234", "0,00", nullptr},
        LabelCase{"2123400010007", 0, "001234", "0,00", nullptr}));

TEST(QuoteCodeTest, CodesAreNormalisedAndOnlyLabelShapesAreCut)
{
    // A label must have 13 characters, all of them digits, and start with 2; each of the last
    // three rows breaks one of these and stays a plain code. Short numbers are padded with zeros
    // to six digits, while "abc-1" is only trimmed and put in capitals.
    struct Case {
        const char* typed;
        CodeEntry::Kind kind;
        const char* code;
    } cases[] = {
        {"123", CodeEntry::Code, "000123"},
        {"0", CodeEntry::Code, "000000"},          // matches nothing: opens the search
        {"  abc-1 ", CodeEntry::Code, "ABC-1"},
        {"", CodeEntry::Empty, ""},
        {"   ", CodeEntry::Empty, ""},
        {"7891234567895", CodeEntry::Code, "7891234567895"}, // 13 digits not starting with 2
        {"2ABCDEFGHIJKL", CodeEntry::Code, "2ABCDEFGHIJKL"}, // a label's length but no label
        {"200123401250", CodeEntry::Code, "200123401250"},   // 12 digits
    };
    for (const Case& c : cases) {
        const CodeEntry e = parseCode(QString::fromLatin1(c.typed), 2);
        EXPECT_EQ(e.kind, c.kind) << c.typed;
        EXPECT_EQ(e.code, QString::fromLatin1(c.code)) << c.typed;
    }
}

TEST(QuoteQuantityTest, LeavingRefusesSixCharactersAndConfirmingSeven)
{
    // Two limits apply: leaving the field refuses six characters or more, confirming refuses seven
    // or more. "12,345" has six, so it is told on leaving but would pass a confirmation; "123,456"
    // has seven and fails both.
    struct Case {
        const char* typed;
        const char* after;
        bool told;
        bool confirmRefused;
    } cases[] = {
        {"2", "2", false, false},
        {"1,5", "1,5", false, false},
        {"1.5", "1.5", false, false},          // the dot reads as the decimal comma
        {"abc", "1", false, false},            // no number: 1 without a word
        {"", "1", false, false},
        {"12,345", "1", true, false},          // typed: refused on leaving; from a label it confirms
        {"123,456", "1", true, true},
    };
    for (const Case& c : cases) {
        const QuantityLeave l = leaveQuantity(QString::fromLatin1(c.typed));
        EXPECT_EQ(l.text, QString::fromLatin1(c.after)) << c.typed;
        EXPECT_EQ(!l.message.isEmpty(), c.told) << c.typed;
        // The message quotes what was typed, because by then the field has gone back to 1. Text
        // that is no number also becomes 1, but with no message.
        if (c.told) {
            EXPECT_EQ(l.message, QStringLiteral(" saida informada incorreta -> ") + QString::fromLatin1(c.typed));
        }
        // Confirming is asked about the original text, not the corrected one, so this limit is
        // checked apart from what leaving the field does.
        EXPECT_EQ(quantityTooLongToConfirm(QString::fromLatin1(c.typed)), c.confirmRefused) << c.typed;
    }
    EXPECT_EQ(readNumber(QStringLiteral("1.5")), money("1,5"));
    // A point is a decimal mark when it stands alone, but a thousands mark when a comma follows
    // it. Two commas make no number at all.
    EXPECT_EQ(readNumber(QStringLiteral("1.234,5")), money("1234,5")) << "a price typed with its thousands point";
    EXPECT_FALSE(readNumber(QStringLiteral("1,234,5")));
    // Quantities from a label are padded with blanks on the left to eight characters. The blanks
    // must not count towards the limit of seven, or no label quantity could be confirmed, which
    // the next check covers.
    EXPECT_EQ(labelQuantityText(money("1,234")), QStringLiteral("   1,234"));
    EXPECT_FALSE(quantityTooLongToConfirm(labelQuantityText(money("12,345"))));
}

TEST(QuoteCellListTest, OneEntryPerCellWithAQuantityRoundedToWholePieces)
{
    using Q = gridtext::Sheet::Quantity;
    EXPECT_EQ(cellList({{1, 2, money("3")}, {2, 2, money("2")}}), QStringLiteral("1,2,3:2,2,2:"));
    EXPECT_EQ(cellList({{1, 2, money("3")}, {2, 2, money("1")}}), QStringLiteral("1,2,3:2,2,1:"));
    // 2,5 rounds up to 3 and 1,4 down to 1, while the cell holding zero gets no entry. No cells at
    // all give an empty text.
    EXPECT_EQ(cellList({Q{1, 1, money("2,5")}, Q{1, 3, money("0")}, Q{3, 1, money("1,4")}}),
              QStringLiteral("1,1,3:3,1,1:"));
    EXPECT_EQ(cellList({}), QString());
    EXPECT_EQ(cellsTotal({{1, 2, money("3")}, {2, 2, money("2")}}), money("5"));
}

TEST(QuoteEntriesTest, PaymentFormsAndSellersAreReadBackFromTheirEntries)
{
    // Codes get at least two digits, and a longer one such as 120 is kept whole, so a reader has
    // to look for the dash and not count characters.
    EXPECT_EQ(listEntry(3, QStringLiteral("CARTAO")), QStringLiteral("03-CARTAO"));
    EXPECT_EQ(listEntry(120, QStringLiteral("BOLETO")), QStringLiteral("120-BOLETO"));
    // a 20-character name with its code is 23 characters and is read back whole
    const QString longName = QStringLiteral("CARTAO CREDITO 12X A");
    const auto whole = paymentFormOf(listEntry(12, longName));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->code, 12);
    EXPECT_EQ(whole->name, longName);

    // A blank entry stands for 1, DINHEIRO. An entry without a dash is a code with an empty name,
    // and one whose front is not a number gives no payment form.
    struct Case {
        const char* prazo;
        std::optional<int> code;
        const char* name;
    } cases[] = {
        {"03-CARTAO", 3, "CARTAO"},
        {"", 1, "DINHEIRO"},
        {"   ", 1, "DINHEIRO"},
        {"120-BOLETO", 120, "BOLETO"},
        {"07", 7, ""},
        {"XX-NADA", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto p = paymentFormOf(QString::fromLatin1(c.prazo));
        // Fatal, so that the comparisons below use a payment form only when one was expected and
        // found.
        ASSERT_EQ(p.has_value(), c.code.has_value()) << c.prazo;
        if (p) {
            EXPECT_EQ(p->code, *c.code) << c.prazo;
            EXPECT_EQ(p->name, QString::fromLatin1(c.name)) << c.prazo;
        }
    }

    // Sellers have no refusal: a blank entry or one without a number gives code 0, where a payment
    // form would fall back to 1 or be missing.
    struct Seller {
        const char* entry;
        int code;
    } sellers[] = {{"01-LOJA", 1}, {"105-MARIA", 105}, {"", 0}, {"LOJA", 0}, {"7", 7}};
    for (const Seller& s : sellers)
        EXPECT_EQ(sellerCodeOf(QString::fromLatin1(s.entry)), s.code) << s.entry;
}

// A line on promotion: list price 10,00, and 8,00 from 5 pieces on. The price argument is what the
// line charges and may differ from the list price. All such lines share the product name, so only
// the code tells them apart.
TallyLine promoted(const char* code, const char* qty, const char* price)
{
    return {QString::fromLatin1(code), money(qty), money(price), true, QStringLiteral("CAMISA"),
            money("10,00"), money("8,00"), money("5")};
}

TEST(QuoteTallyTest, PromotionsAndThePercentageDiscount)
{
    // The total is the subtotal less the whole discount, while the stored amount takes off the
    // percentage only and leaves the promotion out.
    struct Case {
        const char* what;
        std::vector<TallyLine> lines;
        int percent;
        const char* subtotal;
        const char* discount;
        const char* total;
        const char* stored;
    };
    const TallyLine plain{QStringLiteral("000009"), money("1"), money("200,00")};
    // "promotion and percentage" in numbers: 5 × 9,00 + 200,00 = 245,00; 10 % is 24,50 and the
    // promotion 5 × (10,00 − 8,00) = 10,00. That makes a discount of 34,50, a total of 210,50 and
    // 220,50 stored. In "lines rounded", 0,333 becomes 0,33 per line and gives 0,66; adding first
    // would give 0,67.
    const Case cases[] = {
        {"2 + 3 reach 5", {promoted("000001", "2", "10,00"), promoted("000001", "3", "10,00")}, 0, "50,00", "10,00",
         "40,00", "50,00"},
        {"2 + 2 stay below", {promoted("000001", "2", "10,00"), promoted("000001", "2", "10,00")}, 0, "40,00",
         "0,00", "40,00", "40,00"},
        {"10 % of 200,00", {plain}, 10, "200,00", "20,00", "180,00", "180,00"},
        // measured against the table-A price whatever the lines charge
        {"promotion and percentage", {promoted("000001", "5", "9,00"), plain}, 10, "245,00", "34,50", "210,50",
         "220,50"},
        {"other codes counted apart", {promoted("000001", "3", "10,00"), promoted("000002", "3", "10,00")}, 0,
         "60,00", "0,00", "60,00", "60,00"},
        // each line rounded to cents before it is added
        {"lines rounded", {{QStringLiteral("A"), money("0,333"), money("1,00")},
                           {QStringLiteral("A"), money("0,333"), money("1,00")}}, 0, "0,66", "0,00", "0,66", "0,66"},
        {"half a cent of discount", {{QStringLiteral("A"), money("1"), money("0,05")}}, 10, "0,05", "0,01", "0,04",
         "0,04"},
    };
    for (const Case& c : cases) {
        const Tally t = tally(c.lines, c.percent);
        EXPECT_EQ(t.subtotal, money(c.subtotal)) << c.what;
        EXPECT_EQ(t.discount(), money(c.discount)) << c.what;
        EXPECT_EQ(t.total(), money(c.total)) << c.what;
        EXPECT_EQ(t.stored(), money(c.stored)) << c.what;
    }
    // The total is set to the right in twelve characters, with two decimals and no thousands
    // point.
    EXPECT_EQ(totalText(money("1234,5")), QStringLiteral("     1234,50"));
}

TEST(QuotePlanTest, InstalmentsAreSplitDatedAndStoredWhole)
{
    const QDate today(2026, 3, 10);
    // A third of 100,00 is 33,33, which leaves one cent over; it goes on the first instalment. Due
    // dates step by the interval in days, not by calendar months.
    const QuotePlan three = plan(money("100,00"), QStringLiteral("03"), QStringLiteral("30"), today);
    ASSERT_FALSE(three.refused());
    ASSERT_EQ(three.rows.size(), 3u);
    const PlanRow expected[] = {{today.addDays(30), money("33,34")},
                                {today.addDays(60), money("33,33")},
                                {today.addDays(90), money("33,33")}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three.rows[i].due, expected[i].due);
        EXPECT_EQ(three.rows[i].value, expected[i].value);
    }
    // Each instalment is a cell of fixed width, blanks at its end included: date, value set to the
    // right, then four blanks. Trimming the text would break that width.
    EXPECT_EQ(three.text, QStringLiteral("09/04/26     33,34    09/05/26     33,33    08/06/26     33,33    "));

    // "AV" is a single payment due today: the interval of 30 is not applied, and there is no text
    // to store.
    const QuotePlan cash = plan(money("100,00"), QStringLiteral("AV"), QStringLiteral("30"), today);
    ASSERT_FALSE(cash.refused());
    ASSERT_EQ(cash.rows.size(), 1u);
    EXPECT_EQ(cash.rows[0].due, today);
    EXPECT_EQ(cash.rows[0].value, money("100,00"));
    EXPECT_TRUE(cash.text.isEmpty());

    // 12 × 83,33 is 999,96, so the four cents left over all go on the first instalment: 83,37. The
    // last is due after 12 × 15 = 180 days.
    const QuotePlan twelve = plan(money("1000,00"), QStringLiteral("12"), QStringLiteral("15"), today);
    ASSERT_FALSE(twelve.refused());
    EXPECT_EQ(twelve.text.size(), 12 * CellWidth);
    EXPECT_EQ(twelve.rows.front().value, money("83,37"));
    EXPECT_EQ(twelve.rows.back().due, today.addDays(180));
    Currency sum;
    for (const PlanRow& r : twelve.rows)
        sum += r.value;
    EXPECT_EQ(sum, money("1000,00"));

    // The interval must be a number above zero, and a blank choice or 13 is refused with the same
    // message. 0,05 in 12 parts is less than a cent each, which has a message of its own. A
    // refused plan leaves neither rows nor text behind.
    struct Refused {
        const char* total;
        const char* choice;
        const char* interval;
        QString message;
    } refused[] = {
        {"100,00", "03", "x", invalidPlanMessage()},
        {"100,00", "03", "", invalidPlanMessage()},
        {"100,00", "03", "0", invalidPlanMessage()},
        {"100,00", "13", "30", invalidPlanMessage()},
        {"100,00", "", "30", invalidPlanMessage()},
        {"0,05", "12", "30", zeroInstalmentMessage()},
        {"0,00", "02", "30", zeroInstalmentMessage()},
    };
    for (const Refused& r : refused) {
        const QuotePlan p = plan(money(r.total), QString::fromLatin1(r.choice), QString::fromLatin1(r.interval), today);
        EXPECT_EQ(p.error, r.message) << r.choice << " " << r.interval;
        EXPECT_TRUE(p.rows.empty()) << r.choice << " " << r.interval;
        EXPECT_TRUE(p.text.isEmpty()) << r.choice << " " << r.interval;
    }
}

} // namespace
