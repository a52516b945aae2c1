// Products sold per register: the filters as typed, the condensed lines, the
// lines read from sales the closes wrote (a kit, a return, a discounted credit
// sale, two terminals on the same register number), the report and its window.

#include "reports/ProductsSold.h"
#include "reports/UnitProQ.h"
#include "reports/UnitProVen.h"

#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "platform/report/ReportTypes.h"
#include "pos/CreditSaleWriter.h"
#include "pos/InstalmentPlan.h"
#include "pos/SaleWriter.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Failures show the texts, not their UTF-16 units.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace testing_support;
namespace ps = productssold;

namespace {

// "CATEGORIA|PRODUTO|NOTA|VEND.|QUANT.|VLR. UNIT.|TOTAL", "-" for what a line has none of.
QStringList shown(const std::vector<ps::Line>& lines)
{
    // Code, order and unit are not part of the text, so a test that depends on them has to check
    // them separately. The quantity drops its closing zeros: 0,690 reads 0,69.
    QStringList out;
    for (const ps::Line& l : lines)
        out << QStringList{l.categoria,
                           l.produto,
                           l.nfiscal ? QString::number(*l.nfiscal) : QStringLiteral("-"),
                           l.vendedor ? QString::number(*l.vendedor) : QStringLiteral("-"),
                           report::formatNumber(l.quantidade, QStringLiteral("#,##0.###")),
                           l.valorUnitario.format(),
                           l.valorTotal.format()}
                   .join(u'|');
    return out;
}

// The total is passed in, not worked out from quantity and price, so a line can carry the rounded
// amount that was charged. Seller, category and unit are the same for each line and cannot keep
// two lines from merging.
ps::Line line(std::int64_t ordem, const char* codigo, const char* produto, const char* quantidade, const char* unitario,
              const char* total, std::int64_t nota)
{
    ps::Line l;
    l.ordem = ordem;
    l.nfiscal = nota;
    l.vendedor = 2;
    l.codigo = QString::fromUtf8(codigo);
    l.produto = QString::fromUtf8(produto);
    l.categoria = QStringLiteral("FRIOS");
    l.unidade = QStringLiteral("KG");
    l.quantidade = money(quantidade);
    l.valorUnitario = money(unitario);
    l.valorTotal = money(total);
    return l;
}

// Leading zeros do not count towards the six digits: "0000123" becomes 000123, while "1234567" is
// longer and stays whole. Zero in any length and blank text give an empty filter, which means
// every product.
TEST(ProductsSoldFilters, AWholeNumberIsPaddedToSixDigitsAndAnyOtherCodeTakenAsTyped)
{
    const struct {
        const char* typed;
        const char* used;
    } cases[] = {{"123", "000123"},  {" 123 ", "000123"}, {"0000123", "000123"}, {"1234567", "1234567"},
                 {"ABC", "ABC"},     {"/K1", "/K1"},       {"12A", "12A"},         {"0", ""},
                 {"000000", ""},     {"", ""},             {"  ", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ps::productFilter(QString::fromLatin1(c.typed)), QString::fromLatin1(c.used)) << c.typed;

    // Text without a number gives 0, the same as the item for every group, so it does not narrow
    // the report.
    EXPECT_EQ(ps::groupCode(QStringLiteral("000012 - BEBIDAS")), 12);
    EXPECT_EQ(ps::groupCode(QStringLiteral("000000 - Todos")), 0);
    EXPECT_EQ(ps::groupCode(QStringLiteral("BEBIDAS")), 0);
}

TEST(ProductsSoldCondensed, MergesEqualProductsAtEqualPricesOnlyAddingTheLinesAsCharged)
{
    // The first two lines differ in sale number and order but not in code or price, so they become
    // one. Each of the other two differs from them in just one part of what is compared, the price
    // or the code.
    const std::vector<ps::Line> lines = {
        line(1, "000400", "QUEIJO", "0,345", "3,99", "1,38", 50042),
        line(4, "000400", "QUEIJO", "0,345", "3,99", "1,38", 50043),
        // Another price of the same product, and another code under the same name and price.
        line(2, "000400", "QUEIJO", "1", "4,50", "4,50", 50044),
        line(3, "000401", "QUEIJO", "1", "3,99", "3,99", 50045),
    };
    const std::vector<ps::Line> c = ps::condensed(lines);
    // 0,690 × 3,99 would be 2,75; the customer was charged 1,38 twice.
    EXPECT_EQ(shown(c), (QStringList{"FRIOS|QUEIJO|-|-|0,69|3,99|2,76", "FRIOS|QUEIJO|-|-|1|4,50|4,50",
                                     "FRIOS|QUEIJO|-|-|1|3,99|3,99"}));
    // Stops here if the count is wrong, since the next checks index into the list.
    ASSERT_EQ(c.size(), 3u);
    // The merged line keeps order 1, not the 4 of the line added to it.
    EXPECT_EQ(c[0].ordem, 1);
    // This line has the name and price of the first one, and the code that keeps them apart is not
    // in the text compared above.
    EXPECT_EQ(c[2].codigo, QStringLiteral("000401"));
    EXPECT_TRUE(ps::condensed({}).empty());
}

// Register 5 of terminals 1 and 2 and register 6, written by both closes.
class ProductsSold : public StoreTest {
protected:
    // The sales go through the same writers the closes use, so the tests read rows as those store
    // them. Products and groups come first, then the kit, then the sales.
    ProductsSold()
    {
        seedGroup(main, {.id = 1, .code = 1, .name = QStringLiteral("ALIMENTOS")});
        seedGroup(main, {.id = 2, .code = 2, .name = QStringLiteral("LIMPEZA")});
        item(1, "000101", "ARROZ 5KG", "25,90", 1, "PC");
        item(2, "000400", "QUEIJO KG", "39,90", 1, "KG");
        item(3, "000200", "ESPONJA", "4,00", 2, "UN");
        item(4, "000300", "DETERGENTE", "9,00", 2, "UN");
        // Has no group, so its line ends up under NÃO INFORMADO.
        item(5, "000045", "PANELA", "10,00", std::nullopt, "UN");
        // Kit K1 is three sponges and one detergent, which cost 21,00 by themselves; the sales
        // below charge 30,00, so a total built from the components would show.
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (1, 'K1', '000200', 3)"));
        main.execute(QStringLiteral("INSERT INTO KITPROD (ID, CODIGO, CODPROD, QUANT) VALUES (2, 'K1', '000300', 1)"));

        // A kit, a return and rice, paid in cash.
        quickSale(5, 1, {saleItem(1, "000101", "ARROZ 5KG", "2", "25,90", "25,90"),
                         saleItem(2, "/K1", "KIT LIMPEZA", "1", "30,00", "30,00"),
                         saleItem(3, "DEV#45", "PANELA", "1", "-10,00", "10,00")});
        // The same register number on terminal 2: rice and weighed cheese (13,7655 charged 13,77).
        quickSale(5, 2, {saleItem(1, "000101", "ARROZ 5KG", "1", "25,90", "25,90"),
                         saleItem(2, "000400", "QUEIJO KG", "0,345", "39,90", "39,90")});
        // Two kits and sponges on credit with 10 % off, by seller 3.
        pos::CreditSale c;
        // Two kits at 30,00 and three sponges at 4,00 make the 72,00, and 10 % of that is 7,20,
        // leaving 64,80. The amounts are set by hand and have to be changed together with the
        // lines.
        c.sale = registerFiveSale();
        c.sale.terminal = 1;
        c.sale.seller = QStringLiteral("3");
        c.sale.lines = {saleItem(1, "/K1", "KIT LIMPEZA", "2", "30,00", "30,00"),
                        saleItem(2, "000200", "ESPONJA", "3", "4,00", "4,00")};
        c.sale.amount = money("72,00");
        c.sale.discount = money("7,20");
        c.subtotal = money("64,80");
        c.discountTag = pos::discountTag(c.sale.discount, c.sale.amount).value();
        // The down payment covers the whole subtotal, so no balance is left for instalments.
        c.downTyped = c.downTaken = c.subtotal;
        pos::writeCreditSale(main, c);
        // Another register.
        quickSale(6, 1, {saleItem(1, "000101", "ARROZ 5KG", "1", "25,90", "25,90")});
        // A kit component stored before components carried the sale's number.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, DATA, CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, "
                                    "TERMINAL) VALUES (0, '2024-03-15', '000200', 'KIT LIMPEZA', 3, 4, 0, 5, 1)"));
    }

    void item(int id, const char* code, const char* name, const char* price, std::optional<int> group, const char* unit)
    {
        product({.id = id, .code = QString::fromLatin1(code), .name = QString::fromLatin1(name), .price = money(price),
                 .cost = money("1,00"), .unit = QString::fromLatin1(unit), .group = group});
    }

    // Amount and payment stay at 100,00 whatever the lines add up to, because the tests look at
    // the lines and not at the payment. Seller and date come from registerFiveSale.
    void quickSale(int caixa, int terminal, std::vector<PedidoLine> lines)
    {
        pos::ConcludedSale s = registerFiveSale();
        s.openCash = caixa;
        s.terminal = terminal;
        // The number is made from the register and not the terminal, so the sales of terminals 1
        // and 2 both get 50042. Lines matched by number and register alone would mix the two
        // sales.
        s.nota = pos::saleNumber(caixa, s.tipbaixa).value();
        s.lines = std::move(lines);
        s.amount = money("100,00");
        s.payments[0] = salePayment("01S - DINHEIRO", "100,00", "100,00");
        pos::writeConcludedSale(main, s);
    }

    // The range 5 to 5 leaves out the sale on register 6. The product goes through productFilter
    // as typed text does, so "101" looks for 000101, and group 0 stands for every group.
    std::vector<ps::Line> read(const char* produto = "", int classe = 0)
    {
        return ps::read(main, {5, 5, classe, ps::productFilter(QString::fromLatin1(produto))});
    }

    // The credit close draws its own number and leaves no price table.
    std::int64_t creditNota()
    {
        // Relies on the fixture writing a single credit sale; with a second one, which row comes
        // first would be open.
        return main.queryFirst(QStringLiteral("SELECT NOTA FROM FATURA WHERE TABELA IS NULL"))
            ->at(0)
            .toLongLong();
    }
};

// Sponges and detergent that left stock as parts of a kit must not appear as sales of their own,
// nor may the old stock row numbered 0. ESPONJA is therefore listed once, for the three sold
// separately on credit.
TEST_F(ProductsSold, EachSoldLineOfTheRangeOnceWithKitsUnderCompositionsAndReturnsAtZero)
{
    const QString credit = QString::number(creditNota());
    // The credit lines keep their full totals, 60,00 and 12,00, which make the 72,00 before the
    // discount; the 10 % shows as the DSC:0,100 in front of the kit. The returned pan keeps its
    // price of -10,00 but counts as quantity 0 and total 0,00.
    EXPECT_EQ(shown(read()),
              (QStringList{"ALIMENTOS|ARROZ 5KG|50042|2|2|25,90|51,80",
                           "ALIMENTOS|ARROZ 5KG|50042|2|1|25,90|25,90",
                           "ALIMENTOS|QUEIJO KG|50042|2|0,345|39,90|13,77",
                           "COMPOSIÇÕES|DSC:0,100  KIT: KIT LIMPEZA|" + credit + "|3|2|30,00|60,00",
                           "COMPOSIÇÕES|KIT: KIT LIMPEZA|50042|2|1|30,00|30,00",
                           "LIMPEZA|ESPONJA|" + credit + "|3|3|4,00|12,00",
                           "NÃO INFORMADO|PANELA|50042|2|0|-10,00|0,00"}));
}

TEST_F(ProductsSold, TheGroupAndProductFiltersNarrowTheLines)
{
    // Group and product must both match: rice is in group 1, so "101" with group 2 finds nothing.
    // A kit is found by its own code, and the detergent, sold just inside kits, gives no line.
    const struct {
        const char* produto;
        int classe;
        QStringList produtos;
    } cases[] = {
        // Kits have no group: a group leaves them out.
        {"", 2, {"ESPONJA"}},
        {"101", 0, {"ARROZ 5KG", "ARROZ 5KG"}},
        {"101", 2, {}},
        {"/K1", 0, {"DSC:0,100  KIT: KIT LIMPEZA", "KIT: KIT LIMPEZA"}},
        // A kit's component is listed only where it was sold by itself.
        {"000300", 0, {}},
        {"45", 0, {"PANELA"}},
    };
    for (const auto& c : cases) {
        QStringList produtos;
        for (const ps::Line& l : read(c.produto, c.classe))
            produtos << l.produto;
        EXPECT_EQ(produtos, c.produtos) << c.produto << " " << c.classe;
    }
    // Widening the range to register 6 adds its rice to the two lines of register 5.
    EXPECT_EQ(ps::read(main, {5, 6, 0, QStringLiteral("000101")}).size(), 3u);
}

TEST_F(ProductsSold, TheReportTotalsEachCategoryAndTheWholeAsCharged)
{
    // `shown` holds what belongs to one layout: the detailed report lists rice as 51,80 and 25,90,
    // the condensed one as a single 77,70.
    const struct {
        bool agrupado;
        const char* file;
        std::vector<const char*> shown;
    } cases[] = {
        {false, "produtos-vendidos-detalhado", {"51,80", "25,90", "50042", "0,345", "13,77", "AGRUPADO: NÃO"}},
        {true, "produtos-vendidos-agrupado", {"77,70", "AGRUPADO: SIM"}},
    };
    for (const auto& c : cases) {
        // The form is given lines already condensed or not; the flag passed to ConfigurarFiltros
        // below has to agree with them, since the header states it.
        const std::vector<ps::Line> lines = c.agrupado ? ps::condensed(read()) : read();
        TFormProQ qui(QStringLiteral("MERCADINHO SAO JUDAS"), lines);
        qui.ConfigurarFiltros(5, 5, QStringLiteral("000000 - Todos"), QString(), c.agrupado);
        const QString text = savedAndRead(qui.house()->report().render(), QString::fromLatin1(c.file));
        // Expected in both layouts, as condensing adds up charged totals and so changes no sum:
        // 77,70 and 13,77 make 91,47, and with 90,00 and 12,00 the whole is 193,47.
        std::vector<const char*> expected = {
            "PRODUTOS VENDIDOS POR CAIXA", "MERCADINHO SAO JUDAS", "CAIXAS: 5 A 5",
            "GRUPO: 000000 - Todos", "PRODUTO: TODOS", "CATEGORIA: ALIMENTOS", "CATEGORIA: COMPOSIÇÕES",
            "CATEGORIA: LIMPEZA", "CATEGORIA: NÃO INFORMADO", "SUBTOTAL DA CATEGORIA", "TOTAL GERAL",
            // Subtotals: 3,345 and 91,47; 3 and 90,00; 3 and 12,00; 0 and 0,00.
            "3,345", "91,47", "90,00", "12,00", "-10,00",
            // The whole: 9,345 and 193,47.
            "9,345", "193,47"};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        for (const char* s : expected)
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << c.file << ": " << s << '\n' << text.toStdString();
    }
}

TEST_F(ProductsSold, TheWindowChecksTheRegistersSwapsAReversedRangeAndShowsTheCodeUsed)
{
    TFormProVen form(context);
    watcher.ignore(&form);
    form.show();
    auto* inicial = child<QLineEdit>(form, "EditCaixaInicial");
    auto* final = child<QLineEdit>(form, "EditCaixaFinal");
    auto* produto = child<QLineEdit>(form, "EditProduto");
    auto* gerar = child<QPushButton>(form, "BtGerar");
    auto* grupos = child<QComboBox>(form, "ComboGrupo");
    ASSERT_EQ(grupos->count(), 3);
    EXPECT_EQ(grupos->itemText(0), QStringLiteral("000000 - Todos"));
    EXPECT_EQ(grupos->itemText(1), QStringLiteral("000001 - ALIMENTOS"));
    EXPECT_EQ(grupos->itemText(2), QStringLiteral("000002 - LIMPEZA"));

    const QString invalid = QStringLiteral("Informe um número de caixa válido.");
    const QString negative = QStringLiteral("O número do caixa não pode ser negativo.");
    // A blank register is refused and not read as 0, and a negative one gets a message of its own.
    // The last case has valid registers, so the refusal can come from the product code alone.
    const struct {
        const char* first;
        const char* last;
        const char* product;
        QString message;
    } refusals[] = {{"1,5", "5", "0", invalid},
                    {"-3", "5", "0", negative},
                    {"5", "cinco", "0", invalid},
                    {"5", "", "0", invalid},
                    {"5", "5", "123456789012345", QStringLiteral("Código do produto")}};
    for (const auto& c : refusals) {
        // Cleared for each case, so the count of exactly one below means that the refusal ended
        // the run without a second message.
        watcher.clear();
        inicial->setText(QString::fromLatin1(c.first));
        final->setText(QString::fromLatin1(c.last));
        produto->setText(QString::fromLatin1(c.product));
        gerar->click();
        ASSERT_EQ(watcher.messages().size(), 1) << c.first << " " << c.last;
        EXPECT_TRUE(watcher.messages().first().contains(c.message)) << watcher.messages().first().toStdString();
    }

    watcher.clear();
    // Reversed on purpose: the form swaps 12 and 007 and writes them back as plain numbers, 7 and
    // 12. The fixture has no sales on those registers, so the run ends in a message and no preview
    // has to be handled.
    inicial->setText(QStringLiteral("12"));
    final->setText(QStringLiteral("007"));
    produto->setText(QStringLiteral(" 101 "));
    gerar->click();
    EXPECT_EQ(inicial->text(), QStringLiteral("7"));
    EXPECT_EQ(final->text(), QStringLiteral("12"));
    EXPECT_EQ(produto->text(), QStringLiteral("000101"));
    EXPECT_TRUE(watcher.messages().join(u'\n').contains(
        QStringLiteral("Nenhuma venda foi encontrada para os filtros informados.")));

    // Zeros mean every product, and the box then shows a single 0 instead of the six typed.
    produto->setText(QStringLiteral("000000"));
    gerar->click();
    EXPECT_EQ(produto->text(), QStringLiteral("0"));
}

TEST_F(ProductsSold, EnterWalksFromTheFirstRegisterToTheLastAndFromTheProductCodeBackToTheFirst)
{
    TFormProVen form(context);
    watcher.ignore(&form);
    form.show();
    form.activateWindow();
    // Keyboard focus follows the active window, so the test waits for activation and stops here if
    // it does not come, before the focus checks can mislead.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* inicial = child<QLineEdit>(form, "EditCaixaInicial");
    auto* produto = child<QLineEdit>(form, "EditProduto");
    // Starts at the product code to show the step back to the first register, then goes on from
    // there to the last one.
    produto->setFocus();
    QTest::keyClick(produto, Qt::Key_Return);
    EXPECT_EQ(focusedWidget(), inicial);
    QTest::keyClick(inicial, Qt::Key_Return);
    EXPECT_EQ(focusedWidget(), child<QLineEdit>(form, "EditCaixaFinal"));
}

} // namespace
