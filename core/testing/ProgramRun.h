#pragma once
// Runs one of the suite's programs as a person at a terminal would, with no
// standard input, and keeps what it printed.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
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

// What a run driven by a file of keys (the start check's QUORVEL_START_KEYS,
// core/ui/StartCheck.h) did wrong, each line beginning with `name`: an exit
// other than 0 or a crash, and the line of keys it waited for in vain with
// the window it waited at.
inline QStringList keyRunProblems(const QString& name, const Run& r)
{
    QStringList problems;
    if (r.crashed || r.exitCode != 0)
        problems << name + QStringLiteral(": exit ") + QString::number(r.exitCode) + (r.crashed ? QStringLiteral(" (crashed)") : QString())
                        + QStringLiteral(": ") + r.err.right(600);
    const QRegularExpressionMatch waited =
        QRegularExpression(QStringLiteral("KEYS WAITING FOR: ([^\\n]*)\\nFIRST WINDOW: ([^\\n]*)")).match(r.err);
    if (waited.hasMatch())
        problems << name + QStringLiteral(": waited for /") + waited.captured(1) + QStringLiteral("/ at \"") + waited.captured(2)
                        + QLatin1Char('"');
    return problems;
}

// Every entry under a folder (its path from there, size and time), sorted:
// the same list before and after shows nothing was written, changed or
// removed there.
inline QStringList folderSnapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << QDir(folder).relativeFilePath(f.filePath()) + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ')
                   + QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

} // namespace testprog
