#pragma once
// repolvo's watch on its connection: every probe runs "select 1"; a failed
// probe closes the connection, which stays closed (the red light) until the
// user opens it again with "Conectar". The probe runs on the window's
// thread between the user's actions, so it never meets a build or a
// transfer on the same connection. Opening goes through the database
// layer, so a reopened connection has the engine's set-up (collations,
// session settings) and no statement kept from the old one.

#include "core/Db.h"

#include <QSqlDatabase>
#include <QString>

namespace repolvo {

namespace texts {
inline const QString ConnectionLost = QStringLiteral("Conexão com o banco de dados perdida.");
inline const QString Reconnected = QStringLiteral("Conexão com o banco de dados restabelecida.");
} // namespace texts

class KeepAlive {
public:
    enum class State { Open, Lost };
    // connection: the program's connection by name (it need not be open);
    // settings: how it is opened again.
    KeepAlive(QString connection, db::Settings settings);
    State Probe();
    // Closes and opens the connection again ("Conectar"); true when open.
    bool Reconnect();
    bool IsConnected() const;
    // The message of the last probe or "Conectar" that changed the state
    // (empty when the connection never failed).
    const QString& Message() const { return m_message; }

    // Opens the connection under its name; empty when it opened, otherwise
    // the reason. An SQLite file that is missing is never created.
    static QString Open(const db::Settings& settings, const QString& connection);

private:
    bool reopen();

    QString m_connection;
    db::Settings m_settings;
    bool m_lost = false;
    QString m_message;
};

} // namespace repolvo
