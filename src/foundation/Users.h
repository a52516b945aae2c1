#pragma once

#include "foundation/NamedStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
class Transaction;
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
// Another user whose trimmed name, in capitals, is `upperName`.
bool nameTaken(fb::Transaction& t, const QString& upperName, std::int64_t exceptId);
void insertUser(fb::Transaction& t, const UserRow& user, const QString& passwordHash);
void updateUser(fb::Transaction& t, const UserRow& user);
// Replaces the password and empties the plain column.
void setPasswordHash(fb::Transaction& t, std::int64_t id, const QString& passwordHash);
void deleteUser(fb::Connection& main, std::int64_t id);

StatementList statements();

} // namespace users
