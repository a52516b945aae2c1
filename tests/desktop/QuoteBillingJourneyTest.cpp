// Billing a quote by keyboard: the billing screen's "Orçamento" page, "Faturar
// Pedido", F7 on the listed quote, and the quick close, which records the sale
// against the quote's customer and lowers the stock of each grid cell sold.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "registers/GridText.h"

#include <QDate>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kSupervisor = QStringLiteral("^Operação Restrita");
const QString kRegister = QStringLiteral("^Abertura e Fechamento Movimento do Caixa");
const QString kBilling = QStringLiteral("^Vendiro 26 / ");
const QString kQuoteList = QStringLiteral("^Arquivos de Orçamentos");
const QString kQuickClose = QStringLiteral("^Fechamento rápido de venda");
const QString kMessage = QStringLiteral("^ATENÇÃO");

// A quote for customer 7: one grid line of 3 pieces in M/AZUL and 2 in G/AZUL,
// and one plain line; ten pieces of each cell in stock.
void seedQuote(fb::Connection& main)
{
    main.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2, CUSTO, UNIDADE, "
                                "ATIVAPROM, ETIQUETA, BALANCA, GRADE, GRADECOL, GRADEROW) VALUES (10, '000300', "
                                "'CAMISETA GOLA V', 39.9, 39.9, 39.9, 20, 'UN', 'N', 'N', 'N', 'S', :COL, :ROW)"),
                 {{QStringLiteral("COL"), gridtext::encode({QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("G")})},
                  {QStringLiteral("ROW"), gridtext::encode({QStringLiteral("AZUL")})}});
    for (int gcol : {2, 3})
        main.execute(QStringLiteral("INSERT INTO ESTFIC (DATA, CODIGO, ENTRADA, SAIDA, GCOL, GROW, HISTORICO) "
                                    "VALUES (CURRENT_DATE - 1, '000300', 10, 0, :C, 1, 'Estoque Inicial')"),
                     {{QStringLiteral("C"), gcol}});
    main.execute(QStringLiteral("INSERT INTO ORCAPED (ID, CODIGO, CODCLIENTE, VENDEDOR, DATA, PRAZO, NPARCELA) "
                                "VALUES (25, 25, 7, 0, CURRENT_DATE, '01-DINHEIRO', 'AV')"));
    main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) VALUES "
                                "(251, 25, '000300', 'CAMISETA GOLA V', 5, 39.9, '2,1,3:3,1,2:')"));
    main.execute(QStringLiteral("INSERT INTO ORCAITEM (ID, ORCA, CODIGO, NOME, QUANTIDADE, VALOR, GRADE) VALUES "
                                "(252, 25, '000456', 'FEIJAO CARIOCA 1KG', 2, 8.49, '')"));
}

TEST_P(DesktopJourney, AQuoteBilledByF7IsSoldToItsCustomerCellByCell)
{
    ASSERT_TRUE(QFile::exists(qEnvironmentVariable("VENDIRO_APP"))) << "VENDIRO_APP: the built vendiro26";
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedQuote(main);
    }
    ASSERT_TRUE(startProgram()) << m_problem.toStdString();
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
    ASSERT_TRUE(type("100,00"));
    ASSERT_TRUE(press("Return Return"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Foi Aberto Novo Caixa"
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("point of sale: PDV Vendas, page Orçamento");
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    // Past quantity and price to the pages' tabs, two pages on to "Orçamento".
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    picture("01-pagina-orcamento");

    step("Faturar Pedido: the quote list");
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(keyboardIn(kQuoteList));
    picture("02-arquivo-de-orcamentos");

    step("F7: quote 25 into the sale");
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("03-faturamento-com-orcamento");

    step("quick close: F3, 220,00 in cash, F3");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kQuickClose));
    ASSERT_TRUE(type("220,00"));
    ASSERT_TRUE(press("Return"));
    picture("04-fechamento-rapido");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage, &notice)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("05-faturamento-depois");

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(keyboardIn(kSupervisor));
    ASSERT_TRUE(type("MASTER"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("vendiro"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Venda", "PDV Vendas"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows sales = main.query(QStringLiteral("SELECT NOTA, CLIENTE, VALOR FROM FATURA"));
    ASSERT_EQ(sales.size(), 1u);
    const std::int64_t nota = sales[0].at(0).toLongLong();
    EXPECT_EQ(sales[0].at(1).toString().trimmed(), QStringLiteral("JOAQUINA DAS DORES"));
    EXPECT_EQ(sales[0].at(2).toCurrency(), money("216,48")); // 5 × 39,90 + 2 × 8,49

    // The sale's receivable and the last purchase are the customer's too.
    const fb::Rows receivables = main.query(QStringLiteral("SELECT CODIGO FROM RECARQ WHERE NFISCAL = :N"),
                                            {{QStringLiteral("N"), nota}});
    ASSERT_FALSE(receivables.empty());
    for (const fb::Row& r : receivables)
        EXPECT_EQ(r.at(0).toInt(), 7);
    const auto last = main.queryFirst(QStringLiteral("SELECT ULTCOMPRA FROM CLIENTES WHERE CODIGO = 7"));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->at(0).toDate(), QDate::currentDate());

    // Each cell's stock went down by its own pieces.
    const fb::Rows cells = main.query(QStringLiteral(
        "SELECT GCOL, GROW, SUM(ENTRADA) - SUM(SAIDA) FROM ESTFIC WHERE CODIGO = '000300' GROUP BY GCOL, GROW "
        "ORDER BY GCOL, GROW"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].at(0).toInt(), 2);
    EXPECT_EQ(cells[0].at(2).toCurrency(), money("7"));
    EXPECT_EQ(cells[1].at(0).toInt(), 3);
    EXPECT_EQ(cells[1].at(2).toCurrency(), money("8"));

    // The quote stays billed: its sale was concluded.
    const auto quote = main.queryFirst(QStringLiteral("SELECT FATURADO FROM ORCAPED WHERE ID = 25"));
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->at(0).toString(), QStringLiteral("X"));
}

} // namespace
} // namespace desktop
