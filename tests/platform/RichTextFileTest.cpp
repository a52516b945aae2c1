/*
 * Checks the conversion of text lines to RTF against a stored golden file, then the writing of
 * that RTF to disk. The second test takes the converter's own bytes as the expected file content,
 * so it relies on the first one for their correctness.
 */
#include "support/PrintTestSupport.h"

#include "platform/print/RichTextFile.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace testing_support;

namespace {

TEST(RichTextFile, KeepsTheTextAndItsFont)
{
    // One line for each hard case: leading spaces, the braces and backslash that RTF reserves for
    // itself, a tab with a euro sign, a Greek letter, and an empty last line.
    const QStringList lines = {QStringLiteral("      RELATÓRIO DE CAIXA"), QStringLiteral("{chave} \\ barra"),
                               QStringLiteral("Preço\t€ 1,00"), QStringLiteral("Ω sem ANSI"), QString()};
    const QByteArray rtf = plainTextToRtf(lines, QStringLiteral("Lucida Console"), 9);
    EXPECT_EQ(rtf, GOLDEN("caixa.rtf", rtf));
}

TEST(RichTextFile, ReplacesAnExistingFileAndReportsAnUnwritableOne)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("r.doc"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo antigo antigo antigo antigo antigo antigo");
    }
    QString error;
    ASSERT_TRUE(writeRtfFile(path, {QStringLiteral("novo")}, QStringLiteral("Lucida Console"), 7, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole file shows that nothing of the old text is left.
    EXPECT_EQ(f.readAll(), plainTextToRtf({QStringLiteral("novo")}, QStringLiteral("Lucida Console"), 7));

    // The parent folders do not exist, so the file cannot be created.
    EXPECT_FALSE(writeRtfFile(dir.file(QStringLiteral("nao/existe/r.doc")), {QStringLiteral("x")},
                              QStringLiteral("Lucida Console"), 7, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
