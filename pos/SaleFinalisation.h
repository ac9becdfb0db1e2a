#pragma once
// The end of a sale at the till, without a window:
//
//  - ValidarVenda and Confirm: the confirm command's checks and steps (the
//    salesperson, the payment, the pre-sale to register again, the
//    finalisation, the document's open mark, the salesperson rating);
//  - FinalizaVenda: the terminal's finalisation claim, the registration of
//    the order with its payments (one transaction, a pre-sale replaced in
//    it), the reseller credit, the drawer, the coupon's closing, payments
//    and footer on the fiscal printer (or the electronic document of the
//    model), the coupon number in the document, the non-fiscal coupon and
//    the screen's reset;
//  - Busca_Prevenda: a pre-sale brought to the till by its number;
//  - ProcessaModoAutomatico: the automatic mode's pre-sales, one a tick.
//
// A sale is registered once: when the printer fails after the registration
// the sale stays pending on the screen; confirming again finishes the
// coupon from where it stopped without registering anything again, and the
// coupon's cancellation (function 27) drops it.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class RotinasECF;
class SaleScreenRules;
class TdmFinanceiro;
class TNucleo;
class TdtmVenda;
struct TillSale;

class SaleFinalisation {
public:
    SaleFinalisation(TNucleo& nucleo, TdtmVenda& venda, RotinasECF& fiscal, SaleScreenRules& screen, const QString& terminal,
                     const QString& session);

    // ---- what the screens install
    // The salesperson list; true when one was chosen (left in the sale).
    std::function<bool()> chooseSalesperson;
    // The salesperson rating of the sale (store, number, status, date).
    std::function<void(const QString& store, const QString& number, int status, const QDate& date)> rateSalesperson;
    // The electronic document of printer models 8 (NFC-e) and 10 (CF-e of
    // the MF-e): true when it was issued. Unset: the models' issuers are
    // not in this program and the sale is not documented (false).
    std::function<bool(int model, const QString& number, const QString& store, const QString& customerDocument, Money change)>
        issueElectronicDocument;
    // The CF-e of model 10 when the MF-e module is in the program (number,
    // store, customer document); it takes the place of
    // issueElectronicDocument for that model. NoAnswer (the monitor did not
    // answer in time, or the operator stopped the wait) leaves the sale
    // pending with the message; confirming again issues it without
    // registering the sale again.
    enum class CfeOutcome { Issued, Refused, NoAnswer };
    std::function<CfeOutcome(const QString& number, const QString& store, const QString& customerDocument)> issueCfe;
    std::function<QString()> cfeNoAnswerText;
    // The sale's MF-e card payments dropped when its CF-e was refused.
    std::function<void(const QString& number)> dropCfePayments;
    // The sale's non-fiscal coupon (store, number, today, the sale's
    // exchange mark).
    std::function<void(const QString& store, const QString& number, const QDate& date, bool exchange)> printNonFiscalCoupon;
    // The TEF receipts of the sale's card transactions.
    std::function<void()> printTefReceipts;
    // The items check of a pre-sale before it is taken (number, customer,
    // store, date): true when the document was checked.
    std::function<bool(const QString& number, const QString& customer, const QString& store, const QDate& date)> checkItems;
    // The pause between two looks at another session's finalisation
    // (milliseconds); tests make it nothing.
    std::function<void(int milliseconds)> pause;
    // A session's claim older than this is taken over (a till that stopped).
    int staleClaimSeconds = 120;

    // ---- the texts
    static QString SalespersonMissingText();   // "Você precisa definir Vendedor para esta Venda!!!"
    static QString PaymentMissingText();       // "Pressione F7 para Definir a Forma de Pagamento!!!"
    static QString OtherSessionText();         // "FINALIZANDO PEDIDO EM OUTRA SESSÃO..."
    static QString PendingText(const QString& printerAnswer);
    // An NFC-e not authorised: the choices of sending it again, issuing it
    // in contingency, or leaving the sale pending on the screen (confirming
    // again issues it without registering the sale again).
    static QString NfceRefusedText(const QString& number);
    static QString AutomaticSuspendedText();

    // ---- the confirmation
    bool ValidarVenda();
    enum class Result { NotStarted, Done, Pending, Failed };
    // cmdconfirmarClick: the sale validated, its pre-sale registered again
    // when items may be added to it, the finalisation, the open mark
    // cleared once the sale is documented, the rating, the TEF receipts.
    Result Confirm();
    Result FinalizaVenda(const QString& number, const QString& store, const QString& customerDocument, bool couponOpen);
    // A sale registered whose coupon the printer did not finish.
    bool pending() const { return m_pending.has_value(); }
    // At the start, a cart that a registration marked (the till stopped
    // between the registration and the screen's reset): the cashier is told
    // which document it is (ResumedSaleText), the drawer opens and the
    // document's remaining steps run (the coupon on the printer, the NFC-e,
    // the coupon's number, the reset), as a retry of a pending sale; it is
    // never registered again. False when the cart is no registered one.
    bool ResumeRegisteredSale();
    static QString ResumedSaleText(const QString& number);
    static QString ResumedSaleMissingText(const QString& number);

    // ---- the checks before a new sale starts at an idle till (true: it
    // may start)
    // The cash of the day against ECFValorMaximoSaldoCaixa: at or above
    // it the notice, then the cash withdrawal (function 8), then the
    // balance again.
    bool CashBalanceAlert(TdmFinanceiro& finance);
    std::function<void()> cashWithdrawal;
    // The same check for any screen of the workstation: the notice, then
    // the withdrawal given, then the balance again.
    static bool CashBalanceWithinLimit(TNucleo& nucleo, TdmFinanceiro& finance, const std::function<void()>& withdrawal);
    // NFC-e validated and not sent for more than DiasPendentes days, with
    // ObrigarEnvioNotasValidadas on: the warning, the audit row and the
    // NFC-e list from 01/01/2000 to today minus the days.
    bool CheckPendingNfce();
    std::function<void(const QDate& from, const QDate& to)> showPendingNfce;
    // The NFC-e list's environment (0 production, 1 homologation).
    std::function<int()> nfceEnvironment;
    // Stops the NFC-e console's automatic sending while a pre-sale is
    // brought in (the reset after the sale starts it again).
    std::function<void()> stopNfceSending;

    // ---- the pre-sale
    bool Busca_Prevenda(const QString& typedNumber);
    // LoadCustomerCredit: the sale customer's bonus, agreement and
    // store-credit limits and what is left of them, and the agreement's
    // closing date (the movement date when the closing day makes no date);
    // overdue receivables leave only the bonus, with the warning.
    void LoadCustomerCredit(const QString& customer, const QDate& movement);
    static QString CreditBlockedText(Money overdue);
    // LoadSaleCustomer: the whole customer into the sale, when the document
    // list brought a document to the screen: the register's data, cards,
    // birthday, the agreement company's automatic discount, rate and
    // authorisation, the credit term and instalments, the agreement's due
    // date (the movement date when the due day makes no date), and the
    // bonus, agreement and store-credit balances on the screen. The birthday
    // is announced when it falls in the month the previous customer load
    // kept (none on the run's first load). False when the code is no
    // customer.
    bool LoadSaleCustomer(const QString& customer);
    // The birthday notice (name, "dd/mm"); the screen installs it.
    std::function<void(const QString& name, const QString& date)> birthdayNotice;

    // ---- the automatic mode: the register's first pending pre-sale of
    // today brought and confirmed; a printer problem suspends the mode
    // (openFiscalMenu is then shown; leaving it resumes the mode).
    void ProcessaModoAutomatico(const std::function<void()>& openFiscalMenu);

private:
    // What a finalisation did already, kept while the sale is pending.
    struct Progress {
        QString number;               // the number registered
        bool exchange = false;
        bool closingStarted = false;
        int paymentsRegistered = 0;   // payments the printer took
        bool paymentsFinished = false;
        bool couponClosed = false;
        Money change;
        QDate day;                    // the document's date
    };
    // What follows a documented sale: its open mark cleared, the rating,
    // the TEF receipts, the signature slip.
    void afterDocumented(const QString& store, const QString& number, int status, const QDate& day);
    bool claim();
    void release();
    void status(const QString& text);
    Result keepPending(const QString& answer);
    QDate today() const;

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    RotinasECF& m_fiscal;
    SaleScreenRules& m_screen;
    TillSale& m_sale;
    QString m_terminal, m_session;
    std::optional<Progress> m_pending;
    QString m_registeredNumber;
};
