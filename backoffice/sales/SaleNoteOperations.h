#pragma once
// The operations of the sale-notes list on the note under its cursor:
// confirmation into stock (F4), cancellation with its reason (DEL), reversal
// of a confirmed note (F10) and the agreement adjustment's check (F11).
//
// Each operation reads the note again (the list re-runs on it) and stops
// when it is no longer there. What it writes it writes in one transaction,
// after reading the note's flags again under its lock: a failure leaves the
// note, the stock and the receivables as they were, and two workstations
// never move the stock of one note twice. The screens answer the questions
// a window must ask (the supervisor's permission, the reason, the payment
// form, the adjustment dialog) through the hooks.

#include "backoffice/sales/SaleNotesList.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"
#include "core/Prompt.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace salenotes {

namespace texts {
inline const QString AlreadyCancelled =
    QStringLiteral("CANCELAR\r\n\r\nESTA OPERAÇÃO É EXECUTADA APENAS PARA DOCUMENTOS CONFIRMADOS.");
inline const QString CancelQuestion = QStringLiteral("Deseja Cancelar esta Nota de Venda?");
inline const QString CancelTitle = QStringLiteral("Cancelamento");
inline const QString AccessDenied = QStringLiteral("DIREITO DE ACESSO NEGADO");
inline const QString EarlierDay = QStringLiteral(
    "MOVIMENTO JÁ ENCERRADO\r\n\r\nVOCÊ ESTÁ TENTANDO CANCELAR UM DOCUMENTO DE VENDA\r\nDE UMA DATA ANTERIOR AO MOVIMENTO "
    "ATUAL\r\n\r\nPORTANTO SERÁ NECESSÁRIO VERIFICAR SEU DIREITO DE ACESSO");
inline const QString ItemsNotStocked = QStringLiteral(
    "CONFIRMAÇÃO (F4)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nITENS DO DOCUMENTO NÃO ESTÃO NO CADASTRO DE PRODUTO DESTA "
    "EMPRESA!\r\nFAVOR VERIFIQUE COM O ADMINISTRADOR DA LOJA ANTES DE CONFIRMAR A OPERAÇÃO.");
inline const QString AlreadyConfirmed = QStringLiteral("Documento já confirmado no Estoque");
inline const QString NoPaymentForm =
    QStringLiteral("Você Precisa Informar a Condição de Pagamento (F7) antes de Finalizar esta Venda!!!");
inline const QString PaidDiffers =
    QStringLiteral("Total da Venda Difere do Total Pago. Por Favor Ajuste o Registro de Pagamentos (F7) !!!");
inline const QString ConfirmQuestion = QStringLiteral("Você tem Certeza de Realizar esta Operação?");
inline const QString ConfirmTitle = QStringLiteral("Confirmação de Documento");
inline const QString NoItems =
    QStringLiteral("ATENÇÃO\r\n\r\nDOCUMENTO DE VENDA SEM ITENS LANÇADOS. FAVOR VERIFIQUE O DOCUMENTO");
inline const QString ReverseRefused = QStringLiteral(
    "ESTORNAR (F10)\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA.");
inline const QString ReverseNotConfirmed =
    QStringLiteral("ESTORNAR (F10)\r\n\r\nESTA OPERAÇÃO É EXECUTADA APENAS PARA DOCUMENTOS CONFIRMADOS.");
inline const QString ReasonTooLong = QStringLiteral("O MOTIVO DO CANCELAMENTO PASSA DE 255 CARACTERES.");
} // namespace texts

// The rights the operations ask for.
namespace rights {
inline const QString CancelSale = QStringLiteral("GeralListadeNotasCancelarVenda");
inline const QString CancelEarlierDay = QStringLiteral("GeralCancelarDocDiaAnterior");
// the sale notes have no reversal right of their own: F10 asks the
// purchase notes' one
inline const QString ReverseSale = QStringLiteral("WJXListaCompraEstornar");
} // namespace rights

class NoteOperations {
public:
    struct Hooks {
        // The supervisor's permission for a right (mode 2, level 7).
        std::function<bool(const QString& right)> askPermission;
        // The cancellation reason; nothing when the dialog was cancelled.
        std::function<std::optional<QString>()> askReason;
        // The payment form bound to the note, when it has no payment yet.
        std::function<void(const QSqlRecord& note)> openPaymentForm;
        // The agreement adjustment of a note paid by an agreement form.
        std::function<void(const QSqlRecord& note)> openAgreementAdjustment;
    };

    // system, user and profile: the program's name, the logged-in user and
    // his profile (the reversal's right is the profile's).
    NoteOperations(TNucleo& nucleo, SaleNotesList& list, const QString& system, const QString& user, const QString& profile);
    Hooks& hooks() { return m_hooks; }

    // F4: the sold quantities leave stock and the note is confirmed.
    void Confirm();
    // DEL: a confirmed note's stock comes back, then the note is cancelled
    // with the reason and its receivables go. today: the server's date.
    void Cancel(const QDate& today);
    // F10: the stock of a confirmed note comes back and the note stands
    // pending again; its payments and receivables stay, so a second
    // confirmation finds them as they were (F4 builds no instalments: had
    // the reversal removed them, the note confirmed again would leave the
    // customer's debt unrecorded).
    void Reverse();
    // F11: the adjustment opens only for a note whose first payment form is
    // of an agreement kind.
    void AdjustAgreement();

    // The audit texts.
    static QString CancelLogText(const QSqlRecord& note);
    static QString ReceivablesLogText(const QSqlRecord& note);

private:
    // The list again on the current note; the note when it is still there.
    std::optional<QSqlRecord> reloadCurrent();
    enum class Outcome { Written, Gone, Refused };
    // In one transaction: the note's Cupom and Cancelado read under its
    // lock, and write(confirmed) when allowed(confirmed, cancelled) says so
    // (the refusal's message is the caller's, after the transaction).
    Outcome writeLocked(const QSqlRecord& note, const std::function<bool(bool, bool)>& allowed,
                        const std::function<void(bool)>& write);
    void moveStock(const QSqlRecord& note, const QString& operation, const QString& documentName);

    TNucleo& m_nucleo;
    SaleNotesList& m_list;
    QString m_system, m_user, m_profile;
    Hooks m_hooks;
};

// In one transaction: the document's Cupom and Cancelado read under its row
// lock, then write(confirmed) when allowed(confirmed, cancelled) says so.
enum class LockedWrite { Written, Gone, Refused };
LockedWrite WriteLocked(TNucleo& nucleo, const QSqlRecord& note, const std::function<bool(bool, bool)>& allowed,
                        const std::function<void(bool)>& write);
// F4's writing step, under the wait notice: a document without lines is
// refused with the noItems warning (nothing, with nothing written), else
// write() runs under the lock while the document stands pending.
std::optional<LockedWrite> ConfirmPendingDocument(TNucleo& nucleo, const QSqlRecord& note, const QString& noItems,
                                                  const std::function<void()>& write);
// The document's lines through the one stock writer (operation "C" out,
// "E" back) under the document name.
void PostDocumentStock(TNucleo& nucleo, const QSqlRecord& note, const QString& operation, const QString& documentName,
                       const QString& user, const QString& system);
// The posting of the document's lines from and to its own store.
TdtmProduto::StockPosting DocumentStockPosting(const QSqlRecord& note, const QString& operation, const QString& documentName,
                                               const QString& user, const QString& system);
// A sale document's cancellation, in one transaction after the lock: a
// confirmed document's stock comes back (returnStock) under the movement
// text stockText, inside() runs (the loyalty debit, the customer of the
// cancellation), the document is marked cancelled with the reason and its
// receivables go. Refused when it is cancelled already, or, with
// pendingOnly, when it was confirmed meanwhile (a pre-sale the till took).
struct CancelRequest {
    QString reason, user, system, cancelLog, receivablesLog;
    bool returnStock = true;
    bool pendingOnly = false;
    QString stockText = QStringLiteral("CANCEL VENDA");
    std::function<void()> inside;
};
LockedWrite CancelSaleDocument(TNucleo& nucleo, const QSqlRecord& note, const CancelRequest& request);

// The key values of a note row.
QString NumberOf(const QSqlRecord& note);
QString StoreOf(const QSqlRecord& note);
QDateTime DateOf(const QSqlRecord& note);
int StatusOf(const QSqlRecord& note);
bool IsConfirmed(const QSqlRecord& note);
bool IsCancelled(const QSqlRecord& note);
Money MoneyOf(const QSqlRecord& note, const QString& field);
// Number, store and date alike: the same note.
bool SameNote(const QSqlRecord& a, const QSqlRecord& b);
// The note's key in the stock module.
TdtmProduto::DocKey DocKeyOf(const QSqlRecord& note);

// The document list's current note read again: the list keeps its key and
// runs again (rerun); nothing when the note is no longer there (another
// workstation may have removed it: the cursor then stands elsewhere).
template <class List, class Rerun> std::optional<QSqlRecord> ReloadCurrent(List& list, Rerun rerun)
{
    const QSqlRecord* before = list.currentRow();
    if (!before)
        return std::nullopt;
    const QSqlRecord was = *before;
    list.KeepCurrentKey();
    rerun();
    const QSqlRecord* now = list.currentRow();
    if (!now || !SameNote(*now, was))
        return std::nullopt;
    return *now;
}
// The same for an operation on a pending note: one confirmed or cancelled
// meanwhile shows alreadyConfirmed and gives nothing.
template <class List, class Rerun> std::optional<QSqlRecord> ReloadPending(List& list, Rerun rerun, const QString& alreadyConfirmed)
{
    std::optional<QSqlRecord> note = ReloadCurrent(list, rerun);
    if (note && (IsConfirmed(*note) || IsCancelled(*note))) {
        prompts::info(alreadyConfirmed);
        return std::nullopt;
    }
    return note;
}
// The same for an operation on a confirmed note: one pending or cancelled
// runs refuse() and gives nothing.
template <class List, class Rerun, class Refuse> std::optional<QSqlRecord> ReloadConfirmed(List& list, Rerun rerun, Refuse refuse)
{
    std::optional<QSqlRecord> note = ReloadCurrent(list, rerun);
    if (note && (!IsConfirmed(*note) || IsCancelled(*note))) {
        refuse();
        return std::nullopt;
    }
    return note;
}

} // namespace salenotes
