#pragma once
// Runs one of the suite's programs as a person at a terminal would, with no
// standard input, and keeps what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testprog {

struct Run {
    int exitCode = -1;
    bool crashed = false;   // ended by a signal (an abort, for instance)
    QString out;
    QString err;
};

// extraEnvironment: variables set for the program on top of this process's;
// one given with an empty value is taken out.
inline Run run(const QString& program, const QStringList& arguments, const QString& workingFolder = QString(),
               const QProcessEnvironment& extraEnvironment = QProcessEnvironment())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& name : extraEnvironment.keys()) {
        if (extraEnvironment.value(name).isEmpty())
            env.remove(name);
        else
            env.insert(name, extraEnvironment.value(name));
    }
    p.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(-1)) {
        r.err = p.errorString();
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace testprog
