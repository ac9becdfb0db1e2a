#pragma once
// Recording the attendance: the session's work lines, payments and titles
// become a sales document (Notven, Iteven, Notven3, tbContasReceber and the
// stock movements) through the document finalisation routine, in one
// transaction with the document number, which is drawn under the
// numbering lock of the kind and store and never "000000". The writer works
// on a connection of its own and the values its context was given, so
// several workstations record at once.
//
//  - Gera_Documento: "&Efetivar"; a pre-sale waits at the till with
//    Cupom 0, a checkout sale arrives paid and with its stock moved;
//  - RecordDocument: a quote (status 5) or a return (status 6) without
//    the payment step;
//  - a reopened document of the same kind is replaced under its number (its
//    old rows removed first, when its header, read again under its lock,
//    is as it was brought back: one another workstation changed or removed
//    meanwhile is refused and nothing is written), of another kind it is
//    noted as the origin;
//  - the open mark (NotaAberta) of the recorded or reopened document is
//    released.

#include "attendance/AttendanceState.h"
#include "backoffice/sales/PaymentRules.h"
#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;
class TdtmVenda;

namespace attendance {

class QuoteLines;
class AttendanceTotals;

// What the writer needs of the workstation, read once on the program's
// thread.
struct WriterContext {
    QString store, terminal, till, user, system, computer, ip, operatorCode;
    QDate today, movementDate;
    int checkoutMode = 1;   // modoCheckOut: 0 checkout, 1 pre-sale, 2 automatic
    int numbering = 1;      // modoCaixa: 0 the terminal's sequence, otherwise the store's
    bool padrao = false;
    bool askCommission = false;   // PREVENDA PEDECOMISSAOVENDEDOR
    Money sellerCommission;       // the one the seller picker took, when asked
    Money lineCommission;         // Comissao of the current work line
    bool tableIds = false;        // PREVENDA GERARIDBRIVANT: a made-effective document takes a free table
    static WriterContext of(TNucleo& nucleo, const AttendanceState& state);
};

class DocumentWriter {
public:
    // The audit rows go through the core's log module on the writer's
    // connection.
    DocumentWriter(TNucleo& nucleo, QSqlDatabase db, WriterContext context, AttendanceState& state);

    // Define_Status_Nota: by the first five characters of the trimmed nature
    // name: CAUTE and VENDA 1, TRANS 2, COMPR 3, ORCAM 5, DEVOL 6, REQUI 7,
    // otherwise 4.
    static int Define_Status_Nota(const QString& natureName);
    // "DOCUMENTO GERADO APARTIR " + the old kind + the old number, cut to 50.
    static QString OriginNote(int oldStatus, const QString& oldNumber);
    // The operation word of a kind ("VENDA", "TRANSF", ...).
    static QString OperationWord(int status);
    // The refusal of a reopened document that another workstation
    // collected, cancelled, added to, replaced or removed since it was
    // brought back (db::ChangedElsewhere, inside the recording's transaction).
    static QString ReopenedChangedText(const QString& number);
    // True for natures whose name begins "VENDA" or "CAUTE" (the till
    // collects them).
    static bool SaleNature(const QString& natureName);

    // Run inside the recording's transaction once the document is written,
    // before the session's work tables are emptied: number and status.
    std::function<void(const QString&, int)> beforeCommit;
    // The header's commission where the seller's is not asked: that of the
    // set's current line (none without one).
    void takeLineCommission(const QuoteLines& lines);

    // Gera_Documento: the attendance made effective. Throws db::Error (and
    // leaves nothing written) when the routine refuses. With table ids on, a
    // document that does not replace a reopened one takes the first free
    // table (a replaced one keeps its id); otherwise it has none.
    QString Gera_Documento();
    // GetFreeTable: the first table (tbMesas, in id order) no open pre-sale
    // holds; "" when every table is held.
    static QString FreeTable(QSqlDatabase db);
    // registra_nota with its items: a quote, a return. One transaction.
    QString RecordDocument(int status);
    // DeleteDocument: the header, items and receivables of a document (and
    // the payment lines of a sale); one audit row.
    void DeleteDocument(const QString& prefix, const QString& number, int status, const QDate& date);
    // The open mark of a document released, with the audit text.
    void ReleaseDocument(const QString& number, int status, const QDate& date, const QString& auditText);

private:
    QString drawNumber(int status, QString* origin);
    QVariantMap values(int status, const QString& number, const QString& origin);
    QString record(int status, bool effective);
    void audit(const QString& text);

    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    WriterContext m_ctx;
    AttendanceState& m_state;
};

// The payment entry's view of the attendance: the sale's figures and its
// customer with the balances and credit terms.
payment::SaleContext PaymentContextOf(const AttendanceState& state);
// The attendance's own setting of the shared payment rules: the instalment
// shares are cut to cents, an authorisation is the supervisor's, a short
// payment names the purchase's total.
void ConfigurePaymentRules(payment::PaymentRules& rules);

// A pending pre-sale of the store (the added-items list).
struct PendingPresale {
    QString number, salesperson, customerCode, customerName;
    QDate date;
    Money value;
};

// Bringing stored documents back: the pre-sale retrieval by its card
// number, reopening into the work lines, releasing the reopened document,
// and new items added to a pending pre-sale.
class DocumentRecovery {
public:
    DocumentRecovery(TNucleo& nucleo, TdtmVenda& venda, QuoteLines& lines, AttendanceTotals& totals, AttendanceState& state);

    // The product search window of a code the search no longer finds.
    std::function<void(const QString& code)> openProductSearch;

    struct Found {
        QString number, store;
        QDate date;
    };
    // The retrieval query: an open pre-sale (status 1, no coupon, not
    // cancelled) carrying the card number; the first when several do.
    std::optional<Found> FindPresaleByCard(const QString& card);
    static QString CardNotFoundText();

    // RecoverDocument: the document's lines appended to the work lines, its
    // header values and customer restored, the reopened state set. The
    // number of lines added.
    int RecoverDocument(const QString& number, const QString& store, int status, const QDate& date);
    // AddRecoveredItem: one stored line into the work lines; false when the
    // product is gone or its stock refuses the line.
    bool AddRecoveredItem(const QString& code, const QString& inOut, const QString& description, const QString& unit,
                          Money quantity, Money orderedQuantity, Money multiple, Money price, Money discount, Money surcharge,
                          bool basePrice, const QString& priceTable, const QString& executor);
    // The reopened document's open mark released when it is held (the check
    // is audited either way).
    void ReleaseReopenedDocument();
    // A document chosen in the document list (F8): its lines and header
    // recovered (RecoverDocument), its salesperson kept when
    // recuperaVendedorAoRecuperarPrevenda is on (else cleared), the document
    // marked open and the retrieval audited. The number of lines added.
    int RetrieveListedDocument(const QString& number, const QString& store, int status, const QDate& date);

    // The store's pending pre-sales, newest first.
    QList<PendingPresale> PendingPresales();
    // The session's lines as new items of the pre-sale (numbered after its
    // own), its value, item count and discount raised; the sale's customer
    // becomes the pre-sale's. One transaction.
    void AddItemsToPresale(const PendingPresale& presale);
    static QString AddedItemsQuestion(const QString& number);
    // The added-items slip of the last AddItemsToPresale, by
    // checkoutTipoImpressao: 0 or 1 (checkoutColuna off) the 40-column roll
    // of the added items, 3 the added items on the 80-column page ("VENDA:"),
    // otherwise nothing.
    void PrintAddedItems(const PendingPresale& presale);

    // ValidateReturn: the lines make a return (a negative total) and the
    // nature whose CFOP is "DEV" exists; otherwise its box and false.
    bool ValidateReturn();
    // RegisterReturn: after ValidateReturn, the "DEV" nature taken into the
    // operation, the return recorded (status 6, issued) and its amount
    // credited to the open instalments of the returned order. The number.
    QString RegisterReturn(const WriterContext& context);
    static QString NoReturnItemsText();      // "ADICIONE OS PRODUTOS DA DEVOLUÇÃO"
    static QString RegisterAsExchangeText(); // "ESTA OPERAÇÃO DEVE SER REGISTRADA COMO TROCA"
    static QString NoReturnNatureText();     // "NÃO EXISTE NATUREZA DEVOLUÇÃO CADASTRADA"

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    QuoteLines& m_lines;
    AttendanceTotals& m_totals;
    AttendanceState& m_state;
    int m_addedAfter = 0;   // the pre-sale's last item before the added ones
};

// What the confirmation asks of the screen.
struct ConfirmHooks {
    // The payment entry (modal); true when it confirmed the payments.
    std::function<bool()> paymentEntry;
    // The customer-name window (screen function 17).
    std::function<void()> customerName;
    // The pre-sale card number window; the card number given, empty when
    // none was.
    std::function<QString()> presaleId;
    // Whether the screen's code box is empty; unset, it counts as empty.
    std::function<bool()> codeBoxEmpty;
    // The supervisor's authorisation (mode, level, right).
    std::function<bool(int, int, const QString&)> requestAccess;
    // The recorded document printed (number, status).
    std::function<void(const QString&, int)> print;
    // The exchange reason of an exchange; nullopt when left without one.
    std::function<std::optional<QString>()> exchangeReason;
    // The salesperson evaluation of the document (store, number, status,
    // date), modal.
    std::function<void(const QString&, const QString&, int, const QDate&)> rateSalesperson;
};

// "&Efetivar": the checks, the payment step, the questions and rights, the
// recording and the steps after it.
// The quote's operation ("ORC", "ORCAMENTO DE PRODUTOS", no stock, no
// fiscal document) into the operation work record and the state.
void TakeQuoteOperation(AttendanceState& state);

class AttendanceConfirmation {
public:
    AttendanceConfirmation(TNucleo& nucleo, TdtmVenda& venda, QuoteLines& lines, AttendanceTotals& totals, AttendanceState& state);

    ConfirmHooks hooks;

    enum class Outcome { Nothing, PaymentOpened, Refused, Recorded };
    // cmdconfirmarClick; the recorded number in number. A recording that
    // fails writes nothing and leaves the attendance to be made effective
    // again; a reopened document changed elsewhere is refused with its
    // warning (Refused).
    Outcome cmdconfirmarClick(QString* number = nullptr);
    // ValidateBeforeConfirm: true when the attendance may be recorded now
    // (it may open the payment entry first).
    bool ValidateBeforeConfirm();
    // SaveQuote (screen function 29) with the walk-in consumer's name; the
    // number, empty when nothing was saved.
    QString SaveQuote(const QString& consumerName);

    // touch: the touch attendance's English texts.
    static QString NoOperatorText(bool touch = false);
    static QString ExitLinesRequiredText();   // "VOCÊ PRECISA ADICIONAR ITENS DE SAÍDA PARA REALIZAR TROCA!"
    static QString ChooseCustomerText(bool touch = false);   // "Você deve Selecionar um Cliente!!!"
    static QString NoItemsText(bool touch = false);          // "Favor Informe o Código do Produto!!!"
    static QString ConsultationText(bool touch = false);     // "Modo CONSULTA serve apenas para Listar Preços!!!"
    static QString QuoteNeedsItemsText();     // "PARA ESSA FUNÇÃO É OBRIGATÓRIO ADICIONAR ITENS NO GRID"
    static QString QuoteInExchangeText();     // "ESTE RECURSO ESTÁ BLOQUEADO PARA OPERAÇÃO DE TROCA"
    static QString PrintQuestion(const AttendanceState& state, const QString& number);

private:
    bool sale() const;
    Money paid();
    void RecordMoneyBack(const QString& recorded, int mode);

    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    QuoteLines& m_lines;
    AttendanceTotals& m_totals;
    AttendanceState& m_state;
};

} // namespace attendance
