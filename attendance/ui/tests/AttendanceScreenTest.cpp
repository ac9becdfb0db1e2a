// The attendance program from its start in menu mode: connection, session,
// the operator's login and opening, the opening date, the start screen's
// "&VENDAS", then three items keyed in the code box of the main screen.
// ATTENDANCE_SCREENSHOTS=<folder> saves the main screen.

#include "attendance/AttendanceSettings.h"
#include "attendance/AttendanceState.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "attendance/ScreenFunctions.h"
#include "core/ui/tests/WindowWatcher.h"
#include "backoffice/shell/testing/WindowChecks.h"
#include "attendance/AttendanceFiscal.h"
#include "attendance/ui/AttendanceDialogs.h"
#include "attendance/ui/AttendanceStartup.h"
#include "attendance/ui/ProductDialogs.h"
#include "attendance/ui/SchoolListDialog.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "attendance/ui/TfrmPesquisaClienteVeiculo.h"
#include "attendance/ui/TfrmTelaInicial.h"
#include "attendance/ui/tests/AttendanceProgramTest.h"
#include "attendance/ui/tests/FunctionsWithAnItem.h"
#include "attendance/ui/tests/CustomerFinanceKeys.h"
#include "backoffice/finance/ui/CashSummaryWindow.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/ui/TfrmExibeDadosCliente.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/ItemNumber.h"
#include "core/TdmDataAccess.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginHost.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/ListCells.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/Screens.h"
#include "pos/TillCore.h"
#include "devices/till/SimulatedPrinter.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TillCartDialogs.h"
#include "report/PageOutput.h"
#include "report/ui/ReportPrinter.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <tuple>

using namespace Qt::Literals::StringLiterals;

class AttendanceScreen : public AttendanceProgramTest<attendanceui::AttendanceLoginHost> {
protected:
    // Answers the start-up's dialogs as a salesperson would.
    void driveDialogs()
    {
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answerLogin(modal)) {
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
                m_seen << u"shift"_s;
                shift->edtOperador->setFocus();
                shift->edtOperador->setText(u"1"_s);
                QTest::keyClick(shift->edtOperador, Qt::Key_Return);
                shift->edtValor->setText(u"50,00"_s);
                shift->btnConfirmar->click();
            } else if (auto* date = qobject_cast<TfrmDataAbertura*>(modal); date && m_staleDay) {
                // a session of another day cannot be confirmed: the label
                // blinks behind the dialog until the program ends
                m_seen << u"date of another day"_s;
                m_driver.stop();
                attendanceui::TfrmOrcamento& screen = *m_startup->screen();
                m_blinks << QString::number(screen.tmcontrolCaixa->isActive());
                for (int i = 0; i < 2; ++i) {
                    QTest::qWait(1100);
                    m_blinks << screen.lblDataAbt->styleSheet();
                }
                nucleo().RequestTermination();
                static_cast<QDialog*>(date)->reject();
            } else if (answerOpeningDate(modal)) {
            } else if (auto* price = qobject_cast<TFrmPrecoBase*>(modal)) {
                // the executor, the price and the complement, each with Enter
                m_seen << u"price"_s;
                price->edExecutor->setFocus();
                price->edExecutor->setText(m_executor);
                QTest::keyClick(price->edExecutor, Qt::Key_Return);
                if (price->isVisible() && QApplication::activeModalWidget() == price) {
                    price->Vlrbase->setText(u"25,00"_s);
                    QTest::keyClick(price->Vlrbase, Qt::Key_Return);
                    price->edrefBase->setText(u"REVISAO"_s);
                    QTest::keyClick(price->edrefBase, Qt::Key_Return);
                }
            } else if (auto* filter = qobject_cast<attendanceui::TfrmLinhasFiltro*>(modal)) {
                // "&VENDAS" runs function 16, the product filter: left without a choice
                m_seen << u"filter"_s;
                filter->reject();
            } else if (auto* retrieval = qobject_cast<attendanceui::TfrmRecuperaPrevenda*>(modal)) {
                m_seen << u"retrieval"_s;
                retrieval->txtNumero->setText(m_card);
                // a card that is not found leaves the window with Esc
                QTimer::singleShot(0, retrieval, [retrieval] {
                    retrieval->Lookup();
                    if (retrieval->isVisible())
                        retrieval->reject();
                });
            } else if (auto* list = qobject_cast<TfrmListaNotas*>(modal)) {
                // function 10: F8 on the first pre-sale
                m_seen << u"list"_s;
                QTimer::singleShot(0, list, [list] {
                    list->pages->setCurrentIndex(documentlist::Pending);
                    QTableWidget* g = list->grids[documentlist::Pending];
                    g->setCurrentCell(0, 0);
                    QTest::keyClick(g, Qt::Key_F8);
                    if (list->isVisible())
                        list->reject();
                });
            } else if (auto* again = qobject_cast<attendanceui::TfrmTelaInicial*>(modal); again && m_startClicked && !again->isHidden()) {
                // the start screen between attendances: back to the sale screen
                m_seen << u"start again"_s;
                again->reject();
            } else if (auto* start = qobject_cast<attendanceui::TfrmTelaInicial*>(modal); start && !m_startClicked) {
                m_startClicked = true;
                m_seen << u"start"_s;
                m_startTitle = start->windowTitle();
                // clicked after this tick: the function it runs opens a dialog of its own
                QTimer::singleShot(0, start->sbVenda, &QPushButton::click);
            }
        });
        m_driver.start();
    }

    // The program started in menu mode up to its sale screen: the login,
    // the operator's opening, the date, the start screen's "&VENDAS".
    attendanceui::TfrmOrcamento& startScreen(bool shows = true)
    {
        sellerParameters();
        setParameter(u"terminal"_s, u"07"_s);
        setParameter(u"acumulativoItem"_s, 1);
        setParameter(u"pesqProdResumido"_s, 1);
        setParameter(u"modoCheckOut"_s, 0);
        for (int k = 1; k <= 12; ++k)
            setParameter(u"F"_s + QString::number(k), k);
        threeProducts();

        m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo());
        EXPECT_TRUE(m_startup->Run({u"menu"_s})) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(attendance::AttendanceSettings::instance().menuMode);
        EXPECT_EQ(m_startup->splashTexts().first(), u"Aguarde... Conectando ao Banco de Dados..."_s);
        EXPECT_EQ(m_startup->splashTexts().last(), u"Criando Formulários Básicos..."_s);
        EXPECT_TRUE(m_startup->session().startsWith(u"ATD"_s));
        EXPECT_EQ(value(u"select count(*) from tbSessaoTerminal where Sessao = ?"_s, {m_startup->session()}).toInt(), 1);

        attendanceui::TfrmOrcamento& screen = *m_startup->screen();
        m_host->setScreen(&screen);
        screen.show();
        driveDialogs();
        EXPECT_EQ(screen.FormShow(), shows) << responder->texts().join(u" | "_s).toStdString();
        return screen;
    }

    // The codes keyed in the code box one by one, each with Enter.
    static void keyCodes(attendanceui::TfrmOrcamento& screen, std::initializer_list<const char*> codes)
    {
        for (const char* code : codes) {
            screen.txtcod->setText(QString::fromLatin1(code));
            QTest::keyClick(screen.txtcod, Qt::Key_Return);
        }
    }

    // The document list shown on one day of the store, every till,
    // operator and salesperson.
    static void showListDay(TfrmListaNotas& list, const QDate& day, const QString& store)
    {
        list.show();
        list.edDataIni->setDate(day);
        list.edDataFim->setDate(day);
        list.edLoja->setText(store);
        list.edCaixa->clear();
        list.edOperador->clear();
        list.edVendedor->clear();
        list.btnOK->click();
    }

    // An attendance at a checkout (modoCheckOut 0) that takes what it gives
    // back out of the store cash, no customer asked for.
    void exchangeAtACheckout()
    {
        attendance::AttendanceSettings::instance().menuMode = false;
        setParameter(u"modoCheckOut"_s, 0);
        setParameter(u"GeralAbaterDevolucaoCaixa"_s, 1);
        setParameter(u"IndentificaCliente"_s, 0);
    }
    // The exchange keyed: the milk (5,29) back through function 46 and the
    // sugar (4,75) sold in its place, 0,54 to give back.
    void keyMilkBackForSugar(attendanceui::TfrmOrcamento& screen)
    {
        QStringList shown;
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = returnedItemShower(shown, u"103"_s);
        screen.ExecuteFunction(46);
        screen.txtcod->setFocus();
        screen.txtcod->setText(u"102"_s);
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
        pickers::shower() = previous;
        ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(screen.rules().state().exchangeMode);
        ASSERT_EQ(screen.TotalCupom->text(), u"-0,54"_s);
    }
    // That exchange at a checkout for a customer registered from the
    // identification (F6), what it gives back credited to the customer, no
    // printout asked: the screen ready to make it effective (a test goes on
    // only when nothing failed on the way).
    attendanceui::TfrmOrcamento& startCreditedExchange()
    {
        attendanceui::TfrmOrcamento& screen = startScreen();
        m_driver.stop();
        if (HasFailure())
            return screen;
        exchangeAtACheckout();
        setParameter(u"pedirComfirmacaoImprimir"_s, 0);
        setParameter(u"GeralCreditarAutomaticoTrocaDevolucao"_s, 1);
        setParameter(u"F6"_s, 14);
        screen.requestAccess = [](int, int, const QString&) { return true; };
        expectCustomerRegisteredFromTheIdentification([&] { QTest::keyClick(screen.txtcod, Qt::Key_F6); });
        EXPECT_FALSE(screen.rules().state().customer.code.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        if (!HasFailure())
            keyMilkBackForSugar(screen);
        return screen;
    }

    QString m_startTitle;
    bool m_startClicked = false;
    QString m_card;
    QString m_executor = u"1"_s;
    bool m_staleDay = false;
    QStringList m_blinks;
};

// The attendance screen takes the whole free area of the shop's screen
// (1366 x 768) once its session is shown, and its item grid shows its
// columns whole: every heading, a bar code of thirteen digits and a long
// description, the last column inside the grid.
TEST_F(AttendanceScreen, TheScreenIsMaximisedWithItsColumnsWhole)
{
    // a product of a long name sold by its bar code of thirteen digits
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000777"_s}, {u"Codprd"_s, u"7891000100103"_s},
                            {u"Nomlin"_s, u"BISCOITO RECHEADO SABOR CHOCOLATE 140G"_s}, {u"Und"_s, u"UN"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"7891000100103"_s}, {u"Codlin"_s, u"000777"_s}, {u"Cod_Produto"_s, u"000777"_s},
                            {u"DescMaximo"_s, Money::fromUnits(10).toDb()}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, nucleo().parametro().GetIdEstoqueAcabado()}, {u"Codprd"_s, u"7891000100103"_s},
                           {u"Cod_Produto"_s, u"000777"_s}, {u"Atual"_s, Money::fromUnits(40).toDb()},
                           {u"PrecoVenda"_s, Money::fromCents(389).toDb()}, {u"PrecoCompra"_s, Money::fromUnits(1).toDb()}});
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    for (const QString& code : {u"7891000100103"_s, u"101"_s}) {
        screen.txtcod->setFocus();
        QTest::keyClicks(screen.txtcod, code);
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    }
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    const QStringList placed = windowchecks::misplaced(&screen, windowchecks::shopScreen());
    EXPECT_TRUE(placed.isEmpty()) << placed.join(u'\n').toStdString();
    const QStringList cut = windowchecks::cutColumns(&screen);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

TEST_F(AttendanceScreen, StartsInMenuModeOpensTheOperatorAndKeysThreeItems)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"login"_s, u"shift"_s, u"date"_s, u"start"_s, u"filter"_s}));
    EXPECT_TRUE(m_startTitle.startsWith(u"PEROLAX ATENDIMENTO - "_s));
    EXPECT_EQ(screen.lblF[0]->text(), u"F1 - AJUDA"_s);
    EXPECT_EQ(screen.lblVendedor->text(), u"ANA"_s);
    EXPECT_EQ(screen.lblCliente->text(), u"CONSUMIDOR"_s);
    // the start screen's "&VENDAS" ran function 16 after its audit row
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao = ?"_s,
                    {u"Solicitação da Função 16 - FILTRO DEPARTAMENTO/SEÇÃO"_s})
                  .toInt(),
              1);

    for (const char* code : {"101", "102", "103", "102"}) {
        screen.txtcod->setText(QString::fromLatin1(code));
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    }
    EXPECT_TRUE(screen.txtcod->text().isEmpty());
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->item(0, 3)->text(), u"CAFE TORRADO 500G"_s);
    EXPECT_EQ(screen.grOrcamento->item(1, 0)->text(), u"2"_s);
    EXPECT_EQ(screen.grOrcamento->item(1, 8)->text(), u"9,50"_s);
    EXPECT_EQ(screen.itens->text(), u"3"_s);
    EXPECT_EQ(screen.lblTotalProdutos->text(), u"33,69"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"33,69"_s);
    // the lines reopened stand on the last one, whose labels show
    EXPECT_EQ(screen.lblProduto->text(), u"LEITE INTEGRAL 1L"_s);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Terminal = '07' and Sessao = ?"_s, {m_startup->session()}).toInt(), 3);
    const QString folder = qEnvironmentVariable("ATTENDANCE_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        screen.grab().save(QDir(folder).filePath(u"attendance-main-screen.png"_s));
    }

    // made effective as a pre-sale (Enter on the empty code box): it waits at
    // the till and the screen is cleared for the next attendance
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    m_seen.clear();
    m_driver.start();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"start again"_s}) << responder->texts().join(u" | "_s).toStdString();
    const auto head = db::fetchOne(db(), u"select Numnfi, COALESCE(Cupom, 0), Vlrnfi from Notven where Status = 1"_s);
    ASSERT_TRUE(head) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(head->value(1).toInt(), 0);
    EXPECT_EQ(Money::fromDb(head->value(2)), Money::fromCents(3369));
    EXPECT_EQ(value(u"select count(*) from Orc2 where Terminal = '07' and Sessao = ?"_s, {m_startup->session()}).toInt(), 0);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);

    // function 39 brings it back by its (empty) card number
    m_seen.clear();
    m_driver.start();
    screen.ExecuteFunction(39);
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"retrieval"_s});
    EXPECT_EQ(screen.grOrcamento->rowCount(), 3);
    EXPECT_TRUE(screen.rules().state().reopened);
    EXPECT_EQ(screen.rules().state().reopenedNumber, head->value(0).toString());
    EXPECT_EQ(screen.TotalCupom->text(), u"33,69"_s);

    // function 10, the document list: F8 on the pre-sale brings its lines in
    // again (onto the same three lines), marks it open and closes the list
    setParameter(u"permiteRecuparaPrevenda"_s, 1);
    setParameter(u"pedirSenhaVisualizacaoVendas"_s, 0);
    setParameter(u"pedirSenhaRecuperarPrevenda"_s, 0);
    m_seen.clear();
    m_driver.start();
    screen.ExecuteFunction(10);
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"list"_s}) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 3);
    EXPECT_NE(screen.TotalCupom->text(), u"33,69"_s);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao like 'Recuperando Documento:%'"_s).toInt(), 1);
    EXPECT_TRUE(screen.rules().state().editingRetrievedDocument);
    EXPECT_EQ(value(u"select NotaAberta from Notven where Numnfi = ?"_s, {head->value(0)}).toInt(), 1);
}

// Every screen function from 1 to 48 writes its audit row and opens its
// window (or says why it cannot); numbers outside run nothing.
TEST_F(AttendanceScreen, EachScreenFunctionWritesItsAuditRowAndOpensItsTarget)
{
    // the drawer of a workstation without a fiscal printer: the text printer's port
    QTemporaryDir folder;
    const QString port = folder.filePath(u"impressora.prn"_s);
    setParameter(u"portaImpressora"_s, port);
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    // the windows the functions open are closed as soon as they show, each
    // checked inside the screen and answering the keyboard as every window
    // of the system does
    QStringList paymentTotals;
    coreuitesting::WindowWatcher watcher(&screen);
    watcher.setAction([&](QWidget* modal) {
        if (auto* pay = qobject_cast<TfrmPagamento*>(modal)) {
            paymentTotals = {pay->totalCaptions[0]->text(), pay->totalCaptions[1]->text(), pay->totalCaptions[2]->text()};
            // the attendance's caption over the title band
            paymentTotals << pay->windowTitle() << (pay->lblTitulo->isVisible() ? pay->lblTitulo->text() : QString());
            // a value confirmed with no form of payment chosen
            pay->txtCodOpe->clear();
            pay->txtVlrpag->setFocus();
            QTest::keyClick(pay->txtVlrpag, Qt::Key_Return);
            paymentTotals << responder->lastText();
        }
    });
    // one level down, the windows their buttons and keys open
    QStringList belowTexts;
    windowchecks::checkButtonWindows(watcher, [&] { return responder->texts(); }, &belowTexts);
    auto audits = [&] { return value(u"select count(*) from tbLogSystem where Operacao like 'Solicitação da Função %'"_s).toInt(); };

    // a window's class, or a text the function shows
    struct Case {
        int n;
        const char* target;
    };
    const QString later = u"AINDA NÃO ESTÁ DISPONÍVEL"_s;
    const Case cases[] = {
        {1, "TFrmAjuda"}, {2, "Função ínvalida de desconto"}, {4, "TfrmCalculadora"}, {6, "TfrmIDCliente"},
        {7, "TFrmInfCliente"}, {8, "TfrmRankVendedores"}, {9, "TfrmCalendario"}, {10, "TfrmListaNotas"},
        {11, "TfrmResumoCaixa"}, {12, "TFrmRequisicao"}, {13, "TAboutMarlune"}, {14, "TfrmIDCliente"},
        {15, "TfrmIDCliente"}, {16, "TfrmLinhasFiltro"}, {17, "TfrmPedeNomeCliente"}, {18, "TfrmResumoCaixaDia"},
        {19, "TfrmListaVendedores"}, {20, "TfrmSolicitaPath"}, {21, "TfrmRankProdutos"}, {22, "TfrmMovCaixaLoja"},
        {24, "TfrmLocalEntregaCliente"}, {26, "TfrmListaEntregas"}, {27, "TfrmDlgMovCaixaLoja"}, {28, "TfrmDlgMovCaixaLoja"},
        {29, "PARA"}, {30, "TfrmListaNotas"}, {31, "TfrmDlgPrnListaEscolar"}, {32, "TFrmFuncoes"},
        {33, "TfrmListatpPags"}, {34, "TfrmPedidosVenda"}, {35, "TfrmPedidosVenda"}, {36, "TfrmPedidosVenda"},
        {38, ""}, {39, "TfrmRecuperaPrevenda"}, {40, "TfrmEntregaCliente"},
        {41, "PARA ESSA FUNÇÃO É OBRIGATÓRIO ADICIONAR ITENS NO GRID"}, {42, "TfrmPagamento"},
        {43, "TfrmEmitirCupom"}, {45, "TfrmPesquisaClienteVeiculo"}, {46, "TfrmInformarItemDevolvido"},
        {47, "TfrmPesqRevendedor"},
    };
    for (const Case& c : cases) {
        watcher.clearOpened();
        responder->clear();
        belowTexts.clear();
        const int before = audits();
        screen.ExecuteFunction(c.n);
        QCoreApplication::processEvents();
        // the payment entry closed: the quote is still open
        if (c.n == 42) {
            EXPECT_EQ(screen.lblAviso->text(), u"ORÇAMENTO EM ABERTO"_s);
        }
        const QString audit = attendance::FunctionAuditText(c.n);
        // the note list runs function 3 after it
        EXPECT_EQ(audits(), before + (c.n == 10 ? 2 : 1)) << c.n;
        EXPECT_GE(value(u"select count(*) from tbLogSystem where Operacao = ?"_s, {audit}).toInt(), 1) << c.n;
        const QString target = QString::fromUtf8(c.target);
        const QStringList opened = watcher.openedClasses();
        const QString said = windowchecks::withoutTexts(responder->texts(), belowTexts).join(u" | "_s);
        const bool shown = opened.contains(target) || said.contains(target);
        EXPECT_TRUE(shown) << c.n << " " << opened.join(u","_s).toStdString() << " / " << said.toStdString();
    }
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
    watcher.setBelowCheck({});
    const QStringList below = windowchecks::unlistedMisses(watcher.belowMisses(), attendancetests::buttonWindowsListed());
    EXPECT_TRUE(below.isEmpty()) << below.join(u'\n').toStdString();
    // the payment entry's totals are the purchase's
    EXPECT_EQ(paymentTotals, (QStringList{u"TOTAL DA COMPRA"_s, u"TOTAL PAGO"_s, u"SALDO RESTANTE"_s, u"WJX Quorvel"_s,
                                          u"FORMA DE PAGAMENTO DO CUPOM"_s, u"É obrigatória a definição da operação"_s}));
    // function 38 sent the drawer's codes to the text printer
    QFile drawer(port);
    ASSERT_TRUE(drawer.open(QIODevice::ReadOnly));
    EXPECT_EQ(drawer.readAll(), QByteArray("\x1b\x76\x8c\r\n\x1b\x70\x00\x0a\x64\r\n", 12));
    // the searches, the audit-only functions, the price table and the operation
    for (int n : {3, 5, 23, 37, 44}) {
        const int before = audits();
        screen.ExecuteFunction(n);
        EXPECT_EQ(audits(), before + 1) << n;
    }
    EXPECT_EQ(value(u"select count(*) from tbLogSystem where Operacao = ?"_s, {attendance::FunctionAuditText(37)}).toInt(), 2);
    screen.ExecuteFunction(25);
    EXPECT_EQ(screen.rules().state().currentPriceTable, u"ATACADO"_s);
    EXPECT_TRUE(screen.windowTitle().endsWith(u" - TABELA: ATACADO"_s));
    screen.ExecuteFunction(25);
    EXPECT_EQ(screen.rules().state().currentPriceTable, u"VAREJO"_s);
    screen.ExecuteFunction(48);
    EXPECT_EQ(screen.rules().state().status, 5);
    EXPECT_EQ(screen.lblOperacao->text(), u"ORC."_s);
    screen.ExecuteFunction(48);
    EXPECT_EQ(screen.rules().state().status, 1);
    EXPECT_EQ(screen.lblOperacao->text(), u"VENDA"_s);
    // with lines on the grid the operation stays
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1);
    responder->clear();
    screen.ExecuteFunction(48);
    EXPECT_EQ(screen.rules().state().status, 1);
    EXPECT_EQ(responder->lastText(), attendance::AttendanceScreenRules::OperationLockedText());
    // function 3 selects the last line in the grid
    screen.ExecuteFunction(3);
    EXPECT_EQ(screen.grOrcamento->currentRow(), 0);

    // outside 1..48: nothing runs, no row
    const int before = audits();
    for (int n : {0, -3, 49, 120})
        screen.ExecuteFunction(n);
    EXPECT_EQ(audits(), before);
    watcher.stop();
}

// With an item keyed into the attendance, every screen function opens its
// window inside the screen, answering the keyboard, or says why not, and
// the item stays; function 29 records the attendance as a quote and the
// start screen comes back.
TEST_F(AttendanceScreen, TheFunctionsWithAnItemKeyedOpenTheirWindowsInsideTheScreen)
{
    // the drawer of a workstation without a fiscal printer: the text printer's port
    QTemporaryDir folder;
    setParameter(u"portaImpressora"_s, folder.filePath(u"impressora.prn"_s));
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    ASSERT_NO_FATAL_FAILURE(attendancetests::keyAnItem(screen, u"101"_s, u"18,90"_s, [&] { return responder->texts(); }));

    coreuitesting::WindowWatcher watcher(&screen);
    using attendancetests::FunctionCase;
    const QList<FunctionCase> cases = attendancetests::functionsWithAnItem({
        {38, "", {}},   // the drawer, through the text printer's port
        // a return of items sold: refused after it is confirmed
        {41, "", {u"TEM CERTEZA DE GRAVAR ESTA DEVOLUÇÃO?"_s, u"ESTA OPERAÇÃO DEVE SER REGISTRADA COMO TROCA"_s}},
        {47, "TfrmPesqRevendedor", {}},
        // the operation stays with lines on the grid
        {48, "", {attendance::AttendanceScreenRules::OperationLockedText()}},
    });
    attendancetests::runFunctionsWithAnItem(
        screen, watcher, cases, [&] { responder->clear(); }, [&] { return responder->texts(); }, u"18,90"_s);
    // 29: the attendance recorded as a quote, printed, and the start
    // screen in front for the next one
    attendancetests::recordTheQuote(
        screen, watcher,
        {u"TEM CERTEZA DE GRAVAR ESTE ORÇAMENTO?"_s, u"Deseja Emitir Este Orçamento ["_s, {u"TfrmTelaInicial"_s}},
        [&] { responder->clear(); }, [&] { return responder->texts(); },
        [&] { return value(u"select count(*) from Notven"_s).toInt(); }, [&] { return int(output->jobs.size()); });
    watcher.stop();
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
}

// Function 11 opens the cash summary on this computer's till and on the
// shift the start-up opened there: its opening day and its operator.
// F1's help names the function keys as this workstation maps them (what
// the key row of the screen shows), not the till's fixed keys.
TEST_F(AttendanceScreen, TheHelpListsTheWorkstationsFunctionKeys)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    // F1 the help, F5 the calendar, F8 nothing
    setParameter(u"F1"_s, 1);
    setParameter(u"F5"_s, 9);
    setParameter(u"F8"_s, 0);
    QList<std::pair<QString, QString>> panels;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (QString::fromLatin1(d.metaObject()->className()) != u"TFrmAjuda")
            return;
        // the labels after the title, in pairs: the key, what it does
        const QList<QLabel*> labels = d.findChildren<QLabel*>();
        for (qsizetype i = 1; i + 1 < labels.size(); i += 2)
            panels.append({labels.at(i)->text(), labels.at(i + 1)->text()});
    };
    screen.txtcod->setFocus();
    QTest::keyClick(screen.txtcod, Qt::Key_F1);
    pickers::shower() = previous;
    ASSERT_FALSE(panels.isEmpty());
    QMap<QString, QStringList> meanings;
    for (const auto& [key, what] : panels)
        meanings[key] << what;
    attendance::AttendanceParameters parameters(nucleo());
    for (int key = 1; key <= 12; ++key) {
        const QString caption = parameters.GetFunctionCaption(parameters.GetFunctionKey(key));
        const QString label = u"F%1"_s.arg(key);
        if (caption.isEmpty() || caption == u"DESATIVADO")
            EXPECT_FALSE(meanings.contains(label)) << key;
        else
            EXPECT_EQ(meanings.value(label), QStringList{caption}) << key;
    }
    EXPECT_EQ(meanings.value(u"F1"_s), QStringList{u"AJUDA"_s});
    EXPECT_EQ(meanings.value(u"F5"_s), QStringList{parameters.GetFunctionCaption(9)});
    // not the till's fixed keys of a caller without a map
    EXPECT_FALSE(meanings.value(u"F7"_s).contains(u"FECHAR CUPOM FISCAL"_s));
    EXPECT_FALSE(meanings.contains(u"N"_s));
}

TEST_F(AttendanceScreen, TheCashSummaryOpensOnTheShiftOfThisTill)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    const QList<QSqlRecord> shifts = db::fetchAll(
        db(), u"select IDCaixa, CodCaixa, Dtaabt from tbLogOperadorCaixa where Horfch is null"_s);
    ASSERT_EQ(shifts.size(), 1);
    const QString till = shifts[0].value(0).toString(), cashier = shifts[0].value(1).toString();
    const QString opened = shifts[0].value(2).toDate().toString(u"dd/MM/yyyy"_s);
    const QString name = value(u"select Nomabv from tbFuncionarios where Codfun = ?"_s, {cashier}).toString();
    ASSERT_FALSE(cashier.isEmpty());
    QStringList fields;
    coreuitesting::WindowWatcher watcher(&screen);
    watcher.setAction([&](QWidget* window) {
        if (auto* summary = qobject_cast<TfrmResumoCaixa*>(window))
            fields = {summary->edCaixa->text(), summary->medtOperador->text(), summary->lblNomeOperador->text(),
                      summary->EdInicio->text()};
    });
    screen.ExecuteFunction(11);
    watcher.stop();
    EXPECT_EQ(watcher.openedClasses(), QStringList{u"TfrmResumoCaixa"_s});
    EXPECT_EQ(fields, (QStringList{u"01"_s, cashier, name, opened}));
    EXPECT_EQ(till, u"01"_s);
}

// The customer identification of the attendance: F4 and F5 open the
// customer's purchase history and open instalments.
TEST_F(AttendanceScreen, TheCustomerIdentificationOpensPurchasesAndInstalments)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"MesAnv"_s, u"0"_s}});
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo());
    ASSERT_TRUE(m_startup->Run({u"menu"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(WindowsOfCustomerFinanceKeys(nucleo(), m_startup->clientes(), u"MARIA"_s),
              (QStringList{u"TfrmInfCompraValCliente"_s, u"TfrmInfVencCliente"_s}));
}

// A new shop's F6 identifies the agreement's members (function 14), whom
// a new customer is not: the one registered from its list (INS) is the
// attendance's customer, and the sale refused without one confirms with
// her and prints her name.
TEST_F(AttendanceScreen, ACustomerRegisteredFromTheIdentificationIsTheSales)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    setParameter(u"F6"_s, 14);
    setParameter(u"IndentificaCliente"_s, 1);
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    responder->clear();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList{u"Você deve Selecionar um Cliente!!!"_s});
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);

    expectCustomerRegisteredFromTheIdentification([&] { QTest::keyClick(screen.txtcod, Qt::Key_F6); });
    const QString code = value(u"select Codcli from Clientes where Nomcli = 'JOANA PRADO'"_s).toString();
    ASSERT_FALSE(code.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.lblCliente->text().toStdString(), "JOANA PRADO");
    EXPECT_EQ(screen.rules().state().customer.code, code);

    responder->clear();
    m_driver.start();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    m_driver.stop();
    EXPECT_EQ(value(u"select Codcli from Notven where Status = 1"_s).toString(), code) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(textsOf(output->jobs.first().doc).join(u" "_s).contains(u"JOANA PRADO"_s));
}

// A database of another build ends the program at the first show step.
TEST_F(AttendanceScreen, ADatabaseOfAnotherBuildEndsTheProgram)
{
    sql(u"update tbVersaoSistema set build = ?"_s, {u"1.0.0.1"_s});
    attendanceui::TfrmOrcamento& screen = startScreen(false);
    m_driver.stop();
    EXPECT_TRUE(m_seen.isEmpty());
    EXPECT_TRUE(responder->texts().contains(Tconexao::VersionMismatchText(u"1.0.0.1"_s, Tconexao::GetFileVersion())));
    EXPECT_FALSE(screen.shown());
}

// An open session of an earlier day: the warning, the opening date
// blinking behind the confirmation, which cannot pass.
TEST_F(AttendanceScreen, ASessionOfAnotherDayBlinksBehindTheDateConfirmation)
{
    setParameter(u"modoCaixa"_s, 2);
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"01"_s}, {u"CodCaixa"_s, u"00001"_s},
                                        {u"Dtaabt"_s, QDate::currentDate().addDays(-1)}, {u"Horabt"_s, u"08:00:00"_s}});
    m_staleDay = true;
    attendanceui::TfrmOrcamento& screen = startScreen(false);
    m_driver.stop();
    EXPECT_TRUE(m_seen.contains(u"date of another day"_s)) << m_seen.join(u","_s).toStdString();
    EXPECT_FALSE(m_seen.contains(u"shift"_s));
    EXPECT_TRUE(screen.rules().sessionOfAnotherDay());
    ASSERT_EQ(m_blinks.size(), 3);
    EXPECT_EQ(m_blinks.at(0), u"1"_s);
    EXPECT_NE(m_blinks.at(1), m_blinks.at(2));
    EXPECT_TRUE((m_blinks.at(1) + m_blinks.at(2)).contains(u"yellow"_s));
    EXPECT_TRUE(responder->texts().join(u" | "_s).contains(u"EXISTE UM CAIXA ABERTO DO DIA ["_s));
}

// In the grid "%" gives a percentage discount, Down moves on from an
// accepted line and F9 retypes a service's price with its executor.
TEST_F(AttendanceScreen, TheGridKeys)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    keyCodes(screen, {"101", "102", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    // F3 in the code box (function 3): the last line chosen, the focus in
    // the lines' first column, not back in the code box
    screen.txtcod->setFocus();
    QTest::keyClick(screen.txtcod, Qt::Key_F3);
    EXPECT_EQ(screen.focusWidget(), screen.grOrcamento);
    EXPECT_EQ(screen.grOrcamento->currentRow(), 2);
    EXPECT_EQ(screen.grOrcamento->currentColumn(), 0);
    // "10" then "%" in the discount column of the first line: 10 % of 18,90
    screen.grOrcamento->setFocus();
    screen.grOrcamento->setCurrentCell(0, 6);
    screen.grOrcamento->editItem(screen.grOrcamento->item(0, 6));
    auto* editor = screen.grOrcamento->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, u"10%"_s);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Money::fromDb(value(u"select ndesc from Orc2 where codprd = '000101' and Sessao = ?"_s, {m_startup->session()})),
              Money::fromCents(189));
    EXPECT_EQ(screen.grOrcamento->item(0, 8)->text(), u"17,01"_s);
    // Down from an accepted line: the next line, the same column, the payment to register again
    screen.rules().state().paymentRegistered = true;
    screen.grOrcamento->setFocus();
    screen.grOrcamento->setCurrentCell(0, 0);
    QTest::keyClick(screen.grOrcamento, Qt::Key_Down);
    EXPECT_EQ(screen.grOrcamento->currentRow(), 1);
    EXPECT_EQ(screen.grOrcamento->currentColumn(), 0);
    EXPECT_FALSE(screen.rules().state().paymentRegistered);
    // F9 on a product that is no service does nothing
    m_seen.clear();
    m_driver.start();
    screen.grOrcamento->setCurrentCell(2, 0);
    QTest::keyClick(screen.grOrcamento, Qt::Key_F9);
    EXPECT_TRUE(m_seen.isEmpty());
    // a service: the executor 1 is "00001" (ANA), the price 25,00
    sql(u"update Orc2 set Servico = 1 where codprd = '000103'"_s);
    screen.rules().lines().OpenCartLines();
    screen.refresh();
    screen.grOrcamento->setCurrentCell(2, 0);
    QTest::keyClick(screen.grOrcamento, Qt::Key_F9);
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"price"_s}) << responder->texts().join(u" | "_s).toStdString();
    const auto line = db::fetchOne(db(), u"select Precoped, idExecutor, desprd from Orc2 where codprd = '000103' and Sessao = ?"_s,
                                   {m_startup->session()});
    ASSERT_TRUE(line);
    EXPECT_EQ(Money::fromDb(line->value(0)), Money::fromUnits(25));
    EXPECT_EQ(line->value(1).toString(), u"00001"_s);
    EXPECT_EQ(line->value(2).toString(), u"LEITE INTEGRAL 1L-REVISAO"_s);
    EXPECT_EQ(screen.grOrcamento->currentRow(), 2);
    // an executor code that is no number is refused in the dialog
    m_executor = u"AB"_s;
    responder->clear();
    TFrmPrecoBase dialog(u"PREÇO DE VENDA"_s, &screen);
    dialog.UseExecutor([](const QString&) { return std::optional<QString>(); });
    dialog.show();
    dialog.edExecutor->setFocus();
    dialog.edExecutor->setText(u"AB"_s);
    QTest::keyClick(dialog.edExecutor, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), TFrmPrecoBase::ExecutorNotANumberText());
    dialog.edExecutor->setText(u"12"_s);
    QTest::keyClick(dialog.edExecutor, Qt::Key_Return);
    EXPECT_EQ(dialog.edExecutor->text(), u"00012"_s);
    EXPECT_EQ(responder->lastText(), TFrmPrecoBase::ExecutorUnknownText());
    dialog.close();

    // End in the code box closes the screen as "&Fechar" does, after its
    // question (answered "Não" here: the attendance goes on)
    attendance::AttendanceSettings::instance().menuMode = false;
    screen.requestAccess = [](int, int, const QString&) { return true; };
    responder->clear();
    screen.txtcod->setFocus();
    screen.txtcod->setText(u"12"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_End);
    EXPECT_EQ(responder->texts(), QStringList{u"Encerrar este PROGRAMA?"_s});
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.grOrcamento->rowCount(), 3);
}

// Delete and Insert act on the line chosen (not the first), Esc in the code
// box abandons the attendance after its question.
TEST_F(AttendanceScreen, DeleteInsertAndEscActOnTheChosenLine)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    keyCodes(screen, {"101", "102", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    auto lines = [&] {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"select item, codprd from Orc2 where Terminal = '07' and Sessao = ? order by item"_s,
                                                {m_startup->session()}))
            out << r.value(0).toString() + u" "_s + r.value(1).toString().trimmed();
        return out;
    };
    // Delete on the second line: it goes, the others renumbered, the
    // totals without it, the last line chosen and the focus in the code box
    screen.grOrcamento->setFocus();
    screen.grOrcamento->setCurrentCell(1, 0);
    QTest::keyClick(screen.grOrcamento, Qt::Key_Delete);
    EXPECT_EQ(lines(), (QStringList{u"1 000101"_s, u"2 000103"_s}));
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_EQ(screen.grOrcamento->item(1, 3)->text(), u"LEITE INTEGRAL 1L"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"24,19"_s);
    EXPECT_EQ(screen.grOrcamento->currentRow(), 1);
    EXPECT_EQ(screen.focusWidget(), screen.txtcod);

    // Insert on the second line: after its question, that line's product
    // in the shortage list
    screen.grOrcamento->setFocus();
    screen.grOrcamento->setCurrentCell(1, 0);
    responder->clear();
    responder->yes();
    QTest::keyClick(screen.grOrcamento, Qt::Key_Insert);
    EXPECT_EQ(responder->texts(), QStringList{u"Tem Certeza de incluir este item na Lista de Faltas?"_s});
    EXPECT_EQ(value(u"select count(*) from tbFaltas02"_s).toInt(), 1);
    EXPECT_EQ(value(u"select Codprd from tbFaltas02"_s).toString().trimmed(), u"000103"_s);
    EXPECT_EQ(lines().size(), 2);

    // Esc in the code box: "Não" keeps the attendance, "Sim" clears it
    screen.txtcod->setFocus();
    responder->clear();
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_EQ(responder->texts(), QStringList{u"Tem certeza de Apagar este Orçamento"_s});
    EXPECT_EQ(lines().size(), 2);
    attendance::AttendanceSettings::instance().menuMode = false;
    responder->clear();
    responder->yes();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_TRUE(lines().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    EXPECT_EQ(screen.TotalCupom->text(), u"0,00"_s);
}

// An exchange that gives money back, made effective by Enter on the empty
// code box at a checkout: no payment entry, the exchange's right, a
// document of nature "TROCA", the money out of the store cash and the
// print question of an exchange.
TEST_F(AttendanceScreen, AnExchangeGivingMoneyBackTakesItOutOfTheStoreCash)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    exchangeAtACheckout();
    setParameter(u"pedirComfirmacaoImprimir"_s, 1);
    QStringList rights;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return true;
    };
    ASSERT_NO_FATAL_FAILURE(keyMilkBackForSugar(screen));
    const int movementsBefore = value(u"select count(*) from tbMovCaixaLoja"_s).toInt();
    // the windows the confirmation shows
    QStringList shown;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = returnedItemShower(shown, u"103"_s);
    rights.clear();
    responder->clear();
    responder->no();   // no printout
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    pickers::shower() = previous;
    EXPECT_FALSE(shown.contains(u"TfrmPagamento"_s)) << shown.join(u" | "_s).toStdString();
    EXPECT_TRUE(rights.contains(u"AtendimentoRegistrarTrocas"_s)) << rights.join(u" | "_s).toStdString();
    const auto head = db::fetchOne(db(), u"select Numnfi, TipNatureza, TROCA, Tipo_Nota, Vlrnfi from Notven"_s);
    ASSERT_TRUE(head) << responder->texts().join(u" | "_s).toStdString();
    const QString number = head->value(0).toString();
    EXPECT_EQ(head->value(1).toString().trimmed(), u"TROCA"_s);
    EXPECT_TRUE(head->value(2).toBool());
    EXPECT_EQ(head->value(3).toString().trimmed(), u"T"_s);
    EXPECT_EQ(responder->texts().filter(u"Emitir Documento"_s), QStringList{u"Emitir Documento de Troca  ["_s + number + u"] ?"_s})
        << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(value(u"select count(*) from tbMovCaixaLoja"_s).toInt(), movementsBefore + 1);
    const auto out = db::fetchOne(
        db(), u"select Valor, Tipmov, Observacao, Codope, IDOperador, Operador, Responsavel from tbMovCaixaLoja where Observacao like 'Devolu%'"_s);
    ASSERT_TRUE(out);
    EXPECT_EQ(Money::fromDb(out->value(0)), Money::fromCents(54));
    EXPECT_EQ(out->value(1).toString().trimmed(), u"S"_s);
    EXPECT_EQ(out->value(2).toString(), u"Devolução de Produtos - Nota: "_s + number);
    EXPECT_EQ(out->value(3).toString().trimmed(), u"001"_s);
    // the shift's operator (00001, ANA, opened at the start) and the user
    EXPECT_EQ(out->value(4).toString().trimmed(), u"00001"_s);
    EXPECT_EQ(out->value(5).toString().trimmed(), u"ANA"_s);
    EXPECT_EQ(out->value(6).toString().trimmed(), nucleo().GetUserName());
    // the screen is cleared for the next attendance
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// A sale made effective by Enter on the empty code box: its nature code
// is a CFOP, not "VENDA", so the salesperson is asked first; No records
// nothing, Yes records it with the commission of the current line (the
// last keyed) in its header, the seller's not being asked here.
TEST_F(AttendanceScreen, MakingASaleEffectiveAsksFirstAndTheHeaderTakesTheCurrentLinesCommission)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    attendance::AttendanceSettings::instance().menuMode = false;
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"000001"_s}, {u"Nomseg"_s, u"MERCEARIA"_s}, {u"VlrComissao"_s, Money::fromUnits(3).toDb()}});
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"000002"_s}, {u"Nomseg"_s, u"LATICINIOS"_s}, {u"VlrComissao"_s, Money::fromCents(450).toDb()}});
    sql(u"update Linhas set Codseg = '000001' where Codlin = '000101'"_s);
    sql(u"update Linhas set Codseg = '000002' where Codlin = '000103'"_s);
    keyCodes(screen, {"101", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    const QString nature = screen.rules().state().natureName.trimmed();
    ASSERT_NE(screen.rules().state().natureCode, u"VENDA"_s);
    const QString question = u"Tem Certeza de Efetuar Esta "_s + nature + u" ?"_s;
    screen.txtcod->setFocus();
    responder->clear();
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_EQ(responder->texts().filter(u"Tem Certeza"_s), QStringList{question}) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    responder->clear();
    responder->yes();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_EQ(responder->texts().filter(u"Tem Certeza"_s), QStringList{question}) << responder->texts().join(u" | "_s).toStdString();
    const auto head = db::fetchOne(db(), u"select Percen from Notven where Status = 1"_s);
    ASSERT_TRUE(head) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(head->value(0)), Money::fromCents(450));
}

// An exchange giving money back to an identified customer, with the
// automatic credit: when the credit cannot be written, the exchange is
// not recorded either (the credit and the document are one transaction);
// the attendance stays on the screen to be made effective again.
TEST_F(AttendanceScreen, AnExchangeWhoseCreditFailsLeavesNoDocument)
{
    attendanceui::TfrmOrcamento& screen = startCreditedExchange();
    ASSERT_FALSE(HasFailure());
    const QString customer = screen.rules().state().customer.code;
    // the customer's ledger refuses every new entry
    if (db::Dialect::of(db()).isPostgres()) {
        sql(u"create function refuse_bonus() returns trigger language plpgsql as $$ begin raise exception 'sem credito'; end $$"_s);
        sql(u"create trigger refuse_bonus before insert on tbClienteBonus for each row execute function refuse_bonus()"_s);
    } else {
        sql(u"create trigger refuse_bonus before insert on tbClienteBonus begin select raise(abort, 'sem credito'); end"_s);
    }
    const int movements = value(u"select count(*) from tbMovCaixaLoja"_s).toInt();
    responder->clear();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    // the failure said, the screen kept
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from Iteven"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbClienteBonus"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja"_s).toInt(), movements);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 2);
    // the ledger taking entries again, Enter makes the same exchange
    // effective: one document, one credit, the money out once
    sql(db::Dialect::of(db()).isPostgres() ? u"drop trigger refuse_bonus on tbClienteBonus"_s : u"drop trigger refuse_bonus"_s);
    responder->clear();
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_EQ(value(u"select count(*) from Notven where TROCA = ?"_s, {true}).toInt(), 1) << responder->texts().join(u" | "_s).toStdString();
    const auto credit = db::fetchOne(db(), u"select idCliente, vlrCredito from tbClienteBonus"_s);
    ASSERT_TRUE(credit);
    EXPECT_EQ(value(u"select count(*) from tbClienteBonus"_s).toInt(), 1);
    EXPECT_EQ(credit->value(0).toString().trimmed(), customer);
    EXPECT_EQ(Money::fromDb(credit->value(1)), Money::fromCents(54));
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja"_s).toInt(), movements + 1);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 0);
}

// Another checkout's exchange of the same goods for the same customer,
// writing at the moment this one is made effective: this one waits for it,
// then moves the stock on from the balances it left and carries the
// customer's credit on from its entry. Neither workstation's stock nor
// credit is lost, and each exchange credits once.
TEST_F(AttendanceScreen, TwoCheckoutsExchangingAtOnceLoseNeitherStockNorCredit)
{
    attendanceui::TfrmOrcamento& screen = startCreditedExchange();
    ASSERT_FALSE(HasFailure());
    const QString customer = screen.rules().state().customer.code;
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate day = nucleo().GetServerDate();
    // the other checkout's exchange: two sugars out, one milk back, 1,00
    // to the customer, its transaction open while this one confirms
    QSemaphore writing;
    QString failure;
    QThread* checkout = QThread::create([&] {
        const QString name = u"exchange-other-checkout"_s;
        try {
            QSqlDatabase c = db::open(m_db->settings(), name);
            db::Transaction tx(c);
            for (const auto& [code, way, units] : {std::tuple{"000102", "S", 2}, std::tuple{"000103", "E", 1}}) {
                TdmDataAccess::StockMovement m;
                m.Codprd = m.Codlin = m.CodProduto = QString::fromLatin1(code);
                m.Troca = QString::fromLatin1(way);
                m.Qtde = Money::fromUnits(units);
                m.Codloj = store;
                m.Dt_Sai = day;
                m.Cod_Nota = u"080001"_s;
                m.Nomresp = u"BETO"_s;
                TdmDataAccess::sp_Baixa_Estoq(c, m);
            }
            TdmDataAccess::InsertCustomerBonus(c, store, customer, u"080001"_s, day.toString(u"dd/MM/yyyy"_s),
                                               u"Crédito Referente a Documento de Troca/Devolução"_s, Money::fromUnits(1), Money());
            writing.release();
            QThread::msleep(400);   // its document still being written
            tx.commit();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            writing.release();
        }
        db::close(name);
    });
    checkout->start();
    writing.acquire();
    responder->clear();
    try {
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    checkout->wait();
    delete checkout;
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const auto exchange = db::fetchOne(db(), u"select Numnfi from Notven where TROCA = ?"_s, {true});
    ASSERT_TRUE(exchange) << responder->texts().join(u" | "_s).toStdString();
    const QString number = exchange->value(0).toString();
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 1);
    // 40 - 2 - 1 sugars, 40 + 1 + 1 milks; this exchange's movements start
    // from the other's balances
    auto stock = [&](const char* code) {
        return Money::fromDb(value(u"select Atual from Estoq where Codloj = ? and Codprd = ?"_s, {store, QString::fromLatin1(code)}));
    };
    EXPECT_EQ(stock("000102"), Money::fromUnits(37));
    EXPECT_EQ(stock("000103"), Money::fromUnits(42));
    QStringList moves;
    for (const QSqlRecord& r : db::fetchAll(db(),
                                            u"select Codprd, SaldoAnterior, SaldoAtual from tbMovEstoq where Numdoc = ? order by Codprd"_s,
                                            {number}))
        moves << r.value(0).toString().trimmed() + u" "_s + Money::fromDb(r.value(1)).format(u"0") + u" "_s
                     + Money::fromDb(r.value(2)).format(u"0");
    EXPECT_EQ(moves, (QStringList{u"000102 38 37"_s, u"000103 41 42"_s}));
    // the ledger: the other's 1,00, then this exchange's 0,54 on top of it
    QStringList ledger;
    for (const QSqlRecord& r : db::fetchAll(db(),
                                            u"select idDoc, vlrInicial, vlrCredito, vlrFinal from tbClienteBonus where idCliente = ? "
                                            "order by idLan"_s,
                                            {customer}))
        ledger << QString::number(r.value(0).toInt()) + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s
                      + Money::fromDb(r.value(2)).format(u"0.00") + u" "_s + Money::fromDb(r.value(3)).format(u"0.00");
    EXPECT_EQ(ledger, (QStringList{u"80001 0,00 1,00 1,00"_s, QString::number(number.toInt()) + u" 1,00 0,54 1,54"_s}));
}

// A pre-sale brought back at the checkout by its card (function 39) and
// turned into an exchange: when another workstation took, cancelled or
// removed the pre-sale meanwhile, making the exchange effective refuses it,
// naming the document, and writes nothing: the other's document stays as
// it left it and the attendance stays on the screen. Untouched, the
// exchange replaces the pre-sale under its number.
TEST_F(AttendanceScreen, AnExchangeOnAPreSaleAnotherWorkstationChangedIsRefused)
{
    struct Case {
        const char* what;
        const char* change;   // by the other workstation; none: left as it was
    };
    const Case cases[] = {
        {"left as it was", nullptr},
        {"collected at another till", "update Notven set Cupom = 1 where Numnfi = ?"},
        {"cancelled", "update Notven set Cancelado = 1 where Numnfi = ?"},
        {"removed", "delete from Notven where Numnfi = ?"},
    };
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    QSqlDatabase other = m_db->openAnother(u"exchange-other-workstation"_s);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the pre-sale of one sugar, waiting at the till
        exchangeAtACheckout();
        setParameter(u"modoCheckOut"_s, 1);
        sql(u"delete from Notven"_s);
        sql(u"delete from Iteven"_s);
        keyCodes(screen, {"102"});
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
        const auto presale = db::fetchOne(db(), u"select Numnfi from Notven where Status = 1 and COALESCE(Cupom, 0) = 0"_s);
        ASSERT_TRUE(presale) << responder->texts().join(u" | "_s).toStdString();
        const QString number = presale->value(0).toString();
        // brought back at the checkout, the milk given back for it
        setParameter(u"modoCheckOut"_s, 0);
        m_seen.clear();
        m_driver.start();
        screen.ExecuteFunction(39);
        m_driver.stop();
        ASSERT_TRUE(screen.rules().state().reopened);
        ASSERT_EQ(screen.rules().state().reopenedNumber, number);
        QStringList shown;
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = returnedItemShower(shown, u"103"_s);
        screen.ExecuteFunction(46);
        pickers::shower() = previous;
        ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_EQ(screen.TotalCupom->text(), u"-0,54"_s);
        if (c.change)
            db::exec(other, QString::fromLatin1(c.change), {number});
        // the documents as the other workstation left them
        auto heads = [&] {
            QStringList out;
            for (const QSqlRecord& r : db::fetchAll(db(), u"select Numnfi, Cupom, Cancelado, Vlrnfi, TROCA from Notven order by Numnfi"_s))
                out << r.value(0).toString() + u" "_s + QString::number(r.value(1).toInt()) + u" "_s + QString::number(r.value(2).toInt())
                           + u" "_s + Money::fromDb(r.value(3)).format(u"0.00") + u" "_s + QString::number(r.value(4).toInt());
            return out;
        };
        const QStringList before = heads();
        const int items = value(u"select count(*) from Iteven"_s).toInt();
        const Money sugar = Money::fromDb(value(u"select Atual from Estoq where Codloj = ? and Codprd = '000102'"_s, {store}));
        const int cash = value(u"select count(*) from tbMovCaixaLoja"_s).toInt();
        responder->clear();
        try {
            QTest::keyClick(screen.txtcod, Qt::Key_Return);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (!c.change) {
            const auto head = db::fetchOne(db(), u"select Numnfi, TROCA from Notven"_s);
            ASSERT_TRUE(head) << responder->texts().join(u" | "_s).toStdString();
            EXPECT_EQ(head->value(0).toString(), number);
            EXPECT_TRUE(head->value(1).toBool());
            EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 1);
            EXPECT_EQ(value(u"select count(*) from Iteven where Numnfi = ?"_s, {number}).toInt(), 2);
            EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
            continue;
        }
        EXPECT_EQ(responder->texts().filter(number),
                  QStringList{u"O DOCUMENTO "_s + number + u" FOI ALTERADO OU REMOVIDO EM OUTRA ESTAÇÃO DEPOIS DE RECUPERADO."_s
                              + u"\r\n\r\nNADA FOI GRAVADO."_s})
            << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(heads(), before);
        EXPECT_EQ(value(u"select count(*) from Iteven"_s).toInt(), items);
        EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codloj = ? and Codprd = '000102'"_s, {store})), sugar);
        EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja"_s).toInt(), cash);
        EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 2);
        EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
        // the attendance left for the next case
        responder->yes();
        screen.txtcod->setFocus();
        QTest::keyClick(screen.txtcod, Qt::Key_Escape);
        ASSERT_EQ(screen.grOrcamento->rowCount(), 0) << responder->texts().join(u" | "_s).toStdString();
    }
}

// The quantity typed in the grid's "Qtd" of a line that is not the first:
// 0 is refused with the minimum-quantity text and the line keeps its
// quantity; 3 (typed "3" and Enter) is the line's, with its total.
TEST_F(AttendanceScreen, TheQuantityTypedInTheGrid)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    keyCodes(screen, {"101", "102", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    auto type = [&](const QString& text) {
        screen.grOrcamento->setFocus();
        screen.grOrcamento->setCurrentCell(1, 0);
        screen.grOrcamento->editItem(screen.grOrcamento->item(1, 0));
        auto* editor = screen.grOrcamento->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    auto quantity = [&] {
        return Money::fromDb(value(u"select qtdped from Orc2 where codprd = '000102' and Sessao = ?"_s, {m_startup->session()}));
    };
    responder->clear();
    type(u"0"_s);
    EXPECT_EQ(responder->lastText(), attendance::QuoteLines::MinimumQuantityText());
    EXPECT_EQ(quantity(), Money::fromUnits(1));
    EXPECT_EQ(screen.grOrcamento->item(1, 0)->text(), u"1"_s);
    type(u"3"_s);
    EXPECT_EQ(quantity(), Money::fromUnits(3));
    EXPECT_EQ(screen.grOrcamento->item(1, 8)->text(), u"14,25"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"38,44"_s);
}

// F3 in the grid rewrites the chosen line's description in its five pieces
// (the second line here); Esc leaves it as it was.
TEST_F(AttendanceScreen, F3RewritesTheChosenLinesDescription)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    keyCodes(screen, {"101", "102", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3);
    auto description = [&](const char* product) {
        return value(u"select desprd from Orc2 where codprd = ? and Sessao = ?"_s, {QString::fromLatin1(product), m_startup->session()})
            .toString();
    };
    QStringList seen;
    auto pressF3 = [&](const std::function<void(attendanceui::TfrmMudaDescriProduto&)>& keys) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<attendanceui::TfrmMudaDescriProduto*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen << d->edLote[0]->text();
            keys(*d);
        });
        screen.grOrcamento->setFocus();
        screen.grOrcamento->setCurrentCell(1, 3);
        QTest::keyClick(screen.grOrcamento, Qt::Key_F3);
    };
    pressF3([](attendanceui::TfrmMudaDescriProduto& d) { QTest::keyClick(d.edLote[0], Qt::Key_Escape); });
    EXPECT_EQ(seen, QStringList{u"ACUCAR CRISTAL 1KG"_s});
    EXPECT_EQ(description("000102"), u"ACUCAR CRISTAL 1KG"_s);
    pressF3([](attendanceui::TfrmMudaDescriProduto& d) {
        QTest::keyClick(d.edLote[0], Qt::Key_Return);
        QTest::keyClicks(d.edLote[1], u"refinado"_s);
        for (int i = 1; i < 5; ++i)
            QTest::keyClick(d.edLote[i], Qt::Key_Return);
    });
    EXPECT_EQ(description("000102").trimmed(), u"ACUCAR CRISTAL 1KG REFINADO"_s);
    EXPECT_EQ(description("000101"), u"CAFE TORRADO 500G"_s);
    EXPECT_EQ(screen.grOrcamento->item(1, 3)->text().trimmed(), u"ACUCAR CRISTAL 1KG REFINADO"_s);
}

// F10 in the grid: the keyed lines go into the pending pre-sale chosen by
// keys (the second of the list, Down then Tab to "Salvar" and Enter), with
// that pre-sale's customer; "Não" to the slip still adds them and clears
// the screen.
TEST_F(AttendanceScreen, F10AddsTheLinesToTheChosenPendingPreSale)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    attendance::AttendanceSettings::instance().menuMode = false;
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate day = nucleo().GetServerDate();
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000077"_s}, {u"Nomcli"_s, u"JOANA PRADO"_s}});
    for (const auto& [number, customer] : {std::pair{"000041", ""}, std::pair{"000040", "0100000077"}}) {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Codloj"_s, store}, {u"Dtanfi"_s, day.startOfDay()},
                                {u"Status"_s, 1}, {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, Money::fromUnits(10).toDb()},
                                {u"Vlrtab"_s, Money::fromUnits(10).toDb()}, {u"Codcli"_s, QString::fromLatin1(customer)},
                                {u"Horven"_s, u"10:30:00"_s}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, QString::fromLatin1(number)}, {u"Codloj"_s, store}, {u"Dtasai"_s, day.startOfDay()},
                                {u"Status"_s, 1}, {u"Itens"_s, itemnumber::toDb(1)}, {u"Codprd"_s, u"000103"_s},
                                {u"Quanti"_s, Money::fromUnits(1).toDb()},
                                {u"entsai"_s, u"S"_s}});
    }
    keyCodes(screen, {"101", "102"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    QStringList listed;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* added = qobject_cast<attendanceui::TfrmIncluirNovosItensnaPrevenda*>(&d);
        if (!added)
            return;
        added->show();
        QApplication::setActiveWindow(added);
        EXPECT_TRUE(QTest::qWaitForWindowActive(added));
        for (int r = 0; r < added->grdPedidos->rowCount(); ++r)
            listed << added->grdPedidos->item(r, 0)->text();
        added->grdPedidos->setFocus();
        QTest::keyClick(added->grdPedidos, Qt::Key_Down);
        // Tab leaves the list for "Salvar", and back
        QTest::keyClick(added->grdPedidos, Qt::Key_Tab);
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        EXPECT_TRUE(button && button->text().remove(u'&') == u"Salvar"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), added->grdPedidos);
        // Enter on the chosen pre-sale goes on to "Salvar", which Enter presses
        QTest::keyClick(added->grdPedidos, Qt::Key_Return);
        button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        EXPECT_TRUE(button && button->text().remove(u'&') == u"Salvar"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (added->isVisible())
            added->reject();
    };
    responder->clear();
    responder->no();   // no slip
    screen.grOrcamento->setFocus();
    screen.grOrcamento->setCurrentCell(1, 0);
    QTest::keyClick(screen.grOrcamento, Qt::Key_F10);
    pickers::shower() = previous;
    EXPECT_EQ(listed, (QStringList{u"000041"_s, u"000040"_s}));
    EXPECT_EQ(responder->texts().filter(u"Itens Adiconados"_s), QStringList{u"Emitir Documento para Itens Adiconados na Nota: 000040 ?"_s})
        << responder->texts().join(u" | "_s).toStdString();
    QStringList items;
    for (const QSqlRecord& r : db::fetchAll(db(), u"select Itens, Codprd, Codcli from Iteven where Numnfi = '000040' order by Itens"_s))
        items << QString::number(itemnumber::fromDb(r.value(0))) + u" "_s + r.value(1).toString().trimmed() + u" "_s
                     + r.value(2).toString().trimmed();
    EXPECT_EQ(items, (QStringList{u"1 000103 "_s, u"2 000101 0100000077"_s, u"3 000102 0100000077"_s}));
    EXPECT_EQ(value(u"select count(*) from Iteven where Numnfi = '000041'"_s).toInt(), 1);
    EXPECT_EQ(Money::fromDb(value(u"select Vlrnfi from Notven where Numnfi = '000040'"_s)), Money::fromCents(1000 + 1890 + 475));
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// Function 29 with the consumer's name asked (clienteOrcamento): a blank
// name is refused and the window stays; a name with an apostrophe is the
// quote's as typed; "Não" to the printout still leaves the quote saved.
TEST_F(AttendanceScreen, AQuoteSavedByFunctionTwentyNineKeepsTheConsumersName)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    attendance::AttendanceSettings::instance().menuMode = false;
    setParameter(u"clienteOrcamento"_s, 1);
    keyCodes(screen, {"101", "103"});
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    QStringList seen;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* consumer = qobject_cast<attendanceui::TfrmClienteConsumidor*>(&d);
        if (!consumer)
            return;
        consumer->show();
        consumer->txtNome->setFocus();
        QTest::keyClicks(consumer->txtNome, u"   "_s);
        QTest::keyClick(consumer->txtNome, Qt::Key_Return);
        seen << responder->lastText() << QString::number(consumer->isVisible());
        consumer->txtNome->clear();
        QTest::keyClicks(consumer->txtNome, u"ANA D'AVILA"_s);
        QTest::keyClick(consumer->txtNome, Qt::Key_Return);
    };
    responder->clear();
    responder->yes();   // save it
    responder->no();    // no printout
    screen.ExecuteFunction(29);
    pickers::shower() = previous;
    EXPECT_EQ(seen, (QStringList{attendanceui::TfrmClienteConsumidor::BlankNameText(), u"1"_s}));
    const auto quote = db::fetchOne(db(), u"select Numnfi, CLIENTEDESC from Notven where Status = 5"_s);
    ASSERT_TRUE(quote) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(quote->value(1).toString(), u"ANA D'AVILA"_s);
    EXPECT_TRUE(responder->texts().contains(u"Deseja Emitir Este Orçamento ["_s + quote->value(0).toString() + u"] ?"_s))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from Iteven where Status = 5"_s).toInt(), 2);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// Function 39 by keys: letters are not typed into the card number, a number
// no open pre-sale carries is refused with the window kept, Esc leaves it.
TEST_F(AttendanceScreen, ThePreSaleRetrievalRefusesANumberNotUsed)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    QStringList seen;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* retrieval = qobject_cast<attendanceui::TfrmRecuperaPrevenda*>(&d);
        if (!retrieval)
            return;
        retrieval->show();
        retrieval->txtNumero->setFocus();
        QTest::keyClicks(retrieval->txtNumero, u"7a7"_s);
        seen << retrieval->txtNumero->text();
        QTest::keyClick(retrieval->txtNumero, Qt::Key_Return);
        seen << responder->lastText() << QString::number(retrieval->isVisible());
        QTest::keyClick(retrieval->txtNumero, Qt::Key_Escape);
        seen << QString::number(retrieval->isVisible());
    };
    responder->clear();
    screen.ExecuteFunction(39);
    pickers::shower() = previous;
    EXPECT_EQ(seen, (QStringList{u"77"_s, attendance::DocumentRecovery::CardNotFoundText(), u"1"_s, u"0"_s}));
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    EXPECT_FALSE(screen.rules().state().reopened);
}

// Function 20 keys a collector's file one unit a line, 46 keys returned
// items, 31 finds a school and previews one of its lists.
TEST_F(AttendanceScreen, TheCollectorFileReturnedItemsAndTheSchoolList)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    const pickers::Shower previous = pickers::shower();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"coleta.txt"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("101\n102\n101\n");
    }
    QString previewed;
    QStringList shown;
    pickers::shower() = [&](QDialog& d) {
        shown << QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
        if (auto* path = qobject_cast<TfrmSolicitaPath*>(&d)) {
            // an empty name is refused, the file's name imports it
            path->txtPath->clear();
            QTest::keyClick(path->txtPath, Qt::Key_Return);
            EXPECT_EQ(responder->lastText(), TfrmSolicitaPath::EmptyPathText());
            path->txtPath->setText(file);
            QTest::keyClick(path->txtPath, Qt::Key_Return);
        } else if (auto* returned = qobject_cast<TfrmInformarItemDevolvido*>(&d)) {
            returned->edit->setText(u"103"_s);
            QTest::keyClick(returned->edit, Qt::Key_Return);
            EXPECT_TRUE(returned->edit->text().isEmpty());
        } else if (auto* list = qobject_cast<attendanceui::TfrmDlgPrnListaEscolar*>(&d)) {
            QTest::keyClicks(list->txtEscola, u"alegria"_s);
            EXPECT_EQ(list->txtEscola->text(), u"ALEGRIA"_s);
            QTest::keyClick(list->txtEscola, Qt::Key_Return);
            EXPECT_EQ(list->grdEscolas->rowCount(), 1);
            EXPECT_EQ(list->grdEscolas->item(0, 1)->text(), u"COLEGIO ALEGRIA - RUA B"_s);
            ASSERT_EQ(list->cbLista->count(), 1);
            EXPECT_EQ(list->cbLista->itemText(0), u"3B - TERCEIRO ANO"_s);
            list->btnImprimir->click();
        } else if (auto* preview = qobject_cast<reportui::ReportPreview*>(&d)) {
            previewed = preview->document().title;
        }
    };
    screen.ExecuteFunction(20);
    EXPECT_EQ(value(u"select qtdped from Orc2 where Codprd = '000101' and Sessao = ?"_s, {m_startup->session()}).toLongLong(),
              Money::fromUnits(2).raw());
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 2);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_EQ(TfrmSolicitaPath::rememberedPath(), file);

    // with PedirSenhaDevolverItem the supervisor's right comes first
    setParameter(u"PedirSenhaDevolverItem"_s, 1);
    QStringList rights;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return rights.size() > 1;
    };
    shown.clear();
    screen.ExecuteFunction(46);
    EXPECT_EQ(rights, QStringList{u"AtendimentoRegistrarTrocas"_s});
    EXPECT_FALSE(shown.contains(u"TfrmInformarItemDevolvido"_s));
    screen.ExecuteFunction(46);
    EXPECT_TRUE(shown.contains(u"TfrmInformarItemDevolvido"_s));
    EXPECT_EQ(value(u"select Troca from Orc2 where Codprd = '000103' and Sessao = ?"_s, {m_startup->session()}).toString(),
              u"E"_s);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 3);

    insertRow(u"tbEscolas"_s, {{u"Codcli"_s, u"0001"_s}, {u"Nomcli"_s, u"COLEGIO ALEGRIA"_s}, {u"End1"_s, u"RUA B"_s}});
    insertRow(u"tbListaMaterialEscolar01"_s, {{u"Codcli"_s, u"0001"_s}, {u"Serie"_s, u"3B"_s}, {u"Descricao"_s, u"TERCEIRO ANO"_s}});
    setParameter(u"checkoutTipoImpressao"_s, 1);
    screen.ExecuteFunction(31);
    EXPECT_TRUE(previewed.startsWith(u"LISTA DE MATERIAL ESCOLAR - "_s)) << shown.join(u","_s).toStdString();
    pickers::shower() = previous;
}

// Confirming a walk-in sale with PedeNomeCliente 1 and PEDEIDPREVENDA: the
// name window, then the card window, each stopping the confirmation with
// nothing written; the third Enter records the pre-sale under its card.
TEST_F(AttendanceScreen, TheCustomerNameAndThePreSaleCardStopTheConfirmationFirst)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    setParameter(u"modoCheckOut"_s, 1);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    attendance::AttendanceSettings::instance().askCustomerName = 1;
    attendance::AttendanceSettings::instance().askPresaleId = true;
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1);
    const pickers::Shower previous = pickers::shower();
    QStringList shown;
    pickers::shower() = [&](QDialog& d) {
        shown << QString::fromLatin1(d.metaObject()->className());
        answerNameOrCard(d);
    };
    const auto confirm = [&] {
        shown.clear();
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    };
    expectNameThenCardStop(screen, shown, confirm);
    pickers::shower() = previous;
    m_seen.clear();
    m_driver.start();
    confirm();
    m_driver.stop();
    EXPECT_EQ(value(u"select InfAdicional5 from Notven where Status = 1"_s).toString(), u"55"_s)
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// EXIBEHISTORICOCLIENTE=SIM in the workstation's config.ini: the customer
// identification of function 6 shows the chosen customer's data window
// (its purchases) after the choice; CORRIGECADASTROCLIENTE reaches the
// identification's quick-register switch.
TEST_F(AttendanceScreen, TheConfigIniOptionShowsTheCustomerDataAfterTheIdentification)
{
    writeConfig(u"[PREVENDA]\nEXIBEHISTORICOCLIENTE=SIM\nCORRIGECADASTROCLIENTE=NAO\n"_s);
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(currentSale().ShowCustomerDataAfterIdentification);
    EXPECT_FALSE(currentSale().CorrectCustomerAtIdentification);
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000041"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"fon1"_s, u"99887766"_s},
                              {u"End1"_s, u"RUA A"_s}, {u"Ref1"_s, u"PERTO DA PRAÇA"_s}, {u"MesAnv"_s, u"0"_s}});
    QStringList opened;
    QString shownName;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* data = qobject_cast<TfrmExibeDadosCliente*>(modal)) {
            opened << u"data"_s;
            shownName = data->lblNome->text();
            QTest::keyClick(data->cmdOk, Qt::Key_Return);
        } else if (auto* id = qobject_cast<TfrmIDCliente*>(modal); id && !opened.contains(u"identification"_s)) {
            opened << u"identification"_s;
            QTimer::singleShot(0, id, [id] {
                QTest::keyClicks(id->txtNome, u"maria"_s);
                id->txtEmpresa->setFocus();
                QTest::keyClick(id->txtEmpresa, Qt::Key_Return);
                QTest::keyClick(id->GridFone, Qt::Key_Return);
            });
        }
    });
    driver.start();
    screen.ExecuteFunction(6);
    driver.stop();
    EXPECT_EQ(opened, (QStringList{u"identification"_s, u"data"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(shownName, u"MARIA SOUZA"_s);
    EXPECT_EQ(currentSale().SaleCustomerCode, u"0000000041"_s);
}

TEST_F(AttendanceScreen, FunctionFortyFiveTakesTheVehicleWithItsMileageAndItsOwnerAsCustomer)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000031"_s}, {u"Nomcli"_s, u"JOSE MECANICO"_s}});
    insertRow(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, 4}, {u"idCliente"_s, u"0000000031"_s}, {u"PlacaVeiculo"_s, u"QWE4R56"_s},
                                      {u"idUF"_s, u"PR"_s}, {u"MarcaVeiculo"_s, u"VW"_s}, {u"ModeloVeiculo"_s, u"GOL"_s},
                                      {u"CorVeiculo"_s, u"PRATA"_s}, {u"AnoModeloVeiculo"_s, 2015}, {u"AnoFabricacaoVeiculo"_s, 2014}});
    // first a plate of another state (not found: the window is cleared),
    // then the vehicle with its mileage saved by F2
    QStringList steps;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* search = qobject_cast<attendanceui::TfrmPesquisaClienteVeiculo*>(QApplication::activeModalWidget());
        if (!search)
            return;
        driver.stop();
        QTimer::singleShot(0, search, [&, search] {
            search->txtPlaca->setText(u"QWE4R56"_s);
            QTest::keyClick(search->txtPlaca, Qt::Key_Return);
            search->txtUF->setText(u"SC"_s);
            QTest::keyClick(search->txtUF, Qt::Key_Return);
            steps << (search->txtPlaca->text().isEmpty() && !search->txtKm->isEnabled() ? u"cleared"_s : u"kept"_s);
            search->txtPlaca->setText(u"qwe4r56"_s);
            QTest::keyClick(search->txtPlaca, Qt::Key_Return);
            search->txtUF->setText(u"pr"_s);
            QTest::keyClick(search->txtUF, Qt::Key_Return);
            steps << (search->txtKm->isEnabled() ? u"found"_s : u"missing"_s);
            search->txtKm->setText(u"87654"_s);
            QTest::keyClick(search->txtKm, Qt::Key_F2);
        });
    });
    driver.start();
    responder->clear();
    screen.ExecuteFunction(45);
    driver.stop();
    EXPECT_EQ(steps, (QStringList{u"cleared"_s, u"found"_s}));
    EXPECT_TRUE(responder->texts().contains(attendanceui::TfrmPesquisaClienteVeiculo::NotFoundText()));
    EXPECT_EQ(screen.lblVeiculo->text(), u"QWE4R56 PR"_s);
    EXPECT_EQ(screen.lblKmAtual->text(), u"KM Atual: 87.654"_s);
    EXPECT_EQ(screen.lblCliente->text(), u"JOSE MECANICO"_s);
    EXPECT_EQ(screen.rules().state().customer.code, u"0000000031"_s);
    EXPECT_EQ(screen.rules().state().vehicleKm, Money::fromUnits(87654));
}

// At an attendance workstation with a fiscal printer the document list's F9
// writes the Sintegra file, then prints the chosen confirmed sale as a whole
// coupon and stores its number, as at the till.
TEST_F(AttendanceScreen, TheListsSintegraPrintsTheChosenSaleAsACoupon)
{
    setParameter(u"ECF"_s, 1);
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    setParameter(u"pedirSenhaVisualizacaoVendas"_s, 0);
    // the printer's rates, in the workstation's local work database, which
    // the start-up of a workstation with a fiscal printer prepared
    ASSERT_TRUE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    db::exec(db::connection(Tconexao::localConnectionName()), u"insert into Aliquota (Aliq, Icms) values ('T18', ?)"_s,
             {Money::fromUnits(18).toDb()});
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    if (value(u"select count(*) from Empresas where Codemp = ?"_s, {u"00"_s + store}).toInt() == 0)
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"00"_s + store}, {u"Nomfan"_s, u"LOJA"_s}});
    sql(u"update Empresas set Codcgc = '12345678000195', idEstado = 'SP' where Codemp = ?"_s, {u"00"_s + store});
    const QDate day = QDate::currentDate().addDays(-1);
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000040"_s}, {u"Codloj"_s, store}, {u"Dtanfi"_s, day.startOfDay()}, {u"Status"_s, 1},
                            {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, Money::fromUnits(10).toDb()},
                            {u"Vlrtab"_s, Money::fromUnits(10).toDb()}, {u"Codcai"_s, u"00001"_s}, {u"Horven"_s, u"10:30:00"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000040"_s}, {u"Codloj"_s, store}, {u"Dtasai"_s, day.startOfDay()}, {u"Status"_s, 1},
                            {u"Itens"_s, 1}, {u"Codprd"_s, u"000101"_s}, {u"Desprd"_s, u"CAFE TORRADO 500G"_s}, {u"Und"_s, u"UN"_s},
                            {u"Entsai"_s, u"S"_s}, {u"Quanti"_s, Money::fromUnits(1).toDb()}, {u"Prcven"_s, Money::fromUnits(10).toDb()},
                            {u"PrecoTotal"_s, Money::fromUnits(10).toDb()}, {u"Icms"_s, Money::fromUnits(18).toDb()}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000040"_s}, {u"Codloj"_s, store}, {u"Dtanfi"_s, day.startOfDay()}, {u"Item"_s, 1},
                             {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, Money::fromUnits(10).toDb()}});
    QStringList opened;
    QTemporaryDir sintegraFolder;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* list = qobject_cast<TfrmListaNotas*>(&d);
        if (!list)
            return previous(d);
        list->openFile = [&](const QString& path) { opened << path; };
        list->chooseSintegraFile = [&] { return sintegraFolder.filePath(QStringLiteral("Sintegra.Txt")); };
        showListDay(*list, day, store);
        list->pages->setCurrentIndex(documentlist::Confirmed);
        QTableWidget* g = list->grids[documentlist::Confirmed];
        ASSERT_EQ(g->rowCount(), 1);
        g->setCurrentCell(0, 0);
        QTest::keyClick(g, Qt::Key_F9);
        list->reject();
    };
    responder->clear();
    screen.ExecuteFunction(10);
    pickers::shower() = previous;
    ASSERT_EQ(opened.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    const SimulatedPrinter::State printer = screen.fiscal().workstation().printer().load();
    EXPECT_FALSE(printer.couponOpen) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(printer.items.size(), 1u) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(printer.items.front().description, u"CAFE TORRADO 500G"_s);
    EXPECT_EQ(value(u"select NumeroNF from Notven where Numnfi = '000040'"_s).toString(),
              QString::number(printer.couponNumber).rightJustified(6, QLatin1Char('0')));
}

// F3 on the document list's pre-sales page opens the pre-sale's customer
// as the attendance programs show a customer: the register of the
// workstation's kind, the school's student register for the school.
TEST_F(AttendanceScreen, F3OnAListedPreSaleShowsItsCustomer)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    setParameter(u"pedirSenhaVisualizacaoVendas"_s, 0);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    const QDate day = QDate::currentDate();
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000077"_s}, {u"Nomcli"_s, u"JOANA PRADO"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000041"_s}, {u"Codloj"_s, store}, {u"Dtanfi"_s, day.startOfDay()}, {u"Status"_s, 1},
                            {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, Money::fromUnits(10).toDb()},
                            {u"Codcli"_s, u"0100000077"_s}, {u"Horven"_s, u"10:30:00"_s}});
    for (const int kind : {2, 0}) {
        SCOPED_TRACE(kind);
        setParameter(u"WJXClienteTipoCadastro"_s, kind);
        QStringList shown;
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            auto* list = qobject_cast<TfrmListaNotas*>(&d);
            if (!list) {
                shown << QString::fromLatin1(d.metaObject()->className());
                return;
            }
            showListDay(*list, day, store);
            list->pages->setCurrentIndex(documentlist::Pending);
            QTableWidget* g = list->grids[documentlist::Pending];
            ASSERT_EQ(g->rowCount(), 1);
            g->setCurrentCell(0, 0);
            QTest::keyClick(g, Qt::Key_F3);
            list->reject();
        };
        responder->clear();
        screen.ExecuteFunction(10);
        pickers::shower() = previous;
        // 2: the school's student register
        EXPECT_EQ(shown, QStringList{kind == 0 ? u"TfrmClienteVAREJO"_s : u"TfrmClienteEscola"_s}) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    }
}

// Enter on a code stops where a function key would: with the day's cash at
// the cap (the 50,00 of float; equal counts as above) the notice and the
// cash movements come instead of the item, and the code stays in its box.
TEST_F(AttendanceScreen, EnterOnACodeStopsAtTheCashCap)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    screen.requestAccess = [](int, int, const QString&) { return true; };
    QStringList shown;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) { shown << QString::fromLatin1(d.metaObject()->className()); };
    auto lines = [&] { return value(u"select count(*) from Orc2 where Terminal = '07' and Sessao = ?"_s, {m_startup->session()}).toInt(); };
    setParameter(u"ECFValorMaximoSaldoCaixa"_s, Money::fromUnits(50).toDb());
    responder->clear();
    screen.txtcod->setFocus();
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_TRUE(responder->texts().join(u" | "_s).contains(u"ACIMA DO PERMITIDO"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(shown, QStringList{u"TfrmMovCaixaLoja"_s});
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(screen.txtcod->text(), u"101"_s);

    // within the cap the code is an item
    setParameter(u"ECFValorMaximoSaldoCaixa"_s, Money::fromCents(5001).toDb());
    shown.clear();
    responder->clear();
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    pickers::shower() = previous;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(lines(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(screen.txtcod->text().isEmpty());
}

TEST_F(AttendanceScreen, TheLinesQuantitiesFollowTheWorkstationsDecimals)
{
    setParameter(u"casaDecimal"_s, 2);
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    for (const char* code : {"102", "102"}) {
        screen.txtcod->setText(QString::fromLatin1(code));
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    }
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->item(0, 0)->text(), u"2,00"_s);
}

// Made effective with its payment taken, the sale prints at once (no
// question asked): with the settings of its payment form's credit type when
// that type prints its own document, else with the parameters.
TEST_F(AttendanceScreen, TheRecordedSalePrintsWithItsPaymentTypesOwnSettings)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    setParameter(u"modoCheckOut"_s, 2);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    const struct Case {
        int own, copies;
    } cases[] = {{1, 2}, {0, 1}};
    for (const Case& c : cases) {
        // the cash form's credit type: roll, two copies, 40 columns
        sql(u"update Tipcrd set EmitirDAVDiferente = ?, TipoImpressoraDAV = 1, CopiasDAV = 2, ModeloDAV = 0, ColunasDAV = 40 "
            "where CODTIP = (select CODTIP from Operac where CODOPE = '001')"_s,
            {c.own});
        output->jobs.clear();
        screen.txtcod->setText(u"101"_s);
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
        ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
        attendance::AttendanceState& st = screen.rules().state();
        TdtmVenda venda(nucleo());
        venda.AppendSessionPayment(st.terminal, st.session, u"001"_s, QString(), QString(), QString(), QString(), QString(),
                                   Money::fromCents(1890), Money(), Money(), 1, 0, 0, QDate::currentDate().startOfDay());
        st.paymentRegistered = true;
        m_seen.clear();
        m_driver.start();
        screen.cmdconfirmarClick();   // "&Efetivar", the payment taken
        m_driver.stop();
        EXPECT_EQ(m_seen, QStringList{u"start again"_s}) << responder->texts().join(u" | "_s).toStdString();
        ASSERT_EQ(output->jobs.size(), c.copies) << c.own << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(output->jobs.first().doc.roll);
        EXPECT_TRUE(textsOf(output->jobs.first().doc).join(u" "_s).contains(u"CAFE TORRADO"_s));
    }
    EXPECT_EQ(value(u"select count(*) from Notven where Status = 1"_s).toInt(), 2);
}

// The main screen's caption: the checkout's after each reset, the
// attendance's with the price table once one is chosen, by the price-plan
// picker (with its percentage) or by function 25.
TEST_F(AttendanceScreen, TheCaptionNamesThePriceTableChosen)
{
    setParameter(u"GeralSelecionarTabeladePrecos"_s, 1);
    sql(u"insert into tbTabelaPreco (idTabela, nomeTabela, MargemTabela, SenhaTabela) values (1, 'PLANO 30', ?, 0)"_s,
        {Money::fromCents(1250).toDb()});
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    EXPECT_TRUE(screen.windowTitle().startsWith(u"Quorvel Marlune CheckOut - "_s)) << screen.windowTitle().toStdString();
    EXPECT_TRUE(screen.rules().state().currentPriceTable.isEmpty());
    QTimer::singleShot(0, [] {
        if (auto* plans = qobject_cast<attendanceui::TfrmListaPlanos*>(QApplication::activeModalWidget()))
            plans->Choose(0);
    });
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    EXPECT_EQ(screen.rules().state().currentPriceTable, u"PLANO 30"_s);
    EXPECT_TRUE(screen.windowTitle().startsWith(u"Quorvel ATENDIMENTO - "_s)) << screen.windowTitle().toStdString();
    EXPECT_TRUE(screen.windowTitle().endsWith(u" - TABELA: PLANO 30 ( 12,50% )"_s)) << screen.windowTitle().toStdString();
    // the picker was all the Enter did
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    screen.ExecuteFunction(25);
    EXPECT_EQ(screen.windowTitle(), screen.captionText(u"Quorvel ATENDIMENTO - "_s) + u" - TABELA: VAREJO"_s);
}

// The price choice of the wholesale prices shows the prices with the margin
// of the price plan chosen first (10 % on 18,90 and 17,00).
TEST_F(AttendanceScreen, ThePriceChoiceShowsThePlansMargin)
{
    setParameter(u"GeralSelecionarTabeladePrecos"_s, 1);
    setParameter(u"ativaAtacado"_s, 1);
    sql(u"insert into tbTabelaPreco (idTabela, nomeTabela, MargemTabela, SenhaTabela) values (1, 'PLANO 10', ?, 0)"_s,
        {Money::fromUnits(10).toDb()});
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    sql(u"update Estoq set PrecoVenda2 = ? where Codprd = '000101'"_s, {Money::fromUnits(17).toDb()});
    QTimer::singleShot(0, [] {
        if (auto* plans = qobject_cast<attendanceui::TfrmListaPlanos*>(QApplication::activeModalWidget()))
            plans->Choose(0);
    });
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.rules().state().currentPriceTable, u"PLANO 10"_s);
    QStringList prices;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* choice = qobject_cast<TfrmSelecaoPreco*>(&d)) {
            prices << choice->lblPVarejo->text() << choice->lblPAtacado->text();
            QTest::keyClick(choice, Qt::Key_F5);
        }
    };
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    pickers::shower() = previous;
    EXPECT_EQ(prices, (QStringList{Money::fromCents(2079).format(u"0.0000"), Money::fromCents(1870).format(u"0.0000")}));
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
}

// The screen opening keeps the trade names of the workstation's stores (the
// companies whose code ends with the store's) for the report headers.
TEST_F(AttendanceScreen, TheScreenKeepsTheStoresTradeNamesForTheReportHeaders)
{
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    sql(u"delete from Empresas where substr(Codemp, 3, 2) = ?"_s, {store});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"00"_s + store}, {u"Nomfan"_s, u"LOJA CENTRO"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"01"_s + store}, {u"Nomfan"_s, u"LOJA NORTE"_s}});
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    EXPECT_EQ(screen.storeName(), u"LOJA CENTRO LOJA NORTE"_s);
}

// F10 of the detailed search (F5) opens the price tables of the product
// found and writes the one chosen to the line being keyed, the totals shown
// again; Esc in the tables leaves the line as it is.
TEST_F(AttendanceScreen, F10OfTheSearchChoosesThePriceTableOfTheLineBeingKeyed)
{
    setParameter(u"TipoPesquisaProduto"_s, 0);
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();

    // the tables of 000101 (18,90): VAREJO, ATACADO 17,00 and PRAZO (10 %
    // over the retail price) 20,79
    sql(u"update Estoq set PrecoVenda2 = ? where Codprd = '000101'"_s, {Money::fromUnits(17).toDb()});
    for (const auto& [id, name, margin] : {std::tuple{1, "VAREJO", 0}, std::tuple{2, "ATACADO", 0}, std::tuple{5, "PRAZO", 10}})
        insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, id}, {u"NomeTabela"_s, QString::fromLatin1(name)},
                                       {u"MargemTabela"_s, Money::fromUnits(margin).toDb()}, {u"SenhaTabela"_s, 0}});
    screen.txtcod->setText(u"101"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    const QString session = screen.rules().state().session;
    const auto linePrice = [&](const QString& column) {
        return Money::fromDb(value(u"select "_s + column + u" from Orc2 where sessao = ? and item = 1"_s, {session}));
    };

    int tablesShown = 0;
    Qt::Key tableKey = Qt::Key_Return;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* tables = qobject_cast<TfrmSelecionaTabPreco*>(&d)) {
            ++tablesShown;
            tables->show();
            EXPECT_EQ(tables->grid->rowCount(), 3);
            tables->grid->setFocus();
            tables->grid->setCurrentCell(2, 0);
            QTest::keyClick(tables->grid, tableKey);
            return;
        }
        auto* search = qobject_cast<TfrmPesquisa*>(&d);
        ASSERT_TRUE(search) << d.metaObject()->className();
        search->show();
        search->txtLinha->setText(u"CAFE"_s);
        QTest::keyClick(search->cbNegativos, Qt::Key_Return);
        QTest::keyClick(search->dbgprodutos, Qt::Key_F10);
        QTest::keyClick(search->dbgprodutos, Qt::Key_Escape);
        search->close();
    };
    const auto guard = qScopeGuard([&] { pickers::shower() = previous; });
    screen.txtcod->setFocus();
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    EXPECT_EQ(tablesShown, 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linePrice(u"Precoped"_s), Money::fromCents(2079));
    EXPECT_EQ(linePrice(u"Preco1"_s), Money::fromCents(2079));
    EXPECT_EQ(linePrice(u"vlrtot"_s), Money::fromCents(2079));
    EXPECT_EQ(screen.TotalCupom->text(), u"20,79"_s);
    EXPECT_EQ(screen.rules().lines().lines().last().precoped, Money::fromCents(2079));

    tableKey = Qt::Key_Escape;
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    EXPECT_EQ(tablesShown, 2);
    EXPECT_EQ(linePrice(u"Precoped"_s), Money::fromCents(2079));
    EXPECT_EQ(screen.TotalCupom->text(), u"20,79"_s);
}

// Function 41 records the returned lines as a return; asked to print, it
// shows the customer's return note of the document just recorded.
TEST_F(AttendanceScreen, AReturnIsRecordedAndPrintsTheCustomersReturnNote)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    screen.requestAccess = [](int, int, const QString&) { return true; };
    setParameter(u"pedirComfirmacaoImprimir"_s, 1);
    sql(u"DELETE FROM Natureza WHERE CFOP = 'DEV'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"DEV"_s}, {u"natureza"_s, u"DEVOLUCAO"_s}, {u"TIPO"_s, u"E"_s}, {u"BAIXAESTOQ"_s, 1}});
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* returned = qobject_cast<TfrmInformarItemDevolvido*>(&d)) {
            returned->edit->setText(u"103"_s);
            QTest::keyClick(returned->edit, Qt::Key_Return);
        }
    };
    screen.ExecuteFunction(46);
    pickers::shower() = previous;
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    responder->yesToAll();
    responder->clear();
    output->jobs.clear();
    m_driver.start();   // the start screen comes back after the return
    screen.ExecuteFunction(41);
    m_driver.stop();
    const QString number = value(u"select Numnfi from Notven where Status = 6"_s).toString();
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(responder->texts().contains(u"Emitir Documento DEVOLUCAO  "_s + number + u"?"_s))
        << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(output->jobs.size(), 1);
    const QStringList texts = textsOf(output->jobs.first().doc);
    EXPECT_TRUE(texts.contains(u"NOTA DE DEVOLUÇÃO DE PRODUTOS"_s)) << texts.join(u"|"_s).toStdString();
    EXPECT_TRUE(texts.contains(number)) << texts.join(u"|"_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// The operation dialog by its keys: Enter on the picker needs a nature and
// moves to the name, Enter on the name searches behind its wait text, Esc on
// the list goes back to the name, Enter on the list takes the name and moves
// to "&OK"; the status bar names the form.
TEST_F(AttendanceScreen, TheOperationDialogMovesByItsKeys)
{
    sql(u"DELETE FROM Natureza WHERE CFOP = '5949'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5949"_s}, {u"natureza"_s, u"CAUTELA"_s}, {u"TIPO"_s, u"S"_s}, {u"BAIXAESTOQ"_s, 1}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000007"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}, {u"End1"_s, u"RUA A"_s}});
    Tdmclientes clientes(nucleo());
    attendance::AttendanceState st;
    attendance::OperationChoice choice(nucleo(), clientes, st);
    attendanceui::TFrmInfCliente d(choice, u"ANA"_s);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.lblResponsavel->text(), u"ANA"_s);
    const QList<QLabel*> panels = d.status->findChildren<QLabel*>();
    ASSERT_FALSE(panels.isEmpty());
    EXPECT_EQ(panels.first()->text(), u"InfCliente"_s);

    d.cboOperacao->setFocus();
    responder->clear();
    QTest::keyClick(d.cboOperacao, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), attendance::OperationChoice::NoNatureText());
    EXPECT_EQ(QApplication::focusWidget(), d.cboOperacao);
    d.cboOperacao->setCurrentIndex(d.cboOperacao->findText(u"5949 - CAUTELA"_s));
    QTest::keyClick(d.cboOperacao, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.txtRazao);

    QTest::keyClicks(d.txtRazao, u"dores"_s);
    QTest::keyClick(d.txtRazao, Qt::Key_Return);
    EXPECT_TRUE(responder->waitTexts().contains(u"Buscando Clientes..."_s)) << responder->waitTexts().join(u"|"_s).toStdString();
    ASSERT_EQ(d.grdClientes->rowCount(), 1);
    EXPECT_EQ(d.grdClientes->horizontalHeaderItem(0)->text(), u"CLIENTE"_s);
    EXPECT_EQ(QApplication::focusWidget(), d.grdClientes);
    QTest::keyClick(d.grdClientes, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), d.txtRazao);
    d.txtRazao->clear();
    d.grdClientes->setFocus();
    QTest::keyClick(d.grdClientes, Qt::Key_Return);
    EXPECT_EQ(d.txtRazao->text(), u"MARIA DAS DORES"_s);
    EXPECT_EQ(QApplication::focusWidget(), d.btnOK);
    d.btnOK->click();
    EXPECT_TRUE(d.chosen());
    EXPECT_EQ(st.operation, u"CAUTELA"_s);
}

// Function 7 from the screen: a caution chosen by keys shows "CAUTELA", the
// customer and the logged user as the responsible, under "RESPONSÁVEL";
// the next attendance is a sale under "VENDEDOR" again.
TEST_F(AttendanceScreen, ACautionChosenByFunctionSevenShowsItsResponsible)
{
    attendanceui::TfrmOrcamento& screen = startScreen();
    m_driver.stop();
    ASSERT_FALSE(HasFailure());
    attendance::AttendanceSettings::instance().menuMode = false;
    screen.requestAccess = [](int, int, const QString&) { return true; };
    sql(u"DELETE FROM Natureza WHERE CFOP = '5949'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5949"_s}, {u"natureza"_s, u"CAUTELA"_s}, {u"TIPO"_s, u"S"_s}, {u"BAIXAESTOQ"_s, 1}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000007"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}, {u"End1"_s, u"RUA A"_s}});
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* op = qobject_cast<attendanceui::TFrmInfCliente*>(&d);
        if (!op)
            return;
        op->show();
        op->activateWindow();
        op->cboOperacao->setFocus();
        op->cboOperacao->setCurrentIndex(op->cboOperacao->findText(u"5949 - CAUTELA"_s));
        QTest::keyClick(op->cboOperacao, Qt::Key_Return);
        QTest::keyClicks(op->txtRazao, u"dores"_s);
        QTest::keyClick(op->txtRazao, Qt::Key_Return);
        QTest::keyClick(op->grdClientes, Qt::Key_Return);
        QTest::keyClick(op->btnOK, Qt::Key_Return);
    };
    EXPECT_EQ(screen.lblVendedorTitulo->text(), u"VENDEDOR"_s);
    screen.ExecuteFunction(7);
    pickers::shower() = previous;
    EXPECT_EQ(screen.lblOperacao->text(), u"CAUTELA"_s);
    EXPECT_EQ(screen.lblCliente->text(), u"MARIA DAS DORES"_s);
    EXPECT_EQ(screen.lblVendedor->text(), nucleo().GetUserName());
    EXPECT_EQ(screen.lblVendedorTitulo->text(), u"RESPONSÁVEL"_s);
    // abandoned: the next attendance is a sale again
    screen.txtcod->setFocus();
    responder->clear();
    responder->yes();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_EQ(screen.lblOperacao->text(), u"VENDA"_s);
    EXPECT_EQ(screen.lblVendedorTitulo->text(), u"VENDEDOR"_s);
}

// The operation dialog's list shows a customer's phone in its mask: the
// customer saved through the register.
TEST_F(AttendanceScreen, TheOperationDialogsListShowsACustomersPhoneInItsMask)
{
    coreui::installLook();
    Tdmclientes clientes(nucleo());
    TfrmClienteVAREJORules customer(nucleo(), clientes, u"WJX"_s, u"ANA"_s, u"000"_s);
    customer.cmdnovoClick();
    const QList<std::pair<QString, QVariant>> fields{{u"Nomcli"_s, u"MARIA DAS DORES"_s}, {u"End1"_s, u"RUA A"_s}, {u"Numero"_s, u"10"_s},
                                                     {u"BaiDados"_s, u"CENTRO"_s}, {u"Cep1"_s, u"30160011"_s}, {u"idPais"_s, 1058},
                                                     {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}, {u"Cpf"_s, u"52998224725"_s},
                                                     {u"fon1"_s, u"3133334444"_s}, {u"fon2"_s, u"31999887766"_s}};
    for (const auto& [field, typed] : fields)
        customer.setField(field, typed);
    ASSERT_TRUE(customer.cmdSalvarClick()) << responder->texts().join(u"|"_s).toStdString();
    attendance::AttendanceState st;
    attendance::OperationChoice choice(nucleo(), clientes, st);
    attendanceui::TFrmInfCliente d(choice, u"ANA"_s);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.cboOperacao->setCurrentIndex(d.cboOperacao->findText(u"5102 - VENDA DE MERCADORIA"_s));
    QTest::keyClick(d.cboOperacao, Qt::Key_Return);
    QTest::keyClicks(d.txtRazao, u"dores"_s);
    QTest::keyClick(d.txtRazao, Qt::Key_Return);
    ASSERT_EQ(d.grdClientes->rowCount(), 1) << responder->texts().join(u"|"_s).toStdString();
    EXPECT_EQ(listcells::shownText(d.grdClientes, d.grdClientes->model()->index(0, 2)).toStdString(), "(31) 3333-4444");
    d.reject();
}

// The small pickers: the price plans and the walk-in consumer name their
// database in the status bar; the reseller list is run again when the name
// field is left, however it is left.
TEST_F(AttendanceScreen, ThePickersShowTheirFormAndTheResellersListOnLeavingTheName)
{
    attendance::AttendanceState st;
    attendanceui::TfrmListaPlanos plans(nucleo(), st, {});
    attendanceui::TfrmClienteConsumidor consumer(nucleo());
    for (QStatusBar* bar : {plans.status, consumer.status}) {
        ASSERT_TRUE(bar);
        const QList<QLabel*> panels = bar->findChildren<QLabel*>();
        ASSERT_FALSE(panels.isEmpty());
        EXPECT_EQ(panels.first()->text(), nucleoui::DatabaseStatusText(nucleo()));
    }
    insertRow(u"tbClienteCategoria"_s, {{u"idCategoria"_s, 94}, {u"NomeCategoria"_s, u"REVENDEDOR"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000021"_s}, {u"Nomcli"_s, u"JOANA REVENDE"_s}, {u"idCategoria"_s, 94}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000022"_s}, {u"Nomcli"_s, u"PEDRO VENDAS"_s}, {u"idCategoria"_s, 94}});
    attendanceui::TfrmPesqRevendedor resellers(nucleo(), st);
    resellers.show();
    resellers.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&resellers));
    EXPECT_EQ(resellers.grdRevendedores->rowCount(), 2);
    resellers.txtNome->setFocus();
    resellers.txtNome->setText(u"JOANA"_s);
    resellers.txtCodigo->setFocus();   // left by a click elsewhere
    EXPECT_EQ(resellers.grdRevendedores->rowCount(), 1);
    EXPECT_EQ(resellers.grdRevendedores->item(0, 1)->text(), u"JOANA REVENDE"_s);
}

