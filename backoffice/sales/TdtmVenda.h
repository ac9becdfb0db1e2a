#pragma once
// The sales-document data module: document numbering, the lock that keeps two
// programs from working on one document, and the terminal session's work
// lines (Orc2), temporary payments (tbPagamento) and titles (tbTitulo) with
// the customer loyalty ledger (tbClienteFidelidade).
//
// Every value reaches SQL as a bound parameter. The "datasets" of the module
// are the rows of its last query of each kind, kept until the next call.

#include "core/RowSet.h"
#include "core/Money.h"
#include "core/TdtmSistema.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>
#include <QVariantMap>

class TNucleo;
namespace db {
class Dialect;
}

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
    // The same with the modoCaixa its caller has just read.
    void AssignNextDocumentNumber(int mode, const QString& store, const QString& terminal, const QString& year, int status,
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
    // items with their lots (Lote01 to Lote10), customer and vehicle;
    // distinct, by description or by item.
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
    // The operator pattern is a LIKE pattern; store and till as above; the
    // movements from `from` up to, not including, `to`.
    int OpenStoreCashMovements(const QString& store, const QString& till, const QString& operatorPattern, const QDateTime& from,
                               const QDateTime& to);
    int OpenCustomersWithSales(const QString& store, const QString& from, const QString& to);
    int OpenProductMovementSummary(const QString& store, const QString& from, const QString& to);
    const RowSet& qry() const { return m_qry; }
    int OpenSellerCommissionByPaymentForm(const QString& seller, const QString& from, const QString& to);
    int OpenSellerCommissionByDepartment(const QString& seller, const QString& from, const QString& to);
    // Per seller the sales and commissions of the six lowest segment rates
    // (the rate matrix of CommissionMatrix.h).
    int OpenDepartmentCommissionSummary(const QString& from, const QString& to);
    const RowSet& qrRelComissaoPag() const { return m_commissionByForm; }
    const RowSet& qrRelComissaoDepartamento() const { return m_commissionByDepartment; }
    const RowSet& qrRelComissaoDeptoGeral() const { return m_commissionSummary; }
    const RowSet& qrComissaoDeptoGeral() const { return m_commissionRates; }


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
    // What PurgeEmptyCartLines removes: a condition of terminal and session
    // bound in that order.
    static QString EmptyCartLinesCondition();
    // The sums of the session's live lines of one kind, after the empty
    // lines are purged, in one read: the number of lines, the gross (each
    // line's PrecoPed x qtdped rounded to cents), the line totals (vlrtot),
    // the discounts and surcharges (each rounded to cents) and the surcharges
    // computed from the rate ((qtdped x PrecoPed - nDesc) x icms / 100).
    struct CartSums {
        int lines = 0;
        Money gross, total, discounts, surcharges, rateSurcharges;
    };
    // One line's values in the sums of its kind (other kinds count in none)
    // and in its product's quantity (qtd, whatever the kind).
    struct CartLineValues {
        int item = 0;
        QString troca;
        Money precoped, qtdped, vlrtot, ndesc, nacres, icms;
        QString codprd;
        Money qtd;
    };
    struct CartKinds {
        CartSums sold, returned;   // Troca "S", "E"
        // what the live lines hold of each product (the sum of their qtd,
        // by the product's code as the lines have it)
        QHash<QString, Money> quantities;
        const CartSums& of(const QString& troca) const { return troca == u"E" ? returned : sold; }
        Money quantityOf(const QString& product) const { return quantities.value(product); }
        void add(const CartLineValues& line);
    };
    // The cart's version (tbVersaoCarrinho, bumped by every write of its
    // lines that can change its sums): a cart known in memory at a version is
    // still the session's while the database has that version. 0 before the
    // cart's first write.
    // Its statement as an expression, terminal and session bound in that
    // order.
    static QString CartVersionSql();
    // The sums of the session's live lines, after purging the lines without
    // a product; version, when given, gets the cart's version read before the
    // lines (a write in between shows as a version the lines are not of);
    // highestItem, when given with it, the session's highest line of that
    // version, whatever its kind or state (0: none).
    CartKinds SumCart(const QString& terminal, const QString& session, qint64* version = nullptr, int* highestItem = nullptr);
    // Mode "B": sum of PrecoPed x qtdped, each rounded to cents; mode "L":
    // sum of vlrtot. 0 without live lines of the kind.
    Money GetCartTotal(const QString& terminal, const QString& session, const QString& troca, const QString& mode);
    Money GetCartSaleTotal(const QString& terminal, const QString& session);
    // The exchange flag of the sale being keyed, set by GetCartSaleTotal.
    bool ExchangeSale() const { return m_exchangeSale; }

    // ---- temporary payments
    int OpenSessionPayments(const QString& terminal, const QString& session);
    // reopen: the session's payments read again at once (false: the caller
    // reopens them later, after its transaction)
    void ClearSessionPayments(const QString& terminal, const QString& session, bool reopen = true);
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
    void ClearSessionTitles(const QString& terminal, const QString& session, bool reopen = true);
    void DeleteSessionTitlesOfForm(const QString& terminal, const QString& session, const QString& form);
    // The card's security code is never kept.
    void AppendSessionTitle(const QString& terminal, const QString& session, const QString& form, const QString& customer,
                            const QString& instalment, const QString& bankCode, const QString& documentNumber,
                            const QString& agency, const QString& account, const QString& cardNumber,
                            const QString& cardValidity, const QString& authorisation, const QString& batch,
                            const QString& note, Money value, Money netValue, const QDateTime& due);
    const RowSet& tbTitulo() const { return m_titles; }

    // ---- loyalty ledger (customer: 10 characters; LoyaltyLedger on this
    // module's connection)
    Money GetLoyaltyBalance(const QString& customer);
    void GetLastLoyaltyEntryNumber(const QString& customer, QString& number);
    void NextLoyaltyEntryNumber(const QString& customer, QString& number);
    // Entry number, balance and row under the customer's ledger lock, so two
    // entries written at once never meet one number.
    void PostLoyaltyEntry(const QString& company, const QString& customer, const QString& document,
                          const QString& description, const QDateTime& documentDate, Money credit, Money debit,
                          const QString& user, const QString& system);

    // ---- the till's routines (TdtmVendaTill.cpp). Dates are the document's
    // day (Dtanfi, DTASAI), read as the whole day.
    void MarkDocumentIssued(const QString& store, const QString& number, int status, const QDate& date);
    void SetDocumentRating(const QString& store, const QString& number, int rating, int status, const QDate& date);
    void SaveExchangeReason(const QString& number, const QString& store, int status, const QDate& date, const QString& reason);
    // The latest sale (status 1) of the till register on the day by Horven;
    // number unchanged when there is none.
    void GetLastRegisterSale(const QString& store, const QString& registerCode, const QDate& date, QString& number);
    // The store's documents of the day and status + 1 (the "SENHA: " ticket);
    // 1 when it cannot be read.
    int NextDailyTicket(const QString& store, int status, const QDate& date);
    // The document's receivables, payment lines, items and header, in that
    // order, each with its audit row (reason + " REMOVEU PAGTO. DO DOC.: ",
    // " REMOVEU ITENS DO DOC.: ", " REMOVEU DOC.: " + number); one
    // transaction.
    void RemoveDocument(const QString& store, const QString& number, int status, const QDate& date, const QString& user,
                        const QString& system, const QString& reason);

    // One Iteven row.
    struct DocumentItem {
        QString store, number, standardCode, productCode, line, size, description, orderUnit, unit, reference, itemPaid,
            inOut, saleType;
        QDate date;
        int item = 0;
        int status = 1;
        bool service = false;
        Money surcharge, orderedQuantity, quantity, cost, margin, orderPrice, salePrice, discount, total, commission, icms,
            multiple, resellerValue, loyaltyBase, loyaltyRate, loyaltyCredit;
    };
    void InsertDocumentItem(const DocumentItem& item);
    // Several rows at once: one statement per 32 rows (a document's items
    // cost a few round trips on the shop server, not one per item).
    void InsertDocumentItems(const QList<DocumentItem>& items);
    // The cart's line discounts and surcharges onto the document's items,
    // each item joined with the cart line of its item number (a product
    // sold on two lines keeps each line's values): DescItem = nDesc,
    // vlrAcrescimoitem = nAcres, PrecoTotal = PrecoTotal - nDesc + nAcres;
    // then the header's Descon and Acrescimo are its items' sums and
    // Vlrnfi = Vlrnfi - Descon + Acrescimo. Deleted lines give nothing.
    // One transaction.
    void ApplyCartAdjustmentsToItems(const QString& store, const QString& number, int status, const QDate& date,
                                     const QString& session, const QString& terminal);

    // ---- the attendance's reads of stock, prices and its work lines
    // What the open pre-sales (status 1, not cancelled, no coupon) of the
    // store hold of the product on their sold items, the document
    // exceptDocument left out (empty: none); 0 when the read fails.
    Money GetReservedQuantity(const QString& store, const QString& product, const QString& exceptDocument);
    // The store's stock of the product less that reservation; 0 without a
    // stock row or when the read fails.
    Money GetAvailableStock(const QString& store, const QString& product, const QString& exceptDocument);
    // Retail less wholesale (less special) price, each rounded to cents; 0
    // without a stock row.
    Money GetWholesalePriceDifference(const QString& product, const QString& store);
    Money GetSpecialPriceDifference(const QString& product, const QString& store);
    // Every line of the session goes.
    void DeleteSessionLines(const QString& terminal, const QString& session);
    // The sale quantity of the session's sold lines; 0 without them.
    Money SumCartQuantity(const QString& terminal, const QString& session);

    QString GetCustomerName(const QString& customer);
    // Prodto.DescMaximo (percent); 0 when the product is missing.
    Money GetProductMaxDiscount(const QString& product);

    // The non-fiscal receipt (DAV) of the credit types of the document's
    // payment forms that print their own (EmitirDavDiferente): columns
    // (ColunasDAV 40 gives 0, 80 gives 1, no such credit type the
    // workstation's checkoutColuna), model (ModeloDAV 1 to 6, otherwise 0),
    // copies (CopiasDAV; none 1) and printer type (TipoImpressoraDAV; none 1).
    bool PaymentFormEmitsOwnDav(const QString& store, const QString& number, const QDate& date);
    int GetDavColumns(const QString& store, const QString& number, const QDate& date);
    int GetPaymentTypeDavModel(const QString& store, const QString& number, const QDate& date);
    int GetPaymentTypeDavCopies(const QString& store, const QString& number, const QDate& date);
    int GetPaymentTypeDavPrinterType(const QString& store, const QString& number, const QDate& date);

    // Runs sp_Finalizacao_Documento with the values (parameter names with or
    // without "@"); @Padrao from GeralPadraoConfigWin (0 or 1; another value
    // leaves the previous call's), read here unless the caller read it with
    // its own parameters (configWin), @Computador and @IP from the
    // workstation. Throws db::Error with the routine's text when it reports a
    // failure; returns the number it registered. stockConfirmed, when given,
    // receives whether the routine moved the document's stock (its
    // confirmation marks the header issued).
    QString FinalizeDocument(const QVariantMap& values, std::optional<int> configWin = std::nullopt, bool* stockConfirmed = nullptr);

    // ---- the cart of a terminal session
    // nDesc = discount and vlrtot = Precoped x qtdped - discount on the live
    // line of the item.
    void SetCartItemDiscount(const QString& terminal, const QString& session, Money discount, int item);
    // Sum of qtd of the session's live lines of the product (a cancelled
    // line holds no stock).
    Money GetCartProductQuantity(const QString& terminal, const QString& session, const QString& product);
    // Its statement for the dialect over the product code expression product
    // (terminal and session bound, in that order), for a statement of its
    // own or a column.
    static QString CartProductQuantitySql(const db::Dialect& d, const QString& product);
    void DeleteCartItem(const QString& terminal, const QString& session, int item);
    // After the empty lines are purged: the live lines' rounded discounts of
    // the kind; surcharges likewise, or with CalcularAcrescimoAutomatico
    // (qtdped x Precoped - nDesc) x icms / 100. 0 without lines or on error.
    Money SumCartDiscounts(const QString& terminal, const QString& session, const QString& troca);
    Money SumCartSurcharges(const QString& terminal, const QString& session, const QString& troca);
    // The highest item of the session's lines, whatever their kind or
    // state (the next line is numbered after it); 0 for an empty cart or on
    // error.
    int GetLastCartItem(const QString& terminal, const QString& session);
    // Its statement for the dialect as an expression, terminal and session
    // bound in that order.
    static QString CartHighestItemSql(const db::Dialect& d);
    // The reseller and loyalty values of the cart, in one read: idRevendedor
    // of the session's first line, and the live sold lines minus the live
    // returned lines of VlrRevenda, VlrBaseFidelidade and VlrCreditoFidelidade.
    struct CartLoyalty {
        QString reseller;
        Money resale, base, credit;
    };
    CartLoyalty GetCartLoyalty(const QString& terminal, const QString& session);
    // The same of the session's lines already read, in item order, with
    // the columns idRevendedor, troca, deletado, VlrRevenda,
    // VlrBaseFidelidade and VlrCreditoFidelidade.
    static CartLoyalty CartLoyaltyOf(const QList<QSqlRecord>& lines);
    QString GetCartReseller(const QString& terminal, const QString& session);
    // Live sold lines minus live returned lines of VlrRevenda,
    // VlrBaseFidelidade or VlrCreditoFidelidade.
    Money GetCartNetResellerValue(const QString& terminal, const QString& session);
    Money GetCartNetLoyaltyBase(const QString& terminal, const QString& session);
    Money GetCartNetLoyaltyCredit(const QString& terminal, const QString& session);
    // CreditResellerLoyalty: the cart's reseller credited, in its loyalty
    // ledger of the company, with the cart's net loyalty credit for the
    // document ("Crédito de Revenda ao cliente: " + the customer).
    void CreditCartResellerLoyalty(const QString& company, const QString& terminal, const QString& session, const QString& document,
                                   const QString& customer, const QDateTime& date, const QString& user, const QString& system);
    // True when a line of the terminal, of a session still running, is
    // being finalised; false on error.
    bool IsTerminalFinalising(const QString& terminal);
    void SetCartFinalising(const QString& terminal, const QString& session, bool finalising);
    // The terminal's finalisation claim for the session, taken in one
    // statement: true when no other session holds it, or its claim began
    // before staleBefore (a till that stopped half way). Given back by
    // ReleaseTerminalFinalising (only by the session holding it).
    bool ClaimTerminalFinalising(const QString& terminal, const QString& session, const QDateTime& now,
                                 const QDateTime& staleBefore);
    void ReleaseTerminalFinalising(const QString& terminal, const QString& session);
    // The coupon number as six digits in ContaNotas.CodECF and the document's
    // Notven.NumeroNF (nothing when it is empty; a number that is not one is
    // refused with an error box, nothing written).
    void StoreFiscalCouponNumber(const QString& number, const QDate& date, const QString& store, int status,
                                 const QString& couponNumber);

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
    bool m_padrao = false;   // the finalisation's date order, kept between calls
};
