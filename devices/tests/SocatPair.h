#pragma once
// A socat pseudo-terminal pair for the device simulators: the component
// opens one side (link) as its serial port, the simulator reads and writes
// the other (peerFd).
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

class SocatPair {
public:
    explicit SocatPair(const QString& name)
    {
        m_link = m_dir.filePath(name);
        const QString peer = m_dir.filePath(QStringLiteral("peer"));
        m_socat.start(QStandardPaths::findExecutable(QStringLiteral("socat")),
                      {QStringLiteral("pty,raw,echo=0,link=") + m_link, QStringLiteral("pty,raw,echo=0,link=") + peer});
        for (int i = 0; i < 100 && !(QFile::exists(m_link) && QFile::exists(peer)); ++i)
            QThread::msleep(20);
        m_fd = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY);
    }
    ~SocatPair()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_socat.kill();
        m_socat.waitForFinished();
    }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    QString link() const { return m_link; }
    int peerFd() const { return m_fd; }

private:
    QTemporaryDir m_dir;
    QString m_link;
    QProcess m_socat;
    int m_fd = -1;
};
