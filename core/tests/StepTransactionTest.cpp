// The steps of a job: a savepoint of their own inside a caller's
// transaction, none inside a job rolled back whole, and their own
// transaction alone.

#include "core/Db.h"
#include "core/StepTransaction.h"
#include "core/testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using testdb::DbTest;

namespace {

class StepTransactions : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure())
            return;
        db::exec(db, u"CREATE TABLE tbPasso (id INTEGER PRIMARY KEY)"_s);
    }
    int rows() { return db::scalar(db, u"SELECT COUNT(*) FROM tbPasso"_s).toInt(); }
    // A step that writes its row and fails before it commits when asked.
    void step(int id, bool fail)
    {
        db::StepTransaction t(db);
        db::exec(db, u"INSERT INTO tbPasso (id) VALUES (?)"_s, {id});
        if (fail)
            throw std::runtime_error("step failed");
        t.commit();
    }
};

TEST_F(StepTransactions, AFailedStepLeavesNothingToACallerThatGoesOn)
{
    // alone: its own transaction
    EXPECT_THROW(step(1, true), std::runtime_error);
    step(2, false);
    EXPECT_EQ(rows(), 1);
    // inside a caller's transaction: a savepoint, the failed step's row gone
    {
        db::Transaction t(db);
        EXPECT_THROW(step(3, true), std::runtime_error);
        EXPECT_EQ(db::Transaction::depth(db), 1);
        step(4, false);
        t.commit();
    }
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbPasso WHERE id = 3"_s).toInt(), 0);
}

TEST_F(StepTransactions, InsideAWholeOrNothingJobTheStepsAreTheJobs)
{
    {
        db::Transaction t(db);
        const db::WholeOrNothing whole(db);
        EXPECT_TRUE(db::WholeOrNothing::active(db));
        db::StepTransaction s(db);
        EXPECT_FALSE(s.own());
        EXPECT_EQ(db::Transaction::depth(db), 1);
        step(1, false);
        t.commit();
    }
    EXPECT_FALSE(db::WholeOrNothing::active(db));
    EXPECT_EQ(rows(), 1);
    // a failed step: the job's guard rolls back everything of the job
    try {
        db::Transaction t(db);
        const db::WholeOrNothing whole(db);
        step(2, false);
        step(3, true);
        t.commit();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows(), 1);
    // the declaration is the job's: a later transaction's steps take savepoints
    {
        db::Transaction t(db);
        db::StepTransaction s(db);
        EXPECT_TRUE(s.own());
        EXPECT_EQ(db::Transaction::depth(db), 2);
    }
    // a job is declared inside its transaction
    EXPECT_THROW({ const db::WholeOrNothing whole{db}; }, db::Error);
}

} // namespace
