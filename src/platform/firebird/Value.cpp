#include "platform/firebird/Value.h"

#include "platform/firebird/Error.h"


#include <cmath>

namespace fb {

namespace {

// Gives 1 for zero or a negative `n`. The largest power that fits 64 bits is 10^18, so a scale
// must not exceed 18.
std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::int64_t Value::toLongLong() const
{
    if (isNull())
        return 0;
    if (auto d = decimal()) {
        if (d->scale <= 0)
            return d->value * pow10(-d->scale);
        // A remainder means a fraction would be lost: 1500 at scale 2 gives 15, while 1550 at
        // scale 2 (15.50) throws.
        if (d->value % pow10(d->scale) != 0)
            throw Error(QStringLiteral("Valor %1 não é um número inteiro.").arg(toString()));
        return d->value / pow10(d->scale);
    }
    if (auto d = std::get_if<double>(&m_v)) {
        // NaN also ends here, because it compares unequal to itself.
        if (std::trunc(*d) != *d)
            throw Error(QStringLiteral("Valor %1 não é um número inteiro.").arg(*d));
        return std::int64_t(*d);
    }
    if (auto s = std::get_if<QString>(&m_v)) {
        bool ok = false;
        const qlonglong v = s->trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("\"%1\" não é um número inteiro válido.").arg(*s));
        return v;
    }
    if (auto b = std::get_if<bool>(&m_v))
        return *b ? 1 : 0;
    throw Error(QStringLiteral("Valor não numérico onde se esperava um número inteiro."));
}

int Value::toInt() const
{
    return int(toLongLong());
}

Currency Value::toCurrency() const
{
    if (isNull())
        return {};
    if (auto d = decimal())
        return Currency::fromScaled(d->value, d->scale);
    if (auto d = std::get_if<double>(&m_v)) {
        // Floating columns: round the binary value to four decimals through its
        // decimal text, so 0.1 reads as 0,1 and not as its binary neighbour.
        auto c = Currency::parse(QString::number(*d, 'f', 4));
        if (!c)
            throw Error(QStringLiteral("Valor %1 fora da faixa de valores monetários.").arg(*d));
        return *c;
    }
    if (auto s = std::get_if<QString>(&m_v)) {
        auto c = Currency::parse(*s);
        if (!c)
            throw Error(QStringLiteral("\"%1\" não é um valor válido.").arg(*s));
        return *c;
    }
    throw Error(QStringLiteral("Valor não numérico onde se esperava um valor monetário."));
}

double Value::toDouble() const
{
    if (isNull())
        return 0.0;
    // One of the two powers is 1, depending on the sign of the scale: 1234 at scale 2 is 1234 /
    // 100 * 1 = 12.34, and 3 at scale -2 is 3 / 1 * 100 = 300.
    if (auto d = decimal())
        return double(d->value) / double(pow10(d->scale > 0 ? d->scale : 0)) *
               double(pow10(d->scale < 0 ? -d->scale : 0));
    if (auto d = std::get_if<double>(&m_v))
        return *d;
    if (auto s = std::get_if<QString>(&m_v)) {
        bool ok = false;
        const double v = s->trimmed().toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("\"%1\" não é um número válido.").arg(*s));
        return v;
    }
    throw Error(QStringLiteral("Valor não numérico onde se esperava um número."));
}

QString Value::toString() const
{
    if (isNull())
        return {};
    if (auto d = decimal()) {
        if (d->scale <= 0)
            return QString::number(d->value * pow10(-d->scale));
        // Sign and magnitude are split because -5 at scale 2 has a whole part of 0, which would
        // lose the minus: mag 5, div 100 gives "-", "0" and "05", so "-0.05". Negating as unsigned
        // also covers the smallest 64-bit value, which has no positive counterpart.
        const bool neg = d->value < 0;
        const unsigned long long mag = neg ? 0ull - static_cast<unsigned long long>(d->value)
                                           : static_cast<unsigned long long>(d->value);
        const auto div = static_cast<unsigned long long>(pow10(d->scale));
        return (neg ? QStringLiteral("-") : QString()) + QString::number(mag / div) + u'.' +
               QString::number(mag % div).rightJustified(d->scale, u'0');
    }
    if (auto d = std::get_if<double>(&m_v))
        return QString::number(*d, 'g', 15);
    if (auto s = std::get_if<QString>(&m_v))
        return *s;
    if (auto d = std::get_if<QDate>(&m_v))
        return d->toString(QStringLiteral("yyyy-MM-dd"));
    if (auto t = std::get_if<QTime>(&m_v))
        return t->toString(QStringLiteral("HH:mm:ss"));
    if (auto t = std::get_if<QDateTime>(&m_v))
        return t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (auto b = std::get_if<QByteArray>(&m_v))
        return QString::fromUtf8(*b);
    if (auto b = std::get_if<bool>(&m_v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QDate Value::toDate() const
{
    if (auto d = std::get_if<QDate>(&m_v))
        return *d;
    if (auto t = std::get_if<QDateTime>(&m_v))
        return t->date();
    if (isNull())
        return {};
    throw Error(QStringLiteral("Valor \"%1\" não é uma data.").arg(toString()));
}

QTime Value::toTime() const
{
    if (auto t = std::get_if<QTime>(&m_v))
        return *t;
    if (auto t = std::get_if<QDateTime>(&m_v))
        return t->time();
    if (isNull())
        return {};
    throw Error(QStringLiteral("Valor \"%1\" não é uma hora.").arg(toString()));
}

QDateTime Value::toDateTime() const
{
    if (auto t = std::get_if<QDateTime>(&m_v))
        return *t;
    // Midnight is given in UTC to match how timestamps are held, so no local time zone can shift
    // the day.
    if (auto d = std::get_if<QDate>(&m_v))
        return QDateTime(*d, QTime(0, 0), Qt::UTC);
    if (isNull())
        return {};
    throw Error(QStringLiteral("Valor \"%1\" não é data e hora.").arg(toString()));
}

// Anything but a byte value goes through its text form, encoded as UTF-8; null gives an empty
// array.
QByteArray Value::toBytes() const
{
    if (auto b = std::get_if<QByteArray>(&m_v))
        return *b;
    return toString().toUtf8();
}

bool Value::operator==(const Value& o) const
{
    // Decimals compare by amount, not by form: 150 at scale 2 and 15 at scale 1 both become 150 at
    // scale 2. Taking the larger scale keeps both exponents from going negative. A decimal does
    // not equal a double or a text of the same amount.
    if (auto a = decimal()) {
        auto b = o.decimal();
        if (!b)
            return false;
        const int s = std::max(a->scale, b->scale);
        return a->value * pow10(s - a->scale) == b->value * pow10(s - b->scale);
    }
    if (m_v.index() != o.m_v.index())
        return false;
    // Two nulls are equal here, unlike in SQL. The byte comparison is needed for binary values,
    // since different invalid UTF-8 sequences can decode to the same replacement characters.
    return toString() == o.toString() && toBytes() == o.toBytes();
}

Columns::Columns(QStringList names) : m_names(std::move(names))
{
    for (int i = 0; i < m_names.size(); ++i) {
        const QString key = m_names[i].toUpper();
        // With duplicate names, or names that differ in case alone, the first column wins; the
        // later one is reachable by position.
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

int Columns::indexOf(const QString& name) const
{
    return m_index.value(name.toUpper(), -1);
}

const Value& Row::operator[](const QString& column) const
{
    // A default-constructed row has no columns, so a look-up there fails like an unknown name.
    const int i = m_columns ? m_columns->indexOf(column) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado.").arg(column));
    // Not range-checked: the row must hold a value for each of its columns.
    return m_values[size_t(i)];
}

bool Row::has(const QString& column) const
{
    return m_columns && m_columns->indexOf(column) >= 0;
}

// Replaces the value of an existing column and cannot add one, because the column list is shared
// with other rows.
void Row::set(const QString& column, const Value& v)
{
    const int i = m_columns ? m_columns->indexOf(column) : -1;
    if (i < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado.").arg(column));
    m_values[size_t(i)] = v;
}

} // namespace fb
