/*
 * Reads a store's notes, coupons, NFC-e and NF-e from the database and turns them into four
 * landscape listings and a movement spreadsheet. Each listing has two halves: a row function that
 * queries, merges and sorts plain records, and a document function that lays them out. The column
 * names of those records are the only link between the halves, so they must change together. The
 * movement rows take item quantities from entriesOf and exitsOf, sum them by product line and
 * print them in the order of linesOf. Each document function starts from frameOf, adds its own
 * bands and renders before its local data set goes away.
 */
#include "backoffice/reports/lists/FiscalDocuments.h"

#include "backoffice/reports/lists/LayoutParts.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/RowSet.h"
#include "report/Bands.h"
#include "textprint/TextPrinter.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;
using report::Aggregate;
using report::Align;
using report::Band;
using report::Layout;
using report::Row;

namespace fiscaldocuments {

namespace {

using listlayouts::maskOf;
using listlayouts::style;
using listlayouts::textOf;

const QString kMoneyMask = u"###,###,##0.00"_s;
const QString kQtyMask = u"###,###,##0.###"_s;
// These abbreviations are part of the record keys ("EntJan", "SaiJan" and so on), shared by the
// monthly rows, their layout and the spreadsheet.
constexpr std::array<const char*, 12> kMonths{"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

// Fiscal coupons stopped with the NFC-e: the exits of coupons count up to
// this day only.
const QDate kLastCouponDay(2015, 7, 31);
// From this day the summary counts the NFC-e instead of the coupons.
const QDate kFirstNfceDay(2016, 1, 1);

// The state abbreviation of a state code column.
QString stateOf(const QString& column)
{
    // MIN makes the subquery yield one value although many towns share a state code, and NULL when
    // none matches. The column name is pasted into the SQL, so pass a column expression, not a
    // value.
    return u"(SELECT MIN(m.SiglaUF) FROM tbMunicipio m WHERE m.UF = "_s + column + u')';
}

// The customer's name of a recipient's CPF or CNPJ.
QString recipientOf(const QString& column)
{
    // The test for a non-empty document keeps a sale without a recipient from matching customers
    // whose own CPF or CNPJ is blank. MIN settles for one name when several customers share the
    // number.
    return u"(SELECT MIN(c.Nomcli) FROM Clientes c WHERE "_s + column + u" <> '' AND (c.Cgc = "_s + column + u" OR c.Cpf = "_s + column
           + u"))"_s;
}

// The issuer CNPJ as typed and as digits (documents store either).
QVariantList issuers(const Establishment& e)
{
    // The two values fill the two placeholders of "IN (?, ?)", so they have to be bound just
    // before the period's values, as the queries below do.
    return {e.cnpj, docnumbers::OnlyDigits(e.cnpj)};
}

// The product line of an item's product code.
QString lineOf(const QString& codeColumn, const QString& fallback)
{
    // The item's code may be in either of two product columns. The fallback is SQL text too: the
    // NFC-e query passes the item's own line column, the NF-e query passes NULL, which movedOf
    // turns into an empty line code.
    return u"COALESCE((SELECT MIN(p.Codlin) FROM Prodto p WHERE p.Codprd = "_s + codeColumn + u" OR p.Cod_Produto = "_s + codeColumn
           + u"), "_s + fallback + u')';
}

// The half-open range of the days from..to, with to cut at `last` when that
// comes first; empty when nothing is left.
std::optional<QVariantList> daysUpTo(const QDate& from, const QDate& to, const QDate& last)
{
    // With a last day of 31/07/2015, a period from 20/07 to 10/08 becomes 20/07 to 31/07, and one
    // starting on 01/08 gives nothing. An invalid `last` means no cap.
    const QDate end = last.isValid() ? std::min(to, last) : to;
    if (end < from)
        return std::nullopt;
    return db::wholeDays(from, end);
}

// One item's movement, reduced to what the sums need. The line code is matched against Line::code,
// so both are trimmed. The cost matters for entries only, as the exit queries select none.
struct Moved {
    QString line;
    QDate day;
    Money qty, cost;
};

// A negative "sign" counts the quantity down (a return).
QList<Moved> movedOf(const QList<QSqlRecord>& rows)
{
    QList<Moved> out;
    for (const QSqlRecord& r : rows) {
        // Queries without a "sign" column yield an invalid value here, which converts to 0, so
        // their quantities count up.
        Money qty = Money::fromDb(r.value(u"qty"_s));
        if (r.value(u"sign"_s).toInt() < 0)
            qty = -qty;
        out << Moved{r.value(u"line"_s).toString().trimmed(), db::toDate(r.value(u"day"_s)), qty, Money::fromDb(r.value(u"cost"_s))};
    }
    return out;
}

// Shared tail of the item queries on Notven. It ends in "AND", so the caller must append further
// conditions, and its first placeholder is the store. The callers add the status: 3 for entries, 1
// for coupons.
const QString kNoteItems = u" FROM Iteven i JOIN Notven n ON (n.Numnfi = i.Numnfi AND n.Dtanfi = i.DTASAI AND n.Codloj = i.Codloj "
                           "AND n.Status = i.Status) WHERE n.Codloj = ? AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 "
                           "AND COALESCE(n.NumeroNF, '') <> '' AND "_s;

// The entry items of the store's confirmed notes with a fiscal number.
QList<Moved> entriesOf(QSqlDatabase db, const QString& store, const QVariantList& days)
{
    // The unit cost is read for the average in SummaryMovementRows; the monthly table uses the
    // quantities alone.
    return movedOf(db::fetchAll(db, u"SELECT i.CODLIN AS line, n.Dtanfi AS day, i.Quanti AS qty, i.prccus AS cost"_s + kNoteItems
                                        + u"n.Status = 3 AND "_s + db::inRange(u"n.Dtanfi"_s),
                                QVariantList{store} + days));
}

// The exit items of the period: coupons (up to `couponsUntil`, none when it
// is null and withCoupons is false), NFC-e items when withNfce, NF-e items.
QList<Moved> exitsOf(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to, bool withCoupons, const QDate& couponsUntil,
                     bool withNfce)
{
    QList<Moved> out;
    // withCoupons alone switches the coupons on. A null couponsUntil then lifts the cap, so the
    // entire period is read, which is how SummaryMovementRows calls it.
    if (withCoupons) {
        if (const auto days = daysUpTo(from, to, couponsUntil))
            out << movedOf(db::fetchAll(db, u"SELECT i.CODLIN AS line, n.Dtanfi AS day, i.Quanti AS qty"_s + kNoteItems
                                                + u"n.Status = 1 AND "_s + db::inRange(u"n.Dtanfi"_s),
                                        QVariantList{e.store} + *days));
    }
    // Only authorised NFC-e of normal finality count. Header and items are joined on issuer,
    // environment, series and number together, because a number repeats across series.
    if (withNfce)
        out << movedOf(db::fetchAll(
            db,
            u"SELECT "_s + lineOf(u"i.CODPRD"_s, u"i.CODLIN"_s)
                + u" AS line, h.DATA AS day, i.QUANTIDADE AS qty FROM tbNFCe h JOIN tbNFCeItem i ON (i.DOC_EMIT = h.DOC_EMIT "
                  "AND i.AMBIENTE = h.AMBIENTE AND i.SERIE = h.SERIE AND i.NUMNFCe = h.NUMNFCe) WHERE h.AMBIENTE LIKE 'P%' "
                  "AND substr(h.SITUACAO, 1, 10) = 'Autorizado' AND substr(COALESCE(h.FINALIDADE, ''), 1, 6) = 'NORMAL' "
                  "AND h.DOC_EMIT IN (?, ?) AND "_s
                + db::inRange(u"h.DATA"_s),
            issuers(e) + db::wholeDays(from, to)));
    // Returns come in with sign -1, so a sale of 5 and a return of 2 leave 3 exits. The item's
    // CFOP wins over the note's: a blank item CFOP under a note with 1102 drops the item, while an
    // item with its own other CFOP stays.
    out << movedOf(db::fetchAll(
        db,
        u"SELECT "_s + lineOf(u"i.Codigo"_s, u"NULL"_s)
            + u" AS line, h.Emt_NFe AS day, i.Qtd AS qty, CASE WHEN substr(h.Fin_NFe, 1, 6) = 'DEVOLU' THEN -1 ELSE 1 END AS sign "
              "FROM tbNFe h JOIN tbNFeItem i ON (i.Doc_Emit = h.Doc_Emit AND i.Amb_NFe = h.Amb_NFe AND i.Ser_NFe = h.Ser_NFe "
              "AND i.Num_NFe = h.Num_NFe) WHERE h.Amb_NFe LIKE 'P%' AND substr(h.Sit_NFe, 1, 10) = 'Autorizado' "
              "AND substr(h.Fin_NFe, 1, 6) IN ('NORMAL', 'DEVOLU') AND COALESCE(NULLIF(i.CFOP, ''), h.CFOP_NFe, '') NOT IN ('1102', '2102') "
              "AND h.Doc_Emit IN (?, ?) AND "_s
            + db::inRange(u"h.Emt_NFe"_s),
        issuers(e) + db::wholeDays(from, to)));
    return out;
}

// A product line as the movement tables show it. The stock is the current balance summed from
// Estoq, independent of any period.
struct Line {
    QString code, name, unit;
    Money stock;
};

// The product lines of the store, by name ("*" lines left out).
QList<Line> linesOf(QSqlDatabase db, const QString& store)
{
    QList<Line> out;
    // The inner join to Estoq decides which lines appear: a line without a stock record in this
    // store is left out, and its movements with it, since both movement functions walk this list.
    // The brand is optional, hence the left join.
    for (const QSqlRecord& r :
         db::fetchAll(db,
                      u"SELECT l.Codlin, l.Nomlin, l.Und, m.Descri, SUM(COALESCE(e.Atual, 0)) AS Saldo FROM Linhas l "
                      "JOIN Estoq e ON (e.Codlin = l.Codlin AND e.Codloj = ?) LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
                      "WHERE COALESCE(l.Nomlin, '') NOT LIKE '*%' GROUP BY l.Codlin, l.Nomlin, l.Und, m.Descri"_s,
                      {store})) {
        QString name = r.value(u"Nomlin"_s).toString().trimmed();
        const QString brand = r.value(u"Descri"_s).toString().trimmed();
        if (!brand.isEmpty())
            name += u' ' + brand;
        out << Line{r.value(u"Codlin"_s).toString().trimmed(), name, r.value(u"Und"_s).toString().trimmed(), Money::fromDb(r.value(u"Saldo"_s))};
    }
    // Sorting happens here, not in the SQL, because the name now includes the brand. The code
    // breaks ties so that equal names keep a fixed order.
    std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.name < b.name || (a.name == b.name && a.code < b.code); });
    return out;
}

// The common frame of the four layouts: title, page footer, the detail's
// alternating white and silver background.
Layout frameOf(const QString& name, const QString& title, double margin, const QString& storeName, bool storeInTitle, const QDateTime& printed,
               const report::DataSet& data)
{
    Layout l(name, QSizeF(297, 210), false);
    l.documentTitle = title;
    l.topMargin = margin;
    l.bottomMargin = margin;
    // The layout keeps only a pointer, so the data set must live until render() has finished.
    l.data = &data;
    // Width between the side margins in millimetres: a margin of 12.7 leaves 271.6, a margin of 5
    // leaves 287.
    const double width = 297 - 2 * margin;
    // The title band is taller when it also carries the store name. The layouts that pass false
    // show the store in periodHeader instead.
    l.title = Band(u"title"_s, storeInTitle ? 14 : 9);
    l.title.label(u"lblTitulo"_s, {margin, 0, width, 7}, title, style(13, true, Align::Center));
    if (storeInTitle)
        l.title.label(u"lblLoja"_s, {margin, 8, width, 5}, u"LOJA: "_s + storeName, style(9, true));
    l.detail = Band(u"detail"_s, 4.5);
    l.detail.frame(u"frmFundo"_s, {margin, 0, width, 4.5}, true, 0);
    // Rows with an odd index get the background. The lookup goes by name and its result is used
    // directly, so the name must stay equal to the one given to the frame above.
    l.detail.beforePrint = [](Band& b, const Row& r) { b.find(u"frmFundo"_s)->visible = r.index() % 2 == 1; };
    l.pageFooter = Band(u"pageFooter"_s, 6);
    l.pageFooter.label(u"lblPagina"_s, {margin, 1, 60, 4}, u"Página {PAGE}"_s, style(7));
    l.pageFooter.label(u"lblData"_s, {width + margin - 80, 1, 80, 4}, printed.toString(u"dd/MM/yyyy hh:mm:ss"_s), style(7, false, Align::Right));
    return l;
}

// The page header of the entry and exit layouts: "LOJA", start, "À", end.
void periodHeader(Layout& l, double margin, const QString& storeName, const QDate& from, const QDate& to)
{
    l.pageHeader = Band(u"pageHeader"_s, 6);
    l.pageHeader.label(u"lblLoja"_s, {margin, 0, 150, 5}, u"LOJA: "_s + storeName, style(9, true));
    // The dates sit at fixed positions; only the store label follows the margin.
    l.pageHeader.label(u"lblDI"_s, {190, 0, 25, 5}, from.toString(u"dd/MM/yyyy"_s), style(9, false, Align::Right));
    l.pageHeader.label(u"lblA"_s, {216, 0, 8, 5}, u"À"_s, style(9, false, Align::Center));
    l.pageHeader.label(u"lblDF"_s, {225, 0, 25, 5}, to.toString(u"dd/MM/yyyy"_s), style(9));
}

// One column of a document listing. Position and width serve both the caption and the value, which
// keeps them aligned; `money` selects right alignment and the money mask.
struct Col {
    QString head, field;
    double x, w;
    bool money;
};

// Replaces the column header but appends to the existing detail band, so it has to run after
// frameOf, which creates that band with its background.
void columns(Layout& l, const QList<Col>& cols, double margin)
{
    l.columnHeader = Band(u"columnHeader"_s, 6);
    for (const Col& c : cols) {
        const Align a = c.money ? Align::Right : Align::Left;
        l.columnHeader.label({}, {c.x, 0.5, c.w, 4.5}, c.head, style(7, true, a));
        // The date column is recognised by its name, ignoring case, because the entry rows call it
        // "dtanfi" and the exit rows "Dtanfi". Its lambda holds a copy of the name, as the column
        // list is gone by the time the layout renders.
        if (c.money)
            l.detail.field(c.field, {c.x, 0, c.w, 4.5}, maskOf(c.field, kMoneyMask), style(7, false, a));
        else if (c.field.compare(u"dtanfi"_s, Qt::CaseInsensitive) == 0)
            l.detail.field(c.field, {c.x, 0, c.w, 4.5}, [f = c.field](const Row& r) { return r.date(f).toString(u"dd/MM/yyyy"_s); }, style(7));
        else
            l.detail.field(c.field, {c.x, 0, c.w, 4.5}, textOf(c.field), style(7));
    }
    l.columnHeader.rule({margin, 5.5, 297 - 2 * margin, 0});
}

// "NOTAS" with the row count and the three totals of a band.
void documentTotals(Band& b, double margin, const std::array<std::function<Money(const Row&)>, 3>& of, const std::array<double, 3>& x,
                    const std::array<double, 3>& w)
{
    // each total under its caption, in the column of its values: the columns
    // stand too close for a caption beside each sum
    b.height = 10;
    b.rule({margin, 0.5, 297 - 2 * margin, 0});
    b.label({}, {margin, 5, 14, 4.5}, u"NOTAS"_s, style(7, true));
    // Counting needs no field of the row, so the function just supplies a constant 1.
    b.aggregate({}, {margin + 14, 5, 14, 4.5}, Aggregate::Count, [](const Row&) { return Money::fromUnits(1); }, u"0"_s, style(7, true));
    const QStringList heads{u"TOTAL CONTÁBIL"_s, u"TOTAL BASE"_s, u"TOTAL ICMS"_s};
    // The functions, positions and widths run parallel to the captions: accounting value, base,
    // ICMS. A caller that swaps two entries prints sums under the wrong caption.
    for (int i = 0; i < 3; ++i) {
        b.label({}, {x[i], 1, w[i], 4}, heads[i], style(7, true, Align::Right));
        b.aggregate({}, {x[i], 5, w[i], 4.5}, Aggregate::Sum, of[i], kMoneyMask, style(7, true, Align::Right));
    }
}

} // namespace

// The store is the third and fourth character of codemp, so "0107" gives "07"; a text of two
// characters or fewer gives an empty store. The CNPJ is cut to 14 characters before trimming, so
// leading blanks count towards the 14.
Establishment EstablishmentOf(const QString& codemp, const QString& codcgc, const QString& nomfan)
{
    return {codcgc.left(14).trimmed(), codemp.mid(2, 2), nomfan.trimmed()};
}

// Decides how a document enters the value and base totals, judged by the first six letters in any
// case. A value of 100 counts as 100 for a normal document, -100 for a return and 0 for any other
// finality.
Money AccountingShare(const QString& finality, Money value)
{
    const QString f = finality.left(6).toUpper();
    return f == u"NORMAL"_s ? value : f == u"DEVOLU"_s ? -value : Money();
}

// Unlike AccountingShare, only returns are treated apart: a document that is neither normal nor a
// return adds its full ICMS although it adds nothing to the other two totals.
Money IcmsShare(const QString& finality, Money value)
{
    return finality.left(6).toUpper() == u"DEVOLU"_s ? -value : value;
}

// Lists whole notes, not items, and does not ask for a filled fiscal number as entriesOf does. The
// left join keeps a note whose supplier is not on file, with a blank name and state.
QList<QSqlRecord> EntryRows(QSqlDatabase db, const QString& store, const QDate& from, const QDate& to)
{
    return db::fetchAll(db,
                        u"SELECT n.NumeroNF AS numeronf, d.RAZSOC AS razsoc, "_s + stateOf(u"d.idEstado"_s)
                            + u" AS siglaUF, n.Dtanfi AS dtanfi, n.CODOPE AS codope, n.Vlrnfi AS vlrnfi, n.BcIcms AS bcicms, n.VICMS AS vicms "
                              "FROM Notven n LEFT JOIN tbDistribuidor d ON d.Codforn = n.Codcli WHERE n.Codloj = ? AND n.Status = 3 "
                              "AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND "_s
                            + db::inRange(u"n.Dtanfi"_s) + u" ORDER BY n.Dtanfi, n.NumeroNF"_s,
                        QVariantList{store} + db::wholeDays(from, to));
}

// The three queries use the same aliases so that their records can be merged into one list. The
// coupons get the literal finality 'NORMAL', which makes AccountingShare count them in full.
QList<QSqlRecord> ExitRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to)
{
    QList<QSqlRecord> rows;
    // A period that starts after the last coupon day skips this query altogether; one that spans
    // it is cut there.
    if (const auto days = daysUpTo(from, to, kLastCouponDay))
        rows << db::fetchAll(db,
                             u"SELECT 'CUPOM' AS Tipo, 'NORMAL' AS Finalidade, n.NumeroNF AS NumeroNf, c.Nomcli AS Nomcli, "_s
                                 + stateOf(u"c.idEstado"_s)
                                 + u" AS SiglaUF, n.Dtanfi AS Dtanfi, n.CODOPE AS codope, '' AS situacao, n.Vlrnfi AS vlrnfi, "
                                   "n.BcIcms AS bcicms, n.VICMS AS vicms FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
                                   "WHERE n.Codloj = ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 "
                                   "AND COALESCE(n.NumeroNF, '') <> '' AND "_s
                                 + db::inRange(u"n.Dtanfi"_s),
                             QVariantList{e.store} + *days);
    // Cancelled and denied documents stay in the list, but their base and ICMS are read as 0. %1
    // is the status column and %2 the amount. The statuses are compared by their first ten
    // characters, so the literals must be exactly ten long.
    const QString zeroed = u"CASE WHEN substr(%1, 1, 10) IN ('Cancelamen', 'Uso Denega') THEN 0 ELSE %2 END"_s;
    rows << db::fetchAll(db,
                         u"SELECT 'NFCe' AS Tipo, substr(COALESCE(h.FINALIDADE, ''), 1, 6) AS Finalidade, h.NUMNFCe AS NumeroNf, "_s
                             + recipientOf(u"h.DOC_DEST"_s) + u" AS Nomcli, '' AS SiglaUF, h.DATA AS Dtanfi, h.CFOP AS codope, "
                                                             "h.SITUACAO AS situacao, h.VLR_LIQUIDO AS vlrnfi, "_s
                             + zeroed.arg(u"h.SITUACAO"_s, u"h.BC_ICMS"_s) + u" AS bcicms, "_s + zeroed.arg(u"h.SITUACAO"_s, u"h.VALOR_ICMS"_s)
                             + u" AS vicms FROM tbNFCe h WHERE h.AMBIENTE LIKE 'P%' AND substr(h.SITUACAO, 1, 10) IN ('Autorizado', "
                               "'Cancelamen', 'Uso Denega') AND COALESCE(h.CFOP, '') NOT IN ('1102', '2102') AND h.DOC_EMIT IN (?, ?) AND "_s
                             + db::inRange(u"h.DATA"_s),
                         issuers(e) + db::wholeDays(from, to));
    // The period condition and its values both come from TdtmFiscal and belong together: the
    // values must match the placeholders of that condition, after the two issuers.
    rows << db::fetchAll(db,
                         u"SELECT 'NFe' AS Tipo, substr(h.Fin_NFe, 1, 6) AS Finalidade, h.Num_NFe AS NumeroNf, "_s + recipientOf(u"h.DOC_Dest"_s)
                             + u" AS Nomcli, h.UF_Dest AS SiglaUF, h.Emt_NFe AS Dtanfi, h.CFOP_NFe AS codope, h.Sit_NFe AS situacao, "
                               "h.Total_Nota AS vlrnfi, "_s
                             + zeroed.arg(u"h.Sit_NFe"_s, u"h.BCIcms"_s) + u" AS bcicms, "_s + zeroed.arg(u"h.Sit_NFe"_s, u"h.VLIcms"_s)
                             + u" AS vicms FROM tbNFe h WHERE h.Amb_NFe LIKE 'P%' AND substr(h.Sit_NFe, 1, 10) IN ('Autorizado', "
                               "'Cancelamen', 'Uso Denega') AND COALESCE(h.CFOP_NFe, '') NOT IN ('1102', '2102') AND h.Doc_Emit IN (?, ?) AND "_s
                             + TdtmFiscal::NfePeriod(u"h.Emt_NFe"_s),
                         issuers(e) + TdtmFiscal::NfePeriodValues(from, to));
    const auto number = [](const QSqlRecord& r) { return r.value(u"NumeroNf"_s).toString().trimmed(); };
    // The type must be the first key, since ExitsDocument prints a subtotal for each run of equal
    // types. Plain text order gives CUPOM, NFCe, NFe.
    std::stable_sort(rows.begin(), rows.end(), [&](const QSqlRecord& a, const QSqlRecord& b) {
        const QString ta = a.value(u"Tipo"_s).toString(), tb = b.value(u"Tipo"_s).toString();
        if (ta != tb)
            return ta < tb;
        const QDateTime da = db::toDateTime(a.value(u"Dtanfi"_s)), dbt = db::toDateTime(b.value(u"Dtanfi"_s));
        if (da != dbt)
            return da < dbt;
        const QString na = number(a), nb = number(b);
        // Comparing the length first orders numbers held as text by size: "99" comes before "100",
        // which a plain text comparison would reverse.
        return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
    });
    return rows;
}

QList<QSqlRecord> MonthlyMovementRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to)
{
    // The table has one pair of columns per month and so covers a single calendar year, the one in
    // which the period starts. Exits of a later year are dropped below, or they would be added to
    // the same month of this one.
    const int year = from.year();
    // Keyed by line code, index 0 being January. A line seen for the first time starts with twelve
    // zeros.
    QMap<QString, std::array<Money, 12>> in, out;
    for (const Moved& m : entriesOf(db, e.store, db::wholeYear(year)))
        in[m.line][m.day.month() - 1] += m.qty;
    // Coupons up to their last day and NFC-e are both counted here, so a year with both kinds of
    // document adds them up.
    for (const Moved& m : exitsOf(db, e, from, to, true, kLastCouponDay, true))
        if (m.day.year() == year)
            out[m.line][m.day.month() - 1] += m.qty;
    // The order of the names must match the order in which the values are appended below: four
    // leading columns, 24 month columns in pairs of entry and exit, then the closing balance.
    QStringList names{u"codlin"_s, u"linha"_s, u"und"_s, u"Inicial"_s};
    for (const char* month : kMonths)
        names << u"Ent"_s + QString::fromLatin1(month) << u"Sai"_s + QString::fromLatin1(month);
    names << u"Atual"_s;
    QList<QSqlRecord> rows;
    for (const Line& l : linesOf(db, e.store)) {
        // The opening balance is zero, so "Atual" is the net movement of the months shown: 10 in
        // during January and 4 out in February end at 6. The stock in Line plays no part.
        const Money opening;
        QVariantList values{l.code, l.name, l.unit, opening.toDb()};
        Money current = opening;
        // value() returns zeros for a line without movement, which therefore still gets a row, and
        // does not insert it into the map.
        const auto entries = in.value(l.code), exits = out.value(l.code);
        for (int i = 0; i < 12; ++i) {
            values << entries[i].toDb() << exits[i].toDb();
            current += entries[i] - exits[i];
        }
        values << current.toDb();
        rows << recordOf(names, values);
    }
    return rows;
}

QList<QSqlRecord> SummaryMovementRows(QSqlDatabase db, const Establishment& e, const QDate& from, const QDate& to, bool onlyMoved)
{
    // The first day alone picks the source for the entire period: one from 15/12/2015 to
    // 15/01/2016 counts coupons throughout, one from 01/01/2016 counts NFC-e. The two are never
    // added together here.
    const bool nfce = from >= kFirstNfceDay;
    // Totals of one product line. `costed` is the sum of quantity times unit cost, kept unrounded
    // until the average is taken.
    struct Sums {
        Money entries, exits, costed;
    };
    QMap<QString, Sums> sums;
    for (const Moved& m : entriesOf(db, e.store, db::wholeDays(from, to))) {
        Sums& s = sums[m.line];
        s.entries += m.qty;
        s.costed += m.qty.mul(m.cost);
    }
    for (const Moved& m : exitsOf(db, e, from, to, !nfce, QDate(), nfce))
        sums[m.line].exits += m.qty;
    const QStringList names{u"LINHA"_s, u"PRODUTO"_s, u"UND"_s, u"INICIAL"_s, u"ENTRADAS"_s, u"SAIDAS"_s, u"SALDO"_s, u"CUSTO"_s};
    QList<QSqlRecord> rows;
    for (const Line& l : linesOf(db, e.store)) {
        const Sums s = sums.value(l.code);
        // Exits are net of returns, so a line with 2 sold, 2 returned and no entries also counts
        // as not moved.
        if (onlyMoved && s.entries.isZero() && s.exits.isZero())
            continue;
        // Average entry cost weighted by quantity: 10 at 2.00 and 30 at 4.00 give 140 / 40 = 3.50.
        // Without entries the cost is zero, which also avoids a division by zero.
        const Money cost = s.entries.isZero() ? Money() : s.costed.div(s.entries).round2();
        // SALDO is the current stock from linesOf, not entries minus exits, so it need not agree
        // with the other columns of a past period.
        rows << recordOf(names, {l.code, l.name, l.unit, Money().toDb(), s.entries.toDb(), s.exits.toDb(), l.stock.toDb(), cost.toDb()});
    }
    return rows;
}

report::Document EntriesDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDate& from, const QDate& to,
                                 const QDateTime& printed)
{
    // The layout points to this local object, so the function has to render before it returns and
    // hand out the finished document.
    const report::RecordDataSet data(rows);
    constexpr double m = 12.7;
    Layout l = frameOf(u"TfrmRelCompras"_s, u"NOTAS FISCAIS DE ENTRADA"_s, m, storeName, false, printed, data);
    periodHeader(l, m, storeName, from, to);
    columns(l,
            {{u"NFe"_s, u"numeronf"_s, m, 20, false},
             {u"DATA"_s, u"dtanfi"_s, 34, 18, false},
             {u"EMITENTE"_s, u"razsoc"_s, 53, 90, false},
             {u"UF"_s, u"siglaUF"_s, 144, 8, false},
             {u"CFOP"_s, u"codope"_s, 153, 14, false},
             {u"CONTÁBIL"_s, u"vlrnfi"_s, 168, 32, true},
             {u"BASE"_s, u"bcicms"_s, 202, 32, true},
             {u"ICMS"_s, u"vicms"_s, 236, 32, true}},
            m);
    // The height given here is provisional, as documentTotals raises it to 10.
    l.summary = Band(u"summary"_s, 7);
    // The sums are 24 wide in columns of 32. Moving them right by 8 puts both on the same right
    // edge, for example 176 + 24 = 168 + 32 = 200.
    documentTotals(l.summary, m, {listlayouts::moneyOf(u"vlrnfi"_s), listlayouts::moneyOf(u"bcicms"_s), listlayouts::moneyOf(u"vicms"_s)},
                   {168 + 8, 202 + 8, 236 + 8}, {24, 24, 24});
    return l.render();
}

report::Document ExitsDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDate& from, const QDate& to,
                               const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    constexpr double m = 12.7;
    Layout l = frameOf(u"TfrmRelVendas"_s, u"DOCUMENTOS FISCAIS DE SAÍDA"_s, m, storeName, false, printed, data);
    periodHeader(l, m, storeName, from, to);
    columns(l,
            {{u"CF/NFe/NFCe"_s, u"NumeroNf"_s, m, 18, false},
             {u"DATA"_s, u"Dtanfi"_s, 31, 16, false},
             {u"DESTINATÁRIO"_s, u"Nomcli"_s, 48, 58, false},
             {u"UF"_s, u"SiglaUF"_s, 107, 7, false},
             {u"CFOP"_s, u"codope"_s, 115, 10, false},
             {u"CONTÁBIL"_s, u"vlrnfi"_s, 126, 24, true},
             {u"BASE"_s, u"bcicms"_s, 151, 24, true},
             {u"ICMS"_s, u"vicms"_s, 176, 22, true},
             {u"TIPO"_s, u"Tipo"_s, 200, 12, false},
             {u"SITUAÇÃO"_s, u"situacao"_s, 213, 40, false},
             {u"FINALIDADE"_s, u"Finalidade"_s, 254, 30, false}},
            m);
    // The field name is captured by value because the returned function is called during
    // rendering, long after share() has returned.
    const auto share = [](const QString& field) {
        return [field](const Row& r) { return AccountingShare(r.text(u"Finalidade"_s), r.money(field)); };
    };
    // Value and base follow AccountingShare while ICMS follows IcmsShare. The same three functions
    // feed the subtotals and the grand total, so the subtotals add up to it.
    const std::array<std::function<Money(const Row&)>, 3> totals{
        share(u"vlrnfi"_s), share(u"bcicms"_s), [](const Row& r) { return IcmsShare(r.text(u"Finalidade"_s), r.money(u"vicms"_s)); }};
    // A new group starts when the type changes from one row to the next, so the rows must arrive
    // sorted by type, as ExitRows delivers them. The header has no height; only the footer shows.
    report::Group type;
    type.name = u"grpTipo"_s;
    type.key = textOf(u"Tipo"_s);
    type.header = Band(u"grpTipo"_s, 0);
    type.footer = Band(u"ftTipo"_s, 7);
    documentTotals(type.footer, m, totals, {126, 151, 176}, {24, 24, 22});
    // The list stores a copy, so the group must be complete here; later changes to `type` would
    // not reach the layout.
    l.groups << type;
    l.summary = Band(u"summary"_s, 7);
    documentTotals(l.summary, m, totals, {126, 151, 176}, {24, 24, 22});
    return l.render();
}

report::Document MonthlyMovementDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    constexpr double m = 5;
    Layout l = frameOf(u"TfrmRelMovProdutos"_s, u"MOVIMENTAÇÃO DE PRODUTOS"_s, m, storeName, true, printed, data);
    l.columnHeader = Band(u"columnHeader"_s, 10);
    // Captions stand on two levels of the band: the month initials at 0.5, everything else at 5.
    const auto head = [&](const QString& text, double x, double w, double y, Align a) { l.columnHeader.label({}, {x, y, w, 4}, text, style(6, true, a)); };
    head(u"LINHA"_s, m, 12, 5, Align::Left);
    head(u"PRODUTO"_s, 17, 44, 5, Align::Left);
    head(u"UND"_s, 61, 7, 5, Align::Left);
    head(u"INI."_s, 68, 11, 5, Align::Right);
    l.detail.field(u"codlin"_s, {m, 0, 12, 4.5}, textOf(u"codlin"_s), style(6));
    l.detail.field(u"linha"_s, {17, 0, 44, 4.5}, textOf(u"linha"_s), style(6));
    l.detail.field(u"und"_s, {61, 0, 7, 4.5}, textOf(u"und"_s), style(6));
    l.detail.field(u"inicial"_s, {68, 0, 11, 4.5}, maskOf(u"Inicial"_s, kQtyMask), style(6, false, Align::Right));
    const QString initials = u"JFMAMJJASOND"_s;
    for (int i = 0; i < 12; ++i) {
        // Each month takes 16.8, split evenly between entry and exit. December starts at 79 + 11 *
        // 16.8 = 263.8 and ends at 280.6, just short of the balance column at 281, so a wider
        // month would overlap it.
        const double x = 79 + i * 16.8;
        head(QString(initials[i]), x, 16.8, 0.5, Align::Center);
        head(u"(E)"_s, x, 8.4, 5, Align::Right);
        head(u"(S)"_s, x + 8.4, 8.4, 5, Align::Right);
        const QString month = QString::fromLatin1(kMonths[size_t(i)]);
        l.detail.field(u"Ent"_s + month, {x, 0, 8.4, 4.5}, maskOf(u"Ent"_s + month, kQtyMask), style(6, false, Align::Right));
        l.detail.field(u"Sai"_s + month, {x + 8.4, 0, 8.4, 4.5}, maskOf(u"Sai"_s + month, kQtyMask), style(6, false, Align::Right));
    }
    head(u"Saldo"_s, 281, 11, 5, Align::Right);
    l.detail.field(u"atual"_s, {281, 0, 11, 4.5}, maskOf(u"Atual"_s, kQtyMask), style(6, true, Align::Right));
    l.columnHeader.rule({m, 9.5, 287, 0});
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({m, 0.5, 287, 0});
    l.summary.label({}, {m, 1, 14, 4.5}, u"LINHAS"_s, style(7, true));
    l.summary.aggregate({}, {m + 14, 1, 20, 4.5}, Aggregate::Count, [](const Row&) { return Money::fromUnits(1); }, u"0"_s, style(7, true));
    return l.render();
}

report::Document SummaryMovementDocument(const QList<QSqlRecord>& rows, const QString& storeName, const QDateTime& printed)
{
    const report::RecordDataSet data(rows);
    constexpr double m = 5;
    Layout l = frameOf(u"TfrmRelResumoMovProdutos"_s, u"RESUMO DE MOVIMENTAÇÃO DE PRODUTOS"_s, m, storeName, true, printed, data);
    l.columnHeader = Band(u"columnHeader"_s, 6);
    // Uses the rounded average, so the total can differ slightly from the real cost: three units
    // costing 10.00 together have an average of 3.33 and show 9.99.
    const auto entered = [](const Row& r) { return r.money(u"ENTRADAS"_s).mul(r.money(u"CUSTO"_s)); };
    // Exits are valued at the average entry cost of the same period. A line without entries has
    // cost zero and so shows no exit value, however much went out.
    const auto left = [](const Row& r) { return r.money(u"SAIDAS"_s).mul(r.money(u"CUSTO"_s)); };
    // One numeric column; the loop below makes its caption, its value and its total from the same
    // entry. The head is display text only, as `of` names the record field itself.
    struct Num {
        QString head;
        double x;
        std::function<Money(const Row&)> of;
        QString mask;
        bool summed;
    };
    // CUSTO is not summed, since adding up unit costs of different products means nothing. INICIAL
    // and SALDO are in the rows but not printed here; the spreadsheet has them.
    const QList<Num> nums{{u"ENTRADAS"_s, 140, listlayouts::moneyOf(u"ENTRADAS"_s), kQtyMask, true},
                          {u"SAÍDAS"_s, 167, listlayouts::moneyOf(u"SAIDAS"_s), kQtyMask, true},
                          {u"CUSTO"_s, 194, listlayouts::moneyOf(u"CUSTO"_s), kMoneyMask, false},
                          {u"TOT.ENT"_s, 221, entered, kMoneyMask, true},
                          {u"TOT.SAI"_s, 255, left, kMoneyMask, true}};
    l.columnHeader.label({}, {m, 0.5, 16, 4.5}, u"LINHA"_s, style(7, true));
    l.columnHeader.label({}, {22, 0.5, 100, 4.5}, u"PRODUTO"_s, style(7, true));
    l.columnHeader.label({}, {123, 0.5, 12, 4.5}, u"UND"_s, style(7, true));
    l.detail.field(u"LINHA"_s, {m, 0, 16, 4.5}, textOf(u"LINHA"_s), style(7));
    l.detail.field(u"PRODUTO"_s, {22, 0, 100, 4.5}, textOf(u"PRODUTO"_s), style(7));
    l.detail.field(u"UND"_s, {123, 0, 12, 4.5}, textOf(u"UND"_s), style(7));
    l.summary = Band(u"summary"_s, 7);
    l.summary.rule({m, 0.5, 287, 0});
    l.summary.label({}, {m, 1, 30, 4.5}, u"TOTAL FINAL"_s, style(7, true));
    l.summary.aggregate({}, {m + 30, 1, 20, 4.5}, Aggregate::Count, [](const Row&) { return Money::fromUnits(1); }, u"0"_s, style(7, true));
    for (const Num& n : nums) {
        // The two value totals get wider columns than the rest. The last one ends at 255 + 32 =
        // 287, inside the right margin at 292.
        const double w = n.x >= 221 ? 32 : 26;
        l.columnHeader.label({}, {n.x, 0.5, w, 4.5}, n.head, style(7, true, Align::Right));
        l.detail.field(n.head, {n.x, 0, w, 4.5}, listlayouts::masked(n.of, n.mask), style(7, false, Align::Right));
        if (n.summed)
            l.summary.aggregate({}, {n.x, 1, w, 4.5}, Aggregate::Sum, n.of, n.mask, style(7, true, Align::Right));
    }
    l.columnHeader.rule({m, 5.5, 287, 0});
    return l.render();
}

// The name is fixed for each kind of sheet, so every export of the same kind goes to the same
// path.
QString MovementSheetPath(bool summary)
{
    return textprint::DocumentPath(textprint::Folder::Temp, summary ? u"ResumoMovimentacaoEstoque.xlsx"_s : u"MovimentacaoEstoque.xlsx"_s);
}

void WriteMovementSheet(const QString& path, const QList<QSqlRecord>& rows, bool summary)
{
    // The first text of each column is the record key, so `summary` must agree with the function
    // that built the rows: true for SummaryMovementRows, false for MonthlyMovementRows.
    QList<sheets::Column> cols;
    if (summary) {
        cols = {{u"LINHA"_s, {}, false},   {u"PRODUTO"_s, {}, false}, {u"UND"_s, {}, false},   {u"INICIAL"_s, {}, true},
                {u"ENTRADAS"_s, {}, true}, {u"SAIDAS"_s, {}, true},   {u"SALDO"_s, {}, true}, {u"CUSTO"_s, {}, true}};
    } else {
        cols = {{u"codlin"_s, {}, false}, {u"linha"_s, {}, false}, {u"und"_s, {}, false}, {u"Inicial"_s, {}, true}};
        // Builds the month keys exactly as MonthlyMovementRows does, entry before exit.
        for (const char* month : kMonths)
            cols << sheets::Column{u"Ent"_s + QString::fromLatin1(month), {}, true} << sheets::Column{u"Sai"_s + QString::fromLatin1(month), {}, true};
        cols << sheets::Column{u"Atual"_s, {}, true};
    }
    sheets::WriteSheet(path, {summary ? u"RESUMO DE MOVIMENTAÇÃO DE PRODUTOS"_s : u"RELATÓRIO DE MOVIMENTAÇÃO DE PRODUTOS"_s}, cols, rows);
}

} // namespace fiscaldocuments
