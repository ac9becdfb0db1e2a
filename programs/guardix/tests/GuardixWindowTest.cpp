// guardix's main form: incomplete settings open the settings dialog, whose
// "Salvar" writes backup.txt; the scheduler runs the backup once at a ticked
// hour (midnight for hour 24) and not at other seconds; a failed run is told
// and leaves "Executar" enabled.

#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/guardix/ui/TfrmBackup.h"
#include "schema/CreateDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(GuardixWindow, SettingsThenScheduledRuns)
{
    testdb::TestDatabase test(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
    ScopedResponder responder;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString destination = QDir(dir.path()).filePath(u"destino"_s);
    ASSERT_TRUE(QDir().mkpath(destination));
    guardixui::TfrmBackup w(test.settings(), dir.path());
    EXPECT_EQ(w.windowTitle(), u"Backup"_s);
    int dialogs = 0;
    w.showSettings = [&](guardixui::TfrmConfigbackup& d) {
        ++dialogs;
        d.txtServidor->setText(u"LOCAL"_s);
        d.txtBancoDados->setText(u"DB"_s);
        d.ckTempo[0]->setChecked(true);    // 01:00
        d.ckTempo[23]->setChecked(true);   // 24:00
        d.ckSenha->setChecked(true);
        d.JvDirectoryEdit1->setText(destination);
        d.cbPadraoNomeArquivo->setCurrentIndex(1);
        d.ckCompactar->setChecked(false);
        d.btnSalvar->click();
    };
    w.Start();
    EXPECT_TRUE(responder->texts().contains(u"Não encontrou : backup.txt"_s));
    EXPECT_TRUE(responder->texts().contains(u"Cadastro de informação não estão completos, preencha por favor!"_s));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.txtBanco->text(), u"DB"_s);
    EXPECT_EQ(w.lbacaminho->text(), destination);

    const QDate wednesday(2026, 12, 16);
    const QString file = QDir(destination).filePath(u"DB_Quarta.bak"_s);
    w.Tick(QDateTime(wednesday, QTime(0, 59, 59)));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(w.statusTime->text(), u"00:59:59"_s);
    w.Tick(QDateTime(wednesday, QTime(1, 0, 0)));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(w.lblAviso->text().startsWith(u"Backup Finalizado: 16/12/2026 01:00:00"_s));
    QFile::remove(file);
    w.Tick(QDateTime(wednesday, QTime(1, 0, 0)));   // the same hour strikes once
    EXPECT_FALSE(QFile::exists(file));
    w.Tick(QDateTime(wednesday, QTime(0, 0, 0)));   // hour 24
    EXPECT_TRUE(QFile::exists(file));

    // a destination gone: the run fails, says why, and the button works again
    QDir(destination).removeRecursively();
    responder->clear();
    EXPECT_FALSE(w.Run(QDateTime(wednesday, QTime(14, 0))));
    EXPECT_TRUE(responder->lastText().startsWith(u"A pasta de destino não existe"_s)) << responder->lastText().toStdString();
    EXPECT_TRUE(w.btnGerar->isEnabled());
    EXPECT_TRUE(w.Timer1->isActive());
}

// Enter in the settings dialog walks its boxes: from the server to the
// database, without pressing the folder choice or "Salvar".
TEST(GuardixWindow, EnterWalksTheSettingsDialog)
{
    ScopedResponder responder;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString settings = QDir(dir.path()).filePath(u"backup.txt"_s);
    guardixui::TfrmConfigbackup d(settings);
    d.show();
    QApplication::setActiveWindow(&d);
    d.txtServidor->setFocus();
    d.txtServidor->setText(u"LOCAL"_s);
    // a window that Enter opened instead is closed and counted
    QStringList opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget(); m && m != &d) {
            opened << QString::fromLatin1(m->metaObject()->className());
            m->close();
        }
    });
    closer.start(200);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(d.txtServidor, &enter);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u", "_s).toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.txtBancoDados);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFile::exists(settings)) << "Enter saved the settings";
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->lastText().toStdString();
}

} // namespace
