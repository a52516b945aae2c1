/*
 * Turns one database value into the text of a CSV field. field() tests the value's type in turn,
 * builds the plain text for it, with plainNumber() or plainDouble() for numbers, and hands that
 * text to quoted(), which decides on the enclosing quotes. Nulls, booleans and types it does not
 * recognise return without that last step. Nothing is kept between calls.
 */
#include "reports/CsvFormat.h"

namespace csv {

namespace {

// What trimming would take off an end: blanks and control characters.
bool trimmable(QChar c)
{
    return c.unicode() <= 0x20;
}

// Exponent form is undone by moving the point through the bare digits. For 1.5e-07 the digits are
// 15 and the point lands at 1 - 7 = -6, giving 0.00000015; for 1.25e+20 it lands at 21, so 18
// zeros follow 125.
QString plainDouble(double value, QChar decimalPoint)
{
    // Fifteen significant digits: what the double holds, without its binary tail.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // Very large or small values come in exponent form; the file keeps numbers plain.
        const int exponent = text.mid(e + 1).toInt();
        QString mantissa = text.left(e);
        const bool negative = mantissa.startsWith(u'-');
        if (negative)
            mantissa.remove(0, 1);
        const qsizetype dot = mantissa.indexOf(u'.');
        QString digits = mantissa;
        digits.remove(u'.');
        const qsizetype point = (dot < 0 ? mantissa.size() : dot) + exponent;
        if (point <= 0)
            text = QStringLiteral("0.") + QString(-point, u'0') + digits;
        else if (point >= digits.size())
            text = digits + QString(point - digits.size(), u'0');
        else
            text = digits.left(point) + u'.' + digits.mid(point);
        if (negative)
            text.prepend(u'-');
    }
    // The separator goes in last, because the steps above look for a full stop.
    text.replace(u'.', decimalPoint);
    return text;
}

} // namespace

QString quoted(const QString& text, bool always)
{
    QString v = text;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    // A comma does not call for quotes, so 12,5 stays bare. The emptiness test must come before
    // front() and back(), which need a character to read.
    const bool needed = always || v.contains(u';') || v.contains(u'"') || v.contains(u'\r') || v.contains(u'\n') ||
                        (!v.isEmpty() && (trimmable(v.front()) || trimmable(v.back())));
    return needed ? u'"' + v + u'"' : v;
}

QString header(const QString& name)
{
    return quoted(name, true);
}

QString plainNumber(const fb::Decimal& number, QChar decimalPoint)
{
    // Through unsigned, so the most negative value has a magnitude too.
    unsigned __int128 magnitude =
        number.value < 0 ? (unsigned __int128)(-(__int128)number.value) : (unsigned __int128)number.value;
    // A negative scale stands for powers of ten: 7 with scale -2 becomes 700 with scale 0.
    int scale = number.scale;
    for (; scale < 0; ++scale)
        magnitude *= 10;
    // Digits are added until there is at least one more than the scale, so the whole part is not
    // empty: 5 with scale 2 gives 005, split into 0 and 05.
    QString digits;
    for (unsigned __int128 m = magnitude; m > 0 || digits.size() <= scale; m /= 10)
        digits.prepend(QChar(u'0' + int(m % 10)));
    QString whole = digits.left(digits.size() - scale);
    QString fraction = digits.right(scale);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + decimalPoint + fraction;
    if (number.value < 0 && magnitude != 0)
        text.prepend(u'-');
    return text;
}

QString field(const fb::Value& value, QChar decimalPoint)
{
    if (value.isNull())
        return {};
    if (value.isText())
        return quoted(value.toString(), true);
    if (value.isBytes())
        return quoted(QString::fromUtf8(value.toBytes()), true);
    if (value.isDate())
        return quoted(value.toDate().toString(QStringLiteral("dd/MM/yyyy")), false);
    if (value.isTime())
        return quoted(value.toTime().toString(QStringLiteral("hh:mm:ss")), false);
    if (value.isTimestamp())
        return quoted(value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), false);
    if (const fb::Decimal* d = value.decimal())
        return quoted(plainNumber(*d, decimalPoint), false);
    if (value.isDouble())
        return quoted(plainDouble(value.toDouble(), decimalPoint), false);
    if (value.isBool())
        return value == fb::Value(true) ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

} // namespace csv
