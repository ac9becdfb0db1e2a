/*
 * Builds the console with its data modules and shift dialogs, then brings it up in two steps. The
 * constructor only wires the objects; Create() runs the form's creation and installs the error
 * handler, and Show() displays the window and runs its show steps, so it comes after a successful
 * Create().
 */
#include "programs/cupomar/CupomarStartup.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/ui/ScreenFit.h"
#include "nfce/NFCeConsole.h"
#include "nfce/TdmNFCe.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "pos/CashMovements.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"

using namespace Qt::StringLiterals;

CupomarStartup::CupomarStartup(TNucleo& nucleo) : m_nucleo(nucleo)
{
    ProgramValues& pv = ProgramValues::instance();
    pv.systemName = u"Cupomar"_s;
    pv.userName = u"NFCe"_s;
    m_log = std::make_unique<TdtmSistema>(nucleo);
    m_finance = std::make_unique<TdmFinanceiro>(nucleo);
    // Order matters from here: the console takes *m_dm and the window *m_console, so each must
    // exist before it is dereferenced.
    m_dm = std::make_unique<nfce::TdmNFCe>(nucleo);
    m_dm->hostedByTill = false;
    m_console = std::make_unique<nfce::NFCeConsole>(nucleo, *m_dm);
    m_window = std::make_unique<nfceui::TfrmListaNFCe>(*m_console);
    // the shift check's windows are the till's
    m_console->openShiftDialog = [this] {
        TfrmDlgMovCaixaLoja dlg(m_nucleo, *m_finance, m_window.get());
        dlg.SetMovementKind(ShiftMovementRules::Opening);
        dlg.exec();
        return dlg.confirmed();
    };
    m_console->confirmOpeningDate = [this] {
        Tparametro& p = m_nucleo.parametro();
        // The parameters are read at each call; a store "01" goes to the dialog as "0001".
        TfrmDataAbertura dlg(m_nucleo, u"00"_s + p.GetIdEstoqueAcabado(), p.GetCaixa(), m_window.get());
        dlg.exec();
    };
}

CupomarStartup::~CupomarStartup()
{
    // Null unless Create() got past FormCreate(). Uninstalled here, while the log and nucleo it
    // was given still exist.
    if (m_handler)
        m_handler->uninstall();
}

bool CupomarStartup::Create()
{
    if (!m_window->FormCreate())
        return false;
    m_handler = std::make_unique<errors::ErrorHandler>(m_nucleo, *m_log);
    m_handler->reconnect = [this] { return m_nucleo.conexao().Connect(u"Cupomar"_s); };
    m_handler->boxText = [](const QString& form, const QString& control, const errors::ErrorInfo& e) {
        return nfce::NFCeConsole::ErrorBoxText(form, control, e.helpContext, e.message);
    };
    m_handler->install();
    return true;
}

bool CupomarStartup::Show()
{
    // without a window manager nobody maximises the window
    screenfit::placeMaximized(m_window.get());
    m_window->show();
    // Termination is tested second because the show steps can request it, as a refused login does.
    return m_window->FormShow() && !m_nucleo.TerminationRequested();
}
