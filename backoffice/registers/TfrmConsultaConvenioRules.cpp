/*
 * Loads one customer's agreement instalments and works out how much of the agreement limit is left
 * on a billing date. FormShow fills the row list, takes the limit from its first row and sums the
 * instalments due on that date; the text methods then format the stored totals. CustomerCode has
 * to be set before FormShow is called, and the totals keep their values until its next call.
 */
#include "backoffice/registers/TfrmConsultaConvenioRules.h"

#include "backoffice/general/CurrentSale.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace {

// Agreement payments of issued, not cancelled coupon sales, with the
// document's receivable instalments of that payment form.
const QString kAgreementSales =
    u" FROM Notven N INNER JOIN Notven3 P ON (P.Numnfi = N.Numnfi AND P.Dtanfi = N.Dtanfi AND P.Codloj = N.Codloj) "
    u"INNER JOIN Operac O ON (O.Codope = P.Codope) INNER JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
    u"INNER JOIN tbContasReceber R ON (R.Numnfi = N.Numnfi AND R.Dtanfi = N.Dtanfi AND R.Codloj = N.Codloj AND R.codope = P.Codope) "
    u"WHERE N.Status = 1 AND coalesce(N.Cancelado, 0) = 0 AND N.Cupom = 1 AND T.TipConv = 1 AND P.Codcli = ?"_s;

QString rs(const Money& m)
{
    return u"R$ "_s + m.format(u"###,##0.00");
}

} // namespace

TfrmConsultaConvenioRules::TfrmConsultaConvenioRules(TNucleo& nucleo) : m_nucleo(nucleo) {}

int TfrmConsultaConvenioRules::FormShow()
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // Cleared before the query, so an empty result leaves zero totals and not those of the
    // customer loaded before.
    m_limit = m_purchases = Money();
    prompts::responder().showWait(u"Aguarde, pesquisando..."_s);
    // kAgreementSales holds " WHERE " once, and the customer joins are spliced in there on a copy,
    // so this list and the sum below share their conditions. A second " WHERE " in the constant
    // would receive the joins too and break the SQL.
    m_list.rows = db::fetchAll(d,
                               u"SELECT DISTINCT A.Nomcli AS nomass, A.Desconto AS desconto, C.Nomcli AS nomcli, C.Codcli AS codcli, "
                               u"C.CodAss AS codass, C.Codmat AS codmat, N.Codloj AS Codloj, N.Numnfi AS numnfi, N.Dtanfi AS dtanfi, "
                               u"P.Numreq AS numreq, R.valparc AS Vlrpag, R.dtavct AS Dataven, A.DescAuto AS DescAuto, C.Limite AS Limite"_s
                                   + QString(kAgreementSales).replace(u" WHERE "_s, u" INNER JOIN Clientes C ON (C.Codcli = P.Codcli) "
                                                                                  u"LEFT JOIN Clientes A ON (A.Codcli = C.CodAss) WHERE "_s)
                                   + u" ORDER BY N.Dtanfi, N.Numnfi"_s,
                               {CustomerCode});
    m_list.first();
    if (m_list.isEmpty()) {
        prompts::responder().closeWait();
        prompts::info(u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s, u"Informação"_s);
        return 0;
    }
    // Text that does not parse as dd/MM/yyyy gives an invalid QDate, and the purchases then stay
    // at zero.
    const QDate billing = billingDate.isValid() ? billingDate : QDate::fromString(currentSale().FirstDueDate, u"dd/MM/yyyy"_s);
    // The query is bound to one customer code, so the first row's limit serves for the whole list.
    m_limit = Money::fromDb(m_list.value(u"Limite"_s));
    // no billing date yet (no customer chosen): nothing falls due on it
    if (billing.isValid()) {
        // The customer code is bound ahead of the day's bounds because its placeholder comes first
        // in the SQL.
        m_purchases = Money::fromDb(db::scalar(
            d, u"SELECT sum(R.valparc) AS TotFatura"_s + kAgreementSales + u" AND "_s + db::inRange(u"R.dtavct"_s),
            QVariantList{CustomerCode} + db::wholeDay(billing)));
    }
    prompts::responder().closeWait();
    return m_list.count();
}

QString TfrmConsultaConvenioRules::limitText() const { return rs(m_limit); }
QString TfrmConsultaConvenioRules::purchasesText() const { return rs(m_purchases); }
QString TfrmConsultaConvenioRules::availableText() const { return rs(available()); }
