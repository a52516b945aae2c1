#include "finance/ReceivableFilters.h"

namespace receivablefilters {

QString paymentFormPrefix(int form)
{
    return QStringLiteral("%1").arg(form, 2, 10, QLatin1Char('0'));
}

Condition paymentForm(int form, const QString& column)
{
    // Two STARTING WITH tests instead of a LIKE on "03_%": each can use the
    // index on the number, and neither reads the user's text as a pattern.
    const QString prefix = paymentFormPrefix(form);
    return Condition{QStringLiteral("(%1 starting with :PREFIXO_VENDA or %1 starting with :PREFIXO_RESTO)").arg(column),
                     {{QStringLiteral("PREFIXO_VENDA"), prefix + u'.'}, {QStringLiteral("PREFIXO_RESTO"), prefix + u'-'}}};
}

} // namespace receivablefilters
