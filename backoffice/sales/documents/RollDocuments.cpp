/*
 * Prints stored sales documents on the receipt roll and gives the rest of the program one class
 * through which to print them as roll, text or sheet. A roll routine loads the document into the
 * shared m_venda, builds layouts over the loaded rows, fills and switches their named elements,
 * closes the wait notice and sends the layouts as one job. The load has to come first, since both
 * the layouts and the later tests read the rows it leaves in m_venda. DocumentPrinting hands its
 * print calls on to its roll, text and sheet members, and the functions at the end gather print
 * requests from settings, PrintChoice and Notven.
 */
#include "backoffice/sales/documents/RollDocuments.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ProgramValues.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "report/Bands.h"
#include "report/EscPos.h"
#include "report/PageOutput.h"
#include "textprint/TextPrinter.h"

using rolldocs::RowSetData;
using report::Composite;
using report::Layout;

namespace {

using Waiting = prompts::WaitNotice;

// A null, an empty text and a text of blanks count as absent. A number counts as present even when
// it is zero, because its text is "0"; that is why the delivery charges are tested with isPositive
// and not with this.
bool present(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

QString trimmed(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The copy count for documents whose routines take none from the caller, such as quotes, transfers
// and exits. A stored choice of 0 or less still gives one copy.
int programCopies() { return std::max(1, PrintChoice::instance().copies); }

} // namespace

// One m_venda serves the whole object, so a routine called from within another one works on the
// same queries as its caller. Whatever the caller still needs from its rows has to be read or
// printed before such a call.
RollDocuments::RollDocuments(TNucleo& nucleo) : m_nucleo(nucleo), m_venda(nucleo) {}

// Runs a whole print routine and turns the two printing errors into a message, so callers of the
// public routines don't see them as exceptions. Other exceptions, such as one from the database
// layer, pass through. A return inside the body leaves only the body, which is why a routine with
// a result has to carry it out in a captured variable. Calls may nest: an error in the inner
// routine is caught there, and the outer one goes on.
template <typename F>
void RollDocuments::guarded(F&& body)
{
    try {
        body();
    } catch (const docoutput::PrintError& e) {
        docoutput::ReportFailure(e);
    } catch (const report::EscPosError& e) {
        docoutput::ReportFailure(e);
    }
}

// This one setting chooses the English captions. The pre-sale, its composite form and the exchange
// voucher ask for it; the other roll documents pass false to ReadCompanyBlock and keep their
// Portuguese captions.
bool RollDocuments::english() { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

// Loads the document's rows into m_venda, where the layouts and sharedSteps then find them. With
// no rows it has already warned the user when it returns false, so callers just leave without a
// message of their own.
bool RollDocuments::load(const QString& store, const QString& number, const QDateTime& date, int status)
{
    if (m_venda.LoadDocumentForPrinting(store, number, date, status) > 0)
        return true;
    prompts::warning(DocumentNotFoundText(store, number, date, status));
    return false;
}

void RollDocuments::printJob(const Composite& job) { docoutput::PrintRoll(job); }

// Does nothing unless the guillotine setting is on, so the print routines can call it after each
// copy without asking.
void RollDocuments::cutPaper()
{
    if (m_nucleo.parametro().GetCheckoutAtivarGuilhotinaSweda())
        textprint::TextPrinter::instance().CutPaperSweda();
}

// Sends the same job again for each copy and cuts between them, so every copy comes off as its own
// slip. A count of 0 or less prints once. The layouts are handed over as pointers inside the job
// and must therefore stay alive until this returns; callers keep them as locals of the same
// lambda.
void RollDocuments::printCopies(const Composite& job, int copies, bool cut)
{
    for (int i = 0; i < std::max(1, copies); ++i) {
        printJob(job);
        if (cut)
            cutPaper();
    }
}

// Fills and switches the parts that the pre-sale forms have in common. The document must be loaded
// already, and the layout must hold each element and band named here, because the results of find
// and findBand are used without a test. A new header layout that lacks one of these names can't be
// passed in.
void RollDocuments::sharedSteps(Layout& header, bool en, int model)
{
    Tparametro& p = m_nucleo.parametro();
    // The values that decide about bands and lines come from the items query of the last load. A
    // null Cupom reads as 0, so it hides the paid amount and the change just as a stored 0 does.
    const RowSet& doc = m_venda.qryDocItens();
    (void)model;
    header.find(QStringLiteral("lblTipoNota"))->text = en ? QStringLiteral("ID:") : QStringLiteral("PEDIDO:");
    // the delivery band with its fee line: the delivery fee, or the freight,
    // which takes the line when both are set
    if (present(doc.value(QStringLiteral("EndEntrega")))) {
        header.findBand(QStringLiteral("entrega"))->enabled = true;
        report::Element* caption = header.find(QStringLiteral("lblTaxa"));
        report::Element* amount = header.find(QStringLiteral("fldTaxa"));
        const QList<std::pair<QString, QString>> charges{{QStringLiteral("TxEntrega"), QStringLiteral("TX ENTREGA: ")},
                                                         {QStringLiteral("VFrete"), QStringLiteral("VALOR FRETE: ")}};
        // Both charges share one caption and one amount element, so the order of the list decides
        // which one is seen. With TxEntrega 5.00 and VFrete 12.00 the first pass writes the fee
        // and the second replaces it, leaving "VALOR FRETE: " 12.00. With VFrete at 0 the second
        // pass is skipped and the 5.00 stays. If neither is positive, the pass never makes the
        // line visible, though the band itself is on.
        for (const auto& [column, label] : charges) {
            const Money value = Money::fromDb(doc.value(column));
            if (!value.isPositive())
                continue;
            caption->text = label;
            amount->text = report::formatMask(value, u"###,###,##0.00");
            caption->visible = amount->visible = true;
        }
    }
    // a pre-sale not yet issued at the till has neither paid amount nor change
    if (doc.value(QStringLiteral("Cupom")).toInt() == 0)
        for (const char* name : {"lblValorPago", "fldValorPago", "lblTroco", "fldTroco"})
            header.find(QString::fromLatin1(name))->visible = false;
    if (p.GetECFImprimeIdentificadorSeq())
        header.findBand(QStringLiteral("sequencia"))->enabled = true;
    if (p.GetImprimeAvisosTroca()) {
        header.findBand(QStringLiteral("avisoTroca"))->enabled = true;
        header.find(QStringLiteral("lblAvisoTroca"))->text =
            en ? QStringLiteral("EXCHANGE WITHIN 7 DAYS AFTER PURCHASE") : QStringLiteral("TROCA EM ATÉ 7 DIAS APÓS A COMPRA");
    }
    // One filled text out of the three is enough to switch on the whole band.
    if (present(doc.value(QStringLiteral("InfAdicional1"))) || present(doc.value(QStringLiteral("InfAdicional2")))
        || present(doc.value(QStringLiteral("InfAdicional3"))))
        header.findBand(QStringLiteral("infAdicional"))->enabled = true;
    const QString footer = p.GetCheckoutImprimirMensagemRodape1();
    if (!footer.isEmpty()) {
        header.findBand(QStringLiteral("rodape"))->enabled = true;
        report::Element* e = header.find(QStringLiteral("lblRodape"));
        // The element is bound to an expression in the layout; that is dropped so that the fixed
        // footer text from the settings is what the element carries.
        e->expression = nullptr;
        e->text = footer;
    }
}

// ---------------------------------------------------------------- pre-sale

void RollDocuments::printPlainCopies(const Layout& header, const report::DataSet& invoice, const QString& store, const QString& number,
                                     const QDateTime& date, int status, int copies)
{
    // Shared by the plain pre-sale and the one with executor, which differ only in the header they
    // pass in. The setting is read once here, so all copies of a run are made the same way.
    Tparametro& p = m_nucleo.parametro();
    const bool withDelivery = p.GetPrevendaComDadosEntrega();
    for (int i = 0; i < std::max(1, copies); ++i) {
        if (!withDelivery) {
            printJob(Composite({&header}));
        } else {
            // the customer's delivery data, or the simple slip of a document
            // without customer; the back office prints the delivery data as
            // the till does (a pre-sale alone there would print none of what
            // prevendaComDadosEntrega asks for)
            m_venda.LoadDocumentForPrinting(store, number, date, status);
            const Layout delivery = rolldocs::PreSaleDeliveryData40(invoice);
            // With a customer, header and delivery data go out as one job. Without one, the header
            // goes alone and a short slip with the address follows as a second job, but only if
            // the document has a delivery address.
            if (present(m_venda.qrNotaFatura().value(QStringLiteral("Codcli")))) {
                printJob(Composite({&header, &delivery}));
            } else {
                printJob(Composite({&header}));
                const RowSet& doc = m_venda.qryDocItens();
                if (present(doc.value(QStringLiteral("EndEntrega"))))
                    PrintDeliveryData40(trimmed(doc.value(QStringLiteral("EndEntrega"))), trimmed(doc.value(QStringLiteral("RefEntrega"))),
                                        trimmed(doc.value(QStringLiteral("BaiEntrega"))));
            }
        }
        // The cut comes after the header and any address slip, so both stay on one piece of paper
        // for each copy.
        cutPaper();
    }
    // The voucher routine loads the document again into the same m_venda and closes its own run,
    // so it comes after the last copy. It gets the same copy count: three pre-sales are followed
    // by three vouchers.
    if (p.GetGeralImprimirDocumentoPTroca())
        PrintExchangeVoucher40(store, number, status, date, 40, copies);
}

void RollDocuments::PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                   int copies, const QImage* logo)
{
    const int mode = m_nucleo.parametro().GetModoCheckOut();
    // Decides between the two forms of the pre-sale. Modes 0 and 2 go to the composite form
    // without a query, as do documents with at least one payment or instalment. The tests stop at
    // the first hit, so the instalments may not have been opened at this point; the composite
    // routine opens both queries itself and doesn't rely on what was done here. Only a document
    // with neither, in another mode, is printed plain below.
    if (mode == 0 || mode == 2 || m_venda.OpenDocumentPayments(store, number, date) > 0
        || m_venda.OpenDocumentInstallments(store, number, date) > 0) {
        PrintPreSaleComposite40(store, number, status, date, columns, copies, logo);
        return;
    }
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const bool en = english();
        const int model = p.GetCheckoutModeloRelatorioVenda();
        const RowSetData invoice(m_venda.qrNotaFatura());
        Layout header = rolldocs::PreSale40(invoice, model == 6 ? rolldocs::ItemLines::Tall : rolldocs::ItemLines::Short, logo);
        // The plain form keeps the company name whatever the setting GetCheckoutDadosEmpresa says;
        // the composite, executor and quote forms clear it when that setting is off.
        rolldocs::SetCompanyBlock(header, rolldocs::ReadCompanyBlock(p, en, p.GetCnpjIEempresa()));
        sharedSteps(header, en, model);
        // The notice covers loading and building the layouts and is taken down before the first
        // job goes out. The other roll routines keep the same order.
        wait.close();
        printPlainCopies(header, invoice, store, number, date, status, copies);
    });
}

bool RollDocuments::PrintSaleSignature40(const QString& store, const QString& number, int status, const QDateTime& date)
{
    // Lives outside the lambda because the early returns in there can't give a result to the
    // caller. It stays false when the document isn't found, when it has no instalments, or when
    // printing fails, including a failure on the second slip after the first has come out.
    bool printed = false;
    guarded([&] {
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        m_venda.OpenDocumentPayments(store, number, date);
        // A sale without instalments has nothing to sign for. No message is shown here, unlike for
        // a missing document; the caller learns it from the false result alone.
        if (m_venda.OpenDocumentInstallments(store, number, date) <= 0)
            return;
        const RowSetData invoice(m_venda.qrNotaFatura());
        const RowSetData payments(m_venda.qryDocPag());
        const RowSetData instalments(m_venda.qryDocVct());
        Layout pays = rolldocs::PreSalePayments40(payments);
        // the slip goes by the pre-sale it signs for
        pays.documentTitle = QStringLiteral("PEDIDO: ") + number.trimmed();
        const Layout dues = rolldocs::PreSaleDueDates40(instalments);
        const Layout signature = rolldocs::PreSaleCustomerSignature40(invoice);
        const bool customer = present(m_venda.qrNotaFatura().value(QStringLiteral("Codcli")));
        wait.close();
        // A document with a customer gives two signed slips, one without gives a single slip. Each
        // is a complete job of payments, due dates and signature with its own cut.
        for (int i = 0; i < (customer ? 2 : 1); ++i) {
            printJob(Composite({&pays, &dues, &signature}));
            cutPaper();
        }
        printed = true;
    });
    return printed;
}

// The pre-sale with its payments, used when there are payments or instalments or when the till
// mode asks for it. Payments are part of each variant; due dates and signature are added in the
// copy loop according to the settings and the customer.
void RollDocuments::PrintPreSaleComposite40(const QString& store, const QString& number, int status, const QDateTime& date, int,
                                            int copies, const QImage* logo)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        m_venda.OpenDocumentPayments(store, number, date);
        m_venda.OpenDocumentInstallments(store, number, date);
        const bool en = english();
        const int model = p.GetCheckoutModeloRelatorioVenda();
        const RowSetData invoice(m_venda.qrNotaFatura());
        const RowSetData payments(m_venda.qryDocPag());
        const RowSetData instalments(m_venda.qryDocVct());
        Layout header = rolldocs::PreSale40(invoice, model == 6 ? rolldocs::ItemLines::Tall : rolldocs::ItemLines::Short, logo);
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, en, p.GetCnpjIEempresa());
        // Clearing the name in the block before SetCompanyBlock drops only the name; the other
        // company lines stay as ReadCompanyBlock gave them.
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(header, block);
        sharedSteps(header, en, model);
        const Layout pays = rolldocs::PreSalePayments40(payments);
        const Layout dues = rolldocs::PreSaleDueDates40(instalments);
        const Layout signature = rolldocs::PreSaleCustomerSignature40(invoice);
        wait.close();
        // Header and payments alone. This is both the form without the delivery and signature
        // settings and the fallback for a document without a customer, so it is built once.
        const Composite plain({&header, &pays});
        for (int i = 0; i < std::max(1, copies); ++i) {
            // With either setting on, the customer decides. No customer gives the plain job. A
            // customer with the delivery setting gets the due dates but no signature, even if the
            // signature setting is on too, since delivery is tested first. A customer with only
            // the signature setting gets due dates and signature.
            if (p.GetPrevendaComDadosEntrega() || p.GetGeralIncluirEspacoAssinatura()) {
                m_venda.LoadDocumentForPrinting(store, number, date, status);
                const bool customer = present(m_venda.qrNotaFatura().value(QStringLiteral("Codcli")));
                if (!customer)
                    printJob(plain);
                else if (p.GetPrevendaComDadosEntrega())
                    printJob(Composite({&header, &pays, &dues}));
                else
                    printJob(Composite({&header, &pays, &dues, &signature}));
            } else {
                printJob(plain);
            }
            cutPaper();
        }
        // Runs after the copy loop because the voucher loads the document anew into the shared
        // m_venda.
        if (p.GetGeralImprimirDocumentoPTroca())
            PrintExchangeVoucher40(store, number, status, date, 40, copies);
    });
}

void RollDocuments::PrintPreSaleWithExecutor40(const QString& store, const QString& number, int status, const QDateTime& date, int,
                                               int copies)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        // payments and due dates are loaded with the document, not printed
        m_venda.OpenDocumentPayments(store, number, date);
        m_venda.OpenDocumentInstallments(store, number, date);
        const RowSetData invoice(m_venda.qrNotaFatura());
        // Uses the item lines with the executor and no logo. The captions stay Portuguese, as
        // false is passed for English both to the company block and to the shared steps.
        Layout header = rolldocs::PreSale40(invoice, rolldocs::ItemLines::Executor, nullptr);
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, false, p.GetCnpjIEempresa());
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(header, block);
        sharedSteps(header, false, 5);
        wait.close();
        printPlainCopies(header, invoice, store, number, date, status, copies);
    });
}

void RollDocuments::PrintQuote40(const QString& store, const QString& number, int status, const QDateTime& date, int)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const RowSetData invoice(m_venda.qrNotaFatura());
        // A quote uses the pre-sale layout but doesn't go through the shared steps, so delivery,
        // sequence, additional information and footer are left as the layout sets them. Only the
        // label and the exchange notice are changed here. A new step in sharedSteps will not reach
        // quotes by itself.
        Layout quote = rolldocs::PreSale40(invoice, rolldocs::ItemLines::Short, nullptr);
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, false, p.GetCnpjIEempresa());
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(quote, block);
        quote.find(QStringLiteral("lblTipoNota"))->text = QStringLiteral("ORC.:");
        if (p.GetImprimeAvisosTroca()) {
            quote.findBand(QStringLiteral("avisoTroca"))->enabled = true;
            quote.find(QStringLiteral("lblAvisoTroca"))->text = QStringLiteral("TROCA EM ATÉ 7 DIAS APÓS A COMPRA");
        }
        wait.close();
        printCopies(Composite({&quote}), programCopies(), true);
    });
}

// Prints the voucher for exchanging the goods later. It is called on its own or at the end of a
// pre-sale run, and it has its own load and its own error handling, so a failure here doesn't undo
// or repeat the copies already printed.
void RollDocuments::PrintExchangeVoucher40(const QString& store, const QString& number, int status, const QDateTime& date, int,
                                           int copies)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const bool en = english();
        const RowSetData invoice(m_venda.qrNotaFatura());
        Layout voucher = rolldocs::ExchangeVoucher40(invoice, p.GetCheckoutModeloRelatorioVenda() == 6);
        rolldocs::SetCompanyBlock(voucher, rolldocs::ReadCompanyBlock(p, en, p.GetCnpjIEempresa(), true));
        voucher.find(QStringLiteral("lblTipoNota"))->text = en ? QStringLiteral("ID:") : QStringLiteral("PEDIDO:");
        // The term counts from the date of the document, not from the day of printing, so a
        // reprint shows the same last day. A sale on the 3rd gives the 18th. The English voucher
        // prints the footer text from the settings in place of a computed date.
        const QDate day = db::toDate(m_venda.qrNotaFatura().value(QStringLiteral("Dtanfi")));
        voucher.find(QStringLiteral("lblPrazo"))->text =
            en ? p.GetCheckoutImprimirMensagemRodape1()
               : QStringLiteral("ATÉ O DIA: ") + day.addDays(15).toString(nucleo::ShortDateFormat()) + QStringLiteral(" (15 DIAS)");
        wait.close();
        printCopies(Composite({&voucher}), copies, true);
    });
}

// Prints the bare address without loading anything, so it can be called in the middle of a
// pre-sale run without touching the rows in m_venda. It makes no cut either; that is left to the
// caller.
void RollDocuments::PrintDeliveryData40(const QString& address, const QString& complement, const QString& district)
{
    guarded([&] {
        const Layout slip = rolldocs::SimpleDeliveryData40(address, complement, district);
        printJob(Composite({&slip}));
    });
}

// ---------------------------------------------------------------- stock side

void RollDocuments::printTransfer(bool purchase, int valueMode, const QString& store, const QString& number, const QDateTime& date,
                                  int status)
{
    // Transfer and purchase notes share this path; the purchase flag and the value mode only go on
    // to the layout, which makes the difference.
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const RowSetData invoice(m_venda.qrNotaFatura());
        TdmDataAccess* access = TdmDataAccess::instance();
        // Looks up a company's trade name while the layout is being built or printed. When there
        // is no data module instance, the name is left empty and the note can still be printed.
        const rolldocs::TradeName tradeName = [access](const QString& company) {
            return access ? access->GetCompanyName(1, company) : QString();
        };
        Layout doc = rolldocs::Transfer40(invoice, purchase, valueMode, tradeName);
        rolldocs::SetCompanyBlock(doc, rolldocs::ReadCompanyBlock(p, false, true));
        wait.close();
        printCopies(Composite({&doc}), programCopies(), true);
    });
}

void RollDocuments::PrintTransferNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                                        int)
{
    printTransfer(false, valueMode, store, number, date, status);
}

void RollDocuments::PrintPurchaseNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                                        int)
{
    printTransfer(true, valueMode, store, number, date, status);
}

// The kind is the text passed to the layout and also the key for the test on company lines below.
// If the wording passed by PrintReturn40 changes, the literal in that test has to change with it,
// or the return would be treated like the other exits.
void RollDocuments::printExits(const QString& store, const QString& number, int status, const QDateTime& date, const QString& kind)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const RowSetData invoice(m_venda.qrNotaFatura());
        Layout doc = rolldocs::Exits40(invoice, kind);
        // the return prints its tax and address lines only under cnpjIEempresa
        const bool lines = kind != QStringLiteral("DEVOLUÇÃO") || p.GetCnpjIEempresa();
        rolldocs::SetCompanyBlock(doc, rolldocs::ReadCompanyBlock(p, false, lines));
        wait.close();
        printCopies(Composite({&doc}), programCopies(), true);
    });
}

void RollDocuments::PrintMiscExit40(const QString& store, const QString& number, int status, const QDateTime& date, int)
{
    printExits(store, number, status, date, QStringLiteral("SAÍDAS DIVERSAS"));
}

void RollDocuments::PrintReturn40(const QString& store, const QString& number, int status, const QDateTime& date, int)
{
    printExits(store, number, status, date, QStringLiteral("DEVOLUÇÃO"));
}

void RollDocuments::PrintRequisition40(const QString& store, const QString& number, int status, const QDateTime& date, int)
{
    printExits(store, number, status, date, QStringLiteral("REQUISIÇÃO"));
}

void RollDocuments::PrintExchange40(const QString& store, const QString& number, int status, const QDateTime& date, int)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        // The exchange has its own items query in place of load, so the check for an empty result
        // and its warning are repeated here.
        if (m_venda.OpenExchangeNoteItems(store, number, date) == 0) {
            prompts::warning(DocumentNotFoundText(store, number, date, status));
            return;
        }
        const RowSetData items(m_venda.qrylstTroca());
        Layout doc = rolldocs::Exchange40(items, p.GetImprimeAvisosTroca());
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, false, p.GetCnpjIEempresa());
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(doc, block);
        wait.close();
        // An exchange comes out twice, whatever copy count the user has chosen.
        printCopies(Composite({&doc}), 2, true);
    });
}

void RollDocuments::PrintItemsSold40(const QString& store, const QString& till, const QString& operatorCode,
                                     const QString& operatorName, const QString& startDate, const QString& endDate, int, int copies)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        m_venda.OpenProductMovementSummary(store, startDate, endDate);
        const RowSetData summary(m_venda.qry());
        // The callers' wildcard "%%" stands for all tills or all operators. It is turned into an
        // empty string for the layout, so the pattern itself never appears in the heading; a
        // single operator appears as "code - name".
        const bool allTills = till == QStringLiteral("%%");
        const bool allOperators = operatorCode == QStringLiteral("%%");
        Layout doc = rolldocs::ItemsSold40(summary, allTills ? QString() : till, startDate + QStringLiteral(" até ") + endDate,
                                           allOperators ? QString() : operatorCode + QStringLiteral(" - ") + operatorName);
        rolldocs::SetCompanyBlock(doc, rolldocs::ReadCompanyBlock(p, false, true));
        wait.close();
        // The report goes out without a cut, unlike the sales documents.
        printCopies(Composite({&doc}), copies, false);
    });
}

// ---------------------------------------------------------------- the program's routines

DocumentPrinting::DocumentPrinting(TNucleo& nucleo) : m_nucleo(nucleo), m_rolls(nucleo), m_text(nucleo), m_sheets(nucleo) {}

// Tells whether the note is stored, comparing Dtanfi by day and not by time. The range runs from
// the start of the given day up to, but not including, the start of the next: for the 10th at
// 14:30 it takes in everything on the 10th and nothing from midnight of the 11th. The values are
// bound in the order of the question marks, number before store, which is not the order of the
// parameters.
bool DocumentPrinting::DocumentExists(const QString& store, const QString& number, const QDateTime& date, int status)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QDate day = date.date();
    return db::fetchOne(d,
                        QStringLiteral("SELECT 1 FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"),
                        {number, store, status, day.startOfDay(), day.addDays(1).startOfDay()})
        .has_value();
}

// The roll routines take the store first and then the number. Both are strings, so swapping them
// still compiles and would look for a different document.
void DocumentPrinting::PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                      int copies, const QImage* logo)
{
    m_rolls.PrintPreSale40(store, number, status, date, columns, copies, logo);
}

void DocumentPrinting::PrintPreSaleWithExecutor40(const QString& store, const QString& number, int status, const QDateTime& date,
                                                  int columns, int copies)
{
    m_rolls.PrintPreSaleWithExecutor40(store, number, status, date, columns, copies);
}

// Here the date comes before the status, with the value mode in front, unlike in the pre-sale,
// quote and exit routines.
void DocumentPrinting::PrintTransferNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date,
                                           int status, int columns)
{
    m_rolls.PrintTransferNote40(valueMode, store, number, date, status, columns);
}

void DocumentPrinting::PrintPurchaseNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date,
                                           int status, int columns)
{
    m_rolls.PrintPurchaseNote40(valueMode, store, number, date, status, columns);
}

void DocumentPrinting::PrintQuote40(const QString& store, const QString& number, int status, const QDateTime& date, int columns)
{
    m_rolls.PrintQuote40(store, number, status, date, columns);
}

void DocumentPrinting::PrintMiscExit40(const QString& store, const QString& number, int status, const QDateTime& date, int columns)
{
    m_rolls.PrintMiscExit40(store, number, status, date, columns);
}

void DocumentPrinting::PrintReturn40(const QString& store, const QString& number, int status, const QDateTime& date, int columns)
{
    m_rolls.PrintReturn40(store, number, status, date, columns);
}

void DocumentPrinting::PrintRequisition40(const QString& store, const QString& number, int status, const QDateTime& date, int columns)
{
    m_rolls.PrintRequisition40(store, number, status, date, columns);
}

void DocumentPrinting::PrintExchange40(const QString& store, const QString& number, int status, const QDateTime& date, int columns)
{
    m_rolls.PrintExchange40(store, number, status, date, columns);
}

// The sheet previews take the number before the store, the reverse of the roll routines, and date
// and status as texts. As nearly all arguments are strings, a wrong order isn't caught by the
// compiler.
void DocumentPrinting::PreviewA4Document(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                         const QString& statusText, int copies)
{
    m_sheets.PreviewA4Document(title, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PreviewA4DocumentWithLots(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                                 const QString& statusText, int copies)
{
    m_sheets.PreviewA4DocumentWithLots(title, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PreviewPartsQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                         const QString& statusText, int copies)
{
    m_sheets.PreviewPartsQuote(title, number, store, dateText, statusText, copies);
}

// Takes no title and no copy count; its last argument is the item after which the added ones are
// wanted, an int where the other previews have their copies.
void DocumentPrinting::PreviewAddedItems(const QString& number, const QString& store, const QString& dateText,
                                         const QString& statusText, int afterItem)
{
    m_sheets.PreviewAddedItems(number, store, dateText, statusText, afterItem);
}

void DocumentPrinting::PreviewCommercialInvoice(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                                const QString& statusText, int copies)
{
    m_sheets.PreviewCommercialInvoice(title, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PreviewButcherQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                           const QString& statusText, int copies)
{
    m_sheets.PreviewButcherQuote(title, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PreviewExchangeA4(const QString& number, const QString& store, const QString& dateText, const QString& statusText)
{
    m_sheets.PreviewExchangeA4(number, store, dateText, statusText);
}

void DocumentPrinting::PreviewDeliveryReceipt(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                              const QString& statusText, int copies)
{
    m_sheets.PreviewDeliveryReceipt(title, number, store, dateText, statusText, copies);
}

// The text printer's routines put kind and reprint in front and then number before store, as the
// previews do.
void DocumentPrinting::PrintSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                         const QString& dateText, const QString& statusText, int copies)
{
    m_text.PrintSaleDocument(kind, reprint, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PrintPartsSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                              const QString& dateText, const QString& statusText, int copies)
{
    m_text.PrintPartsSaleDocument(kind, reprint, number, store, dateText, statusText, copies);
}

void DocumentPrinting::PrintTransferDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                             const QString& dateText, const QString& statusText)
{
    m_text.PrintTransferDocument(kind, reprint, number, store, dateText, statusText);
}

// The date text stands between number and store here, unlike in the neighbouring text routines,
// and there is no status.
void DocumentPrinting::PrintExchangeDocument(const QString& number, const QString& dateText, const QString& store,
                                             const QString& customerText, const QString& sellerText)
{
    m_text.PrintExchangeDocument(number, dateText, store, customerText, sellerText);
}

void DocumentPrinting::PrintConsignmentDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                                const QString& dateText, const QString& statusText)
{
    m_text.PrintConsignmentDocument(kind, reprint, number, store, dateText, statusText);
}

// Puts the configured print type and copy count into the shared PrintChoice.
// StoredDocumentRequest, StoredPurchaseReprint and the roll documents without a copy parameter
// read from it, so a call here replaces an earlier choice for all of them.
void PresetPrintChoice(TNucleo& nucleo)
{
    PrintChoice& choice = PrintChoice::instance();
    choice.kind = nucleo.parametro().GetCheckoutTipoImpressao();
    choice.copies = nucleo.parametro().GetCopiasCupom();
}

// Builds the request for reprinting a stored document. Print type and copies come from the shared
// PrintChoice, while layout model and columns come straight from the settings, so a choice changes
// only the first two. Customer and seller texts are not filled here.
DocumentPrintRequest StoredDocumentRequest(TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date,
                                           int status)
{
    Tparametro& p = nucleo.parametro();
    const PrintChoice& choice = PrintChoice::instance();
    DocumentPrintRequest r;
    r.store = store;
    r.number = number;
    r.date = date;
    r.status = status;
    r.printType = choice.kind;
    r.copies = choice.copies;
    r.layoutModel = p.GetCheckoutModeloRelatorioVenda();
    r.columnSetting = p.GetCheckoutColuna();
    const QDate day = date.date();
    const auto row = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("SELECT coalesce(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? "
                                                 "AND Dtanfi >= ? AND Dtanfi < ?"),
                                  {number, store, status, day.startOfDay(), day.addDays(1).startOfDay()});
    // A note that isn't found counts as no exchange, and so does a null TROCA, which the query
    // turns into 0.
    r.isExchange = row && row->value(0).toInt() != 0;
    return r;
}

PurchaseReprint StoredPurchaseReprint(TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date, int status,
                                      const QString& customerName)
{
    PurchaseReprint p;
    p.store = store;
    p.number = number;
    p.date = date;
    p.status = status;
    p.customerText = customerName;
    // The print type is taken from the settings here, while the copies come from PrintChoice; a
    // print type chosen there has no effect on this reprint.
    p.printParameter = nucleo.parametro().GetCheckoutTipoImpressao();
    p.lotControl = GeneralSettings::instance().lotControl;
    p.copies = PrintChoice::instance().copies;
    const QDate day = date.date();
    // The left join keeps the note when its seller has no row in tbFuncionarios; the seller text
    // is then empty, but the exchange flag and the nature are still filled. An inner join would
    // lose all three.
    const auto row = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("SELECT coalesce(n.TROCA, 0), n.TipNatureza, f.Nomabv FROM Notven n "
                                                 "LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) WHERE n.Numnfi = ? AND "
                                                 "n.Codloj = ? AND n.Status = ? AND n.Dtanfi >= ? AND n.Dtanfi < ?"),
                                  {number, store, status, day.startOfDay(), day.addDays(1).startOfDay()});
    // Without a matching note, these three members keep the values PurchaseReprint starts with.
    if (row) {
        p.isExchange = row->value(0).toInt() != 0;
        p.nature = row->value(1).toString();
        p.sellerText = row->value(2).toString();
    }
    return p;
}

DocumentPrintRequest RecordedSaleRequest(TNucleo& nucleo, const QString& store, const QString& number, const QDate& date, int status,
                                         const QString& customerText, const QString& sellerText, bool isExchange)
{
    Tparametro& p = nucleo.parametro();
    DocumentPrintRequest r;
    r.store = store;
    r.number = number;
    // The caller gives only a day, so the request carries its first moment. That is enough for
    // lookups that compare by day, as those in DocumentExists do.
    r.date = date.startOfDay();
    r.status = status;
    r.customerText = customerText;
    r.sellerText = sellerText;
    r.isExchange = isExchange;
    TdtmVenda venda(nucleo);
    // Either the payment form supplies all four print settings or the general settings do; the two
    // sources are never mixed. PrintChoice is not consulted, so a choice left from an earlier
    // reprint can't affect a sale just recorded.
    if (venda.PaymentFormEmitsOwnDav(store, number, date)) {
        r.printType = venda.GetPaymentTypeDavPrinterType(store, number, date);
        r.copies = venda.GetPaymentTypeDavCopies(store, number, date);
        r.layoutModel = venda.GetPaymentTypeDavModel(store, number, date);
        // The payment form gives its columns as a number, while the request takes a yes or no, as
        // the other branch shows: any value but 0 means yes.
        r.columnSetting = venda.GetDavColumns(store, number, date) != 0;
    } else {
        r.printType = p.GetCheckoutTipoImpressao();
        r.copies = p.GetCopiasCupom();
        r.layoutModel = p.GetCheckoutModeloRelatorioVenda();
        r.columnSetting = p.GetCheckoutColuna();
    }
    return r;
}
