/*
 * Sends jobs through a private CUPS scheduler and checks what arrives at the printer's end. The
 * suite starts a PrinterListener, makes it the device of the working queue, and reads the received
 * jobs with nextJob. A raw job runs from OpenRawPrinter through RawPrintStart and RawPrintLine to
 * RawPrintEnd, in that order. Scheduler and listener are shared by the tests, so a job that one
 * test sends and does not read could be taken for the job of the next.
 */
#include "support/PrintTestSupport.h"

#include "platform/print/PrintError.h"
#include "platform/print/PrinterText.h"
#include "platform/print/Printers.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// One scheduler for the suite: a working raw queue (the default), a stopped
// one and one that refuses jobs.
class PrintQueues : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The listener comes first, because the scheduler's queue list needs its address.
        listener = new PrinterListener;
        cups = new PrivateCups({{QStringLiteral("Balcao_Termica"), listener->deviceUri(), true},
                                {QStringLiteral("Parada"), QStringLiteral("socket://127.0.0.1:9"), false, true},
                                {QStringLiteral("Recusa"), QStringLiteral("socket://127.0.0.1:9"), false, false, false}});
    }
    static void TearDownTestSuite()
    {
        // The scheduler goes before the listener that its queue sends to.
        delete cups;
        delete listener;
    }
    // Checked before each test: a fatal failure in SetUp skips the test body, so a scheduler that
    // did not start is reported with its own reason.
    void SetUp() override { ASSERT_TRUE(cups->ok()) << cups->error().toStdString(); }

    static PrinterListener* listener;
    static PrivateCups* cups;
};
PrinterListener* PrintQueues::listener = nullptr;
PrivateCups* PrintQueues::cups = nullptr;

TEST_F(PrintQueues, InstalledPrintersAreTheQueuesFoundWithoutRegardToCase)
{
    EXPECT_EQ(installedPrinterNames(),
              (QStringList{QStringLiteral("Balcao_Termica"), QStringLiteral("Parada"), QStringLiteral("Recusa")}));
    EXPECT_EQ(defaultPrinterName(), QStringLiteral("Balcao_Termica"));
    // Case and outer blanks are ignored and the queue's own spelling comes back, but a part of a
    // name finds nothing.
    EXPECT_EQ(findInstalledPrinter(QStringLiteral(" balcao_TERMICA ")), QStringLiteral("Balcao_Termica"));
    EXPECT_FALSE(findInstalledPrinter(QStringLiteral("Balcao")));
}

TEST_F(PrintQueues, ARawJobReachesThePrinterByteForByte)
{
    std::unique_ptr<RawPrinter> printer = OpenRawPrinter(QStringLiteral("BALCAO_TERMICA"));
    ASSERT_TRUE(printer);
    RawPrintStart(*printer);
    RawPrintLine(QStringLiteral("ABC"), *printer);
    RawPrintLine(QStringLiteral("Orçamento nº 12 — R$ 5,00"), *printer);
    RawPrintLine(QString(), *printer);
    RawPrintEnd(*printer);
    // Each line goes out as the byte 0x0F, the text in Windows-1252 and CR LF, even when the text
    // is empty. The long dash is 0x97, which Latin-1 does not have. The literals are split after a
    // hex escape because letters such as A or a would be read as more hex digits.
    EXPECT_EQ(listener->nextJob(), QByteArray("\x0F" "ABC\r\n"
                                              "\x0F" "Or\xE7" "amento n\xBA 12 \x97 R$ 5,00\r\n"
                                              "\x0F\r\n"));
}

TEST_F(PrintQueues, AnUnknownPrinterCannotBeOpened)
{
    EXPECT_EQ(OpenRawPrinter(QStringLiteral("Inexistente")), nullptr);
}

TEST_F(PrintQueues, AQueueThatRefusesJobsRaisesAtTheStart)
{
    // Opening a queue that refuses jobs succeeds; the refusal comes only when the job starts.
    std::unique_ptr<RawPrinter> printer = OpenRawPrinter(QStringLiteral("Recusa"));
    ASSERT_TRUE(printer);
    try {
        RawPrintStart(*printer);
        FAIL() << "the job was taken";
    } catch (const PrintError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("A impressora Recusa recusou o trabalho: "))) << e.message().toStdString();
    }
    EXPECT_EQ(printerNotReadyReason(QStringLiteral("Recusa")), QStringLiteral("A impressora Recusa não está aceitando trabalhos."));
}

TEST_F(PrintQueues, ReadinessOfTheQueues)
{
    // No value means the printer is ready.
    EXPECT_EQ(printerNotReadyReason(QStringLiteral("Balcao_Termica")), std::nullopt);
    EXPECT_EQ(printerNotReadyReason(QStringLiteral("Parada")), QStringLiteral("A impressora Parada está parada."));
}

TEST_F(PrintQueues, LinesWithoutAnEndAreRefused)
{
    std::unique_ptr<RawPrinter> printer = OpenRawPrinter(QStringLiteral("Balcao_Termica"));
    ASSERT_TRUE(printer);
    EXPECT_THROW(RawPrintLine(QStringLiteral("sem início"), *printer), PrintError);
    // The refused line must not have started a job by itself, so ending is refused as well.
    EXPECT_THROW(RawPrintEnd(*printer), PrintError);
}

// The inner block destroys the printer without RawPrintEnd, which must cancel the job. If "metade"
// had gone out, the listener would hand it over in place of "inteiro".
TEST_F(PrintQueues, AJobLeftUnfinishedIsCancelledAndNeverPrinted)
{
    {
        std::unique_ptr<RawPrinter> printer = OpenRawPrinter(QStringLiteral("Balcao_Termica"));
        ASSERT_TRUE(printer);
        RawPrintStart(*printer);
        RawPrintLine(QStringLiteral("metade"), *printer);
    }
    // The next job is the first to reach the printer.
    std::unique_ptr<RawPrinter> printer = OpenRawPrinter(QStringLiteral("Balcao_Termica"));
    RawPrintStart(*printer);
    RawPrintLine(QStringLiteral("inteiro"), *printer);
    RawPrintEnd(*printer);
    EXPECT_EQ(listener->nextJob(), QByteArray("\x0Finteiro\r\n"));
}

TEST_F(PrintQueues, TextOnAPrinterArrivesAsPagesWithOneLinePerDocumentLine)
{
    PrintTextOnPrinter(QStringLiteral("Balcao_Termica"),
                       {QStringLiteral("RECIBO DE DESPESA"), QStringLiteral("Valor:    12,50"), QStringLiteral("Ação")},
                       monospacePrintFont(9));
    const QByteArray job = listener->nextJob();
    // Text printing sends a PDF, and the working queue passes it on as it is, so it can be read
    // back here.
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    const QStringList text = pdfText(job).split(u'\n');
    ASSERT_GE(text.size(), 3) << pdfText(job).toStdString();
    EXPECT_EQ(text[0].trimmed(), QStringLiteral("RECIBO DE DESPESA"));
    EXPECT_EQ(text[1].trimmed(), QStringLiteral("Valor:    12,50"));
    EXPECT_EQ(text[2].trimmed(), QStringLiteral("Ação"));
}

TEST_F(PrintQueues, TextOnARefusingPrinterIsAnError)
{
    // This path has no separate start call, so the refusal comes out of PrintTextOnPrinter itself.
    EXPECT_THROW(PrintTextOnPrinter(QStringLiteral("Recusa"), {QStringLiteral("x")}, monospacePrintFont(7)), PrintError);
}

} // namespace
