// Cheques received from the ribbon's "Venda": a new cheque typed field by
// field with Enter, stored; the settled cheques deleted; the list previewed.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Plays one session of key presses against the running application, then judges it by the rows
// left in CHEQUES. One settled and one open cheque are seeded before the start, so the deletion
// has something to remove and something to spare. The steps depend on their order: each one types
// into whatever window and field the step before left focused. The database is read only after the
// session has been left.
const QString kCheques = QStringLiteral("^\\.\\.::  Controle de Cheques Clientes");
// The ^ tells the two windows apart: the form's title starts with "..::", so this pattern matches
// the preview and not the form behind it.
const QString kPreview = QStringLiteral("^Controle de Cheques");

TEST_P(DesktopJourney, AChequeIsTypedInAndTheSettledOnesDeletedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        seedCheque(main, {.bank = 1, .number = 501, .issuer = QStringLiteral("JA BAIXADO"), .issued = QDate(2026, 1, 2),
                          .settled = QDate(2026, 1, 20), .value = money("80")});
        // No settlement date is given, so this is the cheque that "Excluir os Baixados" must leave
        // alone.
        seedCheque(main, {.bank = 1, .number = 502, .issuer = QStringLiteral("EM ABERTO"), .issued = QDate(2026, 1, 3),
                          .value = money("45,50")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Venda, Controle de Cheques");
    ASSERT_TRUE(openFromTabs("Venda", "Controle de Cheques", kCheques));
    picture("60-cheques");

    step("Novo: the fields by Enter, then Cadastro/Alteração");
    ASSERT_TRUE(mnemonic("alt+n"));
    // The order is that of the fields on the form: bank, account, cheque number, issuer, due date.
    // The date is typed as bare digits, day first, so 15042026 is read back as 15 April 2026.
    for (const char* value : {"341", "12345", "900001", "jose da silva", "15042026"}) {
        ASSERT_TRUE(type(value));
        ASSERT_TRUE(press("Return"));
    }
    ASSERT_TRUE(press("Return")); // no settlement date
    ASSERT_TRUE(type("150,75"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("1,25"));
    ASSERT_TRUE(press("Return"));
    picture("61-cheques-novo");
    ASSERT_TRUE(press("space")); // Juros leads to Cadastro/Alteração
    ASSERT_TRUE(keyboardIn(kCheques));

    step("Excluir os Baixados: F3 answers SIM");
    ASSERT_TRUE(mnemonic("alt+b"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("62-cheques-excluir-baixados");
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kCheques));

    step("Imp. Relatório: the preview, Esc back");
    Window form;
    ASSERT_TRUE(keyboardIn(kCheques, &form));
    ASSERT_TRUE(mnemonic("alt+i"));
    ASSERT_TRUE(keyboardIn(kPreview, nullptr, form.id));
    picture("63-cheques-previa");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(keyboardIn(kCheques));

    step("Sair do Controle");
    ASSERT_TRUE(mnemonic("alt+s"));
    ASSERT_TRUE(gone(kCheques));
    ASSERT_TRUE(keyboardIn(kMain));
    ASSERT_TRUE(leaveFrom("Venda", "Controle de Cheques"));

    fb::Connection main(settingsFor(mainDatabase()));
    // Sorting by cheque number fixes the positions used below: 502 comes first and 900001 second,
    // with 501 gone.
    const fb::Rows rows = main.query(QStringLiteral("SELECT BANCO, CONTA, CHEQUE, NOMEEMITENTE, VENCIMENTO, BAIXA, VALOR, "
                                                    "JUROS FROM CHEQUES ORDER BY CHEQUE"));
    ASSERT_EQ(rows.size(), 2u) << "the settled cheque deleted, the open one and the new one kept";
    EXPECT_EQ(rows[0].at(3).toString().trimmed(), QStringLiteral("EM ABERTO"));
    const fb::Row& added = rows[1];
    EXPECT_EQ(added.at(0).toInt(), 341);
    EXPECT_EQ(added.at(1).toInt(), 12345);
    EXPECT_EQ(added.at(2).toInt(), 900001);
    // Typed in lower case and expected in capitals; trimming keeps trailing blanks of the column
    // out of the comparison.
    EXPECT_EQ(added.at(3).toString().trimmed(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(added.at(4).toDate(), QDate(2026, 4, 15));
    // The Enter on the empty settlement field must store NULL, not some default date.
    EXPECT_TRUE(added.at(5).isNull());
    EXPECT_EQ(added.at(6).toCurrency(), money("150,75"));
    EXPECT_EQ(added.at(7).toCurrency(), money("1,25"));
}

} // namespace
} // namespace desktop
