/*
 * Works by elimination, testing the cases in a fixed order and returning at the first that
 * applies. PrintDocumentByType rules out a cancelled set-up and a missing document, sends the
 * extra text copies, settles statuses 2 to 7, then exchanges, and leaves the layout model to plain
 * sales. Its two shorter forms differ only in where the exchange flag comes from: the shared
 * HasExchangeLines() or the request itself. ReprintCustomerPurchase follows a shorter chain of its
 * own and neither reads nor sets that shared flag.
 */
#include "backoffice/sales/documents/DocumentDispatcher.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"

// Shows only the day of the date, though DocumentExists is given the full QDateTime: two keys that
// differ only in the time of day give the same text.
QString DocumentNotFoundText(const QString& store, const QString& number, const QDateTime& date, int status)
{
    return QStringLiteral("DOCUMENTO NÃO LOCALIZADO! Nada foi impresso.\nLoja: ") + store + QStringLiteral("  Número: ") + number
           + QStringLiteral("  Data: ") + date.date().toString(nucleo::ShortDateFormat()) + QStringLiteral("  Status: ")
           + QString::number(status);
}

void PrintDocumentByType(DocumentRoutines& routines, const DocumentPrintRequest& request)
{
    // The shared flag is read at the moment of the call, so whatever sets it for the current sale
    // must have run before.
    PrintDocumentByType(routines, request, HasExchangeLines());
}

void PrintStoredDocumentByType(DocumentRoutines& routines, const DocumentPrintRequest& request)
{
    // The flag is not put back afterwards: a later call of the two-argument PrintDocumentByType
    // sees this document's value until something sets it again.
    HasExchangeLines() = request.isExchange;
    PrintDocumentByType(routines, request, request.isExchange);
}

void PrintDocumentByType(DocumentRoutines& r, const DocumentPrintRequest& q, bool hasExchangeLines)
{
    // the set-up closed without OK: the user chose not to print, so no
    // document prints, not even the transfers, purchases, requisitions and
    // sale models 3 and 4 that otherwise print whatever the type (a paper
    // nobody asked for)
    if (q.printType == printtype::Cancelled)
        return;
    // a document the database does not hold is said, not printed as an empty
    // layout that would pass for the document
    if (!r.DocumentExists(q.store, q.number, q.date, q.status)) {
        prompts::warning(DocumentNotFoundText(q.store, q.number, q.date, q.status));
        return;
    }
    // The text-mode and A4 routines take the date as this day-only text; the 40-column ones take
    // the full q.date.
    const QString dateText = q.date.date().toString(nucleo::ShortDateFormat());
    const QString statusText = QString::number(q.status);
    const QString reprint = QStringLiteral("1");
    const QString kindS = QStringLiteral("S");
    const int type = q.printType;
    // Chooses between the 40-column layout and its alternative, apart from the print type: type
    // Roll with columnSetting true gives roll = false, so a model 0 sale goes to the text-mode
    // PrintSaleDocument.
    const bool roll = !q.columnSetting;

    // The extras go out before the status is looked at, so they accompany a document of any
    // status. extraEntryText also suppresses the plain sale layout further down; extraLoanText
    // does not.
    if (q.extraEntryText)
        r.PrintSaleDocument(QStringLiteral("E"), reprint, q.number, q.store, dateText, statusText, q.copies);
    if (q.extraLoanText)
        r.PrintConsignmentDocument(kindS, reprint, q.number, q.store, dateText, statusText);

    switch (q.status) {
    case 2:
        // Statuses 2 and 3 share the same text-mode document, where only statusText, "2" or "3",
        // tells them apart.
        if (roll)
            r.PrintTransferNote40(1, q.store, q.number, q.date, q.status, 40);
        else
            r.PrintTransferDocument(kindS, reprint, q.number, q.store, dateText, statusText);
        return;
    case 3:
        if (roll)
            r.PrintPurchaseNote40(1, q.store, q.number, q.date, q.status, 40);
        else
            r.PrintTransferDocument(kindS, reprint, q.number, q.store, dateText, statusText);
        return;
    case 4:
    case 5:
    case 6: {
        // only types 1 and 3 print these
        if (type == printtype::Page) {
            const QString title = q.status == 4   ? QStringLiteral("SAÍDAS DIVERSAS")
                                  : q.status == 5 ? QStringLiteral("ORÇAMENTO")
                                                  : QStringLiteral("DEVOLUÇÃO");
            r.PreviewA4Document(title, q.number, q.store, dateText, statusText, q.copies);
        } else if (type == printtype::Roll) {
            if (!roll) {
                // Quotes and returns share the sale's text document and take the copies; an exit
                // uses the transfer document, which has no copies argument.
                if (q.status == 4)
                    r.PrintTransferDocument(kindS, reprint, q.number, q.store, dateText, statusText);
                else
                    r.PrintSaleDocument(kindS, reprint, q.number, q.store, dateText, statusText, q.copies);
            } else if (q.status == 4) {
                r.PrintMiscExit40(q.store, q.number, q.status, q.date, 40);
            } else if (q.status == 5) {
                r.PrintQuote40(q.store, q.number, q.status, q.date, 40);
            } else {
                r.PrintReturn40(q.store, q.number, q.status, q.date, 40);
            }
        }
        return;
    }
    case 7:
        if (roll)
            r.PrintRequisition40(q.store, q.number, q.status, q.date, 40);
        else
            r.PrintSaleDocument(kindS, reprint, q.number, q.store, dateText, statusText, q.copies);
        return;
    // Any status outside 2 to 7, such as 1 or 8, leaves the switch and is treated as a sale.
    default: break;
    }

    // a sale (or a loan)
    const bool rollOrText = type == printtype::TextFile || type == printtype::Roll;
    // Tested before the layout model, so a sale with exchange lines never reaches the model's
    // layouts, and it returns even when the type matched no routine.
    if (hasExchangeLines) {
        if (type == printtype::Page)
            r.PreviewExchangeA4(q.number, q.store, dateText, statusText);
        else if (rollOrText && roll)
            r.PrintExchange40(q.store, q.number, q.status, q.date, 40);
        else if (rollOrText)
            r.PrintExchangeDocument(q.number, dateText, q.store, q.customerText, q.sellerText);
        return;
    }
    // Reached only without exchange lines: a request marked as an exchange then prints no sale
    // layout, and one with extraEntryText has already had its text document above.
    if (q.isExchange || q.extraEntryText)
        return;

    const QString title = QStringLiteral("VENDA");
    switch (q.layoutModel) {
    case 0:
    case 6:
        if (type == printtype::Page)
            r.PreviewA4Document(title, q.number, q.store, dateText, statusText, q.copies);
        else if (rollOrText && roll)
            r.PrintPreSale40(q.store, q.number, q.status, q.date, 40, q.copies, q.logo);
        else if (rollOrText)
            r.PrintSaleDocument(kindS, reprint, q.number, q.store, dateText, statusText, q.copies);
        return;
    case 1:
        // Models 1 and 2 have no text-mode form: with columnSetting on, types 0 and 1 open the
        // same A4 preview as type 3.
        if (rollOrText && roll)
            r.PrintPreSale40(q.store, q.number, q.status, q.date, 40, q.copies, q.logo);
        else if (rollOrText || type == printtype::Page)
            r.PreviewA4DocumentWithLots(title, q.number, q.store, dateText, statusText, q.copies);
        return;
    case 2:
        if (rollOrText && roll)
            r.PrintPreSale40(q.store, q.number, q.status, q.date, 40, q.copies, q.logo);
        else if (rollOrText || type == printtype::Page)
            r.PreviewDeliveryReceipt(title, q.number, q.store, dateText, statusText, q.copies);
        return;
    case 3:
        // the print type is not looked at
        if (roll)
            r.PrintPreSale40(q.store, q.number, q.status, q.date, 40, q.copies, q.logo);
        else
            r.PreviewButcherQuote(title, q.number, q.store, dateText, statusText, q.copies);
        return;
    case 4:
        // Neither the type nor columnSetting counts here, so even a request for a roll opens the
        // A4 invoice.
        r.PreviewCommercialInvoice(title, q.number, q.store, dateText, statusText, q.copies);
        return;
    case 5:
        if (type == printtype::Page)
            r.PreviewPartsQuote(title, q.number, q.store, dateText, statusText, q.copies);
        else if (rollOrText && roll)
            r.PrintPreSaleWithExecutor40(q.store, q.number, q.status, q.date, 40, q.copies);
        else if (rollOrText)
            r.PrintPartsSaleDocument(kindS, reprint, q.number, q.store, dateText, statusText, q.copies);
        return;
    default: return;  // 7 and above: nothing
    }
}

void ReprintCustomerPurchase(DocumentRoutines& r, const PurchaseReprint& p)
{
    // The check comes before the exchange and parameter tests, so a missing document is reported
    // even when printParameter would print nothing.
    if (!r.DocumentExists(p.store, p.number, p.date, p.status)) {
        prompts::warning(DocumentNotFoundText(p.store, p.number, p.date, p.status));
        return;
    }
    const QString dateText = p.date.date().toString(nucleo::ShortDateFormat());
    const QString statusText = QString::number(p.status);
    if (p.isExchange) {
        r.PrintExchangeDocument(p.number, dateText, p.store, p.customerText, p.sellerText);
        return;
    }
    if (p.printParameter == 0) {
        // a reprint, one copy
        r.PrintSaleDocument(QStringLiteral("S"), QStringLiteral("2"), p.number, p.store, dateText, statusText, 1);
        return;
    }
    if (p.printParameter != 1)
        return;
    if (p.lotControl) {
        r.PreviewA4DocumentWithLots(QStringLiteral("VENDA"), p.number, p.store, dateText, statusText, p.copies);
        return;
    }
    // Blanks around the nature and its case don't matter: " cautela" becomes "CAU" and gives
    // "CAUTELA", while an empty nature gives "VENDA".
    const QString kind = p.nature.trimmed().left(3).toUpper();
    const QString title = kind == u"ORC" ? QStringLiteral("ORÇAMENTO") : kind == u"CAU" ? QStringLiteral("CAUTELA") : QStringLiteral("VENDA");
    r.PreviewA4Document(title, p.number, p.store, dateText, statusText, p.copies);
}
