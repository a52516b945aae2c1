// Tab "C. Pagar" by keyboard only: titles falling due (a supplier code that is
// no number refused, then supplier 10's open titles, the dark header) and
// titles settled (the light header); each window closes after its report,
// whose preview is saved as text and read against the seeded titles.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds three titles with dates counted back from today, then produces two reports by keyboard and
// reads each as text saved from its preview. The seeded amounts are chosen so that a total shows
// which titles went into it. The first half checks the supplier filter, the second how the date
// field takes repeated typing; the second report is opened from the ribbon button that the first
// left in use.
const QString kByDue = QStringLiteral("^TITULOS POR PERIODO");
const QString kByDuePreview = QStringLiteral("^Contas a Pagar - Títulos por Período");
const QString kSettled = QStringLiteral("^TITULOS BAIXADOS");
const QString kSettledPreview = QStringLiteral("^Contas a Pagar - Relatório de Baixa");
const QString kWarning = QStringLiteral("^Atenção");

// Gives the journey a suite of its own, to which the two screen sizes at the end are attached.
class PayableListingsJourney : public PreviewJourney {};

// Supplier 10's two open titles and supplier 20's settled one, all falling
// due within the windows' default period (the last 30 days).
void seedPayables(const QString& database)
{
    fb::Connection main(settingsFor(database));
    seedSupplier(main, {1, 10, QStringLiteral("ALFA MATERIAIS")});
    seedSupplier(main, {2, 20, QStringLiteral("BETA DISTRIBUIDORA")});
    // Every date is an offset from the current day, so the titles stay inside the default period
    // on whatever day the test runs.
    const QDate today = QDate::currentDate();
    const struct {
        int id;
        const char* number;
        int supplier;
        int due;
        bool settled;
        const char* value;
    } titles[] = {{1, "NF100-1", 10, -10, false, "100,00"}, {2, "NF200-1", 20, -10, true, "50,25"},
                  {3, "NF100-2", 10, -5, false, "200,10"}};
    // The settled title is paid nine days ago, one day after it fell due, and carries interest;
    // the open ones have neither a settlement date nor interest. All are issued 40 days ago,
    // outside the 30-day period, so a report that filtered by issue date would find none of them.
    for (const auto& t : titles)
        seedPayable(main, {.id = t.id, .title = QString::fromLatin1(t.number), .supplier = t.supplier,
                           .issued = today.addDays(-40), .due = today.addDays(t.due),
                           .settled = t.settled ? std::optional(today.addDays(-9)) : std::nullopt,
                           .value = money(t.value),
                           .interest = t.settled ? std::optional(money("1,50")) : std::nullopt});
}

TEST_P(PayableListingsJourney, TitlesFallingDueAndSettledByKeyboardOnly)
{
    prepareStore();
    seedPayables(mainDatabase());
    ASSERT_TRUE(startSignedIn());

    step("ribbon: C. Pagar, Titulos por Periodo");
    ASSERT_TRUE(openFromTabs("C. Pagar", "Titulos por Periodo", kByDue));
    picture("99-pagar-periodo");

    step("supplier \"1x\": refused, never every supplier");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("ctrl+a"));
    // Starts with a digit, so a reading that stopped at the first letter would take it for
    // supplier 1.
    ASSERT_TRUE(type("1x"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kWarning));
    picture("100-pagar-periodo-fornecedor");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kByDue));

    step("supplier 10, GERAR RELATÓRIO: the preview of its open titles");
    // Typed without ctrl+a: after the refusal the field has to let new text replace "1x", or the
    // header checked below would not name supplier 10.
    ASSERT_TRUE(type("10"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kByDuePreview));
    picture("101-pagar-periodo-previa");
    // Folding line breaks and column padding into single blanks lets the checks look for a heading
    // or a total as one plain phrase.
    const QString byDue = savedPreview("pagar-periodo").simplified();
    EXPECT_TRUE(byDue.contains(QStringLiteral("Fornecedor: 10 - ALFA MATERIAIS | Situação: So em aberto")))
        << byDue.toStdString();
    EXPECT_TRUE(byDue.contains(QStringLiteral("NF100-2"))) << byDue.toStdString();
    EXPECT_FALSE(byDue.contains(QStringLiteral("NF200-1"))) << byDue.toStdString();
    // 100,00 + 200,10 = 300,10, with no interest on open titles; supplier 20's 50,25 would show up
    // in this sum.
    EXPECT_TRUE(byDue.contains(QStringLiteral("TOTAL GERAL 300,10 0,00"))) << byDue.toStdString();
    ASSERT_TRUE(keyboardIn(kByDuePreview));

    step("Esc from the preview: the window has closed itself");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kByDue));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Titulos Baixados");
    ASSERT_TRUE(openFrom("C. Pagar", "Titulos por Periodo", "Titulos Baixados", kSettled));
    picture("102-pagar-baixados");

    step("the first date typed, Enter; back to it, another date typed; back again, the same date typed again");
    const QDate today = QDate::currentDate();
    // Digits only, day first: 5 January 2027 would be 05012027. The array is a named variable so
    // that the pointer from constData() stays valid while the keys are typed.
    const QByteArray first = today.addDays(-20).toString(QStringLiteral("ddMMyyyy")).toLatin1();
    const QByteArray from = today.addDays(-12).toString(QStringLiteral("ddMMyyyy")).toLatin1();
    ASSERT_TRUE(type(first.constData()));
    // Leaves the date and comes back, so the next typing has to replace a date already entered;
    // the Tab and Shift+Tab below do the same again with an unchanged date.
    ASSERT_TRUE(press("Return shift+Tab"));
    ASSERT_TRUE(type(from.constData()));
    ASSERT_TRUE(press("Tab shift+Tab"));
    ASSERT_TRUE(type(from.constData()));

    step("every type, GERAR RELATÓRIO");
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kSettledPreview));
    picture("103-pagar-baixados-previa");
    const QString settled = savedPreview("pagar-baixados").simplified();
    // The period begins on the date typed, whatever piece each entry into the date had selected.
    const QString period = QStringLiteral("Período: %1 a %2")
                               .arg(today.addDays(-12).toString(QStringLiteral("dd/MM/yyyy")),
                                    today.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(settled.contains(period)) << settled.toStdString();
    EXPECT_TRUE(settled.contains(QStringLiteral("Tipo: 000 Todos"))) << settled.toStdString();
    EXPECT_TRUE(settled.contains(QStringLiteral("NF200-1"))) << settled.toStdString();
    // Value and interest of the one settled title; an open title let in would raise the first
    // figure.
    EXPECT_TRUE(settled.contains(QStringLiteral("TOTAL GERAL 50,25 1,50"))) << settled.toStdString();
    ASSERT_TRUE(keyboardIn(kSettledPreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kSettled));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Pagar", "Titulos Baixados"));
}

// Two runs of the same journey, each named after its screen size.
INSTANTIATE_TEST_SUITE_P(Screens, PayableListingsJourney,
                         ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
