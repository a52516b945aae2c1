/*
 * Turns page setups into pixel measures, finds table columns by name, and converts row values to
 * text, money or floating numbers. Masked numbers take one path: formatValue() turns whole and
 * floating values into Currency, and formatNumber() builds the digits from its scaled integer, so
 * no floating-point noise gets into the text. Values too large for that path print without the
 * mask. The conversions to money and to double take null as zero and throw ReportError for text
 * and dates.
 */
#include "platform/report/ReportTypes.h"

#include <cmath>

namespace report {

namespace {

constexpr double kPixelsPerMm = 96.0 / 25.4;

} // namespace

QSizeF PageSetup::pageSize() const
{
    // In pixels, Letter is 816 by 1056 and A4 about 793.7 by 1122.5; landscape swaps the two
    // sides.
    const QSizeF portrait = paper == Paper::Letter ? QSizeF(8.5 * 96, 11 * 96) : QSizeF(210 * kPixelsPerMm, 297 * kPixelsPerMm);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

double PageSetup::margin() const
{
    return marginMm * kPixelsPerMm;
}

int PageSetup::bandWidth() const
{
    // Letter portrait with 10 mm margins: 816 - 2 * 37.795 = 740.41, so 740. The small addition
    // keeps a width that should be whole from losing a pixel to rounding error.
    return int(std::floor(pageSize().width() - 2 * margin() + 1e-6));
}

double PageSetup::bodyHeight() const
{
    return pageSize().height() - 2 * margin();
}

bool isNull(const Value& v)
{
    return std::holds_alternative<std::monostate>(v);
}

bool isNumeric(const Value& v)
{
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
           std::holds_alternative<Currency>(v);
}

Table::Table(QStringList columns) : m_columns(std::move(columns))
{
    // Upper-cased keys make the lookup ignore case. Of two columns with the same name, the later
    // one replaces the earlier in the index.
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i].toUpper(), i);
}

int Table::columnIndex(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

int Table::requireColumn(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw ReportError(QStringLiteral("O relatório usa a coluna %1, que a consulta não trouxe.").arg(name));
    return i;
}

void Table::addRow(std::vector<Value> row)
{
    // Checked before storing, so each stored row can be read at an index from columnIndex().
    if (int(row.size()) != m_columns.size())
        throw ReportError(QStringLiteral("Linha com %1 valores numa tabela de %2 colunas.")
                              .arg(row.size())
                              .arg(m_columns.size()));
    m_rows.push_back(std::move(row));
}

QString formatNumber(Currency value, const QString& mask)
{
    if (mask == kMoneyMask)
        return value.format(2);

    // The mask is written with "." for decimals and "," for thousands; the output swaps them. For
    // 1234.5 under "#,##0.###" the fraction "5000" is cut to "500", then to "5", giving "1.234,5".
    const qsizetype point = mask.indexOf(u'.');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString decMask = point < 0 ? QString() : mask.mid(point + 1);
    const bool grouping = intMask.contains(u',');
    // The zeros set the least number of digits: "000000" prints 42 as "000042".
    const int minInt = int(intMask.count(u'0'));
    const int minDec = int(decMask.count(u'0'));
    const int maxDec = minDec + int(decMask.count(u'#'));

    const Currency rounded = value.roundedTo(std::min(maxDec, 4));
    const std::int64_t raw = rounded.raw();
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart.
    const unsigned long long mag = raw < 0 ? 0ull - static_cast<unsigned long long>(raw)
                                           : static_cast<unsigned long long>(raw);
    const unsigned long long whole = mag / Currency::Scale;

    // Padded to four digits: 0.05 leaves 500, which must read "0500" and not "5".
    QString frac = QStringLiteral("%1").arg(mag % Currency::Scale, 4, 10, QLatin1Char('0'));
    frac = maxDec <= 4 ? frac.left(maxDec) : frac + QString(maxDec - 4, u'0');
    while (frac.size() > minDec && frac.endsWith(u'0'))
        frac.chop(1);

    // Without a "0" before the point a zero whole part disappears, so 0.5 under "#.0" prints ",5".
    QString digits = whole == 0 && minInt == 0 ? QString() : QString::number(whole);
    if (digits.size() < minInt)
        digits = QString(minInt - digits.size(), u'0') + digits;
    QString text;
    if (grouping) {
        for (qsizetype i = 0; i < digits.size(); ++i) {
            // A separator goes where the digits left are a multiple of three: 1234567 gets one
            // with six left and one with three left.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                text += u'.';
            text += digits[i];
        }
    } else {
        text = digits;
    }
    if (!frac.isEmpty())
        text += u',' + frac;
    // The sign comes from the rounded amount, so -0.001 under "0.00" prints "0,00" without a
    // minus.
    if (raw < 0)
        text.prepend(u'-');
    return text;
}

QString formatValue(const Value& value, const QString& mask)
{
    if (auto s = std::get_if<QString>(&value))
        return *s;
    if (auto c = std::get_if<Currency>(&value))
        return mask.isEmpty() ? c->format(2) : formatNumber(*c, mask);
    if (auto i = std::get_if<std::int64_t>(&value)) {
        // Whole numbers beyond what Currency holds print plainly.
        if (mask.isEmpty() || std::llabs(*i) > 900'000'000'000'000LL)
            return QString::number(*i);
        return formatNumber(Currency::fromUnits(*i), mask);
    }
    if (auto d = std::get_if<double>(&value)) {
        // These values would make toMoney() throw, so they print with up to 15 significant digits
        // instead.
        if (mask.isEmpty() || !std::isfinite(*d) || std::fabs(*d) > 9e14)
            return QString::number(*d, 'g', 15).replace(u'.', u',');
        return formatNumber(toMoney(*d), mask);
    }
    if (auto d = std::get_if<QDate>(&value))
        return d->toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mask);
    if (auto t = std::get_if<QDateTime>(&value))
        return t->toString(mask.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm") : mask);
    return {};
}

QString valueText(const Value& value)
{
    return formatValue(value);
}

Currency toMoney(const Value& value)
{
    if (auto c = std::get_if<Currency>(&value))
        return *c;
    if (auto i = std::get_if<std::int64_t>(&value))
        return Currency::fromUnits(*i);
    if (auto d = std::get_if<double>(&value)) {
        // Checked before llrint(), whose result is unspecified when out of range; 9e14 times the
        // scale still fits in 64 bits. A tie such as 0.03125 scales to 312.5 and becomes 312.
        if (!std::isfinite(*d) || std::fabs(*d) > 9e14)
            throw ReportError(QStringLiteral("Valor %1 fora da faixa de valores monetários.").arg(*d));
        // The default rounding mode rounds ties to even.
        return Currency::fromRaw(std::llrint(*d * double(Currency::Scale)));
    }
    if (isNull(value))
        return {};
    throw ReportError(QStringLiteral("\"%1\" não é um valor numérico.").arg(valueText(value)));
}

double toNumber(const Value& value)
{
    if (auto d = std::get_if<double>(&value))
        return *d;
    if (auto c = std::get_if<Currency>(&value))
        return c->toDouble();
    // Whole numbers beyond 2^53 may lose their last digits as a double.
    if (auto i = std::get_if<std::int64_t>(&value))
        return double(*i);
    if (isNull(value))
        return 0;
    throw ReportError(QStringLiteral("\"%1\" não é um valor numérico.").arg(valueText(value)));
}

} // namespace report
