// The period result from the ribbon by keyboard only, as the master user: the
// window's buttons walked by Tab, a start date typed after the end refused
// before any query, then the day's result previewed, saved as text and read
// against the ledger seeded.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"

#include <QDate>

using namespace testing_support;

namespace desktop {
namespace {

const QString kForm = QStringLiteral("^Apuração de resultado");
// The first alternative is also the title of the form, so the pattern alone cannot tell the two
// windows apart. That is why the form's ID is passed along with it below.
const QString kPreview = QStringLiteral("^(Apuração de resultado|CONTROLE DE ESTOQUE - APURAÇÃO DE RESULTADO)");

// A suite of its own, because INSTANTIATE_TEST_SUITE_P at the end names the suite whose tests it
// runs at each screen size.
class ApuraJourney : public PreviewJourney {};

// Seeds one exit row of register 3, terminal 1. Quantity and price are texts with a decimal comma,
// read by money(); cost is a plain double.
void ledgerExit(fb::Connection& main, const QDate& day, const char* code, const char* history, const char* quantity,
                const char* price, double cost, std::int64_t nota)
{
    seedLedger(main, {.code = QString::fromLatin1(code), .date = day, .history = QString::fromLatin1(history),
                      .out = money(quantity), .price = money(price), .cost = cost, .cashRegister = 3, .terminal = 1,
                      .invoice = nota});
}

// Digits as the date field takes them over a selected date.
QByteArray typed(const QDate& day)
{
    // Day, month and year without separators: 5 March 2024 becomes 05032024.
    return day.toString(QStringLiteral("ddMMyyyy")).toLatin1();
}

TEST_P(ApuraJourney, ThePeriodResultIsPreviewedByKeyboardOnly)
{
    // Yesterday, used as both ends of the period, so the report covers a single day.
    const QDate day = QDate::currentDate().addDays(-1);
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedGroup(main, {.id = 1, .code = 2, .name = QStringLiteral("CEREAIS")});
        seedProduct(main, {.id = 501, .code = QStringLiteral("000501"), .name = QStringLiteral("ARROZ 5KG"),
                           .price = money("25,90"), .cost = money("18,00"), .group = 2});
        seedProduct(main, {.id = 502, .code = QStringLiteral("000502"), .name = QStringLiteral("FEIJAO 1KG"),
                           .price = money("6,50"), .cost = money("4,00"), .group = 2});
        seedKit(main, {.id = 1, .code = QStringLiteral("K1"), .name = QStringLiteral("CESTA"), .price = money("15")});
        seedKitComponent(main, {.id = 1, .kit = QStringLiteral("K1"), .product = QStringLiteral("000502"), .quantity = 2});
        ledgerExit(main, day, "000501", "Cli:1", "2", "25,90", 18.0, 30001);
        // The kit's own row has cost zero, so the 8,00 expected in the report can only come from
        // its components.
        ledgerExit(main, day, "/K1", "KIT: CESTA", "1", "15,00", 0.0, 30001);
        // The history starts with "KIT: " and the code has no leading slash, which is how
        // kKitComponentRow tells a component from the kit's own row above.
        ledgerExit(main, day, "000502", "KIT: K1CESTA", "2", "6,50", 4.0, 30001); // the kit's component
        // 7 × 25,90 = 181,30, a figure that appears nowhere else in the expected text and so
        // betrays a row from outside the period.
        ledgerExit(main, day.addDays(-10), "000501", "Cli:1", "7", "25,90", 18.0, 29001); // before the period
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Relatórios Gerenciais, Apura Resultados");
    ASSERT_TRUE(ribbonMenuFromTabs("Relatórios", "Relatórios Gerenciais", "Apura Resultados"));
    Window form;
    ASSERT_TRUE(keyboardIn(kForm, &form));
    picture("apura-1-aberta");

    step("Tab walks the end date, GERAR RELATÓRIO, VOLTAR and back to the start date");
    // The Tab order is a ring of four: start date, end date, GERAR RELATÓRIO, VOLTAR. Two Tabs
    // here and two more below end on the start date again, ready for typing.
    ASSERT_TRUE(press("Tab Tab"));
    picture("apura-2-gerar");
    ASSERT_TRUE(press("Tab"));
    picture("apura-3-voltar");
    ASSERT_TRUE(press("Tab"));

    step("a start date after the end, typed over the start date: refused before any query");
    // Two days after yesterday is tomorrow, while the end date typed next is yesterday, so the
    // period is reversed.
    ASSERT_TRUE(type(typed(day.addDays(2)).constData()));
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(type(typed(day).constData()));
    picture("apura-4-invertida");
    // From the end date, the first Return moves to GERAR RELATÓRIO and the second presses it.
    ASSERT_TRUE(press("Return Return"));
    Window refusal;
    ASSERT_TRUE(keyboardIn(kMessage, &refusal));
    picture("apura-5-recusa");
    ASSERT_TRUE(press("Return"));
    // The refusal's ID is passed so that the wait is for the form after the message, not for the
    // message itself.
    ASSERT_TRUE(keyboardIn(kForm, nullptr, refusal.id));

    step("back on the start date: typed again over itself, Enter to GERAR RELATÓRIO and Enter");
    // Selects the refused date so that the new digits replace it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type(typed(day).constData()));
    // One Return more than before, because this time the typing starts from the start date and the
    // end date has to be passed.
    ASSERT_TRUE(press("Return Return Return"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kPreview, &preview, form.id));
    picture("apura-6-previa");
    // simplified() turns each run of spaces and line breaks into one space, so the expected lines
    // below can be written without the report's column widths.
    const QString text = savedPreview("apuracao").simplified();

    step("back: Esc from the preview and from the form, Sair Sistema");
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, form.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kForm, nullptr, preview.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(backToTabs("Relatórios", "Relatórios Gerenciais"));
    ASSERT_TRUE(press("shift+Tab space"));
    ASSERT_TRUE(ended());

    // ARROZ 2 × 25,90 at 18,00; the kit at two FEIJAO of 4,00; its component row not again.
    const QString period = day.toString(QStringLiteral("dd/MM/yyyy"));
    // Quantity, cost, sale and result follow each name. ARROZ: 2 × 18,00 = 36,00 and 2 × 25,90 =
    // 51,80, leaving 15,80. Kit: 2 × 4,00 = 8,00 against 15,00, leaving 7,00. The total is 3
    // units, 44,00, 66,80 and 22,80; a component counted again would raise it.
    for (const QString& shown :
         {QStringLiteral("PERÍODO: %1 A %1").arg(period), QStringLiteral("CENTRO DE CUSTO 0000 - KITS"),
          QStringLiteral("/K1 KIT: CESTA 1 8,00 15,00 7,00"), QStringLiteral("CENTRO DE CUSTO 0002 - CEREAIS"),
          QStringLiteral("000501 ARROZ 5KG 2 36,00 51,80 15,80"), QStringLiteral("TOTAL GERAL: 3 44,00 66,80 22,80")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("000502"))) << "a kit component";
    EXPECT_FALSE(text.contains(QStringLiteral("181,30"))) << "a day before the period";
}

// Runs the journey at both screen sizes; the tag becomes part of the test name and must therefore
// differ between them.
INSTANTIATE_TEST_SUITE_P(Screens, ApuraJourney, ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
