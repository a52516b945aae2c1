/*
 * Builds and runs the SQL for one table from its schema definition, so a form needs no statement
 * of its own. The constructor takes the table and column names from the schema, and every column
 * name a caller passes goes through checkedColumn() before it enters a statement, while values
 * travel as parameters. An edit runs from byId() or byCode() through changedColumns() to save(); a
 * new row runs from newRow() to insert(). Tables without an ID have their own pair, onlyRow() and
 * saveOnlyRow().
 */
#include "foundation/RegisterTable.h"

#include "foundation/SchemaDef.h"

namespace {

const QString kId = QStringLiteral("ID");

} // namespace

// Walks the columns of `after` and looks each up by name in `before`, so the two rows may differ
// in column order. If NOME goes from "ANA" to "ANA MARIA" and the rest is equal, the result is the
// single pair NOME, "ANA MARIA". The ID is skipped because save() refuses it.
Changes changedColumns(const fb::Row& before, const fb::Row& after)
{
    Changes out;
    const QStringList& names = after.columns().names();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(kId, Qt::CaseInsensitive) == 0)
            continue;
        const fb::Value& now = after.at(i);
        // A column that `before` never read counts as changed, since there is no old value to
        // compare it with.
        if (!before.has(names[i]) || !(before[names[i]] == now))
            out.push_back({names[i], now});
    }
    return out;
}

RegisterTable::RegisterTable(fb::Connection& db, Definition definition) : m_db(db), m_def(std::move(definition))
{
    const TableDef* table = mainSchema().table(m_def.table);
    if (!table)
        throw fb::Error(QStringLiteral("Tabela %1 não existe.").arg(m_def.table));
    // Table and column names below come from the schema, never from user text.
    m_def.table = table->name;
    for (const ColumnDef& c : table->columns())
        m_columnNames << c.name;
    m_columns = std::make_shared<fb::Columns>(m_columnNames);
    if (!m_def.orderBy.isEmpty())
        m_def.orderBy = checkedColumn(m_def.orderBy);
    // Only a unique index on CODIGO alone qualifies; one that combines it with other columns does
    // not make a code point to one row. Without such an index m_codeColumn stays empty and
    // byCode() throws.
    for (const IndexDef& i : mainSchema().indexes)
        if (i.unique && i.table == m_def.table && i.columns == QLatin1String("CODIGO"))
            m_codeColumn = i.columns;
}

bool RegisterTable::hasId() const
{
    return m_columns->indexOf(kId) >= 0;
}

// Returns the schema's spelling rather than the caller's text, and throws for a column the table
// lacks. Names are joined into the SQL as text, so any new statement that takes a column name must
// pass it through here.
QString RegisterTable::checkedColumn(const QString& name) const
{
    const int i = m_columns->indexOf(name.trimmed());
    if (i < 0)
        throw fb::Error(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(m_def.table, name));
    return m_columnNames[i];
}

void RegisterTable::requireId() const
{
    if (!hasId())
        throw fb::Error(QStringLiteral("A tabela %1 não tem ID.").arg(m_def.table));
}

QString RegisterTable::byIdStatement() const
{
    return QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE ID = :ID").arg(selectList(), m_def.table);
}

QString RegisterTable::byCodeStatement() const
{
    return QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3 = :CODIGO").arg(selectList(), m_def.table, m_codeColumn);
}

QString RegisterTable::updateStatement(const QStringList& sets) const
{
    return QStringLiteral("UPDATE %1 SET %2 WHERE ID = :ID").arg(m_def.table, sets.join(QStringLiteral(", ")));
}

QString RegisterTable::deleteStatement() const
{
    return QStringLiteral("DELETE FROM %1 WHERE ID = :ID").arg(m_def.table);
}

QStringList RegisterTable::statements() const
{
    if (!hasId())
        return {};
    QStringList out = {byIdStatement(), deleteStatement()};
    if (!m_codeColumn.isEmpty())
        out << byCodeStatement();
    // The sample update needs a column other than ID: the second when ID comes first in the
    // schema, otherwise the first.
    const QString some = m_columnNames.value(m_columnNames.indexOf(kId) == 0 ? 1 : 0);
    out << updateStatement({some + QStringLiteral(" = :") + some});
    return out;
}

std::optional<fb::Row> RegisterTable::byId(std::int64_t id)
{
    requireId();
    return m_db.queryFirst(byIdStatement(), {{kId, id}});
}

std::optional<fb::Row> RegisterTable::byCode(const fb::Value& code)
{
    if (m_codeColumn.isEmpty())
        throw fb::Error(QStringLiteral("A tabela %1 não tem código.").arg(m_def.table));
    return m_db.queryFirst(byCodeStatement(), {{QStringLiteral("CODIGO"), code}});
}

std::optional<fb::Row> RegisterTable::onlyRow()
{
    return m_db.queryFirst(QStringLiteral("SELECT FIRST 1 %1 FROM %2").arg(selectList(), m_def.table));
}

std::unique_ptr<PagedSearchModel> RegisterTable::search(const QStringList& columns, const PageFilter& filter,
                                                        QObject* parent)
{
    requireId();
    PageQuery q;
    q.table = m_def.table;
    for (const QString& c : columns.isEmpty() ? m_columnNames : columns)
        q.columns << checkedColumn(c);
    // The list always has an order, by ID when the definition names none, because pages read one
    // by one need a stable sequence.
    q.orderBy = m_def.orderBy.isEmpty() ? kId : m_def.orderBy;
    q.filter = filter;
    if (!filter.column.isEmpty())
        q.filter.column = checkedColumn(filter.column);
    return std::make_unique<PagedSearchModel>(m_db, std::move(q), parent);
}

fb::Row RegisterTable::newRow()
{
    fb::Row row(m_columns, std::vector<fb::Value>(std::size_t(m_columns->size())));
    if (!m_def.generator.isEmpty()) {
        std::int64_t id = 0;
        // The draw has its own transaction, finished before the form is filled in, so no
        // transaction stays open while the user types. Without a generator the ID is left unset.
        m_db.inTransaction([&](fb::Transaction& t) { id = t.nextValue(m_def.generator); });
        row.set(kId, id);
    }
    return row;
}

void RegisterTable::insert(const fb::Row& row)
{
    QStringList names, marks;
    fb::Params params;
    const QStringList& given = row.columns().names();
    for (int i = 0; i < given.size(); ++i) {
        // A null column is left out of the statement altogether, so the database applies the
        // column's default, if it has one, instead of an explicit NULL.
        if (row.at(i).isNull())
            continue;
        const QString name = checkedColumn(given[i]);
        names << name;
        // Each marker is named after its column: CODIGO and NOME give "(CODIGO, NOME) VALUES
        // (:CODIGO, :NOME)".
        marks << u':' + name;
        params.push_back({name, row.at(i)});
    }
    if (hasId() && (!row.has(kId) || row[kId].isNull()))
        throw fb::Error(QStringLiteral("O registro novo de %1 não tem ID.").arg(m_def.table));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_def.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    m_db.inTransaction([&](fb::Transaction& t) { t.execute(sql, params); });
}

void RegisterTable::save(std::int64_t id, const Changes& changes)
{
    requireId();
    // Nothing changed means no statement is run, so a row deleted meanwhile goes unnoticed in that
    // case.
    if (changes.empty())
        return;
    QStringList sets;
    fb::Params params;
    for (const fb::Param& c : changes) {
        const QString name = checkedColumn(c.name);
        // Besides keeping the key fixed, this keeps the name :ID free for the WHERE clause, whose
        // value is added after the loop.
        if (name == kId)
            throw fb::Error(QStringLiteral("O ID de um registro não muda."));
        sets << name + QStringLiteral(" = :") + name;
        params.push_back({name, c.value});
    }
    params.push_back({kId, id});
    const QString sql = updateStatement(sets);
    m_db.inTransaction([&](fb::Transaction& t) {
        // The update is by ID, so zero rows touched means the row no longer exists.
        if (t.execute(sql, params) == 0)
            throw fb::Error(QStringLiteral("Este registro foi excluído por outro terminal."));
    });
}

void RegisterTable::saveOnlyRow(const Changes& changes)
{
    // The UPDATE below has no WHERE and would overwrite every row of a table that holds many.
    // Having no ID is the sign of a one-row table.
    if (hasId())
        throw fb::Error(QStringLiteral("A tabela %1 é gravada pelo ID.").arg(m_def.table));
    if (changes.empty())
        return;
    QStringList sets;
    fb::Params params;
    for (const fb::Param& c : changes) {
        const QString name = checkedColumn(c.name);
        sets << name + QStringLiteral(" = :") + name;
        params.push_back({name, c.value});
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_def.table, sets.join(QStringLiteral(", ")));
    m_db.inTransaction([&](fb::Transaction& t) {
        if (t.execute(sql, params) == 0)
            throw fb::Error(QStringLiteral("A tabela %1 não tem registro para gravar.").arg(m_def.table));
    });
}

// Unlike save(), it does not look at the number of rows touched, so a row already deleted
// elsewhere raises no error here.
void RegisterTable::remove(std::int64_t id)
{
    // The company row has no ID and is never deleted.
    if (!hasId())
        throw fb::Error(QStringLiteral("Este registro não pode ser excluído."));
    m_db.inTransaction([&](fb::Transaction& t) {
        t.execute(deleteStatement(), {{kId, id}});
    });
}
