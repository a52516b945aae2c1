// The best sellers from the ribbon by keyboard only: the window walked round
// by Tab, a start date typed wrongly once, the 40-column text sent where
// Cupom.INI says (a port, here a file, with the drawer kick after it), then
// the banded report previewed and saved as text.

#include "FocusWalkJourney.h"

#include "platform/firebird/Connection.h"
#include "pos/SaleWriter.h"
#include "support/SalesAsWritten.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

// Runs the best sellers list through both of its outputs and compares them with the same seeded
// sales. The printer port is replaced by an ordinary file named in Cupom.INI, which has to be
// written before the application starts. Port file and saved report are examined after the session
// has ended, against totals worked out from the seed: 4 × 24,90 = 99,60 and 3 × 8,49 = 25,47,
// together 125,07.
const QString kForm = QStringLiteral("^Produtos mais vendidos");

// Yesterday, register 2 of terminal 1: 4 × 000123 at 24,90 and 3 × 000456 at
// 8,49; 000789 sold long before the default period.
void seedSales(fb::Connection& main)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const struct {
        QDate day;
        std::int64_t tipbaixa;
        std::vector<PedidoLine> lines;
    } sales[] = {
        {yesterday, 11, {soldLine(1, "000123", "4", "24,90"), soldLine(2, "000456", "3", "8,49")}},
        {yesterday.addDays(-90), 12, {soldLine(1, "000789", "9", "15,90")}},
    };
    // The sales go through the application's own sale writer rather than plain inserts, so the
    // report reads rows as a concluded sale leaves them. The two sales carry different tipbaixa
    // numbers, 11 and 12.
    for (const auto& sale : sales) {
        const pos::ConcludedSale s = cashSale(sale.day, 2, sale.tipbaixa, 1, QStringLiteral("0"), sale.lines);
        pos::writeConcludedSale(main, s);
    }
}

// Adds nothing to its base; it gives these tests a suite name of their own, to which the screen
// sizes at the end of the file are bound.
class CurvaAbc : public FocusWalkJourney {};

TEST_P(CurvaAbc, BestSellersGoToThePortAndToTheReportByKeyboardOnly)
{
    prepareStore();
    // Cupom.INI is placed in the folder of the main database.
    const QString settings = QFileInfo(mainDatabase()).absolutePath();
    const QString port = QDir(m_base).filePath(QStringLiteral("porta-lpt"));
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedSales(main);
        // Creates the port file empty. The wait after MATRICIAL depends on that, as it takes a
        // size above zero for the sign that printing has begun.
        QFile device(port);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        // Settings go by line position: index 9 is the tenth line and index 14 the fifteenth,
        // which holds the port's path. The other lines stay empty but must be there to keep the
        // count.
        QStringList cupom(19, QString());
        cupom[9] = QStringLiteral("Informa porta");
        cupom[14] = port;
        QFile ini(QDir(settings).filePath(QStringLiteral("Cupom.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((cupom.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios Gerenciais, Curva ABC");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Curva ABC"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("100-curva-abc");

    step("Tab round: both dates, MATRICIAL, RELATÓRIO, VOLTAR");
    ASSERT_TRUE(tabWalk(5));

    step("a start date typed over the date, wrongly: refused naming it, the focus back there");
    ASSERT_TRUE(press("ctrl+a"));
    // Day 32 of month 13 cannot be a date in any year.
    ASSERT_TRUE(type("32132026"));
    ASSERT_TRUE(mnemonic("alt+m"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("101-curva-abc-data-recusada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));
    ASSERT_TRUE(press("ctrl+a"));
    // Thirty days back takes in yesterday's sale and leaves out the one of 90 days earlier, which
    // is why 000789 must appear in neither output.
    ASSERT_TRUE(type(QDate::currentDate().addDays(-30).toString(QStringLiteral("ddMMyyyy")).toUtf8().constData()));

    step("MATRICIAL: the text on the port, the window stays");
    ASSERT_TRUE(mnemonic("alt+m"));
    QFile device(port);
    // Looks every 100 ms for up to 20 s. A new QFileInfo is made each time, so no cached size is
    // read. If time runs out the loop just ends, and the checks on the content fail later.
    for (QDeadlineTimer wait(20000); QFileInfo(port).size() == 0 && !wait.hasExpired();)
        QThread::msleep(100);
    QThread::msleep(300); // the drawer kick follows in an opening of its own
    ASSERT_TRUE(keyboardIn(kForm));

    step("RELATÓRIO: the preview, saved as text; the window closes after it");
    ASSERT_TRUE(mnemonic("alt+r"));
    Window preview;
    // The preview's title matches the same pattern as the form, so the form's id is passed to tell
    // them apart.
    ASSERT_TRUE(keyboardIn(kForm, &preview, form.id));
    picture("102-curva-abc-previa");
    const QString report = savedPreview("curva-abc");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: back to the tabs, Sair Sistema");
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios Gerenciais"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    const QByteArray sent = device.readAll();
    // The quantity is the sum 4 + 3 over both products.
    for (const char* shown : {"50 PRODUTOS MAIS VENDIDOS\r\n", "000123               4 ARROZ TIPO 1 5KG\r\n",
                              "000456               3 FEIJAO CARIOCA 1K\r\n", "Quantidade: 7\r\n",
                              "Valor total: 125,07\r\n"})
        EXPECT_TRUE(sent.contains(shown)) << shown << '\n' << sent.toStdString();
    EXPECT_FALSE(sent.contains("000789")) << "a sale before the period";
    // The kick must follow the whole text. A failure prints the last 20 bytes in hex, since they
    // are not readable characters.
    EXPECT_TRUE(sent.endsWith("\x1B\x76\x8C\r\n")) << sent.right(20).toHex().toStdString();

    for (const char* shown : {"000123", "ARROZ TIPO 1 5KG", "99,60", "000456", "25,47", "125,07"})
        EXPECT_TRUE(report.contains(QString::fromLatin1(shown))) << shown << '\n' << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("000789")));
}

// Runs the journey once for each screen size, with the size's tag as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Screens, CurvaAbc, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return info.param.tag().toStdString(); });

} // namespace
} // namespace desktop
