/*
 * Reads purchase orders and lays them out as two reports: the printout of one order and a
 * landscape listing of many. OrderPrintRows feeds OrderPrintout, and ListOrders feeds
 * OrdersListing, so the queries must supply the column names the layouts read. In both layouts a
 * BandFlow receives a callback that draws the page heading, and each later block asks it for a
 * height and gets back the page and the vertical position to draw at. The listing also passes its
 * monthly buckets through the work table of Tdmpedidos and prints them from there.
 */
#include "backoffice/purchasing/PurchaseOrderPrintouts.h"

#include "backoffice/sales/Tdmpedidos.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace purchaseorders {

namespace {
const report::TextStyle plain = report::textStyle(7);
const report::TextStyle bold = report::textStyle(7, true);
const report::TextStyle right = report::textStyle(7, false, report::Align::Right);
const report::TextStyle boldRight = report::textStyle(7, true, report::Align::Right);
const report::TextStyle heading = report::textStyle(11, true, report::Align::Center);
// Quantities are read through this as well as amounts; the caller's format decides how many
// decimals show.
Money col(const QSqlRecord& r, const char* n) { return Money::fromDb(r.value(QString::fromLatin1(n))); }
QString money(Money m) { return m.format(u"###,##0.00"); }

// The nine term columns are named by number, so index 0 reads Prazo01 and index 8 reads Prazo09.
ListedOrder listed(const QSqlRecord& r)
{
    ListedOrder o{r.value(u"Numped"_s).toString(), db::toDate(r.value(u"DtaPrev"_s)), col(r, "Vlrped"), {}};
    for (int i = 0; i < 9; ++i)
        o.terms[size_t(i)] = r.value(u"Prazo%1"_s.arg(i + 1, 2, 10, QChar(u'0'))).toString();
    return o;
}
} // namespace

// The outer joins keep an order that has no lines: it comes back as one row with a null Item,
// which still carries the header for the printout. An unknown number gives no rows.
QList<QSqlRecord> OrderPrintRows(TNucleo& nucleo, const QString& number)
{
    return db::fetchAll(nucleo.conexao().GetAdoConnection(),
                        u"SELECT Pr.Cod_Produto, P1.Numped, P1.Dtaped, P1.NumpedForn, P1.Qtdite, P1.Vlrtab, P1.VlrFrete, P1.DescComercial, "
                        "P1.DescIcms, P1.DescAdicional, P1.Vlrped, P1.Observacao, P1.Prazo01, P1.Prazo02, P1.Prazo03, P1.Prazo04, "
                        "P1.Prazo05, P1.Prazo06, P1.Prazo07, P1.Prazo08, P1.Prazo09, P2.Item, P2.Desprd, P2.Reffab, P2.Qtdped, "
                        "P2.Prccom, P2.DescItem, P2.PrcTotal, D.Razsoc AS Fornecedor, T.Razsoc AS Transportadora, E.Razsoc AS Empresa "
                        "FROM tbPedidos01 P1 LEFT JOIN tbPedidos02 P2 ON P2.Numped = P1.Numped LEFT JOIN Prodto Pr ON Pr.Codprd = P2.Codprd "
                        "LEFT JOIN Empresas E ON E.Codemp = P1.CODEMP LEFT JOIN tbDistribuidor D ON D.Codforn = P1.CodForn "
                        "LEFT JOIN Transportadora T ON T.Codtrans = P1.CodTrans WHERE P1.Numped = ? ORDER BY P2.Item"_s,
                        {number});
}

// The discounts are successive, each taken on what the previous ones left. With table 1000,
// freight 50 and discounts 100, 90 and 81, the bases are 1000 for the freight and the first
// discount, then 900 and 810, giving 5% for the freight and 10% for each discount.
QStringList SummaryLabels(Money table, Money freight, Money d1, Money d2, Money d3)
{
    // These are the three divisors used below; if one of them is zero, all four labels lose their
    // percentage, not just the one concerned.
    if (table.isZero() || (table - d1).isZero() || (table - d1 - d2).isZero())
        return {u"Valor do Frete: "_s, u"Desconto (1): "_s, u"Desconto (2): "_s, u"Desconto (3): "_s};
    const auto pct = [](Money part, Money base) { return (part * 100).div(base).format(u"##0.00"); };
    return {u"Valor do Frete: ("_s + pct(freight, table) + u"%)"_s, u"Desconto (1): ("_s + pct(d1, table) + u"%)"_s,
            u"Desconto (2): ("_s + pct(d2, table - d1) + u"%)"_s, u"Desconto (3): ("_s + pct(d3, table - d1 - d2) + u"%)"_s};
}

report::Document OrderPrintout(const QList<QSqlRecord>& rows, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    // With no rows there is no header to read, so the result is an untitled document with nothing
    // drawn on it.
    if (rows.isEmpty())
        return doc;
    // The order's own columns repeat on each row, so the first one serves for the heading and the
    // totals.
    const QSqlRecord& h = rows.first();
    // Set before the flow is built, because the heading callback draws this title.
    doc.title = u"PEDIDO DE COMPRA - "_s + h.value(u"Numped"_s).toString();
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 6}, doc.title, heading);
        p.text({10, top + 7, 130, 5}, u"EMPRESA: "_s + h.value(u"Empresa"_s).toString(), bold);
        p.text({150, top + 7, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 11, 50, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 13, 60, 4}, u"Data do Pedido: "_s + db::toDate(h.value(u"Dtaped"_s)).toString(u"dd/MM/yyyy"_s), plain);
        p.text({10, top + 17, 120, 4}, u"Fornecedor: "_s + h.value(u"Fornecedor"_s).toString(), plain);
        p.text({130, top + 17, 70, 4}, u"N.Pedido Fornecedor: "_s + h.value(u"NumpedForn"_s).toString(), plain);
        const double y = top + 23;
        p.text({10, y, 10, 4}, u"Item"_s, bold);
        p.text({20, y, 22, 4}, u"Código"_s, bold);
        p.text({42, y, 70, 4}, u"Descrição"_s, bold);
        p.text({112, y, 28, 4}, u"Referência"_s, bold);
        p.text({140, y, 14, 4}, u"QTD."_s, boldRight);
        p.text({154, y, 16, 4}, u"Custo"_s, boldRight);
        p.text({170, y, 12, 4}, u"Desc."_s, boldRight);
        p.text({182, y, 18, 4}, u"Total"_s, boldRight);
        p.line({10, y + 4.5}, {200, y + 4.5});
        // The callback returns the height it has used: 23 down to the column titles plus 6 for
        // them and the rule, 29 in all. Lines added to the heading must raise it, or the first row
        // would be drawn over them.
        return y + 6 - top;
    });
    double y = 0;
    for (const QSqlRecord& r : rows) {
        // The row of an order without lines; the heading and totals are still printed for it.
        if (r.value(u"Item"_s).isNull())
            continue;
        report::Page& p = flow.place(4, y);
        p.text({10, y, 10, 4}, r.value(u"Item"_s).toString(), plain);
        p.text({20, y, 22, 4}, r.value(u"Cod_Produto"_s).toString(), plain);
        p.text({42, y, 70, 4}, r.value(u"Desprd"_s).toString(), plain);
        p.text({112, y, 28, 4}, r.value(u"Reffab"_s).toString(), plain);
        p.text({140, y, 14, 4}, col(r, "Qtdped").format(u"0.##"), right);
        p.text({154, y, 16, 4}, money(col(r, "Prccom")), right);
        p.text({170, y, 12, 4}, money(col(r, "DescItem")), right);
        p.text({182, y, 18, 4}, money(col(r, "PrcTotal")), right);
    }
    // The order matters: table value, freight, then the discounts in the sequence in which they
    // reduce the base.
    const QStringList labels = SummaryLabels(col(h, "Vlrtab"), col(h, "VlrFrete"), col(h, "DescComercial"), col(h, "DescIcms"),
                                             col(h, "DescAdicional"));
    // One reservation for everything that follows, so the totals and the additional data stay
    // together on one page. The amounts end at y + 29.5 and the last text at y + 47.5, within the
    // 50 asked for; a further line needs a larger figure.
    report::Page& p = flow.place(50, y);
    p.line({10, y + 1}, {200, y + 1});
    p.text({100, y + 2, 40, 4}, u"TOTAL PEDIDO"_s, bold);
    p.text({140, y + 2, 14, 4}, h.value(u"Qtdite"_s).toString(), boldRight);
    p.text({182, y + 2, 18, 4}, money(col(h, "Vlrtab")), boldRight);
    // The labels come back as freight and then the three discounts, and are matched to the amounts
    // by index. The final value is the stored Vlrped, not a sum worked out here.
    const QList<std::pair<QString, Money>> lines{{u"(+) "_s + labels[0], col(h, "VlrFrete")},
                                                 {u"(-) "_s + labels[1], col(h, "DescComercial")},
                                                 {u"(-) "_s + labels[2], col(h, "DescIcms")},
                                                 {u"(-) "_s + labels[3], col(h, "DescAdicional")},
                                                 {u"(=) Valor Final do Pedido:"_s, col(h, "Vlrped")}};
    double ly = y + 7;
    for (const auto& [caption, value] : lines) {
        p.text({100, ly, 80, 4}, caption, plain);
        p.text({182, ly, 18, 4}, money(value), right);
        ly += 4.5;
    }
    QStringList terms;
    // Empty terms and "0" are skipped wherever they stand: 30, 0 and 60 print as "30 - 60".
    for (int i = 1; i <= 9; ++i) {
        const QString t = h.value(u"Prazo%1"_s.arg(i, 2, 10, QChar(u'0'))).toString().trimmed();
        if (!t.isEmpty() && t != u"0"_s)
            terms << t;
    }
    p.text({10, ly + 2, 190, 4}, u"DADOS ADICIONAIS DO PEDIDO:"_s, bold);
    p.text({10, ly + 6, 190, 4}, u"Transportador: "_s + h.value(u"Transportadora"_s).toString(), plain);
    p.text({10, ly + 10, 190, 4}, u"Prazo: "_s + terms.join(u" - "_s), plain);
    p.text({10, ly + 14, 190, 4}, u"Comentário: "_s + h.value(u"Observacao"_s).toString(), plain);
    return doc;
}

// The period is bound as a half-open range, so orders expected at any hour of the last day are
// included. The kind adds its conditions to that range; company and supplier are ignored by the
// kinds that do not filter on them.
Listing ListOrders(TNucleo& nucleo, ListingKind kind, const QDate& from, const QDate& to, const QString& company, const QString& supplier)
{
    Listing l;
    QString where = u"WHERE P1.DtaPrev >= ? AND P1.DtaPrev < ?"_s;
    QVariantList v{from.startOfDay(), to.addDays(1).startOfDay()};
    QString order = u"ORDER BY P1.DtaPrev, P1.Numped, F.Razsoc, E.Razsoc"_s;
    switch (kind) {
    case ListingKind::General:
        l.title = u"PEDIDOS DE COMPRA - GERAL"_s;
        break;
    case ListingKind::ByCompany:
        l.title = u"PEDIDOS DE COMPRA - POR EMPRESA"_s;
        where += u" AND P1.CODEMP = ?"_s;
        v << company;
        break;
    case ListingKind::BySupplier:
        l.title = u"PEDIDOS DE COMPRA - POR FORNECEDOR"_s;
        where += u" AND P1.CodForn = ?"_s;
        v << supplier;
        break;
    case ListingKind::CompanyAndSupplier:
        l.title = u"PEDIDOS DE COMPRA"_s;
        where += u" AND P1.CodForn = ? AND P1.CODEMP = ?"_s;
        // Supplier before company, as their placeholders stand in the condition above.
        v << supplier << company;
        order = u"ORDER BY P1.DtaPrev, F.Razsoc, E.Razsoc"_s;
        break;
    }
    l.rows = db::fetchAll(nucleo.conexao().GetAdoConnection(),
                          u"SELECT E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, P1.* FROM tbPedidos01 P1 "
                          "LEFT JOIN Empresas E ON E.Codemp = P1.CODEMP LEFT JOIN tbDistribuidor F ON F.Codforn = P1.CodForn "_s
                              + where + u' ' + order,
                          v);
    // The name under the title comes from the first row, which is enough because the filter gives
    // each row the same company or supplier. For BySupplier this field holds the supplier's name;
    // when a filtered kind finds nothing it stays empty.
    if (kind == ListingKind::General)
        l.company = u"Empresa: Todas do Grupo"_s;
    else if (!l.rows.isEmpty())
        l.company = l.rows.first().value(kind == ListingKind::BySupplier ? u"Fornecedor"_s : u"Empresa"_s).toString();
    return l;
}

// One pass over the orders prints the rows and gathers the totals and buckets; the summary can be
// placed only afterwards, when the number of buckets is known.
report::Document OrdersListing(const Listing& l, const QDate& from, const QDate& to, Tdmpedidos& dm, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    // The A4 page turned to landscape; the widths below count on 297 less a margin of 10 on each
    // side.
    doc.pageSizeMm = {297.0, 210.0};
    doc.title = l.title;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 277, 6}, l.title, heading);
        p.text({10, top + 7, 150, 5}, l.company, bold);
        p.text({10, top + 11, 150, 4}, u"Período "_s + from.toString(u"dd/MM/yyyy"_s) + u" à "_s + to.toString(u"dd/MM/yyyy"_s), plain);
        p.text({230, top + 7, 57, 4}, u"Página {PAGE}"_s, right);
        p.text({230, top + 11, 57, 4}, printed.toString(u"dd/MM/yyyy"_s), right);
        const double y = top + 17;
        p.text({10, y, 22, 4}, u"Pedido"_s, bold);
        p.text({32, y, 70, 4}, u"Fornecedor"_s, bold);
        p.text({102, y, 12, 4}, u"Itens"_s, boldRight);
        p.text({114, y, 12, 4}, u"Qtd"_s, boldRight);
        p.text({126, y, 24, 4}, u"Valor"_s, boldRight);
        p.text({152, y, 20, 4}, u"Prev."_s, bold);
        p.text({172, y, 115, 4}, u"Prazo(s) / Vencimento(s)"_s, bold);
        p.line({10, y + 4.5}, {287, y + 4.5});
        // 17 down to the column titles plus 6 for them and the rule, so 23 is reported as used.
        return y + 6 - top;
    });
    QList<QPair<QString, Money>> buckets;
    Money total;
    int items = 0, quantity = 0;
    double y = 0;
    for (const QSqlRecord& r : l.rows) {
        const ListedOrder o = listed(r);
        const QString terms = TermsText(o);
        AddInstalments(o, buckets);
        total += o.value;
        // A null count reads as 0 and leaves the sums unchanged.
        items += r.value(u"Numite"_s).toInt();
        quantity += r.value(u"Qtdite"_s).toInt();
        report::Page& p = flow.place(4, y);
        p.text({10, y, 22, 4}, o.number, plain);
        p.text({32, y, 70, 4}, r.value(u"Fornecedor"_s).toString(), plain);
        p.text({102, y, 12, 4}, r.value(u"Numite"_s).toString(), right);
        p.text({114, y, 12, 4}, r.value(u"Qtdite"_s).toString(), right);
        p.text({126, y, 24, 4}, o.value.format(u"###,###,##0.00"), right);
        p.text({152, y, 20, 4}, o.expected.toString(u"dd/MM/yyyy"_s), plain);
        p.text({172, y, 115, 4}, terms, plain);
    }
    // The buckets must be written before the read that follows, since the summary below is drawn
    // from the rows read back and not from this list.
    WriteSummary(dm, buckets);
    dm.ReadPurchaseOrderSummary();
    // Room for the totals line plus 4.5 for each bucket, at most twelve: three buckets ask for
    // 21.5 and twelve or more for 62, so the block is not split between pages.
    report::Page& p = flow.place(8 + 4.5 * std::min<qsizetype>(12, buckets.size()), y);
    p.line({10, y + 1}, {287, y + 1});
    p.text({32, y + 2, 70, 4}, u"Total do Periodo:"_s, bold);
    p.text({102, y + 2, 12, 4}, QString::number(items), boldRight);
    p.text({114, y + 2, 12, 4}, QString::number(quantity), boldRight);
    p.text({126, y + 2, 24, 4}, total.format(u"###,###,##0.00"), boldRight);
    double by = y + 7;
    int shown = 0;
    for (const QSqlRecord& b : dm.tbResumoPedidoCompra().rows) {
        // The same limit of twelve as in the height reserved above; raising only this one would
        // let the rows run past the reserved space.
        if (++shown > 12)
            break;
        p.text({32, by, 80, 4}, b.value(u"Mes"_s).toString() + u" - "_s + Money::fromDb(b.value(u"Valor"_s)).format(u"###,###,##0.00"), plain);
        by += 4.5;
    }
    return doc;
}

} // namespace purchaseorders
