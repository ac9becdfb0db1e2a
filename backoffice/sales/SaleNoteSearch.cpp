/*
 * Holds the logic of two dialogs over the one FilterState that the notes list queries with. The
 * search fills m_rows from its own query, and Choose turns the picked row into a one-day period
 * plus the last note key. The filter works on its own copies: Load takes them from the state, the
 * SetBy calls change them and Ok writes them back. Neither reloads the list, so new values show
 * only when its query runs again.
 */
#include "backoffice/sales/SaleNoteSearch.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {
const QString kEarliest = u"01/01/1900"_s;
const QString kLatest = u"31/12/2050"_s;
} // namespace

SaleNoteSearch::SaleNoteSearch(TNucleo& nucleo, FilterState& state) : m_nucleo(nucleo), m_state(state) {}

QString SaleNoteSearch::ObservationCaption()
{
    return m_nucleo.parametro().GetGeralProdutoTipoCadastro() == 2 ? u"RPD"_s : u"OBSERVAÇÃO"_s;
}

bool SaleNoteSearch::CheckDate(const QString& text)
{
    // A blank text passes because Search puts kEarliest in its place.
    if (text.trimmed().isEmpty() || DateOfText(text).isValid())
        return true;
    prompts::warning(u"Data Inválida !!!"_s);
    return false;
}

int SaleNoteSearch::Search(const QString& number, const QString& dateText, const QString& company, const QString& observation)
{
    // Emptied before the date is read, so a refused date leaves no old rows for Choose to pick.
    m_rows = RowSet();
    const QDate from = DateOfText(dateText.trimmed().isEmpty() ? kEarliest : dateText);
    if (!from.isValid()) {
        prompts::warning(u"Data Inválida !!!"_s);
        return 0;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    // each text anywhere, as typed: its % and _ are no wildcards
    const auto wrap = [](const QString& t) { return db::likeContains(t); };
    // The values bind by position: date, company, number, observation, which is not the order of
    // the parameters. The last three are all texts, so a swap would still run but search the wrong
    // columns.
    m_rows.rows = db::fetchAll(d,
                               u"SELECT E.Razsoc AS Empresa, C.Nomcli AS Cliente, N.Numnfi, N.Dtanfi, N.Vlrnfi, N.Codloj, N.Status, "
                               u"N.InfAdicional1 FROM Notven N INNER JOIN Empresas E ON ('00' || N.Codloj = E.Codemp) "
                               u"LEFT OUTER JOIN Clientes C ON (C.Codcli = N.Codcli) WHERE N.Status = 1 AND N.Dtanfi >= ? AND "_s
                                   + x.ciLike(u"E.Razsoc"_s, u"?"_s) + u" AND "_s + x.like(u"N.Numnfi"_s, u"?"_s) + u" AND "_s
                                   + x.ciLike(u"N.InfAdicional1"_s, u"?"_s) + u" ORDER BY N.Dtanfi, N.Numnfi, "_s
                                   + x.ciOrder(u"E.Razsoc"_s) + u", "_s + x.ciOrder(u"C.Nomcli"_s),
                               {from.startOfDay(), wrap(company), wrap(number), wrap(observation)});
    m_rows.first();
    return m_rows.count();
}

void SaleNoteSearch::setCurrent(int row)
{
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

bool SaleNoteSearch::Choose()
{
    const QSqlRecord* r = m_rows.row();
    if (!r)
        return false;
    // The list runs to the end of its last day, so the same day in from and to covers all of it.
    // The key's date must be in DateText's form, as rowIn compares it as text.
    const QString day = DateText(db::toDate(r->value(u"Dtanfi"_s)));
    m_state.from = day;
    m_state.to = day;
    m_state.customer.clear();
    m_state.company.clear();
    m_state.lastNumber = r->value(u"Numnfi"_s).toString();
    m_state.lastStore = r->value(u"Codloj"_s).toString();
    m_state.lastDate = day;
    return true;
}

SaleNoteFilter::SaleNoteFilter(TNucleo& nucleo, FilterState& state) : m_nucleo(nucleo), m_state(state) {}

void SaleNoteFilter::Load()
{
    from = m_state.from;
    to = m_state.to;
    // compared as texts, as the list's values are kept
    byDate = from > kEarliest || to < kLatest;
    // The state has no switch per text filter: an empty text means off.
    byCustomer = !m_state.customer.isEmpty();
    customer = m_state.customer;
    byCompany = !m_state.company.isEmpty();
    company = m_state.company;
    byCfop = false;
    cfop.clear();
}

void SaleNoteFilter::SetByDate(bool on)
{
    byDate = on;
    if (on) {
        from = m_state.from;
        to = m_state.to;
    } else {
        // Off stands for the widest period, not an empty one, as ListPeriod refuses an empty date.
        from = kEarliest;
        to = m_nucleo.parametro().GetGeralPadraoConfigWin() ? u"12/31/2050"_s : kLatest;
    }
}

void SaleNoteFilter::SetByCustomer(bool on)
{
    byCustomer = on;
    customer = on ? m_state.customer : QString();
}

void SaleNoteFilter::SetByCompany(bool on)
{
    byCompany = on;
    company.clear();
}

void SaleNoteFilter::SetByCfop(bool on)
{
    byCfop = on;
    cfop.clear();
}

bool SaleNoteFilter::CheckDate(const QString& text)
{
    if (DateOfText(text).isValid())
        return true;
    prompts::warning(u"Data Inválida!!!"_s);
    return false;
}

void SaleNoteFilter::Ok()
{
    // The list's query reads the texts and not this flag; a filter goes off because its setter
    // empties the value.
    m_state.filterOn = byDate || byCustomer || byCompany || byCfop;
    m_state.from = from;
    m_state.to = to;
    m_state.customer = customer;
    m_state.company = company;
    m_state.cfop = cfop;
}

} // namespace salenotes
