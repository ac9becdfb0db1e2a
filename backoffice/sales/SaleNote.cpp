/*
 * Loads, totals, edits and saves one sale note, whose header is in Notven and whose lines are in
 * Iteven. The note in hand is known by number, store and date, and the item statements bind these
 * three, so a note has to be selected before its lines are read or changed. Lines are written to
 * the database first, then read back into a cached list from which the totals are computed. Saving
 * writes the totals as last computed, so they must be brought up to date before it.
 */
#include "backoffice/sales/SaleNote.h"

#include "backoffice/sales/TdtmVenda.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace salenote {

const QStringList& FreightOptions()
{
    // The header keeps a position in this list, while the database keeps the text itself. A
    // changed text would no longer be found when notes saved with the old one are opened.
    static const QStringList options{u"1 - Emitente"_s, u"2 - Destinatário"_s, u"3 - Terceiro"_s, u"4 - Sem Frete"_s};
    return options;
}

// Gives -1 for a text that is not exactly one of the options; headerValues then writes an empty
// text for it.
int FreightOptionOf(const QString& text) { return int(FreightOptions().indexOf(text.trimmed())); }

HeaderWrite::HeaderWrite(const QList<QPair<QString, QVariant>>& fixed, const QList<QPair<QString, QVariant>>& header)
{
    // Columns and values grow in step, the fixed pairs first, so one position in both lists is one
    // field. The SQL fragments below follow this order, and values can be bound as it stands.
    for (const QList<QPair<QString, QVariant>>* part : {&fixed, &header})
        for (const auto& [column, v] : *part) {
            columns << column;
            values << v;
        }
}

QString HeaderWrite::columnList() const { return columns.join(u", "_s); }

// One mark per column: three columns give "?, ?, ?".
QString HeaderWrite::marks() const { return QStringList(columns.size(), u"?"_s).join(u", "_s); }

// The same fields for an UPDATE: columns A and B give "A = ?, B = ?". Values for a WHERE clause
// must be bound after these.
QString HeaderWrite::sets() const
{
    QStringList out;
    for (const QString& column : columns)
        out << column + u" = ?"_s;
    return out.join(u", "_s);
}

bool ConfirmLinesDeleted(const QString& question)
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    // No is the preselected answer, and any answer other than Yes keeps the lines.
    p.defaultYes = false;
    p.caption = u"Exclusão"_s;
    p.text = question;
    return prompts::ask(p).button == PromptAnswer::Button::Yes;
}

int LineWithDescription(const QList<QSqlRecord>& items, const QString& text)
{
    // Matches the start of the description without regard to case and takes the first line that
    // fits; -1 when none does.
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).value(u"DESPRD"_s).toString().startsWith(text.trimmed(), Qt::CaseInsensitive))
            return i;
    return -1;
}

int LineWithItem(const QList<QSqlRecord>& items, const QString& text)
{
    // The numbers are compared as text, so "3" finds item 3 but "03" does not.
    for (int i = 0; i < items.size(); ++i)
        if (QString::number(itemnumber::fromDb(items.at(i).value(u"ITENS"_s))) == text.trimmed())
            return i;
    return -1;
}

int LineWithCode(const QList<QSqlRecord>& items, const QString& code)
{
    const QString c = code.trimmed();
    // The length of the code picks the column: a code of exactly six characters is looked up in
    // CODLIN, any other length in CODPRD.
    const QString column = c.size() == 6 ? u"CODLIN"_s : u"CODPRD"_s;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).value(column).toString().trimmed() == c)
            return i;
    return -1;
}

} // namespace salenote

namespace {

// An amount of a header column; a few old columns (vseguro, vtipi) keep it
// as decimal text.
Money moneyOf(const QVariant& v) { return Money::fromDbAmount(v); }

// Text that does not parse as an amount counts as zero, so an unfinished entry does not stop the
// totals.
Money typed(const QString& text) { return Money::parse(text.trimmed()).value_or(Money()); }

QString plain(Money m) { return m.format(u"##0.0000"); }

// Both keys take number, store and date in this order. The date is compared for equality with its
// time, which is why the dates bound here are built at midnight. The items name the date DTASAI,
// the header Dtanfi.
const QString kItemKey = u"Numnfi = ? AND Codloj = ? AND Status = 1 AND DTASAI = ?"_s;

const QString kHeaderKey = u"Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi = ?"_s;

} // namespace

SaleNote::SaleNote(TNucleo& nucleo, TdtmVenda& venda, const QString& system)
    : m_nucleo(nucleo), m_venda(venda), m_system(system)
{
}

QSqlDatabase SaleNote::connection() const { return m_venda.connection(); }

// ------------------------------------------------------------------ lookups

QList<QSqlRecord> SaleNote::Companies()
{
    return db::fetchAll(connection(), u"SELECT Codemp AS CODEMP, Razsoc AS RAZSOC, CODCGC FROM Empresas ORDER BY Codemp"_s);
}

QList<QSqlRecord> SaleNote::Customers()
{
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT Codcli, Nomcli AS nomcli, CGC AS cgc FROM Clientes WHERE Nomcli IS NOT NULL AND Nomcli <> '' "
                                      "ORDER BY "_s + d.ciOrder(u"Nomcli"_s));
}

QList<QSqlRecord> SaleNote::Sellers()
{
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT Codfun, Nomabv FROM tbFuncionarios ORDER BY "_s + d.ciOrder(u"Nomfun"_s));
}

QList<QSqlRecord> SaleNote::Natures()
{
    // Only outgoing natures (TIPO 'S') with VENDA somewhere in their name are offered.
    const db::Dialect d = db::Dialect::of(connection());
    return db::fetchAll(connection(), u"SELECT CFOP, natureza AS NATUREZA FROM Natureza WHERE TIPO = 'S' AND "_s
                                          + d.ciLike(u"natureza"_s, u"?"_s) + u" ORDER BY CFOP"_s,
                        {u"%VENDA%"_s});
}

// ------------------------------------------------------------------ numbers

QString SaleNote::nextNumber(const QString& store)
{
    // shown, not taken: a note closed without saving uses no number up
    return m_venda.PeekNextDocumentNumber(store, m_nucleo.parametro().GetTerminal(), QString::number(m_nucleo.GetServerDate().year()), 1);
}

// Taken at the save, in its transaction, under the numbering's lock: the
// number shown, or the next when another workstation saved a note with it
// meanwhile (the save says so).
QString SaleNote::takeNumber(const QString& store)
{
    QString number;
    m_venda.AssignNextDocumentNumber(store, m_nucleo.parametro().GetTerminal(), QString::number(m_nucleo.GetServerDate().year()), 1,
                                     number);
    return number;
}

void SaleNote::CompanyChanged()
{
    // A note already saved keeps its number here; only a new one is given another proposal.
    if (m_mode != 0)
        return;
    // The company code is "00" plus the store, so "0003" gives store "03". Numbers run per store,
    // hence a new proposal when the store changes and none when it is the same.
    const QString store = m_header.company.mid(2, 2);
    if (store.isEmpty() || store == m_shownStore)
        return;
    m_shownNumber = nextNumber(store);
    m_shownStore = store;
}

// ------------------------------------------------------------------ opening

void SaleNote::Preenche_Campos_Notas(int mode, const QSqlRecord& row)
{
    // Mode 0 starts a new note from the parameters, the server date and the logged user; any other
    // mode loads the given Notven row. The old header and totals are cleared first, so nothing of
    // the note shown before carries over.
    m_mode = mode;
    m_header = {};
    m_totals = {};
    if (mode == 0) {
        const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
        m_header.company = u"00"_s + store;
        m_header.date = m_nucleo.GetServerDate();
        m_header.responsible = m_nucleo.GetUserName();
        // A position in FreightOptions(), counted from 0: 1 is "2 - Destinatário".
        m_header.freight = 1;
        m_shownStore = m_header.company.mid(2, 2);
        m_shownNumber = nextNumber(m_shownStore);
        Seleciona_Nota(m_shownNumber, QDateTime(m_header.date, QTime(0, 0)), 1, m_shownStore);
        Atualiza_Total_Notas({});
        return;
    }
    const auto text = [&row](const char* f) { return row.value(QString::fromLatin1(f)).toString().trimmed(); };
    const auto amount = [&row](const char* f) { return moneyOf(row.value(QString::fromLatin1(f))); };
    const QString store = text("CODLOJ");
    const QDateTime date = db::toDateTime(row.value(u"DTANFI"_s));
    m_header.company = u"00"_s + store;
    m_header.customer = text("CODCLI");
    m_header.date = date.date();
    m_header.responsible = text("RespCancel");
    m_header.seller = text("CODVEN");
    m_header.nature = text("CODOPE");
    m_header.observation = text("InfAdicional1");
    m_header.freight = salenote::FreightOptionOf(text("InfAdicional4"));
    m_shownNumber = text("NUMNFI");
    m_shownStore = store;
    // The time is cut to midnight to fit the item key. The key must be set before the totals are
    // computed below, since they read the items by it.
    Seleciona_Nota(m_shownNumber, QDateTime(date.date(), QTime(0, 0)), row.value(u"STATUS"_s).toInt(), store);
    // The recalculation at the end replaces most of these with sums over the items. The two
    // substitution amounts are not computed from the lines, so the header's values stay and are
    // written back at the next save.
    m_totals.quantity = amount("QTDITE");
    m_totals.products = amount("VLRTAB");
    m_totals.noteValue = amount("VLRNFI");
    m_totals.icmsBase = amount("BCICMS");
    m_totals.icmsValue = amount("VICMS");
    m_totals.substitutionBase = amount("BCICMSSUB");
    m_totals.substitutionValue = amount("VICMSSUB");
    m_totals.ipi = amount("VTIPI");
    // The stored amounts go through the same text form as typed ones, with four decimals, so
    // opening a note and typing in it share one calculation.
    salenote::TypedAmounts t;
    t.discount = plain(amount("DESCON"));
    t.insurance = plain(amount("VSEGURO"));
    t.otherExpenses = plain(amount("OUT_DESP"));
    t.freight = plain(amount("VFRETE"));
    Atualiza_Total_Notas(t);
}

void SaleNote::Seleciona_Nota(const QString& number, const QDateTime& date, int, const QString& store)
{
    // These three fields are the key that later reads, edits and the save use. Only the lines are
    // read here; the totals stay as they were until Atualiza_Total_Notas runs.
    m_number = number;
    m_date = date;
    m_store = store;
    readItems();
}

SaleNote::Customer SaleNote::RecipientData() { return CustomerData(connection(), m_header.customer); }

SaleNote::Customer SaleNote::CustomerData(QSqlDatabase db, const QString& code)
{
    // An unknown code gives back a customer holding just that code, with the other fields empty.
    Customer c;
    c.code = code;
    const auto r = db::fetchOne(db, u"SELECT Nomcli, Dtacad, End1, Baidados, fon1, fon2, Fax FROM Clientes WHERE Codcli = ?"_s, {code});
    if (!r)
        return c;
    c.name = r->value(0).toString();
    c.since = r->value(1).isNull() ? QDateTime() : db::toDateTime(r->value(1));
    c.address = r->value(2).toString();
    c.district = r->value(3).toString();
    // The slashes are put in even when a number is missing, so three empty numbers give "//".
    c.phones = r->value(4).toString() + u'/' + r->value(5).toString() + u'/' + r->value(6).toString();
    return c;
}

// ------------------------------------------------------------------ totals

void SaleNote::Atualiza_Total_Notas(const salenote::TypedAmounts& t)
{
    // Read again each time, so that a line just written or deleted is in the sums. The sums are
    // then set to zero before the loop, because this method runs many times on the same totals.
    readItems();
    salenote::Totals& n = m_totals;
    const Money hundred = Money::fromUnits(100);
    n.items = int(m_items.size());
    n.quantity = n.products = n.icmsBase = n.icmsValue = n.ipi = n.grossWeight = n.netWeight = Money();
    Money ipiBase;
    for (const QSqlRecord& r : m_items) {
        const Money total = Money::fromDb(r.value(u"PRECOTOTAL"_s));
        const Money icms = Money::fromDb(r.value(u"ICMS"_s));
        const Money ipi = Money::fromDb(r.value(u"IPI"_s));
        const Money ordered = Money::fromDb(r.value(u"Qtdped"_s));
        n.quantity += Money::fromDb(r.value(u"QUANTI"_s));
        n.products += total;
        // A line enters the ICMS base with its whole total, and only when its rate is above zero.
        // With lines of 100.00 at 18% and 50.00 at 0%, the base is 100.00 and the tax 18.00.
        if (icms.isPositive())
            n.icmsBase += total;
        n.icmsValue += total.percent(icms);
        if (ipi.isPositive())
            ipiBase += total;
        n.ipi += total.percent(ipi);
        // Weights are multiplied by the ordered quantity (Qtdped), while the note's quantity adds
        // up QUANTI. PostLine writes the same figure to both.
        n.grossWeight += Money::fromDb(r.value(u"PesoBrutoProduto"_s)).mul(ordered);
        n.netWeight += Money::fromDb(r.value(u"PesoLiquidoProduto"_s)).mul(ordered);
    }
    n.discount = typed(t.discount).round2();
    n.freight = typed(t.freight).round2();
    n.insurance = typed(t.insurance);
    n.otherExpenses = typed(t.otherExpenses);
    // the products total at two decimals, or 1.00 when it is not above zero
    const Money base = n.products.isPositive() ? n.products.round2() : Money::fromUnits(1);
    // The base is never zero, so an empty note can be divided too. With products of 200.00 and a
    // discount of 10.00 this gives 5%.
    n.discountPercent = n.discount.mul(hundred).div(base);
    const Money freightBase = base - n.discount;
    // Freight is a percentage of the products after the discount: 19.00 on 190.00 gives 10%. A
    // discount equal to the products leaves nothing to divide by, and the percentage is then zero.
    n.freightPercent = freightBase.isZero() ? Money() : n.freight.mul(hundred).div(freightBase);
    // IPI is added on top of the products; ICMS is only reported and does not change the note's
    // value.
    n.noteValue = n.insurance + n.products + n.otherExpenses + n.ipi + n.freight - n.discount;
    n.decimals = 2;
}

void SaleNote::Atualiza_Total_Percentual_Notas(const salenote::TypedAmounts& t)
{
    // The opposite direction: the percentages are typed and the amounts follow. Products and IPI
    // are taken from the last Atualiza_Total_Notas, as the items are not read here.
    salenote::Totals& n = m_totals;
    const std::optional<Money> discountPercent = Money::parse(t.discountPercent.trimmed());
    const std::optional<Money> freightPercent = Money::parse(t.freightPercent.trimmed());
    if (discountPercent && freightPercent) {
        n.discountPercent = *discountPercent;
        n.freightPercent = *freightPercent;
        // The discount comes first because the freight is taken on what it leaves: products of
        // 200.00 with 5% and 10% give a discount of 10.00 and a freight of 19.00.
        n.discount = n.products.percent(*discountPercent);
        n.freight = (n.products - n.discount).percent(*freightPercent);
    } else {
        // When either percentage does not parse, both amounts drop to zero, though a percentage
        // that did parse is kept.
        n.discountPercent = discountPercent.value_or(Money());
        n.freightPercent = freightPercent.value_or(Money());
        n.discount = n.freight = Money();
    }
    n.noteValue = n.ipi + n.products + n.freight - n.discount;
    n.decimals = 4;
}

// ------------------------------------------------------------------ save

void SaleNote::audit(const QString& text) { TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_nucleo.GetUserName(), text); }

QString SaleNote::auditText(const QString& prefix, const QString& number) const
{
    // The number is passed in because a new note's number is taken during the save, before
    // m_number holds it.
    return prefix + number + u';' + m_header.date.toString(u"dd/MM/yyyy"_s) + u';' + m_totals.noteValue.format(u"##0.00");
}

// The columns a save writes, insert and update alike, with their values.
QList<QPair<QString, QVariant>> SaleNote::headerValues(const QString& store) const
{
    const salenote::Totals& n = m_totals;
    const QDateTime date(m_header.date, QTime(0, 0));
    // A position outside the list, such as the -1 of an unknown text, is stored as an empty text.
    const QString freight = m_header.freight >= 0 && m_header.freight < salenote::FreightOptions().size()
                                ? salenote::FreightOptions().at(m_header.freight)
                                : QString();
    return {{u"Dtanfi"_s, date},
            {u"Dtaent"_s, date},
            {u"DataMov"_s, QDateTime(m_nucleo.GetServerDate(), QTime(0, 0))},
            {u"Horven"_s, QTime::currentTime().toString(u"hh:mm:ss"_s)},
            {u"Vlrnfi"_s, n.noteValue.toDb()},
            {u"Vlrtab"_s, n.products.toDb()},
            {u"CodCaixa"_s, m_nucleo.parametro().GetCaixa()},
            {u"Codloj"_s, store},
            {u"Codcli"_s, m_header.customer},
            {u"Descon"_s, n.discount.toDb()},
            {u"VFrete"_s, n.freight.toDb()},
            {u"Codven"_s, m_header.seller},
            {u"CODOPE"_s, m_header.nature},
            {u"BcIcms"_s, n.icmsBase.toDb()},
            {u"VICMS"_s, n.icmsValue.toDb()},
            {u"BCICMSSUB"_s, n.substitutionBase.toDb()},
            {u"VICMSSUB"_s, n.substitutionValue.toDb()},
            {u"vtipi"_s, n.ipi.toDecimalString()},   // a text column
            {u"Terminal"_s, m_nucleo.parametro().GetTerminal()},
            {u"Codcai"_s, m_header.seller},
            {u"Acrescimo"_s, n.freight.toDb()},
            {u"InfAdicional1"_s, m_header.observation.left(50)},
            {u"InfAdicional4"_s, freight},
            {u"vseguro"_s, n.insurance.toDecimalString()},   // a text column
            {u"out_desp"_s, n.otherExpenses.toDb()}};
}

void SaleNote::insertHeader(const QString& number, const QString& store)
{
    // Number and responsible go into the insert alone; an update leaves both as they were first
    // written.
    const salenote::HeaderWrite w({{u"Numnfi"_s, number}, {u"RespCancel"_s, m_header.responsible}}, headerValues(store));
    db::exec(connection(),
             u"INSERT INTO Notven (NumeroNF, Tipo, Status, Tipo_Nota, EMITIDO, TROCA, Cupom, Cancelado, TipNatureza, Transferencia, "
             "Replicado, TIPOCONTA, "_s
                 + w.columnList() + u") VALUES ('', '1', 1, 'N', '0', 0, 0, 0, 'VENDA', 0, 0, 0, "_s + w.marks() + u')',
             w.values);
}

void SaleNote::updateHeader(const QString& store)
{
    const QDateTime date(m_header.date, QTime(0, 0));
    const salenote::HeaderWrite w({}, headerValues(store));
    // The new date and store are in the SET part, while the WHERE part binds the old key still
    // held in the members. Salvar may therefore select the new key only after this method. No row
    // hit means the note is no longer under that key; the exception leaves Salvar before its
    // commit.
    if (db::execAffected(connection(), u"UPDATE Notven SET NumeroNF = '', "_s + w.sets() + u" WHERE "_s + kHeaderKey,
                         w.values + QVariantList{m_number, m_store, m_date})
        == 0)
        throw std::runtime_error(("Nota de venda não encontrada: " + m_number + u' ' + m_store).toStdString());
    // the items, and the payment lines and instalments already keyed, go with
    // the note to its new date and store
    db::exec(connection(), u"UPDATE Iteven SET DTASAI = ?, Codloj = ? WHERE "_s + kItemKey, {date, store, m_number, m_store, m_date});
    // The payment lines and receivables are moved by the same old key. Left behind, they would no
    // longer be found under the note's new date or store.
    db::exec(connection(),
             u"UPDATE Notven3 SET Dtanfi = ?, Codloj = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"_s,
             {date, store, m_number, m_store, m_date});
    db::exec(connection(),
             u"UPDATE tbContasReceber SET Dtanfi = ?, Codloj = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"_s,
             {date, store, m_number, m_store, m_date});
}

// Company, customer and nature are checked in this order, and the first one missing ends the save
// before anything is written. The header and its audit entry are then written, and the payments
// are compared last, as a warning that does not undo the save.
salenote::SaveResult SaleNote::Salvar()
{
    m_paymentToAdjust = false;
    if (m_header.company.trimmed().isEmpty()) {
        prompts::error(salenote::texts::NoCompany);
        return salenote::SaveResult::NoCompany;
    }
    if (m_header.customer.trimmed().isEmpty()) {
        prompts::error(salenote::texts::NoCustomer);
        return salenote::SaveResult::NoCustomer;
    }
    if (m_header.nature.trimmed().isEmpty()) {
        prompts::error(salenote::texts::NoNature);
        return salenote::SaveResult::NoNature;
    }
    const QString store = m_header.company.mid(2, 2);
    QString number = m_number;
    // The number the user saw, kept only for a new note whose store is still the one it was
    // proposed for. Otherwise it stays empty and no change of number is announced.
    const QString shown = m_mode == 0 && m_shownStore == store ? m_shownNumber : QString();
    {
        db::Transaction t(connection());
        if (m_mode == 0) {
            number = takeNumber(store);
            insertHeader(number, store);
            audit(auditText(u"Ins. Nota de Venda: "_s, number));
        } else {
            updateHeader(store);
            audit(auditText(u"Alt. Nota de Venda: "_s, number));
        }
        t.commit();
    }
    // From here on the note exists, so a second save updates it instead of inserting it again.
    m_mode = 1;
    m_shownNumber = number;
    m_shownStore = store;
    // Takes over the new key. The payment check below depends on it, because the update has
    // already moved the payment lines to that date and store.
    Seleciona_Nota(number, QDateTime(m_header.date, QTime(0, 0)), 1, store);
    // Shown after the commit, so the transaction does not stay open while the user reads the
    // message.
    if (!shown.isEmpty() && shown != number)
        prompts::info(salenote::texts::Renumbered(shown, number));
    const Money paid = m_venda.GetDocumentNetPaid(m_store, m_number, m_date);
    // Both sides are rounded to cents first, so a note value of 100.004 agrees with 100.00 paid.
    if (m_totals.noteValue.round2() != paid.round2()) {
        prompts::warning(salenote::texts::PaidDiffers);
        m_paymentToAdjust = true;
    }
    return salenote::SaveResult::Saved;
}

bool SaleNote::NeedsPayment()
{
    // Asks about the note under the current key; no payment form found means that the payment is
    // still to be keyed.
    QString form;
    m_venda.GetDocumentPaymentForm(m_store, m_number, m_date, form);
    return form.isEmpty();
}

// ------------------------------------------------------------------ item lines

void SaleNote::readItems()
{
    // The weights come from the product of the line's code; the sizes of a
    // product share that code, so it is looked up once per line.
    m_items = db::fetchAll(connection(),
                           u"SELECT i.*, (SELECT MAX(p.PesoBruto) FROM Prodto p WHERE p.Cod_Produto = i.codigopadrao) AS PesoBrutoProduto, "
                           "(SELECT MAX(p.PesoLiquido) FROM Prodto p WHERE p.Cod_Produto = i.codigopadrao) AS PesoLiquidoProduto "
                           "FROM Iteven i WHERE i.Numnfi = ? AND i.Codloj = ? AND i.Status = 1 AND i.DTASAI = ? ORDER BY i.ITENS"_s,
                           {m_number, m_store, m_date});
    // Keeps the current line inside the list. With the last of three lines current (2) and one
    // line gone, it becomes 1; an empty list gives -1, and the first line becomes current once
    // there are lines again.
    if (m_currentLine >= m_items.size())
        m_currentLine = int(m_items.size()) - 1;
    if (m_currentLine < 0 && !m_items.isEmpty())
        m_currentLine = 0;
}

void SaleNote::Ativa_Consulta_ItensNotas(const salenote::TypedAmounts& typed)
{
    Atualiza_Total_Notas(typed);   // reads the items
    if (!m_rememberedLine.isEmpty())
        for (const QSqlRecord& r : m_items)
            if (r.value(u"CODLIN"_s).toString() == m_rememberedLine) {
                m_currentLine = int(m_items.size()) - 1;
                break;
            }
}

void SaleNote::SetCurrentLine(int row)
{
    if (row >= 0 && row < m_items.size()) {
        // A row outside the list changes nothing. The line's code is remembered beside its
        // position, since positions shift when lines are deleted.
        m_currentLine = row;
        m_rememberedLine = m_items.at(row).value(u"CODLIN"_s).toString();
    }
}

bool SaleNote::PostLine(const salenote::LineEdit& l, const salenote::TypedAmounts& typed)
{
    // An edit without a product code writes no line and returns false, but the totals are still
    // recalculated with the typed amounts. A written line stores the same quantity and price as
    // ordered and as sold, and their product as its total: 3 at 2.50 gives 7.50.
    bool written = false;
    if (!l.productCode.trimmed().isEmpty()) {
        db::exec(connection(),
                 u"UPDATE Iteven SET Qtdped = ?, QUANTI = ?, Prcped = ?, PRCVEN = ?, UND = Undped, PrecoTotal = ?, Icms = ?, IPI = ? "
                 "WHERE "_s + kItemKey + u" AND ITENS = ?"_s,
                 {l.quantity.toDb(), l.quantity.toDb(), l.price.toDb(), l.price.toDb(), l.quantity.mul(l.price).toDb(), l.icms.toDb(),
                  l.ipi.toDb(), m_number, m_store, m_date, itemnumber::toDb(l.item)});
        written = true;
    }
    Atualiza_Total_Notas(typed);
    return written;
}

bool SaleNote::DeleteLines(const QList<int>& items, const salenote::TypedAmounts& typed)
{
    if (items.isEmpty())
        return false;
    if (!salenote::ConfirmLinesDeleted(salenote::texts::DeleteQuestion))
        return false;
    {
        // The chosen lines go together or not at all. The renumbering follows in a transaction of
        // its own, after this commit.
        db::Transaction t(connection());
        db::Prepared del(connection(), u"DELETE FROM Iteven WHERE "_s + kItemKey + u" AND ITENS = ?"_s);
        for (int item : items) {
            // The cached list still holds the lines being deleted, so their codes can be looked up
            // here. With several lines, the code of the last one stays remembered.
            for (const QSqlRecord& r : m_items)
                if (itemnumber::fromDb(r.value(u"ITENS"_s)) == item)
                    m_rememberedLine = r.value(u"CODLIN"_s).toString();
            del.exec(QVariantList{m_number, m_store, m_date, itemnumber::toDb(item)});
        }
        t.commit();
    }
    Reordena_Numeracao_Item();
    Atualiza_Total_Notas(typed);
    return true;
}

void SaleNote::Reordena_Numeracao_Item()
{
    // The renumbering relies on this fresh list being sorted by item number.
    readItems();
    {
        // ascending, each new number not above the old one: no two lines
        // ever share a number on the way
        db::Transaction t(connection());
        db::Prepared renumber(connection(), u"UPDATE Iteven SET ITENS = ? WHERE "_s + kItemKey + u" AND ITENS = ?"_s);
        int k = 0;
        for (const QSqlRecord& r : m_items) {
            const int present = itemnumber::fromDb(r.value(u"ITENS"_s));
            // The counter moves on for every line, but only a line whose number differs is
            // written: 1, 3, 4 becomes 1, 2, 3 with two updates.
            if (++k != present)
                renumber.exec(QVariantList{itemnumber::toDb(k), m_number, m_store, m_date, itemnumber::toDb(present)});
        }
        t.commit();
    }
    // The cached lines still carry the old numbers, and later edits find a line by its number, so
    // the list is read again.
    readItems();
}

int SaleNote::FindItem(const QString& item) const { return salenote::LineWithItem(m_items, item); }

int SaleNote::FindBarcode(const QString& code) const
{
    // The typed code loses its outer spaces and must then equal CODPRD in full, case included; the
    // first such line is taken, or -1.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).value(u"CODPRD"_s).toString() == code.trimmed())
            return i;
    return -1;
}

int SaleNote::FindDescription(const QString& text) const { return salenote::LineWithDescription(m_items, text); }

// Product codes and barcodes are looked up in the same column.
int SaleNote::FindProduct(const QString& productCode) const { return FindBarcode(productCode); }
