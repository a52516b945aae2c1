#include "pos/UnitFatura.h"

#include "foundation/Customers.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitBuscaFpagto.h"
#include "foundation/UnitBuscaVendedor.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/ItemCode.h"
#include "pos/PaymentForms.h"
#include "pos/SaleArithmetic.h"
#include "pos/SaleParties.h"

#include <QLabel>
#include <QLineEdit>

using namespace fatura;

void TFormFatura::verDebitoClick()
{
    const QString typed = Cliente->text().trimmed();
    if (!itemcode::isWholeNumber(typed))
        Cliente->setText(QStringLiteral("1"));
    try {
        const auto code = parties::codeOf(Cliente->text());
        const auto customer = code ? customers::find(m_main, *code) : std::nullopt;
        Currency limit;
        m_customerLimit = Currency();
        m_availableCredit = Currency();
        if (customer) {
            Cliente->setText(customer->code);
            NomeCliente->setText(customer->name);
            limit = customer->limit;
        } else {
            message(QStringLiteral(" Cliente não Localizado.... "));
            Cliente->setText(QStringLiteral("01"));
            NomeCliente->setText(QStringLiteral("CONSUMIDOR"));
        }
        // Without a limit nothing is checked, so the receivables need not be read.
        QString credit = QStringLiteral("0");
        if (!limit.isZero()) {
            const auto receivables = parties::creditReceivables(m_main, parties::codeOf(Cliente->text()).value_or(0));
            credit = parties::availableCreditText(limit, receivables);
            m_customerLimit = limit;
            m_availableCredit = pos::availableCredit(limit, receivables).value_or(Currency());
        }
        Label25->setText(credit);
        NomeCliente->setText(NomeCliente->text() + QStringLiteral("  (L R$ ") + credit + QStringLiteral(" )"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o cliente."), e, this);
    }
}

void TFormFatura::sellerCheck()
{
    if (!itemcode::isWholeNumber(Vendedor->text().trimmed()))
        Vendedor->setText(QStringLiteral("1"));
    try {
        const auto code = parties::codeOf(Vendedor->text());
        if (const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt) {
            Vendedor->setText(seller->code);
            NomeVendedor->setText(seller->name);
            return;
        }
        message(QStringLiteral(" Vendedor não Localizado.... "));
        Vendedor->setText(QStringLiteral("01"));
        NomeVendedor->setText(QStringLiteral("LOJA"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::paymentCheck()
{
    try {
        const auto code = parties::codeOf(fpagto->text());
        if (const auto form = code ? pos::paymentForm(m_main, *code) : std::nullopt) {
            fpagto->setText(form->code());
            Nomefpagto->setText(form->nome);
            return;
        }
        fpagto->setText(kCashPaymentForm);
        Nomefpagto->setText(QStringLiteral("DINHEIRO"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
    }
}

void TFormFatura::searchCustomer()
{
    const QString picked = TFormBusca::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            const auto code = parties::codeOf(picked);
            const auto customer = code ? customers::find(m_main, *code) : std::nullopt;
            Cliente->setText(customer ? customer->code : QStringLiteral("01"));
            NomeCliente->setText(customer ? customer->name : QStringLiteral("CONSUMIDOR"));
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
        const auto code = parties::codeOf(picked);
        const auto seller = code ? parties::findSeller(m_main, *code) : std::nullopt;
        Vendedor->setText(seller ? seller->code : QStringLiteral("01"));
        NomeVendedor->setText(seller ? seller->name : QStringLiteral("LOJA"));
    } catch (const std::exception& e) {
        ShowErrorDialog(QStringLiteral("Erro ao consultar o vendedor."), e, this);
    }
}

void TFormFatura::searchPaymentForm()
{
    const QString picked = TFormBuscaFpagto::pick(m_main, this).value_or(QString());
    if (!picked.isEmpty()) {
        try {
            const auto code = parties::codeOf(picked);
            const auto form = code ? pos::paymentForm(m_main, *code) : std::nullopt;
            fpagto->setText(form ? form->code() : kCashPaymentForm);
            Nomefpagto->setText(form ? form->nome : QStringLiteral("DINHEIRO"));
        } catch (const std::exception& e) {
            ShowErrorDialog(QStringLiteral("Erro ao consultar a forma de pagamento."), e, this);
        }
    }
    update();
}
