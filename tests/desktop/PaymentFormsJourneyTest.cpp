// Payment forms from the ribbon: a new one by Enter from field to field, the
// reserved code kept, a code out of range refused.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Adds one payment form by keyboard, tries a forbidden deletion and a forbidden code in the same
// window, and reads the table once the program has been left. The refusals are checked twice: by
// the message on screen and by the rows that remain.
const QString kPaymentForms = QStringLiteral("^:: Formas de Pagamentos");

TEST_P(DesktopJourney, APaymentFormIsAddedAndTheReservedOnesKeptByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Forma de Pagamento");
    ASSERT_TRUE(openFromTabs("Cadastros", "Forma de Pagamento", kPaymentForms));
    picture("60-formas-pagamento");

    step("Novo: code 05 offered, name with an apostrophe, S, N, Enter on Confirme");
    ASSERT_TRUE(mnemonic("alt+n"));
    // Accepts the code on offer. It is 05 although 2 and 3 are unused, one past the highest code
    // on file.
    ASSERT_TRUE(press("Return"));
    // Typed in small letters and expected in capitals, with the apostrophe kept.
    ASSERT_TRUE(type("vale d'agua"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("s"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(type("n"));
    picture("61-formas-pagamento-nova");
    // The first Enter leaves the last field, the second presses Confirme.
    ASSERT_TRUE(press("Return Return"));
    picture("62-formas-pagamento-gravada");

    step("code 01 and Excluir: refused before any question");
    ASSERT_TRUE(type("1"));
    ASSERT_TRUE(mnemonic("alt+e"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("63-formas-pagamento-reservada");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPaymentForms));

    step("code 100 and Confirme: refused");
    // Replaces the 1 left from the refused deletion; without it the digits would join up.
    ASSERT_TRUE(press("ctrl+a"));
    ASSERT_TRUE(type("100"));
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("64-formas-pagamento-100");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kPaymentForms));

    step("Esc closes");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kPaymentForms));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Forma de Pagamento"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows forms = main.query(QStringLiteral("SELECT CD, NOME, BX, DAV FROM FORMAPAGA ORDER BY CD"));
    // Three rows cover both refusals: code 1 is still there and 100 was not added.
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].at(0).toInt(), 1);
    EXPECT_EQ(forms[1].at(0).toInt(), 4);
    EXPECT_EQ(forms[2].at(0).toInt(), 5);
    EXPECT_EQ(forms[2].at(1).toString(), QStringLiteral("VALE D'AGUA"));
    EXPECT_EQ(forms[2].at(2).toString(), QStringLiteral("S"));
    EXPECT_EQ(forms[2].at(3).toString(), QStringLiteral("N"));
}

} // namespace
} // namespace desktop
