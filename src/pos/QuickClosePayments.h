#pragma once

#include "platform/money/Currency.h"
#include "pos/PaymentForms.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The quick close's sums: reading its fields, the balance it shows, and the
// check of the payments when the operator confirms. Kept apart from the form
// so that every rule can be tried without a window or a database.
namespace pos {

// Payment forms

// The drop-down item of a payment form: the code in two digits, the BX flag in
// one character and " - " + the name ("01S - DINHEIRO"). A form whose code
// does not fit two digits has no item: its first two characters would name
// another form.
std::optional<QString> paymentItemText(const PaymentFormRow& row);
// The items of the rows that have one, in the rows' order.
QStringList paymentItems(const std::vector<PaymentFormRow>& rows);

// A line's payment-form code: its first two characters as a number.
std::optional<int> paymentLineCode(const QString& lineText);

// A cash line: code 1, or a form whose name says "DINHEIRO" (any case).
bool IsCashPayment(const QString& lineText);

// Amounts

// An amount as the fields show it: two decimals, decimal comma, no grouping.
QString amountText(Currency value);

// `percent` % of `base`, rounded half away from zero to cents.
Currency percentOf(Currency base, Currency percent);

// A field read as an amount: an empty field is 0; a text that is not a number,
// or a negative value, is refused with a message naming the field. The value
// is rounded to cents, as the field shows it once rewritten.
struct AmountRead {
    std::optional<Currency> value;
    QString error;
};
AmountRead readAmount(const QString& text, const QString& fieldName);
// The same for a percentage, kept with its decimals.
AmountRead readPercentage(const QString& text, const QString& fieldName);

// The controls whose values make the sale.
enum class QuickCloseField { Amount, Surcharge, Discount, Line1, Line2, Line3, Line4 };
QString quickCloseFieldName(QuickCloseField field);

// The texts of the fields as typed.
struct QuickCloseTexts {
    QString amount;    // the amount to pay handed over by the opener
    QString surcharge; // ACRÉSCIMO / TAXA
    QString discount;  // DESCONTO R$
    std::array<QString, 4> lines;
};

struct QuickCloseAmounts {
    Currency amount;
    Currency surcharge;
    Currency discount;
    std::array<Currency, 4> lines;

    Currency subtotal() const { return amount + surcharge; }
    // What the customer owes: the subtotal less the discount.
    Currency saleValue() const { return subtotal() - discount; }
};

struct FieldProblem {
    QuickCloseField field;
    QString message;
};

// Every field read, or the first one that cannot be taken. A discount above
// the subtotal is refused too: it would turn the sale into a refund.
struct AmountsRead {
    QuickCloseAmounts amounts;
    std::optional<FieldProblem> problem;
};
AmountsRead readAmounts(const QuickCloseTexts& texts);

// What line 1 is preset to for an amount to pay: the amount itself, or 0,00
// when the sale is a refund (returns worth more than what is bought), whose
// balance is then handed back as change.
Currency payableAmount(Currency value);

// Balance

inline constexpr Currency kHalfCent = Currency::fromRaw(50);

inline const QString kCaptionChange = QStringLiteral("   TROCO");
inline const QString kCaptionMissing = QStringLiteral("   FALTA");

struct Balance {
    QuickCloseAmounts amounts; // line 1 lowered by the discount where that applies
    Currency balance;          // payments + discount − subtotal

    bool missing() const { return balance < -kHalfCent; }
    // The value beside the caption: what is missing, or the change (never below 0).
    Currency shown() const;
    QString caption() const { return missing() ? kCaptionMissing : kCaptionChange; }
};

// The balance after an amount, the surcharge or the discount changed. A
// discount given while line 1 still holds the subtotal comes off line 1.
Balance RecalcBalance(const QuickCloseAmounts& amounts);

// Confirmation

inline const QString kMissingValues = QStringLiteral("Faltando informar valores");
inline const QString kChangeNotFromCash =
    QStringLiteral("O troco deve sair de um pagamento em dinheiro. Revise as formas e os valores informados.");
inline const QString kCreditLimit = QStringLiteral("Verifique limite de credito para venda crediario");
inline const QString kInvalidForm = QStringLiteral("Forma de pagamento inválida: ");

struct PaymentCheckInput {
    QuickCloseAmounts amounts;       // as the fields show them after RecalcBalance
    std::array<QString, 4> texts;    // the drop-downs' texts
    std::vector<PaymentFormRow> forms; // FORMAPAGA as read when confirming
    // Credit the customer has left for payments that do not settle at once;
    // nothing when the customer has no limit (and so no check).
    std::optional<Currency> availableCredit;
};

struct PaymentCheck {
    QString message; // empty: accepted
    std::array<Currency, 4> net; // each line less the change taken from it
    Currency totalReceived;      // the amounts as typed
    Currency change;
    bool deferred = false;       // some line with an amount does not settle at once

    bool ok() const { return message.isEmpty(); }
};

// The payments of a confirmed sale: change comes out of cash lines only, the
// net payments must make the sale value within half a cent, every line with
// an amount needs a known payment form, and the lines that leave an open
// receivable, added together, must fit the customer's available credit.
PaymentCheck ValidatePayments(const PaymentCheckInput& input);

} // namespace pos
