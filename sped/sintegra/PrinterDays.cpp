/*
 * Stores and reads back fiscal printer days through two tables: one row for the day and one row
 * per rate totaliser. SavePrinterDay replaces whatever the day had, and both readers build their
 * results through dayOf, so the meaning of the columns is kept in one place. Whether a day has
 * printer totals is not stored as a flag: a null gross sale in the day's row says there are none.
 * The two tables are matched by store, till and a range covering the whole day.
 */
#include "sped/sintegra/PrinterDays.h"

#include "core/DateRange.h"
#include "core/Db.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace sintegra {

namespace {

// Without totals this binds a null, not zero, so that "not reported" stays distinct from a printer
// that totalled 0.00; dayOf relies on that difference.
QVariant moneyOrNull(const std::optional<ZTotals>& t, Money ZTotals::*field)
{
    return t ? ((*t).*field).toDb() : QVariant();
}

// The order here is a contract: dayOf reads the values by index (0 is Codloj, 15 is NaoIncidencia)
// and SavePrinterDay binds its sixteen values in the same order. A column added or moved must
// change in all three places.
const QString kColumns = u"Codloj, Caixa, DataMovimento, NumeroSerie, CRZ, CRO, COO, GrandeTotal, DataReducao, VendaBruta, "
                         "Cancelamentos, Descontos, Acrescimos, SubstituicaoTributaria, Isencao, NaoIncidencia"_s;

StoredPrinterDay dayOf(QSqlDatabase db, const QSqlRecord& r)
{
    StoredPrinterDay d;
    d.store = r.value(0).toString().trimmed();
    d.till = r.value(1).toString().trimmed();
    d.day = db::toDateTime(r.value(2)).date();
    d.serial = r.value(3).toString().trimmed();
    d.crz = r.value(4).toLongLong();
    d.cro = r.value(5).toLongLong();
    d.coo = r.value(6).toLongLong();
    d.grandTotal = Money::fromDb(r.value(7));
    d.madeAt = db::toDateTime(r.value(8));
    // A null VendaBruta marks a day without totals, so the other amounts and the rates are not
    // read and totals stays nullopt.
    if (r.value(9).isNull())
        return d;
    ZTotals z;
    z.gross = Money::fromDb(r.value(9));
    z.cancellations = Money::fromDb(r.value(10));
    z.discounts = Money::fromDb(r.value(11));
    z.increases = Money::fromDb(r.value(12));
    z.substitution = Money::fromDb(r.value(13));
    z.exempt = Money::fromDb(r.value(14));
    z.notTaxed = Money::fromDb(r.value(15));
    // The store and till go back as the row holds them, not as the trimmed copies in d, so the
    // search uses the values stored with the day.
    for (const QSqlRecord& a :
         db::fetchAll(db,
                      u"SELECT Posicao, Tipo, Aliquota, Total FROM tbReducaoZAliquota WHERE Codloj = ? AND Caixa = ? "
                      "AND DataMovimento >= ? AND DataMovimento < ? ORDER BY Posicao"_s,
                      {r.value(0), r.value(1), d.day.startOfDay(), d.day.addDays(1).startOfDay()})) {
        const QString kind = a.value(1).toString().trimmed();
        // A blank Tipo is read as 'T'; otherwise its first character alone counts.
        z.rates.push_back({a.value(0).toInt(), kind.isEmpty() ? u'T' : kind.at(0), Money::fromDb(a.value(2)),
                           Money::fromDb(a.value(3))});
    }
    d.totals = z;
    return d;
}

} // namespace

void SavePrinterDay(QSqlDatabase db, const StoredPrinterDay& d)
{
    if (!d.day.isValid())
        throw std::invalid_argument("o dia da redução Z não é válido");
    // The range runs from the day's first instant up to, but not including, the next day's: for
    // the 31st, from the 31st at its start to before the start of the 1st. A DataMovimento with a
    // time of day is still found. The order of the values follows the four placeholders of both
    // deletes.
    const QVariantList key{d.store, d.till, d.day.startOfDay(), d.day.addDays(1).startOfDay()};
    // The old rows go and the new ones come in under one commit, so other connections are not
    // meant to meet a day that has lost its row or only part of its rates.
    db::Transaction t(db);
    db::exec(db, u"DELETE FROM tbReducaoZAliquota WHERE Codloj = ? AND Caixa = ? AND DataMovimento >= ? AND DataMovimento < ?"_s, key);
    db::exec(db, u"DELETE FROM tbReducaoZ WHERE Codloj = ? AND Caixa = ? AND DataMovimento >= ? AND DataMovimento < ?"_s, key);
    db::exec(db, u"INSERT INTO tbReducaoZ ("_s + kColumns + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {d.store, d.till, d.day.startOfDay(), d.serial, d.crz, d.cro, d.coo, d.grandTotal.toDb(), d.madeAt,
              moneyOrNull(d.totals, &ZTotals::gross), moneyOrNull(d.totals, &ZTotals::cancellations),
              moneyOrNull(d.totals, &ZTotals::discounts), moneyOrNull(d.totals, &ZTotals::increases),
              moneyOrNull(d.totals, &ZTotals::substitution), moneyOrNull(d.totals, &ZTotals::exempt),
              moneyOrNull(d.totals, &ZTotals::notTaxed)});
    // A day saved without totals gets no rate rows, and those of an earlier save are already
    // deleted.
    if (d.totals)
        for (const ZRateTotal& r : d.totals->rates)
            db::exec(db,
                     u"INSERT INTO tbReducaoZAliquota (Codloj, Caixa, DataMovimento, Posicao, Tipo, Aliquota, Total) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {d.store, d.till, d.day.startOfDay(), r.position, QString(r.kind), r.percent.toDb(), r.total.toDb()});
    t.commit();
}

std::optional<PrinterDay> ReadPrinterDay(QSqlDatabase db, const QString& store, const QString& till, const QDate& day)
{
    const std::optional<QSqlRecord> r = db::fetchOne(
        db,
        u"SELECT "_s + kColumns + u" FROM tbReducaoZ WHERE Codloj = ? AND Caixa = ? AND DataMovimento >= ? AND DataMovimento < ?"_s,
        {store, till, day.startOfDay(), day.addDays(1).startOfDay()});
    // No row gives nullopt, while a row without totals gives a PrinterDay whose totals are empty;
    // callers have to tell the two apart.
    if (!r)
        return std::nullopt;
    const StoredPrinterDay d = dayOf(db, *r);
    return PrinterDay{d.crz, d.cro, d.grandTotal, d.coo, d.serial, d.totals};
}

QList<StoredPrinterDay> ReadPrinterDays(QSqlDatabase db, const QString& store, const QDate& from, const QDate& to)
{
    // The store fills the first placeholder and the bounds from wholeDays the other two, so it has
    // to be put in first.
    QVariantList params{store};
    params << db::wholeDays(from, to);
    QList<StoredPrinterDay> out;
    // dayOf runs a further query for the rates of each row that has totals, so the cost grows with
    // the number of days read.
    for (const QSqlRecord& r : db::fetchAll(db,
                                            u"SELECT "_s + kColumns
                                                + u" FROM tbReducaoZ WHERE Codloj = ? AND DataMovimento >= ? AND DataMovimento < ? "
                                                  "ORDER BY Caixa, NumeroSerie, DataMovimento"_s,
                                            params))
        out << dayOf(db, r);
    return out;
}

} // namespace sintegra
