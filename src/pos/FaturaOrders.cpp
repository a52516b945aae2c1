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
    const TFormOrca::Result r = TFormOrca::run(m_ctx, {m_desk.openCashNumber()}, this);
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
