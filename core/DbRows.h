#pragma once
// Reads of the database layer (core/Db.h) whose rows are taken as their
// values alone, by position: the columns named once and no record made per
// row (on SQLite each value read from the C library as db::fetchAll reads
// it). For the routines that read many rows of many columns at every call.

#include "core/Db.h"
#include "core/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

struct pg_result;   // libpq's result

namespace db {

struct Rows {
    QStringList columns;
    QList<QVariantList> rows;

    // A column's position by its name, without regard to case (-1: none).
    int column(const QString& name) const;
    bool isEmpty() const { return rows.isEmpty(); }
    qsizetype size() const { return rows.size(); }
    const QVariantList& at(qsizetype i) const { return rows.at(i); }
    const QVariantList& first() const { return rows.first(); }
    QList<QVariantList>::const_iterator begin() const { return rows.cbegin(); }
    QList<QVariantList>::const_iterator end() const { return rows.cend(); }
};

// A value of such a row as QVariant::toInt reads it: a whole number the
// engine gave read straight, without the conversion toInt goes through.
inline int intOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = *static_cast<const qlonglong*>(v.constData());
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
    } else if (v.typeId() == QMetaType::Int) {
        return *static_cast<const int*>(v.constData());
    }
    return v.toInt();
}

// The values of the current row of a query this layer ran (db::exec), read
// in place by their position, without a QVariant made for each: on SQLite
// straight from the statement, on PostgreSQL its whole numbers and texts
// from the driver's result; any other value through the query. Each reads
// as the named conversion of QSqlQuery::value does. Read only while the
// query stands on a row (after a next() that returned true).
class SqliteResult;
class RowValues {
public:
    explicit RowValues(const QSqlQuery& q);
    bool isNull(int i) const;
    qint64 integer(int i) const;   // QVariant::toLongLong
    Money money(int i) const;      // Money::fromDb
    QString text(int i) const;     // QVariant::toString
    QVariant value(int i) const;   // QSqlQuery::value

private:
    const SqliteStatement* sqliteRow() const;
    std::pair<const ::pg_result*, int> pgRow() const;
    std::optional<qint64> whole(int i) const;

    const QSqlQuery* m_query;
    const SqliteResult* m_sqlite = nullptr;
};

// The read of db::fetchAll, its statement kept alike (the tracer sees it,
// a failure throws db::Error with the engine's message), into values.
Rows fetchRows(QSqlDatabase db, const QString& sql, const QVariantList& params = {});

// Runs a kept statement that returns no rows, as db::execAffected runs it,
// with the values of count rows from the first given, one row after the
// other (a statement of many rows); the rows changed. On SQLite each row's
// values are bound from where they stand, without a list of them all.
int runKeptRows(QSqlDatabase db, const QString& sql, const QList<QVariantList>& rows, qsizetype first, qsizetype count);
// A read sent ahead as sendKept sends (core/Db.h): within a SendAhead scope
// inside a transaction on PostgreSQL it goes with the next statement
// through libpq, and its rows wait here until asked; elsewhere it is read
// when asked. Its rows as fetchRows reads them, once.
struct AheadRead;
class ReadAhead {
public:
    ReadAhead(QSqlDatabase db, const QString& sql, const QVariantList& params);
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    Rows rows();

private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
    std::shared_ptr<AheadRead> m_sent;   // none: read when asked
};

// The same sent ahead (sendKept, core/Db.h): its count not needed.
void sendKeptRows(QSqlDatabase db, const QString& sql, const QList<QVariantList>& rows, qsizetype first, qsizetype count);

} // namespace db
