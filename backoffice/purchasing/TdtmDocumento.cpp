#include "backoffice/purchasing/TdtmDocumento.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace {

// The plan's key, the bare date column within the day.
const QString kPlanKey = u"p.idEmpresa = ? AND p.idDoc = ? AND p.tpDoc = ? AND p.dtDoc >= ? AND p.dtDoc < ?"_s;

QVariantList keyOf(const TdtmDocumento::PlanKey& k)
{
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
