#include "backoffice/sales/NotePayments.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

using namespace Qt::StringLiterals;

namespace salenotes {

int& PaymentScreenOrigin()
{
    static int origin = 2;
    return origin;
}

// ---------------------------------------------------------------- registered payments

TfrmVerPagamentoNotaRules::TfrmVerPagamentoNotaRules(TNucleo& nucleo, const QString& system, const QString& user)
    : m_nucleo(nucleo), m_system(system), m_user(user)
{
}

QString TfrmVerPagamentoNotaRules::AuditText(const PaymentNote& n)
{
    return u"Alterando forma de pagamento - Nota: "_s + n.number + u";Lj: "_s + n.store + u";DtNota: "_s
        + n.date.toString(u"dd/MM/yyyy"_s);
}

int TfrmVerPagamentoNotaRules::Open(const PaymentNote& note, int origin)
{
    m_note = note;
    m_origin = origin;
    readLines();
    if (m_lines.isEmpty())
        prompts::info(NoPaymentText());
    return m_lines.count();
}

void TfrmVerPagamentoNotaRules::readLines()
{
    // the lines show even when their form of payment is no longer registered
    m_lines.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT N.Percen, P.Item, P.Codope, P.Vlrpag, P.Troco, P.QtdPrc, P.NumDia, O.Descri, T.TipCheq, "
                                "T.TipCart, T.TipDeb FROM Notven3 P "
                                "INNER JOIN Notven N ON (N.Numnfi = P.Numnfi AND N.Codloj = P.Codloj AND N.Dtanfi = P.Dtanfi AND N.Status = 1) "
                                "LEFT OUTER JOIN Operac O ON (O.Codope = P.Codope) "
                                "LEFT OUTER JOIN Tipcrd T ON (T.CODTIP = O.Codtip) "
                                "WHERE P.Numnfi = ? AND P.Dtanfi = ? AND P.Codloj = ? ORDER BY P.Item"_s,
                                {m_note.number, m_note.date, m_note.store});
    m_lines.current = -1;
    m_instalments.clear();
    m_grid = Grid::Unchanged;
    if (!m_lines.isEmpty())
        SetCurrentLine(0);
}

void TfrmVerPagamentoNotaRules::SetCurrentLine(int row)
{
    if (row < 0 || row >= m_lines.count())
        return;
    m_lines.current = row;
    const QSqlRecord& line = m_lines.rows.at(row);
    m_instalments = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                 u"SELECT C.Nomcli, R.Numparc, R.Codban, R.Agencia, R.Conta, R.Numdoc, R.NumCartao, R.NumAutorizacao, "
                                 "R.NumLote, R.ValParc, R.Dtavct FROM tbContasReceber R LEFT OUTER JOIN Clientes C ON (C.Codcli = R.Codcli) "
                                 "WHERE R.Numnfi = ? AND R.Dtanfi = ? AND R.Codloj = ? AND R.Codope = ? ORDER BY R.Numparc, R.Dtavct"_s,
                                 {m_note.number, m_note.date, m_note.store, line.value(u"Codope"_s)});
    const auto flag = [&line](const char* f) { return line.value(QString::fromLatin1(f)).toInt() != 0; };
    if (flag("TipCheq"))
        m_grid = Grid::Cheque;
    else if (flag("TipCart") || flag("TipDeb"))
        m_grid = Grid::Card;
}

void TfrmVerPagamentoNotaRules::ChangePayments()
{
    const QSqlRecord* line = m_lines.row();
    if (!line) {
        readLines();
        return;
    }
    if (TdmFinanceiro(m_nucleo).IsDocumentInstallmentSettled(m_note.store, m_note.number, m_note.date,
                                                              line->value(u"Codope"_s).toString())) {
        prompts::warning(SettledText());
        return;
    }
    if (!askPermission || !askPermission(ChangeRight())) {
        prompts::warning(texts::AccessDenied);
        return;
    }
    const Money percent = line->value(u"Percen"_s).isNull() ? Money() : Money::fromDb(line->value(u"Percen"_s));
    const bool changed = (m_origin == 1 || m_origin == 2) && openPaymentForm && openPaymentForm(m_note, percent);
    if (changed)
        TdtmSistema(m_nucleo).WriteSystemLog(m_system, m_user, AuditText(m_note));
    readLines();
}

// ---------------------------------------------------------------- confirmed-note search

TfrmPesquisaListaNotasRules::Result& TfrmPesquisaListaNotasRules::result()
{
    static Result r;
    return r;
}

TfrmPesquisaListaNotasRules::TfrmPesquisaListaNotasRules(TNucleo& nucleo, Result& result) : m_nucleo(nucleo), m_result(result) {}

bool TfrmPesquisaListaNotasRules::SearchNotes(const Filter& f)
{
    m_rows = RowSet();
    const QDate start = QDate::fromString(f.start.trimmed(), u"dd/MM/yyyy"_s);
    const QDate end = QDate::fromString(f.end.trimmed(), u"dd/MM/yyyy"_s);
    if (!start.isValid() || !end.isValid()) {
        prompts::warning(InvalidDateText());
        return false;
    }
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    QString sql = u"SELECT N.Dtanfi, N.Numnfi, N.NumeroNF, N.Codloj, C.Nomcli, N.Placa FROM Notven N "
                  "LEFT OUTER JOIN Clientes C ON (C.Codcli = N.Codcli) "
                  "WHERE N.Dtanfi >= ? AND N.Dtanfi < ? AND N.Status = 1 AND N.Cancelado = 0 AND N.Cupom = 1"_s;
    QVariantList params{start.startOfDay(), end.addDays(1).startOfDay()};
    const auto like = [&](const QString& text, const QString& condition) {
        if (text.isEmpty())
            return;
        sql += u" AND "_s + condition;
        params << u"%"_s + text + u"%"_s;
    };
    like(m_result.store, u"N.Codloj LIKE ?"_s);
    like(f.order, u"N.Numnfi LIKE ?"_s);
    like(f.fiscalNumber, u"N.NumeroNF LIKE ?"_s);
    like(f.plate, x.ciLike(u"N.Placa"_s, u"?"_s));
    like(f.customer, x.ciLike(u"C.Nomcli"_s, u"?"_s));
    sql += u" ORDER BY N.Dtanfi, N.Numnfi"_s;
    m_rows.rows = db::fetchAll(d, sql, params);
    m_rows.first();
    return true;
}

void TfrmPesquisaListaNotasRules::setCurrent(int row)
{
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
    m_pending.remarks[0] = u"CLIENTE: "_s + name;
    if (showCustomerName)
        showCustomerName(name);
    return true;
}

} // namespace salenotes
