/*
 * Starts the program's core on a fresh test database and takes it down again. SetUp creates the
 * schema, writes a config.ini that points to it into a temporary folder, and lets the core objects
 * connect through that file; only then does it store the support secret and reset the login
 * session. Session, host and folders outlive a single test, so TearDown puts them back. The
 * helpers write rows by plain SQL, without the rules of the editors.
 */
#include "AccessFixture.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/SecretStore.h"
#include "core/Tconexao.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

void AccessTest::SetUp()
{
    // A low iteration count keeps hashing quick, as the tests hash and verify many passwords.
    passwordhash::setIterations(1000);
    m_db = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    ASSERT_TRUE(m_dir.isValid());
    apppaths::setProgramFolder(m_dir.path());
    apppaths::setDataFolder(m_dir.path());
    apppaths::setConfigOverride(QString());
    // The file has to name the very database of m_db; otherwise the program would not see the rows
    // written by addUser and addProfile.
    const db::Settings& s = m_db->settings();
    QString text = u"[Conexao]\n"_s;
    if (s.engine == db::Engine::SQLite) {
        text += u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s;
    } else {
        text += u"Driver=PSQL\nServer="_s + s.host + (s.port ? u":"_s + QString::number(s.port) : QString()) + u"\nDatabase="_s
            + s.database + u"\nUSUARIO="_s + s.user + u"\n"_s;
    }
    text += testdb::passwordLine(s, m_dir.path()) + u"TI=3\n[ABERTURA]\nLOJA=02\n"_s;
    QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
    f.close();

    m_access = std::make_unique<TdmDataAccess>();
    m_nucleo = std::make_unique<TNucleo>();
    ASSERT_TRUE(m_nucleo->conexao().Connect(u"Marlune"_s));
    // The daily support password depends on this secret: once it is removed,
    // BuildDailySupportPassword returns an empty text.
    m_nucleo->secrets().set(SecretStore::supportSecretName(), u"segredo-do-suporte"_s);

    login::session() = login::Session();
    login::installHost(&host);
    responder->clear();
}

void AccessTest::TearDown()
{
    // The host is a member of this fixture, so it is withdrawn before it is destroyed.
    login::installHost(nullptr);
    login::session() = login::Session();
    // The core objects go in reverse order of creation, and the connections are closed after them.
    // The contains() check covers a connection that was not opened, for instance when SetUp
    // stopped early.
    m_nucleo.reset();
    m_access.reset();
    for (const QString& c : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
        if (QSqlDatabase::contains(c))
            db::close(c);
    apppaths::setProgramFolder(QString());
    apppaths::setDataFolder(QString());
}

// A null pointer stores SQL NULL, while a pointer to an empty text stores the hash of that text;
// the login tests tell the two apart. The limit of 12.50 and the 7 in SE_SOMA are fixed, and tests
// expect these values.
void AccessTest::addUser(const QString& name, const QString& profile, const QString* password, int level)
{
    db::exec(db(), u"insert into senhas (se_Nomope, SE_NSENHA, SE_NIVELO, Desconto, CodPerfil, SE_SOMA) values (?, ?, ?, ?, ?, ?)"_s,
             {name, password ? QVariant(passwordhash::hash(*password)) : QVariant(QMetaType(QMetaType::QString)), level,
              QVariant::fromValue(Money::fromCents(1250)), profile, 7});
}

void AccessTest::addProfile(const QString& code, const QString& name, const QStringList& grantedRights)
{
    db::exec(db(), u"insert into tbPerfilUsuarios (CodPerfil, NomePerfil) values (?, ?)"_s, {code, name});
    // A column name cannot be a bound parameter, so it is put into the statement; callers pass
    // plain column names.
    for (const QString& r : grantedRights)
        db::exec(db(), u"update tbPerfilUsuarios set "_s + r + u" = 1 where CodPerfil = ?"_s, {code});
}

QStringList AccessTest::auditRows() const
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(db(), u"select Usuario, Operacao from tbLogSystem"_s))
        out << r.value(0).toString() + u"|"_s + r.value(1).toString();
    return out;
}
