#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLineEdit;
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
// Why what a field made by this kit holds cannot be stored, by its own rule
// (a number's shape and sign, a text's length); empty when it can, or when
// the field has no rule of the kit.
QString refusal(const QLineEdit* field, const QString& caption);

// The width, in pixels, a field needs to show `characters` characters in its
// font: as wide as upper-case letters and digits are on average, or, with a
// `sample`, as wide as that character ('0' for figures).
int widthFor(const QLineEdit* field, int characters, QChar sample = {});

// Every field of the kit takes each key as typed: nothing typed is dropped,
// cut or changed. What its column cannot hold is refused when the field is
// read (see refusal), naming the field; the focus is never held in it.

// A text field of a column of `length` characters, wide enough to show them.
void makeTextField(QLineEdit* field, int length);
// A number field of a column of that shape: a minus sign is a number's only
// where `negative`. A point stays a point: read as Currency::parse reads it.
void makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative = false);
// A whole number of up to `digits` digits (codes, counts, terminals).
void makeDigitsField(QLineEdit* field, int digits = 9, bool negative = false);
// A date field over "  /  /    ". A digit typed at the start of the day, the
// month or the year begins that piece afresh, so a whole date typed over a
// selected or partly filled field gives that date; "/" closes a piece of one
// digit ("1/" is the 1st) and is passed over where the field put it already.
// Enter gives returnPressed on an empty field as on a whole date (either year).
void makeDateEntry(QLineEdit* field);
// A date editor typed the same way: its date follows the keys as soon as they make a whole date.
void makeDateEntry(QDateEdit* edit);

// The whole number a field holds as typed ("50,0" and " 50 " are 50); nothing
// when it is empty, no number or has a fraction.
std::optional<std::int64_t> wholeNumber(const QLineEdit* field);

// The text of a date field without its mask's blanks, "" when nothing was typed.
QString dateText(const QLineEdit* field);

} // namespace fieldrules
