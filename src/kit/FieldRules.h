#pragma once

#include "store/ColumnRules.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLineEdit;

namespace fieldrules {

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
// The years a date field takes: any other year is a slip of the keys,
// refused when the field is read, never stored.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2099;

// A date field over "  /  /    ". A digit typed at the start of the day, the
// month or the year begins that piece afresh, so a whole date typed over a
// selected or partly filled field gives that date; "/" closes a piece of one
// digit ("1/" is the 1st) and is passed over where the field put it already.
// Keys typed at the end of a whole date, once it was left or given back,
// begin the next date: they never add to its year.
// Enter gives returnPressed on an empty field as on a whole date (either
// year). Keys that make no date (half a date, an impossible one, a year out
// of kFirstYear..kLastYear) are refused naming the field and kept: Enter gives
// the field back, Tab goes on and tells it; whoever reads the field refuses it too.
void makeDateEntry(QLineEdit* field);
// A date editor typed the same way: keys from its day (as it is entered)
// type a date afresh, keys from its month or year retype that piece unless
// they make a whole date; the date follows the keys as soon as they make one it takes
// (kFirstYear to kLastYear); Tab leaves it whole; leaving it with keys that
// make no such date refuses them naming the field (its accessible name, else
// its caption), Enter keeping them in the field.
void makeDateEntry(QDateEdit* edit);

// The whole number a field holds as typed ("50,0" and " 50 " are 50); nothing
// when it is empty, no number or has a fraction.
std::optional<std::int64_t> wholeNumber(const QLineEdit* field);

// The text of a date field without its mask's blanks, "" when nothing was typed.
QString dateText(const QLineEdit* field);

} // namespace fieldrules
