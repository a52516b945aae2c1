/*
 * Checks the price table from the text of one group item to the saved spreadsheet. The first test
 * tries the pricelist functions on plain strings; the later ones store products and groups through
 * a fixture, hand the rows of pl::read to a layout and compare the rendered lines. The last tests
 * work the form itself, with a watcher collecting the messages and windows that a run brings up. A
 * report gets its data before it is rendered, and a window handler is set before the click that
 * opens the window.
 */
#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "reports/PriceList.h"
#include "reports/UnitVenda.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/ReportBands.h"
#include "support/StoreTest.h"
#include "support/XlsxSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

using namespace testing_support;
namespace pl = pricelist;

namespace {

TEST(PriceListGroupItem, TheCodeBeforeTheFirstDashOrEveryGroup)
{
    const QString invalid = QStringLiteral("O centro de custo selecionado é inválido.");
    const struct {
        const char* item;
        std::optional<int> code; // none: every group, unless `refused`
        // Looked at before `code`, because a refused item has no code either and would otherwise
        // be expected to give every group.
        bool refused;
    } cases[] = {{"0000 - Todos os centros de custo", std::nullopt, false},
                 {"", std::nullopt, false},
                 {"0007 - FRIOS", 7, false},
                 {"0000 - SEM GRUPO", 0, false}, // a group registered under 0 filters by 0
                 {"0012 - LIMPEZA - PESADA", 12, false},
                 {"  0003  ", 3, false},
                 {"ABC - FRIOS", std::nullopt, true},
                 {" - FRIOS", std::nullopt, true}};
    for (const auto& c : cases) {
        const pl::GroupChoice choice = pl::readGroupItem(QString::fromUtf8(c.item));
        if (c.refused) {
            // An ASSERT, since std::get on the wrong alternative throws and the failure would no
            // longer name the item.
            ASSERT_TRUE(std::holds_alternative<pl::Unreadable>(choice)) << c.item;
            EXPECT_EQ(std::get<pl::Unreadable>(choice).refusal, invalid);
        } else if (c.code) {
            ASSERT_TRUE(std::holds_alternative<int>(choice)) << c.item;
            EXPECT_EQ(std::get<int>(choice), *c.code) << c.item;
        } else {
            EXPECT_TRUE(std::holds_alternative<pl::AllGroups>(choice)) << c.item;
        }
    }
    // The code is padded to four digits but not cut, so 12345 keeps its five, and the blanks
    // around the name go. The result for 7 is the same text that readGroupItem turned into 7
    // above.
    EXPECT_EQ(pl::groupItem(7, QStringLiteral(" FRIOS  ")), QStringLiteral("0007 - FRIOS"));
    EXPECT_EQ(pl::groupItem(12345, QStringLiteral("X")), QStringLiteral("12345 - X"));
    EXPECT_EQ(pl::filterLine(QString(), pl::Order::Alphabetic),
              QStringLiteral("CENTRO DE CUSTO: TODOS   |   ORDEM: ALFABÉTICA"));
    EXPECT_EQ(pl::filterLine(QStringLiteral("0007 - FRIOS"), pl::Order::Code),
              QStringLiteral("CENTRO DE CUSTO: 0007 - FRIOS   |   ORDEM: CÓDIGO"));
}

// Two groups, products of both, one without a group, one of a group code no
// TIPOS row has, one of the group 0, and one whose table B price, unit and
// reference were left empty.
class PriceList : public StoreTest {
protected:
    PriceList()
    {
        // ID and CODIGO run crosswise in these two rows: products store the CODIGO, so matching
        // them on ID would print FRIOS's products under BEBIDAS. The blank at the end of 'FRIOS '
        // must not reach the group header or the group list.
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (1, 2, 'BEBIDAS')"));
        main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (2, 1, 'FRIOS ')"));
        // Ids, codes and names each sort differently, so rows left in the order they were stored
        // match neither of the two orders tested.
        item(1, "000300", "QUEIJO MINAS", 1, "32,9");
        item(2, "000100", "PRESUNTO", 1, "1.234,5");
        item(3, "000200", "AGUA MINERAL", 2, "2,5");
        item(4, "000050", "VINHO", 2, "45");
        item(5, "000400", "SACOLA", std::nullopt, "0,1");
        item(6, "000010", "CARVAO", 9, "18");
        item(7, "000020", "BALDE", 0, "7");
        product({.id = 8, .code = QStringLiteral("000030"), .name = QStringLiteral("ESCOVA"), .price = money("3"),
                 .price2 = money("2,75"), .group = 2});
        // The unit has to be emptied afterwards, because products stored without naming one come
        // out as UN.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET VALOR1 = NULL, UNIDADE = NULL WHERE ID = 8"));
    }

    // Table B is the price plus 1 and table C the price plus 2, so swapped columns show up:
    // "1.234,5" gives 1.234,50, 1.235,50 and 1.236,50. The reference takes the last three
    // characters of the code, REF100 for 000100.
    void item(int id, const char* code, const char* name, std::optional<int> group, const char* price)
    {
        product({.id = id, .code = QString::fromLatin1(code), .name = QString::fromLatin1(name),
                 .price = money(price), .price1 = money(price) + money("1"), .price2 = money(price) + money("2"),
                 .reference = QStringLiteral("REF") + QString::fromLatin1(code).right(3), .group = group});
    }

    // The report's lines, group headers and detail rows (first two cells) and summary.
    QStringList printed(const pl::Filters& f, const QString& groupItem = QString())
    {
        // Layout and query both take the grouping from `f`, so the bands and the order of the rows
        // belong together. `groupItem` changes the filter line alone and selects no rows.
        auto r = pl::layout(QStringLiteral("MERCADINHO"), f.grouped, pl::filterLine(groupItem, f.order));
        r->report().setData(pl::read(main, f));
        QStringList out;
        for (const QString& line : bodyLines(r->report().render()))
            out << line.section(u'|', 0, 1);
        // A group header holds no bar, so section() gives it back whole, while a detail line is
        // cut after the product's name.
        return out;
    }
};

// Compares the complete list of lines for each set of filters, so a missing, extra or misplaced
// band fails just as a wrong row order does.
TEST_F(PriceList, OrderGroupingAndGroupFilter)
{
    // Codes 0 and 9 have no TIPOS row; their products still print, under a header that says so in
    // place of a name.
    const QString g0 = QStringLiteral("CENTRO DE CUSTO 0000 - SEM DESCRIÇÃO");
    const QString g1 = QStringLiteral("CENTRO DE CUSTO 0001 - FRIOS");
    const QString g2 = QStringLiteral("CENTRO DE CUSTO 0002 - BEBIDAS");
    const QString g9 = QStringLiteral("CENTRO DE CUSTO 0009 - SEM DESCRIÇÃO");
    const auto p = [](const char* code, const char* name) {
        return QString::fromLatin1(code) + u'|' + QString::fromLatin1(name);
    };
    const auto total = [](int n) { return QStringLiteral("TOTAL DE PRODUTOS:|%1").arg(n); };
    const QString footer; // the group's closing band, 3 high, prints no text
    // With bands, group 2 alone tells the two orders apart: by name AGUA MINERAL comes first, by
    // code it comes last with 000200. The products of groups 0 and 1 fall in the same sequence
    // either way.
    const struct {
        pl::Filters filters;
        QStringList lines;
    } cases[] = {
        // The product without a group and the one of group 0 form one group 0.
        {{std::nullopt, pl::Order::Alphabetic, true},
         {g0, p("000020", "BALDE"), p("000400", "SACOLA"), footer, g1, p("000100", "PRESUNTO"),
          p("000300", "QUEIJO MINAS"), footer, g2, p("000200", "AGUA MINERAL"), p("000030", "ESCOVA"),
          p("000050", "VINHO"), footer, g9, p("000010", "CARVAO"), footer, total(8)}},
        {{std::nullopt, pl::Order::Code, true},
         {g0, p("000020", "BALDE"), p("000400", "SACOLA"), footer, g1, p("000100", "PRESUNTO"),
          p("000300", "QUEIJO MINAS"), footer, g2, p("000030", "ESCOVA"), p("000050", "VINHO"),
          p("000200", "AGUA MINERAL"), footer, g9, p("000010", "CARVAO"), footer, total(8)}},
        {{std::nullopt, pl::Order::Alphabetic, false},
         {p("000200", "AGUA MINERAL"), p("000020", "BALDE"), p("000010", "CARVAO"), p("000030", "ESCOVA"),
          p("000100", "PRESUNTO"), p("000300", "QUEIJO MINAS"), p("000400", "SACOLA"), p("000050", "VINHO"),
          total(8)}},
        {{std::nullopt, pl::Order::Code, false},
         {p("000010", "CARVAO"), p("000020", "BALDE"), p("000030", "ESCOVA"), p("000050", "VINHO"),
          p("000100", "PRESUNTO"), p("000200", "AGUA MINERAL"), p("000300", "QUEIJO MINAS"), p("000400", "SACOLA"),
          total(8)}},
        // One group without group bands, by name and by code.
        {{2, pl::Order::Alphabetic, false},
         {p("000200", "AGUA MINERAL"), p("000030", "ESCOVA"), p("000050", "VINHO"), total(3)}},
        {{2, pl::Order::Code, false}, {p("000030", "ESCOVA"), p("000050", "VINHO"), p("000200", "AGUA MINERAL"), total(3)}},
        {{9, pl::Order::Code, true}, {g9, p("000010", "CARVAO"), footer, total(1)}},
    };
    for (const auto& c : cases) {
        // Adds the SQL to a failure, since the expected lines alone do not tell which filters were
        // running.
        SCOPED_TRACE(pl::statement(c.filters).toStdString());
        EXPECT_EQ(printed(c.filters), c.lines);
    }
    // No product has group 5: the query gives an empty result and does not fail.
    EXPECT_EQ(pl::read(main, {5, pl::Order::Code, true}).rowCount(), 0);
}

TEST_F(PriceList, TheGroupListAndThePricesOfTheThreeTables)
{
    // Sorted by code although the ids run the other way, with the item for every group in front.
    // Codes 0 and 9 are used by products but not offered, as the list comes from TIPOS.
    EXPECT_EQ(pl::groupItems(main),
              (QStringList{QStringLiteral("0000 - Todos os centros de custo"), QStringLiteral("0001 - FRIOS"),
                           QStringLiteral("0002 - BEBIDAS")}));

    auto r = pl::layout(QStringLiteral("MERCADINHO"), false, pl::filterLine(QString(), pl::Order::Code));
    r->report().setData(pl::read(main, {std::nullopt, pl::Order::Code, false}));
    // Without groups and in code order the index counts products from the lowest code: 000010,
    // 000020, then 000030 at 2, 000100 at 4 and 000400 at 7.
    const QStringList lines = bodyLines(r->report().render());
    // Code, name, unit, reference and the tables A, B and C; empty ones as nothing and zero.
    EXPECT_EQ(lines[2], QStringLiteral("000030|ESCOVA|||3,00|0,00|2,75"));
    EXPECT_EQ(lines[4], QStringLiteral("000100|PRESUNTO|UN|REF100|1.234,50|1.235,50|1.236,50"));
    EXPECT_EQ(lines[7], QStringLiteral("000400|SACOLA|UN|REF400|0,10|1,10|2,10"));
}

TEST_F(PriceList, TheProductCountIsTheRowsPrintedAtEachPrinting)
{
    // Ids from 100 and codes 900000 to 900059 stay clear of the fixture's eight products. Together
    // they make 68 rows, enough for a second page, which is asserted below.
    for (int i = 0; i < 60; ++i)
        item(100 + i, qPrintable(QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0'))), "GRANEL", 1, "1");
    auto r = pl::layout(QStringLiteral("MERCADINHO"), true, pl::filterLine(QString(), pl::Order::Alphabetic));
    r->report().setData(pl::read(main, {std::nullopt, pl::Order::Alphabetic, true}));
    const report::Document first = r->report().render();
    ASSERT_GT(first.pageCount(), 1);
    const QStringList again = bodyLines(r->report().render()); // printed from the preview
    // Read after the second rendering, so this also shows that the first document was left as it
    // was.
    EXPECT_EQ(bodyLines(first).last(), QStringLiteral("TOTAL DE PRODUTOS:|68"));
    // A counter carried over from the first rendering would give 136 here.
    EXPECT_EQ(again.last(), QStringLiteral("TOTAL DE PRODUTOS:|68"));
}

TEST_F(PriceList, GroupedAndUngroupedAsPdfAndTheSpreadsheetCells)
{
    const struct {
        bool grouped;
        const char* name;
        bool groupShown;
    } cases[] = {{true, "tabela-vendas-agrupada", true}, {false, "tabela-vendas-sem-grupos", false}};
    for (const auto& c : cases) {
        auto r = pl::layout(QStringLiteral("MERCADINHO SAO JUDAS"), c.grouped,
                            pl::filterLine(QString(), pl::Order::Alphabetic));
        r->report().setData(pl::read(main, {std::nullopt, pl::Order::Alphabetic, c.grouped}));
        const QString text = savedAndRead(r->report().render(), QString::fromLatin1(c.name));
        for (const char* shown : {"CONTROLE DE ESTOQUE - TABELA DE VENDAS", "MERCADINHO SAO JUDAS",
                                  "CENTRO DE CUSTO: TODOS", "ORDEM: ALFABÉTICA", "TABELA A", "TABELA B",
                                  "TABELA C", "REFERÊNCIA", "1.234,50", "TOTAL DE PRODUTOS:"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << c.name << ": " << shown;
        // The filter line has a colon after CENTRO DE CUSTO, so this text can come from a group
        // header alone.
        EXPECT_EQ(text.contains(QStringLiteral("CENTRO DE CUSTO 0001 - FRIOS")), c.groupShown) << c.name;
    }

    auto r = pl::layout(QStringLiteral("MERCADINHO"), false, pl::filterLine(QString(), pl::Order::Code));
    r->report().setData(pl::read(main, {std::nullopt, pl::Order::Code, false}));
    const QString path = dir.file(QStringLiteral("tabela.xlsx"));
    report::exportTo(r->report().render(), path, report::ExportFormat::Xlsx);
    QString error;
    const Sheet sheet = readSheet(path, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The row of PRESUNTO: its code and name as text, its three prices as numbers.
    int row = -1;
    // Looks the row up by the product's name, because its position depends on the header lines
    // above it.
    for (auto it = sheet.cbegin(); it != sheet.cend(); ++it)
        for (const QVariant& v : it.value())
            if (v.toString() == QLatin1String("PRESUNTO"))
                row = it.key();
    ASSERT_GE(row, 0);
    const QList<QVariant> cells = sheet[row].values();
    // As a number the code would lose its leading zeros and become 100.
    EXPECT_TRUE(cells.contains(QVariant(QStringLiteral("000100"))));
    EXPECT_TRUE(cells.contains(QVariant(QStringLiteral("REF100"))));
    // These values end in .5, which a double holds exactly, so plain equality is enough.
    for (double price : {1234.5, 1235.5, 1236.5})
        EXPECT_TRUE(cells.contains(QVariant(price))) << price;
    bool counted = false;
    for (const auto& cellsOfRow : sheet)
        counted = counted || cellsOfRow.values().contains(QVariant(QStringLiteral("TOTAL DE PRODUTOS:")));
    EXPECT_TRUE(counted);
}

TEST_F(PriceList, TheWindowListsOneGroupWithoutBandsInCodeOrder)
{
    TFormVenda form(context);
    watcher.ignore(&form);
    form.show();
    auto* groups = child<QComboBox>(form, "ComboCentroCusto");
    ASSERT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->currentText(), QStringLiteral("0000 - Todos os centros de custo"));
    EXPECT_TRUE(child<QRadioButton>(form, "RadioOrdem0")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "RadioAgrupar0")->isChecked());

    QStringList shown;
    // Set before the click and read right after it: the handler fills `shown` while the click is
    // being handled, then closes the preview. If no preview opened, `shown` would stay empty and
    // the comparison fail.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        shown = bodyLines(static_cast<report::ReportPreview*>(w)->document());
        shown << static_cast<report::ReportPreview*>(w)->document().texts(0).filter(QStringLiteral("CENTRO DE CUSTO:"));
        w->close();
    });
    // Index 2 is BEBIDAS, after the item for every group and FRIOS. The two radio buttons below
    // then leave the defaults checked above, for code order and no bands.
    groups->setCurrentIndex(2);
    child<QRadioButton>(form, "RadioOrdem1")->setChecked(true);
    child<QRadioButton>(form, "RadioAgrupar1")->setChecked(true);
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("000030|ESCOVA|||3,00|0,00|2,75"),
                                  QStringLiteral("000050|VINHO|UN|REF050|45,00|46,00|47,00"),
                                  QStringLiteral("000200|AGUA MINERAL|UN|REF200|2,50|3,50|4,50"),
                                  QStringLiteral("TOTAL DE PRODUTOS:|3"),
                                  QStringLiteral("CENTRO DE CUSTO: 0002 - BEBIDAS   |   ORDEM: CÓDIGO")}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
}

// A message box seen by the watcher holding `text`.
bool said(const ModalWatcher& watcher, const QString& text)
{
    // Looks for a part of the message, so callers can check its first line whatever follows the
    // line break.
    return std::any_of(watcher.messages().cbegin(), watcher.messages().cend(),
                       [&](const QString& m) { return m.contains(text); });
}

TEST_F(PriceList, AGroupWithoutProductsIsSaidAndNoPreviewOpens)
{
    main.execute(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (3, 5, 'VAZIO')"));
    TFormVenda form(context);
    watcher.ignore(&form);
    form.show();
    // Sorted by code, the new group 5 comes after 1 and 2, which puts it at index 3.
    child<QComboBox>(form, "ComboCentroCusto")->setCurrentIndex(3);
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_TRUE(said(watcher, QStringLiteral("Nenhum produto foi encontrado para os filtros informados.")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("ReportPreview")));
    EXPECT_TRUE(form.isVisible());
}

// Leaves out the groups and products of PriceList, since its test drops the group table.
class PriceListWithoutGroups : public StoreTest {};

TEST_F(PriceListWithoutGroups, AnUnreadableGroupTableLeavesEveryGroupAndTheRunSaysWhy)
{
    // Dropped before the form exists, so that loading the group list fails. The price query fails
    // later as well, even for every group, because it needs the table too.
    main.execute(QStringLiteral("DROP TABLE TIPOS"));
    product({.id = 1, .code = QStringLiteral("000100"), .name = QStringLiteral("PRESUNTO"), .price = money("10")});
    TFormVenda form(context);
    watcher.ignore(&form);
    form.show();
    auto* groups = child<QComboBox>(form, "ComboCentroCusto");
    EXPECT_TRUE(said(watcher, QStringLiteral("Não foi possível carregar os centros de custo.\n")))
        << watcher.messages().join(u'|').toStdString();
    ASSERT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->currentText(), QStringLiteral("0000 - Todos os centros de custo"));
    // Leaves just the messages and windows of the run itself for the checks below.
    watcher.clear();
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_TRUE(said(watcher, QStringLiteral("Não foi possível gerar a tabela de vendas.\n")))
        << watcher.messages().join(u'|').toStdString();
    EXPECT_FALSE(watcher.windowNames().contains(QStringLiteral("ReportPreview")));
    EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
}

} // namespace
