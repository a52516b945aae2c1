/*
 * Prepares a return once a supervisor confirms it: the product is found, its prefixed code,
 * description and price fill the entry fields, and the focus ends on the quantity. A code with no
 * product goes to the unregistered product panel instead.
 */
#include "pos/UnitFatura.h"

#include "foundation/UnitAcessos.h"
#include "platform/firebird/Connection.h"
#include "pos/FaturaShared.h"
#include "pos/ItemLookup.h"
#include "pos/SaleArithmetic.h"

#include <QLabel>
#include <QLineEdit>

using namespace fatura;

void TFormFatura::resolveReturn(const itemcode::Entry& entry)
{
    // Cleared before the question, so a refusal leaves no earlier confirmation standing.
    m_confirmedReturn.clear();
    if (!ConfirmRestrictedOperation(m_main, 0, /*masterOnly=*/true, this)) {
        message(kNotAuthorized);
        backTo(Edit1);
        return;
    }
    const auto product = itemlookup::findProductByCode(m_main, entry.code);
    if (!product) {
        // The supervisor confirmed the return; the panel only names and prices it.
        m_confirmedReturn = kReturnPrefix + entry.code;
        askUnregisteredProduct(m_confirmedReturn, quantityPrefix(entry.typed));
        return;
    }
    m_confirmedReturn = kReturnPrefix + product->codigo;
    setCode(m_confirmedReturn);
    if (product->grid)
        chooseGridCell(*product, m_confirmedReturn);
    Label18->setText(productDescription(product->nome) + (m_gridPick ? m_gridPick->title : QString()));
    // A table index that matches no price table falls back to Valor.
    Edit3->setText(money2(pos::tablePrice(product->prices, pos::priceTableAt(priceTableIndex()).value_or(pos::PriceTable::Valor))));
    const QString quantity = quantityPrefix(entry.typed);
    if (!quantity.isEmpty())
        Edit2->setText(quantity);
    Edit2->setFocus();
}
