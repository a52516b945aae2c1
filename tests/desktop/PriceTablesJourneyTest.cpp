// The price tables' titles, named from the ribbon's "Cadastros" tab.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Types three titles over the ones shown, has the overlong third refused and retyped, reopens the
// dialog and abandons a change, then reads the result from the database once the program has been
// left. The three titles end up side by side in one text column, which is why the length of each
// matters.
const QString kPriceTitles = QStringLiteral("^:: Titulos da tabela de vendas ::");

TEST_P(DesktopJourney, TheStoreNamesItsPriceTablesFromTheRibbonByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Titulo da tabela de venda");
    ASSERT_TRUE(openFromTabs("Cadastros", "Titulo da tabela de venda", kPriceTitles));
    picture("07-titulos-tabela");

    step("titles: each typed over the one shown, Enter to the next, Enter on Confirme Alteração");
    ASSERT_TRUE(type("loja"));
    ASSERT_TRUE(press("Return"));
    // The apostrophe has to reach the column as typed, where a title pasted unescaped into an SQL
    // literal would break the statement.
    ASSERT_TRUE(type("d'agua"));
    ASSERT_TRUE(press("Return"));
    // Seventeen characters against the thirteen a title may have.
    ASSERT_TRUE(type("promocao de natal"));
    ASSERT_TRUE(press("Return"));
    picture("08-titulos-tabela-digitados");
    ASSERT_TRUE(press("Return"));

    step("the third title, four characters too long, is refused naming it, never cut; typed again shorter");
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("08b-titulo-longo-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPriceTitles));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("promocao"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(gone(kPriceTitles));

    step("the dialog again shows what was stored; Esc writes nothing");
    // The focus is back on the ribbon button that opened the dialog, so Space opens it again.
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kPriceTitles));
    picture("09-titulos-tabela-reaberto");
    ASSERT_TRUE(type("nada"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Titulo da tabela de venda"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows company = main.query(QStringLiteral("SELECT CHAVE FROM EMPRESA"));
    ASSERT_EQ(company.size(), 1u);
    // Each title fills thirteen places: LOJA and nine blanks, D'AGUA and seven, then PROMOCAO,
    // whose trailing blanks trimmed() drops. "nada", abandoned with Esc, would show here in place
    // of LOJA.
    EXPECT_EQ(company[0].at(0).toString().trimmed(), QStringLiteral("LOJA         D'AGUA       PROMOCAO"));
}

} // namespace
} // namespace desktop
