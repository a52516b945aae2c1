// The receivable search by keyboard only, from the receivables window's F9:
// a part of a title's number, then a part of the customer's name, each
// chosen in the grid with Enter and handed back to the receivables window.

#include "DesktopKit.h"

#include "finance/ReceivableRows.h"
#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kCadDup = QStringLiteral("^Arquivo de Duplicatas");
const QString kBusDup = QStringLiteral("^Localiza Duplicatas");

TEST_P(DesktopJourney, TitlesAreFoundByNumberAndByNameByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        const QDate today = QDate::currentDate();
        // Titles 1 and 2 belong to customer 7 and title 3 to customer 8, so a part of a number can
        // single out one title while a part of a name finds two.
        seedTitle(main, {.id = 1, .duplicata = QStringLiteral("04.000000001"), .codigo = 7,
                         .nome = QStringLiteral("JOAQUINA DAS DORES"), .vencimento = today.addDays(-5),
                         .valor = money("30,00")});
        seedTitle(main, {.id = 2, .duplicata = QStringLiteral("04.000000002"), .codigo = 7,
                         .nome = QStringLiteral("JOAQUINA DAS DORES"), .vencimento = today.addDays(25),
                         .valor = money("30,00")});
        seedTitle(main, {.id = 3, .duplicata = QStringLiteral("04.000000003"), .codigo = 8,
                         .nome = QStringLiteral("BENEDITO ROCHA"), .vencimento = today.addDays(25),
                         .valor = money("45,00")});
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(openFromTabs("C. Receber", "Controle C. Receber", kCadDup, "Venda"));

    step("F9: the search opens empty on open titles by number");
    ASSERT_TRUE(press("F9"));
    ASSERT_TRUE(keyboardIn(kBusDup));
    picture("95-localiza-duplicatas");

    step("\".000000003\", Enter to Filtrar, Enter: one title, Enter hands it back");
    // Only a part of the number is typed, without the leading 04; of the three titles just
    // 04.000000003 contains it.
    ASSERT_TRUE(type(".000000003"));
    // The first Enter moves to "Filtrar" and the second runs it, which leaves the keyboard in the
    // grid for the Enter that chooses.
    ASSERT_TRUE(press("Return Return"));
    picture("96-localiza-duplicatas-numero");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCadDup));
    picture("97-contas-receber-escolhida");

    step("F9 again: \"joaquina\" by name, the second of her titles");
    ASSERT_TRUE(press("F9"));
    ASSERT_TRUE(keyboardIn(kBusDup));
    ASSERT_TRUE(type("joaquina"));
    // Two Tabs pass "Filtrar" and reach the choice of field, two Rights move it from number to
    // name, and Shift+Tab returns to "Filtrar" for Enter to run the search.
    ASSERT_TRUE(press("Tab Tab Right Right shift+Tab Return"));
    picture("98-localiza-duplicatas-nome");
    // The filter lists both of her titles with the first one current, so Down is needed to take
    // the second.
    ASSERT_TRUE(press("Down Return"));
    ASSERT_TRUE(keyboardIn(kCadDup));
    picture("99-contas-receber-nome");

    step("F8 closes; Sair Sistema");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kCadDup));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Controle C. Receber"));

    // A search writes nothing: the three titles are open as seeded.
    fb::Connection main(settingsFor(mainDatabase()));
    // BAIXA stays null while a title is open, so a count of 3 shows that choosing a title twice
    // settled neither.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM RECARQ WHERE BAIXA IS NULL"))->at(0).toInt(), 3);
}

} // namespace
} // namespace desktop
