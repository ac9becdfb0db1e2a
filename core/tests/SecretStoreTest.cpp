/*
 * Checks a store that keeps named secrets sealed in one file under a key held in another. Values
 * go in through set() and must come back through a second store object, which proves they travel
 * through the files. The other tests damage one condition at a time, such as the name, the sealed
 * text, the key or its permissions, and expect a SecretStoreError.
 */
#include "core/IniFile.h"
#include "core/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class Secrets : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Each call builds a new object over the same two paths. The directory "k" is not made here,
    // so the first write has to cope with its absence.
    SecretStore store() const { return SecretStore(path(u"k/quorvel.key"_s), path(u"segredos.dat"_s)); }
};

TEST_F(Secrets, RoundTripWithAnOwnerOnlyKeyAndNoClearText)
{
    SecretStore s = store();
    // An unknown name is an empty optional, not an error, even before a key has been written.
    EXPECT_FALSE(s.get(u"database.password"_s).has_value());
    s.set(u"database.password"_s, u"s3nh@ Forte"_s);
    s.set(u"ftp.password"_s, u"outra"_s);
    EXPECT_EQ(store().get(u"database.password"_s).value(), u"s3nh@ Forte");
    EXPECT_EQ(store().get(u"ftp.password"_s).value(), u"outra");

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(s.keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(s.storeFile()).constData(), &st), 0);
    // Here just the group and other bits must be clear, while the key above must be exactly 0600.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    QFile f(s.storeFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    EXPECT_FALSE(stored.contains("s3nh@"));
    EXPECT_FALSE(stored.contains("outra"));

    s.remove(u"ftp.password"_s);
    EXPECT_FALSE(s.contains(u"ftp.password"_s));
    EXPECT_TRUE(s.contains(u"database.password"_s));
}

TEST_F(Secrets, AlteredMovedOrForeignValuesDoNotOpen)
{
    SecretStore s = store();
    const QString sealed = s.seal(u"123456"_s, u"csc"_s);
    EXPECT_TRUE(sealed.startsWith(u"v1:"_s));
    EXPECT_NE(sealed, s.seal(u"123456"_s, u"csc"_s));   // a fresh nonce every time
    EXPECT_EQ(s.open(sealed, u"csc"_s), u"123456");
    // The name is part of the seal: text sealed as "csc" does not open as "certificado".
    EXPECT_THROW(s.open(sealed, u"certificado"_s), SecretStoreError);
    QString altered = sealed;
    // Swaps one character past the "v1:" prefix, choosing between A and B so that it surely
    // differs.
    altered[10] = altered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW(s.open(altered, u"csc"_s), SecretStoreError);
    // another key does not open it
    SecretStore other(path(u"outra.key"_s), path(u"outros.dat"_s));
    EXPECT_THROW(other.open(sealed, u"csc"_s), SecretStoreError);
}

TEST_F(Secrets, AKeyReadableByOthersIsRefused)
{
    SecretStore s = store();
    s.set(u"a"_s, u"b"_s);
    ::chmod(QFile::encodeName(s.keyFile()).constData(), 0644);
    EXPECT_THROW(s.get(u"a"_s), SecretStoreError);
}

TEST_F(Secrets, AMissingKeyBesideAnExistingStoreIsRefusedAndNotReplaced)
{
    SecretStore s = store();
    s.set(u"database.password"_s, u"segredo"_s);
    ASSERT_TRUE(QFile::remove(s.keyFile()));
    // reading, writing and sealing all need the key the store was written with
    const std::function<void()> uses[] = {
        [&] { s.get(u"database.password"_s); },
        [&] { s.set(u"outro"_s, u"valor"_s); },
        [&] { s.seal(u"x"_s, u"csc"_s); },
    };
    for (const auto& use : uses) {
        // A plain try block is used because the message is checked too; ADD_FAILURE is reached
        // when nothing was thrown.
        try {
            use();
            ADD_FAILURE() << "a missing key was not refused";
        } catch (const SecretStoreError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"não foi encontrada"_s)) << e.what();
        }
        EXPECT_FALSE(QFile::exists(s.keyFile()));   // no new key over the old secrets
    }
}

TEST_F(Secrets, PathsComeFromConfigIni)
{
    QFile f(path(u"config.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Seguranca]\nArquivoChave=chaves/a.key\n");
    // Closing flushes the text before IniFile reads it.
    f.close();
    const IniFile ini(path(u"config.ini"_s));
    const SecretStore s = SecretStore::fromIni(ini);
    // A relative key path is resolved against the directory of the ini file, and the store, which
    // has no entry, falls back to segredos.dat beside it.
    EXPECT_EQ(s.keyFile(), path(u"chaves/a.key"_s));
    EXPECT_EQ(s.storeFile(), path(u"segredos.dat"_s));
}

} // namespace
