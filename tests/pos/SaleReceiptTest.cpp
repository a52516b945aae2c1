/*
 * Checks the sale receipt from the concluded sale to the text that reaches the viewer or a
 * printer. loadReceiptContext collects session, company and settings data, prepareSaleReceipts
 * turns a sale and that context into the copies to print, asking first if told to, and
 * printSaleReceipts sends them out. Whole receipts are compared with golden files, single layout
 * rules with a table that calls buildSaleReceipt directly, and the last part prints through a
 * private CUPS queue. The fixture records the windows shown, in order, and answers their
 * questions, so settings and answers must be in place before the call under test.
 */
#include "pos/SaleReceipt.h"

#include "kit/UnitVisao.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "store/CupomIni.h"
#include "store/Session.h"
#include "support/ModalWatcher.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <functional>

using namespace testing_support;
using namespace pos;

namespace {

// The amount is 2 × 24,90 = 49,80 plus 13,97 for the weighed item, 63,77 in all. Price and list
// price are equal on both lines, so no product discount arises.
ConcludedSale cashSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("1");
    s.lines = {saleItem(1, "7891000100103", "ARROZ TIPO 1 5KG", "2", "24,90", "24,90"),
               // A weighed item: 0,350 × 39,90 = 13,965 prints and counts as 13,97.
               saleItem(2, "000123", "QUEIJO MUSSARELA KG", "0,350", "39,90", "39,90")};
    s.amount = money("63,77");
    s.payments[0] = salePayment("01S - DINHEIRO", "63,77", "63,77");
    s.totalReceived = money("63,77");
    return s;
}

// The goods come to 90,00 + 3 × 5,00 = 105,00, less 5,00 discount leaves 100,00 to pay. Received
// are 60,00 + 50,00 = 110,00, hence 10,00 change; the cash entry carries both the 60,00 handed
// over and the 50,00 that counts. The first line also sells below its list price of 100,00, a
// product discount apart from the sale's own.
ConcludedSale mixedSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerName = QStringLiteral("JOSE DA SILVA");
    s.customerRow = joseDaSilva();
    s.observation = QStringLiteral("ENTREGAR NA LOJA 2");
    // This description has 47 characters and the receipt 39 columns, so it also takes the wrapping
    // path: the last blank that fits follows PIMA.
    s.lines = {saleItem(1, "4455", "CAMISETA POLO MASCULINA ALGODAO PIMA TAM G AZUL", "1", "90,00", "100,00"),
               saleItem(2, "4460", "MEIA SOQUETE", "3", "5,00", "5,00")};
    s.amount = money("105,00");
    s.discount = money("5,00");
    s.payments[0] = salePayment("01S - DINHEIRO", "60,00", "50,00");
    s.payments[1] = salePayment("02S - CARTAO DEBITO", "50,00", "50,00");
    s.payments[2] = salePayment("03N - CREDIARIO", "0", "0");
    s.totalReceived = money("110,00");
    s.change = money("10,00");
    return s;
}

// The kit gives 2 × 30,00 = 60,00. The soda's quantity of 3 reaches LIMITE, so it counts at
// PROMOCAO: 3 × 8,00 = 24,00. Together that is 84,00, and 100,00 received leaves 16,00 change.
ConcludedSale kitSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerRow = joseDaSilva();
    PedidoLine soda = saleItem(2, "789555", "REFRIGERANTE COLA 2L", "3", "10,00", "10,00");
    soda.ATIVAPROM = QStringLiteral("S");
    soda.LIMITE = 3;
    soda.PROMOCAO = money("8,00");
    // A kit has no list price of its own.
    s.lines = {saleItem(1, "/K1", "KIT CHURRASCO", "2", "30,00", "0"), soda};
    s.amount = money("84,00");
    s.payments[0] = salePayment("01S - DINHEIRO", "100,00", "84,00");
    s.totalReceived = money("100,00");
    s.change = money("16,00");
    return s;
}

// The returned item counts against the new one: 35,00 - 10,00 = 25,00. Its negative price comes
// with a list price of 0.
ConcludedSale returnSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerRow = joseDaSilva();
    s.lines = {saleItem(1, "DEV#45", "CHINELO PRAIA 38", "1", "-10,00", "0"),
               saleItem(2, "46", "SANDALIA COURO 40", "1", "35,00", "35,00")};
    s.amount = money("25,00");
    s.payments[0] = salePayment("01S - DINHEIRO", "25,00", "25,00");
    s.totalReceived = money("25,00");
    return s;
}

// The order line itself has price 0 and the amount comes from its detail: 85,50 + 4 × 12,375 =
// 135,00. The service has quantity 0 and adds nothing although its price is 40,00. With the 5,00
// surcharge 140,00 is paid.
ConcludedSale serviceOrderSale()
{
    ConcludedSale s = registerFiveSale();
    s.customerCode = QStringLiteral("27");
    s.customerRow = joseDaSilva();
    PedidoLine order = saleItem(1, "\\12", "Ordem de Serviço N.12", "1", "0", "0");
    s.lines = {order};
    ServiceOrderDetail detail;
    // The same code as the sale line's; the doubled backslash is a single character in the text.
    detail.lineCode = QStringLiteral("\\12");
    detail.parts = {{QStringLiteral("000310"), QStringLiteral("CORREIA DENTADA"), money("1"), money("85,50")},
                    {QStringLiteral("000311"), QStringLiteral("VELA DE IGNICAO"), money("4"), money("12,375")}};
    detail.services = {{QString(), QStringLiteral("REVISAO GERAL CORTESIA"), money("0"), money("40,00")}};
    s.serviceOrders = {detail};
    s.amount = money("135,00");
    s.surcharge = money("5,00");
    s.payments[0] = salePayment("05S - PIX", "140,00", "140,00");
    s.totalReceived = money("140,00");
    return s;
}

// Every line ends in a line feed, the last one too, so an extra or missing empty line at the end
// of a receipt changes the bytes.
QByteArray bytesOf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + '\n';
    return out;
}

// A Cupom.INI as the set-up writes it, with some lines replaced.
QStringList cupomLines(const QMap<int, QString>& changes)
{
    // Positions count from 0, as the keys in cupomini do. The "2" at position 15 is the paper
    // advance, two lines with a dot, and the "1" at position 16 the number of copies.
    QStringList lines = {"S", "S", "M", "V", "N", "15", "N", "N", "1", "Visualizar",
                         "7", "EDIT6", "Nao", "S", "LPT1", "2", "1", "6", "S"};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        lines[it.key()] = it.value();
    return lines;
}

// A new installation's main database and a settings folder, with the
// company and the operator of a small store signed in.
class SaleReceiptTest : public StoreTest {
protected:
    // The handlers set here capture this and fill the lists below, and they stay in force for the
    // whole test. The checks use EXPECT, as a fatal assertion cannot return from a constructor.
    SaleReceiptTest()
    {
        session.user = QStringLiteral("MARIA");
        session.company.empresa = QStringLiteral("MERCADINHO BOA VISTA");
        session.company.endereco = QStringLiteral("AV BRASIL 1500 ");
        session.company.cidade = QStringLiteral("BALNEARIO CAMBORIU");
        session.company.estado = QStringLiteral("SC");
        session.company.cnpj = QStringLiteral("12.345.678/0001-90");
        main.connect();
        // The phone is set in the company row because the context reads it from the database,
        // while the other company fields come from the session. The result 1 confirms that one row
        // was changed.
        EXPECT_EQ(main.execute(QStringLiteral("UPDATE EMPRESA SET TELEFONE = :T"),
                               {{QStringLiteral("T"), QStringLiteral("(47) 3366-0000")}}),
                  1);
        writeSetting(QStringLiteral("Cupom.INI"), cupomLines({}));
        // Five lines that exercise the footer rules: an empty one, one with blanks around it, and
        // a fifth that must not be printed.
        writeSetting(QStringLiteral("Comanda.INI"),
                     {QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QString(), QStringLiteral("   VOLTE SEMPRE   "),
                      QStringLiteral("Trocas em até 30 dias"), QStringLiteral("quinta linha não sai")});
        // Keeps the tests away from the printers of the machine they run on. The printer suite
        // replaces this in its SetUp.
        useNoPrintSystem();
        // Copies the text and closes the window at once; left open, it would stop the test from
        // going on.
        watcher.handle(QStringLiteral("FormVisao"), [this](QWidget* w) {
            auto* viewer = static_cast<TFormVisao*>(w);
            events << QStringLiteral("viewer");
            viewed << viewer->lines();
            viewer->reject();
        });
        watcher.handle(QStringLiteral("FormMensagem"), [this](QWidget* w) {
            const QString text = w->findChild<QLabel*>(QStringLiteral("messageArea"))->text();
            const QString title = w->findChild<QLabel*>(QStringLiteral("titleCaption"))->text();
            events << title + u'|' + text;
            // Any message window takes the next answer, also one that only informs. An unexpected
            // message before a question would therefore use up that question's answer.
            const QString answer = answers.isEmpty() ? QStringLiteral("S") : answers.takeFirst();
            const char* button = answer == QLatin1String("S") ? "firstButton" : "secondButton";
            w->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    }

    void writeSetting(const QString& name, const QStringList& lines)
    {
        ASSERT_TRUE(writeSettingsFile(QDir(apppaths::settingsFolder()).filePath(name), lines));
    }

    // The receipt as the operator sees it in the viewer.
    QByteArray viewedReceipt(const ConcludedSale& sale)
    {
        // The fixed time of sale keeps the golden files the same from run to run.
        const ReceiptContext context = loadReceiptContext(main, session, kSaleConfirmedAt);
        printSaleReceipts(prepareSaleReceipts(sale, context, false, nullptr), nullptr);
        // Not fatal, as the function returns a value. value(0) then yields an empty list when
        // nothing was viewed, so the golden comparison fails and nothing is read out of range.
        EXPECT_EQ(viewed.size(), 1);
        return bytesOf(viewed.value(0));
    }

    QStringList events;      // "viewer" or "TITLE|message", in the order shown
    QStringList answers;     // "S" or "N" for the next questions; "S" when none is left
};

TEST_F(SaleReceiptTest, CashSale)
{
    const QByteArray text = viewedReceipt(cashSale());
    EXPECT_EQ(text, GOLDEN("receipt-cash.txt", text));
}

TEST_F(SaleReceiptTest, CashAndCardWithChangeDiscountAndCustomerBlock)
{
    // The customer block is switched on by this setting and not by the sale having a customer row.
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{cupomini::CustomerData, QStringLiteral("S")}}));
    const QByteArray text = viewedReceipt(mixedSale());
    EXPECT_EQ(text, GOLDEN("receipt-mixed.txt", text));
}

TEST_F(SaleReceiptTest, KitAndPromotion)
{
    const QByteArray text = viewedReceipt(kitSale());
    EXPECT_EQ(text, GOLDEN("receipt-kit.txt", text));
}

TEST_F(SaleReceiptTest, ReturnedGoods)
{
    const QByteArray text = viewedReceipt(returnSale());
    EXPECT_EQ(text, GOLDEN("receipt-return.txt", text));
}

TEST_F(SaleReceiptTest, ServiceOrderWithPartsAndAServiceOfQuantityZero)
{
    const QByteArray text = viewedReceipt(serviceOrderSale());
    EXPECT_EQ(text, GOLDEN("receipt-service-order.txt", text));
}

TEST_F(SaleReceiptTest, ContextComesFromTheSessionTheCompanyRowAndTheSettingsFiles)
{
    writeSetting(QStringLiteral("Cupom.INI"),
                 cupomLines({{cupomini::CustomerData, QStringLiteral("S")},
                             {cupomini::Destination, QStringLiteral(" balcao ")},
                             {cupomini::Copies, QStringLiteral("2")}}));
    const ReceiptContext c = loadReceiptContext(main, session, kSaleConfirmedAt);
    EXPECT_EQ(c.companyPhone, QStringLiteral("(47) 3366-0000"));
    EXPECT_EQ(c.operatorName, QStringLiteral("MARIA"));
    EXPECT_TRUE(c.customerData);
    EXPECT_EQ(c.cupom.customerData, QStringLiteral("S"));
    // Blanks around the name are dropped, but its case is kept as written.
    EXPECT_EQ(c.destination, QStringLiteral("balcao"));
    EXPECT_EQ(c.copiesSetting, 2);
    // Of the five lines written by the fixture three remain: the empty one is skipped, blanks
    // around the third are trimmed, and the fifth is not read into the footer.
    EXPECT_EQ(c.footer, (QStringList{QStringLiteral("OBRIGADO PELA PREFERÊNCIA"), QStringLiteral("VOLTE SEMPRE"),
                                     QStringLiteral("Trocas em até 30 dias")}));
}

TEST_F(SaleReceiptTest, WithoutSettingsFilesNothingIsShownAndTheFooterIsEmpty)
{
    // The fixture's constructor has already written both files, so they are removed again here.
    QFile::remove(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Cupom.INI")));
    QFile::remove(QDir(apppaths::settingsFolder()).filePath(QStringLiteral("Comanda.INI")));
    const ReceiptContext c = loadReceiptContext(main, session, kSaleConfirmedAt);
    // This default destination is what makes prepareSaleReceipts below return no copies, without
    // asking or reporting anything.
    EXPECT_EQ(c.destination, QStringLiteral("Nao Imprimir"));
    EXPECT_EQ(c.copiesSetting, 1);
    EXPECT_FALSE(c.customerData);

    // The text can still be built, because the destination matters only when copies are prepared.
    const QStringList lines = buildSaleReceipt(cashSale(), c);
    // The footer's two rules meet.
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Op.: MARIA"), QString(39, u'-'), QString(39, u'-')}));
    EXPECT_TRUE(prepareSaleReceipts(cashSale(), c, false, nullptr).empty());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SaleReceiptTest, AnUnknownPrinterIsReportedAndEachCopyStillReachesTheViewer)
{
    // "Informa porta" has no port here: it is looked up as a printer name.
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{cupomini::Destination, QStringLiteral("Informa porta")},
                                                          {cupomini::Copies, QStringLiteral("2")}}));
    const ReceiptContext c = loadReceiptContext(main, session, kSaleConfirmedAt);
    const std::vector<ReceiptCopy> copies = prepareSaleReceipts(cashSale(), c, false, nullptr);
    ASSERT_EQ(copies.size(), 2u);
    printSaleReceipts(copies, nullptr);

    const QString failure = QStringLiteral(
        "ATENÇÃO|Venda concluída, mas houve erro na impressão: A impressora Informa porta não está disponível.");
    // Each copy fails on its own: the error is told first, then the viewer opens, and the second
    // copy is tried again in spite of the first failure.
    EXPECT_EQ(events, (QStringList{failure, QStringLiteral("viewer"), failure, QStringLiteral("viewer")}));
    // The viewer shows the whole document, paper advance (line 15) included.
    ASSERT_EQ(viewed.size(), 2);
    // The copies hold the receipt without the paper advance; the two dots are added when it is
    // printed or shown.
    EXPECT_EQ(viewed[0], copies[0].lines + QStringList({QStringLiteral("."), QStringLiteral(".")}));
}

// Copies and the print question

struct CopiesCase {
    // One row sets the copies setting as it stands in the file, whether the sale is deferred and
    // whether the operator is asked. The last two fields are the number of questions expected and
    // the number of copies left after the answers.
    const char* name;
    const char* line16;
    bool deferred;
    bool ask;
    QStringList answers;
    int questions;
    int kept;
};
void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }

class ReceiptCopies : public SaleReceiptTest, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(ReceiptCopies, Table)
{
    const CopiesCase& p = GetParam();
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{cupomini::Copies, QString::fromLatin1(p.line16)}}));
    ConcludedSale sale = mixedSale();
    sale.deferred = p.deferred;
    // Set before the copies are prepared, since that is when the questions are asked.
    answers = p.answers;

    const ReceiptContext c = loadReceiptContext(main, session, kSaleConfirmedAt);
    const std::vector<ReceiptCopy> copies = prepareSaleReceipts(sale, c, p.ask, nullptr);

    // Builds a list of that many equal entries, so with 0 questions it also demands that no window
    // was shown.
    EXPECT_EQ(events, QStringList(p.questions, QStringLiteral("ATENÇÃO|Deseja Imprimir cupom?")));
    ASSERT_EQ(int(copies.size()), p.kept);
    // Two empty lines, the line to sign on, the customer's name and another empty line stand
    // directly above the operator.
    const QStringList signature = {QString(), QString(), QString(31, u'-'), QStringLiteral("JOSE DA SILVA"),
                                   QString(), QStringLiteral("Op.: MARIA")};
    for (const ReceiptCopy& copy : copies) {
        EXPECT_EQ(copy.destination, QStringLiteral("Visualizar"));
        const qsizetype op = copy.lines.indexOf(QStringLiteral("Op.: MARIA"));
        // Makes sure five lines exist before the operator line, so that the block compared below
        // starts inside the receipt.
        ASSERT_GE(op, 5);
        // Works in both directions: a deferred sale must have the signature block and any other
        // sale must not.
        EXPECT_EQ(copy.lines.mid(op - 5, 6) == signature, p.deferred);
    }
}

// A setting that is no number counts as one copy, and a deferred sale with the setting at 1 gets
// two. A "no" drops just the copy it was asked for: answers N and S to two questions leave one
// copy.
INSTANTIATE_TEST_SUITE_P(
    SaleReceipt, ReceiptCopies,
    ::testing::Values(CopiesCase{"OneCopy", "1", false, false, {}, 0, 1},
                      CopiesCase{"Line16AtTwo", "2", false, false, {}, 0, 2},
                      CopiesCase{"Line16NotANumber", "x", false, false, {}, 0, 1},
                      CopiesCase{"DeferredTwoCopiesWithSignature", "1", true, false, {}, 0, 2},
                      CopiesCase{"AskedPerCopyNoThenYes", "2", false, true, {"N", "S"}, 2, 1},
                      CopiesCase{"AskedOnceDeclined", "1", false, true, {"N"}, 1, 0},
                      CopiesCase{"DeferredAskedBothAccepted", "1", true, true, {"S", "S"}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Layout cases the golden files do not show

ReceiptContext plainContext()
{
    // Built by hand, so the layout cases need neither database nor settings files; fields a case
    // depends on are set by the case itself.
    ReceiptContext c;
    c.companyName = QStringLiteral("MERCADINHO BOA VISTA");
    c.operatorName = QStringLiteral("MARIA");
    c.destination = QStringLiteral("Visualizar");
    c.now = kSaleConfirmedAt;
    return c;
}

ConcludedSale oneLineSale(PedidoLine line)
{
    // The sale's amount is not adjusted to the line. The layout cases still expect different
    // totals, such as 13,50 and 24,00, so the Total line has to be worked out from the items.
    ConcludedSale s = registerFiveSale();
    s.lines = {std::move(line)};
    return s;
}

// The quantity decides whether the promotion applies. With 3 it reaches LIMITE and the total is 3
// × 8,00 = 24,00; with 2 the list price stays and the total is 2 × 10,00 = 20,00.
PedidoLine promoted(const char* quantity)
{
    PedidoLine l = saleItem(1, "789555", "REFRIGERANTE COLA 2L", quantity, "10,00", "10,00");
    l.ATIVAPROM = QStringLiteral("S");
    l.LIMITE = 3;
    l.PROMOCAO = money("8,00");
    return l;
}

// A case changes the default sale and context through setUp, then names lines to be found and
// lines that must not occur. Entries are compared as whole lines, so an entry in absent needs its
// exact blanks, or it proves nothing.
struct LayoutCase {
    const char* name;
    std::function<void(ConcludedSale&, ReceiptContext&)> setUp;
    QStringList present; // in this order, not necessarily one after the other
    QStringList absent;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ReceiptLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReceiptLayout, Table)
{
    ConcludedSale sale = oneLineSale(saleItem(1, "1", "PRODUTO", "1", "1,00", "1,00"));
    ReceiptContext context = plainContext();
    GetParam().setUp(sale, context);
    const QStringList lines = buildSaleReceipt(sale, context);

    // Searching on from the line after the last hit is what enforces the order.
    qsizetype from = 0;
    for (const QString& expected : GetParam().present) {
        const qsizetype at = lines.indexOf(expected, from);
        EXPECT_GE(at, 0) << "missing or out of order: [" << expected.toStdString() << "]\n"
                         << lines.join(u'\n').toStdString();
        // After a miss the position stays where it was, so the remaining lines are still checked
        // and reported.
        if (at >= 0)
            from = at + 1;
    }
    for (const QString& unexpected : GetParam().absent)
        EXPECT_FALSE(lines.contains(unexpected)) << unexpected.toStdString();
}

// Exactly as wide as the receipt, so centring adds no blanks. These constants stand before the
// table because its initializers use them.
const QString k39 = QStringLiteral("SUPERMERCADO E ACOUGUE IRMAOS PEREIRA 1"); // 39
const QString k45 = QStringLiteral("SUPERMERCADO E ACOUGUE IRMAOS PEREIRA E FILHOS"); // 46

// Centring puts half of the unused 39 columns in front, with halves going up: a name of 11
// characters gets (39 - 11) / 2 = 14 blanks. A name is trimmed before it is measured, and one of
// 39 or more is printed as it is.
INSTANTIATE_TEST_SUITE_P(
    SaleReceipt, ReceiptLayout,
    ::testing::Values(
        LayoutCase{"ElevenCharacterNameGetsFourteenBlanks",
                   [](ConcludedSale&, ReceiptContext& c) { c.companyName = QStringLiteral(" LOJA DO ZEZ "); },
                   {QString(14, u' ') + QStringLiteral("LOJA DO ZEZ")},
                   {}},
        LayoutCase{"NameOf39IsNeitherMovedNorCut",
                   [](ConcludedSale&, ReceiptContext& c) { c.companyName = k39; }, {k39}, {}},
        LayoutCase{"LongerNameIsNeitherMovedNorCut",
                   [](ConcludedSale&, ReceiptContext& c) { c.companyName = k45; }, {k45}, {}},
        LayoutCase{"PhoneLineIsCentredByItsUntrimmedLength",
                   [](ConcludedSale&, ReceiptContext& c) {
                       // The blank after the 2 counts towards the length, which gives (39 - 14) /
                       // 2 = 12,5 and so 13 blanks; trimmed first, the line would get exactly 13
                       // as well but lose its last blank.
                       c.companyCnpj = QStringLiteral("1");
                       c.companyPhone = QStringLiteral("2 ");
                   },
                   // "CNPJ 1 Fone:2 " has 14 characters: 13 blanks.
                   {QString(13, u' ') + QStringLiteral("CNPJ 1 Fone:2 ")},
                   {}},
        LayoutCase{"DescriptionOf45WrapsAtTheLastBlankWithin39",
                   [](ConcludedSale& s, ReceiptContext&) {
                       // The text up to COM has 37 characters, and MORANGO would take the line to
                       // 45, past the limit.
                       s.lines[0].Nome = QStringLiteral("BISCOITO RECHEADO SABOR CHOCOLATE COM MORANGO");
                   },
                   {QStringLiteral("BISCOITO RECHEADO SABOR CHOCOLATE COM"), QStringLiteral("MORANGO")},
                   {}},
        LayoutCase{"WordLongerThan39IsCutAt39",
                   [](ConcludedSale& s, ReceiptContext&) { s.lines[0].Nome = QString(41, u'X') + QStringLiteral(" Y"); },
                   {QString(39, u'X'), QStringLiteral("XX Y")},
                   {}},
        LayoutCase{"QuantityOneAndAHalfSoldBelowTheListPrice",
                   [](ConcludedSale& s, ReceiptContext&) {
                       // At list price 1,5 × 10,00 = 15,00, at the price sold 13,50, and the
                       // difference of 1,50 is shown as discount. The item count reads 2 for a
                       // quantity of 1,5.
                       s.lines = {saleItem(1, "000777", "CAFE", "1,5", "9,00", "10,00")};
                   },
                   {QStringLiteral("000777           1,5    10,00     15,00"),
                    QStringLiteral("                Desconto (        1,50)"),
                    QStringLiteral("Total                            13,50"), QStringLiteral("Itens.:2"),
                    QStringLiteral("Desc. Produtos R$ 1,50")},
                   {}},
        LayoutCase{"PromotionReachedAtItsLimit",
                   [](ConcludedSale& s, ReceiptContext&) { s.lines = {promoted("3")}; },
                   {QStringLiteral("789555             3    10,00     30,00"),
                    QStringLiteral("       Desconto sobre item        6,00"),
                    QStringLiteral("Total                            24,00"),
                    QStringLiteral("Desc. Produtos em Promoção        6,00"), QStringLiteral("Desc. Produtos R$ 6,00")},
                   {}},
        LayoutCase{"PromotionBelowItsLimit",
                   [](ConcludedSale& s, ReceiptContext&) { s.lines = {promoted("2")}; },
                   {QStringLiteral("Total                            20,00")},
                   {QStringLiteral("       Desconto sobre item        4,00"),
                    QStringLiteral("Desc. Produtos em Promoção        4,00")}},
        LayoutCase{"AKitShowsItsPriceAndNoDiscountBesideADiscountedItem",
                   [](ConcludedSale& s, ReceiptContext&) {
                       // The coffee gives 10,00 - 9,00 = 1,00 of discount. The same sum for the
                       // kit, whose list price is 0, would be -30,00 and must stay out of both the
                       // line and the total discount.
                       s.lines = {saleItem(1, "000777", "CAFE", "1", "9,00", "10,00"),
                                  saleItem(2, "/K1", "KIT", "1", "30,00", "0")};
                   },
                   {QStringLiteral("/K1                1    30,00     30,00"),
                    QStringLiteral("Total                            39,00"), QStringLiteral("Desc. Produtos R$ 1,00")},
                   {QStringLiteral("                Desconto (      -30,00)")}},
        LayoutCase{"AReturnIsNoProductDiscount",
                   [](ConcludedSale& s, ReceiptContext&) {
                       // List price 0 less the price of -10,00 would look like a discount of
                       // 10,00, which a return must not show.
                       s.lines = {saleItem(1, "DEV#45", "CHINELO", "1", "-10,00", "0")};
                   },
                   {QStringLiteral("*** Devolução de Mercadoria ***"), QStringLiteral("CHINELO"),
                    QStringLiteral("DEV#45             1   -10,00    -10,00"),
                    QStringLiteral("Total                           -10,00")},
                   {QStringLiteral("Desc. Produtos R$ 10,00")}},
        LayoutCase{"NoCustomerRowReadsCodeZero",
                   [](ConcludedSale& s, ReceiptContext& c) {
                       // With the block switched on but no customer row, the labels are still
                       // printed, with code 0000 and empty values.
                       s.customerRow.reset();
                       c.customerData = true;
                   },
                   {QStringLiteral("Codigo :0000"), QStringLiteral("Cliente:"), QStringLiteral("Enderec:"),
                    QStringLiteral("Cidade : - ")},
                   {}},
        LayoutCase{"BlankObservationIsLeftOut",
                   [](ConcludedSale& s, ReceiptContext&) { s.observation = QStringLiteral("   "); },
                   {QStringLiteral("Vend:CARLOS")},
                   {QStringLiteral("Observacao:")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddWrappedLines, ShortTextIsAddedTrimmedAndEmptyTextAsOneEmptyLine)
{
    QStringList lines;
    AddWrappedLines(lines, QStringLiteral("  FEIJAO PRETO  "), 39);
    // Text made up of blanks still takes up a line, so the caller can count on at least one line
    // being added.
    AddWrappedLines(lines, QStringLiteral("   "), 39);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("FEIJAO PRETO"), QString()}));
}

TEST(AddWrappedLines, BlanksAroundEachCutAreDropped)
{
    QStringList lines;
    // At width 6 the first cut falls in the blanks after AAAA. Those on both sides of the cut go,
    // so the next line starts at BBBB and not with a blank.
    AddWrappedLines(lines, QStringLiteral("AAAA   BBBB   CCCC"), 6);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("AAAA"), QStringLiteral("BBBB"), QStringLiteral("CCCC")}));
}

// A real print queue

class SaleReceiptOnPrinter : public SaleReceiptTest {
protected:
    static void SetUpTestSuite()
    {
        // Both are shared by the tests of this suite. The listener comes first, because the queue
        // is set up with its address.
        listener = new PrinterListener;
        cups = new PrivateCups({{QStringLiteral("Cupom_Balcao"), listener->deviceUri(), true}});
    }
    static void TearDownTestSuite()
    {
        // The print server goes before the listener that its queue sends to.
        delete cups;
        delete listener;
    }
    void SetUp() override
    {
        ASSERT_TRUE(cups->ok()) << cups->error().toStdString();
        // Runs after the fixture's constructor, which had switched printing off, and so has the
        // last word.
        pointCupsAt(cups->socketPath());
    }

    static PrinterListener* listener;
    static PrivateCups* cups;
};
PrinterListener* SaleReceiptOnPrinter::listener = nullptr;
PrivateCups* SaleReceiptOnPrinter::cups = nullptr;

TEST_F(SaleReceiptOnPrinter, TheNamedPrinterGetsTheReceiptWithItsPaperAdvance)
{
    // The queue is called Cupom_Balcao; the other spelling shows that case does not matter when a
    // printer is looked up.
    writeSetting(QStringLiteral("Cupom.INI"), cupomLines({{cupomini::Destination, QStringLiteral("cupom_balcao")}}));
    const ReceiptContext c = loadReceiptContext(main, session, kSaleConfirmedAt);
    const std::vector<ReceiptCopy> copies = prepareSaleReceipts(cashSale(), c, false, nullptr);
    ASSERT_EQ(copies.size(), 1u);
    printSaleReceipts(copies, nullptr);

    const QByteArray job = listener->nextJob();
    // Fatal, since text can be extracted only from a PDF; the first bytes are shown to tell what
    // arrived instead.
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    // Column widths and empty lines need not survive the way through a PDF. Both sides are
    // therefore reduced to their non-empty lines with single blanks between words, and a page
    // break on its own is skipped.
    QStringList printed;
    for (const QString& l : pdfText(job).split(u'\n'))
        if (!l.trimmed().isEmpty() && l.trimmed() != QLatin1String("\f"))
            printed << l.simplified();
    QStringList expected;
    // The two dots of the paper advance are expected on paper too, as the last lines of the job.
    for (const QString& l : copies[0].lines + QStringList{QStringLiteral("."), QStringLiteral(".")})
        if (!l.trimmed().isEmpty())
            expected << l.simplified();
    EXPECT_EQ(printed, expected);
    // A successful print shows neither a message nor the viewer.
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
