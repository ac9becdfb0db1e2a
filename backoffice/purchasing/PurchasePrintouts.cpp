/*
 * Lays out purchase notes and lists of notes as report documents, from query rows that are already
 * loaded. The builders work alike: a BandFlow gets a callback that draws the page header,
 * flow.place reserves the height of the next band, returns its page and sets y, and the texts are
 * drawn at fixed millimetre offsets from y. Totals are gathered in the loop that draws the rows
 * and printed in bands after it. The note layouts take the note's own fields from the first row,
 * which carries them beside its product.
 */
#include "backoffice/purchasing/PurchasePrintouts.h"

#include "core/Db.h"
#include "core/Money.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/TNucleo.h"
#include "report/Bands.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchaseprint {

namespace {

// Null counts as zero. A field the record does not have reads as an invalid QVariant, which is
// null too, so an empty record gives zero amounts instead of failing; the note layouts count on
// this when there are no rows.
Money amount(const QSqlRecord& r, const QString& field)
{
    const QVariant v = r.value(field);
    return v.isNull() ? Money() : Money::fromDb(v);
}
QString date(const QVariant& v) { return db::toDate(v).toString(u"dd/MM/yyyy"_s); }
// Null and text that is not a number both count as not set, since toInt gives 0 for such text.
bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

// The styles shared by all layouts. Numbers and their captions use the right-aligned pair, so that
// the digits line up under the end of the caption.
const report::TextStyle plain = report::textStyle(7);
const report::TextStyle bold = report::textStyle(7, true);
const report::TextStyle right = report::textStyle(7, false, report::Align::Right);
const report::TextStyle boldRight = report::textStyle(7, true, report::Align::Right);
const report::TextStyle heading = report::textStyle(12, true, report::Align::Center);

// The due dates of a list row: "Venctos.=>" and each of the first six with a value.
QString dueDatesText(const QSqlRecord& r)
{
    // The label is there even when no instalment has a value, so the caller decides beforehand
    // whether the line is wanted. An instalment with a zero or negative value is passed over
    // together with its date.
    QString text = u"Venctos.=>"_s;
    for (int n = 1; n <= 6; ++n) {
        const Money v = amount(r, u"VVenc"_s + QString::number(n));
        if (v > Money())
            text += u"  "_s + r.value(u"DVenc"_s + QString::number(n)).toString() + u" - "_s + v.format(u"###,###,##0.00");
    }
    return text;
}

} // namespace

// The order matters: a cancelled note reads "CANC." even when its Cupom flag is set as well.
// ListLayout::General compares the result with "CONF." to decide on a date column, so a changed
// text has to be changed there too.
QString StatusText(const QSqlRecord& note)
{
    if (flag(note.value(u"Cancelado"_s)))
        return u"CANC."_s;
    if (flag(note.value(u"Cupom"_s)))
        return u"CONF."_s;
    return u"PEND."_s;
}

// One product per row, then the summary with the note's totals, the weights if wanted, and the due
// dates. showCost and showSale switch whole columns: each test stands at the caption, at the cell
// and at the total, and the three have to agree or figures appear without a heading.
report::Document NoteLayout::Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"NOTA DE COMPRA - "_s + number;
    // The note's fields repeat on the rows, so the first one is enough. With no rows an empty
    // record stands in, and the page comes out with its labels, blank texts and zero amounts.
    const QSqlRecord head = rows.isEmpty() ? QSqlRecord() : rows.first();
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 7}, doc.title, heading);
        p.text({150, top + 7, 50, 4}, u"Página {PAGE}"_s, right);
        p.text({150, top + 11, 50, 4}, printed.toString(u"dd/MM/yyyy"_s), right);
        // the company's and the supplier's blocks alike: identity, address, phones
        const auto party = [&](double y, const QString& suffix) {
            // The suffix picks the party: v("CNPJ") reads CNPJEmp for the company and CNPJForn for
            // the supplier. A new field in this block therefore needs both columns in the query.
            const auto v = [&](const QString& name) { return head.value(name + suffix).toString().trimmed(); };
            // An empty number stays empty and does not go through the formatter.
            const auto phone = [](const QString& digits) { return digits.isEmpty() ? QString() : TNucleo::FormatPhone11(digits); };
            p.text({10, y, 190, 4},
                   u"CNPJ: "_s + TNucleo::FormatCnpj(v(u"CNPJ"_s)) + u"  IE: "_s + v(u"IE"_s) + u"  Telefone: "_s
                       + phone(v(u"Fone"_s)) + u" "_s + phone(v(u"Fax"_s)) + u"  Email: "_s + v(u"Email"_s),
                   plain);
            p.text({10, y + 4, 190, 4},
                   u"Endereço: "_s + v(u"End"_s) + u"  Numero: "_s + v(u"Num"_s) + u"  Bairro: "_s + v(u"Bairro"_s) + u"  Cidade: "_s
                       + v(u"Cidade"_s) + u"  Estado: "_s + v(u"Estado"_s) + u"  CEP: "_s + v(u"CEP"_s),
                   plain);
        };
        p.text({10, top + 7, 130, 4}, u"EMPRESA: "_s + head.value(u"Empresa"_s).toString(), bold);
        party(top + 11, u"Emp"_s);
        p.text({10, top + 20, 190, 4}, u"Fornecedor: "_s + head.value(u"Fornecedor"_s).toString(), bold);
        party(top + 24, u"Forn"_s);
        p.text({10, top + 33, 90, 4}, u"Data da Nota: "_s + date(head.value(u"Dtanfi"_s)), plain);
        p.text({100, top + 33, 100, 4}, u"N.Nota Fornecedor: "_s + head.value(u"NumeroNF"_s).toString(), plain);
        // The captions sit 38 below the top and their rule at 42.5. The 44 returned at the end
        // reaches just past the rule; a line added to the header has to move both.
        const double h = top + 38;
        p.text({10, h, 8, 4}, u"Item"_s, bold);
        p.text({18, h, 20, 4}, u"Código"_s, bold);
        p.text({38, h, 60, 4}, u"Descrição"_s, bold);
        p.text({98, h, 22, 4}, u"Referência"_s, bold);
        p.text({120, h, 14, 4}, u"QTD."_s, boldRight);
        if (showCost) {
            p.text({134, h, 16, 4}, u"Custo"_s, boldRight);
            p.text({182, h, 18, 4}, u"Total"_s, boldRight);
        }
        // The margin relates cost to sale, so it shows only when both are allowed. Its column lies
        // between cost and sale and stays blank otherwise; the other columns do not move.
        if (showCost && showSale)
            p.text({150, h, 16, 4}, u"Mrg."_s, boldRight);
        if (showSale)
            p.text({166, h, 16, 4}, u"Venda"_s, boldRight);
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 44.0;
    });
    Money quantity, costTotal, saleTotal;
    double y = 0;
    for (const QSqlRecord& r : rows) {
        // y is set by place and holds for this band alone. Drawing has to use the page returned
        // here, because the band may have gone to a new page.
        report::Page& p = flow.place(4.5, y);
        const Money q = amount(r, u"Qtdped"_s);
        p.text({10, y, 8, 4}, QString::number(amount(r, u"ITENS"_s).units()), plain);
        p.text({18, y, 20, 4}, r.value(u"Codprd"_s).toString(), plain);
        p.text({38, y, 60, 4}, r.value(u"Desprd"_s).toString(), plain);
        p.text({98, y, 22, 4}, r.value(u"Reffab"_s).toString(), plain);
        p.text({120, y, 14, 4}, q.format(u"###,##0.###") + u" "_s + r.value(u"Undped"_s).toString(), right);
        if (showCost) {
            p.text({134, y, 16, 4}, amount(r, u"Prcped"_s).format(u"###,##0.00"), right);
            p.text({182, y, 18, 4}, amount(r, u"PrecoTotal"_s).format(u"###,##0.00"), right);
        }
        if (showCost && showSale)
            p.text({150, y, 16, 4}, amount(r, u"MARGEM"_s).format(u"###,##0.00") + u"%"_s, right);
        if (showSale)
            p.text({166, y, 16, 4}, amount(r, u"PRCVEN"_s).format(u"###,##0.00"), right);
        quantity += q;
        // The total multiplies Prccus by the quantity, while the cost column prints Prcped and the
        // line total prints PrecoTotal. The sum at the foot therefore need not equal the printed
        // lines added up.
        costTotal += amount(r, u"Prccus"_s).mul(q);
        saleTotal += amount(r, u"PRCVEN"_s).mul(q);
    }
    // One band of 34 keeps the summary together: the counts at the top, three lines of totals down
    // to y + 21 and the weights down to y + 27.
    report::Page& s = flow.place(34, y);
    s.line({10, y + 0.5}, {200, y + 0.5});
    s.text({10, y + 1.5, 50, 4}, u"Resumo ==> "_s + QString::number(rows.size()) + u" Itens"_s, bold);
    s.text({60, y + 1.5, 40, 4}, u"Qtd.: "_s + quantity.format(u"###,###,##0.###"), bold);
    if (showCost)
        s.text({100, y + 1.5, 50, 4}, u"Total Custo: "_s + costTotal.format(u"###,###,##0.00"), boldRight);
    if (showSale)
        s.text({150, y + 1.5, 50, 4}, u"Total Venda: "_s + saleTotal.format(u"###,###,##0.00"), boldRight);
    // Caption and column of each amount, in reading order. A thirteenth pair would open a fourth
    // line at y + 22 and run into the weights.
    const QList<QPair<QString, QString>> totals{
        {u"Valor Produtos"_s, u"Vlrtab"_s}, {u"Valor Nota:"_s, u"Vlrnfi"_s},     {u"Base ICMS"_s, u"bcicms"_s},
        {u"Valor ICMS"_s, u"vicms"_s},      {u"Base ICMS ST"_s, u"bcicmssub"_s}, {u"Valor ICMS ST"_s, u"vicmssub"_s},
        {u"FRETE"_s, u"VFrete"_s},          {u"SEGURO"_s, u"vseguro"_s},         {u"OUTRAS DESP."_s, u"out_desp"_s},
        {u"Valor IPI"_s, u"vtipi"_s},       {u"DESCONTO"_s, u"Descon"_s},
    };
    for (int i = 0; i < totals.size(); ++i) {
        const double x = 10 + (i % 4) * 47.5, row = y + 7 + (i / 4) * 5;
        s.text({x, row, 47, 4},
               totals.at(i).first + u" "_s + TdtmProduto::HeaderAmount(head.value(totals.at(i).second)).format(u"###,##0.00"), plain);
    }
    if (weights) {
        // each row's weights are the product's times its quantity already
        Money gross, net;
        for (const QSqlRecord& r : rows) {
            gross += amount(r, u"PesoBruto"_s);
            net += amount(r, u"PesoLiquido"_s);
        }
        s.text({10, y + 23, 90, 4}, u"PESO BRUTO: "_s + gross.format(u"###,###,##0.000"), plain);
        s.text({100, y + 23, 90, 4}, u"PESO LIQUIDO: "_s + net.format(u"###,###,##0.000"), plain);
    }
    // The first instalment's type decides on the whole band, the carrier and freight line
    // included; when TVENC1 is empty, none of it is printed.
    if (!head.value(u"TVENC1"_s).toString().isEmpty()) {
        report::Page& d = flow.place(30, y);
        d.text({10, y, 190, 4}, u"VENCIMENTOS:"_s, bold);
        for (int n = 1; n <= 12; ++n) {
            const QString nth = QString::number(n);
            if (head.value(u"DVENC"_s + nth).toString().trimmed().isEmpty())
                continue;
            const double x = 10 + ((n - 1) / 4) * 63, row = y + 5 + ((n - 1) % 4) * 4.5;
            d.text({x, row, 62, 4},
                   head.value(u"DVENC"_s + nth).toString() + u" "_s + head.value(u"TVENC"_s + nth).toString() + u" "_s
                       + amount(head, u"VVENC"_s + nth).format(u"###,###,##0.00"),
                   plain);
        }
        d.text({10, y + 24, 190, 4}, u"DADOS ADICIONAIS DA NOTA: Transportador: "_s + head.value(u"Transportadora"_s).toString() + u"  "_s
                                         + head.value(u"infadicional1"_s).toString() + u"  FRETE POR CONTA DO: "_s
                                         + head.value(u"infadicional4"_s).toString(),
               plain);
    }
    return doc;
}

// The landscape form with the department of each product. Cost, margin and sale are always printed
// here, with no switches, and the weights are left out.
report::Document DepartmentNoteLayout::Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    // The page is turned by swapping the A4 sides. All x positions below count on the 297 width,
    // with the content running from 10 to 287.
    doc.pageSizeMm = QSizeF(297.0, 210.0);
    doc.title = u"NOTA DE COMPRA - "_s + number;
    const QSqlRecord head = rows.isEmpty() ? QSqlRecord() : rows.first();
    const auto money = [](Money m) { return m.format(u"###,##0.00"); };
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 277, 7}, doc.title, heading);
        p.text({237, top + 7, 50, 4}, u"Página {PAGE}"_s, right);
        p.text({237, top + 11, 50, 4}, printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 7, 180, 4}, u"EMPRESA: "_s + head.value(u"Empresa"_s).toString(), bold);
        p.text({10, top + 12, 70, 4}, u"Data da Nota: "_s + date(head.value(u"Dtanfi"_s)), plain);
        p.text({80, top + 12, 120, 4}, u"Fornecedor: "_s + head.value(u"Fornecedor"_s).toString(), plain);
        p.text({200, top + 12, 87, 4}, u"N.Nota Fornecedor: "_s + head.value(u"NumeroNF"_s).toString(), plain);
        // Captions at 18 and their rule at 22.5, inside the 24 returned as the header's height.
        const double h = top + 18;
        p.text({10, h, 10, 4}, u"Item"_s, bold);
        p.text({20, h, 30, 4}, u"Código"_s, bold);
        p.text({50, h, 80, 4}, u"Descrição"_s, bold);
        p.text({130, h, 40, 4}, u"Departamento"_s, bold);
        p.text({170, h, 25, 4}, u"Referência"_s, bold);
        p.text({195, h, 18, 4}, u"QTD."_s, boldRight);
        p.text({215, h, 18, 4}, u"Custo"_s, boldRight);
        p.text({233, h, 16, 4}, u"Mrg."_s, boldRight);
        p.text({249, h, 18, 4}, u"Venda"_s, boldRight);
        p.text({267, h, 20, 4}, u"Total"_s, boldRight);
        p.line({10, h + 4.5}, {287, h + 4.5});
        return 24.0;
    });
    double y = 0;
    Money quantity, cost, sale;
    for (const QSqlRecord& r : rows) {
        // The same x and width pairs as the captions above, written out again; moving a column
        // means changing both places and, for the summed ones, the summary line as well.
        report::Page& p = flow.place(4, y);
        const Money q = amount(r, u"Qtdped"_s);
        p.text({10, y, 10, 4}, amount(r, u"ITENS"_s).format(u"###,#00"), plain);
        p.text({20, y, 30, 4}, r.value(u"Codprd"_s).toString(), plain);
        p.text({50, y, 80, 4}, r.value(u"Desprd"_s).toString(), plain);
        p.text({130, y, 40, 4}, r.value(u"Departamento"_s).toString(), plain);
        p.text({170, y, 25, 4}, r.value(u"Reffab"_s).toString(), plain);
        p.text({195, y, 18, 4}, q.format(u"###,##0.###") + u' ' + r.value(u"Undped"_s).toString(), right);
        p.text({215, y, 18, 4}, money(amount(r, u"Prcped"_s)), right);
        p.text({233, y, 16, 4}, money(amount(r, u"MARGEM"_s)) + u'%', right);
        p.text({249, y, 18, 4}, money(amount(r, u"PRCVEN"_s)), right);
        p.text({267, y, 20, 4}, money(amount(r, u"PrecoTotal"_s)), right);
        quantity += q;
        // Summed from Prccus times quantity, as in NoteLayout, not from the Prcped and PrecoTotal
        // printed in the row.
        cost += amount(r, u"Prccus"_s).mul(q);
        sale += amount(r, u"PRCVEN"_s).mul(q);
    }
    // From here on each block is a band of its own, so a page break can fall between blocks but
    // not inside one. Each place call overwrites y, so what belongs to a block has to be drawn
    // before the next call.
    report::Page& s = flow.place(6, y);
    s.line({10, y + 0.5}, {287, y + 0.5});
    s.text({10, y + 1.5, 120, 4}, u"Resumo ==> "_s, bold);
    s.text({195, y + 1.5, 18, 4}, quantity.format(u"###,###,##0.###"), boldRight);
    s.text({215, y + 1.5, 18, 4}, cost.format(u"###,###,##0.00"), boldRight);
    s.text({249, y + 1.5, 18, 4}, sale.format(u"###,###,##0.00"), boldRight);
    // the note's taxes and charges
    const QList<std::pair<QString, QString>> totals{
        {u"Base ICMS"_s, u"bcicms"_s},  {u"Valor ICMS"_s, u"vicms"_s},     {u"Base ICMS ST"_s, u"bcicmssub"_s},
        {u"Valor ICMS ST"_s, u"vicmssub"_s}, {u"FRETE"_s, u"VFrete"_s},    {u"SEGURO"_s, u"vseguro"_s},
        {u"OUTRAS DESP."_s, u"out_desp"_s}, {u"DESCONTO"_s, u"Descon"_s}, {u"Valor IPI"_s, u"vtipi"_s},
        {u"Valor Produtos"_s, u"Vlrtab"_s}};
    report::Page& t = flow.place(14, y);
    for (int i = 0; i < totals.size(); ++i) {
        const double x = 10 + (i % 5) * 55, ty = y + 1 + (i / 5) * 5;
        t.text({x, ty, 30, 4}, totals.at(i).first, bold);
        t.text({x + 30, ty, 22, 4}, money(amount(head, totals.at(i).second)), right);
    }
    t.text({10, y + 11, 60, 4}, u"Itens: "_s + quantity.format(u"###,###,##0.###"), bold);
    t.text({200, y + 11, 87, 4}, u"Valor Nota: "_s + money(amount(head, u"Vlrnfi"_s)), boldRight);
    report::Page& v = flow.place(26, y);
    v.text({10, y + 1, 60, 4}, u"VENCIMENTOS:"_s, bold);
    // Filled across, three to a line, unlike the columns of NoteLayout: n = 5 gives x = 102 and y
    // + 11. Every one of the twelve places is printed, so an unused one shows an amount of 0.00.
    // The last line ends at y + 25, within the 26 reserved.
    for (int n = 1; n <= 12; ++n) {
        const QString k = QString::number(n);
        const double x = 10 + ((n - 1) % 3) * 92, vy = y + 6 + ((n - 1) / 3) * 5;
        v.text({x, vy, 90, 4},
               head.value(u"DVENC"_s + k).toString().trimmed() + u"  "_s + head.value(u"TVENC"_s + k).toString() + u"  "_s
                   + amount(head, u"VVENC"_s + k).format(u"###,###,##0.00"),
               plain);
    }
    report::Page& a = flow.place(10, y);
    a.text({10, y + 1, 277, 4}, u"DADOS ADICIONAIS DA NOTA: "_s + head.value(u"infadicional1"_s).toString(), plain);
    a.text({10, y + 5, 277, 4}, u"Transportador: "_s + head.value(u"Transportadora"_s).toString(), plain);
    return doc;
}

// The landscape list with one note per row and its due dates beneath. Captions, cells and totals
// all go through cell with a column number, so they share positions and alignment.
report::Document ListLayout::General(const QList<QSqlRecord>& rows, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.pageSizeMm = QSizeF(297.0, 210.0);
    doc.title = u"NOTAS DE COMPRA DE PRODUTOS"_s;
    // x and width of the columns, in the order of their captions
    struct Col {
        double x, w;
        bool right;
    };
    // The index here is the column number used by cell, and captions follows the same order. The
    // header loop runs over captions and reads this array without a bounds check, so a caption
    // added without a column here would read past its end.
    const Col c[] = {{10, 30, false},  {40, 46, false},  {86, 16, false},  {102, 16, false}, {118, 16, false},
                     {134, 10, false}, {144, 14, true},  {158, 18, true},  {176, 16, true},  {192, 18, true},
                     {210, 16, true},  {226, 16, true},  {242, 16, true},  {260, 27, false}};
    const QStringList captions{u"Nota Fiscal"_s, u"Fornecedor"_s, u"Emissão"_s,    u"Entrada"_s,    u"Confir."_s,
                               u"Status"_s,      u"Qtd."_s,       u"Produtos"_s,   u"Desconto"_s,   u"Valor Nota"_s,
                               u"Base ICMS"_s,   u"Valor ICMS"_s, u"Vlr Notificação"_s, u"Responsável"_s};
    // The column decides the alignment and strong only the weight, so the header and the totals
    // line up with the figures without positions of their own.
    const auto cell = [&c](report::Page& p, int i, double y, const QString& text, bool strong = false) {
        p.text({c[i].x, y, c[i].w, 4}, text, c[i].right ? (strong ? boldRight : right) : (strong ? bold : plain));
    };
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 180, 5}, companyName, bold);
        p.text({237, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({237, top + 5, 50, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 10, 277, 7}, doc.title, heading);
        p.text({10, top + 17, 277, 5}, periodStart + u" à "_s + periodEnd, report::textStyle(8, false, report::Align::Center));
        const double h = top + 24;
        for (int i = 0; i < captions.size(); ++i)
            cell(p, i, h, captions.at(i), true);
        p.line({10, h + 4.5}, {287, h + 4.5});
        return 30.0;
    });
    const auto money = [](Money m) { return m.format(u"###,###,##0.00"); };
    // the instalments n to n + 5 with a value above zero
    const auto instalments = [&money](const QSqlRecord& r, int first) {
        QString text;
        // Takes six instalments from first on: 1 gives VVenc1 to VVenc6, 7 gives VVenc7 to
        // VVenc12. Each entry begins with two spaces, which is why the callers trim the result.
        for (int n = first; n < first + 6; ++n) {
            const Money v = amount(r, u"VVenc"_s + QString::number(n));
            if (v > Money())
                text += u"  "_s + r.value(u"DVenc"_s + QString::number(n)).toString() + u" - "_s + money(v);
        }
        return text;
    };
    Money quantity, gross, discount, value, icmsBase, icms, notification;
    double y = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        // 19 high without instalments, 37 with one line (1 to 6), 53 with two (7 to 12)
        const int dueLines = amount(r, u"VVenc7"_s) > Money() ? 2 : amount(r, u"VVenc1"_s) > Money() ? 1 : 0;
        // In the units drawn here a note takes 4.5, 9 or 13.5. A value in VVenc7 alone is enough
        // for two lines; the first then keeps its label even if instalments 1 to 6 are empty.
        const double height = 4.5 + 4.5 * dueLines;
        // Height has to be known before this call, since it decides whether the whole note still
        // fits. The silver frame is drawn ahead of the texts so that they lie on top of it, and it
        // uses the same height to cover the due lines too.
        report::Page& p = flow.place(height, y);
        // the notes alternate white and silver, starting from white
        if (i % 2 == 1)
            p.frame({10, y, 277, height}, 0.0, true);
        const QString status = StatusText(r);
        cell(p, 0, y, r.value(u"NumeroNF"_s).toString() + u" - "_s + date(r.value(u"Dtaent"_s)));
        cell(p, 1, y, r.value(u"Fornecedor"_s).toString());
        cell(p, 2, y, date(r.value(u"Dtanfi"_s)));
        cell(p, 3, y, date(r.value(u"Dtaent"_s)));
        // Only a confirmed note shows DataMov; for pending and cancelled ones the column stays
        // blank.
        if (status == u"CONF."_s)
            cell(p, 4, y, date(r.value(u"DataMov"_s)));
        cell(p, 5, y, status);
        cell(p, 6, y, amount(r, u"Qtd"_s).format(u"###,###,##0.###"));
        cell(p, 7, y, money(amount(r, u"Vlrtab"_s)));
        cell(p, 8, y, money(amount(r, u"Descon"_s)));
        cell(p, 9, y, money(amount(r, u"Vlrnfi"_s)));
        cell(p, 10, y, money(amount(r, u"BCIcms"_s)));
        cell(p, 11, y, money(amount(r, u"VIcms"_s)));
        cell(p, 12, y, money(amount(r, u"VlrNotificacao"_s)));
        cell(p, 13, y, r.value(u"RespCancel"_s).toString());
        if (dueLines > 0) {
            p.text({10, y + 4.5, 22, 4}, u"Venctos.=>"_s, bold);
            p.text({32, y + 4.5, 255, 4}, instalments(r, 1).trimmed(), plain);
        }
        if (dueLines > 1)
            p.text({32, y + 9, 255, 4}, instalments(r, 7).trimmed(), plain);
        // Every row enters the sums and the count, whatever its status, cancelled notes included.
        // A list without them needs rows already filtered.
        quantity += amount(r, u"Qtd"_s);
        gross += amount(r, u"Vlrtab"_s);
        discount += amount(r, u"Descon"_s);
        value += amount(r, u"Vlrnfi"_s);
        icmsBase += amount(r, u"BCIcms"_s);
        icms += amount(r, u"VIcms"_s);
        notification += amount(r, u"VlrNotificacao"_s);
    }
    report::Page& s = flow.place(7, y);
    s.line({10, y + 0.5}, {287, y + 0.5});
    s.text({10, y + 1.5, 120, 4}, u"Resumo de Notas de Compra ==> "_s + QString::number(rows.size()), bold);
    // Numbers 6 to 12 are the summed columns, the quantity first. They have to follow any change
    // in the order of the columns.
    cell(s, 6, y + 1.5, quantity.format(u"###,###,##0.###"), true);
    cell(s, 7, y + 1.5, money(gross), true);
    cell(s, 8, y + 1.5, money(discount), true);
    cell(s, 9, y + 1.5, money(value), true);
    cell(s, 10, y + 1.5, money(icmsBase), true);
    cell(s, 11, y + 1.5, money(icms), true);
    cell(s, 12, y + 1.5, money(notification), true);
    return doc;
}

// Groups are found by comparing neighbouring rows, so the rows have to arrive ordered by supplier.
// A supplier whose notes are scattered would get several groups, each with a header and a partial
// sum.
report::Document ListLayout::BySupplier(const QList<QSqlRecord>& rows, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"NOTAS DE COMPRA POR FORNECEDOR"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 120, 5}, printed.toString(u"dd/MM/yyyy"_s), plain);
        p.text({150, top, 50, 5}, u"Página: {PAGE}"_s, right);
        p.text({10, top + 5, 190, 7}, doc.title, heading);
        p.text({10, top + 12, 120, 5}, companyName, bold);
        p.text({130, top + 12, 70, 5}, periodStart + u" à "_s + periodEnd, right);
        const double h = top + 18;
        p.text({10, h, 30, 4}, u"Nota Fiscal"_s, bold);
        p.text({40, h, 16, 4}, u"Emissão"_s, bold);
        p.text({56, h, 16, 4}, u"Chegada"_s, bold);
        p.text({72, h, 26, 4}, u"Responsável"_s, bold);
        p.text({98, h, 16, 4}, u"Qtd."_s, boldRight);
        p.text({114, h, 20, 4}, u"Produtos"_s, boldRight);
        p.text({134, h, 20, 4}, u"Desconto"_s, boldRight);
        p.text({154, h, 22, 4}, u"Valor Nota"_s, boldRight);
        p.text({180, h, 20, 4}, u"Status"_s, bold);
        p.line({10, h + 4.5}, {200, h + 4.5});
        return 24.0;
    });
    // Used twice, for the running supplier and for the whole list; both are fed by the same add,
    // so the supplier sums always add up to the last line.
    struct Sums {
        Money quantity, gross, discount, value;
        int notes = 0;
        void add(const QSqlRecord& r)
        {
            quantity += amount(r, u"Qtd"_s);
            gross += amount(r, u"Vlrtab"_s);
            discount += amount(r, u"Descon"_s);
            value += amount(r, u"Vlrnfi"_s);
            ++notes;
        }
    };
    // Puts the count after the caption and the four sums under their columns, for the supplier's
    // footer and the list's summary alike.
    const auto sums = [&](report::Page& p, double y, const QString& caption, const Sums& s) {
        p.text({10, y, 88, 4}, caption + QString::number(s.notes), bold);
        p.text({98, y, 16, 4}, s.quantity.format(u"###,###,##0.###"), boldRight);
        p.text({114, y, 20, 4}, s.gross.format(u"###,###,##0.00"), boldRight);
        p.text({134, y, 20, 4}, s.discount.format(u"###,###,##0.00"), boldRight);
        p.text({154, y, 22, 4}, s.value.format(u"###,###,##0.00"), boldRight);
    };
    Sums total, group;
    double y = 0;
    QString supplier;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        // The test on i is needed because supplier starts out empty: a first note without a
        // supplier name would otherwise match it and get no header.
        if (i == 0 || r.value(u"Fornecedor"_s).toString() != supplier) {
            supplier = r.value(u"Fornecedor"_s).toString();
            // Starting a fresh group here, before the note is added, keeps the previous supplier's
            // figures out of this one.
            group = Sums();
            // the group's header and footer on silver
            report::Page& g = flow.place(5, y);
            g.frame({10, y, 190, 5}, 0.0, true);
            g.text({10, y, 190, 4.5}, supplier, bold);
        }
        // VVenc1 decides on the second line. The same choice of 9 or 4.5 sets the reserved height
        // and the lower rule, so these have to change together.
        const bool due = amount(r, u"VVenc1"_s) > Money();
        report::Page& p = flow.place(due ? 9 : 4.5, y);
        // the note framed above and below
        p.line({10, y}, {200, y}, 0.1);
        p.line({10, y + (due ? 9 : 4.5)}, {200, y + (due ? 9 : 4.5)}, 0.1);
        p.text({10, y, 30, 4}, r.value(u"NumeroNF"_s).toString() + u" - "_s + date(r.value(u"Dtaent"_s)), plain);
        p.text({40, y, 16, 4}, date(r.value(u"Dtaent"_s)), plain);
        p.text({56, y, 16, 4}, date(r.value(u"Dtanfi"_s)), plain);
        p.text({72, y, 26, 4}, r.value(u"RespCancel"_s).toString(), plain);
        p.text({98, y, 16, 4}, amount(r, u"Qtd"_s).format(u"###,###,##0.###"), right);
        p.text({114, y, 20, 4}, amount(r, u"Vlrtab"_s).format(u"###,###,##0.00"), right);
        p.text({134, y, 20, 4}, amount(r, u"Descon"_s).format(u"###,###,##0.00"), right);
        p.text({154, y, 22, 4}, amount(r, u"Vlrnfi"_s).format(u"###,###,##0.00"), right);
        p.text({180, y, 20, 4}, StatusText(r), plain);
        if (due)
            p.text({20, y + 4.5, 180, 4}, dueDatesText(r), plain);
        // Added before the footer test below, so that the supplier's last note is in the sum when
        // the footer is drawn.
        group.add(r);
        total.add(r);
        // The footer comes when the next row has another supplier or there is none. The size test
        // has to stand first: it stops the evaluation before rows.at(i + 1) reaches past the end.
        if (i + 1 == rows.size() || rows.at(i + 1).value(u"Fornecedor"_s).toString() != supplier) {
            report::Page& f = flow.place(5, y);
            f.frame({10, y, 190, 5}, 0.0, true);
            sums(f, y, u"RESUMO FORNECEDOR: "_s, group);
        }
    }
    // Printed even for an empty list, where it shows a count of 0 and zero sums.
    report::Page& s = flow.place(7, y);
    s.line({10, y + 0.5}, {200, y + 0.5});
    sums(s, y + 1.5, u"Resumo de Notas de Compra ==> "_s, total);
    return doc;
}

// The tax view of the received notes, with columns of its own (recipient, issuer, CFOP, rate and
// base), so it reads other field names than General and BySupplier do.
report::Document ListLayout::Fiscal(const QList<QSqlRecord>& rows, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.pageSizeMm = {297.0, 210.0};
    doc.title = u"NOTAS FISCAIS RECEBIDAS"_s;
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 120, 5}, printed.toString(u"dd/MM/yyyy"_s), plain);
        p.text({237, top, 50, 5}, u"Página: {PAGE}"_s, right);
        p.text({10, top + 5, 277, 7}, doc.title, heading);
        p.text({10, top + 12, 150, 5}, companyName, bold);
        p.text({187, top + 12, 100, 5}, periodStart + u" à "_s + periodEnd, right);
        const double h = top + 18;
        p.text({10, h, 70, 4}, u"Destinatário"_s, bold);
        p.text({80, h, 22, 4}, u"Nota Fiscal"_s, bold);
        p.text({102, h, 55, 4}, u"Emissor"_s, bold);
        p.text({157, h, 18, 4}, u"Emissão"_s, bold);
        p.text({175, h, 18, 4}, u"Entrada"_s, bold);
        p.text({193, h, 12, 4}, u"CFOP"_s, bold);
        p.text({205, h, 22, 4}, u"Vlr.Contábil"_s, boldRight);
        p.text({227, h, 12, 4}, u"ICMS"_s, boldRight);
        p.text({239, h, 24, 4}, u"BASE ICMS"_s, boldRight);
        p.text({263, h, 24, 4}, u"VLR. ICMS"_s, boldRight);
        p.line({10, h + 4.5}, {287, h + 4.5});
        return 24.0;
    });
    // Only the ICMS base and the ICMS amount are summed; the book value is printed per line
    // without a total at the foot.
    Money base, icms;
    double y = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows.at(i);
        // All lines have the same height, so the frame can use the fixed 4.5. It is drawn before
        // the texts, which would otherwise lie under the silver.
        report::Page& p = flow.place(4.5, y);
        // the lines alternate white and silver, starting from white
        if (i % 2 == 1)
            p.frame({10, y, 277, 4.5}, 0.0, true);
        p.text({10, y, 70, 4}, r.value(u"Destinatario"_s).toString(), plain);
        p.text({80, y, 22, 4}, r.value(u"NFe"_s).toString(), plain);
        p.text({102, y, 55, 4}, r.value(u"Emissor"_s).toString(), plain);
        p.text({157, y, 18, 4}, date(r.value(u"dtEmissao"_s)), plain);
        p.text({175, y, 18, 4}, date(r.value(u"dtEntrada"_s)), plain);
        p.text({193, y, 12, 4}, r.value(u"CFOP"_s).toString(), plain);
        p.text({205, y, 22, 4}, amount(r, u"valorContabil"_s).format(u"###,###,###,##0.00"), right);
        p.text({227, y, 12, 4}, amount(r, u"ICMS"_s).format(u"##0.00"), right);
        p.text({239, y, 24, 4}, amount(r, u"BASEICMS"_s).format(u"###,###,###,##0.00"), right);
        p.text({263, y, 24, 4}, amount(r, u"VALORICMS"_s).format(u"###,###,###,##0.00"), right);
        base += amount(r, u"BASEICMS"_s);
        icms += amount(r, u"VALORICMS"_s);
    }
    report::Page& s = flow.place(7, y);
    s.line({10, y + 0.5}, {287, y + 0.5});
    // The count is the number of rows, so a note listed on several rows, for instance one per
    // CFOP, counts once for each of them.
    s.text({10, y + 1.5, 150, 4}, u"Resumo de Notas de Compra ==> "_s + QString::number(rows.size()), bold);
    s.text({239, y + 1.5, 24, 4}, base.format(u"###,###,###,##0.00"), boldRight);
    s.text({263, y + 1.5, 24, 4}, icms.format(u"###,###,###,##0.00"), boldRight);
    return doc;
}

// The grain dealer's note: logo and company lines at the top, then products, payments, weights and
// a place to sign. The print date is taken like in the other Build methods but does not appear on
// the page.
report::Document GrainNoteLayout::Build(const QList<QSqlRecord>& rows, const QString& number, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"COMPRA: "_s + number;
    const QSqlRecord head = rows.isEmpty() ? QSqlRecord() : rows.first();
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        double x = 10;
        if (!logo.isNull()) {
            // The width is held to 190, the room between the margins. The company lines start 2 to
            // the right of the logo: a width of 40 gives x = 52. That shift counts at most 70 of
            // the logo, so the lines keep a width of at least 118.
            const double w = std::min(report::units(logoWidthUnits), 190.0);
            p.picture({10, top, w, 20}, logo);
            x = 10 + std::min(w, 70.0) + 2;
        }
        // Each line takes 4.5 and the first is the larger, bold one. Four lines end at top + 18; a
        // fifth would reach top + 22.5 and touch the note's title at top + 21.
        for (int i = 0; i < company.size(); ++i)
            p.text({x, top + i * 4.5, 200 - x, 4.5}, company.at(i), i == 0 ? report::textStyle(9, true, report::Align::Center)
                                                                          : report::textStyle(7, false, report::Align::Center));
        const double h = top + 21;
        p.text({10, h, 70, 5}, u"COMPRA: "_s + number, bold);
        p.text({80, h, 60, 5}, u"Emissão: "_s + date(head.value(u"Dtanfi"_s)), plain);
        p.text({150, h, 50, 5}, u"Página: {PAGE}"_s, right);
        p.text({10, h + 5, 190, 4}, u"Fornecedor: "_s + head.value(u"Fornecedor"_s).toString() + u"  CNPJ: "_s
                                        + TNucleo::FormatCnpj(head.value(u"CNPJForn"_s).toString()) + u"  IE: "_s
                                        + head.value(u"IEForn"_s).toString(),
               plain);
        p.text({10, h + 9, 190, 4},
               u"Endereço: "_s + head.value(u"EndForn"_s).toString() + u"  Numero: "_s + head.value(u"NumForn"_s).toString()
                   + u"  Bairro: "_s + head.value(u"BairroForn"_s).toString() + u"  CEP: "_s + head.value(u"CEPForn"_s).toString(),
               plain);
        p.text({10, h + 13, 190, 4},
               u"Cidade: "_s + head.value(u"CidadeForn"_s).toString() + u"  Estado: "_s + head.value(u"EstadoForn"_s).toString()
                   + u"  Telefone: "_s + head.value(u"FoneForn"_s).toString() + u" "_s + head.value(u"FaxForn"_s).toString()
                   + u"  Email: "_s + head.value(u"EmailForn"_s).toString(),
               plain);
        // The header's height is worked out from this position: c is top + 39, so the callback
        // returns 44. Moving the captions through c keeps the rows below them.
        const double c = h + 18;
        p.text({10, c, 20, 4}, u"CÓDIGO"_s, bold);
        p.text({30, c, 70, 4}, u"DESCRIÇÃO"_s, bold);
        p.text({100, c, 20, 4}, u"REF."_s, bold);
        p.text({120, c, 16, 4}, u"QTD."_s, boldRight);
        if (showCost) {
            p.text({136, c, 16, 4}, u"Custo"_s, boldRight);
            p.text({152, c, 14, 4}, u"Mrg."_s, boldRight);
            p.text({182, c, 18, 4}, u"Total"_s, boldRight);
        }
        if (showSale)
            p.text({166, c, 16, 4}, u"Venda"_s, boldRight);
        p.line({10, c + 4.5}, {200, c + 4.5});
        return c + 5 - top;
    });
    // Two cost figures are kept: costTotal from Prccus times quantity and lineTotal from the
    // stored PrecoTotal. They feed the separate "SubTotal" and "Total" of the first summary line.
    Money pieces, costTotal, saleTotal, lineTotal;
    double y = 0;
    for (const QSqlRecord& r : rows) {
        report::Page& p = flow.place(4.5, y);
        const Money q = amount(r, u"Qtdped"_s);
        p.text({10, y, 20, 4}, r.value(u"Codprd"_s).toString(), plain);
        p.text({30, y, 70, 4}, r.value(u"Desprd"_s).toString(), plain);
        p.text({100, y, 20, 4}, r.value(u"Reffab"_s).toString(), plain);
        p.text({120, y, 16, 4}, q.format(u"###,##0.###") + u" "_s + r.value(u"Undped"_s).toString(), right);
        if (showCost) {
            p.text({136, y, 16, 4}, amount(r, u"Prccus"_s).format(u"###,##0.00"), right);
            p.text({152, y, 14, 4}, amount(r, u"MARGEM"_s).format(u"###,##0.00") + u"%"_s, right);
            p.text({182, y, 18, 4}, amount(r, u"PrecoTotal"_s).format(u"###,##0.00"), right);
        }
        if (showSale)
            p.text({166, y, 16, 4}, amount(r, u"PRCVEN"_s).format(u"###,##0.00"), right);
        pieces += q;
        costTotal += amount(r, u"Prccus"_s).mul(q);
        saleTotal += amount(r, u"PRCVEN"_s).mul(q);
        lineTotal += amount(r, u"PrecoTotal"_s);
    }
    const Money gross = TdtmProduto::HeaderAmount(head.value(u"Vlrtab"_s));
    const Money discount = TdtmProduto::HeaderAmount(head.value(u"Descon"_s));
    // The two payment columns stand side by side, so the longer list sets the height: 2 and 3
    // entries make 3 lines and a band of 28 + 12 = 40.
    const int paymentLines = int(std::max(payments1.size(), payments2.size()));
    report::Page& s = flow.place(28 + paymentLines * 4.0, y);
    s.line({10, y + 0.5}, {200, y + 0.5});
    s.text({10, y + 1.5, 60, 4}, u"Itens........: "_s + QString::number(rows.size()), bold);
    // Follows the columns shown: the cost sum when cost is visible, otherwise the sale sum, so
    // that hidden costs do not come out through the total.
    s.text({70, y + 1.5, 60, 4}, u"SubTotal......: "_s + (showCost ? costTotal : saleTotal).format(u"###,###,##0.00"), bold);
    if (showCost)
        s.text({130, y + 1.5, 70, 4}, u"Total: "_s + lineTotal.format(u"###,###,##0.00"), boldRight);
    s.text({10, y + 6, 60, 4}, u"Unds........: "_s + pieces.format(u"###,###,##0.###"), plain);
    double py = y + 10.5;
    if (paymentLines > 0) {
        s.text({10, py, 30, 4}, u"Pagamento:"_s, bold);
        for (int i = 0; i < paymentLines; ++i) {
            // value(i) gives an empty text past the end of a list, so the shorter column simply
            // stays blank; at(i) would not allow that.
            s.text({40, py + i * 4, 60, 4}, payments1.value(i), plain);
            s.text({100, py + i * 4, 60, 4}, payments2.value(i), plain);
        }
    }
    // Moves down with the payments: with three lines it is y + 22.5, and the notice under it ends
    // at y + 31.5, inside the 40 reserved. Without payments the "Pagamento:" label is dropped and
    // this line moves up to y + 10.5.
    const double ty = py + paymentLines * 4;
    // The discount as a share of the products' value: 50.00 on 1000.00 prints 5.00%. A note with a
    // zero gross value prints 0.00% instead of dividing by zero.
    const Money percent = gross.isZero() ? Money() : discount.div(gross).mul(Money::fromUnits(100));
    s.text({10, ty, 60, 4}, percent.format(u"###,###,##0.00") + u"%"_s, plain);
    s.text({70, ty, 43, 4}, u"SubTotal......: "_s + gross.format(u"###,###,##0.00"), plain);
    s.text({113, ty, 43, 4}, u"Desc.Nota...: "_s + discount.format(u"###,###,##0.00"), plain);
    s.text({156, ty, 44, 4}, u"Total..............: "_s + TdtmProduto::HeaderAmount(head.value(u"Vlrnfi"_s)).format(u"###,###,##0.00"),
           bold);
    s.text({10, ty + 5, 190, 4},
           u"************************************  S E M  V A L O R  F I S C A L ***********************************"_s,
           report::textStyle(7, true, report::Align::Center));
    // The rows' weights already include the quantity, as in NoteLayout, so they are added up
    // without multiplying again.
    if (grainRegister) {
        Money grossWeight, netWeight;
        for (const QSqlRecord& r : rows) {
            grossWeight += amount(r, u"PesoBruto"_s);
            netWeight += amount(r, u"PesoLiquido"_s);
        }
        report::Page& w = flow.place(5, y);
        w.text({10, y, 60, 4}, u"PESO BRUTO: "_s + grossWeight.format(u"###,###,##0.000"), plain);
        w.text({70, y, 60, 4}, u"PESO LIQUIDO: "_s + netWeight.format(u"###,###,##0.000"), plain);
        w.text({130, y, 70, 4}, u"FRETE POR CONTA DO: "_s + head.value(u"infadicional4"_s).toString(), plain);
    }
    // One field serves two purposes, and grainRegister only picks its label. When it is empty no
    // band is reserved, and the signature moves up.
    if (!head.value(u"infadicional1"_s).toString().isEmpty()) {
        report::Page& o = flow.place(9, y);
        o.text({10, y, 190, 4}, (grainRegister ? u"RPD: "_s : u"OBSERVAÇÕES: "_s) + head.value(u"infadicional1"_s).toString(), plain);
    }
    // Line and caption for the signature and the date share one band, so a page break cannot part
    // them. The first 6 are left free as room to sign.
    report::Page& g = flow.place(16, y);
    g.text({10, y + 6, 90, 4}, u"________________________________________"_s, report::textStyle(8, false, report::Align::Center));
    g.text({10, y + 10, 90, 4}, u"ASSINATURA"_s, report::textStyle(7, false, report::Align::Center));
    g.text({110, y + 6, 90, 4}, u"____/____/______"_s, report::textStyle(8, false, report::Align::Center));
    g.text({110, y + 10, 90, 4}, u"DATA"_s, report::textStyle(7, false, report::Align::Center));
    (void)printed;
    return doc;
}

} // namespace purchaseprint
