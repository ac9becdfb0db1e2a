// livrofix: the SPED generator. Writes the EFD ICMS/IPI file of one
// establishment for one month from the shared database, after importing
// supplier NF-e, received CT-e and customer XML files. Its settings are
// Config.ini in the program's folder ("--config PATH" names another).

#include "core/AppPaths.h"
#include "core/ProgramIdentity.h"
#include "core/ui/Screens.h"
#include "dfe/cte/fscteConversaoCTe.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    programidentity::identify(QStringLiteral("Livrofix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("SpedFiscal - Quorvel"));
    coreui::installScreens();
    // The CT-e event codes resolve by document kind (the NF-e's are built in).
    fscteConversaoCTe::RegisterEventConverter();
    if (!apppaths::programArguments(app.arguments(), "livrofix", "uso: livrofix [--config ARQUIVO]"))
        return 2;
    spedappui::TfrmSpedFiscal window;
    if (!window.Start())
        return 1;
    window.show();
    return app.exec();
}
