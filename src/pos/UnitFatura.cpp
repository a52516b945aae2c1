// The billing screen itself: its controls laid out with its panels, what the
// code, quantity and price fields' keys mean, the orders billed and the
// hand-off to a close. What each entry means is the desk's; this shows it.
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
#include "pos/NameSearchPanel.h"
#include "pos/PriceEntryPanel.h"
#include "pos/PriceLookupPanel.h"
#include "pos/QuantityEntry.h"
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
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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

    m_entryPanel = panel(QStringLiteral("PanelEntrada"), m_content);
    auto* entry = new QGridLayout(m_entryPanel);
    entry->addWidget(new QLabel(QStringLiteral("Código"), m_entryPanel), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), m_entryPanel), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), m_entryPanel), 0, 2);
    Edit1 = named(new QLineEdit(m_entryPanel), QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    Edit2 = named(new QLineEdit(QStringLiteral("1"), m_entryPanel), QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Informe a quantidade vendida"));
    Edit3 = named(new QLineEdit(QStringLiteral("0,00"), m_entryPanel), QStringLiteral("Edit3"));
    Edit3->setToolTip(QStringLiteral("Informe o valor vendido"));
    entry->addWidget(Edit1, 1, 0);
    entry->addWidget(Edit2, 1, 1);
    entry->addWidget(Edit3, 1, 2);
    Edit4 = named(new QLineEdit(m_entryPanel), QStringLiteral("Edit4"));
    Edit4->hide();
    left->addWidget(m_entryPanel);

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

    connect(Edit1, &QLineEdit::textChanged, this, &TFormFatura::edit1Changed);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormFatura::edit1Return);
    // Enter in the quantity field is routed by quantityKey(); the price field adds the line.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    Edit2->installEventFilter(this);
    connect(Edit3, &QLineEdit::returnPressed, BitBtn2, &QPushButton::click);
    Edit1->installEventFilter(this);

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
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit4->setText(QStringLiteral("1"));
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
                      m_entryPanel, static_cast<QFrame*>(m_receipt)})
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
    Edit3->setEnabled(m_desk.priceOpen());
}

void TFormFatura::priceLockTick()
{
    const bool unlocked = m_desk.priceOpen();
    Edit3->setEnabled(unlocked);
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
    Edit1->setFocus();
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
    m_names->stop();
    m_priceLookUp->stop();
    stopWeighing();
    // The sale in progress ends with the screen; the next opening starts empty.
    m_sale.clear();
    releaseAbandonedOrders();
}

// Messages and the fields' own events

void TFormFatura::message(const QString& text)
{
    ShowMessageDialog(text, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}

void TFormFatura::backTo(QLineEdit* field)
{
    if (field == Edit1 && m_codeLeftTo && m_codeLeftTo != Edit1 && isAncestorOf(m_codeLeftTo)) {
        // Left by Tab: the refusal has been told and the focus goes on where the key sent it.
        if (m_codeLeftTo->isVisible() && m_codeLeftTo->isEnabled())
            m_codeLeftTo->setFocus();
        return;
    }
    // The refused text stays for the operator to see, selected, so that what is
    // typed or scanned next replaces it instead of joining it.
    field->setFocus();
    field->selectAll();
}

bool TFormFatura::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no entering or leaving of a field.
    const auto fieldFocus = [event] {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (watched == Edit2) {
        if (event->type() == QEvent::KeyPress && quantityKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusIn && fieldFocus())
            enterQuantity();
        else if (event->type() == QEvent::FocusOut && fieldFocus()) {
            stopWeighing();
            leaveQuantity(false);
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Edit1 && event->type() == QEvent::FocusOut && fieldFocus()) {
        scheduleCodeExit();
    } else if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        // Ready for a new code: no list over the screen, and a usable quantity.
        hideSearch();
        if (!pos::SaleDesk::usableQuantity(Edit2->text()))
            Edit2->setText(QStringLiteral("1"));
        if (fieldFocus()) {
            m_desk.forgetGridPick();
        }
    }
    return QDialog::eventFilter(watched, event);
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

void TFormFatura::setCode(const QString& code)
{
    m_settingCode = true;
    Edit1->setText(code);
    m_settingCode = false;
}

void TFormFatura::hideSearch()
{
    dropNameSearch();
    m_names->hideList();
}

void TFormFatura::dropNameSearch()
{
    m_names->drop();
    m_afterNames = AfterNames::Nothing;
    m_leftToAwaitingNames.clear();
}

void TFormFatura::edit1Changed(const QString& text)
{
    // A name still being searched is no longer the field's text, and an Enter
    // that waited for its list was typed over.
    dropNameSearch();
    if (!m_settingCode)
        m_names->search(text);
}

void TFormFatura::namesAnswered()
{
    const AfterNames after = m_afterNames;
    const QPointer<QWidget> leftTo = m_leftToAwaitingNames;
    dropNameSearch();
    // What the field was asked meanwhile is decided now, on the list as it is.
    if (after == AfterNames::Enter) {
        edit1Return();
    } else if (after == AfterNames::Leave) {
        m_codeLeftTo = leftTo;
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    }
}

void TFormFatura::pickSearchedProduct(const QString& code)
{
    setCode(code);
    hideSearch();
    Edit1->setFocus();
}

void TFormFatura::edit1Return()
{
    // The list of what was typed is still coming: Enter goes into it, or resolves the code, once it has come.
    if (nameSearchPending()) {
        m_afterNames = AfterNames::Enter;
        return;
    }
    if (searchListShown()) {
        m_names->enter();
        return;
    }
    hideSearch();
    if (m_desk.openCashNumber() == 0) {
        message(kClosedRegister);
        backTo(Edit1);
        return;
    }
    Edit2->setFocus();
    // Leaving the field runs its exit handler; run it here, once, whether or
    // not the window was active enough for the focus move to report it.
    m_codeExitPending = false;
    leaveCode();
}

void TFormFatura::scheduleCodeExit()
{
    // Run after the focus has settled: the exit handler moves the focus and
    // opens windows of its own, which must not happen inside a focus change.
    if (m_codeExitPending || m_closed)
        return;
    m_codeExitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_codeExitPending || m_closed)
            return;
        m_codeExitPending = false;
        // Tab leaves the code whatever it holds; only the scanner's Enter is sent back to it.
        m_codeLeftTo = QApplication::focusWidget();
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    });
}

void TFormFatura::leaveCode()
{
    // The operator is choosing in the name list: the code is not finished.
    if (searchListShown())
        return;
    // Whether it is the list comes with the list.
    if (nameSearchPending()) {
        m_afterNames = AfterNames::Leave;
        m_leftToAwaitingNames = m_codeLeftTo;
        return;
    }
    hideSearch();
    // Passing through an empty field to another one is no attempt to sell.
    if (Edit1->text().trimmed().isEmpty()) {
        setCode(QString());
        return;
    }
    resolveCode();
}

void TFormFatura::resolveCode()
{
    try {
        const pos::EntryOutcome outcome = m_desk.resolveEntry(Edit1->text(), m_options->automaticSale());
        showEntry(outcome);
        switch (outcome.kind) {
        case pos::EntryOutcome::Kind::BillOrder:
            SpeedButton14->click();
            break;
        case pos::EntryOutcome::Kind::AddNow:
            BitBtn2->click();
            break;
        case pos::EntryOutcome::Kind::AskUnregistered:
            askUnregisteredProduct();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
    }
}

void TFormFatura::showEntry(const pos::EntryOutcome& outcome)
{
    if (outcome.code)
        setCode(*outcome.code);
    if (outcome.name)
        Label18->setText(*outcome.name);
    if (outcome.price)
        Edit3->setText(*outcome.price);
    if (outcome.quantity)
        Edit2->setText(*outcome.quantity);
    if (!outcome.message.isEmpty())
        message(outcome.message);
    // A line added at once goes on from the add itself.
    if (outcome.kind != pos::EntryOutcome::Kind::AddNow)
        goTo(outcome.field);
}

void TFormFatura::goTo(pos::DeskField field)
{
    switch (field) {
    case pos::DeskField::Stay:
        return;
    case pos::DeskField::Code:
        Edit1->setFocus();
        return;
    case pos::DeskField::BackToCode:
        backTo(Edit1);
        return;
    case pos::DeskField::Quantity:
        Edit2->setFocus();
        return;
    case pos::DeskField::BackToQuantity:
        backTo(Edit2);
        return;
    case pos::DeskField::Price:
        Edit3->setFocus();
        return;
    case pos::DeskField::BackToPrice:
        backTo(Edit3);
        return;
    }
}

void TFormFatura::askUnregisteredProduct()
{
    if (ShowMessageDialog(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("2"), this) != QLatin1String("S")) {
        backTo(Edit1);
        return;
    }
    m_unregistered->open();
}

void TFormFatura::addItemClick()
{
    pos::LineRequest request{Edit1->text(), Edit3->text(), Edit2->text(), Label18->text(), Edit4->text()};
    pos::AddOutcome outcome;
    try {
        outcome = m_desk.addLine(request);
    } catch (const std::exception& e) {
        m_pages->setCurrentIndex(0);
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        backTo(Edit1);
        return;
    }
    if (outcome.salesPage)
        m_pages->setCurrentIndex(0);
    if (outcome.quantity)
        Edit2->setText(*outcome.quantity);
    if (outcome.seller)
        Edit4->setText(*outcome.seller);
    if (outcome.kind == pos::AddOutcome::Kind::PriceMissing) {
        m_timer2->stop();
        if (outcome.askPrice)
            m_priceEntry->open();
        return;
    }
    if (outcome.kind == pos::AddOutcome::Kind::Refused) {
        if (!outcome.message.isEmpty())
            message(outcome.message);
        goTo(outcome.field);
        return;
    }
    BtCupom->click();
    showTotals();
    readyForNextLine();
}

void TFormFatura::readyForNextLine()
{
    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

bool TFormFatura::moveFromQuantity(QLineEdit* target)
{
    if (!target->isEnabled() || !target->isVisibleTo(this))
        return false;
    // The exit checks run before the focus moves, so they do not depend on the window being active.
    leaveQuantity(false);
    target->setFocus();
    return true;
}

void TFormFatura::addFromQuantity()
{
    // Box rounding applies before the line is added, even when the focus never left the field.
    leaveQuantity(true);
    BitBtn2->click();
}

bool TFormFatura::quantityKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->text().isEmpty())
        return false; // arrows, modifiers: only characters take part
    const QString code = Edit1->text().trimmed();
    if (pos::isReturnCode(code)) {
        // Any key adds a confirmed return; the key is consumed so that it does not
        // land in the next line's quantity.
        addFromQuantity();
        return true;
    }
    if (!enter)
        return false;

    using Next = pos::SaleDesk::AfterQuantity;
    Next next = Next::Add;
    try {
        next = m_desk.afterQuantityEnter(Edit2->text(), code, Edit3->isEnabled(),
                                         m_options->automaticSale(), m_options->confirmQuantity());
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        return true;
    }
    if (next == Next::Code)
        moveFromQuantity(Edit1);
    else if (next == Next::Add || !moveFromQuantity(Edit3))
        addFromQuantity();
    return true;
}

void TFormFatura::enterQuantity()
{
    m_quantityChecked = false;
    if (!Currency::parse(Edit3->text()))
        Edit3->setText(QStringLiteral("0"));
    // The code field is resolved right after the focus arrives; weigh the product it resolves to.
    QTimer::singleShot(0, this, &TFormFatura::weighIfWeighed);
}

void TFormFatura::weighIfWeighed()
{
    if (!Edit2->hasFocus() || !m_ctx.scale)
        return;
    try {
        const auto product = m_desk.quantityProduct(Edit1->text());
        if (!product || !product->weighed)
            return;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        return;
    }
    Edit2->setText(QStringLiteral("0"));
    m_ctx.scale->setQuantityTarget(Edit2);
    QString error;
    if (!m_ctx.scale->Ativar(&error) || !m_ctx.scale->LerPeso(&error)) {
        // The quantity stays "0": the operator sees why and types the weight.
        message(QStringLiteral("Erro na balança: ") + error);
    }
}

void TFormFatura::stopWeighing()
{
    if (m_ctx.scale && m_ctx.scale->quantityTarget() == Edit2) {
        m_ctx.scale->Desativar();
        m_ctx.scale->setQuantityTarget(nullptr);
    }
}

void TFormFatura::leaveQuantity(bool adding)
{
    if (m_quantityChecked)
        return;
    const pos::QuantityCheck check = m_desk.checkQuantity(Edit2->text(), Edit1->text(), Edit3->text(), adding);
    if (!check.checked)
        return;
    if (!check.message.isEmpty())
        message(check.message);
    if (check.lookupError) {
        try {
            std::rethrow_exception(check.lookupError);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
        }
    }
    if (check.quantity)
        Edit2->setText(*check.quantity);
    if (check.price)
        Edit3->setText(*check.price);
    m_quantityChecked = true;
}

void TFormFatura::billOrder()
{
    orderbilling::BilledOrder order;
    try {
        order = m_desk.billOrder(Edit1->text());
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
    Edit4->setText(order.sellerText);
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
        Edit4->setText(r.billed->sellerText);
    }
    Zerar->click();
    // The reset puts the first customer back; the quote's customer is the
    // sale's, so that a quick close records it against that customer too.
    if (r.billed)
        m_parties->setCustomer(r.billed->cliente, r.billed->nomeCliente);
    BtCupom->click();
    Edit1->setFocus();
}

void TFormFatura::clearRefusedOrder()
{
    // "*N" left in the field would stand as a code not yet entered and stop the closes.
    setCode(QString());
    backTo(Edit1);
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
    readyForNextLine();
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
    Edit1->setText(Edit1->text().trimmed());
    facts.pendingCode = Edit1->text();
    facts.saleEmpty = m_sale.isEmpty();

    const pos::HandOffStep step = pos::checkHandOff(facts);
    if (step != pos::HandOffStep::Go)
        message(pos::handOffMessage(step));
    if (pos::endsWithoutReset(step)) {
        // Whatever field F3 or F11 was pressed in, the sale goes on from the code.
        Edit1->setFocus();
        return;
    }
    if (step == pos::HandOffStep::PendingCode)
        Edit1->setFocus();
    if (step == pos::HandOffStep::EmptySale) {
        Edit1->setFocus();
        Edit2->setText(QStringLiteral("1"));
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
        setCode(QString());
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
            e->setEnabled(true);
        Edit1->setFocus();
    }
    zerarClick();
}
