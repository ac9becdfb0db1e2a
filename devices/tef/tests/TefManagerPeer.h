#pragma once
// A small TEF manager for tests: a thread that watches the request folder,
// takes each INTPOS.001 away and answers in the response folder the way the
// manager does (status file first, then the answer written under another
// name and renamed), by the behaviour set for the next requests.

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

class TefManagerPeer {
public:
    // AcknowledgeOnly: the status file of each request, never its answer.
    enum class Mode { Approve, Refuse, Silent, ForeignId, TwoCopies, AcknowledgeOnly };

    TefManagerPeer(const QString& requestFolder, const QString& responseFolder);
    ~TefManagerPeer();

    void setMode(Mode m) { m_mode = m; }
    void setInstalments(const QString& count) { std::lock_guard g(m_mutex); m_instalments = count; }
    // Leaves confirmations unanswered (no status file).
    void setIgnoreConfirmations(bool on) { m_ignoreCnf = on; }
    // A full card number the answer carries (as an extra field and inside a
    // receipt line), for the checks that it is never written anywhere.
    static QString cardNumber() { return QStringLiteral("4111111111111111"); }

    // The requests taken, each as its text; and their kinds ("CRT", "CNF"...).
    QStringList requests() const;
    QStringList kinds() const;

private:
    void run();
    void answer(const QString& request);
    void write(const QString& name, const QString& text);

    QString m_req, m_resp;
    std::atomic<Mode> m_mode{Mode::Approve};
    std::atomic<bool> m_ignoreCnf{false};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QString m_instalments;
    QStringList m_requests;
    std::thread m_thread;
};
