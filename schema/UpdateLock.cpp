#include "schema/UpdateLock.h"
#include "core/SystemTexts.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace schema {

namespace {
// The advisory lock's key: the updater's own, the same on every workstation.
constexpr qint64 kUpdateLockKey = 0x5155'4F52'5645'4C31;   // "QUORVEL1"
} // namespace

UpdateRunning::UpdateRunning(const QString& database)
    : db::Error(QStringLiteral("Outra atualização do banco de dados %1 está em andamento (versix --update ou o assistente do "
                               "Versix, neste ou em outro computador). Esta parou sem atualizar nada: espere que a outra termine "
                               "e rode versix --update de novo.")
                    .arg(database))
{
}

UpdateLock::UpdateLock(QSqlDatabase db) : m_db(db)
{
    if (db::engineOf(db) == db::Engine::PostgreSQL) {
        if (!db::scalar(db, QStringLiteral("SELECT pg_try_advisory_lock(?)"), {kUpdateLockKey}).toBool())
            throw UpdateRunning(db.databaseName());
        m_advisory = true;
        return;
    }
    // flock() on the file: apart from SQLite's own byte-range locks, so it
    // holds across the run's many transactions and never blocks a reader.
    // The descriptor stays open for the rest of the process: closing a
    // descriptor of a file SQLite holds open would drop SQLite's locks on it.
    if (db.databaseName().isEmpty() || db.databaseName() == u":memory:")
        return;   // a database of this connection alone
    static QMutex mutex;
    static QHash<QString, int> descriptors;
    QMutexLocker guard(&mutex);
    int fd = descriptors.value(db.databaseName(), -1);
    if (fd < 0) {
        fd = ::open(QFile::encodeName(db.databaseName()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw db::Error(QStringLiteral("Não foi possível abrir %1 para a atualização: %2")
                                .arg(db.databaseName(), systemtexts::failureText(QString::fromLocal8Bit(std::strerror(errno)))));
        descriptors.insert(db.databaseName(), fd);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK)
            throw UpdateRunning(db.databaseName());
        throw db::Error(QStringLiteral("Não foi possível reservar %1 para a atualização: %2")
                            .arg(db.databaseName(), QString::fromLocal8Bit(std::strerror(e))));
    }
    m_fd = fd;
}

UpdateLock::~UpdateLock()
{
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_UN);
    if (m_advisory) {
        try {
            db::exec(m_db, QStringLiteral("SELECT pg_advisory_unlock(?)"), {kUpdateLockKey});
        } catch (const db::Error&) {
            // the session is gone, and its lock with it
        }
    }
}

} // namespace schema
