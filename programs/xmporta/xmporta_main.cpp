// xmporta: the supplier-XML importer. The back office's purchase-notes list
// starts it (F9) after checking the user's right; it has no login of its own
// and opens the shop database from config.ini, trying up to eleven times.
// "--config PATH" names the config.ini to use; closing the window ends the
// program.

#include "core/AppPaths.h"
#include "core/IniFile.h"
#include "core/Money.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Db.h"
#include "core/ui/Screens.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/XmportaConnection.h"
#include "programs/xmporta/ui/TfrmXml.h"
#include "schema/Catalogue.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    programidentity::identify(u"Xmporta"_s);
    QGuiApplication::setApplicationDisplayName(u"XMPORTA"_s);
    coreui::installScreens();
    schema::installColumnWidths();
    if (!apppaths::programArguments(app.arguments(), "xmporta", "uso: xmporta [--config ARQUIVO]"))
        return 2;
    // amounts are typed and shown with "." as the decimal point
    numberSeparators().decimal = QLatin1Char('.');
    numberSeparators().thousands = QLatin1Char(',');

    TdmDataAccess access;
    TNucleo nucleo;
    nucleo.SetStartupMode(5);
    if (!xmporta::ConnectWithRetries(nucleo))
        return 1;
    QString ini = nucleo.winini().iniPath();
    if (ini.isEmpty())
        ini = TWinini::ResolveIniPath(u"config.ini"_s);
    const bool clothing = IniFile(ini).readInt(u"MARLUNE"_s, u"PRODUTO"_s, 1) != 0;

    xmporta::XmlStaging staging(db::connection(Tconexao::mainConnectionName()), clothing);
    xmportaui::TfrmXml window(staging);
    QApplication::setQuitOnLastWindowClosed(true);
    // maximised, inside the screen's free area even where no window manager
    // maximises it
    screenfit::placeMaximized(&window);
    window.show();
    return app.exec();
}
