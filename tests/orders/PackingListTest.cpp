/*
 * Checks the packing list from its plain steps up to the printed page. Quotes are looked up with
 * findOrder, linesOf reads their lines, merge joins them into one item per product, and body lays
 * the items out and adds up the totals, with cellMatrix drawing the table of sizes and colours.
 * The first tests feed merge, body and cellMatrix with values made in memory. Those on the store
 * fixture need seedQuotes first, then call the same steps on stored rows or drive the form through
 * its field, buttons and preview.
 */
#include "orders/PackingList.h"
#include "orders/UnitRomaneio.h"

#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/RowGrid.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using namespace packinglist;

namespace {

// Titles are cut at '@' and counted from 1, so a cell of column 3 falls under G; the leading 4 is
// one more than the three names that follow.
const QString kSizes = QStringLiteral("4@P@M@G@\r\n");
const QString kColours = QStringLiteral("2@BRANCO@\r\n");
const QDateTime kPrinted(QDate(2026, 3, 14), QTime(10, 30));

Line line(int orca, const char* codigo, const char* qty, const char* price, const char* grade = "")
{
    return {orca, QString::fromLatin1(codigo), QStringLiteral("PRODUTO ") + QString::fromLatin1(codigo), money(qty),
            money(price), QString::fromLatin1(grade)};
}

QStringList codes(const std::vector<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        out << i.codigo;
    return out;
}

// A product met for the first time goes in front of the one handled last; one met again keeps its
// place but becomes the one handled last.
TEST(PackingListMerge, ProductsMetForTheFirstTimeGoBeforeTheOneHandledLast)
{
    // In the last case A, B and C give C B A, then B is met again and stays where it is, so D goes
    // in front of B and not of C: C D B A.
    const struct {
        std::vector<const char*> met;
        QStringList merged;
    } cases[] = {
        {{"A", "B", "C"}, {"C", "B", "A"}},
        {{"A", "B", "A", "C"}, {"B", "C", "A"}},
        {{"A", "A", "A"}, {"A"}},
        {{"A", "B", "C", "B", "D"}, {"C", "D", "B", "A"}},
    };
    for (const auto& c : cases) {
        std::vector<Line> lines;
        for (const char* code : c.met)
            lines.push_back(line(1, code, "1", "1"));
        EXPECT_EQ(codes(merge(lines)), c.merged) << c.merged.join(u',').toStdString();
    }
}

TEST(PackingListMerge, AProductKeepsItsFirstPriceAndSumsItsQuantitiesAndCells)
{
    // Cells are joined as text, the first line's before the second's, and the 12,50 of the later
    // line is dropped: five pieces at 10,00 count 50,00, not the 57,50 that both prices would
    // give.
    const std::vector<Item> items =
        merge({line(10, "A", "2", "10,00", "1,1,2:"), line(11, "B", "1", "3"), line(11, "A", "3", "12,50", "1,1,1:2,1,2:")});
    ASSERT_EQ(codes(items), (QStringList{"B", "A"}));
    const Item& a = items[1];
    EXPECT_EQ(a.orca, 10);
    EXPECT_EQ(a.quantidade, money("5"));
    EXPECT_EQ(a.valor, money("10,00"));
    EXPECT_EQ(a.grade, QStringLiteral("1,1,2:1,1,1:2,1,2:"));
    const Body b = body(items, {}, [](const QString&) { return std::pair{kSizes, kColours}; });
    EXPECT_EQ(b.quantity, money("6"));
    EXPECT_EQ(b.value, money("53,00")); // 5 × 10,00 + 1 × 3,00
}

TEST(PackingListMatrix, EveryColumnUpToTheWidestCellIsPrintedEvenWhenEmpty)
{
    // Four columns of ten characters, each closed by a bar, make the 44 dashes after the two
    // leading characters.
    const QString rule = QStringLiteral("#-") + QString(44, u'-');
    const QStringList expected = {
        rule,
        QStringLiteral("#|          |     P    |     M    |     G    |"),
        rule,
        QStringLiteral("#|  BRANCO  |     2    |          |     4    |"),
        rule,
    };
    // A cell is column, row and quantity, closed by a colon. Nothing is given for column 2, yet M
    // is printed with an empty field because column 3 is used.
    EXPECT_EQ(cellMatrix(QStringLiteral("1,1,2:3,1,4:"), kSizes, kColours), expected);
}

TEST(PackingListMatrix, CellsMetTwiceAreSummedAndUnreadableOnesSkipped)
{
    // In the second case a cell of four parts, letters in place of a number and the quantity abc
    // are skipped, which leaves 7, and the skipped cell of column 2 does not widen the table. In
    // the last one 2 and 1.5 are shown as the whole number 4, while column 1 stays empty.
    const struct {
        const char* grade;
        QStringList cells; // the quantity row, cell by cell from column 1
    } cases[] = {
        {"1,1,2:1,1,1:2,1,2:", {"3", "2"}},
        {"1,1,1,5:x,1,2:1,y,2:2,1,abc:1,1,7:", {"7"}},
        {"1,1,2:1,1,1,5:", {"2"}},
        {"2,1,2:2,1,1.5:", {"", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        const QStringList m = cellMatrix(QString::fromLatin1(c.grade), kSizes, kColours);
        // Rule, headings, rule, one colour and rule: the quantities are in the fourth line, and
        // the index below relies on this size.
        ASSERT_EQ(m.size(), 5);
        QStringList cells = m[3].split(u'|');
        // Splitting at the bars gives "#", the colour, the quantities and an empty piece after the
        // last bar; this keeps the quantities alone.
        cells = cells.mid(2, cells.size() - 3);
        for (QString& cell : cells)
            cell = cell.trimmed();
        EXPECT_EQ(cells, c.cells);
    }
    // Without a single readable cell there is no table at all, not even its rules.
    EXPECT_TRUE(cellMatrix(QStringLiteral("a,b,c:"), kSizes, kColours).isEmpty());
}

class PackingListStore : public StoreTest {
protected:
    void quote(int id, std::optional<int> customer)
    {
        main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, DATA) VALUES (:ID, :ID, :C, CURRENT_DATE)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("C"), customer ? fb::Value(*customer) : fb::Value()}});
    }
    void quoteLine(int id, int orca, const char* code, const char* qty, const char* price, const char* grade)
    {
        main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) "
                                    "VALUES (:ID, :ORCA, :CODIGO, :NOME, :Q, :V, :G)"),
                     {{QStringLiteral("ID"), id},
                      {QStringLiteral("ORCA"), orca},
                      {QStringLiteral("CODIGO"), QString::fromLatin1(code)},
                      {QStringLiteral("NOME"), QStringLiteral("NOME DE ") + QString::fromLatin1(code)},
                      {QStringLiteral("Q"), money(qty)},
                      {QStringLiteral("V"), money(price)},
                      {QStringLiteral("G"), QString::fromLatin1(grade)}});
    }
    // Quotes 10 and 11 share a grid product; 11 has no customer; 12 a plain product.
    void seedQuotes()
    {
        // The name has 38 characters; the list keeps the first 30, which end at ALBUQUERQUE.
        customer({.id = 1, .code = 7, .name = QStringLiteral("MARIA DAS DORES DE ALBUQUERQUE E SILVA")});
        product({.id = 1, .code = QStringLiteral("000100"), .price = money("10"), .grid = true,
                 .gridColumns = kSizes, .gridRows = kColours});
        product({.id = 2, .code = QStringLiteral("000200"), .price = money("3,5")});
        quote(10, 7);
        quote(11, std::nullopt);
        quote(12, 99);
        quoteLine(1, 10, "000100", "2", "10,00", "1,1,2:");
        quoteLine(2, 11, "000200", "1,5", "3,50", "");
        quoteLine(3, 11, "000100", "3", "12,00", "1,1,1:2,1,2:");
        // No test puts quote 12 in a list, so its two pieces would show in the totals if lines
        // were read from more than the chosen orders.
        quoteLine(4, 12, "000200", "2", "4,00", "");
    }

    void add(TFormRomanio& form, const QString& typed)
    {
        auto* edit = child<QLineEdit>(form, "EditPedido");
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(PackingListStore, OrdersTenAndElevenMakeOneLineWithTheirCellsAdded)
{
    seedQuotes();
    const std::vector<Order> orders = {*findOrder(main, 10), *findOrder(main, 11)};
    EXPECT_EQ(orders[0], (Order{10, QStringLiteral("MARIA DAS DORES DE ALBUQUERQUE")}));
    EXPECT_EQ(orders[1], (Order{11, QString()}));
    const std::vector<Item> items = merge(linesOf(main, orders));
    ASSERT_EQ(codes(items), (QStringList{"000200", "000100"}));
    EXPECT_EQ(items[1].quantidade, money("5"));
    EXPECT_EQ(items[1].valor, money("10,00"));
    const Body b = body(items, orders, [&](const QString& code) { return gridTitles(main, code); });
    EXPECT_TRUE(b.lines.contains(QStringLiteral("#|  BRANCO  |     3    |     2    |")))
        << b.lines.join(u'\n').toStdString();
    const QByteArray file = (b.lines.join(u'\n') + u'\n').toUtf8();
    EXPECT_EQ(file, GOLDEN("packing_list_body.txt", file));
    // 5 + 1,5 pieces, worth 5 × 10,00 + 1,5 × 3,50 = 55,25.
    EXPECT_EQ(b.quantity, money("6,5"));
    EXPECT_EQ(b.value, money("55,25"));
}

TEST_F(PackingListStore, NumbersThatAreNoQuoteOrListedAlreadyAreRefusedAndNothingIsAdded)
{
    seedQuotes();
    TFormRomanio form(context);
    // Order 10 is in the list before the loop, so that a repeated number can be refused and each
    // refusal can be seen to leave the list as it was.
    add(form, QStringLiteral("10"));
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"0", "Informe um número de pedido válido."},
        {"-3", "Informe um número de pedido válido."},
        {"abc", "Informe um número de pedido válido."},
        {"", "Informe um número de pedido válido."},
        {"10", "Este pedido já foi incluído no romaneio."},
        {" 10 ", "Este pedido já foi incluído no romaneio."},
        {"999", "Pedido não localizado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        watcher.clear();
        add(form, QString::fromLatin1(c.typed));
        EXPECT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().value(0).endsWith(QString::fromUtf8(c.message)))
            << watcher.messages().value(0).toStdString();
        EXPECT_EQ(form.orders(), (std::vector<Order>{{10, QStringLiteral("MARIA DAS DORES DE ALBUQUERQUE")}}));
    }
    // The same form still takes a good number after the seven refusals, and then empties the field
    // for the next one.
    watcher.clear();
    add(form, QStringLiteral("11"));
    EXPECT_TRUE(watcher.messages().isEmpty());
    EXPECT_EQ(child<RowGrid>(form, "GridPedidos")->rowCount(), 2);
    EXPECT_TRUE(child<QLineEdit>(form, "EditPedido")->text().isEmpty());
}

TEST_F(PackingListStore, RemovingAsksFirstAndPrintingAnEmptyListIsRefused)
{
    seedQuotes();
    TFormRomanio form(context);
    child<QPushButton>(form, "BtImprimir")->click();
    EXPECT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().value(0).endsWith(QStringLiteral("Inclua pelo menos um pedido no romaneio.")));
    add(form, QStringLiteral("10"));
    add(form, QStringLiteral("11"));
    auto* grid = child<RowGrid>(form, "GridPedidos");
    grid->selectRow(0);
    // The question names the order chosen; "NÃO" keeps it highlighted.
    for (const char* answer : {"NÃO", "SIM"}) {
        watcher.clear();
        watcher.setAnswer(QString::fromUtf8(answer));
        child<QPushButton>(form, "BtExcluir")->click();
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().value(0).endsWith(
            QStringLiteral("Excluir o pedido 10 - MARIA DAS DORES DE ALBUQUERQUE do romaneio?")))
            << watcher.messages().value(0).toStdString();
        // Row 0 is order 10 after "NÃO" and order 11 after "SIM", so the highlight passes to the
        // order that moved up.
        EXPECT_EQ(grid->currentRow(), 0);
    }
    EXPECT_EQ(form.orders(), (std::vector<Order>{{11, QString()}}));
    // An order without a known customer is named by its number.
    watcher.clear();
    watcher.setAnswer(QStringLiteral("NÃO"));
    child<QPushButton>(form, "BtExcluir")->click();
    EXPECT_TRUE(watcher.messages().value(0).endsWith(QStringLiteral("Excluir o pedido 11 do romaneio?")))
        << watcher.messages().value(0).toStdString();
    EXPECT_EQ(form.orders().size(), 1u);
}

// The whole road: two quotes, the preview, and the saved PDF's first page.
TEST_F(PackingListStore, ThePrintedListShowsTheMergedProductsTheQuotesAndTheTotals)
{
    seedQuotes();
    main.execute(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'CONFECCOES BOA VISTA'"));
    TFormRomanio form(context);
    form.setClock([] { return kPrinted; });
    add(form, QStringLiteral("10"));
    add(form, QStringLiteral("11"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("romaneio.pdf"));
    // Set by the handler, so that a preview that does not open fails the test instead of silently
    // skipping the checks made inside it.
    bool shown = false;
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        shown = true;
        auto* preview = static_cast<report::ReportPreview*>(w);
        EXPECT_TRUE(preview->save(pdf, report::ExportFormat::Pdf));
        preview->close();
    });
    child<QPushButton>(form, "BtImprimir")->click();
    ASSERT_TRUE(shown);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = pdfText(f.readAll());
    // The quote numbers are expected with five digits, 10 as 00010.
    for (const char* expected : {"ROMANEIO DE PRODUÇÃO", "CONFECCOES BOA VISTA", "Emitido em: 14/03/2026 10:30",
                                 "000100 NOME DE 000100", "00010 MARIA DAS DORES DE ALBUQUERQUE", "00011",
                                 "TOTAIS DO ROMANEIO", "6,5", "55,25"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Keeps a copy for looking at when the variable names a folder; QFile::copy does not overwrite
    // a file that is there already.
    if (qEnvironmentVariableIsSet("VENDIRO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VENDIRO_KEEP_PDF") + QStringLiteral("/romaneio.pdf"));
}

} // namespace
