/*
 * Lets the operator pick one cash register of a terminal from a list read from the ledger.
 * Carregar takes the terminal from terminalValue, asks registerDays for the rows and hands them to
 * Model, which the grid displays. Leaving the terminal field, changing the filter or pressing F5
 * leads back to Carregar; FUltimoTerminal, FUltimosSessenta and m_open tell it whether the list
 * already matches. confirmar accepts only with a non-zero FCaixaSelecionado, and done clears that
 * choice on a close that is not an accept, so callers can read it after the window ends.
 */
#include "kit/UnitVerCaixa.h"
#include "kit/FieldRules.h"
#include "store/LedgerRegisters.h"

#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "store/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

class TFormVerCaixa::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its current row and selection, so Carregar has to set the
    // current row again afterwards.
    void setRows(QList<Linha> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<Linha>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Linha& l = m_rows[index.row()];
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return l.data.toString(QStringLiteral("dd/MM/yyyy"));
        case 1:
            return QString::number(l.caixa);
        default:
            return QString::number(l.quantidade);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QStringList titles = {QStringLiteral("Data"), QStringLiteral("Caixa"), QStringLiteral("Movimentos")};
        return titles.value(section);
    }

private:
    QList<Linha> m_rows;
};

namespace {

// Both the combo entry and the text Carregar compares with, so the two cannot drift apart.
const QString kUltimos60 = QStringLiteral("Últimos 60");

QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// Builds the widgets first, then the connections and event filters, and loads last, because
// Carregar uses the fields, the grid and both labels. A query that fails here shows its error box
// before the window itself appears.
TFormVerCaixa::TFormVerCaixa(fb::Connection& db, int terminal, QWidget* parent)
    : QDialog(parent), m_db(db), m_ownTerminal(terminal)
{
    setObjectName(QStringLiteral("FormVerCaixa"));
    setWindowTitle(QStringLiteral(".: Ver Caixas :."));
    setModal(true);
    resize(460, 480);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Selecione um caixa"));
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));
    frame.caption->setText(QStringLiteral("Selecione um caixa"));

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(12, 10, 12, 10);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Terminal"), frame.content));
    m_terminal = new QLineEdit(frame.content);
    m_terminal->setObjectName(QStringLiteral("EditTerminal"));
    m_terminal->setAlignment(Qt::AlignCenter);
    m_terminal->setMaximumWidth(70);
    fieldrules::makeDigitsField(m_terminal);
    m_terminal->setText(QString::number(m_ownTerminal));
    top->addWidget(m_terminal);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Filtro"), frame.content));
    m_filtro = new QComboBox(frame.content);
    m_filtro->setObjectName(QStringLiteral("ComboFiltro"));
    // Filled before the signal is connected, so the first entry becoming current does not start a
    // load while the grid is still missing.
    m_filtro->addItems({kUltimos60, QStringLiteral("Todos")});
    top->addWidget(m_filtro);
    auto* atualizar = button(QStringLiteral("Atualizar"), QStringLiteral("BtAtualizar"), frame.content);
    atualizar->setToolTip(QStringLiteral("Atualizar lista (F5)"));
    atualizar->setAutoDefault(false);
    top->addStretch(1);
    top->addWidget(atualizar);
    layout->addLayout(top);

    m_model = new Model(this);
    m_grid = new QTableView(frame.content);
    m_grid->setObjectName(QStringLiteral("GridCaixas"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_grid, 1);

    m_status = new QLabel(frame.content);
    m_status->setObjectName(QStringLiteral("LabelStatus"));
    layout->addWidget(m_status);

    // Kept out of the layout and hidden: it only carries the chosen number as text, in step with
    // FCaixaSelecionado.
    Label9 = new QLabel(QStringLiteral("0"), frame.content);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->hide();

    auto* buttons = new QHBoxLayout;
    auto* selecionar = button(QStringLiteral("Selecionar"), QStringLiteral("BtSelecionar"), frame.content);
    selecionar->setDefault(true);
    auto* cancelarBt = button(QStringLiteral("Cancelar"), QStringLiteral("BtCancelar"), frame.content);
    cancelarBt->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(selecionar);
    buttons->addWidget(cancelarBt);
    layout->addLayout(buttons);

    // The lambda drops the combo's index. Passed on to Carregar it would become the force flag, so
    // index 1 would mean a forced load.
    connect(m_filtro, &QComboBox::currentIndexChanged, this, [this] { Carregar(); });
    connect(atualizar, &QPushButton::clicked, this, [this] { Carregar(); });
    connect(m_grid, &QTableView::clicked, this, &TFormVerCaixa::selectCurrent);
    connect(m_grid, &QTableView::doubleClicked, this, &TFormVerCaixa::confirmar);
    connect(selecionar, &QPushButton::clicked, this, &TFormVerCaixa::confirmar);
    connect(cancelarBt, &QPushButton::clicked, this, &TFormVerCaixa::cancelar);
    // The field and the grid have their keys handled in eventFilter; keyPressEvent covers keys the
    // other widgets leave unhandled.
    m_terminal->installEventFilter(this);
    m_grid->installEventFilter(this);

    Carregar();
}

// Turns the field into a usable terminal number or refuses it. With own terminal 3, an empty field
// gives 3 and a typed 0 gives 1. On refusal the focus returns with the text selected, so typing
// replaces it; callers must stop on nullopt.
std::optional<int> TFormVerCaixa::terminalValue()
{
    if (const QString r = fieldrules::refusal(m_terminal, QStringLiteral("Terminal")); !r.isEmpty()) {
        ShowMessageDialog(r, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        m_terminal->setFocus();
        m_terminal->selectAll();
        return std::nullopt;
    }
    const std::optional<std::int64_t> typed = fieldrules::wholeNumber(m_terminal);
    int value = typed ? int(*typed) : m_ownTerminal;
    if (value <= 0)
        value = 1;
    m_terminal->setText(QString::number(value));
    return value;
}

// The terminal and filter of the list are recorded only after a query succeeds. After a failure
// m_open is false, so the same terminal can be asked for again.
void TFormVerCaixa::Carregar(bool force)
{
    if (FCarregando)
        return;
    // terminalValue gives at least 1, so -1 matches no terminal and the early return below is not
    // taken.
    if (force)
        FUltimoTerminal = -1;
    const std::optional<int> typed = terminalValue();
    if (!typed)
        return;
    const int terminal = *typed;
    const bool limited = m_filtro->currentText() == kUltimos60;
    if (m_open && terminal == FUltimoTerminal && limited == FUltimosSessenta)
        return;

    // Recorded before the query so that a failing terminal counts as tried when the field next
    // loses focus.
    m_tentado = terminal;
    FCarregando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_grid->setUpdatesEnabled(false);
    clearChoice();
    // Undoes the wait cursor, the frozen grid and the flag on each way out, the return after an
    // error included. It runs after the error box closes, so FCarregando still blocks focus-out
    // loads while that box is open.
    struct Restore {
        TFormVerCaixa* f;
        ~Restore()
        {
            f->m_grid->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
            f->FCarregando = false;
        }
    } restore{this};

    QList<Linha> rows;
    try {
        for (const ledgerregisters::RegisterDay& r : ledgerregisters::registerDays(m_db, terminal, limited))
            rows << Linha{r.data, r.caixa, r.quantidade};
    } catch (const fb::Error& e) {
        // Empties the list so no rows of the earlier terminal stay under the new number.
        m_model->setRows({});
        m_open = false;
        m_status->setText(QStringLiteral("Não foi possível carregar os caixas."));
        ShowErrorDialog(QStringLiteral("Não foi possível consultar os caixas."), e, this);
        return;
    }
    m_model->setRows(rows);
    m_open = true;
    FUltimoTerminal = terminal;
    FUltimosSessenta = limited;
    // Puts the cursor on the first row, so a following Enter can take it; FCaixaSelecionado stays
    // 0 until selectCurrent runs.
    if (!rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));

    if (rows.isEmpty())
        m_status->setText(QStringLiteral("Nenhum caixa encontrado para este terminal."));
    else if (!limited)
        m_status->setText(QStringLiteral("%1 caixa(s) encontrado(s).").arg(rows.size()));
    else
        m_status->setText(QStringLiteral("%1 caixa(s) mais recente(s).").arg(rows.size()));
}

void TFormVerCaixa::clearChoice()
{
    FCaixaSelecionado = 0;
    Label9->setText(QStringLiteral("0"));
}

// Copies the register under the cursor into FCaixaSelecionado and Label9. With no valid list or
// row the choice falls back to 0, which confirmar reads as nothing chosen.
void TFormVerCaixa::selectCurrent()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!m_open || !current.isValid() || current.row() >= m_model->rows().size()) {
        clearChoice();
        return;
    }
    FCaixaSelecionado = m_model->rows()[current.row()].caixa;
    Label9->setText(QString::number(FCaixaSelecionado));
}

// Example: the list shows terminal 1 and 2 is typed. The first Enter loads terminal 2 and leaves
// the window open; the second finds 2 equal to the shown terminal and accepts the current row.
void TFormVerCaixa::confirmar()
{
    // A terminal typed and confirmed at once lists that terminal first: the
    // row under the cursor belongs to the terminal listed before.
    if (m_open) {
        const int shown = FUltimoTerminal;
        const std::optional<int> typed = terminalValue();
        if (!typed)
            return;
        if (*typed != shown) {
            Carregar();
            return;
        }
    }
    // Arrow keys move the cursor without a click, so the row is read again here.
    selectCurrent();
    if (FCaixaSelecionado != 0) {
        accept();
        return;
    }
    ShowMessageDialog(QStringLiteral("Selecione um caixa na lista."), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormVerCaixa::cancelar()
{
    clearChoice();
    reject();
}

// Accept and reject both end here, so a close by the title bar also leaves 0 as the choice.
void TFormVerCaixa::done(int result)
{
    if (result != QDialog::Accepted)
        clearChoice();
    QDialog::done(result);
}

bool TFormVerCaixa::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field lists the terminal typed. A message window taking the
    // focus is not the operator leaving it, and a terminal whose load just
    // failed is not tried again.
    if (watched == m_terminal && event->type() == QEvent::FocusOut && !FCarregando) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const std::optional<int> typed = terminalValue();
            if (typed && *typed != m_tentado)
                Carregar();
        }
    }
    // Applies to both watched widgets. Returning true keeps the key from reaching the widget and
    // then being handled again by keyPressEvent.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            confirmar();
            return true;
        }
        if (key->key() == Qt::Key_F5) {
            Carregar(true);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelar();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormVerCaixa::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        confirmar();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        Carregar(true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelar();
        return;
    }
    QDialog::keyPressEvent(event);
}
