#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
} // namespace fb

// This terminal's cash registers as its local database records them: the
// control row CONTCAIXA (the open register, 0 when none, and the last number
// issued) and one CONTDATA row per register opened here.
namespace registeropenings {

struct ControlRow {
    int open = 0;
    int issued = 0;
};

// Absent when the terminal's CONTCAIXA is empty.
std::optional<ControlRow> controlRow(fb::Connection& local);
std::optional<ControlRow> controlRow(fb::Transaction& t);

// The operator who opened a register here; absent for one opened elsewhere.
std::optional<QString> openingOperator(fb::Connection& local, int caixa);
// The day a register was opened here; an invalid date when not known.
QDate openingDay(fb::Connection& local, int caixa);
// The credit close's running number of a register (0 when none was issued).
int saleSequence(fb::Connection& local, int caixa);
// Register number -> operator, for every register opened here.
std::vector<std::pair<int, QString>> operators(fb::Connection& local);
// Removes a register's opening row in one transaction of the local database
// that waits for another program holding it, as the writes below do; given
// up, RowLockedError naming the register, nothing removed. `alongWith` runs
// once inside that transaction, after the row is removed and before it is
// committed (the register's rows of the main database): an error there keeps
// the opening. The rows removed.
int deleteOpening(fb::Connection& local, int caixa, const std::function<void()>& alongWith = {});

// The opening and closing window's writes, each in one transaction of the
// local database that reads the control row and writes by what it says, and
// waits for another program holding these rows; given up, RowLockedError
// naming the register's state (the control row) or the register, nothing
// written. fb::Error when the terminal's CONTCAIXA is empty.
//
// Opens the next register on `day`: its number, or nothing when one is open.
std::optional<int> openNext(fb::Connection& local, const QDate& day, Currency amount, const QString& operatorName);
// Closes the open register with its message: false when none was open.
bool closeOpen(fb::Connection& local, const QString& line1, const QString& line2);
// Reopens a register this terminal opened, when none is open.
enum class Reopening {
    Reopened,
    AlreadyOpen, // another register is open: nothing reopened
    NotIssued,   // not a register opened here
    NoNumber,    // 0: nothing asked
};
Reopening reopen(fb::Connection& local, int number);

StatementList statements();

} // namespace registeropenings
