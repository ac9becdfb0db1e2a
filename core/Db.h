#pragma once
// Database layer of the suite: one code path over Qt SQL for the embedded
// SQLite file and the shop's PostgreSQL server.
//
//  - db::open() opens a named connection from db::Settings; on SQLite it sets
//    the busy timeout, foreign keys and WAL, and registers the ci_ai collation
//    and function and only_if (below) on the connection, for the queries
//    (nothing stored in the file names them, so the standard SQLite tools
//    open it).
//  - db::exec()/scalar()/fetch*() run SQL with bound parameters and throw
//    db::Error on failure. Every value that comes from outside is bound.
//    scalar(), fetchOne(), fetchAll() and execAffected() keep their
//    statements prepared per connection and run them again with new values
//    (fetchAll on PostgreSQL through libpq when it can read every column).
//  - db::Transaction is an RAII guard (BEGIN IMMEDIATE on SQLite; nested
//    guards become savepoints).
//  - db::Dialect (Dialect.h) holds the few differences between the engines.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct pg_conn;   // libpq's connection

class QSqlError;

namespace db {

enum class Engine { SQLite, PostgreSQL };

QString engineName(Engine e);

// What db::open checks of an SQLite file before anything touches it: nothing
// (tests, work files), SQLite's quick check (a program's start) or its full
// integrity check (the schema updater, before it writes).
enum class FileCheck { None, Quick, Full };

struct Settings {
    Engine engine = Engine::SQLite;
    QString host;        // PostgreSQL server; empty for SQLite
    int port = 0;        // 0: the engine's default
    QString database;    // PostgreSQL database name, or the SQLite file
    QString user;
    QString password;    // never logged nor shown
    QString applicationName;
    FileCheck fileCheck = FileCheck::None;   // SQLite only

    // libpq-style "host=... port=... user=... dbname=... password=...".
    static Settings fromPgDsn(const QString& dsn);
    // Description for logs and messages, never with the password.
    QString describe() const;
};

// A failed database operation. what() carries the engine's message: its
// first line only (PostgreSQL follows it with the statement, values
// included, which stays out of messages). The statement is kept in sql()
// and the engine's error code (SQLSTATE on PostgreSQL) in code().
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& sql = QString(), const QString& code = QString());
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    QString code() const { return m_code; }

private:
    QString m_message;
    QString m_sql;
    QString m_code;
};

// The failure said in Portuguese for the person at the screen: the words of
// the drivers (SQLite, PostgreSQL and its client, "UNIQUE constraint failed",
// "could not connect to server", ...) by what they say, an unknown one by its
// code ("Falha no banco de dados (código N)"). The original goes to the
// warning output beside it. A message with no driver code (the suite's own)
// and a raise of the suite's procedures (P0001) are given as they stand.
QString failureText(const Error& e);
QString failureText(const QString& message, const QString& code);
// A driver's error as the suite's: its first line and its code.
Error driverError(const QSqlError& e, const QString& sql = QString());
// Any error: a database one as above, another by its what().
QString failureText(const std::exception& e);

// SQLite: only_if(value, condition) in a statement is the value while the
// condition holds; otherwise the statement fails, writing nothing, with an
// error for which isUnmetCondition is true (a row of VALUES written only
// while what was read before it still stands).
bool isUnmetCondition(const Error& e);

// An SQLite file that failed its check on opening (or is no SQLite file at
// all): it was closed untouched. problems() holds what the check reported.
class DamagedDatabase : public Error {
public:
    DamagedDatabase(const QString& file, const QStringList& problems);
    QString file() const { return m_file; }
    QStringList problems() const { return m_problems; }

private:
    QString m_file;
    QStringList m_problems;
};

// The message every program gives for a damaged file: which file, that
// nothing was written, and how to put the last backup in its place.
QString damagedDatabaseText(const QString& file, const QStringList& problems);

inline constexpr const char* kDefaultConnection = "main";

// Opens the connection (replacing one of the same name). Throws db::Error;
// an SQLite file that fails the check of s.fileCheck throws DamagedDatabase.
QSqlDatabase open(const Settings& s, const QString& connectionName = QString::fromLatin1(kDefaultConnection));
void close(const QString& connectionName = QString::fromLatin1(kDefaultConnection));
QSqlDatabase connection(const QString& connectionName = QString::fromLatin1(kDefaultConnection));

Engine engineOf(const QSqlDatabase& db);

// Creates, on a PostgreSQL database, the objects the suite's SQL relies on
// (the ci_ai collation and function). The schema creation and the test
// fixture call it; SQLite registers its own on every connection.
void installServerObjects(QSqlDatabase db);

// Runs one statement with positional ("?") parameters; returns the active
// query positioned before the first row.
QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
// Runs one statement with named (":name") parameters.
QSqlQuery execNamed(QSqlDatabase db, const QString& sql, const QVariantMap& params);
// Runs a statement and returns the number of rows it changed.
int execAffected(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
// First column of the first row, or a null QVariant when there is no row.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
std::optional<QSqlRecord> fetchOne(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
QList<QSqlRecord> fetchAll(QSqlDatabase db, const QString& sql, const QVariantList& params = {});

// The rows of a query run, read to the end: the driver describes the
// columns once and each row takes their values.
QList<QSqlRecord> records(QSqlQuery& q);

struct SqliteStatement;
struct PgStatement;

// A statement prepared once and run many times (bulk work, the lookups of
// a screen).
class Prepared {
public:
    Prepared(QSqlDatabase db, const QString& sql);
    QSqlQuery& exec(const QVariantList& params);
    QSqlQuery& query() { return m_query; }
    // Runs it and reads every row (on SQLite through the C library, the
    // columns described once for the statement's life).
    QList<QSqlRecord> records(const QVariantList& params);
    // The same into rows: the records there, from an earlier run of this
    // statement, take the new values in place (no record made per row).
    void records(const QVariantList& params, QList<QSqlRecord>& rows);

private:
    QSqlQuery m_query;
    QString m_sql;
    QString m_connection;
    Engine m_engine;
    std::shared_ptr<SqliteStatement> m_statement;
    std::shared_ptr<PgStatement> m_read;   // PostgreSQL: the libpq statement records() runs
};

// Every statement this layer runs goes, with its bound values (positional,
// or named for execNamed), to the tracer when one is set: the query-plan
// tests explain what the programs run. None is set in the programs.
using StatementTracer =
    std::function<void(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QVariantMap& named)>;
void setStatementTracer(StatementTracer tracer);

// Values read back: SQLite keeps dates as ISO text, PostgreSQL as dates.
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);

// Converts a value to the form both engines bind alike (bool as 0/1, Money as
// its raw integer, dates and times as local ISO text on SQLite: a date-time
// as "yyyy-MM-ddTHH:mm:ss.zzz" and a date as its midnight in the same form).
QVariant bindable(const QVariant& v, Engine e);

// The text with each "?" outside quotes numbered $1, $2... as Qt's
// PostgreSQL driver numbers them; count: how many.
QByteArray numberedParameters(const QString& sql, int& count);

// RAII transaction. The outermost guard begins the transaction (BEGIN
// IMMEDIATE on SQLite, so two writers queue instead of failing later);
// inner guards on the same connection are savepoints. A guard that is not
// committed rolls back when it goes out of scope.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return m_active; }
    // Depth of open guards on the connection (0 outside any transaction).
    static int depth(const QSqlDatabase& db);

private:
    QSqlDatabase m_db;
    int m_level = 0;
    bool m_active = false;
};

// Writes whose counts the caller does not need, sent ahead on PostgreSQL.
// While a scope stands on a connection inside a transaction, sendKept sends
// its statement without waiting for the server's answer; the next statement
// (a read, the commit) goes after it and their answers come back together,
// one round trip for all. A write's failure is thrown there, the text of the
// Label standing when it was sent before its message, and the transaction
// is aborted as by any failed statement. finish() reads what is still on its
// way and throws its failure; the scope's end reads it too, and a failure
// then found is thrown by the transaction's next statement or commit (its
// rollback lets go of it). On SQLite and outside a transaction sendKept
// runs its statement at once, as runKept does.
class SendAhead {
public:
    explicit SendAhead(QSqlDatabase db);
    ~SendAhead();
    SendAhead(const SendAhead&) = delete;
    SendAhead& operator=(const SendAhead&) = delete;
    void finish();

    // What is sent while it stands fails with its text before the message.
    class Label {
    public:
        Label(QSqlDatabase db, const QString& text);
        ~Label();
        Label(const Label&) = delete;
        Label& operator=(const Label&) = delete;

    private:
        ::pg_conn* m_conn = nullptr;
    };

private:
    ::pg_conn* m_conn = nullptr;
    int m_unwinding = 0;   // the errors on their way when it began
};
// (a read's rows are not read: a lock it takes is taken in its turn)
void sendKept(QSqlDatabase db, const QString& sql, const QVariantList& params);
// Whether sendKept sends ahead on the connection now.
bool sendsAhead(QSqlDatabase db);

// Around a statement whose filters fix its shape (the text searches): on
// PostgreSQL it is planned once for every value instead of again at each
// run. Such a search's plan costs several times its run on a large
// catalogue, and a plan made for one value serves the next, the narrowing
// index being chosen either way. Nothing on SQLite.
class GenericPlans {
public:
    explicit GenericPlans(QSqlDatabase db);
    ~GenericPlans();
    GenericPlans(const GenericPlans&) = delete;
    GenericPlans& operator=(const GenericPlans&) = delete;

private:
    QSqlDatabase m_db;
    bool m_set = false;
};

} // namespace db
