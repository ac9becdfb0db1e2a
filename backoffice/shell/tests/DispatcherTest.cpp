// The main window and the dispatcher: a menu item opened with and without
// the right, single lists, parameter-chosen screens, sibling programs.

#include "backoffice/purchasing/ui/PurchaseOrderWindows.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/TAboutMarlune.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "core/ui/TfrmListaLog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QToolButton>

namespace {

// A modal screen for the tests: it closes itself once shown.
class ClosingDialog : public QDialog {
public:
    // The name is recorded when the object is built, not when it is shown, so the list tells what
    // the dispatcher had made, in order. `opened` is used only here and need not outlive the
    // constructor.
    ClosingDialog(QWidget* owner, QStringList& opened, const QString& name) : QDialog(owner)
    {
        setObjectName(name);
        opened << name;
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The zero timer waits for the next turn of an event loop, which for a modal dialog is the
        // one inside exec(). accept() called directly in the show event would come before that
        // loop starts and could not end it.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Closes the modal screen the dispatcher shows, and records its class.
void closeActiveModalSoon(QStringList& seen)
{
    // Call this before the step that opens the screen: that step does not return until the screen
    // is closed, so a timer set after it would come too late. It fires once and closes one window,
    // so every further opening needs another call. `seen` is held by reference and must still
    // exist when the timer fires.
    QTimer::singleShot(0, [&seen] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // The meta-object gives the name with its namespace, so a screen declared in one is
            // expected as "campaignsui::TfrmListaCampanhas", not by its bare class name.
            seen << QString::fromLatin1(w->metaObject()->className());
            w->close();
        }
    });
}

} // namespace

// Drives the real menu and its dispatcher with the built screens registered, but with the
// dispatcher's outward steps replaced: starting a program and ending this one are only recorded,
// so the test process neither launches anything nor quits.
class Dispatcher : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the
        // lines below would go on to use a menu that may not have been made.
        if (HasFatalFailure())
            return;
        RegisterBuiltScreens(d(), nucleo());
        // Records one line a start, the path and the arguments joined by spaces, and answers true
        // as if the program had started.
        d().startProgram = [this](const QString& path, const QStringList& args) {
            m_started << path + QLatin1Char(' ') + args.join(QLatin1Char(' '));
            return true;
        };
        d().endProgram = [this] { ++m_ended; };
        d().showSingleList = [](QWidget* w) { w->show(); };
        // Which entries are enabled depends on the screens registered, so this comes after the
        // registration; a screen registered later needs another refresh.
        m_menu->refreshAvailability();
    }

    ScreenDispatcher& d() { return m_menu->dispatcher(); }

    // Registers under `className` a screen that closes itself, so a test can open it without
    // closeActiveModalSoon and read m_opened afterwards. The factory keeps `this`, and so may only
    // run while the fixture lives.
    void registerTestScreen(const QString& className)
    {
        d().registerScreen(className, [this, className](QWidget* owner, const menu::ScreenRow& row) {
            m_rows << row.number;
            return new ClosingDialog(owner, m_opened, className);
        });
        m_menu->refreshAvailability();
    }

    QStringList m_opened;
    QList<int> m_rows;
    // How often the dispatcher asked to end the program; the process itself goes on.
    int m_ended = 0;
};

TEST_F(Dispatcher, AMenuItemOpensWithTheRightAndNotWithout)
{
    registerTestScreen(QStringLiteral("TfrmListaContasPagar"));
    QAction* item = m_menu->menuAction(3004);   // Financeiro > Contas a Pagar
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().remove(QLatin1Char('&')), QStringLiteral("Contas a Pagar"));
    ASSERT_TRUE(item->isEnabled());

    profile(QStringLiteral("001"), {QStringLiteral("WJXListaPagarAcessar")});
    logIn(QStringLiteral("001"));
    item->trigger();
    EXPECT_EQ(m_opened, QStringList{QStringLiteral("TfrmListaContasPagar")});
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_EQ(auditRows(QStringLiteral("Solicitação de Acesso a recurso Contas a Pagar")), 1);

    profile(QStringLiteral("002"), {});
    logIn(QStringLiteral("002"));
    // The entry is still enabled for a user without the right: trigger() on a disabled action
    // would do nothing, and no box would appear. The right is checked when the item is chosen.
    item->trigger();
    // Still the one opening of the first user. The refusal shows two boxes, the last with only
    // Cancel, and adds no audit row with this text, so that count stays at 1 too.
    EXPECT_EQ(m_opened.size(), 1);
    EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"),
                                               QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO")}));
    EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
    EXPECT_EQ(auditRows(QStringLiteral("Solicitação de Acesso a recurso Contas a Pagar")), 1);
}

TEST_F(Dispatcher, BuiltScreensOpenModallyAndAreFreed)
{
    profile(QStringLiteral("001"), {QStringLiteral("WJXSistemaAcessarLogErros")});
    logIn(QStringLiteral("001"));
    QStringList seen;
    closeActiveModalSoon(seen);
    m_menu->menuAction(98)->trigger();   // Sistema > Log de Erros
    EXPECT_EQ(seen, QStringList{QStringLiteral("TfrmListaLogError")});
    // No events are processed between the closing and this check, so the screen must already be
    // gone when trigger() returns, not merely be waiting for a deferred delete.
    EXPECT_TRUE(m_menu->findChildren<TfrmListaLogError*>().isEmpty());

    // the system log without its right: the check's box only
    m_menu->menuAction(101)->trigger();
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !")});

    // the about box needs no right
    responder->clear();
    closeActiveModalSoon(seen);
    m_menu->menuAction(99004)->trigger();
    EXPECT_EQ(seen.last(), QStringLiteral("TAboutMarlune"));
    EXPECT_EQ(m_menu->menuAction(99004)->text().remove(QLatin1Char('&')), QStringLiteral("Sobre o Quorvel Marlune"));
}

TEST_F(Dispatcher, CustomerRegisterOpensFromItsEntryWithItsRight)
{
    QAction* item = m_menu->menuAction(2001);   // Cadastros > Clientes
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    profile(QStringLiteral("001"), {QStringLiteral("WJXClienteAcessar")});
    logIn(QStringLiteral("001"));
    QStringList seen;
    closeActiveModalSoon(seen);
    item->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("TfrmClienteVAREJO")});
    EXPECT_TRUE(m_menu->findChildren<QDialog*>().isEmpty());

    profile(QStringLiteral("002"), {});
    logIn(QStringLiteral("002"));
    // No closing timer is set here because no screen may open. `seen` therefore keeps the single
    // entry of the first user.
    item->trigger();
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(responder->texts().first(), QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !"));

    // customer-form type 1 opens the reduced register from the same entry
    setParameter(QStringLiteral("WJXClienteTipoCadastro"), 1);
    logIn(QStringLiteral("001"));
    closeActiveModalSoon(seen);
    // The same entry opened the full register above, so the parameter has to be read at each
    // opening and not once when the menu is built.
    item->trigger();
    EXPECT_EQ(seen.last(), QStringLiteral("TfrmClienteTDM"));
}

TEST_F(Dispatcher, EntriesOfScreensNotInTheProgramAreDisabled)
{
    // a menu whose program registers no screen: the entries of screens are
    // disabled and their numbers open nothing
    {
        // A second menu with a dispatcher of its own, on which RegisterBuiltScreens is not called;
        // the fixture's menu keeps its screens.
        TfrmMenu bare(nucleo(), *m_log);
        bare.refreshAvailability();
        for (int tag : {106, 1201})
            EXPECT_FALSE(bare.menuAction(tag)->isEnabled()) << tag;
        // Profile 000 opens screens in these tests without being granted a right, so a missing
        // right cannot be what keeps these numbers from opening.
        logIn(QStringLiteral("000"));
        for (int n : {106, 1201})
            bare.dispatcher().Abre_Tela(n);
        // A number without a screen is passed over silently: no box for the user and no row in the
        // log.
        EXPECT_TRUE(responder->shown().isEmpty());
        EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem")).toInt(), 0);
    }
    for (int tag : {3002, 3003, 3006, 3007, 200505})
        EXPECT_TRUE(m_menu->menuAction(tag)->isEnabled()) << tag;
    // Among these are entries that start other programs, such as 4001 and 102. They stay enabled
    // even when the program's file is absent; the user is told so on choosing them.
    for (int tag : {98, 101, 99001, 99002, 99003, 99004, 99005, 4001, 4004, 102, 1005})
        EXPECT_TRUE(m_menu->menuAction(tag)->isEnabled()) << tag;
    // These are hidden altogether, not shown greyed like the entries of missing screens.
    for (int tag : {4002, 4003, 4005})
        EXPECT_FALSE(m_menu->menuAction(tag)->isVisible()) << tag;
    // a disabled entry's number opens nothing, and neither do 50 and 52
    logIn(QStringLiteral("000"));
    for (int n : {50, 52})
        d().Abre_Tela(n);
    EXPECT_TRUE(responder->shown().isEmpty());
    // The whole table is counted, which works only because nothing before this point in the test
    // opens a screen.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem")).toInt(), 0);
    int enabledButtons = 0;
    for (QToolButton* b : m_menu->pictureButtons())
        enabledButtons += b->isEnabled() ? 1 : 0;
    // Clientes, Estabelecimentos, Fabricantes, Usuários, Dados, Produtos, Compras, Pagar, Receber, Caixa, Resumo de Vendas,
    // Rank Vendedores, Rank Produtos, Logoff and the two "Sair"
    EXPECT_EQ(enabledButtons, 16);
}

TEST_F(Dispatcher, CampaignAndCommissionScreensOpenFromTheirEntries)
{
    logIn(QStringLiteral("000"));
    QStringList seen;
    for (int n : {2006, 40, 41, 64, 104}) {
        // Set anew in each round, as one timer closes one screen. Without it the modal screen
        // would stay open and the loop would stop there.
        closeActiveModalSoon(seen);
        d().Abre_Tela(n);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("campaignsui::TfrmListaCampanhas"), QStringLiteral("commissionsui::TfrmDlgComissao"),
                                 QStringLiteral("commissionsui::TfrmDlgComissaoExecutor"),
                                 QStringLiteral("commissionsui::TfrmdlgComissaoEntregas"),
                                 QStringLiteral("commissionsui::TfrmDlgComissaoCobrador")}));
}

TEST_F(Dispatcher, FinanceScreensOpenFromTheirEntries)
{
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("LOJA UM")}});
    logIn(QStringLiteral("000"));
    QStringList seen;
    for (int n : {63, 62, 66, 10}) {
        closeActiveModalSoon(seen);
        d().Abre_Tela(n);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TfrmListaPlanoContas"), QStringLiteral("TfrmListaMovHistorico"), QStringLiteral("TfrmDRE"),
                                 QStringLiteral("TfrmConciliarDinheiro")}));
    // the cash book is a list of its own, brought forward when asked again
    d().Abre_Tela(86);
    // This list is not modal: Abre_Tela returns while it is open, so no closing timer is needed
    // and the dispatcher can be asked for the instance.
    QWidget* list = d().singleList(86);
    ASSERT_TRUE(list);
    EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), QStringLiteral("TFrmListaMovCaixaEmpresa"));
    d().Abre_Tela(86);
    EXPECT_EQ(d().singleList(86), list);
    list->close();
    // Closing only posts the list's deletion. The test runs no event loop that would carry it out,
    // so the deferred deletes are sent by hand before the instance is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d().singleList(86), nullptr);
}

TEST_F(Dispatcher, SingleListsAreBroughtForwardAndProductsNeedACompany)
{
    int created = 0;
    for (const QString& cls : {QStringLiteral("TfrmListaNotasdeVenda"), QStringLiteral("TfrmListaProdutos")})
        d().registerScreen(cls, [&created](QWidget*, const menu::ScreenRow&) {
            // Counts the windows made, which tells bringing a list forward (the count stays) from
            // opening a second one (it grows).
            ++created;
            return new QWidget;
        });
    logIn(QStringLiteral("000"));
    d().Abre_Tela(55);
    QWidget* first = d().singleList(55);
    ASSERT_TRUE(first);
    d().Abre_Tela(55);
    EXPECT_EQ(d().singleList(55), first);
    EXPECT_EQ(created, 1);

    // With no company in the database the request ends in the message and the factory is not
    // called, so the count stays at 1. After the row is inserted the same number opens the list
    // and the count becomes 2: the check is made on each request.
    d().Abre_Tela(1005);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(responder->lastText(), QStringLiteral("ATENÇÃO\r\n\r\nANTES DE CADASTRAR PRODUTOS SERÁ NECESSÁRIO CADASTRAR PELO "
                                                    "MENOS UMA EMPRESA NO SISTEMA"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("LOJA UM")}});
    d().Abre_Tela(1005);
    EXPECT_EQ(created, 2);
    ASSERT_TRUE(d().singleList(1005));
    // closing frees the list and clears its instance
    d().singleList(55)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(d().singleList(55), nullptr);
    delete d().singleList(1005);
}

TEST_F(Dispatcher, ThePurchaseOrdersSizeGridShowsTheSizeGradeRegister)
{
    logIn(QStringLiteral("000"));
    const menu::ScreenRow row{};
    // The window has the menu as its owner and is held by the pointer as well. That is no double
    // delete: the pointer goes first, at the end of the test, and a destroyed widget takes itself
    // off its parent's children.
    std::unique_ptr<QWidget> w(d().factory(QStringLiteral("TfrmListaPedidosCompra"))(m_menu.get(), row));
    auto* list = qobject_cast<TfrmListaPedidosCompra*>(w.get());
    ASSERT_NE(list, nullptr);
    // The factory has to fill this hook in; the list calls it to show the size grades, and calling
    // an empty std::function would throw.
    ASSERT_TRUE(bool(list->showSizeGrades));
    QStringList seen;
    closeActiveModalSoon(seen);
    list->showSizeGrades(list);
    EXPECT_EQ(seen, QStringList{QStringLiteral("TfrmGradesdeProdutos")});
    EXPECT_TRUE(bool(d().factory(QStringLiteral("TfrmGradesdeProdutos"))));
}

TEST_F(Dispatcher, StockSearchScreenFollowsItsParameter)
{
    for (const QString& cls : {QStringLiteral("TfrmPesquisa"), QStringLiteral("TfrmPesquisaSuper"), QStringLiteral("TfrmPesquisaParcial"),
                               QStringLiteral("TfrmPesquisaPecas")})
        registerTestScreen(cls);
    logIn(QStringLiteral("000"));
    // The parameter is changed between openings of the same number, so each must read it afresh.
    // Three values leave two names in m_opened: one of them opens none of the four screens
    // registered above.
    for (int kind : {1, 4, 3}) {
        setParameter(QStringLiteral("tipoPesquisaProduto"), kind);
        d().Abre_Tela(1101);
    }
    EXPECT_EQ(m_opened, (QStringList{QStringLiteral("TfrmPesquisaSuper"), QStringLiteral("TfrmPesquisaPecas")}));
}

TEST_F(Dispatcher, ProgramsStartFromTheProgramFolder)
{
    logIn(QStringLiteral("000"));
    // The program files are not in the folder yet, so each number answers with its own message and
    // m_started stays empty.
    d().Abre_Tela(46);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Módulo de Movimentação de Dados não Localizado."));
    d().Abre_Tela(99);
    EXPECT_EQ(responder->lastText(), QStringLiteral("O módulo do SPED Fiscal não localizado na pasta do sistema"));
    d().Abre_Tela(102);
    EXPECT_EQ(responder->lastText(), QStringLiteral("HelpWJX não Localizado."));
    d().Abre_Tela(73);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Módulo de Atendimento não Localizado."));
    d().Abre_Tela(74);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Módulo de ECF não Localizado."));
    d().Abre_Tela(4001);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Módulo de NF-e não Localizado."));
    EXPECT_TRUE(m_started.isEmpty());

    d().Abre_Tela(3008);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Módulo de Boletos não Localizado."));
    EXPECT_TRUE(m_started.isEmpty());

    for (const char* name : {"transdal", "livrofix", "clivora", "pontalvo", "notarex", "cobrix"}) {
        // Empty files are enough: the dispatcher looks for the file, and the start itself goes to
        // the recording hook, so nothing is run.
        QFile f(QDir(folder()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set before the openings, because the path of config.ini is handed on to each program
    // started.
    apppaths::setConfigOverride(QDir(folder()).filePath(QStringLiteral("config.ini")));
    d().Abre_Tela(46);
    d().Abre_Tela(99);
    d().Abre_Tela(73);
    d().Abre_Tela(74);
    // Fiscal > NFe starts the NF-e issuer
    m_menu->menuAction(4001)->trigger();
    // Financeiro > Boletos starts the slip program
    m_menu->menuAction(3008)->trigger();
    const QString args = QStringLiteral(" --config ") + QDir(folder()).filePath(QStringLiteral("config.ini"));
    // In the order of the openings: 46, 99, 73, 74, then the entries 4001 and 3008. With the
    // folder /tmp/x the first line is "/tmp/x/transdal --config /tmp/x/config.ini".
    EXPECT_EQ(m_started, (QStringList{QDir(folder()).filePath(QStringLiteral("transdal")) + args,
                                      QDir(folder()).filePath(QStringLiteral("livrofix")) + args,
                                      QDir(folder()).filePath(QStringLiteral("clivora")) + args,
                                      QDir(folder()).filePath(QStringLiteral("pontalvo")) + args,
                                      QDir(folder()).filePath(QStringLiteral("notarex")) + args,
                                      QDir(folder()).filePath(QStringLiteral("cobrix")) + args}));

    // log-off starts a fresh copy and ends this one
    m_started.clear();
    d().Abre_Tela(72);
    EXPECT_EQ(m_started, QStringList{QDir(folder()).filePath(QStringLiteral("marlune")) + args});
    EXPECT_EQ(m_ended, 1);
    // The override is not part of the fixture and would otherwise still hold in the tests that run
    // after this one in the same process.
    apppaths::setConfigOverride(QString());
}

TEST_F(Dispatcher, ClosingAsksFirst)
{
    m_menu->show();
    // The answer is set beforehand, since the question is asked and answered inside close(). A
    // "no" refuses the close event, which makes close() return false and leaves the menu open for
    // the second try.
    responder->no();
    EXPECT_FALSE(m_menu->close());
    EXPECT_EQ(responder->lastText(), QStringLiteral("Deseja Realmente Sair do Sistema ?"));
    responder->yes();
    EXPECT_TRUE(m_menu->close());
}
