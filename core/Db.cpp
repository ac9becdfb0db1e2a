#include "core/Db.h"

#include "core/Money.h"
#include "core/TextFold.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QStringList>
#include <QThread>

#include <sqlite3.h>

#include <atomic>
#include <memory>

namespace db {

QString engineName(Engine e)
{
    return e == Engine::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("PSQL");
}

Settings Settings::fromPgDsn(const QString& dsn)
{
    Settings s;
    s.engine = Engine::PostgreSQL;
    const QStringList parts = dsn.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString k = p.left(eq).trimmed().toLower();
        const QString v = p.mid(eq + 1).trimmed();
        if (k == u"host" || k == u"hostaddr")
            s.host = v;
        else if (k == u"port")
            s.port = v.toInt();
        else if (k == u"user")
            s.user = v;
        else if (k == u"password")
            s.password = v;
        else if (k == u"dbname")
            s.database = v;
    }
    if (s.database.isEmpty())
        s.database = QStringLiteral("postgres");
    return s;
}

QString Settings::describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("SQLITE ") + database;
    QString d = QStringLiteral("PSQL %1:%2/%3").arg(host).arg(port ? port : 5432).arg(database);
    if (!user.isEmpty())
        d += QStringLiteral(" user ") + user;
    return d;
}

Error::Error(const QString& message, const QString& sql, const QString& code)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_code(code)
{
}

DamagedDatabase::DamagedDatabase(const QString& file, const QStringList& problems)
    : Error(damagedDatabaseText(file, problems)), m_file(file), m_problems(problems)
{
}

QString damagedDatabaseText(const QString& file, const QStringList& problems)
{
    QString t = QStringLiteral("O banco de dados %1 está danificado e não foi usado: nada foi gravado nele.").arg(file);
    if (!problems.isEmpty())
        t += QStringLiteral("\nA verificação do SQLite diz: ") + problems.first()
            + (problems.size() > 1 ? QStringLiteral(" (e outros problemas)") : QString());
    t += QStringLiteral("\nPara restaurá-lo da cópia de segurança: feche todos os programas do sistema, guarde este arquivo "
                        "em outra pasta, copie a última cópia de segurança (as do Versix têm o nome do banco seguido da data e "
                        "hora) para %1, apague %1-wal e %1-shm, se existirem, e rode versix --update.")
             .arg(file);
    return t;
}

namespace {

// --- SQLite extensions: ci_ai collation and function ----------------------

int ciAiCollation(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return textfold::compare(a, b);
}

void ciAiFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    const QByteArray folded = textfold::fold(QString::fromUtf8(text, n)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

void registerSqliteExtensions(QSqlDatabase& db)
{
    sqlite3* h = sqliteHandle(db);
    if (!h)
        throw Error(QStringLiteral("SQLite handle not available"));
    if (sqlite3_create_collation(h, "ci_ai", SQLITE_UTF8, nullptr, ciAiCollation) != SQLITE_OK)
        throw Error(QStringLiteral("cannot register collation ci_ai"));
    if (sqlite3_create_function(h, "ci_ai", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, ciAiFunction,
                                nullptr, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("cannot register function ci_ai"));
}

// The query planner's statistics of an embedded database, refreshed where
// its queries found them missing or old (PRAGMA optimize), when the program
// closes it. Never waits long for another program's write lock: the next
// close does it.
void optimizeSqlite(const QSqlDatabase& db)
{
    if (!db.isOpen() || engineOf(db) != Engine::SQLite)
        return;
    sqlite3* h = sqliteHandle(db);
    if (!h)
        return;
    sqlite3_busy_timeout(h, 200);
    sqlite3_exec(h, "PRAGMA optimize", nullptr, nullptr, nullptr);
}

// The SQLite connections opened, with the thread each belongs to: those of
// the main thread still open when the program ends are optimised then.
QMutex& sqliteMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, QThread*>& sqliteConnections()
{
    static QHash<QString, QThread*> c;
    return c;
}

void optimizeAtExit()
{
    QStringList names;
    {
        QMutexLocker lock(&sqliteMutex());
        for (auto it = sqliteConnections().constBegin(); it != sqliteConnections().constEnd(); ++it)
            if (it.value() == QThread::currentThread())
                names << it.key();
    }
    for (const QString& n : names)
        if (QSqlDatabase::contains(n))
            optimizeSqlite(QSqlDatabase::database(n, false));
}

void rememberSqlite(const QString& connectionName)
{
    static bool registered = false;
    QMutexLocker lock(&sqliteMutex());
    sqliteConnections().insert(connectionName, QThread::currentThread());
    if (!registered && QCoreApplication::instance()) {
        registered = true;
        qAddPostRoutine(optimizeAtExit);
    }
}

// The engine's message, first line only: PostgreSQL goes on with the
// statement ("LINE 1: ...", the values of a prepared statement included)
// and the SQLSTATE, which the error keeps as its code.
QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    const qsizetype nl = t.indexOf(QLatin1Char('\n'));
    if (nl > 0)
        t = t.left(nl).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:")})
        if (t.startsWith(severity))
            t = t.mid(severity.size()).trimmed();
    return t;
}

Error errorOf(const QSqlError& e, const QString& sql)
{
    return Error(errorText(e), sql, e.nativeErrorCode());
}

// A query whose rows ended on an error (a damaged page met half-way, a lost
// server) must not pass for a shorter result.
void throwIfFailed(const QSqlQuery& q, const QString& sql)
{
    if (q.lastError().isValid())
        throw errorOf(q.lastError(), sql);
}

// --- transaction depth per connection --------------------------------------

QMutex& depthMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, int>& depths()
{
    static QHash<QString, int> d;
    return d;
}

void run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw errorOf(q.lastError(), sql);
}

// SQLite's own check of the file, read before anything may write to it.
QStringList sqliteProblems(QSqlDatabase& db, FileCheck check)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = check == FileCheck::Full ? QStringLiteral("PRAGMA integrity_check(20)") : QStringLiteral("PRAGMA quick_check(20)");
    if (!q.exec(sql))
        return {errorText(q.lastError())};
    QStringList problems;
    while (q.next()) {
        // a row may hold several lines, under a "*** in database main ***" head
        for (const QString& line : q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line != u"ok" && !line.startsWith(u"***"))
                problems.append(line.trimmed());
    }
    if (q.lastError().isValid())
        problems.append(errorText(q.lastError()));
    return problems;
}

StatementTracer& tracer()
{
    static StatementTracer t;
    return t;
}

void trace(const QSqlDatabase& db, const QString& sql, const QVariantList& params, const QVariantMap& named = {})
{
    if (tracer())
        tracer()(db, sql, params, named);
}

void bindAll(QSqlQuery& q, const QVariantList& params, Engine e)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params.at(i), e));
}

} // namespace

// --- SQLite statements run through the C library ----------------------------
//
// Qt's SQLite driver describes a statement's columns again on every run and
// copies every row into a list of its own before the caller reads it. The
// layer's kept and prepared statements run on SQLite through the C library
// instead, on the connection's own handle: the columns are described once
// per statement, each value read as the driver would read it.

struct SqliteStatement {
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    QString sql;
    QSqlRecord shape;
    bool described = false;

    ~SqliteStatement() { finalize(); }
    void finalize()
    {
        if (stmt)
            sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    [[noreturn]] void fail() const
    {
        throw Error(QString::fromUtf8(sqlite3_errmsg(handle)), sql, QString::number(sqlite3_errcode(handle)));
    }

    void bind(const QVariantList& params)
    {
        sqlite3_reset(stmt);
        const int count = sqlite3_bind_parameter_count(stmt);
        if (params.size() < count)
            sqlite3_clear_bindings(stmt);   // the values not given are NULL
        const int n = std::min(int(params.size()), count);
        for (int i = 0; i < n; ++i) {
            const QVariant v = bindable(params.at(i), Engine::SQLite);
            int rc;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(stmt, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Char:
                case QMetaType::UChar:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::ULong:
                case QMetaType::ULongLong:
                    rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    // the database's own encoding: SQLite then compares the
                    // value with the keys as it is
                    const QByteArray t = v.toString().toUtf8();
                    rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                fail();
        }
    }

    // The next row; false at the end (the statement is then reset).
    bool step()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (!described)
                describe();
            return true;
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    QVariant value(int i) const
    {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(stmt, i));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        }
    }

    QSqlRecord record() const
    {
        QSqlRecord r = shape;
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, value(i));
        return r;
    }

private:
    // The columns, named and typed as the driver names and types them.
    void describe()
    {
        shape.clear();
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const QString declared = QString::fromUtf8(sqlite3_column_decltype(stmt, i)).toUpper();
            QMetaType type = QMetaType::fromType<QString>();
            if (declared == u"INTEGER" || declared == u"INT")
                type = QMetaType::fromType<int>();
            else if (declared.contains(u"REAL") || declared.contains(u"DOUBLE") || declared.contains(u"FLOAT"))
                type = QMetaType::fromType<double>();
            else if (declared.contains(u"BLOB"))
                type = QMetaType::fromType<QByteArray>();
            else if (declared.isEmpty())
                type = sqlite3_column_type(stmt, i) == SQLITE_INTEGER ? QMetaType::fromType<int>()
                       : sqlite3_column_type(stmt, i) == SQLITE_FLOAT ? QMetaType::fromType<double>()
                       : sqlite3_column_type(stmt, i) == SQLITE_BLOB  ? QMetaType::fromType<QByteArray>()
                                                                       : QMetaType::fromType<QString>();
            shape.append(QSqlField(name, type));
        }
        described = true;
    }
};

namespace {

// The statements of each SQLite connection, finalised before it closes.
QMutex& sqliteStatementsMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, QList<std::weak_ptr<SqliteStatement>>>& sqliteStatements()
{
    static QHash<QString, QList<std::weak_ptr<SqliteStatement>>> s;
    return s;
}

std::shared_ptr<SqliteStatement> prepareSqlite(const QSqlDatabase& db, const QString& sql)
{
    auto s = std::make_shared<SqliteStatement>();
    s->handle = sqliteHandle(db);
    s->sql = sql;
    if (!s->handle)
        throw Error(QStringLiteral("SQLite handle not available"), sql);
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(s->handle, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s->stmt, nullptr) != SQLITE_OK) {
        s->stmt = nullptr;
        s->fail();
    }
    QMutexLocker lock(&sqliteStatementsMutex());
    auto& list = sqliteStatements()[db.connectionName()];
    list.removeIf([](const std::weak_ptr<SqliteStatement>& w) { return w.expired(); });
    list.append(s);
    return s;
}

void finalizeSqliteStatements(const QString& connectionName)
{
    QList<std::weak_ptr<SqliteStatement>> list;
    {
        QMutexLocker lock(&sqliteStatementsMutex());
        list = sqliteStatements().take(connectionName);
    }
    for (const auto& w : list)
        if (const auto s = w.lock())
            s->finalize();
}

} // namespace

namespace {

// --- prepared statements kept per connection -------------------------------
//
// A statement with values is prepared once per connection and run again
// with new values (on PostgreSQL, Qt's driver otherwise prepares, runs and
// drops it: three round trips for one). A statement is lent to one call at a
// time: a call nested in the reading of the same text prepares its own. A
// change of the schema through this layer makes every kept statement stale.

std::atomic<quint64> g_schemaGeneration{1};

// Whether the statement's first word is CREATE, ALTER, DROP or TRUNCATE
// (asked of every statement run: a look at its first word, no pattern).
bool changesSchema(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    for (const char* ddl : {"CREATE", "ALTER", "DROP", "TRUNCATE"})
        if (word.compare(QLatin1StringView(ddl), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Kept {
    std::shared_ptr<QSqlQuery> query;             // PostgreSQL
    std::shared_ptr<SqliteStatement> statement;   // SQLite
    quint64 generation = 0;
    quint64 used = 0;
};

struct ConnectionStatements {
    QHash<QString, Kept> bySql;
    quint64 clock = 0;
};

constexpr int kKeptPerConnection = 128;

QMutex& keptMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, ConnectionStatements>& kept()
{
    static QHash<QString, ConnectionStatements> k;
    return k;
}

void forgetStatements(const QString& connectionName)
{
    QHash<QString, Kept> gone;
    {
        QMutexLocker lock(&keptMutex());
        gone = kept().take(connectionName).bySql;
    }
}

// A prepared statement lent to one call, given back when the call ends.
class Lent {
public:
    Lent(QSqlDatabase db, const QString& sql) : m_connection(db.connectionName()), m_sql(sql), m_sqlite(engineOf(db) == Engine::SQLite)
    {
        {
            QMutexLocker lock(&keptMutex());
            auto c = kept().find(m_connection);
            if (c != kept().end()) {
                auto it = c->bySql.find(sql);
                if (it != c->bySql.end()) {
                    if (it->generation == g_schemaGeneration.load() && (!it->statement || it->statement->stmt)) {
                        m_query = std::move(it->query);
                        m_statement = std::move(it->statement);
                        m_generation = it->generation;
                    }
                    c->bySql.erase(it);
                }
            }
        }
        if (!m_query && !m_statement)
            prepare(db);
    }
    ~Lent()
    {
        if (!m_query && !m_statement)
            return;
        if (m_query)
            m_query->finish();
        if (m_statement && m_statement->stmt)
            sqlite3_reset(m_statement->stmt);
        QMutexLocker lock(&keptMutex());
        ConnectionStatements& c = kept()[m_connection];
        if (c.bySql.size() >= kKeptPerConnection) {
            auto oldest = c.bySql.begin();
            for (auto it = c.bySql.begin(); it != c.bySql.end(); ++it)
                if (it->used < oldest->used)
                    oldest = it;
            c.bySql.erase(oldest);
        }
        Kept& k = c.bySql[m_sql];
        k.query = std::move(m_query);
        k.statement = std::move(m_statement);
        k.generation = m_generation;
        k.used = ++c.clock;
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

    bool sqlite() const { return m_sqlite; }

    // SQLite: the statement with its values bound.
    SqliteStatement& bound(const QVariantList& params)
    {
        try {
            m_statement->bind(params);
        } catch (...) {
            m_statement.reset();
            throw;
        }
        return *m_statement;
    }
    // A read that failed leaves no statement to keep.
    void drop()
    {
        m_query.reset();
        m_statement.reset();
    }

    QSqlQuery& run(QSqlDatabase db, const QVariantList& params)
    {
        bindAll(*m_query, params, engineOf(db));
        if (m_query->exec())
            return *m_query;
        const QString message = errorText(m_query->lastError());
        // another program changed a table under a statement kept on
        // PostgreSQL: outside a transaction it is prepared again
        if (message.contains(QStringLiteral("cached plan must not change result type")) && Transaction::depth(db) == 0) {
            prepare(db);
            bindAll(*m_query, params, engineOf(db));
            if (m_query->exec())
                return *m_query;
        }
        const Error again = errorOf(m_query->lastError(), m_sql);
        m_query.reset();   // a statement that failed is not kept
        throw again;
    }

private:
    void prepare(QSqlDatabase db)
    {
        m_generation = g_schemaGeneration.load();
        if (m_sqlite) {
            m_statement = prepareSqlite(db, m_sql);
            return;
        }
        m_query = std::make_shared<QSqlQuery>(db);
        m_query->setForwardOnly(true);
        if (!m_query->prepare(m_sql)) {
            const QString message = errorText(m_query->lastError());
            m_query.reset();
            throw Error(message, m_sql);
        }
    }

    QString m_connection;
    QString m_sql;
    bool m_sqlite;
    std::shared_ptr<QSqlQuery> m_query;
    std::shared_ptr<SqliteStatement> m_statement;
    quint64 m_generation = 0;
};

} // namespace

QVariant bindable(const QVariant& v, Engine e)
{
    if (!v.isValid())
        return v;
    const int t = v.typeId();
    // a date or time that is none is NULL (Qt 6 calls such a variant not null)
    if ((t == QMetaType::QDate && !v.toDate().isValid()) || (t == QMetaType::QDateTime && !v.toDateTime().isValid())
        || (t == QMetaType::QTime && !v.toTime().isValid()))
        return QVariant();
    // PostgreSQL keeps no NUL in a text (its driver sends a broken
    // statement), SQLite would keep one that every reader then cuts short
    if (t == QMetaType::QString && v.toString().contains(QChar(u'\0')))
        throw Error(QStringLiteral("Um texto a gravar contém o caractere de controle NUL (código 0), que o banco de dados não guarda."));
    if (t == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    if (t == qMetaTypeId<Money>())
        return v.value<Money>().toDb();
    if (e == Engine::SQLite) {
        if (v.isNull())
            return v;
        // one text form for every date and date-time, a date being its
        // midnight: the text compares as the instant does
        if (t == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy-MM-ddT00:00:00.000"));
        if (t == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime().toLocalTime();
            return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        }
        if (t == QMetaType::QTime)
            return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    } else if (t == QMetaType::QDateTime && !v.isNull()) {
        // timestamps are kept without a time zone: send local time
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    return v;
}

QSqlDatabase open(const Settings& s, const QString& connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        close(connectionName);
    const bool sqlite = s.engine == Engine::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                connectionName);
    if (!db.isValid())
        throw Error(QStringLiteral("driver not available: ") + (sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL")));
    db.setDatabaseName(s.database);
    if (sqlite) {
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        db.setHostName(s.host);
        if (s.port)
            db.setPort(s.port);
        db.setUserName(s.user);
        db.setPassword(s.password);
        QString opts = QStringLiteral("connect_timeout=10");
        if (!s.applicationName.isEmpty())
            opts += QStringLiteral(";application_name=") + s.applicationName;
        db.setConnectOptions(opts);
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        // a refused connection's text has no statement in it: its lines
        // (the server's words, then the client's hint) are kept
        QString msg = db.lastError().databaseText().simplified();
        if (msg.isEmpty())
            msg = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(msg.isEmpty() ? QStringLiteral("cannot open ") + s.describe() : msg);
    }
    if (sqlite) {
        if (s.fileCheck != FileCheck::None) {
            // before any pragma: WAL on a file that is not in WAL writes its header
            const QStringList problems = sqliteProblems(db, s.fileCheck);
            if (!problems.isEmpty()) {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(connectionName);
                throw DamagedDatabase(s.database, problems);
            }
        }
        rememberSqlite(connectionName);
        registerSqliteExtensions(db);
        run(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        run(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    } else {
        run(db, QStringLiteral("SET client_min_messages = warning"));
        run(db, QStringLiteral("SET datestyle = 'ISO, DMY'"));
    }
    return db;
}

void close(const QString& connectionName)
{
    forgetStatements(connectionName);
    finalizeSqliteStatements(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        optimizeSqlite(db);
        if (db.isOpen())
            db.close();
    }
    {
        QMutexLocker lock(&sqliteMutex());
        sqliteConnections().remove(connectionName);
    }
    {
        QMutexLocker lock(&depthMutex());
        depths().remove(connectionName);
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase connection(const QString& connectionName)
{
    return QSqlDatabase::database(connectionName, false);
}

Engine engineOf(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL" ? Engine::PostgreSQL : Engine::SQLite;
}

void installServerObjects(QSqlDatabase db)
{
    if (engineOf(db) != Engine::PostgreSQL)
        return;
    run(db, QStringLiteral("DO $$ BEGIN "
                           "IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'ci_ai' "
                           "AND collnamespace = 'public'::regnamespace) THEN "
                           "CREATE COLLATION public.ci_ai (provider = icu, locale = 'und-u-ks-level1', "
                           "deterministic = true); END IF; END $$"));
    // the text indexes of the searches; a login that may not add the
    // extension leaves the searches reading their tables
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'")) && q.next() && q.value(0).toInt() == 0
            && Transaction::depth(db) == 0)
            q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    }
    // The letter tables are constants of the program, not outside input.
    run(db, QStringLiteral("CREATE OR REPLACE FUNCTION public.ci_ai(text) RETURNS text "
                           "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                           "$$ SELECT lower(translate($1, '%1', '%2')) $$")
                .arg(textfold::accentedLetters(), textfold::baseLetters()));
}

void setStatementTracer(StatementTracer t)
{
    tracer() = std::move(t);
}

QList<QSqlRecord> records(QSqlQuery& q)
{
    QList<QSqlRecord> rows;
    if (!q.next())
        return rows;
    // the driver describes the columns once; each row copies the shape
    const QSqlRecord shape = q.record();
    rows.append(shape);
    const int n = shape.count();
    while (q.next()) {
        QSqlRecord r = shape;
        for (int i = 0; i < n; ++i)
            r.setValue(i, q.value(i));
        rows.append(r);
    }
    return rows;
}

QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    trace(db, sql, params);
    if (changesSchema(sql))
        ++g_schemaGeneration;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw errorOf(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw errorOf(q.lastError(), sql);
    bindAll(q, params, engineOf(db));
    if (!q.exec())
        throw errorOf(q.lastError(), sql);
    return q;
}

QSqlQuery execNamed(QSqlDatabase db, const QString& sql, const QVariantMap& params)
{
    trace(db, sql, {}, params);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw errorOf(q.lastError(), sql);
    const Engine e = engineOf(db);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(name, bindable(it.value(), e));
    }
    if (!q.exec())
        throw errorOf(q.lastError(), sql);
    return q;
}

namespace {
// Runs a statement whose rows the call reads to the end: with values,
// through the connection's kept statements (on SQLite through the C library).
template <typename ReadQuery, typename ReadStatement>
auto withRows(QSqlDatabase db, const QString& sql, const QVariantList& params, ReadQuery readQuery, ReadStatement readStatement)
{
    if (params.isEmpty() || changesSchema(sql)) {
        QSqlQuery q = exec(db, sql, params);
        auto result = readQuery(q);
        throwIfFailed(q, sql);
        return result;
    }
    trace(db, sql, params);
    Lent lent(db, sql);
    if (!lent.sqlite()) {
        QSqlQuery& q = lent.run(db, params);
        auto result = readQuery(q);
        if (q.lastError().isValid()) {
            const Error e = errorOf(q.lastError(), sql);
            lent.drop();
            throw e;
        }
        return result;
    }
    SqliteStatement& st = lent.bound(params);
    try {
        return readStatement(st);
    } catch (...) {
        lent.drop();
        throw;
    }
}

QList<QSqlRecord> statementRecords(SqliteStatement& st)
{
    QList<QSqlRecord> rows;
    while (st.step())
        rows.append(st.record());
    return rows;
}
} // namespace

int execAffected(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    return withRows(
        db, sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); },
        [](SqliteStatement& st) {
            while (st.step()) {
            }
            return sqlite3_changes(st.handle);
        });
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    return withRows(
        db, sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0) : QVariant(); },
        [](SqliteStatement& st) {
            if (!st.step())
                return QVariant();
            const QVariant v = st.value(0);
            sqlite3_reset(st.stmt);
            return v;
        });
}

std::optional<QSqlRecord> fetchOne(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    return withRows(
        db, sql, params, [](QSqlQuery& q) { return q.next() ? std::optional<QSqlRecord>(q.record()) : std::nullopt; },
        [](SqliteStatement& st) -> std::optional<QSqlRecord> {
            if (!st.step())
                return std::nullopt;
            const QSqlRecord r = st.record();
            sqlite3_reset(st.stmt);
            return r;
        });
}

QList<QSqlRecord> fetchAll(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    return withRows(db, sql, params, [](QSqlQuery& q) { return records(q); }, statementRecords);
}

Prepared::Prepared(QSqlDatabase db, const QString& sql)
    : m_query(db), m_sql(sql), m_connection(db.connectionName()), m_engine(engineOf(db))
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw errorOf(m_query.lastError(), sql);
}

QList<QSqlRecord> Prepared::records(const QVariantList& params)
{
    if (m_engine != Engine::SQLite) {
        QSqlQuery& q = exec(params);
        QList<QSqlRecord> rows = db::records(q);
        q.finish();
        return rows;
    }
    if (tracer())
        tracer()(QSqlDatabase::database(m_connection, false), m_sql, params, {});
    if (!m_statement || !m_statement->stmt)
        m_statement = prepareSqlite(QSqlDatabase::database(m_connection, false), m_sql);
    m_statement->bind(params);
    return statementRecords(*m_statement);
}

QSqlQuery& Prepared::exec(const QVariantList& params)
{
    if (tracer())
        tracer()(QSqlDatabase::database(m_connection, false), m_sql, params, {});
    bindAll(m_query, params, m_engine);
    if (!m_query.exec())
        throw errorOf(m_query.lastError(), m_sql);
    return m_query;
}

QDate toDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime toDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    if (s.size() > 10 && s.at(10) == QLatin1Char(' '))
        s[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid() && s.size() == 10)
        dt = QDate::fromString(s, Qt::ISODate).startOfDay();
    return dt;
}

Transaction::Transaction(QSqlDatabase db) : m_db(db)
{
    const QString name = m_db.connectionName();
    int level;
    {
        QMutexLocker lock(&depthMutex());
        level = depths().value(name, 0);
    }
    if (level == 0)
        run(m_db, engineOf(m_db) == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        run(m_db, QStringLiteral("SAVEPOINT sp_%1").arg(level));
    m_level = level + 1;
    m_active = true;
    QMutexLocker lock(&depthMutex());
    depths()[name] = m_level;
}

GenericPlans::GenericPlans(QSqlDatabase db)
    : m_db(db)
{
    if (engineOf(m_db) != Engine::PostgreSQL)
        return;
    run(m_db, QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    m_set = true;
}

GenericPlans::~GenericPlans()
{
    if (!m_set)
        return;
    try {
        run(m_db, QStringLiteral("RESET plan_cache_mode"));
    } catch (...) {
        // an aborted transaction: its rollback undoes the setting
    }
}

Transaction::~Transaction()
{
    if (m_active) {
        try {
            rollback();
        } catch (...) {
            // the connection is gone; nothing left to undo
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_active = false;
    {
        QMutexLocker lock(&depthMutex());
        depths()[m_db.connectionName()] = m_level - 1;
    }
    if (m_level == 1)
        run(m_db, QStringLiteral("COMMIT"));
    else
        run(m_db, QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(m_level - 1));
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    {
        QMutexLocker lock(&depthMutex());
        depths()[m_db.connectionName()] = m_level - 1;
    }
    if (m_level == 1) {
        run(m_db, QStringLiteral("ROLLBACK"));
    } else {
        run(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT sp_%1").arg(m_level - 1));
        run(m_db, QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(m_level - 1));
    }
}

int Transaction::depth(const QSqlDatabase& db)
{
    QMutexLocker lock(&depthMutex());
    return depths().value(db.connectionName(), 0);
}

} // namespace db
