#pragma once

#include "platform/firebird/Connection.h"
#include "store/NamedStatement.h"

#include <QString>

#include <optional>

// User passwords are kept as salted PBKDF2-SHA256 hashes. Names and passwords
// compare without regard to case or surrounding blanks, so both are
// upper-cased and trimmed before use.
namespace passwords {

QString normalise(const QString& text);
// PBKDF2 (RFC 8018) with HMAC-SHA256: `length` bytes of key.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);
QString hash(const QString& password);
bool verify(const QString& password, const QString& stored);

} // namespace passwords

struct UserRecord {
    qint64 id = 0;
    QString name;
    QString master;
    int permissions = 0;
};

enum class MatchRule {
    Last,  // the sign-in: the last matching row wins
    First, // the supervisor confirmation: the first matching row wins
};

// Looks the user up by name and checks the password. A user still holding a
// plain password gets it replaced by its hash on the first successful check.
std::optional<UserRecord> authenticateUser(fb::Connection& db, const QString& name, const QString& password,
                                           MatchRule rule);

// Stores a new password for the user (hash only; the plain column is emptied).
void setUserPassword(fb::Connection& db, qint64 userId, const QString& password);

namespace passwords {
StatementList statements();
} // namespace passwords
