#pragma once
// The print spooler (CUPS's lp), run with an argument list (no shell reads
// the names). Its failures are said in Portuguese for the person at the
// screen; lp's own words ("lp: Error - No default destination.") go to the
// warning output beside them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

// Runs lp with args, writing input (if any) to it. True when lp took the
// job; otherwise *failure (if given) holds spoolerFailureText's words.
bool runSpooler(const QStringList& args, const QByteArray* input, QString* failure);

// lp's report of a refused job (its standard error), in Portuguese: no
// default printer, an unknown printer, a printer not taking jobs, the
// print service not running, ...; an unknown report gives
// "A impressora recusou a impressão". Writes the original to the log.
QString spoolerFailureText(const QString& lpReport);

} // namespace report
