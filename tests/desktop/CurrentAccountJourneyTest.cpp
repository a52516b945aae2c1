// The customer current account from the billing screen by keyboard only:
// Alt+R on the "Cadastros" page with a supervisor, a customer with two open
// instalments, a credit of 50,00 in cash with its voucher in the viewer, the
// statement following, and Enter on an instalment's line showing that sale's
// receipt.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "support/CurrentAccountSeeds.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kAccount = QStringLiteral("^Conta-corrente do cliente");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

TEST_P(DesktopJourney, ACreditIsPostedToTheCurrentAccountByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedCreditInstalments(main, QDate::currentDate().addDays(-3));
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("Cadastros page: Alt+R, supervisor");
    ASSERT_TRUE(press("ctrl+Next ctrl+Next ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kAccount));
    picture("95-conta-corrente");

    step("customer 7: the statement, the focus on the amount");
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return"));
    picture("96-conta-corrente-extrato");

    step("a credit of 50,00 in form 01, confirmed, the voucher to the viewer");
    ASSERT_TRUE(type("50"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("97-conta-corrente-comprovante");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kAccount));
    picture("98-conta-corrente-credito");

    step("the first instalment's line: Enter shows its sale's receipt");
    ASSERT_TRUE(press("shift+Tab shift+Tab ctrl+Home Down Down Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("99-conta-corrente-reimpressao");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kAccount));

    step("Esc back to the billing screen; leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(leaveTheBillingScreen());

    // The credit stands settled on the register opened here, at terminal 1.
    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows = main.query(QStringLiteral("select BAIXA, VENCIMENTO, CAIXABAIXA, TERMINALBAIXA, TERMINAL, "
                                                    "FPAGTO, VALOR, NOME from RECARQ where NFISCAL is null"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toDate(), QDate::currentDate());
    EXPECT_TRUE(rows[0].at(1).isNull());
    EXPECT_GT(rows[0].at(2).toInt(), 0);
    EXPECT_EQ(rows[0].at(3).toInt(), 1);
    EXPECT_TRUE(rows[0].at(4).isNull());
    EXPECT_EQ(rows[0].at(5).toInt(), 1);
    EXPECT_EQ(rows[0].at(6).toCurrency(), money("50,00"));
    EXPECT_EQ(rows[0].at(7).toString(), QStringLiteral("PAGAMENTO DIVERSOS"));
}

} // namespace
} // namespace desktop
