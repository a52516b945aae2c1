// Promotions from the ribbon: a zero price refused, the promotion switched on,
// and the list kept to one group.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Picks a product on the promotions screen, has a zero price refused, corrects it and confirms,
// then checks the product's row once the program has ended. The second confirmation relies on the
// form keeping the quantity and Ativar from the refused one, as only the price is typed again. The
// list narrowed to one group is captured as a picture, while the database checks cover product
// 000456.
const QString kPromotions = QStringLiteral("^Controle de Promoção");
const QString kSearch = QStringLiteral("^Pesquisa Produtos");

TEST_P(DesktopJourney, APromotionIsSwitchedOnForAProductOfAGroupByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Group id and code differ on purpose of the data: CLASSE below holds the code. As 30
        // begins with 3, a list matching by prefix would show both groups.
        seedGroup(main, {.id = 1, .code = 3, .name = QStringLiteral("GRAOS")});
        seedGroup(main, {.id = 2, .code = 30, .name = QStringLiteral("BEBIDAS")});
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 3 WHERE CODIGO = '000456'"));
        // This product is already on promotion in group 30, so the list of group 3 has something
        // to leave out.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 30, ATIVAPROM = 'S', VLRPROM = 14.5, QUANTPROM = 2 "
                                    "WHERE CODIGO = '000789'"));
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Produtos em Promoção");
    ASSERT_TRUE(openFromTabs("Cadastros", "Produtos em Promoção", kPromotions));
    picture("70-promocao");

    step("Pesquisa de Produtos: FEIJAO, Enter, Enter");
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kSearch));
    ASSERT_TRUE(type("FEIJAO"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPromotions));

    step("a zero price with Ativar is refused");
    ASSERT_TRUE(type("0"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(mnemonic("alt+a"));
    picture("71-promocao-produto");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("72-promocao-preco-zero");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPromotions));

    step("7.50 and Confirmar");
    // Closing the message puts the keyboard back in the price.
    ASSERT_TRUE(type("7.50"));
    ASSERT_TRUE(mnemonic("alt+c"));
    picture("73-promocao-ativada");

    step("Grupo / Família: the list of group 3 alone");
    ASSERT_TRUE(press("alt+g"));
    ASSERT_TRUE(press("Down"));
    picture("74-promocao-grupo-3");

    step("Esc closes");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kPromotions));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Produtos em Promoção"));

    fb::Connection main(settingsFor(mainDatabase()));
    const auto row = main.queryFirst(
        QStringLiteral("SELECT ATIVAPROM, VLRPROM, QUANTPROM FROM PRODUTOS WHERE CODIGO = '000456'"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toString(), QStringLiteral("S"));
    EXPECT_EQ(row->at(1).toCurrency(), money("7,50"));
    // The 3 was typed before the refusal, so it shows that the form kept it.
    EXPECT_EQ(row->at(2).toDouble(), 3);
}

} // namespace
} // namespace desktop
