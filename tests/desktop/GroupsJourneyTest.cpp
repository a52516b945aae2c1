// Product groups from the ribbon: a new group, then a group given another
// code, its products following it.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// The dot is escaped because the title really starts with ".:".
const QString kGroups = QStringLiteral("^\\.: Grupos / Família");

// Group 3 must end as group 30 and the new one as group 4, with two products moved along and the
// third left alone.
TEST_P(DesktopJourney, AGroupIsCreatedAndAnotherRecodedWithItsProductsByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The id differs from the code, so mixing up the two would not go unnoticed.
        seedGroup(main, {.id = 1, .code = 3, .name = QStringLiteral("FRIOS")});
        // The third product stays without a group, as a witness that recoding touches only the
        // products of group 3.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 3 WHERE CODIGO IN ('000123', '000456')"));
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Grupo  Categorias");
    ASSERT_TRUE(openFromTabs("Cadastros", "Grupo  Categorias", kGroups));
    picture("50-grupos");

    step("Novo grupo: the next code offered, a name, Salvar alterações");
    ASSERT_TRUE(mnemonic("alt+n"));
    // No code is typed: the one offered is kept, 4 after the seeded 3. The name goes in as small
    // letters and is expected in capitals.
    ASSERT_TRUE(type("padaria"));
    picture("51-grupos-novo");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("52-grupos-salvo");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kGroups));

    step("code box: group 3 by Enter");
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(type("3"));
    // Return loads group 3, so that the next code typed is a change to this group.
    ASSERT_TRUE(press("Return"));

    step("code box: 30, Salvar alterações, the question names the two products");
    ASSERT_TRUE(press("shift+Tab"));
    // No Return follows this time; saving with 30 in the box is what gives the loaded group its
    // new code.
    ASSERT_TRUE(type("30"));
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("53-grupos-mudar-codigo");
    Window question;
    // The message that follows the answer matches the same title pattern, so the id of the
    // question is kept to tell the two windows apart.
    ASSERT_TRUE(keyboardIn(kMessage, &question));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, question.id));
    picture("54-grupos-codigo-mudado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kGroups));

    step("Esc closes, nothing pending");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kGroups));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Grupo  Categorias"));

    fb::Connection main(settingsFor(mainDatabase()));
    // Ordered by code, the new group 4 comes before 30. Two rows also show that the old code 3 is
    // gone rather than copied.
    const fb::Rows groups = main.query(QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO"));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].at(0).toInt(), 4);
    EXPECT_EQ(groups[0].at(1).toString().trimmed(), QStringLiteral("PADARIA"));
    EXPECT_EQ(groups[1].at(0).toInt(), 30);
    EXPECT_EQ(groups[1].at(1).toString().trimmed(), QStringLiteral("FRIOS"));
    const fb::Rows products = main.query(QStringLiteral("SELECT CODIGO, CLASSE FROM PRODUTOS ORDER BY CODIGO"));
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].at(1).toInt(), 30);
    EXPECT_EQ(products[1].at(1).toInt(), 30);
    // The product that had no group still has none.
    EXPECT_TRUE(products[2].at(1).isNull());
}

} // namespace
} // namespace desktop
