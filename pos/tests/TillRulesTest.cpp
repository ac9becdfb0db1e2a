// The till's parameters, configuration file, core extras and cash-day check.

#include "core/IniFile.h"
#include "core/access/LoginSession.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/sales/TdtmVenda.h"
#include "pos/CashDayCheck.h"
#include "pos/SaleFlowSupport.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillParameters.h"
#include "pos/TillSettings.h"
#include "pos/tests/TillTestSupport.h"

#include <QFile>
#include <QSqlRecord>
#include <QThread>
#include <QTemporaryDir>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using TillParameterRow = TillTest;

TEST_F(TillParameterRow, AFreshWorkstationGetsTheFunctionKeysOneToTwelve)
{
    sql(QStringLiteral("delete from tbParametroSistema"));
    tillcore::EnsureParameterRow(nucleo());
    ASSERT_EQ(count(QStringLiteral("tbParametroSistema")), 1);
    TillParameters p(nucleo());
    for (int key = 1; key <= 12; ++key)
        EXPECT_EQ(p.GetCaixaF(key), key) << key;
    EXPECT_EQ(p.GetCaixaF(13), 0);
    // a key left empty does nothing; the defaults are not put back over a kept map
    setParameter(QStringLiteral("caixaF7"), QVariant(QMetaType::fromType<int>()));
    tillcore::EnsureParameterRow(nucleo());
    EXPECT_EQ(p.GetCaixaF(7), 0);
}

TEST_F(TillParameterRow, AFreshWorkstationReadsTheTillDefaults)
{
    sql(QStringLiteral("delete from tbParametroSistema"));
    tillcore::EnsureParameterRow(nucleo());
    TillParameters p(nucleo());
    struct Flag {
        const char* column;
        std::function<bool()> read;
        bool expected;
    };
    const Flag flags[] = {
        {"PerguntaImpCNFnoCaixa", [&] { return p.GetPerguntaImpCNFnoCaixa(); }, true},
        {"pedirComfirmacaoImprimir", [&] { return p.GetPedirComfirmacaoImprimir(); }, true},
        {"pedirSenhaVisualizacaoVendas", [&] { return p.GetPedirSenhaVisualizacaoVendas(); }, true},
        {"abriGaveta", [&] { return p.GetAbriGaveta(); }, false},
        {"emiteCupomNaoFiscal", [&] { return p.GetEmiteCupomNaoFiscal(); }, false},
        {"ObrigarSaidaTroca", [&] { return p.GetObrigarSaidaTroca(); }, false},
    };
    for (const Flag& f : flags)
        EXPECT_EQ(f.read(), f.expected) << f.column;
    EXPECT_EQ(value(QStringLiteral("select pesquisaCliente from tbParametroSistema")).toInt(), 1);
    EXPECT_EQ(p.GetECFValorMaximoporItem(), Money::fromUnits(999999));
    EXPECT_EQ(p.GetGeralDescontoValorMaximo(), Money());
    EXPECT_EQ(p.GetGeralBalancaModelo(), 0);
    EXPECT_EQ(p.GetGeralEtiquetaPortaImpressora(), QString());
}

TEST_F(TillParameterRow, EveryColumnReadsAsItsKind)
{
    TillParameters p(nucleo());
    // every getter reaches an existing column: stored values come back,
    // NULL reads nothing
    sql(QStringLiteral("update tbParametroSistema set abriGaveta = 1, PerguntaImpCNFnoCaixa = null, ECFValorMaximoporItem = ?, "
                       "checkoutModeloImpNFBematech = ' MP 20 CI ', GeralBalancaModelo = 4, DiasPendentes = null, pesquisaCliente = 1"),
        {Money::fromUnits(999999).toDb()});
    EXPECT_TRUE(p.GetAbriGaveta());
    EXPECT_FALSE(p.GetPerguntaImpCNFnoCaixa());
    EXPECT_EQ(p.GetECFValorMaximoporItem(), Money::fromUnits(999999));
    EXPECT_EQ(p.GetCheckoutModeloImpNFBematech(), QStringLiteral("MP 20 CI"));
    EXPECT_EQ(p.GetGeralBalancaModelo(), 4);
    EXPECT_EQ(p.GetDiasPendentes(), 0);
    EXPECT_EQ(p.GetPesquisaCliente(), 0);   // only 3 and 4 count
    setParameter(QStringLiteral("pesquisaCliente"), 4);
    EXPECT_EQ(p.GetPesquisaCliente(), 4);
#define TILL_READ(col, Name) (void)p.Get##Name();
    TILL_BOOL_COLUMNS(TILL_READ)
    TILL_INT_COLUMNS(TILL_READ)
    TILL_TEXT_COLUMNS(TILL_READ)
    TILL_MONEY_COLUMNS(TILL_READ)
#undef TILL_READ
    EXPECT_EQ(p.GetUsarTLS1_2(), 0);

    struct Case {
        QVariant stored;
        int qrVersion;
    } cases[] = {{0, 0}, {2, 2}, {3, 1}, {QVariant(QMetaType::fromType<int>()), 0}};
    for (const Case& c : cases) {
        setParameter(QStringLiteral("VersaoQrCodeNFCe"), c.stored);
        EXPECT_EQ(p.GetVersaoQrCodeNFCe(), c.qrVersion) << c.stored.toString().toStdString();
    }
    setParameter(QStringLiteral("UsarTLS1_2"), 1);
    EXPECT_EQ(p.GetUsarTLS1_2(), 5);
    setParameter(QStringLiteral("checkoutModeloImpNFBematech"), QStringLiteral("MP 4200 TH"));
    EXPECT_EQ(p.GetBematechPrinterModelCode(), 7);

    // a workstation without a row reads nothing
    sql(QStringLiteral("delete from tbParametroSistema"));
    EXPECT_FALSE(p.GetAbriGaveta());
    EXPECT_EQ(p.GetECFValorMaximoporItem(), Money());
    EXPECT_EQ(p.GetCheckoutModeloImpNFBematech(), QString());
    EXPECT_EQ(p.GetCaixaF(1), 0);
}

TEST(TillParameterTables, PrinterModelsAndFunctionNames)
{
    struct Case {
        const char* model;
        int code;
    } cases[] = {{"MP 20 CI", 1}, {"MP 20 MI", 1}, {"MP 20 TH", 0}, {"MP 2100 TH", 0}, {"MP 2500 TH", 8},
                 {"MP 4000 TH", 5}, {"MP 4200 TH", 7}, {"STAR", 99}, {"mp 2500 th", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TillParameters::BematechPrinterModelCode(QString::fromUtf8(c.model)), c.code) << c.model;

    EXPECT_EQ(TillParameters::FillFunctionNames().size(), 43);
    EXPECT_EQ(TillParameters::GetFunctionName(0), QStringLiteral("DESATIVADO"));
    EXPECT_EQ(TillParameters::GetFunctionName(16), QStringLiteral("ABRIR OPERADOR CAIXA"));
    EXPECT_EQ(TillParameters::GetFunctionName(42), QStringLiteral("MUDAR FORMA DE EMISSÃO DE NFCE"));
    EXPECT_EQ(TillParameters::GetFunctionName(43), QString());
}

TEST_F(TillParameterRow, PendingSaleNotesOfTheStoreAndRegister)
{
    auto note = [this](const QString& number, int status, int cupom, int cancelled, const QString& till) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Dtanfi"), today()}, {QStringLiteral("Status"), status},
                                             {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("CodCaixa"), till}});
    };
    note(QStringLiteral("000000001"), 1, 0, 0, QStringLiteral("01"));   // pending
    note(QStringLiteral("000000002"), 1, 1, 0, QStringLiteral("01"));   // issued
    note(QStringLiteral("000000003"), 1, 0, 1, QStringLiteral("01"));   // cancelled
    note(QStringLiteral("000000004"), 1, 0, 0, QStringLiteral("02"));   // another till
    EXPECT_EQ(TillParameters(nucleo()).CountPendingSaleNotes(QStringLiteral("01"), QStringLiteral("01")), 1);

    // the shift's pending count needs an open shift
    EXPECT_EQ(tillcore::CountPendingNotesInPeriod(nucleo(), QStringLiteral("01"), QStringLiteral("01"), today().addDays(1), today()), 0);
    EXPECT_EQ(responder->lastText(), tillcore::kClosedMovementText);
    openShiftRow(QStringLiteral("00001"), today());
    EXPECT_EQ(tillcore::CountPendingNotesInPeriod(nucleo(), QStringLiteral("01"), QStringLiteral("01"), today().addDays(1), today()), 1);
}

TEST(TillConfiguration, WithoutAFileEveryKeyTakesItsDefault)
{
    QTemporaryDir dir;
    TillSettings s;
    s.autoSeconds = 99;
    s.printerPort = QStringLiteral("9");
    tillconfig::ReadTillKeys(IniFile(dir.filePath(QStringLiteral("config.ini"))), s);
    tillconfig::ReadMfeKeys(IniFile(dir.filePath(QStringLiteral("config.ini"))), s);
    EXPECT_EQ(s.autoSeconds, 10);
    EXPECT_EQ(s.printerPort, QStringLiteral("1"));
    EXPECT_EQ(s.itemDelaySeconds, 2);
    EXPECT_FALSE(s.deliveryPlaceRequired);
    EXPECT_EQ(s.mode, QStringLiteral("CHECKOUT"));
    EXPECT_EQ(s.printerId, QStringLiteral("NULO"));
    EXPECT_EQ(std::tuple(s.red, s.green, s.blue), std::tuple(6, 16, 66));
    EXPECT_TRUE(s.askPassword);
    EXPECT_FALSE(s.wholesale);
    EXPECT_EQ(s.mfeMonitorInput, QStringLiteral("C:\\Monitor\\ENT.TXT"));
    EXPECT_EQ(s.mfeIntegratorOutput, QStringLiteral("C:\\Integrador\\Output\\"));
    EXPECT_EQ(s.shRazaoSocial, QString());
    EXPECT_EQ(s.shNomeAplicativo, QStringLiteral("PONTALVO"));
    EXPECT_EQ(s.shVersaoAplicativo, QStringLiteral(QUORVEL_VERSION));
}

TEST(TillConfiguration, KeysAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[caixa]\nTEMPO=abc\nCODIGORED=300\nCODIGOGREEN=7\nPORTAECF=3\n"
            "[Marlune]\nATACADO=sim\n[PREVENDA]\nPEDESENHA=NAO\n[CUPOM]\nDELAY=5\n[Orcamento]\nDefinirLocalEntregaObrigatorio=1\n"
            "[SoftwareHouse]\nRazaoSocial= QUORVEL SISTEMAS LTDA \nIE=123.456\nVersaoAplicativo=2.1\nLinha1=SUPORTE 0800\n");
    f.close();
    TillSettings s;
    tillconfig::ReadTillKeys(IniFile(path), s);
    EXPECT_EQ(s.autoSeconds, 10);       // not a number
    EXPECT_EQ(s.red, 44);               // only the low eight bits
    EXPECT_EQ(s.green, 7);
    EXPECT_EQ(s.printerPort, QStringLiteral("3"));
    EXPECT_FALSE(s.wholesale);          // only "SIM" is true
    EXPECT_FALSE(s.askPassword);
    EXPECT_EQ(s.itemDelaySeconds, 5);
    EXPECT_TRUE(s.deliveryPlaceRequired);
    EXPECT_EQ(s.shRazaoSocial, QStringLiteral("QUORVEL SISTEMAS LTDA"));
    EXPECT_EQ(s.shIE, QStringLiteral("123.456"));
    EXPECT_EQ(s.shVersaoAplicativo, QStringLiteral("2.1"));
    EXPECT_EQ(s.shNomeAplicativo, QStringLiteral("PONTALVO"));
    EXPECT_EQ(s.shLinha1, QStringLiteral("SUPORTE 0800"));
}

TEST_F(TillParameterRow, TheConfigurationLoaderNamesTheSystemAndKeepsTheWorkstationValues)
{
    login::session().systemName = QStringLiteral("WJX");
    TillSettings s;
    tillconfig::LoadTillSettings(s, &nucleo());
    EXPECT_EQ(login::session().systemName, QStringLiteral("CAIXA"));
    EXPECT_EQ(s.registerCode, QStringLiteral("01"));
    EXPECT_EQ(s.autoSeconds, 10);
    login::session().systemName = QStringLiteral("WJX");
}

using TillCoreExtras = TillTest;

TEST_F(TillCoreExtras, OpenShiftFieldsAndEmployeeAndCustomer)
{
    EXPECT_EQ(tillcore::GetOpenCashierSessionCode(nucleo(), QStringLiteral("0001"), QStringLiteral("01")), QString());
    EXPECT_EQ(tillcore::GetOpenShiftField(nucleo(), 10, QStringLiteral("0001"), QStringLiteral("01")), QString());
    openShiftRow(QStringLiteral("00001"), today());
    EXPECT_EQ(tillcore::GetOpenCashierSessionCode(nucleo(), QStringLiteral("0001"), QStringLiteral("01")), QStringLiteral("00001"));
    EXPECT_EQ(tillcore::GetOpenShiftField(nucleo(), 1, QStringLiteral("0001"), QStringLiteral("01")), QStringLiteral("00001"));
    EXPECT_EQ(tillcore::GetOpenShiftField(nucleo(), 2, QStringLiteral("0001"), QStringLiteral("01")),
              today().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(tillcore::GetOpenShiftField(nucleo(), 10, QStringLiteral("0001"), QStringLiteral("01")), QStringLiteral("ANA"));
    EXPECT_EQ(tillcore::GetOpenShiftField(nucleo(), 12, QStringLiteral("0001"), QStringLiteral("01"), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(tillcore::GetEmployeeShortName(nucleo(), QStringLiteral("00002")), QStringLiteral("BETO"));
    EXPECT_EQ(tillcore::GetEmployeeShortName(nucleo(), QStringLiteral("0' or '1'='1")), QString());

    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("000001")}, {QStringLiteral("tipcli"), 0},
                                            {QStringLiteral("CPF"), QStringLiteral("52998224725")}});
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("000002")}, {QStringLiteral("tipcli"), 1},
                                            {QStringLiteral("CGC"), QStringLiteral("11222333000181")}});
    EXPECT_EQ(tillcore::GetCustomerDocument(nucleo(), QStringLiteral("000001")), QStringLiteral("52998224725"));
    EXPECT_EQ(tillcore::GetCustomerDocument(nucleo(), QStringLiteral("000002")), QStringLiteral("11222333000181"));
    EXPECT_EQ(tillcore::GetCustomerDocument(nucleo(), QStringLiteral("999999")), QString());
    EXPECT_EQ(tillcore::GetServerTimeText(nucleo()).size(), 8);
}

TEST_F(TillCoreExtras, AReturnedAmountIsSharedOverTheInstalmentsWithTheRestOnTheLast)
{
    insertRow(QStringLiteral("tbContas00"), {{QStringLiteral("idxcr0"), 1}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                             {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcli"), QStringLiteral("000001")},
                                             {QStringLiteral("NumLote"), QStringLiteral("000000123")}, {QStringLiteral("dtEmissao"), today()}});
    for (int parcel = 1; parcel <= 3; ++parcel)
        insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), parcel}, {QStringLiteral("Numtit"), QStringLiteral("T1")},
                                                 {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("NumParc"), QString::number(parcel)},
                                                 {QStringLiteral("Valor"), Money::fromUnits(50).toDb()}});
    tillcore::RegisterReturnCredit(nucleo(), nucleo().conexao().GetAdoConnection(), QStringLiteral("0001"), QStringLiteral("000001"), Money::fromUnits(100), today(),
                                   QStringLiteral("000000123"));
    const Money expected[] = {Money::fromRaw(166667), Money::fromRaw(166667), Money::fromRaw(166666)};
    for (int parcel = 1; parcel <= 3; ++parcel)
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Valor from tbContas01 where idxcr1 = ?"), {parcel})), expected[parcel - 1])
            << parcel;
    // another sale's number changes nothing
    tillcore::RegisterReturnCredit(nucleo(), nucleo().conexao().GetAdoConnection(), QStringLiteral("0001"), QStringLiteral("000001"), Money::fromUnits(100), today(),
                                   QStringLiteral("000000999"));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Valor from tbContas01 where idxcr1 = 1"))), expected[0]);
}

TEST_F(TillCoreExtras, PendingNfceOfTheCompanyAndTill)
{
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcgc"), QStringLiteral("11222333000181")}});
    struct Row {
        const char* issuer;
        const char* till;
        QVariant state;
    } rows[] = {
        {"11222333000181", "01", QStringLiteral("NFC-e VALIDADA")},               // counted
        {"11222333000181", "01", QVariant(QMetaType::fromType<QString>())},       // no state yet: counted
        {"11222333000181", "01", QStringLiteral("Rejeicao: NF-e nao consta na base")},   // counted
        {"11222333000181", "01", QStringLiteral("Autorizado o uso da NF-e")},
        {"11222333000181", "02", QStringLiteral("NFC-e VALIDADA")},
        {"99888777000166", "01", QStringLiteral("NFC-e VALIDADA")},
    };
    int n = 0;
    for (const Row& r : rows)
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("NUMNFCE"), QString::number(++n)}, {QStringLiteral("Doc_Emit"), QString::fromUtf8(r.issuer)},
                                            {QStringLiteral("idCaixa"), QString::fromUtf8(r.till)}, {QStringLiteral("situacao"), r.state},
                                            {QStringLiteral("AMBIENTE"), QStringLiteral("2")}, {QStringLiteral("SERIE"), QStringLiteral("1")}});
    EXPECT_EQ(tillcore::CountPendingNfce(nucleo(), QStringLiteral("0001"), QStringLiteral("01")), 0);
    EXPECT_EQ(responder->lastText(), tillcore::kClosedMovementText);
    openShiftRow(QStringLiteral("00001"), today());
    EXPECT_EQ(tillcore::CountPendingNfce(nucleo(), QStringLiteral("0001"), QStringLiteral("01")), 3);
}

using CashDay = TillTest;

TEST_F(CashDay, TheDateMustBeTheOpenShiftsMovementDate)
{
    const QString todayText = today().toString(QStringLiteral("dd/MM/yyyy"));
    const QString yesterdayText = today().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    CashDayCheck check(nucleo(), QStringLiteral("0001"), QStringLiteral("01"));

    // a shift opened yesterday refuses any date, naming the operator
    openShiftRow(QStringLiteral("00001"), today().addDays(-1));
    EXPECT_FALSE(check.Confirm(yesterdayText, QStringLiteral("10:00:00")));
    ASSERT_FALSE(responder->shown().isEmpty());
    EXPECT_TRUE(responder->shown().first().text.contains(QStringLiteral("DATA MOVIMENTO: ") + yesterdayText
                                                         + QStringLiteral(" - ANA MARIA SOUZA")));
    EXPECT_TRUE(m_clockSets.isEmpty());

    // a shift of today: another date is refused, today's sets the clock
    sql(QStringLiteral("delete from tbLogOperadorCaixa"));
    openShiftRow(QStringLiteral("00001"), today());
    responder->clear();
    EXPECT_FALSE(check.Confirm(yesterdayText, QStringLiteral("10:00:00")));
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("DATA DO MOV. NO SISTEMA   : ") + todayText));
    responder->clear();
    EXPECT_TRUE(check.Confirm(todayText, QStringLiteral("10:11:12")));
    EXPECT_TRUE(responder->shown().isEmpty());
    ASSERT_EQ(m_clockSets.size(), 1);
    EXPECT_EQ(m_clockSets.first(), QDateTime(today(), QTime(10, 11, 12)));
}

TEST_F(TillParameterRow, OpeningTheWorkTablesTakesOverOnlyTheCartsOfGoneSessions)
{
    QSqlDatabase c = nucleo().conexao().GetAdoConnection();
    // a till still running on the terminal, and one that crashed: its row
    // names this process's id with another start (the id came back)
    const QString running = worksessions::Register(c, QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    worksessions::ProcessIdentity crashed = worksessions::ProcessIdentity::current();
    crashed.started += 1;
    const QString gone = worksessions::Register(c, QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"), crashed);
    const QString mine = worksessions::Register(c, QStringLiteral("ECF"), QStringLiteral("01"), QStringLiteral("ECF"));
    EXPECT_NE(running, mine);
    EXPECT_EQ(mine.size(), worksessions::kSessionIdLength);
    EXPECT_TRUE(mine.startsWith(QStringLiteral("ECF")));
    struct Line {
        const char* terminal;
        QString session;
        int item;
    };
    // an older till's session (not registered), the crashed one, the running
    // one, this one, an attendance session and another terminal
    for (const Line& l : {Line{"01", QStringLiteral("ECF05123"), 1}, Line{"01", QStringLiteral("ECF05123"), 2}, Line{"01", gone, 1},
                          Line{"01", running, 1}, Line{"01", mine, 1}, Line{"01", QStringLiteral("ATD00001"), 1},
                          Line{"02", QStringLiteral("ECF05123"), 1}})
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), QString::fromUtf8(l.terminal)}, {QStringLiteral("sessao"), l.session},
                                           {QStringLiteral("item"), l.item}, {QStringLiteral("codprd"), QStringLiteral("000123")},
                                           {QStringLiteral("Finalizando"), 1}});
    Tdm2 carts(nucleo());
    TdtmVenda venda(nucleo());
    ASSERT_TRUE(saleflow::OpenWorkTables(nucleo(), carts, venda, QStringLiteral("01"), mine));
    ASSERT_TRUE(carts.tbOrcaActive());
    QStringList items;
    for (const QSqlRecord& r : carts.tbOrca().rows) {
        EXPECT_EQ(r.value(QStringLiteral("sessao")).toString(), mine);
        items << r.value(QStringLiteral("item")).toString();
    }
    // the gone sessions' lines come after this session's own, in order
    EXPECT_EQ(items, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("sessao = ? and Finalizando = 1"), {mine}), 1);
    // the running till keeps its cart, and so do the attendance program and the other terminal
    for (const QString& s : {running, QStringLiteral("ATD00001")})
        EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("terminal = '01' and sessao = ?"), {s}), 1) << s.toStdString();
    EXPECT_EQ(count(QStringLiteral("Orc2"), QStringLiteral("terminal = '02'")), 1);
    // the gone session is no longer registered; the running ones are
    EXPECT_FALSE(worksessions::IsRunning(c, gone));
    EXPECT_EQ(count(QStringLiteral("tbSessaoTerminal"), QStringLiteral("Sessao = ?"), {gone}), 0);
    EXPECT_TRUE(worksessions::IsRunning(c, running));
    // only a running session's finalisation holds the terminal
    EXPECT_TRUE(venda.IsTerminalFinalising(QStringLiteral("01")));
    venda.SetCartFinalising(QStringLiteral("01"), running, false);
    venda.SetCartFinalising(QStringLiteral("01"), mine, false);
    EXPECT_FALSE(venda.IsTerminalFinalising(QStringLiteral("01")));
    worksessions::Unregister(c, running);
    EXPECT_FALSE(worksessions::IsRunning(c, running));
    EXPECT_FALSE(nucleo().TerminationRequested());
}

// A till killed a moment ago stays a zombie until its parent reaps it: its
// session is gone for the restart that looks at it in that moment.
TEST(WorkSessionLiveness, AZombieProcessIsNotRunning)
{
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(gate[1]);
        char c;
        [[maybe_unused]] const ssize_t n = ::read(gate[0], &c, 1);
        ::_exit(0);
    }
    ::close(gate[0]);
    worksessions::ProcessIdentity identity = worksessions::ProcessIdentity::current();
    identity.pid = child;
    identity.started = 0;
    EXPECT_TRUE(identity.running());
    ::close(gate[1]);
    // the child ends and is left unreaped
    auto state = [child] {
        QFile f(QStringLiteral("/proc/%1/stat").arg(child));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QString line = QString::fromLatin1(f.readLine());
        return line.mid(line.lastIndexOf(u')') + 2, 1);
    };
    for (int i = 0; i < 200 && state() != u"Z"; ++i)
        QThread::msleep(10);
    ASSERT_EQ(state(), QStringLiteral("Z"));
    EXPECT_FALSE(identity.running());
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(identity.running());
}
