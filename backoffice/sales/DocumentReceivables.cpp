/*
 * Writes, removes and checks the instalment plan and receivable titles of a sale document, which
 * is identified by number, store and issue date. Work shared with other callers goes to the schema
 * procedures, while the deletions and the settled check run their SQL here. The class keeps no
 * data of its own: the single-step methods take the connection from the nucleus, and the full
 * deletion works on the one its caller passes.
 */
#include "backoffice/sales/DocumentReceivables.h"

#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/StepTransaction.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

DocumentReceivables::DocumentReceivables(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase DocumentReceivables::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void DocumentReceivables::InsertSaleInstallment(const SaleInstallment& i) { schema::procedures::insertSaleInstalment(connection(), i); }

void DocumentReceivables::DeleteSaleInstallments(const QString& number, const QString& store, const QDateTime& date)
{
    QSqlDatabase d = connection();
    // The date is compared for equality, so the caller must pass the issue moment exactly as the
    // plan rows hold it, time included.
    db::exec(d,
             QStringLiteral("DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"),
             {number, store, date});
}

void DocumentReceivables::GenerateReceivableTitleFromDocument(const QString& store, const QString& number, const QDateTime& date,
                                                          const QString& paymentForm)
{
    schema::procedures::generateReceivableTitle(connection(), store, number, date, paymentForm);
}

void DocumentReceivables::DeleteDocumentReceivables(QSqlDatabase d, const QString& store, const QString& number, const QString& auditText,
                                                const QString& system, const QString& user, const QDateTime& date)
{
    const QString issued = QStringLiteral("dtEmissao = ?");
    // The titles carry a company code instead of the store: store "01" becomes company "0001".
    const QString company = QStringLiteral("00") + store;
    db::StepTransaction t(d);
    db::runKept(d, QStringLiteral("DELETE FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"), {number, store, date});
    // Instalments go before their titles, because the subselect finds them through tbContas00;
    // with the titles deleted first it would match nothing and the instalments would stay behind.
    db::runKept(d,
                QStringLiteral("DELETE FROM tbContas01 WHERE idxcr0 IN (SELECT idxcr0 FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ")
                    + issued + QStringLiteral(")"),
                {company, number, date});
    db::runKept(d, QStringLiteral("DELETE FROM tbContas00 WHERE Codemp = ? AND NumLote = ? AND ") + issued, {company, number, date});
    // The log is written on the same connection and before the commit, so it belongs to the same
    // step as the deletions.
    TdtmSistema(m_nucleo).WriteSystemLog(d, system, user, auditText);
    t.commit();
}

bool DocumentReceivables::IsDocumentInstallmentSettled(const QString& store, const QString& number, const QDateTime& date,
                                                   const QString& paymentForm)
{
    // Plan rows have no key to their instalments, so the match is by number, customer, instalment
    // and value together. One hit answers the question, hence LIMIT 1 and a test for presence
    // alone.
    return db::fetchOne(connection(),
                        QStringLiteral("SELECT c.idxcr1 FROM tbContasReceber cr JOIN tbContas01 c ON (c.NumLote = cr.Numnfi "
                                       "AND c.Codcli = cr.Codcli AND c.NumParc = cr.numparc AND c.Valor = cr.valparc) "
                                       "WHERE cr.Codloj = ? AND cr.Dtanfi = ? AND cr.Numnfi = ? AND cr.Codope = ? AND c.Status = 1 LIMIT 1"),
                        {store, date, number, paymentForm})
        .has_value();
}
