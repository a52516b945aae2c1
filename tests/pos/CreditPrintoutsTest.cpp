/*
 * Checks what a credit sale puts on paper: the receipt in two widths, the promissory note's
 * wording, the carnê and the notes as PDF, the preview, and the way from question to printer to
 * viewer. The helpers build one sale whose figures agree, with the input, settings and parties the
 * builders take. Receipts are compared as text, by line or with golden files; printouts are
 * rendered, exported and read back. The output tests must write Cupom.INI and prepare the watcher
 * before printing, since the dialogs open during that call.
 */
#include "pos/CreditPrintouts.h"

#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace pos;
using namespace testing_support;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 4, 5));

// Valor is the price of one unit: 4 at 25,00 make the 100,00 that tests below expect. SEMDESCONTO
// stays at zero unless a list price is given.
PedidoLine line(int linha, const char* code, const char* name, const char* qty, const char* price,
                const char* list = "0")
{
    PedidoLine l;
    l.ID = linha;
    l.Linha = linha;
    l.Codigo = QString::fromLatin1(code);
    l.Nome = QString::fromUtf8(name);
    l.Quantidade = money(qty);
    l.Valor = money(price);
    l.SEMDESCONTO = money(list);
    return l;
}

// A credit sale of register 5 with a list-price discount, a promotion, a
// service order and a return, a discount and a surcharge, 30,00 down and
// three instalments of a payment form that leaves them open.
CreditSale creditSale()
{
    CreditSale c;
    ConcludedSale& s = c.sale;
    s.date = kNow.date();
    s.confirmedAt = kNow;
    s.terminal = 1;
    s.openCash = 5;
    s.customerCode = QStringLiteral("7");
    s.customerRow = SaleCustomerRow{QStringLiteral("7"), QStringLiteral("JOAQUINA DAS DORES"), QStringLiteral("RUA DAS FLORES, 100"),
                                    QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                                    QStringLiteral("(19) 3333-4444")};
    s.customerName = s.customerRow->nome;
    s.seller = QStringLiteral("3");
    s.sellerName = QStringLiteral("ANA PAULA");
    // The quantity of 3 just reaches LIMITE, and PROMOCAO is below the price. The name has 55
    // characters, so the layouts also have to cope with a long one.
    PedidoLine promo = line(2, "000200", "CAFE TORRADO E MOIDO EXTRA FORTE EMBALAGEM A VACUO 500G", "3", "10,00", "10,00");
    promo.ATIVAPROM = QStringLiteral("S");
    promo.LIMITE = 3;
    promo.PROMOCAO = money("8,00");
    s.lines = {line(1, "000123", "ARROZ TIPO 1 PACOTE 5KG", "2", "25,00", "27,00"), promo,
               line(3, "\\12", "ORDEM DE SERVICO", "1", "0,00"), line(4, "DEV#45", "FEIJAO PRETO 1KG", "1", "-10,00")};
    s.serviceOrders = {ServiceOrderDetail{QStringLiteral("\\12"),
                                          {{QStringLiteral("000300"), QStringLiteral("TELA 6 POLEGADAS"), money("1"), money("120,00")}},
                                          {{QString(), QStringLiteral("TROCA DE TELA"), money("1"), money("80,00")},
                                           {QString(), QStringLiteral("REVISAO GERAL"), money("0"), money("0")}}}};
    // These figures must agree: 294,00 less 5,00 plus 2,00 is 291,00, and the tag is 5,00 divided
    // by 294,00, or 0,017. The 30,00 down leaves 261,00, the three receivables of 87,00 in
    // receiptInput().
    s.amount = money("294,00");
    s.discount = money("5,00");
    s.surcharge = money("2,00");
    c.subtotal = money("291,00");
    c.discountTag = QStringLiteral("DSC:0,017  ");
    c.downTyped = money("30,00");
    c.downTaken = money("30,00");
    c.downForm = 1;
    return c;
}

CreditReceiptInput receiptInput(const CreditSale& credit)
{
    CreditReceiptInput in;
    // The input holds a pointer to the sale, not a copy, so the sale must outlive it. Pass a named
    // variable: a temporary would be gone before the receipt is built.
    in.credit = &credit;
    in.written = CreditSaleWritten{42, 50042, QStringLiteral("Cx:05 Num:0042"), true};
    // The down payment is a receivable too, due on the day of the sale and numbered with its own
    // form, 01; the others carry the 04 of the sale type.
    in.receivables = {{QStringLiteral("01.000000011"), QDate(2026, 3, 10), money("30,00")},
                      {QStringLiteral("04.000000012"), QDate(2026, 4, 9), money("87,00")},
                      {QStringLiteral("04.000000013"), QDate(2026, 5, 9), money("87,00")},
                      {QStringLiteral("04.000000014"), QDate(2026, 6, 8), money("87,00")}};
    in.message = QStringLiteral("ENTREGAR NA PORTARIA DO PREDIO AZUL APOS AS DEZOITO HORAS SEM FALTA");
    in.saleTypeText = QStringLiteral("04-CARNE");
    return in;
}

CreditReceiptSettings settings(bool wide)
{
    CreditReceiptSettings s;
    s.base.companyName = QStringLiteral("MERCADO BOM");
    s.base.companyAddress = QStringLiteral("AV. BRASIL, 1500");
    s.base.companyCity = QStringLiteral("CAMPINAS");
    s.base.companyState = QStringLiteral("SP");
    s.base.companyCnpj = QStringLiteral("12.345.678/0001-90");
    s.base.companyPhone = QStringLiteral("(19) 3232-1010");
    s.base.operatorName = QStringLiteral("MARIA");
    // Off for the wide layout, yet LinesThatDependOnTheSale expects the customer's name there: the
    // wide receipt prints it without this setting.
    s.base.customerData = !wide;
    s.base.footer = {QStringLiteral("OBRIGADO PELA PREFERENCIA"), QStringLiteral("VOLTE SEMPRE")};
    s.base.now = kNow;
    s.wide = wide;
    s.advance = 2;
    s.phoneFile = QStringLiteral("(19) 3232-2020");
    return s;
}

// `left`, `blanks` blanks and `right`: a receipt line spelt out.
QString gap(const char* left, int blanks, const char* right)
{
    // Receipts are searched for whole lines, so the number of blanks matters. A narrow amount ends
    // at column 38: Total, 27 blanks and 100,00 are 5 + 27 + 6. A wide total ends at column 76: 46
    // + 5 + 19 + 6.
    return QString::fromUtf8(left) + QString(blanks, u' ') + QString::fromUtf8(right);
}

QByteArray joined(const QStringList& lines)
{
    return lines.join(u'\n').toUtf8() + '\n';
}

} // namespace

TEST(CreditReceipt, NarrowLayoutMatchesTheGoldenFile)
{
    const CreditSale credit = creditSale();
    const QByteArray actual = joined(buildCreditReceipt(receiptInput(credit), settings(false)));
    EXPECT_EQ(actual, GOLDEN("credit_receipt_40.txt", actual));
}

// Uses the same sale as the narrow test, so the two golden files differ by the layout and by
// customerData, which settings() ties to it.
TEST(CreditReceipt, WideLayoutMatchesTheGoldenFile)
{
    const CreditSale credit = creditSale();
    const QByteArray actual = joined(buildCreditReceipt(receiptInput(credit), settings(true)));
    EXPECT_EQ(actual, GOLDEN("credit_receipt_80.txt", actual));
}

TEST(CreditReceipt, LinesThatDependOnTheSale)
{
    // A plain sale: 100,00 of one product, no discount, 120,00 down in a form
    // that settles at once, change 20,00 and no instalment.
    CreditSale plain;
    plain.sale.lines = {line(1, "000123", "ARROZ", "4", "25,00")};
    SaleCustomerRow joaquina;
    joaquina.codigo = QStringLiteral("7");
    joaquina.nome = QStringLiteral("JOAQUINA");
    plain.sale.customerRow = joaquina;
    plain.subtotal = money("100,00");
    // The customer hands over 120,00 and the sale takes 100,00. The change is passed in separately
    // below, so these figures have to be kept in step by hand.
    plain.downTyped = money("120,00");
    plain.downTaken = money("100,00");
    CreditReceiptInput in;
    in.credit = &plain;
    in.written.reference = QStringLiteral("Cx:05 Num:0042");
    in.change = money("20,00");
    in.saleTypeText = QStringLiteral("01-DINHEIRO");
    in.saleTypeSettles = true;

    const QStringList narrow = buildCreditReceipt(in, settings(false));
    const QStringList wide = buildCreditReceipt(in, settings(true));
    // Sub-total is absent because nothing was added or taken off; the surcharge test below makes
    // it appear. The company name is centred: 80 less its 11 characters is 69, and half of that,
    // rounded down, is 34 blanks.
    const struct {
        const QStringList* receipt;
        QString line;
        bool present;
    } cases[] = {
        {&narrow, QStringLiteral("              MERCADO BOM"), true},
        {&wide, gap("", 34, "MERCADO BOM"), true},
        {&narrow, gap("Total", 27, "100,00"), true},
        {&narrow, gap("Sub-total", 23, "100,00"), false},
        {&narrow, gap("Recebido", 24, "120,00"), true},
        {&narrow, gap("Troco", 28, "20,00"), true},
        {&narrow, QString(31, u'-'), false}, // no signature block
        {&wide, gap("", 46, "Recebido") + gap("", 16, "120,00"), true},
        {&wide, gap("", 46, "Troco") + gap("", 20, "20,00"), true},
        {&wide, gap("01-DINHEIRO", 21, "100,00"), true},
        {&wide, QStringLiteral("JOAQUINA"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(c.receipt->contains(c.line), c.present);
    }
}

// The sale's amount and sub-total are left unset, so the receipt has to add up the lines: 4 times
// 25,00 is 100,00, and 5,00 more is 105,00. The wording differs by width: Sub-total and Total when
// narrow, Total and Total a pagar when wide.
TEST(CreditReceipt, SurchargeCountsInTheTotalOfBothWidths)
{
    CreditSale sale;
    sale.sale.lines = {line(1, "000123", "ARROZ", "4", "25,00")};
    sale.sale.surcharge = money("5,00");
    CreditReceiptInput in;
    in.credit = &sale;
    const QStringList narrow = buildCreditReceipt(in, settings(false));
    EXPECT_TRUE(narrow.contains(gap("Sub-total", 23, "100,00")));
    EXPECT_TRUE(narrow.contains(gap("  TAXA ADICIONAL", 18, "5,00")));
    EXPECT_TRUE(narrow.contains(gap("Total", 27, "105,00")));
    const QStringList wide = buildCreditReceipt(in, settings(true));
    EXPECT_TRUE(wide.contains(gap("", 46, "Total") + gap("", 19, "100,00")));
    EXPECT_TRUE(wide.contains(gap("", 46, "TAXA ADICIONAL") + gap("", 12, "5,00")));
    EXPECT_TRUE(wide.contains(gap("", 46, "Total a pagar") + gap("", 11, "105,00")));
}

// The first date is the due date and opens the text in words; the second is the day of issue and
// closes it. They lie in different months, so swapped arguments would show.
TEST(CreditPrintouts, PromissoryNoteTextGivesTheDueDateAndTheAmountInWords)
{
    EXPECT_EQ(promissoryNoteText(money("150,00"), QDate(2026, 4, 10), QDate(2026, 3, 10), QStringLiteral("MERCADO BOM"),
                                 QStringLiteral("12.345.678/0001-90"), QStringLiteral("CAMPINAS")),
              QStringLiteral("Aos dez dias do mês Abril do ano dois mil e vinte e seis pagarei(emos) por esta ÚNICA via "
                             "de NOTA PROMISSÓRIA a MERCADO BOM  CNPJ 12.345.678/0001-90 ou a sua ordem a quantia de "
                             "R$ 150,00  (cento e cinquenta reais)\nem moeda corrente deste pais             CAMPINAS   "
                             "10 de Março de 2026"));
}

namespace {

PrintoutParties parties()
{
    PrintoutParties p;
    p.companyName = QStringLiteral("MERCADO BOM");
    p.companyAddress = QStringLiteral("AV. BRASIL, 1500");
    p.companyCity = QStringLiteral("CAMPINAS");
    p.companyState = QStringLiteral("SP");
    p.companyCnpj = QStringLiteral("12.345.678/0001-90");
    p.customerName = QStringLiteral("JOAQUINA DAS DORES");
    p.customerCnpj = QStringLiteral("123.456.789-09");
    p.customerAddress = QStringLiteral("RUA DAS FLORES, 100");
    p.customerCity = QStringLiteral("CAMPINAS");
    p.customerState = QStringLiteral("SP");
    return p;
}

// Five is one more than a carnê page holds, and leaves the third page of notes half filled. The
// last value has thousands and cents, which the tests look for in figures and in words.
std::vector<SaleReceivable> fiveReceivables()
{
    return {{QStringLiteral("01.000000011"), QDate(2026, 3, 10), money("30,00")},
            {QStringLiteral("04.000000012"), QDate(2026, 4, 10), money("150,00")},
            {QStringLiteral("04.000000013"), QDate(2026, 5, 10), money("150,00")},
            {QStringLiteral("04.000000014"), QDate(2026, 6, 9), money("150,00")},
            {QStringLiteral("04.000000015"), QDate(2026, 7, 9), money("1.234,56")}};
}

// The PDF of a printout, kept in VENDIRO_KEEP_PRINTOUTS when that is set so
// that a person can look at it.
QString exportedPdf(report::Report& report, const TempDir& dir, const QString& name)
{
    // With the variable unset the file goes into the caller's TempDir, which must still exist when
    // the path is read. The report is rendered afresh, so labels set before the call are included.
    const QString keep = qEnvironmentVariable("VENDIRO_KEEP_PRINTOUTS");
    const QString path = keep.isEmpty() ? dir.file(name) : QDir(keep).filePath(name);
    report::exportPdf(report.render(), path);
    return path;
}

// A file that cannot be opened gives empty bytes and raises no failure here.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CreditPrintouts, CarneHasOneCouponPerReceivable)
{
    const PrintoutParties p = parties();
    TFormImpCarne2 carne(p, printoutRows(fiveReceivables(), p, kNow.date()));
    // Set before render() so that it is printed: the text is expected five times, once per coupon.
    carne.QRLabel16->text(QStringLiteral("Nota.: 0042"));
    const report::Document doc = carne.report().render();
    ASSERT_EQ(doc.pageCount(), 2); // four coupons to an A4 page

    TempDir dir;
    const QString text = pdfText(fileBytes(exportedPdf(carne.report(), dir, QStringLiteral("carne.pdf"))));
    // The title stands twice on each coupon, so five receivables give ten.
    EXPECT_EQ(text.count(QStringLiteral("CARNE DE COBRANÇA")), 10);
    EXPECT_EQ(text.count(QStringLiteral("Nota.: 0042")), 5);
    for (const char* expected : {"04.000000013", "10/05/26", "1.234,56", "JOAQUINA DAS DORES", "123.456.789-09",
                                 "Pago em.", "____/____/____", "Valor Recebibo", "Juros", "Ass.", "AV. BRASIL, 1500"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// The carnê's preview, as the credit close shows it: PgDn and PgUp turn the
// pages, and the arrows reach what of a page lies below the window, whichever
// of the preview's controls has the focus.
TEST(CreditPrintouts, ThePreviewScrollsAPageByTheArrowsAndTurnsItsPagesByPgDn)
{
    const PrintoutParties p = parties();
    TFormImpCarne2 carne(p, printoutRows(fiveReceivables(), p, kNow.date()));
    report::ReportPreview preview(carne.report(), carne.report().render());
    // Low enough that a page does not fit, or there would be nothing to scroll.
    preview.resize(900, 500);
    preview.show();
    preview.activateWindow();
    // The keys go to the widget with the focus, which is dependable once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    ASSERT_EQ(preview.pageCount(), 2);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QScrollBar* bar = preview.findChild<QScrollArea*>(QStringLiteral("AreaPagina"))->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page is taller than the window";

    int presses = 0;
    // The limit of 60 ends the loop if Down does not scroll. Each key goes to the widget that has
    // the focus at that moment, so an arrow that walked the buttons would be noticed below.
    while (bar->value() < bar->maximum() && presses < 60) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ++presses;
    }
    EXPECT_EQ(bar->value(), bar->maximum()) << "the foot of the page is reached by Down";
    EXPECT_GT(presses, 1) << "a press scrolls part of the page, not all of it";
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_EQ(focusedWidget(), focus) << "the arrows scroll; they do not walk the buttons";
    QTest::keyClick(focus, Qt::Key_Up);
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(preview.currentPage(), 0);

    // The page was scrolled down before this key, so a bar at 0 afterwards shows that turning the
    // page moved it.
    QTest::keyClick(focus, Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_EQ(bar->value(), 0) << "a new page starts at its top";
    QTest::keyClick(focus, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), 0);

    // The same from the page itself.
    QWidget* area = preview.findChild<QScrollArea*>(QStringLiteral("AreaPagina"));
    area->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_EQ(preview.currentPage(), 1);
}

// The company's labels are already filled by the constructor, before a render. Five notes at two
// to a page make three pages.
TEST(CreditPrintouts, PromissoryNotesCarryTheTextAndBothParties)
{
    const PrintoutParties p = parties();
    TFormImpProm2 notes(p, printoutRows(fiveReceivables(), p, kNow.date()), kNow.date());
    EXPECT_EQ(notes.QRLabel9->labelText(), QStringLiteral("MERCADO BOM"));
    EXPECT_EQ(notes.QRLabel10->labelText(), QStringLiteral("12.345.678/0001-90"));
    const report::Document doc = notes.report().render();
    ASSERT_EQ(doc.pageCount(), 3); // two notes to a page

    TempDir dir;
    const QString text = pdfText(fileBytes(exportedPdf(notes.report(), dir, QStringLiteral("promissoria.pdf"))));
    EXPECT_EQ(text.count(QStringLiteral("NOTA PROMISSÓRIA")), 10); // title and note text of each
    for (const char* expected : {"Num. Duplicata", "Valor da Promissória", "Data do Vencimento", "Data da Emissao",
                                 "10/03/26", "Avalista 1:", "Avalista 2:", "123.456.789-09", "Aos dez dias do mês Abril",
                                 "cento e cinquenta reais", "cinquenta e seis centavos"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

namespace {

// The print path reads Cupom.INI from a base folder of its own.
class CreditReceiptOutput : public StoreTest {
protected:
    CreditReceiptOutput() { useNoPrintSystem(); }

    void destination(const QString& where)
    {
        // Cupom.INI is read by position: the destination is the tenth of 19 lines, index 9, and
        // the others stay empty here. A failed ASSERT leaves just this helper, not the test that
        // called it.
        QStringList lines(19, QString());
        lines[9] = where;
        ASSERT_TRUE(writeSettingsFile(apppaths::settingsFolder() + QStringLiteral("/Cupom.INI"), lines));
    }
};

} // namespace

TEST_F(CreditReceiptOutput, AnOpenPlanPrintsTwicePrinterErrorsFallBackToTheViewer)
{
    destination(QStringLiteral("Informa porta"));
    const CreditSale credit = creditSale();
    watcher.setAnswer(QStringLiteral("SIM"));
    QStringList viewed;
    // The viewer is a dialog that has to be closed for printing to go on. The handler takes its
    // text first, then rejects it, and must be in place before the print call.
    watcher.handle(QStringLiteral("FormVisao"), [&viewed](QWidget* w) {
        viewed << w->findChild<QPlainTextEdit*>(QStringLiteral("ImpLudra"))->toPlainText();
        static_cast<QDialog*>(w)->reject();
    });
    printCreditReceipts(receiptInput(credit), settings(false), nullptr);

    // What one pass produces: the question, the printer error, then the viewer, whose own entry is
    // not compared. Two passes make six messages.
    const QStringList expected = {
        QStringLiteral("ATENÇÃO\nDeseja Imprimir cupom?"),
        QStringLiteral("ATENÇÃO\nErro na impressão: Impressora \"Informa porta\" não está disponível."),
        QString(),
    };
    ASSERT_EQ(watcher.messages().size(), 6);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 3; ++i) {
            if (!expected[i].isEmpty()) {
                EXPECT_EQ(watcher.messages()[pass * 3 + i], expected[i]);
            }
        }
    }
    ASSERT_EQ(viewed.size(), 2);
    EXPECT_TRUE(viewed[0].contains(QStringLiteral("Cx:05 Num:0042")));
    EXPECT_EQ(viewed[0], viewed[1]);
}

TEST_F(CreditReceiptOutput, AnswerOtherThanYesSkipsThePass)
{
    destination(QStringLiteral("Visualizar"));
    CreditSale credit = creditSale();
    CreditReceiptInput in = receiptInput(credit);
    // With deferred cleared there is a single pass to ask about, unlike in the test above.
    in.written.deferred = false;
    watcher.setAnswer(QStringLiteral("NÃO"));
    printCreditReceipts(in, settings(false), nullptr);
    // The viewer would have left an entry of its own, so one message means that the question alone
    // came up.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_EQ(watcher.messages()[0], QStringLiteral("ATENÇÃO\nDeseja Imprimir cupom?"));
}
