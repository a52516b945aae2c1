/*
 * Keeps the running figures of a credit sale and hands them on to the sale record. The purchase
 * value is fixed at construction; adjust() derives the sub-total from it, compute() spreads that
 * sub-total over instalments, and the checks compare the two. adjust() leaves existing instalments
 * alone, so compute() has to follow it before coverage() or fill() is used.
 */
#include "pos/CreditPlan.h"

#include "kit/UnitBiblioteca.h"
#include "pos/CreditSaleWriter.h"
#include "pos/QuickClosePayments.h"

namespace pos {

// The sub-total is initialised from m_purchase, which works because m_purchase is declared before
// it in the class.
CreditPlan::CreditPlan(Currency purchase)
    : m_purchase(purchase.roundedToCents()), m_subtotal(m_purchase)
{
}

Currency CreditPlan::percentOfPurchase(Currency rate) const
{
    return percentOf(m_purchase, rate);
}

void CreditPlan::adjust(Currency discount, Currency surcharge)
{
    m_discount = discount;
    m_surcharge = surcharge;
    m_subtotal = (m_purchase + surcharge - discount).roundedToCents();
}

bool CreditPlan::compute(const Terms& terms)
{
    InstalmentPlanInputs in;
    in.total = m_subtotal;
    in.down = terms.down;
    in.formCode = terms.saleType.left(2);
    in.stem = planStem(terms.terminal, terms.openCash, terms.nextSequence);
    in.count = terms.count;
    in.intervalDays = terms.intervalDays;
    in.today = terms.today;
    // The old plan goes in with the new terms so that edited due dates can survive; a refused plan
    // is stored too.
    m_plan = refreshInstalmentPlan(m_plan, in);
    return !m_plan.refused;
}

void CreditPlan::clearInstalments()
{
    m_plan.rows.clear();
    m_plan.refused = false;
}

QString CreditPlan::instalmentCountFor(const QString& saleType)
{
    return saleType.left(2) == QLatin1String("01") ? QStringLiteral("AV") : QStringLiteral("01");
}

QString CreditPlan::setDueDate(int row, const QString& typed, const QDate& today)
{
    if (row < 0 || row >= int(m_plan.rows.size()))
        return QString();
    const std::optional<QDate> due = parseDate(typed, today);
    if (!due)
        return QStringLiteral("Data de vencimento inválida: ") + typed;
    if (*due < today)
        return kDueDateBeforeSale;
    m_plan.rows[size_t(row)].due = *due;
    return QString();
}

Coverage CreditPlan::coverage(Currency down) const
{
    return planCoverage(m_subtotal, down, m_plan);
}

Coverage CreditPlan::downPaymentCoverage(Currency down) const
{
    return pos::downPaymentCoverage(m_subtotal, down);
}

QString CreditPlan::discountRefusal() const
{
    // With a purchase value of zero this check is passed over and nothing is refused.
    if (m_discount > m_purchase + m_surcharge && m_purchase > Currency())
        return kDiscountAbovePurchase;
    return QString();
}

// With a sub-total of 100.00 and 60.00 in instalments, 40.00 down covers the sale and 39.99 does
// not.
bool CreditPlan::covers(Currency down) const
{
    // Half a cent: every amount compared here is in cents.
    return !(m_subtotal > m_plan.sum() + down + Currency::fromRaw(49));
}

std::optional<QString> CreditPlan::discountTag() const
{
    return pos::discountTag(m_discount, m_purchase);
}

void CreditPlan::fill(CreditSale& credit, Currency down) const
{
    credit.sale.amount = m_purchase;
    credit.sale.surcharge = m_surcharge;
    credit.sale.discount = m_discount;
    credit.subtotal = m_subtotal;
    credit.discountTag = discountTag().value_or(QString());
    credit.downTyped = down;
    credit.downTaken = downPaymentTaken(m_subtotal, down);
    credit.plan = m_plan.rows;
}

} // namespace pos
