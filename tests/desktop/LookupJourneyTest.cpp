// The billing screen's price look-up and the product search window on the
// keyboard, their rows coming from a thread of their own: each walked round by
// Tab, a code typed with blanks around it, a name, Enter typed before the rows
// came, and the product picked sold.

#include "FocusWalkJourney.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kProductSearch = QStringLiteral("^Pesquisa Produtos");

class Lookup : public FocusWalkJourney {};

TEST_P(Lookup, PricesAreLookedUpAndAProductFoundByNameIsSoldByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: register opening, then PDV Vendas");
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("Alt+C: the prices of a code typed with blanks around it, then of a name; Enter, Enter closes");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(type(" 456 "));
    picture("80-consulta-precos-codigo");
    step("Tab round the panel, never under it: X, the name or code, the prices, Fechar");
    ASSERT_TRUE(tabWalk(4));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("FEIJ"));
    picture("81-consulta-precos-nome");
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kBilling));

    step("F12: FEIJAO and Enter, Enter at once (into the rows once they came), then the quantity's Enter");
    ASSERT_TRUE(press("F12"));
    ASSERT_TRUE(keyboardIn(kProductSearch));
    step("Tab round the search: the text, the rows, X, the column to search");
    ASSERT_TRUE(tabWalk(4));
    ASSERT_TRUE(type("FEIJAO"));
    picture("82-pesquisa-produtos");
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kProductSearch));
    ASSERT_TRUE(press("Return"));
    picture("83-produto-pesquisado");

    step("quick close: F3, 10,00 in cash, F3");
    ASSERT_TRUE(quickCloseInCash("10,00"));

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

    // One sale of the product found by name, nothing of the look-up.
    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows sales = main.query(QStringLiteral("SELECT NOTA, VALOR FROM FATURA"));
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].at(1).toCurrency(), money("8,49"));
    const fb::Rows ledger = main.query(QStringLiteral("SELECT CODIGO, SAIDA FROM ESTFIC WHERE NFISCAL = :N"),
                                       {{QStringLiteral("N"), sales[0].at(0).toLongLong()}});
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].at(0).toString().trimmed(), QStringLiteral("000456"));
    EXPECT_EQ(ledger[0].at(1).toCurrency(), money("1"));
}

INSTANTIATE_TEST_SUITE_P(Screens, Lookup, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.tag().toStdString(); });

} // namespace
} // namespace desktop
