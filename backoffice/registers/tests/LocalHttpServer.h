#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 for the tests of the
// HTTP clients: it answers every request with the canned reply, or keeps
// the connection open without a word (silent), or answers only after a
// while (late), and records the request lines.

#include <QByteArray>
#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        ::listen(m_socket, 4);
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalHttpServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    // status 200 and a JSON body.
    void reply(int status, const QByteArray& body)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_reply = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        m_silent = false;
    }
    // the reply of `reply`, sent that many milliseconds after the request
    void late(int milliseconds)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_delayMs = milliseconds;
    }
    void silent()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_silent = true;
    }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(m_port) + "/ws"; }
    QList<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int c = ::accept(m_socket, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray request;
            char buffer[2048];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            QByteArray answer;
            bool silent = false;
            int delayMs = 0;
            {
                std::lock_guard<std::mutex> g(m_mutex);
                m_requests << request.left(request.indexOf("\r\n"));
                answer = m_reply;
                silent = m_silent;
                delayMs = m_delayMs;
            }
            if (silent) {
                // hold the connection until the client gives up
                while (::recv(c, buffer, sizeof buffer, 0) > 0) {
                }
            } else {
                if (delayMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                ::send(c, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QByteArray m_reply;
    bool m_silent = false;
    int m_delayMs = 0;
    QList<QByteArray> m_requests;
    std::thread m_thread;
};
