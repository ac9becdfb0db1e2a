// The sales module's reads for the attendance program: stock free of the
// open pre-sales, the price differences between the tables and the
// session's quantity.

#include "backoffice/sales/TdtmVenda.h"

#include "core/Db.h"
#include "schema/procedures/Procedures.h"

using namespace Qt::Literals::StringLiterals;

// Reads stock, price gaps and a session's quantity one call at a time. Available stock is the
// Estoq balance less the figure of the reservation read, and both price gaps run through one
// helper. The stock and quantity reads turn a db::Error into a zero Money, so a caller cannot tell
// a failed read from a real zero; the price gaps and the session delete let the error through.
Money TdtmVenda::GetReservedQuantity(const QString& store, const QString& product, const QString& exceptDocument)
{
    try {
        return schema::procedures::ReservedByOpenPresales(connection(), product, store,
                                                          exceptDocument.isEmpty() ? QString() : exceptDocument);
    } catch (const db::Error&) {
        return Money();
    }
}

Money TdtmVenda::GetAvailableStock(const QString& store, const QString& product, const QString& exceptDocument)
{
    try {
        const QVariant atual = db::scalar(connection(), u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s, {store, product});
        if (!atual.isValid())
            return Money();
        // Not clamped at zero: a balance of 3 with 5 reserved gives -2.
        return Money::fromDb(atual) - GetReservedQuantity(store, product, exceptDocument);
    } catch (const db::Error&) {
        return Money();
    }
}

namespace {

Money difference(QSqlDatabase db, const QString& product, const QString& store, const QString& column)
{
    const auto row = db::fetchOne(db, u"SELECT PrecoVenda, "_s + column + u" FROM Estoq WHERE Codprd = ? AND Codloj = ?"_s,
                                  {product, store});
    if (!row)
        return Money();
    // Each price is rounded before the subtraction: 10.004 and 8.505 give 10.00 - 8.51 = 1.49,
    // where subtracting first would give 1.50.
    return Money::fromDb(row->value(0)).rounded(2, Money::Rounding::HalfAwayFromZero) - Money::fromDb(row->value(1)).rounded(2, Money::Rounding::HalfAwayFromZero);
}

} // namespace

Money TdtmVenda::GetWholesalePriceDifference(const QString& product, const QString& store)
{
    return difference(connection(), product, store, u"PrecoVenda2"_s);
}

Money TdtmVenda::GetSpecialPriceDifference(const QString& product, const QString& store)
{
    return difference(connection(), product, store, u"PrecoVenda3"_s);
}

void TdtmVenda::DeleteSessionLines(const QString& terminal, const QString& session)
{
    db::exec(connection(), u"DELETE FROM Orc2 WHERE Terminal = ? AND Sessao = ?"_s, {terminal, session});
}

Money TdtmVenda::SumCartQuantity(const QString& terminal, const QString& session)
{
    try {
        // Only lines with Troca = 'S' count; a null Deletado counts as not deleted, and no
        // matching line gives 0 rather than null.
        return Money::fromDb(db::scalar(connection(),
                                        u"SELECT COALESCE(SUM(qtdPed), 0) FROM Orc2 WHERE Troca = 'S' AND COALESCE(Deletado, 0) = 0 "
                                        "AND Terminal = ? AND Sessao = ?"_s,
                                        {terminal, session}));
    } catch (const db::Error&) {
        return Money();
    }
}
