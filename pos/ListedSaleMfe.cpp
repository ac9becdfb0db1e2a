/*
 * Issues the electronic coupon for a sale that is already registered. The duplicate check comes
 * before anything is sent; card and debit payments follow, then the issue itself, and printing and
 * the number copy run only after a successful issue. Payments sent on the way are deleted by
 * identifier on each path that ends without a coupon.
 */
#include "pos/ListedSaleMfe.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "pos/TdtmMFE.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace mfe {

QString AlreadyIssuedText()
{
    return u"Já existe MFE associada a esta nota!"_s;
}

QString IssuedText()
{
    return u"MFE EMITIDA COM SUCESSO!"_s;
}

ListedIssue IssueListedSale(TNucleo& nucleo, TdtmMFE& mfe, const QString& number, const QString& store, const QDate& date,
                            const SaleScreenState& screen)
{
    if (mfe.SaleHasCFe(number, date))
        return ListedIssue::AlreadyIssued;
    const QDateTime day = date.startOfDay();
    const QList<QSqlRecord> order =
        nucleo.conexao()
            .CallProcedure(u"Sp_Ver_Pedido"_s, {{u"NumBoleto"_s, number}, {u"LOJA"_s, store}, {u"DATA"_s, day}, {u"ImprimirServico"_s, true}})
            .rows;
    // With no rows the total stays zero and the flow goes on; otherwise the first row alone
    // supplies it.
    const Money saleTotal = order.isEmpty() ? Money() : Money::fromDb(order.first().value(u"VLRNFI"_s));
    // every card and debit payment goes to the Integrador, and each must be
    // accepted: the first refusal ends the issue (the payments already
    // registered are dropped below). A sale paid without cards has nothing
    // to refuse.
    bool accepted = true;
    TdtmVenda sales(nucleo);
    if (sales.OpenDocumentPaymentTotalsByKind(number, day, store) >= 1) {
        const QList<QSqlRecord> kinds = sales.qrPagto().rows;
        for (const QSqlRecord& r : kinds) {
            // A kind with both codes at 0 is neither card nor debit and leaves accepted untouched.
            if (r.value(u"tipCart"_s).toInt() == 0 && r.value(u"tipDeb"_s).toInt() == 0)
                continue;
            if (!mfe.SendCardPaymentToIntegrator(number, r.value(u"TEF"_s).toInt() != 0, Money::fromDb(r.value(u"VlrPag"_s)), saleTotal,
                                                 saleTotal)) {
                accepted = false;
                break;
            }
        }
    }
    const QString identifier = mfe.BuildPaymentIdentifier(number);
    bool issued = false;
    // An exchange sale with amountDue 0 never calls IssueCFe, so it ends as NotIssued although no
    // payment was refused.
    if (accepted && (!screen.exchangeSale || screen.amountDue.isPositive()))
        issued = mfe.IssueCFe(identifier, date.toString(u"dd-MM-yyyy"_s), store, CFeRecipient{}) == IssueResult::Issued;
    if (!issued) {
        mfe.DeletePayments(identifier + u'%');
        return ListedIssue::NotIssued;
    }
    mfe.SendFiscalResponseAndPrint(store, number);
    mfe.CopyCFeNumberToSale(store, number, date);
    return ListedIssue::Issued;
}

} // namespace mfe
