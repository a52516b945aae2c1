// The seller commission report over sales written by both closes of the point
// of sale, on a real store: the quick close's discount in FATURA, the credit
// close's "DSC:" tag in the ledger, kits sold by each (paying on their own row
// only), and the window that asks for the period, seller, registers and rate.

#include "finance/Commissions.h"
#include "finance/UnitComissao.h"
#include "finance/UnitComissaoQui.h"

#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/PrintTestSupport.h"
#include "support/ReportBands.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
using report::BandKind;

namespace {

// Both closes sell on this day by default and filters() asks for it alone, so a test moves a sale
// or a period by counting days from here.
const QDate kDay(2026, 3, 10);

// One number serves as both ID and line position. The price is per unit, and a code with a leading
// slash, such as "/K1", sells the kit K1 instead of a product.
PedidoLine line(int n, const char* code, const char* quantity, const char* price, const char* name)
{
    PedidoLine l;
    l.ID = l.Linha = n;
    l.Codigo = QString::fromLatin1(code);
    l.Nome = QString::fromLatin1(name);
    l.Quantidade = money(quantity);
    l.Valor = money(price);
    return l;
}

// Two sellers, two products with their own rates and a kit of both, register
// 5 open on terminals 1 and 2.
class CommissionReport : public StoreTest {
protected:
    // The rows go in before any test body runs, so the window finds its sellers and company name
    // when it is built.
    CommissionReport()
    {
        main.execute(QStringLiteral("update EMPRESA set EMPRESA = 'MERCADINHO BOA VISTA'"));
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (1, 7, 'MARIA')"));
        main.execute(QStringLiteral("insert into VENDEDOR (ID, CODIGO, NOME) values (2, 8, 'JOAO')"));
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("CAFE 500G"), .price = money("10,00")});
        product({.id = 2, .code = QStringLiteral("000102"), .name = QStringLiteral("ACUCAR 1KG"), .price = money("3,00")});
        // The two rates differ so that a read by product can be told from one at the fixed 5 %:
        // the sugar changes from 5 to 10 while the coffee stays at 5.
        main.execute(QStringLiteral("update PRODUTOS set COMISSAO = 5 where CODIGO = '000101'"));
        main.execute(QStringLiteral("update PRODUTOS set COMISSAO = 10 where CODIGO = '000102'"));
        main.execute(QStringLiteral("insert into KITMASTER (ID, CODIGO, NOME, VALOT) values (1, 'K1', 'CESTA', 15)"));
        // A kit holds one coffee and two sugars. These components get ledger rows of their own
        // when the kit is sold, and the report must leave those out.
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, 'K1', '000101', 1)"));
        main.execute(QStringLiteral("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, 'K1', '000102', 2)"));
    }

    // Quick close by MARIA on terminal 1: 3 x 10,00 and 2 kits of 15,00, 6,00 off (a tenth).
    std::int64_t quickSale(const QDate& day = kDay, std::int64_t tipbaixa = 42)
    {
        // 3 x 10,00 plus 2 x 15,00 makes the 60,00 passed as the sale's value, and 6,00 of that is
        // the tenth each line loses. The two amounts have to follow the lines if these are
        // changed.
        const pos::ConcludedSale s =
            walkInQuickSale(day, tipbaixa, QStringLiteral("7"), "60,00", "6,00",
                            {line(1, "000101", "3", "10,00", "CAFE 500G"), line(2, "/K1", "2", "15,00", "CESTA")});
        pos::writeConcludedSale(main, s);
        return s.nota;
    }

    // Credit close by JOAO on terminal 2, the same register and sale number:
    // 5 x 3,00 and a kit of 15,00, 3,00 off (a tenth) written as "DSC:0,100".
    std::int64_t creditSale()
    {
        // 5 x 3,00 plus 15,00 makes 30,00, so 3,00 off is again a tenth. The day is fixed, unlike
        // in quickSale(), so a test over two days has this sale on the first one.
        return pos::writeCreditSale(main, walkInCreditSale(main, kDay, QStringLiteral("8"), "30,00", "3,00",
                                                           {line(1, "000102", "5", "3,00", "ACUCAR 1KG"),
                                                            line(2, "/K1", "1", "15,00", "CESTA")}))
            .nota;
    }

    // Registers 1 to 9 take in register 5, where the sales are made, and the seller is left as
    // constructed, which lists both. The fixed rate is filled in even when product rates are asked
    // for: a kit that wrongly fell back on it would show 5 instead of 0.
    commissions::Filters filters(bool productRates = false) const
    {
        commissions::Filters f;
        f.from = f.to = kDay;
        f.firstRegister = 1;
        f.lastRegister = 9;
        f.productRates = productRates;
        f.fixedRate = money("5");
        return f;
    }
};

// Amounts are kept as text with a decimal comma and go through money(), so they are compared
// exactly. Four decimals matter for the commission, which is not yet rounded to the cent at this
// stage: 0,6750 is expected, not 0,68.
struct Expected {
    int seller;
    const char* code;
    const char* quantity;
    const char* net;
    const char* rate;
    const char* commission;
};

// Lines are compared by position, so their order is part of what is tested: by seller code, then
// as sold.
void expectLines(const std::vector<commissions::Line>& lines, std::initializer_list<Expected> expected)
{
    // A wrong count leaves this helper before lines[i] could run past the end. It leaves only the
    // helper, though, and the calling test goes on to its next statement.
    ASSERT_EQ(lines.size(), expected.size());
    size_t i = 0;
    for (const Expected& e : expected) {
        const commissions::Line& l = lines[i++];
        SCOPED_TRACE(std::string(e.code) + " of seller " + std::to_string(e.seller));
        EXPECT_EQ(l.vendedor, e.seller);
        EXPECT_EQ(l.codigo, QString::fromLatin1(e.code));
        EXPECT_EQ(l.quantidade, money(e.quantity));
        EXPECT_EQ(l.figures.net, money(e.net));
        EXPECT_EQ(l.figures.percent, money(e.rate));
        EXPECT_EQ(l.figures.commission, money(e.commission));
    }
}

// MARIA's 3 x 10,00 less a tenth is 27,00, and 5 % of it is 1,35; her 2 kits of 15,00 come to the
// same. JOAO's 5 x 3,00 less a tenth is 13,50, which pays 0,675. With product rates his sugar pays
// 10 %, or 1,35, and both kits pay nothing, though their nets are unchanged.
TEST_F(CommissionReport, SalesOfBothClosesPayOnTheirNetAndEachKitOnce)
{
    const std::int64_t quick = quickSale();
    const std::int64_t credit = creditSale();
    ASSERT_EQ(quick, credit); // one number, two terminals: each keeps its own discount
    // Each kit also wrote a row per component, with the sale's number.
    EXPECT_EQ(main.queryFirst(QStringLiteral("select count(*) from ESTFIC where NFISCAL = :N"), {{"N", quick}})->at(0).toInt(),
              8);

    // Fixed 5 %: MARIA's lines lose the sale's tenth, JOAO's the tenth in their history.
    expectLines(commissions::read(main, filters()), {
                                                        {7, "000101", "3", "27,0000", "5", "1,3500"},
                                                        {7, "/K1", "2", "27,0000", "5", "1,3500"},
                                                        {8, "000102", "5", "13,5000", "5", "0,6750"},
                                                        {8, "/K1", "1", "13,5000", "5", "0,6750"},
                                                    });
    // Each product's rate; a kit has none of its own.
    expectLines(commissions::read(main, filters(true)), {
                                                            {7, "000101", "3", "27,0000", "5", "1,3500"},
                                                            {7, "/K1", "2", "27,0000", "0", "0,0000"},
                                                            {8, "000102", "5", "13,5000", "10", "1,3500"},
                                                            {8, "/K1", "1", "13,5000", "0", "0,0000"},
                                                        });
}

TEST_F(CommissionReport, PeriodSellerAndRegistersChooseTheLines)
{
    quickSale();
    // The next day's sale is also MARIA's and at the same register, so the date alone sets it
    // apart from the first.
    quickSale(kDay.addDays(1), 43);
    creditSale();
    // The three sales give two lines each: MARIA's on the first and on the second day, JOAO's on
    // the first. One day therefore lists 4, both days 6, the second day 2, and JOAO over both days
    // 2. Registers 1 to 4 stop just short of register 5, while 5 to 5 shows that both ends of the
    // range count.
    const struct {
        const char* name;
        int dayFrom, dayTo;
        int seller;
        int firstRegister, lastRegister;
        size_t lines;
    } cases[] = {
        {"equal dates: that one day", 0, 0, 0, 1, 9, 4},
        {"two days", 0, 1, 0, 1, 9, 6},
        {"the next day alone", 1, 1, 0, 1, 9, 2},
        {"one seller", 0, 1, 8, 1, 9, 2},
        {"registers before the sales'", 0, 1, 0, 1, 4, 0},
        {"the one register", 0, 1, 0, 5, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        commissions::Filters f = filters();
        f.from = kDay.addDays(c.dayFrom);
        f.to = kDay.addDays(c.dayTo);
        // Seller 0 stands for everyone, as the check on the lines below also takes it.
        f.seller = c.seller;
        f.firstRegister = c.firstRegister;
        f.lastRegister = c.lastRegister;
        const std::vector<commissions::Line> lines = commissions::read(main, f);
        EXPECT_EQ(lines.size(), c.lines);
        // The count alone could be right with the wrong lines, so seller and date are checked on
        // each one too.
        for (const commissions::Line& l : lines) {
            EXPECT_TRUE(c.seller == 0 || l.vendedor == c.seller);
            EXPECT_TRUE(l.data >= f.from && l.data <= f.to);
        }
    }
}

TEST_F(CommissionReport, ASaleRecordedTwiceCountsByItsLatestRow)
{
    // Only the FATURA row is doubled, not the ledger. The copy takes 12 off 60, a fifth, so 30,00
    // becomes 24,00 and pays 1,20. Joining both rows would list the lines twice, and using the
    // older one would give 27,00.
    const std::int64_t nota = quickSale();
    // A second copy of MARIA's sale with a fifth off, written after the first.
    main.execute(QStringLiteral("insert into FATURA (NOTA, DATA, VALOR, VENDEDOR, CAIXA, TERMINAL, DESCONTOS) "
                                "values (:N, :D, 60, 7, 5, 1, 12)"),
                 {{"N", nota}, {"D", kDay}});
    expectLines(commissions::read(main, filters()), {
                                                        {7, "000101", "3", "24,0000", "5", "1,2000"},
                                                        {7, "/K1", "2", "24,0000", "5", "1,2000"},
                                                    });
}

TEST_F(CommissionReport, SellersAreListedAfterEveryoneByName)
{
    // JOAO comes before MARIA although his code, 8, is the higher one, which shows the order is by
    // name. The entry for everyone stays first and has code 0, the value the filter reads as no
    // choice of seller.
    const std::vector<commissions::Seller> sellers = commissions::sellers(main);
    ASSERT_EQ(sellers.size(), 3u);
    EXPECT_EQ(sellers[0].text, QStringLiteral("000000 - TODOS OS VENDEDORES"));
    EXPECT_EQ(sellers[0].code, 0);
    EXPECT_EQ(sellers[1].text, QStringLiteral("000008 - JOAO"));
    EXPECT_EQ(sellers[2].text, QStringLiteral("000007 - MARIA"));
}

// The printed lines add up: each commission to the cent, each subtotal the sum
// of the printed lines (JOAO's 0,675 twice prints 0,68 twice and 1,36).
TEST_F(CommissionReport, TheReportGroupsBySellerAndItsTotalsAddThePrintedLines)
{
    // Both sales must be in the store before the button is clicked, since the report is read at
    // that moment.
    quickSale();
    creditSale();
    TFormComissao form(context);
    watcher.ignore(&form);
    form.show();
    child<QDateEdit>(form, "DataInicial")->setDate(kDay);
    child<QDateEdit>(form, "DataFinal")->setDate(kDay);
    // First and last register are both 5, the tightest range that still takes in the sales.
    child<QLineEdit>(form, "EditCaixaInicial")->setText(QStringLiteral("5"));
    child<QLineEdit>(form, "EditCaixaFinal")->setText(QStringLiteral("5"));
    child<QLineEdit>(form, "EditPercentual")->setText(QStringLiteral("5,00"));

    QStringList body;
    QStringList header;
    // The handler is set before the click because the preview opens during it. The texts are
    // copied into `body` and `header`, declared outside, so that they can be checked once the
    // preview is closed.
    watcher.handle(QStringLiteral("ReportPreview"), [&](QWidget* w) {
        auto* preview = static_cast<report::ReportPreview*>(w);
        const report::Document& d = preview->document();
        body = bodyLines(d);
        // A band does not hold its texts; it points into the page's single item list by a start
        // and a count. The header is gathered by walking that range.
        for (const report::PlacedBand& b : d.pages.front().bands)
            if (b.kind == BandKind::PageHeader)
                for (int i = 0; i < b.itemCount; ++i)
                    header << d.pages.front().items[size_t(b.firstItem + i)].text;
        // The PDF and the picture go to the folder given by the environment variable, or to the
        // test's own directory when it is not set.
        const QString folder = qEnvironmentVariable("VENDIRO_BUILD_DIR", dir.path());
        report::exportPdf(d, QDir(folder).filePath(QStringLiteral("commission_report.pdf")));
        EXPECT_TRUE(report::pageImage(d, 0, 1.5).save(QDir(folder).filePath(QStringLiteral("commission_report.png"))));
        // Closes the preview from inside the handler, so that the click that opened it can return
        // and the checks can run.
        preview->reject();
    });
    child<QPushButton>(form, "BtnGerar")->click();

    EXPECT_TRUE(header.contains(QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES")));
    EXPECT_TRUE(header.contains(QStringLiteral("MERCADINHO BOA VISTA")));
    EXPECT_TRUE(header.contains(
        QStringLiteral("PERÍODO: 10/03/2026 A 10/03/2026  |  CAIXAS: 5 A 5  |  000000 - TODOS OS VENDEDORES")));
    // JOAO's two lines of 0,675 print as 0,68, so his subtotal is 1,36 and the grand total 2,70 +
    // 1,36 = 4,06. Adding the unrounded figures would give 1,35 and 4,05, which would not match
    // the printed lines. Quantities add up in the same way: 5 + 6 = 11.
    EXPECT_EQ(body, (QStringList{
                        "VENDEDOR 000007 - MARIA",
                        "5|10/03/2026|50042|000101|CAFE 500G|3|27,00|5,00%|1,35",
                        "5|10/03/2026|50042|/K1|KIT: CESTA|2|27,00|5,00%|1,35",
                        "SUBTOTAL DO VENDEDOR:|5|54,00|2,70",
                        "VENDEDOR 000008 - JOAO",
                        "5|10/03/2026|50042|000102|ACUCAR 1KG|5|13,50|5,00%|0,68",
                        "5|10/03/2026|50042|/K1|DSC:0,100  KIT: CESTA|1|13,50|5,00%|0,68",
                        "SUBTOTAL DO VENDEDOR:|6|27,00|1,36",
                        "TOTAL GERAL:|11|81,00|4,06",
                    }));
    // A finished report leaves the window showing its prompt, ready for another set of filters.
    EXPECT_EQ(form.statusText(), QStringLiteral("Informe os filtros e clique em Gerar relatório."));
}

TEST_F(CommissionReport, TheWindowRefusesWhatItCannotUseAndSaysWhenNothingWasSold)
{
    TFormComissao form(context);
    watcher.ignore(&form);
    form.show();
    // The values a new window starts with are checked before the loop overwrites them.
    EXPECT_EQ(child<QDateEdit>(form, "DataInicial")->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(child<QComboBox>(form, "ComboVendedor")->currentText(), QStringLiteral("000000 - TODOS OS VENDEDORES"));
    EXPECT_EQ(child<QLineEdit>(form, "EditPercentual")->text(), QStringLiteral("0,00"));
    // `daysBack` is added to the initial date to get the final one, so -1 puts the end before the
    // start. `rule` is the index in the commission type box: 0 for the fixed rate, 1 for each
    // product's own. No sale is written in this test, so filters that pass the checks end in the
    // message that nothing was found. That is how 100 is shown to be accepted where 150 is
    // refused.
    const struct {
        int daysBack;
        const char* first;
        const char* last;
        int rule;
        const char* percent;
        const char* message;
        const char* focus;
    } cases[] = {
        {-1, "1", "1", 0, "5", "ATENÇÃO\nA data inicial não pode ser maior que a data final.", "DataInicial"},
        {0, "0", "1", 0, "5", "ATENÇÃO\nInforme um número de caixa inicial válido.", "EditCaixaInicial"},
        {0, "", "1", 0, "5", "ATENÇÃO\nInforme um número de caixa inicial válido.", "EditCaixaInicial"},
        {0, "1", "x", 0, "5", "ATENÇÃO\nInforme um número de caixa final válido.", "EditCaixaFinal"},
        {0, "3", "2", 0, "5", "ATENÇÃO\nO caixa inicial não pode ser maior que o caixa final.", "EditCaixaInicial"},
        {0, "1", "2", 0, "150", "ATENÇÃO\nInforme um percentual de comissão entre 0 e 100.", "EditPercentual"},
        {0, "1", "2", 0, "-1", "ATENÇÃO\nInforme um percentual de comissão entre 0 e 100.", "EditPercentual"},
        {0, "1", "2", 0, "abc", "ATENÇÃO\nInforme um percentual de comissão entre 0 e 100.", "EditPercentual"},
        // Each product's rate: the fixed one is not read.
        {0, "1", "2", 1, "abc", "INFORMAÇÃO\nNenhuma venda foi encontrada para os filtros informados.", nullptr},
        {0, "1", "2", 0, "100", "INFORMAÇÃO\nNenhuma venda foi encontrada para os filtros informados.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        child<QDateEdit>(form, "DataInicial")->setDate(kDay);
        child<QDateEdit>(form, "DataFinal")->setDate(kDay.addDays(c.daysBack));
        child<QLineEdit>(form, "EditCaixaInicial")->setText(QString::fromLatin1(c.first));
        child<QLineEdit>(form, "EditCaixaFinal")->setText(QString::fromLatin1(c.last));
        child<QComboBox>(form, "ComboTipoComissao")->setCurrentIndex(c.rule);
        // The rate can be edited only under the fixed rule. setText() works on a disabled field as
        // well, which lets "abc" be left there to show that it is ignored under the product rule.
        EXPECT_EQ(child<QLineEdit>(form, "EditPercentual")->isEnabled(), c.rule == 0);
        child<QLineEdit>(form, "EditPercentual")->setText(QString::fromLatin1(c.percent));
        // Cleared on each pass because the comparison below is with the full list: one refusal
        // must give exactly one message, with its heading on the first line.
        watcher.clear();
        // click() does not move the focus, so it is put on the button first. Otherwise a field
        // still focused from the pass before, as with the two cases for the initial register,
        // could pass the check without the window having done anything.
        child<QPushButton>(form, "BtnGerar")->setFocus();
        child<QPushButton>(form, "BtnGerar")->click();
        EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)});
        if (c.focus) {
            // With no focused widget the name compared is empty, so the check fails with a
            // readable message instead of following a null pointer.
            EXPECT_EQ(form.focusWidget() ? form.focusWidget()->objectName() : QString(),
                      QString::fromLatin1(c.focus));
        }
    }
}

} // namespace
