#include "store/Passwords.h"

#include <gtest/gtest.h>

#include <QPasswordDigestor>

namespace {

struct KeyCase {
    QByteArray password;
    QByteArray salt;
    int iterations;
    int length;
    QByteArray expectedHex;
};

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914's first, a 20-byte key over
// 4096 rounds) and the shape the program stores: 32 bytes of a UTF-8 password
// with accents over a 16-byte binary salt. A 64-byte key takes two blocks.
class Pbkdf2 : public testing::TestWithParam<KeyCase> {};

TEST_P(Pbkdf2, DerivesThePublishedKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(passwords::pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), c.expectedHex);
}

QByteArray sixteenBytes()
{
    QByteArray b;
    for (char i = 0; i < 16; ++i)
        b += i;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Pbkdf2,
    testing::Values(KeyCase{"passwd", "salt", 1, 64,
                            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d7"
                            "7ef317c71b845b1e30bd509112041d3a19783"},
                    KeyCase{"password", "salt", 4096, 20, "c5e478d59288c841aa530db6845c4c8d962893a0"},
                    KeyCase{QStringLiteral("SENHA ÇÃO").toUtf8(), sixteenBytes(), 1000, 32,
                            "1c8a4a1415bff648cbe91e2c6682acc6a94b98d867ad61f1d0d8688be8de728d"}));

// Hashes already stored by earlier versions, made with Qt's own digestor, still sign in.
TEST(StoredPasswords, AHashMadeByQtsDigestorStillVerifies)
{
    const QByteArray salt = sixteenBytes();
    const QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, QByteArrayLiteral("CAIXA 1"),
                                                              salt, 60000, 32);
    const QString stored = QStringLiteral("pbkdf2-sha256$60000$%1$%2")
                               .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
    EXPECT_TRUE(passwords::verify(QStringLiteral(" caixa 1 "), stored));
    EXPECT_FALSE(passwords::verify(QStringLiteral("caixa 2"), stored));
}

} // namespace
