/*
 * Carries an attendance from start-up through its resets, with one AttendanceState shared by the
 * line, loader, entry and totals parts. OpenWorkTables, CheckOperatorDay and CheckOperatorSession
 * return false when the program can't go on, and reach the user through message boxes and the
 * callbacks in dialogs. ResetSale rebuilds the state and returns fresh totals. The sale's nature
 * is also written to the global current sale, so the state and that work record have to change
 * together. Texts and some steps depend on the state's touch flag, which has to be set before the
 * checks run.
 */
#include "attendance/AttendanceScreenRules.h"

#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceSettings.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"

#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

// Members are built in the order the header declares them, so m_state must stay declared ahead of
// the parts that receive it, and m_lines ahead of m_loader, m_entry and m_totals, which take it as
// an argument.
AttendanceScreenRules::AttendanceScreenRules(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdtmProduto& produto,
                                             Tdm2& carts, TdtmEmpresa& empresa, TdtmFiscal& fiscal, Tdmclientes& clientes,
                                             TdmFinanceiro& finance, const QString& session)
    : m_nucleo(nucleo),
      m_venda(venda),
      m_produto(produto),
      m_finance(finance),
      m_lines(nucleo, venda, produto, carts, log, m_state),
      m_loader(nucleo, m_lines, empresa, m_state),
      m_entry(nucleo, m_lines, m_loader, venda, produto, fiscal, m_state),
      m_totals(nucleo, venda, clientes, m_lines, m_state)
{
    m_state.terminal = nucleo.parametro().GetTerminal();
    m_state.store = nucleo.parametro().GetIdEstoqueAcabado();
    m_state.session = session;
    // The hook captures this, so the object must stay at one address for as long as item entry can
    // call it.
    m_entry.hooks.totalsChanged = [this] { m_totals.RecalculateSaleTotals(); };
}

// Key for the shift lookups: the store code behind two fixed zeros, so store "01" gives "0001".
QString AttendanceScreenRules::company() const { return u"00"_s + m_state.store; }

QString AttendanceScreenRules::WorkTablesErrorText(const QString& error)
{
    return u"ATENÇÃO !!!\n\r\n\rSISTEMA NÃO CONSEGUE ABRIR TABELAS\n\rTEMPORÁRIAS DEVIDO AO SEGUINTE ERRO:\n\r"_s + error
           + u"\r\n \r\nPOR SEGURANÇA SE OCORRER ALGUM ERRO DURANTE\r\nO USO DO SISTEMA REINICIE O MESMO.\r\n \r\n"
             "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

QString AttendanceScreenRules::NoOperatorText()
{
    return u"FALTA REALIZAR ABERTURA DE OPERADOR!!!\r\n\r\nSISTEMA IMPOSSIBILITADO DE REALIZAR VENDAS.\r\nPOR FAVOR CONTATE O "
           "RESPONSÁVEL.\r\n\r\nEM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO."_s;
}

QString AttendanceScreenRules::InvalidCfopText(const QString& cfop)
{
    return SaleWorkRecord::InvalidSaleCfopText(cfop);
}

// The order matters: lines left by an earlier session are adopted first, so that OpenCartLines
// already finds them. Payments and titles are then opened for this terminal and session. A
// db::Error in any of the four steps ends in one box and false; other exceptions pass through to
// the caller.
bool AttendanceScreenRules::OpenWorkTables()
{
    try {
        m_lines.AdoptPreviousSessionLines(m_state.sessionPrefix);
        m_lines.OpenCartLines();
        m_venda.OpenSessionPayments(m_state.terminal, m_state.session);
        m_venda.OpenSessionTitles(m_state.terminal, m_state.session);
    } catch (const db::Error& e) {
        prompts::error(m_state.touch ? TouchWorkTablesErrorText(db::failureText(e)) : WorkTablesErrorText(db::failureText(e)),
                       Tmsn::defaultCaption());
        return false;
    }
    return true;
}

QString AttendanceScreenRules::TouchWorkTablesErrorText(const QString& error)
{
    return u"WARNING !!!\n\r\n\rSYSTEM CAN NOT OPEN TABLES\n\rTEMPORARY DUE TO THE FOLLOWING ERROR:\n\r"_s + error
           + u"\r\n \r\nSAFETY IF ANY ERROR DURING\r\nUSING THE SYSTEM RESTART THE SAME.\r\n \r\n"
             "IF IN DOUBT CONTACT THE TECHNICAL SUPPORT."_s;
}

QString AttendanceScreenRules::TouchInvalidCfopText(const QString& cfop)
{
    return u"WARNING !!!\r\n\r\nINVALID FISCAL OPERATING CODE (CFOP)\r\nCFOP:"_s + cfop
           + u"\r\n\r\nPLEASE CHECK THE REGISTRATION OF THIS CODE ON THE SCREEN\r\nAUXILIARY REGISTRATION, NATURE GUIDE."
             "\r\n\r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT"_s;
}

QString AttendanceScreenRules::TouchNoOperatorText()
{
    return u"MISSING MAKE OPERATOR ACCESS !!!\r\n\r\nSYSTEM IMPOSSIBILITATED TO MAKE SALES.\r\nPLEASE CONTACT THE RESPONSIBLE."
           "\r\n\r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT."_s;
}

QString AttendanceScreenRules::TouchOpeningFailedText()
{
    return u"FAILURE TO PERFORM OPERATOR OPENING !!!\r\n\r\nSYSTEM IMPOSSIBILITATED TO MAKE SALES.\r\nPLEASE CONTACT THE "
           "RESPONSIBLE.\r\n\r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT."_s;
}

bool AttendanceScreenRules::CheckOperatorDay()
{
    Tparametro& p = m_nucleo.parametro();
    const QString till = p.GetCaixa();
    const QDate today = QDate::currentDate();
    const QString openingText = tillcore::GetOpenShiftField(m_nucleo, 2, company(), till);
    // No open shift counts as today, so mode 0 has nothing to close. A text that doesn't parse
    // gives an invalid date, which differs from today and is handled like a shift of another day.
    const QDate opening = openingText.isEmpty() ? today : QDate::fromString(openingText, u"dd/MM/yyyy"_s);
    const int mode = p.GetModoCaixa();
    if (mode == 0) {
        if (opening != today)
            shiftbook::CloseStaleShifts(m_nucleo, till, today, QTime::currentTime().toString(u"hh:mm:ss"_s));
    } else if (mode == 1 && TillParameters(m_nucleo).CountPendingSaleNotes(m_state.store, till) > 0) {
        prompts::info(m_state.touch ? u"CASHIER WITH PENDING NOTES.\r\n\r\nPLEASE FINALIZE OR CANCEL THE SAME BY RETURNING THE SYSTEM."_s
                                    : u"CAIXA COM NOTAS PENDENTES.\r\n\r\nPOR FAVOR FINALIZE OU CANCELE AS MESMAS PELA RETAGUARDA DO SISTEMA."_s,
                      Tmsn::defaultCaption());
        // Pending notes bring up the box in any case, but they stop the program only without a
        // shift opened today; with one, the operator goes on after the box.
        if (openingText.isEmpty() || opening != today)
            return false;
    }
    return true;
}

bool AttendanceScreenRules::CheckOperatorSession()
{
    Tparametro& p = m_nucleo.parametro();
    const QString till = p.GetCaixa();
    // Each call asks tillcore again instead of keeping a copy, so a shift opened by the dialog
    // further down shows up in the next field(1). An empty field 1 is the sign that no shift is
    // open.
    auto field = [&](int n) { return tillcore::GetOpenShiftField(m_nucleo, n, company(), till); };
    m_sessionWarning.clear();
    m_otherDay = false;
    if (p.GetModoCheckOut() == 0) {
        if (!field(1).isEmpty()) {
            m_sessionWarning = m_state.touch ? u"THERE IS AN ACCESS CASHIER OF THE DAY ["_s + field(2)
                                                   + u"] IN THIS TERMINAL!!\r\nTHE ACTUAL CASHIER  ["_s + field(10) + u"]"_s
                                             : u"EXISTE UM CAIXA ABERTO DO DIA ["_s + field(2) + u"] NESSE TERMINAL!!\r\nO CAIXA ATUAL  ["_s
                                                   + field(10) + u"]"_s;
            prompts::info(m_sessionWarning, Tmsn::defaultCaption());
            m_otherDay = QDate::fromString(field(2), u"dd/MM/yyyy"_s) != QDate::currentDate();
            if (m_otherDay && dialogs.sessionOfAnotherDay)
                dialogs.sessionOfAnotherDay();
        } else if (AttendanceParameters(m_nucleo).GetAbrirOperador()) {
            // A missing requestAccess callback counts as a refusal, so without it no shift can be
            // opened here.
            if (!dialogs.requestAccess || !dialogs.requestAccess(1, 5, u"GeralAbrirOperador"_s))
                return false;
            if (dialogs.openOperator)
                dialogs.openOperator();
            // The dialog's own return value isn't used; the shift is looked up again to see
            // whether it really opened.
            if (!field(1).isEmpty()) {
                const QDate day = m_nucleo.GetServerDate();
                // The snapshot is taken once per store and server date: if a shift is opened again
                // on the same day, the existing one is kept.
                if (!m_produto.HasStockSnapshot(m_state.store, day)) {
                    prompts::responder().showWait(m_state.touch ? u"GENERATING BALANCE OF STOCK..."_s : u"GERANDO SALDO DE ESTOQUE..."_s);
                    m_produto.TakeStockSnapshot(m_state.store, day);
                }
                if (!m_state.touch) {
                    prompts::responder().showWait(u"ATUALIZANDO SALDOS A RECEBER..."_s);
                    m_finance.UpdateAllDaysLate();
                    m_finance.UpdateReceivableCharges();
                }
                prompts::responder().closeWait();
            }
        } else {
            prompts::info(m_state.touch ? TouchNoOperatorText() : NoOperatorText(), Tmsn::defaultCaption());
        }
    }
    if (field(1).isEmpty()) {
        // a shift dialog that ended the program says nothing more
        if (!m_nucleo.TerminationRequested())
            prompts::info(m_state.touch ? TouchOpeningFailedText() : NoOperatorText(), Tmsn::defaultCaption());
        return false;
    }
    if (p.GetModoCheckOut() == 0 && dialogs.confirmOpeningDate)
        dialogs.confirmOpeningDate();
    return true;
}

QString AttendanceScreenRules::operatorLabel()
{
    const QString till = m_nucleo.parametro().GetCaixa();
    return tillcore::GetOpenShiftField(m_nucleo, 1, company(), till) + u"-"_s
           + tillcore::GetOpenShiftField(m_nucleo, 10, company(), till);
}

QString AttendanceScreenRules::openingLabel()
{
    const QString till = m_nucleo.parametro().GetCaixa();
    return tillcore::GetOpenShiftField(m_nucleo, 2, company(), till) + u"-"_s
           + tillcore::GetOpenShiftField(m_nucleo, 3, company(), till);
}

QStringList AttendanceScreenRules::FunctionKeyCaptions() { return AttendanceParameters(m_nucleo).FunctionKeyCaptions(); }

// An unknown CFOP doesn't stop the sale: after the box it goes on with an empty code, the name
// VENDA, type S and stock movement on. The work record is filled from the state in both cases, so
// a caller that resets the record must do so before this call, as ResetSale does, or the values
// are lost.
void AttendanceScreenRules::takeSaleNature()
{
    const QString cfop = m_nucleo.parametro().GetCheckoutCFOP();
    const auto nature = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                     u"SELECT CFOP, natureza, TIPO, BAIXAESTOQ FROM Natureza WHERE CFOP = ?"_s, {cfop});
    if (nature) {
        m_state.natureCode = nature->value(0).toString();
        m_state.natureName = nature->value(1).toString();
        m_state.natureType = nature->value(2).toString();
        m_state.natureMovesStock = nature->value(3).toInt() != 0;
    } else {
        prompts::info(m_state.touch ? TouchInvalidCfopText(cfop) : InvalidCfopText(cfop), Tmsn::defaultCaption());
        m_state.natureCode.clear();
        m_state.natureName = u"VENDA"_s;
        m_state.natureType = u"S"_s;
        m_state.natureMovesStock = true;
    }
    SaleWorkRecord& w = currentSale().WorkRecord;
    w.natureza = m_state.natureCode;
    w.nomNatureza = m_state.natureName;
    w.tipoNatureza = m_state.natureType;
    w.baixaEstoq = m_state.natureMovesStock;
    w.emitirNF = true;
}

// Any status other than 1 selects the quote, not just 5. The check on the lines comes first, so a
// refused change leaves state and work record as they were.
bool AttendanceScreenRules::SetOperation(int status)
{
    if (m_lines.count() > 0) {
        prompts::info(OperationLockedText(), Tmsn::defaultCaption());
        return false;
    }
    if (status == 1) {
        takeSaleNature();
        m_state.status = 1;
        m_state.operation = u"VENDA"_s;
        return true;
    }
    TakeQuoteOperation(m_state);
    return true;
}

void AttendanceScreenRules::ToggleOperation() { SetOperation(m_state.status > 1 ? 1 : 5); }

// An empty table, which ResetSale leaves when the table has to be chosen, becomes VAREJO on the
// first call and ATACADO on the second.
QString AttendanceScreenRules::SwitchPriceTable()
{
    m_state.currentPriceTable = m_state.currentPriceTable == u"VAREJO" ? u"ATACADO"_s : u"VAREJO"_s;
    return m_state.currentPriceTable;
}

// The work tables have to be emptied before the state is overwritten, because the saved flag that
// asks for it is lost with the old state.
TotalsTexts AttendanceScreenRules::ResetSale()
{
    Tparametro& p = m_nucleo.parametro();
    AttendanceParameters ap(m_nucleo);
    // 1.
    if (m_state.saved)
        m_totals.Limpa_Tabelas_Trabalho();
    // 2.-3. the flags, the sale's nature
    const QString terminal = m_state.terminal, session = m_state.session, store = m_state.store;
    const QString prefix = m_state.sessionPrefix;
    const bool touch = m_state.touch;
    // Everything not copied to the locals above falls back to its default, so a new field that
    // must outlive one attendance needs the same copy out and back. The object is assigned over,
    // not replaced, because the parts were built with it.
    m_state = AttendanceState();
    m_state.terminal = terminal;
    m_state.session = session;
    m_state.store = store;
    m_state.sessionPrefix = prefix;
    m_state.touch = touch;
    m_state.priceChoiceActive = p.GetAtivaAtacado();
    currentSale().WorkRecord = SaleWorkRecord();
    // 4. the operation work record
    takeSaleNature();
    // 5.-6. the figures are zero; the default salesperson
    m_state.customer.state = p.GetCompanyIdEstado();
    m_state.customer.name = u"CONSUMIDOR"_s;
    if (ap.GetVendedorPadrao()) {
        SaleSupport support(m_nucleo);
        // ValidateSalesperson leaves the code and name in the shared SaleState, which is therefore
        // read only after it succeeds; otherwise the state keeps its default salesperson fields.
        if (support.ValidateSalesperson(ap.GetCodigoVendedorPadrao())) {
            m_state.salespersonCode = SaleState::instance().salespersonCode;
            m_state.salespersonName = SaleState::instance().salespersonName;
        }
    }
    m_state.operation = u"VENDA"_s;
    // 7.
    m_state.currentPriceTable = ap.GetGeralSelecionarTabeladePrecos() ? QString() : u"VAREJO"_s;
    m_state.priceTableMargin = Money();
    // 9.
    m_lines.OpenCartLines();
    m_totals.RecalculateSaleTotals();
    m_totals.Total_Pago();
    return m_totals.ShowTotals();
}

} // namespace attendance
