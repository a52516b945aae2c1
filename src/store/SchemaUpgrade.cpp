#include "store/SchemaUpgrade.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// Catalogue type codes.
constexpr int kSmallint = 7, kInteger = 8, kFloat = 10, kBigint = 16, kDouble = 27, kVarchar = 37, kBlob = 261;

struct ColumnInfo {
    int type = 0;
    int scale = 0;     // negative: decimals
    int precision = 0; // 0 for plain integers
    int characters = 0; // VARCHAR: characters it holds
};

struct Catalogue {
    QHash<QString, QHash<QString, ColumnInfo>> tables;
    QSet<QString> generators, triggers, indexes, primaryKeys;
    QHash<QString, QString> triggerSources; // from "AS" on, as the engine keeps it
};

Catalogue readCatalogue(fb::Connection& db, int& queries)
{
    Catalogue c;
    db.forEach(QStringLiteral(
                   "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                   "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH "
                   "FROM RDB$RELATION_FIELDS RF "
                   "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"),
               {}, [&](const fb::Row& r) {
                   c.tables[r.at(0).toString()][r.at(1).toString()] =
                       ColumnInfo{r.at(2).toInt(), r.at(3).toInt(), r.at(4).toInt(), r.at(5).toInt()};
               });
    db.forEach(QStringLiteral(
                   "SELECT 'G', TRIM(RDB$GENERATOR_NAME), CAST(NULL AS VARCHAR(8000)) FROM RDB$GENERATORS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                   "UNION ALL SELECT 'T', TRIM(RDB$TRIGGER_NAME), "
                   "CAST(SUBSTRING(RDB$TRIGGER_SOURCE FROM 1 FOR 8000) AS VARCHAR(8000)) FROM RDB$TRIGGERS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                   "UNION ALL SELECT 'I', TRIM(RDB$INDEX_NAME), CAST(NULL AS VARCHAR(8000)) "
                   "FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                   "UNION ALL SELECT 'P', TRIM(RDB$RELATION_NAME), CAST(NULL AS VARCHAR(8000)) "
                   "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
               {}, [&](const fb::Row& r) {
                   const QString kind = r.at(0).toString();
                   const QString name = r.at(1).toString();
                   if (kind == u'G') {
                       c.generators << name;
                   } else if (kind == u'T') {
                       c.triggers << name;
                       c.triggerSources.insert(name, r.at(2).toString());
                   } else if (kind == u'I') {
                       c.indexes << name;
                   } else {
                       c.primaryKeys << name;
                   }
               });
    queries += 2;
    return c;
}

// Whole digits and decimals an exact numeric type holds; nullopt for other types.
struct Exact {
    int wholeDigits;
    int decimals;
};

std::optional<Exact> exactOf(const ColumnInfo& c)
{
    const int decimals = -c.scale;
    switch (c.type) {
    case kSmallint:
        return Exact{(c.precision ? c.precision : 4) - decimals, decimals};
    case kInteger:
        return Exact{(c.precision ? c.precision : 9) - decimals, decimals};
    case kBigint:
        return Exact{(c.precision ? c.precision : 18) - decimals, decimals};
    default:
        return std::nullopt;
    }
}

std::optional<Exact> exactOf(const QString& type)
{
    if (type == QLatin1String("SMALLINT"))
        return Exact{4, 0};
    if (type == QLatin1String("INTEGER"))
        return Exact{9, 0};
    if (type == QLatin1String("BIGINT"))
        return Exact{18, 0};
    static const QRegularExpression numeric(QStringLiteral("^(NUMERIC|DECIMAL)\\((\\d+)(?:,(\\d+))?\\)$"));
    const auto m = numeric.match(type);
    if (m.hasMatch()) {
        const int p = m.captured(2).toInt();
        const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        return Exact{p - s, s};
    }
    return std::nullopt;
}

bool needsWidening(const ColumnInfo& current, const QString& described)
{
    if (current.type == kFloat && described == QLatin1String("DOUBLE PRECISION"))
        return true;
    // Texts are widened, never narrowed: what is stored always fits.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    if (current.type == kVarchar) {
        const auto m = varchar.match(described);
        return m.hasMatch() && m.captured(1).toInt() > current.characters;
    }
    const auto cur = exactOf(current);
    const auto want = exactOf(described);
    return cur && want && (want->wholeDigits > cur->wholeDigits || want->decimals > cur->decimals);
}

class Upgrader {
public:
    Upgrader(fb::Connection& db, UpgradeReport& report) : m_db(db), m_report(report) {}

    bool run(const QString& statement)
    {
        try {
            m_db.execute(statement);
            m_report.executed << statement;
            return true;
        } catch (const fb::Error& e) {
            m_report.errors << statement.section(u'\n', 0, 0) + QStringLiteral(": ") + e.message();
            return false;
        }
    }

    // Statements that stand or fall together, all seeing the database as it
    // was when they began: a copy rebuilt while other terminals write is then
    // exact, since what they commit meanwhile is neither removed nor counted.
    bool runTogether(const QStringList& statements)
    {
        try {
            m_db.inTransaction(
                [&](fb::Transaction& t) {
                    for (const QString& s : statements)
                        t.execute(s);
                },
                fb::Retry::Conflicts, fb::Isolation::Snapshot);
            m_report.executed << statements;
            return true;
        } catch (const fb::Error& e) {
            m_report.errors << statements.join(QStringLiteral("; ")) + QStringLiteral(": ") + e.message();
            return false;
        }
    }

    void gridCopy(const Catalogue& cat)
    {
        // Older installations kept the product grid in BLOBs; a text copy sits
        // beside each, refreshed only where it differs.
        const auto prod = cat.tables.value(QStringLiteral("PRODUTOS"));
        for (const QString& col : {QStringLiteral("GRADECOL"), QStringLiteral("GRADEROW")}) {
            if (!prod.contains(col) || prod.value(col).type != kBlob)
                continue;
            const QString copy = col + u'2';
            if (!prod.contains(copy) &&
                !run(QStringLiteral("ALTER TABLE PRODUTOS ADD %1 VARCHAR(2000)").arg(copy)))
                continue;
            const QString text = QStringLiteral("CAST(SUBSTRING(%1 FROM 1 FOR 2000) AS VARCHAR(2000))").arg(col);
            run(QStringLiteral("UPDATE PRODUTOS SET %1 = %2 WHERE %1 IS DISTINCT FROM %2").arg(copy, text));
        }
    }

    // Values that more than one row holds where the index wants them unique
    // (a few, to name in the log); empty when the index can be made unique.
    QStringList clashes(const IndexDef& ix)
    {
        const bool single = ix.computed || !ix.columns.contains(u',');
        const QString sql = QStringLiteral("SELECT FIRST 20 %1, COUNT(*) FROM %2 %3GROUP BY %1 HAVING COUNT(*) > 1")
                                .arg(ix.columns, ix.table,
                                     single ? QStringLiteral("WHERE %1 IS NOT NULL ").arg(ix.columns) : QString());
        QStringList out;
        try {
            for (const fb::Row& r : m_db.query(sql)) {
                QStringList key;
                for (int i = 0; i + 1 < r.size(); ++i)
                    key << r.at(i).toString();
                out << QStringLiteral("%1 (%2 linhas)").arg(key.join(QStringLiteral(", "))).arg(r.at(r.size() - 1).toLongLong());
            }
        } catch (const fb::Error& e) {
            m_report.errors << sql + QStringLiteral(": ") + e.message();
            out << e.message();
        }
        return out;
    }

    // A unique index is made only over rows that keep it; until they do, a
    // plain index beside it serves the look-ups, the clash is logged and the
    // next start looks again.
    void index(const IndexDef& ix, const Catalogue& cat)
    {
        if (!ix.unique) {
            if (!cat.indexes.contains(ix.name))
                run(ix.createStatement());
            return;
        }
        IndexDef plain = ix;
        plain.name = ix.name + QStringLiteral("_REP");
        plain.unique = false;
        if (!cat.indexes.contains(ix.name)) {
            const QStringList clash = clashes(ix);
            if (!clash.isEmpty()) {
                const QString note = QStringLiteral("%1: valores repetidos em %2 (%3): %4")
                                         .arg(ix.name, ix.table, ix.columns, clash.join(QStringLiteral("; ")));
                qWarning("%s", qPrintable(note));
                m_report.deferred << note;
                if (!cat.indexes.contains(plain.name))
                    run(plain.createStatement());
                return;
            }
            if (!run(ix.createStatement()))
                return;
        }
        if (cat.indexes.contains(plain.name)) {
            // A statement another terminal has prepared may hold it: it goes at a later start.
            m_db.clearStatementCache();
            try {
                m_db.execute(QStringLiteral("DROP INDEX %1").arg(plain.name));
                m_report.executed << QStringLiteral("DROP INDEX %1").arg(plain.name);
            } catch (const fb::Error& e) {
                m_report.deferred << QStringLiteral("DROP INDEX %1: %2").arg(plain.name, e.message());
            }
        }
    }

private:
    fb::Connection& m_db;
    UpgradeReport& m_report;
};

} // namespace

namespace {

// What the engine keeps of a trigger: its text from "AS" on; blanks aside.
QString sourceOf(const QString& createStatement)
{
    static const QRegularExpression as(QStringLiteral("\\bAS\\b"));
    const auto m = as.match(createStatement);
    return m.hasMatch() ? createStatement.mid(m.capturedStart()).simplified() : QString();
}

const QString kReadVersion = QStringLiteral("SELECT FIRST 1 VERSAO FROM ESQUEMA");

// The version the database was last brought up to; empty when it has none
// (no row, or a database older than the version table).
QString storedVersion(fb::Connection& db, int& queries)
{
    ++queries;
    try {
        const auto row = db.queryFirst(kReadVersion);
        return row ? row->at(0).toString() : QString();
    } catch (const fb::Error&) {
        // A database older than the version table: compared in full.
        return {};
    }
}

bool gridInBlobs(const Catalogue& cat)
{
    const auto prod = cat.tables.value(QStringLiteral("PRODUTOS"));
    for (const QString& col : {QStringLiteral("GRADECOL"), QStringLiteral("GRADEROW")})
        if (prod.contains(col) && prod.value(col).type == kBlob)
            return true;
    return false;
}

} // namespace

// The upgrade's writes keep the connection's plain lock wait: they run on the opening
// thread, before any window can show a notice or hear Esc; a step another
// terminal held past it is tried again at the next start.
UpgradeReport upgradeDatabase(fb::Connection& db, const SchemaDef& schema)
{
    UpgradeReport report;
    db.connect();
    // The program's two descriptions never change while it runs: digested once.
    static const QString mainVersion = schemaVersion(mainSchema());
    static const QString localVersion = schemaVersion(localSchema());
    const QString version = &schema == &mainSchema()    ? mainVersion
                            : &schema == &localSchema() ? localVersion
                                                        : schemaVersion(schema);
    if (storedVersion(db, report.catalogueQueries) == version)
        return report;

    db.clearStatementCache();
    Catalogue cat = readCatalogue(db, report.catalogueQueries);
    Upgrader up(db, report);

    const bool gridCopy = schema.table(QStringLiteral("PRODUTOS")) && gridInBlobs(cat);
    if (gridCopy)
        up.gridCopy(cat);

    QSet<QString> usable; // tables present now
    QSet<QString> createdNow;
    for (const TableDef& t : schema.tables) {
        if (cat.tables.contains(t.name)) {
            usable << t.name;
            continue;
        }
        if (up.run(createTableStatement(t))) {
            usable << t.name;
            createdNow << t.name;
            auto& cols = cat.tables[t.name];
            for (const ColumnDef& c : t.columns())
                cols[c.name] = ColumnInfo{}; // freshly created with the described types
            cat.primaryKeys.remove(t.name);
        }
    }

    for (const QString& g : schema.generators)
        if (!cat.generators.contains(g))
            up.run(QStringLiteral("CREATE GENERATOR %1").arg(g));

    for (const TableDef& t : schema.tables) {
        if (!usable.contains(t.name))
            continue;
        auto& present = cat.tables[t.name];
        for (const ColumnDef& c : t.columns()) {
            if (!present.contains(c.name)) {
                if (up.run(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.name, c.name, c.type)))
                    for (const ColumnFill& f : schema.fills)
                        if (f.table == t.name && f.column == c.name)
                            up.run(f.statement);
            } else if (present.value(c.name).type != 0 && needsWidening(present.value(c.name), c.type)) {
                up.run(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(t.name, c.name, c.type));
            }
        }
        if (t.primaryKey && !cat.primaryKeys.contains(t.name))
            up.run(QStringLiteral("ALTER TABLE %1 ADD PRIMARY KEY (ID)").arg(t.name));
    }

    QSet<QString> newTriggers;
    for (const TriggerDef& tr : schema.triggers) {
        if (!usable.contains(tr.table))
            continue;
        if (!cat.triggers.contains(tr.name)) {
            if (up.run(tr.createStatement()))
                newTriggers << tr.name;
        } else if (sourceOf(tr.createStatement()) != cat.triggerSources.value(tr.name).simplified()) {
            // A trigger an older version created differently is brought to its
            // description, and the copy it keeps is rebuilt as for a new one.
            if (up.run(QString(tr.createStatement()).replace(QRegularExpression(QStringLiteral("^CREATE TRIGGER")),
                                                              QStringLiteral("CREATE OR ALTER TRIGGER"))))
                newTriggers << tr.name;
        }
    }

    for (const QString& ix : schema.retiredIndexes)
        if (cat.indexes.contains(ix))
            up.run(QStringLiteral("DROP INDEX %1").arg(ix));

    for (const IndexDef& ix : schema.indexes)
        if (usable.contains(ix.table))
            up.index(ix, cat);

    // A copy kept by a trigger is rebuilt once the trigger is in place.
    for (const TableDef& t : schema.tables)
        if (!t.rebuild.isEmpty() && usable.contains(t.name) &&
            (createdNow.contains(t.name) || newTriggers.contains(t.maintainedBy)))
            up.runTogether(t.rebuild);

    // Only a complete upgrade is recorded, so a failed one is tried again. A
    // grid still in BLOBs has its text copy refreshed at every start, so such a
    // database keeps being compared in full.
    if (report.ok() && report.deferred.isEmpty() && !gridCopy && schema.table(QString::fromLatin1(kSchemaVersionTable))) {
        try {
            db.inTransaction([&](fb::Transaction& t) {
                t.execute(QStringLiteral("DELETE FROM ESQUEMA"));
                t.execute(QStringLiteral("INSERT INTO ESQUEMA (VERSAO) VALUES (:VERSAO)"),
                          {{QStringLiteral("VERSAO"), version}});
            });
        } catch (const fb::Error&) {
            // Unrecorded, the next start compares in full again: slower, never wrong.
        }
    }
    return report;
}

namespace {

void createDatabase(const fb::ConnectionSettings& settings, const SchemaDef& schema,
                    const std::function<void(fb::Transaction&)>& seed, UpgradeReport* out)
{
    fb::Connection::createDatabase(settings);
    fb::Connection db(settings);
    UpgradeReport report = upgradeDatabase(db, schema);
    if (report.ok())
        db.inTransaction(seed);
    if (out)
        *out = report;
}

} // namespace

void createMainDatabase(const fb::ConnectionSettings& settings, UpgradeReport* report)
{
    createDatabase(settings, mainSchema(), [](fb::Transaction& t) {
        t.execute(QStringLiteral("INSERT INTO GERAID (ID) VALUES (1)"));
        t.execute(QStringLiteral("INSERT INTO EMPRESA (EMPRESA, CHAVE, NUMERADOR, SANGRIA, PONTOS, CONFIGBALANCA, "
                                 "USARBALANCA) VALUES (:EMPRESA, :CHAVE, 0, 0, 0, 0, 'N')"),
                  {{QStringLiteral("EMPRESA"), QStringLiteral("MINHA LOJA")},
                   {QStringLiteral("CHAVE"), QStringLiteral("Varejo       Atacado      Promocao     ")}});
        const auto id = t.nextValue(QStringLiteral("SENHA"));
        // The store's first master reaches every window on the first day: every
        // right of the mask, and neither of the two profiles that narrow it.
        t.execute(QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, SENHA, MASTER, CODVEND) "
                                 "VALUES (:ID, :NOME, :SENHA, 'S', :MASK)"),
                  {{QStringLiteral("ID"), id},
                   {QStringLiteral("NOME"), QString::fromLatin1(kFirstUserName)},
                   {QStringLiteral("SENHA"), QString::fromLatin1(kFirstUserPassword)},
                   {QStringLiteral("MASK"), kFirstUserPermissions}});
        // The billing screen starts on customer 1 and payment form 1; with both
        // here a new store can sell through the quick close before its registers exist.
        t.execute(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (:ID, 1, :NOME)"),
                  {{QStringLiteral("ID"), t.nextValue(QStringLiteral("CLIENTES"))},
                   {QStringLiteral("NOME"), QString::fromLatin1(kFirstCustomerName)}});
        t.execute(QStringLiteral("INSERT INTO FORMAPAGA (ID, CD, NOME, BX) VALUES (:ID, 1, :NOME, 'S')"),
                  {{QStringLiteral("ID"), t.nextValue(QStringLiteral("FORMAPAGA"))},
                   {QStringLiteral("NOME"), QString::fromLatin1(kFirstPaymentFormName)}});
    }, report);
}

void createLocalDatabase(const fb::ConnectionSettings& settings, UpgradeReport* report)
{
    createDatabase(settings, localSchema(), [](fb::Transaction& t) {
        t.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (0, 0)"));
    }, report);
}
