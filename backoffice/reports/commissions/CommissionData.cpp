/*
 * Works out commission reports for sellers, collectors, managers, creditors, service executors and
 * deliverers from sale documents and receipts. Each Open method queries the database, computes
 * amounts in Money, replaces the shared m_rows with its result and returns the row count, so a
 * second report overwrites the first. The collector and receipt-based manager and seller reports
 * go through a transaction that first repairs missing customers and issue dates, then gathers
 * signed Movement records, assigns employees and applies their rates. The sale-based manager and
 * seller reports join employees to documents in SQL and build their rows while reading. Parameters
 * are positional throughout, so the order of values must follow the order of the question marks in
 * the assembled SQL.
 */
#include "backoffice/reports/commissions/CommissionData.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "schema/procedures/Support.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace commissions {

namespace {

// Every statement that uses this condition must give Notven the alias n. COALESCE lets a document
// with no cancellation flag pass as not cancelled, while a null Cupom fails the test. It holds no
// parameter mark, so inserting it does not shift the bound values.
const QString kIssued = u"n.Cupom = 1 AND COALESCE(n.Cancelado, 0) = 0"_s;
// The three movement reports build their value lists by position in exactly this order: employee,
// customer, rate, base, commission, responsible, description, moment. A column added or moved here
// needs the same change in OpenCollectorCommission, liquidity and salesBasis.
const QStringList kMovementColumns{u"Nomabv"_s, u"nomcli"_s, u"Comissao"_s, u"Totpago"_s, u"TotComissao"_s,
                                   u"Responsavel"_s, u"local"_s, u"data"_s};
// Shared by OpenReceiptCommission and OpenOrderCommission. The first fills the name columns with
// seller and customer, the second puts its one group name in both.
const QStringList kRateTotalColumns{u"Nomabv"_s, u"Nomcli"_s, u"Comissao"_s, u"Totpago"_s, u"TotComissao"_s};

Money m(const QVariant& v)
{
    return Money::fromDb(v);
}

QString dmy(const QVariant& v)
{
    return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
}

// The half-open range of a period read whole: [from, to + 1).
QVariantList period(const QDate& from, const QDate& to)
{
    // For the 1st to the 31st this gives midnight of the 1st and midnight of the following 1st, so
    // a sale at 23:59:59 on the last day is still inside. Equal dates cover that one whole day.
    // The two values must meet a ">= ?" followed by a "< ?".
    return {from.startOfDay(), to.addDays(1).startOfDay()};
}

// A code left-padded with zeros to five characters ("" reads "00000").
QString code5(const QString& code)
{
    // "12" becomes "00012", while a code longer than five characters stays whole because nothing
    // is truncated. liquidity relies on the "00000" of a blank code to recognise a movement
    // without a seller.
    return code.trimmed().rightJustified(5, u'0');
}

// The store filter of the sale documents: the company code or its two
// characters of the store.
QVariantList storePatterns(const QString& company)
{
    // "0001" gives "0001" and "01", so a document matches whichever form its store code has. Text
    // of another length, such as the pattern "%%", is returned twice. There are two values in
    // either case, because the callers' SQL has two LIKE marks.
    return {company, company.size() == 4 ? company.mid(2, 2) : company};
}

} // namespace

// One receipt, reversal, sale, return or exchange before any rate is applied. The base is signed:
// money given back is negative and lowers the commission. saleMovements leaves paymentDocument
// empty; liquidity overwrites the employee of receipts.
struct CommissionData::Movement {
    QString nomcli;
    Money base;
    QString responsible, local;
    QDateTime date;
    QString company, document;
    QDateTime documentDate;
    QString paymentDocument, employee;
    // Two movements count as the same only when every field agrees, with dates compared to the
    // second. The separator character keeps neighbouring fields apart, so "1" and "23" cannot read
    // the same as "12" and "3".
    QString key() const
    {
        return QStringList{nomcli, QString::number(base.raw()), responsible, local, date.toString(Qt::ISODate), company,
                           document, documentDate.toString(Qt::ISODate), paymentDocument, employee}
            .join(u'\x1f');
    }
};

namespace {

// Keeps the first of equal rows and the order of arrival. The caller owns the set of seen keys and
// must pass the same one for the whole list, otherwise repeats between two queries would get
// through. It serves any row type whose key() returns a QString.
template <typename T>
void keepDistinct(QList<T>& out, QSet<QString>& seen, const T& row)
{
    const QString key = row.key();
    if (!seen.contains(key)) {
        seen.insert(key);
        out << row;
    }
}

} // namespace

CommissionData::CommissionData(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase CommissionData::connection() const
{
    return m_nucleo.conexao().GetAdoConnection();
}

// Each value list must have its entries in the order of names, since they are paired by position.
// The old result is dropped before filling, and the cursor is put on the first row at the end so
// that a reader starts from the top.
void CommissionData::setRows(const QStringList& names, const QList<QVariantList>& values)
{
    m_rows = RowSet();
    for (const QVariantList& v : values)
        m_rows.rows << schema::procedures::detail::record(names, v);
    m_rows.first();
}

// The IN list is built with one mark for each role and the role names are bound as values, so a
// name containing a quote cannot break the statement. Each pair is the employee's code and name,
// sorted by name without regard to case.
QList<QPair<QString, QString>> CommissionData::EmployeesOfRoles(const QStringList& roles)
{
    QStringList marks;
    QVariantList params;
    for (const QString& r : roles) {
        marks << u"?"_s;
        params << r;
    }
    QList<QPair<QString, QString>> out;
    const db::Dialect d = db::Dialect::of(connection());
    for (const QSqlRecord& r :
         db::fetchAll(connection(),
                      u"SELECT DISTINCT f.Codfun, f.Nomfun FROM tbFuncionarios f JOIN Ccargo c ON c.Codcar = f.Codcar WHERE c.Descar IN ("_s +
                          marks.join(u", "_s) + u") ORDER BY "_s + d.ciOrder(u"f.Nomfun"_s),
                      params))
        out << qMakePair(r.value(0).toString(), r.value(1).toString());
    return out;
}

// The first of each pair is the bare code to filter by, the second the text to show: code, hyphen,
// trade name, as in "0001-" followed by the name.
QList<QPair<QString, QString>> CommissionData::Companies()
{
    QList<QPair<QString, QString>> out;
    for (const QSqlRecord& r : db::fetchAll(connection(), u"SELECT DISTINCT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        out << qMakePair(r.value(0).toString(), r.value(0).toString() + u"-"_s + r.value(1).toString());
    return out;
}

// ---------------------------------------------------------------- seller dialog

int CommissionData::OpenProductCommission(const QString& seller, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    QVariantList params = period(from, to);
    // The period is bound twice because the joined subquery of line discounts has its own date
    // range, and that join stands in the SQL before the WHERE. The order is therefore period,
    // seller, period; putting the seller first would shift every later value.
    params << seller << period(from, to);
    const auto rows = db::fetchAll(
        c,
        u"SELECT f.Nomfun, p.Comissao, i.PrecoTotal, n.Descon, n.Vlrtab, ld.DescItens FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND "
        "i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status"_s
            + LinesDiscountJoin()
            + u" LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Status = 1 AND "_s
            + kIssued + u" AND n.Vlrnfi > 0 AND n.Codven = ? AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s,
        params);
    QList<QVariantList> out;
    for (const QSqlRecord& r : rows) {
        const Money total = m(r.value(2));
        // The document's discount belongs to the sale as a whole, so each item receives a part of
        // it, worked out from the item's total, the document discount, the discounts already given
        // on lines and the document's list total.
        const Money share = DocumentDiscountShare(total, m(r.value(3)), m(r.value(5)), m(r.value(4)));
        // The product's rate is written twice, once as the group's code and once as the rate
        // shown, so lines with the same percentage can be grouped under one caption. Each item
        // stays a row of its own.
        out << QVariantList{r.value(0), m(r.value(1)).toDb(), u"Produtos com Comissão de"_s, m(r.value(1)).toDb(), total.toDb(),
                            share.toDb()};
    }
    // Orders by seller name, then by rate as an amount rather than as text, so 5 comes before 10.
    // Items equal in both keep the order in which they were read.
    std::stable_sort(out.begin(), out.end(), [](const QVariantList& a, const QVariantList& b) {
        if (a[0].toString() != b[0].toString())
            return a[0].toString() < b[0].toString();
        return m(a[3]) < m(b[3]);
    });
    setRows({u"Nomfun"_s, u"Codope"_s, u"Descri"_s, u"Comvst"_s, u"Totope"_s, u"desconto"_s}, out);
    return m_rows.count();
}

// Serves two reports with two layouts each. byCustomerRate chooses whether the percentage comes
// from the customer or from the seller. A given seller makes one line per document keyed by
// customer, and an empty one keys the lines by seller. RateMatrix then turns the lines into rows
// with the rates as a second result.
int CommissionData::matrix(bool byCustomerRate, const QString& seller, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    const bool analytic = !seller.isEmpty();
    // the customer report: closing date and a fiscal number; the seller
    // report: the document date
    QString sql = u"SELECT n.Codven, f.Nomabv, n.Codcli, cl.Nomcli, "_s +
                  (byCustomerRate ? u"cl.ComissaoVenda"_s : u"f.ComissaoVenda"_s) +
                  u", n.Status, n.Vlrnfi FROM Notven n LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli "
                  "LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Status IN (1, 7) AND "_s +
                  kIssued;
    // COALESCE treats a null fiscal number like an empty one, so both are left out. A document
    // with a null closing date also drops out, because a comparison with null is never true.
    sql += byCustomerRate ? u" AND n.Datafeh >= ? AND n.Datafeh < ? AND COALESCE(n.NumeroNF, '') <> ''"_s
                          : u" AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s;
    QVariantList params = period(from, to);
    if (analytic) {
        sql += u" AND n.Codven = ?"_s;
        params << seller;
    }
    QList<MatrixLine> lines;
    for (const QSqlRecord& r : db::fetchAll(c, sql, params)) {
        const Money rate = m(r.value(4));   // 0 when missing
        // The commission is taken from the amount as read, not from the rounded total, so rounding
        // the total does not carry over into it.
        Money total = m(r.value(6)).round2(), value = m(r.value(6)).percent(rate);
        // Documents of status 7 count against the seller. With an amount of 200.00 and a rate of
        // 5, the total becomes -200.00 and the commission -10.00, which lowers the sums of the
        // line they join.
        if (r.value(5).toInt() == 7) {
            total = -total;
            value = -value;
        }
        MatrixLine l;
        if (analytic) {
            // Codes are trimmed so that a blank-padded code and an empty one give the same key,
            // and all sales without a customer share one line.
            l.key = r.value(2).toString().trimmed();
            l.name = l.key.isEmpty() || r.value(3).isNull() ? (byCustomerRate ? QString() : u"CONSUMIDOR"_s) : r.value(3).toString();
            if (l.key.isEmpty())
                l.name = byCustomerRate ? QString() : u"CONSUMIDOR"_s;
        } else {
            l.key = r.value(0).toString();
            l.name = r.value(1).toString();
        }
        l.rate = rate;
        l.total = total;
        l.value = value;
        lines << l;
    }
    // The register named here must be the one that supplied the rate in the query above. If the
    // two choices parted, lines would carry rates that the list of rates does not contain.
    const Matrix mx = RateMatrix(byCustomerRate ? RegisterRates(c, u"Clientes"_s, u"ComissaoVenda"_s)
                                                : RegisterRates(c, u"tbFuncionarios"_s, u"ComissaoVenda"_s),
                                 lines);
    m_rows = mx.rows;
    // No other method here writes m_rates, so after a different report it still holds the rates of
    // the last matrix and must be read only together with matrix rows.
    m_rates = mx.rates;
    return m_rows.count();
}

int CommissionData::OpenCustomerCommissionMatrix(const QString& seller, const QDate& from, const QDate& to)
{
    return matrix(true, seller, from, to);
}

int CommissionData::OpenSellerCommissionMatrix(const QString& seller, const QDate& from, const QDate& to)
{
    return matrix(false, seller, from, to);
}

// Joins two independent lists, cash first and instalments after it. Cash is paid at the document's
// own percentage and instalments at the percentage stored on the title. Both dates tested are
// payment dates, so a sale made before the period still earns when its instalment is received
// inside it.
int CommissionData::OpenReceiptCommission(const QString& seller, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    QList<QVariantList> out;
    // 1. cash taken on the seller's documents, by the payment's own date
    QVariantList p1{seller};
    p1 << period(from, to);
    // A QMap iterates by key, so the separate list of keys is what preserves the order the query
    // delivered. The key combines store, number and date because a number alone does not identify
    // a document.
    QMap<QString, QVariantList> docs;
    QStringList order;
    for (const QSqlRecord& r : db::fetchAll(
             c,
             u"SELECT f.Nomabv, cl.Nomcli, n.Percen, p.Vlrpag, p.Troco, n.Numnfi, n.Codloj, n.Dtanfi FROM Notven n JOIN Notven3 p "
             "ON p.Numnfi = n.Numnfi AND p.Codloj = n.Codloj AND p.Dtanfi = n.Dtanfi LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli "
             "LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE "_s
                 + kIssued + u" AND n.Codven = ? AND p.Codope = '001' AND p.Dtanfi >= ? AND p.Dtanfi < ? "
                             "ORDER BY n.Codloj, n.Numnfi, n.Dtanfi"_s,
             p1)) {
        const QString key = r.value(6).toString() + u"|"_s + r.value(5).toString() + u"|"_s + db::toDateTime(r.value(7)).toString(Qt::ISODate);
        if (!docs.contains(key)) {
            order << key;
            docs[key] = {r.value(0), r.value(1).isNull() ? u"VENDA BALCAO"_s : r.value(1).toString(), m(r.value(2)).toDb(),
                         Money().toDb()};
        }
        // Change is subtracted from what was handed over. A payment of 100.00 with 20.00 change
        // adds 80.00, and a second one of 15.00 brings the document to 95.00; at a rate of 2 the
        // commission computed below is 1.90.
        docs[key][3] = (m(docs[key][3]) + m(r.value(3)) - m(r.value(4))).toDb();
    }
    for (const QString& k : order) {
        QVariantList v = docs[k];
        v << m(v[3]).percent(m(v[2])).toDb();
        out << v;
    }
    // 2. instalments received on titles credited to the seller whose
    // originating document exists and is issued
    QVariantList p2{seller};
    p2 << period(from, to);
    QMap<QString, QVariantList> titles;
    QStringList titleOrder;
    // The originating sale is tested with EXISTS instead of a join, so a title matching more than
    // one document does not have its payments counted more than once. The two-digit store is cut
    // from the title's company code: "0002" looks for store "02".
    for (const QSqlRecord& r : db::fetchAll(
             c,
             u"SELECT f.Nomabv, t.NumLote, cl.Nomcli, t.VlrComissao, p.Vlrpag FROM tbContas00 t JOIN tbContas01 p ON "
             "p.Numtit = t.Numtit AND p.Codcli = t.Codcli AND p.Codemp = t.Codemp LEFT JOIN Clientes cl ON cl.Codcli = t.Codcli "
             "LEFT JOIN tbFuncionarios f ON f.Codfun = t.Codcre WHERE t.Codcre = ? AND p.Status = 1 AND p.Dtapag >= ? AND "
             "p.Dtapag < ? AND EXISTS (SELECT 1 FROM Notven n WHERE n.Numnfi = t.Numlot AND n.Status = 1 AND n.Dtanfi = "
             "t.DtEmissao AND n.Codloj = substr(t.Codemp, 3, 2) AND "_s
                 + kIssued + u") ORDER BY t.NumLote"_s,
             p2)) {
        // Payments are summed per seller, batch, customer name and rate. Because the rate is part
        // of the key, a batch with titles at 3 and at 5 gives two rows, each with a commission
        // that matches its own percentage. The raw amount makes that comparison exact.
        const QString key = QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                        QString::number(m(r.value(3)).raw())}
                                .join(u'|');
        if (!titles.contains(key)) {
            titleOrder << key;
            titles[key] = {r.value(0), r.value(2), m(r.value(3)).toDb(), Money().toDb()};
        }
        titles[key][3] = (m(titles[key][3]) + m(r.value(4))).toDb();
    }
    for (const QString& k : titleOrder) {
        QVariantList v = titles[k];
        v << m(v[3]).percent(m(v[2])).toDb();
        out << v;
    }
    setRows(kRateTotalColumns, out);
    return m_rows.count();
}

// The database sums the payments, so creditors with the same name and the same rate come out as
// one row. The inner joins leave out a creditor that received nothing in the period. The name
// fills both name columns, since there is no customer at this level.
int CommissionData::OpenCreditorReceiptCommission(const QDate& from, const QDate& to)
{
    const db::Dialect d = db::Dialect::of(connection());
    QList<QVariantList> out;
    for (const QSqlRecord& r : db::fetchAll(
             connection(),
             u"SELECT cr.Nomcre, cr.Comcre, SUM(p.Vlrpag) FROM Credor cr JOIN tbContas00 t ON t.Codcre = cr.Codcre JOIN tbContas01 p "
             "ON p.Numtit = t.Numtit AND p.Codcli = t.Codcli AND p.Codemp = t.Codemp WHERE p.Status = 1 AND p.Dtapag >= ? AND "
             "p.Dtapag < ? GROUP BY cr.Nomcre, cr.Comcre ORDER BY "_s
                 + d.ciOrder(u"cr.Nomcre"_s),
             period(from, to))) {
        const Money paid = m(r.value(2)), rate = m(r.value(1));
        out << QVariantList{r.value(0), r.value(0), rate.toDb(), paid.toDb(), paid.percent(rate).toDb()};
    }
    setRows({u"Nomcre"_s, u"Nomcli"_s, u"Comissao"_s, u"Totpago"_s, u"TotComissao"_s}, out);
    return m_rows.count();
}

int CommissionData::OpenOrderCommission(const QString& seller, const QDate& from, const QDate& to)
{
    const bool analytic = !seller.isEmpty();
    QVariantList params = period(from, to);
    // With a seller chosen the rows are named after customers, so the LEFT JOIN keeps documents
    // even if the seller is absent from the employee register. Without one the seller's name is
    // the row, and the inner join drops documents that could not be named.
    QString sql = u"SELECT f.Nomabv, cl.Nomcli, n.Percen, n.Vlrnfi FROM Notven n "_s +
                  (analytic ? u"LEFT"_s : QString()) +
                  u" JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli WHERE n.Status = 1 AND "_s +
                  kIssued + u" AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s;
    if (analytic) {
        sql += u" AND n.Codven = ?"_s;
        params << seller;
    }
    // grouped by the row's name (customer or seller) and the document's rate
    QMap<QPair<QString, qint64>, QPair<QString, Money>> groups;
    for (const QSqlRecord& r : db::fetchAll(connection(), sql, params)) {
        const QString name = analytic ? (r.value(1).isNull() ? u"CONSUMIDOR"_s : r.value(1).toString()) : r.value(0).toString();
        // The key uses the upper-case name, so "Ana" and "ANA" fall into one group, which shows
        // the spelling read last. The raw rate is the second half of the key, so one name at rates
        // 3 and 5 stays two rows, ordered by name and then by rate.
        auto& g = groups[qMakePair(name.toUpper(), m(r.value(2)).raw())];
        g.first = name;
        g.second += m(r.value(3));
    }
    QList<QVariantList> out;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        const Money rate = Money::fromRaw(it.key().second);
        // The percentage is applied once to the group's sum. Documents of 100.00 and 50.00 at a
        // rate of 4 give a base of 150.00 and a commission of 6.00.
        out << QVariantList{it->first, it->first, rate.toDb(), it->second.toDb(), it->second.percent(rate).toDb()};
    }
    setRows(kRateTotalColumns, out);
    return m_rows.count();
}

// ---------------------------------------------------------------- employee dialog

void CommissionData::repairReceiptData(QSqlDatabase c)
{
    // the customer of a sale's instalment plan that lost it, from its sale
    const QString sale = u"FROM Notven n WHERE n.Numnfi = tbContasReceber.Numnfi AND n.Dtanfi = tbContasReceber.Dtanfi AND "
                         "n.Codloj = tbContasReceber.Codloj AND COALESCE(n.Codcli, '') <> ''"_s;
    // The EXISTS repeats the condition of the subquery so that a row without a matching sale is
    // left alone instead of being written with null. MAX settles on one customer if several
    // documents match. Rows that already have a customer are not touched, so running this before
    // each report changes nothing twice.
    db::exec(c, u"UPDATE tbContasReceber SET Codcli = (SELECT MAX(n.Codcli) "_s + sale +
                    u") WHERE COALESCE(Codcli, '') = '' AND EXISTS (SELECT 1 "_s + sale + u")"_s);
    // the issue date of a title that has none, from the plan rows of its
    // instalments' documents under the title's payment form
    const QString plan = u"FROM tbContas01 p JOIN tbContasReceber r ON r.Numnfi = p.NumLote WHERE p.idxcr0 = tbContas00.idxcr0 AND "
                         "r.Codope = tbContas00.Codope AND r.Dtanfi IS NOT NULL"_s;
    // This must run before receiptMovements: liquidity finds the sale behind a receipt by the
    // title's issue date, and a title still without one finds no seller and is left out of the
    // report.
    db::exec(c, u"UPDATE tbContas00 SET dtEmissao = (SELECT MAX(r.Dtanfi) "_s + plan +
                    u") WHERE dtEmissao IS NULL AND EXISTS (SELECT 1 "_s + plan + u")"_s);
}

// Collects money received on titles, with reversals as negative bases. byTitleCompany decides
// whose company the filter looks at: the title's when true, that of the till or cash-book entry
// when false. The employee set here comes from the instalment; OpenCollectorCommission uses it as
// it is, while liquidity replaces it with the seller.
QList<CommissionData::Movement> CommissionData::receiptMovements(QSqlDatabase c, const QString& company, bool byTitleCompany,
                                                                 const QDate& from, const QDate& to)
{
    const db::Dialect d = db::Dialect::of(c);
    QList<Movement> out;
    // each insert keeps distinct rows
    QSet<QString> seen;
    auto keep = [&](const Movement& mv) { keepDistinct(out, seen, mv); };
    const QString title = u"JOIN tbContas01 p ON p.idxcr1 = x.idxCR JOIN tbContas00 t ON t.idxcr0 = p.idxcr0 "
                          "LEFT JOIN Clientes cl ON cl.Codcli = t.Codcli WHERE "_s;
    const QString store = d.like(byTitleCompany ? u"t.Codemp"_s : u"x.Codemp"_s, u"?"_s);
    // These six columns hold positions 0 to 5, and both helpers below read them by number. Each
    // query's own columns start at 6, so adding one here means renumbering every index used in
    // this method.
    const QString columns = u"cl.Nomcli, p.NumLote, p.NumParc, t.DtEmissao, p.CodCob, t.Codemp, "_s;
    auto text = [](const QString& caption, const QSqlRecord& r) {
        return caption + r.value(1).toString().trimmed() + u" Parc."_s + r.value(2).toString().trimmed() + u" "_s + dmy(r.value(3));
    };
    // The last three arguments are column positions, not values, because the till and the cash
    // book hold the responsible user, the date and the entry number in different places.
    auto movement = [&](const QSqlRecord& r, const Money& base, const QString& caption, int responsible, int date, int doc) {
        Movement mv;
        mv.nomcli = r.value(0).toString();
        mv.base = base;
        mv.responsible = r.value(responsible).toString();
        mv.local = text(caption, r);
        mv.date = db::toDateTime(r.value(date));
        mv.company = r.value(5).toString();
        mv.document = r.value(1).toString();
        mv.documentDate = db::toDateTime(r.value(3));
        mv.paymentDocument = r.value(doc).toString();
        mv.employee = r.value(4).toString();
        return mv;
    };
    QVariantList params = period(from, to);
    params << company;
    // 1, 2. store till receipts and their reversals
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT "_s + columns + u"x.Valor, x.Operador, x.Dtamov, x.Numdoc, x.Tipmov FROM "
                                                                        "tbMovCaixaLoja x "_s + title +
                                                   u"x.Tipmov IN ('E', 'S') AND x.Dtamov >= ? AND x.Dtamov < ? AND "_s + store,
                                            params)) {
        // An "E" entry is a receipt and keeps its sign; the only other type admitted, "S", is its
        // reversal. A receipt of 80.00 that is later reversed gives +80.00 and -80.00, which
        // cancel out when both fall in the period.
        const bool in = r.value(10).toString().trimmed() == u"E"_s;
        keep(movement(r, in ? m(r.value(6)) : -m(r.value(6)), in ? u"RECEB. LOJA: "_s : u"EST. RECEB. LOJA: "_s, 7, 8, 9));
    }
    // 3, 4. company cash-book receipts and their reversals
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT "_s + columns + u"x.VlrCredito, x.VlrDebito, x.nmUsuarioInsercao, x.dtadoc, "
                                                                        "x.Numlan FROM tbMovCaixaEmpresa x "_s + title +
                                                   u"(x.VlrCredito > 0 OR x.VlrDebito > 0) AND x.dtadoc >= ? AND x.dtadoc < ? AND "_s + store,
                                            params)) {
        // Credit and debit are tested separately, so an entry with both gives two movements
        // instead of one net amount. The debit is negated because it reverses a receipt.
        if (m(r.value(6)).isPositive())
            keep(movement(r, m(r.value(6)), u"RECEB. RETAGUARDA: "_s, 8, 9, 10));
        if (m(r.value(7)).isPositive())
            keep(movement(r, -m(r.value(7)), u"EST. RECEB. RETAGUARDA: "_s, 8, 9, 10));
    }
    return out;
}

// Collects the sale side of the liquidity reports: cash sales, returns and exchanges, each already
// carrying the seller of its document. Sales on other payment forms are not taken here, since
// their commission comes through the instalments when they are paid.
QList<CommissionData::Movement> CommissionData::saleMovements(QSqlDatabase c, const QString& company, const QDate& from,
                                                              const QDate& to)
{
    const db::Dialect d = db::Dialect::of(c);
    QList<Movement> out;
    // each insert keeps distinct rows
    QSet<QString> seen;
    auto keep = [&](const Movement& mv) { keepDistinct(out, seen, mv); };
    const QString head = u"SELECT cl.Nomcli, n.Numnfi, n.Dtanfi, n.Codloj, n.Codven, n.Vlrnfi, n.ResponsavelMov"_s;
    // The parentheses around the two store patterns are needed because AND binds tighter than OR;
    // without them the second pattern would admit documents that fail the conditions before it.
    // Both patterns are bound first, then the period, and each query must append its date marks
    // last.
    const QString where = u" LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli WHERE "_s + kIssued + u" AND ("_s +
                          d.like(u"n.Codloj"_s, u"?"_s) + u" OR "_s + d.like(u"n.Codloj"_s, u"?"_s) + u")"_s;
    QVariantList params = storePatterns(company);
    params << period(from, to);
    // The caller settles the sign and the moment. A cash payment of 100.00 with 20.00 change
    // arrives as 80.00, a return of 80.00 as -80.00, and a negative exchange keeps the minus it
    // has in the document. Positions 0 to 6 come from head, and payment columns follow from 7.
    auto movement = [&](const QSqlRecord& r, const Money& base, const QString& caption, const QDateTime& at) {
        Movement mv;
        mv.nomcli = r.value(0).toString();
        mv.base = base;
        mv.responsible = r.value(6).toString();
        mv.local = caption + r.value(1).toString().trimmed() + u" "_s + dmy(r.value(2));
        mv.date = at;
        mv.company = r.value(3).toString();
        mv.document = r.value(1).toString();
        mv.documentDate = db::toDateTime(r.value(2));
        mv.employee = r.value(4).toString();
        return mv;
    };
    // 5. cash sales: each cash payment by its own date
    for (const QSqlRecord& r : db::fetchAll(
             c,
             head + u", p.Vlrpag, p.Troco, p.Dtanfi FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi AND p.Codloj = n.Codloj AND "
                    "p.Dtanfi = n.Dtanfi JOIN Operac o ON o.Codope = p.Codope JOIN Tipcrd tc ON tc.Codtip = o.Codtip"_s +
                 where + u" AND n.Status = 1 AND COALESCE(n.TROCA, 0) = 0 AND tc.TipDin = 1 AND p.Dtanfi >= ? AND p.Dtanfi < ?"_s,
             params))
        keep(movement(r, m(r.value(7)) - m(r.value(8)), u"VENDA DINHEIRO: "_s, db::toDateTime(r.value(9))));
    // 6. returns
    for (const QSqlRecord& r : db::fetchAll(c, head + u" FROM Notven n"_s + where + u" AND n.Status = 6 AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s,
                                            params))
        keep(movement(r, -m(r.value(5)), u"DEVOL. DE VENDA: "_s, db::toDateTime(r.value(2))));
    // 7. positive exchanges, per payment
    for (const QSqlRecord& r : db::fetchAll(
             c,
             head + u", p.Vlrpag, p.Troco FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi AND p.Codloj = n.Codloj AND "
                    "p.Dtanfi = n.Dtanfi"_s +
                 where + u" AND n.Status = 1 AND n.TROCA = 1 AND n.Vlrnfi > 0 AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s,
             params))
        keep(movement(r, m(r.value(7)) - m(r.value(8)), u"TROCA: "_s, db::toDateTime(r.value(2))));
    // 8. negative exchanges
    for (const QSqlRecord& r : db::fetchAll(c, head + u" FROM Notven n"_s + where +
                                                   u" AND n.Status = 1 AND n.TROCA = 1 AND n.Vlrnfi < 0 AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s,
                                            params))
        keep(movement(r, m(r.value(5)), u"TROCA: "_s, db::toDateTime(r.value(2))));
    return out;
}

namespace {

struct Employee {
    QString name;
    Money rate;
};

// A code that is not in the register gives an empty name and a zero rate, so its movements are
// still listed, with no commission, instead of disappearing.
Employee employee(QSqlDatabase c, const QString& code)
{
    const auto r = db::fetchOne(c, u"SELECT Nomabv, ComissaoVenda FROM tbFuncionarios WHERE Codfun = ?"_s, {code});
    return r ? Employee{r->value(0).toString(), Money::fromDb(r->value(1))} : Employee{};
}

// Applies an SQL pattern to codes already padded in memory. "0001_" accepts "00012" but not
// "0001", and "%%" accepts everything. Other characters are escaped so that they stand only for
// themselves, and the anchors force the whole code to match.
bool matches(const QString& code, const QString& pattern)
{
    // the LIKE of the batches: "%" any run, "_" one character
    QString rx = u"^"_s;
    for (const QChar ch : pattern)
        rx += ch == u'%' ? u".*"_s : ch == u'_' ? u"."_s : QRegularExpression::escape(QString(ch));
    return QRegularExpression(rx + u"$"_s, QRegularExpression::CaseInsensitiveOption).match(code).hasMatch();
}

} // namespace

int CommissionData::OpenCollectorCommission(const QString& collector, const QString& company, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    // The repairs and the reading share one transaction, so the movements are read with the
    // repaired values, and the commit after the loop is what makes the repairs last.
    db::Transaction tx(c);
    QMap<QString, Employee> staff;
    QList<QVariantList> out;
    QList<std::tuple<QString, QDateTime, QString, QVariantList>> sorted;
    repairReceiptData(c);
    for (Movement mv : receiptMovements(c, company, false, from, to)) {
        // Padding comes before the match and the register lookup, so "12" and "00012" are one
        // employee, and a pattern has to be written for the padded form.
        mv.employee = code5(mv.employee);
        if (!matches(mv.employee, collector))
            continue;
        // The map keeps each employee after the first lookup, so the register is queried once per
        // code rather than once per movement.
        if (!staff.contains(mv.employee))
            staff[mv.employee] = employee(c, mv.employee);
        const Employee& e = staff[mv.employee];
        // Rate and base are rounded to two places before they are multiplied, and the result is
        // rounded again, so the commission can be recomputed from the figures shown: 80.00 at 2.50
        // gives 2.00.
        const Money rate = e.rate.round2(), base = mv.base.round2();
        sorted.push_back({e.name, mv.date, mv.paymentDocument,
                          QVariantList{e.name, mv.nomcli, rate.toDb(), base.toDb(), base.percent(rate).round2().toDb(),
                                       mv.responsible, mv.local.left(50), mv.date}});
    }
    tx.commit();
    // Orders by employee, moment and payment document. The finished row in the fourth place takes
    // no part in the comparison, and movements equal in all three keep the order in which they
    // were collected.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) < std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    });
    for (const auto& s : sorted)
        out << std::get<3>(s);
    setRows(kMovementColumns, out);
    return m_rows.count();
}

// Pays on money received and on the sale movements together, either to a manager or to sellers. A
// null manager means the seller report; any other value means the manager report, and seller is
// then ignored.
int CommissionData::liquidity(const QString& manager, const QString& seller, const QString& company, const QDate& from,
                              const QDate& to)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    repairReceiptData(c);
    QList<Movement> moves = receiptMovements(c, company, true, from, to);
    // the receipts take the seller of their originating sale
    for (Movement& mv : moves) {
        // The aggregate without grouping returns a row even when no sale matches, with a null that
        // becomes an empty code and is skipped below. The store is the third and fourth character
        // of the company code, so "0002" searches store "02".
        const auto r = db::fetchOne(c,
                                    u"SELECT MAX(Codven) FROM Notven WHERE Codloj = ? AND Numnfi = ? AND Dtanfi = ? AND Status = 1 "
                                    "AND COALESCE(Codven, '') <> ''"_s,
                                    {mv.company.mid(2, 2), mv.document, mv.documentDate});
        mv.employee = r ? r->value(0).toString() : QString();
    }
    // Sale movements are added only after the loop above, because they already carry their seller
    // and must not go through the search for an originating sale.
    moves << saleMovements(c, company, from, to);
    // The test is for null, not for empty, so the seller entry point has to pass a default QString
    // and the manager one a text.
    const bool forManager = !manager.isNull();
    QMap<QString, Employee> staff;
    QList<std::tuple<QString, QDateTime, QString, QString, QVariantList>> sorted;
    for (Movement mv : moves) {
        mv.employee = code5(mv.employee);
        // This check has to come before the manager's code replaces the seller's; afterwards a
        // movement without a seller could no longer be told apart and would earn commission.
        if (mv.employee == u"00000"_s)
            continue;
        // a manager earns on every movement that has a seller
        if (forManager)
            mv.employee = manager;
        if (!matches(mv.employee, forManager ? manager : seller))
            continue;
        if (!staff.contains(mv.employee))
            staff[mv.employee] = employee(c, mv.employee);
        const Employee& e = staff[mv.employee];
        const Money rate = e.rate.round2(), base = mv.base.round2();
        sorted.push_back({e.name, mv.date, mv.document, mv.paymentDocument,
                          QVariantList{e.name, mv.nomcli, rate.toDb(), base.toDb(), base.percent(rate).round2().toDb(),
                                       mv.responsible, mv.local.left(50), mv.date}});
    }
    tx.commit();
    // The document comes before the payment document, so that receipts and sales of the same
    // moment line up by document number. Sale movements have an empty payment document and come
    // first among equals.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
    });
    QList<QVariantList> out;
    for (const auto& s : sorted)
        out << std::get<4>(s);
    setRows(kMovementColumns, out);
    return m_rows.count();
}

int CommissionData::OpenManagerReceiptCommission(const QString& manager, const QString& company, const QDate& from, const QDate& to)
{
    return liquidity(manager.isEmpty() ? u"%%"_s : manager, QString(), company, from, to);
}

int CommissionData::OpenSellerReceiptCommission(const QString& seller, const QString& company, const QDate& from, const QDate& to)
{
    // The null first argument selects the seller report in liquidity. An empty seller becomes a
    // pattern that accepts every code.
    return liquidity(QString(), seller.isEmpty() ? u"%%"_s : seller, company, from, to);
}

namespace {

// What a commission line shows beyond its employee's name and rate: a line
// that shows the same as one before it is that one again.
struct Shown {
    QString customer, local;
    qint64 base = 0, at = 0;   // raw amount; milliseconds since the Julian day 0
    bool operator==(const Shown& o) const { return base == o.base && at == o.at && customer == o.customer && local == o.local; }
};

// Must use the same fields as operator==, or equal lines could land in different buckets of the
// QSet and both be kept.
size_t qHash(const Shown& s, size_t seed = 0) { return qHashMulti(seed, s.customer, s.local, s.base, s.at); }

} // namespace

// Pays on sales by their document or payment date, whether or not instalments have been received.
// Every statement repeats the employee selection as a subquery, so one pass delivers the rows of
// all employees mixed, and add sorts them out by code.
int CommissionData::salesBasis(bool manager, const QString& code, const QString& company, const QDate& from, const QDate& to)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // the employees and, for each, the documents credited to them: a
    // manager's store's, or a seller's own. The documents of every
    // employee are read by one statement of each kind, the employees joined
    // to them (a statement per employee and kind read the period's
    // documents again for each one); each employee's rows keep the order
    // they had, kind by kind.
    QString employees = u"SELECT DISTINCT f.Codfun, f.Nomabv, f.ComissaoVenda, f.Codloj FROM tbFuncionarios f"_s;
    if (manager)
        employees += u" JOIN Ccargo cg ON cg.Codcar = f.Codcar WHERE cg.Descar = 'GERENTE' AND "_s;
    else
        employees += u" WHERE "_s;
    employees += d.like(u"f.Codfun"_s, u"?"_s);
    struct Employee {
        QString name;
        Money rate;
        QSet<Shown> seen;
        QList<std::pair<QDateTime, QVariantList>> rows;
    };
    QList<Employee> staff;
    // Maps a code to a position in staff. A position stays valid while the list grows, whereas a
    // pointer could be left dangling by a reallocation.
    QHash<QString, int> staffAt;
    // an employee is told by its code (the register's key)
    for (const QSqlRecord& e : db::fetchAll(c, employees, {code})) {
        staffAt.insert(e.value(0).toString(), int(staff.size()));
        staff.push_back({e.value(1).toString(), m(e.value(2)), {}, {}});
    }
    // The empty result is stored before leaving, otherwise the rows of the previous report would
    // remain on show.
    if (staff.isEmpty()) {
        setRows(kMovementColumns, {});
        return 0;
    }
    // For a manager the join is on the store, so two managers of one store are each credited with
    // all its documents. For a seller it is on the document's seller code. The company filter
    // applies in both cases.
    const QString docs = (manager ? u"n.Codloj = e.Codloj"_s : u"n.Codven = e.Codfun"_s) + u" AND ("_s + d.like(u"n.Codloj"_s, u"?"_s)
                         + u" OR "_s + d.like(u"n.Codloj"_s, u"?"_s) + u") AND "_s + kIssued + u" AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s;
    // The employee code comes first because the employee subquery stands before the join
    // condition; the two store patterns and the two dates follow in the order of docs.
    QVariantList params{code};
    params << storePatterns(company) << period(from, to);
    // The period's documents read row by row. A document's day is read
    // again only when its text changes (the rows come by day; the days
    // come as text, which PostgreSQL's timestamps are not), and a line
    // is told from the ones before it by what it shows beyond its
    // employee's name and rate (its customer, base, local and moment).
    struct Day {
        // Needed for the first row: without it an empty text would equal the initial one and the
        // day would pass as already read.
        bool known = false;
        QString text;
        QDateTime at;
        QString shown;
    };
    // Document and payment days are cached apart, so that a row using both does not make them push
    // each other out.
    Day documentDay, paymentDay;
    const auto dayOf = [](Day& day, const QVariant& v) -> Day& {
        const QString text = v.toString();
        if (!day.known || v.isNull() || text != day.text) {
            day.known = true;
            day.text = text;
            day.at = db::toDateTime(v);
            day.shown = v.isNull() ? QString() : day.at.date().toString(u"dd/MM/yyyy"_s);
        }
        return day;
    };
    // The moment may be a reference into documentDay, which this function reads again. That is
    // harmless only because the second read takes the same column of the same row and leaves the
    // same value; the caller must not pass a moment from another row of that cache.
    const auto add = [&](const QSqlQuery& r, const Money& base, const QString& caption, const QDateTime& at) {
        const auto found = staffAt.constFind(r.value(0).toString());
        if (found == staffAt.constEnd())
            return;
        Employee& e = staff[*found];
        const QString customer = r.value(4).toString();
        // The text is cut to 50 characters before it enters the key, so lines are compared as they
        // are shown, and a difference beyond the cut does not make a second line.
        const QString local = (caption + r.value(5).toString().trimmed() + u" "_s + dayOf(documentDay, r.value(6)).shown).left(50);
        // Date and time are folded into one integer of milliseconds: 10:00 is the day's midnight
        // value plus 36000000. Using the calendar parts avoids a time zone conversion for every
        // row.
        const Shown key{customer, local, base.raw(), at.date().toJulianDay() * 86400000 + at.time().msecsSinceStartOfDay()};
        if (e.seen.contains(key))
            return;
        e.seen.insert(key);
        // The employee's name also fills the responsible column. Unlike the receipt reports, rate,
        // base and commission are not rounded to two places here.
        e.rows.push_back({at, QVariantList{e.name, customer, e.rate.toDb(), base.toDb(), base.percent(e.rate).toDb(), e.name, local, at}});
    };
    // Positions 0 to 7 are read by number in add and in the loops below. The payment variant adds
    // 8 to 10: amount paid, change and payment day.
    const QString head =
        u"SELECT e.Codfun, e.Nomabv, e.ComissaoVenda, e.Codloj, cl.Nomcli, n.Numnfi, CAST(n.Dtanfi AS TEXT) AS Dtanfi, n.Vlrnfi"_s;
    const QString staffJoin = u" JOIN ("_s + employees + u") e ON "_s;
    const QString pay = u", p.Vlrpag, p.Troco, CAST(p.Dtanfi AS TEXT) AS x_paid FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi "
                        "AND p.Codloj = n.Codloj AND p.Dtanfi = n.Dtanfi"_s
                        + staffJoin + docs + u" LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli WHERE 1 = 1"_s;
    const QString plain = u" FROM Notven n"_s + staffJoin + docs + u" LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli WHERE 1 = 1"_s;
    // Rows are read straight from the query instead of being fetched into a list first, and each
    // query ends with its loop. The neutral "1 = 1" in the shared text lets every kind add its
    // conditions with AND. A payment of 50.00 with 5.00 change counts as 45.00.
    for (QSqlQuery r = db::exec(c, head + pay + u" AND n.Status = 1 AND COALESCE(n.TROCA, 0) = 0"_s, params); r.next();)
        add(r, m(r.value(8)) - m(r.value(9)), u"VENDA: "_s, dayOf(paymentDay, r.value(10)).at);
    for (QSqlQuery r = db::exec(c, head + plain + u" AND n.Status = 6"_s, params); r.next();)
        add(r, -m(r.value(7)), manager ? u"DEV.DE VENDA: "_s : u"DEV. DE VENDA: "_s, dayOf(documentDay, r.value(6)).at);
    // The document's value is already negative here, so it is passed without a sign change. The
    // exchanges with a positive value below are counted by payment instead, and a value of exactly
    // zero belongs to neither group.
    for (QSqlQuery r = db::exec(c, head + plain + u" AND n.Status = 1 AND n.TROCA = 1 AND n.Vlrnfi < 0"_s, params); r.next();)
        add(r, m(r.value(7)), u"TROCA: "_s, dayOf(documentDay, r.value(6)).at);
    for (QSqlQuery r = db::exec(c, head + pay + u" AND n.Status = 1 AND n.TROCA = 1 AND n.Vlrnfi > 0"_s, params); r.next();)
        add(r, m(r.value(8)) - m(r.value(9)), u"TROCA: "_s, dayOf(paymentDay, r.value(10)).at);
    // by employee's name and moment, each employee's rows in the order
    // they came (the rows are placed, not moved)
    struct Place {
        // Both pointers refer into staff, so neither that list nor any employee's rows may change
        // between here and the copying of the sorted rows into out.
        const QString* name;
        const std::pair<QDateTime, QVariantList>* row;
    };
    QList<Place> sorted;
    for (const Employee& e : staff)
        for (const auto& r : e.rows)
            sorted.push_back({&e.name, &r});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Place& a, const Place& b) {
        return std::tie(*a.name, a.row->first) < std::tie(*b.name, b.row->first);
    });
    QList<QVariantList> out;
    out.reserve(sorted.size());
    for (const Place& p : sorted)
        out << p.row->second;
    setRows(kMovementColumns, out);
    return m_rows.count();
}

int CommissionData::OpenManagerSaleCommission(const QString& manager, const QString& company, const QDate& from, const QDate& to)
{
    return salesBasis(true, manager.isEmpty() ? u"%%"_s : manager, company, from, to);
}

int CommissionData::OpenSellerSaleCommission(const QString& seller, const QString& company, const QDate& from, const QDate& to)
{
    return salesBasis(false, seller.isEmpty() ? u"%%"_s : seller, company, from, to);
}

// ---------------------------------------------------------------- executors, deliverers

namespace {

// Service items of issued documents with their executor: gross, the share
// of the document discount by list price, net, the executor's rate (the
// period twice: the lines' discounts, then the items).
const QString kServiceItems =
    u"SELECT i.idExecutor, f.Nomfun, f.ComissaoVenda, i.PRECOTOTAL, n.DESCON, n.VLRTAB, i.Numnfi, i.DTASAI, i.DESPRD, ld.DescItens "
    "FROM Iteven i JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Dtanfi = i.DTASAI AND n.Codloj = i.Codloj AND n.Status = i.Status"_s
    + LinesDiscountJoin()
    + u" JOIN Prodto p ON p.Codprd = i.Codprd JOIN tbFuncionarios f ON f.Codfun = i.idExecutor WHERE i.Status = 1 AND "
      "i.entsai = 'S' AND p.Servico = 1 AND n.Cupom = 1 AND COALESCE(n.Cancelado, 0) = 0 AND i.DTASAI >= ? AND i.DTASAI < ?"_s;

// Four values, for the date marks of the line discount join and then those of the items. A caller
// that extends kServiceItems with another condition must append its value after these.
QVariantList servicePeriod(const QDate& from, const QDate& to)
{
    return period(from, to) + period(from, to);
}

struct Service {
    Money gross, discount, net, rate, commission;
};

Service service(const QSqlRecord& r)
{
    Service s;
    s.gross = Money::fromDb(r.value(3));
    s.discount = DocumentDiscountShare(s.gross, Money::fromDb(r.value(4)), Money::fromDb(r.value(9)), Money::fromDb(r.value(5)));
    s.net = s.gross - s.discount;
    s.rate = Money::fromDb(r.value(2));
    s.commission = s.net.percent(s.rate);
    return s;
}

} // namespace

int CommissionData::OpenExecutorCommission(const QDate& from, const QDate& to)
{
    // Running totals of one executor. The set of row keys serves twice: it rejects repeats, and
    // its size is the number of services reported.
    struct Work {
        QString name;
        Money rate;
        QSet<QString> rows;
        Money gross, discount, net, commission;
    };
    QMap<QString, Work> works;
    for (const QSqlRecord& r : db::fetchAll(connection(), kServiceItems, servicePeriod(from, to))) {
        const Service s = service(r);
        Work& w = works[r.value(0).toString()];
        w.name = r.value(1).toString();
        w.rate = s.rate;
        // items of one document with equal totals make one working row
        const QString key = QStringList{QString::number(s.gross.raw()), QString::number(Money::fromDb(r.value(4)).raw()),
                                        QString::number(Money::fromDb(r.value(5)).raw()), r.value(6).toString()}
                                .join(u'|');
        // Two items of 30.00 in one document share all four parts of the key, so the second adds
        // neither to the totals nor to the count. The key holds no product, so different services
        // with equal totals merge as well.
        if (w.rows.contains(key))
            continue;
        w.rows.insert(key);
        w.gross += s.gross;
        w.discount += s.discount;
        w.net += s.net;
        w.commission += s.commission;
    }
    QList<QVariantList> out;
    // The map is ordered by executor code, which gives the report its order without a sort.
    for (auto it = works.begin(); it != works.end(); ++it)
        out << QVariantList{it.key(), it->name, qlonglong(it->rows.size()), it->gross.toDb(), it->discount.toDb(), it->net.toDb(),
                            it->rate.toDb(), it->commission.toDb()};
    setRows({u"CODIGO"_s, u"Funcionario"_s, u"Servico"_s, u"vl_Bruto"_s, u"vl_Desconto"_s, u"vl_Liquido"_s, u"comissao"_s,
             u"vl_Comissao"_s},
            out);
    return m_rows.count();
}

// Lists every service item on its own row, without the merging of equal totals done in
// OpenExecutorCommission, so the sum of these rows can be higher than the executor's line there.
int CommissionData::OpenExecutorServices(const QString& executor, const QDate& from, const QDate& to)
{
    QVariantList params = servicePeriod(from, to);
    params << executor;
    QList<QVariantList> out;
    for (const QSqlRecord& r : db::fetchAll(connection(), kServiceItems + u" AND i.idExecutor = ? ORDER BY i.Numnfi, i.DTASAI"_s, params)) {
        const Service s = service(r);
        out << QVariantList{r.value(6), r.value(7), r.value(8), s.gross.toDb(), s.discount.toDb(), s.net.toDb(), s.rate.toDb(),
                            s.commission.toDb()};
    }
    setRows({u"NOTA"_s, u"DATA"_s, u"SERVICO"_s, u"vl_bruto"_s, u"vl_desconto"_s, u"vl_liquido"_s, u"comissao"_s, u"vl_comissao"_s},
            out);
    return m_rows.count();
}

int CommissionData::OpenDeliveryCommission(const QDate& from, const QDate& to)
{
    const db::Dialect d = db::Dialect::of(connection());
    QList<QVariantList> out;
    // No percentage is involved: the deliverer earns the delivery fee itself. Grouping by fee
    // gives one row for each value charged, so three deliveries at 5.00 and one at 8.00 make two
    // rows, of 15.00 and 8.00.
    for (const QSqlRecord& r : db::fetchAll(
             connection(),
             u"SELECT f.Nomfun, n.TxEntrega, COUNT(*), SUM(n.TxEntrega) FROM tbFuncionarios f JOIN Notven n ON n.IDEntregador = "
             "f.Codfun WHERE n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Vlrnfi > 0 AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND "
             "COALESCE(n.Transferencia, 0) = 0 AND n.Cupom = 1 GROUP BY f.Nomfun, n.TxEntrega ORDER BY "_s
                 + d.ciOrder(u"f.Nomfun"_s) + u", n.TxEntrega"_s,
             period(from, to)))
        out << QVariantList{r.value(0), m(r.value(1)).toDb(), r.value(2).toLongLong(), m(r.value(3)).toDb()};
    setRows({u"Nomfun"_s, u"VlrTaxa"_s, u"TotTaxas"_s, u"VlrCom"_s}, out);
    return m_rows.count();
}

} // namespace commissions
