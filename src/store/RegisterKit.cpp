/*
 * Runs register writes that wait for another terminal's lock, and builds and runs the SQL of one
 * register table. In `registerwait`, the `write` overloads lead to one function that steps through
 * the wait, reports the seconds to the observer and turns a wait that ran out into RowLockedError;
 * the give-up flag and nesting counter behind it belong to each thread. The RegisterEngine
 * constructor checks table, columns and indexes against the schema before composing any SQL, and
 * later calls mostly bind values to those texts. Updates and deletes match the ID plus the code as
 * read, so a row changed elsewhere surfaces as StaleRowError.
 */
#include "store/RegisterKit.h"

#include "platform/firebird/LostCommit.h"
#include "store/SchemaDef.h"


#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

const QString kId = QStringLiteral("ID");
// The marker for the old code has a name of its own because an update may change the code itself:
// in "SET CODIGO = :CODIGO WHERE ID = :ID AND CODIGO = :LIDO" the new and the old value are bound
// side by side.
const QString kCodeAsRead = QStringLiteral("LIDO");

QString joined(const QStringList& parts)
{
    return parts.join(QStringLiteral(", "));
}

} // namespace

namespace registerwait {

namespace {
// Built at its first use, so an observer may be set before this file's other globals are
// initialised. One observer serves all threads, unlike the two thread-local values below.
Observer& current()
{
    static Observer o;
    return o;
}
// Only the UI thread waits with a notice, so only it can be given up.
thread_local bool g_givenUp = false;
// Writes under way on this thread: one begun while another waits (a look-up
// run as the notice repaints) must not forget an Esc meant for the outer one.
thread_local int g_writing = 0;
} // namespace

// Only marks the calling thread, so it must run on the thread that waits, for instance from within
// the observer. The write notices the mark at its next wait step, not at once.
void giveUp()
{
    g_givenUp = true;
}

const Observer& observer()
{
    return current();
}

const QString kLockedMessage = QStringLiteral(
    "Outro terminal está alterando este registro e não o liberou a tempo. Nada foi gravado; tente de novo em instantes.");

// `row` opens the first sentence and `notDone` the second, so both start with a capital; `notDone`
// takes no full stop, because "; tente de novo" follows it.
QString heldMessage(const QString& row, const QString& notDone)
{
    return row + QStringLiteral(" está sendo alterado em outro terminal, que não o liberou a tempo. ") + notDone +
           QStringLiteral("; tente de novo em instantes.");
}

// An empty observer turns the notices off: each call to it is guarded by a test.
void setObserver(Observer o)
{
    current() = std::move(o);
}

void write(fb::Connection& db, const std::function<void(fb::Transaction&)>& work, const QString& lockedMessage,
           fb::Retry retry, fb::Isolation isolation)
{
    bool waited = false;
    // An Esc pressed after the last write ended would otherwise refuse this one at its first wait
    // step.
    if (g_writing == 0)
        g_givenUp = false;
    ++g_writing;
    // A guard and not a plain decrement, since `work` and the wait callback may throw; a count
    // left above zero would keep old give-ups alive for good.
    const auto left = qScopeGuard([] { --g_writing; });
    const QString refusal = lockedMessage.isEmpty() ? kLockedMessage : lockedMessage;
    // The closing 0 is sent on success and on failure alike, but only when a wait was reported, so
    // a write that met no lock never touches the notice.
    const auto over = qScopeGuard([&] {
        if (waited && observer())
            observer()(0);
    });
    // The observer is called before the flag is tested, so an Esc taken while the notice repaints
    // ends the write in this same step. The exchange also clears the flag, so one Esc refuses one
    // write.
    fb::LockWait wait{kStepSeconds, kSteps, [&](int seconds) {
                          waited = true;
                          if (observer())
                              observer()(seconds);
                          // The try that waited was rolled back: leaving here writes nothing.
                          if (std::exchange(g_givenUp, false))
                              throw RowLockedError(refusal);
                      }};
    try {
        db.inTransaction(work, wait, retry, isolation);
    } catch (const fb::Error& e) {
        // A transient error counts as a lock only after a wait; without one it goes up unchanged.
        // The RowLockedError thrown by the wait callback is an fb::Error too and may pass here: by
        // either branch it leaves as RowLockedError with the same text.
        if (!e.isLockTimeout() && !(waited && e.isTransient()))
            throw;
        throw RowLockedError(refusal);
    }
}

void write(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
           const std::function<QString()>& lockedMessage, fb::Retry retry)
{
    try {
        // The empty text is a placeholder that the catch below replaces. By then the inner write
        // has ended and its notice is closed, so `lockedMessage` may query the database.
        write(db, work, QString(), retry);
    } catch (const RowLockedError&) {
        throw RowLockedError(lockedMessage());
    }
}

void writeConfirmed(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                    const QString& lockedMessage, const std::function<bool(fb::Connection&)>& stored,
                    const QString& unknownMessage)
{
    // The type of `lockedMessage` picks the `write` overload; this is all that differs between the
    // two versions of writeConfirmed.
    fb::writeConfirmingLostCommit(db, [&] { write(db, work, lockedMessage); }, stored, unknownMessage);
}

void writeConfirmed(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                    const std::function<QString()>& lockedMessage, const std::function<bool(fb::Connection&)>& stored,
                    const QString& unknownMessage)
{
    fb::writeConfirmingLostCommit(db, [&] { write(db, work, lockedMessage); }, stored, unknownMessage);
}

void waitOnThisThread()
{
    fb::setThreadTransactionRunner([](fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                                      fb::Retry retry, fb::Isolation isolation) {
        write(db, work, {}, retry, isolation);
    });
}

// With 12 proposed and next() giving 15 the search starts at 15; with 20 proposed it starts at 20.
// Taking at least code + 1 each round keeps it moving when next() repeats its answer, as it does
// while the greatest stored code stays the same.
int freeProposedCode(int proposed, const std::function<int()>& next, const std::function<bool(int)>& taken)
{
    int code = std::max(proposed, next());
    while (taken(code))
        code = std::max(code + 1, next());
    return code;
}

} // namespace registerwait

RegisterEngine::RegisterEngine(RegisterDefinition definition, std::vector<Column> columns)
    : m_def(std::move(definition)), m_columns(std::move(columns))
{
    const SchemaDef& schema = m_def.local ? localSchema() : mainSchema();
    const TableDef* table = schema.table(m_def.table);
    if (!table)
        throw fb::Error(QStringLiteral("Tabela %1 não existe.").arg(m_def.table));
    if (!table->hasId() || table->generator.isEmpty())
        throw fb::Error(QStringLiteral("A tabela %1 não tem ID.").arg(m_def.table));
    // A trigger that numbers every row itself would store the row under
    // another ID than the one the kit hands back.
    for (const TriggerDef& t : schema.triggers)
        if (t.table == table->name && t.kind == IdTrigger::Always)
            throw fb::Error(QStringLiteral("A tabela %1 numera suas linhas por gatilho.").arg(table->name));
    // The schema's spelling replaces the caller's here, before the index test below compares table
    // names exactly. The column names are put in upper case for the same reason.
    m_def.table = table->name;
    m_generator = table->generator;
    m_def.codeColumn = m_def.codeColumn.toUpper();
    for (QString& c : m_def.listColumns)
        c = c.toUpper();
    for (RegisterOrder& o : m_def.orders) {
        o.column = o.column.toUpper();
        o.tieBreak = o.tieBreak.toUpper();
    }

    // Every name that reaches a statement is one of the table's own columns.
    const QList<ColumnDef> defs = table->columns();
    const auto schemaType = [&](const QString& name) -> std::optional<QString> {
        for (const ColumnDef& c : defs)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return c.type;
        return std::nullopt;
    };
    const auto check = [&](const QString& name) {
        if (!schemaType(name))
            throw fb::Error(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(m_def.table, name));
    };
    QStringList names{kId}, written, marks;
    for (Column& c : m_columns) {
        c.name = c.name.toUpper();
        if (c.name == kId)
            throw fb::Error(QStringLiteral("O ID de %1 é a chave do cadastro, não uma coluna.").arg(m_def.table));
        // check() throws when the type is absent, so `*type` below is reached only with a value.
        const auto type = schemaType(c.name);
        if (!type)
            check(c.name);
        // Kept in step with m_columns: shape() finds a column's type by the same index.
        m_types << *type;
        names << c.name;
        if (c.written) {
            written << c.name;
            marks << u':' + c.name;
        }
    }
    for (const QString& c : m_def.listColumns)
        check(c);
    for (const RegisterOrder& o : m_def.orders) {
        check(o.column);
        check(o.tieBreak);
    }
    if (hasCode()) {
        check(m_def.codeColumn);
        bool unique = false;
        // The index must be on the code column alone: a unique index over the code and another
        // column would still let two rows share a code.
        for (const IndexDef& i : schema.indexes)
            unique = unique || (i.unique && !i.computed && i.table == m_def.table && i.columns == m_def.codeColumn);
        if (!unique)
            throw fb::Error(QStringLiteral("O código %1 de %2 não é único.").arg(m_def.codeColumn, m_def.table));
    }

    // ID comes first and the columns follow in declared order; RegisterTable::fromRow reads them
    // back by position, so this order must not change alone.
    const QString list = joined(names);
    m_byId = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE ID = :ID").arg(list, m_def.table);
    if (hasCode())
        m_byCode = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :CODIGO").arg(list, m_def.table, m_def.codeColumn);
    // With CODIGO and NOME written, this gives "(ID, CODIGO, NOME) VALUES (:ID, :CODIGO, :NOME)";
    // with no written column, just "(ID) VALUES (:ID)".
    m_insert = QStringLiteral("INSERT INTO %1 (ID%2) VALUES (:ID%3)")
                   .arg(m_def.table, written.isEmpty() ? QString() : QStringLiteral(", ") + joined(written),
                        marks.isEmpty() ? QString() : QStringLiteral(", ") + joined(marks));
    m_delete = QStringLiteral("DELETE FROM %1").arg(m_def.table) + where();
    m_idInUse = QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE ID = :ID").arg(m_def.table);
    // Only the rows above the generator's value are read.
    m_greatestId = QStringLiteral("SELECT MAX(ID) FROM %1 WHERE ID >= :ID").arg(m_def.table);
    if (hasCode()) {
        m_lastCode = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1 DESC")
                         .arg(m_def.codeColumn, m_def.table);
        m_otherWithCode = QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE %2 = :CODIGO AND ID <> :ID")
                              .arg(m_def.table, m_def.codeColumn);
    }
}

// A greatest code of 57 gives 58. Nothing is reserved by reading it, so two terminals may get the
// same number until one of them stores it.
int RegisterEngine::nextCode(fb::Transaction& t) const
{
    const auto r = t.queryFirst(m_lastCode);
    return r && !r->at(0).isNull() ? r->at(0).toInt() + 1 : 1;
}

int RegisterEngine::nextCode(fb::Connection& db) const
{
    const auto r = db.queryFirst(m_lastCode);
    return r && !r->at(0).isNull() ? r->at(0).toInt() + 1 : 1;
}

// RegisterTable::save passes ID 0 for a row not stored yet, so that whichever row holds the code
// counts as another. A null code is held by nobody, as SQL's "=" never matches null.
bool RegisterEngine::codeHeldByAnother(fb::Transaction& t, const fb::Value& code, qint64 id) const
{
    return t.queryFirst(m_otherWithCode, {{QStringLiteral("CODIGO"), code}, {kId, id}}).has_value();
}

int RegisterEngine::length(const QString& column) const
{
    const ColumnShape s = shape(column);
    return s.kind == ColumnShape::Kind::Text ? s.length : 0;
}

// Knows only the declared columns, so asking for ID throws, as ID is kept out of m_columns.
// length() throws likewise, since it asks here.
ColumnShape RegisterEngine::shape(const QString& column) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return ColumnShape::ofType(m_types[qsizetype(i)]);
    throw fb::Error(QStringLiteral("O cadastro %1 não tem a coluna %2.").arg(m_def.name, column));
}

QString RegisterEngine::where() const
{
    // A store whose generator fell behind its rows may hold two rows under one
    // ID: the code the row was read with picks the one the user saw.
    return hasCode() ? QStringLiteral(" WHERE ID = :ID AND %1 = :%2").arg(m_def.codeColumn, kCodeAsRead)
                     : QStringLiteral(" WHERE ID = :ID");
}

// `columns` must not be empty, or the SET clause would have no content; update() returns before
// calling it when there are no changes.
QString RegisterEngine::updateStatement(const QStringList& columns) const
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = :") + c;
    return QStringLiteral("UPDATE %1 SET %2").arg(m_def.table, joined(sets)) + where();
}

QString RegisterEngine::staleMessage(const fb::Value& code) const
{
    const QString shown = code.isNull() ? QString() : code.toString().trimmed();
    if (!m_def.staleMessage.isEmpty())
        return m_def.staleMessage.arg(shown);
    return QStringLiteral("Este registro foi excluído ou alterado por outro terminal.");
}

QString RegisterEngine::lockedMessage(const fb::Value& code)
{
    const QString shown = code.isNull() ? QString() : code.toString().trimmed();
    if (shown.isEmpty())
        return registerwait::kLockedMessage;
    return registerwait::heldMessage(QStringLiteral("O registro %1").arg(shown));
}

// If the generator gives 5 while rows hold IDs up to 9, the second draw steps by 9 - 5 + 1 = 5 and
// gives 10. Another terminal drawing in between only pushes the result higher. Generators stand
// outside transactions, so a rolled back insert leaves a gap in the IDs.
qint64 RegisterEngine::freeId(fb::Transaction& t) const
{
    const qint64 id = t.nextValue(m_generator);
    if (!t.queryFirst(m_idInUse, {{kId, id}}))
        return id;
    const qint64 greatest = t.queryFirst(m_greatestId, {{kId, id}})->at(0).toLongLong();
    return t.nextValue(m_generator, int(std::max<qint64>(1, greatest - id + 1)));
}

void RegisterEngine::insert(fb::Transaction& t, qint64 id, const std::vector<fb::Value>& written) const
{
    fb::Params values;
    values.reserve(written.size() + 1);
    values.push_back({kId, id});
    std::size_t next = 0;
    // `written` has no names, only values in the order of the written columns; read-only columns
    // are skipped without using one up. Too few values make at() throw before anything is
    // executed.
    for (const Column& c : m_columns)
        if (c.written)
            values.push_back({c.name, written.at(next++)});
    t.execute(m_insert, values);
}

bool RegisterEngine::update(fb::Transaction& t, qint64 id, const fb::Value& codeAsRead, const fb::Params& changes) const
{
    if (changes.empty())
        return false;
    QStringList names;
    fb::Params values;
    values.reserve(changes.size() + 2);
    // Names are compared exactly, so they must come in upper case as the engine keeps them;
    // RegisterTable copies that spelling for its changes.
    for (const fb::Param& c : changes) {
        // Only the register's own written columns reach the statement.
        const auto it = std::find_if(m_columns.begin(), m_columns.end(),
                                     [&](const Column& col) { return col.written && col.name == c.name; });
        if (it == m_columns.end())
            throw fb::Error(QStringLiteral("A coluna %1 não é gravada pelo cadastro %2.").arg(c.name, m_def.name));
        names << it->name;
        values.push_back(c);
    }
    values.push_back({kId, id});
    if (hasCode())
        values.push_back({kCodeAsRead, codeAsRead});
    // No match means the row is gone or has another code; more than one match is refused as well.
    // In that case rows have already been written, so the exception must leave the transaction for
    // them to be rolled back.
    if (t.execute(updateStatement(names), values) != 1)
        throw StaleRowError(staleMessage(codeAsRead));
    return true;
}

void RegisterEngine::remove(fb::Transaction& t, qint64 id, const fb::Value& codeAsRead) const
{
    fb::Params values{{kId, id}};
    if (hasCode())
        values.push_back({kCodeAsRead, codeAsRead});
    if (t.execute(m_delete, values) != 1)
        throw StaleRowError(staleMessage(codeAsRead));
}

PageQuery RegisterEngine::pageQuery(std::size_t order, std::optional<fb::Value> startAt, PageFilter filter) const
{
    PageQuery q;
    q.table = m_def.table;
    q.columns = m_def.listColumns;
    // A register without declared orders still has order 0, by ID; any other index past the end is
    // refused.
    if (order < m_def.orders.size()) {
        q.orderBy = m_def.orders[order].column;
        q.tieBreak = m_def.orders[order].tieBreak;
    } else if (order == 0) {
        q.orderBy = kId;
    } else {
        throw fb::Error(QStringLiteral("O cadastro %1 não tem a ordem %2.").arg(m_def.name).arg(order));
    }
    if (!filter.column.isEmpty()) {
        // The filter's column, like every other name, is one the register declared.
        const QString wanted = filter.column.trimmed().toUpper();
        const bool known = wanted == kId || wanted == m_def.codeColumn || m_def.listColumns.contains(wanted)
            || std::any_of(m_columns.begin(), m_columns.end(), [&](const Column& c) { return c.name == wanted; });
        if (!known)
            throw fb::Error(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(m_def.table, filter.column));
        filter.column = wanted;
    }
    q.filter = std::move(filter);
    q.startAt = std::move(startAt);
    return q;
}

// By NOME in a register coded by CODIGO, this gives "SELECT FIRST 1 CODIGO ... ORDER BY NOME DESC,
// ID DESC": among rows sharing the last name, the greatest ID wins. Unlike pageQuery, an index
// past the end falls back to ID instead of throwing.
QString RegisterEngine::lastStatement(std::size_t order) const
{
    const RegisterOrder o = order < m_def.orders.size() ? m_def.orders[order] : RegisterOrder{kId, kId};
    const QString key = hasCode() ? m_def.codeColumn : kId;
    // A unique order needs no second column, so its descending index serves it alone.
    const bool unique = o.column == kId || o.column == m_def.codeColumn;
    return QStringLiteral("SELECT FIRST 1 %1 FROM %2 ORDER BY %3 DESC").arg(key, m_def.table, o.column)
        + (unique ? QString() : QStringLiteral(", %1 DESC").arg(o.tieBreak));
}

// Nothing means an empty table; a last row whose code is null still returns a value, which is
// itself null.
std::optional<fb::Value> RegisterEngine::lastInList(fb::Connection& db, std::size_t order) const
{
    const auto r = db.queryFirst(lastStatement(order));
    return r ? std::optional<fb::Value>(r->at(0)) : std::nullopt;
}

StatementList RegisterEngine::statements() const
{
    QStringList written;
    for (const Column& c : m_columns)
        if (c.written)
            written << c.name;
    const QString& n = m_def.name;
    StatementList out = {
        {n + QStringLiteral(": by id"), m_byId, m_def.local},
        {n + QStringLiteral(": insert"), m_insert, m_def.local},
        {n + QStringLiteral(": update changed columns"), updateStatement(written), m_def.local},
        {n + QStringLiteral(": delete"), m_delete, m_def.local},
        {n + QStringLiteral(": id in use"), m_idInUse, m_def.local},
        {n + QStringLiteral(": greatest id"), m_greatestId, m_def.local},
    };
    if (hasCode()) {
        out.push_back({n + QStringLiteral(": by code"), m_byCode, m_def.local});
        out.push_back({n + QStringLiteral(": last code"), m_lastCode, m_def.local});
        out.push_back({n + QStringLiteral(": another row with the code"), m_otherWithCode, m_def.local});
    }
    // At least one round, so a register without declared orders still lists its "last by ID"
    // statement, the one lastStatement falls back to.
    const std::size_t orders = std::max<std::size_t>(1, m_def.orders.size());
    for (std::size_t i = 0; i < orders; ++i)
        out.push_back({n + QStringLiteral(": last by ")
                           + (i < m_def.orders.size() ? m_def.orders[i].column : kId),
                       lastStatement(i), m_def.local});
    return out;
}

