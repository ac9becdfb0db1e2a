#include "sped/sintegra/PrinterDays.h"

#include "core/Db.h"

using namespace Qt::StringLiterals;

namespace sintegra {

void SavePrinterDay(QSqlDatabase db, const StoredPrinterDay& d)
{
    if (!d.day.isValid())
        throw std::invalid_argument("o dia da redução Z não é válido");
    const QVariantList key{d.store, d.till, d.day.startOfDay(), d.day.addDays(1).startOfDay()};
    db::Transaction t(db);
    db::exec(db, u"DELETE FROM tbReducaoZ WHERE Codloj = ? AND Caixa = ? AND DataMovimento >= ? AND DataMovimento < ?"_s, key);
    db::exec(db,
             u"INSERT INTO tbReducaoZ (Codloj, Caixa, DataMovimento, NumeroSerie, CRZ, CRO, COO, GrandeTotal, DataReducao) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {d.store, d.till, d.day.startOfDay(), d.serial, d.crz, d.cro, d.coo, d.grandTotal.toDb(), d.madeAt});
    t.commit();
}

std::optional<PrinterDay> ReadPrinterDay(QSqlDatabase db, const QString& store, const QString& till, const QDate& day)
{
    const std::optional<QSqlRecord> r = db::fetchOne(
        db,
        u"SELECT CRZ, CRO, GrandeTotal, COO FROM tbReducaoZ WHERE Codloj = ? AND Caixa = ? AND DataMovimento >= ? AND DataMovimento < ?"_s,
        {store, till, day.startOfDay(), day.addDays(1).startOfDay()});
    if (!r)
        return std::nullopt;
    return PrinterDay{r->value(0).toLongLong(), r->value(1).toLongLong(), Money::fromDb(r->value(2)), r->value(3).toLongLong()};
}

} // namespace sintegra
