/*
 * Turns the text of a till's code field into one classified entry, and turns a scale label plus a
 * unit price into a sale line, using only text and integer arithmetic. Parsing tests the leading
 * prefixes first, then a "quantity*code" split, then the scale label shape, and whatever remains
 * is taken as a product. Product and return texts share one validation and get two spellings, one
 * per look-up. Refusals are returned as values carrying an operator message, so callers must test
 * the kind, the optional or the error before using the rest.
 */
#include "pos/ItemCode.h"

#include <limits>

namespace itemcode {

namespace {

const QString ReturnPrefix = QStringLiteral("DEV#");
constexpr int LabelLength = 13;

// True for an empty text as well, so callers test for emptiness or for a whole number alongside
// it.
bool isAllZeros(const QString& digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString padToSix(const QString& digits)
{
    // Only pads, never cuts: "123" becomes "000123", while a text of six or more characters comes
    // back unchanged.
    return digits.size() >= 6 ? digits : QString(6 - digits.size(), QLatin1Char('0')) + digits;
}

// The barcode look-up keeps every typed zero: an EAN/UPC such as
// "0012345678905" must not turn into "12345678905".
QString barcodeText(const QString& code)
{
    return isWholeNumber(code) ? padToSix(code) : code;
}

// Order and service-order numbers are INTEGER columns; anything else cannot
// name one, so it is refused instead of being read as 0.
std::optional<std::int64_t> positiveInteger(const QString& text)
{
    // The ten-character cap keeps the conversion within 64 bits; the range test below then refuses
    // values such as 2147483648. Leading zeros count towards the cap.
    if (!isWholeNumber(text) || text.size() > 10)
        return std::nullopt;
    const std::int64_t n = text.toLongLong();
    if (n <= 0 || n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return n;
}

Entry invalid(const QString& typed, const QString& error)
{
    Entry e;
    e.kind = Kind::Invalid;
    e.typed = typed;
    e.error = error;
    return e;
}

QString tooLong(int limit = MaxCodeLength)
{
    return QStringLiteral("Código com mais de %1 caracteres.").arg(limit);
}

// Shared by a plain product and a return: both name one product by code.
std::optional<QString> productCodeError(const QString& code)
{
    if (code.isEmpty() || (isWholeNumber(code) && isAllZeros(code)))
        return QStringLiteral("Informe o código do produto.");
    if (code.contains(QLatin1Char('*')))
        return QStringLiteral("Use um só '*' entre a quantidade e o código.");
    if (code.size() > MaxItemLength)
        return tooLong(MaxItemLength);
    return std::nullopt;
}

// Builds both spellings from one code: "0012345678905" gives the code "12345678905" but keeps its
// zeros in the barcode, while "123" gives "000123" in both. `typed` stays the operator's whole
// text, including any quantity or prefix.
Entry productEntry(Kind kind, const QString& typed, const QString& code, std::optional<Currency> quantity)
{
    if (const auto error = productCodeError(code))
        return invalid(typed, *error);
    Entry e;
    e.kind = kind;
    e.typed = typed;
    e.code = normalizeCode(code);
    e.barcode = barcodeText(code);
    e.quantity = quantity;
    return e;
}

bool startsWithReturn(const QString& text)
{
    return text.startsWith(ReturnPrefix, Qt::CaseInsensitive);
}

LabelResult cutLabel(const QString& text, int codeDigits, LabelValue kind)
{
    LabelResult r;
    if (!looksLikeScaleLabel(text)) {
        r.error = QStringLiteral("Etiqueta da balança inválida: %1").arg(text.trimmed());
        return r;
    }
    const QString t = text.trimmed();
    ScaleLabel label;
    // The code starts at the second character and takes at most six digits, so it ends before the
    // value at index 7. With four digits, "2001234012345" gives the code "0012", the look-up code
    // "000012" and the value 1234.
    label.productCode = t.mid(1, codeDigits);
    label.lookupCode = normalizeCode(label.productCode);
    label.valueKind = kind;
    // Always positions 8 to 12, whatever the code length; the check digit is not read.
    label.value = t.mid(7, 5).toLongLong();
    r.label = label;
    return r;
}

} // namespace

bool isWholeNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Compared against ASCII digits, so signs, separators, inner spaces and digits of other
    // scripts all make the text not a number.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString normalizeCode(const QString& text)
{
    const QString t = text.trimmed();
    if (!isWholeNumber(t))
        return t;
    // Worked on the digits, not through a number, so long barcodes cannot overflow.
    qsizetype first = 0;
    // Stops before the last digit, so "000" keeps one zero and is padded to "000000" instead of
    // being stripped to nothing.
    while (first < t.size() - 1 && t.at(first) == QLatin1Char('0'))
        ++first;
    return padToSix(t.mid(first));
}

LabelSettings labelSettings(const QString& usarBalanca, std::optional<int> configBalanca)
{
    LabelSettings s;
    // Case and surrounding spaces are ignored, so " n " turns labels off; an empty setting leaves
    // them on.
    s.enabled = usarBalanca.trimmed().compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    // The number is stored unchecked; a layout outside 0 to 5 is reported when a label is decoded.
    s.layout = configBalanca.value_or(0);
    return s;
}

bool looksLikeScaleLabel(const QString& text)
{
    const QString t = text.trimmed();
    return t.size() == LabelLength && isWholeNumber(t) && t.at(0) == QLatin1Char('2');
}

LabelResult decodeScaleLabel(const QString& text, int layout)
{
    if (layout < 0 || layout > 5) {
        LabelResult r;
        r.error = QStringLiteral("Configuração da etiqueta da balança inválida: %1. Escolha um modelo de 0 a 5.")
                      .arg(layout);
        return r;
    }
    // The remainder picks the code length and the half picks the value: layouts 0, 1, 2 hold a
    // price after 4, 5, 6 code digits, and 3, 4, 5 hold a weight after the same lengths. Layout 4
    // is thus five digits and grams.
    return cutLabel(text, 4 + layout % 3, layout < 3 ? LabelValue::PriceCents : LabelValue::WeightGrams);
}

LabelResult decodeProductLabel(const QString& text)
{
    return cutLabel(text, 4, LabelValue::WeightGrams);
}

LabelLine labelLine(const ScaleLabel& label, Currency unitPrice)
{
    LabelLine line;
    // Set before the checks, so a refused line still carries its price, but no quantity.
    line.unitPrice = unitPrice;
    if (unitPrice.isNegative()) {
        line.error = QStringLiteral("Preço do produto negativo: %1").arg(unitPrice.format());
        return line;
    }
    if (label.value <= 0) {
        line.error = label.valueKind == LabelValue::WeightGrams
            ? QStringLiteral("Etiqueta da balança sem peso.")
            : QStringLiteral("Etiqueta da balança sem valor.");
        return line;
    }
    if (label.valueKind == LabelValue::WeightGrams) {
        // Grams to kilograms: 1 g is 0.001, i.e. 10 in the four-decimal raw value.
        const Currency quantity = Currency::fromRaw(label.value * (Currency::Scale / 1000));
        line.quantity = quantity;
        // Rounded once, from the exact product, so a half cent is never rounded twice.
        const std::int64_t exact = unitPrice.raw() * quantity.raw(); // eight decimals
        const std::int64_t perCent = Currency::Scale * Currency::Scale / 100;
        // Doubling, adding one and halving rounds to the nearest cent, halves up; both factors are
        // non-negative here. For 1234 g at 9.99, 99900 * 12340 = 1232766000, which doubled and
        // divided by 1000000 gives 2465, then 2466 / 2 = 1233, or 12.33.
        line.amount = Currency::fromCents((exact * 2 / perCent + 1) / 2);
        return line;
    }
    // Guards the division below. It comes after the weight branch because a weight at price zero
    // needs no division and simply yields a zero amount.
    if (unitPrice.isZero()) {
        line.error = QStringLiteral("Cadastro de produto faltando informar o valor");
        return line;
    }
    // Quantity = label amount / unit price, to three decimals, rounded half away
    // from zero; worked in integers (at most 99 999 cents, so no overflow).
    const std::int64_t numerator = label.value * 100 * 1000 * 2;
    // A label of 10.00 at 30.00 gives 200000000 / 300000 = 666, then 667 / 2 = 333, or 0.333
    // units. Multiplying back would give 9.99, which is why the amount is taken from the label.
    const std::int64_t thousandths = (numerator / unitPrice.raw() + 1) / 2;
    // One cent at 30.00 rounds to zero thousandths; it is refused so that no line has an amount
    // but a zero quantity.
    if (thousandths == 0) {
        line.error = QStringLiteral("O valor da etiqueta não chega a 0,001 unidade ao preço de %1.")
                         .arg(unitPrice.format());
        return line;
    }
    line.quantity = Currency::fromRaw(thousandths * (Currency::Scale / 1000));
    // The customer pays what the label says, not quantity × price re-rounded.
    line.amount = Currency::fromCents(label.value);
    return line;
}

Entry parseItemCode(const QString& text, const LabelSettings& labels)
{
    const QString t = text.trimmed();
    Entry e;
    e.typed = t;
    if (t.isEmpty() || (isWholeNumber(t) && isAllZeros(t)))
        return e; // Kind::Empty

    // Tested before the '*' split, so a return without a quantity leaves it absent.
    if (startsWithReturn(t))
        return productEntry(Kind::Return, t, t.mid(ReturnPrefix.size()).trimmed(), std::nullopt);

    if (t.startsWith(QLatin1Char('/'))) {
        const QString kit = t.mid(1).trimmed();
        if (kit.isEmpty())
            return invalid(t, QStringLiteral("Informe o código do kit após a barra."));
        if (kit.size() > MaxCodeLength)
            return invalid(t, tooLong());
        e.kind = Kind::Kit;
        e.code = kit;
        return e;
    }

    // A leading '*' means an order and must be handled before the search for a separating '*':
    // "*25" is order 25, "2*25" is two of product 25.
    if (t.startsWith(QLatin1Char('*')) || t.startsWith(QLatin1Char('\\'))) {
        const bool order = t.startsWith(QLatin1Char('*'));
        const QString digits = t.mid(1).trimmed();
        const auto n = positiveInteger(digits);
        if (!n)
            return invalid(t, order ? QStringLiteral("Número do pedido inválido: %1").arg(digits)
                                    : QStringLiteral("Número da ordem de serviço inválido: %1").arg(digits));
        e.kind = order ? Kind::Order : Kind::ServiceOrder;
        e.number = *n;
        return e;
    }

    // Only the first '*' splits. In "2*3*100" the remainder "3*100" still holds one, and the
    // product check refuses it.
    const qsizetype star = t.indexOf(QLatin1Char('*'));
    if (star > 0) {
        const QString quantityText = t.left(star).trimmed();
        const QString rest = t.mid(star + 1).trimmed();
        const auto quantity = Currency::parse(quantityText);
        if (!quantity)
            return invalid(t, QStringLiteral("Quantidade inválida: %1").arg(quantityText));
        if (quantity->isNegative() || quantity->isZero())
            return invalid(t, QStringLiteral("A quantidade deve ser maior que zero."));
        if (startsWithReturn(rest))
            return productEntry(Kind::Return, t, rest.mid(ReturnPrefix.size()).trimmed(), quantity);
        if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\')))
            return invalid(t, QStringLiteral("A quantidade com '*' vale só para produto ou devolução."));
        // A label carries its own quantity; a second one would be silently lost.
        if (labels.enabled && looksLikeScaleLabel(rest))
            return invalid(t, QStringLiteral("A etiqueta da balança já traz a quantidade."));
        return productEntry(Kind::Product, t, rest, quantity);
    }

    if (t.size() > MaxItemLength)
        return invalid(t, tooLong(MaxItemLength));

    // With labels enabled, 13 digits starting with 2 are read as a label and do not reach the
    // product branch; with labels disabled the same text is an ordinary product code.
    if (labels.enabled && looksLikeScaleLabel(t)) {
        const LabelResult decoded = decodeScaleLabel(t, labels.layout);
        // The shape has already been tested, so a failure here comes from a layout out of range.
        if (!decoded.label)
            return invalid(t, decoded.error);
        e.kind = Kind::ScaleLabel;
        // The barcode and quantity stay unset for a label; the quantity is worked out later from
        // `label` and the unit price.
        e.code = decoded.label->lookupCode;
        e.label = decoded.label;
        return e;
    }

    return productEntry(Kind::Product, t, t, std::nullopt);
}

} // namespace itemcode
