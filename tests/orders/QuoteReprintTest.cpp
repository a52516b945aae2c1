/*
 * Checks how a stored quote is printed again: as 40-column text, as an A4 body, as a PDF and as
 * the bytes a print queue receives. The text and PDF tests hand one in-memory quote and a fixed
 * date to the layout functions; the golden files hold that quote's output, so changing it means
 * changing them too. The window tests store a small quote, write the print destination, drive the
 * form as a user would, then look at the queue, the viewer or the messages. They share one print
 * system and one listener, started once for the suite.
 */
#include "orders/QuotePrint.h"
#include "orders/QuoteReprint.h"
#include "orders/UnitAltOrcamento.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "registers/GridText.h"
#include "store/CupomIni.h"

#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace testing_support;
using namespace quoteprint;

namespace {

// The moment of printing is fixed because it ends up in the output: the queue test below expects
// exactly "14/03/26  -  09:30:05".
const QDateTime kPrinted(QDate(2026, 3, 14), QTime(9, 30, 5));

// The code and name are read as Latin-1, so they must be plain ASCII here; an accented literal in
// a UTF-8 source would come out as two wrong characters. Quantity and price are texts with a
// decimal comma.
Line line(const char* code, const char* name, const char* qty, const char* price)
{
    Line l;
    l.codigo = QString::fromLatin1(code);
    l.nome = QString::fromLatin1(name);
    l.quantidade = money(qty);
    l.valor = money(price);
    return l;
}

// A quote without a percentage whose soap reaches its promotion (10 pieces from
// 4,00 on a list price of 5,00), with a grid line on three sizes and one colour.
Quote reprinted()
{
    Quote q;
    q.id = 88;
    q.prazo = QStringLiteral("01-DINHEIRO");
    q.nparcela = QStringLiteral("AV");
    q.observacao = QStringLiteral("RETIRA NA LOJA");
    // At 46 characters this name is wider than the 40-column print, so the width check of the
    // compact test also covers a customer name that does not fit.
    q.customer.nome = QStringLiteral("JOÃO BATISTA DOS SANTOS FERREIRA NETO SOBRINHO");
    Line soap = line("000002", "SABONETE HIDRATANTE ERVA DOCE 90G", "12", "5,00");
    soap.promotion = true;
    soap.productName = QStringLiteral("SABONETE HIDRATANTE");
    soap.listPrice = money("5,00");
    soap.promoPrice = money("4,00");
    soap.promoFrom = money("10");
    Line shirt = line("000300", "CAMISETA GOLA V", "5", "39,90");
    // Each cell is column, row, quantity and a closing colon: column 1 (P) holds 2 and column 3
    // (G) holds 4, both in row 1 (PRETA). M has no entry, which is why the A4 table leaves its
    // column out.
    shirt.grade = QStringLiteral("1,1,2:3,1,4:");
    shirt.gradeColumns = gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")});
    shirt.gradeRows = gridtext::encode({QStringLiteral("PRETA")});
    q.lines = {soap, shirt};
    return q;
}

const Company kCompany{QStringLiteral("MERCADINHO BOA VISTA LTDA"), QStringLiteral("RUA DAS FLORES, 120"),
                       QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90")};

// The last line gets its newline too, so the golden files end with one. The text is compared as
// UTF-8 bytes.
QByteArray asFile(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace

TEST(QuoteReprintText, CompactReprintMatchesTheGoldenFile)
{
    const QStringList text = miniText(reprinted(), kCompany, kPrinted, Layout::Reprint);
    for (const QString& l : text)
        EXPECT_LE(l.size(), 40) << l.toStdString();
    // Names are cut at 38 characters, and without a percentage the promotion
    // is told on its "Desc" line alone, with no "Desconto".
    EXPECT_TRUE(text.contains(QStringLiteral("000002 SABONETE HIDRATANTE ERVA DOCE 9")));
    // Without a percentage there must be no "Desconto" line at all; the filter looks for the word
    // anywhere in a line.
    EXPECT_TRUE(text.filter(QStringLiteral("Desconto")).isEmpty());
    // The anchor and the space after "Desc" keep a "Desconto" line from being counted. Just one
    // line is expected, since only the soap is on promotion.
    EXPECT_EQ(text.filter(QRegularExpression(QStringLiteral("^Desc "))).size(), 1);
    const QByteArray file = asFile(text);
    EXPECT_EQ(file, GOLDEN("quote_reprint_compact.txt", file));
}

TEST(QuoteReprintText, A4BodyMatchesTheGoldenFilesWithAndWithoutPrices)
{
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production);
        const QStringList body = a4Body(reprinted(), production, Layout::Reprint);
        // Picks the two item lines by the start of their codes: the optional 3 lets the pattern
        // match "0000" of 000002 as well as "00030" of 000300. A new item in the quote needs a
        // code that fits this pattern, or it goes uncounted.
        const QStringList items = body.filter(QRegularExpression(QStringLiteral("^0003?0")));
        ASSERT_EQ(items.size(), 2);
        for (const QString& l : items)
            EXPECT_EQ(l.size(), production ? 71 : 81) << l.toStdString();
        // The shirt's table: the title column, sizes P and G (M holds nothing),
        // the title row and the one colour.
        EXPECT_TRUE(body.contains(QStringLiteral("#|          |     P    |     G    |")));
        EXPECT_TRUE(body.contains(QStringLiteral("#|   PRETA  |     2    |     4    |")));
        const QByteArray file = asFile(body);
        EXPECT_EQ(file, goldenFile(__FILE__,
                                   production ? QStringLiteral("quote_reprint_a4_production.txt")
                                              : QStringLiteral("quote_reprint_a4_body.txt"),
                                   file));
    }
}

// Instalments are lettered in order and put two to a line, so five of them give three lines and
// the odd one ends without a separator. The dates are handed over already formatted, one month
// apart on the 13th.
TEST(QuoteReprintText, FiveInstalmentsArePairedAsAAndBCAndDAndEAlone)
{
    std::vector<Instalment> plan;
    for (int i = 0; i < 5; ++i)
        plan.push_back({QDate(2026, 4, 13).addMonths(i).toString(QStringLiteral("dd/MM/yy")), money("20,00")});
    EXPECT_EQ(instalmentSummary(plan),
              (QStringList{QStringLiteral("Par:A-13/04/26 R$ 20,00| Par:B-13/05/26 R$ 20,00"),
                           QStringLiteral("Par:C-13/06/26 R$ 20,00| Par:D-13/07/26 R$ 20,00"),
                           QStringLiteral("Par:E-13/08/26 R$ 20,00")}));
}

TEST(QuoteReprintA4, CompleteAndProductionRenderToPdf)
{
    // The PDFs stay on disk after the run, under the build directory when the variable is set and
    // under the current directory otherwise. The folder must exist before the export writes into
    // it.
    const QString out = qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::currentPath()) +
                        QStringLiteral("/tests/orders-output");
    QDir().mkpath(out);
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production);
        const auto r = a4Report(reprinted(), QStringLiteral("MERCADINHO BOA VISTA LTDA"), production, kPrinted.date(),
                                Layout::Reprint);
        const QString pdf =
            out + (production ? QStringLiteral("/quote-reprint-production.pdf") : QStringLiteral("/quote-reprint.pdf"));
        // The PDF is written to disk first and read back below, so the check covers the exported
        // file and not just the report in memory.
        report::exportPdf(r->render(), pdf);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = pdfText(f.readAll());
        for (const char* shown : {"ORÇAMENTO / PEDIDO DE VENDA", "Pedido N.88", "PÁG.:", "CAMISETA GOLA V", "PRETA",
                                  "RETIRA NA LOJA"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
        // The same texts serve both variants: they must be present in the priced print and absent
        // from the production one. A text that appears in both would fail the second pass.
        for (const char* priced : {"Vlr Unitário", "39,90", "Parcelamento", "Forma Pagamento :01-DINHEIRO"})
            EXPECT_EQ(text.contains(QString::fromUtf8(priced)), !production) << priced;
        // Draws the first page as a PNG beside the PDF, for looking at by eye. Dropping the last
        // four characters turns "quote-reprint.pdf" into the output prefix "quote-reprint". The
        // exit code is ignored, so a machine without the tool still passes.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), pdf, pdf.chopped(4)});
    }
}

namespace {

// A store with one stored quote, and a print system with one raw queue whose
// device is a listener of the test.
class CompactReprint : public StoreTest {
protected:
    // The listener comes first because the queue is set up with its device address; the tear-down
    // goes the other way round, so the queue never outlives the device it points to.
    static void SetUpTestSuite()
    {
        listener = new PrinterListener;
        cups = new PrivateCups({{QStringLiteral("Bobina"), listener->deviceUri(), true}});
    }
    static void TearDownTestSuite()
    {
        delete cups;
        delete listener;
    }

    CompactReprint()
    {
        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("AÇÚCAR CRISTAL 5KG"),
                 .price = money("21,50")});
        customer({.id = 7, .code = 7, .name = QStringLiteral("JOÃO")});
        // One payment form per code: the store's own 01 makes way for the test's.
        main.execute(QStringLiteral("DELETE FROM FORMAPAGA WHERE CD = 1"));
        paymentForm({.id = 1, .code = 1, .name = QStringLiteral("DINHEIRO")});
        // The quote's ID and code are both 5, the number that printCompact() types. Its payment
        // form matches the one stored above and its customer is the JOÃO expected in the printed
        // bytes.
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, PRAZO, NPARCELA, INTERVALO, DESCONTO) "
                                    "VALUES (5, 5, 7, '01-DINHEIRO', 'AV', '30', 0)"));
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR) VALUES "
                                    "(1, 5, '000001', 'AÇÚCAR CRISTAL 5KG', 2, 21.5)"));
    }

    // This check sits here and not in the constructor because a fatal assertion needs a function
    // returning void; when it fails, the test body is not run.
    void SetUp() override { ASSERT_TRUE(cups->ok()) << cups->error().toStdString(); }

    // The window on quote 5, its compact print pressed and its plan confirmed.
    std::unique_ptr<TFormAltOrcamento> printCompact()
    {
        // The form gets the clock as a function, which lets the test fix the printed time. The
        // returned form stays open so that the caller can look at its buttons and fields after the
        // print.
        auto form = std::make_unique<TFormAltOrcamento>(
            AltOrcamentoInput{QDate(2026, 3, 14), [] { return kPrinted; }}, context);
        watcher.ignore(form.get());
        form->show();
        QApplication::setActiveWindow(form.get());
        child<QLineEdit>(form.get(), "DBEdit4")->setText(QStringLiteral("5"));
        child<QPushButton>(form.get(), "BitBtn10")->click();
        child<QLineEdit>(form.get(), "Edit1")->setText(QStringLiteral("000001"));
        child<QPushButton>(form.get(), "BitBtn5")->click();
        // The plan panel has to be open before BitBtn7 confirms it. This is a non-fatal check
        // because the helper returns a value, so the click below happens even when the panel is
        // hidden.
        EXPECT_TRUE(child<QFrame>(form.get(), "Panel1")->isVisible());
        child<QPushButton>(form.get(), "BitBtn7")->click();
        return form;
    }

    static PrinterListener* listener;
    static PrivateCups* cups;
};
// Static members need a definition outside the class; both stay null until SetUpTestSuite() runs.
PrinterListener* CompactReprint::listener = nullptr;
PrivateCups* CompactReprint::cups = nullptr;

TEST_F(CompactReprint, TheTextReachesTheQueueOfLineNineByteForByte)
{
    // The destination is written before the window opens and carries the same name as the queue
    // made in SetUpTestSuite().
    writeCupom({{cupomini::Destination, QStringLiteral("Bobina")}});
    auto form = printCompact();
    EXPECT_TRUE(watcher.messages().filter(QStringLiteral("ATENÇÃO")).isEmpty())
        << watcher.messages().join(u'|').toStdString();
    const QByteArray job = listener->nextJob();
    const QList<QByteArray> lines = job.split('\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_TRUE(job.startsWith("\x0FO R C A M E N T O   - N.")) << job.left(40).toStdString();
    // Every line: the condensed-print byte, the text in Windows-1252, CR LF.
    EXPECT_TRUE(job.contains("\x0F" "JO\xC3O\r\n"));
    // The literals are split because a hex escape takes in every hex digit that follows:
    // "\x0F000001" and "\xDACAR" would each be read as one longer escape.
    EXPECT_TRUE(job.contains("\x0F" "000001 A\xC7\xDA" "CAR CRISTAL 5KG\r\n"));
    EXPECT_TRUE(job.contains("\x0F" "14/03/26  -  09:30:05\r\n"));
    // The job ends with nine empty lines, and even those carry the leading byte and CR LF, so the
    // tail is 27 bytes long.
    EXPECT_TRUE(job.endsWith(QByteArray("\x0F\r\n").repeated(9)));
    // The job ends in a line feed, so the split leaves an empty last piece; the loop stops before
    // it.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith('\x0F') && lines[i].endsWith('\r')) << i;
    EXPECT_TRUE(child<QPushButton>(form.get(), "BitBtn5")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(form.get(), "Edit1")->text().isEmpty()); // the entry starts over after a print
}

TEST_F(CompactReprint, ViewerAndNoOutputSendNothingToAQueue)
{
    // The capture has to be in place before the first print, so that the viewer's text lands in
    // the test's list.
    captureViewer();
    struct Case {
        const char* destination;
        int viewers;
    } cases[] = {{"Visualizar", 1}, {"Nao Imprimir", 0}};
    for (const Case& c : cases) {
        // Both lists gather across prints, so each case empties them before it counts.
        viewed.clear();
        watcher.clear();
        writeCupom({{cupomini::Destination, QString::fromLatin1(c.destination)}});
        auto form = printCompact();
        // Fatal, because the first viewed text is indexed below. That text starts directly with
        // the title, without the control byte that a queue receives.
        ASSERT_EQ(viewed.size(), c.viewers) << c.destination;
        if (c.viewers) {
            EXPECT_TRUE(viewed[0][0].startsWith(QStringLiteral("O R C A M E N T O   - N."))) << c.destination;
        }
        EXPECT_TRUE(watcher.messages().filter(QStringLiteral("ATENÇÃO")).isEmpty()) << c.destination;
    }
    EXPECT_TRUE(listener->nextJob(500).isEmpty());
}

TEST_F(CompactReprint, AQueueThatCannotBeOpenedIsToldAndBothButtonsComeBack)
{
    for (const char* destination : {"Inexistente", "", "Informa porta"}) {
        writeCupom({{cupomini::Destination, QString::fromLatin1(destination)}});
        watcher.clear();
        auto form = printCompact();
        // Comparing with a list of one checks the wording and also that the warning is shown just
        // once per print.
        EXPECT_EQ(watcher.messages().filter(QStringLiteral("ATENÇÃO")),
                  QStringList{QStringLiteral("ATENÇÃO\nImpressora não encontrada")})
            << destination;
        EXPECT_TRUE(child<QPushButton>(form.get(), "BitBtn5")->isEnabled()) << destination;
        EXPECT_TRUE(child<QPushButton>(form.get(), "BitBtn6")->isEnabled()) << destination;
        // Nothing printed: the entry keeps what it holds.
        EXPECT_EQ(child<QLineEdit>(form.get(), "Edit1")->text(), QStringLiteral("000001")) << destination;
    }
    EXPECT_TRUE(listener->nextJob(500).isEmpty());
}

} // namespace
