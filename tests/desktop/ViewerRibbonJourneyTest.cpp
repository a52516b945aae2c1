// The report viewer and the ribbon's far buttons on the keyboard alone: the
// cash report sent to the viewer from the ribbon, paged down, to its end and
// back to its top; and "Sair Sistema" of the widest tab reached and pressed
// at either screen size.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>
#include <QImage>

using namespace testing_support;

namespace desktop {
namespace {

const QString kCashReport = QStringLiteral("^Fechamento do Caixa");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

// Two screenshots of the same screen, equal pixel for pixel.
bool sameScreen(const QString& a, const QString& b)
{
    const QImage first(a);
    const QImage second(b);
    return !first.isNull() && first == second;
}

TEST_P(DesktopJourney, TheViewerPagesAndTheRibbonsLastButtonWorkByKeyboardOnly)
{
    prepareStore();
    {
        // A register whose complete report runs to several screens: a day of withdrawals and top-ups.
        fb::Connection main(settingsFor(mainDatabase()));
        for (int i = 1; i <= 150; ++i)
            seedCashMovement(main, {.id = i,
                                    .value = money(QByteArray::number(10 + i).append(",50").constData()),
                                    .topUp = i % 3 == 0,
                                    .history = QStringLiteral("MOVIMENTO %1").arg(i, 3, 10, QLatin1Char('0'))});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: tab Venda, Imp Mov Caixa, supervisor");
    ASSERT_TRUE(ribbonFromTabs("Venda", "Imp Mov Caixa"));
    ASSERT_TRUE(supervisor());

    step("cash report: register 1, complete, to the viewer");
    ASSERT_TRUE(keyboardIn(kCashReport));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("1"));
    // Past the register picker and the terminal to the report type, Down to "Completo";
    // the viewer box ticked with Space; past VOLTAR to GERAR RELATÓRIO.
    ASSERT_TRUE(press("Tab Tab Tab Down Tab space"));
    picture("30-fechamento-caixa");
    ASSERT_TRUE(press("Tab Tab space"));

    step("viewer: PgDn, Ctrl+End, Ctrl+Home");
    ASSERT_TRUE(keyboardIn(kViewer));
    const QString top = picture("31-visualizador-inicio");
    ASSERT_TRUE(press("Next"));
    const QString second = picture("32-visualizador-pagina-2");
    ASSERT_TRUE(press("ctrl+End"));
    const QString end = picture("33-visualizador-fim");
    ASSERT_TRUE(press("ctrl+Home"));
    const QString again = picture("34-visualizador-inicio-de-novo");
    ASSERT_FALSE(top.isEmpty());
    EXPECT_FALSE(sameScreen(top, second)) << "PgDn did not move the report";
    EXPECT_FALSE(sameScreen(second, end)) << "Ctrl+End did not reach the end";
    EXPECT_TRUE(sameScreen(top, again)) << "Ctrl+Home did not come back to the top";

    step("back: Esc from the viewer and the report");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCashReport));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Cadastros, its last button Sair Sistema");
    // The focus is back on "Imp Mov Caixa": back to the tabs, right to
    // "Cadastros" (the widest), one Shift+Tab to its last button.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab Right Right Right Right shift+Tab"));
    picture("35-ribbon-cadastros-sair");
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(ended());
}

} // namespace
} // namespace desktop
