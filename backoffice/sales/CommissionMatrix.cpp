/*
 * Turns a rate register and a list of commission lines into a cross table: one row per key, a
 * sales and a commission column per rate, and row totals. The rates kept in the matrix are the
 * ones the headings are then made from, so column and heading share one index. Beside the table
 * stand the arithmetic for an item's share of a header discount and the SQL join that sums line
 * discounts per document.
 */
#include "backoffice/sales/CommissionMatrix.h"

#include "core/Db.h"
#include "schema/procedures/Support.h"

#include <QMap>
#include <QSqlRecord>

#include <algorithm>

namespace commissions {

QList<Rate> RegisterRates(QSqlDatabase db, const QString& table, const QString& column)
{
    QList<Rate> out;
    for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table))
        out << (r.value(0).isNull() ? Rate() : Rate(Money::fromDb(r.value(0))));
    return out;
}

Matrix RateMatrix(const QList<Rate>& registerRates, const QList<MatrixLine>& lines)
{
    // the distinct rates ascending, a missing one first (nullopt < any value)
    QList<Rate> distinct;
    for (const Rate& r : registerRates)
        if (!distinct.contains(r))
            distinct << r;
    std::sort(distinct.begin(), distinct.end());
    struct Row {
        QString name;
        Money sales[6], commission[6];
    };
    QMap<QString, Row> rows;
    for (const MatrixLine& l : lines) {
        Row& row = rows[l.key];
        // The first non-empty name met for a key stays; later lines cannot change it.
        if (row.name.isEmpty())
            row.name = l.name;
        // Register values 2, 1, 2, 5 become 1, 2, 5, so a line at 5 gets index 2 and lands in
        // Venda3. The row already exists by now, so a key whose lines are all skipped still shows,
        // with zeros.
        const int k = int(distinct.indexOf(l.rate));
        if (k < 0 || k >= 6)
            continue;
        row.sales[k] += l.total;
        row.commission[k] += l.value;
    }
    QStringList names{QStringLiteral("Codfun"), QStringLiteral("Nomabv")};
    for (int i = 1; i <= 6; ++i)
        names << QStringLiteral("Venda%1").arg(i) << QStringLiteral("Comissao%1").arg(i);
    names << QStringLiteral("TotalVenda") << QStringLiteral("TotalComissao");
    Matrix m;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        QVariantList v{it.key(), it->name};
        Money tv, tc;
        for (int i = 0; i < 6; ++i) {
            v << it->sales[i].toDb() << it->commission[i].toDb();
            tv += it->sales[i];
            tc += it->commission[i];
        }
        v << tv.toDb() << tc.toDb();
        m.rows.rows << schema::procedures::detail::record(names, v);
    }
    m.rows.first();
    m.rates = distinct.mid(0, 6);
    return m;
}

QString RateHeading(const QList<Rate>& rates, int column)
{
    if (column < 0 || column >= rates.size() || !rates[column])
        return QStringLiteral("%");
    return rates[column]->format(u"##0.00") + QStringLiteral("%");
}

Money DocumentDiscountShare(const Money& itemTotal, const Money& headerDiscount, const Money& linesDiscount, const Money& listTotal)
{
    const Money beyondLines = headerDiscount - linesDiscount;
    // The zero test also keeps the division below from a zero divisor.
    if (listTotal.isZero() || !beyondLines.isPositive())
        return Money();
    // With a header discount of 30, line discounts of 10 and a list total of 200, the ratio is 20
    // / 200 = 0.1, and an item total of 50 gives 5.
    return Money::fromRatio(beyondLines.raw(), listTotal.raw()).mul(itemTotal);
}

QString LinesDiscountJoin()
{
    // Grouping by the same four columns the join compares leaves at most one row per document, so
    // the join does not multiply the rows of n.
    return QStringLiteral(" LEFT JOIN (SELECT Numnfi, Codloj, Status, DTASAI, SUM(COALESCE(DescItem, 0)) AS DescItens FROM Iteven "
                          "WHERE DTASAI >= ? AND DTASAI < ? GROUP BY Numnfi, Codloj, Status, DTASAI) ld ON ld.Numnfi = n.Numnfi "
                          "AND ld.Codloj = n.Codloj AND ld.Status = n.Status AND ld.DTASAI = n.Dtanfi");
}

} // namespace commissions
