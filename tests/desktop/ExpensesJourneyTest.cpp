// The cost centres from the ribbon's "Cadastros": a new one under the code
// offered. The store expenses report from "Relatórios": a range typed
// backwards is swapped, the report previewed and saved as text.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QDir>
#include <QFile>
#include <QThread>

using namespace testing_support;

namespace desktop {
namespace {

// Two journeys share these patterns: one adds a cost centre and checks its row in the database,
// the other runs the expenses report and checks the text it saves. Each seeds its rows before the
// program starts. kPreview also matches the title of the report form, so the window name alone
// cannot tell the two apart. The second journey therefore keeps the id of each window and passes
// it to keyboardIn() as the one to leave out.
const QString kForm = QStringLiteral("^Relatório de despesas");
const QString kPreview = QStringLiteral("^(Relatório de despesas|RELATÓRIO DE DESPESAS)");
const QString kSave = QStringLiteral("^Salvar relatório");
const QString kCentres = QStringLiteral("^Centro de Custo Despesas");

TEST_P(DesktopJourney, ACostCentreIsAddedUnderTheCodeOfferedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The id and the code differ on purpose: the 5 expected below follows from code 4, while
        // counting on from id 1 would give 2.
        seedCostCentre(main, {.id = 1, .code = 4, .name = QStringLiteral("ALUGUEL")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Centro de custos despesas");
    ASSERT_TRUE(openFromTabs("Cadastros", "Centro de custos despesas", kCentres));
    picture("68-centros");

    step("Novo offers 5; a name; Confirme");
    ASSERT_TRUE(mnemonic("alt+n"));
    // Novo leaves the focus on the offered code; Tab keeps that code and moves on to the name.
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(type("limpeza"));
    picture("69-centros-novo");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kCentres));
    picture("70-centros-gravado");

    step("Retornar");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(gone(kCentres));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Cadastros", "Centro de custos despesas"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows = main.query(QStringLiteral("SELECT CODIGO, NOME FROM CENTROCUSTO ORDER BY CODIGO"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at(0).toInt(), 5);
    EXPECT_EQ(rows[1].at(1).toString().trimmed(), QStringLiteral("LIMPEZA"));
}

TEST_P(DesktopJourney, TheExpensesOfARangeOfRegistersArePreviewedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedCostCentre(main, {.id = 1, .code = 1, .name = QStringLiteral("ALUGUEL")});
        // Registers 3 and 4 are inside the range and 9 is outside. One row of register 4 belongs
        // to terminal 2, which must not keep it out of the report, and one has no cost centre,
        // which the report shows as centre 0.
        const struct {
            int caixa, terminal;
            std::optional<int> ccusto;
            const char* historico;
            const char* valor;
        } rows[] = {{3, 1, 1, "ALUGUEL MARCO", "900.00"},
                    {4, 2, 1, "ALUGUEL OUTRO TERMINAL", "100.00"},
                    {4, 1, std::nullopt, "Desconto Cupom 040007", "2.50"},
                    {9, 1, 1, "FORA DA FAIXA", "777.00"}};
        for (const auto& r : rows)
            seedExpense(main, {.date = QDate(2026, 3, 10), .cashRegister = r.caixa, .terminal = r.terminal,
                               .costCentre = r.ccusto, .history = QString::fromLatin1(r.historico),
                               .value = money(r.valor)});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios de Caixa, Relatório de despesas");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios de Caixa", "Relatório de despesas"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("64-despesas");

    step("registers 4 to 3, Enter to GERAR RELATÓRIO, Enter");
    // The first register gets 4 and the last one 3, so the heading "CAIXAS: 3 A 4" can only come
    // from the swap.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("4"));
    ASSERT_TRUE(press("Tab Tab ctrl+a"));
    ASSERT_TRUE(type("3"));
    picture("65-despesas-faixa");
    ASSERT_TRUE(press("Return Return"));
    Window preview;
    // Without form.id the wait could end at once on the form itself, before the preview is up.
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("66-despesas-previa");

    step("the preview saved as text");
    ASSERT_TRUE(press("Tab Tab Tab space"));
    ASSERT_TRUE(keyboardIn(kSave));
    const QString path = QDir(m_base).filePath(QStringLiteral("despesas.txt"));
    ASSERT_TRUE(type(path.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    // Waits up to 50 × 100 ms, 5 seconds. Running out is not reported here; the open() below fails
    // instead.
    for (int i = 0; i < 50 && !QFile::exists(path); ++i)
        QThread::msleep(100);
    QThread::msleep(200); // written whole
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());

    step("back: Esc from the preview, the range swapped in the form, Esc");
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, form.id));
    ASSERT_TRUE(press("Escape"));
    // The preview's title may match kForm too, so its id is excluded to be sure that Escape really
    // closed it.
    ASSERT_TRUE(keyboardIn(kForm, nullptr, preview.id));
    picture("67-despesas-trocada");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios de Caixa"));
    // One step back from the tabs lands on the button that ends the program, which ended() then
    // confirms.
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // Centre 1 adds up to 900,00 + 100,00 = 1.000,00; with the 2,50 that has no centre the total
    // is 1.002,50. Had register 9 slipped in, its 777,00 would change both the centre's sum and
    // the total.
    for (const char* shown : {"CAIXAS: 3 A 4", "CENTRO DE CUSTO 0 - SEM CENTRO DE CUSTO", "CENTRO DE CUSTO 1 - ALUGUEL",
                              "ALUGUEL OUTRO TERMINAL", "1.000,00", "2,50", "1.002,50"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("FORA DA FAIXA")));
}

} // namespace
} // namespace desktop
