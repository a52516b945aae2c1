// A report's texts are read whole: a wrapped text lengthens its band instead
// of being cut, and the layout check finds any text cut at its edge or run
// into its neighbour.

#include "platform/report/LayoutCheck.h"
#include "platform/report/Report.h"
#include "platform/report/TextMetrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace report;

namespace {

// Declared height of both bands; the tests measure growth against it.
constexpr int kRow = 20;

// One detail row: a code at 8 in `codeWidth` and a name after it.
struct TwoColumns {
    Report r;
    // The order of the calls matters: the detail's items are code, name and frame, and a test
    // below finds them by that position.
    TwoColumns(int codeWidth, int nameLeft, int nameWidth, bool wrapName)
    {
        r.clock = [] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); };
        r.detail.setHeight(kRow);
        r.detail.field({8, 3, codeWidth, 14}, QStringLiteral("CODIGO"));
        r.detail.field({nameLeft, 3, nameWidth, 14}, QStringLiteral("NOME")).wrap(wrapName);
        // The frame spans the whole declared band, so it shows whether a full-height box follows a
        // row that grows.
        r.detail.box({0, 0, 300, kRow}, QColor(), Qt::black, 1);
        r.summary.setHeight(kRow);
        r.summary.label({8, 3, 100, 14}, QStringLiteral("FIM"));
    }
    // Replaces the report's data with a single row, so the faults found belong to that row or the
    // summary.
    Document render(const QString& code, const QString& name)
    {
        Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
        t.addRow({code, name});
        r.setData(std::move(t));
        return r.render();
    }
};

const QString kEan = QStringLiteral("7891234567895");
const QString kLongName = QStringLiteral("REFRIGERANTE DE LARANJA COM GUARANÁ GARRAFA RETORNÁVEL");

// Measures in the default font, which the fields above also keep. Column widths derived from it
// follow whatever font the machine supplies.
double widthOf(const QString& text)
{
    TextMetrics m;
    return m.width(Font{}, text);
}

TEST(ReportTextFit, AColumnHoldingItsWidestValuePasses)
{
    // Rounding up and adding one leaves at least a pixel spare: a text 70.3 wide gets a column of
    // 72, and the name then starts at 88, eight past the column's end.
    const int codeWidth = int(std::ceil(widthOf(kEan))) + 1;
    TwoColumns report(codeWidth, 8 + codeWidth + 8, 400, true);
    const Document d = report.render(kEan, kLongName);
    EXPECT_TRUE(layoutFaults(d).isEmpty()) << layoutFaults(d).join(u'\n').toStdString();
}

TEST(ReportTextFit, ATextWiderThanItsColumnIsFoundCut)
{
    // The code's column ends at 68 and the name starts at 76, so the gap is wide enough and the
    // cut code is the only fault expected.
    TwoColumns report(60, 76, 400, true);
    const QStringList faults = layoutFaults(report.render(kEan, QStringLiteral("ARROZ")));
    // The size is asserted first because the next line indexes the list, which must not be empty.
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("page 1, detail: \"7891234567895\" is cut"))) << faults[0].toStdString();
}

TEST(ReportTextFit, TextsCloserThanTheGapAreFoundRunTogether)
{
    // The code fills its column to the pixel and the name starts at its edge.
    const int codeWidth = int(std::ceil(widthOf(kEan)));
    // With a text 70.3 wide the column is 71 and the name starts at 79, exactly where the code's
    // column ends. The code still fits, so only the missing gap is reported.
    TwoColumns report(codeWidth, 8 + codeWidth, 300, true);
    const QStringList faults = layoutFaults(report.render(kEan, QStringLiteral("ARROZ")));
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("\"7891234567895\" and \"ARROZ\" run together")))
        << faults[0].toStdString();
}

TEST(ReportTextFit, AWrappedTextLengthensItsBandAndWhatFollowsMovesDown)
{
    TwoColumns report(100, 116, 120, true);
    const Document d = report.render(QStringLiteral("1"), kLongName);
    ASSERT_EQ(d.pageCount(), 1);
    const Page& page = d.pages[0];
    // The report defines no headers or footers, so the page holds just the detail row and the
    // summary.
    ASSERT_EQ(page.bands.size(), 2u);
    const PlacedBand& row = page.bands[0];
    const PlacedBand& summary = page.bands[1];
    EXPECT_GT(row.rect.height(), kRow + 20) << "three lines or more at 120 px";
    EXPECT_DOUBLE_EQ(summary.rect.top(), row.rect.bottom());
    // The name's place and the row's frame grew with it.
    const Item& name = page.items[size_t(row.firstItem + 1)];
    // Items of a band are stored in the order they were declared, counted from firstItem: code,
    // name, frame.
    const Item& frame = page.items[size_t(row.firstItem + 2)];
    EXPECT_EQ(name.text, kLongName);
    TextMetrics m;
    // The height is compared with a separate measurement at the same font and width, so the name's
    // rectangle must hold all its wrapped lines.
    EXPECT_GE(name.rect.height(), m.wrapped(Font{}, kLongName, 120).height());
    EXPECT_LE(name.rect.bottom(), row.rect.bottom());
    EXPECT_DOUBLE_EQ(frame.rect.bottom(), row.rect.bottom());
    EXPECT_TRUE(layoutFaults(d).isEmpty()) << layoutFaults(d).join(u'\n').toStdString();
}

TEST(ReportTextFit, AnUnwrappedTextKeepsItsBandAndIsFoundCut)
{
    // Same columns and text as the test above with wrapping off, so the difference in result comes
    // from that flag alone.
    TwoColumns report(100, 116, 120, false);
    const Document d = report.render(QStringLiteral("1"), kLongName);
    EXPECT_DOUBLE_EQ(d.pages[0].bands[0].rect.height(), kRow);
    const QStringList faults = layoutFaults(d);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("is cut"))) << faults[0].toStdString();
}

TEST(ReportTextFit, AWordLongerThanAWrappedColumnIsFoundCut)
{
    // Wrapping is on, but a longer band cannot help when a piece of text without a break is wider
    // than the 40 px column.
    TwoColumns report(100, 116, 40, true);
    const QStringList faults = layoutFaults(report.render(QStringLiteral("1"), QStringLiteral("ALUGUEL-03")));
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].contains(QStringLiteral("\"ALUGUEL-03\" is cut"))) << faults[0].toStdString();
}

// A row that grows past the page's foot opens the next page, as a row of its
// declared height does.
TEST(ReportTextFit, AGrownRowThatDoesNotFitGoesToTheNextPage)
{
    TwoColumns report(100, 116, 120, true);
    Table t({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    for (int i = 0; i < 60; ++i)
        t.addRow({QString::number(i), kLongName});
    // Data is set directly because TwoColumns::render() makes a table of one row. These columns
    // give rows over 40 px high, as shown above, so sixty need more than 2400 px.
    report.r.setData(std::move(t));
    const Document d = report.r.render();
    ASSERT_GT(d.pageCount(), 1);
    // The lowest position a band may reach: the top margin plus the body's height. The small
    // tolerance below absorbs rounding from adding up fractional row heights.
    const double bottom = d.setup.margin() + d.setup.bodyHeight();
    for (const Page& p : d.pages)
        for (const PlacedBand& b : p.bands)
            EXPECT_LE(b.rect.bottom(), bottom + 1e-6);
}

} // namespace
