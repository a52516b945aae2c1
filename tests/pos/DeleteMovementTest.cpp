/*
 * Checks the deletion of everything recorded for one register of one terminal, first through
 * deleteRegisterMovement() and movementNumber(), then through the form that asks for the numbers.
 * The movement lies in the main database and the register's opening in the local one, so the tests
 * compare both before and after. mainRows() and localRows() turn the tables into lists of text,
 * and without() gives the list expected once a register has gone. Failures and held rows must
 * leave both databases as they were.
 */
#include "pos/UnitExcMovCai.h"

#include "platform/firebird/Connection.h"
#include "store/Session.h"
#include "support/FormTesting.h"
#include "support/HeldRows.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace testing_support;

namespace {

// The movement tables that mainRows() reads and the fixture fills. A table added here also needs a
// row for each register in the fixture, and the expected counts of 5 rows then change.
const char* const kMainTables[] = {"ESTFIC", "FATURA", "RECARQ", "SANGRIA", "DESPLOJA"};

// Registers 12 and 11 of terminal 1 and register 12 of terminal 2, each with a
// row in every movement table; this computer (terminal 1) opened 11 and 12
// and has 12 open.
class DeleteMovement : public StoreTest {
protected:
    DeleteMovement()
    {
        // The three pairs share a register or a terminal number with 12/1, so a deletion that
        // filters by only one of the two removes too much and is noticed.
        for (const auto& [caixa, terminal] : {std::pair{12, 1}, std::pair{12, 2}, std::pair{11, 1}}) {
            const fb::Params key = {{QStringLiteral("C"), caixa}, {QStringLiteral("T"), terminal}};
            main.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, SAIDA, CAIXA, TERMINAL) "
                                        "VALUES (GEN_ID(ESTFIC, 1), 'A', 1, :C, :T)"),
                         key);
            main.execute(QStringLiteral("INSERT INTO FATURA (NOTA, VALOR, CAIXA, TERMINAL) VALUES (10, 5, :C, :T)"), key);
            main.execute(QStringLiteral("INSERT INTO RECARQ (ID, VALOR, CAIXA, TERMINAL) "
                                        "VALUES (GEN_ID(RECARQ, 1), 5, :C, :T)"),
                         key);
            main.execute(QStringLiteral("INSERT INTO SANGRIA (ID, VALOR, DC, CAIXA, TERMINAL) "
                                        "VALUES (GEN_ID(SANGRIA, 1), 20, 'D', :C, :T)"),
                         key);
            main.execute(QStringLiteral("INSERT INTO DESPLOJA (HISTORICO, VALOR, CAIXA, TERMINAL) "
                                        "VALUES ('GAS', 3, :C, :T)"),
                         key);
        }
        for (int caixa : {11, 12})
            local.execute(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, ABERTURA, OPERADOR) "
                                         "VALUES (GEN_ID(CONTDATA, 1), :C, 100, 'ANA')"),
                          {{QStringLiteral("C"), caixa}});
        // Emptied first so that localRows() shows exactly one CONTCAIXA line, the open register
        // 12.
        local.execute(QStringLiteral("DELETE FROM CONTCAIXA"));
        local.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (12, 12)"));
    }

    // Register and terminal of every movement row, "TABLE c/t", sorted.
    QStringList mainRows()
    {
        QStringList out;
        for (const char* table : kMainTables)
            for (const fb::Row& r : main.query(QStringLiteral("SELECT CAIXA, TERMINAL FROM %1").arg(QLatin1String(table))))
                out << QStringLiteral("%1 %2/%3").arg(QLatin1String(table)).arg(r.at(0).toInt()).arg(r.at(1).toInt());
        // Sorted so that lists taken before and after compare equal whatever order the database
        // returns the rows in.
        std::sort(out.begin(), out.end());
        return out;
    }

    QStringList localRows()
    {
        QStringList out;
        for (const fb::Row& r : local.query(QStringLiteral("SELECT CAIXA FROM CONTDATA ORDER BY CAIXA")))
            out << QStringLiteral("CONTDATA %1").arg(r.at(0).toInt());
        for (const fb::Row& r : local.query(QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA")))
            out << QStringLiteral("CONTCAIXA %1 %2").arg(r.at(0).toInt()).arg(r.at(1).toInt());
        return out;
    }

    // Takes the list by value, so the caller's copy stays whole for later comparisons. The blank
    // in front makes the register match in full: without it "2/1" would also remove "SANGRIA
    // 12/1".
    static QStringList without(QStringList rows, const QString& registerAndTerminal)
    {
        rows.removeIf([&](const QString& r) { return r.endsWith(u' ' + registerAndTerminal); });
        return rows;
    }

};

// The last two arguments are the terminal whose movement goes and the terminal of this computer.
// Here both are 1, so the opening in the local database is deleted too.
TEST_F(DeleteMovement, ThisTerminalsRegisterGoesFromBothDatabases)
{
    const QStringList before = mainRows();
    const pos::RegisterMovementDeleted done = pos::deleteRegisterMovement(main, local, 12, 1, 1);

    EXPECT_EQ(mainRows(), without(before, QStringLiteral("12/1")));
    // One row in each of the five tables. This also catches a key that matches nothing, for which
    // without() would return the list unchanged.
    EXPECT_EQ(mainRows().size(), before.size() - 5);
    // Its opening row goes; the register stays open in CONTCAIXA.
    EXPECT_EQ(localRows(), (QStringList{QStringLiteral("CONTDATA 11"), QStringLiteral("CONTCAIXA 12 12")}));
    EXPECT_EQ(done.estfic, 1);
    EXPECT_EQ(done.fatura, 1);
    EXPECT_EQ(done.recarq, 1);
    EXPECT_EQ(done.sangria, 1);
    EXPECT_EQ(done.despesas, 1);
    EXPECT_EQ(done.abertura, 1);
    EXPECT_TRUE(done.localChecked);
}

// The local database holds only this computer's openings. It also has a register 12, so deleting
// by number alone would remove the wrong opening; for terminal 2 it must not be touched.
TEST_F(DeleteMovement, AnotherTerminalsRegisterLeavesTheLocalDatabaseAlone)
{
    const QStringList before = mainRows();
    const QStringList localBefore = localRows();
    const pos::RegisterMovementDeleted done = pos::deleteRegisterMovement(main, local, 12, 2, 1);

    EXPECT_EQ(mainRows(), without(before, QStringLiteral("12/2")));
    EXPECT_EQ(mainRows().size(), before.size() - 5);
    EXPECT_EQ(localRows(), localBefore);
    EXPECT_FALSE(done.localChecked);
    // Five rows of the main database and no opening; for this computer's own register the total is
    // 6.
    EXPECT_EQ(done.total(), 5);
}

// The trigger blocks only DESPLOJA, yet the rows of the other four tables and the local opening
// must also still be there after the error.
TEST_F(DeleteMovement, AFailureInTheMainDatabaseKeepsBothDatabasesWhole)
{
    main.execute(QStringLiteral("CREATE EXCEPTION E_BLOQUEADO 'bloqueado pelo teste'"));
    main.execute(QStringLiteral("CREATE TRIGGER T_FALHA FOR DESPLOJA BEFORE DELETE AS BEGIN EXCEPTION E_BLOQUEADO; END"));
    // Drops statements prepared before the trigger existed, so that the deletion is prepared anew
    // against the changed table.
    main.clearStatementCache();
    const QStringList before = mainRows();
    const QStringList localBefore = localRows();

    EXPECT_THROW(pos::deleteRegisterMovement(main, local, 12, 1, 1), fb::Error);

    EXPECT_EQ(mainRows(), before);
    EXPECT_EQ(localRows(), localBefore);
}

// The opening row is held by a second connection to the local database. The deletion waits and
// tells the user; if the row is not released it gives up with a message and changes neither
// database.
TEST_F(DeleteMovement, AnOpeningHeldByAnotherProgramHereIsWaitedForAndGivenUpDeletesNothing)
{
    HeldRows otherHere(localPath());
    const QStringList before = mainRows();
    const QStringList localBefore = localRows();

    const HeldRows::Run givenUp =
        otherHere.run(QStringLiteral("UPDATE CONTDATA SET OPERADOR = OPERADOR WHERE CAIXA = 12"),
                      [this] { pos::deleteRegisterMovement(main, local, 12, 1, 1); }, 2, 0);
    ASSERT_TRUE(givenUp.refusal.has_value()) << "deleted through a held opening";
    EXPECT_EQ(*givenUp.refusal, QStringLiteral("O caixa 12 está sendo alterado em outro terminal, que não o liberou a "
                                               "tempo. Nada foi excluído; tente de novo em instantes."));
    // One notice for each wait before the refusal.
    EXPECT_EQ(givenUp.notices.size(), 2);
    EXPECT_EQ(mainRows(), before);
    EXPECT_EQ(localRows(), localBefore);

    // Let go at the first second: both databases lose the register.
    const HeldRows::Run written =
        otherHere.run(QStringLiteral("UPDATE CONTDATA SET OPERADOR = OPERADOR WHERE CAIXA = 12"),
                      [this] { EXPECT_EQ(pos::deleteRegisterMovement(main, local, 12, 1, 1).total(), 6); }, 0, 1);
    EXPECT_FALSE(written.refusal.has_value());
    EXPECT_EQ(mainRows(), without(before, QStringLiteral("12/1")));
    EXPECT_EQ(localRows(), (QStringList{QStringLiteral("CONTDATA 11"), QStringLiteral("CONTCAIXA 12 12")}));
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F in one suite;
// these cases need no database.
TEST(DeleteMovementNumbers, TypedNumbersAreRoundedAndBadOnesRefused)
{
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    // Blanks around the number are ignored and a half rounds up, so 12,5 gives 13. Zero is
    // accepted. Empty text, words, negative numbers and values too large for an int give no
    // number.
    const Case cases[] = {
        {"12", 12}, {" 12 ", 12}, {"12,4", 12}, {"12,5", 13}, {"0", 0},
        {"", std::nullopt}, {"doze", std::nullopt}, {"-1", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pos::movementNumber(QString::fromUtf8(c.text)), c.number);
    }
}

// Questions are answered with NÃO unless a test says otherwise, so a deletion happens only where
// SIM was set on purpose.
class DeleteMovementForm : public DeleteMovement {
protected:
    DeleteMovementForm() { watcher.setAnswer(QStringLiteral("NÃO")); }
};

// Each confirmed click adds two messages, the question and the result, while a refused one adds
// only the question. The counts therefore go 1, 3, 5.
TEST_F(DeleteMovementForm, AsksFirstAndTellsWhatWasDeleted)
{
    const QStringList before = mainRows();
    TFormExcMovCai form(main, local, session);
    child<QLineEdit>(form, "EditCaixa")->setText(QStringLiteral("11,6"));
    child<QLineEdit>(form, "EditTerminal")->setText(QStringLiteral("1"));

    child<QPushButton>(form, "BtConfirmar")->click();
    // 11,6 is rounded to 12 and written back before the question, so the user confirms the number
    // that will really be used.
    EXPECT_EQ(child<QLineEdit>(form, "EditCaixa")->text(), QStringLiteral("12"));
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_EQ(watcher.messages().at(0),
              QStringLiteral("CONFIRMAÇÃO\nConfirma a exclusao permanente do movimento do caixa 12 do terminal 1?"));
    // The question was answered with NÃO, so nothing may have changed yet.
    EXPECT_EQ(mainRows(), before);

    watcher.setAnswer(QStringLiteral("SIM"));
    child<QPushButton>(form, "BtConfirmar")->click();
    EXPECT_EQ(mainRows(), without(before, QStringLiteral("12/1")));
    ASSERT_EQ(watcher.messages().size(), 3);
    EXPECT_EQ(watcher.messages().at(2),
              QStringLiteral("INFORMAÇÃO\nMovimento do caixa 12 do terminal 1 excluido.\nVendas: 1\nItens de estoque: 1\n"
                             "Recebimentos: 1\nSangrias/reforcos: 1\nDespesas/descontos: 1\n"
                             "Abertura do caixa: excluida"));

    // Nothing left to delete: said so.
    child<QPushButton>(form, "BtConfirmar")->click();
    ASSERT_EQ(watcher.messages().size(), 5);
    EXPECT_EQ(watcher.messages().at(4),
              QStringLiteral("INFORMAÇÃO\nNenhum movimento foi localizado para o caixa 12 do terminal 1."));
}

// The answer is set to SIM so that a question asked by mistake would lead to a real deletion and
// show up in the row lists.
TEST_F(DeleteMovementForm, ANumberThatCannotBeReadDeletesNothing)
{
    const QStringList before = mainRows();
    const QStringList localBefore = localRows();
    TFormExcMovCai form(main, local, session);
    watcher.setAnswer(QStringLiteral("SIM"));
    struct Case {
        const char* caixa;
        const char* terminal;
        const char* warning;
    };
    const Case cases[] = {
        {"doze", "1", "Informe um numero de caixa valido."},
        {"12", "", "Informe um numero de terminal valido."},
        {"-12", "1", "Informe um numero de caixa valido."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caixa);
        child<QLineEdit>(form, "EditCaixa")->setText(QString::fromUtf8(c.caixa));
        child<QLineEdit>(form, "EditTerminal")->setText(QString::fromUtf8(c.terminal));
        child<QPushButton>(form, "BtConfirmar")->click();
        ASSERT_FALSE(watcher.messages().isEmpty());
        EXPECT_EQ(watcher.messages().last(), QStringLiteral("ATENÇÃO\n") + QString::fromUtf8(c.warning));
    }
    // One warning for each case and nothing more: the form stops at the bad number and never
    // reaches the question.
    EXPECT_EQ(watcher.messages().size(), 3);
    EXPECT_EQ(mainRows(), before);
    EXPECT_EQ(localRows(), localBefore);
}

} // namespace
