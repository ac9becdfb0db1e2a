#pragma once
// The rules of the payment form (TfrmPagamento), without widgets: the forms
// of payment and their kinds, the running totals, one payment line at a
// time into the session's temporary payments, and the finishing.
//
// Till mode: the sale keyed at a terminal; the payments stay in the
// session's tbPagamento and tbTitulo for the till's finalisation.
// Document mode: a sale document saved in the back office; finishing
// replaces its payment lines (Notven3) and receivables with the session's.

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmVenda;

namespace payment {

// The sale values the programs share with the payment form.
struct SaleContext {
    QString session;              // idSessao of the temporary rows
    QString saleCustomer;         // the sale's customer code
    QString identifiedCustomer;   // the customer of the last identification
    QString customerName, customerAddress, customerDistrict, customerPhones;
    QDate customerSince;
    QString saleNumber;           // the till's sale number (empty in the back office)
    // Till amounts.
    Money cartTotal, paymentSurcharge, saleSurcharge, automaticDiscount, saleDiscount;
    bool exchangeSale = false;    // the sale holds returned goods
    // From the customer identification.
    Money bonusBalance, agreementBalance, storeCreditBalance;
    int defaultInstalments = 0;   // ParcCred
    int creditDays = 0;           // PrazoCred
    bool fortnightlyAgreement = false;   // FecConvQuinz
    QDate agreementDue;           // the agreement's next due date
    QDate proposedDue;            // the due date last proposed for an instalment
    // The card exchange of the sale, as the payment form leaves it: the next
    // TEF transaction number (it numbers the receipt files), the count of TEF
    // transactions, the time of the last TEF request and the MF-e payment
    // counter.
    int tefTransactionNumber = 1, tefTransactionCount = 1, mfePaymentCounter = 1;
    QTime lastTefRequest;
    // Results.
    Money paidTotal;              // the till's paid total
    Money change;                 // the change of the last finishing
    bool paymentCompleted = false;
};

// One form of payment (Operac) with the flags of its kind (Tipcrd).
struct PaymentForm {
    QString code;          // three digits
    QString description;
    QString kind;
    int maxInstalments = 0;
    int maxDays = 0;       // days to the first instalment; default days and interval
    Money voucherRate;
    Money surchargePercent;
    bool needsCustomer = false, slip = false, bonus = false, agreement = false, storeCredit = false, cheque = false,
         card = false, debit = false, voucher = false, loyalty = false, tef = false, askInstalments = false,
         askCardData = false, needsAuthorisation = false;
};

// A bank of the cheque panel's list.
struct Bank {
    QString code;
    QString name;
};

// What the entry row holds when a payment line is registered.
struct PaymentEntry {
    QString code;
    Money value;
    int instalments = 1;
    int days = 0;
    int interval = 0;
    QString bank, document, agency, account;
};

// The customer services the payment form needs: the identification at
// sale (which fills the sale's customer values) and the store credit left.
class CustomerSelector {
public:
    virtual ~CustomerSelector() = default;
    // mode 0: customers; 1: agreement members. False when nobody was chosen.
    virtual bool SelectCustomerForSale(SaleContext& sale, int mode, bool payer) = 0;
    // Credit limit less the open store-credit debt.
    virtual Money StoreCreditAvailable(const QString& customer) = 0;
};

// One title of the session being split (cheque, instalment, card, voucher).
struct TitleEntry {
    QString bank, document, agency, account, authorisation, batch, note;
    QString card;   // card or voucher number; only its last four digits are kept
    QDate due;
    Money value;    // the value typed for this instalment
};

// What the split proposes after a title: the next value and due date.
struct SplitStep {
    bool done = false;       // every instalment keyed: the payment line was registered
    bool registered = false; // the payment line went in (false: refused)
    Money nextValue;
    bool lastNext = false;   // the next value is the remainder, not to be changed
    QDate nextDue;
};

// Texts of the form.
namespace texts {
inline const QString Title = QStringLiteral("FORMA DE PAGAMENTO DO CUPOM");
inline const QString UnknownForm = QStringLiteral("Forma de Pagamento não Cadastrada!!!");
inline const QString InvalidCode = QStringLiteral("Código Inválido!!!");
inline const QString NeedsAuthorisation = QStringLiteral("Forma de Pagamento Requer Autorização!!!");
inline const QString NoPayment = QStringLiteral("Você Precisa Definir a Forma de Pagamento!!!");
inline const QString ShortPayment =
    QStringLiteral("Soma de Pagamentos Inferior ao Total da Venda!!!\n\rFavor Verificar Cada Pagamento Novamente.");
inline const QString OperationRequired = QStringLiteral("É obrigatória a definição da operação");
inline const QString NotAuthorised = QStringLiteral("Forma de Pagamento Não Autorizada!!!");
inline const QString ShortPurchasePayment =
    QStringLiteral("Soma de Pagamentos Inferior ao Total da Compra!!!\n\rFavor Verificar Cada Pagamento Novamente.");
inline const QString MissingCustomer = QStringLiteral("Falta Informar o ID do Cliente para Finalizar o Registro de Pagamento");
inline const QString MissingForm = QStringLiteral("Você precisa informar o tipo de Pagamento");
inline const QString CouponOpen = QStringLiteral("CUPOM FISCAL ABERTO");
inline const QString QuoteOpen = QStringLiteral("ORÇAMENTO EM ABERTO");
inline const QString NoBank = QStringLiteral("Você precisa selecionar um Banco");
inline const QString NoAgency = QStringLiteral("Você precisa Informar o Código da Agência");
inline const QString NoAccount = QStringLiteral("Você precisa Informar o Número da Conta");
inline const QString NoCheque = QStringLiteral("Você precisa Informar o Número do Cheque");
inline const QString NoDueDate = QStringLiteral("Você precisa Informar a Data do Vencimento");
inline const QString NoChequeValue = QStringLiteral("Você precisa Informar o Valor do Cheque");
inline const QString NoInstalmentValue = QStringLiteral("Você precisa Informar o Valor da Parcela");
inline const QString NoCardNumber = QStringLiteral("Você precisa Informar o Número do Cartão");
inline const QString NoBatch = QStringLiteral("Você precisa Informar o Número do Lote do Cartão");
inline const QString NoVoucher = QStringLiteral("Você precisa Informar o Número do Ticket");
inline const QString BadVoucherValue =
    QStringLiteral("VALOR INVÁLIDO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NUMÉRICO VÁLIDO");
inline const QString DueDateBlocked = QStringLiteral(
    "ALTERAR VENCIMENTO DE CREDIÁRIO\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO PODE REALIZAR A OPERAÇÃO SOLICITADA");
// The notice of a value above the customer's balance of a kind ("BÔNUS",
// "CRÉDITO", "CONVÊNIO", "CREDIÁRIO").
QString LimitNotice(const QString& kind, Money balance);
} // namespace texts

class PaymentRules {
public:
    // AlreadyKeyed: the session has a payment of the form already (a
    // loyalty form's is dropped and proposed again; the attendance gives its
    // value back for correction).
    enum CodeCheck { Refused = 0, Accepted = 1, AlreadyKeyed = 2, NoCode = 3 };
    enum class Finish { Done, NoPayment, ShortPayment };

    // system: the program's name in the audit rows.
    PaymentRules(TNucleo& nucleo, TdtmVenda& venda, SaleContext& sale, const QString& system);

    void SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date);
    void SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent);
    bool DocumentMode() const { return m_documentMode; }
    QString DocumentNumber() const { return m_number; }
    QString DocumentStore() const { return m_store; }
    QDateTime DocumentDate() const { return m_date; }

    // Opening: clears the session's payments and titles, loads the forms of
    // payment and the banks, computes TOTAL and PAGO.
    void Open();
    const QList<PaymentForm>& Forms() const { return m_forms; }
    const QList<Bank>& Banks() const { return m_banks; }
    const PaymentForm* Form(const QString& code) const;
    // The form accepted by the last Checa_Codope.
    const PaymentForm* Current() const { return Form(m_current); }

    // "1" -> "001"; longer codes and non-digits stay as typed.
    static QString PadCode(const QString& code);
    // Two decimals by the parameter GeralBalancaTruncarValor (1 truncates,
    // otherwise half up).
    Money TwoDecimals(Money v);

    // Checks a code (messages and audit rows through the core).
    int Checa_Codope(const QString& code);
    bool Checa_Parcelas(int count);
    bool Checa_Prazo(int days);

    // One payment line of the form of payment accepted last (another code
    // is refused); false when refused. Afterwards Covered() says the
    // sale is paid and the form finishes by itself.
    bool Registra_Pagamento_Temporario(const PaymentEntry& entry);
    // A value of 0 or less for a form: its payment lines are removed.
    void RemoveFormPayments(const QString& code);

    void RefreshTotals();
    Money Total() const { return m_total; }
    Money Paid() const { return m_paid; }
    Money Balance() const { return m_total > m_paid ? m_total - m_paid : Money(); }
    bool Covered() const { return (m_total - m_paid) <= Money(); }
    Money Change() const { return m_sale.change; }
    // TOTAL - PAGO, the amount the value box offers.
    Money Remaining() const { return m_total - m_paid; }
    // What a loyalty form offers: TOTAL - PAGO, or the sale customer's
    // loyalty balance when that is not above it.
    Money LoyaltyProposal();
    // The bank list again, after the bank register was opened.
    void ReloadBanks() { loadBanks(); }

    // ---- what the form does for the till's sale screen (the back office
    // sets none of these)
    // (The fiscal printer's coupon closing is not started here: the till's
    // finalisation starts it once, with the sale's whole discount, as a
    // step it can resume after a crash.)
    struct TillScreen {
        // The sale screen's notice (lblAviso): the till's "CUPOM FISCAL
        // ABERTO" after FECHAR, the attendance's "ORÇAMENTO EM ABERTO" as
        // the form closes.
        std::function<void(const QString&)> setNotice;
        // The sale screen's total (TotalcUPOM) as the form closes with
        // payments registered, "###,###,##0.00".
        std::function<void(const QString&)> showCouponTotal;
    };
    void SetTillScreen(TillScreen t) { m_till = std::move(t); }
    // Spreads a payment surcharge over the session's sold work lines (Orc2):
    // terminal, session, surcharge. Without it the lines keep theirs.
    using SurchargeSpread = std::function<void(const QString& terminal, const QString& session, Money surcharge)>;
    void SetSurchargeSpread(SurchargeSpread s) { m_spread = std::move(s); }

    // ---- kinds of payment and their titles
    using Permission = std::function<bool(const QString& right)>;
    using Clock = std::function<QDate()>;
    // The supervisor's permission for a right (refused when none is set).
    void SetPermission(Permission p) { m_permission = std::move(p); }
    void SetCustomerSelector(CustomerSelector* s) { m_customers = s; }
    // Today's date (the server's by default).
    void SetClock(Clock c) { m_clock = std::move(c); }
    QDate Today() const;

    // A due date on a Sunday moves to the Monday, on a Saturday to the Monday.
    static QDate MoveOffWeekend(const QDate& d);
    // Fortnightly agreements: days 1 to 15 are due on the 26th, later days
    // on the 11th of the next month.
    static QDate FortnightlyDue(const QDate& sale);
    // One month ahead with the day kept; a day the month lacks becomes its
    // last day.
    static QDate NextMonthDue(const QDate& due);
    // Today + days, off the weekend.
    QDate FirstDue(int days) const;
    // The value proposed for each of count instalments of a payment.
    static Money Share(Money value, int count);
    // The attendance program proposes each instalment's share cut to cents,
    // so the last instalment takes the cents left (100,00 in three: 33,33,
    // 33,33 and 33,34); elsewhere the share is rounded.
    void SetSharesCut(bool cut) { m_cutShares = cut; }
    // The attendance program's form: a form requiring authorisation asks
    // the supervisor for GeralVendaAcimadoLimite and an agreement or
    // store-credit form for AtendimentoAutorizarVendaConvenio ("Forma de
    // Pagamento Não Autorizada!!!" when refused); a form keyed again gives
    // its payment back for correction (AlreadyKeyed, see TakeCorrection); a
    // form's surcharge percentage is taken on the gross item total, and the
    // payments and titles keyed before it go; a short sale names the
    // purchase's total; a document's earlier payments go with the
    // attendance's audit text; the sale screen's notice reads "ORÇAMENTO EM
    // ABERTO" once the form closes, however it closes.
    void SetAttendanceForm(bool on) { m_attendanceForm = on; }
    bool AttendanceForm() const { return m_attendanceForm; }
    // The payment of the form keyed again (attendance): what it holds, for
    // the entry row.
    const PaymentEntry& Correction() const { return m_correction; }
    bool Correcting() const { return m_correcting; }
    // The corrected value confirmed: the form's earlier payment and titles
    // go, and its entry starts again from the first instalment. Nothing
    // when no correction is under way.
    void TakeCorrection();

    // Opens the identification until the sale has a customer (stops when
    // nobody is chosen); false without a customer.
    bool EnsureSaleCustomer(int mode);
    // The customer a title of the current form is written for.
    QString TitleCustomer(bool card);

    int InstalmentNumber() const { return m_instalment; }
    Money RemainingAmount() const { return m_remaining; }
    Money InstalmentShare() const { return m_share; }
    Money TicketTotal() const { return m_ticketTotal; }

    // Cheques, store credit, slips and agreements: one instalment of the
    // payment; the last one registers the payment line.
    SplitStep AddCheque(const PaymentEntry& payment, const TitleEntry& cheque);
    SplitStep AddInstalment(const PaymentEntry& payment, const TitleEntry& instalment);
    // Every instalment of a store-credit, slip or agreement payment not
    // keyed one by one, as AddInstalment proposes them: the share, the
    // remainder last, the first due on firstDue and each next one as the
    // split proposes it; the last one registers the payment line.
    SplitStep AddProposedInstalments(const PaymentEntry& payment, const QDate& firstDue);
    // The first due date of a store-credit, slip or agreement payment.
    QDate FirstInstalmentDue(int days);
    // A changed due date needs the supervisor when the parameter asks so;
    // refused: the message and false (the proposed date stays).
    bool AcceptDueDateChange(const QDate& typed);
    // Card titles from InstalmentNumber to count.
    void RegisterCardInstalments(int count, int interval, Money value, const QString& card, const QString& authorisation,
                                 const QString& batch);
    // Vouchers: the net of a gross value at the form's rate; a title per
    // voucher; F8 removes the form's vouchers.
    static Money VoucherNet(Money gross, Money ratePercent);
    bool AddVoucher(const QString& number, Money net);
    void CorrectVouchers();

    // The customer limits of the current form for a value; false when
    // refused (message shown; for loyalty, *proposal gets the balance).
    bool CheckLimits(Money value, Money* proposal = nullptr);

    // OK. Document mode rewrites the document's payment lines and receivables.
    Finish Ok();
    // FECHAR: the session's payments and titles are dropped.
    void Close();
    // The form closes (after OK or FECHAR): with payments still registered
    // the sale screen shows the till total.
    void Closing();

    QString Terminal() const { return m_terminal; }
    QString System() const { return m_system; }
    QString Session() const { return m_sale.session; }
    SaleContext& Sale() { return m_sale; }
    TdtmVenda& Venda() { return m_venda; }
    TNucleo& Nucleo() { return m_nucleo; }
    void Audit(const QString& text);

    // Formats: "##0.00" with the decimal comma.
    static QString Format(Money v);

private:
    Money tillTotal() const;
    void loadForms();
    void loadBanks();

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    SaleContext& m_sale;
    QString m_system;
    QString m_terminal;
    bool m_documentMode = false;
    QString m_number, m_store;
    QDateTime m_date;
    Money m_gross, m_surcharge, m_discount, m_discountPercent;
    Money m_total, m_paid;
    QList<PaymentForm> m_forms;
    QList<Bank> m_banks;
    QString m_current;
    int m_instalment = 1;
    Money m_share, m_remaining, m_ticketTotal;
    Permission m_permission;
    CustomerSelector* m_customers = nullptr;
    Clock m_clock;
    TillScreen m_till;
    SurchargeSpread m_spread;

    bool m_cutShares = false;
    bool m_attendanceForm = false;
    bool m_correcting = false;
    PaymentEntry m_correction;
    Money splitShare(Money value, int count) const;
    SplitStep takeInstalment(const PaymentEntry& payment, const TitleEntry& t, bool agreement, bool cheque);
    void appendTitle(const QString& customer, const TitleEntry& t, Money value);
};

} // namespace payment
