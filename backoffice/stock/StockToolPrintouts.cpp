/*
 * Lays out the stock printouts as A4 report documents, and two of the lists also as fixed-width
 * text files. The records arrive ready from the caller; nothing here reads the database. The
 * documents follow one pattern: a BandFlow gets a function that draws the page header and returns
 * its height, then place reserves a band for each row, sets y and returns the page to draw on.
 * That page has to be taken anew for each band, as the flow may have turned to the next one. The
 * text writers gather the whole text before they open the file.
 */
#include "backoffice/stock/StockToolPrintouts.h"
#include "core/SystemTexts.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/TextRoutines.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace stockprint {

namespace {
const report::TextStyle plain = report::textStyle(7);
const report::TextStyle bold = report::textStyle(7, true);
const report::TextStyle right = report::textStyle(7, false, report::Align::Right);
const report::TextStyle boldRight = report::textStyle(7, true, report::Align::Right);
const report::TextStyle heading = report::textStyle(11, true, report::Align::Center);

Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }
// Prints without decimals, while the sums add the values themselves and not these texts, so a
// printed total can differ from the sum of the printed figures.
QString qty(Money m) { return m.format(u"0"); }
QString money(Money m) { return m.format(u"###,##0.00"); }

// Gives a text such as CAMISA - 1020 ( AZUL ); an empty part leaves its separators standing.
QString description(const QSqlRecord& r)
{
    return r.value(u"NOMLIN"_s).toString() + u" - "_s + r.value(u"REFFAB"_s).toString() + u" ( "_s + r.value(u"DESCRI"_s).toString()
        + u" )"_s;
}

struct Sums {
    int count = 0;
    Money quantity, cost, sale;
    void add(const QSqlRecord& r)
    {
        ++count;
        const Money q = col(r, "ATUAL");
        quantity += q;
        cost += col(r, "PRCCOM").mul(q);
        sale += col(r, "PRCVEN").mul(q);
    }
};

// Replaces an older file of that name. The file is opened without the Text flag, so the line ends
// reach the disk as they were built. Latin-1 gives one byte per character, which keeps the fixed
// columns in line; characters outside it are lost.
void writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error((u"Não foi possível gravar o arquivo "_s + path + u": "_s + systemtexts::failureText(f.errorString())).toStdString());
    f.write(text.toLatin1());
}

} // namespace

// The rows have to arrive sorted by DESGRP, for a sector that came back later would get a second
// heading and subtotal. The header, the rows and sumsLine repeat the same positions and conditions
// on c, so a column has to be moved in all three.
report::Document StockListing(const QList<QSqlRecord>& rows, const QString& title, const QString& company,
                              const stocklisting::Columns& c, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = title;
    // x positions: code, description, NCM or min/max, unit, quantity, money columns
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 120, 5}, company, bold);
        p.text({150, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 4, 50, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s), right);
        p.text({10, top + 9, 190, 6}, title, heading);
        const double h = top + 17;
        p.text({10, h, 22, 4}, u"Código"_s, bold);
        p.text({32, h, 60, 4}, u"Descrição"_s, bold);
        // With minMax the quantity takes the place of the NCM, and the unit is printed behind the
        // minimum or maximum instead of in a column of its own.
        if (c.minMax) {
            p.text({92, h, 12, 4}, u"Atual"_s, boldRight);
        } else {
            p.text({92, h, 14, 4}, u"NCM"_s, bold);
            p.text({106, h, 8, 4}, u"UND"_s, bold);
            if (c.quantities)
                p.text({114, h, 10, 4}, u"Qtd."_s, boldRight);
        }
        if (c.money) {
            p.text({124, h, 12, 4}, u"Custo"_s, boldRight);
            p.text({136, h, 14, 4}, u"Tot.Custo"_s, boldRight);
            p.text({150, h, 12, 4}, u"Venda"_s, boldRight);
            p.text({162, h, 14, 4}, u"Tot.Venda"_s, boldRight);
        }
        // Minimum and maximum share the space from 176 to 200, which has room for one of them at a
        // time. Without minMax that space holds the gain, provided that prices are shown.
        if (c.minMax) {
            if (c.minimum)
                p.text({176, h, 24, 4}, u"Minimo"_s, boldRight);
            if (c.maximum)
                p.text({176, h, 24, 4}, u"Maximo"_s, boldRight);
        } else if (c.money) {
            p.text({176, h, 10, 4}, u"Ganho"_s, boldRight);
            p.text({186, h, 14, 4}, u"Tot.Ganho"_s, boldRight);
        }
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 23.0;
    });
    double y = 0;
    // y is captured by reference, so a subtotal takes its own band and the rows go on below it.
    // The number in brackets counts rows, not pieces.
    const auto sumsLine = [&](const QString& caption, const Sums& s) {
        report::Page& p = flow.place(5, y);
        p.text({32, y, 60, 4}, caption + u" ("_s + QString::number(s.count) + u")"_s, bold);
        // Under minMax this flag governs just the sum, since the rows print their quantity there
        // in any case.
        if (c.quantities)
            p.text({c.minMax ? 92.0 : 114.0, y, c.minMax ? 12.0 : 10.0, 4}, qty(s.quantity), boldRight);
        if (c.money) {
            p.text({136, y, 14, 4}, money(s.cost), boldRight);
            p.text({162, y, 14, 4}, money(s.sale), boldRight);
            if (!c.minMax)
                p.text({186, y, 14, 4}, money(s.sale - s.cost), boldRight);
        }
    };
    Sums group, total;
    QString sector;
    // Needed besides sector: a list that opens with a blank sector name would match the empty
    // start value and get no heading.
    bool first = true;
    for (const QSqlRecord& r : rows) {
        const QString s = r.value(u"DESGRP"_s).toString();
        // For the sectors A, A, B this gives heading A, two rows, total A, heading B and one row;
        // the total of B follows after the loop.
        if (first || s != sector) {
            if (!first)
                sumsLine(u"Total do Setor"_s, group);
            group = Sums();
            sector = s;
            first = false;
            report::Page& p = flow.place(6, y);
            p.text({10, y + 1, 190, 4}, sector, bold);
        }
        // Comes after the sector test, or the first row of a sector would be counted in the one
        // before it.
        group.add(r);
        total.add(r);
        report::Page& p = flow.place(4, y);
        const Money q = col(r, "ATUAL"), cost = col(r, "PRCCOM"), sale = col(r, "PRCVEN");
        p.text({10, y, 22, 4}, r.value(u"CODPRD"_s).toString(), plain);
        p.text({32, y, 60, 4}, description(r), plain);
        if (c.minMax) {
            p.text({92, y, 12, 4}, qty(q), right);
        } else {
            p.text({92, y, 14, 4}, r.value(u"NCM"_s).toString(), plain);
            p.text({106, y, 8, 4}, r.value(u"UND"_s).toString(), plain);
            if (c.quantities)
                p.text({114, y, 10, 4}, qty(q), right);
        }
        if (c.money) {
            p.text({124, y, 12, 4}, money(cost), right);
            p.text({136, y, 14, 4}, money(cost.mul(q)), right);
            p.text({150, y, 12, 4}, money(sale), right);
            p.text({162, y, 14, 4}, money(sale.mul(q)), right);
        }
        if (c.minMax) {
            const QString unit = u" "_s + r.value(u"UND"_s).toString();
            if (c.minimum)
                p.text({176, y, 24, 4}, qty(col(r, "MINIMO")) + unit, right);
            if (c.maximum)
                p.text({176, y, 24, 4}, qty(col(r, "MAXIMO")) + unit, right);
        } else if (c.money) {
            p.text({176, y, 10, 4}, money(sale - cost), right);
            // Formed from the same two products as Tot.Custo and Tot.Venda, so that the three
            // figures of the row agree; sumsLine subtracts its totals likewise.
            p.text({186, y, 14, 4}, money(sale.mul(q) - cost.mul(q)), right);
        }
    }
    // Closes the last sector. An empty list has none and prints just the overall line with (0).
    if (!first)
        sumsLine(u"Total do Setor"_s, group);
    sumsLine(u"Resumo Total de Unidades em Estoque"_s, total);
    return doc;
}

// Breaks the pages itself by counting lines. linesPerPage has to be above 8: with 8 or fewer the
// six header lines already reach the limit, and a break would come before each item.
void WriteStockListingText(const QString& path, const QList<QSqlRecord>& rows, const QString& title, const QString& company,
                           int linesPerPage, const QDateTime& printed)
{
    using textroutines::AlignThreeColumns;
    // Character 15 is the control code for condensed type on common matrix printers. It is sent
    // again at the start of each wide line.
    const QString condensed(QChar(15));
    const QString dashes = condensed + QString(137, u'-');
    int page = 1, count = 0;
    QString text;
    auto line = [&](const QString& l) {
        text += l + u"\r\n"_s;
        ++count;
    };
    // count is reset before the six lines are written, so it stands at 6 when the items begin. The
    // page number has to be raised before the call; it is padded to three digits, as in 001.
    auto header = [&] {
        count = 0;
        line(company + QString(40, u' ') + u"Pag. "_s + QString::number(page).rightJustified(3, u'0'));
        line(condensed + title);
        line(printed.toString(u"dd/MM/yyyy hh:mm:ss"_s));
        line(dashes);
        // AlignThreeColumns takes three columns, so five need two calls, the second filled up with
        // an empty column of width 0. The widths must match those of the item lines below.
        line(condensed + AlignThreeColumns({u"CODIGO"_s, 21, u"E"_s}, {u"PRODUTO"_s, 71, u"E"_s}, {u"UND"_s, 7, u"E"_s})
             + AlignThreeColumns({u"ATUAL"_s, 12, u"D"_s}, {u"VENDA"_s, 14, u"D"_s}, {QString(), 0, QString()}));
        line(dashes);
    };
    header();
    Money total;
    for (const QSqlRecord& r : rows) {
        // Two lines stay free for the closing rule and the totals. With 60 lines per page the
        // break comes at 58, after six header lines and 52 items.
        if (count >= linesPerPage - 2) {
            // Character 12 is the form feed that ends the page on the printer. It is added without
            // line, so it is not counted.
            text += QChar(12) + u"\r\n"_s;
            ++page;
            header();
        }
        total += col(r, "ATUAL");
        // The description is cut at 70 characters in a column of 71, which leaves a blank before
        // the unit.
        line(condensed + AlignThreeColumns({r.value(u"CODPRD"_s).toString(), 21, u"E"_s}, {description(r).left(70), 71, u"E"_s},
                                           {r.value(u"UND"_s).toString(), 7, u"E"_s})
             + AlignThreeColumns({qty(col(r, "ATUAL")), 12, u"D"_s}, {money(col(r, "PRCVEN")), 14, u"D"_s}, {QString(), 0, QString()}));
    }
    line(dashes);
    line(condensed + u"TOTAL DE ITENS: "_s + QString::number(rows.size()) + u"   TOTAL DE UNIDADES: "_s + qty(total));
    text += QChar(12) + u"\r\n"_s;
    writeText(path, text);
}

// Sets the present retail and wholesale prices beside the new ones for checking; it prints the
// records as given and changes no price.
report::Document ReadjustmentPreview(const QList<QSqlRecord>& rows, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"Reajuste de Preços"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({150, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 4, 50, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s), right);
        p.text({10, top + 8, 190, 6}, u"REAJUSTE DE PREÇOS"_s, heading);
        const double h = top + 16;
        p.text({10, h, 20, 4}, u"CÓDIGO"_s, bold);
        p.text({30, h, 80, 4}, u"DESCRIÇÃO"_s, bold);
        p.text({110, h, 10, 4}, u"UND"_s, bold);
        p.text({120, h, 20, 4}, u"VAREJO"_s, boldRight);
        p.text({140, h, 20, 4}, u"ATACADO"_s, boldRight);
        p.text({160, h, 20, 4}, u"NOVO VAR."_s, boldRight);
        p.text({180, h, 20, 4}, u"NOVO ATA."_s, boldRight);
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 22.0;
    });
    double y = 0;
    // A band of height 0 starts the flow before the loop. No other band is placed outside it, so
    // this is what gives an empty list its page with the header.
    flow.place(0, y);
    // With four decimals, prices that differ only in the third or fourth place can still be told
    // apart.
    const QString mask = u"###,##0.0000"_s;
    for (const QSqlRecord& r : rows) {
        report::Page& p = flow.place(4, y);
        p.text({10, y, 20, 4}, r.value(u"Cod_Produto"_s).toString(), plain);
        p.text({30, y, 80, 4}, r.value(u"Produto"_s).toString(), plain);
        p.text({110, y, 10, 4}, r.value(u"Und"_s).toString(), plain);
        p.text({120, y, 20, 4}, col(r, "Preco").format(mask), right);
        p.text({140, y, 20, 4}, col(r, "PrecoAtacado").format(mask), right);
        p.text({160, y, 20, 4}, col(r, "NovoPreco").format(mask), right);
        p.text({180, y, 20, 4}, col(r, "NovoPreco2").format(mask), right);
    }
    return doc;
}

// Prints the changes in the order received. The period is a text worded by the caller and is
// repeated on each page; it filters nothing here.
report::Document ChangedPrices(const QList<QSqlRecord>& rows, const QString& period, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"LISTAGEM DE PREÇOS ALTERADOS"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({150, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 4, 50, 5}, printed.toString(u"dd/MM/yyyy hh:mm"_s), right);
        p.text({10, top + 8, 190, 6}, u"LISTAGEM DE PREÇOS ALTERADOS"_s, heading);
        p.text({10, top + 15, 190, 4}, period, bold);
        const double h = top + 21;
        p.line({10, h - 0.5}, {200, h - 0.5});
        p.text({10, h, 28, 4}, u"DATA"_s, bold);
        p.text({38, h, 92, 4}, u"PRODUTO"_s, bold);
        p.text({130, h, 20, 4}, u"ANTERIOR"_s, boldRight);
        p.text({150, h, 20, 4}, u"ATUAL"_s, boldRight);
        p.text({172, h, 28, 4}, u"RESPONSÁVEL"_s, bold);
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 27.0;
    });
    double y = 0;
    flow.place(0, y);
    int n = 0;
    for (const QSqlRecord& r : rows) {
        // n goes on counting across pages, so the first row of a page may be a shaded one. The
        // filled frame has to be drawn before the texts, or it would cover them.
        report::Page& p = flow.place(4, y);
        // white and silver by turns, row after row
        if (n++ % 2 == 1)
            p.frame({10, y, 190, 4}, 0, true);
        p.text({10, y, 28, 4}, r.value(u"Data"_s).toDateTime().toString(u"dd/MM/yyyy hh:mm"_s), plain);
        p.text({38, y, 92, 4}, r.value(u"Descricao"_s).toString(), plain);
        p.text({130, y, 20, 4}, money(col(r, "PrecoVendaAnterior")), right);
        p.text({150, y, 20, 4}, money(col(r, "PrecoVenda")), right);
        p.text({172, y, 28, 4}, r.value(u"Responsavel"_s).toString(), plain);
    }
    // The count is turned into Money just to use a mask with thousands separators; the text
    // version does the same.
    report::Page& p = flow.place(6, y);
    p.line({10, y + 0.5}, {200, y + 0.5});
    p.text({10, y + 1, 190, 4}, u"TOTAL: "_s + Money::fromUnits(rows.size()).format(u"###,###,##0"), bold);
    return doc;
}

// One running list without page breaks, unlike the stock listing's text. The new price stands
// before the old one here, the reverse of the printed version, and the store code replaces the
// person responsible.
void WriteChangedPricesText(const QString& path, const QList<QSqlRecord>& rows, const QString& period, const QDateTime& printed)
{
    using textroutines::AlignThreeColumns;
    QString text;
    auto line = [&](const QString& l) { text += l + u"\r\n"_s; };
    line(u"LISTA DE PRECOS ALTERADOS"_s);
    line(period + u"   "_s + printed.toString(u"dd/MM/yyyy hh:mm"_s));
    line(QString(80, u'-'));
    // The columns of 9, 39, 5, 13 and 13 make 79 characters, one less than the rule of 80. The
    // description is cut at 38 to leave a blank before the store.
    for (const QSqlRecord& r : rows)
        line(AlignThreeColumns({r.value(u"Data"_s).toDateTime().toString(u"dd/MM/yy"_s), 9, u"E"_s},
                               {r.value(u"Descricao"_s).toString().left(38), 39, u"E"_s}, {r.value(u"Codloj"_s).toString(), 5, u"E"_s})
             + AlignThreeColumns({money(col(r, "PrecoVenda")), 13, u"D"_s}, {money(col(r, "PrecoVendaAnterior")), 13, u"D"_s},
                                 {QString(), 0, QString()}));
    line(QString(80, u'-'));
    line(u"TOTAL: "_s + Money::fromUnits(rows.size()).format(u"###,###,##0"));
    writeText(path, text);
}

// cost and sale each switch a pair of columns on and off. The positions are fixed, so with cost
// off its 50 mm stay blank and the sale columns do not move to the left.
report::Document ProductionOrder(const QSqlRecord& order, const QList<QSqlRecord>& items, const QString& companyName, bool cost,
                                 bool sale, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    // Swaps the sides of the A4 page, so that the columns can run from 10 to 287.
    doc.pageSizeMm = {297.0, 210.0};
    const QString number = order.value(u"numpcp"_s).toString();
    doc.title = u"ORDEM DE PRODUÇÃO - "_s + number;
    const QString mask = u"###,###,##0.00"_s;
    // This function reads doc.title, order and the flags by reference whenever a page starts, so
    // they have to be set before the first band is placed and must live as long as the flow.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 200, 6}, doc.title, report::textStyle(11, true));
        p.text({10, top + 6, 200, 5}, companyName, bold);
        p.text({230, top, 57, 5}, u"Página: {PAGE}"_s, right);
        p.text({230, top + 5, 57, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        const double b = top + 13;
        const QList<std::pair<QString, QString>> boxes{
            {u"Data"_s, db::toDate(order.value(u"dtapcp"_s)).toString(u"dd/MM/yyyy"_s)},
            {u"Código"_s, order.value(u"idProduto"_s).toString()},
            {u"Produto"_s, order.value(u"desprd"_s).toString()},
            {u"Produzido"_s, col(order, "qtdproduzido").format(u"0.####") + u' ' + order.value(u"undproduzido"_s).toString()}};
        // The widths add up to 277, which takes the boxes from 10 to 287, in line with the rule
        // under the headings. They pair with boxes by index.
        const double widths[] = {30, 40, 150, 57};
        double x = 10;
        for (int i = 0; i < 4; ++i) {
            p.frame({x, b, widths[i], 10});
            p.text({x + 1, b + 0.5, widths[i] - 2, 4}, boxes[i].first, bold);
            p.text({x + 1, b + 5, widths[i] - 2, 4}, boxes[i].second, plain);
            x += widths[i];
        }
        const double h = b + 12;
        p.text({10, h, 12, 4}, u"Item"_s, bold);
        p.text({22, h, 30, 4}, u"Código"_s, bold);
        p.text({52, h, 110, 4}, u"Descrição"_s, bold);
        p.text({162, h, 25, 4}, u"Produzido"_s, boldRight);
        if (cost) {
            p.text({187, h, 25, 4}, u"Custo"_s, boldRight);
            p.text({212, h, 25, 4}, u"Tot Custo"_s, boldRight);
        }
        if (sale) {
            p.text({237, h, 25, 4}, u"Venda"_s, boldRight);
            p.text({262, h, 25, 4}, u"Tot Venda"_s, boldRight);
        }
        p.line({10, h + 4.5}, {287, h + 4.5});
        return h + 6 - top;
    });
    double y = 0;
    Money totalCost, totalSale;
    for (const QSqlRecord& r : items) {
        report::Page& p = flow.place(4, y);
        p.text({10, y, 12, 4}, r.value(u"numite"_s).toString(), plain);
        p.text({22, y, 30, 4}, r.value(u"codite"_s).toString(), plain);
        p.text({52, y, 110, 4}, r.value(u"desite"_s).toString(), plain);
        p.text({162, y, 25, 4}, col(r, "QtdProduzido").format(mask) + u' ' + r.value(u"undite"_s).toString(), right);
        if (cost) {
            p.text({187, y, 25, 4}, col(r, "vlrCusto").format(mask), right);
            p.text({212, y, 25, 4}, col(r, "totCusto").format(mask), right);
        }
        if (sale) {
            p.text({237, y, 25, 4}, col(r, "vlrVenda").format(mask), right);
            p.text({262, y, 25, 4}, col(r, "totVenda").format(mask), right);
        }
        // Added even when the columns are switched off; the flags decide at the end whether the
        // sums are printed.
        totalCost += col(r, "totCusto");
        totalSale += col(r, "totVenda");
    }
    // One band of 16 keeps the date box, the signature box and the totals together on a page. Date
    // and signature are left to be filled in by hand.
    report::Page& p = flow.place(16, y);
    p.frame({10, y + 2, 50, 12});
    p.text({11, y + 2.5, 48, 4}, u"DATA"_s, bold);
    p.text({11, y + 8, 48, 4}, u"    /    /"_s, plain);
    p.frame({62, y + 2, 100, 12});
    p.text({63, y + 2.5, 98, 4}, u"ASSINATURA"_s, bold);
    if (cost)
        p.text({212, y + 2, 25, 4}, totalCost.format(mask), boldRight);
    if (sale)
        p.text({262, y + 2, 25, 4}, totalSale.format(mask), boldRight);
    return doc;
}

// Prints the notes, their sums and the product summary. Value, weight and volumes come ready in
// header, while the split into cash and term is added up from notes, so the figures agree just
// when the header's sums were saved for these same notes.
report::Document CargoManifest(const ManifestHeader& header, const QList<QSqlRecord>& notes, const QList<QSqlRecord>& products,
                               const QString& companyName, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"MANIFESTO DE CARGA - "_s + header.number;
    const QString mask = u"###,##0.00"_s;
    // x positions of the note columns
    const double xs[] = {10, 20, 45, 105, 117, 150, 163, 180, 195};
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 150, 6}, doc.title, report::textStyle(11, true));
        p.text({10, top + 6, 150, 5}, companyName, bold);
        p.text({160, top, 40, 5}, u"Página: {PAGE}"_s, right);
        const double b = top + 13;
        // The departure shows underscores and the destination stays empty, to be written in by
        // hand.
        const QList<std::pair<QString, QString>> boxes{{u"Veículo"_s, header.carrier},
                                                       {u"Motorista"_s, header.driver},
                                                       {u"SAÍDA EM"_s, u"_______/_______/_________"_s},
                                                       {u"Cidade de Destino"_s, QString()}};
        const double widths[] = {60, 45, 40, 45};
        double x = 10;
        for (int i = 0; i < 4; ++i) {
            p.frame({x, b, widths[i], 10});
            p.text({x + 1, b + 0.5, widths[i] - 2, 4}, boxes[i].first, bold);
            p.text({x + 1, b + 5, widths[i] - 2, 4}, boxes[i].second, plain);
            x += widths[i];
        }
        p.text({10, b + 11, 100, 4}, u"Impresso Em "_s + printed.toString(u"dd/MM/yyyy HH:mm:ss"_s), plain);
        const double h = b + 16;
        const QStringList titles{u"Item"_s, u"Nota Fiscal"_s, u"Cliente"_s, u"COB."_s, u"Forma Pagamento"_s, u"Prazo"_s, u"Valor"_s,
                                 u"Peso "_s, u"Volumes"_s};
        for (int i = 0; i < titles.size(); ++i) {
            const double w = (i + 1 < titles.size() ? xs[i + 1] : 205) - xs[i] - 1;
            p.text({xs[i], h, w, 4}, titles[i], i >= 5 ? boldRight : bold);
        }
        p.line({10, h + 4.5}, {205, h + 4.5});
        return h + 6 - top;
    });
    double y = 0;
    // A note goes to cash when characters three to seven of Nomtip read VISTA in capitals. A VISTA
    // matches, while A Vista, A PRAZO and an empty text go to term.
    Money cash, term;
    for (const QSqlRecord& n : notes) {
        report::Page& p = flow.place(4, y);
        const Money value = col(n, "Vlrped");
        // Prazo is printed as text and not through a mask, so a note without a receivable shows a
        // blank instead of 0.
        const QStringList cells{n.value(u"Numite"_s).toString(),
                                n.value(u"Numdoc"_s).toString(),
                                n.value(u"Nomcli"_s).toString(),
                                n.value(u"Codban"_s).toString(),
                                n.value(u"Operacao"_s).toString(),
                                n.value(u"Prazo"_s).toString(),
                                value.format(mask),
                                col(n, "Qtdpes").format(mask),
                                Money::fromUnits(n.value(u"QtdVol"_s).toInt()).format(u"###,##0")};
        for (int i = 0; i < cells.size(); ++i) {
            const double w = (i + 1 < cells.size() ? xs[i + 1] : 205) - xs[i] - 1;
            p.text({xs[i], y, w, 4}, cells[i], i >= 5 ? right : plain);
        }
        // a line without a credit type is a term sale
        if (n.value(u"Nomtip"_s).toString().mid(2, 5) == u"VISTA"_s)
            cash += value;
        else
            term += value;
    }
    const QString sums = u"###,###,##0.00"_s;
    // The first line repeats the positions 163, 180 and 195, so the totals stand under their
    // columns. Cash and term get a wider field starting at 150.
    report::Page& p = flow.place(16, y);
    p.line({10, y + 1}, {205, y + 1});
    p.text({117, y + 2, 45, 4}, u"Total:"_s, bold);
    p.text({163, y + 2, 16, 4}, header.value.format(mask), boldRight);
    p.text({180, y + 2, 14, 4}, header.weight.format(mask), boldRight);
    p.text({195, y + 2, 10, 4}, Money::fromUnits(header.volumes).format(u"###,##0"), boldRight);
    p.text({117, y + 7, 45, 4}, u"À Vista:"_s, bold);
    p.text({150, y + 7, 29, 4}, cash.format(sums), boldRight);
    p.text({117, y + 11, 45, 4}, u"À Prazo:"_s, bold);
    p.text({150, y + 11, 29, 4}, term.format(sums), boldRight);
    // Takes a page reference of its own, since this band may fall on another page than the sums
    // drawn through p.
    report::Page& h = flow.place(10, y);
    h.text({10, y + 2, 100, 5}, u"RESUMO DE PRODUTOS"_s, bold);
    h.text({10, y + 6, 35, 4}, u"CÓDIGO"_s, bold);
    h.text({45, y + 6, 110, 4}, u"DESCRIÇÃO"_s, bold);
    h.text({155, y + 6, 50, 4}, u"VOLUMES"_s, boldRight);
    // The records come one per product and unit, so a code can appear twice; each quantity is
    // therefore printed with its unit, and no overall sum is given.
    for (const QSqlRecord& r : products) {
        report::Page& q = flow.place(4, y);
        q.text({10, y, 35, 4}, r.value(u"Codprd"_s).toString(), plain);
        q.text({45, y, 110, 4}, r.value(u"Desprd"_s).toString(), plain);
        q.text({155, y, 50, 4}, col(r, "Qtdped").format(u"###,###,##0.###") + u' ' + r.value(u"Undped"_s).toString(), right);
    }
    return doc;
}

} // namespace stockprint
