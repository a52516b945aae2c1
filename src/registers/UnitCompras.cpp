/*
 * Edits purchase orders one at a time: a header of typed fields, a grid of item lines and three
 * totals. m_current holds the order as read and m_lines its items; showOrder() loads the first and
 * calls showLines() for the second, so most actions end in one of these two to bring the screen
 * back in step with the database. Typed header values reach the database through readHeader(),
 * either by the confirm button or by keepTypedHeader(), which runs before actions that leave or
 * print the order. Item lines are edited in separate dialogs and read again afterwards.
 */
#include "registers/UnitCompras.h"

#include "kit/FieldRules.h"
#include "kit/UnitBuscaFor.h"
#include "kit/UpperCaseEdit.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/RowGrid.h"
#include "registers/PurchaseOrderPrint.h"
#include "registers/StockFields.h"
#include "registers/StockMovement.h"
#include "registers/UnitInsItens.h"
#include "registers/UnitVerPedComp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kReadFailure = QStringLiteral("Não foi possível ler o pedido.");
const QString kTitle = QStringLiteral("ATENÇÃO");
// The header's PRAZO and OBS columns.
constexpr int kTermsLength = 15;
// Each length is used twice, to set up the field in the constructor and to check the text in
// readHeader(), so both stay in step.
constexpr int kObsLength = 60;

// Only the answer "S" counts as yes; any other result, whatever way the dialog was closed, is a
// no.
bool asked(const QString& question, QWidget* parent)
{
    return ShowMessageDialog(question, kTitle, QStringLiteral("2"), parent) == QLatin1String("S");
}

// A missing date becomes an empty text, so an order without a delivery date shows an empty field.
QString dateText(const std::optional<QDate>& d)
{
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

void TFormCompras::run(const WindowContext& ctx, QWidget* parent)
{
    TFormCompras form(ctx, parent);
    form.exec();
}

TFormCompras::TFormCompras(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("CONTROLE DE COMPRAS"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormCompras"));
    setWindowTitle(QStringLiteral(".: Controle de Compras :."));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 6, 8, 6);

    auto* head = new QGroupBox(QStringLiteral("| Dados do Pedido |"), content());
    auto* grid = new QGridLayout(head);
    m_number = named(new QLineEdit(head), "DBEdit1");
    m_number->setReadOnly(true);
    m_number->setFocusPolicy(Qt::NoFocus);
    m_date = named(new QLineEdit(head), "DBEdit2");
    m_delivery = named(new QLineEdit(head), "DBEdit3");
    makeDateField(m_date);
    makeDateField(m_delivery);
    m_terms = named(new QLineEdit(head), "DBEdit4");
    makeTextField(m_terms, kTermsLength);
    m_supplier = named(new QLineEdit(head), "DBEdit5");
    fieldrules::makeDigitsField(m_supplier);
    // Going to the search button does not look the supplier up, since the code typed so far may be
    // about to be replaced. searchSupplier() calls supplierLeft() itself once a supplier is
    // picked.
    whenLeft(m_supplier, [this](QWidget* to, Qt::FocusReason) {
        if (to != m_searchSupplier)
            supplierLeft();
    });
    m_searchSupplier = houseButton("SpeedButton1", QStringLiteral("..."), QStringLiteral("Pesquisar fornecedor"), head);
    m_supplierName = named(new QLabel(head), "LabelFornecedor");
    m_obs = named(new QLineEdit(head), "DBEdit6");
    makeTextField(m_obs, kObsLength);
    for (QLineEdit* e : {m_terms, m_obs})
        makeUpperCase(e);
    addRow(grid, 0, 0, QStringLiteral("Pedido"), m_number);
    addRow(grid, 0, 2, QStringLiteral("Data pedido"), m_date);
    addRow(grid, 0, 4, QStringLiteral("Data para entrega"), m_delivery);
    addRow(grid, 1, 0, QStringLiteral("Prazo"), m_terms);
    auto* supplierRow = new QHBoxLayout;
    supplierRow->addWidget(m_supplier);
    supplierRow->addWidget(m_searchSupplier);
    supplierRow->addWidget(m_supplierName, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fornecedor"), head), 1, 2);
    grid->addLayout(supplierRow, 1, 3, 1, 3);
    addRow(grid, 2, 0, QStringLiteral("Observação"), m_obs, 5);
    grid->setColumnStretch(5, 1);
    layout->addWidget(head);

    auto* itemsBox = new QGroupBox(QStringLiteral("|  Itens do Pedido |"), content());
    auto* itemsLayout = new QVBoxLayout(itemsBox);
    // The columns must keep the order in which showLines() fills each row, because the cells are
    // matched by position alone.
    m_grid = named(new RowGrid({{QStringLiteral("CODIGO"), 110},
                                {QStringLiteral("NOME")},
                                {QStringLiteral("QUANT"), 0, true},
                                {QStringLiteral("CUSTO"), 0, true},
                                {QStringLiteral("IPI"), 0, true},
                                {QStringLiteral("ICM"), 0, true},
                                {QStringLiteral("TOTAL"), 0, true}},
                               itemsBox),
                   "DBGrid1");
    m_grid->setStretchColumn(1); // the name takes the width left
    itemsLayout->addWidget(m_grid);
    layout->addWidget(itemsBox, 1);

    auto* totals = new QHBoxLayout;
    m_orderValue = named(new QLabel(content()), "LabelPedido");
    m_ipiValue = named(new QLabel(content()), "LabelIPI");
    m_totalValue = named(new QLabel(content()), "LabelTotal");
    totals->addStretch(1);
    for (auto [caption, value] : {std::pair{QStringLiteral("Pedido"), m_orderValue}, std::pair{QStringLiteral("IPI"), m_ipiValue},
                                  std::pair{QStringLiteral("Total"), m_totalValue}}) {
        value->setMinimumWidth(110);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        totals->addWidget(new QLabel(caption, content()));
        totals->addWidget(value);
    }
    layout->addLayout(totals);

    auto* bar1 = new QHBoxLayout;
    auto* newOrder = houseButton("BitBtn1", QStringLiteral("&A-Novo Pedido"));
    auto* viewOrders = houseButton("BitBtn2", QStringLiteral("&B-Ver Pedidos"));
    auto* removeOrder = houseButton("BitBtn3", QStringLiteral("&C-Excluir Pedido"));
    m_confirm = houseButton("BitBtn4", QStringLiteral("&D-Confirme"));
    m_insert = houseButton("BitBtn5", QStringLiteral("&E-Inserir"));
    auto* change = houseButton("BitBtn6", QStringLiteral("&F-Alterar"));
    auto* removeLine = houseButton("BitBtn7", QStringLiteral("&G-Excluir"));
    m_print = houseButton("BitBtn8", QStringLiteral("GERAR RELATÓRIO"));
    auto* back = houseButton("BitBtn9", QStringLiteral("VOLTAR"));
    for (QPushButton* b : {newOrder, viewOrders, removeOrder, m_confirm})
        bar1->addWidget(b);
    auto* bar2 = new QHBoxLayout;
    for (QPushButton* b : {m_insert, change, removeLine, m_print, back})
        bar2->addWidget(b);
    layout->addLayout(bar1);
    layout->addLayout(bar2);

    // Enter goes order date → delivery → terms → supplier → observation → "D-Confirme".
    chainTabOrder({m_date, m_delivery, m_terms, m_supplier, m_obs, m_confirm, m_insert, change, removeLine, m_grid,
                   newOrder, viewOrders, removeOrder, m_print, back, m_searchSupplier});

    connect(newOrder, &QPushButton::clicked, this, &TFormCompras::newOrder);
    connect(viewOrders, &QPushButton::clicked, this, &TFormCompras::viewOrders);
    connect(removeOrder, &QPushButton::clicked, this, &TFormCompras::removeOrder);
    connect(m_confirm, &QPushButton::clicked, this, &TFormCompras::confirmHeader);
    connect(m_insert, &QPushButton::clicked, this, &TFormCompras::insertLine);
    connect(change, &QPushButton::clicked, this, &TFormCompras::changeLine);
    connect(removeLine, &QPushButton::clicked, this, &TFormCompras::removeLine);
    connect(m_print, &QPushButton::clicked, this, &TFormCompras::print);
    // Closing by Esc or "VOLTAR" asks before dropping a header typed and not confirmed.
    trackChanges({m_date, m_delivery, m_terms, m_supplier, m_obs});
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_searchSupplier, &QPushButton::clicked, this, &TFormCompras::searchSupplier);

    // The first order is loaded last, once the fields it fills exist and are tracked for changes.
    // Only its code is passed on, as showOrder() reads the order again by that code. If the read
    // fails or there are no orders, first stays empty and the form opens blank.
    std::optional<purchaseorders::Order> first;
    guarded(kReadFailure, [&] { first = purchaseorders::first(m_ctx.main); });
    showOrder(first ? std::optional<int>(first->codigo) : std::nullopt);
    resize(900, 620);
}

void TFormCompras::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    focusDate();
}

// Shared by showEvent() and newOrder(), so opening the form and creating an order both start the
// typing at the order date.
void TFormCompras::focusDate()
{
    // Typed digits fill the mask from its first place, as after Enter.
    m_date->setFocus(Qt::TabFocusReason);
    m_date->setCursorPosition(0);
    m_date->selectAll();
}

// Shows the order with this code, or a blank form when there is none. m_current is reset before
// the read, so a failed read also leaves the form blank instead of showing one order while holding
// another.
void TFormCompras::showOrder(const std::optional<int>& orderCode)
{
    m_current.reset();
    if (orderCode)
        guarded(kReadFailure, [&] { m_current = purchaseorders::byCode(m_ctx.main, *orderCode); });
    const auto& o = m_current;
    m_number->setText(o ? QString::number(o->codigo) : QString());
    m_date->setText(o ? dateText(o->data) : QString());
    m_delivery->setText(o ? dateText(o->entrega) : QString());
    m_terms->setText(o ? o->prazo.trimmed() : QString());
    // An order may have no supplier yet; the field is then left empty and does not show 0.
    m_supplier->setText(o && o->forne ? QString::number(*o->forne) : QString());
    m_supplierName->setText(o ? o->supplierName.trimmed() : QString());
    m_obs->setText(o ? o->obs.trimmed() : QString());
    // Called after the fields are filled, so that values just loaded do not count as typed by the
    // user and closing does not ask about them.
    changesSaved();
    showLines();
}

// Reads the items of the current order again and rebuilds the grid and totals. Row n of the grid
// is m_lines[n], and changeLine() and removeLine() rely on this, so the rows must not be sorted or
// filtered on their own.
void TFormCompras::showLines()
{
    m_lines.clear();
    if (m_current)
        guarded(kReadFailure, [&] { m_lines = purchaseorders::lines(m_ctx.main, m_current->codigo); });
    std::vector<QStringList> rows;
    for (const purchaseorders::Line& l : m_lines)
        rows.push_back({l.codigo.trimmed(), l.nome.trimmed(), l.quant.format(3), l.custo.format(2),
                        QString::number(l.ipi), QString::number(l.icm), purchaseorders::lineTotal(l).format(2)});
    m_grid->showRows(rows);
    if (!m_lines.empty())
        m_grid->setCurrentRow(0);
    // The totals come from the lines just read, not from the rounded texts in the grid. With no
    // order or no lines the sums are taken over an empty list, which clears the figures of the
    // previous order.
    const purchaseorders::Totals t = purchaseorders::totalsOf(m_lines);
    m_orderValue->setText(t.order.format(2));
    m_ipiValue->setText(t.ipi.format(2));
    m_totalValue->setText(t.total.format(2));
}

// Checks all the fields before writing to into, so a refusal leaves the caller's order as it was.
// The first field that fails stops the reading and returns false.
bool TFormCompras::readHeader(purchaseorders::Order& into)
{
    std::optional<QDate> date, delivery;
    if (!readDate(m_date, QStringLiteral("A Data pedido"), date) ||
        !readDate(m_delivery, QStringLiteral("A Data para entrega"), delivery))
        return false;
    QString terms, obs;
    if (!readText(m_terms, QStringLiteral("Prazo"), kTermsLength, terms))
        return false;
    std::optional<int> supplier;
    const QString typed = m_supplier->text().trimmed();
    // An empty supplier is allowed and stored as none. "007" gives 7, while 3000000000 does not
    // fit an int and is refused like any other invalid number.
    if (!typed.isEmpty()) {
        bool ok = false;
        const int code = typed.toInt(&ok);
        if (!ok)
            return refuse(m_supplier, QStringLiteral("O valor de Fornecedor não é um número válido."));
        supplier = code;
    }
    if (!readText(m_obs, QStringLiteral("Observação"), kObsLength, obs))
        return false;
    into.data = date;
    into.entrega = delivery;
    into.forne = supplier;
    into.prazo = terms.trimmed();
    into.obs = obs.trimmed();
    return true;
}

bool TFormCompras::confirmHeader()
{
    if (!m_current)
        return false;
    // The edits go to a copy, and m_current takes them only after the database has accepted them.
    // If reading or saving fails, it still holds the order as it was.
    purchaseorders::Order edited = *m_current;
    if (!readHeader(edited))
        return false;
    if (!guarded(QStringLiteral("O pedido não foi gravado."), [&] { purchaseorders::saveHeader(m_ctx.main, edited); }))
        return false;
    m_current = edited;
    changesSaved();
    m_insert->setFocus();
    return true;
}

// Saves a typed header without a press of the confirm button, for actions that would otherwise
// drop it or print without it. Unlike confirmHeader(), it returns no result and leaves the focus
// alone.
void TFormCompras::keepTypedHeader()
{
    if (!m_current)
        return;
    purchaseorders::Order edited = *m_current;
    if (!readHeader(edited))
        return;
    edited.supplierName = m_current->supplierName;
    // A header equal to the one held is not written at all. In both cases nothing typed is left to
    // lose, so the change mark is cleared; after a failed save it stays.
    if (edited == *m_current
        || guarded(QStringLiteral("O pedido não foi gravado."), [&] { purchaseorders::saveHeader(m_ctx.main, edited); }))
        changesSaved();
}

void TFormCompras::newOrder()
{
    // Answering no creates nothing and only reads the items again.
    if (!asked(purchaseorders::kNewOrderQuestion, this))
        return showLines();
    keepTypedHeader();
    std::optional<purchaseorders::Order> made;
    // On failure guarded() returns false and made is still empty, so the return must come before
    // made is used.
    if (!guarded(QStringLiteral("O pedido não foi criado."), [&] { made = purchaseorders::create(m_ctx.main); }))
        return;
    showOrder(made->codigo);
    focusDate();
}

void TFormCompras::viewOrders()
{
    keepTypedHeader();
    // The list receives the current code, or 0 when no order is shown. Whatever it returns is
    // loaded, and a return without a code blanks the form.
    const std::optional<int> chosen = TFormVerPedComp::run(m_ctx.main, m_current ? m_current->codigo : 0, this);
    showOrder(chosen);
    m_grid->setFocus();
}

void TFormCompras::removeOrder()
{
    // The supplier's name is added only when there is one: order 12 gives "Excluir o pedido 12?"
    // without it. The name is the last value put in, so a "%" inside it is not taken for a
    // placeholder.
    if (!m_current || !AskDefaultNo(QStringLiteral("Excluir o pedido %1%2?")
                                        .arg(m_current->codigo)
                                        .arg(m_current->supplierName.trimmed().isEmpty()
                                                 ? QString()
                                                 : QStringLiteral(" - ") + m_current->supplierName.trimmed()),
                                    kTitle, this))
        return;
    std::optional<int> next;
    // The removal hands back the order to show next; when it gives none, showOrder() blanks the
    // form.
    if (!guarded(QStringLiteral("O pedido não foi excluído."), [&] { next = purchaseorders::remove(m_ctx.main, *m_current); }))
        return;
    showOrder(next);
}

void TFormCompras::supplierLeft()
{
    stockfields::showSupplier(*this, m_ctx.main, m_supplier, m_supplierName, kReadFailure);
}

void TFormCompras::searchSupplier()
{
    // Cancelling the search leaves the typed code and the name as they were. After a pick,
    // supplierLeft() is called by hand, because setting the text does not count as leaving the
    // field. The focus returns to the supplier field in both cases.
    if (const std::optional<QString> picked = TFormBuscaFor::pick(m_ctx.main, this)) {
        m_supplier->setText(picked->trimmed());
        supplierLeft();
    }
    m_supplier->setFocus();
}

void TFormCompras::insertLine()
{
    if (!m_current)
        return;
    // Passing no line tells the dialog that there is nothing to edit yet. Afterwards the cursor
    // goes to the last row and the focus back to the insert button, ready for another item.
    TFormInsItens::run({m_current->codigo, std::nullopt}, m_ctx.main, this);
    showLines();
    m_grid->setCurrentRow(m_grid->rowCount() - 1);
    m_insert->setFocus();
}

void TFormCompras::changeLine()
{
    if (!m_current)
        return;
    const int row = m_grid->currentRow();
    ItemInput input{m_current->codigo, std::nullopt};
    // The line is passed on only when the row lies inside m_lines; with an empty grid the dialog
    // opens without one.
    if (row >= 0 && row < int(m_lines.size()))
        input.line = m_lines[size_t(row)];
    TFormAltItens::run(input, m_ctx.main, this);
    showLines();
    // showLines() moves the cursor to the first row, so the earlier row is selected again if it
    // still exists.
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->setCurrentRow(row);
}

void TFormCompras::removeLine()
{
    const int row = m_grid->currentRow();
    if (!m_current || row < 0 || row >= int(m_lines.size()))
        return;
    // This reference points into m_lines, so it must not be used after showLines(), which empties
    // the list.
    const purchaseorders::Line& chosen = m_lines[size_t(row)];
    if (!AskDefaultNo(QStringLiteral("Excluir o item %1 - %2?").arg(chosen.codigo, chosen.nome.trimmed()), kTitle, this))
        return;
    // The items are read again even when the deletion fails, so the grid shows what the database
    // holds.
    guarded(QStringLiteral("O item não foi excluído."),
            [&] { purchaseorders::removeLine(m_ctx.main, m_lines[size_t(row)].id, m_current->codigo); });
    showLines();
    m_grid->setFocus();
}

void TFormCompras::print()
{
    if (!m_current)
        return;
    // Printing receives only the order's code, so header values still on the screen have to be
    // saved first to have a chance of reaching the report.
    keepTypedHeader();
    // The button is disabled so that a second click cannot start another print meanwhile.
    // Disabling a focused widget makes it lose the focus, which is why it is given back at the
    // end.
    m_print->setEnabled(false);
    printPurchaseOrder(m_ctx, m_current->codigo, this);
    m_print->setEnabled(true);
    m_print->setFocus();
}

void registerPurchaseWindows()
{
    // The window is opened by this name, so the text must match the one its callers use.
    windowregistry::add(QStringLiteral("TFormCompras"),
                        [](const WindowContext& ctx, QWidget* parent) { TFormCompras::run(ctx, parent); });
}
