#pragma once
// The work sessions of the programs that key lines into Orc2 on a terminal:
// the till ("ECF..."), the attendance programs ("ATD..."). A session id is
// unique in the database (tbSessaoTerminal's key), not a clock reading, and
// its row names the process that owns it. A program that starts on a
// terminal takes over the lines of the sessions whose process is gone (a
// crash, a power cut) and never those of a program still running there.
//
// A process is known by its computer, the computer's boot, its process id
// and the moment it started (the process id alone comes back after a
// reboot or once the system reuses it). A session of another computer is
// never taken: that computer alone can tell whether its program still runs.

#include <QSqlDatabase>
#include <QString>

namespace worksessions {

struct ProcessIdentity {
    QString computer;   // host name
    QString boot;       // the boot's id; empty where the system gives none
    qint64 pid = 0;
    qint64 started = 0; // start of the process in clock ticks since boot; 0 when unknown

    // "boot:pid:started", as kept in tbSessaoTerminal.Processo.
    QString text() const;
    static ProcessIdentity parse(const QString& computer, const QString& text);
    // This process.
    static ProcessIdentity current();
    // False only when it can be told that the process is gone: same
    // computer, and another boot, no such process, a process that has ended
    // and waits to be reaped (a zombie), or a process of that id that
    // started at another moment.
    bool running() const;
};

// The most characters a session id has (Orc2.sessao, tbPagamento.idSessao).
inline constexpr int kSessionIdLength = 20;

// A new session of the prefix on the terminal, owned by this process (or
// by the given one): the prefix, the date and time and random letters and
// digits up to 20 characters, registered under the table's key (a clash
// draws again). Throws db::Error when it cannot be written.
QString Register(QSqlDatabase db, const QString& prefix, const QString& terminal, const QString& application);
QString Register(QSqlDatabase db, const QString& prefix, const QString& terminal, const QString& application,
                 const ProcessIdentity& owner);
// The session ended: its row goes (its lines stay for the next program).
void Unregister(QSqlDatabase db, const QString& session);
// Whether the session is registered and its process still runs.
bool IsRunning(QSqlDatabase db, const QString& session);

// Moves into the session the Orc2 lines of the terminal whose session
// begins with the prefix and is gone (unregistered, or its process no
// longer runs), numbered after the session's own lines and no longer marked
// as finalising, with their temporary payments (tbPagamento, numbered after
// the session's own); a gone session without lines leaves no payment rows,
// and a finalisation claim of a gone session (tbFinalizacaoTerminal) is
// released. The gone sessions' rows are removed. One transaction; returns
// the number of lines taken over.
int AdoptGoneSessions(QSqlDatabase db, const QString& terminal, const QString& prefix, const QString& session);

} // namespace worksessions
