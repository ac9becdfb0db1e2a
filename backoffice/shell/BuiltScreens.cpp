/*
 * Ties screen class names to factories, so the dispatcher can create each window by name; both log
 * lists capture the TNucleo by reference, so it must outlive the dispatcher's use of them.
 */
#include "backoffice/shell/BuiltScreens.h"

#include "backoffice/shell/ScreenDispatcher.h"
#include "backoffice/shell/TAboutMarlune.h"
#include "core/TNucleo.h"
#include "core/TfrmListaLog.h"

void RegisterBuiltScreens(ScreenDispatcher& d, TNucleo& nucleo)
{
    d.registerScreen(QStringLiteral("TAboutMarlune"), [](QWidget* owner, const menu::ScreenRow&) { return new TAboutMarlune(owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogError"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogError(nucleo, owner); });
    d.registerScreen(QStringLiteral("TfrmListaLogSistema"),
                     [&nucleo](QWidget* owner, const menu::ScreenRow&) { return new TfrmListaLogSistema(nucleo, owner); });
}
