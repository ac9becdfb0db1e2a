/*
 * Looks up schools and their material lists in the database and turns one list into either a
 * laid-out report or plain 80-column text. ReadList gathers a list into a ListData, with ListItems
 * supplying the lines already sorted by group. ListReport calls ReadList itself, while
 * ListTextLines and WriteListFile take a ListData the caller has read. Both outputs share
 * ItemText, ListTotal and subtitle, so a change to one of those alters both printouts. No state is
 * kept here between calls, but WriteListFile goes through the shared TextPrinter instance.
 */
#include "attendance/SchoolMaterialList.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TextRoutines.h"
#include "report/Bands.h"
#include "textprint/TextPrinter.h"

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace attendance::schoollist {

// The search text travels as a bound parameter, and only the dialect's own fragments are
// concatenated into the SQL.
QList<QSqlRecord> FindSchools(QSqlDatabase db, const QString& text)
{
    const db::Dialect d = db::Dialect::of(db);
    return db::fetchAll(db,
                        u"SELECT Codcli, Nomcli, End1, Baidados, Fon1, Fon2 FROM tbEscolas WHERE "_s
                            + d.ciLike(u"Nomcli"_s, u"?"_s) + u" ORDER BY "_s + d.ciOrder(u"Nomcli"_s),
                        {db::likeContains(text)});
}

QList<QSqlRecord> ListsOf(QSqlDatabase db, const QString& school)
{
    return db::fetchAll(db, u"SELECT Serie, Descricao FROM tbListaMaterialEscolar01 WHERE Codcli = ? ORDER BY Serie"_s, {school});
}

QString ListCaption(const QSqlRecord& list)
{
    return list.value(u"Serie"_s).toString() + u" - "_s + list.value(u"Descricao"_s).toString();
}

// The switch falls between June and July: 30 June 2024 gives 2024, 1 July 2024 gives 2025.
int ListYear(const QDate& today) { return today.month() > 6 ? today.year() + 1 : today.year(); }

QString ListTitle(const QDate& today)
{
    return u"LISTA DE MATERIAL ESCOLAR - "_s + QString::number(ListYear(today)).rightJustified(4, u'0');
}

// A quantity of 2 with "Caderno" gives "[   ] 2 - Caderno"; a quantity of 0 gives "[   ] * -
// Caderno".
QString ItemText(int quantity, const QString& material)
{
    return u"[   ] "_s + (quantity == 0 ? u"*"_s : QString::number(quantity)) + u" - "_s + material;
}

// The inner join drops an item whose material row does not exist, while the left join keeps a
// material without a group. The COALESCE sorts such materials together with those whose group name
// is empty, matching the empty string a null Desgrp becomes in ListItem. Both printouts start
// group headings from this order, so the group must stay the first sort key.
QList<ListItem> ListItems(QSqlDatabase db, const QString& school, const QString& grade)
{
    const db::Dialect d = db::Dialect::of(db);
    QList<ListItem> items;
    // Columns are read by position below, so the SELECT order and the ListItem fields must change
    // together.
    for (const QSqlRecord& r : db::fetchAll(
             db,
             u"SELECT g.Desgrp, m.Material, i.Qtd, m.PrecoVenda FROM tbListaMaterialEscolar02 i "
             "JOIN tbProdutosMaterialEscolar m ON m.Item = i.Coditem "
             "LEFT JOIN Grupos g ON g.Codgrp = m.Codgrp "
             "WHERE i.Codcli = ? AND i.Serie = ? ORDER BY "_s
                 + d.ciOrder(u"COALESCE(g.Desgrp, '')"_s) + u", "_s + d.ciOrder(u"m.Material"_s),
             {school, grade}))
        items << ListItem{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt(), Money::fromDb(r.value(3))};
    return items;
}

// An item printed with "*" has quantity 0 and adds nothing, though its unit price is still
// printed. Two items at 3.50 and one "*" item at 10.00 total 7.00.
Money ListTotal(const QList<ListItem>& items)
{
    Money total;
    for (const ListItem& i : items)
        total += i.price * i.quantity;
    return total;
}

namespace {

report::TextStyle style(double size, bool bold = false, Align align = Align::Left)
{
    return report::textStyle(size, bold, align);
}

} // namespace

QString ListData::subtitle() const
{
    return address + u" - "_s + district + u" Fone(s):"_s + phone1 + u" "_s + phone2;
}

// A school or list header that is not found leaves its fields empty rather than failing, and the
// items are read in either case.
ListData ReadList(QSqlDatabase db, const QString& school, const QString& grade)
{
    ListData d;
    d.grade = grade;
    if (const std::optional<QSqlRecord> s =
            db::fetchOne(db, u"SELECT Nomcli, End1, Baidados, Fon1, Fon2 FROM tbEscolas WHERE Codcli = ?"_s, {school})) {
        d.name = s->value(0).toString();
        d.address = s->value(1).toString();
        d.district = s->value(2).toString();
        d.phone1 = s->value(3).toString();
        d.phone2 = s->value(4).toString();
    }
    if (const std::optional<QSqlRecord> h = db::fetchOne(
            db,
            u"SELECT Descricao, QtdListas, Digitador, Obs1, Obs2, Obs3, Obs4, Obs5, Obs6, Obs7, Obs8 "
            "FROM tbListaMaterialEscolar01 WHERE Codcli = ? AND Serie = ?"_s,
            {school, grade})) {
        d.description = h->value(0).toString();
        d.copies = h->value(1).toString();
        d.typist = h->value(2).toString();
        // Columns 3 to 10 are Obs1 to Obs8. Blank notes are kept too, so a note's index still
        // tells which one it is.
        for (int i = 3; i < 11; ++i)
            d.notes << h->value(i).toString();
    }
    d.items = ListItems(db, school, grade);
    return d;
}

report::Document ListReport(QSqlDatabase db, const QString& school, const QString& grade, const QDate& today,
                            const QImage& logo)
{
    const ListData list = ReadList(db, school, grade);
    const QList<ListItem>& items = list.items;
    // These column names are the keys the group and detail lambdas below look up; rename them in
    // both places.
    report::TableDataSet rows({u"Desgrp"_s, u"Material"_s, u"Qtd"_s, u"PrecoVenda"_s});
    for (const ListItem& i : items)
        rows.append({i.group, i.material, i.quantity, i.price.toDb()});

    // With the page 210 wide, 10 + 190 ends at 200 and leaves 10 on the right, equal to the left
    // margin.
    constexpr double left = 10, width = 190;
    Layout l(u"TfrmRelListaMaterialEscolar"_s, {210, 297}, false);
    l.topMargin = 10;
    l.bottomMargin = 10;
    // The layout holds only a pointer to the local rows, so rendering has to happen before this
    // function returns.
    l.data = &rows;
    l.title = Band(u"title"_s, 34);
    l.title.label(u"lblTitulo"_s, {left, 0, width, 8}, list.name, style(14, true, Align::Center));
    l.title.label(u"lblSubTitulo1"_s, {left, 9, width, 5}, list.subtitle(), style(9, false, Align::Center));
    l.title.label(u"lblSubTitulo2"_s, {left, 15, width, 6}, ListTitle(today), style(11, true, Align::Center));
    l.title.label(u"lblSerie"_s, {left, 23, width * 0.5, 5}, grade + u" - "_s + list.description, style(10, true));
    l.title.label(u"lblDigitador"_s, {left + width * 0.5, 23, width * 0.4, 5}, list.typist,
                  style(8, false, Align::Right));
    l.title.label(u"lblQtdListas"_s, {left + width * 0.9, 23, width * 0.1, 5}, u"("_s + list.copies + u")"_s,
                  style(8, false, Align::Right));
    l.title.rule({left, 31, width, 0});

    report::Group g;
    g.name = u"grupo"_s;
    g.key = [](const Row& r) { return r.text(u"Desgrp"_s); };
    g.header = Band(u"groupHeader"_s, 7);
    g.header.field(u"qrDesgrp"_s, {left, 1, width, 5}, [](const Row& r) { return r.text(u"Desgrp"_s) + u":"_s; },
                   style(9, true));
    l.groups << g;

    // The price column starts at 10 + 4 + 150 = 164 and is 190 - 4 - 150 = 36 wide, ending at 200.
    // The total in the summary repeats these sums to line up under the prices.
    constexpr double itemWidth = 150;
    l.detail = Band(u"detail"_s, 5);
    l.detail.field(u"qrItem"_s, {left + 4, 0, itemWidth, 5},
                   [](const Row& r) { return ItemText(r.value(u"Qtd"_s).toInt(), r.text(u"Material"_s)); }, style(9));
    l.detail.field(u"qrPreco"_s, {left + 4 + itemWidth, 0, width - 4 - itemWidth, 5},
                   [](const Row& r) { return report::formatMask(r.money(u"PrecoVenda"_s), u"###,##0.00"); },
                   style(9, false, Align::Right));

    l.summary = Band(u"summary"_s, 62);
    l.summary.rule({left, 1, width, 0});
    l.summary.label(u"lblTotal"_s, {left + 4 + itemWidth - 40, 2, 40, 5}, u"TOTAL:"_s, style(9, true, Align::Right));
    l.summary.label(u"qrTotal"_s, {left + 4 + itemWidth, 2, width - 4 - itemWidth, 5},
                    report::formatMask(ListTotal(items), u"###,##0.00"), style(9, true, Align::Right));
    l.summary.label(u"lblObs"_s, {left, 10, width, 5}, u"OBSERVAÇÕES:"_s, style(9, true));
    // QList::value returns an empty string past the end, so a list without a header, and hence
    // without notes, still prints eight empty labels.
    for (int i = 1; i <= 8; ++i)
        l.summary.label(u"qrObs"_s + QString::number(i), {left, 10.0 + 6 * i, width, 5}, list.notes.value(i - 1),
                        style(9));

    l.pageFooter = Band(u"pageFooter"_s, 14);
    if (!logo.isNull())
        l.pageFooter.picture(u"imgLogo"_s, {left, 1, 40, 12}, logo);
    l.pageFooter.label(u"qrPagina"_s, {left + width - 40, 7, 40, 5}, u"Página {PAGE}"_s, style(8, false, Align::Right));
    report::Document doc = l.render();
    doc.title = ListTitle(today);
    return doc;
}

// Each three-column line adds up to 80: 50 + 22 + 8 in the heading, 2 + 66 + 12 for items and the
// total. Texts are cut to their column first, so a long name loses its end.
QStringList ListTextLines(const ListData& list, const QString& title)
{
    using textroutines::AlignThreeColumns;
    const QString rule(80, u'-');
    QStringList out{list.name.left(80), list.subtitle().left(80), title.left(80),
                    AlignThreeColumns({(list.grade + u" - "_s + list.description).left(50), 50, u"E"_s},
                                      {list.typist.left(22), 22, u"D"_s}, {u"("_s + list.copies + u")"_s, 8, u"D"_s}),
                    rule};
    QString group;
    // Without this flag, a first item with an empty group would equal the initial empty group and
    // get no heading.
    bool first = true;
    for (const ListItem& i : list.items) {
        if (first || i.group != group) {
            out << QString() << (i.group + u":"_s).left(80);
            group = i.group;
            first = false;
        }
        // The 66 columns include the tick box and quantity: "[   ] 12 - " takes 11, leaving 55 for
        // the material.
        out << AlignThreeColumns({u"  "_s, 2, u"E"_s}, {ItemText(i.quantity, i.material).left(66), 66, u"E"_s},
                                 {report::formatMask(i.price, u"###,##0.00"), 12, u"D"_s});
    }
    out << rule
        << AlignThreeColumns({QString(), 2, u"E"_s}, {u"TOTAL:"_s, 66, u"D"_s},
                             {report::formatMask(ListTotal(list.items), u"###,##0.00"), 12, u"D"_s})
        << QString() << u"OBSERVAÇÕES:"_s;
    // Blank notes are skipped here, unlike in ListReport, where each note keeps its own position.
    for (const QString& n : list.notes)
        if (!n.trimmed().isEmpty())
            out << n.left(80);
    return out;
}

// The file name is fixed, so every call targets the same path, and a caller should finish with one
// list before writing the next.
QString WriteListFile(const ListData& list, const QString& title)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Temp, u"LISTAESC.Txt"_s);
    textprint::TextPrinter& printer = textprint::TextPrinter::instance();
    printer.Create(path);
    for (const QString& line : ListTextLines(list, title))
        printer.WriteLine(line);
    printer.EndPage();
    printer.Close();
    return path;
}

} // namespace attendance::schoollist
