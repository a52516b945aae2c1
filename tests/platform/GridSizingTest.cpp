/*
 * Checks how a grid's width is shared among its columns, first as plain arithmetic over a table of
 * cases, then on a live QTableWidget. In the live tests makeGrid builds and shows the grid and
 * measures the natural width of its common title; AutoSizeGridColumns then sizes the columns, and
 * the widths are compared with that measure. A column's weight travels in its header item under
 * FieldSizeRole, so the header items must be in place before the sizing call.
 */
#include "platform/widgets/GridSizing.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <numeric>

namespace {

TEST(DistributeGridWidth, SharesTheSpareWidthByFieldSize)
{
    const struct {
        const char* name;
        std::vector<int> widths, shares;
        int spare, evenTotal;
        std::vector<int> expected;
    } cases[] = {
        {"proportional", {50, 60, 70}, {1, 3, 0}, 100, 0, {75, 135, 70}},
        {"remainder is dropped", {10, 10, 10}, {1, 1, 1}, 10, 0, {13, 13, 13}},
        {"negative spare narrows, truncating toward zero", {50, 60, 70}, {1, 3, 0}, -10, 0, {48, 53, 70}},
        {"no shares: even split of the total", {50, 60}, {0, 0}, 999, 301, {150, 150}},
        {"no columns", {}, {}, 100, 100, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistributeGridWidth(c.widths, c.shares, c.spare, c.evenTotal), c.expected) << c.name;
}

// A grid whose column titles all read the same, so every column's natural width is equal.
class GridFixture : public ::testing::Test {
protected:
    void makeGrid(const std::vector<QVariant>& fieldSizes, int width)
    {
        grid.setColumnCount(int(fieldSizes.size()));
        grid.setRowCount(3);
        for (int c = 0; c < int(fieldSizes.size()); ++c) {
            auto* item = new QTableWidgetItem(QStringLiteral("Nome"));
            // An invalid QVariant leaves the role unset, which is not the same as 0: a column
            // without the role takes a share of 1, one with 0 takes none.
            if (fieldSizes[size_t(c)].isValid())
                item->setData(FieldSizeRole, fieldSizes[size_t(c)]);
            grid.setHorizontalHeaderItem(c, item);
        }
        grid.resize(width, 200);
        // Qt holds back the resize of a hidden widget, so the grid is shown before a test reads
        // the width of its viewport.
        grid.show();
        // The title plus a letter, or the header's own width for it when that is wider.
        natural = std::max(QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("NomeA")),
                           grid.horizontalHeader()->sectionSizeHint(0));
    }

    int columnTotal() const
    {
        int total = 0;
        for (int c = 0; c < grid.columnCount(); ++c)
            total += grid.columnWidth(c);
        return total;
    }

    QTableWidget grid;
    // Set by makeGrid, and valid only for columns that keep the title "Nome".
    int natural = 0;
};

TEST_F(GridFixture, TextColumnsTakeTheRoomLeftInProportion)
{
    // A text field of 10, one of 30, a number field, and a column with no field (counts as 1).
    makeGrid({10, 30, 0, QVariant()}, 600);
    AutoSizeGridColumns(&grid);

    // Measured on the viewport and not on the 600 asked for, because the frame and the row header
    // take part of that.
    const int spare = grid.viewport()->width() - 4 * natural;
    ASSERT_GT(spare, 0);
    EXPECT_EQ(grid.columnWidth(2), natural) << "a number column keeps its title width";
    // 41 is 10 + 30 + 0 + 1. The product comes before the division, so each column loses less than
    // one pixel.
    EXPECT_EQ(grid.columnWidth(0) - natural, spare * 10 / 41);
    EXPECT_EQ(grid.columnWidth(1) - natural, spare * 30 / 41);
    EXPECT_EQ(grid.columnWidth(3) - natural, spare * 1 / 41);
    // The columns fill the grid, short only of the division's remainders.
    EXPECT_LE(columnTotal(), grid.viewport()->width());
    EXPECT_GT(columnTotal(), grid.viewport()->width() - 4);
}

TEST_F(GridFixture, AllNumberColumnsShareTheGridEvenly)
{
    makeGrid({0, 0, 0}, 500);
    AutoSizeGridColumns(&grid);

    // The even split starts from the grid's full 500 pixels less the width of six letters, not
    // from the viewport.
    const int expected = (500 - QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("AAAAAA"))) / 3;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.columnWidth(c), expected) << c;
}

TEST_F(GridFixture, NarrowGridNarrowsTextColumnsButKeepsThemVisible)
{
    makeGrid({40, 0, 0}, 120);
    AutoSizeGridColumns(&grid);

    EXPECT_LT(grid.columnWidth(0), natural);
    // The floor is the header's minimum section size, unless the natural width is smaller still.
    EXPECT_GE(grid.columnWidth(0), std::min(natural, grid.horizontalHeader()->minimumSectionSize()));
    EXPECT_EQ(grid.columnWidth(1), natural);
}

TEST_F(GridFixture, NeitherATitleNorAValueInSightIsCut)
{
    makeGrid({0, 0, 40}, 700);
    const struct {
        int column;
        const char* title;
        const char* value;
    } cases[] = {
        {0, "NOTA", "500000123456"},         // a number wider than its title
        {1, "ACRESCIMO", "0,00"},            // a title wider than its values
        {2, "CLIENTE", "JOAQUINA DAS DORES"}, // a text column
    };
    for (const auto& c : cases) {
        grid.setHorizontalHeaderItem(c.column, new QTableWidgetItem(QString::fromLatin1(c.title)));
        // The new header item replaces the one from makeGrid and its role data with it, so the
        // field size has to be set again.
        grid.horizontalHeaderItem(c.column)->setData(FieldSizeRole, c.column == 2 ? 40 : 0);
        grid.setItem(1, c.column, new QTableWidgetItem(QString::fromLatin1(c.value)));
    }
    AutoSizeGridColumns(&grid);
    for (const auto& c : cases) {
        EXPECT_GE(grid.columnWidth(c.column), grid.horizontalHeader()->sectionSizeHint(c.column)) << c.title;
        // QTableView overrides sizeHintForColumn as protected; through the base class it can be
        // called.
        EXPECT_GE(grid.columnWidth(c.column), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(c.column))
            << c.value;
    }
}

TEST_F(GridFixture, HiddenColumnsAreLeftAlone)
{
    makeGrid({10, 10, 0}, 600);
    grid.setColumnHidden(1, true);
    AutoSizeGridColumns(&grid);

    // Column 0 is the only visible column with a share, so it takes the whole spare width. If the
    // hidden column's 10 still counted, it would get half.
    const int spare = grid.viewport()->width() - 2 * natural;
    EXPECT_EQ(grid.columnWidth(0) - natural, spare);
    EXPECT_TRUE(grid.isColumnHidden(1));
}

} // namespace
