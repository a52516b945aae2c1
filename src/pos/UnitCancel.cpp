/*
 * Lists a terminal's sales, follows the row under the cursor and cancels the sale chosen there.
 * Each listing method validates its fields, queries through the pos functions and hands the rows
 * to fillList, which keeps m_rows and the grid in the same order. followCurrentRow then copies the
 * matching row into m_selected, and the item view and the cancellation work from that copy, with
 * id 0 meaning that no sale is selected. After a cancellation attempt, successful or not, the
 * sales are read again so the grid shows what the database holds.
 */
#include "pos/UnitCancel.h"
#include "kit/ChoiceBox.h"
#include "store/Company.h"

#include "platform/firebird/LostCommit.h"

#include "kit/FieldRules.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/GridSizing.h"
#include "pos/CreditSaleWriter.h"
#include "pos/SaleWriter.h"
#include "pos/UnitExcMovCai.h"
#include "store/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

// The form

namespace {

using formcontrols::button;

using formcontrols::headerItem;

// Makes a cell that can be selected but not edited. Right alignment is the default because the
// grid's columns are numbers except for the date. The table takes ownership of the item in
// setItem.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

// The connection and the session are kept as references and must outlive the form. The
// supervisor's name is copied.
TFormCancel::TFormCancel(fb::Connection& main, const Session& session, QString confirmedBy, QWidget* parent)
    : QDialog(parent), m_main(main), m_session(session), m_confirmedBy(std::move(confirmedBy))
{
    setObjectName(QStringLiteral("FormCancel"));
    setWindowTitle(QStringLiteral(".: Cancela Vendas :."));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("CANCELAR VENDAS"));
    auto* layout = new QVBoxLayout(frame.content);

    auto* filters = new QHBoxLayout;
    auto* byDate = new QGroupBox(QStringLiteral("Loc Data"), this);
    auto* byDateLayout = new QHBoxLayout(byDate);
    m_data = new QLineEdit(byDate);
    m_data->setObjectName(QStringLiteral("EditData"));
    fieldrules::makeDateEntry(m_data);
    m_data->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    auto* btData = button(QStringLiteral("Listar"), QStringLiteral("BtLocData"), byDate);
    byDateLayout->addWidget(m_data);
    byDateLayout->addWidget(btData);
    filters->addWidget(byDate);

    auto* byValue = new QGroupBox(QStringLiteral("Loc Valor"), this);
    auto* byValueLayout = new QHBoxLayout(byValue);
    m_valor = new QLineEdit(QStringLiteral("0,00"), byValue);
    m_valor->setObjectName(QStringLiteral("EditValor"));
    auto* btValor = button(QStringLiteral("Listar"), QStringLiteral("BtLocValor"), byValue);
    byValueLayout->addWidget(m_valor);
    byValueLayout->addWidget(btValor);
    filters->addWidget(byValue);

    auto* byTerminal = new QGroupBox(QStringLiteral("Terminal"), this);
    auto* byTerminalLayout = new QHBoxLayout(byTerminal);
    // Starts at this till's own terminal, but another number can be typed to list that terminal's
    // sales.
    m_terminal = new QLineEdit(QString::number(m_session.terminal), byTerminal);
    m_terminal->setObjectName(QStringLiteral("EditTerminal"));
    auto* btTerminal = button(QStringLiteral("Listar"), QStringLiteral("BtTerminal"), byTerminal);
    byTerminalLayout->addWidget(m_terminal);
    byTerminalLayout->addWidget(btTerminal);
    filters->addWidget(byTerminal);

    auto* choice = new QGroupBox(QStringLiteral("|  Filtro  |"), this);
    choice->setObjectName(QStringLiteral("RadioFiltro"));
    auto* choiceLayout = new QVBoxLayout(choice);
    m_ultimas = new QRadioButton(QStringLiteral("Listar 50 ultimas"), choice);
    m_ultimas->setObjectName(QStringLiteral("RadioUltimas"));
    m_todas = new QRadioButton(QStringLiteral("Listar todas"), choice);
    m_todas->setObjectName(QStringLiteral("RadioTodas"));
    // Checked before the toggled handlers are connected, so no query starts while the grid and the
    // fields below it don't exist yet.
    m_ultimas->setChecked(true);
    choiceLayout->addWidget(m_ultimas);
    choiceLayout->addWidget(m_todas);
    choiceGroup({m_ultimas, m_todas}, choice);
    filters->addWidget(choice);
    layout->addLayout(filters);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("GridVendas"));
    m_grid->setHorizontalHeaderItem(0, headerItem(QStringLiteral("TERMINAL"), 0));
    m_grid->setHorizontalHeaderItem(1, headerItem(QStringLiteral("CAIXA"), 0));
    m_grid->setHorizontalHeaderItem(2, headerItem(QStringLiteral("Cupom / Nota"), 0));
    m_grid->setHorizontalHeaderItem(3, headerItem(QStringLiteral("Data"), 0));
    m_grid->setHorizontalHeaderItem(4, headerItem(QStringLiteral("Valor"), 0));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(600, 240);
    layout->addWidget(m_grid, 1);

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("Caixa"), this));
    m_caixa = new QLineEdit(QStringLiteral("0"), this);
    m_caixa->setObjectName(QStringLiteral("EditCaixa"));
    // Caixa and Cupom only mirror the selected row. They are read-only, so the sale to cancel can
    // be changed only by moving in the list.
    m_caixa->setReadOnly(true);
    fields->addWidget(m_caixa);
    fields->addWidget(new QLabel(QStringLiteral("Cupom"), this));
    m_cupom = new QLineEdit(QStringLiteral("0"), this);
    m_cupom->setObjectName(QStringLiteral("EditCupom"));
    m_cupom->setReadOnly(true);
    fields->addWidget(m_cupom);
    auto* btVerProds = button(QStringLiteral("Ver Prods"), QStringLiteral("BtVerProds"), this);
    fields->addWidget(btVerProds);
    layout->addLayout(fields);

    m_itens = new QPlainTextEdit(this);
    m_itens->setObjectName(QStringLiteral("MemoItens"));
    m_itens->setReadOnly(true);
    // Item lines are laid out as text columns, so they must not wrap, and the font below must be
    // fixed-pitch. The style hint picks another monospaced font where the named one isn't
    // installed.
    m_itens->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_itens->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont mono(QStringLiteral("Lucida Console"));
    mono.setStyleHint(QFont::Monospace);
    m_itens->setFont(mono);
    m_itens->setMinimumHeight(120);
    layout->addWidget(m_itens);

    auto* buttons = new QHBoxLayout;
    m_btCancelar = button(QStringLiteral("&Cancelar Venda"), QStringLiteral("BtCancelar"), this);
    auto* btRetornar = button(QStringLiteral("&Retornar"), QStringLiteral("BtRetornar"), this);
    buttons->addStretch(1);
    buttons->addWidget(m_btCancelar);
    buttons->addWidget(btRetornar);
    layout->addLayout(buttons);

    connect(btData, &QPushButton::clicked, this, &TFormCancel::listByDate);
    connect(btValor, &QPushButton::clicked, this, &TFormCancel::listByValue);
    connect(btTerminal, &QPushButton::clicked, this, &TFormCancel::listByChoice);
    // Switching the choice toggles both buttons, one off and one on. Testing for on makes each
    // switch read the list once instead of twice.
    connect(m_ultimas, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listByChoice();
    });
    connect(m_todas, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            listByChoice();
    });
    // Moving by mouse or keyboard both arrive here, so the Caixa and Cupom fields keep up with the
    // cursor.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { followCurrentRow(); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { showItems(); });
    connect(btVerProds, &QPushButton::clicked, this, &TFormCancel::showItems);
    connect(m_btCancelar, &QPushButton::clicked, this, &TFormCancel::cancelSelected);
    connect(btRetornar, &QPushButton::clicked, this, &QDialog::accept);

    m_itens->clear();
    // The first listing comes last because it reads the terminal and the radio buttons and writes
    // the grid and the two mirror fields.
    listByChoice();
}

void TFormCancel::warn(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Atenção"), QStringLiteral("1"), this);
}

void TFormCancel::inform(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Informação"), QStringLiteral("1"), this);
}

void TFormCancel::error(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Erro"), QStringLiteral("1"), this);
}

bool TFormCancel::ask(const QString& text)
{
    return AskDefaultNo(text, QStringLiteral("Confirmação"), this);
}

// Returns the typed terminal, or nothing after warning the user. Empty text, letters, a negative
// number and one too large for an int are refused; 0 is accepted. Callers just return on nothing,
// since the message has been shown, and the previous list stays in place.
std::optional<int> TFormCancel::terminalNumber()
{
    bool ok = false;
    const int terminal = m_terminal->text().trimmed().toInt(&ok);
    if (!ok || terminal < 0) {
        warn(QStringLiteral("Informe um numero de terminal valido."));
        return std::nullopt;
    }
    return terminal;
}

// Replaces the list. Grid row i must always show m_rows[i], because followCurrentRow finds the
// sale by its row number alone; sorting the grid by itself would make it pick the wrong sale.
void TFormCancel::fillList(std::vector<pos::SaleToCancel> rows)
{
    m_rows = std::move(rows);
    // Resizing the grid and setting the current cell would each fire currentCellChanged while rows
    // are half filled. Only the widget's own signals are blocked, so the view still repaints, and
    // the selection is followed once at the end.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const pos::SaleToCancel& s = m_rows[size_t(i)];
        m_grid->setItem(i, 0, cell(QString::number(s.terminal)));
        m_grid->setItem(i, 1, cell(QString::number(s.caixa)));
        m_grid->setItem(i, 2, cell(QString::number(s.nota)));
        m_grid->setItem(i, 3, cell(s.data.toString(QStringLiteral("dd/MM/yy")), Qt::AlignLeft | Qt::AlignVCenter));
        m_grid->setItem(i, 4, cell(formatNumber(QStringLiteral("#,##0.00"), s.valor)));
    }
    // An empty result leaves no current row, and followCurrentRow then resets the selection.
    if (!m_rows.empty()) {
        m_grid->setCurrentCell(0, 0);
        m_grid->selectRow(0);
    }
    AutoSizeGridColumns(m_grid);
    // Called directly because the grid's signals are still blocked here.
    followCurrentRow();
}

void TFormCancel::followCurrentRow()
{
    const int row = m_grid->currentRow();
    // The range test covers a current row of -1 on an empty grid. The blank sale put in its place
    // has id 0, which showItems and cancelSelected test for, and sets both fields to 0.
    m_selected = row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : pos::SaleToCancel{};
    m_caixa->setText(QString::number(m_selected.caixa));
    m_cupom->setText(QString::number(m_selected.nota));
}

void TFormCancel::listByChoice()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    try {
        // The query runs before fillList is entered, so if it throws, the rows, the grid and the
        // selection stay as they were. The date and value listings rely on the same order.
        fillList(pos::listSales(m_main, *terminal, m_todas->isChecked() ? pos::SaleListing::All
                                                                       : pos::SaleListing::Last50));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel listar as vendas."), e, this);
    }
}

// Lists the sales of one day on the typed terminal. The 50 or all choice isn't passed on, so it
// has no effect on this query.
void TFormCancel::listByDate()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    const auto date = parseDate(fieldrules::dateText(m_data));
    if (!date) {
        warn(QStringLiteral("Informe uma data valida."));
        return;
    }
    try {
        fillList(pos::listSalesOfDate(m_main, *terminal, *date));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel listar as vendas."), e, this);
    }
}

void TFormCancel::listByValue()
{
    const auto terminal = terminalNumber();
    if (!terminal)
        return;
    auto value = Currency::parse(m_valor->text());
    // A text that doesn't parse as typed is tried again with its points taken as the decimal mark,
    // so "12.5" is read like "12,5".
    if (!value)
        value = Currency::parse(QString(m_valor->text()).replace(u'.', programformat::DecimalSeparator));
    if (!value) {
        warn(QStringLiteral("Informe um valor valido."));
        return;
    }
    try {
        // Zero isn't refused: the field starts at "0,00", and listing with it untouched searches
        // for sales of that value.
        fillList(pos::listSalesOfValue(m_main, *terminal, *value));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel listar as vendas."), e, this);
    }
}

// Shows the products of the selected sale; both the button and a double click on a row lead here.
void TFormCancel::showItems()
{
    followCurrentRow();
    if (m_selected.id == 0) {
        inform(QStringLiteral("Selecione uma venda para consultar os produtos."));
        return;
    }
    // Cleared before the read, so a failure leaves the box empty rather than showing another
    // sale's products beside the current number.
    m_itens->clear();
    std::vector<pos::SaleItem> items;
    try {
        items = pos::saleItems(m_main, m_selected);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler os produtos da venda."), e, this);
        return;
    }
    m_itens->setPlainText(pos::saleItemLines(items).join(u'\n'));
    // A sale without items isn't an error: the box stays empty and the user is told why.
    if (items.empty())
        inform(QStringLiteral("Nenhum item foi localizado para esta venda."));
}

// Cancels the selected sale after asking. The database work is left to pos::cancelSale; this
// method guards the selection, the question, the button and the messages.
void TFormCancel::cancelSelected()
{
    followCurrentRow();
    if (m_selected.id == 0) {
        inform(QStringLiteral("Selecione uma venda para cancelar."));
        return;
    }
    // A copy, because m_selected is rewritten whenever the list is read or the cursor moves. The
    // sale named in the question is then surely the one handed to cancelSale.
    const pos::SaleToCancel sale = m_selected;
    if (!ask(QStringLiteral("Confirma o cancelamento do cupom %1 no valor de %2?")
                 .arg(qlonglong(sale.nota))
                 .arg(formatNumber(QStringLiteral("#,##0.00"), sale.valor))))
        return;

    // Disabled while the cancellation runs so that a second click can't start another one. Both
    // the failure path and the success path enable it again before they show a message.
    m_btCancelar->setEnabled(false);
    try {
        pos::cancelSale(m_main, sale, m_confirmedBy);
    } catch (const std::exception& e) {
        m_btCancelar->setEnabled(true);
        // When it can't be known whether the cancellation went through, a plain failure message
        // would be wrong and could lead the user to repeat it. Such cases get their own text, and
        // the list read below shows how the sale stands.
        if (pos::saleOutcomeUnknown(e))
            error(pos::kCancellationOutcomeUnknown);
        else
            ShowErrorDialog(QStringLiteral("Nao foi possivel cancelar a venda."), e, this);
        listByChoice();
        return;
    }
    m_btCancelar->setEnabled(true);
    // The products shown may belong to the sale just cancelled, so they are removed before the
    // list is read again.
    m_itens->clear();
    inform(QStringLiteral("Venda estornada com sucesso."));
    listByChoice();
}

void registerCancelWindows()
{
    // The ribbon has the supervisor confirm before either window opens.
    windowregistry::addConfirmed(QStringLiteral("TFormCancel"), [](const WindowContext& ctx, QWidget* parent, const SupervisorConfirmation& by) {
        TFormCancel form(ctx.main, ctx.session, by.user, parent);
        form.exec();
    });
    // This form isn't handed the supervisor's name, so the plain registration is enough. It also
    // gets the local connection.
    windowregistry::add(QStringLiteral("TFormExcMovCai"), [](const WindowContext& ctx, QWidget* parent) {
        TFormExcMovCai form(ctx.main, ctx.local, ctx.session, parent);
        form.exec();
    });
}
