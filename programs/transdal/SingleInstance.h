#pragma once
// One console per computer and user: the first start holds a lock file and
// listens on a local socket of the same name; a later start, finding the
// lock held, asks the first to bring its console to the front and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace transdal {

class SingleInstance : public QObject {
public:
    // name: the lock and socket name ("transdal-<user>"); folder: where the
    // lock file lives.
    SingleInstance(const QString& name, const QString& folder);
    ~SingleInstance() override;

    // True for the first start (it now listens); false when another start
    // holds the lock, after it was asked to come forward (or could not be
    // reached, which the second start reports).
    bool claim();
    // Whether the request reached the running start.
    bool reachedFirst() const { return m_reached; }
    // Called in the first start each time a later one asks.
    std::function<void()> activated;

private:
    QString m_name;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    bool m_reached = false;
};

} // namespace transdal
