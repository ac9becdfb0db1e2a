#include "backoffice/stock/StockDocuments.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace requisitions {

QString OrderFor(int column)
{
    if (column == 0)
        return DefaultOrder;
    if (column == 1)
        return u"ORDER BY P1.Dtanfi, P1.Numnfi, E.Razsoc"_s;
    return u"ORDER BY E.Razsoc, P1.Dtanfi, P1.Numnfi"_s;
}

QList<QSqlRecord> List(TNucleo& nucleo, const QDate& from, const QDate& to, const QString& name, const QString& company,
                       const QString& orderClause)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, P1.* FROM Notven P1 "
                        "INNER JOIN Empresas E ON E.Codemp = '00' || P1.Codloj "
                        "LEFT JOIN tbDistribuidor F ON F.Codforn = P1.Codcli "
                        "WHERE P1.Dtanfi >= ? AND P1.Dtanfi < ? AND ("_s
                            + d.ciLike(u"F.Razsoc"_s, u"?"_s) + u" OR F.Razsoc IS NULL) AND "_s
                            + d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s) + u" AND P1.Status = 7 "_s
                            + (orderClause.isEmpty() ? DefaultOrder : orderClause),
                        {from.startOfDay(), to.addDays(1).startOfDay(), u'%' + name + u'%', u'%' + company + u'%'});
}

int Confirm(TNucleo& nucleo, const QString& number, const QDateTime& date, const QString& store)
{
    return db::execAffected(nucleo.conexao().GetAdoConnection(),
                            u"UPDATE Notven SET Cupom = 1 WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? AND Status = 7"_s,
                            {number, date, store});
}

} // namespace requisitions

namespace manifests {

Totals ReadTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                u"SELECT SUM(Qtdpes), SUM(QtdVol), SUM(Vlrped) FROM tbMancar02 WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
                                {manifest, date, company});
    Totals t;
    t.weight = Money::fromDb(r->value(0));
    t.volumes = r->value(1).toInt();
    t.value = Money::fromDb(r->value(2));
    return t;
}

Totals SaveTotals(TNucleo& nucleo, const QString& manifest, const QDateTime& date, const QString& company)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(c);
    const Totals t = ReadTotals(nucleo, manifest, date, company);
    db::exec(c, u"UPDATE tbMancar01 SET Vlrtot = ?, Qtdpes = ?, Qtdvol = ? WHERE Codman = ? AND Dtaman = ? AND Codemp = ?"_s,
             {t.value.toDb(), t.weight.toDb(), t.volumes, manifest, date, company});
    tx.commit();
    return t;
}

} // namespace manifests
