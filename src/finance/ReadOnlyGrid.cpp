/*
 * Makes a table the user can read but not edit, and refills it with rows of text. The way the
 * columns get their width is chosen once, when the grid is made: an event filter shares out the
 * width, or the header follows the contents. fillGrid keeps no flag for this and reads the choice
 * back from the header.
 */
#include "finance/ReadOnlyGrid.h"

#include "platform/widgets/GridSizing.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// Columns are sized to the grid's width, known only once it is laid out.
class SizeToWidth : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            AutoSizeGridColumns(static_cast<QTableView*>(watched));
        // False lets the grid go on to handle the event itself.
        return false;
    }
};

} // namespace

QTableWidget* readOnlyGrid(const char* name, const QStringList& titles, QWidget* parent, bool fitToWidth)
{
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // The filter is a child of the grid and is destroyed with it.
    if (fitToWidth)
        grid->installEventFilter(new SizeToWidth(grid));
    else
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return grid;
}

void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows, const QList<int>& rightAligned)
{
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[size_t(r)][c]);
            if (rightAligned.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces.
            grid->setItem(r, c, item);
        }
    // Column 0 answers for the whole header, whose mode was set for all columns at once.
    if (grid->horizontalHeader()->sectionResizeMode(0) != QHeaderView::ResizeToContents)
        AutoSizeGridColumns(grid);
}
