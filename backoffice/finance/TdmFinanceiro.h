#pragma once
// The finance data module of the back office. It holds, for now, the two
// receivable updates the start-up runs on the first start of the day in a
// store: the days late of every instalment, then interest, fine and balance
// of the open unpaid ones; and the store cash book operations of the till
// (posting, reversing and rewriting a movement, the last closed shift and
// the cash balance of a day).

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>

class TNucleo;

// One row of the store cash book tbMovCaixaLoja.
struct StoreCashMovement {
    QString company;      // Codemp, "00" + store
    QString number;       // Numdoc, ten digits (given by the posting)
    QDate date;           // Dtamov
    QString time;         // Hormov, hh:mm:ss
    QString operatorName; // Operador
    QString operatorId;   // IDOperador
    QString type;         // Tipmov: "E" cash in, "S" cash out
    QString paymentForm;  // Codope
    Money value;          // Valor, two decimals
    QString responsible;  // Responsavel
    QString till;         // Codcaixa
    QString note;         // Observacao
    QString account;      // Conta
    int receivable = 0;   // idxcr: the instalment a receipt settled, 0 none
    bool reversed = false;          // Estornado
    bool sentToCentral = false;     // RemessaParaCentral
    bool changeFund = false;        // Suprimento
    bool registeredFinance = false; // RegistradoFinanceiro
};

class TdmFinanceiro {
public:
    explicit TdmFinanceiro(TNucleo& nucleo);

    // DiasAtrazo of tbcontas01, from today's server date: open instalments
    // due up to 3650 days ahead count the days since Venc; open part-paid
    // ones paid after Venc count the days since Dtapag (never below 0);
    // settled ones the days from Venc to Dtapag.
    void UpdateAllDaysLate();
    // With the workstation's monthly interest rate above 0: TotJuros =
    // round(Valor x rate / 3000, 2) x DiasAtrazo on late open unpaid
    // instalments whose payment form's credit type charges interest; with the
    // fine rate above 0: Protesto = round(Valor x rate / 100, 2) on late open
    // unpaid instalments; then Saldo = round(Valor - Desconto + TotJuros +
    // Protesto - Vlrpag, 2) on open unpaid instalments.
    void UpdateReceivableCharges();

    // The receivables of a sale document: its tbcontasreceber rows, then the
    // instalments and the titles of its batch (company "00" + store, issued
    // on the document's date, batch = the number), in one transaction; then
    // the audit text.
    void DeleteDocumentReceivables(QSqlDatabase db, const QString& store, const QString& number, const QString& auditText,
                                   const QString& system, const QString& user, const QDateTime& date);

    // --- the instalment plan of a sale document (tbContasReceber)
    struct SaleInstallment {
        QString store, number;   // the document
        QDateTime date;          // the document's date
        QString paymentForm;     // Codope
        QString instalment;      // numparc
        Money value;             // valparc, as given
        QDateTime due;           // dtavct
        QString bank, agency, account;
        QString documentNumber;  // numdoc
        QString cardNumber;      // only its last four digits are kept
        QString authorisation, batch, note;
        bool billed = false;     // Faturado: the form bills automatically
        QString customer;
    };
    void InsertSaleInstallment(const SaleInstallment& i);
    void DeleteSaleInstallments(const QString& number, const QString& store, const QDateTime& date);
    // The receivable title of the document's plan rows of one payment form:
    // one open title per customer of those rows (company "00" + store, batch
    // = the number, issued on the document's date, first due date the
    // earliest, value the sum) with its instalments, the keys and title
    // numbers taken under the counter "tbContas00" the document routines
    // hold. No plan row of the form writes nothing. Runs inside the caller's
    // transaction when there is one.
    void GenerateReceivableTitleFromDocument(const QString& store, const QString& number, const QDateTime& date,
                                             const QString& paymentForm);
    // True when a plan row of the document (store, number, its day) and
    // payment form matches a settled instalment (status 1) of the
    // receivables: same batch (the document's number), customer, instalment
    // and value.
    bool IsDocumentInstallmentSettled(const QString& store, const QDateTime& date, const QString& number,
                                      const QString& paymentForm);

    // Payables, receivable instalments and company cash movements of a company.
    int CountCompanyFinanceRows(QSqlDatabase db, const QString& company);

    // --- the store cash book of the till
    // Writes the movement under the company's next ten-digit Numdoc (taken
    // under the counter's lock) and returns that number. Runs inside the
    // caller's transaction when there is one. A value below zero or a
    // value, note or code longer than its column is refused.
    QString PostStoreCashMovement(StoreCashMovement m);
    // The movement's Estornado; false when there is no such movement.
    bool IsStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date, const QString& number);
    // Posts the counter-movement (opposite type, today, Estornado set), for a
    // receipt reopens the settled instalment, and marks the movement
    // reversed, in one transaction. The original row is kept. Returns the
    // counter-movement's number; empty when the movement is missing or
    // already reversed (nothing is written then).
    QString ReverseStoreCashMovement(const QString& company, const QString& till, const QDate& date,
                                     const QString& responsible, const QString& number);
    void MarkStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date, const QString& number);
    // status 0 and Vlrpag lowered by the value; then the balance.
    void ReopenReceivableInstallment(int idxcr, Money value);
    // Saldo = Valor - Desconto + TotJuros + Protesto - Vlrpag, two decimals.
    void RecomputeInstallmentBalance(int idxcr);
    // Rewrites the movement of company and number (the value in two decimals).
    void UpdateStoreCashMovement(const StoreCashMovement& m);
    // Opening date of the operator's last shift on the till closed before
    // now (operator pattern empty: every operator); null when there is none.
    QDate LastClosedShiftOpeningDate(const QString& company, const QString& till, const QString& operatorPattern);
    // SALDO EM DINHEIRO of a till for a day: cash sales (Vlrpag - Troco of
    // payment forms described "DINHEIRO"), receipts in cash, the day's
    // supplies when the first one's form is cash, minus cash withdrawals;
    // reversed movements count nothing.
    Money CashBalanceOfDay(const QString& store, const QString& tillPattern, const QDate& day, const QString& operatorPattern);

    // round(value x rate / divisor, 2), half away from zero, exact.
    static Money RateOf(Money value, Money rate, int64_t divisor);

private:
    TNucleo& m_nucleo;
};
