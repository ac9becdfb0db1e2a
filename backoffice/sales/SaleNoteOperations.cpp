/*
 * Confirms, cancels and reverses the sale note standing on a list, and opens the agreement
 * adjustment for it. A note travels as a list record, whose store, number, date and status make up
 * the key for the SQL and the stock postings. Confirm, Cancel and Reverse first check and ask
 * against the list's data, then go through WriteLocked, which reads the note's flags again inside
 * a transaction before it lets the write run. A Refused outcome therefore means the database no
 * longer agrees with what the screen showed. After a write the list is queried again.
 */
#include "backoffice/sales/SaleNoteOperations.h"

#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {

// NULL counts as false and a number other than 0 as true, so a note whose Cupom or Cancelado was
// never filled in is neither confirmed nor cancelled.
bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

} // namespace

QString NumberOf(const QSqlRecord& note) { return note.value(u"Numnfi"_s).toString(); }
QString StoreOf(const QSqlRecord& note) { return note.value(u"Codloj"_s).toString(); }
QDateTime DateOf(const QSqlRecord& note) { return db::toDateTime(note.value(u"Dtanfi"_s)); }
int StatusOf(const QSqlRecord& note) { return note.value(u"Status"_s).toInt(); }
// Cupom is the confirmation mark: non-zero means confirmed. WriteLocked reads the same column from
// the table.
bool IsConfirmed(const QSqlRecord& note) { return flag(note.value(u"Cupom"_s)); }
bool IsCancelled(const QSqlRecord& note) { return flag(note.value(u"Cancelado"_s)); }
// A NULL amount, or a field the record does not have, gives a zero Money instead of reaching
// fromDb.
Money MoneyOf(const QSqlRecord& note, const QString& field)
{
    const QVariant v = note.value(field);
    return v.isNull() ? Money() : Money::fromDb(v);
}
// Compares number, store and date only. Status is left out here, although DocKeyOf and WriteLocked
// do include it in the key.
bool SameNote(const QSqlRecord& a, const QSqlRecord& b)
{
    return NumberOf(a) == NumberOf(b) && StoreOf(a) == StoreOf(b) && DateOf(a) == DateOf(b);
}
TdtmProduto::DocKey DocKeyOf(const QSqlRecord& note) { return {StoreOf(note), NumberOf(note), DateOf(note), StatusOf(note)}; }

NoteOperations::NoteOperations(TNucleo& nucleo, SaleNotesList& list, const QString& system, const QString& user,
                               const QString& profile)
    : m_nucleo(nucleo), m_list(list), m_system(system), m_user(user), m_profile(profile)
{
}

// Builds the audit line from the list record as prefix, number, date and value parted by
// semicolons; note 123 gives "Canc. Documento de Venda: 123;" followed by its date and its Vlrnfi.
QString NoteOperations::CancelLogText(const QSqlRecord& note)
{
    return u"Canc. Documento de Venda: "_s + NumberOf(note) + u";"_s + DateText(DateOf(note).date()) + u";"_s
        + MoneyOf(note, u"Vlrnfi"_s).toPlainText();
}

QString NoteOperations::ReceivablesLogText(const QSqlRecord& note)
{
    return u"Excl. Títulos de Documento de Venda: "_s + NumberOf(note) + u";"_s + DateText(DateOf(note).date()) + u";"_s
        + MoneyOf(note, u"Vlrnfi"_s).toPlainText();
}

std::optional<QSqlRecord> NoteOperations::reloadCurrent()
{
    return ReloadCurrent(m_list, [this] { m_list.Ativa_Consulta_NotasdeVenda(); });
}

NoteOperations::Outcome NoteOperations::writeLocked(const QSqlRecord& note, const std::function<bool(bool, bool)>& allowed,
                                                    const std::function<void(bool)>& write)
{
    // The cast goes by numeric value, so Outcome and LockedWrite must keep their enumerators in
    // step; reordering one alone would turn one result into another.
    return Outcome(int(WriteLocked(m_nucleo, note, allowed, write)));
}

// Runs write only if allowed accepts the note's flags as the table holds them now, not as the list
// showed them. The callbacks take (confirmed, cancelled) in that order. Gone means no row has this
// key, Refused that allowed said no; both leave before write and commit. What write does through
// this connection belongs to the transaction and is committed once, at the end.
LockedWrite WriteLocked(TNucleo& nucleo, const QSqlRecord& note, const std::function<bool(bool, bool)>& allowed,
                        const std::function<void(bool)>& write)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    db::Transaction t(d);
    const auto row = db::fetchOne(d,
                                  u"SELECT Cupom, Cancelado FROM Notven WHERE Codloj = ? AND Numnfi = ? AND Status = ? AND Dtanfi = ?"_s
                                      + db::Dialect::of(d).forUpdate(),
                                  {StoreOf(note), NumberOf(note), StatusOf(note), DateOf(note)});
    if (!row)
        return LockedWrite::Gone;
    const bool confirmed = flag(row->value(0));
    if (!allowed(confirmed, flag(row->value(1))))
        return LockedWrite::Refused;
    write(confirmed);
    t.commit();
    return LockedWrite::Written;
}

// An empty result means the note has no items and the warning has already been shown; otherwise
// the caller gets WriteLocked's outcome. The write runs only for a note neither confirmed nor
// cancelled.
std::optional<LockedWrite> ConfirmPendingDocument(TNucleo& nucleo, const QSqlRecord& note, const QString& noItems,
                                                  const std::function<void()>& write)
{
    const WaitNotice wait;
    const int items = db::scalar(nucleo.conexao().GetAdoConnection(),
                                 u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = ? AND DTASAI = ? AND Codloj = ? AND Status = ?"_s,
                                 {NumberOf(note), DateOf(note), StoreOf(note), StatusOf(note)})
                          .toInt();
    if (items == 0) {
        // The wait notice is closed first because the warning needs the user's answer while the
        // notice object is still in scope.
        prompts::responder().closeWait();
        prompts::warning(noItems);
        return std::nullopt;
    }
    return WriteLocked(
        nucleo, note, [](bool confirmed, bool cancelled) { return !confirmed && !cancelled; }, [&](bool) { write(); });
}

LockedWrite CancelSaleDocument(TNucleo& nucleo, const QSqlRecord& note, const CancelRequest& r)
{
    // A cancelled note is refused, and with pendingOnly a confirmed one too. For confirmed true
    // and cancelled false, pendingOnly true gives true && !(true && true), so Refused; pendingOnly
    // false lets it through.
    return WriteLocked(
        nucleo, note, [&](bool confirmed, bool cancelled) { return !cancelled && !(confirmed && r.pendingOnly); },
        [&](bool confirmed) {
            // the stock comes back first: the return stands the note as not
            // confirmed, and the cancellation is written after it
            if (confirmed && r.returnStock)
                PostDocumentStock(nucleo, note, u"E"_s, r.stockText, r.user, r.system);
            // The caller's own step runs between the stock return and the cancellation, before the
            // commit, so it shares the transaction when it uses the same connection.
            if (r.inside)
                r.inside();
            TdtmProduto(nucleo).CancelDocument(DocKeyOf(note), r.reason, r.user, r.system, r.cancelLog);
            DocumentReceivables(nucleo).DeleteDocumentReceivables(nucleo.conexao().GetAdoConnection(), StoreOf(note), NumberOf(note),
                                                            r.receivablesLog, r.system, r.user, DateOf(note));
        });
}

void NoteOperations::moveStock(const QSqlRecord& note, const QString& operation, const QString& documentName)
{
    PostDocumentStock(m_nucleo, note, operation, documentName, m_user, m_system);
}

// The note's store serves as both store and origin, and its Status goes in as the document kind.
// The operation letter gives the direction: the callers here pass "C" to confirm a sale and "E" to
// bring stock back.
TdtmProduto::StockPosting DocumentStockPosting(const QSqlRecord& note, const QString& operation, const QString& documentName,
                                               const QString& user, const QString& system)
{
    TdtmProduto::StockPosting p;
    p.store = p.origin = StoreOf(note);
    p.documentNumber = NumberOf(note);
    p.documentName = documentName;
    p.operation = operation;
    p.documentDate = DateOf(note);
    p.documentKind = StatusOf(note);
    p.deliveryStatus = 0;
    p.responsible = user;
    p.application = system;
    return p;
}

void PostDocumentStock(TNucleo& nucleo, const QSqlRecord& note, const QString& operation, const QString& documentName,
                       const QString& user, const QString& system)
{
    TdtmProduto(nucleo).PostStockMovement(DocumentStockPosting(note, operation, documentName, user, system));
}

// The checks run in a fixed order: stock records, still pending, payment form, amount paid, the
// user's answer, and last the items and flags in the database. The first that fails ends the
// confirmation with nothing posted.
void NoteOperations::Confirm()
{
    const QSqlRecord* row = m_list.currentRow();
    if (!row)
        return;
    if (!TdtmProduto(m_nucleo).AllItemsHaveStockRecord(DocKeyOf(*row))) {
        prompts::warning(texts::ItemsNotStocked);
        return;
    }
    const std::optional<QSqlRecord> note = ReloadPending(m_list, [this] { m_list.Ativa_Consulta_NotasdeVenda(); }, texts::AlreadyConfirmed);
    if (!note)
        return;
    TdtmVenda sales(m_nucleo);
    QString form;
    sales.GetDocumentPaymentForm(StoreOf(*note), NumberOf(*note), DateOf(*note), form);
    if (form.isEmpty()) {
        prompts::warning(texts::NoPaymentForm);
        // Confirmation is not resumed after the payment form; the user has to start it again.
        if (m_hooks.openPaymentForm)
            m_hooks.openPaymentForm(*note);
        return;
    }
    // The note's value must equal the net paid exactly: 100.00 against 99.99 is refused.
    if (MoneyOf(*note, u"Vlrnfi"_s) != sales.GetDocumentNetPaid(StoreOf(*note), NumberOf(*note), DateOf(*note))) {
        prompts::warning(texts::PaidDiffers);
        return;
    }
    if (!prompts::confirm(texts::ConfirmQuestion, texts::ConfirmTitle, false))
        return;
    const std::optional<LockedWrite> o =
        ConfirmPendingDocument(m_nucleo, *note, texts::NoItems, [&] { moveStock(*note, u"C"_s, u"VENDA"_s); });
    if (!o)
        return;
    if (*o == LockedWrite::Refused) {
        // another workstation was quicker
        prompts::info(texts::AlreadyConfirmed);
        return;
    }
    m_list.Ativa_Consulta_NotasdeVenda();
}

void NoteOperations::Cancel(const QDate& today)
{
    std::optional<QSqlRecord> note = reloadCurrent();
    if (!note)
        return;
    if (IsCancelled(*note)) {
        prompts::warning(texts::AlreadyCancelled);
        m_list.Ativa_Consulta_NotasdeVenda();
        return;
    }
    if (!prompts::confirm(texts::CancelQuestion, texts::CancelTitle, false))
        return;
    // Without an askPermission hook the right counts as denied, so an unwired window cannot
    // cancel.
    const auto permitted = [this](const QString& right) {
        if (m_hooks.askPermission && m_hooks.askPermission(right))
            return true;
        prompts::warning(texts::AccessDenied);
        return false;
    };
    if (!permitted(rights::CancelSale))
        return;
    // A note dated the 10th and cancelled on the 11th needs this second right as well; on the same
    // day the first is enough.
    if (today > DateOf(*note).date()) {
        prompts::warning(texts::EarlierDay);
        if (!permitted(rights::CancelEarlierDay))
            return;
    }
    const std::optional<QString> reason = m_hooks.askReason ? m_hooks.askReason() : std::nullopt;
    // No reason, or no hook to ask for one, drops the cancellation without a message.
    if (!reason)
        return;
    if (reason->size() > 255) {
        prompts::warning(texts::ReasonTooLong);
        return;
    }
    CancelRequest rq;
    rq.reason = *reason;
    rq.user = m_user;
    rq.system = m_system;
    rq.cancelLog = CancelLogText(*note);
    rq.receivablesLog = ReceivablesLogText(*note);
    if (CancelSaleDocument(m_nucleo, *note, rq) == LockedWrite::Refused)
        prompts::warning(texts::AlreadyCancelled);
    m_list.Ativa_Consulta_NotasdeVenda();
}

// Posts the stock back with "E", only for a note that is confirmed and not cancelled. The same
// refusal serves both the check on the list and the one inside the transaction.
void NoteOperations::Reverse()
{
    if (!m_nucleo.conexao().CheckAccessRight(rights::ReverseSale, m_profile, true)) {
        prompts::warning(texts::ReverseRefused);
        return;
    }
    const auto refuse = [this] {
        prompts::warning(texts::ReverseNotConfirmed);
        m_list.Ativa_Consulta_NotasdeVenda();
    };
    const std::optional<QSqlRecord> note = ReloadConfirmed(m_list, [this] { m_list.Ativa_Consulta_NotasdeVenda(); }, refuse);
    if (!note)
        return;
    const Outcome o = writeLocked(
        *note, [](bool confirmed, bool cancelled) { return confirmed && !cancelled; },
        [&](bool) { moveStock(*note, u"E"_s, u"ESTORNO VENDA"_s); });
    if (o == Outcome::Refused) {
        refuse();
        return;
    }
    m_list.Ativa_Consulta_NotasdeVenda();
}

void NoteOperations::AdjustAgreement()
{
    const QSqlRecord* row = m_list.currentRow();
    if (!row)
        return;
    // Copied, because the hook and the new query below may change the list the pointer came from.
    const QSqlRecord note = *row;
    TdtmVenda sales(m_nucleo);
    QString form;
    sales.GetDocumentPaymentForm(StoreOf(note), NumberOf(note), DateOf(note), form);
    // Notes without a payment form, or whose form has a zero agreement flag, have nothing to
    // adjust and end here silently.
    if (form.isEmpty() || sales.GetCreditTypeAgreementFlag(form) == 0)
        return;
    if (m_hooks.openAgreementAdjustment)
        m_hooks.openAgreementAdjustment(note);
    // The key is kept before the query runs again, while the list still stands on this note.
    m_list.KeepCurrentKey();
    m_list.Ativa_Consulta_NotasdeVenda();
}

} // namespace salenotes
