/*
 * Tests the stock listings from their arithmetic up to the printed page: outgoing stock, product
 * listing, expiry, stock print and count sheet. The first tests feed fixed values to the rules,
 * the text layout and the expiry report without a store. The rest share a fixture that fills a
 * small store, then compare the rows read from it with worked results, and in most cases also
 * drive the form and read the text out of the rendered report's bands. The expected figures all
 * follow from the fixture's rows, so changing one of those changes several tests.
 */
#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "pos/SaleWriter.h"
#include "registers/InitialStock.h"
#include "registers/StockListingForms.h"
#include "registers/StockListingReports.h"
#include "registers/StockListings.h"
#include "registers/StockMovement.h"
#include "registers/StockPrintText.h"
#include "store/StockBalance.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;
using report::BandKind;

namespace {

// The fixture's expiry dates and movements are set relative to this day, apart from one
// placeholder date, so results do not depend on the day the tests run.
const QDate kDay{2026, 12, 10};

// Gives one string per band of the wanted kind, in page order, with its texts joined by a bar.
// Empty texts are skipped, so a blank column leaves no gap between bars and the position of a
// value can shift from row to row.
QStringList bandTexts(const report::Document& d, BandKind kind)
{
    QStringList out;
    for (const report::Page& p : d.pages)
        for (const report::PlacedBand& b : p.bands)
            if (b.kind == kind) {
                QStringList texts;
                for (int i = 0; i < b.itemCount; ++i) {
                    // A band does not own its items: it names a run of itemCount entries in the
                    // page's list, starting at firstItem.
                    const report::Item& it = p.items[size_t(b.firstItem + i)];
                    if (it.kind == report::Item::Kind::Text && !it.text.isEmpty())
                        texts << it.text;
                }
                out << texts.join(u'|');
            }
    return out;
}

QString readGolden(const QString& name)
{
    // Relative to the working directory, so the tests have to run from a directory beside tests.
    QFile f(QStringLiteral("../tests/registers/golden/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The first page as a PNG beside the build, to be looked at.
void keepPicture(const report::Document& d, const QString& name)
{
    const QByteArray build = qgetenv("VENDIRO_BUILD_DIR");
    // Without the variable the pictures go to the working directory.
    const QString folder = build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build);
    report::exportPdf(d, QDir(folder).filePath(name + QStringLiteral(".pdf")));
    EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Row rules

TEST(StockListingRules, ExpiryTotalKeepsFourDecimalsHalfToEven)
{
    const struct {
        const char* stock;
        const char* cost;
        const char* total;
    } cases[] = {
        {"2,5", "3,3333", "8,3332"},   // 8,33325: the half goes to the even 2
        {"2,5", "3,3335", "8,3338"},   // 8,33375: to the even 8
        {"1,5", "0,0003", "0,0004"},   // 0,00045
        {"-2,5", "3,3333", "-8,3332"}, // negative stock lowers the value alike
        {"0", "3,3333", "0"},
        {"3", "1,25", "3,75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stocklistings::expiryTotal(money(c.stock), money(c.cost)), money(c.total)) << c.stock << " x " << c.cost;
}

TEST(StockListingRules, MarginIsThePriceOverTheCost)
{
    // The margin is (price - cost) / cost in percent: (15 - 10) / 10 gives 50,0 and (4 - 3) / 3
    // gives 33,3. A cost of zero or below, or a price of zero, gives 0,0 instead of a division or
    // a loss of 100.
    const struct {
        const char* cost;
        const char* price;
        const char* shown;
    } cases[] = {
        {"10,00", "15,00", "50,0"},
        {"20,00", "15,00", "-25,0"},
        {"0", "15,00", "0,0"},
        {"10,00", "0", "0,0"},
        {"-1,00", "5,00", "0,0"},
        {"3,00", "4,00", "33,3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::formatNumber(stocklistings::margin(money(c.cost), money(c.price)), QStringLiteral("#,##0.0")),
                  QString::fromUtf8(c.shown))
            << c.cost << " -> " << c.price;
}

TEST(StockPrintText, ProductLineKeepsItsColumns)
{
    const QString line = stockprint::productLine(QStringLiteral("000123"), QStringLiteral("CAFE TORRADO"), money("12,5"),
                                                 money("1234,5"), money("15431,25"));
    // The columns add up to 84: 47 for code and name, 5 blanks, 9 for the unit value, a blank, 8
    // for the quantity, a blank and 13 for the total.
    EXPECT_EQ(line.size(), 84);
    EXPECT_EQ(line.left(47), QStringLiteral("000123 CAFE TORRADO").leftJustified(47));
    EXPECT_EQ(line.mid(47, 5), QString(5, u' '));
    EXPECT_EQ(line.mid(52, 9), QStringLiteral("    12,50"));
    EXPECT_EQ(line.mid(62, 8), QStringLiteral("1.234,5").rightJustified(8));
    EXPECT_EQ(line.mid(71, 13), QStringLiteral("15.431,25").rightJustified(13));

    // A long name is cut to leave 46 characters with the code.
    const QString cut = stockprint::productLine(QStringLiteral("1"), QString(60, u'N'), money("1"), money("1"), money("1"));
    // The code and its blank take 2 of the 46 characters, which leaves 44 for the name; the 47th
    // stays blank.
    EXPECT_EQ(cut.left(47), QStringLiteral("1 ") + QString(44, u'N') + u' ');
    // A unit value of a million does not fit in 9 and pushes the rest right.
    const QString wide = stockprint::productLine(QStringLiteral("1"), QStringLiteral("X"), money("1000000"), money("1"),
                                                 money("1000000"));
    // 1000000,00 has 10 characters and no thousands separator. It is printed whole instead of
    // being cut, so the line grows from 84 to 85.
    EXPECT_EQ(wide.mid(52, 10), QStringLiteral("1000000,00"));
    EXPECT_EQ(wide.size(), 85);
}

TEST(StockPrintText, GridTableKeepsOnlyCellsWithStock)
{
    // Five column titles, three row titles; stock only at (2, 1) and (4, 3).
    const QString cols = QStringLiteral("6@P@M@G@GG@XG@");
    const QString rows = QStringLiteral("4@AZUL@VERDE@PRETO@");
    // Cell numbers count the titles from 1, so (2, 1) is M in AZUL and (4, 3) is GG in PRETO. The
    // zero at (1, 2) must not bring in P or VERDE, and the 9 without a column has no place in the
    // table.
    const std::vector<stocklistings::CellStock> cells = {
        {2, 1, money("3")}, {4, 3, money("2,5")}, {1, 2, money("0")}, {std::nullopt, 1, money("9")}};
    const std::vector<QStringList> expected = {
        {QStringLiteral("COR/TAM"), QStringLiteral("M"), QStringLiteral("GG")},
        {QStringLiteral("AZUL"), QStringLiteral("3"), QString()},
        {QStringLiteral("PRETO"), QString(), QStringLiteral("2,5")},
    };
    EXPECT_EQ(stockprint::gridTable(cells, cols, rows), expected);
    // Every cell at zero: no table at all.
    EXPECT_TRUE(stockprint::gridTable({{1, 1, money("0")}}, cols, rows).empty());
}

TEST(StockPrintText, LineKindsAreThoseTheLinesWereWrittenAs)
{
    stocklistings::StockPrintData data;
    // This code starts with a minus sign and the next name starts like a total line. A kind
    // guessed from the printed text could take them for a rule and a grand total, so both must
    // still come out as Product.
    data.products.push_back({QStringLiteral("-15"), QStringLiteral("PINCEL"), money("1"), money("2"), 3, false, {}, {},
                             QStringLiteral("PINTURA"), money("4")});
    data.products.push_back({QStringLiteral("16"), QStringLiteral("Total geral kit"), money("1"), money("2"), 3, false, {},
                             {}, QStringLiteral("PINTURA"), money("-1")});
    // A grid product with no cells and no stock: it prints no table lines, and it adds nothing to
    // the grand total.
    data.products.push_back({QStringLiteral("17"), QStringLiteral("CAMISA"), money("1"), money("10"), 4, true,
                             QStringLiteral("2@AZUL@"), QStringLiteral("2@P@"), QStringLiteral("ROUPA"), money("0")});
    const auto lines = stockprint::buildLines(data, false);
    using K = stockprint::LineKind;
    std::vector<K> kinds;
    for (const auto& l : lines)
        kinds.push_back(l.kind);
    // The group with the grid product has one more spacer and rule ahead of its subtotal than the
    // plain group.
    const std::vector<K> expected = {K::GroupHeader, K::Rule,   K::Product,     K::Product, K::Rule,     K::Subtotal,
                                     K::Spacer,      K::GroupHeader, K::Rule,   K::Product, K::Rule,     K::Spacer,
                                     K::Rule,        K::Subtotal, K::Spacer,    K::Rule,    K::GrandTotal};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(lines[2].texto.left(10), QStringLiteral("-15 PINCEL"));
    EXPECT_EQ(lines[0].texto, QStringLiteral("Grupo..: 3 - PINTURA"));
    // Negative stock lowers the group: 4 × 2,00 − 1 × 2,00.
    EXPECT_EQ(lines[5].texto, QString(40, u' ') + QStringLiteral("Total do Grupo   ") + QStringLiteral("3").rightJustified(13)
                                  + u' ' + QStringLiteral("6,00").rightJustified(13));
    // The second group adds 0, so the grand total equals the first group's subtotal: 3 units and
    // 6,00.
    EXPECT_EQ(lines.back().texto, QString(40, u' ') + QStringLiteral("Total Geral      ") + QStringLiteral("3").rightJustified(13)
                                      + u' ' + QStringLiteral("6,00").rightJustified(13));
}

TEST(StockListingReports, ExpiryGroupHeaderRepeatsOnANewPage)
{
    std::vector<stocklistings::ExpiryRow> rows;
    // All forty rows share group 4, so the page break has to fall inside one group.
    for (int i = 0; i < 40; ++i)
        rows.push_back({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("PRODUTO %1").arg(i + 1),
                        kDay.addDays(-i), money("3,3333"), 4, QStringLiteral("FRIOS"), 0, QString(), money("2,5")});
    auto form = stocklistingreports::expiry(QStringLiteral("LOJA MODELO"), rows, kDay, false);
    const report::Document doc = form->report().render();
    // Has to stop the test here, because the second page is read next.
    ASSERT_GE(doc.pageCount(), 2);
    // The second page opens with its group's header again, after the page's own headers.
    const report::Page& second = doc.pages[1];
    auto body = std::find_if(second.bands.begin(), second.bands.end(), [](const report::PlacedBand& b) {
        return b.kind != BandKind::PageHeader && b.kind != BandKind::ColumnHeader;
    });
    ASSERT_NE(body, second.bands.end());
    EXPECT_EQ(body->kind, BandKind::GroupHeader);
    EXPECT_TRUE(body->repeated);
    // Forty lines of 8,3332 (2,5 × 3,3333, four decimals, half to even) add to 333,328: 333,33.
    EXPECT_EQ(bandTexts(doc, BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL:|100|333,33")});
    // The line shows 8,33, but the total adds the four-decimal values. Adding the printed figures
    // would give 40 × 8,33 = 333,20 instead of 333,33.
    EXPECT_EQ(bandTexts(doc, BandKind::Detail).front().section(u'|', -1), QStringLiteral("8,33"));
    keepPicture(doc, QStringLiteral("stock-expiry-landscape"));
    EXPECT_TRUE(report::pageImage(doc, 1, 1.0).save(QStringLiteral("stock-expiry-page2.png")));
}

// A store with groups 1, 2 and 10, a group code without a group, a grid
// product, and a ledger written by the initial stock, hand movements and the
// sale writer of two terminals that use the same register numbers.
class StockListingStore : public StoreTest {
protected:
    // The tests work from the stock this leaves behind: 000001 has 7, 000002 has 5, 000003 has 4,
    // 000004 has -4, 000005 has 5 and 000006 has none. The order matters little to the totals, but
    // the dates do, since the expiry list counts stock only up to its day.
    StockListingStore()
    {
        // Codes 1, 2 and 10 tell numeric order from text order, where 10 comes before 2. The
        // product listing uses the first and the count sheet the second.
        for (const auto& [code, name] : std::vector<std::pair<int, const char*>>{{1, "BEBIDAS"}, {2, "LIMPEZA"}, {10, "PADARIA"}})
            main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (:ID, :C, :N)"),
                         {{QStringLiteral("ID"), code}, {QStringLiteral("C"), code},
                          {QStringLiteral("N"), QString::fromUtf8(name)}});
        // The ID and the code differ, so a report that joined suppliers on the wrong one would
        // lose the name.
        main.execute(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (1, 7, 'DISTRIBUIDORA SUL')"));

        product({.id = 1, .code = QStringLiteral("000001"), .name = QStringLiteral("AGUA MINERAL"), .price = money("3"),
                 .cost = money("1,5"), .group = 1});
        product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("BISCOITO"), .price = money("0"),
                 .cost = money("2"), .group = 10});
        product({.id = 3, .code = QStringLiteral("000003"), .name = QStringLiteral("DETERGENTE"), .price = money("5"),
                 .cost = money("3,3333"), .group = 2});
        // No group has code 99, so this product shows how each report heads an unknown group. Its
        // cost is above its price, for a negative margin.
        product({.id = 4, .code = QStringLiteral("000004"), .name = QStringLiteral("SABAO"), .price = money("15"),
                 .cost = money("20"), .group = 99});
        product({.id = 5, .code = QStringLiteral("000005"), .name = QStringLiteral("ABRIGO"), .price = money("30"),
                 .cost = money("18"), .group = 1, .grid = true, .gridColumns = QStringLiteral("6@P@M@G@GG@XG@"),
                 .gridRows = QStringLiteral("4@AZUL@VERDE@PRETO@")});
        // Gets no ledger row at all, so its stock of zero comes from the absence of movements.
        product({.id = 6, .code = QStringLiteral("000006"), .name = QStringLiteral("COLA"), .price = money("4"),
                 .cost = money("2"), .group = 1});
        const auto set = [&](const char* code, const QDate& validade, int fornecedor) {
            // The product holds the supplier's code, here 7, and 0 where there is none.
            main.execute(QStringLiteral("UPDATE PRODUTOS SET VALIDADE = :V, FORNECEDOR = :F WHERE CODIGO = :C"),
                         {{QStringLiteral("V"), validade}, {QStringLiteral("F"), fornecedor},
                          {QStringLiteral("C"), QString::fromLatin1(code)}});
        };
        set("000001", kDay, 7);                    // expires on the day: 0 days
        set("000002", kDay.addDays(1), 0);         // the day after: not yet
        set("000003", QDate(2000, 12, 31), 0);     // a placeholder date: never
        set("000004", kDay.addDays(-3), 0);        // three days ago

        initialstock::writePlain(main, QStringLiteral("000001"), money("10"), kDay.addDays(-30));
        // Three cells with 3 + 2 + 1 = 6 units. The sale of one unit from cell (1, 2) further down
        // empties that cell and leaves 5.
        initialstock::writeGrid(main, QStringLiteral("000005"),
                                {{2, 1, money("3")}, {4, 3, money("2")}, {1, 2, money("1")}}, kDay.addDays(-30));
        stockmovement::Movement in;
        in.code = QStringLiteral("000002");
        in.date = kDay;
        in.history = QStringLiteral("COMPRA");
        in.kind = stockmovement::Kind::Entry;
        in.quantity = money("5");
        in.cost = money("2");
        stockmovement::apply(main, in);
        // Copied from the entry, so the day and the history text stay the same; the fields that
        // differ are set below.
        stockmovement::Movement out = in;
        out.code = QStringLiteral("000004");
        out.kind = stockmovement::Kind::Exit;
        // Nothing was in stock before, so this takes 000004 to -3 and the later sale to -4. The
        // reports have to carry negative stock through.
        out.quantity = money("3");
        out.cost = money("20");
        stockmovement::apply(main, out);

        // Register 3 of terminals 1 and 2, register 5 of terminal 1.
        sale("000001", 3, 1, "2", "10", 0, kDay.addDays(-1));
        sale("000001", 3, 2, "1", "12", 1, kDay.addDays(2));
        sale("000004", 3, 2, "1", "15", 0, kDay);
        sale("000005", 5, 1, "1", "30", 0, kDay, 1, 2);
        // A return on register 3: an entry only.
        main.inTransaction([&](fb::Transaction& t) {
            pos::StockRow r;
            r.data = kDay;
            r.codigo = QStringLiteral("000003");
            r.historico = QStringLiteral("DEVOLUCAO");
            // Only entrada is filled, so the row raises the stock of 000003 to 4 but must not
            // appear among the outgoing lines, although it carries register 3.
            r.entrada = money("4");
            r.valor = money("5");
            r.caixa = 3;
            r.terminal = 1;
            pos::appendStockRow(t, r);
        });
    }

    // Writes the ledger row through the sale writer, with the quantity as an exit. A plain product
    // leaves gcol and grow at 0.
    void sale(const char* code, int caixa, int terminal, const char* quantity, const char* valor, int tabela,
              const QDate& day, int gcol = 0, int grow = 0)
    {
        main.inTransaction([&](fb::Transaction& t) {
            pos::StockRow r;
            r.data = day;
            r.codigo = QString::fromLatin1(code);
            r.historico = QStringLiteral("VENDA");
            r.saida = money(quantity);
            r.valor = money(valor);
            r.caixa = caixa;
            r.terminal = terminal;
            r.tabela = tabela;
            r.gcol = gcol;
            r.grow = grow;
            r.nfiscal = 1;
            pos::appendStockRow(t, r);
        });
    }

    report::Document previewOf(ReportFilterDialog& form)
    {
        report::Document doc;
        // Has to be in place before the click that opens the preview. It takes the document out
        // first and then rejects the dialog. If no preview opens, the caller gets an empty
        // document.
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            doc = static_cast<report::ReportPreview*>(w)->document();
            static_cast<report::ReportPreview*>(w)->reject();
        });
        form.findChild<QPushButton*>(QStringLiteral("BtGerar"))->click();
        return doc;
    }
};

template <class T>
T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The name in the message tells which child was missing.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void choose(QWidget& form, const QString& radio)
{
    QRadioButton* b = form.findChild<QRadioButton*>(radio);
    // ASSERT leaves this function only; the calling test goes on.
    ASSERT_NE(b, nullptr) << radio.toStdString();
    b->setChecked(true);
}

void chooseGroup(QWidget& form, const char* combo, int code)
{
    auto* box = child<QComboBox>(form, combo);
    // Picks the entry by the group code stored with it, not by its position or text. An unknown
    // code gives index -1, which clears the selection.
    box->setCurrentIndex(box->findData(code));
}

TEST_F(StockListingStore, OutgoingCountsEveryTerminalOfTheRegistersByLedgerValue)
{
    TFormBalCen form(context);
    watcher.ignore(&form);
    form.show();
    child<QLineEdit>(form, "EditCaixaInicial")->setText(QStringLiteral("3"));
    // The blanks around the number must be accepted, and the filter text further down shows a
    // plain 3.
    child<QLineEdit>(form, "EditCaixaFinal")->setText(QStringLiteral(" 3 "));
    const report::Document doc = previewOf(form);
    // Only groups that sold through register 3 get a header. The sale of 000005 went through
    // register 5, and group 99 has no name to show.
    EXPECT_EQ(bandTexts(doc, BandKind::GroupHeader),
              (QStringList{QStringLiteral("CENTRO DE CUSTO: 00001 - BEBIDAS"),
                           QStringLiteral("CENTRO DE CUSTO: 00099 - SEM CENTRO DE CUSTO")}));
    // One line per ledger value; the return (an entry) is left out.
    EXPECT_EQ(bandTexts(doc, BandKind::Detail),
              (QStringList{QStringLiteral("000001|AGUA MINERAL|7|2,000|10,00|20,00"),
                           QStringLiteral("000001|AGUA MINERAL|7|1,000|12,00|12,00"),
                           QStringLiteral("000004|SABAO|0|1,000|15,00|15,00")}));
    EXPECT_EQ(bandTexts(doc, BandKind::GroupFooter),
              (QStringList{QStringLiteral("TOTAL DO GRUPO|32,00"), QStringLiteral("TOTAL DO GRUPO|15,00")}));
    // 2 + 1 + 1 = 4 units, and 32,00 + 15,00 = 47,00.
    EXPECT_EQ(bandTexts(doc, BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL|4,000|47,00")});
    EXPECT_TRUE(bandTexts(doc, BandKind::PageHeader).front().contains(
        QStringLiteral("FILTROS: 00000 - Todos  |  TODAS AS TABELAS  |  CAIXAS 3 A 3")));
    EXPECT_FALSE(form.isVisible()) << "the form closes after the preview";
    keepPicture(doc, QStringLiteral("stock-outgoing"));
}

TEST_F(StockListingStore, OutgoingFilters)
{
    using stocklistings::OutgoingFilter;
    // Shows each row as code, quantity, unit value and total, so a whole result can be compared in
    // one go. The filter's fields are first and last register, group with 0 for all, an optional
    // price table, and whether to value at cost.
    const auto lines = [&](const OutgoingFilter& f) {
        QStringList out;
        for (const auto& r : stocklistings::readOutgoing(main, f))
            out << r.codigo + u' ' + r.saida.format(3) + u'x' + r.unitario.format(2) + u'=' + r.total().format(2);
        return out;
    };
    // By cost both lines carry the product's cost: still two lines.
    EXPECT_EQ(lines({3, 3, 0, std::nullopt, true}),
              (QStringList{QStringLiteral("000001 2,000x1,50=3,00"), QStringLiteral("000001 1,000x1,50=1,50"),
                           QStringLiteral("000004 1,000x20,00=20,00")}));
    // Price table 1 was used by the sale on terminal 2 alone, so the other two rows of register 3
    // drop out.
    EXPECT_EQ(lines({3, 3, 0, 1, false}), QStringList{QStringLiteral("000001 1,000x12,00=12,00")});
    // Registers 3 to 5 bring in the sale of 000005, and group 1 drops 000004. ABRIGO comes ahead
    // of AGUA MINERAL despite its higher code.
    EXPECT_EQ(lines({3, 5, 1, std::nullopt, false}),
              (QStringList{QStringLiteral("000005 1,000x30,00=30,00"), QStringLiteral("000001 2,000x10,00=20,00"),
                           QStringLiteral("000001 1,000x12,00=12,00")}));
    EXPECT_TRUE(lines({0, 0, 0, std::nullopt, false}).isEmpty()) << "hand movements carry no register";
}

TEST_F(StockListingStore, OutgoingRefusesBadRegisters)
{
    TFormBalCen form(context);
    watcher.ignore(&form);
    form.show();
    const struct {
        const char* inicial;
        const char* final;
        const char* message;
    } cases[] = {
        {"5", "3", "ATENÇÃO\nO caixa final não pode ser menor que o caixa inicial."},
        {"", "3", "ATENÇÃO\nInforme números válidos para o caixa inicial e final."},
    };
    for (const auto& c : cases) {
        child<QLineEdit>(form, "EditCaixaInicial")->setText(QString::fromLatin1(c.inicial));
        child<QLineEdit>(form, "EditCaixaFinal")->setText(QString::fromLatin1(c.final));
        // Drops the messages of the case before, so that exactly one is expected each time.
        watcher.clear();
        bool previewed = false;
        // No preview should open. If one does, the handler records it and closes it, so the test
        // fails on the flag instead of waiting on the dialog.
        watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
            previewed = true;
            static_cast<QDialog*>(w)->reject();
        });
        child<QPushButton>(form, "BtGerar")->click();
        EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)}) << c.inicial;
        EXPECT_FALSE(previewed);
        // A refusal keeps the form open for a correction, unlike a report that was generated.
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(StockListingStore, OutgoingEnterWalksRegistersGroupAndGenerate)
{
    TFormBalCen form(context);
    watcher.ignore(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus can only move inside the active window, so the keys must wait until the form is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* road[] = {child<QLineEdit>(form, "EditCaixaInicial"), child<QLineEdit>(form, "EditCaixaFinal"),
                       child<QComboBox>(form, "ComboGrupo"), child<QPushButton>(form, "BtGerar")};
    road[0]->setFocus();
    // The button is only the last stop, so Return is pressed three times and never on the button,
    // which would start the report.
    for (int i = 0; i + 1 < int(std::size(road)); ++i) {
        QTest::keyClick(road[i], Qt::Key_Return);
        EXPECT_EQ(focusedWidget(), road[i + 1]) << i;
    }
}

TEST_F(StockListingStore, ListingByGroupWithMargins)
{
    const auto lines = [&](int group, stocklistings::ListingOrder order) {
        QStringList out;
        for (const auto& r : stocklistings::readListing(main, group, order))
            out << QString::number(r.classe) + u' ' + r.codigo + u' '
                       + report::formatNumber(stocklistings::margin(r.custo, r.valor), QStringLiteral("#,##0.0"));
        return out;
    };
    // Group 0 means all, in numeric order of the group codes: 1, 2, 10, 99. 000005 costs 18 and
    // sells at 30, which gives 12 / 18 = 66,7; 000002 has no price and shows 0,0.
    EXPECT_EQ(lines(0, stocklistings::ListingOrder::Codigo),
              (QStringList{QStringLiteral("1 000001 100,0"), QStringLiteral("1 000005 66,7"), QStringLiteral("1 000006 100,0"),
                           QStringLiteral("2 000003 50,0"), QStringLiteral("10 000002 0,0"), QStringLiteral("99 000004 -25,0")}));
    // By name, ABRIGO moves ahead of AGUA MINERAL and COLA.
    EXPECT_EQ(lines(1, stocklistings::ListingOrder::Alfabetica),
              (QStringList{QStringLiteral("1 000005 66,7"), QStringLiteral("1 000001 100,0"), QStringLiteral("1 000006 100,0")}));

    TFormListGeral form(context);
    watcher.ignore(&form);
    form.show();
    const report::Document doc = previewOf(form);
    // Group 99 has no name, so this report prints its code alone, where the outgoing and expiry
    // reports write a text instead.
    EXPECT_EQ(bandTexts(doc, BandKind::GroupHeader),
              (QStringList{QStringLiteral("GRUPO / FAMÍLIA: 0001 - BEBIDAS"), QStringLiteral("GRUPO / FAMÍLIA: 0002 - LIMPEZA"),
                           QStringLiteral("GRUPO / FAMÍLIA: 0010 - PADARIA"), QStringLiteral("GRUPO / FAMÍLIA: 0099")}));
    EXPECT_EQ(bandTexts(doc, BandKind::Detail).last(), QStringLiteral("000004|SABAO|UN|0|20,00|15,00|-25,0%"));
    keepPicture(doc, QStringLiteral("stock-listing"));
}

TEST_F(StockListingStore, ExpiryListsWhatExpiredByTheDayWithItsStockThen)
{
    // The stock is that of the day asked for: 000001 had 10, sold 2 the day before, and so stands
    // at 8. The sale two days later would make it 7.
    const auto rows = stocklistings::readExpiry(main, kDay, false);
    QStringList got;
    for (const auto& r : rows)
        got << r.codigo + u' ' + QString::number(r.validade.daysTo(kDay)) + u' ' + r.estoque.format(0) + u' '
                   + r.fornecedorNome;
    // The sale dated after the day does not count; the day after and 2000 never list.
    EXPECT_EQ(got, (QStringList{QStringLiteral("000001 0 8 DISTRIBUIDORA SUL"), QStringLiteral("000004 3 -4 ")}));
    ASSERT_EQ(stocklistings::readExpiry(main, kDay, true).size(), 1u);
    // 000004 expired three days before the day, so four days before it nothing had expired yet.
    // The placeholder date of 000003 is earlier still and must not count.
    EXPECT_TRUE(stocklistings::readExpiry(main, kDay.addDays(-4), false).empty());

    TFormDatValid form(context);
    watcher.ignore(&form);
    form.show();
    // Nothing expired by then: a message, no report.
    child<QDateEdit>(form, "DataVerificacao")->setDate(kDay.addDays(-4));
    child<QPushButton>(form, "BtnGerar")->click();
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("INFORMAÇÃO\nNenhum produto foi encontrado até a data informada.")});

    child<QDateEdit>(form, "DataVerificacao")->setDate(kDay);
    report::Document doc;
    // Registered only now, because the run above must end in a message with no preview.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        doc = static_cast<report::ReportPreview*>(w)->document();
        static_cast<QDialog*>(w)->reject();
    });
    child<QPushButton>(form, "BtnGerar")->click();
    // The values are stock times cost: 8 × 1,50 = 12,00 and -4 × 20,00 = -80,00. The product
    // without a supplier gets a text in that column.
    EXPECT_EQ(bandTexts(doc, BandKind::Detail),
              (QStringList{QStringLiteral("000001|AGUA MINERAL|DISTRIBUIDORA SUL|10/12/2026|0|8|1,50|12,00"),
                           QStringLiteral("000004|SABAO|NÃO INFORMADO|07/12/2026|3|-4|20,00|-80,00")}));
    EXPECT_EQ(bandTexts(doc, BandKind::GroupHeader),
              (QStringList{QStringLiteral("CENTRO DE CUSTO 0001 - BEBIDAS"),
                           QStringLiteral("CENTRO DE CUSTO 0099 - SEM CENTRO DE CUSTO")}));
    // 8 - 4 = 4 units, and 12,00 - 80,00 = -68,00.
    EXPECT_EQ(bandTexts(doc, BandKind::Summary), QStringList{QStringLiteral("TOTAL GERAL:|4|-68,00")});
    EXPECT_TRUE(form.isVisible()) << "the form stays for another run";
    EXPECT_EQ(form.statusText(), QStringLiteral("Informe a data de verificação e clique em Gerar relatório."));
    keepPicture(doc, QStringLiteral("stock-expiry"));
}

TEST_F(StockListingStore, StockPrintReadsGridCellsInOneGroupedStatement)
{
    const stocklistings::StockPrintData data = stocklistings::readStockPrint(main, 1);
    ASSERT_EQ(data.products.size(), 3u);
    EXPECT_EQ(data.products[1].codigo, QStringLiteral("000005"));
    // Counted over all cells: 3 + 2 + 1 from the initial stock, less the 1 sold.
    EXPECT_EQ(data.products[1].estoque, money("5"));
    EXPECT_EQ(data.cells.size(), 1u) << "only grid products have cells";
    // P and VERDE are missing because their only cell, (1, 2), went from 1 to 0 with the sale.
    const std::vector<QStringList> expected = {
        {QStringLiteral("COR/TAM"), QStringLiteral("M"), QStringLiteral("GG")},
        {QStringLiteral("AZUL"), QStringLiteral("3"), QString()},
        {QStringLiteral("PRETO"), QString(), QStringLiteral("2")},
    };
    EXPECT_EQ(stockprint::gridTable(data.cells.at(QStringLiteral("000005")), data.products[1].gradeCol,
                                    data.products[1].gradeRow),
              expected);

    // The whole print by sale price, its text export against the golden file.
    const auto lines = stockprint::buildLines(stocklistings::readStockPrint(main, std::nullopt), false);
    auto form = stocklistingreports::stockPrint(QStringLiteral("LOJA MODELO"), lines);
    // The print takes its time from this clock. Fixed here, it gives the same text on each run,
    // which the comparison with the golden file needs.
    form->report().clock = [] { return QDateTime(kDay, QTime(9, 30)); };
    const report::Document doc = form->report().render();
    const QString text = report::toText(doc);
    const QString golden = readGolden(QStringLiteral("stock_print.txt"));
    // With no golden file to read, the text is written to the working directory, where it can be
    // looked at and taken as the new golden. The comparison below still fails on that run.
    if (golden.isEmpty()) {
        QFile out(QStringLiteral("stock_print.txt"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    EXPECT_EQ(text, golden);
    keepPicture(doc, QStringLiteral("stock-print"));
}

TEST_F(StockListingStore, CountSheetAppliesGroupFilterAndOrder)
{
    // Here the group is optional, and an empty one means all groups. The group code is text, which
    // is why 10 sorts ahead of 2.
    const auto codes = [&](std::optional<int> group, bool onlyWithStock, stocklistings::CountOrder order) {
        QStringList out;
        for (const auto& r : stocklistings::readCountSheet(main, group, onlyWithStock, order))
            out << r.classe + u':' + r.codigo + u'=' + r.estoque.format(3);
        return out;
    };
    using stocklistings::CountOrder;
    // Groups in the text order of their codes: 1, 10, 2, 99.
    EXPECT_EQ(codes(std::nullopt, false, CountOrder::Codigo),
              (QStringList{QStringLiteral("1:000001=7,000"), QStringLiteral("1:000005=5,000"), QStringLiteral("1:000006=0,000"),
                           QStringLiteral("10:000002=5,000"), QStringLiteral("2:000003=4,000"),
                           QStringLiteral("99:000004=-4,000")}));
    // Filtering on stock drops COLA, which has none, and the order by name puts ABRIGO first.
    EXPECT_EQ(codes(1, true, CountOrder::Alfabetica),
              (QStringList{QStringLiteral("1:000005=5,000"), QStringLiteral("1:000001=7,000")}));
    EXPECT_EQ(codes(10, false, CountOrder::Codigo), QStringList{QStringLiteral("10:000002=5,000")});

    TFormContar form(context);
    watcher.ignore(&form);
    form.show();
    chooseGroup(form, "ComboBox1", 1);
    // Together with the next choice this gives the same result as the read above: group 1, with
    // stock only, by name. The detail lines below show it, with ABRIGO first and no COLA.
    choose(form, QStringLiteral("RadioGroup40"));
    choose(form, QStringLiteral("RadioGroup11"));
    const report::Document doc = previewOf(form);
    EXPECT_EQ(bandTexts(doc, BandKind::Detail),
              (QStringList{QStringLiteral("000005|ABRIGO|UN|5,000"), QStringLiteral("000001|AGUA MINERAL|UN|7,000")}));
    EXPECT_EQ(bandTexts(doc, BandKind::GroupHeader), QStringList{QStringLiteral("GRUPO / FAMÍLIA:  1")});
    keepPicture(doc, QStringLiteral("stock-count"));
}

} // namespace
