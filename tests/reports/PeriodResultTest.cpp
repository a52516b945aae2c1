// The period result on a real store: which ledger exits it lists and at what
// cost, its groups and totals to the cent, over rows stored by hand (older
// stores' shapes) and over sales written by both closes; the report and the
// window that asks for the period.

#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportPreview.h"
#include "reports/PeriodResult.h"
#include "reports/UnitApura.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/ReportBands.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
namespace pr = periodresult;

namespace {

// The day of most rows and sales here. Tests place other rows one day before or after it to try
// the ends of a period.
const QDate kDay(2026, 3, 10);

// One expected line, with quantities and amounts written the way the store prints them. money()
// turns them into exact values before comparing, so "1" and "1,000" would mean the same quantity.
struct Expected {
    const char* code;
    const char* name;
    int group;
    const char* quantity;
    const char* cost;
    const char* sale;
    const char* result;
};

void expectLines(const std::vector<pr::Line>& lines, std::initializer_list<Expected> expected)
{
    // The fatal check leaves only this function, not the test that called it, but it does keep the
    // loop from indexing past the end of a shorter list.
    ASSERT_EQ(lines.size(), expected.size());
    size_t i = 0;
    for (const Expected& e : expected) {
        const pr::Line& l = lines[i++];
        // The index has already been advanced, so the trace counts lines from 1.
        SCOPED_TRACE(std::string("line ") + std::to_string(i) + " " + e.code);
        EXPECT_EQ(l.codigo, QString::fromLatin1(e.code));
        EXPECT_EQ(l.nome, QString::fromUtf8(e.name));
        EXPECT_EQ(l.classe, e.group);
        EXPECT_EQ(l.quantidade, money(e.quantity));
        EXPECT_EQ(l.figures.custo, money(e.cost));
        EXPECT_EQ(l.figures.venda, money(e.sale));
        EXPECT_EQ(l.figures.resultado, money(e.result));
    }
}

TEST(PeriodResultFigures, EachFigureIsRoundedToTheCentAndTheResultIsTheirDifference)
{
    const struct {
        const char* quantity;
        const char* unitCost;
        const char* unitPrice;
        const char* cost;
        const char* sale;
        const char* result;
    } cases[] = {
        {"3", "6", "10", "18,00", "30,00", "12,00"},
        // Weighed goods: 8,875 and 14,1645 print as 8,88 and 14,16; the result is what they leave.
        {"0,355", "25", "39,90", "8,88", "14,16", "5,28"},
        // Both halves round up: q × (price − cost) alone would print 0,01 less than the two figures.
        {"1", "0,005", "0,015", "0,01", "0,02", "0,01"},
        {"2", "7,50", "5", "15,00", "10,00", "-5,00"},
        {"1", "0", "8", "0,00", "8,00", "8,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.unitCost + " / " + c.unitPrice);
        // Cost and sale are rounded first and the result is taken from the rounded figures, so a
        // printed line always adds up. For 0,355 at 25 and 39,90 that is 14,16 - 8,88 = 5,28,
        // whereas 0,355 × 14,90 = 5,2895 would round to 5,29.
        const pr::Figures f = pr::figuresOf(money(c.quantity), money(c.unitCost), money(c.unitPrice));
        EXPECT_EQ(f.custo, money(c.cost));
        EXPECT_EQ(f.venda, money(c.sale));
        EXPECT_EQ(f.resultado, money(c.result));
    }
    // The code is padded to four digits and the blank at the end of the stored name is dropped.
    EXPECT_EQ(pr::groupLabel(7, QStringLiteral("MERCEARIA ")), QStringLiteral("CENTRO DE CUSTO 0007 - MERCEARIA"));
    EXPECT_EQ(pr::periodLine({QDate(2026, 2, 8), kDay}), QStringLiteral("PERÍODO: 08/02/2026 A 10/03/2026"));
    // A period of a single day is valid. A refusal comes back as the message to show, and no value
    // means the period is accepted.
    EXPECT_FALSE(pr::periodRefusal({kDay, kDay}));
    EXPECT_EQ(pr::periodRefusal({kDay, kDay.addDays(-1)}),
              QStringLiteral("A data inicial não pode ser maior que a data final."));
}

// Group 3 MERCEARIA; CAFE (cost 6,00) and ACUCAR (1,80) in it; kit K1 = 1 CAFE + 2 ACUCAR.
class PeriodResult : public StoreTest {
protected:
    // With these costs the kit K1 comes to 6,00 + 2 × 1,80 = 9,60, against a price of 15,00.
    PeriodResult()
    {
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = 'MERCADINHO BOA VISTA'"));
        seedGroup(main, {.id = 1, .code = 3, .name = QStringLiteral("MERCEARIA")});
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("CAFE 500G"), .price = money("10,00"),
                 .cost = money("6,00"), .group = 3});
        product({.id = 2, .code = QStringLiteral("000102"), .name = QStringLiteral("ACUCAR 1KG"), .price = money("3,00"),
                 .cost = money("1,80"), .group = 3});
        main.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME, VALOT) values (1, 'K1', 'CESTA', 15)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, 'K1', '000101', 1)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, 'K1', '000102', 2)"));
    }

    // A ledger row as an older store kept it.
    void ledger(const QDate& day, const char* code, const char* history, const char* in, const char* out,
                std::int64_t nfiscal, const char* price, std::optional<double> cost)
    {
        // A cost left out is stored as null, which differs from a stored 0, and the tests use
        // both. Register and terminal are 1 for all rows, so they cannot tell one row from another
        // here.
        main.execute(QStringLiteral("insert into ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, VALOR, CUSTO, "
                                    "CAIXA, TERMINAL) values (:C, :D, :H, :E, :S, :N, :V, :CU, 1, 1)"),
                     {{"C", QString::fromLatin1(code)}, {"D", day}, {"H", QString::fromLatin1(history)},
                      {"E", money(in)}, {"S", money(out)}, {"N", nfiscal}, {"V", money(price)},
                      {"CU", cost ? fb::Value(*cost) : fb::Value()}});
    }
};

TEST_F(PeriodResult, ListsSaleExitsAtTheirCostAndKitsAtTheirCompositionsCost)
{
    product({.id = 5, .code = QStringLiteral("000105"), .name = QStringLiteral("VELA"), .price = money("2,00"),
             .cost = money("0,70"), .group = 7}); // a group code no group has
    product({.id = 6, .code = QStringLiteral("000106"), .name = QStringLiteral("SABAO"), .price = money("4,00"),
             .cost = money("1,25")}); // no group
    const QDate before = kDay.addDays(-1);
    // Lies outside the period of the first read and enters only with the second one, further down,
    // which starts a day earlier.
    ledger(before, "000106", "Cli:1", "0", "1", 899, "4,00", std::nullopt);
    ledger(kDay, "000101", "Cli:1", "0", "1", 900, "10,00", 7.0);          // its own cost
    ledger(kDay, "000101", "Cli:1", "0", "2", 901, "10,00", 0.0);          // cost 0: the product's current cost
    ledger(kDay, "009999", "ITEM ANTIGO", "0", "1", 902, "5,00", 2.0);     // no longer registered, own cost
    ledger(kDay, "009998", "OUTRO ANTIGO", "0", "1", 903, "5,00", std::nullopt); // no longer registered, no cost
    ledger(kDay, "/K9", "KIT: SEM COMPOSICAO", "0", "1", 904, "8,00", 0.0);
    ledger(kDay, "/K1", "KIT: CESTA", "0", "1", 0, "15,00", 0.0);          // an older kit row without a number
    ledger(kDay, "000101", "KIT: K1CESTA", "0", "1", 0, "10,00", 6.0);     // an older component row
    ledger(kDay, "000102", "KIT: K1CESTA", "0", "2", 906, "3,00", 1.8);    // a component carrying the sale's number
    ledger(kDay, "000102", "DSC:0,100  KIT: K1CESTA", "0", "2", 907, "3,00", 1.8);
    ledger(kDay, "000102", "Ajuste de estoque", "0", "3", 0, "0,00", 1.8); // an exit without a sale
    ledger(kDay, "000102", "DEV#Cli:1 Devolucao de Mercadorio", "1", "0", 905, "3,00", 1.8);
    ledger(kDay, "000105", "Cli:1", "0", "4", 908, "2,00", std::nullopt);
    ledger(kDay.addDays(1), "000101", "Cli:1", "0", "9", 909, "10,00", 6.0);

    // Equal dates: that one day. Kits and ungrouped products share group 0, named after its first line.
    const std::vector<pr::Line> day = pr::read(main, {kDay, kDay});
    // Lines are ordered by group and then by code, where "/" sorts before the digits, so kits lead
    // group 0. Left out are the kits' component rows, with or without a sale number, the stock
    // adjustment, the return and the next day's sale. A cost of 0 or null falls back on the
    // product's current one: 2 × 6,00 = 12,00 for the second CAFE and 4 × 0,70 = 2,80 for VELA.
    // With no product or composition to fall back on, the cost is 0,00.
    expectLines(day, {
                         {"/K1", "KIT: CESTA", 0, "1", "9,60", "15,00", "5,40"},
                         {"/K9", "KIT: SEM COMPOSICAO", 0, "1", "0,00", "8,00", "8,00"},
                         {"009998", "OUTRO ANTIGO", 0, "1", "0,00", "5,00", "5,00"},
                         {"009999", "ITEM ANTIGO", 0, "1", "2,00", "5,00", "3,00"},
                         {"000101", "CAFE 500G", 3, "1", "7,00", "10,00", "3,00"},
                         {"000101", "CAFE 500G", 3, "2", "12,00", "20,00", "8,00"},
                         {"000105", "VELA", 7, "4", "2,80", "8,00", "5,20"},
                     });
    const pr::Totals t = pr::totalsOf(day);
    // Fatal, because the checks below index the three groups.
    ASSERT_EQ(t.groups.size(), 3u);
    EXPECT_EQ(t.groups[0].label, QStringLiteral("CENTRO DE CUSTO 0000 - KITS"));
    EXPECT_EQ(t.groups[1].label, QStringLiteral("CENTRO DE CUSTO 0003 - MERCEARIA"));
    EXPECT_EQ(t.groups[2].label, QStringLiteral("CENTRO DE CUSTO 0007 - SEM DESCRICAO"));
    EXPECT_EQ(t.groups[0].sums.venda, money("33,00"));
    // The group's cost is 9,60 + 0,00 + 0,00 + 2,00 = 11,60, and 33,00 - 11,60 leaves 21,40.
    EXPECT_EQ(t.groups[0].sums.resultado, money("21,40"));
    EXPECT_EQ(t.grand.quantidade, money("11"));
    // 11,60 of group 0, 19,00 of MERCEARIA and 2,80 of group 7.
    EXPECT_EQ(t.grand.custo, money("33,40"));
    EXPECT_EQ(t.grand.venda, money("71,00"));
    EXPECT_EQ(t.grand.resultado, money("37,60"));

    // From the day before, an ungrouped product comes first in group 0 and names it.
    const pr::Totals two = pr::totalsOf(pr::read(main, {before, kDay}));
    // The earlier date puts 000106 ahead of /K1, although its code sorts after it. The same four
    // lines then stand under another label, so the name of group 0 depends on the period chosen.
    EXPECT_EQ(two.groups[0].label, QStringLiteral("CENTRO DE CUSTO 0000 - SEM DESCRICAO"));
    // The 11,60 of the single day plus SABAO at its current cost of 1,25, as its row records none.
    EXPECT_EQ(two.groups[0].sums.custo, money("12,85"));
    EXPECT_TRUE(pr::read(main, {kDay.addDays(2), kDay.addDays(30)}).empty());
}

// Adds two products and writes sales through the store's own closes instead of inserting ledger
// rows, so the report is checked against the rows those closes really produce. LEITE has no group
// and falls into group 0 with the kits.
class PeriodResultOfSales : public PeriodResult {
protected:
    PeriodResultOfSales()
    {
        // No cost recorded: the ledger row keeps 0.
        product({.id = 3, .code = QStringLiteral("000103"), .name = QStringLiteral("LEITE 1L"), .price = money("4,50")});
        product({.id = 4, .code = QStringLiteral("000104"), .name = QStringLiteral("QUEIJO KG"),
                 .price = money("39,90"), .cost = money("25,00"), .group = 3});
    }

    // Quick close on terminal 1, register 5: 3 CAFE, 2 kits, a returned ACUCAR,
    // 2 LEITE and 0,355 kg of cheese.
    std::int64_t quickSale(const QDate& day = kDay, std::int64_t tipbaixa = 42)
    {
        // The total is 30,00 + 30,00 - 3,00 + 9,00 + 14,16 = 80,16, the returned sugar coming off
        // through its negative price. The report leaves the return out, so the same sale counts
        // there as 83,16.
        const pos::ConcludedSale s = walkInQuickSale(
            day, tipbaixa, QStringLiteral("1"), "80,16", "0",
            {saleItem(1, "000101", "CAFE 500G", "3", "10,00", "10,00"), saleItem(2, "/K1", "CESTA", "2", "15,00", "15,00"),
             saleItem(3, "DEV#000102", "ACUCAR 1KG", "1", "-3,00", "3,00"),
             saleItem(4, "000103", "LEITE 1L", "2", "4,50", "4,50"),
             saleItem(5, "000104", "QUEIJO KG", "0,355", "39,90", "39,90")});
        pos::writeConcludedSale(main, s);
        return s.nota;
    }

    // Credit close on terminal 2 with the same register and number: 5 ACUCAR
    // and a kit, 3,00 off the sale.
    std::int64_t creditSale()
    {
        // The goods come to 15,00 + 15,00 = 30,00, and 3,00 off is a tenth of that, which the
        // ledger history records as DSC:0,100. The number is chosen by writeCreditSale and
        // returned so that a test can compare it.
        return pos::writeCreditSale(main, walkInCreditSale(main, kDay, QStringLiteral("1"), "30,00", "3,00",
                                                           {saleItem(1, "000102", "ACUCAR 1KG", "5", "3,00", "3,00"),
                                                            saleItem(2, "/K1", "CESTA", "1", "15,00", "15,00")}))
            .nota;
    }

    // After the sales: the cheese and the sugar cost more, the milk gets a cost.
    void costsChange()
    {
        // Call this only after the sales are written. Earlier, the ledger rows would record the
        // new costs, and the difference between recorded and current cost would be lost. The kit
        // then costs 6,00 + 2 × 2,00 = 10,00 instead of 9,60.
        main.execute(QStringLiteral("update PRODUTOS set CUSTO = 30 where CODIGO = '000104'"));
        main.execute(QStringLiteral("update PRODUTOS set CUSTO = 2 where CODIGO = '000102'"));
        main.execute(QStringLiteral("update PRODUTOS set CUSTO = 2.25 where CODIGO = '000103'"));
    }
};

TEST_F(PeriodResultOfSales, SalesOfBothClosesAreCostedOnceEachToTheCent)
{
    const std::int64_t quick = quickSale();
    // Matching ledger rows to sales by number alone would find two sales for each row and list it
    // twice. The equal numbers are a condition for the test, hence the fatal check.
    ASSERT_EQ(creditSale(), quick);       // one number, two terminals
    quickSale(kDay.addDays(1), 43);       // the next day, outside the period
    costsChange();

    const std::vector<pr::Line> lines = pr::read(main, {kDay, kDay});
    // Kits at today's composition: CAFE 6,00 + 2 × ACUCAR 2,00. Sold lines at
    // the cost their row recorded, the milk (none recorded) at today's 2,25.
    // The credit close's kit is named by its history, discount tag included.
    expectLines(lines, {
                           {"/K1", "KIT: CESTA", 0, "2", "20,00", "30,00", "10,00"},
                           {"/K1", "DSC:0,100  KIT: CESTA", 0, "1", "10,00", "15,00", "5,00"},
                           {"000103", "LEITE 1L", 0, "2", "4,50", "9,00", "4,50"},
                           {"000101", "CAFE 500G", 3, "3", "18,00", "30,00", "12,00"},
                           {"000102", "ACUCAR 1KG", 3, "5", "9,00", "15,00", "6,00"},
                           {"000104", "QUEIJO KG", 3, "0,355", "8,88", "14,16", "5,28"},
                       });

    const pr::Totals t = pr::totalsOf(lines);
    ASSERT_EQ(t.groups.size(), 2u);
    EXPECT_EQ(t.groups[0].label, QStringLiteral("CENTRO DE CUSTO 0000 - KITS"));
    EXPECT_EQ(t.groups[0].sums.quantidade, money("5"));
    // 20,00 + 10,00 + 4,50, the costs of the two kit lines and the milk.
    EXPECT_EQ(t.groups[0].sums.custo, money("34,50"));
    EXPECT_EQ(t.groups[0].sums.venda, money("54,00"));
    EXPECT_EQ(t.groups[0].sums.resultado, money("19,50"));
    EXPECT_EQ(t.groups[1].sums.quantidade, money("8,355"));
    // 18,00 + 9,00 + 8,88. Sums are made from the rounded lines, so the cheese enters with 8,88
    // and not 8,875, and the printed column adds up.
    EXPECT_EQ(t.groups[1].sums.custo, money("35,88"));
    EXPECT_EQ(t.groups[1].sums.venda, money("59,16"));
    EXPECT_EQ(t.groups[1].sums.resultado, money("23,28"));
    EXPECT_EQ(t.grand.quantidade, money("13,355"));
    EXPECT_EQ(t.grand.custo, money("70,38"));
    EXPECT_EQ(t.grand.venda, money("113,16"));
    EXPECT_EQ(t.grand.resultado, money("42,78"));

    // Both days: the next day's sale adds its own lines, once.
    EXPECT_EQ(pr::totalsOf(pr::read(main, {kDay, kDay.addDays(1)})).grand.venda, money("113,16") + money("83,16"));
}

TEST_F(PeriodResultOfSales, TheLedgerIsReadByDateAloneAndKitsByTheirCode)
{
    // Asks the database how it would run the report's query, so a change to the SQL that loses an
    // index fails here even while its results stay right.
    const QString plan = main.plan(pr::statements().front().sql);
    EXPECT_TRUE(plan.contains(QStringLiteral("INDEX (IDX_ESTFIC_DATA)"))) << plan.toStdString();
    // NATURAL is Firebird's word for reading a table from end to end without an index, which on a
    // ledger grows slower with every sale.
    EXPECT_FALSE(plan.contains(QStringLiteral("E NATURAL"))) << plan.toStdString();
    // The kits' composition is read for the kits sold alone, not aggregated whole.
    const QString explained = main.explainedPlan(pr::statements().front().sql);
    EXPECT_TRUE(explained.contains(QStringLiteral("Index \"IDX_KITPROD_CODIGO\" Range Scan (full match)")))
        << explained.toStdString();
    // The two counts must agree, so each time the query touches the ledger it goes through the
    // date index, bounded at both ends. A second access added without the period would raise only
    // the first count.
    EXPECT_EQ(explained.count(QStringLiteral("Table \"ESTFIC\"")),
              explained.count(QStringLiteral("Index \"IDX_ESTFIC_DATA\" Range Scan (lower bound: 1/1, upper bound: 1/1)")))
        << explained.toStdString();
}

TEST_F(PeriodResultOfSales, TheReportShowsGroupsSubtotalsAndTheGrandTotal)
{
    quickSale();
    creditSale();
    // Has to follow the two sales, as in the costing test, whose figures this report repeats.
    costsChange();
    const pr::Period period{kDay, kDay};
    std::unique_ptr<HouseReport> r =
        pr::layout(QStringLiteral("MERCADINHO BOA VISTA"), period, pr::read(main, period));
    const report::Document d = r->report().render();
    const QStringList body = bodyLines(d);
    // The whole body is compared in order, so a band printed twice, missing or out of place shows
    // up as well as a wrong figure. Each line holds date, code, name, quantity, cost, sale and
    // result, and subtotals start at the quantity.
    const QStringList expected = {
        "CENTRO DE CUSTO 0000 - KITS",
        "10/03/2026|/K1|KIT: CESTA|2|20,00|30,00|10,00",
        "10/03/2026|/K1|DSC:0,100  KIT: CESTA|1|10,00|15,00|5,00",
        "10/03/2026|000103|LEITE 1L|2|4,50|9,00|4,50",
        "SUBTOTAL DO CENTRO DE CUSTO:|5|34,50|54,00|19,50",
        "CENTRO DE CUSTO 0003 - MERCEARIA",
        "10/03/2026|000101|CAFE 500G|3|18,00|30,00|12,00",
        "10/03/2026|000102|ACUCAR 1KG|5|9,00|15,00|6,00",
        "10/03/2026|000104|QUEIJO KG|0,355|8,88|14,16|5,28",
        "SUBTOTAL DO CENTRO DE CUSTO:|8,355|35,88|59,16|23,28",
        "TOTAL GERAL:|13,355|70,38|113,16|42,78",
    };
    EXPECT_EQ(body, expected);

    // The title, company, period and captions are not among the body lines compared above, so they
    // are looked for in the text of the saved PDF.
    const QString text = savedAndRead(d, QStringLiteral("period-result"));
    for (const char* shown : {"CONTROLE DE ESTOQUE - APURAÇÃO DE RESULTADO", "MERCADINHO BOA VISTA",
                              "PERÍODO: 10/03/2026 A 10/03/2026", "QUANT.", "RESULTADO"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(PeriodResultOfSales, TheWindowChecksThePeriodBeforeAnyQueryAndPreviewsTheResult)
{
    quickSale();
    TFormApura form(context);
    watcher.ignore(&form);
    form.show();
    auto* inicial = child<QLineEdit>(form, "Maskedit1");
    auto* final = child<QLineEdit>(form, "Maskedit2");
    auto* gerar = child<QPushButton>(form, "BtGerar");
    // The window opens on the last thirty days up to today, so the test has to type its own dates
    // to reach the sale on kDay.
    EXPECT_EQ(inicial->text(), QDate::currentDate().addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(final->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    int previews = 0;
    QStringList body;
    // Counts the previews and keeps the text of the latest one. It also dismisses the preview, so
    // that the click that opened it can finish.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        ++previews;
        auto* preview = static_cast<report::ReportPreview*>(w);
        body = bodyLines(preview->document());
        preview->reject();
    });

    const struct {
        const char* from;
        const char* to;
        const char* message;
        // The field that should have the focus after the refusal, so the user can correct the date
        // at once. For a reversed period that is the first one.
        QLineEdit* focused;
    } refused[] = {
        {"11/03/2026", "10/03/2026",
         "Não foi possível gerar a apuração de resultado.\nA data inicial não pode ser maior que a data final.",
         inicial},
        {"32/03/2026", "10/03/2026", "A data inicial não é uma data válida.", inicial},
        {"10/03/2026", "31/02/2026", "A data final não é uma data válida.", final},
        {"  /  /    ", "10/03/2026", "Informe a data inicial.", inicial},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        watcher.clear();
        // Moves the focus away first. Otherwise it might still be in the expected field from the
        // previous case, and the check below would pass without the refusal having set it.
        gerar->setFocus();
        inicial->setText(QString::fromLatin1(c.from));
        final->setText(QString::fromLatin1(c.to));
        gerar->click();
        ASSERT_EQ(watcher.messages().size(), 1);
        EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.message)))
            << watcher.messages().first().toStdString();
        EXPECT_EQ(form.focusWidget(), c.focused);
        // Together with the single message this shows that a refused period ends there, without
        // going on to a report. The button stays enabled for another try.
        EXPECT_EQ(previews, 0);
        EXPECT_TRUE(gerar->isEnabled());
    }

    watcher.clear();
    inicial->setText(QStringLiteral("01/01/2026"));
    // The period ends the day before the only sale, so it is valid but empty, and the message
    // comes from the read instead of the date check.
    final->setText(QStringLiteral("09/03/2026"));
    gerar->click();
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages().first().contains(QStringLiteral("Nenhuma venda foi encontrada no período informado.")));
    EXPECT_EQ(previews, 0);

    watcher.clear();
    inicial->setText(QStringLiteral("10/03/2026"));
    final->setText(QStringLiteral("10/03/2026"));
    gerar->click();
    EXPECT_EQ(previews, 1);
    // Costs are unchanged in this test: 18,00 of coffee, 2 × 9,60 = 19,20 of kits, 0,00 for the
    // milk without a cost and 8,88 of cheese make 46,08. From 83,16 that leaves 37,08.
    EXPECT_TRUE(body.contains(QStringLiteral("TOTAL GERAL:|7,355|46,08|83,16|37,08"))) << body.join(u'\n').toStdString();
    EXPECT_TRUE(gerar->isEnabled());
}

} // namespace
