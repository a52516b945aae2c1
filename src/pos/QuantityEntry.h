#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace fb {
class Connection;
}

// What the billing screen's quantity field needs to know of the product in
// the code field, and the texts it shows. Values are bound; no widgets here.
namespace quantityentry {

struct QuantityProduct {
    bool weighed = false; // BALANCA = "S"
    QString unit;         // UNIDADE, trimmed and in upper case
    Currency boxContent;  // CAIXA: what one box holds
};

// The registered product a code field text stands for: a return ("DEV#")
// stands for its product; kits, service orders and empty codes for none.
QString productCodeOf(const QString& codeField);

std::optional<QuantityProduct> findQuantityProduct(fb::Connection& db, const QString& codeField);

// "Caixa contendo 2,500m2" + 14 blanks + LF CR + "Quant Solicitada 6,000m2"
// + LF CR + "Arredondado para 3 Caixa".
QString boxMessage(Currency boxContent, Currency requested, std::int64_t boxes);

// A quantity as the field takes it after box rounding ("7,5", "5").
QString boxQuantityText(Currency quantity);

// "V" (any case, blanks ignored) in the quantity field means: go to the price
// with quantity 1.
bool isGoToPrice(const QString& quantityText);

StatementList statements();

} // namespace quantityentry
