// The loyalty points by keyboard only: the points report from "Relatórios"
// to its preview; "Pontos Fidelidade" on "Configuração" after a master's
// confirmation, letters refused, "S" asked once ("NÃO" keeps everything),
// then the rounded base and the reset confirmed; the report then has nobody.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds a base of 10 and points for three customers before the program starts, then drives the
// ribbon, the loyalty window and its message boxes by key presses alone. The database is read back
// twice over fresh connections: after the question is answered NÃO, when nothing may have changed,
// and at the end. The steps build on one another, since each walk along the ribbon starts from the
// tab and button that the step before left in use.
const QString kLoyalty = QStringLiteral("^Pontos Fidelidade");
const QString kReport = QStringLiteral("^Relatório de Pontos de Fidelidade");
const QString kInformation = QStringLiteral("^Informação");

TEST_P(DesktopJourney, TheLoyaltyBaseIsSetAndEveryPointResetByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        main.execute(QStringLiteral("UPDATE EMPRESA SET PONTOS = 10"));
        // Customer 7 is already in the prepared store, so its row is updated; with the two seeded
        // below, the points add up to 12 + 30 + 12 = 54, the sum checked after NÃO.
        main.execute(QStringLiteral("UPDATE CLIENTES SET PONTOS = 12 WHERE CODIGO = 7"));
        seedCustomer(main, {.id = 50, .code = 8, .name = QStringLiteral("BENEDITO ROCHA"),
                            .phone = QStringLiteral("(19) 3232-1010"), .points = 30.0});
        seedCustomer(main, {.id = 51, .code = 9, .name = QStringLiteral("ANA SOUZA"), .points = 12.0});
    }
    ASSERT_TRUE(startSignedIn());

    step("Relatórios: Relatório Fidelidade, straight to its preview");
    ASSERT_TRUE(openFromTabs("Relatórios", "Relatório Fidelidade", kReport));
    picture("a0-relatorio-fidelidade");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("Configuração: Pontos Fidelidade, a master confirms");
    ASSERT_TRUE(backToTabs("Relatórios", "Relatório Fidelidade"));
    ASSERT_TRUE(ribbonFromTabs("Configuração", "Pontos Fidelidade", "Relatórios"));
    // The loyalty window takes the keyboard only once this confirmation is given.
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kLoyalty));
    picture("a1-pontos-fidelidade");

    step("letters in the base: told, nothing stored, back in the base");
    ASSERT_TRUE(type("dez"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("a2-pontos-fidelidade-letras");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kLoyalty));

    step("2,60 and S: the question opens on NÃO, Enter keeps everything");
    // Selects the refused "dez", so that 2,60 replaces it and is not typed onto its end.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("2,60"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("s"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("a3-pontos-fidelidade-zerar");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kLoyalty));
    {
        fb::Connection main(settingsFor(mainDatabase()));
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM EMPRESA"))->at(0).toDouble(), 10.0);
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT SUM(PONTOS) FROM CLIENTES"))->at(0).toDouble(), 54.0);
    }

    step("Alt+C again, F3 answers SIM: stored, the window closes");
    // Nothing is typed again: 2,60 and S are still in the window, so confirming is enough to bring
    // the question back.
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(gone(kLoyalty));
    ASSERT_TRUE(keyboardIn(kMain));

    step("the report again: nobody holds points");
    ASSERT_TRUE(backToTabs("Configuração", "Pontos Fidelidade"));
    ASSERT_TRUE(ribbonFromTabs("Relatórios", "Relatório Fidelidade", "Configuração"));
    // With every customer at zero the report answers with a message box, where the first visit
    // opened the preview.
    ASSERT_TRUE(keyboardIn(kInformation));
    picture("a4-relatorio-fidelidade-vazio");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Relatórios", "Relatório Fidelidade"));

    fb::Connection main(settingsFor(mainDatabase()));
    // 2,60 was typed and 3 is stored: the base is rounded to a whole number.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT PONTOS FROM EMPRESA"))->at(0).toDouble(), 3.0);
    // IS DISTINCT FROM also counts a customer whose points are NULL, which a plain <> 0 would pass
    // over.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE PONTOS IS DISTINCT FROM 0"))
                  ->at(0).toInt(), 0);
}

} // namespace
} // namespace desktop
