/*
 * Reads the sales rankings from the database and checks what is typed for them and for the
 * replenishment list. The seller openers hand a stored procedure's rows on as they come, while the
 * customer and group openers run SQL built here and then work out averages, shares and order in
 * memory. Each opener replaces one of the object's row sets, and the summary lines add up whatever
 * that set holds at that moment, so the opener has to run before its summary. The check functions
 * touch no database and answer with a message, where an empty string means that nothing was found.
 */
#include "backoffice/reports/rankings/Rankings.h"
#include "core/RowSet.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ProcedureCall.h"
#include "report/Bands.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <QTime>

#include <algorithm>

namespace rankings {

namespace {

// The accented captions are UTF-8 bytes in the source, so this file has to stay saved as UTF-8 for
// them to read correctly.
QString u8(const char* t) { return QString::fromUtf8(t); }

// The first and the day after the last day of a period, as bound values.
QVariantList wholeDays(const QDate& from, const QDate& to)
{
    // The end is exclusive, so sales at any time on the last day count. 1 to 31 March becomes from
    // 1 March 00:00 up to, but not including, 1 April 00:00. Queries using this pair need >= for
    // the first value and < for the second.
    return {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
}

// Takes the rows by value and moves them in, so the previous result is replaced as a whole.
// first() comes after the move so that it acts on the new rows.
int fill(RowSet& set, QList<QSqlRecord> rows)
{
    set.rows = std::move(rows);
    set.first();
    return set.count();
}

Money money(const QSqlRecord& r, const QString& name) { return Money::fromDb(r.value(name)); }

// 100 x part / whole, 0 when the whole is 0.
Money share(Money part, Money whole) { return whole.isZero() ? Money() : part.div(whole).mul(Money::fromUnits(100)); }
// The count is tested because a group or a summary without documents would otherwise divide by
// zero.
Money average(Money total, qint64 count) { return count == 0 ? Money() : total.divInt(count); }

// The mean is worked out only for a total above zero: 4 documents of 100 in total show 25, while a
// total of -10 shows a mean of 0. A count of 0 is caught by average. The text ends in a space.
QString summary(const QString& countCaption, qint64 count, Money total, const QString& averageCaption)
{
    const Money mean = total > Money() ? average(total, count) : Money();
    return countCaption + report::formatMask(count, u"###,###,##0") + QStringLiteral(" Total: ")
           + report::formatMask(total, u"###,###,##0.00") + QLatin1Char(' ') + averageCaption
           + report::formatMask(mean, u"###,###,##0.00") + QLatin1Char(' ');
}

// The issued sales of a group ranking: the till and the store as parts of
// their codes, documents with a seller, not transfers, of value above 0.
QString issuedDocuments(const db::Dialect& d, const Filter& f, QVariantList& params)
{
    // The values go in as first day, day after the last, till, store, which is the order of the
    // question marks in the text returned below. The binding is by position, so a condition added
    // to one must be added at the same place in the other.
    params << wholeDays(f.from, f.to) << db::likeContains(f.till) << db::likeContains(f.store);
    return QStringLiteral("n.Status = 1 AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Vlrnfi > 0 AND COALESCE(n.Transferencia, 0) = 0 "
                          "AND n.Codven IS NOT NULL AND n.Dtanfi >= ? AND n.Dtanfi < ? AND ")
           + d.like(QStringLiteral("n.CodCaixa"), QStringLiteral("?")) + QStringLiteral(" AND ")
           + d.like(QStringLiteral("n.Codloj"), QStringLiteral("?"));
}

// A document is matched by number, store and date together, so an equal number in another store or
// on another day brings in no foreign items. The closing space matters, as further joins or WHERE
// are appended directly.
const QString kItemsOfDocuments =
    QStringLiteral("FROM Iteven i JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Codloj = i.Codloj AND n.Dtanfi = i.Dtasai ");

// The sum of the items of the period's documents.
Money itemsOfDocuments(const db::Dialect& d, const Filter& f, const QSqlDatabase& db)
{
    // Builds its own parameter list, because issuedDocuments appends to the list it is given;
    // reusing one that is already filled would bind more values than the statement has question
    // marks.
    QVariantList params;
    const QString where = issuedDocuments(d, f, params);
    return Money::fromDb(db::scalar(db, QStringLiteral("SELECT SUM(i.Precototal) ") + kItemsOfDocuments + QStringLiteral("WHERE ") + where, params));
}

}  // namespace

// The captions are listed by enumerator, so a new kind needs its own case here.
QString KindCaption(GroupKind kind)
{
    switch (kind) {
    case GroupKind::Products: return QStringLiteral("PRODUTOS");
    case GroupKind::Departments: return QStringLiteral("DEPARTAMENTOS");
    case GroupKind::Brands: return QStringLiteral("MARCAS");
    case GroupKind::Manufacturers: return QStringLiteral("FABRICANTES");
    case GroupKind::Stores: return QStringLiteral("EMPRESAS");
    case GroupKind::Replenishment: return u8("REPOSIÇÃO");
    }
    // Reached only by a value that is none of the enumerators, which KindOf never produces.
    return QString();
}

// The range test comes before the cast, so the switches over the kind meet only known values. 3
// gives Brands; 0 and 7 both give Products.
GroupKind KindOf(int number) { return number >= 1 && number <= 6 ? GroupKind(number) : GroupKind::Products; }

QString PeriodError(const QDate& from, const QDate& to)
{
    // A missing or invalid date is no error here and gives no message; only two valid dates are
    // compared. A period of one day, with both dates equal, passes.
    if (!from.isValid() || !to.isValid() || to >= from)
        return QString();
    return u8("PERÍODO INVÁLIDO!!!\n \nDATA INICAL MAIOR QUE A DATA FINAL\nPOR FAVOR AJUSTE A MESMA.");
}

// Copies of a QSqlDatabase share one connection, so that connection must stay open for as long as
// the openers are used.
Rankings::Rankings(QSqlDatabase db) : m_db(std::move(db)) {}

namespace {

// Unlike wholeDays, Df is the last day itself and not the day after it, because the hours travel
// as separate texts. Swapping one form for the other would move the end of the period by a day.
QVariantMap rankParameters(const Filter& f)
{
    // Horven holds hh:mm:ss: the last minute of the day ends at 23:59:59
    return {{QStringLiteral("Loja"), db::likeContains(f.store)},
            {QStringLiteral("Caixa"), db::likeContains(f.till)},
            {QStringLiteral("Operador"), QStringLiteral("%%")},
            {QStringLiteral("DI"), QDateTime(f.from, QTime(0, 0))},
            {QStringLiteral("Df"), QDateTime(f.to, QTime(0, 0))},
            {QStringLiteral("HI"), QStringLiteral("00:00")},
            {QStringLiteral("HF"), QStringLiteral("23:59:59")}};
}

}  // namespace

int Rankings::OpenSellerRanking(const Filter& f)
{
    return fill(m_sellers, procedurecall::call(m_db, QStringLiteral("sp_RankVendedores"), rankParameters(f)).rows);
}

int Rankings::OpenSellerEvaluations(const Filter& f, const QString& seller)
{
    // The map is a fresh copy on each call, so adding the seller here does not reach the
    // parameters of the seller ranking.
    QVariantMap p = rankParameters(f);
    p.insert(QStringLiteral("Vend"), seller);
    return fill(m_evaluations, procedurecall::call(m_db, QStringLiteral("sp_Rank_Avaliacoes_Vendedor"), p).rows);
}

int Rankings::OpenCustomerRanking(const Filter& f, const QDate& registeredFrom, const QDate& registeredTo, CustomerOrder order)
{
    const db::Dialect d = db::Dialect::of(m_db);
    QVariantList p = wholeDays(f.from, f.to);
    p << db::likeContains(f.store);
    QString where = QStringLiteral("n.Status = 1 AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Vlrnfi > 0 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND ")
                    + d.like(QStringLiteral("n.Codloj"), QStringLiteral("?"));
    // An invalid start date compares as earlier than any valid one, so leaving it out also
    // switches this filter off. The two conditions are appended last, and so are their values,
    // which keeps both in the same order.
    if (registeredFrom > QDate(2000, 1, 1)) {
        where += QStringLiteral(" AND c.Dtacad >= ? AND c.Dtacad < ?");
        p << wholeDays(registeredFrom, registeredTo);
    }
    const QList<QSqlRecord> groups = db::fetchAll(
        m_db,
        QStringLiteral("SELECT c.Nomcli AS nome, c.Dtacad AS desde, COUNT(*) AS notas, SUM(n.Vlrnfi) AS soma "
                       "FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli WHERE ")
            + where + QStringLiteral(" GROUP BY c.Nomcli, c.Dtacad"),
        p);
    // The grand total needs a pass of its own, since no share can be worked out before the last
    // group is added. Sums of 300 and 100 make 400, and the shares are then 75 and 25.
    Money total;
    for (const QSqlRecord& r : groups)
        total += money(r, QStringLiteral("soma"));
    struct Line {
        QString name;
        QVariant since;
        qint64 notes;
        Money sum, mean, part;
    };
    QList<Line> lines;
    for (const QSqlRecord& r : groups) {
        const qint64 notes = r.value(QStringLiteral("notas")).toLongLong();
        const Money sum = money(r, QStringLiteral("soma"));
        const QVariant name = r.value(QStringLiteral("nome"));
        // The left join keeps sales whose customer is not found; their name arrives as NULL and
        // they are gathered under CONSUMIDOR.
        lines << Line{name.isNull() ? QStringLiteral("CONSUMIDOR") : name.toString(), r.value(QStringLiteral("desde")), notes, sum,
                      average(sum, notes), share(sum, total)};
    }
    // The name sorts upwards by the rules of the locale, the figures from the largest down. The
    // sort is stable, so equal lines keep the order in which the database gave them. The
    // comparisons must stay strict, as a >= would break what the sort relies on.
    std::stable_sort(lines.begin(), lines.end(), [order](const Line& a, const Line& b) {
        switch (order) {
        case CustomerOrder::Name: return a.name.localeAwareCompare(b.name) < 0;
        case CustomerOrder::Notes: return a.notes > b.notes;
        case CustomerOrder::Total: return a.sum > b.sum;
        case CustomerOrder::Average: return a.mean > b.mean;
        case CustomerOrder::Share: return a.part > b.part;
        }
        return false;
    });
    QList<QSqlRecord> out;
    for (const Line& l : lines)
        out << recordOf({QStringLiteral("Nomcli"), QStringLiteral("NOTAS"), QStringLiteral("SOMA_NOTAS"), QStringLiteral("MEDIA_NOTAS"),
                       QStringLiteral("PART"), QStringLiteral("Desde")},
                      {l.name, l.notes, l.sum.toDb(), l.mean.toDb(), l.part.toDb(), l.since});
    // The column names written above are the ones CustomerSummary reads back, so they have to
    // change together.
    return fill(m_customers, out);
}

int Rankings::OpenGroupRanking(const Filter& f, GroupKind kind)
{
    const db::Dialect d = db::Dialect::of(m_db);
    // the manufacturer references the ranking's items lack, from their
    // products (only the items of the period: the others are not read
    // here); an empty one whose product's is empty as well is left as it
    // is (written again at every ranking, it made each report a write)
    {
        // Must run before the query below, since the replenishment kind groups by Reffab. It looks
        // at the dates alone, not at store, till or status. A NULL reference takes even an empty
        // one from the product; once it is empty, the last condition no longer matches, so it is
        // written once.
        QVariantList p = wholeDays(f.from, f.to);
        db::exec(m_db,
                 QStringLiteral("UPDATE Iteven SET Reffab = (SELECT p.Reffab FROM Prodto p WHERE p.Codprd = Iteven.Codprd) "
                                "WHERE Dtasai >= ? AND Dtasai < ? AND (Reffab IS NULL OR Reffab = '') "
                                "AND EXISTS (SELECT 1 FROM Prodto p WHERE p.Codprd = Iteven.Codprd AND p.Reffab IS NOT NULL "
                                "AND (Iteven.Reffab IS NULL OR p.Reffab <> ''))"),
                 p);
    }
    QVariantList p;
    const QString where = issuedDocuments(d, f, p);
    QString sql;
    switch (kind) {
    case GroupKind::Stores:
        // The store code is prefixed with 00 to meet the company code, so store 01 is looked up as
        // 0001. Here notas counts documents, while in the item queries it is a sum of quantities.
        sql = QStringLiteral("SELECT e.Razsoc AS nome, COUNT(*) AS notas, SUM(n.Vlrnfi) AS soma, COUNT(*) AS linhas FROM Notven n "
                             "LEFT JOIN Empresas e ON e.Codemp = '00' || n.Codloj WHERE ")
              + where + QStringLiteral(" GROUP BY e.Razsoc");
        break;
    case GroupKind::Replenishment:
        sql = QStringLiteral("SELECT i.CodigoPadrao AS codigo, i.Reffab AS ref, i.Desprd AS nome, SUM(i.Quanti) AS notas, "
                             "SUM(i.Precototal) AS soma, COUNT(*) AS linhas ")
              + kItemsOfDocuments + QStringLiteral("WHERE ") + where + QStringLiteral(" GROUP BY i.CodigoPadrao, i.Reffab, i.Desprd");
        break;
    default: {
        QString name, joins;
        // Departments, brands and manufacturers are reached from the item through its product and
        // product line. The left joins keep items that break off on the way; they form a group
        // with an empty name. The chosen expression serves both SELECT and GROUP BY, which have to
        // agree.
        switch (kind) {
        case GroupKind::Departments:
            name = QStringLiteral("s.Nomseg");
            joins = QStringLiteral("LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
                                   "LEFT JOIN Segmento s ON s.Codseg = l.Codseg ");
            break;
        case GroupKind::Brands:
            name = QStringLiteral("m.Descri");
            joins = QStringLiteral("LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
                                   "LEFT JOIN Marcas m ON m.Codmar = l.Codmar ");
            break;
        case GroupKind::Manufacturers:
            name = QStringLiteral("fo.Razsoc");
            joins = QStringLiteral("LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
                                   "LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Fornecedor fo ON fo.Codforn = m.Codforn ");
            break;
        default: name = QStringLiteral("i.Desprd"); break;
        }
        sql = QStringLiteral("SELECT ") + name + QStringLiteral(" AS nome, SUM(i.Quanti) AS notas, SUM(i.Precototal) AS soma, COUNT(*) AS linhas ")
              + kItemsOfDocuments + joins + QStringLiteral("WHERE ") + where + QStringLiteral(" GROUP BY ") + name;
    }
    }
    struct Line {
        QString name, description;
        qint64 notes;
        Money sum, mean, part;
    };
    QList<Line> lines;
    Money groupsTotal;
    for (const QSqlRecord& r : db::fetchAll(m_db, sql, p)) {
        const Money sum = money(r, QStringLiteral("soma"));
        const qint64 count = r.value(QStringLiteral("linhas")).toLongLong();
        Line l;
        l.sum = sum;
        groupsTotal += sum;
        if (kind == GroupKind::Stores) {
            l.notes = r.value(QStringLiteral("notas")).toLongLong();
            l.mean = average(sum, l.notes);
        } else {
            // the quantity as a whole number
            l.notes = money(r, QStringLiteral("notas")).rounded(0, Money::Rounding::HalfAwayFromZero).units();
            // Items are averaged over their lines and not over the quantity: 5 lines worth 250
            // give 50, however many pieces were sold.
            l.mean = average(sum, count);
        }
        l.description = r.value(QStringLiteral("nome")).toString();
        // A replenishment line reads like 789(AB1) - CANETA. Only the shown name is cut to 150
        // characters; the full description is kept for sorting.
        l.name = kind == GroupKind::Replenishment ? r.value(QStringLiteral("codigo")).toString() + QLatin1Char('(')
                                                        + r.value(QStringLiteral("ref")).toString() + QStringLiteral(") - ")
                                                        + l.description.left(150)
                                                  : l.description;
        lines << l;
    }
    // each line's part of the period's items: the groups of items hold
    // every item of the period's documents once (their joins find one row
    // each), so their sums make the total; the stores' sums are the
    // documents', not their items'
    const Money itemsTotal = kind != GroupKind::Stores ? groupsTotal : itemsOfDocuments(d, f, m_db);
    for (Line& l : lines)
        l.part = share(l.sum, itemsTotal);
    // The replenishment list runs by description, and equal descriptions by quantity from the
    // largest down; the other kinds run by value.
    if (kind == GroupKind::Replenishment)
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            const int c = a.description.localeAwareCompare(b.description);
            return c != 0 ? c < 0 : a.notes > b.notes;
        });
    else
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.sum > b.sum; });
    QList<QSqlRecord> out;
    for (const Line& l : lines)
        out << recordOf({QStringLiteral("Nomcli"), QStringLiteral("NOTAS"), QStringLiteral("ATUAL"), QStringLiteral("SOMA_NOTAS"),
                       QStringLiteral("MEDIA_NOTAS"), QStringLiteral("PART")},
                      {l.name, l.notes, 0, l.sum.toDb(), l.mean.toDb(), l.part.toDb()});
    return fill(m_groups, out);
}

QString Rankings::SellerSummary() const
{
    qint64 notes = 0;
    Money net;
    for (const QSqlRecord& r : m_sellers.rows) {
        notes += r.value(QStringLiteral("Notas")).toLongLong();
        net += money(r, QStringLiteral("Liquido"));
    }
    return summary(QStringLiteral("Notas: "), notes, net, u8("Ticket Médio: "));
}

QString Rankings::CustomerSummary() const
{
    qint64 notes = 0;
    Money total;
    for (const QSqlRecord& r : m_customers.rows) {
        notes += r.value(QStringLiteral("NOTAS")).toLongLong();
        total += money(r, QStringLiteral("SOMA_NOTAS"));
    }
    return summary(QStringLiteral("Notas: "), notes, total, u8("Ticket Médio: "));
}

QString Rankings::GroupSummary() const
{
    return GroupSummaryOf(m_groups);
}

// Static, so it also serves rows that were computed elsewhere, as long as they carry NOTAS and
// SOMA_NOTAS. Its mean divides by the sum of NOTAS, which for item groups is the quantity, whereas
// the MEDIA_NOTAS column divides by item lines.
QString Rankings::GroupSummaryOf(const RowSet& rows)
{
    qint64 items = 0;
    Money total;
    for (const QSqlRecord& r : rows.rows) {
        items += r.value(QStringLiteral("NOTAS")).toLongLong();
        total += money(r, QStringLiteral("SOMA_NOTAS"));
    }
    return summary(QStringLiteral("Itens: "), items, total, QStringLiteral("Val.Médio: "));
}

// ---------------------------------------------------------------- replenishment

namespace {

bool validHour(const QString& text) { return QTime::fromString(text.trimmed(), QStringLiteral("HH:mm")).isValid(); }

}  // namespace

QString HourError(const QString& hour, bool first)
{
    if (validHour(hour))
        return QString();
    return u8("HORA INVÁLIDA!!!\n \n") + (first ? u8("O VALOR INFORMADO PARA HORA INICIAL") : u8("O VALOR INFORMADO PARA HORA FINAL"))
           + u8("\nÉ INVÁLIDO. POR FAVOR AJUSTE O MESMO.");
}

QString HourOrderError(const QString& firstHour, const QString& lastHour)
{
    // Compares the texts, which gives the order of time as long as both hours have two digits:
    // 09:30 sorts before 10:00. Equal hours pass. The hours should have passed HourError first.
    if (firstHour.trimmed() <= lastHour.trimmed())
        return QString();
    return u8("HORÁRIO INVÁLIDO!!!\n \nHORA INICAL MAIOR QUE A HORA FINAL\nPOR FAVOR AJUSTE A MESMA.");
}

// Reports the first problem met: central store, store, start hour, then end hour. The order of the
// dates and of the two hours is not looked at here; PeriodError and HourOrderError do that.
QString ReplenishmentError(const ReplenishmentFilter& f)
{
    if (f.centralStore.trimmed().isEmpty())
        return u8("Você precisa Parametrizar o ID da Central");
    if (f.store.trimmed().isEmpty())
        return u8("Você precisa Selecionar um Estabelecimento");
    QString e = HourError(f.firstHour, true);
    if (e.isEmpty())
        e = HourError(f.lastHour, false);
    return e;
}

Money NeededQuantity(Money goal, Money sold, Money totalSales)
{
    if (totalSales.isZero())
        return Money();
    // Multiplies before dividing, so the quotient is rounded only at the end. A goal of 1000 with
    // 30 sold out of 600 gives 30000 / 600 = 50.
    return goal.mul(sold).div(totalSales);
}

bool ReadGoal(const QString& text, Money& goal)
{
    QString t = text.trimmed();
    // The points go first, so the parser needs no thousands separator: 1.234,50 becomes 1234,50
    // and reads as 1234.5. On failure the caller's goal keeps its old value.
    t.remove(QLatin1Char('.'));
    const std::optional<Money> v = Money::parse(t, NumberSeparators{QLatin1Char(','), QChar()});
    if (!v)
        return false;
    goal = *v;
    return true;
}

}  // namespace rankings
