#include "pos/ui/RaruvStartup.h"

#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/ui/TfrmRaruv.h"

using namespace Qt::StringLiterals;

RaruvStartup::RaruvStartup(TNucleo& nucleo) : m_nucleo(nucleo) {}

RaruvStartup::~RaruvStartup()
{
    if (m_errors)
        m_errors->uninstall();
}

bool RaruvStartup::stop(Stop s)
{
    m_stop = s;
    m_nucleo.RequestTermination();
    return false;
}

bool RaruvStartup::Run()
{
    // 1.-3. the system name and program kind; the connection reads its own
    // keys of config.ini and the database login of the settings
    login::session().systemName = u"RARUV"_s;
    m_nucleo.SetStartupMode(kProgramKind);
    Tconexao& c = m_nucleo.conexao();
    // 4. the connection
    if (!c.Connect(u"Raruv"_s, QString(), true, QString()))
        return stop(Stop::Connection);
    // 5. the server date and the workstation's parameter row
    m_nucleo.GetServerDate();
    m_nucleo.parametro().EnsureParameterTable();
    // 6. the version
    if (!c.CheckDatabaseVersion())
        return stop(Stop::Version);
    // 7. the error handler: a lost connection is reconnected silently
    m_log = std::make_unique<TdtmSistema>(m_nucleo);
    m_errors = std::make_unique<errors::ErrorHandler>(m_nucleo, *m_log);
    m_errors->systemName = [] { return u"RARUV"_s; };
    m_errors->reconnect = [this] { return m_nucleo.conexao().Connect(u"Raruv"_s, QString(), true, QString()); };
    m_errors->install();
    // 8. the store whose stock is shown
    if (m_nucleo.parametro().GetIdEstoqueAcabado().trimmed() < u"00"_s) {
        prompts::cancelBox(Prompt::Icon::Warning,
                           u"ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA\r\n\r\nAPLICAÇÃO SERÁ ENCERRADA!!"_s,
                           Tmsn::defaultCaption());
        return stop(Stop::Store);
    }
    // 9. the window over the program's connection
    m_window = std::make_unique<TfrmRaruv>(m_nucleo, false);
    return true;
}
