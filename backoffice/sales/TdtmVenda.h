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
    void NextStoreNumber(const QString& store, const QString& year, int status, QString& number);
    void NextTerminalNumber(const QString& store, const QString& terminal, const QString& year, int status, QString& number);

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
    RowSet m_payments;
    RowSet m_titles;
    bool m_exchangeSale = false;
};
