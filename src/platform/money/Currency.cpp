/*
 * Converts, rounds, multiplies, reads and prints fixed-point amounts held as an integer count of
 * ten-thousandths. Rounding goes through divRound(), whose 128-bit result is brought back to 64
 * bits by narrow(), which throws rather than wrap. parse() builds the raw integer digit by digit
 * group without floating point, while format() and toPlainString() first round with toScaled() and
 * then split the result into whole and decimal digits.
 */
#include "platform/money/Currency.h"

#include <QStringList>

#include <limits>

namespace {

// Gives 1 for zero or negative n. 10^18 is the largest power that fits in 64 bits, so n must not
// exceed 18.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides rounding half away from zero.
__int128 divRound(__int128 num, __int128 den)
{
    // Division truncates toward zero, so the remainder decides whether to step one further out.
    // `den` must be positive. The step's sign comes from `num` because the quotient may already be
    // 0: -5 / 10 gives 0 remainder -5, and the result is -1.
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    if (2 * r >= den)
        q += (num < 0) ? -1 : 1;
    return q;
}

} // namespace

std::int64_t Currency::narrow(__int128 value)
{
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        throw CurrencyOverflow();
    return std::int64_t(value);
}

// 1234 at scale 2 becomes raw 123400 (12.34); 1234567 at scale 6 is divided by 100 and rounds to
// raw 12346 (1.2346).
Currency Currency::fromScaled(std::int64_t value, int scale)
{
    if (scale <= 4)
        return Currency(checkedMul(value, pow10(4 - scale)));
    return Currency(narrow(divRound(value, pow10(scale - 4))));
}

std::int64_t Currency::toScaled(int scale) const
{
    if (scale >= 4)
        return checkedMul(m_raw, pow10(scale - 4));
    return narrow(divRound(m_raw, pow10(4 - scale)));
}

Currency Currency::roundedTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t step = pow10(4 - decimals);
    // Narrowed after multiplying back, since rounding outward near the limit can leave the 64-bit
    // range.
    return Currency(narrow(divRound(m_raw, step) * step));
}

// The raw product carries eight decimals, so one division by Scale * step drops the extra scale
// and rounds together. 0.0101 × 0.4950 is 0.0049995: straight to cents it gives 0.00, while
// passing through 0.0050 would give 0.01.
Currency Currency::multipliedTo(Currency o, int decimals) const
{
    const std::int64_t step = decimals >= 4 ? 1 : pow10(4 - decimals);
    return Currency(narrow(divRound(__int128(m_raw) * o.m_raw, __int128(Scale) * step) * step));
}

std::optional<Currency> Currency::parse(const QString& input)
{
    QString t = input.trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(u'+')) {
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;

    QString intPart = t;
    QString fracPart;
    const qsizetype comma = t.indexOf(u',');
    // A comma settles that points are grouping; without one, a single point is the decimal sign.
    if (comma >= 0) {
        if (t.indexOf(u',', comma + 1) >= 0)
            return std::nullopt;
        intPart = t.left(comma);
        fracPart = t.mid(comma + 1);
        // With a decimal comma, points group thousands: 1.234.567,89
        if (intPart.contains(u'.')) {
            const QStringList groups = intPart.split(u'.');
            for (qsizetype i = 0; i < groups.size(); ++i) {
                const auto& g = groups[i];
                // The first group has one to three digits and later ones exactly three, so
                // "12.34,5" is refused.
                if (g.isEmpty() || (i > 0 && g.size() != 3) || (i == 0 && g.size() > 3))
                    return std::nullopt;
            }
            intPart = groups.join(QString());
        }
    } else {
        const qsizetype dot = t.indexOf(u'.');
        if (dot >= 0) {
            if (t.indexOf(u'.', dot + 1) >= 0)
                return std::nullopt;
            intPart = t.left(dot);
            fracPart = t.mid(dot + 1);
        }
    }
    // One side may be missing, as in ",5" or "5,", but not both.
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    if (fracPart.size() > 4)
        return std::nullopt;
    // isDigit() also accepts digits of other scripts, so the upper bound keeps to 0-9. Signs and
    // blanks inside the number are refused here too.
    for (QChar c : intPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    for (QChar c : fracPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;

    // 922 337 203 685 477 is the largest whole part that fits four decimals in 64 bits.
    if (intPart.size() > 15)
        return std::nullopt;
    const std::int64_t whole = intPart.isEmpty() ? 0 : intPart.toLongLong();
    std::int64_t frac = fracPart.isEmpty() ? 0 : fracPart.toLongLong();
    // Scales the decimals by how many were typed: ",5" is 5 * 1000 = 5000 and ",05" is 5 * 100 =
    // 500.
    frac *= pow10(4 - int(fracPart.size()));
    // Fifteen digits times 10 000 can pass the 64-bit limit, so the sum is made in 128 bits and
    // compared before it is narrowed.
    const __int128 raw = __int128(whole) * Scale + frac;
    if (raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return Currency(negative ? -std::int64_t(raw) : std::int64_t(raw));
}

// The sign is taken after rounding, so -0.004 at two decimals prints "0,00" without a minus. With
// no decimals there is no comma, and parse() would read "1.234" back as 1,234.
QString Currency::format(int decimals) const
{
    const std::int64_t scaled = toScaled(decimals);
    const bool negative = scaled < 0;
    // Unsigned magnitude copes with the most negative value too.
    const unsigned long long mag = negative ? 0ull - static_cast<unsigned long long>(scaled)
                                            : static_cast<unsigned long long>(scaled);
    const unsigned long long div = static_cast<unsigned long long>(pow10(decimals));
    const QString whole = QString::number(mag / div);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A point goes in wherever the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += whole[i];
    }
    QString out = negative ? QStringLiteral("-") + grouped : grouped;
    // Padding keeps the leading zeros of the decimals: a remainder of 5 at two places prints "05".
    if (decimals > 0)
        out += u',' + QString::number(mag % div).rightJustified(decimals, u'0');
    return out;
}

QString Currency::toPlainString(int decimals) const
{
    const std::int64_t scaled = toScaled(decimals);
    const bool negative = scaled < 0;
    const unsigned long long mag = negative ? 0ull - static_cast<unsigned long long>(scaled)
                                            : static_cast<unsigned long long>(scaled);
    const unsigned long long div = static_cast<unsigned long long>(pow10(decimals));
    QString out = (negative ? QStringLiteral("-") : QString()) + QString::number(mag / div);
    if (decimals > 0)
        out += u'.' + QString::number(mag % div).rightJustified(decimals, u'0');
    return out;
}
