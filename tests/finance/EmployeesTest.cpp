/*
 * Checks how employees are stored, found and deleted in VENDEDOR when several terminals share the
 * database. Further connections to the same database play the other terminals, and direct SQL
 * supplies the rows that refer to an employee. Saving takes the row as it was read, or nothing for
 * a new employee, along with the new values and a flag telling a proposed code from a typed one.
 */
#include "finance/Employees.h"

#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

class Employees : public StoreTest {
protected:
    // Fills in the two fields that a save insists on; the rest keep their defaults.
    employees::Employee named(int code, const char* name)
    {
        employees::Employee e;
        e.codigo = code;
        e.nome = QString::fromUtf8(name);
        return e;
    }
    // Takes the first row without checking that there is one, so it suits SELECT COUNT(*), which
    // returns a row even for an empty table.
    int count(const QString& sql) { return main.queryFirst(sql)->at(0).toInt(); }
};

TEST_F(Employees, AProposedCodeAnotherTerminalIsStoringGivesWayToTheNextOne)
{
    EXPECT_EQ(employees::nextCode(main), 1);
    // Terminal A has stored employee 1 and not committed yet.
    fb::Connection terminalA(main.settings());
    terminalA.connect();
    // Left open on purpose: the insert holds code 1 while main cannot see it yet.
    fb::Transaction a = terminalA.begin();
    a.execute(QStringLiteral("INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(VENDEDOR, 1), 1, 'ANA')"));
    // Commits from a second thread because the save below may have to wait for this transaction,
    // and committing after it on the same thread would then never be reached. If the delay runs
    // out early, the final codes are still 1 and 2.
    std::thread commitLater([&a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        a.commit();
    });
    // Terminal B was offered 1 too; its save meets A's row on the unique code.
    employees::Employee pedro = named(employees::nextCode(main), "pedro");
    const Saved<employees::Employee> b = employees::save(main, std::nullopt, pedro, true);
    // Joined before the assertion: a failing ASSERT leaves the function, and destroying a thread
    // that is still joinable ends the program.
    commitLater.join();
    ASSERT_TRUE(b.saved()) << b.refusal.toStdString();
    EXPECT_EQ(b.row.codigo, 2);
    EXPECT_EQ(employees::byCode(main, 1)->nome, QStringLiteral("ANA"));
    EXPECT_EQ(employees::byCode(main, 2)->nome, QStringLiteral("PEDRO")) << "kept upper-case";

    // A typed code another employee holds is refused, never changed.
    EXPECT_EQ(employees::save(main, std::nullopt, named(1, "OUTRO"), false).refusal, employees::codeTakenMessage(1));
    // ANA and PEDRO; the refused save added no row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 2);
}

TEST_F(Employees, ACodeStoredByAnotherTerminalIsFoundAsStored)
{
    fb::Connection other(main.settings());
    other.connect();
    ASSERT_TRUE(employees::save(other, std::nullopt, named(5, "JOAO TECNICO"), false).saved());
    const std::optional<employees::Employee> seen = employees::byCode(main, 5);
    ASSERT_TRUE(seen.has_value());
    // The id is given by the save, since named() sets none.
    EXPECT_NE(seen->id, 0);
    EXPECT_EQ(seen->nome, QStringLiteral("JOAO TECNICO"));
    // Saved from what was read, its changes land on the same row.
    employees::Employee changed = *seen;
    // Changes go into a copy, because save gets both the row as read and the row as wanted.
    changed.cidade = QStringLiteral("campinas");
    ASSERT_TRUE(employees::save(main, seen, changed, false).saved());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR WHERE CODIGO = 5 AND CIDADE = 'CAMPINAS'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 1);
}

TEST_F(Employees, RefusalsNameWhatIsMissing)
{
    EXPECT_EQ(employees::save(main, std::nullopt, named(0, "ANA"), false).refusal, employees::kCodeRefused);
    // A name of blanks alone counts as missing.
    EXPECT_EQ(employees::save(main, std::nullopt, named(4, "   "), false).refusal, employees::kNameMissing);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VENDEDOR")), 0);
}

TEST_F(Employees, TheDeletionQuestionSaysWhatStillNamesTheCode)
{
    ASSERT_TRUE(employees::save(main, std::nullopt, named(3, "ANA"), false).saved());
    // With no reference left the question stays at its first line.
    EXPECT_EQ(employees::deleteQuestion(employees::usage(main, 3)), QStringLiteral("Deseja Excluir Este Cliente ?"));

    main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, TERMINAL, VENDEDOR) VALUES (1, 101, 1, 1, 3)"));
    main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, TERMINAL, VENDEDOR) VALUES (2, 102, 1, 1, 3)"));
    main.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, TERMINAL, VENDEDOR) VALUES (3, 103, 1, 1, 4)"));
    main.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, VEDEDOR) VALUES (1, 10, 'MARIA', 3)"));
    main.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, TECNICO) VALUES (1, 1, '3')"));
    // The technician is stored as text and must match as a whole: '33' does not count for code 3.
    main.execute(QStringLiteral("INSERT INTO ORDSERVICO (ID, CODIGO, TECNICO) VALUES (2, 2, '33')"));
    main.execute(QStringLiteral("INSERT INTO VALES (CODIGO, DEBITO) VALUES (3, 10)"));
    main.execute(QStringLiteral("INSERT INTO VALES (CODIGO, CREDITO) VALUES (3, 5)"));
    // The sale of seller 4 stays out, while a debit and a credit in VALES each count as one
    // advance.
    const employees::Usage u = employees::usage(main, 3);
    EXPECT_EQ(u.sales, 2);
    EXPECT_EQ(u.customers, 1);
    EXPECT_EQ(u.serviceOrders, 1);
    EXPECT_EQ(u.advances, 2);
    EXPECT_EQ(employees::deleteQuestion(u),
              QStringLiteral("Deseja Excluir Este Cliente ?\r\nO código ainda consta em 2 vendas, 1 cliente, "
                             "1 ordem de serviço e 2 vales."));
    // Kinds with a count of zero are left out, and a count of one takes the singular.
    EXPECT_EQ(employees::deleteQuestion({0, 0, 0, 1}),
              QStringLiteral("Deseja Excluir Este Cliente ?\r\nO código ainda consta em 1 vale."));

    // The choice stays the user's: the deletion goes through.
    employees::remove(main, *employees::byCode(main, 3));
    EXPECT_FALSE(employees::byCode(main, 3).has_value());
}

} // namespace
