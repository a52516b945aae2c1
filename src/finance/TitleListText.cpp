/*
 * Turns optional dates into list text, no date becoming empty text, and a typed customer code into
 * a number.
 */
#include "finance/TitleListText.h"

QString titleDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString shortTitleDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yy")) : QString();
}

std::optional<int> typedCustomerCode(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // "12a" or a number too large for int clears ok; "-3" passes as -3.
    const int code = t.toInt(&ok);
    return ok ? std::optional(code) : std::nullopt;
}
