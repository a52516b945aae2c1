// The billing screen's commands: the buttons of its pages and panels placed,
// what each does once its rule allows it, the pages turned by keys and the
// windows the commands open.
#include "pos/UnitFatura.h"

#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLcProd.h"
#include "foundation/UnitSConfBal.h"
#include "foundation/UnitSetCup.h"
#include "foundation/UnitSetupBal.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensagem.h"
#include "pos/CommandPages.h"
#include "pos/FaturaCommands.h"
#include "pos/FaturaShared.h"
#include "pos/HiddenControls.h"
#include "pos/ItemEntryPanel.h"
#include "pos/LogoPanel.h"
#include "pos/PriceLookupPanel.h"
#include "pos/ProductPanel.h"
#include "pos/ReceiptBox.h"
#include "pos/ReceiptReprint.h"
#include "pos/SaleClose.h"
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

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

using namespace fatura;

// Commands of the pages, the panels and the keys

QPushButton* TFormFatura::command(const QString& button) const
{
    return findChild<QPushButton*>(button);
}

void TFormFatura::buildCommands()
{
    m_statusBar = panel(QStringLiteral("StatusBar1"), m_content);
    auto* statusLayout = new QHBoxLayout(m_statusBar);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    statusLayout->addStretch(1);
    static_cast<QBoxLayout*>(m_content->layout())->addWidget(m_statusBar);

    // The pages of commands, in the table's order; the keypad, the last page,
    // comes after every command's button on the Tab road.
    const QStringList pages = pos::faturaPages();
    const QString keypadPage = QStringLiteral("Teclado");
    for (const QString& title : pages) {
        if (title == keypadPage)
            continue;
        auto* page = new pos::CommandPage(title, m_pages);
        m_pages->addTab(page, title);
        connect(page, &pos::CommandPage::commandClicked, this, &TFormFatura::runCommand);
    }
    for (const pos::FaturaCommand& c : pos::faturaCommands()) {
        if (pages.contains(c.page))
            continue;
        // Buttons built with their fields (the customer searches) are taken as they are.
        QPushButton* b = command(c.button);
        if (!b && c.page == QLatin1String("Status"))
            statusLayout->addWidget(b = pos::newCommandButton(c, m_statusBar));
        else if (!b && c.page == QLatin1String("Produto"))
            b = m_product->addCommand(c);
        else if (!b && c.page == QLatin1String("Logo"))
            b = m_logo->addCommand(c);
        else if (!b)
            b = m_hidden->addCommand(c.button);
        pos::dressCommandButton(b, c, /*onPage=*/false);
        const QString name = c.button;
        connect(b, &QPushButton::clicked, this, [this, name] { runCommand(name); });
    }
    SpeedButton59 = command(QStringLiteral("SpeedButton59"));
    SpeedButton3 = command(QStringLiteral("SpeedButton3"));
    // Alt+S is the keyboard's way out from any field.
    SpeedButton3->setText(QStringLiteral("&Sair"));
    // Ctrl+PageDown and Ctrl+PageUp turn the pages from any field.
    for (const auto& [key, step] : {std::pair{Qt::Key_PageDown, 1}, std::pair{Qt::Key_PageUp, -1}}) {
        auto* turn = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        turn->setContext(Qt::WindowShortcut);
        connect(turn, &QShortcut::activated, this, [this, step] { turnPage(step); });
    }

    const auto openThen = [this](const QString& window, std::function<void()> after) {
        return [this, window, after] {
            openRegistered(window);
            if (after)
                after();
        };
    };
    const auto retOrca = [this] { m_hidden->step(QStringLiteral("BtRetOrca"))->click(); };
    m_actions = {
        {QStringLiteral("SpeedButton10"), [this] { closeSale(CloseKind::Quick); }},
        {QStringLiteral("SpeedButton11"), [this] { closeSale(CloseKind::Credit); }},
        {QStringLiteral("SpeedButton16"), [this] { cancelItem(); }},
        // The delivery window bills a sale of its own and leaves this one alone; an empty sale's display is reset.
        {QStringLiteral("SpeedButton15"), openThen(QStringLiteral("TFormPedDelivery"),
                                                   [this] {
                                                       if (!m_sale.isEmpty())
                                                           return;
                                                       m_receipt->clearItems();
                                                       m_desk.dropOrderOfEmptySale();
                                                       zerarClick();
                                                   })},
        {QStringLiteral("SpeedButton13"), [this] { m_priceLookUp->open(this); }},
        {QStringLiteral("SpeedButton17"), [this] { openCloseRegister(); }},
        {QStringLiteral("SpeedButton18"), [this] { openDespFromBillingScreen(this, m_main, m_local, m_session); }},
        {QStringLiteral("SpeedButton19"),
         [this] {
             TFormFecha report(m_main, m_local, m_session, this);
             report.exec();
         }},
        {QStringLiteral("SpeedButton79"), openThen(QStringLiteral("TFormFecDiaPag"), {})},
        {QStringLiteral("SpeedButton20"), [this] { withdrawals(); }},
        {QStringLiteral("SpeedButton21"), [this] { pos::OpenReceiptReprint(m_main, m_session, this); }},
        // The quote window is modal for a while: the polling timer stops first.
        {QStringLiteral("SpeedButton23"),
         [this, open = openThen(QStringLiteral("TFormOrcamento"), retOrca)] {
             m_timer2->stop();
             open();
         }},
        {QStringLiteral("SpeedButton24"),
         [this, open = openThen(QStringLiteral("TFormAltOrcamento"), retOrca)] {
             m_timer2->stop();
             open();
         }},
        {QStringLiteral("SpeedButton25"), [this] { billFromQuoteList(); }},
        {QStringLiteral("SpeedButton26"), openThen(QStringLiteral("TFormRomanio"), retOrca)},
        {QStringLiteral("SpeedButton31"), openThen(QStringLiteral("TFormProd"), {})},
        {QStringLiteral("SpeedButton32"), openThen(QStringLiteral("TFormCliente"), {})},
        {QStringLiteral("SpeedButton8"), openThen(QStringLiteral("TFormCR"), {})},
        {QStringLiteral("SpeedButton39"), openThen(QStringLiteral("TFormVerDebito"), {})},
        {QStringLiteral("SpeedButton22"), [this] { openLimSangriaFromBillingScreen(this, m_main); }},
        {QStringLiteral("SpeedButton29"), [this] { scaleSetUp(); }},
        {QStringLiteral("SpeedButton30"),
         [this] {
             TFormSConfBal layout(m_main, this);
             layout.exec();
         }},
        {QStringLiteral("SpeedButton37"), [this] { footerEditor(); }},
        {QStringLiteral("SpeedButton38"),
         [this] {
             TFormSetCup setup(m_session, this);
             setup.exec();
             m_entry->focusCode();
         }},
        {QStringLiteral("SpeedButton3"), [this] { leaveScreen(); }},
        {QStringLiteral("SpeedButton34"), [this] { productSearch(); }},
        {QStringLiteral("SpeedButton59"), [this] { percentDiscount(); }},
        {QStringLiteral("SpeedButton2"), [this] { logoChooser(); }},
        {QStringLiteral("SpeedButton28"), [this] { m_parties->searchCustomer(); }},
        {QStringLiteral("SpeedButton27"), [this] { m_parties->searchSeller(); }},
        {QStringLiteral("SpeedButton7"), [this] { m_parties->searchPaymentForm(); }},
        // The entry options change the box only; the file is written when a box is left.
        {QStringLiteral("BitBtn1"), [this] { m_options->clickConfirmQuantity(); }},
        {QStringLiteral("BitBtn3"), [this] { m_options->toggleAutomaticSale(); }},
    };

    // The on-screen keypad types into whatever field has the focus.
    m_pages->addTab(new pos::KeypadPage(m_pages), keypadPage);

    // The panels the commands show over the screen.
    buildPanels();
}

void TFormFatura::refreshCommandButtons()
{
    for (const pos::FaturaCommand& c : pos::faturaCommands())
        if (!c.window.isEmpty())
            if (QPushButton* b = command(c.button))
                b->setEnabled(windowregistry::has(c.window));
}

bool TFormFatura::confirmSupervisor(int bit, bool masterOnly)
{
    return ConfirmRestrictedOperation(m_main, bit, masterOnly, this);
}

void TFormFatura::openRegistered(const QString& window)
{
    // The delivery window would bill an order as a sale of its own: it is told this screen holds one.
    WindowContext ctx = m_ctx;
    ctx.saleInProgress = !m_sale.isEmpty();
    windowregistry::open(window, ctx, this);
}

void TFormFatura::runCommand(const QString& button)
{
    const pos::FaturaCommand* c = pos::faturaCommandByButton(button);
    const auto action = m_actions.constFind(button);
    if (!c || action == m_actions.cend())
        return;
    if (!c->window.isEmpty() && !windowregistry::has(c->window))
        return;
    if (!c->confirmedByOpener &&
        !pos::faturaCommandAllowed(*c, m_session.permissions,
                                   [this](int bit, bool masterOnly) { return confirmSupervisor(bit, masterOnly); })) {
        if (c->plainBox)
            ShowMessageDialog(c->refusal, QStringLiteral("Vendiro 26"), QStringLiteral("1"), this);
        else
            message(c->refusal);
    } else {
        (*action)();
    }
    if (c->backToCode && !m_closed) {
        // Back on the sales page too: an Alt letter of the page left open would
        // otherwise fall into the code field.
        m_pages->setCurrentIndex(0);
        m_entry->backToCode();
    }
}

void TFormFatura::turnPage(int step)
{
    const int count = m_pages->count();
    QWidget* focus = QApplication::focusWidget();
    const bool onPage = focus && m_pages->currentWidget()->isAncestorOf(focus);
    m_pages->setCurrentIndex((m_pages->currentIndex() + step + count) % count);
    // A focus on the page just turned away goes to the first button of the new one.
    if (onPage || (focus && !focus->isVisible())) {
        for (QPushButton* b : m_pages->currentWidget()->findChildren<QPushButton*>())
            if ((b->focusPolicy() & Qt::TabFocus) && b->isEnabled()) {
                b->setFocus(Qt::TabFocusReason);
                return;
            }
        m_entry->backToCode();
    }
}

// Product search, register, till and set-up commands

void TFormFatura::productSearch()
{
    m_entry->setCode(QString());
    const QString picked = TFormLcPro::pick(m_main, this).value_or(QString());
    if (m_desk.openCashNumber() == 0) {
        message(kClosedRegister);
        m_entry->focusCode();
        return;
    }
    if (picked.isEmpty())
        return;
    m_entry->enterPicked(picked);
}

void TFormFatura::openCloseRegister()
{
    {
        TFormAbrFec form(m_local, m_session, this);
        form.exec();
    }
    refreshRegisterState();
    m_status->showOperator(m_session.user);
}

void TFormFatura::withdrawals()
{
    m_desk.setOpenCashNumber(
        openSangriaFromBillingScreen(this, m_main, m_local, m_session, m_desk.openCashNumber()));
    m_status->showRegister(m_desk.openCashNumber(), m_session.terminal);
}

void TFormFatura::scaleSetUp()
{
    // One scale window lives for the whole run; it is made here when the screen was given none.
    if (!m_ctx.scale) {
        m_ownScale = std::make_unique<TFormSetupBal>(nullptr);
        m_ctx.scale = m_ownScale.get();
    }
    m_ctx.scale->exec();
}

void TFormFatura::footerEditor()
{
    {
        TFormMenComanda editor(this);
        editor.exec();
    }
    m_hidden->showFooter(comandaini::lines());
}

void TFormFatura::logoChooser()
{
    {
        TFormImgProd chooser(this);
        chooser.exec();
    }
    m_logo->showLogo();
}

// Leaving

void TFormFatura::leaveScreen()
{
    // Lines still in the sale do not keep the operator in; closing ends the sale.
    m_leaving = true;
    accept();
}
