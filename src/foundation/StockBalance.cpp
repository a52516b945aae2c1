#include "foundation/StockBalance.h"

#include "foundation/SchemaDef.h"
#include "platform/firebird/Connection.h"

#include <QtGlobal>

namespace {

const QString kTotal = QStringLiteral("SELECT COALESCE(SUM(QUANT), 0), COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");
const QString kCells = QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0), SUM(LINHAS), COUNT(*) "
                                      "FROM ESTSALDO WHERE CODIGO = :C GROUP BY GCOL, GROW");
const QString kFoldSums = QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0), COALESCE(SUM(LINHAS), 0), "
                                         "COUNT(*) FROM ESTSALDO WHERE CODIGO = :C GROUP BY GCOL, GROW");
const QString kFoldDelete = QStringLiteral("DELETE FROM ESTSALDO WHERE CODIGO = :C");
const QString kFoldInsert =
    QStringLiteral("INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) VALUES (:C, :GCOL, :GROW, :Q, :L)");

} // namespace

namespace stockbalance {

namespace {

const QString kCode = QStringLiteral("C");

// A fold is housekeeping after a read that already has its answer: when
// another terminal is folding the same product it is left to that one, and a
// fold that fails for any other reason costs only speed (the deltas stay and
// the next read tries again), so it never fails the read.
void foldWhenLong(fb::Connection& db, const QString& code, std::int64_t deltaRows)
{
    if (deltaRows <= kFoldAbove)
        return;
    try {
        fold(db, code);
    } catch (const fb::Error& e) {
        if (!e.isTransient())
            qWarning("Saldo do produto %s não foi condensado: %s", qPrintable(code), qPrintable(e.message()));
    }
}

} // namespace

Currency total(fb::Connection& db, const QString& code)
{
    const QString& c = code;
    const auto row = db.queryFirst(kTotal, {{kCode, c}});
    if (!row)
        return {};
    const Currency balance = row->at(0).toCurrency();
    foldWhenLong(db, c, row->at(1).toLongLong());
    return balance;
}

std::vector<Cell> cells(fb::Connection& db, const QString& code)
{
    const QString& c = code;
    std::vector<Cell> out;
    std::int64_t deltaRows = 0;
    for (const fb::Row& r : db.query(kCells, {{kCode, c}})) {
        deltaRows += r.at(4).toLongLong();
        // A cell whose ledger rows were all deleted or moved away is gone.
        if (r.at(3).isNull() || r.at(3).toLongLong() <= 0)
            continue;
        Cell cell;
        if (!r.at(0).isNull())
            cell.gcol = r.at(0).toInt();
        if (!r.at(1).isNull())
            cell.grow = r.at(1).toInt();
        cell.balance = r.at(2).toCurrency();
        out.push_back(cell);
    }
    foldWhenLong(db, c, deltaRows);
    return out;
}

bool fold(fb::Connection& db, const QString& code)
{
    const QString& c = code;
    // Snapshot: the sums and the deletion see the same rows, and deltas that
    // sales commit meanwhile are neither summed nor removed. A concurrent fold
    // of the same rows makes this one fail as a whole.
    fb::Transaction t = db.begin(fb::Isolation::Snapshot);
    const fb::Rows sums = t.query(kFoldSums, {{kCode, c}});
    std::int64_t summed = 0;
    for (const fb::Row& r : sums)
        summed += r.at(4).toLongLong();
    if (summed <= std::int64_t(sums.size()))
        return true; // one row per cell already
    const int removed = t.execute(kFoldDelete, {{kCode, c}});
    if (removed != summed)
        return false; // cannot happen on one snapshot; the transaction is rolled back
    for (const fb::Row& r : sums) {
        const Currency quant = r.at(2).toCurrency();
        const std::int64_t lines = r.at(3).toLongLong();
        if (lines == 0 && quant.raw() == 0)
            continue;
        t.execute(kFoldInsert, {{kCode, c},
                                {QStringLiteral("GCOL"), r.at(0)},
                                {QStringLiteral("GROW"), r.at(1)},
                                {QStringLiteral("Q"), quant},
                                {QStringLiteral("L"), lines}});
    }
    t.commit();
    return true;
}

void rebuild(fb::Connection& db)
{
    const TableDef* table = mainSchema().table(QStringLiteral("ESTSALDO"));
    db.inTransaction(
        [&](fb::Transaction& t) {
            for (const QString& s : table->rebuild)
                t.execute(s);
        },
        fb::Retry::Conflicts, fb::Isolation::Snapshot);
}

StatementList statements()
{
    return {
        {QStringLiteral("stock balance: a product's balance"), kTotal},
        {QStringLiteral("stock balance: a product's cells"), kCells},
        {QStringLiteral("stock balance: fold: sums"), kFoldSums},
        {QStringLiteral("stock balance: fold: delete deltas"), kFoldDelete},
        {QStringLiteral("stock balance: fold: insert cells"), kFoldInsert},
    };
}

} // namespace stockbalance
