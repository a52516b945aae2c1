// The bank and cash book from the ribbon by keyboard only: "Controle
// Bancario" on the "Venda" tab, the second account chosen in the accounts
// register, an entry added through its dialog, the statement and the report
// by codes previewed, and the entry in the database.

#include "DesktopKit.h"

#include "finance/BankBook.h"
#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Each caption is a regular expression tied to the start of the title only, so whatever the window
// adds after it still matches. The literal dots are escaped, as a bare dot would match any
// character.
const QString kBook = QStringLiteral("^\\.: Controle de Caixa / C\\.Corrente");
const QString kAccounts = QStringLiteral("^\\.: Cadastra Conta Caixa");
const QString kAdd = QStringLiteral("^\\.: Incluir Lançamento");
const QString kStatement = QStringLiteral("^\\.: Imprimir Relatório do Caixa");
const QString kStatementPreview = QStringLiteral("^Extrato do Caixa");
const QString kCodes = QStringLiteral("^:: Relatório Por Codigos");
const QString kCodesPreview = QStringLiteral("^Despesas e créditos por código");

TEST_P(DesktopJourney, AnEntryOfTheSecondAccountIsBookedAndReportedByKeyboardOnly)
{
    prepareStore();
    {
        // The inner scope ends this connection before the program is started, so the seeding is
        // over by the time the windows read the store.
        fb::Connection main(settingsFor(mainDatabase()));
        // Two accounts are needed to show that the choice counts: the entry must land on account
        // 2, and account 1 is checked at the end to have none.
        for (const auto& [conta, nome] : {std::pair{1, "CAIXA LOJA"}, std::pair{2, "BANCO DO BRASIL"}}) {
            bankbook::Account a{0, conta, QString::fromLatin1(nome)};
            bankbook::accountTable().insert(main, a);
        }
        // Code 3 has to exist beforehand, since the entry is booked under it and the last checks
        // look for it in DESP.
        bankbook::EntryCode c{0, 3, QStringLiteral("ALUGUEL")};
        bankbook::codeTable().insert(main, c);
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Venda, Controle Bancario");
    ASSERT_TRUE(openFromTabs("Venda", "Controle Bancario", kBook));
    picture("60-banco");

    step("Alt+5: account 2 typed, Enter, Alt+R back to the book");
    ASSERT_TRUE(mnemonic("alt+5"));
    ASSERT_TRUE(keyboardIn(kAccounts));
    // Selecting what the box holds makes the 2 replace it; typed behind a 1, it would read 12 or
    // 21.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("2"));
    ASSERT_TRUE(press("Return"));
    picture("61-banco-contas");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBook));

    step("Alt+1: today, history, D, code 3, 150,25, F3; Escape");
    ASSERT_TRUE(mnemonic("alt+1"));
    ASSERT_TRUE(keyboardIn(kAdd));
    // Enter passes the date as proposed, which is why the stored entry is expected to carry
    // today's date.
    ASSERT_TRUE(press("Return"));
    // Typed in small letters on purpose: the stored history is expected in capitals.
    ASSERT_TRUE(type("aluguel novembro"));
    ASSERT_TRUE(press("Return"));
    // The letter decides the side of the entry: after D the amount is looked for in the debit
    // field.
    ASSERT_TRUE(type("d"));
    ASSERT_TRUE(press("Return ctrl+a"));
    ASSERT_TRUE(type("3"));
    ASSERT_TRUE(press("Return ctrl+a"));
    ASSERT_TRUE(type("150,25"));
    picture("62-banco-incluir");
    ASSERT_TRUE(press("F3"));
    // F3 books the entry but leaves the dialog open for another, so Escape is what leads back to
    // the book. The single entry counted at the end shows that Escape books nothing more.
    ASSERT_TRUE(keyboardIn(kAdd));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBook));
    picture("63-banco-lancado");

    step("Alt+B 1: the statement of the month, Alt+2, preview, Escape");
    ASSERT_TRUE(press("alt+b"));
    ASSERT_TRUE(press("1"));
    ASSERT_TRUE(keyboardIn(kStatement));
    picture("64-banco-extrato");
    ASSERT_TRUE(mnemonic("alt+2"));
    ASSERT_TRUE(keyboardIn(kStatementPreview));
    picture("65-banco-extrato-previa");
    ASSERT_TRUE(press("Escape"));
    // One Escape goes from the preview straight to the book; the statement's own form does not
    // come back in between.
    ASSERT_TRUE(keyboardIn(kBook));

    step("Alt+B 2: the report by codes, Alt+G, preview, Escape");
    ASSERT_TRUE(press("alt+b"));
    ASSERT_TRUE(press("2"));
    ASSERT_TRUE(keyboardIn(kCodes));
    picture("66-banco-codigos");
    ASSERT_TRUE(mnemonic("alt+g"));
    ASSERT_TRUE(keyboardIn(kCodesPreview));
    picture("67-banco-codigos-previa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kBook));
    picture("68-banco-de-volta");

    step("Alt+9 back to the ribbon; Sair Sistema");
    ASSERT_TRUE(mnemonic("alt+9"));
    ASSERT_TRUE(gone(kBook));
    ASSERT_TRUE(leaveFrom("Venda", "Controle Bancario"));

    // The database is read over a new connection after the program was left, so only what the
    // program committed is seen.
    fb::Connection main(settingsFor(mainDatabase()));
    const std::vector<bankbook::Entry> second = bankbook::entriesOf(main, 2);
    // A fatal check, because the lines below index the first entry and must not run on an empty
    // list.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].data, QDate::currentDate());
    EXPECT_EQ(second[0].historico, QStringLiteral("ALUGUEL NOVEMBRO"));
    EXPECT_EQ(second[0].debito, money("150,25"));
    EXPECT_EQ(second[0].desp, 3);
    EXPECT_TRUE(bankbook::entriesOf(main, 1).empty());
}

// A new account whose code is typed over with one the register refuses: the
// save is refused too, never stored under the code "Nova Conta" proposed,
// and the name typed meanwhile is kept; Enter from the name reaches "Confirme".
TEST_P(DesktopJourney, ANewAccountIsNeverStoredUnderACodeTheBoxRefused)
{
    prepareStore();
    {
        // Accounts 1 and 2 are taken, so "Nova Conta" proposes 3, the code that must not be stored
        // while the box shows 0.
        fb::Connection main(settingsFor(mainDatabase()));
        for (const auto& [conta, nome] : {std::pair{1, "CAIXA LOJA"}, std::pair{2, "BANCO DO BRASIL"}}) {
            bankbook::Account a{0, conta, QString::fromLatin1(nome)};
            bankbook::accountTable().insert(main, a);
        }
    }
    ASSERT_TRUE(startSignedIn());
    ASSERT_TRUE(openFromTabs("Venda", "Controle Bancario", kBook));

    step("Alt+5, Alt+N: account 3 proposed; its code typed over with 0 and left by Tab");
    ASSERT_TRUE(mnemonic("alt+5"));
    ASSERT_TRUE(keyboardIn(kAccounts));
    ASSERT_TRUE(mnemonic("alt+n"));
    // "Nova Conta" puts the keyboard past the code, so Shift+Tab goes back to it, and Ctrl+A lets
    // the 0 replace the proposed 3.
    ASSERT_TRUE(press("shift+Tab ctrl+a"));
    ASSERT_TRUE(type("0"));
    // Leaving the box is what sets off the check of the code, before any attempt to save.
    ASSERT_TRUE(press("Tab"));
    ASSERT_TRUE(keyboardIn(kMessage)); // "Informe um código numérico maior que zero."
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kAccounts));

    step("the name typed, Alt+C: refused again, the focus on the code");
    // No key moves the focus first: once the message is closed the keyboard is already in the
    // name, though the code was refused.
    ASSERT_TRUE(type("poupanca"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("69-banco-conta-recusada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kAccounts));

    step("3 typed in the code, Enter to the name, Enter to Confirme, Enter");
    // The second refusal leaves the keyboard in the code, where the 0 is still to be replaced.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("3"));
    // The first Enter goes from the code to the name, the second to "Confirme", and the third
    // presses it.
    ASSERT_TRUE(press("Return Return Return"));
    picture("70-banco-conta-salva");
    ASSERT_TRUE(mnemonic("alt+r"));
    ASSERT_TRUE(keyboardIn(kBook));
    ASSERT_TRUE(mnemonic("alt+9"));
    ASSERT_TRUE(gone(kBook));
    ASSERT_TRUE(leaveFrom("Venda", "Controle Bancario"));

    fb::Connection main(settingsFor(mainDatabase()));
    // Sorted by code, the new account must be the third row. An account stored under 0 would come
    // first and make a fourth row or shift the others.
    const auto stored = main.query(QStringLiteral("SELECT CONTA, NOME FROM CONTA ORDER BY CONTA"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].at(0).toInt(), 3);
    // Trailing blanks are cut before comparing, and the name typed in small letters is expected in
    // capitals.
    EXPECT_EQ(stored[2].at(1).toString().trimmed(), QStringLiteral("POUPANCA"));
}

} // namespace
} // namespace desktop
