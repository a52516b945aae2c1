/*
 * Checks two delivery reports, a courier's commission over a range of registers and the sales of
 * one register, both as lines of text and as PDF pages. The fixture writes couriers and sales to
 * the store database and register openings to the terminal's local one. Row functions select the
 * sales, and the same kind of rows feeds the text and the page form, so the tests can compare
 * counts, totals and golden files. The windows are tried with nothing to choose from.
 */
#include "orders/DeliveryReportWindows.h"
#include "orders/DeliveryReports.h"

#include "platform/report/Export.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace testing_support;
using namespace deliveryreports;

namespace {

// The margin is 18 less half the trimmed length, halves rounded up: 4 characters give 18 − 2 = 16
// and 5 give 18 − 3 = 15. For 41 the result would be −3, which becomes no blanks.
TEST(DeliveryReportText, CentresByEighteenLessHalfTheLength)
{
    const struct {
        QString text;
        int blanks;
    } cases[] = {
        {QStringLiteral("ABCD"), 16},
        {QStringLiteral("ABCDE"), 15}, // half of 5 rounds up to 3
        {QStringLiteral("  ABCDE  "), 15}, // measured trimmed
        {QString(35, u'X'), 0},
        {QString(36, u'X'), 0},
        {QString(41, u'X'), 0}, // never fewer than none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The margin goes before the text as given, so outer blanks are kept although they were
        // not measured.
        EXPECT_EQ(centred(c.text), QString(c.blanks, u' ') + c.text);
    }
}

// Delivery sales of courier 1 and courier 2 in registers 4 to 6 of two
// terminals, a counter sale without courier, and this terminal's openings.
class DeliveryReports : public StoreTest {
protected:
    // Joao has three sales in registers 4 to 6, with fees of 5,00 + 7,50 + 5,00 = 17,50, and one
    // in register 7 to be left out. The totals below rest on these rows, so changing a sale means
    // changing them and the golden files.
    DeliveryReports()
    {
        session.company.empresa = QStringLiteral("PIZZARIA BELLA NAPOLI");
        session.company.endereco = QStringLiteral("AV BRASIL 1500");
        session.company.cidade = QStringLiteral("CAMPINAS");
        session.company.estado = QStringLiteral("SP");
        main.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (10, 'JOAO MOTOBOY')"));
        main.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (11, 'ANA ENTREGAS')"));
        // Sales refer to a courier by ID, not by the CODIGO 10 or 11, so the ids are read back
        // before the first sale is written.
        joao = courierId("JOAO MOTOBOY");
        ana = courierId("ANA ENTREGAS");
        sale(50001, 5, 1, "MARIA DAS DORES", "108,00", joao, "5,00");
        sale(50002, 5, 2, "JOSE DA SILVA SAURO DE OLIVEIRA JUNIOR", "61,50", joao, "7,50");
        sale(50003, 5, 1, "CONSUMIDOR", "20,00", std::nullopt, std::nullopt);
        sale(50004, 5, 1, "CARLA", "33,00", ana, "3,00");
        sale(40001, 4, 1, "PEDRO", "45,00", joao, "5,00");
        sale(70001, 7, 1, "FORA DO PERIODO", "45,00", joao, "5,00");
        seedRegisterOpening(local, {.id = 1, .cashRegister = 4, .date = QDate(2026, 5, 7)});
        seedRegisterOpening(local, {.id = 2, .cashRegister = 5, .date = QDate(2026, 5, 8)});
    }

    int courierId(const char* name)
    {
        return main.queryFirst(QStringLiteral("SELECT ID FROM DELICAD WHERE NOME = :N"),
                               {{QStringLiteral("N"), QString::fromLatin1(name)}})
            ->at(0)
            .toInt();
    }

    // The valor given includes the fee: 108,00 with a fee of 5,00 means 103,00 of goods. A missing
    // courier or fee is stored as NULL, which is how the counter sale is set apart. The fixed date
    // keeps the sales the same from one run to the next.
    void sale(int nota, int caixa, int terminal, const char* cliente, const char* valor, std::optional<int> courier,
              std::optional<const char*> fee)
    {
        main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CAIXA, TERMINAL, CLIENTE, VALOR, DELYENTREGA, "
                                    "DELYTAXA) VALUES (GEN_ID(FATURA, 1), :NOTA, :DATA, :CAIXA, :TERMINAL, :CLIENTE, "
                                    ":VALOR, :COURIER, :FEE)"),
                     {{QStringLiteral("NOTA"), nota},
                      {QStringLiteral("DATA"), QDate(2026, 5, 8)},
                      {QStringLiteral("CAIXA"), caixa},
                      {QStringLiteral("TERMINAL"), terminal},
                      {QStringLiteral("CLIENTE"), QString::fromLatin1(cliente)},
                      {QStringLiteral("VALOR"), money(valor)},
                      {QStringLiteral("COURIER"), courier ? fb::Value(*courier) : fb::Value()},
                      {QStringLiteral("FEE"), fee ? fb::Value(money(*fee)) : fb::Value()}});
    }

    Heading heading() const
    {
        const CompanyRow& c = session.company;
        return {c.empresa, c.endereco, c.cidade, c.estado};
    }

    // The first page of a page report as a PDF beside the test's build, for a look.
    QByteArray pdfOf(HouseReport& report, report::Table rows, const QString& name)
    {
        report.report().setData(std::move(rows));
        const QString folder = QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::currentPath()))
                                   .filePath(QStringLiteral("tests/delivery-reports"));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        report::exportPdf(report.report().render(), path);
        // A file that cannot be opened gives empty bytes and no failure here; the text searches in
        // the calling test fail instead.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int joao = 0;
    int ana = 0;
};

TEST_F(DeliveryReports, CommissionTextMatchesTheGoldenFile)
{
    // Registers 4 to 6 of every terminal, the courier's sales only.
    const report::Table rows = commissionRows(main, joao, 4, 6);
    // These are 40001, 50001 and 50002. The last was made at terminal 2, so a range of registers
    // is not limited to one terminal.
    ASSERT_EQ(rows.rowCount(), 3);
    const QByteArray text = commissionText(heading(), QStringLiteral("JOAO MOTOBOY"), rows).join(u'\n').toUtf8();
    EXPECT_EQ(text, GOLDEN("delivery_commission.txt", text));
}

// No register lies from 6 to 4, and the bounds are not swapped. The total line is still written,
// and as contains() on a string list matches a whole line, the padding before 0,00 is checked too.
TEST_F(DeliveryReports, ARangeTheWrongWayRoundSelectsNothingAndTotalsZero)
{
    const report::Table rows = commissionRows(main, joao, 6, 4);
    EXPECT_EQ(rows.rowCount(), 0);
    const QStringList text = commissionText(heading(), QStringLiteral("JOAO MOTOBOY"), rows);
    EXPECT_TRUE(text.contains(QStringLiteral("Total                           0,00")));
}

TEST_F(DeliveryReports, SalesTextCountsTheFeeOnceAndMatchesTheGoldenFile)
{
    const report::Table rows = salesRows(main, 5);
    ASSERT_EQ(rows.rowCount(), 3); // the counter sale without courier is left out
    // The date comes from this terminal's opening of register 5 in the local database, while the
    // rows come from the store's.
    const QStringList lines = salesText(heading(), 5, registerDate(local, 5), rows);
    // 103,00 + 54,00 + 30,00 of goods and 15,50 of fees: the 202,50 the sales took, the fees once.
    EXPECT_TRUE(lines.contains(QStringLiteral("SUB-TOTAL                     187,00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("VALOR ENTREGAS                 15,50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("TOTAL                         202,50")));
    const QByteArray text = lines.join(u'\n').toUtf8();
    EXPECT_EQ(text, GOLDEN("delivery_sales.txt", text));
}

// The commission total of 17,50 is the sum of Joao's three fees. The searches find a figure
// anywhere in the page text, so they do not check the layout.
TEST_F(DeliveryReports, PageReportsRenderTheirRowsAndTotals)
{
    auto commission = commissionReport(main, 4, 6, {joao, QStringLiteral("JOAO MOTOBOY")});
    const QString commissionPdf = pdfText(pdfOf(*commission, commissionRows(main, joao, 4, 6),
                                                QStringLiteral("commission.pdf")));
    EXPECT_TRUE(commissionPdf.contains(QStringLiteral("JOAO MOTOBOY")));
    EXPECT_TRUE(commissionPdf.contains(QStringLiteral("17,50")));

    auto sales = salesReport(main, 5);
    const QString salesPdf = pdfText(pdfOf(*sales, salesRows(main, 5), QStringLiteral("sales.pdf")));
    EXPECT_TRUE(salesPdf.contains(QStringLiteral("187,00")));
    EXPECT_TRUE(salesPdf.contains(QStringLiteral("15,50")));
    EXPECT_TRUE(salesPdf.contains(QStringLiteral("ANA ENTREGAS")));

    // Without a sale both are still made, with their totals at zero.
    auto noCommission = commissionReport(main, 6, 4, {joao, QStringLiteral("JOAO MOTOBOY")});
    EXPECT_TRUE(pdfText(pdfOf(*noCommission, commissionRows(main, joao, 6, 4), QStringLiteral("commission-empty.pdf")))
                    .contains(QStringLiteral("0,00")));
    auto noSales = salesReport(main, 9);
    EXPECT_TRUE(pdfText(pdfOf(*noSales, salesRows(main, 9), QStringLiteral("sales-empty.pdf")))
                    .contains(QStringLiteral("0,00")));
}

// Without a courier to choose, or a register, the windows say so and run nothing.
TEST_F(DeliveryReports, NothingToChooseIsToldNotQueried)
{
    // Both tables are emptied before the forms are built, so a form finds nothing whether it reads
    // its choices then or later.
    main.execute(QStringLiteral("DELETE FROM DELICAD"));
    local.execute(QStringLiteral("DELETE FROM CONTDATA"));
    {
        TFormEntCom form(context);
        watcher.ignore(&form);
        form.gerar();
    }
    {
        TFormVenDiaDely form(context);
        watcher.ignore(&form);
        form.gerar();
    }
    const QStringList told = watcher.messages();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Selecione um entregador."))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("Nenhum caixa aberto neste terminal"))) << told[1].toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("FormVisao")));
}

} // namespace
