// Another terminal holds a row (an update it has not committed). The company
// record, the accent clean-up of customers and products, the users, the data
// purge and the cash register's opening, closing and the erasing of an opening
// wait for it saying so;
// Esc gives the wait up with a sentence naming the row and nothing written;
// when the other terminal lets go, the write goes on.

#include "store/Company.h"
#include "store/Customers.h"
#include "store/DataPurge.h"
#include "store/Passwords.h"
#include "store/ProductRows.h"
#include "store/RegisterOpenings.h"
#include "store/Users.h"
#include "support/HeldRows.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class FoundationLockWait : public StoreTest {
protected:
    FoundationLockWait()
    {
        product({.id = 1, .code = QStringLiteral("000042"), .name = QStringLiteral("CAFÉ")});
        customer({.id = 2, .code = 21, .name = QStringLiteral("JOSÉ")});
        main.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHA, MASTER, CODVEND) "
                                    "VALUES (50, 'FULANO', '1234', 'N', 3)"));
        main.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, VALOR, CAIXA, CAIXABAIXA) "
                                    "VALUES (60, '60', 21, 10, 5, 5)"));
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, CAIXA) "
                                    "VALUES ('000042', '2026-11-10', 'ENTRADA', 10, 0, 5)"));
        main.execute(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = 10"));
    }

    HeldRows other{mainPath()};
    // Another program of this terminal on its local database.
    HeldRows otherHere{localPath()};
};

// The sentence of a held row whose refusal says what was left undone.
QString held(const QString& row, const QString& notDone)
{
    return row + QStringLiteral(" está sendo alterado em outro terminal, que não o liberou a tempo. ") + notDone +
           QStringLiteral("; tente de novo em instantes.");
}

TEST_F(FoundationLockWait, WritesHeldByAnotherTerminalWaitSayingSoAndEndInASentenceNamingTheRow)
{
    ASSERT_TRUE(registerwait::observer()) << "the program shows its notice";
    const QString renamedHeld = heldRefusal(QStringLiteral("O usuário BELTRANO"));
    const HeldWrite onMain[] = {
        // The company row is also held while another terminal draws a number.
        {"company record saved", "UPDATE EMPRESA SET NUMERADOR = NUMERADOR",
         [this] { saveCompany(main, {{QStringLiteral("CORFUNDO"), QStringLiteral("clRed")}}); },
         "SELECT COALESCE(CORFUNDO, '-') FROM EMPRESA", "-", "clRed",
         heldRefusal(QStringLiteral("O cadastro da empresa"))},
        {"customer's accents removed", "UPDATE CLIENTES SET PONTOS = PONTOS WHERE CODIGO = 21",
         [this] { customers::rename(main, 2, QStringLiteral("JOSE")); },
         "SELECT NOME FROM CLIENTES WHERE CODIGO = 21", "JOSÉ", "JOSE",
         held(QStringLiteral("O cliente 21"), QStringLiteral("Seu nome não foi alterado"))},
        {"product's accents removed", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000042'",
         [this] { productrows::rename(main, 1, QStringLiteral("CAFE")); },
         "SELECT NOME FROM PRODUTOS WHERE CODIGO = '000042'", "CAFÉ", "CAFE",
         held(QStringLiteral("O produto 000042"), QStringLiteral("Seu nome não foi alterado"))},
        // Named as stored, not by the name the save brings (once written, BELTRANO).
        {"user saved", "UPDATE MIRTUSO SET MASTER = MASTER WHERE ID = 50",
         [this] { users::save(main, {50, QStringLiteral("BELTRANO"), QStringLiteral("N"), 5}, QString()); },
         "SELECT TRIM(NOME) || '/' || CODVEND FROM MIRTUSO WHERE ID = 50", "FULANO/3", "BELTRANO/5",
         heldRefusal(QStringLiteral("O usuário FULANO"))},
        // A plain password is replaced by its hash at the sign-in.
        {"user's password hashed", "UPDATE MIRTUSO SET MASTER = MASTER WHERE ID = 50",
         [this] { setUserPassword(main, 50, QStringLiteral("SEGREDO")); },
         "SELECT COALESCE(SENHA, '-') FROM MIRTUSO WHERE ID = 50", "1234", "-",
         renamedHeld},
        {"user deleted", "UPDATE MIRTUSO SET MASTER = MASTER WHERE ID = 50",
         [this] { users::deleteUser(main, 50); }, "SELECT COUNT(*) FROM MIRTUSO WHERE ID = 50", "1", "0",
         renamedHeld},
        // The purge stops at the step that met the held row, the earlier ones
        // taken back with it.
        {"purge, a receivable title held", "UPDATE RECARQ SET NOME = NOME",
         [this] { datapurge::run(main, {.zeroStock = true}); },
         "SELECT (SELECT CAIXA FROM RECARQ) || '/' || CAST(ESTGERAL AS INTEGER) FROM PRODUTOS", "5/10", "0/0",
         held(QStringLiteral("Um dos títulos a receber"), QStringLiteral("Nada foi alterado"))},
        {"purge, the stock movement held", "UPDATE ESTFIC SET HISTORICO = HISTORICO",
         [this] { datapurge::run(main, {.deleteLedger = true}); }, "SELECT COUNT(*) FROM ESTFIC", "1", "0",
         held(QStringLiteral("Um dos lançamentos de estoque"), QStringLiteral("Nada foi alterado"))},
        {"purge, a product held", "UPDATE PRODUTOS SET VALOR = VALOR WHERE CODIGO = '000042'",
         [this] { datapurge::run(main, {.deleteProducts = true}); }, "SELECT COUNT(*) FROM PRODUTOS", "1", "0",
         held(QStringLiteral("Um dos produtos"), QStringLiteral("Nada foi alterado"))},
    };
    for (const HeldWrite& c : onMain)
        expectWaitThenWrite(other, main, c);

    const QString stateHeld = heldRefusal(QStringLiteral("O estado do caixa deste terminal"));
    const HeldWrite onLocal[] = {
        {"register opened", "UPDATE CONTCAIXA SET NUMEDADOR = NUMEDADOR",
         [this] { registeropenings::openNext(local, QDate(2026, 11, 10), money("50"), QStringLiteral("ANA")); },
         "SELECT CAIXA || '/' || NUMEDADOR || '/' || (SELECT COUNT(*) FROM CONTDATA) FROM CONTCAIXA", "0/0/0", "1/1/1",
         stateHeld},
        // The closing message goes first, on the register's own row.
        {"register closed, its opening held", "UPDATE CONTDATA SET OPERADOR = OPERADOR WHERE CAIXA = 1",
         [this] { registeropenings::closeOpen(local, QStringLiteral("BOM"), QStringLiteral("DIA")); },
         "SELECT (SELECT CAIXA FROM CONTCAIXA) || '/' || COALESCE(MENSAGEM1, '-') FROM CONTDATA WHERE CAIXA = 1",
         "1/-", "0/BOM", heldRefusal(QStringLiteral("O caixa 1"))},
        {"register reopened", "UPDATE CONTCAIXA SET NUMEDADOR = NUMEDADOR",
         [this] { registeropenings::reopen(local, 1); }, "SELECT CAIXA FROM CONTCAIXA", "0", "1", stateHeld},
        {"register closed, its state held", "UPDATE CONTCAIXA SET NUMEDADOR = NUMEDADOR",
         [this] { registeropenings::closeOpen(local, QStringLiteral("ATE"), QStringLiteral("LOGO")); },
         "SELECT (SELECT CAIXA FROM CONTCAIXA) || '/' || MENSAGEM1 FROM CONTDATA WHERE CAIXA = 1", "1/BOM", "0/ATE",
         stateHeld},
        // Erasing a register's movement takes its opening row with it.
        {"register's opening erased", "UPDATE CONTDATA SET OPERADOR = OPERADOR WHERE CAIXA = 1",
         [this] { registeropenings::deleteOpening(local, 1); }, "SELECT COUNT(*) FROM CONTDATA WHERE CAIXA = 1", "1",
         "0", held(QStringLiteral("O caixa 1"), QStringLiteral("Nada foi excluído"))},
    };
    for (const HeldWrite& c : onLocal)
        expectWaitThenWrite(otherHere, local, c);
}

} // namespace
