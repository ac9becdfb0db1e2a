/*
 * Gives a test its own database and takes it away again, on SQLite or PostgreSQL as the
 * environment selects. A TestDatabase with a template name gets the finished template from
 * ensureTemplate, copies it under a unique name and opens a connection that its destructor closes.
 * Templates stay in one process-wide table, guarded by a mutex, until dropTemplates empties it.
 * Databases on the server are created and dropped over short-lived admin connections. The
 * remaining functions write run configurations, damage or hash database files through child
 * processes, and run work on parallel connections.
 */
#include "core/testing/TestDatabase.h"

#include "core/SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace testdb {

namespace {

std::atomic<int> g_counter{0};

// The process id separates test processes running side by side, the counter separates calls within
// one, and six hex digits of a UUID cover a process id that comes round again: "test" may give
// test_4711_0_3fa9c1.
QString uniqueName(const char* prefix)
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(getpid())
        .arg(g_counter.fetch_add(1))
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(6));
}

// dir is set for SQLite and null for PostgreSQL; dropTemplates tells by it which templates need a
// DROP DATABASE.
struct TemplateInfo {
    QString name;                  // PostgreSQL database name or SQLite file
    std::unique_ptr<QTemporaryDir> dir;
};

QHash<QString, TemplateInfo*>& templates()
{
    static QHash<QString, TemplateInfo*> t;
    return t;
}

QMutex& templateMutex()
{
    static QMutex m;
    return m;
}

void adminExec(const QString& sql)
{
    const QString name = uniqueName("admin");
    {
        // The handle ends with this block, because Qt wants no QSqlDatabase copy left when its
        // connection is removed.
        QSqlDatabase admin = db::open(postgresServer(), name);
        db::exec(admin, sql);
    }
    db::close(name);
}

// Inner quotes are not doubled, so ident must hold none; names made by uniqueName here have
// letters, digits and underscores.
QString quoted(const QString& ident)
{
    return QLatin1Char('"') + ident + QLatin1Char('"');
}

// Builds (once) the template and returns what to copy.
TemplateInfo* ensureTemplate(const QString& templateName, const Builder& builder, db::Engine engine)
{
    // Held through the whole build, so a second thread asking for the same template waits and then
    // finds it finished.
    QMutexLocker lock(&templateMutex());
    // The name alone is the key: a later call with the same name gets the first template, and its
    // own builder does not run.
    auto it = templates().find(templateName);
    if (it != templates().end())
        return *it;
    // Owned here until the build succeeds, so a builder that throws leaves no entry in the table
    // and the next call tries again.
    auto info = std::make_unique<TemplateInfo>();
    const QString conn = uniqueName("tmplconn");
    db::Settings s;
    if (engine == db::Engine::SQLite) {
        info->dir = std::make_unique<QTemporaryDir>();
        info->name = info->dir->filePath(QStringLiteral("template.db"));
        s.engine = db::Engine::SQLite;
        s.database = info->name;
    } else {
        info->name = uniqueName("tmpl").toLower();
        adminExec(QStringLiteral("CREATE DATABASE ") + quoted(info->name));
        s = postgresServer();
        s.database = info->name;
    }
    try {
        QSqlDatabase d = db::open(s, conn);
        db::installServerObjects(d);
        if (builder)
            builder(d);
        // Copies take the main file alone, so pages still in the write-ahead log must be moved
        // into it first.
        if (engine == db::Engine::SQLite)
            db::exec(d, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (...) {
        // a template that cannot be built leaves no connection behind
        db::close(conn);
        throw;
    }
    // PostgreSQL refuses to copy a template database while another session is connected to it, so
    // this connection must end before create names it in TEMPLATE.
    db::close(conn);
    TemplateInfo* kept = info.release();
    templates().insert(templateName, kept);
    return kept;
}

} // namespace

db::Engine currentEngine()
{
    // Case does not matter; an unset or unknown value means SQLite.
    const QByteArray e = qgetenv("TEST_ENGINE").toLower();
    return (e == "postgres" || e == "psql" || e == "postgresql") ? db::Engine::PostgreSQL : db::Engine::SQLite;
}

bool postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("TEST_PG_DSN");
}

db::Settings postgresServer()
{
    return db::Settings::fromPgDsn(qEnvironmentVariable("TEST_PG_DSN"));
}

TestDatabase::TestDatabase()
{
    create(QString(), Builder());
}

TestDatabase::TestDatabase(const QString& templateName, const Builder& builder)
{
    create(templateName, builder);
}

void TestDatabase::create(const QString& templateName, const Builder& builder)
{
    const db::Engine engine = currentEngine();
    m_connection = uniqueName("test");
    TemplateInfo* tmpl = templateName.isEmpty() ? nullptr : ensureTemplate(templateName, builder, engine);
    if (engine == db::Engine::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings.engine = db::Engine::SQLite;
        m_settings.database = m_dir->filePath(QStringLiteral("test.db"));
        if (tmpl && !QFile::copy(tmpl->name, m_settings.database))
            throw db::Error(QStringLiteral("cannot copy the template database"));
        QFile::setPermissions(m_settings.database, QFile::ReadOwner | QFile::WriteOwner);
        db::open(m_settings, m_connection);
    } else {
        m_settings = postgresServer();
        m_settings.database = uniqueName("t").toLower();
        QString sql = QStringLiteral("CREATE DATABASE ") + quoted(m_settings.database);
        if (tmpl)
            sql += QStringLiteral(" TEMPLATE ") + quoted(tmpl->name);
        adminExec(sql);
        QSqlDatabase d = db::open(m_settings, m_connection);
        // A copied template already has the server objects from ensureTemplate.
        if (!tmpl)
            db::installServerObjects(d);
    }
}

TestDatabase::~TestDatabase()
{
    for (const QString& c : m_extraConnections)
        db::close(c);
    // Connections close before the database goes. An SQLite file is removed later, with m_dir,
    // once this body has ended.
    db::close(m_connection);
    if (m_settings.engine == db::Engine::PostgreSQL) {
        try {
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(m_settings.database) +
                      QStringLiteral(" WITH (FORCE)"));
        } catch (const std::exception&) {
            // left for the throwaway server to discard
        }
    }
}

QSqlDatabase TestDatabase::openAnother(const QString& connectionName) const
{
    auto* self = const_cast<TestDatabase*>(this);
    // Noted before opening, so the destructor closes this name too. The list has no lock of its
    // own.
    self->m_extraConnections.append(connectionName);
    return db::open(m_settings, connectionName);
}

void DbTest::SetUp()
{
    m_test = std::make_unique<TestDatabase>();
    db = m_test->db();
}

void DbTest::TearDown()
{
    // The fixture's handle must be dropped before the TestDatabase closes the connection behind
    // it.
    db = QSqlDatabase();
    m_test.reset();
}

QString passwordLine(const db::Settings& s, const QString& folder)
{
    if (s.engine == db::Engine::SQLite || s.password.isEmpty())
        return QStringLiteral("Password=0\n");
    SecretStore(QDir(folder).filePath(QStringLiteral("quorvel.key")), QDir(folder).filePath(QStringLiteral("segredos.dat")))
        .set(SecretStore::databasePasswordName(), s.password);
    return QStringLiteral("Password=1\n");
}

QString makeRunConfig(const QString& templateText, const db::Settings& s, const QString& dataFolder, const QString& folder)
{
    QString text = QString(templateText).replace(QStringLiteral("@DATA_DIR@"), dataFolder);
    if (s.engine == db::Engine::SQLite)
        return text.replace(QStringLiteral("@DATABASE@"), s.database);
    // The five lines must match exactly and in this order. A port of 0 becomes 5432, so host db1
    // gives Server=db1:5432. passwordLine runs before the match is tried, so it may store the
    // password even when nothing is replaced.
    text.replace(QRegularExpression(QStringLiteral("Driver=SQLITE\\nServer=\\nDatabase=@DATABASE@\\nUSUARIO=marlune\\nPassword=0\\n")),
                 QStringLiteral("Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n")
                         .arg(s.host)
                         .arg(s.port ? s.port : 5432)
                         .arg(s.database, s.user)
                     + passwordLine(s, folder));
    return text.contains(QStringLiteral("Driver=PSQL")) ? text : QString();
}

namespace {
// Runs a tool on the file in a child process: closing a descriptor of a file
// SQLite holds open in this process would drop this process's locks on it.
QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // A program that cannot start also makes waitForFinished return false, as does one still
    // running after 60 seconds.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw db::Error(program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAllStandardError()));
    return p.readAllStandardOutput();
}
} // namespace

void damageSqlitePage(QSqlDatabase db, const QString& table)
{
    // Brings the table's current page into the file, so that the damage is not hidden by a newer
    // copy in the log.
    db::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 pageSize = db::scalar(db, QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 root = db::scalar(db, QStringLiteral("select rootpage from sqlite_master where type = 'table' and lower(name) = lower(?)"),
                                   {table})
                            .toLongLong();
    // A missing table gives root 0. Page 1 is refused because it holds the file header and the
    // schema table. The size must equal the bs given to dd.
    if (pageSize != 4096 || root < 2)
        throw db::Error(QStringLiteral("no page of ") + table + QStringLiteral(" to damage"));
    // SQLite counts pages from 1 and dd seeks blocks from 0: root 5 is written at byte 4 * 4096 =
    // 16384. notrunc keeps the pages after it.
    runTool(QStringLiteral("dd"), {QStringLiteral("if=/dev/urandom"), QStringLiteral("of=") + db.databaseName(), QStringLiteral("bs=4096"),
                                   QStringLiteral("seek=%1").arg(root - 1), QStringLiteral("count=1"), QStringLiteral("conv=notrunc,fsync"),
                                   QStringLiteral("status=none")});
}

QByteArray fileDigest(const QString& file)
{
    return runTool(QStringLiteral("sha256sum"), {file}).split(' ').value(0);
}

void dropTemplates()
{
    QMutexLocker lock(&templateMutex());
    for (TemplateInfo* t : std::as_const(templates())) {
        if (!t->dir) {
            // A failed drop must not keep the remaining templates from being dropped and freed.
            try {
                adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(t->name) + QStringLiteral(" WITH (FORCE)"));
            } catch (const std::exception&) {
            }
        }
        delete t;
    }
    templates().clear();
}

int runOnConnections(const db::Settings& settings, int workers, const QString& prefix,
                     const std::function<void(QSqlDatabase, int)>& work)
{
    std::atomic<int> failures{0};
    QList<QThread*> threads;
    for (int w = 0; w < workers; ++w) {
        // w is copied because the loop changes it; the other locals can be captured by reference
        // since the function waits for every thread before returning.
        threads << QThread::create([&, w] {
            const QString name = prefix + QString::number(w);
            try {
                // Opened, used and closed in the same thread, as Qt requires of a connection.
                // Failed expectations inside work are not counted, just exceptions.
                work(db::open(settings, name), w);
            } catch (const std::exception& e) {
                ++failures;
                ADD_FAILURE() << name.toStdString() << ": " << e.what();
            }
            db::close(name);
        });
    }
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    return failures.load();
}

} // namespace testdb
