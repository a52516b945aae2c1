#pragma once

#include "platform/money/Currency.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

// The banded report engine. Every position and size is in report pixels:
// 1/96 inch, the page as it would be at 100 % zoom.
namespace report {

// A failure of the engine (a bad column name, a file that cannot be written);
// the text is meant for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    double marginMm = 10;

    // The whole sheet.
    QSizeF pageSize() const;
    double margin() const;
    // Width of every band: the printable width, whole pixels (740 for Letter portrait).
    int bandWidth() const;
    // Height available to bands on one page.
    double bodyHeight() const;
};

// One value of a report row. Money is Currency, never double.
using Value = std::variant<std::monostate, QString, std::int64_t, double, Currency, QDate, QDateTime>;

bool isNull(const Value& v);
bool isNumeric(const Value& v);

// The rows a report prints: plain values under named columns (names match
// without regard to case).
class Table {
public:
    Table() = default;
    explicit Table(QStringList columns);

    const QStringList& columns() const { return m_columns; }
    // -1 when there is no such column.
    int columnIndex(const QString& name) const;
    // Throws ReportError naming the column when there is none.
    int requireColumn(const QString& name) const;

    // The row must have one value per column.
    void addRow(std::vector<Value> row);
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const std::vector<Value>& row(int index) const { return m_rows.at(size_t(index)); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    std::vector<std::vector<Value>> m_rows;
};

enum class Align { Left, Center, Right };

struct Font {
    QString family = QStringLiteral("Arial");
    double points = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;
};

// The mask every money value is printed with.
inline const QString kMoneyMask = QStringLiteral("#,##0.00");

// A number as the report prints it, by a mask of the kind "#,##0.00",
// "#,##0.###", "0.###", "#,##0" or "000000": "," groups thousands, "0" is a
// digit always shown, "#" one shown only when it is not a trailing zero. pt-BR
// separators (1.234,5). Rounding is half away from zero.
QString formatNumber(Currency value, const QString& mask);
// Any value by a mask: numbers as above (money through Currency::format), dates
// by a Qt date pattern ("dd/MM/yyyy" when the mask is empty), text as it is.
QString formatValue(const Value& value, const QString& mask = {});
// The plain text of a value, for keys and exports.
QString valueText(const Value& value);

// A value as money: Currency as it is, whole numbers as units, a floating
// value rounded to the nearest ten-thousandth (ties to even), null as zero.
// Text throws ReportError: a report never takes a word for zero.
Currency toMoney(const Value& value);
// A value as a floating quantity; null is zero, text throws ReportError.
double toNumber(const Value& value);

} // namespace report
