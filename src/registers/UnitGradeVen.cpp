/*
 * Shows the stock of a grid product as a table, sizes across and colours down, and lets the
 * operator pick one cell. choose builds the dialog, load fills it from the product row and the
 * ledger, and pick stores the cell and accepts, which ends exec. choose then reads the stored cell
 * and adds its titles; run and pickGridCell are thin entries over it. Cells count from 1, because
 * row 0 and column 0 hold the titles.
 */
#include "registers/UnitGradeVen.h"
#include "store/ProductRows.h"

#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "registers/GridPicker.h"
#include "registers/GridSheetDialog.h"
#include "registers/GridText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Leaving out Qt::ItemIsEditable keeps a double click from opening an editor, so it is free to
// mean a pick.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QString stockText(Currency value)
{
    return formatNumber(QStringLiteral("0.###"), value);
}

} // namespace

TFormGradeVen::TFormGradeVen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGradeVen"));
    setWindowTitle(QStringLiteral("Consulta Grade Estoque"));
    setModal(true);
    resize(640, 400);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(Label1);
    layout->addWidget(Label2);

    // The title row and column are cells of their own, as the ledger numbers
    // sizes and colours from 1 beside them.
    StringGrid1 = newSheetGrid(this, this);
    layout->addWidget(StringGrid1, 1);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TFormGradeVen::pick);

    paintHouseBackground(this, houseColoursFor(this).background);
}

void TFormGradeVen::load(fb::Connection& db, const QString& code)
{
    // Without a product row the titles stay empty and the code asked for is shown, but the ledger
    // is still read, so its balances can appear untitled.
    const auto product = productrows::gridProduct(db, code.trimmed());
    m_sizes = product ? gridtext::decode(product->gradeCol) : QStringList();
    m_colours = product ? gridtext::decode(product->gradeRow) : QStringList();
    Label1->setText(product ? product->codigo.trimmed() : code.trimmed());
    Label2->setText(product ? product->nome : QString());

    const GridStock stock = readGridStock(db, code);
    // Stock kept in a cell the titles no longer reach is still shown.
    const int columns = std::max(int(m_sizes.size()), stock.columns) + 1;
    // The extra one is the title row: two colours with stock.rows at 4 give max(2, 4) + 1 = 5
    // rows, numbered 0 to 4.
    const int rows = std::max(int(m_colours.size()), stock.rows) + 1;
    StringGrid1->clear();
    StringGrid1->setColumnCount(columns);
    StringGrid1->setRowCount(rows);
    // Every cell gets an item first, because the loops below write through item(), which is null
    // where none was set.
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            StringGrid1->setItem(r, c, readOnlyItem(QString()));
    for (int i = 0; i < m_sizes.size(); ++i)
        StringGrid1->item(0, i + 1)->setText(m_sizes[i]);
    for (int j = 0; j < m_colours.size(); ++j)
        StringGrid1->item(j + 1, 0)->setText(m_colours[j]);
    // The ledger key is size then colour, while item() takes the row first: key (3, 2) lands in
    // row 2, column 3.
    for (const auto& [cell, balance] : stock.cells)
        StringGrid1->item(cell.second, cell.first)->setText(stockText(balance));
    if (stock.corner)
        StringGrid1->item(0, 0)->setText(stockText(*stock.corner));
    if (columns > 1 && rows > 1)
        StringGrid1->setCurrentCell(1, 1);
}

void TFormGradeVen::pick(int row, int column)
{
    // The corner and the titles name no cell.
    if (row < 1 || column < 1)
        return;
    // The size goes first, the reverse of the arguments. m_picked is set nowhere else, so an unset
    // value means the dialog closed without a pick.
    m_picked = GridCell{column, row};
    accept();
}

bool TFormGradeVen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a cell picks it as a double click does, for the operator at the keyboard.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick(StringGrid1->currentRow(), StringGrid1->currentColumn());
            // The key is consumed even on a title, where pick does nothing, so it goes no further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TFormGradeVen::cellTitle(const GridCell& cell) const
{
    // Cell (2, 1) joins m_sizes[1] and m_colours[0]. value() gives an empty string past the end of
    // a list, and the trim drops the joining space left over.
    return trimText(m_sizes.value(cell.gcol - 1) + u' ' + m_colours.value(cell.grow - 1));
}

std::optional<GridPick> TFormGradeVen::choose(fb::Connection& db, const QString& code, QWidget* parent)
{
    TFormGradeVen dialog(parent);
    try {
        dialog.load(db, code);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar a grade do produto."), e, parent);
        return std::nullopt;
    }
    // Replaces the product's own code, put there by load, with the code the caller asked for.
    dialog.Label1->setText(code.trimmed());
    dialog.exec();
    if (const auto cell = dialog.picked())
        return GridPick{*cell, dialog.cellTitle(*cell)};
    return std::nullopt;
}

std::optional<GridCell> TFormGradeVen::run(const QString& code, fb::Connection& main, QWidget* parent)
{
    if (const auto pick = choose(main, code, parent))
        return pick->cell;
    return std::nullopt;
}

std::optional<GridPick> pickGridCell(fb::Connection& db, const QString& code, QWidget* parent)
{
    return TFormGradeVen::choose(db, code, parent);
}
