#pragma once

#include "platform/money/Currency.h"
#include "pos/InstalmentPlan.h"

#include <QDate>
#include <QString>

#include <optional>

// The figures of a credit sale as the credit close builds them: the purchase
// value, the discount and surcharge that make the sub-total, the down payment
// and the instalments over the rest, due dates edited by hand included. Plain
// values without widgets, so that what the close shows is what the writer
// stores and the rules can be checked on their own.
namespace pos {

struct CreditSale;

inline const QString kPlanRefused = QStringLiteral(
    "|       Parcelas inválidas: nenhuma parcela pode ficar zerada ou negativa. Diminua o número de parcelas.       |");
inline const QString kNotCovered = QStringLiteral("|       O valor informado não fecha a venda...       |");
inline const QString kDiscountAbovePurchase = QStringLiteral("O desconto não pode ser maior que o valor da compra.");
inline const QString kNoPurchaseForDiscount =
    QStringLiteral("Não há valor da compra sobre o qual calcular o desconto.");
inline const QString kDueDateBeforeSale = QStringLiteral("O vencimento não pode ser anterior à data da venda.");

class CreditPlan {
public:
    // The purchase value is taken in cents, as the billing screen shows it; the sub-total starts there.
    explicit CreditPlan(Currency purchase = Currency());

    Currency purchase() const { return m_purchase; }
    Currency discount() const { return m_discount; }
    Currency surcharge() const { return m_surcharge; }
    // The purchase value less the discount plus the surcharge, in cents.
    Currency subtotal() const { return m_subtotal; }

    // A percentage typed for the discount or the surcharge, as an amount of the purchase value.
    Currency percentOfPurchase(Currency rate) const;
    // The discount and surcharge amounts as they stand; the sub-total follows them.
    void adjust(Currency discount, Currency surcharge);

    // What the instalments are computed from besides the sub-total.
    struct Terms {
        Currency down;           // the down payment typed
        QString saleType;        // the type of sale ("04-CARNE"): its first two characters name the payment form
        std::optional<int> count; // nothing: "AV"
        int intervalDays = 30;
        int terminal = 0;
        int openCash = 0;
        int nextSequence = 1;    // the register's next sale, numbering the instalments' documents
        QDate today;
    };
    // The instalments for the terms; the same terms keep the plan, hand-edited due
    // dates included. False when the plan is refused (some instalment zero or negative).
    bool compute(const Terms& terms);
    // No instalments until they are computed again (the type of sale is being chosen).
    void clearInstalments();
    const InstalmentPlan& instalments() const { return m_plan; }

    // The instalment count a type of sale starts with: "AV" for cash ("01"), one instalment otherwise.
    static QString instalmentCountFor(const QString& saleType);

    // A due date typed for instalment `row`: kept when it is a date not before `today`,
    // else the refusal to tell (and the plan unchanged). Empty when taken.
    QString setDueDate(int row, const QString& typed, const QDate& today);

    // The instalments and the down payment against the sub-total ("Faltando.." / "Troco..").
    Coverage coverage(Currency down) const;
    // The down payment alone, as its field shows it when left.
    Coverage downPaymentCoverage(Currency down) const;

    // The checks of the confirmation, each empty when the sale may go on.
    // A discount above the purchase value and the surcharge.
    QString discountRefusal() const;
    // The instalments and the down payment leave more than half a cent of the sub-total unpaid.
    bool covers(Currency down) const;
    // "DSC:" and the discount's share of the purchase value; nothing when there is no purchase value to share.
    std::optional<QString> discountTag() const;

    // The credit sale's figures: amounts, sub-total, discount tag, down payment and
    // instalments. Call once discountTag() has something.
    void fill(CreditSale& credit, Currency down) const;

private:
    Currency m_purchase;
    Currency m_discount;
    Currency m_surcharge;
    Currency m_subtotal;
    InstalmentPlan m_plan;
};

} // namespace pos
