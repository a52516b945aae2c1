#include "pos/QuickClosePayments.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace pos;
using testing_support::money;

namespace {

// The codes have gaps on purpose: 9 is absent, so "09S - VALE" can stand for a form the shop does
// not know. Two rows count as cash, 1 by its code and 7 by its name, which lets change be spread
// over two cash lines. Rows 3 and 4 carry "N" and feed the credit limit cases.
const std::vector<PaymentFormRow> kForms = {
    {1, QStringLiteral("S"), QStringLiteral("DINHEIRO")},
    {2, QStringLiteral("S"), QStringLiteral("CARTAO DEBITO")},
    {3, QStringLiteral("N"), QStringLiteral("CREDIARIO")},
    {4, QStringLiteral("N"), QStringLiteral("CARTAO CREDITO")},
    {7, QStringLiteral("S"), QStringLiteral("Dinheiro Caixa 2")},
};

QuickCloseAmounts amounts(const char* amount, const char* surcharge, const char* discount,
                          std::array<const char*, 4> lines)
{
    QuickCloseAmounts a;
    a.amount = money(amount);
    a.surcharge = money(surcharge);
    a.discount = money(discount);
    for (size_t i = 0; i < 4; ++i)
        a.lines[i] = money(lines[i]);
    return a;
}

} // namespace

TEST(QuickClosePayments, PaymentItemsCarryCodeFlagAndName)
{
    // The item text is a two-digit code, the flag, " - " and the name. Codes outside two digits
    // get no item: 100 cut to two digits would be taken for 10, and -1 has no two-digit form.
    const struct {
        PaymentFormRow row;
        const char* item; // nullptr: no item
    } cases[] = {
        {{1, "S", "DINHEIRO"}, "01S - DINHEIRO"},
        {{12, "N", "CARTAO CREDITO"}, "12N - CARTAO CREDITO"},
        {{99, "S", "PIX"}, "99S - PIX"},
        {{5, "", "CHEQUE"}, "05  - CHEQUE"}, // the flag keeps its place
        {{100, "S", "VALE"}, nullptr},       // would read as form 10
        {{-1, "S", "ERRADA"}, nullptr},
    };
    for (const auto& c : cases) {
        const auto item = paymentItemText(c.row);
        if (c.item) {
            // ASSERT leaves the test here, since the next lines dereference the optional.
            ASSERT_TRUE(item.has_value()) << c.item;
            EXPECT_EQ(*item, QString::fromUtf8(c.item));
            // The code must survive the round trip, because the item text is what the payment line
            // holds and what the code is later read back from: "05  - CHEQUE" gives 5 again.
            EXPECT_EQ(paymentLineCode(*item), c.row.cd);
        } else {
            EXPECT_FALSE(item.has_value()) << c.row.cd;
        }
    }
    // A row without an item is left out of the list; it leaves no empty entry behind.
    EXPECT_EQ(paymentItems({{100, "S", "VALE"}, {2, "S", "DEBITO"}}), QStringList{QStringLiteral("02S - DEBITO")});
}

TEST(QuickClosePayments, CashIsCodeOneOrANameSayingDinheiro)
{
    // Two independent rules make a line cash: the code is 1, or the name contains "dinheiro" in
    // either case. "10S - VALE" guards against comparing just the first digit, and an empty line
    // is not cash.
    const struct {
        const char* text;
        bool cash;
    } cases[] = {
        {"01S - DINHEIRO", true},
        {"01N - CARTAO", true}, // code 1 whatever its name
        {"07S - Dinheiro Caixa 2", true},
        {"08S - dinheiro", true},
        {"02S - CARTAO DEBITO", false},
        {"10S - VALE", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCashPayment(QString::fromUtf8(c.text)), c.cash) << c.text;
}

TEST(QuickClosePayments, PercentagesRoundToCents)
{
    // Results are rounded to cents and ties go up, not to the even cent: 5% of 10,10 is 0,505 and
    // must give 0,51, where rounding to even would give 0,50. 12,5% of 99,99 is 12,49875 and gives
    // 12,50. A negative base keeps its sign.
    const struct {
        const char* base;
        const char* percent;
        const char* result;
    } cases[] = {
        {"100,00", "10", "10,00"},    {"33,33", "15", "5,00"}, // 4,9995
        {"10,10", "5", "0,51"},       {"10,30", "5", "0,52"},  // 0,505 and 0,515: halves go up
        {"99,99", "12,5", "12,50"},   {"1.000.000,00", "100", "1.000.000,00"},
        {"-20,00", "2,5", "-0,50"},   {"50,00", "0", "0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentOf(money(c.base), money(c.percent)), money(c.result)) << c.base << " " << c.percent;
}

TEST(QuickClosePayments, FieldsAreReadOrRefusedByName)
{
    // Texts are given as amount, surcharge, discount and the four payment lines. The discount
    // limit is the amount plus the surcharge: with 100,00 and 5,00 the subtotal is 105,00, so
    // 105,01 is one cent too much. Where there is no comma, a single point is taken as the decimal
    // mark, as in 1234.56.
    const struct {
        QuickCloseTexts texts;
        const char* problem; // nullptr: read
        QuickCloseField field;
    } cases[] = {
        {{"100,00", "", "", {"100,00", "", " ", "0"}}, nullptr, {}},       // empty counts as 0
        {{"1.234,56", "1.234,56", "0,00", {"1234.56", "0", "0", "0"}}, nullptr, {}},
        {{"100,00", "abc", "", {"100", "0", "0", "0"}}, "ACRÉSCIMO / TAXA: \"abc\" não é um valor válido.",
         QuickCloseField::Surcharge},
        {{"100,00", "-5", "", {"100", "0", "0", "0"}}, "ACRÉSCIMO / TAXA: o valor não pode ser negativo.",
         QuickCloseField::Surcharge},
        {{"100,00", "", "-1,00", {"100", "0", "0", "0"}}, "DESCONTO R$: o valor não pode ser negativo.",
         QuickCloseField::Discount},
        {{"100,00", "", "", {"100", "0", "1,2,3", "0"}}, "Pagamento 3: \"1,2,3\" não é um valor válido.",
         QuickCloseField::Line3},
        {{"100,00", "", "", {"100", "0", "0", "-50"}}, "Pagamento 4: o valor não pode ser negativo.",
         QuickCloseField::Line4},
        {{"100,00", "5,00", "105,01", {"0", "0", "0", "0"}},
         "DESCONTO R$: o desconto não pode ser maior que o subtotal da venda.", QuickCloseField::Discount},
        {{"x", "", "", {"0", "0", "0", "0"}}, "VALOR TOTAL: \"x\" não é um valor válido.", QuickCloseField::Amount},
    };
    for (const auto& c : cases) {
        const AmountsRead read = readAmounts(c.texts);
        if (!c.problem) {
            // The streamed message is evaluated only when the expectation fails, that is, when
            // problem does hold a value, so dereferencing it here is sound.
            EXPECT_FALSE(read.problem.has_value()) << read.problem->message.toStdString();
            continue;
        }
        ASSERT_TRUE(read.problem.has_value()) << c.problem;
        EXPECT_EQ(read.problem->message, QString::fromUtf8(c.problem));
        // Checked apart from the message, as the right wording could still come with the wrong
        // field.
        EXPECT_EQ(read.problem->field, c.field) << c.problem;
    }

    // The table above proves only that good texts are accepted; here the values themselves are
    // compared. Amounts are rounded to cents while being read: 10,005 becomes 10,01 and 0,004
    // becomes 0.
    const AmountsRead read = readAmounts({"1.234,56", "10,005", "", {"1234.56", "", "0,004", "7"}});
    ASSERT_FALSE(read.problem.has_value());
    EXPECT_EQ(read.amounts.amount, money("1.234,56"));
    EXPECT_EQ(read.amounts.surcharge, money("10,01")); // as the field shows it once rewritten
    EXPECT_EQ(read.amounts.lines[0], money("1.234,56"));
    EXPECT_EQ(read.amounts.lines[1], money("0"));
    EXPECT_EQ(read.amounts.lines[2], money("0"));
    EXPECT_EQ(read.amounts.lines[3], money("7"));
    // A sale of returns only hands over a negative amount.
    EXPECT_EQ(readAmounts({"-10,00", "", "", {"0", "0", "0", "0"}}).amounts.amount, money("-10,00"));
}

TEST(QuickClosePayments, BalanceShowsChangeOrWhatIsMissing)
{
    const struct {
        QuickCloseAmounts amounts;
        const char* caption;
        const char* shown;
        const char* line1; // after the discount
    } cases[] = {
        {amounts("100,00", "0", "0", {"150,00", "0", "0", "0"}), "   TROCO", "50,00", "150,00"},
        {amounts("100,00", "0", "0", {"99,99", "0", "0", "0"}), "   FALTA", "0,01", "99,99"},
        {amounts("100,00", "0", "0", {"100,00", "0", "0", "0"}), "   TROCO", "0,00", "100,00"},
        {amounts("100,00", "0", "0", {"50,00", "20,00", "10,00", "20,00"}), "   TROCO", "0,00", "50,00"},
        // A surcharge raises the subtotal the payments must make.
        {amounts("100,00", "5,00", "0", {"100,00", "0", "0", "0"}), "   FALTA", "5,00", "100,00"},
        // A discount comes off line 1 while it still holds the subtotal...
        {amounts("100,00", "0", "10,00", {"100,00", "0", "0", "0"}), "   TROCO", "0,00", "90,00"},
        {amounts("100,00", "5,00", "10,00", {"105,00", "0", "0", "0"}), "   TROCO", "0,00", "95,00"},
        // ...but a line 1 the operator changed stays, and the balance shows the difference.
        {amounts("100,00", "0", "10,00", {"95,00", "0", "0", "0"}), "   TROCO", "5,00", "95,00"},
        // Returns worth more than the purchase: the balance is handed back.
        {amounts("-10,00", "0", "0", {"0", "0", "0", "0"}), "   TROCO", "10,00", "0,00"},
    };
    for (const auto& c : cases) {
        // The lowered line comes back inside the result, so a caller must go on with b.amounts and
        // not with the amounts it passed in.
        const Balance b = RecalcBalance(c.amounts);
        EXPECT_EQ(b.caption(), QString::fromUtf8(c.caption)) << c.shown;
        EXPECT_EQ(b.shown(), money(c.shown)) << c.caption << c.shown;
        EXPECT_EQ(b.amounts.lines[0], money(c.line1)) << c.caption << c.shown;
        // Running it again changes nothing: the lowered line no longer holds the subtotal.
        EXPECT_EQ(RecalcBalance(b.amounts).amounts.lines[0], b.amounts.lines[0]);
    }
}

namespace {

// One sale with its payments and the expected verdict. A refused case leaves net as null pointers
// and received and change as empty texts, so these may be converted only after the check was
// accepted.
struct PaymentCase {
    const char* name;
    QuickCloseAmounts amounts;
    std::array<const char*, 4> texts;
    // Nothing and "0,00" are different cases: the first skips the credit check, the second refuses
    // any deferred amount.
    std::optional<const char*> available; // nothing: no limit
    const char* message;                  // "" accepted
    // What remains of each payment line once the change has been taken out of it.
    std::array<const char*, 4> net;
    const char* received;
    const char* change;
    bool deferred;
};

} // namespace

// Holds no state; it exists to hand each PaymentCase to the test body.
class PaymentValidation : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(PaymentValidation, ChangeComesFromCashAndPaymentsMakeTheSale)
{
    const PaymentCase& c = GetParam();
    PaymentCheckInput input;
    input.amounts = RecalcBalance(c.amounts).amounts;
    for (size_t i = 0; i < 4; ++i)
        input.texts[i] = QString::fromUtf8(c.texts[i]);
    input.forms = kForms;
    // Left unset when the case names no limit, which is how the check is told to skip the credit
    // test.
    if (c.available)
        input.availableCredit = money(*c.available);

    const PaymentCheck check = ValidatePayments(input);
    EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    // A refused case has no figures to compare, and its null texts must not reach money(). A
    // refusal nobody expected has already failed on the message above.
    if (!check.ok())
        return;
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(check.net[i], money(c.net[i])) << "line " << i + 1;
    // Counted before the change is given back, so it equals the net lines plus the change when the
    // sale is positive: 100 + 50 = 150 in cash150.
    EXPECT_EQ(check.totalReceived, money(c.received));
    EXPECT_EQ(check.change, money(c.change));
    // Set when a deferred form still has a net amount: limitUsedUpCashOnly lists the store credit
    // form at zero and stays false.
    EXPECT_EQ(check.deferred, c.deferred);
}

// The texts start with the codes of kForms, which is how a line finds its form. "07S" counts as
// cash through its name alone.
const char* const kCash = "01S - DINHEIRO";
const char* const kDebit = "02S - CARTAO DEBITO";
const char* const kStore = "03N - CREDIARIO";
const char* const kCredit = "04N - CARTAO CREDITO";
const char* const kCash7 = "07S - Dinheiro Caixa 2";

// Case names become part of the test names, so they must be unique and made of letters, digits or
// underscores. In cashBesideDeferred 60 + 50 = 110 is received for 100; the 10 of change comes out
// of the cash line, and the deferred 50 just fits the credit of 50,00.
INSTANTIATE_TEST_SUITE_P(
    QuickClosePayments, PaymentValidation,
    ::testing::Values(
        PaymentCase{"cash150", amounts("100", "0", "0", {"150", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "", {"100", "0", "0", "0"}, "150", "50", false},
        PaymentCase{"cardThenCash", amounts("100", "0", "0", {"50", "70", "0", "0"}), {kDebit, kCash, kStore, kCredit},
                    std::nullopt, "", {"50", "50", "0", "0"}, "120", "20", false},
        // Change larger than the first cash line takes the rest from the next one.
        PaymentCase{"twoCashLines", amounts("100", "0", "0", {"10", "95", "15", "0"}), {kCash, kDebit, kCash7, kCredit},
                    std::nullopt, "", {"0", "95", "5", "0"}, "120", "20", false},
        PaymentCase{"cardOnlyOver", amounts("100", "0", "0", {"120", "0", "0", "0"}), {kDebit, kCash, kStore, kCredit},
                    std::nullopt, "O troco deve sair de um pagamento em dinheiro. Revise as formas e os valores informados.",
                    {}, "", "", false},
        PaymentCase{"shortByACent", amounts("100", "0", "0", {"99,99", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "Faltando informar valores", {}, "", "", false},
        PaymentCase{"discountAndSurcharge", amounts("100", "5", "10", {"105", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "", {"95", "0", "0", "0"}, "95", "0", false},
        PaymentCase{"emptyLineWithAmount", amounts("100", "0", "0", {"60", "40", "0", "0"}), {kCash, "", kStore, kCredit},
                    std::nullopt, "Forma de pagamento inválida: ", {}, "", "", false},
        PaymentCase{"unknownForm", amounts("100", "0", "0", {"60", "40", "0", "0"}), {kCash, "09S - VALE", kStore, kCredit},
                    std::nullopt, "Forma de pagamento inválida: 09S - VALE", {}, "", "", false},
        // A line the change took whole is no payment, whatever its form.
        PaymentCase{"consumedLineNeedsNoForm", amounts("100", "0", "0", {"100", "0", "0", "0"}), {kCash, "", kStore, kCredit},
                    std::nullopt, "", {"100", "0", "0", "0"}, "100", "0", false},
        // Credit: no limit means no check; a limit used up to 0,00 still blocks.
        PaymentCase{"noLimit", amounts("500", "0", "0", {"0", "0", "500", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "", {"0", "0", "500", "0"}, "500", "0", true},
        PaymentCase{"withinCredit", amounts("50", "0", "0", {"0", "0", "50", "0"}), {kCash, kDebit, kStore, kCredit},
                    "50,00", "", {"0", "0", "50", "0"}, "50", "0", true},
        PaymentCase{"overCredit", amounts("60", "0", "0", {"0", "0", "60", "0"}), {kCash, kDebit, kStore, kCredit},
                    "50,00", "Verifique limite de credito para venda crediario", {}, "", "", false},
        PaymentCase{"limitUsedUp", amounts("10", "0", "0", {"0", "0", "10", "0"}), {kCash, kDebit, kStore, kCredit},
                    "0,00", "Verifique limite de credito para venda crediario", {}, "", "", false},
        PaymentCase{"overTheLimitAlready", amounts("10", "0", "0", {"0", "0", "10", "0"}), {kCash, kDebit, kStore, kCredit},
                    "-25,00", "Verifique limite de credito para venda crediario", {}, "", "", false},
        // Two deferred lines are added up: each fits, together they do not.
        PaymentCase{"deferredLinesAddUp", amounts("60", "0", "0", {"0", "0", "30", "30"}), {kCash, kDebit, kStore, kCredit},
                    "50,00", "Verifique limite de credito para venda crediario", {}, "", "", false},
        // Cash beside a deferred line does not count against the credit.
        PaymentCase{"cashBesideDeferred", amounts("100", "0", "0", {"60", "0", "50", "0"}), {kCash, kDebit, kStore, kCredit},
                    "50,00", "", {"50", "0", "50", "0"}, "110", "10", true},
        PaymentCase{"limitUsedUpCashOnly", amounts("100", "0", "0", {"100", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    "0,00", "", {"100", "0", "0", "0"}, "100", "0", false},
        // Returns worth more than the purchase: what was paid in goes back out of cash.
        PaymentCase{"refundOnly", amounts("-10", "0", "0", {"0", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "", {"0", "0", "0", "0"}, "0", "10", false},
        PaymentCase{"refundWithCashIn", amounts("-10", "0", "0", {"5", "0", "0", "0"}), {kCash, kDebit, kStore, kCredit},
                    std::nullopt, "", {"0", "0", "0", "0"}, "5", "15", false},
        PaymentCase{"refundWithCardIn", amounts("-10", "0", "0", {"5", "0", "0", "0"}), {kDebit, kCash, kStore, kCredit},
                    std::nullopt, "O troco deve sair de um pagamento em dinheiro. Revise as formas e os valores informados.",
                    {}, "", "", false}),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });
