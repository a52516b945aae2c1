/*
 * Holds the texts that the credit close shows for refusals and captions, and turns a typed
 * customer code into a customer record. One of the texts is also compared with a label to decide
 * whether the sale can be confirmed.
 */
#pragma once

// What the credit close's two source files share: its messages and the
// customer look-up. Not for use outside the form.

#include "pos/SaleParties.h"
#include "store/Customers.h"
#include "store/Receivables.h"

#include <QString>

#include <optional>

namespace fecvenpraz {

inline const QString kAttention = QStringLiteral("ATENÇÃO");
inline const QString kCustomerNotFound = QStringLiteral("|      Cliente não Localizado...        |");
inline const QString kCustomerBlocked = QStringLiteral("|      Cliente Bloqueado no sistema...        |");
inline const QString kCheckLimit = QStringLiteral("Verificar o Limite e valor da compra ");
inline const QString kNotAuthorized = QStringLiteral("     Usuario não autorizado  ");
inline const QString kConsumerDeferred = QStringLiteral("Forma de Pagamento não permitida  para venda consumidor ");
// timerTick compares Label21 with this text, so it must stay equal to what Coverage::caption
// returns for a covered sale.
inline const QString kChange = QStringLiteral("Troco..");
inline const QString kIntervalCaption = QStringLiteral("Intervalo (parcelas)");

using customers::CreditCustomer;
using receivables::overdueDebt;

// Gives nothing both for text that is no code and for a code without a customer, so callers cannot
// tell the two apart.
inline std::optional<CreditCustomer> findCreditCustomer(fb::Connection& main, const QString& typed)
{
    const std::optional<int> code = parties::codeOf(typed);
    return code ? customers::findForCredit(main, *code) : std::nullopt;
}

} // namespace fecvenpraz
