#pragma once

#include "platform/money/Currency.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace fb {
class Connection;
}
class QLabel;
class QTableWidget;

// A cell of a product's size and colour grid: size column and colour row,
// both counted from 1.
struct GridCell {
    int gcol = 0;
    int grow = 0;
    bool operator==(const GridCell&) const = default;
};

// A picked cell with its size and colour titles joined by a blank ("M AZUL").
struct GridPick {
    GridCell cell;
    QString title;
};

// A product's stock per grid cell, as the ledger gives it.
struct GridStock {
    std::map<std::pair<int, int>, Currency> cells; // (GCOL, GROW) → entries − exits
    std::optional<Currency> corner;                // rows that name no cell, summed
    int columns = 0;                               // highest GCOL among the cells
    int rows = 0;                                  // highest GROW among the cells
};

// Entries minus exits of the product's ledger, per cell. A row with no cell,
// or half a cell, counts in the corner rather than under a title.
GridStock readGridStock(fb::Connection& db, const QString& code);

// "Consulta Grade Estoque": the stock of every size and colour of a grid
// product; a double click on a cell picks it and closes, the close box
// closes without a pick.
class TFormGradeVen : public QDialog {
    Q_OBJECT
public:
    explicit TFormGradeVen(QWidget* parent = nullptr);

    // Reads the product and its ledger into the grid; database errors reach the caller.
    void load(fb::Connection& db, const QString& code);

    std::optional<GridCell> picked() const { return m_picked; }
    // The size and colour titles of a cell, trimmed; empty past the titles.
    QString cellTitle(const GridCell& cell) const;

    // Shows the dialog for the product and gives the cell picked, or nothing
    // when it was closed without one. A database error is shown and picks nothing.
    static std::optional<GridPick> choose(fb::Connection& db, const QString& code, QWidget* parent);
    // The same, for callers that need the cell alone.
    static std::optional<GridCell> run(const QString& code, fb::Connection& main, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(int row, int column);

    QLabel* Label1 = nullptr; // product code
    QLabel* Label2 = nullptr; // product name
    QTableWidget* StringGrid1 = nullptr;

    std::optional<GridCell> m_picked;
    QStringList m_sizes;
    QStringList m_colours;
};
