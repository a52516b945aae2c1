#pragma once

#include "registers/GridStock.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

namespace fb {
class Connection;
}
class QLabel;
class QTableWidget;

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
