#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <optional>

struct SchemaDef;

// What a field may hold, taken from its column: a text's length in
// characters, a number's digits and decimals. Every register's fields get
// these rules from the schema, never from sizes written again in the form.
struct ColumnShape {
    enum class Kind { Text, Number, Date, Other };
    Kind kind = Kind::Other;
    int length = 0;    // characters of a CHAR/VARCHAR column
    int precision = 0; // digits of a number column
    int scale = 0;     // of which decimals

    // "VARCHAR(16)", "NUMERIC(18,4)", "DECIMAL(12,2)", "DOUBLE PRECISION", "DATE", ...
    static ColumnShape ofType(const QString& type);
    int integerDigits() const { return precision - scale; }
};

// The shape of a column of the main database; throws fb::Error for a table or
// column the schema does not have.
ColumnShape columnShape(const QString& table, const QString& column);
ColumnShape columnShape(const SchemaDef& schema, const QString& table, const QString& column);

namespace fieldrules {

// Characters as the database counts them: one for an emoji, not two UTF-16 units.
int characterCount(const QString& text);
// The first character the store cannot keep, or nothing. Names and titles go
// to the database and from there to receipts, labels and the scale, all in
// Windows-1252: a character outside it would come back as "?".
std::optional<QString> firstUnstorable(const QString& text);
// Whether a value compared with a text column of `length` characters can be
// equal to (or found in) it: a longer one cannot, and binding it there would
// make the engine refuse the statement.
bool fitsLength(const QString& value, int length);
bool fitsColumn(const QString& value, const QString& table, const QString& column);

// Why a field's text cannot be stored, naming the field by its caption; empty
// when it can. Blanks around the text do not count: they are never stored.
QString textRefusal(const QString& caption, const QString& text, int length);
// Why a number cannot be stored in a column of that shape, naming the field:
// a whole part the column cannot hold, more decimals than it keeps (a whole
// number keeps none), or a negative one where `negative` is not allowed.
// Empty when it can: the number is then stored exactly as typed.
QString numberRefusal(const QString& caption, const Currency& value, const ColumnShape& shape, bool negative = false);
// The same for the text of a number field; empty is zero, and a text that is
// no number is refused as "O valor de <caption> não é um número válido.".
QString typedNumberRefusal(const QString& caption, const QString& typed, const ColumnShape& shape,
                           bool negative = false);

} // namespace fieldrules
