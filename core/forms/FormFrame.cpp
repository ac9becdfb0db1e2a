/*
 * Shows a form in the status bar through TNucleo and titles it with the nucleus description.
 */
#include "core/forms/FormFrame.h"

#include "core/TNucleo.h"

#include <QWidget>

namespace formframe {

void applyCoreFrame(QWidget* form, QStatusBar* bar)
{
    TNucleo* nucleo = TNucleo::instance();
    if (!nucleo || !form)
        return;
    nucleo->ShowFormInStatusBar(bar, form);
    form->setWindowTitle(nucleo->description());
}

} // namespace formframe
