// A quote taken at the billing screen by keyboard only: "Fazer Pedido", the
// customer, a line by product code, a weight label and a grid product with two
// cells, then the window left; the quote is checked in the database.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kSupervisor = QStringLiteral("^Operação Restrita");
const QString kRegister = QStringLiteral("^Abertura e Fechamento Movimento do Caixa");
const QString kBilling = QStringLiteral("^Vendiro 26 / ");
const QString kQuote = QStringLiteral("^Pre-Venda");
const QString kGrid = QStringLiteral("^Movimenta Estoque / Grade");
const QString kMessage = QStringLiteral("^ATENÇÃO");

TEST_P(DesktopJourney, AQuoteIsTakenAtTheBillingScreenByKeyboardOnly)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Weight labels: the product code in characters 2 to 6, grams in 8 to 12.
        main.execute(QStringLiteral("UPDATE EMPRESA SET CONFIGBALANCA = 4, GRADECOL = :C, GRADEROW = :R"),
                     {{QStringLiteral("C"), QStringLiteral("4@P@M@G@\r\n")},
                      {QStringLiteral("R"), QStringLiteral("3@AZUL@PRETO@\r\n")}});
        main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, UNIDADE, GRADE, "
                                    "GRADECOL, GRADEROW) VALUES (900, '000900', 'CAMISA POLO', 39.9, 39.9, 39.9, "
                                    "'UN', 'S', :C, :R)"),
                     {{QStringLiteral("C"), QStringLiteral("4@P@M@G@\r\n")},
                      {QStringLiteral("R"), QStringLiteral("3@AZUL@PRETO@\r\n")}});
    }
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();

    step("sign-in: MASTER, password, one Enter");
    ASSERT_TRUE(signInAsMaster());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(ribbonFromTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kRegister));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("150,00"));
    ASSERT_TRUE(press("Return Return"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("billing screen: page Orçamento, Fazer Pedido");
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    // From the code field past quantity and price to the page tabs, two pages
    // right, "Fezer &Pedido".
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    ASSERT_TRUE(mnemonic("alt+p"));
    ASSERT_TRUE(keyboardIn(kQuote));
    picture("18-pre-venda");

    step("customer 7, then to the product code");
    ASSERT_TRUE(type("7"));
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
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].at(0).toString(), QStringLiteral("000456"));
    EXPECT_EQ(lines[0].at(1).toCurrency(), money("2"));
    EXPECT_EQ(lines[1].at(0).toString(), QStringLiteral("000123"));
    EXPECT_EQ(lines[1].at(1).toCurrency(), money("1,25"));
    EXPECT_EQ(lines[2].at(0).toString(), QStringLiteral("000900"));
    EXPECT_EQ(lines[2].at(1).toCurrency(), money("3"));
    EXPECT_EQ(lines[2].at(3).toString(), QStringLiteral("1,1,1:2,2,2:"));
    Currency total;
    for (const fb::Row& l : lines)
        total += l.at(1).toCurrency().multipliedTo(l.at(2).toCurrency(), 2);
    EXPECT_EQ(heads[0].at(3).toCurrency(), total);
}

} // namespace
} // namespace desktop
