#pragma once
// A counter scale on a socat pseudo-terminal pair: the component opens one
// side as its serial port; a thread on the other answers each ENQ with the
// reply given (or stays silent).
#include "devices/tests/SocatPair.h"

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
        : m_reply(std::move(reply)), m_pair(QStringLiteral("scale")), m_port(m_pair.link()), m_fd(m_pair.peerFd())
    {
        m_thread = std::thread([this] { run(); });
    }
    ~FakeScale()
    {
        m_stop = true;
        m_thread.join();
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

    QByteArray m_reply;
    SocatPair m_pair;
    QString m_port;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_requests{0};
};
