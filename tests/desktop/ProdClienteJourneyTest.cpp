// Products per customer from both ribbon buttons by keyboard only: the window
// walked round by Tab, a code typed wrongly once and then with blanks around
// it, the report previewed and saved as text, read against the sales.

#include "FocusWalkJourney.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "support/SalesAsWritten.h"

using namespace testing_support;

namespace desktop {
namespace {

// Writes one sale for each of two customers through the program's own sale writer, then previews
// the products of customer 7 and saves them as text. The same window is afterwards opened through
// the second ribbon button and left at once. The report is compared at the end, after the program
// has closed, and the other customer's sale shows whether the filter held.
const QString kForm = QStringLiteral("^Produtos por cliente");
// Differs from the window's title only in the capital C, so the wait for the preview also passes
// the window's id.
const QString kPreview = QStringLiteral("^Produtos por Cliente");

// Yesterday, register 2: customer 7 buys 2 × 000123 at 24,90 and 000789 at
// 15,90; another customer buys 000456.
void seedSales(fb::Connection& main)
{
    // Only customer 8 is added; customer 7 has to come with the prepared store. This precedes the
    // sales because each of them looks up its customer's row by code.
    seedCustomer(main, {.id = 3, .code = 8, .name = QStringLiteral("OUTRO CLIENTE")});
    // The journey types no dates, so the range the window opens with has to include yesterday.
    const QDate day = QDate::currentDate().addDays(-1);
    const struct {
        std::int64_t tipbaixa;
        const char* customer;
        std::vector<PedidoLine> lines;
    } sales[] = {
        {21, "7", {soldLine(1, "000123", "2", "24,90"), soldLine(2, "000789", "1", "15,90")}},
        {22, "8", {soldLine(1, "000456", "5", "8,49")}},
    };
    for (const auto& sale : sales) {
        pos::ConcludedSale s = cashSale(day, 2, sale.tipbaixa, 1, QString::fromLatin1(sale.customer), sale.lines);
        s.customerRow = pos::OpenCustomerRow(main, s.customerCode);
        pos::writeConcludedSale(main, s);
    }
}

class ProdCliente : public FocusWalkJourney {};

TEST_P(ProdCliente, ACustomersProductsArePreviewedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedSales(main);
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Listagem de produtospor clientes");
    Window form;
    ASSERT_TRUE(openFromTabs("Relatórios", "Listagem de produtospor clientes", kForm));
    // The window already has the keyboard; this second wait is there to get its id for telling the
    // preview apart.
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("104-produtos-cliente");

    step("Tab round: the code, its search, both dates, GERAR RELATÓRIO, VOLTAR");
    // Six stops bring the focus back to the code, where the next step types.
    ASSERT_TRUE(tabWalk(6));

    step("a minus in the code: refused naming the code, the focus back there");
    ASSERT_TRUE(type("-7"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("105-produtos-cliente-codigo-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("the code with blanks around it, Enter through the fields to GERAR RELATÓRIO: the preview");
    // Selects the refused "-7" so that the new code replaces it instead of being added to it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(" 7 "));
    ASSERT_TRUE(press("Return Return Return Return"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("106-produtos-cliente-previa");
    const QString report = savedPreview("produtos-cliente");
    ASSERT_TRUE(press("Escape"));
    // A single Esc in the preview leads back to the main window, with the filter window gone as
    // well.
    ASSERT_TRUE(gone(kForm));
    ASSERT_TRUE(keyboardIn(kMain));

    step("the other button, Relatórios Gerenciais, Produtos por clientes, opens the same window; Esc");
    ASSERT_TRUE(backToTabs("Relatórios", "Listagem de produtospor clientes"));
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Produtos por clientes", "Relatórios"));
    ASSERT_TRUE(keyboardIn(kForm));
    picture("107-produtos-cliente-gerenciais");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: back to the tabs, Sair Sistema");
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios Gerenciais"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // 2 × 24,90 = 49,80, and with the 15,90 of 000789 the customer's total is 65,70.
    for (const char* shown : {"JOAQUINA DAS DORES", "000123", "ARROZ TIPO 1 5KG", "49,80", "000789", "15,90",
                              "65,70", "20021"})
        EXPECT_TRUE(report.contains(QString::fromLatin1(shown))) << shown << '\n' << report.toStdString();
    // Customer 8 bought it on the same day and register, so only the customer filter can leave it
    // out.
    EXPECT_FALSE(report.contains(QStringLiteral("000456"))) << "another customer's purchase";
}

INSTANTIATE_TEST_SUITE_P(Screens, ProdCliente, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.tag().toStdString(); });

} // namespace
} // namespace desktop
