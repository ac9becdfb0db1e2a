/*
 * Keeps stock transfers between stores as notes: a header row in Notven and its lines in Iteven,
 * both with Status 2, found by number, store and day. TransferNote edits one note through the key
 * it holds, which starts provisional and becomes final at the first Save. TransfersList reads
 * notes through the shared FilterState and finds the remembered row again after a refresh.
 * PlanConfirmation decides what a workstation may do with a note, and TransferOperations carries
 * it out, reading the note again under a lock before it posts stock or deletes.
 */
#include "backoffice/transfers/TransferNotes.h"

#include "backoffice/general/DocumentNumbering.h"
#include "core/Db.h"
#include "schema/procedures/CampaignPrice.h"
#include "core/Dialect.h"
#include "core/ItemNumber.h"
#include "core/ProcedureCall.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace transfers {

namespace {

// Day text for the system log entries; the queries are given date values instead.
QString dmy(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

// The note's header by its key, with the day as a half-open range.
const QString HeadKey = u"Numnfi = ? AND Codloj = ? AND Status = 2 AND Dtanfi >= ? AND Dtanfi < ?"_s;
// Same four placeholders as HeadKey, but a line keeps the note's day in DTASAI where the header
// keeps it in Dtanfi. The two columns must change together, or the lines no longer belong to their
// header.
const QString ItemKey = u"Numnfi = ? AND Codloj = ? AND Status = 2 AND DTASAI >= ? AND DTASAI < ?"_s;

// Fills the four placeholders of HeadKey or ItemKey in their order: number, store, start of the
// day, start of the next day. In an UPDATE these values go after those of the SET list, because
// the placeholders are bound by position.
QVariantList keyParams(const Key& k) { return QVariantList{k.number, k.store} + DayRange(k.date); }

QVariant money(const Money& m) { return m.toDb(); }

// The share of part in whole as a percentage with two decimals: 15 of 200 gives 15 * 100 / 200 =
// 7.5.
Money pct(const Money& part, const Money& whole)
{
    // A note without products has a zero base, so the percentage is given as zero instead of
    // dividing by it.
    if (whole.isZero())
        return Money();
    return (part * 100).div(whole).round2();
}

} // namespace

// The same identity in the form TdtmProduto takes. Kind 2 matches the Status = 2 of the SQL keys,
// and the day is passed as its first moment.
TdtmProduto::DocKey Key::docKey() const
{
    TdtmProduto::DocKey k;
    k.store = store;
    k.number = number;
    k.date = date.startOfDay();
    k.kind = 2;
    return k;
}

// Both ends are midnights and the second is excluded, so 5 March covers 05/03 00:00 up to but not
// including 06/03 00:00. A row stored with a time of day is still found.
QVariantList DayRange(const QDate& d) { return {d.startOfDay(), d.addDays(1).startOfDay()}; }

// ================================================================ editor

TransferNote::TransferNote(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_produto(produto), m_system(system), m_user(user)
{
}

// Only peeks at the next number of the store for the server's current year, without taking it. Two
// open editors can show the same number; insertHeader asks again when the note is really written.
QString TransferNote::ProvisionalNumber(const QString& origin)
{
    return salesnumbers::NextStoreNumber(m_nucleo.conexao().GetAdoConnection(), origin,
                                         QString::number(m_nucleo.GetServerDate().year()), 2, salesnumbers::Taking::Peek);
}

// Prepares an unsaved note in memory. The key holds a provisional number until insertHeader
// replaces it, and while m_new is set the methods that read lines or totals treat the note as
// empty.
void TransferNote::OpenNew(const QString& origin, const QDate& today)
{
    m_new = true;
    m_header = Header();
    m_header.origin = origin;
    m_header.issue = today;
    m_header.date = today;
    m_header.responsible = m_user;
    m_key = {ProvisionalNumber(origin), today, origin};
}

// Loads a stored header. The header is cleared first, so when no row matches the key the fields
// stay at their defaults rather than showing the note opened before.
void TransferNote::Open(const Key& key)
{
    m_new = false;
    m_key = key;
    m_header = Header();
    // The values are read by position below, so the column list and the indexes 0 to 13 must be
    // changed together.
    const auto r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT Codloj, Codcli, Dtaent, Dtanfi, Codtrans, Codope, ResponsavelMov, idxMotivoMov, Descon, "
                                "VFrete, BcIcms, VICMS, BCICMSSUB, VICMSSUB FROM Notven WHERE "_s + HeadKey,
                                keyParams(key));
    if (!r)
        return;
    Header& h = m_header;
    h.origin = r->value(0).toString();
    h.destination = r->value(1).toString();
    h.issue = db::toDate(r->value(2));
    h.date = db::toDate(r->value(3));
    h.carrier = r->value(4).toString();
    h.nature = r->value(5).toString();
    h.responsible = r->value(6).toString();
    h.reason = r->value(7).toInt();
    h.discount = Money::fromDb(r->value(8));
    h.freight = Money::fromDb(r->value(9));
    h.icmsBase = Money::fromDb(r->value(10));
    h.icms = Money::fromDb(r->value(11));
    h.stBase = Money::fromDb(r->value(12));
    h.st = Money::fromDb(r->value(13));
}

QList<QSqlRecord> TransferNote::Natures()
{
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                        u"SELECT CFOP, CFOP || ' - ' || Natureza AS DESCRICAO, TIPO FROM Natureza WHERE Natureza LIKE 'TRANSF%' "
                        "ORDER BY CFOP"_s);
}

// The TIPO of a nature without surrounding blanks; empty when the CFOP is unknown or has no TIPO.
QString TransferNote::NatureKind(const QString& cfop)
{
    return db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT TIPO FROM Natureza WHERE CFOP = ?"_s, {cfop})
        .toString()
        .trimmed();
}

// The companies a note from this origin can go to, which is every one but the origin itself.
// Empresas identifies a store by its code with 00 in front, so store 01 is left out as 0001.
QList<QSqlRecord> TransferNote::Destinations(const QString& origin)
{
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                        u"SELECT Codemp, Nomfan FROM Empresas WHERE Codemp <> ? ORDER BY Codemp"_s, {u"00"_s + origin});
}

// A note can no longer be edited once its coupon flag or its cancelled flag is 1. The flags are
// read anew at each call, so a confirmation made elsewhere is noticed. A new note has no row to
// ask about and is never locked.
bool TransferNote::IsLocked()
{
    if (m_new)
        return false;
    const TdtmProduto::DocKey k = m_key.docKey();
    return m_produto.ReadDocumentCouponFlag(k) == 1 || m_produto.ReadDocumentCancelledFlag(k) == 1;
}

// Copies the kind of the header's nature into entsai of all the note's lines, or NULL when the
// nature has no kind. A new note is skipped because it has no lines yet.
void TransferNote::SetItemsDirection()
{
    if (m_new)
        return;
    const QString kind = NatureKind(m_header.nature);
    db::exec(m_nucleo.conexao().GetAdoConnection(), u"UPDATE Iteven SET entsai = ? WHERE "_s + ItemKey,
             QVariantList{kind.isEmpty() ? QVariant() : QVariant(kind)} + keyParams(m_key));
}

// Checks the lock, then origin, destination and nature, and stops at the first failure with one
// message and nothing written. After that it inserts or updates the header depending on m_new, so
// a second Save of a new note becomes an update.
TransferNote::SaveResult TransferNote::Save(const QDate& today, const QTime& now, const QString& cashRegister)
{
    if (IsLocked()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::Locked);
        return SaveResult::Locked;
    }
    const Header& h = m_header;
    if (h.origin.trimmed().isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::NoOrigin);
        return SaveResult::NoOrigin;
    }
    // A destination of just 00 is the prefix without a store code and counts as not chosen.
    if (h.destination.trimmed().isEmpty() || h.destination == u"00"_s) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::NoDestination);
        return SaveResult::NoDestination;
    }
    if (h.nature.trimmed().isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::NoNature);
        return SaveResult::NoNature;
    }
    SetItemsDirection();
    if (m_new)
        insertHeader(today, now, cashRegister);
    else
        updateHeader(now, cashRegister);
    return SaveResult::Saved;
}

// Writes a new header with its log entry in one transaction and then turns the editor to the
// stored note. Lines can be tied to the note only from here on, since the final number is known
// only now.
void TransferNote::insertHeader(const QDate& today, const QTime& now, const QString& cashRegister)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const Header& h = m_header;
    db::Transaction t(c);
    // Asked for inside the transaction and without Peek, so the number can differ from the
    // provisional one on display if another note was saved in the meantime.
    const QString number = salesnumbers::NextStoreNumber(c, h.origin, QString::number(today.year()), 2);
    // Qtdite and Vlrtab start at 0 because there are no lines. Vlrnfi is therefore only freight
    // plus ST less discount, the formula of ComputeTotals with zero products: freight 30, ST 5 and
    // discount 10 give 25.
    db::exec(c,
             u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Dtaent, Codcli, Codtrans, Codope, ResponsavelMov, "
             "idxMotivoMov, Descon, VFrete, BcIcms, VICMS, BCICMSSUB, VICMSSUB, Qtdite, Vlrtab, Vlrnfi, Tipo, Tipo_Nota, "
             "EMITIDO, TROCA, Cupom, Cancelado, StatusEntrega, TipNatureza, Transferencia, NumeroNF, Codven, Codcai, CodCaixa, "
             "DataMov, Horven) VALUES (?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, '1', 'N', '0', 0, 0, 0, 0, "
             "'COMPRA', 0, '', '', '', ?, ?, ?)"_s,
             {number, h.date.startOfDay(), h.origin, h.issue.startOfDay(), h.destination, h.carrier, h.nature, h.responsible,
              h.reason, money(h.discount), money(h.freight), money(h.icmsBase), money(h.icms), money(h.stBase), money(h.st),
              money(h.freight + h.st - h.discount), cashRegister, today.startOfDay(), now.toString(u"hh:mm"_s)});
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                         u"Criando Nota de Transferencia: "_s + number + u";"_s + dmy(h.date) + u";"_s + h.origin);
    t.commit();
    // Changed only after the commit: if the insert throws, the editor still holds a new note with
    // its provisional key and Save can be tried again.
    m_new = false;
    m_key = {number, h.date, h.origin};
}

// Rewrites the header from the editor and the current lines. Date and origin are both editable and
// part of the key, so the order matters: header and lines are found by the old key, then m_key
// changes, then later steps use the new one.
void TransferNote::updateHeader(const QTime& now, const QString& cashRegister)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const Header& h = m_header;
    // Must come before m_key changes, as the lines are looked up by the key they still carry.
    const Totals tot = ComputeTotals();
    db::Transaction t(c);
    // Every SET value comes first and the old key last. The line count is turned into a Money
    // value because Qtdite is stored as a scaled amount like the others.
    db::exec(c,
             u"UPDATE Notven SET NumeroNF = '', Dtanfi = ?, Dtaent = ?, Horven = ?, Qtdite = ?, Vlrnfi = ?, Vlrtab = ?, "
             "Codven = '', Codcai = '', CodCaixa = ?, Codcli = ?, Codloj = ?, Descon = ?, VFrete = ?, Codtrans = ?, Codope = ?, "
             "BcIcms = ?, VICMS = ?, BCICMSSUB = ?, VICMSSUB = ?, ResponsavelMov = ?, idxMotivoMov = ? WHERE "_s +
                 HeadKey,
             QVariantList{h.date.startOfDay(), h.issue.startOfDay(), now.toString(u"hh:mm"_s), money(Money::fromUnits(tot.lines)),
                          money(tot.value), money(tot.products), cashRegister, h.destination, h.origin, money(h.discount),
                          money(h.freight), h.carrier, h.nature, money(h.icmsBase), money(h.icms), money(h.stBase), money(h.st),
                          h.responsible, h.reason} +
                 keyParams(m_key));
    // Moves the lines to the header's new day and store, still selecting them by the old key.
    // Without this step a change of date or origin would leave them behind, as ItemKey would no
    // longer match.
    db::exec(c, u"UPDATE Iteven SET Codcli = ?, DTASAI = ?, Codloj = ? WHERE "_s + ItemKey,
             QVariantList{h.destination, h.date.startOfDay(), h.origin} + keyParams(m_key));
    // Header and lines now carry the new date and store, so the calls below must use the new key
    // to find them. The number itself never changes in an update.
    m_key = {m_key.number, h.date, h.origin};
    // A note without lines has a product total of zero and skips the apportioning.
    if (tot.value.isPositive() && tot.products.isPositive())
        m_produto.ApportionNoteValues(m_key.docKey());
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                         u"Alt. Nota de Transferencia: "_s + m_key.number + u";"_s + dmy(h.date) + u";"_s +
                                             h.origin);
    t.commit();
}

// The note's lines in item order, with campaign prices added to the records after the query. An
// unsaved note returns an empty list, since its provisional number could belong to another note by
// now.
QList<QSqlRecord> TransferNote::Items()
{
    if (m_new)
        return {};
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    QList<QSqlRecord> lines = db::fetchAll(c,
                                           u"SELECT ITENS, codigopadrao, Codprd, Desprd, Reffab, Qtdped, Undped, Prccus, PRCVEN, DescItem, "
                                           "FreteItem, PrecoTotal, CODLIN, Codloj FROM Iteven WHERE "_s +
                                               ItemKey + u" ORDER BY ITENS"_s,
                                           keyParams(m_key));
    // the campaign prices of each line's product in the origin store, by
    // kind; open sale documents of this number use up no quantity
    schema::procedures::AddLineCampaignPrices(c, lines, m_key.number);
    return lines;
}

// Works out count, quantity, products, percentages and final value from the stored lines and the
// header in memory, so unsaved changes to freight or discount already count. A new note has zero
// products.
Totals TransferNote::ComputeTotals()
{
    Totals t;
    if (!m_new) {
        const auto r = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                    u"SELECT COUNT(ITENS), SUM(Qtdped), SUM(Prccus * Qtdped) FROM Iteven WHERE "_s + ItemKey,
                                    keyParams(m_key));
        if (r) {
            t.lines = r->value(0).toInt();
            t.quantity = Money::fromDb(r->value(1));
            // the database multiplies two scaled amounts: sum line by line
            t.products = Money();
            // Each product is formed with Money's own multiplication, which keeps the scale right;
            // the sum is then exact in the same unit as the header's amounts.
            for (const QSqlRecord& i : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                                    u"SELECT Prccus, Qtdped FROM Iteven WHERE "_s + ItemKey, keyParams(m_key)))
                t.products += Money::fromDb(i.value(0)).mul(Money::fromDb(i.value(1)));
        }
    }
    const Header& h = m_header;
    // The discount is measured against the products, the freight against the products after
    // discount. With products 200, discount 20, freight 9 and ST 4, the discount is 10 %, the
    // freight 9 of 180 = 5 %, and the value 9 + 200 + 4 - 20 = 193. ICMS itself is not added to
    // the value.
    t.discountPercent = pct(h.discount, t.products);
    t.freightPercent = pct(h.freight, t.products - h.discount);
    t.value = h.freight + t.products + h.st - h.discount;
    return t;
}

// The reverse of the percentages in ComputeTotals. It changes only the header in memory; Save
// writes it. On a note without lines both amounts become zero.
void TransferNote::ApplyPercentages(Money discountPercent, Money freightPercent)
{
    const Totals t = ComputeTotals();
    // The discount has to be set first because the freight is taken from what remains: products
    // 200 with 10 % and 5 % give a discount of 20 and then a freight of 5 % of 180 = 9.
    m_header.discount = t.products.mul(discountPercent).divInt(100).round2();
    m_header.freight = (t.products - m_header.discount).mul(freightPercent).divInt(100).round2();
}

// Changes the quantity of one line and its total. Returns false, with nothing written, when the
// note is locked, the line does not exist or the stock is too low. The header's totals follow only
// at the next Save.
bool TransferNote::SetQuantity(int item, Money quantity)
{
    if (IsLocked()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::Locked);
        return false;
    }
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const auto line = db::fetchOne(c, u"SELECT Codprd, Undped, Prccus, DescItem, FreteItem, Codloj FROM Iteven WHERE "_s + ItemKey +
                                          u" AND ITENS = ?"_s,
                                   keyParams(m_key) + QVariantList{itemnumber::toDb(item)});
    if (!line)
        return false;
    // The stock is that of the store on the line itself. A quantity equal to the stock is
    // accepted, and a larger one passes only when the parameter allows it.
    const Money available = m_produto.GetStockQuantity(line->value(5).toString(), line->value(0).toString());
    if (quantity > available && !m_nucleo.parametro().GetMarlunePermiteTransferirQtdMaior()) {
        prompts::cancelBox(Prompt::Icon::Warning,
                           texts::AboveStock + available.format(u"0.###") + u" "_s + line->value(1).toString());
        return false;
    }
    // Discount and freight are amounts for the whole line, not per unit, so they stay as they are
    // when the quantity changes: cost 2.50, quantity 4, discount 1 and freight 3 give 10 - 1 + 3 =
    // 12.
    const Money total =
        Money::fromDb(line->value(2)).mul(quantity) - Money::fromDb(line->value(3)) + Money::fromDb(line->value(4));
    // Qtdped and Quanti get the same value. SetFreight computes from Quanti and ComputeTotals from
    // Qtdped, so the two must stay equal for line and note totals to agree.
    db::exec(c, u"UPDATE Iteven SET Qtdped = ?, Quanti = ?, Und = Undped, PrecoTotal = ? WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
             QVariantList{money(quantity), money(quantity), money(total)} + keyParams(m_key) +
                 QVariantList{itemnumber::toDb(item)});
    return true;
}

// Sets one line's freight and recomputes its total with the same formula as SetQuantity. A missing
// line is passed over without a message. The header's own freight is a separate amount and is not
// touched.
void TransferNote::SetFreight(int item, Money freight)
{
    if (IsLocked()) {
        prompts::cancelBox(Prompt::Icon::Warning, texts::Locked);
        return;
    }
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const auto line = db::fetchOne(c, u"SELECT Prccus, Quanti, DescItem FROM Iteven WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
                                   keyParams(m_key) + QVariantList{itemnumber::toDb(item)});
    if (!line)
        return;
    const Money total = Money::fromDb(line->value(0)).mul(Money::fromDb(line->value(1))) - Money::fromDb(line->value(2)) + freight;
    db::exec(c, u"UPDATE Iteven SET FreteItem = ?, PrecoTotal = ? WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
             QVariantList{money(freight), money(total)} + keyParams(m_key) + QVariantList{itemnumber::toDb(item)});
}

// Removes a line, closes the gap in the numbering and logs the removal, all in one transaction, so
// no reader sees the numbers half changed after a commit.
void TransferNote::DeleteItem(int item)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // Product code and description are read before the delete because the log entry below needs
    // them.
    const auto line = db::fetchOne(c, u"SELECT Codprd, Desprd FROM Iteven WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
                                   keyParams(m_key) + QVariantList{itemnumber::toDb(item)});
    if (!line)
        return;
    db::exec(c, u"DELETE FROM Iteven WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
             keyParams(m_key) + QVariantList{itemnumber::toDb(item)});
    // the lines numbered 1, 2, 3 ... again
    const QList<QSqlRecord> rest =
        db::fetchAll(c, u"SELECT ITENS FROM Iteven WHERE "_s + ItemKey + u" ORDER BY ITENS"_s, keyParams(m_key));
    int n = 1;
    for (const QSqlRecord& r : rest) {
        db::exec(c, u"UPDATE Iteven SET ITENS = ? WHERE "_s + ItemKey + u" AND ITENS = ?"_s,
                 QVariantList{itemnumber::toDb(n)} + keyParams(m_key) + QVariantList{r.value(0)});
        ++n;
    }
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                         u"Item Excluído da Transf.: "_s + line->value(0).toString() + u"-"_s +
                                             line->value(1).toString());
    t.commit();
}

// ================================================================ list

FilterState& FilterState::instance()
{
    static FilterState s;
    return s;
}

// Back to the default view: the current month, notes sent from the workstation's store, any
// status. The dates are kept as dd/MM/yyyy text, the form Refresh parses. The remembered selection
// is left alone.
void FilterState::reset(const QDate& today, const QString& workstationStore)
{
    from = textroutines::FirstDayOfMonthText(today, false);
    to = textroutines::LastDayOfMonthText(today, false);
    // The filter is compared with Empresas.Codemp, which has 00 before the store code, so store 01
    // is kept as 0001.
    origin = u"00"_s + workstationStore;
    destination.clear();
    confirmedAtOrigin = confirmedAtDestination = inTransit = pending = cancelled = false;
    // A lower bound of 0 switches the delay filter off; Refresh looks at delayTo only when
    // delayFrom is above 0.
    delayFrom = 0;
    delayTo = 9999;
    sortColumn = 1;
}

// Tells whether the list is narrowed. The dates 01/01/1900 and 31/12/2050 stand for no limit.
// After reset the answer is true, because reset sets an origin.
bool FilterState::any() const
{
    return !origin.isEmpty() || !destination.isEmpty() || confirmedAtOrigin || confirmedAtDestination || inTransit || pending ||
           cancelled || from != u"01/01/1900"_s || to != u"31/12/2050"_s;
}

// Maps the number of a list column to its sort order, with further columns to settle ties. Columns
// without a case sort by origin and destination name; 13 puts the longest delay first. The names
// P1, E, F and DiasAtraso must exist in the query of Refresh.
QString OrderByClause(int column)
{
    switch (column) {
    case 0: return u" ORDER BY P1.Numnfi, P1.Dtanfi, E.Nomfan, F.Nomfan"_s;
    case 1: return u" ORDER BY P1.Dtanfi, P1.Numnfi, E.Nomfan, F.Nomfan"_s;
    case 2: return u" ORDER BY P1.DataMov, F.Nomfan, P1.Dtanfi, P1.Numnfi"_s;
    case 3: return u" ORDER BY P1.DataEntrega, F.Nomfan, P1.Dtanfi, P1.Numnfi"_s;
    case 13: return u" ORDER BY DiasAtraso DESC, F.Nomfan, P1.Dtanfi, P1.Numnfi"_s;
    default: return u" ORDER BY E.Nomfan, F.Nomfan, P1.Dtanfi, P1.Numnfi"_s;
    }
}

QString FilterIndicator(bool on) { return on ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s; }

TransfersList::TransfersList(TNucleo& nucleo, FilterState& state) : m_nucleo(nucleo), m_state(state) {}

// Needs Numnfi, Dtanfi and Codloj under these names in the record, so a query that feeds it must
// select all three.
Key TransfersList::KeyOf(const QSqlRecord& r)
{
    return {r.value(u"Numnfi"_s).toString(), db::toDate(r.value(u"Dtanfi"_s)), r.value(u"Codloj"_s).toString()};
}

// Stores the key of the current row rather than its position, since a refresh can reorder or drop
// rows. With no current row the earlier selection stays.
void TransfersList::Remember()
{
    if (const QSqlRecord* r = current())
        m_state.selection = KeyOf(*r);
}

// Builds the list query from the filter, loads the rows, applies the delay range and puts the
// cursor back on the remembered note. Returns the number of rows left. Call Remember beforehand to
// keep the user's current row.
int TransfersList::Refresh()
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const FilterState& s = m_state;
    const QDate from = QDate::fromString(s.from, u"dd/MM/yyyy"_s);
    const QDate to = QDate::fromString(s.to, u"dd/MM/yyyy"_s);
    const QString today = d.currentDate();
    // The outer joins keep a note in the list even if a store has no row in Empresas. DiasAtraso
    // runs from DataMov to today until the note is received (StatusEntrega 3), and to DataEntrega
    // from then on.
    QString sql =
        u"SELECT E.Codemp AS Origem, E.Nomfan AS Empresa, F.Codemp AS Destino, F.Nomfan AS Fornecedor, P1.Codope AS Natureza, "
        "P1.Numnfi, P1.Dtanfi, P1.Codloj, P1.Codcli, P1.Status, P1.Cupom, P1.Cancelado, P1.StatusEntrega, P1.DataMov, "
        "P1.DataEntrega, P1.dtConfirmacaoDestino, P1.Vlrnfi, P1.Vlrtab, P1.Descon, P1.Conferido, "
        "(SELECT SUM(i.Quanti) FROM Iteven i WHERE i.Numnfi = P1.Numnfi AND i.Codloj = P1.Codloj AND i.Status = P1.Status "
        "AND i.DTASAI = P1.Dtanfi) AS Qtd, "
        // price and quantity are both scaled amounts: the product is scaled back once
        "(SELECT SUM(i.PRCVEN * i.Quanti / 10000) FROM Iteven i WHERE i.Numnfi = P1.Numnfi AND i.Codloj = P1.Codloj "
        "AND i.Status = P1.Status AND i.DTASAI = P1.Dtanfi) AS PrcVenTot, "
        "CASE WHEN COALESCE(P1.StatusEntrega, 0) <> 3 THEN "_s +
        d.daysBetween(u"P1.DataMov"_s, today) + u" ELSE "_s + d.daysBetween(u"P1.DataMov"_s, u"P1.DataEntrega"_s) +
        u" END AS DiasAtraso FROM Notven P1 LEFT JOIN Empresas E ON E.Codemp = '00' || P1.Codloj "
        "LEFT JOIN Empresas F ON F.Codemp = '00' || P1.Codcli WHERE P1.Status = 2 AND P1.Dtanfi >= ? AND P1.Dtanfi < ?"_s;
    // Parameters are added in the order their conditions join the text. The last day is included
    // by ending before the midnight that follows it.
    QVariantList p{from.startOfDay(), to.addDays(1).startOfDay()};
    if (!s.origin.isEmpty()) {
        sql += u" AND E.Codemp = ?"_s;
        p << s.origin;
    }
    if (!s.destination.isEmpty()) {
        sql += u" AND F.Codemp = ?"_s;
        p << s.destination;
    }
    if (s.cancelled)
        sql += u" AND P1.Cancelado = 1"_s;
    // Confirmed and pending exclude each other, so with both ticked neither condition is added and
    // the list shows both kinds. In transit and confirmed at destination work the same way below.
    if (s.confirmedAtOrigin && !s.pending)
        sql += u" AND P1.Cupom = 1"_s;
    if (s.pending && !s.confirmedAtOrigin)
        sql += u" AND P1.Cupom = 0"_s;
    if (s.inTransit && !s.confirmedAtDestination)
        sql += u" AND P1.StatusEntrega < 3"_s;
    if (s.confirmedAtDestination && !s.inTransit)
        sql += u" AND P1.StatusEntrega = 3"_s;
    // Only received notes with both dates have a finished delay, so the query leaves out the
    // others and the loop below can count days on valid dates.
    if (s.delayFrom > 0)
        sql += u" AND P1.StatusEntrega = 3 AND P1.DataMov IS NOT NULL AND P1.DataEntrega IS NOT NULL"_s;
    sql += OrderByClause(s.sortColumn);
    m_rows.rows = db::fetchAll(c, sql, p);
    if (s.delayFrom > 0) {
        // the delay of a received note: the days from its sending to its delivery
        QList<QSqlRecord> kept;
        for (const QSqlRecord& r : std::as_const(m_rows.rows)) {
            const qint64 days = db::toDate(r.value(u"DataMov"_s)).daysTo(db::toDate(r.value(u"DataEntrega"_s)));
            // Both bounds are included: sent on the 10th and delivered on the 14th is 4 days, kept
            // by a range of 3 to 5 or 4 to 4.
            if (days >= s.delayFrom && days <= s.delayTo)
                kept << r;
        }
        m_rows.rows = kept;
    }
    // The first row is the fallback when the remembered note is no longer in the list.
    m_rows.first();
    for (int i = 0; i < m_rows.count(); ++i) {
        const Key k = KeyOf(m_rows.rows[i]);
        // All three parts are compared, because a number alone does not identify a note: the key
        // also includes store and day.
        if (k.number == s.selection.number && k.store == s.selection.store && k.date == s.selection.date) {
            m_rows.current = i;
            break;
        }
    }
    return m_rows.count();
}

// Searches transfers from a day onwards, with no end date, by parts of the number and of both
// company names. An empty text becomes %% and does not restrict, and COALESCE lets a company
// without a name pass that too. Unlike Refresh, it leaves out notes whose origin or destination is
// not in Empresas.
QList<QSqlRecord> FindTransfers(TNucleo& nucleo, const QString& number, const QDate& from, const QString& origin,
                                const QString& destination)
{
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT P1.Numnfi, P1.Dtanfi, P1.Codloj, P1.Status, P1.Vlrnfi, E.Razsoc AS Origem, F.Razsoc AS Destino FROM Notven P1 "
                        "JOIN Empresas E ON E.Codemp = '00' || P1.Codloj JOIN Empresas F ON F.Codemp = '00' || P1.Codcli "
                        "WHERE P1.Status = 2 AND P1.Dtanfi >= ? AND P1.Numnfi LIKE ? AND "_s +
                            d.ciLike(u"COALESCE(E.Razsoc, '')"_s, u"?"_s) + u" AND "_s + d.ciLike(u"COALESCE(F.Razsoc, '')"_s, u"?"_s) +
                            u" ORDER BY P1.Dtanfi, P1.Numnfi, E.Razsoc, F.Razsoc"_s,
                        {from.startOfDay(), u"%"_s + number + u"%"_s, u"%"_s + origin + u"%"_s, u"%"_s + destination + u"%"_s});
}

// ================================================================ operations

ConfirmPlan PlanConfirmation(const Workstation& w, const QString& origin, const QString& destination, bool confirmed,
                             int deliveryStatus)
{
    ConfirmPlan plan;
    bool centralOk = false;
    const int central = w.central.trimmed().toInt(&centralOk);
    if (!centralOk) {
        plan.refusal = texts::NoCentral;
        plan.information = true;
        return plan;
    }
    bool storeOk = false;
    const int store = w.store.trimmed().toInt(&storeOk);
    const bool atOrigin = w.store == origin;
    const bool atDestination = w.store == destination;
    // Compared as numbers, so 01 and 1 are the same store here, while origin and destination are
    // compared as text. The central store answers for both sides and has the stock records of both
    // checked.
    if (storeOk && store == central) {
        plan.checkOrigin = plan.checkDestination = true;
    } else if (atOrigin) {
        plan.checkOrigin = true;
    } else if (atDestination) {
        plan.checkDestination = true;
    } else {
        plan.refusal = texts::NotInTransfer;
        plan.information = true;
        return plan;
    }
    // Goods have to leave the origin before the destination takes them. A workstation elsewhere
    // can go first only when the origin's side is posted automatically.
    if (!w.automaticOrigin && !confirmed && !atOrigin) {
        plan.refusal = texts::OriginFirst;
        return plan;
    }
    if (confirmed && atOrigin) {
        plan.refusal = texts::AlreadyAtOrigin;
        return plan;
    }
    if (confirmed && deliveryStatus == 3) {
        plan.refusal = texts::AlreadyAtDestination;
        return plan;
    }
    // the origin's side moves once: a note already sent keeps it
    plan.originStep = !confirmed && (atOrigin || w.automaticOrigin);
    // Example with destination confirmation required and no automatic origin: the origin's
    // workstation gets only the origin step, and later the destination's, finding the note
    // confirmed, gets only the destination step. If the confirmation is not required, the origin's
    // workstation does both at once.
    plan.destinationStep = atDestination || !w.requireDestination;
    return plan;
}

TransferOperations::TransferOperations(TNucleo& nucleo, TdtmProduto& produto, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_produto(produto), m_system(system), m_user(user)
{
}

// The four values fill Workstation by position, so their order must follow its declaration. Both
// the last two are switches, and swapping them would go unnoticed by the compiler.
Workstation TransferOperations::ReadWorkstation()
{
    Tparametro& p = m_nucleo.parametro();
    return {p.GetIdEstoqueAcabado(), p.GetIdCentralTransdal(), p.GetWJXTransferenciaRequerConfirmacaoDestinatario(),
            p.GetWJXTransferenciaAjusteAutomaticodoEstoqueEmitente()};
}

// Reads the fields that decide what may happen to a note, or nothing when it does not exist. With
// lock set the row is also locked, which only holds inside a transaction, so the callers open one
// first.
std::optional<TransferOperations::State> TransferOperations::readState(const Key& key, bool lock)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const auto r = db::fetchOne(c,
                                u"SELECT Codloj, Codcli, Cupom, Cancelado, StatusEntrega FROM Notven WHERE "_s + HeadKey +
                                    (lock ? d.forUpdate() : QString()),
                                keyParams(key));
    if (!r)
        return std::nullopt;
    return State{r->value(0).toString(), r->value(1).toString(), r->value(2).toInt() == 1, r->value(3).toInt() == 1,
                 r->value(4).toInt()};
}

// Posts one side of the transfer: store is the side concerned, while origin and destination always
// describe the whole note. The callers use operation C to confirm and E to reverse, with delivery
// status 2 for sent, 3 for received and 0 for a reversal.
void TransferOperations::post(const Key& key, const State& s, const QString& store, const QString& operation,
                              const QString& name, int deliveryStatus)
{
    TdtmProduto::StockPosting p;
    p.store = store;
    p.origin = s.origin;
    p.destination = s.destination;
    p.documentNumber = key.number;
    p.documentName = name;
    p.operation = operation;
    p.documentDate = key.date.startOfDay();
    p.documentKind = 2;
    p.deliveryStatus = deliveryStatus;
    p.responsible = m_user;
    p.application = m_system;
    m_produto.PostStockMovement(p);
}

// Confirms the sides PlanConfirmation grants. Returns the refusal text, or an empty string
// otherwise; empty also covers a note not found and a user who answers no, so it does not prove
// that stock moved.
QString TransferOperations::Confirm(const Key& key, bool ask)
{
    const Workstation w = ReadWorkstation();
    auto refuse = [](const ConfirmPlan& plan) {
        if (plan.information)
            prompts::info(plan.refusal);
        else
            prompts::warning(plan.refusal);
        return plan.refusal;
    };
    const auto before = readState(key, false);
    if (!before)
        return QString();
    const ConfirmPlan plan = PlanConfirmation(w, before->origin, before->destination, before->confirmed, before->deliveryStatus);
    // the workstation's part in the note first, then the stock records of
    // its items, then the note's state
    if (plan.information)
        return refuse(plan);
    const TdtmProduto::DocKey k = key.docKey();
    // Runs before the state refusals are shown, using the check flags the plan sets even when it
    // refuses. A note with missing stock records is therefore reported as such first.
    if ((plan.checkOrigin && !m_produto.AllItemsHaveStockRecord(k)) ||
        (plan.checkDestination && !m_produto.AllItemsHaveDestinationStock(k, before->destination))) {
        prompts::warning(texts::MissingStock);
        return texts::MissingStock;
    }
    if (!plan.refusal.isEmpty())
        return refuse(plan);
    // Asked before the transaction opens, so the note is not locked while the user decides.
    if (ask && !prompts::confirm(texts::ConfirmQuestion, texts::ConfirmTitle, false))
        return QString();

    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // again under the note's lock: another workstation may have confirmed it
    const auto s = readState(key, true);
    if (!s)
        return QString();
    const ConfirmPlan now = PlanConfirmation(w, s->origin, s->destination, s->confirmed, s->deliveryStatus);
    // The state may have changed since the first plan. The rollback comes before the message so
    // that the lock is released while the box is open.
    if (!now.refusal.isEmpty()) {
        t.rollback();
        return refuse(now);
    }
    // The origin goes first and the destination second, so when both run the last posting is the
    // one with status 3, received.
    if (now.originStep)
        post(key, *s, s->origin, u"C"_s, u"TRANSF(S)"_s, 2);
    if (now.destinationStep)
        post(key, *s, s->destination, u"C"_s, u"TRANSF(E)"_s, 3);
    t.commit();
    return QString();
}

// Takes a confirmed transfer back, one side or both, reading the note under its lock from the
// start. Returns the refusal text, or an empty string when done or when the note does not exist.
QString TransferOperations::Reverse(const Key& key)
{
    const Workstation w = ReadWorkstation();
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    const auto s = readState(key, true);
    if (!s)
        return QString();
    if (!s->confirmed || s->cancelled) {
        t.rollback();
        prompts::warning(texts::ReverseNotConfirmed);
        return texts::ReverseNotConfirmed;
    }
    const bool atOrigin = w.store == s->origin;
    const bool atDestination = w.store == s->destination;
    const bool received = s->deliveryStatus == 3;
    const bool originStep = atOrigin || w.automaticOrigin;
    // Only a received note has a destination side to undo. It can be undone from the destination
    // itself, or from elsewhere when the destination's confirmation is not required.
    const bool destinationStep = received && (atDestination || !w.requireDestination);
    // the origin alone cannot take back goods the destination holds
    if (received && !destinationStep) {
        t.rollback();
        prompts::warning(texts::ReverseDestinationFirst);
        return texts::ReverseDestinationFirst;
    }
    // Reached, for example, by the destination's workstation on a note sent but not received,
    // without automatic origin: there is nothing of its own to take back.
    if (!originStep && !destinationStep) {
        t.rollback();
        prompts::info(texts::NotInTransfer);
        return texts::NotInTransfer;
    }
    if (originStep)
        post(key, *s, s->origin, u"E"_s, u"ESTORNO TRANSF(S)"_s, 0);
    if (destinationStep)
        post(key, *s, s->destination, u"E"_s, u"ESTORNO TRANSF(E)"_s, 0);
    // Follows the posting, which was given delivery status 0. Setting Cupom 1 and StatusEntrega 2
    // keeps the note confirmed at the origin, whose workstation can then reverse its own side.
    if (destinationStep && !originStep) {
        // the destination gave its goods back: the note stands sent again
        db::exec(c, u"UPDATE Notven SET Cupom = 1, StatusEntrega = 2 WHERE "_s + HeadKey, keyParams(key));
    }
    t.commit();
    return QString();
}

// A confirmed note is cancelled through the stored procedure; one not confirmed is deleted with
// its lines. Both ways ask twice. Returns true only after the commit, and false when the note is
// missing, already cancelled or confirmed meanwhile, or when the user declines.
bool TransferOperations::CancelOrDelete(const Key& key, const QDate& today, const QTime& now)
{
    const auto s = readState(key, false);
    if (!s)
        return false;
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    if (s->confirmed) {
        if (s->cancelled) {
            prompts::warning(texts::AlreadyCancelled);
            return false;
        }
        if (!prompts::confirm(texts::CancelQuestion1, texts::DeleteTitle2, false) ||
            !prompts::confirm(texts::CancelQuestion2, texts::DeleteTitle2, false))
            return false;
        db::Transaction t(c);
        procedurecall::call(c, u"Sp_Cancela_Nota_IMP"_s,
                            {{u"NumNfi"_s, key.number},
                             {u"DtaNfi"_s, key.date.startOfDay()},
                             {u"Codloj"_s, key.store},
                             {u"status"_s, 2},
                             {u"DataCancel"_s, today.startOfDay()},
                             {u"HoraCancel"_s, now.toString(u"hh:mm:ss"_s)},
                             {u"RespCancel"_s, m_user},
                             {u"MotivCancel"_s, QString()},
                             {u"Padrao"_s, m_nucleo.parametro().GetGeralPadraoConfigWin() ? 1 : 0}});
        TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                             u"Realizando cancelamento da nota de Transferencia: "_s + key.number + u";"_s +
                                                 key.store + u";"_s);
        t.commit();
        return true;
    }
    if (!prompts::confirm(texts::DeleteQuestion1, texts::DeleteTitle1, false) ||
        !prompts::confirm(texts::DeleteQuestion2, texts::DeleteTitle2, false))
        return false;
    db::Transaction t(c);
    // only a note still pending under its lock
    const auto locked = readState(key, true);
    // The questions above can stay open for long, and another workstation may confirm or delete
    // the note in that time. A confirmed note has moved stock, so its rows must not be deleted
    // here.
    if (!locked || locked->confirmed) {
        t.rollback();
        return false;
    }
    // Lines and header go in the same transaction, so a failure between the two deletes cannot
    // leave lines without a header.
    db::exec(c, u"DELETE FROM Iteven WHERE "_s + ItemKey, keyParams(key));
    db::exec(c, u"DELETE FROM Notven WHERE "_s + HeadKey, keyParams(key));
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                         u"Realizando Exclusão da Nota de Transferencia - Loj."_s + key.store + u"; Numero: "_s +
                                             key.number);
    t.commit();
    return true;
}

// Records when the goods were delivered and logs it. An invalid date, such as one left empty, is
// ignored without a message. The delivery date is not part of the key, so the note keeps its
// identity.
void TransferOperations::SetDeliveryDate(const Key& key, const QDate& delivery)
{
    if (!delivery.isValid())
        return;
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    m_produto.SetDocumentDeliveryDate(key.docKey(), delivery.startOfDay());
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, m_user,
                                         u"Registrando Data de Entrega da Transferencia - Lj. "_s + key.store + u"; Nota: "_s +
                                             key.number + u"; Dt: "_s + dmy(key.date) + u"; DtEntrega: "_s + dmy(delivery));
    t.commit();
}

} // namespace transfers
