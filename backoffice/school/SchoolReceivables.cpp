#include "backoffice/school/SchoolReceivables.h"

#include "backoffice/finance/receivables/ReceivablesPrintouts.h"
#include "backoffice/school/SchoolPrintouts.h"
#include "backoffice/school/SchoolSettlement.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace school {

const QList<ListColumn>& ReceivablesColumns()
{
    static const QList<ListColumn> columns{
        {u"Mensalidade"_s, u"Mensal."_s}, {u"venc"_s, u"Venc."_s},      {u"Nomcli"_s, u"Aluno"_s},      {u"Operacao"_s, u"Pagto."_s},
        {u"Valor"_s, u"Valor"_s},         {u"TotJuros"_s, u"Juros"_s},  {u"Protesto"_s, u"Multa"_s},    {u"Desconto"_s, u"Desc."_s},
        {u"ValorLiq"_s, u"Total"_s},      {u"dtapag"_s, u"DT.Pag."_s},  {u"VlrpagTot"_s, u"Vl.Pago"_s}, {u"codpag"_s, QString()},
        {u"DiasAtrazo"_s, u"Dias"_s},     {u"stcf"_s, u"Fin."_s},       {u"Historico"_s, u"Historico"_s}};
    return columns;
}

QString ReceivablesOrder(int column)
{
    switch (column) {
    case -1: return u"cf.Venc, cp.Numtit, cf.Numparc, {E.Razsoc}, {C.Nomcli}"_s;
    case 1: return u"cf.Venc, {E.Razsoc}, {C.Nomcli}"_s;
    case 2: return u"{C.Nomcli}, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}"_s;
    // the fee month: its due month, then company and student
    default: return u"cf.Venc, {E.Razsoc}, {C.Nomcli}"_s;
    }
}

ReceivablesListState& SchoolReceivablesState()
{
    static ReceivablesListState s;
    return s;
}

SchoolReceivablesList::SchoolReceivablesList(TNucleo& nucleo, TdtmEscolar& school, TdmFinanceiro& finance, finance::Session session,
                                             ReceivablesListState& state)
    : m_nucleo(nucleo), m_school(school), m_finance(finance), m_session(session), m_state(state), m_list(nucleo, finance, session, state)
{
}

QStringList SchoolReceivablesList::HelpLines()
{
    return {u"INS  - Inserir"_s, u"DEL - Excluir"_s,
            u"F2 - Editar   F3 - Relatório   F4 - Recibo   F7 - Carta Cobrança   F8 - Baixar Mensalidade   F9 - Estornar Mensalidade"_s,
            u"F11 - Pagtos.   F12 - Analítico"_s};
}

void SchoolReceivablesList::Open(const QDate& today)
{
    state().FixedOrder = ReceivablesOrder(-1);
    m_school.RefreshLateCharges();
    m_list.Open(today);
    addComputedColumns();
}

void SchoolReceivablesList::Ativa_Consulta_ContaReceber()
{
    m_school.RefreshLateCharges();
    m_list.Ativa_Consulta_ContaReceber();
    addComputedColumns();
}

void SchoolReceivablesList::Ordena_Lista(int column)
{
    state().SortedColumn = column;
    state().FixedOrder = ReceivablesOrder(column);
    Ativa_Consulta_ContaReceber();
}

void SchoolReceivablesList::addComputedColumns()
{
    for (QSqlRecord& r : m_finance.qrContasReceber().rows) {
        const QDate due = db::toDate(r.value(u"venc"_s));
        setRecordValue(r, u"Mensalidade"_s, TdtmEscolar::MonthText(due));
        setRecordValue(r, u"Ano"_s, due.isValid() ? QString::number(due.year()) : QString());
    }
}

QList<QSqlRecord> SchoolReceivablesList::recordsOf(const QList<int>& rows) const
{
    QList<QSqlRecord> out;
    for (int r : rows)
        if (r >= 0 && r < this->rows().count())
            out << this->rows().rows.at(r);
    return out;
}

bool SchoolReceivablesList::DeleteCurrent()
{
    const QSqlRecord* current = currentRow();
    if (!current)
        return false;
    if (!MoneyOf(*current, u"VlrpagTot"_s).isZero()) {
        finance::ShowBlocked(u"EXCLUSÃO (DEL)"_s, u"MENSALIDADE COM RECEBIMENTO. ESTORNE O RECEBIMENTO PRIMEIRO."_s);
        return false;
    }
    const QSqlRecord r = *current;
    if (!prompts::confirm(u"Deseja realmente Excluir este Item"_s, u"Exclusão"_s, false))
        return false;
    {
        db::Transaction tx(m_finance.Connection());
        m_finance.DeleteReceivableInstallment(r.value(u"idxcr1"_s).toInt());
        m_finance.WriteAudit(m_session.system, m_session.user, u"Excl. Mensalidade - Título: "_s + r.value(u"numtit"_s).toString());
        tx.commit();
    }
    Ativa_Consulta_ContaReceber();
    return true;
}

bool SchoolReceivablesList::CurrentHasBalance()
{
    const QSqlRecord* r = currentRow();
    return r && m_finance.GetInstallmentBalance(r->value(u"idxcr1"_s).toInt()).isPositive();
}

bool SchoolReceivablesList::PrepareSettlement(const QList<int>& rows) { return school::PrepareSettlement(m_nucleo, recordsOf(rows)); }

QList<int> SchoolReceivablesList::ApplySettlement(const QList<int>& rows, const std::function<void(int)>& printed)
{
    m_list.RememberCurrent();
    const QList<int> settled = school::ApplySettlement(m_finance, m_session, recordsOf(rows), printed);
    Ativa_Consulta_ContaReceber();
    return settled;
}

void SchoolReceivablesList::ReverseReceipts(const QList<int>& rows)
{
    m_list.RememberCurrent();
    school::ReverseReceipts(m_finance, m_session, currentRow(), recordsOf(rows));
    Ativa_Consulta_ContaReceber();
}

bool SchoolReceivablesList::PrepareListPrintout()
{
    if (rows().isEmpty())
        return false;
    m_list.RememberCurrent();
    const QString order = state().FixedOrder;
    state().FixedOrder = ReceivablesOrder(ColStudent);
    Ativa_Consulta_ContaReceber();
    state().FixedOrder = order;
    return true;
}

QString SchoolReceivablesList::PeriodText() const
{
    const ReceivablesListState& s = state();
    return s.PeriodStart.toString(u"dd/MM/yyyy"_s) + u" A "_s + s.PeriodEnd.toString(u"dd/MM/yyyy"_s);
}

report::Document SchoolReceivablesList::GeneralList() const
{
    return ReceivablesGeneralList(rows().rows, PeriodText(), state().CompanyName);
}

report::Document SchoolReceivablesList::CollectionList() const
{
    return ReceivablesCollectionList(rows().rows, PeriodText(), state().CompanyName);
}

std::optional<report::Document> SchoolReceivablesList::Receipt(const QString& kind)
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    m_list.RememberCurrent();
    return PaymentReceipt(m_nucleo, m_school, kind, r->value(u"codcli"_s).toString(), r->value(u"idxcr1"_s).toInt(), true);
}

std::optional<report::Document> SchoolReceivablesList::Letter(int kind, const QDate& today)
{
    const QSqlRecord* r = currentRow();
    if (!r)
        return std::nullopt;
    m_list.RememberCurrent();
    return CollectionLetter(m_nucleo, kind, *r, today);
}

std::unique_ptr<finance::AccountReport> SchoolReceivablesList::RevenueSummary()
{
    receivables::ReceivablesPrintouts p(m_nucleo, m_list);
    return p.ReceiptsReport();
}

QString SchoolReceivablesList::RevenueCompanyText() const
{
    const QString name = state().CompanyName;
    return name.isEmpty() ? u"TODAS EMPRESAS DO GRUPO"_s : name;
}

} // namespace school
