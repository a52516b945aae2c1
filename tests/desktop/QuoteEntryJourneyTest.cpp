// A quote taken at the billing screen by keyboard only: "Fazer Pedido", the
// customer, a line by product code, a weight label and a grid product with two
// cells, then the window left; the quote is checked in the database.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kQuote = QStringLiteral("^Pre-Venda");
const QString kGrid = QStringLiteral("^Movimenta Estoque / Grade");

TEST_P(DesktopJourney, AQuoteIsTakenAtTheBillingScreenByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        const QString columns = QStringLiteral("4@P@M@G@\r\n");
        const QString rows = QStringLiteral("3@AZUL@PRETO@\r\n");
        // Weight labels: the product code in characters 2 to 6, grams in 8 to 12.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = 4, GRADECOL = :C, GRADEROW = :R"),
                     {{QStringLiteral("C"), columns}, {QStringLiteral("R"), rows}});
        seedProduct(main, {.id = 900, .code = QStringLiteral("000900"), .name = QStringLiteral("CAMISA POLO"),
                           .price = money("39,90"), .grid = true, .gridColumns = columns, .gridRows = rows});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(openCashRegister("150,00"));

    step("billing screen: page Orçamento, Fazer Pedido");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    // From the code field past quantity and price to the page tabs, two pages
    // right, "Fezer &Pedido".
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    ASSERT_TRUE(mnemonic("alt+p"));
    ASSERT_TRUE(keyboardIn(kQuote));
    picture("18-pre-venda");

    step("customer 7 typed with a minus: refused naming the field, kept as typed, the minus taken back");
    ASSERT_TRUE(type("-7"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "O valor de Cliente não pode ser negativo."
    picture("18a-cliente-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kQuote));
    // Only the minus goes: the quote is stored for customer 7, so the field held "-7" as typed.
    ASSERT_TRUE(press("Home Delete"));

    step("customer 7, then to the product code");
    // customer → date → notes → seller → price table → product code
    ASSERT_TRUE(press("Return Return Return Return Return"));

    step("a line by code: 456, quantity 2, the table price");
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return Return"));

    step("a weight label: 1,250 kg of 000123");
    ASSERT_TRUE(type("2001230012505"));
    ASSERT_TRUE(press("Return"));

    step("a grid product: 1 in P AZUL, 2 in M PRETO");
    ASSERT_TRUE(type("900"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kGrid));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return Right Down Return"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kQuote));
    ASSERT_TRUE(press("Return Return")); // the quantity (3) to the price, the price confirms
    picture("19-pre-venda-itens");

    step("a label scanned into Valor is refused naming the field; the price typed over it goes in");
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(press("Return")); // to the price, its text selected
    ASSERT_TRUE(type("2000800005009"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "O valor de Valor passa de 1.000.000,00 por unidade…"
    picture("19a-valor-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kQuote));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("8,49"));
    ASSERT_TRUE(press("Return"));

    step("leaving the quote");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kQuote));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows heads = main.query(QStringLiteral("SELECT ID, CODIGO, CODCLIENTE, VALOR FROM ORCAPED"));
    ASSERT_EQ(heads.size(), 1u);
    const std::int64_t id = heads[0].at(0).toLongLong();
    EXPECT_EQ(heads[0].at(1).toLongLong(), id);
    EXPECT_EQ(heads[0].at(2).toInt(), 7);

    const fb::Rows lines = main.query(
        QStringLiteral("SELECT CODIGO, QUANTIDADE, VALOR, GRADE FROM ORCAITEM WHERE ORCA = :ID ORDER BY ID"),
        {{QStringLiteral("ID"), id}});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].at(0).toString(), QStringLiteral("000456"));
    EXPECT_EQ(lines[0].at(1).toCurrency(), money("2"));
    EXPECT_EQ(lines[1].at(0).toString(), QStringLiteral("000123"));
    EXPECT_EQ(lines[1].at(1).toCurrency(), money("1,25"));
    EXPECT_EQ(lines[2].at(0).toString(), QStringLiteral("000900"));
    EXPECT_EQ(lines[2].at(1).toCurrency(), money("3"));
    EXPECT_EQ(lines[2].at(3).toString(), QStringLiteral("1,1,1:2,2,2:"));
    // The label never became a price: the line holds the price typed after the refusal.
    EXPECT_EQ(lines[3].at(0).toString(), QStringLiteral("000456"));
    EXPECT_EQ(lines[3].at(1).toCurrency(), money("1"));
    EXPECT_EQ(lines[3].at(2).toCurrency(), money("8,49"));
    Currency total;
    for (const fb::Row& l : lines)
        total += l.at(1).toCurrency().multipliedTo(l.at(2).toCurrency(), 2);
    EXPECT_EQ(heads[0].at(3).toCurrency(), total);
}

} // namespace
} // namespace desktop
