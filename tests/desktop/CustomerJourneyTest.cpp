// The customer register on the keyboard: a new customer typed by its code from
// the ribbon, then, from the billing screen's customer button, the redemption
// of its points after a master's confirmation ("2,5" points refused first),
// with the voucher in the viewer.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Follows one customer, code 500, from its creation to the redemption of its points, entering the
// register by two routes: from the ribbon and from the billing screen. Between the two, the test
// itself writes 12 points into the database while the application is running. The later steps need
// the record saved in the earlier ones, and the final query checks both the fields typed and those
// the application filled in.
const QString kCustomers = QStringLiteral("^Cadastro de clientes");
const QString kRedemption = QStringLiteral("^RESGATE DE PONTOS");
const QString kViewer = QStringLiteral("^Visualizador");

TEST_P(DesktopJourney, ACustomerIsRegisteredByCodeAndRedeemsItsPointsByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("the register opened from the ribbon");
    ASSERT_TRUE(openCashRegister("100,00"));

    step("ribbon: Cadastros, Cadastro Clientes; code 500, Enter");
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro Clientes", kCustomers, "Venda"));
    picture("40-cadastro-clientes");
    ASSERT_TRUE(type("500"));
    ASSERT_TRUE(press("Return"));

    step("\"Deseja cadastrá-lo agora?\": yes");
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("41-cliente-nao-existe");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kCustomers));

    step("name, past twelve fields to CPF/CNPJ; past RG to the birth date: 010290, Tab and back, 150325 over it; "
         "Alt+S saves");
    ASSERT_TRUE(type("maria das dores"));
    // Thirteen presses: twelve fields are passed and the thirteenth Tab lands on CPF/CNPJ. A field
    // added or moved in the form's tab order changes this count.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("123.456.789-00"));
    ASSERT_TRUE(press("Tab Tab"));
    ASSERT_TRUE(type("010290"));
    // Leaving the field and coming back matters: the second date is typed into a field that
    // already holds a complete one, and has to replace it.
    ASSERT_TRUE(press("Tab shift+Tab"));
    ASSERT_TRUE(type("150325"));
    picture("42-cliente-novo");
    ASSERT_TRUE(mnemonic("alt+s"));
    picture("43-cliente-salvo");

    step("Alt+E asks before deleting customer 500; a reflex Enter answers \"NÃO\"");
    ASSERT_TRUE(mnemonic("alt+e"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("43a-excluir-cliente");
    // The customer has to survive this question, as everything after it works on code 500.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCustomers));

    step("Alt+F closes the register");
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(keyboardIn(kMain));
    {
        // A sale at another terminal gives the customer 12 points meanwhile.
        fb::Connection main(settingsFor(mainDatabase()));
        // Relies on the save above: with no customer 500 the UPDATE would change no row and raise
        // no error, and the redemption would have no points to work on.
        main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 12 WHERE CODIGO = 500"));
    }

    step("PDV Vendas, page Cadastros, Cadastro de Clientes: opens on 500");
    ASSERT_TRUE(openFrom("Cadastros", "Cadastro Clientes", "PDV Vendas", kBilling));
    // Past quantity and price to the pages' tabs, three pages on to "Cadastros", its second button.
    ASSERT_TRUE(press("Tab Tab Tab Right Right Right"));
    picture("44-faturamento-cadastros");
    // The first Tab leaves the page tabs for the first button, the second reaches the customer
    // button, and space presses it.
    ASSERT_TRUE(press("Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kCustomers));
    picture("45-cliente-500");

    step("Alt+R: a master confirms; 12 points, Enter to Confirmar, Enter");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kRedemption));
    picture("46-resgate-de-pontos");

    step("\"2,5\" points: refused naming the field, nothing redeemed");
    ASSERT_TRUE(type("2,5"));
    // The first Enter moves from the amount to Confirmar, the second presses it.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("46b-resgate-2-virgula-5-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kRedemption));
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Looks at the database while the redemption window is still open: a refused amount must
        // leave all 12 points, with neither 2 nor 2,5 taken off.
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM CLIENTES WHERE CODIGO = 500"))->at(0).toDouble(), 12.0);
    }

    step("12 points typed over the refused amount, Enter to Confirmar, Enter");
    // No ctrl+a here: the refused text has to be replaced by typing alone. If it stayed, the field
    // would end up holding both entries.
    ASSERT_TRUE(type("12"));
    ASSERT_TRUE(press("Return Return"));

    step("the voucher in the viewer; Esc back to the register, which shows 0");
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("47-comprovante-resgate");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCustomers));
    picture("48-cliente-pontos-zero");
    ASSERT_TRUE(mnemonic("alt+f"));
    // Closing the register leads back to the billing screen this time, because it was opened from
    // there and not from the ribbon.
    ASSERT_TRUE(keyboardIn(kBilling));

    step("leaving: Alt+S, supervisor, Sair Sistema");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Cadastros", "PDV Vendas"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows =
        main.query(QStringLiteral("SELECT NOME, CNPJ, TIPOFISJUR, BLOQUEADO, CADASTRO, PONTOS, NASC FROM CLIENTES "
                                  "WHERE CODIGO = 500"));
    // Stops the test before rows[0] is used if the customer is missing, and also fails if code 500
    // was stored twice.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("MARIA DAS DORES"));
    EXPECT_EQ(rows[0].at(1).toString(), QStringLiteral("123.456.789-00"));
    // This value, the N of BLOQUEADO and today's date in CADASTRO were not typed in any step; the
    // application supplies them for a new customer.
    EXPECT_EQ(rows[0].at(2).toString(), QStringLiteral("F"));
    EXPECT_EQ(rows[0].at(3).toString(), QStringLiteral("N"));
    EXPECT_EQ(rows[0].at(4).toDate(), QDate::currentDate());
    // 12 points less the 12 redeemed.
    EXPECT_EQ(rows[0].at(5).toDouble(), 0.0);
    EXPECT_EQ(rows[0].at(6).toDate(), QDate(2025, 3, 15)) << "the birth date retyped, never added to the year before";
}

} // namespace
} // namespace desktop
