/*
 * Checks the expenses report from the typed register numbers to the printed text. The plain tests
 * cover reading a number, ordering a range and summing rows by cost centre without a database. The
 * fixture then stores expenses through the same writers the till uses, and its tests pass them
 * through read, totalsOf and layout in turn. The last test drives the window, where a refused
 * number stops the run and a reversed range is swapped before the search.
 */
#include "orders/ServicePrintTesting.h"
#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "pos/TillMovements.h"
#include "reports/ExpensesReport.h"
#include "reports/UnitRelDesp.h"
#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/SaleFixtures.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;
namespace er = expensesreport;

namespace {

// Date and description are fixed because grouping is tested on register, cost centre and value
// only.
er::Expense expense(int caixa, int ccusto, const QString& centro, const char* valor)
{
    return {QDate(2026, 3, 10), caixa, ccusto, centro, QStringLiteral("DESPESA"), money(valor)};
}

// The limit is on digits, not on what an int can hold: 1000000000 would fit an int and is still
// refused. Leading zeros and outer spaces are accepted, so " 007 " reads as 7. A negative number
// gets its own message.
TEST(ExpenseRegisterNumber, WholeNumbersOfNineDigitsAtMost)
{
    const QString invalid = QStringLiteral("Informe um número de caixa válido.");
    const QString negative = QStringLiteral("O número do caixa não pode ser negativo.");
    const struct {
        const char* text;
        std::optional<int> number;
        QString refusal;
    } cases[] = {{"12", 12, {}},         {" 007 ", 7, {}},       {"0", 0, {}},
                 {"999999999", 999999999, {}},                    {"1000000000", std::nullopt, invalid},
                 {"", std::nullopt, invalid}, {"abc", std::nullopt, invalid}, {"1,5", std::nullopt, invalid},
                 {"-3", std::nullopt, negative}};
    for (const auto& c : cases) {
        const er::ReadNumber r = er::readRegister(QString::fromLatin1(c.text));
        EXPECT_EQ(r.number, c.number) << c.text;
        // An accepted number must come with an empty refusal, so number and refusal are never both
        // set in these cases.
        EXPECT_EQ(r.refusal, c.refusal) << c.text;
    }
    // A reversed range is put in order rather than refused, so {12, 7} becomes 7 to 12.
    const er::Range swapped = er::ordered({12, 7});
    EXPECT_EQ(swapped.inicial, 7);
    EXPECT_EQ(swapped.final, 12);
}

TEST(ExpenseGroups, EachCentreTotalStartsFromZeroAndTheyAddUpToTheGrandTotal)
{
    const QString none = QStringLiteral("SEM CENTRO DE CUSTO");
    // The rows are already in order of cost centre, and two centres have more than one row. A sum
    // not reset between groups would show at once: centre 1 would read 1.212,35 instead of
    // 1.200,00.
    const std::vector<er::Expense> rows = {expense(5, 0, none, "10,00"),     expense(6, 0, none, "2,35"),
                                           expense(5, 1, QStringLiteral("ALUGUEL"), "1.200,00"),
                                           expense(5, 4, QStringLiteral("LIMPEZA"), "0,10"),
                                           expense(7, 4, QStringLiteral("LIMPEZA"), "0,20")};
    const er::Totals t = er::totalsOf(rows);
    ASSERT_EQ(t.groups.size(), 3u);
    const struct {
        int code;
        const char* label;
        const char* total;
        int rows;
    } expected[] = {{0, "CENTRO DE CUSTO 0 - SEM CENTRO DE CUSTO", "12,35", 2},
                    {1, "CENTRO DE CUSTO 1 - ALUGUEL", "1.200,00", 1},
                    {4, "CENTRO DE CUSTO 4 - LIMPEZA", "0,30", 2}};
    for (size_t i = 0; i < t.groups.size(); ++i) {
        EXPECT_EQ(t.groups[i].code, expected[i].code);
        EXPECT_EQ(t.groups[i].label, QString::fromLatin1(expected[i].label));
        EXPECT_EQ(t.groups[i].total, money(expected[i].total));
        EXPECT_EQ(t.groups[i].rows, expected[i].rows);
    }
    // 12,35 + 1.200,00 + 0,30 = 1.212,65, the sum of the three group totals.
    EXPECT_EQ(t.grand, money("1.212,65"));
    // No rows give no groups, not one empty group.
    EXPECT_TRUE(er::totalsOf({}).groups.empty());
}

// Registers 5 of terminals 3 and 4 and register 6 of terminal 3, written by the
// till-expense writer and a sale close with a discount.
class ExpensesReport : public StoreTest {
protected:
    // Google Test builds a new fixture object for each test, so this seeding runs before every one
    // of them. Register 5 adds up to 1.000,00 + 30,50 + 12,25 + 5,00 + 200,00 plus the sale's
    // discount of 7,50, which is 1.255,25. Changing an amount here changes the totals expected
    // below.
    ExpensesReport()
    {
        centre(1, QStringLiteral("ALUGUEL"));
        centre(2, QStringLiteral("LIMPEZA"));
        tillExpense(5, 3, 1, QStringLiteral("ALUGUEL MARCO"), "1.000,00");
        tillExpense(5, 3, 2, QStringLiteral("PRODUTOS LIMPEZA"), "30,50");
        tillExpense(5, 3, 0, QStringLiteral("CAFE"), "12,25");
        // Its cost centre was deleted: filed under its code, without a name.
        tillExpense(5, 3, 9, QStringLiteral("FRETE"), "5,00");
        // The same register number at another terminal counts too.
        tillExpense(5, 4, 1, QStringLiteral("ALUGUEL DEPOSITO"), "200,00");
        tillExpense(6, 3, 1, QStringLiteral("FORA DA FAIXA"), "999,00");
        discountedSale();
    }

    // The id differs from the code (centre 1 has id 101), so a lookup of the expense's centre by
    // id instead of code would find no name.
    void centre(int codigo, const QString& nome) { seedCostCentre(main, {.id = 100 + codigo, .code = codigo, .name = nome}); }

    // The id is drawn from the sequence and the row inserted in the same transaction, through the
    // till's own writer. The date is fixed at 15/03/2024, which the layout test looks for in the
    // print.
    void tillExpense(int caixa, int terminal, int ccusto, const QString& historico, const char* valor)
    {
        main.inTransaction([&](fb::Transaction& t) {
            pos::tillmovements::ExpenseRow row;
            row.id = t.nextValue(QStringLiteral("DESPESAS"));
            row.data = QDate(2024, 3, 15);
            row.ccusto = ccusto;
            row.historico = historico;
            row.valor = money(valor);
            pos::tillmovements::insertExpense(t, row, caixa, terminal);
        });
    }

    // Register 5 of terminal 3: 100,00 of goods less 7,50 of discount, paid in cash.
    void discountedSale()
    {
        // The discount test needs a sale of goods worth 100,00, so the product's price matches the
        // single line sold below.
        product({.id = 1, .code = QStringLiteral("000101"), .name = QStringLiteral("ARROZ 5KG"),
                 .price = money("100,00"), .cost = money("60,00")});
        pos::ConcludedSale s = registerFiveSale();
        s.lines = {saleItem(1, "000101", "ARROZ 5KG", "1", "100,00", "100,00")};
        // The figures must agree with each other: 100,00 of goods less 7,50 leaves 92,50, which is
        // both the amount due and the cash paid. Closing the sale records the discount as an
        // expense without a cost centre, and the report counts it.
        s.discount = money("7,50");
        s.amount = money("92,50");
        s.payments[0] = salePayment("01S - DINHEIRO", "92,50", "92,50");
        pos::writeConcludedSale(main, s);
    }
};

// The range picks registers by number alone, so terminals 3 and 4 both contribute to register 5.
// Centre 0 is 12,25 + 7,50 = 19,75 and centre 1 is 1.000,00 + 200,00. Centre 9 keeps a group of
// its own although it shares the missing-name text with centre 0, so groups go by code and not by
// name.
TEST_F(ExpensesReport, GroupsTheRangeOfEveryTerminalByCostCentre)
{
    const std::vector<er::Expense> rows = er::read(main, {5, 5});
    const er::Totals t = er::totalsOf(rows);
    const struct {
        const char* label;
        const char* total;
        int rows;
    } expected[] = {{"CENTRO DE CUSTO 0 - SEM CENTRO DE CUSTO", "19,75", 2}, // the coffee and the sale's discount
                    {"CENTRO DE CUSTO 1 - ALUGUEL", "1.200,00", 2},         // both terminals
                    {"CENTRO DE CUSTO 2 - LIMPEZA", "30,50", 1},
                    {"CENTRO DE CUSTO 9 - SEM CENTRO DE CUSTO", "5,00", 1}};
    ASSERT_EQ(t.groups.size(), std::size(expected));
    for (size_t i = 0; i < t.groups.size(); ++i) {
        EXPECT_EQ(t.groups[i].label, QString::fromLatin1(expected[i].label));
        EXPECT_EQ(t.groups[i].total, money(expected[i].total)) << expected[i].label;
        EXPECT_EQ(t.groups[i].rows, expected[i].rows) << expected[i].label;
    }
    EXPECT_EQ(t.grand, money("1.255,25"));
    for (const er::Expense& e : rows)
        EXPECT_EQ(e.caixa, 5);
    // Widening the range to register 6 adds its 999,00 to 1.255,25, which shows that the upper end
    // is included.
    EXPECT_EQ(er::totalsOf(er::read(main, {5, 6})).grand, money("2.254,25"));
    // Registers 7 to 12 have no expenses. The window test below relies on this for its empty
    // result.
    EXPECT_TRUE(er::read(main, {7, 12}).empty());
}

TEST_F(ExpensesReport, TheReportShowsTheGroupsAndTotals)
{
    // The rows are read, laid out, rendered, then saved and read back as text, so the checks see
    // what is printed and not only the computed totals. The register prints with five digits,
    // 00005, and the discount row carries the description "Desconto Cupom".
    std::unique_ptr<HouseReport> r = er::layout(QStringLiteral("MERCADINHO SAO JUDAS"), {5, 5}, er::read(main, {5, 5}));
    const QString text = savedAndRead(r->report().render(), QStringLiteral("despesas-caixa-5"));
    for (const char* expected : {"RELATÓRIO DE DESPESAS", "MERCADINHO SAO JUDAS", "CAIXAS: 5 A 5",
                                 "CENTRO DE CUSTO 0 - SEM CENTRO DE CUSTO", "CENTRO DE CUSTO 1 - ALUGUEL",
                                 "CENTRO DE CUSTO 9 - SEM CENTRO DE CUSTO", "TOTAL DO CENTRO DE CUSTO", "TOTAL GERAL",
                                 "19,75", "1.200,00", "1.255,25", "00005", "15/03/2024", "Desconto Cupom"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // This description belongs to register 6, outside the range 5 to 5.
    EXPECT_FALSE(text.contains(QStringLiteral("FORA DA FAIXA")));
}

TEST_F(ExpensesReport, TheWindowRefusesBadNumbersAndSwapsAReversedRange)
{
    TFormRelDesp form(context);
    watcher.ignore(&form);
    form.show();
    auto* inicial = child<QLineEdit>(form, "EditCaixaInicial");
    auto* final = child<QLineEdit>(form, "EditCaixaFinal");
    const struct {
        const char* first;
        const char* last;
        const char* message;
    } refusals[] = {{"-3", "5", "O número do caixa não pode ser negativo."},
                    {"", "5", "Informe um número de caixa válido."},
                    {"1", "x", "Informe um número de caixa válido."},
                    // Ten digits stay as typed and are refused, not cut to nine.
                    {"1", "1234567890", "Informe um número de caixa válido."}};
    // Each refusal must give exactly one message. The assertion on the count comes first because
    // first() needs a non-empty list.
    for (const auto& c : refusals) {
        watcher.clear();
        inicial->setText(QString::fromLatin1(c.first));
        final->setText(QString::fromLatin1(c.last));
        child<QPushButton>(form, "BtGerar")->click();
        ASSERT_EQ(watcher.messages().size(), 1) << c.first << " " << c.last;
        EXPECT_TRUE(watcher.messages().first().contains(QString::fromUtf8(c.message)));
        // The field must keep the text as typed: if 1234567890 were cut to 123456789, it would
        // pass as a valid number and search the wrong registers.
        EXPECT_EQ(final->text(), QString::fromLatin1(c.last));
    }

    watcher.clear();
    inicial->setText(QStringLiteral("12"));
    final->setText(QStringLiteral("7"));
    child<QPushButton>(form, "BtGerar")->click();
    // The swap is written back into the fields, so the user sees the range that was really
    // searched.
    EXPECT_EQ(inicial->text(), QStringLiteral("7"));
    EXPECT_EQ(final->text(), QStringLiteral("12"));
    // This message shows that the reversed range went on to the search instead of being refused.
    EXPECT_TRUE(watcher.messages().join(u'\n').contains(
        QStringLiteral("Nenhuma despesa foi encontrada para os caixas informados.")));
}

} // namespace
