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

const QString kQuoteList = QStringLiteral("^Arquivos de Orçamentos");

// A quote for customer 7: one grid line of 3 pieces in M/AZUL and 2 in G/AZUL,
// and one plain line; ten pieces of each cell in stock.
void seedQuote(fb::Connection& main)
{
    seedShirtQuote(main);
    for (int gcol : {2, 3})
        seedLedger(main, {.code = QStringLiteral("000300"), .date = QDate::currentDate().addDays(-1),
                          .history = QStringLiteral("Estoque Inicial"), .in = money("10"), .gridColumn = gcol,
                          .gridRow = 1});
}

TEST_P(DesktopJourney, AQuoteBilledByF7IsSoldToItsCustomerCellByCell)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedQuote(main);
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(openCashRegister("100,00"));

    step("point of sale: PDV Vendas, page Orçamento");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    // Past quantity and price to the pages' tabs, two pages on to "Orçamento".
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    picture("01-pagina-orcamento");

    step("Faturar Pedido: the quote list");
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(keyboardIn(kQuoteList));
    picture("02-arquivo-de-orcamentos");

    step("F3 asks about quote 25 by its number and customer; NÃO, the default, keeps it");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Deseja excluir o orçamento 25 - JOAQUINA DAS DORES?"
    picture("02a-excluir-orcamento-nao");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kQuoteList));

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
    ASSERT_TRUE(keyboardIn(kMessage)); // "Deseja Imprimir cupom?"
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kBilling));
    picture("05-faturamento-depois");

    step("leaving: Alt+S, supervisor, Sair do Sistema");
    ASSERT_TRUE(leaveTheBillingScreen());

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
