#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
} // namespace fb

// The money a cash register moves besides its sales, in the main database:
// till expenses (DESPLOJA), withdrawals and top-ups (SANGRIA), and the
// removal of a whole register's movement.
namespace pos::tillmovements {

struct CostCentre {
    int codigo = 0;
    QString nome;
};
std::vector<CostCentre> costCentres(fb::Connection& main);

struct ExpenseRow {
    std::int64_t id = 0;
    QDate data;
    int ccusto = 0;
    QString historico;
    Currency valor;
};
// A register's expenses and sale-discount rows, newest first.
std::vector<ExpenseRow> registerExpenses(fb::Connection& main, int caixa, int terminal);
// Each returns the rows it wrote; the update and the delete leave a sale's
// discount row alone even when it was rewritten after the list was read.
int insertExpense(fb::Transaction& t, const ExpenseRow& row, int caixa, int terminal);
// A new expense (its ID, which `row` does not give, from the generator) in a
// transaction of its own; returns that ID. A commit whose answer was lost is
// looked up by the ID before anything is told; when it cannot be, the error
// (its outcome unknown) says kExpenseOutcomeUnknown.
std::int64_t addExpense(fb::Connection& main, ExpenseRow row, int caixa, int terminal);
inline const QString kExpenseOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se a despesa foi gravada; verifique a lista de despesas do caixa antes "
                   "de lançá-la de novo.");
// The update and the delete are a transaction each, waiting for another
// terminal that holds the expense; when the wait runs out or is given up,
// RowLockedError naming it by its day and history, nothing written. A commit
// that lost its answer is looked up (the row as written, the row gone) before
// anything is told.
int updateExpense(fb::Connection& main, const ExpenseRow& row, int caixa, int terminal);
int deleteExpense(fb::Connection& main, std::int64_t id, int caixa, int terminal);

// One withdrawal (DC "1") or top-up (DC "2").
void insertWithdrawal(fb::Transaction& t, std::int64_t id, int caixa, int terminal, Currency valor, const QString& dc,
                      const QString& historico);
// The same in a transaction of its own, its ID from the generator; returns that ID.
// A commit whose answer was lost is looked up by the ID before anything is
// told; when it cannot be, the error says kWithdrawalOutcomeUnknown.
std::int64_t addWithdrawal(fb::Connection& main, int caixa, int terminal, Currency valor, const QString& dc,
                           const QString& historico);
inline const QString kWithdrawalOutcomeUnknown =
    QStringLiteral("Não foi possível confirmar se o lançamento foi gravado; verifique a listagem de sangrias e reforços "
                   "do caixa antes de lançá-lo de novo.");

// The lowest and highest register of a table that numbers registers
// ("SANGRIA" in the main database, "CONTDATA" in the local one); nothing for
// any other name.
std::optional<std::pair<int, int>> registerBounds(fb::Connection& db, const QString& table);
// The last day of each register in a range, from "FATURA" (main) or "CONTDATA" (local).
std::vector<std::pair<int, QDate>> registerDays(fb::Connection& db, const QString& table, int first, int last);

struct MovementRowsDeleted {
    int estfic = 0;
    int fatura = 0;
    int recarq = 0;
    int sangria = 0;
    int despesas = 0;
    // Products whose ledger rows were deleted: folded by the caller once
    // committed (stockbalance::foldWritten).
    QStringList toFold;
};
// Every ledger, sale, receivable, withdrawal and expense row of one register,
// in one transaction that waits for another terminal holding any of them;
// given up, RowLockedError naming the register and terminal, nothing deleted.
MovementRowsDeleted deleteRegisterRows(fb::Connection& main, int caixa, int terminal);

// A sale's discount row ("Desconto Cupom …"), written by its close and
// removed by its cancellation inside their own transactions.
void insertDiscountRow(fb::Transaction& t, const QDate& date, int caixa, int terminal, const QString& historico,
                       Currency valor);
int removeDiscountRow(fb::Transaction& t, int caixa, int terminal, const QString& historico);

StatementList statements();

} // namespace pos::tillmovements
