/*
 * Runs three note dialogs without a window: a search for confirmed notes, the reason for a
 * cancellation and the customer name of a sale being keyed. Each one checks what was typed, warns
 * and returns false when it cannot be used, and otherwise keeps the answer for its caller. The
 * search goes from SearchNotes through setCurrent to Choose, which copies the current row into a
 * Result that also supplied the store filter.
 */
#include "backoffice/sales/NoteDialogRules.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

namespace salenotes {

// ---------------------------------------------------------------- confirmed-note search

TfrmPesquisaListaNotasRules::Result& TfrmPesquisaListaNotasRules::result()
{
    // One object lives for the whole run, so a store written by Choose also narrows the next
    // search until a caller changes it.
    static Result r;
    return r;
}

TfrmPesquisaListaNotasRules::TfrmPesquisaListaNotasRules(TNucleo& nucleo, Result& result) : m_nucleo(nucleo), m_result(result) {}

bool TfrmPesquisaListaNotasRules::SearchNotes(const Filter& f)
{
    // Emptied before the dates are checked, so a refused search leaves no old rows for Choose to
    // take.
    m_rows = RowSet();
    const QDate start = QDate::fromString(f.start.trimmed(), u"dd/MM/yyyy"_s);
    const QDate end = QDate::fromString(f.end.trimmed(), u"dd/MM/yyyy"_s);
    if (!start.isValid() || !end.isValid()) {
        prompts::warning(InvalidDateText());
        return false;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    // notes without a fiscal number get an empty one, as every reader of
    // the column takes a null for
    db::exec(d, u"UPDATE Notven SET NumeroNF = '' WHERE NumeroNF IS NULL"_s);
    const db::Dialect x = db::Dialect::of(d);
    QString sql = u"SELECT N.Dtanfi, N.Numnfi, N.NumeroNF, N.Codloj, C.Nomcli, N.Placa FROM Notven N "
                  "LEFT OUTER JOIN Clientes C ON (C.Codcli = N.Codcli) "
                  "WHERE N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Status = 1 AND N.Cancelado = 0 AND N.Cupom = 1"_s;
    // The end is exclusive at the following midnight: 05/03 to 05/03 covers that whole day,
    // whatever time a note carries.
    QVariantList params{start.startOfDay(), end.addDays(1).startOfDay()};
    // Adds the condition and its value together, which keeps the values in the order of the
    // placeholders.
    const auto like = [&](const QString& text, const QString& condition) {
        if (text.isEmpty())
            return;
        sql += u" AND "_s + condition;
        params << db::likeContains(text);
    };
    like(m_result.store, u"N.Codloj LIKE ? ESCAPE '\\'"_s);
    like(f.order, u"N.Numnfi LIKE ? ESCAPE '\\'"_s);
    like(f.fiscalNumber, u"N.NumeroNF LIKE ? ESCAPE '\\'"_s);
    like(f.plate, x.ciLike(u"N.Placa"_s, u"?"_s));
    like(f.customer, x.ciLike(u"C.Nomcli"_s, u"?"_s));
    sql += u" ORDER BY N.Dtanfi, N.Numnfi"_s;
    m_rows.rows = db::fetchAll(d, sql, params);
    m_rows.first();
    return true;
}

void TfrmPesquisaListaNotasRules::setCurrent(int row)
{
    // A row outside the list leaves the current one as it was.
    if (row >= 0 && row < m_rows.count())
        m_rows.current = row;
}

bool TfrmPesquisaListaNotasRules::Choose()
{
    const QSqlRecord* r = m_rows.row();
    if (!r)
        return false;
    m_result.number = r->value(u"Numnfi"_s).toString();
    m_result.dateText = db::toDate(r->value(u"Dtanfi"_s)).toString(u"dd/MM/yyyy"_s);
    m_result.store = r->value(u"Codloj"_s).toString();
    return true;
}

// ---------------------------------------------------------------- cancellation reason

void TfrmMotivCancelRules::Open()
{
    m_confirmed = false;
    m_reason.clear();
}

bool TfrmMotivCancelRules::Ok(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        prompts::warning(EmptyReasonText());
        return false;
    }
    m_confirmed = true;
    m_reason = text;
    return true;
}

void TfrmMotivCancelRules::Cancel()
{
    m_confirmed = false;
    m_reason.clear();
}

// ---------------------------------------------------------------- customer's name

bool TfrmPedeNomeClienteRules::Enter(const QString& name)
{
    if (name.trimmed().isEmpty()) {
        prompts::warning(EmptyNameText());
        return false;
    }
    // Only the first remark is replaced; the name goes in untrimmed.
    m_pending.remarks[0] = u"CLIENTE: "_s + name;
    if (showCustomerName)
        showCustomerName(name);
    return true;
}

} // namespace salenotes
