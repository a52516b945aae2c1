/*
 * Lists past sales in a grid and reprints the receipt of the selected one. The recent, full,
 * by-date and by-value lists all go through load, which replaces the model's rows only after a
 * successful read and then selects the last row. The button, a double click and Enter in the grid
 * all end in reprintSelected, which takes the sale's id from the model at the current row. Grid
 * rows are direct indexes into the model's vector, so a sorting layer between the two would
 * reprint the wrong sale.
 */
#include "pos/UnitRECUPOM.h"

#include "kit/ChoiceBox.h"
#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/GridSizing.h"
#include "pos/ReceiptReprint.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// Read-only table over a vector of sales. The column numbers are fixed in columnCount, data and
// headerData alike, so adding or moving a column means changing all three, along with the checks
// for column 4.
class TFormReCupom::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<Sale> rows)
    {
        // The reset makes the view drop its old indexes, the current one included. That is why
        // load has to select a row again afterwards.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<Sale>& rows() const { return m_rows; }

    // A flat table: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the vector as well, so an index past its end gives an empty
        // value instead of reading outside it.
        if (!index.isValid() || size_t(index.row()) >= m_rows.size())
            return {};
        const Sale& s = m_rows[size_t(index.row())];
        if (role == Qt::TextAlignmentRole)
            return index.column() == 4 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) // the customer's name
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        const QString money = QStringLiteral("0.00");
        switch (index.column()) {
        case 0:
            return QString::number(s.terminal);
        case 1:
            return s.data.toString(QStringLiteral("dd/MM/yy"));
        case 2:
            return QString::number(s.caixa);
        case 3:
            return QString::number(s.nota);
        case 4:
            return s.cliente;
        case 5:
            return formatNumber(money, s.valor);
        case 6:
            return formatNumber(money, s.descontos);
        // Column 7, the last one, ends up here.
        default:
            return formatNumber(money, s.acrescimo);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Has to come before the DisplayRole test, which hands the remaining roles to the base
        // class.
        if (role == FieldSizeRole)
            return section == 4 ? 50 : 0; // only CLIENTE is a text field
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList titles = {QStringLiteral("TERMINAL"),    QStringLiteral("DATA     ."),
                                           QStringLiteral("CAIXA"),       QStringLiteral("NOTA"),
                                           QStringLiteral("CLIENTE"),     QStringLiteral("VALOR     ."),
                                           QStringLiteral("DESCONTOS"),   QStringLiteral("ACRESCIMO")};
        // value() gives an empty string for a section outside the list, where operator[] would not
        // allow it.
        return titles.value(section);
    }

private:
    std::vector<Sale> m_rows;
};

namespace {

using formcontrols::button;

} // namespace

TFormReCupom::TFormReCupom(fb::Connection& main, const Session& session, QWidget* parent)
    : QDialog(parent), m_main(main), m_session(session)
{
    setObjectName(QStringLiteral("FormReCupom"));
    setWindowTitle(QStringLiteral("..:: Reimprimir Cupom ::.."));
    setModal(true);
    resize(760, 520);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Reimprimir Cupom"));
    frame.caption->setText(QStringLiteral("Reimprimir Cupom"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(12, 10, 12, 10);

    Fatura = new Model(this);
    DBGrid1 = new QTableView(frame.content);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Fatura);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    auto* filter = new QGroupBox(QStringLiteral("|  Filtro  |"), frame.content);
    filter->setObjectName(QStringLiteral("RadioGroup1"));
    auto* filterLayout = new QVBoxLayout(filter);
    RadioButton1 = new QRadioButton(QStringLiteral("Listar 50 ultimas"), filter);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Checked before the signals are connected, so no read starts while the window is half built;
    // the constructor asks for the first list itself at its end.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Listar todas"), filter);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    filterLayout->addWidget(RadioButton1);
    filterLayout->addWidget(RadioButton2);
    choiceGroup({RadioButton1, RadioButton2}, filter);
    bottom->addWidget(filter);

    auto* find = new QVBoxLayout;
    auto* dateRow = new QHBoxLayout;
    MaskEdit1 = new QLineEdit(frame.content);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    fieldrules::makeDateEntry(MaskEdit1);
    BitBtn3 = button(QStringLiteral("Loc Data"), QStringLiteral("BitBtn3"), frame.content);
    dateRow->addWidget(MaskEdit1);
    dateRow->addWidget(BitBtn3);
    auto* valueRow = new QHBoxLayout;
    Edit1 = new QLineEdit(QStringLiteral("0"), frame.content);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(90);
    BitBtn4 = button(QStringLiteral("Loc Valor"), QStringLiteral("BitBtn4"), frame.content);
    valueRow->addWidget(Edit1);
    valueRow->addWidget(BitBtn4);
    find->addLayout(dateRow);
    find->addLayout(valueRow);
    bottom->addLayout(find);
    bottom->addStretch(1);

    BitBtn1 = button(QStringLiteral("&V-Reimprimir "), QStringLiteral("BitBtn1"), frame.content);
    BitBtn2 = button(QStringLiteral("&R-Retornar"), QStringLiteral("BitBtn2"), frame.content);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    // A change of option fires toggled on both buttons, once for off and once for on. Acting on
    // the "on" alone makes it one read per change.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listRecent();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listAll();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormReCupom::findByDate);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormReCupom::findByValue);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReCupom::reprintSelected);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFormReCupom::reprintSelected);
    // The filter sees Enter before the table and the dialog do.
    DBGrid1->installEventFilter(this);

    listRecent();
}

TFormReCupom::~TFormReCupom() = default;

const std::vector<TFormReCupom::Sale>& TFormReCupom::sales() const
{
    // Refers to the model's own vector, so what the caller sees changes with the next load.
    return Fatura->rows();
}

int TFormReCupom::currentRow() const
{
    // With no current cell, as in an empty list, the answer is -1, which reprintSelected turns
    // away.
    const QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Runs one of the reads and shows what it returns. The rows go into a local vector first, so when
// the read throws, the error is shown and the grid keeps its former list and selection. The
// exception ends here because Qt does not support exceptions leaving a slot.
bool TFormReCupom::load(const std::function<std::vector<pos::ReprintSaleRow>()>& read)
{
    std::vector<Sale> rows;
    try {
        rows = read();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar as vendas."), e, this);
        return false;
    }
    Fatura->setRows(std::move(rows));
    // With 50 rows, row 49 becomes current and is scrolled into view, so Enter in the grid
    // reprints it straight away. An empty list is left without a current row.
    if (Fatura->rowCount() > 0)
        DBGrid1->setCurrentIndex(Fatura->index(Fatura->rowCount() - 1, 0));
    // The constructor's own load runs before the window is visible; showEvent does the sizing for
    // that one.
    if (isVisible())
        AutoSizeGridColumns(DBGrid1);
    return true;
}

void TFormReCupom::listRecent()
{
    // True asks for the short list of the first option, false in listAll for the full one. The
    // returned flag is dropped because load has already shown the error.
    load([this] { return pos::reprintSales(m_main, true); });
}

void TFormReCupom::listAll()
{
    load([this] { return pos::reprintSales(m_main, false); });
}

void TFormReCupom::findByDate()
{
    const std::optional<QDate> date = parseDate(fieldrules::dateText(MaskEdit1));
    // A text that is no date starts no query: the grid keeps its rows and the focus goes back to
    // the field.
    if (!date) {
        ShowMessageDialog(QStringLiteral("Data inválida: ") + fieldrules::dateText(MaskEdit1), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        MaskEdit1->setFocus();
        return;
    }
    // Capturing by reference works because load calls the function before it returns, while the
    // date still exists.
    load([&] { return pos::reprintSalesOfDate(m_main, *date); });
}

void TFormReCupom::findByValue()
{
    // A sale of returns alone is worth less than nothing, so a negative value is searched too.
    const std::optional<Currency> value = Currency::parse(Edit1->text());
    // The field starts out as "0", which is an amount like any other and searches for sales of
    // zero.
    if (!value) {
        ShowMessageDialog(QStringLiteral("Valor inválido: ") + Edit1->text(), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        Edit1->setFocus();
        return;
    }
    load([&] { return pos::reprintSalesOfValue(m_main, *value); });
}

void TFormReCupom::reprintSelected()
{
    const int row = currentRow();
    // With nothing selected the request is dropped without a message.
    if (row < 0 || size_t(row) >= sales().size())
        return;
    try {
        // The sale is passed on by its id, which is in the row but in none of the grid's columns.
        pos::ShowReceiptReprint(m_main, m_session, sales()[size_t(row)].id, this);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao reimprimir o cupom."), e, this);
    }
}

void TFormReCupom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sized after the base class has handled the event, and again each time the window is shown.
    AutoSizeGridColumns(DBGrid1);
}

bool TFormReCupom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            reprintSelected();
            // Returning true stops the key here; passed on, it could reach the dialog and press
            // its default button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
