#pragma once
// repolvo's watch on its connection: every probe runs "select 1"; a failed
// probe closes the connection and tries to open it again at once, and the
// window says which of the three happened. The probe runs on the window's
// thread between the user's actions, so it never meets a build or a
// transfer on the same connection.

#include <QSqlDatabase>
#include <QString>

namespace repolvo {

namespace texts {
inline const QString ConnectionLost = QStringLiteral("Conexão com o banco de dados perdida. Tentando reconectar...");
inline const QString Reconnected = QStringLiteral("Conexão com o banco de dados restabelecida.");
} // namespace texts

class KeepAlive {
public:
    enum class State { Open, Reconnected, Lost };
    explicit KeepAlive(QSqlDatabase db) : m_db(db) {}
    State Probe();
    // Closes and opens the connection again ("Conectar"); true when open.
    bool Reconnect();
    bool IsConnected() const { return m_db.isOpen() && !m_lost; }
    // The message of the last probe that changed the state (empty when the
    // connection never failed).
    const QString& Message() const { return m_message; }

private:
    QSqlDatabase m_db;
    bool m_lost = false;
    QString m_message;
};

} // namespace repolvo
