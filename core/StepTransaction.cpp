#include "core/StepTransaction.h"

#include <QHash>

namespace db {

namespace {

// The jobs declared whole-or-nothing, by connection, with the transaction
// depth each was declared at (a connection is used by one thread).
thread_local QHash<QString, QList<int>> t_jobs;

} // namespace

WholeOrNothing::WholeOrNothing(QSqlDatabase db) : m_connection(db.connectionName())
{
    const int depth = Transaction::depth(db);
    if (depth == 0)
        throw Error(QStringLiteral("WholeOrNothing outside a transaction"));
    t_jobs[m_connection].append(depth);
}

WholeOrNothing::~WholeOrNothing()
{
    auto it = t_jobs.find(m_connection);
    if (it == t_jobs.end())
        return;
    it->removeLast();
    if (it->isEmpty())
        t_jobs.erase(it);
}

bool WholeOrNothing::active(const QSqlDatabase& db)
{
    const auto it = t_jobs.constFind(db.connectionName());
    // declared at a depth the connection's transaction still has: a job
    // whose guard ended (rolled back) without the declaration going first
    // no longer counts
    return it != t_jobs.cend() && !it->isEmpty() && Transaction::depth(db) >= it->last();
}

StepTransaction::StepTransaction(QSqlDatabase db)
{
    if (Transaction::depth(db) == 0 || !WholeOrNothing::active(db))
        m_own.emplace(db);
}

void StepTransaction::commit()
{
    if (m_own)
        m_own->commit();
}

} // namespace db
