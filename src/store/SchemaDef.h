#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The description of both databases: what a new installation is created with
// and what the start-up upgrade brings an older database up to.

struct ColumnDef {
    QString name;
    QString type;         // as created: "INTEGER", "NUMERIC(18,4)", "VARCHAR(40)", ...
    QString declaredType; // as declared, before the mends (what older installations have)
    bool notNull = false;
};

struct TableDef {
    QString name;
    QString generator; // numbers ID; empty when the table has none
    bool upgradeTable;  // one of the tables older installations may lack
    bool primaryKey;    // primary key on ID
    QString declaredColumns; // the column list as declared, before type mends
    // A table kept by a trigger from another: rebuilt whole, in one transaction,
    // when it or its trigger is created.
    QString maintainedBy{};
    QStringList rebuild{};

    QList<ColumnDef> columns() const;
    bool hasId() const { return declaredColumns.startsWith(QStringLiteral("ID ")); }
};

enum class IdTrigger {
    Custom,        // the statement is given whole
    Always,        // sets NEW.ID from the generator whatever the insert gave
    WhenMissing,   // only when the insert gave no ID
    WhenNoneOrZero, // when the insert gave no ID or 0, as older versions' inserts do
};

struct TriggerDef {
    QString name;
    QString table;
    QString generator;
    IdTrigger kind;
    QString statement{}; // for Custom

    QString createStatement() const;
};

struct IndexDef {
    QString name;
    QString table;
    QString columns;
    bool unique = false;
    bool descending = false;
    bool computed = false; // `columns` is an expression

    QString createStatement() const;
};

// What an older database's rows get when the upgrade adds a column to them:
// run once, right after the column is added.
struct ColumnFill {
    QString table;
    QString column;
    QString statement;
};

struct SchemaDef {
    QList<TableDef> tables;
    QStringList generators;
    QList<TriggerDef> triggers;
    QList<IndexDef> indexes;
    QList<ColumnFill> fills{};
    QStringList retiredIndexes{}; // dropped where an older version made them

    const TableDef* table(const QString& name) const;
};

const SchemaDef& mainSchema();
const SchemaDef& localSchema();

// The type a declared column is created with: plain NUMERIC becomes
// NUMERIC(18,4), FLOAT becomes DOUBLE PRECISION, sale-number columns BIGINT.
QString mendedColumnType(const QString& table, const QString& column, const QString& declaredType);

QString createTableStatement(const TableDef& table);

// The table that holds the version of the description a database was last
// brought up to, and what a start-up reads first: when it matches, the full
// comparison with the catalogue is skipped. Any change to a table, index,
// trigger or generator clears it (a database trigger), so a database changed
// by hand is compared again.
inline constexpr const char* kSchemaVersionTable = "ESQUEMA";
// A digest of the whole description: any change to it gives a new version.
QString schemaVersion(const SchemaDef& schema);
