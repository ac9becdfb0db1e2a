/*
 * Produces the inventory listings: the counted stock against the system's, by product or by
 * product line, and the fiscal inventory as a printed book and as a Sintegra text file. For the
 * count, AdjustmentRows runs one of two procedures and AdjustmentsDocument prints the result; both
 * need the same by-line choice, because the two column sets read different fields. For the fiscal
 * inventory, the rows of FiscalInventoryRows suit both the book and the Sintegra file, which also
 * takes the list from FiscalInventoryProducts. Those rows repeat the company's data, so both
 * outputs read it from the first row.
 */
#include "backoffice/reports/lists/InventoryReports.h"

#include "backoffice/reports/lists/LayoutParts.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/RowSet.h"
#include "report/Bands.h"
#include "schema/procedures/Procedures.h"
#include "sped/sintegra/SintegraRecords.h"
#include "textprint/TextPrinter.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace inventoryreports {

namespace {

using listlayouts::masked;
using listlayouts::style;

// Short names for the shared masks and formulas, so the column tables below use the same
// calculation as other callers of these functions.
const QString& kQtyMask = kCountQuantityMask;
const QString& kMoneyMask = kCountMoneyMask;
const auto difference = CountDifference;
const auto totalCost = CountedCost;
const auto costDifference = CostDifference;

const auto fieldOf = listlayouts::moneyOf;

} // namespace

// Positive when more was counted than the system holds, negative when less. With 8 counted, 10 in
// the system and a cost of 5.00, the difference is -2, the counted cost 40.00 and the cost
// difference -10.00.
Money CountDifference(const Row& r) { return r.money(u"Qtd"_s) - r.money(u"Qtd_Sis"_s); }
Money CountedCost(const Row& r) { return r.money(u"Qtd"_s).mul(r.money(u"Prccus"_s)); }
// Builds on CountDifference, so the sign follows the quantity: missing stock gives a negative
// cost.
Money CostDifference(const Row& r) { return CountDifference(r).mul(r.money(u"Prccus"_s)); }

// Turns the typed number into the fixed eight-digit form: " 42 " becomes "00000042". Empty text,
// letters, negative numbers and anything above 99999999 throw; zero is accepted and gives
// "00000000".
QString InventoryNumber(const QString& typed)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    // The upper limit keeps the result at eight characters, because the padding below widens short
    // numbers but does not cut long ones.
    if (!ok || n < 0 || n > 99999999)
        throw std::invalid_argument(u"'%1' não é um número de inventário válido."_s.arg(typed).toStdString());
    return u"%1"_s.arg(n, 8, 10, QChar(u'0'));
}

QList<QSqlRecord> AdjustmentRows(QSqlDatabase db, const AdjustmentFilter& f)
{
    // Both procedures take this same set of parameters. Their names do not follow the filter's:
    // the reference goes into COR and the department into TAMA. ZERADO and DATA are fixed here and
    // cannot be chosen through the filter.
    const QVariantMap params{{u"Tipo"_s, int(f.kind)},
                             {u"LINHA"_s, db::likeContains(f.line)},
                             {u"COR"_s, db::likeContains(f.reference)},
                             {u"TAMA"_s, db::likeContains(f.department)},
                             {u"GRUPO"_s, db::likeContains(f.group)},
                             {u"MARCA"_s, db::likeContains(f.brand)},
                             {u"RAZSOCI"_s, db::likeContains(f.manufacturer)},
                             {u"ZERADO"_s, 1},
                             {u"DATA"_s, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
                             {u"NUMDOC"_s, f.number},
                             {u"LOJA"_s, f.company}};
    return schema::procedures::call(db, f.byLine ? u"Sp_Itens_Inventario_Resumido"_s : u"Sp_Itens_Inventario"_s, params).rows;
}

QString AdjustmentTitle(const QString& number, ListKind kind)
{
    // Indexed by the numeric value of the kind, so the order must follow the enum: 1 gives
    // "(DIVERGENTES)". A value outside the list yields an empty tag, not a failure.
    static const QStringList tags{u"(TODOS)"_s, u"(DIVERGENTES)"_s, u"(EXCEDENTES)"_s, u"(AUSENTES)"_s};
    return u"INVENTARIO DE PRODUTOS - No."_s + number + u" "_s + tags.value(int(kind));
}

report::Document AdjustmentsDocument(const QList<QSqlRecord>& rows, bool byLine, const QString& title, const QString& store,
                                     const QDateTime& printed)
{
    // Has to stay alive until render() at the end, as the layout holds just its address.
    const report::RecordDataSet data(rows);
    Layout l(byLine ? u"TfrmrelAjustesporLinha"_s : u"TfrmrelAjustesGrupo"_s, QSizeF(210, 297), false);
    l.documentTitle = title;
    l.topMargin = 8;
    l.bottomMargin = 10;
    l.data = &data;
    l.pageHeader = Band(u"pageHeader"_s, 14);
    l.pageHeader.label(u"qrlblTitulo"_s, {5, 0, 200, 6}, title, style(11, true, Align::Center));
    l.pageHeader.label(u"qrlblLoja"_s, {5, 7, 110, 5}, store, style(9, true));
    l.pageHeader.label(u"qrlblEmissao"_s, {115, 7, 60, 5}, u"Emissão: "_s + printed.toString(u"dd/MM/yyyy hh:mm:ss"_s),
                       style(7, false, Align::Right));
    l.pageHeader.label(u"qrlblPagina"_s, {175, 7, 30, 5}, u"Página {PAGE}"_s, style(7, false, Align::Right));
    l.pageHeader.rule({5, 13, 200, 0});

    // One column drives four places: the heading in the group header, the detail field, the group
    // total and the report total. An empty head prints no heading, and an empty sum leaves the
    // column without totals.
    struct Col {
        QString head;
        double x, w;
        std::function<QString(const Row&)> value;
        std::function<Money(const Row&)> sum;   // summed in the footers
        QString mask;
        Align align = Align::Right;
    };
    const auto text = listlayouts::textOf;
    QList<Col> cols;
    // By line the rows need Codlin and Nomlin, otherwise Cod_Produto and Desprd; the quantity and
    // price fields are the same. Unit cost and sale price carry no sum, because adding unit prices
    // gives no useful total.
    if (byLine) {
        cols = {{{}, 5, 15, text(u"Codlin"_s), {}, {}, Align::Left},
                {{}, 21, 55, text(u"Nomlin"_s), {}, {}, Align::Left},
                {u"Sistema"_s, 77, 16, masked(fieldOf(u"Qtd_Sis"_s), kQtyMask), fieldOf(u"Qtd_Sis"_s), kQtyMask},
                {u"Atual"_s, 94, 16, masked(fieldOf(u"Qtd"_s), kQtyMask), fieldOf(u"Qtd"_s), kQtyMask},
                {u"Difer."_s, 111, 15, masked(difference, kQtyMask), difference, kQtyMask},
                {u"Custo"_s, 127, 16, masked(fieldOf(u"Prccus"_s), kMoneyMask), {}, {}},
                {u"Tot.Custo"_s, 144, 20, masked(totalCost, kMoneyMask), totalCost, kMoneyMask},
                {u"Dif.Custo"_s, 165, 20, masked(costDifference, kMoneyMask), costDifference, kMoneyMask},
                {u"Venda"_s, 186, 19, masked(fieldOf(u"Prcven"_s), kMoneyMask), {}, {}}};
    } else {
        // Here Venda stands before the two cost totals, while the by-line table puts it last, so
        // positions cannot be copied from one table to the other.
        cols = {{{}, 5, 18, text(u"Cod_Produto"_s), {}, {}, Align::Left},
                {{}, 24, 52, text(u"Desprd"_s), {}, {}, Align::Left},
                {u"Sistema"_s, 77, 16, masked(fieldOf(u"Qtd_Sis"_s), kQtyMask), fieldOf(u"Qtd_Sis"_s), kQtyMask},
                {u"Atual"_s, 94, 16, masked(fieldOf(u"Qtd"_s), kQtyMask), fieldOf(u"Qtd"_s), kQtyMask},
                {u"Difer."_s, 111, 15, masked(difference, kQtyMask), difference, kQtyMask},
                {u"Custo"_s, 127, 16, masked(fieldOf(u"Prccus"_s), kMoneyMask), {}, {}},
                {u"Venda"_s, 144, 19, masked(fieldOf(u"Prcven"_s), kMoneyMask), {}, {}},
                {u"Tot.Custo"_s, 164, 20, masked(totalCost, kMoneyMask), totalCost, kMoneyMask},
                {u"Dif.Custo"_s, 185, 20, masked(costDifference, kMoneyMask), costDifference, kMoneyMask}};
    }
    report::Group group;
    group.name = u"grpGrupo"_s;
    // The group is recognised by its description alone, and the rows are taken in the order the
    // procedure returned them.
    group.key = [](const Row& r) { return r.text(u"Desgrp"_s); };
    group.header = Band(u"grpGrupo"_s, 11);
    group.header.field(u"dbGrupo"_s, {5, 0.5, 200, 5}, [](const Row& r) { return u"GRUPO: "_s + r.text(u"Desgrp"_s); }, style(9, true));
    group.footer = Band(u"ftGrupo"_s, 6);
    group.footer.field(u"dbTotalGrupo"_s, {5, 0.5, 72, 4.5}, [](const Row& r) { return u"TOTAL DO GRUPO: "_s + r.text(u"Desgrp"_s); },
                       style(7, true));
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({5, 0.5, 200, 0});
    l.summary.label({}, {5, 1.5, 72, 4.5}, u"TOTAL RELATÓRIO"_s, style(8, true));
    // the band grows to its second row only for an item with an observation
    l.detail = Band(u"detail"_s, report::units(18));
    // Headings go into the group header and not the page header, so they are repeated with each
    // group.
    for (const Col& c : cols) {
        if (!c.head.isEmpty())
            group.header.label({}, {c.x, 6, c.w, 4}, c.head, style(7, true, c.align));
        l.detail.field({}, {c.x, 0, c.w, 4}, c.value, style(7, false, c.align));
        if (c.sum) {
            group.footer.aggregate({}, {c.x, 0.5, c.w, 4.5}, Aggregate::Sum, c.sum, c.mask, style(7, true, Align::Right));
            // Money columns are recognised by their mask and get a mask with thousands grouping
            // for the report total; quantities keep their own. A new money column must therefore
            // use kMoneyMask to be treated alike.
            const QString mask = c.mask == kMoneyMask ? u"###,##0.00"_s : c.mask;
            l.summary.aggregate({}, {c.x, 1.5, c.w, 4.5}, Aggregate::Sum, c.sum, mask, style(7, true, Align::Right));
        }
    }
    // Placed directly below the first row, at the height the band has without an observation.
    l.detail.field(u"dbObservacao"_s, {24, report::units(18), 181, 4}, [](const Row& r) { return r.text(u"Observacao"_s); }, style(7));
    // Height and visibility are set for both cases on each row, so the taller band of an observed
    // item does not carry over to the next one. The lookup depends on the field name given just
    // above.
    l.detail.beforePrint = [](Band& b, const Row& r) {
        const bool observed = !r.text(u"Observacao"_s).trimmed().isEmpty();
        b.height = report::units(observed ? 32 : 18);
        b.find(u"dbObservacao"_s)->visible = observed;
    };
    group.header.rule({5, 10.5, 200, 0});
    l.groups << group;
    l.pageFooter = Band(u"pageFooter"_s, 2);
    return l.render();
}

// Returns the items of one inventory of one company, by product name without regard to case and
// then by code. The left joins keep the items when the company or its municipality is not found;
// those columns are then null. DISTINCT merges rows that agree in all the selected columns.
QList<QSqlRecord> FiscalInventoryRows(QSqlDatabase db, const QString& company, const QString& number)
{
    const db::Dialect d = db::Dialect::of(db);
    // The municipality is matched by state and city together. The two placeholders are filled by
    // position, company first and number second.
    return db::fetchAll(db,
                        u"SELECT DISTINCT f.Inventario, f.Data, f.Empresa, f.Codigo, f.Produto, f.Qtd, f.Und, f.Custo, f.Venda, f.TotCusto, "
                        "f.TotVenda, f.ClassFiscal, e.Razsoc, e.Codcgc, e.Insest, e.Endcom, e.Numero, e.Complemento, e.Bairro, e.Codcep, "
                        "e.Responsavel, e.Fone01, e.Fax_01, m.NomeMunic AS Municipio, m.SiglaUF AS UF FROM tbInventarioFiscal f "
                        "LEFT JOIN Empresas e ON e.Codemp = f.Empresa LEFT JOIN tbMunicipio m ON m.UF = e.idEstado AND m.munic = e.idCidade "
                        "WHERE f.Empresa = ? AND f.Inventario = ? ORDER BY "_s
                            + d.ciOrder(u"f.Produto"_s) + u", f.Codigo"_s,
                        {company, number});
}

// Lists the products for the Sintegra product records, with the name cut to 70 characters.
// DISTINCT covers code, name and unit together, so a code stored with two names comes out twice.
QList<QSqlRecord> FiscalInventoryProducts(QSqlDatabase db, const QString& company, const QString& number)
{
    QList<QSqlRecord> out;
    for (QSqlRecord r : db::fetchAll(db,
                                     u"SELECT DISTINCT Codigo AS Codprd, substr(Produto, 1, 70) AS Desprd, Und FROM tbInventarioFiscal "
                                     "WHERE Empresa = ? AND Inventario = ? ORDER BY Codigo"_s,
                                     {company, number})) {
        // The query has no rate column; Icms is put into the copied record with a fixed 17 for
        // each product, and WriteSintegraInventory reads it from there.
        setRecordValue(r, u"Icms"_s, Money::fromUnits(17).toDb());
        out << r;
    }
    return out;
}

report::Document FiscalBookDocument(const QList<QSqlRecord>& rows)
{
    const report::RecordDataSet data(rows);
    // value(0) gives an empty record when there are no rows, where first() would not be allowed,
    // so the company labels then print without data.
    const QSqlRecord first = rows.value(0);
    Layout l(u"TfrmrelInventarioFiscal"_s, QSizeF(210, 297), false);
    l.documentTitle = u"REGISTRO DE INVENTÁRIO"_s;
    l.topMargin = 8;
    l.bottomMargin = 10;
    l.data = &data;
    l.pageHeader = Band(u"pageHeader"_s, 30);
    Band& h = l.pageHeader;
    h.label(u"qrlblTitulo"_s, {5, 0, 170, 7}, u"REGISTRO DE INVENTÁRIO"_s, style(13, true, Align::Center));
    h.label(u"qrlblFolha"_s, {175, 0, 30, 5}, u"FOLHA: {PAGE}"_s, style(8, true, Align::Right));
    h.label({}, {5, 8, 130, 4.5}, u"FIRMA: "_s + first.value(u"Razsoc"_s).toString(), style(8, true));
    h.label({}, {135, 8, 70, 4.5}, u"INSC. EST: "_s + first.value(u"Insest"_s).toString(), style(8));
    h.label({}, {5, 13, 100, 4.5}, u"CNPJ: "_s + first.value(u"Codcgc"_s).toString(), style(8));
    h.label({}, {105, 13, 100, 4.5}, u"ESTOQUES EXISTENTES EM: "_s + db::toDate(first.value(u"Data"_s)).toString(u"dd/MM/yyyy"_s),
            style(8, true));
    h.rule({5, 18.5, 200, 0});
    // Each heading has an upper and a lower text, either of which may be empty. "Valores" stands
    // over "Unitário", and the "Total" column fills only the lower line.
    const QList<std::tuple<QString, QString, double, double, Align>> heads{
        {u"Item"_s, {}, 5, 12, Align::Left},          {u"Classificação"_s, u"Fiscal"_s, 18, 20, Align::Left},
        {u"Descriminação"_s, {}, 39, 90, Align::Left}, {u"Und."_s, {}, 130, 10, Align::Left},
        {u"Quantidade"_s, {}, 141, 20, Align::Right},  {u"Valores"_s, u"Unitário"_s, 162, 20, Align::Right},
        {QString(), u"Total"_s, 183, 22, Align::Right}};
    for (const auto& [top, bottom, x, w, a] : heads) {
        if (!top.isEmpty())
            h.label({}, {x, 20, w, 4}, top, style(7, true, a));
        if (!bottom.isEmpty())
            h.label({}, {x, 24.5, w, 4}, bottom, style(7, true, a));
    }
    h.rule({5, 29, 200, 0});
    l.detail = Band(u"detail"_s, 4.5);
    // The item number is the row's position in the list and not a stored value: index 0 prints as
    // "00001".
    l.detail.field(u"qrItem"_s, {5, 0, 12, 4}, [](const Row& r) { return u"%1"_s.arg(r.index() + 1, 5, 10, QChar(u'0')); }, style(7));
    l.detail.field({}, {18, 0, 20, 4}, [](const Row& r) { return r.text(u"ClassFiscal"_s); }, style(7));
    l.detail.field({}, {39, 0, 90, 4}, [](const Row& r) { return r.text(u"Produto"_s); }, style(7));
    l.detail.field({}, {130, 0, 10, 4}, [](const Row& r) { return r.text(u"Und"_s); }, style(7));
    l.detail.field({}, {141, 0, 20, 4}, masked(fieldOf(u"Qtd"_s), kQtyMask), style(7, false, Align::Right));
    l.detail.field({}, {162, 0, 20, 4}, masked(fieldOf(u"Custo"_s), kMoneyMask), style(7, false, Align::Right));
    // The total comes from the stored TotCusto and is not worked out again from quantity and unit
    // cost, so the summary adds up exactly the figures read here.
    l.detail.field({}, {183, 0, 22, 4}, masked(fieldOf(u"TotCusto"_s), kMoneyMask), style(7, false, Align::Right));
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({5, 0.5, 200, 0});
    l.summary.label({}, {39, 1.5, 90, 4.5}, u"Total do Inventário -->>"_s, style(8, true));
    l.summary.aggregate({}, {141, 1.5, 20, 4.5}, Aggregate::Sum, fieldOf(u"Qtd"_s), kQtyMask, style(8, true, Align::Right));
    l.summary.aggregate({}, {183, 1.5, 22, 4.5}, Aggregate::Sum, fieldOf(u"TotCusto"_s), kMoneyMask, style(8, true, Align::Right));
    return l.render();
}

// Keeps only ASCII letters and digits of the registration, so punctuation cannot end up in the
// file name: "12.345-6" gives "Inv123456.Txt". An empty registration gives "Inv.Txt". The name
// holds no inventory number or date, so two inventories of one company share the same path.
QString SintegraInventoryPath(const QString& stateRegistration)
{
    QString name;
    for (QChar c : stateRegistration.trimmed())
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name += c;
    return textprint::DocumentPath(textprint::Folder::Temp, u"Inv"_s + name + u".Txt"_s);
}

// Writes the company records 10 and 11, then a record 74 per inventory row and a record 75 per
// product, and finally closes with finish(). Both argument checks throw before the file object is
// created.
void WriteSintegraInventory(const QString& path, const QList<QSqlRecord>& rows, const QList<QSqlRecord>& products)
{
    // Must come before rows.first(), which is not defined for an empty list.
    if (rows.isEmpty())
        throw std::invalid_argument("Inventário Informado Não Foi Localizado!!!");
    const QSqlRecord& first = rows.first();
    const auto text = [&](const char* field) { return first.value(QString::fromLatin1(field)).toString().trimmed(); };
    const QDate day = db::toDate(first.value(u"Data"_s));
    if (!day.isValid())
        throw sintegra::LayoutError(u"Sintegra, registro 74: o inventário não tem data."_s);
    // The declared period runs from the first of the month to the inventory day: an inventory of
    // 31/12 covers 01/12 to 31/12. Records 10 and 75 use the same two dates.
    const QDate monthStart(day.year(), day.month(), 1);
    sintegra::Company c;
    c.cnpj = text("Codcgc");
    c.stateRegistration = text("Insest");
    c.name = text("Razsoc");
    c.municipality = text("Municipio");
    c.uf = text("UF");
    c.street = text("Endcom");
    c.number = text("Numero");
    c.district = text("Bairro");
    c.postalCode = text("Codcep");
    c.contact = text("Responsavel");
    sintegra::SintegraFile file(path);
    // the master record carries the fax, the address record the phone
    c.phone = text("Fax_01");
    file.write(sintegra::Record10(c, monthStart, day));
    // The same company object serves both records, so the phone may be replaced only after record
    // 10 has been written.
    c.phone = text("Fone01");
    file.write(sintegra::Record11(c));
    for (const QSqlRecord& r : rows)
        file.write(sintegra::Format74(day, r.value(u"Codigo"_s).toString().trimmed(), Money::fromDb(r.value(u"Qtd"_s)),
                                      Money::fromDb(r.value(u"TotCusto"_s))));
    for (const QSqlRecord& r : products) {
        sintegra::Product p;
        // Trimmed in the same way as the code in record 74, so that the item and its product
        // record carry the same code.
        p.code = r.value(u"Codprd"_s).toString().trimmed();
        p.description = r.value(u"Desprd"_s).toString().trimmed();
        p.unit = r.value(u"Und"_s).toString().trimmed();
        p.icmsRate = Money::fromDb(r.value(u"Icms"_s));
        file.write(sintegra::Format75(monthStart, day, p));
    }
    // Comes after the last record, with the same CNPJ and registration as the opening record.
    file.finish(c.cnpj, c.stateRegistration);
}

} // namespace inventoryreports
