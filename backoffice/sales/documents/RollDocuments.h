#pragma once
// The 40-column roll routines of the document builder (UConstrutor_Rel_Win):
// the pre-sale in its three forms, the quote, the exchange voucher, the
// delivery slips, and the stock-side documents (transfer, purchase,
// miscellaneous exit, return, requisition, exchange slip, items sold).
// Each loads the document through the sales-document module, fills its roll
// layout, prints it at once the number of copies and, when the parameter
// checkoutAtivarGuilhotinaSweda is on, sends the text printer's paper cut
// after every copy.
//
// A roll goes to the roll printer (DocumentOutput.h). A document that is
// not found prints nothing and says so; a printer that refuses the job is
// reported and ends the routine.

#include "backoffice/sales/documents/DocumentDispatcher.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/PageDocuments.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/printouts/TextDocuments.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <stdexcept>

class TNucleo;

namespace report {
class Composite;
}

class RollDocuments {
public:
    explicit RollDocuments(TNucleo& nucleo);

    void PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns, int copies,
                        const QImage* logo);
    void PrintPreSaleComposite40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                 int copies, const QImage* logo);
    // The till's signature slip of a confirmed sale: its payments, due dates
    // and the customer's signature block, twice when the document has a
    // customer (one copy stays with the shop). False when the sale has no
    // instalments (nothing printed).
    bool PrintSaleSignature40(const QString& store, const QString& number, int status, const QDateTime& date);
    void PrintPreSaleWithExecutor40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                    int copies);
    // Copies from PrintCopies.
    void PrintQuote40(const QString& store, const QString& number, int status, const QDateTime& date, int columns);
    void PrintExchangeVoucher40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                int copies);
    void PrintDeliveryData40(const QString& address, const QString& complement, const QString& district);

    // valueMode 0 cost, 1 sale price; copies from PrintCopies.
    void PrintTransferNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                             int columns);
    void PrintPurchaseNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                             int columns);
    void PrintMiscExit40(const QString& store, const QString& number, int status, const QDateTime& date, int columns);
    void PrintReturn40(const QString& store, const QString& number, int status, const QDateTime& date, int columns);
    void PrintRequisition40(const QString& store, const QString& number, int status, const QDateTime& date, int columns);
    // Always two copies.
    void PrintExchange40(const QString& store, const QString& number, int status, const QDateTime& date, int columns);
    // till and operator codes, "%%" for all; dates as short-date texts.
    void PrintItemsSold40(const QString& store, const QString& till, const QString& operatorCode, const QString& operatorName,
                          const QString& startDate, const QString& endDate, int columns, int copies);

    TdtmVenda& venda() { return m_venda; }

private:
    template <typename F>
    void guarded(F&& body);
    // Loads the document; false (and the message) when it is not there.
    bool load(const QString& store, const QString& number, const QDateTime& date, int status);
    void printJob(const report::Composite& job);
    void printCopies(const report::Composite& job, int copies, bool cut);
    void cutPaper();
    bool english();
    void sharedSteps(report::Layout& header, bool english, int model);
    // The copies of the plain path, with the delivery data, the cuts and
    // the exchange voucher after them.
    void printPlainCopies(const report::Layout& header, const report::DataSet& invoice, const QString& store, const QString& number,
                          const QDateTime& date, int status, int copies);
    void printExits(const QString& store, const QString& number, int status, const QDateTime& date, const QString& kind);
    void printTransfer(bool purchase, int valueMode, const QString& store, const QString& number, const QDateTime& date, int status);

    TNucleo& m_nucleo;
    TdtmVenda m_venda;
};

// The program's document routines: the rolls of RollDocuments, the
// text-mode documents of TextDocuments and the sheets of PageDocuments.
class DocumentPrinting : public DocumentRoutines {
public:
    explicit DocumentPrinting(TNucleo& nucleo);

    bool DocumentExists(const QString& store, const QString& number, const QDateTime& date, int status) override;

    void PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns, int copies,
                        const QImage* logo) override;
    void PrintPreSaleWithExecutor40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                    int copies) override;
    void PrintTransferNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                             int columns) override;
    void PrintPurchaseNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                             int columns) override;
    void PrintQuote40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) override;
    void PrintMiscExit40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) override;
    void PrintReturn40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) override;
    void PrintRequisition40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) override;
    void PrintExchange40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) override;

    void PreviewA4Document(const QString& title, const QString& number, const QString& store, const QString& dateText,
                           const QString& statusText, int copies) override;
    void PreviewA4DocumentWithLots(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                   const QString& statusText, int copies) override;
    void PreviewPartsQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                           const QString& statusText, int copies) override;
    void PreviewAddedItems(const QString& number, const QString& store, const QString& dateText, const QString& statusText,
                           int afterItem);
    void PreviewCommercialInvoice(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                  const QString& statusText, int copies) override;
    void PreviewButcherQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                             const QString& statusText, int copies) override;
    void PreviewExchangeA4(const QString& number, const QString& store, const QString& dateText, const QString& statusText) override;
    void PreviewDeliveryReceipt(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                const QString& statusText, int copies) override;

    void PrintSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                           const QString& dateText, const QString& statusText, int copies) override;
    void PrintPartsSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                const QString& dateText, const QString& statusText, int copies) override;
    void PrintTransferDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                               const QString& dateText, const QString& statusText) override;
    void PrintExchangeDocument(const QString& number, const QString& dateText, const QString& store, const QString& customerText,
                               const QString& sellerText) override;
    void PrintConsignmentDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                  const QString& dateText, const QString& statusText) override;

    RollDocuments& rolls() { return m_rolls; }
    PageDocuments& sheets() { return m_sheets; }

private:
    TNucleo& m_nucleo;
    RollDocuments m_rolls;
    textdocs::TextDocuments m_text;
    PageDocuments m_sheets;
};

// Before the print set-up of a reprint: PrintType from the parameter
// checkoutTipoImpressao, PrintCopies from copiasCupom.
void PresetPrintChoice(TNucleo& nucleo);

// The caller's side of a reprint from the back office: the print type and
// copies the print set-up left (PrintType, PrintCopies), the parameters
// checkoutModeloRelatorioVenda and checkoutColuna, and the document's key
// and TROCA read from the database.
DocumentPrintRequest StoredDocumentRequest(TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date,
                                           int status);

// The caller's side of a customer's purchase printed again (F6 of the
// children's register): the document's TROCA and TipNatureza and its
// salesperson's short name read from the database, the parameter
// checkoutTipoImpressao, the shop's lot control and the copies the print
// set-up left.
PurchaseReprint StoredPurchaseReprint(TNucleo& nucleo, const QString& store, const QString& number, const QDateTime& date, int status,
                                      const QString& customerName);

// The caller's side of a sale just recorded by the till or an attendance
// program, printed at once without the print set-up: print type, copies,
// layout model and column setting from the parameters checkoutTipoImpressao,
// copiasCupom, checkoutModeloRelatorioVenda and checkoutColuna or, when the
// credit type of the document's first payment form prints its own document
// (Tipcrd.EmitirDAVDiferente 1), from that credit type (TipoImpressoraDAV,
// CopiasDAV, ModeloDAV, ColunasDAV). The captions and the exchange flag are
// the sale screen's; the caller adds its own extra text copies.
DocumentPrintRequest RecordedSaleRequest(TNucleo& nucleo, const QString& store, const QString& number, const QDate& date, int status,
                                         const QString& customerText, const QString& sellerText, bool isExchange);
