// The product register's fields as a clerk types them: a 16-character
// barcode, an expiry typed as digits, a name with a character the store
// cannot keep; then the barcode sold at the billing screen.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Runs the program twice on one store: the first run registers a product, the second sells it by
// its barcode. Between the runs the saved row is read, which shows what became of each typed
// value. The final check reads the stock movement of the sale, so it depends on both the barcode
// and the price having been stored correctly. Each connection made before a run is closed before
// the program starts.
const QString kProducts = QStringLiteral("^Cadastro de Produtos");
const QString kInitialStock = QStringLiteral("^Estoque Inicial");

TEST_P(DesktopJourney, ALongBarcodeADateOfDigitsAndARefusedEmojiThenTheBarcodeIsSold)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Adds the bit of value 8 and leaves the other bits alone: 3 becomes 11. COALESCE is
        // needed because BIN_OR with a null gives null, so an empty CODVEND becomes 8.
        main.execute(QStringLiteral(
            "UPDATE MIRTUSO SET CODVEND = BIN_OR(COALESCE(CODVEND, 0), 8) WHERE NOME = 'MASTER'"));
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro produtos", kProducts));
    picture("20-cadastro-produtos");

    // Under the test's X server the emoji arrives as replacement characters,
    // which the store cannot keep either; the in-process tests type the emoji itself.
    step("Cod. Auto, a 16-character barcode, a name with an emoji");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("7891234567890123"));
    ASSERT_TRUE(press("Tab Tab"));
    // The escaped bytes are the UTF-8 form of one emoji, outside the range of single-byte
    // character sets.
    ASSERT_TRUE(type("bolo \xF0\x9F\x98\x80"));

    step("past the lists and details to Validade: 311225; Tab and back, 280226 typed over it");
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("311225"));
    // Leaving the field makes it take the first date; coming back shows whether new digits replace
    // it. 280226 must be stored as 28 February 2026.
    ASSERT_TRUE(press("Tab shift+Tab"));
    ASSERT_TRUE(type("280226"));
    step("marca, cost, price, Enter in the third price saves");
    ASSERT_TRUE(press("Tab Tab"));
    ASSERT_TRUE(type("limpeza total indust"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("2,5"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("6,9"));
    ASSERT_TRUE(press("Tab Tab"));
    picture("21-campos-preenchidos");
    // The save is tried with all the fields filled, so the name is the only reason for refusing
    // it.
    ASSERT_TRUE(press("Return"));

    step("the emoji is refused naming the field; the focus is back in the name");
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("22-emoji-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    // The other fields keep what was typed, so only the name is entered again. The way to the
    // third price is the sum of the earlier moves: 12 Tabs to Validade, 2 to the marca, 1 to the
    // cost, 1 to the price and 2 more, 18 in all.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("bolo de fuba"));
    // Name to the third price: the lists, the stock and detail fields, the cost and two prices.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(press("Return"));

    step("initial stock: 10");
    ASSERT_TRUE(keyboardIn(kInitialStock));
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));
    picture("23-salvo");

    step("Esc leaves the register, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Cadastros", "Cadastro produtos"));

    {
        fb::Connection main(settingsFor(mainDatabase()));
        // No code was typed: 000790 is the one Cod. Auto has to give.
        const fb::Rows saved = main.query(
            QStringLiteral("SELECT CODIGO, NOME, CODBARRA, VALIDADE, MARCA, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000790'"));
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_EQ(saved[0].at(1).toString().trimmed(), QStringLiteral("BOLO DE FUBA"));
        EXPECT_EQ(saved[0].at(2).toString().trimmed(), QStringLiteral("7891234567890123"));
        EXPECT_EQ(saved[0].at(3).toDate(), QDate(2026, 2, 28)) << "the date retyped, never added to the year before";
        // The marca keeps its small letters, while the name typed the same way is stored in
        // capitals.
        EXPECT_EQ(saved[0].at(4).toString().trimmed(), QStringLiteral("limpeza total indust"));
        EXPECT_EQ(saved[0].at(5).toCurrency(), money("2,50"));
        EXPECT_EQ(saved[0].at(6).toCurrency(), money("6,90"));
        // Inside the quotes the question mark is an ordinary character: no name may have been
        // saved with one standing in for the emoji.
        EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE NOME LIKE '%?%'"))->at(0).toInt(), 0);
    }

    ASSERT_TRUE(startSignedIn());
    step("again: the register opened from the ribbon");
    // This run starts with no cash register open, and the sale needs one.
    ASSERT_TRUE(openCashRegister("100,00"));

    step("PDV Vendas: the 16-character barcode, quick close");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    // Only the barcode is typed, with no quantity or price: the sale must take one unit at the
    // registered 6,90.
    ASSERT_TRUE(type("7891234567890123"));
    ASSERT_TRUE(press("Return Return"));
    picture("24-faturamento-codbarra");
    ASSERT_TRUE(quickCloseInCash("10,00"));

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

    fb::Connection main(settingsFor(mainDatabase()));
    // ESTFIC also holds the initial stock of 10; the condition on NFISCAL leaves just the sale's
    // movement.
    const fb::Rows sold = main.query(QStringLiteral("SELECT CODIGO, SAIDA, VALOR FROM ESTFIC WHERE NFISCAL > 0"));
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].at(0).toString().trimmed(), QStringLiteral("000790"));
    EXPECT_EQ(sold[0].at(1).toCurrency(), money("1"));
    EXPECT_EQ(sold[0].at(2).toCurrency(), money("6,90"));
}

} // namespace
} // namespace desktop
