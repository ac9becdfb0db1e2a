// Stock analyses of the product module: transfer tracking, replenishment
// ranking and exchanged items. Each only reads.

#include "backoffice/stock/TdtmProduto.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {
using db::dayStart;
// A "contains" pattern. An empty text becomes "%%", which matches any value except NULL.
QString around(const QString& s) { return u"%"_s + s + u"%"_s; }
} // namespace

// Lists one row per transfer document, with correlated subqueries looking up the sending and the
// receiving side. A side without stock movements gives NULL columns, so the document is still
// listed. The rows stay in m_qryAnaliseTransf and their number is returned.
int TdtmProduto::OpenTransferAnalysis(const TransferFilter& f)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    const QString sent = u"FROM tbMovEstoq m WHERE m.Codemp = '00' || n.Codloj AND m.Numdoc = n.Numnfi AND m.Tipdoc = 'TRANSF(S)'"_s;
    // The receiving side is searched among the destination's movements, so the origin store has to
    // match too; the document number alone could belong to a transfer from another store.
    const QString received = u"FROM tbMovEstoq m WHERE m.Codemp = '00' || n.Codcli AND m.Numdoc = n.Numnfi AND m.idOrigem = n.Codloj "
                             "AND m.Tipdoc = 'TRANSF(E)'"_s;
    // A document can have several movements, so date and person come from the one with the lowest
    // ID_Mov, while quantities are summed.
    QString sql =
        u"SELECT n.Numnfi AS DOC, n.Vlrnfi AS VALOR, n.Codloj AS ORIGEM, (SELECT m.Dtamov "_s + sent
        + u" ORDER BY m.ID_Mov LIMIT 1) AS EMISSAO, (SELECT SUM(i.Quanti) FROM Iteven i WHERE i.Numnfi = n.Numnfi "
          "AND i.Codloj = n.Codloj AND i.Status = n.Status AND "_s
        + u"i.DTASAI = n.Dtanfi"_s + u") AS QTDENVIADA, (SELECT m.NomResp "_s + sent
        + u" ORDER BY m.ID_Mov LIMIT 1) AS RESPONSAVEL, n.Codcli AS DESTINO, (SELECT m.Dtamov "_s + received
        + u" ORDER BY m.ID_Mov LIMIT 1) AS CONFIRMACAO, (SELECT SUM(m.Quanti) "_s + received
        + u") AS QTDCONFIRMADA, (SELECT m.NomResp "_s + received
        + u" ORDER BY m.ID_Mov LIMIT 1) AS RECEBEDOR FROM Notven n WHERE n.Status = 2 AND n.Dtanfi >= ? AND n.Dtanfi < ? "
          "AND n.Codloj LIKE ? ESCAPE '\\' AND n.Codcli LIKE ? ESCAPE '\\'"_s;
    // The end is exclusive at the start of the following day, so the whole last day counts: up to
    // the 10th means before the 11th. The values follow the order of the placeholders.
    QVariantList params{dayStart(f.from), dayStart(f.to.addDays(1)), around(f.origin), around(f.destination)};
    if (f.cancelled)
        sql += u" AND n.Cancelado = 1"_s;
    // Each pair of options restricts the list when exactly one of them is set; both or neither
    // means no condition.
    if (f.confirmed && !f.unconfirmed)
        sql += u" AND n.Cupom = 1"_s;
    if (f.unconfirmed && !f.confirmed)
        sql += u" AND n.Cupom = 0"_s;
    // A NULL delivery status counts as 0, so such documents are listed as not received instead of
    // dropping out of the comparison.
    if (f.notReceived && !f.received)
        sql += u" AND COALESCE(n.StatusEntrega, 0) < 3"_s;
    if (f.received && !f.notReceived)
        sql += u" AND n.StatusEntrega = 3"_s;
    // A lower limit of 0 switches the whole delivery-time filter off, whatever the upper limit is.
    // Its placeholders come last in the text, so its values can simply be appended.
    if (f.daysFrom > 0) {
        sql += u" AND n.StatusEntrega = 3 AND "_s + d.daysBetween(d.dateOf(u"n.DataMov"_s), d.dateOf(u"n.DataEntrega"_s))
               + u" BETWEEN ? AND ?"_s;
        params << f.daysFrom << f.daysTo;
    }
    // The query is wrapped so that the sort expressions can use the column aliases, which they
    // could not do portably inside it.
    m_qryAnaliseTransf = db::fetchAll(c,
                                      u"SELECT * FROM ("_s + sql + u") q ORDER BY "_s + d.ciOrder(u"q.ORIGEM"_s) + u", "_s
                                          + d.ciOrder(u"q.DOC"_s) + u", "_s + d.ciOrder(u"q.DESTINO"_s) + u", q.CONFIRMACAO"_s,
                                      params);
    return int(m_qryAnaliseTransf.size());
}

int TdtmProduto::OpenReplenishmentRanking(const QString& store, const QString& centralStore, const QString& department,
                                          const QString& sector, const QDate& fromDate, const QDate& toDate,
                                          const QString& fromHour, const QString& toHour, bool onlyPositive)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // Sums what was sold per product. The store's minimum, maximum and balance are grouping
    // columns, as is the description on the sale, so a product gets a separate row for each
    // distinct combination. The hours apply to every day of the period, not just to its ends, and
    // a window across midnight such as 22:00 to 02:00 matches nothing.
    const QString sold =
        u"SELECT i.Codprd AS codprd, i.Desprd AS produto, s.Nomseg AS depto, g.Desgrp AS secao, e.Minimo AS min, e.Maximo AS max, "
        "SUM(i.Quanti) AS qtd, e.Atual AS EstoqLoja, (SELECT x.Atual FROM Estoq x WHERE x.Codloj = ? AND x.Codprd = i.Codprd) AS cd "
        "FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND "_s
        + u"i.DTASAI = n.Dtanfi"_s
        // the line the item was sold under, which a product moved to another line keeps
        + u" JOIN Prodto p ON p.Codprd = i.Codprd JOIN Linhas l ON l.Codlin = i.Codlin "
          "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
          "LEFT JOIN Estoq e ON e.Codloj = n.Codloj AND e.Codprd = i.Codprd "
          "WHERE n.Cancelado = 0 AND n.Cupom = 1 AND n.Status = 1 AND n.Codloj LIKE ? ESCAPE '\\' AND n.Dtanfi >= ? AND n.Dtanfi < ? AND "_s
        // a line without department or section matches no pattern, not even an empty one
        + d.ciOrder(u"n.Horven"_s) + u" BETWEEN ? AND ? AND "_s + d.ciLike(u"s.Nomseg"_s, u"?"_s) + u" AND "_s
        + d.ciLike(u"g.Desgrp"_s, u"?"_s)
        + u" GROUP BY i.Codprd, i.Desprd, s.Nomseg, g.Desgrp, e.Minimo, e.Maximo, e.Atual"_s;
    // the suggestion: up to the maximum when there is one, else what was sold; never below 0
    const QString raw = u"(CASE WHEN COALESCE(q.max, 0) > 0 THEN q.max - COALESCE(q.EstoqLoja, 0) ELSE q.qtd END)"_s;
    // With a maximum of 10, a balance of 4 suggests 6 and a balance of 12 gives -2, raised to 0.
    // Without a maximum, 3 sold suggests 3.
    const QString suggestion = u"(CASE WHEN "_s + raw + u" < 0 THEN 0 ELSE "_s + raw + u" END)"_s;
    // The central store is bound first because its subquery stands in the select list, ahead of
    // the conditions. The suggestion is repeated in the WHERE because its alias is not available
    // there.
    m_qrReposicao = db::fetchAll(c,
                                 u"SELECT q.codprd, q.produto, q.depto, q.secao, q.min, q.max, q.qtd, q.EstoqLoja, q.cd, "_s + suggestion
                                     + u" AS sugestao FROM ("_s + sold + u") q"_s
                                     + (onlyPositive ? u" WHERE "_s + suggestion + u" > 0"_s : QString()) + u" ORDER BY "_s
                                     + d.ciOrder(u"q.depto"_s) + u", "_s + d.ciOrder(u"q.secao"_s) + u", "_s
                                     + d.ciOrder(u"q.produto"_s) + u", q.qtd DESC"_s,
                                 {centralStore, store, dayStart(fromDate), dayStart(toDate.addDays(1)), fromHour, toHour,
                                  around(department), around(sector)});
    return int(m_qrReposicao.size());
}

int TdtmProduto::OpenExchangedProducts(const QString& store, const QString& till, const QString& op, const QString& fromHour,
                                       const QString& toHour, const QDate& fromDate, const QDate& toDate, bool damagedOnly)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // A two-character code is taken as complete and matched as it is; any other length is searched
    // as part of the code. So "01" finds 01, while "1" also finds 10 and 11, and an empty text
    // leaves the filter open.
    const QString tillPattern = till.size() == 2 ? till : around(till);
    const QString storePattern = store.size() == 2 ? store : around(store);
    // The till is compared with CodCaixa and `op` with Codcai, where NULL is read as empty text so
    // that an empty filter keeps those rows. The left join keeps exchanges whose customer is not
    // on file. The damage condition is fixed text and adds no placeholder, so the value list is
    // the same with or without it.
    m_qrProdutoTroca = db::fetchAll(
        c,
        u"SELECT i.CODLIN AS codlin, i.Codprd AS codprd, i.Desprd AS DESPRD, i.entsai, i.Quanti AS QUANTI, i.Numnfi AS NUMNFI, "
        "i.DTASAI, i.Prcped, n.MotivoTroca, n.TipNatureza, n.Horven, n.Codcai, n.CodCaixa, n.Codloj, n.Codcli AS CODCLI, "
        "n.Vlrnfi AS VLRNFI, cl.Nomcli FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj "
        "AND i.Status = n.Status AND "_s
            + u"i.DTASAI = n.Dtanfi"_s
            + u" LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli WHERE n.CodCaixa LIKE ? ESCAPE '\\' AND "_s
            + d.ciLike(u"COALESCE(n.Codcai, '')"_s, u"?"_s)
            + u" AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Cancelado = 0 AND n.Status = 1 AND n.Codloj LIKE ? ESCAPE '\\' AND n.Cupom = 1 "
              "AND n.TROCA = 1 AND "_s
            + d.ciOrder(u"n.Horven"_s) + u" BETWEEN ? AND ?"_s
            + (damagedOnly ? u" AND "_s + d.ciLike(u"COALESCE(n.MotivoTroca, '')"_s, u"'AVARIA%'"_s) : QString())
            + u" ORDER BY i.Numnfi, i.entsai, "_s + d.ciOrder(u"i.Desprd"_s),
        {tillPattern, around(op), dayStart(fromDate), dayStart(toDate.addDays(1)), storePattern, fromHour.left(5), toHour.left(5)});
    return int(m_qrProdutoTroca.size());
}
