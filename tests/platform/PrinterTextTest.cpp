#include "support/PrintTestSupport.h"

#include "platform/print/PrinterText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSizeF>

#include <algorithm>
#include <cmath>

using namespace testing_support;

namespace {

QStringList pages(const QByteArray& pdf)
{
    QString text = pdfText(pdf);
    if (text.endsWith(u'\f'))
        text.chop(1);
    return text.split(u'\f');
}

QStringList trimmedLines(const QString& page)
{
    QStringList out;
    for (const QString& l : page.split(u'\n'))
        out << l.trimmed();
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

TEST(PrinterText, ControlBytesLeaveAnEmptyLine)
{
    const QByteArray pdf = renderTextPdf({QString(QChar(0x0F)), QStringLiteral("CUPOM"), QStringLiteral("\x1B" "fim")},
                                         monospacePrintFont(10), kA4);
    const QStringList p = pages(pdf);
    ASSERT_EQ(p.size(), 1);
    // pdftotext drops leading empty lines, so compare from the first text line.
    EXPECT_EQ(trimmedLines(p[0]), (QStringList{QStringLiteral("CUPOM"), QStringLiteral("fim")}));
}

TEST(PrinterText, AFullPageContinuesOnTheNext)
{
    // A slip of paper that holds only a few lines.
    const QPageLayout slip(QPageSize(QSizeF(80, 40), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("LINHA %1").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList p = pages(renderTextPdf(lines, monospacePrintFont(9), slip));
    ASSERT_GT(p.size(), 2);
    QStringList all;
    for (const QString& page : p) {
        const QStringList onPage = trimmedLines(page);
        EXPECT_GT(onPage.size(), 1);
        all += onPage;
    }
    all.removeAll(QString());
    EXPECT_EQ(all, lines);
}

TEST(PrinterText, CopiesStartOnANewPage)
{
    const QStringList lines = {QStringLiteral("VIA"), QStringLiteral("DO CLIENTE")};
    const QStringList p = pages(renderTextPdf(lines, monospacePrintFont(8), kA4, 2));
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(trimmedLines(p[0]), lines);
    EXPECT_EQ(trimmedLines(p[1]), lines);
}

// The words of a PDF's first page as pdftotext -bbox places them: each word's
// left edge in points, by line from the top.
std::vector<std::vector<std::pair<QString, double>>> placedWords(const QByteArray& pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("doc.pdf")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), file.fileName(), QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // pdftotext lists the words by blocks it finds, not by line: sort them by place first.
    struct Word {
        double top, left;
        QString text;
    };
    std::vector<Word> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())))
        words.push_back({m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3)});
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.top - b.top) > 1.0 ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::vector<std::pair<QString, double>>> lines;
    double lineTop = -100;
    for (const Word& w : words) {
        if (std::abs(w.top - lineTop) > 1.0) {
            lines.emplace_back();
            lineTop = w.top;
        }
        lines.back().emplace_back(w.text, w.left);
    }
    return lines;
}

// What the fixed pitch is for: a column typed with blanks lines up on paper
// whatever letters come before it, at the default size and at a chosen one.
TEST(PrinterText, ColumnsPaddedWithBlanksLineUpOnThePage)
{
    const QStringList lines = {QStringLiteral("iiiiiiiiii  1,00  lll"), QStringLiteral("MMMMMMMMMM  22,50 WWW"),
                               QStringLiteral("..........  333,9 ..."), QStringLiteral("WiWiWiWiWi  4,00  iMi")};
    for (int size : {0, 9, 12}) {
        const auto printed = placedWords(renderTextPdf(lines, monospacePrintFont(size), kA4));
        ASSERT_EQ(printed.size(), size_t(lines.size())) << size;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList expected = lines[i].split(u' ', Qt::SkipEmptyParts);
            ASSERT_EQ(printed[size_t(i)].size(), size_t(expected.size())) << size << " line " << i;
            for (qsizetype k = 0; k < expected.size(); ++k) {
                EXPECT_EQ(printed[size_t(i)][size_t(k)].first, expected[k]) << size << " line " << i;
                // Each column starts where it starts on the first line.
                EXPECT_NEAR(printed[size_t(i)][size_t(k)].second, printed[0][size_t(k)].second, 0.1)
                    << size << " line " << i << " column " << k;
            }
        }
    }
}

} // namespace
