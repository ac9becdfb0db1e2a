#include "nfe/ui/NotarexStartup.h"

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/ComputerRegistration.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "nfce/NFCeConsole.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "nfe/NFeConsole.h"
#include "nfe/NFeEntry.h"
#include "nfe/TdmNFe.h"
#include "nfe/ui/TfrmListaNFe.h"
#include "nfe/ui/TfrmNFe.h"

NotarexStartup::NotarexStartup(TNucleo& nucleo) : m_nucleo(nucleo) {}

NotarexStartup::~NotarexStartup()
{
    if (m_errors)
        m_errors->uninstall();
    m_entry.reset();
    m_window.reset();
    m_entryRules.reset();
    m_console.reset();
    m_dm.reset();
    m_log.reset();
}

bool NotarexStartup::stop(Stop s)
{
    m_stop = s;
    m_nucleo.RequestTermination();
    return false;
}

bool NotarexStartup::Run()
{
    // the audit rows of the issuer carry the system "NFe"
    login::session().systemName = QStringLiteral("NFe");
    m_log = std::make_unique<TdtmSistema>(m_nucleo);
    m_dm = std::make_unique<nfe::TdmNFe>();
    m_console = std::make_unique<nfe::NFeConsole>(m_nucleo, *m_dm, *m_log);
    // the NFC-e console's login dialog, the request's right checked by it
    m_console->accessDialog = [this](int mode, const QString& key) {
        nfce::ConsoleAccess access;
        access.mode = mode;
        access.rightKey = key;
        nfceui::TfrmLoginNFCe dlg(m_nucleo, access, m_window.get());
        dlg.exec();
        return access.accessGranted;
    };
    m_entryRules = std::make_unique<nfe::NFeEntry>(*m_console);
    m_window = std::make_unique<TfrmListaNFe>(*m_console);
    m_entry = std::make_unique<TfrmNFe>(*m_entryRules, m_window.get());
    m_window->setEntryForm(m_entry.get());

    // 1. Brazilian separators and dates
    numberSeparators() = NumberSeparators{};
    nucleo::SetShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    // 2.-3. start-up mode 0 and the connection ("NFe"); the database login is
    // config.ini's with the password of the secret store
    m_nucleo.SetStartupMode(0);
    Tconexao& c = m_nucleo.conexao();
    if (!c.Connect(QStringLiteral("NFe"), QString(), true, QString()))
        return stop(Stop::Connection);
    // 5. the server date and the workstation's parameter row
    m_nucleo.GetServerDate();
    m_nucleo.parametro().EnsureParameterTable();
    computers::ComputerRegistration(m_nucleo, QStringLiteral("tbParametroSistema"));
    // 4. the component from the settings
    m_console->ConfigureComponent();
    // 6. the version
    if (!c.CheckDatabaseVersion())
        return stop(Stop::Version);
    // 7. the application's error handler: its rows name the system "Notarex"
    m_errors = std::make_unique<errors::ErrorHandler>(m_nucleo, *m_log);
    m_errors->systemName = [] { return QStringLiteral("Notarex"); };
    m_errors->userName = [this] { return m_nucleo.GetUserName(); };
    m_errors->reconnect = [this] { return m_nucleo.conexao().Connect(QStringLiteral("NFe"), QString(), true, QString()); };
    m_errors->install();
    // 8. the workstation's store
    if (m_console->StoreMissing()) {
        prompts::cancelBox(Prompt::Icon::Warning, nfe::NFeConsole::missingStoreText(), Tmsn::defaultCaption());
        return stop(Stop::Store);
    }
    return true;
}
