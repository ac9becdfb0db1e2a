#pragma once
// One update of a database at a time. The update run holds this lock from
// its first step to its last: on PostgreSQL a session advisory lock of the
// database (released by the server, too, when the session ends), on SQLite
// an exclusive flock() on the database file itself (released by the system
// when the process ends). A second run does not wait: it is refused with
// UpdateRunning before it changes anything.

#include "core/Db.h"

#include <QSqlDatabase>

namespace schema {

class UpdateRunning : public db::Error {
public:
    explicit UpdateRunning(const QString& database);
};

class UpdateLock {
public:
    // Throws UpdateRunning when another update holds the database.
    explicit UpdateLock(QSqlDatabase db);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    QSqlDatabase m_db;
    int m_fd = -1;            // SQLite: the descriptor locked (kept open by the process)
    bool m_advisory = false;  // PostgreSQL: the advisory lock held
};

} // namespace schema
