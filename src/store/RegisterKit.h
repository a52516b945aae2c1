#pragma once

#include "platform/firebird/Connection.h"
#include "platform/money/Currency.h"
#include "store/ColumnRules.h"
#include "store/NamedStatement.h"
#include "store/PageQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The register kit: one typed row over a column table, read by ID or by its
// business code, inserted with a free ID, saved by its changed columns only
// and deleted, all by the row's ID and the code it was read with. Registers
// (products, customers, suppliers, ...) declare their row and columns once
// and hold no statement text of their own for these.

// A save or delete that found no row with that ID and code: another terminal
// deleted the row, or changed its code, since it was read. Nothing was written.
class StaleRowError : public fb::Error {
public:
    using fb::Error::Error;
};

// Another terminal held the row (or the register's turn) for the whole wait.
// Nothing was written.
class RowLockedError : public fb::Error {
public:
    using fb::Error::Error;
};

// A register's writes wait for what another terminal holds in short steps,
// saying so while they wait, and give up after a few seconds with a sentence
// instead of the engine's text.
namespace registerwait {
constexpr int kStepSeconds = 1;
constexpr int kSteps = 10;
// Told, while a register's write waits for another terminal, the seconds
// waited so far, and 0 once the write is over. The program shows a notice.
using Observer = std::function<void(int secondsWaited)>;
void setObserver(Observer observer);
const Observer& observer();
// The user gave the wait under way up (Esc while the notice shows): the write
// ends at once as if the wait had run out. Nothing was written.
void giveUp();
// What the user reads when the wait ran out and the register has no words of its own.
extern const QString kLockedMessage;
// The same sentence naming the row held ("O título 4410"), telling what was
// not done ("Nada foi gravado" unless said otherwise).
QString heldMessage(const QString& row, const QString& notDone = QStringLiteral("Nada foi gravado"));
// Runs `work` in one transaction as Connection::inTransaction does, but a
// lock held by another terminal is waited for as above; when the wait runs
// out or is given up, RowLockedError with `lockedMessage` (kLockedMessage when empty).
void write(fb::Connection& db, const std::function<void(fb::Transaction&)>& work, const QString& lockedMessage = {},
           fb::Retry retry = fb::Retry::Conflicts, fb::Isolation isolation = fb::Isolation::ReadCommitted);
// The same, the refusal worded by `lockedMessage` only once the wait ended
// refused: a module names the row by what it reads then (a read never waits
// for another terminal's lock).
void write(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
           const std::function<QString()>& lockedMessage, fb::Retry retry = fb::Retry::Conflicts);
// A money write: write() as above, and a commit that lost its answer with the
// server is looked up by `stored` on a new attachment before anything is told
// (fb::writeConfirmingLostCommit, `unknownMessage` when nobody can look).
void writeConfirmed(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                    const QString& lockedMessage, const std::function<bool(fb::Connection&)>& stored,
                    const QString& unknownMessage);
void writeConfirmed(fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                    const std::function<QString()>& lockedMessage, const std::function<bool(fb::Connection&)>& stored,
                    const QString& unknownMessage);
// Every transaction this thread runs through Connection::inTransaction (its
// queries and executes too) waits as write() does, refused with kLockedMessage,
// unless its module words the refusal itself. Called by the screen's thread.
void waitOnThisThread();
// The code "Novo" proposed, drawn again while another row holds it: the
// greater of it and `next()`, then one past while `taken`. Nothing checks it
// again: a terminal storing it after the draw meets the code's unique index,
// and a write run with fb::Retry::ConflictsAndTakenCodes draws anew.
int freeProposedCode(int proposed, const std::function<int()>& next, const std::function<bool(int)>& taken);
} // namespace registerwait

// How a field of a row is bound and read back. Money is a Currency (the
// engine's exact NUMERIC, never through a double); codes and names are texts.
template <typename T>
struct FieldCodec;

template <>
struct FieldCodec<QString> {
    static fb::Value toValue(const QString& v) { return v; }
    static QString fromValue(const fb::Value& v) { return v.toString(); }
};
template <>
struct FieldCodec<Currency> {
    static fb::Value toValue(const Currency& v) { return v; }
    static Currency fromValue(const fb::Value& v) { return v.toCurrency(); }
};
template <>
struct FieldCodec<int> {
    static fb::Value toValue(int v) { return v; }
    static int fromValue(const fb::Value& v) { return v.toInt(); }
};
template <>
struct FieldCodec<qint64> {
    static fb::Value toValue(qint64 v) { return v; }
    static qint64 fromValue(const fb::Value& v) { return v.toLongLong(); }
};
// DOUBLE PRECISION columns that are rates or quantities, never money.
template <>
struct FieldCodec<double> {
    static fb::Value toValue(double v) { return v; }
    static double fromValue(const fb::Value& v) { return v.toDouble(); }
};
template <>
struct FieldCodec<QDate> {
    static fb::Value toValue(const QDate& v) { return v.isValid() ? fb::Value(v) : fb::Value::null(); }
    static QDate fromValue(const fb::Value& v) { return v.isNull() ? QDate() : v.toDate(); }
};
// A column that may be empty (NULL): an unset optional.
template <typename T>
struct FieldCodec<std::optional<T>> {
    static fb::Value toValue(const std::optional<T>& v) { return v ? FieldCodec<T>::toValue(*v) : fb::Value::null(); }
    static std::optional<T> fromValue(const fb::Value& v)
    {
        return v.isNull() ? std::nullopt : std::optional<T>(FieldCodec<T>::fromValue(v));
    }
};

// One column of a register's row. A read-only column is read with the row but
// never written by the register (a figure kept by sales and purchases).
template <typename Row>
struct RegisterColumn {
    QString name;
    std::function<fb::Value(const Row&)> get;
    std::function<void(Row&, const fb::Value&)> set;
    bool written = true;
};

// A column held in a member of the row.
template <typename Row, typename T>
RegisterColumn<Row> column(const char* name, T Row::*member)
{
    return {QString::fromLatin1(name), [member](const Row& r) { return FieldCodec<T>::toValue(r.*member); },
            [member](Row& r, const fb::Value& v) { r.*member = FieldCodec<T>::fromValue(v); }, true};
}

// A column read with the row and never written by the register.
template <typename Row, typename T>
RegisterColumn<Row> readOnlyColumn(const char* name, T Row::*member)
{
    RegisterColumn<Row> c = column(name, member);
    c.written = false;
    return c;
}

// A column reached through a getter and a setter (a field the row keeps in
// another shape): accessorColumn<Currency, Customer>("LIMITE", get, set).
template <typename T, typename Row>
RegisterColumn<Row> accessorColumn(const char* name, std::function<T(const Row&)> get,
                                   std::function<void(Row&, const T&)> set)
{
    return {QString::fromLatin1(name), [get](const Row& r) { return FieldCodec<T>::toValue(get(r)); },
            [set](Row& r, const fb::Value& v) { set(r, FieldCodec<T>::fromValue(v)); }, true};
}

// An order of the register's list: an indexed column, and the unique column
// that orders the rows sharing a key.
struct RegisterOrder {
    QString column;
    QString tieBreak = QStringLiteral("ID");
};

// What a register is, apart from its row type.
struct RegisterDefinition {
    QString name;       // names its statements: "products"
    QString table;      // "PRODUTOS"; its generator comes from the schema
    QString codeColumn; // the unique business code; empty: rows are written by ID alone
    QStringList listColumns;            // what the list shows of each row
    std::vector<RegisterOrder> orders;  // the list's orders; the first is the default
    QString staleMessage;               // %1: the code the row was read with
    bool local = false;                 // a table of this terminal's local database
};

// The untyped half of the kit: the statements of one register, built from
// column names checked against the schema when it is made, and run with
// bound values. RegisterTable puts a typed row on it.
class RegisterEngine {
public:
    struct Column {
        QString name;
        bool written = true;
    };

    // Throws fb::Error when the table, a column or the generator is not in the
    // schema, when the code column has no unique index to keep it to one row,
    // or when a trigger numbers the table's rows whatever the insert gives.
    RegisterEngine(RegisterDefinition definition, std::vector<Column> columns);

    const RegisterDefinition& definition() const { return m_def; }
    const QString& generator() const { return m_generator; }
    bool hasCode() const { return !m_def.codeColumn.isEmpty(); }
    // The columns after ID, in the order a row's values are read.
    const std::vector<Column>& columns() const { return m_columns; }
    // Characters a text column holds (its VARCHAR or CHAR length); 0 for other columns.
    int length(const QString& column) const;
    // What a field of the column may hold (length, digits and decimals, date).
    ColumnShape shape(const QString& column) const;

    // What the user reads when another terminal kept the row with this code.
    static QString lockedMessage(const fb::Value& code);

    const QString& byIdStatement() const { return m_byId; }
    const QString& byCodeStatement() const { return m_byCode; }

    // The generator's next value, moved past the greatest ID when rows were
    // written with IDs of their own (an import, an old copy), so an ID is
    // never given twice.
    qint64 freeId(fb::Transaction& t) const;
    // Writes a new row: ID, then every written column's value in order.
    void insert(fb::Transaction& t, qint64 id, const std::vector<fb::Value>& written) const;
    // Writes the given columns of the row with this ID and the code it was
    // read with; false when there is nothing to write. Throws StaleRowError
    // when no row matched.
    bool update(fb::Transaction& t, qint64 id, const fb::Value& codeAsRead, const fb::Params& changes) const;
    // Deletes the row with this ID and code; StaleRowError when none matched.
    void remove(fb::Transaction& t, qint64 id, const fb::Value& codeAsRead) const;
    // One past the greatest numeric code (1 for an empty table).
    int nextCode(fb::Transaction& t) const;
    int nextCode(fb::Connection& db) const;
    // Whether a row other than the one with this ID holds the code.
    bool codeHeldByAnother(fb::Transaction& t, const fb::Value& code, qint64 id) const;

    // What the list reads in one of the orders, beginning at a key when given.
    PageQuery pageQuery(std::size_t order = 0, std::optional<fb::Value> startAt = std::nullopt,
                        PageFilter filter = {}) const;
    // The code (or, without one, the ID) of the list's last row in that order.
    std::optional<fb::Value> lastInList(fb::Connection& db, std::size_t order = 0) const;

    // Every statement the register runs, but the list's pages (PagedSearchModel
    // lists those); an update of every written column stands for every save.
    StatementList statements() const;

private:
    QString updateStatement(const QStringList& columns) const;
    QString lastStatement(std::size_t order) const;
    QString where() const;
    QString staleMessage(const fb::Value& code) const;

    RegisterDefinition m_def;
    std::vector<Column> m_columns;
    QString m_generator;
    QStringList m_types; // schema type of each column, for length()
    QString m_byId, m_byCode, m_insert, m_delete, m_idInUse, m_greatestId, m_lastCode, m_otherWithCode;
};

// A register's save, declared once: what it does with the row's code is data,
// its own checks a hook; the kit writes the changed columns only.
struct CodePolicy {
    // A code "Novo" proposed is drawn again while another row holds it; false
    // where every code is typed.
    bool redrawProposed = true;
    // What the clerk reads when a typed code is held by another row.
    std::function<QString(const fb::Value& code)> takenMessage;
    // The register's own draw of a free code, where its codes keep to a range;
    // nothing when none is left. Empty: one past the greatest.
    std::function<std::optional<int>(fb::Transaction&)> draw;
    QString noFreeCode; // told when the draw finds none
    // The key names its row (a district by its name): a typed key another row
    // holds is that row's, and the save writes to it instead of refusing it.
    // Only when two terminals store one new key at once is the second refused.
    bool keyNamesRow = false;
};

template <typename Row>
struct SaveRules {
    CodePolicy code;
    // The register's own refusal of the row to save and the column it names;
    // an empty refusal lets the row through.
    std::function<std::pair<QString, QString>(const Row&)> refusal;
    // The register's checks that read the store (a document another row holds),
    // in the save's transaction before the write; they may complete the row.
    std::function<std::pair<QString, QString>(fb::Transaction&, Row&)> prepare;
    // The refusal for a unique index other than the code's, met when another
    // terminal stored the same value after the check; nothing: the code's.
    std::function<std::optional<std::pair<QString, QString>>(const fb::Error&)> uniqueRefusal;
    // What else the save writes, in its transaction, once the row is written
    // (a group's products following its new code).
    std::function<void(fb::Transaction&, const std::optional<Row>& before, const Row& stored)> alongside;
};

// What a declared save answers: the row as stored (its ID and code), or a
// refusal naming its column, with nothing written.
template <typename Row>
struct Saved {
    QString refusal;
    QString column;
    Row row;
    bool saved() const { return refusal.isEmpty(); }
};

// A typed register: the row type, where its ID lives, and its column table.
template <typename Row>
class RegisterTable {
public:
    RegisterTable(RegisterDefinition definition, qint64 Row::*id, std::vector<RegisterColumn<Row>> columns)
        : m_id(id), m_columns(std::move(columns)), m_engine(std::move(definition), engineColumns(m_columns))
    {
        // The names the engine checked against the schema, as it spells them.
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_columns[i].name = m_engine.columns()[i].name;
        if (!m_engine.definition().codeColumn.isEmpty()) {
            for (std::size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].name == m_engine.definition().codeColumn)
                    m_code = int(i);
            if (m_code < 0)
                throw fb::Error(QStringLiteral("O código %1 não está entre as colunas do cadastro.")
                                    .arg(m_engine.definition().codeColumn));
        }
    }

    const RegisterEngine& engine() const { return m_engine; }
    const std::vector<RegisterColumn<Row>>& columns() const { return m_columns; }
    int length(const QString& column) const { return m_engine.length(column); }
    ColumnShape shape(const QString& column) const { return m_engine.shape(column); }

    // The row with this ID, or nothing (on a connection or inside a transaction).
    template <typename Runner>
    std::optional<Row> byId(Runner& db, qint64 id) const
    {
        return rowOf(db.queryFirst(m_engine.byIdStatement(), {{QStringLiteral("ID"), id}}));
    }
    // The row with this business code, or nothing.
    template <typename Runner>
    std::optional<Row> byCode(Runner& db, const fb::Value& code) const
    {
        if (!m_engine.hasCode())
            throw fb::Error(QStringLiteral("O cadastro %1 não tem código.").arg(m_engine.definition().name));
        return rowOf(db.queryFirst(m_engine.byCodeStatement(), {{QStringLiteral("CODIGO"), code}}));
    }

    // A row as the engine returned it (ID first, then the columns in order).
    Row fromRow(const fb::Row& r) const
    {
        Row row;
        row.*m_id = r.at(0).toLongLong();
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_columns[i].set(row, r.at(int(i) + 1));
        return row;
    }

    // The written columns whose values differ between the row read and the
    // row to save, each with its new value.
    fb::Params changes(const Row& before, const Row& after) const
    {
        fb::Params out;
        for (const RegisterColumn<Row>& c : m_columns) {
            if (!c.written)
                continue;
            fb::Value now = c.get(after);
            if (!(now == c.get(before)))
                out.push_back({c.name, std::move(now)});
        }
        return out;
    }

    // Writes a new row with a free ID, which it stores in the row.
    void insert(fb::Transaction& t, Row& row) const
    {
        const qint64 id = m_engine.freeId(t);
        std::vector<fb::Value> values;
        values.reserve(m_columns.size());
        for (const RegisterColumn<Row>& c : m_columns)
            if (c.written)
                values.push_back(c.get(row));
        m_engine.insert(t, id, values);
        row.*m_id = id;
    }
    void insert(fb::Connection& db, Row& row) const
    {
        Row stored = row;
        registerwait::write(db, [&](fb::Transaction& t) {
            stored = row;
            insert(t, stored);
        }, m_engine.lockedMessage(codeOf(row)));
        row = stored;
    }

    // Writes the columns `after` changed from `before` (the row as read) to the
    // row with before's ID and code; false when nothing changed. Throws
    // StaleRowError, writing nothing, when that row is gone or its code changed.
    bool saveChanged(fb::Transaction& t, const Row& before, const Row& after) const
    {
        if (before.*m_id != after.*m_id)
            throw fb::Error(QStringLiteral("O ID de um registro não muda."));
        return m_engine.update(t, before.*m_id, codeOf(before), changes(before, after));
    }
    bool saveChanged(fb::Connection& db, const Row& before, const Row& after) const
    {
        bool wrote = false;
        registerwait::write(db, [&](fb::Transaction& t) { wrote = saveChanged(t, before, after); },
                            m_engine.lockedMessage(codeOf(before)));
        return wrote;
    }

    // The register's save: a new row (no `before`) inserted, a stored one
    // written by its changed columns. A code "Novo" proposed (`proposedCode`)
    // is drawn again while taken, in this write and, when another terminal
    // stores it after the draw, in the write run again on its unique index; a
    // typed code another row holds is refused. A text key is never drawn: it
    // is always the one typed. Waits on another terminal's lock as every
    // register write does.
    Saved<Row> save(fb::Connection& db, const std::optional<Row>& before, const Row& edited, bool proposedCode,
                    const SaveRules<Row>& rules) const
    {
        if (rules.refusal) {
            auto [why, column] = rules.refusal(edited);
            if (!why.isEmpty())
                return {why, column, edited};
        }
        const QString& codeColumn = m_engine.definition().codeColumn;
        const bool draw = m_code >= 0 && proposedCode && !before && rules.code.redrawProposed
            && m_engine.shape(codeColumn).kind == ColumnShape::Kind::Number;
        const auto taken = [&](const Row& row) {
            return Saved<Row>{rules.code.takenMessage ? rules.code.takenMessage(codeOf(row)) : QString(), codeColumn,
                              row};
        };
        Saved<Row> out{{}, {}, edited};
        try {
            registerwait::write(
                db,
                [&](fb::Transaction& t) {
                    // The row written to: the one read, or the one the typed key names.
                    std::optional<Row> target = before;
                    if (rules.code.keyNamesRow && m_code >= 0 && !draw
                        && (!before || !(codeOf(*before) == codeOf(edited))))
                        target = byCode(t, codeOf(edited));
                    Row row = edited;
                    row.*m_id = target ? (*target).*m_id : 0;
                    out = {{}, {}, row};
                    if (draw && rules.code.draw) {
                        if (m_engine.codeHeldByAnother(t, codeOf(row), 0)) {
                            const std::optional<int> drawn = rules.code.draw(t);
                            if (!drawn) {
                                out = {rules.code.noFreeCode, codeColumn, row};
                                return;
                            }
                            m_columns[std::size_t(m_code)].set(row, fb::Value(*drawn));
                        }
                    } else if (draw) {
                        const int drawn = registerwait::freeProposedCode(
                            codeOf(row).toInt(), [&] { return m_engine.nextCode(t); },
                            [&](int code) { return m_engine.codeHeldByAnother(t, code, 0); });
                        m_columns[std::size_t(m_code)].set(row, fb::Value(drawn));
                    } else if (m_code >= 0 && m_engine.codeHeldByAnother(t, codeOf(row), row.*m_id)) {
                        out = taken(row);
                        return;
                    }
                    if (rules.prepare) {
                        auto [why, column] = rules.prepare(t, row);
                        if (!why.isEmpty()) {
                            out = {why, column, row};
                            return;
                        }
                    }
                    if (target)
                        saveChanged(t, *target, row);
                    else
                        insert(t, row);
                    if (rules.alongside)
                        rules.alongside(t, target, row);
                    out.row = row;
                },
                m_engine.lockedMessage(before ? codeOf(*before) : codeOf(edited)),
                draw ? fb::Retry::ConflictsAndTakenCodes : fb::Retry::Conflicts);
        } catch (const fb::Error& e) {
            // A typed code another terminal stored between the check and the write.
            if (!e.isUniqueViolation())
                throw;
            if (rules.uniqueRefusal)
                if (const auto other = rules.uniqueRefusal(e))
                    return {other->first, other->second, edited};
            if (m_code < 0)
                throw;
            return taken(edited);
        }
        return out;
    }

    // Deletes the row as read (its ID and code); StaleRowError when it is gone.
    void remove(fb::Transaction& t, const Row& row) const { m_engine.remove(t, row.*m_id, codeOf(row)); }
    void remove(fb::Transaction& t, qint64 id, const fb::Value& codeAsRead) const
    {
        m_engine.remove(t, id, codeAsRead);
    }
    void remove(fb::Connection& db, const Row& row) const
    {
        registerwait::write(db, [&](fb::Transaction& t) { remove(t, row); }, m_engine.lockedMessage(codeOf(row)));
    }

    PageQuery pageQuery(std::size_t order = 0, std::optional<fb::Value> startAt = std::nullopt,
                        PageFilter filter = {}) const
    {
        return m_engine.pageQuery(order, std::move(startAt), std::move(filter));
    }
    std::optional<fb::Value> lastInList(fb::Connection& db, std::size_t order = 0) const
    {
        return m_engine.lastInList(db, order);
    }
    StatementList statements() const { return m_engine.statements(); }

    qint64 idOf(const Row& row) const { return row.*m_id; }
    // The row's code as the register stores it (null for a register without one).
    fb::Value codeOf(const Row& row) const { return m_code < 0 ? fb::Value() : m_columns[std::size_t(m_code)].get(row); }

private:
    static std::vector<RegisterEngine::Column> engineColumns(const std::vector<RegisterColumn<Row>>& columns)
    {
        std::vector<RegisterEngine::Column> out;
        for (const RegisterColumn<Row>& c : columns)
            out.push_back({c.name, c.written});
        return out;
    }
    std::optional<Row> rowOf(const std::optional<fb::Row>& r) const
    {
        return r ? std::optional<Row>(fromRow(*r)) : std::nullopt;
    }

    qint64 Row::*m_id;
    std::vector<RegisterColumn<Row>> m_columns;
    RegisterEngine m_engine;
    int m_code = -1;
};
