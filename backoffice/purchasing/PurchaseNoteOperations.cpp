/*
 * Carries out the commands of the purchase notes list on its current note: confirming, reversing,
 * cancelling or deleting, starting a check-in and launching the importer. A command that changes a
 * note checks the user's right, requeries the list, takes a fresh copy of the row, asks the user,
 * and then writes under the note's lock, where the stored flags decide once more. Confirm posts
 * stock and creates payables; Reverse posts the opposite movement and deletes payables by the same
 * fields, so the two must change together. After a write, or one refused under the lock, the list
 * is queried again.
 */
#include "backoffice/purchasing/PurchaseNoteOperations.h"

#include "backoffice/purchasing/NoteCheckIn.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/TdtmDocumento.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QFileInfo>
#include <QTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace purchaselist {

namespace {

using salenotes::DateOf;
using salenotes::DocKeyOf;
using salenotes::IsCancelled;
using salenotes::IsConfirmed;
using salenotes::LockedWrite;
using salenotes::NumberOf;
using salenotes::StatusOf;
using salenotes::StoreOf;

// In one transaction: the note's flags read under its lock; write() when
// allowed(confirmed, cancelled). False when the note is gone or refused.
bool writeLocked(TNucleo& nucleo, const QSqlRecord& note, const std::function<bool(bool, bool)>& allowed,
                 const std::function<void()>& write)
{
    // Only Written counts as success, so a caller cannot tell a vanished note from one whose flags
    // refused the write and shows one message for both. The flag handed to the inner callback is
    // not needed here.
    return salenotes::WriteLocked(nucleo, note, allowed, [&](bool) { write(); }) == LockedWrite::Written;
}

// An unfilled due date: empty, null or the editor's "  /  /    ".
bool dueDatePresent(const QVariant& v)
{
    // Only the first two characters are tested: "  /03/2024" counts as unfilled, while "31/  /
    // " counts as present and must then pass the date check of the caller.
    const QString text = v.toString();
    return !v.isNull() && !text.isEmpty() && !text.startsWith(u"  "_s);
}

} // namespace

QString texts::Blocked(const QString& action)
{
    return action + u"\r\n\r\nOPERAÇÃO BLOQUEADA!!!\r\nVOCÊ NÃO POSSUI AUTORIZAÇÃO PARA REALIZAR A OPERAÇÃO SOLICITADA."_s;
}

QString ChargeKindOf(int paymentType)
{
    // The position is the PaymentType code: 0 gives "BOL", 3 "DUP", 6 "TED"; -1 or 7 gives an
    // empty string. Reordering the list would change the charge type of new payables.
    static const QStringList kinds{u"BOL"_s, u"CHE"_s, u"DIN"_s, u"DUP"_s, u"DEP"_s, u"CAR"_s, u"TED"_s};
    return paymentType >= 0 && paymentType < kinds.size() ? kinds.at(paymentType) : QString();
}

PurchaseOperations::PurchaseOperations(TNucleo& nucleo, PurchaseNotesList& list, const QString& system, const QString& user,
                                       const QString& profile)
    : m_nucleo(nucleo), m_list(list), m_system(system), m_user(user), m_profile(profile)
{
}

// Shows the refusal itself, so callers just return on false. The action text is only the heading
// of that box; the right alone decides.
bool PurchaseOperations::Allowed(const QString& right, const QString& action)
{
    if (m_nucleo.conexao().CheckAccessRight(right, m_profile, true))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, texts::Blocked(action));
    return false;
}

void PurchaseOperations::log(const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, text); }

std::optional<QSqlRecord> PurchaseOperations::reloadCurrent()
{
    return salenotes::ReloadCurrent(m_list, [this] { m_list.Ativa_Consulta_Notas(); });
}

// Store whose stock the note moves. With the parameter on, idEstoque holds a company code of "00"
// plus store, so "0003" yields "03"; a null or shorter code yields nothing and the note's own
// store is used, as it is with the parameter off.
QString PurchaseOperations::stockStoreOf(const QSqlRecord& note)
{
    if (m_nucleo.parametro().GetMarlunePermiteSelecionaridEstoqueCompra()) {
        const QString store = note.value(u"idEstoque"_s).toString().mid(2, 2);
        if (!store.isEmpty())
            return store;
    }
    return StoreOf(note);
}

// Confirm and Reverse both post through here, so a reversal returns the goods at the same store
// that received them, as long as the parameter and idEstoque are unchanged. With prices false the
// two price fields stay as DocumentStockPosting set them.
void PurchaseOperations::postStock(const QSqlRecord& note, const QString& operation, const QString& documentName, bool prices)
{
    TdtmProduto::StockPosting p = salenotes::DocumentStockPosting(note, operation, documentName, m_user, m_system);
    p.origin = stockStoreOf(note);
    if (prices) {
        p.adjustPrices = m_nucleo.parametro().GetAjustaPreco();
        p.changePricesInAllStores = m_list.state().alterPriceAllStores;
    }
    TdtmProduto(m_nucleo).PostStockMovement(p);
}

// Writes one payable for each row with a due date and returns how many. The caller must run it
// inside a transaction, since an exception can come after some rows are already inserted.
int PurchaseOperations::InsertNotePayables(const QSqlRecord& note)
{
    // the clothing edition never writes a payment type: it reads as 0 ("BOL")
    const QString kind = note.value(u"TIPOCONTA"_s).isNull()
                             ? (purchase::ClothingEdition() ? ChargeKindOf(0) : QString())
                             : ChargeKindOf(note.value(u"TIPOCONTA"_s).toInt());
    QString suffix;
    TdmFinanceiro finance(m_nucleo);
    int written = 0;
    // Runs backwards so that the first filled row met is the highest, which fixes the suffix for
    // all. Rows 1 to 3 filled give "-3/3", "-2/3", "-1/3"; rows 1 and 3 alone give "-3/3" and
    // "-1/3", as the suffix is the highest row number and not a count.
    for (int n = 12; n >= 1; --n) {
        const QString nth = QString::number(n);
        const QVariant due = note.value(u"DVenc"_s + nth);
        if (!dueDatePresent(due))
            continue;
        if (suffix.isEmpty())
            suffix = u"/"_s + nth;
        const QDate dueDate = QDate::fromString(due.toString().trimmed(), u"dd/MM/yyyy"_s);
        // A filled date that does not exist, such as 31/02/2024, stops the whole operation instead
        // of skipping the row, so no instalment is silently lost.
        if (!dueDate.isValid())
            throw std::runtime_error(QStringLiteral("O vencimento %1 da nota de compra %2 não é uma data válida: \"%3\".")
                                         .arg(nth, NumberOf(note), due.toString())
                                         .toStdString());
        TdmFinanceiro::PayableTitle t;
        // Company, supplier and note number are the three values Reverse later passes to delete
        // these payables; a change to any of them here has to be made there too.
        t.company = note.value(u"idCobranca"_s).toString();
        t.supplier = note.value(u"Codcli"_s).toString();
        t.bank = note.value(u"CODBAN"_s).toString();
        t.titleNumber = note.value(u"TVenc"_s + nth).toString() + u"-"_s + nth + suffix;
        t.noteNumber = note.value(u"NumeroNF"_s).toString();
        t.chargeType = kind;
        t.account = note.value(u"IDConta"_s).toString();
        t.issueDate = db::toDate(note.value(u"Dtaent"_s));
        t.dueDate = dueDate;
        const QVariant value = note.value(u"VVenc"_s + nth);
        // The due date alone decides whether a row becomes a payable: a null value is written as
        // an amount of zero.
        t.value = value.isNull() ? Money() : Money::fromDb(value);
        t.paid = false;
        t.accounting = true;
        finance.InsertPayable(t, m_system, m_user);
        ++written;
    }
    return written;
}

void PurchaseOperations::Confirm()
{
    const QSqlRecord* row = m_list.currentRow();
    if (row && !TdtmProduto(m_nucleo).AllItemsHaveStockRecord(DocKeyOf(*row))) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::ItemsNotStocked);
        return;
    }
    // The right is tested before the missing row, so a user without it sees the refusal even on an
    // empty list.
    if (!Allowed(rights::Confirm, u"CONFIRMAÇÃO (F4)"_s) || !row)
        return;
    // The requery replaces the rows that row points into, so only the copy in note is used from
    // here on.
    const std::optional<QSqlRecord> note =
        salenotes::ReloadPending(m_list, [this] { m_list.Ativa_Consulta_Notas(); }, texts::AlreadyConfirmed);
    if (!note || !prompts::confirm(texts::ConfirmQuestion, texts::ConfirmTitle, false))
        return;
    {
        const int registerType = m_nucleo.parametro().GetGeralProdutoTipoCadastro();
        const std::optional<LockedWrite> written = salenotes::ConfirmPendingDocument(m_nucleo, *note, texts::NoItems, [&] {
            postStock(*note, u"C"_s, u"COMPRA"_s, true);
            // Register types below 2, and the clothing edition with any type, take the instalments
            // typed on the note. Type 2 uses the payment plan, and a higher type gets no payables
            // here.
            if (registerType < 2 || purchase::ClothingEdition()) {
                InsertNotePayables(*note);
            } else if (registerType == 2) {
                TdtmDocumento plan(m_nucleo);
                const TdtmDocumento::PlanKey key{u"00"_s + StoreOf(*note), NumberOf(*note), DateOf(*note), 3};
                // A plan that already has billed instalments is left alone, which avoids creating
                // its payables twice.
                if (!plan.HasBilledInstalments(key))
                    plan.GeneratePayables(key, m_system, m_user);
            }
        });
        // An empty result ends without a requery; a write refused under the lock goes on to the
        // message and the requery below.
        if (!written)
            return;
        if (*written != LockedWrite::Written) {
            // another workstation was quicker
            prompts::info(texts::AlreadyConfirmed);
        }
    }
    m_list.Ativa_Consulta_Notas();
}

void PurchaseOperations::Reverse()
{
    if (!Allowed(rights::Reverse, u"ESTORNAR (F10)"_s))
        return;
    // Shared by the two points where the note may prove not reversible: after the reload, and
    // under the lock once the questions are answered.
    const auto refuse = [this] {
        prompts::warning(texts::ReverseNotConfirmed);
        m_list.KeepCurrentKey();
        m_list.Ativa_Consulta_Notas();
    };
    const std::optional<QSqlRecord> note = salenotes::ReloadConfirmed(m_list, [this] { m_list.Ativa_Consulta_Notas(); }, refuse);
    if (!note)
        return;
    if (!prompts::confirm(texts::ReverseQuestion, texts::DeleteTitle, false)
        || (purchase::ClothingEdition() && !prompts::confirm(purchase::texts::ReverseAgain, texts::DeleteTitle, false)))
        return;
    // The flags are tested again because another workstation may have reversed or cancelled the
    // note while the question was open.
    const bool written = writeLocked(
        m_nucleo, *note, [](bool confirmed, bool cancelled) { return confirmed && !cancelled; },
        [&] {
            postStock(*note, u"E"_s, u"ESTORNO COMPRA"_s, false);
            TdmFinanceiro(m_nucleo).DeletePayablesOfPurchaseNote(
                note->value(u"idCobranca"_s).toString(), note->value(u"Codcli"_s).toString(),
                u"Excluido Titulo a Pagar: "_s + StoreOf(*note) + u";"_s + NumberOf(*note) + u";"_s + salenotes::DateText(DateOf(*note).date()),
                m_system, m_user, note->value(u"NumeroNF"_s).toString());
        });
    if (!written) {
        refuse();
        return;
    }
    m_list.KeepCurrentKey();
    m_list.Ativa_Consulta_Notas();
}

// The stored state picks the action: a confirmed note is cancelled and keeps its rows as far as
// this code goes, which needs the Cancel right on top of Delete; an unconfirmed one is removed
// from both tables.
void PurchaseOperations::Delete(const QDate& today)
{
    if (!Allowed(rights::Delete, u"EXCLUSÃO (DEL)"_s))
        return;
    const std::optional<QSqlRecord> note = reloadCurrent();
    if (!note)
        return;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // the clothing edition words its log lines its own way
    const bool clothing = purchase::ClothingEdition();
    const QString logTail = clothing ? NumberOf(*note) + u";"_s + StoreOf(*note) + u";"_s : NumberOf(*note) + u"; Lj."_s + StoreOf(*note);
    const QString cancelLog = clothing ? u"Realizando cancelamento da nota de compra: "_s : u"Realizando Cancelamento da Nota de Compra: "_s;
    const QString deleteLog = clothing ? u"Realizando exclusão da nota de compra: "_s : u"Realizando Exclusão da Nota de Compra: "_s;
    if (IsConfirmed(*note)) {
        if (IsCancelled(*note)) {
            prompts::cancelBox(Prompt::Icon::Warning, texts::AlreadyCancelled);
            return;
        }
        if (!Allowed(rights::Cancel, u"CANCELAMENTO (DEL)"_s))
            return;
        if (!prompts::confirm(texts::CancelQuestion, texts::DeleteTitle, false)
            || (clothing && !prompts::confirm(purchase::texts::CancelAgain, texts::DeleteTitle, false)))
            return;
        const bool written = writeLocked(
            m_nucleo, *note, [](bool confirmed, bool cancelled) { return confirmed && !cancelled; },
            [&] {
                // Unlike Reverse, nothing is posted to stock or payables from here: the procedure
                // does all the work. The day goes in as midnight, with the time of day apart in
                // HoraCancel.
                m_nucleo.conexao().CallProcedure(
                    u"Sp_Cancela_Nota_IMP"_s,
                    {{u"NumNfi"_s, NumberOf(*note)},
                     {u"Dtanfi"_s, DateOf(*note)},
                     {u"Codloj"_s, StoreOf(*note)},
                     {u"Status"_s, StatusOf(*note)},
                     {u"DataCancel"_s, today.startOfDay()},
                     {u"HoraCancel"_s, QTime::currentTime().toString(u"HH:mm:ss"_s)},
                     {u"RespCancel"_s, m_user},
                     {u"MOTIVCANCEL"_s, QString()},
                     {u"Padrao"_s, m_nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0}});
                TdtmSistema(m_nucleo).WriteSystemLog(d, m_system, m_user, cancelLog + logTail);
            });
        if (!written)
            prompts::cancelBox(Prompt::Icon::Warning, texts::AlreadyCancelled);
    } else {
        if (!prompts::confirm(texts::DeleteQuestion, texts::DeleteTitle, false)
            || (clothing && !prompts::confirm(purchase::texts::DeleteAgain, texts::DeleteTitle, false)))
            return;
        // The order must match the placeholders of both statements. The same date is matched
        // against Dtanfi in the header and Dtasai in the lines.
        const QVariantList key{NumberOf(*note), DateOf(*note), StoreOf(*note), StatusOf(*note)};
        const bool written = writeLocked(
            m_nucleo, *note, [](bool confirmed, bool) { return !confirmed; },
            [&] {
                db::exec(d, u"DELETE FROM Notven WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? AND Status = ?"_s, key);
                db::exec(d, u"DELETE FROM Iteven WHERE Numnfi = ? AND Dtasai = ? AND Codloj = ? AND Status = ?"_s, key);
                TdtmSistema(m_nucleo).WriteSystemLog(d, m_system, m_user, deleteLog + logTail);
            });
        if (!written)
            prompts::info(texts::AlreadyConfirmed);
    }
    m_list.Ativa_Consulta_Notas();
}

// Returns a copy of the note to check in, or nullopt when the right, the row or MayCheckIn
// refuses; the counting itself is left to the caller.
std::optional<QSqlRecord> PurchaseOperations::CheckIn()
{
    if (m_list.currentRow())
        m_list.KeepCurrentKey();
    m_list.Ativa_Consulta_Notas();
    // the clothing edition's check-in is a confirmation right
    const bool clothing = purchase::ClothingEdition();
    if (!Allowed(clothing ? rights::Confirm : rights::CheckIn, u"CHECK-IN (F8)"_s))
        return std::nullopt;
    // Fetched only after the requery, then copied, so the result does not depend on the list's
    // later contents.
    const QSqlRecord* row = m_list.currentRow();
    if (!row)
        return std::nullopt;
    const QSqlRecord note = *row;
    const QString recheckLog = clothing ? u"Realizando operacao de check-in novamentede da Nota de Compra: "_s + NumberOf(note) + u"; Loja: "_s
                                              + StoreOf(note) + u";"_s
                                        : u"Realizando operacao de check-in na Compra novamente"_s;
    if (!checkin::MayCheckIn(m_nucleo, DocKeyOf(note), m_system, m_user, recheckLog))
        return std::nullopt;
    return note;
}

bool PurchaseOperations::StartImporter(const QString& folder, const std::function<bool(const QString&, const QStringList&)>& start,
                                       const QStringList& arguments)
{
    if (!Allowed(rights::Insert, u"XML (F9)"_s))
        return false;
    const QString path = apppaths::findCaseInsensitive(folder, u"xmporta"_s);
    // The order matters: an empty start function is caught before it could be called. A missing
    // file, no function and a failed start all end in the same message.
    if (!QFileInfo(path).isFile() || !start || !start(path, arguments)) {
        prompts::error(texts::ImporterMissing);
        return false;
    }
    return true;
}

} // namespace purchaselist
