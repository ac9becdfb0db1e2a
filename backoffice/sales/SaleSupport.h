#pragma once
// Routines the document screens call while a sale or another document is
// keyed: next numbers of documents and their items, the customer search,
// the salesperson check, the discount and surcharge of the sale and the
// transfer of the session's temporary payments into the document's payment
// lines. They act on the program-wide values of the sale being keyed.

#include "backoffice/general/SaleState.h"
#include "core/RowSet.h"
#include "core/Money.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TNucleo;

class SaleSupport {
public:
    explicit SaleSupport(TNucleo& nucleo, SaleState& state = SaleState::instance());

    // ---- next numbers
    int NextOrderItemNumber(const QString& order);
    int NextSaleItemNumber(const QString& document, const QDateTime& date, const QString& store, int status);
    int NextProductionOrderItemNumber(const QString& order);
    // Production orders: "0000001" for none or after "9999999".
    QString NextCompanyDocumentNumber(const QString& company);
    // Cargo manifests: the company's next manifest number, reserved until its
    // header is written ("0000001" for none or after "9999999"), and the next
    // line of one manifest (1 for the first).
    QString NextManifestNumber(const QString& company);
    int NextManifestItemNumber(const QString& manifest, const QDateTime& date, const QString& company);
    // The numbers of the latest year that has documents of the kind.
    QString NextDocumentNumberOfYear(int status, const QString& store);
    // The next of a fixed-width number: after the top, or from nothing or a
    // text that is no number, 1 again.
    static QString NextFixedWidthNumber(const QString& highest, int width);

    // ---- customers
    // Modes "C" (code), "F" (phone, name, address), "M" (agreement members:
    // registration, name, company) and "V" (vehicles: plate, name, make and
    // model). Returns the rows found (qrPesqCliente).
    int SearchCustomers(const QString& mode, const QString& text1, const QString& text2, const QString& text3,
                        const QString& taxId, const QString& codePattern);
    const RowSet& qrPesqCliente() const { return m_customers; }
    static Money GetCustomerSaleRate(const QString& customer, const QString& operation);

    // ---- salesperson
    static QString UnknownSalespersonText();
    static QString InactiveSalespersonText();
    static QString AccessDeniedText();
    static QString EditionUnknownSalespersonText() { return QStringLiteral("Vendedor não Cadastrado"); }
    bool ValidateSalesperson(const QString& code);
    // The salesperson's password: true when a typed text matches. Defaults
    // to the password dialog's rules through the message service.
    std::function<bool(const std::function<bool(const QString& typed)>& matches)> askSalespersonPassword;

    // ---- the sale being keyed
    bool SetSaleDiscountAndSurcharge(bool automatic, const QString& kind, Money discount, Money surcharge, Money total);
    QString GetTemporaryPaymentsTotal();
    static QString EmptyPaymentsText();
    // Moves the session's temporary payments into the document's payment
    // lines in one transaction; the change goes on the last line.
    bool RegisterSalePayments(const QString& document, const QDateTime& date, const QString& store, bool force);
    // Replaces the document's instalment plan by the session's temporary
    // titles and, with mode 0 or 1, writes the receivable title of each
    // payment form that bills automatically (once per form), in one
    // transaction.
    bool GenerateSaleTitles(const QString& document, const QDateTime& date, const QString& store, int mode);

private:
    TNucleo& m_nucleo;
    SaleState& m_state;
    RowSet m_customers;
};
