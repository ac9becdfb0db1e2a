/*
 * Reads a transfer note from the database and lays it out as an A4 document. OpenNoteRows returns
 * one record per item, or in summary form one per product line and factory reference, and repeats
 * the note's own fields on each record. TransferNoteA4 works from those records alone, without a
 * database: the first supplies the heading and the closing amounts, and each one with a product
 * code becomes a printed row. The column Linhas, present only in the summary, tells it that prices
 * arrive as sums to be averaged. A field the print reads must therefore keep the same name in both
 * queries.
 */
#include "backoffice/stock/transfers/TransferPrints.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

namespace transfers {

// No matching note gives an empty list. A note without items still gives one record, with the item
// columns null, because the items are left-joined.
QList<QSqlRecord> OpenNoteRows(QSqlDatabase db, const Key& key, bool summary)
{
    // Items are matched on number, date, store and status together. Empresas is joined twice, as E
    // for the sending store and D for the receiving one, whose code is in Codcli; '00' || '03'
    // makes the four-digit company code 0003. A missing company, carrier or reason leaves its name
    // null and does not drop the note.
    const QString joins =
        u" FROM Notven P1 LEFT JOIN Iteven P2 ON P1.Numnfi = P2.Numnfi AND P1.Dtanfi = P2.DTASAI AND P1.Codloj = P2.Codloj "
        "AND P1.Status = P2.Status LEFT JOIN Empresas E ON E.Codemp = '00' || P1.Codloj LEFT JOIN Empresas D ON "
        "D.Codemp = '00' || P1.Codcli LEFT JOIN Transportadora T ON T.Codtrans = P1.Codtrans LEFT JOIN tbMotivoMovProduto M "
        "ON M.idxMotivoMovPrd = P1.idxMotivoMov"_s;
    const QString head = u"P1.Vlrtab, P1.VFrete, P1.VICMSSUB, P1.Dtanfi, P1.Descon, P1.Vlrnfi, D.Razsoc AS Destino, "
                         "T.Razsoc AS Transportadora, E.Razsoc AS Empresa, M.Motivo"_s;
    const QString where = u" WHERE P1.Numnfi = ? AND P1.Codloj = ? AND P1.Status = 2 AND P1.Dtanfi >= ? AND P1.Dtanfi < ?"_s;
    // The order must follow the placeholders: number, store, then the two bounds from DayRange.
    // The upper bound is exclusive, so a date stored with a time of day is still found.
    const QVariantList params = QVariantList{key.number, key.store} + DayRange(key.date);
    // The summary below groups the items, so the note's fields have to pass through MAX there;
    // they are equal on all rows of a note, and MAX merely carries them along. A field added to
    // head needs the same treatment in the summary.
    if (!summary)
        return db::fetchAll(db,
                            u"SELECT P2.ITENS, P2.Codprd, P2.codigopadrao, P2.Desprd, P2.Reffab, P2.Qtdped, P2.Und, P2.Prcped, "
                            "P2.PRCVEN, P2.Prccus, P2.PrecoTotal, "_s +
                                head + joins + where + u" ORDER BY P2.ITENS"_s,
                            params);
    // a line's average prices over its items (money kept scaled: the
    // averages are worked out here from the sums and counts)
    return db::fetchAll(db,
                        u"SELECT P2.CODLIN AS Codprd, P2.CODLIN AS codigopadrao, MAX(L.Nomlin) AS Desprd, P2.Reffab, "
                        "SUM(P2.Qtdped) AS Qtdped, MAX(L.Und) AS Und, SUM(P2.PRCVEN) AS PRCVEN, SUM(P2.Prccus) AS Prccus, "
                        "COUNT(*) AS Linhas, SUM(P2.PrecoTotal) AS PrecoTotal, "_s +
                            u"MAX(P1.Vlrtab) AS Vlrtab, MAX(P1.VFrete) AS VFrete, MAX(P1.VICMSSUB) AS VICMSSUB, MAX(P1.Dtanfi) AS Dtanfi, "
                            "MAX(P1.Descon) AS Descon, MAX(P1.Vlrnfi) AS Vlrnfi, MAX(D.Razsoc) AS Destino, MAX(T.Razsoc) AS "
                            "Transportadora, MAX(E.Razsoc) AS Empresa, MAX(M.Motivo) AS Motivo"_s +
                            joins + u" LEFT JOIN Linhas L ON L.Codlin = P2.CODLIN"_s + where +
                            u" GROUP BY P2.CODLIN, P2.Reffab ORDER BY P2.CODLIN"_s,
                        params);
}

// The rows must all belong to one note. An empty list still yields a document, with the names left
// blank.
report::Document TransferNoteA4(const QList<QSqlRecord>& rows, PriceMode mode, const QString& number, const QDate& date,
                                const QDateTime& printed)
{
    const report::TextStyle plain = report::textStyle(8);
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    const report::TextStyle heading = report::textStyle(12, true, report::Align::Center);
    report::Document doc = report::Document::a4Portrait();
    // The page heading prints this title, so it is set before the flow that draws the heading.
    doc.title = u"NOTA DE TRANSFERÊNCIA - "_s + number;
    const QSqlRecord first = rows.isEmpty() ? QSqlRecord() : rows.first();
    // Any mode other than Sale shows the cost and any other than Cost shows the sale price, so a
    // mode that is neither prints both columns.
    const bool cost = mode != PriceMode::Sale, sale = mode != PriceMode::Cost;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 7}, doc.title, heading);
        p.text({10, top + 8, 120, 5}, u" ORIGEM: "_s + first.value(u"Empresa"_s).toString(), bold);
        p.text({130, top + 8, 70, 5}, u"DATA: "_s + date.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 13, 120, 5}, u"DESTINO: "_s + first.value(u"Destino"_s).toString(), bold);
        p.text({130, top + 13, 70, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s) + u"  Página {PAGE}"_s, right);
        // The column captions start 20 below the top and their rule lies at 25.5; the 27 returned
        // at the end keeps the rows clear of it. Moving the captions means changing that value
        // too.
        const double h = top + 20;
        p.text({10, h, 12, 5}, u"Item"_s, bold);
        p.text({22, h, 30, 5}, u"Código"_s, bold);
        p.text({52, h, 80, 5}, u"Descrição"_s, bold);
        p.text({132, h, 16, 5}, u"QTD."_s, boldRight);
        // Columns have fixed places, so a hidden price leaves a gap and the others do not shift.
        if (cost)
            p.text({148, h, 17, 5}, u"Custo"_s, boldRight);
        if (sale)
            p.text({165, h, 17, 5}, u"Venda"_s, boldRight);
        p.text({182, h, 18, 5}, u"Total"_s, boldRight);
        p.line({10, h + 5.5}, {200, h + 5.5});
        return 27.0;
    });
    // Turns a summed price into the average per item: items at 10 and 14 arrive as 24 with Linhas
    // 2 and give 12. Item records have no Linhas, count as 1 and keep their price as it is.
    auto price = [](const QSqlRecord& r, const QString& field) {
        const Money sum = Money::fromDb(r.value(field));
        const qint64 lines = r.indexOf(u"Linhas"_s) >= 0 ? r.value(u"Linhas"_s).toLongLong() : 1;
        return lines > 1 ? sum.divInt(lines) : sum;
    };
    Money quantity, items;
    double y = 0;
    int item = 0;
    for (const QSqlRecord& r : rows) {
        // The skip comes before the item number is raised, so numbering has no gaps. Such a record
        // still serves the heading through first.
        if (r.value(u"Codprd"_s).isNull())
            continue;   // a note without lines
        const Money q = Money::fromDb(r.value(u"Qtdped"_s));
        const Money unitCost = price(r, u"Prccus"_s), unitSale = price(r, u"PRCVEN"_s);
        // at sale price the totals are at sale price, otherwise at cost
        const Money total = q.mul(mode == PriceMode::Sale ? unitSale : unitCost).round2();
        // Placing comes before drawing, since it sets y and may move on to another page; the row
        // must be drawn on the page returned here.
        report::Page& p = flow.place(5, y);
        // Pads to two digits, as in 01; from 100 on the number is printed whole.
        p.text({10, y, 12, 5}, QString::number(++item).rightJustified(2, u'0'), plain);
        p.text({22, y, 30, 5}, r.value(u"Codprd"_s).toString(), plain);
        p.text({52, y, 80, 5}, r.value(u"Desprd"_s).toString(), plain);
        p.text({132, y, 16, 5}, q.format(u"###,##0.###"), right);
        if (cost)
            p.text({148, y, 17, 5}, unitCost.format(u"###,##0.00"), right);
        if (sale)
            p.text({165, y, 17, 5}, unitSale.format(u"###,##0.00"), right);
        p.text({182, y, 18, 5}, total.format(u"###,###,##0.00"), right);
        quantity += q;
        // Adds the already rounded totals, so the foot equals the sum of the printed column.
        items += total;
    }
    const Money discount = Money::fromDb(first.value(u"Descon"_s)), freight = Money::fromDb(first.value(u"VFrete"_s)),
                st = Money::fromDb(first.value(u"VICMSSUB"_s));
    // ICMS ST counts only at sale price. With items 100, freight 10, ST 5 and discount 3, the note
    // comes to 112 in Sale mode and 107 in the others.
    const Money final = mode == PriceMode::Sale ? items + freight + st - discount : items - discount + freight;
    // Reserves the whole closing block at once, so it is not split between pages. The last
    // signature line starts at y + 68 and ends at y + 73, which leaves 7 of the 80 for additions.
    report::Page& s = flow.place(80, y);
    s.line({10, y + 0.5}, {200, y + 0.5});
    s.text({52, y + 1.5, 80, 5}, u"TOTAL:"_s, bold);
    s.text({132, y + 1.5, 16, 5}, quantity.format(u"###,##0.###"), boldRight);
    s.text({182, y + 1.5, 18, 5}, items.format(u"###,###,##0.00"), boldRight);
    const QList<QPair<QString, Money>> lines{{u"Desconto (-):"_s, discount},
                                             {u"Valor do Frete (+):"_s, freight},
                                             {u"ICMS ST (+):"_s, st},
                                             {u"Valor Final da Nota:"_s, final}};
    double ly = y + 8;
    for (const auto& [caption, value] : lines) {
        s.text({132, ly, 50, 5}, caption, bold);
        s.text({182, ly, 18, 5}, value.format(u"###,###,##0.00"), boldRight);
        ly += 5;
    }
    // Everything from here down is placed from ly, so another amount in the list above pushes it 5
    // lower and uses up reserved height.
    s.text({10, ly + 2, 190, 5}, u"DADOS ADICIONAIS DA NOTA:"_s, bold);
    s.text({10, ly + 7, 190, 5}, u"Transportador: "_s + first.value(u"Transportadora"_s).toString(), plain);
    s.text({10, ly + 12, 190, 5}, u"MOTIVO DA OPERAÇÃO: "_s + first.value(u"Motivo"_s).toString(), plain);
    double sy = ly + 24;
    for (const QString& who : {u"Separador"_s, u"Conferente"_s, u"Gerente"_s}) {
        s.text({10, sy, 190, 5}, who + u"   ____/____/________"_s, plain);
        sy += 8;
    }
    return doc;
}

} // namespace transfers
