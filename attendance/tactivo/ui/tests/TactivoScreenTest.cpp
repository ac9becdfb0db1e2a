// The touch attendance from its start: connection as "Tactivo", its "RVX"
// session, the operator's login and the shift dialog forced before the
// first sale (a tbLogOperadorCaixa row), the opening date, then three
// products touched into the pre-sale through the product search's add
// cell, and the grid's cells. TACTIVO_SCREENSHOTS=<folder> saves the
// screen at 1024 x 768.

#include "attendance/AttendanceSettings.h"
#include "attendance/ItemEntry.h"
#include "attendance/tactivo/ui/TfrmDlgMovCaixaLoja.h"
#include "attendance/tactivo/ui/TfrmOrcamento.h"
#include "attendance/tactivo/ui/TfrmListaNotas.h"
#include "attendance/tactivo/ui/TfrmListaVendedores.h"
#include "attendance/tactivo/ui/TfrmPesquisa.h"
#include "attendance/tactivo/ui/TouchPaymentDialogs.h"
#include "attendance/tactivo/ui/TouchKeyboard.h"
#include "attendance/tactivo/ui/TfrmClienteLeadVelmora.h"
#include "attendance/tactivo/ui/TouchReportWindows.h"
#include "backoffice/sales/ui/NoteDialogs.h"
#include "backoffice/sales/ui/SaleNoteWindows.h"
#include "attendance/ui/AttendanceStartup.h"
#include "attendance/ui/tests/AttendanceProgramTest.h"
#include "attendance/ui/tests/CustomerFinanceKeys.h"
#include "attendance/ui/tests/FunctionsWithAnItem.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/FiscalCouponRequest.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/Tconexao.h"
#include "core/Scrambler.h"
#include "core/Tmsn.h"
#include "backoffice/general/SaleState.h"
#include "core/Tparametro.h"
#include "core/access/LoginHost.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/ui/Screens.h"
#include "core/ui/tests/WindowWatcher.h"
#include "pos/TillCore.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "report/PageOutput.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QMap>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

class TactivoScreen : public AttendanceProgramTest<TillLoginHost> {
protected:
    void closeScreens() override { m_screen.reset(); }
    // Answers the dialogs as a salesperson at a touch screen would.
    void driveDialogs()
    {
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answerLogin(modal)) {
            } else if (auto* shift = qobject_cast<tactivoui::TfrmDlgMovCaixaLoja*>(modal)) {
                m_seen << u"shift"_s;
                m_shiftCaption = shift->lblACCESS->text();
                m_confirmAtFirst = shift->btnConfirmar->isEnabled();
                // the operator's code and the value keyed on the number pad
                QTest::mouseClick(shift->edOperador, Qt::LeftButton);
                tactivoui::TouchKeyboard& pad = tactivoui::TouchKeyboard::instance();
                m_padShown = pad.isVisible() && pad.target() == shift->edOperador;
                pad.press(u"1"_s);
                pad.press(u"Enter"_s);
                m_operatorName = shift->lblNomeOperador->text();
                shift->edValor->setFocus();
                QTest::mouseClick(shift->edValor, Qt::LeftButton);
                pad.press(u"Clear"_s);
                for (const char* k : {"5", "0", ",", "0", "0"})
                    pad.press(QString::fromLatin1(k));
                shift->btnConfirmar->click();
            } else if (answerOpeningDate(modal)) {
            } else if (auto* discount = qobject_cast<tactivoui::TfrmDesconto2016*>(modal)) {
                m_seen << u"discount"_s;
                // 10 % on the percentage toggle
                discount->btnDescPerc->click();
                discount->pad.digits[1]->click();
                discount->pad.digits[0]->click();
                m_discountShown = discount->eDisplay->text();
                discount->Ok->click();
            } else if (auto* pay = qobject_cast<tactivoui::TfrmPagamento*>(modal)) {
                m_seen << u"payment"_s;
                // 10,00 in cash typed on the keyboard (each pad button
                // pressed by its key), the card takes the rest
                QTest::keyClicks(pay->focusWidget() ? pay->focusWidget() : static_cast<QWidget*>(pay), u"10"_s);
                pay->btnPagCartao->click();
                m_cardShown = pay->lblRecCart->text();
                m_paymentFrameless = pay->windowFlags().testFlag(Qt::FramelessWindowHint);
                pay->Ok->click();
            } else if (auto* reason = qobject_cast<tactivoui::TfrmMotivCancel*>(modal)) {
                m_seen << u"reason"_s;
                // the reason typed on the on-screen keyboard the memo brings up
                // (the program installs it on every box at start)
                tactivoui::AttachKeyboardToEveryBox();
                QTest::mouseClick(reason->memMotivCancel->viewport(), Qt::LeftButton);
                tactivoui::TouchKeyboard& pad = tactivoui::TouchKeyboard::instance();
                m_reasonPadShown = pad.isVisible() && pad.target() == reason->memMotivCancel;
                for (const QChar c : u"WRONG ITEMS"_s)
                    pad.press(c == u' ' ? u"Space"_s : QString(c));
                reason->btnOk->click();
            } else if (auto* lead = qobject_cast<tactivoui::TfrmClienteLeadVelmora*>(modal)) {
                if (m_seen.contains(u"lead"_s))
                    return;
                m_seen << u"lead"_s;
                QTimer::singleShot(0, lead, [this, lead] {
                    lead->edtFone->setFocus();
                    // the area code may be left out, the number's digits may
                    // not, and a mobile's ninth digit is optional
                    m_leadMask.clear();
                    for (const char* typed : {"(  )98765-4321", "(11)98765-432", "(11)9876 -4321"}) {
                        lead->edtFone->setText(QString::fromLatin1(typed));
                        m_leadMask << lead->edtFone->hasAcceptableInput();
                    }
                    lead->edtFone->setText(u"(11)98765-4321"_s);
                    QTest::keyClick(lead->edtFone, Qt::Key_Return);
                    m_leadNameEnabled = lead->edtNome->isEnabled();
                    lead->edtNome->setText(u"PAULA REIS"_s);
                    lead->rgEstilo->button(3)->click();
                    QTest::keyClick(lead->edtNome, Qt::Key_Return);
                });
            } else if (auto* sellers = qobject_cast<tactivoui::TfrmListaVendedores*>(modal)) {
                if (m_seen.contains(u"sellers"_s))
                    return;
                m_seen << u"sellers"_s;
                QTimer::singleShot(0, sellers, [this, sellers] {
                    m_sellerCount = sellers->gdImgList->count();
                    const QRect first = sellers->gdImgList->visualItemRect(sellers->gdImgList->item(0));
                    QTest::mouseClick(sellers->gdImgList->viewport(), Qt::LeftButton, {}, first.center());
                });
            } else if (auto* items = qobject_cast<TFrmItensdaNota*>(modal)) {
                if (m_seen.contains(u"items"_s))
                    return;
                m_seen << u"items"_s;
                QTimer::singleShot(0, items, [this, items] {
                    m_itemsTitle = items->windowTitle();
                    items->grdItens->selectAll();
                    responder->yes();
                    QTest::keyClick(items->grdItens, Qt::Key_F4);
                    items->reject();
                });
            } else if (auto* report = qobject_cast<tactivoui::TouchReportWindow*>(modal)) {
                if (m_seen.contains(report->windowTitle()))
                    return;
                m_seen << report->windowTitle();
                QTimer::singleShot(0, report, [this, report] {
                    m_reportRows << report->DBGrid1->rowCount();
                    m_reportTotals << report->lblTotal->text();
                    if (auto* summary = qobject_cast<tactivoui::TfrmResumoCaixa*>(report)) {
                        // another operator's code typed, OK tapped without Enter
                        summary->medtOperador->setText(u"2"_s);
                        summary->btnOk->click();
                        m_otherOperatorTotals = summary->lblTotal->text();
                    }
                    report->btnBack->click();
                });
            } else if (auto* list = qobject_cast<tactivoui::TfrmListaNotas*>(modal)) {
                if (m_seen.contains(u"list"_s))
                    return;
                m_seen << u"list"_s;
                if (m_listDetail) {
                    QTimer::singleShot(0, list, [list] {
                        // the items cell of the issued sale
                        list->CellClick(1, 0, list->grids[1]->columnCount() - 4);
                        list->btnBack->click();
                    });
                    return;
                }
                QTimer::singleShot(0, list, [this, list] {
                    m_listRows = list->grids[1]->rowCount();
                    responder->yes();
                    // the cancel cell of the issued sale
                    list->CellClick(1, 0, list->grids[1]->columnCount() - 1);
                    m_listRowsAfter = list->grids[1]->rowCount();
                    m_cancelledRows = list->grids[2]->rowCount();
                    list->btnBack->click();
                });
            } else if (auto* search = qobject_cast<tactivoui::TfrmPesquisa*>(modal)) {
                m_seen << u"search"_s;
                QTimer::singleShot(0, search, [this, search] {
                    // the text on the on-screen keyboard, searched in "Product"
                    QTest::mouseClick(search->txtPesq, Qt::LeftButton);
                    for (const QChar c : m_searchText)
                        tactivoui::TouchKeyboard::instance().press(c == u' ' ? u"Space"_s : QString(c));
                    search->rgPesq->button(1)->click();
                    search->btnPesquisa->click();
                    m_found << search->dbgprodutos->rowCount();
                    // a touch on the product's add cell
                    const QRect cell = search->dbgprodutos->visualItemRect(search->dbgprodutos->item(0, tactivoui::TfrmPesquisa::ColAdd));
                    QTest::mouseClick(search->dbgprodutos->viewport(), Qt::LeftButton, {}, cell.center());
                });
            }
        });
        m_driver.start();
    }

    // The sale's nature the checkout issues with, 5102.
    void saleNature()
    {
        setParameter(u"checkoutCFOP"_s, u"5102"_s);
        sql(u"delete from Natureza where CFOP = '5102'"_s);
        insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5102"_s}, {u"natureza"_s, u"VENDA"_s}, {u"TIPO"_s, u"S"_s}, {u"BAIXAESTOQ"_s, 1}});
    }
    // The touch screen over what the start-up opened.
    tactivoui::TfrmOrcamento& touchScreen()
    {
        m_screen = std::make_unique<tactivoui::TfrmOrcamento>(nucleo(), m_startup->log(), m_startup->venda(), m_startup->produto(),
                                                              m_startup->dm2(), m_startup->empresa(), m_startup->fiscal(),
                                                              m_startup->clientes(), m_startup->finance(), m_startup->session());
        return *m_screen;
    }
    // The program started and its touch screen shown at size (none: as it
    // is made), the shift opened by the start-up's dialogs.
    void showTouchScreen(const QSize& size = QSize())
    {
        m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
        ASSERT_TRUE(m_startup->Run({}));
        tactivoui::TfrmOrcamento& screen = touchScreen();
        screen.show();
        if (size.isValid())
            screen.resize(size);
        driveDialogs();
        ASSERT_TRUE(screen.FormShow()) << responder->texts().join(u" | "_s).toStdString();
        m_driver.stop();
    }
    // A new shop's touch screen shown, its shift opened by the start-up's
    // dialogs, with the sale nature and one product (000101, 18,90).
    void startCoffeeSale()
    {
        saleNature();
        product(u"000101"_s, u"CAFE TORRADO 500G"_s, 1890);
        showTouchScreen();
    }
    // The coffee keyed into a touch attendance whose confirmation records a
    // pre-sale for the till (the shift open at the start).
    void coffeeOnAPresale()
    {
        startCoffeeSale();
        if (HasFatalFailure())
            return;
        setParameter(u"modoCheckOut"_s, 1);
        m_screen->AddProductByCode(u"000101"_s);
        ASSERT_EQ(m_screen->grOrcamento->rowCount(), 1) << responder->texts().join(u" | "_s).toStdString();
    }
    // The same for a walk-in customer, recorded without asking to print.
    void walkInCoffeeOnAPresale()
    {
        sellerParameters();
        setParameter(u"pedirComfirmacaoImprimir"_s, 0);
        setParameter(u"IndentificaCliente"_s, 0);
        coffeeOnAPresale();
    }
    // A touch in the middle of a cell of the pre-sale grid.
    void touch(int row, int column)
    {
        QTableWidget* grid = m_screen->grOrcamento;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    }

    std::unique_ptr<tactivoui::TfrmOrcamento> m_screen;
    QString m_shiftCaption, m_operatorName, m_searchText, m_discountShown, m_cardShown;
    int m_listRows = -1, m_listRowsAfter = -1, m_cancelledRows = -1;
    QString m_otherOperatorTotals;
    bool m_confirmAtFirst = true, m_padShown = false, m_reasonPadShown = false, m_listDetail = false, m_leadNameEnabled = false;
    bool m_paymentFrameless = false;
    QList<bool> m_leadMask;
    QString m_itemsTitle;
    int m_sellerCount = -1;
    QList<int> m_reportRows;
    QStringList m_reportTotals;
    QList<int> m_found;
};

TEST_F(TactivoScreen, StartsForcesTheShiftAndTouchesThreeProductsIn)
{
    sellerParameters();
    setParameter(u"terminal"_s, u"07"_s);
    setParameter(u"acumulativoItem"_s, 1);
    setParameter(u"pesqProdResumido"_s, 1);
    setParameter(u"modoCheckOut"_s, 0);
    saleNature();
    threeProducts();

    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({u"menu"_s, u"two"_s})) << responder->texts().join(u" | "_s).toStdString();
    // two arguments are no run mode
    EXPECT_FALSE(attendance::AttendanceSettings::instance().menuMode);
    EXPECT_TRUE(m_startup->splashTexts().contains(u"Caregando Parametros do TactivoMarlune..."_s));
    EXPECT_TRUE(m_startup->session().startsWith(u"RVX"_s));
    EXPECT_EQ(login::session().systemName, u"TACTIVO"_s);
    EXPECT_EQ(m_startup->screen(), nullptr);
    EXPECT_EQ(value(u"select count(*) from tbSessaoTerminal where Sessao = ?"_s, {m_startup->session()}).toInt(), 1);

    tactivoui::TfrmOrcamento& screen = touchScreen();
    screen.show();
    screen.resize(1024, 768);
    driveDialogs();
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"login"_s, u"shift"_s, u"date"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_shiftCaption, u"ACCESS"_s);
    EXPECT_FALSE(m_confirmAtFirst);
    EXPECT_TRUE(m_padShown);
    EXPECT_EQ(m_operatorName, u"ANA"_s);
    // the shift of this store and till, its float in the cash book
    const auto shift = db::fetchOne(db(), u"select Codemp, CodCaixa, Respabt, VlrSuprimento from tbLogOperadorCaixa where IDCaixa = '01' "
                                          "and Horfch is null"_s);
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->value(1).toString(), u"00001"_s);
    EXPECT_EQ(shift->value(2).toString(), u"ANA"_s);
    EXPECT_EQ(Money::fromDb(shift->value(3)), Money::fromUnits(50));
    EXPECT_EQ(value(u"select count(*) from tbMovCaixaLoja where Tipmov = 'E'"_s).toInt(), 1);
    EXPECT_EQ(screen.lblVendedor->text(), u"ANA"_s);
    EXPECT_EQ(screen.lblCliente->text(), u"CONSUMER"_s);
    EXPECT_EQ(screen.lblOperador->text(), u"00001-ANA"_s);
    EXPECT_EQ(screen.labCaixa->text(), u"01"_s);

    // three products touched in through the Products button's search
    m_driver.start();
    for (const QString& text : {u"CAFE"_s, u"ACUCAR"_s, u"LEITE"_s}) {
        m_searchText = text;
        screen.btnProducts->click();
    }
    m_driver.stop();
    EXPECT_EQ(m_found, (QList<int>{1, 1, 1}));
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->item(0, tactivoui::TfrmOrcamento::ColProduto)->text(), u"CAFE TORRADO 500G"_s);
    EXPECT_EQ(screen.itens->text(), u"3"_s);
    EXPECT_EQ(screen.lblTotalProdutos->text(), u"28,94"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"28,94"_s);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Terminal = '07' and Sessao = ?"_s, {m_startup->session()}).toInt(), 3);

    // the plus cell of the sugar: 2 x 4,75
    touch(1, tactivoui::TfrmOrcamento::ColSom);
    EXPECT_EQ(screen.grOrcamento->item(1, tactivoui::TfrmOrcamento::ColQtd)->text(), u"2"_s);
    EXPECT_EQ(screen.Qtde->text(), u"4"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"33,69"_s);
    const QString folder = qEnvironmentVariable("TACTIVO_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        screen.grab().save(QDir(folder).filePath(u"tactivo-presale-screen.png"_s));
    }
    // the remove cell of the milk
    touch(2, tactivoui::TfrmOrcamento::ColExc);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_EQ(screen.TotalCupom->text(), u"28,40"_s);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();

    // function 25 (F-key or start screen) switches the table, shown in the caption
    screen.ExecuteFunction(25);
    EXPECT_TRUE(screen.windowTitle().endsWith(u"TABELA: ATACADO"_s)) << screen.windowTitle().toStdString();
    // Esc abandons the sale once confirmed (no right asked without the
    // cancel password)
    setParameter(u"pedirSenhaCancelamento"_s, 0);
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    responder->yes();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_EQ(responder->lastText(), u"Are you sure delete this Budget?"_s);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    EXPECT_EQ(screen.TotalCupom->text(), u"0,00"_s);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 0);

    // what the recorded sales print from here on
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();

    // a discount of 10 % keyed on the pad, paid in cash and by card (the
    // shop's card payment form "002"), confirmed
    insertRow(u"Operac"_s, {{u"CODOPE"_s, u"002"_s}, {u"CODTIP"_s, u"02"_s}, {u"Descri"_s, u"CARTAO"_s}});
    setParameter(u"GeralDescontoCalculo"_s, 0);
    setParameter(u"GeralDescontoValorMaximo"_s, Money::fromUnits(10).toDb());
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    screen.AddProductByCode(u"000101"_s);
    screen.AddProductByCode(u"000101"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"37,80"_s);
    m_seen.clear();
    m_driver.start();
    screen.btnDesconto->click();
    EXPECT_EQ(screen.TotalCupom->text(), u"34,02"_s) << responder->texts().join(u" | "_s).toStdString();
    screen.btnConfirmaVenda->click();   // the payment entry first
    screen.btnConfirmaVenda->click();   // then the sale is recorded
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"discount"_s, u"payment"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_discountShown, u"10"_s);
    EXPECT_EQ(m_cardShown, u"24,02"_s);
    EXPECT_TRUE(m_paymentFrameless);
    const auto head = db::fetchOne(db(), u"select Status, Vlrnfi, Numnfi from Notven"_s);
    ASSERT_TRUE(head) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(head->value(0).toInt(), 1);
    EXPECT_EQ(Money::fromDb(head->value(1)), Money::fromCents(3402));
    EXPECT_EQ(Money::fromDb(value(u"select sum(DESCITEM) from Iteven"_s)), Money::fromCents(378));
    EXPECT_EQ(value(u"select count(*) from Notven3 where Numnfi = ?"_s, {head->value(2)}).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"select Vlrpag from Notven3 where Codope = '002'"_s)), Money::fromCents(2402));
    // printed at once with the parameters: one roll
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(output->jobs.first().doc.roll);
    // the screen is ready for the next sale
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 0);

    // the Sales button's list: the issued sale is cancelled with its reason, its stock back
    const Money stockBefore = Money::fromDb(value(u"select Atual from Estoq where Codprd = '000101'"_s));
    QStringList rights;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return true;
    };
    m_seen.clear();
    m_driver.start();
    screen.btnVendas->click();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"list"_s, u"reason"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_listRows, 1);
    EXPECT_EQ(m_listRowsAfter, 0);
    EXPECT_EQ(m_cancelledRows, 1);
    EXPECT_TRUE(rights.contains(u"GeralListadeNotasCancelarVenda"_s));
    EXPECT_EQ(Money::fromDb(value(u"select Atual from Estoq where Codprd = '000101'"_s)), stockBefore + Money::fromUnits(2));
    EXPECT_EQ(value(u"select count(*) from tbMovEstoq where Tipdoc = 'ESTORNO VENDA'"_s).toInt(), 1);
    EXPECT_EQ(value(u"select MotivCancel from Notven where Cancelado = 1"_s).toString(), u"WRONG ITEMS"_s);
    EXPECT_TRUE(m_reasonPadShown);

    // the Client button with the search by phone: a new contact becomes the sale's customer
    setParameter(u"pesquisaCliente"_s, 3);
    m_seen.clear();
    m_driver.start();
    screen.btnCliente->click();
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"lead"_s});
    EXPECT_TRUE(m_leadNameEnabled);
    EXPECT_EQ(m_leadMask, (QList<bool>{true, true, false}));
    EXPECT_EQ(screen.lblCliente->text(), u"PAULA REIS"_s) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select Estilo from Clientes where Fon1 = '(11)98765-4321'"_s).toString(), u"OTHERS"_s);

    // another sale, issued by the till, paid 10,00 in cash and the rest by
    // card (form 002, the first payment line), whose credit type prints its
    // own document for this sale: roll, two copies, 40 columns
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"TC"_s}, {u"NOMTIP"_s, u"CARTAO"_s}, {u"EmitirDAVDiferente"_s, 1}, {u"TipoImpressoraDAV"_s, 1},
                            {u"CopiasDAV"_s, 2}, {u"ModeloDAV"_s, 0}, {u"ColunasDAV"_s, 40}});
    sql(u"update Operac set CODTIP = 'TC' where CODOPE = '002'"_s);
    output->jobs.clear();
    screen.AddProductByCode(u"000102"_s);
    screen.AddProductByCode(u"000103"_s);
    m_seen.clear();
    m_driver.start();
    screen.btnConfirmaVenda->click();
    screen.btnConfirmaVenda->click();
    m_driver.stop();
    ASSERT_EQ(m_seen, QStringList{u"payment"_s}) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(output->jobs.size(), 2) << responder->texts().join(u" | "_s).toStdString();
    sql(u"delete from Operac where CODOPE = '002'"_s);
    sql(u"update Notven set Cupom = 1 where Cancelado = 0"_s);
    // the cash summary (function 11) and the rankings (8, 21) over it
    attendance::AttendanceSettings::instance().askPassword = true;
    rights.clear();
    m_seen.clear();
    m_driver.start();
    screen.btnResumoVenda->click();
    screen.btnRankVendedores->click();
    screen.ExecuteFunction(21);
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"SALES SUMMARY"_s, u"SELLERS RANK"_s, u"ITEMS REPOSITION"_s}));
    EXPECT_EQ(rights, (QStringList{u"GeralResumoCaixa"_s, u"GeralRankVendedores"_s, u"GeralReposicaodeProdutos"_s}));
    EXPECT_EQ(m_reportRows, (QList<int>{2, 1, 2}));
    ASSERT_EQ(m_reportTotals.size(), 3);
    EXPECT_EQ(m_reportTotals.at(0), u"Payts.: 2 Amount: 10,04 - 0,00 = 10,04  AVG: 5,02 "_s);
    EXPECT_EQ(m_otherOperatorTotals, u"Payts.: 0 Amount: 0,00 - 0,00 = 0,00  AVG: 0,00 "_s);
    EXPECT_EQ(m_reportTotals.at(1), u"Sales: 1 Amount: 10,04 Average Price per Sale: 10,04 "_s);
    EXPECT_EQ(m_reportTotals.at(2), u"Items: 2 Amount: 10,04 AVG: 5,02 "_s);

    // its items from the Sales tab come back into a new sale as returned goods
    m_seen.clear();
    m_listDetail = true;
    m_driver.start();
    screen.btnVendas->click();
    m_driver.stop();
    EXPECT_EQ(m_seen, (QStringList{u"list"_s, u"items"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_itemsTitle, u"NOTE ITEMS"_s);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ? and troca = 'E'"_s, {m_startup->session()}).toInt(), 2);
    EXPECT_EQ(screen.lblVendedorTitulo->text(), u"RESPONSIBLE"_s);
    EXPECT_TRUE(screen.lblVendedor->text().isEmpty());

    // Confirm without a seller opens the seller pictures; a touch chooses ANA
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"001"_s}, {u"Descar"_s, u"VENDEDOR"_s}});
    sql(u"update tbFuncionarios set Codcar = '001', Codloj = ? where Codfun = '00001'"_s, {nucleo().parametro().GetIdEstoqueAcabado()});
    m_seen.clear();
    m_driver.start();
    screen.btnConfirmaVenda->click();
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"sellers"_s});
    EXPECT_EQ(m_sellerCount, 1);
    EXPECT_EQ(screen.lblVendedor->text(), u"ANA"_s);

    // a new sale for the collector's file
    screen.StartNewSale();
    // function 20: a collector's file, one unit a line, an unknown code told in English
    QTemporaryDir dir;
    const QString file = dir.filePath(u"coleta.txt"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("102\n999\n102\n");
    }
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* path = qobject_cast<TfrmSolicitaPath*>(&d)) {
            path->txtPath->setText(file);
            QTest::keyClick(path->txtPath, Qt::Key_Return);
        }
    };
    responder->clear();
    screen.ExecuteFunction(20);
    pickers::shower() = previous;
    EXPECT_EQ(screen.grOrcamento->rowCount(), 1);
    EXPECT_EQ(Money::fromDb(value(u"select qtdped from Orc2 where Codprd = '000102' and Sessao = ?"_s, {m_startup->session()})),
              Money::fromUnits(2));
    EXPECT_EQ(responder->texts(), QStringList{attendance::ItemEntry::TouchUnregisteredCodeText(u"999"_s)});
}

// The shift's value by the core's money box: the separator by either key in
// the workstation's form, letters refused, a refused value selected again.
TEST_F(TactivoScreen, TheShiftsValueTakesTheCommaAndIsSelectedAgainAfterARefusal)
{
    setParameter(u"GeralPadraoConfigWin"_s, 0);
    TdmFinanceiro finance(nucleo());
    tactivoui::TfrmDlgMovCaixaLoja shift(nucleo(), finance);
    shift.SetMovementKind(0);
    shift.show();
    QApplication::setActiveWindow(&shift);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shift));
    shift.edValor->setFocus();
    shift.edValor->selectAll();
    QTest::keyClicks(shift.edValor, u"1x2.5"_s);
    EXPECT_EQ(shift.edValor->text(), u"12,5"_s);
    shift.edValor->selectAll();
    QTest::keyClicks(shift.edValor, u"1.2.3"_s);
    EXPECT_EQ(shift.edValor->text(), u"1,2,3"_s);
    responder->clear();
    QTest::keyClick(shift.edValor, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), u"Please enter a valid numeric value!!!"_s);
    EXPECT_EQ(QApplication::focusWidget(), shift.edValor);
    EXPECT_EQ(shift.edValor->selectedText(), u"1,2,3"_s);
    shift.close();
}

TEST_F(TactivoScreen, PriceCellTypedOnThePadAndTheLinePostedOnLeavingTheGrid)
{
    sellerParameters();
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"permiteAlteraPreco"_s, 1);
    saleNature();
    product(u"000102"_s, u"ACUCAR CRISTAL 1KG"_s, 475);
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({}));
    tactivoui::TfrmOrcamento& screen = touchScreen();
    screen.show();
    screen.resize(1024, 768);
    driveDialogs();
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    // permiteAlteraPreco: a touch on the price cell opens it, the price is
    // typed on the on-screen keyboard and the line posted with it
    responder->clear();
    screen.AddProductByCode(u"000102"_s);
    touch(0, tactivoui::TfrmOrcamento::ColPreco);
    tactivoui::TouchKeyboard& pad = tactivoui::TouchKeyboard::instance();
    ASSERT_NE(pad.target(), nullptr);
    EXPECT_TRUE(screen.grOrcamento->isAncestorOf(pad.target()));
    pad.press(u"Clear"_s);
    for (const char* k : {"6", ",", "0", "0", "Enter"})
        pad.press(QString::fromLatin1(k));
    // the editor closes, then the screen redraws
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(screen.grOrcamento->item(0, tactivoui::TfrmOrcamento::ColPreco)->text(), u"6,00"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"6,00"_s);
    EXPECT_EQ(Money::fromDb(value(u"select Precoped from Orc2 where Sessao = ?"_s, {m_startup->session()})), Money::fromUnits(6));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();

    // leaving the grid posts its line: a quantity of 0 is refused and the
    // grid keeps the focus; a sound line is written and the code box has it
    QApplication::setActiveWindow(&screen);
    const auto leaveGrid = [&] {
        screen.ExecuteFunction(3);
        EXPECT_TRUE(screen.grOrcamento->hasFocus());
        screen.txtcod->setFocus();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    sql(u"update Orc2 set qtdped = 0 where Sessao = ?"_s, {m_startup->session()});
    screen.rules().lines().OpenCartLines();
    leaveGrid();
    EXPECT_EQ(responder->texts(), QStringList{tactivo::TouchSaleRules::InvalidQuantityText()});
    EXPECT_TRUE(screen.grOrcamento->hasFocus());
    responder->clear();
    sql(u"update Orc2 set qtdped = ?, qtd = 0 where Sessao = ?"_s, {Money::fromUnits(3).toDb(), m_startup->session()});
    screen.rules().lines().OpenCartLines();
    leaveGrid();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(screen.txtcod->hasFocus());
    EXPECT_EQ(Money::fromDb(value(u"select qtd from Orc2 where Sessao = ?"_s, {m_startup->session()})), Money::fromUnits(3));
}

// With an item keyed into the touch attendance, every function opens its
// window inside the screen, answering the keyboard, or says why not, and
// the item stays; function 29 records the attendance as a quote.
TEST_F(TactivoScreen, TheFunctionsWithAnItemKeyedOpenTheirWindowsInsideTheScreen)
{
    sellerParameters();
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    startCoffeeSale();
    ASSERT_FALSE(HasFailure());
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    tactivoui::TfrmOrcamento& screen = *m_screen;
    ASSERT_NO_FATAL_FAILURE(attendancetests::keyAnItem(screen, u"101"_s, u"18,90"_s, [&] { return responder->texts(); }));

    coreuitesting::WindowWatcher watcher(&screen);
    using attendancetests::FunctionCase;
    const QList<FunctionCase> cases = attendancetests::functionsWithAnItem({
        // a workstation without a drawer
        {38, "", {u"GAVETA NÃO LOCALIZADA. POR FAVOR VERIFIQUE O DISPOSITIVO!!"_s}},
        // a return without returned items: refused after it is confirmed
        {41, "", {u"ARE YOU SURE TO RECORD THIS RETURN?"_s, u"ADD RETURN PRODUCTS"_s}},
    });
    attendancetests::runFunctionsWithAnItem(
        screen, watcher, cases, [&] { responder->clear(); }, [&] { return responder->texts(); }, u"18,90"_s);
    // 29: the attendance recorded as a quote and printed
    attendancetests::recordTheQuote(
        screen, watcher, {u"ARE YOU SURE TO RECORD THIS BUDGET?"_s, u"Do you want to Issue This Budget ["_s, {}},
        [&] { responder->clear(); }, [&] { return responder->texts(); },
        [&] { return value(u"select count(*) from Notven"_s).toInt(); }, [&] { return int(output->jobs.size()); });
    watcher.stop();
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
}

TEST_F(TactivoScreen, FunctionsOpenTheAttendanceWindowsAndTheirRights)
{
    setParameter(u"caixa"_s, u"01"_s);
    // the windows' keys and placement as the program starts with them
    coreui::installLook();
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({}));
    touchScreen();
    QStringList rights;
    bool grant = false;
    m_screen->requestAccess = [&](int, int, const QString& right) {
        // (the rights the buttons of a function's window ask are theirs)
        if (!QApplication::activeModalWidget())
            rights << right;
        return grant;
    };
    m_screen->show();
    // every window that opens is noted, checked inside the screen and
    // answering the keyboard as every window of the system does, and closed
    coreuitesting::WindowWatcher watcher(nullptr, 20);
    // one level down, the windows their buttons and keys open
    QStringList belowTexts;
    windowchecks::checkButtonWindows(watcher, [&] { return responder->texts(); }, &belowTexts);
    struct Case {
        int function;
        QString window;   // empty: none opens
        QString right;
        bool granted;
    } cases[] = {
        {1, u"TFrmAjuda"_s, {}, false},
        {9, u"attendanceui::TfrmCalendario"_s, {}, false},
        {12, u"attendanceui::TFrmRequisicao"_s, {}, false},
        {13, u"TAboutMarlune"_s, {}, false},
        {17, u"TfrmPedeNomeCliente"_s, {}, false},
        {18, {}, u"GeralResumoCaixaDia"_s, false},
        {18, u"TfrmResumoCaixaDia"_s, u"GeralResumoCaixaDia"_s, true},
        {22, {}, u"GeralRegistrarMovCaixa"_s, false},
        {22, u"TfrmMovCaixaLoja"_s, u"GeralRegistrarMovCaixa"_s, true},
        {24, u"TfrmLocalEntregaCliente"_s, {}, false},
        {26, u"attendanceui::TfrmListaEntregas"_s, {}, false},
        {34, u"attendanceui::TfrmPedidosVenda"_s, {}, false},
        {35, u"attendanceui::TfrmPedidosVenda"_s, {}, false},
        {36, u"attendanceui::TfrmPedidosVenda"_s, {}, false},
        {40, u"TfrmEntregaCliente"_s, {}, false},
        {32, u"TFrmFuncoes"_s, {}, false},
        {43, u"TfrmEmitirCupom"_s, {}, false},
        {45, u"attendanceui::TfrmPesquisaClienteVeiculo"_s, {}, false},
        {31, u"attendanceui::TfrmDlgPrnListaEscolar"_s, {}, false},
        // the returned item's right is asked even without PedirSenhaDevolverItem
        {46, {}, u"AtendimentoRegistrarTrocas"_s, false},
        {46, u"TfrmInformarItemDevolvido"_s, u"AtendimentoRegistrarTrocas"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        watcher.clearOpened();
        rights.clear();
        grant = c.granted;
        m_screen->ExecuteFunction(c.function);
        EXPECT_EQ(watcher.opened(), c.window.isEmpty() ? QStringList() : QStringList{c.window});
        EXPECT_EQ(rights, c.right.isEmpty() ? QStringList() : QStringList{c.right});
        EXPECT_TRUE(m_screen->txtcod->hasFocus() || !m_screen->isActiveWindow());
    }
    // 14 and 15: the customer identification of types 1 and 2
    for (const int n : {14, 15}) {
        watcher.clearOpened();
        m_screen->ExecuteFunction(n);
        EXPECT_FALSE(watcher.opened().isEmpty()) << n;
    }
    watcher.stop();
    EXPECT_TRUE(watcher.misses().isEmpty()) << watcher.missesText().toStdString();
    watcher.setBelowCheck({});
    const QStringList below = windowchecks::unlistedMisses(watcher.belowMisses(), attendancetests::buttonWindowsListed());
    EXPECT_TRUE(below.isEmpty()) << below.join(u'\n').toStdString();
    // the cash movement list (22) opens on a new movement, and without an
    // open shift it says why; nothing else is said (the buttons' own texts apart)
    const QStringList said = windowchecks::withoutTexts(responder->texts(), belowTexts);
    EXPECT_EQ(said.size(), 1) << said.join(u" | "_s).toStdString();
    EXPECT_TRUE(said.value(0).startsWith(u"SANGRIA / SUPRIMENTO\r\n"_s)) << said.join(u" | "_s).toStdString();
    responder->clear();
    // 38: the drawer through the printer dispatcher; without a printer the
    // text printer's port is tried, and this workstation has none
    m_screen->ExecuteFunction(38);
    EXPECT_EQ(responder->texts(), QStringList{u"GAVETA NÃO LOCALIZADA. POR FAVOR VERIFIQUE O DISPOSITIVO!!"_s});
}

// Confirm on a walk-in sale with PedeNomeCliente 1 and PEDEIDPREVENDA: the
// name window, then the card window (its card in the pre-sale id label),
// each stopping with nothing written; then the returned item of function
// 46, found by the touch search, comes in as one "E" unit.
TEST_F(TactivoScreen, TheNameAndTheCardStopTheConfirmationAndAReturnedItemComesInAsAnEntry)
{
    sellerParameters();
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"PedirSenhaDevolverItem"_s, 0);
    saleNature();
    product(u"000101"_s, u"CAFE TORRADO 500G"_s, 1890);
    product(u"000102"_s, u"ACUCAR CRISTAL 1KG"_s, 475);
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({}));
    tactivoui::TfrmOrcamento& screen = touchScreen();
    screen.show();
    driveDialogs();
    ASSERT_TRUE(screen.FormShow()) << responder->texts().join(u" | "_s).toStdString();
    m_driver.stop();
    // the shift is open: the pre-sale is recorded for the till
    setParameter(u"modoCheckOut"_s, 1);
    attendance::AttendanceSettings::instance().askCustomerName = 1;
    attendance::AttendanceSettings::instance().askPresaleId = true;
    screen.AddProductByCode(u"000101"_s);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 1);

    const pickers::Shower previous = pickers::shower();
    QStringList shown;
    QString searched;
    pickers::shower() = [&](QDialog& d) {
        shown << QString::fromLatin1(d.metaObject()->className()).section(u"::"_s, -1);
        if (answerNameOrCard(d)) {
        } else if (auto* returned = qobject_cast<TfrmInformarItemDevolvido*>(&d)) {
            // F5: the touch search fills the box, Enter keys it
            QTest::keyClick(returned->edit, Qt::Key_F5);
            searched = returned->edit->text();
            QTest::keyClick(returned->edit, Qt::Key_Return);
        } else if (auto* search = qobject_cast<tactivoui::TfrmPesquisa*>(&d)) {
            search->txtPesq->setText(u"ACUCAR"_s);
            search->rgPesq->button(1)->click();
            search->btnPesquisa->click();
            search->dbgprodutosCellClick(0, tactivoui::TfrmPesquisa::ColAdd);
        }
    };
    const auto confirm = [&] {
        shown.clear();
        screen.btnConfirmaVenda->click();
    };
    expectNameThenCardStop(screen, shown, confirm);

    // function 46 (the returned-item button): refused without the right
    QStringList rights;
    bool grant = false;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return grant;
    };
    shown.clear();
    screen.btnDevolverItem->click();
    EXPECT_EQ(rights, QStringList{u"AtendimentoRegistrarTrocas"_s});
    EXPECT_TRUE(shown.isEmpty());
    grant = true;
    screen.btnDevolverItem->click();
    EXPECT_EQ(shown, (QStringList{u"TfrmInformarItemDevolvido"_s, u"TfrmPesquisa"_s}));
    EXPECT_FALSE(searched.isEmpty());
    EXPECT_EQ(Money::fromDb(value(u"select qtdped from Orc2 where Codprd = '000102' and troca = 'E' and Sessao = ?"_s,
                                  {m_startup->session()})),
              Money::fromUnits(1))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    pickers::shower() = previous;
}

// A new shop's F6 identifies the agreement's members (function 14), whom a
// new customer is not: the one registered from its list (INS) is the touch
// sale's, which is refused without one and confirms with her, printing her
// name.
TEST_F(TactivoScreen, ACustomerRegisteredFromTheIdentificationIsTheSales)
{
    sellerParameters();
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 1);
    setParameter(u"F6"_s, 14);
    ASSERT_NO_FATAL_FAILURE(coffeeOnAPresale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    responder->clear();
    screen.btnConfirmaVenda->click();
    EXPECT_EQ(responder->texts(), QStringList{u"You must select a customer!!!"_s});
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);

    expectCustomerRegisteredFromTheIdentification([&] { QTest::keyClick(screen.txtcod, Qt::Key_F6); });
    const QString code = value(u"select Codcli from Clientes where Nomcli = 'JOANA PRADO'"_s).toString();
    ASSERT_FALSE(code.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.lblCliente->text().toStdString(), "JOANA PRADO");

    responder->clear();
    screen.btnConfirmaVenda->click();
    EXPECT_EQ(value(u"select Codcli from Notven where Status = 1"_s).toString(), code) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(textsOf(output->jobs.first().doc).join(u" "_s).contains(u"JOANA PRADO"_s));
}

// A shop that prints its sales on sheets (Tipo de impressão JATO DE TINTA /
// LASER) sees the confirmed sale's sheet in its preview, named as the
// sheet names the document: "VENDA:" and its number.
TEST_F(TactivoScreen, AConfirmedSaleOnASheetIsPreviewedUnderItsLabelAndNumber)
{
    ASSERT_NO_FATAL_FAILURE(walkInCoffeeOnAPresale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    // the pre-sale printed on a sheet
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    setParameter(u"checkoutTipoImpressao"_s, 3);
    screen.btnConfirmaVenda->click();
    const QString number = value(u"select Numnfi from Notven where Status = 1"_s).toString();
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(output->jobs.first().preview);
    EXPECT_EQ(output->jobs.first().doc.title.toStdString(), (u"VENDA: "_s + number).toStdString());
    EXPECT_TRUE(textsOf(output->jobs.first().doc).join(u" "_s).contains(u"CAFE TORRADO 500G"_s));
}

TEST_F(TactivoScreen, CancellingTheForcedShiftEndsTheProgramAndAnOldBuildStopsIt)
{
    setParameter(u"caixa"_s, u"01"_s);
    setParameter(u"abrirOperador"_s, 1);
    setParameter(u"modoCheckOut"_s, 0);
    saleNature();
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({}));
    touchScreen();
    m_screen->show();
    // the shared dialogs' boxes bring up the keyboard as well
    tactivoui::AttachKeyboardToEveryBox();
    m_driver.setInterval(20);
    QObject::connect(&m_driver, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<TfrmLogin*>(modal)) {
            QTest::mouseClick(login->txtsenha, Qt::LeftButton);
            m_padShown = tactivoui::TouchKeyboard::instance().target() == login->txtsenha;
            login->txtnome->setText(firstadmin::kUserName);
            login->txtsenha->setText(m_password);
            login->cmdOK->click();
        } else if (auto* shift = qobject_cast<tactivoui::TfrmDlgMovCaixaLoja*>(modal)) {
            m_seen << u"shift"_s;
            shift->btnCancelar->click();
        } else if (modal) {
            m_seen << modal->objectName();
            modal->close();
        }
    });
    m_driver.start();
    EXPECT_FALSE(m_screen->FormShow());
    m_driver.stop();
    EXPECT_EQ(m_seen, QStringList{u"shift"_s});
    EXPECT_TRUE(m_padShown);
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa"_s).toInt(), 0);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();

    // a database of another build stops the screen at once
    sql(u"update tbVersaoSistema set build = ?"_s, {u"1.0.0.1"_s});
    EXPECT_FALSE(m_screen->CheckVersion());
    EXPECT_EQ(responder->lastText(), tactivoui::TfrmOrcamento::VersionMismatchText(u"1.0.0.1"_s, Tconexao::GetFileVersion()));
}

// The customer identification of the touch attendance: F4 and F5 open the
// customer's purchase history and open instalments.
TEST_F(TactivoScreen, TheCustomerIdentificationOpensPurchasesAndInstalments)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA SOUZA"_s}, {u"MesAnv"_s, u"0"_s}});
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(WindowsOfCustomerFinanceKeys(nucleo(), m_startup->clientes(), u"MARIA"_s),
              (QStringList{u"TfrmInfCompraValCliente"_s, u"TfrmInfVencCliente"_s}));
}

// A workstation that runs only the attendance: without a fiscal printer the
// start-up leaves the local work database alone; with one it prepares it,
// and the coupons find the printer's rate codes registered there.
TEST_F(TactivoScreen, AStartUpWithAFiscalPrinterPreparesThePrintersRateTable)
{
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    EXPECT_EQ(FiscalCouponRequest::PrinterRateCode(Money::fromUnits(18)), std::nullopt);

    setParameter(u"ECF"_s, 1);
    responder->clear();
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({})) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    EXPECT_TRUE(QFileInfo(local.databaseName()).isFile());
    EXPECT_EQ(db::scalar(local, u"select count(*) from Aliquota"_s).toInt(), 0);
    db::exec(local, u"insert into Aliquota (Aliq, Icms) values ('T18', ?)"_s, {Money::fromUnits(18).toDb()});
    EXPECT_EQ(FiscalCouponRequest::PrinterRateCode(Money::fromUnits(18)), std::optional<QString>(u"T18"_s));
    EXPECT_EQ(FiscalCouponRequest::PrinterRateCode(Money::fromUnits(7)), std::nullopt);
    // a later start finds the table as it was left
    m_startup = std::make_unique<attendanceui::AttendanceStartup>(nucleo(), attendanceui::StartupProfile::Touch());
    ASSERT_TRUE(m_startup->Run({})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(FiscalCouponRequest::PrinterRateCode(Money::fromUnits(18)), std::optional<QString>(u"T18"_s));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

// The screen as the salesperson meets it on a till whose shift was left
// open yesterday: the stale shift closed with today's date and a new one
// forced; the function keys of the code box on an empty sale (the discount
// and the return refused, the last-line function idle), Esc and End without
// lines asking no right; then three products keyed by Enter, the up and
// down buttons and the wheel moving over them, the remove cell of the
// middle one; the rights Esc and End ask only with lines on a checkout; a
// price table to choose before the search, switched by function 25; a
// search kind without a window; the status panels and the window's size.
TEST_F(TactivoScreen, TheCodeBoxKeysAndButtonsWalkTheSaleAsTheSalespersonMeetsThem)
{
    sellerParameters();
    setParameter(u"modoCaixa"_s, 0);
    setParameter(u"modoCheckOut"_s, 0);
    setParameter(u"pedirSenhaCancelamento"_s, 1);
    setParameter(u"F2"_s, u"2"_s);
    setParameter(u"F3"_s, u"41"_s);
    setParameter(u"F4"_s, u"3"_s);
    setParameter(u"F5"_s, u"25"_s);
    saleNature();
    threeProducts();
    // yesterday's shift on this till, never closed
    const QDate yesterday = QDate::currentDate().addDays(-1);
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00002"_s}, {u"Nomfun"_s, u"BRUNO LIMA"_s}, {u"Nomabv"_s, u"BRUNO"_s}});
    insertRow(u"tbLogOperadorCaixa"_s, {{u"Codemp"_s, u"00"_s + nucleo().parametro().GetIdEstoqueAcabado()}, {u"IDCaixa"_s, u"01"_s},
                                        {u"CodCaixa"_s, u"00002"_s}, {u"Dtaabt"_s, yesterday.startOfDay()}, {u"Horabt"_s, u"08:00:00"_s},
                                        {u"Respabt"_s, u"BRUNO"_s}});
    ASSERT_NO_FATAL_FAILURE(showTouchScreen(QSize(1366, 768)));
    tactivoui::TfrmOrcamento& screen = *m_screen;
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    EXPECT_EQ(m_seen, (QStringList{u"login"_s, u"shift"_s, u"date"_s})) << responder->texts().join(u" | "_s).toStdString();
    const auto stale = db::fetchOne(db(), u"select Dtafch, Horfch from tbLogOperadorCaixa where CodCaixa = '00002'"_s);
    ASSERT_TRUE(stale);
    EXPECT_EQ(db::toDateTime(stale->value(0)).date(), QDate::currentDate());
    EXPECT_FALSE(stale->value(1).toString().isEmpty());
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa where Horfch is null"_s).toInt(), 1);
    EXPECT_EQ(screen.lblData->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(screen.statusPanel[3]->text(), u"  SE2  ..::..  B150  "_s);
    // the caption names the table only once function 25 switched it
    const QString caption = u"Tactivo - "_s + nucleo().parametro().GetCompanyNomfan() + u" ("_s + screen.rules().state().terminal + u")"_s;
    EXPECT_EQ(screen.windowTitle(), caption);
    EXPECT_TRUE(screen.statusPanel[2]->text().endsWith(u"- Nature of the operation: [VENDA]"_s)) << screen.statusPanel[2]->text().toStdString();
    EXPECT_TRUE(screen.txtcod->hasFocus());

    QStringList rights;
    bool grant = false;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return grant;
    };
    // the function keys on an empty sale
    responder->clear();
    QTest::keyClick(screen.txtcod, Qt::Key_F2);
    QTest::keyClick(screen.txtcod, Qt::Key_F3);
    QTest::keyClick(screen.txtcod, Qt::Key_F4);
    EXPECT_EQ(responder->texts(), (QStringList{u"Invalid discount function,\rCAUSE: Sale empty!"_s,
                                               u"FOR THIS FUNCTION IT IS MANDATORY TO ADD GRID ITEMS"_s}));
    EXPECT_TRUE(screen.txtcod->hasFocus());
    // Esc, the clear button and End without lines: no right, Esc and End ask
    responder->clear();
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    screen.btnLimpar->click();
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_End);
    EXPECT_TRUE(rights.isEmpty()) << rights.join(u" | "_s).toStdString();
    EXPECT_EQ(responder->texts(), (QStringList{u"Are you sure delete this Budget?"_s, u"Close this program?"_s}));
    EXPECT_TRUE(screen.isVisible());

    // three products keyed by their codes and Enter
    for (const QString& code : {u"101"_s, u"102"_s, u"103"_s}) {
        QTest::keyClicks(screen.txtcod, code);
        QTest::keyClick(screen.txtcod, Qt::Key_Return);
    }
    ASSERT_EQ(screen.grOrcamento->rowCount(), 3) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.TotalCupom->text(), u"28,94"_s);
    EXPECT_TRUE(screen.txtcod->text().isEmpty());
    auto current = [&] { return screen.grOrcamento->currentRow(); };
    EXPECT_EQ(current(), 2);
    screen.btnUp->click();
    screen.btnUp->click();
    screen.btnUp->click();   // stays on the first line
    EXPECT_EQ(current(), 0);
    screen.tbnDown->click();
    EXPECT_EQ(current(), 1);
    // the wheel turned down over the grid is the down button
    {
        QWidget* viewport = screen.grOrcamento->viewport();
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    EXPECT_EQ(current(), 2);
    // the remove cell of the sugar, the second line
    touch(1, tactivoui::TfrmOrcamento::ColExc);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_EQ(screen.grOrcamento->item(0, tactivoui::TfrmOrcamento::ColProduto)->text(), u"CAFE TORRADO 500G"_s);
    EXPECT_EQ(screen.grOrcamento->item(1, tactivoui::TfrmOrcamento::ColProduto)->text(), u"LEITE INTEGRAL 1L"_s);
    EXPECT_EQ(screen.TotalCupom->text(), u"24,19"_s);
    // F4 (function 3) goes to the last line and into the grid
    screen.grOrcamento->setCurrentCell(0, 0);
    QTest::keyClick(screen.txtcod, Qt::Key_F4);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(screen.grOrcamento->hasFocus());
    screen.txtcod->setFocus();

    // with lines on a checkout, Esc and End ask their rights; refused, nothing else
    rights.clear();
    responder->clear();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    QTest::keyClick(screen.txtcod, Qt::Key_End);
    EXPECT_EQ(rights, (QStringList{u"AtendimentoAbandonarCotacao"_s, u"AtendimentoEncerrarAplicativo"_s}));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    EXPECT_TRUE(screen.isVisible());
    // on a pre-sale workstation Esc asks no right; the clear button asks its own question
    setParameter(u"modoCheckOut"_s, 1);
    rights.clear();
    responder->clear();
    responder->no();
    QTest::keyClick(screen.txtcod, Qt::Key_Escape);
    EXPECT_TRUE(rights.isEmpty());
    EXPECT_EQ(screen.grOrcamento->rowCount(), 2);
    responder->yes();
    screen.btnLimpar->click();
    EXPECT_EQ(responder->texts(), (QStringList{u"Are you sure delete this Budget?"_s, u"Are you sure delete this Budget"_s}));
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
    EXPECT_EQ(value(u"select count(*) from Orc2 where Sessao = ?"_s, {m_startup->session()}).toInt(), 0);

    // a price table to choose first: the search is refused until F5 (function 25) chooses one
    setParameter(u"GeralSelecionarTabeladePrecos"_s, 1);
    screen.StartNewSale();
    coreuitesting::WindowWatcher watcher(&screen);
    responder->clear();
    screen.btnProducts->click();
    EXPECT_EQ(responder->texts(), QStringList{u"WARNING\r\n\r\nYOU SHOULD SELECT A SALES PLAN FIRST\r\nWHICH WILL BE USED TO DEFINE THE "
                                              "PRICES OF THE PRODUCTS.\r\n\r\nIN CASE OF DOUBT CONTACT THE TECHNICAL SUPPORT."_s});
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    EXPECT_TRUE(screen.windowTitle().endsWith(u"TABELA: VAREJO"_s)) << screen.windowTitle().toStdString();
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    EXPECT_TRUE(screen.windowTitle().endsWith(u"TABELA: ATACADO"_s)) << screen.windowTitle().toStdString();
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    EXPECT_TRUE(screen.windowTitle().endsWith(u"TABELA: VAREJO"_s)) << screen.windowTitle().toStdString();
    screen.StartNewSale();
    EXPECT_EQ(screen.windowTitle(), caption);
    QTest::keyClick(screen.txtcod, Qt::Key_F5);
    // a search kind without a touch window: the Products button opens nothing
    setParameter(u"tipoPesquisaProduto"_s, 4);
    watcher.clearOpened();
    responder->clear();
    screen.btnProducts->click();
    EXPECT_TRUE(watcher.opened().isEmpty()) << watcher.opened().join(u" | "_s).toStdString();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    watcher.stop();

    // the whole screen inside 1366 x 768
    EXPECT_LE(screen.minimumSizeHint().width(), 1366);
    EXPECT_LE(screen.minimumSizeHint().height(), 768);
    EXPECT_FALSE(screen.grOrcamento->horizontalScrollBar()->isVisible());
}

// Confirm on a touch sale of the sale nature (code 5102, not "VENDA") asks
// "Are you sure you want to do this SALE ?" under the program's title; No
// writes nothing and keeps the lines, Yes records the pre-sale.
TEST_F(TactivoScreen, ConfirmAsksWhetherToDoTheSaleAndNoKeepsTheLines)
{
    ASSERT_NO_FATAL_FAILURE(walkInCoffeeOnAPresale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    const std::shared_ptr<RecordingPageOutput> output = recordPrints();
    responder->clear();
    responder->no();
    screen.btnConfirmaVenda->click();
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_EQ(responder->shown().first().text, u"Are you sure you want to do this SALE ?"_s);
    EXPECT_EQ(responder->shown().first().caption, Tmsn::defaultCaption());
    EXPECT_EQ(value(u"select count(*) from Notven"_s).toInt(), 0);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 1);
    responder->clear();
    responder->yes();
    screen.btnConfirmaVenda->click();
    EXPECT_EQ(responder->texts(), QStringList{u"Are you sure you want to do this SALE ?"_s});
    EXPECT_EQ(value(u"select count(*) from Notven where Status = 1"_s).toInt(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// An exchange that leaves money to the customer, confirmed on a checkout
// touch screen: the customer (a new contact by phone) is credited the
// amount given back and, with GeralAbaterDevolucaoCaixa, the same amount
// leaves the store cash; the exchange's right, no payment entry.
TEST_F(TactivoScreen, AnExchangeGivingMoneyBackCreditsTheCustomerAndTakesItOutOfTheCash)
{
    sellerParameters();
    setParameter(u"pedirComfirmacaoImprimir"_s, 0);
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"PedirSenhaDevolverItem"_s, 0);
    setParameter(u"GeralAbaterDevolucaoCaixa"_s, 1);
    setParameter(u"GeralCreditarAutomaticoTrocaDevolucao"_s, 1);
    setParameter(u"pesquisaCliente"_s, 3);
    product(u"000102"_s, u"ACUCAR CRISTAL 1KG"_s, 475);
    product(u"000103"_s, u"LEITE INTEGRAL 1L"_s, 529);
    ASSERT_NO_FATAL_FAILURE(startCoffeeSale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    setParameter(u"modoCheckOut"_s, 0);
    recordPrints();
    // the customer: a new contact by phone
    m_seen.clear();
    m_driver.start();
    screen.btnCliente->click();
    m_driver.stop();
    ASSERT_EQ(screen.lblCliente->text(), u"PAULA REIS"_s) << responder->texts().join(u" | "_s).toStdString();
    const QString customer = value(u"select Codcli from Clientes where Fon1 = '(11)98765-4321'"_s).toString();
    // the returned milk (5,29) and the new sugar (4,75): 0,54 back
    QStringList rights;
    screen.requestAccess = [&](int, int, const QString& right) {
        rights << right;
        return true;
    };
    QStringList shown;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = returnedItemShower(shown, u"103"_s);
    screen.btnDevolverItem->click();
    screen.txtcod->setFocus();
    QTest::keyClicks(screen.txtcod, u"102"_s);
    QTest::keyClick(screen.txtcod, Qt::Key_Return);
    ASSERT_EQ(screen.grOrcamento->rowCount(), 2) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(screen.TotalCupom->text(), u"-0,54"_s);
    const int movementsBefore = value(u"select count(*) from tbMovCaixaLoja"_s).toInt();
    shown.clear();
    rights.clear();
    responder->clear();
    screen.btnConfirmaVenda->click();
    pickers::shower() = previous;
    EXPECT_FALSE(shown.contains(u"TfrmPagamento"_s)) << shown.join(u" | "_s).toStdString();
    EXPECT_TRUE(rights.contains(u"AtendimentoRegistrarTrocas"_s)) << rights.join(u" | "_s).toStdString();
    const QString number = value(u"select Numnfi from Notven"_s).toString();
    ASSERT_FALSE(number.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    const auto bonus = db::fetchOne(db(), u"select vlrCredito, Descricao, idCliente from tbClienteBonus"_s);
    ASSERT_TRUE(bonus) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(Money::fromDb(bonus->value(0)), Money::fromCents(54));
    EXPECT_EQ(bonus->value(1).toString(), u"Crédito Referente a Documento de Troca/Devolução"_s);
    EXPECT_EQ(bonus->value(2).toString().trimmed(), customer);
    ASSERT_EQ(value(u"select count(*) from tbMovCaixaLoja"_s).toInt(), movementsBefore + 1);
    const auto out = db::fetchOne(db(), u"select Valor, Tipmov, Observacao from tbMovCaixaLoja where Observacao like 'Devolu%'"_s);
    ASSERT_TRUE(out);
    EXPECT_EQ(Money::fromDb(out->value(0)), Money::fromCents(54));
    EXPECT_EQ(out->value(1).toString().trimmed(), u"S"_s);
    EXPECT_EQ(out->value(2).toString(), u"Devolução de Produtos - Nota: "_s + number);
    EXPECT_EQ(screen.grOrcamento->rowCount(), 0);
}

// The seller picker of a workstation whose config.ini asks the seller's
// password and commission ([PREVENDA] PEDESENHAVENDEDOR and
// PEDECOMISSAOVENDEDOR "SIM"): the third picture touched asks its seller's
// password; refused, "ACCESS DENIED" and the sale's seller unchanged; given,
// the commission box shows the seller's commission and Enter keeps the one
// typed. Back clears the seller.
TEST_F(TactivoScreen, TheSellerPictureAsksThePasswordAndTheCommissionWhereTheWorkstationAsksThem)
{
    sellerParameters();
    setParameter(u"vendedorPadrao"_s, 0);
    writeConfig(u"[PREVENDA]\nPEDESENHAVENDEDOR=SIM\nPEDECOMISSAOVENDEDOR=SIM\n"_s);
    const QString store = nucleo().parametro().GetIdEstoqueAcabado();
    insertRow(u"cCargo"_s, {{u"Codcar"_s, u"001"_s}, {u"Descar"_s, u"VENDEDOR"_s}});
    sql(u"update tbFuncionarios set Codcar = '001', Codloj = ? where Codfun = '00001'"_s, {store});
    for (const auto& [code, name, cents] : {std::tuple{u"00002"_s, u"BRUNO"_s, 250}, std::tuple{u"00003"_s, u"CARLA"_s, 375}})
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, code}, {u"Nomfun"_s, name}, {u"Nomabv"_s, name}, {u"Codcar"_s, u"001"_s},
                                        {u"Codloj"_s, store}, {u"Senha"_s, scrambler::EncodeScrambledText(name.toLower())},
                                        {u"ComissaoVenda"_s, Money::fromCents(cents).toDb()}});
    ASSERT_NO_FATAL_FAILURE(startCoffeeSale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    ASSERT_TRUE(screen.lblVendedor->text().isEmpty());
    int pictures = -1;
    QString commissionShown;
    bool commissionVisible = false;
    std::function<void(tactivoui::TfrmListaVendedores&)> drive;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* sellers = qobject_cast<tactivoui::TfrmListaVendedores*>(&d)) {
            pictures = sellers->gdImgList->count();
            commissionVisible = sellers->edComissao->isVisibleTo(sellers);
            drive(*sellers);
        }
    };
    auto touchPicture = [](tactivoui::TfrmListaVendedores& sellers, int i) {
        const QRect r = sellers.gdImgList->visualItemRect(sellers.gdImgList->item(i));
        QTest::mouseClick(sellers.gdImgList->viewport(), Qt::LeftButton, {}, r.center());
    };
    // a wrong password, then the password window left: refused
    drive = [&](tactivoui::TfrmListaVendedores& sellers) {
        sellers.show();
        responder->type(u"bruno"_s).ok().cancel().ok();
        touchPicture(sellers, 2);
        sellers.reject();
    };
    responder->clear();
    screen.btnVendedor->click();
    EXPECT_EQ(pictures, 3);
    EXPECT_TRUE(commissionVisible);
    EXPECT_TRUE(responder->texts().contains(u"Senha Inválida!"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(responder->lastText(), u"ACCESS DENIED"_s);
    EXPECT_TRUE(screen.lblVendedor->text().isEmpty());
    // the third seller's own password: her commission, 3,75, typed over with 4,10
    drive = [&](tactivoui::TfrmListaVendedores& sellers) {
        sellers.show();
        responder->type(u"carla"_s);
        touchPicture(sellers, 2);
        commissionShown = sellers.edComissao->text();
        EXPECT_TRUE(sellers.isVisible());
        sellers.edComissao->setText(u"4,10"_s);
        QTest::keyClick(sellers.edComissao, Qt::Key_Return);
    };
    screen.btnVendedor->click();
    EXPECT_EQ(commissionShown, u"3,75"_s);
    EXPECT_EQ(screen.lblVendedor->text(), u"CARLA"_s);
    EXPECT_EQ(screen.rules().state().salespersonCode, u"00003"_s);
    EXPECT_EQ(SaleState::instance().salespersonCommission, Money::fromCents(410));
    // the commission typed goes with the items the seller records (a quote, 29)
    setParameter(u"clienteOrcamento"_s, 0);
    screen.AddProductByCode(u"000101"_s);
    responder->clear();
    responder->yes().no();
    screen.ExecuteFunction(29);
    EXPECT_EQ(Money::fromDb(value(u"select Comissao from Iteven where Status = 5"_s)), Money::fromCents(410))
        << responder->texts().join(u" | "_s).toStdString();
    // Back: no seller
    drive = [&](tactivoui::TfrmListaVendedores& sellers) { sellers.btnBack->click(); };
    screen.btnVendedor->click();
    EXPECT_TRUE(screen.lblVendedor->text().isEmpty());
    pickers::shower() = previous;
}

// The rankings as the Sellers Rank button and function 21 open them: the
// seller ranking on today, an end before the start refused on Enter with
// the start focused again, Esc on a date closing it; the replenishment list
// on today and tomorrow from 00:00 to 24:00, of the workstation's store.
TEST_F(TactivoScreen, TheRankingsOpenOnTheirPeriodsAndTheSellerRankingRefusesAnEndBeforeTheStart)
{
    sellerParameters();
    ASSERT_NO_FATAL_FAILURE(startCoffeeSale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    attendance::AttendanceSettings::instance().askPassword = true;
    screen.requestAccess = [](int, int, const QString&) { return true; };
    const QDate today = QDate::currentDate();
    QList<QDate> dates;
    QStringList hours;
    QString store;
    bool focusedBack = false, closedByEsc = false;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        if (auto* sellers = qobject_cast<tactivoui::TfrmRankVendedores*>(&d)) {
            sellers->show();
            dates << sellers->edInicio->date() << sellers->edFim->date();
            responder->clear();
            sellers->edFim->setFocus();
            sellers->edFim->setDate(today.addDays(-1));
            QTest::keyClick(sellers->edFim, Qt::Key_Return);
            focusedBack = sellers->edInicio->hasFocus() || !sellers->isActiveWindow();
            QTest::keyClick(sellers->edInicio, Qt::Key_Escape);
            closedByEsc = !sellers->isVisible();
        } else if (auto* items = qobject_cast<tactivoui::TfrmRankProdutos*>(&d)) {
            items->show();
            dates << items->edInicio->date() << items->edFim->date();
            hours << items->edHIni->text() << items->edHFim->text();
            store = items->edtLoja->text();
            items->reject();
        }
    };
    screen.btnRankVendedores->click();
    EXPECT_EQ(responder->texts(), QStringList{tactivo::TouchRankings::InvalidPeriodText()});
    EXPECT_TRUE(focusedBack);
    EXPECT_TRUE(closedByEsc);
    screen.ExecuteFunction(21);
    pickers::shower() = previous;
    EXPECT_EQ(dates, (QList<QDate>{today, today, today, today.addDays(1)}));
    EXPECT_EQ(hours, (QStringList{u"00:00"_s, u"24:00"_s}));
    EXPECT_EQ(store, nucleo().parametro().GetIdEstoqueAcabado());
}

// The shift dialog from the closing function (28) of a workstation in the
// US number form (GeralPadraoConfigWin 1): the value starts "0.00"; an
// operator without an open shift is refused and the dialog stays for
// another code; the one who opened it closes it with 20.00, withdrawn from
// the workstation's till as an "S" movement. The cancel button of the
// opening function (27) ends the whole program.
TEST_F(TactivoScreen, TheClosingDialogKeepsAnotherOperatorOutAndItsCancelEndsTheProgram)
{
    sellerParameters();
    ASSERT_NO_FATAL_FAILURE(startCoffeeSale());
    tactivoui::TfrmOrcamento& screen = *m_screen;
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00002"_s}, {u"Nomfun"_s, u"BRUNO LIMA"_s}, {u"Nomabv"_s, u"BRUNO"_s}});
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    screen.requestAccess = [](int, int, const QString&) { return true; };
    QString startValue;
    bool stayedOpen = false;
    int step = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* shift = qobject_cast<tactivoui::TfrmDlgMovCaixaLoja*>(QApplication::activeModalWidget());
        if (!shift || step >= 3)
            return;
        const int now = step++;
        QTimer::singleShot(0, shift, [&, shift, now] {
            auto keyOperator = [&](const char* code) {
                QTest::mouseClick(shift->edOperador, Qt::LeftButton);
                shift->edOperador->clear();
                QTest::keyClicks(shift->edOperador, QString::fromLatin1(code));
                QTest::keyClick(shift->edOperador, Qt::Key_Return);
            };
            if (now == 0) {
                startValue = shift->edValor->text();
                keyOperator("2");
                shift->btnConfirmar->click();
                stayedOpen = shift->isVisible();
                keyOperator("1");
                shift->edValor->selectAll();
                QTest::keyClicks(shift->edValor, u"20.00"_s);
                QTest::keyClick(shift->edValor, Qt::Key_Return);
                shift->btnConfirmar->click();
            } else {
                shift->btnCancelar->click();
            }
        });
    });
    driver.start();
    responder->clear();
    screen.ExecuteFunction(28);
    EXPECT_EQ(startValue, u"0.00"_s);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(responder->texts(), (QStringList{u"This operator is not the same one who accessed the cashier!!\r\n "_s,
                                               u"The cashier was successfully shutdown.!\r\nThe program should be finalized. "_s}));
    const auto out = db::fetchOne(db(), u"select Valor, Codcaixa from tbMovCaixaLoja where Tipmov = 'S'"_s);
    ASSERT_TRUE(out);
    EXPECT_EQ(Money::fromDb(out->value(0)), Money::fromUnits(20));
    EXPECT_EQ(out->value(1).toString(), u"01"_s);
    EXPECT_EQ(value(u"select count(*) from tbLogOperadorCaixa where Horfch is null"_s).toInt(), 0);
    EXPECT_FALSE(nucleo().TerminationRequested());
    EXPECT_TRUE(screen.isVisible());
    // the opening function's dialog cancelled: the program ends
    screen.ExecuteFunction(27);
    driver.stop();
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_FALSE(screen.isVisible());
}
