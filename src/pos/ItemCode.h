#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <cstdint>
#include <optional>

// What the operator typed or scanned into the billing screen's code field,
// classified without touching the database or any widget. The screen does the
// look-ups and the dialogs; this only decides which of them the text asks for.
namespace itemcode {

// Product codes are VARCHAR(14); a longer code cannot exist, so it is refused
// rather than cut (a cut code could name another product).
inline constexpr int MaxCodeLength = 14;
// What names a product at the till: its code, or its barcode (VARCHAR(16)).
inline constexpr int MaxItemLength = 16;

enum class Kind {
    Empty,        // nothing typed, or a number equal to zero: the field is emptied
    Product,      // barcode or product code, possibly with a quantity
    Kit,          // "/" + kit code
    Order,        // "*" + number of a programmed order or quote to bill
    Return,       // "DEV#" + product code, possibly with a quantity
    ServiceOrder, // backslash + service-order number
    ScaleLabel,   // 13-digit label of a label scale (company layout)
    Invalid,      // malformed: `error` says why, nothing is looked up
};

enum class LabelValue { PriceCents, WeightGrams };

struct ScaleLabel {
    QString productCode;    // as cut from the label, 4 to 6 digits
    QString lookupCode;     // the same written with at least six digits
    LabelValue valueKind = LabelValue::PriceCents;
    std::int64_t value = 0; // positions 8 to 12: cents or grams
};

struct Entry {
    Kind kind = Kind::Empty;
    QString typed;   // the typed text, trimmed
    // Product/Return: the code for the code look-up ("000000" mask for whole numbers).
    // Kit: the kit code. ScaleLabel: the label's product code (six digits).
    QString code;
    // Product/Return: the text for the barcode look-up. Kept as typed, because
    // barcodes may start with zeros that the code mask would drop.
    QString barcode;
    std::optional<Currency> quantity; // from "quantity*code"; absent means the field's own
    std::int64_t number = 0;          // Order and ServiceOrder
    std::optional<ScaleLabel> label;  // ScaleLabel
    QString error;                    // Invalid: message for the operator
};

// Which scale labels the company decodes (EMPRESA.USARBALANCA, EMPRESA.CONFIGBALANCA).
struct LabelSettings {
    bool enabled = false;
    int layout = 0;
};

// USARBALANCA: every value but "N" turns the company rule on; CONFIGBALANCA:
// an empty value is layout 0.
LabelSettings labelSettings(const QString& usarBalanca, std::optional<int> configBalanca);

// A whole number (digits only) written with at least six digits, leading zeros
// first ("123" -> "000123"); any other text only trimmed.
QString normalizeCode(const QString& text);

// True for a text made of digits only.
bool isWholeNumber(const QString& text);

// Classifies the code field's text. Never looks anything up.
Entry parseItemCode(const QString& text, const LabelSettings& labels);

// True when the text has the shape of a scale label: 13 digits, the first "2".
bool looksLikeScaleLabel(const QString& text);

struct LabelResult {
    std::optional<ScaleLabel> label;
    QString error;
};

// Company rule: cuts the label by layout 0 to 5.
LabelResult decodeScaleLabel(const QString& text, int layout);

// Product rule, for a 13-digit code that is itself a product flagged as a
// label (ETIQUETA = "S"): code in positions 2-5 and a weight, whatever the layout.
LabelResult decodeProductLabel(const QString& text);

struct LabelLine {
    std::optional<Currency> quantity; // three decimals at most
    Currency unitPrice;
    Currency amount;                  // what the label charges, in cents
    QString error;
};

// The line a decoded label implies at the product's unit price: a weight gives
// the quantity in kilograms; a price gives quantity = price on the label / unit price.
LabelLine labelLine(const ScaleLabel& label, Currency unitPrice);

} // namespace itemcode
