#pragma once

#include "platform/money/Currency.h"
#include "registers/GridText.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// A new product's first ledger rows, "Estoque Inicial": one for a plain
// product, one per grid cell for a grid product.
namespace initialstock {

inline const QString kHistory = QStringLiteral("Estoque Inicial");
inline const QString kNotANumber = QStringLiteral("    valor tem quer ser numerico      ");

// Whether the register should ask for it: the product has no ledger row yet
// and its code is a number.
bool wanted(fb::Connection& db, const QString& code);

// The typed quantity, or nothing (and the dialog keeps asking) for a text
// that is not a number.
std::optional<Currency> quantityOf(const QString& typed);

void writePlain(fb::Connection& db, const QString& code, Currency quantity, const QDate& day);

// Every cell's row in one transaction: all of them are written, or none.
void writeGrid(fb::Connection& db, const QString& code, const std::vector<gridtext::Sheet::Quantity>& cells,
               const QDate& day);

} // namespace initialstock
