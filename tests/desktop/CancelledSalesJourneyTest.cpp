// "Listagem de vendas excluidas" from "Relatórios": with nothing cancelled it
// is said and Enter returns to the ribbon; after two sales of one day are
// cancelled (by the program's own cancellation), the log is previewed newest
// first and saved as text.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleCancellation.h"
#include "pos/SaleWriter.h"
#include "support/SaleFixtures.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kPreview = QStringLiteral("^Relatório de Vendas Excluídas");
const QString kInformation = QStringLiteral("^Informação");

// A fixture class of its own gives these tests their own suite name, which the instantiation at
// the end needs to set their screen sizes.
class CancelledSalesJourney : public PreviewJourney {};

// Sales 42 and 43 of register 5, terminal 3, on one day, cancelled in that order.
void cancelTwoSales(const QString& database)
{
    fb::Connection main(settingsFor(database));
    // Both sales start from the same fixture and differ only in their number. Line, total and
    // payment are all set to 10,00 so that they agree with each other.
    for (std::int64_t tipbaixa : {42, 43}) {
        pos::ConcludedSale s = registerFiveSale();
        s.tipbaixa = tipbaixa;
        s.nota = pos::saleNumber(5, tipbaixa).value();
        s.lines = {saleItem(1, "000123", "PRODUTO", "1", "10,00", "10,00")};
        s.amount = money("10,00");
        s.payments[0] = salePayment("01S - DINHEIRO", "10,00", "10,00");
        pos::writeConcludedSale(main, s);
    }
    // The outer loop fixes the order of cancelling, whatever order the listing gives. Each sale
    // gets another user's name, so the names too show the order in the preview.
    for (std::int64_t tipbaixa : {42, 43})
        for (const pos::SaleToCancel& s : pos::listSales(main, 3, pos::SaleListing::All))
            if (s.nota == pos::saleNumber(5, tipbaixa).value())
                pos::cancelSale(main, s, tipbaixa == 42 ? QStringLiteral("ANA") : QStringLiteral("GERENTE"));
}

TEST_P(CancelledSalesJourney, TheLogNewestFirstByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("nothing cancelled: said, Enter back to the ribbon");
    ASSERT_TRUE(ribbonFromTabs("Relatórios", "Listagem de vendas excluidas"));
    ASSERT_TRUE(keyboardIn(kInformation));
    picture("e0-excluidas-vazio");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("two sales cancelled: the preview, saved as text");
    // Cancelled while the program is running, so the listing must read the log again to show them.
    cancelTwoSales(mainDatabase());
    // Closing the message left the keyboard on the same ribbon button, so Space presses it again
    // without a new walk through the tabs.
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(keyboardIn(kPreview));
    picture("e1-excluidas-previa");
    const QString text = savedPreview("excluidas");
    ASSERT_TRUE(keyboardIn(kPreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Relatórios", "Listagem de vendas excluidas"));

    // The expected texts take the receipt numbers from the same function that numbered the sales.
    const QString first = QStringLiteral("CP:%1 CX:5 Term:3").arg(pos::saleNumber(5, 42).value());
    const QString later = QStringLiteral("CP:%1 CX:5 Term:3").arg(pos::saleNumber(5, 43).value());
    for (const QString& shown : {QStringLiteral("RELATÓRIO DE VENDAS EXCLUÍDAS"), QStringLiteral("CUPOM / HISTÓRICO"),
                                 QStringLiteral("15/03/2024"), QStringLiteral("10,00"), first, later})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << '\n' << text.toStdString();
    // The loop above has checked that both texts are present, so neither position is the -1 of a
    // text not found.
    EXPECT_LT(text.indexOf(later), text.indexOf(first)) << "of one date, the later cancellation first";
    EXPECT_LT(text.indexOf(QStringLiteral("GERENTE")), text.indexOf(QStringLiteral("ANA")));
}

// Each test runs once for each screen size, and the size's tag becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, CancelledSalesJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
