// The payable titles by keyboard only, from the ribbon's "C. Pagar": a new
// title typed and confirmed with F7, found again by the title search on F9,
// settled with F6 and F7; then the observation search finds it.

#include "DesktopKit.h"

#include "support/Seeds.h"
#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

const QString kTitles = QStringLiteral("^Arquivo de Duplicatas");
const QString kSearch = QStringLiteral("^Localiza Duplicatas");
const QString kObsSearch = QStringLiteral("^LOCALIZA TITULO PELO CAMPO OBSERVACAO");

TEST_P(DesktopJourney, APayableIsCreatedSettledAndFoundByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedSupplier(main, {.id = 7, .code = 7, .name = QStringLiteral("ACME PAPEIS")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: C. Pagar, Cadastro Titulos");
    ASSERT_TRUE(openFromTabs("C. Pagar", "Cadastro Titulos", kTitles));
    picture("a0-contas-pagar");

    step("a new number, Enter: asked, F3 answers SIM");
    ASSERT_TRUE(type("NF-100/1"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("a1-contas-pagar-cadastra");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("supplier 7, dates, value, interest and observation by Enter; F7");
    ASSERT_TRUE(type("7"));
    ASSERT_TRUE(press("Return Return"));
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
    ASSERT_TRUE(type("NF-100"));
    ASSERT_TRUE(press("Return Return"));
    picture("a3-contas-pagar-pesquisa");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kTitles));
    picture("a4-contas-pagar-escolhido");

    step("F6, the settlement date, F7");
    ASSERT_TRUE(press("F6"));
    ASSERT_TRUE(type("05012027"));
    picture("a5-contas-pagar-baixa");
    ASSERT_TRUE(press("F7"));
    ASSERT_TRUE(keyboardIn(kTitles));

    step("F8 closes the window; Pesquisa campo OBS");
    ASSERT_TRUE(press("F8"));
    ASSERT_TRUE(gone(kTitles));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(openFrom("C. Pagar", "Cadastro Titulos", "Pesquisa  campo OBS", kObsSearch));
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

} // namespace
} // namespace desktop
