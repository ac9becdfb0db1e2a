/*
 * Turns stock options into arguments of one stored procedure and lays the returned rows out as
 * printable pages. Select picks type, bound, date and title; Open and GradeTableRows build the
 * text patterns and go through run; the document functions then work on the rows alone, without
 * the database. The layouts detect a new group by comparing a row with its neighbour, so they rely
 * on rows arriving already sorted by group. Positions are in millimetres, and headings, rows and
 * totals repeat the same column offsets, so a column has to be moved in all of them together.
 */
#include "clothing/GradeReports.h"

#include "core/Dialect.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace gradereports {

namespace {

const report::TextStyle plain = report::textStyle(7);
const report::TextStyle bold = report::textStyle(7, true);
const report::TextStyle right = report::textStyle(7, false, report::Align::Right);
const report::TextStyle boldRight = report::textStyle(7, true, report::Align::Right);
const report::TextStyle heading = report::textStyle(11, true, report::Align::Center);

Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }
QString money(Money m) { return m.format(u"###,###,##0.00"); }
QString money4(Money m) { return m.format(u"###,###,##0.0000"); }
// A null or unreadable date prints as a blank cell.
QString dateText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}
// Null prints blank so that an unknown number of days stays distinct from a real 0.
QString days(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toInt()); }

// CODLIN + " " + NOMLIN + two blanks + REFFAB: the stock row's bar code, or
// the line's code on a summed row
QString productText(const QSqlRecord& r)
{
    const QString code = r.value(u"CODPRD"_s).isNull() ? r.value(u"CODLIN"_s).toString() : r.value(u"CODPRD"_s).toString();
    return code + u' ' + r.value(u"NOMLIN"_s).toString() + u"  "_s + r.value(u"REFFAB"_s).toString();
}

// "polo " becomes "%polo%", or "polo%" when the match must begin at the start. An empty text
// becomes "%%" or "%", so the condition is still sent but does not narrow by any text.
QString patternOf(const QString& text, bool leadingOnly)
{
    return (leadingOnly ? QString() : u"%"_s) + text.trimmed() + u'%';
}

// The single place that calls the procedure. Several parameter names do not tell what they carry:
// COR takes the reference, TAMA the department and GRUPO the sector, so check this mapping before
// adding a filter. Text filters arrive with their wildcards already in place; the store arrives
// plain, and an empty one becomes the pattern for every store.
QList<QSqlRecord> run(TNucleo& nucleo, int tipo, int zerado, const QDate& date, const QString& store, const QString& line,
                      const QString& reference, const QString& department, const QString& sector, const QString& brand,
                      const QString& supplier, int order)
{
    return nucleo.conexao()
        .CallProcedure(u"Sp_Itens_Estoque_Vestrane"_s,
                       {{u"Tipo"_s, tipo}, {u"LINHA"_s, line}, {u"COR"_s, reference}, {u"TAMA"_s, department}, {u"GRUPO"_s, sector},
                        {u"MARCA"_s, brand}, {u"RAZSOCI"_s, supplier}, {u"ZERADO"_s, zerado}, {u"DATA"_s, date.startOfDay()},
                        {u"LOJA"_s, store.isEmpty() ? u"%%"_s : store}, {u"ORDEM"_s, order}, {u"CODIGO"_s, u"000000"_s}})
        .rows;
}

// Running sums for one sector or for the whole listing. Cost and sale are price times quantity,
// while markup adds up the lines' own percentages or factors, so dividing it by the line count
// gives a plain average that ignores quantities.
struct Counter {
    int lines = 0;
    Money quantity, cost, sale, markup;
    qint64 daysSum = 0;
    void add(const QSqlRecord& r, Money lineMarkup)
    {
        ++lines;
        const Money q = col(r, "ATUAL");
        quantity += q;
        cost += col(r, "PRCCOM").mul(q);
        sale += col(r, "PRCVEN").mul(q);
        markup += lineMarkup;
        // A null number of days adds 0, yet its line still counts in the divisor of the average.
        daysSum += r.value(u"Dias"_s).toInt();
    }
    // Rounded to whole days: 21 days over 2 lines is 10.5 and prints 11. Without lines it prints 0
    // and avoids the division.
    QString averageDays() const { return lines ? QString::number(qRound64(double(daysSum) / lines)) : u"0"_s; }
};

} // namespace

// The options are tested in a fixed order and the first one set wins, so with both "stopped" and
// "negatives" ticked the listing is the stopped one. The date is counted back from today: stopped
// for 30 days on 31 March gives 1 March. Options without a date of their own pass 01/01/1900.
stocklisting::Selection Select(const stocklisting::Options& o, const QDate& today)
{
    using stocklisting::Selection;
    const QDate none(1900, 1, 1);
    if (o.zeroed)
        return Selection{u"PRODUTOS EM ESTOQUE"_s, 1, -999999, none};
    if (o.stopped)
        return Selection{u"PRODUTOS PARADOS EM ESTOQUE - A MAIS DE "_s + QString::number(o.stoppedDays) + u" DIAS"_s, 2, 1,
                         today.addDays(-o.stoppedDays)};
    if (o.missing)
        return Selection{u"PRODUTOS FALTANDO EM ESTOQUE - A MAIS DE "_s + QString::number(o.missingDays) + u" DIAS"_s, 3, 0,
                         today.addDays(-o.missingDays)};
    if (o.byDate)
        return Selection{u"PRODUTOS EM ESTOQUE - DIA "_s + o.date.toString(u"dd/MM/yyyy"_s), 4, 1, o.date};
    if (o.negatives)
        return Selection{u"PRODUTOS NEGATIVOS EM ESTOQUE"_s, 5, 0, none};
    // The typed quantity serves twice, as the bound for the procedure and as the number in the
    // title, so the two cannot differ.
    if (o.below)
        return Selection{u"PRODUTOS EM ESTOQUE - ABAIXO DE "_s + QString::number(o.belowQuantity), 7, o.belowQuantity, none};
    if (o.minimum)
        return Selection{u"PRODUTOS EM ESTOQUE - ABAIXO DO MÍNIMO "_s, 8, 1, none};
    if (o.maximum)
        return Selection{u"PRODUTOS EM ESTOQUE - ACIMA DO MÁXIMO "_s, 9, 1, none};
    return Selection{u"PRODUTOS COM SALDO EM ESTOQUE"_s, 0, 1, none};
}

// The store is characters 3 and 4 of the company code: "0105" gives "05". The code therefore needs
// four characters; one of two or fewer leaves the store empty, which run reads as every store. The
// texts get a wildcard behind them only, so they match from the start, and they are not trimmed
// here.
QList<QSqlRecord> Open(TNucleo& nucleo, const stocklisting::Filters& f, const stocklisting::Selection& s)
{
    const QString store = f.companyCode.isEmpty() ? QString() : f.companyCode.mid(2, 2);
    return run(nucleo, s.tipo, s.zerado, s.date, store, f.line + u'%', f.reference + u'%', f.department + u'%', f.sector + u'%',
               f.brand + u'%', f.maker + u'%', 0);
}

QString CompanyLine(const QString& companyCode, const QString& tradeName)
{
    return companyCode.isEmpty() ? u"TODAS AS EMPRESAS DO GRUPO"_s : companyCode.mid(2, 2) + u'-' + tradeName;
}

// With cost 10, sale 15 and quantity 2 the totals are 20 and 30: 30 / 20 = 1.5 as a factor, (30 -
// 20) x 100 / 20 = 50 as a percentage. A quantity of 0 makes the total cost 0 as well, so such a
// line also gets 0.
Money Markup(Money cost, Money sale, Money quantity, bool decimal)
{
    const Money totalCost = cost.mul(quantity), totalSale = sale.mul(quantity);
    if (totalCost.isZero())
        return Money();
    return decimal ? totalSale.div(totalCost) : (totalSale - totalCost).mul(Money::fromUnits(100)).div(totalCost);
}

// Three layouts share this function. The flags below are settled once and read by the page
// heading, the rows and the totals, which keeps the columns aligned. The check sheet leaves early
// with its empty boxes; the other two run through the sector groups. Each band is requested from
// the flow, which sets y and hands back the page to draw on.
report::Document StockDocument(const QList<QSqlRecord>& rows, const Layout& l)
{
    report::Document doc = report::Document::a4Portrait();
    const bool sheet = l.kind == 3;
    if (sheet)
        doc.pageSizeMm = QSizeF(297.0, 210.0);
    // The check sheet ignores both limits. The factor form of the markup applies to the value
    // layout without a limit column; in the other cases the markup is a percentage.
    const bool minMax = !sheet && (l.minimum || l.maximum);
    const bool values = l.kind == 2;
    const bool decimal = values && !minMax && l.markupDecimal;
    // When both limits are set the maximum wins, and the row loop makes the same choice for the
    // figure it prints. The value layout has 10 mm for this column, hence the heading cut to "MAX"
    // or "MIN".
    const QString limitName = l.maximum ? u"MAXIMO"_s : u"MINIMO"_s;
    const QString limitHeading = values ? limitName.left(3) : limitName;
    // The page width less 10 mm on either side: 297 - 20 for the sheet on its side, 210 - 20
    // upright.
    const double width = sheet ? 277.0 : 190.0;
    const QString title = sheet ? u"RELAÇÃO DE CONFERÊNCIA POR GRADE"_s : l.title;
    doc.title = title;
    // the grade sheet's boxes: one for the grade, fourteen sizes and TOTAL
    const double boxLeft = 150, boxWidth = 8;
    // The heading captures the local flags and the layout by reference, so they have to stay
    // unchanged and alive while the flow is in use. The number it returns is the depth it takes up
    // and must grow with it: on the check sheet the rule lies at 17 + 13 = 30 below the top, and
    // 31 is returned.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, width - 60, 5}, l.company, bold);
        p.text({width - 40, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({width - 40, top + 4, 50, 5}, l.printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 9, width, 6}, title, heading);
        const double h = top + 17;
        if (sheet) {
            p.text({10, h + 8, 60, 4}, u"PRODUTOS"_s, bold);
            // One row per grade: its letter, then the sizes. Grade D has twelve sizes and is
            // filled up with two blanks, so that all rows have fifteen cells.
            const QList<QStringList> grades{
                {u"A"_s, u"16"_s, u"17"_s, u"18"_s, u"19"_s, u"20"_s, u"21"_s, u"22"_s, u"23"_s, u"24"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s, u"29"_s},
                {u"B"_s, u"22"_s, u"23"_s, u"24"_s, u"25"_s, u"26"_s, u"27"_s, u"28"_s, u"29"_s, u"30"_s, u"31"_s, u"32"_s, u"33"_s, u"34"_s, u"35"_s},
                {u"C"_s, u"33"_s, u"34"_s, u"35"_s, u"36"_s, u"37"_s, u"38"_s, u"39"_s, u"40"_s, u"41"_s, u"42"_s, u"43"_s, u"44"_s, u"45"_s, u"46"_s},
                {u"D"_s, u"75"_s, u"80"_s, u"85"_s, u"90"_s, u"95"_s, u"100"_s, u"105"_s, u"110"_s, u"115"_s, u"P"_s, u"M"_s, u"G"_s, QString(), QString()}};
            // Four rows of 3.2 mm take 12.8 mm and end just above the rule at 13.
            for (int g = 0; g < grades.size(); ++g)
                for (int i = 0; i < grades[g].size(); ++i)
                    p.text({boxLeft + i * boxWidth, h + g * 3.2, boxWidth, 3.2}, grades[g][i], report::textStyle(6, i == 0, report::Align::Center));
            p.text({boxLeft + 15 * boxWidth, h + 8, boxWidth + 4, 4}, u"TOTAL"_s, bold);
            p.line({10, h + 13}, {10 + width, h + 13});
            return 31.0;
        }
        p.text({10, h, 84, 4}, u"PRODUTO"_s, bold);
        if (values) {
            double x = 94;
            // The days column gives way to the limit column, both 10 mm wide, so the total cost
            // begins at the same place either way: 94 + 10 + 64 = 168 without the limit, 94 + 64 +
            // 10 = 168 with it.
            if (!minMax) {
                p.text({x, h, 10, 4}, u"DIAS"_s, boldRight);
                x += 10;
            }
            p.text({x, h, 16, 4}, u"ENTRAD."_s, boldRight);
            p.text({x + 16, h, 10, 4}, u"IDADE"_s, boldRight);
            p.text({x + 26, h, 14, 4}, u"Custo"_s, boldRight);
            p.text({x + 40, h, 14, 4}, u"Venda"_s, boldRight);
            p.text({x + 54, h, 10, 4}, u"QTD"_s, boldRight);
            double y = x + 64;
            if (minMax) {
                p.text({y, h, 10, 4}, limitHeading, boldRight);
                y += 10;
            }
            p.text({y, h, 16, 4}, u"Tot.Custo"_s, boldRight);
            p.text({y + 16, h, 16, 4}, u"Tot.Venda"_s, boldRight);
            p.text({y + 32, h, 12, 4}, minMax ? u"%"_s : u"MKP"_s, boldRight);
        } else {
            p.text({94, h, 22, 4}, u"COR"_s, bold);
            p.text({116, h, 22, 4}, u"MARCA"_s, bold);
            if (minMax) {
                p.text({138, h, 16, 4}, u"ENTRAD."_s, boldRight);
                p.text({154, h, 12, 4}, u"IDADE"_s, boldRight);
                p.text({166, h, 12, 4}, u"ATUAL"_s, boldRight);
                p.text({178, h, 22, 4}, limitHeading, boldRight);
            } else {
                p.text({138, h, 10, 4}, u"IDADE"_s, boldRight);
                p.text({148, h, 18, 4}, u"ENTRAD."_s, boldRight);
                p.text({166, h, 18, 4}, u"SAÍDA"_s, boldRight);
                p.text({184, h, 16, 4}, u"QTD"_s, boldRight);
            }
        }
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 23.0;
    });
    double y = 0;
    if (sheet) {
        for (const QSqlRecord& r : rows) {
            report::Page& p = flow.place(6, y);
            p.text({10, y + 1, boxLeft - 12, 4},
                   r.value(u"NOMLIN"_s).toString() + u"  "_s + r.value(u"REFFAB"_s).toString() + u"  "_s + r.value(u"NOMCOR"_s).toString()
                       + u'(' + r.value(u"DESCRI"_s).toString() + u')',
                   plain);
            // The boxes stay empty for counting by hand. The sixteenth is 4 mm wider, matching the
            // TOTAL heading above it.
            for (int i = 0; i < 16; ++i)
                p.frame({boxLeft + i * boxWidth, y, i == 15 ? boxWidth + 4 : boxWidth, 6});
        }
        return doc;
    }
    // The summary mask has no thousands separators, unlike the one for the group footers. The
    // percent sign is left off when the markup is a factor.
    const auto markupText = [&](Money m, bool summary) {
        if (decimal)
            return summary ? m.format(u"##0.00") : m.format(u"###,###,##0.00");
        return (summary ? m.format(u"##0.00") : m.format(u"###,###,##0.00")) + u'%';
    };
    // Draws the footer of a sector or of the whole listing, with the offsets of the detail rows
    // worked out again here.
    const auto totals = [&](const QString& caption, const Counter& c) {
        report::Page& p = flow.place(5, y);
        p.line({10, y}, {200, y});
        if (values) {
            p.text({10, y + 0.5, 84, 4}, caption + u"  "_s + QString::number(c.lines), bold);
            const double x = minMax ? 94 : 104;
            if (!minMax)
                p.text({94, y + 0.5, 10, 4}, c.averageDays(), boldRight);
            p.text({x + 54, y + 0.5, 10, 4}, c.quantity.format(u"0.###"), boldRight);
            const double t = x + 64 + (minMax ? 10 : 0);
            p.text({t, y + 0.5, 16, 4}, money(c.cost), boldRight);
            p.text({t + 16, y + 0.5, 16, 4}, money(c.sale), boldRight);
            // The closing footer is recognised by its caption, so this text must stay equal to the
            // start of the caption passed at the end of the function.
            const bool summary = caption.startsWith(u"Resumo Total de Itens"_s);
            // The mean of the lines' markups: lines of 50 % and 100 % give 75 %, however many
            // pieces each has. With no lines the zero is written out, since there is nothing to
            // divide by.
            p.text({t + 32, y + 0.5, 12, 4}, c.lines ? markupText(c.markup.div(Money::fromUnits(c.lines)), summary)
                                                      : (decimal ? u"0.00"_s : u"0.00%"_s),
                   boldRight);
        } else {
            p.text({10, y + 0.5, 100, 4}, caption, bold);
            p.text({110, y + 0.5, 20, 4}, u"ITM. "_s + QString::number(c.lines), boldRight);
            if (!minMax)
                p.text({138, y + 0.5, 10, 4}, c.averageDays(), boldRight);
            p.text({minMax ? 166.0 : 184.0, y + 0.5, minMax ? 12.0 : 16.0, 4}, c.quantity.format(u"0.###"), boldRight);
        }
    };
    Counter group, all;
    QString sector;
    // Tells "no sector open yet" apart from a sector whose name is empty, so that one also gets
    // its heading and footer.
    bool first = true;
    for (const QSqlRecord& r : rows) {
        const QString s = r.value(u"DESGRP"_s).toString();
        if (first || s != sector) {
            // The footer has to come before the reset, while the counter and the name still belong
            // to the sector that ended.
            if (!first)
                totals(u"Resumo Total do Grupo "_s + sector, group);
            group = Counter();
            sector = s;
            first = false;
            report::Page& p = flow.place(6, y);
            p.text({10, y + 1, 190, 4}, sector, bold);
        }
        const Money q = col(r, "ATUAL"), cost = col(r, "PRCCOM"), sale = col(r, "PRCVEN");
        const Money limit = l.maximum ? col(r, "MAXIMO") : col(r, "MINIMO");
        // Layouts without values do not print a markup, so their counters add zeros.
        const Money mk = values ? Markup(cost, sale, q, decimal) : Money();
        group.add(r, mk);
        all.add(r, mk);
        // The page is requested anew for each row, as the band may land on a new one.
        report::Page& p = flow.place(4, y);
        if (values) {
            const QString colour = r.value(u"NOMCOR"_s).toString();
            p.text({10, y, 84, 4},
                   productText(r) + (colour.isEmpty() ? u" "_s : u" Cor: "_s + colour) + u'(' + r.value(u"DESCRI"_s).toString() + u')',
                   plain);
            double x = 94;
            if (!minMax) {
                p.text({x, y, 10, 4}, days(r.value(u"Dias"_s)), right);
                x += 10;
            }
            p.text({x, y, 16, 4}, dateText(r.value(u"Dt_Ent"_s)), right);
            p.text({x + 16, y, 10, 4}, days(r.value(u"IDADE"_s)), right);
            p.text({x + 26, y, 14, 4}, money(cost), right);
            p.text({x + 40, y, 14, 4}, money(sale), right);
            p.text({x + 54, y, 10, 4}, q.format(u"0.###"), right);
            double t = x + 64;
            if (minMax) {
                p.text({t, y, 10, 4}, limit.format(u"0.###"), right);
                t += 10;
            }
            p.text({t, y, 16, 4}, money(cost.mul(q)), right);
            p.text({t + 16, y, 16, 4}, money(sale.mul(q)), right);
            p.text({t + 32, y, 12, 4}, decimal ? mk.format(u"###,###,##0.00") : mk.format(u"###,###,##0.00") + u'%', right);
        } else {
            p.text({10, y, 84, 4}, productText(r), plain);
            p.text({94, y, 22, 4}, r.value(u"NOMCOR"_s).toString(), plain);
            p.text({116, y, 22, 4}, r.value(u"DESCRI"_s).toString(), plain);
            if (minMax) {
                p.text({138, y, 16, 4}, dateText(r.value(u"Dt_Ent"_s)), right);
                p.text({154, y, 12, 4}, days(r.value(u"IDADE"_s)), right);
                p.text({166, y, 12, 4}, q.format(u"0.###"), right);
                p.text({178, y, 22, 4}, limit.format(u"0.###"), right);
            } else {
                p.text({138, y, 10, 4}, days(r.value(u"IDADE"_s)), right);
                p.text({148, y, 18, 4}, dateText(r.value(u"Dt_Ent"_s)), right);
                p.text({166, y, 18, 4}, dateText(r.value(u"Dt_SAI"_s)), right);
                p.text({184, y, 16, 4}, q.format(u"0.###"), right);
            }
        }
    }
    // No later row closes the last sector, so it is closed here. A listing without rows skips this
    // and prints just the overall footer with zero lines.
    if (!first)
        totals(u"Resumo Total do Grupo "_s + sector, group);
    totals(u"Resumo Total de Itens no Estoque"_s, all);
    return doc;
}

// Unlike Open, this takes the store as given and trims the texts. Ordering 1 is requested where
// the listings ask for 0, and GradeTableDocument depends on rows of one sector, line and reference
// coming together.
QList<QSqlRecord> GradeTableRows(TNucleo& nucleo, const GradeTableFilters& f)
{
    const bool lead = f.leadingOnly;
    return run(nucleo, 0, -9999999, f.since, f.store, patternOf(f.line, lead), patternOf(f.reference, lead),
               patternOf(f.department, lead), patternOf(f.sector, lead), patternOf(f.brand, lead), patternOf(f.supplier, lead), 1);
}

// Folds a run of sizes into one printed line. Rows are skipped until the last of their run, and
// the prices come from that row: sizes at 50, 50 and 55 print a single line with 55.00.
report::Document GradeTableDocument(const QList<QSqlRecord>& rows, const QString& title, const QString& company, Extra extra,
                                    const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.pageSizeMm = QSizeF(215.9, 279.4);   // letter
    doc.title = title;
    const bool wide = extra != Extra::None;
    report::BandFlow flow(doc, 5, 10, [&](report::Page& p, double top) {
        p.text({10, top, 150, 8}, title, report::textStyle(12, true));
        p.text({10, top + 8, 150, 5}, company, bold);
        p.text({160, top, 45, 5}, u"Página {PAGE}"_s, right);
        p.text({160, top + 4, 45, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        const double h = top + 15;
        p.text({10, h, 130, 4}, u"Descrição"_s, bold);
        p.text({140, h, 30, 4}, u"Venda"_s, boldRight);
        if (wide)
            p.text({172, h, 30, 4}, extra == Extra::Cost ? u"Custo"_s : u"Atacado"_s, boldRight);
        p.line({10, h + 4.5}, {205, h + 4.5});
        return 21.0;
    });
    double y = 0;
    QString sector, model;
    bool first = true;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        const QString s = r.value(u"DESGRP"_s).toString();
        // The sector heading is drawn at the first row of the sector, before the rows of a run are
        // skipped, so it stands above its first model.
        if (first || s != sector) {
            sector = s;
            model.clear();
            first = false;
            report::Page& p = flow.place(6, y);
            p.text({10, y + 1, 190, 4}, sector, bold);
        }
        // the footer of a line + reference: after its last size
        const QString key = r.value(u"NOMLIN"_s).toString() + u" - "_s + r.value(u"REFFAB"_s).toString();
        // The end of the list is tested first, which keeps the look-ahead from reading past the
        // last row. The sector is compared as well, since the same line and reference in a new
        // sector needs its own line.
        const bool last = i + 1 == rows.size() || rows.at(i + 1).value(u"DESGRP"_s).toString() != s
                          || rows.at(i + 1).value(u"NOMLIN"_s).toString() + u" - "_s + rows.at(i + 1).value(u"REFFAB"_s).toString() != key;
        if (!last)
            continue;
        report::Page& p = flow.place(4, y);
        p.text({10, y, 130, 4}, key + u" ( "_s + r.value(u"DESCRI"_s).toString() + u" )"_s, plain);
        const Money sale = col(r, "PRCVEN");
        p.text({140, y, 30, 4}, wide ? money4(sale) : sale.format(u"###,##0.00"), right);
        // The extra column repeats the sale price for wholesale, and both columns switch to four
        // decimals together.
        if (wide)
            p.text({172, y, 30, 4}, money4(extra == Extra::Cost ? col(r, "PRCCOM") : sale), right);
    }
    return doc;
}

// Expects the columns that StockByGradeRows in clothing/LineList.cpp selects, in its order by line
// and store; otherwise the same group heading would appear several times.
report::Document StockByGradeDocument(const QList<QSqlRecord>& rows, const QDateTime& printed)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"PRODUTOS EM GRADE"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 6}, u"PRODUTOS EM GRADE"_s, heading);
        p.text({150, top + 6, 50, 4}, u"Página {PAGE}"_s, right);
        p.text({10, top + 6, 60, 4}, printed.toString(u"dd/MM/yyyy"_s), plain);
        const double h = top + 12;
        p.text({10, h, 24, 4}, u"Ref."_s, bold);
        p.text({34, h, 26, 4}, u"Cor"_s, bold);
        p.text({60, h, 30, 4}, u"Código de Barra"_s, bold);
        p.text({90, h, 18, 4}, u"Tamanho"_s, bold);
        p.text({108, h, 20, 4}, u"Compra"_s, boldRight);
        p.text({128, h, 20, 4}, u"Venda"_s, boldRight);
        p.text({148, h, 20, 4}, u"Qtd."_s, boldRight);
        p.text({170, h, 30, 4}, u"Últ. Atualização"_s, boldRight);
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 18.0;
    });
    double y = 0;
    QString group;
    for (const QSqlRecord& r : rows) {
        // The separator keeps line and store codes from running into each other. It also makes the
        // key non-empty, so the first row opens a group even when both codes are blank.
        const QString key = r.value(u"Codlin"_s).toString() + u'|' + r.value(u"Codloj"_s).toString();
        if (key != group) {
            group = key;
            // Line and store data take two text lines, so the heading requests 10 mm in one band
            // and is not split between pages.
            report::Page& p = flow.place(10, y);
            p.text({10, y + 1, 95, 4}, u"LINHA: "_s + r.value(u"Codlin"_s).toString() + u' ' + r.value(u"Nomlin"_s).toString(), bold);
            p.text({105, y + 1, 30, 4}, u"LOJA: "_s + r.value(u"Codloj"_s).toString(), bold);
            p.text({135, y + 1, 65, 4}, u"MARCA: "_s + r.value(u"Descri"_s).toString(), bold);
            p.text({10, y + 5, 95, 4}, u"SETOR: "_s + r.value(u"Desgrp"_s).toString(), bold);
            p.text({105, y + 5, 95, 4}, u"DEPART.: "_s + r.value(u"Nomseg"_s).toString(), bold);
        }
        report::Page& p = flow.place(4, y);
        p.text({10, y, 24, 4}, r.value(u"Reffab"_s).toString(), plain);
        p.text({34, y, 26, 4}, r.value(u"Descor"_s).toString(), plain);
        p.text({60, y, 30, 4}, r.value(u"Codprd"_s).toString(), plain);
        p.text({90, y, 18, 4}, r.value(u"Codtam"_s).toString(), plain);
        p.text({108, y, 20, 4}, money(col(r, "PrecoCompra")), right);
        p.text({128, y, 20, 4}, money(col(r, "PrecoVenda")), right);
        p.text({148, y, 20, 4}, money(col(r, "Atual")), right);
        const QDateTime changed = r.value(u"Dtaatu"_s).toDateTime();
        p.text({170, y, 30, 4}, changed.isValid() ? changed.toString(u"dd/MM/yyyy"_s) : QString(), right);
    }
    return doc;
}

} // namespace gradereports
