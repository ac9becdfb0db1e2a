/*
 * Reads one transfer note from the database and lays out notes and lists of transfers as A4 report
 * documents. OpenNoteRows repeats the header's data on each row, with one row per item or, in
 * summary, one per group of items; TransferNoteA4 takes both shapes and tells them apart by the
 * Linhas column. The other three layouts expect rows with other columns. Each layout gives
 * BandFlow a function that draws the page header, asks it for one band per row, and accumulates
 * totals or a count for the closing band. The layouts run no queries and keep no state between
 * calls.
 */
#include "backoffice/transfers/TransferPrints.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace transfers {

// With summary set, items are grouped by CODLIN and returned under the same column names as single
// items, so one layout can print either. The printer changes the order of the detail rows and the
// grouping of the summary rows.
QList<QSqlRecord> OpenNoteRows(QSqlDatabase db, const Key& key, bool summary, NotePrinter printer)
{
    const bool list = printer == NotePrinter::List;
    // The joins are all LEFT, so a note without items still gives one row, with the P2 columns
    // null, and a missing carrier or reason does not hide the note. Items match on the exact value
    // of Dtanfi against DTASAI, time of day included. Each joined table must give at most one row
    // per code, or items would repeat and the sums grow. Store codes get "00" in front to match
    // Empresas: "01" looks up "0001".
    const QString joins =
        u" FROM Notven P1 LEFT JOIN Iteven P2 ON P1.Numnfi = P2.Numnfi AND P1.Dtanfi = P2.DTASAI AND P1.Codloj = P2.Codloj "
        "AND P1.Status = P2.Status LEFT JOIN Empresas E ON E.Codemp = '00' || P1.Codloj LEFT JOIN Empresas D ON "
        "D.Codemp = '00' || P1.Codcli LEFT JOIN Transportadora T ON T.Codtrans = P1.Codtrans LEFT JOIN tbMotivoMovProduto M "
        "ON M.idxMotivoMovPrd = P1.idxMotivoMov"_s;
    const QString head = u"P1.Vlrtab, P1.VFrete, P1.VICMSSUB, P1.Dtanfi, P1.Descon, P1.Vlrnfi, D.Razsoc AS Destino, "
                         "T.Razsoc AS Transportadora, E.Razsoc AS Empresa, M.Motivo"_s;
    // The day is compared as a range, so a Dtanfi that carries a time still matches: for 5 March,
    // from the 5th at midnight up to but not including the 6th.
    const QString where = u" WHERE P1.Numnfi = ? AND P1.Codloj = ? AND P1.Status = 2 AND P1.Dtanfi >= ? AND P1.Dtanfi < ?"_s;
    // The values must follow the order of the question marks: number, store, then the two bounds
    // of the day.
    const QVariantList params = QVariantList{key.number, key.store} + DayRange(key.date);
    // Detail rows: the list printer sorts by description, with ITENS settling equal names, and the
    // other printers keep the note's item order. In the summary below, the header's columns go
    // through MAX because they are outside the GROUP BY; they are equal on all rows of a note, so
    // MAX just returns that value. The list printer gets one row per CODLIN with the highest
    // Reffab, the others one row per CODLIN and Reffab.
    if (!summary)
        return db::fetchAll(db,
                            u"SELECT P2.ITENS, P2.Codprd, P2.codigopadrao, P2.Desprd, P2.Reffab, P2.Qtdped, P2.Und, P2.Prcped, "
                            "P2.PRCVEN, P2.Prccus, P2.PrecoTotal, "_s +
                                head + joins + where + (list ? u" ORDER BY P2.Desprd, P2.ITENS"_s : u" ORDER BY P2.ITENS"_s),
                            params);
    // a line's average prices over its items (money kept scaled: the
    // averages are worked out here from the sums and counts)
    return db::fetchAll(db,
                        u"SELECT P2.CODLIN AS Codprd, P2.CODLIN AS codigopadrao, MAX(L.Nomlin) AS Desprd, "_s +
                            (list ? u"MAX(P2.Reffab) AS Reffab, "_s : u"P2.Reffab, "_s) +
                            u"SUM(P2.Qtdped) AS Qtdped, MAX(L.Und) AS Und, SUM(P2.PRCVEN) AS PRCVEN, SUM(P2.Prccus) AS Prccus, "
                        "COUNT(*) AS Linhas, SUM(P2.PrecoTotal) AS PrecoTotal, "_s +
                            u"MAX(P1.Vlrtab) AS Vlrtab, MAX(P1.VFrete) AS VFrete, MAX(P1.VICMSSUB) AS VICMSSUB, MAX(P1.Dtanfi) AS Dtanfi, "
                            "MAX(P1.Descon) AS Descon, MAX(P1.Vlrnfi) AS Vlrnfi, MAX(D.Razsoc) AS Destino, MAX(T.Razsoc) AS "
                            "Transportadora, MAX(E.Razsoc) AS Empresa, MAX(M.Motivo) AS Motivo"_s +
                            joins + u" LEFT JOIN Linhas L ON L.Codlin = P2.CODLIN"_s + where +
                            (list ? u" GROUP BY P2.CODLIN ORDER BY P2.CODLIN"_s : u" GROUP BY P2.CODLIN, P2.Reffab ORDER BY P2.CODLIN"_s),
                        params);
}

namespace {

// The note's summary band: the totals, the header's amounts, the carrier
// (and the reason, when given) and the signature lines.
struct NoteSummary {
    // Left edges and width in mm, taken from the caller's own columns so that the totals stand
    // under them. Callers fill this struct by position, and five of the amounts share one type, so
    // reordering the fields would still compile but print amounts under the wrong captions.
    double totalX, quantityX, quantityW;
    Money quantity, items, discount, freight, st, final;
    QString carrier;
    std::optional<QString> reason;
};

// Prints the amounts as received: the signs in the captions are text, and the final value is
// worked out by the caller. The parameter y is overwritten with the top of the band.
void placeSummary(report::BandFlow& flow, double& y, const NoteSummary& n)
{
    const report::TextStyle plain = report::textStyle(8);
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    // The whole summary is requested as one band, so that totals and signature lines stay
    // together. A reason needs a taller one.
    report::Page& s = flow.place(n.reason ? 80 : 60, y);
    s.line({10, y + 0.5}, {200, y + 0.5});
    s.text({n.totalX, y + 1.5, 80, 5}, u"TOTAL:"_s, bold);
    s.text({n.quantityX, y + 1.5, n.quantityW, 5}, n.quantity.format(u"###,##0.###"), boldRight);
    s.text({182, y + 1.5, 18, 5}, n.items.format(u"###,###,##0.00"), boldRight);
    const QList<QPair<QString, Money>> lines{{u"Desconto (-):"_s, n.discount},
                                             {u"Valor do Frete (+):"_s, n.freight},
                                             {u"ICMS ST (+):"_s, n.st},
                                             {u"Valor Final da Nota:"_s, n.final}};
    double ly = y + 8;
    for (const auto& [caption, value] : lines) {
        // The caption may run from the quantity column up to the amount column at 182 mm, since no
        // other text shares these rows.
        s.text({n.quantityX, ly, 182 - n.quantityX, 5}, caption, bold);
        s.text({182, ly, 18, 5}, value.format(u"###,###,##0.00"), boldRight);
        ly += 5;
    }
    s.text({10, ly + 2, 190, 5}, u"DADOS ADICIONAIS DA NOTA:"_s, bold);
    s.text({10, ly + 7, 190, 5}, u"Transportador: "_s + n.carrier, plain);
    if (n.reason)
        s.text({10, ly + 12, 190, 5}, u"MOTIVO DA OPERAÇÃO: "_s + *n.reason, plain);
    // The signatures start lower when the reason line is present, which sits at ly + 12. With a
    // reason, ly ends at y + 28, so they fall at y + 52, 60 and 68, and the last one ends at y +
    // 73, within the 80 mm requested.
    double sy = ly + (n.reason ? 24 : 17);
    for (const QString& who : {u"Separador"_s, u"Conferente"_s, u"Gerente"_s}) {
        s.text({10, sy, 190, 5}, who + u"   ____/____/________"_s, plain);
        sy += 8;
    }
}

} // namespace

// Expects the rows of OpenNoteRows, detail or summary. Line totals are recomputed from quantity
// and unit price instead of being read from PrecoTotal, because they depend on the price mode.
report::Document TransferNoteA4(const QList<QSqlRecord>& rows, PriceMode mode, const QString& number, const QDate& date,
                                const QDateTime& printed, const QString& originCaption)
{
    const report::TextStyle plain = report::textStyle(8);
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    const report::TextStyle heading = report::textStyle(12, true, report::Align::Center);
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"NOTA DE TRANSFERÊNCIA - "_s + number;
    // The header's data is read from the first row, as it is the same on all of them. Without rows
    // an empty record stands in, whose fields read as empty text.
    const QSqlRecord first = rows.isEmpty() ? QSqlRecord() : rows.first();
    // A mode that is neither Sale nor Cost turns both flags on and prints both price columns; its
    // totals are then at cost.
    const bool cost = mode != PriceMode::Sale, sale = mode != PriceMode::Cost;
    // The function captures by reference and runs when a page header is drawn, so the title, the
    // first row and the two flags must be set before the flow is used.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 7}, doc.title, heading);
        p.text({10, top + 8, 120, 5}, originCaption + first.value(u"Empresa"_s).toString(), bold);
        p.text({130, top + 8, 70, 5}, u"DATA: "_s + date.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 13, 120, 5}, u"DESTINO: "_s + first.value(u"Destino"_s).toString(), bold);
        p.text({130, top + 13, 70, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s) + u"  Página {PAGE}"_s, right);
        const double h = top + 20;
        p.text({10, h, 12, 5}, u"Item"_s, bold);
        p.text({22, h, 30, 5}, u"Código"_s, bold);
        p.text({52, h, 80, 5}, u"Descrição"_s, bold);
        p.text({132, h, 16, 5}, u"QTD."_s, boldRight);
        if (cost)
            p.text({148, h, 17, 5}, u"Custo"_s, boldRight);
        if (sale)
            p.text({165, h, 17, 5}, u"Venda"_s, boldRight);
        p.text({182, h, 18, 5}, u"Total"_s, boldRight);
        p.line({10, h + 5.5}, {200, h + 5.5});
        // Height of the header in mm: the rule lies at top + 25.5, which leaves 1.5 mm before the
        // first row.
        return 27.0;
    });
    // Summary rows carry the sum of the unit prices and their count in Linhas; detail rows have no
    // such column and count as 1. Two items at 10.00 and 14.00 arrive as 24.00 with Linhas 2 and
    // print 12.00, a plain average per item that ignores the quantities.
    auto price = [](const QSqlRecord& r, const QString& field) {
        const Money sum = Money::fromDb(r.value(field));
        const qint64 lines = r.indexOf(u"Linhas"_s) >= 0 ? r.value(u"Linhas"_s).toLongLong() : 1;
        return lines > 1 ? sum.divInt(lines) : sum;
    };
    Money quantity, items;
    double y = 0;
    int item = 0;
    for (const QSqlRecord& r : rows) {
        // The LEFT JOIN returns such a note as one row with a null product. Skipping it before the
        // counter moves leaves an empty table, while the summary still prints the header's
        // amounts.
        if (r.value(u"Codprd"_s).isNull())
            continue;   // a note without lines
        const Money q = Money::fromDb(r.value(u"Qtdped"_s));
        const Money unitCost = price(r, u"Prccus"_s), unitSale = price(r, u"PRCVEN"_s);
        // at sale price the totals are at sale price, otherwise at cost
        const Money total = q.mul(mode == PriceMode::Sale ? unitSale : unitCost).round2();
        // The page is asked for again on each row, because the band may land on a new one; place
        // also sets y.
        report::Page& p = flow.place(5, y);
        // The number printed is a running count of the rows, not the note's ITENS, so it has no
        // gaps in either order. It is padded to two digits: 7 prints as 07, while 100 stays whole.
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
        // Adds the line total already rounded to cents, so the sum agrees with the figures printed
        // in the column.
        items += total;
    }
    const Money discount = Money::fromDb(first.value(u"Descon"_s)), freight = Money::fromDb(first.value(u"VFrete"_s)),
                st = Money::fromDb(first.value(u"VICMSSUB"_s));
    // ST enters the final value at sale price and is left out in the other modes. With items
    // 100.00, discount 5.00, freight 10.00 and ST 3.00, the result is 108.00 at sale price and
    // 105.00 otherwise.
    const Money final = mode == PriceMode::Sale ? items + freight + st - discount : items - discount + freight;
    // The positions 52, 132 and 16 repeat the description and quantity columns above and must
    // change with them. A null Motivo becomes an empty text, which still counts as a given reason,
    // so this layout keeps the reason line and the taller band.
    placeSummary(flow, y, {52, 132, 16, quantity, items, discount, freight, st, final,
                           first.value(u"Transportadora"_s).toString(), first.value(u"Motivo"_s).toString()});
    return doc;
}

namespace {

// A null or unreadable date gives an empty cell, as for a transfer not yet confirmed.
QString dayOf(const QVariant& v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// A column of a list layout: left edge and width in mm, right-aligned or not.
struct Column {
    QString caption;
    double x, w;
    bool right;
};

void columnHeads(report::Page& p, double y, const QList<Column>& columns, int size)
{
    for (const Column& c : columns)
        p.text({c.x, y, c.w, 4}, c.caption,
               report::textStyle(size, true, c.right ? report::Align::Right : report::Align::Left));
}

// Cells are matched to columns by position, and the shorter list ends the loop. A totals row can
// therefore stop after its last amount, but a cell left out in the middle would shift the
// following ones.
void columnCells(report::Page& p, double y, const QList<Column>& columns, const QStringList& cells, int size)
{
    for (int i = 0; i < columns.size() && i < cells.size(); ++i)
        p.text({columns[i].x, y, columns[i].w, 4}, cells[i],
               report::textStyle(size, false, columns[i].right ? report::Align::Right : report::Align::Left));
}

} // namespace

// The rows need Departamento and Undped, which OpenNoteRows does not select. Each row takes a
// numbered line, with no test for a null product.
report::Document TransferNoteDepartmentsA4(const QList<QSqlRecord>& rows, const QString& number, const QDate& date,
                                           const QString& originName, const QString& destinationName, const QDateTime& printed)
{
    const report::TextStyle plain = report::textStyle(8);
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"NOTA DE TRANSFERÊNCIA - "_s + number;
    const QList<Column> columns{{u"Item"_s, 10, 9, false},       {u"Código"_s, 19, 20, false}, {u"Descrição"_s, 39, 58, false},
                                {u"Departamento"_s, 97, 30, false}, {u"QTD."_s, 127, 14, true},  {u"Und"_s, 142, 8, false},
                                {u"Custo"_s, 150, 16, true},     {u"Venda"_s, 166, 16, true},  {u"Total"_s, 182, 18, true}};
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 7}, doc.title, report::textStyle(12, true, report::Align::Center));
        p.text({10, top + 8, 120, 5}, u" ORIGEM: "_s + originName, bold);
        p.text({130, top + 8, 70, 5}, u"DATA: "_s + date.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 13, 120, 5}, u"DESTINO: "_s + destinationName, bold);
        p.text({130, top + 13, 70, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s) + u"  Página {PAGE}"_s, right);
        columnHeads(p, top + 20, columns, 8);
        p.line({10, top + 25}, {200, top + 25});
        return 27.0;
    });
    const QSqlRecord first = rows.isEmpty() ? QSqlRecord() : rows.first();
    Money quantity, items;
    double y = 0;
    int item = 0;
    for (const QSqlRecord& r : rows) {
        // The total is the stored PrecoTotal, not quantity times price as in TransferNoteA4, since
        // this layout has no price mode.
        const Money q = Money::fromDb(r.value(u"Qtdped"_s)), total = Money::fromDb(r.value(u"PrecoTotal"_s));
        report::Page& p = flow.place(4.5, y);
        // The cells must follow the order of the columns list. The unit is the item's Undped, or
        // Und when that is null or empty.
        columnCells(p, y, columns,
                    {QString::number(++item).rightJustified(2, u'0'), r.value(u"Codprd"_s).toString(), r.value(u"Desprd"_s).toString(),
                     r.value(u"Departamento"_s).toString(), q.format(u"###,##0.###"),
                     r.value(u"Undped"_s).toString().isEmpty() ? r.value(u"Und"_s).toString() : r.value(u"Undped"_s).toString(),
                     Money::fromDb(r.value(u"Prccus"_s)).format(u"###,##0.00"),
                     Money::fromDb(r.value(u"PRCVEN"_s)).format(u"###,##0.00"), total.format(u"###,###,##0.00")},
                    8);
        quantity += q;
        items += total;
    }
    const Money discount = Money::fromDb(first.value(u"Descon"_s)), freight = Money::fromDb(first.value(u"VFrete"_s)),
                st = Money::fromDb(first.value(u"VICMSSUB"_s));
    // The positions 39, 127 and 14 are those of the description and quantity columns. Passing no
    // reason drops that line and requests the shorter band.
    placeSummary(flow, y, {39, 127, 14, quantity, items, discount, freight, st, items,
                           first.value(u"Transportadora"_s).toString(), std::nullopt});
    return doc;
}

// Prints one row per note. The period and store names go into the header as received; the rows are
// not filtered by them here.
report::Document TransfersListA4(const QList<QSqlRecord>& rows, const QString& from, const QString& to, const QString& origin,
                                 const QString& destination, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"NOTAS DE TRANSFERÊNCIA DE PRODUTOS"_s;
    const QList<Column> columns{{u"Num.Doc."_s, 5, 27, false},   {u"Origem"_s, 32, 20, false},     {u"Destino"_s, 52, 20, false},
                                {u"Qtd."_s, 72, 14, true},       {u"Produtos"_s, 86, 16, true},    {u"Desconto"_s, 102, 13, true},
                                {u"Valor Nota"_s, 115, 16, true}, {u"Valor Venda"_s, 131, 16, true}, {u"Origem"_s, 148, 9, false},
                                {u"Confirmacao"_s, 157, 16, false}, {u"Destino"_s, 173, 9, false}, {u"Confirmacao"_s, 182, 18, false}};
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({5, top, 200, 7}, doc.title, report::textStyle(12, true, report::Align::Center));
        p.text({5, top + 8, 100, 5}, u"Período: "_s + from + u" até "_s + to, report::textStyle(8, true));
        p.text({105, top + 8, 100, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s) + u"  Página: {PAGE}"_s,
               report::textStyle(8, false, report::Align::Right));
        p.text({5, top + 13, 100, 5}, u" ORIGEM: "_s + origin + u"   DESTINO: "_s + destination, report::textStyle(8, true));
        columnHeads(p, top + 20, columns, 6);
        p.line({5, top + 24.5}, {205, top + 24.5});
        return 26.0;
    });
    Money quantity, products, discount, value;
    double y = 0;
    for (const QSqlRecord& r : rows) {
        const Money q = Money::fromDb(r.value(u"Qtd"_s)), tab = Money::fromDb(r.value(u"Vlrtab"_s)),
                    desc = Money::fromDb(r.value(u"Descon"_s)), nfi = Money::fromDb(r.value(u"Vlrnfi"_s));
        const int delivery = r.value(u"StatusEntrega"_s).toInt();
        // Cancellation is tested first, so a cancelled note shows CANC. even if its Cupom is still
        // 1. Null flags read as 0 and give PEND.
        const QString originState = r.value(u"Cancelado"_s).toInt() == 1 ? u"CANC."_s
                                    : r.value(u"Cupom"_s).toInt() == 1   ? u"CONF."_s
                                                                         : u"PEND."_s;
        // Depends on StatusEntrega alone: 3 is confirmed, 2 in transit, and other values, null
        // included, are pending. A cancelled note therefore still shows its delivery state here.
        const QString destinationState = delivery == 3 ? u"CONF."_s : delivery == 2 ? u"TRAN."_s : u"PEND."_s;
        report::Page& p = flow.place(4, y);
        columnCells(p, y, columns,
                    {r.value(u"Numnfi"_s).toString() + u" - "_s + dayOf(r.value(u"Dtanfi"_s)), r.value(u"Empresa"_s).toString(),
                     r.value(u"Fornecedor"_s).toString(), q.format(u"###,###,##0.###"), tab.format(u"###,###,##0.00"),
                     desc.format(u"###,###,##0.00"), nfi.format(u"###,###,##0.00"),
                     Money::fromDb(r.value(u"PrcVenTot"_s)).format(u"###,###,##0.00"), originState, dayOf(r.value(u"DataMov"_s)),
                     destinationState, dayOf(r.value(u"dtConfirmacaoDestino"_s))},
                    6);
        quantity += q;
        products += tab;
        discount += desc;
        value += nfi;
    }
    report::Page& t = flow.place(6, y);
    t.line({5, y + 0.5}, {205, y + 0.5});
    t.text({5, y + 1.5, 60, 4}, u"TOTAL:"_s, report::textStyle(6, true));
    // Only seven of the twelve cells are given. The three empty ones keep the amounts under Qtd.
    // to Valor Nota and leave room for the caption; Valor Venda is not summed.
    columnCells(t, y + 1.5, columns,
                {QString(), QString(), QString(), quantity.format(u"###,###,##0.###"), products.format(u"###,###,##0.00"),
                 discount.format(u"###,###,##0.00"), value.format(u"###,###,##0.00")},
                6);
    return doc;
}

// Sets the quantity sent beside the quantity confirmed for each document, without working out the
// difference.
report::Document TransferAnalysisA4(const QList<QSqlRecord>& rows, const QString& from, const QString& to,
                                    const QString& originName, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"ANÁLISE DE DOCUMENTOS DE TRANSFERÊNCIA"_s;
    const QList<Column> columns{{u"Num.Doc."_s, 5, 18, false},   {u"Origem"_s, 23, 12, false},   {u"Emissão"_s, 35, 18, false},
                                {u"Enviado"_s, 53, 18, true},    {u"Emissor"_s, 73, 30, false},  {u"Destino"_s, 103, 12, false},
                                {u"Confirmação"_s, 115, 18, false}, {u"Recebido"_s, 133, 18, true}, {u"Recebedor"_s, 153, 52, false}};
    report::BandFlow flow(doc, 10, 14, [&](report::Page& p, double top) {
        p.text({5, top, 200, 7}, doc.title, report::textStyle(12, true, report::Align::Center));
        p.text({5, top + 8, 120, 5}, u"Período: "_s + from + u" até "_s + to, report::textStyle(8, true));
        p.text({125, top + 8, 80, 5}, u"Página: {PAGE}"_s, report::textStyle(8, false, report::Align::Right));
        p.text({5, top + 13, 200, 5}, u" ORIGEM: "_s + originName, report::textStyle(8, true));
        columnHeads(p, top + 20, columns, 7);
        p.line({5, top + 24.5}, {205, top + 24.5});
        return 26.0;
    });
    double y = 0;
    int count = 0;
    for (const QSqlRecord& r : rows) {
        // The shaded frame has to be drawn before the cells so that the text lies on top of it. It
        // starts 0.2 mm above the row and is 4.4 mm high, just under the 4.5 mm band, so
        // neighbouring rows stay clear of it. The count that picks the shade runs on across pages.
        report::Page& p = flow.place(4.5, y);
        // rows alternate silver and white, silver first
        if (count++ % 2 == 0)
            p.frame({5, y - 0.2, 200, 4.4}, 0, true);
        columnCells(p, y, columns,
                    {r.value(u"DOC"_s).toString(), r.value(u"ORIGEM"_s).toString(), dayOf(r.value(u"EMISSAO"_s)),
                     Money::fromDb(r.value(u"QTDENVIADA"_s)).format(u"###,###,##0.###"), r.value(u"RESPONSAVEL"_s).toString(),
                     r.value(u"DESTINO"_s).toString(), dayOf(r.value(u"CONFIRMACAO"_s)),
                     Money::fromDb(r.value(u"QTDCONFIRMADA"_s)).format(u"###,###,##0.###"), r.value(u"RECEBEDOR"_s).toString()},
                    7);
    }
    report::Page& f = flow.place(6, y);
    f.line({5, y + 0.5}, {205, y + 0.5});
    // The total is the number of rows printed, taken from the same counter as the shading;
    // quantities are not added up.
    f.text({5, y + 1.5, 60, 4}, u"Total: "_s + QString::number(count), report::textStyle(7, true));
    f.text({105, y + 1.5, 100, 4}, printed.toString(u"dd/MM/yyyy hh:mm:ss"_s), report::textStyle(7, false, report::Align::Right));
    return doc;
}

} // namespace transfers
