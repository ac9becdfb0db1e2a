/*
 * Talks to the monitor program through two files: a command overwrites the input file, and after a
 * fixed wait the answer is looked for in the output file. The commands go through Send, which can
 * first delete the old answer so that a later read does not take it for the new one.
 */
#include "pos/MfeMonitor.h"

#include "pos/TillSettings.h"

#include <QEventLoop>
#include <QFile>
#include <QTextStream>
#include <QTimer>

namespace mfemonitor {

QString LocalPath(const QString& path)
{
    QString p = path;
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

std::function<void(int)>& pause()
{
    // One static function returned by reference: assigning to pause() replaces the wait for later
    // callers. The default runs a nested event loop, so the application's events are still handled
    // meanwhile.
    static std::function<void(int)> p = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    return p;
}

void Send(const TillSettings& s, const QString& command, bool deleteAnswer, int waitMs)
{
    if (deleteAnswer)
        QFile::remove(LocalPath(s.mfeMonitorOutput));
    QFile in(LocalPath(s.mfeMonitorInput));
    if (in.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream(&in) << command << '\n';
        in.close();
    }
    if (waitMs > 0)
        pause()(waitMs);
}

void ActivatePrinter(const TillSettings& s)
{
    Send(s, QStringLiteral("ESCPOS.ativar()"), true, 1000);
}

void InitializeMonitor(const TillSettings& s)
{
    Send(s, QStringLiteral("SAT.Inicializar()"), true, 2000);
}

QString QueryMonitorStatus(const TillSettings& s)
{
    Send(s, QStringLiteral("SAT.ConsultarSAT()"), true, 3000);
    QFile out(LocalPath(s.mfeMonitorOutput));
    if (!out.exists())
        return QString();
    // the monitor may still be writing it
    for (int tries = 0; !out.open(QIODevice::ReadOnly | QIODevice::Text) && tries < 20; ++tries)
        pause()(500);
    // Lines starting with neither word change nothing, so an answer of other text alone also gives
    // an empty string.
    QString result;
    while (out.isOpen() && !out.atEnd()) {
        const QString line = QString::fromLocal8Bit(out.readLine()).trimmed();
        if (line.startsWith(QLatin1String("ERRO")))
            result = QStringLiteral("ERRO");
        else if (line.startsWith(QLatin1String("OK")))
            result = QStringLiteral("OK");
    }
    out.close();
    out.remove();
    return result;
}

} // namespace mfemonitor
