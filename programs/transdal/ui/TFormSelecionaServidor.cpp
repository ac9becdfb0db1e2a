/*
 * Gives the suite's branch picker this program's own captions, size and window style, and hooks it
 * into the start-up connection as the way to choose a server.
 */
#include "programs/transdal/ui/TFormSelecionaServidor.h"

#include "core/ScreenHooks.h"

namespace transdalui {

namespace {

TfrmSelecionaFilial::Look serverLook()
{
    TfrmSelecionaFilial::Look look;
    look.objectName = QStringLiteral("FormSelecionaServidor");
    look.caption = QStringLiteral("Selecione o Servidor Desejado");
    look.heading = QStringLiteral("SERVIDORES");
    look.size = QSize(357, 442);
    look.flags = Qt::Tool;
    look.statusBar = false;
    look.wideList = true;
    return look;
}

} // namespace

TFormSelecionaServidor::TFormSelecionaServidor(TNucleo& nucleo, QWidget* parent) : TfrmSelecionaFilial(nucleo, serverLook(), parent) {}

void installServerChoice()
{
    // The hook set is copied, changed in one field and installed again, so the other hooks stay in
    // force.
    screens::Hooks h = screens::hooks();
    h.pickBranch = [](TNucleo& nucleo) {
        TFormSelecionaServidor d(nucleo);
        if (d.opened())
            d.exec();
    };
    screens::install(h);
}

} // namespace transdalui
