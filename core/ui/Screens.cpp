#include "core/ui/Screens.h"

#include "core/Prompt.h"
#include "core/ScreenHooks.h"
#include "core/ui/TfrmSelecionaFilial.h"
#include "core/ui/TextBoxGuard.h"
#include "core/ui/TfrmTbComputadorSelecioneDlg.h"
#include "core/ui/WidgetResponder.h"

#include <memory>

namespace coreui {

void installScreens()
{
    prompts::install(std::make_shared<WidgetResponder>());
    installScreenHooks();
    // no box takes a control character or more than its width
    installTextBoxGuard();
}

void installScreenHooks()
{
    screens::Hooks h;
    h.pickBranch = [](TNucleo& nucleo) {
        TfrmSelecionaFilial picker(nucleo);
        if (picker.opened())
            picker.exec();
    };
    h.pickComputer = [](TNucleo& nucleo) {
        TfrmTbComputadorSelecioneDlg dlg(nucleo);
        dlg.exec();
        return dlg.chosen();
    };
    screens::install(std::move(h));
}

} // namespace coreui
