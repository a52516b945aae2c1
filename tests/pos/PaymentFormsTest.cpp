/*
 * Checks how the register of payment forms is read when its data is untidy. The fixture replaces
 * FORMAPAGA with five rows, and the tests read them as a list, by code, as a settlement map and as
 * the default form. Rows without a code stay out of all four, and where a code repeats, look-ups
 * take the row with the lower ID.
 */
#include "pos/PaymentForms.h"
#include "pos/SaleParties.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A register as old stores have it: a row without a code, a code given twice,
// codes entered out of order.
class PaymentForms : public StoreTest {
protected:
    PaymentForms()
    {
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA"));
        // Such a store keeps its repeated code: the upgrade holds the unique index back until it is gone.
        main.execute(QStringLiteral("DROP INDEX UNQ_FORMAPAGA_CD"));
        // This row has the lowest ID, so a default chosen by ID instead of by code would pick it
        // and fail.
        main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (10, NULL, 'SEM CODIGO', 'S')"));
        paymentForm({.id = 11, .code = 5, .name = QStringLiteral("CHEQUE"), .settles = false});
        paymentForm({.id = 12, .code = 2, .name = QStringLiteral("CARTAO"), .settles = true});
        paymentForm({.id = 13, .code = 5, .name = QStringLiteral("CHEQUE NOVO"), .settles = true});
        paymentForm({.id = 14, .code = 1, .name = QStringLiteral("DINHEIRO"), .settles = true});
    }
};

TEST_F(PaymentForms, ListsCodedFormsByCodeAndTheOlderRowOfACodeStands)
{
    QStringList listed;
    for (const pos::PaymentFormRow& f : pos::paymentForms(main))
        listed << QStringLiteral("%1 %2").arg(f.cd).arg(f.nome);
    EXPECT_EQ(listed, QStringList({"1 DINHEIRO", "2 CARTAO", "5 CHEQUE", "5 CHEQUE NOVO"}));

    ASSERT_TRUE(pos::paymentForm(main, 5).has_value());
    EXPECT_EQ(pos::paymentForm(main, 5)->nome, QStringLiteral("CHEQUE"));
    EXPECT_FALSE(pos::paymentForm(main, 5)->settlesAtOnce());
    EXPECT_FALSE(pos::paymentForm(main, 3).has_value());

    fb::Transaction t = main.begin();
    const QHash<int, QString> settles = pos::paymentFormSettlement(t);
    // Four rows have a code but 5 occurs twice, so three entries remain, and code 5 keeps the "N"
    // of row 11.
    EXPECT_EQ(settles.size(), 3);
    EXPECT_EQ(settles.value(5), QStringLiteral("N"));
    EXPECT_EQ(settles.value(2), QStringLiteral("S"));
}

TEST_F(PaymentForms, TheBillingScreensDefaultIsTheLowestCodeNeverARowWithout)
{
    const auto first = pos::firstPaymentForm(main);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->code(), QStringLiteral("1"));
    EXPECT_EQ(first->nome, QStringLiteral("DINHEIRO"));

    // Leaves row 10 alone in the table; without a code it cannot be the default, so the result is
    // empty.
    main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD IS NOT NULL"));
    EXPECT_FALSE(pos::firstPaymentForm(main).has_value());
}

} // namespace
