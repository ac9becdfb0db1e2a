/*
 * Carries out the actions on a row of the sale document list: authorising, changing customer or
 * seller, cancelling and retrieving. A row may have aged on screen, so each action reads the
 * Notven record again by its four-part key before it acts, and passes over a document that is
 * gone. Permissions and questions to the user go through m_hooks, and a missing answer means no
 * change to that document. The actions that write finish by refreshing the list, while retrieval
 * hands a key back to its caller.
 */
#include "backoffice/sales/DocumentActions.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace documentlist {

namespace {

QSqlDatabase database(TNucleo& n) { return n.conexao().GetAdoConnection(); }

QString dateText(const QSqlRecord& d) { return salenotes::DateOf(d).toString(u"dd/MM/yyyy"_s); }

// The order must match the placeholders of kWhereKey: number, store, date, status. It differs from
// the order used for delivery data, so the two are not interchangeable.
QVariantList keyOf(const QSqlRecord& d)
{
    return {salenotes::NumberOf(d), salenotes::StoreOf(d), salenotes::DateOf(d), salenotes::StatusOf(d)};
}

const QString kWhereKey = u" WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ? AND Status = ?"_s;

} // namespace

DocumentActions::DocumentActions(TNucleo& nucleo, DocumentList& list, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_list(list), m_system(system), m_user(user)
{
}

QString DocumentActions::LogKey(const QSqlRecord& d)
{
    return salenotes::NumberOf(d) + u";Dt:"_s + dateText(d) + u";Lj:"_s + salenotes::StoreOf(d) + u";Status:"_s
           + QString::number(salenotes::StatusOf(d));
}

bool DocumentActions::permitted(const QString& right)
{
    // Without a hook the right counts as refused, so a caller that forgets to set it gets the
    // denial message, not free passage.
    if (m_hooks.askPermission && m_hooks.askPermission(right))
        return true;
    prompts::warning(texts::AccessDenied);
    return false;
}

std::optional<QSqlRecord> DocumentActions::reload(const QSqlRecord& document)
{
    // A record without a number identifies no document, so the query is spared and the caller sees
    // the same result as for a deleted one.
    if (salenotes::NumberOf(document).isEmpty())
        return std::nullopt;
    return db::fetchOne(database(m_nucleo), u"SELECT * FROM Notven"_s + kWhereKey, keyOf(document));
}

void DocumentActions::log(const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, text); }

void DocumentActions::setColumn(const QSqlRecord& document, const QString& column, const QString& value, const QString& logText)
{
    // The new value comes first because SET precedes WHERE in the statement. The column name
    // becomes part of the SQL text, so callers pass fixed names, never input.
    QVariantList p{value};
    p << keyOf(document);
    db::Transaction t(database(m_nucleo));
    db::exec(database(m_nucleo), u"UPDATE Notven SET "_s + column + u" = ?"_s + kWhereKey, p);
    // Logged before the commit, so the change is not made final until its log entry has been
    // written.
    log(logText);
    t.commit();
}

// The authorisation's time is the database server's, as every workstation
// of the shop records it, never the clock of the computer that pressed F4.
void DocumentActions::AuthorisePreSale(const QSqlRecord& document)
{
    // With this parameter on, the action ends silently, before any right is asked for.
    if (!m_nucleo.parametro().ReadBoolParameter(u"permiteRecuparaPrevenda"_s))
        return;
    if (!permitted(rights::AuthorisePreSale))
        return;
    const std::optional<QSqlRecord> d = reload(document);
    if (!d)
        return;
    TdtmVenda sales(m_nucleo);
    const QString number = salenotes::NumberOf(*d), store = salenotes::StoreOf(*d);
    const QDateTime date = salenotes::DateOf(*d);
    const int status = salenotes::StatusOf(*d);
    // One action switches both ways, and the reloaded record decides the direction, so a change
    // made at another workstation is respected. A null Autorizado reads as 0 and leads to
    // authorising.
    if (d->value(u"Autorizado"_s).toInt() != 0)
        sales.RevokeDocumentAuthorization(store, number, date, status, m_user);
    else
        sales.AuthorizeDocument(store, number, date, status, m_user);
    m_list.Refresh(Pending);
}

void DocumentActions::ChangeCustomer(Page page, const std::optional<QSqlRecord>& current, int selected)
{
    if (!permitted(rights::ChangeCustomer))
        return;
    // Only the confirmed page insists on a selection; the other pages go by the current row alone.
    if (page == Confirmed && selected == 0) {
        prompts::warning(texts::SelectRow);
        return;
    }
    if (!current)
        return;
    if (!prompts::confirm(texts::ChangeCustomerQuestion, texts::ChangeCustomerTitle, false))
        return;
    // An unset hook, a dismissed search and an empty code all end here with the document
    // untouched.
    const std::optional<QString> customer = m_hooks.askCustomer ? m_hooks.askCustomer() : std::nullopt;
    if (!customer || customer->isEmpty())
        return;
    // only the current row changes, however many rows are selected
    if (const std::optional<QSqlRecord> d = reload(*current))
        setColumn(*d, u"Codcli"_s, *customer, u"Trocar o Cliente do Documento:"_s + LogKey(*d) + u";IdCliente:"_s + *customer);
    m_list.Refresh(page);
}

void DocumentActions::ChangeSeller(const QList<QSqlRecord>& selected)
{
    if (selected.isEmpty()) {
        prompts::warning(texts::SelectRow);
        return;
    }
    if (!permitted(rights::ChangeSeller))
        return;
    if (!prompts::confirm(texts::ChangeSellerQuestion, texts::ChangeSellerTitle, false))
        return;
    // The right and the confirmation are asked once for the whole selection, the seller once per
    // document. Each change commits in its own transaction, so skipping one document, or a failure
    // further on, does not undo those already changed.
    for (const QSqlRecord& row : selected) {
        const std::optional<QSqlRecord> d = reload(row);
        if (!d)
            continue;
        const std::optional<QString> seller = m_hooks.askSeller ? m_hooks.askSeller(*d) : std::nullopt;
        if (!seller || seller->isEmpty())
            continue;
        setColumn(*d, u"Codven"_s, *seller, u"Trocar o Vendedor do Documento:"_s + LogKey(*d) + u";IdVendedor:"_s + *seller);
    }
    m_list.Refresh(Confirmed);
}

// The confirmation, the rights, the reason and, where required, the customer are all settled
// before CancelSaleDocument is called, so leaving at any question changes nothing.
void DocumentActions::Cancel(Page page, const QSqlRecord& document, const QDate& today)
{
    if (page != Pending && page != Quotes && page != Confirmed && page != OtherExits)
        return;
    if (!prompts::confirm(texts::CancelQuestion, texts::CancelTitle, false))
        return;
    switch (page) {
    case Pending:
        if (!permitted(rights::CancelPreSale))
            return;
        break;
    case Quotes:
        if (!permitted(rights::CancelQuote))
            return;
        break;
    case Confirmed:
        if (!permitted(rights::CancelSale))
            return;
        // A sale of an earlier day needs a second right on top of CancelSale: with today at the
        // 10th, a document of the 9th asks for both, one of the 10th only for the first.
        if (salenotes::DateOf(document).date() < today) {
            prompts::warning(texts::EarlierDay);
            if (!permitted(rights::CancelEarlierDay))
                return;
        }
        break;
    // Only OtherExits can arrive here, since the test at the top turned away the remaining pages.
    default:
        if (!permitted(rights::CancelOtherExit))
            return;
        break;
    }
    const std::optional<QSqlRecord> d = reload(document);
    if (!d)
        return;
    const std::optional<QString> reason = m_hooks.askReason ? m_hooks.askReason() : std::nullopt;
    // An unset hook or a dismissed question stops the cancellation.
    if (!reason)
        return;
    Tparametro& params = m_nucleo.parametro();
    std::optional<QString> cpfCustomer;
    if (page == Confirmed && params.ReadBoolParameter(u"ExigirCPFClienteCancelarVenda"_s)) {
        // the customer of the cancellation is identified before anything is written
        while (!cpfCustomer || cpfCustomer->isEmpty()) {
            // An empty answer asks again; only no answer at all, or an unset hook, leaves the loop
            // by giving up the cancellation.
            cpfCustomer = m_hooks.askCustomerByCpf ? m_hooks.askCustomerByCpf() : std::nullopt;
            if (!cpfCustomer)
                return;
        }
    }
    const QString parts = salenotes::NumberOf(*d) + u" Dt.: "_s + dateText(*d) + u" Lj.: "_s + salenotes::StoreOf(*d)
                          + u" Motivo: "_s + *reason;
    salenotes::CancelRequest rq;
    rq.reason = *reason;
    rq.user = m_user;
    rq.system = m_system;
    rq.cancelLog = u"Canc. Documento de Venda - Doc: "_s + parts;
    rq.receivablesLog = u"Excl. Títulos de Documento de Venda - Doc: "_s + parts;
    // pre-sales and quotes never left stock
    rq.returnStock = page == Confirmed || page == OtherExits;
    // This is handed over with the request, not run here. It captures the local variables by
    // reference, so it must not be kept or called after Cancel returns.
    rq.inside = [&] {
        QSqlDatabase db = database(m_nucleo);
        if (cpfCustomer) {
            QVariantList p{*cpfCustomer};
            p << keyOf(*d);
            db::exec(db, u"UPDATE Notven SET idClienteCancel = ?"_s + kWhereKey, p);
            const auto c = db::fetchOne(db, u"SELECT Tipcli, Cpf, Cgc FROM Clientes WHERE Codcli = ?"_s, {*cpfCustomer});
            // Tipcli 0 takes Cpf, any other value takes Cgc. A customer that is not found leaves
            // the number empty in the log but does not stop the cancellation.
            const QString doc = !c ? QString() : c->value(0).toInt() == 0 ? c->value(1).toString() : c->value(2).toString();
            log(u"Realizando Cancelamento de Documento de Venda exigindo CPF do Cliente - Nota: "_s + salenotes::NumberOf(*d)
                + u" Dt.: "_s + dateText(*d) + u" Lj.: "_s + salenotes::StoreOf(*d) + u" - Cliente Cancelamento: "_s + doc);
        }
        // the reseller's credit of the document being cancelled comes off
        const QString reseller = d->value(u"idRevendedor"_s).toString().trimmed();
        const Money credit = salenotes::MoneyOf(*d, u"VlrCreditoFidelidade"_s);
        // The entry needs all of these: a page whose documents are finished sales or exits, the
        // parameter on, a reseller on the document and a credit above zero. The store code gets
        // "00" in front, so "01" is posted as "0001".
        if ((page == Confirmed || page == OtherExits) && params.ReadBoolParameter(u"GeralCreditoRevendedor"_s) && !reseller.isEmpty()
            && credit.isPositive())
            TdtmVenda(m_nucleo).PostLoyaltyEntry(u"00"_s + salenotes::StoreOf(*d), reseller, salenotes::NumberOf(*d),
                                                 u"Débito de Cancelamento de Revenda ao cliente: "_s + d->value(u"Codcli"_s).toString(),
                                                 salenotes::DateOf(*d), Money(), credit, m_user, m_system);
    };
    if (salenotes::CancelSaleDocument(m_nucleo, *d, rq) == salenotes::LockedWrite::Refused)
        prompts::warning(texts::AlreadyCancelled);
    // Runs after a refusal too, so that a document someone else has already cancelled no longer
    // shows its old state.
    m_list.RefreshAll();
}

QString DocumentActions::OtherDayPresaleText()
{
    return u"Pré-venda de outro dia não pode ser recuperada."_s;
}

std::optional<DocumentActions::Retrieval> DocumentActions::PrepareRetrieval(Page page, const QSqlRecord& row, const QDate& today,
                                                                            bool otherDayPresales, const QString& typedStore)
{
    if (page != Pending && page != Quotes && page != Confirmed)
        return std::nullopt;
    const std::optional<QSqlRecord> document = reload(row);
    if (!document)
        return std::nullopt;
    Tparametro& p = m_nucleo.parametro();
    // A typed store replaces the document's own only on the quotes page: " 02 " typed over a quote
    // of store "01" gives a key with "02". On the other pages it is ignored.
    const Retrieval key{salenotes::NumberOf(*document), page == Quotes && !typedStore.trimmed().isEmpty() ? typedStore.trimmed() : salenotes::StoreOf(*document),
                        salenotes::StatusOf(*document), salenotes::DateOf(*document)};
    TdtmVenda sales(m_nucleo);
    // Kept as a function so that the flag is read, and the warning shown, only when the conditions
    // placed before it in a test have let the document through.
    const auto heldElsewhere = [&] {
        const bool open = sales.ReadDocumentOpenFlag(key.store, key.number, key.date, key.status, m_user, m_system,
                                                     u"Verificação de Documento aberto antes de Recuperar Documento:"_s + LogKey(*document) + u';');
        if (open)
            prompts::warning(TdtmVenda::DocumentOpenElsewhereText());
        return open;
    };
    switch (page) {
    case Pending:
        // A switched-off parameter ends this without a message; a document open elsewhere has
        // already shown its own.
        if (!p.GetPermiteRecuparaPrevenda() || heldElsewhere())
            return std::nullopt;
        if (p.GetPedirSenhaRecuperarPrevenda() && !permitted(rights::RetrievePreSale))
            return std::nullopt;
        // Only the calendar day is compared, so a pre-sale from earlier today passes whatever its
        // time.
        if (key.date.date() != today && !otherDayPresales) {
            prompts::warning(OtherDayPresaleText());
            return std::nullopt;
        }
        return key;
    case Quotes:
        // Quotes are held neither to the open-document check nor to the same-day rule.
        if (p.GetPedirSenhaRecuperarOrcamento() && !permitted(rights::RetrieveQuote))
            return std::nullopt;
        return key;
    default:
        if (!p.GetPermiteRecuperaVenda() || heldElsewhere() || !permitted(rights::RetrieveSale))
            return std::nullopt;
        // Only a confirmed sale gets this call, so preparing its retrieval does more than build a
        // key. It stands after every check that can refuse, and must stay there.
        sales.ReverseDocument(m_system, m_user, key.number, key.store, key.date, key.status);
        return key;
    }
}

} // namespace documentlist
