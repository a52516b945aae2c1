#pragma once

#include "platform/widgets/RowGrid.h"
#include "store/RegisterKit.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;
class QLabel;

// A document with lines (a quote, a delivery or service order, a title and
// its instalments): a header register and a lines register whose rows carry
// the header's ID in a link column, kept to one document by a PageFilter.
// Every write of lines is one transaction that must also touch the header row
// (its totals, at least), so a document deleted at another terminal meanwhile
// takes no line: the write is refused naming the document.

// The header row was deleted (at another terminal) while the document was open
// here: nothing of the write was stored.
class DocumentGone : public StaleRowError {
public:
    using StaleRowError::StaleRowError;
};

// Which document a write is for: the header's ID, the code it was read with
// (when the header has a code) and what its lines hold in their link column:
// by default the header's code when it has one, else its ID.
struct DocumentKey {
    DocumentKey(qint64 id) : id(id) {}
    DocumentKey(qint64 id, fb::Value code, std::optional<fb::Value> link = std::nullopt)
        : id(id), code(std::move(code)), link(std::move(link))
    {
    }
    qint64 id = 0;
    fb::Value code;
    std::optional<fb::Value> link;
};

// The untyped half: the statements and the transaction rule of one document.
class LinesEngine {
public:
    // `goneMessage` names the document by its code, or its ID, where it has %1.
    LinesEngine(const RegisterEngine& header, const RegisterEngine& lines, const QString& linkColumn,
                QString goneMessage);

    const QString& linkColumn() const { return m_link; }
    fb::Value linkOf(const DocumentKey& key) const;
    QString goneMessage(const DocumentKey& key) const;

    // The header's given columns, written by its ID (and code); DocumentGone when no row matched.
    void touchHeader(fb::Transaction& t, const DocumentKey& key, const fb::Params& columns) const;
    // Runs `work` in one transaction (waiting on another terminal's lock as a
    // register does). The work must touch the header; a line it finds gone is
    // told as the document gone when the header went with it.
    void write(fb::Connection& db, const DocumentKey& key, const std::function<void(fb::Transaction&)>& work,
               const std::function<bool()>& touched) const;

    // The document's lines in the order they were added (bound as :DOC).
    const QString& linesStatement() const { return m_lines; }
    // The document's lines a page at a time, for a long document's list.
    PageQuery page(const DocumentKey& key, std::size_t order = 0) const;
    StatementList statements() const;

private:
    const RegisterEngine& m_header;
    const RegisterEngine& m_linesTable;
    QString m_link;
    QString m_gone;
    QString m_lines, m_headerExists;
};

// A typed document: its header and lines registers, the lines kept to their
// document by the link column.
template <typename Header, typename Line>
class LinesDocument {
public:
    LinesDocument(const RegisterTable<Header>& header, const RegisterTable<Line>& lines, const QString& linkColumn,
                  QString goneMessage)
        : m_header(header), m_lines(lines),
          m_engine(header.engine(), lines.engine(), linkColumn, std::move(goneMessage))
    {
        for (const RegisterColumn<Line>& c : lines.columns())
            if (c.name == m_engine.linkColumn())
                m_setLink = c.set;
    }

    const RegisterTable<Header>& header() const { return m_header; }
    const RegisterTable<Line>& lines() const { return m_lines; }
    const LinesEngine& engine() const { return m_engine; }

    // What one write may do with its document; header() must be called once at least.
    class Write {
    public:
        Write(const LinesDocument& d, fb::Transaction& t, const DocumentKey& key) : t(t), m_d(d), m_key(key) {}
        fb::Transaction& t;

        // The header's totals (and any other of its columns); DocumentGone when it is gone.
        void header(const fb::Params& columns)
        {
            m_d.m_engine.touchHeader(t, m_key, columns);
            m_touched = true;
        }
        void header(const Header& h, const QStringList& columns)
        {
            header(m_d.headerValues(h, columns));
        }
        // A new line of this document; its ID is set.
        void add(Line& line)
        {
            m_d.m_setLink(line, m_d.m_engine.linkOf(m_key));
            m_d.m_lines.insert(t, line);
        }
        // Cells of a line written by its ID; StaleRowError when it is gone.
        void change(qint64 lineId, const fb::Params& cells)
        {
            m_d.m_lines.engine().update(t, lineId, fb::Value(), cells);
        }
        void remove(qint64 lineId) { m_d.m_lines.remove(t, lineId, fb::Value()); }
        std::vector<Line> lines() const { return m_d.linesOf(t, m_key); }

        bool touched() const { return m_touched; }

    private:
        const LinesDocument& m_d;
        DocumentKey m_key;
        bool m_touched = false;
    };

    // One transaction: `work(Write&)` changes lines and touches the header.
    template <typename Work>
    void write(fb::Connection& db, const DocumentKey& key, Work&& work) const
    {
        std::optional<Write> w;
        m_engine.write(
            db, key,
            [&](fb::Transaction& t) {
                w.emplace(*this, t, key);
                work(*w);
            },
            [&] { return w && w->touched(); });
    }

    // The document's lines in the order they were added.
    template <typename Runner>
    std::vector<Line> linesOf(Runner& db, const DocumentKey& key) const
    {
        std::vector<Line> out;
        for (const fb::Row& r : db.query(m_engine.linesStatement(), {{QStringLiteral("DOC"), m_engine.linkOf(key)}}))
            out.push_back(m_lines.fromRow(r));
        return out;
    }

    // The header's named columns as the row holds them.
    fb::Params headerValues(const Header& h, const QStringList& columns) const
    {
        fb::Params out;
        const auto& cols = m_header.columns();
        for (const QString& name : columns) {
            const auto it = std::find_if(cols.begin(), cols.end(),
                                         [&](const RegisterColumn<Header>& c) { return c.name == name; });
            if (it == cols.end())
                throw fb::Error(QStringLiteral("O cabeçalho não tem a coluna %1.").arg(name));
            out.push_back({it->name, it->get(h)});
        }
        return out;
    }

    PageQuery page(const DocumentKey& key, std::size_t order = 0) const { return m_engine.page(key, order); }

    // Both registers' statements (the lines' last-row reads left out: a
    // document's lines are read by their link, never listed whole) and the grid's.
    StatementList statements() const
    {
        StatementList out = m_header.statements();
        for (const NamedStatement& s : m_lines.statements())
            if (!s.name.contains(QLatin1String(": last by")))
                out.push_back(s);
        for (const NamedStatement& s : m_engine.statements())
            out.push_back(s);
        return out;
    }

private:
    const RegisterTable<Header>& m_header;
    const RegisterTable<Line>& m_lines;
    LinesEngine m_engine;
    std::function<void(Line&, const fb::Value&)> m_setLink;
};

// One column of the lines grid: its caption, its width (0: as the grid
// likes) and whether it holds a figure (right-aligned).
using LinesGridColumn = RowGridColumn;

// The lines grid: the row grid over the document's lines, so its keys are
// every list's (the arrows walk the cells, Tab leaves the grid for the next
// control), and Enter (or a double click) on a line asks the window to change it.
class LinesGrid : public RowGrid {
    Q_OBJECT
public:
    LinesGrid(const QList<LinesGridColumn>& columns, QWidget* parent = nullptr);

    // The lines, one row of texts each in the columns' order; the last line current.
    void showRows(const std::vector<QStringList>& rows) override;
    template <typename Line, typename Cells>
    void showLines(const std::vector<Line>& lines, Cells cells)
    {
        std::vector<QStringList> rows;
        rows.reserve(lines.size());
        for (const Line& l : lines)
            rows.push_back(cells(l));
        showRows(rows);
    }
    // The line the user stands on, or -1.
    int currentLine() const { return currentRow(); }
    // Highlights `line`, or the nearest one there is (a line removed leaves
    // the highlight on its place, never jumping elsewhere).
    void selectLine(int line);
    int lineCount() const { return rowCount(); }

signals:
    void lineEntered(int line);
};

// The running totals under a grid: a caption and its figure for each, named
// for tests; the figures in the order given.
QList<QLabel*> addTotals(QBoxLayout* row, QWidget* parent, const QList<std::pair<const char*, QString>>& totals);
