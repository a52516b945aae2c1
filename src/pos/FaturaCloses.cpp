/*
 * Takes the sale on the billing screen to one of its two closing windows, quick or credit. It
 * first gathers the facts of the sale and lets checkHandOff() pick a step; only Go opens a window.
 * Some steps return with the screen left as it is, while the others run on to zerarClick() at the
 * end. The input of each window is copied from the fields before it opens.
 */
#include "pos/UnitFatura.h"

#include "foundation/Session.h"
#include "foundation/uMensagem.h"
#include "pos/FaturaShared.h"
#include "pos/SaleHandOff.h"
#include "pos/SaleParties.h"
#include "pos/UnitFecVenPraz.h"
#include "pos/UnitVendaRapida.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

using namespace fatura;

void TFormFatura::closeSale(CloseKind kind)
{
    verDebitoClick();
    // Text that is not a whole number becomes the cash form before it is parsed below.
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
        // A failed look-up stops here, before any field is reset, so the operator can try again
        // with the same sale.
        ShowErrorDialog(QStringLiteral("Erro ao conferir a venda."), e, this);
        return;
    }
    facts.grossTotal = amount;
    facts.sessionMaster = m_session.master;
    // The trimmed text goes back into the field and into the facts, so a field holding only spaces
    // counts as no pending code.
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
            // The field is rewritten from the parsed number, so it shows the same form the quick
            // window receives; form 4 appears as "4".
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
            result = TFormVenRapida::run(input, m_main, m_sale, m_session, this);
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
            result = TFormFecVenPraz::run(input, m_ctx, this);
        }
        // The desk is told and the item display emptied only for a concluded sale; a cancelled
        // window skips both.
        if (result.concluded) {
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
    // Reached after Go and after the steps that did not return above.
    zerarClick();
}
