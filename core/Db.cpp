#include "core/Db.h"
#include "core/DbRows.h"

#include "core/Money.h"
#include "core/TextFold.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>
#include <QStringList>
#include <QThread>
#include <QTimeZone>
#include <QVarLengthArray>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cerrno>
#include <exception>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

namespace {
// the words of only_if's failure (below)
const char kUnmetCondition[] = "only_if: condition not met";
} // namespace

bool isUnmetCondition(const Error& e)
{
    return e.message() == QLatin1String(kUnmetCondition);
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

// Two texts of ASCII alone compared as textfold::compare compares them:
// lowered first, then as they stand.
int asciiCiAiCompare(const unsigned char* a, int n1, const unsigned char* b, int n2)
{
    const int n = std::min(n1, n2);
    int exact = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        const unsigned char la = ca >= 'A' && ca <= 'Z' ? ca + ('a' - 'A') : ca;
        const unsigned char lb = cb >= 'A' && cb <= 'Z' ? cb + ('a' - 'A') : cb;
        if (la != lb)
            return la < lb ? -1 : 1;
        if (!exact && ca != cb)
            exact = ca < cb ? -1 : 1;
    }
    if (n1 != n2)
        return n1 < n2 ? -1 : 1;
    return exact;
}

bool asciiOnly(const unsigned char* s, int n)
{
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

int ciAiCollation(void*, int n1, const void* s1, int n2, const void* s2)
{
    // the codes and numbers sorted most are plain ASCII: compared in place
    const auto* b1 = static_cast<const unsigned char*>(s1);
    const auto* b2 = static_cast<const unsigned char*>(s2);
    if (asciiOnly(b1, n1) && asciiOnly(b2, n2))
        return asciiCiAiCompare(b1, n1, b2, n2);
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

// only_if(value, condition): the value while the condition holds; else the
// statement fails, writing nothing. SQLite raises only in triggers, and a
// row of VALUES kept to a condition as INSERT ... SELECT ... WHERE goes, on
// a table with triggers, through a temporary table the engine makes and
// drops at every run.
void onlyIfFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_int(argv[1]) != 0)
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_error(ctx, kUnmetCondition, -1);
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
    if (sqlite3_create_function(h, "only_if", 2, SQLITE_UTF8, nullptr, onlyIfFunction, nullptr, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("cannot register function only_if"));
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

int depthOf(const QString& connectionName)
{
    QMutexLocker lock(&depthMutex());
    return depths().value(connectionName, 0);
}

// --- the writers' turns of an SQLite file ----------------------------------
//
// SQLite's own wait for its write lock is a sleep and a retry: a program that
// has just committed takes the lock again before the others wake up, and
// under several writers one program may wait past its busy timeout while
// another does most of the work. So every write transaction of a file first
// takes the file's turn, a lock of the kernel on the file beside it
// ("<file>-turno"): the programs waiting for it are woken as it is given back
// and the transaction that took it finds the write lock free. The lock is of
// the open file description (one per connection), so the connections of one
// program's threads queue like programs; a thread that holds the turn through
// another connection to the same file does not wait for itself (it falls back
// to SQLite's own wait). Without the file (a folder that cannot be written),
// SQLite's own wait alone.

struct Turn {
    int fd = -1;
    QString path;
    bool held = false;
    QThread* thread = nullptr;
};

QMutex& turnMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Turn>& turns()
{
    static QHash<QString, Turn> t;
    return t;
}

QString turnFileOf(const QSqlDatabase& db)
{
    const QString file = db.databaseName();
    if (file.isEmpty() || file == u":memory:" || file.startsWith(u"file:"))
        return QString();
    return file + QStringLiteral("-turno");
}

// The turn waited for in the kernel, which hands it to a waiting program as
// it is given back, by a thread of its own on a copy of the descriptor (the
// lock is the open file description's, so it is the connection's): past a
// minute (a program that keeps its transaction open) the transaction goes
// on to SQLite's own wait, and a turn that comes later is given back at once.
bool waitForTurn(int fd)
{
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool done = false, got = false, abandoned = false;
    };
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    auto state = std::make_shared<State>();
    std::thread([state, copy] {
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0;
        l.l_len = 1;
        int r;
        do
            r = ::fcntl(copy, F_OFD_SETLKW, &l);
        while (r != 0 && errno == EINTR);
        std::lock_guard<std::mutex> lock(state->m);
        if (r == 0 && state->abandoned) {
            l.l_type = F_UNLCK;
            ::fcntl(copy, F_OFD_SETLK, &l);
        }
        ::close(copy);
        state->got = r == 0;
        state->done = true;
        state->cv.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(state->m);
    if (!state->cv.wait_for(lock, std::chrono::seconds(60), [&] { return state->done; }))
        state->abandoned = true;
    return state->done && state->got;
}

void takeTurn(const QSqlDatabase& db)
{
#if defined(F_OFD_SETLKW)
    const QString path = turnFileOf(db);
    if (path.isEmpty())
        return;
    const QString name = db.connectionName();
    int fd = -1;
    {
        QMutexLocker lock(&turnMutex());
        for (auto it = turns().cbegin(); it != turns().cend(); ++it)
            if (it.key() != name && it->held && it->path == path && it->thread == QThread::currentThread())
                return;
        Turn& t = turns()[name];
        if (t.fd >= 0 && t.path != path) {
            ::close(t.fd);
            t.fd = -1;
        }
        if (t.fd < 0) {
            t.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            t.path = path;
        }
        fd = t.fd;
    }
    if (fd < 0)
        return;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        if (errno != EAGAIN && errno != EACCES)
            return;
        if (!waitForTurn(fd))
            return;
    }
    QMutexLocker lock(&turnMutex());
    Turn& t = turns()[name];
    t.held = true;
    t.thread = QThread::currentThread();
#else
    Q_UNUSED(db);
#endif
}

void giveTurn(const QString& connectionName, bool closeFile = false)
{
#if defined(F_OFD_SETLKW)
    QMutexLocker lock(&turnMutex());
    auto it = turns().find(connectionName);
    if (it == turns().end())
        return;
    if (it->held && it->fd >= 0) {
        struct flock l {};
        l.l_type = F_UNLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0;
        l.l_len = 1;
        ::fcntl(it->fd, F_OFD_SETLK, &l);
    }
    it->held = false;
    it->thread = nullptr;
    if (closeFile) {
        if (it->fd >= 0)
            ::close(it->fd);
        turns().erase(it);
    }
#else
    Q_UNUSED(connectionName);
    Q_UNUSED(closeFile);
#endif
}

// What was sent ahead on a PostgreSQL connection read before a statement
// goes through Qt's driver (its failure thrown); nothing otherwise.
void settleAhead(const QSqlDatabase& db);

void run(QSqlDatabase& db, const QString& sql)
{
    settleAhead(db);
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw errorOf(q.lastError(), sql);
}

// A PostgreSQL session keeps the workstation's clock: LOCALTIMESTAMP and
// CURRENT_DATE read the day and hour the computer reads, as SQLite's
// 'localtime' does, whatever zone the server itself keeps. A zone the server
// does not know by its name is given as the computer's present offset.
void keepTheWorkstationsZone(QSqlDatabase& db)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select set_config('TimeZone', ?, false)"));
    q.addBindValue(QString::fromUtf8(zone.id()));
    if (q.exec())
        return;
    // hours east of UTC, as the server reads a number
    q.prepare(QStringLiteral("select set_config('TimeZone', ?, false)"));
    q.addBindValue(QString::number(zone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600.0, 'f', 2));
    if (!q.exec())
        throw errorOf(q.lastError(), q.lastQuery());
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

Error driverError(const QSqlError& e, const QString& sql)
{
    return errorOf(e, sql);
}

// --- SQLite statements run through the C library ----------------------------
//
// Qt's SQLite driver describes a statement's columns again on every run and
// copies every row into a list of its own before the caller reads it. The
// layer's kept and prepared statements run on SQLite through the C library
// instead, on the connection's own handle: the columns are described once
// per statement, each value read as the driver would read it.

namespace {

} // namespace

// A text bound that holds a NUL is refused (bindable below).
void refuseNul(const QString& text);

namespace {

// The text in UTF-8 into the bytes given, their room reused: plain ASCII
// (codes, stores, patterns) written straight. A text that holds a NUL is
// refused (refuseNul), looked for on the way.
void utf8Into(const QString& t, QByteArray& out)
{
    const qsizetype n = t.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(t.constData());
    qsizetype i = 0;
    out.resize(n);
    char* d = out.data();
    for (; i < n && u[i] < 0x80 && u[i] != 0; ++i)
        d[i] = char(u[i]);
    if (i < n) {
        refuseNul(t);
        out = t.toUtf8();
    }
}

QString isoText(const QDate& d, const QTime& t);
QString isoText(const QDateTime& dt);

// The text bindable gives a date-time (on both engines), or a date (its
// midnight) on SQLite; the last ones made on the thread kept for the next
// value of that moment (a document's rows share their few dates).
struct DateText {
    QDateTime at;
    QDate day;
    QByteArray text;
};

// (a few kept: a row holds its document's day beside the moment it is written)
constexpr int kDateTexts = 4;

const QByteArray& keptDateText(const QDateTime& at)
{
    thread_local DateText kept[kDateTexts];
    thread_local int next = 0;
    // only a local time's text is kept: another's follows the zone the
    // program is in when it is bound
    if (at.timeSpec() != Qt::LocalTime) {
        thread_local QByteArray other;
        other = isoText(at).toLatin1();
        return other;
    }
    for (DateText& k : kept)
        if (!k.text.isEmpty() && k.at == at)
            return k.text;
    DateText& k = kept[next];
    next = (next + 1) % kDateTexts;
    k.at = at;
    k.text = isoText(at).toLatin1();
    return k.text;
}

const QByteArray& keptDateText(const QDate& day)
{
    thread_local DateText kept;
    if (kept.text.isEmpty() || kept.day != day) {
        kept.day = day;
        kept.text = isoText(day, QTime(0, 0)).toLatin1();
    }
    return kept.text;
}

// A value bound to an SQLite statement as Qt's driver binds it: a null
// text, bytes, date or time is NULL, whole numbers as integers, text in the
// database's own encoding (SQLite then compares it with the keys as it is).
// A text bound as its UTF-8, written straight into the memory SQLite then
// keeps (no copy of a copy).
int bindSqliteText(sqlite3_stmt* stmt, int index, const QString& t)
{
    if (t.isNull())
        return sqlite3_bind_null(stmt, index);
    const qsizetype n = t.size();
    const ushort* u = t.utf16();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i) {
        if (u[i] == 0)
            throw Error(QStringLiteral("Um texto a gravar contém o caractere de controle NUL (código 0), que o banco de dados não guarda."));
        ascii = u[i] < 0x80;
    }
    if (!ascii) {
        const QVariant checked = bindable(QVariant(t), Engine::SQLite);   // the NUL check of every text
        const QByteArray b = checked.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    char* out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(n) + 1));
    if (!out)
        return SQLITE_NOMEM;
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(u[i]);
    out[n] = 0;
    return sqlite3_bind_text(stmt, index, out, int(n), sqlite3_free);
}

int bindSqliteValue(sqlite3_stmt* stmt, int index, const QVariant& given, QByteArray* held = nullptr)
{
    // the kinds bound most, straight
    const int type = given.typeId();
    if (type == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(given.constData());
        if (!held || t.isNull())
            return bindSqliteText(stmt, index, t);
        // into the slot's own bytes when the statement keeps them until its
        // next run, without SQLite's copy
        utf8Into(t, *held);
        return sqlite3_bind_text(stmt, index, held->constData(), int(held->size()), SQLITE_STATIC);
    }
    // (a null number holds zero: only a zero asks whether it is null)
    if (type == QMetaType::Int) {
        const int n = *static_cast<const int*>(given.constData());
        if (n != 0 || !given.isNull())
            return sqlite3_bind_int64(stmt, index, n);
    }
    if (type == QMetaType::LongLong) {
        const qlonglong n = *static_cast<const qlonglong*>(given.constData());
        if (n != 0 || !given.isNull())
            return sqlite3_bind_int64(stmt, index, n);
    }
    if (type == qMetaTypeId<Money>())
        return sqlite3_bind_int64(stmt, index, static_cast<const Money*>(given.constData())->raw());
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        // a document's rows share their few dates: the text of the last
        // one bound kept, as bindable writes it
        const bool day = type == QMetaType::QDate;
        const bool valid = day ? static_cast<const QDate*>(given.constData())->isValid()
                               : static_cast<const QDateTime*>(given.constData())->isValid();
        if (!valid)
            return sqlite3_bind_null(stmt, index);
        const QByteArray& text = day ? keptDateText(*static_cast<const QDate*>(given.constData()))
                                     : keptDateText(*static_cast<const QDateTime*>(given.constData()));
        if (!held)
            return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        *held = text;   // shared, not copied
        return sqlite3_bind_text(stmt, index, held->constData(), int(held->size()), SQLITE_STATIC);
    }
    const QVariant v = bindable(given, Engine::SQLite);
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(stmt, index);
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
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            return sqlite3_bind_null(stmt, index);
        return sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.isNull())
            return sqlite3_bind_null(stmt, index);
        const QByteArray u = t.toUtf8();
        return sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

struct SqliteStatement {
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    QString sql;
    QSqlRecord shape;
    QStringList names;   // the shape's names (a read of values takes them whole)
    bool described = false;
    // the UTF-8 bytes of the text values bound, kept until the next run
    QList<QByteArray> held;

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
        if (held.size() < n)
            held.resize(n);
        for (int i = 0; i < n; ++i)
            if (bindSqliteValue(stmt, i + 1, params.at(i), &held[i]) != SQLITE_OK)
                fail();
    }

    // The values of count rows from the first given, one after the other,
    // as bind binds them all in one list.
    void bindRows(const QList<QVariantList>& rows, qsizetype first, qsizetype count)
    {
        sqlite3_reset(stmt);
        const int places = sqlite3_bind_parameter_count(stmt);
        qsizetype given = 0;
        for (qsizetype r = first; r < first + count; ++r)
            given += rows.at(r).size();
        if (given < places)
            sqlite3_clear_bindings(stmt);   // the values not given are NULL
        const int n = int(std::min<qsizetype>(given, places));
        if (held.size() < n)
            held.resize(n);
        int at = 0;
        for (qsizetype r = first; r < first + count && at < n; ++r)
            for (const QVariant& v : rows.at(r)) {
                if (at >= n)
                    break;
                if (bindSqliteValue(stmt, at + 1, v, &held[at]) != SQLITE_OK)
                    fail();
                ++at;
            }
    }

    // The next row; false at the end (the statement is then reset).
    bool step()
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // described again when a change of the schema gave it other
            // columns (SQLite prepares it again on its own)
            if (!described || shape.count() != sqlite3_column_count(stmt))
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
        case SQLITE_NULL: {
            static const QVariant none(QMetaType::fromType<QString>());
            return none;
        }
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
    // The current row into a record of the statement's shape.
    void recordInto(QSqlRecord& r) const
    {
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, value(i));
    }

    // The columns, named and typed as the driver names and types them.
    void describe()
    {
        shape.clear();
        names.clear();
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
            names << name;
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

struct SqliteStatements {
    QList<std::weak_ptr<SqliteStatement>> list;
    qsizetype pruneAt = 64;
};

QHash<QString, SqliteStatements>& sqliteStatements()
{
    static QHash<QString, SqliteStatements> s;
    return s;
}

// A statement on the connection's handle. Prepared without
// SQLITE_PREPARE_PERSISTENT, even when it runs many times: that hint keeps
// its memory out of SQLite's lookaside, and every run then pays for it (a
// lookup by code about a tenth more).
std::shared_ptr<SqliteStatement> prepareSqlite(sqlite3* handle, const QString& connectionName, const QString& sql)
{
    auto s = std::make_shared<SqliteStatement>();
    s->handle = handle;
    s->sql = sql;
    if (!s->handle)
        throw Error(QStringLiteral("SQLite handle not available"), sql);
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(s->handle, text.constData(), int(text.size()), 0, &s->stmt, &tail)
        != SQLITE_OK) {
        s->stmt = nullptr;
        s->fail();
    }
    // one statement a call, as Qt's driver runs them
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw Error(QStringLiteral("Unable to execute multiple statements at a time"), sql, QString::number(SQLITE_MISUSE));
    if (!s->stmt)   // nothing but blanks or a comment
        throw Error(QStringLiteral("Unable to execute statement"), sql, QString::number(SQLITE_MISUSE));
    QMutexLocker lock(&sqliteStatementsMutex());
    SqliteStatements& c = sqliteStatements()[connectionName];
    // the statements gone are dropped from the list once it has doubled
    if (c.list.size() >= c.pruneAt) {
        c.list.removeIf([](const std::weak_ptr<SqliteStatement>& w) { return w.expired(); });
        c.pruneAt = std::max<qsizetype>(64, 2 * c.list.size());
    }
    c.list.append(s);
    return s;
}

std::shared_ptr<SqliteStatement> prepareSqlite(const QSqlDatabase& db, const QString& sql)
{
    return prepareSqlite(sqliteHandle(db), db.connectionName(), sql);
}

void finalizeSqliteStatements(const QString& connectionName)
{
    QList<std::weak_ptr<SqliteStatement>> list;
    {
        QMutexLocker lock(&sqliteStatementsMutex());
        list = sqliteStatements().take(connectionName).list;
    }
    QList<sqlite3*> handles;   // those a statement was still prepared on
    for (const auto& w : list)
        if (const auto s = w.lock()) {
            if (s->stmt && !handles.contains(s->handle))
                handles.append(s->handle);
            s->finalize();
        }
    if (handles.isEmpty())
        return;
    // A connection closed through Qt while a statement of ours was prepared
    // on it is not closed: SQLite refuses (busy) and the driver forgets the
    // handle. Its statements finalized, it is closed here.
    sqlite3* current = nullptr;
    if (QSqlDatabase::contains(connectionName))
        current = sqliteHandle(QSqlDatabase::database(connectionName, false));
    for (sqlite3* h : handles)
        if (h && h != current)
            sqlite3_close_v2(h);
}

} // namespace

// A query's result on SQLite straight from the C library: the values of a
// row are read from the statement when asked (Qt's driver copies every
// column of every row into a cache of its own first), and the values given
// are bound to the statement as they come. Forward only.
class SqliteResult : public QSqlResult {
public:
    SqliteResult(const QSqlDatabase& db, std::shared_ptr<SqliteStatement> statement)
        : QSqlResult(db.driver()), m_handle(sqliteHandle(db)), m_connection(db.connectionName()), m_st(std::move(statement))
    {
        QSqlResult::setForwardOnly(true);
        if (m_st)
            setQuery(m_st->sql);
    }

    // Every value of a run at once (the layer's calls).
    void bindAll(const QVariantList& params)
    {
        if (!usable())
            return;
        rewind();
        for (int i = 0; i < params.size(); ++i)
            bindAt(i, params.at(i));
    }

    // Runs it with the values, as QSqlQuery::exec runs it, without the copy
    // of the last error it reads at every run (a run that follows a failure
    // clears it).
    bool run(const QVariantList& params)
    {
        resetBindCount();
        if (m_failed)
            setLastError(QSqlError());
        bindAll(params);
        return exec();
    }

protected:
    void setLastError(const QSqlError& e) override
    {
        m_failed = e.isValid();
        QSqlResult::setLastError(e);
    }
    bool usable()
    {
        if (m_st && m_st->stmt)
            return true;
        setLastError(QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("the statement was closed with its connection"),
                               QSqlError::StatementError));
        return false;
    }
    // Back before the first row, the values bound kept.
    void rewind()
    {
        if (m_stepped) {
            sqlite3_reset(m_st->stmt);
            m_stepped = false;
        }
        m_pending = false;
    }
    void bindAt(int pos, const QVariant& v)
    {
        // a text into the statement's own bytes for the place, kept until
        // the place is bound again
        if (m_st->held.size() <= pos)
            m_st->held.resize(pos + 1);
        const int rc = bindSqliteValue(m_st->stmt, pos + 1, v, &m_st->held[pos]);
        if (rc != SQLITE_OK && !m_bindError)
            m_bindError = rc;
        m_bound = std::max(m_bound, pos + 1);
    }
    void failWith(const QString& what, int rc)
    {
        setLastError(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_handle)), QSqlError::StatementError, QString::number(rc)));
    }

    void bindValue(int pos, const QVariant& v, QSql::ParamType) override
    {
        if (!usable())
            return;
        rewind();
        bindAt(pos, v);
    }
    void bindValue(const QString& placeholder, const QVariant& v, QSql::ParamType) override
    {
        if (!usable())
            return;
        rewind();
        const QByteArray name = placeholder.toUtf8();
        const int index = sqlite3_bind_parameter_index(m_st->stmt, name.constData());
        if (index <= 0) {
            m_bindError = SQLITE_RANGE;
            return;
        }
        bindAt(index - 1, v);
    }

    bool prepare(const QString& sql) override
    {
        if (!m_handle)
            return false;
        try {
            m_st = prepareSqlite(m_handle, m_connection, sql);
        } catch (const Error& e) {
            m_st.reset();
            setLastError(QSqlError(QStringLiteral("Unable to execute statement"), e.message(), QSqlError::StatementError, e.code()));
            return false;
        }
        m_bound = 0;
        m_bindError = 0;
        m_stepped = m_pending = false;
        setQuery(sql);
        return true;
    }
    bool savePrepare(const QString& sql) override { return prepare(sql); }
    bool reset(const QString& sql) override { return prepare(sql) && exec(); }

    bool exec() override
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        if (!usable())
            return false;
        rewind();
        if (m_bindError) {
            const int rc = std::exchange(m_bindError, 0);
            failWith(QStringLiteral("Unable to bind parameters"), rc);
            return false;
        }
        const int expected = sqlite3_bind_parameter_count(m_st->stmt);
        if (m_bound != expected) {
            setLastError(QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("Parameter count mismatch"),
                                   QSqlError::StatementError));
            return false;
        }
        const int rc = sqlite3_step(m_st->stmt);
        m_changes = sqlite3_changes(m_handle);
        m_lastId = sqlite3_last_insert_rowid(m_handle);
        if (rc == SQLITE_ROW) {
            m_stepped = m_pending = true;
            if (!m_st->described || m_st->shape.count() != sqlite3_column_count(m_st->stmt))
                m_st->describe();
        } else {
            sqlite3_reset(m_st->stmt);
            if (rc != SQLITE_DONE) {
                failWith(QStringLiteral("Unable to fetch row"), rc);
                return false;
            }
        }
        setSelect(sqlite3_column_count(m_st->stmt) > 0);
        setActive(true);
        return true;
    }

    bool fetchFirst() override
    {
        if (at() != QSql::BeforeFirstRow || !m_pending)
            return false;
        m_pending = false;
        setAt(0);
        return true;
    }
    bool fetchNext() override
    {
        if (at() == QSql::BeforeFirstRow)
            return fetchFirst();
        if (at() == QSql::AfterLastRow || !m_stepped)
            return false;
        const int rc = sqlite3_step(m_st->stmt);
        if (rc == SQLITE_ROW) {
            setAt(at() + 1);
            return true;
        }
        if (rc != SQLITE_DONE)
            failWith(QStringLiteral("Unable to fetch row"), rc);
        sqlite3_reset(m_st->stmt);
        m_stepped = false;
        setAt(QSql::AfterLastRow);
        return false;
    }
    bool fetch(int i) override
    {
        if (i == at())
            return at() >= 0;
        if (i == at() + 1 || (i == 0 && at() == QSql::BeforeFirstRow))
            return fetchNext();
        return false;   // forward only
    }
    bool fetchPrevious() override { return false; }
    bool fetchLast() override { return false; }

    QVariant data(int i) override
    {
        if (!m_stepped || i < 0 || i >= sqlite3_column_count(m_st->stmt))
            return QVariant();
        return m_st->value(i);
    }
    bool isNull(int i) override { return !m_stepped || sqlite3_column_type(m_st->stmt, i) == SQLITE_NULL; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_changes; }
    QVariant lastInsertId() const override { return m_lastId ? QVariant(qlonglong(m_lastId)) : QVariant(); }
    QSqlRecord record() const override
    {
        if (!m_st || !m_st->stmt || !isSelect())
            return QSqlRecord();
        if (!m_st->described)
            m_st->describe();
        return m_st->shape;
    }
    void detachFromResultSet() override
    {
        if (m_st && m_st->stmt)
            rewind();
    }
    QVariant handle() const override
    {
        return m_st && m_st->stmt ? QVariant::fromValue(static_cast<void*>(m_st->stmt)) : QVariant();
    }

public:
    // The statement while it stands on a row (RowValues reads it).
    const SqliteStatement* onRow() const { return m_stepped && m_st && m_st->stmt ? m_st.get() : nullptr; }

private:
    sqlite3* m_handle;
    QString m_connection;
    std::shared_ptr<SqliteStatement> m_st;
    int m_bound = 0;
    int m_bindError = 0;
    bool m_failed = false;    // the last error set is one
    bool m_stepped = false;   // the statement is on a row or before its end
    bool m_pending = false;   // the first row, stepped by exec, not yet fetched
    int m_changes = 0;
    sqlite3_int64 m_lastId = 0;
};

namespace {

// Qt's PostgreSQL driver gives its result as PGresult* (the type named
// by libpq's struct); forward only, it holds the current row alone (one
// result a row).
const PGresult* pgResultOf(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    if (!r || q.driver() == nullptr || q.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return nullptr;
    const QVariant h = r->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGresult*") != 0 && qstrcmp(h.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult* const*>(h.constData());
}

// PostgreSQL's whole numbers, as their text (int2, int4, int8)
bool pgWholeType(Oid t) { return t == 20 || t == 21 || t == 23; }
bool pgTextType(Oid t) { return t == 25 || t == 1042 || t == 1043 || t == 19; }

} // namespace

RowValues::RowValues(const QSqlQuery& q)
    : m_query(&q), m_sqlite(dynamic_cast<const SqliteResult*>(q.result()))
{
}

// The current row of a PostgreSQL result read in place: the result and
// the row's place in it, or none when the query stands on no row of one.
std::pair<const PGresult*, int> RowValues::pgRow() const
{
    if (m_sqlite || !m_query->isValid())
        return {nullptr, 0};
    const PGresult* r = pgResultOf(*m_query);
    if (!r)
        return {nullptr, 0};
    const int rows = PQntuples(r);
    const int row = rows == 1 ? 0 : m_query->at();
    return row >= 0 && row < rows ? std::pair{r, row} : std::pair<const PGresult*, int>{nullptr, 0};
}

const SqliteStatement* RowValues::sqliteRow() const { return m_sqlite ? m_sqlite->onRow() : nullptr; }

bool RowValues::isNull(int i) const
{
    if (const SqliteStatement* st = sqliteRow())
        return sqlite3_column_type(st->stmt, i) == SQLITE_NULL;
    if (const auto [r, row] = pgRow(); r && i >= 0 && i < PQnfields(r))
        return PQgetisnull(r, row, i);
    return m_query->isNull(i);
}

// A whole number (a null one read as 0) straight from where it stands;
// none for a value of another kind, read through its QVariant.
std::optional<qint64> RowValues::whole(int i) const
{
    if (const SqliteStatement* st = sqliteRow()) {
        switch (sqlite3_column_type(st->stmt, i)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(st->stmt, i);
        case SQLITE_NULL:
            return 0;
        default:
            return std::nullopt;
        }
    }
    if (const auto [r, row] = pgRow(); r && i >= 0 && i < PQnfields(r) && pgWholeType(PQftype(r, i))) {
        if (PQgetisnull(r, row, i))
            return 0;
        const char* v = PQgetvalue(r, row, i);
        qint64 n = 0;
        std::from_chars(v, v + PQgetlength(r, row, i), n);
        return n;
    }
    return std::nullopt;
}

qint64 RowValues::integer(int i) const
{
    const std::optional<qint64> n = whole(i);
    return n ? *n : value(i).toLongLong();
}

Money RowValues::money(int i) const
{
    const std::optional<qint64> n = whole(i);
    return n ? Money::fromRaw(*n) : Money::fromDb(value(i));
}

QString RowValues::text(int i) const
{
    if (const SqliteStatement* st = sqliteRow()) {
        switch (sqlite3_column_type(st->stmt, i)) {
        case SQLITE_TEXT:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st->stmt, i)), sqlite3_column_bytes(st->stmt, i));
        case SQLITE_NULL:
            return QString();
        default:
            return st->value(i).toString();
        }
    }
    if (const auto [r, row] = pgRow(); r && i >= 0 && i < PQnfields(r) && pgTextType(PQftype(r, i)))
        return PQgetisnull(r, row, i) ? QString() : QString::fromUtf8(PQgetvalue(r, row, i), PQgetlength(r, row, i));
    return value(i).toString();
}

QVariant RowValues::value(int i) const
{
    if (const SqliteStatement* st = sqliteRow())
        return i >= 0 && i < sqlite3_column_count(st->stmt) ? st->value(i) : QVariant();
    return m_query->value(i);
}

namespace {

// A query over a statement of its own on the connection's handle.
QSqlQuery sqliteQuery(const QSqlDatabase& db, const QString& sql, SqliteResult** result = nullptr)
{
    std::shared_ptr<SqliteStatement> statement = prepareSqlite(db, sql);
    auto* r = new SqliteResult(db, std::move(statement));
    if (result)
        *result = r;
    return QSqlQuery(r);
}

} // namespace

namespace {

// --- PostgreSQL statements that change rows, run through libpq -------------
//
// Qt's driver runs a prepared statement as "EXECUTE name (values as SQL
// text)" through the simple protocol, which the server parses again every
// run. The statements with values that change rows (INSERT, UPDATE, DELETE
// without RETURNING: nothing to read back) run instead through libpq's
// extended protocol on the connection's own handle, prepared once per
// connection and text. A connection whose handle is busy with a read of
// Qt's (its rows not yet all fetched) runs them through Qt's driver.

// The statement's first word (a look at its start, no pattern).
QStringView firstWord(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    return QStringView(sql).mid(i, end - i);
}

// The server's error of a result, as db::Error (the result is cleared).
Error pgError(PGresult* r, const QString& sql)
{
    const QString message = QString::fromUtf8(PQresultErrorMessage(r));
    const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    PQclear(r);
    return Error(errorText(QSqlError(QString(), message, QSqlError::StatementError, code)), sql, code);
}

PGconn* pgHandle(const QSqlDriver& driver)
{
    const QVariant v = driver.handle();
    // the driver names the type by its struct
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn* const*>(v.constData());
    return nullptr;
}

PGconn* pgHandle(const QSqlDatabase& db) { return pgHandle(*db.driver()); }

// --- writes sent ahead ------------------------------------------------------
//
// Inside a transaction, within a SendAhead scope (a routine's own), a write
// whose count its caller does not need is sent on libpq's pipeline without
// waiting for its result: the next statement sent through libpq goes after
// it, and their results come back together, one round trip for all (the
// commit's too). A failure of a write sent ahead is thrown there, after the
// results of all sent are read: the transaction is then aborted, as it is
// after any failed statement, and its rollback undoes the rest.
}   // namespace

// A read sent ahead: its result, once the results of what was sent are read.
struct AheadRead {
    std::shared_ptr<PgStatement> statement;
    PGresult* result = nullptr;
    bool read = false;   // its turn among the results came
    ~AheadRead()
    {
        if (result)
            PQclear(result);
    }
};

namespace {

struct AheadSent {
    QString sql;
    QString label;   // the failure's context (a routine's step), or none
    std::shared_ptr<AheadRead> read;   // a read sent ahead: its result kept there
};

struct Ahead {
    int scopes = 0;
    QList<AheadSent> sent;
    QStringList labels;   // the contexts of what is sent now, innermost last
    // a failure read where it could not be thrown (a scope's end while no
    // error was on its way): the transaction's next statement or commit throws it
    std::optional<Error> failure;
};

// (a connection is used by one thread)
thread_local QHash<PGconn*, Ahead> t_ahead;

bool aheadPending(PGconn* c)
{
    const auto it = t_ahead.constFind(c);
    return it != t_ahead.cend() && (!it->sent.isEmpty() || it->failure);
}

// Busy with a read of Qt's (its rows not all fetched); what was sent ahead
// is read with the next statement instead.
bool pgBusy(PGconn* c) { return PQtransactionStatus(c) == PQTRANS_ACTIVE && !aheadPending(c); }

void pgSettle(PGconn* c);

// Whether the statement only changes rows: its first word INSERT, UPDATE or
// DELETE and no RETURNING in it.
bool writesOnly(const QString& sql)
{
    const QStringView word = firstWord(sql);
    bool write = false;
    for (const char* w : {"INSERT", "UPDATE", "DELETE"})
        write |= word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0;
    return write && !sql.contains(QLatin1StringView("RETURNING"), Qt::CaseInsensitive);
}

// The statements a thread last found on a connection by their texts, by
// the texts' own data: a routine that runs the text it keeps again (the
// till's search, item after item) finds its statement without hashing and
// comparing the whole text. Each entry holds its text, whose data then
// stays that text's (a text shared is never changed in place; the
// statements' texts are never raw data of a caller's). What an entry names
// is checked by its finder: it may be gone from its list since.
template <typename T>
class RecentStatements {
public:
    std::shared_ptr<T> find(const QString& connection, const QString& sql) const
    {
        for (const Entry& e : m_entries)
            if (e.sql.constData() == sql.constData() && e.sql.size() == sql.size() && !e.sql.isNull() && e.connection == connection)
                return e.statement.lock();
        return nullptr;
    }
    void remember(const QString& connection, const QString& sql, const std::shared_ptr<T>& statement)
    {
        m_entries[m_next] = Entry{sql, connection, statement};
        m_next = (m_next + 1) % m_entries.size();
    }

private:
    struct Entry {
        QString sql, connection;
        std::weak_ptr<T> statement;
    };
    std::array<Entry, 8> m_entries;
    size_t m_next = 0;
};

} // namespace

struct PgStatement {
    PGconn* conn = nullptr;
    QByteArray name;
    QString sql;
    // a statement that reads rows: its columns, and whether each is of a
    // type read here as Qt's driver reads it
    QSqlRecord shape;
    QStringList names;   // the shape's, for rows read as values
    QList<Oid> types;
    bool readable = false;
    // whether it only changes rows (writesOnly), told once at its preparation
    bool writes = false;
    // let go of by the connection's list (the connection closed, another
    // session on it, the statement stale): a holder prepares it again
    std::atomic<bool> gone{false};
    // the bytes of the values sent, their room kept for the next run (a
    // statement runs on its connection's thread, one run at a time)
    QList<QByteArray> held;
};

namespace {

// PostgreSQL's numbers of the types read here.
enum : Oid { kBool = 16, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701,
             kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kNumeric = 1700 };

// The type Qt's driver gives a column of the type (none: not read here).
QMetaType pgColumnType(Oid t)
{
    switch (t) {
    case kBool:
        return QMetaType::fromType<bool>();
    case kInt8:
        return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
        return QMetaType::fromType<int>();
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return QMetaType::fromType<double>();
    case kName:
    case kText:
    case kBpchar:
    case kVarchar:
        return QMetaType::fromType<QString>();
    case kDate:
        return QMetaType::fromType<QDate>();
    case kTimestamp:
        return QMetaType::fromType<QDateTime>();
    default:
        return QMetaType();
    }
}

// "2026-12-28 08:00:00.123456": a local date and time of milliseconds
// rounded, as the driver gives it (no zone: local). The same moments come
// row after row (a day's documents at its midnight, a document's dates),
// and a local time costs a look at the system's zone: the last texts read
// keep their moments.
QDateTime pgTimestamp(const char* v, int n)
{
    struct Read {
        QByteArray text;
        QDateTime at;
    };
    thread_local std::array<Read, 8> read;
    thread_local size_t next = 0;
    const QByteArrayView text(v, n);
    for (const Read& r : read)
        if (!r.text.isNull() && r.text == text)
            return r.at;
    QString t = QString::fromLatin1(v, n);
    if (t.size() > 10 && t.at(10) == u' ')
        t[10] = u'T';
    const QDateTime at = QDateTime::fromString(t, Qt::ISODateWithMs);
    read[next] = Read{QByteArray(v, n), at};
    next = (next + 1) % read.size();
    return at;
}

// A value of a row as Qt's driver reads it (numeric exact, as its text,
// under the layer's high precision; a whole number of eight bytes of no
// sign as unsigned, as the driver gives it).
QVariant pgValue(const PGresult* r, int row, int column, Oid t)
{
    const QMetaType type = pgColumnType(t);
    if (PQgetisnull(r, row, column))
        return QVariant(type);
    const char* v = PQgetvalue(r, row, column);
    const int n = PQgetlength(r, row, column);
    switch (t) {
    case kBool:
        return QVariant(v[0] == 't');
    case kInt8:
        if (v[0] == '-') {
            qlonglong x = 0;
            std::from_chars(v, v + n, x);
            return x;
        }
        {
            qulonglong x = 0;
            std::from_chars(v, v + n, x);
            return x;
        }
    case kInt2:
    case kInt4:
    case kOid:
        return std::atoi(v);
    case kNumeric:
        return QString::fromLatin1(v, n);
    case kDate:
        // the server's ISO text ("2026-12-28"), as the driver parses it
        return QDate::fromString(QString::fromLatin1(v, n), Qt::ISODate);
    case kTimestamp:
        return pgTimestamp(v, n);
    case kFloat4:
    case kFloat8: {
        bool ok = false;
        const double d = QByteArray::fromRawData(v, n).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    default:
        return QString::fromUtf8(v, n);
    }
}

struct PgStatements {
    PGconn* conn = nullptr;
    QHash<QString, std::shared_ptr<PgStatement>> bySql;
};

constexpr int kPgStatementsPerConnection = 256;

QMutex& pgMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, PgStatements>& pgStatements()
{
    static QHash<QString, PgStatements> s;
    return s;
}

void markGone(const QHash<QString, std::shared_ptr<PgStatement>>& statements)
{
    for (const auto& st : statements)
        st->gone = true;
}

void forgetPgStatements(const QString& connectionName)
{
    QMutexLocker lock(&pgMutex());
    markGone(pgStatements().take(connectionName).bySql);
}

// One statement let go of (made stale under it): its place in the list
// given up unless another already holds it.
void forgetPgStatement(const QString& connectionName, PgStatement& st)
{
    QMutexLocker lock(&pgMutex());
    st.gone = true;
    const auto c = pgStatements().find(connectionName);
    if (c == pgStatements().end())
        return;
    const auto it = c->bySql.constFind(st.sql);
    if (it != c->bySql.constEnd() && it->get() == &st)
        c->bySql.erase(it);
}

// The connection's statement for the text, prepared on first use; none for
// a statement that reads rows (unless reads is set: its columns are then
// described once), a busy handle or a full list.
std::shared_ptr<PgStatement> pgStatement(const QSqlDatabase& db, const QString& sql, bool reads = false)
{
    PGconn* conn = pgHandle(db);
    if (!conn || pgBusy(conn))
        return nullptr;
    const QString connection = db.connectionName();
    // (a statement not let go of is its list's, of the session it was
    // prepared on; one found there was told a write or not when prepared,
    // its text not looked through again)
    thread_local RecentStatements<PgStatement> recent;
    if (std::shared_ptr<PgStatement> st = recent.find(connection, sql); st && !st->gone && st->conn == conn)
        return reads || st->writes ? st : nullptr;
    const bool writes = writesOnly(sql);
    if (!reads && !writes)
        return nullptr;
    {
        QMutexLocker lock(&pgMutex());
        PgStatements& c = pgStatements()[connection];
        if (c.conn != conn) {   // a new session: nothing of the old one is there
            c.conn = conn;
            markGone(c.bySql);
            c.bySql.clear();
        }
        if (const auto it = c.bySql.constFind(sql); it != c.bySql.constEnd()) {
            recent.remember(connection, sql, *it);
            return *it;
        }
        if (c.bySql.size() >= kPgStatementsPerConnection)
            return nullptr;
    }
    static std::atomic<quint64> serial{0};
    auto st = std::make_shared<PgStatement>();
    st->conn = conn;
    st->sql = sql;
    st->writes = writes;
    st->name = "qv_" + QByteArray::number(++serial);
    int count = 0;
    const QByteArray text = numberedParameters(sql, count);
    pgSettle(conn);   // (what was sent ahead read first: a preparation waits for its answer)
    PGresult* r = PQprepare(conn, st->name.constData(), text.constData(), 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw pgError(r, sql);
    PQclear(r);
    if (reads) {
        r = PQdescribePrepared(conn, st->name.constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            throw pgError(r, sql);
        st->readable = true;
        for (int i = 0; i < PQnfields(r); ++i) {
            const Oid t = PQftype(r, i);
            st->types << t;
            st->readable &= pgColumnType(t).isValid();
            st->shape.append(QSqlField(QString::fromUtf8(PQfname(r, i)), pgColumnType(t)));
            st->names << st->shape.fieldName(i);
        }
        PQclear(r);
    }
    QMutexLocker lock(&pgMutex());
    pgStatements()[connection].bySql.insert(sql, st);
    recent.remember(connection, sql, st);
    return st;
}

// A value as the text libpq sends for it (null: none), as Qt's driver
// writes it into its statement.
std::optional<QByteArray> pgText(const QVariant& given, bool& binary)
{
    const QVariant v = bindable(given, Engine::PostgreSQL);
    binary = false;
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.isNull())
            return std::nullopt;
        return t.toUtf8();
    }
    case QMetaType::QByteArray: {
        const QByteArray& b = *static_cast<const QByteArray*>(v.constData());
        if (b.isNull())
            return std::nullopt;
        binary = true;
        return b;
    }
    case QMetaType::Bool:
        return QByteArray(v.toBool() ? "true" : "false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (qIsNaN(d))
            return QByteArray("NaN");
        if (qIsInf(d))
            return QByteArray(d > 0 ? "Infinity" : "-Infinity");
        return QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            return std::nullopt;
        return d.toString(Qt::ISODate).toLatin1();
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            return std::nullopt;
        return t.toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    }
    default:
        return v.toString().toUtf8();
    }
}

// The same into the bytes given, their room reused: false for NULL. The
// kinds sent most (texts, whole numbers, amounts) written straight.
bool pgValueInto(const QVariant& given, QByteArray& out, bool& binary)
{
    binary = false;
    const int type = given.typeId();
    if (type == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(given.constData());
        if (t.isNull())
            return false;
        utf8Into(t, out);   // NUL refused: libpq reads a text to its first
        return true;
    }
    qlonglong whole = 0;
    bool isWhole = false;
    if (type == QMetaType::Int) {
        whole = *static_cast<const int*>(given.constData());
        isWhole = whole != 0 || !given.isNull();
    } else if (type == QMetaType::LongLong) {
        whole = *static_cast<const qlonglong*>(given.constData());
        isWhole = whole != 0 || !given.isNull();
    } else if (type == qMetaTypeId<Money>()) {
        whole = static_cast<const Money*>(given.constData())->raw();
        isWhole = true;
    }
    if (isWhole) {
        char b[24];
        const auto written = std::to_chars(b, b + sizeof b, whole);
        out.resize(written.ptr - b);
        std::memcpy(out.data(), b, size_t(written.ptr - b));
        return true;
    }
    if (type == QMetaType::QDateTime) {
        // a document's rows share their few moments: the text of the last
        // ones sent kept, as bindable writes it
        const QDateTime& at = *static_cast<const QDateTime*>(given.constData());
        if (!at.isValid())
            return false;
        out = keptDateText(at);   // shared, not copied
        return true;
    }
    std::optional<QByteArray> text = pgText(given, binary);
    if (!text)
        return false;
    out = *std::move(text);
    return true;
}

struct PgOutcome {
    bool ran = false;   // false: the handle was busy, nothing sent
    int affected = 0;
};

// Runs the statement with the values: its result (none when the handle was
// busy: nothing sent); throws db::Error on the server's error.
// The results of what was sent ahead on the connection, read after a sync
// in the order sent, with the result of the one sent last when last is set
// (that one returned, the others cleared); the pipeline then left. Throws
// the first failure (a write's with its context) once all are read.
PGresult* pgSettle(PGconn* c, bool last, const QString& lastSql)
{
    Ahead& a = t_ahead[c];
    const QList<AheadSent> sent = std::exchange(a.sent, {});
    std::optional<Error> failure = std::exchange(a.failure, std::nullopt);
    PGresult* mine = nullptr;
    if (PQpipelineStatus(c) != PQ_PIPELINE_OFF) {
        bool open = PQpipelineSync(c) == 1;
        const qsizetype n = sent.size() + (last ? 1 : 0);
        for (qsizetype i = 0; i < n && open; ++i) {
            const bool isMine = i == sent.size();
            const QString& sql = isMine ? lastSql : sent.at(i).sql;
            AheadRead* read = isMine ? nullptr : sent.at(i).read.get();
            if (read)
                read->read = true;
            bool any = false;
            while (PGresult* r = PQgetResult(c)) {
                any = true;
                const ExecStatusType status = PQresultStatus(r);
                if (status == PGRES_FATAL_ERROR && !failure) {
                    const Error e = pgError(r, sql);
                    const QString label = isMine ? QString() : sent.at(i).label;
                    failure = label.isEmpty() ? e : Error(label + QStringLiteral(": ") + e.message(), e.sql(), e.code());
                } else if (isMine && !mine && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
                    mine = r;
                } else if (read && !read->result && status == PGRES_TUPLES_OK) {
                    read->result = r;
                } else {
                    PQclear(r);
                }
            }
            if (!any) {   // the connection lost
                open = false;
                if (!failure)
                    failure = Error(QString::fromUtf8(PQerrorMessage(c)).trimmed(), sql);
            }
        }
        // the sync's own result
        while (open) {
            PGresult* r = PQgetResult(c);
            if (!r)
                break;
            const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sync)
                break;
        }
        PQexitPipelineMode(c);
    }
    if (a.scopes <= 0)
        t_ahead.remove(c);   // (a is gone with it)
    if (failure) {
        if (mine)
            PQclear(mine);
        throw *failure;
    }
    return mine;
}

// What was sent ahead on the connection read, its failure thrown.
void pgSettle(PGconn* c)
{
    if (c && aheadPending(c))
        pgSettle(c, false, QString());
}

// The values of a run of the statement as libpq sends them, their bytes in
// the statement's room.
struct PgValues {
    QVarLengthArray<const char*, 16> values;
    QVarLengthArray<int, 16> lengths, formats;
};

void pgValuesOf(PgStatement& st, const QVariantList& params, PgValues& out)
{
    const int n = int(params.size());
    if (st.held.size() < n)
        st.held.resize(n);
    out.values.resize(n);
    out.lengths.resize(n);
    out.formats.resize(n);
    for (int i = 0; i < n; ++i) {
        bool binary = false;
        QByteArray& bytes = st.held[i];
        const bool given = pgValueInto(params.at(i), bytes, binary);
        out.values[i] = given ? bytes.constData() : nullptr;
        out.lengths[i] = given ? int(bytes.size()) : 0;
        out.formats[i] = binary ? 1 : 0;
    }
}

// The statement sent on the connection's pipeline (entered when it is not
// yet), its result not waited for; false when it could not be sent.
bool pgSendAhead(PgStatement& st, const QVariantList& params)
{
    if (PQpipelineStatus(st.conn) == PQ_PIPELINE_OFF && PQenterPipelineMode(st.conn) != 1)
        return false;
    PgValues v;
    pgValuesOf(st, params, v);
    return PQsendQueryPrepared(st.conn, st.name.constData(), int(params.size()), v.values.data(), v.lengths.data(),
                               v.formats.data(), 0)
        == 1;
}

PGresult* pgExec(PgStatement& st, const QVariantList& params)
{
    if (pgBusy(st.conn))
        return nullptr;
    if (aheadPending(st.conn)) {
        // after what was sent ahead, in the same round trip
        const auto it = t_ahead.find(st.conn);
        if (it->failure || !pgSendAhead(st, params))
            pgSettle(st.conn);   // throws the failure; else nothing was sent
        else
            return pgSettle(st.conn, true, st.sql);
    }
    PgValues v;
    pgValuesOf(st, params, v);
    PGresult* r = PQexecPrepared(st.conn, st.name.constData(), int(params.size()), v.values.data(), v.lengths.data(),
                                 v.formats.data(), 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw pgError(r, st.sql);
    return r;
}

// The transaction's BEGIN sent ahead on a connection within a scope that
// sends ahead (outside any transaction: nothing else is on its way); false
// when it was not.
bool pgBeginAhead(PGconn* c)
{
    if (!c)
        return false;
    const auto it = t_ahead.find(c);
    if (it == t_ahead.end() || it->scopes <= 0 || it->failure || !it->sent.isEmpty())
        return false;
    if (PQpipelineStatus(c) == PQ_PIPELINE_OFF && PQenterPipelineMode(c) != 1)
        return false;
    if (PQsendQueryParams(c, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
        PQexitPipelineMode(c);
        return false;
    }
    it->sent.append({QStringLiteral("BEGIN"), QString(), nullptr});
    return true;
}

void settleAhead(const QSqlDatabase& db)
{
    if (t_ahead.isEmpty() || engineOf(db) != Engine::PostgreSQL)
        return;
    pgSettle(pgHandle(db));
}

// The commit sent after what was sent ahead, in the same round trip; false
// when nothing was (the caller commits as ever). A failure rolls back what
// the transaction still holds and is thrown.
bool pgCommitAhead(PGconn* c)
{
    if (!c || !aheadPending(c))
        return false;
    const auto rollBack = [c] {
        if (PQtransactionStatus(c) != PQTRANS_IDLE)
            PQclear(PQexec(c, "ROLLBACK"));
    };
    const Ahead& a = t_ahead[c];
    if (!a.failure && PQpipelineStatus(c) != PQ_PIPELINE_OFF
        && PQsendQueryParams(c, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) {
        try {
            if (PGresult* r = pgSettle(c, true, QStringLiteral("COMMIT")))
                PQclear(r);
        } catch (...) {
            rollBack();
            throw;
        }
        return true;
    }
    try {
        pgSettle(c);
    } catch (...) {
        rollBack();
        throw;
    }
    return false;
}

// What was sent ahead read and its failure let go of: the transaction (or
// its savepoint) is rolled back.
void discardAhead(const QSqlDatabase& db)
{
    if (t_ahead.isEmpty() || engineOf(db) != Engine::PostgreSQL)
        return;
    PGconn* c = pgHandle(db);
    try {
        pgSettle(c);
    } catch (const Error&) {
    }
    const auto it = t_ahead.find(c);
    if (it != t_ahead.end()) {
        it->failure.reset();
        if (it->scopes <= 0)
            t_ahead.erase(it);
    }
}

PgOutcome pgRun(PgStatement& st, const QVariantList& params)
{
    PGresult* r = pgExec(st, params);
    if (!r)
        return {};
    PgOutcome out;
    out.ran = true;
    out.affected = std::atoi(PQcmdTuples(r));
    PQclear(r);
    return out;
}

// The rows of a read through libpq, each value read as Qt's driver reads
// it; false when the handle was busy. The records already in rows (of an
// earlier run of the statement) take the new values in place.
bool pgRecords(PgStatement& st, const QVariantList& params, QList<QSqlRecord>& rows)
{
    PGresult* r = pgExec(st, params);
    if (!r)
        return false;
    const int n = PQntuples(r);
    rows.reserve(n);
    const int columns = int(st.types.size());
    for (int row = 0; row < n; ++row) {
        // a record made from the shape holds the null of each column's
        // type: only the values given are set (most columns of a wide row
        // are null); one of an earlier run takes its nulls again
        bool fresh = false;
        if (row >= rows.size()) {
            rows.append(st.shape);
            fresh = true;
        } else if (rows[row].count() != st.shape.count()) {
            rows[row] = st.shape;
            fresh = true;
        }
        QSqlRecord& rec = rows[row];
        for (int c = 0; c < columns; ++c) {
            if (!PQgetisnull(r, row, c))
                rec.setValue(c, pgValue(r, row, c, st.types.at(c)));
            else if (!fresh)
                rec.setValue(c, st.shape.value(c));
        }
    }
    rows.resize(n);
    PQclear(r);
    return true;
}

// The first value of the first row alone (an invalid value when there is
// no row, or no column); false when the handle was busy.
bool pgFirstValue(PgStatement& st, const QVariantList& params, QVariant& value)
{
    PGresult* r = pgExec(st, params);
    if (!r)
        return false;
    value = PQntuples(r) > 0 && !st.types.isEmpty() ? pgValue(r, 0, 0, st.types.first()) : QVariant();
    PQclear(r);
    return true;
}

// A result's rows as values, named by the statement's columns (the result
// cleared).
void pgRowsOf(const PgStatement& st, PGresult* r, Rows& out)
{
    const int n = PQntuples(r);
    const int columns = int(st.types.size());
    out.columns = st.names;
    out.rows.clear();
    out.rows.reserve(n);
    for (int row = 0; row < n; ++row) {
        QVariantList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values << pgValue(r, row, c, st.types.at(c));
        out.rows << std::move(values);
    }
    PQclear(r);
}

// pgFirstValue's run into rows of values alone, named by the statement's
// columns.
bool pgValueRows(PgStatement& st, const QVariantList& params, Rows& out)
{
    PGresult* r = pgExec(st, params);
    if (!r)
        return false;
    pgRowsOf(st, r, out);
    return true;
}

// A statement that changes rows run through libpq on the connection's
// session: st is the statement of the caller's last run, prepared again
// when it is of an earlier session or the session no longer has it (once,
// outside a transaction). Not run (nothing sent) when the connection is
// closed, its handle busy or its list full: the caller goes through Qt's
// driver.
PgOutcome pgWrite(const QSqlDatabase& db, const QString& sql, std::shared_ptr<PgStatement>& st, const QVariantList& params)
{
    PGconn* conn = pgHandle(db);
    for (int attempt = 0;; ++attempt) {
        if (!st || st->gone || st->conn != conn) {
            st = db.isOpen() ? pgStatement(db, sql) : nullptr;
            if (!st)
                return {};
        }
        try {
            return pgRun(*st, params);
        } catch (const Error& e) {
            if (e.code() != u"26000")
                throw;
            forgetPgStatement(db.connectionName(), *st);
            st.reset();
            if (attempt > 0 || depthOf(db.connectionName()) > 0)
                throw;
        }
    }
}

} // namespace

// The result of a statement that changes rows on PostgreSQL, run through
// libpq (above); through Qt's driver when the handle is busy.
class PgWriteResult : public QSqlResult {
public:
    PgWriteResult(const QSqlDatabase& db, std::shared_ptr<PgStatement> statement)
        : QSqlResult(db.driver()), m_db(db), m_sql(statement->sql), m_st(std::move(statement))
    {
        QSqlResult::setForwardOnly(true);
        setQuery(m_sql);
    }

    // Runs it with the values; false with the error set.
    bool run(const QVariantList& params)
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        setSelect(false);
        try {
            const PgOutcome o = pgWrite(m_db, m_sql, m_st, params);
            if (o.ran) {
                m_affected = o.affected;
            } else {
                settleAhead(m_db);
                QSqlQuery q(m_db);
                if (!q.prepare(m_sql)) {
                    setLastError(q.lastError());
                    return false;
                }
                bindAll(q, params, Engine::PostgreSQL);
                if (!q.exec()) {
                    setLastError(q.lastError());
                    return false;
                }
                m_affected = q.numRowsAffected();
            }
        } catch (const Error& e) {
            setLastError(QSqlError(QStringLiteral("Unable to execute statement"), e.message(), QSqlError::StatementError, e.code()));
            return false;
        }
        setActive(true);
        return true;
    }

protected:
    bool exec() override { return run(boundValues()); }
    bool prepare(const QString&) override { return false; }
    bool savePrepare(const QString&) override { return false; }
    bool reset(const QString&) override { return false; }
    QVariant data(int) override { return QVariant(); }
    bool isNull(int) override { return true; }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return -1; }
    int numRowsAffected() override { return m_affected; }

private:
    QSqlDatabase m_db;
    QString m_sql;
    std::shared_ptr<PgStatement> m_st;
    int m_affected = 0;
};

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
    const QStringView word = firstWord(sql);
    // (the statements run most start with another letter)
    const char16_t first = word.isEmpty() ? u' ' : word.front().toUpper().unicode();
    if (first != u'C' && first != u'A' && first != u'D' && first != u'T')
        return false;
    for (const char* ddl : {"CREATE", "ALTER", "DROP", "TRUNCATE"})
        if (word.compare(QLatin1StringView(ddl), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A kept statement's place: while lent to a call it stays in the list,
// marked, so the call gives it back without looking it up again.
struct Kept {
    std::shared_ptr<QSqlQuery> query;             // PostgreSQL
    std::shared_ptr<SqliteStatement> statement;   // SQLite
    quint64 generation = 0;
    quint64 used = 0;
    bool lent = false;
    bool listed = true;   // false once its connection's list let go of it
};

struct ConnectionStatements {
    QHash<QString, std::shared_ptr<Kept>> bySql;
};

constexpr int kKeptPerConnection = 128;

// the order statements were last used in, for the one let go when a list is full
std::atomic<quint64> g_keptClock{0};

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

// The places of kept() this thread found last (under keptMutex).
RecentStatements<Kept>& recentKept()
{
    thread_local RecentStatements<Kept> r;
    return r;
}

// The connection's place for the text in kept(), remembered as found
// (under keptMutex); none when it has none.
std::shared_ptr<Kept> listedKept(const QString& connection, const QString& sql)
{
    const auto c = kept().constFind(connection);
    if (c == kept().constEnd())
        return nullptr;
    const auto it = c->bySql.constFind(sql);
    if (it == c->bySql.constEnd())
        return nullptr;
    recentKept().remember(connection, sql, *it);
    return *it;
}

void forgetStatements(const QString& connectionName)
{
    forgetPgStatements(connectionName);
    QHash<QString, std::shared_ptr<Kept>> gone;
    {
        QMutexLocker lock(&keptMutex());
        gone = kept().take(connectionName).bySql;
        for (const auto& k : gone)
            k->listed = false;
    }
}

// A prepared statement lent to one call, given back when the call ends.
class Lent {
public:
    Lent(QSqlDatabase db, const QString& sql) : m_connection(db.connectionName()), m_sql(sql), m_sqlite(engineOf(db) == Engine::SQLite)
    {
        {
            QMutexLocker lock(&keptMutex());
            std::shared_ptr<Kept> found = recentKept().find(m_connection, sql);
            if (!found || !found->listed)
                found = listedKept(m_connection, sql);
            // a call nested in the reading of the same text prepares its own
            if (found && !found->lent) {
                m_kept = std::move(found);
                m_kept->lent = true;
                if (m_kept->generation == g_schemaGeneration.load() && (!m_kept->statement || m_kept->statement->stmt)) {
                    m_query = m_kept->query;
                    m_statement = m_kept->statement;
                    m_generation = m_kept->generation;
                }
            }
        }
        if (!m_query && !m_statement) {
            try {
                prepare(db);
            } catch (...) {
                giveBack();
                throw;
            }
        }
    }
    ~Lent() { giveBack(); }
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
    // SQLite: the statement with the values of those rows bound.
    SqliteStatement& boundRows(const QList<QVariantList>& rows, qsizetype first, qsizetype count)
    {
        try {
            m_statement->bindRows(rows, first, count);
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

    // The statement back to its place (none after a failure), or to a new
    // place in the connection's list when it had none.
    void giveBack()
    {
        if (m_query)
            m_query->finish();
        if (m_statement && m_statement->stmt)
            sqlite3_reset(m_statement->stmt);
        QMutexLocker lock(&keptMutex());
        if (m_kept) {
            // a list the connection's close took away keeps nothing: the
            // place is gone with this call
            m_kept->query = std::move(m_query);
            m_kept->statement = std::move(m_statement);
            m_kept->generation = m_generation;
            m_kept->used = ++g_keptClock;
            m_kept->lent = false;
            m_kept.reset();
            return;
        }
        if (!m_query && !m_statement)
            return;
        ConnectionStatements& c = kept()[m_connection];
        if (c.bySql.contains(m_sql))
            return;   // prepared beside the one lent: that one keeps the place
        if (c.bySql.size() >= kKeptPerConnection) {
            auto oldest = c.bySql.end();
            for (auto it = c.bySql.begin(); it != c.bySql.end(); ++it)
                if (!(*it)->lent && (oldest == c.bySql.end() || (*it)->used < (*oldest)->used))
                    oldest = it;
            if (oldest == c.bySql.end())
                return;
            (*oldest)->listed = false;
            c.bySql.erase(oldest);
        }
        auto k = std::make_shared<Kept>();
        k->query = std::move(m_query);
        k->statement = std::move(m_statement);
        k->generation = m_generation;
        k->used = ++g_keptClock;
        recentKept().remember(m_connection, m_sql, k);
        c.bySql.insert(m_sql, std::move(k));
    }

    QString m_connection;
    QString m_sql;
    bool m_sqlite;
    std::shared_ptr<QSqlQuery> m_query;
    std::shared_ptr<SqliteStatement> m_statement;
    quint64 m_generation = 0;
    std::shared_ptr<Kept> m_kept;
};

} // namespace

namespace {
// A transaction's own statement on SQLite (its start or its commit), kept
// prepared on the connection: every write of the programs runs in one.
// Fails as Qt's driver fails it, with SQLite's words and code.
// The lent statement, bound, run to its end: the rows it changed. A failure
// leaves no statement to keep.
int runToEnd(Lent& lent, SqliteStatement& st)
{
    try {
        while (st.step()) {
        }
    } catch (...) {
        lent.drop();
        throw;
    }
    return sqlite3_changes(st.handle);
}

void runSqliteKept(QSqlDatabase& db, const QString& sql)
{
    Lent lent(db, sql);
    runToEnd(lent, lent.bound({}));
}
} // namespace

namespace {
// "yyyy-MM-ddTHH:mm:ss.zzz", written straight for the years of four digits
// (Qt's patterns go through the calendar and the locale at every call).
QString isoText(const QDate& d, const QTime& t)
{
    if (d.year() < 1000 || d.year() > 9999)
        return QDateTime(d, t).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    char b[32];
    const int n = std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                t.second(), t.msec());
    return QString::fromLatin1(b, n);
}

QString isoText(const QDateTime& dt)
{
    const QDateTime local = dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    return isoText(local.date(), local.time());
}
} // namespace

void refuseNul(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        throw Error(QStringLiteral("Um texto a gravar contém o caractere de controle NUL (código 0), que o banco de dados não guarda."));
}

QByteArray numberedParameters(const QString& sql, int& count)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    count = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            out += ch;
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++count);
        } else {
            out += ch;
        }
    }
    return out.toUtf8();
}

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
    if (t == QMetaType::QString)
        refuseNul(*static_cast<const QString*>(v.constData()));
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
            return isoText(v.toDate(), QTime(0, 0));
        if (t == QMetaType::QDateTime)
            return isoText(v.toDateTime());
        if (t == QMetaType::QTime)
            return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    } else if (t == QMetaType::QDateTime && !v.isNull()) {
        // timestamps are kept without a time zone: send local time
        return isoText(v.toDateTime());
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
        throw Error(msg.isEmpty() ? QStringLiteral("Não foi possível abrir o banco de dados ") + s.describe() : msg);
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
        // a savepoint's journal (every step a routine nests in its caller's
        // transaction) and the engine's temporary tables kept in memory, not
        // in a temporary file made and removed for each
        run(db, QStringLiteral("PRAGMA temp_store = MEMORY"));
        // a page cache of 32 MB (the engine's own is 2 MB): a catalogue of
        // a hundred thousand products, its stock and the open pre-sales'
        // reservations stay read once a day instead of once an item
        run(db, QStringLiteral("PRAGMA cache_size = -32768"));
    } else {
        run(db, QStringLiteral("SET client_min_messages = warning"));
        run(db, QStringLiteral("SET datestyle = 'ISO, DMY'"));
        keepTheWorkstationsZone(db);
    }
    return db;
}

void close(const QString& connectionName)
{
    // the statements finalized while the kept ones still name their handle
    finalizeSqliteStatements(connectionName);
    forgetStatements(connectionName);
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
    giveTurn(connectionName, true);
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
    if (engineOf(db) == Engine::SQLite && db.isOpen()) {
        SqliteResult* r = nullptr;
        QSqlQuery q = sqliteQuery(db, sql, &r);
        r->bindAll(params);
        if (!q.exec())
            throw errorOf(q.lastError(), sql);
        return q;
    }
    if (!params.isEmpty())
        if (std::shared_ptr<PgStatement> st = pgStatement(db, sql)) {
            auto* r = new PgWriteResult(db, std::move(st));
            QSqlQuery q(r);
            if (!r->run(params))
                throw errorOf(q.lastError(), sql);
            return q;
        }
    settleAhead(db);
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
    settleAhead(db);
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
// A read on PostgreSQL through libpq, its statement prepared once per
// connection and text (Qt's driver sends the values as the text of an
// EXECUTE, which the server parses again at every run, and copies every
// row before the caller reads it). held is the statement of the caller's
// last run (a Prepared's own, or none), run again while it is the list's
// and conn (the connection's handle) the session it was prepared on. A
// statement a change of its tables made stale (or that the session no
// longer has) is let go of and, outside a transaction, prepared again at
// once. False when it did not run there (a column of a type not read there,
// a busy handle, a full list of statements): the caller then reads through
// Qt's driver. db is the connection when the caller has it at hand (else it
// is found by its name when the statement is to be found).
template <typename Read>
bool pgReadWith(const QString& connection, PGconn* conn, const QString& sql, const QVariantList& params,
                std::shared_ptr<PgStatement>& held, Read read, const QSqlDatabase* db = nullptr)
{
    for (int attempt = 0;; ++attempt) {
        if (!held || held->gone || held->conn != conn) {
            held = pgStatement(db ? *db : QSqlDatabase::database(connection, false), sql, true);
            if (!held)
                return false;
        }
        if (!held->readable)
            return false;
        if (tracer())
            trace(db ? *db : QSqlDatabase::database(connection, false), sql, params);
        try {
            return read(*held);
        } catch (const Error& e) {
            // "cached plan must not change result type": another program
            // changed a table under the statement; 26000: the session has
            // no statement of that name
            const bool stale = e.message().contains(QStringLiteral("cached plan must not change result type")) || e.code() == u"26000";
            if (!stale)
                throw;
            forgetPgStatement(connection, *held);
            held.reset();
            if (attempt > 0 || depthOf(connection) > 0)
                throw;
        }
    }
}

bool pgRead(const QString& connection, PGconn* conn, const QString& sql, const QVariantList& params, QList<QSqlRecord>& rows,
            std::shared_ptr<PgStatement>& held)
{
    return pgReadWith(connection, conn, sql, params, held, [&](PgStatement& st) { return pgRecords(st, params, rows); });
}

bool pgReadInto(QSqlDatabase db, const QString& sql, const QVariantList& params, QList<QSqlRecord>& rows)
{
    std::shared_ptr<PgStatement> st;
    return pgReadWith(
        db.connectionName(), pgHandle(db), sql, params, st, [&](PgStatement& s) { return pgRecords(s, params, rows); }, &db);
}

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
    settleAhead(db);   // (Qt's driver prepares and runs the statement of a PostgreSQL connection)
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

// A read with values on PostgreSQL through the connection's statement of
// libpq, as Prepared::records reads (its columns of the types read there):
// one round trip, the rows read in place; none when that way is not open
// (columns of other types, a busy handle, a full list of statements), and
// the call then goes through the kept statements of Qt's driver.
std::optional<QList<QSqlRecord>> pgKeptRows(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    if (params.isEmpty() || engineOf(db) != Engine::PostgreSQL || changesSchema(sql))
        return std::nullopt;
    QList<QSqlRecord> rows;
    if (!pgReadInto(db, sql, params, rows))
        return std::nullopt;
    return rows;
}

// The first value of the first row of such a read, as pgKeptRows reads it
// but without a record (an invalid value: no row); none when that way is
// not open.
std::optional<QVariant> pgKeptScalar(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    if (params.isEmpty() || engineOf(db) != Engine::PostgreSQL || changesSchema(sql))
        return std::nullopt;
    QVariant value;
    std::shared_ptr<PgStatement> held;
    if (!pgReadWith(
            db.connectionName(), pgHandle(db), sql, params, held, [&](PgStatement& st) { return pgFirstValue(st, params, value); }, &db))
        return std::nullopt;
    return value;
}

QList<QSqlRecord> statementRecords(SqliteStatement& st)
{
    QList<QSqlRecord> rows;
    while (st.step())
        rows.append(st.record());
    return rows;
}

// The same into rows, its records (of an earlier run of the statement)
// taking the new values in place.
void statementRecordsInto(SqliteStatement& st, QList<QSqlRecord>& rows)
{
    qsizetype n = 0;
    while (st.step()) {
        if (n >= rows.size())
            rows.append(st.shape);
        else if (rows[n].count() != st.shape.count())
            rows[n] = st.shape;
        st.recordInto(rows[n]);
        ++n;
    }
    rows.resize(n);
}
} // namespace

int execAffected(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty() && engineOf(db) == Engine::PostgreSQL)
        if (std::shared_ptr<PgStatement> st = pgStatement(db, sql)) {
            trace(db, sql, params);
            const PgOutcome o = pgWrite(db, sql, st, params);
            if (o.ran)
                return o.affected;
        }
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
    if (std::optional<QVariant> value = pgKeptScalar(db, sql, params))
        return *std::move(value);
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
    if (std::optional<QList<QSqlRecord>> rows = pgKeptRows(db, sql, params))
        return rows->isEmpty() ? std::nullopt : std::optional<QSqlRecord>(std::move(rows->first()));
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
    if (std::optional<QList<QSqlRecord>> rows = pgKeptRows(db, sql, params))
        return *std::move(rows);
    return withRows(db, sql, params, [](QSqlQuery& q) { return records(q); }, statementRecords);
}

int Rows::column(const QString& name) const
{
    // (texts equal without regard to case are of the same length)
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).size() == name.size() && columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

Rows rowsOfQuery(QSqlQuery& q)
{
    Rows out;
    const QSqlRecord shape = q.record();
    const int n = shape.count();
    for (int i = 0; i < n; ++i)
        out.columns << shape.fieldName(i);
    while (q.next()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << q.value(i);
        out.rows << std::move(values);
    }
    return out;
}

Rows statementRows(SqliteStatement& st)
{
    Rows out;
    const int n = sqlite3_column_count(st.stmt);
    while (st.step()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << st.value(i);
        out.rows << std::move(values);
    }
    // named as the driver names them (the statement describes its columns
    // at its first row)
    if (st.described && st.shape.count() == n && st.names.size() == n) {
        out.columns = st.names;
        return out;
    }
    out.columns.reserve(n);
    if (st.described && st.shape.count() == n)
        for (int i = 0; i < n; ++i)
            out.columns << st.shape.fieldName(i);
    else
        for (int i = 0; i < n; ++i)
            out.columns << QString::fromUtf8(sqlite3_column_name(st.stmt, i));
    return out;
}

} // namespace

Rows fetchRows(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    // on PostgreSQL each value from libpq's result into its row
    if (!params.isEmpty() && engineOf(db) == Engine::PostgreSQL && !changesSchema(sql)) {
        Rows out;
        std::shared_ptr<PgStatement> st;
        if (pgReadWith(
                db.connectionName(), pgHandle(db), sql, params, st, [&](PgStatement& s) { return pgValueRows(s, params, out); }, &db))
            return out;
    }
    return withRows(db, sql, params, rowsOfQuery, statementRows);
}

int runKeptRows(QSqlDatabase db, const QString& sql, const QList<QVariantList>& rows, qsizetype first, qsizetype count)
{
    bool any = false;   // a value given (a statement without any runs as execAffected runs it)
    for (qsizetype r = first; r < first + count && !any; ++r)
        any = !rows.at(r).isEmpty();
    const bool sqlite = engineOf(db) == Engine::SQLite && !changesSchema(sql) && any;
    QVariantList values;
    if (!sqlite || tracer())
        for (qsizetype r = first; r < first + count; ++r)
            values += rows.at(r);
    if (!sqlite)
        return execAffected(db, sql, values);
    trace(db, sql, values);
    Lent lent(db, sql);
    return runToEnd(lent, lent.boundRows(rows, first, count));
}

Prepared::Prepared(QSqlDatabase db, const QString& sql)
    : m_sql(sql), m_connection(db.connectionName()), m_engine(engineOf(db))
{
    if (m_engine == Engine::SQLite && db.isOpen()) {
        // one statement of the C library for exec() and records()
        m_statement = prepareSqlite(db, sql);
        m_query = QSqlQuery(new SqliteResult(db, m_statement));
        return;
    }
    if (std::shared_ptr<PgStatement> st = m_engine == Engine::PostgreSQL ? pgStatement(db, sql) : nullptr) {
        m_query = QSqlQuery(new PgWriteResult(db, std::move(st)));
        return;
    }
    settleAhead(db);
    m_query = QSqlQuery(db);
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw errorOf(m_query.lastError(), sql);
}

QList<QSqlRecord> Prepared::records(const QVariantList& params)
{
    QList<QSqlRecord> rows;
    records(params, rows);
    return rows;
}

void Prepared::records(const QVariantList& params, QList<QSqlRecord>& rows)
{
    if (m_engine != Engine::SQLite) {
        // the statement's own through libpq when its columns are of the
        // types read there, kept here while its session lasts
        const QSqlDriver* driver = m_query.driver();
        if (driver && pgRead(m_connection, pgHandle(*driver), m_sql, params, rows, m_read))
            return;
        QSqlQuery& q = exec(params);
        rows = db::records(q);
        q.finish();
        return;
    }
    if (tracer())
        tracer()(QSqlDatabase::database(m_connection, false), m_sql, params, {});
    if (!m_statement || !m_statement->stmt)
        throw Error(QStringLiteral("the statement was closed with its connection"), m_sql);
    m_query.finish();   // an earlier run's rows left unread
    m_statement->bind(params);
    statementRecordsInto(*m_statement, rows);
}

QSqlQuery& Prepared::exec(const QVariantList& params)
{
    if (tracer())
        tracer()(QSqlDatabase::database(m_connection, false), m_sql, params, {});
    // the query's own result: the C library's on SQLite, libpq's for a
    // statement that changes rows on PostgreSQL, Qt's otherwise
    if (m_statement) {
        if (!static_cast<SqliteResult*>(const_cast<QSqlResult*>(m_query.result()))->run(params))
            throw errorOf(m_query.lastError(), m_sql);
        return m_query;
    } else if (auto* write = dynamic_cast<PgWriteResult*>(const_cast<QSqlResult*>(m_query.result()))) {
        if (!write->run(params))
            throw errorOf(m_query.lastError(), m_sql);
        return m_query;
    }
    // Qt's result ends with its connection's driver
    if (!m_query.driver())
        throw Error(QStringLiteral("the statement was closed with its connection"), m_sql);
    settleAhead(QSqlDatabase::database(m_connection, false));
    bindAll(m_query, params, m_engine);
    if (m_query.exec())
        return m_query;
    // another program changed a table under the statement on PostgreSQL:
    // outside a transaction it is prepared again
    if (m_engine == Engine::PostgreSQL && errorText(m_query.lastError()).contains(QStringLiteral("cached plan must not change result type"))
        && depthOf(m_connection) == 0 && m_query.prepare(m_sql)) {
        bindAll(m_query, params, m_engine);
        if (m_query.exec())
            return m_query;
    }
    throw errorOf(m_query.lastError(), m_sql);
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
    if (level == 0 && engineOf(m_db) == Engine::SQLite) {
        // the file's turn, then its write lock at once
        takeTurn(m_db);
        try {
            runSqliteKept(m_db, QStringLiteral("BEGIN IMMEDIATE"));
        } catch (...) {
            giveTurn(name);
            throw;
        }
    } else if (level == 0) {
        // (a failure left by a transaction of a connection gone is not this one's)
        PGconn* c = t_ahead.isEmpty() ? nullptr : pgHandle(m_db);
        if (c)
            if (const auto it = t_ahead.find(c); it != t_ahead.end() && it->sent.isEmpty()) {
                it->failure.reset();
                if (it->scopes <= 0)
                    t_ahead.erase(it);
            }
        // within a scope that sends ahead, the BEGIN goes with what follows
        if (!pgBeginAhead(c))
            run(m_db, QStringLiteral("BEGIN"));
    }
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
    if (m_level == 1) {
        const QString name = m_db.connectionName();
        try {
            if (engineOf(m_db) == Engine::SQLite)
                runSqliteKept(m_db, QStringLiteral("COMMIT"));
            else if (!pgCommitAhead(t_ahead.isEmpty() ? nullptr : pgHandle(m_db)))
                run(m_db, QStringLiteral("COMMIT"));
        } catch (...) {
            giveTurn(name);
            throw;
        }
        giveTurn(name);
    } else {
        run(m_db, QStringLiteral("RELEASE SAVEPOINT sp_%1").arg(m_level - 1));
    }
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
    discardAhead(m_db);
    if (m_level == 1) {
        const QString name = m_db.connectionName();
        try {
            run(m_db, QStringLiteral("ROLLBACK"));
        } catch (...) {
            giveTurn(name);
            throw;
        }
        giveTurn(name);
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

SendAhead::SendAhead(QSqlDatabase db) : m_unwinding(std::uncaught_exceptions())
{
    if (engineOf(db) == Engine::PostgreSQL && db.isOpen())
        if ((m_conn = pgHandle(db)))
            ++t_ahead[m_conn].scopes;
}

SendAhead::~SendAhead()
{
    if (!m_conn)
        return;
    // what is still on its way read; a failure the transaction's next
    // statement or commit throws (or its rollback lets go of), unless an
    // error already on its way fails the work
    try {
        pgSettle(m_conn);
    } catch (const Error& e) {
        if (std::uncaught_exceptions() <= m_unwinding) {
            Ahead& a = t_ahead[m_conn];
            if (!a.failure)
                a.failure = e;
        }
    }
    const auto it = t_ahead.find(m_conn);
    if (it != t_ahead.end() && --it->scopes <= 0 && it->sent.isEmpty() && !it->failure)
        t_ahead.erase(it);
}

void SendAhead::finish()
{
    if (m_conn)
        pgSettle(m_conn);
}

SendAhead::Label::Label(QSqlDatabase db, const QString& text)
{
    if (engineOf(db) == Engine::PostgreSQL && db.isOpen())
        if (PGconn* c = pgHandle(db))
            if (const auto it = t_ahead.find(c); it != t_ahead.end() && it->scopes > 0) {
                m_conn = c;
                it->labels.append(text);
            }
}

SendAhead::Label::~Label()
{
    if (!m_conn)
        return;
    if (const auto it = t_ahead.find(m_conn); it != t_ahead.end() && !it->labels.isEmpty())
        it->labels.removeLast();
}

void sendKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    if (!params.isEmpty() && !t_ahead.isEmpty() && engineOf(db) == Engine::PostgreSQL && Transaction::depth(db) > 0) {
        PGconn* conn = pgHandle(db);
        const auto open = [&] {
            const auto it = t_ahead.constFind(conn);
            return it != t_ahead.cend() && it->scopes > 0 && !it->failure;
        };
        if (conn && open())
            // (a statement not yet prepared reads what was sent first; a
            // read's rows are not read)
            if (std::shared_ptr<PgStatement> st = pgStatement(db, sql, true); st && open()) {
                trace(db, sql, params);
                Ahead& a = t_ahead[conn];
                if (pgSendAhead(*st, params)) {
                    a.sent.append({sql, a.labels.isEmpty() ? QString() : a.labels.last(), nullptr});
                    return;
                }
                if (a.sent.isEmpty())
                    PQexitPipelineMode(conn);
            }
    }
    execAffected(db, sql, params);
}

ReadAhead::ReadAhead(QSqlDatabase db, const QString& sql, const QVariantList& params) : m_db(db), m_sql(sql), m_params(params)
{
    if (!sendsAhead(db) || changesSchema(sql))
        return;
    PGconn* conn = pgHandle(db);
    std::shared_ptr<PgStatement> st = pgStatement(db, sql, true);   // (prepared first: what was sent is read)
    if (!st || !st->readable || !sendsAhead(db))
        return;
    trace(db, sql, params);
    Ahead& a = t_ahead[conn];
    if (!pgSendAhead(*st, params)) {
        if (a.sent.isEmpty())
            PQexitPipelineMode(conn);
        return;
    }
    m_sent = std::make_shared<AheadRead>();
    m_sent->statement = st;
    a.sent.append({sql, a.labels.isEmpty() ? QString() : a.labels.last(), m_sent});
}

Rows ReadAhead::rows()
{
    if (!m_sent)
        return fetchRows(m_db, m_sql, m_params);
    const std::shared_ptr<AheadRead> sent = std::exchange(m_sent, nullptr);
    if (!sent->read)
        pgSettle(sent->statement->conn);   // throws what failed
    if (!sent->result)
        throw Error(QStringLiteral("a read sent ahead did not run: a statement before it failed"), m_sql);
    Rows out;
    pgRowsOf(*sent->statement, std::exchange(sent->result, nullptr), out);
    return out;
}

bool sendsAhead(QSqlDatabase db)
{
    if (t_ahead.isEmpty() || engineOf(db) != Engine::PostgreSQL || Transaction::depth(db) == 0)
        return false;
    const auto it = t_ahead.constFind(pgHandle(db));
    return it != t_ahead.cend() && it->scopes > 0 && !it->failure;
}

void sendKeptRows(QSqlDatabase db, const QString& sql, const QList<QVariantList>& rows, qsizetype first, qsizetype count)
{
    if (engineOf(db) != Engine::PostgreSQL) {
        runKeptRows(db, sql, rows, first, count);
        return;
    }
    QVariantList values;
    for (qsizetype r = first; r < first + count; ++r)
        values += rows.at(r);
    sendKept(db, sql, values);
}

} // namespace db
