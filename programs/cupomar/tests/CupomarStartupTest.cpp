// cupomar's start: the connection and the store parameter, the operator
// shift asked through the console's login, the list of the day and the
// pending-notes warning; the login dialog's layouts.

#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/ui/ListCells.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "core/access/PasswordHash.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "nfce/NFCeConsole.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "nfce/ui/TfrmNFCe.h"
#include "nfce/ui/TfrmNFCeEscolar.h"
#include "pos/TillCore.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "programs/cupomar/CupomarStartup.h"
#include "core/ui/ScreenFit.h"

#include <algorithm>
#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QStatusBar>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The texts compared, as they read.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

class Cupomar : public BackOfficeTest {
protected:
    void SetUp() override
    {
        passwordhash::setIterations(1000);
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_password = firstadmin::CreateFirstAdministrator(db());
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomabv"_s, u"ANA"_s}, {u"NomFun"_s, u"ANA MARIA SOUZA"_s}});
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA MODELO LTDA"_s}, {u"CODCGC"_s, u"11222333000181"_s}});
        setParameter(u"IdEmitenteNFCE"_s, u"0001"_s);
        setParameter(u"idEstoqueAcabado"_s, u"01"_s);
        setParameter(u"caixa"_s, u"01"_s);
        // the shift's opening sets the computer's clock: never the real one
        m_previousClock = tillcore::installClockSetter([](const QDateTime&) { return true; });
    }
    void TearDown() override
    {
        tillcore::installClockSetter(m_previousClock);
        BackOfficeTest::TearDown();
    }
    // Answers the console's login with the password given, then the shift
    // (left by Esc when `leaveTheShift`) and the opening date as a cashier
    // would.
    void drive(const QString& password, bool leaveTheShift = false)
    {
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this, password, leaveTheShift] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* login = qobject_cast<nfceui::TfrmLoginNFCe*>(modal)) {
                m_seen << u"login"_s;
                login->txtnome->setText(firstadmin::kUserName);
                login->txtsenha->setText(password);
                login->cmdOK->click();
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
                m_seen << u"shift"_s;
                shift->edtOperador->setFocus();
                if (leaveTheShift) {
                    QTest::keyClick(shift->edtOperador, Qt::Key_Escape);
                    return;
                }
                shift->edtOperador->setText(u"1"_s);
                QTest::keyClick(shift->edtOperador, Qt::Key_Return);
                shift->edtValor->setText(u"20,00"_s);
                shift->btnConfirmar->click();
            } else if (auto* date = qobject_cast<TfrmDataAbertura*>(modal)) {
                m_seen << u"date"_s;
                // what the console's status bar says while the date is asked
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* list = qobject_cast<nfceui::TfrmListaNFCe*>(top))
                        m_dateWhileAsked = list->panels[0]->text();
                date->Data->setFocus();
                date->Data->setText(nucleo().GetServerDate().toString(u"dd/MM/yyyy"_s));
                QTest::keyClick(date->Data, Qt::Key_Return);
                QTest::keyClick(date->Hora, Qt::Key_Return);
            }
        });
        m_driver.start();
    }
    // The program started as the shop starts it, the fixture's company with
    // every field the issuer check wants and the person's password typed at
    // its login; none when it did not start.
    std::unique_ptr<CupomarStartup> startWithACompleteIssuer()
    {
        sql(u"update Empresas set CNAE = '4711302', BAIRRO = 'CENTRO', INSEST = '123456', Numero = '10', ENDCOM = 'RUA A', "
            "idEstado = '13', idCidade = '02603', CRT = '1' where Codemp = '0001'"_s);
        return start();
    }
    // The program started, its login answered with the person's password;
    // none when it did not start.
    std::unique_ptr<CupomarStartup> start()
    {
        auto startup = std::make_unique<CupomarStartup>(nucleo());
        if (!startup->Create())
            return nullptr;
        drive(m_password);
        if (!startup->Show())
            return nullptr;
        return startup;
    }
    // Alt+F on the console, active: true when the filter panel is in front
    // (the mnemonic presses its button as a click would, after its
    // animation).
    static bool filterByAltF(nfceui::TfrmListaNFCe& w)
    {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        QTest::keyClick(&w, Qt::Key_F, Qt::AltModifier);
        for (int i = 0; i < 100 && w.currentPanel() != 1; ++i)
            QTest::qWait(20);
        return w.currentPanel() == 1;
    }
    // "Inutilizar" pressed on the console and `act` run on its panel once it
    // is in front; false when the panel did not open.
    bool onTheVoidingPanel(nfceui::TfrmListaNFCe& w, const std::function<void(QDialog*)>& act)
    {
        bool opened = false;
        QTimer picker;
        picker.setInterval(20);
        QObject::connect(&picker, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || dlg->objectName() != u"pnlSequencia"_s || opened)
                return;
            opened = true;
            act(dlg);
            dlg->reject();
        });
        picker.start();
        w.btnSeq->click();
        picker.stop();
        m_driver.stop();
        return opened;
    }
    // The program started at a school (its ISS at 2 %) with one student,
    // 000123 JOAO DA SILVA; none when it did not start.
    std::unique_ptr<CupomarStartup> startAtASchool()
    {
        setParameter(u"WJXClienteTipoCadastro"_s, 2);
        db::exec(db(), u"update Empresas set AliquotaISS = ? where Codemp = '0001'"_s, {QVariant::fromValue(Money::fromUnits(2))});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000123"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}});
        return start();
    }
    // The mnemonic letters (lower case) of the buttons and tabs the window
    // shows, once each letter seen.
    static QStringList mnemonics(QWidget& window)
    {
        QStringList out;
        const auto take = [&](const QString& text) {
            const qsizetype at = text.indexOf(u'&');
            if (at >= 0 && at + 1 < text.size() && text.at(at + 1) != u'&')
                out << text.mid(at + 1, 1).toLower();
        };
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&window))
                take(b->text());
        for (QTabWidget* t : window.findChildren<QTabWidget*>())
            if (t->isVisibleTo(&window))
                for (int i = 0; i < t->count(); ++i)
                    take(t->tabText(i));
        return out;
    }
    QString m_password;
    tillcore::ClockSetter m_previousClock;
    QTimer m_driver;
    QStringList m_seen;
    QString m_dateWhileAsked;
};

TEST_F(Cupomar, StartsOpensTheShiftThroughTheConsolesLoginAndListsTheDay)
{
    insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, u"11222333000181"_s}, {u"AMBIENTE"_s, u"PRODUÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                            {u"NUMNFCe"_s, u"000000001"_s}, {u"SITUACAO"_s, u"VALIDADA"_s},
                            {u"DATA"_s, QDateTime(QDate::currentDate(), QTime(8, 0))}, {u"IDCAIXA"_s, u"01"_s},
                            {u"IDOPERADOR"_s, u"00001"_s}});
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(startup.window().windowTitle(), u"Cupomar"_s);
    drive(m_password);
    ASSERT_TRUE(startup.Show()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"login"_s, u"shift"_s, u"date"_s}));
    EXPECT_EQ(startup.console().access.rightKey, u"GeralAbrirOperador"_s);
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa where Horfch is null and CodCaixa = '00001' and IDCaixa = '01'"_s).toInt(), 1);
    // the day's list of the till and its operator
    EXPECT_EQ(startup.window().model->rowCount(), 1);
    EXPECT_EQ(startup.window().panels[2]->text(), u"NFCe(s): 1"_s);
    // the issuer's document in its mask
    const QList<nfceui::NFCeListModel::Column>& columns = nfceui::NFCeListModel::columns();
    const auto issuer = std::find_if(columns.begin(), columns.end(), [](const auto& c) { return qstrcmp(c.field, "DOC_EMIT") == 0; });
    ASSERT_NE(issuer, columns.end());
    EXPECT_EQ(listcells::shownText(startup.window().JvDBGrid2, startup.window().model->index(0, int(issuer - columns.begin()))),
              u"11.222.333/0001-81"_s);
    // the filter was set before the shift was opened: every operator of the till
    EXPECT_EQ(startup.console().filter.operatorCode, QString());
    EXPECT_EQ(startup.console().filter.registerCode, u"01"_s);
    // the note still to send is told
    EXPECT_TRUE(responder->texts().contains(u"ATENÇÃO !!!\r\n\r\nEXISTE(M) 1 NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)\r\n"
                                            "NESTE PERÍODO. POR FAVOR ENVIE-AS ASSIM QUE POSSÍVEL.\r\n\r\n"
                                            "EM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"_s))
        << responder->texts().join(u" | "_s).toStdString();
    // with the warnings hidden it is not
    responder->clear();
    setParameter(u"OcultarAvisosNFCe"_s, 1);
    EXPECT_EQ(startup.console().PendingWarningText(1), QString());
}

TEST_F(Cupomar, TheListIsTheMainWindowAndClosingItEndsTheProgram)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    // the list is the one window shown: no login form, no data module's window
    QWidgetList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), &startup.window());
    // closing it ends the event loop, as it ends the program
    const bool quits = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, &startup.window(), [&startup] { startup.window().close(); });
    // the watchdog is this case's own: a timer left running after it would
    // end, from its tenth second on, every dialog the later cases open
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    watchdog.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    watchdog.stop();
    EXPECT_FALSE(startup.window().isVisible());
    QApplication::setQuitOnLastWindowClosed(quits);
}

TEST_F(Cupomar, ARefusedShiftRightEndsTheProgram)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(u"senha errada"_s);
    EXPECT_FALSE(startup.Show());
    m_driver.stop();
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(m_seen, QStringList{u"login"_s});
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa"_s).toInt(), 0);
}

// With no shift open Cupomar asks for the till's opening first: left by
// Esc, the program ends and nothing is opened.
TEST_F(Cupomar, TheOpeningLeftByEscEndsTheProgram)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password, true);
    EXPECT_FALSE(startup.Show());
    m_driver.stop();
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(m_seen, (QStringList{u"login"_s, u"shift"_s}));
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa"_s).toInt(), 0);
}

TEST_F(Cupomar, WithoutTheStoreParameterTheProgramEnds)
{
    setParameter(u"idEstoqueAcabado"_s, QString());
    CupomarStartup startup(nucleo());
    EXPECT_FALSE(startup.Create());
    EXPECT_TRUE(responder->texts().contains(
        u"ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA (ESTABELECIMENTO)\r\n\r\nAPLICAÇÃO SERÁ ENCERRADA!!"_s));
}

// A workstation no other program has seen: the console registers it as the
// other programs do and starts on its new parameter row.
TEST_F(Cupomar, AloneOnANewWorkstationItRegistersItAndStarts)
{
    sql(u"delete from tbParametroSistema"_s);
    sql(u"delete from tbComputador"_s);
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from tbComputador"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema"_s).toInt(), 1);
    EXPECT_EQ(value(u"select idEstoqueAcabado from tbParametroSistema"_s).toString(), u"01"_s);
    drive(m_password);
    EXPECT_TRUE(startup.Show()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    EXPECT_FALSE(responder->texts().join(u" | "_s).contains(u"FALTA DEFINIR"_s));
}

TEST_F(Cupomar, TheLoginDialogTogglesItsServerBox)
{
    nfce::ConsoleAccess access;
    nfceui::TfrmLoginNFCe dlg(nucleo(), access);
    dlg.show();
    EXPECT_EQ(dlg.height(), nfceui::TfrmLoginNFCe::kCompactHeight);
    EXPECT_FALSE(dlg.cmdServidor->isVisible());
    EXPECT_TRUE(dlg.lblServidor->text().startsWith(u"Conectado a: "_s));
    QTest::mouseDClick(dlg.lblServidor, Qt::LeftButton);
    EXPECT_EQ(dlg.height(), nfceui::TfrmLoginNFCe::kFullHeight);
    EXPECT_TRUE(dlg.cmdServidor->isVisible());
    QTest::mouseDClick(dlg.lblServidor, Qt::LeftButton);
    EXPECT_EQ(dlg.height(), nfceui::TfrmLoginNFCe::kCompactHeight);
    EXPECT_FALSE(dlg.cmdServidor->isVisible());
    // the name is taken in capitals
    QTest::keyClicks(dlg.txtnome, u"admin"_s);
    EXPECT_EQ(dlg.txtnome->text(), u"ADMIN"_s);
}

TEST_F(Cupomar, TheConfigurationPanelShowsTheIssuerAndKeepsAnIncompleteOneOpen)
{
    const std::unique_ptr<CupomarStartup> startup = startWithACompleteIssuer();
    ASSERT_TRUE(startup);
    nfceui::TfrmListaNFCe& w = startup->window();
    m_seen.clear();
    w.btnConfig->click();
    EXPECT_EQ(m_seen, QStringList{u"login"_s});
    EXPECT_EQ(startup->console().access.rightKey, u"ECFCancelarCupomFiscal"_s);
    ASSERT_EQ(w.currentPanel(), 2);
    EXPECT_EQ(w.edtEmitRazao->text(), u"LOJA MODELO LTDA"_s);
    EXPECT_EQ(w.cmbCidade->currentText(), u"MANAUS"_s);
    EXPECT_EQ(w.edtEmitSerieNFCe->text(), u"001"_s);
    const QString shots = qEnvironmentVariable("PONTALVO_SCREENSHOTS");
    if (!shots.isEmpty())
        w.grab().save(QDir(shots).filePath(u"nfce-configuration.png"_s));
    // the certificate password typed is kept in the store, never shown back
    w.configPages->setCurrentIndex(1);
    w.edtSenha->setText(u"senha-do-a1"_s);
    w.edtEmitBairro->clear();
    responder->clear();
    w.btnGravar->click();
    EXPECT_EQ(w.currentPanel(), 2);
    EXPECT_TRUE(responder->lastText().startsWith(u"ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO!"_s));
    // the refusal names no field: its page is shown with the focus in it,
    // on saving and on leaving alike
    EXPECT_EQ(w.configPages->currentIndex(), 0);
    EXPECT_EQ(w.focusWidget(), w.edtEmitBairro);
    w.configPages->setCurrentIndex(1);
    w.btnGravar->setFocus();
    w.btnCancel->click();
    EXPECT_EQ(w.currentPanel(), 2);
    EXPECT_EQ(w.configPages->currentIndex(), 0);
    EXPECT_EQ(w.focusWidget(), w.edtEmitBairro);
    w.edtEmitBairro->setText(u"CENTRO"_s);
    w.btnGravar->click();
    EXPECT_EQ(w.currentPanel(), 0);
    EXPECT_EQ(nucleo().secrets().get(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 0)).value_or(QString()), u"senha-do-a1"_s);
    QFile ini(QDir(folder()).filePath(u"config.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("senha-do-a1"));
    w.btnConfig->click();
    m_driver.stop();
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    EXPECT_EQ(w.edtSenha->toolTip(), u"Guardada. Deixe em branco para mantê-la."_s);
}

TEST_F(Cupomar, TheToolBarsOperationsAreOpenAndNovoLoadsASale)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000321"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_produto"_s, u"P1"_s}, {u"Codlin"_s, u"P1"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000321"_s}, {u"DTASAI"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Codprd"_s, u"P1"_s}, {u"CODLIN"_s, u"P1"_s}, {u"DESPRD"_s, u"CAMISETA"_s}, {u"und"_s, u"UN"_s},
                            {u"entsai"_s, u"S"_s}, {u"Quanti"_s, QVariant::fromValue(Money::fromUnits(2))},
                            {u"prcven"_s, QVariant::fromValue(Money::fromUnits(25))}, {u"ITENS"_s, 1}, {u"Servico"_s, 0}});
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    nfceui::TfrmListaNFCe& w = startup.window();
    for (QToolButton* b : {w.btnNovo, w.BtnImprimir, w.btnEnviar, w.btnConsultar, w.btnStatus, w.btnCancelar, w.btnSeq,
                           w.btnImportarNFCe, w.btnRemover, w.btnEnviarEmail})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // a warning of a call to the authority stands on the status bar
    ASSERT_TRUE(startup.console().showStatus);
    startup.console().showStatus(u"AVISO: certificado e nome do servidor NÃO verificados"_s);
    EXPECT_EQ(w.statusBar()->currentMessage(), u"AVISO: certificado e nome do servidor NÃO verificados"_s);
    // manual send mode: the automatic timer stays off
    EXPECT_FALSE(w.sendTimer()->isActive());
    QString notice, total;
    QTimer::singleShot(50, [&] {
        auto* screen = qobject_cast<nfceui::TfrmNFCe*>(QApplication::activeModalWidget());
        if (!screen)
            return;
        screen->edtPedido->setText(u"321"_s);
        screen->orderEntered();
        notice = screen->lblAviso->text();
        total = screen->lblTotal->text();
        screen->reject();
    });
    m_driver.stop();
    w.btnNovo->click();
    EXPECT_EQ(notice, u"DOCUMENTO ENCONTRADO."_s);
    EXPECT_EQ(total, u"50,00"_s);
}

// Enter in the recipient's customer code keeps the store's two characters
// and the number in eight digits, so a registered customer comes by its
// code, with its state, municipality and country in their boxes; a code
// that is no number is refused.
TEST_F(Cupomar, TheRecipientsCodeLoadsTheRegisteredCustomer)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000321"_s}, {u"Dtanfi"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_produto"_s, u"P1"_s}, {u"Codlin"_s, u"P1"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000321"_s}, {u"DTASAI"_s, today}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Codprd"_s, u"P1"_s}, {u"CODLIN"_s, u"P1"_s}, {u"DESPRD"_s, u"CAMISETA"_s}, {u"und"_s, u"UN"_s},
                            {u"entsai"_s, u"S"_s}, {u"Quanti"_s, QVariant::fromValue(Money::fromUnits(2))},
                            {u"prcven"_s, QVariant::fromValue(Money::fromUnits(25))}, {u"ITENS"_s, 1}, {u"Servico"_s, 0}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA DA SILVA"_s}, {u"Tipcli"_s, 0},
                              {u"Cpf"_s, u"529.982.247-25"_s}, {u"End1"_s, u"RUA B"_s}, {u"Numero"_s, u"12"_s},
                              {u"Baidados"_s, u"CENTRO"_s}, {u"Cep1"_s, u"01001-000"_s}, {u"idEstado"_s, u"35"_s},
                              {u"idCidade"_s, u"50308"_s}, {u"IdPais"_s, 1058}});
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    nfceui::TfrmListaNFCe& w = startup.window();
    struct Typed {
        QString code, name, document;
    };
    QList<Typed> results;
    QStringList boxes;
    int gridRows = 0;
    bool gridRed = false;
    QString gridTitle, gridBarcode, products, movement, city, generated;
    QTimer::singleShot(50, [&] {
        auto* screen = qobject_cast<nfceui::TfrmNFCe*>(QApplication::activeModalWidget());
        if (!screen)
            return;
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        screen->edtPedido->setText(u"321"_s);
        screen->orderEntered();
        // the sale's items in the grid, red without a bar code; the totals
        gridRows = screen->grdItens->rowCount();
        if (gridRows > 0) {
            gridTitle = screen->grdItens->horizontalHeaderItem(0)->text();
            gridRed = screen->grdItens->item(0, 0)->foreground().color() == QColor(Qt::red);
            gridBarcode = screen->grdItens->item(0, 0)->text();
        }
        products = screen->lblProdutos->text();
        movement = screen->cbMov->currentText() + (screen->cbMov->isEnabled() ? u" enabled"_s : QString());
        for (const QString& typed : {u"0100000001"_s, u"01"_s + u"1"_s.rightJustified(8, u' '), u"01ABC"_s}) {
            responder->clear();
            screen->edtDestCodigo->setFocus();
            screen->edtDestCodigo->setText(typed);
            QTest::keyClick(screen->edtDestCodigo, Qt::Key_Return);
            results.append({screen->edtDestCodigo->text(), screen->edtDestRazao->text(), screen->edtDestDoc->text()});
            if (results.size() == 1)
                city = screen->findChild<QComboBox*>(u"cmbDestUF"_s)->currentText() + u'/'
                       + screen->findChild<QComboBox*>(u"cmbDestMunicipio"_s)->currentData().toString() + u'/'
                       + screen->findChild<QComboBox*>(u"cmbDestPais"_s)->currentText();
            boxes << responder->lastText();
        }
        // the form's own "v" generates the note (its item checks speak first)
        responder->clear();
        QTest::keyClick(screen, Qt::Key_V);
        generated = responder->lastText();
        screen->reject();
    });
    m_driver.stop();
    w.btnNovo->click();
    EXPECT_EQ(gridRows, 1);
    EXPECT_EQ(gridTitle, u"Cod.Barra"_s);
    EXPECT_EQ(gridRed, nfce::ItemDrawnRed(gridBarcode)) << gridBarcode.toStdString();
    EXPECT_EQ(products, u"50,00"_s);
    EXPECT_EQ(movement, u"V - VENDA"_s);
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].code, u"0100000001"_s);
    EXPECT_EQ(results[0].name, u"MARIA DA SILVA"_s);
    EXPECT_EQ(results[0].document, u"52998224725"_s);
    // the customer's state and municipality chosen in their boxes
    EXPECT_EQ(city, u"SP/3550308/BRASIL"_s);
    EXPECT_TRUE(boxes[0].isEmpty()) << boxes[0].toStdString();
    EXPECT_EQ(results[1].code, u"0100000001"_s);
    EXPECT_EQ(results[1].name, u"MARIA DA SILVA"_s);
    EXPECT_EQ(boxes[2], u"ID de Cliente Inválido! Favor verificar o código ou Digite ID Correto."_s);
    EXPECT_EQ(generated, u"você precisa informar o Código de Barras deste Item"_s);
}

TEST_F(Cupomar, AtASchoolNovoOpensTheSchoolFeeScreen)
{
    const std::unique_ptr<CupomarStartup> started = startAtASchool();
    ASSERT_TRUE(started);
    CupomarStartup& startup = *started;
    nfceui::TfrmListaNFCe& w = startup.window();
    bool opened = false, enabledBefore = true, enabledAfter = false;
    QString student, amount, iss, total, items, description;
    QStringList titles;
    QTimer::singleShot(50, [&] {
        auto* screen = qobject_cast<nfceui::TfrmNFCeEscolar*>(QApplication::activeModalWidget());
        if (!screen)
            return;
        opened = true;
        enabledBefore = screen->BtnGerarNFCe->isEnabled();
        screen->edtMatricula->setText(u"000123"_s);
        Q_EMIT screen->edtMatricula->editingFinished();
        student = screen->lblAluno->text();
        screen->edtMensalidade->setFocus();
        screen->edtMensalidade->setCursorPosition(0);
        QTest::keyClicks(screen->edtMensalidade, u"032024"_s);
        // a letter is dropped, the point becomes the decimal comma
        QTest::keyClicks(screen->edtValor, u"15x0.00"_s);
        amount = screen->edtValor->text();
        screen->btnIncluir->click();
        iss = screen->lblVLISS->text();
        total = screen->lblTotal->text();
        items = screen->lblItens->text();
        // the sale screen's columns: the bar code, then the description
        if (screen->grdItens->rowCount() == 1 && screen->grdItens->item(0, 1))
            description = screen->grdItens->item(0, 1)->text();
        for (int c = 0; c < screen->grdItens->columnCount(); ++c)
            titles << screen->grdItens->horizontalHeaderItem(c)->text();
        enabledAfter = screen->BtnGerarNFCe->isEnabled();
        screen->reject();
    });
    m_driver.stop();
    w.btnNovo->click();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(enabledBefore);
    EXPECT_EQ(student, u"JOAO DA SILVA"_s);
    EXPECT_EQ(amount, u"150,00"_s);
    EXPECT_EQ(iss, u"3,00"_s);
    EXPECT_EQ(total, u"150,00"_s);
    EXPECT_EQ(items, u"Itens: 1"_s);
    EXPECT_EQ(description, u"PAGAMENTO DE MENSALIDADE (032024) - JOAO DA SILVA"_s);
    ASSERT_EQ(titles.size(), 23);
    EXPECT_EQ(titles.first(), u"Cod.Barra"_s);
    EXPECT_EQ(titles[1], u"Descrição"_s);
    EXPECT_EQ(titles.last(), u"Vlr.Iss"_s);
    EXPECT_TRUE(enabledAfter);
}

// The school's fees by the keys of the cashier: Enter walks enrolment,
// month and amount to "Incluir", whose refusals put the focus in the field
// they name; a fee accepted goes in and the enrolment is entered again for
// the next student.
TEST_F(Cupomar, TheSchoolFeesRefusalsEnterTheFieldTheyName)
{
    const std::unique_ptr<CupomarStartup> started = startAtASchool();
    ASSERT_TRUE(started);
    CupomarStartup& startup = *started;
    m_driver.stop();
    nfceui::TfrmListaNFCe& w = startup.window();
    bool opened = false;
    QStringList focus, said;
    QString items, total;
    QTimer::singleShot(50, [&] {
        auto* screen = qobject_cast<nfceui::TfrmNFCeEscolar*>(QApplication::activeModalWidget());
        if (!screen)
            return;
        opened = true;
        if (!QTest::qWaitForWindowActive(screen))
            return;
        const auto where = [&] {
            QWidget* f = QApplication::focusWidget();
            return f ? f->objectName() : u"none"_s;
        };
        // types the three fields by Enter and presses "Incluir" by Enter
        const auto keyFee = [&](const QString& enrolment, const QString& month, const QString& amount) {
            responder->clear();
            screen->edtMatricula->setFocus();
            screen->edtMatricula->selectAll();
            QTest::keyClicks(screen->edtMatricula, enrolment);
            QTest::keyClick(screen->edtMatricula, Qt::Key_Return);
            QWidget* m = QApplication::focusWidget();
            QTest::keyClick(m, Qt::Key_Home);
            QTest::keyClicks(m, month);
            QTest::keyClick(m, Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), amount);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focus << where();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            said << responder->texts().join(u" | "_s);
            focus << where();
        };
        keyFee(u"999"_s, u"032024"_s, u"150,00"_s);   // no such student
        keyFee(u"000123"_s, u"132024"_s, u"150,00"_s);   // month 13
        keyFee(u"000123"_s, u"032024"_s, u"0"_s);        // no amount
        keyFee(u"000123"_s, u"032024"_s, u"150.00"_s);
        items = screen->lblItens->text();
        total = screen->lblTotal->text();
        screen->reject();
    });
    w.btnNovo->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(focus, (QStringList{u"btnIncluir"_s, u"edtMatricula"_s, u"btnIncluir"_s, u"edtMensalidade"_s, u"btnIncluir"_s,
                                  u"edtValor"_s, u"btnIncluir"_s, u"edtMatricula"_s}));
    EXPECT_EQ(said, (QStringList{u"Você precisa informar o código de MATRÍCULA do aluno!!!"_s,
                                 u"Você precisa informar corretamente o MÊS e o ANO da Mensalidade!!!"_s,
                                 u"Você precisa informar corretamente o VALOR da Mensalidade!!!"_s, QString()}));
    EXPECT_EQ(items, u"Itens: 1"_s);
    EXPECT_EQ(total, u"150,00"_s);
}

// The import asks for the right, takes the folder from the console's folder
// dialog and runs under its panel, whose gauge counts the folder's files;
// the grid comes back when it ends.
TEST_F(Cupomar, TheImportRunsUnderItsPanelWithAGaugeOfTheFiles)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    nfceui::TfrmListaNFCe& w = startup.window();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(CUPOMAR_NFCE_SAMPLE), dir.filePath(u"nota.xml"_s)));
    QString title;
    QTimer picker;
    picker.setInterval(20);
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // the folder typed whole into the name box, as a user may: the
            // dialog's list fills in a thread of its own, and a name taken
            // from it while it does may be left over from the folder before
            title = d->windowTitle();
            auto* name = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!name) {
                // a dialog without it would be left open for good
                ADD_FAILURE() << "the folder dialog has no name box";
                d->reject();
                return;
            }
            name->setText(dir.path());
            static_cast<QDialog*>(d)->accept();
        }
    });
    picker.start();
    w.btnImportarNFCe->click();
    picker.stop();
    m_driver.stop();
    EXPECT_EQ(title, u"Selecione uma pasta"_s);
    EXPECT_EQ(w.gauge->maximum(), 1);
    EXPECT_EQ(w.gauge->value(), 1);
    EXPECT_EQ(w.currentPanel(), 0);
    EXPECT_TRUE(responder->texts().contains(u"IMPORTAÇÃO CONCLUÍDA COM SUCESSO!"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from tbNFCe where NUMNFCe = '000004521'"_s).toInt(), 1);
}

// The e-mail button: a note not authorised is refused; an authorised one
// opens the e-mail panel with the recipient's address, whose "Gravar"
// refuses an address that is no address and whose "Cancelar" empties it and
// gives the grid back.
TEST_F(Cupomar, TheMailPanelTakesTheRecipientsAddress)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    m_driver.stop();
    nfceui::TfrmListaNFCe& w = startup.window();
    QTemporaryDir dir;
    QFile sample(QStringLiteral(CUPOMAR_NFCE_SAMPLE));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray xml = sample.readAll();
    xml.replace("<det nItem=\"1\">", "<dest><CPF>52998224725</CPF><xNome>MARIA</xNome><indIEDest>9</indIEDest>"
                                      "<email>maria@exemplo.com.br</email></dest><det nItem=\"1\">");
    QFile copy(dir.filePath(u"nota.xml"_s));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(xml);
    copy.close();
    startup.console().ImportXmlFolder(dir.path());
    startup.console().filter.initialDate = u"14/03/2025"_s;   // the note's day
    startup.console().currentNumber = u"000004521"_s;
    startup.console().RefreshList();
    w.refreshList();
    ASSERT_EQ(startup.console().dm().qrNFCe().value(u"NUMNFCe"_s).toString(), u"000004521"_s);

    responder->clear();
    w.btnEnviarEmail->click();
    EXPECT_EQ(responder->lastText(), u"NOTA NÃO AUTORIZADA!"_s);
    EXPECT_EQ(w.currentPanel(), 0);

    sql(u"update tbNFCe set SITUACAO = 'Autorizado o uso da NF-e' where NUMNFCe = '000004521'"_s);
    startup.console().RefreshList();
    w.refreshList();
    w.btnEnviarEmail->click();
    EXPECT_EQ(w.currentPanel(), 4);
    EXPECT_EQ(w.edtEmailEnvio->text(), u"maria@exemplo.com.br"_s);
    responder->clear();
    w.edtEmailEnvio->setText(u"maria@x"_s);
    w.btnConfirmaEmail->click();
    EXPECT_EQ(responder->lastText(), u"DIGITE UM ENDEREÇO DE EMAIL VÁLIDO!!!"_s);
    EXPECT_EQ(w.currentPanel(), 4);
    w.btnFecharEmail->click();
    EXPECT_TRUE(w.edtEmailEnvio->text().isEmpty());
    EXPECT_EQ(w.currentPanel(), 0);
}

// On the shop's 1366 x 768 screen the NFC-e screen of a sale and the
// school-fee screen open whole, title bar and "&Gerar NFCe" included, and
// so does the login dialog.
TEST_F(Cupomar, TheNFCeScreensFitTheShopsScreen)
{
    for (int clientType : {0, 2}) {
        SCOPED_TRACE(clientType);
        setParameter(u"WJXClienteTipoCadastro"_s, clientType);
        CupomarStartup startup(nucleo());
        ASSERT_TRUE(startup.Create());
        drive(m_password);
        ASSERT_TRUE(startup.Show());
        m_driver.stop();
        nfceui::TfrmListaNFCe& w = startup.window();
        bool opened = false, fits = false, buttonFits = false;
        QString size;
        QTimer::singleShot(50, [&] {
            QWidget* screen = QApplication::activeModalWidget();
            QPushButton* generate = screen ? screen->findChild<QPushButton*>(u"BtnGerarNFCe"_s) : nullptr;
            if (!generate)
                return;
            opened = true;
            QCoreApplication::processEvents();
            const QRect area = screenfit::availableArea(screen);
            fits = area.contains(screen->geometry().marginsAdded(screenfit::frameMargins(screen)));
            buttonFits = area.contains(QRect(generate->mapToGlobal(QPoint(0, 0)), generate->size()));
            size = QStringLiteral("%1,%2 %3x%4").arg(screen->x()).arg(screen->y()).arg(screen->width()).arg(screen->height());
            // CUPOMAR_WRITE_SCREENS=<folder> keeps the school-fee screen's picture there
            if (qEnvironmentVariableIsSet("CUPOMAR_WRITE_SCREENS") && clientType == 2)
                screen->grab().save(QDir(qEnvironmentVariable("CUPOMAR_WRITE_SCREENS")).filePath(u"nfce-escolar.png"_s));
            qobject_cast<QDialog*>(screen)->reject();
        });
        w.btnNovo->click();
        ASSERT_TRUE(opened);
        EXPECT_TRUE(fits) << size.toStdString();
        EXPECT_TRUE(buttonFits);
    }
    nfce::ConsoleAccess access;
    nfceui::TfrmLoginNFCe login(nucleo(), access);
    login.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screenfit::availableArea(&login).contains(login.geometry().marginsAdded(screenfit::frameMargins(&login))));
}

// The voiding panel checks its fields as they are left: a last number
// beyond the series' next number, or below the first, sends the focus back
// with its message; so does a justification under 15 characters.
TEST_F(Cupomar, TheVoidingPanelChecksItsFieldsAsTheyAreLeft)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    nfceui::TfrmListaNFCe& w = startup.window();
    QStringList said;
    QList<bool> focus;
    const bool opened = onTheVoidingPanel(w, [&](QDialog* dlg) {
        const QList<QLineEdit*> boxes = dlg->findChildren<QLineEdit*>();
        ASSERT_GE(boxes.size(), 6);
        QLineEdit *first = boxes[3], *last = boxes[4], *justification = boxes[5];
        responder->clear();
        last->setFocus();
        last->setText(u"5"_s);   // nothing issued yet: the next number is 1
        Q_EMIT last->editingFinished();
        said << responder->lastText();
        focus << (dlg->focusWidget() == last);
        first->setText(u"3"_s);
        last->setFocus();
        last->setText(u"1"_s);
        Q_EMIT last->editingFinished();
        said << responder->lastText();
        focus << (dlg->focusWidget() == first);
        justification->setFocus();
        justification->setText(u"CURTA"_s);
        boxes[0]->setFocus();
        Q_EMIT justification->editingFinished();
        said << responder->lastText();
        focus << (dlg->focusWidget() == justification);
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(said, (QStringList{u"Número Final superior a última nota emitida"_s, u"Número Final menor que o Número Inicial"_s,
                                 u"Justificativa menor que 15 caracteres!"_s}));
    EXPECT_EQ(focus, (QList<bool>{true, true, true}));
}

// The status bar says today's date from the start, also while the shift's
// opening date is asked.
TEST_F(Cupomar, TheStatusBarShowsTodayWhileTheShiftsDateIsAsked)
{
    CupomarStartup startup(nucleo());
    ASSERT_TRUE(startup.Create());
    drive(m_password);
    ASSERT_TRUE(startup.Show());
    m_driver.stop();
    ASSERT_TRUE(m_seen.contains(u"date"_s));
    const QString today = u"Data: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    EXPECT_EQ(m_dateWhileAsked, today);
    EXPECT_EQ(startup.window().panels[0]->text(), today);
}

// The certificate page takes the A1 file's path the README names, beside its
// password and the CSC; the path goes to config.ini, the secrets to the
// store.
TEST_F(Cupomar, TheCertificatePageTakesTheA1FilesPath)
{
    const std::unique_ptr<CupomarStartup> startup = startWithACompleteIssuer();
    ASSERT_TRUE(startup);
    nfceui::TfrmListaNFCe& w = startup->window();
    w.btnConfig->click();
    m_driver.stop();
    ASSERT_EQ(w.currentPanel(), 2);
    w.configPages->setCurrentIndex(1);
    ASSERT_TRUE(w.edtCaminho->isVisibleTo(&w));
    auto* form = qobject_cast<QFormLayout*>(w.edtCaminho->parentWidget()->layout());
    ASSERT_TRUE(form);
    QString caption;
    for (int row = 0; row < form->rowCount(); ++row)
        if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole); field && field->layout()
            && field->layout()->indexOf(w.edtCaminho) >= 0)
            if (auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                caption = label->text();
    EXPECT_EQ(caption, u"Caminho"_s);
    ASSERT_TRUE(w.sbtnCaminho && w.sbtnCaminho->isVisibleTo(&w));
    const QString file = QDir(folder()).filePath(u"a1-11222333000181.pfx"_s);
    w.edtCaminho->setText(file);
    w.edtSenha->setText(u"senha-do-a1"_s);
    w.edIDToken->setText(u"000001"_s);
    w.edTokenNFCe->setText(u"CSC-DE-TESTE-0123456789"_s);
    responder->clear();
    w.btnGravar->click();
    ASSERT_EQ(w.currentPanel(), 0) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(IniFile(QDir(folder()).filePath(u"config.ini"_s)).readString(u"Certificado"_s, u"Caminho"_s), file);
    EXPECT_EQ(startup->console().settings.certificate.path, file);
    EXPECT_EQ(nucleo().secrets().get(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(u"0001"_s, 0)).value_or(QString()), u"senha-do-a1"_s);
}

// Each mnemonic of the window belongs to one button at a time, whatever
// panel is in front: Alt+F filters, Alt+S asks the service's status.
TEST_F(Cupomar, EachMnemonicReachesItsOwnButton)
{
    const std::unique_ptr<CupomarStartup> startup = startWithACompleteIssuer();
    ASSERT_TRUE(startup);
    nfceui::TfrmListaNFCe& w = startup->window();
    w.show();
    const auto unique = [](const QStringList& letters) {
        QStringList twice;
        for (const QString& l : letters)
            if (letters.count(l) > 1 && !twice.contains(l))
                twice << l;
        return twice;
    };
    EXPECT_EQ(unique(mnemonics(w)), QStringList()) << mnemonics(w).join(u' ').toStdString();
    EXPECT_EQ(w.btnFiltrar->text(), u"&Filtrar"_s);
    EXPECT_EQ(w.btnStatus->text(), u"&Status"_s);
    // the filter panel in front
    ASSERT_TRUE(filterByAltF(w));
    EXPECT_EQ(unique(mnemonics(w)), QStringList()) << mnemonics(w).join(u' ').toStdString();
    w.btnCancelFiltro->click();
    // the configuration panel in front
    w.btnConfig->click();
    m_driver.stop();
    ASSERT_EQ(w.currentPanel(), 2);
    EXPECT_EQ(unique(mnemonics(w)), QStringList()) << mnemonics(w).join(u' ').toStdString();
}

// The filter panel by its keys, from Alt+F, on the notes of a till across
// the turn of the year: Enter walks every box, the till and the operator
// take their zeros as they are left, an emptied limit becomes 0, and a date
// that is none is refused by Confirmar with the panel kept open on it.
TEST_F(Cupomar, TheFilterPanelByItsKeysRefusesADateThatIsNone)
{
    const QDate today = QDate::currentDate();
    auto note = [&](const QString& n, const QString& sit, const QDate& day, const QString& till, const QString& op) {
        insertRow(u"tbNFCe"_s, {{u"DOC_EMIT"_s, u"11222333000181"_s}, {u"AMBIENTE"_s, u"PRODUÇÃO"_s}, {u"SERIE"_s, u"001"_s},
                                {u"NUMNFCe"_s, n}, {u"SITUACAO"_s, sit}, {u"DATA"_s, QDateTime(day, QTime(8, 0))},
                                {u"IDCAIXA"_s, till}, {u"IDOPERADOR"_s, op},
                                {u"VLR_LIQUIDO"_s, QVariant::fromValue(Money::fromUnits(10))}});
    };
    note(u"000000001"_s, u"Autorizado o uso da NF-e"_s, today.addDays(-5), u"07"_s, u"00012"_s);
    note(u"000000002"_s, u"VALIDADA"_s, today, u"01"_s, u"00001"_s);
    note(u"000000003"_s, u"Rejeicao: NFC-e com Data-Hora de emissao atrasada"_s, today, u"07"_s, u"00012"_s);
    const std::unique_ptr<CupomarStartup> startup = startWithACompleteIssuer();
    ASSERT_TRUE(startup);
    m_driver.stop();
    nfceui::TfrmListaNFCe& w = startup->window();
    ASSERT_TRUE(filterByAltF(w));
    ASSERT_EQ(QApplication::focusWidget(), w.cbFiltroEmitente);
    const QString fiveDaysAgo = today.addDays(-5).toString(u"dd/MM/yyyy"_s);
    // issuer, dates, till, operator and limit by Enter, each typed over
    const QList<std::pair<QLineEdit*, QString>> typed{
        {w.edtDataInicial, fiveDaysAgo}, {w.edtDataFinal, u"31/02/"_s + QString::number(today.year())},
        {w.edtCaixa, u"7"_s}, {w.edtOperador, u"12"_s}, {w.edtLimite, QString()}};
    bool clicked = false;
    for (const auto& [box, text] : typed) {
        if (!std::exchange(clicked, false))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
        EXPECT_EQ(box->selectedText(), box->text());
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
        if (box == w.edtDataFinal) {
            // Enter refuses it and keeps the focus; a click goes on past it
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_TRUE(responder->lastText().startsWith(u"DATA INVÁLIDA: O CAMPO FINAL"_s)) << responder->lastText().toStdString();
            QTest::mouseClick(w.edtCaixa, Qt::LeftButton);
            clicked = true;
        }
    }
    QTest::keyClick(w.edtLimite, Qt::Key_Return);
    EXPECT_EQ(w.edtCaixa->text(), u"07"_s);
    EXPECT_EQ(w.edtOperador->text(), u"00012"_s);
    EXPECT_EQ(w.edtLimite->text(), u"0"_s);
    // Confirmar with the final date that is none: refused, the panel kept
    responder->clear();
    w.btnListarFiltrado->setFocus();
    QTest::keyClick(w.btnListarFiltrado, Qt::Key_Return);
    EXPECT_EQ(w.currentPanel(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.edtDataFinal);
    EXPECT_TRUE(responder->lastText().startsWith(u"DATA INVÁLIDA: O CAMPO FINAL"_s)) << responder->texts().join(u" | "_s).toStdString();
    // the date mended, the list is the till's and operator's of those days
    w.edtDataFinal->selectAll();
    QTest::keyClicks(w.edtDataFinal, today.toString(u"ddMMyyyy"_s));
    w.btnListarFiltrado->setFocus();
    QTest::keyClick(w.btnListarFiltrado, Qt::Key_Return);
    ASSERT_EQ(w.currentPanel(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.JvDBGrid2);
    EXPECT_EQ(w.model->rowCount(), 2);
    EXPECT_EQ(w.panels[2]->text(), u"NFCe(s): 2"_s);
    EXPECT_EQ(w.panels[3]->text(), u"R$ 10,00"_s);
    EXPECT_EQ(startup->console().filter.initialDate, fiveDaysAgo);
}

// The same checks by the keys the staff press: Enter on a last number
// beyond the series' next one, or on a justification under 15 characters,
// says so and stays in the box; Confirmar clicked with the short
// justification says it once and puts the focus in it.
TEST_F(Cupomar, TheVoidingPanelsEnterStaysInARefusedBox)
{
    const std::unique_ptr<CupomarStartup> startup = startWithACompleteIssuer();
    ASSERT_TRUE(startup);
    nfceui::TfrmListaNFCe& w = startup->window();
    QStringList said, focus;
    const bool opened = onTheVoidingPanel(w, [&](QDialog* dlg) {
        if (!QTest::qWaitForWindowActive(dlg))
            return;
        const QList<QLineEdit*> boxes = dlg->findChildren<QLineEdit*>();
        QPushButton* ok = nullptr;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == u"Confirmar"_s)
                ok = b;
        if (boxes.size() < 6 || !ok)
            return;
        QLineEdit *last = boxes[4], *justification = boxes[5];
        const auto where = [&] {
            QWidget* f = QApplication::focusWidget();
            return f == last ? u"last"_s : f == justification ? u"justification"_s : f ? f->objectName() : u"none"_s;
        };
        responder->clear();
        // year, series and first number by Enter
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        focus << where();
        QTest::keyClicks(last, u"5"_s);   // nothing issued yet: the next number is 1
        QTest::keyClick(last, Qt::Key_Return);
        said << responder->texts().join(u" | "_s);
        focus << where();
        responder->clear();
        last->selectAll();
        QTest::keyClicks(last, u"1"_s);
        QTest::keyClick(last, Qt::Key_Return);
        focus << where();
        QTest::keyClicks(justification, u"curta"_s);
        QTest::keyClick(justification, Qt::Key_Return);
        said << responder->texts().join(u" | "_s);
        focus << where();
        responder->clear();
        QTest::mouseClick(ok, Qt::LeftButton);
        said << responder->texts().join(u" | "_s);
        focus << where();
        // one of 15 characters goes on to the next field
        justification->selectAll();
        QTest::keyClicks(justification, u"numero nao usad"_s);
        QTest::keyClick(justification, Qt::Key_Return);
        focus << (qobject_cast<QCheckBox*>(QApplication::focusWidget()) ? u"individual"_s : where());
    });
    ASSERT_TRUE(opened);
    EXPECT_EQ(focus, (QStringList{u"last"_s, u"last"_s, u"justification"_s, u"justification"_s, u"justification"_s, u"individual"_s}));
    EXPECT_EQ(said, (QStringList{u"Número Final superior a última nota emitida"_s, u"Justificativa menor que 15 caracteres!"_s,
                                 u"Justificativa menor que 15 caracteres!"_s}));
    EXPECT_EQ(value(u"select count(*) from tbNFCe"_s).toInt(), 0);
}
