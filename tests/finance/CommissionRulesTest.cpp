// The arithmetic of the seller commission report, line by line: the item
// discount read from a history, the sale's own discount, the rate and every
// rounding to 0,0001 with ties going to the even neighbour.

#include "finance/CommissionRules.h"

#include "support/Money.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace commission;
using testing_support::money;

namespace {

const QDate kDay(2026, 3, 10);

// Going through a table keeps the accepted spellings beside the refused ones: comma or point,
// either case of the tag, blanks around the number, and no digit before the comma.
TEST(CommissionRules, ItemDiscountIsTheNumberAfterTheTagOrNothing)
{
    // Share holds the digits and the count of decimals, so 0,125 is {125, 3}. Trailing zeros go:
    // 0,100 becomes {1, 1} and 1,000 becomes {1, 0}. The row with 19 decimals is brought to 18,
    // and its last digit, 9, rounds the 8 before it up to 9.
    const struct {
        const char* historico;
        Share share;
    } cases[] = {
        {"DSC:0,125  TEXTO", {125, 3}},
        {"DSC:0.125", {125, 3}},
        {"dsc:0,5", {5, 1}},
        {"  DSC: 0,100  KIT: CESTA", {1, 1}},
        {"DSC:1", {1, 0}},
        {"DSC:1,000", {1, 0}},
        {"DSC:0", {0, 0}},
        {"DSC:,25", {25, 2}},
        {"DSC:0,1234567890123456789", {123456789012345679, 18}},
        // Out of range or no number: nothing, never 1.
        {"DSC:1,5", {}},
        {"DSC:abc", {}},
        {"DSC:-0,1", {}},
        {"DSC:0,1,2", {}},
        {"DSC:", {}},
        {"DSC:  ", {}},
        // The tag counts only at the front.
        {"KIT: CESTA DSC:0,1", {}},
        {"Cli:7", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemDiscount(QString::fromUtf8(c.historico)), c.share) << c.historico;
}

TEST(CommissionRules, LineFiguresRoundOnceToTenThousandthsTiesToEven)
{
    // The two discounts multiply, they do not add: 9,99 x 0,875 x 0,9 = 7,867125, so the net is
    // 7,8671 and 3% of it gives 0,2360. On the ties, half of 1,0001 is 0,50005 and goes to 0,5000,
    // while half of 1,0003 is 0,50015 and goes to 0,5002. The weighed gross, 12,99 x 0,375 =
    // 4,87125, becomes 4,8712.
    const struct {
        const char* name;
        const char* price;
        const char* quantity;
        const char* historico;
        // An empty optional stands for a line whose sale was not found, which differs from a sale
        // found with a value or discount of zero.
        std::optional<SaleAmounts> sale;
        const char* percent;
        const char* gross;
        const char* net;
        const char* rate;
        const char* commission;
    } cases[] = {
        {"sale discount of a tenth", "10,00", "3", "", SaleAmounts{money("100,00"), money("10,00")}, "5", "30,0000",
         "27,0000", "5", "1,3500"},
        {"a tie goes down to the even neighbour", "1,0001", "1", "", std::nullopt, "50", "1,0001", "1,0001", "50",
         "0,5000"},
        {"a tie goes up to the even neighbour", "1,0003", "1", "", std::nullopt, "50", "1,0003", "1,0003", "50",
         "0,5002"},
        {"item discount of the credit close", "4,00", "5", "DSC:0,100  Cli:7", std::nullopt, "10", "20,0000",
         "18,0000", "10", "1,8000"},
        {"item and sale discount both", "9,99", "1", "DSC:0,125", SaleAmounts{money("50,00"), money("5,00")}, "3",
         "9,9900", "7,8671", "3", "0,2360"},
        {"gross of a weighed quantity", "12,99", "0,375", "", std::nullopt, "2", "4,8712", "4,8712", "2", "0,0974"},
        {"discount as large as the sale", "10,00", "2", "", SaleAmounts{money("50,00"), money("50,00")}, "5",
         "20,0000", "0,0000", "5", "0,0000"},
        {"discount above the sale", "10,00", "2", "", SaleAmounts{money("50,00"), money("60,00")}, "5", "20,0000",
         "0,0000", "5", "0,0000"},
        {"sale of no value keeps the net", "10,00", "2", "", SaleAmounts{Currency(), money("10,00")}, "5", "20,0000",
         "20,0000", "5", "1,0000"},
        {"sale without discount", "10,00", "2", "", SaleAmounts{money("50,00"), Currency()}, "5", "20,0000",
         "20,0000", "5", "1,0000"},
        {"rate above 100 pays nothing", "10,00", "1", "", std::nullopt, "150", "10,0000", "10,0000", "0", "0,0000"},
        {"negative rate pays nothing", "10,00", "1", "", std::nullopt, "-5", "10,0000", "10,0000", "0", "0,0000"},
        {"rate of 100 pays the net", "10,00", "1", "", std::nullopt, "100", "10,0000", "10,0000", "100", "10,0000"},
        {"nothing taken out", "10,00", "0", "", std::nullopt, "5", "0,0000", "0,0000", "5", "0,0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineInput in{money(c.price), money(c.quantity), QString::fromUtf8(c.historico), money(c.percent)};
        // computeLine takes the sale by pointer, and null means that no sale discount applies.
        const LineFigures f = computeLine(in, c.sale ? &*c.sale : nullptr);
        EXPECT_EQ(f.gross, money(c.gross));
        EXPECT_EQ(f.net, money(c.net));
        // The rate applied can differ from the rate given: 150 and -5 both come back as 0, while
        // 100 is still accepted.
        EXPECT_EQ(f.percent, money(c.rate));
        EXPECT_EQ(f.commission, money(c.commission));
    }
}

TEST(CommissionRules, ShownFiguresAreTheCents)
{
    // 5% of 13,50 is 0,675, exact at four places. Only the shown figure goes to cents, and that
    // tie lands on 0,68, the even neighbour of 0,67.
    const LineFigures f = computeLine({money("13,50"), money("1"), QString(), money("5")}, nullptr);
    EXPECT_EQ(f.commission, money("0,675"));
    EXPECT_EQ(f.shownCommission(), money("0,68"));
    EXPECT_EQ(f.shownNet(), money("13,50"));
}

TEST(CommissionRules, SaleMapKeepsTheLatestRowOfEachSale)
{
    // The second argument of add ranks the rows of one sale. Row 20 survives the later calls with
    // 12 and 9, so the highest number wins and not the last call.
    SaleMap sales;
    const SaleKey first{50042, 5, kDay, 1};
    sales.add(first, 20, {money("100,00"), money("10,00")});
    sales.add(first, 12, {money("100,00"), money("90,00")}); // an older copy read after the newer one
    sales.add(first, 9, {money("80,00"), money("1,00")});
    // The same number on another terminal, another register and another day are other sales.
    sales.add({50042, 5, kDay, 2}, 13, {money("40,00"), money("4,00")});
    sales.add({50042, 6, kDay, 1}, 14, {money("30,00"), Currency()});
    sales.add({50042, 5, kDay.addDays(1), 1}, 15, {money("20,00"), money("2,00")});
    // A higher row does replace the stored one, hence the discount of 20,00 below.
    sales.add(first, 21, {money("100,00"), money("20,00")});

    EXPECT_EQ(sales.size(), 4u);
    // This is an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(sales.find(first), nullptr);
    EXPECT_EQ(sales.find(first)->descontos, money("20,00"));
    EXPECT_EQ(sales.find({50042, 5, kDay, 2})->descontos, money("4,00"));
    EXPECT_EQ(sales.find({50042, 6, kDay, 1})->valor, money("30,00"));
    EXPECT_EQ(sales.find({50042, 5, kDay.addDays(1), 1})->valor, money("20,00"));
    EXPECT_EQ(sales.find({50042, 5, kDay, 3}), nullptr);
}

TEST(CommissionRules, AnAmountBeyondTheCurrencyRangeIsRefused)
{
    // Half of the largest raw value times 4 is about twice what 64 bits can hold, so the gross
    // itself overflows and must throw instead of wrapping round.
    const LineInput huge{Currency::fromRaw(std::numeric_limits<std::int64_t>::max() / 2), money("4"), QString(),
                         money("5")};
    EXPECT_THROW(computeLine(huge, nullptr), CurrencyOverflow);
}

} // namespace
