#pragma once
// A Daruma printer on a socat pseudo-terminal pair with scripted answers:
// the driver opens one side as its serial port; a thread on the other
// side takes each frame (a burst of bytes followed by a short silence),
// records it and writes the answer scripted for its command, the
// register's text for a register read, or the default answer.
#include "devices/tests/SocatPair.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

class DarumaSimulator {
public:
    DarumaSimulator() : m_pair(QStringLiteral("ecf")), m_fd(m_pair.peerFd())
    {
        m_thread = std::thread([this] { run(); });
    }
    ~DarumaSimulator()
    {
        m_stop = true;
        m_thread.join();
    }
    bool ready() const { return m_fd >= 0; }
    // The pseudo-terminal itself (a /dev path, as a serial port is named).
    QString port() const { return QFileInfo(m_pair.link()).canonicalFilePath(); }

    // The answers of an FS-600's activation: the classic state queries
    // answered neutrally, the model, firmware and decimals registers, the
    // free state and the serial number.
    void scriptFS600(const QByteArray& serial)
    {
        script(QByteArray("\x1b\xef"), {QByteArray(":\x1b\xef" "00015\r")});
        script(QByteArray("\x1d\xff"), {QByteArray(":000004000\r")});
        setRegister(82, "010053");
        setRegister(83, "010400");
        setRegister(139, "32");
        setRegister(56, "0");
        setRegister(78, serial);
    }

    // The command of a frame: an FS or GS 06 frame without its checksum
    // byte (and the 00 after it), any other frame without its CR.
    static QByteArray command(const QByteArray& frame)
    {
        if (frame.isEmpty())
            return frame;
        if (frame.at(0) == 0x1C || (frame.size() > 1 && frame.at(0) == 0x1D && frame.at(1) == 0x06)) {
            for (int cut : {1, 2}) {
                const QByteArray c = frame.left(frame.size() - cut);
                char x = 0;
                for (char b : c)
                    x ^= b;
                if (!c.isEmpty() && frame.at(c.size()) == x)
                    return c;
            }
            return frame;
        }
        return frame.endsWith('\r') ? frame.left(frame.size() - 1) : frame;
    }
    static QByteArray reg(int n) { return QByteArray("\x1cR\xc8") + QByteArray::number(n).rightJustified(3, '0'); }

    // Answers, in turn, for a command (the last one repeats).
    void script(const QByteArray& cmd, QList<QByteArray> answers)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_script[cmd] = std::move(answers);
    }
    // The text of an information register (answered as ":" C8 nnn text CR).
    void setRegister(int n, const QByteArray& text)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_registers[n] = text;
    }
    void setDefault(const QByteArray& a)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_default = a;
    }
    QList<QByteArray> frames() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_frames;
    }
    QList<QByteArray> commands() const
    {
        QList<QByteArray> out;
        for (const QByteArray& f : frames())
            out << command(f);
        return out;
    }
    void clear()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_frames.clear();
    }

private:
    QByteArray answerFor(const QByteArray& frame)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_frames << frame;
        const QByteArray c = command(frame);
        auto it = m_script.find(c);
        if (it != m_script.end() && !it->isEmpty())
            return it->size() > 1 ? it->takeFirst() : it->first();
        if (c.startsWith("\x1cR\xc8") && c.size() == 6) {
            const int n = c.mid(3).toInt();
            if (m_registers.contains(n))
                return QByteArray(":\xc8") + c.mid(3) + m_registers.value(n) + '\r';
        }
        return m_default;
    }
    void run()
    {
        QByteArray pending;
        while (!m_stop && m_fd >= 0) {
            pollfd p{m_fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 15);
            if (r > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(m_fd, buf, sizeof buf);
                if (n > 0)
                    pending.append(buf, int(n));
                continue;
            }
            if (pending.isEmpty())
                continue;
            const QByteArray a = answerFor(pending);
            pending.clear();
            if (!a.isEmpty() && ::write(m_fd, a.constData(), size_t(a.size())) < 0)
                break;
        }
    }

    SocatPair m_pair;
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_frames;
    QMap<QByteArray, QList<QByteArray>> m_script;
    QMap<int, QByteArray> m_registers;
    QByteArray m_default = QByteArray(":0000000\r");
};
