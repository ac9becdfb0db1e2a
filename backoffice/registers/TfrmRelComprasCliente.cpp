/*
 * Lists one customer's coupon sales of a period and prints them with their items and instalments.
 * Open keeps the customer, the days and the store pattern beside the documents it finds, and both
 * detail queries reuse them, so Open has to run before the others. Build goes through the kept
 * documents in order, runs the two detail queries once for each and places the rows on pages
 * through a band flow.
 */
#include "backoffice/registers/TfrmRelComprasCliente.h"

#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

QString money(const QVariant& v)
{
    return Money::fromDb(v).format(u"###,###,##0.00");
}

// Up to three decimals, shown when the value has them, where money has two fixed ones.
QString quantity(const QVariant& v)
{
    return Money::fromDb(v).format(u"###,###,##0.###");
}

} // namespace

TfrmRelComprasCliente::TfrmRelComprasCliente(TNucleo& nucleo) : m_nucleo(nucleo) {}

int TfrmRelComprasCliente::Open(const QString& customer, const QDate& from, const QDate& to, const QString& storePattern)
{
    m_customer = customer;
    m_from = from;
    m_to = to;
    m_store = storePattern;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // The join gives one row per item and the GROUP BY folds them into the document's row, so a
    // sale without items is not listed. The last day is included by comparing with the start of
    // the next one: with 31/03 as the last day the limit is 01/04 00:00, and a sale of 31/03 at
    // 18:40 is still in.
    m_documents.rows = db::fetchAll(d,
                                    u"SELECT N.Numnfi AS numnfi, N.Dtanfi AS dtanfi, N.Vlrnfi AS vlrnfi FROM Iteven I "
                                    u"INNER JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Codloj = I.Codloj AND N.Status = I.Status AND N.Dtanfi = I.DTASAI) "
                                    u"WHERE N.Codcli = ? AND coalesce(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND N.Status = 1 "
                                    u"AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj LIKE ? ESCAPE '\\' "
                                    u"GROUP BY N.Numnfi, N.Dtanfi, N.Vlrnfi ORDER BY N.Dtanfi"_s,
                                    {customer, from.startOfDay(), to.addDays(1).startOfDay(), storePattern});
    m_documents.first();
    return m_documents.count();
}

// Repeats the conditions of Open and adds the document number. A change to one filter has to be
// made in the other too, or the printed items stop matching the listed documents.
RowSet TfrmRelComprasCliente::qryProdutosNota(const QString& number) const
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    RowSet r;
    r.rows = db::fetchAll(d,
                          u"SELECT I.DESPRD AS Produto, I.Quanti AS QtdItem, I.PRCVEN AS VlrItem, I.PrecoTotal AS VlrTotalItem, "
                              u"I.ITENS AS NumItem FROM Iteven I "
                                u"INNER JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Codloj = I.Codloj AND N.Status = I.Status AND N.Dtanfi = I.DTASAI) "
                                u"WHERE N.Codcli = ? AND coalesce(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND N.Status = 1 "
                                u"AND N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Codloj LIKE ? ESCAPE '\\' AND N.Numnfi = ? ORDER BY I.ITENS"_s,
                          {m_customer, m_from.startOfDay(), m_to.addDays(1).startOfDay(), m_store, number});
    // the item number as the report shows it
    for (QSqlRecord& row : r.rows)
        row.setValue(u"NumItem"_s, itemnumber::fromDb(row.value(u"NumItem"_s)));
    r.first();
    return r;
}

RowSet TfrmRelComprasCliente::qryParcelasCliente(const QString& number) const
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    RowSet r;
    // The open amount is the value less the discount, plus TotJuros and Protesto, less both
    // payments: 100 with a discount of 5, interest of 2 and 50 paid leaves 47. The coalesce calls
    // are needed because a single null term would make the whole sum null. Negative days late are
    // returned as 0. The store is read from the third and fourth characters of Codemp, so "0003"
    // is compared as "03".
    r.rows = db::fetchAll(d,
                          u"SELECT P.NumParc, P.Valor AS ValorParcela, "
                          u"coalesce(P.Valor, 0) - coalesce(P.Desconto, 0) + (coalesce(P.TotJuros, 0) + coalesce(P.Protesto, 0)) "
                          u"- (coalesce(P.Vlrpag, 0) + coalesce(P.Vlrpag2, 0)) AS ValorAberto, "
                          u"coalesce(P.Vlrpag, 0) + coalesce(P.Vlrpag2, 0) AS ValorPagoTotal, P.Venc AS DtVencimento, "
                          u"P.Dtapag AS DtPagamento, CASE WHEN coalesce(P.DiasAtrazo, 0) < 0 THEN 0 ELSE coalesce(P.DiasAtrazo, 0) END AS DiasATRASO "
                          u"FROM tbContas00 T INNER JOIN tbContas01 P ON (P.idxcr0 = T.idxcr0) "
                          u"WHERE T.NumLote = ? AND P.Codcli LIKE ? ESCAPE '\\' AND T.dtEmissao >= ? AND T.dtEmissao < ? "
                          u"AND substr(T.Codemp, 3, 2) LIKE ? ESCAPE '\\' ORDER BY P.NumParc"_s,
                          {number, m_customer, m_from.startOfDay(), m_to.addDays(1).startOfDay(), m_store});
    r.first();
    return r;
}

report::Document TfrmRelComprasCliente::Build(const QString& periodText, const QString& customerName) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"COMPRAS POR CLIENTE"_s;
    report::TextStyle bold;
    bold.bold = true;
    report::TextStyle right;
    right.align = report::Align::Right;
    // Read once before the pages are drawn, so each page head carries the same time.
    const QString printed = QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm"_s);
    // Draws the head of a page and returns the height it takes. The rule lies at 23.5 and the 25
    // leaves a small gap below it; the number has to grow with the head, or the first row would be
    // printed over it.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        report::TextStyle title = bold;
        title.pointSize = 12;
        p.text({10, top, 130, 7}, u"COMPRAS POR CLIENTE"_s, title);
        p.text({140, top, 60, 5}, printed + u"  Pág. {PAGE}"_s, right);
        p.text({10, top + 7, 190, 5}, periodText);
        p.text({10, top + 12, 190, 5}, customerName);
        p.text({20, top + 18, 100, 5}, u"Produto"_s, bold);
        p.text({120, top + 18, 25, 5}, u"Valor Item"_s, bold);
        p.text({145, top + 18, 20, 5}, u"Qtd."_s, bold);
        p.text({165, top + 18, 35, 5}, u"Valor Total"_s, bold);
        p.line({10, top + 23.5}, {200, top + 23.5});
        return 25.0;
    });
    double y = 0;
    for (const QSqlRecord& n : m_documents.rows) {
        const QString number = n.value(u"numnfi"_s).toString();
        // place sets y for the row it reserves and gives the page that row is on. The next row may
        // fall on another page, so both are taken anew from each call.
        report::Page& head = flow.place(6, y);
        head.text({10, y, 50, 5}, u"NOTA: "_s + number, bold);
        head.text({60, y, 50, 5}, u"DATA: "_s + db::toDate(n.value(u"dtanfi"_s)).toString(u"dd/MM/yyyy"_s), bold);
        head.text({140, y, 60, 5}, u"TOTAL: "_s + money(n.value(u"vlrnfi"_s)), bold);
        report::Page& items = flow.place(5, y);
        for (const auto& [x, w, t] : {std::tuple{10.0, 10.0, u"#"_s}, {20.0, 100.0, u"Produto"_s}, {120.0, 25.0, u"Valor Item"_s},
                                      {145.0, 20.0, u"Qtd"_s}, {165.0, 35.0, u"Total"_s}})
            items.text({x, y, w, 5}, t, bold);
        for (const QSqlRecord& i : qryProdutosNota(number).rows) {
            report::Page& p = flow.place(5, y);
            p.text({10, y, 10, 5}, i.value(u"NumItem"_s).toString());
            p.text({20, y, 100, 5}, i.value(u"Produto"_s).toString());
            p.text({120, y, 25, 5}, money(i.value(u"VlrItem"_s)), right);
            p.text({145, y, 20, 5}, quantity(i.value(u"QtdItem"_s)), right);
            p.text({165, y, 35, 5}, money(i.value(u"VlrTotalItem"_s)), right);
        }
        const RowSet instalments = qryParcelasCliente(number);
        // The heading waits for the first instalment that has a number, so a document with none,
        // or with blank numbers only, prints no instalment heading.
        bool header = false;
        for (const QSqlRecord& i : instalments.rows) {
            if (i.value(u"NumParc"_s).toString().trimmed().isEmpty())
                continue;
            if (!header) {
                report::Page& h = flow.place(5, y);
                for (const auto& [x, w, t] : {std::tuple{10.0, 10.0, u"#"_s}, {20.0, 25.0, u"Parcela"_s}, {45.0, 25.0, u"Vencimento"_s},
                                              {70.0, 25.0, u"Pagamento"_s}, {95.0, 30.0, u"Valor Pago"_s},
                                              {125.0, 25.0, u"Dias Atraso"_s}, {150.0, 50.0, u"Valor Aberto"_s}})
                    h.text({x, y, w, 5}, t, bold);
                header = true;
            }
            report::Page& p = flow.place(5, y);
            const QDate paid = db::toDate(i.value(u"DtPagamento"_s));
            p.text({10, y, 10, 5}, i.value(u"NumParc"_s).toString());
            p.text({20, y, 25, 5}, money(i.value(u"ValorParcela"_s)), right);
            p.text({45, y, 25, 5}, db::toDate(i.value(u"DtVencimento"_s)).toString(u"dd/MM/yyyy"_s));
            // An instalment without a payment date leaves this box blank.
            p.text({70, y, 25, 5}, paid.isValid() ? paid.toString(u"dd/MM/yyyy"_s) : QString());
            p.text({95, y, 30, 5}, money(i.value(u"ValorPagoTotal"_s)), right);
            p.text({125, y, 25, 5}, i.value(u"DiasATRASO"_s).toString(), right);
            p.text({150, y, 50, 5}, money(i.value(u"ValorAberto"_s)), right);
        }
        report::Page& foot = flow.place(3, y);
        foot.line({10, y + 1.5}, {200, y + 1.5});
    }
    // With no documents no row was placed and there is no page yet; current() is called for the
    // page it starts, so an empty period still prints its head.
    if (doc.pages.isEmpty())
        flow.current();
    return doc;
}
