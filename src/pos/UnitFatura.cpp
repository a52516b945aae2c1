// The billing screen itself: its controls laid out with its panels, the lines
// added, the orders billed, the hand-off to a close and the answers of the
// panels over it. What each entry means is the desk's, what the entry fields'
// keys do is their panel's and what a command does is the runner's; this shows it.
#include "pos/UnitFatura.h"

#include "foundation/UnitSetCup.h"
#include "foundation/UnitSetupBal.h"
#include "kit/AccessRules.h"
#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/widgets/RoundedCorners.h"
#include "pos/CancelItemPanel.h"
#include "pos/CommandPages.h"
#include "pos/DiscountPanel.h"
#include "pos/FaturaCommandRunner.h"
#include "pos/FaturaShared.h"
#include "pos/HiddenControls.h"
#include "pos/ItemEntryPanel.h"
#include "pos/LogoPanel.h"
#include "pos/NameSearchPanel.h"
#include "pos/OverlayPanel.h"
#include "pos/PriceEntryPanel.h"
#include "pos/PriceLookupPanel.h"
#include "pos/ProductPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleHandOff.h"
#include "pos/SaleOptionsPanel.h"
#include "pos/SalePartiesPanel.h"
#include "pos/SaleTotalsPanel.h"
#include "pos/TillStatusPanel.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitOrca.h"
#include "pos/UnitVendaRapida.h"
#include "pos/UnregisteredProductPanel.h"
#include "registers/GridPicker.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

using namespace fatura;

TFormFatura::TFormFatura(const WindowContext& ctx, QWidget* parent)
    : QDialog(parent), m_main(ctx.main), m_local(ctx.local), m_session(ctx.session),
      m_desk(ctx.main, ctx.local, m_sale, ctx.session,
             {[this](int bit, bool masterOnly) { return m_commands->confirmSupervisor(bit, masterOnly); },
              [this](const QString& code) { return pickGridCell(m_main, code, this); }}),
      m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormFatura"));
    // No title bar and no close item: the screen closes through "Sair" only.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setModal(true);
    buildControls();
    formCreate();
}

TFormFatura::~TFormFatura()
{
    m_timer2->stop();
}

void TFormFatura::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_outer = panel(QStringLiteral("Panel1"), this);
    root->addWidget(m_outer);
    auto* outerLayout = new QVBoxLayout(m_outer);
    outerLayout->setContentsMargins(6, 6, 6, 6);
    m_content = panel(QStringLiteral("Panel2"), m_outer);
    outerLayout->addWidget(m_content);
    auto* content = new QVBoxLayout(m_content);

    m_panel50 = named(new QLabel(QStringLiteral("CONSULTA DE PRECOS"), m_content), QStringLiteral("Panel50"));
    m_panel50->setAlignment(Qt::AlignCenter);
    content->addWidget(m_panel50);

    auto* body = new QHBoxLayout;
    content->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);

    m_logo = new pos::LogoPanel(m_content);
    left->addWidget(m_logo);

    m_status = new pos::TillStatusPanel(m_content);
    left->addWidget(m_status);

    m_parties = new pos::SalePartiesPanel(m_desk, m_main, [this](const QString& text) { message(text); }, m_content);
    left->addWidget(m_parties);

    m_options = new pos::SaleOptionsPanel(
        [this](int bit, bool masterOnly) { return m_commands->confirmSupervisor(bit, masterOnly); },
        [this](const QString& text) { message(text); }, m_content);
    connect(m_options, &pos::SaleOptionsPanel::tableChosen, this, [this](int index) { m_desk.setPriceTable(index); });
    left->addWidget(m_options);

    m_product = new pos::ProductPanel(m_content);
    left->addWidget(m_product);

    m_entry = new pos::ItemEntryPanel(m_desk, *m_options, [this] { return m_ctx.scale; },
                                      [this](const QString& text) { message(text); }, m_content);
    left->addWidget(m_entry);

    m_totals = new pos::SaleTotalsPanel(m_content);
    left->addWidget(m_totals);

    m_receipt = new pos::ReceiptBox(m_content);
    right->addWidget(m_receipt, 3);

    // The pages are added with the commands of the screen.
    m_pages = new pos::CommandPageControl(m_content);
    right->addWidget(m_pages, 1);

    // Dialog panels, shown over the screen when their step needs them.
    const auto tell = [this](const QString& text) { message(text); };
    m_names = new pos::NameSearchPanel(m_desk, m_content);
    m_priceEntry = new pos::PriceEntryPanel(tell, m_content);
    m_unregistered = new pos::UnregisteredProductPanel(tell, m_content);

    m_hidden = new pos::HiddenControls({{QStringLiteral("BitBtn2"), [this] { addItemClick(); }},
                                        {QStringLiteral("Zerar"), [this] { zerarClick(); }},
                                        {QStringLiteral("BtCupom"), [this] { redrawReceipt(); }},
                                        // Nothing is kept open between look-ups.
                                        {QStringLiteral("FecArqProd"), [] {}},
                                        {QStringLiteral("SpeedButton14"), [this] { billOrder(); }},
                                        {QStringLiteral("VerDebito"), [this] { m_parties->checkCustomer(); }},
                                        {QStringLiteral("BtRetOrca"), [this] { returnFromOrders(); }}},
                                       this);
    BitBtn2 = m_hidden->step(QStringLiteral("BitBtn2"));
    Zerar = m_hidden->step(QStringLiteral("Zerar"));
    BtCupom = m_hidden->step(QStringLiteral("BtCupom"));

    m_entry->setNameSearch(m_names);
    connect(m_entry, &pos::ItemEntryPanel::addAsked, BitBtn2, &QPushButton::click);
    connect(m_entry, &pos::ItemEntryPanel::billOrderAsked, m_hidden->step(QStringLiteral("SpeedButton14")),
            &QPushButton::click);
    connect(m_entry, &pos::ItemEntryPanel::unregisteredAsked, this, [this] { m_unregistered->open(); });
    connect(m_entry, &pos::ItemEntryPanel::productNamed, m_product, &pos::ProductPanel::showProduct);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TFormFatura::priceLockTick);

    m_commands = std::make_unique<pos::FaturaCommandRunner>(
        *this, m_ctx, m_desk,
        pos::FaturaCommandPanels{.content = m_content, .pages = m_pages, .product = m_product, .logo = m_logo,
                                 .hidden = m_hidden, .receipt = m_receipt, .status = m_status, .entry = m_entry,
                                 .parties = m_parties, .options = m_options},
        pos::FaturaScreenHooks{.tell = tell,
                               .closeSale =
                                   [this](bool credit) { closeSale(credit ? CloseKind::Credit : CloseKind::Quick); },
                               .cancelItem = [this] { cancelItem(); },
                               .percentDiscount = [this] { percentDiscount(); },
                               .openPriceLookUp = [this] { m_priceLookUp->open(this); },
                               .billFromQuoteList = [this] { billFromQuoteList(); },
                               .refreshRegisterState = [this] { refreshRegisterState(); },
                               .reset = [this] { zerarClick(); },
                               .pausePriceLock = [this] { m_timer2->stop(); },
                               .closed = [this] { return m_closed; }});
    SpeedButton59 = command(QStringLiteral("SpeedButton59"));
    // The panels the commands show over the screen.
    buildPanels();
}

void TFormFatura::formCreate()
{
    // Each opening starts a sale of its own.
    m_sale.clear();
    setWindowTitle(QStringLiteral("Vendiro 26 / ") + m_session.company.empresa);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (const auto scaling = pos::screenScaling(screen->size())) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * scaling->first / scaling->second);
            setFont(f);
        }
    }

    m_logo->showLogo();
    m_desk.setPrevenda(0);
    m_priceLookUp->hide();

    refreshRegisterState();
    readSettingsFiles();

    m_desk.setSaleItemCount(0);
    m_totals->showOpening(Currency());
    m_entry->startSale();
    m_status->showOperator(m_session.user);
    m_product->showPrompt();

    m_timer2->start();
}

void TFormFatura::readSettingsFiles()
{
    bool exists = false;
    const QStringList comanda = settingsLines(QStringLiteral("Comanda.INI"), &exists);
    if (exists)
        m_hidden->showFooter(comanda);

    m_options->readOptions();

    m_cancel->move(40, 230);

    const QStringList cupom = settingsLines(QStringLiteral("Cupom.INI"), &exists);
    m_desk.reloadCupom();
    // A receipt set-up never confirmed is offered once; what was read stays in force.
    if (exists && cupom.value(cupomini::SetUpDone).trimmed() != QLatin1String("V")) {
        TFormSetCup setup(m_session, this);
        setup.exec();
    }

    m_desk.readSaleCounter();
}

void TFormFatura::refreshRegisterState()
{
    try {
        m_desk.refreshRegister();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler o caixa aberto."), e, this);
    }
    showRegister();
}

void TFormFatura::showRegister()
{
    m_status->showRegister(m_desk.openCashNumber(), m_session.terminal);
}

int TFormFatura::priceTableIndex() const
{
    return m_desk.priceTable();
}

void TFormFatura::setPriceTableIndex(int index)
{
    m_options->setTableIndex(index);
}

QStringList TFormFatura::priceTableTitles() const
{
    return m_options->tableTitles();
}

void TFormFatura::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());

    applyHouseLook();
    m_panel50->setText(QStringLiteral("PDV - ") + m_session.company.empresa);
    m_totals->clearDiscount();
    Zerar->click();

    m_pages->setCurrentIndex(0);
    m_commands->refreshButtons();
    loadPriceTableTitles();
    applyPriceLock();
}

void TFormFatura::applyHouseLook()
{
    const HouseColours& colours = m_ctx.style.colours();
    ApplyHouseColours(colours, m_outer, m_content, nullptr);
    // The panels over the screen are in the content's colour.
    for (QWidget* w : m_content->findChildren<pos::OverlayPanel*>(Qt::FindDirectChildrenOnly))
        paintHouseBackground(w, colours.background);
    for (QWidget* w : std::initializer_list<QWidget*>{m_product, m_status, m_totals, m_pages})
        paintHouseDarkPanel(w, colours);
    for (QFrame* w : std::initializer_list<QFrame*>{m_logo, m_status, m_product, m_totals, m_entry, m_receipt})
        RoundPanelCorners(w, 20, true, 0, Qt::black);
}

void TFormFatura::loadPriceTableTitles()
{
    QStringList titles;
    try {
        titles = m_desk.priceTableTitles();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler as tabelas de preço."), e, this);
    }
    m_options->showTableTitles(titles);
}

void TFormFatura::applyPriceLock()
{
    m_entry->setPriceOpen(m_desk.priceOpen());
}

void TFormFatura::priceLockTick()
{
    const bool unlocked = m_desk.priceOpen();
    m_entry->setPriceOpen(unlocked);
    SpeedButton59->setEnabled(unlocked);
    if (m_desk.openCashNumber() != 0)
        m_timer2->stop();
}

bool TFormFatura::priceLockRunning() const
{
    return m_timer2->isActive();
}

void TFormFatura::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_receipt->fitToWidth();
    BtCupom->click();
    CenterPanel(this, m_names);
    RoundPanelCorners(m_pages, 20, false, 0);
}

void TFormFatura::zerarClick()
{
    releaseAbandonedOrders();
    m_totals->showReset(m_desk.plainTotal());
    // The count follows the lines too, or a concluded sale would leave its count on an empty screen.
    m_status->showItemCount(m_sale.count());

    m_desk.clearPedidoGrid();
    m_parties->newSale();
    m_product->showPrompt();

    BtCupom->click();
    m_entry->focusCode();
}

void TFormFatura::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog and drop the sale in progress; the screen is
    // left by its own command only. Enter moves between the fields, each of
    // which handles it; it never presses a default button of the dialog.
    // The function keys reach the screen whatever field has the focus, since
    // no field takes them; each clicks its button of the command table.
    if (m_commands->pressKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        closePanelWithFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TFormFatura::closeEvent(QCloseEvent* event)
{
    // No title bar, no close box: the screen is left through "Sair" only.
    if (!m_commands->leaving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormFatura::done(int result)
{
    closeScreen();
    QDialog::done(result);
}

void TFormFatura::closeScreen()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer2->stop();
    m_options->stop();
    m_entry->stop();
    m_names->stop();
    m_priceLookUp->stop();
    // The sale in progress ends with the screen; the next opening starts empty.
    m_sale.clear();
    releaseAbandonedOrders();
}

// Messages and the fields' own events

QPushButton* TFormFatura::command(const QString& button) const
{
    return findChild<QPushButton*>(button);
}

void TFormFatura::message(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

// Item entry

bool TFormFatura::searchListShown() const
{
    return m_names->shown();
}

bool TFormFatura::nameSearchPending() const
{
    return m_names->pending();
}

void TFormFatura::addItemClick()
{
    pos::LineRequest request{m_entry->code(), m_entry->price(), m_entry->quantity(), m_product->product(),
                              m_entry->seller()};
    pos::AddOutcome outcome;
    try {
        outcome = m_desk.addLine(request);
    } catch (const std::exception& e) {
        m_pages->setCurrentIndex(0);
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        m_entry->backToCode();
        return;
    }
    if (outcome.salesPage)
        m_pages->setCurrentIndex(0);
    if (outcome.quantity)
        m_entry->setQuantity(*outcome.quantity);
    if (outcome.seller)
        m_entry->setSeller(*outcome.seller);
    if (outcome.kind == pos::AddOutcome::Kind::PriceMissing) {
        m_timer2->stop();
        if (outcome.askPrice)
            m_priceEntry->open();
        return;
    }
    if (outcome.kind == pos::AddOutcome::Kind::Refused) {
        if (!outcome.message.isEmpty())
            message(outcome.message);
        m_entry->goTo(outcome.field);
        return;
    }
    BtCupom->click();
    showTotals();
    m_entry->readyForNextLine();
}

void TFormFatura::billOrder()
{
    orderbilling::BilledOrder order;
    try {
        order = m_desk.billOrder(m_entry->code());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao faturar o pedido."), e, this);
        clearRefusedOrder();
        return;
    }
    if (order.outcome != orderbilling::Outcome::Billed) {
        message(order.message);
        clearRefusedOrder();
        return;
    }
    m_parties->takeOrder(order);
    m_entry->setSeller(order.sellerText);
    // The lines show at once rather than at the next redraw.
    BtCupom->click();
    returnFromOrders();
}

void TFormFatura::billFromQuoteList()
{
    m_timer2->stop();
    m_desk.clearDescontos();
    const TFormOrca::Result r = TFormOrca::run(m_ctx, {m_desk.openCashNumber(), &m_sale}, this);
    if (r.billed) {
        m_desk.takeOrder(*r.billed);
        m_parties->takeOrder(*r.billed);
        m_entry->setSeller(r.billed->sellerText);
    }
    Zerar->click();
    // The reset puts the first customer back; the quote's customer is the
    // sale's, so that a quick close records it against that customer too.
    if (r.billed)
        m_parties->setCustomer(r.billed->cliente, r.billed->nomeCliente);
    BtCupom->click();
    m_entry->focusCode();
}

void TFormFatura::clearRefusedOrder()
{
    // "*N" left in the field would stand as a code not yet entered and stop the closes.
    m_entry->setCode(QString());
    m_entry->backToCode();
}

void TFormFatura::releaseAbandonedOrders()
{
    tellReleaseFailure(m_desk.releaseAbandonedOrders());
}

void TFormFatura::tellReleaseFailure(const std::optional<pos::ReleaseFailure>& failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure->error);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao liberar o pedido %1.").arg(failure->number), e, this);
    }
}

void TFormFatura::returnFromOrders()
{
    showTotals();
    m_entry->readyForNextLine();
    update();
}

void TFormFatura::closeSale(CloseKind kind)
{
    m_parties->checkCustomer();
    const QString typedForm = m_parties->fields().paymentForm;
    if (const QString form = pos::SaleDesk::closePaymentForm(typedForm); form != typedForm)
        m_parties->setPaymentForm(form);

    pos::CloseRequest close;
    try {
        close = m_desk.closeRequest(m_parties->fields(), m_entry->trimmedCode());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao conferir a venda."), e, this);
        return;
    }
    const pos::HandOffStep step = close.step;
    if (step != pos::HandOffStep::Go)
        message(pos::handOffMessage(step));
    if (pos::endsWithoutReset(step)) {
        // Whatever field F3 or F11 was pressed in, the sale goes on from the code.
        m_entry->focusCode();
        return;
    }
    if (step == pos::HandOffStep::PendingCode)
        m_entry->focusCode();
    if (step == pos::HandOffStep::EmptySale) {
        m_entry->focusCode();
        m_entry->setQuantity(QStringLiteral("1"));
    }

    if (step == pos::HandOffStep::Go) {
        CloseResult result;
        if (kind == CloseKind::Quick) {
            m_parties->setPaymentForm(QString::number(close.quick.paymentForm));
            result = TFormVenRapida::run(close.quick, m_main, m_session, this);
        } else {
            result = TFormFecVenPraz::run(close.credit, m_ctx, this);
        }
        if (result.concluded) {
            // The lines were sold: the next sale starts empty.
            m_sale.clear();
            m_receipt->clearItems();
        }
        m_desk.closeEnded(result.concluded);
        // The same reset whether or not the sale was concluded.
        setPriceTableIndex(0);
        m_entry->resetAfterClose();
    }
    zerarClick();
}

// The panels over the screen
void TFormFatura::buildPanels()
{
    m_cancel = new pos::CancelItemPanel(m_content);
    m_discount = new pos::DiscountPanel(m_content);
    m_priceLookUp = new pos::PriceLookupPanel(m_desk.searchSettings(), m_content);

    connect(m_parties, &pos::SalePartiesPanel::finished, this, [this] { m_entry->focusCode(); });
    connect(m_names, &pos::NameSearchPanel::picked, m_entry, &pos::ItemEntryPanel::pickSearchedProduct);
    connect(m_names, &pos::NameSearchPanel::answered, m_entry, &pos::ItemEntryPanel::namesAnswered);
    connect(m_priceEntry, &pos::PriceEntryPanel::confirmed, this, [this](const QString& price) {
        if (m_desk.openCashNumber() == 0)
            m_timer2->start();
        m_entry->setPrice(price);
        BitBtn2->click();
    });
    connect(m_unregistered, &pos::UnregisteredProductPanel::confirmed, this,
            [this](const QString& typedName, Currency price) {
                m_entry->setPrice(money2(price));
                m_product->showProduct(pos::SaleDesk::unregisteredName(typedName));
                m_entry->focusQuantity();
                update();
            });
    connect(m_unregistered, &pos::UnregisteredProductPanel::abandoned, this, [this] { m_entry->focusQuantity(); });
    connect(m_cancel, &pos::CancelItemPanel::confirmed, this, [this] { cancelItemAnswered(true); });
    connect(m_cancel, &pos::CancelItemPanel::refused, this, [this] { cancelItemAnswered(false); });
    connect(m_discount, &pos::DiscountPanel::calculated, this, [this](const QString& percent) {
        m_entry->focusPrice();
        if (const auto price = pos::discountedPrice(m_entry->price(), percent))
            m_entry->setPrice(money2(*price));
    });
    connect(m_discount, &pos::DiscountPanel::closed, this, [this] { m_entry->focusPrice(); });
    // Back to the code, where the next item is typed or scanned.
    connect(m_priceLookUp, &pos::PriceLookupPanel::closed, this, [this] { m_entry->focusCode(); });
}

bool TFormFatura::priceLookUpPending() const
{
    return m_priceLookUp->pending();
}

// Cancel an item

void TFormFatura::cancelItem()
{
    m_entry->lockForCancel();
    // Over the price tables and entry options, which nobody needs meanwhile; the
    // customer, seller and payment form stay in sight.
    const QRect options = m_options->optionsArea();
    // The panel's Alt letters are unique against the sales page, not against the others.
    m_pages->setCurrentIndex(0);
    m_cancel->open(options, m_content->size());
}

void TFormFatura::enableEntryFields()
{
    // The price stays locked for a user whose mask locks it.
    m_entry->enableFields(m_desk.priceOpen());
}

void TFormFatura::cancelItemAnswered(bool yes)
{
    enableEntryFields();
    m_cancel->hide();
    if (yes) {
        tellReleaseFailure(m_desk.cancelLine(m_cancel->number()).release);
        // The remaining lines keep their numbers.
        m_receipt->clearItems();
        BtCupom->click();
    }
    showTotals(/*withDiscounts=*/yes);
    m_entry->readyForNextLine();
}

void TFormFatura::closePanelWithFocus()
{
    QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](QWidget* panel) { return panel->isVisible() && focus && panel->isAncestorOf(focus); };
    if (holds(m_cancel)) {
        cancelItemAnswered(false);
    } else if (holds(m_discount)) {
        m_discount->dismiss();
    } else if (holds(m_priceLookUp)) {
        m_priceLookUp->close();
    } else if (holds(m_names)) {
        m_entry->dismissSearch();
    } else if (holds(m_unregistered) || holds(m_priceEntry)) {
        // The unknown or unpriced product is not sold; its code stays selected
        // for the operator to see, replaced by whatever is typed next.
        const bool priced = m_priceEntry->isVisible();
        m_unregistered->hide();
        m_priceEntry->hide();
        if (priced && m_desk.openCashNumber() == 0)
            m_timer2->start();
        m_entry->dropLine();
    }
}

void TFormFatura::percentDiscount()
{
    if (m_entry->priceEnabled())
        m_discount->open(m_entry->price());
}

// The receipt box and the totals

void TFormFatura::redrawReceipt()
{
    m_entry->paintWhite();
    m_receipt->drawHeading();
    if (m_sale.isEmpty())
        return;
    std::vector<pos::ReceiptItem> items;
    try {
        items = m_desk.receiptItems();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
        return;
    }
    m_receipt->showItems(items);
}

void TFormFatura::showTotals(bool withDiscounts)
{
    pos::SaleTotals totals;
    try {
        totals = m_desk.totals();
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    m_totals->showTotals(totals, withDiscounts);
    m_status->showItemCount(m_sale.count());
}
