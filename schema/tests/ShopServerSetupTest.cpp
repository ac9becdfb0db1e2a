// The set-up of a shop server as the README gives it, run with the programs
// themselves against the server of TEST_PG_DSN, which must ask every role but
// its superuser for a password (scripts/pg-test-server: scram-sha-256):
// a role with LOGIN and a password, config.ini, versix --set-password with
// the password on standard input, versix --update, marlune --create-admin.

#include "core/Db.h"
#include "core/testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <pty.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the real versix and marlune programs as child processes against a PostgreSQL server and
// judges them by exit code, printed text, files on disk and the server's catalogue. The fixture
// creates a login, writes a config.ini for it in a temporary directory, stores the password with
// versix, lets versix build the database and then has marlune create the administrator; each step
// relies on what the one before left behind. The programs learn about the server through that
// config.ini and the secret store next to it, while the test looks on through its own superuser
// connection. Role and database names are made afresh for each test, so the clean-up can drop them
// by name.
std::atomic<int> g_counter{0};
// Holds spaces, so a password cut at the first blank would fail to log in. It must not hold a
// single quote, because createRole pastes it between quotes into the SQL.
const QString kPassword = u"Pa55-w0rd de loja"_s;
// The Qt connection name of the superuser's session, not a role on the server.
const QString kAdmin = u"setup_admin"_s;

// What one run of a program left: rc is its exit code, or -1 if it did not end normally.
struct Outcome {
    int rc = -1;
    QString out;
    QString err;
};

// googletest builds a new object for each test, so the directory, the names and the list of
// databases to drop never carry over from one test to the next.
class ShopServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and counter together keep parallel runs and successive tests apart: process
        // 4321 gets shop_4321_0 and shopdb_4321_0 first, then shop_4321_1. The names stay in lower
        // case because they go unquoted into SQL, where PostgreSQL folds them, and are later
        // compared as exact text with the catalogue.
        const int n = g_counter.fetch_add(1);
        m_role = u"shop_%1_%2"_s.arg(getpid()).arg(n);
        m_database = u"shopdb_%1_%2"_s.arg(getpid()).arg(n);
        m_server = testdb::postgresServer();
        db::open(m_server, kAdmin);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // These entries are already quoted as SQL identifiers, so they are pasted as they are.
        for (const QString& d : std::as_const(m_dropDatabases))
            admin(u"DROP DATABASE IF EXISTS "_s + d + u" WITH (FORCE)"_s);
        // Databases go before the role, since PostgreSQL refuses to drop a role that still owns
        // one. FORCE ends sessions left open on the database, and IF EXISTS covers tests in which
        // it was never created.
        admin(u"DROP DATABASE IF EXISTS "_s + m_database + u" WITH (FORCE)"_s);
        admin(u"DROP ROLE IF EXISTS "_s + m_role);
        db::close(kAdmin);
    }

    // Runs on the superuser connection opened by SetUp. CREATE DATABASE and DROP DATABASE cannot
    // run inside a transaction block, so none may be open on this connection.
    static void admin(const QString& sql, const QVariantList& params = {})
    {
        db::exec(db::connection(kAdmin), sql, params);
    }
    static QVariant adminScalar(const QString& sql, const QVariantList& params = {})
    {
        return db::scalar(db::connection(kAdmin), sql, params);
    }

    void createRole(bool createdb)
    {
        // CREATE ROLE takes no bound parameters, hence the pasted name and password.
        admin(u"CREATE ROLE %1 LOGIN %2 PASSWORD '%3'"_s.arg(m_role, createdb ? u"CREATEDB"_s : u"NOCREATEDB"_s, kPassword));
        // the server keeps a SCRAM verifier and refuses a wrong password
        ASSERT_TRUE(adminScalar(u"SELECT rolpassword FROM pg_authid WHERE rolname = ?"_s, {m_role})
                        .toString()
                        .startsWith(u"SCRAM-SHA-256$"_s));
        // Only the user and the password differ from the working superuser settings. If this login
        // got in, the server would not be checking passwords and the wrong-password test would
        // prove nothing.
        db::Settings wrong = m_server;
        wrong.user = m_role;
        wrong.password = u"not the password"_s;
        EXPECT_THROW(db::open(wrong, u"setup_wrong"_s), db::Error)
            << "the server of TEST_PG_DSN lets other roles in without their password: start it with scripts/pg-test-server";
    }

    QString iniPath() const { return m_dir.filePath(u"config.ini"_s); }

    // config.ini of a workstation; passwordLine is written as it stands
    void writeIni(const QString& database, const QString& passwordLine)
    {
        // WriteOnly truncates the file, so a later call replaces the whole configuration; tests
        // use this to point the same login at another database name.
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // passwordLine must bring its own line end or be empty: "Password=0\n" becomes a line of
        // its own before TI=1, and an empty string leaves the key out. A port of 0 in the settings
        // is written as 5432.
        f.write(u"[Conexao]\nDriver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n%5TI=1\nCOMPUTADOR=0\n\n"
                 "[REDE]\nSELECIONACOMPUTADOR=0\n\n[ABERTURA]\nLOJA=01\n"_s
                    .arg(m_server.host)
                    .arg(m_server.port ? m_server.port : 5432)
                    .arg(database, m_role, passwordLine)
                    .toUtf8());
    }

    // Starts the program in the temporary directory, feeds it the input, waits for its end and
    // collects both output streams.
    Outcome run(const QString& program, const QStringList& args, const QByteArray& input = {})
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(program, args + QStringList{u"--config"_s, iniPath()});
        EXPECT_TRUE(p.waitForStarted()) << qPrintable(program);
        p.write(input);
        // Closing the channel gives the program an end of input; without it, one that reads a
        // password from an empty input would wait for ever.
        p.closeWriteChannel();
        // -1 waits without a time limit.
        p.waitForFinished(-1);
        Outcome r;
        r.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        // the password never shows
        EXPECT_FALSE(r.out.contains(kPassword)) << qPrintable(r.out);
        EXPECT_FALSE(r.err.contains(kPassword)) << qPrintable(r.err);
        return r;
    }
    // Sends the password as one line, with the line end a shell pipe would give it.
    Outcome setPassword(const QString& password) { return run(QStringLiteral(VERSIX_BIN), {u"--set-password"_s}, password.toUtf8() + "\n"); }
    Outcome update() { return run(QStringLiteral(VERSIX_BIN), {u"--update"_s}); }
    Outcome createAdmin() { return run(QStringLiteral(MARLUNE_BIN), {u"--create-admin"_s}); }

    // The name is bound rather than pasted, so one holding quotes or blanks is looked up exactly
    // as given. A null result means that no row matched.
    bool databaseExists(const QString& name) const
    {
        return !adminScalar(u"SELECT 1 FROM pg_database WHERE datname = ?"_s, {name}).isNull();
    }

    // The database holds the schema and its administrator, read over TCP as
    // the shop's login with its password.
    void expectReadyDatabase()
    {
        db::Settings s = m_server;
        s.user = m_role;
        s.password = kPassword;
        s.database = m_database;
        {
            // The inner block ends the life of d before the connection is closed; Qt complains
            // when a connection is removed while a QSqlDatabase still refers to it.
            QSqlDatabase d = db::open(s, u"setup_check"_s);
            EXPECT_EQ(db::scalar(d, u"SELECT BUILD FROM tbVersaoSistema"_s).toString(), u"2019.5.31  ( Build 2500 )"_s);
            EXPECT_GT(db::scalar(d, u"SELECT COUNT(*) FROM tbLogSystem WHERE Sistema = 'Versix'"_s).toInt(), 0);
            const auto admin = db::fetchOne(d, u"SELECT SE_NSENHA, CodPerfil FROM Senhas WHERE SE_NOMOPE = 'ADMINISTRADOR'"_s);
            ASSERT_TRUE(admin.has_value());
            // The prefix shows that the password is kept as a derived hash and not as clear text.
            EXPECT_TRUE(admin->value(0).toString().startsWith(u"pbkdf2-sha256$"_s));
            EXPECT_EQ(admin->value(1).toString(), u"000"_s);
        }
        db::close(u"setup_check"_s);
        // The shop's login must own the database whichever way it came about, through its own
        // CREATEDB right or through the superuser's statement.
        EXPECT_EQ(adminScalar(u"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"_s, {m_database}).toString(), m_role);
        EXPECT_EQ(adminScalar(u"SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = ?"_s, {m_database}).toString(),
                  u"UTF8"_s);
    }

    // Needs a database already built by update(). The second run must also end with 0 but report
    // the existing administrator, so repeating the command does no harm.
    void expectAdministratorCreated()
    {
        const Outcome a = createAdmin();
        ASSERT_EQ(a.rc, 0) << qPrintable(a.err);
        EXPECT_TRUE(a.out.contains(u"Administrador inicial criado: usuário ADMINISTRADOR, senha "_s)) << qPrintable(a.out);
        const Outcome again = createAdmin();
        ASSERT_EQ(again.rc, 0) << qPrintable(again.err);
        EXPECT_TRUE(again.out.contains(u"Já existe um administrador"_s)) << qPrintable(again.out);
    }

    // Its presence is how the tests tell whether --set-password stored anything.
    QString storeFile() const { return m_dir.filePath(u"segredos.dat"_s); }

    QTemporaryDir m_dir;
    db::Settings m_server;
    QString m_role;
    QString m_database;
    // Extra databases for TearDown to drop, each already in double quotes with inner quotes
    // doubled.
    QStringList m_dropDatabases;
};

// Takes the longer route: the login may not create databases, so update() must first fail with
// instructions, and the test then follows them literally before trying again.
TEST_F(ShopServer, LoginWithoutCreatedbIsToldWhatToRunThenTheSetUpCompletes)
{
    createRole(false);
    // Starts from Password=0 so that --set-password has a value to switch to 1.
    writeIni(m_database, u"Password=0\n"_s);

    const Outcome stored = setPassword(kPassword);
    ASSERT_EQ(stored.rc, 0) << qPrintable(stored.err);
    EXPECT_TRUE(stored.out.contains(u"Conexao/Password set to 1"_s)) << qPrintable(stored.out);
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The line ends on both sides make this match the whole line and not a longer value.
    EXPECT_TRUE(ini.readAll().contains("\nPassword=1\n"));
    for (const QString& f : {storeFile(), m_dir.filePath(u"quorvel.key"_s)}) {
        ASSERT_TRUE(QFileInfo::exists(f)) << qPrintable(f);
        // Clears the owner's read and write bits, which Qt reports under both Owner and User, and
        // expects nothing to remain. Mode 0600 leaves an empty set; 0640 would leave ReadGroup and
        // fail.
        EXPECT_EQ(QFile::permissions(f) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::Permissions())
            << qPrintable(f);
    }

    // the login may not create the database: the commands to run, nothing created
    const Outcome refused = update();
    EXPECT_NE(refused.rc, 0);
    const int port = m_server.port ? m_server.port : 5432;
    // The port option appears only for a port other than 5432: 5433 gives "createdb -p 5433 -O
    // ...".
    EXPECT_TRUE(refused.err.contains(
        u"sudo -u postgres createdb%1 -O %2 -E UTF8 -T template0 %3\n"_s
            .arg(port == 5432 ? QString() : u" -p %1"_s.arg(port), m_role, m_database)))
        << qPrintable(refused.err);
    EXPECT_FALSE(databaseExists(m_database));

    // the technician runs the printed statement as the superuser
    const QRegularExpressionMatch statement = QRegularExpression(u"^\\s*(CREATE DATABASE .*);$"_s,
                                                                 QRegularExpression::MultilineOption)
                                                  .match(refused.err);
    // Multiline mode lets ^ and $ match at each line of the message. The captured part leaves out
    // the indentation and the closing semicolon.
    ASSERT_TRUE(statement.hasMatch()) << qPrintable(refused.err);
    admin(statement.captured(1));

    const Outcome updated = update();
    ASSERT_EQ(updated.rc, 0) << qPrintable(updated.err);
    // The database was there already this time, so the creation line must be absent.
    EXPECT_FALSE(updated.out.contains(u" criado no servidor"_s));
    EXPECT_FALSE(updated.err.contains(u"WARNING"_s)) << qPrintable(updated.err);
    expectAdministratorCreated();
    expectReadyDatabase();
}

TEST_F(ShopServer, LoginWithCreatedbCreatesItsDatabase)
{
    createRole(true);
    writeIni(m_database, QString());   // Password defaults to 1

    const Outcome stored = setPassword(kPassword);
    ASSERT_EQ(stored.rc, 0) << qPrintable(stored.err);
    // Without a Password line in config.ini the default already fits, so the program has no change
    // to report.
    EXPECT_FALSE(stored.out.contains(u"Conexao/Password"_s)) << qPrintable(stored.out);

    const Outcome created = update();
    ASSERT_EQ(created.rc, 0) << qPrintable(created.err);
    EXPECT_TRUE(created.out.startsWith(u"Banco de dados %1 criado no servidor %2.\n"_s.arg(m_database, m_server.host)))
        << qPrintable(created.out);
    expectAdministratorCreated();
    expectReadyDatabase();

    // a second run finds it
    const Outcome again = update();
    ASSERT_EQ(again.rc, 0) << qPrintable(again.err);
    EXPECT_FALSE(again.out.contains(u" criado no servidor"_s));
}

// A wrong or missing password stops versix and marlune with the server's
// words and the way to store the right one; nothing is created.
TEST_F(ShopServer, WrongOrMissingPasswordFailsClearly)
{
    // CREATEDB is granted so that a missing right cannot be what stops the programs; only the
    // password can.
    createRole(true);
    struct Case {
        const char* name;
        QString stored;   // empty: nothing stored
        QString serverSays;
    };
    // The second text comes from libpq, which gives up by itself when the server asks for a
    // password and it has none.
    const Case cases[] = {
        {"wrong", u"not the password"_s, u"password authentication failed for user \"%1\""_s.arg(m_role)},
        {"missing", QString(), u"no password supplied"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case stored; otherwise "missing" would still find the wrong
        // password.
        QFile::remove(storeFile());
        writeIni(m_database, QString());
        if (!c.stored.isEmpty()) {
            ASSERT_EQ(setPassword(c.stored).rc, 0);
        }
        const Outcome r = update();
        EXPECT_NE(r.rc, 0);
        EXPECT_TRUE(r.err.contains(c.serverSays)) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(u"versix --set-password --config "_s + iniPath())) << qPrintable(r.err);
        EXPECT_FALSE(databaseExists(m_database));
        const Outcome a = createAdmin();
        EXPECT_NE(a.rc, 0);
        EXPECT_TRUE(a.err.contains(c.serverSays)) << qPrintable(a.err);
    }
}

TEST_F(ShopServer, NothingStoredWithoutAPasswordAndUnsafeNamesAreNotCreated)
{
    createRole(true);
    writeIni(m_database, QString());
    // No input at all, a bare line feed and a Windows line end must each count as an empty
    // password.
    for (const QByteArray& input : {QByteArray(), QByteArray("\n"), QByteArray("\r\n")}) {
        const Outcome r = run(QStringLiteral(VERSIX_BIN), {u"--set-password"_s}, input);
        EXPECT_EQ(r.rc, 1);
        EXPECT_TRUE(r.err.contains(u"nothing was stored"_s)) << qPrintable(r.err);
        EXPECT_FALSE(QFileInfo::exists(storeFile()));
    }
    // With the right password stored, the refusals below can only come from the database names.
    ASSERT_EQ(setPassword(kPassword).rc, 0);

    for (const QString& name : {m_database + u"\";DROP"_s, m_database + u" x"_s}) {
        // Noted before the run so that TearDown drops the database even if it was created by
        // mistake. Quoting doubles the inner quote: x";DROP becomes "x"";DROP".
        m_dropDatabases.append(u"\""_s + QString(name).replace(u"\""_s, u"\"\""_s) + u"\""_s);
        writeIni(name, QString());
        const Outcome r = update();
        EXPECT_NE(r.rc, 0);
        EXPECT_TRUE(r.err.contains(u"may hold only letters, digits"_s)) << qPrintable(r.err);
        EXPECT_FALSE(databaseExists(name));
    }
}

// On a terminal the password is typed twice with echo off: nothing of it
// appears on the screen, two different entries store nothing, and the stored
// one is the typed one (the login gets past the server's password check).
TEST_F(ShopServer, OnATerminalThePasswordIsTypedTwiceWithoutEcho)
{
    // Without CREATEDB the closing update() gets past the login but must stop before creating
    // anything.
    createRole(false);
    writeIni(m_database, QString());
    struct Case {
        const char* name;
        QString second;
        int rc;
        const char* says;
    };
    // The order matters: the differing entries must leave no store file, and the matching ones
    // then create the file that the closing update() reads.
    const Case cases[] = {
        {"different", u"another one"_s, 1, "the two passwords differ; nothing was stored"},
        {"same", kPassword, 0, "is stored in the secret store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int master = -1;
        // Both strings are built before the fork, so the child has nothing left to do but exec.
        const QByteArray program = QByteArrayLiteral(VERSIX_BIN);
        const QByteArray config = iniPath().toLocal8Bit();
        // The child gets a new terminal as its standard input, output and error, while the parent
        // types and reads through master.
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::execl(program.constData(), program.constData(), "--set-password", "--config", config.constData(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        QByteArray screen;
        // reads the terminal until text shows (or the program ends)
        auto readUntil = [&](const QByteArray& text) {
            // screen keeps the output of the whole run, so text that arrived together with an
            // earlier prompt is still found.
            while (!screen.contains(text)) {
                pollfd p {master, POLLIN, 0};
                // The 60 seconds apply to each wait for more output, not to the whole dialogue.
                if (::poll(&p, 1, 60000) <= 0)
                    return false;
                char buf[512];
                const ssize_t n = ::read(master, buf, sizeof buf);
                // Linux reports an error instead of an end of file once the child has closed its
                // side, so both count as the end.
                if (n <= 0)
                    return false;
                screen.append(buf, n);
            }
            return true;
        };
        // Typing must wait for the prompt: text sent while echo is still on would appear on the
        // screen and fail the checks below.
        EXPECT_TRUE(readUntil("Database password of the login " + m_role.toUtf8() + ": ")) << screen.constData();
        const QByteArray first = kPassword.toUtf8() + "\n";
        EXPECT_EQ(::write(master, first.constData(), size_t(first.size())), first.size());
        EXPECT_TRUE(readUntil("Type it again: ")) << screen.constData();
        const QByteArray second = c.second.toUtf8() + "\n";
        EXPECT_EQ(::write(master, second.constData(), size_t(second.size())), second.size());
        // This byte is not expected in the output, so the call reads until the program ends; its
        // false result is the normal one and is ignored.
        readUntil("\x01");   // to the end of the output
        // a program still waiting for input fails the case instead of
        // hanging the run
        int status = 0;
        pid_t done = 0;
        // 300 tries 0.1 seconds apart give the program about 30 seconds to end.
        for (int i = 0; i < 300 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i)
            ::usleep(100000);
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ::close(master);
        // A program killed above ended by a signal and not by an exit, so it fails here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.rc) << screen.constData();
        EXPECT_TRUE(screen.contains(c.says)) << screen.constData();
        EXPECT_FALSE(screen.contains(kPassword.toUtf8())) << screen.constData();
        EXPECT_FALSE(screen.contains(c.second.toUtf8())) << screen.constData();
        EXPECT_EQ(QFileInfo::exists(storeFile()), c.rc == 0);
    }
    const Outcome r = update();
    // The complaint about the missing right can only come after a successful login, which proves
    // that the stored password is the typed one.
    EXPECT_TRUE(r.err.contains(u"may not create databases"_s)) << qPrintable(r.err);
}

} // namespace
