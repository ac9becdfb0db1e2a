#pragma once
// Row writers for database tests: one row with the values a test gives,
// every other column the database requires (NOT NULL without a default, and
// the columns of the primary key) getting 0, an empty text or now; and many
// rows at once from expressions over a series (large tables for plans and
// benchmarks).

#include "core/Db.h"
#include "core/Dialect.h"
#include "schema/Catalogue.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

namespace testrows {

inline void insert(QSqlDatabase db, const QString& table, const QVariantMap& values)
{
    const schema::TableDef* t = schema::Catalogue::current().table(table);
    ASSERT_NE(t, nullptr) << table.toStdString();
    QStringList cols, marks;
    QVariantList params;
    QSet<QString> given;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        params << it.value();
        given.insert(it.key().toLower());
    }
    QSet<QString> key;
    for (const QString& k : t->primaryKey)
        key.insert(k.toLower());
    for (const schema::ColumnDef& c : t->columns) {
        const QString name = c.name.toLower();
        if ((c.nullable && !key.contains(name)) || c.identity || !c.defaultValue.isEmpty() || given.contains(name))
            continue;
        cols << c.name;
        if (c.isText())
            params << QString();
        else if (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime)
            params << QDateTime::currentDateTime();
        else
            params << 0;
    }
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db::exec(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                     + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
             params);
}

// One engine's text for prefix + n (an integer expression) padded with
// zeros to the width.
inline QString padded(const db::Dialect& d, const QString& prefix, const QString& n, int width)
{
    if (d.isPostgres())
        return QStringLiteral("'%1' || lpad(CAST(%2 AS TEXT), %3, '0')").arg(prefix, n).arg(width);
    return QStringLiteral("'%1' || substr('%2' || %3, -%4)").arg(prefix, QString(width, QLatin1Char('0')), n).arg(width);
}

// One engine's date-time: the day plus days and seconds (integer
// expressions), in the form date columns keep.
inline QString dayPlus(const db::Dialect& d, const QDate& day, const QString& days, const QString& seconds)
{
    const QString start = day.toString(Qt::ISODate);
    if (d.isPostgres())
        return QStringLiteral("(TIMESTAMP '%1' + (%2) * INTERVAL '1 day' + (%3) * INTERVAL '1 second')").arg(start, days, seconds);
    return QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', '%1', (%2) || ' days', (%3) || ' seconds')").arg(start, days, seconds);
}

// INSERT INTO table (columns) SELECT expressions FROM source (a FROM clause
// with what follows it; with: a WITH clause put before the statement); the
// table's other NOT NULL columns without a default get 0, an empty text or
// now.
inline void insertSelect(QSqlDatabase db, const QString& table, const QList<QPair<QString, QString>>& values, const QString& source,
                         const QString& with = QString())
{
    const db::Dialect d = db::Dialect::of(db);
    QStringList cols, exprs;
    QSet<QString> given;
    for (const auto& [c, e] : values) {
        cols << c;
        exprs << e;
        given.insert(c.toLower());
    }
    for (const schema::ColumnDef& c : schema::Catalogue::current().table(table)->columns) {
        if (c.nullable || c.identity || !c.defaultValue.isEmpty() || given.contains(c.name.toLower()))
            continue;
        given.insert(c.name.toLower());
        cols << c.name;
        exprs << (c.isText() ? QStringLiteral("''")
                             : (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime) ? d.currentDateTime()
                                                                                                        : QStringLiteral("0"));
    }
    db::exec(db, with + QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                     + QStringLiteral(") SELECT ") + exprs.join(QStringLiteral(", ")) + QLatin1Char(' ') + source);
}

// INSERT INTO table (columns) SELECT expressions over x = 1..n in one
// statement; the table's other NOT NULL columns without a default get 0, an
// empty text or now.
inline void insertSeries(QSqlDatabase db, const QString& table, const QList<QPair<QString, QString>>& values, int n)
{
    if (db::Dialect::of(db).isPostgres())
        insertSelect(db, table, values, QStringLiteral("FROM generate_series(1, %1) AS s(x)").arg(n));
    else
        insertSelect(db, table, values, QStringLiteral("FROM s"),
                     QStringLiteral("WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1) ").arg(n));
}

} // namespace testrows
