#pragma once
// A counter scale on a socat pseudo-terminal pair: the component opens one
// side as its serial port; a thread on the other answers each ENQ with the
// reply given (or stays silent).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

class FakeScale {
public:
    explicit FakeScale(QByteArray reply)
        : m_reply(std::move(reply))
    {
        m_port = m_dir.filePath(QStringLiteral("scale"));
        const QString peer = m_dir.filePath(QStringLiteral("peer"));
        m_socat.start(QStandardPaths::findExecutable(QStringLiteral("socat")),
                      {QStringLiteral("pty,raw,echo=0,link=") + m_port, QStringLiteral("pty,raw,echo=0,link=") + peer});
        for (int i = 0; i < 100 && !(QFile::exists(m_port) && QFile::exists(peer)); ++i)
            QThread::msleep(20);
        m_fd = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY);
        m_thread = std::thread([this] { run(); });
    }
    ~FakeScale()
    {
        m_stop = true;
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_socat.kill();
        m_socat.waitForFinished();
    }
    bool ready() const { return m_fd >= 0; }
    QString port() const { return m_port; }
    int requests() const { return m_requests; }
    // no answer to any request
    void setSilent(bool s) { m_silent = s; }

private:
    void run()
    {
        while (!m_stop && m_fd >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[64];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] != 5)
                    continue;
                ++m_requests;
                if (!m_silent && ::write(m_fd, m_reply.constData(), size_t(m_reply.size())) < 0)
                    return;
            }
        }
    }

    QTemporaryDir m_dir;
    QString m_port;
    QProcess m_socat;
    QByteArray m_reply;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_requests{0};
};
