#include "core/ui/NucleoWidgets.h"

#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QWidget>

namespace nucleoui {

void FocusNamedControl(const TNucleo& nucleo, QWidget* form)
{
    if (!form)
        return;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w))
            continue;
        if (w->objectName().mid(3) == nucleo.GetFocusFieldName())
            w->setFocus();
    }
}

bool ShowFormInStatusBar(TNucleo& nucleo, QStatusBar* bar, const QWidget* form)
{
    if (!bar || !form)
        return false;
    auto* panel = bar->findChild<QLabel*>(QStringLiteral("panel0"));
    if (!panel) {
        panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("panel0"));
        bar->addWidget(panel);
    }
    panel->setFixedWidth(200);
    panel->setText(form->objectName().mid(3) + QStringLiteral(" [") + nucleo.conexao().GetDatabaseName() + QLatin1Char(']'));
    return false;
}

} // namespace nucleoui
