/*
 * Both reads append the dialect's lock clause to the caller's SELECT through locked(), which
 * refuses to run outside a transaction. execClaim covers the write: zero changed rows become an
 * exception, so a lost race cannot pass as success.
 */
#include "core/RowLocks.h"

#include "core/Dialect.h"

namespace db {

ChangedElsewhere::ChangedElsewhere(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

namespace {
QString locked(const QSqlDatabase& db, const QString& select)
{
    if (Transaction::depth(db) == 0)
        throw std::logic_error("db::fetchLocked fora de uma transação");
    // The clause lands at the very end, so the SELECT must not close with a semicolon.
    return select + Dialect::of(db).forUpdate();
}
} // namespace

std::optional<QSqlRecord> fetchLocked(QSqlDatabase db, const QString& select, const QVariantList& params)
{
    return fetchOne(db, locked(db, select), params);
}

QList<QSqlRecord> fetchAllLocked(QSqlDatabase db, const QString& select, const QVariantList& params)
{
    return fetchAll(db, locked(db, select), params);
}

int execClaim(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& message)
{
    const int changed = execAffected(db, sql, params);
    if (changed == 0)
        throw ChangedElsewhere(message);
    return changed;
}

} // namespace db
