/*
 * Reads the payment lines of one sale document and the receivable instalments behind the current
 * line, and lets those payments be changed. SetDocument has to run first, since its number, store
 * and date key the queries. Open loads the lines and goes through MoveToLine to fetch the first
 * one's instalments. ChangePayments checks the current line, hands the document to the payment
 * form when the shared PaymentScreenOrigin value allows it, writes the log and then loads the
 * lines again.
 */
#include "backoffice/sales/NotePayments.h"

#include "backoffice/sales/DocumentReceivables.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

using namespace Qt::StringLiterals;

namespace notepayments {

// Returns a reference to the one static value, so a caller sets the origin by assigning to the
// result. Until somebody does, it is the sale-notes list, which lets the payment form open.
Origin& PaymentScreenOrigin()
{
    static Origin origin = Origin::SaleNotesList;
    return origin;
}

NotePaymentsView::NotePaymentsView(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Only stores the values; nothing is read until Open. The surcharge comes before the discount
// here, while openPaymentForm takes the discount first; both are Money, so the compiler won't
// notice a swap.
void NotePaymentsView::SetDocument(const QString& number, const QString& store, const QDateTime& date, Money tableValue,
                                   Money surcharge, Money discount)
{
    m_number = number;
    m_store = store;
    m_date = date;
    m_table = tableValue;
    m_surcharge = surcharge;
    m_discount = discount;
}

int NotePaymentsView::Open()
{
    // the document's day as a range of the bare columns
    const QDateTime day = m_date.date().startOfDay();
    // A sale of 5 March at 14:30 is searched from the start of 5 March up to, but not including,
    // the start of 6 March. The inner join on Notven hides the lines of a header whose Status is
    // not 1, while the left joins keep a line whose payment form or kind is not found.
    m_lines.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                u"SELECT n.Percen, p.*, o.*, t.*, t.TipCheq AS KindCheque, t.TipCart AS KindCard, t.TipDeb AS KindDebit "
                                "FROM Notven3 p "
                                "JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND n.Dtanfi = p.Dtanfi AND n.Status = 1) "
                                "LEFT JOIN Operac o ON (o.Codope = p.Codope) LEFT JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                                "WHERE p.Numnfi = ? AND p.Codloj = ? AND p.Dtanfi >= ? AND p.Dtanfi < ? ORDER BY p.Item"_s,
                                {m_number, m_store, day, day.addDays(1)});
    m_lines.first();
    // Emptied before the check below, so a document without payments does not keep showing the
    // previous one's instalments.
    m_instalments = {};
    if (m_lines.isEmpty()) {
        prompts::info(NoPaymentText());
        return 0;
    }
    MoveToLine(0);
    return m_lines.count();
}

Grid NotePaymentsView::MoveToLine(int row)
{
    if (row < 0 || row >= m_lines.count())
        return Grid::Unchanged;
    m_lines.current = row;
    const QSqlRecord& line = m_lines.rows.at(row);
    const QDateTime day = m_date.date().startOfDay();
    m_instalments.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                      u"SELECT r.*, c.Nomcli FROM tbContasReceber r LEFT JOIN Clientes c ON (c.Codcli = r.Codcli) "
                                      "WHERE r.Numnfi = ? AND r.Codloj = ? AND r.Dtanfi >= ? AND r.Dtanfi < ? AND r.codope = ? "
                                      "AND coalesce(r.Item, 1) = ? ORDER BY r.dtavct, r.numparc"_s,
                                      {m_number, m_store, day, day.addDays(1), line.value(u"Codope"_s), line.value(u"Item"_s).toInt()});
    m_instalments.first();
    // the kind's flags: the payment line has columns of the same names
    const auto flag = [&line](const char* name) { return line.value(QString::fromLatin1(name)).toInt() == 1; };
    if (flag("KindCheque"))
        return Grid::Cheque;
    if (flag("KindCard") || flag("KindDebit"))
        return Grid::Card;
    return Grid::Unchanged;
}

bool NotePaymentsView::ChangePayments(const QString& system, const QString& user)
{
    if (!m_lines.isEmpty()) {
        const QString form = m_lines.value(u"Codope"_s).toString();
        if (DocumentReceivables(m_nucleo).IsDocumentInstallmentSettled(m_store, m_number, m_date, form)) {
            prompts::warning(SettledText());
            return false;
        }
        // A permission callback that was never set counts as a refusal.
        if (!requestPermission || !requestPermission()) {
            prompts::cancelBox(Prompt::Icon::Warning, u"DIREITO DE ACESSO NEGADO"_s);
            return false;
        }
        const Origin origin = PaymentScreenOrigin();
        if ((origin == Origin::DocumentList || origin == Origin::SaleNotesList) && openPaymentForm)
            openPaymentForm(m_number, m_store, m_date, m_table, m_discount, m_surcharge, Money::fromDb(m_lines.value(u"Percen"_s)));
    }
    // the command is logged once it got past the checks, whether or not the
    // payment form changed anything
    TdtmSistema(m_nucleo).WriteSystemLog(system, user,
                                         u"Alterando forma de pagamento - Nota: "_s + m_number + u";Lj: "_s + m_store
                                             + u";DtNota: "_s + m_date.date().toString(u"dd/MM/yyyy"_s));
    // Open goes back to the first line, so the position is kept here and restored if that row
    // still exists.
    const int at = m_lines.current;
    Open();
    if (at >= 0 && at < m_lines.count())
        MoveToLine(at);
    return true;
}

} // namespace notepayments
