/*
 * Runs the delivery desk's modal window: a list of orders, the details and items of the selected
 * one, and the buttons that open, change, print, bill or delete it. The state the handlers share
 * is m_selected, an order id where 0 means no order; they act on that id, not on the grid's row. A
 * click or function key reaches a handler, which does its work and then calls refresh() to reread
 * the orders, refill the grid and redraw the selected order. The order buttons work only while
 * m_registerOpen is true. At the end, deliverychoice supplies the small list dialog used to pick a
 * courier or a district.
 */
#include "orders/UnitPedDelivery.h"

#include "kit/UnitBiblioteca.h"

#include "foundation/CommandIcons.h"
#include "foundation/RibbonCommands.h"
#include "kit/FieldRules.h"
#include "kit/LinesGrid.h"
#include "kit/UnitBusca.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "orders/DeliveryBilling.h"
#include "orders/DeliveryRegisters.h"
#include "orders/DeliveryTickets.h"
#include "orders/UnitInsItens2.h"
#include "orders/UnitVerCliente.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/RowGrid.h"
#include "store/RegisterOpenings.h"

#include <QFrame>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("ATENÇÃO");
const QString kClosed = QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |");
// Asked both before removing an item and before deleting a whole order, so a new wording has to
// suit the two.
const QString kDeleteQuestion = QStringLiteral("Deseja Excluir Este Registro ?");
// This text and the next stand in the strip where the courier or district name would be; the two
// after them are message boxes for empty registers.
const QString kNoCourier = QStringLiteral("Selecione um Entregador");
const QString kNoDistrict = QStringLiteral("Selecione Local Entrega");
const QString kNoCouriers = QStringLiteral("Nenhum entregador cadastrado.");
const QString kNoDistricts = QStringLiteral("Nenhum local de entrega cadastrado.");

// The delivery window's grids are read from across the counter: large print.
void largePrint(QTableView* g)
{
    // The row height is derived from the enlarged font, plus 8 pixels of air: metrics of 22 give
    // rows of 30. Setting the font alone would leave the rows at the height they had before.
    QFont f = g->font();
    f.setPointSize(14);
    g->setFont(f);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 8);
}

// Makes the order list and also the list inside ChoiceDialog, so both get the same large print.
// The parent owns the grid.
RowGrid* grid(QWidget* parent, const char* name, const QList<RowGridColumn>& columns)
{
    auto* g = new RowGrid(columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    largePrint(g);
    return g;
}

// A quantity as the attendant typed it: "2", "1,5".
QString quantityText(Currency q)
{
    return formatNumber(QStringLiteral("#,##0.###"), q);
}

// The name is given for labels whose text changes with the selected order; fixed captions leave it
// out. The size is relative, two points above the label's own font.
QLabel* strong(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

} // namespace

// Blocks in exec() until the window closes; the form lives on the stack and goes with it. The
// screen's geometry replaces the 1000 by 700 set by the constructor, which remains only when no
// screen is found.
void TFormPedDelivery::run(const WindowContext& ctx, QWidget* parent)
{
    TFormPedDelivery form(ctx, parent);
    // The window takes the whole screen, as the attendant works in it all day.
    if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        form.setGeometry(s->availableGeometry());
    form.exec();
}

// Builds the widgets, connects them, reads the register state and fills the list last, because
// refresh() writes to grids and labels that must already exist. An empty clock falls back to the
// system time; a given one decides the date and time confirmNewOrder() stamps on a new order.
TFormPedDelivery::TFormPedDelivery(const WindowContext& ctx, QWidget* parent, Clock clock)
    : HouseDialog(QStringLiteral("PEDIDO DE DELIVERY"), parent), m_ctx(ctx),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
    setObjectName(QStringLiteral("FormPedDelivery"));
    setWindowTitle(QStringLiteral("Pedido de Delivery"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(10, 6, 10, 8);
    layout->setSpacing(6);

    buildRibbon(content());
    layout->addWidget(m_ribbon);

    auto* top = new QHBoxLayout;
    m_newOrder = houseButton("BtNovoPedido", QStringLiteral("F2-Novo Pedido"), QStringLiteral("Novo pedido pelo telefone"));
    m_deleteOrder = houseButton("BtExcluirPedido", QStringLiteral("F10-Excluir Pedido"),
                                QStringLiteral("Excluir o pedido selecionado e seus itens"));
    top->addWidget(m_newOrder);
    top->addWidget(m_deleteOrder);
    top->addStretch();
    layout->addLayout(top);

    // The new-order panel: the telephone and what to do with it.
    Panel5 = named(new QFrame(content()), "Panel5");
    Panel5->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(Panel5);
    auto* ask = new QVBoxLayout;
    ask->addWidget(strong(QStringLiteral("NOVO PEDIDO DELIVERY"), Panel5));
    ask->addWidget(new QLabel(QStringLiteral("Digite o telefone sem o DDD"), Panel5));
    panel->addLayout(ask);
    Edit1 = named(new QLineEdit(Panel5), "Edit1");
    fieldrules::makeDigitsField(Edit1, 10);
    Edit1->setFixedWidth(180);
    panel->addWidget(Edit1);
    m_panelSearch = houseButton("BtPesqNome", QStringLiteral("F2-Pesq p/nome"), QStringLiteral("Procurar o cliente pelo nome"), Panel5);
    m_panelConfirm = houseButton("BtConfirmar", QStringLiteral("F4-Confirmar"), QStringLiteral("Abrir o pedido deste telefone"), Panel5);
    m_panelCancel = houseButton("BtCancelar", QStringLiteral("F3-Cancelar"), QStringLiteral("Fechar sem abrir pedido"), Panel5);
    panel->addWidget(m_panelSearch);
    panel->addWidget(m_panelConfirm);
    panel->addWidget(m_panelCancel);
    panel->addStretch();
    // Hidden explicitly, so showing the window does not bring it up. functionKey() takes this
    // panel's visibility as the sign of which meaning F2, F3 and F4 have.
    Panel5->hide();
    layout->addWidget(Panel5);

    // The column order is a contract with fillOrders(), which pushes eight values per order in
    // this same sequence. A column added or moved here must be added or moved there too, and the
    // stretch column below counts from 0.
    m_orderGrid = grid(content(), "DBGrid1",
                       {{QStringLiteral("PEDIDO"), 90, true},
                        {QStringLiteral("FONE"), 130},
                        {QStringLiteral("CLIENTE")},
                        {QStringLiteral("DATA"), 130},
                        {QStringLiteral("HORA"), 100},
                        {QStringLiteral("MOTOBOY"), 100, true},
                        {QStringLiteral("VALOR"), 110, true},
                        {QStringLiteral("STATUS"), 160}});
    // The customer's name takes what the other columns leave.
    m_orderGrid->setStretchColumn(2);
    layout->addWidget(m_orderGrid, 3);

    // The strip of the selected order.
    auto* strip = new QGridLayout;
    strip->addWidget(new QLabel(QStringLiteral("Pedido N."), content()), 0, 0);
    Label10 = strong(QString(), content(), "Label10");
    strip->addWidget(Label10, 0, 1);
    strip->addWidget(new QLabel(QStringLiteral("Telefone."), content()), 0, 2);
    Label3 = strong(QString(), content(), "Label3");
    strip->addWidget(Label3, 0, 3);
    Label5 = strong(QString(), content(), "Label5");
    strip->addWidget(Label5, 0, 4, 1, 3);
    strip->addWidget(new QLabel(QStringLiteral("Entregador"), content()), 1, 0);
    Label8 = strong(QString(), content(), "Label8");
    strip->addWidget(Label8, 1, 1, 1, 2);
    m_courier = houseButton("BtEntregador", QStringLiteral("F8"), QStringLiteral("Escolher o entregador"));
    strip->addWidget(m_courier, 1, 3, Qt::AlignLeft);
    strip->addWidget(new QLabel(QStringLiteral("Região/Entrega"), content()), 1, 4);
    Label9 = strong(QString(), content(), "Label9");
    strip->addWidget(Label9, 1, 5);
    m_district = houseButton("BtEntrega", QStringLiteral("F9"), QStringLiteral("Escolher o local de entrega"));
    strip->addWidget(m_district, 1, 6, Qt::AlignLeft);
    strip->setColumnStretch(7, 1);
    layout->addLayout(strip);

    // The order's items on the lines kit's grid, as the quote's: the arrows walk it, Tab leaves it.
    m_itemGrid = named(new LinesGrid({{QStringLiteral("CODIGO"), 130},
                                      {QStringLiteral("PRODUTO")},
                                      {QStringLiteral("QUANT"), 90, true},
                                      {QStringLiteral("VALOR"), 110, true},
                                      {QStringLiteral("TOTAL"), 110, true},
                                      {QStringLiteral("OBSERVACAO"), 260}},
                                     content()),
                       "DBGrid2");
    largePrint(m_itemGrid);
    // OBSERVACAO, the last column, keeps its width and PRODUTO, index 1, takes what is left.
    // showSelected() gives the six values of a line in this column order.
    m_itemGrid->horizontalHeader()->setStretchLastSection(false);
    m_itemGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_itemGrid, 2);

    auto* bottom = new QHBoxLayout;
    m_addItem = houseButton("BtIncluirProduto", QStringLiteral("F3-Incluir Produto"), QStringLiteral("Incluir produtos no pedido"));
    m_removeItem = houseButton("BtExcluirProduto", QStringLiteral("F4-Excluir Produto"), QStringLiteral("Excluir o item selecionado"));
    m_production = houseButton("BtImpProducao", QStringLiteral("F5-Imp Produção"), QStringLiteral("Imprimir o pedido para a produção"));
    m_note = houseButton("BtImpEntrega", QStringLiteral("F6-Imp Entrega"), QStringLiteral("Imprimir o pedido para a entrega"));
    m_bill = houseButton("BtFaturar", QStringLiteral("F7-Faturar"), QStringLiteral("Faturar o pedido no caixa"));
    for (QPushButton* b : {m_addItem, m_removeItem, m_production, m_note, m_bill})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(strong(QStringLiteral("Total R$"), content()));
    Label6 = strong(QStringLiteral("0,00"), content(), "Label6");
    Label6->setMinimumWidth(120);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(Label6);
    layout->addLayout(bottom);

    connect(m_newOrder, &QPushButton::clicked, this, &TFormPedDelivery::newOrder);
    connect(m_deleteOrder, &QPushButton::clicked, this, &TFormPedDelivery::deleteOrder);
    connect(m_panelSearch, &QPushButton::clicked, this, &TFormPedDelivery::searchCustomer);
    connect(m_panelConfirm, &QPushButton::clicked, this, &TFormPedDelivery::confirmNewOrder);
    connect(m_panelCancel, &QPushButton::clicked, this, &TFormPedDelivery::cancelNewOrder);
    connect(m_courier, &QPushButton::clicked, this, &TFormPedDelivery::chooseCourier);
    connect(m_district, &QPushButton::clicked, this, &TFormPedDelivery::chooseDistrict);
    connect(m_addItem, &QPushButton::clicked, this, &TFormPedDelivery::addProduct);
    connect(m_removeItem, &QPushButton::clicked, this, &TFormPedDelivery::removeProduct);
    connect(m_production, &QPushButton::clicked, this, &TFormPedDelivery::productionTicket);
    connect(m_note, &QPushButton::clicked, this, &TFormPedDelivery::deliveryNote);
    connect(m_bill, &QPushButton::clicked, this, &TFormPedDelivery::bill);
    connect(m_orderGrid, &RowGrid::currentRowChanged, this, &TFormPedDelivery::selectionChanged);
    Edit1->installEventFilter(this);

    // The Qt codes for F2 to F10 are consecutive, so the loop makes nine shortcuts. The key is
    // captured by value because the loop variable is gone by the time one fires. With window
    // context they stay quiet while another dialog is the active window.
    for (int key = Qt::Key_F2; key <= Qt::Key_F10; ++key) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { functionKey(key); });
    }

    // Tab goes through the ribbon first and then follows the screen from top to bottom. The
    // panel's widgets are in the chain even while hidden, since Qt skips hidden widgets, and so
    // they fall into place when the panel opens.
    QList<QWidget*> order;
    for (QToolButton* b : m_ribbon->findChildren<QToolButton*>())
        order << b;
    order << m_newOrder << m_deleteOrder << Edit1 << m_panelSearch << m_panelConfirm << m_panelCancel << m_orderGrid
          << m_courier << m_district << m_itemGrid << m_addItem << m_removeItem << m_production << m_note << m_bill;
    chainTabOrder(order);

    // An empty result leaves m_registerOpen untouched; an open value of 0 or less means closed.
    if (const auto control = guardedControlRow())
        m_registerOpen = control->open > 0;
    refresh();
    resize(1000, 700);
}

// Empty when the read fails, as row is then never assigned. It reads from the local connection,
// whereas the orders come from the main one.
std::optional<registeropenings::ControlRow> TFormPedDelivery::guardedControlRow()
{
    std::optional<registeropenings::ControlRow> row;
    guarded(QStringLiteral("Não foi possível ler o caixa deste terminal."),
            [&] { row = registeropenings::controlRow(m_ctx.local); });
    return row;
}

// Makes one button per entry of the delivery ribbon table, named from dxBarLargeButton1 upwards in
// table order, so reordering the table renames the buttons. Unavailable entries are still shown,
// but disabled. The window key is copied into the lambda, as the entry is only a loop reference.
void TFormPedDelivery::buildRibbon(QWidget* parent)
{
    m_ribbon = named(new Ribbon(parent), "dxRibbon1");
    m_ribbon->setAccent(QColor(0xF2, 0x8C, 0x28));
    QWidget* page = m_ribbon->addPage(QStringLiteral("Delivery"));
    QWidget* group = m_ribbon->addGroup(page, QStringLiteral("Delivery"));
    int n = 0;
    for (const RibbonEntry& e : deliveryRibbonEntries()) {
        QToolButton* b = m_ribbon->addButton(group, QStringLiteral("dxBarLargeButton%1").arg(++n), e.caption);
        b->setIcon(commandIcon(e.icon));
        b->setEnabled(ribbonEntryAvailable(e));
        connect(b, &QToolButton::clicked, this, [this, window = e.window] { runRibbon(window); });
    }
}

void TFormPedDelivery::runRibbon(const QString& window)
{
    // This key is a command rather than a window, so it has to be caught before the registry is
    // asked to open it.
    if (window == QLatin1String("@sairDelivery")) {
        accept();
        return;
    }
    windowregistry::open(window, m_ctx, this);
    // Whatever the window changed (a courier renamed, a fee), the order shows it now.
    refresh();
}

// A dialog can get more than one show event, hence m_toldClosed: the closed-register message comes
// once per window. With the register open, focus goes to the order list instead.
void TFormPedDelivery::showEvent(QShowEvent* event)
{
    HouseDialog::showEvent(event);
    if (!m_registerOpen && !m_toldClosed) {
        m_toldClosed = true;
        setOrderCommandsEnabled(false);
        // Deferred to the event loop so that the window finishes showing before the modal message
        // covers it. Having this form as context drops the call if the form is destroyed first.
        // Focus then goes to the ribbon, because the order buttons are disabled.
        QTimer::singleShot(0, this, [this] {
            ShowMessageDialog(kClosed, kTitle, QStringLiteral("1"), this);
            m_ribbon->findChildren<QToolButton*>().value(0)->setFocus();
        });
    } else if (m_registerOpen) {
        m_orderGrid->setFocus();
    }
}

// Passing true is only a request: with the register closed the buttons stay off, so callers such
// as cancelNewOrder() need not check it. The ribbon and the panel's own buttons are not touched.
void TFormPedDelivery::setOrderCommandsEnabled(bool enabled)
{
    for (QPushButton* b : {m_newOrder, m_deleteOrder, m_courier, m_district, m_addItem, m_removeItem, m_production,
                           m_note, m_bill})
        b->setEnabled(enabled && m_registerOpen);
}

bool TFormPedDelivery::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the telephone confirms it, as F4 does.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirmNewOrder();
            // Consumed, so that Enter does not travel on to the dialog, where QDialog could take
            // it as a press of a default button.
            return true;
        }
    }
    return HouseDialog::eventFilter(watched, event);
}

// The same keys serve two modes. With the new-order panel open, F3 cancels it; with the panel
// closed, F3 adds a product. Going through click() keeps the keys and the buttons on one path.
void TFormPedDelivery::functionKey(int key)
{
    if (Panel5->isVisible()) {
        QPushButton* b = key == Qt::Key_F2 ? m_panelSearch
                         : key == Qt::Key_F3 ? m_panelCancel
                         : key == Qt::Key_F4 ? m_panelConfirm
                                             : nullptr;
        if (b)
            b->click();
        // Keys the panel has no use for end here, so F10 cannot delete an order while a telephone
        // is being typed.
        return;
    }
    QPushButton* b = nullptr;
    switch (key) {
    case Qt::Key_F2: b = m_newOrder; break;
    case Qt::Key_F3: b = m_addItem; break;
    case Qt::Key_F4: b = m_removeItem; break;
    case Qt::Key_F5: b = m_production; break;
    case Qt::Key_F6: b = m_note; break;
    case Qt::Key_F7: b = m_bill; break;
    case Qt::Key_F8: b = m_courier; break;
    case Qt::Key_F9: b = m_district; break;
    case Qt::Key_F10: b = m_deleteOrder; break;
    default: break;
    }
    if (b && b->isEnabled())
        b->click();
}

// If the read fails, m_orders keeps its previous content and the grid is filled again from that.
void TFormPedDelivery::refresh()
{
    guarded(QStringLiteral("Não foi possível ler os pedidos de delivery."), [&] { m_orders = deliveries::orders(m_ctx.main); });
    fillOrders();
}

// Refills the list while keeping the selection by id, since rows shift as orders come and go. With
// m_selected at 12 and the orders 15, 12 and 9, row 1 is chosen; if 12 has vanished, row 0 and id
// 15 take over; with no orders m_selected becomes 0.
void TFormPedDelivery::fillOrders()
{
    // Filling the grid moves its current row and fires selectionChanged(). The flag silences that,
    // otherwise a passing row could overwrite m_selected and have its items read for nothing.
    m_filling = true;
    std::vector<QStringList> rows;
    int selectedRow = m_orders.empty() ? -1 : 0;
    for (int i = 0; i < int(m_orders.size()); ++i) {
        const deliveries::Order& o = m_orders[size_t(i)];
        if (o.id == m_selected)
            selectedRow = i;
        rows.push_back({QString::number(o.id), o.phone, o.customer,
                        o.date ? o.date->toString(QStringLiteral("dd/MM/yy")) : QString(), o.time,
                        o.courier ? QString::number(*o.courier) : QString(), o.value.format(2), o.status});
    }
    m_orderGrid->showRows(rows);
    m_selected = selectedRow < 0 ? 0 : m_orders[size_t(selectedRow)].id;
    if (selectedRow >= 0)
        m_orderGrid->setCurrentRow(selectedRow);
    m_filling = false;
    // Called directly because the signal was silenced, and needed even when the id is unchanged:
    // the order's data or items may be new.
    showSelected();
}

void TFormPedDelivery::selectionChanged()
{
    if (m_filling)
        return;
    const int row = m_orderGrid->currentRow();
    // Rows match m_orders by index, and a row outside the list counts as no order.
    const qint64 id = row >= 0 && row < int(m_orders.size()) ? m_orders[size_t(row)].id : 0;
    // Moving within the same order stops here, which saves another read of its items.
    if (id == m_selected)
        return;
    m_selected = id;
    showSelected();
}

// Redraws the strip, the items and the total from m_orders; only the items are read from the
// database. m_items must always match what the item grid shows, because removeProduct() uses the
// grid's line as an index into it.
void TFormPedDelivery::showSelected()
{
    const auto at = std::find_if(m_orders.begin(), m_orders.end(),
                                 [this](const deliveries::Order& o) { return o.id == m_selected; });
    // Emptied before anything else, so the items of the previous order cannot remain behind the
    // new one.
    m_items.clear();
    if (at == m_orders.end()) {
        for (QLabel* l : {Label3, Label5, Label8, Label9, Label10})
            l->clear();
        Label6->setText(Currency().format(2));
        m_itemGrid->showRows({});
        return;
    }
    const deliveries::Order& o = *at;
    Label10->setText(QString::number(o.id));
    Label3->setText(o.phone);
    Label5->setText(o.customer);
    Label8->setText(o.courierName.isEmpty() ? kNoCourier : o.courierName);
    Label9->setText(o.districtName.isEmpty() ? kNoDistrict
                                             : o.districtName + QStringLiteral(" R$ ") + o.fee.format(2));
    if (!guarded(QStringLiteral("Não foi possível ler os itens do pedido."),
                 [&] { m_items = deliveries::items(m_ctx.main, o.id); }))
        m_items.clear();
    m_itemGrid->showLines(m_items, [](const deliveries::Item& it) {
        return QStringList{it.code, it.productName, quantityText(it.quantity), it.price.format(2), it.total().format(2),
                           it.obs};
    });
    // The district's fee counts only while the district exists.
    Label6->setText(deliveries::orderTotal(m_items, o.districtName.isEmpty() ? Currency() : o.fee).format(2));
}

// Called when a write reports that the order no longer exists. The message has to come before
// refresh(), which replaces m_selected with the first order left, or 0.
void TFormPedDelivery::orderGone()
{
    ShowMessageDialog(deliveries::goneMessage(m_selected), kTitle, QStringLiteral("1"), this);
    refresh();
}

// The order buttons go off while the panel is open and come back through cancelNewOrder() or
// confirmNewOrder(). The last telephone is still in the field, and selecting it lets the next one
// be typed over it.
void TFormPedDelivery::newOrder()
{
    Panel5->show();
    setOrderCommandsEnabled(false);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormPedDelivery::cancelNewOrder()
{
    Panel5->hide();
    setOrderCommandsEnabled(true);
    m_orderGrid->setFocus();
}

// The code picked goes into the telephone field, because confirmNewOrder() looks the customer up
// by the number found there. Nothing is opened yet; the user still has to confirm. A cancelled or
// failed search empties the field.
void TFormPedDelivery::searchCustomer()
{
    std::optional<QString> code;
    guarded(QStringLiteral("Não foi possível pesquisar os clientes."), [&] { code = TFormBusca::pick(m_ctx.main, this); });
    Edit1->setText(code ? code->trimmed() : QString());
    Edit1->setFocus();
}

// An empty field counts as cancelling. A refused telephone or a failed customer read returns with
// the panel still open and the number in place, so it can be corrected or tried again. Only after
// both steps does the panel close, the customer window run and the order get opened.
void TFormPedDelivery::confirmNewOrder()
{
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) {
        cancelNewOrder();
        return;
    }
    const std::optional<int> code = deliveries::parseTelephone(typed);
    if (!code) {
        refuse(Edit1, deliveries::kTelephoneRefused);
        Edit1->selectAll();
        return;
    }
    deliveries::Customer customer;
    if (!guarded(QStringLiteral("Não foi possível ler o cliente deste telefone."),
                 [&] { customer = deliveries::customerFor(m_ctx.main, *code); }))
        return;
    Panel5->hide();
    setOrderCommandsEnabled(true);
    TFormVerCliente::run(m_ctx.main, customer, this);
    qint64 id = 0;
    // The number serves as key and the typed text goes along with it. m_selected changes only on
    // success and before refresh(), so the new order comes up selected; after a failure the
    // earlier one stays.
    if (guarded(QStringLiteral("O pedido não foi aberto."),
                [&] { id = deliveries::openOrder(m_ctx.main, *code, typed, m_clock()); }))
        m_selected = id;
    refresh();
    m_orderGrid->setFocus();
}

void TFormPedDelivery::addProduct()
{
    if (m_selected == 0)
        return;
    // The callback refreshes this window while the item dialog is still open; the call after it
    // covers whatever was changed by the time it closes.
    TFormInsItens2::run(m_ctx.main, m_selected, [this] { refresh(); }, this);
    refresh();
    m_addItem->setFocus();
}

void TFormPedDelivery::removeProduct()
{
    const int row = m_itemGrid->currentLine();
    // The line must be checked against m_items, since it is used below as an index to find the
    // item's id.
    if (m_selected == 0 || row < 0 || row >= int(m_items.size()))
        return;
    if (!AskDefaultNo(kDeleteQuestion, kTitle, this))
        return;
    // Starts as true so that a failed removal, where the lambda never assigns it, is not mistaken
    // for a missing order. Only a false returned by removeItem() leads to orderGone().
    bool removed = true;
    guarded(QStringLiteral("O item não foi excluído."),
            [&] { removed = deliveries::removeItem(m_ctx.main, m_selected, m_items[size_t(row)].id); });
    if (!removed)
        return orderGone();
    refresh();
    // The highlight stays on the removed item's place: F4 again never falls on a line jumped to.
    m_itemGrid->selectLine(row);
    m_itemGrid->setFocus();
}

// Reads the couriers, stops with a message when there are none, and has one picked from a list of
// names. Rows are built in list order, so the row chosen is the index of the courier: choosing row
// 2 assigns list[2].id, even if two couriers share a name.
void TFormPedDelivery::chooseCourier()
{
    if (m_selected == 0)
        return;
    std::vector<couriers::Courier> list;
    if (!guarded(QStringLiteral("Não foi possível ler os entregadores."), [&] { list = couriers::byName(m_ctx.main); }))
        return;
    if (list.empty()) {
        ShowMessageDialog(kNoCouriers, kTitle, QStringLiteral("1"), this);
        return;
    }
    std::vector<QStringList> rows;
    for (const couriers::Courier& c : list)
        rows.push_back({c.nome});
    const std::optional<int> chosen =
        deliverychoice::choose(QStringLiteral("Entregadores"), "PanelEntregador", {QStringLiteral("NOME")}, rows, this);
    if (chosen)
        assignChosen(QStringLiteral("O entregador não foi gravado no pedido."),
                     [&] { return deliveries::assignCourier(m_ctx.main, m_selected, list[size_t(*chosen)].id); });
    m_courier->setFocus();
}

// Follows the same steps as chooseCourier(), with the fee as a second column. The refresh in
// assignChosen() then brings the new district and its fee into the total.
void TFormPedDelivery::chooseDistrict()
{
    if (m_selected == 0)
        return;
    std::vector<districts::District> list;
    if (!guarded(QStringLiteral("Não foi possível ler os locais de entrega."), [&] { list = districts::all(m_ctx.main); }))
        return;
    if (list.empty()) {
        ShowMessageDialog(kNoDistricts, kTitle, QStringLiteral("1"), this);
        return;
    }
    std::vector<QStringList> rows;
    for (const districts::District& d : list)
        rows.push_back({d.bairro, d.taxa.format(2)});
    const std::optional<int> chosen = deliverychoice::choose(
        QStringLiteral("Locais de entrega"), "PanelEntrega", {QStringLiteral("BAIRRO"), QStringLiteral("TAXA")}, rows, this);
    if (chosen)
        assignChosen(QStringLiteral("O local de entrega não foi gravado no pedido."),
                     [&] { return deliveries::assignDistrict(m_ctx.main, m_selected, list[size_t(*chosen)].id); });
    m_district->setFocus();
}

// Three outcomes: true refreshes, false means the order is gone, and a failure leaves assigned at
// true and just refreshes. The callback runs before this returns, which is why callers may capture
// their local list by reference.
void TFormPedDelivery::assignChosen(const QString& failure, const std::function<bool()>& assign)
{
    bool assigned = true;
    guarded(failure, [&] { assigned = assign(); });
    if (!assigned)
        return orderGone();
    refresh();
}

void TFormPedDelivery::deleteOrder()
{
    if (m_selected == 0)
        return;
    if (!AskDefaultNo(kDeleteQuestion, kTitle, this))
        return;
    // Cleared only when the deletion went through, which makes fillOrders() choose the first order
    // left. After a failure the same order stays selected.
    if (guarded(QStringLiteral("O pedido não foi excluído."), [&] { deliveries::deleteOrder(m_ctx.main, m_selected); }))
        m_selected = 0;
    refresh();
    m_orderGrid->setFocus();
}

void TFormPedDelivery::productionTicket()
{
    if (m_selected == 0)
        return;
    delivery::printProductionTicket(m_selected, m_ctx, this);
    // Reads the orders again so that anything the printing changed in them shows in the list.
    refresh();
}

void TFormPedDelivery::deliveryNote()
{
    if (m_selected == 0)
        return;
    delivery::printDeliveryNote(m_selected, m_ctx, this);
    refresh();
}

// m_selected is left alone here: an order that was not billed and is still in the list remains
// selected after the refresh.
void TFormPedDelivery::bill()
{
    if (m_selected == 0)
        return;
    delivery::billDeliveryOrder(m_selected, m_ctx, this);
    // Billed, the order is gone and the first one left is selected.
    refresh();
    m_orderGrid->setFocus();
}

namespace deliverychoice {

namespace {

// A one-grid picker whose result is a row index. Enter on a row accepts, Esc rejects, and choose()
// reads the row after exec() while the dialog still exists.
class ChoiceDialog : public HouseDialog {
public:
    ChoiceDialog(const QString& title, const char* name, const QStringList& headers, const std::vector<QStringList>& rows,
                 QWidget* parent)
        : HouseDialog(title, parent)
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(content());
        // The name first, the figures after it to the right.
        QList<RowGridColumn> columns;
        // With BAIRRO and TAXA, the first gets 300 and stays on the left, the second gets 0 and
        // goes to the right. NOME alone gets 0, as there is no second column to make room for.
        for (int c = 0; c < headers.size(); ++c)
            columns.push_back({headers[c], c == 0 && headers.size() > 1 ? 300 : 0, c > 0});
        m_grid = grid(content(), "Grid", columns);
        m_grid->showRows(rows);
        // Starting on the first row lets Enter choose at once. Without rows it is -1, which
        // choose() turns into no choice.
        m_grid->setCurrentRow(rows.empty() ? -1 : 0);
        m_grid->setMinimumSize(440, 300);
        layout->addWidget(m_grid);
        layout->addWidget(new QLabel(QStringLiteral("Enter escolhe  ·  Esc fecha sem escolher"), content()));
        connect(m_grid, &RowGrid::rowEntered, this, [this] { accept(); });
    }

    int chosen() const { return m_grid->currentRow(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        HouseDialog::showEvent(event);
        // Focus goes to the grid so the arrows and Enter work without a click.
        m_grid->setFocus();
    }

private:
    RowGrid* m_grid = nullptr;
};

} // namespace

// Returns the index of the chosen row in the rows passed in, so the caller must keep its own list
// in the same order. Closing without a choice, or accepting with no current row, gives nullopt.
std::optional<int> choose(const QString& title, const char* name, const QStringList& headers,
                          const std::vector<QStringList>& rows, QWidget* parent)
{
    ChoiceDialog d(title, name, headers, rows, parent);
    if (d.exec() != QDialog::Accepted || d.chosen() < 0)
        return std::nullopt;
    return d.chosen();
}

} // namespace deliverychoice
