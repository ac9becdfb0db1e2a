/*
 * Lists customers and suppliers, pairing for each a query that turns a filter into SQL with a
 * landscape A4 layout that prints the rows. The queries join the municipality and other registers
 * and give the extra fields the aliases that the documents read back. The mode given to a document
 * should be the one its rows were read with, as it decides the group heading while the query fixes
 * the order. Both documents start from the same page frame and add their own detail band. Filter
 * texts that cannot be used end in std::invalid_argument before the query runs.
 */
#include "backoffice/reports/lists/RegisterLists.h"

#include "backoffice/reports/lists/LayoutParts.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "report/Bands.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace registerlists {

namespace {

using listlayouts::style;
using listlayouts::textOf;

// Reads one number out of a typed text. whole is the complete text, so a message about one part of
// a date still quotes the date as it was typed. An empty part is refused too.
int numberOf(const QString& text, const QString& whole)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(u"'%1' não é um valor válido."_s.arg(whole).toStdString());
    return n;
}

// Page header with the title and the column headings, the page footer with
// the page and the date; A4 landscape with margins of 9 mm at the top and 5
// mm elsewhere.
Layout listLayout(const QString& name, const QString& title, const QStringList& headings, const QDateTime& printed,
                  const report::DataSet& data)
{
    Layout l(name, QSizeF(297, 210), false);
    l.documentTitle = title;
    l.topMargin = 9;
    l.bottomMargin = 5;
    // Only the address is kept, so the data set has to stay alive in the caller until the layout
    // is rendered.
    l.data = &data;
    l.pageHeader = Band(u"pageHeader"_s, 14);
    l.pageHeader.label(u"lblTitulo"_s, {5, 0, 287, 7}, title, style(13, true, Align::Center));
    // These positions match the detail fields of both lists, so moving a heading means moving its
    // field too. Headings past the fourth are ignored, which keeps the index inside the array.
    const double xs[] = {5, 22, 110, 250};
    for (int i = 0; i < headings.size() && i < 4; ++i)
        l.pageHeader.label({}, {xs[i], 8.5, 80, 4}, headings[i], style(8, true));
    l.pageHeader.rule({5, 13, 287, 0});
    l.pageFooter = Band(u"pageFooter"_s, 6);
    l.pageFooter.rule({5, 0.5, 287, 0});
    l.pageFooter.label(u"lblPagina"_s, {5, 1.5, 60, 4}, u"Página: {PAGE}"_s, style(7));
    l.pageFooter.label(u"lblEmissao"_s, {200, 1.5, 92, 4}, u"Emissão: "_s + printed.toString(u"dd/MM/yyyy hh:mm:ss"_s),
                       style(7, false, Align::Right));
    return l;
}

// The same function gives the value that separates the groups and the text printed in their
// heading, so a new heading shows what changed. Nothing is sorted here; the groups follow the
// order of the rows.
void groupBy(Layout& l, const QString& name, std::function<QString(const Row&)> key)
{
    report::Group g;
    g.name = name;
    g.key = key;
    g.header = Band(name, 6);
    g.header.field(u"lblGrupo"_s, {5, 1, 287, 5}, key, style(9, true));
    l.groups << g;
}

// UF is here the alias both queries give to m.SiglaUF, not tbMunicipio's own UF column, which the
// joins match with idEstado.
QString cityOf(const Row& r)
{
    return r.text(u"nomcid"_s) + u" - "_s + r.text(u"UF"_s);
}

} // namespace

// Turns a dd/mm text into month times 100 plus day, so that dates compare in calendar order: 25/12
// gives 1225 and 03/01 gives 103. The parts are read by position, so the day needs two digits;
// 5/12 is refused because its first two characters are not a number. The day is not checked
// against the month: 31/02 gives 231 and works as the end of February.
int BirthdayKey(const QString& dayMonth)
{
    const QString t = dayMonth.trimmed();
    return numberOf(t.mid(3, 2), dayMonth) * 100 + numberOf(t.left(2), dayMonth);
}

QList<QSqlRecord> CustomerListRows(QSqlDatabase db, const CustomerFilter& f)
{
    const db::Dialect d = db::Dialect::of(db);
    // One template for three subqueries: %1 is the column and %2 its alias. All three use the same
    // conditions and the same order, newest date first and then highest number, so that number,
    // date and amount belong to the same sale. A null Cancelado or TROCA counts as 0.
    const QString lastSale = u"(SELECT n.%1 FROM Notven n WHERE n.Codcli = c.Codcli AND n.Status = 1 AND n.Cupom = 1 "
                             "AND COALESCE(n.Cancelado, 0) = 0 AND COALESCE(n.TROCA, 0) = 0 ORDER BY n.Dtanfi DESC, n.Numnfi DESC LIMIT 1) AS %2"_s;
    QVariantList params;
    QStringList where;
    // One of the two branches adds a condition in every case, which is what lets the SQL carry a
    // fixed WHERE before the joined list. With no category chosen, customers without one are left
    // out.
    if (f.category) {
        where << u"t.idCategoria = ?"_s;
        params << *f.category;
    } else {
        where << u"t.idCategoria IS NOT NULL"_s;
    }
    // Month and day of the birthday as integers, combined further down in the same way as
    // BirthdayKey, so the column and the two limits are comparable.
    const QString month = d.digitsAsInteger(u"c.MesAnv"_s), day = d.digitsAsInteger(u"c.Diaanv"_s);
    // absent places and routes sort first on both engines
    const QString byPlace = d.ciOrder(u"COALESCE(m.SiglaUF, '')"_s) + u", "_s + d.ciOrder(u"COALESCE(m.NomeMunic, '')"_s) + u", "_s
                            + d.ciOrder(u"c.Nomcli"_s);
    QString order = byPlace;
    switch (f.mode) {
    case CustomerMode::General: break;
    case CustomerMode::State:
        where << u"m.SiglaUF = ?"_s;
        params << f.place;
        break;
    case CustomerMode::City:
        where << u"m.NomeMunic = ?"_s;
        params << f.place;
        order = d.ciOrder(u"c.Nomcli"_s);
        break;
    case CustomerMode::Birthdays:
        where << u"("_s + month + u" * 100 + "_s + day + u") BETWEEN ? AND ?"_s;
        params << BirthdayKey(f.from) << BirthdayKey(f.to);
        order = u"COALESCE("_s + month + u", 0), COALESCE("_s + day + u", 0), "_s + d.ciOrder(u"c.Nomcli"_s);
        break;
    case CustomerMode::Route: {
        // In this mode from and to are sequence numbers on a route, not dates. Both are parsed
        // before the query runs, so a text that is not a whole number throws.
        const int first = numberOf(f.from, f.from), last = numberOf(f.to, f.to);
        // With a route, its customers without a sequence number are kept beside those in the
        // range. Without one, the range applies across all routes, and customers on no route are
        // added whatever their number. The brackets hold each OR together when the conditions are
        // joined with AND.
        if (f.route) {
            where << u"c.Rota LIKE ? AND (c.SeqRota BETWEEN ? AND ? OR c.SeqRota IS NULL)"_s;
            params << *f.route << first << last;
        } else {
            where << u"(c.Rota IS NULL OR c.SeqRota BETWEEN ? AND ?)"_s;
            params << first << last;
        }
        // A customer without a sequence number sorts as -1, ahead of number 0 or 1 on the same
        // route.
        order = u"COALESCE(c.Rota, ''), COALESCE(c.SeqRota, -1), "_s + byPlace;
        break;
    }
    case CustomerMode::Name: order = d.ciOrder(u"c.Nomcli"_s); break;
    case CustomerMode::Code: order = u"c.Codcli"_s; break;
    }
    // A null Inativo counts as active. A choice other than these two adds no condition, so both
    // kinds are listed.
    if (f.activity == Activity::Active)
        where << u"COALESCE(c.Inativo, 0) = 0"_s;
    else if (f.activity == Activity::Inactive)
        where << u"c.Inativo = 1"_s;
    const QString sql = u"SELECT c.*, m.NomeMunic AS nomcid, m.SiglaUF AS UF, t.NomeCategoria, G.Descricao AS Genero, "_s
                        + lastSale.arg(u"Numnfi"_s, u"nmrPedido"_s) + u", "_s + lastSale.arg(u"Dtanfi"_s, u"dtaPedido"_s) + u", "_s
                        + lastSale.arg(u"Vlrnfi"_s, u"vlrPedido"_s)
                        + u" FROM Clientes c LEFT JOIN tbMunicipio m ON m.UF = c.idEstado AND m.munic = c.idCidade "
                          "LEFT JOIN tbClienteCategoria t ON t.idCategoria = c.idCategoria LEFT JOIN tbGenero G ON G.idGenero = c.idGenero "
                          "WHERE "_s
                        + where.join(u" AND "_s) + u" ORDER BY "_s + order;
    return db::fetchAll(db, sql, params);
}

QString CustomerListTitle(const QString& categoryName)
{
    return categoryName.isEmpty() ? u"LISTAGEM DE CLIENTES"_s : u"LISTAGEM DE  CLIENTES - "_s + categoryName;
}

report::Document CustomerListDocument(const QList<QSqlRecord>& rows, CustomerMode mode, const QString& title, const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    Layout l = listLayout(u"TfrmRelListaClientes"_s, title, {u"COD"_s, u"CLIENTE"_s, u"ENDEREÇO"_s, u"CEP"_s}, printed, data);
    // by name and by code the list keeps the city and state heading it is drawn with
    if (mode == CustomerMode::State || mode == CustomerMode::City || mode == CustomerMode::Name || mode == CustomerMode::Code)
        groupBy(l, u"GroupHeaderBand1"_s, cityOf);
    else if (mode == CustomerMode::Route)
        groupBy(l, u"GroupHeaderBand1"_s, textOf(u"Rota"_s));
    Band& b = l.detail = Band(u"detail"_s, 18);
    b.field(u"Codcli"_s, {5, 0.5, 16, 4.5}, textOf(u"Codcli"_s), style(8, true, Align::Left, true));
    b.field(u"nomcli"_s, {22, 0.5, 87, 4.5}, textOf(u"Nomcli"_s), style(8, true, Align::Left, true));
    // an inactive customer's code and name in red
    b.beforePrint = [](Band& band, const Row& r) {
        // The colour is set for active customers too, because the same band serves row after row
        // and a red from the row before would otherwise remain. The names looked up here must
        // match those given to the two fields above.
        const QColor colour = r.value(u"Inativo"_s).toInt() != 0 ? QColor(Qt::red) : QColor();
        for (const char* name : {"Codcli", "nomcli"})
            band.find(QString::fromLatin1(name))->style.colour = colour;
    };
    b.field(u"endereco"_s, {110, 0.5, 138, 4.5},
            [](const Row& r) {
                return r.text(u"End1"_s) + u", No:"_s + r.text(u"Numero"_s) + u" Bairro: "_s + r.text(u"Baidados"_s);
            },
            style(7));
    b.field(u"cep1"_s, {250, 0.5, 42, 4.5}, textOf(u"Cep1"_s), style(7));
    b.field(u"fones"_s, {22, 5, 87, 4},
            [](const Row& r) {
                // The first number's place prints even when empty; the second number and the fax
                // appear only when filled, each bringing its own slash, so a missing one leaves no
                // stray separator.
                QString t = u"FONES "_s + r.text(u"fon1"_s);
                if (!r.text(u"fon2"_s).isEmpty())
                    t += u" / "_s + r.text(u"fon2"_s);
                if (!r.text(u"Fax"_s).isEmpty())
                    t += u" / "_s + r.text(u"Fax"_s);
                return t;
            },
            style(7));
    b.field(u"documentos"_s, {110, 5, 90, 4},
            [](const Row& r) {
                // Only type 1 prints CNPJ and I.E.; any other value, null included, prints CPF and
                // R.G.
                if (r.value(u"Tipcli"_s).toInt() == 1)
                    return u"CNPJ "_s + r.text(u"Cgc"_s) + u"   I.E. "_s + r.text(u"Ie1"_s);
                return u"CPF "_s + r.text(u"Cpf"_s) + u"   R.G. "_s + r.text(u"RG"_s);
            },
            style(7));
    b.field(u"aniversario"_s, {200, 5, 92, 4},
            [](const Row& r) {
                return u"ANIV. "_s + r.text(u"Diaanv"_s) + u" / "_s + r.text(u"MesAnv"_s) + u" / "_s + r.text(u"AnoAnv"_s);
            },
            style(7));
    b.field(u"ultimaCompra"_s, {22, 9, 87, 4},
            [](const Row& r) {
                // A customer without a matching sale has null in these three fields: the labels
                // still print while the date and amount stay blank. Testing the amount for null,
                // not for zero, lets a sale of 0.00 show its value.
                const QDate when = r.date(u"dtaPedido"_s);
                return u"ÚLTIMA COMPRA "_s + r.text(u"nmrPedido"_s) + u" "_s + (when.isValid() ? when.toString(u"dd/MM/yyyy"_s) : QString())
                       + u"   VALOR "_s
                       + (r.value(u"vlrPedido"_s).isNull() ? QString() : report::formatMask(r.money(u"vlrPedido"_s), u"###,###,##0.00"));
            },
            style(7));
    b.field(u"contato"_s, {110, 9, 90, 4}, [](const Row& r) { return u"CONTATO "_s + r.text(u"NomeContato"_s); }, style(7));
    b.field(u"categoria"_s, {22, 13, 87, 4}, [](const Row& r) { return u"CATEGORIA "_s + r.text(u"NomeCategoria"_s); }, style(7));
    b.field(u"genero"_s, {110, 13, 90, 4}, [](const Row& r) { return u"GÊNERO "_s + r.text(u"Genero"_s); }, style(7));
    b.rule({5, 17.5, 287, 0}, 0.1);
    return l.render();
}

// Gives the message to show when the list cannot be run, or nothing when it can. Only the state
// and city modes need a place, and one made of blanks counts as missing.
std::optional<QString> SupplierListRefusal(const SupplierFilter& f)
{
    if (f.mode == SupplierMode::State && f.place.trimmed().isEmpty())
        return u"ATENÇÃO\n\nVOCÊ PRECISA SELECIONAR UMA UNIDADE FEDERADA PARA EMITIR O RELATÓRIO"_s;
    if (f.mode == SupplierMode::City && f.place.trimmed().isEmpty())
        return u"ATENÇÃO\n\nVOCÊ PRECISA SELECIONAR UMA CIDADE PARA EMITIR O RELATÓRIO"_s;
    return std::nullopt;
}

QList<QSqlRecord> SupplierListRows(QSqlDatabase db, const SupplierFilter& f)
{
    // The test is repeated here, so a caller that did not ask first gets an exception with the
    // same message instead of an empty list.
    if (const auto refusal = SupplierListRefusal(f))
        throw std::invalid_argument(refusal->toStdString());
    const db::Dialect d = db::Dialect::of(db);
    QVariantList params;
    QString where;
    switch (f.mode) {
    case SupplierMode::General: break;
    case SupplierMode::State:
        where = u" WHERE m.SiglaUF = ?"_s;
        params << f.place;
        break;
    case SupplierMode::City:
        where = u" WHERE m.NomeMunic = ?"_s;
        params << f.place;
        break;
    // IN keeps a supplier to a single row however many documents hold a matching item, where a
    // join would repeat it. Documents of Status 3 are searched, with their Codcli compared to
    // Codforn, and an item belongs to its document by number, store, status and date together.
    case SupplierMode::Product:
        where = u" WHERE C.Codforn IN (SELECT n.Codcli FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj "
                "AND i.Status = n.Status AND i.DTASAI = n.Dtanfi JOIN Linhas l ON l.Codlin = i.CODLIN WHERE n.Status = 3 AND "_s
                + d.ciLike(u"l.Nomlin"_s, u"?"_s) + u" AND "_s + d.ciLike(u"COALESCE(l.Reffab, '')"_s, u"?"_s) + u")"_s;
        // The product pattern goes first, as its question mark does. A line without a reference is
        // compared as empty text, while a null line name has no such fallback and does not match.
        params << db::likeContains(f.product) << db::likeContains(f.reference);
        break;
    }
    // Doc is chosen in the query, Cgc for type 1 and CPF for any other or null type, so the layout
    // prints one field without a branch.
    const QString sql = u"SELECT C.*, m.NomeMunic AS nomcid, m.SiglaUF AS UF, G.Descricao AS Genero, "
                        "(CASE C.TipForn WHEN 1 THEN C.Cgc ELSE C.CPF END) AS Doc FROM tbDistribuidor C "
                        "LEFT JOIN tbMunicipio m ON m.UF = C.idEstado AND m.munic = C.idCidade "
                        "LEFT JOIN tbGenero G ON G.idGenero = C.idGenero"_s
                        + where + u" ORDER BY "_s + d.ciOrder(u"COALESCE(m.SiglaUF, '')"_s) + u", "_s + d.ciOrder(u"COALESCE(m.NomeMunic, '')"_s) + u", "_s
                        + d.ciOrder(u"C.RAZSOC"_s);
    return db::fetchAll(db, sql, params);
}

report::Document SupplierListDocument(const QList<QSqlRecord>& rows, SupplierMode mode, const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    Layout l = listLayout(u"TfrmRelListaFornecedor"_s, u"LISTA DE FORNECEDORES"_s, {u"COD"_s, u"FORNECEDOR"_s, u"ENDEREÇO"_s, u"CEP"_s},
                          printed, data);
    // The shared frame prints date and time; this list replaces the text with the date alone. The
    // label is found by the name listLayout gave it.
    l.pageFooter.find(u"lblEmissao"_s)->text = printed.toString(u"dd/MM/yyyy"_s);
    // SupplierListRows sorts by state and city in every mode, so the rows of a city stand together
    // under one heading. The general list keeps that order but prints no headings.
    if (mode != SupplierMode::General)
        groupBy(l, u"GroupHeaderBand1"_s, cityOf);
    Band& b = l.detail = Band(u"detail"_s, 14);
    b.field(u"Codforn"_s, {5, 0.5, 16, 4.5}, textOf(u"Codforn"_s), style(8));
    b.field(u"Razsoc"_s, {22, 0.5, 87, 4.5}, textOf(u"RAZSOC"_s), style(8, true, Align::Left, true));
    b.field(u"endereco"_s, {110, 0.5, 138, 4.5}, [](const Row& r) { return r.text(u"End1"_s) + u" - "_s + r.text(u"Bairro"_s); },
            style(7));
    b.field(u"Cep"_s, {250, 0.5, 42, 4.5}, textOf(u"Cep"_s), style(7));
    b.field(u"fones"_s, {22, 5, 87, 4}, [](const Row& r) { return u"FONES "_s + r.text(u"Fone"_s) + u" FAX: "_s + r.text(u"Fax"_s); },
            style(7));
    b.field(u"doc"_s, {110, 5, 70, 4}, [](const Row& r) { return u"CNPJ/CPF "_s + r.text(u"Doc"_s); }, style(7));
    b.field(u"ie"_s, {180, 5, 112, 4}, [](const Row& r) { return u"I.E. "_s + r.text(u"InscEst"_s); }, style(7));
    b.field(u"email"_s, {22, 9, 87, 4}, [](const Row& r) { return u"EMAIL "_s + r.text(u"Email"_s); }, style(7));
    b.field(u"site"_s, {110, 9, 70, 4}, [](const Row& r) { return u"SITE "_s + r.text(u"HomePage"_s); }, style(7));
    b.field(u"genero"_s, {180, 9, 112, 4}, [](const Row& r) { return u"GÊNERO "_s + r.text(u"Genero"_s); }, style(7));
    // The third line of text ends at 13 mm, so the rule at 13.5 closes the 14 mm band without
    // touching it.
    b.rule({5, 13.5, 287, 0}, 0.1);
    return l.render();
}

} // namespace registerlists
