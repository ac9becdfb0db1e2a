/*
 * Lists, registers, edits, reverses and prints the till's supply and withdrawal movements, and
 * sums sales payments per day. CashMovementListRules reads its lists with SQL but writes through
 * TdmFinanceiro. A new movement goes through Insert, which checks the entry, then the open shift,
 * then the value, and only then posts and prints; a refusal shows its message and returns an empty
 * number. Store and till are taken from the parameters at each use, not cached. The dailysummary
 * part is a single query without state of its own.
 */
#include "pos/CashLists.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/cash/CashReports.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "pos/TillCore.h"
#include "pos/TillGeneral.h"
#include "pos/TillParameters.h"
#include "pos/TillPrintouts.h"
#include "backoffice/general/SheetExport.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace {

// Builds a LIKE operand. With width 2, "01" finds exactly 01, while "1" becomes "%1%" and finds
// 01, 10 and 21. An empty code becomes "%%", which matches every value that is not null.
QString pattern(const QString& code, int width)
{
    // a code of its full width is passed as it is, a shorter one contained
    return code.size() == width ? code : u"%"_s + code + u"%"_s;
}

} // namespace

CashMovementListRules::CashMovementListRules(TNucleo& nucleo, TdmFinanceiro& finance) : m_nucleo(nucleo), m_finance(finance) {}

QString CashMovementListRules::company() const
{
    // Store 01 gives company 0001, the form PrintReceipt compares with Codemp.
    return u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado();
}

// One day, today by the server's date. The account range keeps its defaults, 000001 to 999999,
// which List takes as no account condition.
CashMovementListRules::Filter CashMovementListRules::DefaultFilter() const
{
    Filter f;
    f.start = f.end = m_nucleo.GetServerDate();
    f.store = m_nucleo.parametro().GetIdEstoqueAcabado();
    f.till = m_nucleo.parametro().GetCaixa();
    return f;
}

QList<QSqlRecord> CashMovementListRules::List(const Filter& f)
{
    // The left join keeps a movement whose operation is no longer in Operac, with a null Descri.
    // COALESCE lets a movement without a till number still match an empty till filter.
    QString sql = u"SELECT m.*, o.Descri FROM tbMovCaixaLoja m LEFT JOIN Operac o ON o.Codope = m.Codope WHERE m.Codemp LIKE ? "
                  "AND m.Dtamov >= ? AND m.Dtamov < ? AND COALESCE(m.Codcaixa, '') LIKE ?"_s;
    // The store is matched as contained because Codemp carries the company prefix. The period is
    // half-open: for 05/03 to 05/03 it runs from 05/03 00:00 up to but not including 06/03 00:00,
    // so movements with a time of day on the last day are still found.
    QVariantList p{u"%"_s + f.store + u"%"_s, f.start.startOfDay(), f.end.addDays(1).startOfDay(), u"%"_s + f.till + u"%"_s};
    if (f.accountFrom != u"000001"_s && f.accountTo != u"999999"_s) {
        sql += u" AND m.Conta >= ? AND m.Conta <= ?"_s;
        // Values are bound by position, so they are appended in the order of the two placeholders
        // just added.
        p << f.accountFrom << f.accountTo;
    }
    sql += u" ORDER BY m.Dtamov, m.Hormov, m.Numdoc"_s;
    return db::fetchAll(m_nucleo.conexao().GetAdoConnection(), sql, p);
}

// The inner join on the type drops operations whose type does not permit supply and withdrawal,
// and also those without a matching type.
QList<std::pair<QString, QString>> CashMovementListRules::Operations()
{
    QList<std::pair<QString, QString>> out;
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT o.Codope, o.Descri FROM Operac o JOIN Tipcrd t ON t.CODTIP = o.Codtip "
                                            "WHERE t.PermiteSangriaSuprimento = 1 ORDER BY o.Descri"_s))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// Codes are trimmed here because entryComplete compares them exactly; padding from the column
// would make a valid account look unknown.
QList<std::pair<QString, QString>> CashMovementListRules::Accounts()
{
    QList<std::pair<QString, QString>> out;
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT Codigo, Descricao FROM tbPlanoContas ORDER BY Codigo"_s))
        out.append({r.value(0).toString().trimmed(), r.value(1).toString()});
    return out;
}

QString CashMovementListRules::NoShiftText()
{
    return u"SANGRIA / SUPRIMENTO\r\n\r\nVOCÊ PRECISA REALIZAR PRIMEIRAMENTE A ABERTURA DE UM OPERADOR NO SISTEMA\r\nPARA EFETIVAR ESTA OPERAÇÃO"_s;
}

std::optional<std::pair<QString, QString>> CashMovementListRules::StartNew()
{
    const QString till = m_nucleo.parametro().GetCaixa();
    // Field 1 of the open shift is the operator's code, field 10 the name. A blank code is taken
    // to mean that no shift is open.
    const QString code = tillcore::GetOpenShiftField(m_nucleo, 1, company(), till).trimmed();
    if (code.isEmpty()) {
        prompts::warning(NoShiftText());
        return std::nullopt;
    }
    return std::pair{code, tillcore::GetOpenShiftField(m_nucleo, 10, company(), till).trimmed()};
}

bool CashMovementListRules::CheckValue(bool supply, Money value)
{
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString till = m_nucleo.parametro().GetCaixa();
    const QDate today = m_nucleo.GetServerDate();
    if (!supply) {
        const QString operatorCode = tillcore::GetOpenShiftField(m_nucleo, 1, company(), till).trimmed();
        const Money available = tillgeneral::CashInDrawer(m_nucleo, store, till, operatorCode, today);
        // The whole available amount may be withdrawn: with 100.00 available, 100.00 passes and
        // 100.01 is refused. A supply skips this check.
        if (value > available) {
            prompts::warning(u"VALOR ACIMA DO DISPONÍVEL\r\n\r\nO VALOR DIGITADO ESTÁ ACIMA DO SALDO DISPONÍVEL NO MOMENTO QUE É DE "_s
                             + available.format(u"R$ ###,###,##0.00")
                             + u"\r\nPOR FAVOR CORRIGA O MESMO, PARA CONCLUIR A \r\nOPERAÇÃO, OU CANCELE-A.\r\n\r\n"
                               "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
            return false;
        }
    }
    // A cap of zero or less switches the limit off.
    const Money cap = TillParameters(m_nucleo).GetECFValorMaximoSaldoCaixa();
    if (cap.isPositive()) {
        // what the drawer will hold after the movement
        const Money balance = m_finance.CashBalanceOfDay(store, till, today, QString()).round2();
        const Money after = supply ? balance + value : balance - value;
        // Reaching the cap already counts as too much: with a cap of 500.00 and a balance of
        // 450.00, a supply of 49.99 passes and one of 50.00 is refused. A withdrawal is held to
        // the same limit, so taking 200.00 from 800.00 is refused because 600.00 would remain.
        if (after >= cap) {
            Tmsn::ShowNoticeDialog(u"ATENÇÃO!\r\nVALOR DE SALDO DE CAIXA RESTANTE \r\n FICARÁ ACIMA DO PERMITIDO\r\n>> TOTAL EM CAIXA: "_s
                                       + balance.format(u"###,###,##0.00") + u"\r\n>> VALOR PERMITIDO: "_s
                                       + cap.format(u"###,###,##0.00"),
                                   20);
            return false;
        }
    }
    return true;
}

bool CashMovementListRules::entryComplete(const Entry& e)
{
    if (e.operation.trimmed().isEmpty()) {
        prompts::warning(u"VOCÊ PRECISA SELECIONAR UMA OPERAÇÃO VÁLIDA PARA CONCLUIR ESTA MOVIMENTAÇÃO!!!"_s);
        return false;
    }
    if (!e.account.isEmpty()) {
        bool known = false;
        // The chart is read again for each check, so an account added meanwhile is accepted. An
        // empty account never gets here.
        for (const auto& [code, name] : Accounts())
            known = known || code == e.account;
        if (!known) {
            prompts::warning(u"VOCÊ PRECISA SELECIONAR UMA CONTA VÁLIDA PARA CONCLUIR ESTA MOVIMENTAÇÃO!!!"_s);
            return false;
        }
    }
    return true;
}

QString CashMovementListRules::Insert(const Entry& e)
{
    if (!entryComplete(e))
        return QString();
    // The operator is that of the shift open at this moment, not something the entry carries, so
    // the movement is booked under the shift it belongs to.
    const std::optional<std::pair<QString, QString>> shift = StartNew();
    if (!shift)
        return QString();
    // Checked again even if the window already did so on leaving the value box, because the
    // drawer's balance may have changed since.
    if (!CheckValue(e.supply, e.value))
        return QString();
    StoreCashMovement m;
    m.company = company();
    m.operatorId = shift->first;
    m.operatorName = shift->second;
    m.date = m_nucleo.GetServerDate();
    m.time = QTime::currentTime().toString(u"hh:mm:ss"_s);
    m.type = e.supply ? u"E"_s : u"S"_s;
    m.paymentForm = e.operation;
    m.value = e.value;
    m.responsible = m_nucleo.GetUserName();
    m.till = m_nucleo.parametro().GetCaixa();
    // Upper-cased before it is cut, since upper-casing can lengthen a text ("ß" becomes "SS") and
    // the result must stay within 120 characters.
    m.note = e.description.toUpper().left(120);
    m.account = e.account;
    m.sentToCentral = e.remittance;
    QString number;
    // Only the posting is guarded. An exception from the checks above or from the receipt below
    // goes on to the caller.
    try {
        number = m_finance.PostStoreCashMovement(m);
    } catch (const std::exception& ex) {
        prompts::error(u"FALHA NA OPERAÇÃO !!!\r\n\r\nSISTEMA NÃO CONSEGUIU REALIZAR OPERAÇÃO\r\nDE REGISTRO DEVIDO AO SEGUINTE ERRO.\r\n\r\nERRO: "_s
                       + db::failureText(ex)
                       + u"\r\n\r\nVERIFIQUE O PROBLEMA E TENTE NOVAMENTE.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s);
        return QString();
    }
    // the movement stands whatever becomes of its receipt
    if (!confirmReceipt || confirmReceipt())
        PrintReceipt(number);
    return number;
}

// Rebuilds the complete movement from the listed row and lays the entry's fields over it, because
// the update takes a whole StoreCashMovement: a field not copied here would be handed over with
// its default. No open shift is needed and CheckValue is not run, as the value cannot change.
bool CashMovementListRules::Edit(const QSqlRecord& r, const Entry& e)
{
    if (!entryComplete(e))
        return false;
    StoreCashMovement m;
    m.company = r.value(u"Codemp"_s).toString();
    m.number = r.value(u"Numdoc"_s).toString();
    m.date = r.value(u"Dtamov"_s).toDateTime().date();
    m.time = r.value(u"Hormov"_s).toString();
    m.operatorName = r.value(u"Operador"_s).toString();
    m.operatorId = r.value(u"IDOperador"_s).toString();
    // The type comes from the entry, not from the row, so the caller must set supply to agree with
    // the row's Tipmov.
    m.type = e.supply ? u"E"_s : u"S"_s;
    m.paymentForm = e.operation;
    // the value and the description stay as they were registered
    m.value = Money::fromDb(r.value(u"Valor"_s));
    m.note = r.value(u"Observacao"_s).toString();
    m.responsible = r.value(u"Responsavel"_s).toString();
    m.till = r.value(u"Codcaixa"_s).toString();
    m.account = e.account;
    m.sentToCentral = e.remittance;
    // A null column reads as 0, so a mark that was never written counts as not set.
    m.reversed = r.value(u"Estornado"_s).toInt() != 0;
    m.changeFund = r.value(u"Suprimento"_s).toInt() != 0;
    m.registeredFinance = r.value(u"RegistradoFinanceiro"_s).toInt() != 0;
    m_finance.UpdateStoreCashMovement(m);
    return true;
}

QString CashMovementListRules::Reverse(const QSqlRecord& r, const std::function<bool(int, int, const QString&)>& requestAccess)
{
    // Tested before the access request, so no supervisor is asked about a movement that cannot be
    // reversed again.
    if (r.value(u"Estornado"_s).toInt() != 0) {
        prompts::warning(u"Lançamento Já Estornado. Você não pode Estorná-lo Novamente."_s);
        return QString();
    }
    // Without a callback the right counts as denied; a caller that forgets to pass one cannot
    // reverse anything.
    if (!requestAccess || !requestAccess(2, 6, u"GeralRegistrarMovCaixa"_s)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"DIREITO DE ACESSO NEGADO"_s, Tmsn::defaultCaption());
        return QString();
    }
    // the counter movement carries the responsible of the movement it
    // reverses
    return m_finance.ReverseStoreCashMovement(r.value(u"Codemp"_s).toString(), r.value(u"Codcaixa"_s).toString(),
                                              r.value(u"Dtamov"_s).toDateTime().date(), r.value(u"Responsavel"_s).toString(),
                                              r.value(u"Numdoc"_s).toString());
}

void CashMovementListRules::PrintReceipt(const QString& number)
{
    // The movement is read back from the table, so a first receipt and a reprint are built from
    // the same stored data. Only movements of this till's store are found.
    const std::optional<QSqlRecord> r = db::fetchOne(
        m_nucleo.conexao().GetAdoConnection(),
        u"SELECT m.*, o.Descri FROM tbMovCaixaLoja m LEFT JOIN Operac o ON o.Codope = m.Codope WHERE m.Codemp = ? AND m.Numdoc = ?"_s,
        {company(), number});
    // An unknown number prints nothing and shows no message.
    if (!r)
        return;
    Tparametro& p = m_nucleo.parametro();
    // Any stored type other than "E" is titled as a withdrawal.
    const QString title = r->value(u"Tipmov"_s).toString() == u"E"_s ? u"SUPRIMENTO DE CAIXA"_s : u"SANGRIA DE CAIXA"_s;
    cashreports::CashReports(m_nucleo).PrintCashWithdrawalSupplySlip(
        p.GetCheckoutColuna() ? 1 : 0, title, number + u" - "_s + r->value(u"Descri"_s).toString(),
        Money::fromDb(r->value(u"Valor"_s)).format(u"R$ ###,###,##0.00"), r->value(u"Dtamov"_s).toDateTime().toString(u"dd/MM/yyyy"_s),
        r->value(u"Hormov"_s).toString(), r->value(u"Observacao"_s).toString(), r->value(u"Responsavel"_s).toString(),
        r->value(u"Operador"_s).toString(), tillprint::CouponCopies());
}

// Writes the rows as they are handed over, without querying again; the filter only supplies the
// period in the title. The rows must hold the fields named below, as those from List do.
void CashMovementListRules::Export(const QString& path, const Filter& f, const QList<QSqlRecord>& rows)
{
    sheets::WriteSheet(path,
                       {u"LISTA DE MOVIMENTAÇÃO DE CAIXA - PERÍODO: "_s + f.start.toString(u"dd/MM/yyyy"_s) + u" à "_s
                        + f.end.toString(u"dd/MM/yyyy"_s)},
                       {{u"Numdoc"_s, u"Doc."_s},
                        {u"Dtamov"_s, u"Data"_s},
                        {u"Hormov"_s, u"Hora"_s},
                        {u"Tipmov"_s, u"Mov"_s},
                        {u"Codope"_s, u"Código"_s},
                        {u"Valor"_s, u"Valor"_s, true},
                        {u"Observacao"_s, u"Descrição"_s},
                        {u"Responsavel"_s, u"Responsavel"_s},
                        {u"Conta"_s, u"Conta"_s}},
                       rows);
}

// ---------------------------------------------------------------- the daily summary

namespace dailysummary {

QList<Row> Summary(TNucleo& nucleo, const QDate& start, const QDate& end, const QString& store, const QString& till,
                   const QString& operatorCode)
{
    QList<Row> out;
    // The total is net of change: 50.00 paid with 12.50 given back adds 37.50. The count is of
    // payment rows, so a sale paid in two forms counts twice. Sales are joined on number, store
    // and date together. A day without payments has no row.
    for (const QSqlRecord& r : db::fetchAll(
             nucleo.conexao().GetAdoConnection(),
             u"SELECT p.Dtanfi, COUNT(*), SUM(COALESCE(p.Vlrpag, 0) - COALESCE(p.Troco, 0)) FROM Notven3 p JOIN Notven n ON "
             "n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND n.Dtanfi = p.Dtanfi WHERE COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 "
             "AND n.Status = 1 AND p.Codloj LIKE ? AND COALESCE(n.Codcaixa, '') LIKE ? AND COALESCE(n.Codcai, '') LIKE ? "
             "AND p.Dtanfi >= ? AND p.Dtanfi < ? GROUP BY p.Dtanfi ORDER BY p.Dtanfi"_s,
             {pattern(store, 2), pattern(till, 2), u"%"_s + operatorCode + u"%"_s, start.startOfDay(), end.addDays(1).startOfDay()})) {
        // Columns are read by position, so this must follow the order of the SELECT.
        Row row;
        row.date = r.value(0).toDateTime().date();
        row.count = r.value(1).toInt();
        row.total = Money::fromDb(r.value(2));
        out << row;
    }
    return out;
}

} // namespace dailysummary
