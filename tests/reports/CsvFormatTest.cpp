// The CSV field rule, one value of each column type at a time, and the file
// writer's bytes: the byte-order mark, CR LF, and a file left as far as written.

#include "reports/CsvExport.h"
#include "reports/CsvFormat.h"
#include "reports/CsvWriter.h"

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// Each row pairs one value with its exact field text for a comma separator. A decimal is an
// unscaled integer plus a count of decimal places: 125000 with 4 places is 12,5000, and dropping
// the trailing zeros leaves 12,5. The lowest 64-bit integer is here because it has no positive
// counterpart in 64 bits, so a formatter that simply negates it first would overflow. 0.1 + 0.2 is
// slightly above 0.3 as a double, so the digits have to be rounded before they are written.
TEST(CsvField, EachColumnTypeHasItsForm)
{
    const struct {
        fb::Value value;
        const char* field;
    } cases[] = {
        // Texts are always quoted, whatever they hold.
        {QStringLiteral("001"), "\"001\""},
        {QStringLiteral(""), "\"\""},
        {QStringLiteral("ARROZ; TIPO 1"), "\"ARROZ; TIPO 1\""},
        {QStringLiteral("OLEO \"SOJA\""), "\"OLEO \"\"SOJA\"\"\""},
        {QStringLiteral("FEIJAO "), "\"FEIJAO \""},
        {QStringLiteral("LINHA\r\nDUAS"), "\"LINHA\r\nDUAS\""},
        {QStringLiteral("AÇÚCAR"), "\"AÇÚCAR\""},
        // A null is empty, never quoted.
        {fb::Value::null(), ""},
        // Exact numbers: plain, no thousands mark, no trailing zeros.
        {fb::Decimal{125000, 4}, "12,5"},
        {fb::Decimal{7, 0}, "7"},
        {fb::Decimal{120000, 4}, "12"},
        {fb::Decimal{0, 4}, "0"},
        {fb::Decimal{5, 4}, "0,0005"},
        {fb::Decimal{-5, 4}, "-0,0005"},
        {fb::Decimal{-1234567891, 2}, "-12345678,91"},
        {fb::Decimal{std::numeric_limits<std::int64_t>::min(), 4}, "-922337203685477,5808"},
        {Currency::fromCents(1250), "12,5"},
        // Doubles (FLOAT and DOUBLE PRECISION columns) by their significant digits.
        {12.5, "12,5"},
        {0.1 + 0.2, "0,3"},
        {-3.0, "-3"},
        // Never in exponent form.
        {0.00001, "0,00001"},
        {-2.5e-7, "-0,00000025"},
        {1.5e20, "150000000000000000000"},
        {1e15, "1000000000000000"},
        {1.25e16, "12500000000000000"},
        {QDate(2024, 3, 5), "05/03/2024"},
        {QTime(8, 5, 9), "08:05:09"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 1), Qt::UTC), "31/12/2024 23:59:01"},
        {true, "True"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv::field(c.value, u','), QString::fromUtf8(c.field)) << c.field;
}

// The separator is an argument, so the same decimal 125000 with 4 places gives 12.5 here and 12,5
// in the table above.
TEST(CsvField, NumbersTakeTheDecimalSeparatorTheyAreGiven)
{
    EXPECT_EQ(csv::field(fb::Decimal{125000, 4}, u'.'), QStringLiteral("12.5"));
    EXPECT_EQ(csv::field(2.25, u'.'), QStringLiteral("2.25"));
}

// With false as second argument the text is quoted only when it needs it: for a semicolon, a quote
// (which is also doubled), a line break, another control character, or a space at either end. A
// decimal comma or an inner space leaves it bare, and an empty text stays empty.
TEST(CsvField, TheQuotingRuleForValuesThatAreNotTexts)
{
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"12,5", "12,5"},
        {"plain", "plain"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {" leading", "\" leading\""},
        {"trailing ", "\"trailing \""},
        {"\ttab", "\"\ttab\""},
        {"bell\x07", "\"bell\x07\""},
        {"in side", "in side"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv::quoted(QString::fromUtf8(c.text), false), QString::fromUtf8(c.field)) << c.text;
    // A header is quoted even though CODIGO alone would stay bare under the rule above.
    EXPECT_EQ(csv::header(QStringLiteral("CODIGO")), QStringLiteral("\"CODIGO\""));
}

// Only the last part of the path decides: the dot in the folder dados.2024 does not count as an
// extension, so .csv is still added. A name ending in a dot is kept as typed.
TEST(CsvFileName, ANameWithoutAnExtensionGetsCsv)
{
    const struct {
        const char* chosen;
        const char* file;
    } cases[] = {
        {"/tmp/clientes", "/tmp/clientes.csv"},
        {"/tmp/clientes.csv", "/tmp/clientes.csv"},
        {"/tmp/clientes.txt", "/tmp/clientes.txt"},
        {"/tmp/dados.2024/clientes", "/tmp/dados.2024/clientes.csv"},
        {"/tmp/clientes.", "/tmp/clientes."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvexport::withCsvExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.file)) << c.chosen;
}

// A file that cannot be opened reads as empty, which fails the comparisons below because each
// expects at least the mark. The file is opened without text translation, so CR LF arrives as
// written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CsvWriterFile, StartsWithTheMarkAndEndsEveryLineWithCrLf)
{
    testing_support::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.csv"));
    CsvWriter w(path);
    w.writeLine(u"\"A\";\"B\"");
    w.writeLine(u"\"ç\";1");
    w.close();
    // The mark appears once, before the first line, and ç takes its two UTF-8 bytes.
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF\"A\";\"B\"\r\n\"\xC3\xA7\";1\r\n"));
}

// Each line carries its own index and a letter that changes from line to line, so a lost, repeated
// or swapped line changes the bytes.
TEST(CsvWriterFile, ManyBuffersOfLinesComeOutWholeAndInOrder)
{
    testing_support::TempDir dir;
    const QString path = dir.file(QStringLiteral("big.csv"));
    QByteArray expected("\xEF\xBB\xBF");
    {
        CsvWriter w(path);
        for (int i = 0; i < 20000; ++i) {
            const QString line = QStringLiteral("\"%1\";%2").arg(QString(20, QChar(u'a' + i % 26))).arg(i);
            w.writeLine(line);
            expected += line.toUtf8() + "\r\n";
        }
        w.close();
    }
    // Guards the test itself: the 588893 expected bytes must exceed four buffers, or flushing in
    // mid-file would hardly be exercised.
    ASSERT_GT(expected.size(), 4 * CsvWriter::kBufferSize);
    EXPECT_EQ(readAll(path), expected);
}

TEST(CsvWriterFile, AWriterDroppedOnTheWayLeavesWhatItWasGiven)
{
    testing_support::TempDir dir;
    const QString path = dir.file(QStringLiteral("meio.csv"));
    {
        // There is no close() here. The end of this block destroys the writer, and both short
        // lines must reach the file by then.
        CsvWriter w(path);
        w.writeLine(u"\"A\"");
        w.writeLine(u"1");
    }
    EXPECT_EQ(readAll(path), QByteArray("\xEF\xBB\xBF\"A\"\r\n1\r\n"));
}

TEST(CsvWriterFile, AFolderThatIsNotThereIsAnErrorNamingTheFile)
{
    testing_support::TempDir dir;
    const QString path = dir.file(QStringLiteral("nao-existe/a.csv"));
    try {
        // The constructor itself must throw. If it does not, FAIL records the failure and returns
        // from the test.
        CsvWriter w(path);
        FAIL() << "created " << path.toStdString();
    } catch (const CsvFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Não foi possível criar o arquivo %1: a pasta %2 não existe.")
                                                   .arg(path, dir.file(QStringLiteral("nao-existe"))));
    }
    // The failed attempt must not leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(CsvWriterFile, AFullDiskIsAnError)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    CsvWriter w(QStringLiteral("/dev/full"));
    const QString line(1000, u'x');
    // Writes to /dev/full fail for lack of space, but buffering can delay the error, so the lines
    // and close() share one check.
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i)
                w.writeLine(line);
            w.close();
        },
        CsvFileError);
}

} // namespace
