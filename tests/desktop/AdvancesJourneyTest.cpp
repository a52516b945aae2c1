// Employee advances from the ribbon: a debit recorded after the supervisor's
// confirmation with its receipt in the viewer, then the employee's ledger.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// The titles themselves begin with ".:", so the dots are escaped; a bare dot would match any
// character.
const QString kAdvances = QStringLiteral("^\\.: Controle de débito de funcionário :\\.");
const QString kLedger = QStringLiteral("^\\.: Ficha de acompanhamento de débito :\\.");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

TEST_P(DesktopJourney, AnAdvanceIsRecordedWithItsReceiptAndItsLedgerShownByKeyboardOnly)
{
    prepareStore();
    {
        // The block closes the seeding connection before the program starts, and frees the name
        // for the connection opened at the end.
        fb::Connection main(settingsFor(mainDatabase()));
        seedSeller(main, {.code = 3, .name = QStringLiteral("ANA PAULA SOUZA")});
        // An older credit of the same employee. Its history, ANTIGO, is what the final query uses
        // to leave it out.
        seedAdvance(main, {.employee = 3, .date = QDate(2020, 1, 10), .history = QStringLiteral("ANTIGO"),
                           .credit = money("20")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Funcionarios, Controle de vales, the supervisor");
    ASSERT_TRUE(ribbonFromTabs("Funcionarios", "Controle de vales"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kAdvances));
    picture("vales-01-controle");

    step("employee, today's date, history, amount, Debitar, Confirme");
    // Must land on employee 3, since the stored CODIGO is checked below.
    ASSERT_TRUE(press("Down"));
    // Passes over the date without typing, so the row has to carry the date the window proposed,
    // today's.
    ASSERT_TRUE(press("Tab Tab"));
    ASSERT_TRUE(type("vale quinzena"));
    // Return leaves the history for the amount; ctrl+a selects what stands there, so the typed
    // figure replaces it instead of being added to it.
    ASSERT_TRUE(press("Return ctrl+a"));
    ASSERT_TRUE(type("150,00"));
    ASSERT_TRUE(press("Return Tab Tab"));
    picture("vales-02-preenchido");
    // Space presses the button that the two Tabs reached; the receipt question is awaited next.
    ASSERT_TRUE(press("space"));

    step("the receipt question: SIM, the text receipt in the viewer");
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("vales-03-pergunta");
    // F3 answers SIM, which opens the receipt in the viewer.
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("vales-04-recibo");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kAdvances));
    ASSERT_TRUE(press("Escape"));
    // Waits for the window to be gone before asking for the main one, so the next ribbon step does
    // not start while it is still closing.
    ASSERT_TRUE(gone(kAdvances));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Ficha de movimento, the employee, Imprimir to the viewer");
    ASSERT_TRUE(openFrom("Funcionarios", "Controle de vales", "Ficha de movimento", kLedger));
    ASSERT_TRUE(press("Down"));
    picture("vales-05-ficha");
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("vales-06-ficha-texto");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kLedger));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kLedger));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Funcionarios", "Ficha de movimento"));

    // Read only after the program has been left, so the check sees what was really stored and not
    // what a window showed.
    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows =
        main.query(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM VALES WHERE HISTORICO <> 'ANTIGO'"));
    // An ASSERT, because the lines below index rows[0] and would read past the end of an empty
    // result.
    ASSERT_EQ(rows.size(), 1u) << "recorded once";
    EXPECT_EQ(rows[0].at(0).toInt(), 3);
    EXPECT_EQ(rows[0].at(1).toDate(), QDate::currentDate());
    // Typed in small letters and expected in capitals; trimmed() drops any padding of the column.
    EXPECT_EQ(rows[0].at(2).toString().trimmed(), QStringLiteral("VALE QUINZENA"));
    EXPECT_EQ(rows[0].at(3).toCurrency(), money("150,00"));
    // A debit leaves the credit side NULL, not zero.
    EXPECT_TRUE(rows[0].at(4).isNull());
}

} // namespace
} // namespace desktop
