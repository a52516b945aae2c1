#pragma once

#include "foundation/NamedStatement.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}

// The product names of one database held in memory, for the "contains" name
// searches: what `NOME LIKE '%text%' ORDER BY NOME` finds (wildcards taken
// literally, letter case and accents as typed), without reading the catalogue
// per keystroke. Names are kept in the database's order with a trigram index
// over their UTF-8 bytes. Before each search one statement asks whether a
// product was added, renamed or deleted since (a counter the product trigger
// raises under a row lock, so counter order is commit order); the changed
// products are read again by code. Products without a code are not listed.
namespace productnames {

struct Hit {
    QString codigo;
    QString nome;
};

// Up to `limit` products whose name contains `text`, in name order (equal
// names by code). `cancelled` is asked now and then; when it answers true the
// search stops and returns nothing. Safe to call from several threads, each
// with its own connection.
std::optional<std::vector<Hit>> search(fb::Connection& db, const QString& text, int limit,
                                       const std::function<bool()>& cancelled = {});

// Drops the names held for every database (the next search reads them again).
void forgetAll();

StatementList statements();

} // namespace productnames
