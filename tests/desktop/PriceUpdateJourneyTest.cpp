// The bulk price update from the ribbon's "Configuração" tab: table A of every
// product raised 10 % by keyboard, checked in the database.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

#include <map>

using namespace testing_support;

namespace desktop {
namespace {

// Takes a snapshot of the sale prices, lets the program raise them, and compares a second snapshot
// with the first, product by product. Both snapshots come from the same query and are taken while
// the program is not running. The title is a regular expression, so its parentheses are escaped.
const QString kPriceUpdate = QStringLiteral("^Atualiza Preços  \\(Custos/Vendas\\)");

// Maps each trimmed product code to its VALOR, so the two snapshots can be matched by code
// whatever order the rows come in.
std::map<QString, Currency> salePrices(fb::Connection& main)
{
    std::map<QString, Currency> out;
    for (const fb::Row& r : main.query(QStringLiteral("SELECT CODIGO, VALOR FROM PRODUTOS")))
        out[r.at(0).toString().trimmed()] = r.at(1).toCurrency();
    return out;
}

TEST_P(DesktopJourney, TableARaisedTenPercentForEveryProductByKeyboardOnly)
{
    prepareStore();
    std::map<QString, Currency> before;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        before = salePrices(main);
    }
    // With no products the loop at the end would check nothing and still pass.
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Configuração, Atualiza Preços (Custo/Vendas)");
    ASSERT_TRUE(openFromTabs("Configuração", "Atualiza Preços (Custo/Vendas)", kPriceUpdate));
    picture("01-atualiza-precos");

    step("group list on Todos, Tab to table A's percentage, 10, Enter to its button, Enter");
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(press("Return"));
    picture("02-atualiza-precos-tabela-a");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Preços de Vendas Atualizados"
    picture("03-precos-atualizados");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPriceUpdate));

    step("the reference page, then Esc");
    // Nothing is typed on this page, so the raise already made must be the only change to the
    // prices.
    ASSERT_TRUE(press("ctrl+Tab"));
    picture("04-atualiza-por-referencia");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kPriceUpdate));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Configuração", "Atualiza Preços (Custo/Vendas)"));

    fb::Connection main(settingsFor(mainDatabase()));
    const std::map<QString, Currency> after = salePrices(main);
    // Equal sizes, together with at() throwing on a code that is gone, mean that no product was
    // added or lost.
    ASSERT_EQ(after.size(), before.size());
    // 110 cents is the factor 1,10, so a price of 25,00 must have become 27,50.
    for (const auto& [code, price] : before)
        EXPECT_EQ(after.at(code), price.multipliedTo(Currency::fromCents(110), 2)) << code.toStdString();
}

} // namespace
} // namespace desktop
