#pragma once

#include "registers/GridStock.h"

#include <optional>

namespace fb {
class Connection;
}
class QString;
class QWidget;

// "Consulta Grade Estoque" for the product, for windows outside the registers
// (the billing screen): the cell picked with its titles, or nothing when the
// window was closed without one. A database error is shown and picks nothing.
std::optional<GridPick> pickGridCell(fb::Connection& db, const QString& code, QWidget* parent);
