/*
 * Computes in exact integer amounts how a sale is split into instalments and whether they and the
 * down payment cover the total. The amount left after the down payment is split, and the rows are
 * built from that split; a plan is rebuilt only when its inputs change. The coverage functions
 * then add the rows up again and compare them with the total, all in cents. No state is kept
 * between calls except the fixed list of instalment choices.
 */
#include "pos/InstalmentPlan.h"

#include "kit/UnitBiblioteca.h"

#include <cstdint>

namespace pos {

namespace {

// num / den rounded half away from zero; den > 0.
std::int64_t roundedQuotient(__int128 num, __int128 den)
{
    // Adding den before dividing by 2 * den rounds the half up: 5 / 2 gives (10 + 2) / 4 = 3, and
    // -5 / 2 gives -3. The 128 bits keep the doubling and the callers' products from overflowing.
    const __int128 q = (2 * (num < 0 ? -num : num) + den) / (2 * den);
    return std::int64_t(num < 0 ? -q : q);
}

Currency cents(Currency value)
{
    return value.roundedToCents();
}

} // namespace

const QStringList& instalmentCountItems()
{
    static const QStringList items = [] {
        QStringList l{QStringLiteral("AV")};
        for (int i = 1; i <= 12; ++i)
            l << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        return l;
    }();
    return items;
}

std::optional<int> instalmentCount(const QString& text)
{
    bool ok = false;
    // Base ten, so "08" is 8. "AV", "00" and "13" all give nothing.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 12)
        return std::nullopt;
    return n;
}

QString planStem(int terminal, int openCash, int nextSequence)
{
    // Terminal 2, register 15 and sequence 7 give "2150007". Four digits are a minimum: a longer
    // number is not cut.
    return QString::number(terminal) + QString::number(openCash) +
           QStringLiteral("%1").arg(nextSequence, 4, 10, QLatin1Char('0'));
}

Currency InstalmentPlan::sum() const
{
    Currency s;
    for (const Instalment& row : rows)
        s += row.value;
    return s;
}

Currency remainingAfterDown(Currency total, Currency down)
{
    const Currency remaining = cents(total) - cents(down);
    return remaining.isNegative() ? Currency() : remaining;
}

InstalmentSplit splitInstalments(Currency remaining, int n)
{
    if (n < 1)
        n = 1;
    // Dividing by n times the scale gives whole units. 100.50 over 3 is 33.5, so the regular
    // instalment is 34.00 and the first is 100.50 - 68.00 = 32.50.
    const std::int64_t regularUnits = roundedQuotient(remaining.raw(), __int128(n) * Currency::Scale);
    const Currency regular = Currency::fromUnits(regularUnits);
    return {cents(remaining - regular * std::int64_t(n - 1)), regular};
}

InstalmentPlan buildInstalmentPlan(const InstalmentPlanInputs& in)
{
    InstalmentPlan plan;
    plan.inputs = in;
    const Currency remaining = remainingAfterDown(in.total, in.down);
    // Nothing left to pay is a valid plan without rows, not a refused one.
    if (remaining.isZero())
        return plan;

    if (!in.count) {
        plan.rows.push_back({in.formCode + in.stem, in.today, remaining});
        return plan;
    }
    const int n = *in.count;
    const InstalmentSplit split = splitInstalments(remaining, n);
    // A whole-amount split of a small remainder over many instalments leaves
    // the first one at zero or below: such a plan would store a receivable
    // the customer never owes, so it is not offered at all.
    if (split.first <= Currency() || (n > 1 && split.regular <= Currency())) {
        plan.refused = true;
        return plan;
    }
    for (int i = 1; i <= n; ++i)
        plan.rows.push_back({in.formCode + in.stem + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                             in.today.addDays(qint64(i) * in.intervalDays), i == 1 ? split.first : split.regular});
    return plan;
}

InstalmentPlan refreshInstalmentPlan(const InstalmentPlan& current, const InstalmentPlanInputs& inputs)
{
    // The inputs include the stem and today's date, so a new sequence number or a new day also
    // discards due dates edited by hand.
    if (current.inputs == inputs)
        return current;
    return buildInstalmentPlan(inputs);
}

QString Coverage::caption() const
{
    return short_ ? QStringLiteral("Faltando..") : QStringLiteral("Troco..");
}

Coverage planCoverage(Currency total, Currency down, const InstalmentPlan& plan)
{
    const Currency covered = plan.sum() + cents(down);
    const Currency diff = cents(total) - covered;
    // Exactly covered counts as covered, with a difference of zero.
    return {diff > Currency(), diff.isNegative() ? -diff : diff};
}

Coverage downPaymentCoverage(Currency total, Currency down)
{
    const Currency diff = cents(down) - cents(total);
    // Unlike planCoverage, an exact match counts as short here.
    return {!(diff > Currency()), diff.isNegative() ? -diff : diff};
}

Currency downPaymentTaken(Currency total, Currency down)
{
    // 120.00 paid down on a total of 100.00 is taken as 100.00.
    Currency taken = cents(down);
    if (taken > cents(total))
        taken = cents(total);
    if (taken.isNegative())
        taken = Currency();
    return taken;
}

bool planCoversSale(Currency total, Currency down, const InstalmentPlan& plan)
{
    if (plan.refused)
        return false;
    // Half a cent, as every amount compared here is in cents.
    return !(cents(total) > plan.sum() + cents(down) + Currency::fromRaw(49));
}

std::optional<QString> discountTag(Currency discount, Currency purchaseValue)
{
    if (discount.isZero())
        return QString();
    if (purchaseValue.isZero())
        return std::nullopt;
    const std::int64_t base = purchaseValue.isNegative() ? -purchaseValue.raw() : purchaseValue.raw();
    std::int64_t thousandths = roundedQuotient(__int128(discount.raw()) * 1000, base);
    if (purchaseValue.isNegative())
        thousandths = -thousandths;
    // 10.00 off 100.00 is 100 thousandths; times 10 that is raw 1000, shown as 0.100 with the
    // decimal mark formatNumber uses.
    return QStringLiteral("DSC:") + formatNumber(QStringLiteral("0.000"), Currency::fromRaw(thousandths * 10)) +
           QStringLiteral("  ");
}

} // namespace pos
