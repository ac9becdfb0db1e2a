#pragma once
// The README's SEFAZ stand-in (scripts/sefaz-standin) started for a test:
// on a free local port, its files in a folder of the test's own.

#include "core/IniFile.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace nfcetest {

// The README's stand-in (scripts/sefaz-standin, the `script`) started on a
// free local port for the shop's CNPJ of São Paulo, its files in `folder`:
// its process, the config.ini lines it printed and the certificate's
// password; no process when it did not start (`printed` says why).
struct StandIn {
    std::unique_ptr<QProcess> process;
    QString port;
    QStringList printed;
    QList<IniEdit> edits;
    QString password;
};
// `options`: more of the script's options (--lose-answers 1...).
StandIn StartStandIn(const QString& script, const QString& cnpj, const QString& folder, const QStringList& options = {});

} // namespace nfcetest
