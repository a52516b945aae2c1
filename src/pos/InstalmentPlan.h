#pragma once

#include "platform/money/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The credit close's arithmetic: the down payment, the instalment plan and
// whether they cover the sale. Kept apart from the form so that the plan the
// operator sees is the plan the writer stores.
namespace pos {

// "AV" (one instalment due today) and "01" to "12".
const QStringList& instalmentCountItems();
// The number of instalments of a ComboBox1 text; nothing for "AV" (or any
// text that is not a whole number from 1 to 12).
std::optional<int> instalmentCount(const QString& text);

// The part of every instalment's DOC after the payment-form code: terminal,
// register ("#0") and the register's next sequence number ("#0000").
QString planStem(int terminal, int openCash, int nextSequence);

// What the plan is computed from. Two plans with equal inputs are the same
// plan, so a due date changed by hand survives a recomputation that changes
// nothing else.
struct InstalmentPlanInputs {
    Currency total;              // the sub-total (Label16)
    Currency down;               // the down payment typed (Edit6)
    QString formCode;            // the type of sale's two-digit code
    QString stem;                // planStem(...)
    std::optional<int> count;    // nothing: "AV"
    int intervalDays = 30;
    QDate today;

    bool operator==(const InstalmentPlanInputs&) const = default;
};

struct Instalment {
    QString doc;     // form code + stem (+ "01".. for numbered instalments)
    QDate due;
    Currency value;
};

struct InstalmentPlan {
    InstalmentPlanInputs inputs;
    std::vector<Instalment> rows;
    // Some instalment would have been zero or negative: the plan has no rows
    // and must not be confirmed.
    bool refused = false;

    Currency sum() const;
};

// The amount the instalments must cover: total less the down payment, never
// below zero. Both are taken in cents.
Currency remainingAfterDown(Currency total, Currency down);

// n instalments of `remaining`: the regular ones a whole amount (half away
// from zero), the first one the difference, cents included.
struct InstalmentSplit {
    Currency first;
    Currency regular;
};
InstalmentSplit splitInstalments(Currency remaining, int n);

// The plan for the inputs: "AV" one row due today, n rows due today + i ×
// interval otherwise, none when nothing remains. A split in which any
// instalment is zero or negative is refused.
InstalmentPlan buildInstalmentPlan(const InstalmentPlanInputs& inputs);

// The plan to show after a recomputation: the current one, hand-edited due
// dates included, while its inputs are unchanged; a new one otherwise.
InstalmentPlan refreshInstalmentPlan(const InstalmentPlan& current, const InstalmentPlanInputs& inputs);

// The instalments plus the down payment against the total.
struct Coverage {
    bool short_ = true;      // "Faltando..": the sale is not covered
    Currency difference;     // |total − covered|
    QString caption() const; // "Faltando.." or "Troco.."
};
Coverage planCoverage(Currency total, Currency down, const InstalmentPlan& plan);
// The down payment alone, as the down-payment field shows it when left:
// "Troco.." only when it is above the total.
Coverage downPaymentCoverage(Currency total, Currency down);

// The down payment that is stored: at most the total and at least zero, in cents.
Currency downPaymentTaken(Currency total, Currency down);

// Whether the instalments and the down payment cover the total (within half
// a cent).
bool planCoversSale(Currency total, Currency down, const InstalmentPlan& plan);

// "DSC:" + the discount's share of the purchase value with three decimals +
// two blanks ("DSC:0,100  " for ten per cent); empty without a discount.
// Nothing when there is a discount but no purchase value to share it from.
std::optional<QString> discountTag(Currency discount, Currency purchaseValue);

} // namespace pos
