/*
 * Builds the page layouts of the sales documents, from quotes, receipts and exchanges to payment
 * booklets, the sale contract and the agreement invoice. Each public builder starts from a sheet
 * tied to the caller's data set, fills its bands with labels, row fields and aggregates, and
 * returns the layout by value. Text that does not come from a row is left as an empty named label
 * or memo, which the caller finds by name and fills before printing. Those names are therefore the
 * contract between the builders, DropColumns, HidePrices, SetLogo and the callers. The remaining
 * functions format the texts for such labels or adjust a finished layout.
 */
#include "backoffice/sales/documents/PageLayouts.h"

#include "backoffice/sales/documents/LayoutParts.h"

#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/TNucleo.h"

#include <QFileInfo>

using report::Aggregate;
using report::Element;
using report::Layout;
using report::units;

namespace sheetdocs {

namespace {

// Positions and sizes are in millimetres: 10 of margin plus 190 of width leave another 10 on the
// right of a 210 page. Right-aligned parts are placed by the same sum, so changing either constant
// moves or clips them together.
constexpr double X = 10;     // the left margin of the A4 layouts
constexpr double W = 190;    // their printable width

using namespace layoutparts;

const TextStyle Plain = style();
const TextStyle Bold = style(8, true);
const TextStyle Right = style(8, false, Align::Right);
const TextStyle BoldRight = style(8, true, Align::Right);
const TextStyle Centre = style(8, false, Align::Center);
// Item rows print in this smaller size under heads of size 8, which is why a head can need more
// room than the values below it.
const TextStyle Small = style(7);
const TextStyle SmallRight = style(7, false, Align::Right);

// The unit goes into the same text as the number, so a quantity column needs no separate unit
// column and its width has to hold both.
QString quantity(const Row& r)
{
    return fmt(r.money(QStringLiteral("Qtdped")), u"###,###,##0.###") + QLatin1Char(' ') + text(r, QStringLiteral("Undped"));
}
// The item's surcharge less its discount share.
QString discountOrSurcharge(const Row& r)
{
    // The sign tells the two apart: a surcharge of 2 with a discount of 5 prints -3, and a
    // positive figure is a net surcharge.
    return fmt(r.money(QStringLiteral("vlrAcrescimoItem")) - r.money(QStringLiteral("DescItem")));
}
// The note's discount in percent of the list total; 0 when the list total is 0.
QString discountPercent(const Row& r)
{
    const Money table = r.money(QStringLiteral("Vlrtab"));
    // The zero test keeps the division from running on a note without a list total. Multiplying by
    // 100 first means that any rounding in div falls on the percentage itself and not on a ratio
    // that is scaled up afterwards. A discount of 15 on a list total of 200 gives 7.5.
    const Money rate = table.isZero() ? Money() : (r.money(QStringLiteral("Descon")) * 100).div(table);
    return fmt(r.money(QStringLiteral("Descon"))) + QStringLiteral("  ") + fmt(rate, u"##0.00") + QLatin1Char('%');
}

// A caption with an aggregate of the band's rows to its right.
void totalLine(Band& b, double x, double y, const QString& captionName, const QString& caption, const QString& name, Aggregate kind,
               std::function<Money(const Row&)> of, const QString& mask = QStringLiteral("###,###,##0.00"))
{
    // Caption and value take 28 mm each, so the pair is 56 mm wide. itemGroup places it at X +
    // 110, which ends it at X + 166.
    b.label(captionName, {x, y, 28, Ln}, caption, Bold);
    b.aggregate(name, {x + 28, y, 28, Ln}, kind, std::move(of), mask, Right);
}

// A caption with a field of the row to its right.
void valueLine(Band& b, double x, double y, const QString& captionName, const QString& caption, const QString& name,
               std::function<QString(const Row&)> value)
{
    // Same 28 + 28 geometry as totalLine, but the value is read from one row. It suits figures
    // stored on the note, which must not be added up over its items.
    b.label(captionName, {x, y, 28, Ln}, caption, Bold);
    b.field(name, {x + 28, y, 28, Ln}, std::move(value), Right);
}

// Adds an empty wrapping text that grows with its content. The element is returned so that a
// caller can still change it, as DeliveryReceiptA4 does with the style of its promissory text; use
// the reference at once, before adding more to the band.
Element& memo(Band& b, const QString& name, const QRectF& rect)
{
    Element& e = b.label(name, rect, QString(), wrapping(Small));
    e.stretch = true;
    return e;
}

// The note's totals on the right of a summary: "SubTotal", the note's
// discount with its percentage, "Total" and the surcharge (before the total
// when surchargeFirst); with plainDiscount "Desconto" and no surcharge.
enum class Totals { SurchargeFirst, SurchargeLast, PlainDiscount };
// All amounts here are the note's own stored fields and not sums of the printed items, so they
// stay as stored even where the rows add up to something else. Called with x = X + 134, the 56 mm
// lines end exactly at X + 190, the right edge of the printable width.
void noteTotals(Band& s, double x, double y, Totals kind)
{
    valueLine(s, x, y, QStringLiteral("lblSubTotal"), QStringLiteral("SubTotal......:"), QStringLiteral("fldSubTotal"), moneyOf(QStringLiteral("Vlrtab")));
    // This variant leaves early after three lines. It creates lblDesconto and fldDesconto in place
    // of the DescNota pair and has no Acrescimo elements, so a lookup by those names finds nothing
    // in its layouts.
    if (kind == Totals::PlainDiscount) {
        valueLine(s, x, y + Ln, QStringLiteral("lblDesconto"), QStringLiteral("Desconto.....:"), QStringLiteral("fldDesconto"),
                  moneyOf(QStringLiteral("Descon")));
        valueLine(s, x, y + 2 * Ln, QStringLiteral("lblTotalNota"), QStringLiteral("Total..............:"), QStringLiteral("fldTotalNota"),
                  moneyOf(QStringLiteral("Vlrnfi")));
        return;
    }
    // The amount and the percentage share one text and need the full 56 mm, so the caption moves
    // 22 mm to the left of the other captions. Whatever stands to the left of the totals has to
    // end before x - 22.
    s.label(QStringLiteral("lblDescNota"), {x - 22, y + Ln, 22, Ln}, QStringLiteral("Desc.Nota...:"), Bold);
    s.field(QStringLiteral("fldDescNota"), {x, y + Ln, 56, Ln}, discountPercent, Right);
    // Only the third and fourth lines trade places: with SurchargeFirst the surcharge is at y + 2
    // * Ln and the total at y + 3 * Ln, with SurchargeLast the reverse. Both variants are four
    // lines high.
    const double surcharge = kind == Totals::SurchargeFirst ? y + 2 * Ln : y + 3 * Ln;
    const double total = kind == Totals::SurchargeFirst ? y + 3 * Ln : y + 2 * Ln;
    valueLine(s, x, surcharge, QStringLiteral("lblAcrescimo"), QStringLiteral("Acresc.Nota.:"), QStringLiteral("fldAcrescimo"),
              moneyOf(QStringLiteral("Acrescimo")));
    valueLine(s, x, total, QStringLiteral("lblTotalNota"), QStringLiteral("Total..............:"), QStringLiteral("fldTotalNota"),
              moneyOf(QStringLiteral("Vlrnfi")));
}

// "Itens" (the rows) and, with units, "Unds" (their quantities) on the left.
void itemCounts(Band& s, double y, bool units = true)
{
    // The count is one per row whatever the quantity: two rows of 5 and 3 units give 2 here and 8
    // under "Unds".
    s.label({}, {X, y, 22, Ln}, QStringLiteral("Itens........:"), Bold);
    s.aggregate(QStringLiteral("fldItens"), {X + 22, y, 14, Ln}, Aggregate::Count, valueOf(QStringLiteral("Qtdped")), QStringLiteral("###,###,##0"),
                Plain);
    // Layouts that have something else, or the end of the band, directly below the first line pass
    // false; the second line would print over it.
    if (!units)
        return;
    s.label({}, {X, y + Ln, 22, Ln}, QStringLiteral("Unds........:"), Bold);
    s.aggregate(QStringLiteral("fldUnds"), {X + 22, y + Ln, 20, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Qtdped")),
                QStringLiteral("###,###,##0.###"), Plain);
}

// "Pagamento:" and its two memos.
void paymentMemos(Band& s, double y, double width = 44)
{
    // With the default width the memos span X + 22 to X + 66 and X + 67 to X + 111, just short of
    // the "Desc.Nota" caption that noteTotals puts at X + 112. A larger width is possible only
    // where the totals are not beside them.
    s.label({}, {X, y, 22, Ln}, QStringLiteral("Pagamento:"), Bold);
    memo(s, QStringLiteral("mmPag1"), {X + 22, y, width, Ln});
    memo(s, QStringLiteral("mmPag2"), {X + 23 + width, y, width, Ln});
}

// The column heads and the item fields of one column.
struct Column {
    // The name is a suffix and not a full element name: columns derives "lbl" + name for the head
    // and "fld" + name for the value. DropColumns relies on that pair to treat the head and its
    // value as one column.
    QString head, name;
    double width;
    std::function<QString(const Row&)> value;
    bool right = false;
};

// Replaces the column header and the detail band outright, so anything put into them earlier is
// lost; call it before adding extra elements to either. The columns are laid from x to the right
// without gaps, each starting where the previous one ends.
void columns(Layout& l, const QList<Column>& list, double x = X)
{
    Band& h = l.columnHeader;
    h = Band(QStringLiteral("columnHeader"), Ln + 1.6);
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    for (const Column& c : list) {
        // The head and the value get the same x and width. DropColumns depends on this, as it
        // measures the head and applies the result to both bands.
        h.label(c.name.isEmpty() ? QString() : QStringLiteral("lbl") + c.name, {x, 0.5, c.width, Ln}, c.head, c.right ? BoldRight : Bold);
        d.field(c.name.isEmpty() ? QString() : QStringLiteral("fld") + c.name, {x, 0.1, c.width, Ln}, c.value, c.right ? SmallRight : Small);
        x += c.width;
    }
    h.rule({X, Ln + 1.2, W, 0});
}

// Goods and services apart: the group on tpBase with its sub-total and item count.
report::Group itemGroup()
{
    // The group takes the rows' tpBase text as its key, so its sub-total and count restart when
    // that value changes. Only the footer is set up; the group has no header line of its own.
    report::Group g;
    g.name = QStringLiteral("tpBase");
    g.key = fieldOf(QStringLiteral("tpBase"));
    g.footer = Band(QStringLiteral("groupFooter"), Ln + 1.5);
    g.footer.rule({X, 0.3, W, 0});
    // This is a sum over the printed rows, unlike the totals from noteTotals. It has its own
    // "Grupo" names so that a lookup of lblSubTotal or fldSubTotal reaches the note's figure and
    // not this one.
    totalLine(g.footer, X + 110, 0.8, QStringLiteral("lblGrupoSubTotal"), QStringLiteral("SubTotal......:"), QStringLiteral("fldGrupoSubTotal"),
              Aggregate::Sum, valueOf(QStringLiteral("PrecoTotal")));
    g.footer.label({}, {X, 0.8, 22, Ln}, QStringLiteral("Itens........:"), Bold);
    g.footer.aggregate({}, {X + 22, 0.8, 12, Ln}, Aggregate::Count, valueOf(QStringLiteral("Qtdped")), QStringLiteral("###,###,##0"), Plain);
    return g;
}

// Page header's right corner: "Página:" and the page.
void pageNumber(Band& b, const QString& caption = QStringLiteral("Página:"))
{
    // The corner takes the last 30 mm of the width, 15 for the caption and 15 for the number.
    // "{PAGE}" is a placeholder in the label text that the report replaces with the page while
    // printing.
    b.label({}, {X + W - 30, 0, 15, Ln}, caption, Bold);
    b.label({}, {X + W - 15, 0, 15, Ln}, QStringLiteral("{PAGE}"), Right);
}

// The document label with the number, "Emissão:", "Hora:" and "Vendedor:".
void documentLine(Band& b, double y, const QString& label = QStringLiteral("Orçamento:"))
{
    // The label has a name so that a document of another kind can put its own word there, as
    // DeliveryReceiptA4 does. The parts that follow are fitted between fixed positions: 56 + 40
    // ends at 96 before the time at 98, and 98 + 30 ends at 128 before the seller at 130.
    b.label(QStringLiteral("lblTipoNota"), {X, y, 30, Ln}, label, Bold);
    b.field(QStringLiteral("fldNumero"), {X + 30, y, 24, Ln}, fieldOf(QStringLiteral("Numnfi")), Bold);
    captioned(b, X + 56, y, 15, 40, QStringLiteral("Emissão:"), QStringLiteral("fldEmissao"), dateField(QStringLiteral("Dtanfi")));
    captioned(b, X + 98, y, 10, 30, QStringLiteral("Hora:"), QStringLiteral("fldHora"), fieldOf(QStringLiteral("Horven")));
    captioned(b, X + 130, y, 17, 60, QStringLiteral("Vendedor:"), QStringLiteral("fldVendedor"), fieldOf(QStringLiteral("NomFun")));
}

// The four company lines to the right of the logo.
double companyLines(Band& b, double x, double y, const QStringList& names)
{
    // The names given become the names of empty labels, one line each, for the caller to fill with
    // the company's data. The first line is 5 mm high in bold size 10, the others Ln high. The
    // result is the y below the last line.
    bool first = true;
    for (const QString& n : names) {
        // The width stops 32 mm short of the right edge, clear of the 30 mm page number corner.
        // Starting at X + 50 beside a logo leaves 108 mm, starting at X leaves 158.
        b.label(n, {x, y, X + W - 32 - x, first ? 5.0 : Ln}, QString(), first ? style(10, true) : Plain);
        y += first ? 5.0 : Ln;
        first = false;
    }
    return y;
}

const QString kBanner = QStringLiteral("************************************  S E M  V A L O R  F I S C A L ***********************************");

// The common start of the builders: page size, margins and data source. Vertical positions inside
// the bands do not include the margins set here.
Layout sheet(const QString& name, const report::DataSet& data, QSizeF page = QSizeF(210, 297), double top = 10, double bottom = 10)
{
    Layout l(name, page, false);
    // Only the address is kept. The data set must stay alive, at the same place, for as long as
    // the returned layout is previewed or printed.
    l.data = &data;
    l.topMargin = top;
    l.bottomMargin = bottom;
    return l;
}

// The digits of a text laid into a mask of "#" ("###-###-####").
QString digitMask(const QString& text, const QString& mask)
{
    // Drops everything that is not a digit first, so "(212) 555-1234" and "2125551234" both come
    // out as "212-555-1234" in the mask "###-###-####".
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    QString out;
    int i = 0;
    for (QChar c : mask) {
        if (c == QLatin1Char('#')) {
            // Too few digits end the text early. A separator is written only while digits remain,
            // so "212" stays "212" without a trailing dash, and an empty text stays empty.
            if (i >= digits.size())
                break;
            out += digits[i++];
        } else if (i < digits.size()) {
            out += c;
        }
    }
    // Digits beyond the mask are appended and not cut off: eleven digits such as 12125551234 give
    // "121-255-51234".
    return out + digits.mid(i);
}

} // namespace

QString PaymentLine(const QSqlRecord& p)
{
    // The change handed back is taken off, so the line shows what the payment contributed to the
    // note: 100 received with 12.50 of change prints 87.50.
    const Money paid = Money::fromDb(p.value(QStringLiteral("VLRPAG"))) - Money::fromDb(p.value(QStringLiteral("TROCO")));
    return p.value(QStringLiteral("CODOPE")).toString().trimmed() + QStringLiteral(" - ") + p.value(QStringLiteral("Descri")).toString().trimmed()
           + QStringLiteral("  ") + fmt(paid, u"R$ ###,###,##0.00");
}

QString DueDateLine(const QSqlRecord& v)
{
    // A missing due date leaves its place empty between the dash and the amount, so that the
    // conversion and the date format never see a null value.
    const QVariant due = v.value(QStringLiteral("Venc"));
    return v.value(QStringLiteral("Descri")).toString().trimmed() + QStringLiteral(" - ")
           + (due.isNull() ? QString() : db::toDate(due).toString(nucleo::ShortDateFormat())) + QStringLiteral("  ")
           + fmt(Money::fromDb(v.value(QStringLiteral("Valor"))), u"R$ ###,###,##0.00");
}

// Splits the lines over two side-by-side memos so that they read from left to right and then down.
// Three lines a, b, c give "a" and "c" on the left and "b" on the right; an empty list gives two
// empty texts. The odd list is odd counting from one, so it takes the indexes 0, 2, 4.
std::pair<QString, QString> Alternate(const QStringList& lines)
{
    QStringList odd, even;
    for (int i = 0; i < lines.size(); ++i)
        (i % 2 == 0 ? odd : even) << lines[i];
    return {odd.join(QLatin1Char('\n')), even.join(QLatin1Char('\n'))};
}

// Each item's own lots after its number: the document with lots is printed
// to show them, and a line naming the items with nothing after them would
// show none.
QString LotsText(const report::DataSet& invoice)
{
    // Builds one running text such as "Lotes: Item 001: A, B / Item 002: C", meant for the
    // wrapping lblLotes of LotsA4. An item without lots is still listed, with nothing after its
    // colon, and a data set without rows gives just "Lotes:".
    QString out = QStringLiteral("Lotes:");
    for (int i = 0; i < invoice.rowCount(); ++i) {
        const Row r(&invoice, i);
        QStringList lots;
        for (int n = 1; n <= 10; ++n) {
            // The ten lot columns have two-digit suffixes, Lote01 to Lote10, hence the field width
            // of 2 filled with zeros. Blank ones are skipped, so a gap between used columns leaves
            // no empty entry in the list.
            const QString lot = text(r, QStringLiteral("Lote%1").arg(n, 2, 10, QLatin1Char('0')));
            if (!lot.isEmpty())
                lots << lot;
        }
        // Padded to three digits, so item 7 prints as 007; a number with more digits is kept
        // whole.
        const QString item = QString::number(itemnumber::fromDb(r.value(QStringLiteral("Itens")))).rightJustified(3, QLatin1Char('0'));
        out += (i == 0 ? QStringLiteral(" Item ") : QStringLiteral(" / Item ")) + item + QStringLiteral(": ") + lots.join(QStringLiteral(", "));
    }
    return out;
}

// A blank name, a file that does not exist and a file that Qt cannot read as an image all give a
// null image. SetLogo takes that as "leave the layout as it is", so a caller need not tell these
// cases apart unless it wants to warn.
QImage LoadLogo(const QString& fileName)
{
    if (fileName.trimmed().isEmpty() || !QFileInfo::exists(fileName))
        return QImage();
    return QImage(fileName);
}

void SetLogo(Layout& l, const QImage& logo, double maxWidthMm)
{
    // Layouts without an imgLogo, such as LotsA4 and ExchangeA4, pass through unchanged. The null
    // test also guarantees a height above zero for the division below.
    Element* e = l.find(QStringLiteral("imgLogo"));
    if (!e || logo.isNull() || logo.width() <= 0)
        return;
    const double height = e->rect.height();
    // Keeps the height of the box and derives the width from the proportions of the image, up to
    // the limit. In an 18 mm high box a 400 x 200 image becomes 36 mm wide; a 400 x 100 one would
    // need 72 and is held at maxWidthMm. The box height is a double, so the pixel sizes are not
    // divided as integers.
    const double width = std::min(maxWidthMm, height * logo.width() / logo.height());
    e->image = logo;
    e->rect.setWidth(width);
}

// ---------------------------------------------------------------- general document

Layout GeneralA4(const report::DataSet& invoice)
{
    Layout l = sheet(QStringLiteral("TFrmRelOrcamento"), invoice);
    Band& h = l.pageHeader;
    // Assigning a new Band replaces the whole band, so it has to come before any element or child
    // is added. The other builders follow the same order.
    h = Band(QStringLiteral("pageHeader"), 27);
    h.picture(QStringLiteral("imgLogo"), {X, 0, 45, 18}, QImage());
    companyLines(h, X + 50, 0, {QStringLiteral("lblRazsoc"), QStringLiteral("lblCnpj"), QStringLiteral("lblEndereco"), QStringLiteral("lblContato")});
    pageNumber(h);
    documentLine(h, 20.5);
    h.rule({X, 25.5, W, 0});
    // The customer's data sits in a child of the page header, apart from the company and document
    // lines, with its own height of four lines plus the closing rule.
    Band& c = h.child(QStringLiteral("cliente"), 4 * Ln + 2);
    // Joins the plate, the name and an additional customer description into one text. Trimming
    // removes the blank that is left at the end when the description is empty.
    auto customer = [](const Row& r) {
        return (text(r, QStringLiteral("Placa")) + QLatin1Char('-') + text(r, QStringLiteral("Nomcli")) + QLatin1Char(' ')
                + text(r, QStringLiteral("ClienteDesc")))
            .trimmed();
    };
    captioned(c, X, 0.5, 18, 120, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"), customer);
    captioned(c, X + 122, 0.5, 18, 68, QStringLiteral("FANTAS.:"), QStringLiteral("fldFantasia"), fieldOf(QStringLiteral("Nomfan")));
    captioned(c, X, 0.5 + Ln, 18, 90, QStringLiteral("END.:"), QStringLiteral("fldEndereco"),
              [](const Row& r) { return text(r, QStringLiteral("End1")) + QStringLiteral(", ") + text(r, QStringLiteral("Numero")); });
    captioned(c, X + 92, 0.5 + Ln, 12, 48, QStringLiteral("REF.:"), QStringLiteral("fldReferencia"), fieldOf(QStringLiteral("Ref1")));
    captioned(c, X + 142, 0.5 + Ln, 14, 48, QStringLiteral("Bairro:"), QStringLiteral("fldBairro"), fieldOf(QStringLiteral("BaiDados")));
    captioned(c, X, 0.5 + 2 * Ln, 18, 90, QStringLiteral("CIDADE:"), QStringLiteral("fldCidade"),
              [](const Row& r) { return text(r, QStringLiteral("NomeMunic")) + QStringLiteral(" - ") + text(r, QStringLiteral("SiglaUF")); });
    captioned(c, X + 92, 0.5 + 2 * Ln, 12, 48, QStringLiteral("CEP.:"), QStringLiteral("fldCep"), fieldOf(QStringLiteral("Cep1")));
    captioned(c, X + 142, 0.5 + 2 * Ln, 14, 48, QStringLiteral("Fones:"), QStringLiteral("fldFones"), fieldOf(QStringLiteral("Fon1")));
    captioned(c, X, 0.5 + 3 * Ln, 18, 90, QStringLiteral("I.E.:"), QStringLiteral("fldIE"), fieldOf(QStringLiteral("IE1")));
    // Caption and value are separate named elements here, so that the caption can be changed to
    // the kind of document the value holds without touching the value.
    c.label(QStringLiteral("lblDocTipo"), {X + 92, 0.5 + 3 * Ln, 14, Ln}, QStringLiteral("DOC.:"), Bold);
    c.field(QStringLiteral("fldDoc"), {X + 106, 0.5 + 3 * Ln, 84, Ln}, fieldOf(QStringLiteral("Doc")), Plain);
    c.rule({X, 4 * Ln + 1.5, W, 0});

    // The ten widths add up to 190, exactly W. A column can be widened only by as much as another
    // gives up; otherwise the last ones run past the right margin.
    columns(l, {{QStringLiteral("CÓDIGO"), QStringLiteral("Codigo"), 22, fieldOf(QStringLiteral("Codprd"))},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 56, fieldOf(QStringLiteral("Nomlin"))},
                {QStringLiteral("REF."), QStringLiteral("Ref"), 14, fieldOf(QStringLiteral("Reffab"))},
                {QStringLiteral("NCM"), QStringLiteral("NCM"), 14, fieldOf(QStringLiteral("NCM"))},
                {QStringLiteral("MARCA"), QStringLiteral("Marca"), 18, fieldOf(QStringLiteral("MarcaProd"))},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 18, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 14, moneyOf(QStringLiteral("Prcped"), u"#0.00"), true},
                {QStringLiteral("D/A($)"), QStringLiteral("DA"), 12, discountOrSurcharge, true},
                {QStringLiteral("ALIQ%"), QStringLiteral("Aliq"), 8, moneyOf(QStringLiteral("Icms"), u"00.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 14, moneyOf(QStringLiteral("PrecoTotal")), true}});
    l.groups << itemGroup();

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 7 * Ln + 4);
    noteTotals(s, X + 134, 0.5, Totals::SurchargeFirst);
    itemCounts(s, 0.5);
    paymentMemos(s, 0.5 + 2 * Ln);
    s.label(QStringLiteral("lblBanner"), {X, 5 * Ln + 2, W, Ln}, kBanner, style(7, false, Align::Center));

    Band& weights = s.child(QStringLiteral("pesos"), Ln + 1);
    // InfAdicional4 carries the freight text here, which is why the notes below loop over
    // InfAdicional1 to InfAdicional3 only.
    captioned(weights, X, 0.5, 36, 80, QStringLiteral("FRETE POR CONTA DO:"), QStringLiteral("fldFrete"), fieldOf(QStringLiteral("InfAdicional4")));
    weights.label({}, {X + 82, 0.5, 22, Ln}, QStringLiteral("PESO BRUTO:"), Bold);
    // The weights are added up from the rows of the document and do not come from a stored total,
    // so each row has to carry the weight of its full quantity for the sum to be the shipment's.
    weights.aggregate({}, {X + 104, 0.5, 22, Ln}, Aggregate::Sum, valueOf(QStringLiteral("PesoBruto")), QStringLiteral("###,###,##0.000"), Plain);
    weights.label({}, {X + 128, 0.5, 26, Ln}, QStringLiteral("PESO LIQUIDO:"), Bold);
    weights.aggregate({}, {X + 154, 0.5, 22, Ln}, Aggregate::Sum, valueOf(QStringLiteral("PesoLiquido")), QStringLiteral("###,###,##0.000"), Plain);

    Band& notes = s.child(QStringLiteral("observacoes"), 4 * Ln + 1);
    notes.label(QStringLiteral("lblObservacoes"), {X, 0.5, 26, Ln}, QStringLiteral("OBSERVAÇÕES:"), Bold);
    notes.field({}, {X + 26, 0.5, W - 26, Ln}, fieldOf(QStringLiteral("Observacao")), Plain);
    for (int i = 1; i <= 3; ++i)
        notes.field({}, {X + 26, 0.5 + i * Ln, W - 26, Ln}, fieldOf(QStringLiteral("InfAdicional%1").arg(i)), Plain);

    Band& delivery = s.child(QStringLiteral("entrega"), 3 * Ln + 1);
    delivery.label({}, {X, 0.5, 40, Ln}, QStringLiteral("DADOS PARA ENTREGA:"), Bold);
    captioned(delivery, X, 0.5 + Ln, 20, 100, QStringLiteral("ENDEREÇO:"), QStringLiteral("fldEndEntrega"), fieldOf(QStringLiteral("EndEntrega")));
    captioned(delivery, X + 102, 0.5 + Ln, 12, 88, QStringLiteral("REF.:"), QStringLiteral("fldRefEntrega"), fieldOf(QStringLiteral("RefEntrega")));
    captioned(delivery, X, 0.5 + 2 * Ln, 20, 100, QStringLiteral("BAIRRO:"), QStringLiteral("fldBaiEntrega"), fieldOf(QStringLiteral("BaiEntrega")));
    // The delivery charge starts hidden, and despite its name fldTaxa is a label without text, not
    // bound to a row. To print it, a caller has to set its text and make both elements visible.
    delivery.label(QStringLiteral("lblTaxa"), {X + 102, 0.5 + 2 * Ln, 30, Ln}, QStringLiteral("TX DE ENTREGA:"), Bold).visible = false;
    delivery.label(QStringLiteral("fldTaxa"), {X + 132, 0.5 + 2 * Ln, 30, Ln}, QString(), Right).visible = false;

    Band& dues = s.child(QStringLiteral("vencimentos"), Ln + 1);
    dues.label({}, {X, 0.5, 24, Ln}, QStringLiteral("VENCIMENTOS:"), Bold);
    // Two memos side by side, made to take the two halves that Alternate returns for the due date
    // lines.
    memo(dues, QStringLiteral("mmVenc1"), {X + 24, 0.5, 60, Ln});
    memo(dues, QStringLiteral("mmVenc2"), {X + 86, 0.5, 60, Ln});

    Band& sign = s.child(QStringLiteral("assinatura"), 16);
    // The band is switched on but its four labels start hidden, so no signature or date line
    // prints until a caller makes them visible. Each line and the word below it are separate
    // elements and must be shown together.
    sign.enabled = true;
    sign.label(QStringLiteral("lblAssinaturaLinha"), {X, 8, 90, Ln}, QStringLiteral("________________________________________"), Centre).visible = false;
    sign.label(QStringLiteral("lblAssinatura"), {X, 8 + Ln, 90, Ln}, QStringLiteral("ASSINATURA"), Centre).visible = false;
    sign.label(QStringLiteral("lblDataLinha"), {X + 110, 8, 60, Ln}, QStringLiteral("____/____/______"), Centre).visible = false;
    sign.label(QStringLiteral("lblData"), {X + 110, 8 + Ln, 60, Ln}, QStringLiteral("DATA"), Centre).visible = false;
    return l;
}

// Hides the dropped columns, closes the gaps and gives the freed width to one column, so the table
// keeps its total width. In GeneralA4, dropping Ref and NCM (14 each) and widening Descricao takes
// it from 56 to 84, and Marca still starts at X + 106. Pass all names in one call: a later call
// does not skip cells hidden earlier and would reserve their space again.
void DropColumns(Layout& l, const QStringList& dropped, const QString& widened)
{
    double extra = 0;
    // Measures the heads only, as columns gives a head and its value the same width. A name that
    // is not in the layout adds nothing.
    for (const QString& name : dropped)
        if (const Element* e = l.find(QStringLiteral("lbl") + name))
            extra += e->rect.width();
    for (Band* band : {&l.columnHeader, &l.detail}) {
        const QString prefix = band == &l.columnHeader ? QStringLiteral("lbl") : QStringLiteral("fld");
        QList<Element*> cells;
        // Rules and other non-text elements stay where they are, and so does text without the
        // expected prefix. The loop takes pointers into the band's own list, so nothing may be
        // added to the band until the cells have been moved.
        for (Element& e : band->elements)
            if (e.kind == Element::Text && e.name.startsWith(prefix))
                cells << &e;
        std::sort(cells.begin(), cells.end(), [](const Element* a, const Element* b) { return a->rect.left() < b->rect.left(); });
        if (cells.isEmpty())
            continue;
        // Starts at the leftmost cell even when that one is dropped, so the next remaining column
        // moves into its place at the left margin.
        double x = cells.first()->rect.left();
        for (Element* e : cells) {
            // Both prefixes are three letters long, so the rest is the column name as given to
            // columns. If the widened name is itself dropped or does not exist, the freed width
            // goes to no column and the table ends further left.
            const QString name = e->name.mid(3);
            if (dropped.contains(name)) {
                e->visible = false;
                continue;
            }
            e->rect.moveLeft(x);
            if (name == widened)
                e->rect.setWidth(e->rect.width() + extra);
            x += e->rect.width();
        }
    }
}

// Unlike DropColumns, this leaves the space of the hidden elements empty and moves nothing. Names
// that a layout lacks are skipped, so one list serves layouts with different totals. The list is
// matched by exact name: a price element added under a new name has to be added here too.
void HidePrices(Layout& l)
{
    for (const char* name : {"lblPreco", "fldPreco", "lblDA", "fldDA", "lblTotalItem", "fldTotalItem", "lblGrupoSubTotal", "fldGrupoSubTotal",
                             "lblSubTotal", "fldSubTotal", "lblDescNota", "fldDescNota", "lblTotalNota", "fldTotalNota"})
        if (Element* e = l.find(QString::fromLatin1(name)))
            e->visible = false;
}

// ---------------------------------------------------------------- with lots

Layout LotsA4(const report::DataSet& invoice)
{
    // The title has its own line across the page and there is no logo, so the company lines start
    // at the left margin. The code and description columns read Codlin and Desprd, where GeneralA4
    // reads Codprd and Nomlin, and the price has four decimals.
    Layout l = sheet(QStringLiteral("TfrmRelOrcamentocomLote"), invoice);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 36);
    companyLines(h, X, 0, {QStringLiteral("lblRazsoc"), QStringLiteral("lblEndereco"), QStringLiteral("lblCnpj")});
    pageNumber(h);
    h.label(QStringLiteral("lblTitulo"), {X, 14, W, 6}, QStringLiteral("ORÇAMENTO DE VENDA"), style(11, true, Align::Center));
    documentLine(h, 21);
    captioned(h, X, 21 + Ln, 16, 110, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")));
    captioned(h, X, 21 + 2 * Ln, 16, 90, QStringLiteral("END.:"), QStringLiteral("fldEndereco"), fieldOf(QStringLiteral("End1")));
    captioned(h, X + 92, 21 + 2 * Ln, 12, 48, QStringLiteral("REF.:"), QStringLiteral("fldReferencia"), fieldOf(QStringLiteral("Ref1")));
    captioned(h, X + 142, 21 + 2 * Ln, 14, 48, QStringLiteral("Bairro:"), QStringLiteral("fldBairro"), fieldOf(QStringLiteral("BaiDados")));
    columns(l, {{QStringLiteral("CÓDIGO"), QStringLiteral("Codigo"), 22, fieldOf(QStringLiteral("Codlin"))},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 72, fieldOf(QStringLiteral("Desprd"))},
                {QStringLiteral("MARCA"), QStringLiteral("Marca"), 20, fieldOf(QStringLiteral("MarcaProd"))},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 20, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 16, moneyOf(QStringLiteral("Prcped"), u"#0.0000"), true},
                {QStringLiteral("D/A($)"), QStringLiteral("DA"), 12, discountOrSurcharge, true},
                {QStringLiteral("ALIQ%"), QStringLiteral("Aliq"), 10, moneyOf(QStringLiteral("Icms"), u"00.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 18, moneyOf(QStringLiteral("PrecoTotal")), true}});
    Band& s = l.summary;
    // the payment memo's first line inside the band, so that its further
    // lines push the lots line down
    s = Band(QStringLiteral("summary"), 7 * Ln + 2);
    // Three signature blocks 64 mm apart and 60 wide, the last ending at X + 188. They start
    // hidden, yet the notes below begin at 2 * Ln + 1 in either case, so showing them moves
    // nothing.
    for (int i = 0; i < 3; ++i) {
        const QString names[] = {QStringLiteral("LIBERAÇÃO"), QStringLiteral("CONFERENTE"), QStringLiteral("RECEBIMENTO")};
        s.label(QStringLiteral("lblLinhaAssina%1").arg(i + 1), {X + i * 64, 0.5, 60, Ln}, QStringLiteral("___________________"), Centre).visible = false;
        s.label(QStringLiteral("lblAssina%1").arg(i + 1), {X + i * 64, 0.5 + Ln, 60, Ln}, names[i], Centre).visible = false;
    }
    s.label({}, {X, 2 * Ln + 1, 26, Ln}, QStringLiteral("OBSERVAÇÕES:"), Bold);
    for (int i = 1; i <= 3; ++i)
        s.field({}, {X + 26, 2 * Ln + 1 + (i - 1) * Ln, 104, Ln}, fieldOf(QStringLiteral("InfAdicional%1").arg(i)), Plain);
    // Without the units line, because the payments start one line further down, at 6 * Ln + 1, and
    // would be overprinted by it.
    itemCounts(s, 5 * Ln + 1, false);
    noteTotals(s, X + 134, 2 * Ln + 1, Totals::SurchargeLast);
    // The four lines of totals end at 6 * Ln + 1, where the payments begin. With nothing beside
    // them, the memos can be 80 wide and reach X + 183.
    paymentMemos(s, 6 * Ln + 1, 80);
    // A child band of its own keeps the lots below the summary however far the payment memos grow.
    // The text is a placeholder to be replaced by that of LotsText, and it stretches because the
    // lots of many items take several lines.
    Band& lots = s.child(QStringLiteral("lotes"), Ln + 1);
    lots.enabled = true;
    Element& e = lots.label(QStringLiteral("lblLotes"), {X, 0.5, W, Ln}, QStringLiteral("Lotes:"), wrapping(Small));
    e.stretch = true;
    return l;
}

// ---------------------------------------------------------------- parts quote

// The customer and its vehicle under the document line, from y: five
// lines; the top of the last.
double customerAndVehicle(Band& h, double y)
{
    // The running y is moved down four times, so the value returned is the top of the fifth line,
    // which is already in use. A caller that wants to add a line must go down by one more Ln, as
    // PartsQuoteA4 does.
    captioned(h, X, y, 18, 120, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"),
              [](const Row& r) { return text(r, QStringLiteral("Codcli")) + QLatin1Char('-') + text(r, QStringLiteral("Nomcli")); });
    captioned(h, X + 122, y, 14, 68, QStringLiteral("DOC.:"), QStringLiteral("fldDoc"), fieldOf(QStringLiteral("Doc")));
    y += Ln;
    captioned(h, X, y, 18, 90, QStringLiteral("END.:"), QStringLiteral("fldEndereco"),
              [](const Row& r) { return text(r, QStringLiteral("End1")) + QStringLiteral(", ") + text(r, QStringLiteral("Numero")); });
    captioned(h, X + 92, y, 14, 48, QStringLiteral("Bairro:"), QStringLiteral("fldBairro"), fieldOf(QStringLiteral("BaiDados")));
    captioned(h, X + 142, y, 14, 48, QStringLiteral("Fones:"), QStringLiteral("fldFones"), fieldOf(QStringLiteral("Fon1")));
    y += Ln;
    captioned(h, X, y, 18, 90, QStringLiteral("CIDADE:"), QStringLiteral("fldCidade"),
              [](const Row& r) { return text(r, QStringLiteral("NomeMunic")) + QStringLiteral(" - ") + text(r, QStringLiteral("SiglaUF")); });
    captioned(h, X + 92, y, 14, 48, QStringLiteral("CEP.:"), QStringLiteral("fldCep"), fieldOf(QStringLiteral("Cep1")));
    captioned(h, X + 142, y, 14, 48, QStringLiteral("I.E.:"), QStringLiteral("fldIE"), fieldOf(QStringLiteral("IE1")));
    y += Ln;
    captioned(h, X, y, 16, 44, QStringLiteral("PLACA:"), QStringLiteral("fldPlaca"),
              [](const Row& r) { return text(r, QStringLiteral("Placa")) + QLatin1Char('-') + text(r, QStringLiteral("Uf_Placa")); });
    captioned(h, X + 46, y, 16, 46, QStringLiteral("MARCA:"), QStringLiteral("fldMarcaVeiculo"), fieldOf(QStringLiteral("MarcaVeiculo")));
    captioned(h, X + 94, y, 18, 50, QStringLiteral("MODELO:"), QStringLiteral("fldModeloVeiculo"), fieldOf(QStringLiteral("ModeloVeiculo")));
    captioned(h, X + 146, y, 12, 44, QStringLiteral("COR:"), QStringLiteral("fldCorVeiculo"), fieldOf(QStringLiteral("CorVeiculo")));
    y += Ln;
    captioned(h, X, y, 16, 44, QStringLiteral("COMB.:"), QStringLiteral("fldCombustivel"), fieldOf(QStringLiteral("CombustivelVeiculo")));
    captioned(h, X + 46, y, 16, 46, QStringLiteral("KM:"), QStringLiteral("fldKm"), fieldOf(QStringLiteral("Kmveiculo")));
    captioned(h, X + 94, y, 18, 50, QStringLiteral("ANO:"), QStringLiteral("fldAno"), [](const Row& r) {
        return text(r, QStringLiteral("AnoModeloVeiculo")) + QStringLiteral(" / ") + text(r, QStringLiteral("AnoFabricacaoVeiculo"));
    });
    return y;
}

// The page header of the logo, the page, the document line and the
// customer and vehicle lines, lines high; the top of the last line.
double customerAndVehicleHeader(Band& h, int lines)
{
    // The count includes the document line: one for it and five for the customer and vehicle make
    // six, the number AddedItemsA4 passes. A layout that adds lines of its own has to ask for
    // more, or they fall outside the band.
    h = Band(QStringLiteral("pageHeader"), 20 + lines * Ln + 2);
    h.picture(QStringLiteral("imgLogo"), {X, 0, 45, 18}, QImage());
    pageNumber(h);
    documentLine(h, 20);
    return customerAndVehicle(h, 20 + Ln);
}


// The location is computed by the caller's function for each printed row, since it is not read
// from a field here. The function is kept inside the layout, so whatever it refers to must live
// until printing has ended.
Layout PartsQuoteA4(const report::DataSet& invoice, std::function<QString(const Row&)> location)
{
    Layout l = sheet(QStringLiteral("TfrmRelOrcamentoPecas"), invoice);
    Band& h = l.pageHeader;
    // Eight lines cover the six of the shared header, the notes line added below and one to spare.
    double y = customerAndVehicleHeader(h, 8);
    y += Ln;
    h.label({}, {X, y, 26, Ln}, QStringLiteral("OBSERVAÇÕES:"), Bold);
    // The three notes are joined into a single line to save height in a header that repeats on the
    // pages. Empty notes at either end vanish through the trimming; an empty one in the middle
    // leaves two blanks.
    h.field({}, {X + 26, y, W - 26, Ln}, [](const Row& r) {
        return QStringList{text(r, QStringLiteral("InfAdicional1")), text(r, QStringLiteral("InfAdicional2")), text(r, QStringLiteral("InfAdicional3"))}
            .join(QLatin1Char(' '))
            .trimmed();
    }, Plain);
    columns(l, {{QStringLiteral("CÓDIGO"), QStringLiteral("Codigo"), 22, fieldOf(QStringLiteral("Codprd"))},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 52, fieldOf(QStringLiteral("Desprd"))},
                {QStringLiteral("EXECUTOR"), QStringLiteral("Executor"), 16, fieldOf(QStringLiteral("idExecutor"))},
                {QStringLiteral("LOCALIZAÇÃO"), QStringLiteral("Local"), 22, std::move(location)},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 18, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 16, moneyOf(QStringLiteral("Prcped"), u"#0.00"), true},
                {QStringLiteral("D/A($)"), QStringLiteral("DA"), 12, discountOrSurcharge, true},
                {QStringLiteral("ICMS%"), QStringLiteral("Aliq"), 12, moneyOf(QStringLiteral("Icms"), u"00.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 20, moneyOf(QStringLiteral("PrecoTotal")), true}});
    l.groups << itemGroup();
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 7 * Ln + 4);
    noteTotals(s, X + 134, 0.5, Totals::SurchargeLast);
    itemCounts(s, 0.5);
    paymentMemos(s, 0.5 + 2 * Ln);
    s.label(QStringLiteral("lblBanner"), {X, 5 * Ln + 2, W, Ln},
            QStringLiteral("*******************************  S E M  V A L O R  F I S C A L ******************************"),
            style(7, false, Align::Center));
    // The signature labels are visible from the start and have no names, unlike those of
    // GeneralA4, so a caller can switch them only through the band.
    Band& sign = s.child(QStringLiteral("assinatura"), 16);
    sign.label({}, {X, 8, 90, Ln}, QStringLiteral("___________________"), Centre);
    sign.label({}, {X, 8 + Ln, 90, Ln}, QStringLiteral("ASSINATURA"), Centre);
    sign.label({}, {X + 110, 8, 60, Ln}, QStringLiteral("____/____/______"), Centre);
    sign.label({}, {X + 110, 8 + Ln, 60, Ln}, QStringLiteral("DATA"), Centre);
    return l;
}

// ---------------------------------------------------------------- added items, 80 columns

Layout AddedItemsA4(const report::DataSet& items, std::function<QString(const Row&)> location)
{
    // The data set is expected to hold just the added items, as nothing here filters rows. There
    // are no note totals in the summary, because the note's stored figures cover all its items;
    // the sub-totals of itemGroup add up the rows that are printed.
    Layout l = sheet(QStringLiteral("TfrmRelItensAd80"), items);
    customerAndVehicleHeader(l.pageHeader, 6);
    columns(l, {{QStringLiteral("CÓDIGO"), QStringLiteral("Codigo"), 22, fieldOf(QStringLiteral("Codprd"))},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 58, fieldOf(QStringLiteral("Desprd"))},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 20, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 18, moneyOf(QStringLiteral("Prcped"), u"#0.00"), true},
                {QStringLiteral("DESC."), QStringLiteral("Desc"), 14, moneyOf(QStringLiteral("DescItem"), u"#0.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 20, moneyOf(QStringLiteral("PrecoTotal")), true},
                {QStringLiteral("LOCALIZAÇÃO"), QStringLiteral("Local"), 22, std::move(location)},
                {QStringLiteral("EXECUTOR"), QStringLiteral("Executor"), 16, fieldOf(QStringLiteral("idExecutor"))}});
    l.groups << itemGroup();
    // The summary has room for just the banner and the line that explains why these items are
    // printed apart.
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 2 * Ln + 2);
    s.label(QStringLiteral("lblBanner"), {X, 0.5, W, Ln},
            QStringLiteral("*******************************  S E M  V A L O R  F I S C A L ******************************"),
            style(7, false, Align::Center));
    s.label(QStringLiteral("lblItensAdicionados"), {X, 1 + Ln, W, Ln}, QStringLiteral("ITENS ADICIONADOS APÓS A NOTA SER FECHADA"),
            style(8, true, Align::Center));
    return l;
}

// ---------------------------------------------------------------- commercial invoice

Layout CommercialInvoiceA4(const report::DataSet& invoice)
{
    // The layout for buyers abroad, with captions in English and amounts in US$. Prices come from
    // PrecoVenda2 and not from Prcped as in the quotes, and the description is the item's
    // ObsLinha.
    Layout l = sheet(QStringLiteral("TFrmRelInvoice"), invoice);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 20 + 6 * Ln + 4);
    h.picture(QStringLiteral("imgLogo"), {X, 0, 45, 18}, QImage());
    h.field(QStringLiteral("fldTitulo"), {X + 50, 0, 100, 6}, [](const Row& r) { return QStringLiteral("COMMERCIAL INVOICE - ") + text(r, QStringLiteral("Numnfi")); },
            style(11, true));
    h.field(QStringLiteral("fldData"), {X + 50, 7, 60, Ln}, [](const Row& r) { return QStringLiteral("Date: ") + dateOf(r, QStringLiteral("Dtanfi")); }, Plain);
    pageNumber(h, QStringLiteral("Page: "));
    const double y = 20;
    h.label({}, {X, y, 90, Ln}, QStringLiteral("EXPORTER"), Bold);
    h.label({}, {X + 96, y, 94, Ln}, QStringLiteral("RECIPIENT"), Bold);
    // The three lists run in parallel: entry i of the captions heads both sides, with an empty
    // label on the exporter's side and a row field on the recipient's. A line added to one list
    // needs an entry in the others and a higher loop limit.
    const QStringList captions{QStringLiteral("NAME:"), QStringLiteral("Address:"), QStringLiteral("City, State, Zip / Country"), QStringLiteral("Phone:")};
    const QStringList exporter{QStringLiteral("lblExpNome"), QStringLiteral("lblExpEndereco"), QStringLiteral("lblExpCidade"), QStringLiteral("lblExpFone")};
    const QList<std::function<QString(const Row&)>> recipient{
        fieldOf(QStringLiteral("Nomcli")),
        [](const Row& r) { return text(r, QStringLiteral("Numero")) + QLatin1Char(' ') + text(r, QStringLiteral("End1")); },
        fieldOf(QStringLiteral("Ref1")),
        [](const Row& r) { return digitMask(text(r, QStringLiteral("Fon1")), QStringLiteral("###-###-####")); }};
    for (int i = 0; i < 4; ++i) {
        const double top = y + (i + 1) * Ln;
        h.label({}, {X, top, 40, Ln}, captions[i], Bold);
        h.label(exporter[i], {X + 40, top, 54, Ln}, QString(), Plain);
        h.label({}, {X + 96, top, 40, Ln}, captions[i], Bold);
        h.field({}, {X + 136, top, 54, Ln}, recipient[i], Plain);
    }
    h.label({}, {X, y + 5 * Ln + 1, W, Ln}, QStringLiteral("PACKAGE INFORMATION"), style(8, true, Align::Center));
    // One function gives both the line amount and what the grand total adds up, so the two cannot
    // drift apart: 2.5 units at 4 give 10 in the row and add 10 to the total. The note's stored
    // totals are not used, as they need not be in this price.
    const auto line = [](const Row& r) { return r.money(QStringLiteral("Qtdped")).mul(r.money(QStringLiteral("PrecoVenda2"))); };
    columns(l, {{QStringLiteral("CODE"), QStringLiteral("Codigo"), 26, fieldOf(QStringLiteral("Codprd"))},
                {QStringLiteral("COMMODITY DESCRIPTION"), QStringLiteral("Descricao"), 76, fieldOf(QStringLiteral("ObsLinha"))},
                {QStringLiteral("QTY/UNT."), QStringLiteral("Qtd"), 28,
                 [](const Row& r) { return fmt(r.money(QStringLiteral("Qtdped")), u"###,###,###,##0.000") + QLatin1Char(' ') + text(r, QStringLiteral("Undped")); },
                 true},
                {QStringLiteral("PRICE"), QStringLiteral("Preco"), 30, moneyOf(QStringLiteral("PrecoVenda2"), u"US$ ###,###,###,##0.000"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 30, [line](const Row& r) { return fmt(line(r), u"US$ ###,###,###,##0.000"); }, true}});
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 40);
    s.rule({X, 0.3, W, 0});
    s.label({}, {X + 76, 1, 26, Ln}, QStringLiteral("Total:"), Bold);
    s.aggregate(QStringLiteral("fldTotalQtd"), {X + 102, 1, 20, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Qtdped")),
                QStringLiteral("###,###,###,##0.000"), Right);
    s.field({}, {X + 123, 1, 8, Ln}, fieldOf(QStringLiteral("Undped")), Plain);
    s.aggregate(QStringLiteral("fldTotalGeral"), {X + 150, 1, 40, Ln}, Aggregate::Sum, line, QStringLiteral("US$ ###,###,###,##0.000"), Right);
    s.label({}, {X, 8, W, Ln}, QStringLiteral("I declare all the information contained in this invoice to be true and correct"), Plain);
    s.label({}, {X, 24, 90, Ln}, QStringLiteral("________________________________________"), Centre);
    s.label({}, {X, 24 + Ln, 90, Ln}, QStringLiteral("Signature of shipper / exporter"), Centre);
    s.label({}, {X + 110, 24, 40, Ln}, QStringLiteral("____/____/______"), Centre);
    s.label({}, {X + 110, 24 + Ln, 40, Ln}, QStringLiteral("Date"), Centre);
    return l;
}

// ---------------------------------------------------------------- butcher quote

Layout ButcherQuoteLetter(const report::DataSet& invoice)
{
    // Letter paper, 215.9 x 279.4 mm, with the same X as the A4 layouts. The wider sheet is what
    // lets the weight grid and the totals go a little beyond X + W.
    Layout l = sheet(QStringLiteral("TfrmRelOrcamentoFrigorifico1"), invoice, QSizeF(215.9, 279.4));
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 20 + 4 * Ln + 2);
    h.picture(QStringLiteral("imgLogo"), {X, 0, 45, 18}, QImage());
    pageNumber(h);
    documentLine(h, 20);
    captioned(h, X, 20 + Ln, 18, 100, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")));
    captioned(h, X + 102, 20 + Ln, 16, 88, QStringLiteral("FANTAS:"), QStringLiteral("fldFantasia"), fieldOf(QStringLiteral("Nomfan")));
    captioned(h, X, 20 + 2 * Ln, 18, 80, QStringLiteral("END.:"), QStringLiteral("fldEndereco"), fieldOf(QStringLiteral("End1")));
    h.label({}, {X + 82, 20 + 2 * Ln, 10, Ln}, QStringLiteral("Num:"), Bold);
    // Despite the "fld" prefix, this and fldBairro below are empty labels and not bound to the
    // row; they stay blank unless the caller sets their text.
    h.label(QStringLiteral("fldNumeroEndereco"), {X + 92, 20 + 2 * Ln, 20, Ln}, QString(), Plain);
    h.label({}, {X + 114, 20 + 2 * Ln, 14, Ln}, QStringLiteral("Bairro"), Bold);
    h.label(QStringLiteral("fldBairro"), {X + 128, 20 + 2 * Ln, 62, Ln}, QString(), Plain);
    captioned(h, X, 20 + 3 * Ln, 18, 80, QStringLiteral("REF.:"), QStringLiteral("fldReferencia"), fieldOf(QStringLiteral("Ref1")));
    captioned(h, X + 82, 20 + 3 * Ln, 14, 50, QStringLiteral("Fones:"), QStringLiteral("fldFones"), fieldOf(QStringLiteral("Fon1")));
    h.field(QStringLiteral("fldDoc"), {X + 134, 20 + 3 * Ln, 56, Ln}, fieldOf(QStringLiteral("Doc")), Plain);

    // a group per product: its pieces one by one, then the grid of their weights
    report::Group g;
    // The group is keyed on the description, so neighbouring rows with the same Desprd fall
    // together even if their codes differ. The footer's hook compares the same field; change the
    // two together, or the grid will show pieces of another group.
    g.name = QStringLiteral("produto");
    g.key = fieldOf(QStringLiteral("Desprd"));
    g.header = Band(QStringLiteral("groupHeader"), Ln + 1.5);
    g.header.field({}, {X, 0.5, 110, Ln}, fieldOf(QStringLiteral("Desprd")), Bold);
    g.header.field({}, {X + 110, 0.5, 40, Ln}, moneyOf(QStringLiteral("Prcped"), u"R$ ###,##0.00"), BoldRight);
    g.header.field({}, {X + 155, 0.5, 40, Ln}, fieldOf(QStringLiteral("MarcaProd")), Plain);
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln);
    d.field({}, {X + 20, 0, 30, Ln}, moneyOf(QStringLiteral("Qtdped"), u"###,##0.000"), SmallRight);
    d.field({}, {X + 55, 0, 30, Ln}, moneyOf(QStringLiteral("PrecoTotal"), u"###,##0.00"), SmallRight);
    d.field({}, {X + 90, 0, 15, Ln}, fieldOf(QStringLiteral("Undped")), Small);
    // The height of one grid row. It is used for the initial size and again by the hook below, so
    // that the weights and the band grow in the same steps.
    const double cell = units(20);
    g.footer = Band(QStringLiteral("groupFooter"), cell + units(20));
    // Ten cells at steps of 19.5 mm, each holding one grid column as lines of text. Stretching is
    // off because the hook sets their height itself; growing on their own as well would upset the
    // totals placed below them.
    for (int c = 0; c < 10; ++c)
        g.footer.label(QStringLiteral("grdPeso%1").arg(c + 1), {X + c * 19.5, 0.5, 19, cell}, QString(), wrapping(SmallRight)).stretch = false;
    g.footer.label(QStringLiteral("lblQtdPecas"), {X, cell, 30, Ln}, QString(), Bold);
    g.footer.label(QStringLiteral("lblPesoMedio"), {X + 32, cell, 20, Ln}, QStringLiteral("Peso Médio:"), Bold);
    g.footer.aggregate(QStringLiteral("fldPesoMedio"), {X + 52, cell, 22, Ln}, Aggregate::Avg, valueOf(QStringLiteral("Qtdped")),
                       QStringLiteral("###,##0.000"), Right);
    g.footer.label(QStringLiteral("lblPesoTotal"), {X + 78, cell, 20, Ln}, QStringLiteral("Peso Total:"), Bold);
    g.footer.aggregate(QStringLiteral("fldPesoTotal"), {X + 98, cell, 22, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Qtdped")),
                       QStringLiteral("###,##0.000"), Right);
    g.footer.label(QStringLiteral("lblTotalProduto"), {X + 124, cell, 14, Ln}, QStringLiteral("Total:"), Bold);
    g.footer.aggregate(QStringLiteral("fldTotalProduto"), {X + 138, cell, 22, Ln}, Aggregate::Sum, valueOf(QStringLiteral("PrecoTotal")),
                       QStringLiteral("###,##0.00"), Right);
    const report::DataSet* data = &invoice;
    // Runs before each group footer prints and rebuilds the grid from the rows. Text and sizes are
    // set outright and never added to, so a product with few pieces after one with many gets a
    // small band again. The data set is held by address and must outlive the layout.
    g.footer.beforePrint = [data, cell](Band& b, const Row& last) {
        // the pieces of the product: the rows of its description up to this one
        const QString product = text(last, QStringLiteral("Desprd"));
        // Walks back from the group's last row while the description stays the same, stopping at
        // row 0. Only adjacent rows are found, so the data has to be ordered by product for a
        // product to get one complete grid.
        int first = last.index();
        while (first > 0 && text(Row(data, first - 1), QStringLiteral("Desprd")) == product)
            --first;
        QStringList column[10];
        int pieces = 0;
        // Deals the weights out along the rows: pieces 1 to 10 fill the first line of the ten
        // columns and piece 11 goes below piece 1.
        for (int r = first; r <= last.index(); ++r, ++pieces)
            column[pieces % 10] << fmt(Row(data, r).money(QStringLiteral("Qtdped")), u"###,##0.00");
        // Rounds up to whole grid rows: 10 pieces need 1 row, 11 need 2, 23 need 3. With 23 pieces
        // the first three columns hold three weights and the other seven hold two.
        const int rows = std::max(1, (pieces + 9) / 10);
        b.height = rows * cell + units(20);
        for (int c = 0; c < 10; ++c) {
            // The result is used without a test, so the names grdPeso1 to grdPeso10 and
            // lblQtdPecas must match those created above.
            Element* e = b.find(QStringLiteral("grdPeso%1").arg(c + 1));
            e->text = column[c].join(QLatin1Char('\n'));
            e->rect.setHeight(rows * cell);
        }
        b.find(QStringLiteral("lblQtdPecas"))->text = QStringLiteral("Qtd: ") + QString::number(pieces);
        // the totals at the band's bottom edge
        for (Element& e : b.elements)
            if (!e.name.startsWith(QLatin1String("grdPeso")))
                e.rect.moveTop(b.height - Ln - 0.3);
    };
    // The group is copied into the layout here, so its bands and the hook have to be complete
    // before this line; later changes to g would have no effect.
    l.groups << g;

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 44);
    const QStringList signs{QStringLiteral("CONFERENTE"), QStringLiteral("MOTORISTA"), QStringLiteral("CLIENTE"), QStringLiteral("DATA")};
    const QStringList lines{QStringLiteral("___________________"), QStringLiteral("___________________"),
                            QStringLiteral("_________________________"), QStringLiteral("____/____/_________")};
    for (int i = 0; i < 4; ++i) {
        s.label({}, {X + i * 49, 10, 47, Ln}, lines[i], Centre);
        s.label({}, {X + i * 49, 10 + Ln, 47, Ln}, signs[i], Centre);
    }
    s.label({}, {X, 20, 14, Ln}, QStringLiteral("Itens:"), Bold);
    // Shows the highest item number and not the number of rows: rows with item numbers 1, 2 and 5
    // print 5.
    s.aggregate(QStringLiteral("fldItens"), {X + 14, 20, 14, Ln}, Aggregate::Max,
                [](const Row& r) { return Money::fromUnits(itemnumber::fromDb(r.value(QStringLiteral("Itens")))); }, QStringLiteral("###,##0"), Plain);
    s.label({}, {X, 20 + Ln, 14, Ln}, QStringLiteral("Peso:"), Bold);
    s.aggregate(QStringLiteral("fldPeso"), {X + 14, 20 + Ln, 24, Ln}, Aggregate::Sum, valueOf(QStringLiteral("Qtdped")), QStringLiteral("###,##0.000"),
                Plain);
    // Ends at X + 196, which fits because the sheet is Letter; the A4 layouts use X + 134.
    noteTotals(s, X + 140, 20, Totals::PlainDiscount);
    s.label({}, {X, 34, 26, Ln}, QStringLiteral("VENCIMENTOS:"), Bold);
    // A single memo each for due dates and payments, so these take the lines joined in one text
    // and not the pair made by Alternate.
    memo(s, QStringLiteral("mmVenc"), {X + 26, 34, 70, Ln});
    s.label({}, {X + 100, 34, 24, Ln}, QStringLiteral("PAGAMENTO"), Bold);
    memo(s, QStringLiteral("mmPag"), {X + 124, 34, 70, Ln});
    return l;
}

// ---------------------------------------------------------------- exchange

Layout ExchangeA4(const report::DataSet& invoice)
{
    // The title is empty and must be set by the caller. The last column prints entsai for each
    // row, which tells the goods coming in from those going out, as both stand in the same list.
    Layout l = sheet(QStringLiteral("TfrmRelTroca"), invoice);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 21 + 3 * Ln + 2);
    companyLines(h, X, 0, {QStringLiteral("lblRazsoc"), QStringLiteral("lblEndereco"), QStringLiteral("lblCnpj")});
    h.label(QStringLiteral("lblTitulo"), {X, 14, W, 6}, QString(), style(11, true, Align::Center));
    documentLine(h, 21);
    captioned(h, X, 21 + Ln, 16, 110, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")));
    captioned(h, X, 21 + 2 * Ln, 16, 90, QStringLiteral("END.:"), QStringLiteral("fldEndereco"), fieldOf(QStringLiteral("End1")));
    captioned(h, X + 92, 21 + 2 * Ln, 12, 48, QStringLiteral("REF.:"), QStringLiteral("fldReferencia"), fieldOf(QStringLiteral("Ref1")));
    captioned(h, X + 142, 21 + 2 * Ln, 14, 48, QStringLiteral("Bairro:"), QStringLiteral("fldBairro"), fieldOf(QStringLiteral("BaiDados")));
    columns(l, {{QStringLiteral("CÓDIGO"), QStringLiteral("Codigo"), 24, fieldOf(QStringLiteral("Codprd"))},
                {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 60, fieldOf(QStringLiteral("Desprd"))},
                {QStringLiteral("MARCA"), QStringLiteral("Marca"), 18, fieldOf(QStringLiteral("MarcaProd"))},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 20, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 16, moneyOf(QStringLiteral("Prcped"), u"#0.0000"), true},
                {QStringLiteral("DESC%"), QStringLiteral("Desc"), 12, moneyOf(QStringLiteral("DescItem"), u"##0.00"), true},
                {QStringLiteral("ALIQ%"), QStringLiteral("Aliq"), 10, moneyOf(QStringLiteral("Icms"), u"##0.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 20, moneyOf(QStringLiteral("PrecoTotal")), true},
                {QStringLiteral("E/S"), QStringLiteral("ES"), 10, fieldOf(QStringLiteral("entsai")), true}});
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 4 * Ln + 2);
    s.label({}, {X, 0.5, 26, Ln}, QStringLiteral("OBSERVAÇÕES:"), Bold);
    for (int i = 1; i <= 3; ++i)
        s.field({}, {X + 26, 0.5 + (i - 1) * Ln, 100, Ln}, fieldOf(QStringLiteral("InfAdicional%1").arg(i)), Plain);
    // The count stands on the fourth and last line of the band, below the three notes, so there is
    // no room for the units.
    itemCounts(s, 0.5 + 3 * Ln, false);
    noteTotals(s, X + 134, 0.5, Totals::PlainDiscount);
    return l;
}

// ---------------------------------------------------------------- delivery receipt

Layout DeliveryReceiptA4(const report::DataSet& invoice)
{
    // The summary is the main part of this layout: totals, payments, due dates, the notices, the
    // promissory text and the signature follow each other down the page. The price column reads
    // Prcven, where the quotes read Prcped.
    Layout l = sheet(QStringLiteral("TFrmRelReciboEntrega"), invoice);
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 20 + 3 * Ln + 2);
    h.picture(QStringLiteral("imgLogo"), {X, 0, 45, 18}, QImage());
    pageNumber(h);
    documentLine(h, 20);
    // documentLine has just created this label with its default word, so the lookup cannot fail
    // here; it would if the label were renamed there.
    h.find(QStringLiteral("lblTipoNota"))->text = QStringLiteral("VENDA:");
    captioned(h, X, 20 + Ln, 18, 130, QStringLiteral("CLIENTE:"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")));
    captioned(h, X + 132, 20 + Ln, 14, 58, QStringLiteral("Fones:"), QStringLiteral("fldFones"), fieldOf(QStringLiteral("Fon1")));
    captioned(h, X, 20 + 2 * Ln, 18, 130, QStringLiteral("END.:"), QStringLiteral("fldEndereco"), [](const Row& r) {
        return text(r, QStringLiteral("End1")) + QStringLiteral(", ") + text(r, QStringLiteral("Numero")) + QStringLiteral(" Bairro: ")
               + text(r, QStringLiteral("Baidados")) + QStringLiteral(" - ") + text(r, QStringLiteral("NomeMunic")) + QLatin1Char('/')
               + text(r, QStringLiteral("SiglaUF"));
    });
    captioned(h, X + 132, 20 + 2 * Ln, 14, 58, QStringLiteral("REF.:"), QStringLiteral("fldReferencia"), fieldOf(QStringLiteral("Ref1")));
    columns(l, {{QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), 92, fieldOf(QStringLiteral("Desprd"))},
                {QStringLiteral("QTD/UND."), QStringLiteral("Qtd"), 24, quantity},
                {QStringLiteral("PREÇO"), QStringLiteral("Preco"), 20, moneyOf(QStringLiteral("Prcven"), u"#0.00"), true},
                {QStringLiteral("DESC%"), QStringLiteral("Desc"), 14, moneyOf(QStringLiteral("DescItem"), u"##0.00"), true},
                {QStringLiteral("ALIQ%"), QStringLiteral("Aliq"), 14, moneyOf(QStringLiteral("Icms"), u"00.00"), true},
                {QStringLiteral("TOTAL"), QStringLiteral("TotalItem"), 26, moneyOf(QStringLiteral("PrecoTotal")), true}});
    l.groups << itemGroup();
    Band& s = l.summary;
    // The height is not known yet. The blocks below are placed with a running y, and the band gets
    // its height from it at the end, so a line added in between moves all that follows.
    s = Band(QStringLiteral("summary"), 0);
    noteTotals(s, X + 134, 0.5, Totals::PlainDiscount);
    itemCounts(s, 0.5);
    // Starts below the three lines of the plain totals and the two lines of counts. The payments
    // and then the due dates are given three line heights each before the next block.
    double y = 0.5 + 3 * Ln + 1;
    paymentMemos(s, y);
    y += 3 * Ln;
    s.label({}, {X, y, 26, Ln}, QStringLiteral("VENCIMENTOS:"), Bold);
    memo(s, QStringLiteral("mmVenc1"), {X + 26, y, 60, Ln});
    memo(s, QStringLiteral("mmVenc2"), {X + 88, y, 60, Ln});
    y += 3 * Ln;
    s.label({}, {X, y, 26, Ln}, QStringLiteral("OBSERVAÇÕES:"), Bold);
    y += Ln + 1;
    for (const QString& notice : {QStringLiteral("Confira a mercadoria. Não aceitamos reclamações posteriores."),
                                  QStringLiteral("Recebi em perfeita ordem os produtos constantes neste comprovante de entrega."),
                                  QStringLiteral("Após o Vencimento será cobrado multa e juros por dia de atraso")}) {
        s.label({}, {X, y, W, Ln}, notice, Plain);
        y += Ln;
    }
    y += 1;
    // The text is supplied by the caller and printed in the normal size, not the small one a memo
    // starts with. The replacement style has to be a wrapping one too, or a long text would stay
    // on one line. The 12 mm added afterwards are the space to sign in.
    memo(s, QStringLiteral("lblPromissoria"), {X, y, W, 2 * Ln}).style = wrapping(Plain);
    y += 2 * Ln + 12;
    s.label({}, {X, y, 100, Ln}, QStringLiteral("________________________________________"), Centre);
    s.label({}, {X + 120, y, 50, Ln}, QStringLiteral("____/____/______"), Centre);
    // The signer's name and document are left empty for the caller, below the line they belong to.
    s.label(QStringLiteral("lblAssinaNome"), {X, y + Ln, 100, Ln}, QString(), Centre);
    s.label({}, {X + 120, y + Ln, 50, Ln}, QStringLiteral("DATA"), Centre);
    s.label(QStringLiteral("lblAssinaDoc"), {X, y + 2 * Ln, 100, Ln}, QString(), Centre);
    // Has to stay last: y is the top of the signature block, whose three lines are added here.
    // Elements placed further down need this sum raised.
    s.height = y + 3 * Ln + 1;
    return l;
}

// ---------------------------------------------------------------- payment booklets

namespace {

// Two halves side by side, the second's element names ending in "2".
void halves(Band& d, const std::function<void(Band&, double, const QString&)>& half)
{
    // Both halves are drawn from the same row, so each instalment prints twice on one strip. The
    // left one starts at 5 mm and the right one at 105; each is 88 wide and the dividing rule is
    // at 102. A label that the caller fills has to be filled in both, for instance lblCliente and
    // lblCliente2.
    half(d, X - 5, QString());
    half(d, X + 95, QStringLiteral("2"));
    // The rules are measured from the band's height, so the band must have its final height before
    // halves is called.
    d.rule({X + 92, 1, 0, d.height - 2}, 0.1);
    d.rule({X - 5, d.height - 0.5, W + 10, 0}, 0.1);
}

Layout booklet(const QString& name, const report::DataSet& instalments)
{
    // Margins of 5 instead of 10 make room for more strips on a page and match the halves, which
    // reach from 5 to 205 mm across.
    Layout l = sheet(name, instalments, QSizeF(210, 297), 5, 5);
    l.documentTitle = QStringLiteral("Carnê");
    return l;
}

} // namespace

Layout BookletA4(const report::DataSet& instalments)
{
    Layout l = booklet(QStringLiteral("TfrmRelCarne"), instalments);
    Band& d = l.detail;
    // With 287 mm left between the margins, at most six strips of 42 mm fit on a page (252 mm); a
    // seventh would need 294.
    d = Band(QStringLiteral("detail"), 42);
    halves(d, [](Band& b, double x, const QString& n) {
        // The lambda adds the suffix to the names of the labels the caller fills. Captions and row
        // fields have no name, as they are the same in both halves and need no later access.
        b.label(QStringLiteral("lblEmpresa") + n, {x, 1, 88, 5}, QString(), style(9, true));
        b.label(QStringLiteral("lblCnpj") + n, {x, 6, 88, Ln}, QString(), Plain);
        b.label({}, {x, 6 + Ln, 16, Ln}, QStringLiteral("Cliente:"), Bold);
        b.label(QStringLiteral("lblCliente") + n, {x + 16, 6 + Ln, 72, Ln}, QString(), Plain);
        b.label({}, {x, 6 + 2 * Ln, 26, Ln}, QStringLiteral("Nr. do Carnê:"), Bold);
        b.label(QStringLiteral("lblCarne") + n, {x + 26, 6 + 2 * Ln, 62, Ln}, QString(), Plain);
        const double y = 6 + 3 * Ln + 1;
        b.label({}, {x, y, 18, Ln}, QStringLiteral("PARC."), Bold);
        b.label({}, {x + 20, y, 30, Ln}, QStringLiteral("VENCTO."), Bold);
        b.label({}, {x + 52, y, 36, Ln}, QStringLiteral("VALOR"), BoldRight);
        b.field({}, {x, y + Ln, 18, Ln}, fieldOf(QStringLiteral("NumParc")), Plain);
        b.field({}, {x + 20, y + Ln, 30, Ln}, dateField(QStringLiteral("Venc")), Plain);
        b.field({}, {x + 52, y + Ln, 36, Ln}, moneyOf(QStringLiteral("Valor")), Right);
        b.label({}, {x, y + 3 * Ln, 44, Ln}, QStringLiteral("Juros:___________"), Plain);
        b.label({}, {x + 44, y + 3 * Ln, 44, Ln}, QStringLiteral("Pago:___________"), Plain);
    });
    return l;
}

Layout DetailedBookletA4(const report::DataSet& instalments)
{
    Layout l = booklet(QStringLiteral("TfrmRelCarneDetalhado"), instalments);
    Band& d = l.detail;
    // At most five strips fit on a page: six of 48 mm would need 288 mm, one more than the 287
    // between the margins. A slightly lower band would change the count.
    d = Band(QStringLiteral("detail"), 48);
    halves(d, [](Band& b, double x, const QString& n) {
        b.label(QStringLiteral("lblEmpresa") + n, {x, 1, 88, 5}, QString(), style(9, true));
        double y = 6;
        // Three empty company lines whose names are built from the list and the half's suffix,
        // such as lblFones and lblFones2.
        for (const char* name : {"lblCnpjIe", "lblEndereco", "lblFones"}) {
            b.label(QString::fromLatin1(name) + n, {x, y, 88, Ln}, QString(), Small);
            y += Ln;
        }
        b.label({}, {x, y, 16, Ln}, QStringLiteral("CLIENTE:"), Bold);
        b.label(QStringLiteral("lblCliente") + n, {x + 16, y, 72, Ln}, QString(), Plain);
        y += Ln + 1;
        const QStringList heads{QStringLiteral("VENDA"), QStringLiteral("EMISSÃO"), QStringLiteral("VENDEDOR")};
        const QStringList names{QStringLiteral("lblVenda"), QStringLiteral("lblEmissao"), QStringLiteral("lblVendedor")};
        // Three columns at steps of 30 mm and 28 wide, so the last ends at 88, the width of the
        // half. Each head is fixed and the value below it is a named label, since sale, date and
        // seller are the same for all instalments.
        for (int i = 0; i < 3; ++i) {
            b.label({}, {x + i * 30, y, 28, Ln}, heads[i], Bold);
            b.label(names[i] + n, {x + i * 30, y + Ln, 28, Ln}, QString(), Plain);
        }
        y += 2 * Ln + 1;
        b.label({}, {x, y, 18, Ln}, QStringLiteral("PARC."), Bold);
        b.label({}, {x + 20, y, 30, Ln}, QStringLiteral("VENCIMENTO"), Bold);
        b.label({}, {x + 52, y, 36, Ln}, QStringLiteral("VALOR"), BoldRight);
        b.field({}, {x, y + Ln, 18, Ln}, fieldOf(QStringLiteral("NumParc")), Plain);
        b.field({}, {x + 20, y + Ln, 30, Ln}, dateField(QStringLiteral("Venc")), Plain);
        b.field({}, {x + 52, y + Ln, 36, Ln}, moneyOf(QStringLiteral("Valor")), Right);
    });
    return l;
}

// ---------------------------------------------------------------- sale contract

Layout SaleContractA4(const report::DataSet& rows)
{
    // The instalments are the detail rows in the middle of the text: the opening and the first
    // clause stand in the title band, the table follows, and the remaining clauses and signatures
    // are in the summary and its child bands. The wording is not here; each paragraph is an empty
    // stretching label for the caller to fill.
    Layout l = sheet(QStringLiteral("TfrmRelContratoVenda"), rows, QSizeF(210, 297), 5, 5);
    const TextStyle paragraph = wrapping(style(8.5));
    Band& t = l.title;
    t = Band(QStringLiteral("title"), 0);
    t.label(QStringLiteral("lblTitulo"), {X, 0, W, 6}, QStringLiteral("CONTRATO DE VENDA DE MERCADORIA COM RESERVA DE DOMÍNIO"), style(11, true, Align::Center));
    t.label(QStringLiteral("lblAbertura"), {X, 8, W, Ln}, QString(), paragraph).stretch = true;
    t.label(QStringLiteral("lblClausula1"), {X, 8 + Ln + 2, W, Ln}, QString(), paragraph).stretch = true;
    // Computed for paragraphs of a single line: the first clause ends at 8 + 2 * Ln + 2 and the
    // heads follow 3 mm below. Longer paragraphs grow when printing and push the heads down.
    const double heads = 8 + 2 * Ln + 5;
    t.label({}, {X, heads, 50, Ln}, QStringLiteral("Duplicata"), Bold);
    t.label({}, {X + 50, heads, 50, Ln}, QStringLiteral("Valor"), Bold);
    t.label({}, {X + 100, heads, 50, Ln}, QStringLiteral("Data do Vencimento"), Bold);
    t.height = heads + Ln + 1;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln);
    d.field({}, {X, 0, 50, Ln}, fieldOf(QStringLiteral("duplicata")), Plain);
    // Printed as the text it already is, without a money mask, so the rows have to bring the
    // amount formatted.
    d.field({}, {X + 50, 0, 50, Ln}, fieldOf(QStringLiteral("valor")), Plain);
    d.field({}, {X + 100, 0, 50, Ln}, dateField(QStringLiteral("Venc")), Plain);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), Ln + 3);
    s.label(QStringLiteral("lblClausula2"), {X, 2, W, Ln}, QString(), paragraph).stretch = true;
    // Clauses 3 to 15 get a band each, so that one can grow over several lines, or be switched
    // off, without leaving a gap or running into its neighbour. Clause 2 stands in the summary
    // itself. The number is part of both the band's and the label's name, so a caller can fill
    // them in a loop.
    for (int n = 3; n <= 15; ++n) {
        Band& c = s.child(QStringLiteral("clausula%1").arg(n), Ln + 2);
        c.enabled = true;
        c.label(QStringLiteral("lblClausula%1").arg(n), {X, 1, W, Ln}, QString(), paragraph).stretch = true;
    }
    Band& close = s.child(QStringLiteral("fechamento"), 30);
    close.enabled = true;
    close.label(QStringLiteral("lblLocalData"), {X, 3, W, Ln}, QString(), style(8.5, false, Align::Right));
    close.label({}, {X, 20, 100, Ln}, QStringLiteral("________________________________________"), Centre);
    close.label(QStringLiteral("lblAssinaCliente"), {X, 20 + Ln, 100, Ln}, QString(), Centre);
    // The guarantor's signature is apart from the buyer's and comes last, so a contract without a
    // guarantor can switch this band off and nothing else moves.
    Band& guarantor = s.child(QStringLiteral("avalista"), 22);
    guarantor.enabled = true;
    guarantor.label({}, {X, 10, 100, Ln}, QStringLiteral("________________________________________"), Centre);
    guarantor.label({}, {X, 10 + Ln, 100, Ln}, QStringLiteral("AVALISTA"), Centre);
    guarantor.label(QStringLiteral("lblAvalista"), {X, 10 + 2 * Ln, 100, Ln}, QString(), Centre);
    return l;
}

// ---------------------------------------------------------------- agreement invoice

Layout AgreementInvoiceA4(const report::DataSet& invoices, bool withDueDate)
{
    Layout l = sheet(QStringLiteral("TfrmrelFaturaConvenio"), invoices);
    // This layout has its own margin and width, 5 + 200 + 5 = 210, and passes x0 to columns; X and
    // W do not apply to the elements placed here.
    constexpr double x0 = 5, w0 = 200;
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 6 + 5 * Ln + 2);
    h.label(QStringLiteral("lblEmpresa"), {x0, 0, w0, 6}, QString(), style(11, true, Align::Center));
    h.label(QStringLiteral("lblTitulo"), {x0, 6, w0, Ln}, QStringLiteral("Relatório de Vendas por Cliente"), style(9, true, Align::Center));
    h.label(QStringLiteral("lblLinha1"), {x0, 6 + Ln, w0, Ln}, QStringLiteral("VENCIMENTO EM: "), Plain);
    h.label(QStringLiteral("lblLinha2"), {x0, 6 + 2 * Ln, w0, Ln}, QStringLiteral("FECHAMENTO EM:"), Plain);
    h.label(QStringLiteral("lblLinha3"), {x0, 6 + 3 * Ln, w0, Ln}, QString(), Plain);
    h.label({}, {x0, 6 + 4 * Ln, 14, Ln}, QStringLiteral("Cliente"), Bold);
    h.field(QStringLiteral("fldCliente"), {x0 + 14, 6 + 4 * Ln, 150, Ln},
            [](const Row& r) { return text(r, QStringLiteral("codass")) + QStringLiteral(" - ") + text(r, QStringLiteral("nomass")); }, Plain);
    // These seven columns take 176 of the 200 mm. The optional one of 22 brings them to 198, so it
    // fits without narrowing the others.
    QList<Column> list{{QStringLiteral("Pedido"), QStringLiteral("Pedido"), 20, fieldOf(QStringLiteral("numnfi"))},
                       {QStringLiteral("Emissão"), QStringLiteral("Emissao"), 22, dateField(QStringLiteral("dtanfi"))},
                       {QStringLiteral("Requisição"), QStringLiteral("Requisicao"), 22, fieldOf(QStringLiteral("Numreq"))},
                       {QStringLiteral("Matrícula"), QStringLiteral("Matricula"), 22, fieldOf(QStringLiteral("codmat"))},
                       {QStringLiteral("Nome"), QStringLiteral("Nome"), 50, fieldOf(QStringLiteral("nomcli"))},
                       {QStringLiteral("Valor Parc."), QStringLiteral("Valor"), 22, moneyOf(QStringLiteral("vlrpag")), true},
                       {QStringLiteral("Parcela"), QStringLiteral("Parcela"), 18,
                        [](const Row& r) { return text(r, QStringLiteral("Parc")) + QLatin1Char('/') + text(r, QStringLiteral("Totparc")); }, true}};
    // Appended at the end, so the other columns keep their places whether or not the due date is
    // printed.
    if (withDueDate)
        list << Column{QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), 22, dateField(QStringLiteral("Dataven")), true};
    columns(l, list, x0);
    report::Group g;
    g.name = QStringLiteral("cliente");
    // The total restarts when the customer's name changes. Two neighbouring customers with the
    // same name would therefore share one total.
    g.key = fieldOf(QStringLiteral("Nomcli"));
    g.footer = Band(QStringLiteral("groupFooter"), Ln + 1.5);
    g.footer.label({}, {x0 + 110, 0.5, 24, Ln}, QStringLiteral("Total"), Bold);
    g.footer.aggregate({}, {x0 + 134, 0.5, 22, Ln}, Aggregate::Sum, valueOf(QStringLiteral("vlrpag")), QStringLiteral("###,###,##0.00"), Right);
    l.groups << g;
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 3 * Ln + 3);
    s.rule({x0, 0.5, w0, 0});
    s.label({}, {x0 + 100, 1, 34, Ln}, QStringLiteral("Total do Período"), Bold);
    // The figures of the period are not added up here. The sub-total, the discount with its title
    // and the amount to pay arrive as finished texts from the caller, who has to keep them in line
    // with the rows listed above.
    s.label(QStringLiteral("lblSubTotal"), {x0 + 134, 1, 30, Ln}, QString(), Right);
    s.label(QStringLiteral("lblDescTitulo"), {x0 + 100, 1 + Ln, 34, Ln}, QString(), Bold);
    s.label(QStringLiteral("lblDesconto"), {x0 + 134, 1 + Ln, 30, Ln}, QString(), Right);
    s.label({}, {x0 + 100, 1 + 2 * Ln, 34, Ln}, QStringLiteral("Total a Pagar:"), Bold);
    s.label(QStringLiteral("lblTotal"), {x0 + 134, 1 + 2 * Ln, 30, Ln}, QString(), BoldRight);
    Band& f = l.pageFooter;
    f = Band(QStringLiteral("pageFooter"), Ln + 1);
    // The date is fixed as text when the layout is built, so a preview left open past midnight
    // still prints the day on which it was opened.
    f.label({}, {x0, 0.5, 100, Ln}, QDate::currentDate().toString(nucleo::ShortDateFormat()), Small);
    f.label({}, {x0 + w0 - 40, 0.5, 40, Ln}, QStringLiteral("Página {PAGE}"), SmallRight);
    return l;
}

}  // namespace sheetdocs
