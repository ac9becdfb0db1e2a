#pragma once
// The transaction of one step of a larger job (a routine the job calls, a
// removal it makes before writing anew). A step alone runs in a transaction
// of its own; inside a caller's transaction it is a savepoint, so a caller
// that goes on after the step failed keeps none of it. A job that never goes
// on after a failed step (every failure leaves through its guard, which
// rolls the whole transaction back) says so with WholeOrNothing: inside it,
// the steps add no savepoint of their own, their writes being the job's.
// Savepoints cost two statements each on PostgreSQL, and on SQLite a journal
// of every page the step changes.

#include "core/Db.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace db {

// For its life, the transaction open on the connection is rolled back whole
// when any step in it fails. Made after the job's guard, inside it.
class WholeOrNothing {
public:
    explicit WholeOrNothing(QSqlDatabase db);
    ~WholeOrNothing();
    WholeOrNothing(const WholeOrNothing&) = delete;
    WholeOrNothing& operator=(const WholeOrNothing&) = delete;

    // Whether a step on the connection runs inside such a job now.
    static bool active(const QSqlDatabase& db);

private:
    QString m_connection;
};

class StepTransaction {
public:
    explicit StepTransaction(QSqlDatabase db);
    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;

    void commit();
    // false: the step's writes are the job's (no guard of its own).
    bool own() const { return m_own.has_value(); }

private:
    std::optional<Transaction> m_own;
};

} // namespace db
