#pragma once

#include "foundation/PagedSearchModel.h"
#include "platform/firebird/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The columns a form changed, each with its new value.
using Changes = fb::Params;

// The columns whose values differ between the row a form read and the row it
// would save; columns the form never touched are left out.
Changes changedColumns(const fb::Row& before, const fb::Row& after);

// One register table of the main database, reached a row at a time: a form
// reads the row it shows by ID or by code, lists rows through a paged model,
// and saves only the columns it changed, by ID. What other terminals wrote to
// the row meanwhile (stock, points, last purchase) is never written back.
// Every write is committed at once.
class RegisterTable {
public:
    struct Definition {
        QString name;       // "TabProd"
        QString table;      // "PRODUTOS"
        QString orderBy;    // list order; empty: by ID
        QString generator;  // draws new rows' IDs; empty: the table has no ID
    };

    // Throws fb::Error for a table the main schema does not have.
    RegisterTable(fb::Connection& db, Definition definition);

    const Definition& definition() const { return m_def; }
    // Every column of the table, in schema order.
    const QStringList& columnNames() const { return m_columnNames; }
    bool hasId() const;

    std::optional<fb::Row> byId(std::int64_t id);
    // By the business code CODIGO, where a unique index keeps it to one row;
    // throws for a table whose code is shared (a kit's lines).
    std::optional<fb::Row> byCode(const fb::Value& code);
    // The row of a table that holds one and has no ID (the company).
    std::optional<fb::Row> onlyRow();

    // A grid's rows in list order, read a page at a time; `columns` empty: all.
    std::unique_ptr<PagedSearchModel> search(const QStringList& columns = {}, const PageFilter& filter = {},
                                             QObject* parent = nullptr);

    // A blank row whose ID is drawn from the generator now, before anything is
    // typed; nothing is written until insert(). A row never inserted leaves a
    // gap in the sequence.
    fb::Row newRow();
    // Writes a row from newRow() (its non-null columns) and commits.
    void insert(const fb::Row& row);
    // Writes the changed columns of the row with this ID and commits. Throws
    // when the row is gone (another terminal deleted it).
    void save(std::int64_t id, const Changes& changes);
    // save() for a table without ID that holds one row.
    void saveOnlyRow(const Changes& changes);
    // Deletes the row with this ID and commits.
    void remove(std::int64_t id);

    // The statements by ID and by code that reads and writes run, for
    // checking their plans (an UPDATE of one column stands for every save).
    QStringList statements() const;

private:
    QString byIdStatement() const;
    QString byCodeStatement() const;
    QString updateStatement(const QStringList& sets) const;
    QString deleteStatement() const;
    QString checkedColumn(const QString& name) const;
    void requireId() const;
    QString selectList() const { return m_columnNames.join(QStringLiteral(", ")); }

    fb::Connection& m_db;
    Definition m_def;
    QString m_codeColumn;
    QStringList m_columnNames;
    std::shared_ptr<const fb::Columns> m_columns;
};
