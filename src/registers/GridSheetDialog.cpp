/*
 * Shows a product's grid of sizes (columns) and colours (rows) in a modal dialog and edits it
 * through one inline panel. showOnce drives it in a fixed order: load fills m_sheet and, for
 * stock, the balances; exec runs the dialog; writeTexts stores the titles; quantities hands back
 * what was typed. Changes go to m_sheet first, and refresh then rebuilds the table from it, so the
 * table itself holds no state of its own. m_panel tells which edit is open, and confirmPanel uses
 * it to choose what to change.
 */
#include "registers/GridSheetDialog.h"

#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/uMensagem.h"
#include "registers/GridStock.h"
#include "registers/Products.h"
#include "registers/Quantity.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kNotANumber = QStringLiteral(" valor deve ser numerico    ");

// autoDefault is off because QDialog would otherwise press such a button on Enter, while here
// Enter belongs to the grid, the list and Edit1.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Both headers are hidden because row 0 and column 0 are ordinary cells that carry the titles.
// Editing in place is off, so a value can change only through the panel, where it is checked. The
// filter receives the grid's key presses, and with Tab navigation off, Tab moves on to the buttons
// instead of the next cell.
QTableWidget* newSheetGrid(QWidget* parent, QObject* filter)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->installEventFilter(filter);
    return grid;
}

// Only builds the widgets and reads nothing from the database, so the grid stays empty until load
// runs. The kind decides which side buttons exist and what the size and colour buttons do.
GridSheetDialog::GridSheetDialog(Kind kind, const QString& code, fb::Connection& main, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_code(code.trimmed()), m_main(main)
{
    setModal(true);
    resize(760, 500);
    auto* layout = new QVBoxLayout(this);

    if (kind == Kind::Stock) {
        auto* title = new QLabel(QStringLiteral("Grade de Produto"), this);
        title->setObjectName(QStringLiteral("LabelTitulo"));
        QFont f = title->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        title->setFont(f);
        layout->addWidget(title);
    }
    auto* product = new QHBoxLayout;
    Label1 = new QLabel(m_code, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    product->addWidget(Label1);
    product->addSpacing(16);
    product->addWidget(Label2, 1);
    layout->addLayout(product);

    auto* body = new QHBoxLayout;
    StringGrid1 = newSheetGrid(this, this);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &GridSheetDialog::openCell);
    body->addWidget(StringGrid1, 1);

    auto* side = new QVBoxLayout;
    if (kind != Kind::Stock) {
        auto* padrao = button(QStringLiteral("Usar como padrão"), "BtPadrao", this);
        connect(padrao, &QPushButton::clicked, this, &GridSheetDialog::useAsDefault);
        side->addWidget(padrao);
        // m_buttons gathers the side buttons that openPanel disables and closePanel enables again;
        // a new side button that changes the sheet has to be added here too.
        m_buttons << padrao;
    }
    // The lambdas read the titles from m_sheet at the click, so the list offered matches the sheet
    // as edited so far.
    if (kind == Kind::Registration) {
        auto* removeSize = button(QStringLiteral("− Tamanho"), "BtTiraTamanho", this);
        auto* removeColour = button(QStringLiteral("− Cor"), "BtTiraCor", this);
        connect(removeSize, &QPushButton::clicked, this,
                [this] { openRemoval(Panel::RemoveSize, m_sheet.sizes()); });
        connect(removeColour, &QPushButton::clicked, this,
                [this] { openRemoval(Panel::RemoveColour, m_sheet.colours()); });
        side->addWidget(removeSize);
        side->addWidget(removeColour);
        m_buttons << removeSize << removeColour;
    }
    auto* addSize = button(kind == Kind::Registration ? QStringLiteral("+ Tamanho") : QStringLiteral("Tamanho"),
                           "BtTamanho", this);
    auto* addColour =
        button(kind == Kind::Registration ? QStringLiteral("+ Cor") : QStringLiteral("Cor"), "BtCor", this);
    // For stock a click adds a title at once, with a fixed text to be renamed in its cell; the
    // other kinds ask for the title in the panel first.
    if (kind == Kind::Stock) {
        connect(addSize, &QPushButton::clicked, this, [this] { addStockTitle(true); });
        connect(addColour, &QPushButton::clicked, this, [this] { addStockTitle(false); });
    } else {
        connect(addSize, &QPushButton::clicked, this, [this] {
            openPanel(Panel::AddSize, QStringLiteral("Tamanho"), QStringLiteral("Informe Codigo do Tamanho"), {});
        });
        connect(addColour, &QPushButton::clicked, this, [this] {
            openPanel(Panel::AddColour, QStringLiteral("Cor"), QStringLiteral("Informe Codigo da Cor "), {});
        });
    }
    side->addWidget(addSize);
    side->addWidget(addColour);
    side->addStretch(1);
    auto* gravar = button(QStringLiteral("Gravar/Sair"), "BtGravar", this);
    // Accepting only ends exec; the writing is done afterwards by showOnce.
    connect(gravar, &QPushButton::clicked, this, &QDialog::accept);
    side->addWidget(gravar);
    m_buttons << addSize << addColour << gravar;
    body->addLayout(side);
    layout->addLayout(body, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(Panel1);
    m_panelCaption = new QLabel(Panel1);
    m_panelCaption->setObjectName(QStringLiteral("LabelPainel"));
    QFont bold = m_panelCaption->font();
    bold.setBold(true);
    m_panelCaption->setFont(bold);
    m_panelInfo = new QLabel(Panel1);
    m_panelInfo->setObjectName(QStringLiteral("LabelInfo"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    makeUpperCase(Edit1);
    connect(Edit1, &QLineEdit::returnPressed, this, &GridSheetDialog::confirmPanel);
    ListBox1 = new QListWidget(Panel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->installEventFilter(this);
    ListBox1->setMaximumHeight(130);
    auto* panelButtons = new QHBoxLayout;
    auto* confirma = button(QStringLiteral("Confirma"), "BtConfirma", Panel1);
    auto* retornar = button(QStringLiteral("Retornar"), "BtRetornar", Panel1);
    connect(confirma, &QPushButton::clicked, this, &GridSheetDialog::confirmPanel);
    connect(retornar, &QPushButton::clicked, this, &GridSheetDialog::closePanel);
    panelButtons->addStretch(1);
    panelButtons->addWidget(confirma);
    panelButtons->addWidget(retornar);
    panel->addWidget(m_panelCaption);
    panel->addWidget(m_panelInfo);
    panel->addWidget(Edit1);
    panel->addWidget(ListBox1);
    panel->addLayout(panelButtons);
    Panel1->hide();
    layout->addWidget(Panel1);

    paintHouseBackground(this, houseColoursFor(this).background);
}

// Exceptions are left to showOnce, which reports them and then does not open the dialog. When the
// product is not found, the code given stands in the label with a blank name; stock then starts
// without titles, and the other kinds start from the company's grid.
void GridSheetDialog::load()
{
    const auto product = products::byCode(m_main, m_code);
    Label1->setText(product ? product->codigo.trimmed() : m_code);
    Label2->setText(product ? product->nome.trimmed() : QString());
    if (m_kind == Kind::Stock) {
        m_sheet = gridtext::Sheet::fromTexts(product ? product->gradecol : QString(),
                                             product ? product->graderow : QString());
        // Balances are kept apart from m_sheet, keyed by column and row with the titles at 0, and
        // are only displayed.
        const GridStock stock = readGridStock(m_main, m_code);
        for (const auto& [cell, balance] : stock.cells)
            m_stock[cell] = formatNumber(QStringLiteral("0.###"), balance);
        if (stock.corner)
            m_corner = formatNumber(QStringLiteral("0.###"), *stock.corner);
        m_stockColumns = stock.columns;
        m_stockRows = stock.rows;
    } else {
        const products::GridTexts company = products::companyGridTexts(m_main);
        const products::GridTexts texts =
            product ? products::gridTextsWithDefault(*product, company) : company;
        m_sheet = gridtext::Sheet::fromTexts(texts.sizes, texts.colours);
    }
    refresh();
    StringGrid1->setFocus();
    // Row 0 and column 0 are titles, so cell 1,1 exists only when the table has at least one size
    // column and one colour row.
    if (StringGrid1->columnCount() > 1 && StringGrid1->rowCount() > 1)
        StringGrid1->setCurrentCell(1, 1);
}

// Passes on the size and colour texts only; the quantities leave through the return value of
// showOnce.
void GridSheetDialog::writeTexts()
{
    products::writeGridTexts(m_main, m_code, m_sheet.sizeText(), m_sheet.colourText());
}

// Nothing is returned when reading or writing failed, after the error was shown; an empty list
// means that the dialog ran but gave no quantities. When the write fails, the typed quantities are
// not returned either.
std::optional<std::vector<gridtext::Sheet::Quantity>> GridSheetDialog::showOnce(QWidget* caller)
{
    try {
        load();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler a grade do produto."), e, caller);
        return std::nullopt;
    }
    // The result of exec is not looked at: leaving by Esc or by the window's close button writes
    // the titles just as "Gravar/Sair" does.
    exec();
    try {
        writeTexts();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("A grade do produto não foi gravada."), e, caller);
        return std::nullopt;
    }
    return quantities();
}

std::vector<gridtext::Sheet::Quantity> GridSheetDialog::quantities() const
{
    // Every cell was checked as it was typed, so the list is never refused here.
    return m_sheet.quantities().value_or(std::vector<gridtext::Sheet::Quantity>{});
}

void GridSheetDialog::refresh()
{
    // Stock may reach past the titles, so the larger extent wins, plus one for the title column.
    // With 2 sizes and stock in 4 columns this gives max(2, 4) + 1 = 5, and columns 3 and 4 show
    // balances under a blank title, since value() returns an empty string past the end.
    const int columns = std::max(int(m_sheet.sizes().size()), m_stockColumns) + 1;
    const int rows = std::max(int(m_sheet.colours().size()), m_stockRows) + 1;
    StringGrid1->setColumnCount(columns);
    StringGrid1->setRowCount(rows);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            QString text;
            if (r == 0 && c == 0)
                text = m_corner;
            else if (r == 0)
                text = m_sheet.sizes().value(c - 1);
            else if (c == 0)
                text = m_sheet.colours().value(r - 1);
            else if (m_kind == Kind::Stock)
                text = m_stock.count({c, r}) ? m_stock.at({c, r}) : QString();
            else
                text = m_sheet.cell(c, r);
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (r == 0 || c == 0) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            } else {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The table takes row before column, while the sheet and the stock map take column
            // before row. setItem owns the new item and deletes the one it replaces, so repeated
            // redraws do not pile up items.
            StringGrid1->setItem(r, c, item);
        }
}

// Opens the panel on one cell, from a double click or from the keyboard. The grid stays enabled
// while a panel is open, so the check on m_panel keeps a second cell from replacing the one being
// edited. Negative indexes come from a grid without a current cell, and the corner is neither
// title nor quantity.
void GridSheetDialog::openCell(int row, int column)
{
    if (m_panel != Panel::None || row < 0 || column < 0 || (row == 0 && column == 0))
        return;
    // Past the titles there is neither a title nor a quantity to hold.
    if (column > m_sheet.sizes().size() || row > m_sheet.colours().size())
        return;
    const bool title = row == 0 || column == 0;
    // Stock balances are read-only here; only the titles can be opened.
    if (!title && m_kind == Kind::Stock)
        return;
    // confirmPanel reads the target from these two fields, so they are set before the panel opens.
    m_panelRow = row;
    m_panelColumn = column;
    QString info;
    if (title)
        info = QStringLiteral("Alterar Titulo   Coluna %1   Linha %2").arg(column).arg(row);
    else
        info = QStringLiteral("Tamanho %1: %2   Cor %3: %4")
                   .arg(column)
                   .arg(m_sheet.sizes().value(column - 1))
                   .arg(row)
                   .arg(m_sheet.colours().value(row - 1));
    openPanel(Panel::Cell, QStringLiteral("Quantidade"), info, StringGrid1->item(row, column)->text());
}

// Shows the panel in one of two forms: a list for removals, a text field for the rest. The side
// buttons are disabled meanwhile, so the sheet cannot be altered or the dialog left through them
// halfway through an edit; closePanel undoes this.
void GridSheetDialog::openPanel(Panel panel, const QString& caption, const QString& info, const QString& text)
{
    m_panel = panel;
    for (QPushButton* b : m_buttons)
        b->setEnabled(false);
    m_panelCaption->setText(caption);
    m_panelInfo->setText(info);
    m_panelInfo->setVisible(!info.isEmpty());
    const bool list = panel == Panel::RemoveSize || panel == Panel::RemoveColour;
    Edit1->setVisible(!list);
    ListBox1->setVisible(list);
    Edit1->setText(text);
    Panel1->show();
    if (list) {
        ListBox1->setFocus();
    } else {
        Edit1->setFocus();
        Edit1->selectAll();
    }
}

// The first title is preselected so that Enter works at once. Without titles the current row stays
// -1, and confirming removes nothing.
void GridSheetDialog::openRemoval(Panel panel, const QStringList& titles)
{
    ListBox1->clear();
    ListBox1->addItems(titles);
    if (!titles.isEmpty())
        ListBox1->setCurrentRow(0);
    openPanel(panel, QStringLiteral("Selecione e confirme"), QString(), QString());
}

// Applies the open panel to m_sheet. A refusal text from the sheet, or a quantity that is not a
// number, leaves the panel open with the text selected for correction; otherwise the table is
// redrawn and the panel closed.
void GridSheetDialog::confirmPanel()
{
    const QString text = Edit1->text();
    std::optional<QString> refused;
    switch (m_panel) {
    case Panel::None:
        return;
    case Panel::Cell:
        // Titles are tested first because they need not be numbers: row 0 is a size title, column
        // 0 a colour title. Only an inner cell goes through parseQuantity, and a blank text is let
        // through without it.
        if (m_panelRow == 0)
            refused = m_sheet.renameSize(m_panelColumn, text);
        else if (m_panelColumn == 0)
            refused = m_sheet.renameColour(m_panelRow, text);
        else if (!text.trimmed().isEmpty() && !parseQuantity(text)) {
            ShowMessageDialog(kNotANumber, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            Edit1->setFocus();
            Edit1->selectAll();
            return;
        } else
            m_sheet.setCell(m_panelColumn, m_panelRow, text);
        break;
    case Panel::AddSize:
        refused = m_sheet.addSize(text);
        break;
    case Panel::AddColour:
        refused = m_sheet.addColour(text);
        break;
    case Panel::RemoveSize:
        // List rows count from 0 and the sheet's titles from 1, so choosing the third entry, row
        // 2, removes size 3.
        if (ListBox1->currentRow() >= 0)
            m_sheet.removeSize(ListBox1->currentRow() + 1);
        break;
    case Panel::RemoveColour:
        if (ListBox1->currentRow() >= 0)
            m_sheet.removeColour(ListBox1->currentRow() + 1);
        break;
    }
    if (refused) {
        ShowMessageDialog(*refused, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    refresh();
    closePanel();
}

// Shared by "Retornar", Esc and a successful confirmation; it does not touch m_sheet, so text not
// confirmed is dropped.
void GridSheetDialog::closePanel()
{
    m_panel = Panel::None;
    Panel1->hide();
    for (QPushButton* b : m_buttons)
        b->setEnabled(true);
    StringGrid1->setFocus();
}

// Writes the company's grid immediately, without waiting for the dialog to close. A failure is
// shown and the dialog stays open with its sheet unchanged.
void GridSheetDialog::useAsDefault()
{
    try {
        products::writeCompanyGridTexts(m_main, {m_sheet.sizeText(), m_sheet.colourText()});
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("A grade padrão não foi gravada."), e, this);
    }
    StringGrid1->setFocus();
}

// The new title gets a fixed text, "Tam" or "Cor", and is renamed by opening its cell in row 0 or
// column 0.
void GridSheetDialog::addStockTitle(bool size)
{
    const auto refused = size ? m_sheet.addSize(QStringLiteral("Tam")) : m_sheet.addColour(QStringLiteral("Cor"));
    if (refused)
        ShowMessageDialog(*refused, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    refresh();
    StringGrid1->setFocus();
}

// Returning true keeps the key from the widget and from the dialog behind it.
bool GridSheetDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // At the keyboard, Enter or F2 on a cell opens it as a double click does.
        if (watched == StringGrid1 && (enter || key->key() == Qt::Key_F2)) {
            openCell(StringGrid1->currentRow(), StringGrid1->currentColumn());
            return true;
        }
        // Arrow keys carry no text and Esc no printable one, so both pass: the arrows move the
        // choice and Esc reaches keyPressEvent.
        if (watched == ListBox1) {
            if (enter) {
                confirmPanel();
                return true;
            }
            // Letters do not jump through the list: only the arrows choose.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GridSheetDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc in an open panel leaves the panel, as "Retornar" does, not the grid.
    if (event->key() == Qt::Key_Escape && m_panel != Panel::None) {
        // closePanel resets m_panel, so a second Esc goes on to QDialog and closes the dialog.
        closePanel();
        return;
    }
    QDialog::keyPressEvent(event);
}
