// The sales report and cash-summary queries of the sales-document module.

#include "backoffice/sales/TdtmVenda.h"
#include "core/RowSet.h"
#include "backoffice/sales/CommissionMatrix.h"

#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QHash>
#include <QMap>
#include <QSqlField>

#include <algorithm>
#include <stdexcept>

namespace {

// Builds the SQL of the sales and cash reports, runs it, leaves the rows in a row set of the class
// and returns their count. Reports that take day texts parse them first and throw before any query
// on a bad one, so the earlier rows stay in place. Filters grow as text while their values go into
// a positional list, so both must keep the same order. Cash movements, customers with sales and
// the product summary share m_qry and replace each other's rows; the others fill row sets of their
// own. The product summary and the department commissions go on computing in C++ after the query.
QDate dateOf(const QString& text)
{
    // An empty text or an impossible day such as 31/02/2024 comes out invalid here and ends in the
    // exception below.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument("Data inválida: " + text.toStdString());
    return d;
}

// A store or till code matches exactly; an empty text (or "%") matches all.
// Not the older patterns ("%" + code + "%" below two characters, "%0" + code
// + "%" for the receivables' store): with them a one-character "1" listed
// stores 01, 10 and 11 together, and "every store" (empty) left out every
// store without a zero in its code, so a chain's store 11 fell out of the
// cash summary of all stores.
QString exactOrAll(const QString& column, const QString& value, QVariantList& params)
{
    const QString v = value.trimmed();
    // The match-all case still returns a condition, so callers can join it with AND
    // unconditionally. It has no placeholder and appends no value, which keeps the text and params
    // in step.
    if (v.isEmpty() || v == QStringLiteral("%") || v == QStringLiteral("%%"))
        return QStringLiteral("1 = 1");
    // The order in which a caller invokes this function is the order of the bound values, so its
    // fragments must appear in the SQL in that same order.
    params << v;
    return column + QStringLiteral(" = ?");
}

} // namespace

// The shared query behind the four receivables reports. kindFilter and extraColumns are pasted in
// as SQL text and must hold no placeholder, because no value is bound for them; they rely on the
// aliases r, n and t of the query below.
int TdtmVenda::openReceivables(RowSet& set, const QString& kindFilter, const QString& extraColumns, bool documentCustomer,
                               const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                               const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The operator matches by containment: "12" also finds "0123". An empty code becomes "%%",
    // which matches every document, even one with a null Codcai thanks to the coalesce in the
    // condition.
    QVariantList params{QStringLiteral("%") + operatorCode + QStringLiteral("%")};
    // each filter appends its parameter in turn, in the order of the text
    const QString byStore = exactOrAll(QStringLiteral("n.Codloj"), store, params);
    const QString byTill = exactOrAll(QStringLiteral("n.CodCaixa"), till, params);
    // Placeholders run operator, store, till, period, just as params is filled. Moving a fragment
    // means moving its value too.
    QString where = QStringLiteral("coalesce(n.Codcai, '') LIKE ? ESCAPE '\\' AND ") + byStore + QStringLiteral(" AND ") + byTill + QStringLiteral(" AND ")
                    + db::inRange(QStringLiteral("n.Dtanfi"));
    params << a << b;
    // One expression feeds both the Codcli column and the join to Clientes, so the code and the
    // name shown belong to the same customer, whether taken from the document or from the
    // receivable.
    const QString customer = documentCustomer ? QStringLiteral("n.Codcli") : QStringLiteral("r.Codcli");
    // Every ORDER BY term is also in the select list, as PostgreSQL demands of SELECT DISTINCT.
    // NumparcInt serves that sort: as text, instalment 10 would come before 2. The parentheses
    // around kindFilter keep an OR inside it from loosening the other conditions. The LEFT JOIN
    // keeps a receivable that has no customer record, with a null Nomcli.
    set.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT DISTINCT r.Numnfi, r.Dtanfi, r.Codloj, r.codope, o.Descri, ") + customer + QStringLiteral(" AS Codcli, c.Nomcli, "
                       "r.valparc AS ValParc, r.dtavct AS Dtavct, ")
            + x.toInteger(QStringLiteral("r.numparc")) + QStringLiteral(" AS NumparcInt, ") + extraColumns
            + QStringLiteral(" FROM tbContasReceber r JOIN Notven n ON (n.Numnfi = r.Numnfi AND n.Codloj = r.Codloj AND ")
            + QStringLiteral("n.Dtanfi = r.Dtanfi")
            + QStringLiteral(" AND n.Status = 1) JOIN Operac o ON (o.Codope = r.codope) JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                             "LEFT JOIN Clientes c ON (c.Codcli = ")
            + customer
            + QStringLiteral(") WHERE n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0 AND n.Vlrnfi > 0 AND coalesce(n.Transferencia, 0) = 0 AND (")
            + kindFilter + QStringLiteral(") AND ") + where + QStringLiteral(" ORDER BY r.Numnfi, r.codope, r.dtavct, NumparcInt"),
        params);
    set.first();
    return set.count();
}

int TdtmVenda::OpenCardReceivables(const QString& op, const QString& store, const QString& till, const QString& from, const QString& to)
{
    // The parentheses tie the two type flags together before the AND. EXISTS asks for at least one
    // Notven3 payment with the document's number and store, and does not multiply rows as a join
    // would. The true argument takes the customer from the sale document, unlike the other three
    // kinds.
    return openReceivables(m_cards,
                           QStringLiteral("(t.TipCart = 1 OR t.TipDeb = 1) AND EXISTS (SELECT 1 FROM Notven3 p WHERE p.Numnfi = n.Numnfi "
                                          "AND p.Codloj = n.Codloj)"),
                           QStringLiteral("r.NumCartao AS Numcartao, r.NumAutorizacao AS Numautorizacao, r.NumLote AS Numlote, r.numparc AS Numparc, "
                                          "n.NumeroNF AS NumeroNF"),
                           true, op, store, till, from, to);
}

int TdtmVenda::OpenChequeReceivables(const QString& op, const QString& store, const QString& till, const QString& from, const QString& to)
{
    // The false argument takes the customer from the receivable itself, which need not be the one
    // on the sale document.
    return openReceivables(m_cheques, QStringLiteral("t.TipCheq = 1"),
                           QStringLiteral("r.Desban, r.agencia AS Agencia, r.conta AS Conta, r.numdoc AS Numdoc"), false, op, store, till, from,
                           to);
}

int TdtmVenda::OpenAgreementReceivables(const QString& op, const QString& store, const QString& till, const QString& from, const QString& to)
{
    // Differs from the store-credit report only in the type flag and the row set it fills.
    return openReceivables(m_agreements, QStringLiteral("t.TipConv = 1"), QStringLiteral("r.numparc AS Numparc, r.numdoc AS Numdoc"), false, op,
                           store, till, from, to);
}

int TdtmVenda::OpenStoreCreditReceivables(const QString& op, const QString& store, const QString& till, const QString& from,
                                          const QString& to)
{
    // A separate row set lets this list stay loaded beside the cards, cheques and agreements of
    // the same period.
    return openReceivables(m_credits, QStringLiteral("t.TipCred = 1"), QStringLiteral("r.numparc AS Numparc, r.numdoc AS Numdoc"), false, op,
                           store, till, from, to);
}

// Selects by the day and time of the sale, Dtanfi and Horven, not by the moment of cancellation: a
// sale of the 5th cancelled on the 6th is listed under the 5th.
int TdtmVenda::OpenCancelledDocuments(const QString& store, const QString& till, const QString& from, const QString& to,
                                      const QString& fromTime, const QString& toTime)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The period comes first here, unlike in the receivables query, because the condition text
    // below opens with it.
    QVariantList params{a, b};
    const QString byStore = exactOrAll(QStringLiteral("n.Codloj"), store, params);
    const QString byTill = exactOrAll(QStringLiteral("n.CodCaixa"), till, params);
    // The time window applies to each day on its own: 08:00 to 12:00 over three days gives three
    // mornings, not one span. Both ends are included, and a window such as 22:00 to 02:00 matches
    // nothing, since BETWEEN needs the lower bound first.
    QString where = db::inRange(QStringLiteral("n.Dtanfi")) + QStringLiteral(" AND ") + byStore + QStringLiteral(" AND ") + byTill
                    + QStringLiteral(" AND n.Horven BETWEEN ? AND ?");
    params << fromTime << toTime;
    // The two databases have different formatting functions; both branches must yield the same
    // hh:mm:ss text, since it stands in for HoraCancel.
    const QString cancelTime = x.isPostgres() ? QStringLiteral("to_char(n.DataCancel, 'HH24:MI:SS')")
                                              : QStringLiteral("strftime('%H:%M:%S', n.DataCancel)");
    const QString cancelDate = x.isPostgres() ? QStringLiteral("to_char(n.DataCancel, 'DD/MM/YYYY')")
                                              : QStringLiteral("strftime('%d/%m/%Y', n.DataCancel)");
    // HoraCancel wins when it is filled in; an empty or null one falls back to the time part of
    // DataCancel. Clientes is joined twice, c for the customer of the sale and cc for the one
    // recorded with the cancellation, and both are LEFT joins so that a cancelled document without
    // either is still listed.
    m_cancelled.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT n.Numnfi AS Num_Nota, cc.Nomcli AS ClienteCancelamento, cc.Cpf AS CPFCancelamento, ") + cancelDate
            + QStringLiteral(" AS DataCancelTexto, coalesce(nullif(n.HoraCancel, ''), ") + cancelTime
            + QStringLiteral(") AS HoraCancelTexto, n.*, n.Vlrnfi AS Valor_Nota, c.Nomcli AS NomCli, f.Nomabv, 'CANCELADO' AS Nom_Nota "
                             "FROM Notven n LEFT JOIN Clientes c ON (c.Codcli = n.Codcli) LEFT JOIN Clientes cc ON (cc.Codcli = n.idClienteCancel) "
                             "LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE n.Cancelado = 1 AND ")
            + where + QStringLiteral(" ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"),
        params);
    m_cancelled.first();
    return m_cancelled.count();
}

// Takes its limits as exact moments and excludes the upper one, with no day added: to read the
// whole of the 5th, a caller passes midnight of the 5th and midnight of the 6th.
int TdtmVenda::OpenStoreCashMovements(const QString& store, const QString& till, const QString& operatorPattern, const QDateTime& from,
                                      const QDateTime& to)
{
    QSqlDatabase d = connection();
    QVariantList params;
    // A two-character store code is widened to four, "11" to "0011", before it is compared with
    // CODEMP. Other lengths pass as they are, so an empty store still means all stores.
    const QString byStore = exactOrAll(QStringLiteral("CODEMP"), store.size() == 2 ? QStringLiteral("00") + store : store, params);
    const QString byTill = exactOrAll(QStringLiteral("codcaixa"), till, params);
    QString where = byStore + QStringLiteral(" AND ") + byTill
                    + QStringLiteral(" AND coalesce(IdOperador, '') LIKE ? ESCAPE '\\' AND Dtamov >= ? AND Dtamov < ? AND coalesce(Estornado, 0) = 0");
    // The caller's text is used as the LIKE pattern unchanged, so "7" finds only operator 7 and a
    // partial match needs its own "%". Empty means every operator, including rows with a null
    // IdOperador.
    params << (operatorPattern.isEmpty() ? QStringLiteral("%") : operatorPattern) << from << to;
    m_qry.rows = db::fetchAll(d,
                              QStringLiteral("SELECT CODEMP, codcaixa, NUMDOC, Dtamov, Hormov, IdOperador, Operador, Responsavel, TipMov, Codope, "
                                             "Valor, Observacao FROM tbMovCaixaLoja WHERE ")
                                  + where + QStringLiteral(" ORDER BY Dtamov, Hormov"),
                              params);
    m_qry.first();
    return m_qry.count();
}

int TdtmVenda::OpenCustomersWithSales(const QString& store, const QString& from, const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    QVariantList params;
    // The store value, if there is one, must enter params before the dates because its condition
    // comes first in the text.
    const QString where = exactOrAll(QStringLiteral("n.Codloj"), store, params);
    params << a << b;
    // Zero-value documents are listed too, since this condition does not test Vlrnfi as
    // kConfirmedSale does. A document needs a non-blank customer code found in Clientes, while a
    // missing seller only leaves Vendedor null. A null TROCA reads as 'VENDA'.
    m_qry.rows = db::fetchAll(d,
                              QStringLiteral("SELECT c.Nomcli AS Cliente, c.Fon1 AS Fone, n.Codloj AS Loja, n.Dtanfi AS Data, n.Horven AS Hora, "
                                             "n.Numnfi AS Pedido, n.Vlrnfi AS Valor, f.Nomabv AS Vendedor, CASE WHEN coalesce(n.TROCA, 0) = 0 "
                                             "THEN 'VENDA' ELSE 'TROCA' END AS Operacao FROM Notven n JOIN Clientes c ON (c.Codcli = n.Codcli) "
                                             "LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE n.Status = 1 AND n.Cupom = 1 AND "
                                             "coalesce(n.Cancelado, 0) = 0 AND trim(coalesce(n.Codcli, '')) <> '' AND ")
                                  + where + QStringLiteral(" AND ") + db::inRange(QStringLiteral("n.Dtanfi"))
                                  + QStringLiteral(" ORDER BY n.Dtanfi, n.Horven"),
                              params);
    m_qry.first();
    return m_qry.count();
}

// Gives one row per product and store in Estoq, with seven quantities from correlated subqueries.
// With all stores chosen, a product held in two stores gives two rows.
int TdtmVenda::OpenProductMovementSummary(const QString& store, const QString& from, const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    QVariantList params;
    // Its value waits in params until the end, because the store condition stands in the outer
    // WHERE, after all the subqueries.
    const QString storeWhere = exactOrAll(QStringLiteral("e.Codloj"), store, params);
    const QString inPeriod = db::inRange(QStringLiteral("i.DTASAI"));
    // Builds one quantity column for a document status and an optional direction. Both are pasted
    // in as literals, so they must come from the fixed list below; the only placeholders are the
    // two dates of inPeriod.
    auto moved = [&](const QString& status, const QString& direction) {
        return QStringLiteral("(SELECT coalesce(SUM(i.Qtdped), 0) FROM Iteven i JOIN Notven n ON (n.Numnfi = i.Numnfi AND n.Codloj = i.Codloj AND "
                              "n.Status = i.Status AND ")
               + QStringLiteral("n.Dtanfi = i.DTASAI")
               + QStringLiteral(") WHERE i.Codprd = e.Codprd AND i.Codloj = e.Codloj AND n.Status = ") + status
               + QStringLiteral(" AND coalesce(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND ") + inPeriod
               + (direction.isEmpty() ? QString() : QStringLiteral(" AND i.entsai = '") + direction + QStringLiteral("'")) + QStringLiteral(")");
    };
    QVariantList all;
    const QString initial = QStringLiteral("(SELECT coalesce(SUM(v.qtd), 0) FROM tbInventarioEstoque v WHERE v.Codprd = e.Codprd AND v.Codloj = e.Codloj AND ")
                            + db::inRange(QStringLiteral("v.data")) + QStringLiteral(")");
    all << a << b;
    // Each entry is status, bar, direction. "2|E" sums the items of status 2 marked E; "3|" has an
    // empty second part and so sums status 3 whatever the direction. The order must match the
    // names list from Compras to Saidas.
    const QStringList kinds = {QStringLiteral("3|"), QStringLiteral("2|E"), QStringLiteral("1|E"), QStringLiteral("1|S"), QStringLiteral("2|S"),
                               QStringLiteral("5|S")};
    QStringList quantities{initial};
    for (const QString& k : kinds) {
        quantities << moved(k.section(QLatin1Char('|'), 0, 0), k.section(QLatin1Char('|'), 1, 1));
        // Each subquery consumes its own pair of dates: one for the inventory and six here make
        // fourteen values ahead of the store.
        all << a << b;
    }
    all << params;
    const QString sep = QStringLiteral(" || ' ' || ");
    // The quantity columns have no alias and are read by position later. Each part of the
    // description is coalesced because joining a null with || would make the whole text null. The
    // last condition drops lines whose name starts with an asterisk but keeps those with no name.
    const auto rows = db::fetchAll(
        d,
        QStringLiteral("SELECT e.Codprd AS codigoBarra, trim(coalesce(l.Nomlin, '')") + sep + QStringLiteral("coalesce(l.Reffab, '')") + sep
            + QStringLiteral("coalesce(p.Codcor, '')") + sep + QStringLiteral("coalesce(p.Codtam, '')) AS descricao, l.Und AS und, s.Nomseg AS Depto, g.Desgrp AS Setor, ")
            + quantities.join(QStringLiteral(", "))
            + QStringLiteral(" FROM Estoq e LEFT JOIN Linhas l ON (l.Codlin = e.Codlin) LEFT JOIN Prodto p ON (p.Codprd = e.Codprd) "
                             "LEFT JOIN Segmento s ON (s.Codseg = l.Codseg) LEFT JOIN Grupos g ON (g.Codgrp = l.Codgrp) WHERE ")
            + storeWhere + QStringLiteral(" AND coalesce(l.Nomlin, '') NOT LIKE '*%'"),
        all);
    // Positions count here: 0 to 4 are texts, 5 to 11 quantities, in the order of the SELECT. The
    // loop and the sort below use these indexes directly.
    const QStringList names{QStringLiteral("codigoBarra"), QStringLiteral("descricao"), QStringLiteral("und"), QStringLiteral("Depto"),
                            QStringLiteral("Setor"), QStringLiteral("Inicial"), QStringLiteral("Compras"), QStringLiteral("TransfE"),
                            QStringLiteral("Devol"), QStringLiteral("Vendas"), QStringLiteral("TransfS"), QStringLiteral("Saidas")};
    QList<QSqlRecord> kept;
    for (const QSqlRecord& r : rows) {
        QVariantList values;
        bool any = false;
        for (int i = 0; i < names.size(); ++i) {
            if (i < 5) {
                values << r.value(i);
                continue;
            }
            const Money q = r.value(i).isNull() ? Money() : Money::fromDb(r.value(i));
            // Each quantity is tested alone, so a product with 5 sold and 5 returned stays in the
            // list although the two cancel out.
            any = any || q != Money();
            values << q.toDb();
        }
        // A product with all seven quantities at zero is left out, which also lowers the returned
        // count.
        if (any)
            kept << recordOf(names, values);
    }
    // Sorts by Setor in the order of the user's locale, then by Vendas from highest to lowest.
    // Sorting in C++ gives the same order on either database, and being stable it leaves ties as
    // the query returned them.
    std::stable_sort(kept.begin(), kept.end(), [](const QSqlRecord& l, const QSqlRecord& r) {
        const int c = QString::localeAwareCompare(l.value(4).toString(), r.value(4).toString());
        if (c != 0)
            return c < 0;
        return Money::fromDb(l.value(9)) > Money::fromDb(r.value(9));
    });
    m_qry.rows = kept;
    m_qry.first();
    return m_qry.count();
}

namespace {
// Shared by the two reports for a single seller. It expects Notven under the alias n and holds no
// placeholder, so it can be placed anywhere among the conditions without shifting the bound
// values.
const QString kConfirmedSale = QStringLiteral("n.Status = 1 AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0 AND n.Vlrnfi > 0");
}

int TdtmVenda::OpenSellerCommissionByPaymentForm(const QString& seller, const QString& from, const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    // The change is taken off each payment before summing: 100.00 paid with 20.00 change counts as
    // 80.00. The rates COMVST and COMPRC are returned beside the total and not applied here. They
    // and CrdVista are in the GROUP BY because they are selected without an aggregate.
    m_commissionByForm.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT f.Nomfun AS nomfun, p.Codope AS codope, o.Descri AS descri, t.CrdVista, o.COMVST AS comvst, o.COMPRC AS comprc, "
                       "SUM(coalesce(p.Vlrpag, 0) - coalesce(p.Troco, 0)) AS Totope FROM Notven n JOIN Notven3 p ON (p.Numnfi = n.Numnfi AND "
                       "p.Codloj = n.Codloj AND ")
            + QStringLiteral("p.Dtanfi = n.Dtanfi")
            + QStringLiteral(") JOIN Operac o ON (o.Codope = p.Codope) LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                             "LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE ")
            + kConfirmedSale + QStringLiteral(" AND n.Codven = ? AND ") + db::inRange(QStringLiteral("n.Dtanfi"))
            + QStringLiteral(" GROUP BY f.Nomfun, p.Codope, o.Descri, t.CrdVista, o.COMVST, o.COMPRC ORDER BY t.CrdVista, p.Codope"),
        {seller, a, b});
    m_commissionByForm.first();
    return m_commissionByForm.count();
}

int TdtmVenda::OpenSellerCommissionByDepartment(const QString& seller, const QString& from, const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The first pair of dates belongs to the text of LinesDiscountJoin, which stands before the
    // WHERE; the seller and the second pair belong to the WHERE. The result has one row per item,
    // not one per department, ordered so that the items of a department lie together.
    const auto rows = db::fetchAll(
        d,
        QStringLiteral("SELECT f.Nomfun, s.Codseg, s.Nomseg, s.VlrComissao, i.PrecoTotal, n.Descon, n.Vlrtab, ld.DescItens FROM Notven n "
                       "JOIN Iteven i ON (i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.Status = n.Status AND ")
            + QStringLiteral("i.DTASAI = n.Dtanfi)") + commissions::LinesDiscountJoin()
            // the department of the item's product, through its line
            + QStringLiteral(" LEFT JOIN Prodto p ON (p.Codprd = i.Codprd) LEFT JOIN Linhas l ON (l.Codlin = p.Codlin) "
                             "LEFT JOIN Segmento s ON (s.Codseg = l.Codseg) LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE ")
            + kConfirmedSale + QStringLiteral(" AND n.Codven = ? AND ") + db::inRange(QStringLiteral("n.Dtanfi"))
            + QStringLiteral(" ORDER BY ") + x.ciOrder(QStringLiteral("s.Nomseg")) + QStringLiteral(", i.ITENS"),
        {a, b, seller, a, b});
    // Codope and Descri carry the department's code and name here, and Comvst its VlrComissao, so
    // the fields answer to the names of the payment-form report, apart from letter case.
    const QStringList names{QStringLiteral("Nomfun"), QStringLiteral("Codope"), QStringLiteral("Descri"), QStringLiteral("Comvst"),
                            QStringLiteral("Totope"), QStringLiteral("desconto")};
    m_commissionByDepartment = RowSet();
    for (const QSqlRecord& r : rows) {
        const Money total = Money::fromDb(r.value(4));
        // The item's part of the document discount is stored beside its total and not subtracted
        // from it; a reader who wants the net value must do that.
        const Money share = commissions::DocumentDiscountShare(total, Money::fromDb(r.value(5)), Money::fromDb(r.value(7)), Money::fromDb(r.value(6)));
        m_commissionByDepartment.rows << recordOf(names, {r.value(0), r.value(1), r.value(2), Money::fromDb(r.value(3)).toDb(), total.toDb(), share.toDb()});
    }
    m_commissionByDepartment.first();
    return m_commissionByDepartment.count();
}

// Turns the period's items into signed amounts per seller and rate and has RateMatrix lay them
// out, then publishes the table and the rates in two row sets.
int TdtmVenda::OpenDepartmentCommissionSummary(const QString& from, const QString& to)
{
    const QDate a = dateOf(from), b = dateOf(to).addDays(1);   // [a, b): the last day read whole
    QSqlDatabase d = connection();
    // Descon, Vlrtab and DescItens are grouping columns because the discount share is worked out
    // afterwards from them and the summed items. Documents with a zero or null Vlrtab are left
    // out. The inner join to tbFuncionarios also drops documents whose seller is not registered
    // there, whereas an item without a department stays, with a null rate.
    const auto groups = db::fetchAll(
        d,
        QStringLiteral("SELECT f.Codfun, f.Nomabv, s.VlrComissao, n.Descon, n.Vlrtab, i.entsai, SUM(i.PrecoTotal), ld.DescItens FROM Notven n "
                       "JOIN Iteven i ON (i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.Status = n.Status AND ")
            + QStringLiteral("i.DTASAI = n.Dtanfi)") + commissions::LinesDiscountJoin()
            // the department of the product the item names by its internal code
            + QStringLiteral(" LEFT JOIN Prodto p ON (p.Cod_Produto = i.CodigoPadrao) LEFT JOIN Linhas l ON (l.Codlin = p.Codlin) "
                             "LEFT JOIN Segmento s ON (s.Codseg = l.Codseg) JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE n.Status IN (1, 7) AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0 "
                             "AND coalesce(n.Vlrtab, 0) <> 0 AND ")
            + db::inRange(QStringLiteral("n.Dtanfi"))
            + QStringLiteral(" GROUP BY f.Codfun, f.Nomabv, s.VlrComissao, n.Descon, n.Vlrtab, i.entsai, ld.DescItens"),
        {a, b, a, b});
    QList<commissions::MatrixLine> lines;
    for (const QSqlRecord& g : groups) {
        // A null VlrComissao stays an empty rate instead of becoming zero, so the matrix can tell
        // "no rate" from "0%".
        const commissions::Rate rate = g.value(2).isNull() ? commissions::Rate() : commissions::Rate(Money::fromDb(g.value(2)));
        // Anything but S, a null included, is treated as goods coming in and is subtracted below.
        const bool out = g.value(5).toString().trimmed() == QStringLiteral("S");
        const Money gross = Money::fromDb(g.value(6));
        const Money net =
            gross - commissions::DocumentDiscountShare(gross, Money::fromDb(g.value(3)), Money::fromDb(g.value(7)), Money::fromDb(g.value(4)));
        // The total is the gross value, while the commission is taken on the net: 200.00 gross
        // with a 10.00 share at 5% gives total 200.00 and value 190.00 x 5 / 100 = 9.50. An empty
        // rate earns zero.
        Money total = gross.round2(), value = net.mul(rate.value_or(Money())).mul(Money::fromRatio(1, 100)).round2();
        // The sign turns after rounding, so a return cancels an equal sale to the cent: the same
        // figures as an entry give -200.00 and -9.50.
        if (!out) {
            total = -total;
            value = -value;
        }
        lines << commissions::MatrixLine{g.value(0).toString(), g.value(1).toString(), rate, total, value};
    }
    const commissions::Matrix m = commissions::RateMatrix(commissions::RegisterRates(d, QStringLiteral("Segmento"), QStringLiteral("VlrComissao")), lines);
    m_commissionSummary = m.rows;
    // Cleared even when the summary is empty, so the rates of an earlier period never stand beside
    // an empty table.
    m_commissionRates = RowSet();
    if (!m_commissionSummary.isEmpty()) {
        // Keeps the order of the matrix's rates, and an empty rate becomes a null field, not zero.
        for (const commissions::Rate& r : m.rates)
            m_commissionRates.rows << recordOf({QStringLiteral("VlrComissao")}, {r ? r->toDb() : QVariant()});
        m_commissionRates.first();
    }
    return m_commissionSummary.count();
}
