// Changing a stored quote by keyboard: the billing screen's "Orçamento" page,
// "Alterar Pedido", the billed quotes, one opened, a line added, the compact
// reprint through its instalment plan into the viewer; then the billed flag
// taken off under a master's confirmation, which lists the quote to be billed.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kMaintenance = QStringLiteral("^Alterar Orçamento");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

// Quote 40, billed, for customer 7 with one line; quote 41 open.
void seedQuotes(fb::Connection& main)
{
    seedQuote(main, {.id = 40, .customer = 7, .priceTable = QStringLiteral("B Atacado"), .interval = QStringLiteral("30"),
                     .discount = 0, .billed = QStringLiteral("X"), .value = money("24,90")});
    seedQuoteLine(main, {.id = 401, .quote = 40, .code = QStringLiteral("000123"), .name = QStringLiteral("ARROZ TIPO 1 5KG"),
                         .quantity = money("1"), .price = money("24,90")});
    seedQuote(main, {.id = 41, .customer = 7, .interval = QStringLiteral("30"), .discount = 0, .value = money("0")});
}

TEST_P(DesktopJourney, AStoredQuoteIsChangedReprintedAndOpenedAgainForBilling)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedQuotes(main);
    }
    // The compact text goes to the viewer.
    {
        QDir().mkpath(QDir(m_base).filePath(QStringLiteral("vdados")));
        QFile cupom(QDir(m_base).filePath(QStringLiteral("vdados/Cupom.INI")));
        ASSERT_TRUE(cupom.open(QIODevice::WriteOnly));
        cupom.write("S\r\nS\r\nM\r\nV\r\nN\r\n15\r\nN\r\nN\r\n1\r\nVisualizar\r\n7\r\n");
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(openCashRegister("100,00"));

    step("PDV Vendas, page Orçamento, Alterar Pedido");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(keyboardIn(kMaintenance));
    picture("30-alterar-orcamento");

    step("Faturados: quote 40 opened from the list");
    // From the list back to the list modes, one mode right, on to the list.
    ASSERT_TRUE(press("shift+Tab Right Tab"));
    picture("31-alterar-faturados");
    ASSERT_TRUE(press("Return"));
    picture("32-alterar-aberto");

    step("Tab leaves the product field holding an unknown code, shift+Tab comes back");
    ASSERT_TRUE(type("999999"));
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(keyboardIn(kMaintenance)); // no message: the code is refused only if confirmed
    ASSERT_TRUE(press("shift+Tab ctrl+a"));

    step("a line: 456, quantity 2");
    ASSERT_TRUE(type("456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    picture("33-alterar-com-item");

    step("Imprimir Compacto: the plan, Confirmar, the viewer");
    ASSERT_TRUE(mnemonic("alt+i"));
    picture("34-plano-de-pagamento");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("35-reimpressao-compacta");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMaintenance));

    step("Retornar: the header saved, back to the billing screen");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kMaintenance));

    step("Alterar Pedido again: Faturados, Marcar Fat/N Faturado, a master");
    // The screen came back on its sales page: two pages on to "Orçamento".
    ASSERT_TRUE(press("ctrl+Next ctrl+Next"));
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(keyboardIn(kMaintenance));
    // The list modes, "Faturados", the list, the number, "&A-Confirmar", "Marcar Fat/N Faturado".
    ASSERT_TRUE(press("shift+Tab Right Tab Tab Tab Tab space"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kMaintenance));

    step("À Faturar lists quote 40");
    // Back over the buttons, the number and the list to the modes, one mode left.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab shift+Tab Left"));
    picture("36-alterar-a-faturar");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(gone(kMaintenance));

    fb::Connection main(settingsFor(mainDatabase()));
    const auto head = main.queryFirst(QStringLiteral("SELECT FATURADO, TABELA, VALOR FROM ORCAPED WHERE ID = 40"));
    ASSERT_TRUE(head.has_value());
    EXPECT_TRUE(head->at(0).isNull() || head->at(0).toString().isEmpty());
    EXPECT_TRUE(head->at(1).toString().startsWith(QStringLiteral("B Atacado"))); // table B kept
    EXPECT_EQ(head->at(2).toCurrency(), money("41,88")); // 24,90 + 2 × 8,49
    const fb::Rows lines =
        main.query(QStringLiteral("SELECT CODIGO, QUANTIDADE FROM ORCAITEM WHERE ORCA = 40 ORDER BY CODIGO"));
    ASSERT_EQ(lines.size(), 2u); // nothing of the unknown code
    EXPECT_EQ(lines[1].at(0).toString(), QStringLiteral("000456"));
    EXPECT_EQ(lines[1].at(1).toCurrency(), money("2"));
}

} // namespace
} // namespace desktop
