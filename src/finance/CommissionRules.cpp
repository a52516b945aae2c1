/*
 * Works out what a ledger line pays, in whole numbers on Currency's raw value so that no binary
 * fraction creeps in. computeLine takes the line through gross, item discount, sale discount and
 * rate in that order, and each product passes through fraction and roundHalfEven, where rounding
 * and the overflow check sit. The item discount comes out of the history text by way of
 * itemDiscount and readShare. SaleMap has to be filled with add before find is asked for the sale
 * that computeLine takes, since a sale not found counts as no sale discount.
 */
#include "finance/CommissionRules.h"

#include <limits>

namespace commission {

namespace {

// With 18 decimals both the units and 10^18 itself still fit in 64 bits; 10^19 would not.
constexpr int kMaxShareDecimals = 18;

std::int64_t powerOfTen(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// num ÷ den to the nearest whole number, an exact tie going to the even one.
std::int64_t roundHalfEven(__int128 num, __int128 den)
{
    // The sign is settled first and the division done on magnitudes, so ties behave alike on both
    // sides of zero: 5 ÷ 2 gives 2, 7 ÷ 2 gives 4, and -7 ÷ 2 gives -4.
    const bool negative = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    __int128 q = num / den;
    const __int128 twice = (num % den) * 2;
    if (twice > den || (twice == den && q % 2 != 0))
        ++q;
    if (negative)
        q = -q;
    // Checked after rounding, because the cast below would silently drop the high bits.
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        throw CurrencyOverflow();
    return std::int64_t(q);
}

Currency fraction(Currency amount, __int128 num, __int128 den)
{
    return Currency::fromRaw(roundHalfEven(__int128(amount.raw()) * num, den));
}

// The number of a "DSC:" tag: an optional sign, digits, one comma or point,
// digits; nothing when it is no such number or lies outside 0 to 1.
std::optional<Share> readShare(const QString& text)
{
    int at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    QString whole, decimals;
    bool separator = false;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u',' || c == u'.') {
            if (separator)
                return std::nullopt;
            separator = true;
        } else if (c >= u'0' && c <= u'9') {
            (separator ? decimals : whole) += c;
        } else {
            return std::nullopt;
        }
    }
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    // Stripping zeros leaves an empty whole part for 0, so "0,5", "00,5" and ",5" read alike.
    while (whole.startsWith(u'0'))
        whole.remove(0, 1);
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    if (whole.size() > 1 || (whole == u"1" && !decimals.isEmpty()))
        return std::nullopt;
    // A minus sign is accepted only on zero: "-0,00" is a share of 0.
    if (negative)
        return whole.isEmpty() && decimals.isEmpty() ? std::optional<Share>(Share{}) : std::nullopt;
    if (whole == u"1")
        return Share{1, 0};

    Share s;
    const QString kept = decimals.left(kMaxShareDecimals);
    s.decimals = int(kept.size());
    s.units = kept.isEmpty() ? 0 : kept.toLongLong();
    // The cut digits are compared as text, since they may be too many for an integer. Only a 5
    // followed by nothing but zeros is a tie. Nineteen nines after the comma carry up to 10^18
    // units, which is returned as the whole share, 1.
    if (decimals.size() > kMaxShareDecimals) {
        const QString rest = decimals.mid(kMaxShareDecimals);
        bool beyondHalf = rest[0] > u'5';
        for (int i = 1; i < rest.size() && rest[0] == u'5' && !beyondHalf; ++i)
            beyondHalf = rest[i] != u'0';
        const bool half = rest[0] == u'5' && !beyondHalf;
        if (beyondHalf || (half && s.units % 2 != 0))
            ++s.units;
        if (s.units == powerOfTen(kMaxShareDecimals))
            return Share{1, 0};
    }
    // The cut or the carry can leave new trailing zeros; they go, because Share's equality
    // compares units and decimals field by field.
    while (s.decimals > 0 && s.units % 10 == 0) {
        s.units /= 10;
        --s.decimals;
    }
    return s;
}

} // namespace

Share itemDiscount(const QString& historico)
{
    const QString text = historico.trimmed();
    if (!text.startsWith(QLatin1String("DSC:"), Qt::CaseInsensitive))
        return {};
    QString number = text.mid(4).trimmed();
    for (int i = 0; i < number.size(); ++i)
        if (number[i].isSpace()) {
            number.truncate(i);
            break;
        }
    return readShare(number).value_or(Share{});
}

Currency usableRate(Currency percent)
{
    return percent.isNegative() || percent > Currency::fromUnits(100) ? Currency() : percent;
}

void SaleMap::add(const SaleKey& key, std::int64_t id, const SaleAmounts& amounts)
{
    // try_emplace leaves a stored sale alone, so a repeat replaces it only with a higher ID; on
    // equal IDs the first one stays.
    auto [it, inserted] = m_sales.try_emplace(key, Kept{id, amounts});
    if (!inserted && id > it->second.id)
        it->second = Kept{id, amounts};
}

const SaleAmounts* SaleMap::find(const SaleKey& key) const
{
    // The pointer leads into the map, so it must not outlive the SaleMap, and a later add may
    // change what it shows.
    const auto it = m_sales.find(key);
    return it == m_sales.end() ? nullptr : &it->second.amounts;
}

// Example: 3 units at 10,00 give a gross of 30,00; "DSC:0,1" leaves 9/10, 27,00; a sale of 100,00
// with 5,00 off leaves 95/100, 25,65; at 2 % the commission is 0,5130.
LineFigures computeLine(const LineInput& line, const SaleAmounts* sale)
{
    LineFigures f;
    f.gross = fraction(line.unitPrice, line.quantity.raw(), Currency::Scale);

    const Share item = itemDiscount(line.historico);
    const std::int64_t whole = powerOfTen(item.decimals);
    f.net = fraction(f.gross, whole - item.units, whole);

    // Requiring a value above 0 also keeps the division below from having a zero divisor.
    if (sale && sale->descontos > Currency() && sale->valor > Currency()) {
        f.net = sale->descontos >= sale->valor
                    ? Currency()
                    : fraction(f.net, (sale->valor - sale->descontos).raw(), sale->valor.raw());
    }

    f.percent = usableRate(line.percent);
    f.commission = fraction(f.net, f.percent.raw(), __int128(100) * Currency::Scale);
    return f;
}

} // namespace commission
