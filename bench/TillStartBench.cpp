// The till's start to its sale screen, on a new database of each engine,
// beside the least a Qt program does to show a window.
//
// The till (pontalvo) as a shop starts it after `make run`: the database
// made by `versix --update` and its first administrator (`marlune
// --create-admin`), the config.ini `make run` writes (the PostgreSQL run
// names the server's database in its place), offscreen. Each start runs
// from the process's start, through the login (the administrator typed at
// the login window by the start check, QUORVEL_START_LOGIN, and the
// login's own password check), the sale screen built and shown, to the
// first window the program waits on (QUORVEL_EXIT_AT_FIRST_WINDOW,
// core/ui/StartCheck.h), where the program ends. On a new database that
// window is the day's cash opening, in front of the sale screen: a new
// shop has no operator to open a shift with, and the sale screen stands
// behind it, waiting for the first item once the shift is open; every
// start is checked to end there.
// The reference: plain_window (bench/PlainWindow.cpp), the application, one
// window shown and the event loop until it waits, in the same environment.
// The two take turns, the one that goes first changing each time; each
// pair's ratio is the till's processor time over the plain window's, and the
// line holds the median of the pairs (the halves of the pairs held against
// each other, "unsteady" when they differ by more than 0.1x); the peak
// resident memory of each, the largest of its starts, beside it.
//
// The ratio is of processor time (user and system, all the process's
// threads, as wait4 gives it): the wall clock of a shared machine counts the
// other programs' turns; both wall clocks are printed beside it. On
// PostgreSQL the server's share of the till's work is not in it (its
// statements of a start are few; the wall clock shows them).
//
// The goal, 20x. Where the till's time goes beyond the plain window (some
// 20 ms of processor time on the machine it was measured on, the till some
// 300): the login's password check, PBKDF2-HMAC-SHA256 of 600,000
// iterations, a key stretched on purpose so that a stolen hash costs as
// much to guess (some 90 ms, four to five plain windows, and no less
// without weakening the hash); loading the program (26 MB) and the some
// ninety shared libraries it links, Qt's SQL and network modules, OpenSSL,
// libxml2, the database clients among them, and their relocations (some
// 60 ms, three windows); reading config.ini, connecting, checking the
// database's version, the workstation, till and settings and the code
// tables (some 30 ms on SQLite, whose engine runs in the till); the login
// window and the sale screen of some hundred widgets with their fonts and
// the open shift (some 60 ms). That is fifteen plain windows of work each
// start needs; 20x leaves room for a machine's load and fails a start that
// takes on a fifth more than what it needs: well under half a second, which
// a cashier starting the till does not wait for.

#include "core/Db.h"
#include "core/testing/TestDatabase.h"

#include "bench/BenchEngines.h"
#include "bench/Median.h"
#include "bench/PeakMemory.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPairs = 16;

// One run of a program: its wall time from the start of its process to its
// end, its peak resident memory (MiB) and what it wrote on standard error.
struct Start {
    double seconds = 0;
    double cpuSeconds = 0;   // its processor time, user and system, all its threads
    double peakMiB = 0;
    int exitCode = -1;
    QString err;
};

// Runs `program` with `args` from `folder`, with `env` added to this
// process's environment; standard output goes nowhere.
Start start(const QString& program, const QStringList& args, const QString& folder, const QStringList& env)
{
    const QString errFile = QDir(folder).filePath(u"stderr.txt"_s);
    std::vector<std::string> argStrings{program.toStdString()};
    for (const QString& a : args)
        argStrings.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (const QString& e : env)
        envStrings.push_back(e.toStdString());
    const std::string dir = folder.toStdString(), errPath = errFile.toStdString();
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        for (std::string& e : envStrings)
            putenv(e.data());
        const int out = open("/dev/null", O_WRONLY);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        throw std::runtime_error("wait4 failed");
    Start s;
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    s.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    s.peakMiB = double(usage.ru_maxrss) / 1024;   // kibibytes on Linux
    s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile f(errFile);
    if (f.open(QIODevice::ReadOnly))
        s.err = QString::fromUtf8(f.readAll());
    return s;
}

// A till of a new database of one engine, as `make run` leaves it.
class NewShop {
public:
    NewShop(const QString& bin, const db::Settings& s) : m_bin(bin)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        QDir().mkpath(path(u"dados"_s));
        QFile in(QStringLiteral(CONFIG_TEMPLATE));
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("config.ini template not found");
        const QString text = testdb::makeRunConfig(QString::fromUtf8(in.readAll()), s, path(u"dados"_s), m_dir.path());
        if (text.isEmpty())
            throw std::runtime_error("config.ini template changed");
        QFile out(config());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("config.ini not written");
        out.write(text.toUtf8());
        out.close();
        // make run's steps: the database, then its first administrator
        const Start update = start(program(u"versix"_s), {u"--update"_s, u"--config"_s, config()}, m_dir.path(), environment());
        if (update.exitCode != 0)
            throw std::runtime_error("versix --update failed: " + update.err.right(400).toStdString());
        QProcess admin;
        admin.setWorkingDirectory(m_dir.path());
        admin.setProcessEnvironment(processEnvironment());
        admin.start(program(u"marlune"_s), {u"--create-admin"_s, u"--config"_s, config()});
        if (!admin.waitForFinished(120000) || admin.exitCode() != 0)
            throw std::runtime_error("marlune --create-admin failed");
        const QString said = QString::fromUtf8(admin.readAllStandardOutput() + admin.readAllStandardError());
        const QRegularExpressionMatch m = QRegularExpression(u"usuário (\\S+), senha (\\S+)"_s).match(said);
        if (!m.hasMatch())
            throw std::runtime_error("no first administrator: " + said.toStdString());
        QFile login(path(u"login.txt"_s));
        if (!login.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("login file not written");
        login.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        login.write((m.captured(1) + u'\n' + m.captured(2) + u'\n').toUtf8());
    }

    // The till started to the first window it waits on.
    Start till() const
    {
        QStringList env = environment();
        env << u"QUORVEL_EXIT_AT_FIRST_WINDOW=1"_s << u"QUORVEL_START_LOGIN="_s + path(u"login.txt"_s);
        Start s = start(program(u"pontalvo"_s), {u"--config"_s, config()}, m_dir.path(), env);
        const QRegularExpressionMatch m = QRegularExpression(u"FIRST WINDOW: ([^\\n]*)"_s).match(s.err);
        if (s.exitCode != 0 || !m.hasMatch() || !m.captured(1).contains(u"ABERTURA DE CAIXA"_s))
            throw std::runtime_error("the till did not reach its sale screen: exit " + std::to_string(s.exitCode) + ": "
                                     + (m.hasMatch() ? m.captured(1) : s.err.right(600)).toStdString());
        return s;
    }
    // The plain window, in the same environment.
    Start plainWindow() const
    {
        Start s = start(program(u"plain_window"_s), {}, m_dir.path(), environment());
        if (s.exitCode != 0)
            throw std::runtime_error("plain_window failed: " + s.err.right(400).toStdString());
        return s;
    }

private:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString config() const { return path(u"config.ini"_s); }
    QString program(const QString& name) const { return QDir(m_bin).filePath(name); }
    // the shop computer's screen, a session of another language, the data
    // and temporary folders of this shop alone
    QStringList environment() const
    {
        return {u"QT_QPA_PLATFORM=offscreen"_s, u"LC_ALL=C.UTF-8"_s, u"XDG_DATA_HOME="_s + path(u"home"_s),
                u"TMPDIR="_s + m_dir.path()};
    }
    QProcessEnvironment processEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : environment())
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        return env;
    }

    QString m_bin;
    QTemporaryDir m_dir;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // the programs of the build, beside this one
    const QString bin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    try {
        BenchEngines engines(u"bench_till_start"_s);
        for (const auto& [engine, settings] : engines.list()) {
            const NewShop shop(bin, settings);
            shop.till();   // the first start makes the till's own folders
            std::vector<double> tills, plains, tillCpu, plainCpu, ratios;
            double tillPeak = 0, plainPeak = 0;
            for (int pair = 0; pair < kPairs; ++pair) {
                Start t, p;
                if (pair % 2 == 0) {
                    t = shop.till();
                    p = shop.plainWindow();
                } else {
                    p = shop.plainWindow();
                    t = shop.till();
                }
                tills.push_back(t.seconds);
                plains.push_back(p.seconds);
                tillCpu.push_back(t.cpuSeconds);
                plainCpu.push_back(p.cpuSeconds);
                ratios.push_back(t.cpuSeconds / p.cpuSeconds);
                tillPeak = std::max(tillPeak, t.peakMiB);
                plainPeak = std::max(plainPeak, p.peakMiB);
            }
            std::printf("%s, new database: the till's start to its sale screen (login typed, the day's cash opening in "
                        "front) %.0f ms wall clock, %.0f ms processor time; a plain Qt window %.0f ms, %.0f ms (medians of "
                        "%d starts each, taking turns); the pairs' median ratio of processor time %.2fx (goal <= 20x); "
                        "peak memory %.1f MiB, the plain window's %.1f MiB%s\n",
                        engine.toUtf8().constData(), 1000 * median(tills), 1000 * median(tillCpu), 1000 * median(plains),
                        1000 * median(plainCpu), kPairs, median(ratios), tillPeak, plainPeak, steadiness(ratios).c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_till_start: %s\n", e.what());
        return 1;
    }
    printPeakMemory();
    return 0;
}
