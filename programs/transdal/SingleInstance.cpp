/*
 * Lets the first start keep a lock file and listen on a local socket, while a later start sends it
 * a short message and gets false from claim. The lock decides who is first; the socket only
 * carries the request.
 */
#include "programs/transdal/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

namespace transdal {

namespace {
const QByteArray kShow = "mostrar\n";
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_name(name), m_lock(QDir(folder).filePath(name + QStringLiteral(".lock")))
{
    // With 0 the age of the lock never makes it stale, so a console left open for days keeps it.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (m_lock.tryLock(0)) {
        // a socket left by a start that died is ours now
        QLocalServer::removeServer(m_name);
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = m_server->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                const auto read = [this, s] {
                    if (s->readAll().contains(kShow.trimmed()) && activated)
                        activated();
                };
                QObject::connect(s, &QLocalSocket::readyRead, this, read);
                // The message may have arrived before readyRead was connected, and that signal
                // would not come again for it.
                if (s->bytesAvailable() > 0)
                    read();
            }
        });
        m_server->listen(m_name);
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (socket.waitForConnected(5000)) {
        socket.write(kShow);
        m_reached = socket.waitForBytesWritten(5000);
        socket.disconnectFromServer();
    }
    return false;
}

} // namespace transdal
