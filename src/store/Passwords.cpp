/*
 * Checks a user's name and password against MIRTUSO and makes the stored hashes. authenticateUser
 * reads the rows bearing the name, compares each with its hash or, lacking one, its plain
 * password, and keeps a match by the caller's rule. A match on a plain password is then stored
 * again as a hash through setUserPassword. hash and verify both go through derive, so they
 * normalise and stretch the password identically.
 */
#include "store/Passwords.h"
#include "store/Users.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {

// Several rows may bear the same name once trimmed and upper-cased; ORDER BY ID gives MatchRule's
// first and last a fixed meaning.
const QString kUserByName = QStringLiteral("SELECT ID, NOME, SENHA, SENHAHASH, MASTER, CODVEND FROM MIRTUSO "
                                           "WHERE UPPER(TRIM(COALESCE(NOME, ''))) = :NOME ORDER BY ID");

// The count is written into each hash and verify uses the stored one, so changing it affects new
// hashes only. kKeyLength is not stored: changing it would make every existing hash fail the size
// comparison.
constexpr int kIterations = 60000;
constexpr int kKeyLength = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    // Changing normalise would change the derived key, and existing hashes could stop matching.
    return passwords::pbkdf2Sha256(passwords::normalise(password).toUtf8(), salt, iterations, kKeyLength);
}

// Compares in time independent of where the first difference lies.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

namespace passwords {

// Qt's own PBKDF2 stands in Qt Network, a library nothing else here needs and
// every start would load with its own dependencies, before the sign-in shows.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    // Blocks are numbered from 1, the number added to the salt high byte first. Each gives 32
    // bytes, so a 32-byte key takes one block; 40 bytes would take two, the second cut to 8.
    for (quint32 block = 1; key.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, sizeof index);
        QByteArray u = mac.result();
        QByteArray t = u;
        // The first round is already in `t`, so the loop starts at 1; each round feeds on the
        // previous result and is XORed into `t`.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key += t;
    }
    key.truncate(length);
    return key;
}

QString normalise(const QString& text)
{
    return text.trimmed().toUpper();
}

QString hash(const QString& password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Fills whole 32-bit words, 4 for 16 bytes; a size not divisible by 4 would leave its last
    // bytes unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    // Neither the scheme name nor Base64 contains a dollar sign, so verify can split the text back
    // into exactly four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return sameBytes(derive(password, salt, iterations), expected);
}

} // namespace passwords

std::optional<UserRecord> authenticateUser(fb::Connection& db, const QString& name, const QString& password,
                                           MatchRule rule)
{
    const fb::Rows rows = db.query(kUserByName, {{QStringLiteral("NOME"), passwords::normalise(name)}});
    std::optional<UserRecord> found;
    bool foundPlain = false;
    // Under MatchRule::Last the loop runs through every row and a later match replaces an earlier
    // one; foundPlain always belongs to the row kept.
    for (const fb::Row& r : rows) {
        const QString stored = r[QStringLiteral("SENHAHASH")].toString();
        const bool plain = stored.isEmpty();
        const bool match = plain ? passwords::normalise(r[QStringLiteral("SENHA")].toString()) == passwords::normalise(password)
                                 : passwords::verify(password, stored);
        if (!match)
            continue;
        found = UserRecord{r[QStringLiteral("ID")].toLongLong(), r[QStringLiteral("NOME")].toString(),
                           r[QStringLiteral("MASTER")].toString(), r[QStringLiteral("CODVEND")].toInt()};
        foundPlain = plain;
        if (rule == MatchRule::First)
            break;
    }
    // Done after the loop, so only the row kept is rewritten, not other plain rows that matched.
    if (found && foundPlain)
        setUserPassword(db, found->id, password);
    return found;
}

void setUserPassword(fb::Connection& db, qint64 userId, const QString& password)
{
    const QString hash = passwords::hash(password);
    users::setPasswordHash(db, userId, hash);
}

namespace passwords {

StatementList statements()
{
    return {
        {QStringLiteral("sign-in: a user by name"), kUserByName},
    };
}

const statementregistry::Entry kStatements{"sign-in", &statements};

} // namespace passwords
