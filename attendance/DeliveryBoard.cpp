/*
 * Lists the issued sales of a period by delivery state and moves them between states on a key
 * press. Rows picks the condition, the hour column and the end of the waiting time from the tab,
 * then lets the server compute the elapsed text. ApplyKey takes a row that Rows returned, asks
 * StateOfKey for the next state and passes the change to TdtmVenda together with the names given
 * to SetContext. SetContext therefore has to run before the first change if the audit rows are to
 * carry those names.
 */
#include "attendance/DeliveryBoard.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::Literals::StringLiterals;

namespace attendance {

// "01" matches only the code 01, while "1" also finds 10 and 21, and an empty text sets no
// restriction.
QString DeliveryCodePattern(const QString& text)
{
    return text.size() == 2 ? db::likeLiteral(text) : db::likeContains(text);
}

DeliveryBoard::DeliveryBoard(TNucleo& nucleo, TdtmVenda& venda) : m_nucleo(nucleo), m_venda(venda) {}

void DeliveryBoard::SetContext(const QString& system, const QString& user)
{
    m_system = system;
    m_user = user;
}

// 93784 seconds give "1d 02:03:04"; the days are not padded and may take more digits.
QString DeliveryBoard::ElapsedText(qint64 seconds)
{
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, u'0'); };
    return QString::number(seconds / 86400) + u"d "_s + two(seconds / 3600 % 24) + u':' + two(seconds / 60 % 60) + u':'
           + two(seconds % 60);
}

QList<QSqlRecord> DeliveryBoard::Rows(DeliveryTab tab, const DeliveryFilter& filter) const
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    // These defaults serve the pending tab, whose waiting time runs up to now; the dispatched and
    // delivered tabs stop it at their own date.
    QString hour = u"n.Horven"_s;
    QString until = x.currentDateTime();
    int cancelled = 0;
    QString state = u" AND n.StatusEntrega = 1"_s;
    switch (tab) {
    case DeliveryTab::Pending: break;
    case DeliveryTab::Dispatched:
        hour = u"n.HoraDespacho"_s;
        until = u"n.DataDespacho"_s;
        state = u" AND n.StatusEntrega = 2"_s;
        break;
    case DeliveryTab::Delivered:
        hour = u"n.HoraRetorno"_s;
        until = u"n.DataRetorno"_s;
        state = u" AND n.StatusEntrega = 3"_s;
        break;
    case DeliveryTab::Cancelled:
        cancelled = 1;
        // A cancelled sale is listed whatever delivery state it had reached, but one whose state
        // is null stays out. Its hour and waiting time keep the defaults above.
        state = u" AND n.StatusEntrega >= 0"_s;
        break;
    }
    // the waiting time, worked out by the server: days, then hours, minutes
    // and seconds of two digits each
    const QString s = x.secondsBetween(u"n.dtInserido"_s, until);
    // Each unit is the whole seconds divided down and reduced by modulo, as in ElapsedText, which
    // needs integer division on the server.
    auto two = [&](const QString& v) { return x.leftPad(x.toText(v), 2, u'0'); };
    const QString elapsed = x.toText(u"("_s + s + u") / 86400"_s) + u" || 'd ' || "_s + two(u"(("_s + s + u") / 3600) % 24"_s)
                            + u" || ':' || "_s + two(u"(("_s + s + u") / 60) % 60"_s) + u" || ':' || "_s
                            + two(u"("_s + s + u") % 60"_s);
    // The left joins keep sales whose customer, salesperson or deliverer has no record; without a
    // customer record the name comes from infAdicional1.
    const QString sql =
        u"SELECT n.Numnfi, n.NumeroNF, n.Dtanfi, "_s + hour
        + u" AS Hora, n.Codloj, n.Status, n.DataSeparacao, n.HoraSeparacao, n.DataDespacho, n.HoraDespacho, "
          "n.DataRetorno, n.HoraRetorno, n.Vlrnfi, n.Codcli, "
          "CASE WHEN c.Codcli IS NULL THEN n.infAdicional1 ELSE c.Nomcli END AS Nomcli, v.Nomabv, "
          "n.EndEntrega, n.BaiEntrega, n.RefEntrega, n.IdEntregador, e.Nomabv AS Entregador, "_s
        + elapsed
        + u" AS Tempo FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
          "LEFT JOIN tbFuncionarios v ON v.Codfun = n.Codven LEFT JOIN tbFuncionarios e ON e.Codfun = n.IdEntregador "
          "WHERE n.Cupom = 1 AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = ?"_s
        + state + u" AND "_s + db::inRange(u"n.Dtanfi"_s) + u" AND "_s + x.like(u"n.Codloj"_s, u"?"_s) + u" AND "_s
        + x.like(u"n.CodCaixa"_s, u"?"_s) + u" ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"_s;
    // The values are bound by position: cancelled flag, date range, store, till. A new condition
    // in the statement needs its value at the same place here.
    QVariantList params{cancelled};
    params << db::wholeDays(filter.from, filter.to);
    params << DeliveryCodePattern(filter.store) << DeliveryCodePattern(filter.till);
    return db::fetchAll(d, sql, params);
}

// Key 3 moves a sale forward, 1 to 2 to 3, and key 4 takes it one step back. The cancelled tab has
// no entry, so its rows cannot change state.
std::optional<int> DeliveryBoard::StateOfKey(DeliveryTab tab, int key)
{
    if (tab == DeliveryTab::Pending && key == 3)
        return 2;
    if (tab == DeliveryTab::Dispatched && key == 3)
        return 3;
    if (tab == DeliveryTab::Dispatched && key == 4)
        return 1;
    if (tab == DeliveryTab::Delivered && key == 4)
        return 2;
    return std::nullopt;
}

bool DeliveryBoard::ApplyKey(DeliveryTab tab, int key, const QSqlRecord& row, const QString& chosenDeliverer)
{
    const std::optional<int> next = StateOfKey(tab, key);
    if (!next || row.isEmpty())
        return false;
    // Later steps pass on the deliverer already on the row, so delivering a sale or taking it back
    // does not lose who carried it.
    const QString deliverer = tab == DeliveryTab::Pending ? chosenDeliverer : row.value(u"IdEntregador"_s).toString();
    m_venda.SetDeliveryStatus(row.value(u"Codloj"_s).toString(), row.value(u"Numnfi"_s).toString(), deliverer, m_system, m_user,
                              row.value(u"Dtanfi"_s).toDateTime(), row.value(u"Status"_s).toInt(), *next);
    return true;
}

// The inner join leaves out employees without a job role record.
QList<QSqlRecord> DeliveryBoard::DeliveryPeople() const
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    return db::fetchAll(d,
                        u"SELECT f.Codfun, f.Nomfun, f.Nomabv FROM tbFuncionarios f JOIN ccargo g ON g.codcar = f.codcar WHERE "_s
                            + x.ciLike(u"g.Descar"_s, u"?"_s) + u" ORDER BY "_s + x.ciOrder(u"f.Nomabv"_s),
                        {db::likeContains(u"ENTREGADOR"_s)});
}

} // namespace attendance
