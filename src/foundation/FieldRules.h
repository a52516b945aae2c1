#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QValidator>

#include <optional>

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

// Why a field's text cannot be stored, naming the field by its caption; empty when it can.
QString textRefusal(const QString& caption, const QString& text, int length);
// Why a number cannot be stored in a column of that shape; empty when it can.
QString numberRefusal(const QString& caption, const Currency& value, const ColumnShape& shape);

// The width, in pixels, a field needs to show `characters` characters in its
// font: as wide as upper-case letters and digits are on average, or, with a
// `sample`, as wide as that character ('0' for figures).
int widthFor(const QLineEdit* field, int characters, QChar sample = {});

// A text field holds its column's number of characters (not UTF-16 units) and is wide enough to show them.
void makeTextField(QLineEdit* field, int length);
// A number field takes only what its column can hold: digits (grouped by
// dots or not), one decimal comma and at most the column's decimals; a minus
// sign only where `negative`. The dot of the numeric keypad is left to the
// form (the house dialog turns it into the comma).
void makeNumberField(QLineEdit* field, const ColumnShape& shape, bool negative = false);
// A date field: digits fill the day, the month and the year over "  /  /    ".
void makeDateEntry(QLineEdit* field);

// The text of a date field without its mask's blanks, "" when nothing was typed.
QString dateText(const QLineEdit* field);

} // namespace fieldrules

// Typing into a number field: only what a number of that shape can become.
class NumberFieldValidator : public QValidator {
public:
    NumberFieldValidator(const ColumnShape& shape, bool negative, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    int m_integerDigits;
    int m_decimals;
    bool m_negative;
};

// Typing into a text field: at most `length` characters, counted as the database counts them.
class TextLengthValidator : public QValidator {
public:
    TextLengthValidator(int length, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    int m_length;
};
