// The till from its start: connection, parameter row, the supervisor's
// login, the shift opening with its float, the opening date and the sale
// screen; then the closing of the shift from its function key.

#include "attendance/AttendanceDocuments.h"
#include "backoffice/finance/salesettlement/SalesSettlement.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/reports/rankings/ui/RankingWindows.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Tconexao.h"
#include "core/access/LoginHost.h"
#include "core/ui/FormKeys.h"
#include "core/ui/Screens.h"
#include "core/ui/tests/WindowWatcher.h"
#include "backoffice/shell/testing/ButtonWindows.h"
#include "core/ui/WidgetResponder.h"
#include "core/ui/NucleoWidgets.h"
#include "nfce/NFCeSettings.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/Tparametro.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "devices/till/SimulatedPrinter.h"
#include "devices/till/TillClock.h"
#include "devices/tef/TLibTEF.h"
#include "devices/tef/tests/TefManagerPeer.h"
#include "backoffice/sales/NoteItems.h"
#include "pos/SaleFinalisation.h"
#include "pos/ScaleReading.h"
#include "pos/tests/ScriptedScale.h"
#include "pos/ui/TillCartDialogs.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillGeneral.h"
#include "pos/TillCart.h"
#include "pos/TillSale.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "pos/TillFiscal.h"
#include "pos/TillSettings.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TillSaleDialogs.h"
#include "pos/ui/tests/TillScreenDriving.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmEmitirCupom.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "pos/ui/TfrmListaPrevenda.h"
#include "pos/ui/TfrmOrcamento.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/MfeMonitor.h"
#include "pos/TdtmMFE.h"
#include "pos/tests/FakeMfe.h"
#include "pos/ui/CashListWindows.h"
#include "pos/ui/ReadingDialogs.h"
#include "pos/FiscalMenu.h"
#include "devices/till/SimulatedPrinter.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "nfce/ui/TillNfceHost.h"
#include "programs/livrofix/SpedFeeding.h"
#include "programs/livrofix/tests/MonthsEfd.h"
#include "programs/livrofix/tests/LivrofixKeys.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "schema/procedures/Procedures.h"
#include "sped/efd/FscSPEDFiscal.h"
#include "sped/tests/EfdStructureCheck.h"
#include "sped/sintegra/PrinterDays.h"
#include "sped/sintegra/SalesExport.h"

#include <functional>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QStackedWidget>
#include <QFileInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QThread>
#include <QScopeGuard>
#include <QGroupBox>
#include <QMessageBox>

#include "core/IniFile.h"
#include "core/TWinini.h"
#include "core/ProgramIdentity.h"
#include "core/testing/ProgramRun.h"

using namespace Qt::StringLiterals;

namespace {

// PONTALVO_SCREENSHOTS=<folder> saves the screens shown
QString screenshotFolder()
{
    return qEnvironmentVariable("PONTALVO_SCREENSHOTS");
}

} // namespace

class TillStartup : public BackOfficeTest {
protected:
    void SetUp() override
    {
        passwordhash::setIterations(1000);
        // the NFC-e the till hosts, as pontalvo installs it
        nfceui::installTillNfce();
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        // the database routines the screens call by name, as pontalvo
        // installs them (the salesperson ranking's sp_RankVendedores)
        schema::procedures::installCaller();
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00001")},
                                                     {QStringLiteral("Nomabv"), QStringLiteral("ANA")},
                                                     {QStringLiteral("NomFun"), QStringLiteral("ANA MARIA SOUZA")}});
        m_password = firstadmin::CreateFirstAdministrator(db());
        m_previousClock = tillcore::installClockSetter([this](const QDateTime& t) {
            m_clockSets << t;
            return true;
        });
        m_host = std::make_unique<TillLoginHost>(nucleo());
        login::installHost(m_host.get());
        // the database's build is the program's
        if (value(QStringLiteral("select count(*) from tbVersaoSistema")).toInt() == 0)
            sql(QStringLiteral("insert into tbVersaoSistema (build) values (?)"), {Tconexao::GetFileVersion()});
        else
            sql(QStringLiteral("update tbVersaoSistema set build = ?"), {Tconexao::GetFileVersion()});
    }
    void TearDown() override
    {
        login::installHost(nullptr);
        m_startup.reset();
        m_host.reset();
        tillcore::installClockSetter(m_previousClock);
        BackOfficeTest::TearDown();
    }

    // Answers the modal dialogs of the start-up as a cashier would; the
    // shift's opening by `shiftKeys` when given.
    void driveDialogs(const QString& saveTo, const std::function<void(TfrmDlgMovCaixaLoja&)>& shiftKeys = {})
    {
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this, saveTo, shiftKeys] {
            QWidget* modal = QApplication::activeModalWidget();
            auto save = [&](QWidget* w, const char* name) {
                if (!saveTo.isEmpty())
                    w->grab().save(QDir(saveTo).filePath(QString::fromUtf8(name)));
            };
            // no wait notice may stand over the dialogs the cashier answers
            if (modal && responder->waitVisible())
                m_waitOverDialogs << QString::fromLatin1(modal->metaObject()->className());
            if (auto* login = qobject_cast<TfrmLogin*>(modal)) {
                m_seen << QStringLiteral("login");
                login->txtnome->setText(firstadmin::kUserName);
                login->txtsenha->setText(m_password);
                login->cmdOK->click();
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal); shift && shiftKeys) {
                m_seen << QStringLiteral("shift");
                shiftKeys(*shift);
            } else if (shift) {
                m_seen << QStringLiteral("shift");
                shift->edtOperador->setFocus();
                shift->edtOperador->setText(QStringLiteral("1"));
                QTest::keyClick(shift->edtOperador, Qt::Key_Return);
                shift->edtValor->setText(QStringLiteral("50,00"));
                save(shift, "till-shift-opening.png");
                shift->btnConfirmar->click();
            } else if (auto* date = qobject_cast<TfrmDataAbertura*>(modal)) {
                m_seen << QStringLiteral("date");
                date->Data->setFocus();
                date->Data->setText(nucleo().GetServerDate().toString(QStringLiteral("dd/MM/yyyy")));
                QTest::keyClick(date->Data, Qt::Key_Return);
                QTest::keyClick(date->Hora, Qt::Key_Return);
            }
        });
        m_driver.start();
    }

    // Keys to the control that has the focus, as the keyboard sends them; a
    // failure, not a crash, when nothing has it.
    static void typeIn(const QString& text)
    {
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at) << "no control has the focus for " << text.toStdString();
        QTest::keyClicks(at, text);
    }
    static void press(Qt::Key key)
    {
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at) << "no control has the focus for key " << key;
        QTest::keyClick(at, key);
    }

    // Shows a window a test drives in front, active, so its keys reach it;
    // false (with the failure) when it did not become active.
    static bool inFront(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        const bool active = QTest::qWaitForWindowActive(w);
        EXPECT_TRUE(active) << w->metaObject()->className();
        return active;
    }

    // F5's detailed search for "CAFE" and F10 on the product found; the
    // price-table dialog, when it opens, goes to `tables`.
    static void priceTableFromSearch(QWidget* screen, const std::function<void(TfrmSelecionaTabPreco&)>& tables)
    {
        pickers::shower() = [tables](QDialog& d) {
            if (auto* t = qobject_cast<TfrmSelecionaTabPreco*>(&d)) {
                tables(*t);
                return;
            }
            auto& search = dynamic_cast<TfrmPesquisa&>(d);
            search.show();
            search.txtLinha->setText(QStringLiteral("CAFE"));
            QTest::keyClick(search.cbNegativos, Qt::Key_Return);
            QTest::keyClick(search.dbgprodutos, Qt::Key_F10);
            QTest::keyClick(search.dbgprodutos, Qt::Key_Escape);
            search.close();
        };
        QTest::keyClick(screen, Qt::Key_F5);
        pickers::shower() = [](QDialog& d) { d.exec(); };
    }

    // The till started and its sale screen shown, with two products in the
    // store's stock (000123 at 10,50 and 001234 at 10,00), the printer's
    // rates read as it opens; null (with the failure) when the screen did
    // not open.
    TfrmOrcamento* startSelling();
    // The till started as pontalvo starts it and its sale screen shown, the
    // dialogs answered as a cashier would; null (with the failure) when it
    // did not open.
    TfrmOrcamento* showSaleScreen();

    QString m_password;
    tillcore::ClockSetter m_previousClock;
    QList<QDateTime> m_clockSets;
    std::unique_ptr<TillLoginHost> m_host;
    std::unique_ptr<PontalvoStartup> m_startup;
    QTimer m_driver;
    QStringList m_seen;
    QStringList m_waitOverDialogs;
};

TEST_F(TillStartup, StartsLogsInOpensTheShiftAndShowsTheSaleScreen)
{
    // a workstation that has no parameter row gets it at the connection
    sql(QStringLiteral("delete from tbParametroSistema"));
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_startup->splashTexts().first(), QStringLiteral("Aguarde... Conectando ao Banco de Dados..."));
    EXPECT_EQ(m_startup->splashTexts().last(), QStringLiteral("Criando Formulários NFCe..."));
    EXPECT_TRUE(m_startup->splashTexts().contains(QStringLiteral("Criando Formulários Básicos...")));
    EXPECT_TRUE(TillSettings::instance().sessionId.startsWith(QStringLiteral("ECF")));
    EXPECT_EQ(TillSettings::instance().sessionId.size(), 20);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbSessaoTerminal where Sessao = ?"), {TillSettings::instance().sessionId}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select caixaF12 from tbParametroSistema")).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbComputador where Sistema = 'ECF'")).toInt(), 1);
    // the workstation's row gets its till's number with it
    EXPECT_EQ(value(QStringLiteral("select caixa from tbParametroSistema")).toString(), QStringLiteral("01"));

    TfrmOrcamento& screen = *m_startup->screen();
    m_host->setScreen(&screen);
    screen.show();
    const QString folder = screenshotFolder();
    driveDialogs(folder);
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{QStringLiteral("login"), QStringLiteral("shift"), QStringLiteral("date")}));
    EXPECT_TRUE(m_waitOverDialogs.isEmpty()) << m_waitOverDialogs.join(u',').toStdString();

    EXPECT_EQ(screen.lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(screen.lblUsuario->text(), QStringLiteral("00001-ANA"));
    EXPECT_EQ(screen.lblCaixa->text(), QStringLiteral("01"));
    EXPECT_EQ(screen.lblF[0]->text(), QStringLiteral("F1 - AJUDA"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("QUORVEL CAIXA"));
    EXPECT_TRUE(screen.txtcod->hasFocus() || !screen.isActiveWindow());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa where Horfch is null and CodCaixa = '00001' and IDCaixa = '01'"))
                  .toInt(),
              1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbMovCaixaLoja where Tipmov = 'E' and Suprimento = 1")).toInt(), 1);
    EXPECT_EQ(m_clockSets.size(), 1);
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        screen.grab().save(QDir(folder).filePath(QStringLiteral("till-sale-screen.png")));
    }

    // F5, function 5: the product search of tipoPesquisaProduto (the
    // detailed one); the chosen product waits in the code field
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000777")}, {QStringLiteral("Codprd"), QStringLiteral("000777")},
                                         {QStringLiteral("Nomlin"), QStringLiteral("CAFE TORRADO")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("000777")}, {QStringLiteral("Codlin"), QStringLiteral("000777")},
                                         {QStringLiteral("Cod_Produto"), QStringLiteral("000777")}});
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codloj"), nucleo().parametro().GetIdEstoqueAcabado()},
                                        {QStringLiteral("Codprd"), QStringLiteral("000777")}, {QStringLiteral("Cod_Produto"), QStringLiteral("000777")},
                                        {QStringLiteral("Atual"), QVariant(Money::fromUnits(3).toDb())}});
    int searches = 0;
    pickers::shower() = [&](QDialog& d) {
        auto& search = dynamic_cast<TfrmPesquisa&>(d);
        ++searches;
        search.show();
        search.txtLinha->setText(QStringLiteral("CAFE"));
        QTest::keyClick(search.cbNegativos, Qt::Key_Return);
        QTest::keyClick(search.dbgprodutos, Qt::Key_Return);
    };
    QTest::keyClick(&screen, Qt::Key_F5);
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(screen.txtcod->text(), QStringLiteral("000777"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Solicitação da Função 5 - PESQUISA DE PRODUTOS - DETALHADO")})
                  .toInt(),
              1);

    // F8 is function 8 of the map; F17's function closes the shift
    setParameter(QStringLiteral("caixaF8"), 17);
    m_driver.stop();
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<TfrmLogin*>(modal)) {
            login->txtnome->setText(firstadmin::kUserName);
            login->txtsenha->setText(m_password);
            login->cmdOK->click();
        } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
            shift->edtValor->setText(QStringLiteral("0,00"));
            shift->btnConfirmar->click();
        }
    });
    closer.start();
    QTest::keyClick(&screen, Qt::Key_F8);
    closer.stop();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa where Horfch is null")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Solicitação da Função 17 - ENCERRAR OPERADOR CAIXA")})
                  .toInt(),
              1);
    // the shift closed, the till goes on without an operator
    EXPECT_FALSE(nucleo().TerminationRequested());
    EXPECT_TRUE(screen.lblUsuario->text().isEmpty());
}

// The shift's float as the cashier keys it at the start: Enter from the
// operator's code reaches the value with zero in the comma form, selected
// where it may be typed (the balance zeroed at each closing) and shown
// read-only where the till proposes it; what is typed replaces it.
TEST_F(TillStartup, TheFloatBoxShowsZeroWithTheCommaWhenEnterReachesIt)
{
    struct Case {
        int zeroedAtClosing;
        const char* typed;
        const char* posted;   // the float of the shift
        bool editable;
    };
    const Case cases[] = {{1, "50,00", "50", true}, {0, "50,00", "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeroedAtClosing);
        sql(u"delete from tbLogOperadorCaixa"_s);
        setParameter(u"ECFZerarSaldoCaixaaoEncerrarTurno"_s, c.zeroedAtClosing);
        QString shown;
        bool keyed = false, atValue = false, selected = false, readOnly = false;
        m_startup = std::make_unique<PontalvoStartup>(nucleo());
        ASSERT_TRUE(m_startup->Run()) << responder->texts().join(u" | "_s).toStdString();
        TfrmOrcamento& screen = *m_startup->screen();
        m_host->setScreen(&screen);
        screen.show();
        QObject::disconnect(&m_driver, &QTimer::timeout, nullptr, nullptr);
        driveDialogs(QString(), [&](TfrmDlgMovCaixaLoja& shift) {
            // keyed once, when the dialog holds the focus, as the cashier meets it
            shift.activateWindow();
            if (keyed || !QTest::qWaitForWindowActive(&shift) || !QApplication::focusWidget())
                return;
            keyed = true;
            typeIn(u"1"_s);
            press(Qt::Key_Return);
            atValue = QApplication::focusWidget() == shift.edtValor;
            shown = shift.edtValor->text();
            selected = shift.edtValor->hasSelectedText() && shift.edtValor->selectedText() == shown;
            readOnly = shift.edtValor->isReadOnly();
            if (atValue) {
                QTest::keyClicks(shift.edtValor, QString::fromLatin1(c.typed));
                QTest::keyClick(shift.edtValor, Qt::Key_Return);
            }
            press(Qt::Key_Return);
        });
        const bool started = screen.FormShow();
        m_driver.stop();
        EXPECT_TRUE(started) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(keyed);
        EXPECT_TRUE(atValue);
        EXPECT_EQ(shown, u"0,00"_s);
        EXPECT_EQ(selected, c.editable);
        EXPECT_EQ(readOnly, !c.editable);
        EXPECT_EQ(Money::fromDb(value(u"select VlrSuprimento from tbLogOperadorCaixa where Horfch is null"_s)),
                  Money::fromUnits(QString::fromLatin1(c.posted).toInt()))
            << responder->texts().join(u" | "_s).toStdString();
        screen.hide();
        m_startup.reset();
    }
}

// A damaged SQLite file stops the till at its connection: the box names the
// file and the way to restore it, no sale screen, not a byte written.
TEST_F(TillStartup, ADamagedDatabaseFileIsRefusedUntouched)
{
    if (m_db->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a fault of an SQLite file";
    const QByteArray before = damageDatabaseFile();
    const QString file = m_db->settings().database;
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    EXPECT_FALSE(m_startup->Run());
    EXPECT_EQ(m_startup->screen(), nullptr);
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | "))
                    .contains(QStringLiteral("O banco de dados ") + file + QStringLiteral(" está danificado e não foi usado: nada foi gravado nele.")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(testdb::fileDigest(file), before);
}

// The program's own dispatcher reaches the configured printer, and the X
// reading's cash summary comes from the open shift's sales.
TEST_F(TillStartup, TheStartedTillPrintsAnXReadingWithTheCashSummary)
{
    setParameter(QStringLiteral("ECF"), 1);   // Bematech
    const QDate today = nucleo().GetServerDate();
    const QDateTime day(today, QTime(0, 0));
    // a confirmed sale of the shift's operator at this till: 40,00 in cash with 10,00 change
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000000001")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                         {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("CodCaixa"), QStringLiteral("01")},
                                         {QStringLiteral("Codcai"), QStringLiteral("00001")}});
    insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QStringLiteral("000000001")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                          {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                          {QStringLiteral("Vlrpag"), Money::fromUnits(40).toDb()}, {QStringLiteral("Troco"), Money::fromUnits(10).toDb()}});
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    TfrmOrcamento& screen = *m_startup->screen();
    m_host->setScreen(&screen);
    driveDialogs(QString());
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    m_driver.stop();

    TillFiscal& fiscal = screen.fiscal();
    EXPECT_EQ(&fiscal, m_startup->fiscal());
    EXPECT_EQ(fiscal.context().form.caption, screen.windowTitle());
    // the printer is the till's: its state in the till's own folder of the data folder
    EXPECT_EQ(fiscal.printer().stateFile(),
              QDir(folder()).filePath(QStringLiteral("TEMP/Caixa") + fiscal.context().settings.caixa + QStringLiteral("/ECFSimulado.json")));
    // the companions of the printer component as the sale forms keep it:
    // the daily record with the software house of the settings, and no
    // virtual printer or auxiliary file
    EXPECT_EQ(fiscal.dailyRecord().SH_NomeAplicativo(), TillSettings::instance().shNomeAplicativo);
    EXPECT_EQ(fiscal.dailyRecord().SH_VersaoAplicativo(), TillSettings::instance().shVersaoAplicativo);
    EXPECT_EQ(fiscal.component().RFD(), &fiscal.dailyRecord());
    EXPECT_EQ(fiscal.component().ECFVirtual(), nullptr);
    EXPECT_EQ(fiscal.component().AAC(), nullptr);
    QString result;
    fiscal.dispatcher().PrintXReading(1, result);
    EXPECT_EQ(result, QStringLiteral("OK"));
    EXPECT_EQ(fiscal.printer().load().printed,
              (QStringList{QStringLiteral("LEITURA X"), QStringLiteral("RESUMO DO CAIXA: 00001 - ANA"),
                           QStringLiteral("DINHEIRO") + QString(22, u' ') + QStringLiteral("30,00"),
                           QStringLiteral("FIM DO RELATORIO GERENCIAL")}));
    // the other lookups the drivers ask of the program
    EXPECT_EQ(fiscal.OpenShiftDate(), today.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(fiscal.PaymentTypeName(QStringLiteral("01")),
              value(QStringLiteral("select NOMTIP from Tipcrd where CODTIP = '01'")).toString().trimmed());
    db::exec(db::connection(Tconexao::localConnectionName()), QStringLiteral("insert into tbUnd (UND, Codund) values ('KG', '07')"));
    EXPECT_EQ(fiscal.UnitCode(QStringLiteral("KG")), QStringLiteral("07"));
    EXPECT_EQ(fiscal.UnitCode(QStringLiteral("CX")), QString());
    insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), TillSettings::instance().terminal},
                                       {QStringLiteral("sessao"), TillSettings::instance().sessionId}, {QStringLiteral("item"), 2},
                                       {QStringLiteral("codprd"), QStringLiteral("000123")}, {QStringLiteral("desprd"), QStringLiteral("CAFE")},
                                       {QStringLiteral("icms"), Money::fromUnits(18).toDb()}, {QStringLiteral("qtd"), Money::fromUnits(2).toDb()},
                                       {QStringLiteral("Preco1"), Money::fromCents(350).toDb()}});
    // the rate code the printer's driver gave its 18 % as the printer opened
    const auto line = fiscal.WorkLine(QStringLiteral("002"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->code, QStringLiteral("000123"));
    EXPECT_EQ(line->rate, QStringLiteral("01"));
    EXPECT_EQ(line->price, Money::fromCents(350));
    EXPECT_FALSE(fiscal.WorkLine(QStringLiteral("003")));
}

// Function 19 opens the salesperson ranking; function 42 puts the NFC-e
// into contingency with the offline picture, and back to the normal form
// asks the service's status, as function 34 does.
TEST_F(TillStartup, TheRankingAndTheNFCeServiceFunctionsReachTheirScreens)
{
    TfrmOrcamento* screen = showSaleScreen();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    int rankings = 0;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (qobject_cast<rankingui::TfrmRankVendedores*>(&d))
            ++rankings;
    };
    screen->RunFunction(19);
    pickers::shower() = previous;
    EXPECT_EQ(rankings, 1) << responder->texts().join(u'|').toStdString();

    ASSERT_TRUE(screen->refreshNfceStatus);
    int statusAsked = 0;
    screen->refreshNfceStatus = [&] {
        ++statusAsked;
        screen->showNfceService(true);
    };
    screen->RunFunction(42);
    EXPECT_TRUE(screen->sale().nfceContingency);
    EXPECT_TRUE(screen->imgOffline->isVisibleTo(screen));
    EXPECT_FALSE(screen->imgOnline->isVisibleTo(screen));
    EXPECT_EQ(statusAsked, 0);
    screen->RunFunction(42);
    EXPECT_FALSE(screen->sale().nfceContingency);
    EXPECT_EQ(statusAsked, 1);
    EXPECT_TRUE(screen->imgOnline->isVisibleTo(screen));
    screen->RunFunction(34);
    EXPECT_EQ(statusAsked, 2);
}

namespace {

// What the windows of the till's windows' buttons cannot meet, with why.
QMap<QString, QString> tillButtonWindowsListed()
{
    return {};
}

} // namespace

// The windows the till's functions open from an available till stand
// inside the screen and answer the keyboard as every window does.
TEST_F(TillStartup, TheFunctionsWindowsStandInsideTheScreenAndAnswerTheKeyboard)
{
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    TfrmOrcamento* screen = showSaleScreen();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    coreuitesting::WindowWatcher watcher(screen);
    // and the windows their buttons open, one level down
    windowchecks::checkButtonWindows(watcher, [&] { return responder->texts(); }, nullptr);
    struct Case {
        int function;
        const char* window;
    };
    const Case cases[] = {{1, "TFrmAjuda"}, {4, "TfrmCalculadora"}, {8, "TfrmMovCaixaLoja"}, {9, "TFrmFuncoes"},
                          {10, "TfrmListaNotas"}, {11, "TfrmResumoCaixa"}, {13, "TAboutMarlune"}, {18, "TfrmResumoCaixaDia"},
                          {19, "TfrmRankVendedores"}, {20, "TfrmListaPrevenda"}, {21, "TfrmPedeIDPrevenda"},
                          {25, "TfrmFundoTroco"}, {32, "TfrmEmitirCupom"}, {33, "TfrmListaNFCe"}, {35, "TfrmRaruv"},
                          {36, "TfrmSolicitaDocCliente"}, {40, "TfrmCargaDados"}, {41, "TfrmMotivCancel"}};
    for (const Case& c : cases) {
        watcher.clearOpened();
        screen->RunFunction(c.function);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(watcher.openedClasses().contains(QString::fromUtf8(c.window)))
            << c.function << " " << watcher.openedClasses().join(u","_s).toStdString() << " / "
            << responder->texts().join(u" | "_s).toStdString();
    }
    watcher.stop();
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
    const QStringList below = windowchecks::unlistedMisses(watcher.belowMisses(), tillButtonWindowsListed());
    EXPECT_TRUE(below.isEmpty()) << below.join(u'\n').toStdString();
}

// With a sale in progress (an item keyed into the code box), every function
// of the till opens its window inside the screen, answering the keyboard,
// or says why not; those the till offers only when it is free do nothing.
// The coupon's cancellation ends the sale.
TEST_F(TillStartup, TheFunctionsOfASaleInProgressOpenTheirWindowsInsideTheScreen)
{
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    screen->txtcod->setFocus();
    QTest::keyClicks(screen->txtcod, u"123"_s);
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    const QString inProgress = TfrmOrcamento::SaleInProgressText();
    ASSERT_EQ(screen->lblAviso->text(), inProgress) << responder->texts().join(u" | "_s).toStdString();
    const QString session = TillSettings::instance().sessionId;
    auto lines = [&] { return value(u"select count(*) from Orc2 where sessao = ?"_s, {session}).toInt(); };
    ASSERT_EQ(lines(), 1);

    coreuitesting::WindowWatcher watcher(screen);
    // and the windows their buttons open, one level down (what those say
    // is theirs)
    QStringList belowTexts;
    windowchecks::checkButtonWindows(watcher, [&] { return responder->texts(); }, &belowTexts);
    struct Case {
        int function;
        const char* window;   // none opens when empty
        QString text;         // what the till says, when anything
    };
    const Case cases[] = {
        {1, "TFrmAjuda", {}},
        {2, "TfrmDesconto2016", {}},
        {3, "", {}},   // a coupon is open already
        {4, "TfrmCalculadora", {}},
        {5, "TfrmPesquisa", {}},
        {6, "TfrmIDCliente", {}},
        {7, "TfrmPagamento", {}},
        {8, "", {}},   // the free till's
        {9, "TFrmFuncoes", {}},
        {10, "", {}},
        {11, "", {}},
        {12, "TfrmListaVendedores", {}},
        {13, "TAboutMarlune", {}},
        {14, "TfrmIDCliente", {}},
        {15, "TfrmIDCliente", {}},
        {16, "TfrmDlgMovCaixaLoja", {}},
        {17, "TfrmDlgMovCaixaLoja", {}},
        {18, "TfrmResumoCaixaDia", {}},
        {19, "TfrmRankVendedores", {}},
        {20, "", {}},
        {21, "TfrmPedeIDPrevenda", {}},
        {22, "TfrmDescItem", {}},
        {23, "TfrmCancelaItem", {}},
        {24, "", {}},
        {25, "", {}},
        {26, "", {}},
        {28, "", {}},
        // the quantity of the next item is the code box's text: none
        {29, "", u"ATENÇÃO\r\n\r\nQUANTIDADE NEGATIVA OU NULO BLOQUEADA.\r\nPOR FAVOR CORRIGA A MESMA.\r\n\r\n"
                 "EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"_s},
        {30, "TfrmPesquisaSuper", {}},
        // a workstation without a drawer
        {31, "", u"GAVETA NÃO LOCALIZADA. POR FAVOR VERIFIQUE O DISPOSITIVO!!"_s},
        {32, "", {}},
        {33, "", {}},
        {34, "", {}},
        {35, "TfrmRaruv", {}},
        {36, "TfrmSolicitaDocCliente", {}},
        {37, "TfrmSolicitaIdVendedor", {}},
        {38, "TfrmInformarItemDevolvido", {}},
        // a return is registered under a salesperson's code
        {39, "", u"PARA ESTA OPERAÇÃO É OBRIGATÓRIO INFORMAR O CÓDIGO DO RESPONSÁVEL"_s},
        {40, "", {}},
        {41, "", {}},
        {42, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        watcher.clearOpened();
        responder->clear();
        belowTexts.clear();
        screen->RunFunction(c.function);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QString window = QString::fromUtf8(c.window);
        EXPECT_EQ(watcher.openedClasses(), window.isEmpty() ? QStringList() : QStringList{window});
        EXPECT_EQ(windowchecks::withoutTexts(responder->texts(), belowTexts), c.text.isEmpty() ? QStringList() : QStringList{c.text});
        // the sale goes on with its line
        EXPECT_EQ(screen->lblAviso->text(), inProgress);
        EXPECT_EQ(lines(), 1);
    }
    // Enter on the empty code box finalises the sale, once its payment is
    // defined (function 7, closed above without one)
    watcher.clearOpened();
    responder->clear();
    screen->txtcod->clear();
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(watcher.opened().isEmpty()) << watcher.opened().join(u","_s).toStdString();
    EXPECT_EQ(responder->texts(), QStringList{u"Pressione F7 para Definir a Forma de Pagamento!!!"_s});
    EXPECT_EQ(screen->lblAviso->text(), inProgress);
    EXPECT_EQ(lines(), 1);
    // 27: the coupon cancelled, asked first; the till is free again
    watcher.clearOpened();
    responder->clear();
    screen->RunFunction(27);
    EXPECT_TRUE(watcher.opened().isEmpty()) << watcher.opened().join(u","_s).toStdString();
    EXPECT_EQ(responder->texts(), QStringList{u"Deseja realmente Cancelar Cupom?"_s});
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s);
    watcher.stop();
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
    const QStringList below = windowchecks::unlistedMisses(watcher.belowMisses(), tillButtonWindowsListed());
    EXPECT_TRUE(below.isEmpty()) << below.join(u'\n').toStdString();
}

TEST_F(TillStartup, WithoutTheSupervisorsLoginTheTillEnds)
{
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run());
    TfrmOrcamento& screen = *m_startup->screen();
    screen.requestAccess = [](int, int, const QString&) { return false; };
    EXPECT_FALSE(screen.FormShow());
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa")).toInt(), 0);
}

namespace {

// A product of the catalogue, as the back office registers it.
void registerProduct(QSqlDatabase db, const QString& code, const QString& name, Money price, const QString& store,
                     Money icms = Money::fromUnits(18), const QString& cst = QString())
{
    QVariantMap params{{QStringLiteral("Tipo"), QStringLiteral("C")}, {QStringLiteral("Codlin"), code},
                       {QStringLiteral("Codprd"), code}, {QStringLiteral("Nomlin"), name},
                       {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("Estoque"), QVariant::fromValue(Money::fromUnits(50))},
                       {QStringLiteral("Precovenda"), QVariant::fromValue(price)}, {QStringLiteral("Icms"), QVariant::fromValue(icms)},
                       {QStringLiteral("Fracionado"), 1}, {QStringLiteral("Codloj"), store},
                       {QStringLiteral("Terminal"), QStringLiteral("01")}, {QStringLiteral("Computador"), QStringLiteral("PC1")},
                       {QStringLiteral("nmResponsavel"), QStringLiteral("ADM")}, {QStringLiteral("nmAplicativo"), QStringLiteral("MARLUNE")}};
    // the product's ICMS situation (CST), when it has one
    if (!cst.isEmpty())
        params.insert(QStringLiteral("CSTIcms"), cst);
    schema::procedures::call(db, QStringLiteral("Sp_Insert_Produtos_Simples"), params);
}


// The check digit of a 12-digit EAN body.
QString withCheckDigit(const QString& body)
{
    int sum = 0;
    for (int i = 0; i < body.size(); ++i)
        sum += body.at(i).digitValue() * (i % 2 ? 3 : 1);
    return body + QString::number((10 - sum % 10) % 10);
}

} // namespace

TfrmOrcamento* TillStartup::startSelling()
{
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    if (value(QStringLiteral("select count(*) from Empresas where Codemp = ?"), {QStringLiteral("00") + store}).toInt() == 0)
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("00") + store}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA")}});
    registerProduct(db(), QStringLiteral("000123"), QStringLiteral("CAFE TORRADO"), Money::fromCents(1050), store);
    registerProduct(db(), QStringLiteral("001234"), QStringLiteral("QUEIJO MINAS"), Money::fromUnits(10), store);
    // the store's stock of both
    sql(QStringLiteral("update Estoq set Atual = ? where Codloj = ?"), {Money::fromUnits(50).toDb(), store});
    EXPECT_EQ(value(QStringLiteral("select count(*) from Estoq where Codloj = ?"), {store}).toInt(), 2);
    return showSaleScreen();
}

TfrmOrcamento* TillStartup::showSaleScreen()
{
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    if (!m_startup->Run()) {
        ADD_FAILURE() << responder->texts().join(QStringLiteral(" | ")).toStdString();
        return nullptr;
    }
    TfrmOrcamento* screen = m_startup->screen();
    m_host->setScreen(screen);
    screen->show();
    QObject::disconnect(&m_driver, &QTimer::timeout, nullptr, nullptr);
    driveDialogs(QString());
    const bool shown = screen->FormShow();
    m_driver.stop();
    if (!shown) {
        ADD_FAILURE() << responder->texts().join(QStringLiteral(" | ")).toStdString();
        return nullptr;
    }
    return screen;
}

// Checkout mode on a fiscal printer: codes keyed into the code box become
// work lines, printer items and coupon lines; a coupon left open by a run
// that was killed comes back at the next start.
TEST_F(TillStartup, KeyedItemsFillTheCouponAndAKilledRunsCouponComesBack)
{
    setParameter(QStringLiteral("ECF"), 1);   // Bematech, over the simulated printer
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaCodigoComprimento"), 5);
    setParameter(QStringLiteral("GeralBalancaCodigoDado"), 0);   // the label's value is its total
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    const QString session = TillSettings::instance().sessionId;
    auto key = [&](const QString& text) {
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
    };
    auto couponLines = [&] { return screen->reLinha->toPlainText().split(QLatin1Char('\n')); };

    // "123" is the six-digit internal code 000123: the coupon opens on the
    // printer before its first item
    key(QStringLiteral("123"));
    ASSERT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select codprd from Orc2 where sessao = ? and item = 1"), {session}).toString().trimmed(),
              QStringLiteral("000123"));
    SimulatedPrinter::State printer = screen->fiscal().printer().load();
    EXPECT_TRUE(printer.couponOpen);
    ASSERT_EQ(printer.items.size(), 1u);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    ASSERT_EQ(couponLines().size(), 1);
    EXPECT_TRUE(couponLines().at(0).startsWith(QStringLiteral(" 001 - 000123 [ CAFE TORRADO"))) << couponLines().at(0).toStdString();
    EXPECT_TRUE(couponLines().at(0).endsWith(QStringLiteral("UN X 10,50      = 10,50"))) << couponLines().at(0).toStdString();
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("10,50"));
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("1X"));
    EXPECT_TRUE(screen->txtcod->text().isEmpty());

    // a price label: "2", the product part 01234, the total 12,50 and its
    // check digit sell product 001234 for the label's total
    key(withCheckDigit(QStringLiteral("2") + QStringLiteral("01234") + QStringLiteral("001250")));
    const auto label = db::fetchOne(db(), QStringLiteral("select codprd, qtdped, Precoped, nDesc from Orc2 where sessao = ? and item = 2"), {session});
    ASSERT_TRUE(label) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(label->value(0).toString().trimmed(), QStringLiteral("001234"));
    EXPECT_EQ(Money::fromDb(label->value(1)), Money::fromCents(125));
    EXPECT_EQ(TillCart::Round(false, 2, Money::fromDb(label->value(2)).mul(Money::fromDb(label->value(1)))) - Money::fromDb(label->value(3)),
              Money::fromCents(1250));
    EXPECT_TRUE(couponLines().last().endsWith(QStringLiteral("= 12,50"))) << couponLines().last().toStdString();
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("23,00"));

    // "2*" makes the next item two of them
    screen->txtcod->setFocus();
    QTest::keyClicks(screen->txtcod, QStringLiteral("2"));
    QTest::keyClick(screen->txtcod, Qt::Key_Asterisk);
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("2X"));
    key(QStringLiteral("123"));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select qtdped from Orc2 where sessao = ? and item = 3"), {session})), Money::fromUnits(2));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("44,00"));
    EXPECT_EQ(screen->Itens->text(), QStringLiteral("3"));
    EXPECT_EQ(screen->fiscal().printer().load().items.size(), 3u);
    const QStringList keyed = couponLines();
    const QString folder = screenshotFolder();
    if (!folder.isEmpty()) {
        screen->resize(1024, 768);
        QCoreApplication::processEvents();
        screen->grab().save(QDir(folder).filePath(QStringLiteral("till-sale-coupon.png")));
    }

    // the program is killed: nothing of it ends its session, the printer
    // keeps its coupon
    sql(QStringLiteral("update tbSessaoTerminal set Processo = ? where Sessao = ?"),
        {QStringLiteral("gone:999999999:1"), session});
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();

    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    screen = m_startup->screen();
    m_host->setScreen(screen);
    screen->show();
    driveDialogs(QString());
    ASSERT_TRUE(screen->FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    m_driver.stop();
    EXPECT_NE(TillSettings::instance().sessionId, session);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_EQ(couponLines(), keyed);
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("44,00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {TillSettings::instance().sessionId}).toInt(), 3);
    // the next item goes on the same coupon
    key(QStringLiteral("1234"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {TillSettings::instance().sessionId}).toInt(), 4);
    EXPECT_EQ(screen->fiscal().printer().load().items.size(), 4u);
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("54,00"));

    // a connection lost under an operation: reconnected, and the cashier
    // told the operation did not finish
    errors::ErrorHandler* handler = errors::ErrorHandler::installed();
    ASSERT_NE(handler, nullptr);
    int reconnections = 0;
    handler->reconnect = [&] { return ++reconnections > 0; };
    responder->clear();
    handler->Register_Log_Error({QStringLiteral("Connection failure"), 0});
    EXPECT_EQ(reconnections, 1);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("A OPERAÇÃO EM ANDAMENTO NÃO FOI CONCLUÍDA")))
        << responder->lastText().toStdString();
}

// The till's function key of "LISTAR NFCe" opens the NFC-e console it hosts,
// with the till's notes of the day in their colours.
TEST_F(TillStartup, TheFunctionKeyOpensTheNFCeConsoleWithItsNotesInTheirColours)
{
    const QString cnpj = QStringLiteral("11222333000181");
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("LOJA MODELO LTDA")},
                                           {QStringLiteral("CODCGC"), cnpj}});
    setParameter(QStringLiteral("IdEmitenteNFCE"), QStringLiteral("0001"));
    setParameter(QStringLiteral("caixaF5"), 33);
    setParameter(QStringLiteral("pedirSenhaVisualizacaoVendas"), 1);
    const QDate today = nucleo().GetServerDate();
    struct Note {
        const char* number;
        const char* situation;
        int net;
        const char* till;
    };
    const Note notes[] = {{"000000001", "Autorizado o uso da NF-e", 25, "01"},
                          {"000000002", "Cancelamento de NFC-e Homologado", 10, "01"},
                          {"000000003", "Rejeicao: NFC-e com Data-Hora de emissao atrasada", 7, "01"},
                          {"000000004", "VALIDADA", 12, "01"},
                          {"000000005", "Autorizado o uso da NF-e", 99, "02"}};   // another till
    for (const Note& n : notes)
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("DOC_EMIT"), cnpj}, {QStringLiteral("AMBIENTE"), QStringLiteral("PRODUÇÃO")},
                                             {QStringLiteral("SERIE"), QStringLiteral("001")}, {QStringLiteral("NUMNFCe"), QString::fromLatin1(n.number)},
                                             {QStringLiteral("SITUACAO"), QString::fromUtf8(n.situation)},
                                             {QStringLiteral("DATA"), QDateTime(today, QTime(9, 30))},
                                             {QStringLiteral("VLR_LIQUIDO"), Money::fromUnits(n.net).toDb()},
                                             {QStringLiteral("VLR_BRUTO"), Money::fromUnits(n.net).toDb()}, {QStringLiteral("TIPO"), QStringLiteral("NORMAL")},
                                             {QStringLiteral("FINALIDADE"), QStringLiteral("NORMAL")}, {QStringLiteral("IDCAIXA"), QString::fromLatin1(n.till)},
                                             {QStringLiteral("IDOPERADOR"), QStringLiteral("00001")}});
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    TfrmOrcamento& screen = *m_startup->screen();
    m_host->setScreen(&screen);
    screen.showOnScreen();
    driveDialogs(QString());
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    m_driver.stop();
    QStringList asked;
    screen.requestAccess = [&](int mode, int level, const QString& key) {
        asked << QStringLiteral("%1 %2 %3").arg(mode).arg(level).arg(key);
        return true;
    };

    auto* host = dynamic_cast<nfceui::TillNfceHost*>(m_startup->nfce());
    ASSERT_NE(host, nullptr);
    nfceui::TfrmListaNFCe* list = &host->list();
    QStringList numbers, colours;
    QString countPanel, totalPanel, certificatePanel;
    bool shownModal = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!list->isVisible())
            return;
        look.stop();
        shownModal = list->windowModality() == Qt::ApplicationModal;
        for (int r = 0; r < list->model->rowCount(); ++r) {
            numbers << list->model->index(r, 3).data().toString();
            colours << list->model->index(r, 7).data(Qt::ForegroundRole).value<QColor>().name();
        }
        countPanel = list->panels[2]->text();
        totalPanel = list->panels[3]->text();
        certificatePanel = list->panels[4]->text();
        if (!screenshotFolder().isEmpty())
            list->grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("nfce-console.png")));
        // Esc leaves the list, from its grid as from every list window
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && list->isAncestorOf(focus) ? focus : static_cast<QWidget*>(list), Qt::Key_Escape);
    });
    look.start();
    QTest::keyClick(&screen, Qt::Key_F5);
    look.stop();
    EXPECT_EQ(asked, QStringList{QStringLiteral("2 8 GeralListadeNotasAcessar")});
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("000000001"), QStringLiteral("000000002"), QStringLiteral("000000003"),
                                    QStringLiteral("000000004")}));
    EXPECT_EQ(colours, (QStringList{QStringLiteral("#008000"), QStringLiteral("#ff0000"), QStringLiteral("#000000"),
                                    QStringLiteral("#000000")}));
    EXPECT_EQ(countPanel, QStringLiteral("NFCe(s): 4"));
    EXPECT_EQ(totalPanel, QStringLiteral("R$ 25,00"));
    EXPECT_EQ(certificatePanel, QStringLiteral("Certificado: FALTA CONFIGURAR"));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("CERTIFICADO DIGITAL NÃO CONFIGURADO")));
    EXPECT_FALSE(list->isVisible());
    // the console stays for the next call; the sale screen goes on
    EXPECT_EQ(m_startup->nfce(), host);
    EXPECT_EQ(&host->list(), list);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {QStringLiteral("Solicitação da Função 33 - LISTAR NFCe")})
                  .toInt(),
              1);
    // with the till busy the function does nothing
    screen.lblAviso->setText(QStringLiteral("CUPOM FISCAL ABERTO"));
    asked.clear();
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_TRUE(asked.isEmpty());
}

// The sale functions from the keyboard: an item cancelled through its
// dialog, the coupon cancelled on the printer with the supervisor's right,
// and '#' taking the sale off the fiscal printer only with that right.
TEST_F(TillStartup, TheFunctionKeysCancelAnItemAndTheCouponWithTheirRights)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("controlaECF"), 1);
    setParameter(QStringLiteral("caixaF6"), 23);
    setParameter(QStringLiteral("caixaF7"), 27);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    QStringList asked;
    bool grant = false;
    screen->requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return grant;
    };
    auto key = [&](const QString& text) {
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
    };
    key(QStringLiteral("123"));
    key(QStringLiteral("1234"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));

    // '#' without the right leaves the sale on the printer
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_NumberSign);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFCancelarCupomFiscal")});
    EXPECT_FALSE(screen->windowTitle().startsWith(QStringLiteral("##")));
    EXPECT_TRUE(screen->txtcod->text().isEmpty());

    // F6, function 23: item 1 cancelled through its dialog
    grant = true;
    QTimer typist;
    typist.setInterval(20);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TfrmCancelaItem*>(QApplication::activeModalWidget())) {
            dialog->edit->setText(QStringLiteral("1"));
            QTest::keyClick(dialog->edit, Qt::Key_Return);
        }
    });
    typist.start();
    QTest::keyClick(screen, Qt::Key_F6);
    typist.stop();
    EXPECT_EQ(value(QStringLiteral("select deletado from Orc2 where sessao = ? and item = 1"), {session}).toInt(), 1);
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(screen->reLinha->toPlainText().contains(QStringLiteral("CANCELADO: ITEM  001> ")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {QStringLiteral("Solicitação da Função 23 - CANCELAR ITEM")}).toInt(), 1);

    // F7, function 27: the coupon cancelled on the printer, the cart emptied
    asked.clear();
    responder->yes();
    QTest::keyClick(screen, Qt::Key_F7);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFCancelarCupomFiscal")});
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 0);

    // '#' with the right: the next sale stays off the printer
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_NumberSign);
    EXPECT_TRUE(screen->windowTitle().startsWith(QStringLiteral("## QUORVEL CAIXA - ")));
    EXPECT_TRUE(screen->fiscal().dispatcher().printerSwitchedOff());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao LIKE 'Documento fiscal desligado%'")).toInt(), 1);
}

// End closes the program: with nothing keyed only the question is asked;
// with items in the cart (which leaving wipes, as Esc does) the exit right
// first, and a refusal keeps the sale; the window's close does the same.
TEST_F(TillStartup, EndAsksTheExitRightOnlyWithItemsInTheCart)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    QStringList asked;
    screen->requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return false;
    };
    const QString question = QStringLiteral("Você Deseja Fechar este APLICATIVO?");
    auto questions = [&] { return responder->texts().filter(question).size(); };

    // an empty cart: the question alone, No keeps the till
    responder->clear();
    responder->no();
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_End);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(questions(), 1);
    EXPECT_TRUE(screen->isVisible());
    responder->no();
    screen->close();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(questions(), 2);
    EXPECT_TRUE(screen->isVisible());

    // an item keyed: the right first; refused, no question and the line stays
    screen->txtcod->setFocus();
    QTest::keyClicks(screen->txtcod, QStringLiteral("123"));
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    ASSERT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_End);
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFEncerrarAplicativo")});
    EXPECT_EQ(questions(), 2);
    screen->close();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(questions(), 2);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
}

// F3, function 3: the coupon opened by its key asks the consumer's document
// in its dialog with no wait notice standing over it; the document typed
// there reaches the screen and the coupon is open; its items are sold on
// the printer.
// The till's general routines on the paths that call them: the store's
// trade names kept for the report headers when the screen starts, F10 of
// the product search choosing the price table of the line being keyed,
// the shift closing refused only by the notes of the shift's own day, and
// the error box followed by the memory check, which ends a till almost out
// of memory.
TEST_F(TillStartup, TheGeneralRoutinesRunFromTheScreensThatCallThem)
{
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("00") + store}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA CENTRO")}});
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("01") + store}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA NORTE")}});
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->sale().storeName, QStringLiteral("LOJA CENTRO LOJA NORTE"));
    const QString session = TillSettings::instance().sessionId;

    // a line of 000123 at 10,50; the tables of its stock row: VAREJO 10,50,
    // ATACADO 9,00 and PRAZO (10 % over the retail price) 11,55
    sql(QStringLiteral("update Estoq set PrecoVenda2 = ? where Codprd = '000123'"), {Money::fromUnits(9).toDb()});
    for (const auto& [id, name, margin] : {std::tuple{1, "VAREJO", 0}, std::tuple{2, "ATACADO", 0}, std::tuple{5, "PRAZO", 10}})
        insertRow(QStringLiteral("tbTabelaPreco"), {{QStringLiteral("idTabela"), id}, {QStringLiteral("NomeTabela"), QString::fromLatin1(name)},
                                                    {QStringLiteral("MargemTabela"), Money::fromUnits(margin).toDb()}, {QStringLiteral("SenhaTabela"), 0}});
    screen->txtcod->setFocus();
    QTest::keyClicks(screen->txtcod, QStringLiteral("123"));
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    ASSERT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const auto linePrice = [&](const char* column) {
        return Money::fromDb(value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Orc2 where sessao = ? and item = 1"),
                                   {session}));
    };
    // F5, the search; F10 on the product found opens its tables, and the
    // key pressed there (Enter on PRAZO, the last row, or Esc) decides
    int tablesShown = 0;
    Qt::Key tableKey = Qt::Key_Return;
    const auto chooseLast = [&](TfrmSelecionaTabPreco& tables) {
        ++tablesShown;
        tables.show();
        EXPECT_EQ(tables.grid->rowCount(), 3);
        tables.grid->setFocus();
        tables.grid->setCurrentCell(2, 0);
        QTest::keyClick(tables.grid, tableKey);
    };
    priceTableFromSearch(screen, chooseLast);
    EXPECT_EQ(tablesShown, 1);
    EXPECT_EQ(linePrice("Precoped"), Money::fromCents(1155));
    EXPECT_EQ(linePrice("Preco1"), Money::fromCents(1155));
    EXPECT_EQ(linePrice("vlrtot"), Money::fromCents(1155));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("11,55"));
    // Esc in the tables leaves the line as it is
    tableKey = Qt::Key_Escape;
    priceTableFromSearch(screen, chooseLast);
    EXPECT_EQ(tablesShown, 2);
    EXPECT_EQ(linePrice("Precoped"), Money::fromCents(1155));

    // the shift closing (function 24) counts the notes of the shift's day:
    // a note left pending the day before does not hold it, one of today does
    const QDate day = nucleo().GetServerDate();
    auto note = [&](const char* number, const QDate& date) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), store},
                                             {QStringLiteral("Dtanfi"), date.startOfDay()}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("Codcaixa"), nucleo().parametro().GetCaixa()}, {QStringLiteral("Cupom"), 0},
                                             {QStringLiteral("Cancelado"), 0}});
    };
    // the sale keyed is taken out again, so the till is free for the closing
    sql(QStringLiteral("delete from Orc2 where sessao = ?"), {session});
    screen->rules().LimpaOrcamento();
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    setParameter(QStringLiteral("caixaF8"), 24);
    note("900001", day.addDays(-1));
    QStringList rightsAsked;
    screen->requestAccess = [&](int, int, const QString& right) {
        rightsAsked << right;
        return false;
    };
    responder->clear();
    QTest::keyClick(screen, Qt::Key_F8);
    EXPECT_FALSE(responder->texts().join(u'|').contains(QStringLiteral("EXISTEM NOTAS DE VENDAS QUE ENCONTRAM-SE PENDENTES")));
    EXPECT_EQ(rightsAsked, QStringList{QStringLiteral("GeralEncerrarOperador")});
    note("900002", day);
    rightsAsked.clear();
    responder->clear();
    QTest::keyClick(screen, Qt::Key_F8);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("EXISTEM NOTAS DE VENDAS QUE ENCONTRAM-SE PENDENTES")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(rightsAsked.isEmpty());

    // an error no window handles: its box, then the memory check; 98 % in
    // use goes on, 99 % shows "ALERTA CRÍTICO" and ends the till
    int load = 98;
    tillgeneral::installMemoryReader([&] {
        tillgeneral::MemoryStatus m;
        m.loadPercent = load;
        m.totalPhysical = 8.0 * 1048576 * 1024;
        return std::optional(m);
    });
    const auto reader = qScopeGuard([] { tillgeneral::installMemoryReader(nullptr); });
    errors::ErrorHandler* handler = errors::ErrorHandler::installed();
    ASSERT_NE(handler, nullptr);
    responder->clear();
    handler->Register_Log_Error({QStringLiteral("Divisão por zero"), 0});
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("ERRO DE APLICATIVO\r\n")));
    EXPECT_FALSE(nucleo().TerminationRequested());
    EXPECT_TRUE(screen->isVisible());
    load = 99;
    responder->clear();
    handler->Register_Log_Error({QStringLiteral("Divisão por zero"), 0});
    ASSERT_EQ(responder->shown().size(), 2);
    EXPECT_EQ(responder->shown().last().caption, QStringLiteral("ALERTA CRÍTICO"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("SISTEMA ATINGIU NÍVEL CRÍTICO DE MEMÓRIA\n\rMemória em uso: 99%")));
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_FALSE(screen->isVisible());
}

// On a fiscal printer that prints each item as it is keyed, the line
// already printed keeps its price: F10 of the search says so and opens no
// table, so the coupon and the registered sale stay the same.
TEST_F(TillStartup, ALinePrintedOnTheFiscalPrinterKeepsItsPriceAtF10)
{
    setParameter(QStringLiteral("ECF"), 1);   // Bematech, over the simulated printer
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    insertRow(QStringLiteral("tbTabelaPreco"), {{QStringLiteral("idTabela"), 5}, {QStringLiteral("NomeTabela"), QStringLiteral("PRAZO")},
                                                {QStringLiteral("MargemTabela"), Money::fromUnits(10).toDb()}, {QStringLiteral("SenhaTabela"), 0}});
    screen->txtcod->setFocus();
    QTest::keyClicks(screen->txtcod, QStringLiteral("123"));
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    const QString session = TillSettings::instance().sessionId;
    ASSERT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    int tablesShown = 0;
    responder->clear();
    priceTableFromSearch(screen, [&](TfrmSelecionaTabPreco&) { ++tablesShown; });
    EXPECT_EQ(tablesShown, 0);
    EXPECT_EQ(responder->lastText(), SaleScreenRules::PriceOnPrinterText());
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Precoped from Orc2 where sessao = ? and item = 1"), {session})), Money::fromCents(1050));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("10,50"));
}

TEST_F(TillStartup, TheOpenCouponKeyAsksTheDocumentWithNoWaitOverItsDialog)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("caixaF3"), 3);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    int dialogs = 0;
    bool waitOverTheDialog = false;
    pickers::shower() = [&](QDialog& d) {
        auto* document = qobject_cast<TfrmSolicitaDocCliente*>(&d);
        ASSERT_TRUE(document);
        ++dialogs;
        document->show();
        QCoreApplication::processEvents();
        waitOverTheDialog = responder->waitVisible();
        document->edit->setFocus();
        QTest::keyClicks(document->edit, QStringLiteral("52998224725"));
        QTest::keyClick(document->edit, Qt::Key_Return);
    };
    const auto restore = qScopeGuard([] { pickers::shower() = [](QDialog& d) { d.exec(); }; });
    QTest::keyClick(screen, Qt::Key_F3);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(waitOverTheDialog);
    EXPECT_FALSE(responder->waitVisible());
    EXPECT_EQ(screen->lblCPF->text(), QStringLiteral("52998224725"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {QStringLiteral("Solicitação da Função 3 - ABRIR CUPOM")})
                  .toInt(),
              1);
    // the coupon is open on the screen: its first item opens it on the
    // printer and is sold there, the next goes on the same coupon
    for (int i = 1; i <= 2; ++i) {
        responder->clear();
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, QStringLiteral("123"));
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        const SimulatedPrinter::State printer = screen->fiscal().printer().load();
        EXPECT_TRUE(printer.couponOpen);
        EXPECT_EQ(printer.items.size(), size_t(i));
    }
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("21,00"));
}

// ---------------------------------------------------------------- the sale's end

class TillSaleEnd : public TillStartup {
protected:
    void SetUp() override
    {
        TillStartup::SetUp();
        // the program's routines, as pontalvo installs them
        schema::procedures::installCaller();
    }
    // Sending of validated NFC-e required within 3 days, and one of this
    // till validated five days ago and not sent.
    void pendingNfceFiveDaysOld()
    {
        setParameter(QStringLiteral("ObrigarEnvioNotasValidadas"), 1);
        setParameter(QStringLiteral("DiasPendentes"), 3);
        const QString store = nucleo().parametro().GetIdEstoqueAcabado();
        sql(QStringLiteral("update Empresas set codcgc = ? where Codemp = ?"), {QStringLiteral("11222333000181"), QStringLiteral("00") + store});
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("Numnfce"), QStringLiteral("000000101")}, {QStringLiteral("Serie"), QStringLiteral("001")},
                                             {QStringLiteral("Doc_Emit"), QStringLiteral("11222333000181")},
                                             {QStringLiteral("idCaixa"), nucleo().parametro().GetCaixa()},
                                             {QStringLiteral("Situacao"), QStringLiteral("VALIDADA")},
                                             {QStringLiteral("Ambiente"), QStringLiteral("PRODUCAO")},
                                             {QStringLiteral("DATA"), QDate::currentDate().addDays(-5).startOfDay()}});
    }
    // The payment function with a cashier paying value in cash at its form.
    void payAtTheForm(TfrmOrcamento* screen, const QString& value) { tilldriving::pay(screen, folder(), QStringLiteral("1"), value); }
    // Pre-sale 000015 of the attendance program: one line of two units of
    // product 000123 at 10,50, status 1, not issued.
    void preSale15(const QString& store, const QDate& today)
    {
        insertRow(QStringLiteral("Notven"),
                  {{QStringLiteral("Numnfi"), QStringLiteral("000015")}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("Dtanfi"), today.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 0},
                   {QStringLiteral("Cancelado"), 0}, {QStringLiteral("NotaAberta"), 0}, {QStringLiteral("Troca"), 0},
                   {QStringLiteral("Vlrnfi"), Money::fromUnits(21).toDb()}, {QStringLiteral("Vlrtab"), Money::fromUnits(21).toDb()},
                   {QStringLiteral("Descon"), Money().toDb()}, {QStringLiteral("Acrescimo"), Money().toDb()},
                   {QStringLiteral("Codven"), QStringLiteral("00001")}});
        insertRow(QStringLiteral("Iteven"),
                  {{QStringLiteral("Numnfi"), QStringLiteral("000015")}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("Dtasai"), today.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Itens"), 1},
                   {QStringLiteral("Codprd"), QStringLiteral("000123")}, {QStringLiteral("CodigoPadrao"), QStringLiteral("000123")},
                   {QStringLiteral("Desprd"), QStringLiteral("CAFE TORRADO")}, {QStringLiteral("Und"), QStringLiteral("UN")},
                   {QStringLiteral("Undped"), QStringLiteral("UN")}, {QStringLiteral("Entsai"), QStringLiteral("S")},
                   {QStringLiteral("Qtdped"), Money::fromUnits(2).toDb()}, {QStringLiteral("Quanti"), Money::fromUnits(2).toDb()},
                   {QStringLiteral("Prcven"), Money::fromCents(1050).toDb()}, {QStringLiteral("PrecoTotal"), Money::fromUnits(21).toDb()},
                   {QStringLiteral("DescItem"), Money().toDb()}, {QStringLiteral("vlrAcrescimoItem"), Money().toDb()},
                   {QStringLiteral("Icms"), Money::fromUnits(18).toDb()}, {QStringLiteral("TipoVendaItem"), QStringLiteral("VAREJO")}});
    }
    // A line keyed in the attendance program: product, description, units,
    // unit price.
    struct KeyedLine {
        const char* code;
        const char* name;
        int units;
        int cents;
    };
    // A pre-sale made effective by the attendance program's document writer
    // (terminal 05), its lines keyed in their order (by default two units
    // of product 000123 at 10,50), for the customer when one is given; its
    // number.
    QString attendancePresale(const QString& store, const QString& customer = QString(),
                              const QList<KeyedLine>& lines = {{"000123", "CAFE TORRADO", 2, 1050}})
    {
        attendance::AttendanceState attendance;
        attendance.terminal = QStringLiteral("05");
        attendance.session = QStringLiteral("ATD1234");
        attendance.store = store;
        attendance.natureName = QStringLiteral("VENDA");
        attendance.natureCode = QStringLiteral("5102");
        attendance.salespersonCode = QStringLiteral("00001");
        attendance.customer.code = customer;
        const auto m = [](Money v) { return v.toDb(); };
        int item = 0;
        for (const KeyedLine& l : lines) {
            const Money units = Money::fromUnits(l.units), total = Money::fromCents(qint64(l.units) * l.cents);
            const QString code = QString::fromLatin1(l.code);
            attendance.figures.gross += total;
            db::exec(db(),
                     QStringLiteral("INSERT INTO Orc2 (terminal, sessao, item, troca, codprd, codlin, codigopadrao, desprd, und, undped, qtd, "
                                    "qtdped, PrecoPed, Subtotal, vlrtot, icms, Multiplo, tipoVenda, deletado) VALUES ('05', 'ATD1234', ?, "
                                    "'S', ?, ?, ?, ?, 'UN', 'UN', ?, ?, ?, ?, ?, ?, ?, 'VAREJO', 0)"),
                     {++item, code, code, code, QString::fromLatin1(l.name), m(units), m(units), m(Money::fromCents(l.cents)), m(total),
                      m(total), m(Money::fromUnits(18)), m(Money::fromUnits(1))});
        }
        attendance::WriterContext context = attendance::WriterContext::of(nucleo(), attendance);
        context.system = QStringLiteral("ATENDIMENTO");
        context.checkoutMode = 1;
        context.numbering = 1;
        const QString number = attendance::DocumentWriter(nucleo(), db(), context, attendance).Gera_Documento();
        sql(QStringLiteral("update Notven set CodCaixa = ? where Numnfi = ?"), {nucleo().parametro().GetCaixa(), number});
        sql(QStringLiteral("delete from Orc2 where sessao = 'ATD1234'"));
        return number;
    }
    // The notes list opened with function 10 and the key pressed on the
    // pre-sales page's row of the number.
    void fromTheNotesList(TfrmOrcamento* screen, const QString& number, Qt::Key key)
    {
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            auto* list = qobject_cast<TfrmListaNotas*>(&d);
            if (!list)
                return previous(d);
            list->show();
            list->pages->setCurrentIndex(documentlist::Pending);
            QTableWidget* g = list->grids[documentlist::Pending];
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, 0)->text() == number)
                    g->setCurrentCell(r, 0);
            QTest::keyClick(g, key);
        };
        screen->RunFunction(10);
        pickers::shower() = previous;
    }
    // A registered sale of one QUEIJO MINAS at 10,00 paid in cash (payment
    // 001), issued (Cupom 1), with its coupon number when it has one.
    void storedSale(const QString& number, const QString& store, const QDate& day, const QString& coupon = QString(),
                    bool cancelled = false)
    {
        insertRow(QStringLiteral("Notven"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("Dtanfi"), day.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                   {QStringLiteral("Cancelado"), cancelled ? 1 : 0}, {QStringLiteral("NumeroNF"), coupon},
                   {QStringLiteral("Vlrnfi"), Money::fromUnits(10).toDb()}, {QStringLiteral("Vlrtab"), Money::fromUnits(10).toDb()},
                   {QStringLiteral("Codcai"), QStringLiteral("00001")}, {QStringLiteral("Horven"), QStringLiteral("10:30:00")}});
        insertRow(QStringLiteral("Iteven"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("Dtasai"), day.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Itens"), 1},
                   {QStringLiteral("Codprd"), QStringLiteral("001234")}, {QStringLiteral("Desprd"), QStringLiteral("QUEIJO MINAS")},
                   {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("Entsai"), QStringLiteral("S")},
                   {QStringLiteral("Quanti"), Money::fromUnits(1).toDb()}, {QStringLiteral("Prcven"), Money::fromUnits(10).toDb()},
                   {QStringLiteral("PrecoTotal"), Money::fromUnits(10).toDb()}, {QStringLiteral("Icms"), Money::fromUnits(18).toDb()}});
        insertRow(QStringLiteral("Notven3"),
                  {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), store},
                   {QStringLiteral("Dtanfi"), day.startOfDay()}, {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")},
                   {QStringLiteral("Vlrpag"), Money::fromUnits(10).toDb()}});
    }
    // The list shown on one day of the store, all tills, operators and
    // salespeople, on its page of confirmed documents; that page's grid.
    QTableWidget* confirmedPage(TfrmListaNotas* list, const QString& store, const QDate& day)
    {
        list->show();
        list->edDataIni->setDate(day);
        list->edDataFim->setDate(day);
        list->edLoja->setText(store);
        list->edCaixa->clear();
        list->edOperador->clear();
        list->edVendedor->clear();
        list->btnOK->click();
        list->pages->setCurrentIndex(documentlist::Confirmed);
        return list->grids[documentlist::Confirmed];
    }
    // Function 10's notes list on the day's one confirmed sale, `k` pressed
    // on it: `prepare` fits the list first, `other` answers a dialog the key
    // opens (true when it did)
    void pressOnTheListedSale(TfrmOrcamento* screen, const QString& store, const QDate& day, Qt::Key k,
                              const std::function<void(TfrmListaNotas&)>& prepare,
                              const std::function<bool(QDialog&)>& other = {})
    {
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            if (other && other(d))
                return;
            auto* list = qobject_cast<TfrmListaNotas*>(&d);
            if (!list)
                return previous(d);
            if (prepare)
                prepare(*list);
            QTableWidget* g = confirmedPage(list, store, day);
            ASSERT_EQ(g->rowCount(), 1);
            g->setCurrentCell(0, 0);
            QTest::keyClick(g, k);
            list->reject();
        };
        responder->clear();
        screen->RunFunction(10);
        pickers::shower() = previous;
    }
    void key(TfrmOrcamento* screen, const QString& text)
    {
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
    }
    Money stock(const QString& product)
    {
        return Money::fromDb(value(QStringLiteral("select Atual from Estoq where Codprd = ?"), {product}));
    }
    int rows(const QString& table, const QString& number)
    {
        return value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where Numnfi = ?"), {number}).toInt();
    }
};

// Every text the label was painted with, in order.
struct AvisoPaints : QObject {
    explicit AvisoPaints(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_label && e->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != m_label->text()))
            texts << m_label->text();
        return false;
    }
    QStringList texts;

private:
    QLabel* m_label;
};

// A sale keyed in checkout mode and paid in cash at the payment form: the
// document with its items, payment and stock, the coupon closed on the
// printer with its payment and footer, the coupon's number in the document,
// and the screen ready for the next sale.
TEST_F(TillSaleEnd, ASaleKeyedAndPaidInCashIsRegisteredPrintedAndCleared)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    key(screen, QStringLiteral("123"));
    key(screen, QStringLiteral("1234"));
    ASSERT_EQ(screen->TotalCupom->text(), QStringLiteral("20,50"));
    // the state label as the cashier sees it: painted at each step
    AvisoPaints painted(screen->lblAviso);
    payAtTheForm(screen, QStringLiteral("30,00"));
    const QStringList steps{QStringLiteral("VERIFICANDO FINALIZAÇÃO DE VENDAS..."), QStringLiteral("REGISTRANDO PEDIDO..."),
                            QStringLiteral("EXCLUINDO PAGAMENTOS ANTERIORES..."), QStringLiteral("FINALIZANDO CUPOM FISCAL..."),
                            QStringLiteral("VERIFICANDO STATUS..."), QStringLiteral("GRAVANDO No.CUPOM...")};
    qsizetype at = 0;
    for (const QString& step : steps) {
        at = painted.texts.indexOf(step, at);
        EXPECT_GE(at, 0) << step.toStdString() << " in " << painted.texts.join(u'|').toStdString();
        if (at < 0)
            break;
    }

    const auto note = db::fetchOne(db(), QStringLiteral("select Numnfi, NumeroNF, Vlrnfi, Cupom, COALESCE(NotaAberta, 0) from Notven"));
    ASSERT_TRUE(note) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const QString number = note->value(0).toString();
    EXPECT_EQ(Money::fromDb(note->value(2)), Money::fromCents(2050));
    EXPECT_EQ(rows(QStringLiteral("Iteven"), number), 2);
    EXPECT_EQ(rows(QStringLiteral("Notven3"), number), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(49));
    EXPECT_EQ(stock(QStringLiteral("001234")), Money::fromUnits(49));

    const SimulatedPrinter::State printer = screen->fiscal().printer().load();
    EXPECT_FALSE(printer.couponOpen);
    EXPECT_EQ(printer.items.size(), 2u);
    ASSERT_EQ(printer.payments.size(), 1u);
    EXPECT_EQ(printer.payments[0].value, Money::fromUnits(30));
    const QStringList footer = printer.footer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(footer.size(), 5) << printer.footer.toStdString();
    EXPECT_TRUE(footer[0].startsWith(QStringLiteral("MD5: ")));
    EXPECT_EQ(footer[0].size(), 5 + 32);
    EXPECT_EQ(footer[1], QStringLiteral("QUORVEL CAIXA V. 1.00.0001"));
    // 30,75 % of the sale's 20,50, whatever rates the products' NCM codes
    // carry (a new database's code table has none)
    EXPECT_EQ(footer[2], QStringLiteral("Vlr Aprox Tribut R$ 6,30 (30,75%)Fonte: IBPT"));
    EXPECT_TRUE(footer[3].startsWith(QStringLiteral("OPERADOR: 00001-")));
    EXPECT_EQ(footer[4], QStringLiteral("OBRIGADO E VOLTE SEMPRE! "));
    EXPECT_EQ(note->value(1).toString(), QString::number(printer.couponNumber).rightJustified(6, QLatin1Char('0')));

    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 0);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_FALSE(screen->finalisation().pending());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFinalizacaoTerminal where Sessao is not null")).toInt(), 0);
    const QString folder = screenshotFolder();
    if (!folder.isEmpty()) {
        screen->resize(1024, 768);
        QCoreApplication::processEvents();
        screen->grab().save(QDir(folder).filePath(QStringLiteral("till-sale-finished.png")));
    }
}

// A credit sale at the till on the payment kinds of a new database: the
// customer is found in the payment form's identification, the three
// instalments of 30 days stand in the form's instalment grid until the
// cashier's OK, and the sale carries the customer. Its instalments become
// one title of his with three instalments: by the back office's store-credit
// billing, or at the finalisation when the kind bills automatically.
TEST_F(TillSaleEnd, ACreditSaleCarriesTheCustomerAndEndsAsOneTitleWithItsInstalments)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    const QString customer = QStringLiteral("0100000001");
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), customer}, {QStringLiteral("Nomcli"), QStringLiteral("MARIA SOUZA")},
                                           {QStringLiteral("End1"), QStringLiteral("RUA A")}, {QStringLiteral("MesAnv"), QStringLiteral("0")},
                                           {QStringLiteral("LimiteCred"), Money::fromUnits(1000).toDb()}});
    // a term of the seeded store-credit kind
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("002")}, {QStringLiteral("Descri"), QStringLiteral("CREDIARIO 3X")},
                                         {QStringLiteral("Codtip"), QStringLiteral("03")}, {QStringLiteral("QTDPRC"), 3},
                                         {QStringLiteral("NUMDIA"), 30}});
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();

    // the identification window of the payment form: the customer by name
    QTimer identify;
    identify.setInterval(20);
    QObject::connect(&identify, &QTimer::timeout, [&] {
        if (auto* id = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget())) {
            id->txtNome->setText(QStringLiteral("MARIA"));
            id->txtEmpresa->setFocus();
            QTest::keyClick(id->txtEmpresa, Qt::Key_Return);
            if (id->grid()->rowCount() > 0) {
                id->grid()->setFocus();
                QTest::keyClick(id->grid(), Qt::Key_Return);
            }
        }
    });

    struct Sale {
        QString number;
        QStringList dues;   // the instalment grid before OK
        QStringList values;
        bool okFocused = false;
    };
    auto sell = [&]() -> Sale {
        Sale sale;
        key(screen, QStringLiteral("123"));
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            auto* form = qobject_cast<TfrmPagamento*>(&d);
            if (!form) {
                previous(d);
                return;
            }
            form->show();
            QCoreApplication::processEvents();
            form->txtCodOpe->setFocus();
            QTest::keyClicks(form->txtCodOpe, QStringLiteral("2"));
            identify.start();
            QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
            identify.stop();
            QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
            for (auto [box, text] : {std::pair{form->txtQtdprc, QStringLiteral("3")}, {form->txtPrazo, QStringLiteral("30")},
                                     {form->txtIntervalo, QStringLiteral("30")}}) {
                box->selectAll();
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (!form->isVisible())
                return;
            const auto* grid = form->pnCrediario->findChild<QTableWidget*>();
            if (form->panels->currentWidget() == form->pnCrediario && grid)
                for (int r = 0; r < grid->rowCount(); ++r) {
                    sale.values << grid->item(r, 2)->text();
                    sale.dues << grid->item(r, 3)->text();
                }
            sale.okFocused = form->focusWidget() == form->cmdOK;
            QTest::keyClick(form->cmdOK, Qt::Key_Return);
            if (form->isVisible())
                form->reject();
        };
        screen->RunFunction(7);
        pickers::shower() = previous;
        sale.number = value(QStringLiteral("select max(Numnfi) from Notven where Status = 1")).toString();
        return sale;
    };
    QStringList dues;
    QDate due = today;
    for (int i = 0; i < 3; ++i) {
        due = due.addDays(30);
        due = due.dayOfWeek() == 6 ? due.addDays(2) : due.dayOfWeek() == 7 ? due.addDays(1) : due;
        dues << due.toString(QStringLiteral("dd/MM/yyyy"));
    }
    auto titlesOf = [&](const QString& number) {
        return value(QStringLiteral("select count(*) from tbContas00 where NumLote = ? and Codcli = ?"), {number, customer}).toInt();
    };
    auto instalmentsOf = [&](const QString& number) {
        return db::fetchAll(db(), QStringLiteral("select i.NumParc, i.Valor, i.Venc from tbContas01 i join tbContas00 t on t.idxcr0 = i.idxcr0 "
                                                 "where t.NumLote = ? and i.Codcli = ? order by i.NumParc"),
                            {number, customer});
    };
    auto expectHisInstalments = [&](const QString& number) {
        ASSERT_EQ(titlesOf(number), 1) << number.toStdString();
        const QList<QSqlRecord> parts = instalmentsOf(number);
        ASSERT_EQ(parts.size(), 3);
        Money total;
        for (int i = 0; i < 3; ++i) {
            total += Money::fromDb(parts[i].value(1));
            EXPECT_EQ(db::toDate(parts[i].value(2)).toString(QStringLiteral("dd/MM/yyyy")), dues[i]);
        }
        EXPECT_EQ(total, Money::fromCents(1050));
        // the title is the whole sale: its total and its three instalments
        const auto head = db::fetchOne(db(), QStringLiteral("select Vlrtot, qtdParc from tbContas00 where NumLote = ? and Codcli = ?"),
                                       {number, customer});
        ASSERT_TRUE(head);
        EXPECT_EQ(Money::fromDb(head->value(0)), Money::fromCents(1050));
        EXPECT_EQ(head->value(1).toInt(), 3);
    };

    struct Case {
        bool billsAutomatically;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.billsAutomatically ? "billed at the finalisation" : "billed by the back office");
        sql(QStringLiteral("update Tipcrd set FatAutRec = ? where CODTIP = '03'"), {c.billsAutomatically ? 1 : 0});
        const Sale sale = sell();
        ASSERT_FALSE(sale.number.isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(sale.dues, dues);
        EXPECT_EQ(sale.values, (QStringList{QStringLiteral("3,50"), QStringLiteral("3,50"), QStringLiteral("3,50")}));
        EXPECT_TRUE(sale.okFocused);
        EXPECT_EQ(value(QStringLiteral("select Codcli from Notven where Numnfi = ? and Status = 1"), {sale.number}).toString(), customer);
        EXPECT_EQ(value(QStringLiteral("select Codcli from Notven3 where Numnfi = ?"), {sale.number}).toString(), customer);
        EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber where Numnfi = ? and Codcli = ? and Codope = '002'"),
                        {sale.number, customer})
                      .toInt(),
                  3);
        if (c.billsAutomatically) {
            expectHisInstalments(sale.number);
            continue;
        }
        EXPECT_EQ(titlesOf(sale.number), 0);
        // "CONFIRMAÇÃO DE VENDAS EM CREDIÁRIO" of the day
        TdmFinanceiro finance(nucleo());
        salesettlement::SalesSettlement billing(nucleo(), finance, {QStringLiteral("WJX"), QStringLiteral("MARIA"), QString()},
                                                salesettlement::Kind::StoreCredit);
        ASSERT_TRUE(billing.List(QStringLiteral("00") + store, today, today)) << responder->lastText().toStdString();
        EXPECT_EQ(billing.rows().size(), 3);
        responder->yes();
        ASSERT_TRUE(billing.Confirm());
        expectHisInstalments(sale.number);
    }
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber where coalesce(Faturado, 0) = 0")).toInt(), 0);
}

// A till run from a program folder nobody may write (an installed,
// read-only copy) starts and sells: its local work database and its
// printer's state go to the workstation's data folder, the printer's in the
// till's own folder there, and nothing is written beside the program.
TEST_F(TillSaleEnd, FromAReadOnlyProgramFolderTheTillStartsAndSellsWritingNothingThere)
{
    QTemporaryDir program;
    QTemporaryDir data;
    ASSERT_TRUE(program.isValid() && data.isValid());
    apppaths::setConfigOverride(QDir(folder()).filePath(QStringLiteral("config.ini")));
    apppaths::setProgramFolder(program.path());
    apppaths::setDataFolder(data.path());
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                        | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(program.path(), readOnly));
    const auto restore = qScopeGuard([&] {
        QFile::setPermissions(program.path(), readOnly | QFile::WriteOwner);
        apppaths::setConfigOverride(QString());
    });
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    key(screen, QStringLiteral("123"));
    ASSERT_EQ(screen->TotalCupom->text(), QStringLiteral("10,50"));
    payAtTheForm(screen, QStringLiteral("10,50"));

    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(49));
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    const QString till = screen->fiscal().context().settings.caixa;
    EXPECT_EQ(screen->fiscal().printer().stateFile(), QDir(data.path()).filePath(QStringLiteral("TEMP/Caixa") + till + QStringLiteral("/ECFSimulado.json")));
    EXPECT_TRUE(QFileInfo::exists(screen->fiscal().printer().stateFile()));
    EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("TEMP/dbLocal.db"))));
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// With the non-fiscal coupon on, the finalised sale prints at once, without
// the print set-up: with the settings of its payment form's credit type when
// that type prints its own document, else with the parameters; what it
// printed with stays the till's print type and copies.
TEST_F(TillSaleEnd, TheNonFiscalCouponPrintsWithThePaymentTypesOwnSettings)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("emiteCupomNaoFiscal"), 1);
    setParameter(QStringLiteral("PerguntaImpCNFnoCaixa"), 0);
    setParameter(QStringLiteral("checkoutTipoImpressao"), 1);
    setParameter(QStringLiteral("copiasCupom"), 1);
    setParameter(QStringLiteral("checkoutModeloRelatorioVenda"), 0);
    setParameter(QStringLiteral("checkoutColuna"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    auto output = std::make_shared<RecordingPageOutput>();
    const std::shared_ptr<report::PageOutput> previousOutput = report::installPageOutput(output);
    const auto restore = qScopeGuard([&] { report::installPageOutput(previousOutput); });
    const QString cashType = QStringLiteral("(select CODTIP from Operac where CODOPE = '001')");
    const struct Case {
        int own;
        int printType, copies;
    } cases[] = {{1, 1, 2}, {0, 1, 1}};
    for (const Case& c : cases) {
        // the cash form's credit type: roll, two copies, 40 columns
        sql(QStringLiteral("update Tipcrd set EmitirDAVDiferente = ?, TipoImpressoraDAV = 1, CopiasDAV = 2, ModeloDAV = 0, "
                           "ColunasDAV = 40 where CODTIP = ") + cashType,
            {c.own});
        PrintChoice::instance().kind = 3;
        PrintChoice::instance().copies = 7;
        output->jobs.clear();
        responder->clear();
        key(screen, QStringLiteral("123"));
        payAtTheForm(screen, QStringLiteral("10,50"));
        EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << c.own;
        ASSERT_EQ(output->jobs.size(), c.copies) << c.own << responder->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(output->jobs.first().doc.roll);
        EXPECT_TRUE(textsOf(output->jobs.first().doc).join(QStringLiteral(" ")).contains(QStringLiteral("CAFE TORRADO")));
        EXPECT_EQ(PrintChoice::instance().kind, c.printType);
        EXPECT_EQ(PrintChoice::instance().copies, c.copies);
    }
}

// Every maker's printer sells through the till as the Bematech does: a code
// keyed and paid in cash at the form closes the coupon on the printer with
// its payment, the sale registered with the printer's coupon number.
class TillMakers : public TillSaleEnd, public testing::WithParamInterface<int> {};

TEST_P(TillMakers, TheKeyedSaleReachesThePrintersClosing)
{
    setParameter(QStringLiteral("ECF"), GetParam());
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const auto said = [this] { return responder->texts().join(QStringLiteral(" | ")).toStdString(); };
    key(screen, QStringLiteral("123"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << said();
    ASSERT_EQ(screen->fiscal().printer().load().items.size(), 1u) << said();
    payAtTheForm(screen, QStringLiteral("10,50"));
    const SimulatedPrinter::State done = screen->fiscal().printer().load();
    EXPECT_FALSE(done.couponOpen) << said();
    EXPECT_EQ(done.payments.size(), 1u) << said();
    EXPECT_EQ(done.grandTotal, Money::fromCents(1050)) << said();
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << said();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where Cupom = 1")).toInt(), 1) << said();
    EXPECT_FALSE(value(QStringLiteral("select NumeroNF from Notven")).toString().trimmed().isEmpty()) << said();

    // the shift closed, the fiscal menu's Z reduction closes the printer's
    // day with the sale, the Z date asked where the maker asks it
    sql(QStringLiteral("update tbLogOperadorCaixa set Dtafch = Dtaabt, Horfch = '18:00:00'"));
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* menu = qobject_cast<TFrmFuncoes*>(&d)) {
            responder->yes();
            menu->button(QStringLiteral("Encerrar Dia (Redução Z)"))->click();
            return;
        }
        previous(d);
    };
    bool zDateAsked = false;
    const zdialogs::Windows readings = installReadingWindows([&](QDialog& d) {
        if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d)) {
            zDateAsked = true;
            z->btnOk->click();
        }
    });
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previous;
        zdialogs::install(readings);
    });
    responder->clear();
    screen->RunFunction(9);
    const SimulatedPrinter::State reduced = screen->fiscal().printer().load();
    ASSERT_EQ(reduced.reductions.size(), 1u) << said();
    EXPECT_EQ(reduced.reductions[0].gross, Money::fromCents(1050));
    // Sweda's reduction takes no date; the others ask it first
    EXPECT_EQ(zDateAsked, GetParam() != 2);
}

// Sweda, Daruma, Dataregis, Schalter and Elgin.
INSTANTIATE_TEST_SUITE_P(Models, TillMakers, testing::Values(2, 3, 4, 5, 6));

// A till configured to define the delivery place of every sale registers
// its sales for delivery; the next sale of a till without it is not.
TEST_F(TillSaleEnd, ATillThatDeliversEverySaleRegistersItForDelivery)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    TillSettings::instance().deliveryPlaceRequired = true;
    const auto restore = qScopeGuard([] { TillSettings::instance().deliveryPlaceRequired = false; });
    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where StatusEntrega = 1")).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    TillSettings::instance().deliveryPlaceRequired = false;
    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where StatusEntrega = 1")).toInt(), 1);
}

// A shift's close with the items-sold summary on zeroes the snack sector's
// stock through a confirmed inventory; other sectors keep theirs.
TEST_F(TillSaleEnd, TheSnackSectorStockIsZeroedThroughAConfirmedInventory)
{
    ASSERT_TRUE(startSelling());
    EXPECT_TRUE(fiscalmenu::ZeroSnackSectorStock(nucleo(), QStringLiteral("CAIXA"), QStringLiteral("ADMIN")).isEmpty());
    insertRow(QStringLiteral("Grupos"), {{QStringLiteral("Codgrp"), QStringLiteral("000009")}, {QStringLiteral("Desgrp"), QStringLiteral("SALGADOS")}});
    // the inventory counts a line with its brand, department and sector
    insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("0001")}, {QStringLiteral("Descri"), QStringLiteral("CASA")}});
    insertRow(QStringLiteral("Segmento"), {{QStringLiteral("Codseg"), QStringLiteral("01")}, {QStringLiteral("Nomseg"), QStringLiteral("LANCHONETE")}});
    sql(QStringLiteral("update Linhas set Codgrp = '000009', Codmar = '0001', Codseg = '01' "
                       "where Codlin = (select Codlin from Prodto where Codprd = '000123')"));
    sql(QStringLiteral("update Estoq set PrecoCompra = 5"));
    ASSERT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(50));
    const QString number = fiscalmenu::ZeroSnackSectorStock(nucleo(), QStringLiteral("CAIXA"), QStringLiteral("ADMIN"));
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(stock(QStringLiteral("000123")), Money());
    EXPECT_EQ(stock(QStringLiteral("001234")), Money::fromUnits(50));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbInventario02 where C_INV = ?"), {number}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select Status from tbInventario01 where C_Inv = ?"), {number}).toInt(), 1);
}

// The printer fails as the coupon closes: the sale stays pending on the
// screen, registered once; confirming again finishes the coupon and
// registers nothing twice.
TEST_F(TillSaleEnd, APrinterFailureAtTheClosingLeavesTheSalePendingUntilTheRetry)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    key(screen, QStringLiteral("123"));
    SimulatedPrinter::State s = screen->fiscal().printer().load();
    s.failNext = -1;   // the driver's "execution error" at the next command, the closing
    screen->fiscal().printer().save(s);
    payAtTheForm(screen, QStringLiteral("10,50"));

    EXPECT_TRUE(screen->finalisation().pending());
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("A VENDA FOI REGISTRADA")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1);
    EXPECT_TRUE(screen->fiscal().printer().load().couponOpen);
    // the terminal is free for its other sessions meanwhile
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFinalizacaoTerminal where Sessao is not null")).toInt(), 0);

    responder->clear();
    screen->cmdconfirmar->click();
    EXPECT_FALSE(screen->finalisation().pending()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven")).toInt(), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(49));
    const SimulatedPrinter::State done = screen->fiscal().printer().load();
    EXPECT_FALSE(done.couponOpen);
    EXPECT_EQ(done.payments.size(), 1u);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_FALSE(value(QStringLiteral("select NumeroNF from Notven")).toString().isEmpty());
}

// A till stopped while its registered sale waits for the printer: at the
// restart the sale screen tells the cashier which document it resumes and
// closes its coupon on the printer, with its payment and number, without a
// second document, payment or stock movement.
TEST_F(TillSaleEnd, ARegisteredSaleOfAStoppedTillIsFinishedAtTheRestart)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    key(screen, QStringLiteral("123"));
    SimulatedPrinter::State s = screen->fiscal().printer().load();
    s.failNext = -1;   // the closing fails: the sale stays registered and pending
    screen->fiscal().printer().save(s);
    payAtTheForm(screen, QStringLiteral("10,50"));
    ASSERT_TRUE(screen->finalisation().pending()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const QString number = value(QStringLiteral("select Numnfi from Notven")).toString();

    // the program stops there
    sql(QStringLiteral("update tbSessaoTerminal set Processo = ? where Sessao = ?"), {QStringLiteral("gone:999999999:1"), session});
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();
    responder->clear();

    screen = showSaleScreen();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(responder->texts().contains(SaleFinalisation::ResumedSaleText(number))) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const SimulatedPrinter::State done = screen->fiscal().printer().load();
    EXPECT_FALSE(done.couponOpen);
    EXPECT_EQ(done.payments.size(), 1u);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbMovEstoq where Numdoc = ?"), {number}).toInt(), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(49));
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven")).toString(),
              QString::number(done.couponNumber).rightJustified(6, QLatin1Char('0')));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2")).toInt(), 0);
    EXPECT_FALSE(screen->finalisation().pending());
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
}

// A till with no fiscal document at all (model 0) shows a sale in progress
// as a sale, not as a coupon, and its X reading says why it prints nothing.
TEST_F(TillSaleEnd, WithoutAFiscalPrinterTheSaleIsNoCouponAndTheXReadingSaysWhy)
{
    setParameter(QStringLiteral("ECF"), 0);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    key(screen, QStringLiteral("123"));
    EXPECT_EQ(screen->lblAviso->text(), TfrmOrcamento::SaleInProgressText()) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(screen->rules().status(), SaleScreenRules::OpenCouponText());
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);

    screen->requestAccess = [](int, int, const QString&) { return true; };
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* menu = qobject_cast<TFrmFuncoes*>(&d)) {
            // the menu's status bar names the database it works on
            const QList<QLabel*> panels = menu->status->findChildren<QLabel*>();
            EXPECT_EQ(panels.size(), 2);
            EXPECT_EQ(panels.value(0) ? panels.value(0)->text() : QString(), nucleoui::DatabaseStatusText(nucleo()));
            menu->button(QStringLiteral("Leitura X"))->click();
            return;
        }
        previous(d);
    };
    responder->clear();
    screen->RunFunction(9);
    pickers::shower() = previous;
    EXPECT_EQ(responder->texts(), QStringList{FiscalMenuRules::NoPrinterText()});
}

// An NFC-e the authority does not authorise leaves the sale registered and
// pending on the screen; confirming again offers the send again or the
// offline contingency, and the sale ends once, documented.
TEST_F(TillSaleEnd, ARefusedNFCeLeavesTheSalePendingWithItsChoices)
{
    setParameter(QStringLiteral("ECF"), 8);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("checkoutCFOP"), QStringLiteral("5102"));
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    QStringList issues;
    screen->finalisation().issueElectronicDocument = [&](int model, const QString& number, const QString&, const QString&, Money) {
        issues << QStringLiteral("%1 %2 %3").arg(model).arg(number).arg(screen->sale().nfceContingency ? u"OFF"_s : u"ON"_s);
        // (a loop of refusals ends the test rather than hanging it)
        return screen->sale().nfceContingency || issues.size() > 8;
    };
    key(screen, QStringLiteral("123"));
    responder->clear();
    responder->cancel();
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_TRUE(screen->finalisation().pending());
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    const QString number = value(QStringLiteral("select Numnfi from Notven")).toString();
    EXPECT_TRUE(responder->texts().contains(SaleFinalisation::NfceRefusedText(number))) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFinalizacaoTerminal where Sessao is not null")).toInt(), 0);

    // sent again and refused again; then in contingency
    responder->clear();
    responder->yes().no();
    screen->cmdconfirmar->click();
    EXPECT_EQ(issues, (QStringList{u"8 "_s + number + u" ON"_s, u"8 "_s + number + u" ON"_s, u"8 "_s + number + u" ON"_s,
                                   u"8 "_s + number + u" OFF"_s}));
    EXPECT_FALSE(screen->finalisation().pending());
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3")).toInt(), 1);
}

// A pre-sale of the attendance program (status 1, not issued) typed by its
// number: marked open at the till, printed on the coupon, then paid and
// finalised, the mark cleared; a second till cannot register it again.
TEST_F(TillSaleEnd, APreSaleIsRecoveredFinalisedOnceAndReleased)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    preSale15(store, today);

    key(screen, QStringLiteral("15"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select NotaAberta from Notven where Numnfi = '000015'")).toInt(), 1);
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    EXPECT_TRUE(printed.couponOpen);
    EXPECT_EQ(printed.items.size(), 1u);

    payAtTheForm(screen, QStringLiteral("21,00"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const auto note = db::fetchOne(db(), QStringLiteral("select COALESCE(NotaAberta, 0), Cupom, NumeroNF from Notven where Numnfi = '000015'"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->value(0).toInt(), 0);
    EXPECT_EQ(note->value(1).toInt(), 1);
    EXPECT_FALSE(note->value(2).toString().isEmpty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("Notven3"), QStringLiteral("000015")), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(48));
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);

    // a second till (another terminal) holding the same pre-sale finds it
    // registered: nothing is written twice
    TdtmVenda venda(nucleo());
    Tdm2 carts(nucleo());
    TillSale other;
    other.saleNumber = QStringLiteral("000015");
    TillCart second(nucleo(), venda, carts, other, QStringLiteral("02"), QStringLiteral("ECF-OTHER"));
    QString number = other.saleNumber;
    EXPECT_THROW(second.RegisterSaleOrder(number, true), db::Error);
    EXPECT_THROW(second.RegisterSaleOrder(number, false), db::Error);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("Notven3"), QStringLiteral("000015")), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(48));
}

// In pre-sale mode with the whole coupon printed at the end, the retrieved
// pre-sale prints nothing until it is paid; then the finalisation prints it
// whole and stores its coupon number.
TEST_F(TillSaleEnd, APreSalePrintedAtTheEndIsPrintedWholeWhenPaid)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    setParameter(QStringLiteral("ECFemitirCupomFiscalnoFinal"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    preSale15(store, QDate::currentDate());

    key(screen, QStringLiteral("15"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_TRUE(screen->fiscal().printer().load().items.empty());

    payAtTheForm(screen, QStringLiteral("21,00"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    EXPECT_FALSE(printed.couponOpen);
    ASSERT_EQ(printed.items.size(), 1u);
    EXPECT_EQ(printed.items.front().description, QStringLiteral("CAFE TORRADO"));
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000015'")).toString(),
              QString::number(printed.couponNumber).rightJustified(6, QLatin1Char('0')));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
}

// A pre-sale brought in and printed at once, its coupon then cancelled:
// the printer's coupon and the screen are cleared and the pre-sale is free
// again, so it is brought in anew instead of being refused as open
// elsewhere.
TEST_F(TillSaleEnd, APreSaleWhoseCouponIsCancelledIsFreeAgain)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    setParameter(QStringLiteral("ECFemitirCupomFiscalnoFinal"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    preSale15(store, QDate::currentDate());
    key(screen, QStringLiteral("15"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(value(QStringLiteral("select NotaAberta from Notven where Numnfi = '000015'")).toInt(), 1);

    responder->yes();
    screen->RunFunction(27);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(value(QStringLiteral("select COALESCE(NotaAberta, 0) from Notven where Numnfi = '000015'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select COALESCE(Cancelado, 0) from Notven where Numnfi = '000015'")).toInt(), 0);

    responder->clear();
    key(screen, QStringLiteral("15"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
}

// In checkout mode with the whole coupon printed at the end, the keyed items
// leave the printer untouched; paid, the coupon is printed whole: both
// items and the payment, closed, its number stored in the document.
TEST_F(TillSaleEnd, ACheckoutSalePrintedAtTheEndIsPrintedWholeWhenPaid)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    setParameter(QStringLiteral("ECFemitirCupomFiscalnoFinal"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    key(screen, QStringLiteral("123"));
    key(screen, QStringLiteral("1234"));
    ASSERT_EQ(screen->TotalCupom->text(), QStringLiteral("20,50")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_TRUE(screen->fiscal().printer().load().items.empty());

    payAtTheForm(screen, QStringLiteral("30,00"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    EXPECT_FALSE(printed.couponOpen);
    ASSERT_EQ(printed.items.size(), 2u);
    QStringList described{printed.items[0].description, printed.items[1].description};
    described.sort();
    EXPECT_EQ(described, (QStringList{QStringLiteral("CAFE TORRADO"), QStringLiteral("QUEIJO MINAS")}));
    ASSERT_EQ(printed.payments.size(), 1u);
    EXPECT_EQ(printed.payments[0].value, Money::fromUnits(30));
    const auto note = db::fetchOne(db(), QStringLiteral("select Numnfi, NumeroNF, Cupom from Notven"));
    ASSERT_TRUE(note);
    EXPECT_EQ(rows(QStringLiteral("Iteven"), note->value(0).toString()), 2);
    EXPECT_EQ(note->value(1).toString(), QString::number(printed.couponNumber).rightJustified(6, QLatin1Char('0')));
    EXPECT_EQ(note->value(2).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
}

// F2's coupon discount above the company's cap, its authorisation refused:
// the box is back at "0,00" and selected, so what is typed next replaces
// it, and "DESC %" keeps no percentage of the refused discount; a discount
// within the cap is then taken as typed.
TEST_F(TillSaleEnd, ARefusedCouponDiscountLeavesNoTraceAndItsBoxSelected)
{
    setParameter(u"ECF"_s, 1);
    setParameter(u"modoCaixa"_s, 0);
    // the company's cap: 10 % of the coupon
    setParameter(u"GeralDescontoCalculo"_s, 0);
    setParameter(u"GeralDescontoValorMaximo"_s, Money::fromUnits(10).toDb());
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    key(screen, u"123"_s);
    key(screen, u"1234"_s);
    ASSERT_EQ(screen->TotalCupom->text(), u"20,50"_s) << responder->texts().join(u" | "_s).toStdString();
    QStringList asked;
    screen->requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return false;
    };
    QStringList steps;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* form = qobject_cast<TfrmDesconto2016*>(&d);
        if (!form) {
            previous(d);
            return;
        }
        if (!inFront(form))
            return;
        const auto look = [&](const char* what) {
            QLineEdit* box = form->VlrDesc;
            steps << QString::fromUtf8(what) + u": "_s + (QApplication::focusWidget() == box ? u"DESCONTO"_s : u"other"_s) + u" \""_s
                         + box->text() + (box->hasSelectedText() && box->selectedText() == box->text() ? u"\" selected"_s : u"\""_s)
                         + u" DESC % "_s + form->lblPercDesc->text();
        };
        look("opened");
        typeIn(u"20%"_s);
        press(Qt::Key_Return);
        look("20% refused");
        typeIn(u"1,00"_s);
        look("1,00 typed");
        press(Qt::Key_Return);
        look("Enter");
        press(Qt::Key_Return);
    };
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QTest::keyClick(screen, Qt::Key_F2);
    EXPECT_EQ(asked, QStringList{u"GeralDescontoporNota"_s});
    EXPECT_EQ(steps, (QStringList{u"opened: DESCONTO \"0,00\" selected DESC % 0,00"_s,
                                  u"20% refused: DESCONTO \"0,00\" selected DESC % 0,00"_s,
                                  u"1,00 typed: DESCONTO \"1,00\" DESC % 0,00"_s, u"Enter: other \"1,00\" DESC % 4,88"_s}))
        << steps.join(u'\n').toStdString();
    EXPECT_EQ(screen->TotalCupom->text(), u"19,50"_s) << responder->texts().join(u" | "_s).toStdString();
}

// In checkout mode with the whole coupon printed at the end, the printer
// holds nothing of the sale being keyed: an item cancelled from the fiscal
// menu and the last item's discount change the sale's lines only, and the
// coupon printed once paid carries them; the coupon cancelled then drops
// the next sale on the screen, leaving the coupon last issued, and its
// sale, as they stand.
TEST_F(TillSaleEnd, ACheckoutSalePrintedAtTheEndIsChangedAndCancelledOnTheScreen)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
    setParameter(QStringLiteral("ECFemitirCupomFiscalnoFinal"), 1);
    setParameter(QStringLiteral("GeralDescontoValorMaximo"), 50);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const QString session = TillSettings::instance().sessionId;
    const int coupons = screen->fiscal().printer().load().couponCounter;
    key(screen, QStringLiteral("123"));
    key(screen, QStringLiteral("1234"));
    ASSERT_EQ(screen->TotalCupom->text(), QStringLiteral("20,50")) << responder->texts().join(QStringLiteral(" | ")).toStdString();

    QTimer typist;
    typist.setInterval(20);
    QObject::connect(&typist, &QTimer::timeout, [] {
        if (auto* item = qobject_cast<TfrmCancelaItem*>(QApplication::activeModalWidget())) {
            item->edit->setText(QStringLiteral("1"));
            QTest::keyClick(item->edit, Qt::Key_Return);
        } else if (auto* discount = qobject_cast<TfrmDescItem*>(QApplication::activeModalWidget())) {
            discount->vlrDesc->setText(QStringLiteral("1,00"));
            QTest::keyClick(discount->vlrDesc, Qt::Key_Return);
        }
    });
    typist.start();
    responder->clear();
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(QStringLiteral("Cancelar Item"))->click(); });
    EXPECT_EQ(value(QStringLiteral("select deletado from Orc2 where sessao = ? and item = 1"), {session}).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(screen->reLinha->toPlainText().contains(QStringLiteral("CANCELADO: ITEM  001> ")));
    screen->RunFunction(22);
    typist.stop();
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("9,00")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(screen->reLinha->toPlainText().contains(QStringLiteral(" DESC. ITEM: = ")));
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(screen->fiscal().printer().load().couponCounter, coupons);

    payAtTheForm(screen, QStringLiteral("9,00"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    ASSERT_EQ(printed.items.size(), 1u);
    EXPECT_EQ(printed.items[0].description, QStringLiteral("QUEIJO MINAS"));
    EXPECT_EQ(printed.items[0].discount, Money::fromUnits(1));
    // the item's discount taken once: no subtotal discount after it
    EXPECT_EQ(printed.couponDiscount, Money());
    EXPECT_EQ(SimulatedPrinter::toPay(printed), Money::fromUnits(9));
    ASSERT_EQ(printed.payments.size(), 1u);
    EXPECT_EQ(printed.payments[0].value, Money::fromUnits(9));
    const QString sale = value(QStringLiteral("select Numnfi from Notven")).toString();
    EXPECT_EQ(rows(QStringLiteral("Iteven"), sale), 1);

    // the next sale's coupon cancelled: the screen's only
    key(screen, QStringLiteral("123"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    responder->yes();
    screen->RunFunction(27);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 0);
    const SimulatedPrinter::State after = screen->fiscal().printer().load();
    EXPECT_FALSE(after.lastCouponCancelled);
    EXPECT_EQ(after.couponNumber, printed.couponNumber);
    EXPECT_EQ(after.grandTotal, printed.grandTotal);
    EXPECT_EQ(value(QStringLiteral("select COALESCE(Cancelado, 0) from Notven where Numnfi = ?"), {sale}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
}

// The automatic mode: each tick of its timer takes the register's first
// pending pre-sale, prints it as a whole coupon and finalises it; with none
// pending a tick changes nothing, and in another mode the ticks do nothing.
TEST_F(TillSaleEnd, TheAutomaticModeFinalisesThePendingPreSaleOnItsTimer)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 2);
    // the whole coupon is printed by the finalisation
    setParameter(QStringLiteral("ECFemitirCupomFiscalnoFinal"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->tmrModoAutomatico->isActive());
    EXPECT_EQ(screen->tmrModoAutomatico->interval(), 10000);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    preSale15(store, today);
    // left for this register by the attendance program at ten o'clock
    sql(QStringLiteral("update Notven set Codcaixa = ?, Horven = '10:00:00' where Numnfi = '000015'"), {nucleo().parametro().GetCaixa()});
    insertRow(QStringLiteral("Notven3"),
              {{QStringLiteral("Numnfi"), QStringLiteral("000015")}, {QStringLiteral("Codloj"), store},
               {QStringLiteral("Dtanfi"), today.startOfDay()}, {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")},
               {QStringLiteral("Vlrpag"), Money::fromUnits(21).toDb()}, {QStringLiteral("Troco"), Money().toDb()}});

    QStringList codes;
    QObject::connect(screen->txtcod, &QLineEdit::textChanged, screen, [&](const QString& t) { codes << t; });
    screen->tmrModoAutomatico->setInterval(5);
    const auto waitFor = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20000)
            QTest::qWait(10);
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return value(QStringLiteral("select Cupom from Notven where Numnfi = '000015'")).toInt() == 1; }))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(waitFor([&] { return screen->lblAviso->text() == QStringLiteral("CAIXA DISPONÍVEL"); })) << screen->lblAviso->text().toStdString();
    const auto note = db::fetchOne(db(), QStringLiteral("select NumeroNF, COALESCE(Cancelado, 0) from Notven where Numnfi = '000015'"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->value(0).toString().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(note->value(1).toInt(), 0);
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    EXPECT_FALSE(printed.couponOpen);
    ASSERT_EQ(printed.items.size(), 1u);
    EXPECT_EQ(printed.items.front().description, QStringLiteral("CAFE TORRADO"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("Notven3"), QStringLiteral("000015")), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(48));
    // the pre-sale's number was written into the code box, emptied again by the screen's reset
    EXPECT_TRUE(codes.contains(QStringLiteral("000015"))) << codes.join(u',').toStdString();
    EXPECT_TRUE(screen->txtcod->text().isEmpty());

    // nothing pending: the ticks leave the screen as it is
    responder->clear();
    QTest::qWait(100);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
}

// With the check-in at the till, the pre-sale opens the items check (no
// recipient or address shown); left unchecked it is not brought to the
// till, checked it is.
TEST_F(TillSaleEnd, APreSaleIsBroughtOnlyOnceItsItemsAreChecked)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    setParameter(QStringLiteral("WJXECFCheckinCaixaPrevenda"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    preSale15(store, QDate::currentDate());
    const pickers::Shower previous = pickers::shower();
    int checks = 0;
    bool check = false;
    pickers::shower() = [&](QDialog& d) {
        if (auto* screenCheck = qobject_cast<TfrmConfereNotaItens*>(&d)) {
            ++checks;
            screenCheck->show();
            EXPECT_EQ(screenCheck->edtPedido->text(), QStringLiteral("000015"));
            EXPECT_FALSE(screenCheck->lblDestinatario->isVisible());
            EXPECT_FALSE(screenCheck->lblEndereco->isVisible());
            if (check) {
                for (int i = 0; i < 2; ++i) {
                    screenCheck->edtCodigo->setText(QStringLiteral("000123"));
                    screenCheck->ReadCode();
                }
                responder->yes();
                screenCheck->Confirm();
            }
            screenCheck->close();
            return;
        }
        previous(d);
    };
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    key(screen, QStringLiteral("15"));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(value(QStringLiteral("select COALESCE(NotaAberta, 0) from Notven where Numnfi = '000015'")).toInt(), 0);
    check = true;
    key(screen, QStringLiteral("15"));
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(value(QStringLiteral("select COALESCE(Conferido, 0) from Notven where Numnfi = '000015'")).toInt(), 1)
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
}

// The pre-sale's customer comes with the credit the payment form offers:
// the agreement and store-credit limits less what is open; a customer with
// overdue instalments keeps none of them, with the warning.
TEST_F(TillSaleEnd, APreSalesCustomerComesWithItsCreditAndOverdueBlocksIt)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    insertRow(QStringLiteral("Clientes"),
              {{QStringLiteral("Codcli"), QStringLiteral("0100000077")}, {QStringLiteral("Nomcli"), QStringLiteral("ANA CLIENTE")},
               {QStringLiteral("End1"), QStringLiteral("RUA B")}, {QStringLiteral("Baidados"), QStringLiteral("CENTRO")},
               {QStringLiteral("Fon1"), QStringLiteral("1111")}, {QStringLiteral("Fon2"), QStringLiteral("2222")},
               {QStringLiteral("Tipass"), 1}, {QStringLiteral("Limite"), Money::fromUnits(100).toDb()},
               {QStringLiteral("LimiteCred"), Money::fromUnits(200).toDb()}});
    insertRow(QStringLiteral("Clientes"),
              {{QStringLiteral("Codcli"), QStringLiteral("0000000020")}, {QStringLiteral("Nomcli"), QStringLiteral("JOAO REVENDA")}});
    preSale15(store, today);
    sql(QStringLiteral("update Notven set Codcli = '0100000077', idRevendedor = '0000000020' where Numnfi = '000015'"));
    key(screen, QStringLiteral("15"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    // the pre-sale's reseller is named on the screen
    EXPECT_EQ(screen->lblRevendedor->text(), QStringLiteral("REVEND.: JOAO REVENDA"));
    const CurrentSale& s = currentSale();
    EXPECT_EQ(s.SaleCustomerCode, QStringLiteral("0100000077"));
    EXPECT_EQ(s.SaleCustomerAddress, QStringLiteral("RUA B"));
    EXPECT_EQ(s.SaleCustomerPhones, QStringLiteral("1111/2222/"));
    EXPECT_EQ(s.AgreementLimit, Money::fromUnits(100));
    EXPECT_EQ(s.AgreementAvailable, Money::fromUnits(100));
    EXPECT_EQ(s.StoreCreditAvailable, Money::fromUnits(200));
    EXPECT_FALSE(s.FirstDueDate.isEmpty());

    // an instalment overdue since yesterday: the limits are blocked
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("Codcli"), QStringLiteral("0100000077")}, {QStringLiteral("Status"), 0},
                                             {QStringLiteral("Venc"), today.addDays(-1).startOfDay()},
                                             {QStringLiteral("Vlrtot"), Money::fromUnits(30).toDb()}, {QStringLiteral("Vlrpag"), Money().toDb()}});
    responder->clear();
    screen->finalisation().LoadCustomerCredit(QStringLiteral("0100000077"), today);
    EXPECT_EQ(responder->lastText(), SaleFinalisation::CreditBlockedText(Money::fromUnits(30)));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("R$ 30,00 EM ATRASO")));
    EXPECT_EQ(s.AgreementLimit, Money());
    EXPECT_EQ(s.AgreementAvailable, Money());
    EXPECT_EQ(s.StoreCreditLimit, Money());
    EXPECT_EQ(s.StoreCreditAvailable, Money());
}

// A pre-sale whose item has a rate the printer does not know is refused
// before anything reaches the printer, and left free for another till.
TEST_F(TillSaleEnd, APreSaleWithARateThePrinterLacksIsRefused)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    insertRow(QStringLiteral("Notven"),
              {{QStringLiteral("Numnfi"), QStringLiteral("000016")}, {QStringLiteral("Codloj"), store},
               {QStringLiteral("Dtanfi"), today.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 0},
               {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Vlrnfi"), Money::fromUnits(10).toDb()},
               {QStringLiteral("Vlrtab"), Money::fromUnits(10).toDb()}});
    insertRow(QStringLiteral("Iteven"),
              {{QStringLiteral("Numnfi"), QStringLiteral("000016")}, {QStringLiteral("Codloj"), store},
               {QStringLiteral("Dtasai"), today.startOfDay()}, {QStringLiteral("Status"), 1}, {QStringLiteral("Itens"), 1},
               {QStringLiteral("Codprd"), QStringLiteral("001234")}, {QStringLiteral("Desprd"), QStringLiteral("QUEIJO MINAS")},
               {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("Entsai"), QStringLiteral("S")},
               {QStringLiteral("Qtdped"), Money::fromUnits(1).toDb()}, {QStringLiteral("Quanti"), Money::fromUnits(1).toDb()},
               {QStringLiteral("Prcven"), Money::fromUnits(10).toDb()}, {QStringLiteral("PrecoTotal"), Money::fromUnits(10).toDb()},
               {QStringLiteral("Icms"), Money::fromUnits(4).toDb()}});
    key(screen, QStringLiteral("16"));
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("ALÍQUOTA NÃO CADASTRADA")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    EXPECT_EQ(value(QStringLiteral("select COALESCE(NotaAberta, 0) from Notven where Numnfi = '000016'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2")).toInt(), 0);
}

// Function 32 lists the store's sales marked issued that have no coupon
// number yet, and prints the chosen one as a whole coupon.
TEST_F(TillSaleEnd, TheStoredSalesCouponIsPrintedAndItsNumberStored)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    struct Sale {
        const char* number;
        bool cancelled;
        const char* coupon;
        int daysAgo;
    };
    for (const Sale& s : {Sale{"000030", false, "", 1}, Sale{"000031", false, "000007", 1}, Sale{"000032", true, "", 1},
                          Sale{"000033", false, "", 40}})
        storedSale(QString::fromLatin1(s.number), store, today.addDays(-s.daysAgo), QString::fromLatin1(s.coupon), s.cancelled);
    TfrmEmitirCupom dialog(nucleo(), screen->fiscal().dispatcher());
    dialog.show();
    ASSERT_EQ(dialog.grdPedidos->rowCount(), 1);
    EXPECT_EQ(dialog.grdPedidos->item(0, 2)->text(), QStringLiteral("000030"));
    EXPECT_EQ(dialog.grdPedidos->item(0, 4)->text(), QStringLiteral("10,00"));
    ASSERT_TRUE(dialog.btnPrint->isEnabled());
    responder->clear();
    dialog.btnPrint->click();
    const SimulatedPrinter::State printer = screen->fiscal().printer().load();
    EXPECT_EQ(printer.items.size(), 1u) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(printer.couponOpen) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(printer.items.size(), 1u);
    EXPECT_EQ(printer.payments.size(), 1u);
    EXPECT_EQ(printer.footer.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 5);
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000030'")).toString(),
              QString::number(printer.couponNumber).rightJustified(6, QLatin1Char('0')));
    EXPECT_EQ(dialog.grdPedidos->rowCount(), 0);
    EXPECT_FALSE(dialog.btnPrint->isEnabled());
}

// The document list of function 10 at a till with a fiscal printer: F9
// writes the Sintegra file, then prints the chosen confirmed sale as a whole
// coupon and stores its number.
TEST_F(TillSaleEnd, TheListsSintegraPrintsTheChosenSaleAsACoupon)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("pedirSenhaVisualizacaoVendas"), 0);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    sql(QStringLiteral("update Empresas set Codcgc = '12345678000195', idEstado = 'SP' where Codemp = ?"), {QStringLiteral("00") + store});
    const QDate day = QDate::currentDate().addDays(-1);
    storedSale(QStringLiteral("000040"), store, day);
    QStringList opened;
    QTemporaryDir sintegraFolder;
    pressOnTheListedSale(screen, store, day, Qt::Key_F9, [&](TfrmListaNotas& list) {
        list.openFile = [&](const QString& path) { opened << path; };
        list.chooseSintegraFile = [&] { return sintegraFolder.filePath(QStringLiteral("Sintegra.Txt")); };
    });
    ASSERT_EQ(opened.size(), 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const SimulatedPrinter::State printer = screen->fiscal().printer().load();
    EXPECT_FALSE(printer.couponOpen) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(printer.items.size(), 1u);
    EXPECT_EQ(printer.items.front().description, QStringLiteral("QUEIJO MINAS"));
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000040'")).toString(),
              QString::number(printer.couponNumber).rightJustified(6, QLatin1Char('0')));
}

// The notes list of function 10: the items of a listed sale (F2) return
// their lines to the till's sale (F4): each as a returned item, the sale's
// customer the listed sale's, the returned document kept for the return's
// credit, the seller label cleared for the responsible.
TEST_F(TillSaleEnd, TheListedSalesItemsComeBackIntoTheSale)
{
    setParameter(QStringLiteral("pedirSenhaVisualizacaoVendas"), 0);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate day = QDate::currentDate().addDays(-3);
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000009")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MARTA ROCHA")}});
    storedSale(QStringLiteral("000041"), store, day);
    sql(QStringLiteral("update Notven set Codcli = '0100000009' where Numnfi = '000041'"));
    sql(QStringLiteral("update Iteven set codigopadrao = '001234', Qtdped = ?, Undped = 'UN' where Numnfi = '000041'"),
        {Money::fromUnits(1).toDb()});
    screen->lblVendedor->setText(QStringLiteral("VENDEDOR: 00001-MARIA"));
    int handedBack = -1;
    int itemRows = -1;
    pressOnTheListedSale(screen, store, day, Qt::Key_F2, {}, [&](QDialog& d) {
        auto* items = qobject_cast<TFrmItensdaNota*>(&d);
        if (!items)
            return false;
        items->show();
        itemRows = items->grdItens->rowCount();
        items->grdItens->selectRow(0);
        responder->yes();   // "Deseja realmente Devolver estes itens?"
        QTest::keyClick(items->grdItens, Qt::Key_F4);
        handedBack = responder->texts().filter(QStringLiteral("Devolver estes itens")).size();
        items->reject();
        return true;
    });
    EXPECT_EQ(itemRows, 1);
    EXPECT_EQ(handedBack, 1) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(responder->texts().join(QLatin1Char('|')).contains(QStringLiteral("não existe neste programa")));
    // the returned line on the coupon, the returned document and its customer kept
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("-10,00")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(screen->sale().returnDocumentNumber, QStringLiteral("000041"));
    EXPECT_EQ(screen->sale().returnStoreCode, store);
    EXPECT_EQ(screen->sale().returnDocumentDate, day);
    EXPECT_EQ(screen->sale().returnCustomerCode, QStringLiteral("0100000009"));
    EXPECT_EQ(screen->sale().customerCode, QStringLiteral("0100000009"));
    EXPECT_TRUE(screen->lblCliente->text().contains(QStringLiteral("MARTA ROCHA"))) << screen->lblCliente->text().toStdString();
    EXPECT_TRUE(screen->lblVendedor->text().isEmpty());
}

// Before a new sale: the day's cash at the cap (equal counts as above) and
// NFC-e left unsent too long keep the idle till from starting one.
TEST_F(TillSaleEnd, ASaleDoesNotStartAtTheCashCapOrWithNFCeLeftUnsent)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString session = TillSettings::instance().sessionId;
    int withdrawals = 0;
    QList<QDate> listed;
    screen->finalisation().cashWithdrawal = [&] { ++withdrawals; };
    screen->finalisation().showPendingNfce = [&](const QDate& from, const QDate& to) { listed << from << to; };
    // the shift opened with 50,00 of float
    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromUnits(50).toDb());
    key(screen, QStringLiteral("123"));
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("VALOR DE SALDO DE CAIXA")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 0);
    EXPECT_EQ(withdrawals, 1);

    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromCents(5001).toDb());
    pendingNfceFiveDaysOld();
    responder->clear();
    key(screen, QStringLiteral("123"));
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao LIKE 'Aviso no Obrigar Envio%'")).toInt(), 1);
    EXPECT_EQ(listed, (QList<QDate>{QDate(2000, 1, 1), nucleo().GetServerDate().addDays(-3)}));

    // sent: the sale starts
    sql(QStringLiteral("update tbNFCe set Situacao = 'AUTORIZADA'"));
    key(screen, QStringLiteral("123"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 1);
}

// The function keys stop where a new sale would: at the cash cap the
// notice and the cash movements come instead of the key's function, and
// with an NFC-e left unsent their list; within the cap the key runs.
TEST_F(TillSaleEnd, TheFunctionKeysStopAtTheCashCapOrWithNFCeLeftUnsent)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("caixaF5"), 34);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    int withdrawals = 0;
    int listings = 0;
    screen->finalisation().cashWithdrawal = [&] { ++withdrawals; };
    screen->finalisation().showPendingNfce = [&](const QDate&, const QDate&) { ++listings; };
    auto runs = [&] {
        return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                     {QStringLiteral("Solicitação da Função 34 - STATUS SERVIÇO NFCe")})
            .toInt();
    };
    // the shift opened with 50,00 of float: at the cap
    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromUnits(50).toDb());
    responder->clear();
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_F5);
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("VALOR DE SALDO DE CAIXA")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(withdrawals, 1);
    EXPECT_EQ(runs(), 0);

    // an NFC-e validated five days ago and not sent
    setParameter(QStringLiteral("ECFValorMaximoSaldoCaixa"), Money::fromCents(5001).toDb());
    pendingNfceFiveDaysOld();
    responder->clear();
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_F5);
    EXPECT_TRUE(responder->texts().join(QStringLiteral(" | ")).contains(QStringLiteral("NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)")))
        << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(runs(), 0);

    // sent: the key runs its function
    sql(QStringLiteral("update tbNFCe set Situacao = 'AUTORIZADA'"));
    screen->txtcod->setFocus();
    QTest::keyClick(screen->txtcod, Qt::Key_F5);
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(withdrawals, 1);
    EXPECT_EQ(listings, 1);
}

// ---------------------------------------------------------------- the fiscal functions menu

// Function 9 opens the menu: the Z is refused while the operator is on
// shift (no right asked); the X reading and, once the shift is closed, the
// Z reach the printer, and the Z zeroes the change fund for tomorrow.
TEST_F(TillStartup, TheFiscalMenuRunsXAndZOnThePrinterAndRefusesZWithAShiftOpen)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    db::exec(local, QStringLiteral("update Legendas set Valor = ? where Operacao = 'FUNDO DE TROCO'"), {Money::fromUnits(50).toDb()});
    QStringList asked;
    screen->requestAccess = [&](int, int, const QString& right) {
        asked << right;
        return true;
    };
    const pickers::Shower previous = pickers::shower();
    std::function<void(TFrmFuncoes&)> clicks;
    pickers::shower() = [&](QDialog& d) {
        if (auto* menu = qobject_cast<TFrmFuncoes*>(&d)) {
            clicks(*menu);
            return;
        }
        previous(d);
    };
    // the printer's Z date question answered with today
    const zdialogs::Windows readings = installReadingWindows([](QDialog& d) {
        if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d))
            z->btnOk->click();
    });
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previous;
        zdialogs::install(readings);
    });

    clicks = [&](TFrmFuncoes& menu) {
        EXPECT_TRUE(menu.button(QStringLiteral("Encerrar Dia (Redução Z)"))->isEnabled());
        menu.button(QStringLiteral("Encerrar Dia (Redução Z)"))->click();
        responder->yes();
        menu.button(QStringLiteral("Leitura X"))->click();
    };
    screen->RunFunction(9);
    EXPECT_TRUE(responder->texts().contains(FiscalMenuRules::OperatorOpenText()));
    EXPECT_EQ(asked, QStringList{QStringLiteral("ECFLeituraX")});
    SimulatedPrinter::State printer = screen->fiscal().printer().load();
    EXPECT_TRUE(printer.reductions.empty());
    EXPECT_TRUE(printer.printed.contains(QStringLiteral("LEITURA X")));

    // the shift closed: the Z runs and the change fund is reset
    sql(QStringLiteral("update tbLogOperadorCaixa set Dtafch = Dtaabt, Horfch = '18:00:00'"));
    asked.clear();
    clicks = [&](TFrmFuncoes& menu) {
        responder->yes();
        menu.button(QStringLiteral("Encerrar Dia (Redução Z)"))->click();
    };
    screen->RunFunction(9);
    EXPECT_EQ(asked, QStringList{QStringLiteral("GeralEncerrarDia")});
    printer = screen->fiscal().printer().load();
    EXPECT_EQ(printer.reductions.size(), 1u) << responder->texts().join(u'|').toStdString();
    const auto fund = db::fetchOne(local, QStringLiteral("select Valor, Data from Legendas where Operacao = 'FUNDO DE TROCO'"));
    ASSERT_TRUE(fund);
    EXPECT_EQ(Money::fromDb(fund->value(0)), Money());
    EXPECT_EQ(fund->value(1).toDateTime().date(), nucleo().GetServerDate().addDays(1));
}

// A cashier without a mouse: Enter on each focused button of the fiscal
// menu presses it, as a click does.
TEST_F(TillStartup, EnterOnAFocusedButtonOfTheFiscalMenuPressesIt)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    // every right refused and every window the buttons open closed at once:
    // each press is counted, nothing of it reaches the printer's day
    screen->requestAccess = [](int, int, const QString&) { return false; };
    const zdialogs::Windows readings = installReadingWindows([](QDialog& d) { d.reject(); });
    const pickers::Shower previous = pickers::shower();
    QStringList pressed, notPressed;
    pickers::shower() = [&](QDialog& d) {
        auto* menu = qobject_cast<TFrmFuncoes*>(&d);
        if (!menu)
            return;
        menu->runFunction = [](int) {};
        menu->openShift = menu->closeShift = menu->tefAdministration = [] {};
        menu->cancelCfe = menu->registerPos = menu->registerAcquirer = menu->registerRequestKey = [] {};
        menu->closeProgram = [] {};
        menu->changeFund = [](const QString&) {};
        menu->showFile = [](const QString&) {};
        QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
        // the button that closes the menu goes last
        std::stable_partition(buttons.begin(), buttons.end(),
                              [](QPushButton* b) { return QString(b->text()).remove(u'&') != u"Voltar ao Sistema"; });
        menu->show();
        // on this printer "Desconto Item" is hidden: every other button
        // keeps a letter of its own, "Fechar Programa" the last one too
        QStringList keys;
        for (QPushButton* b : buttons)
            if (!b->isHidden())
                keys << formkeys::buttonKey(b);
        EXPECT_TRUE(formkeys::keyboardMisses(menu).isEmpty()) << formkeys::keyboardMisses(menu).join(u',').toStdString();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << keys.join(u',').toStdString();
        EXPECT_EQ(formkeys::buttonKey(menu->button(u"Fechar Programa"_s)), u"Alt+F"_s);
        for (QPushButton* b : buttons) {
            if (b->isHidden())
                continue;
            b->setEnabled(true);
            QSignalSpy clicked(b, &QAbstractButton::clicked);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            (clicked.count() == 1 ? pressed : notPressed) << QString(b->text()).remove(u'&');
        }
    };
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previous;
        zdialogs::install(readings);
    });
    screen->RunFunction(9);
    EXPECT_TRUE(notPressed.isEmpty()) << notPressed.join(u',').toStdString();
    for (const QString& caption : {u"Cancelar Item"_s, u"Encerrar Dia (Redução Z)"_s, u"Encerrar Turno"_s, u"Leitura X"_s, u"Voltar ao Sistema"_s})
        EXPECT_TRUE(pressed.contains(caption)) << caption.toStdString();
    EXPECT_GE(pressed.size(), 20);
}

// F1's help names every key the till takes, each once: the function keys
// with what this workstation's map makes them do (none twice with another
// meaning, the NFC-e list on its key) and the keys of the code box, the
// quantity's "*" among them.
TEST_F(TillStartup, TheHelpListsEveryKeyOfTheTill)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    // F5 lists the NFC-e, F8 the pending notes, F10 runs nothing
    setParameter(QStringLiteral("caixaF5"), 33);
    setParameter(QStringLiteral("caixaF8"), 20);
    setParameter(QStringLiteral("caixaF10"), 0);
    QList<std::pair<QString, QString>> panels;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (!qobject_cast<TFrmAjuda*>(&d))
            return;
        // the labels after the title, in pairs: the key, what it does
        const QList<QLabel*> labels = d.findChildren<QLabel*>();
        for (qsizetype i = 1; i + 1 < labels.size(); i += 2)
            panels.append({labels.at(i)->text(), labels.at(i + 1)->text()});
    };
    QTest::keyClick(screen, Qt::Key_F1);
    pickers::shower() = previous;
    ASSERT_FALSE(panels.isEmpty());
    // every key once, with what this workstation's map makes it do
    QMap<QString, QStringList> meanings;
    for (const auto& [key, what] : panels)
        meanings[key] << what;
    for (auto it = meanings.cbegin(); it != meanings.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(u" / "_s).toStdString();
    for (int key = 1; key <= 12; ++key) {
        const QString name = TillParameters::GetFunctionName(TillParameters(nucleo()).GetCaixaF(key));
        const QString label = QStringLiteral("F%1").arg(key);
        if (name.isEmpty() || name == u"DESATIVADO")
            EXPECT_FALSE(meanings.contains(label)) << key;
        else
            EXPECT_EQ(meanings.value(label), QStringList{name}) << key;
    }
    EXPECT_EQ(meanings.value(u"F5"_s), QStringList{u"LISTAR NFCe"_s});
    EXPECT_EQ(meanings.value(u"F7"_s), QStringList{u"FORMA DE PAGAMENTO"_s});
    EXPECT_EQ(meanings.value(u"F8"_s), QStringList{TillParameters::GetFunctionName(20)});
    // the code box's own keys; no letter the box takes as typed
    EXPECT_EQ(meanings.value(u"*"_s), QStringList{u"QUANTIDADE DO PRÓXIMO ITEM (DIGITE A QUANTIDADE E *)"_s});
    EXPECT_TRUE(meanings.contains(u"#"_s));
    EXPECT_FALSE(meanings.contains(u"N"_s));
}

// Function 8 opens the cash movement list: Insert posts a withdrawal with
// its receipt, F9 reverses it; function 18 opens the daily summary.
TEST_F(TillStartup, TheCashListPostsAndReversesAMovementAndTheDailySummaryOpens)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    sql(QStringLiteral("update Tipcrd set PermiteSangriaSuprimento = 1"));
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const int before = value(QStringLiteral("select count(*) from tbMovCaixaLoja")).toInt();
    const pickers::Shower previous = pickers::shower();
    auto output = std::make_shared<RecordingPageOutput>();
    const std::shared_ptr<report::PageOutput> previousOutput = report::installPageOutput(output);
    bool summaryShown = false;
    QStringList setups;
    int setupKind = 1;
    pickers::shower() = [&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            // the receipt's set-up and the list's own, each confirmed
            setups << setup->objectName();
            setup->show();
            if (QAbstractButton* b = setup->rgTipo->button(setupKind))
                b->setChecked(true);
            setup->btnOK->click();
            return;
        }
        if (auto* list = qobject_cast<TfrmMovCaixaLoja*>(&d)) {
            list->show();
            QTest::keyClick(list->grid, Qt::Key_Insert);
            EXPECT_TRUE(list->pnlRegistro->isVisible()) << responder->texts().join(u'|').toStdString();
            list->edtValor->setText(QStringLiteral("20,00"));
            list->btnOK->click();
            EXPECT_FALSE(list->pnlRegistro->isVisible()) << responder->texts().join(u'|').toStdString();
            list->grid->selectRow(list->grid->rowCount() - 1);
            QTest::keyClick(list->grid, Qt::Key_F9);
            // the print button: ink-jet or laser prints the expenses report
            setupKind = 3;
            responder->no();
            list->btnImprimir->click();
            return;
        }
        if (auto* summary = qobject_cast<TfrmResumoCaixaDia*>(&d)) {
            summaryShown = true;
            summary->Print();
            return;
        }
        previous(d);
    };
    const auto restore = qScopeGuard([&] {
        pickers::shower() = previous;
        report::installPageOutput(previousOutput);
    });
    screen->RunFunction(8);
    EXPECT_EQ(setups, (QStringList{QStringLiteral("TfrmSetupPrint"), QStringLiteral("TfrmDlgSetupPrint")}));
    ASSERT_FALSE(output->jobs.isEmpty());
    EXPECT_TRUE(textsOf(output->jobs.last().doc).contains(QStringLiteral("RELATÓRIO ANALÍTICO DE DESPESAS")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbMovCaixaLoja where Tipmov = 'S' and Valor = ? and Estornado = 1"),
                    {Money::fromUnits(20).toDb()})
                  .toInt(),
              1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbMovCaixaLoja")).toInt(), before + 2);
    const qsizetype printed = output->jobs.size();
    screen->RunFunction(18);
    EXPECT_TRUE(summaryShown);
    ASSERT_EQ(output->jobs.size(), printed + 1);
    EXPECT_TRUE(textsOf(output->jobs.last().doc).contains(QStringLiteral("RESUMO DIÁRIO - GERENCIAL")));
}

// F8 opens the cash movement list on a new movement, its value zero in the
// comma form and selected. Leaving the value by Tab, by a click on a row of
// the list or on "(+) SUPRIMENTO" refuses nothing; Enter walks the panel in
// its order (value, the account's code, the chart of accounts, the
// description, the remittance, "&OK") and "&OK" posts the supply.
TEST_F(TillStartup, TheCashListsEnterWalksANewMovementToItsOK)
{
    setParameter(u"ECF"_s, 1);
    setParameter(u"modoCaixa"_s, 0);
    sql(u"update Tipcrd set PermiteSangriaSuprimento = 1"_s);
    // (a new shop's chart of accounts has 000002)
    ASSERT_EQ(value(u"select count(*) from tbPlanoContas where Codigo = '000002'"_s).toInt(), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    QStringList steps;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* setup = qobject_cast<TfrmSetupPrint*>(&d)) {
            setup->btnFechar->click();   // no receipt printed
            return;
        }
        auto* list = qobject_cast<TfrmMovCaixaLoja*>(&d);
        if (!list) {
            previous(d);
            return;
        }
        if (!inFront(list))
            return;
        QCoreApplication::processEvents();
        const auto focus = [&](const char* what) {
            QWidget* f = QApplication::focusWidget();
            QString name = u"other"_s;
            const QList<std::pair<QWidget*, const char*>> named{
                {list->edtValor, "VALOR"}, {list->edtConta, "CONTA"}, {list->cmbConta, "LISTA"}, {list->edtDescricao, "DESCRIÇÃO"},
                {list->chkRemessa, "REMESSA"}, {list->btnOK, "OK"}, {list->grid, "GRID"}, {list->rbSuprimento, "SUPRIMENTO"}};
            for (const auto& [w, n] : named)
                if (f == w)
                    name = QString::fromUtf8(n);
            const auto* box = qobject_cast<QLineEdit*>(f);
            steps << QString::fromUtf8(what) + u": "_s + name
                         + (box ? u" \""_s + box->text() + (box->hasSelectedText() && box->selectedText() == box->text() ? u"\" selected"_s : u"\""_s)
                                : QString());
        };
        focus("opened");
        QTest::keyClick(list->edtValor, Qt::Key_Tab);
        focus("Tab");
        ASSERT_GT(list->grid->rowCount(), 0);
        QTest::mouseClick(list->grid->viewport(), Qt::LeftButton, {}, list->grid->visualRect(list->grid->model()->index(0, 1)).center());
        focus("row clicked");
        QTest::keyClick(list->grid, Qt::Key_Insert);
        focus("Insert");
        // what is no amount is refused, and the value is selected again
        QTest::keyClicks(list->edtValor, u"1,2,3"_s);
        QTest::keyClick(list->edtValor, Qt::Key_Tab);
        focus("1,2,3 Tab");
        QTest::keyClicks(list->edtValor, u"0"_s);
        focus("0 typed");
        // on its caption
        QTest::mouseClick(static_cast<QWidget*>(list->rbSuprimento), Qt::LeftButton, {},
                          QPoint(list->rbSuprimento->fontMetrics().horizontalAdvance(u"(+) SUP"_s), list->rbSuprimento->height() / 2));
        focus("supply clicked");
        steps << (list->rbSuprimento->isChecked() ? u"supply"_s : u"withdrawal"_s);
        QTest::mouseClick(static_cast<QWidget*>(list->edtValor), Qt::LeftButton);
        focus("value clicked");
        QTest::keyClicks(list->edtValor, u"15,00"_s);
        QTest::keyClick(list->edtValor, Qt::Key_Return);
        focus("15,00 Enter");
        typeIn(u"2"_s);
        press(Qt::Key_Return);
        focus("2 Enter");
        steps << u"account: "_s + list->cmbConta->currentData().toString();
        press(Qt::Key_Return);
        focus("Enter");
        typeIn(u"TROCO DO DIA"_s);
        press(Qt::Key_Return);
        focus("TROCO DO DIA Enter");
        press(Qt::Key_Return);
        focus("Enter");
        press(Qt::Key_Return);
        steps << (list->pnlRegistro->isVisible() ? u"panel shown"_s : u"panel hidden"_s);
        steps << (list->rbSuprimento->isChecked() ? u"supply"_s : u"withdrawal"_s);
        list->close();
    };
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    QTest::keyClick(screen, Qt::Key_F8);
    EXPECT_EQ(steps, (QStringList{u"opened: VALOR \"0,00\" selected"_s, u"Tab: CONTA \"\""_s, u"row clicked: GRID"_s,
                                  u"Insert: VALOR \"0,00\" selected"_s, u"1,2,3 Tab: VALOR \"1,2,3\" selected"_s,
                                  u"0 typed: VALOR \"0\""_s, u"supply clicked: SUPRIMENTO"_s, u"supply"_s,
                                  u"value clicked: VALOR \"0\" selected"_s, u"15,00 Enter: CONTA \"\""_s,
                                  u"2 Enter: LISTA"_s, u"account: 000002"_s, u"Enter: DESCRIÇÃO \"RETIRADA DE VALOR DO CAIXA\" selected"_s,
                                  u"TROCO DO DIA Enter: REMESSA"_s, u"Enter: OK"_s, u"panel hidden"_s, u"supply"_s}))
        << steps.join(u'\n').toStdString();
    // the one refusal, of what was no amount
    EXPECT_EQ(responder->texts().filter(u"VALOR ERRADO"_s).size(), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja where Tipmov = 'E' and Valor = ? and Conta = '000002' and Observacao = ? "
                      "and COALESCE(RemessaParaCentral, 0) = 0"_s,
                    {Money::fromUnits(15).toDb(), u"TROCO DO DIA"_s})
                  .toInt(),
              1)
        << responder->texts().join(u'|').toStdString() << " / "
        << value(u"select Tipmov || ' ' || Valor || ' ' || COALESCE(Conta, '-') || ' ' || Observacao from tbMovCaixaLoja order by Numdoc desc"_s).toString().toStdString();
}

// ---------------------------------------------------------------- the MF-e at the finalisation

namespace {
QString readTextFile(const QString& path)
{
    return mfefakes::readText(path);
}
} // namespace

// Model 10: a monitor that does not answer leaves the registered sale
// pending with the time-out message; once it answers, confirming again
// issues the CF-e, stores it and puts its number in the sale, registering
// nothing twice.
TEST_F(TillSaleEnd, AnMfeSaleWaitsForTheMonitorAndIsIssuedOnTheRetry)
{
    mfefakes::FakeMonitor monitor;
    monitor.in = QDir(folder()).filePath(QStringLiteral("Monitor/ENT.TXT"));
    monitor.out = QDir(folder()).filePath(QStringLiteral("Monitor/SAI.TXT"));
    monitor.folder = QDir(folder()).filePath(QStringLiteral("Monitor"));
    QDir().mkpath(monitor.folder);
    writeConfig(QStringLiteral("[MFE]\nENTRADAMONITOR=") + monitor.in + QStringLiteral("\nSAIDAMONITOR=") + monitor.out
                + QStringLiteral("\nENTRADAINTEGRADOR=") + QDir(folder()).filePath(QStringLiteral("Integrador/Input"))
                + QStringLiteral("\nSAIDAINTEGRADOR=") + QDir(folder()).filePath(QStringLiteral("Integrador/Output")) + QStringLiteral("\n"));
    const auto previousPause = mfemonitor::pause();
    mfemonitor::pause() = [&](int) { monitor.step(); };
    const auto restore = qScopeGuard([&] { mfemonitor::pause() = previousPause; });
    setParameter(QStringLiteral("ECF"), 9);   // read as 10, the MF-e
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen) << monitor.commands.join(u'|').toStdString() << " " << TillSettings::instance().mfeMonitorInput.toStdString();
    EXPECT_TRUE(monitor.commands.contains(QStringLiteral("SAT.ConsultarSAT()")));
    screen->mfe().answerTimeoutMs = 3000;
    screen->mfe().waitStep = [&](int) {
        monitor.step();
        return true;
    };
    monitor.mode = mfefakes::FakeMonitor::Mode::Silent;
    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_TRUE(screen->finalisation().pending()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(responder->texts().contains(TdtmMFE::NoAnswerText()));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);
    EXPECT_TRUE(value(QStringLiteral("select coalesce(NumeroNF, '') from Notven")).toString().isEmpty());

    monitor.mode = mfefakes::FakeMonitor::Mode::Issues;
    responder->clear();
    screen->cmdconfirmar->click();
    EXPECT_FALSE(screen->finalisation().pending()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven")).toString(), QStringLiteral("001234"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    const QString ini = readTextFile(TdtmMFE::IniPathOf(value(QStringLiteral("select idMFe from tbFiscalMFe")).toString()));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Produto001]")));
    EXPECT_TRUE(ini.contains(QStringLiteral("[Pagto001]\r\ncMP=01\r\nvMP=10,5")));
}

// ---------------------------------------------------------------- the boxes on the screen

namespace {
// The prompts shown on screen for a test's scope, each one answered by the
// driver as the cashier would.
struct OnScreenBoxes {
    std::shared_ptr<PromptResponder> previous = prompts::install(std::make_shared<WidgetResponder>());
    ~OnScreenBoxes() { prompts::install(previous); }
};
// The text of a message box or of a device's wait box.
QString boxText(QWidget* box)
{
    if (auto* mb = qobject_cast<QMessageBox*>(box))
        return mb->text();
    if (auto* label = box ? box->findChild<QLabel*>(QStringLiteral("lblMensagem")) : nullptr)
        return label->text();
    return QString();
}
} // namespace

// An issuer with two empty required fields: the till's NFC-e is refused
// naming both and the issuer's window, in a box in front of the till and
// parented to it; after it the keys are the code box's again: Enter on the
// empty box finishes the sale and the next product goes in.
TEST_F(TillSaleEnd, TheIssuerRefusalNamesTheEmptyFieldsAndGivesTheCodeBoxBack)
{
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    insertRow(QStringLiteral("Empresas"),
              {{QStringLiteral("Codemp"), QStringLiteral("00") + store}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA")},
               {QStringLiteral("Razsoc"), QStringLiteral("COMERCIO DE TESTE LTDA")}, {QStringLiteral("CODCGC"), QStringLiteral("11.222.333/0001-81")},
               {QStringLiteral("INSEST"), QStringLiteral("110.042.490.114")}, {QStringLiteral("CRT"), QStringLiteral("1")},
               {QStringLiteral("idEstado"), QStringLiteral("35")}, {QStringLiteral("idCidade"), QStringLiteral("50308")},
               {QStringLiteral("ENDCOM"), QStringLiteral("RUA DAS FLORES")}, {QStringLiteral("Numero"), QStringLiteral("7")},
               {QStringLiteral("CODCEP"), QStringLiteral("01001-000")}});
    setParameter(QStringLiteral("IdEmitenteNFCE"), QStringLiteral("00") + store);
    writeConfig(QStringLiteral("[NFCE]\nCodigoBarras=0\n"));
    setParameter(QStringLiteral("ECF"), 8);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("checkoutCFOP"), QStringLiteral("5102"));
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    sql(QStringLiteral("update Prodto set NCM = '09012100', CSTORIGEM = '0', CSTICMS = '00', CSOSN = '102'"));
    const OnScreenBoxes onScreen;
    QStringList shown;
    QList<bool> inFront;
    int waited = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        auto* mb = qobject_cast<QMessageBox*>(box);
        if (!mb || !mb->isVisible())
            return;
        // the window system makes it active in its own time
        if (!mb->isActiveWindow() && ++waited < 25)
            return;
        waited = 0;
        shown << mb->text();
        inFront << (mb->parentWidget() == screen && mb->isActiveWindow());
        // the refusal of the NFC-e: left pending (Cancel)
        if (QAbstractButton* cancel = mb->button(QMessageBox::Cancel))
            cancel->click();
        else if (QAbstractButton* ok = mb->button(QMessageBox::Ok))
            ok->click();
        else
            mb->reject();
    });
    driver.start();
    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("10,50"));
    driver.stop();
    const QString refusal = u"ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO! VOLTE AO CADASTRO DE EMITENTE E PREENCHA-OS CORRETAMENTE!\r\n"_s
                            + nfce::EmitterWindowText({u"*CNAE"_s, u"*BAIRRO"_s});
    ASSERT_TRUE(shown.contains(refusal)) << shown.join(u'|').toStdString();
    EXPECT_EQ(inFront, QList<bool>(shown.size(), true)) << shown.join(u'|').toStdString();
    ASSERT_TRUE(screen->finalisation().pending());
    QCoreApplication::processEvents();

    // the keys are the code box's: Enter on it finishes the pending sale
    EXPECT_TRUE(screen->isActiveWindow());
    ASSERT_EQ(QApplication::focusWidget(), screen->txtcod);
    screen->finalisation().issueElectronicDocument = [](int, const QString&, const QString&, const QString&, Money) { return true; };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(screen->finalisation().pending());
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    ASSERT_EQ(QApplication::focusWidget(), screen->txtcod);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(screen->Itens->text(), QStringLiteral("1"));
}

// The MF-e's Integrador awaited at the till's activation: the wait is a box
// that says so, in front of the till and parented to it; Esc gives up and
// the time-out message comes, in front of the till as well.
TEST_F(TillSaleEnd, TheIntegratorsWaitIsABoxInFrontOfTheTillThatEscCancels)
{
    mfefakes::FakeMonitor monitor;
    monitor.in = QDir(folder()).filePath(QStringLiteral("Monitor/ENT.TXT"));
    monitor.out = QDir(folder()).filePath(QStringLiteral("Monitor/SAI.TXT"));
    monitor.folder = QDir(folder()).filePath(QStringLiteral("Monitor"));
    QDir().mkpath(monitor.folder);
    writeConfig(QStringLiteral("[MFE]\nENTRADAMONITOR=") + monitor.in + QStringLiteral("\nSAIDAMONITOR=") + monitor.out
                + QStringLiteral("\nENTRADAINTEGRADOR=") + QDir(folder()).filePath(QStringLiteral("Integrador/Input"))
                + QStringLiteral("\nSAIDAINTEGRADOR=") + QDir(folder()).filePath(QStringLiteral("Integrador/Output")) + QStringLiteral("\n"));
    const auto previousPause = mfemonitor::pause();
    mfemonitor::pause() = [&](int) { monitor.step(); };
    const auto restore = qScopeGuard([&] { mfemonitor::pause() = previousPause; });
    setParameter(QStringLiteral("ECF"), 9);   // read as 10, the MF-e
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const OnScreenBoxes onScreen;
    int asked = 0;
    screen->integratorStatus = [&] {
        ++asked;
        return QString();   // the monitor never answers
    };
    struct Seen {
        QString className, text;
        bool parentedToTill = false, active = false;
    };
    QList<Seen> seen;
    int waited = 0;
    QTimer driver;
    driver.setInterval(30);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || (!seen.isEmpty() && seen.last().text == boxText(box)))
            return;
        if (!box->isActiveWindow() && ++waited < 25)
            return;
        waited = 0;
        seen.append({QString::fromLatin1(box->metaObject()->className()), boxText(box), box->parentWidget() == screen,
                     box->isActiveWindow()});
        if (auto* mb = qobject_cast<QMessageBox*>(box))
            mb->button(QMessageBox::Cancel)->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    driver.start();
    // (the activation that follows a wait of the start-up checks nothing)
    for (int i = 0; i < 2 && seen.isEmpty(); ++i) {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(screen, &activation);
    }
    driver.stop();
    ASSERT_EQ(seen.size(), 2) << asked;
    EXPECT_EQ(seen[0].className, QStringLiteral("QDialog"));
    EXPECT_EQ(seen[0].text, TfrmOrcamento::IntegratorWaitText());
    EXPECT_TRUE(seen[0].parentedToTill);
    EXPECT_TRUE(seen[0].active);
    EXPECT_LT(asked, 20);   // Esc ended the wait before its minute
    EXPECT_EQ(seen[1].text, SaleScreenRules::IntegratorSilentText());
    EXPECT_TRUE(seen[1].parentedToTill);
    EXPECT_TRUE(seen[1].active);
}

// End to end: a pre-sale made effective by the attendance program (its
// document writer on the shared database) waits with Cupom 0, is typed at
// the till by its number, paid and finalised there once.
TEST_F(TillSaleEnd, AnAttendancePreSaleIsCollectedAndFinalisedAtTheTill)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    attendance::AttendanceState attendance;
    attendance.terminal = QStringLiteral("05");
    attendance.session = QStringLiteral("ATD1234");
    attendance.store = store;
    attendance.natureName = QStringLiteral("VENDA");
    attendance.natureCode = QStringLiteral("5102");
    attendance.salespersonCode = QStringLiteral("00001");
    attendance.figures.gross = Money::fromUnits(21);
    const auto m = [](Money v) { return v.toDb(); };
    db::exec(db(),
             QStringLiteral("INSERT INTO Orc2 (terminal, sessao, item, troca, codprd, codlin, codigopadrao, desprd, und, undped, qtd, "
                            "qtdped, PrecoPed, Subtotal, vlrtot, icms, Multiplo, tipoVenda, deletado) VALUES ('05', 'ATD1234', 1, 'S', "
                            "'000123', '000123', '000123', 'CAFE TORRADO', 'UN', 'UN', ?, ?, ?, ?, ?, ?, ?, 'VAREJO', 0)"),
             {m(Money::fromUnits(2)), m(Money::fromUnits(2)), m(Money::fromCents(1050)), m(Money::fromUnits(21)), m(Money::fromUnits(21)),
              m(Money::fromUnits(18)), m(Money::fromUnits(1))});
    attendance::WriterContext context = attendance::WriterContext::of(nucleo(), attendance);
    context.system = QStringLiteral("ATENDIMENTO");
    context.checkoutMode = 1;
    context.numbering = 1;
    const QString number = attendance::DocumentWriter(nucleo(), db(), context, attendance).Gera_Documento();
    EXPECT_EQ(value(QStringLiteral("select COALESCE(Cupom, 0) from Notven where Numnfi = ?"), {number}).toInt(), 0);
    const Money before = stock(QStringLiteral("000123"));

    key(screen, number);
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    payAtTheForm(screen, QStringLiteral("21,00"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const auto note = db::fetchOne(db(), QStringLiteral("select COALESCE(NotaAberta, 0), Cupom from Notven where Numnfi = ?"), {number});
    ASSERT_TRUE(note);
    EXPECT_EQ(note->value(0).toInt(), 0);
    EXPECT_EQ(note->value(1).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("Notven3"), number), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), before - Money::fromUnits(2));
}

// A pre-sale of two lines keyed in the attendance program, the dearer
// first, comes to the till's coupon in the order they were keyed: the
// coupon view, the cart's items and the fiscal printer's.
TEST_F(TillSaleEnd, APreSalesLinesComeInTheOrderTheyWereKeyed)
{
    setParameter(u"ECF"_s, 1);
    setParameter(u"modoCaixa"_s, 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    // keyed dearest first
    const QString number = attendancePresale(nucleo().parametro().GetIdEstoqueAcabado(), QString(),
                                             {{"000123", "CAFE TORRADO", 1, 1050}, {"001234", "QUEIJO MINAS", 1, 1000}});
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();

    key(screen, number);
    ASSERT_EQ(screen->lblAviso->text(), u"CUPOM FISCAL ABERTO"_s) << responder->texts().join(u" | "_s).toStdString();
    const QString view = screen->reLinha->toPlainText();
    EXPECT_GE(view.indexOf(u"CAFE TORRADO"_s), 0) << view.toStdString();
    EXPECT_LT(view.indexOf(u"CAFE TORRADO"_s), view.indexOf(u"QUEIJO MINAS"_s)) << view.toStdString();
    const QList<QSqlRecord> cart = db::fetchAll(db(), u"select codprd from Orc2 where sessao = ? and deletado = 0 order by item"_s,
                                                {TillSettings::instance().sessionId});
    ASSERT_EQ(cart.size(), 2);
    EXPECT_EQ(cart.at(0).value(0).toString(), u"000123"_s);
    EXPECT_EQ(cart.at(1).value(0).toString(), u"001234"_s);
    const SimulatedPrinter::State printed = screen->fiscal().printer().load();
    ASSERT_EQ(printed.items.size(), 2u);
    EXPECT_EQ(printed.items[0].description, u"CAFE TORRADO"_s);
    EXPECT_EQ(printed.items[1].description, u"QUEIJO MINAS"_s);
}

// A pre-sale made effective by the attendance program's document writer,
// brought in at the till by the ways a cashier has (the pending list's
// "Selecionar", "F8 - Recuperar Pedido" of the notes list, its number in
// the code box) in checkout mode, the till's default, and in pre-sale
// mode; paid and finalised once into that document, never read as an item
// code. A mode changed while the till runs counts at once; a sale on the
// screen refuses the pre-sale, saying why.
TEST_F(TillSaleEnd, APreSaleIsBroughtInByTheListsAndByItsNumberInBothModes)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    auto presale = [&] { return attendancePresale(store); };
    // the pending list's "Selecionar" on the chosen row
    auto fromPendingList = [&](const QString& number) {
        QTimer pick;
        pick.setInterval(20);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            if (auto* list = qobject_cast<TfrmListaPrevenda*>(QApplication::activeModalWidget())) {
                for (int r = 0; r < list->GridVendas->rowCount(); ++r)
                    if (list->GridVendas->item(r, 0)->text() == number)
                        list->GridVendas->setCurrentCell(r, 0);
                list->btnSelecionar->click();
            }
        });
        pick.start();
        screen->RunFunction(20);
        pick.stop();
    };
    // F8 on the notes list's pre-sales page
    auto fromNotesList = [&](const QString& number) { fromTheNotesList(screen, number, Qt::Key_F8); };
    auto typed = [&](const QString& number) { key(screen, QString::number(number.toInt())); };
    struct Case {
        const char* name;
        int mode;
        std::function<void(const QString&)> bring;
    } cases[] = {
        {"checkout, the pending list", 0, fromPendingList},
        {"checkout, F8 of the notes list", 0, fromNotesList},
        {"pre-sale mode, its number", 1, typed},
        {"pre-sale mode, the pending list and Enter", 1, [&](const QString& n) {
             fromPendingList(n);
             EXPECT_EQ(screen->txtcod->text(), n);
             QTest::keyClick(screen->txtcod, Qt::Key_Return);
         }},
        {"pre-sale mode, F8 of the notes list", 1, fromNotesList},
    };
    int sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the mode set while the till runs: it counts at the next sale
        setParameter(QStringLiteral("modoCaixa"), c.mode);
        const QString number = presale();
        ++sales;
        const Money before = stock(QStringLiteral("000123"));
        responder->clear();
        c.bring(number);
        ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(u'|').toStdString();
        EXPECT_FALSE(responder->texts().contains(QStringLiteral("Codigo Não Localizado!")));
        EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("21,00"));
        EXPECT_EQ(value(QStringLiteral("select NotaAberta from Notven where Numnfi = ?"), {number}).toInt(), 1);
        EXPECT_TRUE(screen->fiscal().printer().load().couponOpen);
        payAtTheForm(screen, QStringLiteral("21,00"));
        EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();
        const auto note = db::fetchOne(db(), QStringLiteral("select COALESCE(NotaAberta, 0), Cupom, NumeroNF from Notven where Numnfi = ?"),
                                       {number});
        ASSERT_TRUE(note);
        EXPECT_EQ(note->value(0).toInt(), 0);
        EXPECT_EQ(note->value(1).toInt(), 1);
        EXPECT_FALSE(note->value(2).toString().isEmpty());
        // the document itself finalised: no second sale written
        EXPECT_EQ(value(QStringLiteral("select count(*) from Notven")).toInt(), sales);
        EXPECT_EQ(rows(QStringLiteral("Notven3"), number), 1);
        EXPECT_EQ(stock(QStringLiteral("000123")), before - Money::fromUnits(2));
        EXPECT_FALSE(screen->fiscal().printer().load().couponOpen);
    }
    // back in checkout, a code is an item again
    setParameter(QStringLiteral("modoCaixa"), 0);
    key(screen, QStringLiteral("123"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where codprd = '000123'")).toInt(), 1);
    // a mode that takes no pre-sale by hand says so
    responder->yes();
    screen->RunFunction(27);
    setParameter(QStringLiteral("modoCaixa"), 3);
    const QString waiting = presale();
    responder->clear();
    fromNotesList(waiting);
    EXPECT_TRUE(responder->texts().contains(SaleScreenRules::PresaleModeText(3))) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select COALESCE(NotaAberta, 0) from Notven where Numnfi = ?"), {waiting}).toInt(), 0);
}

// A pre-sale the notes list brings in (Enter on the pre-sales page) brings
// its whole customer into the sale: the register's data, cards and terms,
// the agreement company's automatic discount, rate and authorisation, the
// agreement's due date, and the balances on the screen. The birthday is
// announced when it falls in the month the previous customer load kept:
// not at the run's first load, at the next one.
TEST_F(TillSaleEnd, APreSaleTheNotesListBringsInLoadsItsWholeCustomer)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    screen->requestAccess = [](int, int, const QString&) { return true; };
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = nucleo().GetServerDate();
    const auto m = [](Money v) { return v.toDb(); };
    // the agreement company and its member, whose birthday is this month
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000002")}, {QStringLiteral("Nomcli"), QStringLiteral("USINA SANTA RITA")},
                                           {QStringLiteral("DescAuto"), 1}, {QStringLiteral("Desconto"), m(Money::fromUnits(5))}, {QStringLiteral("PedAutorizacao"), 1},
                                           {QStringLiteral("Dtafec"), 31}, {QStringLiteral("Dtaven"), 10}, {QStringLiteral("Inativo"), 0}});
    insertRow(QStringLiteral("Clientes"),
              {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOAO DA SILVA")},
               {QStringLiteral("Codass"), QStringLiteral("0100000002")}, {QStringLiteral("Tipass"), 1}, {QStringLiteral("Limite"), m(Money::fromUnits(500))},
               {QStringLiteral("LimiteCred"), m(Money::fromUnits(800))}, {QStringLiteral("PrazoCred"), 30}, {QStringLiteral("ParcCred"), 3},
               {QStringLiteral("Codmat"), QStringLiteral("M77")}, {QStringLiteral("NumeroCartao1"), QStringLiteral("4111")},
               {QStringLiteral("ValidadeCartao1"), QStringLiteral("12/30")}, {QStringLiteral("FecConvQuinz"), 1},
               {QStringLiteral("Diaanv"), 5}, {QStringLiteral("MesAnv"), today.month()}, {QStringLiteral("AnoAnv"), 1980},
               {QStringLiteral("End1"), QStringLiteral("RUA B, 2")}, {QStringLiteral("Baidados"), QStringLiteral("CENTRO")},
               {QStringLiteral("Fon1"), QStringLiteral("1133334444")}, {QStringLiteral("Inativo"), 0}});
    auto presale = [&] { return attendancePresale(store, QStringLiteral("0100000001")); };
    // Enter on the pre-sale's row of the notes list
    auto fromNotesList = [&](const QString& number) { fromTheNotesList(screen, number, Qt::Key_Return); };
    QStringList birthdays;
    screen->finalisation().birthdayNotice = [&](const QString& name, const QString& date) { birthdays << name + QStringLiteral(" ") + date; };
    // a fresh run: no month kept by an earlier load
    currentSale().TodayParts = {0, 0, 0};
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "the second load" : "the first load");
        const QString number = presale();
        responder->clear();
        fromNotesList(number);
        ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(u'|').toStdString();
        const CurrentSale& s = currentSale();
        EXPECT_EQ(s.SaleCustomerCode, QStringLiteral("0100000001"));
        EXPECT_EQ(screen->lblCliente->text(), QStringLiteral("JOAO DA SILVA"));
        EXPECT_EQ(s.SaleCustomerCompany, QStringLiteral("USINA SANTA RITA"));
        EXPECT_EQ(s.SaleCustomerRegistration, QStringLiteral("M77"));
        EXPECT_EQ(s.SaleCustomerCardNumbers[0], QStringLiteral("4111"));
        EXPECT_EQ(s.SaleCustomerCardValidities[0], QStringLiteral("12/30"));
        EXPECT_EQ(s.SaleCustomerBirthday, (std::array<int, 3>{5, today.month(), 1980}));
        EXPECT_TRUE(s.AgreementAutoDiscount);
        EXPECT_EQ(s.AgreementDiscount, Money::fromUnits(5));
        EXPECT_TRUE(s.AgreementNeedsAuthorisation);
        EXPECT_TRUE(s.AgreementFortnightlyClosing);
        EXPECT_EQ(s.StoreCreditTerm, 30);
        EXPECT_EQ(s.StoreCreditInstalments, 3);
        EXPECT_TRUE(s.CustomerChosen);
        // closing on the 31st is never before today: the 10th of this month
        EXPECT_EQ(s.FirstDueDate, QDate(today.year(), today.month(), 10).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(screen->lblConvCliente->text(), QStringLiteral("500,00"));
        EXPECT_EQ(screen->lblCredCliente->text(), QStringLiteral("800,00"));
        EXPECT_EQ(screen->lblBonusCliente->text(), QStringLiteral("0,00"));
        EXPECT_EQ(birthdays, second ? QStringList{QStringLiteral("JOAO DA SILVA 05/") + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'))}
                                    : QStringList());
        payAtTheForm(screen, QStringLiteral("21,00"));
        ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();
        // the screen's reset leaves no balance of the last customer
        EXPECT_TRUE(screen->lblConvCliente->text().isEmpty());
    }
}

// ---------------------------------------------------------------- a whole day

// A new shop's first day at a till over the simulated printer (a Bematech),
// on the configuration make run writes: the printer's rates reach the sale
// as the printer opens, five sales with their payments and change, a coupon
// cancelled, a rate the printer lacks refused before any coupon opens, two
// restarts over coupons left open, the cash in and out, the X reading, the
// shift closed and the Z reading; the printer and the rows tell the same day.
class TillWholeDay : public TillSaleEnd {
protected:
    bool buildsItsDatabase() const override { return true; }
    void buildDatabase() override
    {
        QDir(folder()).mkpath(QStringLiteral("req"));
        QDir(folder()).mkpath(QStringLiteral("resp"));
        // make run's till: its config.ini from the template make run fills
        // (till "01", checkout mode, no printer named), on this test's
        // empty database, with the TEF manager's folders; then the updater
        // builds the database from nothing, as make run does
        const QString config = QDir(folder()).filePath(QStringLiteral("config.ini"));
        {
            QFile in(QStringLiteral(CONFIG_TEMPLATE));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            QFile out(config);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const db::Settings& s = m_db->settings();
            out.write(QString::fromUtf8(in.readAll())
                          .replace(QStringLiteral("@DATABASE@"), s.database)
                          .replace(QStringLiteral("@DATA_DIR@"), folder())
                          .toUtf8());
        }
        QList<IniEdit> edits{{QStringLiteral("TEF"), QStringLiteral("DirReq"), folder() + QStringLiteral("/req")},
                             {QStringLiteral("TEF"), QStringLiteral("DirResp"), folder() + QStringLiteral("/resp")}};
        if (m_db->settings().engine != db::Engine::SQLite) {
            const db::Settings& s = m_db->settings();
            edits << IniEdit{QStringLiteral("Conexao"), QStringLiteral("Driver"), QStringLiteral("PSQL")}
                  << IniEdit{QStringLiteral("Conexao"), QStringLiteral("Server"),
                             s.host + (s.port ? QStringLiteral(":") + QString::number(s.port) : QString())}
                  << IniEdit{QStringLiteral("Conexao"), QStringLiteral("USUARIO"), s.user}
                  << IniEdit{QStringLiteral("Conexao"), QStringLiteral("Password"),
                             testdb::passwordLine(s, folder()).section(u'=', 1).trimmed()};
        }
        WriteIniValues(config, edits);
        const testprog::Run update = testprog::run(QStringLiteral(VERSIX_PROGRAM), {QStringLiteral("--update"), QStringLiteral("--config"), config},
                                                   folder());
        ASSERT_EQ(update.exitCode, 0) << update.out.toStdString() << update.err.toStdString();
        m_updatedBuild = db::scalar(db(), QStringLiteral("select BUILD from tbVersaoSistema")).toString();
        ASSERT_FALSE(m_updatedBuild.isEmpty());
    }

    void SetUp() override
    {
        TillSaleEnd::SetUp();
        if (HasFatalFailure())
            return;
        // the build the updater wrote, which the fixture's start set to the test's
        sql(QStringLiteral("update tbVersaoSistema set BUILD = ?"), {m_updatedBuild});
        nucleo().winini().LoadConnectionKeys(QStringLiteral("config.ini"), true);
        // the programs' build is the database's the updater made
        m_previousVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(programidentity::buildVersion());
        // the Bematech printer's card payments use the manager's fixed folders, here the same
        tef::TLibTEF::SetFixedFolderDefaults(folder() + QStringLiteral("/req"), folder() + QStringLiteral("/resp"));
        setParameter(QStringLiteral("ECF"), 1);
        setParameter(QStringLiteral("modoCaixa"), 0);
        setParameter(QStringLiteral("GeralBalancaTruncarValor"), 0);
        // the instalments are keyed at the till
        setParameter(QStringLiteral("ECFinformarParcelas"), 1);
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("07")}, {QStringLiteral("NOMTIP"), QStringLiteral("CARTAO TEF")},
                                             {QStringLiteral("TipCart"), 1}, {QStringLiteral("Tef"), 1}});
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("08")}, {QStringLiteral("NOMTIP"), QStringLiteral("CARTAO POS")},
                                             {QStringLiteral("TipCart"), 1}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("007")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO TEF")},
                                             {QStringLiteral("Codtip"), QStringLiteral("07")}, {QStringLiteral("QTDPRC"), 1},
                                             {QStringLiteral("NUMDIA"), 30}});
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("008")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO 3X")},
                                             {QStringLiteral("Codtip"), QStringLiteral("08")}, {QStringLiteral("QTDPRC"), 3},
                                             {QStringLiteral("NUMDIA"), 30}});
        const QString store = nucleo().parametro().GetIdEstoqueAcabado();
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("00") + store}, {QStringLiteral("Nomfan"), QStringLiteral("LOJA")}});
        registerProduct(db(), QStringLiteral("000123"), QStringLiteral("CAFE TORRADO"), Money::fromCents(1050), store);
        registerProduct(db(), QStringLiteral("001234"), QStringLiteral("QUEIJO MINAS"), Money::fromUnits(10), store);
        // a rate no printer of the shop holds
        registerProduct(db(), QStringLiteral("000777"), QStringLiteral("DOCE DE LEITE"), Money::fromUnits(8), store, Money::fromUnits(4));
        sql(QStringLiteral("update Estoq set Atual = ? where Codloj = ?"), {Money::fromUnits(50).toDb(), store});
    }

    // The till started as pontalvo starts it, its dialogs answered.
    TfrmOrcamento* start()
    {
        TfrmOrcamento* screen = showSaleScreen();
        if (!screen)
            return nullptr;
        screen->requestAccess = [](int, int, const QString&) { return true; };
        screen->finalisation().pause = [this](int) {
            // another session's claim: counted, and let go so the test goes on
            ++m_waits;
            sql(QStringLiteral("update tbFinalizacaoTerminal set Sessao = null, Inicio = null"));
        };
        return screen;
    }
    // The program killed: nothing of it ends its session; the printer keeps
    // what it holds.
    void kill()
    {
        sql(QStringLiteral("update tbSessaoTerminal set Processo = ? where Sessao = ?"),
            {QStringLiteral("gone:999999999:1"), TillSettings::instance().sessionId});
        m_host->setScreen(nullptr);
        m_startup.reset();
        TillSettings::instance() = TillSettings();
    }
    // The payment function with the payment form answered: the operation
    // typed, the value (empty: what is left to pay), Enter through the boxes.
    void pay(TfrmOrcamento* screen, const QString& operation, const QString& amount, const QString& instalments = QString())
    {
        tilldriving::pay(screen, folder(), operation, amount, instalments);
    }
    // The fiscal menu (function 9) with its buttons clicked by clicks.
    void fiscalMenu(TfrmOrcamento* screen, const std::function<void(TFrmFuncoes&)>& clicks) { tilldriving::fiscalMenu(screen, clicks); }
    // The change-fund dialog answered with the amount.
    void fundAmount(const QString& amount) { tilldriving::answerFund(m_driver, amount); }
    int shownCount(const QString& text) { return int(responder->texts().count(text)); }
    Money sum(const QString& sqlText) { return Money::fromDb(value(sqlText)); }

    void TearDown() override
    {
        tef::TLibTEF::SetFixedFolderDefaults(QString(), QString());
        TillSaleEnd::TearDown();
        QCoreApplication::setApplicationVersion(m_previousVersion);
    }

    int m_waits = 0;
    QString m_previousVersion;
    QString m_updatedBuild;
};

TEST_F(TillWholeDay, AFreshShopSellsRecoversItsCouponsAndClosesTheDay)
{
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    TfrmOrcamento* screen = start();
    ASSERT_TRUE(screen);
    // the printer of the run started last
    auto printer = [&screen]() -> SimulatedPrinter& { return screen->fiscal().printer(); };
    // the first cash day: the shift with its float, the printer's ICMS rates
    // in the local rate table with the codes the driver sells them with
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa where Horfch is null")).toInt(), 1);
    EXPECT_TRUE(m_waitOverDialogs.isEmpty()) << m_waitOverDialogs.join(u',').toStdString();
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    // and the substitution's "F" for the items without a rate of their own
    EXPECT_EQ(db::scalar(local, QStringLiteral("select count(*) from Aliquota")).toInt(), 5);
    EXPECT_EQ(db::scalar(local, QStringLiteral("select Aliq from Aliquota where Icms = ?"), {Money().toDb()}).toString(),
              QStringLiteral("F"));
    EXPECT_EQ(db::scalar(local, QStringLiteral("select Aliq from Aliquota where Icms = ?"), {Money::fromUnits(18).toDb()}).toString(),
              QStringLiteral("01"));
    // a workstation whose sale CFOP is missing (a new one has 5102)
    sql(QStringLiteral("update tbParametroSistema set checkoutCFOP = NULL"));
    const QString cfop = SaleScreenRules::InvalidSaleCfopText(nucleo().parametro().GetCheckoutCFOP());

    // 1. two items paid with 30,00 in cash: the change shown, then the screen cleared
    key(screen, QStringLiteral("123"));
    key(screen, QStringLiteral("1234"));
    ASSERT_EQ(screen->TotalCupom->text(), QStringLiteral("20,50")) << responder->texts().join(u'|').toStdString();
    responder->clear();
    pay(screen, QStringLiteral("1"), QStringLiteral("30,00"));
    EXPECT_EQ(shownCount(noteitems::TfrmTroco::SaleChangeText(Money::fromUnits(30), Money::fromCents(950))), 1)
        << responder->texts().join(u'|').toStdString();
    // the change drawn large, in the box's own caption
    for (const Prompt& p : responder->shown())
        if (p.text == noteitems::TfrmTroco::SaleChangeText(Money::fromUnits(30), Money::fromCents(950))) {
            EXPECT_EQ(p.fontSize, noteitems::TfrmTroco::ChangeFontSize());
            EXPECT_EQ(p.caption, noteitems::TfrmTroco::Caption());
        }
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    // no CFOP of sale: told once per sale, before its payment
    EXPECT_EQ(shownCount(cfop), 1);
    EXPECT_LT(responder->texts().indexOf(cfop),
              responder->texts().indexOf(noteitems::TfrmTroco::SaleChangeText(Money::fromUnits(30), Money::fromCents(950))));
    // the fiscal menu answers after a sale: the coupon is closed on the printer
    EXPECT_FALSE(screen->fiscal().context().couponOpen);
    EXPECT_FALSE(printer().load().couponOpen);

    // 2. one item, 20,00 in cash
    key(screen, QStringLiteral("123"));
    responder->clear();
    pay(screen, QStringLiteral("1"), QStringLiteral("20,00"));
    EXPECT_EQ(shownCount(noteitems::TfrmTroco::SaleChangeText(Money::fromUnits(20), Money::fromCents(950))), 1)
        << responder->texts().join(u'|').toStdString();

    // 3. a card through the TEF manager
    {
        TefManagerPeer peer(folder() + QStringLiteral("/req"), folder() + QStringLiteral("/resp"));
        key(screen, QStringLiteral("1234"));
        const QString coupon = QString::number(printer().load().couponNumber).rightJustified(6, u'0');
        pay(screen, QStringLiteral("7"), QString());
        EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();
        EXPECT_TRUE(peer.kinds().contains(QStringLiteral("CRT"))) << peer.kinds().join(u',').toStdString();
        // on the Bematech printer the request is numbered by the open coupon
        ASSERT_FALSE(peer.requests().isEmpty());
        EXPECT_TRUE(peer.requests().first().contains(QStringLiteral("002-000 = ") + coupon + QStringLiteral("\r\n")))
            << peer.requests().first().toStdString();
    }

    // 4. two items on a card in three instalments
    key(screen, QStringLiteral("123"));
    key(screen, QStringLiteral("123"));
    responder->clear();
    pay(screen, QStringLiteral("8"), QString(), QStringLiteral("3"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();

    // 5. a coupon cancelled with its items keyed
    key(screen, QStringLiteral("1234"));
    key(screen, QStringLiteral("123"));
    ASSERT_TRUE(printer().load().couponOpen);
    responder->yes();
    screen->RunFunction(27);
    EXPECT_FALSE(printer().load().couponOpen);
    EXPECT_TRUE(printer().load().lastCouponCancelled);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));

    // 6. a rate the printer lacks: refused before the coupon opens, naming
    // the rate and where it is registered
    const int coupons = printer().load().couponCounter;
    responder->clear();
    key(screen, QStringLiteral("777"));
    const QString refusal = responder->texts().join(u'|');
    EXPECT_TRUE(refusal.contains(QStringLiteral("ALÍQUOTA: 4%"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(TillFiscal::RateRegistrationText())) << refusal.toStdString();
    EXPECT_FALSE(printer().load().couponOpen);
    EXPECT_EQ(printer().load().couponCounter, coupons);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));

    // 7. the program killed with an item on the coupon, in the middle of its
    // finalisation: the restart offers the coupon with its lines, takes the
    // dead session's claim and payment over, and the sale goes at once
    key(screen, QStringLiteral("123"));
    const QString dead = TillSettings::instance().sessionId;
    const QString terminal = TillSettings::instance().terminal;
    sql(QStringLiteral("insert into tbFinalizacaoTerminal (Terminal, Sessao, Inicio) values (?, ?, ?) on conflict (Terminal) do update set "
                       "Sessao = excluded.Sessao, Inicio = excluded.Inicio"),
        {terminal, dead, QDateTime::currentDateTime()});
    insertRow(QStringLiteral("tbPagamento"), {{QStringLiteral("idTerminal"), terminal}, {QStringLiteral("idSessao"), dead},
                                              {QStringLiteral("Item"), 1}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                              {QStringLiteral("Vlrpag"), Money::fromCents(1050).toDb()}});
    kill();
    responder->clear();
    screen = start();
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownCount(SaleScreenRules::ContinueCouponText()), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("10,50"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFinalizacaoTerminal where Sessao is not null")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = ?"), {dead}).toInt(), 0);
    pay(screen, QStringLiteral("1"), QStringLiteral("10,50"));
    EXPECT_EQ(m_waits, 0);
    EXPECT_EQ(shownCount(SaleFinalisation::OtherSessionText()), 0);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();

    // 8. a power cut between the coupon's opening and its first item: the
    // restart offers to cancel the empty coupon the printer holds; declined,
    // the fiscal menu's cancellation (F9) finds it on the printer although
    // the screen shows no coupon
    EXPECT_EQ(printer().openCoupon(), SimulatedPrinter::Error::None);
    kill();
    responder->clear();
    responder->no();
    screen = start();
    ASSERT_TRUE(screen);
    EXPECT_EQ(shownCount(SaleScreenRules::StrayCouponText()), 1) << responder->texts().join(u'|').toStdString();
    EXPECT_TRUE(printer().load().couponOpen);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));
    fiscalMenu(screen, [this](TFrmFuncoes& menu) {
        responder->yes();
        menu.button(QStringLiteral("Cancelar Cupom fiscal"))->click();
    });
    EXPECT_FALSE(printer().load().couponOpen);
    EXPECT_TRUE(printer().load().lastCouponCancelled);
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL"));

    // 9. the cash in and out, the X reading, from the fiscal menu
    fundAmount(QStringLiteral("30,00"));
    fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(QStringLiteral("Suprimento de Caixa"))->click(); });
    fundAmount(QStringLiteral("20,00"));
    fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(QStringLiteral("Sangria"))->click(); });
    m_driver.stop();
    responder->clear();
    fiscalMenu(screen, [this](TFrmFuncoes& menu) {
        responder->yes();
        menu.button(QStringLiteral("Leitura X"))->click();
    });
    EXPECT_TRUE(screen->fiscal().printer().load().printed.contains(QStringLiteral("LEITURA X"))) << responder->texts().join(u'|').toStdString();

    // 10. the shift closed from the menu: the program goes on, no operator
    // on the screen
    fundAmount(QStringLiteral("0,00"));
    fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(QStringLiteral("Encerrar Turno"))->click(); });
    m_driver.stop();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa where Horfch is null")).toInt(), 0);
    EXPECT_TRUE(responder->texts().join(u'|').contains(QStringLiteral("O caixa foi encerrado com sucesso!")));
    EXPECT_FALSE(nucleo().TerminationRequested());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->lblUsuario->text().isEmpty());

    // 11. the Z read in the same sitting from the menu's button, its date
    // question answered
    const zdialogs::Windows readings = installReadingWindows([](QDialog& d) {
        if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d))
            z->btnOk->click();
    });
    responder->clear();
    fiscalMenu(screen, [this](TFrmFuncoes& menu) {
        responder->yes();
        menu.button(QStringLiteral("Encerrar Dia (Redução Z)"))->click();
    });
    zdialogs::install(readings);
    EXPECT_FALSE(responder->texts().contains(FiscalMenuRules::OperatorOpenText())) << responder->texts().join(u'|').toStdString();
    EXPECT_FALSE(responder->texts().contains(FiscalMenuRules::PrinterFaultText())) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA ENCERRADO"));

    // the day's rows and the printer's
    const Money day = Money::fromCents(2050 + 1050 + 1000 + 2100 + 1050);
    // the printer's gross sale counts the cancelled coupon's 20,50 too
    const Money gross = day + Money::fromCents(1000 + 1050);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where Cupom = 1 and coalesce(Cancelado, 0) = 0")).toInt(), 5);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven where coalesce(NumeroNF, '') = ''")).toInt(), 0);
    EXPECT_EQ(sum(QStringLiteral("select sum(Vlrnfi) from Notven")), day);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Iteven")).toInt(), 7);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3")).toInt(), 5);
    EXPECT_EQ(sum(QStringLiteral("select sum(Vlrpag - coalesce(Troco, 0)) from Notven3")), day);
    EXPECT_EQ(sum(QStringLiteral("select sum(Troco) from Notven3 where Codope = '001'")), Money::fromUnits(19));
    EXPECT_EQ(value(QStringLiteral("select Qtdprc from Notven3 where Codope = '008'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Codope = '007'")).toInt(), 1);
    EXPECT_EQ(stock(QStringLiteral("000123")), Money::fromUnits(45));
    EXPECT_EQ(stock(QStringLiteral("001234")), Money::fromUnits(48));
    EXPECT_EQ(stock(QStringLiteral("000777")), Money::fromUnits(50));
    EXPECT_EQ(sum(QStringLiteral("select sum(Valor) from tbMovCaixaLoja where Tipmov = 'E'")), Money::fromUnits(80));
    EXPECT_EQ(sum(QStringLiteral("select sum(Valor) from tbMovCaixaLoja where Tipmov = 'S'")), Money::fromUnits(20));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2")).toInt(), 0);
    const SimulatedPrinter::State z = screen->fiscal().printer().load();
    EXPECT_FALSE(z.couponOpen);
    ASSERT_EQ(z.reductions.size(), 1u);
    EXPECT_EQ(z.reductions[0].gross, gross);
    EXPECT_EQ(z.reductions[0].totals.cancellations, Money::fromCents(2050));
    EXPECT_EQ(z.grandTotal, gross);
    // the Z kept with the printer's counters and the printer's time of it
    const auto kept = db::fetchOne(db(), QStringLiteral("select CRZ, CRO, COO, GrandeTotal, DataReducao, DataMovimento, NumeroSerie, Caixa "
                                                        "from tbReducaoZ where Codloj = ?"),
                                   {store});
    ASSERT_TRUE(kept) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(kept->value(0).toInt(), 1);
    EXPECT_EQ(kept->value(1).toInt(), z.restartCounter);
    EXPECT_EQ(kept->value(2).toInt(), z.couponCounter);
    EXPECT_EQ(Money::fromDb(kept->value(3)), gross);
    EXPECT_EQ(db::toDateTime(kept->value(4)), QDateTime(z.lastZ.date(), QTime(z.lastZ.time().hour(), z.lastZ.time().minute(),
                                                                                  z.lastZ.time().second())));
    EXPECT_EQ(db::toDate(kept->value(5)), z.reductions[0].movementDate);
    EXPECT_EQ(kept->value(6).toString(), z.serial);
    EXPECT_EQ(kept->value(7).toString(), nucleo().parametro().GetCaixa());

    // the month's files follow from the day: the Sintegra file's 60M with
    // the Z's counters and its 60A, the EFD's C400, C405 and C490, read at
    // their layouts' positions
    sql(QStringLiteral("update Empresas set Razsoc = 'LOJA DO DIA LTDA', CodCgc = '44555666000181', InsEst = '041234567', "
                       "NomeMunic = 'MANAUS', NomeUf = 'AM', idEstado = '13', idCidade = '02603', EndCom = 'RUA A', Numero = '10', "
                       "Bairro = 'CENTRO', CodCep = '69010001' where Codemp = ?"),
        {QStringLiteral("00") + store});
    const QDate movement = z.reductions[0].movementDate;
    const QDate monthStart(movement.year(), movement.month(), 1), monthEnd = monthStart.addMonths(1).addDays(-1);
    {
        sintegra::SalesExportRequest rq;
        rq.from = monthStart;
        rq.to = monthEnd;
        rq.store = store;
        rq.serial = z.serial;
        rq.printerOrder = 1;
        rq.counters = [&](const QDate& d, const QString& till) { return sintegra::ReadPrinterDay(db(), store, till, d); };
        const QString path = QDir(folder()).filePath(QStringLiteral("Sintegra.txt"));
        ASSERT_NO_THROW(sintegra::WriteSalesFile(db(), rq, path));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QString date = movement.toString(QStringLiteral("yyyyMMdd"));
        QStringList m60, a60;
        for (const QString& l : lines) {
            EXPECT_EQ(l.size(), 126) << l.toStdString();
            if (l.startsWith(QStringLiteral("60M") + date))
                m60 << l;
            if (l.startsWith(QStringLiteral("60A") + date))
                a60 << l;
        }
        ASSERT_EQ(m60.size(), 1);
        const QString& m = m60.first();
        EXPECT_EQ(m.mid(11, 20), z.serial.leftJustified(20));   // serial 12-31
        EXPECT_EQ(m.mid(31, 3), QStringLiteral("001"));          // order 32-34
        EXPECT_EQ(m.mid(34, 2), QStringLiteral("2D"));           // model 35-36
        EXPECT_EQ(m.mid(42, 6), QString::number(z.couponCounter).rightJustified(6, u'0'));   // last COO 43-48
        EXPECT_EQ(m.mid(48, 6), QStringLiteral("000001"));       // CRZ 49-54
        EXPECT_EQ(m.mid(54, 3), QString::number(z.restartCounter).rightJustified(3, u'0'));  // CRO 55-57
        EXPECT_EQ(m.mid(57, 16), QString::number(gross.cents()).rightJustified(16, u'0'));   // gross sales 58-73
        EXPECT_EQ(m.mid(73, 16), QString::number(z.grandTotal.cents()).rightJustified(16, u'0'));   // GT 74-89
        Money situations;
        for (const QString& a : a60) {
            EXPECT_EQ(a.mid(11, 20), z.serial.leftJustified(20));
            situations += Money::fromCents(a.mid(35, 12).toLongLong());   // value 36-47
        }
        EXPECT_FALSE(a60.isEmpty());
        // the 18 % of the day and its "CANC"
        EXPECT_EQ(situations, gross);
    }
    {
        // the fresh shop's register is incomplete (no accountant): block 0's
        // messages are not this day's subject, its block C is
        livrofixtest::WriteMonthsEfd(db(), store, monthStart, monthEnd, folder());
        QFile f(QDir(folder()).filePath(QStringLiteral("SPED.TXT")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QMap<QString, QList<QStringList>> records;
        for (const QString& l : QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList fields = l.split(u'|');
            if (fields.size() > 2)
                records[fields.at(1)] << fields;
        }
        // C400: REG, COD_MOD, ECF_MOD, ECF_FAB, ECF_CX
        ASSERT_EQ(records.value(QStringLiteral("C400")).size(), 1);
        const QStringList c400 = records.value(QStringLiteral("C400")).first();
        ASSERT_EQ(c400.size(), 5 + 2);
        EXPECT_EQ(c400.at(2), QStringLiteral("2D"));
        EXPECT_EQ(c400.at(3), QStringLiteral("BEMATECH"));
        EXPECT_EQ(c400.at(4), z.serial);
        EXPECT_EQ(c400.at(5).toInt(), nucleo().parametro().GetCaixa().toInt());
        // C405: REG, DT_DOC, CRO, CRZ, NUM_COO_FIN, GT_FIN, VL_BRT
        ASSERT_EQ(records.value(QStringLiteral("C405")).size(), 1);
        const QStringList c405 = records.value(QStringLiteral("C405")).first();
        ASSERT_EQ(c405.size(), 7 + 2);
        EXPECT_EQ(c405.at(2), movement.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(c405.at(3).toInt(), z.restartCounter);
        EXPECT_EQ(c405.at(4).toInt(), 1);
        EXPECT_EQ(c405.at(5).toInt(), z.couponCounter);
        EXPECT_EQ(c405.at(6), QStringLiteral("93,00"));
        EXPECT_EQ(c405.at(7), QStringLiteral("93,00"));
        // C490: REG, CST_ICMS, CFOP, ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, COD_OBS;
        // the day's 18 % on 52,50 and 20,00, and the period's debits in E110
        Money operations, icms;
        for (const QStringList& c490 : records.value(QStringLiteral("C490"))) {
            ASSERT_EQ(c490.size(), 8 + 2);
            operations += Money::parse(c490.at(5)).value_or(Money());
            icms += Money::parse(c490.at(7)).value_or(Money());
        }
        EXPECT_EQ(operations, day);
        EXPECT_EQ(icms, Money::fromCents(5 * 189 + 2 * 180));
        ASSERT_EQ(records.value(QStringLiteral("E110")).size(), 1);
        EXPECT_EQ(Money::parse(records.value(QStringLiteral("E110")).first().at(2)).value_or(Money()), icms);
    }

    // 12. no sale after the Z: no operator on shift in this sitting; after a
    // restart the same day, the shift opened again, the printer's closed day
    // said in its own words and no coupon opened
    const int couponsAtZ = z.couponCounter;
    responder->clear();
    key(screen, QStringLiteral("123"));
    EXPECT_FALSE(printer().load().couponOpen);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2")).toInt(), 0);
    kill();
    responder->clear();
    screen = start();
    ASSERT_TRUE(screen);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogOperadorCaixa where Horfch is null")).toInt(), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    const auto closedDay = [&] {
        for (const QString& t : responder->texts())
            if (t.contains(QStringLiteral("ECF COM MOVIMENTAÇÃO DE VENDAS ENCERRADA")) && t.contains(today))
                return true;
        return false;
    };
    EXPECT_TRUE(closedDay()) << responder->texts().join(u'|').toStdString();
    responder->clear();
    key(screen, QStringLiteral("123"));
    EXPECT_TRUE(closedDay()) << responder->texts().join(u'|').toStdString();
    EXPECT_FALSE(responder->texts().join(u'|').contains(QStringLiteral("Erro de Execução de Função com o ECF")));
    EXPECT_FALSE(printer().load().couponOpen);
    EXPECT_EQ(printer().load().couponCounter, couponsAtZ);

    // 13. the next day (the printer's clock and the till's a day on): the
    // restart sells, the printer's new movement day opened by its first coupon
    kill();
    TillClock::set(QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    const auto clockBack = qScopeGuard([] { TillClock::reset(); });
    responder->clear();
    screen = start();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(closedDay()) << responder->texts().join(u'|').toStdString();
    key(screen, QStringLiteral("123"));
    ASSERT_TRUE(printer().load().couponOpen) << responder->texts().join(u'|').toStdString();
    pay(screen, QStringLiteral("1"), QStringLiteral("10,50"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(u'|').toStdString();
    const SimulatedPrinter::State next = printer().load();
    EXPECT_EQ(next.movementDate, QDate::currentDate().addDays(1));
    EXPECT_EQ(next.couponCounter, couponsAtZ + 1);
    EXPECT_EQ(next.reductions.size(), 1u);
}

// ---------------------------------------------------------------- a fiscal day's files

// A day sold at the till on the simulated fiscal printer, through the sale
// screen, its finalisation and its fiscal menu, closed with the Z; then the
// month's EFD file through livrofix's window and the Sintegra file through
// the notes list's F9, each read at its layout's positions and checked
// against the printer's own Z figures.
class TillFiscalDay : public TillWholeDay {
protected:
    void SetUp() override
    {
        TillWholeDay::SetUp();
        if (HasFatalFailure())
            return;
        m_store = nucleo().parametro().GetIdEstoqueAcabado();
        setParameter(QStringLiteral("GeralDescontoValorMaximo"), 50);
        registerProduct(db(), QStringLiteral("200001"), QStringLiteral("CAFE"), Money::fromCents(1590), m_store);
        registerProduct(db(), QStringLiteral("200002"), QStringLiteral("ACUCAR"), Money::fromCents(450), m_store, Money::fromUnits(7));
        registerProduct(db(), QStringLiteral("200003"), QStringLiteral("SABAO"), Money::fromUnits(10), m_store, Money::fromUnits(12));
        // under tax substitution: no ICMS of its own at the sale
        registerProduct(db(), QStringLiteral("200004"), QStringLiteral("REFRIGERANTE"), Money::fromUnits(5), m_store, Money(),
                        QStringLiteral("60"));
        sql(QStringLiteral("update Estoq set Atual = ? where Codloj = ?"), {Money::fromUnits(50).toDb(), m_store});
        sql(QStringLiteral("update Empresas set Razsoc = 'LOJA DO DIA LTDA', CodCgc = '44555666000181', InsEst = '041234567', "
                           "NomeMunic = 'MANAUS', NomeUf = 'AM', idEstado = '13', idCidade = '02603', EndCom = 'RUA A', "
                           "Numero = '10', Bairro = 'CENTRO', CodCep = '69010001' where Codemp = ?"),
            {QStringLiteral("00") + m_store});
        m_month = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    }

    // An item keyed in the code box, with its quantity before "*".
    void item(TfrmOrcamento* screen, const QString& code, int quantity = 1)
    {
        screen->txtcod->setFocus();
        if (quantity != 1) {
            QTest::keyClicks(screen->txtcod, QString::number(quantity));
            QTest::keyClick(screen->txtcod, Qt::Key_Asterisk);
        }
        QTest::keyClicks(screen->txtcod, code);
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
    }
    void couponDiscount(TfrmOrcamento* screen, const QString& discount, const QString& increase = QString())
    {
        tilldriving::couponDiscount(screen, discount, increase);
    }
    void itemFunction(TfrmOrcamento* screen, int function, const QString& answer) { tilldriving::itemFunction(screen, function, answer); }
    // Function 27: the coupon on the printer cancelled.
    void cancelCoupon(TfrmOrcamento* screen)
    {
        responder->yes();
        screen->RunFunction(27);
    }
    // The shift closed and the Z read from the fiscal menu.
    void closeDay(TfrmOrcamento* screen)
    {
        fundAmount(QStringLiteral("0,00"));
        fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(QStringLiteral("Encerrar Turno"))->click(); });
        m_driver.stop();
        const zdialogs::Windows readings = installReadingWindows([](QDialog& d) {
            if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d))
                z->btnOk->click();
        });
        fiscalMenu(screen, [this](TFrmFuncoes& menu) {
            responder->yes();
            menu.button(QStringLiteral("Encerrar Dia (Redução Z)"))->click();
        });
        zdialogs::install(readings);
    }

    // The month's EFD file written by livrofix's window (write-as-fed, block
    // by block, closed by block 9) at path, its records by register; empty
    // when the window refused it.
    QMap<QString, QList<QStringList>> spedFile(const QString& path)
    {
        spedappui::TfrmSpedFiscal w;
        spedapp::LivrofixSettings settings;
        settings.store = m_store;
        w.StartWith(db(), settings);
        livrofixtest::typePeriodAndFile(w, m_month, m_month.addMonths(1).addDays(-1), path);
        // block by block, as the user presses them by keys; a refusal stops there
        for (const char* name : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1", "btnB_9"}) {
            const qsizetype said = responder->shown().size();
            if (!livrofixtest::press(w, name))
                return {};
            if (responder->shown().size() > said && responder->shown().last().icon == Prompt::Icon::Error)
                return {};
        }
        QMap<QString, QList<QStringList>> records;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return records;
        const QByteArray bytes = f.readAll();
        // the whole file read against the published layout
        efdtest::expectStructure(bytes);
        for (const QString& l : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList fields = l.split(u'|');
            if (fields.size() > 2)
                records[fields.at(1)] << fields;
        }
        return records;
    }
    // The month's Sintegra file of the back office's notes list (F9) at path,
    // its lines.
    QStringList sintegraFile(const QString& path)
    {
        TfrmListaNotas list(nucleo());
        list.chooseSintegraFile = [&] { return path; };
        list.openFile = [](const QString&) {};
        list.edDataIni->setDate(m_month);
        list.edDataFim->setDate(m_month.addMonths(1).addDays(-1));
        list.edLoja->setText(m_store);
        list.WriteSintegra();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static Money amount(const QString& text) { return Money::parse(text).value_or(Money::fromUnits(-999999)); }
    // The day's totals of the printer's last Z.
    struct Figures {
        Money gross, cancellations, discounts, increases, substitution;
        std::map<int, Money> byRate;
    };
    static void expectZ(const SimulatedPrinter::State& printer, const Figures& f)
    {
        ASSERT_EQ(printer.reductions.size(), 1u);
        const SimulatedPrinter::DayTotals& t = printer.reductions.back().totals;
        EXPECT_EQ(t.gross, f.gross);
        EXPECT_EQ(t.cancellations, f.cancellations);
        EXPECT_EQ(t.discounts, f.discounts);
        EXPECT_EQ(t.increases, f.increases);
        EXPECT_EQ(t.substitution, f.substitution);
        EXPECT_EQ(t.byRate, f.byRate);
        EXPECT_EQ(printer.grandTotal, f.gross);
    }
    // The C490 lines' CST, CFOP, rate, operation, base and ICMS, sorted.
    static QStringList analytic(const QMap<QString, QList<QStringList>>& efd)
    {
        QStringList out;
        for (const QStringList& r : efd.value(QStringLiteral("C490")))
            out << r.mid(2, 6).join(u'|');
        out.sort();
        return out;
    }
    static Money cents(const QString& digits) { return Money::fromCents(digits.toLongLong()); }

    // Every identity of the day's records against the printer's own Z:
    // C405's gross sale and counters, C420 the totalisers, the C490 of each
    // rate its totaliser and all of them the net sale, E110 their ICMS; the
    // Sintegra 60M and 60A the same figures with the printer's serial.
    void expectFilesAgreeWithTheZ(const SimulatedPrinter::State& printer, const QMap<QString, QList<QStringList>>& efd,
                                  const QStringList& sintegra)
    {
        ASSERT_FALSE(printer.reductions.empty());
        const SimulatedPrinter::Reduction& z = printer.reductions.back();
        const SimulatedPrinter::DayTotals& t = z.totals;
        Money partials = t.substitution + t.exempt + t.notTaxed;
        for (const auto& [position, total] : t.byRate)
            partials += total;
        // the printer's own arithmetic
        EXPECT_EQ(t.gross - t.cancellations - t.discounts + t.increases, partials);

        // C400 the printer, C405 its day
        ASSERT_EQ(efd.value(QStringLiteral("C400")).size(), 1);
        EXPECT_EQ(efd.value(QStringLiteral("C400")).first().at(4), printer.serial);
        ASSERT_EQ(efd.value(QStringLiteral("C405")).size(), 1);
        const QStringList c405 = efd.value(QStringLiteral("C405")).first();
        EXPECT_EQ(c405.at(2), z.movementDate.toString(QStringLiteral("ddMMyyyy")));
        EXPECT_EQ(c405.at(3).toInt(), z.restarts);
        EXPECT_EQ(c405.at(4).toInt(), z.counter);
        EXPECT_EQ(c405.at(5).toInt(), z.lastCoupon);
        EXPECT_EQ(amount(c405.at(6)), z.grandTotal);
        EXPECT_EQ(amount(c405.at(7)), t.gross);
        // C420: the printer's totalisers that hold a value
        QMap<QString, Money> expected, written;
        for (const auto& [position, total] : t.byRate)
            for (const SimulatedPrinter::Rate& r : printer.rates)
                if (r.index == position && total.isPositive())
                    expected[QString::number(position).rightJustified(2, u'0') + r.kind
                             + QString::number(r.percent.cents()).rightJustified(4, u'0')] = total;
        const std::pair<const char*, Money> others[] = {{"F1", t.substitution}, {"I1", t.exempt},   {"N1", t.notTaxed},
                                                        {"DT", t.discounts},    {"AT", t.increases}, {"Can-T", t.cancellations}};
        for (const auto& [code, value] : others)
            if (value.isPositive())
                expected[QString::fromLatin1(code)] = value;
        for (const QStringList& c420 : efd.value(QStringLiteral("C420")))
            written[c420.at(2)] = amount(c420.at(3));
        EXPECT_EQ(written, expected);
        // C490: all of them the net sale, each rate its totaliser, the
        // substitution's its own; E110 their ICMS
        Money operations, icms, substitution;
        QMap<QString, Money> byRate;
        for (const QStringList& c490 : efd.value(QStringLiteral("C490"))) {
            operations += amount(c490.at(5));
            icms += amount(c490.at(7));
            if (c490.at(2).endsWith(QStringLiteral("60")))
                substitution += amount(c490.at(5));
            else
                byRate[c490.at(4)] += amount(c490.at(5));
        }
        EXPECT_EQ(operations, t.gross - t.cancellations - t.discounts + t.increases);
        EXPECT_EQ(substitution, t.substitution);
        QMap<QString, Money> rateTotals;
        for (const auto& [position, total] : t.byRate)
            for (const SimulatedPrinter::Rate& r : printer.rates)
                if (r.index == position && total.isPositive())
                    rateTotals[r.percent.format(u"0.00")] += total;
        EXPECT_EQ(byRate, rateTotals);
        ASSERT_EQ(efd.value(QStringLiteral("E110")).size(), 1);
        EXPECT_EQ(amount(efd.value(QStringLiteral("E110")).first().at(2)), icms);

        // the Sintegra day: 60M with the printer's serial, CRZ, CRO, gross
        // sale and GT; its 60A the totalisers, the cancellations and the
        // discounts
        const QString date = z.movementDate.toString(QStringLiteral("yyyyMMdd"));
        QStringList m60;
        QMap<QString, Money> a60;
        for (const QString& l : sintegra) {
            EXPECT_EQ(l.size(), 126) << l.toStdString();
            if (l.startsWith(QStringLiteral("60M") + date))
                m60 << l;
            if (l.startsWith(QStringLiteral("60A") + date)) {
                EXPECT_EQ(l.mid(11, 20), printer.serial.leftJustified(20));
                a60[l.mid(31, 4).trimmed()] += cents(l.mid(35, 12));
            }
        }
        ASSERT_EQ(m60.size(), 1) << sintegra.join(u'\n').toStdString();
        const QString& m = m60.first();
        EXPECT_EQ(m.mid(11, 20), printer.serial.leftJustified(20));
        EXPECT_EQ(m.mid(48, 6).toInt(), z.counter);
        EXPECT_EQ(m.mid(54, 3).toInt(), z.restarts);
        EXPECT_EQ(m.mid(42, 6).toInt(), z.lastCoupon);
        EXPECT_EQ(cents(m.mid(57, 16)), t.gross);
        EXPECT_EQ(cents(m.mid(73, 16)), z.grandTotal);
        QMap<QString, Money> situations;
        for (const auto& [position, total] : t.byRate)
            for (const SimulatedPrinter::Rate& r : printer.rates)
                if (r.index == position && total.isPositive())
                    situations[QString::number(r.percent.cents()).rightJustified(4, u'0')] = total;
        const std::pair<const char*, Money> codes[] = {
            {"F", t.substitution}, {"I", t.exempt}, {"N", t.notTaxed}, {"CANC", t.cancellations}, {"DESC", t.discounts}};
        for (const auto& [code, value] : codes)
            if (value.isPositive())
                situations[QString::fromLatin1(code)] = value;
        EXPECT_EQ(a60, situations);

        // the day's items (60D by product, 60I by coupon line) and the
        // month's (60R, the day alone in it) add up, situation by situation,
        // to the printer's totalisers: their value the net, their base the
        // net of the taxed ones; 60D and 60I carry the printer's serial
        QMap<QString, Money> totalisers = situations, taxed;
        totalisers.remove(QStringLiteral("CANC"));
        totalisers.remove(QStringLiteral("DESC"));
        for (auto it = totalisers.cbegin(); it != totalisers.cend(); ++it)
            if (it.key().front().isDigit())
                taxed[it.key()] = it.value();
        QMap<QString, Money> d60, d60base, i60base, r60, r60base;
        Money d60icms, i60icms;
        const QString month = z.movementDate.toString(QStringLiteral("MMyyyy"));
        for (const QString& l : sintegra) {
            if (l.startsWith(QStringLiteral("60D") + date)) {
                EXPECT_EQ(l.mid(11, 20), printer.serial.leftJustified(20));
                d60[l.mid(90, 4).trimmed()] += cents(l.mid(58, 16));
                if (const Money base = cents(l.mid(74, 16)); base.isPositive())
                    d60base[l.mid(90, 4).trimmed()] += base;
                d60icms += cents(l.mid(94, 13));
            }
            if (l.startsWith(QStringLiteral("60I") + date)) {
                EXPECT_EQ(l.mid(11, 20), printer.serial.leftJustified(20));
                EXPECT_EQ(l.mid(31, 2), QStringLiteral("2D"));
                EXPECT_LE(l.mid(33, 6).toInt(), z.lastCoupon);
                if (const Money base = cents(l.mid(82, 12)); base.isPositive())
                    i60base[l.mid(94, 4).trimmed()] += base;
                i60icms += cents(l.mid(98, 12));
            }
            if (l.startsWith(QStringLiteral("60R") + month)) {
                r60[l.mid(68, 4).trimmed()] += cents(l.mid(36, 16));
                if (const Money base = cents(l.mid(52, 16)); base.isPositive())
                    r60base[l.mid(68, 4).trimmed()] += base;
            }
        }
        EXPECT_EQ(d60, totalisers);
        EXPECT_EQ(d60base, taxed);
        EXPECT_EQ(i60base, taxed);
        EXPECT_EQ(r60, totalisers);
        EXPECT_EQ(r60base, taxed);
        EXPECT_EQ(d60icms, i60icms);
    }

    QString m_store;
    QDate m_month;
};

// One key stroke of a fiscal day's table: an item keyed (with its
// quantity), an item discount (function 22), the coupon's discount and
// increase, the last item cancelled (function 23), the coupon paid at its
// total, or the coupon cancelled on the printer (function 27).
struct DayStep {
    enum Kind { Item, ItemDiscount, CouponDiscount, CancelItem, Pay, CancelCoupon } kind;
    QString text;          // the item's code, the discount, or the total paid
    int quantity = 1;
    QString increase;      // the coupon's increase
};

// A day of the table: what the till sells, the printer's Z it must give,
// and the day's own figures in the files.
struct FiscalDayCase {
    const char* name;
    std::vector<DayStep> steps;
    Money gross, cancellations, discounts, increases, substitution;
    std::map<int, Money> byRate;         // the printer's rate positions: 1 18 %, 2 12 %, 3 7 %
    Money rowsDiscount;                  // the discounts the till's rows keep (Iteven.DescItem, Notven.Descon)
    QStringList c490;                    // CST|CFOP|rate|operation|base|ICMS, sorted
    QString e110;                        // the month's ICMS debit
    QStringList a60;                     // the 60A's situation and value, in file order
};

std::vector<FiscalDayCase> fiscalDays()
{
    using S = DayStep;
    const auto step = [](S::Kind kind, const char* text = "", int quantity = 1, const char* increase = "") {
        return S{kind, QString::fromUtf8(text), quantity, QString::fromUtf8(increase)};
    };
    const auto item = [&](const char* code, int quantity = 1) { return step(S::Item, code, quantity); };
    const auto pay = [&](const char* total) { return step(S::Pay, total); };
    return {
        // three rates: a coupon discount spread over two lines, an item
        // cancelled on its coupon and a coupon cancelled whole; 120,20 gross,
        // 24,90 cancelled, 2,00 of discount, 93,30 net, ICMS 12,36
        {"ThreeRatesACouponDiscountAndCancellations",
         {item("200001"), item("200002", 2), pay("24,90"),
          item("200003", 3), item("200002"), pay("34,50"),
          item("200001"), item("200003"), step(S::CouponDiscount, "2,00"), pay("23,90"),
          item("200002"), item("200003"), step(S::CancelItem, "1"), pay("10,00"),
          item("200001"), item("200002"), step(S::CancelCoupon)},
         Money::fromCents(12020), Money::fromCents(2490), Money::fromUnits(2), Money(), Money(),
         {{1, Money::fromCents(3057)}, {2, Money::fromCents(4923)}, {3, Money::fromCents(1350)}},
         Money::fromUnits(2),
         {QStringLiteral("000|5102|12,00|49,23|49,23|5,91"), QStringLiteral("000|5102|18,00|30,57|30,57|5,50"),
          QStringLiteral("000|5102|7,00|13,50|13,50|0,95")},
         QStringLiteral("12,36"),
         {QStringLiteral("0700 000000001350"), QStringLiteral("1200 000000004923"), QStringLiteral("1800 000000003057"),
          QStringLiteral("CANC 000000002490"), QStringLiteral("DESC 000000000200")}},
        // an item discount, an increase on the subtotal (1,00 of it on the
        // SABAO, 0,50 on the soft drink under tax substitution) and a coupon
        // with a discounted item cancelled whole: 15,90 + 10,00 + 5,00 +
        // 9,00 + 10,00 sold, the cancelled coupon's 9,50, its 0,50 and the
        // CAFE's 1,00 of discount
        {"AnItemDiscountAnIncreaseAndSubstitution",
         {item("200001"), step(S::ItemDiscount, "1,00"), pay("14,90"),
          item("200003"), item("200004"), step(S::CouponDiscount, "0,00", 1, "1,50"), pay("16,50"),
          item("200002", 2), pay("9,00"),
          item("200003"), step(S::ItemDiscount, "0,50"), step(S::CancelCoupon)},
         Money::fromCents(4990), Money::fromCents(950), Money::fromCents(150), Money::fromCents(150), Money::fromCents(550),
         {{1, Money::fromCents(1490)}, {2, Money::fromUnits(11)}, {3, Money::fromUnits(9)}},
         Money::fromUnits(1),
         {QStringLiteral("000|5102|12,00|11,00|11,00|1,32"), QStringLiteral("000|5102|18,00|14,90|14,90|2,68"),
          QStringLiteral("000|5102|7,00|9,00|9,00|0,63"), QStringLiteral("060|5405|0,00|5,50|0,00|0,00")},
         QStringLiteral("4,63"),
         {QStringLiteral("0700 000000000900"), QStringLiteral("1200 000000001100"), QStringLiteral("1800 000000001490"),
          QStringLiteral("F 000000000550"), QStringLiteral("CANC 000000000950"), QStringLiteral("DESC 000000000150")}},
    };
}

class TillFiscalDays : public TillFiscalDay, public testing::WithParamInterface<FiscalDayCase> {
protected:
    void sell(TfrmOrcamento* screen, const std::vector<DayStep>& steps)
    {
        const auto said = [this] { return responder->texts().join(u'|').toStdString(); };
        for (const DayStep& step : steps) {
            switch (step.kind) {
            case DayStep::Item: item(screen, step.text, step.quantity); break;
            case DayStep::ItemDiscount: itemFunction(screen, 22, step.text); break;
            case DayStep::CouponDiscount: couponDiscount(screen, step.text, step.increase); break;
            case DayStep::CancelItem: itemFunction(screen, 23, step.text); break;
            case DayStep::Pay:
                ASSERT_EQ(screen->TotalCupom->text(), step.text) << said();
                pay(screen, QStringLiteral("1"), step.text);
                ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << said();
                break;
            case DayStep::CancelCoupon:
                cancelCoupon(screen);
                ASSERT_FALSE(screen->fiscal().printer().load().couponOpen) << said();
                break;
            }
        }
    }
};

// Each day of the table sold at the till and closed with the Z: the
// printer's Z, the Z the till kept, the rows it wrote (each discount once),
// and the month's files against that Z with the day's own figures.
TEST_P(TillFiscalDays, TheDaysFilesHoldThePrintersZ)
{
    const FiscalDayCase& c = GetParam();
    TfrmOrcamento* screen = start();
    ASSERT_TRUE(screen);
    const auto said = [this] { return responder->texts().join(u'|').toStdString(); };
    sell(screen, c.steps);
    if (HasFatalFailure())
        return;
    closeDay(screen);
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA ENCERRADO")) << said();

    // the printer's Z
    const SimulatedPrinter::State state = screen->fiscal().printer().load();
    expectZ(state, {c.gross, c.cancellations, c.discounts, c.increases, c.substitution, c.byRate});
    const Money net = c.gross - c.cancellations - c.discounts + c.increases;
    // the rows the till wrote: the discounts in their lines, once
    EXPECT_EQ(sum(QStringLiteral("select sum(PrecoTotal) from Iteven")), net);
    EXPECT_EQ(sum(QStringLiteral("select sum(DescItem) from Iteven")), c.rowsDiscount);
    EXPECT_EQ(sum(QStringLiteral("select sum(Descon) from Notven")), c.rowsDiscount);
    // the Z kept for the day with the printer's figures
    const auto kept = db::fetchOne(db(), QStringLiteral("select VendaBruta, Cancelamentos, Descontos, Acrescimos, NumeroSerie "
                                                        "from tbReducaoZ where Codloj = ?"),
                                   {m_store});
    ASSERT_TRUE(kept);
    EXPECT_EQ(Money::fromDb(kept->value(0)), c.gross);
    EXPECT_EQ(Money::fromDb(kept->value(1)), c.cancellations);
    EXPECT_EQ(Money::fromDb(kept->value(2)), c.discounts);
    EXPECT_EQ(Money::fromDb(kept->value(3)), c.increases);
    EXPECT_EQ(kept->value(4).toString(), state.serial);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbReducaoZAliquota where Total > 0")).toInt(),
              static_cast<int>(c.byRate.size()));

    // the month's files
    const QMap<QString, QList<QStringList>> efd = spedFile(QDir(folder()).filePath(QStringLiteral("SPED.TXT")));
    ASSERT_FALSE(efd.isEmpty()) << said();
    const QStringList sintegra = sintegraFile(QDir(folder()).filePath(QStringLiteral("Sintegra.txt")));
    ASSERT_FALSE(sintegra.isEmpty()) << said();
    expectFilesAgreeWithTheZ(state, efd, sintegra);
    // the day's own figures
    const QString gross = c.gross.format(u"0.00");
    EXPECT_EQ(efd.value(QStringLiteral("C405")).value(0).value(7), gross);
    EXPECT_EQ(analytic(efd), c.c490);
    EXPECT_EQ(efd.value(QStringLiteral("E110")).value(0).value(2), c.e110);
    QStringList a60;
    Money icms;
    for (const QString& l : sintegra) {
        if (l.startsWith(QStringLiteral("60A")))
            a60 << l.mid(31, 4).trimmed() + u' ' + l.mid(35, 12);
        if (l.startsWith(QStringLiteral("60D")))
            icms += cents(l.mid(94, 13));
    }
    EXPECT_EQ(a60, c.a60);
    // the day's ICMS in the Sintegra items, as in E110
    EXPECT_EQ(icms.format(u"0.00"), c.e110);
}

INSTANTIATE_TEST_SUITE_P(Days, TillFiscalDays, testing::ValuesIn(fiscalDays()),
                         [](const testing::TestParamInfo<FiscalDayCase>& info) { return std::string(info.param.name); });

// A note cancelled in the system (function 41, with its reason) while its
// coupon stands on the printer: the day's rows disagree with its Z, and
// both files refuse the day, naming the till, the day and the figure that
// differs, and write nothing (an earlier Sintegra file stays as it was).
TEST_F(TillFiscalDay, ANoteCancelledWhileItsCouponStandsMakesTheDayRefusedAndNothingWritten)
{
    TfrmOrcamento* screen = start();
    ASSERT_TRUE(screen);
    const auto said = [this] { return responder->texts().join(u'|').toStdString(); };
    item(screen, QStringLiteral("200001"));
    pay(screen, QStringLiteral("1"), QStringLiteral("15,90"));
    item(screen, QStringLiteral("200002"), 2);
    pay(screen, QStringLiteral("1"), QStringLiteral("9,00"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << said();
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* r = qobject_cast<TfrmMotivCancel*>(&d)) {
            d.show();
            r->memMotivo->setPlainText(QStringLiteral("CLIENTE DESISTIU DA COMPRA"));
            QTest::keyClick(r->memMotivo, Qt::Key_F2);
            return;
        }
        previous(d);
    };
    screen->RunFunction(41);
    pickers::shower() = previous;
    ASSERT_EQ(value(QStringLiteral("select count(*) from Notven where Cancelado = 1")).toInt(), 1) << said();
    closeDay(screen);
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA ENCERRADO")) << said();
    const SimulatedPrinter::State state = screen->fiscal().printer().load();
    ASSERT_EQ(state.reductions.size(), 1u);
    // the printer still holds the ACUCAR's 9,00 at 7 %
    EXPECT_EQ(state.reductions.back().totals.byRate, (std::map<int, Money>{{1, Money::fromCents(1590)}, {3, Money::fromUnits(9)}}));

    const QString day = state.reductions.back().movementDate.toString(QStringLiteral("dd/MM/yyyy"));
    const QString till = nucleo().parametro().GetCaixa();
    const auto refused = [&] {
        for (const QString& text : responder->texts())
            if (text.contains(QStringLiteral("O dia ") + day + QStringLiteral(" do caixa ") + till)
                && text.contains(QStringLiteral("não confere com a sua redução Z"))
                && text.contains(QStringLiteral("7,00 %: 0,00 nos cupons e 9,00 no ECF")))
                return true;
        return false;
    };
    responder->clear();
    const QString spedPath = QDir(folder()).filePath(QStringLiteral("SPED.TXT"));
    EXPECT_TRUE(spedFile(spedPath).isEmpty());
    EXPECT_TRUE(refused()) << said();
    EXPECT_FALSE(QFile::exists(spedPath));
    const QString sintegraPath = QDir(folder()).filePath(QStringLiteral("Sintegra.txt"));
    {
        QFile earlier(sintegraPath);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("ARQUIVO ANTERIOR\r\n");
    }
    responder->clear();
    EXPECT_EQ(sintegraFile(sintegraPath), QStringList{QStringLiteral("ARQUIVO ANTERIOR")});
    EXPECT_TRUE(refused()) << said();
}

// The code box as the cashier keys it: a quantity with a fraction for a
// product sold whole is refused and kept for the next code; a short code
// that is no number opens the product search and nothing else; a weighed
// product takes the scale's weight confirmed by Enter, and a weight left by
// Esc or a scale that answers nothing adds no line and gives the quantity
// back at 1.
TEST_F(TillStartup, TheCodeBoxSellsByTheScaleAndRefusesAFractionOfAWholeProduct)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("GeralBalancaModelo"), 1);
    ScriptedScale device;
    scale::Device* previousDevice = scale::installedDevice();
    scale::installedDevice() = &device;
    const auto previousPause = scale::pause();
    scale::pause() = [](int) {};
    const pickers::Shower previous = pickers::shower();
    const auto restore = qScopeGuard([&] {
        scale::installedDevice() = previousDevice;
        scale::pause() = previousPause;
        pickers::shower() = previous;
    });
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    sql(QStringLiteral("update Prodto set Fracionado = 0 where Codprd = '001234'"));
    sql(QStringLiteral("update Prodto set Balanca = 1 where Codprd = '000123'"));
    const QString session = TillSettings::instance().sessionId;
    auto lines = [&] { return value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(); };
    auto key = [&](const QString& text, Qt::Key end = Qt::Key_Return) {
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, end);
    };
    QStringList shown;
    pickers::shower() = [&](QDialog& d) { shown << QString::fromLatin1(d.metaObject()->className()); };

    key(QStringLiteral("2,5"), Qt::Key_Asterisk);
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("2,5X"));
    responder->clear();
    key(QStringLiteral("1234"));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("VENDA FRACIONADA NÃO PERMITIDA PARA ESTE PRODUTO!!!\r\n\r\n"
                                                             "ALTERE ESTA QUANTIDADE PARA UM VALOR VÁLIDO")});
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("2,5X"));
    EXPECT_EQ(screen->sale().nextItemQuantity, Money::fromRatio(25, 10));

    // a short code beginning with a digit that is no number: the search
    responder->clear();
    key(QStringLiteral("12A"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("TfrmPesquisa")});
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(lines(), 0);

    // the weighed coffee: an unstable reading, then 1,250 kg confirmed
    device.readings = {scale::kUnstable, 1.25};
    responder->clear();
    responder->ok();
    key(QStringLiteral("1"), Qt::Key_Asterisk);
    key(QStringLiteral("123"));
    EXPECT_EQ(device.reads, 2);
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("PESO: 1,250")});
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select qtdped from Orc2 where sessao = ?"), {session})), Money::fromRatio(125, 100));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("13,13"));
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("1X"));

    // 0,500 kg left by Esc: nothing, and the quantity typed before is gone
    device.readings = {0.5};
    responder->clear();
    responder->cancel();
    key(QStringLiteral("3"), Qt::Key_Asterisk);
    key(QStringLiteral("123"));
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("PESO: 0,500")});
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(screen->Qde->text(), QStringLiteral("1X"));
    EXPECT_EQ(screen->sale().nextItemQuantity, Money::fromUnits(1));

    // a scale that answers nothing: eleven readings and the time-out box
    device.reads = 0;
    responder->clear();
    key(QStringLiteral("123"));
    EXPECT_EQ(device.reads, 11);
    EXPECT_EQ(responder->lastText(), QStringLiteral("TimeOut!\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura."));
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("13,13"));
}

// A product whose price is keyed at the till, typed into the code box: the
// base-price dialog asks its value and a reference, and the line is the
// product's with the reference in its description; a line refused by the
// item limit gives its number to the next one.
TEST_F(TillStartup, AKeyedPriceProductsLineTakesThePriceAndReferenceTypedAtTheTill)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("ECFValorMaximoporItem"), Money::fromUnits(100).toDb());
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    sql(QStringLiteral("update Linhas set tpBase = 1, Reffab = 'REF1' where Codlin = '001234'"));
    const QString session = TillSettings::instance().sessionId;
    auto key = [&](const QString& text, Qt::Key end = Qt::Key_Return) {
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, end);
    };
    QStringList titles;
    const pickers::Shower previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    pickers::shower() = [&](QDialog& d) {
        auto* price = qobject_cast<TFrmPrecoBase*>(&d);
        ASSERT_TRUE(price) << d.metaObject()->className();
        d.show();
        titles << price->Titulo->text();
        QTest::keyClicks(price->Vlrbase, QStringLiteral("7.5"));
        QTest::keyClick(price->Vlrbase, Qt::Key_Return);
        QTest::keyClicks(price->edrefBase, QStringLiteral("abc"));
        QTest::keyClick(price->edrefBase, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    };
    key(QStringLiteral("123"));
    key(QStringLiteral("1234"));
    EXPECT_EQ(titles, QStringList{QStringLiteral("PREÇO DE VENDA")});
    const auto line = db::fetchOne(db(), QStringLiteral("select desprd, Precoped, vlrtot, tpBase, referencia, TipoVenda from Orc2 "
                                                        "where sessao = ? and item = 2"),
                                   {session});
    ASSERT_TRUE(line) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(line->value(0).toString(), QStringLiteral("QUEIJO MINAS REF1   ABC"));
    EXPECT_EQ(Money::fromDb(line->value(1)), Money::fromCents(750));
    EXPECT_EQ(Money::fromDb(line->value(2)), Money::fromCents(750));
    EXPECT_NE(line->value(3).toInt(), 0);
    EXPECT_EQ(line->value(4).toString(), QStringLiteral("ABC"));
    EXPECT_EQ(line->value(5).toString(), QStringLiteral("VAREJO"));
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("18,00"));

    // 20 x 10,50 is above the item limit: the line goes and its number is
    // the next line's
    responder->clear();
    key(QStringLiteral("20"), Qt::Key_Asterisk);
    key(QStringLiteral("123"));
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("ATENÇÃO!\r\nITEM COM VALOR TOTAL ACIMA DO PERMITIDO\r\n  TOTAL DO ITEM: 210,00")))
        << responder->lastText().toStdString();
    key(QStringLiteral("123"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Orc2 where sessao = ?"), {session}).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select codprd from Orc2 where sessao = ? and item = 3"), {session}).toString().trimmed(),
              QStringLiteral("000123"));
    EXPECT_EQ(screen->fiscal().printer().load().items.size(), 3u);
    EXPECT_EQ(screen->TotalCupom->text(), QStringLiteral("28,50"));
}

// The NFC-e list the till hosts sends the validated notes on its timer only
// while the till is free: a key in the code box stops it, so no sending runs
// beside a sale (nor beside its NFC-e, whose answer the till waits for with
// the events running); the screen's reset after the sale starts it again,
// and a key typed while the till is free leaves it running.
TEST_F(TillSaleEnd, TheNFCeAutomaticSendingRestsWhileASaleIsKeyed)
{
    WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")), {{QStringLiteral("Geral"), QStringLiteral("Processamento"), QStringLiteral("1")}});
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    auto* host = dynamic_cast<nfceui::TillNfceHost*>(m_startup->nfce());
    ASSERT_TRUE(host);
    QTimer* sending = host->list().sendTimer();
    ASSERT_TRUE(sending);
    EXPECT_TRUE(sending->isActive());
    QTest::keyClick(screen->txtcod, Qt::Key_1);
    EXPECT_TRUE(sending->isActive());
    QTest::keyClick(screen->txtcod, Qt::Key_Backspace);
    // an Enter on the empty box of a free till starts nothing
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    EXPECT_TRUE(sending->isActive());
    key(screen, QStringLiteral("123"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO"));
    EXPECT_FALSE(sending->isActive());
    QTest::keyClick(screen->txtcod, Qt::Key_2);
    EXPECT_FALSE(sending->isActive());
    QTest::keyClick(screen->txtcod, Qt::Key_Backspace);
    // a function run during the sale leaves it resting: the product search
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [](QDialog&) {};
    screen->RunFunction(5);
    pickers::shower() = previous;
    EXPECT_FALSE(sending->isActive());
    payAtTheForm(screen, QStringLiteral("10,50"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(sending->isActive());
}

// A pre-sale for delivery brought to a till that may add items to it is
// registered anew with the cart: its delivery day, time and deliverer, as
// the attendance program planned them, stay the document's.
TEST_F(TillSaleEnd, APreSaleRegisteredAnewKeepsItsPlannedDelivery)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 1);
    setParameter(QStringLiteral("ECFPermiteIncluirItemnaPrevenda"), 1);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate today = QDate::currentDate();
    preSale15(store, today);
    sql(QStringLiteral("update Notven set StatusEntrega = 1, DataEntrega = ?, HoraEntrega = '15:00', IDEntregador = '00001', "
                       "EndEntrega = 'RUA A, 1', BaiEntrega = 'CENTRO', RefEntrega = 'PORTAO AZUL' where Numnfi = '000015'"),
        {today.addDays(5).startOfDay()});
    key(screen, QStringLiteral("15"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CUPOM FISCAL ABERTO")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    key(screen, QStringLiteral("1234"));
    payAtTheForm(screen, QStringLiteral("31,00"));
    ASSERT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    const auto note = db::fetchOne(db(), QStringLiteral("select StatusEntrega, DataEntrega, HoraEntrega, IDEntregador, EndEntrega, BaiEntrega, "
                                                        "RefEntrega, Cupom, Vlrnfi from Notven where Numnfi = '000015'"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->value(0).toInt(), 1);
    EXPECT_EQ(db::toDateTime(note->value(1)).date(), today.addDays(5));
    EXPECT_EQ(note->value(2).toString(), QStringLiteral("15:00"));
    EXPECT_EQ(note->value(3).toString().trimmed(), QStringLiteral("00001"));
    EXPECT_EQ(note->value(4).toString(), QStringLiteral("RUA A, 1"));
    EXPECT_EQ(note->value(5).toString(), QStringLiteral("CENTRO"));
    EXPECT_EQ(note->value(6).toString(), QStringLiteral("PORTAO AZUL"));
    EXPECT_EQ(note->value(7).toInt(), 1);
    EXPECT_EQ(Money::fromDb(note->value(8)), Money::fromUnits(31));

    // the next sale, keyed at the till, is delivered today as it is keyed
    sql(QStringLiteral("update Notven set StatusEntrega = 0"));
    setParameter(QStringLiteral("modoCaixa"), 0);
    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("10,50"));
    const auto next = db::fetchOne(db(), QStringLiteral("select DataEntrega, IDEntregador from Notven where Numnfi <> '000015'"));
    ASSERT_TRUE(next) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(db::toDateTime(next->value(0)).date(), today);
    EXPECT_TRUE(next->value(1).toString().trimmed().isEmpty());
}

// A till whose sales need a salesperson: Enter on the empty code box asks
// for one and opens the salespeople of the store; the one chosen there by
// the arrow and Enter is the sale's, and the confirmation then asks for the
// payment, after which the sale is registered with that salesperson.
TEST_F(TillSaleEnd, TheConfirmationAsksTheSalespersonFromTheStoresListByKeys)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    setParameter(QStringLiteral("ECFInformarVendedornaVenda"), 1);
    insertRow(QStringLiteral("cCargo"), {{QStringLiteral("Codcar"), QStringLiteral("001")}, {QStringLiteral("Descar"), QStringLiteral("VENDEDOR")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00002")},
                                                 {QStringLiteral("Nomabv"), QStringLiteral("BETO")},
                                                 {QStringLiteral("NomFun"), QStringLiteral("BETO LIMA")}});
    sql(QStringLiteral("update tbFuncionarios set Codcar = '001', Codloj = ?"), {nucleo().parametro().GetIdEstoqueAcabado()});
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    QStringList listed;
    const pickers::Shower previous = pickers::shower();
    const auto restore = qScopeGuard([&] { pickers::shower() = previous; });
    pickers::shower() = [&](QDialog& d) {
        auto* list = qobject_cast<TfrmListaVendedores*>(&d);
        if (!list) {
            previous(d);
            return;
        }
        d.show();
        for (int r = 0; r < list->grid->rowCount(); ++r)
            listed << list->grid->item(r, 1)->text();
        QTest::keyClick(list->grid, Qt::Key_Down);
        QTest::keyClick(list->grid, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    };
    key(screen, QStringLiteral("123"));
    responder->clear();
    key(screen, QString());
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ANA"), QStringLiteral("BETO")}));
    EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Você precisa definir Vendedor para esta Venda!!!"),
                                               QStringLiteral("Pressione F7 para Definir a Forma de Pagamento!!!")}));
    EXPECT_EQ(screen->lblVendedor->text(), QStringLiteral("VENDEDOR: 00002-BETO"));
    // chosen once: the next Enter asks only for the payment
    responder->clear();
    key(screen, QString());
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Pressione F7 para Definir a Forma de Pagamento!!!")});
    payAtTheForm(screen, QStringLiteral("10,50"));
    EXPECT_EQ(screen->lblAviso->text(), QStringLiteral("CAIXA DISPONÍVEL")) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(value(QStringLiteral("select Codven from Notven")).toString().trimmed(), QStringLiteral("00002"));
}

// The coupon on the screen at the sale's end: after the items its total,
// each payment, the change when there is one and the footer. The screen's
// reset then clears it.
TEST_F(TillSaleEnd, TheCouponViewEndsWithTheTotalThePaymentsTheChangeAndTheFooter)
{
    setParameter(QStringLiteral("ECF"), 1);
    setParameter(QStringLiteral("modoCaixa"), 0);
    TfrmOrcamento* screen = startSelling();
    ASSERT_TRUE(screen);
    QStringList finished;
    QObject::connect(screen->reLinha, &QTextEdit::textChanged, screen, [&] {
        const QString t = screen->reLinha->toPlainText();
        if (t.endsWith(QStringLiteral("      WJXECF - QUORVEL  ")))
            finished = t.split(QLatin1Char('\n'));
    });
    const auto pad = [](const char* text, int width, int cut) { return SaleScreenRules::Padded(QString::fromUtf8(text), width, cut); };
    const QStringList footer{QString(12, QLatin1Char(' ')), QString(38, QLatin1Char('-')), QStringLiteral("      WJXECF - QUORVEL  ")};

    key(screen, QStringLiteral("123"));
    payAtTheForm(screen, QStringLiteral("20,00"));
    ASSERT_EQ(finished.size(), 8) << finished.join(u'|').toStdString();
    EXPECT_EQ(finished.mid(1), QStringList({QString(), pad("TOTAL: ", 33, 12) + QStringLiteral("10,50"),
                                            pad("DINHEIRO", 30, 15) + QStringLiteral("20,00"),
                                            pad("TROCO R$", 30, 15) + QStringLiteral("9,50")})
                                   + footer);
    EXPECT_TRUE(screen->reLinha->toPlainText().isEmpty());

    // paid exactly: no change line
    finished.clear();
    key(screen, QStringLiteral("1234"));
    payAtTheForm(screen, QStringLiteral("10,00"));
    EXPECT_EQ(finished.mid(1), QStringList({QString(), pad("TOTAL: ", 33, 12) + QStringLiteral("10,00"),
                                            pad("DINHEIRO", 30, 15) + QStringLiteral("10,00")})
                                   + footer);
}
