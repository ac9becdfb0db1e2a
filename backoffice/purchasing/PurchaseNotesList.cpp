/*
 * Builds and runs the queries behind the list of purchase notes and the search dialog, and keeps
 * the cursor on one note from one query to the next. The filter values and the last note's key sit
 * in one FilterState that lists share by default; callers change it and then run
 * Ativa_Consulta_Notas, which rebuilds the rows from it. Open, Ordena_Lista and PickSearchResult
 * all end in that query. Conditions are added as text with positional placeholders, so the bound
 * values must be appended in the same order.
 */
#include "backoffice/purchasing/PurchaseNotesList.h"

#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/sales/SaleNotesList.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TextRoutines.h"

using namespace Qt::StringLiterals;

namespace purchaselist {

namespace {

using salenotes::SortOrder;

// Each entry pairs a column position with the same order written twice: the clause is what
// OrderByClause returns, the keys are what the query sorts by. A change to one has to be made in
// the other. The "t:" prefix stands on the name columns and not on numbers or dates.
const QList<SortOrder>& sortOrders()
{
    static const QList<SortOrder> orders{
        {0, "Order by P1.Numnfi,Fantasia,F.Razsoc,P1.Dtanfi", {"P1.Numnfi", "t:E.Nomfan", "t:F.Razsoc", "P1.Dtanfi"}},
        {2, "Order by F.Razsoc,P1.Dtanfi,P1.Numnfi,Fantasia", {"t:F.Razsoc", "P1.Dtanfi", "P1.Numnfi", "t:E.Nomfan"}},
        {3, "Order by P1.Numnfi,P1.Dtanfi,F.Razsoc,Fantasia", {"P1.Numnfi", "P1.Dtanfi", "t:F.Razsoc", "t:E.Nomfan"}},
        {4, "Order by P1.Dtanfi,P1.Numnfi,E.Razsoc,F.Razsoc", {"P1.Dtanfi", "P1.Numnfi", "t:E.Razsoc", "t:F.Razsoc"}},
        {5, "Order by P1.Dtaent,P1.Numnfi,E.Razsoc,F.Razsoc", {"P1.Dtaent", "P1.Numnfi", "t:E.Razsoc", "t:F.Razsoc"}},
        {6, "Order by N.Natureza,P1.Dtanfi,P1.Numnfi,Fantasia,F.Razsoc",
         {"t:N.Natureza", "P1.Dtanfi", "P1.Numnfi", "t:E.Nomfan", "t:F.Razsoc"}},
        {-1, "Order by Fantasia,P1.Numnfi,P1.Dtanfi,F.Razsoc", {"t:E.Nomfan", "P1.Numnfi", "P1.Dtanfi", "t:F.Razsoc"}},
    };
    return orders;
}

const SortOrder& sortOrderOf(int column) { return salenotes::SortOrderOf(sortOrders(), column); }

// Store codes in Notven are shorter than in Empresas: "01" finds company "0001". The inner join
// drops a note whose store has no company, while the outer join keeps one whose supplier is not
// registered.
const QString kJoins = u" FROM Notven P1 INNER JOIN Empresas E ON ('00' || P1.Codloj = E.Codemp) "
                       "LEFT OUTER JOIN tbDistribuidor F ON (P1.Codcli = F.Codforn) "_s;

} // namespace

FilterState& FilterState::instance()
{
    static FilterState s;
    return s;
}

QString FilterIndicator(bool on) { return salenotes::FilterIndicator(on); }

QString OrderByClause(int column) { return QString::fromLatin1(sortOrderOf(column).clause); }

// Only a reference to the state is kept, so a state passed in must outlive the list.
PurchaseNotesList::PurchaseNotesList(TNucleo& nucleo, FilterState& state) : m_nucleo(nucleo), m_state(state) {}

QStringList PurchaseNotesList::HelpLines()
{
    return {u"INS  - Inserir"_s, u"DEL - Excluir"_s,
            u"F2 - Editar   F3 - Relatório   F4 - Confirmar   F5 - Pesquisa   F7 - Reimpressão   F8 - Check-in   F9 - XML   F10 - Estornar"_s};
}

// The last note's key is deliberately left out of the reset, so the cursor can return to that note
// if it lies in the month. The price option is reset in the clothing edition only; elsewhere it
// keeps its value between showings.
void PurchaseNotesList::Open(const QDate& today)
{
    m_state.from = textroutines::FirstDayOfMonthText(today, false);
    m_state.to = textroutines::LastDayOfMonthText(today, false);
    m_state.supplier.clear();
    m_state.company.clear();
    m_state.confirmedOnly = m_state.pendingOnly = m_state.cancelledOnly = false;
    m_state.byEntryDate = true;
    m_state.sortColumn = 4;
    m_state.titleColumn = 0;
    m_state.filterOn = true;
    if (purchase::ClothingEdition())
        m_state.alterPriceAllStores = false;
    Ativa_Consulta_Notas();
}

void PurchaseNotesList::Ativa_Consulta_Notas()
{
    // A named local, so it lives until the method returns and spans the whole query.
    const salenotes::WaitNotice wait;
    // Cleared before the period is checked, so the early return cannot leave rows of an earlier
    // filter behind.
    m_rows = RowSet();
    const auto period = salenotes::ListPeriod(m_state.from, m_state.to);
    if (!period)
        return;
    const auto [from, to] = *period;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    // the clothing edition lists by issue date, shows the nature's CFOP and
    // adds the lines' total at sale prices
    const bool clothing = purchase::ClothingEdition();
    const QString dateColumn = m_state.byEntryDate || clothing ? u"P1.Dtanfi"_s : u"P1.Dtaent"_s;
    // Shared by the subselects on the note's lines; a line belongs to a note only when number,
    // store, status and date all agree.
    const QString lines = u"FROM Iteven I WHERE I.Numnfi = P1.Numnfi AND I.Codloj = P1.Codloj AND I.Status = P1.Status "
                          "AND I.Dtasai = P1.Dtanfi"_s;
    // The clothing edition takes Natureza from the note itself, but the join to Natureza must stay
    // for it too, because sort column 6 orders by N.Natureza.
    QString sql = u"SELECT P1.*, E.Nomfan AS fantasia, "_s + (clothing ? u"P1.Codope AS Natureza"_s : u"N.Natureza"_s)
                  + u", E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, T.Nomabv, "
                    "F.IdConta AS IDConta, (CASE WHEN P1.Cupom = 1 THEN P1.DataMov ELSE NULL END) AS DtConfirmacao, "
                    "(SELECT SUM(I.Quanti) "_s
                  + lines + u") AS Qtd"_s
                  + (clothing ? u", (SELECT SUM(I.Prcven * I.Quanti / 10000) "_s + lines + u") AS PrcVenTot"_s : QString())
                  + kJoins
                  + u"LEFT OUTER JOIN tbFuncionarios T ON (P1.Codven = T.Codfun) "
                    "LEFT OUTER JOIN Natureza N ON (P1.Codope = N.Cfop) WHERE "_s
                  + dateColumn + u" >= ? AND "_s + dateColumn + u" < ?"_s;
    // the whole of the last day
    QVariantList params{from.startOfDay(), to.addDays(1).startOfDay()};
    // Added only for a typed text: a condition on F.Razsoc would also drop the notes without a
    // registered supplier.
    if (!m_state.supplier.isEmpty()) {
        sql += u" AND "_s + x.ciLike(u"F.Razsoc"_s, u"?"_s);
        params << u"%"_s + m_state.supplier + u"%"_s;
    }
    sql += u" AND E.Codemp LIKE ? ESCAPE '\\' AND P1.Status = 3"_s;
    params << u"%"_s + m_state.company + u"%"_s;
    if (m_state.cancelledOnly)
        sql += u" AND P1.Cancelado = 1"_s;
    // Confirmed and pending together cancel each other out and add no condition; the cancelled
    // condition above applies independently of both.
    if (m_state.confirmedOnly && !m_state.pendingOnly)
        sql += u" AND P1.Cupom = 1"_s;
    // A null Cupom counts as pending, like 0.
    if (m_state.pendingOnly && !m_state.confirmedOnly)
        sql += u" AND (P1.Cupom = 0 OR P1.Cupom IS NULL)"_s;
    sql += salenotes::OrderBySql(x, sortOrderOf(m_state.sortColumn).keys);
    m_rows.rows = db::fetchAll(d, sql, params);
    // The first row is the fallback: Locate moves the cursor only when it finds the key.
    m_rows.first();
    Locate(m_state.lastNumber, salenotes::DateOfText(m_state.lastDate), m_state.lastStore);
}

bool PurchaseNotesList::Locate(const QString& number, const QDate& date, const QString& store)
{
    salenotes::NoteKey key;
    key.lastNumber = number;
    key.lastDate = salenotes::DateText(date);
    key.lastStore = store;
    const int r = key.rowIn(m_rows.rows);
    if (r < 0)
        return false;
    m_rows.current = r;
    return true;
}

// The cursor returns to the last key kept, not to the row it stands on, unless KeepCurrentKey ran
// before.
void PurchaseNotesList::Ordena_Lista(int column)
{
    m_state.sortColumn = column;
    Ativa_Consulta_Notas();
}

// A position outside the rows is ignored and the cursor stays where it is.
void PurchaseNotesList::setCurrent(int row)
{
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

// With no current row the key kept earlier remains.
void PurchaseNotesList::KeepCurrentKey()
{
    if (const QSqlRecord* r = m_rows.row())
        m_state.keep(*r);
}

QString SearchResult::Summary() const
{
    return u"Registros Encontrados: "_s + QString::number(rows.size()) + u" - "_s + u"Total: "_s
        + Money::fromRaw(totalRaw).format(u"###,###,##0.00");
}

SearchResult SearchNotes(TNucleo& nucleo, const QString& invoice, const QDate& from, const QString& supplier)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QDate start = from.isValid() ? from : QDate(1900, 1, 1);
    SearchResult out;
    out.rows = db::fetchAll(d,
                            u"SELECT E.Razsoc AS Empresa, F.Razsoc AS Fornecedor, P1.NumeroNF, P1.Numnfi, P1.Vlrnfi, P1.Dtanfi, P1.Codloj, "
                            "P1.Status"_s
                                + kJoins + u"WHERE P1.Dtanfi >= ? AND "_s + x.ciLike(u"F.Razsoc"_s, u"?"_s)
                                + u" AND P1.Status = 3 AND COALESCE(P1.NumeroNF, '') LIKE ? ESCAPE '\\' ORDER BY P1.Dtanfi, P1.Numnfi, "_s
                                + x.ciOrder(u"E.Razsoc"_s) + u", "_s + x.ciOrder(u"F.Razsoc"_s),
                            {start.startOfDay(), u"%"_s + supplier + u"%"_s, u"%"_s + invoice + u"%"_s});
    Money total;
    // A note without a value still counts among the records found but adds nothing to the total.
    for (const QSqlRecord& r : out.rows)
        if (!r.value(u"Vlrnfi"_s).isNull())
            total += Money::fromDb(r.value(u"Vlrnfi"_s));
    out.totalRaw = total.raw();
    return out;
}

// The key must be set before the query runs, because the query ends by locating it. A period with
// the same first and last day still covers that whole day, since the query's upper bound is the
// start of the day after.
void PickSearchResult(PurchaseNotesList& list, const QSqlRecord& result)
{
    FilterState& s = list.state();
    const QDate day = db::toDate(result.value(u"Dtanfi"_s));
    s.from = s.to = salenotes::DateText(day);
    s.supplier.clear();
    s.company.clear();
    s.lastNumber = result.value(u"Numnfi"_s).toString();
    s.lastStore = result.value(u"Codloj"_s).toString();
    s.lastDate = salenotes::DateText(day);
    list.Ativa_Consulta_Notas();
}

} // namespace purchaselist
