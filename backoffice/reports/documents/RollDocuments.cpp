/*
 * Prints stored sales and stock documents on the roll printer. A document is loaded through one
 * sales data module, its rows are laid out in bands, parameters switch optional parts on or off,
 * and the layouts go out as jobs, with a paper cut where one is asked for. The row sets belong to
 * that module and a new load replaces them, so a follow-up slip that loads again must come after
 * the copies it follows. A failed job ends in a warning inside the routine. An outer class passes
 * the program's calls on and answers with a warning for documents it does not print.
 */
#include "backoffice/reports/documents/RollDocuments.h"

#include "backoffice/general/Pickers.h"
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

// Created on the first call and shared by the whole program. PrintRollJob reads it for each job,
// so a changed setting takes effect with the next job.
RollPrinterSettings& RollPrinterSettings::instance()
{
    static RollPrinterSettings s;
    return s;
}

// Returns a separate value: the shared instance changes only when the caller assigns the result to
// it. Trimming matters, because a target of blanks becomes empty and PrintRollJob then goes
// through the page output.
RollPrinterSettings ReadRollPrinterSettings(const IniFile& ini)
{
    RollPrinterSettings s;
    s.printerName = ini.readString(QStringLiteral("Orcamento"), QStringLiteral("IMPRESSORA_ROLO")).trimmed();
    s.escPosTarget = ini.readString(QStringLiteral("Orcamento"), QStringLiteral("ESCPOS_ROLO")).trimmed();
    return s;
}

namespace {

// The wait window while a layout is prepared.
class Waiting {
public:
    Waiting() { prompts::responder().showWait(QStringLiteral("Aguarde... preparando a impressão")); }
    // Covers the early returns and the exceptions. When a job fails, the window is closed during
    // unwinding, before guarded() shows its warning.
    ~Waiting() { close(); }
    void close()
    {
        // The printing methods close the window by hand before the first job and the destructor
        // runs later, so the flag keeps closeWait from being called twice.
        if (m_open)
            prompts::responder().closeWait();
        m_open = false;
    }

private:
    bool m_open = true;
};

// Text made of blanks counts as missing, but a number zero does not: it reads as "0" and is
// present. Amounts therefore need their own test, as the delivery charges in sharedSteps have.
bool present(const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

QString trimmed(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// The number in the shared print choice, raised to 1 when it is zero or negative.
int programCopies() { return std::max(1, PrintChoice::instance().copies); }

} // namespace

RollDocuments::RollDocuments(TNucleo& nucleo) : m_nucleo(nucleo), m_venda(nucleo) {}

// Turns the two failure types below into a warning; any other exception passes through to the
// caller. Printing methods called from inside body have a guard of their own, so a failing
// exchange voucher or delivery slip warns by itself and the outer method carries on after it.
template <typename F>
void RollDocuments::guarded(F&& body)
{
    try {
        body();
    } catch (const Failure& e) {
        prompts::warning(QStringLiteral("Não foi possível imprimir o documento: ") + QString::fromUtf8(e.what()));
    } catch (const report::EscPosError& e) {
        prompts::warning(QStringLiteral("Não foi possível imprimir o documento: ") + QString::fromUtf8(e.what()));
    }
}

// One parameter decides the language of the texts, for example "ID:" instead of "PEDIDO:" as the
// caption of the number.
bool RollDocuments::english() { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

bool RollDocuments::load(const QString& store, const QString& number, const QDateTime& date, int status)
{
    // No rows means that the document was not found. The operator is told here, so callers just
    // return without a second message.
    if (m_venda.LoadDocumentForPrinting(store, number, date, status) > 0)
        return true;
    prompts::warning(DocumentNotFoundText(store, number, date, status));
    return false;
}

// Sends one job by one of two routes. It shows no message itself: failures leave as exceptions,
// and a caller outside RollDocuments has to catch them.
void PrintRollJob(const Composite& job)
{
    const RollPrinterSettings& settings = RollPrinterSettings::instance();
    // A configured ESC/POS target wins: the job is written as printer commands and sent straight
    // there, and printerName is not used.
    if (!settings.escPosTarget.isEmpty()) {
        report::EscPosWriter w(report::RollWidth::Mm80);
        w.initialize();
        job.writeEscPos(w);
        w.feed(4);
        report::sendToPrinter(w.bytes(), settings.escPosTarget);
        return;
    }
    report::PageOutput* out = report::installedPageOutput();
    // Reached only without an ESC/POS target; this route depends on a page output having been
    // installed beforehand.
    if (!out)
        throw std::runtime_error("nenhuma impressora está disponível neste programa");
    out->print(job.render(), settings.printerName, 1);
}

void RollDocuments::printJob(const Composite& job)
{
    // guarded() does not catch a plain std::runtime_error, such as the one for a missing page
    // output. It is rethrown as a Failure with the same message so that it ends in the warning.
    try {
        PrintRollJob(job);
    } catch (const std::runtime_error& e) {
        throw Failure(e.what());
    }
}

void RollDocuments::cutPaper()
{
    // The cut is not part of the roll job but goes separately through the text printer, so it must
    // be called after printJob. With the parameter off this does nothing, even where the caller
    // asked for a cut.
    if (m_nucleo.parametro().GetCheckoutAtivarGuilhotinaSweda())
        textprint::TextPrinter::instance().CutPaperSweda();
}

void RollDocuments::printCopies(const Composite& job, int copies, bool cut)
{
    // Each copy is a job of its own, so each can be cut off separately. A count of zero or less
    // still prints one copy.
    for (int i = 0; i < std::max(1, copies); ++i) {
        printJob(job);
        if (cut)
            cutPaper();
    }
}

// Applies the parameters and document fields that the pre-sale layouts have in common. The header
// must contain every element and band named here, because the results of find and findBand are
// used directly. The document must already be loaded, since its rows decide what is shown.
void RollDocuments::sharedSteps(Layout& header, bool en, int model)
{
    Tparametro& p = m_nucleo.parametro();
    const RowSet& doc = m_venda.qryDocItens();
    (void)model;
    header.find(QStringLiteral("lblTipoNota"))->text = en ? QStringLiteral("ID:") : QStringLiteral("PEDIDO:");
    // the delivery band with the delivery fee and the freight, each shown when set
    if (present(doc.value(QStringLiteral("EndEntrega")))) {
        header.findBand(QStringLiteral("entrega"))->enabled = true;
        const QList<std::pair<QString, const char*>> charges{{QStringLiteral("TxEntrega"), "Taxa"}, {QStringLiteral("VFrete"), "Frete"}};
        for (const auto& [column, name] : charges) {
            const Money value = Money::fromDb(doc.value(column));
            // A zero or negative charge keeps its caption and amount as the layout set them. With
            // a fee of 5 and no freight, only "lblTaxa" and "fldTaxa" are filled and made visible.
            if (!value.isPositive())
                continue;
            report::Element* caption = header.find(QStringLiteral("lbl") + QLatin1String(name));
            report::Element* amount = header.find(QStringLiteral("fld") + QLatin1String(name));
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
    // One filled field out of the three is enough to switch the whole band on.
    if (present(doc.value(QStringLiteral("InfAdicional1"))) || present(doc.value(QStringLiteral("InfAdicional2")))
        || present(doc.value(QStringLiteral("InfAdicional3"))))
        header.findBand(QStringLiteral("infAdicional"))->enabled = true;
    const QString footer = p.GetCheckoutImprimirMensagemRodape1();
    if (!footer.isEmpty()) {
        header.findBand(QStringLiteral("rodape"))->enabled = true;
        report::Element* e = header.find(QStringLiteral("lblRodape"));
        // The expression is removed so that the fixed text set next is the element's only source.
        e->expression = nullptr;
        e->text = footer;
    }
}

// ---------------------------------------------------------------- pre-sale

void RollDocuments::printPlainCopies(const Layout& header, const report::DataSet& invoice, const QString& store, const QString& number,
                                     const QDateTime& date, int status, int copies)
{
    Tparametro& p = m_nucleo.parametro();
    // Without delivery data every copy is the header alone. With it, the customer code decides
    // between one joined job and two separate ones.
    const bool withDelivery = p.GetPrevendaComDadosEntrega();
    for (int i = 0; i < std::max(1, copies); ++i) {
        if (!withDelivery) {
            printJob(Composite({&header}));
        } else {
            // the customer's delivery data, or the simple slip of a document without customer
            m_venda.LoadDocumentForPrinting(store, number, date, status);
            // Built after the reload and inside the loop, so each copy is laid out from the rows
            // just read.
            const Layout delivery = rolldocs::PreSaleDeliveryData40(invoice);
            // With a customer the delivery data follow the header in the same job. Without one the
            // header goes alone, and a separate slip follows only when the document has a delivery
            // address.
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
        // One cut per copy, after the delivery slip if there is one, so that header and slip stay
        // on one strip.
        cutPaper();
    }
    // Kept outside the loop because the voucher loads the document again into the same row sets.
    // With 2 copies and this parameter on, two sales come out first and then two vouchers.
    if (p.GetGeralImprimirDocumentoPTroca())
        PrintExchangeVoucher40(store, number, status, date, 40, copies);
}

void RollDocuments::PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                   int copies, const QImage* logo)
{
    // Chooses the layout. Modes 0 and 2 always take the composite one, without running the two
    // queries; in other modes one payment or one instalment is enough. The plain layout is left
    // for documents that have neither.
    const int mode = m_nucleo.parametro().GetModoCheckOut();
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
        // Model 6 prints the item lines in the tall form, every other model in the short one.
        Layout header = rolldocs::PreSale40(invoice, model == 6 ? rolldocs::ItemLines::Tall : rolldocs::ItemLines::Short, logo);
        rolldocs::SetCompanyBlock(header, rolldocs::ReadCompanyBlock(p, en, p.GetCnpjIEempresa()));
        sharedSteps(header, en, model);
        // Closed before the first job: everything that needed preparing is done, and a warning
        // during printing must not appear together with the wait window.
        wait.close();
        printPlainCopies(header, invoice, store, number, date, status, copies);
    });
}

void RollDocuments::PrintPreSaleComposite40(const QString& store, const QString& number, int status, const QDateTime& date, int,
                                            int copies, const QImage* logo)
{
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        // Opened here even when PrintPreSale40 has just done so, because its test stops at the
        // first condition that holds and may have left one or both unopened.
        m_venda.OpenDocumentPayments(store, number, date);
        m_venda.OpenDocumentInstallments(store, number, date);
        const bool en = english();
        const int model = p.GetCheckoutModeloRelatorioVenda();
        const RowSetData invoice(m_venda.qrNotaFatura());
        const RowSetData payments(m_venda.qryDocPag());
        const RowSetData instalments(m_venda.qryDocVct());
        Layout header = rolldocs::PreSale40(invoice, model == 6 ? rolldocs::ItemLines::Tall : rolldocs::ItemLines::Short, logo);
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, en, p.GetCnpjIEempresa());
        // Only the company name goes; the other lines of the block stay as read. The plain
        // pre-sale above prints the name whatever this parameter says.
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(header, block);
        sharedSteps(header, en, model);
        const Layout pays = rolldocs::PreSalePayments40(payments);
        const Layout dues = rolldocs::PreSaleDueDates40(instalments);
        const Layout signature = rolldocs::PreSaleCustomerSignature40(invoice);
        wait.close();
        // The composite is given the addresses of the layouts, so keep them alive until the last
        // copy is printed.
        const Composite plain({&header, &pays});
        for (int i = 0; i < std::max(1, copies); ++i) {
            // Due dates are printed only for a document with a customer, and only when one of
            // these two parameters is on. If both are on, delivery data win and the signature is
            // left out; with the signature space alone, all four layouts are joined. Every other
            // case prints the header and the payments.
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
        // Comes after all copies, since the voucher replaces the loaded rows. It runs under its
        // own guard and receives the same number of copies.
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
        // The item lines always take the executor form here, whatever the layout model parameter
        // says, and the texts stay in Portuguese.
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
        Layout quote = rolldocs::PreSale40(invoice, rolldocs::ItemLines::Short, nullptr);
        rolldocs::CompanyBlock block = rolldocs::ReadCompanyBlock(p, false, p.GetCnpjIEempresa());
        if (!p.GetCheckoutDadosEmpresa())
            block.name.clear();
        rolldocs::SetCompanyBlock(quote, block);
        // A quote does not go through sharedSteps, so it sets its own caption and the exchange
        // notice, and the delivery, footer and other optional bands are not switched on.
        quote.find(QStringLiteral("lblTipoNota"))->text = QStringLiteral("ORC.:");
        if (p.GetImprimeAvisosTroca()) {
            quote.findBand(QStringLiteral("avisoTroca"))->enabled = true;
            quote.find(QStringLiteral("lblAvisoTroca"))->text = QStringLiteral("TROCA EM ATÉ 7 DIAS APÓS A COMPRA");
        }
        wait.close();
        // The quote takes no copies argument: the number comes from the shared print choice.
        printCopies(Composite({&quote}), programCopies(), true);
    });
}

// Also called by the pre-sale methods after their own copies. It loads the document again, so rows
// the caller had read from the data module are replaced afterwards.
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
        // The deadline counts from the date stored in the document, not from the argument: a sale
        // on the 10th prints the 25th.
        const QDate day = db::toDate(m_venda.qrNotaFatura().value(QStringLiteral("Dtanfi")));
        voucher.find(QStringLiteral("lblPrazo"))->text =
            en ? p.GetCheckoutImprimirMensagemRodape1()
               : QStringLiteral("ATÉ O DIA: ") + day.addDays(15).toString(nucleo::ShortDateFormat()) + QStringLiteral(" (15 DIAS)");
        wait.close();
        printCopies(Composite({&voucher}), copies, true);
    });
}

// Works from the three texts alone: no document is loaded and no paper is cut. printPlainCopies
// relies on this and makes the cut itself after the slip.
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
    guarded([&] {
        Tparametro& p = m_nucleo.parametro();
        Waiting wait;
        if (!load(store, number, date, status))
            return;
        const RowSetData invoice(m_venda.qrNotaFatura());
        TdmDataAccess* access = TdmDataAccess::instance();
        const rolldocs::TradeName tradeName = [access](const QString& company) {
            // The data access object may not exist; the trade name is then empty and the document
            // is still printed.
            return access ? access->GetCompanyName(1, company) : QString();
        };
        Layout doc = rolldocs::Transfer40(invoice, purchase, valueMode, tradeName);
        // The tax and address lines are always asked for here, without consulting the
        // cnpjIEempresa parameter.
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

// Shared by miscellaneous exits, returns and requisitions. The kind is passed to the layout and
// also decides about the company lines below.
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
    // printExits compares this exact text, accents included, to recognise a return, so both places
    // have to change together.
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
        // An exchange is found by its own item query and not by load(), so status does not select
        // anything and only appears in the warning.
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
        // Always two copies, whatever the shared print choice or the parameters say.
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
        // "%%" stands for all tills or all operators and is passed to the layout as an empty text.
        // A single operator prints as code and name, such as "007 - ANA".
        const bool allTills = till == QStringLiteral("%%");
        const bool allOperators = operatorCode == QStringLiteral("%%");
        Layout doc = rolldocs::ItemsSold40(summary, allTills ? QString() : till, startDate + QStringLiteral(" até ") + endDate,
                                           allOperators ? QString() : operatorCode + QStringLiteral(" - ") + operatorName);
        rolldocs::SetCompanyBlock(doc, rolldocs::ReadCompanyBlock(p, false, true));
        wait.close();
        // No cut is made after this report, even with the cutter parameter on. Nothing checks for
        // rows either, so a period without movement is also sent to the printer.
        printCopies(Composite({&doc}), copies, false);
    });
}

// ---------------------------------------------------------------- the program's routines

DocumentPrinting::DocumentPrinting(TNucleo& nucleo) : m_nucleo(nucleo), m_rolls(nucleo) {}

// Only looks for a matching row and loads nothing, so the row sets of the printing routines stay
// as they are.
bool DocumentPrinting::DocumentExists(const QString& store, const QString& number, const QDateTime& date, int status)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // The time of day is dropped and the query takes the range from midnight up to, but not
    // including, the next midnight. A document stored at 23:59 matches and one at 00:00 of the
    // next day does not.
    const QDate day = date.date();
    return db::fetchOne(d,
                        QStringLiteral("SELECT 1 FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"),
                        {number, store, status, day.startOfDay(), day.addDays(1).startOfDay()})
        .has_value();
}

// This and the printing methods that follow hand their arguments on unchanged; loading, warnings
// and cuts happen in m_rolls.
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

// Shows the operator a warning and does nothing else. The name goes between the quotation marks,
// so it should read as the name of a printout.
void DocumentPrinting::unavailable(const QString& document)
{
    prompts::warning(QStringLiteral("A impressão \"") + document
                     + QStringLiteral("\" não está disponível nesta versão do sistema. Nada foi impresso: escolha a impressão "
                                      "Matricial / Térmica no SETUP DE IMPRESSÃO."));
}

// Only the title is used: "PEDIDO" gives the name "PEDIDO em A4" in the warning.
void DocumentPrinting::PreviewA4Document(const QString& title, const QString&, const QString&, const QString&, const QString&, int)
{
    unavailable(title + QStringLiteral(" em A4"));
}

void DocumentPrinting::PreviewA4DocumentWithLots(const QString& title, const QString&, const QString&, const QString&, const QString&,
                                                 int)
{
    unavailable(title + QStringLiteral(" em A4 com lotes"));
}

void DocumentPrinting::PreviewPartsQuote(const QString&, const QString&, const QString&, const QString&, const QString&, int)
{
    unavailable(QStringLiteral("orçamento de peças em A4"));
}

void DocumentPrinting::PreviewCommercialInvoice(const QString&, const QString&, const QString&, const QString&, const QString&, int)
{
    unavailable(QStringLiteral("commercial invoice"));
}

void DocumentPrinting::PreviewButcherQuote(const QString&, const QString&, const QString&, const QString&, const QString&, int)
{
    unavailable(QStringLiteral("orçamento de açougue"));
}

void DocumentPrinting::PreviewExchangeA4(const QString&, const QString&, const QString&, const QString&)
{
    unavailable(QStringLiteral("troca em A4"));
}

void DocumentPrinting::PreviewDeliveryReceipt(const QString&, const QString&, const QString&, const QString&, const QString&, int)
{
    unavailable(QStringLiteral("comprovante de entrega"));
}

void DocumentPrinting::PrintSaleDocument(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                                         int)
{
    unavailable(QStringLiteral("documento de venda em modo texto"));
}

void DocumentPrinting::PrintPartsSaleDocument(const QString&, const QString&, const QString&, const QString&, const QString&,
                                              const QString&, int)
{
    unavailable(QStringLiteral("venda de peças em modo texto"));
}

void DocumentPrinting::PrintTransferDocument(const QString&, const QString&, const QString&, const QString&, const QString&,
                                             const QString&)
{
    unavailable(QStringLiteral("transferência em modo texto"));
}

void DocumentPrinting::PrintExchangeDocument(const QString&, const QString&, const QString&, const QString&, const QString&)
{
    unavailable(QStringLiteral("troca em modo texto"));
}

void DocumentPrinting::PrintConsignmentDocument(const QString&, const QString&, const QString&, const QString&, const QString&,
                                                const QString&)
{
    unavailable(QStringLiteral("cautela em modo texto"));
}

// Overwrites the shared print choice with the parameters. Call it before the operator chooses,
// because a later call discards that choice, and before anything that reads it, such as
// StoredDocumentRequest or the copies of a quote.
void PresetPrintChoice(TNucleo& nucleo)
{
    PrintChoice& choice = PrintChoice::instance();
    choice.kind = nucleo.parametro().GetCheckoutTipoImpressao();
    choice.copies = nucleo.parametro().GetCopiasCupom();
}

// Gathers what is needed to print a stored document: the identity from the arguments, type and
// copies from the shared print choice, model and columns from the parameters.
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
    // Taken as it stands: the minimum of one copy is applied later, by the printing loops.
    r.copies = choice.copies;
    r.layoutModel = p.GetCheckoutModeloRelatorioVenda();
    r.columnSetting = p.GetCheckoutColuna();
    // The same whole-day range as in DocumentExists, so the time within date does not matter.
    const QDate day = date.date();
    const auto row = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("SELECT coalesce(TROCA, 0) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? "
                                                 "AND Dtanfi >= ? AND Dtanfi < ?"),
                                  {number, store, status, day.startOfDay(), day.addDays(1).startOfDay()});
    // A null TROCA is read as 0. A document that is not found also gives false and not an error,
    // so this flag does not prove that the document exists.
    r.isExchange = row && row->value(0).toInt() != 0;
    return r;
}
