#include "kit/PagedSearchModel.h"

#include "kit/UnitBiblioteca.h"
#include "platform/widgets/GridSizing.h"
#include "store/NamedStatement.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace {

// Names are spliced into statement text: only plain identifiers pass.
const QString& identifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw fb::Error(QStringLiteral("Nome de coluna inválido: %1").arg(name));
    return name;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Equal as the engine compares keys: trailing blanks of a text do not count.
bool sameKey(const fb::Value& a, const fb::Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isText() && b.isText())
        return withoutTrailingBlanks(a.toString()) == withoutTrailingBlanks(b.toString());
    return a == b;
}

// Before, as the engine orders them: a shorter text counts as padded with blanks.
bool textBefore(const QString& a, const QString& b)
{
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = i < a.size() ? a[i] : QChar(u' ');
        const QChar y = i < b.size() ? b[i] : QChar(u' ');
        if (x != y)
            return x < y;
    }
    return false;
}

bool tieBefore(const fb::Value& a, const fb::Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    if (a.isText() || b.isText())
        return textBefore(a.toString(), b.toString());
    return a.toLongLong() < b.toLongLong();
}

} // namespace

PagedSearchModel::PagedSearchModel(fb::Connection& db, PageQuery query, QObject* parent, int pageSize)
    : QAbstractTableModel(parent), m_db(db), m_query(std::move(query)), m_pageSize(std::max(1, pageSize))
{
    identifier(m_query.table);
    identifier(m_query.orderBy);
    identifier(m_query.tieBreak);
    if (!m_query.filter.column.isEmpty())
        identifier(m_query.filter.column);
    // The key of each row says where the next page starts.
    if (!m_query.columns.contains(m_query.orderBy, Qt::CaseInsensitive))
        m_query.columns.prepend(m_query.orderBy);
    if (!m_query.columns.contains(m_query.tieBreak, Qt::CaseInsensitive))
        m_query.columns.append(m_query.tieBreak);
    if (!m_query.columns.contains(QStringLiteral("ID"), Qt::CaseInsensitive))
        m_query.columns.prepend(QStringLiteral("ID"));
    for (const QString& c : m_query.columns) {
        identifier(c);
        m_columns << SearchColumn{c, c};
    }
    resetCursors();
    m_rows = readPage();
}

void PagedSearchModel::resetCursors()
{
    m_started = false;
    m_lastKeyNull = false;
    m_lastKey = {};
    m_exhausted = false;
    m_pages = 0;
    // Whatever comes before the start key is the page before the first.
    m_firstKey = m_query.startAt.value_or(fb::Value());
    m_beforeExhausted = !m_query.startAt;
}

void PagedSearchModel::setColumns(const QList<SearchColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void PagedSearchModel::reload()
{
    // A failed read leaves the rows shown, and where the next page starts, as they were.
    const auto cursor =
        std::make_tuple(m_started, m_lastKeyNull, m_lastKey, m_exhausted, m_firstKey, m_beforeExhausted, m_pages);
    resetCursors();
    fb::Rows first;
    try {
        first = readPage();
    } catch (...) {
        std::tie(m_started, m_lastKeyNull, m_lastKey, m_exhausted, m_firstKey, m_beforeExhausted, m_pages) = cursor;
        throw;
    }
    beginResetModel();
    m_rows = std::move(first);
    endResetModel();
}

QString PagedSearchModel::statement(Step step, bool fromStart) const
{
    const QString& key = m_query.orderBy;
    QStringList conditions;
    if (!m_query.filter.column.isEmpty())
        conditions << m_query.filter.column + (m_query.filter.match == PageFilter::StartsWith
                                                   ? QStringLiteral(" STARTING WITH :FILTRO")
                                                   : QStringLiteral(" = :FILTRO"));
    switch (step) {
    case Step::First:
        if (fromStart)
            conditions << key + QStringLiteral(" >= :INICIO");
        break;
    case Step::GroupOfKey:
    case Step::GroupOfNoKey:
        break;
    case Step::AfterKey:
        conditions << key + QStringLiteral(" > :CHAVE");
        break;
    case Step::AfterNoKey: // ascending order puts rows without a key first
        conditions << key + QStringLiteral(" IS NOT NULL");
        break;
    case Step::BeforeKey:
        conditions << key + QStringLiteral(" < :CHAVE");
        break;
    }
    const bool group = step == Step::GroupOfKey || step == Step::GroupOfNoKey;
    if (step == Step::GroupOfKey)
        conditions << key + QStringLiteral(" = :CHAVE");
    else if (step == Step::GroupOfNoKey)
        conditions << key + QStringLiteral(" IS NULL");

    // One row beyond the page says whether there is more, and whether the
    // page cut the rows of its last key short. A group is read unordered:
    // ordering by ID would walk the whole ID index; it is sorted here.
    QString sql = group ? QStringLiteral("SELECT ") : QStringLiteral("SELECT FIRST %1 ").arg(m_pageSize + 1);
    sql += m_query.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_query.table;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!group)
        sql += QStringLiteral(" ORDER BY ") + key + (step == Step::BeforeKey ? QStringLiteral(" DESC") : QString());
    return sql;
}

QStringList PagedSearchModel::statements() const
{
    QStringList out;
    for (Step s : {Step::First, Step::AfterKey, Step::AfterNoKey, Step::GroupOfKey, Step::GroupOfNoKey})
        out << statement(s);
    out << statement(Step::First, true);
    if (m_query.startAt)
        out << statement(Step::BeforeKey);
    return out;
}

fb::Rows PagedSearchModel::run(Step step, const fb::Value& key) const
{
    fb::Params params;
    if (!m_query.filter.column.isEmpty())
        params.push_back({QStringLiteral("FILTRO"), m_query.filter.value});
    if (step == Step::AfterKey || step == Step::GroupOfKey || step == Step::BeforeKey)
        params.push_back({QStringLiteral("CHAVE"), key});
    if (step == Step::First && m_query.startAt)
        params.push_back({QStringLiteral("INICIO"), *m_query.startAt});
    return m_db.query(statement(step, m_query.startAt.has_value()), params);
}

fb::Rows PagedSearchModel::readPage()
{
    if (m_exhausted)
        return {};
    const QString& key = m_query.orderBy;
    const Step step = !m_started ? Step::First : m_lastKeyNull ? Step::AfterNoKey : Step::AfterKey;
    fb::Rows page = run(step, m_lastKey);
    // Where the next page starts changes only once the whole page was read.
    const bool exhausted = int(page.size()) <= m_pageSize;
    if (page.empty()) {
        m_started = true;
        m_exhausted = true;
        ++m_pages;
        return page;
    }
    const fb::Value last = exhausted ? page.back()[key] : completeLastKey(page);
    sortTies(page);
    m_started = true;
    m_exhausted = exhausted;
    ++m_pages;
    m_lastKeyNull = last.isNull();
    m_lastKey = last;
    return page;
}

fb::Value PagedSearchModel::completeLastKey(fb::Rows& page) const
{
    const QString& key = m_query.orderBy;
    const bool cut = sameKey(page.back()[key], page[page.size() - 2][key]);
    page.pop_back();
    const fb::Value last = page.back()[key];
    if (cut) {
        while (!page.empty() && sameKey(page.back()[key], last))
            page.pop_back();
        fb::Rows rest = run(last.isNull() ? Step::GroupOfNoKey : Step::GroupOfKey, last);
        page.insert(page.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    }
    return last;
}

fb::Rows PagedSearchModel::readPageBefore()
{
    if (m_beforeExhausted)
        return {};
    const QString& key = m_query.orderBy;
    // Read in descending order, as the forward read does ascending, then turned round.
    fb::Rows page = m_firstKey.isNull() ? fb::Rows{} : run(Step::BeforeKey, m_firstKey);
    const bool keysDone = int(page.size()) <= m_pageSize;
    if (!keysDone) {
        completeLastKey(page);
    } else {
        // Rows without a key sort before every key: the last ones backwards.
        fb::Rows rest = run(Step::GroupOfNoKey, {});
        page.insert(page.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    }
    std::reverse(page.begin(), page.end());
    sortTies(page);
    m_beforeExhausted = keysDone;
    if (!page.empty())
        m_firstKey = page.front()[key];
    ++m_pages;
    return page;
}

// Rows that share a key come in the tie column's order, whichever page they are on.
void PagedSearchModel::sortTies(fb::Rows& page) const
{
    const QString& key = m_query.orderBy;
    const QString& tie = m_query.tieBreak;
    for (auto group = page.begin(); group != page.end();) {
        auto end = std::find_if(group, page.end(), [&](const fb::Row& r) { return !sameKey(r[key], (*group)[key]); });
        std::stable_sort(group, end, [&](const fb::Row& a, const fb::Row& b) { return tieBefore(a[tie], b[tie]); });
        group = end;
    }
}

std::int64_t PagedSearchModel::idAt(int index) const
{
    return row(index)[QStringLiteral("ID")].toLongLong();
}

int PagedSearchModel::indexOfId(std::int64_t id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][QStringLiteral("ID")].toLongLong() == id)
            return int(i);
    return -1;
}

bool PagedSearchModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_exhausted;
}

void PagedSearchModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_exhausted)
        return;
    // Called by the grid as it scrolls: the error goes to whoever shows the
    // grid, and the next scroll tries the same page again.
    fb::Rows page;
    try {
        page = readPage();
    } catch (const fb::Error& e) {
        emit readFailed(e.message());
        return;
    }
    if (page.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(page.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

void PagedSearchModel::fetchBefore()
{
    fb::Rows page;
    try {
        page = readPageBefore();
    } catch (const fb::Error& e) {
        emit readFailed(e.message());
        return;
    }
    if (page.empty())
        return;
    // Inserted, not reset: the grid's current row and selection follow their rows.
    beginInsertRows({}, 0, int(page.size()) - 1);
    m_rows.insert(m_rows.begin(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

int PagedSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PagedSearchModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant PagedSearchModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_columns.size())
        return {};
    return searchCellData(m_columns[index.column()], m_rows[std::size_t(index.row())], role);
}

QVariant PagedSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return searchHeaderData(m_columns[section], role);
}

namespace {

// The pages the register lists read: products by code and one kit's lines,
// customers and suppliers, as their registers will list them.
StatementList registerListStatements(fb::Connection& main)
{
    StatementList out;
    const struct {
        const char* table;
        const char* order;
        PageFilter filter;
    } lists[] = {
        {"PRODUTOS", "CODIGO", {}},
        {"PRODUTOS", "CODIGO", {QStringLiteral("CODIGO"), QStringLiteral("0001"), PageFilter::StartsWith}},
        {"CLIENTES", "CODIGO", {}},
        {"FORNECEDOR", "CODIGO", {}},
    };
    for (const auto& l : lists) {
        const PagedSearchModel model(
            main, {QString::fromLatin1(l.table), {QStringLiteral("NOME")}, QString::fromLatin1(l.order), l.filter, std::nullopt});
        int n = 0;
        for (const QString& sql : model.statements())
            out.push_back({QStringLiteral("register list %1 by %2%3: page statement %4")
                               .arg(QString::fromLatin1(l.table), QString::fromLatin1(l.order),
                                    l.filter.column.isEmpty() ? QString() : QStringLiteral(" filtered"))
                               .arg(++n),
                           sql});
    }
    return out;
}

const statementregistry::Entry kListStatements{"register lists", &registerListStatements};

} // namespace
