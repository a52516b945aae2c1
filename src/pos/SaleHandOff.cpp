#include "pos/SaleHandOff.h"

namespace pos {

HandOffStep checkHandOff(const HandOffFacts& facts)
{
    // A customer with a limit buying on anything but cash must fit in the
    // credit left; a total equal to it passes.
    if (facts.paymentForm != 1 && !facts.customerLimit.isZero() && facts.grossTotal > facts.availableCredit)
        return HandOffStep::OverLimit;
    // The anonymous consumer cannot leave an open receivable behind.
    if (facts.customer == 1 && facts.paymentSettles && *facts.paymentSettles == QLatin1String("N"))
        return HandOffStep::ConsumerDeferred;
    if (facts.sessionMaster == QLatin1String("B"))
        return HandOffStep::NotAuthorized;
    if (!facts.pendingCode.isEmpty())
        return HandOffStep::PendingCode;
    if (facts.saleEmpty)
        return HandOffStep::EmptySale;
    return HandOffStep::Go;
}

QString handOffMessage(HandOffStep step)
{
    switch (step) {
    case HandOffStep::Go:
        return {};
    case HandOffStep::OverLimit:
        return QStringLiteral("Verificar o Limite e valor da compra ");
    case HandOffStep::ConsumerDeferred:
        return QStringLiteral("Forma de Pagamento não permitida  para venda consumidor ");
    case HandOffStep::NotAuthorized:
        return QStringLiteral("|     Fechamento da venda - Não autorizado       |");
    case HandOffStep::PendingCode:
        return QStringLiteral("|       Concluir Venda Primeiro...       |");
    case HandOffStep::EmptySale:
        return QStringLiteral("         Não Houve Venda           ");
    }
    return {};
}

bool endsWithoutReset(HandOffStep step)
{
    return step == HandOffStep::OverLimit || step == HandOffStep::ConsumerDeferred;
}

} // namespace pos
