/*
 * Prepared statements are kept per thread, by connection name and SQL text, and run again with new
 * values. The helpers go through execKept(), which gets the statement from prepared(), binds by
 * position and executes; they then copy out what they need and call finish(), so the statement is
 * idle for its next use. A failed statement is dropped and prepared afresh next time.
 */
#include "core/StatementCache.h"

#include "core/Db.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>

#include <memory>

namespace db {

namespace {

// The driver is remembered to notice a connection that was set up anew under the same name, whose
// old statement no longer fits.
struct Kept {
    QSqlDriver* driver = nullptr;
    std::shared_ptr<QSqlQuery> query;
};

// per thread, as connections are: connection name -> text -> statement
QHash<QString, QHash<QString, Kept>>& kept()
{
    thread_local QHash<QString, QHash<QString, Kept>> k;
    return k;
}

// The main thread's statements go with the application, while the database
// drivers are still loaded.
void forgetAllAtExit() { kept().clear(); }

void registerExit()
{
    // Nothing is registered until a call comes from the application's own thread, since the post
    // routine clears only the statements of the thread it runs in.
    static bool registered = false;
    if (!registered && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        registered = true;
        qAddPostRoutine(forgetAllAtExit);
    }
}

QString errorText(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text() : t;
}

QSqlQuery& prepared(QSqlDatabase db, const QString& sql)
{
    registerExit();
    Kept& k = kept()[db.connectionName()][sql];
    if (!k.query || k.driver != db.driver() || !db.isOpen()) {
        k.query = std::make_shared<QSqlQuery>(db);
        k.query->setForwardOnly(true);
        k.driver = db.driver();
        if (!k.query->prepare(sql)) {
            const QString message = errorText(k.query->lastError());
            // Leaves the entry without a statement, so the next call tries to prepare it again.
            k.query.reset();
            throw Error(message, sql);
        }
    }
    // The statement lives behind a shared pointer, so this reference survives the hash growing,
    // but not the removal of its entry.
    return *k.query;
}

} // namespace

// The result is still open on return: the caller must read it and call finish() before the same
// text runs again.
QSqlQuery& execKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    const Engine e = engineOf(db);
    for (int attempt = 0;; ++attempt) {
        QSqlQuery& q = prepared(db, sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, bindable(params.at(i), e));
        if (q.exec())
            return q;
        const QString message = errorText(q.lastError());
        // prepared again next time: the connection may have been lost, or a
        // table changed under the statement
        kept()[db.connectionName()].remove(sql);
        // a plan the server no longer takes fails before it runs: once more
        if (attempt == 0 && message.contains(QStringLiteral("cached plan must not change result type")))
            continue;
        throw Error(message, sql);
    }
}

int runKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant scalarKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    // No row and a NULL value both come back as a null QVariant.
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

std::optional<QSqlRecord> fetchOneKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    std::optional<QSqlRecord> r;
    if (q.next())
        r = q.record();
    q.finish();
    return r;
}

QList<QSqlRecord> fetchAllKept(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = execKept(db, sql, params);
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    q.finish();
    return rows;
}

void forgetKept(const QString& connectionName) { kept().remove(connectionName); }

} // namespace db
