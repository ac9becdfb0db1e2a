/*
 * Loads the pending, cancelled or issued sales of a period for one tab, adds up their totals line
 * and guards their printing and cancelling. Load picks a stored procedure, TdtmVenda or its own
 * query by tab. Cancel works on a row of such a list and needs its key columns: number, store,
 * date and status. It checks the rights first, cancels the document next, and records the reason
 * and the audit entry afterwards in a separate transaction.
 */
#include "attendance/tactivo/TouchSalesList.h"

#include "backoffice/sales/DocumentList.h"
#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/ProcedureCall.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace tactivo {

TouchSalesList::TouchSalesList(TNucleo& nucleo, TdtmSistema& log) : m_nucleo(nucleo), m_log(log) {}

QString TouchSalesList::QuestionText() { return u"Are you sure you want to cancel this Note?"_s; }
QString TouchSalesList::DeniedText() { return u"ACCESS DENIED"_s; }
QString TouchSalesList::ChangedElsewhereText(const QString& number)
{
    return u"NOTE "_s + number + u" WAS CANCELLED OR CONFIRMED AT ANOTHER WORKSTATION.\r\n\r\nNOTHING WAS CANCELLED."_s;
}
QString TouchSalesList::GoneText(const QString& number)
{
    return u"NOTE "_s + number + u" NO LONGER EXISTS.\r\n\r\nNOTHING WAS CANCELLED."_s;
}
QString TouchSalesList::ClosedMovementText()
{
    return u"MOVEMENT ALREADY CLOSED!\r\n\r\nYOU ARE TRYING TO CANCEL A SALE DOCUMENT FROM A DATE\r\nPRIOR TO THE CURRENT MOVEMENT\r\n\r\n"
           u"SO IT WILL BE NECESSARY TO CHECK YOUR RIGHT OF ACCESS"_s;
}

QString TouchSalesList::storePattern() const
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    // A two-character code must match exactly, while any other length matches as a part: "01"
    // stays "01", "1" becomes "%1%", and an empty code matches every store.
    return store.size() == 2 ? store : u"%"_s + store + u"%"_s;
}

bool TouchSalesList::HasPayment(const QSqlRecord& row)
{
    const QDate day = db::toDate(row.value(u"Dtanfi"_s));
    // The day is searched as a half-open range, so a time stored in Dtanfi does not hide a line.
    // One line is enough; its amount is not looked at.
    const int lines = m_nucleo.conexao().QueryInteger(
        u"SELECT COUNT(*) FROM Notven3 WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ?"_s,
        {row.value(u"Numnfi"_s).toString(), day.startOfDay(), day.addDays(1).startOfDay(), m_nucleo.parametro().GetIdEstoqueAcabado()});
    if (lines > 0)
        return true;
    prompts::info(NoPaymentText(), Tmsn::defaultCaption());
    return false;
}

bool TouchSalesList::PrintAllowed(Tab tab)
{
    // The pending tab passes without reading the terminal's print setting.
    if (tab == Pending || m_nucleo.parametro().GetPermitirImprimir())
        return true;
    prompts::info(tab == Sales ? u"Blocked Printout for this Terminal."_s : u"Locked Print to this Terminal."_s, Tmsn::defaultCaption());
    return false;
}

bool TouchSalesList::PrintGranted(Tab tab)
{
    // The pending tab is refused here without a message or a request for access, although
    // PrintAllowed lets it pass, so the two checks cannot stand in for each other.
    if (tab == Pending)
        return false;
    // An unset requestAccess counts as a denial and shows the same warning.
    if (requestAccess && requestAccess(2, 8, u"GeralListadeNotasImprimir"_s))
        return true;
    prompts::warning(u"DIREITO DE ACESSO NEGADO"_s);
    return false;
}

QList<QSqlRecord> TouchSalesList::Load(Tab tab, const QDate& from, const QDate& to)
{
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const QString store = storePattern();
    if (tab == Pending) {
        // the open pre-sales of the whole days, every till
        const QVariantMap p{{u"DataInicio"_s, from.startOfDay()}, {u"DataFim"_s, to.startOfDay()}, {u"Loja"_s, store},
                            {u"Caixa"_s, u"%%"_s},         {u"HoraInicio"_s, u"00:00:00"_s}, {u"HoraFim"_s, u"23:59:59"_s}};
        return procedurecall::call(db, u"Sp_Notas_Prevendas_Touch"_s, p).rows;
    }
    if (tab == Cancelled) {
        // The TdtmVenda lives for this branch alone; its rows are copied into the returned list
        // before it goes away. It takes the days as dd/MM/yyyy texts, not as date values.
        TdtmVenda venda(m_nucleo);
        venda.OpenCancelledDocuments(store, u"%%"_s, from.toString(u"dd/MM/yyyy"_s), to.toString(u"dd/MM/yyyy"_s), u"00:00:00"_s,
                                     u"23:59:59"_s);
        return venda.sp_NotasCancel().rows;
    }
    // the batch first gives every note still without its count of lines
    // that count (a note without lines keeps its 0)
    const QString lines = u"FROM Iteven i WHERE i.Numnfi = Notven.Numnfi AND i.Codloj = Notven.Codloj AND i.Dtasai = Notven.Dtanfi "
                          u"AND i.Status = Notven.Status"_s;
    // The shared fragment leaves its bracket open, so each of its two uses must close it. The
    // EXISTS spares notes without lines a pointless write. No period limits this update, so it
    // reaches notes outside the days listed.
    db::exec(db, u"UPDATE Notven SET Qtdite = (SELECT COUNT(*) "_s + lines + u") WHERE Qtdite = 0 AND EXISTS (SELECT 1 "_s + lines
                     + u')');
    // then the issued sales of the whole days, every till, operator and
    // seller, with their service, product and cost sums
    return db::fetchAll(db,
                        u"SELECT n.*, n.Numnfi AS Num_Nota, n.Vlrnfi AS Valor_Nota, COALESCE(c.Nomcli, n.InfAdicional1) AS NomCli, "
                        u"CASE WHEN n.Tipo_Nota = 'E' THEN 'CUPOM FISCAL' ELSE 'NFe' END AS Nome_Nota, f.Nomabv AS Nomabv, "
                        u"o.Nomabv AS Operador, "_s
                            + documentlist::LineSumColumns(u"VlrServico"_s, u"VlrProduto"_s, u"VlrCusto"_s)
                            + u" FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
                              u"LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN tbFuncionarios o ON o.Codfun = n.Codcai "
                              u"WHERE n.Cancelado = 0 AND n.Cupom = 1 AND n.Status = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ? "
                              u"AND n.Codloj LIKE ? ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"_s,
                        {from.startOfDay(), to.addDays(1).startOfDay(), store});
}

QString TouchSalesList::TotalsText(const QList<QSqlRecord>& rows)
{
    Money total;
    for (const QSqlRecord& r : rows)
        total += Money::fromDb(r.value(u"Vlrnfi"_s));
    // An empty list has a zero total and so never reaches the division. Three notes adding up to
    // 100.00 average 33.3333, shown as 33.33.
    const Money average = total.isPositive() ? total.div(Money::fromUnits(rows.size())).rounded(4, Money::Rounding::HalfAwayFromZero)
                                             : Money();
    return u"Notes: "_s + Money::fromUnits(rows.size()).format(u"###,###,##0") + u" Amount: "_s + total.format(u"###,###,##0.00")
           + u" Average Value: "_s + average.format(u"###,###,##0.00") + u" "_s;
}

bool TouchSalesList::Cancel(Tab tab, const QSqlRecord& row)
{
    // A document already cancelled, or no row at all, is turned away without a question or
    // message.
    if (tab == Cancelled || row.isEmpty())
        return false;
    if (!prompts::confirm(QuestionText(), u"Cancellation of Note"_s))
        return false;
    // Each right is asked for through this helper, so an unset requestAccess denies them all with
    // the same warning.
    auto granted = [&](const QString& right) {
        if (requestAccess && requestAccess(2, 8, right))
            return true;
        prompts::warning(DeniedText());
        return false;
    };
    const QString number = row.value(u"Numnfi"_s).toString();
    const QString store = row.value(u"Codloj"_s).toString();
    const QDateTime date = db::toDateTime(row.value(u"Dtanfi"_s));
    if (tab == Pending) {
        if (!granted(u"GeralListadeNotasCancelarPrevenda"_s))
            return false;
    } else {
        if (!granted(u"GeralListadeNotasCancelarVenda"_s))
            return false;
        // Days are compared without their time, against the server's date and not the
        // workstation's, so a sale from earlier today needs no second right. An older one needs
        // both rights, one after the other. Pre-sales skip this test.
        if (date.date() < m_nucleo.GetServerDate()) {
            prompts::warning(ClosedMovementText());
            if (!granted(u"GeralCancelarDocDiaAnterior"_s))
                return false;
        }
    }
    // the document is cancelled first, in one transaction through the
    // suite's one sale cancellation: the stock of a sale comes back, the
    // document is marked cancelled (date, time, responsible, no reason yet)
    // and its receivables go, or nothing changes
    const QString user = m_nucleo.GetUserName(), system = login::session().systemName;
    const QVariant status = row.value(u"Status"_s);
    // The time is written twice through this helper: during the cancellation and again when a
    // reason is confirmed. The four key values come from the listed row, and the time from the
    // workstation's clock.
    const auto stampTime = [&] {
        db::exec(m_nucleo.conexao().GetAdoConnection(),
                 u"UPDATE Notven SET HoraCancel = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ? AND Status = ?"_s,
                 {QTime::currentTime().toString(u"hh:mm:ss"_s), number, store, date, status});
    };
    salenotes::CancelRequest rq;
    rq.user = user;
    rq.system = system;
    rq.receivablesLog = salenotes::NoteOperations::ReceivablesLogText(row);
    // a pending pre-sale has moved neither stock nor receivables; one the
    // till took meanwhile is no longer the pre-sale the list showed
    rq.pendingOnly = tab == Pending;
    const QVariant exchange = row.value(u"TROCA"_s);
    // A null TROCA counts as a plain sale, the same as 0; any other number marks the stock entry
    // as an exchange.
    rq.stockText = !exchange.isNull() && exchange.toInt() != 0 ? u"ESTORNO TROCA"_s : u"ESTORNO VENDA"_s;
    // The function holds references to local values of this method, so the request must not be
    // used after the method returns.
    rq.inside = stampTime;
    // Written alone leads on; the other two results leave before a reason is asked for or an audit
    // entry is made.
    switch (salenotes::CancelSaleDocument(m_nucleo, row, rq)) {
    case salenotes::LockedWrite::Written: break;
    case salenotes::LockedWrite::Refused: prompts::warning(ChangedElsewhereText(number)); return false;
    case salenotes::LockedWrite::Gone: prompts::warning(GoneText(number)); return false;
    }
    // then the reason: confirmed, it is written with the date, time and
    // responsible again; left with Back, the document stays cancelled
    // without one. The audit entry names the reason given, or none.
    const std::optional<QString> given = reason ? reason() : std::nullopt;
    // An unset reason function has the same effect as Back: the text is empty and the audit entry
    // ends after "Motivo: ".
    const QString text = given.value_or(QString());
    const QString log = u"Realizando operacao de Cancelamento de Nota de Venda- Nota: "_s + number + u" Dt.: "_s
                        + date.toString(u"dd/MM/yyyy"_s) + u" Lj.: "_s + store + u" Motivo: "_s + text;
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    // This transaction covers the reason and the audit entry, not the cancellation, which is
    // already done. A failure from here on does not bring the document back.
    db::Transaction t(c);
    // The test is on given, not on the text, so a reason confirmed empty still goes through
    // CancelDocument.
    if (given) {
        // Stamped again so that HoraCancel shows when the reason was confirmed, not when the
        // cancellation ran.
        stampTime();
        TdtmProduto(m_nucleo).CancelDocument(salenotes::DocKeyOf(row), text, user, system, log);
    } else {
        // Without a reason CancelDocument is not called, so the audit entry it would have been
        // handed is written directly, on the transaction's own connection.
        m_log.WriteSystemLog(c, system, user, log);
    }
    t.commit();
    // True means the document was cancelled, with or without a reason.
    return true;
}

} // namespace tactivo
