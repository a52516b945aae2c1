// The production packing list from the billing screen's "Orçamento" page:
// two quotes gathered by number, the list previewed, nothing written.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "registers/GridText.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Takes a text snapshot of the quotes before the program starts, gathers two of them in the
// packing list window by keyboard, previews the list and compares a second snapshot once the
// program has ended. Both snapshots come from the same query, so equal strings mean that the
// stored lines kept their values.
const QString kPackingList = QStringLiteral("^Romaneio para Produção");
const QString kPreview = QStringLiteral("Romaneio de produção");

// Quotes 25 (customer 7) and 26 (no customer) share a grid product.
void seedQuotes(fb::Connection& main)
{
    seedShirtQuote(main);
    seedQuote(main, {.id = 26});
    seedQuoteLine(main, {.id = 261, .quote = 26, .code = QStringLiteral("000300"), .name = QStringLiteral("CAMISETA GOLA V"),
                         .quantity = money("4"), .price = money("41,50"), .cells = QStringLiteral("2,1,4:")});
}

// Writes six columns of each quote line, each ended by a bar, into one string. Ordering by the
// line's ID makes two readings comparable as plain text: a line added, lost or altered in these
// columns changes the result. The inner join leaves out a quote that has no lines.
QString quotesAsStored(fb::Connection& main)
{
    QString out;
    for (const fb::Row& r : main.query(QStringLiteral(
             "SELECT P.ID, P.FATURADO, I.ID, I.QUANTIDADE, I.VALOR, I.GRADE FROM ORCAPED P "
             "JOIN ORCAITEM I ON I.ORCA = P.ID ORDER BY I.ID")))
        for (int i = 0; i < 6; ++i)
            out += r.at(i).toString() + u'|';
    return out;
}

TEST_P(DesktopJourney, TwoQuotesGatheredIntoAPackingListAndPreviewedByKeyboardOnly)
{
    prepareStore();
    // Declared outside the block so that it outlives the seeding connection and can be compared at
    // the very end.
    QString stored;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedQuotes(main);
        stored = quotesAsStored(main);
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Abrir Mov Caixa, supervisor");
    ASSERT_TRUE(press("Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab ctrl+shift+Tab Tab space"));
    ASSERT_TRUE(cashRegisterOpening("100,00"));

    step("point of sale: PDV Vendas, page Orçamento, Listar Pedido");
    ASSERT_TRUE(openFrom("Venda", "Abrir Mov Caixa", "PDV Vendas", kBilling));
    ASSERT_TRUE(press("Tab Tab Tab Right Right"));
    ASSERT_TRUE(mnemonic("alt+l"));
    ASSERT_TRUE(keyboardIn(kPackingList));
    picture("01-romaneio");

    step("quotes 25 and 26, each number and Enter; a third Enter on the empty field is refused");
    ASSERT_TRUE(type("25"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("26"));
    ASSERT_TRUE(press("Return"));
    picture("02-romaneio-dois-pedidos");
    // The field empties once a number is taken, which is why 26 needed no clearing of 25 and why
    // this Enter hands in nothing.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Informe um número de pedido válido."
    picture("03-romaneio-numero-invalido");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPackingList));

    step("IMPRIMIR: past CONFIRMAR, EXCLUIR PEDIDO and the list; the preview, Esc");
    // Three Tabs pass the controls named in the step, the fourth lands on IMPRIMIR and the space
    // presses it.
    ASSERT_TRUE(press("Tab Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kPreview));
    picture("04-romaneio-visualizado");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kPackingList));

    step("VOLTAR, then leaving: Alt+S, supervisor, Sair do Sistema");
    // The keyboard comes back to IMPRIMIR when the preview closes, so a single Tab reaches VOLTAR.
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kBilling));
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(supervisor());
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(ended());

    // The list writes nothing: the quotes and their lines are as they were.
    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(quotesAsStored(main), stored);
}

} // namespace
} // namespace desktop
