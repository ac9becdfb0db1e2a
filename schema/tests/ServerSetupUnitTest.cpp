/*
 * Checks the helpers that prepare a database server, without connecting to one: which names are
 * accepted, how identifiers are quoted, and what the creation commands say for given settings. The
 * last test writes small ini files to a temporary folder, lets enablePasswordKey edit them and
 * compares the result byte by byte.
 */
#include "schema/ServerSetup.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace schema::serversetup;

TEST(ServerSetup, NamesThatMayReachSqlAndACommand)
{
    // The longest accepted name has 63 characters, PostgreSQL's identifier limit; 64 is refused
    // below.
    for (const QString& good : {u"loja"_s, u"Loja_01"_s, u"_x"_s, u"shop.db-2"_s, QString(63, u'a')})
        EXPECT_TRUE(validName(good)) << qPrintable(good);
    // A leading dash would make a command read the name as an option, as createdb does with -O.
    for (const QString& bad : {QString(), u"1loja"_s, u"-O"_s, u"lo ja"_s, u"lo\"ja"_s, u"x;drop"_s, u"a$b"_s,
                               u"lo'ja"_s, u"loção"_s, QString(64, u'a')})
        EXPECT_FALSE(validName(bad)) << qPrintable(bad);
    EXPECT_EQ(quoteIdentifier(u"Loja"_s), u"\"Loja\""_s);
    EXPECT_EQ(quoteIdentifier(u"a\"b"_s), u"\"a\"\"b\""_s);
}

TEST(ServerSetup, CommandsNameTheOwnerThePortAndTheDatabase)
{
    // No port is set at first, and the expected command then has no -p option.
    db::Settings s;
    s.engine = db::Engine::PostgreSQL;
    s.host = u"srv"_s;
    s.user = u"loja"_s;
    s.database = u"Quorvel"_s;
    EXPECT_TRUE(createCommands(s).contains(u"sudo -u postgres createdb -O loja -E UTF8 -T template0 Quorvel\n"_s));
    EXPECT_TRUE(createCommands(s).contains(u"CREATE DATABASE \"Quorvel\" OWNER \"loja\" ENCODING 'UTF8' TEMPLATE template0;"_s));
    s.port = 5433;
    EXPECT_TRUE(createCommands(s).contains(u"createdb -p 5433 -O loja "_s));
}

// Only Conexao/Password changes, to 1; every other byte stays.
TEST(ServerSetup, PasswordKeyIsSetInTheConnectionSectionOnly)
{
    struct Case {
        const char* before;
        const char* after;   // nullptr: unchanged
    };
    // Section and key match whatever their case and surrounding spaces, and everything after the
    // equals sign is replaced, so "PASSWORD = 0" becomes "PASSWORD =1". A missing or commented-out
    // key is not added.
    const Case cases[] = {
        {"[Conexao]\r\nDriver=PSQL\r\nPassword=0\r\nTI=1\r\n", "[Conexao]\r\nDriver=PSQL\r\nPassword=1\r\nTI=1\r\n"},
        {"; c\n[REDE]\nPassword=0\n[ conexao ]\n  PASSWORD = 0\n", "; c\n[REDE]\nPassword=0\n[ conexao ]\n  PASSWORD =1\n"},
        {"[Conexao]\nServer=s\xe3o\nPassword=", "[Conexao]\nServer=s\xe3o\nPassword=1"},
        {"[Conexao]\nPassword=1\n", nullptr},
        {"[Conexao]\nDriver=PSQL\n", nullptr},
        {"[Conexao]\n;Password=0\n", nullptr},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"config.ini"_s);
        {
            // The inner scope closes the file, so its content is on disk before enablePasswordKey
            // reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        EXPECT_EQ(enablePasswordKey(path), c.after != nullptr) << c.before;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.after ? c.after : c.before)) << c.before;
        // The file began readable by its owner only, and the edit must not widen that.
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions()) << c.before;
    }
}
