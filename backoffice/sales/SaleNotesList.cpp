/*
 * Runs the sale-notes list and prints it. The values in FilterState become a bound query, the rows
 * land in m_rows, and the cursor goes back to the note whose key was kept. A change of period,
 * filter or sort takes effect only through Ativa_Consulta_NotasdeVenda, which reads the state
 * afresh. The date, sort and key helpers work on plain values, and the search and filter dialogs
 * share the date ones. The report does no query: it draws and totals the rows it is handed.
 */
#include "backoffice/sales/SaleNotesList.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TextRoutines.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {

// The sort orders (text columns ordered without regard to case and
// accents, flags with null as 0 so both engines put them alike).
const QList<SortOrder>& sortOrders()
{
    // Each entry holds its order twice: the clause is only the text given out by OrderByClause,
    // while the keys build the SQL, so a change must be made in both. The entry for column 0 has
    // to stay last, as SortOrderOf falls back to the last one.
    static const QList<SortOrder> orders{
        {1, "Order by P1.Dtanfi,P1.Numnfi,E.Razsoc,C.Nomcli", {"P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc", "t:C.Nomcli"}},
        {2, "Order by P1.Codope,P1.Dtanfi,P1.Numnfi", {"P1.Codope", "P1.Dtanfi", "P1.Numnfi"}},
        {3, "Order by E.Razsoc,P1.Dtanfi,P1.Numnfi,C.Nomcli", {"t:E.Razsoc", "P1.Dtanfi", "P1.Numnfi", "t:C.Nomcli"}},
        {4, "Order by C.Nomcli,P1.Dtanfi,P1.Numnfi,E.Razsoc", {"t:C.Nomcli", "P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc"}},
        {5, "Order by P1.Vlrnfi,P1.Dtanfi,P1.Numnfi,E.Razsoc,C.Nomcli",
         {"P1.Vlrnfi", "P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc", "t:C.Nomcli"}},
        {6, "Order by P1.Cancelado,P1.Cupom,P1.Dtanfi,P1.Numnfi,E.Razsoc,C.Nomcli",
         {"f:P1.Cancelado", "f:P1.Cupom", "P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc", "t:C.Nomcli"}},
        {7, "Order by P1.Cupom,P1.Cancelado,P1.Dtanfi,P1.Numnfi,E.Razsoc,C.Nomcli",
         {"f:P1.Cupom", "f:P1.Cancelado", "P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc", "t:C.Nomcli"}},
        {0, "Order by P1.Numnfi,P1.Dtanfi,E.Razsoc,C.Nomcli", {"P1.Numnfi", "P1.Dtanfi", "t:E.Razsoc", "t:C.Nomcli"}},
    };
    return orders;
}

const SortOrder& sortOrderOf(int column) { return SortOrderOf(sortOrders(), column); }

bool flag(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

QString money(const QVariant& v) { return (v.isNull() ? Money() : Money::fromDb(v)).format(u"###,###,##0.00"); }

// Null counts as zero, so a note without the value does not disturb the totals.
Money amount(const QSqlRecord& row, const QString& field)
{
    const QVariant v = row.value(field);
    return v.isNull() ? Money() : Money::fromDb(v);
}

} // namespace

FilterState& FilterState::instance()
{
    // One object for the whole run: the list, the search and the filter hold references to it by
    // default, so a value set by one is seen by the others at once.
    static FilterState s;
    return s;
}

void NoteKey::keep(const QSqlRecord& row)
{
    lastNumber = row.value(u"Numnfi"_s).toString();
    lastStore = row.value(u"Codloj"_s).toString();
    lastDate = DateText(db::toDate(row.value(u"Dtanfi"_s)));
}

int NoteKey::rowIn(const QList<QSqlRecord>& rows) const
{
    for (int r = 0; r < rows.size(); ++r) {
        const QSqlRecord& row = rows.at(r);
        // All three parts must agree. The date is compared as day text, so a time stored with it
        // plays no part.
        if (row.value(u"Numnfi"_s).toString() == lastNumber && row.value(u"Codloj"_s).toString() == lastStore
            && DateText(db::toDate(row.value(u"Dtanfi"_s))) == lastDate)
            return r;
    }
    return -1;
}

const SortOrder& SortOrderOf(const QList<SortOrder>& orders, int column)
{
    for (const SortOrder& o : orders)
        if (o.column == column)
            return o;
    // The table must not be empty, since last() needs an entry to return.
    return orders.last();
}

WaitNotice::WaitNotice() { prompts::responder().showWait(u"Aguarde..."_s); }

WaitNotice::~WaitNotice() { prompts::responder().closeWait(); }

std::optional<std::pair<QDate, QDate>> ListPeriod(const QString& from, const QString& to)
{
    // Only unreadable dates are refused. A start after the end passes, and the list's query then
    // finds no rows.
    const QDate start = DateOfText(from), end = DateOfText(to);
    if (!start.isValid() || !end.isValid()) {
        prompts::warning(u"Data Inválida !!!"_s);
        return std::nullopt;
    }
    return std::pair{start, end};
}

QString FilterIndicator(bool on) { return on ? u"F6 - Filtro (Ativado)"_s : u"F6 - Filtro (Desativado)"_s; }

QString OrderByClause(int column) { return QString::fromLatin1(sortOrderOf(column).clause); }

QString OrderBySql(const db::Dialect& x, const QList<const char*>& keys)
{
    QStringList out;
    // "t:E.Razsoc" reaches ciOrder as "E.Razsoc", "f:P1.Cupom" becomes "coalesce(P1.Cupom, 0)" and
    // "P1.Numnfi" goes in as it is. Keys are pasted into the SQL and not bound, so they must be
    // fixed texts of the program, not typed input.
    for (const char* k : keys) {
        const QString key = QString::fromLatin1(k);
        if (key.startsWith(u"t:"_s))
            out << x.ciOrder(key.mid(2));
        else if (key.startsWith(u"f:"_s))
            out << u"coalesce("_s + key.mid(2) + u", 0)"_s;
        else
            out << key;
    }
    return u" ORDER BY "_s + out.join(u", "_s);
}

QDate DateOfText(const QString& text)
{
    const QString t = text.trimmed();
    // Day first wins whenever it can be read: "05/04/2024" is 5 April. "12/31/2050" has no month
    // 31, so it falls to the second format and gives 31 December 2050.
    QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t, u"MM/dd/yyyy"_s);
    return d;
}

QString DateText(const QDate& d) { return d.toString(u"dd/MM/yyyy"_s); }

QString StatusLabel(const QSqlRecord& row)
{
    // Cancelled is tested first, so a note that was confirmed and later cancelled shows "CANC.".
    if (flag(row.value(u"Cancelado"_s)))
        return u"CANC."_s;
    if (flag(row.value(u"Cupom"_s)))
        return u"CONF."_s;
    return u"PEND."_s;
}

SaleNotesList::SaleNotesList(TNucleo& nucleo, FilterState& state) : m_nucleo(nucleo), m_state(state) {}

QStringList SaleNotesList::HelpLines()
{
    return {u"INS - Inserir    F2 - Editar  F3 - Gerar Relatório  F4 - Confirmar   F5 - Pesquisa   F7 - Pagamento"_s,
            u"DEL - Cancelar  F8 - Reimpressão   F9 - Local de Entrega   F10 - Estornar Venda   F11 - Ajustar Convênio"_s};
}

void SaleNotesList::Open(const QDate& today)
{
    // The last note key is left alone here, so on reopening the cursor still returns to that note
    // if it falls in the month.
    m_state.from = textroutines::FirstDayOfMonthText(today, false);
    m_state.to = textroutines::LastDayOfMonthText(today, false);
    m_state.customer.clear();
    m_state.company.clear();
    m_state.cfop.clear();
    m_state.sortColumn = 1;
    m_state.filterOn = true;
    Ativa_Consulta_NotasdeVenda();
}

void SaleNotesList::Ativa_Consulta_NotasdeVenda()
{
    // Must be a named object: the notice stays until the method ends, by the early return or an
    // exception too.
    const WaitNotice wait;
    m_rows = RowSet();
    const auto period = ListPeriod(m_state.from, m_state.to);
    if (!period)
        return;
    // The end is exclusive. For 01/05/2024 to 31/05/2024 the query takes dates from 1 May 00:00 up
    // to, not including, 1 June 00:00, so a note late on the 31st is kept.
    const auto [from, to] = *period;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    // The store code gets "00" in front to match the company code: store "01" joins company
    // "0001". This join is an inner one, so a note whose store has no company drops out, while one
    // without customer or seller stays with those names null.
    QString sql = u"SELECT E.Nomfan AS Empresa, C.Nomcli AS Cliente, P1.*, F.Nomabv AS Nomven FROM Notven P1 "
                  u"INNER JOIN Empresas E ON ('00' || P1.Codloj = E.Codemp) "
                  u"LEFT OUTER JOIN Clientes C ON (P1.Codcli = C.Codcli) "
                  u"LEFT OUTER JOIN tbFuncionarios F ON (P1.Codven = F.Codfun) "
                  u"WHERE P1.Dtanfi >= ? AND P1.Dtanfi < ? AND P1.Status = 1"_s;
    // the whole of the last day
    QVariantList params{from.startOfDay(), to.addDays(1).startOfDay()};
    // Condition and value are added together, which keeps the placeholders in step with params
    // after the two dates. The condition goes into the SQL as it is; only the text is bound.
    const auto like = [&](const QString& text, const QString& condition) {
        if (text.isEmpty())
            return;
        sql += u" AND ("_s + condition + u")"_s;
        params << db::likeContains(text);   // the text as typed: its % and _ are no wildcards
    };
    like(m_state.customer, x.ciLike(u"C.Nomcli"_s, u"?"_s));
    like(m_state.company, x.ciLike(u"E.Nomfan"_s, u"?"_s));
    like(m_state.cfop, x.like(u"P1.Codope"_s, u"?"_s));
    sql += OrderBySql(x, sortOrderOf(m_state.sortColumn).keys);
    m_rows.rows = db::fetchAll(d, sql, params);
    m_rows.first();
    // Looked up after sorting, because the note may sit on another row than before. With no match
    // the cursor stays where first() put it.
    if (const int r = m_state.rowIn(m_rows.rows); r >= 0)
        m_rows.current = r;
}

void SaleNotesList::Ordena_Lista(int column)
{
    // Sorting is done by the database, so a new order runs the whole query again with the same
    // filters.
    m_state.sortColumn = column;
    Ativa_Consulta_NotasdeVenda();
}

void SaleNotesList::setCurrent(int row)
{
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

void SaleNotesList::keepKeyOf(const QSqlRecord& row) { m_state.keep(row); }

void SaleNotesList::KeepCurrentKey()
{
    if (const QSqlRecord* r = m_rows.row())
        keepKeyOf(*r);
}

void SaleNotesList::KeepLastRowKey()
{
    // Last in the order now shown: the latest date under sort 1, the highest value under sort 5.
    if (!m_rows.isEmpty())
        keepKeyOf(m_rows.rows.last());
}

bool SaleNotesList::CurrentIsClosed() const
{
    const QSqlRecord* r = m_rows.row();
    // An empty list has no current row and answers false.
    return r && (flag(r->value(u"Cupom"_s)) || flag(r->value(u"Cancelado"_s)));
}

report::Document TfrmrelNotasdeVendaGeral::Build(const QList<QSqlRecord>& rows, const QDateTime& printed) const
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = title;
    const report::TextStyle plain;
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    const report::TextStyle centred = report::textStyle(12, true, report::Align::Center);
    // This heading callback captures by reference and uses the report's own title, company and
    // period texts, which the caller sets before Build; the period is only printed and does not
    // select rows.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 120, 5}, companyName, bold);
        p.text({150, top, 50, 5}, u"Página {PAGE}"_s, right);
        p.text({150, top + 5, 50, 5}, printed.toString(u"dd/MM/yyyy"_s), right);
        p.text({10, top + 10, 190, 7}, title, centred);
        p.text({10, top + 17, 190, 5}, u"Período: "_s + periodStart + u" à "_s + periodEnd, report::textStyle(8, false, report::Align::Center));
        const double h = top + 24;
        p.text({10, h, 36, 5}, u"Pedido"_s, bold);
        p.text({47, h, 48, 5}, u"Destinatário"_s, bold);
        p.text({95, h, 22, 5}, u"Produtos"_s, boldRight);
        p.text({117, h, 22, 5}, u"Desconto"_s, boldRight);
        p.text({139, h, 24, 5}, u"Valor Nota"_s, boldRight);
        p.text({165, h, 12, 5}, u"Status"_s, bold);
        p.text({177, h, 23, 5}, u"Responsável"_s, bold);
        p.line({10, h + 5.5}, {200, h + 5.5});
        // Leaves room for what was drawn: captions at 24, their rule at 29.5, then a gap of 1.5.
        return 31.0;
    });
    Money gross, discount, value, quantity;
    double y = 0;
    for (const QSqlRecord& r : rows) {
        // The page and y both come from place, so it has to be called before anything of the row
        // is drawn.
        report::Page& p = flow.place(5, y);
        p.text({10, y, 36, 5}, r.value(u"Numnfi"_s).toString() + u" - "_s + DateText(db::toDate(r.value(u"Dtanfi"_s))), plain);
        p.text({47, y, 48, 5}, r.value(u"Cliente"_s).toString(), plain);
        p.text({95, y, 22, 5}, money(r.value(u"Vlrtab"_s)), right);
        p.text({117, y, 22, 5}, money(r.value(u"Descon"_s)), right);
        p.text({139, y, 24, 5}, money(r.value(u"Vlrnfi"_s)), right);
        p.text({165, y, 12, 5}, StatusLabel(r), plain);
        p.text({177, y, 23, 5}, r.value(u"RespCancel"_s).toString(), plain);
        // Every row passed in is added, cancelled notes included.
        gross += amount(r, u"Vlrtab"_s);
        discount += amount(r, u"Descon"_s);
        value += amount(r, u"Vlrnfi"_s);
        // a note's quantity: Qtd where the rows carry it, else its item quantity Qtdite
        quantity += amount(r, r.indexOf(u"Qtd"_s) >= 0 ? u"Qtd"_s : u"Qtdite"_s);
    }
    report::Page& s = flow.place(7, y);
    s.line({95, y + 0.5}, {200, y + 0.5});
    // Quantities show up to three decimals and only those needed, unlike the money totals with
    // their fixed two.
    s.text({10, y + 1.5, 40, 5}, quantity.format(u"###,###,##0.###"), bold);
    s.text({95, y + 1.5, 22, 5}, gross.format(u"###,###,##0.00"), boldRight);
    s.text({117, y + 1.5, 22, 5}, discount.format(u"###,###,##0.00"), boldRight);
    s.text({139, y + 1.5, 24, 5}, value.format(u"###,###,##0.00"), boldRight);
    return doc;
}

} // namespace salenotes
