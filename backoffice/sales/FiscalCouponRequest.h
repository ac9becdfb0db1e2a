#pragma once
// The note list's request to print an existing sale document as a fiscal
// coupon. The fiscal printer is reached through the till's dispatcher
// (RotinasECF).

#include "backoffice/sales/SaleSupport.h"
#include "core/RowSet.h"

#include <map>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/Money.h"

#include <QList>

#include <functional>
#include <optional>

class RotinasECF;
class TNucleo;

class FiscalCouponRequest {
public:
    static QString PrinterProblemText();
    static QString ExchangeText() { return QStringLiteral("CUPOM NÃO PODE SER EMITIDO PARA TROCAS! "); }
    static QString NotActivatedText() { return QStringLiteral("ECF NÃO ESTÁ ATIVADO!!!"); }

    FiscalCouponRequest(TNucleo& nucleo, RotinasECF& printer, SaleState& state = SaleState::instance());

    // "OK" or the device's text of the last fiscal-printer command.
    const QString& status() const { return m_status; }

    // The document's coupon lines (Sp_Ver_Pedido), an item a row with its
    // header; services only when the parameter ECFemitirServiconoCupomFiscal
    // is off, as the routine's flag is the parameter negated.
    bool LoadCouponDocument(const QString& document, const QString& store, const QDateTime& date);
    // The document's payment lines.
    bool LoadCouponPayments(const QString& document, const QString& store, const QDateTime& date);
    const RowSet& TPedido() const { return m_document; }
    const RowSet& qrPagamentos() const { return m_payments; }

    // Checks the printer and the day, finds the document and its payments,
    // refuses an exchange, then prints the registered sale as a complete
    // coupon (opening, items, closing, payments, footer) and stores the
    // coupon's number in the document. Every message through the message
    // service.
    void IssueFiscalCoupon(const QString& document, const QString& store, const QDateTime& date);

    // ---- the stages of a coupon, shared by the till's finalisation.
    // Each stage goes on only while the driver result is "OK" and leaves the
    // printer's answer in it (status()).

    // The progress texts of the stages ("ABRINDO CUPOM...", ...).
    std::function<void(const QString& text)> showStatus;
    // The printer's rate code of an ICMS rate (the local table Aliquota);
    // nullopt when the rate is not registered.
    static std::optional<QString> PrinterRateCode(Money icms);
    // "ALÍQUOTA NÃO CADASTRADA" with the item and the rate.
    static QString RateNotRegisteredText(const QString& item, Money icms);
    // The order held in TPedido opened as a coupon with its items; an item
    // whose rate is not registered stops the coupon before it is sent
    // (the refusal shown, the driver result the refusal). The coupon stays
    // open for its payments.
    void ImprimeCupomFiscal();
    // The item discounts the printer took on the coupon ImprimeCupomFiscal
    // printed, by the item's number on the coupon.
    const std::map<int, Money>& ItemDiscountsSent() const { return m_itemDiscountsSent; }
    // The subtotal: the coupon's discount over the items' gross.
    void StartClosing(Money discount, Money itemsGross);
    // One payment a (payment form, value) pair: each form's credit type
    // registered with its value, then the payments step finished.
    struct CouponPayment {
        QString form;
        Money value;
    };
    void RegisterCouponPayments(const QList<CouponPayment>& payments);
    // One payment (false when the printer refused it) and the end of the
    // payments step (false when refused).
    bool RegisterCouponPayment(const CouponPayment& payment);
    bool FinishCouponPayments();
    // The document's payment lines (qrPagamentos) as coupon payments.
    QList<CouponPayment> NotePayments() const;
    // The five footer lines, the coupon ended with them; closed tells
    // whether the printer ended it. The footer is given back in every case.
    QString CouponFooterText(Money approximateTax, const QString& operatorCode, const QString& operatorName, bool& closed);
    // The approximate taxes the footer prints: the sale total at the fixed
    // rate of 30,75 %, in cents.
    static Money ApproximateTax(Money saleTotal);
    // The program's identification on the footer: its MD5 (32 upper-case
    // hexadecimal characters) and its name and version.
    static QString ProgramHash();
    static QString ProgramIdentification();

private:
    TNucleo& m_nucleo;
    RotinasECF& m_printer;
    SaleState& m_state;
    QString m_status;
    RowSet m_document, m_payments;
    bool m_exchange = false;   // the document's TROCA
    QString m_paymentTexts;   // the printer's answers to the payments
    std::map<int, Money> m_itemDiscountsSent;   // the item discounts the printer took, by item
};
