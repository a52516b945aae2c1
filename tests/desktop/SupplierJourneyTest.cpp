// The supplier register on the keyboard: a new supplier typed by its code,
// its e-mail kept in lower case.

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

#include <QFile>

using namespace testing_support;

namespace desktop {
namespace {

// Registers a supplier under a code that is not yet in use, saves it, and then declines to delete
// it. The form is worked field by field with Tab, so the counts of Tabs depend on its field order.
// The row is read back after leaving, to show how each typed text was stored.
const QString kSuppliers = QStringLiteral("^Cadastro de fornecedores");

TEST_P(DesktopJourney, ASupplierIsRegisteredByCodeByKeyboardOnly)
{
    prepareStore();
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Cadastros, Cadastro Fornecedor; code 12, Enter, yes");
    ASSERT_TRUE(openFromTabs("Cadastros", "Cadastro Fornecedor", kSuppliers));
    picture("50-cadastro-fornecedores");
    ASSERT_TRUE(type("12"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kMessage));
    ASSERT_TRUE(press("F3"));
    ASSERT_TRUE(keyboardIn(kSuppliers));

    step("name, CPF/CNPJ five fields on, e-mail four more, Alt+S, Alt+F");
    // Typed in lower case and expected in capitals, while the e-mail below goes the other way,
    // from mixed case to lower.
    ASSERT_TRUE(type("acme distribuidora"));
    ASSERT_TRUE(press("Tab Tab Tab Tab Tab"));
    ASSERT_TRUE(type("12.345.678/0001-90"));
    ASSERT_TRUE(press("Tab Tab Tab Tab"));
    ASSERT_TRUE(type("Vendas@Acme.com.br"));
    picture("51-fornecedor-novo");
    ASSERT_TRUE(mnemonic("alt+s"));
    picture("52-fornecedor-salvo");

    step("Alt+E asks before deleting supplier 12; a reflex Enter answers \"NÃO\"");
    ASSERT_TRUE(mnemonic("alt+e"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("52a-excluir-fornecedor");
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kSuppliers));
    ASSERT_TRUE(mnemonic("alt+f"));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Cadastros", "Cadastro Fornecedor"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows = main.query(QStringLiteral("SELECT NOME, CNPJ, EMAIL FROM FORNECEDOR WHERE CODIGO = 12"));
    // One row proves two things: Alt+S stored the supplier, and the Enter on the delete question
    // did not remove it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("ACME DISTRIBUIDORA"));
    EXPECT_EQ(rows[0].at(1).toString(), QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(rows[0].at(2).toString(), QStringLiteral("vendas@acme.com.br"));
}

} // namespace
} // namespace desktop
