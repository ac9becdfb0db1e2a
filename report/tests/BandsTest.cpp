// Banded layouts: the order of bands, groups with their aggregates, child
// bands switched by code, stretching fields, printing when empty,
// composites, sheets with repeated page heads, the ESC/POS columns, and the
// number masks.

#include "PdfTools.h"

#include "report/Bands.h"
#include "report/Renderer.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace report;

namespace {

Money units(int n) { return Money::fromUnits(n); }
// An amount goes into a table cell as its raw 64-bit integer, which counts ten-thousandths of a
// unit: 2 units are stored as 20000. Row::money reads the cell back as an amount.
QVariant raw(Money m) { return QVariant::fromValue<qlonglong>(m.raw()); }

// Texts drawn on the pages, top to bottom, in drawing order.
QStringList textsOf(const Document& doc) {
    // The order is that of the item lists, not sorted by position, so the tests below check the
    // order in which bands are printed. Frames, lines and empty texts are left out.
    QStringList out;
    for (const Page& p : doc.pages)
        for (const Item& it : p.items)
            if (it.kind == Item::Text && !it.text.isEmpty())
                out << it.text;
    return out;
}

// Sales of two sectors: the detail prints the product, the sector's footer
// the aggregates, the summary the totals.
struct SalesLayout {
    TableDataSet data{{QStringLiteral("Setor"), QStringLiteral("Produto"), QStringLiteral("Valor")}};
    Layout layout{QStringLiteral("vendas"), QSizeF(79.9, 90), true};

    SalesLayout() {
        // The rows of one sector stand together. BEBIDAS gives sum 2 + 6 + 4 = 12, average 4,
        // maximum 6, minimum 2 and count 3. PADARIA has one row of 1.50, so its sum, average,
        // maximum and minimum are all equal. The grand total is 13.50.
        data.append({QStringLiteral("BEBIDAS"), QStringLiteral("AGUA"), raw(units(2))});
        data.append({QStringLiteral("BEBIDAS"), QStringLiteral("SUCO"), raw(units(6))});
        data.append({QStringLiteral("BEBIDAS"), QStringLiteral("CHA"), raw(units(4))});
        data.append({QStringLiteral("PADARIA"), QStringLiteral("PAO"), raw(Money::fromCents(150))});
        // The layout holds the address of this object's own table, so a copied SalesLayout would
        // still read the table of the one it was copied from.
        layout.data = &data;
        layout.title = Band(QStringLiteral("title"), 5);
        layout.title.label(QStringLiteral("lblTitulo"), {0, 0, 79.9, 5}, QStringLiteral("ITENS VENDIDOS"));
        Group g;
        g.name = QStringLiteral("setor");
        g.key = [](const Row& r) { return r.text(QStringLiteral("Setor")); };
        g.header = Band(QStringLiteral("head"), 4);
        g.header.field({}, {0, 0, 79.9, 4}, [](const Row& r) { return QStringLiteral("== ") + r.text(QStringLiteral("Setor")); });
        g.footer = Band(QStringLiteral("foot"), 4);
        const auto value = [](const Row& r) { return r.money(QStringLiteral("Valor")); };
        // The letter and equals sign in the mask are printed as they stand before the number,
        // which lets the tests tell the five aggregates apart in a plain list of texts.
        g.footer.aggregate({}, {0, 0, 16, 4}, Aggregate::Sum, value, QStringLiteral("S=##0.00"));
        g.footer.aggregate({}, {16, 0, 16, 4}, Aggregate::Avg, value, QStringLiteral("A=##0.00"));
        g.footer.aggregate({}, {32, 0, 16, 4}, Aggregate::Max, value, QStringLiteral("X=##0.00"));
        g.footer.aggregate({}, {48, 0, 16, 4}, Aggregate::Min, value, QStringLiteral("N=##0.00"));
        g.footer.aggregate({}, {64, 0, 15, 4}, Aggregate::Count, value, QStringLiteral("C=0"));
        layout.groups << g;
        layout.detail = Band(QStringLiteral("detail"), 4);
        layout.detail.field({}, {0, 0, 40, 4}, [](const Row& r) { return r.text(QStringLiteral("Produto")); });
        layout.summary = Band(QStringLiteral("summary"), 4);
        layout.summary.aggregate(QStringLiteral("total"), {0, 0, 79.9, 4}, Aggregate::Sum, value, QStringLiteral("TOTAL ###,##0.00"));
        // A child band is off until its enabled flag is set, so a plain rendering ends with the
        // total. Tests reach it by its name through findBand.
        Band& notice = layout.summary.child(QStringLiteral("notice"), 4);
        notice.label({}, {0, 0, 79.9, 4}, QStringLiteral("NÃO É DOCUMENTO FISCAL"));
    }
};

}  // namespace

TEST(Bands, GroupsAggregatesAndSummaryInPrintingOrder) {
    SalesLayout s;
    EXPECT_EQ(textsOf(s.layout.render()),
              (QStringList{QStringLiteral("ITENS VENDIDOS"), QStringLiteral("== BEBIDAS"), QStringLiteral("AGUA"), QStringLiteral("SUCO"),
                           QStringLiteral("CHA"), QStringLiteral("S=12,00"), QStringLiteral("A=4,00"), QStringLiteral("X=6,00"),
                           QStringLiteral("N=2,00"), QStringLiteral("C=3"), QStringLiteral("== PADARIA"), QStringLiteral("PAO"),
                           QStringLiteral("S=1,50"), QStringLiteral("A=1,50"), QStringLiteral("X=1,50"), QStringLiteral("N=1,50"),
                           QStringLiteral("C=1"), QStringLiteral("TOTAL 13,50")}));

    // the child band prints once switched on, right after its band
    s.layout.findBand(QStringLiteral("notice"))->enabled = true;
    // The same layout is rendered again, and the total must still be 13,50: aggregates start
    // afresh with each rendering and do not add up across them.
    const QStringList texts = textsOf(s.layout.render());
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{QStringLiteral("TOTAL 13,50"), QStringLiteral("NÃO É DOCUMENTO FISCAL")}));

    // a roll is one page as long as its bands: title, 2 heads, 4 details, 2 feet, summary, notice
    const Document doc = s.layout.render();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_TRUE(doc.roll);
    // 5 + 8 + 16 + 8 + 4 + 4 = 45 mm. The height of 90 given to the layout does not count on a
    // roll; the bands alone decide the length.
    EXPECT_NEAR(doc.pageSizeMm.height(), 5 + 2 * 4 + 4 * 4 + 2 * 4 + 4 + 4, 1e-6);
}

TEST(Bands, EmptyDataAndCodeThatChangesABandForOnePrinting) {
    SalesLayout s;
    // The columns have the same names as in SalesLayout, because its bands look their values up by
    // column name.
    TableDataSet none({QStringLiteral("Setor"), QStringLiteral("Produto"), QStringLiteral("Valor")});
    s.layout.data = &none;
    // printed even when empty: title and summary, no group bands
    EXPECT_EQ(textsOf(s.layout.render()), (QStringList{QStringLiteral("ITENS VENDIDOS"), QStringLiteral("TOTAL 0,00")}));
    s.layout.printIfEmpty = false;
    // With printIfEmpty off not even the title is printed: the document has no page at all, and
    // the ESC/POS text has no line.
    EXPECT_TRUE(s.layout.render().pages.isEmpty());
    EXPECT_TRUE(escPosText(s.layout).isEmpty());

    // the group header reads its row: the sector changes the caption for that printing only
    SalesLayout t;
    // The hook gets the band about to be printed and the current row. Switching the header off
    // drops that header alone; the sector's detail line, PAO, must still be printed.
    t.layout.groups[0].header.beforePrint = [](Band& b, const Row& r) {
        if (r.text(QStringLiteral("Setor")) == QStringLiteral("PADARIA"))
            b.enabled = false;
    };
    const QStringList texts = textsOf(t.layout.render());
    EXPECT_TRUE(texts.contains(QStringLiteral("== BEBIDAS")));
    EXPECT_FALSE(texts.contains(QStringLiteral("== PADARIA")));
    EXPECT_TRUE(texts.contains(QStringLiteral("PAO")));
}

TEST(Bands, StretchingTextPushesWhatLiesUnderIt) {
    TableDataSet data({QStringLiteral("Obs")});
    data.append({QStringLiteral("uma observação longa que não cabe em uma linha da bobina e continua por várias linhas abaixo")});
    Layout l(QStringLiteral("obs"), QSizeF(40, 50), true);
    l.data = &data;
    l.summary = Band(QStringLiteral("summary"), 10);
    Element& obs = l.summary.field({}, {0, 0, 40, 4}, [](const Row& r) { return r.text(QStringLiteral("Obs")); });
    // The box is declared 4 mm high and grows to the height its wrapped text needs. FIM starts at
    // 5 mm, so 1 mm lies between them before the stretching.
    obs.stretch = true;
    l.summary.label({}, {0, 5, 40, 4}, QStringLiteral("FIM"));
    const Document doc = l.render();
    const Item* fim = nullptr;
    const Item* text = nullptr;
    // The summary band holds just two texts, so the item that is not FIM is the stretched one. The
    // pointers refer to items inside doc and are good as long as doc lives.
    for (const Item& it : doc.pages[0].items) {
        if (it.text == QStringLiteral("FIM"))
            fim = &it;
        else
            text = &it;
    }
    // Stops the test before either pointer is used if one of the items was not drawn.
    ASSERT_TRUE(fim && text);
    EXPECT_GT(text->rect.height(), 4.0);
    // the gap under the text is kept
    EXPECT_NEAR(fim->rect.top(), text->rect.bottom() + 1.0, 1e-6);
    // The band grows by as much as the text does. If the text took 12 mm, it would gain 8: FIM
    // would move from 5 to 13 mm and the roll would be 10 + 8 = 18 mm long.
    EXPECT_NEAR(doc.pageSizeMm.height(), 10 + (text->rect.height() - 4), 1e-6);
}

TEST(Bands, CompositeOnARollIsOneJobOnOnePage) {
    SalesLayout a, b;
    // The two layouts differ in width alone, 79.9 against 80.2 mm, so the test can see that the
    // shared page takes the wider one.
    b.layout.page.setWidth(80.2);
    const Document doc = Composite({&a.layout, &b.layout}).render();
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_DOUBLE_EQ(doc.pageSizeMm.width(), 80.2);
    // The lengths add up. The notice is off here, so each part is 5 + 8 + 16 + 8 + 4 = 41 mm and
    // the joint roll 82 mm.
    EXPECT_NEAR(doc.pageSizeMm.height(), 2 * a.layout.render().pageSizeMm.height(), 1e-6);
    EXPECT_EQ(textsOf(doc).count(QStringLiteral("ITENS VENDIDOS")), 2);
}

namespace {

// The numbers 1 to `rows` on sheets 100 mm high with 10 mm margins, one a line.
Layout numberSheets(TableDataSet& data, int rows) {
    for (int i = 1; i <= rows; ++i)
        data.append({i});
    Layout l(QStringLiteral("lista"), QSizeF(210, 100), false);
    l.topMargin = 10;
    l.bottomMargin = 10;
    // The returned layout points at the caller's table, which must therefore outlive the layout
    // and every rendering of it.
    l.data = &data;
    l.detail = Band(QStringLiteral("detail"), 5);
    l.detail.field({}, {10, 0, 50, 5}, [](const Row& r) { return r.text(QStringLiteral("N")); });
    return l;
}

}  // namespace

TEST(Bands, SheetsRepeatThePageHeadAndNumberTheirPages) {
    TableDataSet data({QStringLiteral("N")});
    // 30 rows at 12 lines a sheet make sheets of 12, 12 and 6 lines, so the last one is only
    // partly filled.
    Layout l = numberSheets(data, 30);
    l.pageHeader = Band(QStringLiteral("pageHeader"), 10);
    l.pageHeader.label({}, {10, 0, 100, 5}, QStringLiteral("LISTA  Página {PAGE}"));
    l.pageFooter = Band(QStringLiteral("pageFooter"), 10);
    l.pageFooter.label({}, {10, 0, 100, 5}, QStringLiteral("rodapé"));
    const Document doc = l.render();
    // 100 - 10 top - 10 head - 10 bottom - 10 foot = 60 mm: 12 lines a page
    ASSERT_EQ(doc.pages.size(), 3);
    for (const Page& p : doc.pages) {
        // The placeholder is still in the page model, since it is replaced only on drawing; the
        // real number is checked in the PDF further down.
        EXPECT_EQ(p.items.first().text, QStringLiteral("LISTA  Página {PAGE}"));
        EXPECT_EQ(p.items.last().text, QStringLiteral("rodapé"));
        // The foot stands at 100 - 10 margin - 10 foot = 80 mm on every sheet, also on the last,
        // where the lines end far above it.
        EXPECT_NEAR(p.items.last().rect.top(), 80, 1e-6);
    }
    // Item 0 is the page head, so item 1 is the sheet's first detail line: row 13, after the 12
    // rows of the first sheet.
    EXPECT_EQ(doc.pages[1].items[1].text, QStringLiteral("13"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    writePdf(doc, pdf);
    // The extracted text is split into pages at form feeds; empty parts, such as one after a
    // closing form feed, are dropped.
    const QStringList pages = reporttest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    // Text extraction may reduce the two blanks of the label to one, so both spellings are
    // accepted.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("LISTA Página 3")) || pages[2].contains(QStringLiteral("LISTA  Página 3")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("30")));
}

// A sheet's title prints once, under the page header of the first sheet
// and above the column heads, which open every later sheet under its header.
TEST(Bands, TheTitleStandsAboveTheColumnHeadsOnTheFirstSheet) {
    TableDataSet data({QStringLiteral("N")});
    // Between the margins a sheet has 80 mm. The first loses 5 + 8 + 5 to page header, title and
    // column heads, leaving 62 mm or 12 lines of 5 mm; the second loses 5 + 5 and has room for 14,
    // enough for the remaining 8 rows.
    Layout l = numberSheets(data, 20);
    l.pageHeader = Band(QStringLiteral("pageHeader"), 5);
    l.pageHeader.label({}, {10, 0, 100, 5}, QStringLiteral("LOJA"));
    l.title = Band(QStringLiteral("title"), 8);
    l.title.label({}, {10, 0, 100, 8}, QStringLiteral("RELATÓRIO"));
    l.columnHeader = Band(QStringLiteral("columnHeader"), 5);
    l.columnHeader.label({}, {10, 0, 100, 5}, QStringLiteral("NÚMERO"));
    const Document doc = l.render();
    ASSERT_EQ(doc.pages.size(), 2);
    QStringList first, second;
    for (const Item& it : doc.pages[0].items)
        first << it.text;
    for (const Item& it : doc.pages[1].items)
        second << it.text;
    EXPECT_EQ(first.mid(0, 4), (QStringList{QStringLiteral("LOJA"), QStringLiteral("RELATÓRIO"), QStringLiteral("NÚMERO"), QStringLiteral("1")}));
    EXPECT_EQ(second.mid(0, 2), (QStringList{QStringLiteral("LOJA"), QStringLiteral("NÚMERO")}));
    EXPECT_FALSE(second.contains(QStringLiteral("RELATÓRIO")));
    // on a roll the same order, once
    Layout roll(QStringLiteral("rolo"), QSizeF(79.9, 60), true);
    // The roll reuses the table and copies of the bands but gets no page header, so its text
    // begins with the title.
    roll.data = &data;
    roll.title = l.title;
    roll.columnHeader = l.columnHeader;
    roll.detail = l.detail;
    const QStringList rolled = textsOf(roll.render());
    EXPECT_EQ(rolled.mid(0, 3), (QStringList{QStringLiteral("RELATÓRIO"), QStringLiteral("NÚMERO"), QStringLiteral("1")}));
}

TEST(Bands, EscPosPutsPositionsIntoColumns) {
    TableDataSet data({QStringLiteral("Cod"), QStringLiteral("Total")});
    data.append({QStringLiteral("789"), raw(Money::fromCents(123456))});
    Layout l(QStringLiteral("cols"), QSizeF(80, 50), true);
    l.data = &data;
    l.title = Band(QStringLiteral("title"), 8);
    TextStyle centred;
    centred.align = Align::Center;
    centred.bold = true;
    l.title.label({}, {0, 0, 80, 4}, QStringLiteral("LOJA"), centred);
    // A rule is given as a rectangle of no height. In the ESC/POS text it becomes a full line of
    // 48 dashes.
    l.title.rule({0, 5, 80, 0});
    l.detail = Band(QStringLiteral("detail"), 4);
    l.detail.field({}, {0, 0, 20, 4}, [](const Row& r) { return r.text(QStringLiteral("Cod")); });
    TextStyle right;
    right.align = Align::Right;
    l.detail.field({}, {50, 0, 30, 4}, [](const Row& r) { return formatMask(r.money(QStringLiteral("Total")), u"###,###,##0.00"); },
                   right);
    // 80 mm map to 48 columns. LOJA, 4 letters centred, starts after (48 - 4) / 2 = 22 blanks. The
    // total's box ends at 80 mm, so its 8 characters end at column 48 and start after 40; the code
    // takes 3 of those, leaving 37 blanks. No blanks follow the last letter of a line.
    EXPECT_EQ(escPosText(l), (QStringList{QString(22, QLatin1Char(' ')) + QStringLiteral("LOJA"), QString(48, QLatin1Char('-')),
                                          QStringLiteral("789") + QString(37, QLatin1Char(' ')) + QStringLiteral("1.234,56")}));
    EscPosWriter w(RollWidth::Mm80);
    l.writeEscPos(w);
    // the bold line is framed by ESC E 1 / ESC E 0
    EXPECT_TRUE(w.bytes().startsWith(QByteArray("\x1B" "E\x01") + QByteArray(22, ' ') + "LOJA\n\x1B" "E" + QByteArray(1, '\0')));
}

TEST(Bands, NumberMasksUseBrazilianSeparators) {
    struct Case {
        Money value;
        const char16_t* mask;
        QString text;
    };
    // numberSeparators gives a reference to shared state, so the old value is kept and put back at
    // the end for the tests that follow. The checks in between are EXPECT, which carry on after a
    // failure, so the restoring line is still reached.
    const NumberSeparators saved = numberSeparators();
    numberSeparators() = NumberSeparators{QLatin1Char('.'), QLatin1Char(',')};  // a workstation in US format
    // Raw 12345678910 is 1234567.891 and prints two decimals. A 0 after the point always prints a
    // digit, while a # drops closing zeros: 2.50 becomes 2,5. Raw 12345 is 1.2345 and rounds up to
    // 1,235. The percent sign is only appended, 12.50 is not multiplied by 100. Leading zeros in
    // the mask pad the number: 7 becomes 007.
    for (const Case& c : {Case{Money::fromRaw(12345678910), u"###,###,##0.00", QStringLiteral("1.234.567,89")},
                          Case{Money::fromCents(50), u"#0.00", QStringLiteral("0,50")},
                          Case{Money::fromCents(1250), u"##0.00%", QStringLiteral("12,50%")},
                          Case{Money::fromCents(250), u"###,###,##0.###", QStringLiteral("2,5")},
                          Case{Money::fromRaw(12345), u"###,###,##0.###", QStringLiteral("1,235")},
                          Case{units(7), u"000", QStringLiteral("007")},
                          Case{Money::fromCents(-123450), u"###,###,##0.00", QStringLiteral("-1.234,50")},
                          Case{Money(), u"###,###,##0.00", QStringLiteral("0,00")},
                          Case{units(1500), u"###,###,##0", QStringLiteral("1.500")}})
        EXPECT_EQ(formatMask(c.value, c.mask), c.text) << QString::fromUtf16(c.mask).toStdString();
    numberSeparators() = saved;
}

// The preview, the print job and the PDF go by the paper's own heading, or
// by the document's label and number, and only without either by the
// layout's name; an explicit title wins over both.
TEST(Bands, DocumentIsTitledByWhatThePaperPrints) {
    TableDataSet data({QStringLiteral("Numnfi")});
    data.append({QStringLiteral("000123")});
    struct Case {
        const char* what;
        std::function<void(Layout&)> build;
        QString title;
    };
    // Adds the document number to the title band; the cases that need a label and a number share
    // it.
    const auto number = [](Layout& l) {
        l.title.field(QStringLiteral("fldNumero"), {20, 0, 20, 4}, [](const Row& r) { return r.text(QStringLiteral("Numnfi")); });
    };
    const QList<Case> cases{
        {"nothing but the name", [](Layout&) {}, QStringLiteral("TfrmRelExemplo")},
        {"the heading label", [](Layout& l) { l.pageHeader.label(QStringLiteral("lblTitulo"), {0, 0, 40, 4}, QStringLiteral("LISTA DE PREÇOS")); },
         QStringLiteral("LISTA DE PREÇOS")},
        {"an empty heading", [](Layout& l) { l.title.label(QStringLiteral("qrlblTitulo"), {0, 0, 40, 4}, QStringLiteral("  ")); },
         QStringLiteral("TfrmRelExemplo")},
        {"a heading field", [](Layout& l) {
             // The heading may be computed: the field's function is run on the data row to get the
             // document's title, not only when the band is printed.
             l.title.field(QStringLiteral("fldTitulo"), {0, 0, 40, 4}, [](const Row& r) { return QStringLiteral("INVOICE - ") + r.text(QStringLiteral("Numnfi")); });
         }, QStringLiteral("INVOICE - 000123")},
        {"label and number", [number](Layout& l) {
             // The title joins label and number with one blank: "VENDA:" and "000123" give "VENDA:
             // 000123".
             l.title.label(QStringLiteral("lblTipoNota"), {0, 0, 20, 4}, QStringLiteral("VENDA:"));
             number(l);
         }, QStringLiteral("VENDA: 000123")},
        {"the heading before the label", [number](Layout& l) {
             l.title.label(QStringLiteral("lblTipoDoc"), {0, 0, 20, 4}, QStringLiteral("TROCA"));
             number(l);
             // The heading is added last and still wins over the label and number before it, so
             // the choice does not depend on the order of the elements.
             l.title.label(QStringLiteral("lblTitulo"), {0, 4, 40, 4}, QStringLiteral("DOCUMENTO DE TROCA"));
         }, QStringLiteral("DOCUMENTO DE TROCA")},
        {"an explicit title", [](Layout& l) {
             // The printed heading also carries a date and time; the explicit title keeps them out
             // of the document's name.
             l.documentTitle = QStringLiteral("MOVIMENTO DE CAIXA");
             l.title.label(QStringLiteral("lblTitulo"), {0, 0, 40, 4}, QStringLiteral("MOVIMENTO DE CAIXA 30/12/2026 10:30"));
         }, QStringLiteral("MOVIMENTO DE CAIXA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new layout because build changes it; only the table is shared.
        Layout l(QStringLiteral("TfrmRelExemplo"), QSizeF(80, 50), true);
        l.data = &data;
        c.build(l);
        EXPECT_EQ(l.render().title.toStdString(), c.title.toStdString());
        // The second layout has neither a heading nor data. A composite must take its title from
        // the first part, even when that is just the first layout's name.
        Layout second(QStringLiteral("TfrmRelOutro"), QSizeF(80, 50), true);
        EXPECT_EQ(Composite({&l, &second}).render().title.toStdString(), c.title.toStdString());
    }
}
