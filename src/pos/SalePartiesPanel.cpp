/*
 * Shows the sale's customer, seller and payment form and keeps each code in step with its name. An
 * operator's entry is checked when the focus leaves a field: eventFilter() picks the check,
 * SaleDesk answers, and the answer overwrites the field. Search windows, a new sale and a taken
 * order fill the same widgets from code, which by itself starts no check. The panel keeps no other
 * copy of these values, so fields() reads them from the widgets. Errors thrown by the desk are
 * shown here and go no further.
 */
#include "pos/SalePartiesPanel.h"

#include "kit/UnitBusca.h"
#include "kit/UnitBuscaFpagto.h"
#include "kit/UnitBuscaVendedor.h"
#include "kit/uMensagem.h"
#include "pos/FaturaShared.h"
#include "pos/OrderBilling.h"
#include "pos/SaleDesk.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace fatura;

namespace pos {

SalePartiesPanel::SalePartiesPanel(SaleDesk& desk, fb::Connection& main, Tell tell, QWidget* parent)
    : QWidget(parent), m_desk(desk), m_main(main), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("PanelPartes"));
    auto* people = new QGridLayout(this);
    people->setContentsMargins(0, 0, 0, 0);
    const auto field = [&](int row, const QString& caption, QLineEdit*& edit, const QString& editName, QLabel*& name,
                           const QString& labelName) {
        people->addWidget(new QLabel(caption, this), row, 0);
        edit = named(new QLineEdit(this), editName);
        people->addWidget(edit, row, 1);
        name = named(new QLabel(this), labelName);
        people->addWidget(name, row, 2);
    };
    const auto search = [&](int row, const QString& caption, const QString& buttonName) {
        // Each search button follows its field on the Tab road.
        auto* b = named(new QPushButton(caption, this), buttonName);
        // Tab reaches the button, but a click on it does not take the focus, so the click alone
        // does not set off the check of the field being edited.
        b->setFocusPolicy(Qt::TabFocus);
        people->addWidget(b, row, 3);
        return b;
    };
    field(0, QStringLiteral("Cliente"), m_customer, QStringLiteral("Cliente"), m_customerName,
          QStringLiteral("NomeCliente"));
    field(1, QStringLiteral("Vendedor"), m_seller, QStringLiteral("Vendedor"), m_sellerName,
          QStringLiteral("NomeVendedor"));
    field(2, QStringLiteral("F.Pagto"), m_payment, QStringLiteral("fpagto"), m_paymentName,
          QStringLiteral("Nomefpagto"));
    QPushButton* customers = search(0, QStringLiteral("(F6)"), QStringLiteral("SpeedButton28"));
    QPushButton* sellers = search(1, QStringLiteral("(F7)"), QStringLiteral("SpeedButton27"));
    QPushButton* payments = search(2, QStringLiteral("(F8)"), QStringLiteral("SpeedButton7"));
    people->addWidget(new QLabel(QStringLiteral("Crédito"), this), 3, 0);
    m_credit = named(new QLabel(QStringLiteral("00000"), this), QStringLiteral("Label25"));
    people->addWidget(m_credit, 3, 1);
    // The three fields were made before the three buttons, and Tab follows that order by default.
    // These calls interleave them: a field, then its button, then the next field.
    setTabOrder(m_customer, customers);
    setTabOrder(customers, m_seller);
    setTabOrder(m_seller, sellers);
    setTabOrder(sellers, m_payment);
    setTabOrder(m_payment, payments);

    // Enter moves the focus, and the focus-out this causes runs the check; there is no separate
    // check for Enter. In the payment form Enter only emits finished(), so its check waits until
    // the focus really moves.
    connect(m_customer, &QLineEdit::returnPressed, this, [this] { m_seller->setFocus(); });
    connect(m_seller, &QLineEdit::returnPressed, this, [this] { m_payment->setFocus(); });
    connect(m_payment, &QLineEdit::returnPressed, this, &SalePartiesPanel::finished);
    for (QLineEdit* e : {m_customer, m_seller, m_payment})
        e->installEventFilter(this);
}

bool SalePartiesPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no leaving of a field.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_customer)
                checkCustomer();
            else if (watched == m_seller)
                checkSeller();
            else if (watched == m_payment)
                checkPaymentForm();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A message does not stop the fill: the operator is told first, then code and name take what the
// desk returned, so the typed code is replaced by the desk's answer. Within this class the name
// hides QWidget::show().
void SalePartiesPanel::show(const PartyCheck& party, QLineEdit* code, QLabel* name)
{
    if (!party.message.isEmpty())
        m_tell(party.message);
    code->setText(party.code);
    name->setText(party.name);
}

void SalePartiesPanel::checkCustomer()
{
    try {
        // The desk is asked before a widget changes, so if it throws, code, name and credit all
        // stay as they were.
        const CustomerCheck customer = m_desk.checkCustomer(m_customer->text());
        if (!customer.message.isEmpty())
            m_tell(customer.message);
        m_customer->setText(customer.code);
        m_credit->setText(customer.creditText);
        m_customerName->setText(customer.name);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, window());
    }
}

void SalePartiesPanel::checkSeller()
{
    try {
        show(m_desk.checkSeller(m_seller->text()), m_seller, m_sellerName);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, window());
    }
}

void SalePartiesPanel::checkPaymentForm()
{
    try {
        show(m_desk.checkPaymentForm(m_payment->text()), m_payment, m_paymentName);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, window());
    }
}

void SalePartiesPanel::searchCustomer()
{
    // Cancelling gives an empty text, which skips the look-up but still puts the focus in the
    // customer field.
    const QString picked = TFormBusca::pick(m_main, window()).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            show(m_desk.pickedCustomer(picked), m_customer, m_customerName);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, window());
        }
    }
    // The credit is looked up when the operator leaves the field.
    m_customer->setFocus();
}

void SalePartiesPanel::searchSeller()
{
    const QString picked = TFormBuscaVendedor::pick(m_main, window()).value_or(QString());
    if (picked.isEmpty())
        return; // nothing chosen: the seller stays
    try {
        show(m_desk.pickedSeller(picked), m_seller, m_sellerName);
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, window());
    }
}

void SalePartiesPanel::searchPaymentForm()
{
    const QString picked = TFormBuscaFpagto::pick(m_main, window()).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            show(m_desk.pickedPaymentForm(picked), m_payment, m_paymentName);
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, window());
        }
    }
    update();
}

void SalePartiesPanel::newSale()
{
    m_credit->setText(QStringLiteral("00000"));
    try {
        // If this throws, the credit stays "00000"; "0" appears only once a customer has been
        // read.
        show(m_desk.firstCustomer(), m_customer, m_customerName);
        m_credit->setText(QStringLiteral("0"));
        // The seller decides for both: with seller "3" and payment form "2" left from the last
        // sale, neither is read again. Only an empty seller brings back the first of each.
        if (m_seller->text().isEmpty()) {
            show(m_desk.firstSeller(), m_seller, m_sellerName);
            show(m_desk.firstPaymentForm(), m_payment, m_paymentName);
        }
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao ler cliente, vendedor e forma de pagamento padrão."), e, window());
    }
    // These defaults come after the catch, so they also fill in when the look-ups failed. The
    // field's own object name as its text counts as empty.
    if (m_payment->text().isEmpty() || m_payment->text() == QLatin1String("fpagto")) {
        m_payment->setText(kCashPaymentForm);
        m_paymentName->setText(QStringLiteral("DINHEIRO"));
    }
    if (m_seller->text().isEmpty()) {
        m_seller->setText(QStringLiteral("1"));
        m_sellerName->setText(QStringLiteral("LOJA"));
    }
}

// The credit label is not touched here; checkCustomer() is what looks it up.
void SalePartiesPanel::takeOrder(const orderbilling::BilledOrder& order)
{
    m_customer->setText(order.cliente);
    m_customerName->setText(order.nomeCliente);
    m_seller->setText(order.vendedor);
    m_sellerName->setText(order.nomeVendedor);
    m_payment->setText(order.fpagto);
    m_paymentName->setText(order.nomeFpagto);
}

void SalePartiesPanel::setCustomer(const QString& code, const QString& name)
{
    m_customer->setText(code);
    m_customerName->setText(name);
}

CloseParties SalePartiesPanel::fields() const
{
    // The texts go as they stand, unchecked, and by position: all five are QStrings, so two
    // swapped would be hard to notice.
    return {m_customer->text(), m_customerName->text(), m_seller->text(), m_sellerName->text(), m_payment->text()};
}

// Only the code changes; the name beside it stays as it was.
void SalePartiesPanel::setPaymentForm(const QString& code)
{
    m_payment->setText(code);
}

} // namespace pos
