// Several titles of one customer settled at once with interest, by keyboard
// only: the register opened, "Baixar varios titulos c/Juros", two of three
// titles marked, the monthly rate typed, confirmed, the receipt in the viewer.

#include "DesktopKit.h"

#include "finance/ReceivableRows.h"
#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kCR2 = QStringLiteral("^Baixa de titulos de clientes");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");
const QString kCustomerSearch = QStringLiteral("^Pesquisa de Clientes");

TEST_P(DesktopJourney, TwoTitlesAreSettledWithInterestByKeyboardOnly)
{
    prepareStore();
    // Taken once, so the seeded due dates and the settlement date checked at the end rest on the
    // same day.
    const QDate today = QDate::currentDate();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The titles are due 30 days ago, in 5 days and in 35 days. They were issued on terminal
        // 3, while the journey settles on terminal 1, so a mix-up of the two columns would show.
        seedTitle(main, {.id = 1, .duplicata = QStringLiteral("04.000000001"), .codigo = 7,
                         .nome = QStringLiteral("JOAQUINA DAS DORES"), .vencimento = today.addDays(-30),
                         .valor = money("100,00"), .terminal = 3});
        seedTitle(main, {.id = 2, .duplicata = QStringLiteral("04.000000002"), .codigo = 7,
                         .nome = QStringLiteral("JOAQUINA DAS DORES"), .vencimento = today.addDays(5),
                         .valor = money("200,00"), .terminal = 3});
        seedTitle(main, {.id = 3, .duplicata = QStringLiteral("04.000000003"), .codigo = 7,
                         .nome = QStringLiteral("JOAQUINA DAS DORES"), .vencimento = today.addDays(35),
                         .valor = money("50,00"), .terminal = 3});
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));

    step("ribbon: C. Receber, Baixar varios titulos c/Juros");
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(openFromTabs("C. Receber", "Baixar varios titulos c/Juros", kCR2, "Venda"));
    picture("80-baixa-varios");

    step("F2: the customer search, \"joaq\", Enter, Enter: her three titles listed");
    ASSERT_TRUE(press("F2"));
    ASSERT_TRUE(keyboardIn(kCustomerSearch));
    ASSERT_TRUE(type("joaq"));
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(keyboardIn(kCR2));

    step("Space marks the first two");
    // Space marks the current row and Down moves to the next, so titles 1 and 2 are marked and
    // title 3 is left as the control.
    ASSERT_TRUE(press("space Down space"));
    picture("81-baixa-varios-marcados");

    step("date kept, amount passed, 3% a month typed: 303,00 proposed; CONFIRMAR");
    // Three Tabs lead from the grid over the date and the amount to the monthly rate, leaving the
    // first two as proposed.
    ASSERT_TRUE(press("Tab Tab Tab"));
    // Only the first title is overdue: 3% for its 30 days on 100,00 is 3,00, and the second, not
    // yet due, adds nothing. So 100,00 + 200,00 + 3,00 gives the 303,00 proposed.
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(press("Tab"));
    picture("82-baixa-varios-juros");
    ASSERT_TRUE(press("Return"));
    picture("83-baixa-varios-confirma");

    step("&Sim, then the receipt in the viewer");
    // "Sim" already has the focus in the question, so Enter alone confirms.
    ASSERT_TRUE(press("Return"));
    Window done;
    ASSERT_TRUE(keyboardIn(kMessage, &done));
    picture("84-baixa-varios-sucesso");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("85-baixa-varios-recibo");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCR2));
    picture("86-baixa-varios-depois");

    step("Esc closes; Sair Sistema");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kCR2));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Baixar varios titulos c/Juros"));

    fb::Connection local(settingsFor(localDatabase()));
    // The number of the register opened in this journey is not fixed beforehand, so it is read
    // from the local database and compared with what the settlement recorded.
    const int caixa = local.queryFirst(QStringLiteral("SELECT CAIXA FROM CONTCAIXA"))->at(0).toInt();
    ASSERT_GT(caixa, 0);
    fb::Connection main(settingsFor(mainDatabase()));
    // The cells are read by position below, and the order by ID makes rows 0 to 2 the titles
    // seeded as 1 to 3.
    const fb::Rows rows = main.query(QStringLiteral(
        "SELECT ID, BAIXA, CAIXABAIXA, TERMINALBAIXA, TERMINAL, VALOR3, JUROS FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(rows[i].at(1).toDate(), today) << i;
        EXPECT_EQ(rows[i].at(2).toInt(), caixa) << i;
        EXPECT_EQ(rows[i].at(3).toInt(), 1) << i;
        EXPECT_EQ(rows[i].at(4).toInt(), 3) << i;
    }
    // VALOR3 holds each title's own value without interest, which stands apart in JUROS.
    EXPECT_EQ(rows[0].at(5).toCurrency(), money("100,00"));
    EXPECT_EQ(rows[1].at(5).toCurrency(), money("200,00"));
    // The 303,00 covers the titles in turn: 100,00 for the first, 200,00 for the second, and the
    // 3,00 left over becomes interest on the second, although the first is the overdue one.
    EXPECT_TRUE(rows[0].at(6).isNull()) << "only the title that takes the excess gets interest";
    EXPECT_EQ(rows[1].at(6).toCurrency(), money("3,00"));
    EXPECT_TRUE(rows[2].at(1).isNull());
}

} // namespace
} // namespace desktop
