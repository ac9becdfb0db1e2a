#include "core/TdmDataAccess.h"

#include "core/Money.h"
#include "core/Tconexao.h"

#include <QVariant>

namespace {
TdmDataAccess*& current()
{
    static TdmDataAccess* m = nullptr;
    return m;
}
} // namespace

TdmDataAccess::TdmDataAccess(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmDataAccess"));
    // the connections are set by the connection object's Connect
    if (QSqlDatabase::contains(Tconexao::mainConnectionName()))
        db::close(Tconexao::mainConnectionName());
    current() = this;
}

TdmDataAccess::~TdmDataAccess()
{
    if (current() == this)
        current() = nullptr;
}

TdmDataAccess* TdmDataAccess::instance()
{
    return current();
}

QSqlDatabase TdmDataAccess::Conexao_ADO() const
{
    return db::connection(Tconexao::mainConnectionName());
}

QSqlDatabase TdmDataAccess::dbLocal() const
{
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return QSqlDatabase();
    return db::connection(Tconexao::localConnectionName());
}

QString TdmDataAccess::GetCompanyName(int kind, const QString& companyCode)
{
    const QString column = kind == 1 ? QStringLiteral("Nomfan") : QStringLiteral("Razsoc");
    const QVariant v = db::scalar(Conexao_ADO(), QStringLiteral("Select ") + column
                                                     + QStringLiteral(" as Dado from empresas Where codemp=?"),
                                  {companyCode});
    return v.isNull() ? QString() : v.toString();
}

TdmAuxiliares::TdmAuxiliares(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmAuxiliares"));
}

int TdmAuxiliares::NextPriceTableId()
{
    const QVariant v = db::scalar(db::connection(Tconexao::mainConnectionName()),
                                  QStringLiteral("Select Max(idTabela) as idTabela from tbTabelaPreco"));
    return v.isNull() ? 1 : v.toInt() + 1;
}

void TdmAuxiliares::AtualizarTEF(bool flag, int creditType)
{
    db::exec(db::connection(Tconexao::mainConnectionName()), QStringLiteral("update Operac set TEF=? Where codtip=?"),
             {flag, creditType});
}

void TdmAuxiliares::tbTabPrecoBeforePost(PriceTableRow& row)
{
    row.nomeTabela = row.nomeTabela.toUpper();
    if (row.idTabela.isNull() || row.idTabela.toString().trimmed().isEmpty() || row.idTabela.toInt() == 0)
        row.idTabela = NextPriceTableId();
    if (row.SenhaTabela.isNull())
        row.SenhaTabela = false;
    if (row.MargemTabela.isNull())
        row.MargemTabela = QVariant::fromValue(Money());
}
