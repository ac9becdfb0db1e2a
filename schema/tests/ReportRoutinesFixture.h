#pragma once
// The fixture of the report-routine tests: a fresh current-schema database
// per test and a row writer that fills the columns a test leaves out and the
// database requires (0, empty text or now).

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <gtest/gtest.h>


#include <memory>

namespace reportrows {

// A money value of whole units as the database holds it, and a day at midnight.
inline QVariant units(qint64 n) { return Money::fromUnits(n).toDb(); }
inline QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// One row; the columns the database requires get 0, empty text or now.
inline void row(QSqlDatabase db, const QString& table, const QVariantMap& values)
{
    testrows::insert(db, table, values);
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
