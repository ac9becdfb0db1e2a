#pragma once
// The finance data module of the back office: every operation that writes the
// finance tables (store cash book tbMovCaixaLoja, company cash accounts
// tbCaixaEmpresa and their cash book tbMovCaixaEmpresa, receivable titles
// tbContas00 with their instalments tbContas01, sale instalment plans
// tbContasReceber, payable titles Duppag), the daily days-late and charges
// run of the receivables, and the small state the finance screens hand to
// one another (the instalment being edited, the school payment being
// settled).
//
// Rules every operation keeps:
//  - values reach SQL as bound parameters, dates as typed values;
//  - amounts are rounded to two decimals before they are written (half away
//    from zero), unless an operation says otherwise; interest rates are
//    monthly percentages;
//  - every number an operation writes (store-cash Numdoc, cash-book Numlan,
//    account code, title id and number, instalment id, payable id) is drawn
//    inside the transaction that writes the row, under the lock of a counter
//    row of tbContador ("tbMovCaixaLoja" per company, "tbMovCaixaEmpresa"
//    per account, "tbCaixaEmpresa", "tbContas00", "Duppag"): two
//    workstations never draw one number and no number is skipped;
//  - an operation that writes several rows (a posting and its audit row, a
//    reversal and its counter-movements, a receipt and its cash movement)
//    writes them all or nothing; it runs inside the caller's transaction
//    when there is one;
//  - money in the cash tables is never changed or deleted after posting: an
//    amount posted in error is reversed by a counter entry, and both carry
//    Estornado 1;
//  - a text longer than its column is refused (std::invalid_argument), never
//    cut, except the history of an instalment, which receipts extend up to
//    its limit;
//  - audit rows go to tbLogSystem on the module's connection, with the
//    system and user names the caller gives.
//
// The Next... operations only read: they say which number the next posting
// would take, for a screen to show. The posting draws its own.

#include "backoffice/finance/CashBookFilter.h"
#include "backoffice/finance/ReceivablesListState.h"
#include "core/Dataset.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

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
    int payable = 0;      // idxCP: the payable title a payment paid, 0 none
    bool reversed = false;          // Estornado
    bool sentToCentral = false;     // RemessaParaCentral
    bool changeFund = false;        // Suprimento
    bool registeredFinance = false; // RegistradoFinanceiro
};

// The receivable instalment being edited (tbContas01).
class TParcelaReceber {
public:
    int GetId() const { return m_id; }
    void SetId(int v) { m_id = v; }
    QString GetTitleNumber() const { return m_titleNumber; }
    void SetTitleNumber(const QString& v) { m_titleNumber = v; }
    QString GetInstallmentNumber() const { return m_installmentNumber; }
    void SetInstallmentNumber(const QString& v) { m_installmentNumber = v; }
    QDateTime GetDueDate() const { return m_dueDate; }
    void SetDueDate(const QDateTime& v) { m_dueDate = v; }
    Money GetValue() const { return m_value; }
    void SetValue(Money v) { m_value = v; }
    Money GetInterest() const { return m_interest; }
    void SetInterest(Money v) { m_interest = v; }
    Money GetFine() const { return m_fine; }
    void SetFine(Money v) { m_fine = v; }
    Money GetDiscount() const { return m_discount; }
    void SetDiscount(Money v) { m_discount = v; }
    QString GetHistory() const { return m_history; }
    void SetHistory(const QString& v) { m_history = v; }
    bool GetSettled() const { return m_settled; }
    void SetSettled(bool v) { m_settled = v; }
    QString GetAccount() const { return m_account; }
    void SetAccount(const QString& v) { m_account = v; }
    QString GetCollector() const { return m_collector; }
    void SetCollector(const QString& v) { m_collector = v; }

private:
    int m_id = 0;
    QString m_titleNumber, m_installmentNumber;
    QDateTime m_dueDate;
    Money m_value, m_interest, m_fine, m_discount;
    QString m_history;
    bool m_settled = false;
    QString m_account, m_collector;
};

// A school-fee payment being settled: the school settle dialog fills it and
// the school screens read it.
class TPagtoEscolar {
public:
    void SetOriginalValue(Money v) { m_originalValue = v; }
    void SetPaymentDate(const QDateTime& v) { m_paymentDate = v; }
    QDateTime GetPaymentDate() const { return m_paymentDate; }
    void SetDaysLate(int v) { m_daysLate = v; }
    void SetMonthlyInterestRate(Money v) { m_monthlyRate = v; }
    Money GetMonthlyInterestRate() const { return m_monthlyRate; }
    void SetDailyInterest(Money v) { m_dailyInterest = v; }
    Money GetDailyInterest() const { return m_dailyInterest; }
    void SetTotalInterest(Money v) { m_totalInterest = v; }
    Money GetTotalInterest() const { return m_totalInterest; }
    void SetFine(Money v) { m_fine = v; }
    Money GetFine() const { return m_fine; }
    void SetDiscount(Money v) { m_discount = v; }
    Money GetDiscount() const { return m_discount; }
    // discount / face value at four decimals when both are above 0, else 0.
    void ComputeDiscountRatio();
    Money GetDiscountRatio() const { return m_discountRatio; }
    void SetTotalDue(Money v) { m_totalDue = v; }
    void SetAmountPaid(Money v) { m_amountPaid = v; }
    Money GetAmountPaid() const { return m_amountPaid; }
    void SetCashAccount(const QString& v) { m_cashAccount = v; }
    QString GetCashAccount() const { return m_cashAccount; }
    void SetPaymentMode(const QString& v) { m_paymentMode = v; }
    QString GetPaymentMode() const { return m_paymentMode; }
    void SetDocumentNumber(const QString& v) { m_documentNumber = v; }
    QString GetDocumentNumber() const { return m_documentNumber; }
    void SetNote(const QString& v) { m_note = v; }
    QString GetNote() const { return m_note; }

private:
    Money m_originalValue;
    QDateTime m_paymentDate;
    int m_daysLate = 0;
    Money m_monthlyRate, m_dailyInterest, m_totalInterest, m_fine, m_discount, m_discountRatio, m_totalDue, m_amountPaid;
    QString m_cashAccount, m_paymentMode, m_documentNumber, m_note;
};

class TdmFinanceiro {
public:
    explicit TdmFinanceiro(TNucleo& nucleo);
    // The module on a connection of its own (another workstation in tests).
    TdmFinanceiro(TNucleo& nucleo, QSqlDatabase connection);
    ~TdmFinanceiro();
    TdmFinanceiro(const TdmFinanceiro&) = delete;
    TdmFinanceiro& operator=(const TdmFinanceiro&) = delete;

    // ================================================= store cash (tbMovCaixaLoja)

    // The company's next ten-digit Numdoc: one past its highest ten-digit
    // number ("0000000001" for a company without movements).
    QString NextStoreCashDocNumber(const QString& company);
    // Writes the movement under the company's next ten-digit Numdoc (taken
    // under the counter's lock) and returns that number. A value below zero,
    // a type other than "E"/"S" or a text longer than its column is refused.
    QString PostStoreCashMovement(StoreCashMovement m);
    // True when some movement's Observacao matches the LIKE pattern.
    bool FindStoreCashMovementByNote(const QString& pattern);
    // The movement's Estornado; false when there is no such movement.
    bool IsStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date, const QString& number);
    // One movement reversed by the till (company, till, date and number):
    // posts the counter-movement (opposite type, today, Estornado set), for a
    // receipt reopens the settled instalment, and marks the movement
    // reversed, in one transaction. The original row is kept. Returns the
    // counter-movement's number; empty when the movement is missing or
    // already reversed (nothing is written then).
    QString ReverseStoreCashMovement(const QString& company, const QString& till, const QDate& date,
                                     const QString& responsible, const QString& number);
    // Every movement of an instalment not yet reversed: its counter-movement
    // (opposite type, today, "Est-" + its note without the first three
    // characters, Estornado set, the same idxcr, account empty) and the mark
    // on it, all in one transaction. Returns how many were reversed.
    int ReverseStoreCashMovement(int instalmentId, const QString& responsible);
    void MarkStoreCashMovementReversed(const QString& company, const QString& till, const QDate& date, const QString& number);
    // The store-cash side of an instalment's receipt: when origin and
    // instalment number are both given and a movement's note holds
    // "##-Ped:" + origin + "/" + instalment, its movements are reversed and
    // the instalment's status recomputed (one transaction). The amount, the
    // second user and the customer name are not used. Returns whether
    // anything was reversed.
    bool ReverseStoreCashForInstallment(const QString& origin, const QString& instalment, Money amount, int instalmentId,
                                        const QString& responsible, const QString& secondUser, const QString& customer);
    // The note of a receipt at the store: "##-Ped:" + the first 90 characters
    // of origin + "/" + instalment + "-" + customer.
    static QString StoreReceiptNote(const QString& origin, const QString& instalment, const QString& customer);
    // Reopens qrModoPagamento (Codope, Descri, "Codope - Descri" as
    // Descricao, TipDeb, TipCart) and returns its row count; current() is
    // then the row of form "001" (or -1).
    int OpenPaymentForms();
    Dataset& qrModoPagamento() { return m_qrModoPagamento; }
    int paymentFormRow() const { return m_paymentFormRow; }
    // status 0 and Vlrpag lowered by the value; then the balance.
    void ReopenReceivableInstallment(int idxcr, Money value);
    // Rewrites the movement of company and number (the value in two decimals).
    void UpdateStoreCashMovement(const StoreCashMovement& m);
    // Opening date of the operator's last shift on the till closed before
    // now (operator pattern empty: every operator); null when there is none.
    QDate LastClosedShiftOpeningDate(const QString& company, const QString& till, const QString& operatorPattern);
    // SALDO EM DINHEIRO of a till for a day: cash sales of the confirmed
    // notes (Vlrpag - Troco of payment forms described "DINHEIRO"; pending,
    // cancelled and transfer notes count nothing), receipts in cash, the day's
    // supplies when the first one's form is cash, minus cash withdrawals;
    // reversed movements count nothing.
    Money CashBalanceOfDay(const QString& store, const QString& tillPattern, const QDate& day, const QString& operatorPattern);

    // ====================================== cash accounts and the company cash book

    // Inserts an account under the next four-digit code (one sequence for
    // every company) and returns the code. A code past "9999" is refused.
    QString InsertCashAccount(const QString& company, const QString& category, const QString& name, const QDate& openingDate,
                              Money openingBalance, bool holdsCash);
    // Company, category, name and flag; the opening date and balance stay.
    void UpdateCashAccount(const QString& company, const QString& category, bool holdsCash, const QString& name,
                           const QString& account);
    // Deletes the account row (its entries stay: the register checks
    // CashAccountHasEntries first).
    void DeleteCashAccount(const QString& company, const QString& account);
    bool CashAccountHasEntries(const QString& company, const QString& account);
    QString NextCashAccountCode(const QString& company = QString());
    // The highest account code as stored; empty when there is none.
    QString GetLastCashAccountCode(const QString& company = QString());
    // One past the account's highest ten-digit Numlan.
    QString NextCashBookEntryNumber(const QString& company, const QString& account);
    QString GetLastCashBookEntryNumber(const QString& account);
    // The latest Dtadoc of the account; null when it has no entry.
    QDate GetLastCashBookDate(const QString& account);
    // The balance at the end of the day: VlrSaldoAtual of the account's
    // latest entry dated up to then (document date, then posting time, then
    // number), reversed or not; 0 without one. The opening balance does not
    // take part.
    Money GetCashAccountBalance(const QString& account, const QDate& date);

    struct CashBookPosting {
        QString company, account;
        QString system, user;        // the audit row's and nmUsuarioInsercao
        QString destination, origin; // idCaixaDestino / idCaixaOrigem of a transfer
        bool reversed = false;
        int receivable = 0;          // idxCR
        int payable = 0;             // idxCP
        Money debit, credit;
        QDate documentDate;          // Dtadoc
        QString chartAccount;        // PlanoConta
        QString description;         // Descri
        QString paymentForm;         // Codope
    };
    // Draws the account's next number (Numlan = Numdoc), takes the balance
    // at the document date as VlrSaldoAnt, writes the entry with VlrSaldoAtual
    // = before + credit - debit and its audit row ("Ins. Movimentação no
    // Caixa Empresa - ..."), all in one transaction, serialised with the
    // account's other postings. Later entries keep their balances (see
    // RecalculateCashBookBalance). Returns the number.
    QString PostCashBookEntry(const CashBookPosting& p);
    void UpdateCashBookEntryDescription(const QString& account, const QString& paymentForm, const QString& number,
                                        const QString& description, const QString& chartAccount);
    // One column of the entry as text; empty when there is no such entry or
    // column.
    QString OpenCashBookEntry(const QString& account, const QString& number, const QString& column);
    bool IsCashBookEntryReversed(const QString& number, const QString& account, const QString& company = QString());
    void MarkCashBookEntryReversed(const QString& number, const QString& account, const QString& company = QString());
    // Posts the counter entry of a non-reversed entry (debit and credit
    // swapped, at its document date, "Est.:" + its description, Estornado
    // set) and marks the entry reversed, in one transaction. Nothing happens
    // when number, company or account is empty or the entry is reversed
    // already. Returns the counter entry's number, or empty.
    QString ReverseCashBookEntry(const QString& number, const QString& account, const QString& system, const QString& user,
                                 int receivable, int payable, const QString& company, const QString& paymentForm);
    // Chains the balances of the account's entries dated from the day on, in
    // document date and number order, from the balance of its latest entry
    // dated before that day. includeReversed 1 chains every entry; any other
    // value leaves reversed entries and their counter entries as they are and
    // out of the chain. One transaction, serialised with the postings.
    void RecalculateCashBookBalance(const QString& account, const QDate& from, int includeReversed);

    // ============================================ chart of accounts (tbPlanoContas)

    // Reopens qrPlanoConta, the accounts the look-up boxes offer: Codigo,
    // Conta and Conta + " - " + Descricao as Descricao, by number and
    // description. Returns the row count.
    int OpenChartAccounts();
    const RowSet& qrPlanoConta() const { return m_qrPlanoConta; }
    // The accounts whose number and description hold the texts (literally;
    // empty texts match every account), by number, into qrGeral (codigo,
    // conta, descricao). Returns the row count.
    int SearchChartAccounts(const QString& number, const QString& description);
    const RowSet& qrGeral() const { return m_qrGeral; }
    // The picker's result: the reduced code last chosen, empty when the
    // picker was closed without a choice.
    void SetSelectedChartAccountCode(const QString& code) { m_selectedChartAccount = code; }
    QString GetSelectedChartAccountCode() const { return m_selectedChartAccount; }
    // Empties the choice and shows the picker ("SELECIONAR CONTA") modally;
    // a caller then reads GetSelectedChartAccountCode. Without a picker
    // installed (no screen) nothing is chosen.
    void ShowChartAccountPicker();
    // The picker a program with windows installs.
    using ChartAccountPicker = std::function<void(TdmFinanceiro&)>;
    static ChartAccountPicker& chartAccountPicker();

    // ======================================================== cash-book lists

    // Reopens qrMovCaixaEmpresa, the cash-book list, from its filter: the
    // entries (every column) with the company's legal name as Empresa and
    // the account's NomCaixa, dated in the period (whole days), whose
    // description holds the filter's text, of the filtered account and
    // company (codes holding the texts), without reversed entries unless
    // they are shown, of chart-of-accounts numbers in the range when it is
    // active; by date (or by account name), then number. Returns the row
    // count; the cursor is on the first row.
    int OpenCashBook(const CashBookFilter& filter);
    RowSet& qrMovCaixaEmpresa() { return m_qrMovCaixaEmpresa; }
    // The search of entries: account names, descriptions and document
    // numbers holding the texts; from the search date on when one is given,
    // else in the period; the filter's account only while no description is
    // typed; the filter's company; reversed entries only when shown; the
    // account range when active; by date, account name and company name.
    // Into qrPesquisaCaixaEmpresa; returns the row count.
    int OpenCashBookEntries(const QString& accountName, const QString& description, bool showReversed, const QDate& from,
                            const QDate& to, const QDate& searchDate, const QString& account, const QString& rangeTo,
                            const QString& rangeFrom, const QString& company, const QString& documentNumber);
    RowSet& qrPesquisaCaixaEmpresa() { return m_qrPesquisaCaixaEmpresa; }
    // The payment form's Descri; the code and "-NÃO DEFINIDO" without one.
    QString GetPaymentFormName(const QString& paymentForm);
    // The statement's summary of an account code (held by the code) over the
    // period: entries neither reversed nor transfers, of chart numbers in the
    // range when it is not the whole one. Opening = VlrSaldoAnt of the first
    // by date and number; closing = opening + credits - debits.
    struct CashStatementSummary {
        Money opening, credit, debit, closing;
    };
    CashStatementSummary OpenCashStatementSummary(const QDate& from, const QDate& to, const QString& account,
                                                  const QString& rangeFrom, const QString& rangeTo);
    // The money of every account day by day over the period (qrFluxoPeriodo:
    // Data, SaldoIni, Receber, Pagar, SaldoDia, SaldoFin): an opening row
    // dated on the first day with the balances after each account's last
    // entry before it (when there is one), then each day's credits and
    // debits of entries not reversed whose description does not hold
    // "TRANSF", the balances chained by date. Returns the row count.
    int OpenPeriodCashFlow(const QDate& from, const QDate& to);
    const RowSet& qrFluxoPeriodo() const { return m_qrFluxoPeriodo; }
    // The projected money (sp_FluxoFuturo: the same columns): from the latest
    // cash-book date, the balances of every account with the open
    // receivable instalments and payables due up to it, then one row per
    // later due date (the routine sp_Fluxo_Caixa_Futuro). Returns the row
    // count.
    int OpenFutureCashFlow();
    const RowSet& spFluxoFuturo() const { return m_spFluxoFuturo; }
    // Totals by chart account of the entries of the period (whole days) of
    // account and company codes holding the texts, reversed entries
    // included (qrMovCaixaDRE: Conta, Descricao, Tipo, VlrCredito,
    // VlrDebito, VlrSaldo; Tipo "C" when credits reach the debits, else
    // "D"), by Tipo and Conta. Returns the row count.
    int OpenCashBookByAccount(const QString& account, const QString& company, const QDate& to, const QDate& from);
    const RowSet& qrMovCaixaDRE() const { return m_qrMovCaixaDRE; }
    // The years that have entries of companies holding the text, ascending.
    QList<int> OpenCashBookYears(const QString& company);
    // The year's totals by chart account with its months (qryMovCaixaAnual:
    // Conta, Descricao, Tipo, VlrCredito, VlrDebito, VlrSaldo, JanV ...
    // DezV = credit - debit of the month, TotV); entries without an account
    // form one row whose months are 0. Returns the row count.
    int OpenAnnualCashSummary(const QString& account, const QString& company, int year);
    const RowSet& qryMovCaixaAnual() const { return m_qryMovCaixaAnual; }

    // ================================== cash reconciliation of store receipts

    // Reopens the company list (every Empresas row by codemp, with
    // codemp + " - " + Nomfan as Empresa); its size.
    int OpenCompanies();
    RowSet& qrEmpresas() { return m_qrEmpresas; }
    // The distinct operators of the company's store cash (idOperador, and
    // idOperador + " - " + the employee's short name as Nome). Its size.
    int OpenStoreCashOperators(const QString& company);
    RowSet& qrOperadores() { return m_qrOperadores; }
    // One line of the day being reconciled.
    struct ReconciliationLine {
        QString company, operatorId;
        QString document;        // "0000000000" for the sales line
        QDate date;
        QString time;
        QString paymentForm;
        QString description;
        Money value;             // exits negative
        QString responsible, account;
        int payable = 0, receivable = 0;
        bool reconciled = false;
        QString reconciledBy;
        QDateTime reconciledAt;
        bool registeredFinance = false;
    };
    // The cash balance of the operator's day at the store of the company
    // (characters 3 and 4) and, into qryConciliarCaixaLoja, the day's lines:
    // one cash-sales line per till and state, then the store-cash entries
    // and exits of form "001" (not reversed, not remittances nor supplies),
    // by date and time. An empty operator is every operator.
    Money OpenCashReconciliation(const QString& company, const QString& operatorId, const QDate& date);
    QList<ReconciliationLine>& qryConciliarCaixaLoja() { return m_reconciliation; }
    bool IsStoreCashReconciled(const QString& company, const QString& operatorId, const QDate& date, const QString& paymentForm);
    bool AllReconciliationAccountsSet() const;
    bool AllReconciliationDescriptionsSet() const;
    // Marks the source of a line reconciled by the user now: its store-cash
    // row (with the account and description), or for the sales line the
    // payments of the form of the operator's till's sales of that day, read
    // again under their lock. Inside the caller's transaction; a source that
    // another workstation reconciled or reversed since the search, or sales
    // whose open cash no longer adds up to the line's value, throw
    // db::ChangedElsewhere naming the document.
    void MarkPaymentsReconciled(const QString& company, const QString& operatorId, const QDate& date, const QString& user,
                                const QString& account, const QString& description, const QString& paymentForm,
                                const QString& document, Money value);

    // ================================ receivable titles and sale instalment plans

    QString NextReceivableTitleNumber(const QString& company = QString());
    int NextReceivableTitleId(const QString& company = QString());
    int NextReceivableInstallmentId(const QString& company = QString());
    struct TitleKeys {
        int titleId = 0;
        int instalmentId = 0;
        QString titleNumber;
    };
    // One open title with one open instalment (number 1, Codcre "0") of the
    // amount, issued and due on the date, with the note in Obs1 and in the
    // instalment's history. The amount is kept at four decimals.
    TitleKeys CreateSingleInstallmentTitle(const QString& company, const QString& paymentForm, const QString& customer,
                                           const QString& origin, const QString& note, const QDate& date, Money amount);

    // An instalment as a list showed it. Called inside the write transaction
    // of a command on that row: reads it again under its lock and refuses
    // (db::ChangedElsewhere naming it; nothing of the command is kept) one
    // deleted, received, reversed or re-charged by another workstation since.
    struct ListedInstallment {
        int id = 0;
        QString title, instalment;
        Money value, discount, interest, fine, received;   // received: Vlrpag + Vlrpag2
        bool settled = false;
    };
    void RequireInstallmentAsListed(const ListedInstallment& listed);
    // The figures of a row of the receivables list (qrContasReceber).
    static ListedInstallment ListedOf(const QSqlRecord& listRow);

    // A row of the title entry's instalment grid edited in place: its due
    // date, value, monthly interest (%), daily interest, days late, fine and
    // cheque number. Written under the instalment's lock while nothing was
    // received on it (one received or gone is refused, db::ChangedElsewhere
    // naming it), its total and balance following, with the audit row; one
    // transaction.
    struct InstallmentRow {
        QDate due;
        Money value, monthlyRate, dailyInterest, fine;
        int daysLate = 0;
        QString cheque;
    };
    void UpdateInstallmentRow(int instalmentId, const InstallmentRow& row, const QString& system, const QString& user);

    // The instalment, and its title when no instalment of that title number
    // is left (one transaction).
    void DeleteReceivableInstallment(int instalmentId);
    // The instalment's due date and, in the same transaction, every plan row
    // of its document due on its old date.
    void SyncSaleInstallmentDueDate(int instalmentId, const QDate& due);

    // ============================= receivable settlement, charges and days late

    // A receipt and its cash movement (Sp_Update_Titulo_Recebido).
    struct ReceiptRecord {
        QDate paymentDate;
        int daysLate = 0;
        Money discount, monthlyRate, dailyInterest, totalInterest, fine;
        Money amount1, amount2;
        QString paymentCode1, paymentCode2;
        QString document1, document2;
        QString cashBookNumber1, cashBookNumber2;
        QString historyNote;      // @ObsTitulo
        QString cashNote;         // @ObsMovCaixa; empty: the receipt note of the store
        QString customerName, origin, instalment, dueText;
        QString company;
        QDate movementDate;
        QString time, operatorName, operatorId;
        QString movementType = QStringLiteral("E");
        QString paymentForm;
        Money movementAmount;
        QString till;             // the till (kind 0) or the cash account (kind 1)
        QString chartAccount;
        bool reversed = false, sentToCentral = false, changeFund = false, registeredFinance = false;
        QString cashBookDescription;
        Money debit, credit;
        QString system, responsible;
    };
    // kind 0: the receipt on the instalment, one tbMovCaixaLoja row under the
    // company's next number and the audit rows; kind 1: the same with one
    // tbMovCaixaEmpresa entry under the account's next number, its balances
    // from the account at the movement date. One transaction: a failure
    // leaves nothing. The instalment is read under its lock: a settled one
    // is refused (db::ChangedElsewhere, naming it). Returns the number of
    // the cash row.
    QString PostSettlementCashEntries(int kind, int instalmentId, const ReceiptRecord& r);

    // A receipt without a cash movement (the caller posts its cash side).
    struct Receipt {
        QString paymentCode1, paymentCode2;
        QDate paymentDate;
        QString document1, document2;
        QString cashBookNumber1, cashBookNumber2;
        QString note;
        int daysLate = 0;
        Money monthlyRate, dailyInterest, totalInterest, fine, discount;
        Money amount1, amount2;
    };
    // After an earlier receipt the amounts, charges and discount add up;
    // otherwise they replace. The history gets one space and the note while
    // it is at most 250 characters long. Then total, balance, status and
    // days late, all in one transaction. A missing instalment is refused,
    // and so is a settled one (read under its lock: a second workstation's
    // receipt of the same instalment waits for the first, then is refused
    // with db::ChangedElsewhere naming it).
    void SettleReceivable(int instalmentId, const Receipt& r);
    // Undoes every receipt of the instalment (status 0, the received amounts,
    // codes, documents and cash-book numbers cleared; charges, days late and
    // history kept), reverses its non-reversed cash-book entries and
    // recomputes its balance, in one transaction.
    void ReverseReceivableSettlement(int instalmentId, const QString& user, const QString& system);
    // (Valor + TotJuros + Protesto) - (Desconto + Vlrpag + Vlrpag2),
    // unrounded; 0 when missing.
    Money GetInstallmentBalance(int instalmentId);
    // Status 1 when that balance rounds to 0, else 0 (an overpaid one is
    // open).
    void UpdateInstallmentStatus(int instalmentId);
    // Vlrtot = Valor + TotJuros + Protesto - Desconto.
    void RecalculateInstallmentTotal(int instalmentId);
    // Saldo = Valor - Desconto + TotJuros + Protesto - Vlrpag, two decimals.
    void RecalculateInstallmentBalance(int instalmentId);
    // DiasAtrazo of tbcontas01, from today's server date: open part-paid
    // instalments due up to 3650 days ahead count the days since Venc, and
    // those paid after Venc the days since Dtapag (never below 0); open
    // unpaid ones the days since Venc; settled ones the days from Venc to
    // Dtapag. UpdateInstallmentDaysLate does the same for one instalment.
    void UpdateAllDaysLate();
    void UpdateInstallmentDaysLate(int instalmentId);
    // With the workstation's monthly interest rate above 0: TotJuros =
    // round(Valor x rate / 3000, 2) x DiasAtrazo on late open unpaid
    // instalments whose payment form's credit type charges interest; with the
    // fine rate above 0: Protesto = round(Valor x rate / 100, 2) on late open
    // unpaid instalments; then Saldo = round(Valor - Desconto + TotJuros +
    // Protesto - Vlrpag, 2) on open unpaid instalments. Set-based statements
    // in integer arithmetic, in one transaction.
    void UpdateReceivableCharges();
    // Whether the form's credit type charges interest; true when it cannot
    // be told (no such form, no credit type, a null flag).
    bool GetPaymentFormChargesInterest(const QString& paymentForm);
    // Operac.percen of the form; 0 when there is none.
    Money GetPaymentFormPercentage(const QString& paymentForm);

    // The instalment into the module's TParcelaReceber (created when
    // missing); false, and the object freed, when there is no such row.
    bool LoadInstallment(int instalmentId);
    TParcelaReceber* installment() const { return m_installment.get(); }
    TParcelaReceber& EnsureInstallmentObject();
    void FreeInstallmentObject();
    TPagtoEscolar& EnsureSchoolPayment();
    // Interest, fine, discount, history, account (Conta and PlanoConta) and
    // collector of the loaded instalment, and the audit row "Alt. Título a
    // Receber: " + title + " idxCR:" + id. Neither write recomputes totals.
    void UpdateInstallmentCharges(const QString& system, const QString& user);
    // The same and the value on every open unpaid instalment of the loaded
    // one's title; audit "Alt. as Mensalidade abertas do Título a Receber: ".
    void UpdateInstallmentValues(const QString& system, const QString& user);
    // The customer's open instalments (balance above 0, status 0) by due
    // date into qrLstParcPendentes; the row count. TotalAberto adds, to a
    // part-paid late one, round(Saldo x rate / 3000, 2) x DiasAtrazo.
    int OpenCustomerPendingInstallments(const QString& customer);
    Dataset& qrLstParcPendentes() { return m_qrLstParcPendentes; }

    // round(value x rate / divisor, 2), half away from zero, exact.
    static Money RateOf(Money value, Money rate, int64_t divisor);

    // ======================================================== payables (Duppag)

    int NextPayableId();
    struct PayableTitle {
        QString company, supplier, bank, titleNumber, noteNumber, observation, chargeType, account, resultCentre;
        QDate issueDate, dueDate;
        Money value, interest, notaryCosts, discount;
        bool paid = false;       // Status
        bool accounting = false; // Contabil
    };
    // Inserts the title under the next id with its audit row ("Ins. Título de
    // Conta a Pagar - ..."), in one transaction; returns the id.
    int InsertPayable(const PayableTitle& t, const QString& system, const QString& user);
    // Rewrites those columns (the payments stay) and writes the audit row.
    void UpdatePayable(int id, const PayableTitle& t, const QString& system, const QString& user);
    struct PayablePayment {
        QString paymentCode1, paymentCode2;
        QDate paymentDate;
        QString document1, document2;
        QString cashBookNumber1, cashBookNumber2;
        QString observation;
        Money interest, notaryCosts, discount, amount1, amount2;
    };
    // A payment: after an earlier one the amounts, charges and discount add
    // up, otherwise they replace; the observation is appended to Obs (one
    // that would not fit is refused and nothing changes). The status is the
    // caller's next step (UpdatePayableStatus). The title is read under its
    // lock: a settled one is refused (db::ChangedElsewhere, naming it).
    void SettlePayable(int id, const PayablePayment& p);
    // A row of the payables list (qrContasPagar) read again under its lock
    // inside the caller's write transaction: one deleted, paid, reversed,
    // (un)authorised or re-charged by another workstation since is refused
    // (db::ChangedElsewhere naming it).
    void RequirePayableAsListed(const QSqlRecord& listRow);
    // (Vlrtit + Vlrjur + Vlrcar) - (Vlrdes + Vlrpag + Vlrpag2), two decimals;
    // 0 when missing.
    Money GetPayableBalance(int id);
    void UpdatePayableStatus(int id);
    // Status 0 and the payments cleared (charges, discount, date and Obs
    // stay), then the counter entries of its non-reversed cash-book entries,
    // in one transaction.
    void ReversePayableSettlement(int id, const QString& user, const QString& system);
    int FindPayableId(const QString& company, const QString& supplier, const QString& titleNumber);
    void DeletePayable(int id);
    void SetPayableAuthorisation(int id, bool authorised, const QString& responsible);
    // The titles of one purchase note (paid ones too) and the caller's audit
    // text, in one transaction.
    void DeletePayablesOfPurchaseNote(const QString& company, const QString& supplier, const QString& auditText,
                                      const QString& system, const QString& user, const QString& noteNumber);

    // The module's connection: the screens' runs of several operations share
    // one transaction on it.
    QSqlDatabase Connection() const { return connection(); }
    // One tbLogSystem row on the module's connection.
    void WriteAudit(const QString& system, const QString& user, const QString& text) { audit(system, user, text); }

    // ================================================ the lists of the finance screens

    // What the payables list shows, from its filter criteria.
    struct PayablesQuery {
        QString company;          // part of Codemp
        QString cashAccount;      // the cash account of the first payment (exact)
        QString supplier;         // part of the supplier's name
        QString accountFrom = QStringLiteral("0"), accountTo = QStringLiteral("999999999999999");
        QString paymentDocument;  // part of Numdoc1 or Numdoc2
        QString invoiceDocument;  // part of Notfis
        QString collectionType;   // a LIKE pattern of Tipcob, empty: any
        int sortColumn = 6;       // the grid column the order follows (PayablesOrder)
        QDate periodStart, periodEnd;
        bool byDueDate = true, byPaymentDate = false, byIssueDate = false;
        bool paidOnly = false, openOnly = false, authorisedOnly = false, bookkeepingOnly = false, nonBookkeepingOnly = false;
    };
    // Reopens qrContasPagar: every column of Duppag with VlrpagTot, Vlrliq,
    // Vlrenc, Saldo, the purchase note's Cupom, Dtanfi and Dtaent, the
    // supplier's razsoc, the bank's desban, the company's Empresa, Fantasia
    // and Apelido and the first payment's nomcaixa. The period is read whole
    // days (from the first day's start to the last day's end); a title whose
    // supplier is not registered or whose Notfis is null is never listed.
    // Returns the row count; the cursor is on the first row.
    int OpenPayables(const PayablesQuery& q);
    RowSet& qrContasPagar() { return m_qrContasPagar; }
    // The ORDER BY of a grid column of the payables list (6, due date, for
    // a column without an order of its own).
    static QString PayablesOrder(int column);
    // True when a click on the column changes the order (the last five keep it).
    static bool PayablesColumnSorts(int column);

    // Reopens qrContasReceber from the receivables list state, puts the
    // cursor on its locate key (the first row when none matches) and returns
    // the row count.
    int OpenReceivables(const ReceivablesListState& s);
    RowSet& qrContasReceber() { return m_qrContasReceber; }
    static QString ReceivablesOrder(int column);

    // Reopens qryListaPagtos: every cash-book entry and store-cash movement
    // linked to the payable title (payable above 0) or else to the
    // receivable instalment, by date: idxcp, idxcr, Codcaixa, Nomcaixa (the
    // account's name, or the movement's operator), codope, nmPagto, Numlan,
    // Dtalan, Horlan, Descri, VlrSaldoant, VlrOperacao (credit - debit; a
    // store movement's value, negative unless it is of type "E") and
    // VlrSaldoAtual.
    void OpenTitlePaymentHistory(int payable, int instalment);
    RowSet& qryListaPagtos() { return m_qryListaPagtos; }

    // ============================================ titles billed from sale payments

    struct BillingTitle {
        QString customer, seller, company, paymentForm, document, chartAccount;
        QString bank, agency, account;   // a cheque's
        QDate emission, due;             // dtEmissao and dtEminota, dtVenc
        int count = 1;
        Money value, discount, total;
    };
    struct BillingInstalment {
        QString customer, company, seller, number, document;
        QString bank, agency, account;   // written for cheques only
        bool withBank = false;
        QDate due;
        Money value;
    };
    // One open title with its open instalments (value, total and saldo at
    // two decimals; the title keeps four), the title
    // id, number and instalment ids drawn under the "tbContas00" counter, in
    // one transaction (a savepoint inside the caller's). Returns the keys.
    TitleKeys InsertBillingTitle(const BillingTitle& t, const QList<BillingInstalment>& instalments);

    // ================================================= collection letters

    // qryVencCliente, the letter rows: the customer's open store-credit
    // instalments (TipCred 1, status 0, open above 0 at two decimals) of the
    // company (part of Codemp), by due date and title; with the due-date
    // flag those due in the period, with the emission flag those of titles
    // issued in it, else whatever the period. Columns: Nomcli, idxcr1,
    // Numtit, Codcli, Codemp, CodLoj, Codcre, NumLote, Numparc, Desconto,
    // TotJuros, Protesto, saldo, Venc, Dias, historico, DtaPag, End1, Ref1,
    // BaiDados, Cpf, Rg, Numero, NomeMunic, IdConta, Duplicata (NumLote/
    // instalment), JurosAberto, TotalAberto2 (saldo + JurosAberto) and the
    // texts Valor, Vlrpag, TotalAberto and Juros ("R$ " and two decimals).
    // True when there is no row.
    bool OpenCustomerLetterInstallments(const QString& customer, const QString& company, const QDate& from, const QDate& to, bool byDueDate,
                                        bool byEmissionDate);
    // The same rows for one instalment, when it is such an instalment.
    bool OpenCollectionLetterData(int instalmentId);
    RowSet& qryVencCliente() { return m_qryVencCliente; }

    // ============================================ receipts summary

    // The receipts of the period per company, kind and payment form
    // (qrResumoRecebimentos): Codemp, Tipo, Operacao (company, a blank and
    // "RECEBIMENTO LOJA", "EST. RECEB. LOJA", "RECEBIMENTO RETAGUARDA",
    // "EST. RECEB. RETAGUARDA", "VENDA", "DEVOLUÇÕES", "TROCA" or "TROCA
    // NEGATIVA"), PagVenda, PagRecebimento, Qtd, Total and Media. company
    // is "00" and the store, or "%%" for every company. Rows whose document
    // has no salesperson are not counted. Returns the row count.
    int OpenReceiptsSummary(const QString& company, const QDate& end, const QDate& start);
    const RowSet& qrResumoRecebimentos() const { return m_qrResumoRecebimentos; }

    // ============================================ receivable titles keyed by hand

    struct ReceivableTitle {
        QString company, customer, seller, paymentForm;
        QString chartAccount;     // PlanoConta and Conta
        QString note;             // Obs1
        QString document;         // NumLote
        QString bank;             // Codban
        QString collector;        // CodCob of the instalments
        QDate emission, firstDue;
        Money value, discount, total, commission;
        int count = 0;
    };
    struct ReceivableInstalment {
        QString number;           // NumParc, two digits
        QDate due;
        Money value;              // Valor and Vlrtot
        QString document;         // NumLote: the title's, or a cheque's number
        bool withAccount = true;  // Conta and CodCob of the title (cheques: none)
        Money discount;           // Desconto (a school fee's monthly discount)
        QString history;          // Historico
    };
    // Stores the title and its instalments in one transaction, the title's
    // id and number and the instalments' ids drawn under the "tbContas00"
    // counter, with the audit rows "Ins. a Conta a Receber - ..." and one
    // "Ins. a Título a Receber - ..." per instalment. Returns the keys.
    TitleKeys InsertReceivableTitle(const ReceivableTitle& t, const QList<ReceivableInstalment>& instalments, const QString& system,
                                    const QString& user);
    // One more instalment of a stored title (a cheque keyed after the
    // title), its id drawn under the same counter. Returns the id.
    int AddReceivableInstalment(const TitleKeys& title, const ReceivableTitle& t, const ReceivableInstalment& i);
    // The title's instalments (tbContas01 rows of its id) by number and due date.
    QList<QSqlRecord> TitleInstalments(int titleId);

private:
    QSqlDatabase connection() const;
    // One tbLogSystem row on the module's connection.
    void audit(const QString& system, const QString& user, const QString& text);
    QDate serverDate();
    QString drawStoreCashNumber(const QString& company);
    QString drawCashBookNumber(const QString& account);
    TitleKeys drawTitleKeys();
    void updateDaysLate(int instalmentId);
    // Status 0 and the payment columns of the row cleared, then the counter
    // entries of its cash-book entries not yet reversed (linked by idxCR or
    // idxCP), in one transaction.
    void reverseSettlement(const QString& table, const QString& keyColumn, int id, int receivable, int payable, const QString& user,
                           const QString& system);

    TNucleo& m_nucleo;
    QSqlDatabase m_connection;
    bool m_ownConnection = false;
    RowSet m_qrPlanoConta, m_qrGeral, m_qrMovCaixaEmpresa, m_qrPesquisaCaixaEmpresa, m_qrFluxoPeriodo, m_spFluxoFuturo, m_qrMovCaixaDRE,
        m_qryMovCaixaAnual, m_qrEmpresas, m_qrOperadores;
    QList<ReconciliationLine> m_reconciliation;
    QString m_selectedChartAccount;
    Dataset m_qrModoPagamento;
    Dataset m_qrLstParcPendentes;
    int m_paymentFormRow = -1;
    RowSet m_qrContasPagar, m_qrContasReceber, m_qryListaPagtos;
    RowSet m_qryVencCliente, m_qrResumoRecebimentos;
    bool openLetterRows(const QString& condition, const QVariantList& params);
    std::unique_ptr<TParcelaReceber> m_installment;
    std::unique_ptr<TPagtoEscolar> m_schoolPayment;
};
