/*
 * Keeps the instalment rows of one purchase document in tbPagtoCompra and turns them into payables
 * in Duppag. The statements that look a plan up share one key text, whose placeholders keyOf
 * fills, so the two must agree in order. OpenPaymentPlan loads the rows that qryPagtoCompra hands
 * out; appending and deleting reload them after their commit, while MarkPlanBilled and
 * GeneratePayables leave the loaded rows as they were. A payable carries no reference to its
 * instalment: the two are matched by title, billed company, supplier and due date.
 */
#include "backoffice/purchasing/TdtmDocumento.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Db.h"
#include "core/TdtmSistema.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace {

// The plan's key, the bare date column within the day.
const QString kPlanKey = u"p.idEmpresa = ? AND p.idDoc = ? AND p.tpDoc = ? AND p.dtDoc >= ? AND p.dtDoc < ?"_s;

QVariantList keyOf(const TdtmDocumento::PlanKey& k)
{
    // The time of day is dropped: 8 January 14:30 becomes the range from 8 January 00:00 up to,
    // but not including, 9 January 00:00, so a row is found whatever time its dtDoc holds.
    const QDateTime day = k.date.date().startOfDay();
    return {k.company, k.number, k.kind, day, day.addDays(1)};
}

} // namespace

TdtmDocumento::TdtmDocumento(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdtmDocumento::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

bool TdtmDocumento::OpenPaymentPlan(const PlanKey& k)
{
    m_plan = db::fetchAll(connection(), u"SELECT p.* FROM tbPagtoCompra p WHERE "_s + kPlanKey + u" ORDER BY p.Parcela"_s, keyOf(k));
    return !m_plan.isEmpty();
}

QString TdtmDocumento::ListAuthorisedTitles(const PlanKey& k)
{
    // An instalment whose title or due date has since changed in Duppag no longer joins and is not
    // listed.
    const QList<QSqlRecord> rows = db::fetchAll(
        connection(),
        u"SELECT p.idCobranca, p.Titulo, p.NotaFiscal, p.dtVencimento, p.valorTitulo FROM tbPagtoCompra p INNER JOIN Duppag d "
        "ON d.NUMDPL = p.Titulo AND d.CODEMP = p.idCobranca AND d.CODFAB = p.idFornecedor AND d.DTAVCT = p.dtVencimento "
        "WHERE d.autorizado = 1 AND "_s
            + kPlanKey + u" ORDER BY p.Parcela"_s,
        keyOf(k));
    if (rows.isEmpty())
        return {};
    QString text = u"TÍTULOS AUTORIZADOS NO CONTAS A PAGAR:"_s;
    // The values are read by position, so the order of the SELECT's columns is part of this text.
    for (const QSqlRecord& r : rows)
        text += u"\r\n Empresa: "_s + r.value(0).toString() + u"; Titulo: "_s + r.value(1).toString() + u"; Nota Fiscal: "_s
                + r.value(2).toString() + u"; Data de Vencimento: "_s + db::toDate(r.value(3)).toString(u"dd/MM/yyyy"_s)
                + u"; Valor do Título: "_s + Money::fromDb(r.value(4)).format(u"####0.00");
    return text;
}

Money TdtmDocumento::PlanTotal(const PlanKey& k)
{
    return Money::fromDb(db::scalar(connection(), u"SELECT SUM(p.valorTitulo) FROM tbPagtoCompra p WHERE "_s + kPlanKey, keyOf(k)));
}

void TdtmDocumento::audit(const QString& system, const QString& user, const QString& operation)
{
    // Written on the module's connection, so that the log row stands or falls with the change
    // whose transaction is open.
    TdtmSistema(m_nucleo).WriteSystemLog(connection(), system, user, operation);
}

void TdtmDocumento::AppendInstalment(const PlanKey& k, const Instalment& i, const QString& system, const QString& user,
                                     const QString& operation)
{
    QSqlDatabase d = connection();
    {
        db::Transaction tx(d);
        const QVariantList key = keyOf(k);
        // Looked up before the insert so that a repeated number gives the user a readable message;
        // the throw leaves the block before the commit.
        if (db::scalar(d, u"SELECT COUNT(*) FROM tbPagtoCompra p WHERE "_s + kPlanKey + u" AND p.Parcela = ?"_s,
                       key + QVariantList{i.number})
                .toInt()
            > 0)
            throw std::runtime_error(QStringLiteral("A parcela %1 já está registrada neste pagamento.").arg(i.number).toStdString());
        // Only the instalment's value is rounded to two decimals here. The document date goes in
        // with its time, which the day range of keyOf still finds.
        db::exec(d,
                 u"INSERT INTO tbPagtoCompra (idEmpresa, idCobranca, idFornecedor, idDoc, dtDoc, tpDoc, tpCobranca, idBanco, Titulo, "
                 "NotaFiscal, Parcela, totalParcelas, dtEmissao, dtVencimento, valorTitulo, valorJuros, valorCartorio, valorDesconto, "
                 "Status, Contabil, Faturado, PlanoConta, Observacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {k.company, i.billedCompany, i.supplier, k.number, k.date, k.kind, i.chargeType, i.bank, i.title, i.invoice, i.number,
                  i.count, i.issueDate, i.dueDate, i.value.round2().toDb(), i.interest.toDb(), i.notaryCosts.toDb(),
                  i.discount.toDb(), i.paid ? 1 : 0, i.accounting ? 1 : 0, i.billed ? 1 : 0, i.account, i.observation});
        audit(system, user, operation);
        tx.commit();
    }
    OpenPaymentPlan(k);
}

bool TdtmDocumento::HasBilledInstalments(const PlanKey& k)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM tbPagtoCompra p WHERE p.Faturado = 1 AND "_s + kPlanKey, keyOf(k)).toInt() > 0;
}

void TdtmDocumento::MarkPlanBilled(const PlanKey& k)
{
    // the bare columns of the key (an UPDATE names no alias)
    QString where = kPlanKey;
    where.remove(u"p."_s);
    // NULL counts as not billed, and rows already marked are left alone, so a repeated call
    // changes nothing.
    db::exec(connection(), u"UPDATE tbPagtoCompra SET Faturado = 1 WHERE (Faturado = 0 OR Faturado IS NULL) AND "_s + where, keyOf(k));
}

void TdtmDocumento::GeneratePayables(const PlanKey& k, const QString& system, const QString& user)
{
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    // Billed instalments are skipped, so a second run creates no titles, even when
    // DeletePlanPayables has removed the first ones in between.
    const QList<QSqlRecord> rows = db::fetchAll(
        d, u"SELECT p.* FROM tbPagtoCompra p WHERE (p.Faturado = 0 OR p.Faturado IS NULL) AND "_s + kPlanKey + u" ORDER BY p.Parcela"_s,
        keyOf(k));
    TdmFinanceiro finance(m_nucleo);
    const auto money = [](const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); };
    for (const QSqlRecord& r : rows) {
        TdmFinanceiro::PayableTitle t;
        // The title belongs to the billed company, which can differ from the note's own company in
        // the key.
        t.company = r.value(u"idCobranca"_s).toString();
        t.supplier = r.value(u"idFornecedor"_s).toString();
        t.bank = r.value(u"idBanco"_s).toString();
        t.titleNumber = r.value(u"Titulo"_s).toString();
        t.noteNumber = r.value(u"NotaFiscal"_s).toString();
        t.observation = r.value(u"Observacao"_s).toString();
        t.chargeType = r.value(u"tpCobranca"_s).toString();
        t.account = r.value(u"PlanoConta"_s).toString();
        t.issueDate = db::toDate(r.value(u"dtEmissao"_s));
        t.dueDate = db::toDate(r.value(u"dtVencimento"_s));
        t.value = money(r.value(u"valorTitulo"_s));
        t.interest = money(r.value(u"valorJuros"_s));
        t.notaryCosts = money(r.value(u"valorCartorio"_s));
        t.discount = money(r.value(u"valorDesconto"_s));
        t.paid = r.value(u"Status"_s).toInt() != 0;
        t.accounting = r.value(u"Contabil"_s).toInt() != 0;
        finance.InsertPayable(t, system, user);
    }
    // Marked only after the whole loop: if a title fails, the exception passes this line and the
    // commit.
    MarkPlanBilled(k);
    tx.commit();
}

void TdtmDocumento::DeletePlanPayables(const PlanKey& k, const QString& system, const QString& user, const QString& operation)
{
    QSqlDatabase d = connection();
    {
        db::Transaction tx(d);
        // Removes matching titles whether authorised or not; a caller who cares asks
        // ListAuthorisedTitles first. Faturado stays set on the instalments.
        db::exec(d,
                 u"DELETE FROM Duppag WHERE idxctp IN (SELECT d.idxctp FROM Duppag d INNER JOIN tbPagtoCompra p ON d.NUMDPL = p.Titulo "
                 "AND d.CODEMP = p.idCobranca AND d.CODFAB = p.idFornecedor AND d.DTAVCT = p.dtVencimento WHERE "_s
                     + kPlanKey + u")"_s,
                 keyOf(k));
        audit(system, user, operation);
        tx.commit();
    }
    OpenPaymentPlan(k);
}

void TdtmDocumento::DeletePaymentPlan(const PlanKey& k, const QString& system, const QString& user, const QString& operation)
{
    QSqlDatabase d = connection();
    {
        db::Transaction tx(d);
        // The payables go first because they are found through the plan's rows; once those are
        // deleted the join would match nothing.
        DeletePlanPayables(k, system, user, operation);
        // This DELETE has no alias either. In the key text "p." occurs only as the column prefix,
        // so removing it leaves the rest intact.
        QString where = kPlanKey;
        where.remove(u"p."_s);
        db::exec(d, u"DELETE FROM tbPagtoCompra WHERE "_s + where, keyOf(k));
        audit(system, user, operation);
        tx.commit();
    }
    OpenPaymentPlan(k);
}
