// The billing screen's sale fields: the code, quantity and price of a line, the
// customer, seller and payment form, the orders billed and the hand-off to a close.
// What each entry means is the desk's; this shows it.
#include "pos/UnitFatura.h"

#include "kit/FieldRules.h"
#include "store/Session.h"
#include "store/TabPedido.h"
#include "kit/UnitBiblioteca.h"
#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFpagto.h"
#include "kit/UnitBuscaVendedor.h"
#include "foundation/UnitSetupBal.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/ItemLookup.h"
#include "pos/OrderBilling.h"
#include "pos/QuantityEntry.h"
#include "pos/SaleHandOff.h"
#include "pos/SaleParties.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitOrca.h"
#include "pos/UnitVendaRapida.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

using namespace fatura;

bool TFormFatura::searchListShown() const
{
    return !m_panel14->isHidden() && DBGrid4->count() > 0;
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
    m_panel14->hide();
    DBGrid4->clear();
}

void TFormFatura::dropNameSearch()
{
    m_nameAwaited = 0;
    m_afterNames = AfterNames::Nothing;
    m_leftToAwaitingNames.clear();
}

void TFormFatura::showNames(const itemlookup::NamesFound& found)
{
    DBGrid4->clear();
    for (const auto& [codigo, nome] : found) {
        auto* item = new QListWidgetItem(codigo.leftJustified(16) + nome, DBGrid4);
        item->setData(Qt::UserRole, codigo);
    }
    if (found.empty()) {
        m_panel14->hide();
        return;
    }
    DBGrid4->setCurrentRow(0);
    m_panel14->move(17, 200);
    m_panel14->raise();
    m_panel14->show();
}

void TFormFatura::edit1Changed(const QString& text)
{
    // A name still being searched is no longer the field's text, and an Enter
    // that waited for its list was typed over.
    dropNameSearch();
    if (m_settingCode)
        return;
    const QString t = text.trimmed();
    // Codes and numbers are resolved on Enter; only names are searched as typed.
    if (t.size() < 3 || itemcode::isWholeNumber(t) || Currency::parse(t) || t.startsWith(u'/')) {
        hideSearch();
        return;
    }
    std::optional<itemlookup::NamesFound> held;
    try {
        held = m_desk.searchHeldNames(t);
    } catch (const std::exception&) {
        // A failed search only means no list; the code is still resolved on Enter.
        hideSearch();
        return;
    }
    if (held) {
        showNames(*held);
        return;
    }
    // The names are still being read: the statement they replace takes hundreds
    // of milliseconds on a large catalogue, so it runs on a thread of its own and
    // the list comes when it answers; keys typed meanwhile replace it.
    if (!m_nameSearch) {
        m_nameSearch = new BackgroundSearch(m_desk.searchSettings(), this);
        m_nameSearch->onDone = [this](int ticket, fb::Rows rows, std::optional<QString> error) {
            namesAnswered(ticket, itemlookup::namesFrom(rows), error.has_value());
        };
    }
    m_nameAwaited = ++m_nameTicket;
    m_nameSearch->submit(m_nameAwaited, pos::SaleDesk::nameSearch(t));
}

void TFormFatura::namesAnswered(int ticket, const itemlookup::NamesFound& found, bool failed)
{
    // An answer to a text typed over since, or to a screen gone, is of no use.
    if (ticket != m_nameAwaited || m_closed)
        return;
    const AfterNames after = m_afterNames;
    const QPointer<QWidget> leftTo = m_leftToAwaitingNames;
    dropNameSearch();
    if (failed)
        hideSearch(); // A failed search only means no list; the code is still resolved on Enter.
    else
        showNames(found);
    // What the field was asked meanwhile is decided now, on the list as it is.
    if (after == AfterNames::Enter) {
        edit1Return();
    } else if (after == AfterNames::Leave) {
        m_codeLeftTo = leftTo;
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    }
}

void TFormFatura::pickSearchedProduct()
{
    const QListWidgetItem* item = DBGrid4->currentItem();
    setCode(item ? item->data(Qt::UserRole).toString() : QString());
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
        DBGrid4->setFocus();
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
        const pos::EntryOutcome outcome = m_desk.resolveEntry(Edit1->text(), CheckBox1->isChecked());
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
    // The code stays in Edit1; the panel gives the line its name and price.
    Edit5->clear();
    Edit6->setText(QStringLiteral("0"));
    Panel11->move(std::max(0, (m_content->width() - Panel11->width()) / 2), 200);
    Panel11->raise();
    Panel11->show();
    Edit5->setFocus();
}

void TFormFatura::confirmUnregisteredProduct()
{
    if (const QString r = fieldrules::refusal(Edit5, QStringLiteral("Produto não Cadastrado")); !r.isEmpty()) {
        message(r);
        Edit5->setFocus();
        return;
    }
    const auto price = Currency::parse(Edit6->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor do produto inválido: ") + Edit6->text());
        Edit6->setFocus();
        Edit6->selectAll();
        return;
    }
    Panel11->hide();
    Edit3->setText(money2(*price));
    // A line needs a name on the receipt even when none was typed.
    const QString name = Edit5->text().trimmed();
    Label18->setText(name.isEmpty() ? QStringLiteral("PRODUTO NAO CADASTRADO") : name);
    Edit2->setFocus();
    update();
}

void TFormFatura::leftUnregisteredPanel(QWidget* old, QWidget* now)
{
    // Leaving the panel for another field of the screen gives it up.
    if (Panel11->isHidden() || !old || !Panel11->isAncestorOf(old))
        return;
    if (!now || now->window() != this || Panel11->isAncestorOf(now))
        return;
    Panel11->hide();
    Edit2->setFocus();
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
        if (outcome.askPrice) {
            Edit9->clear();
            showOverContent(Panel38);
            Edit9->setFocus();
        }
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

    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
}

void TFormFatura::confirmPrice()
{
    const std::optional<Currency> price = Currency::parse(Edit9->text());
    if (!price || price->isNegative()) {
        message(QStringLiteral("Valor inválido: ") + Edit9->text());
        Edit9->setFocus();
        Edit9->selectAll();
        return;
    }
    Edit9->setText(money2(*price));
    Panel38->hide();
    if (m_desk.openCashNumber() == 0)
        m_timer2->start();
    Edit3->setText(Edit9->text());
    BitBtn2->click();
}

void TFormFatura::showOverContent(QFrame* panel)
{
    // Sized by its own layout and kept inside the screen whatever its size.
    panel->adjustSize();
    const QSize size = panel->size().boundedTo(m_content->size());
    panel->setGeometry(QRect(QPoint(std::max(0, (m_content->width() - size.width()) / 2),
                                    std::max(0, (m_content->height() - size.height()) / 3)),
                             size));
    panel->raise();
    panel->show();
}

void TFormFatura::showTotals()
{
    Currency total;
    try {
        total = m_desk.totals().net;
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao somar a venda."), e, this);
    }
    Label2->setText(FormatRightAligned(QStringLiteral("0.00"), 12, total));
    Label27->setText(money2(total));
    Label14->setText(QStringLiteral("0,00"));
    Label11->setText(QStringLiteral("Qtd Itens : ") + QString::number(m_sale.count()));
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

    enum class Next { Price, Code, Add };
    Next next = Next::Add;
    if (quantityentry::isGoToPrice(Edit2->text())) {
        next = Next::Price;
    } else {
        std::optional<quantityentry::QuantityProduct> product;
        try {
            product = m_desk.quantityProduct(code);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o produto."), e, this);
            return true;
        }
        const bool weighed = product && product->weighed;
        if (weighed && !code.isEmpty() && Edit3->isEnabled())
            next = Next::Price; // the weight is confirmed with its price
        else if (weighed && !Edit3->isEnabled())
            next = Next::Add;
        else if (CheckBox1->isChecked() || code.isEmpty())
            next = Next::Code;
        else if (CheckBox2->isChecked())
            next = Next::Price;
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
    takeBilledOrder(order);
    // The lines show at once rather than at the next redraw.
    BtCupom->click();
    returnFromOrders();
}

void TFormFatura::takeBilledOrder(const orderbilling::BilledOrder& order)
{
    Cliente->setText(order.cliente);
    NomeCliente->setText(order.nomeCliente);
    Vendedor->setText(order.vendedor);
    NomeVendedor->setText(order.nomeVendedor);
    fpagto->setText(order.fpagto);
    Nomefpagto->setText(order.nomeFpagto);
    Edit4->setText(order.sellerText);
}

void TFormFatura::billFromQuoteList()
{
    m_timer2->stop();
    m_desk.clearDescontos();
    const TFormOrca::Result r = TFormOrca::run(m_ctx, {m_desk.openCashNumber(), &m_sale}, this);
    if (r.billed) {
        m_desk.takeOrder(*r.billed);
        takeBilledOrder(*r.billed);
    }
    Zerar->click();
    // The reset puts the first customer back; the quote's customer is the
    // sale's, so that a quick close records it against that customer too.
    if (r.billed) {
        Cliente->setText(r.billed->cliente);
        NomeCliente->setText(r.billed->nomeCliente);
    }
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
    setCode(QString());
    Edit3->clear();
    Edit2->setText(QStringLiteral("1"));
    Edit1->setFocus();
    update();
}

void TFormFatura::showParty(const pos::PartyCheck& party, QLineEdit* code, QLabel* name)
{
    if (!party.message.isEmpty())
        message(party.message);
    code->setText(party.code);
    name->setText(party.name);
}

void TFormFatura::verDebitoClick()
{
    try {
        const pos::CustomerCheck customer = m_desk.checkCustomer(Cliente->text());
        if (!customer.message.isEmpty())
            message(customer.message);
        Cliente->setText(customer.code);
        Label25->setText(customer.creditText);
        NomeCliente->setText(customer.name);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
    }
}

void TFormFatura::sellerCheck()
{
    try {
        showParty(m_desk.checkSeller(Vendedor->text()), Vendedor, NomeVendedor);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::paymentCheck()
{
    try {
        showParty(m_desk.checkPaymentForm(fpagto->text()), fpagto, Nomefpagto);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
    }
}

void TFormFatura::searchCustomer()
{
    const QString picked = TFormBusca::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            showParty(m_desk.pickedCustomer(picked), Cliente, NomeCliente);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
        }
    }
    // The credit is looked up when the operator leaves the field.
    Cliente->setFocus();
}

void TFormFatura::searchSeller()
{
    const QString picked = TFormBuscaVendedor::pick(m_main, this).value_or(QString());
    if (picked.isEmpty())
        return; // nothing chosen: the seller stays
    try {
        showParty(m_desk.pickedSeller(picked), Vendedor, NomeVendedor);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::searchPaymentForm()
{
    const QString picked = TFormBuscaFpagto::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            showParty(m_desk.pickedPaymentForm(picked), fpagto, Nomefpagto);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
        }
    }
    update();
}

void TFormFatura::closeSale(CloseKind kind)
{
    verDebitoClick();
    if (!itemcode::isWholeNumber(fpagto->text().trimmed()))
        fpagto->setText(kCashPaymentForm);

    pos::HandOffFacts facts;
    Currency amount;
    try {
        facts.customer = parties::codeOf(Cliente->text());
        facts.customerLimit = m_desk.customerLimit();
        facts.availableCredit = m_desk.availableCredit();
        facts.paymentForm = parties::codeOf(fpagto->text()).value_or(1);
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
            fpagto->setText(QString::number(facts.paymentForm));
            QuickCloseInput input;
            input.amount = amount;
            input.customer = Cliente->text().trimmed();
            input.availableCredit = m_desk.availableCredit();
            input.paymentForm = facts.paymentForm;
            input.seller = Vendedor->text();
            input.sellerName = NomeVendedor->text();
            input.priceTable = priceTableIndex();
            input.openCash = m_desk.openCashNumber();
            input.lines = m_sale.lines();
            result = TFormVenRapida::run(input, m_main, m_session, this);
        } else {
            CreditCloseInput input;
            input.amount = amount;
            input.customer = Cliente->text();
            input.customerCaption = NomeCliente->text();
            input.seller = Vendedor->text();
            input.sellerName = NomeVendedor->text();
            input.priceTable = priceTableIndex();
            input.openCash = m_desk.openCashNumber();
            input.quote = m_desk.prevenda();
            input.lines = m_sale.lines();
            result = TFormFecVenPraz::run(input, m_ctx, this);
        }
        if (result.concluded) {
            // The lines were sold: the next sale starts empty.
            m_sale.clear();
            m_desk.concluded();
            RichEdit2->clear();
        }
        // The same reset whether or not the sale was concluded.
        setPriceTableIndex(0);
        m_desk.setSaleItemCount(0);
        setCode(QString());
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
            e->setEnabled(true);
        Edit1->setFocus();
    }
    zerarClick();
}
