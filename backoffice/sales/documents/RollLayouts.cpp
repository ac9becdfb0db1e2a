/*
 * Builds the print layouts of the roll documents as bands of positioned labels, fields, aggregates
 * and rules. A builder walks down a band with a running y, adding to it after each line, and the
 * bands built this way get their height from the last y. Field values are functions that take a
 * Row, so they run when the layout is printed, and a layout keeps only the address of its data
 * set, which must therefore outlive it. Company lines and some notices are created as empty named
 * labels: the caller fills them afterwards, the company ones with ReadCompanyBlock and then
 * SetCompanyBlock, so those names are a contract between both sides.
 */
#include "backoffice/sales/documents/RollLayouts.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"

using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;
using report::TextStyle;
using report::units;

namespace rolldocs {

// Gives an invalid QVariant, not an error, for a row outside the set or a field the query did not
// select, so a layout can name a column that one of its queries lacks. QSqlRecord compares field
// names without regard to case, which is why "NomCli" and "Nomcli" can both be asked for in these
// layouts.
QVariant RowSetData::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.count())
        return {};
    const QSqlRecord& r = m_rows.rows[row];
    const int i = r.indexOf(field);
    return i < 0 ? QVariant() : r.value(i);
}

namespace {

// Lengths and positions are in millimetres, with a margin of 1 at the left. Code that spans the
// paper uses the width less 2, which leaves the same margin at the right: 77.9 of the 79.9 here
// below.
constexpr double Wide = 80.2;    // the header layout
constexpr double Narrow = 79.9;  // the others
// This is the step between printed lines as well as the height of most elements, so changing it
// moves everything that is placed through y, while tops and band heights written as plain numbers
// stay where they are.
constexpr double Line = 3.5;     // one printed line

TextStyle style(double pt = 7, bool bold = false, Align align = Align::Left)
{
    return report::textStyle(pt, bold, align, 4.5);
}
// These styles are shared by all the layouts below. A variant has to be made from a copy, as
// oneLine does, and not by changing one of them.
const TextStyle Plain = style();
const TextStyle Bold = style(7, true);
const TextStyle Right = style(7, false, Align::Right);
const TextStyle BoldRight = style(7, true, Align::Right);
const TextStyle Centre = style(7, false, Align::Center);
const TextStyle CentreBold = style(7.5, true, Align::Center);

// Takes the style by value, so switching the wrap off leaves the shared constant untouched. It is
// meant for fields in bands of fixed height, where a second line of text would run into the
// figures below.
TextStyle oneLine(TextStyle s)
{
    s.wrap = false;
    return s;
}

// The trim matters beyond looks: Exchange40 compares the result with "E", the group keys are built
// from it, and joined texts such as number and terminal would otherwise carry the padding of the
// column.
QString text(const Row& r, const QString& field) { return r.text(field).trimmed(); }
QString money(Money m, const char16_t* mask = u"###,###,##0.00") { return report::formatMask(m, mask); }
QString quantity(const Row& r) { return money(r.money(QStringLiteral("Qtdped")), u"###,###,##0.###") + QLatin1Char(' ') + text(r, QStringLiteral("Undped")); }
// An invalid date gives an empty text, so a missing date leaves its place blank.
QString dateOf(const Row& r, const QString& field) { return r.date(field).toString(nucleo::ShortDateFormat()); }
QString numberAndTerminal(const Row& r)
{
    return text(r, QStringLiteral("Numnfi")) + QStringLiteral(" / ") + text(r, QStringLiteral("Terminal"));
}

QString dateAndHour(const Row& r) { return dateOf(r, QStringLiteral("Dtanfi")) + QLatin1Char(' ') + text(r, QStringLiteral("Horven")); }

// The name is captured by value because the returned function is called at print time, long after
// the string passed in here is gone. The same holds for moneyOf.
std::function<QString(const Row&)> fieldOf(const QString& name)
{
    return [name](const Row& r) { return text(r, name); };
}

std::function<Money(const Row&)> moneyOf(const QString& name)
{
    return [name](const Row& r) { return r.money(name); };
}

// A caption and its value on one line.
void captioned(Band& b, double y, double captionWidth, const QString& caption, const QString& fieldName,
               std::function<QString(const Row&)> value, bool stretch = false)
{
    // The value takes what the caption leaves. With a caption of 16 it starts at 17 and is 61.9
    // wide, ending at 78.9. The width is reckoned from Narrow on the Wide pre-sale too, where it
    // simply ends a little before the margin.
    b.label({}, {1, y, captionWidth, Line}, caption, Bold);
    report::Element& e = b.field(fieldName, {1 + captionWidth, y, Narrow - 2 - captionWidth, Line}, std::move(value), Plain);
    // Stretch is asked for where the text can be long, such as a customer name or an address.
    // Other captions keep the single line.
    e.stretch = stretch;
}

void companyBlock(Band& b, double& y, double width) { CompanyBlockLabels(b, y, width); }

// Draws count rules and moves y past them, so that the next line can be placed at y directly. One
// rule takes 0.8 + 0.3 = 1.1, two take 1.9.
void rules(Band& b, double& y, double width, int count = 1)
{
    for (int i = 0; i < count; ++i) {
        b.rule({1, y + 0.4, width - 2, 0});
        y += 0.8;
    }
    y += 0.3;
}

// The closing band shared by the payment and due-date slips. Its label ends at 4, so a smaller
// height than the default 5 has to stay above that.
Band summaryNotFiscal(double height = 5)
{
    Band s(QStringLiteral("summary"), height);
    s.label(QStringLiteral("lblNaoFiscal"), {1, 0.5, Narrow - 2, Line}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    return s;
}

// Goods and services apart: the group on tpBase with the count of items,
// the units and the sub-total.
report::Group itemGroup(double width, std::function<Money(const Row&)> subTotalOf)
{
    // The caller chooses how a row's value is worked out, since the documents do not agree on it:
    // the pre-sale passes price times quantity, the exits pass the stored PrecoTotal. The rest of
    // the footer is the same for both.
    report::Group g;
    g.name = QStringLiteral("tpBase");
    g.key = fieldOf(QStringLiteral("tpBase"));
    g.footer = Band(QStringLiteral("groupFooter"), 4.6);
    g.footer.rule({1, 0.2, width - 2, 0});
    g.footer.label({}, {1, 0.8, 10, Line}, QStringLiteral("Itens.:"), Bold);
    // Items counts rows and units adds up Qtdped. Two rows with quantities 3 and 2.5 print 2 items
    // and 5.5 units.
    g.footer.aggregate({}, {11, 0.8, 8, Line}, Aggregate::Count, moneyOf(QStringLiteral("Qtdped")), QStringLiteral("###,##0"), Plain);
    g.footer.label({}, {20, 0.8, 9, Line}, QStringLiteral("Unds.:"), Bold);
    g.footer.aggregate({}, {29, 0.8, 12, Line}, Aggregate::Sum, moneyOf(QStringLiteral("Qtdped")), QStringLiteral("###,###,##0.###"), Plain);
    g.footer.label({}, {42, 0.8, 15, Line}, QStringLiteral("Sub-Total"), Bold);
    g.footer.aggregate({}, {57, 0.8, 22, Line}, Aggregate::Sum, std::move(subTotalOf), QStringLiteral("###,###,##0.00"), Right);
    return g;
}

// Only 0 selects the cost; any other mode falls to the sale price.
Money lineValue(const Row& r, int valueMode)
{
    return r.money(valueMode == 0 ? QStringLiteral("Prccus") : QStringLiteral("Prcven"));
}

// Walks the whole data set itself instead of relying on an aggregate, which lets a field combine
// the sum with another value, as the total of Transfer40 does. A null data set or one without rows
// gives zero.
Money sumOver(const report::DataSet* data, const std::function<Money(const Row&)>& of)
{
    Money total;
    for (int i = 0; data && i < data->rowCount(); ++i)
        total += of(Row(data, i));
    return total;
}

} // namespace

// Without withLines only the name is filled and the other three texts stay empty, which prints
// blank lines, not a shorter block. The phone appears in the English form alone, so phone10 has no
// effect otherwise.
CompanyBlock ReadCompanyBlock(Tparametro& p, bool english, bool withLines, bool phone10)
{
    CompanyBlock b;
    b.name = p.GetCompanyRazsoc();
    if (!withLines)
        return b;
    if (english) {
        // The English form has no tax numbers and reuses the tax line for the start of the
        // address: number 12 and street "Main St" give "12 , Main St , ", and the district and
        // postal code follow on the next line.
        b.taxLine = p.GetCompanyNumero() + QStringLiteral(" , ") + p.GetCompanyEndcom() + QStringLiteral(" , ");
        b.address1 = p.GetCompanyBairro() + QStringLiteral(" , ") + p.GetCompanyCodCep();
        const QString phone = p.GetCompanyFone01();
        b.address2 = QStringLiteral("Phone: ") + (phone10 ? TNucleo::FormatPhone10(phone) : phone);
    } else {
        b.taxLine = QStringLiteral("CNPJ:") + p.GetCompanyCodcgc() + QStringLiteral(" IE:") + p.GetCompanyInsEst();
        b.address1 = p.GetCompanyEndcom() + QStringLiteral(",") + p.GetCompanyNumero();
        b.address2 = QStringLiteral(" Bairro:") + p.GetCompanyBairro() + QStringLiteral(" CEP:") + p.GetCompanyCodCep();
    }
    return b;
}

// Creates the four lines empty and always moves y by 4 x 3.5 + 0.5 = 14.5, so what follows in the
// title stands at the same place whether or not the lines are filled later. The names must be the
// ones SetCompanyBlock looks for.
void CompanyBlockLabels(Band& b, double& y, double width)
{
    for (const char* name : {"lblRazsoc", "lblCnpjIE", "lblEndereco1", "lblEndereco2"}) {
        b.label(QString::fromLatin1(name), {1, y, width - 2, Line}, QString(), CentreBold);
        y += Line;
    }
    y += 0.5;
}

// Call it after the layout is built. A label that find does not return is skipped, so it can also
// be given a layout without a company block, such as the payment slip, and does nothing there.
void SetCompanyBlock(Layout& l, const CompanyBlock& b)
{
    const QList<std::pair<const char*, QString>> lines{
        {"lblRazsoc", b.name}, {"lblCnpjIE", b.taxLine}, {"lblEndereco1", b.address1}, {"lblEndereco2", b.address2}};
    for (const auto& [name, value] : lines)
        if (report::Element* e = l.find(QString::fromLatin1(name)))
            e->text = value;
}

// ---------------------------------------------------------------- pre-sale

Layout PreSale40(const report::DataSet& invoice, ItemLines lines, const QImage* logo)
{
    // The main pre-sale roll: company, head and column captions in the title, two levels of text
    // per item in the detail, a footer per tpBase, and the totals in the summary. The optional
    // parts after the totals are child bands of the summary, each with its own name, so a caller
    // can deal with them one by one.
    Layout l(QStringLiteral("TfrmRelPrevenda40"), QSizeF(Wide, 146.3), true);
    l.data = &invoice;
    Band& t = l.title;
    double y = 0;
    // A null pointer, a null image and a zero width all mean no logo. The width test also protects
    // the division in the next line.
    if (logo && !logo->isNull() && logo->width() > 0) {
        // The logo takes the full width and its height follows the proportions, up to 25. An image
        // of 400 x 100 gets 20.05; one of 400 x 200 would need 40.1 and is held to 25. The head
        // then starts 1 below it.
        const double h = std::min(25.0, Wide * logo->height() / logo->width());
        t.picture(QStringLiteral("imgLogo"), {0, 0, Wide, h}, *logo);
        y = h + 1;
    }
    companyBlock(t, y, Wide);
    t.label(QStringLiteral("lblTipoNota"), {1, y, 16, Line}, QStringLiteral("PEDIDO:"), Bold);
    t.field(QStringLiteral("fldNumero"), {17, y, Wide - 18, Line}, numberAndTerminal, Bold);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Data"), QStringLiteral("fldData"),
              dateAndHour);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Atendente:"), QStringLiteral("fldAtendente"),
              [](const Row& r) { return text(r, QStringLiteral("codfun")) + QLatin1Char(' ') + text(r, QStringLiteral("NomFun")); });
    y += Line;
    captioned(t, y, 16, QStringLiteral("Caixa:"), QStringLiteral("fldCaixa"), fieldOf(QStringLiteral("Nomcai")));
    y += Line;
    // The name and the free description are joined and then trimmed, so when either is empty no
    // stray space is left at the start or the end.
    captioned(t, y, 16, QStringLiteral("Cliente:"), QStringLiteral("fldCliente"),
              [](const Row& r) { return (text(r, QStringLiteral("NomCli")) + QLatin1Char(' ') + text(r, QStringLiteral("ClienteDesc"))).trimmed(); },
              true);
    y += Line;
    rules(t, y, Wide, 2);
    t.label({}, {1, y, 40, Line}, QStringLiteral("DESCRIÇÃO"), Bold);
    y += Line;
    t.label({}, {1, y, 22, Line}, QStringLiteral("CÓDIGO"), Bold);
    t.label({}, {23, y, 13, Line}, QStringLiteral("NCM"), Bold);
    t.label({}, {36, y, 12, Line}, QStringLiteral("QTD/UND"), Bold);
    t.label({}, {48, y, 10, Line}, QStringLiteral("PREÇO"), BoldRight);
    t.label({}, {58, y, 10, Line}, QStringLiteral("D/A($)"), BoldRight);
    t.label({}, {68, y, 11, Line}, QStringLiteral("TOTAL"), BoldRight);
    y += Line;
    rules(t, y, Wide);
    // The title's height is known only here, because the logo has pushed y down by a variable
    // amount. A line added to the title has to go before this.
    t.height = y;

    // items: one line of description, or two, and the figures under it
    const bool tall = lines != ItemLines::Short;
    // The tops must clear the description and still fit in the band. Short: description 11,
    // figures 11 high from 15 or 16, ending at 27 at most in a band of 28. Tall and Executor:
    // description 22, figures from 26 or 27, ending at 38 at most in a band of 40. Codes and
    // prices sit one unit apart, and which is lower changes with the form.
    const double codeTop = units(lines == ItemLines::Short ? 16 : lines == ItemLines::Tall ? 27 : 26);
    const double priceTop = units(lines == ItemLines::Short ? 15 : lines == ItemLines::Tall ? 26 : 27);
    const double low = units(11);
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), units(tall ? 40 : 28));
    // Only the taller bands have room for a description that wraps. In the short one it is kept to
    // one line.
    const TextStyle description = tall ? Bold : oneLine(Bold);
    if (lines == ItemLines::Executor)
        d.field(QStringLiteral("fldDescricao"), {1, 0, 78, units(22)},
                [](const Row& r) { return text(r, QStringLiteral("Desprd")) + QStringLiteral(" - Exec.:") + text(r, QStringLiteral("idExecutor")); },
                description);
    else
        d.field(QStringLiteral("fldDescricao"), {1, 0, 78, units(tall ? 22 : 11)}, fieldOf(QStringLiteral("Desprd")), description);
    const TextStyle small = oneLine(Plain);
    const TextStyle smallRight = oneLine(Right);
    d.field({}, {1, codeTop, 22, low}, fieldOf(QStringLiteral("Codprd")), small);
    d.field({}, {23, codeTop, 13, low}, fieldOf(QStringLiteral("NCM")), small);
    d.field({}, {36, codeTop, 12, low}, quantity, small);
    d.field({}, {48, priceTop, 10, low}, [](const Row& r) { return money(r.money(QStringLiteral("Prcped")), u"#0.00"); }, smallRight);
    d.field({}, {58, priceTop, 10, low},
            [](const Row& r) {
                // One column serves both discount and surcharge, without a sign. A discount of
                // 2.00 prints 2.00; with no discount, a surcharge of 1.50 prints 1.50. When a row
                // has both, the discount is the one shown. Exits40 treats its column of the same
                // caption differently.
                const Money discount = r.money(QStringLiteral("DescItem"));
                return money(discount.isPositive() ? discount : r.money(QStringLiteral("VlrAcrescimoItem")));
            },
            smallRight);
    // This column prints the stored PrecoTotal, while the group's sub-total is the sum of Prcped
    // times Qtdped and reads neither the item's discount nor its surcharge. The sub-total can
    // therefore differ from the sum of this column.
    d.field({}, {68, priceTop, 11, low}, [](const Row& r) { return money(r.money(QStringLiteral("PrecoTotal"))); }, smallRight);

    // goods and services apart
    l.groups << itemGroup(Wide, [](const Row& r) { return r.money(QStringLiteral("Prcped")).mul(r.money(QStringLiteral("Qtdped"))); });

    // totals
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 18.5);
    // Places one caption and value pair of the totals block at the given top. It holds the summary
    // by reference and is used only while this function runs, unlike the value functions, which
    // stay in the layout.
    auto total = [&](double top, const QString& captionName, const QString& caption, const QString& valueName,
                     std::function<QString(const Row&)> value, const TextStyle& cs, const TextStyle& vs) {
        s.label(captionName, {35, top, 22, Line}, caption, cs);
        s.field(valueName, {57, top, 22, Line}, std::move(value), vs);
    };
    // A function that makes functions: the inner one keeps its own copy of the field name, as it
    // is called at print time.
    const auto moneyField = [](const QString& name) { return [name](const Row& r) { return money(r.money(name)); }; };
    total(0.5, QStringLiteral("lblAcrescimo"), QStringLiteral("Acrésc.Nota"), QStringLiteral("fldAcrescimo"), moneyField(QStringLiteral("Acrescimo")),
          Bold, Right);
    total(4, QStringLiteral("lblDesconto"), QStringLiteral("Desc.Nota"), QStringLiteral("fldDesconto"), moneyField(QStringLiteral("Descon")), Bold,
          Right);
    s.field(QStringLiteral("fldPercDesconto"), {15, 4, 19, Line},
            [](const Row& r) {
                const Money table = r.money(QStringLiteral("Vlrtab"));
                // The share of the note's discount in the table value. Descon 15 on Vlrtab 200
                // gives 0.075, times 100 is 7.5 percent. A table value of zero gives 0 in place of
                // a division by zero.
                const Money rate = table.isZero() ? Money() : r.money(QStringLiteral("Descon")).div(table) * 100;
                return money(rate) + QLatin1Char('%');
            },
            Right);
    total(7.5, QStringLiteral("lblTotal"), QStringLiteral("Total"), QStringLiteral("fldTotal"), moneyField(QStringLiteral("Vlrnfi")), Bold, BoldRight);
    total(11, QStringLiteral("lblValorPago"), QStringLiteral("VALOR PAGO"), QStringLiteral("fldValorPago"), moneyField(QStringLiteral("totpago")),
          Bold, Right);
    total(14.5, QStringLiteral("lblTroco"), QStringLiteral("TROCO"), QStringLiteral("fldTroco"), moneyField(QStringLiteral("tottroco")), Bold,
          Right);

    // The label is left without text here, and its name is how the caller reaches it.
    Band& notice = s.child(QStringLiteral("avisoTroca"), 5);
    notice.label(QStringLiteral("lblAvisoTroca"), {1, 0.5, Wide - 2, 4}, QString(), style(8, true, Align::Center));
    Band& info = s.child(QStringLiteral("infAdicional"), 11);
    for (int i = 0; i < 3; ++i) {
        report::Element& e = info.field({}, {1, 0.2 + Line * i, Wide - 2, Line}, fieldOf(QStringLiteral("InfAdicional%1").arg(i + 1)), Plain);
        e.stretch = true;
    }
    // Three address lines and the fee line share this band: the fee line starts at 0.2 + 3 x 3.5 =
    // 10.7 and ends at 14.2, inside the height of 15. The fee labels start invisible, so a
    // document without a fee shows no bare caption.
    Band& delivery = s.child(QStringLiteral("entrega"), 15);
    for (int i = 0; i < 3; ++i) {
        const QString names[] = {QStringLiteral("EndEntrega"), QStringLiteral("RefEntrega"), QStringLiteral("BaiEntrega")};
        report::Element& e = delivery.field({}, {1, 0.2 + Line * i, Wide - 2, Line}, fieldOf(names[i]), Plain);
        e.stretch = true;
    }
    // the fee line: its label and value are the routine's
    delivery.label(QStringLiteral("lblTaxa"), {1, 0.2 + Line * 3, 30, Line}, QString(), Bold).visible = false;
    delivery.label(QStringLiteral("fldTaxa"), {31, 0.2 + Line * 3, 25, Line}, QString(), Plain).visible = false;
    Band& sequence = s.child(QStringLiteral("sequencia"), 5);
    // The sequence text travels in the fifth additional-information field, which is why the loop
    // above stops at the third.
    sequence.field(QStringLiteral("fldSequencia"), {1, 0.5, Wide - 2, 4}, fieldOf(QStringLiteral("InfAdicional5")), style(8, true, Align::Center));
    Band& footer = s.child(QStringLiteral("rodape"), 4.5);
    report::Element& message = footer.field(QStringLiteral("lblRodape"), {1, 0.5, Wide - 2, Line}, fieldOf(QStringLiteral("Observacao")), Centre);
    message.stretch = true;
    return l;
}

// One row per payment form. The signature block belongs to the detail, not to the summary, so it
// appears directly under the payment that calls for it, and twice if two payments do.
Layout PreSalePayments40(const report::DataSet& payments)
{
    Layout l(QStringLiteral("TfrmRelPrevendaPag40"), QSizeF(Narrow, 13.5), true);
    l.data = &payments;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), units(20));
    d.field({}, {1, 0.8, 50, Line}, [](const Row& r) { return text(r, QStringLiteral("idPag")) + QStringLiteral(" - ") + text(r, QStringLiteral("nmPag")); },
            Plain);
    // Prints what the payment really covers: 50.00 handed over with 8.00 change shows 42.00.
    d.field({}, {51, 0.8, 28, Line},
            [](const Row& r) { return money(r.money(QStringLiteral("Vlrpag")) - r.money(QStringLiteral("Troco"))); }, Right);
    d.label(QStringLiteral("lblAssinatura"), {1, 12, Narrow - 2, Line}, QStringLiteral("________________________________________"), Centre);
    d.field(QStringLiteral("fldNomeCliente"), {1, 15.5, Narrow - 2, Line}, fieldOf(QStringLiteral("Nomcli")), Centre);
    d.label(QStringLiteral("lblReconheco"), {1, 19.5, Narrow - 2, 14},
            QStringLiteral("RECONHEÇO ESTA COMPRA COMO CERTA E A SUA COBRANÇA EXIGÍVEL POR PARTE DO EMITENTE DESTE DOCUMENTO"), Centre);
    // Runs for each row before it is printed. The band is one object used for all rows, so height
    // and visibility are set in both cases; setting them only for a signing row would carry the
    // tall band over to the payments after it.
    d.beforePrint = [](Band& b, const Row& r) {
        // credit and agreement forms: the customer signs under the payment
        bool okCredit = false, okAgreement = false;
        // Text that is empty or not a number fails the conversion and counts as no, the same as 0.
        // A tipcred of 2 asks for the signature; tipcred 0 with an empty tipconv does not.
        const int credit = r.value(QStringLiteral("tipcred")).toInt(&okCredit);
        const int agreement = r.value(QStringLiteral("tipconv")).toInt(&okAgreement);
        const bool sign = (okCredit && credit != 0) || (okAgreement && agreement != 0);
        b.height = units(sign ? 135 : 20);
        // The result of find is used without a test, so these names have to change together with
        // the three elements created above.
        for (const char* name : {"lblAssinatura", "fldNomeCliente", "lblReconheco"})
            b.find(QString::fromLatin1(name))->visible = sign;
    };
    l.summary = summaryNotFiscal();
    return l;
}

// One row per instalment: its number and due date at the left, its value at the right. It is a
// layout of its own because its rows come from another data set than the payments.
Layout PreSaleDueDates40(const report::DataSet& instalments)
{
    Layout l(QStringLiteral("TfrmRelPrevendaVct40"), QSizeF(Narrow, 12.7), true);
    l.data = &instalments;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 4.2);
    d.field({}, {1, 0.5, 50, Line},
            [](const Row& r) { return text(r, QStringLiteral("Numparc")) + QStringLiteral(" - ") + dateOf(r, QStringLiteral("Dtavct")); }, Plain);
    d.field({}, {51, 0.5, 28, Line}, [](const Row& r) { return money(r.money(QStringLiteral("ValParc"))); }, Right);
    l.summary = summaryNotFiscal();
    return l;
}

// Everything stands in the summary and no detail is defined, so the slip comes out once however
// many item rows the invoice has.
Layout PreSaleDeliveryData40(const report::DataSet& invoice)
{
    Layout l(QStringLiteral("TfrmRelPrevendaDadosEntrega40"), QSizeF(Narrow, 70.6), true);
    l.data = &invoice;
    Band& s = l.summary;
    // The height is a placeholder until the last y is known. Here the five captions start at 5.5
    // and the signature rule falls at 35, which gives a final height of 41.
    s = Band(QStringLiteral("summary"), 0);
    double y = 1;
    s.label(QStringLiteral("lblTitulo"), {1, y, Narrow - 2, Line}, QStringLiteral("DADOS PARA ENTREGA"), CentreBold);
    y += Line + 1;
    captioned(s, y, 24, QStringLiteral("CLIENTE"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")), true);
    y += Line;
    captioned(s, y, 24, QStringLiteral("ENDEREÇO"), QStringLiteral("fldEndereco"),
              [](const Row& r) { return text(r, QStringLiteral("End1")) + QStringLiteral(" , ") + text(r, QStringLiteral("Numero")); }, true);
    y += Line;
    captioned(s, y, 24, QStringLiteral("COMPLEMENTO"), QStringLiteral("fldComplemento"), fieldOf(QStringLiteral("Ref1")), true);
    y += Line;
    captioned(s, y, 24, QStringLiteral("BAIRRO"), QStringLiteral("fldBairro"), fieldOf(QStringLiteral("Baidados")));
    y += Line;
    captioned(s, y, 24, QStringLiteral("TELEFONE(S)"), QStringLiteral("fldTelefones"),
              [](const Row& r) { return text(r, QStringLiteral("Fon1")) + QStringLiteral(" / ") + text(r, QStringLiteral("Fon2")); });
    // The extra 12 is the blank space in which the receiver signs, above the rule.
    y += Line + 12;
    s.rule({8, y, Narrow - 16, 0});
    y += 0.5;
    s.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("ASSINATURA DO RECEBEDOR"), Centre);
    s.height = y + Line + 2;
    return l;
}

// A fixed block with no running y: the customer's name at the top, room to sign, and the rule at
// 16. The height of 23.5 is the same as the page height given to the layout, so the two are to be
// changed together.
Layout PreSaleCustomerSignature40(const report::DataSet& invoice)
{
    Layout l(QStringLiteral("TfrmRelPrevendaClienteAssinatura40"), QSizeF(Narrow, 23.5), true);
    l.data = &invoice;
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 23.5);
    s.field(QStringLiteral("fldCliente"), {1, 2, Narrow - 2, Line}, fieldOf(QStringLiteral("Nomcli")), Centre);
    s.rule({8, 16, Narrow - 16, 0});
    s.label({}, {1, 16.5, Narrow - 2, Line}, QStringLiteral("ASSINATURA"), Centre);
    return l;
}

// The same slip from three loose texts instead of a document. There is no data set, so the values
// are labels holding their text from the start, and no field that reads a Row may be added here.
Layout SimpleDeliveryData40(const QString& address, const QString& complement, const QString& district)
{
    Layout l(QStringLiteral("TfrmRelDadosEntregaSimples40"), QSizeF(Narrow, 87.0), true);
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    double y = 1;
    s.label(QStringLiteral("lblTitulo"), {1, y, Narrow - 2, Line}, QStringLiteral("DADOS PARA ENTREGA"), CentreBold);
    y += Line + 1;
    const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("ENDEREÇO"), address}, {QStringLiteral("COMPLEMENTO"), complement}, {QStringLiteral("BAIRRO"), district}};
    for (const auto& [caption, value] : rows) {
        s.label({}, {1, y, 24, Line}, caption, Bold);
        // A long address is allowed to grow past its line, since it is typed text of no fixed
        // length.
        s.label({}, {25, y, Narrow - 26, Line}, value, Plain).stretch = true;
        y += Line;
    }
    y += 12;
    s.rule({8, y, Narrow - 16, 0});
    y += 0.5;
    s.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("ASSINATURA DO RECEBEDOR"), Centre);
    s.height = y + Line + 2;
    return l;
}

// Made to accompany goods that may be exchanged: it lists code, description and quantity, and
// shows no price or total anywhere. The items use the same two band sizes as the pre-sale.
Layout ExchangeVoucher40(const report::DataSet& invoice, bool tallItems)
{
    Layout l(QStringLiteral("TfrmRelDocPTroca"), QSizeF(Narrow, 97.6), true);
    l.data = &invoice;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("DOCUMENTO OBRIGATÓRIO PARA TROCA"), CentreBold);
    y += Line + 0.5;
    t.label(QStringLiteral("lblTipoNota"), {1, y, 16, Line}, QStringLiteral("PEDIDO:"), Bold);
    t.field(QStringLiteral("fldNumero"), {17, y, Narrow - 18, Line}, numberAndTerminal, Bold);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Loja:"), QStringLiteral("fldLoja"), fieldOf(QStringLiteral("Codloj")));
    y += Line;
    captioned(t, y, 16, QStringLiteral("Data"), QStringLiteral("fldData"),
              dateAndHour);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Atendente:"), QStringLiteral("fldAtendente"), fieldOf(QStringLiteral("NomFun")));
    y += Line;
    captioned(t, y, 16, QStringLiteral("Caixa:"), QStringLiteral("fldCaixa"), fieldOf(QStringLiteral("Nomcai")));
    y += Line;
    rules(t, y, Narrow);
    t.label({}, {1, y, 22, Line}, QStringLiteral("CÓDIGO"), Bold);
    t.label({}, {23, y, 40, Line}, QStringLiteral("DESCRIÇÃO"), Bold);
    t.label({}, {63, y, 16, Line}, QStringLiteral("QTD/UND"), BoldRight);
    y += Line;
    rules(t, y, Narrow);
    t.height = y;

    // The lower line has to clear the description above it: 26 against a description of 22 in the
    // tall form, 15 against 11 in the short one. With its height of 11 it ends at 37 of 40 or 26
    // of 28.
    const double lower = units(tallItems ? 26 : 15);
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), units(tallItems ? 40 : 28));
    d.field({}, {1, 0, 78, units(tallItems ? 22 : 11)}, fieldOf(QStringLiteral("Desprd")), tallItems ? Bold : oneLine(Bold));
    d.field({}, {1, lower, 40, units(11)}, fieldOf(QStringLiteral("Codprd")), oneLine(Plain));
    d.field({}, {50, lower, 29, units(11)}, quantity, oneLine(Right));

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    y = 1;
    s.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("TROCA PODE SER EFETUADA EM QUALQUER LOJA"), CentreBold);
    y += Line;
    s.field(QStringLiteral("fldBairroEntrega"), {1, y, Narrow - 2, Line}, fieldOf(QStringLiteral("BaiEntrega")), Centre);
    y += Line;
    // Empty until the caller writes the exchange period into it by name. It may grow, as the
    // wording can need more than one line.
    s.label(QStringLiteral("lblPrazo"), {1, y, Narrow - 2, Line}, QString(), CentreBold).stretch = true;
    y += Line;
    s.label({}, {1, y, Narrow - 2, Line * 2}, QStringLiteral("PRODUTO DEVE SER TROCADO COM SUA EMBALAGEM ORIGINAL"), CentreBold).stretch = true;
    s.height = y + Line * 2 + 1;
    return l;
}

// ---------------------------------------------------------------- stock side

namespace {

// Two head lines and two lines per item: code and description, then the
// figures.
struct Column {
    QString head;
    double x, width;
    // Gives the printed text of the column, already formatted. It is copied into the layout and
    // called for each row, so it must capture by value whatever it needs.
    std::function<QString(const Row&)> value;
};

// Draws heads and fields from one list, which keeps a figure under its caption. It closes the
// title by setting its height and replaces the detail band, so the caller must have finished the
// title's own lines before and should add none after.
void itemColumns(Layout& l, Band& title, double& y, const QList<Column>& figures)
{
    title.label({}, {1, y, 22, Line}, QStringLiteral("CÓDIGO"), Bold);
    title.label({}, {23, y, 56, Line}, QStringLiteral("DESCRIÇÃO"), Bold);
    y += Line;
    // A column that starts at the left edge (x below 10) is aligned left, the others right. The
    // detail fields below apply the same test, so head and figures agree.
    for (const Column& c : figures)
        title.label({}, {c.x, y, c.width, Line}, c.head, c.x < 10 ? Bold : BoldRight);
    y += Line;
    rules(title, y, Narrow);
    title.height = y;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 2 * Line + 0.3);
    d.field({}, {1, 0, 22, Line}, fieldOf(QStringLiteral("Codprd")), oneLine(Plain));
    d.field({}, {23, 0, 56, Line}, fieldOf(QStringLiteral("Desprd")), oneLine(Plain));
    for (const Column& c : figures)
        d.field({}, {c.x, Line, c.width, Line}, c.value, oneLine(c.x < 10 ? Plain : Right));
}

// The three additional-information texts and the closing line of a summary.
void closingLines(Band& s, double y, const QString& closing)
{
    // Called last on a summary, because it sets the height. Three information lines and the
    // closing line take 4 x 3.5, plus 1 below, so the band ends 15 after the y given. That y is a
    // copy and the caller's does not move.
    for (int i = 1; i <= 3; ++i) {
        s.field({}, {1, y, Narrow - 2, Line}, fieldOf(QStringLiteral("InfAdicional%1").arg(i)), Plain).stretch = true;
        y += Line;
    }
    s.label({}, {1, y, Narrow - 2, Line}, closing, CentreBold);
    s.height = y + Line + 1;
}

QString rate(const Row& r, const QString& field, const char16_t* mask)
{
    return money(r.money(field), mask);
}

} // namespace

// One layout for two documents. Both name the origin from Codloj; the second place is the stock
// idEstoque for a purchase and Codcli, the receiving shop, for a transfer.
Layout Transfer40(const report::DataSet& invoice, bool purchase, int valueMode, TradeName tradeName)
{
    Layout l(purchase ? QStringLiteral("TfrmRelCompra40") : QStringLiteral("TfrmRelTransferencia40"), QSizeF(Narrow, 87.0), true);
    l.data = &invoice;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label(QStringLiteral("lblTitulo"), {1, y, Narrow - 2, Line}, purchase ? QStringLiteral("NOTA DE COMPRA") : QStringLiteral("TRANSFERÊNCIA"),
            CentreBold);
    y += Line + 0.5;
    t.label({}, {1, y, 16, Line}, purchase ? QStringLiteral("Compra") : QStringLiteral("Transf."), Bold);
    t.field({}, {17, y, 30, Line}, fieldOf(QStringLiteral("Numnfi")), Bold);
    y += Line;
    t.label({}, {1, y, 16, Line}, QStringLiteral("Data"), Bold);
    t.field({}, {17, y, 25, Line}, [](const Row& r) { return dateOf(r, QStringLiteral("Dtanfi")); }, Plain);
    t.label({}, {45, y, 10, Line}, QStringLiteral("Hora:"), Bold);
    t.field({}, {55, y, 24, Line}, fieldOf(QStringLiteral("Horven")), Plain);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Responsável"), QStringLiteral("fldResponsavel"), fieldOf(QStringLiteral("RespCancel")));
    y += Line;
    // The company is looked up when the row is printed. When CompanyLabel gives no text, a notice
    // is printed in its place so that the line is not left blank.
    captioned(t, y, 16, QStringLiteral("ORIGEM:"), QStringLiteral("lblOrigem"), [tradeName](const Row& r) {
        const QString label = CompanyLabel(text(r, QStringLiteral("Codloj")), tradeName);
        return label.isEmpty() ? QStringLiteral("ORIGEM NÃO LOCALIZADA") : label;
    });
    y += Line;
    if (purchase)
        captioned(t, y, 16, QStringLiteral("ENT.:"), QStringLiteral("lblEntrada"), [tradeName](const Row& r) {
            const QString label = CompanyLabel(text(r, QStringLiteral("idEstoque")), tradeName);
            return label.isEmpty() ? QStringLiteral("ORIGEM NÃO LOCALIZADA") : label;
        });
    else
        captioned(t, y, 16, QStringLiteral("DESTINO:"), QStringLiteral("lblDestino"), [tradeName](const Row& r) {
            const QString label = CompanyLabel(text(r, QStringLiteral("Codcli")), tradeName);
            return label.isEmpty() ? QStringLiteral("DETINO NÃO LOCALIZADO") : label;
        });
    y += Line;
    rules(t, y, Narrow);

    const auto unit = [valueMode](const Row& r) { return lineValue(r, valueMode); };
    // The line value is worked out from quantity and the chosen unit value, not read from a stored
    // total, because the same document can be printed at cost or at sale price.
    const auto lineTotal = [valueMode](const Row& r) { return r.money(QStringLiteral("Qtdped")).mul(lineValue(r, valueMode)); };
    QList<Column> figures{
        {QStringLiteral("QTD/UND"), 1, 18, quantity},
        {QStringLiteral("ICMS"), 19, 11, [](const Row& r) { return rate(r, QStringLiteral("Icms"), u"##0.00%"); }}};
    // The discount column takes the space from 30 to 40, which a transfer leaves blank. The
    // columns after it thus keep their places in both documents.
    if (purchase)
        figures << Column{QStringLiteral("DESC."), 30, 10, [](const Row& r) { return rate(r, QStringLiteral("DescItem"), u"##0.00"); }};
    figures << Column{QStringLiteral("PREÇO"), 40, 17, [unit](const Row& r) { return money(unit(r)); }}
            << Column{QStringLiteral("TOTAL"), 57, 22, [lineTotal](const Row& r) { return money(lineTotal(r)); }};
    itemColumns(l, t, y, figures);

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    y = 0;
    rules(s, y, Narrow);
    s.label({}, {1, y, 10, Line}, QStringLiteral("Itens.:"), Bold);
    s.aggregate({}, {11, y, 8, Line}, Aggregate::Count, moneyOf(QStringLiteral("Qtdped")), QStringLiteral("###,##0"), Plain);
    s.label({}, {20, y, 9, Line}, QStringLiteral("Unds.:"), Bold);
    s.aggregate({}, {29, y, 14, Line}, Aggregate::Sum, moneyOf(QStringLiteral("Qtdped")), QStringLiteral("###,###,##0.###"), Plain);
    y += Line;
    // The pointer is kept by the total's function and read at print time, so it relies on the same
    // data set as the layout's own data.
    const report::DataSet* data = &invoice;
    s.label({}, {35, y, 22, Line}, QStringLiteral("Sub-Total"), Bold);
    s.aggregate(QStringLiteral("fldSubTotal"), {57, y, 22, Line}, Aggregate::Sum, lineTotal, QStringLiteral("###,###,##0.00"), Right);
    y += Line;
    s.label({}, {35, y, 22, Line}, QStringLiteral("Desconto"), Bold);
    s.field({}, {57, y, 22, Line}, [](const Row& r) { return money(r.money(QStringLiteral("Descon"))); }, Right);
    y += Line;
    s.label({}, {35, y, 22, Line}, QStringLiteral("Total"), Bold);
    // Repeats the sub-total's sum over all rows and takes the note's discount off once. Lines of 2
    // x 10.00 and 1 x 5.00 with Descon 3.00 give a sub-total of 25.00 and a total of 22.00.
    s.field(QStringLiteral("fldTotal"), {57, y, 22, Line},
            [data, lineTotal](const Row& r) { return money(sumOver(data, lineTotal) - r.money(QStringLiteral("Descon"))); }, BoldRight);
    y += Line + 0.5;
    closingLines(s, y, purchase ? QStringLiteral("COMPRA - NÃO É DOCUMENTO FISCAL") : QStringLiteral("TRANSFERÊNCIA - NÃO É DOCUMENTO FISCAL"));
    return l;
}

// Serves several kinds of stock exit. They differ only in the title text passed as kind, and the
// layout decides nothing from it.
Layout Exits40(const report::DataSet& invoice, const QString& kind)
{
    Layout l(QStringLiteral("TfrmRelSaidas40"), QSizeF(Narrow, 93.7), true);
    l.data = &invoice;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label(QStringLiteral("lblTipoDoc"), {1, y, Narrow - 2, Line}, kind, CentreBold);
    y += Line + 0.5;
    captioned(t, y, 16, QStringLiteral("Doc."), QStringLiteral("fldNumero"), numberAndTerminal);
    y += Line;
    t.label({}, {1, y, 16, Line}, QStringLiteral("Data"), Bold);
    t.field({}, {17, y, 25, Line}, [](const Row& r) { return dateOf(r, QStringLiteral("Dtanfi")); }, Plain);
    t.label({}, {45, y, 10, Line}, QStringLiteral("Hora:"), Bold);
    t.field({}, {55, y, 24, Line}, fieldOf(QStringLiteral("Horven")), Plain);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Responsável"), QStringLiteral("fldResponsavel"), fieldOf(QStringLiteral("RespCancel")));
    y += Line;
    rules(t, y, Narrow);
    // The five columns adjoin, each starting where the one before ends, up to 79, so widening one
    // means moving the rest. D/A($) is signed here: surcharge less discount, so a discount of 1.50
    // alone shows as negative and a surcharge as positive.
    itemColumns(l, t, y,
                {{QStringLiteral("QTD/UND"), 1, 16, quantity},
                 {QStringLiteral("ICMS"), 17, 11, [](const Row& r) { return rate(r, QStringLiteral("Icms"), u"##0.00%"); }},
                 {QStringLiteral("PREÇO"), 28, 15, [](const Row& r) { return rate(r, QStringLiteral("Prcped"), u"#0.00"); }},
                 {QStringLiteral("D/A($)"), 43, 14,
                  [](const Row& r) { return money(r.money(QStringLiteral("VlrAcrescimoItem")) - r.money(QStringLiteral("DescItem"))); }},
                 {QStringLiteral("TOTAL"), 57, 22, [](const Row& r) { return money(r.money(QStringLiteral("PrecoTotal"))); }}});

    // The sub-total adds the same PrecoTotal that the TOTAL column prints, so it agrees with the
    // lines above it.
    l.groups << itemGroup(Narrow, moneyOf(QStringLiteral("PrecoTotal")));

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    y = 0.5;
    // These are figures stored with the document and are printed as they are, without being
    // recomputed from the items.
    for (const auto& [caption, field] : {std::pair{QStringLiteral("Acresc.Nota"), QStringLiteral("Acrescimo")},
                                         std::pair{QStringLiteral("Desc.Nota"), QStringLiteral("Descon")},
                                         std::pair{QStringLiteral("Total"), QStringLiteral("Vlrnfi")}}) {
        s.label({}, {35, y, 22, Line}, caption, Bold);
        s.field({}, {57, y, 22, Line}, [field](const Row& r) { return money(r.money(field)); }, Right);
        y += Line;
    }
    y += 0.5;
    closingLines(s, y, QStringLiteral("NÃO É DOCUMENTO FISCAL"));
    return l;
}

// Lists both sides of an exchange, the goods coming in and those going out, as groups on Entsai
// with a heading and sub-total for each. The discount and total at the end are the document's own
// figures, not a difference taken between the groups.
Layout Exchange40(const report::DataSet& items, bool largeNotice)
{
    Layout l(QStringLiteral("TfrmRelTroca40"), QSizeF(Narrow, 82.3), true);
    l.data = &items;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label(QStringLiteral("lblTipoNota"), {1, y, 16, Line}, QStringLiteral("Troca: "), Bold);
    t.field(QStringLiteral("fldNumero"), {17, y, Narrow - 18, Line}, numberAndTerminal, Bold);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Data"), QStringLiteral("fldData"),
              dateAndHour);
    y += Line;
    captioned(t, y, 16, QStringLiteral("Atendente:"), QStringLiteral("fldAtendente"), fieldOf(QStringLiteral("NomFun")));
    y += Line;
    captioned(t, y, 16, QStringLiteral("Cliente:"), QStringLiteral("fldCliente"), fieldOf(QStringLiteral("Nomcli")), true);
    y += Line;
    rules(t, y, Narrow);
    itemColumns(l, t, y,
                {{QStringLiteral("QTD/UND"), 1, 15, quantity},
                 {QStringLiteral("PREÇO"), 16, 14, [](const Row& r) { return rate(r, QStringLiteral("Prcped"), u"#0.00"); }},
                 {QStringLiteral("DESC.$"), 30, 12, [](const Row& r) { return rate(r, QStringLiteral("DescItem"), u"##0.00"); }},
                 {QStringLiteral("TOTAL"), 42, 26, [](const Row& r) { return money(r.money(QStringLiteral("PrecoTotal"))); }},
                 {QStringLiteral("E/S"), 68, 11, fieldOf(QStringLiteral("Entsai"))}});

    // "E" in either case means goods coming in. Any other value, an empty one included, is headed
    // and totalled as going out.
    const auto entering = [](const Row& r) { return text(r, QStringLiteral("Entsai")).toUpper() == QStringLiteral("E"); };
    report::Group g;
    g.name = QStringLiteral("Entsai");
    g.key = fieldOf(QStringLiteral("Entsai"));
    g.header = Band(QStringLiteral("groupHeader"), 4.5);
    g.header.field(QStringLiteral("lblTipoMovimentacao"), {1, 0.5, Narrow - 2, Line},
                   [entering](const Row& r) { return entering(r) ? QStringLiteral("=== ENTRADA ===") : QStringLiteral("=== SAÍDA ==="); }, CentreBold);
    g.footer = Band(QStringLiteral("groupFooter"), 4.6);
    g.footer.rule({1, 0.2, Narrow - 2, 0});
    g.footer.field(QStringLiteral("lblSubTotal"), {30, 0.8, 27, Line},
                   [entering](const Row& r) { return entering(r) ? QStringLiteral("SubTotal(E):") : QStringLiteral("SubTotal(S):"); }, Bold);
    g.footer.aggregate({}, {57, 0.8, 22, Line}, Aggregate::Sum, moneyOf(QStringLiteral("PrecoTotal")), QStringLiteral("###,###,##0.00"), Right);
    l.groups << g;

    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    y = 0.5;
    s.label({}, {35, y, 22, Line}, QStringLiteral("Desconto"), Bold);
    s.field({}, {57, y, 22, Line}, [](const Row& r) { return money(r.money(QStringLiteral("Descon"))); }, Right);
    y += Line;
    s.label({}, {35, y, 22, Line}, QStringLiteral("Total"), Bold);
    s.field({}, {57, y, 22, Line}, [](const Row& r) { return money(r.money(QStringLiteral("Vlrnfi"))); }, BoldRight);
    y += Line + 0.5;
    s.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    y += Line;
    // The large form needs its own height: 15 point text does not fit the normal line of 3.5, so
    // the field gets 7.5 and the band's height is reckoned from the same value.
    const TextStyle info = largeNotice ? style(15, true, Align::Center) : Centre;
    const double infoHeight = largeNotice ? 7.5 : Line;
    s.field(QStringLiteral("fldInfAdicional"), {1, y, Narrow - 2, infoHeight}, fieldOf(QStringLiteral("InfAdicional1")), info).stretch = true;
    s.height = y + infoHeight + 1;
    return l;
}

// A stock movement list by sector. Till, period and operator arrive as finished texts and are
// printed as labels; the rows alone come from the data set.
Layout ItemsSold40(const report::DataSet& summary, const QString& till, const QString& period, const QString& operatorCaption)
{
    Layout l(QStringLiteral("TfrmRelItensVendidos40"), QSizeF(Narrow, 93.7), true);
    l.data = &summary;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label(QStringLiteral("lblTitulo"), {1, y, Narrow - 2, Line}, QStringLiteral("ITENS VENDIDOS"), CentreBold);
    y += Line + 0.5;
    t.label({}, {1, y, 16, Line}, QStringLiteral("Caixa:"), Bold);
    t.label(QStringLiteral("lblCaixa"), {17, y, Narrow - 18, Line}, till, Plain);
    y += Line;
    t.label({}, {1, y, 16, Line}, QStringLiteral("Data"), Bold);
    t.label(QStringLiteral("lblPeriodo"), {17, y, Narrow - 18, Line}, period, Plain);
    y += Line;
    t.label({}, {1, y, 16, Line}, QStringLiteral("Operador:"), Bold);
    t.label(QStringLiteral("lblOperador"), {17, y, Narrow - 18, Line}, operatorCaption, Plain);
    y += Line;
    rules(t, y, Narrow);

    const auto q = [](const QString& f) { return [f](const Row& r) { return r.money(f); }; };
    const auto entries = [](const Row& r) {
        return r.money(QStringLiteral("Compras")) + r.money(QStringLiteral("TransfE")) + r.money(QStringLiteral("Devol"));
    };
    // Opening stock plus entries, less sales, outgoing transfers and other exits. With 10 at the
    // start, entries 5 + 2 + 1 and exits 6 + 3 + 1, the balance is 8. Transfers out and other
    // exits have no column, so the printed figures alone (10 + 8 - 6 = 12) need not lead to the
    // balance.
    const auto balance = [entries](const Row& r) {
        return r.money(QStringLiteral("Inicial")) + entries(r)
               - (r.money(QStringLiteral("Vendas")) + r.money(QStringLiteral("TransfS")) + r.money(QStringLiteral("Saidas")));
    };
    // This list drives the captions, the detail and the sector totals through the same index. Four
    // columns of 19.5 fill the line from 1 to 79, so a fifth would need narrower ones.
    const QList<std::pair<QString, std::function<Money(const Row&)>>> figures{{QStringLiteral("INICIAL"), q(QStringLiteral("Inicial"))},
                                                                              {QStringLiteral("ENTRADAS"), entries},
                                                                              {QStringLiteral("VENDAS"), q(QStringLiteral("Vendas"))},
                                                                              {QStringLiteral("SALDO"), balance}};
    t.label({}, {1, y, 22, Line}, QStringLiteral("CÓDIGO"), Bold);
    t.label({}, {23, y, 56, Line}, QStringLiteral("DESCRIÇÃO"), Bold);
    y += Line;
    for (int i = 0; i < figures.size(); ++i)
        t.label({}, {1 + 19.5 * i, y, 19.5, Line}, figures[i].first, BoldRight);
    y += Line;
    rules(t, y, Narrow);
    t.height = y;

    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), 2 * Line + 0.3);
    d.field({}, {1, 0, 22, Line}, fieldOf(QStringLiteral("codigoBarra")), oneLine(Plain));
    d.field({}, {23, 0, 56, Line}, fieldOf(QStringLiteral("descricao")), oneLine(Plain));
    for (int i = 0; i < figures.size(); ++i) {
        // Copied out of the list so that the field's function owns it. The list is local and is
        // gone by the time the layout is printed.
        const auto of = figures[i].second;
        d.field({}, {1 + 19.5 * i, Line, 19.5, Line}, [of](const Row& r) { return money(of(r), u"###,###,##0.###"); }, oneLine(Right));
    }

    report::Group g;
    g.name = QStringLiteral("Setor");
    g.key = fieldOf(QStringLiteral("Setor"));
    g.header = Band(QStringLiteral("groupHeader"), 4.5);
    g.header.field({}, {1, 0.5, Narrow - 2, Line}, fieldOf(QStringLiteral("Setor")), Bold);
    // The totals stand on a second line, under their columns: they start at 4.3 and end at 7.8,
    // within the height of 8.
    g.footer = Band(QStringLiteral("groupFooter"), 2 * Line + 1);
    g.footer.rule({1, 0.2, Narrow - 2, 0});
    g.footer.label({}, {1, 0.8, 30, Line}, QStringLiteral("RESUMO:"), Bold);
    for (int i = 0; i < figures.size(); ++i)
        g.footer.aggregate({}, {1 + 19.5 * i, 0.8 + Line, 19.5, Line}, Aggregate::Sum, figures[i].second, QStringLiteral("###,###,##0.###"),
                           oneLine(BoldRight));
    l.groups << g;
    return l;
}

// ---------------------------------------------------------------- items added to a pre-sale

Layout AddedItems40(const report::DataSet& items, const QString& documentLabel, bool tall)
{
    // A short roll with only the items handed in, for goods added to a pre-sale after it was first
    // printed. The document's number comes as a ready label, so no head fields are read from the
    // rows.
    Layout l(QStringLiteral("TfrmRelItensAd40"), QSizeF(Narrow, 60.0), true);
    l.data = &items;
    Band& t = l.title;
    double y = 0;
    companyBlock(t, y, Narrow);
    t.label(QStringLiteral("lblTipoNota"), {1, y, Narrow - 2, Line}, documentLabel, CentreBold);
    y += Line + 0.5;
    t.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("ITENS ADICIONADOS"), CentreBold);
    y += Line;
    rules(t, y, Narrow);
    t.label({}, {1, y, 22, Line}, QStringLiteral("CÓDIGO"), Bold);
    t.label({}, {23, y, 56, Line}, QStringLiteral("DESCRIÇÃO"), Bold);
    y += Line;
    t.label({}, {1, y, 25, Line}, QStringLiteral("QTD/UND"), Bold);
    t.label({}, {26, y, 25, Line}, QStringLiteral("PREÇO"), BoldRight);
    t.label({}, {51, y, 28, Line}, QStringLiteral("TOTAL"), BoldRight);
    y += Line;
    rules(t, y, Narrow);
    t.height = y;
    // the band, the description and the figures' line in screen pixels
    // (96 to the inch): 40 / 22 / 26 for model 6, 28 / 11 / 15 otherwise
    const auto px = [](double v) { return v * 25.4 / 96.0; };
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), px(tall ? 40 : 28));
    d.field({}, {1, 0, 22, Line}, fieldOf(QStringLiteral("Codprd")), oneLine(Plain));
    report::Element& desc = d.field({}, {23, 0, 56, px(tall ? 22 : 11)}, fieldOf(QStringLiteral("Desprd")), tall ? Plain : oneLine(Plain));
    // Only the tall form may grow, in step with its wrapping style; the short one stays on one
    // line above the figures.
    desc.stretch = tall;
    const double figures = px(tall ? 26 : 15);
    d.field({}, {1, figures, 25, Line}, quantity, oneLine(Plain));
    d.field({}, {26, figures, 25, Line}, [](const Row& r) { return money(r.money(QStringLiteral("Prcped")), u"#0.00"); }, oneLine(Right));
    d.field({}, {51, figures, 28, Line}, [](const Row& r) { return money(r.money(QStringLiteral("PrecoTotal"))); }, oneLine(Right));
    Band& s = l.summary;
    s = Band(QStringLiteral("summary"), 0);
    y = 0.5;
    rules(s, y, Narrow);
    s.label({}, {35, y, 22, Line}, QStringLiteral("Total"), Bold);
    // Ignores the row it is given and adds up PrecoTotal over all the items, so the total is that
    // of the added goods and not of the whole pre-sale. The data set is captured by reference and
    // must still exist when the layout is printed.
    s.field({}, {57, y, 22, Line}, [&items](const Row&) { return money(sumOver(&items, moneyOf(QStringLiteral("PrecoTotal")))); }, Right);
    y += Line + 0.5;
    s.label({}, {1, y, Narrow - 2, Line}, QStringLiteral("NÃO É DOCUMENTO FISCAL"), CentreBold);
    s.height = y + Line + 1;
    return l;
}

} // namespace rolldocs
