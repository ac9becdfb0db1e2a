#include "backoffice/stock/TdtmProduto.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QDateTime>

TdtmProduto::TdtmProduto(TNucleo& nucleo) : m_nucleo(nucleo) {}

namespace {
QDateTime dayStart(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}
} // namespace

bool TdtmProduto::HasStockSnapshot(const QString& store, const QDate& date)
{
    Tconexao& c = m_nucleo.conexao();
    const QVariant v = c.QueryFieldVariant(
        QStringLiteral("select codprd from tbInventarioEstoque where codloj = ? and data >= ? and data < ? LIMIT 1"),
        QStringLiteral("codprd"), {store, dayStart(date), dayStart(date.addDays(1))});
    return v.isValid() && !v.isNull();
}

void TdtmProduto::TakeStockSnapshot(const QString& store, const QDate& date)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    db::exec(d, QStringLiteral("update Estoq set margem = 0 where margem is null"));
    db::exec(d,
             QStringLiteral("insert into tbInventarioEstoque (codloj, codprd, data, qtd, precocompra, margem, precovenda, "
                            "codlin, codfab, codmar, codseg, codgrp, codmod, reffab) "
                            "select e.codloj, e.codprd, ?, e.atual, coalesce(e.precocompra, 0), coalesce(e.margem, 0), "
                            "coalesce(e.precovenda, 0), e.codlin, e.codfab, e.codmar, e.codseg, e.codgrp, e.codmod, e.reffab "
                            "from Estoq e where e.codloj = ? and e.atual <> 0 and not exists (select 1 from tbInventarioEstoque i "
                            "where i.codprd = e.codprd and i.codloj = e.codloj and i.data >= ? and i.data < ?)"),
             {dayStart(date), store, dayStart(date), dayStart(date.addDays(1))});
    t.commit();
}
