#pragma once
// Test databases: every test gets a fresh database of the engine its run is
// for (TEST_ENGINE=sqlite or postgres). SQLite uses a file in a temporary
// folder; PostgreSQL creates a database on the server named by TEST_PG_DSN
// and drops it afterwards.
//
// A template (for example "a complete current schema") is built once per
// test process and copied for each test: a file copy on SQLite, CREATE
// DATABASE ... TEMPLATE on PostgreSQL.

#include "core/Db.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace testdb {

db::Engine currentEngine();
// The server of TEST_PG_DSN (with dbname of its maintenance database).
db::Settings postgresServer();
bool postgresConfigured();

using Builder = std::function<void(QSqlDatabase)>;

class TestDatabase {
public:
    // An empty database.
    TestDatabase();
    // A copy of the named template, built with builder the first time.
    TestDatabase(const QString& templateName, const Builder& builder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QSqlDatabase db() const { return db::connection(m_connection); }
    const db::Settings& settings() const { return m_settings; }
    QString connectionName() const { return m_connection; }
    db::Engine engine() const { return m_settings.engine; }
    // Opens one more connection to the same database (for concurrency tests).
    QSqlDatabase openAnother(const QString& connectionName) const;

private:
    void create(const QString& templateName, const Builder& builder);
    db::Settings m_settings;
    QString m_connection;
    QStringList m_extraConnections;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Fixture: db is a fresh empty database of the run's engine.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TestDatabase> m_test;
    QSqlDatabase db;
    db::Engine engine() const { return m_test->engine(); }
};

// The Password line of a test config.ini in `folder` for the login of s:
// "Password=0\n" when it gives none, else "Password=1\n" with s.password
// put in the secret store beside that config.ini (quorvel.key,
// segredos.dat), as versix --set-password would.
QString passwordLine(const db::Settings& s, const QString& folder);

// The config.ini `make run` writes (its template, scripts/config.ini.in, in
// `templateText`) for the database of s and the data folder `dataFolder`,
// the config.ini to stand in `folder`: on PostgreSQL the template's SQLite
// connection lines give way to the server's, with passwordLine. Empty when
// the template no longer has the lines to replace.
QString makeRunConfig(const QString& templateText, const db::Settings& s, const QString& dataFolder, const QString& folder);

// A disk fault in an SQLite file: the first page of table's tree (the write-
// ahead log checkpointed into the file first) overwritten with 4 KiB of
// random bytes through the file itself. The file's other pages are kept.
void damageSqlitePage(QSqlDatabase db, const QString& table);
// The SHA-256 of a file, read by a child process: a file SQLite holds open in
// this process must not be opened and closed here (that drops its locks).
QByteArray fileDigest(const QString& file);

// Runs work(connection, worker) on `workers` threads at once, each on a
// connection of its own (named prefix + worker) to the database of
// settings, and waits for them all. An exception a worker lets out is
// reported as a test failure; returns how many workers failed.
int runOnConnections(const db::Settings& settings, int workers, const QString& prefix,
                     const std::function<void(QSqlDatabase, int)>& work);

// Drops the PostgreSQL templates built by this process.
void dropTemplates();

} // namespace testdb
