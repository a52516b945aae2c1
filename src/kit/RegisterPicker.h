#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace fb {
class Connection;
}
class QAbstractButton;
class QLineEdit;
class QWidget;

// The "..." button beside a cash-register number field. The picker opens on
// F2 in the field or on the button (Space when it has the focus); Enter in
// the field moves on past the button, never into the picker. A picker closed
// without a choice leaves the field as it was; either way the field has the
// focus afterwards, its text selected.
namespace registerpicker {

// Asks for a register; nothing when the operator chose none.
using Chooser = std::function<std::optional<int>(QWidget* parent)>;

// ".: Ver Caixas :." on `terminal`'s registers.
Chooser verCaixa(fb::Connection& db, int terminal);

// `enterMovesOn` false leaves Enter in the field to the form (a form that
// runs its report on Enter).
void attach(QLineEdit* field, QAbstractButton* button, Chooser choose, bool enterMovesOn = true);

// Enter in `field` moves on past `button`, the "..." that follows it in the
// Tab order, as the operator typing field after field expects.
void enterPassesOver(QLineEdit* field, QAbstractButton* button);

} // namespace registerpicker
