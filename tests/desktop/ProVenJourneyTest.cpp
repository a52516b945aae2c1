// Products sold per register from the ribbon's "Relatórios de Caixa" by
// keyboard only: a register typed with a comma is refused, a reversed range
// is swapped, one product typed with blanks around its number, then every
// product condensed; each preview saved as text and read.

#include "JourneySales.h"
#include "PreviewJourney.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds sales on three registers, then asks for registers 3 to 4 twice, first for a single product
// and then condensed for every product. Each preview is saved as text while it is open, and both
// texts are compared after the program has ended. The seeded quantities are chosen so that the
// totals show which sales were counted. The form and its preview can carry the same title, so the
// waits tell them apart by window id.
const QString kForm = QStringLiteral("^Produtos vendidos por caixa");
// Accepts the title in either case; the first form also matches the filter window, so waits for
// the preview pass that window's id as well.
const QString kPreview = QStringLiteral("^(Produtos vendidos por caixa|PRODUTOS VENDIDOS POR CAIXA)");
const QString kRefusal = QStringLiteral("^(ATENÇÃO|Atenção)");

class ProVenJourney : public PreviewJourney {};

TEST_P(ProVenJourney, ProductsSoldInARangeOfRegistersArePreviewedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedGroup(main, {.id = 1, .code = 1, .name = QStringLiteral("ALIMENTOS")});
        // Puts both products in the seeded group, which the report prints as their category.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 1 WHERE CODIGO IN ('000123', '000456')"));
        // Kit K1 holds two of 000456, and only the kit itself is sold below, so that product can
        // reach the report only if the kit is broken up.
        seedKitComponent(main, {.id = 1, .kit = QStringLiteral("K1"), .product = QStringLiteral("000456"), .quantity = 2});
        sellOnRegister(main, 3, 1, 7,
                       {soldLine(1, "000123", "ARROZ TIPO 1 5KG", "2", "25,00"), soldLine(2, "/K1", "CESTA", "1", "15,00")});
        // Register 4 is terminal 2's: the range takes every terminal's registers.
        sellOnRegister(main, 4, 2, 7, {soldLine(1, "000123", "ARROZ TIPO 1 5KG", "1", "25,00")});
        // Register 9 lies outside the range 3 to 4, so the coffee must not appear in the report.
        sellOnRegister(main, 9, 1, 8, {soldLine(1, "000789", "CAFE TORRADO 500G", "1", "10,00")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios de Caixa, Produtos vendidos no caixa");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios de Caixa", "Produtos vendidos no caixa"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("proven-01");

    step("a register typed with a comma; Tab through every control to GERAR RELATÓRIO: refused");
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("1,5"));
    ASSERT_TRUE(press("Tab"));
    picture("proven-02-botao-caixa");
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab"));
    picture("proven-03-gerar");
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kRefusal));
    picture("proven-04-caixa-invalido");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("registers 4 to 3 by Enter, product \" 123 \", Tab to GERAR RELATÓRIO");
    ASSERT_TRUE(press("ctrl+a"));
    // The range is entered backwards, 4 and then 3; the report must still say "CAIXAS: 3 A 4".
    ASSERT_TRUE(type("4"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(mnemonic("alt+p"));
    ASSERT_TRUE(press("ctrl+a"));
    // Blanks and missing zeros are accepted: the report names the product as 000123.
    ASSERT_TRUE(type(" 123 "));
    picture("proven-05-filtros");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("proven-06-previa");
    // simplified() turns each run of blanks and line breaks into one space, so a row can be
    // matched as "2 25,00 50,00" whatever the column widths.
    const QString one = savedPreview("produtos-vendidos").simplified();
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, form.id));
    ASSERT_TRUE(press("Escape"));
    // The preview's id is passed this time, since its title could match the form's pattern too.
    ASSERT_TRUE(keyboardIn(kForm, nullptr, preview.id));
    picture("proven-07-faixa-trocada");

    step("every product, Agrupar, GERAR RELATÓRIO");
    ASSERT_TRUE(mnemonic("alt+p"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("0"));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Tab space"));
    // Overwrites the first preview's id; the wait for the form after Esc needs the id of this one.
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("proven-08-agrupado");
    const QString condensed = savedPreview("produtos-agrupados").simplified();
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, form.id));

    step("back: Esc from the preview and the form, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm, nullptr, preview.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios de Caixa"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // Not condensed, the two sales of rice stay on separate rows, 2 at 25,00 and 1 at 25,00, which
    // add up to 3 and 75,00.
    for (const char* shown : {"CAIXAS: 3 A 4", "PRODUTO: 000123", "AGRUPADO: NÃO", "CATEGORIA: ALIMENTOS",
                              "ARROZ TIPO 1 5KG", "2 25,00 50,00", "1 25,00 25,00", "25,00", "TOTAL GERAL 3 75,00"})
        EXPECT_TRUE(one.contains(QString::fromUtf8(shown))) << shown << '\n' << one.toStdString();
    // The kit was sold on register 3, inside the range, so only the product filter keeps it out.
    EXPECT_FALSE(one.contains(QStringLiteral("CESTA"))) << one.toStdString();
    // Condensed, the rice becomes one row of 2 + 1 = 3 for 75,00. The kit adds one unit at 15,00,
    // giving 4 and 90,00; counting its two components instead would change the quantity.
    for (const char* shown : {"CAIXAS: 3 A 4", "PRODUTO: TODOS", "AGRUPADO: SIM", "CATEGORIA: COMPOSIÇÕES",
                              "KIT: CESTA", "3 25,00 75,00", "TOTAL GERAL 4 90,00"})
        EXPECT_TRUE(condensed.contains(QString::fromUtf8(shown))) << shown << '\n' << condensed.toStdString();
    // The kit's components and another register's sale are not there.
    for (const char* absent : {"FEIJAO", "CAFE"})
        EXPECT_FALSE(condensed.contains(QString::fromLatin1(absent))) << absent << '\n' << condensed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ProVenJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
