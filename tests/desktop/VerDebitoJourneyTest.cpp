// The customer debt view from the billing screen by keyboard only: Alt+V on
// the "Cadastros" page, a customer's balance, letters refused, Alt+R back.

#include "DesktopKit.h"

#include "finance/ReceivableRows.h"
#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// A title pattern: the caret ties it to the start of the title and the backslash makes the dot a
// literal one.
const QString kDebt = QStringLiteral("^\\.; Débito do Cliente");

TEST_P(DesktopJourney, ACustomersDebtIsShownFromTheBillingScreenByKeyboardOnly)
{
    prepareStore();
    {
        // The block ends this connection before the program under test starts; the check at the
        // end opens a new one.
        fb::Connection main(settingsFor(mainDatabase()));
        const QDate today = QDate::currentDate();
        seedTitle(main, {.id = 1, .codigo = 7, .vencimento = today, .valor = money("150,25")});
        // This title has a BAIXA date and the first has none, so it counts against it: 150,25 -
        // 20,00 = 130,25, the balance named in the step below.
        seedTitle(main, {.id = 2, .codigo = 7, .baixa = today, .valor = money("20,00")});
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));

    step("Cadastros page: Alt+V");
    ASSERT_TRUE(press("ctrl+Next ctrl+Next ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+v"));
    ASSERT_TRUE(keyboardIn(kDebt));
    picture("90-debito");

    step("customer 7, Enter to \"Ver Debito\", Enter: 130,25");
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return Return"));
    picture("91-debito-cliente");

    step("letters in the code: told, back in the code");
    // Shift+Tab goes from the button back to the code, where Ctrl+A selects the old 7; without it
    // the new text would join the 7 instead of replacing it.
    ASSERT_TRUE(press("shift+Tab ctrl+a"));
    ASSERT_TRUE(type("7x"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("92-debito-letras");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kDebt));

    step("Retornar by Alt+R; leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(leaveTheBillingScreen());

    // A view: the titles are as they were seeded.
    fb::Connection main(settingsFor(mainDatabase()));
    // ORDER BY ID puts title 1 in rows[0] and title 2 in rows[1]; the size is asserted first
    // because the checks index both.
    const fb::Rows rows = main.query(QStringLiteral("SELECT ID, BAIXA, VALOR FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].at(1).isNull());
    EXPECT_EQ(rows[0].at(2).toCurrency(), money("150,25"));
    EXPECT_FALSE(rows[1].at(1).isNull());
}

} // namespace
} // namespace desktop
