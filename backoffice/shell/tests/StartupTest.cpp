// The back office's start-up over a complete database: the stops, the
// first start of the day, the warnings and the error handler.

#include "backoffice/general/Pickers.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "backoffice/shell/StartupWarnings.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "core/TDmCaixa.h"
#include "core/Money.h"
#include "core/Tparametro.h"

#include <QFile>

using Startup = ShellTest;

// Each call of startup() builds a new start-up object over the same menu, log module and database,
// with the login and the launching of programs replaced by lambdas that record the call. FormShow
// then runs the whole sequence: true means it reached the end, and after a false stoppedAt() tells
// which check ended it. This first run goes all the way through and does the work due once a day.
TEST_F(Startup, FirstStartOfTheDayTakesTheSnapshotAndUpdatesReceivables)
{
    setParameter(QStringLiteral("copiasCupom"), 2);
    // PrintChoice is one object for the whole program and may hold a number from an earlier test;
    // cleared first, the 2 found after the start can only come from the parameter.
    PrintChoice::instance().copies = 0;
    // One product in store 01, so the snapshot has exactly one row to write.
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QStringLiteral("P1")}, {QStringLiteral("Cod_produto"), QStringLiteral("P1")},
                                        {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Atual"), QVariant::fromValue(Money::fromUnits(4))}});
    ASSERT_TRUE(startup().FormShow()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::None);
    EXPECT_FALSE(nucleo().TerminationRequested());
    EXPECT_EQ(m_logins, 1);
    const ProgramValues& pv = ProgramValues::instance();
    EXPECT_EQ(pv.systemName, QStringLiteral("WJX"));
    EXPECT_EQ(pv.loginPurpose, QStringLiteral("Abertura do Sistema"));
    EXPECT_EQ(pv.openingMode, 1);
    EXPECT_TRUE(pv.runId.startsWith(QStringLiteral("KVB")));
    EXPECT_EQ(pv.textColumns, 40);
    // the documents' copies, program-wide, until a print set-up
    EXPECT_EQ(PrintChoice::instance().copies, 2);
    EXPECT_EQ(m_menu->statusText(2), QStringLiteral(" Loja: 01       B150"));
    EXPECT_NE(errors::ErrorHandler::installed(), nullptr);
    // The list keeps the order of the waits: the stock snapshot is taken before the receivables
    // are updated.
    EXPECT_EQ(responder->waitTexts(), (QStringList{QStringLiteral("GERANDO SALDO DE ESTOQUE..."), QStringLiteral("ATUALIZANDO SALDOS A RECEBER...")}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbInventarioEstoque where codloj = '01'")).toInt(), 1);

    // a second start the same day: no snapshot, no receivable update
    responder->clear();
    // The start-up object is new, so the second run must learn from outside it that the day's work
    // is done. Clearing the responder first leaves only this run's waits to be looked at.
    ASSERT_TRUE(startup().FormShow());
    EXPECT_TRUE(responder->waitTexts().isEmpty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbInventarioEstoque")).toInt(), 1);
}

// The database's version is compared with the program's as text. SetUp stamps the matching text;
// here the numbers are the same and a single missing blank is enough to stop the run.
TEST_F(Startup, ADatabaseOfAnotherVersionStopsAfterTheDataModules)
{
    // one blank less before "( Build"
    stampVersion(QStringLiteral("2019.5.31 ( Build 2500 )"));
    EXPECT_FALSE(startup().FormShow());
    EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::Version);
    EXPECT_TRUE(nucleo().TerminationRequested());
    // The version is checked before the login, so nobody is asked for a password.
    EXPECT_EQ(m_logins, 0);
    // An assertion and not an expectation, because last() must not be called on an empty list.
    ASSERT_FALSE(responder->shown().isEmpty());
    const Prompt& box = responder->shown().last();
    EXPECT_EQ(box.icon, Prompt::Icon::Error);
    EXPECT_EQ(box.buttons, Prompt::Buttons::Cancel);
    EXPECT_EQ(box.text, QStringLiteral("VERSÃO DO APLICATIVO DIVERGENTE DA VERSÃO DO BANCO DE DADOS !\r\n \r\nBANCO DE DADOS: "
                                       "2019.5.31 ( Build 2500 )\r\nAPLICACAÇÃO: 2019.5.31  ( Build 2500 )\r\n \r\n"
                                       "FAVOR ATUALIZE SEUS APLICATIVOS."));
    // the data modules were created first
    EXPECT_EQ(ProgramValues::instance().openingMode, 1);
}

// A damaged SQLite file ends the start-up at the connection, with the box
// naming the file and the way to restore it; not a byte of it is written.
TEST_F(Startup, ADamagedDatabaseFileIsRefusedUntouched)
{
    // The other engine has no database file of its own here to damage, so the test is skipped
    // there.
    if (m_db->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "a fault of an SQLite file";
    // The digest is that of the file already damaged; the comparison at the end therefore shows
    // whether the start-up changed it further.
    const QByteArray before = damageDatabaseFile();
    const QString file = m_db->settings().database;
    EXPECT_FALSE(startup().FormShow());
    EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::Connection);
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_EQ(m_logins, 0);
    ASSERT_FALSE(responder->shown().isEmpty());
    const Prompt& box = responder->shown().last();
    EXPECT_EQ(box.caption, QStringLiteral("3. Erro BD"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("O banco de dados ") + file + QStringLiteral(" está danificado e não foi usado")))
        << box.text.toStdString();
    EXPECT_EQ(testdb::fileDigest(file), before);
}

TEST_F(Startup, AMissingStoreEndsTheRunAndStartsConfigWhenPresent)
{
    // The case without the program has to come first: the file made in the second pass stays in
    // the folder.
    for (bool configPresent : {false, true}) {
        SCOPED_TRACE(configPresent);
        responder->clear();
        // The list of started programs belongs to the fixture and would otherwise carry over from
        // one pass to the next.
        m_started.clear();
        if (configPresent) {
            // The file object lives only in this block, so it is closed and written out before the
            // start-up looks for it. Its content is never run, as the fixture's startProgram only
            // notes the path.
            QFile f(QDir(folder()).filePath(QStringLiteral("config")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
        }
        // The parameter is present but empty, which the start-up treats as no store defined.
        setParameter(QStringLiteral("idEstoqueAcabado"), QString());
        EXPECT_FALSE(startup().FormShow());
        EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::Store);
        EXPECT_EQ(responder->lastText(),
                  QStringLiteral("ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA\r\n\r\nAPLICAÇÃO SERÁ ENCERRADA!!"));
        EXPECT_EQ(m_started.size(), configPresent ? 1 : 0);
        EXPECT_TRUE(responder->waitTexts().isEmpty());   // no snapshot
    }
}

TEST_F(Startup, TheClothingEditionAndARefusedLoginEndTheRun)
{
    // Produto=1 in the settings file selects the other edition, and the run ends before the login
    // is asked.
    writeConfig(QStringLiteral("[Marlune]\nProduto=1\n"));
    EXPECT_FALSE(startup().FormShow());
    EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::Edition);
    EXPECT_EQ(responder->lastText(), QStringLiteral("SISTEMA CONFIGURADO PARA UTILIZAR O APLICATIVO VESTRANE!\r\n \r\nFAVOR UTILIZE APLICATIVO CORRETO."));
    EXPECT_EQ(m_logins, 0);

    // Writing the configuration without that key lets the second run pass the edition check and
    // reach the login.
    writeConfig();
    responder->clear();
    // The login lambda still fills in the user and profile, but answers false.
    m_loginGranted = false;
    EXPECT_FALSE(startup().FormShow());
    EXPECT_EQ(m_startup->stoppedAt(), MarluneStartup::Stop::Login);
    // A refused login ends the run without a box from the start-up, and before any of the day's
    // work.
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_TRUE(responder->waitTexts().isEmpty());
}

TEST_F(Startup, WarningsFollowTheProfilesFlags)
{
    auto m = [](int units) { return QVariant::fromValue(Money::fromUnits(units)); };
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("ROUPAS")}});
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L2")}, {QStringLiteral("Nomlin"), QStringLiteral("*INATIVA")}});
    // The maximum is 0 in each of these rows, and the stock of 1 in P1 lies above it; still no
    // warning about the maximum appears below, though the profile asks for one.
    auto stock = [&](const char* code, const char* line, int atual, int minimo) {
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QString::fromLatin1(code)}, {QStringLiteral("Cod_produto"), QString::fromLatin1(code)},
                                            {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codlin"), QString::fromLatin1(line)},
                                            {QStringLiteral("Atual"), m(atual)}, {QStringLiteral("Minimo"), m(minimo)}, {QStringLiteral("Maximo"), m(0)}});
    };
    stock("P1", "L1", 1, 5);    // below the minimum
    stock("P2", "L1", -1, 0);   // negative
    stock("P3", "L2", 1, 5);    // inactive line: left out
    stock("P4", "L1", 0, 0);    // missing
    // Due three days ago with nothing paid, so the whole 123456 cents are overdue and the text
    // gives them as R$ 1.234,56.
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 1}, {QStringLiteral("Venc"), QDateTime(QDate::currentDate().addDays(-3), QTime(0, 0))},
                                             {QStringLiteral("Vlrtot"), QVariant::fromValue(Money::fromCents(123456))},
                                             {QStringLiteral("Vlrpag"), 0}, {QStringLiteral("Status"), 0}});

    // With no warning right set, the same rows give empty texts, and an empty text shows no box.
    profile(QStringLiteral("001"), {});
    EXPECT_TRUE(startup::StockWarningText(nucleo(), QStringLiteral("001")).isEmpty());
    EXPECT_TRUE(startup::FinanceWarningText(nucleo(), QStringLiteral("001")).isEmpty());
    startup::RunStartupWarnings(nucleo(), QStringLiteral("001"));
    EXPECT_TRUE(responder->shown().isEmpty());

    profile(QStringLiteral("002"), {QStringLiteral("AvisoProdutoEstoqueMinimo"), QStringLiteral("AvisoProdutoEstoqueMaximo"),
                                    QStringLiteral("AvisoProdutoNegativo"), QStringLiteral("AvisoFinanceiroReceberemAtraso"),
                                    QStringLiteral("AvisoFinanceiroPagaremAtraso")});
    // P1 (1 against a minimum of 5) is the one below the minimum; P3 has the same figures but its
    // line's name starts with an asterisk. P2 at -1 is counted as negative only, not also as below
    // its minimum of 0, and P4 at 0 is in neither count.
    EXPECT_EQ(startup::StockWarningText(nucleo(), QStringLiteral("002")),
              QStringLiteral("ATENÇÃO\r\n\r\nEXISTEM 1 PRODUTOS QUE ESTÃO COM ESTOQUE ABAIXO DO MÍNIMO.\r\n"
                             "FAVOR EMITIR LISTAGEM DE ESTOQUE COM ESTES ITENS.\r\n\r\nEXISTEM 1 PRODUTOS QUE ESTÃO COM "
                             "ESTOQUE NEGATIVO.\r\nFAVOR EMITIR LISTAGEM DE ESTOQUE COM ESTES ITENS."));
    // The right for overdue payables is set too, but no payable was inserted, so the text speaks
    // only of receivables.
    EXPECT_EQ(startup::FinanceWarningText(nucleo(), QStringLiteral("002")),
              QStringLiteral("ATENÇÃO\r\n\r\nEXISTEM R$ 1.234,56 EM TÍTULOS A RECEBER QUE ESTÃO ATRASADOS.\r\n"
                             "FAVOR EMITIR LISTAGEM DE CONTAS A RECEBER COM ESTES ITENS."));
    startup::RunStartupWarnings(nucleo(), QStringLiteral("002"));
    // One box for stock and one for finance. None was shown before, and asking for the texts shows
    // nothing by itself.
    EXPECT_EQ(responder->shown().size(), 2);
}

TEST_F(Startup, TheEmptyDateIsClearedFromStockRows)
{
    // 30/12/1899 is day zero of the OLE date count, which is how an empty date looks once stored.
    // The second date in the row is a real one, so clearing must go column by column and not by
    // row.
    insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QStringLiteral("P1")}, {QStringLiteral("Cod_produto"), QStringLiteral("P1")},
                                        {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Dt_ent"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                                        {QStringLiteral("Dt_sai"), QDateTime(QDate(2024, 5, 1), QTime(0, 0))}});
    startup::qry_Ajuste_Inicial(nucleo());
    EXPECT_TRUE(value(QStringLiteral("select Dt_ent from Estoq")).isNull());
    EXPECT_FALSE(value(QStringLiteral("select Dt_sai from Estoq")).isNull());
}

TEST_F(Startup, ErrorsAreLoggedAndShownAndALostConnectionIsReconnected)
{
    logIn(QStringLiteral("000"), QStringLiteral("JOSE"));
    ProgramValues::instance().systemName = QStringLiteral("WJX");
    // The handler is called directly and not installed, so the test reaches its decisions without
    // an error passing through the application.
    errors::ErrorHandler h(nucleo(), *m_log);
    int reconnects = 0;
    bool reconnectWorks = true;
    h.reconnect = [&] {
        ++reconnects;
        return reconnectWorks;
    };
    const auto errorRows = [&] { return value(QStringLiteral("select count(*) from tbLogError")).toInt(); };

    // A lost connection that comes back leaves no trace: neither a log row nor a box.
    h.Register_Log_Error({QStringLiteral("Connection failure"), 0});
    EXPECT_EQ(reconnects, 1);
    EXPECT_EQ(errorRows(), 0);
    EXPECT_TRUE(responder->shown().isEmpty());

    reconnectWorks = false;
    // When reconnecting fails, the same message is treated as an ordinary error, logged and shown.
    h.Register_Log_Error({QStringLiteral("Connection failure"), 0});
    EXPECT_EQ(errorRows(), 1);
    ASSERT_EQ(responder->shown().size(), 1);

    // This message is no connection failure, so the count of reconnections stays at 2. Its quote
    // and semicolons would break a statement built by joining texts; the row must hold them
    // exactly as given.
    h.Register_Log_Error({QStringLiteral("O'Brien'); drop table Estoq; --"), 0});
    EXPECT_EQ(reconnects, 2);
    const auto row = db::fetchOne(db(), QStringLiteral("select System, Systemuser, Message from tbLogError order by Date desc, Message"));
    ASSERT_TRUE(row);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogError where Message = ? and Systemuser = 'JOSE' and System = 'WJX'"),
                    {QStringLiteral("O'Brien'); drop table Estoq; --")}).toInt(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("ERRO DE APLICATIVO\r\n")));
    EXPECT_TRUE(responder->lastText().endsWith(QStringLiteral("ERRO: 0-O'Brien'); drop table Estoq; --")));
}

// An error a screen's handler lets escape: the database driver's words
// (English on both engines) are said in Portuguese in the box, and the log
// row keeps them beside it.
TEST_F(Startup, ADriverErrorIsSaidInPortugueseAndLoggedWithTheOriginal)
{
    logIn(QStringLiteral("000"), QStringLiteral("JOSE"));
    ProgramValues::instance().systemName = QStringLiteral("WJX");
    errors::ErrorHandler h(nucleo(), *m_log);
    // Answers no at once, so no real reconnection is tried.
    h.reconnect = [] { return false; };
    // Report is static and finds the handler through the installed one, so installing has to come
    // before the error.
    h.install();
    sql(QStringLiteral("create table tbDupla (Codigo varchar(4) primary key)"));
    sql(QStringLiteral("insert into tbDupla values ('0001')"));
    QString original;
    try {
        // The primary key refuses the second 0001, which gives a genuine driver error on either
        // engine.
        sql(QStringLiteral("insert into tbDupla values ('0001')"));
        ADD_FAILURE() << "the second row was taken";
    } catch (const db::Error& e) {
        // The driver's wording differs between engines, so it is kept to build the expected log
        // text from it.
        original = e.message();
        errors::MarluneApplication::Report(e);
    }
    // The handler is a local object registered for the whole program, so it must be taken out
    // before the test ends and destroys it.
    h.uninstall();
    ASSERT_FALSE(original.isEmpty());
    EXPECT_TRUE(responder->lastText().endsWith(QStringLiteral("ERRO: 0-Já existe um registro com este código ou chave")))
        << responder->lastText().toStdString();
    // The log row holds the Portuguese sentence followed by the driver's own words in brackets,
    // while the box ends with the sentence alone.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogError where Message = ?"),
                    {QStringLiteral("Já existe um registro com este código ou chave (") + original + QStringLiteral(")")}).toInt(), 1);
    // the suite's own words stand as they are
    errors::MarluneApplication::Report(std::runtime_error("Código já cadastrado"));
    // The handler has been uninstalled by now, so the box holds the bare message, without the
    // heading or the form and control lines.
    EXPECT_EQ(responder->lastText(), QStringLiteral("Código já cadastrado"));
}

TEST_F(Startup, AMissingParameterTableGetsItsMinimalForm)
{
    Tparametro& p = nucleo().parametro();
    // With the table present the call must add nothing, so the number of rows is taken beforehand.
    const int rows = value(QStringLiteral("select count(*) from tbParametroSistema")).toInt();
    p.EnsureParameterTable();
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbParametroSistema")).toInt(), rows);

    sql(QStringLiteral("drop table tbParametroSistema"));
    p.EnsureParameterTable();
    // The second call finds the table made by the first and must not insert its row again; the
    // single row expected below depends on this.
    p.EnsureParameterTable();
    const auto all = db::fetchAll(db(), QStringLiteral("select clienteCodigo, ativaAtacado, vendedorPadrao, codigoVendedorPadrao, ativado "
                                                       "from tbParametroSistema"));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].value(0).toInt(), 1);
    // Column 3 is codigoVendedorPadrao; a null and an empty text both read as an empty string
    // here.
    EXPECT_EQ(all[0].value(3).toString(), QString());
    EXPECT_EQ(all[0].value(4).toInt(), 1);
}

TEST_F(Startup, TheSharedModulesAreCreatedWithTheirTextsInOrder)
{
    QStringList created;
    for (const MarluneStartup::ModuleStep& step : startup().moduleSteps())
        if (step.create)
            created << step.text;
    EXPECT_EQ(created, (QStringList{QStringLiteral("Criando Módulo: dmAcessoGeral..."), QStringLiteral("Criando Módulo: dmContas..."),
                                    QStringLiteral("Criando Módulo: dmAuxiliares..."), QStringLiteral("Criando Módulo: dmProdutos..."),
                                    QStringLiteral("Criando Módulo: dmVestrane..."), QStringLiteral("Criando Módulo: dmCaixa...")}));
    // Asking for the steps only lists them; the modules exist after FormShow has run them.
    EXPECT_EQ(m_startup->dmCaixa(), nullptr);
    ASSERT_TRUE(m_startup->FormShow());
    ASSERT_NE(m_startup->dmAcessoGeral(), nullptr);
    ASSERT_NE(m_startup->dmContas(), nullptr);
    ASSERT_NE(m_startup->dmAuxiliares(), nullptr);
    ASSERT_NE(m_startup->dmCaixa(), nullptr);
    ASSERT_NE(m_startup->dmProdutos(), nullptr);
    ASSERT_NE(m_startup->dmVestrane(), nullptr);
    // they read the program's connection
    EXPECT_EQ(m_startup->dmCaixa()->dataset(QStringLiteral("QOperac")).Open(), value(QStringLiteral("select count(*) from Operac")).toInt());
}
