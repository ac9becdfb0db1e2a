// Password hashes: format, salt, verification, and texts that are not
// hashes.

#include "core/access/PasswordHash.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PasswordHash, SaltedSelfDescribingHashThatFitsTheColumn)
{
    const QString h = passwordhash::hash(u"segredo"_s, passwordhash::kDefaultIterations);
    const QStringList parts = h.split(u'$');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.at(0), u"pbkdf2-sha256");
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
    const QStringList parts = good.split(u'$');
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
