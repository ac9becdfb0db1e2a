#pragma once
// The clothing edition's coupon of a stored sale note, issued from the
// sale-notes list: the note's items and payments sent in order to the fiscal
// printer through the dispatcher by model, the coupon's number kept in the
// note and in the counters, and the note marked as passed through the till.
// Every printer answer other than "OK" stops the remaining steps and stays
// in printerResult() for the caller; the messages go through the message
// service.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QString>

#include <functional>

class RotinasECF;
class TNucleo;

namespace vestrane {

class NoteCoupon {
public:
    NoteCoupon(TNucleo& nucleo, RotinasECF& printer);

    static QString NotFoundText() { return QStringLiteral("NOTA NÃO LOCALIZADA!\r\nPOR FAVOR CHEQUE A DATA E NÚMERO DA MESMA"); }
    static QString ExchangeText() { return QStringLiteral("CUPOM NÃO PODE SER EMITIDO PARA TROCAS! "); }
    static QString AlreadyPrintedText() { return QStringLiteral("Nota Fiscal já foi Impressa!"); }
    static QString AlreadyIssuedText() { return QStringLiteral("CUPOM FISCAL JÁ EMITIDO PARA ESTA NOTA!"); }
    // The message of an item whose ICMS rate the printer does not know.
    static QString RateNotRegisteredText(Money icms);

    // Nature code of a note from the first five characters of TipNatureza:
    // empty, CAUTE, VENDA, TROCA 1; TRANS 2; COMPR 3; SAIDA 4; ORCAM 5;
    // DEVOL 6; REQUI 7 (any other 1).
    static int NatureCode(const QString& nature);
    // An amount cut (not rounded) to two decimals.
    static Money CutToCents(Money value);
    // The line total the printer gets: quantity (with the quantity
    // decimals) times the unit price (two decimals), to four decimals, then
    // cut to two.
    static Money LineTotal(Money quantity, Money unitPrice, int quantityDecimals);

    // Issues the coupon of the stored note (number, store, date).
    void IssueNoteCoupon(const QString& note, const QString& store, const QDate& date);

    // On the loaded note: false unless it is of type "N"; a type "N" note
    // not yet printed shows its coupon body and, sold on credit, the
    // nota-fiscal dialog; one already printed gets its message.
    bool CheckNoteForInvoice();
    // The note's document numbers: the invoice number and seal of a credit
    // sale, the next exchange number of an exchange, the coupon number of a
    // coupon (from the printer when a coupon was opened).
    void StoreNoteDocumentNumbers(const QString& note, const QDate& date, const QString& store, const QString& seal,
                                  const QString& invoiceNumber, const QString& status);
    // The note marked as passed through the till of the code (Cupom = 1,
    // the open shift, the time, the discount, the total).
    void MarkNoteAsCouponIssued(const QString& note, const QString& store, const QDate& date, const QString& tillCode, int status,
                                Money discount);
    // The coupon's end with the footer of the payment's message kind; the
    // footer is given back.
    QString EndCouponWithCustomerFooter();

    const QString& printerResult() const { return m_result; }
    const RowSet& TPedido() const { return m_items; }
    const RowSet& qrPagamentos() const { return m_payments; }
    bool couponIssued() const { return m_couponIssued; }
    const QString& lastCouponNumber() const { return m_lastCouponNumber; }

    // [Prevenda] Decimal: the decimals of a quantity sent to the printer.
    int quantityDecimals = 0;
    // The quote number the payment screen holds (footer of kind "1").
    QString quoteNumber;
    // The coupon body on the quote form, and the nota-fiscal dialog of a
    // credit sale; set by the window that issues.
    std::function<void(const RowSet& items)> showCouponBody;
    std::function<void()> openInvoiceDialog;

private:
    bool load(const QString& note, const QString& store, const QDate& date);
    bool ok() const { return m_result == QStringLiteral("OK"); }
    bool sellItems();
    void closeAndPay();

    TNucleo& m_nucleo;
    RotinasECF& m_printer;
    QString m_result;
    RowSet m_items, m_payments;
    bool m_couponIssued = false;
    QString m_lastCouponNumber;
    QString m_messageKind;
    int m_itemCounter = 0;
};

} // namespace vestrane
