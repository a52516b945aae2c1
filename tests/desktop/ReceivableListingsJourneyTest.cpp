// Tab "C. Receber" by keyboard only: the issued-titles listing (a seller that
// is no number refused, then payment form CARNE, whose credit entry "0412" is
// not one of its titles), the listing by period, which closes after its
// report, and the listing per customer from a due date typed in digits; each
// preview saved as text and read against the seeded titles.

#include "PreviewJourney.h"

#include "finance/ReceivableRows.h"
#include "platform/firebird/Connection.h"
#include "support/ReceivableSeeds.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds three titles in the main database, starts the program signed in, and sends keys alone,
// awaiting each new window by its title pattern before going on. Seeding comes first because it
// also fills `numbers`, the title numbers that the saved text of the previews is later searched
// for. The two instalments fall due 25 and 27 days ahead, so a date typed between them can part
// them. After the first opening, each ribbon step names the button used before it, so the three
// listings cannot be reordered without changing those names.
const QString kIssued = QStringLiteral("^Relatório de títulos emitidos");
// Differs from kIssued only in letter case, so the preview is told from the window that opened it
// only by a case-sensitive match.
const QString kIssuedPreview = QStringLiteral("^RELATÓRIO DE TÍTULOS EMITIDOS");
const QString kByPeriod = QStringLiteral("^Títulos por Período");
const QString kByPeriodPreview = QStringLiteral("^Contas a Receber - Relatório de Titulos por Periodo");
const QString kPerCustomer = QStringLiteral("^Listagem por Cliente");
const QString kPerCustomerPreview = QStringLiteral("^RELATÓRIO DE TÍTULOS POR CLIENTE");
const QString kWarning = QStringLiteral("^Atenção");

class ReceivableListingsJourney : public PreviewJourney {};

TEST_P(ReceivableListingsJourney, IssuedTitlesAndTheListingByPeriodByKeyboardOnly)
{
    prepareStore();
    // Customer 7's two instalments in CARNE (form 4), issued this month, and a
    // current-account credit whose bare number begins with 04.
    QStringList numbers;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        const QDate today = QDate::currentDate();
        // Days are counted from today, so the due dates stay inside the periods typed later
        // whatever the day of the run. The values give 80,00 + 45,50 = 125,50, the grand total
        // expected of two listings.
        const struct {
            int issued, due;
            const char* value;
        } titles[] = {{-5, 25, "80,00"}, {-3, 27, "45,50"}};
        for (const auto& t : titles) {
            receivables::SaleTitle s;
            s.form = 4;
            s.codigo = 7;
            s.nome = QStringLiteral("JOAQUINA DAS DORES");
            s.emissao = today.addDays(t.issued);
            s.terminal = 1;
            s.caixa = 3;
            s.nfiscal = 4100;
            // The expected number comes from titleNumber applied to what the seeding returned, so
            // none is written out by hand. numbers[0] is the title due in 25 days, numbers[1] the
            // one due in 27.
            numbers << receivables::titleNumber(4, seedSaleTitle(main, money(t.value), today.addDays(t.due), s));
        }
        // Issued between the same days as the instalments, so its date would not keep it out of
        // the listing. Counted by mistake, its 30,00 would turn the total into 155,50.
        seedTitle(main, {.id = 412, .duplicata = QStringLiteral("0412"), .codigo = 7, .emissao = today.addDays(-2),
                         .baixa = today.addDays(-2), .valor = money("30,00")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: C. Receber, Listagem de Dup emitidas");
    ASSERT_TRUE(openFromTabs("C. Receber", "Listagem de Dup emitidas", kIssued));
    picture("93-titulos-emitidos");

    step("seller \"x\": refused before the query");
    ASSERT_TRUE(mnemonic("alt+v"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("x"));
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kWarning));
    picture("94-titulos-emitidos-vendedor");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kIssued));

    step("seller 0, Enter to the payment forms, Down twice to CARNE, Enter, Enter: the preview");
    // There is no Ctrl+A this time: once the warning closes, the refused text must be selected in
    // the seller field, or the 0 would be added to the x.
    ASSERT_TRUE(type("0"));
    ASSERT_TRUE(press("Return Down Down Return Return"));
    ASSERT_TRUE(keyboardIn(kIssuedPreview));
    picture("95-titulos-emitidos-previa");
    // simplified() folds runs of blanks and line breaks into one space, so a label and its amounts
    // can be matched without knowing the column widths.
    const QString issued = savedPreview("titulos-emitidos").simplified();
    EXPECT_TRUE(issued.contains(numbers[0])) << issued.toStdString();
    EXPECT_TRUE(issued.contains(numbers[1])) << issued.toStdString();
    EXPECT_FALSE(issued.contains(QStringLiteral("0412"))) << issued.toStdString();
    EXPECT_TRUE(issued.contains(QStringLiteral("FORMA: 04 - CARNE"))) << issued.toStdString();
    EXPECT_TRUE(issued.contains(QStringLiteral("TOTAL GERAL 125,50 0,00"))) << issued.toStdString();
    ASSERT_TRUE(keyboardIn(kIssuedPreview));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kIssued));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kIssued));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Listagem de Dup por periodo");
    ASSERT_TRUE(openFrom("C. Receber", "Listagem de Dup emitidas", "Listagem de Dup por periodo", kByPeriod));
    picture("96-titulos-periodo");

    step("due dates from 30 days ago to 60 days ahead, CARNE, Video/Impressora, Imprimir");
    const QDate today = QDate::currentDate();
    // Eight digits without separators: 2 March 2026 is typed as 02032026.
    ASSERT_TRUE(type(today.addDays(-30).toString(QStringLiteral("ddMMyyyy")).toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type(today.addDays(60).toString(QStringLiteral("ddMMyyyy")).toUtf8().constData()));
    ASSERT_TRUE(mnemonic("alt+t"));
    ASSERT_TRUE(press("Down Tab Tab Tab Right"));
    picture("97-titulos-periodo-preenchido");
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(keyboardIn(kByPeriodPreview));
    picture("98-titulos-periodo-previa");
    const QString byPeriod = savedPreview("titulos-periodo").simplified();
    EXPECT_TRUE(byPeriod.contains(numbers[0])) << byPeriod.toStdString();
    EXPECT_TRUE(byPeriod.contains(QStringLiteral("TOTAL GERAL 125,50 0,00"))) << byPeriod.toStdString();
    ASSERT_TRUE(keyboardIn(kByPeriodPreview));

    step("Esc from the preview: the window has closed itself");
    ASSERT_TRUE(press("Escape"));
    // One Escape must end both windows, unlike the issued listing, which comes back after its
    // preview and needs a second Escape.
    ASSERT_TRUE(gone(kByPeriod));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Listagem de Dup por clientes");
    ASSERT_TRUE(openFrom("C. Receber", "Listagem de Dup por periodo", "Listagem de Dup por clientes", kPerCustomer));
    picture("98a-titulos-por-cliente");

    step("every customer, Enter; \"Vencimentos a partir de\" typed in digits, between the two due dates; GERAR");
    const QDate dueFrom = today.addDays(26);
    ASSERT_TRUE(press("Return"));
    // Here the year has two digits. Taken as 19yy, the date would let the title due in 25 days
    // through, so the check that it is absent also covers the century.
    ASSERT_TRUE(type(dueFrom.toString(QStringLiteral("ddMMyy")).toLatin1().constData()));
    picture("98b-titulos-por-cliente-preenchido");
    ASSERT_TRUE(mnemonic("alt+g"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kPerCustomerPreview, &preview));
    const QString perCustomer = savedPreview("titulos-por-cliente").simplified();
    EXPECT_TRUE(perCustomer.contains(QStringLiteral("VENCIMENTOS A PARTIR DE: ")
                                     + dueFrom.toString(QStringLiteral("dd/MM/yy"))))
        << perCustomer.toStdString();
    EXPECT_TRUE(perCustomer.contains(numbers[1])) << "due the day after the date typed\n" << perCustomer.toStdString();
    EXPECT_FALSE(perCustomer.contains(numbers[0])) << "due the day before the date typed\n" << perCustomer.toStdString();
    ASSERT_TRUE(keyboardIn(kPerCustomerPreview));

    step("Esc from the preview back to the window, Esc closes it");
    ASSERT_TRUE(press("Escape"));
    // The preview's id is handed over so that the wait is for another window than the one just
    // left.
    ASSERT_TRUE(keyboardIn(kPerCustomer, nullptr, preview.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kPerCustomer));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Listagem de Dup por clientes"));
}

// The whole journey runs once per screen size, and the size's tag becomes the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Screens, ReceivableListingsJourney,
                         ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
