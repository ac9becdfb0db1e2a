#pragma once
// For the tests that sell through the programs and read the month's files:
// the store's EFD ICMS/IPI file of a period fed block by block as livrofix
// feeds it (the fiscal printers' days checked against their Z first) and
// written whole as folder/SPED.TXT.

#include "programs/livrofix/SpedFeeding.h"
#include "sped/efd/FscSPEDFiscal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace livrofixtest {

// The messages the writer reported (none for a sound file).
inline QStringList WriteMonthsEfd(QSqlDatabase db, const QString& store, const QDate& from, const QDate& to, const QString& folder)
{
    sped::TFscSPEDFiscal efd;
    efd.SetDelimitador(QStringLiteral("|"));
    efd.SetTrimString(true);
    efd.SetCurMascara(QStringLiteral("#0.00"));
    QStringList errors;
    efd.SetOnError([&errors](const QString& m) { errors << m; });
    efd.SetPath(folder + QStringLiteral("/"));
    efd.SetArquivo(QStringLiteral("SPED.TXT"));
    efd.SetDT_INI(from);
    efd.SetDT_FIN(to);
    spedapp::SpedFeeding feed(db, efd);
    feed.SetStore(store);
    feed.SetPeriod(from, to);
    feed.CheckFiscalPrinterDays();
    feed.FillBlock0();
    feed.FillBlockC();
    feed.FillBlockD();
    feed.FillBlockE();
    feed.FillBlockH();
    feed.FillBlockK();
    feed.FillBlock1();
    efd.GenerateFile();
    return errors;
}

} // namespace livrofixtest
