// The core's widgets offscreen: focus by field name, the wait notice and
// the widget responder's notice.

#include "core/TNucleo.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/TAguarde.h"
#include "core/ui/TfrmAguardar.h"
#include "core/Tmsn.h"

#include <QGuiApplication>
#include "core/ui/WidgetResponder.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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
    const QString keptName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(u"Quorvel Marlune"_s);
    TfrmAguardar w;
    QGuiApplication::setApplicationDisplayName(keptName);
    EXPECT_EQ(w.windowTitle(), u"Quorvel Marlune");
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
    EXPECT_TRUE(screen.takeWaitKey().isNull());
    screen.showWait(u"Aguarde"_s);
    EXPECT_TRUE(screen.waitVisible());
    // a key pressed while the notice is up is answered once, in whichever
    // window it was typed
    QLineEdit other;
    other.show();
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, u"c"_s));
    EXPECT_EQ(screen.takeWaitKey(), u'c');
    EXPECT_TRUE(other.text().isEmpty());
    EXPECT_TRUE(screen.takeWaitKey().isNull());
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(screen.takeWaitKey(), QChar(13));
    screen.closeWait();
    EXPECT_FALSE(screen.waitVisible());
}

// The message service's notice is the notice form, not a message box:
// "Quorvel", 543 x 280, black, the text in bold red Arial at the caller's
// size (27 pixels by default), closed by its OK button.
TEST(NoticeForm, TheMessageServiceShowsItsOwnForm)
{
    const auto kept = prompts::install(std::make_shared<WidgetResponder>());
    struct Seen {
        QString title, text, family;
        QSize size;
        int pixels = 0;
        bool bold = false, okShown = false, boxShown = false;
        QColor face, ink;
    };
    for (int size : {0, 20}) {
        Seen seen;
        QTimer::singleShot(0, [&seen] {
            QWidget* w = QApplication::activeModalWidget();
            seen.boxShown = qobject_cast<QMessageBox*>(w) != nullptr;
            auto* form = qobject_cast<TAguarde*>(w);
            if (!form) {
                if (w)
                    w->close();
                return;
            }
            seen.title = form->windowTitle();
            seen.size = form->size();
            seen.face = form->palette().color(QPalette::Window);
            seen.text = form->lblMensagem()->text();
            seen.ink = form->lblMensagem()->palette().color(QPalette::WindowText);
            seen.family = form->lblMensagem()->font().family();
            seen.pixels = form->lblMensagem()->font().pixelSize();
            seen.bold = form->lblMensagem()->font().bold();
            seen.okShown = form->btnOK()->isVisible();
            form->btnOK()->click();
        });
        Tmsn::ShowNoticeDialog(u"TRANSAÇÃO TEF REGISTRADA!!!"_s, size);
        EXPECT_FALSE(seen.boxShown);
        EXPECT_EQ(seen.title, u"Quorvel");
        EXPECT_EQ(seen.size, QSize(543, 280));
        EXPECT_EQ(seen.face, QColor(Qt::black));
        EXPECT_EQ(seen.ink, QColor(Qt::red));
        EXPECT_EQ(seen.text, u"TRANSAÇÃO TEF REGISTRADA!!!");
        EXPECT_EQ(seen.family, u"Arial");
        EXPECT_EQ(seen.pixels, size == 0 ? 27 : size);
        EXPECT_TRUE(seen.bold);
        EXPECT_TRUE(seen.okShown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);   // OK closed it
    }
    prompts::install(kept);
}

// An alert with a heading is its own window: the red heading, the text,
// the No button at the left and the Yes button at the right, each with a
// letter of its own; the close box answers Cancel.
TEST(AlertWindow, HeadingTextAndTheTwoButtons)
{
    WidgetResponder screen;
    Prompt p;
    p.icon = Prompt::Icon::Error;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = u"Erro NFCe"_s;
    p.heading = u"ALERTA NFC-e"_s;
    p.text = u"Rejeição: Duplicidade de NF-e"_s;
    p.noText = u"Tentar Mais Tarde"_s;
    p.yesText = u"&Tentar Novamente"_s;
    struct Case {
        const char* press;   // object name of the button, or none: the close box
        PromptAnswer::Button answer;
    };
    for (const Case& c : {Case{"no", PromptAnswer::Button::No}, Case{"yes", PromptAnswer::Button::Yes},
                          Case{nullptr, PromptAnswer::Button::Cancel}}) {
        QString seenTitle, seenHeading, seenStyle, seenText, leftCaption, rightCaption;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<QDialog*>(w);
                if (!dlg || dlg->objectName() != u"AlertDialog" || !dlg->isVisible())
                    continue;
                seenTitle = dlg->windowTitle();
                auto* heading = dlg->findChild<QLabel*>(u"heading"_s);
                seenHeading = heading->text();
                seenStyle = heading->styleSheet();
                seenText = dlg->findChild<QLabel*>(u"lblMensagem"_s)->text();
                auto* no = dlg->findChild<QPushButton*>(u"no"_s);
                auto* yes = dlg->findChild<QPushButton*>(u"yes"_s);
                leftCaption = no->mapTo(dlg, QPoint()).x() < yes->mapTo(dlg, QPoint()).x() ? no->text() : yes->text();
                rightCaption = leftCaption == no->text() ? yes->text() : no->text();
                if (c.press)
                    dlg->findChild<QPushButton*>(QString::fromLatin1(c.press))->click();
                else
                    dlg->reject();
            }
        });
        const PromptAnswer a = screen.ask(p);
        EXPECT_EQ(a.button, c.answer);
        EXPECT_EQ(seenTitle, u"Erro NFCe");
        EXPECT_EQ(seenHeading, u"ALERTA NFC-e");
        EXPECT_TRUE(seenStyle.contains(u"color: red"));
        EXPECT_EQ(seenText, u"Rejeição: Duplicidade de NF-e");
        EXPECT_EQ(QString(leftCaption).remove(u'&'), u"Tentar Mais Tarde");
        EXPECT_EQ(rightCaption, u"&Tentar Novamente");
        // Alt+T is the right one's: the left one answers another letter
        EXPECT_FALSE(formkeys::mnemonicOf(leftCaption).isNull());
        EXPECT_NE(formkeys::mnemonicOf(leftCaption), u't');
    }
}

} // namespace
