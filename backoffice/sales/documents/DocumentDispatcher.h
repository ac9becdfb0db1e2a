#pragma once
// The one entry through which the sales flows print a stored document
// (a Notven row with its Iteven items): by the document's status and the
// caller's print settings it hands the document to exactly one printing
// routine, a 40-column roll layout, a text-mode document for a text printer
// or an A4 layout with printer choice and preview. The dispatcher prints
// nothing itself and keeps no state between calls.

#include "backoffice/sales/ExchangeLines.h"

#include <QDateTime>
#include <QImage>
#include <QString>

// The routines the dispatcher chooses among (the argument lists as the
// dispatcher passes them). DocumentPrinting is the program's set; tests
// record the calls.
class DocumentRoutines {
public:
    virtual ~DocumentRoutines() = default;

    // A Notven row of the key exists.
    virtual bool DocumentExists(const QString& store, const QString& number, const QDateTime& date, int status) = 0;

    // 40-column rolls
    virtual void PrintPreSale40(const QString& store, const QString& number, int status, const QDateTime& date, int columns,
                                int copies, const QImage* logo) = 0;
    virtual void PrintPreSaleWithExecutor40(const QString& store, const QString& number, int status, const QDateTime& date,
                                            int columns, int copies) = 0;
    virtual void PrintTransferNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                                     int columns) = 0;
    virtual void PrintPurchaseNote40(int valueMode, const QString& store, const QString& number, const QDateTime& date, int status,
                                     int columns) = 0;
    virtual void PrintQuote40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) = 0;
    virtual void PrintMiscExit40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) = 0;
    virtual void PrintReturn40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) = 0;
    virtual void PrintRequisition40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) = 0;
    virtual void PrintExchange40(const QString& store, const QString& number, int status, const QDateTime& date, int columns) = 0;

    // A4 with printer choice and preview
    virtual void PreviewA4Document(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                   const QString& statusText, int copies) = 0;
    virtual void PreviewA4DocumentWithLots(const QString& title, const QString& number, const QString& store,
                                           const QString& dateText, const QString& statusText, int copies) = 0;
    virtual void PreviewPartsQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                   const QString& statusText, int copies) = 0;
    virtual void PreviewCommercialInvoice(const QString& title, const QString& number, const QString& store,
                                          const QString& dateText, const QString& statusText, int copies) = 0;
    virtual void PreviewButcherQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                     const QString& statusText, int copies) = 0;
    virtual void PreviewExchangeA4(const QString& number, const QString& store, const QString& dateText,
                                   const QString& statusText) = 0;
    virtual void PreviewDeliveryReceipt(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                        const QString& statusText, int copies) = 0;

    // text-mode documents
    virtual void PrintSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                   const QString& dateText, const QString& statusText, int copies) = 0;
    virtual void PrintPartsSaleDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                        const QString& dateText, const QString& statusText, int copies) = 0;
    virtual void PrintTransferDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                       const QString& dateText, const QString& statusText) = 0;
    virtual void PrintExchangeDocument(const QString& number, const QString& dateText, const QString& store,
                                       const QString& customerText, const QString& sellerText) = 0;
    virtual void PrintConsignmentDocument(const QString& kind, const QString& reprint, const QString& number, const QString& store,
                                          const QString& dateText, const QString& statusText) = 0;
};

// The print type of the print set-up (PrintType).
namespace printtype {
inline constexpr int TextFile = 0;
inline constexpr int Roll = 1;
inline constexpr int Spreadsheet = 2;
inline constexpr int Page = 3;
inline constexpr int Cancelled = 99;
}  // namespace printtype

// The dispatcher's inputs, in the order the callers give them.
struct DocumentPrintRequest {
    QString store;            // Codloj
    QString number;           // Numnfi
    QString customerText;     // the sale screen's customer (text-mode exchange document only)
    QString sellerText;       // the sale screen's seller (likewise)
    QDateTime date;           // Dtanfi
    int status = 1;           // 2 transfer, 3 purchase, 4 exit, 5 quote, 6 return, 7 requisition, else a sale
    int printType = printtype::Roll;
    int layoutModel = 0;      // checkoutModeloRelatorioVenda, 0 to 6
    bool columnSetting = false;  // checkoutColuna: the alternative layout of the row
    int copies = 1;
    bool isExchange = false;  // the document's TROCA, or the sale screen's exchange flag
    bool extraEntryText = false;  // also the text-mode sale document of kind "E"
    bool extraLoanText = false;   // also the text-mode caution document
    const QImage* logo = nullptr;
};


// UConstrutor_Rel_Win.PrintDocumentByType: the print set-up's cancel (99)
// prints nothing; a document that is not in the database prints nothing and
// says so; otherwise at most one routine by the table of statuses and
// layout models (after the extra text copies asked for).
void PrintDocumentByType(DocumentRoutines& routines, const DocumentPrintRequest& request, bool hasExchangeLines);
void PrintDocumentByType(DocumentRoutines& routines, const DocumentPrintRequest& request);
// A stored document printed with its own exchange flag as the sale's
// exchange lines (HasExchangeLines set from request.isExchange first): the
// note list's grids, the touch sales list and the attendances' confirmed
// documents, whose sale screen has no cart total of its own to set it.
void PrintStoredDocumentByType(DocumentRoutines& routines, const DocumentPrintRequest& request);

// A customer's purchase printed again from the purchases of the children's
// register ("F6 - Reimpressão de Nota").
struct PurchaseReprint {
    QString store;            // Codloj
    QString number;           // Numnfi
    QDateTime date;           // Dtanfi
    int status = 1;
    bool isExchange = false;  // the document's TROCA
    QString nature;           // TipNatureza
    QString customerText;     // the customer's name
    QString sellerText;       // the salesperson's short name
    int printParameter = 0;   // checkoutTipoImpressao
    bool lotControl = false;  // CONTROLALOTE of the back office's config.ini
    int copies = 1;
};
// An exchange document as the text-mode exchange document whatever the
// parameter; otherwise by checkoutTipoImpressao: 0 the text-mode sale
// document, 1 the A4 document (the one that lists each item's lots, titled
// "VENDA", under lot control; else titled by the nature: "ORC..."
// "ORÇAMENTO", "CAU..." "CAUTELA", any other "VENDA"); any other value
// prints nothing. A document that is not in the database prints nothing and
// says so.
void ReprintCustomerPurchase(DocumentRoutines& routines, const PurchaseReprint& purchase);

// "DOCUMENTO NÃO LOCALIZADO ..." with the key.
QString DocumentNotFoundText(const QString& store, const QString& number, const QDateTime& date, int status);
