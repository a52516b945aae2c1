/*
 * Checks the payment receipt from its text lines to the place they are sent. One builder fills the
 * input, with the interest as the only value that varies, and the tests either compare chosen
 * lines of the built receipt or print it and look at what came out. Where a destination is needed,
 * it is written to Cupom.INI before the print, and the viewer is captured before the print as
 * well.
 */
#include "finance/PaymentReceipt.h"

#include "store/CupomIni.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testing_support;

namespace {

// The interest is text with a decimal comma, and a negative one stands for a discount. The date
// and time are fixed too, so the golden outputs do not depend on the clock.
paymentreceipt::Input receipt(const char* interest)
{
    paymentreceipt::Input in;
    in.companyName = QStringLiteral("  MERCADINHO E PADARIA SAO JUDAS TADEU LTDA  "); // 42 once trimmed
    in.companyAddress = QStringLiteral(" RUA DAS FLORES, 123 ");
    in.companyCity = QStringLiteral("CAMPINAS");
    in.companyState = QStringLiteral("SP");
    in.companyCnpj = QStringLiteral("12.345.678/0001-90");
    in.customer = QStringLiteral("MARIA DAS DORES");
    in.now = QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5));
    in.caixa = 12;
    in.terminal = 2;
    in.title = QStringLiteral("03.000000017");
    in.issued = QStringLiteral("02/11/2026");
    in.due = QStringLiteral("02/12/2026");
    in.paid = QStringLiteral("13/12/2026");
    in.amount = money("60,00");
    in.interest = money(interest);
    return in;
}

TEST(PaymentReceipt, InterestDiscountAndTheCompanyName)
{
    // The total is the amount of 60,00 plus the signed interest: -5 prints as a discount of 5,00
    // without its sign and leaves 55,00, while zero still prints as interest.
    const struct {
        const char* interest;
        const char* line;
        const char* total;
    } cases[] = {
        {"-5", "DESCONTO..: 5,00", "TOTAL.....: 55,00"},
        {"0", "JUROS.....: 0,00", "TOTAL.....: 60,00"},
        {"1,98", "JUROS.....: 1,98", "TOTAL.....: 61,98"},
    };
    for (const auto& c : cases) {
        const QStringList lines = paymentreceipt::build(receipt(c.interest));
        // Ends the test on a wrong count, since the fixed indexes below rely on it.
        ASSERT_EQ(lines.size(), 24) << c.interest;
        EXPECT_EQ(lines[14], QString::fromUtf8(c.line));
        EXPECT_EQ(lines[15], QString::fromUtf8(c.total));
        EXPECT_EQ(lines[1], QStringLiteral("MERCADINHO E PADARIA SAO JUDAS TADEU"));
        EXPECT_EQ(lines[2], QStringLiteral("RUA DAS FLORES, 123")) << "only the name is cut";
    }
}

class PaymentReceiptOutput : public StoreTest {
protected:
    PaymentReceiptOutput() { useNoPrintSystem(); }
};

TEST_F(PaymentReceiptOutput, ViewerWhenCupomSaysNothing)
{
    captureViewer();
    // No Cupom.INI at all: the viewer, not an error.
    EXPECT_TRUE(paymentreceipt::print(receipt("-5"), nullptr));
    // Must hold before front() is called, which needs an element.
    ASSERT_EQ(viewed.size(), 1);
    const QByteArray text = viewed.front().join(u'\n').toUtf8() + '\n';
    EXPECT_EQ(text, GOLDEN("payment_receipt_viewer.txt", text));

    // "Visualizar" followed by blanks is the viewer too.
    writeCupom({{cupomini::Destination, QStringLiteral("Visualizar   ")}});
    // The viewer list is not cleared in between, so this print brings it to 2.
    EXPECT_TRUE(paymentreceipt::print(receipt("0"), nullptr));
    EXPECT_EQ(viewed.size(), 2);
}

TEST_F(PaymentReceiptOutput, PortBytes)
{
    const QString port = dir.file(QStringLiteral("porta"));
    // An ordinary empty file takes the place of the port. The temporary QFile closes it at the end
    // of the statement, before the print opens the path.
    QFile(port).open(QIODevice::WriteOnly);
    // Line 8 would put a control byte before a printed document, never on the port.
    writeCupom({{cupomini::PrintMode, QStringLiteral("2")},
                {cupomini::Destination, QStringLiteral("Informa porta ")},
                {cupomini::Port, port},
                {cupomini::PaperAdvance, QStringLiteral("7")}});
    captureViewer();
    EXPECT_TRUE(paymentreceipt::print(receipt("1,98"), nullptr));
    EXPECT_TRUE(viewed.isEmpty());
    QFile f(port);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, GOLDEN("payment_receipt_port.bin", bytes));
}

TEST_F(PaymentReceiptOutput, NoOutput)
{
    writeCupom({{cupomini::Destination, QStringLiteral("Nao Imprimir")}});
    captureViewer();
    // Suppressed output still counts as success: true is returned though nothing is shown.
    EXPECT_TRUE(paymentreceipt::print(receipt("0"), nullptr));
    EXPECT_TRUE(viewed.isEmpty());
}

} // namespace
