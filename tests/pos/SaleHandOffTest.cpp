/*
 * Feeds a table of sale states to checkHandOff and compares the step it returns, and the text
 * handOffMessage gives for that step, with the row's expectation. Rows start from the same facts,
 * a sale that may go through, and a small function changes just the fields under test. Two rows
 * break two rules at once and so fix which refusal wins.
 */
#include "pos/SaleHandOff.h"
#include "support/Money.h"

#include <gtest/gtest.h>

using namespace pos;
using testing_support::money;

namespace {

// A customer with a limit of 500,00 and 450,00 open: 50,00 left.
HandOffFacts limitedCustomer()
{
    // The total equals the credit left, so raising grossTotal to 60,00 is enough to be refused.
    // sessionMaster and pendingCode keep their defaults, which the first row shows to pass.
    HandOffFacts f;
    f.customer = 7;
    f.customerLimit = money("500,00");
    f.availableCredit = money("50,00");
    f.paymentForm = 2;
    f.paymentSettles = QStringLiteral("N");
    f.grossTotal = money("50,00");
    f.saleEmpty = false;
    return f;
}

} // namespace

TEST(SaleHandOff, ChecksRunInOrderAndEachRefusalHasItsMessage)
{
    struct Case {
        const char* name;
        void (*change)(HandOffFacts&);
        HandOffStep expected;
        const char* message;
    };
    const Case cases[] = {
        {"total equal to the credit left", [](HandOffFacts&) {}, HandOffStep::Go, ""},
        {"total above the credit left", [](HandOffFacts& f) { f.grossTotal = money("60,00"); },
         HandOffStep::OverLimit, "Verificar o Limite e valor da compra "},
        {"cash ignores the limit",
         [](HandOffFacts& f) {
             f.grossTotal = money("60,00");
             // Same total as the refused row above; the form alone lifts the limit check.
             f.paymentForm = 1;
         },
         HandOffStep::Go, ""},
        {"no limit, any total",
         [](HandOffFacts& f) {
             // Without a limit the credit left is not compared either, or 9.999,00 would be
             // refused.
             f.customerLimit = Currency();
             f.availableCredit = Currency();
             f.grossTotal = money("9.999,00");
         },
         HandOffStep::Go, ""},
        {"consumer on a deferred form",
         [](HandOffFacts& f) {
             f.customer = 1;
             f.customerLimit = Currency();
         },
         HandOffStep::ConsumerDeferred, "Forma de Pagamento não permitida  para venda consumidor "},
        {"consumer on a form that settles",
         [](HandOffFacts& f) {
             f.customer = 1;
             f.customerLimit = Currency();
             f.paymentSettles = QStringLiteral("S");
         },
         HandOffStep::Go, ""},
        {"consumer on a form not found",
         [](HandOffFacts& f) {
             f.customer = 1;
             f.customerLimit = Currency();
             // An absent value is not read as "N": the consumer is let through.
             f.paymentSettles.reset();
         },
         HandOffStep::Go, ""},
        {"over the limit is told before the consumer rule",
         [](HandOffFacts& f) {
             f.customer = 1;
             // The limit stays at 500,00 and the form does not settle, so both rules are broken
             // here.
             f.grossTotal = money("60,00");
         },
         HandOffStep::OverLimit, "Verificar o Limite e valor da compra "},
        {"operator that may not close", [](HandOffFacts& f) { f.sessionMaster = QStringLiteral("B"); },
         HandOffStep::NotAuthorized, "|     Fechamento da venda - Não autorizado       |"},
        {"code left in the field", [](HandOffFacts& f) { f.pendingCode = QStringLiteral("123"); },
         HandOffStep::PendingCode, "|       Concluir Venda Primeiro...       |"},
        {"empty sale", [](HandOffFacts& f) { f.saleEmpty = true; }, HandOffStep::EmptySale,
         "         Não Houve Venda           "},
        {"not authorized comes before an empty sale",
         [](HandOffFacts& f) {
             f.sessionMaster = QStringLiteral("B");
             f.saleEmpty = true;
         },
         HandOffStep::NotAuthorized, "|     Fechamento da venda - Não autorizado       |"},
    };
    for (const Case& c : cases) {
        // Fresh facts for each row keep one row's change out of the next.
        HandOffFacts facts = limitedCustomer();
        c.change(facts);
        const HandOffStep step = checkHandOff(facts);
        EXPECT_EQ(int(step), int(c.expected)) << c.name;
        EXPECT_EQ(handOffMessage(step), QString::fromUtf8(c.message)) << c.name;
    }
}
