/*
 * Checks how a quote turns into print: the 40-column mini text, the A4 body and report, the grid
 * table, the totals and the instalment plan. The plain tests build their quotes in memory and pass
 * them straight to the printing functions. The fixture tests near the end store rows instead and
 * go through readQuote or printQuoteMini, covering the path from table to viewer. Several tests
 * share sampleQuote and one fixed print time, and their expected figures and golden files rest on
 * those values, so a change to the sample must be carried through to all of them.
 */
#include "orders/QuotePrint.h"

#include "kit/UnitBiblioteca.h"

#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "registers/GridText.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

using namespace testing_support;
using namespace quoteprint;

namespace {

// Fixed rather than read from the clock, so the golden text stays the same on every run. Its date
// is also the due date expected for a cash quote, 14/03/26.
const QDateTime kPrinted(QDate(2026, 3, 14), QTime(9, 30, 5));

// Quantities and prices are given as text with a decimal comma and parsed by money, so a case such
// as 0,333 is written exactly as it would print, with no floating-point literal in between.
Line line(const char* code, const char* name, const char* qty, const char* price)
{
    Line l;
    l.codigo = QString::fromLatin1(code);
    l.nome = QString::fromLatin1(name);
    l.quantidade = money(qty);
    l.valor = money(price);
    return l;
}

// Takes the line by value and returns the changed copy, so calls can be nested around line(). The
// promotion counts once the pieces reach "from", and each piece then saves list minus promo: 10,00
// - 8,00 = 2,00.
Line promoted(Line l, const char* list, const char* promo, const char* from)
{
    l.promotion = true;
    l.productName = l.nome;
    l.listPrice = money(list);
    l.promoPrice = money(promo);
    l.promoFrom = money(from);
    return l;
}

// Sizes P, M, G across, colours AZUL and VERDE down.
Line gridLine(const char* grade, const char* qty)
{
    // Each grade entry is column,row,pieces and ends with a colon; columns and rows count from 1.
    // So "1,1,2:3,1,1:" means 2 pieces of P in AZUL and 1 of G in AZUL, which is why it is paired
    // with a quantity of 3.
    Line l = line("000300", "CAMISETA GOLA V", qty, "39,90");
    l.grade = QString::fromLatin1(grade);
    l.gradeColumns = gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")});
    l.gradeRows = gridtext::encode({QStringLiteral("AZUL"), QStringLiteral("VERDE")});
    return l;
}

// The gross total is 20,00 + 32,18 + 119,70 + 30,00 = 201,88, where 0,75 × 42,90 = 32,175 has been
// rounded to cents. The expected figures in the totals, A4 and PDF tests all derive from this sum.
Quote sampleQuote()
{
    Quote q;
    q.id = 1207;
    q.discountPercent = 10;
    q.prazo = QStringLiteral("03-CARTAO");
    // Has to agree with the number of 22-character cells in parcela below. Those cells add up to
    // 292,81, not to this quote's total of 171,69, and the PDF test still expects 97,61: the
    // stored amounts are printed as they stand.
    q.nparcela = QStringLiteral("03");
    // Three cells of 22 characters: date, amount in 10, blanks.
    q.parcela = QStringLiteral("13/04/26     97,61    13/05/26     97,60    12/06/26     97,60    ");
    q.observacao = QStringLiteral("ENTREGAR APOS AS 14H");
    q.sellerName = QStringLiteral("ANA");
    q.customer.codigo = QStringLiteral("7");
    q.customer.nome = QStringLiteral("MARIA DAS DORES DE OLIVEIRA SANTOS");
    q.customer.endereco = QStringLiteral("RUA DAS PALMEIRAS, 77");
    q.customer.cidade = QStringLiteral("CAMPINAS");
    q.customer.estado = QStringLiteral("SP");
    // The same promoted product appears twice, with 2 and 3 pieces. Neither line reaches 5 alone,
    // so the 10,00 reduction appears only if pieces are added up across lines of one product. The
    // lines themselves stay separate in the A4 body, which expects four items.
    q.lines = {promoted(line("000100", "ARROZ TIPO 1 5KG", "2", "10,00"), "10,00", "8,00", "5"),
               line("000200", "QUEIJO MUSSARELA KG", "0,75", "42,90"),
               gridLine("1,1,2:3,1,1:", "3"),
               promoted(line("000100", "ARROZ TIPO 1 5KG", "3", "10,00"), "10,00", "8,00", "5")};
    return q;
}

const Company kCompany{QStringLiteral("MERCADINHO BOA VISTA LTDA"), QStringLiteral("RUA DAS FLORES, 120"),
                       QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("12.345.678/0001-90")};

// Ends the last line with a newline too, so the golden files must finish with one. The UTF-8 bytes
// are compared, so accents and blanks count.
QByteArray asFile(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace

TEST(QuoteText, MiniTextMatchesTheGoldenFile)
{
    const QStringList text = miniText(sampleQuote(), kCompany, kPrinted);
    // Checked line by line besides the golden comparison, so a golden file that was renewed with
    // an overlong line would still fail here.
    for (const QString& l : text)
        EXPECT_LE(l.size(), 40) << l.toStdString();
    const QByteArray file = asFile(text);
    EXPECT_EQ(file, GOLDEN("quote_mini.txt", file));
}

// The totals block: the gross "Total" always; "Desconto" (the window's, the
// percentage and the promotions reached) only with a percentage; a "Desc" line
// per promotion reached; the "Total" to pay after any of them. The same for
// the compact print and its reprint.
TEST(QuoteText, TheTotalsBlockPrintsTheGrossTotalThenTheDiscountsAndTheTotalToPay)
{
    // Percentage and promotions are both taken from the gross total, not one after the other: 10 %
    // of 201,88 is 20,19, the promotion gives 5 × 2,00 = 10,00, and together they make 30,19. That
    // leaves 201,88 - 30,19 = 171,69. The "Desc" line details a part already inside "Desconto", so
    // subtracting both would count it twice.
    const struct {
        const char* what;
        int percent;
        bool promotions;
        QStringList block;
    } cases[] = {
        {"percentage and promotion", 10, true,
         {QStringLiteral("Total                            201,88"), QStringLiteral("Desconto                          30,19"),
          QStringLiteral("Desc ARROZ TIPO 1 5KG             10,00"), QStringLiteral("Total                            171,69")}},
        {"promotion alone", 0, true,
         {QStringLiteral("Total                            201,88"), QStringLiteral("Desc ARROZ TIPO 1 5KG             10,00"),
          QStringLiteral("Total                            191,88")}},
        {"percentage alone", 10, false,
         {QStringLiteral("Total                            201,88"), QStringLiteral("Desconto                          20,19"),
          QStringLiteral("Total                            181,69")}},
        {"neither", 0, false, {QStringLiteral("Total                            201,88")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quote q = sampleQuote();
        q.discountPercent = c.percent;
        // Clears only the flag and leaves the promotional prices and the threshold in place, so
        // this also proves that the flag alone decides whether a promotion applies.
        if (!c.promotions)
            for (Line& l : q.lines)
                l.promotion = false;
        for (const Layout layout : {Layout::Entry, Layout::Reprint}) {
            const QStringList text = miniText(q, kCompany, kPrinted, layout);
            // Finds the first line that is exactly 40 dashes; the block runs from there to the
            // next empty line, both left out. A layout that printed another such rule higher up
            // would make the test compare the wrong lines.
            const qsizetype rule = text.indexOf(QString(40, u'-'));
            ASSERT_GE(rule, 0) << text.join(u'\n').toStdString();
            // An empty QString matches only a line with no characters, so a separator made of
            // blanks would not end the block.
            const qsizetype end = text.indexOf(QString(), rule);
            EXPECT_EQ(text.mid(rule + 1, end - rule - 1), c.block) << text.join(u'\n').toStdString();
        }
    }
}

TEST(QuoteText, A4BodyMatchesTheGoldenFilesWithAndWithoutPrices)
{
    // The production copy leaves out the prices, and its item lines are 70 characters wide instead
    // of 80.
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production);
        const QStringList body = a4Body(sampleQuote(), production);
        int items = 0;
        for (const QString& l : body) {
            // Grid table lines begin with "#" and, like those beginning with " -", are not item
            // lines: they have no fixed width to meet and must not be counted among the four
            // items.
            if (l.startsWith(u'#') || l.startsWith(QLatin1String(" -")))
                continue;
            ++items;
            EXPECT_EQ(l.size(), production ? 70 : 80) << l.toStdString();
        }
        EXPECT_EQ(items, 4);
        const QByteArray file = asFile(body);
        EXPECT_EQ(file, goldenFile(__FILE__, production ? QStringLiteral("quote_a4_production.txt")
                                                        : QStringLiteral("quote_a4_body.txt"),
                                   file));
    }
}

TEST(QuoteText, GridTableKeepsOnlyTheColumnsAndRowsThatHoldPieces)
{
    const Line g = gridLine("1,1,2:3,1,1:", "3");
    // Three cells of 10 characters, each followed by a bar, give 3 × 11 = 33: one cell for the row
    // titles and two for the sizes kept. Each further size would widen the rule by 11.
    const QString rule = QStringLiteral("#-") + QString(33, u'-');
    const QStringList expected = {
        rule,
        QStringLiteral("#|          |     P    |     G    |"),
        rule,
        QStringLiteral("#|   AZUL   |     2    |     1    |"),
        rule,
    };
    // Size M and colour VERDE are defined for the product but hold no pieces, so neither shows up
    // in the expected table.
    EXPECT_EQ(gridMatrix(g.grade, g.gradeColumns, g.gradeRows), expected);

    // The header counts as a printed row: one colour gives 2 × 2 + 1 = 5 lines and two colours
    // give 3 × 2 + 1 = 7. With nothing to show, the result is an empty list, not a bare frame.
    const struct {
        const char* grade;
        int lines; // rows printed × 2 + 1
    } cases[] = {
        {"", 0},
        {"x,y,z:", 0},                      // nothing readable
        {"1,1,2:2,2,0:", 5},                // a zero cell opens no column nor row
        {"1,1,2:2,2,1:3,2,4:", 7},          // both colours
        {"1,1,2:bad:3,2,4:", 7},            // the unreadable entry is skipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(gridMatrix(QString::fromLatin1(c.grade), g.gradeColumns, g.gradeRows).size(), c.lines);
    }
}

TEST(QuoteText, TotalsTakeThePercentageAndThePromotionsReached)
{
    // An empty reductions list means that no promotion may be reported at all, not that one of
    // zero is expected. With 2 + 3 pieces the threshold of 5 is met exactly and all five pieces
    // get the lower price: 50,00 - 5 × 2,00 = 40,00. With 2 + 2 the full 40,00 stays due.
    const struct {
        const char* name;
        std::vector<Line> lines;
        int percent;
        const char* subtotal;
        const char* percentDiscount;
        std::vector<const char*> reductions;
        const char* total;
    } cases[] = {
        {"2 + 3 pieces reach 5",
         {promoted(line("1", "A", "2", "10,00"), "10,00", "8,00", "5"),
          promoted(line("1", "A", "3", "10,00"), "10,00", "8,00", "5")},
         0, "50,00", "0,00", {"10,00"}, "40,00"},
        {"2 + 2 pieces do not",
         {promoted(line("1", "A", "2", "10,00"), "10,00", "8,00", "5"),
          promoted(line("1", "A", "2", "10,00"), "10,00", "8,00", "5")},
         0, "40,00", "0,00", {}, "40,00"},
        {"10 % of 200,00", {line("2", "B", "4", "50,00")}, 10, "200,00", "20,00", {}, "180,00"},
        // Each line is rounded to cents before it is added: 0,333 × 3,33 → 1,11.
        {"lines rounded before the sum", {line("3", "C", "0,333", "3,33"), line("3", "C", "0,333", "3,33")}, 0,
         "2,22", "0,00", {}, "2,22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quote q;
        q.lines = c.lines;
        q.discountPercent = c.percent;
        const Totals t = totalsOf(q);
        EXPECT_EQ(t.subtotal, money(c.subtotal));
        EXPECT_EQ(t.percentDiscount, money(c.percentDiscount));
        // An ASSERT, because the loop below indexes t.promotions by the expected count and would
        // read past its end if fewer came back.
        ASSERT_EQ(t.promotions.size(), c.reductions.size());
        for (size_t i = 0; i < c.reductions.size(); ++i)
            EXPECT_EQ(t.promotions[i].reduction, money(c.reductions[i]));
        EXPECT_EQ(t.total(), money(c.total));
    }
}

TEST(QuoteText, InstalmentLinesPairTheStoredPlan)
{
    Quote three = sampleQuote();
    // Two instalments share a printed line, joined by a bar, and an odd last one stands alone.
    // Letters follow the order of the stored cells, so the third becomes C.
    EXPECT_EQ(instalmentSummary(instalmentsOf(three, money("292,81"), kPrinted.date())),
              (QStringList{QStringLiteral("Par:A-13/04/26 R$ 97,61| Par:B-13/05/26 R$ 97,60"),
                           QStringLiteral("Par:C-12/06/26 R$ 97,60")}));

    // With "AV" and no stored plan, the single instalment is built from the arguments: the whole
    // amount passed in, due on the print date.
    Quote cash;
    cash.nparcela = QStringLiteral("AV");
    EXPECT_EQ(instalmentSummary(instalmentsOf(cash, money("180,00"), kPrinted.date())),
              QStringList{QStringLiteral("Par:A-14/03/26 R$ 180,00")});

    // Twelve instalments are stored whole (264 characters) and all read back.
    Quote twelve;
    twelve.nparcela = QStringLiteral("12");
    // Each pass appends one cell: the padded day makes an 8-character date, then come the amount
    // in 10 and 4 blanks. Without the zero padding, days 1 to 9 would shift every later cell by
    // one character.
    for (int i = 1; i <= 12; ++i)
        twelve.parcela += QStringLiteral("%1/01/27      8,33    ").arg(i, 2, 10, QLatin1Char('0'));
    const auto plan = instalmentsOf(twelve, money("100,00"), kPrinted.date());
    ASSERT_EQ(plan.size(), 12u);
    EXPECT_EQ(plan[11].due, QStringLiteral("12/01/27"));
    EXPECT_EQ(instalmentSummary(plan).size(), 6);
    // Twelve instalments in pairs make six lines, so the last starts with the eleventh, letter K.
    EXPECT_TRUE(instalmentSummary(plan).last().startsWith(QStringLiteral("Par:K-11/01/27")));
}

namespace {

// Stores a small set of customers, sellers and products for each test; the tests then add their
// own quotes and items through quote() and item().
class QuotePrintStore : public StoreTest {
protected:
    QuotePrintStore()
    {
        // Emptied first so that the fixed ids inserted below cannot clash with rows already in
        // these tables.
        for (const char* table : {"CLIENTES", "VENDEDOR", "PRODUTOS", "ORCAPED", "ORCAITEM"})
            main.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA DAS DORES"), .address = QStringLiteral("RUA A, 1")});
        main.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (1, 4, 'ANA')"));
        product({.id = 1, .code = QStringLiteral("000100"), .name = QStringLiteral("ARROZ"), .price = money("10,00")});
        // These three columns are what readQuote must turn into promotion, promoPrice and
        // promoFrom; the other product keeps its promotion unset.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET ATIVAPROM = 'S', VLRPROM = 8, QUANTPROM = 5 WHERE ID = 1"));
        product({.id = 2,
                 .code = QStringLiteral("000300"),
                 .name = QStringLiteral("CAMISETA"),
                 .price = money("39,90"),
                 .grid = true,
                 .gridColumns = gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")}),
                 .gridRows = gridtext::encode({QStringLiteral("AZUL"), QStringLiteral("VERDE")})});
    }

    // ID and CODIGO receive the same number, so a test can use one value both to read the quote
    // and to attach items to it. Seller 4 is the CODIGO of the row added in the constructor, whose
    // ID is 1, so the name is found only by code.
    void quote(int id, std::optional<int> customerCode)
    {
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, DESCONTO, PRAZO, NPARCELA, "
                                    "PARCELA, OBSERVACAO) VALUES (:I, :I, :C, 4, 10, '03-CARTAO', '03', :P, 'OBS')"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("C"), customerCode ? fb::Value(*customerCode) : fb::Value::null()},
                      {QStringLiteral("P"), sampleQuote().parcela}});
    }

    // NOME is stored as "ITEM " plus the code, different from the registered product name, and the
    // code need not belong to a product.
    void item(int id, int orca, const char* code, const char* qty, const char* price, const char* grade = "")
    {
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) "
                                    "VALUES (:I, :O, :C, :N, :Q, :V, :G)"),
                     {{QStringLiteral("I"), id},
                      {QStringLiteral("O"), orca},
                      {QStringLiteral("C"), QString::fromLatin1(code)},
                      {QStringLiteral("N"), QStringLiteral("ITEM ") + QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(qty)},
                      {QStringLiteral("V"), money(price)},
                      {QStringLiteral("G"), QString::fromLatin1(grade)}});
    }
};

} // namespace

TEST_F(QuotePrintStore, ReadsTheQuoteWithItsProductsCustomerAndSeller)
{
    quote(31, 7);
    // Inserted before item 311 on purpose: the lines must come back ordered by ID, not in the
    // order they were stored.
    item(312, 31, "000300", "3", "39,90", "1,1,2:3,1,1:");
    item(311, 31, "000100", "2", "10,00");
    item(313, 31, "999999", "1", "1,00"); // no longer registered
    quote(32, 55);                          // a customer since deleted

    const Quote q = readQuote(main, 31);
    EXPECT_EQ(q.discountPercent, 10);
    EXPECT_EQ(q.prazo, QStringLiteral("03-CARTAO"));
    EXPECT_EQ(q.sellerName, QStringLiteral("ANA"));
    EXPECT_EQ(q.customer.nome, QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(q.customer.endereco, QStringLiteral("RUA A, 1"));
    ASSERT_EQ(q.lines.size(), 3u);
    EXPECT_EQ(q.lines[0].codigo, QStringLiteral("000100")); // in line order
    EXPECT_TRUE(q.lines[0].promotion);
    EXPECT_EQ(q.lines[0].promoPrice, money("8"));
    EXPECT_EQ(q.lines[0].promoFrom, money("5"));
    EXPECT_EQ(q.lines[1].grade, QStringLiteral("1,1,2:3,1,1:"));
    // Titles are numbered from 1, as in the grade entries, so 3 is the last of P, M, G.
    EXPECT_EQ(GridTitle(q.lines[1].gradeColumns, 3), QStringLiteral("G"));
    // An item whose product is not registered keeps its place in the quote but carries no
    // promotion and no grid.
    EXPECT_FALSE(q.lines[2].promotion);
    EXPECT_TRUE(q.lines[2].gradeColumns.isEmpty());

    const Quote orphan = readQuote(main, 32);
    // A customer code with no matching row falls back to "Consumidor", and a quote without items
    // is still readable; only a missing quote throws.
    EXPECT_EQ(orphan.customer.nome, QStringLiteral("Consumidor"));
    EXPECT_TRUE(orphan.lines.empty());
    EXPECT_ANY_THROW(readQuote(main, 99));
}

TEST_F(QuotePrintStore, TheMiniPrintShowsTheQuoteInTheViewerAndAFailureSaysSo)
{
    quote(31, 7);
    item(311, 31, "000100", "2", "10,00");
    // Must come before the print call, since the checks below read the printed text from viewed.
    captureViewer();

    printQuoteMini(context, 31, nullptr);
    ASSERT_EQ(viewed.size(), 1);
    const QStringList& text = viewed[0];
    ASSERT_GE(text.size(), 14);
    EXPECT_EQ(text[0], QStringLiteral("O R C A M E N T O   - N.        31"));
    EXPECT_EQ(text[5], QStringLiteral("MARIA DAS DORES"));
    // Two pieces stay below the promotion's 5, so only the percentage counts: 10 % of 20,00 is
    // 2,00, leaving 18,00.
    EXPECT_TRUE(text.contains(QStringLiteral("Desconto                           2,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total                             18,00")));

    // A quote that is gone: the message, and no viewer.
    printQuoteMini(context, 99, nullptr);
    // Still the one print from before, so the failed call opened nothing.
    EXPECT_EQ(viewed.size(), 1);
    ASSERT_FALSE(watcher.messages().isEmpty());
    EXPECT_TRUE(watcher.messages().last().contains(QStringLiteral(" Erro ao gerar relatorio ")))
        << watcher.messages().last().toStdString();
}

// The A4 summary prints the window's "Desconto" too (the percentage and the
// promotions reached), so its Sub-Total − Desconto is its Total.
TEST(QuoteA4, PrintedSubTotalLessDiscountIsThePrintedTotal)
{
    const struct {
        const char* what;
        int percent;
        bool promotions;
        const char* discount; // empty: no discount lines
        const char* total;
    } cases[] = {
        {"percentage and promotion", 10, true, "30,19", "171,69"},
        {"promotion alone", 0, true, "10,00", "191,88"},
        {"percentage alone", 10, false, "20,19", "181,69"},
        {"neither", 0, false, "", "201,88"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quote q = sampleQuote();
        q.discountPercent = c.percent;
        if (!c.promotions)
            for (Line& l : q.lines)
                l.promotion = false;
        const auto r = a4Report(q, QStringLiteral("MERCADINHO BOA VISTA LTDA"), false, kPrinted.date());
        std::map<QString, QString> printed;
        for (const report::Element& e : r->summary.elements())
            printed[e.elementName()] = e.labelText();
        // The figure at the end of a printed label.
        const auto figure = [&](const char* name) {
            // Takes what follows the last space, so "Desconto 30,19" gives 30,19. The [] lookup
            // adds an empty entry for a name that is not there, so the contains() checks below
            // must run before figure() is asked for those labels.
            const QString text = printed[QString::fromLatin1(name)].trimmed();
            return money(text.mid(text.lastIndexOf(u' ') + 1).toLatin1().constData());
        };
        const Currency subtotal = figure("QRLabel11");
        EXPECT_EQ(subtotal, money("201,88"));
        if (!*c.discount) {
            EXPECT_FALSE(printed.contains(QStringLiteral("QRLabel26")));
            EXPECT_FALSE(printed.contains(QStringLiteral("QRLabel28")));
            continue;
        }
        EXPECT_TRUE(printed[QStringLiteral("QRLabel26")].startsWith(QStringLiteral("Desconto ")));
        EXPECT_EQ(figure("QRLabel26"), money(c.discount));
        EXPECT_EQ(figure("QRLabel28"), money(c.total));
        // Compares the printed figures with each other, so separate rounding of the three labels
        // would show up as a cent of difference.
        EXPECT_EQ(subtotal - figure("QRLabel26"), figure("QRLabel28"));
    }
}

TEST(QuoteA4, QuoteAndProductionRenderToPdf)
{
    const QString out = qEnvironmentVariable("VENDIRO_BUILD_DIR", QDir::currentPath()) +
                        QStringLiteral("/tests/orders-output");
    // The export needs an existing folder; mkpath creates the missing levels and also succeeds
    // when they are already there.
    QDir().mkpath(out);
    for (const bool production : {false, true}) {
        SCOPED_TRACE(production);
        const auto r = a4Report(sampleQuote(), QStringLiteral("MERCADINHO BOA VISTA LTDA"), production,
                                kPrinted.date());
        const QString pdf = out + (production ? QStringLiteral("/quote-production.pdf") : QStringLiteral("/quote.pdf"));
        report::exportPdf(r->render(), pdf);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = pdfText(f.readAll());
        // Read as UTF-8 because some of the texts have accents, which Latin-1 decoding would split
        // into two characters each.
        for (const char* shown : {"ORÇAMENTO / PEDIDO DE VENDA", "MERCADINHO BOA VISTA LTDA", "Pedido N.1207",
                                  "MARIA DAS DORES DE OLIVEIRA SANTOS", "CAMISETA GOLA V", "AZUL", "Observação:",
                                  "ENTREGAR APOS AS 14H"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
        // Prices, totals, instalments and payment form only on the priced quote.
        for (const char* priced : {"Vlr Unitário", "42,90", "Parcelamento", "Par:A-13/04/26 R$ 97,61",
                                   "Forma Pagamento :03-CARTAO", "Desconto 30,19", "Total 171,69"})
            EXPECT_EQ(text.contains(QString::fromUtf8(priced)), !production) << priced;
        // The first page as a picture, to be looked at.
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), pdf, pdf.chopped(4)});
    }
}
