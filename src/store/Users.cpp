/*
 * Reads and maintains the rows of MIRTUSO. Every public write goes through writeUser, which hands
 * a piece of work to registerwait::write and supplies the message for a write that is given up.
 * The helpers in the unnamed namespace each run one statement on the transaction they receive, so
 * save can combine the name check, the row and the password in a single transaction.
 */
#include "store/Users.h"

#include "platform/firebird/Connection.h"
#include "store/RegisterKit.h"

namespace users {

namespace {

const QString kAll = QStringLiteral("SELECT ID, NOME, MASTER, CODVEND FROM MIRTUSO ORDER BY ID");
// Only the stored name is trimmed and put in capitals; :NOME is compared as given, so a name
// passed in lower case would find no match. Leaving out :ID lets a user be saved again under the
// name it already has.
const QString kSameName =
    QStringLiteral("SELECT FIRST 1 ID FROM MIRTUSO WHERE UPPER(TRIM(NOME)) = :NOME AND ID <> :ID");
const QString kInsert = QStringLiteral("INSERT INTO MIRTUSO (ID, NOME, MASTER, CODVEND, SENHAHASH) "
                                       "VALUES (:ID, :NOME, :MASTER, :CODVEND, :HASH)");
// Leaves the password columns alone, so editing a name or mask cannot disturb the sign-in.
const QString kUpdate = QStringLiteral("UPDATE MIRTUSO SET NOME = :NOME, MASTER = :MASTER, CODVEND = :CODVEND "
                                       "WHERE ID = :ID");
const QString kPassword = QStringLiteral("UPDATE MIRTUSO SET SENHAHASH = :HASH, SENHA = NULL WHERE ID = :ID");
const QString kDelete = QStringLiteral("DELETE FROM MIRTUSO WHERE ID = :ID");
const QString kNameOfId = QStringLiteral("SELECT FIRST 1 NOME FROM MIRTUSO WHERE ID = :ID");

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

// Runs a write of the user with this ID; given up, the refusal names the user
// as stored (read once refused: a read never waits), or as typed when new.
void writeUser(fb::Connection& main, std::int64_t id, const QString& typedName,
               const std::function<void(fb::Transaction&)>& work)
{
    registerwait::write(main, work, [&] {
        // ID 0 marks a user not stored yet, so there is no row to look up and the typed name is
        // used.
        const auto stored = id == 0 ? std::nullopt : main.queryFirst(kNameOfId, {{QStringLiteral("ID"), id}});
        const QString name = stored ? stored->at(0).toString().trimmed() : typedName.trimmed();
        // With neither a stored nor a typed name, for instance when the row is already gone, the
        // message falls back to the bare "O usuário".
        return registerwait::heldMessage(name.isEmpty() ? QStringLiteral("O usuário")
                                                        : QStringLiteral("O usuário %1").arg(name));
    });
}

} // namespace

std::vector<UserRow> allUsers(fb::Connection& main)
{
    std::vector<UserRow> out;
    // Columns are taken by position, so the order in kAll and the order of the fields in UserRow
    // must change together.
    for (const fb::Row& r : main.query(kAll))
        out.push_back({r.at(0).toLongLong(), r.at(1).toString(), r.at(2).toString(), r.at(3).toInt()});
    return out;
}

void save(fb::Connection& main, const UserRow& user, const QString& passwordHash)
{
    writeUser(main, user.id, user.nome, [&](fb::Transaction& t) {
        // Checked inside the writing transaction and before the first write, so the throw leaves
        // no half-saved user.
        if (nameTaken(t, user.nome, user.id))
            throw fb::Error(QStringLiteral("Já existe um usuário com o nome %1.").arg(user.nome));
        if (user.id == 0) {
            // The caller's row is const and keeps ID 0; the new number lives only in this copy and
            // is not returned. A caller that needs it has to read the users again.
            UserRow added = user;
            added.id = t.nextValue(QStringLiteral("SENHA"));
            insertUser(t, added, passwordHash);
            return;
        }
        updateUser(t, user);
        // An empty hash means "keep the password" only for a stored user; on the insert above it
        // is written as it comes.
        if (!passwordHash.isEmpty())
            setPasswordHash(t, user.id, passwordHash);
    });
}

void setPasswordHash(fb::Connection& main, std::int64_t id, const QString& passwordHash)
{
    // The inner call passes a Transaction and so picks the helper in the unnamed namespace, not
    // this function again. No name is known here, hence the empty one.
    writeUser(main, id, QString(), [&](fb::Transaction& t) { setPasswordHash(t, id, passwordHash); });
}

void deleteUser(fb::Connection& main, std::int64_t id)
{
    writeUser(main, id, QString(), [&](fb::Transaction& t) { t.execute(kDelete, {{QStringLiteral("ID"), id}}); });
}

StatementList statements()
{
    return {
        {QStringLiteral("users: all"), kAll},           {QStringLiteral("users: another with the name"), kSameName},
        {QStringLiteral("users: insert"), kInsert},     {QStringLiteral("users: update"), kUpdate},
        {QStringLiteral("users: password"), kPassword}, {QStringLiteral("users: delete"), kDelete},
        {QStringLiteral("users: name by ID"), kNameOfId},
    };
}

const statementregistry::Entry kStatements{"users", &statements};

} // namespace users
