// The product register from the ribbon: new products with their initial
// stock, a found product's price, and a grid product's stock cell by cell.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QFile>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

// Two journeys drive the product register by keys alone, then read the Firebird tables to see what
// it stored. Each seeds the database over a connection closed before the program starts, signs in,
// opens the register from the ribbon, and leaves the program before connecting again. Focus is the
// state passed from step to step: each key goes wherever the one before it left the cursor, so the
// Tab counts follow the screen's field order. A failed ASSERT ends the journey at once, since
// later keys would land in the wrong place.
const QString kProducts = QStringLiteral("^Cadastro de Produtos");
const QString kInitialStock = QStringLiteral("^Estoque Inicial");

TEST_P(DesktopJourney, ANewProductIsRegisteredWithItsInitialStockFromTheRibbonByKeyboardOnly)
{
    prepareStore();
    {
        // The inner block destroys this connection before the program starts on the same database.
        fb::Connection main(settingsFor(mainDatabase()));
        // BIN_OR sets one bit and keeps the others: a CODVEND of 5 becomes 13. COALESCE is needed
        // because BIN_OR with null gives null; with it, null becomes 8.
        main.execute(QStringLiteral(
            "UPDATE MIRTUSO SET CODVEND = BIN_OR(COALESCE(CODVEND, 0), 8) WHERE NOME = 'MASTER'"));
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro produtos", kProducts));
    picture("10-cadastro-produtos");

    step("Cod. Auto, name, cost and price, Enter in the third price saves");
    // No code is typed on this path, so the 000790 queried at the end has to be the one the
    // register gave.
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("sabao em po"));
    // Past the lists and the stock and detail fields to the cost.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    // The cost is typed with a point and the price with a comma; both must be read as decimals,
    // and are checked below as 3,20 and 5,50.
    ASSERT_TRUE(type("3.2"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("5,5"));
    ASSERT_TRUE(press("Tab Tab"));
    picture("11-cadastro-produtos-novo");
    ASSERT_TRUE(press("Return"));

    step("initial stock: 10, Enter to Confirme, Enter");
    ASSERT_TRUE(keyboardIn(kInitialStock));
    picture("12-estoque-inicial");
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(press("Return Return"));
    // Both checks matter: the first finds the keyboard back in the register, the second that the
    // stock window has closed.
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));

    step("F2: 'cafe' by name, Enter to the result, Enter picks it");
    ASSERT_TRUE(press("F2"));
    ASSERT_TRUE(type("cafe"));
    QThread::msleep(700); // the search runs once typing pauses
    picture("14-pesquisa");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("Return"));

    // The 21 Tabs below add up the new product's route: 3 from code to name, 15 to the cost, 1 to
    // the first price and 2 to the third.
    step("to the third price, 16,90, Enter saves; it has no stock yet, so 4 of it");
    // Code, barcode, reference, name, the lists, the stock and detail fields, cost, two prices.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    // The third price is stored in VALOR2; VALOR, the first one, must still hold 15,90 afterwards.
    ASSERT_TRUE(type("16,90"));
    picture("15-preco-alterado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kInitialStock));
    ASSERT_TRUE(type("4"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kProducts));
    ASSERT_TRUE(gone(kInitialStock));

    step("Ver Estoque, then Esc leaves the register");
    ASSERT_TRUE(mnemonic("alt+v"));
    picture("13-ver-estoque");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Cadastro produtos"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows saved = main.query(
        QStringLiteral("SELECT CODIGO, NOME, CUSTO, VALOR, UNIDADE, GRADE FROM PRODUTOS WHERE CODIGO = '000790'"));
    // ASSERT rather than EXPECT, because the lines below index the first row and must not run on
    // an empty result.
    ASSERT_EQ(saved.size(), 1u) << "the code after 000789";
    // The name was typed in small letters, so this also checks that it is stored in capitals.
    EXPECT_EQ(saved[0].at(1).toString().trimmed(), QStringLiteral("SABAO EM PO"));
    EXPECT_EQ(saved[0].at(2).toCurrency(), money("3,20"));
    EXPECT_EQ(saved[0].at(3).toCurrency(), money("5,50"));
    // The journey tabs past unit and grid without typing, so UN and N are the values a new product
    // gets by default.
    EXPECT_EQ(saved[0].at(4).toString().trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(saved[0].at(5).toString().trimmed(), QStringLiteral("N"));
    const fb::Rows ledger =
        main.query(QStringLiteral("SELECT HISTORICO, ENTRADA, SAIDA, DATA FROM ESTFIC WHERE CODIGO = '000790'"));
    ASSERT_EQ(ledger.size(), 1u);
    EXPECT_EQ(ledger[0].at(0).toString().trimmed(), QStringLiteral("Estoque Inicial"));
    EXPECT_EQ(ledger[0].at(1).toCurrency(), money("10"));
    // An entry leaves SAIDA null; a stored zero would fail here.
    EXPECT_TRUE(ledger[0].at(2).isNull());
    EXPECT_EQ(ledger[0].at(3).toDate(), QDate::currentDate());

    const fb::Rows found = main.query(QStringLiteral("SELECT VALOR, VALOR2 FROM PRODUTOS WHERE CODIGO = '000789'"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].at(0).toCurrency(), money("15,90")) << "the other prices stay";
    EXPECT_EQ(found[0].at(1).toCurrency(), money("16,90"));
    const fb::Rows started =
        main.query(QStringLiteral("SELECT ENTRADA FROM ESTFIC WHERE CODIGO = '000789' AND HISTORICO = 'Estoque Inicial'"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].at(0).toCurrency(), money("4"));
}

const QString kGridRegistration = QStringLiteral("^Movimenta Estoque / Grade");

TEST_P(DesktopJourney, AGridProductGetsItsInitialStockPerCellByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The number in front is one more than the count of names after it: 4 for P, M and G, 3
        // for AZUL and PRETO.
        main.execute(QStringLiteral("UPDATE EMPRESA SET GRADECOL = :C, GRADEROW = :R"),
                     {{QStringLiteral("C"), QStringLiteral("4@P@M@G@\r\n")},
                      {QStringLiteral("R"), QStringLiteral("3@AZUL@PRETO@\r\n")}});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Cadastro produtos");
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro produtos", kProducts));

    step("Cod. Auto, name, grid S, cost and price, Enter in the third price saves");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("camisa polo"));
    ASSERT_TRUE(press("Tab"));
    // With S here, saving leads to the grid window instead of the single initial stock field.
    ASSERT_TRUE(type("S"));
    // The Tab that left the name and these 14 make the same 15 that reach the cost in the journey
    // above.
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("20"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("39,9"));
    ASSERT_TRUE(press("Tab Tab Return"));

    step("grid: 1 in P AZUL, 2 in M PRETO, Esc");
    ASSERT_TRUE(keyboardIn(kGridRegistration));
    picture("16-grade-estoque-inicial");
    // Return opens a cell and Return again closes it. Right and Down then move from P AZUL, column
    // 1 row 1, to M PRETO, column 2 row 2.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return Right Down Return"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    picture("17-grade-preenchida");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kProducts));

    step("leaving the register and the program");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Cadastros", "Cadastro produtos"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows saved = main.query(QStringLiteral("SELECT GRADE FROM PRODUTOS WHERE CODIGO = '000790'"));
    ASSERT_EQ(saved.size(), 1u) << "the code after 000789";
    EXPECT_EQ(saved[0].at(0).toString().trimmed(), QStringLiteral("S"));
    const fb::Rows ledger = main.query(QStringLiteral(
        "SELECT GCOL, GROW, ENTRADA, HISTORICO FROM ESTFIC WHERE CODIGO = '000790' ORDER BY ID"));
    // The grid has six cells, three columns by two rows, but only the two filled ones may leave a
    // ledger entry.
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[0].at(0).toInt(), 1);
    EXPECT_EQ(ledger[0].at(1).toInt(), 1);
    EXPECT_EQ(ledger[0].at(2).toCurrency(), money("1"));
    EXPECT_EQ(ledger[1].at(0).toInt(), 2);
    EXPECT_EQ(ledger[1].at(1).toInt(), 2);
    EXPECT_EQ(ledger[1].at(2).toCurrency(), money("2"));
    EXPECT_EQ(ledger[1].at(3).toString().trimmed(), QStringLiteral("Estoque Inicial"));
}

} // namespace
} // namespace desktop
