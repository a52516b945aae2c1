/*
 * Runs the sale arithmetic through tables of cases, from the price of one unit to the totals of a
 * sale, then box rounding, customer credit and percent discounts. Quantities and amounts are text
 * with a decimal comma that money() parses, and tests on whole lines build a PedidoLine through
 * makeLine(). A line is rounded to cents one time, halves away from zero, and totals add the
 * rounded lines. The tests need no database.
 */
#include "pos/SaleArithmetic.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace pos;

using testing_support::money;

namespace {

// Rows are filled by position, so a member inserted in the middle would shift the values of the
// rows that use this type.
struct LineCase {
    const char* code;
    const char* qty;
    const char* list;  // SEMDESCONTO
    const char* price; // Valor
    const char* flag;  // ATIVAPROM
    const char* promo; // PROMOCAO
    int limit;         // LIMITE
};

// Fields not set here, such as ID and Nome, keep what PedidoLine starts with.
PedidoLine makeLine(const LineCase& c)
{
    PedidoLine l;
    l.Codigo = QString::fromLatin1(c.code);
    l.Quantidade = money(c.qty);
    l.SEMDESCONTO = money(c.list);
    l.Valor = money(c.price);
    l.ATIVAPROM = QString::fromLatin1(c.flag);
    l.PROMOCAO = money(c.promo);
    l.LIMITE = c.limit;
    return l;
}

} // namespace

TEST(SaleArithmetic, ListPriceComesFromTheChosenTable)
{
    const ProductPrices prices{money("10,00"), money("11,50"), money("9,75")};
    const struct {
        int index;
        const char* expected;
    } cases[] = {{0, "10,00"}, {1, "11,50"}, {2, "9,75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const std::optional<PriceTable> table = priceTableAt(c.index);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(tablePrice(prices, *table), money(c.expected));
    }
    // One step past either end of the range 0 to 2 gives no table, not the nearest one.
    EXPECT_FALSE(priceTableAt(-1).has_value());
    EXPECT_FALSE(priceTableAt(3).has_value());
}

TEST(SaleArithmetic, PromotionalPriceFromTheMinimumQuantity)
{
    const ProductPrices prices{money("10,00"), money("12,00"), money("9,00")};
    // The quantity is compared by its size and without rounding: 2,999 stays below 3 and pays
    // 10,00, while -3 reaches it and pays 8,00. With a minimum of 0 a quantity of 1 gets the
    // promotion but a quantity of 0 does not. A promotional price of zero or less is ignored even
    // when the minimum is met.
    const struct {
        bool active;
        const char* promo;
        int minimum;
        PriceTable table;
        const char* qty;
        const char* expected;
    } cases[] = {
        {true, "8,00", 3, PriceTable::Valor, "3", "8,00"},
        {true, "8,00", 3, PriceTable::Valor, "5", "8,00"},
        {true, "8,00", 3, PriceTable::Valor, "2", "10,00"},
        {true, "8,00", 3, PriceTable::Valor, "2,999", "10,00"},  // weighed just short of the minimum
        {true, "8,00", 3, PriceTable::Valor1, "2", "12,00"},
        {true, "8,00", 3, PriceTable::Valor2, "4", "8,00"},
        {false, "8,00", 3, PriceTable::Valor, "5", "10,00"},
        {true, "8,00", 0, PriceTable::Valor, "1", "8,00"},       // no minimum: always on
        {true, "0,00", 0, PriceTable::Valor, "1", "10,00"},      // blank promotional price is no giveaway
        {true, "-1,00", 3, PriceTable::Valor, "3", "10,00"},
        {true, "8,00", 3, PriceTable::Valor, "-3", "8,00"},      // refunded at the price it was sold for
        {true, "8,00", 3, PriceTable::Valor, "-2", "10,00"},
        {true, "8,00", 0, PriceTable::Valor, "0", "10,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.promo) + " min " + std::to_string(c.minimum) + " qty " + c.qty);
        const Promotion promotion{money(c.promo), c.minimum, c.active};
        EXPECT_EQ(chargedUnitPrice(prices, c.table, promotion, money(c.qty)), money(c.expected));
    }
}

TEST(SaleArithmetic, PromotionFlagIsReadFromTheLine)
{
    // A blank before the S is tolerated, and an empty flag means no promotion.
    const struct {
        const char* flag;
        bool active;
    } cases[] = {{"S", true}, {"N", false}, {"", false}, {" S", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        EXPECT_EQ(promotionOf(makeLine({"000001", "1", "10", "10", c.flag, "8", 3})).active, c.active);
    }
    const Promotion p = promotionOf(makeLine({"000001", "1", "10", "10", "S", "7,90", 4}));
    EXPECT_EQ(p.price, money("7,90"));
    EXPECT_EQ(p.minimumQuantity, 4);
}

TEST(SaleArithmetic, ReturnLinesAlwaysCarryANonPositivePrice)
{
    // On a DEV# code the typed sign does not matter: 5,00 and -5,00 both become -5,00. Product and
    // kit codes keep the price as typed.
    const struct {
        const char* code;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"DEV#000123", "5,00", "-5,00"},
        {"DEV#000123", "-5,00", "-5,00"},
        {"000123", "5,00", "5,00"},
        {"/0007", "30,00", "30,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(lineUnitPrice(QString::fromLatin1(c.code), money(c.typed)), money(c.expected));
    }
}

TEST(SaleArithmetic, LineTotalsAreRoundedToCentsOnce)
{
    // Rounding happens one time, on the full product: 0,0099 x 0,50 is 0,00495 and gives 0,00,
    // while going through four decimals first would make it 0,0050 and then 0,01. The discount is
    // the rounded list total less the rounded total: 1,5 x 9,99 gives 14,99, less 11,24 leaves
    // 3,75.
    const struct {
        LineCase line;
        const char* unit;
        const char* total;
        const char* discount;
    } cases[] = {
        {{"000123", "2", "10,00", "9,00", "N", "0", 0}, "9,00", "18,00", "2,00"},
        {{"000200", "1,234", "39,90", "39,90", "N", "0", 0}, "39,90", "49,24", "0,00"},     // weighed
        {{"000201", "0,505", "1,00", "1,00", "N", "0", 0}, "1,00", "0,51", "0,00"},          // exact half cent
        {{"000202", "-1,005", "1,00", "1,00", "N", "0", 0}, "1,00", "-1,01", "0,00"},        // symmetric for returns
        {{"000203", "0,0099", "0,50", "0,50", "N", "0", 0}, "0,50", "0,00", "0,00"},         // 0,00495: not 0,01
        {{"000300", "3", "10,00", "10,00", "S", "8,00", 3}, "8,00", "24,00", "6,00"},
        {{"000300", "2", "10,00", "10,00", "S", "8,00", 3}, "10,00", "20,00", "0,00"},
        {{"000301", "1,5", "9,99", "9,99", "S", "7,49", 1}, "7,49", "11,24", "3,75"},        // 11,235 and 14,985
        {{"DEV#000123", "2", "0", "-5,00", "", "0", 0}, "-5,00", "-10,00", "0,00"},
        {{"000123", "-2", "5,00", "5,00", "N", "0", 0}, "5,00", "-10,00", "0,00"},
        {{"/0007", "1", "0", "30,00", "", "0", 0}, "30,00", "30,00", "0,00"},                // kit: no list price
        {{"000124", "1", "10,00", "12,00", "N", "0", 0}, "12,00", "12,00", "-2,00"},         // priced above the list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.code) + " x " + c.line.qty);
        const LineAmounts a = lineAmounts(makeLine(c.line));
        EXPECT_EQ(a.unitPrice, money(c.unit));
        EXPECT_EQ(a.total, money(c.total));
        // Without a list price, as for the kit, the discount is zero and not 0 - 30,00. A price
        // above the list gives a negative one: 10,00 - 12,00 = -2,00.
        EXPECT_EQ(a.discount, money(c.discount));
        // Holds to the cent, so for the kit the list total has to equal the 30,00 charged.
        EXPECT_EQ(a.listTotal, a.total + a.discount);
    }
}

TEST(SaleArithmetic, ServiceOrderLineAddsItsRoundedPartsAndServices)
{
    // The line and its items are rounded one by one before adding: three items of 0,3333 make 3 x
    // 0,33 = 0,99, not 1,00. In the last row 0,005 and 0,5 x 0,01 each become 0,01, which gives
    // 0,02.
    const struct {
        const char* qty;
        const char* price;
        std::vector<std::pair<const char*, const char*>> items;
        const char* expected;
    } cases[] = {
        {"1", "0", {{"1", "5,00"}, {"1", "5,00"}, {"2", "30,00"}}, "70,00"},
        {"1", "15,00", {}, "15,00"},
        {"1", "0", {{"1", "0,3333"}, {"1", "0,3333"}, {"1", "0,3333"}}, "0,99"},
        {"1", "0,005", {{"0,5", "0,01"}}, "0,02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<QuantityPrice> items;
        for (const auto& [q, p] : c.items)
            items.push_back({money(q), money(p)});
        const Currency total = serviceOrderTotal(money(c.qty), money(c.price), items);
        EXPECT_EQ(total, money(c.expected));

        // The line itself neither discounts nor promotes.
        PedidoLine order = makeLine({"\\12", c.qty, "0", c.price, "S", "0,01", 0});
        // lineAmounts adds the extras to the line's own amount, so that amount is taken off first:
        // 0,02 - 0,01 = 0,01 in the last row. If the promotion of 0,01 set on this line applied,
        // the first row would come to 70,01.
        const Currency extras = total - amountInCents(order.Quantidade, order.Valor);
        const LineAmounts a = lineAmounts(order, extras);
        EXPECT_EQ(a.total, total);
        EXPECT_EQ(a.discount, Currency());
    }
}

TEST(SaleArithmetic, SaleTotalIsTheSumOfRoundedLines)
{
    // Two lines of 0,505 at 1,00 make 0,51 + 0,51 = 1,02, where rounding the sum would give 1,01.
    // Gross is net plus discount: in the last case 18,00 + 24,00 = 42,00 net and 2,00 + 6,00 =
    // 8,00 off make 50,00. A return lowers net and gross alike.
    const struct {
        const char* name;
        std::vector<LineCase> lines;
        const char* net;
        const char* discount;
        const char* gross;
    } cases[] = {
        {"empty", {}, "0", "0", "0"},
        {"thirds",
         {{"000001", "1", "0,3333", "0,3333", "N", "0", 0},
          {"000002", "1", "0,3333", "0,3333", "N", "0", 0},
          {"000003", "1", "0,3333", "0,3333", "N", "0", 0}},
         "0,99", "0", "0,99"},
        {"weighed halves",
         {{"000010", "0,505", "1,00", "1,00", "N", "0", 0}, {"000011", "0,505", "1,00", "1,00", "N", "0", 0}},
         "1,02", "0", "1,02"},
        {"with a return",
         {{"000001", "1", "10,00", "10,00", "N", "0", 0},
          {"000002", "1", "10,00", "10,00", "N", "0", 0},
          {"DEV#000123", "2", "0", "-5,00", "", "0", 0}},
         "10,00", "0", "10,00"},
        {"discount and promotion",
         {{"000123", "2", "10,00", "9,00", "N", "0", 0}, {"000300", "3", "10,00", "10,00", "S", "8,00", 3}},
         "42,00", "8,00", "50,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PedidoLine> lines;
        for (const LineCase& l : c.lines)
            lines.push_back(makeLine(l));
        const SaleTotals t = saleTotals(lines);
        EXPECT_EQ(t.net, money(c.net));
        EXPECT_EQ(t.discount, money(c.discount));
        EXPECT_EQ(t.gross, money(c.gross));
        EXPECT_EQ(t.lines, int(lines.size()));
    }
}

TEST(SaleArithmetic, QuantityLimit)
{
    // The size is rounded to a whole number before it is compared: 99999,4 counts as 99999 and
    // passes, 99999,5 becomes 100000 and fails. The sign plays no part.
    const struct {
        const char* qty;
        bool ok;
    } cases[] = {
        {"1", true}, {"99999", true}, {"99999,4", true}, {"99999,5", false},
        {"100000", false}, {"-99999", true}, {"-100000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qty);
        EXPECT_EQ(quantityWithinLimit(money(c.qty)), c.ok);
    }
}

TEST(SaleArithmetic, QuantityIsRaisedToWholeBoxes)
{
    // The box count is raised whenever whole boxes would fall short: 6 / 2,5 = 2,4 gives 3 boxes,
    // or 7,5. Negative quantities grow in size, so -6 gives -3 boxes and not -2. A quantity of
    // zero is a valid result of 0 boxes, whereas a unit other than CX or a content of zero or less
    // gives no result.
    const struct {
        const char* qty;
        const char* unit;
        const char* content;
        bool rounded;
        std::int64_t boxes;
        const char* result;
    } cases[] = {
        {"6", "CX", "2,5", true, 3, "7,5"},
        {"5", "CX", "2,5", true, 2, "5"},
        {"2,6", "CX", "2,5", true, 2, "5"},       // 1,04 boxes rounds to 1, still short: 2
        {"7,4", "CX", "2,5", true, 3, "7,5"},
        {"1,1", "CX", "0,1", true, 11, "1,1"},    // exactly 11 boxes, not 12
        {"3,1", "CX", "1,125", true, 3, "3,375"}, // the content keeps its third decimal
        {"0,0001", "CX", "2,5", true, 1, "2,5"},
        {"0", "CX", "2,5", true, 0, "0"},
        {"-6", "CX", "2,5", true, -3, "-7,5"},    // a return comes back in whole boxes too
        {"6", "cx", "2,5", true, 3, "7,5"},
        {"6", "CX", "0", false, 0, "0"},
        {"6", "CX", "-2,5", false, 0, "0"},
        {"6", "UN", "2,5", false, 0, "0"},
        {"6", "", "2,5", false, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.qty) + " " + c.unit + " " + c.content);
        const std::optional<BoxRounding> r = roundToWholeBoxes(money(c.qty), QString::fromLatin1(c.unit), money(c.content));
        ASSERT_EQ(r.has_value(), c.rounded);
        if (r) {
            EXPECT_EQ(r->boxes, c.boxes);
            EXPECT_EQ(r->quantity, money(c.result));
        }
    }
}

TEST(SaleArithmetic, AvailableCreditIsTheLimitLessTheOpenDebt)
{
    // The two flags are settled and has a due date. An open amount is debt with or without a due
    // date, a settled one with a due date counts for nothing, and a settled one without a due date
    // is credit for the customer.
    const Receivable open300{money("300"), false, true};
    const Receivable open150{money("150"), false, true};
    const Receivable creditOnAccount50{money("50"), true, false};
    const Receivable paid200{money("200"), true, true};
    const Receivable openNoDueDate80{money("80"), false, false};
    // The first row is 1000 - 300 - 150 + 50 = 600,00. A limit of 0 means that no limit applies,
    // so there is no figure to return. Debt above the limit gives a negative figure, 100 - 300 =
    // -200,00, and is not cut at zero.
    const struct {
        const char* name;
        const char* limit;
        std::vector<Receivable> receivables;
        std::optional<const char*> expected;
    } cases[] = {
        {"open and a credit", "1000", {open300, open150, creditOnAccount50}, "600,00"},
        {"no limit", "0", {open300}, std::nullopt},
        {"almost used", "500", {Receivable{money("450"), false, true}}, "50,00"},
        {"paid ones do not count", "1000", {paid200}, "1000,00"},
        {"open without due date", "1000", {openNoDueDate80}, "920,00"},
        {"over the limit", "100", {open300}, "-200,00"},
        {"no receivables", "1000", {}, "1000,00"},
        {"cents", "250,50", {Receivable{money("100,25"), false, true}}, "150,25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Currency> credit = availableCredit(money(c.limit), c.receivables);
        ASSERT_EQ(credit.has_value(), c.expected.has_value());
        if (credit) {
            EXPECT_EQ(*credit, money(*c.expected));
        }
    }
}

TEST(SaleArithmetic, PercentDiscountRoundsToCentsAndRefusesWhatIsNoDiscount)
{
    // Both arguments are typed text, with the dot read as a thousands separator. 0,05 less 50% is
    // 0,025 and becomes 0,03; 1.234,56 less 10% is 1111,104 and becomes 1.111,10. Percentages run
    // from 0 to 100 with both ends allowed; beyond them, or for text that is no number, there is
    // no price.
    const struct {
        const char* price;
        const char* percent;
        std::optional<const char*> expected;
    } cases[] = {
        {"10,00", "15", "8,50"},      {"10,00", "0", "10,00"},   {"10,00", "100", "0,00"},
        {"0,05", "50", "0,03"},       {"3,33", "33,3333", "2,22"}, {"1.234,56", "10", "1.111,10"},
        {"10,00", "abc", std::nullopt}, {"abc", "10", std::nullopt}, {"", "10", std::nullopt},
        {"10,00", "100,01", std::nullopt}, {"10,00", "-5", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = pos::discountedPrice(QString::fromUtf8(c.price), QString::fromUtf8(c.percent));
        SCOPED_TRACE(std::string(c.price) + " less " + c.percent + "%");
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(*got, money(*c.expected));
        }
    }
}
