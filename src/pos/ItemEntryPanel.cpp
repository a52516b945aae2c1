#include "pos/ItemEntryPanel.h"

#include "foundation/UnitSetupBal.h"
#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "pos/FaturaShared.h"
#include "pos/NameSearchPanel.h"
#include "pos/SaleOptionsPanel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

using namespace fatura;

namespace pos {

ItemEntryPanel::ItemEntryPanel(SaleDesk& desk, const SaleOptionsPanel& options, Scale scale, Tell tell,
                               QWidget* parent)
    : QFrame(parent), m_desk(desk), m_options(options), m_scale(std::move(scale)), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("PanelEntrada"));
    setFrameShape(QFrame::NoFrame);
    auto* entry = new QGridLayout(this);
    entry->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor"), this), 0, 2);
    m_code = named(new QLineEdit(this), QStringLiteral("Edit1"));
    m_code->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    m_quantity = named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("Edit2"));
    m_quantity->setToolTip(QStringLiteral("Informe a quantidade vendida"));
    m_price = named(new QLineEdit(QStringLiteral("0,00"), this), QStringLiteral("Edit3"));
    m_price->setToolTip(QStringLiteral("Informe o valor vendido"));
    entry->addWidget(m_code, 1, 0);
    entry->addWidget(m_quantity, 1, 1);
    entry->addWidget(m_price, 1, 2);
    m_seller = named(new QLineEdit(this), QStringLiteral("Edit4"));
    m_seller->hide();

    connect(m_code, &QLineEdit::textChanged, this, &ItemEntryPanel::codeChanged);
    connect(m_code, &QLineEdit::returnPressed, this, &ItemEntryPanel::codeReturn);
    // Enter in the quantity field is routed by quantityKey(); the price field adds the line.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    connect(m_code, &QLineEdit::textChanged, this, [this] { m_quantityChecked = false; });
    m_quantity->installEventFilter(this);
    connect(m_price, &QLineEdit::returnPressed, this, &ItemEntryPanel::addAsked);
    m_code->installEventFilter(this);
}

void ItemEntryPanel::setNameSearch(NameSearchPanel* names)
{
    m_names = names;
}

QString ItemEntryPanel::code() const
{
    return m_code->text();
}

QString ItemEntryPanel::quantity() const
{
    return m_quantity->text();
}

QString ItemEntryPanel::price() const
{
    return m_price->text();
}

QString ItemEntryPanel::seller() const
{
    return m_seller->text();
}

void ItemEntryPanel::setQuantity(const QString& quantity)
{
    m_quantity->setText(quantity);
}

void ItemEntryPanel::setPrice(const QString& price)
{
    m_price->setText(price);
}

void ItemEntryPanel::setSeller(const QString& seller)
{
    m_seller->setText(seller);
}

void ItemEntryPanel::setCode(const QString& code)
{
    m_settingCode = true;
    m_code->setText(code);
    m_settingCode = false;
}

QString ItemEntryPanel::trimmedCode()
{
    m_code->setText(m_code->text().trimmed());
    return m_code->text();
}

void ItemEntryPanel::focusCode()
{
    m_code->setFocus();
}

void ItemEntryPanel::focusQuantity()
{
    m_quantity->setFocus();
}

void ItemEntryPanel::focusPrice()
{
    m_price->setFocus();
}

void ItemEntryPanel::goTo(DeskField field)
{
    switch (field) {
    case DeskField::Stay:
        return;
    case DeskField::Code:
        m_code->setFocus();
        return;
    case DeskField::BackToCode:
        backTo(m_code);
        return;
    case DeskField::Quantity:
        m_quantity->setFocus();
        return;
    case DeskField::BackToQuantity:
        backTo(m_quantity);
        return;
    case DeskField::Price:
        m_price->setFocus();
        return;
    case DeskField::BackToPrice:
        backTo(m_price);
        return;
    }
}

void ItemEntryPanel::backToCode()
{
    backTo(m_code);
}

void ItemEntryPanel::backTo(QLineEdit* field)
{
    if (field == m_code && m_codeLeftTo && m_codeLeftTo != m_code && window()->isAncestorOf(m_codeLeftTo)) {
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

void ItemEntryPanel::startSale()
{
    m_code->clear();
    m_price->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_seller->setText(QStringLiteral("1"));
}

void ItemEntryPanel::readyForNextLine()
{
    setCode(QString());
    m_price->clear();
    m_quantity->setText(QStringLiteral("1"));
    m_code->setFocus();
}

void ItemEntryPanel::resetAfterClose()
{
    setCode(QString());
    m_price->clear();
    m_quantity->setText(QStringLiteral("1"));
    for (QLineEdit* e : {m_code, m_quantity, m_price, m_seller})
        e->setEnabled(true);
    m_code->setFocus();
}

void ItemEntryPanel::lockForCancel()
{
    m_quantity->setEnabled(false);
    m_seller->setEnabled(false);
    setCode(QString());
    m_quantity->clear();
    m_price->clear();
}

void ItemEntryPanel::enableFields(bool priceOpen)
{
    for (QLineEdit* e : {m_code, m_quantity, m_seller})
        e->setEnabled(true);
    m_price->setEnabled(priceOpen);
}

void ItemEntryPanel::dropLine()
{
    m_price->clear();
    m_quantity->setText(QStringLiteral("1"));
    backTo(m_code);
}

bool ItemEntryPanel::priceEnabled() const
{
    return m_price->isEnabled();
}

void ItemEntryPanel::setPriceOpen(bool open)
{
    m_price->setEnabled(open);
}

void ItemEntryPanel::paintWhite()
{
    for (QLineEdit* e : {m_code, m_quantity, m_price}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        e->setPalette(p);
    }
}

void ItemEntryPanel::stop()
{
    m_stopped = true;
    stopWeighing();
}

void ItemEntryPanel::showError(const QString& text, const std::exception& e)
{
    ShowErrorDialog(text, e, window());
}

bool ItemEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no entering or leaving of a field.
    const auto fieldFocus = [event] {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (watched == m_quantity) {
        if (event->type() == QEvent::KeyPress && quantityKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::FocusIn && fieldFocus())
            enterQuantity();
        else if (event->type() == QEvent::FocusOut && fieldFocus()) {
            stopWeighing();
            leaveQuantity(false);
        }
        return QFrame::eventFilter(watched, event);
    }
    if (watched == m_code && event->type() == QEvent::FocusOut && fieldFocus()) {
        scheduleCodeExit();
    } else if (watched == m_code && event->type() == QEvent::FocusIn) {
        // Ready for a new code: no list over the screen, and a usable quantity.
        hideSearch();
        if (!SaleDesk::usableQuantity(m_quantity->text()))
            m_quantity->setText(QStringLiteral("1"));
        if (fieldFocus()) {
            m_desk.forgetGridPick();
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The code field

void ItemEntryPanel::hideSearch()
{
    dropNameSearch();
    m_names->hideList();
}

void ItemEntryPanel::dismissSearch()
{
    hideSearch();
    backTo(m_code);
}

void ItemEntryPanel::dropNameSearch()
{
    m_names->drop();
    m_afterNames = AfterNames::Nothing;
    m_leftToAwaitingNames.clear();
}

void ItemEntryPanel::codeChanged(const QString& text)
{
    // A name still being searched is no longer the field's text, and an Enter
    // that waited for its list was typed over.
    dropNameSearch();
    if (!m_settingCode)
        m_names->search(text);
}

void ItemEntryPanel::namesAnswered()
{
    const AfterNames after = m_afterNames;
    const QPointer<QWidget> leftTo = m_leftToAwaitingNames;
    dropNameSearch();
    // What the field was asked meanwhile is decided now, on the list as it is.
    if (after == AfterNames::Enter) {
        codeReturn();
    } else if (after == AfterNames::Leave) {
        m_codeLeftTo = leftTo;
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    }
}

void ItemEntryPanel::pickSearchedProduct(const QString& code)
{
    setCode(code);
    hideSearch();
    m_code->setFocus();
}

void ItemEntryPanel::codeReturn()
{
    // The list of what was typed is still coming: Enter goes into it, or resolves the code, once it has come.
    if (m_names->pending()) {
        m_afterNames = AfterNames::Enter;
        return;
    }
    if (m_names->shown()) {
        m_names->enter();
        return;
    }
    hideSearch();
    if (m_desk.openCashNumber() == 0) {
        m_tell(kClosedRegister);
        backTo(m_code);
        return;
    }
    m_quantity->setFocus();
    // Leaving the field runs its exit handler; run it here, once, whether or
    // not the window was active enough for the focus move to report it.
    m_codeExitPending = false;
    leaveCode();
}

void ItemEntryPanel::enterPicked(const QString& code)
{
    m_code->setFocus();
    setCode(code);
    // Leaving the code field resolves the code, as Enter would.
    m_quantity->setFocus();
    m_codeExitPending = false;
    leaveCode();
}

void ItemEntryPanel::scheduleCodeExit()
{
    // Run after the focus has settled: the exit handler moves the focus and
    // opens windows of its own, which must not happen inside a focus change.
    if (m_codeExitPending || m_stopped)
        return;
    m_codeExitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_codeExitPending || m_stopped)
            return;
        m_codeExitPending = false;
        // Tab leaves the code whatever it holds; only the scanner's Enter is sent back to it.
        m_codeLeftTo = QApplication::focusWidget();
        const auto done = qScopeGuard([this] { m_codeLeftTo.clear(); });
        leaveCode();
    });
}

void ItemEntryPanel::leaveCode()
{
    // The operator is choosing in the name list: the code is not finished.
    if (m_names->shown())
        return;
    // Whether it is the list comes with the list.
    if (m_names->pending()) {
        m_afterNames = AfterNames::Leave;
        m_leftToAwaitingNames = m_codeLeftTo;
        return;
    }
    hideSearch();
    // Passing through an empty field to another one is no attempt to sell.
    if (m_code->text().trimmed().isEmpty()) {
        setCode(QString());
        return;
    }
    resolveCode();
}

void ItemEntryPanel::resolveCode()
{
    try {
        const EntryOutcome outcome = m_desk.resolveEntry(m_code->text(), m_options.automaticSale());
        showEntry(outcome);
        switch (outcome.kind) {
        case EntryOutcome::Kind::BillOrder:
            emit billOrderAsked();
            break;
        case EntryOutcome::Kind::AddNow:
            emit addAsked();
            break;
        case EntryOutcome::Kind::AskUnregistered:
            askUnregisteredProduct();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("Erro ao consultar o produto."), e);
        backTo(m_code);
    }
}

void ItemEntryPanel::showEntry(const EntryOutcome& outcome)
{
    if (outcome.code)
        setCode(*outcome.code);
    if (outcome.name)
        emit productNamed(*outcome.name);
    if (outcome.price)
        m_price->setText(*outcome.price);
    if (outcome.quantity)
        m_quantity->setText(*outcome.quantity);
    if (!outcome.message.isEmpty())
        m_tell(outcome.message);
    // A line added at once goes on from the add itself.
    if (outcome.kind != EntryOutcome::Kind::AddNow)
        goTo(outcome.field);
}

void ItemEntryPanel::askUnregisteredProduct()
{
    if (ShowMessageDialog(QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("2"), window()) != QLatin1String("S")) {
        backTo(m_code);
        return;
    }
    emit unregisteredAsked();
}

// The quantity field

bool ItemEntryPanel::moveFromQuantity(QLineEdit* target)
{
    if (!target->isEnabled() || !target->isVisibleTo(window()))
        return false;
    // The exit checks run before the focus moves, so they do not depend on the window being active.
    leaveQuantity(false);
    target->setFocus();
    return true;
}

void ItemEntryPanel::addFromQuantity()
{
    // Box rounding applies before the line is added, even when the focus never left the field.
    leaveQuantity(true);
    emit addAsked();
}

bool ItemEntryPanel::quantityKey(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && event->text().isEmpty())
        return false; // arrows, modifiers: only characters take part
    const QString code = m_code->text().trimmed();
    if (isReturnCode(code)) {
        // Any key adds a confirmed return; the key is consumed so that it does not
        // land in the next line's quantity.
        addFromQuantity();
        return true;
    }
    if (!enter)
        return false;

    using Next = SaleDesk::AfterQuantity;
    Next next = Next::Add;
    try {
        next = m_desk.afterQuantityEnter(m_quantity->text(), code, m_price->isEnabled(), m_options.automaticSale(),
                                         m_options.confirmQuantity());
    } catch (const std::exception& e) {
        showError(QStringLiteral("Erro ao consultar o produto."), e);
        return true;
    }
    if (next == Next::Code)
        moveFromQuantity(m_code);
    else if (next == Next::Add || !moveFromQuantity(m_price))
        addFromQuantity();
    return true;
}

void ItemEntryPanel::enterQuantity()
{
    m_quantityChecked = false;
    if (!Currency::parse(m_price->text()))
        m_price->setText(QStringLiteral("0"));
    // The code field is resolved right after the focus arrives; weigh the product it resolves to.
    QTimer::singleShot(0, this, &ItemEntryPanel::weighIfWeighed);
}

void ItemEntryPanel::weighIfWeighed()
{
    TFormSetupBal* scale = m_scale();
    if (!m_quantity->hasFocus() || !scale)
        return;
    try {
        const auto product = m_desk.quantityProduct(m_code->text());
        if (!product || !product->weighed)
            return;
    } catch (const std::exception& e) {
        showError(QStringLiteral("Erro ao consultar o produto."), e);
        return;
    }
    m_quantity->setText(QStringLiteral("0"));
    scale->setQuantityTarget(m_quantity);
    QString error;
    if (!scale->Ativar(&error) || !scale->LerPeso(&error)) {
        // The quantity stays "0": the operator sees why and types the weight.
        m_tell(QStringLiteral("Erro na balança: ") + error);
    }
}

void ItemEntryPanel::stopWeighing()
{
    TFormSetupBal* scale = m_scale();
    if (scale && scale->quantityTarget() == m_quantity) {
        scale->Desativar();
        scale->setQuantityTarget(nullptr);
    }
}

void ItemEntryPanel::leaveQuantity(bool adding)
{
    if (m_quantityChecked)
        return;
    const QuantityCheck check = m_desk.checkQuantity(m_quantity->text(), m_code->text(), m_price->text(), adding);
    if (!check.checked)
        return;
    if (!check.message.isEmpty())
        m_tell(check.message);
    if (check.lookupError) {
        try {
            std::rethrow_exception(check.lookupError);
        } catch (const std::exception& e) {
            showError(QStringLiteral("Erro ao consultar o produto."), e);
        }
    }
    if (check.quantity)
        m_quantity->setText(*check.quantity);
    if (check.price)
        m_price->setText(*check.price);
    m_quantityChecked = true;
}

} // namespace pos
