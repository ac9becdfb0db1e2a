#pragma once
// The purchase notes' sheet printouts: one note ("NOTA DE COMPRA - nnnnnn")
// with its cost or sale columns or both, the general list of the notes
// shown, and the notes grouped by supplier with each supplier's summary.

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace purchaseprint {

// "CANC." when cancelled, else "CONF." when confirmed, else "PEND.".
QString StatusText(const QSqlRecord& note);

// TFrmRelNotaCompra over the rows of TdtmProduto::OpenNoteForPrint ("D").
struct NoteLayout {
    bool showCost = true, showSale = true;
    bool weights = false;   // the grain dealers' register
    report::Document Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const;
};

// TFrmRelNotaCompraComDepartamento (A4 landscape) over the rows of
// OpenNoteForPrint ("D"): each line with its department and reference, the
// sums, the note's taxes and charges, the twelve instalments in four rows
// of three, the additional data and the carrier.
struct DepartmentNoteLayout {
    report::Document Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const;
};

// TfrmRelCompraCerealista: the grain dealers' note ("COMPRA:"), with the
// company block, the supplier, the lines, the payments in two boxes, the
// totals and "S E M  V A L O R  F I S C A L", the weights and "RPD:" of the
// grain dealers' register, the signature lines.
struct GrainNoteLayout {
    bool showCost = true, showSale = true;
    bool grainRegister = false;
    QStringList company;              // name, CNPJ/IE/IM, address, phone and e-mail lines
    QStringList payments1, payments2; // the odd and the even payment lines
    QImage logo;                      // none: no logo
    double logoWidthUnits = 0;        // 716 for the receipt picture, 245 for the company's
    report::Document Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const;
};

// The list layouts over the rows of the purchase-notes list.
struct ListLayout {
    QString companyName, periodStart, periodEnd;
    // "NOTAS DE COMPRA DE PRODUTOS" (A4 landscape): one row per note with
    // its dates, status, totals, ICMS and notification value, under it
    // "Venctos.=>" with one line of instalments 1 to 6 when the first has a
    // value and a second line (7 to 12) when the seventh has one, the rows
    // alternating white and silver; the number of notes and the sums.
    report::Document General(const QList<QSqlRecord>& rows, const QDateTime& printed) const;
    // "NOTAS DE COMPRA POR FORNECEDOR": rows ordered by supplier.
    report::Document BySupplier(const QList<QSqlRecord>& rows, const QDateTime& printed) const;
    // "NOTAS FISCAIS RECEBIDAS", A4 landscape, over TdtmFiscal::OpenEntryIcmsList.
    report::Document Fiscal(const QList<QSqlRecord>& rows, const QDateTime& printed) const;
};

} // namespace purchaseprint
