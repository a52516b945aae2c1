/*
 * Checks the redemption of loyalty points from the typed amount to the printed voucher. The
 * balance tests read a customer's points through one connection, let a second one change them,
 * then redeem through the first, so the redemption has to count from the balance at that moment
 * and not from the one read earlier. The amount and voucher tests work on plain values and need no
 * database.
 */
#include "pos/SaleWriter.h"
#include "registers/PointsRedemption.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class Redemption : public StoreTest {
protected:
    Redemption()
    {
        customer({.id = 2, .code = 25, .name = QStringLiteral("ANA SOUZA"), .points = 12.0});
        // One point for every 10 of a sale's value, which is why the sale of 50 below earns 5.
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
    }
    // Reads the column directly, so the result of redeem() is compared with what was really
    // written. The constructor has already stored customer 25, so the row exists.
    double stored() { return main.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 25"))->at(0).toDouble(); }
};

TEST(RedemptionAmount, OnlyAWholeNonNegativeNumberIsAnAmount)
{
    struct Case {
        const char* typed;
        qint64 points;
        const char* refusal;
    } cases[] = {
        {"12", 12, ""},
        {" 0 ", 0, ""},
        {"-3", -3, "Valor negativo não permitido"},
        {"", 0, "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."},
        {"1,5", 0, "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."},
        {"doze", 0, "Informe em RESGATAR QUANTOS PONTOS um número inteiro de pontos."},
    };
    for (const Case& c : cases) {
        const pointsredemption::Amount a = pointsredemption::readAmount(QString::fromUtf8(c.typed));
        EXPECT_EQ(a.refusal, QString::fromUtf8(c.refusal)) << c.typed;
        // The points of a refused amount carry no meaning, so they are compared for accepted rows
        // alone.
        if (a.ok()) {
            EXPECT_EQ(a.points, c.points) << c.typed;
        }
    }
}

// The window read 12; a sale adds 5 before "Confirmar": both count.
TEST_F(Redemption, ARedemptionRacingASalesPointsKeepsBoth)
{
    ASSERT_EQ(pointsredemption::available(main, 25), 12);
    fb::Connection till(settingsFor(mainPath()));
    till.inTransaction([](fb::Transaction& t) { pos::addLoyaltyPoints(t, 25, Currency::fromScaled(50, 0)); });
    // 12 + 5 = 17 at the click, less 12 leaves 5. Writing back from the 12 read earlier would
    // leave 0 and lose the sale's points.
    EXPECT_EQ(pointsredemption::redeem(main, 25, 12), std::optional<qint64>(5));
    EXPECT_EQ(stored(), 5.0);
}

// The window read 12; another terminal redeemed 5 meanwhile: 12 is no longer there.
TEST_F(Redemption, ARedemptionAboveTheBalanceAtTheClickIsRefusedAndWritesNothing)
{
    ASSERT_EQ(pointsredemption::available(main, 25), 12);
    fb::Connection other(settingsFor(mainPath()));
    ASSERT_EQ(pointsredemption::redeem(other, 25, 5), std::optional<qint64>(7));
    EXPECT_EQ(pointsredemption::redeem(main, 25, 12), std::nullopt);
    EXPECT_EQ(stored(), 7.0);
    // Redeeming exactly what is left is allowed and empties the balance.
    EXPECT_EQ(pointsredemption::redeem(main, 25, 7), std::optional<qint64>(0));
    // A customer without points has none to give, and redeeming none is allowed.
    customer({.id = 3, .code = 26});
    EXPECT_EQ(pointsredemption::available(main, 26), 0);
    EXPECT_EQ(pointsredemption::redeem(main, 26, 1), std::nullopt);
    EXPECT_EQ(pointsredemption::redeem(main, 26, 0), std::optional<qint64>(0));
}

TEST(RedemptionVoucher, TwelveOfTwelvePointsPrintAsTheGoldenVoucher)
{
    CompanyRow company;
    company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
    company.endereco = QStringLiteral("RUA DAS FLORES, 120");
    company.cidade = QStringLiteral("CAMPINAS");
    company.estado = QStringLiteral("SP");
    company.cnpj = QStringLiteral("12.345.678/0001-90");
    company.telefone = QStringLiteral("(19) 3232-1010");
    const pointsredemption::VoucherCustomer customer{25,           QStringLiteral("ANA SOUZA"), QStringLiteral("AV. BRASIL, 9"),
                                                     QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                                                     QStringLiteral("99999-0000")};
    // The date and time are fixed, because the golden text must be the same on each run.
    const QStringList lines =
        pointsredemption::voucher(company, customer, 2, 12, QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)));
    const QByteArray text = lines.join(QStringLiteral("\n")).toUtf8() + '\n';
    EXPECT_EQ(text, GOLDEN("points_redemption.txt", text));
}

} // namespace
