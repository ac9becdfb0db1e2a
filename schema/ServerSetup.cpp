/*
 * Prepares the PostgreSQL side of a shop server along two separate paths. ensurePostgresDatabase
 * logs in through probe, and only when the server answers that the database is absent does it log
 * in again on a maintenance database, check the names and the login's rights, and create the
 * database or say why not. setDatabasePassword reads a password from a terminal or a pipe, puts it
 * into the secret store and then switches on the ini key that makes the programs use it.
 */
#include "schema/ServerSetup.h"

#include "core/IniFile.h"

#include "core/SecretStore.h"
#include "core/TWinini.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>
#include <string>

#include <libpq-fe.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace schema::serversetup {

namespace {

const QString kMaintenance = QStringLiteral("versix_setup_maintenance");

// One login to the server with libpq itself, whose error keeps the
// server's SQLSTATE (the Qt driver gives only the text, in the server's
// language): only a database that does not exist is worth a second login.
struct Probe {
    bool opened = false;
    QString sqlstate;
    QString message;
};

Probe probe(const db::Settings& s)
{
    const QByteArray host = s.host.toUtf8(), port = QByteArray::number(s.port ? s.port : 5432), dbname = s.database.toUtf8(),
                     user = s.user.toUtf8(), password = s.password.toUtf8(), app = s.applicationName.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", "password", "application_name", "connect_timeout", nullptr};
    // libpq treats a null value as a keyword not given, so with an empty password it may still
    // find one in its own sources, such as a password file.
    const char* values[] = {host.constData(), port.constData(), dbname.constData(), user.constData(),
                            password.isEmpty() ? nullptr : password.constData(), app.constData(), "10", nullptr};
    Probe r;
    // Starting without blocking returns the handle before the login is decided, which leaves time
    // to set the verbosity; a blocking connect would already have built its error text.
    PGconn* c = PQconnectStartParams(keys, values, 0);
    if (!c) {
        r.message = QStringLiteral("out of memory");
        return r;
    }
    // the error of the server, when it comes, carries its code
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    while (PQstatus(c) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        pollfd p {PQsocket(c), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // Each wait for the socket lasts at most 15 seconds, so the limit holds per step of the
        // handshake and not for the whole login. A timeout, a poll error or a missing socket ends
        // the loop as a failure.
        if (p.fd < 0 || ::poll(&p, 1, 15000) <= 0) {
            st = PGRES_POLLING_FAILED;
            break;
        }
        st = PQconnectPoll(c);
    }
    r.opened = PQstatus(c) == CONNECTION_OK;
    if (!r.opened) {
        QString text = QString::fromUtf8(PQerrorMessage(c)).simplified();
        // simplified() has made one line of the text. From 'FATAL: 3D000: database "x" does not
        // exist' group 2 takes 3D000, and the removal below leaves 'FATAL: database "x" does not
        // exist'. Without a match sqlstate stays empty, and ensurePostgresDatabase stops at this
        // first error.
        static const QRegularExpression code(QStringLiteral("\\b(FATAL|ERROR|ERRO|ERREUR|FEHLER):\\s+([0-9A-Z]{5}):\\s*"));
        const QRegularExpressionMatch m = code.match(text);
        if (m.hasMatch()) {
            r.sqlstate = m.captured(2);
            text.remove(m.capturedStart(2), m.capturedEnd(0) - m.capturedStart(2));
        }
        // the verbose form adds the server's source place at the end
        text.remove(QRegularExpression(QStringLiteral("\\s*(LOCATION|LOCAL|ORT|EMPLACEMENT):\\s+.*$")));
        r.message = text.isEmpty() ? QStringLiteral("cannot connect to ") + s.describe() : text;
    }
    PQfinish(c);
    return r;
}

QString serverText(const db::Settings& s)
{
    return s.host + QLatin1Char(':') + QString::number(s.port ? s.port : 5432);
}

// A line read from in, without its line end; the buffer is wiped.
bool readLine(std::FILE* in, std::string& line)
{
    char* buf = nullptr;
    size_t size = 0;
    // getline allocates buf, which has to be freed even when nothing was read. An empty line is a
    // success with an empty result; only end of file or a read error gives false.
    const ssize_t n = ::getline(&buf, &size, in);
    if (n < 0) {
        std::free(buf);
        return false;
    }
    size_t len = size_t(n);
    // "abc\r\n" is read as 5 characters and kept as 3, so a file with Windows line ends gives the
    // same password.
    while (len > 0 && (buf[len - 1] == '\n' || buf[len - 1] == '\r'))
        --len;
    line.assign(buf, len);
    explicit_bzero(buf, size);
    std::free(buf);
    return true;
}

void wipe(std::string& s)
{
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

// Echo off on a terminal for as long as it lives.
class EchoOff {
public:
    explicit EchoOff(int fd) : m_fd(fd)
    {
        // tcgetattr fails on a descriptor that is no terminal; m_ok then stays false and neither
        // the constructor nor the destructor changes anything.
        m_ok = ::tcgetattr(fd, &m_old) == 0;
        if (m_ok) {
            termios t = m_old;
            t.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(fd, TCSAFLUSH, &t);
        }
    }
    ~EchoOff()
    {
        // what was typed after the line stays for the next read
        if (m_ok)
            ::tcsetattr(m_fd, TCSANOW, &m_old);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_fd;
    termios m_old {};
    bool m_ok = false;
};

bool readHidden(std::FILE* in, std::FILE* err, const char* prompt, std::string& line)
{
    bool ok = false;
    {
        // echo goes off (and anything typed ahead is dropped) before the
        // prompt shows, so what is typed after it is neither shown nor lost
        EchoOff off(::fileno(in));
        std::fprintf(err, "%s", prompt);
        std::fflush(err);
        ok = readLine(in, line);
    }
    // The Enter that ended the line was not echoed either, so the line break is written here, once
    // the block has put echo back.
    std::fprintf(err, "\n");
    return ok;
}

} // namespace

bool validName(const QString& name)
{
    // A leading "-" does not match, which matters because createCommands prints the name unquoted
    // as an argument of createdb, where it would read as an option. The length is counted in UTF-8
    // bytes, as PostgreSQL limits its identifiers.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return !name.isEmpty() && name.toUtf8().size() <= 63 && re.match(name).hasMatch();
}

QString quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The shell line holds the names unquoted, so call this only with names validName accepted, as
// ensurePostgresDatabase does. The port appears only when set and not 5432: 5433 gives " -p 5433".
QString createCommands(const db::Settings& s)
{
    const QString port = s.port && s.port != 5432 ? QStringLiteral(" -p %1").arg(s.port) : QString();
    return QStringLiteral("    sudo -u postgres createdb%1 -O %2 -E UTF8 -T template0 %3\n"
                          "or, in psql as the superuser:\n"
                          "    CREATE DATABASE %4 OWNER %5 ENCODING 'UTF8' TEMPLATE template0;\n")
        .arg(port, s.user, s.database, quoteIdentifier(s.database), quoteIdentifier(s.user));
}

DatabaseCheck ensurePostgresDatabase(const db::Settings& s)
{
    DatabaseCheck r;
    const Probe first = probe(s);
    if (first.opened)
        return r;
    // From here on the first error is the answer unless a later branch replaces it.
    r.outcome = DatabaseCheck::Outcome::Unreachable;
    r.message = first.message;
    // a refused password, a server that does not answer, a host it does
    // not admit: another login would only be refused again
    if (first.sqlstate != u"3D000")
        return r;
    // the same login on the server's maintenance database
    db::Settings m = s;
    bool opened = false;
    for (const QString& name : {QStringLiteral("postgres"), QStringLiteral("template1")}) {
        if (name == s.database)
            continue;
        m.database = name;
        try {
            db::open(m, kMaintenance);
            opened = true;
            break;
        } catch (const db::Error&) {
            // this login may not reach that one: try the other
        }
    }
    if (!opened)
        return r;   // the first error tells why

    try {
        QSqlDatabase d = db::connection(kMaintenance);
        auto exists = [&] {
            return !db::scalar(d, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {s.database}).isNull();
        };
        if (exists()) {
            // The handle is let go before the name is closed, because Qt wants no copy of a
            // connection alive when it is removed.
            d = QSqlDatabase();
            db::close(kMaintenance);
            return r;
        }
        // Both names are checked before any statement or printed command uses them; the login
        // counts too because createCommands prints it.
        if (!validName(s.database) || !validName(s.user)) {
            r.outcome = DatabaseCheck::Outcome::InvalidName;
            r.message = QStringLiteral("The database \"%1\" of config.ini (Conexao/Database) does not exist on the server %2, "
                                       "and it is not created: database and login names (Conexao/Database, Conexao/USUARIO) "
                                       "may hold only letters, digits, \"_\", \".\" and \"-\", start with a letter or \"_\" "
                                       "and have at most 63 characters.")
                            .arg(s.database, serverText(s));
        } else if (!db::scalar(d, QStringLiteral("SELECT rolcreatedb OR rolsuper FROM pg_roles WHERE rolname = current_user"))
                        .toBool()) {
            r.outcome = DatabaseCheck::Outcome::MustCreate;
            r.message = QStringLiteral("The database \"%1\" does not exist on the server %2, and the login %3 may not create "
                                       "databases. Create it on the server as the PostgreSQL superuser:\n")
                            .arg(s.database, serverText(s), s.user)
                + createCommands(s) + QStringLiteral("then run versix --update again.");
        } else {
            try {
                // CREATE DATABASE takes no bound parameters, so the name goes into the text,
                // validated and quoted. Without an OWNER clause the database belongs to the login
                // that creates it.
                db::exec(d, QStringLiteral("CREATE DATABASE ") + quoteIdentifier(s.database)
                                + QStringLiteral(" ENCODING 'UTF8' TEMPLATE template0"));
                r.outcome = DatabaseCheck::Outcome::Created;
                r.message.clear();
            } catch (const db::Error& e) {
                // another workstation may have created it meanwhile
                if (exists()) {
                    r.outcome = DatabaseCheck::Outcome::Reachable;
                    r.message.clear();
                } else {
                    r.outcome = DatabaseCheck::Outcome::Unreachable;
                    r.message = QStringLiteral("cannot create the database \"%1\": ").arg(s.database) + e.message();
                }
            }
        }
        d = QSqlDatabase();
    } catch (const db::Error& e) {
        r.outcome = DatabaseCheck::Outcome::Unreachable;
        r.message = e.message();
    }
    db::close(kMaintenance);
    return r;
}

bool enablePasswordKey(const QString& iniPath)
{
    const IniFile ini(iniPath);
    if (!ini.loaded())
        throw std::runtime_error("cannot read " + iniPath.toStdString());
    const QString section = QStringLiteral("Conexao"), key = QStringLiteral("Password");
    // A missing key stays missing and counts as unchanged; only a value that is present and not 1
    // is rewritten.
    if (!ini.contains(section, key) || ini.readString(section, key).trimmed() == u"1")
        return false;
    WriteIniValues(iniPath, {{section, key, QStringLiteral("1")}});
    return true;
}

int setDatabasePassword(std::FILE* in, std::FILE* out, std::FILE* err)
{
    const QString iniPath = TWinini::ResolveIniPath(QStringLiteral("config.ini"));
    if (!QFileInfo::exists(iniPath)) {
        std::fprintf(err, "versix: %s not found: the secret store and the login are named there\n", qPrintable(iniPath));
        return 1;
    }
    TWinini ini;
    if (!ini.LoadConnectionKeys())
        return 1;
    const QString login = ini.GetLoginName().trimmed().isEmpty() ? QStringLiteral("marlune") : ini.GetLoginName();

    std::string password;
    if (::isatty(::fileno(in))) {
        const std::string prompt = "Database password of the login " + login.toStdString() + ": ";
        std::string again;
        // The second question is skipped when the first read fails. Below, ok tells the two
        // failures apart: false means a read failed, true that the entries differ.
        const bool ok = readHidden(in, err, prompt.c_str(), password) && readHidden(in, err, "Type it again: ", again);
        const bool same = ok && password == again;
        wipe(again);
        if (!ok || !same) {
            wipe(password);
            std::fprintf(err, "versix: %s; nothing was stored\n", ok ? "the two passwords differ" : "no password was read");
            return 1;
        }
    } else if (!readLine(in, password)) {
        std::fprintf(err, "versix: no password on standard input; nothing was stored\n");
        return 1;
    }
    // This covers both ways of input: two empty entries on a terminal pass the comparison and are
    // stopped here.
    if (password.empty()) {
        std::fprintf(err, "versix: the password is empty; nothing was stored\n");
        return 1;
    }

    try {
        SecretStore secrets = SecretStore::fromIni(ini.ini());
        QString value = QString::fromUtf8(password.data(), qsizetype(password.size()));
        wipe(password);
        secrets.set(SecretStore::databasePasswordName(), value);
        value.fill(QLatin1Char(' '));
        std::fprintf(out, "The database password of the login %s is stored in the secret store %s (key file %s).\n",
                     qPrintable(login), qPrintable(secrets.storeFile()), qPrintable(secrets.keyFile()));
        // The ini key changes only after the store has taken the password, so a failure there does
        // not leave the programs told to use one that was never stored.
        if (!ini.UsesPassword() && enablePasswordKey(iniPath))
            std::fprintf(out, "%s: Conexao/Password set to 1, so the programs connect with the stored password.\n",
                         qPrintable(iniPath));
        if (ini.GetEngine() == db::Engine::SQLite)
            std::fprintf(out, "Note: %s names an SQLite file (Conexao/Driver), which is opened without a password.\n",
                         qPrintable(iniPath));
    } catch (const std::exception& e) {
        // This matters when the store cannot be opened, as the password is then still in memory;
        // after the wipe above the string is already empty and nothing happens.
        wipe(password);
        std::fprintf(err, "versix: %s; the password was not stored\n", e.what());
        return 1;
    }
    std::fflush(out);
    return 0;
}

} // namespace schema::serversetup
