/*
 * Ties a header row to its dependent lines: the engine builds the SQL once, then checks that a
 * write of lines also writes the header. The work passed to write() is expected to reach
 * touchHeader() in the same transaction, and a row found gone on the way is turned into
 * DocumentGone when the header itself has vanished. The grid half shows the lines as rows of text
 * and keeps a sensible one current.
 */
#include "kit/LinesGrid.h"

#include <QBoxLayout>
#include <QLabel>

#include <ibase.h>

#include <algorithm>

namespace {
const QString kId = QStringLiteral("ID");
// Bind name in the lines statement; LinesDocument::linesOf binds the same "DOC" as a literal, so
// the two must change together.
const QString kDocument = QStringLiteral("DOC");
} // namespace

// Both registers are kept by reference and must outlive the engine. The link name is trimmed and
// upper-cased, then compared exactly with the register's column names.
LinesEngine::LinesEngine(const RegisterEngine& header, const RegisterEngine& lines, const QString& linkColumn,
                         QString goneMessage)
    : m_header(header), m_linesTable(lines), m_link(linkColumn.trimmed().toUpper()), m_gone(std::move(goneMessage))
{
    // With columns COD and QTD of table T linked by COD, the statement becomes SELECT ID, COD, QTD
    // FROM T WHERE COD = :DOC ORDER BY ID + 0.
    QStringList names{kId};
    bool linked = false;
    for (const RegisterEngine::Column& c : lines.columns()) {
        names << c.name;
        linked = linked || c.name == m_link;
    }
    if (!linked)
        throw fb::Error(QStringLiteral("As linhas %1 não têm a coluna %2.").arg(lines.definition().table, m_link));
    // Sorted after the read ("+ 0"): the document's few rows come through the
    // link's index, never the whole ID index walked for the order.
    m_lines = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%4 ORDER BY ID + 0")
                  .arg(names.join(QStringLiteral(", ")), lines.definition().table, m_link, kDocument);
    m_headerExists = QStringLiteral("SELECT FIRST 1 ID FROM %1 WHERE ID = :ID").arg(header.definition().table);
}

fb::Value LinesEngine::linkOf(const DocumentKey& key) const
{
    // An explicit link wins. A key made from the ID alone has only a default code, so a header
    // with a code needs the code or the link given.
    if (key.link)
        return *key.link;
    return m_header.hasCode() ? key.code : fb::Value(key.id);
}

QString LinesEngine::goneMessage(const DocumentKey& key) const
{
    if (!m_gone.contains(QLatin1String("%1")))
        return m_gone;
    return m_gone.arg(key.code.isNull() ? QString::number(key.id) : key.code.toString().trimmed());
}

void LinesEngine::touchHeader(fb::Transaction& t, const DocumentKey& key, const fb::Params& columns) const
{
    // With nothing to set, Write::header would still mark the header as touched, so an empty list
    // is refused here.
    if (columns.empty())
        throw fb::Error(QStringLiteral("A gravação das linhas não tocou o cabeçalho de %1.")
                            .arg(m_header.definition().table));
    try {
        m_header.update(t, key.id, key.code, columns);
    } catch (const StaleRowError&) {
        throw DocumentGone(goneMessage(key));
    } catch (const fb::Error& e) {
        // Deleted by another terminal while this write waited for the row.
        // The engine words it with no code of its own.
        if (!e.hasCode(isc_random) || !e.message().contains(QLatin1String("cannot update erased record")))
            throw;
        throw DocumentGone(goneMessage(key));
    }
}

void LinesEngine::write(fb::Connection& db, const DocumentKey& key, const std::function<void(fb::Transaction&)>& work,
                        const std::function<bool()>& touched) const
{
    registerwait::write(db, [&](fb::Transaction& t) {
        try {
            work(t);
        } catch (const DocumentGone&) {
            // DocumentGone is itself a StaleRowError, so this clause must come first or the next
            // one would query the header again.
            throw;
        } catch (const StaleRowError&) {
            // The line went with its document: the document is what the user must hear of.
            if (!t.queryFirst(m_headerExists, {{kId, key.id}}))
                throw DocumentGone(goneMessage(key));
            // The header is still there, so only the line is gone and the caller gets the original
            // error.
            throw;
        }
        // Asked only after the work, because LinesDocument creates its Write object inside it.
        if (!touched())
            throw fb::Error(QStringLiteral("A gravação das linhas não tocou o cabeçalho de %1.")
                                .arg(m_header.definition().table));
    });
}

PageQuery LinesEngine::page(const DocumentKey& key, std::size_t order) const
{
    return m_linesTable.pageQuery(order, std::nullopt, PageFilter{m_link, linkOf(key), PageFilter::Equals});
}

StatementList LinesEngine::statements() const
{
    const QString& n = m_linesTable.definition().name;
    return {{n + QStringLiteral(": one document's lines"), m_lines, m_linesTable.definition().local},
            {n + QStringLiteral(": its document still there"), m_headerExists, m_header.definition().local}};
}

LinesGrid::LinesGrid(const QList<LinesGridColumn>& columns, QWidget* parent) : RowGrid(columns, parent)
{
    connect(this, &RowGrid::rowEntered, this, &LinesGrid::lineEntered);
}

void LinesGrid::showRows(const std::vector<QStringList>& rows)
{
    // A document shown anew starts from its last line, not the row stood on before.
    RowGrid::showRows({});
    RowGrid::showRows(rows);
    if (!rows.empty())
        selectRow(int(rows.size()) - 1);
}

void LinesGrid::selectLine(int line)
{
    // After the last of five lines (index 4) is removed, clamp(4, 0, 3) gives 3. With no lines the
    // upper bound would be -1, which std::clamp does not allow.
    if (lineCount() > 0)
        selectRow(std::clamp(line, 0, lineCount() - 1));
}

QList<QLabel*> addTotals(QBoxLayout* row, QWidget* parent, const QList<std::pair<const char*, QString>>& totals)
{
    // The figures start blank, and the caller fills them through the returned pointers, matched by
    // position.
    QList<QLabel*> figures;
    for (const auto& [name, caption] : totals) {
        row->addWidget(new QLabel(caption, parent));
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-family: monospace; font-weight: bold;"));
        row->addWidget(l);
        figures << l;
    }
    return figures;
}
