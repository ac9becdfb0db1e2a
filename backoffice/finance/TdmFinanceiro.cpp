#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TdtmSistema.h"

#include <QSqlRecord>

TdmFinanceiro::TdmFinanceiro(TNucleo& nucleo) : m_nucleo(nucleo) {}

void TdmFinanceiro::UpdateAllDaysLate()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString today = x.currentDate();
    const QString horizon = x.addDays(today, QStringLiteral("3650"));
    const QString sinceDue = x.daysBetween(QStringLiteral("Venc"), today);
    const QString sincePaid = x.daysBetween(QStringLiteral("Dtapag"), today);
    db::Transaction t(d);
    // open, part-paid
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" where Vlrpag > 0 and ") + x.dateOf(QStringLiteral("Venc")) + QStringLiteral(" <= ")
                    + horizon + QStringLiteral(" and Status = 0"));
    // open, part-paid after the due date: from the last receipt, never below 0
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = (case when ") + sincePaid + QStringLiteral(" < 0 then 0 else ")
                    + sincePaid + QStringLiteral(" end) where Vlrpag > 0 and Status = 0 and ")
                    + x.dateOf(QStringLiteral("Venc")) + QStringLiteral(" <= ") + horizon
                    + QStringLiteral(" and Dtapag > Venc"));
    // open, unpaid
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ") + sinceDue
                    + QStringLiteral(" where coalesce(Vlrpag, 0) <= 0 and ") + x.dateOf(QStringLiteral("Venc"))
                    + QStringLiteral(" <= ") + horizon + QStringLiteral(" and Status = 0"));
    // settled
    db::exec(d, QStringLiteral("update tbcontas01 set DiasAtrazo = ")
                    + x.daysBetween(QStringLiteral("Venc"), QStringLiteral("Dtapag")) + QStringLiteral(" where Status = 1"));
    t.commit();
}

Money TdmFinanceiro::RateOf(Money value, Money rate, int64_t divisor)
{
    // value and rate carry four decimals each: the product / divisor in cents
    // is value.raw x rate.raw / (divisor x 10^6)
    const __int128 n = static_cast<__int128>(value.raw()) * rate.raw();
    const __int128 den = static_cast<__int128>(divisor) * 1000000;
    __int128 q = n / den;
    const __int128 r = n % den;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= den)
        q += (n < 0) ? -1 : 1;
    return Money::fromCents(static_cast<int64_t>(q));
}

void TdmFinanceiro::UpdateReceivableCharges()
{
    Tparametro& p = m_nucleo.parametro();
    const Money interest = p.GetWJXTaxaPadraoparaRecebimentos();
    const Money fine = p.GetWJXTaxaMultaParaRecebimentos();
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    if (interest.isPositive()) {
        const auto rows = db::fetchAll(
            d, QStringLiteral("select c1.idxcr1, c1.Valor, c1.DiasAtrazo from tbContas01 c1 "
                              "left join tbContas00 c0 on (c0.idxcr0 = c1.idxcr0) "
                              "left join Operac o on (o.CODOPE = c0.Codope) "
                              "left join Tipcrd t on (t.CODTIP = o.CODTIP) "
                              "where c1.DiasAtrazo > 0 and c1.Status = 0 and coalesce(c1.Vlrpag, 0) <= 0 and t.calcularJuros = 1"));
        db::Prepared upd(d, QStringLiteral("update tbContas01 set TotJuros = ? where idxcr1 = ?"));
        for (const QSqlRecord& r : rows) {
            const Money daily = RateOf(Money::fromDb(r.value(1)), interest, 3000);
            upd.exec({QVariant::fromValue(daily * r.value(2).toLongLong()), r.value(0)});
        }
    }
    if (fine.isPositive()) {
        const auto rows = db::fetchAll(d, QStringLiteral("select idxcr1, Valor from tbContas01 where DiasAtrazo > 0 and Status = 0 "
                                                         "and coalesce(Vlrpag, 0) <= 0"));
        db::Prepared upd(d, QStringLiteral("update tbContas01 set Protesto = ? where idxcr1 = ?"));
        for (const QSqlRecord& r : rows)
            upd.exec({QVariant::fromValue(RateOf(Money::fromDb(r.value(1)), fine, 100)), r.value(0)});
    }
    const auto rows = db::fetchAll(d, QStringLiteral("select idxcr1, Valor, Desconto, TotJuros, Protesto, Vlrpag from tbContas01 "
                                                     "where Status = 0 and coalesce(Vlrpag, 0) <= 0"));
    db::Prepared upd(d, QStringLiteral("update tbContas01 set Saldo = ? where idxcr1 = ?"));
    for (const QSqlRecord& r : rows) {
        const Money saldo = Money::fromDb(r.value(1)) - Money::fromDb(r.value(2)) + Money::fromDb(r.value(3))
            + Money::fromDb(r.value(4)) - Money::fromDb(r.value(5));
        upd.exec({QVariant::fromValue(saldo.round2()), r.value(0)});
    }
    t.commit();
}

void TdmFinanceiro::DeleteDocumentReceivables(QSqlDatabase d, const QString& store, const QString& number, const QString& auditText,
                                              const QString& system, const QString& user, const QDateTime& date)
{
    const db::Dialect x = db::Dialect::of(d);
    const QString sameDay = x.isPostgres() ? QStringLiteral(" = ?") : QStringLiteral(") = julianday(?)");
    const QString on = [&](const QString& column) {
        return x.isPostgres() ? column + sameDay : QStringLiteral("julianday(") + column + sameDay;
    }(QStringLiteral("Dtanfi"));
    const QString issued = x.isPostgres() ? QStringLiteral("dtEmissao = ?") : QStringLiteral("julianday(dtEmissao) = julianday(?)");
    const QString company = QStringLiteral("00") + store;
    db::Transaction t(d);
    db::exec(d, QStringLiteral("DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND ") + on, {number, store, date});
    db::exec(d,
             QStringLiteral("DELETE FROM tbContas01 WHERE idxcr0 IN (SELECT idxcr0 FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ")
                 + issued + QStringLiteral(")"),
             {company, number, date});
    db::exec(d, QStringLiteral("DELETE FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ") + issued, {company, number, date});
    t.commit();
    TdtmSistema(m_nucleo).WriteSystemLog(system, user, auditText);
}

int TdmFinanceiro::CountCompanyFinanceRows(QSqlDatabase d, const QString& company)
{
    return db::scalar(d, QStringLiteral("SELECT (SELECT COUNT(*) FROM Duppag WHERE CODEMP = ?) "
                                        "+ (SELECT COUNT(*) FROM tbContas01 WHERE Codemp = ?) "
                                        "+ (SELECT COUNT(*) FROM tbMovCaixaEmpresa WHERE Codemp = ?)"),
                      {company, company, company})
        .toInt();
}
