// The clothing edition over a complete database: its start-up and stops,
// the first start of the day, the dispatcher's table of screens, rights and
// open modes, and the windows of the size grades and the product search.

#include "backoffice/shell/tests/ShellTestSupport.h"
#include "clothing/tests/EditionHooks.h"
#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/finance/cashbook/ui/ChartWindows.h"
#include "backoffice/stock/PriceFormation.h"
#include "clothing/ClothingCatalogue.h"
#include "clothing/TDmProd.h"
#include "clothing/ui/TfrmCadastrarVariosTamanhos.h"
#include "backoffice/stock/ui/TfrmGradesdeProdutos.h"
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/stock/products/TdmVestrane.h"
#include "core/Tparametro.h"
#include "clothing/ui/TfrmPesquisaProduto.h"
#include "clothing/ui/TfrmProdutoKit.h"
#include "clothing/ui/TfrmCadProdutoVestrane.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"
#include "backoffice/catalogue/ui/ProductLookupWindows.h"
#include "backoffice/stock/StoreStock.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/TFrmInfPrecos.h"
#include "backoffice/stock/ui/TfrmInserirEstoqProduto.h"
#include "backoffice/sales/ui/TfrmFiltroItensCadastrados.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"
#include "clothing/ui/TfrmAjustedePrecoVestrane.h"
#include "clothing/ui/VestraneBarcodePanels.h"
#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "clothing/ui/VestraneScreens.h"
#include "core/Db.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/ListTextReports.h"
#include "backoffice/general/Pickers.h"
#include "clothing/ui/VestraneSettings.h"
#include "clothing/ui/VestraneStartup.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "core/Prompt.h"
#include "backoffice/testing/RecordingPageOutput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A modal screen that closes itself once shown, recording whether it had an owner.
class ClosingDialog : public QDialog {
public:
    // The name is logged at construction, so a screen counts as opened once the dispatcher has
    // built it, even if it were never shown. The suffix comes from the owner pointer alone: with
    // an owner the entry reads "TfrmBancos M", with a null owner "TfrmSenhasLista A".
    ClosingDialog(QWidget* owner, QStringList& opened, const QString& name) : QDialog(owner)
    {
        opened << name + (owner ? u" M"_s : u" A"_s);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The zero timer leaves accept() to the next turn of the event loop. A dialog run with
        // exec() is shown before its own loop starts, so accepting right here would come too early
        // to end that loop and the test would hang.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

} // namespace

// Fixture for the clothing edition. On top of ShellTest's database, log, modules and scripted
// responder it builds the edition's main menu and turns the dispatcher's program hooks into
// recorders, so tests read m_started, m_ended and m_opened instead of launching anything. The
// start-up object is not part of SetUp; a test that needs one calls vestraneStartup().
class Vestrane : public ShellTest {
protected:
    void SetUp() override
    {
        // The base goes first because nucleo(), the log and the data modules used below belong to
        // it.
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the menu would be built on members that were never filled in.
        if (HasFatalFailure())
            return;
        // The edition's settings are one object for the whole process, so they are put back to
        // their defaults before each test; otherwise values read from one test's configuration
        // would reach the next.
        vestrane::Settings::instance() = vestrane::Settings();
        // The dispatcher belongs to this menu, so d() and the hooks below can be used only after
        // this line.
        m_menu = std::make_unique<TfrmMenu>(nucleo(), *m_log, vestrane::edition());
        // Records the file name without its folder, since the folder differs from run to run, and
        // reports success so that the dispatcher carries on as if the program had started.
        d().startProgram = [this](const QString& path, const QStringList&) {
            m_started << QFileInfo(path).fileName();
            return true;
        };
        // Log-off ends the program through this hook; here it is only counted, which keeps the
        // test process alive.
        d().endProgram = [this] { ++m_ended; };
        d().showSingleList = [](QWidget* w) { w->show(); };
    }
    void TearDown() override
    {
        clearEditionHooks();
        // The start-up was built over the menu, the log and the modules held by the base fixture,
        // so it is destroyed before the base tears those down.
        m_vestrane.reset();
        ShellTest::TearDown();
    }

    ScreenDispatcher& d() { return m_menu->dispatcher(); }

    // Each call builds a new start-up, which lets a test play several launches over the same
    // database. The new object is constructed before the assignment destroys the former one, so
    // both exist for a moment, and a pointer taken from the earlier start-up must not be used
    // afterwards.
    VestraneStartup& vestraneStartup()
    {
        m_vestrane = std::make_unique<VestraneStartup>(nucleo(), *m_menu, *m_log, *m_produto, *m_financeiro);
        // Stands in for the login window. The profile is logged in even when m_loginGranted is
        // false; only the returned value tells the start-up that the login was refused. m_logins
        // shows whether the start-up got as far as asking at all.
        m_vestrane->login = [this] {
            ++m_logins;
            logIn(m_loginProfile);
            return m_loginGranted;
        };
        return *m_vestrane;
    }

    void registerTestScreen(const QString& className)
    {
        d().registerScreen(className, [this, className](QWidget* owner, const menu::ScreenRow& row) -> QWidget* {
            // A single list is modeless and has to survive the call, because the dispatcher is
            // later asked for the same instance again. It is therefore logged with "S" and not
            // made a ClosingDialog, which would accept itself at once.
            if (row.action == menu::Action::SingleList) {
                m_opened << className + u" S"_s;
                return new QWidget(owner);
            }
            return new ClosingDialog(owner, m_opened, className);
        });
    }

    // Empty until vestraneStartup() is called, and replaced by each further call.
    std::unique_ptr<VestraneStartup> m_vestrane;
    QStringList m_opened;
    int m_ended = 0;
};

// Two starts over one database. The first must take the day's snapshot and fill the program-wide
// values; the second, on the same day, must find the snapshot there and stay quiet.
TEST_F(Vestrane, StartsAfterTheLoginAndTakesTheDaysSnapshot)
{
    // A single stock row gives the snapshot exactly one row to copy, so the count below is 1 after
    // the first start and would be 2 if the second start copied it again.
    insertRow(u"Estoq"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_produto"_s, u"P1"_s}, {u"Codloj"_s, u"01"_s},
                           {u"Atual"_s, Money::fromUnits(4).toDb()}});
    // no [MARLUNE] Produto: the edition runs
    ASSERT_TRUE(vestraneStartup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_vestrane->stoppedAt(), VestraneStartup::Stop::None);
    EXPECT_EQ(m_logins, 1);
    const ProgramValues& pv = ProgramValues::instance();
    EXPECT_EQ(pv.systemName, u"WJX"_s);
    EXPECT_EQ(pv.loginPurpose, u"Abertura WJX VESTRANE"_s);
    // Only the prefix is pinned. The complete value is compared further down, where the sale's
    // session must equal it.
    EXPECT_TRUE(pv.runId.startsWith(u"ZTQ"_s)) << pv.runId.toStdString();
    EXPECT_EQ(vestrane::Settings::instance().product, 1);
    EXPECT_EQ(GeneralSettings::instance().segment, 3);
    EXPECT_NE(m_vestrane->dmProd(), nullptr);
    // the program's one sales-analysis module is the start-up's
    ASSERT_NE(m_vestrane->dmVestrane(), nullptr);
    EXPECT_EQ(TdmVestrane::instance(), m_vestrane->dmVestrane());
    // the hidden quote form's sale: this run's temporary payments on the
    // workstation's terminal, nothing paid, no exchange
    const SaleState& sale = SaleState::instance();
    EXPECT_EQ(sale.sessionId, pv.runId);
    EXPECT_EQ(sale.terminal, nucleo().parametro().GetTerminal());
    EXPECT_FALSE(sale.noPaymentLines);
    // Two payments on the same terminal that differ in session: 12,50 under this run's id and
    // 99,00 under another. The expected total of "12,50" shows that the sum is limited to the
    // session; by terminal alone it would be 111,50.
    insertRow(u"tbPagamento"_s, {{u"idSessao"_s, pv.runId}, {u"idTerminal"_s, sale.terminal}, {u"Item"_s, 1}, {u"Codope"_s, u"001"_s},
                                 {u"Vlrpag"_s, Money::fromCents(1250).toDb()}});
    insertRow(u"tbPagamento"_s, {{u"idSessao"_s, u"ZTQ0000"_s}, {u"idTerminal"_s, sale.terminal}, {u"Item"_s, 1}, {u"Codope"_s, u"001"_s},
                                 {u"Vlrpag"_s, Money::fromUnits(99).toDb()}});
    EXPECT_EQ(SaleSupport(nucleo()).GetTemporaryPaymentsTotal(), u"12,50"_s);
    // The list is compared as a whole, so the order counts too: the stock balance is generated
    // before the receivables are brought up to date.
    EXPECT_EQ(responder->waitTexts(), (QStringList{u"GERANDO SALDO DE ESTOQUE..."_s, u"ATUALIZANDO SALDOS A RECEBER..."_s}));
    EXPECT_EQ(value(u"select count(*) from tbInventarioEstoque where codloj = '01'"_s).toInt(), 1);
    // the workstation is registered as the edition's
    EXPECT_EQ(m_menu->windowTitle(), u"WJX Vestrane"_s);
    // The comparison is exact and the trailing blanks are part of the expected text, so trimming
    // the status text would break it.
    EXPECT_EQ(m_menu->statusText(1), u"B150        "_s);
    EXPECT_EQ(m_menu->statusText(2), QString());
    // the same day again: no snapshot
    responder->clear();
    // A new start-up object, but the database of the first start. The responder was cleared just
    // before, so the empty list of wait texts speaks for this second start alone.
    ASSERT_TRUE(vestraneStartup().FormShow());
    EXPECT_TRUE(responder->waitTexts().isEmpty());
    EXPECT_EQ(value(u"select count(*) from tbInventarioEstoque"_s).toInt(), 1);
}

// The splash's progress line as it is painted: each data module's text, in
// the edition's order.
TEST_F(Vestrane, TheSplashShowsEachModulesTextInOrder)
{
    // An event filter for the whole application that notes a progress text at the moment its label
    // is painted. A text that was set and replaced before any repaint would be missed, so the test
    // also proves that the splash is redrawn between the modules.
    class PaintedTexts : public QObject {
    public:
        QStringList texts;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            // The filter sees events of all kinds of objects, so it narrows step by step: a label,
            // a paint event, a parent that is the splash, and the splash's message label itself.
            // Comparing with the last text drops repeated paints of one message, and the "Criando"
            // prefix drops the messages that are not about modules.
            auto* label = qobject_cast<QLabel*>(watched);
            if (e->type() == QEvent::Paint && label && qobject_cast<Tfabertura*>(label->parentWidget())
                && label == static_cast<Tfabertura*>(label->parentWidget())->Messages()
                && (texts.isEmpty() || texts.last() != label->text()) && label->text().startsWith(u"Criando"_s))
                texts << label->text();
            // False lets the event go on to its receiver; true would swallow the paint and leave
            // the widgets blank.
            return false;
        }
    } painted;
    // Installed on the application object because the splash does not exist yet; it comes into
    // being inside FormShow().
    qApp->installEventFilter(&painted);
    const bool started = vestraneStartup().FormShow();
    // The result is kept in a variable so that the filter is off again before ASSERT_TRUE can
    // leave the test.
    qApp->removeEventFilter(&painted);
    ASSERT_TRUE(started);
    QStringList expected;
    // Thirteen modules in the order in which the start-up must create them. The lists are compared
    // whole, so a missing, an additional or a swapped module fails.
    for (const char* module : {"dmAcessoGeral", "dmContas", "dmPedidos", "dmProdutos", "dmVestrane", "dmEntradas", "dmProd", "dmClientes",
                               "dmAuxiliares", "dm2", "dmCaixa", "dmtCargo", "dmtBanco"})
        expected << u"Criando Módulo: "_s + QString::fromLatin1(module) + u"..."_s;
    EXPECT_EQ(painted.texts, expected);
}

// Three launches, each with one obstacle, following the order of the start-up's checks: edition,
// then version, then login. Each obstacle is removed before the next launch, since an earlier
// check would otherwise stop it first.
TEST_F(Vestrane, StopsForTheBackOfficeTheVersionAndARefusedLogin)
{
    // Product 0 in the configuration marks the workstation as one for the other application, and
    // this check comes before the login: m_logins is still 0 below.
    writeConfig(u"[MARLUNE]\nProduto=0\n"_s);
    EXPECT_FALSE(vestraneStartup().FormShow());
    EXPECT_EQ(m_vestrane->stoppedAt(), VestraneStartup::Stop::Edition);
    EXPECT_TRUE(nucleo().TerminationRequested());
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_EQ(responder->shown().last().text, u"SISTEMA CONFIGURADO PARA UTILIZAR O APLICATIVO MARLUNE!\r\n \r\nFAVOR UTILIZE APLICATIVO CORRETO."_s);
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
    EXPECT_EQ(m_logins, 0);

    // Takes the Produto=0 entry away again; with it in place the next launch would stop at the
    // edition check and never compare versions.
    writeConfig();
    responder->clear();
    // Stamps the database with a version other than the program's. The box must name both
    // versions, but the program's own changes from build to build, so the expected text ends where
    // it would begin.
    stampVersion(u"2019.5.31 ( Build 2500 )"_s);
    EXPECT_FALSE(vestraneStartup().FormShow());
    EXPECT_EQ(m_vestrane->stoppedAt(), VestraneStartup::Stop::Version);
    EXPECT_TRUE(responder->lastText().startsWith(u"VERSÃO DO APLICATIVO DIVERGENTE DA VERSÃO DO BANCO DE DADOS !\r\n \r\nBANCO DE DADOS: "
                                                 "2019.5.31 ( Build 2500 )\r\nAPLICACAÇÃO: "_s))
        << responder->lastText().toStdString();
    EXPECT_EQ(m_logins, 0);

    // The stamp now equals the program's own version, so the launch gets past the comparison and
    // reaches the login.
    stampVersion(Tconexao::GetFileVersion());
    responder->clear();
    m_loginGranted = false;
    EXPECT_FALSE(vestraneStartup().FormShow());
    EXPECT_EQ(m_vestrane->stoppedAt(), VestraneStartup::Stop::Login);
    // No wait text was shown, so a refused login stops the start before the day's snapshot. This
    // test's database holds no snapshot yet; a later stop would have shown "GERANDO SALDO DE
    // ESTOQUE...".
    EXPECT_TRUE(responder->waitTexts().isEmpty());
}

// Reads one configuration with valid, invalid and oddly spelt entries into fresh objects, which
// shows for each value whether it was taken over or fell back to its default.
TEST_F(Vestrane, TheEditionsSettingsKeepTheirOwnDefaultsAndSpelling)
{
    // The key tpEtiqeutaLaser is read in exactly this spelling: its 2 arrives in laserLabel.
    // Correcting the spelling in the reader would make existing configuration files lose the
    // setting without any notice.
    writeConfig(u"[MARLUNE]\ntpEtiqeutaLaser=2\nATUALIZA_ESTOQUE_DESTINO=SIM\nPrecoporCliente=SIM\nProduto=x\n"
                "[Prevenda]\nDecimal=3\n[Orcamento]\nLinhas=abc\nQTD_PRINT_ORC=3\n"_s);
    GeneralSettings g;
    vestrane::Settings s;
    // The number of copies is program-wide, so it is set to 0 first; the 3 at the end can then
    // come only from QTD_PRINT_ORC.
    PrintChoice::instance().copies = 0;
    vestrane::LoadConfigIniSettings(1, g, s);
    EXPECT_EQ(g.laserLabel, 2);
    EXPECT_FALSE(s.updateStockAtDestination);   // only "1" is true
    // The same word "SIM" that counts as false for the setting above counts as true here. The two
    // switches follow different rules, so they can't be moved to one shared reader without
    // changing one of them.
    EXPECT_TRUE(s.pricePerCustomer);
    EXPECT_EQ(s.product, 1);                    // not a number: the default
    EXPECT_EQ(s.quantityDecimals, 3);
    // "Linhas=abc" is not a number, so the page length keeps its default of 62, just as
    // "Produto=x" leaves the product at 1.
    EXPECT_EQ(s.pageLines, 62);
    EXPECT_EQ(s.eventCode, u"999"_s);
    EXPECT_EQ(s.editionWord, u"VESTRANE"_s);
    // the documents' copies, program-wide, until a print set-up
    EXPECT_EQ(PrintChoice::instance().copies, 3);
}

// Screen number x profile: the right asked, the boxes shown on refusal and
// how the screen opens (M owned by the main window, A by the application,
// S one modeless instance, P a program of the folder).
TEST_F(Vestrane, TheDispatcherFollowsTheEditionsTable)
{
    for (const menu::ScreenRow& r : vestrane::screenRows())
        if (!r.className.isEmpty())
            registerTestScreen(r.className);
    // Profile 001 has no rights at all and 002 holds just the ones the cases need. Profile 000 is
    // given none here and still opens the stock card list, screen 1102, without a box.
    profile(u"001"_s, {});
    profile(u"002"_s, {u"WJXSistemaUsuario"_s, u"WjxListaSaidaAcessar"_s, u"WJXEmpresaAcessar"_s, u"WJXBancoAcessar"_s,
                       u"WJXProdutoConsultaCardex"_s});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"01"_s}, {u"Razsoc"_s, u"LOJA"_s}});
    // One opening attempt: the screen number, the profile logged in, the texts the responder must
    // have shown in order, and the m_opened entry expected.
    struct Case {
        int screen;
        const char* profile;
        QStringList boxes;   // after the right check's own
        const char* opened;  // empty: nothing
    };
    const QString refused = u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"_s;
    // Some refusals show two boxes and others one. Screen 61 with profile 001 gives the general
    // refusal alone, while 1001 adds a second one in its own wording. The accents differ between
    // those second texts ("VOCE NAO" and "VOCÊ NÃO") and the comparison is exact.
    const Case cases[] = {
        {45, "002", {}, "TfrmSenhasLista A"},
        {45, "001", {refused}, ""},
        {61, "002", {}, "TfrmBancos M"},
        {61, "001", {refused}, ""},
        {1001, "002", {}, "TfrmEmpresa M"},
        {1001, "001", {refused, u"VOCE NAO POSSUI DIREITO DE ACESSO"_s}, ""},
        {55, "002", {}, "TfrmListaNotasdeVenda S"},
        {55, "001", {refused, u"VOCÊ NÃO POSSUI DIREITO DE ACESSO"_s}, ""},
        {1102, "001", {refused, u"VOCE NAO POSSUI DIREITO DE ACESSO"_s}, ""},
        {1102, "000", {}, "TfrmPesqCardex S"},
        {16, "001", {}, "TFrmReajustaPrecos M"},       // no right asked
        {93, "001", {}, "TAboutMarlune M"},
        {37, "000", {}, ""},                           // not in the table
        {97, "000", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + c.profile);
        // Both recorders are emptied before each case, because the comparisons below take the
        // whole lists and not just their last entry.
        responder->clear();
        m_opened.clear();
        // The profile must be in place before the call, as the dispatcher asks for the right of
        // whoever is logged in at that moment.
        logIn(QString::fromLatin1(c.profile));
        m_menu->Abre_Tela(c.screen);
        QApplication::processEvents();
        EXPECT_EQ(responder->texts(), c.boxes);
        // An empty name in the table stands for "nothing was opened", so it becomes an empty list
        // and not a list holding one empty string.
        EXPECT_EQ(m_opened, c.opened[0] ? QStringList{QString::fromLatin1(c.opened)} : QStringList{});
    }
    // a single list opened again comes forward, no second one
    m_opened.clear();
    // The sales note list opened by the loop was never closed and still belongs to the dispatcher.
    // An empty m_opened after this call therefore means that the factory was not asked for a
    // second one.
    logIn(u"002"_s);
    m_menu->Abre_Tela(55);
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_NE(d().singleList(55), nullptr);

    // programs: started when present, their box when missing; log-off starts the edition again
    logIn(u"000"_s);
    responder->clear();
    m_menu->Abre_Tela(73);
    EXPECT_EQ(responder->lastText(), u"Módulo de Atendimento não Localizado."_s);
    // An empty file is enough: the dispatcher only has to find the program in its folder, and the
    // startProgram hook records the name without running it.
    QFile clivora(QDir(folder()).filePath(u"clivora"_s));
    ASSERT_TRUE(clivora.open(QIODevice::WriteOnly));
    clivora.close();
    m_menu->Abre_Tela(73);
    m_menu->Abre_Tela(72);
    // Two entries for three attempts. The first call of 73 found no file and ended in a box; the
    // second started clivora; 72 then started the edition itself and ended the running program
    // once.
    EXPECT_EQ(m_started, (QStringList{u"clivora"_s, u"vestrane"_s}));
    EXPECT_EQ(m_ended, 1);

    // the stock reports set their kind before opening
    m_menu->Abre_Tela(1204);
    EXPECT_EQ(ProgramValues::instance().stockReportKind, 2);
    EXPECT_EQ(ProgramValues::instance().openingMode, 2);

    // the product list asks for a company first
    sql(u"delete from Empresas"_s);
    // Cleared after the companies were deleted, so the last text can only belong to the attempt
    // that follows.
    responder->clear();
    m_menu->Abre_Tela(1005);
    EXPECT_EQ(responder->lastText(), u"ATENÇÃO\r\n\r\nANTES DE CADASTRAR PRODUTOS SERÁ NECESSÁRIO CADASTRAR PELO MENOS UMA EMPRESA NO SISTEMA"_s);
}

// Checks the finished menu: which entries can be used, which are hidden, and that the access
// letters are usable, meaning that each visible entry has one and no two entries of the same menu
// share it.
TEST_F(Vestrane, TheMenuHasTheEditionsEntries)
{
    vestrane::RegisterScreens(d(), nucleo());
    m_menu->refreshAvailability();
    ASSERT_NE(m_menu->menuAction(1009), nullptr);
    EXPECT_FALSE(m_menu->menuAction(1009)->isEnabled());   // "Ordem de Produção"
    EXPECT_FALSE(m_menu->menuAction(4001)->isVisible());   // NFe is hidden
    EXPECT_TRUE(m_menu->menuAction(1001)->isEnabled());
    EXPECT_TRUE(m_menu->menuAction(1005)->isEnabled());
    EXPECT_EQ(m_menu->pictureButtons().size(), 16);
    // the entries keep the letters the edition gives them, unless a sibling
    // took the letter first; no two siblings share one
    const QList<std::pair<int, const char*>> letters{{1001, "&Empresas"},          {1004, "&Transportadoras"},
                                                     {1006, "Entrada de &Mercadorias"}, {1008, "A&juste de &Estoque"},
                                                     {1010, "Ca&dastros Auxiliares..."}, {1101, "&Estoque de Produtos"},
                                                     {1201, "&Tabela de Preços"},   {1203, "Saldo &Estoque"},
                                                     {2001, "C&lientes"},           {2003, "Car&gos"},
                                                     {2004, "Pedidos de &Venda"},   {99, "&Sistema"},
                                                     {99005, "Sai&r"}};
    for (const auto& [tag, text] : letters)
        EXPECT_EQ(m_menu->menuAction(tag)->text(), QString::fromUtf8(text)) << tag;
    // For this entry only the wording is fixed. Which letter it gets is left open by removing the
    // marks; the walk below makes sure that it has one and that it is its own.
    EXPECT_EQ(m_menu->menuAction(1007)->text().remove(u'&'), u"Transferência de Mercadoria"_s);
    // A std::function and not a plain lambda, because the walk calls itself for submenus and
    // captures its own name by reference.
    std::function<void(const QList<QAction*>&)> unique = [&](const QList<QAction*>& siblings) {
        // A new set for each level: letters must differ between siblings, while an entry in
        // another menu may use the same one, as "&Estoque de Produtos" and "Saldo &Estoque" do.
        QSet<QChar> seen;
        for (QAction* a : siblings) {
            // Hidden entries such as 4001 can't be reached by a letter, so they neither need one
            // nor take one away from a sibling.
            if (a->isSeparator() || !a->isVisible())
                continue;
            // The first mark counts. "A&juste de &Estoque" carries two, and the letter taken from
            // it is "j". Lower-casing makes "E" and "e" the same letter, as they are on the
            // keyboard.
            const qsizetype at = a->text().indexOf(u'&');
            ASSERT_GE(at, 0) << a->text().toStdString();
            const QChar c = a->text().at(at + 1).toLower();
            EXPECT_FALSE(seen.contains(c)) << a->text().toStdString();
            seen.insert(c);
            if (a->menu())
                unique(a->menu()->actions());
        }
    };
    unique(m_menu->menuBar()->actions());
    // a picture of the menu for the documentation, when asked for
    const QString picture = qEnvironmentVariable("VESTRANE_MENU_PICTURE");
    // The variable is normally unset and reads as an empty string, so an ordinary run skips this
    // block. It draws a picture and checks little; the checks of the menu are all above.
    if (!picture.isEmpty()) {
        logIn(u"000"_s);
        m_menu->AcessoMenu(u"ADMINISTRADOR"_s, u"ADMINISTRADOR"_s);
        m_menu->resize(1366, 740);
        m_menu->show();
        QApplication::processEvents();
        // the stock menu and its registers, drawn over the window
        QPixmap shot = m_menu->grab();
        QPainter painter(&shot);
        // The popups are windows of their own and do not appear in a grab of the main window, so
        // each is opened, grabbed separately and painted onto the picture at the place where it
        // would be seen.
        QMenu* stock = m_menu->menuAction(1)->menu();
        QAction* registersEntry = stock->actions().first();
        QMenu* registers = registersEntry->menu();
        ASSERT_NE(registers, nullptr);
        // The action's rectangle is relative to the menu bar; adding the bar's position gives a
        // point in the window, which serves both for painting and, mapped to the screen, for the
        // popup.
        const QPoint at = m_menu->menuBar()->actionGeometry(m_menu->menuAction(1)).bottomLeft() + m_menu->menuBar()->pos();
        stock->popup(m_menu->mapToGlobal(at));
        stock->setActiveAction(registersEntry);
        QApplication::processEvents();
        // The submenu starts level with its entry and overlaps the parent's right edge by four
        // pixels.
        const QPoint subAt = at + QPoint(stock->width() - 4, stock->actionGeometry(registersEntry).top());
        registers->popup(m_menu->mapToGlobal(subAt));
        QApplication::processEvents();
        painter.drawPixmap(at, stock->grab());
        painter.drawPixmap(subAt, registers->grab());
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        shot.save(picture);
    }
}

// Drives three windows in a row: the product list, the search opened from it, and the register
// opened by the search's choice. The last two are modal, so the steps in them are queued as timers
// before the call that blocks.
TEST_F(Vestrane, TheProductListsF5IsTheClothingSearch)
{
    vestrane::RegisterScreens(d(), nucleo());
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA"_s}});
    // the basic list reaches a line through its bar code
    auto product = [&](const QString& code, const QString& name, const QString& barcode) {
        // One line with one model, one size and one stock row; the same code serves as line, model
        // and product number. The bar codes run against the codes (BLUSA ends in 028, CAMISA in
        // 011), so finding BLUSA in the first row can't come from sorting by bar code.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, name}, {u"Codprd"_s, barcode}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R1"_s}, {u"Descor"_s, u"AZUL"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}, {u"CodMod"_s, code},
                                {u"Codtam"_s, u"P"_s}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code}});
    };
    product(u"000001"_s, u"BLUSA"_s, u"2001230000028"_s);
    product(u"000002"_s, u"CAMISA"_s, u"2001230000011"_s);
    // the camisa has a second model with two sizes
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    // With this second model the chosen size lies neither in the first line nor in the line's
    // first model, so a register that merely opened at the top would show another reference.
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000003"_s}, {u"Codlin"_s, u"000002"_s}, {u"Reffab"_s, u"R2"_s}, {u"Descor"_s, u"ROSA"_s}});
    for (const auto& [barcode, size] : {std::pair{u"2001230000035"_s, u"G"_s}, std::pair{u"2001230000042"_s, u"M"_s}}) {
        // The product number is cut out of the bar code: mid(3, 10) of 2001230000035 is
        // 1230000035, ten digits that are different for each of the two sizes.
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, barcode.mid(3, 10)}, {u"Codlin"_s, u"000002"_s},
                                {u"CodMod"_s, u"000003"_s}, {u"Codtam"_s, size}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, barcode.mid(3, 10)},
                               {u"Codlin"_s, u"000002"_s}, {u"Codmod"_s, u"000003"_s}});
    }
    logIn(u"000"_s);
    m_menu->show();
    m_menu->Abre_Tela(1005);
    // The list is modeless, so it is fetched from the dispatcher by its screen number and not
    // found as the active modal window.
    auto* list = qobject_cast<TfrmListaProdutos*>(d().singleList(1005));
    ASSERT_NE(list, nullptr);
    // The edition plugs its own search into the list through this hook. Calling an empty hook
    // further down would throw, so it is checked first.
    ASSERT_TRUE(bool(list->searchWindow));
    // the search chooses the camisa's size G: the list moves to its line and
    // the register opens on that model and size
    QString model, barcode;
    // Queued now and run inside the search window's own event loop once searchWindow() is called
    // below. Nothing in between may process events, or the timer would fire with no modal window
    // open and fail.
    QTimer::singleShot(0, [&] {
        auto* search = qobject_cast<TfrmPesquisaProduto*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        search->edBarras->setText(u"2001230000035"_s);
        QTest::keyClick(search->edCor, Qt::Key_Return);
        // Again queued before the key that needs it: Return in the grid opens the register, and
        // the code after that key would not run until the register was closed.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TfrmCadProdutoVestrane*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            // The values are copied out while the register is open, as its widgets can't be relied
            // on after it closes. Column 0 of the models is the reference, column 1 of the sizes
            // the bar code.
            model = form->dbgmodelo3->item(form->dbgmodelo3->currentRow(), 0)->text();
            barcode = form->dbgProdto3->item(form->dbgProdto3->currentRow(), 1)->text();
            form->cmdclClick();
            form->close();
        });
        QTest::keyClick(search->grid(), Qt::Key_Return);
    });
    // Two rows for four sizes: the list shows one row per line, not one per size.
    ASSERT_EQ(list->rules().rows().size(), 2);
    // the edition's grid of lines: nine columns, the bar code and the rate
    // hidden, no cost; the counter reads "Itens:"
    QTableWidget* grid = list->grid();
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{u"Linha"_s, u"Cód.Barras"_s, u"Descrição"_s, u"Marca"_s, u"Venda"_s, u"Estoque"_s, u"Und"_s,
                                   u"Icms"_s, u"Observação"_s}));
    EXPECT_TRUE(grid->isColumnHidden(1));
    EXPECT_TRUE(grid->isColumnHidden(7));
    EXPECT_FALSE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->item(0, 2)->text(), u"BLUSA"_s);
    EXPECT_EQ(list->totalLabel()->text(), u"Itens: 2"_s);
    list->searchWindow();
    // A current index of -1 would mean that the list found no row for the chosen line; it is ruled
    // out before the index is used.
    ASSERT_GE(list->rules().current(), 0);
    EXPECT_EQ(list->rules().rows().at(list->rules().current()).value(u"Codlin"_s).toString(), u"000002"_s);
    EXPECT_EQ(model, u"R2"_s);
    EXPECT_EQ(barcode, u"2001230000035"_s);
}

// Opens the inventory report through the dispatcher and looks at the dialog from a timer, as
// Abre_Tela() does not return while the dialog is open.
TEST_F(Vestrane, TheInventoryReportsFiscalOptionPreviewsTheBookWithoutTheSintegraFile)
{
    vestrane::RegisterScreens(d(), nucleo());
    m_menu->refreshAvailability();
    logIn(u"000"_s);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TfrmdlgRelInventario*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The flag proves that the checks in the timer really ran; without it the test would pass
        // if the screen never opened a modal window.
        seen = true;
        EXPECT_FALSE(dialog->writesSintegraFile);
        // isVisibleTo() asks whether the option would show along with its dialog, so the answer
        // does not depend on the state of the windows above it.
        EXPECT_TRUE(dialog->rbFiscal->isVisibleTo(dialog));
        // Lets the modal call return; the test would otherwise wait here for good.
        dialog->close();
    });
    m_menu->Abre_Tela(1205);
    EXPECT_TRUE(seen);
}

// The edition's chart of accounts saves a new account and a change of it
// without the audit lines the back office writes for them.
TEST_F(Vestrane, TheChartOfAccountsSavesAnAccountWithoutAnAuditLine)
{
    vestrane::RegisterScreens(d(), nucleo());
    m_menu->refreshAvailability();
    logIn(u"000"_s);
    // Counts the two kinds of audit line the test is about. The count is compared before and
    // after, not with zero, so lines already present in the database do no harm.
    const auto accountLines = [&] {
        return value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Ins. Conta%' OR Operacao LIKE 'Alt. Conta%'"_s).toInt();
    };
    const int before = accountLines();
    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TfrmListaPlanoContas*>(QApplication::activeModalWidget());
        if (!list) {
            ADD_FAILURE() << "the chart of accounts did not open";
            return;
        }
        listed = true;
        // Arranges the filling of the next entry form and returns at once, so it must be called
        // before the command that opens the form. The texts are captured by value, because the
        // timer runs after this function has returned.
        const auto entry = [](const QString& number, const QString& description) {
            QTimer::singleShot(0, [number, description] {
                auto* form = qobject_cast<TfrmPlanoContas*>(QApplication::activeModalWidget());
                if (!form) {
                    ADD_FAILURE() << "no entry form";
                    return;
                }
                // An empty number stands for a change of an existing account: number and type stay
                // as the form loaded them, and just the description is replaced.
                if (!number.isEmpty()) {
                    form->edConta->setText(number);
                    form->edCD->setText(u"C"_s);
                }
                form->edDescricao->setText(description);
                form->Save();
            });
        };
        entry(u"1010100009"_s, u"VENDAS DE ROUPAS"_s);
        list->command(Qt::Key_Insert);
        // F2 works on the current row, so the new account is looked up first. The grid shows the
        // ten typed digits in groups: 1010100009 appears as 1.01.01.00.009.
        for (int r = 0; r < list->grid->rowCount(); ++r)
            if (list->grid->item(r, 0)->text() == u"1.01.01.00.009"_s)
                list->grid->setCurrentCell(r, 0);
        entry(QString(), u"VENDAS DE ROUPAS E CALCADOS"_s);
        list->command(Qt::Key_F2);
        list->close();
    });
    m_menu->Abre_Tela(63);
    EXPECT_TRUE(listed);
    // The table keeps the number without its points. The second description proves that both the
    // insertion and the change were saved, so the equal audit count below is not the result of
    // nothing having happened.
    EXPECT_EQ(value(u"SELECT Descricao FROM tbPlanoContas WHERE Conta = '1010100009'"_s).toString(), u"VENDAS DE ROUPAS E CALCADOS"_s);
    EXPECT_EQ(accountLines(), before);
}

// Takes the size grade panel through its three outcomes: saved, dropped and refused. editing()
// tells whether the panel is still open after each.
TEST_F(Vestrane, SizeGradesAreEditedInThePanel)
{
    TfrmGradesdeProdutos form(nucleo());
    form.show();
    QTest::keyClick(form.grdGrade(), Qt::Key_Insert);
    ASSERT_TRUE(form.editing());
    QTest::keyClicks(form.edCodGrade(), u"A1"_s);
    QTest::keyClick(form.edCodGrade(), Qt::Key_Return);
    // Typed in small letters on purpose: the box turns them into capitals while typing, and the
    // stored size is "PP" as well.
    QTest::keyClicks(form.edTam(1), u"pp"_s);
    EXPECT_EQ(form.edTam(1)->text(), u"PP"_s);
    // Enter moves on through the sizes; on the twentieth it saves
    for (int i = 1; i < 20; ++i)
        QTest::keyClick(form.edTam(i), Qt::Key_Return);
    // The loop above pressed Enter in boxes 1 to 19, which only moves on. This twentieth Enter
    // closes the panel and writes the row, with the unused sizes left empty.
    QTest::keyClick(form.edTam(20), Qt::Key_Return);
    EXPECT_FALSE(form.editing());
    EXPECT_EQ(value(u"select Tam01 from tbGrades where Codgrad = 'A1'"_s).toString(), u"PP"_s);
    EXPECT_EQ(form.grdGrade()->rowCount(), 1);
    // Escape in the panel drops the change
    QTest::keyClick(form.grdGrade(), Qt::Key_F2);
    // Set after F2 opened the saved grade. Tam02 being NULL afterwards shows two things: Escape
    // did not write the "M", and an unused size is stored as NULL and not as an empty text.
    form.edTam(2)->setText(u"M"_s);
    QTest::keyClick(form.edTam(2), Qt::Key_Escape);
    EXPECT_FALSE(form.editing());
    EXPECT_TRUE(value(u"select Tam02 from tbGrades where Codgrad = 'A1'"_s).isNull());
    // a repeated code is refused with the panel left open
    QTest::keyClick(form.grdGrade(), Qt::Key_Insert);
    form.edCodGrade()->setText(u"A1"_s);
    // Enter in the last box saves straight away, without a walk through the others. The code is
    // taken, so the panel must stay open and the input is not lost.
    QTest::keyClick(form.edTam(20), Qt::Key_Return);
    EXPECT_TRUE(form.editing());
    EXPECT_EQ(responder->lastText(), u"A grade A1 já está cadastrada."_s);
}

// The search by itself: the text typed narrows the catalogue, Enter in the colour box runs it, and
// Enter in the grid puts the current row's keys into result().
TEST_F(Vestrane, TheProductSearchHandsTheChosenRowBack)
{
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000005"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R1"_s}, {u"Descor"_s, u"AZUL"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2001230000011"_s}, {u"Cod_Produto"_s, u"0000000001"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000005"_s}, {u"Codtam"_s, u"P"_s}});
    TfrmPesquisaProduto form(nucleo());
    form.show();
    // The small letters must find "CAMISA", so neither the case nor the rest of the word matters.
    QTest::keyClicks(form.edDescricao, u"cami"_s);
    QTest::keyClick(form.edCor, Qt::Key_Return);
    ASSERT_EQ(form.grid()->rowCount(), 1);
    EXPECT_EQ(form.grid()->item(0, 4)->text(), u"P"_s);
    // Sorting comes before the choice, so the row handed back is read from the grid in its sorted
    // state.
    form.sortBy(1);
    EXPECT_EQ(form.sortedColumn(), 1);
    QTest::keyClick(form.grid(), Qt::Key_Return);
    EXPECT_EQ(form.result().line, u"000001"_s);
    EXPECT_EQ(form.result().model, u"000005"_s);
    EXPECT_EQ(form.result().barcode, u"2001230000011"_s);
    EXPECT_EQ(form.result().line.isEmpty(), false);
}

// Registers three sizes in one go. The two companies matter for the final count: each size gets a
// stock row in each store, so 3 sizes give 6 rows.
TEST_F(Vestrane, AWholeGradeIsRegisteredFromTheForm)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"0123"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    TDmProd dmProd;
    ClothingCatalogue catalogue(nucleo(), *m_produto, dmProd, *m_log);
    // The form and the catalogue work on this dataset, so it is opened before the form is built.
    dmProd.dataset(u"tblinha"_s).Open();
    // The price formation values are shared by the whole process; fresh ones keep the defaults
    // checked below, such as the reduction base of 100,00, free of what another test left there.
    PriceFormationValues::instance() = PriceFormationValues();
    TfrmCadastrarVariosTamanhos form(nucleo(), catalogue, *m_produto, dmProd);
    form.SetModel(u"000001"_s, u"R10"_s, u"AZUL"_s, u"61091000"_s);
    form.show();
    EXPECT_EQ(form.field(u"NCM"_s)->text(), u"61091000"_s);
    EXPECT_EQ(form.field(u"edtRedbase"_s)->text(), u"100,00"_s);
    // Box 2 is left empty on purpose. The gap must be skipped without using up a number: M, typed
    // in box 3, gets the second bar code, as the query for ...0028 confirms.
    QTest::keyClicks(form.edTam(1), u"P"_s);
    QTest::keyClicks(form.edTam(3), u"M"_s);
    QTest::keyClicks(form.edTam(4), u"G"_s);
    // A purchase price of 40,00 with a margin of 50 % gives 40 + 40 x 50 / 100 = 60,00 as the sale
    // price. setText() does not make a field lose the focus, so the exit handler is called by
    // hand.
    form.field(u"edCompra"_s)->setText(u"40,00"_s);
    form.field(u"edMargem"_s)->setText(u"50"_s);
    form.edMargemExit();
    EXPECT_EQ(form.field(u"edVenda"_s)->text(), u"60,00"_s);
    // too large: warned, kept and reformatted
    form.field(u"edAtacado"_s)->setText(u"789000000,01"_s);
    form.edAtacadoExit();
    EXPECT_EQ(responder->lastText(), u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s);
    EXPECT_EQ(form.field(u"edAtacado"_s)->text(), u"789000000,01"_s);
    form.field(u"edAtacado"_s)->setText(u"abc"_s);
    // The two faults are treated differently: a number that is too large gives a warning and stays
    // in the field, while text that is not a number makes the exit return false.
    EXPECT_FALSE(form.edAtacadoExit());
    EXPECT_EQ(responder->lastText(), u"VALOR NÚMERICO INVÁLIDO"_s);
    // A valid wholesale price goes back in before the form is saved; it is the 50 looked for in
    // PrecoVenda2 at the end.
    form.field(u"edAtacado"_s)->setText(u"50,00"_s);
    // F2 toggles the fiscal fields' lock
    EXPECT_FALSE(form.fiscalLocked());
    // The lock is switched on from one field and off from another, so F2 must work in both, also
    // in a field that is locked at that moment.
    QTest::keyClick(form.field(u"Icms"_s), Qt::Key_F2);
    EXPECT_TRUE(form.fiscalLocked());
    QTest::keyClick(form.field(u"edtRedbase"_s), Qt::Key_F2);
    EXPECT_FALSE(form.fiscalLocked());
    // Enter in the last fiscal field saves the grade and accepts the form.
    QTest::keyClick(form.field(u"CSOSN"_s), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The last digit is the EAN-13 check digit. For 200123000001 the digits in odd places add up
    // to 4 and those in even places to 5; 4 + 3 x 5 = 19, and 1 is missing to reach 20, hence
    // 2001230000011.
    EXPECT_EQ(form.created(), (QStringList{u"2001230000011"_s, u"2001230000028"_s, u"2001230000035"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE CodMod = '000001' AND Codcor = '0000'"_s).toInt(), 3);
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2001230000028'"_s).toString(), u"M"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Atual = 0 AND PrecoVenda = ? AND PrecoVenda2 = ?"_s,
                    {Money::fromUnits(60).toDb(), Money::fromUnits(50).toDb()})
                  .toInt(),
              6);
}

// The kit form over a kit and two sizes of the finished-goods store: INS
// opens the picker in its kit kind, whose F2 adds each listed product once
// (the kit itself is skipped); the totals and the kit's prices in every
// store follow the components; DEL removes one after its question.
TEST_F(Vestrane, AKitIsComposedThroughThePicker)
{
    // the edition's listing, as the program runs it
    picker::ClothingEdition() = {true, true};
    // The store whose stock the picker lists; the kit and its two components get rows in store 01
    // as well as in 02.
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"MARCA"_s}});
    insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"ROUPAS"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CONJUNTO"_s}, {u"Codmar"_s, u"0123"_s}, {u"Codseg"_s, u"01"_s},
                            {u"Codgrp"_s, u"01"_s}, {u"Und"_s, u"PC"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"K1"_s}, {u"Descor"_s, u"AZUL"_s}});
    // Number, bar code, size, cost and sale price of each product. The kit starts at 0 and 0, so
    // any price found on it later must come from its components: 10 + 30 = 40 for the cost and 25
    // + 45 = 70 for the sale.
    const QList<std::tuple<QString, QString, QString, int, int>> sizes{
        {u"0000000001"_s, u"KIT"_s, u"U"_s, 0, 0}, {u"0000000002"_s, u"C1"_s, u"P"_s, 10, 25}, {u"0000000003"_s, u"C2"_s, u"M"_s, 30, 45}};
    for (const auto& [id, barcode, size, cost, price] : sizes) {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000001"_s},
                                {u"Codtam"_s, size}});
        for (const QString& store : {u"01"_s, u"02"_s})
            insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                                   {u"Codmod"_s, u"000001"_s}, {u"Codtam"_s, size}, {u"Atual"_s, Money().toDb()},
                                   {u"PrecoCompra"_s, Money::fromUnits(cost).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(price).toDb()}});
    }
    TDmProd dmProd;
    ClothingCatalogue catalogue(nucleo(), *m_produto, dmProd, *m_log);
    TfrmProdutoKit form(nucleo(), catalogue, *m_produto);
    form.Define_Kit(u"0000000001"_s, true);
    form.show();
    // no components yet: the design-time totals, nothing stored
    EXPECT_EQ(form.grdKit->rowCount(), 0);
    EXPECT_EQ(form.lblTotCompra->text(), u"Total Compra: R$ 0000,00"_s);
    EXPECT_EQ(value(u"SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'KIT'"_s).toInt(), 0);

    int listed = 0;
    // Replaces the function that runs the picker dialogs. The picker is driven in place and never
    // enters a modal loop, so no timer is needed. The cast is to a reference and throws if another
    // dialog turns up.
    pickers::shower() = [&](QDialog& d) {
        auto& picker = dynamic_cast<TfrmFiltroItensCadastrados&>(d);
        picker.search();
        listed = picker.grid->rowCount();
        // The answer is prepared before the key, because the question is asked while F2 is being
        // handled.
        responder->yes();
        QTest::keyClick(picker.grid, Qt::Key_F2);
    };
    QTest::keyClick(form.grdKit, Qt::Key_Insert);
    // Three products listed but two added: the kit is in the list and is passed over when the
    // whole list is taken in.
    EXPECT_EQ(listed, 3);
    EXPECT_EQ(picker::DocumentScreenKind(), picker::DocumentKind::Kit);
    EXPECT_TRUE(responder->texts().contains(u"Deseja realmente Inserir estes Itens no Kit?"_s)) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_EQ(form.grdKit->rowCount(), 2);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM LinhasKit WHERE idProduto = '0000000001' AND quantidade = ?"_s, {Money::fromUnits(1).toDb()}).toInt(), 2);
    // The label changes its wording along with its amount: "Total Compra" is the untouched
    // design-time text, "Total Custo" the calculated one.
    EXPECT_EQ(form.lblTotCompra->text(), u"Total Custo: R$ 40,00"_s);
    EXPECT_EQ(form.lblTotVenda->text(), u"Total Venda: R$ 70,00"_s);
    for (const QString& store : {u"01"_s, u"02"_s}) {
        EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoCompra FROM Estoq WHERE Codprd = 'KIT' AND Codloj = ?"_s, {store})), Money::fromUnits(40));
        EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'KIT' AND Codloj = ?"_s, {store})), Money::fromUnits(70));
    }
    // Having components switches on the splitting of the kit at the sale; the flag was 0 while the
    // kit was empty.
    EXPECT_EQ(value(u"SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'KIT'"_s).toInt(), 1);

    // the picker again: Enter on a component already in the kit adds nothing
    pickers::shower() = [&](QDialog& d) {
        auto& picker = dynamic_cast<TfrmFiltroItensCadastrados&>(d);
        picker.search();
        picker.grid->setCurrentCell(1, 0);
        responder->yes();
        QTest::keyClick(picker.grid, Qt::Key_Return);
    };
    QTest::keyClick(form.grdKit, Qt::Key_Insert);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM LinhasKit"_s).toInt(), 2);

    // a quantity typed in the grid is stored at once (the list goes by size: M, then P)
    ASSERT_EQ(form.grdKit->item(1, 0)->text(), u"0000000002"_s);
    // Changing the cell is all that happens before the query below, so the quantity is written by
    // the change itself and not by a save step.
    form.grdKit->item(1, 2)->setText(u"2"_s);
    EXPECT_EQ(Money::fromDb(value(u"SELECT quantidade FROM LinhasKit WHERE idInsumo = '0000000002'"_s)), Money::fromUnits(2));
    form.ckbDecomporNaVenda->setChecked(false);
    // Enter in the grid brings the total up to date: 2 x 10 + 1 x 30 = 50,00. The box unticked
    // just before is stored as well, although the kit still has components.
    QTest::keyClick(form.grdKit, Qt::Key_Return);
    EXPECT_EQ(form.lblTotCompra->text(), u"Total Custo: R$ 50,00"_s);
    EXPECT_EQ(value(u"SELECT DecomporNaVenda FROM Prodto WHERE Codprd = 'KIT'"_s).toInt(), 0);

    // DEL, answered Yes, removes the current component and lowers the prices
    form.grdKit->setCurrentCell(1, 2);
    // Answers the question that DEL asks. The current row is the size P, the component with the
    // price of 25, so what remains is C2 alone and the kit's sale price falls to 45.
    responder->yes();
    QTest::keyClick(form.grdKit, Qt::Key_Delete);
    EXPECT_EQ(responder->lastText(), u"Deseja realmente Excluir este Item"_s);
    ASSERT_EQ(form.grdKit->rowCount(), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codprd = 'KIT' AND Codloj = '02'"_s)), Money::fromUnits(45));
    // The function is global and outlives the test, while the ones installed above refer to local
    // variables. The ordinary behaviour, running the dialog, is therefore put back.
    pickers::shower() = [](QDialog& d) { d.exec(); };
}

// The register's header: a lookup left without a choice and an NCM left
// empty are refused; the "..." buttons open their registers and reload the
// lists. The size panel's prices follow the price rules.
TEST_F(Vestrane, TheRegistersHeaderExitsAndButtonsAndTheSizePanelsPrices)
{
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"MARCA"_s}});
    insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"ROUPAS"_s}});
    TDmProd dmProd;
    dmProd.dataset(u"tblinha"_s).Open();
    TfrmCadProdutoVestrane form(nucleo(), *m_produto, dmProd, *m_log);
    QList<int> screens;
    // Stands in for the main window's dispatcher. It notes the screen number and adds a brand as a
    // user would in that screen, so the new brand can appear in the list only if the form reloads
    // it afterwards.
    form.openScreen = [&](int screen) {
        screens << screen;
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0124"_s}, {u"Descri"_s, u"OUTRA"_s}});
    };
    form.show();
    // in the active window: Tab out of an empty description, then out of an
    // empty brand: one box each, the focus comes back
    form.activateWindow();
    // Real focus changes need an active window, which not every platform grants to a test. Where
    // it fails, this part is skipped, and the messages are still covered by the focus events sent
    // by hand below.
    if (QTest::qWaitForWindowActive(&form)) {
        responder->clear();
        QTest::keyClick(form.txtDesc, Qt::Key_Tab);
        // The events are run before the check, so the focus has settled back on the description.
        // The exact list makes sure that going back does not show a second box.
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->texts(),
                  QStringList{u"ATENÇÃO\n\nDESCRIÇÃO EM BRANCO NÃO PERMITIDA\n\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s});
        EXPECT_EQ(QApplication::focusWidget(), form.txtDesc);
        // Filled in so that the description no longer complains and the next box can belong to the
        // brand alone.
        form.txtDesc->setText(u"CAMISA"_s);
        form.cbmarca->setFocus();
        responder->clear();
        QTest::keyClick(form.cbmarca, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->texts(), QStringList{u"VOCÊ PRECISA SELECIONAR UMA MARCA VÁLIDA"_s});
        EXPECT_EQ(QApplication::focusWidget(), form.cbmarca);
    }

    // leaving the brand, the department, the sector or the unit without a choice
    const auto leave = [](QWidget* w) {
        // The event goes straight to the widget, so leaving a field can be played without an
        // active window. Pending events are run afterwards, because a reaction may have been put
        // off until then.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
        QCoreApplication::processEvents();
    };
    const QList<std::pair<QComboBox*, QString>> boxes{{form.cbmarca, u"VOCÊ PRECISA SELECIONAR UMA MARCA VÁLIDA"_s},
                                                      {form.cbseg, u"VOCÊ PRECISA SELECIONAR UM DEPARTAMENTO VÁLIDO"_s},
                                                      {form.cbgrupo, u"VOCÊ PRECISA SELECIONAR UM GRUPO VÁLIDO"_s},
                                                      {form.cbbUnd, u"VOCÊ PRECISA INFORMAR UMA UNIDADE VÁLIDA"_s}};
    for (const auto& [box, message] : boxes) {
        responder->clear();
        leave(box);
        EXPECT_EQ(responder->texts(), QStringList{message});
    }
    // The counterpart to the refusals: with a valid brand, chosen by its code, leaving the box
    // says nothing.
    form.cbmarca->setCurrentIndex(form.cbmarca->findData(u"0123"_s));
    responder->clear();
    leave(form.cbmarca);
    EXPECT_TRUE(responder->texts().isEmpty());
    // an empty NCM gets both boxes, in that order
    responder->clear();
    form.edNCM->clear();
    leave(form.edNCM);
    EXPECT_EQ(responder->texts(), (QStringList{u"VOCÊ PRECISA INFORMAR UM NCM VÁLIDO"_s,
                                               u"CÓDIGO NCM INVÁLIDO. VOCÊ PRECISA INFORMAR O UM NCM VÁLIDO"_s}));

    // brand "...": screen 68, then the brand list again with the choice kept
    form.findChild<QPushButton*>(u"sbMarca"_s)->click();
    EXPECT_EQ(screens, QList<int>{68});
    EXPECT_GE(form.cbmarca->findText(u"OUTRA"_s), 0);
    // Reloading the list may move the entries, so the kept choice is checked by its code and not
    // by its index.
    EXPECT_EQ(form.cbmarca->currentData().toString(), u"0123"_s);
    // department and sector "...": the auxiliary registers with that page alone
    QStringList pages;
    // Notes which pages of the register can be seen and adds a department while the dialog counts
    // as open; finding PRAIA in the list afterwards proves the reload.
    pickers::shower() = [&](QDialog& d) {
        auto& aux = dynamic_cast<Tfrmcadauxiliares&>(d);
        for (int i = 0; i < aux.pages->count(); ++i)
            if (aux.pages->isTabVisible(i))
                pages << aux.pages->tabText(i);
        insertRow(u"segmento"_s, {{u"Codseg"_s, u"02"_s}, {u"Nomseg"_s, u"PRAIA"_s}});
    };
    form.findChild<QPushButton*>(u"sbDepto"_s)->click();
    EXPECT_EQ(pages.size(), 1);
    EXPECT_GE(form.cbseg->findText(u"PRAIA"_s), 0);
    // The function above refers to the local list of pages, so the ordinary one is restored before
    // anything else opens a dialog.
    pickers::shower() = [](QDialog& d) { d.exec(); };

    // the size panel: the sale price left with no purchase price gives it
    // from the margin and fills the empty wholesale price
    const auto f = [&](const char* name) { return form.sizeField(QString::fromLatin1(name)); };
    // With no purchase price the calculation runs backwards from the sale price: 100,00 / 1,25 =
    // 80,00. The empty wholesale price takes over the sale price of 100,00.
    f("edPCompra")->setText(u"0,00"_s);
    f("edMargem")->setText(u"25"_s);
    f("edPVenda")->setText(u"100,00"_s);
    f("edPAtacado")->clear();
    EXPECT_TRUE(form.edPVendaExit());
    EXPECT_EQ(f("edPCompra")->text(), u"80,00"_s);
    EXPECT_EQ(f("edPAtacado")->text(), u"100,00"_s);
    // Now there is a purchase price, so the margin is what gets calculated: (110 - 80) / 80 =
    // 37,50 %. The wholesale price is no longer empty and must keep its 120,00.
    f("edPAtacado")->setText(u"120,00"_s);
    f("edPVenda")->setText(u"110,00"_s);
    EXPECT_TRUE(form.edPVendaExit());
    EXPECT_EQ(f("edMargem")->text(), u"37,50"_s);
    EXPECT_EQ(f("edPAtacado")->text(), u"120,00"_s);
    // What is typed in a price field, what its exit handler must return and the message expected.
    // Only text that is not a number is refused; a zero or a price that is too large is warned
    // about and accepted.
    struct Case {
        const char* field;
        QString text;
        bool accepted;
        QString message;
    };
    const QString below = u"ATENÇÃO\r\n\r\nVALOR ABAIXO DO PERMITIDO. POR FAVOR CORRIGA O MESMO\r\n\r\nEM CASO DE DÚVIDA CONTATE SUPORTE TÉCNICO."_s;
    const QList<Case> cases{{"edPCompra", u"abc"_s, false, u"VALOR NÚMERICO INVÁLIDO"_s},
                            {"edPCompra", u"0"_s, true, below},
                            {"edPCompra", u"800000000,00"_s, true, u"VALOR INFORMADO MUITO GRANDE PARA SER UM VALOR VÁLIDO"_s},
                            {"edPVenda", u"x1"_s, false, u"VALOR NÚMERICO INVÁLIDO"_s},
                            {"edPVenda", u"0,00"_s, true, below}};
    for (const Case& c : cases) {
        responder->clear();
        f(c.field)->setText(c.text);
        const bool accepted = QString::fromLatin1(c.field) == u"edPCompra" ? form.edPCompraExit() : form.edPVendaExit();
        EXPECT_EQ(accepted, c.accepted) << c.field << " " << c.text.toStdString();
        // Looks for the message among the texts and does not demand that it be the only one,
        // unlike the checks of the header above.
        EXPECT_TRUE(responder->texts().contains(c.message)) << c.field << " " << responder->texts().join(u" | "_s).toStdString();
    }
    // a wholesale price that sorts before "0,00" as text is below the allowed
    f("edPCompra")->setText(u"80,00"_s);
    // The limit is inclusive: "0,00" itself is refused along with what sorts before it, and "-5"
    // does so because the minus sign comes before the digits.
    for (const QString& text : {u"0,00"_s, u"-5"_s}) {
        responder->clear();
        f("edPAtacado")->setText(text);
        form.edPAtacadoExit();
        EXPECT_EQ(responder->texts(), QStringList{below}) << text.toStdString();
    }
    // The wholesale margin is worked out from the purchase price of 80,00: (100 - 80) / 80 = 25,00
    // %.
    f("edPAtacado")->setText(u"100,00"_s);
    form.edPAtacadoExit();
    EXPECT_EQ(f("edMAtacado")->text(), u"25,00"_s);
    // a point typed in a price becomes the workstation's comma; the fraction takes digits only
    f("edPCompra")->clear();
    // Three key presses with their text, sent directly to the field: "1", "." and "5" must come
    // out as "1,5".
    for (auto [key, text] : {std::pair{Qt::Key_1, u"1"_s}, {Qt::Key_Period, u"."_s}, {Qt::Key_5, u"5"_s}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(f("edPCompra"), &press);
    }
    EXPECT_EQ(f("edPCompra")->text(), u"1,5"_s);
    f("edFracao")->clear();
    QTest::keyClicks(f("edFracao"), u"2a"_s);
    EXPECT_EQ(f("edFracao")->text(), u"2"_s);

    // the price formation "...": its values come back into the panel
    PriceFormationValues::instance() = PriceFormationValues();
    // The amounts are placed in the shared values before the window opens. They come back into the
    // panel although the window is rejected, so the transfer does not depend on how the window was
    // closed.
    PriceFormationValues::instance().purchasePrice = Money::fromUnits(50);
    PriceFormationValues::instance().salePrice = Money::fromUnits(90);
    PriceFormationValues::instance().markup = Money::fromUnits(80);
    PriceFormationValues::instance().icms = Money::fromUnits(18);
    // Queued before the click, which blocks while the window is open; it closes whatever modal
    // dialog it finds.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    form.findChild<QPushButton*>(u"sbMargem"_s)->click();
    EXPECT_EQ(f("edPCompra")->text(), u"50,00"_s);
    EXPECT_EQ(f("edPVenda")->text(), u"90,00"_s);
    EXPECT_EQ(f("edMargem")->text(), u"80,00"_s);
    EXPECT_EQ(f("Icms")->text(), u"18,00"_s);

    // an internal code the store stocks already is refused on leaving
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B9"_s}, {u"Cod_Produto"_s, u"0000000009"_s}});
    form.startSizeInsertion();
    f("EDCodProduto")->setText(u"0000000009"_s);
    EXPECT_FALSE(form.EDCodProdutoExit());
    EXPECT_EQ(responder->lastText(), u"Já Existe Movimentação Com Este Código! Favor Usar um Novo Código"_s);
    // Number 10 has no stock row in the store, so it passes, which shows that the refusal of
    // number 9 came from the row inserted above.
    f("EDCodProduto")->setText(u"0000000010"_s);
    EXPECT_TRUE(form.EDCodProdutoExit());
    form.cmdclClick();
}

// The edition's picker lists the catalogue by size from the detailed view,
// filters by colour, size, department, sector and supplier, lists only on
// Enter in "Data Cadastro" and makes no registration offer.
TEST_F(Vestrane, TheEditionsPickerListsSizesByItsOwnFilters)
{
    picker::ClothingEdition() = {true, true};
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"MARCA"_s}});
    // Two parallel sets with no word in common: 01 is MODA, ROUPAS, CAMISA and AZUL, 02 is PRAIA,
    // BANHO, SUNGA and VERDE. A filter word therefore points to one side only, and a wrong result
    // shows which filter failed.
    for (const auto& [code, name] : {std::pair{u"01"_s, u"MODA"_s}, std::pair{u"02"_s, u"PRAIA"_s}}) {
        insertRow(u"segmento"_s, {{u"Codseg"_s, code}, {u"Nomseg"_s, name}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, code}, {u"DESGRP"_s, name == u"MODA"_s ? u"ROUPAS"_s : u"BANHO"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"0000"_s + code}, {u"Nomlin"_s, name == u"MODA"_s ? u"CAMISA"_s : u"SUNGA"_s},
                                {u"Codmar"_s, u"0123"_s}, {u"Codseg"_s, code}, {u"Codgrp"_s, code}, {u"Und"_s, u"PC"_s},
                                {u"Reffab"_s, u"L"_s + code}});
        insertRow(u"Modelo"_s, {{u"Codmod"_s, u"0000"_s + code}, {u"Codlin"_s, u"0000"_s + code}, {u"Reffab"_s, u"R"_s + code},
                                {u"Descor"_s, name == u"MODA"_s ? u"AZUL"_s : u"VERDE"_s}});
    }
    const QList<std::tuple<QString, QString, QString, QString>> sizes{{u"0000000001"_s, u"B1"_s, u"000001"_s, u"P"_s},
                                                                      {u"0000000002"_s, u"B2"_s, u"000001"_s, u"GG"_s},
                                                                      {u"0000000003"_s, u"B3"_s, u"000002"_s, u"G"_s}};
    for (const auto& [id, barcode, model, size] : sizes) {
        // The third product is registered on 20 March 2026 and the others on 1 March, so a filter
        // from 10/03/2026 leaves the third alone.
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, model}, {u"CodMod"_s, model},
                                {u"Codtam"_s, size}, {u"Dtaatu"_s, QDateTime(QDate(2026, 3, id.endsWith(u'3') ? 20 : 1), QTime())}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, model},
                               {u"Codmod"_s, model}, {u"Codtam"_s, size}, {u"Atual"_s, Money::fromUnits(2).toDb()},
                               {u"PrecoCompra"_s, Money::fromUnits(10).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(20).toDb()}});
    }
    // the supplier 7's purchase note holds the second size only
    insertRow(u"tbDistribuidor"_s, {{u"Codforn"_s, u"7"_s}, {u"RAZSOC"_s, u"FORNECEDOR LTDA"_s}, {u"Nomfan"_s, u"FORNECEDOR"_s}});
    const QDateTime day(QDate(2026, 4, 2), QTime());
    // The note names the supplier as "0007" while the supplier's own code is "7"; the filter
    // further down must bring the two spellings together.
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, day}, {u"Status"_s, 3}, {u"Codcli"_s, u"0007"_s}});
    insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000010"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, day}, {u"Status"_s, 3}, {u"ITENS"_s, 1},
                            {u"Codprd"_s, u"B2"_s}});

    TfrmFiltroItensCadastrados picker(nucleo(), picker::DocumentKind::SaleNote, {u"000001"_s, day, u"01"_s, 1});
    picker.show();
    ASSERT_TRUE(picker.txtCor->isVisible());
    // Reads the product numbers in the order of the rows, so each comparison below checks the
    // sorting along with the filter.
    const auto listed = [&] {
        QStringList codes;
        for (int r = 0; r < picker.grid->rowCount(); ++r)
            codes << picker.grid->item(r, 0)->text();
        return codes;
    };
    // Enter in the description moves on; Enter in the date lists every size
    picker.txtLinha->setFocus();
    // The grid stays empty after this Enter, so the description box must not start a listing; in
    // this edition only the date box does so by Enter.
    QTest::keyClick(picker.txtLinha, Qt::Key_Return);
    EXPECT_EQ(picker.grid->rowCount(), 0);
    QTest::keyClick(picker.dtCadastro, Qt::Key_Return);
    // Both sizes of CAMISA come before SUNGA, and GG before P, which is the order of their
    // descriptions as text and not that of the product numbers.
    EXPECT_EQ(listed(), (QStringList{u"0000000002"_s, u"0000000001"_s, u"0000000003"_s}));
    EXPECT_EQ(picker.grid->item(0, 1)->text(), u"CAMISA R01 AZUL GG MARCA"_s);

    struct Case {
        const char* what;
        QLineEdit* box;
        QString text;
        QStringList expected;
    };
    // The words are matched as parts: size "G" finds GG as well as G, and "RAI" finds PRAIA from
    // the middle of the word.
    const QList<Case> cases{{"size", picker.txtTamanho, u"G"_s, {u"0000000002"_s, u"0000000003"_s}},
                            {"department", picker.txtDepto, u"RAI"_s, {u"0000000003"_s}},
                            {"sector", picker.txtSetor, u"ROUP"_s, {u"0000000002"_s, u"0000000001"_s}},
                            {"colour", picker.txtCor, u"VERD"_s, {u"0000000003"_s}},
                            {"registered from", picker.dtCadastro, u"10/03/2026"_s, {u"0000000003"_s}}};
    for (const Case& c : cases) {
        c.box->setText(c.text);
        picker.search();
        EXPECT_EQ(listed(), c.expected) << c.what;
        // Emptied again so that the filters are tried one at a time; left in place they would add
        // up and narrow the next case.
        c.box->clear();
    }
    // the supplier: only what its documents hold
    picker.cboFornecedor->setCurrentIndex(picker.cboFornecedor->findText(u"FORNECEDOR"_s));
    picker.search();
    EXPECT_EQ(listed(), QStringList{u"0000000002"_s});
    // Back to the first entry, so the supplier plays no part in the searches that follow.
    picker.cboFornecedor->setCurrentIndex(0);

    // nothing found: an empty grid and no offer to register
    const int asked = int(responder->texts().size());
    picker.txtCor->setText(u"ROXO"_s);
    picker.search();
    EXPECT_EQ(picker.grid->rowCount(), 0);
    // The number of texts is unchanged by the empty search, so nothing was asked; the responder is
    // not cleared here and earlier texts may still be in it.
    EXPECT_EQ(int(responder->texts().size()), asked);

    // with Produto at 0 the shared view's description
    picker::ClothingEdition().detailedView = false;
    picker.txtCor->clear();
    picker.search();
    ASSERT_GT(picker.grid->rowCount(), 0);
    // The shorter description has the line's reference L01 in place of the model's R01 and leaves
    // out colour and size, so both sizes of the shirt read the same.
    EXPECT_EQ(picker.grid->item(0, 1)->text(), u"CAMISA L01 MARCA"_s);
    // Escape in a box closes the picker
    QTest::keyClick(picker.txtTamanho, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
}

// The clothing register from a new line to its sizes: the line is refused
// without a photo that loads, then confirmed with one; a new model flows
// into the whole-grade form (P, M, G: three products, a stock row in each
// store); the same reference and colour again is refused naming the line;
// a single size gets the next codes from "&Código"; F8 opens the kit form.
TEST_F(Vestrane, TheRegisterTakesALineItsModelAndItsSizes)
{
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}});
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"MARCA"_s}, {u"Codforn"_s, u"0007"_s}});
    insertRow(u"segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"DESGRP"_s, u"ROUPAS"_s}});
    // the fiscal tables come seeded; the NCM and the unit the line uses
    if (value(u"SELECT COUNT(*) FROM tbFiscalNCM WHERE NCM = '61091000'"_s).toInt() == 0)
        insertRow(u"tbFiscalNCM"_s, {{u"NCM"_s, u"61091000"_s}, {u"Descricao"_s, u"CAMISETAS"_s}});
    // The unit is inserted only where it is lacking, so a table that was seeded with it does not
    // get the same code twice.
    if (value(u"SELECT COUNT(*) FROM tbFiscalUndTributavel WHERE Und = 'PC'"_s).toInt() == 0)
        insertRow(u"tbFiscalUndTributavel"_s, {{u"Und"_s, u"PC"_s}, {u"nmUnd"_s, u"PECA"_s}});
    // The photo has to be a real image, because the line is refused with one that does not load.
    // The folder removes itself when the test ends.
    QTemporaryDir dir;
    const QString photo = dir.filePath(u"camisa.png"_s);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(photo));
    PriceFormationValues::instance() = PriceFormationValues();

    TDmProd dmProd;
    dmProd.dataset(u"tblinha"_s).Open();
    TfrmCadProdutoVestrane form(nucleo(), *m_produto, dmProd, *m_log);
    QStringList opened;
    // Receives the forms that the register would open modally and notes their names. The
    // whole-grade form is filled in and saved on the spot; any other, such as the kit form, is
    // just noted and counts as closed.
    form.showModal = [&](QDialog& dialog) {
        opened << dialog.objectName();
        if (auto* grade = qobject_cast<TfrmCadastrarVariosTamanhos*>(&dialog)) {
            grade->show();
            QTest::keyClicks(grade->edTam(1), u"P"_s);
            QTest::keyClicks(grade->edTam(2), u"M"_s);
            QTest::keyClicks(grade->edTam(3), u"G"_s);
            grade->field(u"edCompra"_s)->setText(u"40,00"_s);
            grade->field(u"edMargem"_s)->setText(u"50"_s);
            grade->edMargemExit();
            // Does what Enter in the CSOSN field does, the step that saves the grade; the
            // responder's texts are printed if it is refused.
            EXPECT_TRUE(grade->CSOSNKeyPress()) << responder->texts().join(u" | "_s).toStdString();
        }
    };
    form.show();
    EXPECT_EQ(form.lblcodlin->text(), u"000001"_s);
    EXPECT_EQ(form.dbgmodelo3->rowCount(), 0);
    // Models and sizes need a saved line to belong to, so both grids are locked while the line is
    // new.
    EXPECT_FALSE(form.dbgmodelo3->isEnabled());
    EXPECT_FALSE(form.dbgProdto3->isEnabled());
    QTest::keyClicks(form.txtDesc, u"camisa"_s);
    form.edNCM->setText(u"61091000"_s);
    for (auto [box, key] : {std::pair{form.cbbUnd, u"PC"_s}, {form.cbmarca, u"0123"_s}, {form.cbseg, u"01"_s}, {form.cbgrupo, u"01"_s}})
        box->setCurrentIndex(box->findData(key));
    // no photo: refused, the photo's message last
    EXPECT_FALSE(form.cmdslClick());
    EXPECT_EQ(responder->lastText(), u"VOCÊ PRECISA SELECIONAR UM CAMINHO VÁLIDO PARA FOTO DA LINHA"_s);
    // The refusal must come before anything is written: the table is still empty.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Linhas"_s).toInt(), 0);
    // Stands in for the file dialog, so that the button gets the photo's path at once.
    form.choosePicture = [&] { return photo; };
    form.btnImagemClick();
    EXPECT_EQ(form.localfotoLinha->text(), photo);
    // Enter in the sector confirms the new line and opens its first model
    QTest::keyClick(form.cbgrupo, Qt::Key_Return);
    EXPECT_EQ(value(u"SELECT Nomlin FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"CAMISA"_s);
    // Nobody typed a supplier: 0007 comes from the chosen brand's row.
    EXPECT_EQ(value(u"SELECT Codforn FROM Linhas WHERE Codlin = '000001'"_s).toString(), u"0007"_s);
    EXPECT_EQ(value(u"SELECT LocalFotoLinha FROM Linhas WHERE Codlin = '000001'"_s).toString(), photo);
    EXPECT_EQ(value(u"SELECT CaminhoFoto FROM Especifica WHERE Codlin = '000001'"_s).toString(), photo);
    EXPECT_GE(auditRows(u"Cadastrando nova linha: 000001 - CAMISA"_s), 1);
    EXPECT_GE(auditRows(u"Ins. Foto na Linha: 000001"_s), 1);
    ASSERT_TRUE(form.PModelo->isVisible());
    EXPECT_EQ(form.lblModelo->text(), u"INSERINDO NOVOS MODELOS"_s);

    QTest::keyClicks(form.edReffab, u"r10"_s);
    QTest::keyClicks(form.edCor, u"azul"_s);
    // Saving the model leads straight into the whole-grade form, which showModal fills in. When
    // this call returns, model, sizes and stock rows all exist.
    form.btnSalvarModeloClick();
    EXPECT_EQ(opened, QStringList{u"frmCadastrarVariosTamanhos"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Modelo WHERE Codlin = '000001' AND Reffab = 'R10' AND Descor = 'AZUL'"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE Codlin = '000001'"_s).toInt(), 3);
    // Three sizes in two stores make six rows, each starting with a quantity of zero.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codlin = '000001' AND Atual = 0"_s).toInt(), 6);
    EXPECT_EQ(form.dbgmodelo3->rowCount(), 1);
    EXPECT_EQ(form.dbgProdto3->rowCount(), 3);
    EXPECT_TRUE(form.edCor->text().isEmpty());
    // the same reference and colour under the brand: refused naming the line
    responder->clear();
    // Only the colour was emptied after the save and is typed again; the reference R10 is still in
    // its box, which makes this the same model once more.
    form.edCor->setText(u"AZUL"_s);
    form.btnSalvarModeloClick();
    EXPECT_TRUE(responder->lastText().contains(u"CAMISA"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Modelo"_s).toInt(), 1);

    // one size more through the size panel and "&Código"
    form.dbgProdto3->setEnabled(true);
    form.startSizeInsertion();
    // The new size starts with the price of its model's sizes: 40,00 plus 50 %.
    EXPECT_EQ(form.sizeField(u"edPVenda"_s)->text(), u"60,00"_s);
    QTest::keyClicks(form.sizeField(u"edTamanho"_s), u"gg"_s);
    form.btnGerarCodigoClick();
    // The next free number after the three sizes of the grade.
    EXPECT_EQ(form.sizeField(u"EDCodProduto"_s)->text(), u"0000000004"_s);
    const QString barcode = form.sizeField(u"EdCodBarra"_s)->text();
    // Here the twelve digits are "20" followed by the ten-digit product number. The check digit is
    // worked out as before: 2 + 3 x 4 = 14, and 6 are missing to reach 20.
    EXPECT_EQ(barcode.left(12), u"200000000004"_s);
    EXPECT_EQ(barcode.right(1), ClothingCatalogue::Ean13CheckDigit(barcode.left(12)));
    form.btSalvaProdtoClick();
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = ?"_s, {barcode}).toString(), u"GG"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codprd = ?"_s, {barcode}).toInt(), 2);
    EXPECT_EQ(form.dbgProdto3->rowCount(), 4);

    // F8: the kit composition of the current size
    QTest::keyClick(form.dbgProdto3, Qt::Key_F8);
    EXPECT_EQ(opened.last(), u"frmProdutoKit"_s);

    // a new size with a bar code another product holds: refused, nothing written
    form.startSizeInsertion();
    form.sizeField(u"edTamanho"_s)->setText(u"XG"_s);
    // Generating first gives a valid new number and bar code. Only the bar code is then replaced
    // by one in use, so the refusal can have no other reason.
    form.btnGerarCodigoClick();
    form.sizeField(u"EdCodBarra"_s)->setText(barcode);
    form.btSalvaProdtoClick();
    EXPECT_TRUE(responder->lastText().contains(barcode)) << responder->lastText().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Prodto WHERE Codtam = 'XG'"_s).toInt(), 0);
    // altering a size's bar code without PERMITEALTERARCODIGO: refused and restored
    GeneralSettings::instance().productCodeEditable = false;
    // Puts away the panel left open by the refused insertion before an alteration begins.
    form.Pcodprd->hide();
    form.startSizeAlteration();
    // Read before the field is overwritten, for the comparison after the refusal.
    const QString original = form.sizeField(u"EdCodBarra"_s)->text();
    form.sizeField(u"EdCodBarra"_s)->setText(u"7890000000000"_s);
    EXPECT_FALSE(form.EdCodBarraExit());
    EXPECT_EQ(responder->lastText(), u"Alteração de Código de Barra Impossível!!!."_s);
    EXPECT_EQ(form.sizeField(u"EdCodBarra"_s)->text(), original);
}

// The edition's prices list: per store for a line (summed quantity, highest
// prices), per stock row for a bar code; F2's store stock form then writes
// one product when opened for a size and records the changed sale price.
TEST_F(Vestrane, ThePricesListAndTheStoreStockFormWorkTheEditionsWay)
{
    vestrane::RegisterScreens(d(), nucleo());
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"LOJA DOIS"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
    // Two sizes at 20 and 22, each with a quantity of 2 in both stores. The figures are chosen so
    // that sum, maximum and single row can be told apart.
    for (auto [id, barcode, price] : {std::tuple{u"0000000001"_s, u"B1"_s, 20}, {u"0000000002"_s, u"B2"_s, 22}}) {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000001"_s}});
        for (const QString& store : {u"01"_s, u"02"_s})
            insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                                   {u"Codmod"_s, u"000001"_s}, {u"Atual"_s, Money::fromUnits(2).toDb()},
                                   {u"PrecoCompra"_s, Money::fromUnits(10).toDb()}, {u"PrecoVenda"_s, Money::fromUnits(price).toDb()}});
    }
    TfrmExibeVariosPrecos prices(nucleo(), u"000001"_s);
    // By line, each store gives one row: quantity 2 + 2 = 4 and the higher price, 22. The label
    // adds up both stores, hence 8,00.
    prices.SetListTarget(0, u"000001"_s, 2);
    ASSERT_EQ(prices.rules().rows.size(), 2);
    EXPECT_EQ(Money::fromDb(prices.rules().rows.at(0).value(u"Atual"_s)), Money::fromUnits(4));
    EXPECT_EQ(Money::fromDb(prices.rules().rows.at(0).value(u"PrecoVenda"_s)), Money::fromUnits(22));
    EXPECT_EQ(prices.findChildren<QLabel*>().first()->text(), u"8,00"_s);
    // By bar code the rows are the product's stock rows, one for each store, so row 1 is the
    // second store.
    prices.SetListTarget(1, u"B1"_s);
    ASSERT_EQ(prices.rules().rows.size(), 2);
    EXPECT_EQ(prices.rules().rows.at(1).value(u"Loja"_s).toString(), u"LOJA DOIS"_s);

    // A program-wide value, set for the editor's sake and changed again once the editor has saved.
    picker::DocumentScreenKind() = picker::DocumentKind::SaleNote;
    StoreStockEditor editor(nucleo(), StoreStockEditor::Edit, prices.rules().detailOf(1), u"000001"_s);
    EXPECT_EQ(editor.store(), u"02"_s);
    editor.setPurchasePrice(Money::fromUnits(10));
    editor.setSalePrice(Money::fromUnits(25));
    editor.Save();
    // (25 - 10) / 10 = 150 %.
    EXPECT_EQ(editor.margin(), Money::fromUnits(150));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbProdutoPrecoAlterado WHERE idLoja = '02' AND CodBarra = 'B1' AND PrecoVenda = ?"_s,
                    {Money::fromUnits(25).toDb()}).toInt(), 1);
    // only that product in that store
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE PrecoVenda = ?"_s, {Money::fromUnits(25).toDb()}).toInt(), 1);
    picker::DocumentScreenKind() = picker::DocumentKind::PurchaseOrder;

    // the edition's forms show two decimals: the store stock form, and the
    // ICMS-ST percentage of the price information once left
    TfrmInserirEstoqProduto form(nucleo(), StoreStockEditor::Edit, prices.rules().detailOf(1), u"000001"_s);
    // Still 20,00 although 25 has just been stored: the form is opened with the row the list read
    // earlier, and the list was not read again.
    EXPECT_EQ(form.edVenda->text(), u"20,00"_s);
    EXPECT_EQ(form.edCompra->text(), u"10,00"_s);
    PriceFormationValues values;
    values.initialPrice = Money::fromUnits(100);
    TFrmInfPrecos info(values);
    QLineEdit* st = info.field(u"edtPIcmsST"_s);
    ASSERT_NE(st, nullptr);
    st->setText(u"2,3456"_s);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(st, &out);
    // the acquisition step recomputes (and clears) the percentage; two decimals shown
    EXPECT_EQ(st->text(), u"0,00"_s);
    // This field of the same window keeps four decimals, so the two-decimal rule applies to single
    // fields and not to the window as a whole.
    EXPECT_EQ(info.field(u"ePrecoReal"_s)->text(), u"100,0000"_s);
}

// One long run through the edition's list windows over the same few rows. The steps build on each
// other: a price saved in one is expected in the next, and a size inactivated early stays so until
// the end.
TEST_F(Vestrane, TheEditionsListsPricesAndStockListingRunItsOwnRoutines)
{
    schema::procedures::installCaller();
    vestrane::RegisterScreens(d(), nucleo());
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Razsoc"_s, u"LOJA 2"_s}, {u"Nomfan"_s, u"LOJA BAIRRO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    // Creates a size with stock in a single store. P is held by store 01 only and M by store 02
    // only, with a negative quantity, and several checks below depend on this gap.
    const auto size = [&](const QString& id, const QString& barcode, const QString& text, const QString& store, int quantity) {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s}, {u"CodMod"_s, u"000010"_s},
                                {u"Codtam"_s, text}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, store}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, id}, {u"Codlin"_s, u"000001"_s},
                               {u"Atual"_s, Money::fromUnits(quantity).toDb()}, {u"PrecoCompra"_s, Money::fromUnits(20).toDb()},
                               {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}});
    };
    size(u"0000000001"_s, u"2001230000011"_s, u"P"_s, u"01"_s, 3);
    size(u"0000000002"_s, u"2001230000028"_s, u"M"_s, u"02"_s, -4);
    logIn(u"000"_s);
    m_menu->show();
    m_menu->Abre_Tela(1005);
    auto* list = qobject_cast<TfrmListaProdutos*>(d().singleList(1005));
    ASSERT_NE(list, nullptr);
    // one row for the line with the workstation's store's sum
    ASSERT_EQ(list->rules().rows().size(), 1);
    // 3 and not 3 - 4 = -1: the other store's quantity is left out of the sum.
    EXPECT_EQ(Money::fromDb(list->rules().rows().first().value(u"Atual"_s)), Money::fromUnits(3));
    EXPECT_TRUE(list->lblTeclas1->text().endsWith(u"F9 - Ajuste de Preço"_s));
    EXPECT_EQ(list->lblTeclas2->text(), u"DEL - Inativar   F10 - Ficha Técnica   F11 - Inativar Código Barra   F12 - Trocar Código Barra"_s);
    // F6: the edition's filter has no taxation, reference or supplier box
    bool filtered = false;
    // Queued before F6, because the filter is modal and the key press returns only after it is
    // closed.
    QTimer::singleShot(0, [&] {
        auto* filter = qobject_cast<TfrmFiltroProdutoSimples*>(QApplication::activeModalWidget());
        ASSERT_NE(filter, nullptr);
        using Box = ProductFilterDialog::Box;
        for (Box b : {Box::Taxation, Box::Reference, Box::Supplier})
            EXPECT_FALSE(filter->box(b)->isVisibleTo(filter));
        EXPECT_FALSE(filter->edNCM->isVisibleTo(filter));
        EXPECT_EQ(filter->box(Box::Section)->text(), u"SETOR"_s);
        EXPECT_EQ(filter->box(Box::Department)->text(), u"DEPTO."_s);
        EXPECT_TRUE(filter->box(Box::Brand)->isVisibleTo(filter));
        filtered = true;
        filter->reject();
    });
    QTest::keyClick(list->grid(), Qt::Key_F6);
    EXPECT_TRUE(filtered);
    // F9 for the workstation's store only: the size it lacked gets its row
    QTest::keyClick(list->grid(), Qt::Key_F9);
    ASSERT_TRUE(list->pricePanel()->isVisibleTo(list));
    ASSERT_TRUE(list->chkAtualizarTodasLojas->isVisibleTo(list));
    list->chkAtualizarTodasLojas->setChecked(false);
    list->edPVenda->setText(u"60,00"_s);
    list->SavePrices();
    // Store 01 held P alone. Saving the line's price added the missing row for M, while the price
    // in store 02 stayed at 50.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Codloj = '01'"_s).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT PrecoVenda FROM Estoq WHERE Codloj = '02'"_s)), Money::fromUnits(50));
    // F11 names the size of the bar code typed, then inactivates it
    QTimer::singleShot(0, [] {
        auto* panel = qobject_cast<vestrane::BarcodePanel*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->btnSalvar->isEnabled());
        // Setting the text is enough to look the product up; the button, disabled until then, may
        // be used once a size is found.
        panel->edCodigo->setText(u"2001230000011"_s);
        EXPECT_EQ(panel->lblProduto->text(), u"CAMISA R10 AZUL P"_s);
        // A click on a disabled button does nothing and would leave the modal panel open for ever,
        // so in that case the panel is rejected and the checks report the failure.
        if (panel->btnSalvar->isEnabled())
            panel->btnSalvar->click();
        else
            panel->reject();
    });
    // The answer is laid ready before the key, as the question comes up while the panel is saving.
    responder->ok();
    QTest::keyClick(list->grid(), Qt::Key_F11);
    // An inactive size is marked by a star in front of its text, P becoming *P; the row itself
    // stays in the table.
    EXPECT_EQ(value(u"SELECT Codtam FROM Prodto WHERE Codprd = '2001230000011'"_s).toString(), u"*P"_s);
    list->close();

    // the model's prices and taxes from the prices-per-store view's row
    const auto source = db::fetchOne(db(), u"SELECT e.*, p.* FROM Estoq e JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codprd = '2001230000011'"_s);
    ASSERT_TRUE(source);
    {
        vestrane::TfrmAjustedePreco form(nucleo(), *source, 1);
        EXPECT_EQ(form.windowTitle(), u"AJUSTE DE PREÇOS E TRIBUTAÇÃO"_s);
        // The 60 saved through F9 arrives here, shown with four decimals.
        EXPECT_EQ(form.edPVenda->text(), u"60,0000"_s);
        form.edPVenda->setText(u"70"_s);
        form.btnSalvarClick();
    }
    // Three rows and not two: P and M in store 01, the latter created by F9, and M in store 02.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE PrecoVenda = ?"_s, {Money::fromUnits(70).toDb()}).toInt(), 3)
        << "every size of the model in every store";

    // "Saldo Estoque", only the negatives, to the text printer
    const menu::ScreenRow* row = nullptr;
    for (const menu::ScreenRow& r : vestrane::screenRows())
        if (r.number == 1203)
            row = &r;
    ASSERT_NE(row, nullptr);
    // The factory is called directly, which gives the test the dialog without a modal run. The
    // widget has the menu as its parent, but the pointer deletes it at the end of the test, while
    // the menu still exists.
    std::unique_ptr<QWidget> w(d().factory(u"TfrmdlgRelEstoque"_s)(m_menu.get(), *row));
    auto* stock = qobject_cast<TfrmdlgRelEstoque*>(w.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_FALSE(stock->cbPorLoja->isChecked());
    // Replaces the question about the kind of print, so the report goes on without a dialog.
    stock->askPrintType = [] { return 1; };
    stock->cbNegativos->setChecked(true);
    const QString file = textprint::DocumentPath(textprint::Folder::Temp, textdocs::StockReportFile);
    // A file left by an earlier run would satisfy the checks, so it is removed before the report
    // is written.
    QFile::remove(file);
    responder->no();
    stock->okClicked();
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << responder->lastText().toStdString();
    const QString written = QString::fromLatin1(text.readAll());
    EXPECT_TRUE(written.contains(u"PRODUTOS NEGATIVOS EM ESTOQUE"_s));
    // M stands at -4 in store 02 and must be listed; P has 3 and must not.
    EXPECT_TRUE(written.contains(u"CAMISA R10 AZUL M"_s));
    EXPECT_FALSE(written.contains(u"CAMISA R10 AZUL P"_s));

    // the purchase-order listing by company needs its company
    TfrmDlgRelPedidosCompra orders(nucleo());
    orders.preview = false;
    orders.rbEmpresa->setChecked(true);
    orders.okClicked();
    EXPECT_EQ(responder->lastText(), u"Selecione uma Empresa!"_s);
    // With both options on, a chosen company is no longer enough, and the message changes to the
    // supplier.
    orders.rbAmbos->setChecked(true);
    orders.cbEmpresa->setCurrentIndex(1);
    orders.okClicked();
    EXPECT_EQ(responder->lastText(), u"Selecione um Fornecedor!"_s);
    // opened in mode 3, a period may not start before today
    orders.rbGeral->setChecked(true);
    orders.screenMode = 3;
    // Yesterday is the nearest date that must be refused. The field is then set to today, as the
    // last check shows, so a second attempt would start from a valid date.
    orders.edDe->setText(QDate::currentDate().addDays(-1).toString(u"dd/MM/yyyy"_s));
    orders.okClicked();
    EXPECT_EQ(responder->lastText(), u"Data Inicial Não pode ser\n\rinferior a Data Atual!!!"_s);
    EXPECT_EQ(orders.edDe->text(), QDate::currentDate().toString(u"dd/MM/yyyy"_s));

    // the price table's "COM PREÇO DE CUSTO" adds the cost beside the sale price
    insertRow(u"Fornecedor"_s, {{u"Codforn"_s, u"0009"_s}, {u"Razsoc"_s, u"CONFECCOES SUL LTDA"_s}});
    insertRow(u"Marcas"_s, {{u"Codmar"_s, u"0123"_s}, {u"Descri"_s, u"ACME"_s}, {u"Codforn"_s, u"0009"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"CAMISARIA"_s}});
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MASCULINO"_s}});
    // The line was inserted without brand, group and department; it is tied to the ones added just
    // above.
    db::exec(db(), u"UPDATE Linhas SET Codmar = '0123', Codgrp = '01', Codseg = '01'"_s);
    db::exec(db(), u"UPDATE Prodto SET Dtaatu = ?"_s, {QDateTime::currentDateTime()});
    for (const menu::ScreenRow& r : vestrane::screenRows())
        if (r.number == 1201)
            row = &r;
    // The pointer still holds the row of 1203 from the search above, so a check for null would
    // prove nothing; the number is compared instead.
    ASSERT_EQ(row->number, 1201);
    const auto pages = std::make_shared<RecordingPageOutput>();
    // The page output is global. The recorder takes its place, and the former one is put back
    // right after the run, before an assertion can leave the test.
    const std::shared_ptr<report::PageOutput> previous = report::installPageOutput(pages);
    std::unique_ptr<QWidget> t(d().factory(u"TfrmdlgRelTabelaPrecos"_s)(m_menu.get(), *row));
    auto* tables = qobject_cast<TfrmdlgRelTabelaPrecos*>(t.get());
    ASSERT_NE(tables, nullptr);
    ASSERT_NE(tables->cbPrecoCusto, nullptr);
    EXPECT_EQ(tables->cbPrecoCusto->text(), u"COM PREÇO DE CUSTO"_s);
    EXPECT_EQ(tables->cbPrecoAtacado->text(), u"COM PREÇO DE ATACADO"_s);
    EXPECT_FALSE(tables->cbAtacadoVarejo->isVisibleTo(tables));
    tables->cbPrecoCusto->setChecked(true);
    tables->run();
    report::installPageOutput(previous);
    ASSERT_EQ(pages->jobs.size(), 1) << responder->lastText().toStdString();
    const QStringList printed = textsOf(pages->jobs.first().doc);
    // Entries are compared whole: 20,00 is the cost given to each size, 70,00 the price set by the
    // adjustment form.
    for (const char* text : {"Custo", "Varejo", "20,00", "70,00"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(printed.contains(u"Atacado"_s));
}

// The edition's price table 5 titles its columns by the sale plans and
// prints each product's stored second to fourth prices (not the retail
// price times the price tables' margins), each only while it is not zero;
// a plan without a name leaves its column out.
TEST_F(Vestrane, ThePriceTableFiveTitlesItsColumnsByTheSalePlansAndPrintsTheStoredPrices)
{
    vestrane::RegisterScreens(d(), nucleo());
    // Chooses the fifth layout of the price table, the one this test is about.
    setParameter(u"GeralModeloRelatorioTabeladePrecos"_s, 5);
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Und"_s, u"PC"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000010"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"2001230000011"_s}, {u"Cod_Produto"_s, u"0000000001"_s}, {u"Codlin"_s, u"000001"_s},
                            {u"CodMod"_s, u"000010"_s}, {u"Codtam"_s, u"P"_s}, {u"Dtaatu"_s, QDateTime::currentDateTime()}});
    // The third price is zero and the others differ from one another, so each printed amount can
    // be traced to its column.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"2001230000011"_s}, {u"Cod_Produto"_s, u"0000000001"_s},
                           {u"Codlin"_s, u"000001"_s}, {u"Atual"_s, Money::fromUnits(3).toDb()},
                           {u"PrecoVenda"_s, Money::fromUnits(50).toDb()}, {u"PrecoVenda2"_s, Money::fromUnits(55).toDb()},
                           {u"PrecoVenda3"_s, Money().toDb()}, {u"PrecoVenda4"_s, Money::fromUnits(61).toDb()}});
    const QStringList plans{u"A VISTA"_s, u"30 DIAS"_s, u"60 DIAS"_s, u"90 DIAS"_s};
    for (int i = 0; i < plans.size(); ++i)
        insertRow(u"tbPlanosdeVenda"_s, {{u"CodPlano"_s, i + 1}, {u"NomePlano"_s, plans.at(i)}, {u"PercPlano"_s, Money().toDb()}});
    // the shared table would title by these and print retail x 1,5
    for (int i = 1; i <= 4; ++i)
        insertRow(u"tbTabelaPreco"_s, {{u"idTabela"_s, i}, {u"nomeTabela"_s, u"TABELA %1"_s.arg(i)},
                                        {u"MargemTabela"_s, Money::fromUnits(50).toDb()}});
    const menu::ScreenRow* row = nullptr;
    for (const menu::ScreenRow& r : vestrane::screenRows())
        if (r.number == 1201)
            row = &r;
    ASSERT_NE(row, nullptr);
    // Catches the printed pages in memory, so the texts can be compared without a printer.
    const auto pages = std::make_shared<RecordingPageOutput>();
    const std::shared_ptr<report::PageOutput> previous = report::installPageOutput(pages);
    std::unique_ptr<QWidget> t(d().factory(u"TfrmdlgRelTabelaPrecos"_s)(m_menu.get(), *row));
    auto* tables = qobject_cast<TfrmdlgRelTabelaPrecos*>(t.get());
    ASSERT_NE(tables, nullptr);
    tables->cbLoja->setChecked(true);
    // The store is chosen by the company's code of four digits, although its stock rows carry
    // "01".
    tables->cbLojas->setCurrentIndex(tables->cbLojas->findData(u"0001"_s));
    tables->run();
    report::installPageOutput(previous);
    ASSERT_EQ(pages->jobs.size(), 1) << responder->lastText().toStdString();
    const QStringList printed = textsOf(pages->jobs.first().doc);
    // All four plan names must appear, "60 DIAS" included, although the product has no third price
    // to print under it.
    for (const QString& text : plans + QStringList{u"50,00"_s, u"55,00"_s, u"61,00"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
    // 75,00 would be 50 x 1,5, the margin of the price tables applied by mistake. "0,00" is
    // compared with whole texts, so "50,00" does not trigger it; it would appear if the zero price
    // were printed.
    for (const char* text : {"TABELA 2", "75,00", "0,00"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(text))) << text;
}

// With a fiscal printer the edition prepares the local work database whose
// rate table its notes' coupons read; without one it leaves it alone.
TEST_F(Vestrane, AStartUpWithAFiscalPrinterPreparesTheLocalWorkDatabase)
{
    // Database connections are registered by name for the whole process, so one left by another
    // test is removed; otherwise the first check below could not tell who created it.
    if (QSqlDatabase::contains(Tconexao::localConnectionName()))
        QSqlDatabase::removeDatabase(Tconexao::localConnectionName());
    ASSERT_TRUE(vestraneStartup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    // The parameter is the only difference between the two starts, so the connection found
    // afterwards is due to it.
    setParameter(u"ECF"_s, 1);
    ASSERT_TRUE(vestraneStartup().FormShow()) << responder->texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    // The table name is compared without regard to case, as a database may report it in a spelling
    // of its own.
    EXPECT_TRUE(db::connection(Tconexao::localConnectionName()).tables().contains(u"Aliquota"_s, Qt::CaseInsensitive));
}

// Enter walks the whole-grade form in its tab order: the twenty sizes, the
// prices (the "..." button passed by), the fiscal fields; leaving a known NCM
// loads its fiscal defaults and goes on to the origin; CSOSN keeps its Enter.
TEST_F(Vestrane, EnterWalksTheWholeGradeFormInItsTabOrder)
{
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000001"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codmar"_s, u"0123"_s}, {u"NCM"_s, u"61091000"_s}});
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"000001"_s}, {u"Codlin"_s, u"000001"_s}, {u"Reffab"_s, u"R10"_s}, {u"Descor"_s, u"AZUL"_s}});
    TDmProd dmProd;
    ClothingCatalogue catalogue(nucleo(), *m_produto, dmProd, *m_log);
    dmProd.dataset(u"tblinha"_s).Open();
    PriceFormationValues::instance() = PriceFormationValues();
    TfrmCadastrarVariosTamanhos form(nucleo(), catalogue, *m_produto, dmProd);
    form.SetModel(u"000001"_s, u"R10"_s, u"AZUL"_s, u"61091000"_s);
    form.show();
    // focusWidget() gives a widget only while a window of the program is active, and the walk
    // below follows the focus.
    QApplication::setActiveWindow(&form);
    // Valid prices are filled in beforehand, so the price fields raise no objection when they are
    // left and the walk is not held up.
    form.field(u"edCompra"_s)->setText(u"40,00"_s);
    form.field(u"edVenda"_s)->setText(u"60,00"_s);
    form.edTam(1)->setFocus();
    QStringList walked;
    // The expected way has 38 stops, 20 sizes and 18 other fields. The limit of 60 leaves room for
    // a longer one and still ends the loop if a field keeps the focus.
    for (int i = 0; i < 60; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            break;
        walked << at->objectName();
        // Stops before Enter is pressed here, since in this field the key saves the form and does
        // not move on.
        if (at->objectName() == u"CSOSN"_s)
            break;
        QTest::keyClick(at, Qt::Key_Return);
    }
    QStringList expected;
    // The names of the size boxes have two digits, from edTam01 to edTam20.
    for (int t = 1; t <= 20; ++t)
        expected << u"edTam"_s + QString::number(t).rightJustified(2, u'0');
    expected << u"edCompra"_s << u"edMargem"_s << u"edVenda"_s << u"DescMax"_s << u"edAtacado"_s << u"NCM"_s << u"CSTOrigem"_s << u"CSTIcms"_s << u"Icms"_s << u"edtRedbase"_s << u"II"_s << u"CSTIpi"_s << u"IPI"_s
             << u"CSTPis"_s << u"Pis"_s << u"CSTCofins"_s << u"Cofins"_s << u"CSOSN"_s;
    // Joined into one text each, so that a failure prints both ways in full and the first field
    // out of order is easy to find.
    EXPECT_EQ(walked.join(u" > "_s).toStdString(), expected.join(u" > "_s).toStdString());
}
