#pragma once

#include "platform/money/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace fb {

// An exact decimal as the engine holds NUMERIC, INTEGER and BIGINT values:
// `value` × 10^-scale.
struct Decimal {
    std::int64_t value = 0;
    int scale = 0;
};

// One column value, read from or bound to a statement. Numbers keep their
// exact scaled form; only FLOAT and DOUBLE PRECISION columns arrive as double.
class Value {
public:
    Value() = default;
    Value(int v) : m_v(Decimal{v, 0}) {}
    Value(std::int64_t v) : m_v(Decimal{v, 0}) {}
    Value(long long v) : m_v(Decimal{std::int64_t(v), 0}) {}
    Value(Decimal v) : m_v(v) {}
    Value(Currency v) : m_v(Decimal{v.raw(), 4}) {}
    Value(double v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const QDate& v) : m_v(v) {}
    Value(const QTime& v) : m_v(v) {}
    Value(const QDateTime& v) : m_v(v) {}
    Value(const QByteArray& v) : m_v(v) {}
    Value(bool v) : m_v(v) {}

    static Value null() { return {}; }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isDecimal() const { return std::holds_alternative<Decimal>(m_v); }
    bool isDouble() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isDate() const { return std::holds_alternative<QDate>(m_v); }
    bool isTime() const { return std::holds_alternative<QTime>(m_v); }
    bool isTimestamp() const { return std::holds_alternative<QDateTime>(m_v); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }

    const Decimal* decimal() const { return std::get_if<Decimal>(&m_v); }

    // Conversions. Null gives 0, an empty text or an invalid date; a value that
    // cannot be converted (a text that is not a number, a fraction asked for as an
    // integer) throws fb::Error rather than passing for 0.
    std::int64_t toLongLong() const;
    int toInt() const;
    Currency toCurrency() const;
    double toDouble() const;
    QString toString() const;
    QDate toDate() const;
    QTime toTime() const;
    // Timestamps are wall-clock values without a zone, held as UTC QDateTime.
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, Decimal, double, QString, QDate, QTime, QDateTime, QByteArray, bool> m_v;
};

// A named statement parameter (":NAME" in the statement text).
struct Param {
    QString name;
    Value value;
};
using Params = std::vector<Param>;

// Column names of a result, shared by its rows; look-up ignores case.
class Columns {
public:
    explicit Columns(QStringList names);
    const QStringList& names() const { return m_names; }
    int indexOf(const QString& name) const; // -1 when absent
    int size() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QHash<QString, int> m_index;
};

class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    // Throws fb::Error naming the column when it is not in the result.
    const Value& operator[](const QString& column) const;
    const Value& at(int index) const { return m_values.at(size_t(index)); }
    bool has(const QString& column) const;
    int size() const { return int(m_values.size()); }
    const Columns& columns() const { return *m_columns; }
    void set(const QString& column, const Value& v);

private:
    std::shared_ptr<const Columns> m_columns;
    std::vector<Value> m_values;
};

using Rows = std::vector<Row>;

} // namespace fb
