// The freight report from the ribbon's "Relatórios" by keyboard only: a
// register typed with a letter is refused, a reversed range is swapped, and
// the text shown in the viewer is saved through its own "Salvar" and read.

#include "DesktopKit.h"
#include "JourneySales.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace testing_support;

namespace desktop {
namespace {

// These patterns are matched against window titles. The caret ties each one to the start, so
// whatever follows in the title may vary.
const QString kForm = QStringLiteral("^Relatorio de frete");
const QString kViewer = QStringLiteral("^Visualizador");
const QString kSaveAs = QStringLiteral("^Salvar como");
// Either spelling of the title satisfies the wait for the refusal.
const QString kRefusal = QStringLiteral("^(ATENÇÃO|Atenção)");

// A sale of one rice on `caixa` of `terminal` with `surcharge` added at the close.
void sellWithFreight(fb::Connection& main, int caixa, int terminal, int tipbaixa, const char* surcharge)
{
    // The goods always come to 25,00, so a report that summed whole sales instead of surcharges
    // would show: register 12 would read 57,50, not 7,50.
    sellOnRegister(main, caixa, terminal, tipbaixa, {soldLine(1, "000123", "ARROZ TIPO 1 5KG", "1", "25,00")},
                   money(surcharge));
}

// The sales are written first, then the report is driven by keys and the saved file is compared
// with sums worked out by hand: 5,00 + 2,50 = 7,50 for register 12, 0,00 for 13 and 1.234,50 for
// 15, in all 1.242,00.
TEST_P(DesktopJourney, FreightPerRegisterIsShownByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        sellWithFreight(main, 12, 1, 1, "5,00");
        // Register 12 of another terminal adds to the same line.
        sellWithFreight(main, 12, 2, 1, "2,50");
        // A register that sold without freight must still get its line, with 0,00.
        sellWithFreight(main, 13, 1, 2, "0");
        sellWithFreight(main, 15, 1, 3, "1.234,50");
        // Register 16 lies just past the range asked for; its 99,00 would lift the total to
        // 1.341,00 if the upper bound leaked.
        sellWithFreight(main, 16, 1, 4, "99,00");
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatorio de Frete");
    ASSERT_TRUE(openFromTabs("Relatórios", "Relatorio de Frete", kForm));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("frete-01");

    step("Tab through the pickers to VISUALIZAR RELATORIO and back");
    ASSERT_TRUE(press("Tab"));
    picture("frete-02-botao-caixa");
    ASSERT_TRUE(press("Tab Tab Tab"));
    picture("frete-03-visualizar");
    ASSERT_TRUE(press("Tab"));
    picture("frete-04-voltar");
    // Five steps back undo the 1 + 3 + 1 Tabs above, so the typing that follows lands in the first
    // register field.
    ASSERT_TRUE(press("shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab"));

    step("a register typed with a letter: refused, the field focused again");
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("15a"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("12"));
    // The first Return leaves the second register field for the button, the second presses it.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kRefusal));
    picture("frete-05-caixa-invalido");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kForm));

    step("registers 15 to 12, Enter to VISUALIZAR RELATORIO, Enter: the viewer");
    // No Tab is pressed after the refusal: this works only if the focus is back in the first
    // field, where the selected "15a" is typed over.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("15"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("12"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("frete-06-texto");

    step("the viewer's text saved through its Salvar");
    ASSERT_TRUE(press("shift+Tab shift+Tab space"));
    ASSERT_TRUE(keyboardIn(kSaveAs));
    // The name is typed without an ending; the file read below is frete.doc.
    ASSERT_TRUE(type(QDir(m_base).filePath(QStringLiteral("frete")).toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));

    step("back: Esc from the viewer (the range swapped in the form) and from the form, Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm));
    picture("frete-07-faixa-trocada");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Relatórios", "Relatorio de Frete"));

    QFile file(QDir(m_base).filePath(QStringLiteral("frete.doc")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The viewer saves rich text: each line of the document ends in "\par".
    const QStringList lines = QString::fromLatin1(file.readAll())
                                  .remove(QStringLiteral("\\par"))
                                  .split(QRegularExpression(QStringLiteral("\r?\n")));
    // QStringList::contains compares whole lines, so the blanks between the columns count as much
    // as the figures.
    for (const QString& shown : {QStringLiteral("Caixas de 00012 a 00015"),
                                 QStringLiteral(" 00012                        7,50"),
                                 QStringLiteral(" 00013                        0,00"),
                                 QStringLiteral(" 00015                    1.234,50"),
                                 QString(26, u' ') + QStringLiteral("1.242,00")})
        EXPECT_TRUE(lines.contains(shown)) << shown.toStdString() << '\n' << lines.join(u'\n').toStdString();
    // Here the lines are joined first, so the number is found anywhere in the text, not just as a
    // whole line.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("00016"))) << "a register out of the range";
}

} // namespace
} // namespace desktop
