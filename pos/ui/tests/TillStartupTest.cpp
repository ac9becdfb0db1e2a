// The till from its start: connection, parameter row, the supervisor's
// login, the shift opening with its float, the opening date and the sale
// screen; then the closing of the shift from its function key.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Db.h"
#include "core/Tconexao.h"
#include "core/access/LoginHost.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/Tparametro.h"
#include "pos/TillCart.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"
#include "pos/TillFiscal.h"
#include "pos/TillSettings.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/SaleScreenDialogs.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmOrcamento.h"
#include "dfe/nfce/ui/TfrmListaNFCe.h"
#include "schema/procedures/Procedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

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
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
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

    // Answers the modal dialogs of the start-up as a cashier would.
    void driveDialogs(const QString& saveTo)
    {
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this, saveTo] {
            QWidget* modal = QApplication::activeModalWidget();
            auto save = [&](QWidget* w, const char* name) {
                if (!saveTo.isEmpty())
                    w->grab().save(QDir(saveTo).filePath(QString::fromUtf8(name)));
            };
            if (auto* login = qobject_cast<TfrmLogin*>(modal)) {
                m_seen << QStringLiteral("login");
                login->txtnome->setText(firstadmin::kUserName);
                login->txtsenha->setText(m_password);
                login->cmdOK->click();
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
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

    // The till started and its sale screen shown, with two products in the
    // store's stock (000123 at 10,50 and 001234 at 10,00) and the printer's
    // rate T18; null (with the failure) when the screen did not open.
    TfrmOrcamento* startSelling();

    QString m_password;
    tillcore::ClockSetter m_previousClock;
    QList<QDateTime> m_clockSets;
    std::unique_ptr<TillLoginHost> m_host;
    std::unique_ptr<PontalvoStartup> m_startup;
    QTimer m_driver;
    QStringList m_seen;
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
    EXPECT_TRUE(nucleo().TerminationRequested());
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
    EXPECT_EQ(fiscal.printer().stateFile(), QDir(folder()).filePath(QStringLiteral("TEMP/ECFSimulado.json")));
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
    db::exec(db::connection(Tconexao::localConnectionName()), QStringLiteral("insert into Aliquota (Aliq, Icms) values ('T18', ?)"),
             {Money::fromUnits(18).toDb()});
    const auto line = fiscal.WorkLine(QStringLiteral("002"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->code, QStringLiteral("000123"));
    EXPECT_EQ(line->rate, QStringLiteral("T18"));
    EXPECT_EQ(line->price, Money::fromCents(350));
    EXPECT_FALSE(fiscal.WorkLine(QStringLiteral("003")));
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
void registerProduct(QSqlDatabase db, const QString& code, const QString& name, Money price, const QString& store)
{
    schema::procedures::call(db, QStringLiteral("Sp_Insert_Produtos_Simples"),
                             {{QStringLiteral("Tipo"), QStringLiteral("C")}, {QStringLiteral("Codlin"), code},
                              {QStringLiteral("Codprd"), code}, {QStringLiteral("Nomlin"), name},
                              {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("Estoque"), QVariant::fromValue(Money::fromUnits(50))},
                              {QStringLiteral("Precovenda"), QVariant::fromValue(price)}, {QStringLiteral("Icms"), QVariant::fromValue(Money::fromUnits(18))},
                              {QStringLiteral("Fracionado"), 1}, {QStringLiteral("Codloj"), store},
                              {QStringLiteral("Terminal"), QStringLiteral("01")}, {QStringLiteral("Computador"), QStringLiteral("PC1")},
                              {QStringLiteral("nmResponsavel"), QStringLiteral("ADM")}, {QStringLiteral("nmAplicativo"), QStringLiteral("MARLUNE")}});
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
    m_startup = std::make_unique<PontalvoStartup>(nucleo());
    if (!m_startup->Run()) {
        ADD_FAILURE() << responder->texts().join(QStringLiteral(" | ")).toStdString();
        return nullptr;
    }
    db::exec(db::connection(Tconexao::localConnectionName()), QStringLiteral("insert into Aliquota (Aliq, Icms) values ('T18', ?)"),
             {Money::fromUnits(18).toDb()});
    TfrmOrcamento* screen = m_startup->screen();
    m_host->setScreen(screen);
    screen->show();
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

    nfceui::TfrmListaNFCe* list = m_startup->nfceList();
    ASSERT_NE(list, nullptr);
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
        list->close();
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
    EXPECT_EQ(m_startup->nfceList(), list);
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
