/*
 * Reads a customer's qualifying instalments in one query and folds them in a single pass into a
 * grand total and one entry per year, month and payment form. The entries are sorted once all rows
 * are in, and the average comes last from the finished total. The two text methods only format
 * those results.
 */
#include "clothing/CustomerPurchases.h"

#include "core/Db.h"

#include <QMap>
#include <QSqlRecord>

#include <tuple>

using namespace Qt::StringLiterals;

namespace vestrane {

QString PurchaseTotals::totalText() const
{
    return u"TOTAL EM COMPRAS : R$ "_s + total.format(u"###,###,##0.00");
}

QString PurchaseTotals::averageText() const
{
    return u"MÉDIA DE COMPRAS POR CUPOM : R$ "_s + average.format(u"###,###,##0.00");
}

PurchaseTotals CustomerPurchaseTotals(QSqlDatabase db, const QString& customer)
{
    // every instalment once, whatever payment lines its sale has; the total
    // and the average are over the same rows as the months (sales only): a
    // document that is no sale is no purchase of the customer's
    const QList<QSqlRecord> rows = db::fetchAll(
        db,
        u"SELECT M.Codope, O.Descri, N.Dtanfi, M.Valparc FROM tbContasReceber M "
        "JOIN Notven N ON (N.Numnfi = M.Numnfi AND N.Dtanfi = M.Dtanfi AND N.Codloj = M.Codloj) "
        "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
        "WHERE M.Codcli = ? AND N.Status = 1 AND COALESCE(N.Cancelado, 0) = 0 AND N.Cupom = 1 "
        "AND (T.TipConv = 1 OR T.TipBonus = 1)"_s,
        {customer});
    PurchaseTotals out;
    // Maps each key to its position in out.months. Positions survive the list growing, where
    // pointers to entries might not, but they hold only until the sort below.
    QMap<std::tuple<int, int, QString>, int> at;
    for (const QSqlRecord& r : rows) {
        const QDate day = db::toDate(r.value(2));
        const Money v = Money::fromDb(r.value(3));
        out.total += v;
        // The month comes from the sale's date, so later instalments of one sale count in the
        // month it was made.
        const auto key = std::tuple{day.year(), day.month(), r.value(0).toString().trimmed()};
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.insert(key, int(out.months.size()));
            out.months << PurchaseMonth{std::get<2>(key), r.value(1).toString().trimmed(), day.year(), day.month(), Money()};
        }
        out.months[*it].value += v;
    }
    std::sort(out.months.begin(), out.months.end(), [](const PurchaseMonth& a, const PurchaseMonth& b) {
        return std::tie(a.year, a.month, a.form) < std::tie(b.year, b.month, b.form);
    });
    // The divisor is the number of instalment rows: four totalling 10.00 average 2.50. Without
    // rows the division is skipped.
    if (!rows.isEmpty())
        out.average = out.total.divInt(rows.size(), Money::Rounding::HalfAwayFromZero);
    return out;
}

} // namespace vestrane
