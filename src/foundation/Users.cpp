/*
 * Runs the SQL for the MIRTUSO table from one set of constants with named parameters. The name
 * check, the insert, the update and the password change take a transaction, so a caller can make
 * them part of one unit of work; listing and deleting go straight through the connection. The same
 * constants are handed out by statements(), so the text listed there is the text that runs.
 */
#include "foundation/Users.h"

#include "platform/firebird/Connection.h"

namespace users {

namespace {

const QString kAll = QStringLiteral("SELECT ID, NOME, MASTER, CODVEND FROM MIRTUSO ORDER BY ID");
// Only the stored name is trimmed and put in capitals, so the parameter must arrive that way: a
// stored " Ana " is matched by "ANA" but not by "Ana". Leaving out :ID lets a user keep their own
// name on an edit.
const QString kSameName =
    QStringLiteral("SELECT FIRST 1 ID FROM MIRTUSO WHERE UPPER(TRIM(NOME)) = :NOME AND ID <> :ID");
const QString kInsert = QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, MASTER, CODVEND, SENHAHASH) "
                                       "VALUES (:ID, :NOME, :MASTER, :CODVEND, :HASH)");
// SENHAHASH is left out, so changing a name or a mask keeps the password.
const QString kUpdate = QStringLiteral("UPDATE MIRTUSO SET NOME = :NOME, MASTER = :MASTER, CODVEND = :CODVEND "
                                       "WHERE ID = :ID");
const QString kPassword = QStringLiteral("UPDATE MIRTUSO SET SENHAHASH = :HASH, SENHA = NULL WHERE ID = :ID");
const QString kDelete = QStringLiteral("DELETE FROM MIRTUSO WHERE ID = :ID");

} // namespace

std::vector<UserRow> allUsers(fb::Connection& main)
{
    std::vector<UserRow> out;
    // Columns are read by position: the order in kAll and the field order of UserRow must change
    // together.
    for (const fb::Row& r : main.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toInt()});
    return out;
}

bool nameTaken(fb::Transaction& t, const QString& upperName, std::int64_t exceptId)
{
    return t.queryFirst(kSameName, {{QStringLiteral("NOME"), upperName}, {QStringLiteral("ID"), exceptId}}).has_value();
}

void insertUser(fb::Transaction& t, const UserRow& user, const QString& passwordHash)
{
    t.execute(kInsert, {{QStringLiteral("ID"), user.id},
                        {QStringLiteral("NOME"), user.nome},
                        {QStringLiteral("MASTER"), user.master},
                        {QStringLiteral("CODVEND"), user.mask},
                        {QStringLiteral("HASH"), passwordHash}});
}

void updateUser(fb::Transaction& t, const UserRow& user)
{
    t.execute(kUpdate, {{QStringLiteral("NOME"), user.nome},
                        {QStringLiteral("MASTER"), user.master},
                        {QStringLiteral("CODVEND"), user.mask},
                        {QStringLiteral("ID"), user.id}});
}

void setPasswordHash(fb::Transaction& t, std::int64_t id, const QString& passwordHash)
{
    t.execute(kPassword, {{QStringLiteral("HASH"), passwordHash}, {QStringLiteral("ID"), id}});
}

void deleteUser(fb::Connection& main, std::int64_t id)
{
    main.execute(kDelete, {{QStringLiteral("ID"), id}});
}

StatementList statements()
{
    return {
        {QStringLiteral("users: all"), kAll},           {QStringLiteral("users: another with the name"), kSameName},
        {QStringLiteral("users: insert"), kInsert},     {QStringLiteral("users: update"), kUpdate},
        {QStringLiteral("users: password"), kPassword}, {QStringLiteral("users: delete"), kDelete},
    };
}

// Must stay below the SQL constants: objects in one source file are initialised in the order they
// are defined, so the strings exist before this entry does.
const statementregistry::Entry kStatements{"users", &statements};

} // namespace users
