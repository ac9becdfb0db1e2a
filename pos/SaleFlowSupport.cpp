/*
 * Readies a till session's work tables before the sale screen is used, and turns a failure in
 * those steps into one error text for the operator. Adoption of stranded lines comes before the
 * cart is opened, so the rows loaded already include them; payments and titles follow for the same
 * terminal and session. The first exception skips the remaining steps.
 */
#include "pos/SaleFlowSupport.h"

#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"

#include <exception>

namespace saleflow {

QString WorkTablesFailureText(const QString& error)
{
    const QString lfcr = QStringLiteral("\n\r");
    return QStringLiteral("ERRO DE INICIALIZAÇÃO !!!") + lfcr + QStringLiteral(" ") + lfcr
        + QStringLiteral("OCORREU UM ERRO NA TENTATIVA DE CONEXÃO") + lfcr + QStringLiteral("AS TABELAS TEMPORÁRIAS") + lfcr
        + QStringLiteral(" ") + lfcr + QStringLiteral("ERRO: ") + error + QStringLiteral("\r\n") + QStringLiteral(" ") + lfcr
        + QStringLiteral("EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO");
}

bool OpenWorkTables(TNucleo& nucleo, Tdm2& carts, TdtmVenda& venda, const QString& terminal, const QString& session)
{
    QString failure;
    try {
        // the lines left by till sessions of the terminal whose program is
        // gone come into this session; a till still running keeps its own
        carts.AdoptTerminalSessions(terminal, session, QStringLiteral("ECF"));
        carts.OpenCartLines(terminal, session);
        venda.OpenSessionPayments(terminal, session);
        venda.OpenSessionTitles(terminal, session);
        return true;
    } catch (const std::exception& e) {
        failure = db::failureText(e);
    }
    // Reached only after an exception. The box comes before the termination request so that the
    // error can still be read, and the caller has to stop on false because control does return to
    // it.
    prompts::error(WorkTablesFailureText(failure), Tmsn::defaultCaption());
    nucleo.RequestTermination();
    return false;
}

} // namespace saleflow
