// Kits from the ribbon: a kit made of two products, then taken out of stock.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// The titles that start with ".:" need the dot escaped, or it would match any character.
const QString kKits = QStringLiteral("^\\.: Composição de Custo");
const QString kItems = QStringLiteral("^Itens da Composição");
const QString kStockDown = QStringLiteral("^Movimenta Estoque");
const QString kKitList = QStringLiteral("^\\.: Ver Kits");
const QString kKitReport = QStringLiteral("^Relatório de Kits");
const QString kSheet = QStringLiteral("^Ficha Técnica");

// The quantities run through the whole test: a kit holds 2 of one product and 0,5 of the other, so
// taking out 3 kits must write 6 and 1,5 to the ledger and lower the stock by the same amounts.
TEST_P(DesktopJourney, AKitIsComposedAndTakenOutOfStockByKeyboardOnly)
{
    prepareStore();
    {
        // The stock-down asks for the stock movement right (64).
        fb::Connection main(settingsFor(mainDatabase()));
        // BIN_OR adds the bit and keeps the rights already there, for example 5 becomes 69.
        // COALESCE is needed because a NULL operand would make the result NULL and grant nothing.
        main.execute(QStringLiteral(
            "UPDATE MIRTUSO SET CODVEND = BIN_OR(COALESCE(CODVEND, 0), 64) WHERE NOME = 'MASTER'"));
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Kits Composição");
    ASSERT_TRUE(openFromTabs("Cadastros", "Kits Composição", kKits));
    picture("30-kits");

    step("Novo Kit: code, name, price, Confirma");
    ASSERT_TRUE(mnemonic("alt+n"));
    ASSERT_TRUE(type("cesta"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("cesta da feira"));
    ASSERT_TRUE(press("Tab"));
    // The price is typed with a point and must be stored as 25,90.
    ASSERT_TRUE(type("25.9"));
    picture("31-kits-novo");
    ASSERT_TRUE(press("Tab space"));

    step("Alterar Composição: two products with their quantities");
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(keyboardIn(kItems));
    ASSERT_TRUE(mnemonic("alt+n"));
    // The code is typed without its leading zeros and is stored as 000123.
    ASSERT_TRUE(type("123"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("2"));
    // The first product is confirmed with Return alone, the second below with Tab and space, so
    // both ways through the fields are walked.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(mnemonic("alt+n"));
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("0.5"));
    ASSERT_TRUE(press("Tab space"));
    picture("32-itens-composicao");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kKits));
    ASSERT_TRUE(gone(kItems));
    picture("33-kits-gravado");

    step("Visualizar Arquivos: the kit list, Enter picks the kit");
    ASSERT_TRUE(press("alt+1"));
    ASSERT_TRUE(keyboardIn(kKitList));
    picture("36-ver-kits");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kKits));

    step("Relatórios: the kit list previewed, Esc back");
    // alt+2 opens the menu and the letter picks the entry: a for the list, b for the sheet.
    ASSERT_TRUE(press("alt+2 a"));
    ASSERT_TRUE(keyboardIn(kKitReport));
    picture("37-relatorio-kits");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kKits));
    ASSERT_TRUE(press("alt+2 b"));
    ASSERT_TRUE(keyboardIn(kSheet));
    picture("38-ficha-tecnica");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kKits));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Baixar estoque c/composição");
    ASSERT_TRUE(openFrom("Cadastros", "Kits Composição", "Baixar estoque c/composição", kStockDown));
    ASSERT_TRUE(type("cesta"));
    ASSERT_TRUE(press("Tab"));
    // A year of two digits, expected in the ledger as 2026.
    ASSERT_TRUE(type("12/12/26"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("feira"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("3"));
    picture("34-baixa-kit");
    step("Enter past VOLTAR to GERAR RELATÓRIO");
    // The first Tab reaches VOLTAR, the second GERAR RELATÓRIO, and space presses it.
    ASSERT_TRUE(press("Tab Tab space"));
    picture("35-baixa-kit-gravada");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(gone(kStockDown));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Baixar estoque c/composição"));

    // The rows are read over a fresh connection once the program has been left.
    fb::Connection main(settingsFor(mainDatabase()));
    // There is no WHERE, so the single row also shows that nothing but this kit was created.
    const fb::Rows kit = main.query(QStringLiteral("SELECT CODIGO, NOME, VALOT FROM KITMASTER"));
    ASSERT_EQ(kit.size(), 1u);
    EXPECT_EQ(kit[0].at(0).toString(), QStringLiteral("CESTA"));
    EXPECT_EQ(kit[0].at(1).toString(), QStringLiteral("CESTA DA FEIRA"));
    EXPECT_EQ(kit[0].at(2).toCurrency(), money("25,90"));
    // Ordering by ID gives the parts in the order they were entered.
    const fb::Rows parts = main.query(QStringLiteral("SELECT CODPROD, QUANT FROM KITPROD WHERE CODIGO = 'CESTA' ORDER BY ID"));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].at(0).toString(), QStringLiteral("000123"));
    EXPECT_EQ(parts[0].at(1).toDouble(), 2.0);
    EXPECT_EQ(parts[1].at(0).toString(), QStringLiteral("000456"));
    EXPECT_EQ(parts[1].at(1).toDouble(), 0.5);
    // The ledger is ordered by product code. That matches the order of entry of the parts, which
    // is why the loop below can compare both lists by the same index.
    const fb::Rows ledger =
        main.query(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, SAIDA, ENTRADA FROM ESTFIC ORDER BY CODIGO"));
    ASSERT_EQ(ledger.size(), 2u);
    // 3 kits times 2, and 3 kits times 0,5.
    const char* saida[] = {"6", "1,5"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ledger[i].at(0).toString(), parts[i].at(0).toString());
        EXPECT_EQ(ledger[i].at(1).toDate(), QDate(2026, 12, 12));
        EXPECT_EQ(ledger[i].at(2).toString(), QStringLiteral("Kit/FEIRA"));
        EXPECT_EQ(ledger[i].at(3).toCurrency(), money(saida[i]));
        // A stock-down fills only the outgoing side; the incoming one stays NULL, not zero.
        EXPECT_TRUE(ledger[i].at(4).isNull());
    }
    // COALESCE reads a stock that was never set as 0. The products start without stock, so the
    // balances end below zero: taking kits out is not refused for lack of it.
    const fb::Rows stock =
        main.query(QStringLiteral("SELECT CODIGO, COALESCE(ESTGERAL, 0) FROM PRODUTOS WHERE CODIGO IN ('000123', '000456') "
                                  "ORDER BY CODIGO"));
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].at(1).toCurrency(), money("-6"));
    EXPECT_EQ(stock[1].at(1).toCurrency(), money("-1,5"));
}

} // namespace
} // namespace desktop
