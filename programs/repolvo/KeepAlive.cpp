/*
 * Watches one named database connection and opens it again on request. Probe sets m_lost at the
 * first failure and from then on answers Lost without touching the database; only Reconnect,
 * through reopen and Open, can clear the flag.
 */
#include "programs/repolvo/KeepAlive.h"

#include "core/Tconexao.h"
#include "core/TWinini.h"

#include <QSqlQuery>

namespace repolvo {

KeepAlive::KeepAlive(QString connection, db::Settings settings)
    : m_connection(std::move(connection)), m_settings(std::move(settings))
{
}

QString KeepAlive::Open(const db::Settings& settings, const QString& connection)
{
    // Checked before opening, because SQLite would otherwise create an empty database for a
    // missing file.
    if (settings.engine == db::Engine::SQLite) {
        const QString problem =
            Tconexao::SqliteFileProblem(settings.database, TWinini::ResolveIniPath(QStringLiteral("config.ini")), false);
        if (!problem.isEmpty())
            return problem;
    }
    try {
        db::open(settings, connection);
    } catch (const db::Error& e) {
        return e.message();
    }
    return QString();
}

bool KeepAlive::IsConnected() const
{
    return !m_lost && QSqlDatabase::contains(m_connection) && db::connection(m_connection).isOpen();
}

bool KeepAlive::reopen()
{
    // The old connection is closed first, as the new one takes the same name.
    if (QSqlDatabase::contains(m_connection))
        db::close(m_connection);
    return Open(m_settings, m_connection).isEmpty();
}

KeepAlive::State KeepAlive::Probe()
{
    if (m_lost)
        return State::Lost;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase db = db::connection(m_connection);
        if (db.isOpen()) {
            QSqlQuery q(db);
            // An open handle proves little when the server has gone, so a row must really come
            // back.
            if (q.exec(QStringLiteral("select 1")) && q.next())
                return State::Open;
        }
        // the connection is closed until "Conectar"
        db.close();
    }
    m_lost = true;
    m_message = texts::ConnectionLost;
    return State::Lost;
}

bool KeepAlive::Reconnect()
{
    m_lost = !reopen();
    m_message = m_lost ? texts::ConnectionLost : texts::Reconnected;
    return !m_lost;
}

} // namespace repolvo
