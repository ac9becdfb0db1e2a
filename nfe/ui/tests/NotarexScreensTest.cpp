// The NF-e issuer on screen over a complete database: the start-up with its
// version check and the operator's login, the list of the day's notes in
// their colours, the filter panel, and the entry form with items keyed by
// hand, its totals, its numbering and the sequence guard.

#include "backoffice/shell/tests/ShellTestSupport.h"
#include "NFCeIssueFixture.h"
#include "TestPki.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListCells.h"
#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/testing/MockSefaz.h"
#include "report/PageOutput.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "nfe/NFeConsole.h"
#include "nfe/TdmNFe.h"
#include "nfe/ui/NotarexStartup.h"
#include "nfe/ui/TfrmListaNFe.h"
#include "nfe/tests/NFeRows.h"
#include "nfe/ui/PickLists.h"
#include "nfe/ui/TfrmNFe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace {

// NOTAREX_SCREENSHOTS=<folder> saves the windows shown
QString screenshotFolder()
{
    // An unset variable gives an empty string, which the tests check before they save, so an
    // ordinary run writes no images. The folder has to exist already, because QPixmap::save
    // creates none.
    return qEnvironmentVariable("NOTAREX_SCREENSHOTS");
}

// The issuer's CNPJ in bare digits, as the settings box shows it. The list shows the same number
// punctuated, as 11.222.333/0001-81.
const QString kCnpj = QStringLiteral("11222333000181");

} // namespace

// Each test gets a seeded database from SetUp and starts the issuer through notarex() or
// running(). Anything modal would block the test's thread, so two helpers answer it: responder,
// from the base class, takes the message boxes and records them, and the m_driver timer fills in
// the login dialog from inside that dialog's own event loop. Rows that the start or the list reads
// have to be inserted before running() is called.
class NotarexScreens : public ShellTest {
protected:
    void SetUp() override
    {
        // The work of a hash grows with the iteration count, and each test here hashes at least
        // the two passwords of SetUp. The count has to be lowered before user() makes the first of
        // them.
        passwordhash::setIterations(1000);
        // An ASSERT that fails in the base SetUp returns only from that function, so the fatal
        // state is asked for right after it. Without that return the seeding below would run on a
        // base that was not fully set up.
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        // The start requires this store parameter. AWorkstationWithoutItsStoreEnds empties it
        // again and the start stops at Stop::Store.
        setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
        nfetest::insertIssuerCompany(db());
        sql(QStringLiteral("update Natureza set EMITIRNF = 1 where CFOP in ('5102', '6102')"));
        // JOAO may open the issuer; PEDRO may not
        profile(QStringLiteral("010"), {QStringLiteral("GeralAbrirOperador")});
        profile(QStringLiteral("020"), {});
        user(QStringLiteral("JOAO"), QStringLiteral("010"));
        user(QStringLiteral("PEDRO"), QStringLiteral("020"));
        // The session is reached through a free function and is not held by the fixture, so an
        // operator left by an earlier test in the same process has to be replaced by an empty one.
        login::session() = login::Session();
        // Drops whatever prompts were recorded so far, so lastText() and shown() speak only of the
        // test's own steps.
        responder->clear();
    }

    void TearDown() override
    {
        // The order matters. The timer's slot captures the fixture, so it is silenced first. The
        // startup was built on nucleo(), which comes from the base class, so it is destroyed
        // before the base takes its own state down.
        m_driver.stop();
        m_notarex.reset();
        ShellTest::TearDown();
    }

    // Adds an operator whose password is the word driveLogin() types, so the two have to change
    // together. Level and discount are the same for everyone; what tells JOAO, PEDRO and ANA apart
    // is the rights of the profile they are given.
    void user(const QString& name, const QString& profileCode)
    {
        sql(QStringLiteral("insert into senhas (se_Nomope, SE_NSENHA, SE_NIVELO, Desconto, CodPerfil, SE_SOMA) values (?, ?, 5, 0, ?, 0)"),
            {name, passwordhash::hash(QStringLiteral("segredo")), profileCode});
    }

    // The row goes straight into the database without telling any window, so tests call this
    // before running(), whose FormShow() reads the list.
    void storedNote(const QString& number, const QDate& day, const QString& situation)
    {
        nfetest::insertStoredNote(db(), number, day, situation);
    }

    // The settings panel opened by ANA, a supervisor with the right to it.
    void openSettingsAsSupervisor(TfrmListaNFe& w)
    {
        // Profile 030 and the user ANA are inserted at each call, so a test calls this once. The
        // test of the voiding panel inserts the same two rows itself and does not call it.
        profile(QStringLiteral("030"), {QStringLiteral("ECFCancelarCupomFiscal")});
        user(QStringLiteral("ANA"), QStringLiteral("030"));
        driveLogin(QStringLiteral("ANA"));
        // The call does not return until the login dialog has been answered, which is why the
        // driver is already ticking when it is made.
        w.ShowSettingsPanel();
        // Left running, the timer would go on answering every later login dialog as ANA.
        m_driver.stop();
    }

    // Answers the login dialog as `name` would.
    void driveLogin(const QString& name)
    {
        m_driver.setInterval(20);
        // Each call adds a new slot to the one shared timer, so the former ones are removed first.
        // Otherwise, after running() had logged in JOAO, a later driveLogin("PEDRO") would find
        // JOAO's slot still connected, and it would run first and press OK under the wrong name.
        QObject::disconnect(&m_driver, nullptr, nullptr, nullptr);
        // Runs every 20 ms, also inside the nested event loop of a modal dialog. A tick that finds
        // no login dialog on top does nothing, so the timer may be started well before the dialog
        // opens.
        QObject::connect(&m_driver, &QTimer::timeout, [this, name] {
            if (auto* dlg = qobject_cast<nfceui::TfrmLoginNFCe*>(QApplication::activeModalWidget())) {
                // Counts the answers given, not the logins accepted: PEDRO's refused login counts
                // as one too. A dialog that stayed open after OK would be answered again at the
                // next tick, so a count of 1 also shows that it closed at the first answer.
                ++m_logins;
                dlg->txtnome->setText(name);
                dlg->txtsenha->setText(QStringLiteral("segredo"));
                dlg->cmdOK->click();
            }
        });
        m_driver.start();
    }

    // Builds the startup but leaves Run() to the caller, so a test can check a start that fails. A
    // second call replaces the former startup, and nothing taken from that one may be used
    // afterwards.
    NotarexStartup& notarex()
    {
        m_notarex = std::make_unique<NotarexStartup>(nucleo());
        return *m_notarex;
    }

    // The issuer running, its list shown after JOAO's login.
    TfrmListaNFe& running()
    {
        // ASSERT cannot be used in a function that returns a value, so a failed start is reported
        // with the prompts shown so far and the function goes on.
        EXPECT_TRUE(notarex().Run()) << responder->texts().join(u" | ").toStdString();
        TfrmListaNFe& w = *m_notarex->window();
        w.show();
        // Has to come before FormShow(), which opens the login dialog and waits in it. Started
        // afterwards, the timer would never get its turn.
        driveLogin(QStringLiteral("JOAO"));
        EXPECT_TRUE(w.FormShow()) << responder->texts().join(u" | ").toStdString();
        m_driver.stop();
        return w;
    }

    // The sale's one item: two REFRIGERANTE 2L at 10,00.
    void insertSaleItem(const QString& number, const QDateTime& day)
    {
        // Writes only the item line, worth 2 x 10,00 = 20,00. The sale's header in Notven, with
        // the same number, day, store and status, is inserted by the calling test.
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), day},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("ITENS"), 1}, {QStringLiteral("entsai"), QStringLiteral("S")},
                                             {QStringLiteral("Codprd"), QStringLiteral("7891000100103")},
                                             {QStringLiteral("CODLIN"), QStringLiteral("L1")},
                                             {QStringLiteral("DESPRD"), QStringLiteral("REFRIGERANTE 2L")},
                                             {QStringLiteral("UND"), QStringLiteral("UN")},
                                             {QStringLiteral("Quanti"), QVariant::fromValue(Money::fromUnits(2))},
                                             {QStringLiteral("Qtdped"), QVariant::fromValue(Money::fromUnits(2))},
                                             {QStringLiteral("PRCVEN"), QVariant::fromValue(Money::fromUnits(10))},
                                             {QStringLiteral("Prcped"), QVariant::fromValue(Money::fromUnits(10))}});
    }

    // Null until notarex() is called. As in the program's main, window() is used only after Run()
    // has returned true.
    std::unique_ptr<NotarexStartup> m_notarex;
    // One timer serves every login of a test, so it can play only one operator at a time.
    QTimer m_driver;
};

TEST_F(NotarexScreens, ADatabaseOfAnotherBuildEndsWithTheVersionBoxBeforeTheLogin)
{
    // The database is stamped with build 2400 while the program reports 2500, which is enough for
    // Run() to refuse.
    stampVersion(QStringLiteral("2019.5.31 ( Build 2400 )"));
    EXPECT_FALSE(notarex().Run());
    EXPECT_EQ(m_notarex->stoppedAt(), NotarexStartup::Stop::Version);
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(m_logins, 0);
    ASSERT_FALSE(responder->shown().isEmpty());
    // The version box has to be the last one shown: the start ends there, and no prompt of a later
    // check follows it.
    const Prompt& box = responder->shown().last();
    EXPECT_EQ(box.icon, Prompt::Icon::Error);
    // The text is compared whole, with its CRLF line ends, the blank lines that hold one space,
    // the two spaces before "( Build 2500 )" and the spelling of APLICACAÇÃO. A change to any of
    // them in the program has to be made here as well.
    EXPECT_EQ(box.text, QStringLiteral("VERSÃO DO APLICATIVO DIVERGENTE DA VERSÃO DO BANCO DE DADOS !\r\n \r\nBANCO DE DADOS: "
                                       "2019.5.31 ( Build 2400 )\r\nAPLICACAÇÃO: 2019.5.31  ( Build 2500 )\r\n \r\n"
                                       "FAVOR ATUALIZE SEUS APLICATIVOS."));
    // The workstation's row in tbComputador is there although the start was refused, so the
    // registration does not depend on the version check passing.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbComputador where Sistema = 'NFe'")).toInt(), 1);
}

TEST_F(NotarexScreens, AWorkstationWithoutItsStoreEnds)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QString());
    EXPECT_FALSE(notarex().Run());
    EXPECT_EQ(m_notarex->stoppedAt(), NotarexStartup::Stop::Store);
    // The expected text is taken from NFeConsole itself, so its wording can change there without
    // touching this test.
    EXPECT_EQ(responder->lastText(), nfe::NFeConsole::missingStoreText());
}

TEST_F(NotarexScreens, AfterTheOperatorsLoginTheListShowsTodaysNotesInTheirColours)
{
    const QDate today = QDate::currentDate();
    // Three situations give three colours: VALIDADA is black, an authorised note green and a
    // rejected one red. The second text goes on after "Autorizado o uso da NF-e", so the green
    // cannot rest on the whole text being equal to that sentence.
    storedNote(QStringLiteral("000000001"), today, QStringLiteral("VALIDADA"));
    storedNote(QStringLiteral("000000002"), today, QStringLiteral("Autorizado o uso da NF-e, autorização em 2 dias"));
    storedNote(QStringLiteral("000000003"), today, QStringLiteral("Rejeicao: CNPJ do destinatário inválido"));
    // the day before and the day after are not listed at the start
    storedNote(QStringLiteral("000000004"), today.addDays(-1), QStringLiteral("VALIDADA"));
    storedNote(QStringLiteral("000000005"), today.addDays(1), QStringLiteral("VALIDADA"));
    TfrmListaNFe& w = running();
    EXPECT_EQ(m_logins, 1);
    EXPECT_EQ(nucleo().GetUserName(), QStringLiteral("JOAO"));
    QTableWidget* g = w.grdNFe;
    ASSERT_EQ(g->rowCount(), 3);
    // Columns are found by field name, so the list may be reordered without breaking the test. A
    // name missing from listColumns() gives -1, for which item() returns a null pointer.
    const int number = int(TfrmListaNFe::listColumns().indexOf(QStringLiteral("Num_NFe")));
    const int situation = int(TfrmListaNFe::listColumns().indexOf(QStringLiteral("Sit_NFe")));
    EXPECT_EQ(g->item(0, number)->text(), QStringLiteral("000000001"));
    EXPECT_EQ(g->item(0, situation)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(g->item(1, situation)->foreground().color(), QColor(0, 128, 0));
    EXPECT_EQ(g->item(2, situation)->foreground().color(), QColor(Qt::red));
    // The red is not limited to the situation's cell; the number of the rejected note has it too.
    EXPECT_EQ(g->item(2, number)->foreground().color(), QColor(Qt::red));
    // the documents, the day and the amounts in their forms
    QStringList shown;
    // The five fields are read in the form the cell displays and joined into one string, so a
    // single failure shows all of them side by side.
    for (const char* field : {"Doc_Emit", "Emt_NFe", "DOC_Dest", "Total_Produtos", "Total_Nota"})
        shown << listcells::shownText(g, g->model()->index(0, int(TfrmListaNFe::listColumns().indexOf(QString::fromLatin1(field)))));
    EXPECT_EQ(shown.join(u" | ").toStdString(),
              "11.222.333/0001-81 | " + today.toString(u"dd/MM/yyyy").toStdString() + " | 123.456.789-09 | 100,00 | 95,00");
    EXPECT_EQ(w.panels[2]->text(), QStringLiteral("Usuário: JOAO"));
    EXPECT_EQ(w.panels[3]->text(), QStringLiteral("Filtro: LOJA MODELO (") + today.toString(QStringLiteral("dd/MM/yyyy"))
                                       + QStringLiteral(" - ") + today.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(")"));
    // the filter panel holds both dates of today
    EXPECT_EQ(m_notarex->console()->filter.from, today);
    EXPECT_EQ(m_notarex->console()->filter.to, today);
    // SetUp stores no certificate, so the start reports the lack twice: in this status panel and
    // in the prompt checked below.
    EXPECT_EQ(w.panels[4]->text(), QStringLiteral("Certificado: FALTA CONFIGURAR"));
    EXPECT_EQ(w.panels[5]->text(), QStringLiteral("B150        "));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("CERTIFICADO DIGITAL NÃO CONFIGURADO")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NFe - Quorvel"));
    if (!screenshotFolder().isEmpty())
        w.grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("nfe-list.png")));
}

TEST_F(NotarexScreens, AnOperatorWithoutTheRightEndsTheProgram)
{
    // Run() succeeds for any operator, because the right to open the issuer is tested only at the
    // login inside FormShow().
    ASSERT_TRUE(notarex().Run());
    TfrmListaNFe& w = *m_notarex->window();
    driveLogin(QStringLiteral("PEDRO"));
    EXPECT_FALSE(w.FormShow());
    // One answer and no second attempt: the refusal ends the program's start at once, and the list
    // is left unfilled.
    EXPECT_EQ(m_logins, 1);
    EXPECT_EQ(w.grdNFe->rowCount(), 0);
}

TEST_F(NotarexScreens, TheFilterPanelKeepsOneSituationAndWalksOnEnter)
{
    TfrmListaNFe& w = running();
    w.ShowFilterPanel();
    EXPECT_TRUE(w.pnlFiltro->isVisible());
    w.ckAutorizadas->setChecked(true);
    // The situations are check boxes but behave like radio buttons: ticking this one has to clear
    // ckAutorizadas, ticked a line earlier.
    w.ckCanceladas->setChecked(true);
    EXPECT_FALSE(w.ckAutorizadas->isChecked());
    EXPECT_TRUE(w.ckCanceladas->isChecked());
    w.edtFiltroDocDest->setFocus();
    QTest::keyClick(w.edtFiltroDocDest, Qt::Key_Return);
    // A widget reports the focus only while its window is active. Where the platform has not
    // activated the window, the second half lets the check pass, and the panel still being open is
    // what shows that Enter did not confirm the filter.
    EXPECT_TRUE(w.edtFiltroDataFim->hasFocus() || !w.isActiveWindow());
    EXPECT_TRUE(w.pnlFiltro->isVisible());
    // Applies the boxes to the console's filter and closes the panel; the flag read below comes
    // from the console, not from the check box.
    w.RunFilter();
    EXPECT_FALSE(w.pnlFiltro->isVisible());
    EXPECT_TRUE(m_notarex->console()->filter.cancelled);
}

TEST_F(NotarexScreens, ItemsKeyedByHandAreTotalizedAndTheNumberIsGuarded)
{
    // Dated three days back, this note falls outside the list's day but still counts for the
    // numbering, so the form proposes 000000121.
    storedNote(QStringLiteral("000000120"), QDate::currentDate().addDays(-3), QStringLiteral("Autorizado o uso da NF-e"));
    TfrmListaNFe& w = running();
    TfrmNFe& f = *m_notarex->entry();
    nfe::TdmNFe& dm = *m_notarex->dm();
    // Called without showing the window: it fills the boxes with their starting values, and the
    // checks below need nothing visible.
    f.FormShow();
    // both windows fit a 1366 x 768 screen
    for (QWidget* window : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&f)}) {
        // The larger of the layout's hint and the explicit minimum, for width and height apart, is
        // the least size a user could shrink the window to. The height limit is 740, which leaves
        // 28 of the screen's 768 lines free.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), 1366) << window->objectName().toStdString();
        EXPECT_LE(least.height(), 740) << window->objectName().toStdString() << " " << least.height();
        EXPECT_LE(window->height(), 740) << window->objectName().toStdString();
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f.edtEmissao->text(), today);
    EXPECT_EQ(f.edtSaida->text(), today);
    EXPECT_EQ(f.edtDataPedido->text(), today);
    EXPECT_EQ(f.cbEmitente->currentText(), QStringLiteral("LOJA MODELO"));
    EXPECT_EQ(f.cbOrigem->currentData().toString(), QStringLiteral("01"));
    // The municipality's code begins with its state's: 35 and then 50308. The customer rows keep
    // the two parts in separate columns, idEstado and idCidade.
    EXPECT_EQ(f.cmbMun->currentData().toString(), QStringLiteral("3550308"));
    // the proposal after the stored 000000120
    EXPECT_EQ(f.edtSerie->text(), QStringLiteral("001"));
    // The box may show the number with dots between its groups, so they are taken out before
    // comparing.
    EXPECT_EQ(f.edtNFe->text().remove(QLatin1Char('.')), QStringLiteral("000000121"));

    // two items keyed by hand, as a loader would have the document found
    nfe::TempItem a = nfetest::handItem(1, "2", "1.2345");
    dm.AddTempItem(a, false);
    dm.AddTempItem(nfetest::handItem(2, "1", "10", "123456789"), false);
    f.ShowDocumentFound();
    EXPECT_TRUE(f.GroupBox1->isEnabled());
    // Finding a document enables the entry but not the generation. That button opens only once
    // Totalizar has run, as the two tests that generate a note assert.
    EXPECT_FALSE(f.btnGerar->isEnabled());
    f.btnTotalizar->click();
    const int total = int(TfrmNFe::itemColumns().indexOf(QStringLiteral("Total")));
    // 2 x 1.2345 = 2.469, shown as 2,47. The price keeps its four decimals until it is multiplied;
    // rounded to 1,23 beforehand it would give 2,46. With the second item's 1 x 10 the products
    // come to 12,47.
    EXPECT_EQ(f.grdItens->item(0, total)->text(), QStringLiteral("2,47"));
    EXPECT_EQ(f.lblProdutos->text(), QStringLiteral("12,47"));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("12,47"));
    EXPECT_EQ(f.lblItens->text(), QStringLiteral("Itens: 2"));
    // a bar code of nine characters is drawn red
    EXPECT_EQ(f.grdItens->item(0, 0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(f.grdItens->item(1, 0)->foreground().color(), QColor(Qt::red));

    // "3 - AJUSTE" and back
    f.cmbFinalidade->setCurrentIndex(2);
    // The adjustment purpose switches the payment to none and opens column 5 of the items for
    // typing, and going back to the first purpose undoes both. Whether a cell can be edited is a
    // flag of the cell, so it is read from the grid's item.
    EXPECT_EQ(f.cmbPagamento->currentText(), QStringLiteral("8 - SEM PAGAMENTO"));
    EXPECT_TRUE(f.grdItens->item(0, 5)->flags() & Qt::ItemIsEditable);
    f.cmbFinalidade->setCurrentIndex(0);
    EXPECT_EQ(f.cmbPagamento->currentText(), QStringLiteral("1 - DINHEIRO"));
    EXPECT_FALSE(f.grdItens->item(0, 5)->flags() & Qt::ItemIsEditable);

    if (!screenshotFolder().isEmpty()) {
        f.resize(1366, 740);
        // The form has to be shown and its events processed before grab(), so that the layout is
        // settled in the picture. It is hidden again so that the steps below run as they do
        // without a screenshot folder.
        f.show();
        QCoreApplication::processEvents();
        f.grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("nfe-entry-form.png")));
        f.hide();
    }

    // a number well above the last one: the alert, the supervisor refused
    responder->clear();
    // The last stored number is 120. Taking 123 would leave 121 and 122 unused, which raises the
    // alert and asks for a supervisor; 122, tried further down, leaves only 121 unused and is
    // accepted in silence.
    f.edtNFe->setText(QStringLiteral("000000123"));
    driveLogin(QStringLiteral("PEDRO"));
    f.edtNFeExit();
    m_driver.stop();
    // The attempt is written to the audit although it was refused, and the box then goes back to
    // the proposed 121.
    EXPECT_EQ(auditRows(QStringLiteral("Alerta para furo de Sequência de NFe000000123")), 1);
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!")));
    EXPECT_EQ(f.edtNFe->text().remove(QLatin1Char('.')), QStringLiteral("000000121"));
    // one skipped number passes without a word
    responder->clear();
    f.edtNFe->setText(QStringLiteral("000000122"));
    f.edtNFeExit();
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(f.edtNFe->text().remove(QLatin1Char('.')), QStringLiteral("000000122"));

    // Ctrl+Delete answered No keeps the item; Yes deletes it
    f.grdItens->setCurrentCell(1, 0);
    // The answer is set before the key is sent, because the question is asked and answered inside
    // keyClick().
    responder->no();
    QTest::keyClick(f.grdItens, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dm.TempItems().size(), 2);
    responder->yes();
    QTest::keyClick(f.grdItens, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dm.TempItems().size(), 1);
    EXPECT_EQ(f.lblItens->text(), QStringLiteral("Itens: 1"));

    // the note stored from the form: one "VALIDADA" row with its item
    EXPECT_EQ(f.StoreNote(Money::fromUnits(2)), QStringLiteral("000000122"));
    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = '000000122'")).toString(), QStringLiteral("VALIDADA"));
    // One item only: the second was deleted just above, and the note takes what is left in the
    // entry.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem where Num_NFe = '000000122'")).toInt(), 1);

    // "&Apagar Dados": the entry cleared, the next number proposed
    f.btnApagarDadosClick();
    EXPECT_TRUE(dm.TempItems().isEmpty());
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("0,00"));
    // Note 122 is now stored, so the proposal moves on to 123, the same number that was refused
    // while 120 was still the last one.
    EXPECT_EQ(f.edtNFe->text().remove(QLatin1Char('.')), QStringLiteral("000000123"));
    Q_UNUSED(w);
}

TEST_F(NotarexScreens, TheSettingsPanelAsksTheRightAndKeepsTheIssuerFieldsFilled)
{
    TfrmListaNFe& w = running();
    // JOAO is logged in, but the panel asks again who is there: the right is looked up for the
    // name typed in this dialog, and PEDRO lacks it.
    driveLogin(QStringLiteral("PEDRO"));
    w.ShowSettingsPanel();
    m_driver.stop();
    EXPECT_FALSE(w.pnlConfig->isVisible());
    EXPECT_EQ(responder->lastText(), QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"));

    // a supervisor with the right
    openSettingsAsSupervisor(w);
    ASSERT_TRUE(w.pnlConfig->isVisible());
    EXPECT_EQ(w.edtEmitCNPJ->text(), kCnpj);
    w.edtEmitCNAE->clear();
    // Even leaving by Cancelar is refused while a required issuer field is empty, and the panel
    // stays open until the CNAE is filled again.
    EXPECT_FALSE(w.CancelSettingsPanel());
    EXPECT_TRUE(w.pnlConfig->isVisible());
    w.edtEmitCNAE->setText(QStringLiteral("4711302"));
    // The series is completed to three digits when saved: 7 typed here is read back from
    // config.ini as SERIE=007.
    w.edtEmitSerieNFe->setText(QStringLiteral("7"));
    EXPECT_TRUE(w.SaveSettingsPanel());
    EXPECT_FALSE(w.pnlConfig->isVisible());
    EXPECT_EQ(auditRows(QStringLiteral("Gravando Configuração da NFe - Ambiente:0")), 1);
    QFile f(QDir(folder()).filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("SERIE=007"));
}

// The tool bar's Criar, Cancelar, Status and Importar share their letters
// with the panels' Confirmar, Cancelar, Salvar and PRODUÇÃO: a panel shown
// answers its own, the tool bar its ones again once the panel is closed.
// Keys on the entry form as the office staff press them: another issuer
// state by the arrow key lists only its municipalities; in the items,
// Ctrl+Shift+Delete does nothing and Ctrl+Delete removes the row it is
// pressed on, not another; the price reduction applies again at each exit.
TEST_F(NotarexScreens, TheEntryKeysActOnTheStateAndTheRowTheyArePressedOn)
{
    running();
    TfrmNFe& f = *m_notarex->entry();
    nfe::TdmNFe& dm = *m_notarex->dm();
    f.FormShow();
    f.show();
    f.activateWindow();
    // The rest of the test works through the focus and real key events, which need an active
    // window, so it stops here if the platform does not give one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    dm.AddTempItem(nfetest::handItem(1, "1", "10"), false);
    dm.AddTempItem(nfetest::handItem(2, "1", "20"), false);
    dm.AddTempItem(nfetest::handItem(3, "1", "30"), false);
    f.ShowDocumentFound();
    f.btnTotalizar->click();

    // the issuer's state: one step down the list by the arrow key
    const QString before = f.cmbUF->currentData().toString();
    f.cmbUF->setFocus();
    // On a closed combo box the Down key moves the selection by one entry, the way a user changes
    // the state without opening the list.
    QTest::keyClick(f.cmbUF, Qt::Key_Down);
    const QString state = f.cmbUF->currentData().toString();
    // This check and the next keep the loop honest. With the state unchanged it would only confirm
    // the old list, and with no municipalities at all it would run zero times and pass.
    ASSERT_NE(state, before);
    ASSERT_GT(f.cmbMun->count(), 0);
    for (int i = 0; i < f.cmbMun->count(); ++i)
        EXPECT_TRUE(f.cmbMun->itemData(i).toString().startsWith(state)) << f.cmbMun->itemText(i).toStdString();

    // the second row: Ctrl+Shift+Delete asks nothing and deletes nothing
    f.grdItens->setFocus();
    // Row 1 holds item 2, neither the first nor the last, so deleting a different row would show
    // in the list of items left.
    f.grdItens->setCurrentCell(1, 2);
    responder->clear();
    QTest::keyClick(f.grdItens, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(dm.TempItems().size(), 3);
    responder->yes();
    QTest::keyClick(f.grdItens, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->shown().last().caption, QStringLiteral("Exclusão"));
    QList<int> left;
    for (const nfe::TempItem& t : dm.TempItems())
        left << t.item;
    // The items keep their numbers after a deletion: 1 and 3 remain and are not renumbered to 1
    // and 2.
    EXPECT_EQ(left, (QList<int>{1, 3}));
    EXPECT_EQ(f.lblItens->text(), QStringLiteral("Itens: 2"));

    // RD.BS.% 90 typed and left twice: 81 % of the prices
    f.edtRedBase->setFocus();
    // Selecting the text first makes the typed 90 replace the value in the box instead of being
    // added to it.
    f.edtRedBase->selectAll();
    QTest::keyClicks(f.edtRedBase, QStringLiteral("90"));
    QTest::keyClick(f.edtRedBase, Qt::Key_Tab);
    f.edtRedBase->setFocus();
    // The second exit happens without typing anything, and the reduction is applied again all the
    // same.
    QTest::keyClick(f.edtRedBase, Qt::Key_Tab);
    const QList<nfe::TempItem> reduced = dm.TempItems();
    ASSERT_EQ(reduced.size(), 2);
    // Each exit takes 90 % of the current price, not of the first one: 10,00 becomes 9,00 and then
    // 8,10, and 30,00 becomes 27,00 and then 24,30.
    EXPECT_EQ(reduced.at(0).valor, Money::fromCents(810));
    EXPECT_EQ(reduced.at(1).valor, Money::fromCents(2430));
}

TEST_F(NotarexScreens, ThePanelsAnswerTheirOwnLettersAndRefuseAnIssuerFieldInItsBox)
{
    formkeys::installConventions();   // as the program starts
    TfrmListaNFe& w = running();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int importAsked = 0;
    // The window asks this function for the import folder. The empty answer names no folder, and
    // the counter tells whether an Alt+P reached the tool bar's Importar or the panel's own
    // control.
    w.selectFolder = [&importAsked] {
        ++importAsked;
        return QString();
    };
    // a button's letter presses it as a click does, released a moment later
    const auto alt = [](Qt::Key key) {
        // The key goes to the widget that has the focus, as a keyboard would send it, so the focus
        // has to be in a visible part of the window before each call.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        // A button pressed by its letter stays down for about 100 ms before Qt reports the click.
        // Checking sooner than that would look at the state before the button's action has run.
        QTest::qWait(150);
    };
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string(); };

    // the filter: Alt+P its environment, Alt+A cancels it, Alt+C confirms it
    w.ShowFilterPanel();
    ASSERT_TRUE(w.pnlFiltro->isVisible());
    // Sets the other environment first, so that Alt+P has something to change.
    w.rbFiltroHomologacao->setChecked(true);
    alt(Qt::Key_P);
    EXPECT_TRUE(w.rbFiltroProducao->isChecked());
    EXPECT_EQ(importAsked, 0);
    alt(Qt::Key_A);
    EXPECT_FALSE(w.pnlFiltro->isVisible());
    w.ShowFilterPanel();
    w.ckCanceladas->setChecked(true);
    alt(Qt::Key_C);
    EXPECT_FALSE(w.pnlFiltro->isVisible());
    // The flag tells the two ways of closing the panel apart: Alt+C stored the ticked situation in
    // the console's filter, while a cancelled panel would have closed without it.
    EXPECT_TRUE(m_notarex->console()->filter.cancelled);
    // closed, Alt+P is the tool bar's Importar again
    w.grdNFe->setFocus();
    alt(Qt::Key_P);
    EXPECT_EQ(importAsked, 1);

    // the settings, by a supervisor with the right, Salvar from the e-mail
    // page with the CNAE empty: the refusal's text, the issuer's page shown
    // and the focus in the CNAE
    openSettingsAsSupervisor(w);
    ASSERT_TRUE(w.pnlConfig->isVisible());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.edtEmitCNAE->clear();
    w.tabConfig->setCurrentIndex(1);
    // The second page of the settings is a tab widget of its own, and its fourth page holds the
    // e-mail boxes. A box on a hidden page cannot take the focus, so both levels are turned before
    // edtSmtpHost is used.
    auto* settings = qobject_cast<QTabWidget*>(w.tabConfig->currentWidget());
    ASSERT_TRUE(settings);
    settings->setCurrentIndex(3);
    w.edtSmtpHost->setFocus();
    ASSERT_EQ(focused(), "edtSmtpHost");
    QTest::keyClicks(w.edtSmtpHost, QStringLiteral("smtp.loja.com.br"));
    responder->clear();
    alt(Qt::Key_S);
    EXPECT_EQ(responder->lastText(),
              QStringLiteral("ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO! VOLTE AO CADASTRO DE EMITENTE E PREENCHA-OS CORRETAMENTE!"));
    EXPECT_TRUE(w.pnlConfig->isVisible());
    EXPECT_EQ(w.tabConfig->currentIndex(), 0);
    EXPECT_EQ(focused(), "edtEmitCNAE");

    // a series of none: refused in its box
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4711302"));
    // The CNAE was typed through the focus that the refusal had left in its box. With it filled,
    // the series is the only empty field, so the second refusal has its own text and its own box.
    w.edtEmitSerieNFe->clear();
    w.tabConfig->setCurrentIndex(1);
    // The inner tab widget still stands on the e-mail page, so turning the outer page alone is
    // enough to reach this box again.
    w.edtSmtpHost->setFocus();
    alt(Qt::Key_S);
    EXPECT_EQ(responder->lastText(), QStringLiteral("VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE."));
    EXPECT_EQ(w.tabConfig->currentIndex(), 0);
    EXPECT_EQ(focused(), "edtEmitSerieNFe");

    // typed, Alt+S saves (the service's status is not asked)
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    responder->clear();
    alt(Qt::Key_S);
    EXPECT_FALSE(w.pnlConfig->isVisible()) << responder->texts().join(u" | ").toStdString();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(auditRows(QStringLiteral("Gravando Configuração da NFe - Ambiente:0")), 1);
    // The host was typed before two refused saves and is stored by the third, so a refusal does
    // not discard what other pages hold. The series 2 becomes 002.
    EXPECT_EQ(m_notarex->console()->settings().emailHost, QStringLiteral("smtp.loja.com.br"));
    EXPECT_EQ(m_notarex->console()->issuer().serie, QStringLiteral("002"));
}

TEST_F(NotarexScreens, TheVoidingPanelOpensOnTheYearAndAClickInItsLogClosesIt)
{
    TfrmListaNFe& w = running();
    profile(QStringLiteral("030"), {QStringLiteral("ECFCancelarCupomFiscal")});
    user(QStringLiteral("ANA"), QStringLiteral("030"));
    driveLogin(QStringLiteral("ANA"));
    // A second timer beside the login's: VoidNumbers() first waits in the login dialog and then in
    // the panel, so both timers have to be running before the call.
    QTimer panel;
    panel.setInterval(20);
    // -1 means the click has not been made yet and 0 that it has; above that it counts the ticks
    // at which the panel was still found open.
    int ticksAfterClick = -1;
    QString year, model, focused;
    bool modelReadOnly = false;
    QObject::connect(&panel, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // While the login dialog is the modal one, or none is, this tick has nothing to do.
        if (!dlg || dlg->objectName() != u"pnlInutilizar")
            return;
        if (ticksAfterClick < 0) {
            // Everything is read before the click, because the panel can be reached only while it
            // is open. The checks are made after VoidNumbers() has returned.
            year = dlg->findChild<QLineEdit*>(QStringLiteral("edtAno"))->text();
            QLineEdit* m = dlg->findChild<QLineEdit*>(QStringLiteral("edtModelo"));
            model = m->text();
            modelReadOnly = m->isReadOnly();
            focused = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            // In a scrolling text box mouse events arrive at the viewport, so the click is sent
            // there and not to the box itself.
            QTest::mouseClick(dlg->findChild<QPlainTextEdit*>(QStringLiteral("mmLog"))->viewport(), Qt::LeftButton);
            ticksAfterClick = 0;
        } else if (++ticksAfterClick > 10) {
            // After eleven further ticks, some 220 ms, the panel is closed by hand, so a click
            // that did nothing ends as a failed check and not as a test that never returns.
            dlg->reject(); // the click did not close it
        }
    });
    panel.start();
    w.VoidNumbers();
    panel.stop();
    m_driver.stop();
    EXPECT_EQ(year, QString::number(QDate::currentDate().year()));
    // 55 is the document model of the NF-e. It is fixed in the panel, so the box is read-only and
    // the focus starts in the year.
    EXPECT_EQ(model, QStringLiteral("55"));
    EXPECT_TRUE(modelReadOnly);
    EXPECT_EQ(focused, QStringLiteral("edtAno"));
    EXPECT_EQ(ticksAfterClick, 0) << "the panel stayed open after the click in its log";
}

TEST_F(NotarexScreens, EnterInTheDocumentBoxLoadsTheSaleWithItsCustomer)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")},
                                           {QStringLiteral("Tipcli"), 1},
                                           {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("7891000100103")},
                                         {QStringLiteral("Cod_produto"), QStringLiteral("1")},
                                         {QStringLiteral("CSTICMS"), QStringLiteral("60")},
                                         {QStringLiteral("NCM"), QStringLiteral("22021000")}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000123")}, {QStringLiteral("Dtanfi"), today},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Descon"), QVariant::fromValue(Money::fromUnits(1))},
                                         {QStringLiteral("Codcli"), QStringLiteral("0100000042")}});
    insertSaleItem(QStringLiteral("000123"), today);
    // Customer 0100000077 has no row in Clientes, so this sale can be found but its recipient
    // cannot. It also has no discount, unlike sale 000123.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000124")}, {QStringLiteral("Dtanfi"), today},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Codcli"), QStringLiteral("0100000077")}});
    insertSaleItem(QStringLiteral("000124"), today);
    running();
    TfrmNFe& f = *m_notarex->entry();
    f.FormShow();
    f.cbMov->setCurrentIndex(0);
    ASSERT_TRUE(f.cbMov->currentText().startsWith(u'V'));

    // a number that is not one: the box, nothing loaded
    responder->clear();
    f.edtPedido->setText(QStringLiteral("12A"));
    QTest::keyClick(f.edtPedido, Qt::Key_Return);
    // Only the beginning is compared, because the message goes on with more text after the colon.
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("INFORME UM NÚMERO VÁLIDO: "))) << responder->lastText().toStdString();
    EXPECT_TRUE(m_notarex->dm()->TempItems().isEmpty());

    f.edtPedido->setText(QStringLiteral("123"));
    QTest::keyClick(f.edtPedido, Qt::Key_Return);
    // The box completes the number to the six digits under which the sale is stored: 123 becomes
    // 000123.
    EXPECT_EQ(f.edtPedido->text(), QStringLiteral("000123"));
    EXPECT_EQ(f.lblAviso->text(), QStringLiteral("DOCUMENTO ENCONTRADO."));
    EXPECT_TRUE(f.GroupBox1->isEnabled());
    EXPECT_EQ(f.grdItens->rowCount(), 1);
    EXPECT_EQ(f.edtDestCodigo->text(), QStringLiteral("0100000042"));
    EXPECT_EQ(f.edtDestRazao->text(), QStringLiteral("MERCADO BOM PRECO LTDA"));
    EXPECT_TRUE(f.memAdic->toPlainText().contains(QStringLiteral("PEDIDO: 000123")));
    EXPECT_EQ(f.sourceType, QStringLiteral("V"));
    EXPECT_EQ(f.sourceNumber, QStringLiteral("000123"));
    EXPECT_EQ(f.lblDesconto->text(), QStringLiteral("1,00"));

    // a sale whose customer is not registered: the box, and the former recipient goes
    m_notarex->dm()->DeleteTempItems();
    responder->clear();
    f.edtPedido->setText(QStringLiteral("124"));
    QTest::keyClick(f.edtPedido, Qt::Key_Return);
    EXPECT_TRUE(responder->texts().join(u'|').contains(QStringLiteral("DESTINATÁRIO NÃO CADASTRADO!"))) << responder->texts().join(u'|').toStdString();
    // The code comes from the new sale, while the name and document of the former customer are
    // cleared. Had they stayed, the note would join one customer's code to another's name.
    EXPECT_EQ(f.edtDestCodigo->text(), QStringLiteral("0100000077"));
    EXPECT_TRUE(f.edtDestRazao->text().isEmpty()) << f.edtDestRazao->text().toStdString();
    EXPECT_TRUE(f.edtDestDoc->text().isEmpty());

    // a sale that is not stored: not found
    m_notarex->dm()->DeleteTempItems();
    f.edtPedido->setText(QStringLiteral("999"));
    QTest::keyClick(f.edtPedido, Qt::Key_Return);
    EXPECT_EQ(f.lblAviso->text(), QStringLiteral("DOCUMENTO NÃO LOCALIZADO."));
    // The group enabled by the earlier sales is closed again, so nothing can be entered for a
    // document that was not found.
    EXPECT_FALSE(f.GroupBox1->isEnabled());
}

// The entry form by its keys: Enter walks the header, the identification
// and the boxes of every page in reading order before it reaches the
// actions; Tab leaves the items; a page's letter puts the focus in its
// first box; a refused recipient shows its page with the focus in the box.
TEST_F(NotarexScreens, TheEntryFormIsKeyedThroughEveryPageBeforeItsActions)
{
    // a state registration of São Paulo that passes its check
    sql(QStringLiteral("update Empresas set INSEST = '110.042.490.114' where Codemp = '0001'"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")},
                                           {QStringLiteral("Tipcli"), 1},
                                           {QStringLiteral("Cgc"), QStringLiteral("11222333000181")},
                                           {QStringLiteral("End1"), QStringLiteral("RUA AUGUSTA")},
                                           {QStringLiteral("Baidados"), QStringLiteral("CONSOLACAO")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("7891000100103")},
                                         {QStringLiteral("Cod_produto"), QStringLiteral("1")},
                                         {QStringLiteral("CSTICMS"), QStringLiteral("60")},
                                         {QStringLiteral("CSTORIGEM"), QStringLiteral("0")},
                                         {QStringLiteral("CSTPIS"), QStringLiteral("01")},
                                         {QStringLiteral("CSTCOFINS"), QStringLiteral("01")},
                                         {QStringLiteral("NCM"), QStringLiteral("22021000")}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000123")}, {QStringLiteral("Dtanfi"), today},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Codcli"), QStringLiteral("0100000042")}});
    insertSaleItem(QStringLiteral("000123"), today);
    formkeys::installConventions();   // as the program starts
    running();
    TfrmNFe& f = *m_notarex->entry();
    f.FormShow();
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string(); };
    // The focus widget is asked for again at each press, so a run of Enters follows the focus
    // wherever the form puts it.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    };
    f.edtPedido->setFocus();
    QTest::keyClicks(f.edtPedido, QStringLiteral("123"));
    press(Qt::Key_Return);
    ASSERT_EQ(f.lblAviso->text(), QStringLiteral("DOCUMENTO ENCONTRADO."));
    // Finding the document moves the focus here by itself, and this is where the walk begins.
    ASSERT_EQ(focused(), "edtSerie");

    // Enter from the identification to the actions: every box on the way
    QStringList walked{QString::fromStdString(focused())};
    // The walk ends at the first push button. The limit of 80 steps stops it if the focus goes
    // round in a circle and never reaches one.
    for (int i = 0; i < 80 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i) {
        press(Qt::Key_Return);
        walked << QString::fromStdString(focused());
    }
    // The boxes before edtRedBase are left out of the comparison. The 19 names that follow are
    // edtRedBase itself, the items grid and the seventeen boxes of the recipient, in this exact
    // order.
    const qsizetype at = walked.indexOf(QStringLiteral("edtRedBase"));
    ASSERT_GE(at, 0) << walked.join(u' ').toStdString();
    EXPECT_EQ(walked.mid(at, 19),
              (QStringList{u"edtRedBase"_s, u"grdItens"_s, u"edtDestCodigo"_s, u"edtDestRazao"_s, u"edtDestDoc"_s,
                           u"edtDestLogradouro"_s, u"edtDestNumero"_s, u"edtDestComplemento"_s, u"edtDestBairro"_s, u"edtDestCep"_s,
                           u"edtDestFone"_s, u"edtDestIE"_s, u"edtDestIM"_s, u"edtDestSuframa"_s, u"cmbDestPais"_s, u"cmbDestUF"_s,
                           u"cmbDestMunicipio"_s, u"edtDestEmail"_s, u"CkbEnviarEmail"_s}))
        << walked.join(u' ').toStdString();
    EXPECT_EQ(f.edtDestRazao->text(), QStringLiteral("MERCADO BOM PRECO LTDA"));
    // Samples from the remaining pages: each has to be reached exactly once, neither skipped nor
    // visited again.
    for (const char* box : {"cmbTipoFrete", "edtTransRazao", "edtPesoLiquido", "edtEmbDespacho", "edtChaveNfeComp", "listaNFeRef", "dtEmissaoRef",
                            "grdNFRef"})
        EXPECT_EQ(walked.count(QString::fromLatin1(box)), 1) << box << ": " << walked.join(u' ').toStdString();
    // the actions after the last page's last box
    EXPECT_EQ(walked.last(), QStringLiteral("btnTotalizar")) << walked.join(u' ').toStdString();

    // Tab leaves the items for the actions
    f.pgDados->setCurrentIndex(0);
    // By default a QTableWidget uses Tab to go from cell to cell, so leaving the grid with it is
    // something the form has to provide. The page with the grid has to be in front for the grid to
    // take the focus.
    f.grdItens->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "btnTotalizar");

    // Alt+D from the header: the recipient's code box on its page
    f.cbEmitente->setFocus();
    QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(f.pgDados->currentIndex(), 1);
    EXPECT_EQ(focused(), "edtDestCodigo");

    // the recipient's CEP, which the customer has not: refused on its page,
    // the focus in its box
    f.cmbNatureza->setCurrentIndex(f.cmbNatureza->findData(QStringLiteral("5102")));
    // The check starts from another page with the focus in the header, so the refusal has to turn
    // the page and move the focus itself.
    f.pgDados->setCurrentIndex(0);
    f.cbEmitente->setFocus();
    responder->clear();
    // The first missing value ends the checks. The issuer's state registration was set at the top
    // of the test so that the recipient's CEP is the one complained of.
    EXPECT_FALSE(f.RunChecks());
    EXPECT_EQ(responder->lastText(), QStringLiteral("você precisa informar o Cep do Destinatário"));
    EXPECT_EQ(f.pgDados->currentIndex(), 1);
    EXPECT_EQ(focused(), "edtDestCep") << responder->texts().join(u" | ").toStdString();
}

TEST_F(NotarexScreens, GenerationWithoutALoadableCertificateStopsBeforeAnythingIsStored)
{
    running();
    TfrmNFe& f = *m_notarex->entry();
    nfe::TdmNFe& dm = *m_notarex->dm();
    f.FormShow();
    dm.AddTempItem(nfetest::handItem(1, "1", "10"), false);
    f.ShowDocumentFound();
    f.btnTotalizar->click();
    // A click on a disabled button does nothing, and the empty tbNFe below would then prove
    // nothing about the generation.
    ASSERT_TRUE(f.btnGerar->isEnabled());
    responder->clear();
    f.btnGerar->click();
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("CERTIFICADO INVALIDO! "))) << responder->lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 0);
    // The entry keeps its item after the failure, so the operator can try again without keying it
    // anew.
    EXPECT_EQ(dm.TempItems().size(), 1);
}

// End to end: sale 123 keyed into the entry form becomes a signed note,
// "Enviar" sends it to the stand-in SEFAZ and the list shows it green.
TEST_F(NotarexScreens, ANoteKeyedInTheEntryFormIsSentAndShowsGreen)
{
    const std::string pki = (folder() + QStringLiteral("/pki")).toStdString();
    std::filesystem::create_directories(pki);
    const testpki::Certificate cert = testpki::Make(pki, "empresa", "senha123");
    // The certificate's file and password are stored for both environments, so the test does not
    // depend on which one the settings select.
    for (int env : {0, 1}) {
        nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificateFileSecret(QStringLiteral("0001"), env),
                               QString::fromStdString(cert.pfxPath));
        nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(QStringLiteral("0001"), env), QStringLiteral("senha123"));
    }
    const dfetesting::ServerPki server = dfetesting::MakeServerPki(pki, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
    // The file has to be written before running(), because the settings are read while the issuer
    // starts.
    WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")),
                   {{QStringLiteral("WebService"), QStringLiteral("AguardarConsultaRet"), QStringLiteral("200")},
                    {QStringLiteral("WebService"), QStringLiteral("IntervaloTentativas"), QStringLiteral("200")},
                    {QStringLiteral("WebService"), QStringLiteral("AjustaAguardaConsultaRet"), QStringLiteral("0")},
                    {QStringLiteral("WebService"), QStringLiteral("UF"), QStringLiteral("SP")},
                    {QStringLiteral("Geral"), QStringLiteral("PathNFe"), folder() + QLatin1Char('/')},
                    // the stand-in's authority, as a technician sets it
                    {QStringLiteral("DFe"), QStringLiteral("CABundle"), QString::fromStdString(server.caPem)}});
    // a state registration of São Paulo that passes its check
    sql(QStringLiteral("update Empresas set INSEST = '110.042.490.114' where Codemp = '0001'"));
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // This customer has a complete address, CEP included, because the generation runs the checks
    // that refuse a recipient without one.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")},
                                           {QStringLiteral("Tipcli"), 1},
                                           {QStringLiteral("Cgc"), QStringLiteral("12.345.678/0001-95")},
                                           {QStringLiteral("Ie1"), QStringLiteral("ISENTO")},
                                           {QStringLiteral("End1"), QStringLiteral("RUA AUGUSTA")},
                                           {QStringLiteral("Numero"), QStringLiteral("50")},
                                           {QStringLiteral("Baidados"), QStringLiteral("CONSOLACAO")},
                                           {QStringLiteral("Cep1"), QStringLiteral("01305-000")},
                                           {QStringLiteral("idPais"), QStringLiteral("1058")},
                                           {QStringLiteral("idEstado"), QStringLiteral("35")},
                                           {QStringLiteral("idCidade"), QStringLiteral("50308")}});
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("NCM"), QStringLiteral("22021000")}});
    insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QStringLiteral("7891000100103")},
                                         {QStringLiteral("Cod_produto"), QStringLiteral("1")},
                                         {QStringLiteral("Codlin"), QStringLiteral("L1")},
                                         {QStringLiteral("CSTICMS"), QStringLiteral("60")},
                                         {QStringLiteral("CSTORIGEM"), QStringLiteral("0")},
                                         {QStringLiteral("CSTPIS"), QStringLiteral("01")},
                                         {QStringLiteral("CSTCOFINS"), QStringLiteral("01")},
                                         {QStringLiteral("NCM"), QStringLiteral("22021000")}});
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000123")}, {QStringLiteral("Dtanfi"), today},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Descon"), QVariant::fromValue(Money::fromUnits(1))},
                                         {QStringLiteral("Codcli"), QStringLiteral("0100000042")}});
    // Written out instead of calling insertSaleItem(), because this line also carries CSTICMS and
    // Servico.
    insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), QStringLiteral("000123")}, {QStringLiteral("DTASAI"), today},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("ITENS"), 1}, {QStringLiteral("entsai"), QStringLiteral("S")},
                                         {QStringLiteral("Codprd"), QStringLiteral("7891000100103")},
                                         {QStringLiteral("CODLIN"), QStringLiteral("L1")},
                                         {QStringLiteral("DESPRD"), QStringLiteral("REFRIGERANTE 2L")},
                                         {QStringLiteral("UND"), QStringLiteral("UN")},
                                         {QStringLiteral("CSTICMS"), QStringLiteral("60")},
                                         {QStringLiteral("Quanti"), QVariant::fromValue(Money::fromUnits(2))},
                                         {QStringLiteral("Qtdped"), QVariant::fromValue(Money::fromUnits(2))},
                                         {QStringLiteral("PRCVEN"), QVariant::fromValue(Money::fromUnits(10))},
                                         {QStringLiteral("Prcped"), QVariant::fromValue(Money::fromUnits(10))},
                                         {QStringLiteral("Servico"), 0}});
    auto output = std::make_shared<RecordingPageOutput>();
    // Printed pages go to the recorder from here on. The output installed before is put back by
    // the guard, also when an ASSERT leaves the test early, so later tests do not print into this
    // one's recorder.
    const auto previous = report::installPageOutput(output);
    const auto restore = qScopeGuard([previous] { report::installPageOutput(previous); });

    TfrmListaNFe& w = running();
    nfe::NFeConsole& console = *m_notarex->console();
    auto& conf = console.component().Configuracoes();

    TfrmNFe& f = *m_notarex->entry();
    f.FormShow();
    f.cbMov->setCurrentIndex(0);
    f.edtPedido->setText(QStringLiteral("123"));
    QTest::keyClick(f.edtPedido, Qt::Key_Return);
    ASSERT_EQ(f.lblAviso->text(), QStringLiteral("DOCUMENTO ENCONTRADO."));
    ASSERT_EQ(f.edtDestRazao->text(), QStringLiteral("MERCADO BOM PRECO LTDA"));
    f.edtDestFone->setText(QStringLiteral("1133334444"));
    f.cmbNatureza->setCurrentIndex(f.cmbNatureza->findData(QStringLiteral("5102")));
    f.btnTotalizar->click();
    ASSERT_TRUE(f.btnGerar->isEnabled());
    // paid by cheque: the payment box's item is the note's payment kind
    f.cmbPagamento->setCurrentIndex(f.cmbPagamento->findText(QStringLiteral("4 - CHEQUE")));
    // findText() gives -1 for a text that is not in the list, and the box would then have nothing
    // selected.
    ASSERT_GE(f.cmbPagamento->currentIndex(), 0);
    responder->clear();
    f.btnGerar->click();
    ASSERT_TRUE(responder->lastText().startsWith(QStringLiteral("Arquivo gerado em: "))) << responder->texts().join(u" | ").toStdString();
    const QString file = f.generatedFile;
    const std::string xml = testpki::ReadFile(file.toStdString());
    // The number in the box's text is not the code in the XML: "4 - CHEQUE" is written as tPag 02.
    // The two numberings must not be taken for each other.
    EXPECT_EQ(nfcetest::tag(xml, "tPag"), "02");
    // The file's name begins with the note's access key of 44 digits. Key and digest are read back
    // from the generated note because the service's replies have to quote them, so the replies can
    // be built only after the generation.
    const std::string key = QFileInfo(file).fileName().left(44).toStdString();
    const std::string digest = nfcetest::tag(xml, "DigestValue");

    dfetesting::MockSefaz::Options o;
    o.server = server;
    o.clientCaPem = cert.caPem;
    int n = 0;
    for (const auto& [path, reply] : std::vector<std::pair<std::string, std::string>>{
             {"/ws/NFeAutorizacao4.asmx", nfcetest::receivedReply()},
             {"/ws/NFeRetAutorizacao4.asmx", nfcetest::batchResult({{key, digest}})},
             {"/ws/NFeConsultaProtocolo4.asmx", nfcetest::consultation(key, digest, 100, "Autorizado o uso da NF-e")}}) {
        const std::string name = pki + "/reply" + std::to_string(++n) + ".xml";
        // The server takes its replies as files, so each one is written to reply1.xml, reply2.xml
        // and so on and mapped to the path of the service it answers.
        testpki::WriteFile(name, reply);
        o.replies[path] = name;
    }
    dfetesting::MockSefaz sefaz(o);
    // The service addresses can be written only now, because they come from the running server's
    // url(). They have the form of an ini section, one line for each service.
    std::vector<std::string> params{"[NFe_SP_P]"};
    for (const auto& [k, path] : std::vector<std::pair<std::string, std::string>>{
             {"NFeAutorizacao_4.00", "/ws/NFeAutorizacao4.asmx"},
             {"NFeRetAutorizacao_4.00", "/ws/NFeRetAutorizacao4.asmx"},
             {"NfeConsultaProtocolo_4.00", "/ws/NFeConsultaProtocolo4.asmx"}})
        params.push_back(k + "=" + sefaz.url(path));
    conf.WebServices().Params = params;
    // The new lines are put in place first and then read by this call, so it has to follow the
    // assignment above.
    console.component().LoadServiceParams(false);

    // The note was generated after the list had been filled at the login, so the list is read
    // again before the row can be chosen.
    w.RefreshList();
    ASSERT_EQ(w.grdNFe->rowCount(), 1);
    w.grdNFe->selectRow(0);
    // The whole sending runs inside trigger(): the batch, the query of its result and the list's
    // update are done when it returns, so the row can be read straight away.
    w.actEnviar->trigger();
    const int situation = int(TfrmListaNFe::listColumns().indexOf(QStringLiteral("Sit_NFe")));
    EXPECT_EQ(w.grdNFe->item(0, situation)->text(), QStringLiteral("Autorizado o uso da NF-e")) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(w.grdNFe->item(0, situation)->foreground().color(), QColor(0, 128, 0));
    EXPECT_FALSE(w.statusWindow()->isVisible());
    // The authorised note was printed once, into the recorder.
    EXPECT_EQ(output->jobs.size(), 1);
}

// Leaving the export-place and volume fields checks them; the keys and
// paper notes of the references tabs are listed and removed with Delete.
TEST_F(NotarexScreens, ExportPlaceVolumesAndReferencesCheckTheirFields)
{
    running();
    TfrmNFe& f = *m_notarex->entry();
    f.FormShow();
    // Sends the focus-out event straight to the box, so its exit check runs before the call
    // returns and the form need not be shown or active.
    auto leave = [](QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    };
    responder->clear();
    f.edtEmbUF->setText(QStringLiteral("EX"));
    leave(f.edtEmbUF);
    EXPECT_EQ(responder->lastText(), QStringLiteral("UF DO LOCAL DE EMBARQUE NÃO PODE SER EX"));
    // With a state given, the place becomes required. Once the state is cleared below, leaving the
    // empty place raises nothing.
    f.edtEmbUF->setText(QStringLiteral("SP"));
    leave(f.edtEmbLocal);
    EXPECT_EQ(responder->lastText(), QStringLiteral("É NECESSÁRIO INFORMAR O LOCAL DE EMBARQUE."));
    responder->clear();
    f.edtEmbUF->clear();
    leave(f.edtEmbLocal);
    leave(f.edtEmbDespacho);
    // The weight accepts a decimal comma; the volume count below refuses 2,5, since it has to be a
    // whole number.
    f.edtPesoBruto->setText(QStringLiteral("12,5"));
    leave(f.edtPesoBruto);
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | ").toStdString();
    f.edtPesoBruto->setText(QStringLiteral("12a"));
    leave(f.edtPesoBruto);
    EXPECT_EQ(responder->lastText(), QStringLiteral("VALOR DE PESO BRUTO INVÁLIDO."));
    f.edtQtdVolume->setText(QStringLiteral("2,5"));
    leave(f.edtQtdVolume);
    EXPECT_EQ(responder->lastText(), QStringLiteral("VALOR INFORMADO PARA QTD. DE VOLUMES É INVÁLIDO."));

    // the same key twice gives two lines; Delete removes the selected one
    f.edtChaveNfeComp->setText(QStringLiteral("35261211222333000181550010000000151000000155"));
    f.btnAddChave->click();
    f.btnAddChave->click();
    ASSERT_EQ(f.listaNFeRef->count(), 2);
    f.listaNFeRef->setCurrentRow(0);
    QTest::keyClick(f.listaNFeRef, Qt::Key_Delete);
    EXPECT_EQ(f.listaNFeRef->count(), 1);

    f.UFNFRef->setCurrentIndex(f.UFNFRef->findData(QStringLiteral("35")));
    f.CnpjRef->setText(QStringLiteral("11222333000181"));
    f.SerieRef->setText(QStringLiteral("1"));
    f.NFRef->setText(QStringLiteral("123"));
    f.dtEmissaoRef->setText(QStringLiteral("05/03/2024"));
    f.btnAddNFRef->click();
    ASSERT_EQ(f.grdNFRef->rowCount(), 1);
    // The date is kept as year and month of two digits each: 05/03/2024 becomes 2403, and the day
    // is dropped.
    EXPECT_EQ(f.grdNFRef->item(0, 5)->text(), QStringLiteral("2403"));
    f.grdNFRef->setCurrentCell(0, 0);
    QTest::keyClick(f.grdNFRef, Qt::Key_Delete);
    EXPECT_EQ(f.grdNFRef->rowCount(), 0);
    f.ClearReferencedNotes();
    EXPECT_EQ(f.listaNFeRef->count(), 0);
}

// F3 in the items grid: the adjustment shows the first item, discards a
// letter typed in a rate and sets its codes and rates on every item; the
// recipient pick-list hands its code to the entry form.
TEST_F(NotarexScreens, TheTaxAdjustmentAndThePickListsServeTheEntryForm)
{
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000042")},
                                           {QStringLiteral("Nomcli"), QStringLiteral("MERCADO BOM PRECO LTDA")}});
    running();
    TfrmNFe& f = *m_notarex->entry();
    nfe::TdmNFe& dm = *m_notarex->dm();
    f.FormShow();
    for (int i = 1; i <= 3; ++i)
        dm.AddTempItem(nfetest::handItem(i, "1", "10"), false);
    f.ShowDocumentFound();
    // The third row is the current one, while the adjustment starts from the first item and
    // changes all three.
    f.grdItens->setCurrentCell(2, 0);
    // The form calls this function with the dialog, so the test can fill it in and press OK while
    // the F3 key is still being handled.
    f.taxAdjustmentAnswer = [](nfeui::TfrmAjusteTributacao& d) {
        d.edICMS->clear();
        // Of the keys 1, a, 7, point and 5 the letter is discarded and the point becomes a comma,
        // which leaves 17,5.
        QTest::keyClicks(d.edICMS, QStringLiteral("1a7.5"));
        EXPECT_EQ(d.edICMS->text(), QStringLiteral("17,5"));
        d.edCSTicms->setText(QStringLiteral("20"));
        d.btnOK->click();
    };
    QTest::keyClick(f.grdItens, Qt::Key_F3);
    for (const nfe::TempItem& t : dm.TempItems()) {
        // parseSql() takes a decimal point and returns an optional, hence the asterisk. The 17,5
        // typed in the dialog and the 17.5 here are the same amount.
        EXPECT_EQ(t.icms, *Money::parseSql(QStringLiteral("17.5")));
        EXPECT_EQ(t.cstIcms, QStringLiteral("20"));
    }

    // Insert in the document number opens the product search; F2 on an empty
    // result adds nothing; the NCM column opens for editing afterwards
    bool searched = false;
    f.productSearchAnswer = [&](nfeui::TfrmPesquisaProduto& search) {
        // Set before anything else, because an ASSERT inside the lambda leaves only the lambda.
        // The flag is what shows afterwards that Insert opened the search at all.
        searched = true;
        search.show();
        auto* bar = search.findChild<QStatusBar*>();
        ASSERT_NE(bar, nullptr);
        auto* first = qobject_cast<QLabel*>(bar->findChild<QLabel*>(QStringLiteral("panel0")));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->text().startsWith(QStringLiteral("Banco de dados: "))) << first->text().toStdString();
        search.txtLinha->setText(QStringLiteral("NADA"));
        // Enter in this check box runs the search. No product belongs to the line NADA, so the
        // grid stays empty and F2 has no row to add.
        QTest::keyClick(search.ckNegativos, Qt::Key_Return);
        EXPECT_EQ(search.dbgprodutos->rowCount(), 0);
        QTest::keyClick(search.dbgprodutos, Qt::Key_F2);
    };
    EXPECT_FALSE(f.grdItens->item(0, 4)->flags() & Qt::ItemIsEditable);
    QTest::keyClick(f.edtPedido, Qt::Key_Insert);
    EXPECT_TRUE(searched);
    EXPECT_EQ(dm.TempItems().size(), 3);
    // The column was locked before the search and is open after it, although the search added no
    // item.
    EXPECT_TRUE(f.grdItens->item(0, 4)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(f.lblAviso->text(), QStringLiteral("DOCUMENTO ENCONTRADO."));

    nfeui::pickListAnswer = [](nfeui::TfrmListaCadastro& list) {
        list.show();
        // The word stands in the middle of MERCADO BOM PRECO LTDA, so the filter has to match any
        // part of the name and not only its beginning.
        list.filters[1]->setText(QStringLiteral("PRECO"));
        QTest::keyClick(list.filters[1], Qt::Key_Return);
        EXPECT_EQ(list.grid->rowCount(), 1);
        list.grid->setCurrentCell(0, 0);
        QTest::keyClick(list.grid, Qt::Key_Return);
        return list.chosenCode;
    };
    // This hook belongs to the namespace and not to the form, so it would outlive the test. The
    // guard empties it on every way out, a failed ASSERT included.
    const auto reset = qScopeGuard([] { nfeui::pickListAnswer = nullptr; });
    f.btnPesqDestClick();
    EXPECT_EQ(f.edtDestCodigo->text(), QStringLiteral("0100000042"));
}
