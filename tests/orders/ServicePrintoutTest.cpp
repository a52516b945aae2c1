/*
 * Builds whole service order printouts from a seeded test store and a settings folder, then checks
 * the text read back from the saved PDF. The fixture writes the orders and settings files; a test
 * changes what it needs, asks impord::orderReport for the report and passes it to rendered. That
 * order matters, because the report takes in the database rows and settings when it is built. The
 * last test leaves the report out and reads the settings files directly.
 */
#include "orders/ServicePrintTesting.h"
#include "orders/UnitImpOrd.h"
#include "platform/report/Report.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Company.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>

using namespace testing_support;

namespace {

// The printout saved and read back (see savedAndRead).
QString rendered(report::Report& r, const QString& name, int* pages = nullptr)
{
    // The page count comes from the rendered document itself and is handed out only when the
    // caller passes a pointer.
    const report::Document doc = r.render();
    if (pages)
        *pages = doc.pageCount();
    return savedAndRead(doc, name);
}

// Drawn in memory, so the tests need no picture file of their own. The 400 × 120 size is compared
// again once the picture has been read back from disk.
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

// Each text on the pages; runs of blanks count as one, as the PDF's text gives them.
void expectAll(const QString& text, std::initializer_list<const char*> expected)
{
    // Both sides are simplified, so line breaks count as blanks too and a text wrapped on the page
    // still matches. Neither the order nor the position of the texts is checked.
    const QString pages = text.simplified();
    for (const char* e : expected)
        EXPECT_TRUE(pages.contains(QString::fromUtf8(e).simplified())) << e << "\n" << text.toStdString();
}

// Order 42 of customer 17: a service 2 × 50,00 and a part 3 × 12,35; order
// 7 without customer, items or defects. The company, its logo, phone file
// and warranty in the settings folder.
class ServicePrintout : public StoreTest {
protected:
    ServicePrintout()
    {
        customer({.id = 17, .code = 17, .name = QStringLiteral("MARIA DA SILVA"), .address = QStringLiteral("RUA A, 1"),
                  .phone = QStringLiteral("99999-0000")});
        // The helper call above gives no BAIRRO, CIDADE or ESTADO, which the customer's contact
        // line prints.
        main.execute(QStringLiteral("UPDATE CLIENTES SET BAIRRO = 'CENTRO', CIDADE = 'SANTOS', ESTADO = 'SP' "
                                    "WHERE CODIGO = 17"));
        // The register price of 15,00 differs from the 12,35 on the order line below; the printout
        // is expected to show the order's own price.
        product({.id = 1, .code = QStringLiteral("789123"), .name = QStringLiteral("PARAFUSO M2"),
                 .price = Currency::fromCents(1500)});
        // DEFEITO1 is empty and DEFEITO2 filled, so the defects print as "TELA" with no bar. No
        // withdrawal date is set, which gives "Retirada: -".
        main.execute(QStringLiteral(
            "INSERT INTO ORDSERVICO (ID, CODIGO, CODCLIENTE, CLIENTE, STATUS, TECNICO, DATAENTRADA, DATACONCLUSAO, "
            "EQUIPAMENTO, MARCA, MODELO, ANO, DEFEITO1, DEFEITO2) VALUES (1, 42, 17, 'MARIA DA SILVA', '8', '5', "
            "'2026-03-02', '2026-03-09', 'NOTEBOOK', 'ACME', 'X1', '2023', '', 'TELA')"));
        main.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, CLIENTE) VALUES (2, 7, '')"));
        // Item rows belong to an order through CODIGO, the order number held as text ('42'), not
        // through the order's ID, which is 1.
        main.execute(QStringLiteral("INSERT INTO ORDARQSERV (ID, CODIGO, NOME, QUANT, VALOR) "
                                    "VALUES (1, '42', 'TROCA DE TELA', 2, 50)"));
        main.execute(QStringLiteral("INSERT INTO ORDARQPROD (ID, CODIGO, CODPROD, QUANT, VALOR) "
                                    "VALUES (1, '42', '789123', 3, 12.35)"));
        company.empresa = QStringLiteral("ASSISTENCIA TECNICA MODELO");
        company.endereco = QStringLiteral("RUA DAS FLORES, 100");
        company.cidade = QStringLiteral("SANTOS");
        company.estado = QStringLiteral("SP");
        folder = apppaths::settingsFolder();
        const QString picture = QDir(folder).filePath(QStringLiteral("imagens/TempLogo.png"));
        // QImage::save does not create folders, so the picture's folder has to exist first.
        QDir().mkpath(QFileInfo(picture).path());
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(logo().save(picture));
        // templogo.ini holds the path of the picture, not the picture itself.
        EXPECT_TRUE(writeSettingsFile(QDir(folder).filePath(QStringLiteral("templogo.ini")), {picture}));
        EXPECT_TRUE(writeSettingsFile(QDir(folder).filePath(QStringLiteral("telefone.db")), {QStringLiteral("(13) 3222-1000")}));
    }
    // The totals and the stage and technician texts are handed to the report ready made. A test
    // must therefore pass sums that fit the seeded items: 100,00 for 2 × 50,00 and 37,05 for 3 ×
    // 12,35. The zero defaults suit an order without items.
    serviceorders::PrintRequest request(int number, Currency services = {}, Currency parts = {})
    {
        serviceorders::PrintRequest r;
        r.number = number;
        r.stageText = QStringLiteral("08 - Servico concluido");
        r.technicianText = QStringLiteral("0005 - JOAO");
        r.servicesTotal = services;
        r.partsTotal = parts;
        return r;
    }
    // Replaces Garantia.txt, one list entry to a line. A report that is already built keeps the
    // lines it was built with.
    void warranty(const QStringList& lines)
    {
        ASSERT_TRUE(writeSettingsFile(QDir(folder).filePath(QStringLiteral("Garantia.txt")), lines));
    }

    CompanyRow company;
    QString folder;
};

TEST_F(ServicePrintout, PrintsTheOrderWithItsCustomerLinesTotalsAndWarranty)
{
    std::unique_ptr<report::Report> r =
        impord::orderReport(main, request(42, Currency::fromUnits(100), Currency::fromCents(3705)), company, folder);
    // A null report ends the test here, before the pointer is used.
    ASSERT_TRUE(r);
    // The clock is replaced before rendering, so "Emitido em:" prints a fixed time; with the real
    // one the expected text would change from run to run.
    r->clock = [] { return QDateTime(QDate(2026, 3, 10), QTime(14, 30)); };
    int pages = 0;
    const QString text = rendered(*r, QStringLiteral("service-order"), &pages);
    EXPECT_EQ(pages, 1);
    // The fixture writes no Garantia.txt, so the two sentences under "CONDIÇÕES E GARANTIA" are
    // the defaults.
    expectAll(text, {"ASSISTENCIA TECNICA MODELO", "RUA DAS FLORES, 100 - SANTOS / SP", "Telefone: (13) 3222-1000",
                     "ORDEM DE SERVIÇO", "OS Nº 000042", "Etapa: 08 - Servico concluido",
                     "Técnico responsável: 0005 - JOAO", "17 - MARIA DA SILVA",
                     "RUA A, 1 - CENTRO - SANTOS/SP   Fone: 99999-0000",
                     "Equipamento: NOTEBOOK   |   Marca: ACME   |   Modelo: X1   |   Ano: 2023   |   Km / outros:",
                     "Entrada: 02/03/2026   |   Conclusão: 09/03/2026   |   Retirada: -", "TELA", "CÓDIGO",
                     "DESCRIÇÃO", "QUANT.", "UNITÁRIO", "SERVIÇOS", "TROCA DE TELA", "100,00", "PEÇAS E PRODUTOS",
                     "789123", "PARAFUSO M2", "12,35", "37,05", "Serviços: R$ 100,00", "Peças: R$ 37,05",
                     "TOTAL DA OS: R$ 137,05", "CONDIÇÕES E GARANTIA",
                     "A retirada deverá ser feita mediante a apresentação desta ordem.",
                     "Confira os itens e as condições do equipamento no momento da entrega.", "Assinatura do cliente",
                     "Assinatura do técnico", "Emitido em:", "10/03/2026 14:30", "Página"});
    // Order 42 has a defect, so the default for missing defects must not show up beside it.
    EXPECT_FALSE(text.contains(QStringLiteral("Não informado."))) << text.toStdString();

    // Printing again (or from the preview) gives the same pages.
    EXPECT_EQ(rendered(*r, QStringLiteral("service-order-again")), text);
}

// Ten long warranty lines and a long report grow their bands; every line prints.
TEST_F(ServicePrintout, ALongWarrantyAndReportGrowTheirBands)
{
    // The one-line warranty is the base for comparison. Its report has to be built before the file
    // and the defects are changed below, or both reports would be the same.
    warranty({QStringLiteral("Uma linha.")});
    std::unique_ptr<report::Report> plain = impord::orderReport(main, request(42, Currency::fromUnits(100), Currency::fromCents(3705)), company, folder);

    QStringList lines;
    // The single arg call fills both %1 marks with the same number. The one at the end of the
    // sentence lets the test see that a line was printed to its last words.
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("%1. Garantia de noventa dias para o serviço executado e para as peças trocadas, "
                                "contados da retirada do equipamento; a garantia não cobre mau uso, quedas, umidade "
                                "ou violação do lacre (linha %1).")
                     .arg(i);
    warranty(lines);
    // Three long defect lines take more lines than the report's place holds.
    main.execute(QStringLiteral("UPDATE ORDSERVICO SET DEFEITO1 = :D1, DEFEITO2 = :D2, DEFEITO3 = :D3 WHERE CODIGO = 42"),
                 {{QStringLiteral("D1"), QStringLiteral("NAO LIGA DEPOIS DE UMA QUEDA, A TELA PISCA E APAGA E O CARREGADOR "
                                                        "ESQUENTA")},
                  {QStringLiteral("D2"), QStringLiteral("O TECLADO TEM TECLAS SOLTAS E O TOUCHPAD NAO RESPONDE AO "
                                                        "TOQUE DIREITO")},
                  {QStringLiteral("D3"), QStringLiteral("A BATERIA NAO SEGURA A CARGA POR UMA HORA E FAZ BARULHO NO LADO "
                                                        "ESQUERDO")}});
    // Order and totals are the same as for the plain report, so any difference in height comes
    // from the longer defects and warranty.
    std::unique_ptr<report::Report> r = impord::orderReport(main, request(42, Currency::fromUnits(100), Currency::fromCents(3705)), company, folder);
    ASSERT_TRUE(plain && r);
    // The heights are compared before anything is rendered: the bands must already have grown when
    // orderReport returns.
    EXPECT_GT(r->title.height(), plain->title.height());
    EXPECT_GT(r->summary.height(), plain->summary.height());

    const QString text = rendered(*r, QStringLiteral("service-order-long-warranty"));
    // The closing bracket matters in the search: "(linha 1)." cannot be found inside "(linha
    // 10).".
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("(linha %1).").arg(i))) << i << "\n" << text.toStdString();
    // The first two pieces reach across the bar between two defects, which shows that they are
    // joined in one text. The signature shows that what follows the long warranty still prints.
    expectAll(text, {"CARREGADOR ESQUENTA | O TECLADO", "TOQUE DIREITO | A BATERIA", "NO LADO ESQUERDO", "Assinatura do técnico"});
}

// No customer, items, defects, logo, phone or dates: the defaults, never a gap.
TEST_F(ServicePrintout, AnOrderWithNothingPrintsTheHeadingsAndDefaults)
{
    // The constructor wrote these files, so they are removed before the report is built.
    QFile::remove(QDir(folder).filePath(QStringLiteral("templogo.ini")));
    QFile::remove(QDir(folder).filePath(QStringLiteral("telefone.db")));
    std::unique_ptr<report::Report> r = impord::orderReport(main, request(7), company, folder);
    ASSERT_TRUE(r);
    const QString text = rendered(*r, QStringLiteral("service-order-empty"));
    expectAll(text, {"OS Nº 000007", "Nenhum serviço registrado.", "Nenhuma peça registrada.", "Não informado.",
                     "Entrada: -   |   Conclusão: -   |   Retirada: -", "Serviços: R$ 0,00", "Peças: R$ 0,00",
                     "TOTAL DA OS: R$ 0,00"});
    // "Telefone:" belongs to the company's phone and "Fone:" to the customer's. The search is
    // case-sensitive, so the second check does not look inside the first label.
    EXPECT_FALSE(text.contains(QStringLiteral("Telefone:"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Fone:"))) << text.toStdString();

    // An unknown order number gives a null pointer, not an empty report, so callers must check
    // before rendering.
    EXPECT_EQ(impord::orderReport(main, request(99), company, folder), nullptr);
}

// The settings folder's files, each missing, empty or present.
TEST_F(ServicePrintout, SettingsFilesGiveTheirLinesOrTheDefaults)
{
    // A folder of its own keeps the files written by the constructor out of this test.
    TempDir dir;
    // With no files there is a null picture, an empty phone line and the default warranty; a
    // missing file is no error.
    const impord::SettingsFiles none = impord::readSettingsFiles(dir.path());
    EXPECT_TRUE(none.logo.isNull());
    EXPECT_EQ(none.phoneLine, QString());
    EXPECT_EQ(none.warranty, serviceorders::warrantyPrintDefaults());

    const QString picture = dir.file(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo().save(picture));
    // The blanks round the path must be trimmed, or the picture would not be found.
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("templogo.ini")), {QStringLiteral("  ") + picture + QStringLiteral(" ")}));
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("TELEFONE.DB")), {QStringLiteral("   ")}));
    // The empty middle line has to survive the reading, as it separates paragraphs in the
    // warranty.
    ASSERT_TRUE(writeSettingsFile(dir.file(QStringLiteral("Garantia.txt")),
                                  {QStringLiteral("Garantia de 90 dias."), QString(), QStringLiteral("Não cobre quedas.")}));
    const impord::SettingsFiles all = impord::readSettingsFiles(dir.path());
    EXPECT_EQ(all.logo.size(), QSize(400, 120));
    EXPECT_EQ(all.phoneLine, QString()); // a blank first line is no phone
    EXPECT_EQ(all.warranty, (QStringList{QStringLiteral("Garantia de 90 dias."), QString(),
                                         QStringLiteral("Não cobre quedas.")}));

    // A logo file named but gone prints no picture.
    QFile::remove(picture);
    // templogo.ini still names the picture, so this is the case of a path that leads nowhere: the
    // result is a null image.
    EXPECT_TRUE(impord::readSettingsFiles(dir.path()).logo.isNull());
}

} // namespace
