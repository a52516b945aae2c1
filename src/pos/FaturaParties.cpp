/*
 * Checks the customer, seller and payment form typed into their fields or picked in a search
 * window, and shows the resulting code and name. m_desk does the lookup and returns the texts,
 * with a message when it has something to tell; the methods here move them into the widgets. The
 * desk answers before a widget is written, so a lookup that throws ends in an error dialog and
 * leaves the fields as they were.
 */
#include "pos/UnitFatura.h"

#include "foundation/UnitBusca.h"
#include "foundation/UnitBuscaFpagto.h"
#include "foundation/UnitBuscaVendedor.h"
#include "foundation/uMensagem.h"
#include "pos/FaturaShared.h"

#include <QLabel>
#include <QLineEdit>

using namespace fatura;

// The message is shown while the field still holds the old text. Code and name are then both
// overwritten, so an empty one clears its widget.
void TFormFatura::showParty(const pos::PartyCheck& party, QLineEdit* code, QLabel* name)
{
    if (!party.message.isEmpty())
        message(party.message);
    code->setText(party.code);
    name->setText(party.name);
}

// The customer's answer also carries a credit text for Label25, so it is written out here instead
// of going through showParty.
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
    // A window left without a choice becomes an empty string, which skips the lookup and keeps the
    // current customer.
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
