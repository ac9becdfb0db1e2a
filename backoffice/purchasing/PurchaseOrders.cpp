/*
 * Turns order data into rows of tbPedidos01 (header) and tbPedidos02 (lines) and reads them back
 * for the screens and listings. A new order takes its number first. The line methods then write to
 * tbPedidos02 alone, and Save sums those lines into the header, so the header's count, quantity
 * and values lag behind a line change until Save runs again. The suggestion lists turn shortages,
 * sales and stock into Candidate rows, which AddLine can store as lines. The free functions at the
 * end work on ListedOrder values and spread each order's value over the months its terms fall due.
 */
#include "backoffice/purchasing/PurchaseOrders.h"

#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/stock/SizeGrades.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace purchaseorders {

namespace {

// The share of base that part stands for, as a percentage with two decimals: 15 of 200 gives 7,50.
// A zero base gives 0 instead of a division by zero, which is what an order without lines yet
// needs, as its table value is 0.
Money pct(Money part, Money base)
{
    if (base.isZero())
        return Money();
    return (part * 100).div(base).round2();
}

// Company "010203" gives store "02". The sales and stock queries compare this with Codloj.
QString storeOf(const QString& company) { return company.mid(2, 2); }

// the counter of the orders' numbers; the updater's renumbering of orders
// that shared a number takes it too
const QString kOrderCounter = u"tbPedidos01"_s;

// "000123/24" gives 123. A text shorter than six characters, or whose first six are not all part
// of a number, gives 0, so the sequence that follows starts at 1.
qint64 OrderSequence(const QString& number)
{
    bool ok = false;
    const qint64 n = number.left(6).toLongLong(&ok);
    return ok && number.size() >= 6 ? n : 0;
}

// Sequence 124 in 2024 gives "000124/24". The zeros on the left matter beyond looks: they make the
// text order of the numbers the same as their numeric order, which the MAX(Numped) in NewNumber
// relies on.
QString NumberText(qint64 sequence, int year)
{
    return QString::number(sequence).rightJustified(6, u'0') + u'/' + QString::number(year).right(2);
}

} // namespace

// The year of the highest number is ignored, so the sequence runs on across years: "000123/23"
// with 2024 gives "000124/24". It is pure text work and reserves nothing; a number for a new order
// comes from NewNumber.
QString NextOrderNumber(const QString& highest, int year)
{
    return NumberText(OrderSequence(highest) + 1, year);
}

// Each discount's percentage is taken over what the earlier discounts left, while the freight's is
// over the full table. With table 1000, freight 50 and discounts 100, 90 and 81, the bases are
// 1000, 900 and 810, so each discount shows 10,00%, the freight 5,00%, and the total is 50 + 1000
// - 271 = 779.
Totals FromValues(Money table, Money freight, Money d1, Money d2, Money d3)
{
    Totals t;
    t.table = table;
    t.freight = freight;
    t.discount1 = d1;
    t.discount2 = d2;
    t.discount3 = d3;
    t.freightPct = pct(freight, table);
    t.discount1Pct = pct(d1, table);
    t.discount2Pct = pct(d2, table - d1);
    t.discount3Pct = pct(d3, table - d1 - d2);
    t.total = freight + table - d1 - d2 - d3;
    return t;
}

// The rounding at each step feeds the next one. Table 99,99 with discounts of 10% and 5%: the
// first is 9,999, kept as 10,00; the second is 5% of 89,99, or 4,4995, kept as 4,50; without
// freight or a third discount the total is 85,49.
Totals FromPercentages(Money table, Money freightPct, Money d1Pct, Money d2Pct, Money d3Pct)
{
    const Money freight = table.percent(freightPct).round2();
    const Money d1 = table.percent(d1Pct).round2();
    const Money d2 = (table - d1).percent(d2Pct).round2();
    const Money d3 = (table - d1 - d2).percent(d3Pct).round2();
    Totals t = FromValues(table, freight, d1, d2, d3);
    // FromValues has just derived the percentages back from the rounded values, which can differ
    // from those given: 10% of 0,99 is kept as 0,10, and that reads back as 10,10%. The given
    // percentages are put back so that the user's figures do not change.
    t.freightPct = freightPct.round2();
    t.discount1Pct = d1Pct.round2();
    t.discount2Pct = d2Pct.round2();
    t.discount3Pct = d3Pct.round2();
    return t;
}

// The discount comes off the unrounded gross and the result is rounded once, to four decimals: 3
// at 10,00 less 5% is 28,50. ItemTotal differs in leaving the discount out, so the two are not
// interchangeable.
Money LineTotal(Money quantity, Money price, Money discountPct)
{
    const Money gross = quantity.mul(price);
    return (gross - gross.percent(discountPct)).rounded(4, Money::Rounding::HalfEven);
}

// The stored quantity keeps its decimals: a quantity rounded to units beside
// a total of price x the typed quantity (3 stored, 25,00 charged for 2,5 at
// 10,00) would make the line's quantity and value disagree, and the order's
// listing and its totals would be built on the wrong one.
Money ItemTotal(Money price, Money quantity) { return price.mul(quantity); }

// Sizes "2", "" and " 3 " add up to 5. Spaces around a size are dropped before it is parsed, and
// the error message shows the size as it was typed.
Money SizesQuantity(const std::array<QString, 20>& sizes)
{
    Money quantity;
    for (const QString& s : sizes) {
        const auto q = Money::parse(s.trimmed().isEmpty() ? u"0"_s : s.trimmed());
        if (!q)
            throw std::runtime_error((u"VALOR INVÁLIDO: "_s + s).toStdString());
        quantity += *q;
    }
    return quantity;
}

PurchaseOrders::PurchaseOrders(TNucleo& nucleo) : m_nucleo(nucleo) {}

QString PurchaseOrders::NewNumber(const QDate& today)
{
    return NewNumber(m_nucleo.conexao().GetAdoConnection(), today);
}

// Only the year of today is used; the sequence comes from the counter, with the highest stored
// order as its reference.
QString PurchaseOrders::NewNumber(QSqlDatabase c, const QDate& today)
{
    // handed out (and kept by the counter "tbPedidos01") before the header is
    // written: a second workstation opening a new order meanwhile gets the next
    const qint64 next = counters::reserveNext(c, kOrderCounter, [&] {
        // MAX compares text, and the six padded digits come before the year, so the sequence
        // decides the order. With no orders the result is null, which reads as an empty text and
        // gives 0.
        const QString highest = db::scalar(c, u"SELECT MAX(Numped) FROM tbPedidos01"_s).toString();
        return OrderSequence(highest);
    });
    return NumberText(next, today.year());
}

// An aggregate without GROUP BY yields one row even when the order has no lines; the count is then
// 0 and both sums are null. COUNT(Qtdped) leaves out a line whose quantity is null.
void PurchaseOrders::LineSums(const QString& number, int& count, Money& quantity, Money& table)
{
    const auto r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT COUNT(Qtdped), SUM(Qtdped), SUM(PrcTotal) FROM tbPedidos02 WHERE Numped = ?"_s, {number});
    count = r->value(0).toInt();
    quantity = Money::fromDb(r->value(1));
    table = Money::fromDb(r->value(2));
}

// The caller's totals are not asked for: the table value is summed again from the stored lines,
// and only freight and discounts come from the header. A line must therefore be stored before Save
// for the header to include it. Header, lines and log are written before the single commit at the
// end.
Totals PurchaseOrders::Save(const Header& h, const QString& loadedNumber, const QString& user)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    int count = 0;
    Money quantity, table;
    // When an existing order changes its number, its lines still carry the loaded one at this
    // point; summing under h.number would find none of them.
    LineSums(loadedNumber.isEmpty() ? h.number : loadedNumber, count, quantity, table);
    const Totals t = FromValues(table, h.freight, h.discount1, h.discount2, h.discount3);
    // The values are bound by position, so this list must keep the order of the column names
    // below: ten header fields, nine terms, count and quantity, then six amounts. Texts are cut to
    // fixed lengths before they are bound.
    QVariantList v{h.number, h.date.startOfDay(), h.expected.startOfDay(), h.company.left(6), h.supplier.left(6),
                   h.carrier.left(6), h.transport.left(20), h.shipment.left(20), h.comment.left(250), h.supplierOrder.left(30)};
    // Here a term is checked for length only, and an overlong one throws before the first write.
    // Whether it is a whole number is checked later, when leadingTerms reads the order for the
    // listing.
    for (const QString& term : h.terms) {
        const QString trimmed = term.trimmed();
        if (trimmed.size() > 4)
            throw std::runtime_error((u"PRAZO INVÁLIDO: "_s + trimmed + u" (ATÉ 4 DÍGITOS)."_s).toStdString());
        v << trimmed;
    }
    // The header holds its quantity in whole units while the lines keep decimals: a sum of 2,5 is
    // rounded to 3. Money counts in ten-thousandths, so the raw 30000 is divided by 10000 to get
    // the integer 3.
    v << count << int(quantity.rounded(0, Money::Rounding::HalfAwayFromZero).raw() / 10000) << t.table.toDb()
      << t.freight.toDb() << t.discount1.toDb() << t.discount2.toDb() << t.discount3.toDb() << t.total.toDb();
    // One text serves both statements: the INSERT uses it as it stands and the UPDATE splits it at
    // ", ", so that separator must stay exact. It names 27 columns, the count of placeholders in
    // the INSERT; a new column needs its value in v and a change to that count.
    const QString columns = u"Numped, Dtaped, DtaPrev, CODEMP, CodForn, CodTrans, Transporte, Embarque, Observacao, NumpedForn, "
                            "Prazo01, Prazo02, Prazo03, Prazo04, Prazo05, Prazo06, Prazo07, Prazo08, Prazo09, Numite, Qtdite, "
                            "Vlrtab, VlrFrete, DescComercial, DescIcms, DescAdicional, Vlrped"_s;
    QString text;
    if (loadedNumber.isEmpty()) {
        db::exec(c, u"INSERT INTO tbPedidos01 ("_s + columns + u", PrazoPgto) VALUES ("_s + QStringList(27, u"?"_s).join(u", "_s)
                        + u", '')"_s, v);
        text = u"Ins. Pedido de Compra - Pedido:"_s;
    } else {
        QStringList sets;
        for (const QString& col : columns.split(u", "_s))
            sets << col + u" = ?"_s;
        // The 28th value is for the WHERE, which looks for the number the order had when it was
        // loaded; h.number is already among the new values.
        v << loadedNumber;
        db::exec(c, u"UPDATE tbPedidos01 SET "_s + sets.join(u", "_s) + u", PrazoPgto = '' WHERE Numped = ?"_s, v);
        // The lines follow the header to its new number and company. Without this a renumbered
        // order would lose its lines, as they are tied to it by Numped alone.
        db::exec(c, u"UPDATE tbPedidos02 SET Codemp = ?, Numped = ? WHERE Numped = ?"_s, {h.company.left(6), h.number, loadedNumber});
        text = u"Alt. Pedido de Compra - Pedido:"_s;
    }
    // The log entry is written before the commit, so an exception here leaves the save
    // uncommitted.
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user,
                                         text + h.number + u";Dt.:"_s + h.date.toString(u"dd/MM/yyyy"_s) + u";Emp.:"_s + h.company
                                             + u";Vlr.:"_s + t.total.format(u"#####0.00"));
    tx.commit();
    return t;
}

std::optional<QSqlRecord> PurchaseOrders::ReadHeader(const QString& number)
{
    return db::fetchOne(m_nucleo.conexao().GetAdoConnection(), u"SELECT P1.* FROM tbPedidos01 P1 WHERE Numped = ?"_s, {number});
}

QList<QSqlRecord> PurchaseOrders::Lines(const QString& number)
{
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"SELECT * FROM ViewItensPedidos WHERE Numped = ? ORDER BY Item"_s,
                        {number});
}

int PurchaseOrders::NextItem(const QString& number)
{
    return Tdmpedidos::NextOrderItem(m_nucleo.conexao().GetAdoConnection(), number);
}

std::optional<QString> PurchaseOrders::LineCaption(const QString& line)
{
    return clothing::LineCaption(m_nucleo.conexao().GetAdoConnection(), line);
}

QStringList PurchaseOrders::GradeSizes(const QString& grade)
{
    const auto g = clothing::ReadSizeGrade(m_nucleo.conexao().GetAdoConnection(), grade);
    return g ? g->sizes : QStringList();
}

// The line starts with a discount of 0 and takes its total from ItemTotal. From the header it
// copies number, date and company, so those must already be set.
void PurchaseOrders::AddLine(const Header& h, const Candidate& cand)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    // The item number is taken inside the same transaction as the insert that uses it.
    const int item = NextItem(h.number);
    db::exec(c,
             u"INSERT INTO tbPedidos02 (Numped, Dtaped, Codemp, Item, Codprd, Desprd, Reffab, Qtdped, Prccom, DescItem, PrcTotal) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"_s,
             {h.number, h.date.startOfDay(), h.company.left(6), item, cand.codprd, cand.description.left(100),
              cand.reference.left(50), cand.quantity.toDb(), cand.cost.toDb(), ItemTotal(cand.cost, cand.quantity).toDb()});
    tx.commit();
}

// The total is stored as the caller gives it and is not checked against quantity, price and
// discount, so the caller must work it out first, for instance with LineTotal.
void PurchaseOrders::UpdatePlainLine(const QString& number, int item, const QString& codprd, const QString& description,
                                     const QString& reference, Money quantity, Money price, Money discountPct, Money total)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(),
             u"UPDATE tbPedidos02 SET Codprd = ?, Desprd = ?, Reffab = ?, Qtdped = ?, Prccom = ?, DescItem = ?, PrcTotal = ? "
             "WHERE Numped = ? AND Item = ?"_s,
             {codprd.left(20), description.left(100), reference.left(50), quantity.toDb(), price.toDb(), discountPct.toDb(),
              total.toDb(), number, item});
}

// Quantity and total are worked out here from the sizes and the price, so they agree with the
// stored grid. The discount is stored but does not lower the total. Returns the item number, which
// for a new line is the one just assigned.
int PurchaseOrders::SaveSizeLine(const Header& h, int item, const QString& reference, const QStringList& descriptors,
                                 const QString& grade, Money price, Money discountPct, const std::array<QString, 20>& sizes)
{
    // Summed before the transaction opens: a size that does not parse throws while nothing has
    // been written.
    const Money quantity = SizesQuantity(sizes);
    const Money total = ItemTotal(price, quantity);
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    // Product code and description are left blank on a size line; the reference, the descriptors
    // and the grade describe it instead.
    QVariantList v{u""_s, u""_s, reference.left(50)};
    // Six columns wait for these values. value() gives an empty string past the end of the list,
    // so fewer than six descriptors still fill their places, and any beyond the sixth are ignored.
    for (int i = 0; i < 6; ++i)
        v << descriptors.value(i).left(50);
    v << grade.left(3) << quantity.toDb() << price.toDb() << discountPct.toDb() << total.toDb();
    for (const QString& s : sizes)
        v << s.trimmed().left(10);
    // Builds Tam01 to Tam20, with the number padded to two digits.
    QStringList sizeColumns;
    for (int i = 1; i <= 20; ++i)
        sizeColumns << u"Tam%1"_s.arg(i, 2, 10, QChar(u'0'));
    // The names stand in the order in which v was filled: 14 line columns and then the 20 sizes.
    // The INSERT adds four key columns, which makes 38 placeholders; the UPDATE uses the same
    // names as its SET list.
    const QStringList columns = QStringList{u"Codprd"_s, u"Desprd"_s, u"Reffab"_s, u"Descor"_s, u"Desmaterial"_s, u"DesSolado"_s,
                                            u"DesPalmilha"_s, u"DesCorForro"_s, u"DesTaloneira"_s, u"CodGrade"_s, u"Qtdped"_s,
                                            u"Prccom"_s, u"DescItem"_s, u"PrcTotal"_s}
        + sizeColumns;
    // Zero or a negative item means a new line. The four values added here match the columns the
    // INSERT names last.
    if (item <= 0) {
        item = NextItem(h.number);
        v << h.number << h.date.startOfDay() << h.company.left(6) << item;
        db::exec(c, u"INSERT INTO tbPedidos02 ("_s + columns.join(u", "_s) + u", Numped, Dtaped, Codemp, Item) VALUES ("_s
                        + QStringList(int(columns.size()) + 4, u"?"_s).join(u", "_s) + u')', v);
    } else {
        QStringList sets;
        for (const QString& col : columns)
            sets << col + u" = ?"_s;
        // On an update the order number and item only locate the row; the line's date and company
        // are left as they were.
        v << h.number << item;
        db::exec(c, u"UPDATE tbPedidos02 SET "_s + sets.join(u", "_s) + u" WHERE Numped = ? AND Item = ?"_s, v);
    }
    tx.commit();
    return item;
}

// Leaves a gap in the item numbers, which Renumber can close, and leaves the header's totals as
// they were until the next Save.
void PurchaseOrders::DeleteLine(const QString& number, int item)
{
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"DELETE FROM tbPedidos02 WHERE Numped = ? AND Item = ?"_s, {number, item});
}

// Gives the items the numbers 1, 2, 3 and so on, in their present order: 2, 5, 7 become 1, 2, 3.
void PurchaseOrders::Renumber(const QString& number)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    int n = 0;
    // The ascending order is essential. With distinct items from 1 up, the new number is never
    // above the old one, so it is either the line's own or already free. Going downwards, 7 could
    // take a number another line still holds, and the next UPDATE would match both.
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Item FROM tbPedidos02 WHERE Numped = ? ORDER BY Item"_s, {number}))
        db::exec(c, u"UPDATE tbPedidos02 SET Item = ? WHERE Numped = ? AND Item = ?"_s, {++n, number, r.value(0)});
    tx.commit();
}

// Lines go before their header, and the log entry is written before the commit, so an exception at
// any step leaves the deletion uncommitted.
void PurchaseOrders::DeleteOrder(const QString& number, const QString& user)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    db::exec(c, u"DELETE FROM tbPedidos02 WHERE Numped = ?"_s, {number});
    db::exec(c, u"DELETE FROM tbPedidos01 WHERE Numped = ?"_s, {number});
    TdtmSistema(m_nucleo).WriteSystemLog(login::session().systemName, user, u"Realizando exclusão do Pedido de Compra: "_s + number);
    tx.commit();
}

// The upper limit is the start of the day after to, compared with <, so orders with a time of day
// on the last date are included. An order with no supplier code passes whatever supplier is asked
// for, and the same holds for the company; Search treats a missing supplier differently.
QList<QSqlRecord> PurchaseOrders::List(const QDate& from, const QDate& to, const QString& supplier, const QString& company,
                                       const QString& orderClause)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT P1.*, E.Razsoc AS Empresa, F.Razsoc AS Fornecedor FROM tbPedidos01 P1 "
                        "LEFT JOIN Empresas E ON E.Codemp = P1.CODEMP LEFT JOIN tbDistribuidor F ON F.Codforn = P1.CodForn "
                        "WHERE P1.Dtaped >= ? AND P1.Dtaped < ? AND ("_s
                            + d.ciLike(u"F.Razsoc"_s, u"?"_s) + u" OR COALESCE(P1.CodForn, '') = '') AND ("_s
                            + d.ciLike(u"E.Razsoc"_s, u"?"_s) + u" OR COALESCE(P1.CODEMP, '') = '') "_s + orderClause,
                        {from.startOfDay(), to.addDays(1).startOfDay(), u'%' + supplier + u'%', u'%' + company + u'%'});
}

// There is no upper date limit, so orders dated ahead are found too. An invalid from date falls
// back to 1 January 1900, which lets the search run without a date.
QList<QSqlRecord> PurchaseOrders::Search(const QString& number, const QDate& from, const QString& supplier)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    // an order without a supplier has no name to contain the text: only an
    // empty supplier finds it (and it comes first of its day, as a name
    // that is empty, on both engines)
    return db::fetchAll(c,
                        u"SELECT P1.*, E.Razsoc AS Empresa, F.Razsoc AS Fornecedor FROM tbPedidos01 P1 "
                        "LEFT JOIN Empresas E ON E.Codemp = P1.CODEMP LEFT JOIN tbDistribuidor F ON F.Codforn = P1.CodForn "
                        "WHERE P1.Dtaped >= ? AND "_s
                            + d.like(u"P1.Numped"_s, u"?"_s) + u" AND "_s + d.ciLike(u"COALESCE(F.Razsoc, '')"_s, u"?"_s)
                            + u" ORDER BY P1.Dtaped, "_s + d.ciOrder(u"COALESCE(F.Razsoc, '')"_s) + u", "_s
                            + d.ciOrder(u"COALESCE(E.Razsoc, '')"_s) + u", P1.Numped"_s,
                        {(from.isValid() ? from : QDate(1900, 1, 1)).startOfDay(), db::likeContains(number), db::likeContains(supplier)});
}

// ---------------------------------------------------------------- suggestions

QList<Candidate> PurchaseOrders::Shortages(const QString& company, const QString& description, const QString& reference)
{
    // Lists the shortages whose Pedido is still null or 0. Description and reference match from
    // their beginning, a row without a reference passes any reference filter, and descriptions
    // starting with an asterisk are left out. Columns are read by position, so the SELECT order
    // must stay in step with the loop.
    QList<Candidate> out;
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT F.Codprd, F.Desprd, F.Reffab, F.Quanti, F.Prccus, F.Area, F.DtaFalta FROM tbFaltas02 F "
                                            "WHERE F.Desprd NOT LIKE '*%' AND F.Desprd LIKE ? AND (F.Reffab LIKE ? OR F.Reffab IS NULL) "
                                            "AND COALESCE(F.Pedido, 0) = 0 AND F.Codemp = ? ORDER BY F.DtaFalta, F.Desprd, F.Reffab"_s,
                                            {description + u'%', reference + u'%', company})) {
        Candidate c{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromDb(r.value(3)),
                    Money::fromDb(r.value(4))};
        c.code = c.codprd;
        // Area and day are carried along because DismissShortage needs them, with product and
        // company, to find this row again.
        c.area = r.value(5).toString();
        c.day = db::toDate(r.value(6));
        out << c;
    }
    return out;
}

// Setting Pedido to 1 takes the row out of what Shortages selects. The WHERE asks for a row still
// open, so a second call for the same shortage changes nothing and returns false. The day is
// matched as a range because DtaFalta may hold a time.
bool PurchaseOrders::DismissShortage(const QString& company, const Candidate& shortage)
{
    // the attendance keeps one row a product, company, area and day (a
    // shortage without an area is compared as an empty text, not as null)
    return db::execAffected(m_nucleo.conexao().GetAdoConnection(),
                            u"UPDATE tbFaltas02 SET Numped = '', Pedido = 1 WHERE Codemp = ? AND Codprd = ? AND COALESCE(Area, '') = ? "
                            "AND DtaFalta >= ? AND DtaFalta < ? AND COALESCE(Pedido, 0) = 0"_s,
                            {company, shortage.codprd, shortage.area.isEmpty() ? u""_s : shortage.area, shortage.day.startOfDay(),
                             shortage.day.addDays(1).startOfDay()})
        > 0;
}

namespace {

// Walks from a sale item to product, model, line, brand, maker, segment and group. It expects the
// main table under the alias i, and being inner joins throughout, it drops an item that lacks any
// of these records.
const QString kProductJoins = u"INNER JOIN Prodto p ON p.Codprd = i.Codprd INNER JOIN Modelo m ON m.Codlin = p.Codlin AND m.Codmod = p.CodMod "
                              "INNER JOIN Linhas l ON l.Codlin = m.Codlin INNER JOIN Marcas mr ON mr.Codmar = l.Codmar "
                              "INNER JOIN Fornecedor F ON F.Codforn = mr.Codforn INNER JOIN Segmento S ON S.Codseg = l.Codseg "
                              "INNER JOIN Grupos g ON g.Codgrp = l.Codgrp "_s;
// Each part is wrapped in COALESCE because joining a null with || would make the whole description
// null.
const QString kDescription = u"COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, '') || ' ' || COALESCE(mr.Descri, '')"_s;

// Produces six placeholders, one for each column in this order; textValues must supply its values
// in the same order. Lines whose name starts with an asterisk are excluded.
QString textFilters(const db::Dialect& d)
{
    QStringList parts;
    for (const char* col : {"l.Nomlin", "l.Reffab", "mr.Descri", "F.Razsoc", "S.Nomseg", "g.Desgrp"})
        parts << d.ciLike(u"COALESCE("_s + QString::fromLatin1(col) + u", '')"_s, u"?"_s);
    return u"COALESCE(l.Nomlin, '') NOT LIKE '*%' AND "_s + parts.join(u" AND "_s);
}

// With contains set, "air" becomes "%air%" and matches anywhere; otherwise "air%" matches from the
// beginning. An empty filter becomes a pattern of wildcards alone, so it restricts nothing.
QVariantList textValues(const PurchaseOrders::Filter& f, bool contains)
{
    QVariantList v;
    for (const QString& t : {f.line, f.reference, f.brand, f.maker, f.department, f.sector})
        v << (contains ? u'%' + t + u'%' : t + u'%');
    return v;
}

} // namespace

// One query serves two lists. Replenishment proposes the quantity sold, and only from sale items
// whose Pedido is null or 0. The suggestion counts all sale items that meet the other conditions
// and works out a need from coverage and period.
QList<Candidate> PurchaseOrders::salesCandidates(const QString& company, const Filter& f, bool suggestion)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    QVariantList v = textValues(f, suggestion);
    // These follow the six text values in the order of the remaining placeholders: start, end,
    // store and highest stock. The end is the start of the day after f.to, so that the last day
    // counts in full.
    v << f.from.startOfDay() << f.to.addDays(1).startOfDay() << storeOf(company) << f.maximumStock.toDb();
    // The LEFT JOIN lets the suggestion keep a sold product that has no stock row, treating its
    // stock as 0 in the filter; Replenishment needs the row. Grouping by product adds its sales in
    // the period into one row.
    const QString sql = u"SELECT p.Codprd, p.Cod_Produto, "_s + kDescription
        + u" AS Produto, l.Reffab, SUM(i.Quanti) AS quanti, e.Atual, e.PrecoCompra FROM Iteven i "
          "INNER JOIN Notven N ON N.Numnfi = i.Numnfi AND N.Dtanfi = i.Dtasai AND N.Codloj = i.Codloj AND N.Status = i.Status "_s
        + (suggestion ? u"LEFT JOIN"_s : u"INNER JOIN"_s) + u" Estoq e ON e.Codprd = i.Codprd AND e.Codloj = i.Codloj "_s
        + kProductJoins + u"WHERE "_s + textFilters(d)
        + u" AND i.Dtasai >= ? AND i.Dtasai < ? "_s + (suggestion ? QString() : u"AND COALESCE(i.Pedido, 0) = 0 "_s)
        + u"AND COALESCE(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND i.Status = 1 AND i.Codloj = ? AND COALESCE(e.Atual, 0) <= ? "
          "GROUP BY p.Codprd, p.Cod_Produto, l.Nomlin, l.Reffab, mr.Descri, e.Atual, e.PrecoCompra "
          "ORDER BY l.Nomlin, l.Reffab, mr.Descri, p.Codprd"_s;
    QList<Candidate> out;
    for (const QSqlRecord& r : db::fetchAll(c, sql, v)) {
        const Money sold = Money::fromDb(r.value(u"quanti"_s));
        const Money stock = Money::fromDb(r.value(u"Atual"_s));
        Money proposed = sold;
        if (suggestion) {
            // sold x coverage / period less the stock, in whole units
            proposed = Money();
            // A period of 0 would divide by zero, so it proposes 0, as does a product whose net
            // sales are not positive. Such products stay in the list. With 10 sold in 30 days, a
            // coverage of 20 and a stock of 2: 10 x 20 / 30 is 6,67, less 2 is 4,67, proposed as
            // 5.
            if (f.period > 0 && sold.isPositive()) {
                const Money need = (sold * f.coverage).divInt(f.period) - stock;
                if (need.isPositive())
                    proposed = need.rounded(0, Money::Rounding::HalfAwayFromZero);
            }
        }
        Candidate c{r.value(u"Codprd"_s).toString(), r.value(u"Produto"_s).toString(), r.value(u"Reffab"_s).toString(), proposed,
                    Money::fromDb(r.value(u"PrecoCompra"_s))};
        c.code = r.value(u"Cod_Produto"_s).toString();
        c.sold = sold;
        c.stock = stock;
        out << c;
    }
    return out;
}

QList<Candidate> PurchaseOrders::Replenishment(const QString& company, const Filter& f) { return salesCandidates(company, f, false); }

QList<Candidate> PurchaseOrders::Suggestion(const QString& company, const Filter& f) { return salesCandidates(company, f, true); }

// Starts from the stock table instead of sales, so it also reaches products that have not sold;
// the filter's dates and stock limit play no part. Only a stock of exactly 0 qualifies, not a
// negative or null one.
QList<Candidate> PurchaseOrders::ZeroStock(const QString& company, const Filter& f)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    QVariantList v = textValues(f, false);
    v << storeOf(company);
    QList<Candidate> out;
    for (const QSqlRecord& r : db::fetchAll(c,
                                            u"SELECT p.Codprd, "_s + kDescription
                                                + u" AS Produto, l.Reffab, e.PrecoCompra, l.Codlin, e.Minimo, e.Maximo, e.Face FROM Estoq e "
                                                  "INNER JOIN Prodto p ON p.Codprd = e.Codprd "
                                                  "INNER JOIN Modelo m ON m.Codlin = p.Codlin AND m.Codmod = p.CodMod "
                                                  "INNER JOIN Linhas l ON l.Codlin = m.Codlin INNER JOIN Marcas mr ON mr.Codmar = l.Codmar "
                                                  "INNER JOIN Fornecedor F ON F.Codforn = mr.Codforn INNER JOIN Segmento S ON S.Codseg = l.Codseg "
                                                  "INNER JOIN Grupos g ON g.Codgrp = l.Codgrp WHERE "_s
                                                + textFilters(d) + u" AND e.Atual = 0 AND e.Codloj = ? ORDER BY l.Nomlin, m.Reffab, mr.Descri"_s,
                                            v)) {
        // There is no sales figure to go by here, so one unit is proposed for each product.
        Candidate c{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), Money::fromUnits(1), Money::fromDb(r.value(3))};
        c.code = r.value(4).toString();
        c.minimum = Money::fromDb(r.value(5));
        c.maximum = Money::fromDb(r.value(6));
        c.face = r.value(7).toString();
        out << c;
    }
    return out;
}

// ---------------------------------------------------------------- listing

namespace {

// Reads the terms up to the first blank or "0" and ignores whatever follows: "30", "60", "", "90"
// gives 30 and 60. Only the exact text "0" ends the list; "00" is a term of 0 days, due on the
// expected date. A negative or non-numeric term throws with the order's number, but one behind the
// stopping point is not looked at.
QList<int> leadingTerms(const ListedOrder& o)
{
    QList<int> out;
    for (int i = 0; i < 5; ++i) {
        const QString t = o.terms[size_t(i)].trimmed();
        if (t.isEmpty() || t == u"0"_s)
            break;
        bool ok = false;
        const int days = t.toInt(&ok);
        if (!ok || days < 0)
            throw std::runtime_error((u"PRAZO INVÁLIDO NO PEDIDO "_s + o.number + u": "_s + t).toStdString());
        out << days;
    }
    return out;
}

} // namespace

// Due dates count calendar days from the expected date: with 10/03/2024, a term of 30 falls on
// 09/04/2024. An order without leading terms gives an empty text.
QString TermsText(const ListedOrder& o)
{
    const QList<int> terms = leadingTerms(o);
    if (terms.isEmpty())
        return QString();
    QStringList days, dues;
    for (int t : terms) {
        days << QString::number(t);
        dues << o.expected.addDays(t).toString(u"dd/MM/yyyy"_s);
    }
    return days.join(u" - "_s) + u"   "_s + dues.join(u" - "_s);
}

// Buckets pile up over successive calls, so one list can gather many orders. An order of 90,00
// expected on 10/03/2024 with terms 30 and 45 falls due on 09/04 and 24/04, so both shares of
// 45,00 land in "04/24".
void AddInstalments(const ListedOrder& o, QList<QPair<QString, Money>>& buckets)
{
    // A month already in the list grows in place and a new one goes to the end, so each month
    // appears once.
    const auto add = [&buckets](const QString& month, Money v) {
        for (auto& b : buckets)
            if (b.first == month) {
                b.second += v;
                return;
            }
        buckets.append({month, v});
    };
    const QList<int> terms = leadingTerms(o);
    if (terms.isEmpty()) {
        add(u"00/00"_s, o.value);
        return;
    }
    // The terms cannot be empty here, so the division has a divisor of at least 1. Each share is
    // rounded to four decimals.
    const Money share = o.value.divInt(terms.size()).rounded(4, Money::Rounding::HalfEven);
    for (int t : terms)
        add(o.expected.addDays(t).toString(u"MM/yy"_s), share);
}

// The key puts the year before the month, "04/24" becoming "2404", so that keys in text order are
// also in date order within a century; "00/00" becomes "0000" and comes first. The work table is
// opened before the first row is added.
void WriteSummary(Tdmpedidos& dm, const QList<QPair<QString, Money>>& buckets)
{
    dm.OpenPurchaseOrderSummary();
    for (const auto& b : buckets)
        dm.AddPurchaseOrderSummary(b.first.right(2) + b.first.left(2), b.first, b.second);
}

} // namespace purchaseorders
