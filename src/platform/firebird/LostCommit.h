#pragma once

#include <QString>

#include <functional>

namespace fb {

class Connection;

// Runs `write`, one transaction on `db`. When the answer to its commit is lost
// with the connection, nobody knows whether it is stored: the database is asked
// again, on a new attachment, through `proof` (true: the write's own row is
// there). Stored, it returns as if the commit had answered; absent, the
// original error is raised (nothing was written); when the database cannot be
// asked, an error with `unknownMessage` is raised, its outcome still unknown.
void writeConfirmingLostCommit(Connection& db, const std::function<void()>& write,
                               const std::function<bool(Connection&)>& proof, const QString& unknownMessage);

} // namespace fb
