#pragma once

#include "platform/money/Currency.h"

#include <QString>

#include <functional>
#include <optional>

// The rules of the product register that need no database: how codes are
// written, which code comes next, what a save is refused for and what the
// editor derives from a product.

// Trimmed and upper-cased; a whole number is written with at least six
// digits ("000012"), longer numbers keep all theirs.
QString FormatProductCode(const QString& text);
// Barcodes are only trimmed and upper-cased.
QString FormatProductBarcode(const QString& text);

namespace productrules {

inline constexpr int kCodeLength = 14;

inline const QString kLastCodeNotNumeric =
    QStringLiteral(" Ultimo codigo não é numerico,\r\nimpossivel gerar codigo automatico \r\nuse a Opção \"ADCIONAR\" um codigo manual ");

// The code after the greatest all-digit code (nothing when there is none):
// that number plus one, "000000" format; or the message when it would no
// longer fit the column.
struct NextCode {
    QString code;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
NextCode nextCode(const std::optional<QString>& greatestNumericCode);

// Whether a text is all digits (the codes the automatic numbering counts).
bool isNumericCode(const QString& code);

// What the checks ask the register: does another product (any but ownId)
// hold this value, already normalised, as its code, or as its barcode?
struct Lookups {
    std::function<bool(const QString& value, qint64 ownId)> codeInUse;
    std::function<bool(const QString& value, qint64 ownId)> barcodeInUse;
};

struct Checked {
    QString code;     // normalised
    QString barcode;  // trimmed, upper-cased
    QString name;     // trimmed, upper-cased
    QString refusal;  // the warning that stops the save; empty when it may go on
    QString field;    // the column the refusal is about, where the user is taken back
    bool ok() const { return refusal.isEmpty(); }
};

// The save's checks, in the order and with the words the user knows.
Checked check(const QString& code, const QString& barcode, const QString& name, qint64 ownId, const Lookups& lookups);

// Cost and prices may be zero (the price is then asked at the sale) but
// never negative; the refusal names the field, or is empty.
struct Prices {
    Currency custo, valor, valor1, valor2;
};
QString priceRefusal(const Prices& prices);
// The column of the first negative one of them (CUSTO, VALOR, VALOR1, VALOR2); empty when none.
QString negativePriceColumn(const Prices& prices);

// "Margem": "0,00%" unless cost and price are both above zero.
QString marginText(Currency cost, Currency price);

// "quant p/caixa" is shown for the unit "CX" and can be typed into only
// while the product is being edited or created.
struct BoxField {
    bool visible;
    bool enabled;
};
BoxField boxField(const QString& unitText, bool editing);

} // namespace productrules
