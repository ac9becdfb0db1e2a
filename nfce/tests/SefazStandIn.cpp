#include "SefazStandIn.h"

using namespace Qt::StringLiterals;

namespace nfcetest {

StandIn StartStandIn(const QString& script, const QString& cnpj, const QString& folder, const QStringList& options)
{
    StandIn s;
    QProcess pick;
    // Binding to port 0 lets the system choose a free port, and getsockname()[1] is its number.
    pick.start(u"python3"_s, {u"-c"_s, u"import socket;s=socket.socket();s.bind(('127.0.0.1',0));print(s.getsockname()[1])"_s});
    if (!pick.waitForFinished(20000))
        return s;
    s.port = QString::fromLatin1(pick.readAllStandardOutput()).trimmed();
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(u"python3"_s,
                   QStringList{script, u"--cnpj"_s, cnpj, u"--uf"_s, u"SP"_s, u"--port"_s, s.port, u"--folder"_s, folder} + options);
    // At most 600 waits of 100 ms, about a minute. The list's contains matches a whole line, so
    // port 80 is not found in "PORT 8080".
    for (int i = 0; i < 600 && !s.printed.contains(u"PORT "_s + s.port); ++i) {
        process->waitForReadyRead(100);
        while (process->canReadLine())
            s.printed << QString::fromUtf8(process->readLine()).trimmed();
    }
    if (!s.printed.contains(u"PORT "_s + s.port)) {
        s.printed << QString::fromUtf8(process->readAllStandardError());
        process->kill();
        process->waitForFinished();
        return s;
    }
    // the config.ini lines it prints, as the README has them added
    QString section;
    // An edit needs an open section, a '=' and no space. "a=b=c" gives key "a" and value "b=c"; an
    // empty line closes the section.
    for (const QString& line : s.printed) {
        if (line.startsWith(u'[') && line.endsWith(u']'))
            section = line.mid(1, line.size() - 2);
        else if (!section.isEmpty() && line.contains(u'=') && !line.contains(u' '))
            s.edits.append({section, line.section(u'=', 0, 0), line.section(u'=', 1)});
        else if (line.startsWith(u"Senha do certificado: "_s))
            s.password = line.mid(22).trimmed();
        if (line.isEmpty())
            section.clear();
    }
    s.process = std::move(process);
    return s;
}

} // namespace nfcetest
