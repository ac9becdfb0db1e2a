#include "backoffice/shell/OpeningLogin.h"

#include "backoffice/shell/ProgramValues.h"
#include "backoffice/shell/TfrmMenu.h"
#include "core/TNucleo.h"

bool RunOpeningLogin(TNucleo& nucleo, TfrmMenu& menu)
{
    (void)nucleo;
    (void)menu;
    // the login dialog is not part of this build yet: access is refused
    ProgramValues::instance().accessGranted = false;
    return false;
}
