// What the company register asks of the product module: the stock rows of a
// store and the Simples Nacional rates of the products.

#include "backoffice/stock/TdtmProduto.h"

#include "core/Db.h"
#include "core/Dialect.h"

namespace {

// The columns a store's new stock row copies from the first store's row.
const char* const kCopied[] = {"Codprd", "Codlin", "Codtam", "Reffab", "Codcor", "Dt_ent", "Dt_sai", "Cod_produto", "Minimo", "Maximo", "Face",
                               "AtivoCompra", "AtivoBalanco", "AtivoVenda", "Pedido", "PAquisicao", "PCusto", "PVenda", "PrecoCompra", "Margem",
                               "PrecoVenda", "PrecoVenda2", "Inativo", "Endereco", "Reserva", "PrecoAtacado", "Margem2", "Desconto2", "Comissao2",
                               "Margem3", "PrecoVenda3", "Desconto3", "Comissao3", "Margem4", "PrecoVenda4", "Desconto4", "Comissao4", "Comissao",
                               "Desconto"};

} // namespace

// Gives the store a stock row for each product the first store carries and it lacks. Rows the
// store already has stay as they are, so a second run inserts nothing.
void TdtmProduto::CopyStockRowsToStore(const QString& storeCode)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // The store code is the third and fourth character of the company code, so "0103" gives "03";
    // the lowest company code names the source store.
    const QVariant first = db::scalar(d, QStringLiteral("SELECT substr(Codemp, 3, 2) FROM Empresas ORDER BY Codemp LIMIT 1"));
    // Without a company there is no source row, and the first store would only be copied onto
    // itself; both cases end here with nothing written.
    if (first.isNull() || first.toString() == storeCode) {
        t.commit();
        return;
    }
    QStringList columns, source;
    for (const char* c : kCopied) {
        columns << QString::fromLatin1(c);
        source << QStringLiteral("e.") + QString::fromLatin1(c);
    }
    // Atual is a literal 0 because the new store takes over prices and settings, not the quantity.
    // The store code is bound twice, for the new rows and for the NOT EXISTS test.
    db::exec(d, QStringLiteral("INSERT INTO Estoq (Codloj, Atual, ") + columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ?, 0, ")
                    + source.join(QStringLiteral(", "))
                    + QStringLiteral(" FROM Estoq e WHERE e.Codloj = ? AND NOT EXISTS (SELECT 1 FROM Estoq x WHERE x.Codloj = ? AND x.Codprd = e.Codprd)"),
             {storeCode, first.toString(), storeCode});
    t.commit();
}

// Splits the whole product table in two by the tax situation and writes one rate to each part, so
// both updates must use the same test.
void TdtmProduto::ApplySimplesRates(const QString& system, const QString& user, Money rateWithIcms, Money rateWithoutIcms)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    db::Transaction t(d);
    // the situation's two digits, after an origin digit when there is one
    const QString icms00 = QStringLiteral("(trim(CSTICMS) = '00' OR (length(trim(CSTICMS)) = 3 AND substr(trim(CSTICMS), 2, 2) = '00'))");
    const QString now = x.currentDateTime();
    // "00" and "100" match the test and get the rate with ICMS; "060" has "60" after its origin
    // digit and falls to the second update.
    db::exec(d, QStringLiteral("UPDATE Prodto SET simples = ?, Dtaatu = ") + now + QStringLiteral(" WHERE ") + icms00, {rateWithIcms.toDb()});
    // NULL needs its own test: NOT applied to a comparison with NULL is still NULL, so such a
    // product would be left out of both updates.
    db::exec(d, QStringLiteral("UPDATE Prodto SET simples = ?, Dtaatu = ") + now + QStringLiteral(" WHERE CSTICMS IS NULL OR NOT ") + icms00,
             {rateWithoutIcms.toDb()});
    audit(system, user,
          QStringLiteral("Alt.Aliquotas Simples Nacional: com ICMS-") + rateWithIcms.format(u"##0.00") + QStringLiteral("% sem ICMS-")
              + rateWithoutIcms.format(u"##0.00") + QLatin1Char('%'));
    t.commit();
}
