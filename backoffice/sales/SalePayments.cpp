/*
 * Turns the payments and titles keyed in a terminal's session into the records of one sale
 * document. RegisterSalePayments replaces the document's payment lines and posts the customer's
 * bonus and loyalty entries. GenerateSaleTitles replaces its instalments and then raises
 * receivable titles for the forms billed automatically. Both read the session rows through
 * TdtmVenda, copy them, and work inside a transaction that is committed only at the end.
 */
#include "backoffice/sales/SalePayments.h"

#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace salepayments {

QString EmptyPaymentsText()
{
    return u"ATENÇÃO !!!\r\n \r\nARQUIVO DE REGISTRO TEMPORÁRIO DE PAGAMENTO VAZIO,\r\nINDICANDO AUSÊNCIA DE PAGAMENTOS A SEREM "
           "REGISTRADOS.\r\n \r\nPOR FAVOR ANOTE ESTA MENSAGEM E CONTATE O SUPORTE TÉCNICO."_s;
}

QString DebitText() { return u"Débito Referente a Pagamento de Compra"_s; }

bool RegisterSalePayments(TNucleo& nucleo, TdtmVenda& sales, const Registration& reg, const QString& document,
                          const QDateTime& date, const QString& store, bool force)
{
    QSqlDatabase c = sales.connection();
    sales.OpenSessionPayments(reg.terminal, reg.session);
    // the rows are copied: the ledger routines below read through the module
    const QList<QSqlRecord> payments = sales.tbPagamento().rows;
    // Checked before the transaction starts, so a refusal changes nothing. With noPaymentLines
    // set, an empty session goes on: earlier lines are still deleted when writes is true, and none
    // replace them.
    if (payments.isEmpty() && !reg.noPaymentLines) {
        prompts::warning(EmptyPaymentsText());
        return false;
    }
    // Governs only the deletion and insertion of payment lines. The bonus and loyalty entries
    // below have their own conditions and run even when this is false.
    const bool writes = reg.system == u"WJX"_s || force;
    db::Transaction t(c);
    if (writes)
        sales.DeleteDocumentPayments(store, document, date, reg.user, reg.system,
                                     u"Exclusão de pagamentos anteriores registrados no Documento:"_s + document + u";Dt:"_s
                                         + date.toString(u"dd/MM/yyyy"_s) + u";Lj:"_s + store + u" - "_s
                                         + u"Chamada através da função Registra_Pagamentos"_s);
    Tparametro& parameters = nucleo.parametro();
    const bool creditBonus = parameters.GetGeralCreditarAutomaticoTrocaDevolucao();
    // the bonus ledger takes the document as a number: the sale's, else this one
    const QString bonusDocument = reg.bonusDocument.trimmed().isEmpty() ? document : reg.bonusDocument;
    int item = 0;
    for (int i = 0; i < payments.size(); ++i) {
        const QSqlRecord& r = payments[i];
        const QString form = r.value(u"Codope"_s).toString();
        if (form.trimmed().isEmpty())
            continue;
        // Counted after the blank forms are skipped, so the numbers have no gaps: rows with a
        // form, a blank and another form give items 1 and 2.
        ++item;
        const Money amount = Money::fromDb(r.value(u"Vlrpag"_s));
        // Used for the two ledgers only; the payment line keeps the CodCli of its own row.
        const QString customer = reg.customer.isEmpty() ? r.value(u"CodCli"_s).toString() : reg.customer;
        if (writes) {
            const bool last = i == payments.size() - 1;
            sales.InsertPaymentLine(store, document, form, date, item, amount, last ? reg.change : Money(),
                                    r.value(u"Qtdprc"_s).toInt(), r.value(u"Numdia"_s).toInt(),
                                    r.value(u"Codbanco"_s).toString(), r.value(u"Agencia"_s).toString(),
                                    r.value(u"Conta"_s).toString(), r.value(u"Numdoc"_s).toString(),
                                    r.value(u"CodCli"_s).toString(), db::toDateTime(r.value(u"Dtavct"_s)));
        }
        // Dated by the server's current day, while the loyalty entry below takes the date of the
        // sale.
        if (creditBonus && sales.GetCreditTypeBonusFlag(form) != 0)
            TdmDataAccess::InsertCustomerBonus(c, parameters.GetIdEstoqueAcabado(), customer, bonusDocument,
                                               nucleo.GetServerDate().toString(u"dd/MM/yyyy"_s), DebitText(), Money(), amount);
        // Both flags of the form must be set. The store goes in with "00" in front, the form in
        // which the notes list matches company codes.
        if (reg.system == u"CAIXA"_s && sales.GetCreditTypeLoyaltyFlag(form) != 0 && sales.GetDeductsCustomerCreditFlag(form) != 0)
            sales.PostLoyaltyEntry(u"00"_s + store, customer, document, DebitText(), date, Money(), amount, reg.user,
                                   reg.system);
    }
    // An exception before this point leaves the work uncommitted.
    t.commit();
    return true;
}

bool GenerateSaleTitles(TNucleo& nucleo, TdtmVenda& sales, const QString& terminal, const QString& session,
                        const QString& document, const QDateTime& date, const QString& store, int mode)
{
    DocumentReceivables finance(nucleo);
    db::Transaction t(sales.connection());
    // Old instalments go first, so running this again for the same document does not double them.
    // Document comes before store here but after it in the calls below; both are texts, so a swap
    // would compile.
    finance.DeleteSaleInstallments(document, store, date);
    sales.OpenSessionTitles(terminal, session);
    const QList<QSqlRecord> titles = sales.tbTitulo().rows;
    QList<bool> billed;
    for (const QSqlRecord& r : titles) {
        DocumentReceivables::SaleInstallment i = schema::procedures::sessionTitleInstalment(r, store, document, date);
        // Read from the instalment, so it must follow the call that fills paymentForm. Any nonzero
        // flag counts as billed.
        i.billed = sales.GetCreditTypeAutoBillingFlag(i.paymentForm) != 0;
        i.batch = r.value(u"LoteCartao"_s).toString();
        i.documentNumber = document;
        finance.InsertSaleInstallment(i);
        // One entry per title, in the same order: the loop below relies on billed[k] belonging to
        // titles[k].
        billed.append(i.billed);
    }
    // Any other mode stops at the instalments and raises no receivable titles.
    if (mode == 0 || mode == 1) {
        // a title takes every plan row of its form, so each form once
        QStringList done;
        for (int k = 0; k < titles.size(); ++k) {
            const QString form = titles[k].value(u"Codope"_s).toString();
            // Three instalments on one billed form make a single call; a second call would take
            // the same plan rows again.
            if (billed[k] && !done.contains(form)) {
                finance.GenerateReceivableTitleFromDocument(store, document, date, form);
                done << form;
            }
        }
    }
    t.commit();
    return true;
}

} // namespace salepayments
