/*
 * Exercises the Firebird connection wrapper against the engine, on a database file made for each
 * test. Values go in as named parameters and come back through rows; several tests also read the
 * engine's own text of the value through CAST, so that an error made alike on the way in and out
 * cannot cancel itself. Others cover transactions, retries after conflicts, the per-thread runner,
 * error codes and statement reuse. The last ones make a commit fail with setCommitFault and check
 * what the caller is told and what was stored. The fixture takes the thread's transaction runner
 * away before connecting and returns it at the end.
 */
#include "platform/firebird/Connection.h"
#include "platform/firebird/LostCommit.h"

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::createEmptyDatabase;
using testing_support::settingsFor;

// Each test gets an empty database of its own and makes the tables it needs.
// The connection is tried bare: without the wait the program's screen
// thread puts around its transactions.
class FirebirdConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Setting a runner returns the one before it, which is kept for TearDown. It belongs to
        // the thread, not to the connection, so it would otherwise stay changed for later tests.
        m_screenRunner = fb::setThreadTransactionRunner({});
        m_path = createEmptyDatabase(m_dir.file(QStringLiteral("teste.fdb")));
        m_con = std::make_unique<fb::Connection>(settingsFor(m_path));
        m_con->connect();
    }
    // Runs after a failed ASSERT too, so the next test on this thread still finds the runner that
    // was there.
    void TearDown() override { fb::setThreadTransactionRunner(std::move(m_screenRunner)); }

    fb::Connection& con() { return *m_con; }
    const QString& path() const { return m_path; }

    // Goes through the connection, not through a transaction a test holds open, so it counts
    // committed rows. A table name cannot be a bound parameter and is joined into the text. COUNT
    // returns one row even for an empty table, hence the unchecked dereference.
    std::int64_t count(const QString& table)
    {
        return con().queryFirst(QStringLiteral("SELECT COUNT(*) FROM ") + table)->at(0).toLongLong();
    }

    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its database file. Keep m_con declared after m_dir.
    TempDir m_dir;
    QString m_path;
    std::unique_ptr<fb::Connection> m_con;
    fb::TransactionRunner m_screenRunner;
};

TEST_F(FirebirdConnection, Numeric18And4RoundTripsExactly)
{
    con().execute(QStringLiteral("CREATE TABLE VALORES (ID INTEGER NOT NULL, V NUMERIC(18,4))"));
    // A raw is the amount times 10,000, the same scale as the column, so 1 is stored as 0.0001.
    // The last two values fill the 64-bit integer behind NUMERIC(18,4) to its ends.
    const std::int64_t raws[] = {
        987654321098765, // 98765432109,8765: more digits than a double keeps after scaling
        -1,              // -0,0001
        0,
        1,
        -987654321098765,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
    };
    const char* engineTexts[] = {"98765432109.8765", "-0.0001", "0.0000", "0.0001", "-98765432109.8765",
                                 "922337203685477.5807", "-922337203685477.5808"};
    for (int i = 0; i < int(std::size(raws)); ++i)
        con().execute(QStringLiteral("INSERT INTO VALORES (ID, V) VALUES (:id, :v)"),
                      {{QStringLiteral("id"), i}, {QStringLiteral("v"), Currency::fromRaw(raws[i])}});

    const fb::Rows rows =
        con().query(QStringLiteral("SELECT ID, V, CAST(V AS VARCHAR(30)) AS TEXTO FROM VALORES ORDER BY ID"));
    // A fatal check, because the loop indexes rows by the length of raws.
    ASSERT_EQ(rows.size(), std::size(raws));
    for (int i = 0; i < int(std::size(raws)); ++i) {
        SCOPED_TRACE(engineTexts[i]);
        const fb::Value& v = rows[size_t(i)][QStringLiteral("V")];
        // The value must arrive as an integer with a scale. A double on the way would already have
        // lost the last digits of the large ones.
        ASSERT_TRUE(v.isDecimal());
        EXPECT_EQ(v.decimal()->scale, 4);
        EXPECT_EQ(v.decimal()->value, raws[i]);
        EXPECT_EQ(v.toCurrency().raw(), raws[i]);
        // What the engine itself holds, not only what came back.
        EXPECT_EQ(rows[size_t(i)][QStringLiteral("TEXTO")].toString(), QString::fromLatin1(engineTexts[i]));
    }

    // The exact value also finds its row.
    const auto found = con().queryFirst(QStringLiteral("SELECT ID FROM VALORES WHERE V = :v"),
                                        {{QStringLiteral("v"), *Currency::parse(QStringLiteral("-0,0001"))}});
    ASSERT_TRUE(found.has_value());
    // Row 1 holds raw -1, which is what the text -0,0001 parses to with its decimal comma. A
    // parameter sent as a double might miss it.
    EXPECT_EQ(found->at(0).toInt(), 1);
}

TEST_F(FirebirdConnection, Numeric12And2ReadsBackAsExactCurrency)
{
    con().execute(QStringLiteral("CREATE TABLE PRECOS (ID INTEGER, P NUMERIC(12,2))"));
    con().execute(QStringLiteral("INSERT INTO PRECOS VALUES (1, 1234567890.12)"));
    con().execute(QStringLiteral("INSERT INTO PRECOS VALUES (2, 0.07)"));
    con().execute(QStringLiteral("INSERT INTO PRECOS VALUES (3, -0.01)"));
    con().execute(QStringLiteral("INSERT INTO PRECOS VALUES (4, :p)"),
                  {{QStringLiteral("p"), *Currency::parse(QStringLiteral("9.999.999.999,99"))}});
    // These raws have four decimals although the column has two: 0.07 is held as 7 at scale 2, and
    // toCurrency multiplies by 100 to reach 700.
    const std::int64_t expected[] = {12345678901200, 700, -100, 99999999999900};

    const fb::Rows rows = con().query(QStringLiteral("SELECT P FROM PRECOS ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(rows[i].at(0).isDecimal());
        EXPECT_EQ(rows[i].at(0).decimal()->scale, 2);
        EXPECT_EQ(rows[i].at(0).toCurrency().raw(), expected[i]);
    }
    // Sums computed by the engine keep the column's scale.
    const auto sum = con().queryFirst(QStringLiteral("SELECT SUM(P) FROM PRECOS WHERE ID IN (2, 3)"));
    // 0.07 + (-0.01) = 0.06, which is raw 600.
    EXPECT_EQ(sum->at(0).toCurrency().raw(), 600);
}

TEST_F(FirebirdConnection, BigintBeyond32BitsRoundTrips)
{
    con().execute(QStringLiteral("CREATE TABLE NUMEROS (ID INTEGER, N BIGINT)"));
    // The first value, 2147483648, is one more than a signed 32-bit integer holds, so a bind or a
    // read that passes through int shows at once.
    const std::int64_t values[] = {
        std::int64_t(1) << 31,
        (std::int64_t(1) << 40) + 7,
        -(std::int64_t(1) << 53) - 1, // not representable as a double
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        con().execute(QStringLiteral("INSERT INTO NUMEROS VALUES (:id, :n)"),
                      {{QStringLiteral("id"), i}, {QStringLiteral("n"), values[i]}});
    const fb::Rows rows = con().query(QStringLiteral("SELECT N, CAST(N AS VARCHAR(25)) FROM NUMEROS ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size(values));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(rows[i].at(0).toLongLong(), values[i]);
        // The engine's own text shows that the stored number is right, not merely that writing and
        // reading agree.
        EXPECT_EQ(rows[i].at(1).toString(), QString::number(values[i]));
    }
}

TEST_F(FirebirdConnection, DatesTimesAndTimestampsRoundTrip)
{
    con().execute(QStringLiteral("CREATE TABLE DATAS (ID INTEGER, D DATE, H TIME, DH TIMESTAMP)"));
    // The rows sit on edges: 1858-11-17 is day zero of Firebird's date count, the day before it
    // needs a negative number, 2024-02-29 is a leap day, and the years 1 and 9999 are the ends of
    // the engine's range. Some times carry milliseconds, so a dropped fraction shows.
    const struct {
        QDate date;
        QTime time;
        QDateTime stamp;
        const char* engineDate;
    } cases[] = {
        {QDate(1858, 11, 17), QTime(0, 0), QDateTime(QDate(1858, 11, 17), QTime(0, 0)), "1858-11-17"},
        {QDate(1858, 11, 16), QTime(0, 0, 1), QDateTime(QDate(1900, 1, 1), QTime(12, 0)), "1858-11-16"},
        {QDate(2024, 2, 29), QTime(23, 59, 59, 999), QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5, 123)),
         "2024-02-29"},
        {QDate(1, 1, 1), QTime(12, 34, 56), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), "0001-01-01"},
    };
    for (int i = 0; i < int(std::size(cases)); ++i)
        con().execute(QStringLiteral("INSERT INTO DATAS VALUES (:id, :d, :h, :dh)"),
                      {{QStringLiteral("id"), i},
                       {QStringLiteral("d"), cases[i].date},
                       {QStringLiteral("h"), cases[i].time},
                       {QStringLiteral("dh"), cases[i].stamp}});
    const fb::Rows rows =
        con().query(QStringLiteral("SELECT D, H, DH, CAST(D AS VARCHAR(10)) FROM DATAS ORDER BY ID"));
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].engineDate);
        // The kind is checked before the value: a DATE, a TIME and a TIMESTAMP must stay three
        // different types, not all become a timestamp.
        ASSERT_TRUE(rows[i].at(0).isDate());
        EXPECT_EQ(rows[i].at(0).toDate(), cases[i].date);
        ASSERT_TRUE(rows[i].at(1).isTime());
        EXPECT_EQ(rows[i].at(1).toTime(), cases[i].time);
        ASSERT_TRUE(rows[i].at(2).isTimestamp());
        EXPECT_EQ(rows[i].at(2).toDateTime(), cases[i].stamp);
        EXPECT_EQ(rows[i].at(3).toString(), QString::fromLatin1(cases[i].engineDate));
    }
}

// Sets the process's time zone for one test and puts it back.
class ScopedTimeZone {
public:
    // Whether TZ was set is kept apart from its value, because an unset TZ and an empty one mean
    // different zones to the C library, while qgetenv gives an empty array for both.
    explicit ScopedTimeZone(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again. The zone belongs to the whole process, so use this
        // class only while no other thread is converting times.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST_F(FirebirdConnection, TimestampAtAMissingLocalHourReadsBackUnchanged)
{
    // On 2018-11-04 clocks in São Paulo went from 00:00 straight to 01:00, so that local midnight
    // does not exist. A TIMESTAMP carries no zone and must come back as written, neither invalid
    // nor moved by an hour.
    ScopedTimeZone zone("America/Sao_Paulo");
    con().execute(QStringLiteral("CREATE TABLE DATAS (DH TIMESTAMP)"));
    // The value is an SQL literal, not a parameter, so that only the reading side is under test.
    con().execute(QStringLiteral("INSERT INTO DATAS VALUES (TIMESTAMP '2018-11-04 00:00:00')"));
    const auto row = con().queryFirst(QStringLiteral("SELECT DH FROM DATAS"));
    const QDateTime read = row->at(0).toDateTime();
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.date(), QDate(2018, 11, 4));
    EXPECT_EQ(read.time(), QTime(0, 0));
}

TEST_F(FirebirdConnection, AccentedTextRoundTripsAndCountsCharactersNotBytes)
{
    con().execute(QStringLiteral("CREATE TABLE TEXTOS (ID INTEGER, CURTO VARCHAR(4), LONGO VARCHAR(60), FIXO CHAR(10))"));
    const QString texts[] = {
        QStringLiteral("ação"),
        QStringLiteral("Pão de açúcar – coração “ÇÃÕ” €"),
        QString(),
    };
    // Four letters of which two take two bytes each: the column counts characters.
    con().execute(QStringLiteral("INSERT INTO TEXTOS VALUES (1, :c, :l, :f)"),
                  {{QStringLiteral("c"), texts[0]}, {QStringLiteral("l"), texts[1]}, {QStringLiteral("f"), texts[0]}});
    con().execute(QStringLiteral("INSERT INTO TEXTOS VALUES (2, :c, :l, :f)"),
                  {{QStringLiteral("c"), texts[2]}, {QStringLiteral("l"), texts[2]}, {QStringLiteral("f"), texts[2]}});

    // The WHERE clause compares the long text with a parameter, so the row is found only if the
    // accents, dashes and quotes arrive in the connection's character set as they were stored.
    const auto row = con().queryFirst(QStringLiteral("SELECT CURTO, LONGO, FIXO, CHAR_LENGTH(LONGO) FROM TEXTOS WHERE LONGO = :l"),
                                      {{QStringLiteral("l"), texts[1]}});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toString(), texts[0]);
    EXPECT_EQ(row->at(1).toString(), texts[1]);
    EXPECT_EQ(row->at(2).toString(), texts[0]); // CHAR padding removed
    // QString::size counts UTF-16 units and CHAR_LENGTH counts characters. They agree here because
    // each character of this text takes one unit; an emoji would take two.
    EXPECT_EQ(row->at(3).toLongLong(), texts[1].size());

    const auto empty = con().queryFirst(QStringLiteral("SELECT CURTO, FIXO FROM TEXTOS WHERE ID = 2"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->at(0).isNull()); // an empty text is not a null
    EXPECT_EQ(empty->at(0).toString(), QString());

    // Five characters for a column of four: the text must be refused, not stored as its first
    // four.
    EXPECT_THROW(con().execute(QStringLiteral("INSERT INTO TEXTOS (ID, CURTO) VALUES (3, :c)"),
                               {{QStringLiteral("c"), QStringLiteral("açãoX")}}),
                 fb::Error);
}

TEST_F(FirebirdConnection, TextLongerThanAVarcharParameterHoldsIsRefusedNotCut)
{
    con().execute(QStringLiteral("CREATE TABLE TEXTOS (ID INTEGER, T VARCHAR(8000))"));
    // 70000 does not fit a 16-bit length: wrapped around it would be 70000 - 65536 = 4464, which
    // the 8000-character column would accept as a cut text. That is why the row count is checked
    // as well as the exception.
    EXPECT_THROW(con().execute(QStringLiteral("INSERT INTO TEXTOS VALUES (1, :t)"),
                               {{QStringLiteral("t"), QString(70000, u'x')}}),
                 fb::Error);
    EXPECT_EQ(count(QStringLiteral("TEXTOS")), 0);
}

TEST_F(FirebirdConnection, TextAndBinaryBlobsRoundTrip)
{
    con().execute(QStringLiteral("CREATE TABLE ANEXOS (ID INTEGER, OBS BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE BINARY)"));
    // Larger than one blob segment, with accents across segment bounds and every byte value.
    QString text;
    // The running size written into each line makes the lines differ, so a segment lost, repeated
    // or out of order changes the text.
    while (text.size() < 100000)
        text += QStringLiteral("Observação nº %1: entregar às 14h — “frágil”.\n").arg(text.size());
    QByteArray bytes;
    // Seven is odd, so 256 steps in a row go through all 256 byte values. Adding i / 256 shifts
    // each block by one, byte 0 being 0 and byte 256 being 1, so that swapped blocks don't look
    // alike.
    for (int i = 0; i < 70000; ++i)
        bytes += char((i * 7 + i / 256) & 0xFF);
    // Guards the test data: a zero byte must be present, since code that treats the blob as a C
    // string would stop there.
    ASSERT_TRUE(bytes.contains('\0'));

    con().execute(QStringLiteral("INSERT INTO ANEXOS VALUES (1, :o, :f)"),
                  {{QStringLiteral("o"), text}, {QStringLiteral("f"), bytes}});
    con().execute(QStringLiteral("INSERT INTO ANEXOS VALUES (2, :o, :f)"),
                  {{QStringLiteral("o"), QString()}, {QStringLiteral("f"), QByteArray()}});

    const fb::Rows rows = con().query(QStringLiteral("SELECT OBS, FOTO FROM ANEXOS ORDER BY ID"));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].at(0).isText());
    EXPECT_EQ(rows[0].at(0).toString(), text);
    ASSERT_TRUE(rows[0].at(1).isBytes());
    EXPECT_EQ(rows[0].at(1).toBytes(), bytes);
    EXPECT_EQ(rows[1].at(0).toString(), QString());
    EXPECT_EQ(rows[1].at(1).toBytes(), QByteArray());
}

TEST_F(FirebirdConnection, NullsOfEveryTypeRoundTrip)
{
    con().execute(QStringLiteral("CREATE TABLE NULOS (ID INTEGER, N NUMERIC(18,4), B BIGINT, D DATE, H TIME, "
                                 "DH TIMESTAMP, T VARCHAR(10), OBS BLOB SUB_TYPE TEXT, F BLOB SUB_TYPE BINARY, "
                                 "X DOUBLE PRECISION, OK BOOLEAN)"));
    const QStringList columns = {QStringLiteral("N"), QStringLiteral("B"),   QStringLiteral("D"),
                                 QStringLiteral("H"), QStringLiteral("DH"),  QStringLiteral("T"),
                                 QStringLiteral("OBS"), QStringLiteral("F"), QStringLiteral("X"),
                                 QStringLiteral("OK")};
    // The parameter names are the column names, so one list drives the insert, the binding and the
    // checks. A column added to the table must go into the list and into the VALUES clause too.
    fb::Params params = {{QStringLiteral("id"), 1}};
    for (const QString& c : columns)
        params.push_back({c, fb::Value::null()});
    con().execute(QStringLiteral("INSERT INTO NULOS VALUES (:id, :N, :B, :D, :H, :DH, :T, :OBS, :F, :X, :OK)"), params);

    const auto row = con().queryFirst(QStringLiteral("SELECT * FROM NULOS"));
    ASSERT_TRUE(row.has_value());
    for (const QString& c : columns) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE((*row)[c].isNull());
    }
    // Converting a null does not throw: it gives the type's blank value, zero for a currency and
    // an invalid date. Callers that must tell a null from a zero have to ask isNull first.
    EXPECT_EQ((*row)[QStringLiteral("N")].toCurrency().raw(), 0);
    EXPECT_FALSE((*row)[QStringLiteral("D")].toDate().isValid());

    // A null parameter matches nothing with "=", and the null row with IS NOT DISTINCT FROM.
    EXPECT_EQ(con().query(QStringLiteral("SELECT ID FROM NULOS WHERE N = :n"), {{QStringLiteral("n"), fb::Value::null()}}).size(), 0u);
    EXPECT_EQ(con().query(QStringLiteral("SELECT ID FROM NULOS WHERE N IS NOT DISTINCT FROM :n"),
                          {{QStringLiteral("n"), fb::Value::null()}}).size(),
              1u);
}

TEST(ConvertNamedParameters, ReplacesParametersAndLeavesLiteralsIdentifiersAndCommentsAlone)
{
    // The engine binds by position, so the names come out in the order of the question marks, once
    // for each use: two uses of :a give two entries. Their case is kept. A colon inside a quoted
    // text, a quoted identifier or a comment is no parameter, and a doubled quote ('') does not
    // end its text.
    const struct {
        const char* sql;
        const char* converted;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a OR B = :a", "SELECT * FROM T WHERE A = ? OR B = ?", {"a", "a"}},
        {"UPDATE T SET V=:novo_valor WHERE ID=:ID", "UPDATE T SET V=? WHERE ID=?", {"novo_valor", "ID"}},
        {"SELECT ':x' FROM T WHERE A = :y", "SELECT ':x' FROM T WHERE A = ?", {"y"}},
        {"SELECT 'it''s :x' FROM T WHERE A=:y", "SELECT 'it''s :x' FROM T WHERE A=?", {"y"}},
        {"SELECT \"COL:X\" FROM T WHERE A=:p1", "SELECT \"COL:X\" FROM T WHERE A=?", {"p1"}},
        {"SELECT A -- :c\nFROM T WHERE B = :b", "SELECT A -- :c\nFROM T WHERE B = ?", {"b"}},
        {"SELECT /* :c */ A FROM T WHERE B=:b_2$", "SELECT /* :c */ A FROM T WHERE B=?", {"b_2$"}},
        {"SELECT '10:30' FROM T", "SELECT '10:30' FROM T", {}},
        {"SELECT A FROM T WHERE B=:b AND C='x:' || :c", "SELECT A FROM T WHERE B=? AND C='x:' || ?", {"b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList names;
        EXPECT_EQ(fb::convertNamedParameters(QString::fromUtf8(c.sql), names), QString::fromUtf8(c.converted));
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FirebirdConnection, NamedParameterUsedTwiceAndLiteralsWithColonsRunOnTheEngine)
{
    con().execute(QStringLiteral("CREATE TABLE PARES (ID INTEGER, A INTEGER, B INTEGER, T VARCHAR(20))"));
    // The one value v fills two columns, while the quoted ':v é texto' must reach the third as
    // plain text.
    con().execute(QStringLiteral("INSERT INTO PARES VALUES (:id, :v, :v, ':v é texto')"),
                  {{QStringLiteral("id"), 1}, {QStringLiteral("v"), 42}});
    // The values are given in another order than the text uses them, and :V is met by v:
    // parameters are matched by name, without regard to case.
    const auto row = con().queryFirst(
        QStringLiteral("SELECT A, B, T, ':id' AS LITERAL FROM PARES WHERE ID = :id AND A = :v AND B = :V"),
        {{QStringLiteral("v"), 42}, {QStringLiteral("id"), 1}});
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->at(0).toInt(), 42);
    EXPECT_EQ(row->at(1).toInt(), 42);
    EXPECT_EQ(row->at(2).toString(), QStringLiteral(":v é texto"));
    // A column is found by name whatever its case; the engine calls this one LITERAL.
    EXPECT_EQ((*row)[QStringLiteral("literal")].toString(), QStringLiteral(":id"));

    // A parameter left out is named in the error.
    try {
        con().query(QStringLiteral("SELECT A FROM PARES WHERE ID = :id AND A = :falta"), {{QStringLiteral("id"), 1}});
        FAIL() << "a missing parameter was accepted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("falta"))) << e.what();
    }
}

TEST_F(FirebirdConnection, NonNumericTextForANumericParameterIsRefusedAndNothingIsStored)
{
    con().execute(QStringLiteral("CREATE TABLE VALORES (ID INTEGER, V NUMERIC(18,4))"));
    // The texts with a decimal comma are refused, not converted, and the empty one is neither null
    // nor zero. The last one ends in the letter O.
    const char* texts[] = {"abc", "", " ", "12,50", "1.234,56", "1O"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            con().execute(QStringLiteral("INSERT INTO VALORES (ID, V) VALUES (1, :v)"),
                          {{QStringLiteral("v"), QString::fromUtf8(text)}});
            ADD_FAILURE() << "the text was accepted";
        } catch (const fb::Error& e) {
            // The message quotes the refused text, so whoever reads it can see which value was
            // wrong, even a blank one.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(text)))) << e.what();
            // A transient error would be run again, and the same text would only fail again.
            EXPECT_FALSE(e.isTransient());
        }
        EXPECT_EQ(count(QStringLiteral("VALORES")), 0);
    }
    // A well-formed number as text is converted exactly by the engine.
    con().execute(QStringLiteral("INSERT INTO VALORES (ID, V) VALUES (2, :v)"),
                  {{QStringLiteral("v"), QStringLiteral("-98765432109.8765")}});
    EXPECT_EQ(con().queryFirst(QStringLiteral("SELECT V FROM VALORES"))->at(0).toCurrency().raw(), -987654321098765);
}

TEST_F(FirebirdConnection, TransactionDestroyedWithoutCommitLeavesNoRow)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    {
        fb::Transaction t = con().begin();
        t.execute(QStringLiteral("INSERT INTO ITENS VALUES (1)"));
        t.execute(QStringLiteral("INSERT INTO ITENS VALUES (2)"));
        // The transaction sees its own two rows before any commit, so the zero counted after the
        // block comes from the rollback and not from inserts that never ran.
        EXPECT_EQ(t.queryFirst(QStringLiteral("SELECT COUNT(*) FROM ITENS"))->at(0).toInt(), 2);
    }
    EXPECT_EQ(count(QStringLiteral("ITENS")), 0);

    fb::Transaction t = con().begin();
    t.execute(QStringLiteral("INSERT INTO ITENS VALUES (3)"));
    t.commit();
    EXPECT_FALSE(t.isActive());
    // A finished transaction refuses further work instead of quietly starting a new one, so row 4
    // is not stored outside the caller's commit.
    EXPECT_THROW(t.execute(QStringLiteral("INSERT INTO ITENS VALUES (4)")), fb::Error);
    EXPECT_EQ(count(QStringLiteral("ITENS")), 1);
}

TEST_F(FirebirdConnection, InTransactionRollsBackAllOfTheWorkOnAnError)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL)"));
    int runs = 0;
    EXPECT_THROW(con().inTransaction([&](fb::Transaction& t) {
        ++runs;
        t.execute(QStringLiteral("INSERT INTO ITENS VALUES (1)"));
        // The NULL breaks the NOT NULL rule after a good insert in the same transaction; that
        // first row must go too.
        t.execute(QStringLiteral("INSERT INTO ITENS VALUES (NULL)"));
    }),
                 fb::Error);
    EXPECT_EQ(runs, 1); // not a conflict: not run again
    // An exception of the caller's own also undoes the work, and it arrives with its own type, not
    // wrapped as fb::Error.
    EXPECT_THROW(con().inTransaction([&](fb::Transaction& t) {
        t.execute(QStringLiteral("INSERT INTO ITENS VALUES (2)"));
        throw std::runtime_error("falha do chamador");
    }),
                 std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("ITENS")), 0);
}

TEST_F(FirebirdConnection, UpdateConflictIsRetriedUntilTheOtherTransactionCommits)
{
    con().execute(QStringLiteral("CREATE TABLE SALDOS (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    con().execute(QStringLiteral("INSERT INTO SALDOS VALUES (1, 10)"));

    // The conflict needs a second attachment, whose uncommitted update keeps the row from the
    // connection under test.
    fb::Connection other(settingsFor(path()));
    other.connect();
    std::optional<fb::Transaction> holder;
    holder.emplace(other.begin());
    holder->execute(QStringLiteral("UPDATE SALDOS SET V = V + 1 WHERE ID = 1"));

    int runs = 0;
    std::optional<fb::Error> firstError;
    // First run: the update fails against the held row, the handler commits the holder, which
    // makes V 11, and the error goes on. inTransaction then rolls back and calls the work again,
    // and the second run doubles 11 to 22.
    con().inTransaction([&](fb::Transaction& t) {
        ++runs;
        try {
            t.execute(QStringLiteral("UPDATE SALDOS SET V = V * 2 WHERE ID = 1"));
        } catch (const fb::Error& e) {
            // The row is held by the other connection until we let it go here.
            if (!firstError) {
                firstError = e;
                holder->commit();
            }
            // Without this rethrow inTransaction would take the work as done and commit nothing,
            // with runs at 1 and V at 11.
            throw;
        }
    });

    EXPECT_EQ(runs, 2);
    ASSERT_TRUE(firstError.has_value());
    // isTransient is what marks an error as worth another run; the constraint and conversion
    // errors in this file are not transient.
    EXPECT_TRUE(firstError->isTransient()) << firstError->what();
    // The retry saw the other transaction's committed value: (10 + 1) × 2.
    EXPECT_EQ(con().queryFirst(QStringLiteral("SELECT V FROM SALDOS WHERE ID = 1"))->at(0).toInt(), 22);
}

TEST_F(FirebirdConnection, LockHeldThroughoutSurfacesAsLockErrorAfterBoundedRetries)
{
    con().execute(QStringLiteral("CREATE TABLE SALDOS (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)"));
    con().execute(QStringLiteral("INSERT INTO SALDOS VALUES (1, 10)"));

    // One second of waiting and one retry keep the test short: two attempts, then the error must
    // reach the caller.
    fb::ConnectionSettings s = settingsFor(path());
    s.lockTimeoutSeconds = 1;
    s.retries = 1;
    fb::Connection waiting(s);
    waiting.connect();

    fb::Connection other(settingsFor(path()));
    other.connect();
    std::optional<fb::Transaction> holder;
    holder.emplace(other.begin());
    holder->execute(QStringLiteral("UPDATE SALDOS SET V = 99 WHERE ID = 1"));

    int runs = 0;
    try {
        waiting.inTransaction([&](fb::Transaction& t) {
            ++runs;
            t.execute(QStringLiteral("UPDATE SALDOS SET V = 0 WHERE ID = 1"));
        });
        FAIL() << "the update went through a held lock";
    } catch (const fb::Error& e) {
        // Either kind is accepted, since a wait that runs out on a held row may be reported as a
        // timeout or as a conflict.
        EXPECT_TRUE(e.isLockTimeout() || e.isUpdateConflict()) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("lock"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(runs, 1 + s.retries);

    holder->rollback();
    // Back to 10: neither the holder's 99, rolled back, nor the waiting connection's 0 was kept.
    EXPECT_EQ(con().queryFirst(QStringLiteral("SELECT V FROM SALDOS WHERE ID = 1"))->at(0).toInt(), 10);
}

// The thread that set a runner has every transaction inTransaction is given
// without a wait of its own (queries and executes too) run by it, with the
// isolation asked for; a transaction given its wait, and other threads, not.
TEST_F(FirebirdConnection, AThreadsTransactionRunnerRunsThatThreadsTransactionsOnly)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    std::vector<fb::Isolation> ran;
    fb::setThreadTransactionRunner([&](fb::Connection& db, const std::function<void(fb::Transaction&)>& work,
                                       fb::Retry retry, fb::Isolation isolation) {
        ran.push_back(isolation);
        // The wait is passed explicitly, which keeps this call from being handed to the runner
        // again. Without it the runner would call itself without end.
        db.inTransaction(work, fb::LockWait{}, retry, isolation);
    });
    con().execute(QStringLiteral("INSERT INTO ITENS VALUES (1)"));
    EXPECT_EQ(count(QStringLiteral("ITENS")), 1);
    con().inTransaction([](fb::Transaction& t) { t.execute(QStringLiteral("INSERT INTO ITENS VALUES (2)")); },
                        fb::Retry::Conflicts, fb::Isolation::Snapshot);
    // The first two ran with the default isolation, ReadCommitted; the third had to pass its
    // Snapshot through the runner unchanged.
    EXPECT_EQ(ran, (std::vector{fb::Isolation::ReadCommitted, fb::Isolation::ReadCommitted, fb::Isolation::Snapshot}))
        << "the insert, the count and the snapshot";

    ran.clear();
    con().inTransaction([](fb::Transaction& t) { t.execute(QStringLiteral("INSERT INTO ITENS VALUES (3)")); },
                        fb::LockWait{});
    // The new thread has no runner, so its insert must not be recorded. It uses a connection of
    // its own, which attaches at its first use, and it is joined before ran is read.
    std::thread([&] {
        fb::Connection own(settingsFor(path()));
        own.execute(QStringLiteral("INSERT INTO ITENS VALUES (4)"));
    }).join();
    EXPECT_TRUE(ran.empty());
    // The runner holds a reference to ran, so it must go before that vector does; TearDown would
    // come too late. It also keeps the count below out of the record.
    fb::setThreadTransactionRunner({});
    EXPECT_EQ(count(QStringLiteral("ITENS")), 4);
}

TEST_F(FirebirdConnection, UniqueViolationsAreRecognised)
{
    // Three ways to forbid duplicates. The engine reports a broken constraint and a broken unique
    // index with different errors, and both must be recognised.
    const struct {
        const char* table;
        const char* ddl;
        const char* index; // nullptr when the table statement declares it
    } cases[] = {
        {"UNICO_PK", "CREATE TABLE UNICO_PK (COD INTEGER NOT NULL PRIMARY KEY)", nullptr},
        {"UNICO_UQ", "CREATE TABLE UNICO_UQ (COD INTEGER, CONSTRAINT UQ_COD UNIQUE (COD))", nullptr},
        {"UNICO_IX", "CREATE TABLE UNICO_IX (COD INTEGER)", "CREATE UNIQUE INDEX IX_UNICO_COD ON UNICO_IX (COD)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        con().execute(QString::fromLatin1(c.ddl));
        if (c.index)
            con().execute(QString::fromLatin1(c.index));
        const QString insert = QStringLiteral("INSERT INTO %1 (COD) VALUES (:cod)").arg(QString::fromLatin1(c.table));
        con().execute(insert, {{QStringLiteral("cod"), 7}});
        try {
            con().execute(insert, {{QStringLiteral("cod"), 7}});
            ADD_FAILURE() << "a duplicate was stored";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.what();
            // Not transient: the stored 7 would still be there at the next attempt.
            EXPECT_FALSE(e.isTransient()) << e.what();
        }
        EXPECT_EQ(count(QString::fromLatin1(c.table)), 1);
    }

    // Another constraint is not taken for a duplicate.
    con().execute(QStringLiteral("CREATE TABLE OBRIGATORIO (COD INTEGER NOT NULL)"));
    try {
        con().execute(QStringLiteral("INSERT INTO OBRIGATORIO VALUES (NULL)"));
        ADD_FAILURE() << "a null was stored";
    } catch (const fb::Error& e) {
        EXPECT_FALSE(e.isUniqueViolation()) << e.what();
    }
}

TEST_F(FirebirdConnection, NextValueStepsAGeneratorBeyond32Bits)
{
    con().execute(QStringLiteral("CREATE SEQUENCE GEN_TESTE"));
    fb::Transaction t = con().begin();
    // The generator goes 1, 2, then 2 + 10 = 12. The lower-case name reaches the same generator,
    // as an unquoted identifier does in SQL.
    EXPECT_EQ(t.nextValue(QStringLiteral("GEN_TESTE")), 1);
    EXPECT_EQ(t.nextValue(QStringLiteral("gen_teste")), 2);
    EXPECT_EQ(t.nextValue(QStringLiteral("GEN_TESTE"), 10), 12);
    // 5000000000 is above 2^32 (4294967296), so a value cut to 32 bits would come out different.
    // The restart has to be committed before the next transaction can count on it.
    t.execute(QStringLiteral("ALTER SEQUENCE GEN_TESTE RESTART WITH 5000000000"));
    t.commit();
    // Generators are outside transactions: a rolled back step is not given back.
    {
        fb::Transaction t2 = con().begin();
        EXPECT_EQ(t2.nextValue(QStringLiteral("GEN_TESTE")), 5000000001);
    }
    fb::Transaction t3 = con().begin();
    EXPECT_EQ(t3.nextValue(QStringLiteral("GEN_TESTE")), 5000000002);
}

TEST_F(FirebirdConnection, NextValueRefusesBadGeneratorNames)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    con().execute(QStringLiteral("CREATE SEQUENCE GEN_TESTE"));
    fb::Transaction t = con().begin();
    // A generator's name cannot be bound as a parameter, so nextValue takes plain identifiers and
    // nothing else. These are empty, start with a digit, or hold a space, a dash, punctuation or
    // quotes.
    const char* names[] = {"", "1GEN", "GEN TESTE", "GEN-1", "GEN_TESTE, 1) FROM ITENS --",
                           "GEN_TESTE; DELETE FROM ITENS", "\"GEN_TESTE\""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(t.nextValue(QString::fromUtf8(name)), fb::Error);
    }
    // A well-formed name passes the check and goes to the engine, whose own message then says
    // which generator is missing.
    try {
        t.nextValue(QStringLiteral("NAO_EXISTE"));
        ADD_FAILURE() << "an unknown generator gave a value";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NAO_EXISTE"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("not defined"))) << e.what();
    }
}

TEST_F(FirebirdConnection, ErrorsCarryTheEngineMessageAndCodes)
{
    // The unknown table and the misspelt word are refused when the statement is prepared, the
    // division only when it runs, so errors from both stages must carry their text and codes.
    const struct {
        const char* sql;
        const char* fragments[2];
        int sqlCode;
    } cases[] = {
        {"SELECT * FROM NAO_EXISTE", {"Table unknown", "NAO_EXISTE"}, -204},
        {"SELEC 1 FROM RDB$DATABASE", {"Token unknown", "SELEC"}, -104},
        {"SELECT 1/0 FROM RDB$DATABASE", {"divide", "zero"}, -802},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            con().query(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const fb::Error& e) {
            for (const char* f : c.fragments)
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(f), Qt::CaseInsensitive)) << e.what();
            EXPECT_EQ(e.sqlCode(), c.sqlCode);
            EXPECT_NE(e.gdsCode(), 0);
            // what() is the message in UTF-8, so code that catches std::exception still gets the
            // full text.
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        }
    }
}

TEST_F(FirebirdConnection, StatementsArePreparedOnceAndReused)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    // Taken after the CREATE TABLE, which is itself a prepared statement and would be counted.
    const int before = con().preparedCount();
    for (int i = 0; i < 5; ++i)
        con().execute(QStringLiteral("INSERT INTO ITENS VALUES (:id)"), {{QStringLiteral("id"), i}});
    // Five inserts with different values share one text and so one preparation. This is checked
    // before count, which prepares a statement of its own.
    EXPECT_EQ(con().preparedCount(), before + 1);
    EXPECT_EQ(count(QStringLiteral("ITENS")), 5);
}

// A row handler that throws leaves the cached statement's cursor closed: the
// same statement opens again in the same transaction and reads every row.
TEST_F(FirebirdConnection, AThrowingRowHandlerLeavesTheStatementReadyToOpenAgain)
{
    con().execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER)"));
    for (int i = 1; i <= 3; ++i)
        con().execute(QStringLiteral("INSERT INTO ITENS VALUES (:id)"), {{QStringLiteral("id"), i}});
    // Both readings use this same text, since the text is what leads back to the cached statement;
    // a different one would get a new cursor and prove nothing.
    const QString select = QStringLiteral("SELECT ID FROM ITENS WHERE ID > :min ORDER BY ID");
    const fb::Params params = {{QStringLiteral("min"), 0}};

    fb::Transaction t = con().begin();
    int seen = 0;
    // The handler throws at the first of three rows, so the cursor still has two unread when it
    // must be closed. The exception reaches the caller with its own type.
    EXPECT_THROW(t.forEach(select, params,
                           [&](const fb::Row&) {
                               ++seen;
                               throw std::runtime_error("falha no tratamento da linha");
                           }),
                 std::runtime_error);
    EXPECT_EQ(seen, 1);

    std::vector<int> ids;
    t.forEach(select, params, [&](const fb::Row& r) { ids.push_back(r.at(0).toInt()); });
    EXPECT_EQ(ids, (std::vector{1, 2, 3}));
    t.commit();
}

} // namespace

namespace {

// A commit whose answer is lost: stored, absent, or the database cannot be asked.
TEST_F(FirebirdConnection, ALostCommitAnswerIsSettledByLookingForItsRow)
{
    con().execute(QStringLiteral("CREATE TABLE VENDA (NOTA BIGINT)"));
    const QString lostAnswer = QStringLiteral("Error reading data from the connection.");
    // The three outcomes: the row is found and the write counts as done; it is absent and the
    // write has failed; or nobody can look, and the caller must be told so.
    const struct {
        const char* name;
        bool engineCommits;   // the commit reached the engine before the answer was lost
        bool askable;         // the database can be asked afterwards
        std::int64_t rows;
        const char* outcome;  // "ok", "failed", "unknown"
    } cases[] = {
        {"committed and found", true, true, 1, "ok"},
        {"never reached the engine", false, true, 0, "failed"},
        {"cannot be asked", true, false, 1, "unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        con().execute(QStringLiteral("DELETE FROM VENDA"));
        // The fault strikes after the engine has done its commit, so the row is stored although
        // the caller gets an error.
        con().setCommitFault([&, c] {
            // Points the connection at a file that does not exist, so the proof cannot attach and
            // its question stays unanswered.
            if (!c.askable)
                con().setDatabase(path() + QStringLiteral(".sumiu"));
            fb::Error lost(lostAnswer, {335544726L});
            throw lost;
        });
        const auto write = [&] {
            if (c.engineCommits) {
                con().inTransaction([](fb::Transaction& t) { t.execute(QStringLiteral("INSERT INTO VENDA VALUES (7)")); });
                return;
            }
            // For the commit that never arrived nothing is sent to the engine: the error is made
            // here and marked as unknown by hand, as a real lost commit would be.
            con().setCommitFault({});
            fb::Error lost(lostAnswer, {335544726L});
            lost.setCommitOutcomeUnknown();
            throw lost;
        };
        // The question asked after a lost answer: it looks for a row that only this write stores.
        // That works because the table is emptied before each case.
        const auto proof = [](fb::Connection& db) {
            return db.queryFirst(QStringLiteral("SELECT 1 FROM VENDA WHERE NOTA = 7")).has_value();
        };
        QString outcome = QStringLiteral("ok");
        try {
            // Runs the write and asks the proof only if the outcome is unknown. A row found makes
            // it return normally, a missing row gives an error no longer marked unknown, and a
            // proof that cannot run leaves the mark and puts the caller's sentence first.
            fb::writeConfirmingLostCommit(con(), write, proof, QStringLiteral("Não se sabe."));
        } catch (const fb::Error& e) {
            outcome = e.commitOutcomeUnknown() ? QStringLiteral("unknown") : QStringLiteral("failed");
            if (e.commitOutcomeUnknown()) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não se sabe."))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(outcome, QString::fromLatin1(c.outcome));
        con().setDatabase(path());
        // In the last case the row is there although the outcome was unknown, which is why that
        // outcome must not be reported as a plain failure: the user would enter the sale twice.
        EXPECT_EQ(count(QStringLiteral("VENDA")), c.rows);
    }
}

// An insert that hands its row back is read like a select, yet it wrote: its
// lost commit is never taken for a lost read and run a second time.
TEST_F(FirebirdConnection, AnInsertReadBackIsAWriteWhoseLostCommitIsNotRunAgain)
{
    // ID has no key, so a second run would store a second 7 and show in the count, not be stopped
    // by a constraint.
    con().execute(QStringLiteral("CREATE TABLE VALE (ID INTEGER)"));
    con().setCommitFault([] { throw fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L}); });
    int runs = 0;
    try {
        con().inTransaction([&](fb::Transaction& t) {
            ++runs;
            t.queryFirst(QStringLiteral("INSERT INTO VALE (ID) VALUES (7) RETURNING ID"));
        });
        ADD_FAILURE() << "the lost answer was not reported";
    } catch (const fb::Error& e) {
        // The mark tells the caller that the row may be stored, which here it is.
        EXPECT_TRUE(e.commitOutcomeUnknown());
    }
    con().setCommitFault({});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count(QStringLiteral("VALE")), 1);
}

} // namespace

// The reconnection notice paints while the connection waits, and whatever runs
// then (a timer, a queued call) may use the same connection: that use attaches
// it, and the waiting call goes on with that attachment instead of a second one.
TEST_F(FirebirdConnection, AUseDuringTheReconnectWaitLeavesOneAttachment)
{
    con().execute(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    con().setCommitFault([] { throw fb::Error(QStringLiteral("Error writing data to the connection."), {335544727L}); });
    // The insert is committed and its answer lost, so the row counts as 1 below. The error also
    // drops the attachment, which makes the next query reconnect.
    EXPECT_THROW(con().execute(QStringLiteral("INSERT INTO T VALUES (1)")), fb::Error);
    con().setCommitFault({});

    bool nested = false;
    std::optional<int> seenInside;
    // Called with true when the wait begins. The query inside stands for a timer that uses the
    // connection meanwhile, and nested keeps it from setting off another one. The observer refers
    // to local variables, so it is removed before they go.
    fb::setReconnectObserver([&](bool waiting) {
        if (!waiting || nested)
            return;
        nested = true;
        seenInside = con().queryFirst(QStringLiteral("SELECT COUNT(*) FROM T"))->at(0).toInt();
    });
    // This call starts the reconnection. The query in the observer attaches first, and this one
    // must then go on with that attachment.
    const int rows = con().queryFirst(QStringLiteral("SELECT COUNT(*) FROM T"))->at(0).toInt();
    fb::setReconnectObserver({});

    EXPECT_EQ(seenInside, std::optional<int>(1));
    EXPECT_EQ(rows, 1);
    // Asks the engine itself: MON$ATTACHMENTS lists the open attachments, and the flag leaves out
    // the engine's own. A second one opened by the waiting call would make this 2.
    EXPECT_EQ(con().queryFirst(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                              "WHERE MON$SYSTEM_FLAG = 0"))->at(0).toInt(), 1);
}
