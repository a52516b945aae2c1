/*
 * Checks the product or supplier code in a field and shows the outcome in the window itself, as a
 * refusal on the field or as a name in the label.
 */
#include "registers/StockFields.h"

#include "kit/FieldRules.h"
#include "registers/ProductRules.h"

#include <QLabel>

namespace stockfields {

std::optional<QString> leftProductCode(HouseDialog& form, QLineEdit* field, const QString& caption)
{
    if (field->text().trimmed().isEmpty())
        return std::nullopt;
    // The rules run before formatting, so a refused text stays in the field as typed.
    if (const QString refusal = fieldrules::refusal(field, caption); !refusal.isEmpty()) {
        form.refuse(field, refusal);
        return std::nullopt;
    }
    const QString code = FormatProductCode(field->text());
    field->setText(code);
    return code;
}

SupplierLook showSupplier(HouseDialog& form, fb::Connection& db, QLineEdit* code, QLabel* name,
                          const QString& readFailure)
{
    const QString typed = code->text().trimmed();
    if (typed.isEmpty()) {
        name->clear();
        return SupplierLook::Empty;
    }
    bool ok = false;
    const int number = typed.toInt(&ok);
    std::optional<QString> found;
    // A text that is no int, such as 99999999999, skips the read and ends as not found. A failed
    // read returns here, leaving the old name standing.
    if (ok && !form.guarded(readFailure, [&] { found = stockmovement::supplierName(db, number); }))
        return SupplierLook::Unread;
    if (!found) {
        name->clear();
        form.refuse(code, stockmovement::kSupplierNotFound);
        return SupplierLook::NotFound;
    }
    name->setText(found->trimmed());
    return SupplierLook::Shown;
}

} // namespace stockfields
