#pragma once
// Prepared statements kept for the statements a routine runs again and
// again on one connection (a line of a cart, an item of a document): the
// text is prepared once per connection and each call only binds and runs
// it. A connection closed or opened anew prepares its statements again.
// Values are bound as db::exec binds them; failures throw db::Error.
//
// A statement kept here must not be running when it is run again: the
// readers below read what they return and release the statement at once.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>

namespace db {

// Runs the kept statement with the parameters; the query is the kept one,
// valid until the statement runs again.
QSqlQuery& execKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
// Runs a kept statement that returns no rows; the number of rows changed.
int runKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
QVariant scalarKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
std::optional<QSqlRecord> fetchOneKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
QList<QSqlRecord> fetchAllKept(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
// The statements kept for the connection are dropped (before it closes).
void forgetKept(const QString& connectionName);

} // namespace db
