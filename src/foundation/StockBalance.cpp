#include "foundation/StockBalance.h"

#include "foundation/SchemaDef.h"
#include "platform/firebird/Connection.h"

#include <QtGlobal>

namespace {

const QString kFoldSums = QStringLiteral(
    "SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0), COALESCE(SUM(LINHAS), 0), "
    "COUNT(*) FROM ESTSALDO WHERE CODIGO = :C GROUP BY GCOL, GROW");
const QString kFoldDelete = QStringLiteral("DELETE FROM ESTSALDO WHERE CODIGO = :C");
const QString kFoldInsert =
    QStringLiteral("INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) VALUES (:C, :GCOL, :GROW, :Q, :L)");

} // namespace

namespace stockbalance {

namespace {

const QString kCode = QStringLiteral("C");

const QString kTotal = QStringLiteral("SELECT COALESCE(SUM(QUANT), 0), COUNT(*) FROM ESTSALDO WHERE CODIGO = :C");
const QString kCells = QStringLiteral("SELECT GCOL, GROW, COALESCE(SUM(QUANT), 0), SUM(LINHAS), COUNT(*) "
                                      "FROM ESTSALDO WHERE CODIGO = :C GROUP BY GCOL, GROW");
const QString kAfterDay = QStringLiteral("SELECT COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0) FROM ESTFIC "
                                         "WHERE CODIGO = :C AND DATA > :D");
// Walking the index in its order stops at the first row; a plain look-up would
// first gather every row of the product.
const QString kHasRows = QStringLiteral("SELECT FIRST 1 1 FROM ESTFIC WHERE CODIGO = :C ORDER BY CODIGO, DATA");
const QString kAppend = QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, GCOL, GROW) "
                                       "VALUES (:C, :DATA, :HISTORICO, :ENTRADA, :SAIDA, :GCOL, :GROW)");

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

Currency total(fb::Transaction& t, const QString& code)
{
    const auto row = t.queryFirst(kTotal, {{kCode, code}});
    return row ? row->at(0).toCurrency() : Currency();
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

std::map<std::pair<int, int>, Currency> grid(fb::Connection& db, const QString& code)
{
    std::map<std::pair<int, int>, Currency> out;
    for (const Cell& c : cells(db, code)) {
        Currency& slot = out[{c.gcol.value_or(0), c.grow.value_or(0)}];
        slot = slot + c.balance;
    }
    return out;
}

Currency totalAt(fb::Connection& db, const QString& code, const QDate& day)
{
    // One snapshot for both reads, so a row committed between them is either
    // in both or in neither.
    fb::Transaction t = db.begin(fb::Isolation::Snapshot, true);
    const auto now = t.queryFirst(kTotal, {{kCode, code}});
    const auto after = t.queryFirst(kAfterDay, {{kCode, code}, {QStringLiteral("D"), day}});
    t.commit();
    const Currency total = now ? now->at(0).toCurrency() : Currency();
    return total - (after ? after->at(0).toCurrency() : Currency());
}

bool hasRows(fb::Connection& db, const QString& code)
{
    return db.queryFirst(kHasRows, {{kCode, code}}).has_value();
}

void append(fb::Transaction& t, const Entry& e)
{
    const auto opt = [](const auto& v) { return v ? fb::Value(*v) : fb::Value::null(); };
    t.execute(kAppend, {{kCode, e.code},
                        {QStringLiteral("DATA"), e.date.isValid() ? fb::Value(e.date) : fb::Value::null()},
                        {QStringLiteral("HISTORICO"), e.history},
                        {QStringLiteral("ENTRADA"), opt(e.entrada)},
                        {QStringLiteral("SAIDA"), opt(e.saida)},
                        {QStringLiteral("GCOL"), opt(e.gcol)},
                        {QStringLiteral("GROW"), opt(e.grow)}});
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
        {QStringLiteral("stock balance: ledger movement after a day"), kAfterDay},
        {QStringLiteral("stock balance: has ledger rows"), kHasRows},
        {QStringLiteral("stock balance: append a ledger row"), kAppend},
    };
}

const statementregistry::Entry kStatements{"stock balance", &statements};

} // namespace stockbalance
