/*
 * Works out what a sale line costs, what a sale adds up to, how many whole boxes a quantity needs
 * and how much credit a customer has left. It touches neither widgets nor the database. For an
 * ordinary line, the promotion is read from the line, the unit price is chosen from it, and the
 * product is rounded to cents; sale totals then add only those rounded amounts. Returns travel the
 * same path with their sign, so several comparisons use the size of a quantity instead of its
 * value.
 */
#include "pos/SaleArithmetic.h"

namespace pos {

namespace {

Currency magnitude(Currency v)
{
    return v.isNegative() ? -v : v;
}

// Rounds num / den away from zero to the next whole number.
std::int64_t divAwayFromZero(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    // C++ division drops the fraction towards zero, so any remainder means one more step outwards:
    // -25 / 12 gives -2, then -3. The sign comes from num because q may be 0, as in -5 / 12. This
    // holds only for a positive den, which roundToWholeBoxes ensures.
    if (num % den != 0)
        q += (num < 0) ? -1 : 1;
    return q;
}

} // namespace

Currency tablePrice(const ProductPrices& prices, PriceTable table)
{
    switch (table) {
    case PriceTable::Valor1:
        return prices.valor1;
    case PriceTable::Valor2:
        return prices.valor2;
    case PriceTable::Valor:
        break;
    }
    return prices.valor;
}

std::optional<PriceTable> priceTableAt(int index)
{
    switch (index) {
    case 0:
        return PriceTable::Valor;
    case 1:
        return PriceTable::Valor1;
    case 2:
        return PriceTable::Valor2;
    default:
        return std::nullopt;
    }
}

Promotion promotionOf(const PedidoLine& line)
{
    // The flag is compared with a capital S after trimming; any other text leaves the promotion
    // off.
    return Promotion{line.PROMOCAO, line.LIMITE, line.ATIVAPROM.trimmed() == QLatin1String("S")};
}

bool promotionApplies(const Promotion& promotion, Currency quantity)
{
    if (!promotion.active || promotion.price <= Currency())
        return false;
    // Without this test a minimum of 0 would let an empty quantity reach the promotion, since 0 >=
    // 0.
    if (quantity.isZero())
        return false;
    return magnitude(quantity) >= Currency::fromUnits(promotion.minimumQuantity);
}

Currency chargedUnitPrice(Currency price, const Promotion& promotion, Currency quantity)
{
    return promotionApplies(promotion, quantity) ? promotion.price : price;
}

Currency chargedUnitPrice(const ProductPrices& prices, PriceTable table, const Promotion& promotion,
                          Currency quantity)
{
    return chargedUnitPrice(tablePrice(prices, table), promotion, quantity);
}

bool isReturnCode(const QString& code)
{
    return code.trimmed().startsWith(QLatin1String("DEV#"), Qt::CaseInsensitive);
}

Currency lineUnitPrice(const QString& code, Currency typedPrice)
{
    // For a return, both 10.00 and -10.00 typed become -10.00.
    return isReturnCode(code) ? -magnitude(typedPrice) : typedPrice;
}

std::optional<Currency> discountedPrice(const QString& price, const QString& percent)
{
    const auto p = Currency::parse(price);
    const auto pct = Currency::parse(percent);
    if (!p || !pct || pct->isNegative() || *pct > Currency::fromUnits(100))
        return std::nullopt;
    // price × (100 − pct) is the new price in hundredths; its whole part is the price in cents.
    const Currency hundredths = *p * (Currency::fromUnits(100) - *pct);
    // A price of 19.99 less 15% is 19.99 × 85 = 1699.15 hundredths, hence 1699 cents, or 16.99.
    return Currency::fromCents(hundredths.toScaled(0));
}

Currency amountInCents(Currency quantity, Currency price)
{
    // 0.099 × 0.05 is 0.00495, which goes to 0.00 here; rounding first to 0.0050 would have
    // charged 0.01.
    return quantity.multipliedTo(price, 2);
}

Currency serviceOrderTotal(Currency quantity, Currency price, const std::vector<QuantityPrice>& partsAndServices)
{
    Currency total = amountInCents(quantity, price);
    for (const QuantityPrice& item : partsAndServices)
        total += amountInCents(item.quantity, item.price);
    return total;
}

LineAmounts lineAmounts(const PedidoLine& line, Currency serviceOrderItems)
{
    LineAmounts a;
    // A service order takes its stored price as it is: no promotion is applied, and the list total
    // equals the total so that the discount is zero.
    if (line.isServiceOrder()) {
        a.unitPrice = line.Valor;
        a.total = amountInCents(line.Quantidade, line.Valor) + serviceOrderItems;
        a.listTotal = a.total;
        return a;
    }
    a.unitPrice = chargedUnitPrice(line.Valor, promotionOf(line), line.Quantidade);
    a.total = amountInCents(line.Quantidade, a.unitPrice);
    // Kits and returns have no list price; they carry no discount.
    a.listTotal = line.SEMDESCONTO > Currency() ? amountInCents(line.Quantidade, line.SEMDESCONTO) : a.total;
    // Three units charged at 9.00 with a list price of 10.00 give 30.00 − 27.00 = 3.00.
    a.discount = a.listTotal - a.total;
    return a;
}

SaleTotals saleTotals(const std::vector<LineAmounts>& lines)
{
    SaleTotals t;
    for (const LineAmounts& l : lines) {
        t.net += l.total;
        t.discount += l.discount;
    }
    // Derived from the other two sums, so gross − discount = net holds to the cent on every
    // receipt.
    t.gross = t.net + t.discount;
    t.lines = int(lines.size());
    return t;
}

SaleTotals saleTotals(const std::vector<PedidoLine>& lines)
{
    std::vector<LineAmounts> amounts;
    amounts.reserve(lines.size());
    for (const PedidoLine& l : lines)
        amounts.push_back(lineAmounts(l));
    return saleTotals(amounts);
}

bool quantityWithinLimit(Currency quantity)
{
    // Rounding comes first, so 99999.4 still passes while 99999.6 becomes 100000 and fails.
    return magnitude(quantity).roundedTo(0) <= Currency::fromUnits(99999);
}

std::optional<BoxRounding> roundToWholeBoxes(Currency quantity, const QString& unit, Currency boxContent)
{
    if (unit.trimmed().compare(QLatin1String("CX"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (boxContent <= Currency())
        return std::nullopt;
    BoxRounding r;
    // Both values share the same four decimals, so their raw ratio is exact.
    r.boxes = divAwayFromZero(quantity.raw(), boxContent.raw());
    r.quantity = boxContent * r.boxes;
    return r;
}

Currency openDebt(const std::vector<Receivable>& receivables)
{
    // An open 100.00 and a settled 30.00 without a due date leave 70.00. The sum goes below zero
    // when the credits exceed the debts.
    Currency open;
    for (const Receivable& r : receivables) {
        if (!r.settled)
            open += r.amount;
        else if (!r.hasDueDate)
            open -= r.amount;
    }
    return open;
}

std::optional<Currency> availableCredit(Currency limit, const std::vector<Receivable>& receivables)
{
    if (limit.isZero())
        return std::nullopt;
    // The result is negative once the debt passes the limit, and above the limit when openDebt is
    // negative: 500.00 − (−30.00) = 530.00.
    return limit - openDebt(receivables);
}

} // namespace pos
