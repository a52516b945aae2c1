/*
 * Checks the totals of a purchase order and the document printed from it. The totals are tested on
 * plain lines without a database; the printing tests store an order through the fixture, print it
 * and look at the text of the saved PDF. The preview opens while the print call runs, so its
 * handler must be registered before that call. An order number with no stored row must end in one
 * message and no preview.
 */
#include "registers/PurchaseOrderPrint.h"

#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "store/Company.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testing_support;
using purchaseprint::Line;

namespace {

TEST(PurchaseOrderTotals, LinesTheirIpiAddedAndTheirIcmsForInformation)
{
    // In the last case 3 x 0,3333 = 0,9999 becomes 1,00 and 1,5 x 2,225 = 3,3375 becomes 3,34, so
    // the subtotal is 4,34. The taxes are taken on these rounded amounts: IPI 0,05 + 0,40 = 0,45
    // and ICMS 0,07 + 0,00. The total adds the IPI alone: 4,34 + 0,45 = 4,79.
    const struct {
        const char* name;
        std::vector<Line> lines;
        const char *subtotal, *ipi, *icms, *total;
    } cases[] = {
        {"one line of 2 x 10,00 at ICMS 18 and IPI 10", {{"1", "A", money("2"), money("10,00"), 18, 10}},
         "20,00", "2,00", "3,60", "22,00"},
        {"no lines", {}, "0,00", "0,00", "0,00", "0,00"},
        {"each line rounded to cents, then its taxes",
         {{"1", "A", money("3"), money("0,3333"), 7, 5}, {"2", "", money("1,5"), money("2,225"), 0, 12}},
         "4,34", "0,45", "0,07", "4,79"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const purchaseprint::Totals t = purchaseprint::totalsOf(c.lines);
        EXPECT_EQ(t.subtotal, money(c.subtotal));
        EXPECT_EQ(t.ipi, money(c.ipi));
        EXPECT_EQ(t.icms, money(c.icms));
        EXPECT_EQ(t.total(), money(c.total));
    }
}

class PurchaseOrderPrint : public StoreTest {
protected:
    // The dates, terms and note are fixed here because the first printing test looks for these
    // same texts. A missing supplier is stored as a null FORNE.
    void order(int id, int code, std::optional<int> supplier)
    {
        main.execute(QStringLiteral("INSERT INTO COMPRAS (ID, CODIGO, FORNE, DATA, ENTREGA, PRAZO, OBS) VALUES "
                                    "(:ID, :C, :F, '2026-03-02', '2026-03-20', '30/60 DIAS', 'ENTREGAR PELA MANHA')"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), code},
                      {QStringLiteral("F"), supplier ? fb::Value(*supplier) : fb::Value()}});
    }
    // `order` is the order's CODIGO, not its ID: lines are tied to their order through CODPED. The
    // ICMS rate comes before the IPI rate.
    void orderLine(int id, int order, const char* code, const char* quant, const char* cost, int icm, int ipi)
    {
        main.execute(QStringLiteral("INSERT INTO COMPPED (ID, CODPED, CODIGO, QUANT, CUSTO, ICM, IPI) "
                                    "VALUES (:ID, :P, :C, :Q, :V, :ICM, :IPI)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("P"), order},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(quant)},
                      {QStringLiteral("V"), money(cost)},
                      {QStringLiteral("ICM"), icm},
                      {QStringLiteral("IPI"), ipi}});
    }

    // The preview's PDF, as the user saves it.
    QString printed(int code)
    {
        // The directory and the PDF in it go when this method returns, so the file must be read,
        // and copied if wanted, before then.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pedido.pdf"));
        bool shown = false;
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            shown = true;
            auto* preview = static_cast<report::ReportPreview*>(w);
            // The list comparison also fixes the order in which the formats are offered.
            EXPECT_EQ(preview->formats(), (QList<report::ExportFormat>{report::ExportFormat::Pdf, report::ExportFormat::Rtf,
                                                                       report::ExportFormat::Xlsx,
                                                                       report::ExportFormat::Html}));
            EXPECT_TRUE(preview->save(path, report::ExportFormat::Pdf));
            preview->close();
        });
        printPurchaseOrder(context, code, nullptr);
        EXPECT_TRUE(shown);
        QFile f(path);
        // With this variable set to a directory, the PDF is kept there for a look by eye.
        // QFile::copy does not overwrite, so a pedido-15.pdf already there stays as it was.
        if (qEnvironmentVariableIsSet("VENDIRO_KEEP_PDF"))
            QFile::copy(path, qEnvironmentVariable("VENDIRO_KEEP_PDF") + QStringLiteral("/pedido-%1.pdf").arg(code));
        // A PDF that was not written gives an empty text, which makes the callers' text checks
        // fail instead of stopping here.
        return f.open(QIODevice::ReadOnly) ? pdfText(f.readAll()) : QString();
    }
};

TEST_F(PurchaseOrderPrint, TheOrderPrintsItsCompanySupplierLinesAndSummary)
{
    main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'CONFECCOES BOA VISTA', CNPJ = '12.345.678/0001-90'"));
    main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CIDADE, ESTADO, CNPJ) VALUES "
                                "(1, 4, 'TECIDOS DO NORTE LTDA', 'RECIFE', 'PE', '98.765.432/0001-10')"));
    // The registered price, 30, differs from the order's cost, 10,00, so a printed 10,00 shows
    // that the line's own cost is used.
    product({.id = 1, .code = QStringLiteral("000100"), .name = QStringLiteral("CAMISETA BRANCA"), .price = money("30")});
    order(1, 15, 4);
    orderLine(1, 15, "000100", "2", "10,00", 18, 10);
    // This code has no product row. With it the subtotal is 20,00 + 5,50 = 25,50; the IPI comes
    // from the first line alone, 2,00, and the total is 27,50.
    orderLine(2, 15, "009999", "1", "5,50", 0, 0);
    const QString text = printed(15);
    for (const char* expected :
         {"PEDIDO DE COMPRAS", "CONFECCOES BOA VISTA", "DADOS DA EMPRESA", "12.345.678/0001-90", "DADOS DO FORNECEDOR",
          "TECIDOS DO NORTE LTDA", "RECIFE", "98.765.432/0001-10", "02/03/26", "20/03/26", "30/60 DIAS",
          "ENTREGAR PELA MANHA", "CÓDIGO", "PRODUTO", "QUANT.", "CUSTO", "ICMS %", "IPI %", "TOTAL", "CAMISETA BRANCA",
          "Compras", "Gerência"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The patterns allow any run of white space between cells, since the text taken from a PDF
    // does not keep the columns' spacing.
    const auto has = [&](const char* pattern) {
        return text.contains(QRegularExpression(QString::fromUtf8(pattern)));
    };
    // The unregistered product prints with an empty name, before the named one.
    EXPECT_TRUE(has("009999\\s+1\\s+5,50\\s+0\\s+0\\s+5,50"));
    EXPECT_TRUE(has("000100\\s+CAMISETA BRANCA\\s+2\\s+10,00\\s+18\\s+10\\s+20,00"));
    // indexOf gives -1 for a missing text, which would pass this comparison; the two row checks
    // above rule that out.
    EXPECT_LT(text.indexOf(QStringLiteral("009999")), text.indexOf(QStringLiteral("000100")));
    EXPECT_TRUE(has("SUBTOTAL\\s+25,50"));
    EXPECT_TRUE(has("IPI\\s+2,00"));
    EXPECT_TRUE(has("ICMS\\s+3,60"));
    EXPECT_TRUE(has("TOTAL\\s+27,50"));
}

TEST_F(PurchaseOrderPrint, AnOrderWithoutSupplierOrLinesPrintsEmptyBlocksAndZeroTotals)
{
    order(1, 16, std::nullopt);
    const QString text = printed(16);
    // Nothing but white space may stand between the two labels, which is how an empty value shows
    // in the text.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("EMPRESA:\\s+CNPJ:")))) << text.toStdString();
    for (const char* label : {"SUBTOTAL", "IPI", "ICMS", "TOTAL"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(label) + QStringLiteral("\\s+0,00"))))
            << label << "\n" << text.toStdString();
}

TEST_F(PurchaseOrderPrint, AnOrderThatIsGoneIsSaidAndNoPreviewOpens)
{
    bool shown = false;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        shown = true;
        w->close();
    });
    // No order is stored in this test, so number 77 cannot be found.
    printPurchaseOrder(context, 77, nullptr);
    EXPECT_FALSE(shown);
    // Stops the test here when there is no message, because front() needs a list that is not
    // empty.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().front().contains(QStringLiteral("O pedido de compras não foi gerado.")));
    EXPECT_TRUE(watcher.messages().front().contains(QStringLiteral("O pedido de compras 77 não existe.")));
}

} // namespace
