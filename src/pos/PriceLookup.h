#pragma once

#include "platform/money/Currency.h"
#include "store/NamedStatement.h"
#include "store/SearchStatements.h"

#include <QString>

#include <vector>

namespace fb {
class Connection;
}

// The till's price look-up ("Consulta Preços"): what the products whose code,
// name or barcode holds a text cost.
namespace pos {

// One row of the price look-up.
struct PriceLookupRow {
    QString codigo;
    QString nome;
    Currency valor;
};
// The first 50 products, by name, whose code holds `text`; when none, whose
// name holds it; when none, whose barcode holds it. An empty text lists the
// first 50 by name. Wildcards typed are taken literally.
std::vector<PriceLookupRow> lookUpPrices(fb::Connection& db, const QString& text);
// The same look-up as a search run by code, for a BackgroundSearch: it gives
// up between its statements when a newer text is typed. Rows of CODIGO, NOME, VALOR.
SearchStatement priceLookUpSearch(const QString& text);
std::vector<PriceLookupRow> priceLookupRows(const fb::Rows& rows);
namespace pricelookup {
StatementList statements();
} // namespace pricelookup

} // namespace pos
