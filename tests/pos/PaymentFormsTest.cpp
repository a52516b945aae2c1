#include "pos/PaymentForms.h"
#include "pos/SaleParties.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A register as old stores have it: a row without a code, a code given twice,
// codes entered out of order.
class PaymentForms : public ::testing::Test {
protected:
    PaymentForms() : main(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))))
    {
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA"));
        form(10, std::nullopt, "SEM CODIGO", "S");
        form(11, 5, "CHEQUE", "N");
        form(12, 2, "CARTAO", "S");
        form(13, 5, "CHEQUE NOVO", "S");
        form(14, 1, "DINHEIRO", "S");
    }
    void form(int id, std::optional<int> cd, const char* name, const char* bx)
    {
        main.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (:ID, :CD, :NOME, :BX)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("CD"), cd ? fb::Value(*cd) : fb::Value()},
                      {QStringLiteral("NOME"), QString::fromLatin1(name)},
                      {QStringLiteral("BX"), QString::fromLatin1(bx)}});
    }

    TempDir dir;
    fb::Connection main;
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

    main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD IS NOT NULL"));
    EXPECT_FALSE(pos::firstPaymentForm(main).has_value());
}

} // namespace
