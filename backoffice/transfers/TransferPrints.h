#pragma once
// The A4 transfer note (TFrmrelTransferencia): the note's lines, or one row
// a product line in the summary form, at cost, at sale price or with both.

#include "backoffice/transfers/TransferNotes.h"
#include "report/ReportDocument.h"

#include <QDateTime>

namespace transfers {

enum class PriceMode { Cost, Sale, Both };

// Who prints the note: the editor (lines in item order, the summary one
// row a product line and reference) or the list (lines by description,
// the summary one row a product line).
enum class NotePrinter { Editor, List };

// The note's print rows (qrNota): lines with the header's values and the
// origin, destination, carrier and reason names; summary: one row a
// product line (and reference, from the editor).
QList<QSqlRecord> OpenNoteRows(QSqlDatabase db, const Key& key, bool summary, NotePrinter printer = NotePrinter::Editor);

// The summary form prints both prices with the totals at cost. The heading
// names the origin after originCaption (" ORIGEM: ", or "ORIGEM: " in the
// list's print at cost).
report::Document TransferNoteA4(const QList<QSqlRecord>& rows, PriceMode mode, const QString& number, const QDate& date,
                                const QDateTime& printed, const QString& originCaption = QStringLiteral(" ORIGEM: "));

// TfrmRelTransferenciacomDepartamento over the rows of
// TdtmProduto::OpenNoteForPrint ("D"): the note's lines with their
// department and unit, totals at cost, final value the sum of the lines.
report::Document TransferNoteDepartmentsA4(const QList<QSqlRecord>& rows, const QString& number, const QDate& date,
                                           const QString& originName, const QString& destinationName, const QDateTime& printed);

// "NOTAS DE TRANSFERÊNCIA DE PRODUTOS" over the transfers list's rows.
report::Document TransfersListA4(const QList<QSqlRecord>& rows, const QString& from, const QString& to, const QString& origin,
                                 const QString& destination, const QDateTime& printed);

// "ANÁLISE DE DOCUMENTOS DE TRANSFERÊNCIA" over
// TdtmProduto::OpenTransferAnalysis's rows.
report::Document TransferAnalysisA4(const QList<QSqlRecord>& rows, const QString& from, const QString& to,
                                    const QString& originName, const QDateTime& printed);

} // namespace transfers
