/*
 * Links the core object and the application's name to widgets: focus by field name, a status bar
 * label built from the connection's engine and database name, and a caption with a fallback.
 */
#include "core/ui/NucleoWidgets.h"

#include <QGuiApplication>

#include "core/TNucleo.h"
#include "core/Db.h"
#include "core/Tconexao.h"

#include <QComboBox>
#include <QFileInfo>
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
        // "edtCidade" matches the field name "Cidade"; the loop runs on after a match, so the last
        // match asks for the focus last.
        if (w->objectName().mid(3) == nucleo.GetFocusFieldName())
            w->setFocus();
    }
}

bool ShowFormInStatusBar(TNucleo& nucleo, QStatusBar* bar, const QWidget* form)
{
    if (!bar || !form)
        return false;
    // Found by its object name, so later calls rewrite the same label instead of adding another.
    auto* panel = bar->findChild<QLabel*>(QStringLiteral("panel0"));
    if (!panel) {
        panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("panel0"));
        bar->addWidget(panel);
    }
    panel->setMinimumWidth(200);
    panel->setText(DatabaseStatusText(nucleo));
    return false;
}

QString DatabaseStatusText(TNucleo& nucleo)
{
    // the shop's database by its name: a SQLite file without its folder
    const QString database = nucleo.conexao().GetDatabaseName().trimmed();
    // Only the last suffix goes: "/dados/loja.sul.db" gives "loja.sul".
    const QString name = nucleo.conexao().GetEngine() == db::Engine::SQLite ? QFileInfo(database).completeBaseName() : database;
    return name.isEmpty() ? QString() : QStringLiteral("Banco de dados: ") + name;
}

QString ProductName(const QString& otherwise)
{
    // a program that names no product shows its application name here
    const QString product = QGuiApplication::applicationDisplayName();
    // Qt returns the application name when no display name was set, so equal names count as no
    // product.
    return product.isEmpty() || product == QCoreApplication::applicationName() ? otherwise : product;
}

} // namespace nucleoui
