#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <vector>

class QStandardItemModel;

// One column of a row grid: its caption, its width (0: as the grid likes) and
// whether it holds a figure (right-aligned).
struct RowGridColumn {
    QString caption;
    int width = 0;
    bool figure = false;
};

// The read-only grid of whole rows every list and document stands on: one row
// chosen at a time, nothing edited in place, no row numbers, the last column
// taking the width left. The arrows walk the rows, Tab leaves the grid for the
// next control, and Enter or a double click on a row tells the window
// (rowEntered); a window that does nothing with a row on Enter lets the key go
// on to itself (its default button), as any list does.
class RowGrid : public QTableView {
    Q_OBJECT
public:
    // Rows of text the grid holds itself, one column per entry.
    explicit RowGrid(const QList<RowGridColumn>& columns, QWidget* parent = nullptr);
    // Over the window's own model (a paged search, a list it fills itself).
    explicit RowGrid(QAbstractItemModel* model, QWidget* parent = nullptr);

    // The rows, one list of texts each in the columns' order, for a grid that
    // holds its rows. The row the user stands on stays current while it is
    // there; which row is current otherwise is the window's to say.
    virtual void showRows(const std::vector<QStringList>& rows);
    QString text(int row, int column) const;
    int rowCount() const;
    // The row the user stands on, or -1.
    int currentRow() const;
    // Makes `row` current and highlights it; -1 leaves no row current.
    void setCurrentRow(int row);

    // `column` takes the width the others leave, instead of the last one.
    void setStretchColumn(int column);
    // Every column as wide as what it shows now, the stretching one still
    // taking what is left.
    void fitColumnsToContents();
    // The columns share the grid's width, sized again whenever the grid is
    // laid out or shown and after new rows, instead of the last one taking
    // what is left (a small register's list).
    void fitColumnsToWidth();

    void setModel(QAbstractItemModel* model) override;

signals:
    void rowEntered(int row);
    void currentRowChanged(int row, int previous);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUp();
    void fitIfAsked();

    QList<RowGridColumn> m_columns;
    QStandardItemModel* m_own = nullptr;
    int m_stretch = -1;
    bool m_fitToWidth = false;
};
