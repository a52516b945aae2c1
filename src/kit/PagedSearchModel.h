#pragma once

#include "kit/UnitBusca.h"
#include "platform/firebird/Connection.h"
#include "store/PageQuery.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A grid's rows, read a page at a time in the order of one indexed column:
// each page continues after the last key read (never by offset), so the
// hundredth page costs what the first does and no page reads the table whole.
// Rows that share a key are completed and ordered by the tie column, so no row
// is skipped or shown twice across pages. A list that begins at a key reads
// backwards from its first row the same way.
class PagedSearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    // Reads the first page at once.
    PagedSearchModel(fb::Connection& db, PageQuery query, QObject* parent = nullptr, int pageSize = kPageSize);

    // The columns shown, in order; by default every column read, as text.
    void setColumns(const QList<SearchColumn>& columns);

    // Forgets the rows read and reads the first page again (after a save or a delete).
    void reload();

    const fb::Row& row(int index) const { return m_rows.at(std::size_t(index)); }
    std::int64_t idAt(int index) const;
    // The index of the row with this ID among those read, or -1.
    int indexOfId(std::int64_t id) const;
    int pagesRead() const { return m_pages; }
    // Every statement the list may run, for checking their plans.
    QStringList statements() const;

    // Whether rows before the first one held may exist: never for a list that
    // begins at the top.
    bool canFetchBefore() const { return !m_beforeExhausted; }
    // Reads the page before the first row held and inserts it at the top.
    void fetchBefore();

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A page the grid asked for could not be read; the rows shown stay.
    void readFailed(const QString& message);

private:
    enum class Step { First, AfterKey, AfterNoKey, GroupOfKey, GroupOfNoKey, BeforeKey };
    QString statement(Step step, bool fromStart = false) const;
    fb::Rows run(Step step, const fb::Value& key) const;
    fb::Rows readPage();
    fb::Rows readPageBefore();
    // Drops the row read beyond a page and, when it shows the page cut the rows
    // of its last key short, reads that key's rows whole; the page's last key.
    fb::Value completeLastKey(fb::Rows& page) const;
    void sortTies(fb::Rows& page) const;
    void resetCursors();

    fb::Connection& m_db;
    PageQuery m_query;
    int m_pageSize;
    QList<SearchColumn> m_columns;
    fb::Rows m_rows;
    // Where the next page starts: after m_lastKey, or after the rows with no key.
    bool m_started = false;
    bool m_lastKeyNull = false;
    fb::Value m_lastKey;
    bool m_exhausted = false;
    // Where the page before starts: before m_firstKey; the rows with no key
    // come last backwards, so they end the reading.
    fb::Value m_firstKey;
    bool m_beforeExhausted = true;
    int m_pages = 0;
};
