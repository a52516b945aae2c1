/*
 * Shows rows read-only and reports the user's moves and choices as signals. The grid either fills
 * an item model of its own through showRows or stands over a model passed in, for which showRows
 * does nothing. Both constructors call setUp and then setModel, which links the selection model to
 * currentRowChanged. Once fitColumnsToWidth has been called, new rows, resizes and shows each
 * repeat the fit.
 */
#include "platform/widgets/RowGrid.h"

#include "platform/widgets/GridSizing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QStandardItemModel>

RowGrid::RowGrid(const QList<RowGridColumn>& columns, QWidget* parent)
    : QTableView(parent), m_columns(columns), m_own(new QStandardItemModel(0, int(columns.size()), this))
{
    QStringList titles;
    for (const RowGridColumn& c : columns)
        titles << c.caption;
    m_own->setHorizontalHeaderLabels(titles);
    setUp();
    setModel(m_own);
    // Widths come after setModel, because the header has no sections to size before it has a
    // model.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
}

RowGrid::RowGrid(QAbstractItemModel* model, QWidget* parent) : QTableView(parent)
{
    setUp();
    setModel(model);
}

void RowGrid::setUp()
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the grid; the arrows walk it
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // A double click reports the row under the mouse, and unlike Enter it does so without checking
    // for a receiver.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { emit rowEntered(i.row()); });
}

// A new model brings a new selection model, so the link to currentRowChanged has to be made again
// here; -1 stands for no row on either side.
void RowGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (!selectionModel())
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                emit currentRowChanged(current.isValid() ? current.row() : -1,
                                       previous.isValid() ? previous.row() : -1);
            });
}

void RowGrid::showRows(const std::vector<QStringList>& rows)
{
    if (!m_own)
        return;
    // Resized and refilled in place, so the current row survives a refresh.
    m_own->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < m_columns.size(); ++c) {
            // A row with too few texts gets empty cells, and texts beyond the last column are
            // ignored.
            auto* item = new QStandardItem(rows[size_t(r)].value(c));
            item->setEditable(false);
            if (m_columns[c].figure)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The model takes ownership of the item and deletes the one it replaces.
            m_own->setItem(r, c, item);
        }
    fitIfAsked();
}

QString RowGrid::text(int row, int column) const
{
    return model() ? model()->index(row, column).data().toString() : QString();
}

int RowGrid::rowCount() const
{
    return model() ? model()->rowCount() : 0;
}

int RowGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void RowGrid::setCurrentRow(int row)
{
    // An invalid index clears the current row, so a negative row leaves none.
    setCurrentIndex(row >= 0 && model() ? model()->index(row, 0) : QModelIndex());
}

void RowGrid::setStretchColumn(int column)
{
    // Kept so that fitColumnsToContents can set the stretch again. The column must already exist
    // in the model, since the resize mode is set on an existing header section.
    m_stretch = column;
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void RowGrid::fitColumnsToContents()
{
    resizeColumnsToContents();
    if (m_stretch >= 0)
        horizontalHeader()->setSectionResizeMode(m_stretch, QHeaderView::Stretch);
}

void RowGrid::fitColumnsToWidth()
{
    m_fitToWidth = true;
    horizontalHeader()->setStretchLastSection(false);
    fitIfAsked();
}

// Does nothing until fitColumnsToWidth sets the flag, so other grids keep their column widths
// through resizes and refreshes.
void RowGrid::fitIfAsked()
{
    if (m_fitToWidth)
        AutoSizeGridColumns(this);
}

void RowGrid::keyPressEvent(QKeyEvent* event)
{
    static const QMetaMethod entered = QMetaMethod::fromSignal(&RowGrid::rowEntered);
    // Enter is consumed only when something is connected to rowEntered; otherwise it takes the
    // base class's normal path. With no current row, the receiver gets -1 and must allow for it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isSignalConnected(entered)) {
        emit rowEntered(currentRow());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RowGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitIfAsked();
}

// Fits again on showing, so a grid filled while hidden gets its widths once it is visible.
void RowGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    fitIfAsked();
}
