#include "orders/UnitImpOrd.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/text/SettingsFile.h"
#include "support/PrintTestSupport.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>

using namespace testing_support;
namespace sp = serviceprint;

namespace {

Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

QString outputFolder()
{
    const QString folder = QDir(qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::tempPath()))
                               .filePath(QStringLiteral("tests/orders-output"));
    QDir().mkpath(folder);
    return folder;
}

// The printout as a PDF (its first page also as a PNG, to be looked at) and its text.
QString rendered(report::Report& r, const QString& name, int* pages = nullptr)
{
    const QString pdf = QDir(outputFolder()).filePath(name + QStringLiteral(".pdf"));
    const report::Document doc = r.render();
    if (pages)
        *pages = doc.pageCount();
    report::exportPdf(doc, pdf);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                  QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                                  QDir(outputFolder()).filePath(name)});
    QFile f(pdf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return pdfText(f.readAll());
}

QImage logo()
{
    QImage image(400, 120, QImage::Format_RGB32);
    image.fill(QColor(0x2F, 0x54, 0x96));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 40, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("LOGO"));
    return image;
}

impord::Printout sample(const QStringList& warranty, const QString& defects)
{
    impord::Printout p;
    p.logo = logo();
    p.companyName = QStringLiteral("ASSISTENCIA TECNICA MODELO");
    p.addressLine = sp::addressLine(QStringLiteral("RUA DAS FLORES, 100"), QStringLiteral("SANTOS"), QStringLiteral("SP"));
    p.phoneLine = sp::phoneLine({QStringLiteral("(13) 3222-1000")});
    p.numberText = sp::numberText(42);
    p.stageLine = QStringLiteral("Etapa: 01 - Entrada para servico");
    p.technicianLine = QStringLiteral("Técnico responsável: 0005 - JOAO");
    p.customerLine = sp::customerLine(17, QStringLiteral("MARIA DA SILVA"));
    p.contactLine = sp::contactLine(QStringLiteral("RUA A, 1"), QStringLiteral("CENTRO"), QStringLiteral("SANTOS"),
                                    QStringLiteral("SP"), QStringLiteral("99999-0000"));
    p.equipmentLine = sp::equipmentLine({}, {QStringLiteral("NOTEBOOK"), QStringLiteral("ACME"), QStringLiteral("X1"),
                                             QStringLiteral("2023"), QString()});
    p.datesLine = sp::datesLine(QDate(2026, 3, 2), QDate(2026, 3, 9), std::nullopt);
    p.defectsText = defects;
    p.linhas = sp::linhas({{QStringLiteral("TROCA DE TELA"), money("2"), money("50")}},
                          {{QStringLiteral("789123"), QStringLiteral("PARAFUSO M2"), money("3"), money("12,35")}});
    p.totals = sp::totalsTexts(money("100"), money("37,05"));
    p.warranty = warranty;
    return p;
}

TEST(ServicePrintout, PrintsTheOrderWithItsLinesTotalsAndWarranty)
{
    const impord::Printout p = sample(sp::warrantyLines(std::nullopt), QStringLiteral("TELA"));
    std::unique_ptr<report::Report> r = impord::orderReport(p);
    r->clock = [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); };
    int pages = 0;
    const QString text = rendered(*r, QStringLiteral("service-order"), &pages);
    EXPECT_EQ(pages, 1);
    for (const char* expected :
         {"ASSISTENCIA TECNICA MODELO", "RUA DAS FLORES, 100 - SANTOS / SP", "Telefone: (13) 3222-1000",
          "ORDEM DE SERVIÇO", "OS Nº 000042", "Etapa: 01 - Entrada para servico", "Técnico responsável: 0005 - JOAO",
          "17 - MARIA DA SILVA", "Fone: 99999-0000", "Equipamento: NOTEBOOK", "Retirada: -", "TELA", "CÓDIGO",
          "DESCRIÇÃO", "QUANT.", "UNITÁRIO", "SERVIÇOS", "TROCA DE TELA", "100,00", "PEÇAS E PRODUTOS", "789123",
          "PARAFUSO M2", "37,05", "Serviços: R$ 100,00", "Peças: R$ 37,05", "TOTAL DA OS: R$ 137,05",
          "CONDIÇÕES E GARANTIA", "A retirada deverá ser feita mediante a apresentação desta ordem.",
          "Assinatura do cliente", "Assinatura do técnico", "Emitido em:", "10/03/2026", "Página"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // Printing again (or from the preview) gives the same pages.
    const QString again = rendered(*r, QStringLiteral("service-order-again"));
    EXPECT_EQ(again, text);
}

// Ten long warranty lines and a defect text of several lines grow their bands;
// every line is printed.
TEST(ServicePrintout, ALongWarrantyAndReportGrowTheirBands)
{
    QStringList warranty;
    for (int i = 1; i <= 10; ++i)
        warranty << QStringLiteral("%1. Garantia de noventa dias para o serviço executado e para as peças trocadas, "
                                   "contados da retirada do equipamento; a garantia não cobre mau uso, quedas, "
                                   "umidade ou violação do lacre (linha %1).")
                        .arg(i);
    const QString defects = QStringLiteral("NAO LIGA DEPOIS DE UMA QUEDA, A TELA PISCA E APAGA SOZINHA | "
                                           "O CARREGADOR ESQUENTA MUITO E A BATERIA NAO SEGURA A CARGA POR MAIS DE "
                                           "UMA HORA | FAZ UM BARULHO ESTRANHO NO LADO ESQUERDO QUANDO ESTA LIGADO");
    const impord::Printout longOne = sample(warranty, defects);
    std::unique_ptr<report::Report> r = impord::orderReport(longOne);
    std::unique_ptr<report::Report> plain = impord::orderReport(sample({QStringLiteral("Uma linha.")}, QStringLiteral("TELA")));
    EXPECT_GT(r->title.height(), plain->title.height());
    EXPECT_GT(r->summary.height(), plain->summary.height());

    const QString text = rendered(*r, QStringLiteral("service-order-long-warranty"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("(linha %1).").arg(i))) << i << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("POR MAIS DE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Assinatura do técnico"))) << text.toStdString();
}

TEST(ServicePrintout, AnOrderWithoutItemsPrintsBothHeadingsAndZeros)
{
    impord::Printout p = sample(sp::warrantyLines(std::nullopt), sp::defectsText({}, {}, {}));
    p.linhas = sp::linhas({}, {});
    p.totals = sp::totalsTexts({}, {});
    p.logo = QImage();
    std::unique_ptr<report::Report> r = impord::orderReport(p);
    const QString text = rendered(*r, QStringLiteral("service-order-empty"));
    for (const char* expected : {"Nenhum serviço registrado.", "Nenhuma peça registrada.", "Não informado.",
                                 "Serviços: R$ 0,00", "Peças: R$ 0,00", "TOTAL DA OS: R$ 0,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// The settings folder's files, each missing, empty or present.
TEST(ServicePrintout, SettingsFilesGiveTheirLinesOrTheDefaults)
{
    TempDir dir;
    const QString folder = dir.path();
    impord::SettingsFiles none = impord::readSettingsFiles(folder);
    EXPECT_TRUE(none.logo.isNull());
    EXPECT_EQ(none.phoneLine, QString());
    EXPECT_EQ(none.warranty, sp::warrantyLines(std::nullopt));

    const QString picture = dir.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo().save(picture));
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("templogo.ini")), {QStringLiteral("  ") + picture + QStringLiteral(" ")}));
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("TELEFONE.DB")), {QStringLiteral(" 3222-1000 ")}));
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("Garantia.txt")),
                                  {QStringLiteral("Garantia de 90 dias."), QString(), QStringLiteral("Não cobre quedas.")}));
    impord::SettingsFiles all = impord::readSettingsFiles(folder);
    EXPECT_EQ(all.logo.size(), QSize(400, 120));
    EXPECT_EQ(all.phoneLine, QStringLiteral("Telefone: 3222-1000"));
    EXPECT_EQ(all.warranty, (QStringList{QStringLiteral("Garantia de 90 dias."), QString(),
                                         QStringLiteral("Não cobre quedas.")}));

    // A logo file named but gone prints no picture.
    QFile::remove(picture);
    EXPECT_TRUE(impord::readSettingsFiles(folder).logo.isNull());
}

} // namespace
