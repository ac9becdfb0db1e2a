/*
 * Gathers what a sales screen shows about one customer: a list of purchased items or of payments,
 * and labels on buying frequency, the last coupon, averages and balances. FormShow does it all in
 * one pass, running each query on the same coupon condition and leaving its results in members for
 * the screen to read. The view in the Customer argument decides which of the two lists is filled;
 * the labels are worked out for both.
 */
#include "backoffice/registers/TfrmExibeDadosClienteRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <cmath>

namespace {

// The customer's issued coupon documents (alias n).
const char* const kCustomerCoupons = "n.Codcli = ? AND n.Status = 1 AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0";

} // namespace

TfrmExibeDadosClienteRules::TfrmExibeDadosClienteRules(TNucleo& nucleo) : m_nucleo(nucleo) {}

// The reference day is a parameter, so the month's start, the 90-day window and the ages all count
// from the same date. Lists and labels are reset first, which leaves the list of the other view
// empty.
void TfrmExibeDadosClienteRules::FormShow(const Customer& customer, const QDate& today)
{
    m_customer = customer;
    m_labels = Labels();
    m_items = RowSet();
    m_payments = RowSet();
    prompts::responder().showWait(QStringLiteral("Aguarde..."));
    // Closes the wait notice from its destructor, so it also goes away when one of the queries
    // throws.
    struct Close {
        ~Close() { prompts::responder().closeWait(); }
    } close;

    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString coupons = QString::fromLatin1(kCustomerCoupons);
    const QString code = customer.code;
    // Contains a placeholder of its own, so each query that embeds it binds the customer code once
    // more. The inner alias n hides the outer one, which keeps the subquery independent of the row
    // being tested.
    const QString lastNumber = QStringLiteral("(SELECT MAX(n.Numnfi) FROM Notven n WHERE ") + coupons + QStringLiteral(")");
    const QString itemsOfCoupons = QStringLiteral("FROM Iteven i JOIN Notven n ON (n.Numnfi = i.Numnfi AND n.Codloj = i.Codloj AND n.Status = i.Status AND ")
                                   + QStringLiteral("n.Dtanfi = i.DTASAI) ");

    if (customer.view == View::Purchases) {
        // The list starts at the first day of the month, but the coupon with the highest number is
        // let in whatever its date, so a customer who has not bought this month still sees the
        // last purchase.
        const QDate from(today.year(), today.month(), 1);
        m_items.rows = db::fetchAll(d,
                                    QStringLiteral("SELECT i.*, f.Nomabv ") + itemsOfCoupons
                                        + QStringLiteral("LEFT JOIN tbFuncionarios f ON (f.Codfun = i.Codven) WHERE ") + coupons + QStringLiteral(" AND (")
                                        + QStringLiteral("n.Dtanfi >= ? OR n.Numnfi = ") + lastNumber
                                        + QStringLiteral(") ORDER BY i.DTASAI DESC, i.Numnfi DESC, i.DESPRD"),
                                    {code, from, code});
        m_items.first();
    } else {
        // Pago is the amount tendered less the change, with nulls as zero: 50.00 paid with 8.00
        // change gives 42.00. This list has no date limit, and the left join keeps payments whose
        // operation has no Operac row.
        m_payments.rows = db::fetchAll(d,
                                       QStringLiteral("SELECT coalesce(p.Vlrpag, 0) - coalesce(p.Troco, 0) AS Pago, p.*, o.*, n.Dtanfi AS DTANFI FROM Notven3 p "
                                                      "JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND ")
                                           + QStringLiteral("n.Dtanfi = p.Dtanfi) LEFT JOIN Operac o ON (o.Codope = p.Codope) WHERE ") + coupons
                                           + QStringLiteral(" ORDER BY p.Dtanfi DESC, p.Numnfi DESC, p.Codope"),
                                       {code});
        m_payments.first();
    }

    // frequency: the days from the oldest purchase date of the last 90 to
    // today, over the number of those dates
    const auto days = db::fetchAll(d,
                                   QStringLiteral("SELECT DISTINCT ") + x.dateOf(QStringLiteral("n.Dtanfi")) + QStringLiteral(" AS Dia FROM Notven n WHERE ")
                                       + coupons + QStringLiteral(" AND n.Dtanfi >= ? ORDER BY 1 DESC"),
                                   {code, today.addDays(-90)});
    // No purchase in the window is marked by -1, which also keeps the division below from having a
    // zero count.
    if (days.isEmpty()) {
        m_frequency = -1;
        m_labels.frequency = QStringLiteral(">90 dia(s)");
    } else {
        qint64 sum = 0;
        // The dates come newest first, so the first gap runs from today back to the latest
        // purchase and each later one from a purchase to the one before it.
        QDate newer = today;
        for (const QSqlRecord& r : days) {
            const QDate day = db::toDate(r.value(0));
            sum += day.daysTo(newer);
            newer = day;
        }
        // With purchases 10 and 20 days ago the gaps are 10 and 10, and 20 over 2 dates gives 10.
        // In the default rounding mode halves go to the even number: a sum of 5 over 2 dates is
        // 2.5 and becomes 2.
        m_frequency = qint64(std::nearbyint(double(sum) / double(days.size())));
        m_labels.frequency = QString::number(m_frequency) + QStringLiteral(" dia(s)");
    }

    // Should several rows carry that number, the descending date makes the newest one the last
    // purchase.
    const auto last = db::fetchOne(d, QStringLiteral("SELECT n.Dtanfi, n.Vlrnfi FROM Notven n WHERE ") + coupons + QStringLiteral(" AND n.Numnfi = ")
                                          + lastNumber + QStringLiteral(" ORDER BY n.Dtanfi DESC"),
                                   {code, code});
    // Two lines with quantities 3 and 1 give 4 units and 2 items: the count is of lines with a
    // product code, not of different products.
    const auto lastItems = db::fetchOne(d,
                                        QStringLiteral("SELECT SUM(i.Quanti), COUNT(i.Codprd) ") + itemsOfCoupons + QStringLiteral("WHERE ") + coupons
                                            + QStringLiteral(" AND n.Numnfi = ") + lastNumber,
                                        {code, code});
    const QVariant average = db::scalar(d, QStringLiteral("SELECT AVG(n.Vlrnfi) FROM Notven n WHERE ") + coupons, {code});
    // This averages the quantity per line of the last coupon, so lines of 3 and 1 give 2, whereas
    // the average value above spans all of the customer's coupons.
    const QVariant averageUnits = db::scalar(d,
                                             QStringLiteral("SELECT AVG(i.Quanti) ") + itemsOfCoupons + QStringLiteral("WHERE ") + coupons
                                                 + QStringLiteral(" AND n.Numnfi = ") + lastNumber,
                                             {code, code});
    // Without any coupon the last-purchase labels stay as the reset left them, while the averages
    // below still show zero.
    if (last) {
        const QDate day = db::toDate(last->value(0));
        m_labels.lastDate = day.toString(QStringLiteral("dd/MM/yyyy"));
        m_labels.lastAge = QStringLiteral(" fazem ") + QString::number(day.daysTo(today)) + QStringLiteral(" dia(s)");
        m_labels.lastValue = Money::fromDb(last->value(1).isNull() ? QVariant(0) : last->value(1)).format(u"###,###,##0.00");
        const qint64 count = lastItems ? lastItems->value(1).toLongLong() : 0;
        // SUM over no lines yields null, which is shown as zero units.
        const Money units = lastItems && !lastItems->value(0).isNull() ? Money::fromDb(lastItems->value(0)) : Money();
        m_labels.lastItems = QString::number(count) + QStringLiteral(" item(s)");
        m_labels.lastUnits = units.format(u"0") + QStringLiteral(" und(s)");
    }
    // AVG is null when no row matches, so a customer without coupons gets 0,00-style zeros in
    // place of a conversion from null.
    m_labels.averageValue = (average.isNull() ? Money() : Money::fromDb(average)).format(u"###,###,##0.00");
    m_labels.averageUnits = (averageUnits.isNull() ? Money() : Money::fromDb(averageUnits)).format(u"###,###,##0") + QStringLiteral("und(s)");
    m_labels.bonus = customer.bonus.format(u"###,###,##0.00");
    m_labels.agreement = customer.agreementAvailable.format(u"###,###,##0.00");
    m_labels.storeCredit = customer.storeCreditAvailable.format(u"###,###,##0.00");
}
