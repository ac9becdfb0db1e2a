#include "backoffice/shell/ui/OpeningLogin.h"

#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/TfrmMenu.h"
#include "core/TNucleo.h"
#include "core/access/LoginSession.h"
#include "core/access/ui/TfrmLogin.h"

void MenuLoginHost::mainMenuAccess(int, int, const QString& profileName, const QString& userName)
{
    m_menu.AcessoMenu(userName, profileName);
}

void MenuLoginHost::setMainStatusText(const QString& text)
{
    m_menu.setStatusText(0, text);
}

bool TakeLoginResult(bool loggedIn)
{
    ProgramValues& pv = ProgramValues::instance();
    const login::Session& s = login::session();
    pv.accessGranted = loggedIn;
    if (loggedIn) {
        pv.userName = s.userName;
        pv.profileCode = s.profileCode;
        pv.profileName = s.profileName;
    }
    return loggedIn;
}

bool RunOpeningLogin(TNucleo& nucleo, TfrmMenu& menu)
{
    login::Session& s = login::session();
    s.systemName = ProgramValues::instance().systemName;
    s.openingMode = 1;
    s.loginPurpose = ProgramValues::instance().loginPurpose;
    TfrmLogin form(nucleo, &menu);
    form.exec();
    return TakeLoginResult(form.loggedIn());
}
