/*
 * Takes an operation nature and a counterpart from choice to the sale in progress. The nature's
 * transfer flag and type decide which table Search reads: companies, suppliers or customers.
 * Confirm then checks overdue debt and the name before it writes the choice to both the current
 * sale's work record and the attendance state, so a refusal leaves both untouched. The free
 * functions at the end find customers in a reseller category and put the chosen one on the state,
 * the sale and the work lines already stored. ChooseReseller compares against the customer in the
 * state, so that check only works once a customer has been confirmed.
 */
#include "attendance/OperationChoice.h"

#include "attendance/AttendanceState.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::Literals::StringLiterals;

namespace attendance {

OperationChoice::OperationChoice(TNucleo& nucleo, Tdmclientes& clientes, AttendanceState& state)
    : m_nucleo(nucleo), m_clientes(clientes), m_state(state)
{
}

QString OperationChoice::NoNatureText() { return u"VOCÊ PRECISA SELECIONAR UMA OPERAÇÃO"_s; }
QString OperationChoice::NoNameText() { return u"VOCÊ INFORMAR UMA RAZÃO SOCIAL VÁLIDA!!!"_s; }

QString OperationChoice::BlockedText(Money debt)
{
    return u"VENDA BLOQUEADA !!!\r\n\r\nO CLIENTE INFORMADO AO SISTEMA POSSUI "_s + u"R$ "_s + debt.format(u"###,###,##0.00")
           + u" EM ATRASO\r\n\r\nPOR ESTE MOTIVO O SISTEMA SOMENTE REALIZARÁ ESTA OPERAÇÃO MEDIANTE AUTORIZAÇÃO.\r\nEM CASO DE DÚVIDA "
             "CONTATE A ADMINISTRAÇÃO."_s;
}

QList<OperationNature> OperationChoice::Natures()
{
    QList<OperationNature> out;
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT CFOP, NATUREZA, TIPO, TRANSFERENCIA, EMITIRNF, BAIXAESTOQ FROM Natureza ORDER BY NATUREZA"_s)) {
        OperationNature n;
        // Code and type are trimmed because later tests compare the type exactly with "E" and "S";
        // a padded value would fall into the customer branch.
        n.cfop = r.value(0).toString().trimmed();
        n.name = r.value(1).toString();
        n.type = r.value(2).toString().trimmed();
        // A NULL flag reads as 0 and so counts as off.
        n.transfer = r.value(3).toInt() != 0;
        n.emitNf = r.value(4).toInt() != 0;
        n.movesStock = r.value(5).toInt() != 0;
        n.description = n.cfop + u" - "_s + n.name;
        out.append(n);
    }
    return out;
}

QString OperationChoice::GridTitle(const OperationNature& n)
{
    // Transfer is tested before type, so a transfer of type "E" is still titled EMPRESA. WaitText
    // and Search branch in the same order, which keeps title, wait text and rows in agreement.
    return n.transfer ? u"EMPRESA"_s : n.type == u"E"_s ? u"FORNECEDOR"_s : u"CLIENTE"_s;
}

QString OperationChoice::WaitText(const OperationNature& n)
{
    return n.transfer ? u"Buscando Empresas..."_s : n.type == u"E"_s ? u"Buscando Fornecedores..."_s : u"Buscando Clientes..."_s;
}

QList<Counterpart> OperationChoice::Search(const OperationNature& n, const QString& text)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString pattern = db::likeContains(text.toUpper());
    QString sql;
    QVariantList params{pattern};
    if (n.transfer) {
        sql = u"SELECT C.Nomfan, C.Codemp, C.Endcom, C.Bairro, C.Endcom, C.FONE01 FROM Empresas C WHERE "_s + x.ciLike(u"C.Razsoc"_s, u"?"_s)
              + u" AND C.Codemp <> ? ORDER BY 1"_s;
        // Leaves the store itself out of the transfer targets: with a stock id of 01 the company
        // 0001 is excluded. This parameter must stay second, after the name pattern, to match the
        // placeholders.
        params << u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado();
    } else if (n.type == u"E"_s) {
        sql = u"SELECT C.Razsoc, C.Codforn, C.End1, C.Bairro, C.End1, C.FONE FROM tbDistribuidor C WHERE "_s + x.ciLike(u"C.Razsoc"_s, u"?"_s)
              + u" ORDER BY 1"_s;
    } else {
        sql = u"SELECT C.Nomcli, C.Codcli, C.End1, C.Baidados, C.Ref1, C.FON1 FROM Clientes C WHERE "_s + x.ciLike(u"C.Nomcli"_s, u"?"_s)
              + u" ORDER BY 1"_s;
    }
    // The three queries share one column order, name first and code second, and the rows are read
    // by position, so a change to one SELECT must keep it. For companies and suppliers the
    // reference repeats the address column; only customers have their own, Ref1.
    QList<Counterpart> out;
    for (const QSqlRecord& r : db::fetchAll(d, sql, params))
        out.append(Counterpart{r.value(1).toString().trimmed(), r.value(0).toString().trimmed(), r.value(2).toString(),
                               r.value(3).toString(), r.value(4).toString(), r.value(5).toString()});
    return out;
}

QString OperationChoice::OperationLabel(const QString& natureName)
{
    // Only the first five letters count, in any case: "Venda a prazo" gives VENDA and "Devolucao
    // de venda" gives DEVOLUÇÃO. An empty or unknown name ends as SAIDA.
    const QString head = natureName.trimmed().left(5).toUpper();
    if (head == u"CAUTE"_s)
        return u"CAUTELA"_s;
    if (head == u"VENDA"_s)
        return u"VENDA"_s;
    if (head == u"TRANS"_s)
        return u"TRANSF."_s;
    if (head == u"COMPR"_s)
        return u"COMPRA"_s;
    if (head == u"ORCAM"_s)
        return u"ORC."_s;
    if (head == u"DEVOL"_s)
        return u"DEVOLUÇÃO"_s;
    if (head == u"REQUI"_s)
        return u"REQUISIÇÃO"_s;
    return u"SAIDA"_s;
}

bool OperationChoice::UserIsSeller(const QString& natureName)
{
    // Sales and quotes keep the salesperson chosen in the attendance; for other natures Confirm
    // puts the logged-in user there.
    const QString head = natureName.trimmed().left(5).toUpper();
    return head != u"VENDA"_s && head != u"ORCAM"_s;
}

bool OperationChoice::Confirm(const OperationNature& n, const Counterpart& c)
{
    const QDate today = m_nucleo.GetServerDate();
    // overdue debts are a customer's: a store's or a supplier's code is no
    // customer's, and one that happened to equal a customer's code would
    // block the transfer or purchase on that customer's instalments
    const Money debt = c.code.isEmpty() || n.transfer || n.type == u"E"_s ? Money() : m_clientes.GetOverdueDebt(c.code, today);
    // An overdue debt can be overridden through requestAccess. When that hook is not set the
    // condition fails closed and the operation is refused.
    if (debt.isPositive()) {
        prompts::cancelBox(Prompt::Icon::Warning, BlockedText(debt), Tmsn::defaultCaption());
        if (!(requestAccess && requestAccess(2, 6, u"GeralPermiteMovimentarProdutos"_s)))
            return false;
    }
    if (c.name.trimmed().isEmpty()) {
        prompts::info(NoNameText(), Tmsn::defaultCaption());
        return false;
    }
    // a transfer's counterpart is the store: characters 3 and 4 of the company
    const QString code = n.transfer ? c.code.mid(2, 2) : c.code;
    SaleWorkRecord& w = currentSale().WorkRecord;
    // For a transfer this is the two-character store, so company 0001 is stored as 01, the reverse
    // of the "00" prefix added in Search.
    w.idCliente = code;
    w.escolheuCliente = true;
    w.seTransferencia = n.transfer;
    w.natureza = n.cfop;
    w.nomNatureza = n.name;
    w.tipoNatureza = n.type;
    w.emitirNF = n.emitNf;
    w.baixaEstoq = n.movesStock;
    m_state.natureCode = n.cfop;
    m_state.natureName = n.name;
    m_state.natureType = n.type;
    m_state.natureMovesStock = n.movesStock;
    m_state.entryNature = n.type == u"E"_s;
    m_state.customer.code = code;
    m_state.customer.name = c.name;
    m_state.customer.address = c.address;
    m_state.customer.district = c.district;
    m_state.customer.reference = c.reference;
    // Cleared because the counterpart carries no member code, and the previous customer's would
    // otherwise stay with the new one.
    m_state.customer.memberCode.clear();
    m_state.operation = OperationLabel(n.name);
    if (UserIsSeller(n.name)) {
        m_state.salespersonName = m_nucleo.GetUserName();
        // The code is the first five characters of the user name, MARIANA giving MARIA. A CAUTE
        // nature takes the name only and leaves the salesperson code as it was.
        if (n.name.trimmed().left(5).toUpper() != u"CAUTE"_s)
            m_state.salespersonCode = m_nucleo.GetUserName().left(5);
    }
    // Any type other than "S" gets the supplier prefix, a transfer included.
    m_customerLabel = n.type != u"S"_s ? u"FORN.: "_s + c.name : c.name;
    return true;
}

// ---------------------------------------------------------------- reseller

QString ResellerIsCustomerText()
{
    return u"REVENDEDOR COMO CLIENTE!!!\r\n\r\nO REVENDEDOR INFORMADO AO SISTEMA FOI ESCOLHIDO COMO CLIENTE\r\n\r\nPOR ESTE MOTIVO O "
           "SISTEMA AUTOMATICAMENTE BLOQUEOU A ESCOLHA DESTE REVENDEDOR.\r\nEM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO."_s;
}

QList<Reseller> SearchResellers(TNucleo& nucleo, const QString& code, const QString& document, const QString& name)
{
    QSqlDatabase d = nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    const QString doc = db::likeContains(document);
    // The values bind by position: category, name, code, then the document twice, once for Cgc and
    // once for Cpf. COALESCE lets a customer with a NULL field still match when that filter is
    // empty. The category test has none, so customers without a category drop out despite the LEFT
    // JOIN.
    const QList<QSqlRecord> rows = db::fetchAll(
        d,
        u"SELECT c.Codcli, c.Nomcli, CASE WHEN c.Cpf IS NULL THEN c.Cgc ELSE c.Cpf END FROM Clientes c LEFT JOIN tbClienteCategoria ct "
        "ON ct.idCategoria = c.idCategoria WHERE "_s
            + x.ciLike(u"ct.NomeCategoria"_s, u"?"_s) + u" AND "_s + x.ciLike(u"COALESCE(c.Nomcli, '')"_s, u"?"_s) + u" AND "_s
            + x.ciLike(u"COALESCE(c.Codcli, '')"_s, u"?"_s) + u" AND ("_s + x.ciLike(u"COALESCE(c.Cgc, '')"_s, u"?"_s) + u" OR "_s
            + x.ciLike(u"COALESCE(c.Cpf, '')"_s, u"?"_s) + u") ORDER BY c.Nomcli"_s,
        {db::likeContains(u"REVENDEDOR"_s), db::likeContains(name), db::likeContains(code), doc, doc});
    QList<Reseller> out;
    for (const QSqlRecord& r : rows)
        out.append(Reseller{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString().trimmed()});
    return out;
}

bool ChooseReseller(TNucleo& nucleo, AttendanceState& state, const Reseller& reseller)
{
    // The empty test matters when no customer is set: an empty reseller code would otherwise equal
    // the empty customer code and be refused.
    if (!state.customer.code.isEmpty() && reseller.code == state.customer.code) {
        prompts::cancelBox(Prompt::Icon::Warning, ResellerIsCustomerText(), Tmsn::defaultCaption());
        return false;
    }
    state.resellerCode = reseller.code;
    currentSale().SaleResellerCode = reseller.code;
    // Brings the work lines already stored for this terminal and session in step with the new
    // reseller; the update reaches only rows that exist at this moment.
    db::exec(nucleo.conexao().GetAdoConnection(), u"UPDATE Orc2 SET idRevendedor = ? WHERE terminal = ? AND sessao = ?"_s,
             {reseller.code, state.terminal, state.session});
    return true;
}

} // namespace attendance
