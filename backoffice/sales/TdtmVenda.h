#pragma once
// The sales-document data module: document numbering, the lock that keeps two
// programs from working on one document, and the terminal session's work
// lines (Orc2), temporary payments (tbPagamento) and titles (tbTitulo) with
// the customer loyalty ledger (tbClienteFidelidade).
//
// Every value reaches SQL as a bound parameter. The "datasets" of the module
// are the rows of its last query of each kind, kept until the next call.

#include "backoffice/sales/RowSet.h"
#include "core/Money.h"
#include "core/TdtmSistema.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class TNucleo;

class TdtmVenda {
public:
    explicit TdtmVenda(TNucleo& nucleo);
    // The module on a connection of its own (another workstation's, a worker's).
    TdtmVenda(TNucleo& nucleo, QSqlDatabase connection);

    QSqlDatabase connection() const;

    // ---- numbering (store: 2 characters; year: 4 digits)
    // The store's sequence when the workstation's modoCaixa is not 0, else
    // the terminal's (the workstation's terminal parameter).
    void AssignNextDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                  QString& number);
    // The number AssignNextDocumentNumber would give now, nothing taken:
    // what a new document's window shows until it is saved.
    QString PeekNextDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status);
    void NextStoreNumber(const QString& store, const QString& year, int status, QString& number);
    void NextTerminalNumber(const QString& store, const QString& terminal, const QString& year, int status, QString& number);

    // ---- loading and reading a document (date: Dtanfi)
    // qryDocItens, then qrNotaFatura (ordered by description when the
    // parameter ATDOrdenarItemAlfabetico is on); the item row count.
    int LoadDocumentForPrinting(const QString& store, const QString& number, const QDateTime& date, int status);
    // qrNotaFatura alone: header, paid and change totals (0 for a quote),
    // items, customer and vehicle; distinct, by description or by item.
    int OpenInvoiceDocument(const QString& store, const QString& number, const QDateTime& date, int status, bool byDescription);
    int OpenDocumentPayments(const QString& store, const QString& number, const QDateTime& date);
    int OpenDocumentInstallments(const QString& store, const QString& number, const QDateTime& date);
    int OpenExchangeNoteItems(const QString& store, const QString& number, const QDateTime& date);
    // A payment line's form; empty without payment lines.
    void GetDocumentPaymentForm(const QString& store, const QString& number, const QDateTime& date, QString& form);
    // Sum of Vlrpag - Troco of the payment lines; 0 when none or unreadable.
    Money GetDocumentNetPaid(const QString& store, const QString& number, const QDateTime& date);
    // qrPagto: per payment kind the name, flags and the sums of Vlrpag and Troco.
    int OpenDocumentPaymentTotalsByKind(const QString& number, const QDateTime& date, const QString& store);
    // qrPagto: the kind name and flags of one payment form, on its first row.
    int OpenPaymentFormKind(const QString& form);
    // qrVencimentosVenda: the down payment, then the store-credit instalments.
    int OpenSaleDueDates(const QString& number, const QString& store, const QDateTime& date);
    const RowSet& qryDocItens() const { return m_docItems; }
    const RowSet& qrNotaFatura() const { return m_invoice; }
    const RowSet& qryDocPag() const { return m_docPayments; }
    const RowSet& qryDocVct() const { return m_docInstalments; }
    const RowSet& qrylstTroca() const { return m_exchangeItems; }
    const RowSet& qrPagto() const { return m_paymentKinds; }
    const RowSet& qrVencimentosVenda() const { return m_dueDates; }

    // ---- payment-form kind flags: the column's value, 0 for an unknown form
    int GetCreditTypeAutoBillingFlag(const QString& form);
    int GetCreditTypeBonusFlag(const QString& form);
    int GetCreditTypeLoyaltyFlag(const QString& form);
    int GetCreditTypeAgreementFlag(const QString& form);
    int GetDeductsCustomerCreditFlag(const QString& form);

    // ---- payment lines
    // The Notven3 row; the sale's customer is filled from the paying one
    // when it has none, never replaced.
    void InsertPaymentLine(const QString& store, const QString& number, const QString& form, const QDateTime& date, int item,
                           Money amount, Money change, int instalments, int days, const QString& bankCode,
                           const QString& agency, const QString& account, const QString& documentNumber,
                           const QString& customer, const QDateTime& due);
    // The payment lines, then the document's receivables (with the audit text).
    void DeleteDocumentPayments(const QString& store, const QString& number, const QDateTime& date, const QString& user,
                                const QString& system, const QString& auditText);

    // ---- changes to a document
    int SetDocumentSeller(const QString& user, const QString& store, const QString& number, const QString& seller,
                          const QDateTime& date, int status);
    int SetItemExecutor(const QString& user, const QString& store, const QString& number, const QString& executor,
                        const QDateTime& date, int status, int item);
    void SetDeliveryStatus(const QString& store, const QString& number, const QString& deliverer, const QString& system,
                           const QString& user, const QDateTime& date, int status, int deliveryStatus);
    void AuthorizeDocument(const QString& store, const QString& number, const QDateTime& date, int status, const QString& name);
    void RevokeDocumentAuthorization(const QString& store, const QString& number, const QDateTime& date, int status,
                                     const QString& name);
    int ReadDocumentAuthorization(const QString& store, const QString& number, const QDateTime& date, int status);
    void SetCancellingCustomer(const QString& store, const QString& number, const QString& customer, const QDateTime& date,
                               int status, const QString& user, const QString& system, const QString& auditText);
    // Cancels through Sp_Cancela_Nota_IMP, then stands the document again as
    // open and not issued (Cancelado = 0, Cupom = 0).
    void ReverseDocument(const QString& system, const QString& user, const QString& number, const QString& store,
                         const QDateTime& date, int status);

    // ---- sales report and cash-summary queries (dates: dd/mm/yyyy text; a
    // text that is not a date is refused before the query runs). Store and
    // till filters match the two-character code exactly; an empty text means
    // every store or till.
    int OpenCardReceivables(const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                            const QString& to);
    int OpenChequeReceivables(const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                              const QString& to);
    int OpenAgreementReceivables(const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                                 const QString& to);
    int OpenStoreCreditReceivables(const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                                   const QString& to);
    const RowSet& qrCartoes() const { return m_cards; }
    const RowSet& qrCheques() const { return m_cheques; }
    const RowSet& qrConv() const { return m_agreements; }
    const RowSet& qrCred() const { return m_credits; }
    // Times as hh:mm:ss text.
    int OpenCancelledDocuments(const QString& store, const QString& till, const QString& from, const QString& to,
                               const QString& fromTime, const QString& toTime);
    const RowSet& sp_NotasCancel() const { return m_cancelled; }
    // The operator pattern is a LIKE pattern; store and till as above.
    int OpenStoreCashMovements(const QString& store, const QString& till, const QString& operatorPattern, const QDateTime& from,
                               const QDateTime& to);
    int OpenCustomersWithSales(const QString& store, const QString& from, const QString& to);
    int OpenProductMovementSummary(const QString& store, const QString& from, const QString& to);
    const RowSet& qry() const { return m_qry; }
    // One field of the till's open operator shift; empty when none is open,
    // unchanged for a field number outside 1 to 11.
    void GetOpenCashierSessionField(int field, const QString& company, const QString& till, QString& text);
    int OpenSellerCommissionByPaymentForm(const QString& seller, const QString& from, const QString& to);
    int OpenSellerCommissionByDepartment(const QString& seller, const QString& from, const QString& to);
    // Per seller the sales and commissions of the five lowest segment rates.
    int OpenDepartmentCommissionSummary(const QString& from, const QString& to);
    const RowSet& qrRelComissaoPag() const { return m_commissionByForm; }
    const RowSet& qrRelComissaoDepartamento() const { return m_commissionByDepartment; }
    const RowSet& qrRelComissaoDeptoGeral() const { return m_commissionSummary; }
    const RowSet& qrComissaoDeptoGeral() const { return m_commissionRates; }

    // ---- references to a store (company code "00" + store): documents of
    // the store, its employees, operator shifts and cash movements
    int CountStoreReferences(const QString& company);

    // ---- document lock (Notven.NotaAberta)
    static QString DocumentOpenElsewhereText();
    // NotaAberta = 1, then the audit text.
    void MarkDocumentOpen(const QString& store, const QString& number, const QDateTime& date, int status, const QString& user,
                          const QString& system, const QString& auditText);
    // True when the document is marked open (false when the read fails); the
    // audit text is written in both cases.
    bool ReadDocumentOpenFlag(const QString& store, const QString& number, const QDateTime& date, int status,
                              const QString& user, const QString& system, const QString& auditText);
    // Marks the document open unless it already is, in one step under the
    // document's row lock: false (and the refusal shown through the message
    // service) when another program holds it.
    bool OpenDocumentExclusive(const QString& store, const QString& number, const QDateTime& date, int status,
                               const QString& user, const QString& system, const QString& auditText);
    // NotaAberta = 0: the document was finished or abandoned.
    void ReleaseDocument(const QString& store, const QString& number, const QDateTime& date, int status);

    // ---- work lines of a terminal session (troca "S" sold, "E" coming back)
    int CountCartLines(const QString& terminal, const QString& session, const QString& troca);
    void PurgeEmptyCartLines(const QString& terminal, const QString& session);
    // Mode "B": sum of PrecoPed x qtdped, each rounded to cents; mode "L":
    // sum of vlrtot. 0 without live lines of the kind.
    Money GetCartTotal(const QString& terminal, const QString& session, const QString& troca, const QString& mode);
    Money GetCartSaleTotal(const QString& terminal, const QString& session);
    // The exchange flag of the sale being keyed, set by GetCartSaleTotal.
    bool ExchangeSale() const { return m_exchangeSale; }

    // ---- temporary payments
    int OpenSessionPayments(const QString& terminal, const QString& session);
    void ClearSessionPayments(const QString& terminal, const QString& session);
    void DeleteSessionPaymentsOfForm(const QString& terminal, const QString& session, const QString& form);
    Money SumTemporaryPayments(const QString& terminal, const QString& session);
    void SetLastPaymentChange(Money change);
    void AppendSessionPayment(const QString& terminal, const QString& session, const QString& form, const QString& customer,
                              const QString& bankCode, const QString& documentNumber, const QString& agency,
                              const QString& account, Money amount, Money change, Money standardDiscount, int instalments,
                              int days, int interval, const QDateTime& firstDue);
    const RowSet& tbPagamento() const { return m_payments; }

    // ---- temporary titles
    int OpenSessionTitles(const QString& terminal, const QString& session);
    void ClearSessionTitles(const QString& terminal, const QString& session);
    void DeleteSessionTitlesOfForm(const QString& terminal, const QString& session, const QString& form);
    // The card's security code is never kept.
    void AppendSessionTitle(const QString& terminal, const QString& session, const QString& form, const QString& customer,
                            const QString& instalment, const QString& bankCode, const QString& documentNumber,
                            const QString& agency, const QString& account, const QString& cardNumber,
                            const QString& cardValidity, const QString& authorisation, const QString& batch,
                            const QString& note, Money value, Money netValue, const QDateTime& due);
    const RowSet& tbTitulo() const { return m_titles; }

    // ---- loyalty ledger (customer: 10 characters)
    Money GetLoyaltyBalance(const QString& customer);
    void GetLastLoyaltyEntryNumber(const QString& customer, QString& number);
    void NextLoyaltyEntryNumber(const QString& customer, QString& number);
    // Entry number, balance and row under the customer's ledger lock, so two
    // entries written at once never meet one number.
    void PostLoyaltyEntry(const QString& company, const QString& customer, const QString& document,
                          const QString& description, const QDateTime& documentDate, Money credit, Money debit,
                          const QString& user, const QString& system);

    // The plain decimal form of an amount on this workstation ("10,5").
    static QString PlainDecimal(Money m);

private:
    void log(const QString& system, const QString& user, const QString& text);

    TNucleo& m_nucleo;
    QSqlDatabase m_connection;
    bool m_ownConnection = false;
    TdtmSistema m_log;
    int kindFlag(const QString& column, const QString& form);
    void setAuthorization(const QString& store, const QString& number, const QDateTime& date, int status, const QString& name,
                          int value);

    RowSet m_docItems, m_invoice, m_docPayments, m_docInstalments, m_exchangeItems, m_paymentKinds, m_dueDates;
    int openReceivables(RowSet& set, const QString& kindFilter, const QString& extraColumns, bool documentCustomer,
                        const QString& operatorCode, const QString& store, const QString& till, const QString& from,
                        const QString& to);
    RowSet m_cards, m_cheques, m_agreements, m_credits, m_cancelled, m_qry, m_commissionByForm, m_commissionByDepartment,
        m_commissionSummary, m_commissionRates;
    RowSet m_payments;
    RowSet m_titles;
    bool m_exchangeSale = false;
};
