// The payable titles by keyboard only, from the ribbon's "C. Pagar": a new
// title typed and confirmed with F7, found again by the title search on F9,
// settled with F6 and F7; then the observation search finds it. Then the
// title on screen as a value: back to its number and confirmed, or settled,
// it keeps its observation; "Limpar Baixa" asks first; F6 on a new title
// leaves the clerk typing; a number refused for a new title is typed again.

#include "DesktopKit.h"

#include "finance/Payables.h"
#include "platform/firebird/Connection.h"
#include "support/Seeds.h"

using namespace testing_support;

namespace desktop {
namespace {

// Two journeys share these window titles. The first takes one title through its whole life, from
// creation to settlement and search, and then checks its row and the two ledger entries it left.
// The second starts from titles stored through the payables module, leaves and re-enters fields,
// meets refusals, and compares the whole table as text. In both, the order of steps matters, as
// each typed value lands in the field that the Enters and Tabs before it have reached.
const QString kTitles = QStringLiteral("^Arquivo de Duplicatas");
const QString kSearch = QStringLiteral("^Localiza Duplicatas");
const QString kObsSearch = QStringLiteral("^LOCALIZA TITULO PELO CAMPO OBSERVACAO");

TEST_P(DesktopJourney, APayableIsCreatedSettledAndFoundByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // The name is never typed in this journey: the stored title must take ACME PAPEIS from
        // this supplier.
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: C. Pagar, Cadastro Titulos");
    ASSERT_TRUE(openFromTabs("C. Pagar", "Cadastro Titulos", kTitles));
    picture("a0-contas-pagar");

    step("a new number, Enter: asked, F3 answers SIM");
    ASSERT_TRUE(type("NF-100/1"));
    ASSERT_TRUE(press("Return"));
    // A number not yet on file brings up a question first; the fields of the new title open only
    // after SIM.
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("a1-contas-pagar-cadastra");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("supplier 7, dates, value, interest and observation by Enter; F7");
    ASSERT_TRUE(type("7"));
    // Two Enters lead from the supplier's code to the issue date, where the next digits go.
    ASSERT_TRUE(press("Return Return"));
    // Eight digits without separators, day first: stored as 1 December 2026.
    ASSERT_TRUE(type("01122026"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("10012027"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("150,00"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("2,50"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("ALUGUEL DEZEMBRO"));
    picture("a2-contas-pagar-novo");
    ASSERT_TRUE(press("F7"));

    step("F9: the title search on open titles; Enter, Enter filters, Enter picks");
    ASSERT_TRUE(keyboardIn(kTitles));
    ASSERT_TRUE(press("F9"));
    ASSERT_TRUE(keyboardIn(kSearch));
    // Only the beginning of NF-100/1, so the search has to match on part of the number.
    ASSERT_TRUE(type("NF-100"));
    // These two Enters run the filter; the one after the picture picks the row and returns to the
    // titles window.
    ASSERT_TRUE(press("Return Return"));
    picture("a3-contas-pagar-pesquisa");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));
    picture("a4-contas-pagar-escolhido");

    step("F6, the settlement date, F7");
    // F6 leads straight to the settlement date, so the digits can follow without any Tab.
    ASSERT_TRUE(press("F6"));
    ASSERT_TRUE(type("05012027"));
    picture("a5-contas-pagar-baixa");
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("F8 closes the window; Pesquisa campo OBS");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kTitles));
    ASSERT_TRUE(keyboardIn(kMain));
    // The caption has two blanks between its first words, and leaveFrom below is given the same
    // spelling.
    ASSERT_TRUE(openFrom("C. Pagar", "Cadastro Titulos", "Pesquisa  campo OBS", kObsSearch));
    // A piece from inside "ALUGUEL DEZEMBRO", not its beginning.
    ASSERT_TRUE(type("DEZEMB"));
    ASSERT_TRUE(press("Return Return"));
    picture("a6-pesquisa-obs");
    ASSERT_TRUE(mnemonic("alt+v"));
    ASSERT_TRUE(gone(kObsSearch));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Pagar", "Pesquisa  campo OBS"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows titles = main.query(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, "
                                                      "VALOR, JUROS, OBS FROM PAGARQ"));
    ASSERT_EQ(titles.size(), 1u);
    const fb::Row& t = titles[0];
    EXPECT_EQ(t.at(0).toString(), QStringLiteral("NF-100/1"));
    EXPECT_EQ(t.at(1).toInt(), 7);
    EXPECT_EQ(t.at(2).toString(), QStringLiteral("ACME PAPEIS"));
    EXPECT_EQ(t.at(3).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(t.at(4).toDate(), QDate(2027, 1, 10));
    EXPECT_EQ(t.at(5).toDate(), QDate(2027, 1, 5));
    EXPECT_EQ(t.at(6).toCurrency(), money("150,00"));
    EXPECT_EQ(t.at(7).toCurrency(), money("2,50"));
    EXPECT_EQ(t.at(8).toString(), QStringLiteral("ALUGUEL DEZEMBRO"));
    // One title leaves two entries: D dated at issue and C dated at settlement. Ordering by ID
    // returns them in the order in which they were written, and both carry the title's full value,
    // interest and supplier.
    const fb::Rows entries = main.query(QStringLiteral("SELECT DC, DATA, VALOR, JUROS, CODIGO FROM PAGFIC ORDER BY ID"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].at(0).toString(), QStringLiteral("D"));
    EXPECT_EQ(entries[0].at(1).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(entries[1].at(0).toString(), QStringLiteral("C"));
    EXPECT_EQ(entries[1].at(1).toDate(), QDate(2027, 1, 5));
    for (const fb::Row& e : entries) {
        EXPECT_EQ(e.at(2).toCurrency(), money("150,00"));
        EXPECT_EQ(e.at(3).toCurrency(), money("2,50"));
        EXPECT_EQ(e.at(4).toInt(), 7);
    }
}

// Each title is put through a different interruption, and a single comparison at the end shows
// what was stored for all of them. CF-10 is visited twice: settled first, then asked about "Limpar
// Baixa".
TEST_P(DesktopJourney, APayableOnScreenKeepsWhatTheClerkDidNotChangeByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
        payables::Columns c;
        c.codigo = 7;
        c.nome = QStringLiteral("ACME PAPEIS");
        c.emissao = QDate(2026, 12, 1);
        c.vencimento = QDate(2027, 1, 1);
        c.valor = money("90,00");
        // The apostrophe here and the percent sign in the next title mean something in SQL text
        // and patterns; both observations have to come back unchanged.
        c.obs = QStringLiteral("CAFE D'OURO 3 FARDOS");
        payables::createTitle(main, QStringLiteral("CF-9"), c);
        // The same columns are used again, so CF-10 differs from CF-9 only in number and
        // observation.
        c.obs = QStringLiteral("100% FRETE INCLUSO");
        payables::createTitle(main, QStringLiteral("CF-10"), c);
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openFromTabs("C. Pagar", "Cadastro Titulos", kTitles));

    step("CF-9, Enter; Shift+Tab twice back to Duplicata, Enter, F7");
    ASSERT_TRUE(type("CF-9"));
    ASSERT_TRUE(press("Return"));
    picture("b0-contas-pagar-cf9");
    // Enter on the number confirms it a second time while the title is already on screen; the F7
    // that follows must then save the title with its observation intact.
    ASSERT_TRUE(press("shift+Tab shift+Tab Return"));
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("CF-10, Enter; Shift+Tab twice, F6, the settlement date, F7");
    ASSERT_TRUE(type("CF-10"));
    // F6 is pressed while the keyboard is on the number, not after walking through the other
    // fields; the title must still keep all it had and gain only the settlement date.
    ASSERT_TRUE(press("Return shift+Tab shift+Tab F6"));
    ASSERT_TRUE(type("05012027"));
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("a new CF-11 with supplier 7; F6 is refused and the clerk goes on typing; Enter on the observation saves");
    ASSERT_TRUE(type("CF-11"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kTitles));
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return F6"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("b2-contas-pagar-confirme-primeiro");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));
    // Carries on from the field where F6 was pressed. Together with the Enter before F6 this makes
    // the usual two from the supplier to the issue date, so the refusal must not have moved the
    // keyboard.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("01122026"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("10012027"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("80,00"));
    // The second Enter passes over the interest, which is left as it is.
    ASSERT_TRUE(press("Return Return"));
    ASSERT_TRUE(type("ESCRITORIO"));
    // Enter on the observation saves by itself; no F7 is pressed for CF-11.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("a new CF-12 given CF-9's number is refused; CF-13 typed over it is the new title's");
    ASSERT_TRUE(type("CF-12"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kTitles));
    ASSERT_TRUE(type("7"));
    // Four steps back from where the supplier's Enter led reach the number again, and ctrl+a lets
    // CF-9 replace CF-12.
    ASSERT_TRUE(press("Return shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a"));
    ASSERT_TRUE(type("CF-9"));
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("b3-contas-pagar-numero-recusado");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("CF-13"));
    // No question comes this time: the form still holds the new title begun as CF-12, with
    // supplier 7 in it, and F7 stores it under the number now typed.
    ASSERT_TRUE(press("Return F7"));
    ASSERT_TRUE(keyboardIn(kTitles));
    picture("b4-contas-pagar-depois");

    step("CF-10 again, Limpar Baixa: the question opens on NÃO, Enter keeps the settlement");
    ASSERT_TRUE(type("CF-10"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(mnemonic("alt+l"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("b1-contas-pagar-limpar-baixa");
    // Enter takes the answer the question opens on, NÃO, so CF-10 must still show 2027-01-05 in
    // the final rows.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("F8 closes the window");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kTitles));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("C. Pagar", "Cadastro Titulos"));

    fb::Connection main(settingsFor(mainDatabase()));
    QStringList rows;
    main.forEach(QStringLiteral("SELECT DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, BAIXA, VALOR, OBS FROM PAGARQ "
                                "ORDER BY DUPLICATA"),
                 {}, [&](const fb::Row& r) {
                     QStringList cells;
                     // NULL is written as a dash, which keeps it apart from empty text: CF-13 has
                     // four dashes for the dates and value never given, then an empty observation.
                     for (int i = 0; i < r.size(); ++i)
                         cells << (r.at(i).isNull() ? QStringLiteral("-") : r.at(i).toString());
                     rows << cells.join(u'|');
                 });
    // Comparing the whole list also catches a stray row, such as a CF-12 left behind. The numbers
    // sort as text, so CF-9 comes after CF-13.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("CF-10|7|2026-12-01|2027-01-01|2027-01-05|90.0000|100% FRETE INCLUSO"),
                        QStringLiteral("CF-11|7|2026-12-01|2027-01-10|-|80.0000|ESCRITORIO"),
                        QStringLiteral("CF-13|7|-|-|-|-|"),
                        QStringLiteral("CF-9|7|2026-12-01|2027-01-01|-|90.0000|CAFE D'OURO 3 FARDOS"),
                    }));
}

} // namespace
} // namespace desktop
