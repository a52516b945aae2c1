#pragma once

#include "platform/firebird/Connection.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

// A register table browsed and edited row by row. A new row takes its ID from
// the table's generator when it is inserted; every post and delete is
// committed at once.
class TableDataset {
public:
    struct Definition {
        QString name;      // "TabProd"
        QString table;     // "PRODUTOS"
        QString orderBy;   // column, or empty
        QString generator; // empty: no ID of its own
    };

    TableDataset(fb::Connection& db, Definition definition) : m_db(db), m_def(std::move(definition)) {}

    const Definition& definition() const { return m_def; }

    void open();
    void close();
    bool isOpen() const { return m_open; }
    const fb::Rows& rows() const { return m_rows; }

    // A new row, its ID already drawn from the generator; stored only when posted.
    fb::Row insert();
    // Stores the row (a row from insert() is added, any other updated by ID)
    // and commits.
    void post(const fb::Row& row);
    // Deletes the row by ID and commits.
    void remove(const fb::Row& row);

private:
    std::shared_ptr<const fb::Columns> columns();
    void refresh();

    fb::Connection& m_db;
    Definition m_def;
    std::shared_ptr<const fb::Columns> m_columns;
    fb::Rows m_rows;
    bool m_open = false;
    std::vector<std::int64_t> m_pendingInserts;
};

// The table module: one dataset per register table.
class TTabela : public QObject {
    Q_OBJECT
public:
    explicit TTabela(fb::Connection& main, QObject* parent = nullptr);

    // By dataset name ("TabProd", "TabCliente", ...); throws for an unknown name.
    TableDataset& dataset(const QString& name);
    QStringList datasetNames() const;

    // The running part of a sale number: NOTA without as many leading
    // characters as CAIXA has, at most 12 more, as an integer.
    static std::optional<qint64> NotaNua(const QString& nota, const QString& caixa);

    // Purchase-order line total.
    static Currency pedCompTotal(const fb::Row& line);
    // Look-ups shown beside register rows.
    QString productName(const QString& code);
    Currency productCost(const QString& code);
    QString supplierName(qint64 code);

private:
    fb::Connection& m_db;
    std::map<QString, std::unique_ptr<TableDataset>> m_sets;
};

extern TTabela* Tabela;
