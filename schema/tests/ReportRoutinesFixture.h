#pragma once
// The fixture of the report-routine tests: a fresh current-schema database
// per test and a row writer that fills the NOT NULL columns a test leaves
// out (0, empty text or now).

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace reportrows {

// A money value of whole units as the database holds it, and a day at midnight.
inline QVariant units(qint64 n) { return Money::fromUnits(n).toDb(); }
inline QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// One row; NOT NULL columns without a default get 0, empty text or now.
inline void row(QSqlDatabase db, const QString& table, const QVariantMap& values)
{
    const schema::TableDef* t = schema::Catalogue::current().table(table);
    ASSERT_NE(t, nullptr);
    QStringList cols, marks;
    QVariantList params;
    QSet<QString> given;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        params << it.value();
        given.insert(it.key().toLower());
    }
    for (const schema::ColumnDef& c : t->columns) {
        if (c.nullable || c.identity || !c.defaultValue.isEmpty() || given.contains(c.name.toLower()))
            continue;
        cols << c.name;
        params << (c.isText() ? QVariant(QString())
                              : (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime) ? QVariant(QDateTime::currentDateTime())
                                                                                                       : QVariant(0));
    }
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db::exec(db, QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')', params);
}

} // namespace reportrows

class ReportRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(QStringLiteral("current-schema"), [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        m_test.reset();
    }
    // One row; NOT NULL columns without a default get 0, empty text or now.
    void row(const QString& table, const QVariantMap& values) { reportrows::row(db, table, values); }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};
