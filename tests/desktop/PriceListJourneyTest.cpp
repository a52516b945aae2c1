// The price table from "Relatórios", "Relatórios de Caixa": its keys walked
// with Tab, a group without products said and Enter back to the window, then
// one group by code without group bands previewed and saved as text.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds two groups, one empty and one with two drinks, then drives the price table window in the
// running program and reads back the text its preview saved. The connection used for seeding
// closes before the program starts. The text is captured while the preview is open but compared
// only after the program has ended, so a wrong line in the report does not cut the way out short.
// The journey runs once for each screen size listed at the end.
const QString kForm = QStringLiteral("^Tabela de vendas");
const QString kInformation = QStringLiteral("^Informação");

class PriceListJourney : public PreviewJourney {};

TEST_P(PriceListJourney, OneGroupByCodeWithoutBandsByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedGroup(main, {.id = 1, .code = 1, .name = QStringLiteral("VAZIO")});
        seedGroup(main, {.id = 2, .code = 2, .name = QStringLiteral("BEBIDAS")});
        const struct {
            const char* code;
            // The rows are arranged so that only sorting by code puts the wine first: 000900 is
            // inserted before 000050, gets the lower id (901 against 902), and AGUA also comes
            // before VINHO by name.
            const char* name;
            const char* price;
        } drinks[] = {{"000900", "AGUA MINERAL", "2,50"}, {"000050", "VINHO TINTO", "45,00"}};
        int id = 900;
        for (const auto& d : drinks)
            seedProduct(main, {.id = ++id, .code = QString::fromLatin1(d.code), .name = QString::fromLatin1(d.name),
                               .price = money(d.price), .price1 = money(d.price) + money("1"),
                               .price2 = money(d.price) + money("2"), .group = 2});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios de Caixa, Tabela de venda");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios de Caixa", "Tabela de venda"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("c0-tabela-vendas");

    step("Tab walks the group, the order, the grouping, GERAR RELATÓRIO and VOLTAR");
    ASSERT_TRUE(press("Tab Tab Tab"));
    picture("c1-tabela-vendas-gerar");
    ASSERT_TRUE(press("Tab"));
    picture("c2-tabela-vendas-voltar");
    // The fifth Tab goes round from VOLTAR to the group list, where the Down of the next step has
    // to land.
    ASSERT_TRUE(press("Tab"));

    step("the group without products, Enter to the order, Enter generates: said, Enter back");
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(press("Return"));
    picture("c3-tabela-vendas-enter");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kInformation));
    picture("c4-tabela-vendas-sem-produtos");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("Alt+E: BEBIDAS, Alt+C: Código, Alt+N: Não, Enter: the preview");
    ASSERT_TRUE(mnemonic("alt+e"));
    // The list still stands on VAZIO after the refusal, so one Down reaches BEBIDAS.
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(mnemonic("alt+n"));
    picture("c5-tabela-vendas-escolhas");
    ASSERT_TRUE(press("Return"));
    Window preview;
    // The preview's title matches the same pattern as the window's, so the window's id is passed
    // to keep it from being taken for the preview.
    ASSERT_TRUE(keyboardIn(kForm, &preview, form.id));
    picture("c6-tabela-vendas-previa");
    const QString text = savedPreview("tabela-vendas");

    step("back: Esc from the preview, Esc from the window");
    ASSERT_TRUE(keyboardIn(kForm, nullptr, form.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios de Caixa"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // Tables B and C were seeded 1,00 and 2,00 above table A: the wine shows 45,00, 46,00 and
    // 47,00, and the water's 2,50 gives 4,50 in table C. An empty text from a failed save fails
    // here.
    for (const char* shown : {"CONTROLE DE ESTOQUE - TABELA DE VENDAS", "CENTRO DE CUSTO: 0002 - BEBIDAS   |   ORDEM: CÓDIGO",
                              "TABELA A", "TABELA C", "VINHO TINTO", "45,00", "46,00", "47,00", "AGUA MINERAL", "4,50",
                              "TOTAL DE PRODUTOS:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << '\n' << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("VINHO TINTO")), text.indexOf(QStringLiteral("AGUA MINERAL"))) << "code order";
    // The filter line writes "CENTRO DE CUSTO:" with a colon, so this text without one does not
    // match it.
    EXPECT_FALSE(text.contains(QStringLiteral("CENTRO DE CUSTO 0002"))) << "no group bands";
    EXPECT_FALSE(text.contains(QStringLiteral("000123"))) << "other groups left out";
}

INSTANTIATE_TEST_SUITE_P(Screens, PriceListJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
