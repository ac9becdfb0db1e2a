/*
 * Loads two independent rankings into row sets and builds a totals line from the rows already
 * loaded. The seller ranking keeps the rows of its stored procedure as they come. The
 * replenishment list first fills in missing references in Iteven, then sums and groups the sold
 * items and reshapes the groups into the columns its readers expect. The totals methods run no
 * query, so they describe whatever the matching open method loaded last.
 */
#include "attendance/tactivo/TouchRankings.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ProcedureCall.h"
#include "report/Bands.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace tactivo {

namespace {

QString totalsLine(const QString& countCaption, qint64 count, Money amount, const QString& averageCaption)
{
    // The average stays zero unless both amount and count are positive, which also keeps a zero
    // count out of the division. An amount of 300.00 over 4 gives 75.00; a negative amount shows
    // 0.00.
    const Money average = amount.isPositive() && count > 0 ? amount.divInt(count) : Money();
    return countCaption + report::formatMask(count, u"###,###,##0") + u" Amount: "_s + report::formatMask(amount, u"###,###,##0.00")
           + u" "_s + averageCaption + report::formatMask(average, u"###,###,##0.00") + u" "_s;
}

} // namespace

TouchRankings::TouchRankings(QSqlDatabase db) : m_db(std::move(db)) {}

QString TouchRankings::InvalidPeriodText()
{
    return u"PERÍODO INVÁLIDO!!!\r\n \r\nDATA INICAL MAIOR QUE A DATA FINAL\r\nPOR FAVOR AJUSTE A MESMA."_s;
}

int TouchRankings::OpenSellerRanking(const QString& store, const QDate& from, const QDate& to)
{
    // The end date is sent as the last day itself, unlike in OpenReplenishment, because the hours
    // travel apart in HI and HF.
    const QVariantMap p{{u"Loja"_s, store},
                        {u"Caixa"_s, u"%%"_s},
                        {u"Operador"_s, u"%%"_s},
                        {u"DI"_s, QDateTime(from, QTime(0, 0))},
                        {u"Df"_s, QDateTime(to, QTime(0, 0))},
                        {u"HI"_s, u"00:00"_s},
                        {u"HF"_s, u"23:59"_s}};
    m_sellers.rows = procedurecall::call(m_db, u"sp_Rank_Vendedores_Touch"_s, p).rows;
    m_sellers.first();
    return m_sellers.count();
}

QString TouchRankings::SellerTotals() const
{
    qint64 notes = 0;
    Money amount;
    for (const QSqlRecord& r : m_sellers.rows) {
        // Notas is summed over the sellers, so the average is per sale and not per seller.
        notes += r.value(u"Notas"_s).toLongLong();
        amount += Money::fromDb(r.value(u"Liquido"_s));
    }
    return totalsLine(u"Sales: "_s, notes, amount, u"Average Price per Sale: "_s);
}

int TouchRankings::OpenReplenishment(const QString& store, const QString& till, const QDate& from, const QDate& to,
                                     const QString& firstHour, const QString& lastHour)
{
    const db::Dialect d = db::Dialect::of(m_db);
    // The range is half-open: for the 1st to the 3rd it runs from the 1st at 00:00 up to, but not
    // including, the 4th at 00:00, so items with a time on the last day are kept.
    const QVariantList days{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
    // This must run before the queries below, which group by Reffab: otherwise one product sold
    // with and without a reference would split into two rows. The EXISTS leaves items alone when
    // their product has no reference either. The update is bound by the days, not by store or
    // till.
    db::exec(m_db,
             u"UPDATE Iteven SET Reffab = (SELECT p.Reffab FROM Prodto p WHERE p.Codprd = Iteven.Codprd) "
             "WHERE Dtasai >= ? AND Dtasai < ? AND (Reffab IS NULL OR Reffab = '') "
             "AND EXISTS (SELECT 1 FROM Prodto p WHERE p.Codprd = Iteven.Codprd AND p.Reffab IS NOT NULL AND p.Reffab <> '')"_s,
             days);
    // the hours bound the time of every day of the period
    QVariantList params = days;
    // The order must follow the question marks in the where text: two days, two hours, till,
    // store. Both queries below use this same list.
    params << firstHour << lastHour << db::likeContains(till) << db::likeContains(store);
    const QString where = u"n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.Horven, '') >= ? AND COALESCE(n.Horven, '') <= ? "
                          "AND n.Cancelado = 0 AND n.Vlrnfi > 0 AND n.Status = 1 AND COALESCE(n.Transferencia, 0) = 0 AND n.Cupom = 1 AND "_s
                          + d.like(u"COALESCE(n.CodCaixa, '')"_s, u"?"_s) + u" AND "_s + d.like(u"n.Codloj"_s, u"?"_s);
    // Number, store and date join together, so items with the same note number from another store
    // or day stay out.
    const QString from_ = u"FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.Dtasai = n.Dtanfi WHERE "_s;
    // The total uses the same joins and conditions as the groups, which makes it the right divisor
    // for each row's share.
    const Money total = Money::fromDb(db::scalar(m_db, u"SELECT SUM(i.Precototal) "_s + from_ + where, params));
    const QList<QSqlRecord> groups =
        db::fetchAll(m_db,
                     u"SELECT COALESCE(i.Reffab, '') AS ref, i.Desprd AS nome, SUM(i.Quanti) AS notas, SUM(i.Precototal) AS soma, "
                     "COUNT(*) AS linhas "_s
                         + from_ + where + u" GROUP BY COALESCE(i.Reffab, ''), i.Desprd ORDER BY i.Desprd, SUM(i.Quanti) DESC"_s,
                     params);
    struct Line {
        QString name;
        qint64 quantity;
        Money sum, mean, part;
    };
    QList<Line> lines;
    for (const QSqlRecord& r : groups) {
        const Money sum = Money::fromDb(r.value(u"soma"_s));
        // The mean divides by the number of item lines, not by the quantity: 3 lines adding up to
        // 90.00 with 10 pieces give 30.00.
        const qint64 count = r.value(u"linhas"_s).toLongLong();
        // Convert(Int, ...): the quantity sold without its fraction
        const qint64 quantity = Money::fromDb(r.value(u"notas"_s)).units();
        // The share is a percentage of the total: 25.00 out of 200.00 gives 12.5. A zero total
        // gives a zero share instead of a division by zero. The cut at 150 characters applies to
        // the description alone, not to the reference before it.
        lines << Line{r.value(u"ref"_s).toString() + u" - "_s + r.value(u"nome"_s).toString().left(150), quantity, sum,
                      count ? sum.divInt(count) : Money(), total.isZero() ? Money() : sum.div(total).mul(Money::fromUnits(100))};
    }
    m_items.rows.clear();
    // Names and values pair up by position, so both lists must change together.
    // ReplenishmentTotals reads NOTAS and SOMA_NOTAS back by name.
    for (const Line& l : lines)
        m_items.rows << recordOf({u"Nomcli"_s, u"NOTAS"_s, u"SOMA_NOTAS"_s, u"Atual"_s, u"MEDIA_NOTAS"_s, u"PART"_s},
                                 {l.name, l.quantity, l.sum.toDb(), Money().toDb(), l.mean.toDb(), l.part.toDb()});
    m_items.first();
    return m_items.count();
}

QString TouchRankings::ReplenishmentTotals() const
{
    qint64 items = 0;
    Money amount;
    for (const QSqlRecord& r : m_items.rows) {
        // The rows hold quantities already cut to whole units, so two rows of 1.5 count as 2 here.
        // The average shown is per unit, while MEDIA_NOTAS in the rows is per item line.
        items += r.value(u"NOTAS"_s).toLongLong();
        amount += Money::fromDb(r.value(u"SOMA_NOTAS"_s));
    }
    return totalsLine(u"Items: "_s, items, amount, u"AVG: "_s);
}

} // namespace tactivo
