#include "core/TDmCaixa.h"

#include "core/Counters.h"
#include "core/Db.h"

#include <stdexcept>

namespace {
using D = const db::Dialect&;

QString tenDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}
} // namespace

TDmCaixa::TDmCaixa(QObject* parent)
    : DataModule(QStringLiteral("dmCaixa"), parent)
{
    // the datasets of the ODBC path read the main connection
    const QString m = mainConnection();
    const QString l = localConnection();
    auto q = [&](const char* name, const QString& connection, const char* sql) {
        add(Dataset(QString::fromUtf8(name), connection, QString::fromUtf8(sql)));
    };
    auto qd = [&](const char* name, Dataset::SqlText sql) { add(Dataset(QString::fromUtf8(name), m, std::move(sql))); };
    auto sp = [&](const char* name, const char* routine) {
        add(Dataset::procedure(QString::fromUtf8(name), m, QString::fromUtf8(routine)));
    };

    q("QFormPag", m, "Select * From NotVen3 Where NumNfi = :NumNota");
    q("QMarcaCupom", m, "Update NotVen Set Cupom = 1 Where NumNfi = :NumBoleto");
    q("QPesOpeVend", m, "Select * From NotVen3 Where NumNfi = :NumBoleto");
    // a work table of the oldest databases, removed by the schema update
    q("QTemP_Cli", m, "Select Distinct * From Temp_Cli Where Descri Like :Nome ");
    // routines of the oldest databases, removed by the schema update: they
    // fail when opened on a current database
    sp("Sp_Param_Cli", "Sp_Param_Clientes");
    sp("QInser_Dados_Cli", "Sp_Insert_Clientes_Notas");
    sp("QPesPagCupom", "Sp_Pesq_PagCupom");
    q("QOperac", m, "select * from OPERAC");
    q("QTipoCred", m, "select  *  from  tipcrd");
    q("QSeFormPgde", m,
      "Select * From  TipCrd Inner join Operac On TipCrd.CodTip = Operac.CodTip Where Operac.CodOpe = :CodFormaPag  ");
    qd("TBancos", [](D d) { return QStringLiteral("Select * from Bancos order by ") + d.ciOrder(QStringLiteral("Desban")); });
    // the local work database
    q("qrDeletaItem", l, "Delete from Orc2 Where Itens=:Nr_Item");
    q("qrFindItem", l, "Select * from Orc2 where Itens=:Nr_Item");
    q("qrAchaUnd", l, "Select Codund from tbUnd Where UND=:Und");
    // a document's payments and header
    q("qrSomaPag", m, "Select Sum(Vlrpag) as Total from Notven3 where Numnfi=:ID_Nota and Dtanfi=:Data and Codloj=:Loja");
    q("qrUpdNotven", m,
      "Update Notven set Vlrnfi=:Vlrnfi, Descon=:Descon Where Numnfi=:Nota and Codloj=:Loja and Dtanfi=:Data and Status=:Status");
    q("QContas", m, "Select *  From TbContas01 where Numtit = :NumNfi order by NumParc ");
    q("qrPagamentos", m, "Select * from Notven3 where Numnfi=:ID_Nota and Dtanfi=:Data and Codloj=:Loja");
    q("qrUltimoTitulo", m, "Select Max(Numtit) as Ultimo from tbContas00");
    q("qrCancel_Venda", m, "Update Notven set Cancelado=0 Where Numnfi=:Nota and Dtanfi=:Data and codloj=:Loja and Status=1");
    // one row per item of a document: header, item, payment and customer
    sp("TPedido", "Sp_Ver_Pedido");
}

void TDmCaixa::QInseriForPag(const PaymentLine& p)
{
    if (p.Loja.trimmed().isEmpty())
        throw std::invalid_argument("forma de pagamento sem loja: documento " + p.NumBoleto.toStdString());
    db::exec(db::connection(mainConnection()),
             QStringLiteral("insert into NotVen3 (NumnFi, DtanFi, CodOpe, VlrPag, Troco, QtdPrc, NumDia, Codloj, Item) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {p.NumBoleto, p.DtdanFis, p.CodFormPag, QVariant::fromValue(p.ValorPag), QVariant::fromValue(p.Troc), p.Qtde, p.NumDia,
              p.Loja, p.Item});
}

TDmCaixa::TitleKey TDmCaixa::qrInstbContas00(const ReceivableTitle& t)
{
    QSqlDatabase c = db::connection(mainConnection());
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction tx(c);
    counters::lock(c, QStringLiteral("tbContas00"));
    TitleKey key;
    key.idxcr0 = db::scalar(c, QStringLiteral("select Coalesce(Max(idxcr0), 0) from tbContas00")).toInt() + 1;
    key.Numtit = t.Numtit.trimmed();
    if (key.Numtit.isEmpty())
        key.Numtit = tenDigits(
            db::scalar(c, QStringLiteral("select Coalesce(Max(") + d.digitsAsInteger(QStringLiteral("Numtit")) + QStringLiteral("), 0) from tbContas00"))
                .toLongLong()
            + 1);
    db::exec(c,
             QStringLiteral("insert into tbContas00 (idxcr0, Numtit, Codcli, Codcre, Codemp, Codope, dtEmissao, dtVenc, qtdParc, Numlot, "
                            "Vlrtit, Vlrdes, VlrTot, VlrComissao, Status, Codban, dtEminota, Agencia, Conta) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {key.idxcr0, key.Numtit, t.Codcli, t.Codcre, t.Codemp, t.Codope, t.dtEmissao, t.dtVenc, t.qtdParc, t.Numlot,
              QVariant::fromValue(t.Vlrtit), QVariant::fromValue(t.Vlrdes), QVariant::fromValue(t.VlrTot), QVariant::fromValue(t.Comissao),
              t.Status, t.Codban, t.dtEminota, t.Agencia, t.Conta});
    tx.commit();
    return key;
}

int TDmCaixa::qrInstbContas01(const ReceivableInstalment& p)
{
    QSqlDatabase c = db::connection(mainConnection());
    db::Transaction tx(c);
    counters::lock(c, QStringLiteral("tbContas00"));
    const int idxcr1 = db::scalar(c, QStringLiteral("select Coalesce(Max(idxcr1), 0) from tbContas01")).toInt() + 1;
    const QVariant idxcr0 = db::scalar(c, QStringLiteral("select Max(idxcr0) from tbContas00 where Numtit = ?"), {p.Numtit});
    db::exec(c,
             QStringLiteral("insert into tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, Numparc, Codcre, Venc, Valor, Status, NumLote) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {idxcr1, idxcr0, p.Numtit, p.Codcli, p.Codemp, p.Numparc, p.Codcre, p.Venc, QVariant::fromValue(p.Valor), p.Status,
              p.NumLote});
    tx.commit();
    return idxcr1;
}

int TDmCaixa::qrFaturaNota(const QString& numnfi, const QDateTime& dtanfi, const QString& codloj)
{
    QSqlDatabase c = db::connection(mainConnection());
    const QString sameDate = QStringLiteral("Dtanfi = ?");
    db::Transaction tx(c);
    db::exec(c, QStringLiteral("update Notven set Faturado = 1 where Numnfi = ? and ") + sameDate + QStringLiteral(" and Codloj = ? and Status = 1"),
             {numnfi, dtanfi, codloj});
    const int lines = db::execAffected(c,
                                       QStringLiteral("update tbContasReceber set Faturado = 1 where Numnfi = ? and ") + sameDate
                                           + QStringLiteral(" and Codloj = ? and Coalesce(Faturado, 0) = 0"),
                                       {numnfi, dtanfi, codloj});
    tx.commit();
    return lines;
}
