#include "pos/QuickClosePayments.h"

#include "kit/UnitBiblioteca.h"

#include <algorithm>

namespace pos {

std::optional<QString> paymentItemText(const PaymentFormRow& row)
{
    if (row.cd < 0 || row.cd > 99)
        return std::nullopt;
    // The flag keeps its place even when the column is empty, so the third
    // character is always the flag.
    const QString flag = row.bx.isEmpty() ? QStringLiteral(" ") : row.bx.left(1);
    // The code is filled in first, as two digits. Flag and name then go in together in one pass,
    // so a "%1" inside a form's name is left as text.
    return QStringLiteral("%1%2 - %3").arg(row.cd, 2, 10, QLatin1Char('0')).arg(flag, row.nome);
}

QStringList paymentItems(const std::vector<PaymentFormRow>& rows)
{
    QStringList items;
    for (const PaymentFormRow& row : rows)
        if (const auto item = paymentItemText(row))
            items << *item;
    return items;
}

std::optional<int> paymentLineCode(const QString& lineText)
{
    bool ok = false;
    // "01S - DINHEIRO" gives 1. An empty text fails the conversion and gives no code, which
    // IsCashPayment treats as not 1 and ValidatePayments as an unknown form.
    const int code = lineText.left(2).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return code;
}

bool IsCashPayment(const QString& lineText)
{
    return paymentLineCode(lineText) == 1 || lineText.toUpper().contains(QStringLiteral("DINHEIRO"));
}

QString amountText(Currency value)
{
    return formatNumber(QStringLiteral("0.00"), value);
}

Currency percentOf(Currency base, Currency percent)
{
    // raw × raw carries eight decimals; the percentage's division by 100 leaves
    // six of them below the cent.
    const __int128 product = __int128(base.raw()) * percent.raw();
    // Dividing by Scale twice gives cents directly, because the percentage's 100 cancels the 100
    // cents of a unit. For 10% of 10,05 the raws 100500 and 100000 give 100 cents and a rest of
    // exactly half the divisor, so the result is 1,01.
    const __int128 divisor = __int128(Currency::Scale) * Currency::Scale;
    __int128 cents = product / divisor;
    // The remainder takes the product's sign, so the two branches below round a negative base away
    // from zero as well: -10,05 gives -1,01.
    const __int128 rest = product % divisor;
    if (rest * 2 >= divisor)
        ++cents;
    else if (rest * 2 <= -divisor)
        --cents;
    return Currency::fromCents(std::int64_t(cents));
}

namespace {

// An engaged value means the text was accepted and the error is empty; a refusal leaves the value
// empty and fills the error. Rounding is left to the callers, since percentages keep their
// decimals.
AmountRead readNonNegative(const QString& text, const QString& fieldName)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {Currency(), {}};
    const std::optional<Currency> value = Currency::parse(t);
    if (!value)
        return {std::nullopt, QStringLiteral("%1: \"%2\" não é um valor válido.").arg(fieldName, t)};
    if (value->isNegative())
        return {std::nullopt, QStringLiteral("%1: o valor não pode ser negativo.").arg(fieldName)};
    return {*value, {}};
}

} // namespace

AmountRead readAmount(const QString& text, const QString& fieldName)
{
    AmountRead r = readNonNegative(text, fieldName);
    if (r.value)
        r.value = r.value->roundedToCents();
    return r;
}

AmountRead readPercentage(const QString& text, const QString& fieldName)
{
    return readNonNegative(text, fieldName);
}

QString quickCloseFieldName(QuickCloseField field)
{
    switch (field) {
    case QuickCloseField::Amount:
        return QStringLiteral("VALOR TOTAL");
    case QuickCloseField::Surcharge:
        return QStringLiteral("ACRÉSCIMO / TAXA");
    case QuickCloseField::Discount:
        return QStringLiteral("DESCONTO R$");
    case QuickCloseField::Line1:
        return QStringLiteral("Pagamento 1");
    case QuickCloseField::Line2:
        return QStringLiteral("Pagamento 2");
    case QuickCloseField::Line3:
        return QStringLiteral("Pagamento 3");
    case QuickCloseField::Line4:
        return QStringLiteral("Pagamento 4");
    }
    return {};
}

AmountsRead readAmounts(const QuickCloseTexts& texts)
{
    AmountsRead result;
    QuickCloseAmounts& a = result.amounts;

    // The amount handed over may be negative: a sale of returns only.
    const QString amount = texts.amount.trimmed();
    if (!amount.isEmpty()) {
        const std::optional<Currency> v = Currency::parse(amount);
        if (!v) {
            result.problem = FieldProblem{QuickCloseField::Amount,
                                          QStringLiteral("%1: \"%2\" não é um valor válido.")
                                              .arg(quickCloseFieldName(QuickCloseField::Amount), amount)};
            return result;
        }
        a.amount = v->roundedToCents();
    }

    // Once a problem is set, later calls do nothing, so the first bad field in call order is the
    // one reported. Amounts after it stay at zero and must not be used.
    const auto take = [&result](QuickCloseField field, const QString& text, Currency& target) {
        if (result.problem)
            return;
        const AmountRead r = readAmount(text, quickCloseFieldName(field));
        if (!r.value)
            result.problem = FieldProblem{field, r.error};
        else
            target = *r.value;
    };
    take(QuickCloseField::Surcharge, texts.surcharge, a.surcharge);
    take(QuickCloseField::Discount, texts.discount, a.discount);
    const QuickCloseField lineFields[4] = {QuickCloseField::Line1, QuickCloseField::Line2, QuickCloseField::Line3,
                                           QuickCloseField::Line4};
    for (int i = 0; i < 4; ++i)
        take(lineFields[i], texts.lines[size_t(i)], a.lines[size_t(i)]);
    if (result.problem)
        return result;

    // The zero test matters for a sale of returns: with a subtotal of -10,00 a discount of 0 is
    // greater than the subtotal and would be refused. This check comes last because it needs
    // amount, surcharge and discount all read.
    if (!a.discount.isZero() && a.discount > a.subtotal())
        result.problem = FieldProblem{QuickCloseField::Discount,
                                      QStringLiteral("%1: o desconto não pode ser maior que o subtotal da venda.")
                                          .arg(quickCloseFieldName(QuickCloseField::Discount))};
    return result;
}

Currency payableAmount(Currency value)
{
    return std::max(value, Currency());
}

Currency Balance::shown() const
{
    if (missing())
        return -balance;
    // A shortfall of up to half a cent does not count as missing, so a balance of -0,0050 is shown
    // as zero change.
    return std::max(balance, Currency());
}

namespace {

Currency abs(Currency v)
{
    return v.isNegative() ? -v : v;
}

Currency sum(const std::array<Currency, 4>& lines)
{
    Currency s;
    for (Currency v : lines)
        s += v;
    return s;
}

} // namespace

Balance RecalcBalance(const QuickCloseAmounts& amounts)
{
    Balance b;
    b.amounts = amounts;
    QuickCloseAmounts& a = b.amounts;
    if (!a.discount.isZero() && abs(a.lines[0] - a.subtotal()) <= kHalfCent)
        a.lines[0] = payableAmount(a.subtotal() - a.discount);
    b.balance = sum(a.lines) + a.discount - a.subtotal();
    return b;
}

PaymentCheck ValidatePayments(const PaymentCheckInput& input)
{
    PaymentCheck check;
    const QuickCloseAmounts& a = input.amounts;
    // The amounts as given are what the fields show, so is their balance.
    const Currency shownBalance = sum(a.lines) + a.discount - a.subtotal();
    // Refused here, the result carries only its message; net, totalReceived and change keep their
    // defaults.
    if (shownBalance < -kHalfCent) {
        check.message = kMissingValues;
        return check;
    }

    check.totalReceived = sum(a.lines);
    check.change = std::max(shownBalance, Currency());
    check.net = a.lines;

    // A refund is paid out of the till; only what was paid in beyond the sale
    // value must come back out of the cash lines.
    const Currency refund = payableAmount(-a.saleValue());
    // With a sale value of -30,00 and no payments, change and refund are both 30,00, so nothing
    // has to come out of a cash line.
    Currency remaining = check.change - refund;
    // Lines give in order until the change is covered. For a sale of 80,00 paid 15,00 cash, 50,00
    // card and 35,00 cash, the change of 20,00 takes 15,00 from the first and 5,00 from the third,
    // leaving 0, 50,00 and 30,00.
    for (size_t i = 0; i < 4 && remaining > Currency(); ++i) {
        if (!IsCashPayment(input.texts[i]) || check.net[i] <= Currency())
            continue;
        const Currency taken = std::min(remaining, check.net[i]);
        check.net[i] -= taken;
        remaining -= taken;
    }
    if (remaining > kHalfCent) {
        check.message = kChangeNotFromCash;
        return check;
    }

    const Currency netPayments = sum(check.net);
    const Currency owed = payableAmount(a.saleValue());
    // Also stops a negative line: with a sale value of -30,00 and a line of -10,00 nothing is
    // taken above, and the net of -10,00 differs from the 0 owed.
    if (abs(netPayments - owed) > kHalfCent) {
        check.message = QStringLiteral("Os pagamentos líquidos somam %1, mas o valor da venda é %2.")
                            .arg(amountText(netPayments), amountText(a.saleValue()));
        return check;
    }

    // Forms are looked up as the database has them now, and the same flag
    // decides the credit check, the receipt's copies and the open receivable.
    Currency deferredTotal;
    for (size_t i = 0; i < 4; ++i) {
        // The test is on the net amount, so an unused line, or a cash line given back entirely as
        // change, needs no known form.
        if (check.net[i].isZero())
            continue;
        const std::optional<int> code = paymentLineCode(input.texts[i]);
        // A text without a code matches no form and ends in the same refusal as an unknown code.
        const auto form = std::find_if(input.forms.begin(), input.forms.end(),
                                       [&code](const PaymentFormRow& f) { return code && f.cd == *code; });
        if (form == input.forms.end()) {
            check.message = kInvalidForm + input.texts[i];
            return check;
        }
        if (!form->settlesAtOnce()) {
            check.deferred = true;
            deferredTotal += check.net[i];
        }
    }
    // Only net amounts of deferred lines count against the credit: 200,00 against a credit of
    // 200,00 passes, 200,01 does not.
    if (input.availableCredit && check.deferred && deferredTotal - *input.availableCredit > kHalfCent) {
        check.message = kCreditLimit;
        return check;
    }
    return check;
}

} // namespace pos
