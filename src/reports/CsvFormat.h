#pragma once

#include "platform/firebird/Value.h"

#include <QChar>
#include <QString>

// How one value of a result is written in a CSV file a spreadsheet opens
// directly: the column's type decides the form (texts always quoted, dates as
// dd/mm/yyyy, numbers in their plain exact form with the decimal separator
// given), and a value that a reader could split or trim is quoted.
namespace csv {

// The engine hands each column's type over with its value, so the value
// itself tells which rule applies; a null is an empty field whatever its column.
QString field(const fb::Value& value, QChar decimalPoint);

// A column name on the header line: always quoted.
QString header(const QString& name);

// Inner double quotes doubled; enclosed in quotes when `always`, or when the
// text holds ";", a quote, CR or LF, or starts or ends with a blank or a
// control character.
QString quoted(const QString& text, bool always);

// An exact decimal without thousands marks and without trailing zeros after
// the separator: 125000 with scale 4 is "12,5", 7 with scale 0 is "7".
QString plainNumber(const fb::Decimal& number, QChar decimalPoint);

} // namespace csv
