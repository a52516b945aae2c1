// The two delivery reports from the ribbon's "Relatórios" by keyboard only:
// each window's text to the viewer, then its page report to the preview.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Opens the two delivery reports on seeded sales and sends each first to the text viewer, then to
// the A4 preview. Sales and courier go into the main database and the matching register openings
// into the local one, before the program starts. The same button produces both outputs, and the
// printer chosen in the report window decides which. Esc leads back one window at a time, and a
// last count checks the seeded sales after the program has been left.
const QString kCommission = QStringLiteral("^Relatorio de Comissão por Entrega");
// Differs from the report window's title by one word, "de" instead of "por". The two patterns must
// stay distinct, or the wait for the preview would be met by the window behind it.
const QString kCommissionPreview = QStringLiteral("^Relatorio de Comissão de Entrega");
const QString kSales = QStringLiteral("^Relatorio de venda por nota");
const QString kSalesPreview = QStringLiteral("^RELATÓRIO DE VENDA");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

TEST_P(DesktopJourney, DeliveryReportsShowTheirTextAndPagesByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        main.execute(QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (10, 'JOAO MOTOBOY')"));
        // The insert names no ID, so it is read back here. The sales refer to the courier by this
        // ID, not by its CODIGO of 10.
        const int courier = main.queryFirst(QStringLiteral("SELECT MAX(ID) FROM DELICAD"))->at(0).toInt();
        const struct {
            int nota, caixa;
            const char* cliente;
            const char* valor;
            const char* fee;
        } sales[] = {{40001, 4, "PEDRO", "45,00", "5,00"}, {50001, 5, "MARIA DAS DORES", "108,00", "5,00"}};
        // GEN_ID takes the next number from the FATURA generator, so these IDs are not handed out
        // again later. CURRENT_DATE dates the sales on the day the test runs.
        for (const auto& s : sales)
            main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CAIXA, TERMINAL, CLIENTE, VALOR, "
                                        "DELYENTREGA, DELYTAXA) VALUES (GEN_ID(FATURA, 1), :N, CURRENT_DATE, :C, 1, "
                                        ":CLI, :V, :M, :T)"),
                         {{QStringLiteral("N"), s.nota},
                          {QStringLiteral("C"), s.caixa},
                          {QStringLiteral("CLI"), QString::fromLatin1(s.cliente)},
                          {QStringLiteral("V"), money(s.valor)},
                          {QStringLiteral("M"), courier},
                          {QStringLiteral("T"), money(s.fee)}});
        fb::Connection local(settingsFor(localDatabase()));
        // The registers opened here, 4 and 5, are the CAIXA numbers of the two sales above and
        // have to change together with them.
        seedRegisterOpening(local, {.id = 1, .cashRegister = 4});
        seedRegisterOpening(local, {.id = 2, .cashRegister = 5});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Relatórios, Comissão Entregadores");
    ASSERT_TRUE(openFromTabs("Relatórios", "Comissão Entregadores", kCommission));
    picture("70-entcom");

    step("Comissão: from register 4, Confirmar shows the text");
    // Moves the start of the range to register 4, so that the sales of registers 4 and 5 can both
    // fall within it.
    ASSERT_TRUE(press("Tab Down"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("71-entcom-texto");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCommission));

    step("Comissão: Impressora A4 to the preview");
    ASSERT_TRUE(mnemonic("alt+t"));
    // One Down moves the printer choice on to the A4 printer. The same Alt+C that filled the
    // viewer before now opens the preview.
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kCommissionPreview));
    picture("72-entcom-a4");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCommission));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("ribbon: Relação Venda Delivery");
    // Starts from the button used last, where the focus returned when the commission window
    // closed.
    ASSERT_TRUE(openFrom("Relatórios", "Comissão Entregadores", "Relação Venda Delivery", kSales));
    picture("73-vendiadely");

    step("Venda Delivery: the latest register, Imprimir shows the text");
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("74-vendiadely-texto");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kSales));

    step("Venda Delivery: Impressora A4 to the preview");
    ASSERT_TRUE(mnemonic("alt+t"));
    ASSERT_TRUE(press("Down"));
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(keyboardIn(kSalesPreview));
    picture("75-vendiadely-a4");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kSales));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Relatórios", "Relação Venda Delivery"));

    // Reports write nothing: both sales are as seeded.
    fb::Connection main(settingsFor(mainDatabase()));
    // The condition leaves out sales without a courier, for which DELYENTREGA is null or zero.
    EXPECT_EQ(main.queryFirst(QStringLiteral("SELECT COUNT(*) FROM FATURA WHERE DELYENTREGA > 0"))->at(0).toInt(), 2);
}

} // namespace
} // namespace desktop
