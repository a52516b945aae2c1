#pragma once

#include "registers/GridText.h"

#include <QDialog>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace fb {
class Connection;
}
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// A product's grid as the grid dialogs show it: no headers (the titles are
// cells of their own), one cell picked at a time, Tab leaving the grid; its
// key presses go to `filter`.
QTableWidget* newSheetGrid(QWidget* parent, QObject* filter);

// The grid of a product on screen: size titles in row 0, colour titles in
// column 0, cell (size i, colour j) at column i and row j. The registration,
// quantity and stock-view dialogs differ only in what they let the user do.
class GridSheetDialog : public QDialog {
    Q_OBJECT
protected:
    enum class Kind {
        Registration, // titles, quantities, adding and removing sizes and colours
        Quantity,     // titles, quantities, adding sizes and colours
        Stock,        // titles only; the cells show the stock
    };
    GridSheetDialog(Kind kind, const QString& code, fb::Connection& main, QWidget* parent);

    // Reads the product (and for the stock view its ledger); errors reach the caller.
    void load();
    // Writes the titles shown to the product; errors reach the caller.
    void writeTexts();
    std::vector<gridtext::Sheet::Quantity> quantities() const;
    // Reads, shows modally and writes the titles back, telling a failure over
    // `caller`; the quantities typed, or nothing when a read or write failed.
    std::optional<std::vector<gridtext::Sheet::Quantity>> showOnce(QWidget* caller);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Panel { None, Cell, AddSize, AddColour, RemoveSize, RemoveColour };

    void refresh();
    void openCell(int row, int column);
    void openPanel(Panel panel, const QString& caption, const QString& info, const QString& text);
    void openRemoval(Panel panel, const QStringList& titles);
    void confirmPanel();
    void closePanel();
    void useAsDefault();
    void addStockTitle(bool size);

    Kind m_kind;
    QString m_code;
    fb::Connection& m_main;
    gridtext::Sheet m_sheet;
    std::map<std::pair<int, int>, QString> m_stock; // (GCOL, GROW) → balance shown
    QString m_corner;
    int m_stockColumns = 0, m_stockRows = 0;

    Panel m_panel = Panel::None;
    int m_panelRow = 0, m_panelColumn = 0;

    QLabel* Label1 = nullptr; // code
    QLabel* Label2 = nullptr; // name
    QTableWidget* StringGrid1 = nullptr;
    QList<QPushButton*> m_buttons; // disabled while a panel is open
    QFrame* Panel1 = nullptr;
    QLabel* m_panelCaption = nullptr;
    QLabel* m_panelInfo = nullptr;
    QLineEdit* Edit1 = nullptr;
    QListWidget* ListBox1 = nullptr;
};
