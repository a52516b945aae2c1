/*
 * Checks the dialog that shows a product's stock by size and colour and lets the operator pick one
 * cell. Tests write ledger rows to ESTFIC, then either load the dialog and read its cells
 * directly, or open it through choose or run while a watcher handler acts as the operator. choose
 * gives the cell with its title and run the cell alone; both give nothing when the dialog is
 * closed without a pick. The last test covers the decoding of title texts, without a dialog.
 */
#include "registers/GridText.h"
#include "registers/UnitGradeVen.h"

#include "support/FormTesting.h"
#include "support/Money.h"
#include "support/StoreTest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace testing_support;

namespace {

// A shirt in sizes P, M, G and colours AZUL, PRETO, with its ledger.
class GradeVen : public StoreTest {
protected:
    GradeVen()
    {
        // Sizes take columns 1 to 3 and colours rows 1 and 2; row 0 and column 0 are left for the
        // titles.
        product({.id = 1,
                 .code = QStringLiteral("000500"),
                 .name = QStringLiteral("CAMISA POLO"),
                 .price = money("59,90"),
                 .grid = true,
                 .gridColumns = QStringLiteral("4@P@M@G@\r\n"),
                 .gridRows = QStringLiteral("3@AZUL@PRETO@\r\n")});
    }

    // A ledger row; a cell number of -1 is left empty.
    void ledger(const QString& code, int gcol, int grow, const char* in, const char* out)
    {
        // GCOL carries the size and GROW the colour, so a call with 3, 1 concerns G AZUL, shown at
        // row 1, column 3.
        main.execute(QStringLiteral("INSERT INTO ESTFIC (CODIGO, DATA, ENTRADA, SAIDA, GCOL, GROW) "
                                    "VALUES (:C, CURRENT_DATE, :E, :S, :GC, :GR)"),
                     {{QStringLiteral("C"), code},
                      {QStringLiteral("E"), money(in)},
                      {QStringLiteral("S"), money(out)},
                      {QStringLiteral("GC"), gcol < 0 ? fb::Value() : fb::Value(gcol)},
                      {QStringLiteral("GR"), grow < 0 ? fb::Value() : fb::Value(grow)}});
    }

    static QString cell(TFormGradeVen& dialog, int row, int column)
    {
        // A missing item is told apart from an empty one, which matters for the cells expected to
        // read "".
        const QTableWidgetItem* item = child<QTableWidget>(dialog, "StringGrid1")->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    static void doubleClick(QTableWidget* grid, int row, int column)
    {
        // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to
        // the table itself. The cell must have an item to aim at.
        const QRect r = grid->visualItemRect(grid->item(row, column));
        // As the window system sends it: a click, then the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

};

TEST_F(GradeVen, CellsShowEntriesLessExitsUnderTheirTitles)
{
    // G AZUL gets 5 less 2 and shows 3. P PRETO gets 2 less 2 and shows "0", while P AZUL, without
    // a row, stays empty.
    ledger(QStringLiteral("000500"), 3, 1, "5", "0");
    ledger(QStringLiteral("000500"), 3, 1, "0", "2");
    ledger(QStringLiteral("000500"), 2, 2, "1,5", "0");
    ledger(QStringLiteral("000500"), 1, 2, "2", "2");
    // Rows naming no cell, or half of one, count in the corner, never over a title.
    ledger(QStringLiteral("000500"), -1, -1, "4", "0");
    // With this row and the next, the corner comes to 4 - 1 + 1 = 4. Cell numbers of 0 count as
    // naming no cell, just like empty ones.
    ledger(QStringLiteral("000500"), 0, 0, "0", "1");
    ledger(QStringLiteral("000500"), 2, -1, "1", "0");
    // If the product filter failed, this 50 would turn up in P AZUL, which is expected to be
    // empty.
    ledger(QStringLiteral("000999"), 1, 1, "50", "0"); // another product
    // A size no longer titled still shows what it holds.
    ledger(QStringLiteral("000500"), 4, 1, "7", "0");

    TFormGradeVen dialog;
    dialog.load(main, QStringLiteral("000500"));
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("000500"));
    EXPECT_EQ(child<QLabel>(dialog, "Label2")->text(), QStringLiteral("CAMISA POLO"));
    // One title column, three sizes and the untitled fourth one make 5; the product's titles alone
    // would give 4.
    ASSERT_EQ(child<QTableWidget>(dialog, "StringGrid1")->columnCount(), 5);
    ASSERT_EQ(child<QTableWidget>(dialog, "StringGrid1")->rowCount(), 3);

    const struct {
        int row, column;
        const char* text;
    } cases[] = {
        {0, 0, "4"},     {0, 1, "P"},     {0, 2, "M"}, {0, 3, "G"}, {0, 4, ""},
        {1, 0, "AZUL"},  {2, 0, "PRETO"},
        {1, 3, "3"},     {2, 2, "1,5"},   {2, 1, "0"}, {1, 1, ""},  {1, 4, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(dialog, c.row, c.column), QString::fromUtf8(c.text)) << c.row << "," << c.column;
}

TEST_F(GradeVen, ADoubleClickOnACellPicksItAndTheCloseBoxPicksNothing)
{
    ledger(QStringLiteral("000500"), 3, 1, "5", "2");
    int titleClicks = 0;
    // The handler captures this by reference, so it is registered once and each call to choose is
    // steered by setting the value beforehand.
    enum { Cell, Title, Close, Key } how = Cell;
    watcher.handle(QStringLiteral("FormGradeVen"), [&](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        if (how == Title) {
            // A title names no cell: the dialog stays open.
            doubleClick(grid, 0, 3);
            doubleClick(grid, 1, 0);
            // Counted after both double clicks, one on a size title and one on a colour title, so
            // neither may have closed the dialog.
            titleClicks += w->isVisible() ? 1 : 0;
            w->close();
        } else if (how == Close) {
            w->close();
        } else if (how == Key) {
            // The operator at the keyboard picks the cell under the cursor with Enter.
            grid->setCurrentCell(2, 1);
            // Row 2, column 1 has no ledger row: an empty cell can be picked as well.
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            doubleClick(grid, 1, 3);
        }
    });

    const auto picked = TFormGradeVen::choose(main, QStringLiteral("000500"), nullptr);
    ASSERT_TRUE(picked.has_value());
    // The cell names the size first, so row 1, column 3 on screen comes back as {3, 1}; the title
    // follows the same order.
    EXPECT_EQ(picked->cell, (GridCell{3, 1}));
    EXPECT_EQ(picked->title, QStringLiteral("G AZUL"));

    how = Title;
    EXPECT_FALSE(TFormGradeVen::choose(main, QStringLiteral("000500"), nullptr).has_value());
    EXPECT_EQ(titleClicks, 1);

    how = Close;
    EXPECT_FALSE(TFormGradeVen::choose(main, QStringLiteral("000500"), nullptr).has_value());

    how = Key;
    const auto typed = TFormGradeVen::choose(main, QStringLiteral("000500"), nullptr);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->cell, (GridCell{1, 2}));
    EXPECT_EQ(typed->title, QStringLiteral("P PRETO"));
    // choose was called four times, and each call showed one window.
    EXPECT_EQ(watcher.windowsSeen(), 4);
}

TEST_F(GradeVen, RunShowsTheCellsBalanceAndGivesThePickedCellOrNothing)
{
    ledger(QStringLiteral("000500"), 3, 1, "5", "0");
    ledger(QStringLiteral("000500"), 3, 1, "0", "2");
    QString shown;
    bool pick = true;
    watcher.handle(QStringLiteral("FormGradeVen"), [&](QWidget* w) {
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        // Copied inside the handler, because the grid is no longer at hand once run has returned.
        shown = grid->item(1, 3)->text();
        if (pick)
            doubleClick(grid, 1, 3);
        else
            w->close();
    });

    EXPECT_EQ(TFormGradeVen::run(QStringLiteral("000500"), main, nullptr), (GridCell{3, 1}));
    EXPECT_EQ(shown, QStringLiteral("3"));

    pick = false;
    EXPECT_EQ(TFormGradeVen::run(QStringLiteral("000500"), main, nullptr), std::nullopt);
}

TEST_F(GradeVen, GridTitlesReadEveryPositionBeforeTheClosingOne)
{
    // The leading number less one says how many titles to read: "1@" gives none, and "2@@" gives
    // one that is empty. Without a readable number in front, as in "x@P@" or "@P@", there are no
    // titles at all.
    const struct {
        const char* definition;
        QStringList titles;
    } cases[] = {
        {"4@P@M@G@\r\n", {"P", "M", "G"}},
        {"1@\r\n", {}},
        {"3@P@M", {"P", ""}}, // no closing "@": the last title reads empty
        {"2@@\r\n", {""}},
        {"x@P@", {}},
        {"@P@", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gridtext::decode(QString::fromUtf8(c.definition)), c.titles) << c.definition;
}

} // namespace
