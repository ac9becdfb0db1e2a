#include "core/ProcedureCall.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Programs reach the routines by name through the connection object, which
// forwards to the caller the schema library installs.
TEST(ProcedureByName, ReachesTheRoutinesOnceInstalled)
{
    testdb::TestDatabase t(u"current-schema"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    procedurecall::install({});
    EXPECT_THROW(procedurecall::call(t.db(), u"sp_IDNota"_s, {}), db::Error);

    schema::procedures::installCaller();
    ASSERT_TRUE(procedurecall::installed());
    const ProcedureResult r = procedurecall::call(
        t.db(), u"sp_IDNota"_s, {{u"Status"_s, 1}, {u"Ano"_s, u"2026"_s}, {u"Codloj"_s, u"01"_s}, {u"Terminal"_s, u"01"_s}});
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.outputs.isEmpty() && r.rows.isEmpty());
}
