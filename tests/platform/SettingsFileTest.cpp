/*
 * Exercises the settings-file functions against real files in a temporary folder that each test
 * makes for itself. The raw helpers go round the code under test: writeRaw plants exact bytes for
 * the reading tests, and readRaw shows exactly what the writer left on disk. Reading is checked
 * line by line with defaults and as a whole list, writing by bytes and then by reading back. The
 * last test resolves a name whose case differs and passes the resulting path to the reader.
 */
#include "platform/text/SettingsFile.h"

#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using testing_support::TempDir;

// A failed ASSERT here returns from this helper alone; the calling test is marked as failed but
// carries on.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// no bytes must check separately that the file exists.
QByteArray readRaw(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TEST(ReadSettingLine, MissingFileGivesTheDefault)
{
    TempDir dir;
    EXPECT_EQ(ReadSettingLine(dir.file(QStringLiteral("nada.txt")), 0, QStringLiteral("COM1")), QStringLiteral("COM1"));
    // With no default passed, a missing line comes back as an empty string. The comparison does
    // not tell a null QString from an empty one.
    EXPECT_EQ(ReadSettingLine(dir.file(QStringLiteral("nada.txt")), 3), QString());
    EXPECT_TRUE(readSettingLines(dir.file(QStringLiteral("nada.txt"))).isEmpty());
}

TEST(ReadSettingLine, ReadsLinesByNumberWithDefaultsForShortFilesAndEmptyLines)
{
    const struct {
        const char* bytes;
        int line;
        const char* expected; // with the default "padrão"
    } cases[] = {
        {"COM2\r\n9600\r\n", 0, "COM2"},
        {"COM2\r\n9600\r\n", 1, "9600"},
        {"COM2\r\n9600\r\n", 2, "padrão"},  // past the end
        {"COM2\r\n9600\r\n", 9, "padrão"},
        {"COM2\r\n9600\r\n", -1, "padrão"},
        {"COM2\r\n\r\n9600\r\n", 1, "padrão"}, // empty line
        {"COM2\r\n   \r\n9600\r\n", 1, "padrão"}, // blanks only
        {"COM2\r\n\r\n9600\r\n", 2, "9600"},
        {"  EPSON TM-T20  \r\n", 0, "EPSON TM-T20"}, // trimmed
        {"\tLPT1 \r\n", 0, "LPT1"},
        {"a\r\nb", 1, "b"},             // last line without its end
        {"a\nb\n", 1, "b"},             // bare LF lines
        {"Balc\xE3o \x96 caixa 1\r\n", 0, "Balcão – caixa 1"}, // Windows-1252 bytes
        {"", 0, "padrão"},
        {"\r\n", 0, "padrão"},
    };
    TempDir dir;
    const QString path = dir.file(QStringLiteral("config.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.bytes << "\" line " << c.line);
        writeRaw(path, QByteArray(c.bytes));
        // The two sides are decoded differently: the file holds Windows-1252 bytes, such as E3 for
        // ã, while the expected text is a UTF-8 literal. A reader that took the file for UTF-8
        // would fail the Balcão case.
        EXPECT_EQ(ReadSettingLine(path, c.line, QStringLiteral("padrão")), QString::fromUtf8(c.expected));
    }
}

TEST(WriteSettingsFile, EndsEveryLineWithCrLfInWindows1252Bytes)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("impressora.txt"));
    const QStringList lines = {QStringLiteral("Balcão"), QString(), QStringLiteral("  x  "),
                               QStringLiteral("“Promoção” € 5,00")};
    QString error;
    ASSERT_TRUE(writeSettingsFile(path, lines, &error)) << error.toStdString();
    // The literal is split after each CR LF for legibility. A hex escape swallows all hex digits
    // that follow it, so a letter from a to f or a digit directly after one would change the byte;
    // here each is followed by another character.
    EXPECT_EQ(readRaw(path), QByteArray("Balc\xE3o\r\n"
                                        "\r\n"
                                        "  x  \r\n"
                                        "\x93Promo\xE7\xE3o\x94 \x80 5,00\r\n"));
    // The list reader keeps the empty line and the blanks around x, whereas ReadSettingLine trims
    // and would give its default for the empty one.
    EXPECT_EQ(readSettingLines(path), lines);
}

TEST(WriteSettingsFile, RoundTripsATrailingEmptyLine)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.txt"));
    const QStringList lines = {QStringLiteral("a"), QString()};
    ASSERT_TRUE(writeSettingsFile(path, lines));
    // The second CR LF is the empty line's own end. The reader must therefore return two lines
    // here: not one, and not a third after the last line end.
    EXPECT_EQ(readRaw(path), QByteArray("a\r\n\r\n"));
    EXPECT_EQ(readSettingLines(path), lines);
}

TEST(WriteSettingsFile, ReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("terminal.txt"));
    // The first content is longer than the second, so a write that failed to truncate would leave
    // a visible tail after "1".
    ASSERT_TRUE(writeSettingsFile(path, {QStringLiteral("uma linha bem comprida"), QStringLiteral("outra"),
                                         QStringLiteral("e mais outra")}));
    ASSERT_TRUE(writeSettingsFile(path, {QStringLiteral("1")}));
    EXPECT_EQ(readRaw(path), QByteArray("1\r\n"));
    // Hidden and system entries are listed too, so a leftover temporary file with a dot name would
    // also show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("terminal.txt")});

    // An empty list still produces a file, with zero bytes and no line end.
    ASSERT_TRUE(writeSettingsFile(path, {}));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readRaw(path), QByteArray());
}

TEST(WriteSettingsFile, CreatesMissingFoldersAndReportsFailure)
{
    TempDir dir;
    const QString nested = dir.file(QStringLiteral("vdados/sub/caixa.txt"));
    ASSERT_TRUE(writeSettingsFile(nested, {QStringLiteral("1")}));
    EXPECT_EQ(readRaw(nested), QByteArray("1\r\n"));

    // A folder that cannot exist: its parent is a plain file.
    writeRaw(dir.file(QStringLiteral("arquivo")), "x");
    QString error;
    EXPECT_FALSE(writeSettingsFile(dir.file(QStringLiteral("arquivo/caixa.txt")), {QStringLiteral("1")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SettingsPath, FindsTheFileWithoutRegardToCase)
{
    TempDir dir;
    // The last two files differ in case alone, so this test needs a case-sensitive file system;
    // elsewhere the second write would replace the first file's content.
    writeRaw(dir.file(QStringLiteral("Impressora.TXT")), "EPSON\r\n");
    writeRaw(dir.file(QStringLiteral("exato.txt")), "1\r\n");
    writeRaw(dir.file(QStringLiteral("EXATO.TXT")), "2\r\n");

    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"impressora.txt", "Impressora.TXT"},
        {"IMPRESSORA.TXT", "Impressora.TXT"},
        {"Impressora.TXT", "Impressora.TXT"},
        {"exato.txt", "exato.txt"}, // an exact match wins over another case
        {"EXATO.TXT", "EXATO.TXT"},
        {"nova.txt", "nova.txt"},   // missing: the name as asked, for writing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(settingsPath(dir.path(), QString::fromUtf8(c.asked)), dir.file(QString::fromUtf8(c.found)));
    }
    EXPECT_EQ(ReadSettingLine(settingsPath(dir.path(), QStringLiteral("IMPRESSORA.txt")), 0), QStringLiteral("EPSON"));
}

} // namespace
