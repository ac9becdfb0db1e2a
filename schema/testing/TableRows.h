#pragma once
// A row writer for database tests: one row with the values a test gives;
// every other column the database requires (NOT NULL without a default, and
// the columns of the primary key) gets 0, an empty text or now.

#include "core/Db.h"
#include "schema/Catalogue.h"

#include <gtest/gtest.h>

#include <QDateTime>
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

} // namespace testrows
