/*
 * Takes a product's opening stock from the typed text to the ledger, one transaction per product,
 * and has the stock balance fold that product once the rows are written.
 */
#include "registers/InitialStock.h"

#include "platform/firebird/Connection.h"
#include "registers/Quantity.h"
#include "store/StockBalance.h"
#include "store/StockLedger.h"

namespace initialstock {

bool wanted(fb::Connection& db, const QString& code)
{
    // The parse comes first, so a code that is not a number is turned down without a query.
    return parseQuantity(code).has_value() && !stockbalance::hasRows(db, code);
}

std::optional<Currency> quantityOf(const QString& typed)
{
    return parseQuantity(typed);
}

void writePlain(fb::Connection& db, const QString& code, Currency quantity, const QDate& day)
{
    db.inTransaction([&](fb::Transaction& t) {
        stockledger::append(t, {.codigo = code, .data = day, .historico = kHistory, .entrada = quantity});
    });
    stockbalance::foldWritten(db, {code});
}

void writeGrid(fb::Connection& db, const QString& code, const std::vector<gridtext::Sheet::Quantity>& cells,
               const QDate& day)
{
    db.inTransaction([&](fb::Transaction& t) {
        for (const auto& c : cells)
            stockledger::append(
                t, {.codigo = code, .data = day, .historico = kHistory, .entrada = c.quantity, .gcol = c.gcol, .grow = c.grow});
    });
    // Reached only when the transaction did not throw, so a failed write folds nothing.
    stockbalance::foldWritten(db, {code});
}

} // namespace initialstock
