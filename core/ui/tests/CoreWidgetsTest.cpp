// The core's widgets offscreen: focus by field name, the wait notice and
// the widget responder's notice.

#include "core/TNucleo.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/TfrmAguardar.h"
#include "core/ui/WidgetResponder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Nucleo, FocusGoesToTheNamedControl)
{
    ScopedResponder r;
    TNucleo n;
    QWidget form;
    auto* a = new QLineEdit(&form);
    a->setObjectName(u"edtRazsoc"_s);
    auto* b = new QLineEdit(&form);
    b->setObjectName(u"edtNomFan"_s);
    form.show();
    form.activateWindow();
    n.SetFocusFieldName(u"NomFan"_s);
    nucleoui::FocusNamedControl(n, &form);
    EXPECT_EQ(form.focusWidget(), b);
}

TEST(WaitNotice, ShowsOffscreenAndClosesFromItsButton)
{
    TfrmAguardar w;
    EXPECT_EQ(w.size(), QSize(581, 281));
    w.ShowNow(u"GERANDO SALDO DE ESTOQUE..."_s);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.lblMensagem()->text(), u"GERANDO SALDO DE ESTOQUE...");
    EXPECT_FALSE(w.btnOK()->isVisible());
    w.btnOK()->show();
    w.btnOK()->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.btnOK()->isVisible());

    WidgetResponder screen;
    screen.showWait(u"Aguarde"_s);
    EXPECT_TRUE(screen.waitVisible());
    screen.closeWait();
    EXPECT_FALSE(screen.waitVisible());
}

} // namespace
