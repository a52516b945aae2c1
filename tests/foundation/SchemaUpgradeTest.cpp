/*
 * Checks upgradeDatabase, which brings a Firebird database in line with a schema description.
 * Typically a test starts from a new or an artificially old database, changes it with plain SQL,
 * runs the upgrade and then reads the system tables and the stored rows. The version in ESQUEMA
 * decides the path: if it matches the description nothing more is read, otherwise the catalogue is
 * compared and what is missing or different is made. No version is left after a failed or
 * postponed step, so a further run shows whether the work was really finished.
 */
#include "store/SchemaUpgrade.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace testing_support;

namespace {

// Both numbers are Firebird's own catalogue codes. The scale is the number of decimals with a
// minus sign, so NUMERIC(18,4) is {16, -4}. The defaulted comparison lets whole maps of columns be
// compared with one EXPECT_EQ.
struct ColumnShape {
    int type, scale;
    bool operator==(const ColumnShape&) const = default;
};

// table -> column -> (type, scale) of every user table.
QMap<QString, QMap<QString, ColumnShape>> columnsOf(fb::Connection& db)
{
    // A column's type is not in RDB$RELATION_FIELDS but in the domain that its RDB$FIELD_SOURCE
    // names, hence the second join. System names come padded with blanks, and without TRIM no
    // look-up by a plain name would find them. The system flag may be null for a user's object,
    // which COALESCE counts as 0.
    QMap<QString, QMap<QString, ColumnShape>> out;
    for (const fb::Row& r : db.query(QStringLiteral(
             "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SCALE "
             "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0")))
        out[r.at(0).toString()][r.at(1).toString()] = {r.at(2).toInt(), r.at(3).toInt()};
    return out;
}

// Takes the first column of each row. A set is returned because the catalogue gives its rows in no
// fixed order, and two databases with the same objects must compare equal.
QSet<QString> namesOf(fb::Connection& db, const QString& sql)
{
    QSet<QString> out;
    for (const fb::Row& r : db.query(sql))
        out << r.at(0).toString();
    return out;
}

QSet<QString> generators(fb::Connection& db)
{
    return namesOf(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"));
}
QSet<QString> triggers(fb::Connection& db)
{
    return namesOf(db, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"));
}
// Indexes whose names start with RDB$ are left out: Firebird makes those names itself for
// constraints, with running numbers, so they can differ between two databases that have the same
// structure.
QSet<QString> indexes(fb::Connection& db)
{
    return namesOf(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 "
                                      "AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$'"));
}
// Gives the names of the tables that have a primary key, not the names of the keys. A key declared
// without a name gets a numbered one from Firebird, which would not compare equal between two
// databases.
QSet<QString> primaryKeys(fb::Connection& db)
{
    return namesOf(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                      "WHERE RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
}

// Columns that older installations added later, one by one.
const QSet<QString> kLaterColumns = {
    QStringLiteral("PRODUTOS.CODBARRA"), QStringLiteral("PRODUTOS.ETIQUETA"), QStringLiteral("PRODUTOS.VLRPROM"),
    QStringLiteral("EMPRESA.CORBORDA"),  QStringLiteral("EMPRESA.CORMENU"),   QStringLiteral("FATURA.DESCONTOS"),
    QStringLiteral("RECARQ.FPAGTO"),     QStringLiteral("CLIENTES.PONTOS"),   QStringLiteral("ORCAITEM.GRADEROW"),
    QStringLiteral("CONTDATA.OPERADOR"), QStringLiteral("CONTDATA.MENSAGEM1"), QStringLiteral("CONTDATA.MENSAGEM2"),
    QStringLiteral("ORCAPED.FATURADOPOR"),
};

// Builds a database as an old installation has it: only the tables it came
// with, their declared types (plain NUMERIC, FLOAT, INTEGER sale numbers), the
// product grid in BLOBs, and without the columns added later.
void buildOldDatabase(fb::Connection& db, const SchemaDef& schema)
{
    // Only columns are declared here. Primary keys, indexes and triggers are left for the upgrade
    // to add, and tables marked upgradeTable are not made at all.
    for (const TableDef& t : schema.tables) {
        if (t.upgradeTable)
            continue;
        QStringList cols;
        for (const ColumnDef& c : t.columns()) {
            // The later columns are matched by table and name, so a column of the same name in
            // another table stays. SENHAHASH is left out of whichever table has it.
            if (kLaterColumns.contains(t.name + u'.' + c.name) || c.name == QLatin1String("SENHAHASH"))
                continue;
            QString type = c.declaredType;
            // These two columns get a type other than the described one, so the upgrade meets the
            // product grid in the form it cannot simply widen and has to copy the text to other
            // columns.
            if (t.name == QLatin1String("PRODUTOS") && (c.name == QLatin1String("GRADECOL") || c.name == QLatin1String("GRADEROW")))
                type = QStringLiteral("BLOB SUB_TYPE TEXT");
            cols << c.name + u' ' + type + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
        }
        db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", "))));
    }
    // Tables may name the same generator, and a second CREATE GENERATOR with that name would fail,
    // so the catalogue is asked again before each one.
    for (const TableDef& t : schema.tables)
        if (!t.upgradeTable && !t.generator.isEmpty() && !generators(db).contains(t.generator))
            db.execute(QStringLiteral("CREATE GENERATOR ") + t.generator);
}

// The first half checks that the ready-made database has every described table with the described
// number of columns, and exactly the described generators. The second half checks that starting on
// such a database changes nothing.
TEST(SchemaUpgrade, NewDatabaseIsCompleteAndACheckRunsOneStatement)
{
    TempDir dir;
    fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
    const auto before = columnsOf(db);
    for (const TableDef& t : mainSchema().tables) {
        ASSERT_TRUE(before.contains(t.name)) << t.name.toStdString();
        EXPECT_EQ(before[t.name].size(), t.columns().size()) << t.name.toStdString();
    }
    EXPECT_EQ(generators(db), QSet<QString>(mainSchema().generators.begin(), mainSchema().generators.end()));

    // The reconnection stands for a new program start. The single statement expected below is
    // counted from here; the catalogue queries made above must not be in it.
    db.disconnect();
    db.connect();
    const UpgradeReport report = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(report.executed.isEmpty()) << report.executed.join(u'\n').toStdString();
    EXPECT_TRUE(report.ok());
    // The stored version matches the description: nothing else is read.
    EXPECT_EQ(report.catalogueQueries, 1);
    // This has to be read before the next line, because columnsOf runs a query of its own on the
    // same connection.
    EXPECT_EQ(db.executedCount(), 1);
    EXPECT_EQ(columnsOf(db), before);
}

// Each case changes a complete database, runs one start and looks at how many catalogue queries it
// took: 1 when the version matched and 3 when everything was compared. Whatever the case, the
// current version must be stored afterwards, so that the start after it is short again.
TEST(SchemaUpgrade, VersionDecidesWhetherTheCatalogueIsCompared)
{
    const struct {
        const char* name;
        const char* change; // run before the start; empty for none
        bool fullComparison;
        const char* restored; // an index the comparison must bring back, if any
    } cases[] = {
        {"matching version", "", false, nullptr},
        {"older version", "UPDATE ESQUEMA SET VERSAO = 'a1b2c3'", true, nullptr},
        {"no version row", "DELETE FROM ESQUEMA", true, nullptr},
        // Any DDL clears the version, so a database changed by hand is compared again.
        {"index dropped by hand", "DROP INDEX IDX_KITMASTER_CODIGO", true, "IDX_KITMASTER_CODIGO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
        // The test is on the first character: an empty text means that the database is left as it
        // was copied.
        if (*c.change)
            db.execute(QString::fromLatin1(c.change));
        db.disconnect();
        db.connect();
        const UpgradeReport r = upgradeDatabase(db, mainSchema());
        EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
        EXPECT_EQ(r.catalogueQueries, c.fullComparison ? 3 : 1);
        // A comparison that finds nothing to mend reports no executed statements, even where it
        // has just stored a new version: writing the version is not part of that list.
        if (c.restored)
            EXPECT_TRUE(indexes(db).contains(QString::fromLatin1(c.restored)));
        else
            EXPECT_TRUE(r.executed.isEmpty()) << r.executed.join(u'\n').toStdString();
        const auto stored = db.query(QStringLiteral("SELECT VERSAO FROM ESQUEMA"));
        // The version must be replaced and not added beside the old one, so exactly one row is
        // expected even where the case left an outdated one.
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().at(0).toString(), schemaVersion(mainSchema()));
        // The next start is back to the one statement.
        db.disconnect();
        db.connect();
        EXPECT_EQ(upgradeDatabase(db, mainSchema()).catalogueQueries, 1);
    }
}

// A primary key that cannot be made: two rows share an ID.
void breakPrimaryKey(fb::Connection& db, const QString& table)
{
    // The key's name is read from the catalogue because it may be one that Firebird chose. The key
    // has to be dropped before the inserts, or the second 7 would be refused. Only ID is given, so
    // this suits tables whose other columns may stay empty.
    const auto constraint = db.queryFirst(QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                                         "WHERE RDB$RELATION_NAME = :T AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                                          {{QStringLiteral("T"), table}});
    ASSERT_TRUE(constraint.has_value());
    db.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, constraint->at(0).toString()));
    db.execute(QStringLiteral("INSERT INTO %1 (ID) VALUES (7)").arg(table));
    db.execute(QStringLiteral("INSERT INTO %1 (ID) VALUES (7)").arg(table));
}

// Both rounds must end alike, with one error, a full comparison of 3 queries and no version. If
// the first start stored the version in spite of the error, the second would take 1 query and the
// missing key would never be tried again.
TEST(SchemaUpgrade, FailedUpgradeLeavesNoVersionSoTheNextStartComparesAgain)
{
    TempDir dir;
    fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
    breakPrimaryKey(db, QStringLiteral("CHEQUES"));
    for (int start = 0; start < 2; ++start) {
        const UpgradeReport r = upgradeDatabase(db, mainSchema());
        EXPECT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.catalogueQueries, 3);
        EXPECT_TRUE(db.query(QStringLiteral("SELECT VERSAO FROM ESQUEMA")).empty());
    }
}

// A unique index that stored rows forbid is postponed, not counted as an error. Until the rows are
// mended a plain index, named like the unique one with _REP added, takes its place; after that the
// unique index is made and the plain one goes. The upgrade must never delete or change the
// clashing rows by itself.
TEST(SchemaUpgrade, UniqueIndexWaitsForStoredRowsThatShareAValue)
{
    // Where the index name ends in _NORM, values are compared without outer blanks and letter
    // case: 'ab7' and ' AB7 ' both count as AB7, and the message names that form. The code 000012
    // breaks two indexes at once, the one on the plain value and the one on the normalised value,
    // so two postponements are expected there.
    const struct {
        const char* name;
        const char* table;
        QStringList indexes; // the unique indexes the shared value breaks
        const char* rows[2];
        const char* mend;     // makes the rows unique again
        const char* clashing; // the value the log names
    } cases[] = {
        {"two products with one code", "PRODUTOS", {"UNQ_PRODUTOS_CODIGO", "UNQ_PRODUTOS_CODIGO_NORM"},
         {"INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '000012', 'CAFE')",
          "INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (2, '000012', 'CHA')"},
         "UPDATE PRODUTOS SET CODIGO = '000013' WHERE ID = 2", "000012"},
        {"one barcode, letter case and blanks aside", "PRODUTOS", {"UNQ_PRODUTOS_CODBARRA_NORM"},
         {"INSERT INTO PRODUTOS (ID, CODIGO, NOME, CODBARRA) VALUES (1, '000001', 'CAFE', 'ab7')",
          "INSERT INTO PRODUTOS (ID, CODIGO, NOME, CODBARRA) VALUES (2, '000002', 'CHA', ' AB7 ')"},
         "UPDATE PRODUTOS SET CODBARRA = '' WHERE ID = 2", "AB7"},
        {"two customers with one code", "CLIENTES", {"UNQ_CLIENTES_CODIGO"},
         {"INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (10, 7, 'A')",
          "INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (11, 7, 'B')"},
         "UPDATE CLIENTES SET CODIGO = 8 WHERE ID = 11", "7"},
        {"one CPF/CNPJ, letter case and blanks aside", "CLIENTES", {"UNQ_CLIENTES_CNPJ_NORM"},
         {"INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ) VALUES (10, 7, 'A', '123.456.789-0x')",
          "INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ) VALUES (11, 8, 'B', ' 123.456.789-0X ')"},
         "UPDATE CLIENTES SET CNPJ = '' WHERE ID = 11", "123.456.789-0X"},
        // Kit codes are never renamed (sales refer to them): the user deletes the extra kit.
        {"two kits with one code", "KITMASTER", {"UNQ_KITMASTER_CODIGO"},
         {"INSERT INTO KITMASTER (ID, CODIGO, NOME) VALUES (20, 'CESTA', 'A')",
          "INSERT INTO KITMASTER (ID, CODIGO, NOME) VALUES (21, 'CESTA', 'B')"},
         "DELETE FROM KITMASTER WHERE ID = 21", "CESTA"},
        {"two payment forms with one code", "FORMAPAGA", {"UNQ_FORMAPAGA_CD"},
         {"INSERT INTO FORMAPAGA (ID, CD, NOME) VALUES (30, 7, 'CARTAO')",
          "INSERT INTO FORMAPAGA (ID, CD, NOME) VALUES (31, 7, 'PIX')"},
         "UPDATE FORMAPAGA SET CD = 8 WHERE ID = 31", "7"},
        // Two terminals once gave two couriers one code; the store renumbers one.
        {"two couriers with one code", "DELICAD", {"UNQ_DELICAD_CODIGO"},
         {"INSERT INTO DELICAD (CODIGO, NOME) VALUES (4, 'JOAO')",
          "INSERT INTO DELICAD (CODIGO, NOME) VALUES (4, 'PEDRO')"},
         "UPDATE DELICAD SET CODIGO = 5 WHERE NOME = 'PEDRO'", "4"},
        // Payable numbers were never checked: an old store may hold one twice.
        {"two payables with one number", "PAGARQ", {"UNQ_PAGARQ_DUPLICATA"},
         {"INSERT INTO PAGARQ (ID, DUPLICATA) VALUES (40, 'NF-12')",
          "INSERT INTO PAGARQ (ID, DUPLICATA) VALUES (41, 'NF-12')"},
         "UPDATE PAGARQ SET DUPLICATA = 'NF-12A' WHERE ID = 41", "NF-12"},
        // Employees were stored by a bare insert of the typed code: two can share one.
        {"two employees with one code", "VENDEDOR", {"UNQ_VENDEDOR_CODIGO"},
         {"INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (40, 6, 'ANA')",
          "INSERT INTO VENDEDOR (ID, CODIGO, NOME) VALUES (41, 6, 'BETO')"},
         "UPDATE VENDEDOR SET CODIGO = 7 WHERE ID = 41", "6"},
        // A district was looked up by its name before it was written, but nothing kept two terminals apart.
        {"two districts with one name", "ENTREGA", {"UNQ_ENTREGA_BAIRRO"},
         {"INSERT INTO ENTREGA (BAIRRO, TAXA) VALUES ('CENTRO', 5)",
          "INSERT INTO ENTREGA (BAIRRO, TAXA) VALUES ('CENTRO', 6)"},
         "DELETE FROM ENTREGA WHERE TAXA = 6", "CENTRO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
        const QString table = QString::fromLatin1(c.table);
        // The unique indexes have to go before the rows are inserted, since they would refuse the
        // second row of each pair.
        for (const QString& index : c.indexes)
            db.execute(QStringLiteral("DROP INDEX ") + index);
        // The copied database may already hold rows in this table, so the check below counts from
        // this number and not from zero.
        const int before = db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).front().at(0).toInt();
        for (const char* row : c.rows)
            db.execute(QString::fromLatin1(row));
        // Gives 1 for a unique index, 0 for a plain one and -1 when there is no index of that
        // name, so one number tells the three states apart.
        const auto uniqueFlag = [&](const QString& index) {
            const auto r = db.queryFirst(QStringLiteral("SELECT COALESCE(RDB$UNIQUE_FLAG, 0) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                                         {{QStringLiteral("I"), index}});
            return r ? r->at(0).toInt() : -1;
        };

        // The second start finds the plain index already there. It must postpone again in the same
        // way and not fail by creating that index a second time.
        for (int start = 0; start < 2; ++start) {
            const UpgradeReport r = upgradeDatabase(db, mainSchema());
            EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
            // ASSERT is needed because the loop below reads deferred by position. The entries are
            // expected in the order in which the case lists its indexes.
            ASSERT_EQ(r.deferred.size(), c.indexes.size());
            for (int i = 0; i < c.indexes.size(); ++i) {
                EXPECT_TRUE(r.deferred[i].contains(c.indexes[i]));
                EXPECT_TRUE(r.deferred[i].contains(QString::fromLatin1(c.clashing))) << r.deferred[i].toStdString();
                // The unique index must be absent and not merely inactive or plain, which would
                // give 0 here.
                EXPECT_EQ(uniqueFlag(c.indexes[i]), -1);
                EXPECT_EQ(uniqueFlag(c.indexes[i] + QStringLiteral("_REP")), 0) << "a plain index serves the look-ups meanwhile";
            }
            EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table).front().at(0).toInt(), before + 2)
                << "both rows are kept";
            EXPECT_TRUE(db.query(QStringLiteral("SELECT VERSAO FROM ESQUEMA")).empty()) << "the next start looks again";
        }

        // One changed or deleted row is enough. As no version was stored, the next upgrade
        // compares again without any further push.
        db.execute(QString::fromLatin1(c.mend));
        const UpgradeReport mended = upgradeDatabase(db, mainSchema());
        EXPECT_TRUE(mended.ok()) << mended.errors.join(u'\n').toStdString();
        EXPECT_TRUE(mended.deferred.isEmpty());
        for (const QString& index : c.indexes) {
            EXPECT_EQ(uniqueFlag(index), 1);
            // The substitute must be gone, or the table would keep two indexes over the same
            // values.
            EXPECT_EQ(uniqueFlag(index + QStringLiteral("_REP")), -1);
        }
        EXPECT_EQ(db.query(QStringLiteral("SELECT VERSAO FROM ESQUEMA")).size(), 1u);
    }
}

// A trigger an older version created differently is brought to its
// description; afterwards the inserts it was mended for get distinct IDs.
TEST(SchemaUpgrade, TriggerCreatedDifferentlyByAnOlderVersionIsReplaced)
{
    // The older triggers differ from the described ones in two ways. Some fill in the ID only when
    // it is null, so a placeholder such as 0 or 1 is stored as given; others take each ID from the
    // generator, so an ID chosen by the program is lost. The inserts check the first fault and the
    // kept row checks the second.
    const struct {
        const char* trigger;
        const char* older;       // as the older version created it
        const char* table;
        QStringList inserts;     // each must get an ID of its own
        const char* kept;        // an insert whose ID must stay as given, or none
    } cases[] = {
        // Ledger writers pass a placeholder ID.
        {"ESTFIC_BI",
         "CREATE OR ALTER TRIGGER ESTFIC_BI FOR ESTFIC ACTIVE BEFORE INSERT POSITION 0 AS\n"
         "BEGIN\n  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(ESTFIC, 1);\nEND",
         "ESTFIC",
         {QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA) VALUES (1, '000001', 1)"),
          QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA) VALUES (1, '000001', 2)")},
         nullptr},
        // Another version inserts its couriers with ID 0; the courier register keeps the ID it chose.
        {"DELICAD",
         "CREATE OR ALTER TRIGGER DELICAD FOR DELICAD ACTIVE BEFORE INSERT POSITION 0 AS\n"
         "BEGIN\n  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(DELICAD, 1);\nEND",
         "DELICAD",
         {QStringLiteral("INSERT INTO DELICAD (ID, CODIGO, NOME) VALUES (0, 1, 'JOAO')"),
          QStringLiteral("INSERT INTO DELICAD (ID, CODIGO, NOME) VALUES (0, 2, 'PEDRO')"),
          QStringLiteral("INSERT INTO DELICAD (CODIGO, NOME) VALUES (3, 'ANA')")},
         "INSERT INTO DELICAD (ID, CODIGO, NOME) VALUES (500, 4, 'LUIZ')"},
        // The districts as the delivery window created them: every ID from the generator. The district
        // register keeps the ID it chose; other versions' districts inserted with ID 0 get their own.
        {"ENTREGA",
         "CREATE OR ALTER TRIGGER ENTREGA FOR ENTREGA ACTIVE BEFORE INSERT POSITION 0 AS\n"
         "BEGIN\n  NEW.ID = GEN_ID(ENTREGA, 1);\nEND",
         "ENTREGA",
         {QStringLiteral("INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (0, 'CENTRO', 5)"),
          QStringLiteral("INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (0, 'VILA NOVA', 6)"),
          QStringLiteral("INSERT INTO ENTREGA (BAIRRO, TAXA) VALUES ('PORTO', 7)")},
         "INSERT INTO ENTREGA (ID, BAIRRO, TAXA) VALUES (500, 'LAGOA', 8)"},
        // A delivery order and its items as older versions created them: every ID from the generator. The
        // lines kit keeps the item ID it chose; other versions' rows inserted with ID 0 get their own.
        {"DELIITEM",
         "CREATE OR ALTER TRIGGER DELIITEM FOR DELIITEM ACTIVE BEFORE INSERT POSITION 0 AS\n"
         "BEGIN\n  NEW.ID = GEN_ID(DELIITEM, 1);\nEND",
         "DELIITEM",
         {QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO) VALUES (0, '1', '000001')"),
          QStringLiteral("INSERT INTO DELIITEM (ID, PEDIDO, CODIGO) VALUES (0, '1', '000002')"),
          QStringLiteral("INSERT INTO DELIITEM (PEDIDO, CODIGO) VALUES ('1', '000003')")},
         "INSERT INTO DELIITEM (ID, PEDIDO, CODIGO) VALUES (500, '1', '000004')"},
        {"DELIVERE",
         "CREATE OR ALTER TRIGGER DELIVERE FOR DELIVERE ACTIVE BEFORE INSERT POSITION 0 AS\n"
         "BEGIN\n  NEW.ID = GEN_ID(DELIVERE, 1);\nEND",
         "DELIVERE",
         {QStringLiteral("INSERT INTO DELIVERE (ID, CODIGO) VALUES (0, 1)"),
          QStringLiteral("INSERT INTO DELIVERE (CODIGO) VALUES (2)")},
         "INSERT INTO DELIVERE (ID, CODIGO) VALUES (500, 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        TempDir dir;
        fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
        // The statement replaces the trigger under its own name, so the upgrade cannot find it by
        // a missing name and has to compare the text of the trigger.
        db.execute(QString::fromLatin1(c.older));
        const UpgradeReport r = upgradeDatabase(db, mainSchema());
        EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
        // Exactly one trigger statement may run: the other triggers already match their
        // description and must not be made again.
        ASSERT_EQ(r.executed.filter(QStringLiteral("TRIGGER")).size(), 1) << r.executed.join(u'\n').toStdString();
        EXPECT_TRUE(r.executed.filter(QStringLiteral("TRIGGER"))[0].contains(QString::fromLatin1(c.trigger)));

        for (const QString& insert : c.inserts)
            EXPECT_NO_THROW(db.execute(insert)) << insert.toStdString();
        const QString table = QString::fromLatin1(c.table);
        // Counts distinct IDs above 0, so both faults lower the number: a stored 0 is filtered out
        // and a repeated ID counts once. For DELICAD, two inserts with ID 0 and one without an ID
        // must give 3.
        EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM %1 WHERE ID > 0").arg(table)).front().at(0).toInt(),
                  int(c.inserts.size()));
        // This comes after the count, which the extra row would raise by one. The generator has
        // handed out only a few numbers by now, so an ID of 500 can only be the one that the
        // insert gave.
        if (c.kept) {
            db.execute(QString::fromLatin1(c.kept));
            EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 500").arg(table)).front().at(0).toInt(), 1);
        }

        // The mended trigger must count as settled: the next start, here from a closed connection,
        // may not replace it again.
        db.disconnect();
        EXPECT_TRUE(upgradeDatabase(db, mainSchema()).executed.isEmpty());
    }
}

// The copy a trigger keeps holds what an older trigger failed to write once
// the trigger is brought to its description.
TEST(SchemaUpgrade, AReplacedTriggerRebuildsTheCopyItKeeps)
{
    TempDir dir;
    fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
    // The body is empty, so the trigger is present under the right name but writes nothing to
    // PRODBUSCA. The product inserted next is therefore missing from the copy.
    db.execute(QStringLiteral("CREATE OR ALTER TRIGGER PRODUTOS_BUSCA FOR PRODUTOS ACTIVE AFTER INSERT OR UPDATE OR "
                              "DELETE POSITION 0 AS\nBEGIN\nEND"));
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (1, '000001', 'CAFE')"));
    const auto copied = [&] {
        return db.query(QStringLiteral("SELECT COUNT(*) FROM PRODBUSCA WHERE CODIGO = '000001' AND NOME = 'CAFE'"))
            .front()
            .at(0)
            .toInt();
    };
    // Proves that the row was really missed. Without this, the 1 expected after the upgrade could
    // come from the insert and say nothing about the rebuilding.
    ASSERT_EQ(copied(), 0);
    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    // Replacing the trigger helps only with later changes to the products. This row was inserted
    // earlier, so it can be in the copy only if the upgrade filled the copy from the products.
    EXPECT_EQ(copied(), 1) << r.executed.join(u'\n').toStdString();
}

// Looks at the types a new database gets where they differ from the plain declaration, and at two
// that must stay as declared. The first number of a shape is Firebird's type code: 16 for a 64-bit
// integer, which also carries the NUMERIC types here, 27 for DOUBLE PRECISION and 37 for VARCHAR.
TEST(SchemaUpgrade, ColumnTypesCarryTheMends)
{
    TempDir dir;
    fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
    const auto cols = columnsOf(db);
    const struct {
        const char* table;
        const char* column;
        ColumnShape shape;
    } cases[] = {
        {"FATURA", "NOTA", {16, 0}},          // sale numbers: BIGINT
        {"RECARQ", "NFISCAL", {16, 0}},
        {"ESTFIC", "NFISCAL", {16, 0}},
        {"PRODUTOS", "VALOR", {16, -4}},       // plain NUMERIC: NUMERIC(18,4)
        {"DESPLOJA", "VALOR", {16, -4}},
        {"SANGRIA", "VALOR", {27, 0}},         // FLOAT: DOUBLE PRECISION
        {"CRECEBER", "VALOR", {16, -2}},       // NUMERIC(12,2) as declared
        {"ESTFIC2", "ENTRADA", {16, -3}},      // NUMERIC(12,3) as declared
        {"PRODUTOS", "GRADECOL", {37, 0}},     // VARCHAR(2000)
    };
    // cols is const, so looking up a missing table or column adds nothing and gives {0, 0}. No
    // case expects that shape, so a missing column fails like a wrong type.
    for (const auto& c : cases)
        EXPECT_EQ(cols[QString::fromLatin1(c.table)][QString::fromLatin1(c.column)], c.shape) << c.table << '.' << c.column;

    fb::Connection local(settingsFor(copyLocalDatabase(dir.file(QStringLiteral("l.fdb")))));
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ((columnsOf(local)[QStringLiteral("CONTDATA")][QStringLiteral("ABERTURA")]), (ColumnShape{16, -4}));
}

// Compares an upgraded old database with a new one, object by object, and follows a few rows
// through the change. One call of upgradeDatabase has to do it all: tables, columns, types,
// generators, triggers, indexes, keys and copied data.
TEST(SchemaUpgrade, OldDatabaseIsBroughtFullyUpToDateInOneStartWithItsData)
{
    TempDir dir;
    fb::Connection fresh(settingsFor(copyMainDatabase(dir.file(QStringLiteral("new.fdb")))));
    const auto target = columnsOf(fresh);

    fb::Connection db(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("old.fdb")))));
    buildOldDatabase(db, mainSchema());
    // The three products cover the ways a grid can be filled: both columns, only GRADECOL, and
    // neither. They must be stored before the upgrade, as the copying and the filling of PRODBUSCA
    // are what is checked.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, GRADECOL, GRADEROW) VALUES (:ID, :C, :N, 12, :GC, :GR)"),
               {{QStringLiteral("ID"), 1}, {QStringLiteral("C"), QStringLiteral("000001")}, {QStringLiteral("N"), QStringLiteral("Camiseta")},
                {QStringLiteral("GC"), QStringLiteral("P;M;G")}, {QStringLiteral("GR"), QStringLiteral("Azul;Branca")}});
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, GRADECOL) VALUES (2, '000002', 'Bermuda', '38;40')"));
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (3, '000003', 'Meia')"));
    db.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA, CAIXA, TERMINAL, VALOR) VALUES (1, 30012, 3, 1, 25)"));
    db.execute(QStringLiteral("INSERT INTO SANGRIA (ID, CAIXA, VALOR) VALUES (1, 3, 10.5)"));

    const UpgradeReport report = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(report.ok()) << report.errors.join(u'\n').toStdString();

    auto cols = columnsOf(db);
    // The walk goes over the columns of the new database, so a column that only the old one has is
    // not compared. A column missing from the old one reads as {0, 0} and fails.
    for (auto t = target.begin(); t != target.end(); ++t) {
        for (auto c = t.value().begin(); c != t.value().end(); ++c) {
            const bool grid = t.key() == QLatin1String("PRODUTOS") &&
                              (c.key() == QLatin1String("GRADECOL") || c.key() == QLatin1String("GRADEROW"));
            // 261 is Firebird's type code for a BLOB. The upgraded database differs from a new one
            // here, where the same columns are VARCHAR with code 37.
            if (grid)
                EXPECT_EQ(cols[t.key()][c.key()].type, 261) << "the grid BLOBs stay BLOBs";
            else
                EXPECT_EQ(cols[t.key()][c.key()], c.value()) << t.key().toStdString() << '.' << c.key().toStdString();
        }
    }
    // Objects are compared by name alone. A trigger or index with the right name but another
    // definition would pass here; the trigger test above covers a differing text.
    EXPECT_EQ(generators(db), generators(fresh));
    EXPECT_EQ(triggers(db), triggers(fresh));
    EXPECT_EQ(indexes(db), indexes(fresh));
    EXPECT_EQ(primaryKeys(db), primaryKeys(fresh));

    // The text of the BLOBs must arrive in GRADECOL2 and GRADEROW2. A product without a grid keeps
    // a null there and does not get an empty text.
    const auto grid = db.query(QStringLiteral("SELECT CODIGO, GRADECOL2, GRADEROW2 FROM PRODUTOS ORDER BY CODIGO"));
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0][QStringLiteral("GRADECOL2")].toString(), QStringLiteral("P;M;G"));
    EXPECT_EQ(grid[0][QStringLiteral("GRADEROW2")].toString(), QStringLiteral("Azul;Branca"));
    EXPECT_EQ(grid[1][QStringLiteral("GRADECOL2")].toString(), QStringLiteral("38;40"));
    EXPECT_TRUE(grid[2][QStringLiteral("GRADECOL2")].isNull());
    // The search copy of the products is filled when it is created.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM PRODBUSCA")).front().at(0).toInt(), 3);

    // Data kept through the widening, and the widened columns take what they could not before.
    const auto sale = db.query(QStringLiteral("SELECT NOTA, VALOR FROM FATURA")).front();
    EXPECT_EQ(sale[QStringLiteral("NOTA")].toLongLong(), 30012);
    EXPECT_EQ(sale[QStringLiteral("VALOR")].toCurrency(), Currency::fromUnits(25));
    EXPECT_EQ(db.query(QStringLiteral("SELECT VALOR FROM SANGRIA")).front().at(0).toCurrency(), *Currency::parse("10,5"));
    // 991234567890 is far above 2147483647, the largest value of a 32-bit INTEGER, and 25,99 needs
    // decimals. Both must come back exactly, which shows that the columns really hold the wider
    // types.
    db.execute(QStringLiteral("UPDATE FATURA SET NOTA = :N, VALOR = :V"),
               {{QStringLiteral("N"), qint64(991234567890)}, {QStringLiteral("V"), *Currency::parse("25,99")}});
    const auto widened = db.query(QStringLiteral("SELECT NOTA, VALOR FROM FATURA")).front();
    EXPECT_EQ(widened[QStringLiteral("NOTA")].toLongLong(), 991234567890);
    EXPECT_EQ(widened[QStringLiteral("VALOR")].toCurrency(), *Currency::parse("25,99"));

    // The next start only looks; the grid copy finds nothing to refresh.
    db.disconnect();
    const UpgradeReport second = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(second.ok());
    // Unlike with a new database, the list need not be empty: the statements that refresh the grid
    // copy may run at a later start as well. Anything else here would mean that the first start
    // left work undone.
    for (const QString& statement : second.executed)
        EXPECT_TRUE(statement.startsWith(QLatin1String("UPDATE PRODUTOS SET GRADE"))) << statement.toStdString();
}

// The same upgrade with the other description, localSchema(). The three columns looked for are
// among those that buildOldDatabase leaves out, and the row in CONTCAIXA shows that the stored
// data stays.
TEST(SchemaUpgrade, OldLocalDatabaseGetsItsLaterColumns)
{
    TempDir dir;
    fb::Connection db(settingsFor(createEmptyDatabase(dir.file(QStringLiteral("local.fdb")))));
    buildOldDatabase(db, localSchema());
    db.execute(QStringLiteral("INSERT INTO CONTCAIXA (CAIXA, NUMEDADOR) VALUES (4, 7)"));
    const UpgradeReport r = upgradeDatabase(db, localSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    const auto cols = columnsOf(db)[QStringLiteral("CONTDATA")];
    for (const char* c : {"OPERADOR", "MENSAGEM1", "MENSAGEM2"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(db.query(QStringLiteral("SELECT NUMEDADOR FROM CONTCAIXA")).front().at(0).toInt(), 7);
}

// A main database as a new installation has it, less the objects a case removes.
class MissingObjects : public StoreTest {
protected:
    fb::Connection& db = main;
};

TEST_F(MissingObjects, MissingTableIsCreatedWithGeneratorAndTrigger)
{
    // The dependent objects go first: Firebird does not drop a generator while a trigger still
    // uses it.
    db.execute(QStringLiteral("DROP TRIGGER VALES_BI0"));
    db.execute(QStringLiteral("DROP TABLE VALES"));
    db.execute(QStringLiteral("DROP GENERATOR VALES"));
    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    EXPECT_TRUE(generators(db).contains(QStringLiteral("VALES")));
    // Both rows ask for the ID 999. The generator is new and starts at 0, so the trigger must give
    // them 1 and 2.
    db.execute(QStringLiteral("INSERT INTO VALES (ID, CODIGO) VALUES (999, 1)"));
    db.execute(QStringLiteral("INSERT INTO VALES (ID, CODIGO) VALUES (999, 2)"));
    const auto ids = db.query(QStringLiteral("SELECT ID FROM VALES ORDER BY CODIGO"));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].at(0).toInt(), 1) << "the trigger numbers the row whatever the insert gave";
    EXPECT_EQ(ids[1].at(0).toInt(), 2);
}

// Here the tables are gone but their generators are not, so making the tables again must not fail
// on a generator that already exists. The dropped column of PRODUTOS shows that the upgrade still
// reaches the other tables.
TEST_F(MissingObjects, GeneratorLeftWithoutItsTableDoesNotStopTheUpgrade)
{
    for (const char* t : {"CHEQUES", "DESPESA", "EXCLUIDOS"})
        db.execute(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t)); // generators stay behind
    db.execute(QStringLiteral("DROP TRIGGER VALES_BI0"));
    db.execute(QStringLiteral("DROP TABLE VALES"));
    db.execute(QStringLiteral("ALTER TABLE PRODUTOS DROP ETIQUETA"));

    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    const auto cols = columnsOf(db);
    for (const char* t : {"CHEQUES", "DESPESA", "EXCLUIDOS", "VALES"})
        EXPECT_TRUE(cols.contains(QString::fromLatin1(t))) << t;
    EXPECT_TRUE(cols[QStringLiteral("PRODUTOS")].contains(QStringLiteral("ETIQUETA")));
    EXPECT_TRUE(primaryKeys(db).contains(QStringLiteral("CHEQUES")));
    EXPECT_TRUE(triggers(db).contains(QStringLiteral("VALES_BI0")));
}

TEST_F(MissingObjects, TableCreatedInPartIsCompletedNextStart)
{
    // As if an earlier start stopped right after CREATE TABLE.
    db.execute(QStringLiteral("DROP TRIGGER DELIVERE"));
    db.execute(QStringLiteral("DROP TABLE DELIVERE"));
    const TableDef* t = mainSchema().table(QStringLiteral("DELIVERE"));
    // Runs the table's own statement and nothing after it. The table then exists by name, so the
    // upgrade must look beyond its presence to notice that the trigger is missing.
    db.execute(createTableStatement(*t));

    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    EXPECT_TRUE(primaryKeys(db).contains(QStringLiteral("DELIVERE")));
    EXPECT_TRUE(triggers(db).contains(QStringLiteral("DELIVERE")));
}

// The key of CHEQUES cannot be made because of the doubled ID, while the missing column of EMPRESA
// can. The one error must name the table concerned, and the column must be added in the same run.
TEST_F(MissingObjects, FailingStatementIsReportedAndTheRestGoesOn)
{
    breakPrimaryKey(db, QStringLiteral("CHEQUES"));
    db.execute(QStringLiteral("ALTER TABLE EMPRESA DROP CORMENU"));

    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains(QStringLiteral("CHEQUES")));
    EXPECT_TRUE(columnsOf(db)[QStringLiteral("EMPRESA")].contains(QStringLiteral("CORMENU")));
}

TEST_F(MissingObjects, SearchCopyFollowsTheProducts)
{
    // Gives the copy as one line per product in the order of the codes, so a whole state can be
    // compared at once. A missing reference or barcode shows as nothing between the bars, as in
    // "000002|FEIJAO||".
    const auto copy = [&] {
        QStringList rows;
        for (const fb::Row& r : db.query(QStringLiteral("SELECT CODIGO, NOME, REFERENCIA, CODBARRA FROM PRODBUSCA ORDER BY CODIGO")))
            rows << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()}.join(u'|');
        return rows;
    };
    product({.id = 1,
             .code = QStringLiteral("000001"),
             .name = QStringLiteral("ARROZ"),
             .barcode = QStringLiteral("789"),
             .reference = QStringLiteral("R1")});
    product({.id = 2, .code = QStringLiteral("000002"), .name = QStringLiteral("FEIJAO")});
    EXPECT_EQ(copy(), (QStringList{"000001|ARROZ|R1|789", "000002|FEIJAO||"}));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET NOME = 'ARROZ TIPO 1', VALOR = 9 WHERE ID = 1"));
    // Changing the code must move the row in the copy. If the trigger only wrote the new code,
    // 000002 would still be listed beside 000003.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGO = '000003' WHERE ID = 2"));
    EXPECT_EQ(copy(), (QStringList{"000001|ARROZ TIPO 1|R1|789", "000003|FEIJAO||"}));
    db.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE ID = 1"));
    EXPECT_EQ(copy(), (QStringList{"000003|FEIJAO||"}));

    // A copy that lost its trigger is rebuilt whole when the trigger comes back.
    db.execute(QStringLiteral("DROP TRIGGER PRODUTOS_BUSCA"));
    // With the trigger gone this product does not reach the copy by itself, so its line below can
    // come only from the upgrade.
    product({.id = 4, .code = QStringLiteral("000004"), .name = QStringLiteral("SAL")});
    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    EXPECT_EQ(copy(), (QStringList{"000003|FEIJAO||", "000004|SAL||"}));
}

TEST_F(MissingObjects, IdTriggersOfTheSaleTables)
{
    // Rows written without an ID get the next value; a ledger row gets it whatever ID it was given.
    db.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, ENTRADA) VALUES ('000001', 1)"));
    db.execute(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA) VALUES (500, '000002', 1)"));
    db.execute(QStringLiteral("INSERT INTO DESPLOJA (HISTORICO, VALOR) VALUES ('Desconto Cupom 1', 2)"));
    const auto est = db.query(QStringLiteral("SELECT ID FROM ESTFIC ORDER BY CODIGO"));
    EXPECT_EQ(est[0].at(0).toInt(), 1);
    EXPECT_EQ(est[1].at(0).toInt(), 2);
    db.execute(QStringLiteral("INSERT INTO FATURA (ID, NOTA) VALUES (500, 1)"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM FATURA")).front().at(0).toInt(), 500) << "a sale keeps the ID it was given";
    // GEN_ID with a step of 0 reads a generator without moving it. The 1 shows that the single
    // insert into DESPLOJA took its number from the generator DESPESAS, whose name differs from
    // the table's.
    EXPECT_EQ(db.query(QStringLiteral("SELECT GEN_ID(DESPESAS, 0) FROM RDB$DATABASE")).front().at(0).toInt(), 1);

    db.execute(QStringLiteral("INSERT INTO VALES (ID, CODIGO) VALUES (77, 1)"));
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM VALES")).front().at(0).toInt(), 1);
}

} // namespace

namespace {

TEST(SchemaUpgrade, TitlesSettledBeforeTakeTheirSettlingTerminal)
{
    // A database from before the settling terminal had its own column: the
    // settlements then wrote the settling terminal over the sale's.
    TempDir dir;
    fb::Connection db(settingsFor(copyMainDatabase(dir.file(QStringLiteral("m.fdb")))));
    // The index goes before the column, since Firebird does not drop a column that an index still
    // uses. The old index made below covers TERMINAL, the column that then held the settling
    // terminal.
    db.execute(QStringLiteral("DROP INDEX IDX_RECARQ_CAIXABAIXA_TB"));
    db.execute(QStringLiteral("ALTER TABLE RECARQ DROP TERMINALBAIXA"));
    db.execute(QStringLiteral("CREATE INDEX IDX_RECARQ_CAIXABAIXA ON RECARQ (CAIXABAIXA, TERMINAL)"));
    db.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VALOR, TERMINAL, CAIXABAIXA, BAIXA) "
                              "VALUES (1, '03.000000001', 10, 3, 8, '2026-12-01')"));
    db.execute(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VALOR, TERMINAL) VALUES (2, '03.000000002', 10, 3)"));
    db.disconnect();
    db.connect();

    // Row 1 is settled, so the 3 in its TERMINAL must be copied to the new TERMINALBAIXA; row 2
    // has no settlement and must stay null although its TERMINAL is 3 as well. The index on the
    // old pair of columns has to give way to the new one.
    const UpgradeReport r = upgradeDatabase(db, mainSchema());
    EXPECT_TRUE(r.ok()) << r.errors.join(u'\n').toStdString();
    const auto rows = db.query(QStringLiteral("SELECT ID, TERMINALBAIXA FROM RECARQ ORDER BY ID"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(1).toInt(), 3);
    EXPECT_TRUE(rows[1].at(1).isNull()) << "an open title has no settling terminal";
    EXPECT_TRUE(indexes(db).contains(QStringLiteral("IDX_RECARQ_CAIXABAIXA_TB")));
    EXPECT_FALSE(indexes(db).contains(QStringLiteral("IDX_RECARQ_CAIXABAIXA")));

    // The fill ran once: a later start leaves the column to the settlements.
    db.execute(QStringLiteral("UPDATE RECARQ SET TERMINALBAIXA = 5 WHERE ID = 1"));
    // Without the version row the next start compares everything; with it, the fill would be
    // skipped anyway and the check would prove nothing. The stored 5 differs from the 3 in
    // TERMINAL, so a second fill would show.
    db.execute(QStringLiteral("DELETE FROM ESQUEMA"));
    db.disconnect();
    db.connect();
    EXPECT_TRUE(upgradeDatabase(db, mainSchema()).ok());
    EXPECT_EQ(db.queryFirst(QStringLiteral("SELECT TERMINALBAIXA FROM RECARQ WHERE ID = 1"))->at(0).toInt(), 5);
}

} // namespace
