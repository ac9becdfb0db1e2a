// Password hashes: format, salt, verification, and texts that are not
// hashes.

#include "core/access/PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/evp.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PasswordHash, SaltedSelfDescribingHashThatFitsTheColumn)
{
    // Hashing at the default count puts the length check on the text as it would be stored.
    const QString h = passwordhash::hash(u"segredo"_s, passwordhash::kDefaultIterations);
    // Four fields parted by '$': scheme, iteration count, salt and digest, as in
    // pbkdf2-sha256$1000$salt$digest. Base64 has no '$' in its alphabet, so the split cannot cut a
    // field in two.
    const QStringList parts = h.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(0), u"pbkdf2-sha256");
    // The count travels inside the text. That is why the hashes made with 1000 rounds in the other
    // tests verify without the count being passed along.
    EXPECT_EQ(parts.at(1).toInt(), passwordhash::kDefaultIterations);
    EXPECT_FALSE(h.contains(u"segredo"_s));
    EXPECT_LE(h.size(), 100);   // SE_NSENHA varchar(100)
    EXPECT_TRUE(passwordhash::isHash(h));
    EXPECT_TRUE(passwordhash::verify(u"segredo"_s, h));
    // a fresh salt every time
    EXPECT_NE(passwordhash::hash(u"segredo"_s, 1000), passwordhash::hash(u"segredo"_s, 1000));
}

TEST(PasswordHash, OnlyTheExactPasswordMatches)
{
    const QString h = passwordhash::hash(u"Abc123"_s, 1000);
    // Near misses of one stored password: other case, one character less, one more, a trailing
    // space, nothing at all. The comparison neither folds case nor trims.
    struct Case {
        QString typed;
        bool match;
    };
    const Case cases[] = {
        {u"Abc123"_s, true}, {u"abc123"_s, false}, {u"ABC123"_s, false}, {u"Abc12"_s, false},
        {u"Abc1234"_s, false}, {QString(), false}, {u"Abc123 "_s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordhash::verify(c.typed, h), c.match) << c.typed.toStdString();
    // the empty password has a hash of its own
    const QString empty = passwordhash::hash(QString(), 1000);
    EXPECT_TRUE(passwordhash::verify(QString(), empty));
    EXPECT_FALSE(passwordhash::verify(u"x"_s, empty));
}

TEST(PasswordHash, TextsThatAreNoHashNeverMatch)
{
    const QString good = passwordhash::hash(u"p"_s, 1000);
    // Salt and digest come from a hash that would verify, so each text built from them below is
    // refused for its altered or absent field alone.
    const QStringList parts = good.split(u'$');
    // After the absent digest come a foreign scheme, a count of zero, a count that is no number, a
    // salt that is no Base64, a digest cut to 20 characters (15 bytes, where SHA-256 gives 32) and
    // a count beyond what isHash accepts.
    const QStringList bad{
        QString(),
        u"p"_s,                                                    // a password kept in the clear
        u"pbkdf2-sha256$1000$"_s + parts.at(2),                    // no hash
        u"pbkdf2-sha1$1000$"_s + parts.at(2) + u"$"_s + parts.at(3),
        u"pbkdf2-sha256$0$"_s + parts.at(2) + u"$"_s + parts.at(3),
        u"pbkdf2-sha256$x$"_s + parts.at(2) + u"$"_s + parts.at(3),
        u"pbkdf2-sha256$1000$!!$"_s + parts.at(3),
        u"pbkdf2-sha256$1000$"_s + parts.at(2) + u"$"_s + parts.at(3).left(20),
        u"pbkdf2-sha256$999999999$"_s + parts.at(2) + u"$"_s + parts.at(3),
    };
    for (const QString& s : bad) {
        EXPECT_FALSE(passwordhash::isHash(s)) << s.toStdString();
        EXPECT_FALSE(passwordhash::verify(u"p"_s, s)) << s.toStdString();
    }
}

// The hash is PBKDF2-HMAC-SHA256 as OpenSSL's own routine derives it: a
// hash it made is verified, one of any other password or count is not;
// passwords of a key block's length and over it (hashed to a key first),
// empty and of accented letters.
TEST(PasswordHash, TheHashIsPbkdf2HmacSha256AsTheLibraryDerivesIt)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Builds the stored text without passwordhash::hash, so verify is measured against an
    // independent derivation. The salt is fixed: the same password and count give the same text.
    const auto stored = [&](const QString& password, int iterations) {
        // The length handed over is in UTF-8 bytes, not characters: "Ação-çé" has 7 characters but
        // 11 bytes.
        const QByteArray secret = password.toUtf8();
        QByteArray out(32, Qt::Uninitialized);
        EXPECT_EQ(PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                                    int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                                    reinterpret_cast<unsigned char*>(out.data())),
                  1);
        // The '=' padding is left off, so the 32 bytes of digest become 43 characters and the 16
        // of salt 22.
        constexpr auto b64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
        return u"pbkdf2-sha256$"_s + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64(b64)) + u'$'
               + QString::fromLatin1(out.toBase64(b64));
    };
    // The HMAC-SHA256 block is 64 bytes, so lengths 63, 64 and 65 stand on both sides of the point
    // where the key is hashed first.
    const QString passwords[] = {u"segredo"_s, QString(), u"Ação-çé"_s, QString(63, u'a'), QString(64, u'b'), QString(65, u'c'),
                                 QString(200, u'd')};
    for (const QString& password : passwords)
        for (const int iterations : {1, 2, 3, 1000}) {
            const QString h = stored(password, iterations);
            EXPECT_TRUE(passwordhash::verify(password, h)) << password.size() << " characters, " << iterations;
            EXPECT_FALSE(passwordhash::verify(password + u"x"_s, h)) << password.size() << " characters, " << iterations;
            // The digest is derived with one round more and then relabelled: for 1000 it is made
            // with 1001 and "$1001$" is rewritten to "$1000$". A verify that ignored the exact
            // count would let it pass.
            EXPECT_FALSE(passwordhash::verify(password, stored(password, iterations + 1).replace(
                                                            u"$"_s + QString::number(iterations + 1) + u"$"_s,
                                                            u"$"_s + QString::number(iterations) + u"$"_s)))
                << password.size() << " characters, " << iterations;
        }
}
