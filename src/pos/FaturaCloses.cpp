#include "pos/UnitFatura.h"

#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/PaymentForms.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleHandOff.h"
#include "pos/SaleParties.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitVendaRapida.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using namespace fatura;

Currency TFormFatura::saleNetTotal()
{
    m_sale.recompute(m_main);
    std::vector<pos::LineAmounts> amounts;
    for (const PedidoLine& l : m_sale.lines())
        amounts.push_back(
            pos::lineAmounts(l, l.isServiceOrder() ? l.Tot - pos::amountInCents(l.Quantidade, l.Valor) : Currency()));
    return pos::saleTotals(amounts).net;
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
        facts.customerLimit = m_customerLimit;
        facts.availableCredit = m_availableCredit;
        facts.paymentForm = parties::codeOf(fpagto->text()).value_or(1);
        if (const auto form = pos::paymentForm(m_main, facts.paymentForm))
            facts.paymentSettles = form->bx.trimmed();
        // What the customer will pay, from the lines themselves, never read back from a label.
        amount = saleNetTotal();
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
            input.availableCredit = m_availableCredit;
            input.paymentForm = facts.paymentForm;
            input.seller = Vendedor->text();
            input.sellerName = NomeVendedor->text();
            input.priceTable = priceTableIndex();
            input.openCash = OpenCashNumber;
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
            input.openCash = OpenCashNumber;
            input.quote = prevenda;
            input.lines = m_sale.lines();
            result = TFormFecVenPraz::run(input, m_ctx, this);
        }
        if (result.concluded) {
            // The lines were sold: the next sale starts empty.
            m_sale.clear();
            m_orderClaims.clear(); // the orders were sold: they stay billed
            SaleItemCount = 0;
            SaleCounter += 1;
            RichEdit2->clear();
            prevenda = 0;
        }
        // The same reset whether or not the sale was concluded.
        setPriceTableIndex(0);
        SaleItemCount = 0;
        setCode(QString());
        Edit3->clear();
        Edit2->setText(QStringLiteral("1"));
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
            e->setEnabled(true);
        Edit1->setFocus();
    }
    zerarClick();
}
