#pragma once

#include "kit/HouseDialog.h"
#include "registers/StockMovement.h"

#include <QLineEdit>
#include <QString>

#include <optional>

class QLabel;

namespace fb {
class Connection;
}

// The product and supplier fields that the windows entering goods (incoming
// invoice, its lines, purchase orders, kits) check and look up alike.
namespace stockfields {

// The code of a product field being left, as products are kept, put back in
// the field; none when the field is empty or refuses what it holds (the
// refusal shown, naming `caption`).
std::optional<QString> leftProductCode(HouseDialog& form, QLineEdit* field, const QString& caption);

// `code`'s product with its name shown in `name`; none when the read failed
// (shown as `readFailure`) or there is no such product (`name` cleared and
// the code field refused).
template <class NameField>
std::optional<stockmovement::Product> showProduct(HouseDialog& form, fb::Connection& db, const QString& code,
                                                  QLineEdit* codeField, NameField* name, const QString& readFailure)
{
    std::optional<stockmovement::Product> p;
    if (!form.guarded(readFailure, [&] { p = stockmovement::product(db, code); }))
        return std::nullopt;
    if (!p) {
        name->clear();
        form.refuse(codeField, stockmovement::kProductNotFound);
        return std::nullopt;
    }
    name->setText(p->name.trimmed());
    return p;
}

enum class SupplierLook { Empty, Shown, NotFound, Unread };
// The supplier whose code is typed in `code`, its name shown in `name`:
// an empty code clears the name; a code of no supplier clears it too and is
// refused on the field.
SupplierLook showSupplier(HouseDialog& form, fb::Connection& db, QLineEdit* code, QLabel* name,
                          const QString& readFailure);

} // namespace stockfields
