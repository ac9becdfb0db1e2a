#include "core/forms/ui/FormFrame.h"

#include "core/TNucleo.h"
#include "core/ui/NucleoWidgets.h"

#include <QWidget>

namespace formframe {

void applyCoreFrame(QWidget* form, QStatusBar* bar)
{
    TNucleo* nucleo = TNucleo::instance();
    if (!nucleo || !form)
        return;
    nucleoui::ShowFormInStatusBar(*nucleo, bar, form);
    form->setWindowTitle(nucleo->description());
}

} // namespace formframe
