#include "attendance/tactivo/TouchSalesList.h"

#include "backoffice/sales/SaleNoteOperations.h"
#include "backoffice/sales/TdtmVenda.h"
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
    return store.size() == 2 ? store : u"%"_s + store + u"%"_s;
}

bool TouchSalesList::HasPayment(const QSqlRecord& row)
{
    const QDate day = db::toDate(row.value(u"Dtanfi"_s));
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
    if (tab == Pending || m_nucleo.parametro().GetPermitirImprimir())
        return true;
    prompts::info(tab == Sales ? u"Blocked Printout for this Terminal."_s : u"Locked Print to this Terminal."_s, Tmsn::defaultCaption());
    return false;
}

bool TouchSalesList::PrintGranted(Tab tab)
{
    if (tab == Pending)
        return false;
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
        TdtmVenda venda(m_nucleo);
        venda.OpenCancelledDocuments(store, u"%%"_s, from.toString(u"dd/MM/yyyy"_s), to.toString(u"dd/MM/yyyy"_s), u"00:00:00"_s,
                                     u"23:59:59"_s);
        return venda.sp_NotasCancel().rows;
    }
    const QVariantList period{from.startOfDay(), to.addDays(1).startOfDay(), store};
    // the issued sales with the count of their lines; listing writes nothing
    return db::fetchAll(db,
                        u"SELECT n.*, n.Numnfi AS Num_Nota, n.Vlrnfi AS Valor_Nota, COALESCE(c.Nomcli, n.InfAdicional1) AS NomCli, "
                        u"f.Nomabv AS Nomabv, (SELECT COUNT(*) FROM Iteven i WHERE i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj "
                        u"AND i.Dtasai = n.Dtanfi AND i.Status = n.Status) AS QtdItens FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
                        u"LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Cancelado = 0 AND n.Cupom = 1 AND n.Status = 1 "
                        u"AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj LIKE ? ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"_s,
                        period);
}

QString TouchSalesList::TotalsText(const QList<QSqlRecord>& rows)
{
    Money total;
    for (const QSqlRecord& r : rows)
        total += Money::fromDb(r.value(u"Vlrnfi"_s));
    const Money average = total.isPositive() ? total.div(Money::fromUnits(rows.size())).rounded(4, Money::Rounding::HalfAwayFromZero)
                                             : Money();
    return u"Notes: "_s + Money::fromUnits(rows.size()).format(u"###,###,##0") + u" Amount: "_s + total.format(u"###,###,##0.00")
           + u" Average Value: "_s + average.format(u"###,###,##0.00") + u" "_s;
}

bool TouchSalesList::Cancel(Tab tab, const QSqlRecord& row)
{
    if (tab == Cancelled || row.isEmpty())
        return false;
    if (!prompts::confirm(QuestionText(), u"Cancellation of Note"_s))
        return false;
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
        if (date.date() < m_nucleo.GetServerDate()) {
            prompts::warning(ClosedMovementText());
            if (!granted(u"GeralCancelarDocDiaAnterior"_s))
                return false;
        }
    }
    // the reason first: leaving its dialog with Back cancels nothing
    QString text;
    if (reason) {
        const std::optional<QString> given = reason();
        if (!given)
            return false;
        text = *given;
    }
    // then the whole cancellation in one transaction, through the suite's
    // one routine: the stock of a sale comes back, the document is marked
    // cancelled with the reason and its receivables go, or nothing changes
    salenotes::CancelRequest rq;
    rq.reason = text;
    rq.user = m_nucleo.GetUserName();
    rq.system = login::session().systemName;
    rq.cancelLog = u"Realizando operacao de Cancelamento de Nota de Venda- Nota: "_s + number + u" Dt.: "_s
                   + date.toString(u"dd/MM/yyyy"_s) + u" Lj.: "_s + store + u" Motivo: "_s + text;
    rq.receivablesLog = salenotes::NoteOperations::ReceivablesLogText(row);
    // a pending pre-sale has moved neither stock nor receivables; one the
    // till took meanwhile is no longer the pre-sale the list showed
    rq.pendingOnly = tab == Pending;
    const QVariant exchange = row.value(u"TROCA"_s);
    rq.stockText = !exchange.isNull() && exchange.toInt() != 0 ? u"ESTORNO TROCA"_s : u"ESTORNO VENDA"_s;
    const QString time = QTime::currentTime().toString(u"hh:mm:ss"_s);
    rq.inside = [&] {
        db::exec(m_nucleo.conexao().GetAdoConnection(),
                 u"UPDATE Notven SET HoraCancel = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ? AND Status = ?"_s,
                 {time, number, store, date, row.value(u"Status"_s)});
    };
    switch (salenotes::CancelSaleDocument(m_nucleo, row, rq)) {
    case salenotes::LockedWrite::Written: return true;
    case salenotes::LockedWrite::Refused: prompts::warning(ChangedElsewhereText(number)); return false;
    case salenotes::LockedWrite::Gone: prompts::warning(GoneText(number)); return false;
    }
    return false;
}

} // namespace tactivo
