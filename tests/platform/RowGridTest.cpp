/*
 * Tests the read-only row grid on its own, inside a dialog, and over a model supplied by the
 * window. Rows go in through showRows() or sit in the window's model; what comes out is the
 * current row, the currentRowChanged and rowEntered signals, and the column widths. The keyboard
 * and mouse tests need GridOnDialog, since whether Enter and Tab reach the rest of the window
 * shows only with a default button and another field beside the grid.
 */
#include "platform/widgets/RowGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

const std::vector<QStringList> kRows = {{QStringLiteral("1"), QStringLiteral("ARROZ"), QStringLiteral("25,90")},
                                        {QStringLiteral("2"), QStringLiteral("FEIJAO"), QStringLiteral("8,50")},
                                        {QStringLiteral("3"), QStringLiteral("CAFE"), QStringLiteral("19,00")}};

// Three kinds of column: one with a width of 80, one with a title alone, and one whose last flag
// aligns its figures to the right.
QList<RowGridColumn> columns()
{
    return {{QStringLiteral("CODIGO"), 80}, {QStringLiteral("NOME")}, {QStringLiteral("VALOR"), 0, true}};
}

// The grid on a dialog with a default button and a field after it, as the
// windows hold it.
struct GridOnDialog {
    // Takes over a grid made with new: setParent() makes the dialog its owner, and the dialog, a
    // member here, deletes it with the other widgets. The grid joins the dialog before the line
    // edit, which makes the line edit the next stop for Tab.
    explicit GridOnDialog(RowGrid* g) : grid(g)
    {
        auto* layout = new QVBoxLayout(&dialog);
        grid->setParent(&dialog);
        layout->addWidget(grid);
        next = new QLineEdit(&dialog);
        layout->addWidget(next);
        ok = new QPushButton(QStringLiteral("OK"), &dialog);
        // A dialog's default button is pressed by an Enter that the focused widget does not use
        // up.
        ok->setDefault(true);
        layout->addWidget(ok);
        // Closes the dialog with Accepted, which is how a test can tell that the button was
        // pressed.
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
        dialog.activateWindow();
        grid->setFocus();
    }

    QDialog dialog;
    RowGrid* grid;
    QLineEdit* next = nullptr;
    QPushButton* ok = nullptr;
};

TEST(RowGrid, HoldsWholeRowsReadOnlyWithTheFiguresToTheRight)
{
    RowGrid grid(columns());
    grid.showRows(kRows);

    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("FEIJAO"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("VALOR"));
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // No alignment is set for a text column, so the view falls back on its own default.
    EXPECT_FALSE(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).isValid());
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    EXPECT_TRUE(grid.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(grid.currentRow(), -1) << "which row is current is the window's to say";
}

TEST(RowGrid, ARefreshKeepsTheRowStoodOnWhileItIsThere)
{
    RowGrid grid(columns());
    grid.showRows(kRows);
    // The spy starts before the first move, so later counts include that one signal.
    QSignalSpy moved(&grid, &RowGrid::currentRowChanged);
    grid.setCurrentRow(1);
    ASSERT_EQ(moved.size(), 1);
    // The signal carries the new row first and the row left behind second; -1 means there was
    // none.
    EXPECT_EQ(moved.front().at(0).toInt(), 1);
    EXPECT_EQ(moved.front().at(1).toInt(), -1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, {}));

    // Row 1 is still there but its name and value are new, so the test can tell a kept position
    // from rows that were not replaced.
    grid.showRows({kRows[0], {QStringLiteral("2"), QStringLiteral("FEIJAO PRETO"), QStringLiteral("9,00")}, kRows[2]});
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("FEIJAO PRETO"));
    EXPECT_EQ(moved.size(), 1) << "a refresh moves nothing";

    // With one row left, row 1 cannot stay current. Which row takes its place is left open.
    grid.showRows({kRows[0]});
    EXPECT_NE(grid.currentRow(), 1) << "the row went with the refresh";
    // Passing -1 leaves the grid with no current row.
    grid.setCurrentRow(-1);
    EXPECT_EQ(grid.currentRow(), -1);
}

// Enter on a row goes to the window that acts on rows, and only to it; a
// window that does nothing with a row on Enter has the key itself.
TEST(RowGrid, EnterTellsTheWindowThatActsOnARowOrGoesOnToTheWindow)
{
    // Each pass builds its own dialog, because in the second one Enter closes it.
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "a window acting on rows" : "a window without a row action");
        GridOnDialog d(new RowGrid(columns()));
        d.grid->showRows(kRows);
        d.grid->setCurrentRow(0);
        // The dialog must be active, or focusWidget() would not give the grid.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
        ASSERT_EQ(QApplication::focusWidget(), d.grid);
        QList<int> entered;
        if (listening)
            QObject::connect(d.grid, &RowGrid::rowEntered, &d.dialog, [&](int row) { entered << row; });

        // Moving from row 0 to row 1 first shows that Enter reports the row stood on now, not the
        // one set by code.
        QTest::keyClick(d.grid, Qt::Key_Down);
        EXPECT_EQ(d.grid->currentRow(), 1);
        QTest::keyClick(d.grid, Qt::Key_Return);

        if (listening) {
            EXPECT_EQ(entered, QList<int>{1});
            EXPECT_TRUE(d.dialog.isVisible()) << "the default button was not pressed";
        } else {
            // A dialog that was never closed has the result Rejected, so Accepted can come only
            // from the button.
            EXPECT_EQ(d.dialog.result(), QDialog::Accepted) << "the default button took Enter";
        }
    }
}

TEST(RowGrid, ADoubleClickEntersTheRowAndTabLeavesTheGrid)
{
    GridOnDialog d(new RowGrid(columns()));
    d.grid->showRows(kRows);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
    QSignalSpy entered(d.grid, &RowGrid::rowEntered);

    // visualRect() is in the viewport's coordinates, so the clicks below are sent to the viewport
    // and not to the grid.
    const QRect cell = d.grid->visualRect(d.grid->model()->index(2, 1));
    // As the window system sends it: the press of the first click, then the double click.
    QTest::mouseClick(d.grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(d.grid->viewport(), Qt::LeftButton, {}, cell.center());
    // One signal for the whole sequence: the single click before the double click does not enter
    // the row.
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.front().front().toInt(), 2);

    d.grid->setFocus();
    // By default a Qt table view uses Tab to go from cell to cell; here it has to move on to the
    // next field.
    QTest::keyClick(d.grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.next);
}

// A window's own model (a paged search, a list it fills) gets the same grid.
TEST(RowGrid, OverTheWindowsOwnModelItIsTheSameGrid)
{
    // Declared before the grid, so it is destroyed after the grid that shows it.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("TITULO"), QStringLiteral("CLIENTE")});
    for (const char* title : {"A1", "A2"})
        model.appendRow({new QStandardItem(QString::fromLatin1(title)), new QStandardItem(QStringLiteral("MARIA"))});
    RowGrid grid(&model);
    QSignalSpy moved(&grid, &RowGrid::currentRowChanged);

    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("A2"));
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
    grid.setCurrentRow(1);
    EXPECT_EQ(moved.size(), 1);
    grid.showRows(kRows); // rows are the model's to hold
    // kRows has three rows, so a count still at 2 shows that the call left the model alone.
    EXPECT_EQ(grid.rowCount(), 2);

    grid.setStretchColumn(0);
    grid.fitColumnsToContents();
    // Another column now takes the spare width, so the last one must give it up. Fitting to the
    // contents afterwards must not undo that.
    EXPECT_FALSE(grid.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

TEST(RowGrid, ColumnsFittedToTheWidthShareItWholeAsTheGridIsResized)
{
    RowGrid grid(columns());
    // Asked for once, before there are rows or a visible window, and it has to hold through both
    // resizes below.
    grid.fitColumnsToWidth();
    grid.showRows(kRows);
    grid.show();
    for (const int width : {400, 700}) {
        grid.resize(width, 200);
        QApplication::processEvents();
        const int used = grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2);
        // The total is compared with the viewport, which is narrower than the grid by its frame
        // and any scroll bar. Three pixels are allowed for widths being whole numbers.
        EXPECT_NEAR(used, grid.viewport()->width(), 3) << width;
    }
}

} // namespace
