/*
 * Fetches a model's stock rows in one store, joined with their products and sorted by size, then
 * bar code.
 */
#include "backoffice/stock/ModelProducts.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

RowSet OpenModelProducts(TNucleo& nucleo, const QString& model, const QString& store)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    RowSet rows;
    // The store is bound first because its question mark stands in the join, ahead of the model's.
    rows.rows = db::fetchAll(c,
                             u"SELECT E.*, P.* FROM Estoq E INNER JOIN Prodto P ON (E.Codprd = P.Codprd AND E.Codloj = ?) "
                             "WHERE P.CodMod = ? ORDER BY "_s
                                 + d.ciOrder(u"P.Codtam"_s) + u", "_s + d.ciOrder(u"P.Codprd"_s),
                             {store, model});
    rows.last();
    return rows;
}
