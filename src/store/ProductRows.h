#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// Product, product-group and supplier-name rows as the register look-ups, the
// size-and-colour grid and the scale item file read them. A product's stock
// is StockBalance's; a search by name is ProductNameIndex's.
namespace productrows {

std::optional<QString> productName(fb::Connection& main, const QString& code);
std::optional<Currency> productCost(fb::Connection& main, const QString& code);
std::optional<QString> supplierName(fb::Connection& main, std::int64_t code);

struct GridProduct {
    QString codigo;
    QString nome;
    QString gradeCol; // the grid's column titles
    QString gradeRow; // its row titles
};
std::optional<GridProduct> gridProduct(fb::Connection& main, const QString& code);

struct PricedProduct {
    QString codigo;
    QString nome;
    std::optional<Currency> valor; // absent when the product has no price
};
// Every product by code, or those of one group.
std::vector<PricedProduct> pricedProducts(fb::Connection& main, std::optional<int> group);

struct ProductGroup {
    std::int64_t codigo = 0;
    QString nome;
};
std::vector<ProductGroup> productGroups(fb::Connection& main);

// ID and name of every product, by code; `rename` writes one product's name
// (the customers': customers::names).
struct NamedRow {
    std::int64_t id = 0;
    QString nome;
};
std::vector<NamedRow> names(fb::Connection& main);
// Waits for another terminal holding the row; given up, RowLockedError naming
// the product by code, the name left as it was.
void rename(fb::Connection& main, std::int64_t id, const QString& name);

StatementList statements();

} // namespace productrows
