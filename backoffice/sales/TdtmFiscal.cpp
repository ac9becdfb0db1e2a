#include "backoffice/sales/TdtmFiscal.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

TdtmFiscal::TdtmFiscal(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdtmFiscal::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void TdtmFiscal::GetStoreCnpj(const QString& store, QString& cnpj)
{
    try {
        const QVariant v = db::scalar(connection(), QStringLiteral("SELECT codcgc FROM Empresas WHERE Codemp = ?"), {QStringLiteral("00") + store});
        cnpj = v.isNull() ? QString() : v.toString();
    } catch (const db::Error&) {
        cnpj.clear();
    }
}

bool TdtmFiscal::SimplesRatesMissing(const QString& company, int year, int month)
{
    return db::scalar(connection(), QStringLiteral("SELECT COUNT(*) FROM tbFiscalAliqSimplesNacional WHERE CODEMP = ? AND ANO = ? AND MES = ?"),
                      {company, year, month})
               .toLongLong()
           == 0;
}

Money TdtmFiscal::rate(const QString& company, int year, int month, bool withIcms)
{
    const auto r = db::fetchOne(connection(),
                                QStringLiteral("SELECT coalesce(IRPJ, 0) + coalesce(CSLL, 0) + coalesce(COFINS, 0) + coalesce(PIS, 0) + "
                                               "coalesce(CPP, 0), coalesce(ICMS, 0) FROM tbFiscalAliqSimplesNacional "
                                               "WHERE CODEMP = ? AND ANO = ? AND MES = ?"),
                                {company, year, month});
    if (!r)
        throw db::Error(QStringLiteral("Composição de Aliquotas Simples Nacional não cadastrada: Loja: ") + company + QStringLiteral(" Ano: ")
                        + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    const Money parts = Money::fromDb(r->value(0));
    return withIcms ? parts + Money::fromDb(r->value(1)) : parts;
}

Money TdtmFiscal::GetSimplesRateWithoutIcms(const QString& company, int year, int month) { return rate(company, year, month, false); }
Money TdtmFiscal::GetSimplesRateWithIcms(const QString& company, int year, int month) { return rate(company, year, month, true); }

int TdtmFiscal::InsertSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                                   Money cpp, Money icms, const QString& system, const QString& user)
{
    QSqlDatabase d = connection();
    int rows = 0;
    {
        db::Transaction t(d);
        counters::lock(d, QStringLiteral("tbFiscalAliqSimplesNacional"),
                       company + QLatin1Char('|') + QString::number(year) + QLatin1Char('|') + QString::number(month));
        if (!SimplesRatesMissing(company, year, month))
            return 0;
        rows = db::execAffected(d,
                                QStringLiteral("INSERT INTO tbFiscalAliqSimplesNacional (CODEMP, ANO, MES, IRPJ, CSLL, COFINS, PIS, CPP, ICMS) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {company, year, month, QVariant::fromValue(irpj), QVariant::fromValue(csll), QVariant::fromValue(cofins),
                                 QVariant::fromValue(pis), QVariant::fromValue(cpp), QVariant::fromValue(icms)});
        t.commit();
    }
    TdtmSistema(m_nucleo).WriteSystemLog(system, user,
                                         QStringLiteral("Inserindo composição de Aliquotas Simples Nacional: Loja: ") + company
                                             + QStringLiteral(" Ano: ") + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    return rows;
}

int TdtmFiscal::UpdateSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                                   Money cpp, Money icms, const QString& system, const QString& user)
{
    const int rows = db::execAffected(connection(),
                                      QStringLiteral("UPDATE tbFiscalAliqSimplesNacional SET IRPJ = ?, CSLL = ?, COFINS = ?, PIS = ?, CPP = ?, "
                                                     "ICMS = ? WHERE CODEMP = ? AND MES = ? AND ANO = ?"),
                                      {QVariant::fromValue(irpj), QVariant::fromValue(csll), QVariant::fromValue(cofins),
                                       QVariant::fromValue(pis), QVariant::fromValue(cpp), QVariant::fromValue(icms), company, month, year});
    TdtmSistema(m_nucleo).WriteSystemLog(system, user,
                                         QStringLiteral("Atualizando composição de Aliquotas Simples Nacional: Loja: ") + company
                                             + QStringLiteral(" Ano: ") + QString::number(year) + QStringLiteral(" Mês: ") + QString::number(month));
    return rows;
}
