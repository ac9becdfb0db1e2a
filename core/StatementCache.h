#pragma once
// The statements a routine runs again and again on one connection (a line
// of a cart, an item of a document). Every statement with values that
// db::scalar, fetchOne, fetchAll and execAffected run is kept prepared per
// connection (core/Db.h); these names say at the call that the statement is
// one of those, and run through the same calls. Failures throw db::Error.

#include "core/Db.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {

// Runs a kept statement that returns no rows; the number of rows changed.
inline int runKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    return execAffected(db, sql, params);
}
inline QVariant scalarKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    return scalar(db, sql, params);
}
inline std::optional<QSqlRecord> fetchOneKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    return fetchOne(db, sql, params);
}
inline QList<QSqlRecord> fetchAllKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
{
    return fetchAll(db, sql, params);
}

} // namespace db
