// The billing screen's commands: their buttons placed, what each does once its
// rule allows it, the pages turned by keys and the windows the commands open.
#include "pos/FaturaCommandRunner.h"

#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitSConfBal.h"
#include "foundation/UnitSetCup.h"
#include "foundation/UnitSetupBal.h"
#include "kit/WindowContext.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "pos/CommandPages.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/HiddenControls.h"
#include "pos/ItemEntryPanel.h"
#include "pos/LogoPanel.h"
#include "pos/ProductPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/ReceiptReprint.h"
#include "pos/SaleDesk.h"
#include "pos/SaleOptionsPanel.h"
#include "pos/SalePartiesPanel.h"
#include "pos/TillStatusPanel.h"
#include "pos/UnitDesp.h"
#include "pos/UnitFecha.h"
#include "pos/UnitImgProd.h"
#include "pos/UnitLimSangria.h"
#include "pos/UnitMenComanda.h"
#include "pos/UnitSangria.h"
#include "store/Session.h"
#include "store/TabPedido.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

using namespace fatura;

namespace pos {

// The panels and hooks must be filled in before construction: building the buttons uses the panels
// at once, and some actions copy a hook out of m_hooks instead of looking it up on each click.
FaturaCommandRunner::FaturaCommandRunner(QDialog& screen, WindowContext& ctx, SaleDesk& desk,
                                         const FaturaCommandPanels& panels, FaturaScreenHooks hooks)
    : m_screen(screen), m_ctx(ctx), m_desk(desk), m_panels(panels), m_hooks(std::move(hooks))
{
    buildButtons();
    // Ctrl+PageDown and Ctrl+PageUp turn the pages from any field.
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* turn = new QShortcut(QKeySequence(Qt::CTRL | key), &m_screen);
        // Window scope lets the shortcut fire whichever child widget of the screen has the focus.
        turn->setContext(Qt::WindowShortcut);
        connect(turn, &QShortcut::activated, this, [this, step] { turnPage(step); });
    }
    buildActions();
    m_panels.pages->addKeypadPage();
}

FaturaCommandRunner::~FaturaCommandRunner() = default;

// Looks the button up by object name anywhere below the screen and gives null when there is none,
// so callers that cannot be sure of the name test the result.
QPushButton* FaturaCommandRunner::button(const QString& name) const
{
    return m_screen.findChild<QPushButton*>(name);
}

// Buttons reach run() by two routes. Those on the command pages report through the page control's
// commandClicked signal; the rest are connected one by one in the loop.
void FaturaCommandRunner::buildButtons()
{
    auto* statusBar = panel(QStringLiteral("StatusBar1"), m_panels.content);
    auto* statusLayout = new QHBoxLayout(statusBar);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    statusLayout->addStretch(1);
    static_cast<QBoxLayout*>(m_panels.content->layout())->addWidget(statusBar);

    m_panels.pages->addCommandPages();
    connect(m_panels.pages, &CommandPageControl::commandClicked, this, &FaturaCommandRunner::run);
    const QStringList pages = faturaPages();
    for (const FaturaCommand& c : faturaCommands()) {
        // Commands on these pages already have their route to run(). Going on would give them a
        // second connection, or a second button elsewhere.
        if (pages.contains(c.page))
            continue;
        // Buttons built with their fields (the customer searches) are taken as they are.
        QPushButton* b = button(c.button);
        // An existing button skips the whole chain. Otherwise the command's page decides the
        // container, and a page with no visible place of its own puts the button among the hidden
        // controls, where findChild and keys still reach it.
        if (!b && c.page == QLatin1String("Status"))
            statusLayout->addWidget(b = newCommandButton(c, statusBar));
        else if (!b && c.page == QLatin1String("Produto"))
            b = m_panels.product->addCommand(c);
        else if (!b && c.page == QLatin1String("Logo"))
            b = m_panels.logo->addCommand(c);
        else if (!b)
            b = m_panels.hidden->addCommand(c.button);
        dressCommandButton(b, c, /*onPage=*/false);
        // The name is copied into the handler, which looks the command up again on each click and
        // so holds no reference to this loop's entry.
        const QString name = c.button;
        connect(b, &QPushButton::clicked, this, [this, name] { run(name); });
    }
    // Alt+S is the keyboard's way out from any field.
    button(QStringLiteral("SpeedButton3"))->setText(QStringLiteral("&Sair"));
}

// Builds an action that opens a registered window and, once that call returns, runs `after`. An
// empty `after` means there is nothing to follow up.
std::function<void()> FaturaCommandRunner::openThen(const QString& window, std::function<void()> after)
{
    return [this, window, after] {
        openRegistered(window);
        if (after)
            after();
    };
}

void FaturaCommandRunner::buildActions()
{
    QWidget* screen = &m_screen;
    // The step button is looked up on the click, not while the table is being built.
    const auto retOrca = [this] { m_panels.hidden->step(QStringLiteral("BtRetOrca"))->click(); };
    // Keyed by button name. run() ignores a command that has no entry here, so a new button needs
    // both its command description and an action. The permission check is made in run(), before
    // the action, and is not repeated in these entries.
    m_actions = {
        {QStringLiteral("SpeedButton10"), [this] { m_hooks.closeSale(false); }},
        {QStringLiteral("SpeedButton11"), [this] { m_hooks.closeSale(true); }},
        {QStringLiteral("SpeedButton16"), m_hooks.cancelItem},
        // The delivery window bills a sale of its own and leaves this one alone; an empty sale's display is reset.
        {QStringLiteral("SpeedButton15"), openThen(QStringLiteral("TFormPedDelivery"),
                                                   [this] {
                                                       // With lines still in the sale nothing is touched.
                                                       // Only an empty one has its display cleared, its
                                                       // order dropped and the screen reset.
                                                       if (!m_desk.sale().isEmpty())
                                                           return;
                                                       m_panels.receipt->clearItems();
                                                       m_desk.dropOrderOfEmptySale();
                                                       m_hooks.reset();
                                                   })},
        {QStringLiteral("SpeedButton13"), m_hooks.openPriceLookUp},
        {QStringLiteral("SpeedButton17"), [this] { openCloseRegister(); }},
        {QStringLiteral("SpeedButton18"),
         [this, screen] { openDespFromBillingScreen(screen, m_ctx.main, m_ctx.local, m_ctx.session); }},
        {QStringLiteral("SpeedButton19"),
         [this, screen] {
             TFormFecha report(m_ctx.main, m_ctx.local, m_ctx.session, screen);
             report.exec();
         }},
        {QStringLiteral("SpeedButton79"), openThen(QStringLiteral("TFormFecDiaPag"), {})},
        {QStringLiteral("SpeedButton20"), [this] { withdrawals(); }},
        {QStringLiteral("SpeedButton21"), [this, screen] { OpenReceiptReprint(m_ctx.main, m_ctx.session, screen); }},
        // The quote window is modal for a while: the polling timer stops first.
        {QStringLiteral("SpeedButton23"),
         [this, open = openThen(QStringLiteral("TFormOrcamento"), retOrca)] {
             // The pause has to come before open(), since open() returns only after the window
             // call is over.
             m_hooks.pausePriceLock();
             open();
         }},
        {QStringLiteral("SpeedButton24"),
         [this, open = openThen(QStringLiteral("TFormAltOrcamento"), retOrca)] {
             m_hooks.pausePriceLock();
             open();
         }},
        {QStringLiteral("SpeedButton25"), m_hooks.billFromQuoteList},
        {QStringLiteral("SpeedButton26"), openThen(QStringLiteral("TFormRomanio"), retOrca)},
        {QStringLiteral("SpeedButton31"), openThen(QStringLiteral("TFormProd"), {})},
        {QStringLiteral("SpeedButton32"), openThen(QStringLiteral("TFormCliente"), {})},
        {QStringLiteral("SpeedButton8"), openThen(QStringLiteral("TFormCR"), {})},
        {QStringLiteral("SpeedButton39"), openThen(QStringLiteral("TFormVerDebito"), {})},
        {QStringLiteral("SpeedButton22"), [this, screen] { openLimSangriaFromBillingScreen(screen, m_ctx.main); }},
        {QStringLiteral("SpeedButton29"), [this] { scaleSetUp(); }},
        {QStringLiteral("SpeedButton30"),
         [this, screen] {
             TFormSConfBal layout(m_ctx.main, screen);
             layout.exec();
         }},
        {QStringLiteral("SpeedButton37"), [this] { footerEditor(); }},
        {QStringLiteral("SpeedButton38"),
         [this, screen] {
             TFormSetCup setup(m_ctx.session, screen);
             setup.exec();
             m_panels.entry->focusCode();
         }},
        {QStringLiteral("SpeedButton3"), [this] { leaveScreen(); }},
        {QStringLiteral("SpeedButton34"), [this] { productSearch(); }},
        {QStringLiteral("SpeedButton59"), m_hooks.percentDiscount},
        {QStringLiteral("SpeedButton2"), [this] { logoChooser(); }},
        {QStringLiteral("SpeedButton28"), [this] { m_panels.parties->searchCustomer(); }},
        {QStringLiteral("SpeedButton27"), [this] { m_panels.parties->searchSeller(); }},
        {QStringLiteral("SpeedButton7"), [this] { m_panels.parties->searchPaymentForm(); }},
        // The entry options change the box only; the file is written when a box is left.
        {QStringLiteral("BitBtn1"), [this] { m_panels.options->clickConfirmQuantity(); }},
        {QStringLiteral("BitBtn3"), [this] { m_panels.options->toggleAutomaticSale(); }},
    };
}

// Enables a command according to whether its window is registered. Commands that name no window
// are passed over and keep the state they had.
void FaturaCommandRunner::refreshButtons()
{
    for (const FaturaCommand& c : faturaCommands())
        if (!c.window.isEmpty())
            if (QPushButton* b = button(c.button))
                b->setEnabled(windowregistry::has(c.window));
}

bool FaturaCommandRunner::confirmSupervisor(int bit, bool masterOnly)
{
    return ConfirmRestrictedOperation(m_ctx.main, bit, masterOnly, &m_screen);
}

void FaturaCommandRunner::openRegistered(const QString& window)
{
    // The delivery window would bill an order as a sale of its own: it is told this screen holds one.
    WindowContext ctx = m_ctx;
    // The flag is set on a local copy of the context, so it is worked out afresh for each window
    // and never lingers in m_ctx.
    ctx.saleInProgress = !m_desk.sale().isEmpty();
    windowregistry::open(window, ctx, &m_screen);
}

// The single gate for every command button: look-up, window check, permission, then the action. An
// unknown name, or a window that is not registered, returns before the step that goes back to the
// code field.
void FaturaCommandRunner::run(const QString& name)
{
    const FaturaCommand* c = faturaCommandByButton(name);
    const auto action = m_actions.constFind(name);
    if (!c || action == m_actions.cend())
        return;
    if (!c->window.isEmpty() && !windowregistry::has(c->window))
        return;
    // Commands marked confirmedByOpener skip the check here through the short circuit. For the
    // others a supervisor may be asked, through the callback, before the action runs.
    if (!c->confirmedByOpener &&
        !faturaCommandAllowed(*c, m_ctx.session.permissions,
                              [this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); })) {
        if (c->plainBox)
            ShowMessageDialog(c->refusal, QStringLiteral("Vendiro 26"), QStringLiteral("1"), &m_screen);
        else
            m_hooks.tell(c->refusal);
    } else {
        (*action)();
    }
    // Applies after a refusal as well as after the action. closed() is asked because the action
    // itself may have ended the screen, as leaveScreen() does.
    if (c->backToCode && !m_hooks.closed()) {
        // Back on the sales page too: an Alt letter of the page left open would
        // otherwise fall into the code field.
        m_panels.pages->setCurrentIndex(0);
        m_panels.entry->backToCode();
    }
}

// Returns true when the key belongs to a command, even if its button is disabled, so the caller
// can treat the key as used. Any modifier makes it return false; Qt also flags numeric keypad keys
// with one.
bool FaturaCommandRunner::pressKey(QKeyEvent* event)
{
    const FaturaCommand* c = faturaCommandByKey(event->key());
    if (!c || event->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    // Clicking the button, not calling run() directly, keeps keys and mouse on the same path.
    if (QPushButton* b = button(c->button); b && b->isEnabled())
        b->click();
    else if (b && c->check == FaturaCheck::PriceUnlocked)
        m_hooks.percentDiscount(); // does nothing itself while the price is locked
    return true;
}

void FaturaCommandRunner::turnPage(int step)
{
    // When turn() reports false the focus goes back to the code field.
    if (!m_panels.pages->turn(step))
        m_panels.entry->backToCode();
}

// Product search, register, till and set-up commands

void FaturaCommandRunner::productSearch()
{
    m_panels.entry->setCode(QString());
    // A cancelled search becomes an empty string, handled below together with an empty pick.
    const QString picked = TFormLcPro::pick(m_ctx.main, &m_screen).value_or(QString());
    // Tested after the search, so products can be looked up with the register closed, but a picked
    // one is then dropped with a message. Register number 0 means closed.
    if (m_desk.openCashNumber() == 0) {
        m_hooks.tell(kClosedRegister);
        m_panels.entry->focusCode();
        return;
    }
    if (picked.isEmpty())
        return;
    m_panels.entry->enterPicked(picked);
}

void FaturaCommandRunner::openCloseRegister()
{
    {
        // The inner block destroys the window before the register state is read again and the
        // operator's name shown.
        TFormAbrFec form(m_ctx.local, m_ctx.session, &m_screen);
        form.exec();
    }
    m_hooks.refreshRegisterState();
    m_panels.status->showOperator(m_ctx.session.user);
}

void FaturaCommandRunner::withdrawals()
{
    // The window hands back the register number to use from now on. It is stored first so that the
    // status line below shows the new value.
    m_desk.setOpenCashNumber(
        openSangriaFromBillingScreen(&m_screen, m_ctx.main, m_ctx.local, m_ctx.session, m_desk.openCashNumber()));
    m_panels.status->showRegister(m_desk.openCashNumber(), m_ctx.session.terminal);
}

void FaturaCommandRunner::scaleSetUp()
{
    // One scale window lives for the whole run; it is made here when the screen was given none.
    if (!m_ctx.scale) {
        // Made without a parent, so the unique_ptr is its only owner. The pointer put in the
        // context makes later calls reuse this window.
        m_ownScale = std::make_unique<TFormSetupBal>(nullptr);
        m_ctx.scale = m_ownScale.get();
    }
    m_ctx.scale->exec();
}

void FaturaCommandRunner::footerEditor()
{
    {
        TFormMenComanda editor(&m_screen);
        editor.exec();
    }
    // The lines are fetched again after the editor is gone, whether or not the operator changed
    // them.
    m_panels.hidden->showFooter(comandaini::lines());
}

void FaturaCommandRunner::logoChooser()
{
    {
        TFormImgProd chooser(&m_screen);
        chooser.exec();
    }
    // Refreshed after every visit, with no look at how the chooser was closed.
    m_panels.logo->showLogo();
}

void FaturaCommandRunner::leaveScreen()
{
    // Lines still in the sale do not keep the operator in; closing ends the sale.
    m_leaving = true;
    // The leaving flag is set first, so code that runs while accept() closes the dialog already
    // sees it.
    m_screen.accept();
}

} // namespace pos
