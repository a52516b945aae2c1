// The monthly stock balance previewed and saved as PDF, and the movement card
// of two products in one window, from the ribbon, by keyboard only.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>
#include <QFileInfo>

using namespace testing_support;

namespace desktop {
namespace {

// Runs two stock reports over the same two ledger rows of March 2026. The monthly balance is
// previewed and saved as a PDF, and its form closes with the preview; the movement card stays open
// and is run for one product and then for the other. At the end the file's size and the number of
// ledger rows are checked, not the figures in the reports.
const QString kBalance = QStringLiteral("^Balancete Mensal");
const QString kBalancePreview = QStringLiteral("^Balancete mensal de estoque");
const QString kSave = QStringLiteral("^Salvar relat");
const QString kCard = QStringLiteral("^Ficha de Movimento");
const QString kCardPreview = QStringLiteral("^Ficha de movimentação do produto");

TEST_P(DesktopJourney, StockReportsPreviewedSavedAndRunTwiceByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Has no WHERE on purpose of the seeding: every product gets the same class and cost.
        main.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSE = 1, CUSTO = 2"));
        seedLedger(main, {.code = QStringLiteral("000123"), .date = QDate(2026, 3, 2),
                          .history = QStringLiteral("Estoque Inicial"), .in = money("30")});
        seedLedger(main, {.code = QStringLiteral("000456"), .date = QDate(2026, 3, 5),
                          .history = QStringLiteral("NF:4455 OBS:COMPRA"), .in = money("12"), .invoice = 4455});
    }
    ASSERT_TRUE(startSignedIn());
    const QString pdf = m_dir.filePath(QStringLiteral("balancete.pdf"));

    step("ribbon: tab Estoque, Balancete Mensal");
    ASSERT_TRUE(openFromTabs("Estoque", "Balancete Mensal", kBalance));
    picture("60-balancete-mensal");

    step("every group, March, Video/Impressora as it is, GERAR RELATÓRIO");
    ASSERT_TRUE(press("Return"));
    // Dates are typed here with a four-digit year, day first: 1 March 2026. Both seeded rows, of 2
    // and 5 March, fall inside the period.
    ASSERT_TRUE(type("01032026"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("31032026"));
    ASSERT_TRUE(press("Return"));
    picture("61-balancete-mensal-periodo");
    ASSERT_TRUE(press("Tab Return"));
    ASSERT_TRUE(keyboardIn(kBalancePreview));
    picture("62-balancete-mensal-previa");

    step("preview: Salvar, a PDF file");
    // The page buttons of a one-page report are off: page width, whole page, print, save.
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSave));
    // Selects what the name field already holds, so that the full path replaces it instead of
    // being added to it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(pdf.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kBalancePreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kBalance));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Ficha de Movimento");
    ASSERT_TRUE(openFrom("Estoque", "Balancete Mensal", "Ficha de Movimento", kCard));
    picture("63-ficha-de-movimento");

    step("first card: 123, March");
    ASSERT_TRUE(type("000123"));
    ASSERT_TRUE(press("Tab Tab Tab"));
    ASSERT_TRUE(type("01032026"));
    // Enter in this date runs the card at once; no end date is typed.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCardPreview));
    picture("64-ficha-de-movimento-previa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCard));

    step("second card: 456, the window still open");
    // Undoes the three Tabs of the first card to get back to the code. The date typed then is not
    // entered again, and Enter in the code is enough to run the second card.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab"));
    ASSERT_TRUE(type("000456"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kCardPreview));
    picture("65-ficha-de-movimento-segunda");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCard));
    picture("66-ficha-de-movimento-aberta");

    step("VOLTAR with Esc, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Estoque", "Ficha de Movimento"));

    // QFileInfo gives size 0 for a file that does not exist, so this also fails when nothing was
    // saved.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The reports write nothing.
    fb::Connection main(settingsFor(mainDatabase()));
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ESTFIC"))->at(0).toInt(), 2);
}

} // namespace
} // namespace desktop
