/*
 * Converts typed quantities to Currency at three decimals and back to text without trailing zeros.
 */
#include "registers/Quantity.h"

#include <QRegularExpression>

std::optional<Currency> parseQuantity(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^([-+]?)(\\d*)(?:[.,](\\d*))?$"));
    const auto m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Fourteen whole digits still fit: scaled by 10,000 in total they stay below 10^18, within 64
    // bits.
    if (whole.size() > 14)
        return std::nullopt;
    std::int64_t thousandths = whole.isEmpty() ? 0 : whole.toLongLong() * 1000;
    // Padding makes the fraction exactly three digits: "5" becomes 500 thousandths.
    const QString digits = (fraction + QStringLiteral("000")).left(3);
    thousandths += digits.toLongLong();
    // The fourth decimal rounds half away from zero.
    if (fraction.size() > 3 && fraction.at(3) >= u'5')
        ++thousandths;
    // The sign is applied after rounding, so -1,2345 gives -1,235.
    if (m.captured(1) == QLatin1String("-"))
        thousandths = -thousandths;
    // Raw values count ten-thousandths, hence the factor of ten.
    return Currency::fromRaw(thousandths * 10);
}

QString quantityText(Currency value)
{
    QString t = value.format(4);
    // Requiring a comma protects whole numbers: 10,0000 shrinks to 10, not to 1.
    while (t.contains(u',') && (t.endsWith(u'0') || t.endsWith(u',')))
        t.chop(1);
    return t;
}
