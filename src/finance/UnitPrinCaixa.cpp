/*
 * Shows the entries of one bank or cash account and opens the dialogs, registers and reports that
 * work on them. m_account is the shared state: showAccount sets it from the database, and
 * refreshEntries fills the grid from it. The entry handlers check that an account is there, run a
 * modal dialog and then read the entries again; the register and report handlers go back through
 * showAccount, because the account itself may have changed meanwhile. At the end the windows are
 * registered by name, with small adapters where their run functions take other arguments.
 */
#include "finance/UnitPrinCaixa.h"

#include "finance/BankEntryDialogs.h"
#include "finance/BankReports.h"
#include "finance/UnitCadBan.h"
#include "kit/WindowRegistry.h"
#include "platform/widgets/RowGrid.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kNoAccount = QStringLiteral("  Conta não Selecionada ou não aberta..   ");
const QString kReadFailure = QStringLiteral("Não foi possível ler os lançamentos da conta.");

// Cells are not editable in place, so an entry is changed through its dialog and the grid only
// mirrors what was read. The model takes ownership of the item once its row is appended.
QStandardItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(align);
    item->setEditable(false);
    return item;
}

QString amountText(const Currency& c)
{
    return c.format(2);
}

} // namespace

void TFormBan::run(const WindowContext& ctx, QWidget* parent)
{
    TFormBan form(ctx, parent);
    form.exec();
}

// The display name is saved in the initialiser list because the body replaces it a few lines
// below; saved any later, the destructor would restore this window's own title. The context is
// copied, so the window does not depend on the caller's object.
TFormBan::TFormBan(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("CONTROLE BANCARIO"), parent), m_ctx(ctx),
      m_previousTitle(QGuiApplication::applicationDisplayName())
{
    setObjectName(QStringLiteral("TFormBan"));
    setWindowTitle(QStringLiteral(".: Controle de Caixa / C.Corrente :."));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Conta Corrente / Mirtuso - Firebird"));

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(12, 6, 12, 12);
    m_menu = named(new QMenuBar(content()), "MainMenu");
    QMenu* registers = m_menu->addMenu(QStringLiteral("&A- Cadastros"));
    QAction* codes = registers->addAction(QStringLiteral("&1-Cadastro Cod (Desp/Cred)"));
    QAction* accounts = registers->addAction(QStringLiteral("&2-Cadastro Contas"));
    QMenu* reports = m_menu->addMenu(QStringLiteral("&B-Relatórios"));
    QAction* statement = reports->addAction(QStringLiteral("&1-Extrato Conta Corrente"));
    QAction* byCodes = reports->addAction(QStringLiteral("&2-Relatorio de Despesas/Creditos por Codigos"));
    layout->addWidget(m_menu);

    auto* accountRow = new QHBoxLayout;
    m_caption = named(new QLabel(bankbook::kNoAccountCaption, content()), "LabelConta");
    QFont big = m_caption->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    m_caption->setFont(big);
    m_contas = houseButton("BtContas", QStringLiteral("&5-Contas"), QStringLiteral("Cadastro e escolha da conta"));
    accountRow->addWidget(m_caption, 1);
    accountRow->addWidget(m_contas);
    layout->addLayout(accountRow);

    // The column order here must match the cells that refreshEntries appends, and column 0 also
    // carries the entry's ID.
    m_model = new QStandardItemModel(0, 5, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("DATA    ."), QStringLiteral("DESP"), QStringLiteral("HISTORICO"),
                                        QStringLiteral("CREDITO  ."), QStringLiteral("DEBITO  .")});
    m_grid = named(new RowGrid(m_model, content()), "GridLancamentos");
    m_grid->setStretchColumn(2);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 60);
    m_grid->setColumnWidth(3, 110);
    m_grid->setColumnWidth(4, 110);
    layout->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = houseButton("BtInserir", QStringLiteral("&1-Inserir lançamento"));
    auto* change = houseButton("BtAlterar", QStringLiteral("&2-Alterar lançamento"));
    auto* remove = houseButton("BtExcluir", QStringLiteral("&3-Excluir lançamento"));
    auto* back = houseButton("BtRetornar", QStringLiteral("&9-Retornar"));
    for (QPushButton* b : {add, change, remove, back})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    chainTabOrder({m_grid, add, change, remove, back, m_contas});

    connect(codes, &QAction::triggered, this, &TFormBan::openCodes);
    connect(accounts, &QAction::triggered, this, &TFormBan::openAccounts);
    connect(m_contas, &QPushButton::clicked, this, &TFormBan::openAccounts);
    connect(statement, &QAction::triggered, this, &TFormBan::openStatement);
    connect(byCodes, &QAction::triggered, this, &TFormBan::openCodesReport);
    connect(add, &QPushButton::clicked, this, &TFormBan::addEntries);
    connect(change, &QPushButton::clicked, this, &TFormBan::changeEntry);
    connect(remove, &QPushButton::clicked, this, &TFormBan::deleteEntry);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    // Must come after the caption, model and grid are created, since it writes to all of them.
    // Without a code it opens the first account of the book.
    showAccount(std::nullopt);
    resize(860, 560);
}

// Puts back the application-wide display name that the constructor replaced.
TFormBan::~TFormBan()
{
    QGuiApplication::setApplicationDisplayName(m_previousTitle);
}

void TFormBan::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    centreOnScreen();
    m_grid->setFocus();
}

std::optional<qint64> TFormBan::selectedEntry() const
{
    const QModelIndex at = m_grid->currentIndex();
    // The current index can stay valid while its row is not selected, so both are checked;
    // otherwise an entry that is not highlighted could be changed or deleted.
    if (!at.isValid() || !m_grid->selectionModel()->isRowSelected(at.row(), {}))
        return std::nullopt;
    // The ID is read from column 0, whichever column holds the current cell.
    return m_model->item(at.row(), 0)->data(Qt::UserRole).toLongLong();
}

// Looks the account up again even when it is already shown, so a new name reaches the caption and
// a deleted account gives way to the first one. An empty book leaves no account, the matching
// caption and an empty grid.
void TFormBan::showAccount(std::optional<int> conta)
{
    guarded(QStringLiteral("Não foi possível ler as contas."), [&] {
        std::optional<bankbook::Account> found = conta ? bankbook::account(m_ctx.main, *conta) : std::nullopt;
        if (!found) {
            const std::vector<bankbook::Account> all = bankbook::accounts(m_ctx.main);
            found = all.empty() ? std::nullopt : std::optional(all.front());
        }
        // Assigned only after the reads succeed: if one throws, the former account stays and is
        // drawn again below.
        m_account = found;
    });
    m_caption->setText(bankbook::accountCaption(m_account));
    refreshEntries();
}

void TFormBan::refreshEntries(std::optional<qint64> select)
{
    // Cleared before the account check and the query, so with no account or a failed read the grid
    // stays empty rather than showing another account's entries.
    m_model->removeRows(0, m_model->rowCount());
    if (!m_account)
        return;
    std::vector<bankbook::Entry> entries;
    if (!guarded(kReadFailure, [&] { entries = bankbook::entriesOf(m_ctx.main, m_account->conta); }))
        return;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    int selectRow = -1;
    for (const bankbook::Entry& e : entries) {
        QStandardItem* date = cell(e.data.toString(QStringLiteral("dd/MM/yy")));
        date->setData(e.id, Qt::UserRole);
        // The row count before the append is the index the new row will get: with two rows
        // present, a matching third entry gives 2.
        if (select && *select == e.id)
            selectRow = m_model->rowCount();
        m_model->appendRow({date, cell(e.desp ? QString::number(*e.desp) : QString(), right), cell(e.historico),
                            cell(amountText(e.credito), right), cell(amountText(e.debito), right)});
    }
    // When no entry was asked for, or it is gone, the last row is selected: index 4 of five rows.
    // An empty grid leaves -1 and selects nothing.
    if (selectRow < 0 && m_model->rowCount() > 0)
        selectRow = m_model->rowCount() - 1;
    if (selectRow >= 0)
        m_grid->selectRow(selectRow);
}

// Returns true when the caller must stop, after telling the user why; refuse has to return false
// for the negation to give that.
bool TFormBan::accountRefused()
{
    if (m_account)
        return false;
    return !refuse(nullptr, kNoAccount);
}

void TFormBan::addEntries()
{
    if (accountRefused())
        return;
    // An entry being added has no ID yet, so 0 is passed; the refresh then selects the last row.
    BankEntryDialog::run(BankEntryDialog::Kind::Add, m_ctx.main, m_account->conta, 0, this);
    refreshEntries();
}

void TFormBan::changeEntry()
{
    if (accountRefused())
        return;
    const std::optional<qint64> id = selectedEntry();
    if (!id)
        return;
    BankEntryDialog::run(BankEntryDialog::Kind::Change, m_ctx.main, m_account->conta, *id, this);
    // Passing the ID keeps the changed entry selected even if it now sorts to another row.
    refreshEntries(id);
}

void TFormBan::deleteEntry()
{
    if (accountRefused())
        return;
    const std::optional<qint64> id = selectedEntry();
    if (!id)
        return;
    BankEntryDialog::run(BankEntryDialog::Kind::Delete, m_ctx.main, m_account->conta, *id, this);
    refreshEntries();
}

void TFormBan::openAccounts()
{
    // The code is copied before the register opens. If nothing is chosen there, the account shown
    // before is looked up again, which also covers its being edited or deleted.
    const std::optional<int> shown = m_account ? std::optional(m_account->conta) : std::nullopt;
    const std::optional<int> chosen = TFormCadBan::run(m_ctx.main, this, shown);
    showAccount(chosen ? chosen : shown);
}

void TFormBan::openCodes()
{
    TFormDespesas::run(m_ctx.main, this);
    showAccount(m_account ? std::optional(m_account->conta) : std::nullopt);
}

void TFormBan::openStatement()
{
    const std::optional<int> shown = m_account ? std::optional(m_account->conta) : std::nullopt;
    // The statement receives 0 when no account is shown, as in its registration below.
    TFormImp::run(m_ctx, shown.value_or(0), this);
    showAccount(shown);
}

void TFormBan::openCodesReport()
{
    const std::optional<int> shown = m_account ? std::optional(m_account->conta) : std::nullopt;
    TFormMedia::run(m_ctx, this);
    showAccount(shown);
}

// Makes the windows available by name. TFormBan and TFormMedia are passed directly because their
// run functions already have the registry's signature.
void registerBankBookWindows()
{
    windowregistry::add(QStringLiteral("TFormBan"), &TFormBan::run);
    windowregistry::add(QStringLiteral("TFormCadBan"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormCadBan::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormDespesas"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormDespesas::run(ctx.main, parent); });
    windowregistry::add(QStringLiteral("TFormImp"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormImp::run(ctx, 0, parent); });
    windowregistry::add(QStringLiteral("TFormMedia"), &TFormMedia::run);
    // Opened by the book on its account; registered so that it is walked like every other window.
    windowregistry::add(QStringLiteral("TFormEntradax"), [](const WindowContext& ctx, QWidget* parent) {
        // A failed read and a book without accounts both leave this empty, and then no dialog
        // opens.
        std::vector<bankbook::Account> accounts;
        guarded(parent, QStringLiteral("Não foi possível ler as contas."),
                [&] { accounts = bankbook::accounts(ctx.main); });
        if (!accounts.empty())
            BankEntryDialog::run(BankEntryDialog::Kind::Add, ctx.main, accounts.front().conta, 0, parent);
    });
}
