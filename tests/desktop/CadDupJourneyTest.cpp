// The receivables window by keyboard only: a credit sale's first instalment
// looked up, settled in part with F6 and F7, its receipt in the viewer; the
// rest is left open under the same sale and the settlement booked on the
// register opened for the journey. Then a number typed over a title shown
// starts a new title from nothing: the seller of the title before stays
// behind.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"
#include "store/Receivables.h"
#include "support/ReceivableSeeds.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kCadDup = QStringLiteral("^Arquivo de Duplicatas");
const QString kViewer = QStringLiteral("^Visualizador Mirtuso");

TEST_P(DesktopJourney, AnInstalmentIsSettledInPartAndItsReceiptShownByKeyboardOnly)
{
    prepareStore();
    // Customer 7's credit sale 4100 of an earlier register (3) of this
    // terminal: three instalments of 30,00 in CARNE, the first due ten days ago.
    std::vector<std::int64_t> ids;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        const QDate today = QDate::currentDate();
        // The due dates fall at -10 + 30 * i days from today: ten days ago, then in 20 and in 50
        // days, so only the first instalment is overdue.
        for (int i = 0; i < 3; ++i) {
            receivables::SaleTitle s;
            s.form = 4;
            s.codigo = 7;
            s.nome = QStringLiteral("JOAQUINA DAS DORES");
            s.emissao = today.addDays(-40);
            // The sale's terminal, register and number are set so that the checks can tell them
            // from those of the settlement, and can see them handed on to the title left open.
            s.terminal = 1;
            s.caixa = 3;
            s.nfiscal = 4100;
            ids.push_back(seedSaleTitle(main, money("30,00"), today.addDays(-10 + 30 * i), s));
        }
    }
    // The number is built from the id the database gave, so it can only be known after seeding;
    // the form, 4, must be the one seeded.
    const QString first = receivables::titleNumber(4, ids[0]);
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));

    step("ribbon: C. Receber, Controle C. Receber");
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(openFromTabs("C. Receber", "Controle C. Receber", kCadDup, "Venda"));
    picture("80-contas-receber");

    step("the first instalment by its number: the interest preview and the totals");
    // The window opens with the keyboard in the number. The temporary byte array lives until the
    // call returns, so the pointer passed stays valid.
    ASSERT_TRUE(type(first.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    picture("81-contas-receber-titulo");

    step("F6, then Enter down to the amount: 20,00 received with 0,99 of interest");
    ASSERT_TRUE(press("F6"));
    // The fields before the amount are passed with Enter and keep what F6 proposed.
    ASSERT_TRUE(press("Return Return Return"));
    ASSERT_TRUE(press("ctrl+a"));
    // Less than the 30,00 due on purpose: the 10,00 missing is what makes the program open a
    // complementary title.
    ASSERT_TRUE(type("20,00"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("0,99"));
    picture("82-contas-receber-baixa");

    step("F7: the complementary title's notice, then the receipt asked for");
    ASSERT_TRUE(press("F7"));
    Window notice;
    ASSERT_TRUE(keyboardIn(kMessage, &notice));
    picture("83-contas-receber-complementar");
    ASSERT_TRUE(press("Return"));
    // Both messages match the same caption, so the first one's id is passed to keep the notice
    // just closed from being taken for the question about the receipt.
    ASSERT_TRUE(keyboardIn(kMessage, nullptr, notice.id));
    picture("84-contas-receber-recibo-pergunta");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    picture("85-contas-receber-recibo");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCadDup));

    step("F8 closes the window");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kCadDup));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Controle C. Receber"));

    fb::Connection local(settingsFor(localDatabase()));
    const int caixa = local.queryFirst(QStringLiteral("SELECT CAIXA FROM CONTCAIXA"))->at(0).toInt();
    ASSERT_NE(caixa, 0);
    fb::Connection main(settingsFor(mainDatabase()));
    // The checks read these columns by position, so a column added or moved here shifts the
    // numbers used below.
    const fb::Rows rows = main.query(QStringLiteral("SELECT ID, VALOR, VALOR3, JUROS, BAIXA, CAIXABAIXA, TERMINALBAIXA, "
                                                    "TERMINAL, CAIXA, NFISCAL, VENCIMENTO, DUPLICATA, FPAGTO "
                                                    "FROM RECARQ ORDER BY ID"));
    // Three instalments and the title for the rest. The check is fatal because row 3 is read
    // below; the rest, written last, has the highest id.
    ASSERT_EQ(rows.size(), 4u);
    const fb::Row& settled = rows[0];
    // The settled title is cut down to the 20,00 received, and the other 10,00 moves to the new
    // title, so the two still add up to the 30,00 of the instalment.
    EXPECT_EQ(settled.at(1).toCurrency(), money("20,00"));
    EXPECT_EQ(settled.at(2).toCurrency(), money("20,00"));
    EXPECT_EQ(settled.at(3).toCurrency(), money("0,99"));
    EXPECT_EQ(settled.at(4).toDate(), QDate::currentDate());
    // CAIXABAIXA names the register opened for the journey, whereas CAIXA below still names the
    // one that made the sale.
    EXPECT_EQ(settled.at(5).toInt(), caixa);
    EXPECT_EQ(settled.at(6).toInt(), 1);
    EXPECT_EQ(settled.at(8).toInt(), 3) << "the sale's register stays";
    EXPECT_EQ(settled.at(12).toInt(), 1);
    const fb::Row& rest = rows[3];
    // The complementary title gets a number of its own, so only its beginning, the form of
    // payment, is checked.
    EXPECT_TRUE(rest.at(11).toString().startsWith(QStringLiteral("04-")));
    EXPECT_EQ(rest.at(1).toCurrency(), money("10,00"));
    EXPECT_TRUE(rest.at(4).isNull());
    // The rest stays part of the sale: it keeps the sale's number, register and terminal, and the
    // due date of the instalment it was split from.
    EXPECT_EQ(rest.at(9).toLongLong(), 4100);
    EXPECT_EQ(rest.at(8).toInt(), 3);
    EXPECT_EQ(rest.at(7).toInt(), 1);
    EXPECT_EQ(rest.at(10).toDate(), settled.at(10).toDate());
    for (size_t i : {1u, 2u})
        EXPECT_TRUE(rows[i].at(4).isNull()) << "the other instalments stay open";
}

TEST_P(DesktopJourney, ANewReceivableStartsEmptyAfterAnotherWasShownByKeyboardOnly)
{
    prepareStore();
    // Declared outside the block, because the id is still needed for the title's number once the
    // seeding connection is closed.
    std::int64_t id = 0;
    {
        fb::Connection main(settingsFor(mainDatabase()));
        receivables::SaleTitle s;
        s.form = 4;
        s.codigo = 7;
        s.nome = QStringLiteral("JOAQUINA DAS DORES");
        // A seller other than 0 makes a leftover visible: the new title is expected with seller 0,
        // and a 2 there would come from this one.
        s.vendedor = 2;
        s.terminal = 1;
        s.caixa = 3;
        s.nfiscal = 4200;
        id = seedSaleTitle(main, money("30,00"), QDate::currentDate().addDays(-10), s);
    }
    const QString number = receivables::titleNumber(4, id);
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openCashRegister("100,00"));
    ASSERT_TRUE(backToTabs("Venda", "Abrir Mov Caixa"));
    ASSERT_TRUE(openFromTabs("C. Receber", "Controle C. Receber", kCadDup, "Venda"));

    step("the title of seller 2 by its number; back to Duplicata, X-9 typed over it: Cadastra? F3");
    ASSERT_TRUE(type(number.toUtf8().constData()));
    // Enter loads the title and moves on, and two Shift+Tabs return to the number while the title
    // is still shown, the state from which the new one must start clean.
    ASSERT_TRUE(press("Return shift+Tab shift+Tab"));
    ASSERT_TRUE(type("X-9"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kCadDup));
    picture("86-contas-receber-nova");

    step("customer 7, Enter down to the due date, Enter to the amount (a new title has no type or bank), F7");
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return Return Return"));
    // Eight digits without separators, day first: 10012027 is stored as 2027-01-10.
    ASSERT_TRUE(type("10012027"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("75,50"));
    // Without F6 before it, F7 saves the new title and does not settle it; no message follows, and
    // BAIXA is expected to be null.
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kCadDup));

    step("the title of seller 2 settled whole: F6, F7, the receipt, Esc; the window shows nothing of it");
    ASSERT_TRUE(type(number.toUtf8().constData()));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(press("F6"));
    // The amount is left as proposed, the full 30,00, so nothing remains open. The only message is
    // the one about the receipt, and no third title is written.
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kViewer));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCadDup));
    picture("87-contas-receber-depois-da-baixa");

    step("F8 closes the window");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kCadDup));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Receber", "Controle C. Receber"));

    fb::Connection main(settingsFor(mainDatabase()));
    // Each row becomes one line of text with "-" for null, so an empty cell differs from a 0, and
    // a failure prints whole rows.
    QStringList rows;
    main.forEach(QStringLiteral("SELECT DUPLICATA, CODIGO, VENDEDOR, VENCIMENTO, VALOR, VALOR3, BAIXA "
                                "FROM RECARQ ORDER BY ID"),
                 {}, [&](const fb::Row& r) {
                     QStringList cells;
                     for (int i = 0; i < r.size(); ++i)
                         cells << (r.at(i).isNull() ? QStringLiteral("-") : r.at(i).toString());
                     rows << cells.join(u'|');
                 });
    // Written year first to match the text the cells give for dates.
    const QString due = QDate::currentDate().addDays(-10).toString(QStringLiteral("yyyy-MM-dd"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The extra parentheses around the list keep the macro from splitting it at its commas. Both
    // titles carry customer 7, but only the settled one has seller 2, a VALOR3 and a settlement
    // date.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("%1|7|2|%2|30.0000|30.0000|%3").arg(number, due, today),
                        QStringLiteral("X-9|7|0|2027-01-10|75.5000|-|-"),
                    }));
}

} // namespace
} // namespace desktop
