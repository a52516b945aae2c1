/*
 * Returns the refusal for the first check that fails, missing dates before their order, or
 * nullopt; equal dates pass as one day.
 */
#include "reports/PeriodCheck.h"

std::optional<QString> reportPeriodRefusal(const std::optional<QDate>& from, const std::optional<QDate>& to,
                                           const QString& reversed)
{
    if (!from)
        return QStringLiteral("Informe a data inicial.");
    if (!to)
        return QStringLiteral("Informe a data final.");
    if (*from > *to)
        return reversed;
    return std::nullopt;
}
