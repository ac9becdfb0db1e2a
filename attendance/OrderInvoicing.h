#pragma once
// The three batch lists of the attendance over the sales of a period: the
// sale orders not yet invoiced (for invoicing and for the order issue) and
// the open receivable instalments paid by bank slip.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>

namespace attendance {

enum class OrderListKind { Invoicing, Issue };

// Numnfi, Dtanfi, Codloj, Nomcli, Vlrtab, Descon, Vlrnfi, DVenc1, BCIcms,
// VIcms (invoicing: BCIcmssub, VIcmssub; issue: Status) of the sales of the
// period with Status 1, not cancelled and not invoiced, by Dtanfi, Codloj,
// Numnfi.
QList<QSqlRecord> UninvoicedOrders(QSqlDatabase db, OrderListKind kind, const QDate& from, const QDate& to);

// Distinct Numdoc (NumeroNF, or Numnfi + " - PC" without one), Dtanfi,
// Codcli, Nomcli, Venc, Numtit, Codemp, Valor, Codpag and Operacao of the
// open instalments of the period's sales whose payment operation (the
// instalment's, else the title's) is a "BOLETO" one.
QList<QSqlRecord> OpenSlipInstalments(QSqlDatabase db, const QDate& from, const QDate& to);

} // namespace attendance
