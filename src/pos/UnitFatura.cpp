// The billing screen itself: its controls laid out with its panels, the lines
// added, the orders billed and the hand-off to a close. What each entry means
// is the desk's and what the entry fields' keys do is their panel's; this shows it.
#include "pos/UnitFatura.h"

#include "foundation/UnitSetCup.h"
#include "foundation/UnitSetupBal.h"
#include "kit/AccessRules.h"
#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/widgets/RoundedCorners.h"
#include "pos/CancelItemPanel.h"
#include "pos/DiscountPanel.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/ItemEntryPanel.h"
#include "pos/NameSearchPanel.h"
#include "pos/PriceEntryPanel.h"
#include "pos/PriceLookupPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/SaleHandOff.h"
#include "pos/SaleOptionsPanel.h"
#include "pos/SaleParties.h"
#include "pos/SalePartiesPanel.h"
#include "pos/SalePictureChooser.h"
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
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace fatura;

namespace {

QColor darkenColor(const QColor& c, int percent)
{
    const auto f = [percent](int v) { return v * (100 - percent) / 100; };
    return QColor(f(c.red()), f(c.green()), f(c.blue()));
}

// a × b / c rounded half up, for the positive sizes of the screen.
int roundedRatio(std::int64_t a, std::int64_t b, std::int64_t c)
{
    return int((2 * a * b + c) / (2 * c));
}

} // namespace

const QString& TFormFatura::productPrompt()
{
    static const QString prompt = QStringLiteral("Digite Codigo,Referência ou nome ou (0)zero p/pesquisa");
    return prompt;
}

TFormFatura::TFormFatura(const WindowContext& ctx, QWidget* parent)
    : QDialog(parent), m_main(ctx.main), m_local(ctx.local), m_session(ctx.session),
      m_desk(ctx.main, ctx.local, m_sale, ctx.session,
             {[this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); },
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

    m_logoPanel = panel(QStringLiteral("PanelLogo"), m_content);
    auto* logoLayout = new QVBoxLayout(m_logoPanel);
    m_image1 = named(new QLabel(m_logoPanel), QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(m_image1);
    left->addWidget(m_logoPanel);

    m_status = new pos::TillStatusPanel(m_content);
    left->addWidget(m_status);

    m_parties = new pos::SalePartiesPanel(m_desk, m_main, [this](const QString& text) { message(text); }, m_content);
    left->addWidget(m_parties);

    m_options = new pos::SaleOptionsPanel([this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); },
                                          [this](const QString& text) { message(text); }, m_content);
    connect(m_options, &pos::SaleOptionsPanel::tableChosen, this, [this](int index) { m_desk.setPriceTable(index); });
    left->addWidget(m_options);

    m_productPanel = panel(QStringLiteral("PanelProduto"), m_content);
    auto* product = new QVBoxLayout(m_productPanel);
    Label18 = named(new QLabel(m_productPanel), QStringLiteral("Label18"));
    product->addWidget(Label18);
    left->addWidget(m_productPanel);

    m_entry = new pos::ItemEntryPanel(m_desk, *m_options, [this] { return m_ctx.scale; },
                                      [this](const QString& text) { message(text); }, m_content);
    left->addWidget(m_entry);

    m_totals = new pos::SaleTotalsPanel(m_content);
    left->addWidget(m_totals);

    m_receipt = new pos::ReceiptBox(m_content);
    right->addWidget(m_receipt, 3);

    // The pages are added with the commands of the screen.
    m_pages = named(new QTabWidget(m_content), QStringLiteral("cxPageControl1"));
    // Every page stays in sight: the column keeps the width of all six tabs.
    m_pages->tabBar()->setUsesScrollButtons(false);
    right->addWidget(m_pages, 1);

    // Dialog panels, shown over the screen when their step needs them.
    const auto tell = [this](const QString& text) { message(text); };
    m_names = new pos::NameSearchPanel(m_desk, m_content);
    m_priceEntry = new pos::PriceEntryPanel(tell, m_content);
    m_unregistered = new pos::UnregisteredProductPanel(tell, m_content);

    Memo2 = named(new QPlainTextEdit(this), QStringLiteral("Memo2"));
    Memo2->hide();
    ComboBox1 = named(new QComboBox(this), QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    ComboBox4 = named(new QComboBox(this), QStringLiteral("ComboBox4"));
    ComboBox4->hide();

    BitBtn2 = hiddenButton(QStringLiteral("BitBtn2"), this);
    Zerar = hiddenButton(QStringLiteral("Zerar"), this);
    BtCupom = hiddenButton(QStringLiteral("BtCupom"), this);
    FecArqProd = hiddenButton(QStringLiteral("FecArqProd"), this);
    SpeedButton14 = hiddenButton(QStringLiteral("SpeedButton14"), this);
    VerDebito = hiddenButton(QStringLiteral("VerDebito"), this);
    BtRetOrca = hiddenButton(QStringLiteral("BtRetOrca"), this);
    connect(Zerar, &QPushButton::clicked, this, &TFormFatura::zerarClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFatura::addItemClick);
    connect(BtCupom, &QPushButton::clicked, this, &TFormFatura::redrawReceipt);
    connect(FecArqProd, &QPushButton::clicked, this, [] {}); // nothing is kept open between look-ups
    connect(VerDebito, &QPushButton::clicked, m_parties, &pos::SalePartiesPanel::checkCustomer);

    m_entry->setNameSearch(m_names);
    connect(m_entry, &pos::ItemEntryPanel::addAsked, BitBtn2, &QPushButton::click);
    connect(m_entry, &pos::ItemEntryPanel::billOrderAsked, SpeedButton14, &QPushButton::click);
    connect(m_entry, &pos::ItemEntryPanel::unregisteredAsked, this, [this] { m_unregistered->open(); });
    connect(m_entry, &pos::ItemEntryPanel::productNamed, Label18, &QLabel::setText);

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TFormFatura::priceLockTick);

    buildCommands();
}

void TFormFatura::formCreate()
{
    // Each opening starts a sale of its own.
    m_sale.clear();
    setWindowTitle(QStringLiteral("Vendiro 26 / ") + m_session.company.empresa);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (const auto scaling = scalingFor(screen->size())) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * scaling->first / scaling->second);
            setFont(f);
        }
    }

    // A picture that is missing or cannot be read leaves the panel empty.
    m_image1->setPixmap(salepictures::load(salepictures::logoPath()));

    m_desk.setPrevenda(0);
    m_priceLookUp->hide();
    ComboBox4->addItems({QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")});

    refreshRegisterState();
    readSettingsFiles();

    m_desk.setSaleItemCount(0);
    m_totals->showOpening(Currency());
    m_entry->startSale();
    m_status->showOperator(m_session.user);

    ComboBox1->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    ComboBox1->setCurrentIndex(0);
    Label18->setText(productPrompt());

    m_timer2->start();
}

void TFormFatura::readSettingsFiles()
{
    bool exists = false;
    const QStringList comanda = settingsLines(QStringLiteral("Comanda.INI"), &exists);
    if (exists)
        Memo2->setPlainText(comanda.join(u'\n'));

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

std::optional<std::pair<int, int>> TFormFatura::scalingFor(const QSize& screen)
{
    if (screen.width() == 1024 || screen.height() <= 0)
        return std::nullopt;
    return std::make_pair(roundedRatio(1024, screen.height(), 650), 1024);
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
    refreshCommandButtons();
    loadPriceTableTitles();
    applyPriceLock();
}

void TFormFatura::applyHouseLook()
{
    const HouseColours& colours = m_ctx.style.colours();
    paintHouseBackground(m_outer, colours.panel);
    for (QWidget* w : {static_cast<QWidget*>(m_content), static_cast<QWidget*>(m_cancel),
                       static_cast<QWidget*>(m_priceLookUp), static_cast<QWidget*>(m_discount),
                       static_cast<QWidget*>(m_names), static_cast<QWidget*>(m_priceEntry),
                       static_cast<QWidget*>(m_unregistered)})
        paintHouseBackground(w, colours.background);
    const QColor dark = darkenColor(colours.title, 40);
    for (QWidget* w : {static_cast<QWidget*>(m_productPanel), static_cast<QWidget*>(m_status),
                       static_cast<QWidget*>(m_totals), static_cast<QWidget*>(m_pages)}) {
        paintHouseBackground(w, dark);
        // Captions on the dark panels would vanish in the program's dark text.
        w->setStyleSheet(w->styleSheet() + QStringLiteral(" QLabel { color: white; }"));
    }
    for (QFrame* w : {m_logoPanel, static_cast<QFrame*>(m_status), m_productPanel, static_cast<QFrame*>(m_totals),
                      static_cast<QFrame*>(m_entry), static_cast<QFrame*>(m_receipt)})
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
    Label18->setText(productPrompt());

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
    if (const pos::FaturaCommand* c = pos::faturaCommandByKey(event->key());
        c && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (QPushButton* b = command(c->button); b && b->isEnabled())
            b->click();
        else if (b && c->check == pos::FaturaCheck::PriceUnlocked)
            percentDiscount(); // does nothing itself while the price is locked
        return;
    }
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

bool TFormFatura::focusNextPrevChild(bool next)
{
    // A panel over the screen keeps Tab among its own controls: the fields
    // under it are out of sight, and a key typed there would go unseen.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* panel : {static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_priceLookUp),
                           static_cast<QWidget*>(m_discount), static_cast<QWidget*>(m_names),
                           static_cast<QWidget*>(m_priceEntry), static_cast<QWidget*>(m_unregistered)}) {
        if (!focus || !panel->isVisible() || !panel->isAncestorOf(focus))
            continue;
        for (QWidget* w = focus;;) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (w == focus)
                return true;
            if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    return QDialog::focusNextPrevChild(next);
}

void TFormFatura::closeEvent(QCloseEvent* event)
{
    // No title bar, no close box: the screen is left through "Sair" only.
    if (!m_leaving) {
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
    pos::LineRequest request{m_entry->code(), m_entry->price(), m_entry->quantity(), Label18->text(), m_entry->seller()};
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
    if (!itemcode::isWholeNumber(m_parties->paymentForm().trimmed()))
        m_parties->setPaymentForm(kCashPaymentForm);

    pos::HandOffFacts facts;
    Currency amount;
    try {
        facts.customer = parties::codeOf(m_parties->customer());
        facts.customerLimit = m_desk.customerLimit();
        facts.availableCredit = m_desk.availableCredit();
        facts.paymentForm = parties::codeOf(m_parties->paymentForm()).value_or(1);
        facts.paymentSettles = m_desk.paymentSettles(facts.paymentForm);
        // What the customer will pay, from the lines themselves, never read back from a label.
        amount = m_desk.totals().net;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao conferir a venda."), e, this);
        return;
    }
    facts.grossTotal = amount;
    facts.sessionMaster = m_session.master;
    facts.pendingCode = m_entry->trimmedCode();
    facts.saleEmpty = m_sale.isEmpty();

    const pos::HandOffStep step = pos::checkHandOff(facts);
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
            m_parties->setPaymentForm(QString::number(facts.paymentForm));
            QuickCloseInput input;
            input.amount = amount;
            input.customer = m_parties->customer().trimmed();
            input.availableCredit = m_desk.availableCredit();
            input.paymentForm = facts.paymentForm;
            input.seller = m_parties->seller();
            input.sellerName = m_parties->sellerName();
            input.priceTable = priceTableIndex();
            input.openCash = m_desk.openCashNumber();
            input.lines = m_sale.lines();
            result = TFormVenRapida::run(input, m_main, m_session, this);
        } else {
            CreditCloseInput input;
            input.amount = amount;
            input.customer = m_parties->customer();
            input.customerCaption = m_parties->customerName();
            input.seller = m_parties->seller();
            input.sellerName = m_parties->sellerName();
            input.priceTable = priceTableIndex();
            input.openCash = m_desk.openCashNumber();
            input.quote = m_desk.prevenda();
            input.lines = m_sale.lines();
            result = TFormFecVenPraz::run(input, m_ctx, this);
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
