#pragma once

#include "platform/firebird/Connection.h"
#include "store/NamedStatement.h"
#include "store/ProductNameIndex.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The statements of the search dialogs: products and the small registers
// (suppliers, payment forms, sellers); the customers' are customers::search's. Column and table names come
// from the program, never from the user; the typed text is always bound.

// A LIKE pattern that finds `text` anywhere in a column, with the wildcards
// and the escape character the user typed taken literally.
QString containsPattern(const QString& text);
// The condition "`column` matches the pattern bound as :P". The parameter is
// widened: with its escapes a pattern may be longer than the column.
QString containsCondition(const QString& column);

struct SearchStatement;
// A search that finds nothing without asking the engine: the text is longer than the column searched.
SearchStatement searchFindingNothing();

// A statement and its parameters; or, when `run` is set, a search done by
// code on the given connection, which gives up (nullopt) as soon as
// `cancelled` says a newer search was asked for.
struct SearchStatement {
    QString sql;
    fb::Params params;
    std::function<std::optional<fb::Rows>(fb::Connection&, const std::function<bool()>& cancelled)> run{};

    std::optional<fb::Rows> execute(fb::Connection& db, const std::function<bool()>& cancelled = {}) const
    {
        if (run)
            return run(db, cancelled);
        return db.query(sql, params);
    }
};

// The column the product search looks in, in the order of its choices
// "Nome", "Referencia", "Cod.Interno", "Cod.Barra".
enum class ProductSearchField { Nome = 0, Referencia, CodInterno, CodBarra };

// How many products one search lists, and in which order.
struct ProductSearchShape {
    int limit = 25;
    // The product register lists every search but the one by name in code order.
    bool byCodeUnlessName = false;
};
inline constexpr ProductSearchShape kProductRegisterSearch{78, true};

// The statement of one search: at most `shape.limit` products whose column holds `text`
// anywhere (wildcards typed are taken literally), by name, reference or
// code. An empty text lists the first products in that order (with a
// barcode, for "Cod.Barra").
// `fewerThanLimit`: the text is known to match fewer than the limit (it
// extends a text that did). Every product is then read anyway, and reading
// them in the table's own order and sorting the few matches is faster than
// walking the whole name index.
SearchStatement productSearchQuery(ProductSearchField field, const QString& text, bool fewerThanLimit = false,
                                   ProductSearchShape shape = {});

// The product rows of the search grid for the codes found, in their order.
fb::Rows productRowsInOrder(fb::Connection& db, const std::vector<productnames::Hit>& hits);

namespace searchstatements {

// A small register's search: its first 30 rows in `order`, or those whose
// name holds `text` anywhere, by name.
SearchStatement simpleFirstPage(const QString& selectList, const QString& table, const QString& order);
SearchStatement simpleSearch(const QString& selectList, const QString& table, const QString& text);

StatementList statements();

} // namespace searchstatements
