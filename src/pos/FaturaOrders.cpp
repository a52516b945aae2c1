#include "pos/UnitFatura.h"

#include "foundation/Session.h"
#include "foundation/TabPedido.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/OrderBilling.h"
#include "pos/UnitOrca.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace fatura;

void TFormFatura::billOrder()
{
    orderbilling::BilledOrder order;
    try {
        order = orderbilling::billOrderByNumber(m_main, Edit1->text(), OpenCashNumber, m_session.terminal, m_sale,
                                                priceTableIndex());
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
    // One claim path for "*" and the quote list: whichever road claimed it, the
    // order is given back if its sale is abandoned.
    orderbilling::appendTo(m_sale, order);
    m_orderClaims.push_back({order.number, m_session.terminal});
    prevenda = order.number;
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
    Descontos.clear();
    const TFormOrca::Result r = TFormOrca::run(m_ctx, {OpenCashNumber, &m_sale}, this);
    if (r.billed)
        takeBilledOrder(*r.billed);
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
    if (!m_sale.isEmpty())
        return;
    while (!m_orderClaims.empty()) {
        const orderbilling::OrderClaim claim = m_orderClaims.back();
        try {
            orderbilling::releaseClaim(m_main, claim);
        } catch (const std::exception& e) {
            // Kept, so that the next reset tries again; until then the order stays billed.
            ShowErrorDialog(QStringLiteral("Erro ao liberar o pedido %1.").arg(claim.number), e, this);
            return;
        }
        m_orderClaims.pop_back();
        // The credit close must not take a sale's terms from an order it no longer bills.
        if (prevenda == claim.number)
            prevenda = 0;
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
