/*
 * Loads, edits, totals and stores one purchase note, whose header is a Notven row and whose lines
 * are Iteven rows, both with Status 3. LoadByMode comes first: it fills m_header with display text
 * and selects the key (store, number, day) that the line queries use. Field checks and totals work
 * on that text, and Atualiza_Total_Notas reads the lines again each time it derives the sums.
 * Salvar checks everything, writes in one transaction and then moves the selection to the saved
 * key. Mode 0 is a new note, 1 a stored one being changed, 2 read-only.
 */
#include "backoffice/purchasing/PurchaseNote.h"

#include "backoffice/sales/SaleNote.h"

#include "backoffice/general/DocumentNumbering.h"
#include "backoffice/stock/ProductError.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/RowSet.h"
#include "schema/procedures/CampaignPrice.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace purchase {

// Purchases use the sale note's list, so the index kept in the header and the text stored in the
// database are translated by the same table in both kinds of note.
const QStringList& FreightOptions() { return salenote::FreightOptions(); }
int FreightOptionOf(const QString& text) { return salenote::FreightOptionOf(text); }

const QStringList& PaymentTypeCaptions()
{
    // Built once on the first call, so the returned reference stays valid. There are seven
    // captions, as many as the TIPOCONTA codes 0 to 6 that readExisting accepts.
    static const QStringList captions{u"Boleto"_s, u"Cheque"_s, u"Dinheiro"_s, u"Duplicata"_s, u"Depósito"_s, u"Cartão"_s, u"TED"_s};
    return captions;
}

// Only cheques and deposits have a caption of their own; each other payment type falls to the
// general one.
QString TitleCaption(PaymentType t)
{
    switch (t) {
    case PaymentType::Cheque:
        return u"CHEQUE"_s;
    case PaymentType::Deposito:
        return u"CONTA"_s;
    default:
        return u"TÍTULO"_s;
    }
}

namespace texts {

// Salvar shows this when the instalments add up to a positive amount other than the note value.
QString InstalmentsDiffer(Money noteValue, Money instalments)
{
    return u"Valor Total Informado nas Duplicatas diverge do Total da Nota\r\nValor NFe: "_s + noteValue.format(u"###,###,##0.00")
           + u"\r\nValor Dup: "_s + instalments.format(u"###,###,##0.00");
}

QString TitleTaken()
{
    const QStringList lines{u"ATENÇÃO"_s, u" "_s, u"ESTE NÚMERO DE TÍTULO JÁ ESTÁ CADASTRADO"_s, u"PARA ESTE FORNECEDOR."_s, u" "_s,
                            u"POR FAVOR CONSULTE A SUA LISTA DE TÍTULO JÁ"_s, u"CADASTRADOS."_s, u" "_s,
                            u"EM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s};
    QString text;
    for (const QString& l : lines)
        text += l + u"\n\r"_s;
    return text;
}

} // namespace texts

// Accepts a dot as the decimal separator, but only a single one with no comma beside it: "12.50"
// is parsed as "12,50", and "1.234" as "1,234". "1.234,50" and "1.234.567" go to the parser
// unchanged. The result is empty when the text is no amount.
std::optional<Money> Amount(const QString& text)
{
    QString t = text.trimmed();
    if (!t.contains(u',') && t.count(u'.') == 1)
        t.replace(u'.', u',');
    return Money::parse(t);
}

} // namespace purchase

namespace {

// One pattern both writes and reads the header's dates, so text produced by prepareNew or
// readExisting can be parsed again by dayOf.
const QString kDay = u"dd/MM/yyyy"_s;

// Text that does not fit the pattern, an empty one included, gives an invalid date; callers have
// to test isValid before using it.
QDate dayOf(const QString& text) { return QDate::fromString(text.trimmed(), kDay); }

// For header columns, some of which (vseguro, vtipi) are written as text. Line columns go through
// Money::fromDb instead.
Money moneyOf(const QVariant& v) { return TdtmProduto::HeaderAmount(v); }

// Amounts live in the header as text, so these two formats also decide how many decimals survive
// into the next calculation.
QString four(Money m) { return m.format(u"########0.0000"); }
QString two(Money m) { return m.format(u"########0.00"); }

// The note's lines: the bare date column within the day.
const QString kItemKey = u"Codloj = ? AND Numnfi = ? AND Status = 3 AND DTASAI >= ? AND DTASAI < ?"_s;
// Takes the same four values in the same order as the line key, so keyOf serves both. The range
// includes its start and excludes its end, which matches a row at whatever time of the day it
// carries.
const QString kHeaderKey = u"Codloj = ? AND Numnfi = ? AND Status = 3 AND Dtanfi >= ? AND Dtanfi < ?"_s;

// Binds store, number, start of the day and start of the next day. A date of 05/03 at 14:30
// becomes the range from 05/03 00:00 up to, but not including, 06/03 00:00.
QVariantList keyOf(const QString& store, const QString& number, const QDateTime& date)
{
    const QDateTime day = date.date().startOfDay();
    return {store, number, day, day.addDays(1)};
}

} // namespace

// Without a connection of its own the note asks the core for one at each use, see connection().
PurchaseNote::PurchaseNote(TNucleo& nucleo, const QString& system, bool grainDealer)
    : m_nucleo(nucleo), m_system(system), m_grain(grainDealer)
{
}

// m_ownConnection records that a connection was passed in, so that this one is used from then on
// and the core's is not consulted.
PurchaseNote::PurchaseNote(TNucleo& nucleo, QSqlDatabase connection, const QString& system, bool grainDealer)
    : m_nucleo(nucleo), m_connection(connection), m_ownConnection(true), m_system(system), m_grain(grainDealer)
{
}

QSqlDatabase PurchaseNote::connection() const
{
    return m_ownConnection ? m_connection : m_nucleo.conexao().GetAdoConnection();
}

// Separates three cases: blank text is zero, a readable text is its amount, and anything else is
// an empty result that the caller can refuse.
std::optional<Money> PurchaseNote::amount(const QString& text) const
{
    if (text.trimmed().isEmpty())
        return Money();
    return purchase::Amount(text);
}

// Turns unreadable text into zero without a word, so input that must be refused has to be tested
// with amount() beforehand, as Salvar does.
Money PurchaseNote::amountOr0(const QString& text) const { return amount(text).value_or(Money()); }

// ------------------------------------------------------------------ lookups

QList<QSqlRecord> PurchaseNote::Suppliers()
{
    // The sort expression depends on the database in use, hence the dialect is taken from the very
    // connection that runs the query. A null Inativo counts as active; a supplier lacking either
    // name is left out.
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT Codforn, CGC, Razsoc FROM tbDistribuidor WHERE Razsoc IS NOT NULL AND NomFan IS NOT NULL "
                                      "AND (Inativo IS NULL OR Inativo = 0) ORDER BY "_s
                                          + d.ciOrder(u"Razsoc"_s));
}

QList<QSqlRecord> PurchaseNote::Companies()
{
    return db::fetchAll(connection(), u"SELECT Codemp, CODCGC, Nomfan FROM Empresas ORDER BY Codemp"_s);
}

QList<QSqlRecord> PurchaseNote::Natures()
{
    // Without the COALESCE a null Natureza would make the whole concatenated caption null in
    // standard SQL. Only rows of tipo 'E' are offered.
    return db::fetchAll(connection(), u"SELECT CFOP, CFOP || ' - ' || COALESCE(Natureza, '') AS Operacao FROM Natureza WHERE tipo = 'E' "
                                      "ORDER BY CFOP"_s);
}

QList<QSqlRecord> PurchaseNote::Carriers()
{
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT Codtrans, Cgc, Razsoc FROM Transportadora ORDER BY "_s + d.ciOrder(u"Razsoc"_s));
}

QList<QSqlRecord> PurchaseNote::Banks()
{
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT CODBAN, DESBAN FROM Bancos ORDER BY "_s + d.ciOrder(u"DESBAN"_s));
}

// ------------------------------------------------------------------ opening

QString PurchaseNote::peekNumber(const QString& store)
{
    // the number the save would take now; nothing is kept
    return salesnumbers::NextDocumentNumber(connection(), 3, store, salesnumbers::Taking::Peek);
}

// Read again at each load. The two flags decide in StoreChanged whether a separately chosen
// collection or stock company may stand.
void PurchaseNote::applyParameters()
{
    m_collectionSelectable = m_nucleo.parametro().GetMarlunePermiteSelecionaridCobrancaCompra();
    m_stockSelectable = m_nucleo.parametro().GetMarlunePermiteSelecionaridEstoqueCompra();
}

void PurchaseNote::prepareNew()
{
    m_header = {};
    // Company codes carry the store in their third and fourth characters: with an id of "01" the
    // code is "0001", and mid(2, 2) gives back store "01". Salvar and StoreChanged cut it out the
    // same way.
    const QString company = u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado();
    m_header.company = m_header.stockCompany = m_header.collectionCompany = company;
    m_header.responsible = m_nucleo.GetUserName();
    const QString today = m_nucleo.GetServerDate().toString(kDay);
    m_header.issueDate = m_header.entryDate = today;
    // Each amount box starts as a formatted zero instead of blank.
    for (QString* a : {&m_header.icmsBase, &m_header.icmsValue, &m_header.stBase, &m_header.stValue, &m_header.freightValue,
                       &m_header.freightPercent, &m_header.discount, &m_header.discountPercent, &m_header.insurance,
                       &m_header.otherExpenses, &m_header.ipi})
        *a = four(Money());
    // An index into FreightOptions, not a code; headerValues stores the text found at that
    // position.
    m_header.freight = 1;
    ClearInstalments();
    m_storedValue = Money();
    m_shownStore = company.mid(2, 2);
    // A preview only. The number is really taken inside Salvar's transaction, and may differ if
    // another note was saved in between.
    m_shownNumber = peekNumber(m_shownStore);
    // Selecting also runs the line query, so the lines of a note shown earlier do not stay in
    // m_items.
    select(m_shownNumber, dayOf(today).startOfDay(), m_shownStore);
}

bool PurchaseNote::readExisting(const QString& number, const QDate& date, const QString& store)
{
    // A missing row returns before m_header is touched, so the header keeps its former contents.
    const auto row = db::fetchOne(connection(), u"SELECT * FROM Notven WHERE "_s + kHeaderKey, keyOf(store, number, date.startOfDay()));
    if (!row)
        return false;
    const auto text = [&](const char* f) { return row->value(QString::fromLatin1(f)).toString().trimmed(); };
    const auto money = [&](const char* f) { return moneyOf(row->value(QString::fromLatin1(f))); };
    // A null date becomes empty text, which later goes back to the database as null for the import
    // dates.
    const auto dateText = [&](const char* f) {
        const QVariant v = row->value(QString::fromLatin1(f));
        return v.isNull() ? QString() : db::toDateTime(v).date().toString(kDay);
    };
    m_header = {};
    Header& h = m_header;
    h.invoiceNumber = text("NumeroNF");
    h.accessKey = text("ChaveNFe");
    // Dtanfi holds the entry date and Dtaent the issue date. headerValues writes them the same way
    // round, and Dtanfi is also part of the note's key, so neither mapping can change alone.
    h.entryDate = dateText("Dtanfi");
    h.issueDate = dateText("Dtaent");
    h.supplier = text("Codcli");
    // Only the store's two characters are in Codloj; the "00" restores the company code form that
    // mid(2, 2) expects elsewhere.
    h.company = u"00"_s + text("Codloj");
    h.stockCompany = text("idEstoque");
    h.collectionCompany = text("idCobranca");
    h.responsible = text("RespCancel");
    h.cfop = text("Codope");
    h.carrier = text("Codtrans");
    h.discount = four(money("Descon"));
    h.icmsBase = four(money("BcIcms"));
    h.icmsValue = four(money("VIcms"));
    h.stBase = four(money("BcIcmsSub"));
    h.stValue = four(money("VIcmsSub"));
    h.freightValue = four(money("VFrete"));
    h.ipi = four(money("VTIPI"));
    h.otherExpenses = four(money("OUT_DESP"));
    h.insurance = four(money("VSEGURO"));
    // The freight party is stored as its caption, so it is looked up by text to get the index
    // back.
    h.freight = purchase::FreightOptionOf(text("InfAdicional4"));
    h.bank = text("CODBAN");
    const int type = row->value(u"TIPOCONTA"_s).toInt();
    // A number outside 0 to 6 must not be cast to the enumeration and is shown as Duplicata. A
    // null column reads as 0 and so gives the type with that number.
    h.payment = type >= 0 && type <= 6 ? purchase::PaymentType(type) : purchase::PaymentType::Duplicata;
    // Row i is kept in the columns numbered i + 1, so row 0 comes from DVenc1, TVenc1 and VVenc1.
    // A row with a valid due date is editable; outside the clothing edition, so are the first six
    // rows while their due date is empty.
    for (int i = 0; i < purchase::Instalments; ++i) {
        const QString n = QString::number(i + 1);
        h.instalments[i].due = row->value(u"DVenc"_s + n).toString().trimmed();
        h.instalments[i].title = row->value(u"TVenc"_s + n).toString().trimmed();
        h.instalments[i].value = two(moneyOf(row->value(u"VVenc"_s + n)));
        // the clothing edition's twelve rows are alike: a title and a value
        // only under a due date
        m_rowEditable[i] = dayOf(h.instalments[i].due).isValid() || (i < 6 && h.instalments[i].due.isEmpty() && !purchase::ClothingEdition());
    }
    h.diNumber = text("diNumero");
    h.diDate = dateText("diData");
    h.diPlace = text("diLocalDesembaraco");
    h.diClearance = dateText("diDataDesembaraco");
    h.observation = text("InfAdicional1");
    // The value as last stored, not as recalculated from the lines; ValueLeft works out the
    // remaining instalment from it.
    m_storedValue = money("Vlrnfi");
    m_shownNumber = text("Numnfi");
    m_shownStore = text("Codloj");
    // The key is taken from the row itself rather than from the arguments, so later updates
    // address what the database really holds.
    select(m_shownNumber, db::toDateTime(row->value(u"Dtanfi"_s)).date().startOfDay(), m_shownStore);
    return true;
}

// Mode 0 ignores number, date and store; each other mode reads the stored note and gives false
// when there is none.
bool PurchaseNote::LoadByMode(int mode, const QString& number, const QDate& date, const QString& store)
{
    applyParameters();
    m_mode = mode;
    if (mode == 0) {
        prepareNew();
        m_editing = true;
    } else {
        if (!readExisting(number, date, store))
            return false;
        // Has to follow readExisting, which selects the note being asked about. A nonzero coupon
        // flag turns the requested mode into 2, and Salvar then writes nothing.
        m_editing = TdtmProduto(m_nucleo).ReadDocumentCouponFlag(Key()) == 0;
        if (!m_editing)
            m_mode = 2;
    }
    // Comes last because the totals need both the header texts and the selected lines.
    Atualiza_Total_Notas();
    return true;
}

void PurchaseNote::StoreChanged()
{
    const QString store = m_header.company.mid(2, 2);
    // Only a note not yet saved previews a new number. A stored note keeps its number when its
    // store changes, and Salvar moves the header and the lines to the new store.
    if (m_mode == 0 && !store.isEmpty()) {
        m_shownNumber = peekNumber(store);
        m_shownStore = store;
    }
    // Where the user may not select the collection company it follows the note's company on each
    // change; where he may, only an empty one is filled in. The stock company below obeys the same
    // rule.
    if (m_header.collectionCompany.isEmpty() || !m_collectionSelectable)
        m_header.collectionCompany = m_header.company;
    if (m_header.stockCompany.isEmpty() || !m_stockSelectable)
        m_header.stockCompany = m_header.company;
}

// Key and lines change together: once this returns, m_items holds the lines of the new key. Code
// that changes the note's number, date or store should come through here.
void PurchaseNote::select(const QString& number, const QDateTime& date, const QString& store)
{
    m_number = number;
    m_date = date;
    m_store = store;
    readItems();
}

// Asks the database on each call, since another workstation may have closed or cancelled the note
// after it was loaded. Either flag is enough to lock it.
bool PurchaseNote::StoredLocked()
{
    TdtmProduto products(m_nucleo);
    return products.ReadDocumentCouponFlag(Key()) != 0 || products.ReadDocumentCancelledFlag(Key()) != 0;
}

// True means that the change must not go on and that the user has already been told. A note in
// mode 2 is refused without a query.
bool PurchaseNote::RefuseChange()
{
    if (m_mode != 2 && !StoredLocked())
        return false;
    prompts::cancelBox(Prompt::Icon::Warning, purchase::texts::Locked);
    return true;
}

// ------------------------------------------------------------------ field checks

bool PurchaseNote::IssueDateLeft()
{
    // False comes only after a message has been shown, so the caller need not add one. Today's
    // date still passes.
    const QDate d = dayOf(m_header.issueDate);
    if (!d.isValid()) {
        prompts::info(purchase::texts::BadIssueDate);
        return false;
    }
    if (d > QDate::currentDate()) {
        prompts::info(purchase::texts::FutureIssueDate);
        return false;
    }
    return true;
}

bool PurchaseNote::EntryDateLeft()
{
    // One message covers both an unreadable date and one in the future.
    const QDate d = dayOf(m_header.entryDate);
    if (!d.isValid() || d > QDate::currentDate()) {
        prompts::info(purchase::texts::BadEntryDate);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ totals

void PurchaseNote::Atualiza_Total_Notas()
{
    // The lines are read again first, so the sums follow the database and not what a grid last
    // showed.
    readItems();
    Totals& n = m_totals;
    // The sums below only add, so without this reset each call would count the lines once more on
    // top of the last result.
    n = {};
    const Money hundred = Money::fromUnits(100);
    n.items = int(m_items.size());
    for (const QSqlRecord& r : m_items) {
        const Money total = Money::fromDb(r.value(u"PRECOTOTAL"_s));
        const Money ordered = Money::fromDb(r.value(u"Qtdped"_s));
        n.quantity += Money::fromDb(r.value(u"QUANTI"_s));
        n.products += total;
        // Both taxes are worked out line by line from the line's own rate: a line of 200.00 with
        // an IPI of 10 adds 20.00.
        n.totalIpi += total.percent(Money::fromDb(r.value(u"IPI"_s)));
        n.totalIcms += total.percent(Money::fromDb(r.value(u"ICMS"_s)));
        // The weights come from the product table and are per unit, hence the multiplication by
        // the ordered quantity.
        n.grossWeight += Money::fromDb(r.value(u"PesoBrutoProduto"_s)).mul(ordered);
        n.netWeight += Money::fromDb(r.value(u"PesoLiquidoProduto"_s)).mul(ordered);
    }
    Header& h = m_header;
    if (purchase::ClothingEdition()) {
        // the clothing edition's totals: the amounts in two decimals, both
        // percentages zero when either cannot be worked out (no products,
        // or a discount as large as them)
        for (QString* a : {&h.discount, &h.freightValue, &h.ipi})
            *a = two(amountOr0(*a));
        const Money discount = amountOr0(h.discount), freight = amountOr0(h.freightValue);
        const Money freightBase = n.products - discount;
        const bool computable = !n.products.isZero() && !freightBase.isZero();
        // Freight is a percentage of the products after the discount. With products 200.00,
        // discount 20.00 and freight 9.00, the discount is 10.00 % and the freight 9 * 100 / 180 =
        // 5.00 %.
        h.discountPercent = two(computable ? discount.mul(hundred).div(n.products) : Money());
        h.freightPercent = two(computable ? freight.mul(hundred).div(freightBase) : Money());
        n.noteValue = NoteValue();
        return;
    }
    // Rewrites the boxes, and an unreadable amount becomes zero here. A check for bad input has to
    // run before this method, or it finds nothing left to refuse.
    for (QString* a : {&h.stValue, &h.discount, &h.freightValue, &h.ipi, &h.insurance, &h.otherExpenses})
        *a = four(amountOr0(*a));
    const Money discount = amountOr0(h.discount), freight = amountOr0(h.freightValue);
    // the products total at two decimals, or 1.00 when it is not above zero
    const Money base = n.products.isPositive() ? n.products.round2() : Money::fromUnits(1);
    // The substitute base of 1.00 keeps the division defined for a note without lines: a discount
    // of 0.50 then shows as 50 %.
    h.discountPercent = four(discount.mul(hundred).div(base));
    const Money freightBase = base - discount;
    // A discount equal to the base leaves nothing to relate the freight to, so the percentage is
    // zero instead of a division by zero.
    h.freightPercent = four(freightBase.isZero() ? Money() : freight.mul(hundred).div(freightBase));
    // Has to come after the products total and the rewritten boxes, as NoteValue reads both.
    n.noteValue = NoteValue();
}

Money PurchaseNote::NoteValue() const
{
    const Header& h = m_header;
    // the clothing edition's note value leaves the ICMS ST out and is kept
    // as its box shows it, in two decimals
    if (purchase::ClothingEdition())
        return (amountOr0(h.insurance) + m_totals.products + amountOr0(h.otherExpenses) + amountOr0(h.ipi) + amountOr0(h.freightValue)
                - amountOr0(h.discount))
            .round2();
    return amountOr0(h.insurance) + m_totals.products + amountOr0(h.otherExpenses) + amountOr0(h.ipi) + amountOr0(h.stValue)
           + amountOr0(h.freightValue) - amountOr0(h.discount);
}

// The opposite direction to Atualiza_Total_Notas: here the typed percentages set the amounts. It
// uses the products total already in m_totals and does not read the lines again.
void PurchaseNote::Atualiza_Total_Percentual_Notas()
{
    Header& h = m_header;
    const std::optional<Money> discountPercent = amount(h.discountPercent), freightPercent = amount(h.freightPercent);
    Money discount, freight;
    // Both percentages must be readable, as the freight is taken on what the discount leaves; if
    // one fails, both amounts become zero. Products of 200.00 with 10 % and 5 % give a discount of
    // 20.00 and a freight of 180.00 * 5 % = 9.00.
    if (discountPercent && freightPercent) {
        discount = m_totals.products.percent(*discountPercent);
        freight = (m_totals.products - discount).percent(*freightPercent);
    }
    h.discount = two(discount);
    h.freightValue = two(freight);
    h.discountPercent = two(discountPercent.value_or(Money()));
    h.freightPercent = two(freightPercent.value_or(Money()));
    h.ipi = two(m_totals.totalIpi);   // the items' IPI replaces what was typed
    m_totals.noteValue = NoteValue();
    // Shown last, when the boxes and the note value already agree with each other again.
    if (!discountPercent || !freightPercent)
        prompts::error(u"VALOR INVÁLIDO"_s);
}

// The rate itself is not kept in the header, only the value it yields: a base of 1000.00 at 18
// gives 180.00. A blank rate counts as zero.
bool PurchaseNote::IcmsRateEntered(const QString& rate)
{
    const std::optional<Money> r = amount(rate);
    if (!r) {
        prompts::error(u"VALOR INVÁLIDO"_s);
        return false;
    }
    m_header.icmsValue = two(amountOr0(m_header.icmsBase).percent(*r));
    return true;
}

// ------------------------------------------------------------------ payment terms

bool& purchase::ClothingEdition()
{
    // One flag for the whole process, false until a caller assigns through the returned reference.
    // It must be set before a note is loaded, because the editable rows are decided at that
    // moment.
    static bool clothing = false;
    return clothing;
}

// Unreadable values count as zero. A sum of zero is how Salvar recognises a note without an
// instalment plan.
Money PurchaseNote::Calcula_Total_Duplicatas() const
{
    Money sum;
    for (const purchase::Instalment& i : m_header.instalments)
        sum += amountOr0(i.value);
    return sum;
}

void PurchaseNote::ClearInstalments()
{
    for (int i = 0; i < purchase::Instalments; ++i) {
        m_header.instalments[i] = {QString(), QString(), Money().format(u"#####0.00")};
        // Six rows are open from the start; the later ones, and all of them in the clothing
        // edition, open only when DueDateLeft accepts a date.
        m_rowEditable[i] = i < 6 && !purchase::ClothingEdition();
    }
}

// An index outside the plan is simply not editable, so callers may pass a grid's row unchecked.
bool PurchaseNote::RowEditable(int row) const { return row >= 0 && row < purchase::Instalments && m_rowEditable[row]; }

bool PurchaseNote::DueDateLeft(int row)
{
    if (row < 0 || row >= purchase::Instalments)
        return true;
    // The titles below are built from m_shownNumber, which is only a preview until a save has
    // taken the real number. ValueLeft likewise needs the stored value that a save sets.
    if (row == 0)
        Salvar();   // a new note gets its number and stored value first
    purchase::Instalment& in = m_header.instalments[row];
    // Removing the date empties the whole row and closes it, so no title or value is left behind
    // without a due date.
    if (in.due.trimmed().isEmpty()) {
        in.title.clear();
        in.value = Money().format(u"#####0.00");
        m_rowEditable[row] = false;
        return true;
    }
    if (!dayOf(in.due).isValid()) {
        Prompt p;
        p.icon = Prompt::Icon::Warning;
        p.text = purchase::texts::BadDueDate;
        prompts::ask(p);
        return false;
    }
    m_rowEditable[row] = true;
    // Number, slash and the row counted from one in two digits: row 0 of note 000123 becomes
    // "000123/01". A title typed earlier in that row is replaced.
    in.title = m_shownNumber + u'/' + QString::number(row + 1).rightJustified(2, u'0');
    return true;
}

// Expects a row from 0 to Instalments - 1. A title is required only under a due date.
bool PurchaseNote::TitleLeft(int row)
{
    const purchase::Instalment& in = m_header.instalments[row];
    if (!in.due.trimmed().isEmpty() && in.title.trimmed().isEmpty()) {
        prompts::warning(purchase::texts::NoTitle);
        return false;
    }
    return true;
}

// True means the title is still free. The search is limited to the supplier, so two suppliers may
// use the same title number.
bool PurchaseNote::Checa_Titulo(const QString& title, const QString& supplier)
{
    return db::scalar(connection(), u"SELECT COUNT(Numdpl) FROM Duppag WHERE Numdpl = ? AND Codfab = ?"_s, {title, supplier}).toLongLong()
           == 0;
}

bool PurchaseNote::TitleEntered(int row)
{
    if (Checa_Titulo(m_header.instalments[row].title.trimmed(), m_header.supplier))
        return true;
    Prompt p;
    p.icon = Prompt::Icon::Warning;
    p.text = purchase::texts::TitleTaken();
    prompts::ask(p);
    return false;
}

bool PurchaseNote::ValueLeft(int row)
{
    purchase::Instalment& in = m_header.instalments[row];
    const QString t = in.value.trimmed();
    const bool clothing = purchase::ClothingEdition();
    // A row without a due date may stay without a value. The clothing edition refuses only blank
    // text here and accepts a zero.
    if (!in.due.trimmed().isEmpty() && (t.isEmpty() || (!clothing && (t == u"0,0000"_s || t == u"0.0000"_s)))) {
        prompts::warning(purchase::texts::NoValue);
        return false;
    }
    const std::optional<Money> v = amount(t);
    if (!v) {
        prompts::warning(purchase::texts::BadValue);
        return false;
    }
    in.value = v->format(u"0.0000");
    // Proposes what is still open as the next row's value. With a stored value of 300.00 and
    // 100.00 in row 0, row 1 gets 200.00; if that is changed to 100.00, row 2 gets 100.00. When
    // nothing positive remains, the next row keeps what it has, and the clothing edition makes no
    // proposal.
    if (row + 1 < purchase::Instalments && !clothing) {
        Money given;
        for (int i = 0; i <= row; ++i)
            given += amountOr0(m_header.instalments[i].value);
        const Money remainder = m_storedValue - given;
        if (remainder.isPositive())
            m_header.instalments[row + 1].value = remainder.format(u"0.0000");
    }
    return true;
}

// ------------------------------------------------------------------ save

QString PurchaseNote::editionAuditTail() const
{
    // Reads m_totals, so the totals must have been worked out before the entry is written; Salvar
    // does that ahead of its transaction.
    return u"; NFe: "_s + m_header.invoiceNumber + u"; Dtaent: "_s + m_header.entryDate + u"; Valor Nota: "_s
           + m_totals.noteValue.format(u"########0.00") + u"; Qtd Itens: "_s + QString::number(m_totals.items);
}

// Writes on the note's own connection, so an entry made while a transaction is open there belongs
// to it.
void PurchaseNote::audit(const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(connection(), m_system, m_nucleo.GetUserName(), text);
}

// The columns that an insert and an update have in common. Expects fresh totals and valid entry
// and issue dates, both of which Salvar sees to; the number and the responsible user are not among
// them.
QList<QPair<QString, QVariant>> PurchaseNote::headerValues(const QString& store) const
{
    const Header& h = m_header;
    // The null carries a date-time type, so the value is bound as a missing date and not as an
    // untyped value.
    const auto dateOrNull = [](const QString& text) {
        const QDate d = dayOf(text);
        return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
    };
    // An index outside the list, such as one meaning no choice, is stored as empty text instead of
    // reading past the end.
    const QString freight = h.freight >= 0 && h.freight < purchase::FreightOptions().size() ? purchase::FreightOptions().at(h.freight)
                                                                                             : QString();
    QList<QPair<QString, QVariant>> v{
        {u"NumeroNF"_s, h.invoiceNumber.left(10)},
        {u"ChaveNFe"_s, h.accessKey.left(50)},
        {u"Dtanfi"_s, dayOf(h.entryDate).startOfDay()},
        {u"Dtaent"_s, dayOf(h.issueDate).startOfDay()},
        {u"DataMov"_s, m_nucleo.GetServerDate().startOfDay()},
        {u"Horven"_s, QTime::currentTime().toString(u"hh:mm"_s)},
        {u"Qtdite"_s, Money::fromUnits(m_totals.items).toDb()},
        {u"Vlrnfi"_s, m_totals.noteValue.toDb()},
        {u"Vlrtab"_s, (purchase::ClothingEdition() ? m_totals.products.round2() : m_totals.products).toDb()},
        {u"Codcaixa"_s, QString()},
        {u"vseguro"_s, amountOr0(h.insurance).toDecimalString()},   // a text column
        {u"out_desp"_s, amountOr0(h.otherExpenses).toDb()},
        {u"Codloj"_s, store},
        {u"Codcli"_s, h.supplier},
        {u"Descon"_s, amountOr0(h.discount).toDb()},
        {u"VFrete"_s, amountOr0(h.freightValue).toDb()},
        {u"Codtrans"_s, h.carrier},
        {u"Codope"_s, h.cfop},
        {u"BcIcms"_s, amountOr0(h.icmsBase).toDb()},
        {u"VIcms"_s, amountOr0(h.icmsValue).toDb()},
        {u"BcIcmsSub"_s, amountOr0(h.stBase).toDb()},
        {u"VIcmsSub"_s, amountOr0(h.stValue).toDb()},
        {u"vtipi"_s, amountOr0(h.ipi).toDecimalString()},   // a text column
        {u"InfAdicional1"_s, h.observation.left(150)},
        {u"InfAdicional4"_s, freight},
        {u"idEstoque"_s, h.stockCompany},
        {u"idCobranca"_s, h.collectionCompany},
        {u"diNumero"_s, h.diNumber.toUpper().left(12)},
        {u"diData"_s, dateOrNull(h.diDate)},
        {u"diLocalDesembaraco"_s, h.diPlace.toUpper().left(60)},
        {u"diDataDesembaraco"_s, dateOrNull(h.diClearance)},
    };
    // For a grain dealer the plan's columns are left out altogether, so an update leaves whatever
    // they hold as it is.
    if (!m_grain) {
        for (int i = 0; i < purchase::Instalments; ++i) {
            const QString n = QString::number(i + 1);
            const purchase::Instalment& in = h.instalments[i];
            v << QPair<QString, QVariant>{u"DVenc"_s + n, in.due.trimmed().left(10)}
              << QPair<QString, QVariant>{u"TVenc"_s + n, in.title.trimmed().left(20)}
              << QPair<QString, QVariant>{u"VVenc"_s + n, amountOr0(in.value).toDb()};
        }
        // the clothing edition has no payment type nor bank: its titles are "BOL"
        if (!purchase::ClothingEdition())
            v << QPair<QString, QVariant>{u"TIPOCONTA"_s, int(h.payment)} << QPair<QString, QVariant>{u"CODBAN"_s, h.bank};
    }
    // nor an observation or freight party
    if (purchase::ClothingEdition())
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](const QPair<QString, QVariant>& c) { return c.first == u"InfAdicional1"_s || c.first == u"InfAdicional4"_s; }),
                v.end());
    return v;
}

// Gives the reason for a refusal as its result, so the caller can tell which field to return to.
// Until the commit the note's key and mode stay as they were, except when the note turns out to be
// locked.
purchase::SaveResult PurchaseNote::Salvar()
{
    using purchase::SaveResult;
    if (m_mode == 2)
        return SaveResult::ReadOnly;
    // The note was closed after it was loaded. The stored state replaces what was typed, and the
    // mode becomes read-only whatever the reload gives.
    if (StoredLocked()) {
        prompts::cancelBox(Prompt::Icon::Warning, purchase::texts::Locked);
        LoadByMode(2, m_number, m_date.date(), m_store);
        m_mode = 2;
        return SaveResult::Locked;
    }
    // A reference, not a copy: the values written further down include the changes that the totals
    // make to the boxes.
    const Header& h = m_header;
    const auto refuse = [](const QString& text, SaveResult r) {
        prompts::cancelBox(Prompt::Icon::Error, text);
        return r;
    };
    if (h.company.trimmed().isEmpty())
        return refuse(purchase::texts::NoStore, SaveResult::NoStore);
    if (h.supplier.trimmed().isEmpty())
        return refuse(purchase::texts::NoSupplier, SaveResult::NoSupplier);
    if (h.cfop.trimmed().isEmpty())
        return refuse(purchase::texts::NoCfop, SaveResult::NoCfop);
    if (h.carrier.trimmed().isEmpty() && !purchase::ClothingEdition())
        return refuse(purchase::texts::NoCarrier, SaveResult::NoCarrier);
    // The entry date becomes part of the key of the header and of each line, so the save cannot go
    // on without a valid one.
    if (!dayOf(h.entryDate).isValid() || !dayOf(h.issueDate).isValid()) {
        prompts::error(u"Data Inválida."_s);
        return SaveResult::BadValue;
    }
    // Must stay ahead of Atualiza_Total_Notas, which turns unreadable amounts into zeros and would
    // let them be stored as such.
    for (const QString* a : {&h.icmsBase, &h.icmsValue, &h.stBase, &h.stValue, &h.freightValue, &h.discount, &h.insurance,
                             &h.otherExpenses, &h.ipi})
        if (!amount(*a)) {
            prompts::error(u"VALOR INVÁLIDO"_s);
            return SaveResult::BadValue;
        }
    Atualiza_Total_Notas();
    if (!m_grain) {
        const Money plan = Calcula_Total_Duplicatas();
        // A plan that adds up to nothing counts as not filled in and passes. Otherwise it must
        // match exactly: 550.00 plus 549.99 is refused for a note of 1100.00.
        if (plan.isPositive() && plan != m_totals.noteValue) {
            prompts::info(purchase::texts::InstalmentsDiffer(m_totals.noteValue, plan));
            return SaveResult::InstalmentsDiffer;
        }
    }
    const QString store = h.company.mid(2, 2);
    const QDateTime date = dayOf(h.entryDate).startOfDay();
    QSqlDatabase c = connection();
    QString number = m_number;
    // Remembers the previewed number only if it was meant for the store now being saved; otherwise
    // the user has seen no number worth comparing.
    const QString shown = m_mode == 0 && m_shownStore == store ? m_shownNumber : QString();
    try {
        db::Transaction t(c);
        if (m_mode == 0) {
            // taken under the numbering's lock, in the insert's transaction
            number = salesnumbers::NextDocumentNumber(c, 3, store);
            // Number and responsible user are given only at the insert, so later updates leave
            // both unchanged.
            const salenote::HeaderWrite w({{u"Numnfi"_s, number}, {u"RespCancel"_s, h.responsible.left(50)}}, headerValues(store));
            db::exec(c,
                     u"INSERT INTO Notven (Tipo, Status, Tipo_Nota, EMITIDO, TROCA, Cupom, TipNatureza, Transferencia, Replicado, "_s
                         + w.columnList() + u") VALUES ('1', 3, 'N', '0', 0, 0, 'COMPRA', 0, 0, "_s + w.marks() + u')',
                     w.values);
            if (purchase::ClothingEdition())
                audit(u"Realizando Inserção de uma nova Nota de Compra: "_s + number + editionAuditTail());
            else
                audit(u"Criando Nota de Compra: "_s + number + u';' + h.entryDate + u';' + store);
        } else {
            const salenote::HeaderWrite w({}, headerValues(store));
            // The new values are bound first and the key last, in the order of their marks.
            // m_store and m_date still hold the old key here, which is what finds the row when the
            // store or the entry date is being changed.
            db::exec(c, u"UPDATE Notven SET "_s + w.sets() + u" WHERE "_s + kHeaderKey, w.values + keyOf(m_store, m_number, m_date));
            // the lines go with the note to its new entry date and store
            db::exec(c, u"UPDATE Iteven SET DTASAI = ?, Codloj = ? WHERE "_s + kItemKey,
                     QVariantList{date, store} + keyOf(m_store, m_number, m_date));
            // Uses the new store and date, since the lines have just been moved to them. It is
            // skipped unless both the note value and the products total are above zero.
            if (m_totals.noteValue.isPositive() && m_totals.products.isPositive())
                TdtmProduto(m_nucleo).ApportionNoteValues({store, m_number, date, 3});
            if (purchase::ClothingEdition())
                audit(u"Realizando Alteração da Nota de Compra: "_s + m_number + editionAuditTail());
            else
                audit(u"Alt. Nota de Compra: "_s + m_number + u';' + h.entryDate + u';' + store);
        }
        t.commit();
    } catch (const db::Error& e) {
        // a key already taken (another note of that number, store and date)
        prompts::error(db::failureText(e));
        return SaveResult::BadValue;
    } catch (const ProductError& e) {
        prompts::error(e.message());
        return SaveResult::BadValue;
    }
    // Reached only after the commit. From here the next Salvar updates the row instead of
    // inserting another.
    m_mode = 1;
    m_shownNumber = number;
    m_shownStore = store;
    // The selection must move before the totals are worked out, or they would be summed over the
    // lines of the old key.
    select(number, date, store);
    Atualiza_Total_Notas();
    m_storedValue = m_totals.noteValue;
    // For a stored note the remembered number is empty, so the message appears only when a new
    // note received another number than the one previewed.
    if (!shown.isEmpty() && shown != number)
        prompts::info(purchase::texts::Renumbered(shown, number));
    return SaveResult::Saved;
}

// ------------------------------------------------------------------ item lines

void PurchaseNote::readItems()
{
    // PrcTotal is the line total less its discount plus its freight, insurance and other expenses:
    // 100 - 5 + 10 + 2 + 1 = 108. The MAX subqueries give one weight even if several products
    // share the code, and null if none does, so a line is neither repeated nor lost. The order by
    // ITENS is what the renumbering relies on.
    m_items = db::fetchAll(
        connection(),
        u"SELECT P1.*, (COALESCE(P1.PrecoTotal, 0) - COALESCE(P1.DescItem, 0) + COALESCE(P1.FreteItem, 0) + COALESCE(P1.SeguroItem, 0) "
        "+ COALESCE(P1.OutDespItem, 0)) AS PrcTotal, "
        "(SELECT MAX(p.PesoBruto) FROM Prodto p WHERE p.Cod_Produto = P1.codigopadrao) AS PesoBrutoProduto, "
        "(SELECT MAX(p.PesoLiquido) FROM Prodto p WHERE p.Cod_Produto = P1.codigopadrao) AS PesoLiquidoProduto "
        "FROM Iteven P1 WHERE P1.Codloj = ? AND P1.Numnfi = ? AND P1.Status = 3 AND P1.DTASAI >= ? AND P1.DTASAI < ? "
        "ORDER BY P1.ITENS"_s,
        keyOf(m_store, m_number, m_date));
    // the campaign prices of each line's product in the note's store, by
    // kind; open sale documents of this number do not use up a quantity
    schema::procedures::AddLineCampaignPrices(connection(), m_items, m_number);
    // Keeps the current line inside the list after lines have gone: index 4 becomes 2 when three
    // lines are left, and -1 when none is. The next step brings -1 back to the first line once
    // there are lines again.
    if (m_currentLine >= m_items.size())
        m_currentLine = int(m_items.size()) - 1;
    if (m_currentLine < 0 && !m_items.isEmpty())
        m_currentLine = 0;
}

// The counterpart of Money::fromUnits(n).toDb(), with which item numbers are written.
int PurchaseNote::ItemNumber(const QSqlRecord& line) { return itemnumber::fromDb(line.value(u"ITENS"_s)); }

bool PurchaseNote::OnCampaign(const QSqlRecord& line) { return schema::procedures::LineOnCampaign(line); }

void PurchaseNote::Ativa_Consulta_ItensNotas()
{
    // Remembers the item number rather than the index, because indexes shift when lines are added
    // or removed. Zero stands for no current line.
    const int remembered = m_currentLine >= 0 && m_currentLine < m_items.size() ? ItemNumber(m_items.at(m_currentLine)) : 0;
    Atualiza_Total_Notas();   // reads the items
    // The last line is the fallback when the remembered number is gone or there was none.
    m_currentLine = int(m_items.size()) - 1;
    for (int i = 0; i < m_items.size(); ++i)
        if (remembered > 0 && ItemNumber(m_items.at(i)) == remembered)
            m_currentLine = i;
}

void PurchaseNote::SetCurrentLine(int row)
{
    if (row >= 0 && row < m_items.size())
        m_currentLine = row;
}

// True only when the line was really written. Each way out reads the lines again, so a refused
// edit disappears from the list.
bool PurchaseNote::PostLine(const LineEdit& l)
{
    if (l.productCode.trimmed().isEmpty()) {
        Atualiza_Total_Notas();
        return false;
    }
    const auto dateOrNull = [](const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)); };
    // under the note's lock, on the line as the grid listed it (its item
    // number and product): a line another workstation removed or
    // renumbered since is never written over another product's
    QString refused;
    {
        db::Transaction t(connection());
        TdtmProduto products(m_nucleo);
        // Tested inside the transaction, so that the note cannot be closed between this test and
        // the update.
        if (products.DocumentClosedUnderLock(Key())) {
            refused = purchase::texts::Locked;
        } else {
            // Quantity and cost are each written to two columns, and the line total is their
            // product at four decimals with halves away from zero: 1.5 * 0.3333 = 0.49995 becomes
            // 0.5000. The values are bound in the order set, key, item number, product.
            const int changed = db::execAffected(
                connection(),
                u"UPDATE Iteven SET Qtdped = ?, QUANTI = ?, Prcped = ?, Prccus = ?, UND = Undped, PrecoTotal = ?, DescItem = ?, FreteItem = ?, "
                "SeguroItem = ?, OutDespItem = ?, PrecoAquisicao = ?, Margem = ?, PRCVEN = ?, CSTICMS = ?, ICMS = ?, IPI = ?, adiDI = ?, "
                "seqadiDI = ?, DtValidade = ?, DtFabricacao = ?, Lote = ? WHERE "_s
                    + kItemKey + u" AND ITENS = ? AND CODPRD = ?"_s,
                QVariantList{l.quantity.toDb(), l.quantity.toDb(), l.cost.toDb(), l.cost.toDb(),
                             l.quantity.mul(l.cost).rounded(4, Money::Rounding::HalfAwayFromZero).toDb(), l.discount.toDb(), l.freight.toDb(),
                             l.insurance.toDb(), l.otherExpenses.toDb(), l.acquisition.toDb(), l.margin.toDb(), l.salePrice.toDb(), l.cst.left(3),
                             l.icms.toDb(), l.ipi.toDb(), l.addition, l.additionSequence, dateOrNull(l.validUntil), dateOrNull(l.madeOn),
                             l.lot.left(60)}
                    + keyOf(m_store, m_number, m_date) + QVariantList{Money::fromUnits(l.item).toDb(), l.productCode.trimmed()});
            // No row matched the item number together with the product, so the listed line no
            // longer exists in that form.
            if (changed == 0)
                refused = u"O ITEM "_s + QString::number(l.item) + u" FOI ALTERADO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."_s;
        }
        if (refused.isEmpty())
            t.commit();
        else
            t.rollback();
    }
    // The message waits until the transaction has ended, so no lock is held while the box is open.
    if (!refused.isEmpty()) {
        prompts::cancelBox(Prompt::Icon::Warning, refused);
        Atualiza_Total_Notas();
        return false;
    }
    Atualiza_Total_Notas();
    return true;
}

void PurchaseNote::SetAcquisitionPrice(int row, Money price)
{
    if (row < 0 || row >= m_items.size())
        return;
    // Matches by item number alone, so lines that share a number all receive the price. Reading
    // the lines again is enough afterwards, as no total depends on this column.
    db::exec(connection(), u"UPDATE Iteven SET PrecoAquisicao = ? WHERE "_s + kItemKey + u" AND ITENS = ?"_s,
             QVariantList{price.toDb()} + keyOf(m_store, m_number, m_date) + QVariantList{m_items.at(row).value(u"ITENS"_s)});
    readItems();
}

// The list holds item numbers, not grid rows. Either all the lines are deleted and the rest
// renumbered, or nothing changes.
bool PurchaseNote::DeleteLines(const QList<int>& items)
{
    if (!salenote::ConfirmLinesDeleted(purchase::texts::DeleteQuestion))
        return false;
    if (m_mode == 2) {
        prompts::cancelBox(Prompt::Icon::Warning, purchase::texts::Locked);
        return false;
    }
    // the removal and the renumbering in one transaction, under the note's
    // lock; each line removed as the grid listed it (its item number and
    // product), so a line another workstation changed or renumbered since
    // is never taken for another
    QString refused;
    {
        db::Transaction t(connection());
        TdtmProduto products(m_nucleo);
        if (products.DocumentClosedUnderLock(Key())) {
            refused = purchase::texts::Locked;
        } else {
            const QString del = u"DELETE FROM Iteven WHERE "_s + kItemKey + u" AND ITENS = ? AND CODPRD = ?"_s;
            // Lines may share an item number, so each listed line with it is deleted by its own
            // product and the counts are added up. Only a sum of zero shows that the item has
            // gone.
            for (int item : items) {
                int removed = 0;
                for (const QSqlRecord& line : m_items) {
                    if (ItemNumber(line) != item)
                        continue;
                    removed += db::execAffected(connection(), del,
                                                keyOf(m_store, m_number, m_date)
                                                    + QVariantList{Money::fromUnits(item).toDb(), line.value(u"CODPRD"_s)});
                    // the clothing edition logs each line it deletes
                    if (purchase::ClothingEdition())
                        audit(u"Item Excluído da Compra: "_s + line.value(u"CODPRD"_s).toString() + u'-' + line.value(u"DESPRD"_s).toString());
                }
                if (removed == 0) {
                    refused = u"O ITEM "_s + QString::number(item) + u" FOI ALTERADO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."_s;
                    break;
                }
            }
            // Has to wait until the loops have ended, because the renumbering replaces m_items,
            // which they run over.
            if (refused.isEmpty())
                Reordena_Numeracao_Item();
        }
        if (refused.isEmpty())
            t.commit();
        else
            t.rollback();
    }
    if (!refused.isEmpty()) {
        Ativa_Consulta_ItensNotas();
        prompts::cancelBox(Prompt::Icon::Warning, refused);
        return false;
    }
    // The instalments were worked out for the former total, so they are emptied in the header; the
    // stored columns change only with the next Salvar.
    if (!m_grain)
        ClearInstalments();
    Atualiza_Total_Notas();
    return true;
}

// Closes the gaps in the numbering: items 1, 3, 3, 4 become 1, 2, 2, 3. DeleteLines calls it
// within a transaction of its own, so the one opened here is then an inner one.
void PurchaseNote::Reordena_Numeracao_Item()
{
    // The fresh list comes sorted by item number, without which equal numbers would not stand next
    // to each other below.
    readItems();
    {
        // ascending, each new number not above the old one: no two lines
        // change into one number on the way
        db::Transaction t(connection());
        db::Prepared renumber(connection(), u"UPDATE Iteven SET ITENS = ? WHERE "_s + kItemKey + u" AND ITENS = ?"_s);
        int k = 0, previous = -1;
        for (const QSqlRecord& r : m_items) {
            const int present = ItemNumber(r);
            if (present == previous)
                continue;   // lines sharing a number keep sharing the new one
            previous = present;
            // The counter advances for each distinct number, but a line already in its place costs
            // no update.
            if (++k != present)
                renumber.exec(QVariantList{Money::fromUnits(k).toDb()} + keyOf(m_store, m_number, m_date)
                              + QVariantList{Money::fromUnits(present).toDb()});
        }
        t.commit();
    }
    Ativa_Consulta_ItensNotas();
}

// This search and the two after it look through the lines last read, not the database, with the
// same matching as the sale note.
int PurchaseNote::FindItem(const QString& item) const { return salenote::LineWithItem(m_items, item); }

int PurchaseNote::FindCode(const QString& code) const { return salenote::LineWithCode(m_items, code); }

int PurchaseNote::FindDescription(const QString& text) const { return salenote::LineWithDescription(m_items, text); }

// ------------------------------------------------------------------ average cost

purchase::AverageCost PurchaseNote::ComputeAverageCost(Money stockQuantity, Money stockCost, Money noteQuantity, Money noteCost)
{
    using R = Money::Rounding;
    // Weighs both costs by quantity: 10 in stock at 2.00 and 5 on the note at 3.50 give (20.00 +
    // 17.50) / 15 = 2.50.
    purchase::AverageCost a;
    a.stockQuantity = stockQuantity;
    a.stockCost = stockCost;
    a.stockTotal = stockQuantity.mul(stockCost).rounded(4, R::HalfAwayFromZero);
    // the note's quantity as its box shows it ("0.##"; the clothing
    // edition's box "0.###")
    a.noteQuantity = noteQuantity.rounded(purchase::ClothingEdition() ? 3 : 2, R::HalfAwayFromZero);
    a.noteCost = noteCost;
    // Worked out from the quantity as given, not from the rounded one shown in the box.
    a.noteTotal = noteQuantity.mul(noteCost).rounded(4, R::HalfAwayFromZero);
    a.totalQuantity = a.stockQuantity + a.noteQuantity;
    a.totalCost = a.stockTotal + a.noteTotal;
    // The quantities can cancel out, as with -5 in stock and 5 on the note. The average is then
    // left at zero and SaveAverageCost writes nothing.
    a.computable = !a.totalQuantity.isZero();
    // the clothing edition rounds the average's halves to the even neighbour
    a.averageCost = a.computable ? a.totalCost.div(a.totalQuantity, purchase::ClothingEdition() ? R::HalfEven : R::HalfAwayFromZero) : Money();
    return a;
}

purchase::AverageCost PurchaseNote::AverageCostOfCurrentLine()
{
    // Without a current line the result is a default one, with no query made.
    if (m_currentLine < 0 || m_currentLine >= m_items.size())
        return {};
    const QSqlRecord& line = m_items.at(m_currentLine);
    const auto stock = db::fetchOne(connection(), u"SELECT CODPRD, ATUAL, PRECOCOMPRA, MARGEM, PRECOVENDA FROM ESTOQ WHERE CODPRD = ? AND CODLOJ = ?"_s,
                                    {line.value(u"CODPRD"_s), line.value(u"CODLOJ"_s)});
    // Fields are read by position: 1 is ATUAL and 2 is PRECOCOMPRA, so the select list above must
    // keep its order. A product without a stock row counts as zero quantity at zero cost, which
    // leaves the note's own cost as the average.
    const Money s = stock ? Money::fromDb(stock->value(1)) : Money();
    const Money cs = stock ? Money::fromDb(stock->value(2)) : Money();
    return ComputeAverageCost(s, cs, Money::fromDb(line.value(u"Qtdped"_s)), Money::fromDb(line.value(u"Prcped"_s)));
}

void PurchaseNote::SaveAverageCost(const purchase::AverageCost& a)
{
    if (!a.computable || m_currentLine < 0 || m_currentLine >= m_items.size())
        return;
    const QSqlRecord& line = m_items.at(m_currentLine);
    // Matches by product and not by item number, so each line of the note with that product gets
    // the same average.
    db::exec(connection(), u"UPDATE Iteven SET prccusmedio = ? WHERE "_s + kItemKey + u" AND CODPRD = ?"_s,
             QVariantList{a.averageCost.toDb()} + keyOf(m_store, m_number, m_date) + QVariantList{line.value(u"CODPRD"_s)});
    readItems();
}

QList<QSqlRecord> PurchaseNote::LabelLines()
{
    // Read straight from the table in item order, so the labels follow the stored lines and not a
    // list read earlier.
    return db::fetchAll(connection(), u"SELECT Codprd, Codloj, Quanti, DTASAI FROM Iteven WHERE "_s + kItemKey + u" ORDER BY ITENS"_s,
                        keyOf(m_store, m_number, m_date));
}
