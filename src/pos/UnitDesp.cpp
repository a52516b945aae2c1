/*
 * Keeps the daily expenses of the register open on this terminal: lists them, adds, changes,
 * deletes and prints them. The open register's number comes from the local database and the
 * expenses from the main one. m_editId ties the fields to a row: loadCurrent sets it to the row's
 * id, clearFields sets it to 0, and confirmar inserts or updates by it. readList rebuilds m_rows
 * and the grid in the same order, so a grid row number is also the index of its expense. Sale
 * discounts appear in the same list, but are refused for changing, deleting and printing.
 */
#include "pos/UnitDesp.h"
#include "pos/TillMovements.h"

#include "kit/AccessRules.h"
#include "kit/FieldRules.h"
#include "kit/PrintText.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/FormControls.h"
#include "platform/widgets/GridSizing.h"
#include "store/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kDiscountPrefix = QStringLiteral("Desconto Cupom");
const QString kClosedRegister = QStringLiteral("O caixa esta fechado. Abra um caixa antes de lancar despesas.");
const QString kDiscountRefused =
    QStringLiteral("Este lancamento e um desconto de venda: ele e gravado pelo fechamento da venda e nao pode ser "
                   "alterado nem excluido aqui.");

using formcontrols::button;

using formcontrols::headerItem;

QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Used for the grid and also for the edit field, so readTillAmount must be able to read back what
// this writes, thousands marks included.
QString amountText(Currency value)
{
    return formatNumber(QStringLiteral("#,##0.00"), value);
}

} // namespace

// Tells a sale discount by the first 14 characters of its text. Case is ignored because this form
// types in capitals: "DESCONTO CUPOM 15" matches, while the shorter "DESCONTO" and a text with a
// leading blank don't. confirmar therefore trims before it asks.
bool isSaleDiscountRow(const QString& historico)
{
    return historico.left(kDiscountPrefix.size()).compare(kDiscountPrefix, Qt::CaseInsensitive) == 0;
}

// Both connections and the session are kept as references and must outlive the form.
TFormDesp::TFormDesp(fb::Connection& main, fb::Connection& local, const Session& session, QWidget* parent)
    : HouseDialog(QStringLiteral("DESPESAS DIARIAS"), parent), m_main(main), m_local(local), m_session(session)
{
    setObjectName(QStringLiteral("FormDesp"));
    setWindowTitle(QStringLiteral("Despesas Diarias"));

    const HouseDialogFrame& frame = this->frame();
    auto* close = new QToolButton(frame.titleBar);
    close->setObjectName(QStringLiteral("BtFechar"));
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; padding: 2px 8px; }"));
    // The cast isn't checked at run time, so the frame's title bar must really have a QHBoxLayout.
    static_cast<QHBoxLayout*>(frame.titleBar->layout())->addWidget(close);

    auto* layout = new QVBoxLayout(frame.content);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Caixa"), this), 0, 0);
    m_caixaLabel = new QLabel(this);
    m_caixaLabel->setObjectName(QStringLiteral("LabelCaixa"));
    fields->addWidget(m_caixaLabel, 0, 1);

    fields->addWidget(new QLabel(QStringLiteral("Historico"), this), 1, 0);
    m_historico = new QLineEdit(this);
    m_historico->setObjectName(QStringLiteral("EditHistorico"));
    // The column's size: a longer text is refused whole when confirmed, never cut.
    fieldrules::makeTextField(m_historico, kHistoricoColumn);
    makeUpperCase(m_historico);
    fields->addWidget(m_historico, 1, 1);

    fields->addWidget(new QLabel(QStringLiteral("Centro Custo"), this), 2, 0);
    m_ccusto = new QComboBox(this);
    m_ccusto->setObjectName(QStringLiteral("ComboCCusto"));
    m_ccusto->setEditable(false);
    fields->addWidget(m_ccusto, 2, 1);

    fields->addWidget(new QLabel(QStringLiteral("Valor"), this), 3, 0);
    m_valor = new QLineEdit(this);
    m_valor->setObjectName(QStringLiteral("EditValor"));
    fields->addWidget(m_valor, 3, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    m_btNovo = button(QStringLiteral("&Novo"), QStringLiteral("BtNovo"), this);
    m_btAlterar = button(QStringLiteral("&Alterar"), QStringLiteral("BtAlterar"), this);
    m_btExcluir = button(QStringLiteral("&Excluir"), QStringLiteral("BtExcluir"), this);
    m_btImprimir = button(QStringLiteral("&Imprimir"), QStringLiteral("BtImprimir"), this);
    m_btRetornar = button(QStringLiteral("&Retornar"), QStringLiteral("BtRetornar"), this);
    m_btConfirmar = button(QStringLiteral("&Confirmar"), QStringLiteral("BtConfirmar"), this);
    for (QPushButton* b : {m_btNovo, m_btAlterar, m_btExcluir, m_btImprimir, m_btRetornar, m_btConfirmar})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("GridDespesas"));
    m_grid->setHorizontalHeaderItem(0, headerItem(QStringLiteral("Data"), 0));
    m_grid->setHorizontalHeaderItem(1, headerItem(QStringLiteral("C. custo"), 0));
    m_grid->setHorizontalHeaderItem(2, headerItem(QStringLiteral("Historico"), kHistoricoColumn));
    m_grid->setHorizontalHeaderItem(3, headerItem(QStringLiteral("Valor"), 0));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(560, 220);
    layout->addWidget(m_grid, 1);

    setTabOrder(m_historico, m_ccusto);
    setTabOrder(m_ccusto, m_valor);
    setTabOrder(m_valor, m_btConfirmar);
    // Enter moves on even where the program's Enter-as-Tab filter is not installed.
    connect(m_historico, &QLineEdit::returnPressed, m_ccusto, [this] { m_ccusto->setFocus(); });
    connect(m_valor, &QLineEdit::returnPressed, m_btConfirmar, [this] { m_btConfirmar->setFocus(); });

    // Closing by the box, Esc or "Retornar" asks before dropping an expense typed and not confirmed.
    trackChanges({m_historico, m_ccusto, m_valor});
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_btRetornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btNovo, &QPushButton::clicked, this, &TFormDesp::novo);
    connect(m_btAlterar, &QPushButton::clicked, this, &TFormDesp::alterar);
    connect(m_btExcluir, &QPushButton::clicked, this, &TFormDesp::excluir);
    connect(m_btImprimir, &QPushButton::clicked, this, &TFormDesp::imprimir);
    connect(m_btConfirmar, &QPushButton::clicked, this, &TFormDesp::confirmar);
    // Only a click loads a row into the fields. Rows selected by readList don't fire this signal,
    // which lets the fields stay blank after a save while the saved row is highlighted.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int, int) { loadCurrent(); });

    try {
        // Read before the list, which depends on it. On failure 0 is kept: the form still opens,
        // with an empty list, and confirmar refuses to save.
        m_caixa = openRegisterNumber(m_local);
    } catch (const fb::Error& e) {
        m_caixa = 0;
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler o caixa aberto."), e, this);
    }
    m_caixaLabel->setText(QString::number(m_caixa));
    readCostCentres();
    readList();
    // Runs after the cost centres are read, because it selects the first of them, and it also
    // marks the initial texts as saved so that closing an untouched form asks nothing.
    clearFields();
    m_historico->setFocus();
}

// Shows the warning and then, if a field is given, puts the cursor there for the correction.
void TFormDesp::warn(const QString& text, QWidget* focus)
{
    ShowMessageDialog(text, QStringLiteral("Atenção"), QStringLiteral("1"), this);
    if (focus)
        focus->setFocus();
}

void TFormDesp::inform(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Informação"), QStringLiteral("1"), this);
}

void TFormDesp::error(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("Erro"), QStringLiteral("1"), this);
}

bool TFormDesp::ask(const QString& text)
{
    return AskDefaultNo(text, QStringLiteral("Confirmação"), this);
}

// The common answer of alterar, excluir and imprimir when the current row is a sale discount.
void TFormDesp::refuseDiscount()
{
    inform(kDiscountRefused);
}

void TFormDesp::readCostCentres()
{
    m_ccusto->clear();
    try {
        // The code is kept as the item's data, and the shown text only displays it, padded to
        // three digits: 7 becomes "007  " and the name. Lookups and saving use the data, so the
        // text can change freely.
        for (const pos::tillmovements::CostCentre& c : pos::tillmovements::costCentres(m_main))
            m_ccusto->addItem(QString::asprintf("%.3d  ", c.codigo) + trimText(c.nome), c.codigo);
    } catch (const fb::Error& e) {
        // The combo stays empty after a failed read, and confirmar then finds no cost centre and
        // refuses to save.
        ShowErrorDialog(QStringLiteral("Nao foi possivel ler os centros de custo."), e, this);
    }
}

// Reads the register's expenses again and rebuilds the grid. The row with selectId becomes current
// if it is found; otherwise, or with 0, the first row does. Pointers from currentExpense are
// invalid after this call.
void TFormDesp::readList(std::int64_t selectId)
{
    m_rows.clear();
    // No open register, no expenses: rows of register 0 belong to nobody.
    if (m_caixa != 0) {
        try {
            for (const pos::tillmovements::ExpenseRow& row :
                 pos::tillmovements::registerExpenses(m_main, m_caixa, m_session.terminal)) {
                Expense e;
                e.id = row.id;
                e.data = row.data;
                e.ccusto = row.ccusto;
                e.historico = row.historico;
                e.valor = row.valor;
                // Decided once per read, so the other methods test the flag and not the text.
                e.discount = isSaleDiscountRow(e.historico);
                m_rows.push_back(e);
            }
        } catch (const fb::Error& e) {
            // Drops the rows already copied, so that a partial list isn't taken for the whole
            // register.
            m_rows.clear();
            ShowErrorDialog(QStringLiteral("Nao foi possivel ler as despesas do caixa."), e, this);
        }
    }

    m_grid->setRowCount(int(m_rows.size()));
    // Stays -1 for an empty list, and setCurrentCell(-1, -1) below then leaves the grid without a
    // current row.
    int current = m_rows.empty() ? -1 : 0;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const Expense& e = m_rows[size_t(i)];
        m_grid->setItem(i, 0, cell(e.data.toString(QStringLiteral("dd/MM/yy"))));
        m_grid->setItem(i, 1, cell(QString::number(e.ccusto), Qt::AlignRight | Qt::AlignVCenter));
        m_grid->setItem(i, 2, cell(trimText(e.historico)));
        m_grid->setItem(i, 3, cell(amountText(e.valor), Qt::AlignRight | Qt::AlignVCenter));
        if (selectId != 0 && e.id == selectId)
            current = i;
    }
    if (current >= 0)
        m_grid->selectRow(current);
    m_grid->setCurrentCell(current, current >= 0 ? 0 : -1);
    AutoSizeGridColumns(m_grid);
}

// Returns the expense under the grid's cursor, or null when there is none. It points into m_rows,
// so it must not be kept across a readList.
const TFormDesp::Expense* TFormDesp::currentExpense() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < int(m_rows.size()) ? &m_rows[size_t(row)] : nullptr;
}

// Copies the current row into the fields and starts editing it. With no row, or on a sale
// discount, it returns false and leaves the fields and m_editId as they were; it shows no message,
// so callers that need one test the row first.
bool TFormDesp::loadCurrent()
{
    const Expense* e = currentExpense();
    if (!e || e->discount)
        return false;
    m_editId = e->id;
    // A row without a valid date takes today's, so the receipt has a date to print.
    m_editDate = e->data.isValid() ? e->data : tillNow(m_clock).date();
    m_historico->setText(trimText(e->historico));
    m_valor->setText(amountText(e->valor));
    selectCostCentre(e->ccusto);
    // Comes after the fields are set: the loaded texts become the state that later changes are
    // compared with, and closing without an edit asks nothing.
    changesSaved();
    return true;
}

void TFormDesp::selectCostCentre(int code)
{
    // findData gives -1 for a code that isn't in the list, which leaves the combo without a
    // selection. confirmar then asks for a cost centre instead of saving a wrong one.
    m_ccusto->setCurrentIndex(m_ccusto->findData(code));
}

// Puts the form in the state for a new expense: no row id, today's date, no text, zero and the
// first cost centre if there is one.
void TFormDesp::clearFields()
{
    m_editId = 0;
    m_editDate = tillNow(m_clock).date();
    m_historico->clear();
    m_valor->setText(QStringLiteral("0,00"));
    m_ccusto->setCurrentIndex(m_ccusto->count() > 0 ? 0 : -1);
    changesSaved();
}

void TFormDesp::novo()
{
    clearFields();
    m_historico->setFocus();
}

void TFormDesp::alterar()
{
    const Expense* e = currentExpense();
    if (!e)
        return;
    // Tested here although loadCurrent refuses discounts too, because loadCurrent does so without
    // telling the user.
    if (e->discount) {
        refuseDiscount();
        return;
    }
    loadCurrent();
    m_historico->setFocus();
}

// Checks the fields in order, stops at the first that fails with the cursor on it, and then
// inserts or updates by m_editId. If the database fails, the fields keep their text so the user
// can try again.
void TFormDesp::confirmar()
{
    if (m_caixa == 0) {
        warn(kClosedRegister, m_historico);
        return;
    }
    // Trimmed once and used for the checks and the saved row alike, so a text of blanks counts as
    // empty and a leading blank can't hide the reserved discount prefix.
    const QString historico = trimText(m_historico->text());
    if (historico.isEmpty()) {
        warn(QStringLiteral("Informe o historico da despesa."), m_historico);
        return;
    }
    if (const QString refusal = fieldrules::refusal(m_historico, QStringLiteral("Historico")); !refusal.isEmpty()) {
        warn(refusal, m_historico);
        return;
    }
    // The cash report takes such a history for a sale discount and would
    // leave the expense out of the cash to deposit.
    if (isSaleDiscountRow(historico)) {
        warn(QStringLiteral("O historico \"%1...\" e reservado aos descontos de venda. Informe outro historico.")
                 .arg(kDiscountPrefix),
             m_historico);
        return;
    }
    // No selection counts as code 0, and a centre coded 0 or below is refused the same way.
    const int ccusto = m_ccusto->currentIndex() >= 0 ? m_ccusto->currentData().toInt() : 0;
    if (ccusto <= 0) {
        warn(QStringLiteral("Selecione o centro de custo."), m_ccusto);
        return;
    }
    const std::optional<Currency> valor = readTillAmount(m_valor->text());
    if (!valor) {
        warn(QStringLiteral("O campo Valor nao contem um valor valido: \"%1\".\r\nInforme um valor maior que zero.")
                 .arg(m_valor->text().trimmed()),
             m_valor);
        return;
    }
    // The field starts at "0,00", which parses correctly, so an amount left untouched is caught
    // here and not by the check above.
    if (*valor <= Currency()) {
        warn(QStringLiteral("Informe um valor maior que zero."), m_valor);
        return;
    }

    // Holds the id that readList selects afterwards: the edited row's, or the one addExpense
    // returns.
    std::int64_t written = m_editId;
    try {
        // The register may have been closed since the form opened: an expense
        // must not land on a register that is no longer this terminal's.
        if (openRegisterNumber(m_local) != m_caixa) {
            warn(kClosedRegister, m_historico);
            return;
        }
        const QString notWritten = QStringLiteral("A despesa nao foi gravada. Tente novamente.");
        // A new expense is dated today by the clock. An update passes an empty date, and it must
        // match exactly one row of this register and terminal; any other count is thrown as an
        // error and reported by the handler below.
        if (m_editId == 0) {
            written = pos::tillmovements::addExpense(m_main, {0, tillNow(m_clock).date(), ccusto, historico, *valor},
                                                     m_caixa, m_session.terminal);
        } else if (pos::tillmovements::updateExpense(m_main, {m_editId, {}, ccusto, historico, *valor}, m_caixa,
                                                       m_session.terminal) != 1) {
            // No row matched: nothing was written.
            throw fb::Error(notWritten);
        }
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel gravar a despesa."), e, this);
        return;
    }
    // The written row is selected first and the fields are cleared afterwards, so the next
    // confirmation adds a new expense instead of changing this one again.
    readList(written);
    clearFields();
    m_historico->setFocus();
}

// Deletes the row under the grid's cursor, which is not necessarily the one loaded in the fields.
void TFormDesp::excluir()
{
    const Expense* e = currentExpense();
    if (!e) {
        inform(QStringLiteral("Selecione uma despesa para excluir."));
        return;
    }
    if (e->discount) {
        refuseDiscount();
        return;
    }
    // Copied out of the row, so the deletion doesn't depend on the pointer staying valid while the
    // question is open.
    const std::int64_t id = e->id;
    if (!ask(QStringLiteral("Confirma a exclusao da despesa selecionada?")))
        return;
    try {
        // A count of 0 means the row is no longer there for this register and terminal, for
        // example because it was deleted elsewhere. It is treated as a failure so that the user
        // isn't told nothing happened by silence.
        if (pos::tillmovements::deleteExpense(m_main, id, m_caixa, m_session.terminal) != 1)
            throw fb::Error(QStringLiteral("O registro nao foi localizado para exclusao."));
    } catch (const fb::Error& err) {
        ShowErrorDialog(QStringLiteral("Nao foi possivel excluir a despesa."), err, this);
        // Show the register as it now stands.
        readList();
        return;
    }
    readList();
    // Only after a successful deletion, since the fields may still hold the deleted row and its
    // id; confirming them would update a row that is gone.
    clearFields();
}

void TFormDesp::imprimir()
{
    // With no row being edited, the current row is loaded first. Right after a save that is the
    // expense just written, because confirmar leaves it selected.
    if (m_editId == 0) {
        const Expense* e = currentExpense();
        if (!e) {
            inform(QStringLiteral("Selecione uma despesa para imprimir."));
            return;
        }
        if (e->discount) {
            refuseDiscount();
            return;
        }
        loadCurrent();
    }
    const std::optional<Currency> valor = readTillAmount(m_valor->text());
    // Only unreadable amounts are refused here; the test for more than zero belongs to saving.
    if (!valor) {
        warn(QStringLiteral("O valor da despesa e invalido."), m_valor);
        return;
    }
    if (!ask(QStringLiteral("Deseja imprimir o recibo da despesa?")))
        return;

    // The fields as they stand: a change not yet saved prints as typed.
    TillExpenseReceiptText receipt;
    receipt.company = m_session.company.empresa;
    receipt.city = m_session.company.cidade;
    receipt.amount = *valor;
    receipt.description = m_historico->text();
    receipt.caixa = m_caixa;
    // The expense's own date, while printedAt below is the moment of printing; the receipt shows
    // both.
    receipt.date = m_editDate;
    receipt.printedAt = tillNow(m_clock);
    QStringList lines = tillExpenseReceiptLines(receipt);
    TextPrintRequest request;
    request.parent = this;
    PrintTextOrView(
        TextPrintout::TillExpenseReceipt, lines,
        [this](const QString& err) {
            warn(QStringLiteral("Nao foi possivel imprimir o recibo.\r\n") + err + QStringLiteral("\r\n") +
                 QStringLiteral("O recibo sera exibido na tela."));
        },
        request);
}

// Makes the expense form available by name. exec() blocks, so the form on the stack lasts until it
// is closed.
void registerTillWindows()
{
    // The ribbon checks for an open register before it opens the form.
    windowregistry::add(QStringLiteral("TFormDesp"), [](const WindowContext& ctx, QWidget* parent) {
        TFormDesp form(ctx.main, ctx.local, ctx.session, parent);
        form.exec();
    });
}

// Opens the same form without going through the window registry, for a caller that holds the
// connections and the session but no window context. With no register open the form still appears,
// but it lists nothing and saves nothing.
void openDespFromBillingScreen(QWidget* parent, fb::Connection& main, fb::Connection& local, const Session& session)
{
    TFormDesp form(main, local, session, parent);
    form.exec();
}
