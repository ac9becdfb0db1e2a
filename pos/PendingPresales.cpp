/*
 * Reads the till's unpaid notes, and the payments and items of one of them, with three queries.
 * Each query replaces its own list and returns its size. The store filter applies to the detail
 * queries too, so it should not change between listing a note and opening its details.
 */
#include "pos/PendingPresales.h"

#include "core/Db.h"

namespace {

// "col = ?" for a code given, nothing for an empty one.
void where(QString& sql, QVariantList& values, const QString& column, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty())
        return;
    // Text and value are added together so that placeholders and bound values stay in the same
    // order. The statement must already have its WHERE, and the column is pasted in as it stands,
    // so callers pass literals.
    sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
    values << c;
}

} // namespace

int PendingPresales::OpenDocuments()
{
    // COALESCE lets a note whose Cancelado or Cupom is null count as not cancelled and not issued.
    QString sql = QStringLiteral(
        "SELECT n.Numnfi, n.Dtanfi, n.Horven, n.Codloj, n.Vlrnfi, n.Codcli, "
        "CASE WHEN c.Nomcli IS NULL THEN n.InfAdicional1 ELSE c.Nomcli END AS Nomcli, n.Codven, f.Nomabv "
        "FROM Notven n LEFT JOIN Clientes c ON n.Codcli = c.Codcli LEFT JOIN tbFuncionarios f ON n.Codven = f.Codfun "
        "WHERE n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND COALESCE(n.Cupom, 0) = 0");
    QVariantList values;
    where(sql, values, QStringLiteral("n.Codloj"), m_filters.store);
    where(sql, values, QStringLiteral("n.CodCaixa"), m_filters.registerCode);
    where(sql, values, QStringLiteral("n.Codcai"), m_filters.operatorCode);
    sql += QStringLiteral(" ORDER BY n.Dtanfi DESC, n.Numnfi DESC");
    m_documents = db::fetchAll(m_db, sql, values);
    return int(m_documents.size());
}

int PendingPresales::OpenPayments(const QString& number, const QDateTime& date)
{
    QString sql = QStringLiteral("SELECT o.Descri AS descri, p.Vlrpag - COALESCE(p.Troco, 0) AS vlrpag, p.QtdPrc AS qtdprc "
                                 "FROM Notven3 p LEFT JOIN Operac o ON p.Codope = o.Codope "
                                 "WHERE p.Numnfi = ? AND p.Dtanfi >= ? AND p.Dtanfi < ?");
    // The day becomes a half-open range: 10 March 14:35 searches from 10 March 00:00 up to, but
    // not including, 11 March 00:00, so the time stored with the note does not matter.
    const QDate day = date.date();
    QVariantList values{number, day.startOfDay(), day.addDays(1).startOfDay()};
    where(sql, values, QStringLiteral("p.Codloj"), m_filters.store);
    sql += QStringLiteral(" ORDER BY p.Item");
    m_payments = db::fetchAll(m_db, sql, values);
    return int(m_payments.size());
}

int PendingPresales::OpenItems(const QString& number, const QDateTime& date)
{
    QString sql = QStringLiteral("SELECT i.Itens AS itens, i.entsai, i.Codigopadrao AS codigopadrao, i.Codprd AS codprd, "
                                 "i.Desprd AS desprd, i.Qtdped AS qtdped, i.Undped AS undped, i.Prcven AS prcven, "
                                 "i.DescItem AS descitem, i.PrecoTotal AS precototal "
                                 "FROM Iteven i WHERE i.Numnfi = ? AND i.Dtasai >= ? AND i.Dtasai < ? AND i.Status = 1");
    const QDate day = date.date();
    QVariantList values{number, day.startOfDay(), day.addDays(1).startOfDay()};
    where(sql, values, QStringLiteral("i.Codloj"), m_filters.store);
    sql += QStringLiteral(" ORDER BY i.Itens");
    m_items = db::fetchAll(m_db, sql, values);
    return int(m_items.size());
}
