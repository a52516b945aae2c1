#pragma once

#include "store/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
} // namespace fb

// The users table MIRTUSO as user maintenance reads and writes it. Passwords
// arrive here already hashed.
namespace users {

struct UserRow {
    std::int64_t id = 0;
    QString nome;
    QString master;
    int mask = 0; // CODVEND: the permission mask
};

std::vector<UserRow> allUsers(fb::Connection& main);

// The writes of user maintenance and of the sign-in, each in a transaction of
// its own that waits for another terminal holding the user's row; given up,
// RowLockedError naming the user, nothing written.
//
// Stores a user: a new one (ID 0) under the next ID with `passwordHash`, a
// stored one by its ID, its password replaced unless `passwordHash` is empty.
// Throws fb::Error, writing nothing, when another user's trimmed name in
// capitals is the user's name (given in capitals).
void save(fb::Connection& main, const UserRow& user, const QString& passwordHash);
// Replaces the password and empties the plain column.
void setPasswordHash(fb::Connection& main, std::int64_t id, const QString& passwordHash);
void deleteUser(fb::Connection& main, std::int64_t id);

StatementList statements();

} // namespace users
