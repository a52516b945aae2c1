#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace fb {
class Connection;
class Transaction;
}

// A product's stock: the entries minus the exits of its stock-ledger rows.
// The ledger (ESTFIC) is the record; the balances are read from ESTSALDO,
// which a trigger keeps as insert-only deltas of every ledger write; writers
// and a background fold fold them, so a read costs the same for a product
// with twenty ledger rows and one with two hundred thousand.
namespace stockbalance {

// Delta rows a product may gather before a read asks for them to be folded
// into one per cell.
inline constexpr int kFoldAbove = 16;

// The balance over all of the product's cells; 0 for a product without movements.
Currency total(fb::Connection& db, const QString& code);
// The same read inside the caller's transaction (a writer that averages
// against the stock it is about to change); it never folds: the writer folds
// its products once its rows are written.
Currency total(fb::Transaction& t, const QString& code);

struct Cell {
    std::optional<int> gcol; // as stored in the ledger: NULL stays NULL
    std::optional<int> grow;
    Currency balance;
};

// One entry per (GCOL, GROW) that the product's ledger rows use, as a
// GROUP BY over the ledger gives them.
std::vector<Cell> cells(fb::Connection& db, const QString& code);

// The balance per grid cell, keyed (GCOL, GROW) with 0 for a missing number:
// rows without a cell are in the corner (0, 0).
std::map<std::pair<int, int>, Currency> grid(fb::Connection& db, const QString& code);

// The balance at the end of a day: today's balance less what the rows dated
// after that day add, read through the ledger's (CODIGO, DATA) index, so the
// cost follows the rows after the day, never the product's whole history.
Currency totalAt(fb::Connection& db, const QString& code, const QDate& day);

// Whether the product has any ledger row (the first one found answers).
bool hasRows(fb::Connection& db, const QString& code);

// Replaces the product's deltas by one row per cell. Exact while other
// terminals write: it removes exactly the rows it summed, one by one. It
// never waits (inNeverWaitingTransaction): returns false when another
// transaction held some of them, which are left.
bool fold(fb::Connection& db, const QString& code);

// The same fold inside the caller's transaction (the background fold's, one
// that never waits). A product another transaction is folding is left to
// that one (false); the caller's transaction goes on either way.
bool fold(fb::Transaction& t, const QString& code);
// What writers call once their transaction committed, with the products it
// gave deltas: folds them in a transaction of its own that never waits, so a
// writer never waits for a background pass or another terminal's fold (a
// row held elsewhere is left, and the product handed to the background fold).
// The products whose fold deleted more than kFoldAbove rows (a large import,
// a product never folded) are then read again (collect()), so the engine
// collects those rows on the writer's time and no till's first read pays for
// it; the others are left to the background fold. Never throws: the writer's
// work is committed, and an error is only logged.
void foldWritten(fb::Connection& db, const QStringList& codes);
// Runs `work` in a transaction whose statements never wait for a row another
// transaction holds (they fail at once): the background fold's and the
// writers' folds, so that none of them waits for another.
void inNeverWaitingTransaction(fb::Connection& db, const std::function<void(fb::Transaction&)>& work);
// For a writer inside a caller's transaction, whose commit it does not see:
// hands the products to the background fold (nothing without one).
void foldLater(const QStringList& codes);

// Folds every product's deltas inside the caller's transaction (a purge, which
// would otherwise leave one opposite delta for every ledger row it deletes).
void foldAll(fb::Transaction& t);

// Products with more than one delta row in a cell: what a background fold has
// left to do. Reads the whole table, so only a background pass calls it.
QStringList unfolded(fb::Connection& db);

// Reads the product's rows once on an attachment of its own (with `db`'s
// settings), closed at once, so that the engine collects the rows a fold
// deleted, and writes the pages it changed, here rather than on the next
// cashier's read. Nothing to read costs nothing. Never throws: it follows a
// commit, and an error is only logged.
void collect(fb::Connection& db, const QString& code);
void collect(fb::Connection& db, const QStringList& codes);
// The same over the whole table (after the purge's foldAll).
void collectAll(fb::Connection& db);

// Products next to each other in code order, first to last, that all have
// more than one row in a cell, and how many rows they hold.
struct CodeRange {
    QString first;
    QString last;
    std::int64_t rows = 0;
    int products = 0;
};

// What a background pass has left to do, as ranges of at most `rowsPerRange`
// rows (a single product may hold more). Reads the whole table, as unfolded().
std::vector<CodeRange> unfoldedRanges(fb::Connection& db, std::int64_t rowsPerRange);

// Folds every product of the range inside the caller's transaction, with the
// exactness of fold(): one statement deletes the rows in the order they lie
// in the table and returns what each delete took, summed here per cell. Rows
// in table order let a pass over a store never folded read and write each
// page about once, where product after product visits them all again and
// again. In a transaction that never waits, the first row another
// transaction holds (a writer's fold, another terminal's pass) ends the
// range (inNeverWaitingTransaction): what was taken before it is folded, the
// rest left for a later look.
struct RangeFold {
    std::int64_t deleted = 0;
    bool complete = true; // false: the range met a row held elsewhere
};
RangeFold foldRange(fb::Transaction& t, const CodeRange& range);
// collect() for ranges, reading them in table order too.
void collect(fb::Connection& db, const std::vector<CodeRange>& ranges);

// Where reads and writers hand products for a background fold. Without one
// (tools, tests) a read that met a long list of deltas folds it itself.
using FoldRequest = std::function<void(const QString& code)>;
void setBackgroundFold(FoldRequest request);

// Rebuilds every balance from the ledger (the upgrade does this when the
// balances are first created); exact while other terminals write.
void rebuild(fb::Connection& db);

// Every statement above, for the plan checks; those that read the whole
// table by design (the purge's fold, the background fold's look) apart.
StatementList statements();
StatementList wholeTableStatements();

} // namespace stockbalance
