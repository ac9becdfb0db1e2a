// marlune --create-admin run as a program, on each engine: the first
// administrator goes into an existing database, and every refusal ends the
// run non-zero with the message that says what is wrong on standard error.

#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/SecretStore.h"
#include "core/Tconexao.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CreateAdminCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        ASSERT_TRUE(m_dir.isValid());
        // the stamp the updater writes when its run ends
        stamp(Tconexao::FormatVersionText(programidentity::buildVersion()));
    }

    void stamp(const QString& build)
    {
        db::exec(m_db->db(), u"delete from tbVersaoSistema"_s);
        if (!build.isEmpty())
            db::exec(m_db->db(), u"insert into tbVersaoSistema (BUILD, sprintAtualizacao) values (?, 15)"_s, {build});
    }

    // read by a child process: this one holds the file open through SQLite
    QByteArray fileBytes(const QString& file) const { return testdb::fileDigest(file); }

    bool pg() const { return m_db->settings().engine == db::Engine::PostgreSQL; }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // config.ini naming the database (another database name when given);
    // the password flag, when not given, as the server's login needs.
    void writeConfig(const QString& database = QString(), int passwordFlag = -1, const QString& driver = QString())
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
        t += passwordFlag < 0 ? testdb::passwordLine(s, m_dir.path()) : u"Password="_s + QString::number(passwordFlag) + u"\n"_s;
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

// Only a database the updater has finished with takes the administrator: an
// update that did not end (or never ran), an empty file and a damaged file
// are refused with what to do, and the file is left as it was.
TEST_F(CreateAdminCommand, ADatabaseNotReadyIsRefusedUntouched)
{
    struct Case {
        const char* what;
        bool sqliteOnly;
        std::function<QString()> prepare;   // the database config.ini names
        QStringList said;
    };
    const Case cases[] = {
        {"no update finished", false, [&] { stamp(QString()); return QString(); },
         {u"não terminou: rode versix --update --config "_s + path(u"config.ini"_s), u"Nenhum administrador foi criado."_s}},
        {"an update of another version", false, [&] { stamp(u"2018.1.1  ( Build 900 )"_s); return QString(); },
         {u"ele está na versão 2018.1.1  ( Build 900 )"_s, u"rode versix --update"_s}},
        {"an empty file", true,
         [&] {
             QFile f(path(u"vazio.db"_s));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             return f.fileName();
         },
         {u"está vazio: crie-o com versix --update"_s}},
        {"a damaged page", true,
         [&] {
             testdb::damageSqlitePage(m_db->db(), u"tbMunicipio"_s);
             return QString();
         },
         {u"está danificado e não foi usado: nada foi gravado nele."_s, u"copie a última cópia de segurança"_s,
          u"Nenhum administrador foi criado."_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sqliteOnly && pg())
            continue;
        const QString database = c.prepare();
        writeConfig(database);
        const QString file = database.isEmpty() ? m_db->settings().database : database;
        const QByteArray before = pg() ? QByteArray() : fileBytes(file);
        const testprog::Run r = createAdmin(path(u"config.ini"_s));
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.out);
        for (const QString& text : c.said)
            EXPECT_TRUE(r.err.contains(text)) << qPrintable(r.err);
        EXPECT_FALSE(r.out.contains(u"Administrador inicial criado"_s));
        if (!pg()) {
            EXPECT_EQ(fileBytes(file), before);   // not a byte written
        }
    }
    if (pg()) {
        EXPECT_EQ(administrators(), 0);   // the damaged SQLite file takes no more reads
    }
}

// Several runs at once on one database create one administrator: one prints
// its password, the others say it exists.
TEST_F(CreateAdminCommand, RunsAtOnceCreateOneAdministrator)
{
    writeConfig();
    constexpr int kRuns = 4;
    QProcess runs[kRuns];
    for (QProcess& p : runs) {
        p.setWorkingDirectory(m_dir.path());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(MARLUNE_PROGRAM), {u"--create-admin"_s, u"--config"_s, path(u"config.ini"_s)});
    }
    int created = 0, existing = 0;
    for (QProcess& p : runs) {
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
        created += out.contains(u"Administrador inicial criado"_s);
        existing += out.contains(u"Já existe um administrador"_s);
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(existing, kRuns - 1);
    EXPECT_EQ(administrators(), 1);
}

} // namespace
