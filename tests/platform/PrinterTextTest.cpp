#include "support/PrintTestSupport.h"

#include "platform/print/PrinterText.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QSizeF>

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

TEST(PrinterText, TheFontIsMonospaced)
{
    const QFont font = monospacePrintFont(0);
    EXPECT_EQ(font.family(), QStringLiteral("Lucida Console"));
    EXPECT_EQ(font.pointSize(), 7);
    const QFontMetricsF metrics(monospacePrintFont(12));
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("iiiii")), metrics.horizontalAdvance(QStringLiteral("MMMMM")));
}

} // namespace
