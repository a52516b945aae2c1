// Tab "Ord de Serviço" by keyboard: the service price list (a new service by
// Enter from field to field), the services report of concluded orders over a
// period typed date by date with a commission, and the chooser printing an
// order found by its number.

#include "PreviewJourney.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds two service orders that differ in stage, conclusion date and customer, then visits three
// windows of one ribbon tab in turn and reads the database at the end. The services report is
// checked on its saved preview text, where the concluded order's customer must appear and the open
// one's must not. The price list is checked through the rows left in SERVICO after the program has
// been closed. Both the report and the chooser depend on the seeded orders, so seeding has to come
// before the program starts.
const QString kPriceList = QStringLiteral("^Cadastro de serviços");
const QString kReport = QStringLiteral("^Relatório de serviços");
const QString kReportPreview = QStringLiteral("^RELATORIO DE SERVICOS");
const QString kChooser = QStringLiteral("^\\.: Imprimir Ordem de Serviços");
const QString kOrderPreview = QStringLiteral("^Ordem de serviço");
// The input window carries the program's name.
const QString kInput = QStringLiteral("^Vendiro 26$");
// The listing's warning box.
const QString kWarning = QStringLiteral("^Atenção");

// Two orders of technician 5: 41 open, 42 concluded three days ago (within the report's default period).
void seedOrders(const QString& database)
{
    fb::Connection main(settingsFor(database));
    // The orders refer to their technician by this code, as text, so the seller is seeded ahead of
    // them.
    seedSeller(main, {.code = 5, .name = QStringLiteral("JOAO TECNICO")});
    const struct {
        int code;
        const char* status;
        const char* customer;
    } orders[] = {{41, "1", "MARIA DA SILVA"}, {42, "8", "PEDRO SOUZA"}};
    // Stage 8 goes with a conclusion date three days back, stage 1 with none. The date is relative
    // to today so that it falls inside the period typed later, from five days ago to yesterday.
    for (const auto& o : orders)
        seedServiceOrder(main, {.code = o.code, .status = QString::fromLatin1(o.status),
                                .technician = QStringLiteral("5"), .customer = QString::fromLatin1(o.customer),
                                .entered = QDate(2026, 3, 2),
                                .concluded = o.code == 42 ? std::optional(QDate::currentDate().addDays(-3)) : std::nullopt,
                                .equipment = QStringLiteral("NOTEBOOK"), .defect = QStringLiteral("NAO LIGA")});
    // Both orders get the same items, 2 x 617,28 = 1.234,56 in services and 3 x 12,35 = 37,05 in
    // parts, so nothing in the items tells them apart in the report.
    for (int code : {41, 42}) {
        seedServiceOrderService(main, {.order = code, .name = QStringLiteral("TROCA DE TELA"), .quantity = money("2"),
                                       .price = money("617,28")});
        seedServiceOrderPart(main, {.order = code, .product = QStringLiteral("000123"), .quantity = money("3"),
                                    .price = money("12,35")});
    }
}

class ServiceReportsJourney : public PreviewJourney {};

TEST_P(ServiceReportsJourney, ServicePriceListAndServicesReportByKeyboardOnly)
{
    prepareStore();
    seedOrders(mainDatabase());
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Ord de Serviço, Cadastro de Serviços");
    ASSERT_TRUE(openFromTabs("Ord de Serviço", "Cadastro de Serviços", kPriceList));
    picture("80-servicos-vazio");

    step("a new service: code, Enter, description, Enter, value, Enter on SALVAR");
    ASSERT_TRUE(type("t1"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("troca de tela"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("150,00"));
    ASSERT_TRUE(press("Return"));
    picture("81-servicos-preenchido");
    // The Enter before this one only moved from the value to SALVAR; this one presses it.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPriceList));
    picture("82-servicos-gravado");

    step("a negative value is refused");
    ASSERT_TRUE(mnemonic("alt+n"));
    ASSERT_TRUE(type("t2"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("revisao"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("-1"));
    // The first Enter leaves the value and the second presses SALVAR. The notice is awaited after
    // both, and T2 must not reach the table.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("83-servicos-valor-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPriceList));

    step("Esc asks before dropping the refused service, F3 answers yes and closes");
    ASSERT_TRUE(press("Escape"));
    // The refused entry is still in the fields, so closing has to ask first. Without this wait, F3
    // could be sent before the question is there to take it.
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("84-servicos-descartar");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(gone(kPriceList));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Listagem Serviços");
    ASSERT_TRUE(openFrom("Ord de Serviço", "Cadastro de Serviços", "Listagem Serviços", kReport));
    picture("84-relatorio-servicos");

    step("stage 08; Alt+P, the first date, Tab past the last date's tick, the last date; commission 10, Enter: "
         "the preview");
    const QDate from = QDate::currentDate().addDays(-5);
    const QDate to = QDate::currentDate().addDays(-1);
    // End jumps to the last stage in the list, which is 08, the stage of order 42.
    ASSERT_TRUE(press("End"));
    ASSERT_TRUE(mnemonic("alt+p"));
    // The first date is typed with a four-digit year and the second with a two-digit one, so both
    // ways of entry are covered: 2 March 2026 would be 02032026 or 020326.
    ASSERT_TRUE(type(from.toString(QStringLiteral("ddMMyyyy")).toLatin1().constData()));
    ASSERT_TRUE(press("Tab Tab"));
    ASSERT_TRUE(type(to.toString(QStringLiteral("ddMMyy")).toLatin1().constData()));
    ASSERT_TRUE(mnemonic("alt+c"));
    // The field may already hold a commission, so it is selected first and the new figure replaces
    // it.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("10"));
    picture("85-relatorio-servicos-concluidos");
    ASSERT_TRUE(press("Return"));
    Window preview;
    ASSERT_TRUE(keyboardIn(kReportPreview, &preview));
    picture("86-relatorio-servicos-previa");
    const QString report = savedPreview("relatorio-servicos").simplified();
    // Each date the one typed (never a year the keys landed in), and the order concluded between them.
    const QString period = QStringLiteral("PERIODO: %1 A %2")
                               .arg(from.toString(QStringLiteral("dd/MM/yy")), to.toString(QStringLiteral("dd/MM/yy")));
    // The heading prints both dates with two-digit years, whichever way they were typed.
    EXPECT_TRUE(report.contains(period)) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("PEDRO SOUZA"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("MARIA DA SILVA"))) << "the open order" << report.toStdString();
    ASSERT_TRUE(keyboardIn(kReportPreview));
    ASSERT_TRUE(press("Escape"));
    // The preview's id is passed so that the wait is for the report window itself and not for the
    // preview being closed.
    ASSERT_TRUE(keyboardIn(kReport, nullptr, preview.id));

    step("commission 101: refused");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("101"));
    ASSERT_TRUE(press("Return"));
    // This window refuses through its own warning box, while the price list uses the common
    // message window, hence the different pattern.
    ASSERT_TRUE(keyboardIn(kWarning));
    picture("87-relatorio-servicos-comissao-recusada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kReport));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kReport));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Imprimir Serviço; the open order 41 listed");
    ASSERT_TRUE(openFrom("Ord de Serviço", "Listagem Serviços", "Imprimir Serviço", kChooser));
    picture("88-imprimir-servico");

    step("Localizar: the concluded order 42 by its number, GERAR RELATÓRIO: the printout");
    ASSERT_TRUE(mnemonic("alt+l"));
    ASSERT_TRUE(keyboardIn(kInput));
    // The input window opens on SIM; the box is two Tabs away, and Enter leads back to SIM.
    ASSERT_TRUE(press("Tab Tab ctrl+a"));
    ASSERT_TRUE(type("42"));
    // The first Enter goes from the number to SIM and the second presses it, which closes the
    // input window.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(gone(kInput));
    ASSERT_TRUE(keyboardIn(kChooser));
    picture("89-imprimir-servico-42");
    ASSERT_TRUE(mnemonic("alt+g"));
    // Stores the printout's window in the variable that held the report's preview, so the wait
    // after Escape is given the id of the right one.
    ASSERT_TRUE(keyboardIn(kOrderPreview, &preview));
    picture("90-ordem-servico-previa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kChooser, nullptr, preview.id));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kChooser));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Ord de Serviço", "Imprimir Serviço"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows services = main.query(QStringLiteral("SELECT CODIGO, NOME, VALOR FROM SERVICO ORDER BY CODIGO"));
    // Exactly one row: the first service was saved, and the one with the negative value was
    // dropped when the window closed.
    ASSERT_EQ(services.size(), 1u);
    // Typed as t1 and troca de tela, stored in capitals.
    EXPECT_EQ(services[0].at(0).toString(), QStringLiteral("T1"));
    EXPECT_EQ(services[0].at(1).toString(), QStringLiteral("TROCA DE TELA"));
    EXPECT_EQ(services[0].at(2).toCurrency(), Currency::fromUnits(150));
}

// Each screen size is a separate run, which prepares its store and seeds the orders afresh.
INSTANTIATE_TEST_SUITE_P(Screens, ServiceReportsJourney,
                         ::testing::Values(ScreenSize{1366, 768}, ScreenSize{1024, 768}),
                         [](const ::testing::TestParamInfo<ScreenSize>& i) { return i.param.tag().toStdString(); });

} // namespace
} // namespace desktop
