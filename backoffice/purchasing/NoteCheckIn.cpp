/*
 * Checks a document's items by counting codes against lines held in memory. Load must come first:
 * it fills the lines and moves the state to Loaded, the one state in which typed codes are taken.
 * Typed codes pass through padding and the lot check before they reach count, while a collector
 * file goes to count directly. A problem found while counting or confirming moves the state to
 * Alert until Stop is called. Nothing is written to the database until Confirm, which marks the
 * document and withdraws the lot quantities gathered in m_lots.
 */
#include "backoffice/purchasing/NoteCheckIn.h"

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/CollectorFile.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace checkin {

namespace {

// A NULL column becomes a zero amount, so the comparisons and subtractions below need no null test
// of their own.
Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); }

// Holds two placeholders, so every query built on it binds the code twice, before any other value.
// The parentheses keep the OR together when "AND idLote = ?" is appended.
const QString kLotOf = u"(CodigoBarras = ? OR CodigoProduto = ?)"_s;

} // namespace

QString KindText(int status)
{
    switch (status) {
    case 1: return u"VENDA"_s;
    case 2: return u"TRANSFERÊNCIA"_s;
    case 3: return u"COMPRA"_s;
    default: return u"INDEFINIDO"_s;
    }
}

// The text goes through a number, so zeros already typed don't add to the width: "00123" becomes
// "000123" in mode 0 and "0000000123" in mode 1. A number longer than the width is not cut, and a
// text of 12 or more characters is returned without a digit test.
std::optional<QString> PadCode(const QString& code, int mode)
{
    const QString t = code.trimmed();
    if (t.size() >= 12)
        return t;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // Empty text fails the conversion and is refused here too.
    if (!ok || n < 0)
        return std::nullopt;
    return QString::number(n).rightJustified(mode == 1 ? 10 : 6, u'0');
}

NoteCheckIn::NoteCheckIn(TNucleo& nucleo, const Document& document) : m_nucleo(nucleo), m_doc(document) {}

void NoteCheckIn::Load()
{
    m_lines.clear();
    m_lots.clear();
    m_alert.clear();
    m_quantity = Money::fromUnits(1);
    m_found = false;
    // Blocked until the lines are in place, so each early return below leaves reading locked.
    m_state = State::Blocked;
    m_finishedStore = m_nucleo.parametro().GetIdEstoqueAcabado();
    TdtmProduto products(m_nucleo);
    const TdtmProduto::DocKey key{m_doc.store, m_doc.number, m_doc.date, m_doc.status};
    if (products.OpenDocumentHeader(key, m_doc.counterpart) == 0) {
        m_parties = texts::NotFound;
        m_address.clear();
        return;
    }
    m_found = true;
    const QSqlRecord head = products.qryDocumento().first();
    m_totalItems = head.value(u"TotItens"_s).toInt();
    m_deliverer = head.value(u"idEntregador"_s).toString();
    // All three conditions are needed to refuse: a checked document of another store still loads.
    // After this return m_found is true, and the Blocked state alone keeps Confirm from going on.
    if (head.value(u"Conferido"_s).toInt() != 0 && !m_nucleo.parametro().GetPermiteReconferirTransferencia()
        && m_doc.store == m_finishedStore) {
        m_parties = texts::AlreadyChecked;
        return;
    }
    if (m_doc.status != 1 && !head.value(u"idDestino"_s).toString().isEmpty()) {
        m_parties = u"Origem: "_s + head.value(u"idOrigem"_s).toString() + u" - "_s + head.value(u"Origem"_s).toString()
            + u"    Destino: "_s + head.value(u"idDestino"_s).toString() + u" - "_s + head.value(u"Destino"_s).toString();
        m_address = head.value(u"Endereco"_s).toString() + u", "_s + head.value(u"Numero"_s).toString() + u" - "_s
            + head.value(u"Bairro"_s).toString();
    }
    products.OpenDocumentItems(key, m_doc.counterpart);
    for (const QSqlRecord& r : products.qryItemDoc()) {
        Line l;
        l.item = itemnumber::fromDb(r.value(u"Itens"_s));
        l.code = r.value(u"Codprd"_s).toString();
        l.reference = r.value(u"Reffab"_s).toString();
        l.description = r.value(u"Desprd"_s).toString();
        l.unit = r.value(u"Und"_s).toString();
        l.available = money(r.value(u"Atual"_s));
        l.expected = money(r.value(u"Quanti"_s));
        m_lines << l;
    }
    m_state = State::Loaded;
}

// The multiplier waits in m_quantity until a count puts it back to 1. A refused text leaves the
// earlier value in place.
bool NoteCheckIn::SetQuantity(const QString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n <= 0) {
        prompts::error(texts::BadQuantity.arg(text));
        return false;
    }
    m_quantity = Money::fromUnits(n);
    return true;
}

// A later message replaces the earlier one, so just the last alert can be shown.
void NoteCheckIn::raise(const QString& message)
{
    m_alert = message;
    m_state = State::Alert;
}

// Outside the Alert state this changes nothing. The counts made so far are kept, so a transfer or
// purchase resumes where it stopped.
bool NoteCheckIn::Stop()
{
    if (m_state != State::Alert)
        return false;
    m_alert.clear();
    m_state = State::Loaded;
    if (m_doc.status == 1) {
        m_state = State::Closed;
        return true;
    }
    return false;
}

// Any row for the code is enough, even one whose quantity is used up; the quantity is tested later
// in ReadCode.
bool NoteCheckIn::hasLots(const QString& code)
{
    return db::scalar(m_nucleo.conexao().GetAdoConnection(), u"SELECT COUNT(*) FROM tbLoteProduto WHERE "_s + kLotOf, {code, code})
               .toInt()
        > 0;
}

bool NoteCheckIn::ReadCode(const QString& typed, const std::function<std::optional<QString>(const QString&)>& chooseLot)
{
    if (!readingAllowed() || typed.trimmed().isEmpty())
        return false;
    const std::optional<QString> padded = PadCode(typed, m_doc.codeMode);
    if (!padded) {
        prompts::error(texts::BadCode.arg(typed));
        return false;
    }
    const QString code = *padded;
    if (hasLots(code)) {
        // With no chooser function given, a product kept in lots is treated as having no lot
        // chosen.
        const std::optional<QString> lot = chooseLot ? chooseLot(code) : std::nullopt;
        if (!lot || lot->isEmpty()) {
            prompts::warning(texts::NoLot);
            return false;
        }
        const QVariant left = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                         u"SELECT Qtd FROM tbLoteProduto WHERE "_s + kLotOf + u" AND idLote = ?"_s, {code, code, *lot});
        // this read's quantity only: earlier reads of the lot are not subtracted first
        if (left.isNull() || money(left) - m_quantity < Money()) {
            prompts::warning(texts::LotShort);
            return false;
        }
        // Added before CheckCode, which puts the multiplier back to 1 once it counts: done
        // afterwards, a read of 5 would be kept as 1.
        m_lots[{code, *lot}] += m_quantity;
        // A line shows the last lot read for it, while m_lots keeps the quantity of every lot.
        for (Line& l : m_lines)
            if (l.code == code)
                l.lot = *lot;
    }
    return CheckCode(code);
}

bool NoteCheckIn::CheckCode(const QString& code)
{
    if (!readingAllowed())
        return false;
    return count(code);
}

// The document is searched in the database first, and the bar code found there, not the text read,
// picks the line in memory.
bool NoteCheckIn::count(const QString& code)
{
    TdtmProduto products(m_nucleo);
    const TdtmProduto::DocKey key{m_doc.store, m_doc.number, m_doc.date, m_doc.status};
    if (!products.IsProductInDocument(key, m_doc.counterpart, code)) {
        raise(texts::NotInDocument);
        return false;
    }
    const QSqlRecord match = products.qryItemDoc().first();
    const QString barcode = match.value(u"Codprd"_s).toString();
    int row = -1;
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines.at(i).code == barcode) {
            row = i;
            break;
        }
    if (row >= 0) {
        Line& l = m_lines[row];
        // With 10 expected, 8 counted and a multiplier of 3, 10 < 11 raises the alert and the
        // count stays at 8. With the parameter off the count goes to 11, and Confirm reports the
        // divergence.
        if (l.expected < l.counted + m_quantity && m_nucleo.parametro().GetWJXTransferenciaAvisaritemConferidoaMaior()) {
            m_quantity = Money::fromUnits(1);
            raise(texts::CountedOver);
            return false;
        }
        l.counted += m_quantity;
        m_quantity = Money::fromUnits(1);
    } else {
        // a line added to the document after it was loaded
        Line l;
        l.item = itemnumber::fromDb(match.value(u"Itens"_s));
        l.code = barcode;
        l.reference = match.value(u"Reffab"_s).toString();
        l.description = match.value(u"Desprd"_s).toString();
        l.unit = match.value(u"Und"_s).toString();
        l.expected = money(match.value(u"Quanti"_s));
        l.available = products.ReadStoreStock(m_doc.store, barcode);
        l.counted = Money::fromUnits(1);
        m_lines << l;
        row = int(m_lines.size()) - 1;
    }
    const Line& l = m_lines.at(row);
    // Compares stock with the whole expected quantity, not with the count: 5 expected and 3
    // available raise the alert at the first read.
    if (m_doc.store == m_finishedStore && m_doc.status == 2 && l.available < l.expected) {
        raise(texts::NotAvailable);
        return false;
    }
    return true;
}

// Calls count rather than CheckCode, whose state test would refuse every code after the first
// alert. Codes that raise an alert are left out of the total returned.
int NoteCheckIn::ImportCollectorFile(const QString& path)
{
    // every code of the file is counted; an alert raised on the way stays
    // on screen after the last
    int counted = 0;
    for (const QString& code : collector::ReadFile(path))
        if (count(code))
            ++counted;
    return counted;
}

// An empty text also comes back for a row outside the list.
QString NoteCheckIn::CheckRowLot(int row)
{
    if (row < 0 || row >= m_lines.size())
        return {};
    const Line& l = m_lines.at(row);
    const QVariant left = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                     u"SELECT Qtd FROM tbLoteProduto WHERE CodigoBarras = ? AND idLote = ?"_s, {l.code, l.lot});
    if (l.lot.isEmpty() || left.isNull())
        return texts::LotMissing;
    // A count equal to the lot's quantity passes: 5 left and 5 counted give zero, 6 counted is
    // short.
    if (money(left) - l.counted < Money())
        return texts::RowLotShort;
    return {};
}

NoteCheckIn::Confirmation NoteCheckIn::Confirm()
{
    // Alerted is also the answer when nothing is loaded or an alert is still up, with no new
    // message raised.
    if (!m_found || m_state != State::Loaded)
        return Confirmation::Alerted;
    bool divergent = false;
    if (m_doc.status >= 1 && m_doc.status <= 3)
        for (const Line& l : m_lines)
            divergent = divergent || l.counted != l.expected;
    // Tested before the divergence, so a document with both problems reports the missing items.
    // The total comes from the header read by Load.
    if (m_lines.size() != m_totalItems) {
        raise(texts::MissingItems);
        return Confirmation::Alerted;
    }
    if (divergent) {
        raise(texts::Divergent);
        return Confirmation::Alerted;
    }
    if (!prompts::confirm(texts::ConfirmQuestion, texts::ConfirmTitle, false)) {
        // Declining ends this check: reading again takes a new Load.
        m_state = State::Closed;
        return Confirmation::Declined;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // Everything down to the commit belongs together, so lots are not withdrawn from a document
    // left unmarked.
    db::Transaction tx(d);
    TdtmProduto(m_nucleo).MarkDocumentChecked({m_doc.store, m_doc.number, m_doc.date, m_doc.status});
    // a sale checked out is handed to its deliverer
    if (m_doc.status == 1)
        TdtmVenda(m_nucleo).SetDeliveryStatus(m_doc.store, m_doc.number, m_deliverer, m_doc.system, m_doc.user, m_doc.date, m_doc.status, 3);
    TdtmSistema(m_nucleo).WriteSystemLog(d, m_doc.system, m_doc.user,
                                         u"Realizando operacao de check-in da "_s + KindText(m_doc.status) + u": "_s + m_doc.number
                                             + u"; Loja: "_s + m_doc.store + u";"_s);
    // One update for each code and lot: reads of 3 and 2 from the same lot withdraw 5. The
    // subtraction runs on the quantity stored at that moment, not on the one seen when reading.
    for (auto it = m_lots.cbegin(); it != m_lots.cend(); ++it)
        db::exec(d, u"UPDATE tbLoteProduto SET Qtd = Qtd - ? WHERE "_s + kLotOf + u" AND idLote = ?"_s,
                 {it.value().toDb(), it.key().first, it.key().first, it.key().second});
    tx.commit();
    // Once closed, a second Confirm is turned away at the top and cannot withdraw the lots again.
    m_state = State::Closed;
    return Confirmation::Checked;
}

// The parameter is applied here whatever the store, while Load applies it to m_finishedStore
// alone. A first check passes without a question or a log entry.
bool MayCheckIn(TNucleo& nucleo, const TdtmProduto::DocKey& key, const QString& system, const QString& user,
                const QString& recheckLog)
{
    if (TdtmProduto(nucleo).ReadDocumentCheckedFlag(key) == 0)
        return true;
    if (!nucleo.parametro().GetPermiteReconferirTransferencia()) {
        prompts::warning(texts::RecheckRefused);
        return false;
    }
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::OkCancel;
    p.text = texts::RecheckQuestion;
    if (prompts::ask(p).button != PromptAnswer::Button::Ok)
        return false;
    TdtmSistema(nucleo).WriteSystemLog(system, user, recheckLog);
    return true;
}

} // namespace checkin
