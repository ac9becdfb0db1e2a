#pragma once
// The purchase requisition of the attendance: the lines being keyed asked
// of another store, printed on the text printer. The number is the last one
// of the counter row (ContaNotas.CodRequisicao, six digits) plus one, shown
// as "RQ000042"; the text file "REQUI.Txt" of the program's Temp folder
// carries the printer's control codes (SI condensed, ESC SO double width,
// ESC DC2 back to normal, the form feed at its end).

#include "core/Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace attendance {

struct RequisitionCompany {
    QString name, address, phone, cnpj, stateRegistration, municipalRegistration;
};

struct RequisitionLine {
    QString code, description;
    Money quantity;
};

// "RQ" + the stored number plus one in six digits; "RQ000001" when the
// counter is empty or no number.
QString NextRequisitionNumber(QSqlDatabase db);
// The six digits after "RQ" kept as the counter (the row made when the
// table has none); the digits kept.
QString StoreRequisitionNumber(QSqlDatabase db, const QString& shownNumber);

// The lines of the printout, without their line ends.
QStringList RequisitionLines(const RequisitionCompany& company, const QString& number, const QString& supplierStore,
                             const QDateTime& now, const QList<RequisitionLine>& lines);
// PrintPurchaseRequisition: the file written anew (Windows-1252, CR LF);
// its path.
QString WriteRequisitionFile(const RequisitionCompany& company, const QString& number, const QString& supplierStore,
                             const QDateTime& now, const QList<RequisitionLine>& lines);

} // namespace attendance
