/*
 * Builds and runs the two SELECTs behind the batch lists, one over sales and one over receivable
 * instalments. Both bind the period through the same pair of range helpers, return the raw records
 * in a fixed column order and write nothing.
 */
#include "attendance/OrderInvoicing.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"

using namespace Qt::Literals::StringLiterals;

namespace attendance {

QList<QSqlRecord> UninvoicedOrders(QSqlDatabase db, OrderListKind kind, const QDate& from, const QDate& to)
{
    // The extra columns go after the ten shared ones, so positions 0 to 9 mean the same for both
    // kinds. A null Cancelado or Faturado counts as 0 and keeps the sale in the list.
    const QString extra = kind == OrderListKind::Invoicing ? u", n.BCIcmssub, n.VIcmssub"_s : u", n.Status"_s;
    return db::fetchAll(db,
                        u"SELECT n.Numnfi, n.Dtanfi, n.Codloj, c.Nomcli, n.Vlrtab, n.Descon, n.Vlrnfi, n.DVenc1, n.BCIcms, n.VIcms"_s
                            + extra
                            + u" FROM Notven n JOIN Clientes c ON c.Codcli = n.Codcli WHERE "_s + db::inRange(u"n.Dtanfi"_s)
                            + u" AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND COALESCE(n.Faturado, 0) = 0"
                              " ORDER BY n.Dtanfi, n.Codloj, n.Numnfi"_s,
                        db::wholeDays(from, to));
}

QList<QSqlRecord> OpenSlipInstalments(QSqlDatabase db, const QDate& from, const QDate& to)
{
    const db::Dialect x = db::Dialect::of(db);
    // NULLIF turns a blank Codpag into null, so COALESCE falls through to the title's operation:
    // Codpag '' with Codope '05' gives '05'.
    const QString payment = u"COALESCE(NULLIF(p.Codpag, ''), q.Codope)"_s;
    // Parameters bind by position: the BOLETO pattern stands before the date range in the WHERE,
    // so it must be first in the list.
    QVariantList params{db::likeContains(u"BOLETO"_s)};
    params << db::wholeDays(from, to);
    // The sale is matched by number, issue date and store, the store code prefixed with "00":
    // Codloj "01" meets Codemp "0001". An instalment without such a sale drops out, and so does
    // one whose operation is not in Operac, since its null description cannot match the pattern.
    return db::fetchAll(
        db,
        u"SELECT DISTINCT CASE WHEN COALESCE(n.NumeroNF, '') = '' THEN n.Numnfi || ' - PC' ELSE n.NumeroNF END AS Numdoc, "
        "n.Dtanfi, q.Codcli, c.Nomcli, p.Venc, p.Numtit, p.Codemp, p.Valor, "_s
            + payment + u" AS Codpag, CASE WHEN COALESCE(p.Codpag, '') = '' THEN s.Descri ELSE r.Descri END AS Operacao "
                        "FROM tbContas01 p "
                        "JOIN tbContas00 q ON q.Numtit = p.Numtit AND q.Codcli = p.Codcli AND q.Codemp = p.Codemp "
                        "LEFT JOIN Operac r ON r.Codope = p.Codpag LEFT JOIN Operac s ON s.Codope = q.Codope "
                        "JOIN Clientes c ON c.Codcli = q.Codcli "
                        "JOIN Notven n ON n.Numnfi = p.NumLote AND n.Dtanfi = q.dtEmissao AND '00' || n.Codloj = q.Codemp "
                        "AND n.Status = 1 "
                        "WHERE p.Status = 0 AND "_s
            + x.ciLike(u"CASE WHEN COALESCE(p.Codpag, '') = '' THEN s.Descri ELSE r.Descri END"_s, u"?"_s) + u" AND "_s
            + db::inRange(u"n.Dtanfi"_s) + u" ORDER BY n.Dtanfi, p.Numtit"_s,
        params);
}

} // namespace attendance
