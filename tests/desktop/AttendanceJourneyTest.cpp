// Sales per attendant from the ribbon by keyboard only: the window opens on
// the latest register and this terminal, the text goes to the viewer, which
// saves it for the checks below.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

const QString kForm = QStringLiteral("^Atendimento por vendedor");
const QString kViewer = QStringLiteral("^Visualizador");
const QString kSaveAs = QStringLiteral("^Salvar como");

TEST_P(DesktopJourney, AttendanceTextIsShownByKeyboardOnly)
{
    prepareStore();
    {
        // Closed at the end of the block, before the program opens the same database.
        fb::Connection main(settingsFor(mainDatabase()));
        seedSeller(main, {.id = 1, .code = 7, .name = QStringLiteral("MARIA")});
        // This row must lose to the later one with the same receipt, so its discount of 10 differs
        // from the 20 there and shows which of the two was used.
        seedSale(main, {.id = 1, .receipt = 30001, .cashRegister = 3, .customer = QStringLiteral("PADARIA CENTRAL"),
                        .seller = 7, .value = money("100,00"), .discount = 10.0});
        seedSale(main, {.id = 2, .receipt = 30002, .cashRegister = 3, .customer = QStringLiteral("JOSE"), .seller = 7,
                        .value = money("25,50")});
        // No seller 99 is seeded here, so this sale has to appear under NAO IDENTIFICADO and still
        // count in the totals.
        seedSale(main, {.id = 3, .receipt = 30003, .cashRegister = 3, .seller = 99, .value = money("8,00")});
        // The first sale recorded again, later: it counts once, by this row.
        seedSale(main, {.id = 4, .receipt = 30001, .cashRegister = 3, .customer = QStringLiteral("PADARIA CENTRAL"),
                        .seller = 7, .value = money("100,00"), .discount = 20.0});
        // Another terminal's sale in the same register.
        seedSale(main, {.id = 5, .receipt = 30004, .cashRegister = 3, .customer = QStringLiteral("OUTRO TERMINAL"),
                        .seller = 7, .value = money("50,00"), .terminal = 2});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios Gerenciais, Atendimento vendedor p/caixa");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Atendimento vendedor p/caixa"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("94-atendimento");

    step("register 3 to 3 and terminal 1 as the window opens; Alt+A to the attendant, Tab to GERAR RELATÓRIO");
    // The register and terminal fields are skipped and keep what the window proposed, which is
    // itself checked in the saved text.
    ASSERT_TRUE(mnemonic("alt+a"));
    ASSERT_TRUE(press("Tab space"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("95-atendimento-texto");

    step("the viewer's text saved through its Salvar");
    // Two steps backwards from where the viewer puts the keyboard reach Salvar, and space presses
    // it.
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kSaveAs));
    // Typed without an extension; the file is opened further down as atendimento.doc, so the
    // viewer has to add it.
    ASSERT_TRUE(type(QDir(m_base).filePath(QStringLiteral("atendimento")).toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));

    step("back: Esc from the viewer and from the form, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios Gerenciais"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // Opened once the program has ended, so the file is complete.
    QFile file(QDir(m_base).filePath(QStringLiteral("atendimento.doc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read as Latin-1, one byte for each character, so the column spacing below can be compared
    // exactly.
    const QString text = QString::fromLatin1(file.readAll());
    // Receipt 30001 counts with its later discount: 100,00 less 20,00 is 80,00. With 25,50 that
    // makes 105,50 for MARIA, and the 8,00 of seller 99 brings the whole to 113,50 over three
    // sales. The customer's name is cut to ten characters, "PADARIA CE".
    for (const char* shown : {"Cx.: 0000003 a 0000003", "Terminal: 1", "Operador: 7/MARIA",
                              "30001 PADARIA CE -20,00         80,00", "30002 JOSE", "105,50",
                              "Operador: 99/NAO IDENTIFICADO", "Total Ated. 3", "113,50"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("-10,00"))) << "the sale's older row";
    // Same register, terminal 2: filtering by register alone would let this sale in and add 50,00.
    EXPECT_FALSE(text.contains(QStringLiteral("OUTRO TERMINAL"))) << "another terminal's sale";
}

} // namespace
} // namespace desktop
