/*
 * Normalises and checks what is typed for a product, and derives its next code, price refusals,
 * margin text and box state. Nothing here reads the database itself: check asks through the
 * lookups it is given, and nextCode receives the greatest code already read. Codes and barcodes
 * are normalised before they are compared, so lookups see them in the form that check returns.
 */
#include "registers/ProductRules.h"

#include <optional>

#include <QLocale>

// Digits go through a number, so "123" and "0000123" both become "000123", while "1234567" keeps
// its seven digits. Other text, such as "ab1", is only trimmed and put in upper case.
QString FormatProductCode(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return t;
    // A sign keeps the text as typed: "-5" is not the number of any product.
    if (n < 0 || t.startsWith(u'+'))
        return t;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// No padding or number conversion here: leading zeros are part of a barcode.
QString FormatProductBarcode(const QString& text)
{
    return text.trimmed().toUpper();
}

namespace productrules {

bool isNumericCode(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// No greatest code means the first product gets 000001; "000041" gives "000042". A refusal leaves
// the code empty and fills the message instead.
NextCode nextCode(const std::optional<QString>& greatestNumericCode)
{
    if (!greatestNumericCode)
        return {QStringLiteral("000001"), {}};
    const QString t = greatestNumericCode->trimmed();
    bool ok = false;
    const qulonglong n = t.toULongLong(&ok);
    // The digit test is needed as well, because toULongLong also accepts a leading plus sign.
    if (!ok || !isNumericCode(t))
        return {{}, kLastCodeNotNumeric};
    const QString next = QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
    if (next.size() > kCodeLength)
        return {{}, kLastCodeNotNumeric};
    return {next, {}};
}

// The first failed rule wins, and the tests that need no lookup run first. Codes and barcodes are
// treated as one set: neither may equal a code or a barcode of another product. ownId goes along
// with each lookup so that the product being saved can be told from the others. The normalised
// values are returned even on refusal.
Checked check(const QString& code, const QString& barcode, const QString& name, qint64 ownId, const Lookups& lookups)
{
    Checked c{FormatProductCode(code), FormatProductBarcode(barcode), name.trimmed().toUpper(), {}, {}};
    const auto refuse = [&c](const QString& message, const char* field) {
        c.refusal = message;
        c.field = QString::fromLatin1(field);
        return c;
    };
    if (c.code.isEmpty())
        return refuse(QStringLiteral("Informe o código do produto."), "CODIGO");
    if (c.name.isEmpty())
        return refuse(QStringLiteral("Informe o nome do produto."), "NOME");
    if (!c.barcode.isEmpty() && c.barcode.compare(c.code, Qt::CaseInsensitive) == 0)
        return refuse(QStringLiteral("O código de barras não pode ser igual ao código do produto."), "CODBARRA");
    if (lookups.codeInUse(c.code, ownId))
        return refuse(QStringLiteral("O código %1 já pertence a outro produto.").arg(c.code), "CODIGO");
    if (lookups.barcodeInUse(c.code, ownId))
        return refuse(QStringLiteral("O código do produto não pode ser igual ao código de barras de outro produto."),
                      "CODIGO");
    if (!c.barcode.isEmpty()) {
        if (lookups.barcodeInUse(c.barcode, ownId))
            return refuse(QStringLiteral("O código de barras %1 já pertence a outro produto.").arg(c.barcode),
                          "CODBARRA");
        if (lookups.codeInUse(c.barcode, ownId))
            return refuse(QStringLiteral("O código de barras não pode ser igual ao código de outro produto."),
                          "CODBARRA");
    }
    return c;
}

namespace {
struct PriceField {
    Currency value;
    const char* field;
    const char* column;
};
// The order of the list decides which negative price is reported. priceRefusal and
// negativePriceColumn both rely on it, so the message and the column always concern the same
// price.
std::optional<PriceField> firstNegative(const Prices& p)
{
    const PriceField fields[] = {{p.custo, "O custo", "CUSTO"},
                                 {p.valor, "O preço da tabela 1", "VALOR"},
                                 {p.valor1, "O preço da tabela 2", "VALOR1"},
                                 {p.valor2, "O preço da tabela 3", "VALOR2"}};
    for (const auto& f : fields)
        if (f.value.isNegative())
            return f;
    return std::nullopt;
}
} // namespace

QString priceRefusal(const Prices& p)
{
    const auto f = firstNegative(p);
    return f ? QString::fromUtf8(f->field) + QStringLiteral(" não pode ser negativo.") : QString();
}

QString negativePriceColumn(const Prices& p)
{
    const auto f = firstNegative(p);
    return f ? QString::fromLatin1(f->column) : QString();
}

// Cost 3 and price 5 give 20000 / 3 = 6666 with remainder 2; twice 2 reaches 3, so it becomes 6667
// and prints "66,67%". A cost or price of zero or less prints "0,00%", which also rules out
// division by zero.
QString marginText(Currency cost, Currency price)
{
    if (cost.raw() <= 0 || price.raw() <= 0)
        return QStringLiteral("0,00%");
    // (price / cost - 1) x 100 in hundredths of a percent, rounded half away
    // from zero, without leaving whole numbers.
    const __int128 num = __int128(price.raw() - cost.raw()) * 10000;
    const __int128 den = cost.raw();
    __int128 q = num / den;
    const __int128 r = num % den;
    // Division truncates toward zero and the remainder takes the numerator's sign, so its absolute
    // value is compared and the step goes away from zero.
    if ((r < 0 ? -r : r) * 2 >= den)
        q += num < 0 ? -1 : 1;
    // The sign is taken after rounding, so a tiny loss never prints "-0,00%". It is written apart
    // because -50 / 100 is 0 and would lose it.
    const bool negative = q < 0;
    const qulonglong a = qulonglong(negative ? -q : q);
    return QStringLiteral("%1%2,%3%").arg(negative ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Only the first two characters count, in either case, so "cx12" is a box. The second flag needs
// both a box unit and editing.
BoxField boxField(const QString& unitText, bool editing)
{
    const bool box = unitText.left(2).compare(QLatin1String("CX"), Qt::CaseInsensitive) == 0;
    return {box, box && editing};
}

} // namespace productrules
