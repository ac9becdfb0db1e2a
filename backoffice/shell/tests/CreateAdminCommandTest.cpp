// marlune --create-admin run as a program, on each engine: the first
// administrator goes into an existing database, and every refusal ends the
// run non-zero with the message that says what is wrong on standard error.

#include "core/Db.h"
#include "core/SecretStore.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CreateAdminCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        ASSERT_TRUE(m_dir.isValid());
    }

    bool pg() const { return m_db->settings().engine == db::Engine::PostgreSQL; }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // config.ini naming the database (another database name when given).
    void writeConfig(const QString& database = QString(), int passwordFlag = 0, const QString& driver = QString())
    {
        const db::Settings& s = m_db->settings();
        const QString name = database.isEmpty() ? s.database : database;
        QString t = u"[Conexao]\n"_s;
        if (!driver.isEmpty())
            t += u"Driver="_s + driver + u"\nDatabase="_s + name + u"\n"_s;
        else if (pg())
            t += u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(name, s.user);
        else
            t += u"Driver=SQLITE\nDatabase="_s + name + u"\n"_s;
        t += u"Password="_s + QString::number(passwordFlag) + u"\n"_s;
        QFile f(path(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
    }

    testprog::Run createAdmin(const QString& config)
    {
        return testprog::run(QStringLiteral(MARLUNE_PROGRAM), {u"--create-admin"_s, u"--config"_s, config}, m_dir.path());
    }

    int administrators()
    {
        return db::scalar(m_db->db(), u"select count(*) from Senhas where CodPerfil = '000'"_s).toInt();
    }

    std::unique_ptr<testdb::TestDatabase> m_db;
    QTemporaryDir m_dir;
};

TEST_F(CreateAdminCommand, CreatesTheAdministratorOnce)
{
    writeConfig();
    const testprog::Run first = createAdmin(path(u"config.ini"_s));
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_TRUE(first.out.contains(u"Administrador inicial criado: usuário ADMINISTRADOR, senha "_s)) << qPrintable(first.out);
    EXPECT_EQ(administrators(), 1);
    const testprog::Run second = createAdmin(path(u"config.ini"_s));
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.contains(u"Já existe um administrador"_s));
    EXPECT_EQ(administrators(), 1);
}

TEST_F(CreateAdminCommand, RefusalsSayWhatIsWrong)
{
    // no config.ini
    testprog::Run r = createAdmin(path(u"nao-existe.ini"_s));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"O arquivo config.ini não foi encontrado"_s)) << qPrintable(r.err);

    // an unknown driver is not taken as SQLite
    writeConfig(path(u"novo.db"_s), 0, u"FOO"_s);
    r = createAdmin(path(u"config.ini"_s));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"Valores aceitos: SQLITE (o padrão), PSQL, POSTGRES, POSTGRESQL"_s)) << qPrintable(r.err);
    EXPECT_FALSE(QFile::exists(path(u"novo.db"_s)));

    // a database that does not exist is not created
    const QString absent = pg() ? m_db->settings().database + u"_ausente"_s : path(u"ausente.db"_s);
    writeConfig(absent);
    r = createAdmin(path(u"config.ini"_s));
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(absent)) << qPrintable(r.err);
    if (pg()) {
        QSqlDatabase server = db::open(testdb::postgresServer(), u"server-check"_s);
        EXPECT_EQ(db::scalar(server, u"select count(*) from pg_database where datname = ?"_s, {absent}).toInt(), 0);
        server = QSqlDatabase();
        db::close(u"server-check"_s);
    } else {
        EXPECT_TRUE(r.err.contains(u"não existe"_s)) << qPrintable(r.err);
        EXPECT_FALSE(QFile::exists(absent));
    }
    EXPECT_EQ(administrators(), 0);

    // the server's password is read from the secret store: a missing key
    // beside the secrets is refused, and no key is made over them
    if (pg()) {
        writeConfig(QString(), 1);
        SecretStore store(path(u"quorvel.key"_s), path(u"segredos.dat"_s));
        store.set(SecretStore::databasePasswordName(), u"senha"_s);
        ASSERT_TRUE(QFile::remove(store.keyFile()));
        r = createAdmin(path(u"config.ini"_s));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(u"não foi encontrada"_s)) << qPrintable(r.err);
        EXPECT_FALSE(QFile::exists(store.keyFile()));
    }
}

} // namespace
