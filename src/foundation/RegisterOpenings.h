#pragma once

#include "foundation/NamedStatement.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QString>

#include <cstdint>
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
bool openedHere(fb::Transaction& t, int caixa);

// Issues `number`, marks it open and writes its opening row.
void writeOpening(fb::Transaction& t, int number, std::int64_t id, const QDate& day, Currency amount,
                  const QString& operatorName);
// Writes the closing message and marks no register open.
void writeClosing(fb::Transaction& t, int caixa, const QString& line1, const QString& line2);
void markOpen(fb::Transaction& t, int caixa);
// Removes a register's opening row; the rows removed.
int deleteOpening(fb::Transaction& t, int caixa);

StatementList statements();

} // namespace registeropenings
