// The till's first cash day on the configuration `make run` writes, on the
// 1024 x 768 screen the sale screen was drawn for: the schema updater and
// the first administrator as `make run` runs them, then the till itself, as
// a cashier meets it: the supervisor's login, the operator and the opening
// float, the day's date typed as its eight digits, and the sale screen
// free for the first sale. PONTALVO_SCREENSHOTS=<folder> keeps the
// pictures of the screens.

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/ProgramIdentity.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/Tconexao.h"
#include "core/access/LoginHost.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/ScriptedResponder.h"
#include "core/ui/Screens.h"
#include "core/ui/ScreenFit.h"
#include "pos/TillCore.h"
#include "nfce/ui/TillNfceHost.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmOrcamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString screenshotFolder()
{
    return qEnvironmentVariable("PONTALVO_SCREENSHOTS");
}

// The window inside the screen and each of its shown buttons inside it.
QStringList misfits(QWidget* w)
{
    QStringList out;
    const QRect screen = screenfit::availableArea(w);
    if (!screen.contains(w->frameGeometry()))
        out << w->metaObject()->className() + u" beyond the screen"_s;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !QRect(QPoint(0, 0), w->size()).contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())))
            out << b->text() + u" outside "_s + w->metaObject()->className();
    return out;
}

} // namespace

TEST(FirstCashDay, OpensOnTheConfigurationMakeRunWrites)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
    ScopedResponder responder;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // make run's config.ini, from the same template
    QFile in(QStringLiteral(CONFIG_TEMPLATE));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString config = dir.filePath(u"config.ini"_s);
    {
        QFile out(config);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QString::fromUtf8(in.readAll())
                      .replace(u"@DATABASE@"_s, dir.filePath(u"quorvel.db"_s))
                      .replace(u"@DATA_DIR@"_s, dir.path())
                      .toUtf8());
    }
    // make run's steps: the database, then its first administrator
    const testprog::Run update = testprog::run(QStringLiteral(VERSIX_PROGRAM), {u"--update"_s, u"--config"_s, config});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    const testprog::Run admin = testprog::run(QStringLiteral(MARLUNE_PROGRAM), {u"--create-admin"_s, u"--config"_s, config});
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(u"senha (\\S+)"_s).match(admin.out);
    ASSERT_TRUE(m.hasMatch()) << admin.out.toStdString();
    const QString password = m.captured(1);
    // the operator: an employee of the shop
    {
        db::Settings s;
        s.engine = db::Engine::SQLite;
        s.database = dir.filePath(u"quorvel.db"_s);
        QSqlDatabase d = db::open(s, u"setup"_s);
        db::exec(d, u"INSERT INTO tbFuncionarios (Codfun, Nomabv, NomFun) VALUES ('00001', 'ANA', 'ANA MARIA SOUZA')"_s);
        d = QSqlDatabase();
        db::close(u"setup"_s);
    }

    // the till, as pontalvo --config runs it
    apppaths::setProgramFolder(dir.path());
    apppaths::setDataFolder(dir.path());
    apppaths::setConfigOverride(config);
    QCoreApplication::setApplicationVersion(programidentity::buildVersion());
    coreui::installLook();
    // the NFC-e the till hosts, as pontalvo installs it
    nfceui::installTillNfce();
    const tillcore::ClockSetter previousClock = tillcore::installClockSetter([](const QDateTime&) { return true; });
    QStringList seen;
    const QString pictures = screenshotFolder();
    {
        TdmDataAccess access;
        TNucleo nucleo;
        TillLoginHost host(nucleo);
        login::installHost(&host);
        PontalvoStartup startup(nucleo);
        ASSERT_TRUE(startup.Run()) << responder->texts().join(u" | "_s).toStdString();
        TfrmOrcamento& screen = *startup.screen();
        host.setScreen(&screen);
        screen.showOnScreen();
        QTimer driver;
        driver.setInterval(20);
        QStringList problems;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto save = [&](const char* name) {
                if (!pictures.isEmpty())
                    modal->grab().save(QDir(pictures).filePath(QString::fromUtf8(name)));
            };
            problems << misfits(modal);
            if (auto* login = qobject_cast<TfrmLogin*>(modal)) {
                seen << u"login"_s;
                login->txtnome->setText(u"ADMINISTRADOR"_s);
                login->txtsenha->setText(password);
                login->cmdOK->click();
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
                seen << u"shift"_s;
                // the operator keys in the window in front
                shift->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(shift));
                shift->edtOperador->setFocus();
                QTest::keyClicks(shift->edtOperador, u"1"_s);
                QTest::keyClick(shift->edtOperador, Qt::Key_Return);
                // Enter walks to the amount; its "0,00" is replaced by what is typed
                for (int i = 0; i < 4 && shift->focusWidget() && shift->focusWidget() != shift->edtValor; ++i)
                    QTest::keyClick(shift->focusWidget(), Qt::Key_Return);
                EXPECT_EQ(shift->focusWidget(), shift->edtValor);
                QTest::keyClicks(shift->edtValor, u"50,00"_s);
                EXPECT_EQ(shift->edtValor->text(), u"50,00"_s);
                save("till-first-shift.png");
                // Enter in the amount goes to CONFIRMAR, Enter there presses it
                shift->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(shift));
                shift->edtValor->setFocus();
                QTest::keyClick(shift->edtValor, Qt::Key_Return);
                EXPECT_EQ(QApplication::focusWidget(), shift->btnConfirmar);
                if (QApplication::focusWidget() == shift->btnConfirmar)
                    QTest::keyClick(shift->btnConfirmar, Qt::Key_Return);
                else
                    shift->btnConfirmar->click();
            } else if (auto* date = qobject_cast<TfrmDataAbertura*>(modal)) {
                seen << u"date"_s;
                date->Data->setFocus();
                QTest::keyClicks(date->Data, QDate::currentDate().toString(u"ddMMyyyy"_s));
                save("till-first-date.png");
                QTest::keyClick(date->Data, Qt::Key_Return);
                QTest::keyClick(date->Hora, Qt::Key_Return);
            } else {
                seen << QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        driver.start();
        const bool running = screen.FormShow();
        driver.stop();
        EXPECT_TRUE(running) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(seen, (QStringList{u"login"_s, u"shift"_s, u"date"_s}));
        EXPECT_EQ(problems.join(u" | "_s).toStdString(), "");
        EXPECT_EQ(screen.lblAviso->text(), u"CAIXA DISPONÍVEL"_s);
        EXPECT_EQ(screen.lblCaixa->text(), u"01"_s);
        EXPECT_EQ(screen.lblUsuario->text(), u"00001-ANA"_s);
        // the sale screen fills the screen; its status line names no form or path
        EXPECT_EQ(screen.frameGeometry(), screenfit::availableArea(&screen));
        EXPECT_FALSE(screen.windowTitle().contains(u"()"_s));
        EXPECT_FALSE(screen.identityText().contains(dir.path())) << screen.identityText().toStdString();
        EXPECT_TRUE(screen.identityText().contains(u"Banco de dados: quorvel"_s)) << screen.identityText().toStdString();
        // the shift was saved with its till, and is found again
        QSqlDatabase d = nucleo.conexao().GetAdoConnection();
        EXPECT_EQ(db::scalar(d, u"SELECT caixa FROM tbParametroSistema"_s).toString(), u"01"_s);
        EXPECT_EQ(db::scalar(d, u"SELECT COUNT(*) FROM tbLogOperadorCaixa WHERE IDCaixa = '01' AND Horfch IS NULL"_s).toInt(), 1);
        EXPECT_EQ(db::scalar(d, u"SELECT COUNT(*) FROM tbLogOperadorCaixa WHERE IDCaixa IS NULL OR IDCaixa = ''"_s).toInt(), 0);
        if (!pictures.isEmpty()) {
            QCoreApplication::processEvents();
            screen.grab().save(QDir(pictures).filePath(u"till-first-cash-day.png"_s));
        }
        login::installHost(nullptr);
    }
    tillcore::installClockSetter(previousClock);
    for (const QString& n : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
        if (QSqlDatabase::contains(n))
            db::close(n);
    apppaths::setConfigOverride(QString());
    apppaths::setProgramFolder(QString());
    apppaths::setDataFolder(QString());
}
