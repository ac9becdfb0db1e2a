// The collector file's path dialog: the title of its mode, an empty name
// refused, a name confirmed handed to the opener and offered again, a name
// without a folder taken from the working folder.

#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "core/testing/ScriptedResponder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void pressEnter(QWidget* w)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(PathDialog, AsksANameAndHandsItToItsOpener)
{
    ScopedResponder responder;
    QStringList handed;
    TfrmSolicitaPath download(TfrmSolicitaPath::Mode::Download, [&](const QString& p) { handed << p; });
    EXPECT_EQ(download.lblTitulo->text(), u"DESTINO DO ARQUIVO"_s);

    TfrmSolicitaPath import(TfrmSolicitaPath::Mode::Import, [&](const QString& p) { handed << p; });
    EXPECT_EQ(import.lblTitulo->text(), u"ORIGEM DO ARQUIVO"_s);
    import.show();
    import.txtPath->setText(u"   "_s);
    pressEnter(import.txtPath);
    EXPECT_EQ(responder->lastText(), TfrmSolicitaPath::EmptyPathText());
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(import.isVisible());

    // the name keeps its letters' case; without a folder it is the working folder's
    import.txtPath->setText(u"Coleta01.txt"_s);
    pressEnter(import.txtPath);
    EXPECT_EQ(handed, QStringList{QDir::current().absoluteFilePath(u"Coleta01.txt"_s)});
    EXPECT_EQ(import.result(), QDialog::Accepted);
    EXPECT_EQ(TfrmSolicitaPath::rememberedPath(), u"Coleta01.txt"_s);
    TfrmSolicitaPath again(TfrmSolicitaPath::Mode::Import, {});
    EXPECT_EQ(again.txtPath->text(), u"Coleta01.txt"_s);
}
