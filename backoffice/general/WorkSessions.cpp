/*
 * Gives each running program a session row in the database and, at a program's start, moves the
 * lines left by dead sessions to the new one. Register writes the process identity as text beside
 * the session id; IsRunning and AdoptGoneSessions parse it back and ask running() whether that
 * process still lives. The liveness test relies on Linux's /proc and falls back to a signal probe
 * without it. A session must be registered before it adopts, and it passes its own id so that its
 * own lines are left alone.
 */
#include "backoffice/general/WorkSessions.h"

#include "core/Db.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

#include <csignal>
#include <cerrno>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace worksessions {

namespace {

// A file that cannot be opened and an empty one both give an empty string, which the callers take
// as "not known" or "no such process".
QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine()).trimmed();
}

// Field 22 of /proc/<pid>/stat (the start time); nullopt when the process
// has no entry there, or has ended and only waits to be reaped (state Z,
// zombie, or X): a killed program stays a zombie for a while after its end.
std::optional<qint64> processStart(qint64 pid)
{
    const QString stat = readFirstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return std::nullopt;
    // the command name (field 2) may hold blanks: count from its ")"
    const qsizetype close = stat.lastIndexOf(QLatin1Char(')'));
    // The name may hold brackets as well as blanks. In "812 (my (x) app) S 1 ..." the last ")"
    // ends the name, and the split then starts at the state, "S".
    const QStringList after = stat.mid(close + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!after.isEmpty() && (after.at(0) == u"Z" || after.at(0) == u"X" || after.at(0) == u"x"))
        return std::nullopt;
    // after[0] is field 3
    constexpr int index = 22 - 3;
    // Field 22 is at index 19. A line too short for it gives 0, the value that stands for an
    // unknown start.
    return after.size() > index ? after.at(index).toLongLong() : 0;
}

// Tells a system without /proc from a process that has no entry there; processStart gives nullopt
// for both.
bool procAvailable() { return QFile::exists(QStringLiteral("/proc/self/stat")); }

QString randomTail(int n)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s.append(QLatin1Char(digits[QRandomGenerator::system()->bounded(36)]));
    return s;
}

QString newId(const QString& prefix)
{
    // The prefix is cut to 16 characters so that four places are left for the random tail.
    QString id = prefix.left(kSessionIdLength - 4);
    // Twelve digits, shortened from the seconds end when room is lacking. "ECF" takes all twelve
    // and gets five random characters; a prefix of six keeps ten digits and gets four.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
    // at least four random characters whatever the prefix's size
    id += stamp.left(qMax(0, kSessionIdLength - 4 - int(id.size())));
    return id + randomTail(kSessionIdLength - int(id.size()));
}

} // namespace

QString ProcessIdentity::text() const
{
    // parse splits on ":" and wants exactly three parts, so no part may hold a colon itself.
    return boot + QLatin1Char(':') + QString::number(pid) + QLatin1Char(':') + QString::number(started);
}

ProcessIdentity ProcessIdentity::parse(const QString& computer, const QString& text)
{
    ProcessIdentity p;
    p.computer = computer;
    const QStringList parts = text.split(QLatin1Char(':'));
    // Text of another shape leaves pid at 0, which running() reports as gone when the computer is
    // this one.
    if (parts.size() == 3) {
        p.boot = parts.at(0);
        p.pid = parts.at(1).toLongLong();
        p.started = parts.at(2).toLongLong();
    }
    return p;
}

ProcessIdentity ProcessIdentity::current()
{
    ProcessIdentity p;
    p.computer = QSysInfo::machineHostName();
    p.boot = readFirstLine(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    p.pid = qint64(::getpid());
    p.started = processStart(p.pid).value_or(0);
    return p;
}

bool ProcessIdentity::running() const
{
    const ProcessIdentity here = current();
    // Must come first: the process id and boot of another computer mean nothing here, so its
    // session counts as alive.
    if (computer.compare(here.computer, Qt::CaseInsensitive) != 0)
        return true;
    // Also keeps 0 and negative numbers away from kill(), where they address process groups
    // instead of one process.
    if (pid <= 0)
        return false;
    // Compared only when both boots are known; a missing one proves nothing, and the checks below
    // decide.
    if (!boot.isEmpty() && !here.boot.isEmpty() && boot != here.boot)
        return false;
    if (procAvailable()) {
        const std::optional<qint64> start = processStart(pid);
        if (!start)
            return false;
        // An unknown recorded start cannot rule out a reused process id, so the process counts as
        // running.
        return started == 0 || *start == started;
    }
    // Signal 0 sends nothing and only checks that the process exists. EPERM means it exists but
    // belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString Register(QSqlDatabase db, const QString& prefix, const QString& terminal, const QString& application)
{
    return Register(db, prefix, terminal, application, ProcessIdentity::current());
}

QString Register(QSqlDatabase db, const QString& prefix, const QString& terminal, const QString& application,
                 const ProcessIdentity& owner)
{
    // Five tries at most, attempts 0 to 4. Each opens its own transaction, because PostgreSQL
    // refuses further statements in one where an insert has failed. A lasting database error is
    // thrown from the fifth try.
    for (int attempt = 0;; ++attempt) {
        const QString id = newId(prefix);
        try {
            db::Transaction tx(db);
            db::exec(db,
                     QStringLiteral("INSERT INTO tbSessaoTerminal (Sessao, Terminal, Aplicativo, Computador, Processo, Inicio) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, terminal, application.left(20), owner.computer.left(150), owner.text().left(150),
                      QDateTime::currentDateTime()});
            tx.commit();
            return id;
        } catch (const db::Error&) {
            // an id drawn twice breaks the key: draw again, a few times
            if (attempt >= 4)
                throw;
        }
    }
}

void Unregister(QSqlDatabase db, const QString& session)
{
    db::exec(db, QStringLiteral("DELETE FROM tbSessaoTerminal WHERE Sessao = ?"), {session});
}

bool IsRunning(QSqlDatabase db, const QString& session)
{
    const auto row = db::fetchOne(db, QStringLiteral("SELECT Computador, Processo FROM tbSessaoTerminal WHERE Sessao = ?"), {session});
    // A session without a row counts as not running.
    return row && ProcessIdentity::parse(row->value(0).toString(), row->value(1).toString()).running();
}

int AdoptGoneSessions(QSqlDatabase db, const QString& terminal, const QString& prefix, const QString& session)
{
    // Reading the owners and moving the rows share one transaction, so the takeover is kept whole
    // or not at all.
    db::Transaction tx(db);
    QHash<QString, ProcessIdentity> owners;
    for (const QSqlRecord& r :
         db::fetchAll(db, QStringLiteral("SELECT Sessao, Computador, Processo FROM tbSessaoTerminal WHERE Terminal = ?"), {terminal}))
        owners.insert(r.value(0).toString(), ProcessIdentity::parse(r.value(1).toString(), r.value(2).toString()));
    // Decides for the cart, payment, claim and registration steps alike. The caller's own session
    // and other prefixes are never gone; a session missing from owners is, since nothing
    // registered on this terminal vouches for it.
    auto gone = [&](const QString& s) {
        if (s == session || !s.startsWith(prefix))
            return false;
        const auto it = owners.constFind(s);
        return it == owners.constEnd() || !it->running();
    };
    int adopted = 0;
    const QList<QSqlRecord> sessions =
        db::fetchAll(db, QStringLiteral("SELECT DISTINCT sessao FROM Orc2 WHERE terminal = ? AND sessao IS NOT NULL"), {terminal});
    QStringList taken;
    for (const QSqlRecord& r : sessions)
        if (gone(r.value(0).toString()))
            taken << r.value(0).toString();
    // Ids of one short prefix sort by the time stamp behind it, so the lines of older sessions are
    // numbered first.
    taken.sort();
    for (const QString& s : taken) {
        // after the session's own lines, in their order (rows of this till's
        // own session, read inside the adoption's transaction)
        const int last = db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(item), 0) FROM Orc2 WHERE terminal = ? AND sessao = ?"),
                                    {terminal, session})
                             .toInt();
        // The highest item is read again for each session, so the numbers do not collide. With own
        // lines up to 3, a gone session's items 1 and 2 become 4 and 5, and the next session
        // starts after 5.
        adopted += db::execAffected(
            db, QStringLiteral("UPDATE Orc2 SET sessao = ?, item = item + ?, Finalizando = 0 WHERE terminal = ? AND sessao = ?"),
            {session, last, terminal, s});
    }
    // the temporary payments come with the cart they pay; a gone session
    // without a cart leaves none behind
    const int lastPayment =
        db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(Item), 0) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                   {terminal, session})
            .toInt();
    QStringList paid;
    for (const QSqlRecord& r :
         db::fetchAll(db, QStringLiteral("SELECT DISTINCT idSessao FROM tbPagamento WHERE idTerminal = ? AND idSessao IS NOT NULL"),
                      {terminal}))
        if (gone(r.value(0).toString()))
            paid << r.value(0).toString();
    paid.sort();
    // Grows by each moved session's highest item. With own payments up to 2, a session with items
    // 1 to 3 moves to 3 to 5 and the next one starts after 5.
    int paymentOffset = lastPayment;
    for (const QString& s : paid) {
        // A payment moves only if its session's cart was moved above, which is why the carts go
        // first.
        if (taken.contains(s)) {
            const int count = db::scalar(db, QStringLiteral("SELECT COALESCE(MAX(Item), 0) FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"),
                                         {terminal, s})
                                  .toInt();
            db::exec(db, QStringLiteral("UPDATE tbPagamento SET idSessao = ?, Item = Item + ? WHERE idTerminal = ? AND idSessao = ?"),
                     {session, paymentOffset, terminal, s});
            paymentOffset += count;
        } else {
            db::exec(db, QStringLiteral("DELETE FROM tbPagamento WHERE idTerminal = ? AND idSessao = ?"), {terminal, s});
        }
    }
    // a finalisation a gone session had claimed is over: the terminal is free
    for (const QSqlRecord& r : db::fetchAll(
             db, QStringLiteral("SELECT Sessao FROM tbFinalizacaoTerminal WHERE Terminal = ? AND Sessao IS NOT NULL"), {terminal}))
        if (gone(r.value(0).toString()))
            db::exec(db, QStringLiteral("UPDATE tbFinalizacaoTerminal SET Sessao = NULL, Inicio = NULL WHERE Terminal = ? AND Sessao = ?"),
                     {terminal, r.value(0)});
    // gone() looks at owners, not at the table, so deleting rows here does not disturb the loop or
    // its answers.
    for (auto it = owners.constBegin(); it != owners.constEnd(); ++it)
        if (gone(it.key()))
            Unregister(db, it.key());
    tx.commit();
    // Counts Orc2 lines only; moved or deleted payments are not in it.
    return adopted;
}

} // namespace worksessions
