// Products per customer over sales the closes wrote: every exit of the
// customer listed, a kit's components listed but left out of both totals,
// returns not listed, and the window's checks before any query.

#include "reports/CustomerProducts.h"
#include "reports/UnitProdCliente.h"

#include "ReportSales.h"
#include "support/FormTesting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;

namespace {

using customerproducts::Line;

// Reads through the fixture's own connection, and by default covers the single day kSaleDay as
// both ends of the period.
class CustomerProducts : public ReportSales {
protected:
    std::vector<Line> linesOf(int customer, const QDate& from = kSaleDay, const QDate& to = kSaleDay)
    {
        return customerproducts::read(main, customer, {from, to});
    }
};

// One expected line, with amounts as typed in the Brazilian form. The component flag marks lines
// that are listed but kept out of the totals.
struct Expected {
    const char* code;
    const char* quantity;
    const char* total;
    bool component;
};

// Hand-computed from the two sales of customer 27 (one number, two terminals):
// what was charged is the kits at 15,00 (2 + 1), 000101 3 at 10,00 and 1 at
// 12,00, 0,347 kg at 12,99 (4,51) and 5 × 000102 at 3,00: 106,51 for 12,347
// units. The components follow at their list prices; the return is not listed.
TEST_F(CustomerProducts, AKitSaleListsItsComponentsAndTotalsOnlyTheKit)
{
    const std::int64_t nota = quickSale();
    // Both sales must carry the same number, so a reader that took the number alone as the sale's
    // identity would mix them up.
    ASSERT_EQ(creditSale(), nota);
    quickSale(kSaleDay, 43, QStringLiteral("28"));    // another customer
    quickSale(kSaleDay.addDays(1), 44);               // another day

    const std::vector<Line> lines = linesOf(27);
    // The order is part of the check: lines come by product code, with kits, components and plain
    // sales of one code interleaved. A kit holds one 000101 and two 000102, so the sale of 2 kits
    // gives components of 2 and 4, and the sale of 1 kit gives 1 and 2.
    const Expected expected[] = {
        {"/K1", "2", "30,00", false},   {"/K1", "1", "15,00", false},    {"000101", "3", "30,00", false},
        {"000101", "2", "20,00", true}, {"000101", "1", "10,00", true},  {"000101", "1", "12,00", false},
        {"000102", "4", "12,00", true}, {"000102", "5", "15,00", false}, {"000102", "2", "6,00", true},
        {"000103", "0,347", "4,51", false},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].codigo, QString::fromLatin1(expected[i].code));
        EXPECT_EQ(lines[i].saida, money(expected[i].quantity));
        // The total is quantity times unit price, rounded to cents: 0,347 × 12,99 is 4,50753 and
        // must show as 4,51, where truncation would give 4,50.
        EXPECT_EQ(lines[i].total(), money(expected[i].total));
        EXPECT_EQ(lines[i].component, expected[i].component);
        EXPECT_EQ(lines[i].nfiscal, nota);
        EXPECT_EQ(lines[i].data, kSaleDay);
    }
    // A kit code without a product name is still listed, under this placeholder.
    EXPECT_EQ(lines.front().nome, QStringLiteral("PRODUTO NAO LOCALIZADO"));
    const customerproducts::Totals t = customerproducts::totalsOf(lines);
    // Counting the four component lines too would add 48,00 and 9 units, giving 154,51 and 21,347.
    EXPECT_EQ(t.value, money("106,51"));
    EXPECT_EQ(t.quantity, money("12,347"));

    // The last day of the period is included: the next day's sale adds its five lines to the ten.
    EXPECT_EQ(linesOf(27, kSaleDay, kSaleDay.addDays(1)).size(), lines.size() + 5);
    EXPECT_EQ(linesOf(28).size(), 5u);
    EXPECT_TRUE(linesOf(29).empty());
}

// A component stored before components carried their sale's number (sale 0).
TEST_F(CustomerProducts, AnOlderComponentWithoutSaleNumberIsListedButNotTotalled)
{
    // The row has no column that says it is a component. The reader has to work that out from what
    // is stored, here with NFISCAL at 0.
    main.execute(QStringLiteral("insert into ESTFIC (CODIGO, DATA, HISTORICO, SAIDA, VALOR, NFISCAL, CLIENTE) "
                                "values ('000101', :D, 'Cli:27', 2, 10, 0, 27)"),
                 {{QStringLiteral("D"), kSaleDay}});
    const std::vector<Line> lines = linesOf(27);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].component);
    // The line keeps its own total, 2 × 10,00, while both report totals stay at zero.
    EXPECT_EQ(lines[0].total(), money("20,00"));
    EXPECT_EQ(customerproducts::totalsOf(lines).value, Currency());
    EXPECT_EQ(customerproducts::totalsOf(lines).quantity, Currency());
}

// Spaces around the number are ignored. 99999999999 does not fit an int and must give no code
// rather than a wrapped one.
TEST(CustomerCode, OnlyAWholeNumberAboveZeroIsACustomer)
{
    const struct {
        const char* typed;
        std::optional<int> code;
    } cases[] = {{"27", 27}, {" 27 ", 27}, {"0", std::nullopt}, {"-5", std::nullopt}, {"abc", std::nullopt},
                 {"2,7", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(customerproducts::customerCode(QString::fromLatin1(c.typed)), c.code);
    }
}

class CustomerProductsWindow : public CustomerProducts {
protected:
    // The fields are filled after show(), so these texts replace whatever the window put there on
    // opening. The dates are the day the sales are seeded on by default.
    void open(TFormProdCliente& form, const char* code)
    {
        watcher.ignore(&form);
        form.show();
        child<QLineEdit>(form, "EditCliente")->setText(QString::fromLatin1(code));
        child<QLineEdit>(form, "Maskedit1")->setText(QStringLiteral("10/03/2026"));
        child<QLineEdit>(form, "Maskedit2")->setText(QStringLiteral("10/03/2026"));
    }
};

// Refused before any query: the store is closed, so a query would fail.
TEST_F(CustomerProductsWindow, ABadCodeOrReversedDatesAreRefusedBeforeAnyQuery)
{
    TFormProdCliente form(context);
    EXPECT_TRUE(child<QLineEdit>(form, "EditCliente")->text().isEmpty());
    // The window is built while the connection is still open, so only the handling of the click
    // runs without it.
    main.disconnect();
    const struct {
        const char* code;
        const char* from;
        const char* message;
        const char* focus;
    } cases[] = {
        {"0", "10/03/2026", "ATENÇÃO\nInforme um código de cliente válido.", "EditCliente"},
        {"-27", "10/03/2026", "ATENÇÃO\nInforme um código de cliente válido.", "EditCliente"},
        {"abc", "10/03/2026", "ATENÇÃO\nInforme um código de cliente válido.", "EditCliente"},
        {"", "10/03/2026", "ATENÇÃO\nInforme um código de cliente válido.", "EditCliente"},
        {"27", "11/03/2026", "ATENÇÃO\nA data inicial não pode ser maior que a data final.", "Maskedit1"},
        {"27", "31/02/2026", "ATENÇÃO\nA data inicial não é uma data válida.", "Maskedit1"},
    };
    open(form, "");
    // The end date stays at 10/03/2026 from open(), which is what makes 11/03/2026 a reversed
    // start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        child<QLineEdit>(form, "EditCliente")->setText(QString::fromLatin1(c.code));
        child<QLineEdit>(form, "Maskedit1")->setText(QString::fromLatin1(c.from));
        // Clearing before each click lets the comparison demand exactly one message, the one this
        // click caused.
        watcher.clear();
        child<QPushButton>(form, "BtGerar")->click();
        EXPECT_EQ(watcher.messages(), QStringList{QString::fromUtf8(c.message)});
        // The focus must land on the field the user has to correct.
        EXPECT_EQ(form.focusWidget()->objectName(), QString::fromLatin1(c.focus));
    }
}

TEST_F(CustomerProductsWindow, AnUnknownCustomerAndAnEmptyPeriodLeaveTheWindowOpen)
{
    // The sale goes to customer 27, so customer 28 exists without any exit and 29 does not exist
    // at all. The two cases give different messages.
    quickSale();
    TFormProdCliente form(context);
    open(form, "29");
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(watcher.messages(), QStringList{QStringLiteral("ATENÇÃO\nCliente não encontrado.")});
    EXPECT_EQ(form.focusWidget(), child<QLineEdit>(form, "EditCliente"));

    watcher.clear();
    child<QLineEdit>(form, "EditCliente")->setText(QStringLiteral("28"));
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_EQ(watcher.messages(),
              QStringList{QStringLiteral("INFORMAÇÃO\nNão existem produtos movimentados por este cliente no período informado.")});
    EXPECT_TRUE(form.isVisible());
    // The button has to be usable again after the message, or the user could not try another
    // customer in the same window.
    EXPECT_TRUE(child<QPushButton>(form, "BtGerar")->isEnabled());
}

TEST_F(CustomerProductsWindow, TheReportListsEveryExitAndTotalsWhatWasCharged)
{
    quickSale();
    creditSale();
    TFormProdCliente form(context);
    open(form, " 27 ");
    Previewed shown;
    // The capture is set up before the click because the preview opens while the click is being
    // handled.
    capturePreview(QStringLiteral("products_per_customer"), shown, [this](report::ReportPreview& preview) {
        // Saving from the preview lays the report out again, its totals from zero.
        const QString again = dir.file(QStringLiteral("again.txt"));
        EXPECT_TRUE(preview.save(again, report::ExportFormat::Text));
        QFile saved(again);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("106,51"))) << text.toStdString();
        // 213,02 is twice 106,51, the figure that would appear if the second layout went on adding
        // to the totals of the first.
        EXPECT_FALSE(text.contains(QStringLiteral("213,02")));
    });
    child<QPushButton>(form, "BtGerar")->click();
    EXPECT_TRUE(shown.header.contains(QStringLiteral("PRODUTOS POR CLIENTE")));
    EXPECT_TRUE(shown.header.contains(QStringLiteral("Cliente: JOSE DA SILVA")));
    EXPECT_TRUE(shown.header.contains(QStringLiteral("PERIODO: 10/03/2026 A 10/03/2026")));
    // Ten product lines and the total line.
    ASSERT_EQ(shown.body.size(), 11);
    EXPECT_EQ(shown.body.front(), QStringLiteral("/K1|10/03/2026|PRODUTO NAO LOCALIZADO|2|30,00|50042"));
    // This is a component line: it is printed with its 20,00, although the total below leaves it
    // out.
    EXPECT_EQ(shown.body[3], QStringLiteral("000101|10/03/2026|CAFE 500G|2|20,00|50042"));
    EXPECT_EQ(shown.body.back(), QStringLiteral("TOTAL:|12,347|106,51"));
    // Once the report has been shown the window closes, unlike after the messages above.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
