#pragma once

#include "store/NamedStatement.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace fb {
class Connection;
struct ConnectionSettings;
} // namespace fb

// The product names of one database held in memory, for the "contains" name
// searches: what `NOME LIKE '%text%' ORDER BY NOME` finds (wildcards taken
// literally, letter case and accents as typed), without reading the catalogue
// per keystroke. Names are kept in the database's order in one block of
// memory, with a compressed trigram index over their UTF-8 bytes. They are
// read on a thread of their own (started at sign-in, or by the first search);
// until they are held, a search is answered by the statement they replace.
// Before each search one statement asks whether a product was added, renamed
// or deleted since (a counter the product trigger raises under a row lock, so
// counter order is commit order); the changed products are read again by
// code. Products without a code are not listed.
namespace productnames {

struct Hit {
    QString codigo;
    QString nome;
};

// Up to `limit` products whose name contains `text`, in name order (equal
// names by code). `cancelled` is asked now and then; when it answers true the
// search stops and returns nothing. Safe to call from several threads, each
// with its own connection. Names not held yet are read in the background
// (started here if nothing started it) and this search asks the database.
std::optional<std::vector<Hit>> search(fb::Connection& db, const QString& text, int limit,
                                       const std::function<bool()>& cancelled = {});
// The same search answered only from the names held, within a millisecond;
// nothing when they are not held yet (their read is then started), for a
// caller that cannot wait for the statement and asks `search` on a thread of
// its own instead.
std::optional<std::vector<Hit>> searchHeld(fb::Connection& db, const QString& text, int limit);

// Starts reading the names of `settings.database` on a thread of its own,
// with a connection of its own, unless they are held or being read. With
// `keptIn` (the terminal's own folder) the names read are kept in a file
// there, and a later start reads that file and then only the products changed
// since, when the file is of this database, whole, and not older than the
// change log covers; otherwise it reads the names whole and writes the file again.
void loadInBackground(const fb::ConnectionSettings& settings, const QString& keptIn = {});
// The file the names are kept in, in `folder`.
QString keptFile(const QString& folder);
// Where the names held were read from.
enum class Source { None, Database, KeptFile };
Source heldFrom(const QString& database);
// Reads the names of `db`'s database now, on this thread, unless they are held.
void load(fb::Connection& db);
// Whether the names of `database` are held (searches no longer ask the database).
bool ready(const QString& database);
// Waits up to `timeoutMs` for the names of `database`; returns ready().
bool waitUntilReady(const QString& database, int timeoutMs);
// Memory the held names of `database` take, in bytes (0 when not held).
std::size_t heldBytes(const QString& database);

// Stops the background reads and drops the names held for every database
// (the next search reads them again).
void forgetAll();

// Called by the background read before it reads (and so before the names can
// be held); a slow hook makes the "not held yet" path observable.
void setBeforeBackgroundRead(std::function<void()> hook);
// Called by a search answered by the statement (names not held) before it
// asks, with the text searched; a slow hook makes a slow statement.
void setBeforeStatementSearch(std::function<void(const QString& text)> hook);

StatementList statements();

} // namespace productnames
