// The employee register from the ribbon: a new employee on the code "Novo"
// proposes, then the deletion question of one whose advances still name her,
// answered "NÃO".

#include "DesktopKit.h"

#include "platform/firebird/Connection.h"

using namespace testing_support;

namespace desktop {
namespace {

// Seeds one employee with an advance, then works the register window in two passes: a new record
// filled in and confirmed, and a deletion asked for and declined. The VENDEDOR table is read after
// leaveFrom() has ended the program, and its two rows prove both passes. The dots in the pattern
// are escaped because the window name really contains them.
const QString kEmployees = QStringLiteral("^\\.:  Cadastro de Funcionario / Vendedores :\\.");

TEST_P(DesktopJourney, AnEmployeeIsRegisteredAndADeletionAskedByKeyboardOnly)
{
    prepareStore();
    {
        fb::Connection main(settingsFor(mainDatabase()));
        // Code 4 is the only one present, so the new employee is expected under 5.
        seedSeller(main, {.code = 4, .name = QStringLiteral("ANA SOUZA"), .city = QStringLiteral("CAMPINAS"),
                          .state = QStringLiteral("SP")});
        // This advance is what makes the deletion of employee 4 raise the question further down.
        seedAdvance(main, {.employee = 4, .date = QDate(2026, 12, 1), .history = QStringLiteral("VALE"),
                           .debit = money("80")});
    }
    ASSERT_TRUE(startSignedIn());

    step("ribbon: Funcionarios, Cadastro de funcionarios");
    ASSERT_TRUE(openFromTabs("Funcionarios", "Cadastro de funcionarios", kEmployees));
    picture("emp-01-cadastro");

    step("Novo: the next code offered, the fields one after another, Confirmar");
    ASSERT_TRUE(mnemonic("alt+n"));
    ASSERT_TRUE(type("joão silva"));
    const char* fields[] = {"rua das flores 10", "valinhos", "sp", "13270-000", "123.456.789-00", "12.345.678-9",
                            "(19) 3333-4444"};
    // The name is typed where Novo leaves the focus, so each Tab comes before its text. The array
    // follows the order of the fields on the form, and the SELECT below lists its columns in that
    // same order.
    for (const char* text : fields) {
        ASSERT_TRUE(press("Tab"));
        ASSERT_TRUE(type(text));
    }
    picture("emp-02-novo");
    ASSERT_TRUE(mnemonic("alt+c"));
    ASSERT_TRUE(keyboardIn(kEmployees));
    picture("emp-03-salvo");

    step("code box: employee 4, Excluir: the question names her advance and opens on NÃO");
    ASSERT_TRUE(press("shift+Tab"));
    ASSERT_TRUE(type("4"));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(mnemonic("alt+e"));
    ASSERT_TRUE(keyboardIn(kMessage));
    picture("emp-04-excluir");
    // Enter takes the button the question opens on, NÃO, so row 4 has to survive.
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(keyboardIn(kEmployees));

    step("Esc closes, nothing pending");
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(gone(kEmployees));
    ASSERT_TRUE(keyboardIn(kMain));

    step("leaving: Sair Sistema");
    ASSERT_TRUE(leaveFrom("Funcionarios", "Cadastro de funcionarios"));

    fb::Connection main(settingsFor(mainDatabase()));
    const fb::Rows rows = main.query(QStringLiteral(
        "SELECT CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, FONE FROM VENDEDOR ORDER BY CODIGO"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(0).toInt(), 4) << "kept: the question was answered NÃO";
    EXPECT_EQ(rows[1].at(0).toInt(), 5);
    const QStringList stored = {QStringLiteral("JOÃO SILVA"), QStringLiteral("RUA DAS FLORES 10"), QStringLiteral("VALINHOS"),
                                QStringLiteral("SP"), QStringLiteral("13270-000"), QStringLiteral("123.456.789-00"),
                                QStringLiteral("12.345.678-9"), QStringLiteral("(19) 3333-4444")};
    // Column 0 is CODIGO, hence the shift by one: i = 0 compares NOME and i = 7 compares FONE. The
    // expected texts are in capitals although they were typed in small letters, accent included.
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(rows[1].at(i + 1).toString().trimmed(), stored[i]) << i;
}

} // namespace
} // namespace desktop
