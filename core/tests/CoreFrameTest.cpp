// The core frame against a complete database on each engine: config.ini,
// connection, workstation registration, parameter rows and getters, rights,
// logs and messages.

#include "core/AppPaths.h"
#include "core/ComputerRegistration.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/TdmAuxiliares.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "core/tests/CoreFrameFixture.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using corefixture::CoreFrame;
using corefixture::kEvil;

TEST_F(CoreFrame, ConnectsFromConfigAndRegistersTheWorkstationOnce)
{
    ASSERT_TRUE(start()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(nucleo().conexao().IsConnected());
    EXPECT_EQ(nucleo().GetTI(), 3);
    EXPECT_EQ(nucleo().GetStoreCode(), u"02");
    EXPECT_FALSE(nucleo().GetIpAddress().isEmpty());
    ASSERT_TRUE(start());   // a second start

    const auto rows = db::fetchAll(db(), u"select TI, Sistema, dtInserir, dtAlterar from tbComputador where computador = ?"_s,
                                   {workstation()});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(0).toInt(), 3);   // the configured terminal, not 1
    EXPECT_EQ(rows.at(0).value(1).toString(), u"Marlune");
    EXPECT_TRUE(db::toDateTime(rows.at(0).value(2)).isValid());
    EXPECT_TRUE(db::toDateTime(rows.at(0).value(3)).isValid());   // updated on the second start

    // the configuration program does not register
    db::exec(db(), u"delete from tbComputador"_s);
    ASSERT_TRUE(start(u"Config"_s));
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbComputador"_s).toInt(), 0);
    // the server date comes from the connection
    EXPECT_EQ(nucleo().GetServerDate(), QDate::currentDate());
}

TEST_F(CoreFrame, ConnectionFailuresAreReported)
{
    if (m_db->engine() == db::Engine::SQLite) {
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Conexao]\nDriver=SQLITE\nDatabase=nao-existe.db\n");
        f.close();
        EXPECT_FALSE(start());
        EXPECT_EQ(responder->shown().last().caption, u"3. Erro BD");
        EXPECT_TRUE(nucleo().TerminationRequested());
        // the absent file was not created
        EXPECT_FALSE(QFile::exists(QDir(m_dir.path()).filePath(u"nao-existe.db"_s)));
    } else {
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Conexao]\nDriver=PSQL\nServer=\nDatabase=x\nPassword=0\n");
        f.close();
        // no server, and no branch list in a work folder to pick one from
        EXPECT_FALSE(start());
        EXPECT_EQ(responder->lastText(), QDir(m_dir.path()).filePath(u"config.ini"_s)
                                             + u" não nomeia o banco de dados (Conexao/Server e Conexao/Database), e não há lista "
                                               "local de filiais (pasta TEMP de "_s
                                             + m_dir.path() + u") de onde escolher um."_s);
        EXPECT_TRUE(nucleo().TerminationRequested());
    }
    QFile::remove(QDir(m_dir.path()).filePath(u"config.ini"_s));
    responder->clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->shown().first().text, u"O arquivo config.ini não foi encontrado");
    EXPECT_EQ(responder->shown().last().caption, u"Erro inicialização");
}

// A server that answers but has no such database is told apart from a
// server that does not answer: each refusal has its own box.
TEST_F(CoreFrame, AServerWithoutTheDatabaseIsNotAMissingServer)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a database server";
    const db::Settings& s = m_db->settings();
    const QString server = s.host + (s.port ? u":"_s + QString::number(s.port) : QString());
    struct Case {
        QString server, database, caption, said;
        bool serverMissing;
    };
    const Case cases[] = {
        {server, u"nao_existe_quorvel"_s, u"3. Erro BD"_s, u"OCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\n\rBANCO DE DADOS DO SISTEMA."_s, false},
        {s.host + u":1"_s, s.database, u"1. Erro BD"_s, u"OCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\n\rSERVIDOR DO SISTEMA."_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((u"[Conexao]\nDriver=PSQL\nServer="_s + c.server + u"\nDatabase="_s + c.database + u"\nUSUARIO="_s + s.user + u"\n"_s
                 + testdb::passwordLine(s, m_dir.path()) + u"TI=3\n"_s)
                    .toUtf8());
        f.close();
        responder->clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(responder->shown().isEmpty());
        const auto box = std::find_if(responder->shown().cbegin(), responder->shown().cend(),
                                      [&](const auto& p) { return p.caption == c.caption; });
        ASSERT_NE(box, responder->shown().cend()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_TRUE(box->text.contains(c.said)) << box->text.toStdString();
        EXPECT_EQ(responder->texts().contains(u"Não encontrou o SERVIDOR"_s), c.serverMissing);
        EXPECT_TRUE(nucleo().TerminationRequested());
    }
}

// The SQLite file of config.ini is no server: what is wrong with it is said
// in a few words naming the file and config.ini, never in the server
// connection's box; an absent or empty file is not created nor filled.
TEST_F(CoreFrame, SqliteFileProblemsAreSaidPlainly)
{
    if (m_db->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the SQLite file of config.ini";
    const QDir dir(m_dir.path());
    const QString ini = dir.filePath(u"config.ini"_s);
    ASSERT_TRUE(dir.mkdir(u"pasta.db"_s));
    {
        QFile empty(dir.filePath(u"vazio.db"_s));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    struct Case {
        QString database;
        QString said;
    };
    const Case cases[] = {
        {dir.filePath(u"pasta.db"_s), u"O banco de dados %1 de %2 (Conexao/Database) é uma pasta, não um arquivo."_s.arg(dir.filePath(u"pasta.db"_s), ini)},
        {dir.filePath(u"nao-existe.db"_s),
         u"O banco de dados %1 de %2 (Conexao/Database) não existe: crie-o com versix --update --config %2."_s.arg(dir.filePath(u"nao-existe.db"_s), ini)},
        {dir.filePath(u"vazio.db"_s),
         u"O banco de dados %1 de %2 (Conexao/Database) está vazio: crie-o com versix --update --config %2."_s.arg(dir.filePath(u"vazio.db"_s), ini)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((u"[Conexao]\nDriver=SQLITE\nDatabase="_s + c.database + u"\n"_s).toUtf8());
        f.close();
        responder->clear();
        EXPECT_FALSE(start());
        ASSERT_FALSE(responder->shown().isEmpty());
        EXPECT_EQ(responder->shown().last().text, c.said);
        EXPECT_EQ(responder->shown().last().caption, u"3. Erro BD"_s);
        EXPECT_FALSE(responder->texts().join(u" "_s).contains(u"CONEXÃO ADO"_s));
        EXPECT_TRUE(nucleo().TerminationRequested());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"nao-existe.db"_s)));
    EXPECT_EQ(QFileInfo(dir.filePath(u"vazio.db"_s)).size(), 0);

    // --config naming a folder
    apppaths::setConfigOverride(m_dir.path());
    responder->clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->shown().first().text,
              m_dir.path() + u" é uma pasta: --config deve nomear o arquivo config.ini (por exemplo "_s + ini + u")."_s);
    apppaths::setConfigOverride(QString());
}

TEST_F(CoreFrame, WithoutAScreenThePickersRefuseWithTheirMessage)
{
    // no program installed the screen hooks: nobody can pick a computer
    writeConfig(3, -1, u"[REDE]\nSELECIONACOMPUTADOR=1\n"_s);
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->lastText(), u"É obrigatório a seleção do computador");
    EXPECT_TRUE(nucleo().TerminationRequested());

    // nor a branch from the local list when config.ini names no database
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"TEMP"_s));
    {
        db::Settings local;
        local.database = QDir(m_dir.path()).filePath(u"TEMP/dbLocal.db"_s);
        QSqlDatabase l = db::open(local, u"prepare-local"_s);
        db::exec(l, u"create table Servers (nome varchar(50), Server varchar(100), Database varchar(255), idfilial varchar(2), odbc varchar(50))"_s);
        db::exec(l, u"insert into Servers values ('FILIAL CENTRO', 'nenhum', 'nenhum', '03', 'MARLUNE')"_s);
        l = QSqlDatabase();
        db::close(u"prepare-local"_s);
    }
    const bool pg = m_db->settings().engine == db::Engine::PostgreSQL;
    QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((u"[Conexao]\nDriver="_s + (pg ? u"PSQL"_s : u"SQLITE"_s) + u"\nTI=3\n"_s).toUtf8());
    f.close();
    responder->clear();
    EXPECT_FALSE(start());
    EXPECT_EQ(responder->lastText(), u"Não encontrou a configuração da conexão da pasta temporária: \\temp");
}

// Password=1: the login's password comes from the secret store beside
// config.ini, its own entry first, else the installation's default one. On a
// server that checks passwords only the stored one lets the program in.
TEST_F(CoreFrame, PasswordComesFromTheSecretStore)
{
    writeConfig(3, 1);
    const db::Settings& s = m_db->settings();
    const bool checked = s.engine == db::Engine::PostgreSQL && !s.password.isEmpty();
    const QString real = checked ? s.password : u"padrão"_s;
    SecretStore store(QDir(m_dir.path()).filePath(u"quorvel.key"_s), QDir(m_dir.path()).filePath(u"segredos.dat"_s));
    store.remove(SecretStore::databasePasswordName());
    store.remove(SecretStore::databaseDefaultPasswordName());

    EXPECT_EQ(start(), !checked);
    EXPECT_FALSE(nucleo().conexao().HasPassword());

    store.set(SecretStore::databaseDefaultPasswordName(), real);
    ASSERT_TRUE(start()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(nucleo().conexao().HasPassword());

    // the login's own entry comes before the default one
    store.set(SecretStore::databaseDefaultPasswordName(), u"não é esta"_s);
    store.set(SecretStore::databasePasswordName(), real);
    ASSERT_TRUE(start()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(nucleo().conexao().HasPassword());

    // nothing of it is shown or kept in the clear beside config.ini
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
        QFile f(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(real.toUtf8())) << name.toStdString();
    }
    for (const Prompt& p : responder->shown())
        EXPECT_FALSE(p.text.contains(real));
}

TEST_F(CoreFrame, ParameterRowIsCreatedOnceWithItsDefaults)
{
    ASSERT_TRUE(start());
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    computers::ComputerRegistration(nucleo(), u"tbParametroSistemaDef"_s);

    auto row = db::fetchAll(db(), u"select TI, terminal, idEstoqueAcabado, F1, F6, F12, caixaF6, caixaF12, ativado, "
                                  "pesqProdResumido, clienteCodigo from tbParametroSistema where computador = ?"_s,
                            {workstation()});
    ASSERT_EQ(row.size(), 1);
    const QSqlRecord& r = row.at(0);
    EXPECT_EQ(r.value(0).toInt(), 3);
    EXPECT_EQ(r.value(1).toString(), u"00");
    EXPECT_EQ(r.value(2).toString(), u"01");
    EXPECT_EQ(r.value(3).toInt(), 1);
    EXPECT_EQ(r.value(4).toInt(), 14);
    EXPECT_EQ(r.value(5).toInt(), 11);
    EXPECT_EQ(r.value(6).toInt(), 6);
    EXPECT_EQ(r.value(7).toInt(), 12);
    EXPECT_EQ(r.value(8).toInt(), 1);
    EXPECT_EQ(r.value(9).toInt(), 1);
    EXPECT_EQ(r.value(10).toInt(), 1);
    // the template row lives only in tbParametroSistemaDef
    EXPECT_EQ(db::scalar(db(), u"select TI from tbParametroSistemaDef where computador = 'PADRAO'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbParametroSistema where computador = 'PADRAO'"_s).toInt(), 0);
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbComputador where computador = 'PADRAO'"_s).toInt(), 0);

    // keys already set are kept
    db::exec(db(), u"update tbParametroSistema set F1 = 7, F6 = 8"_s);
    computers::SetFunctionKeyDefaults(nucleo(), workstation(), u"tbParametroSistema"_s);
    EXPECT_EQ(db::scalar(db(), u"select F6 from tbParametroSistema"_s).toInt(), 8);

    // and the getters read it
    EXPECT_EQ(par().GetIdEstoqueAcabado(), u"01");
    EXPECT_EQ(par().GetTerminal(), u"00");
    EXPECT_FALSE(par().GetAtivaAtacado());
}

TEST_F(CoreFrame, EveryParameterAndCompanyColumnIsInTheCatalogue)
{
    const schema::TableDef* t = schema::Catalogue::current().table(u"tbParametroSistema"_s);
    ASSERT_NE(t, nullptr);
    for (const QString& c : Tparametro::columns())
        EXPECT_NE(t->column(c), nullptr) << c.toStdString();
    // each getter's SQL runs on both engines, row or no row
    ASSERT_TRUE(start());
    for (const QString& c : Tparametro::columns())
        EXPECT_NO_THROW(par().ReadTextParameter(c)) << c.toStdString();
    for (const QString& c : Tparametro::companyColumns())
        EXPECT_NO_THROW(par().ReadCompanyText(c)) << c.toStdString();
    // a name that is not a parameter never reaches SQL
    EXPECT_THROW(par().ReadTextParameter(u"terminal from tbLogSystem --"_s), std::invalid_argument);
}

TEST_F(CoreFrame, GettersConvertStoredValues)
{
    ASSERT_TRUE(start());
    // no row: neutral values
    EXPECT_FALSE(par().GetControlaECF());
    EXPECT_EQ(par().GetCasaDecimal(), 0);
    EXPECT_EQ(par().GetModoCaixa(), 0);
    EXPECT_EQ(par().GetECF(), 0);
    EXPECT_EQ(par().GetCaixa(), u"");
    EXPECT_EQ(par().GetWJXTaxaPadraoparaRecebimentos(), Money());

    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    struct Case {
        const char* column;
        int stored;
        std::function<int(Tparametro&)> get;
        int expected;
    };
    const Case cases[] = {
        {"ECF", 9, [](Tparametro& p) { return p.GetECF(); }, 10},
        {"ECF", 11, [](Tparametro& p) { return p.GetECF(); }, 0},
        {"ECF", 8, [](Tparametro& p) { return p.GetECF(); }, 8},
        {"tipoPesquisaProduto", 7, [](Tparametro& p) { return p.GetTipoPesquisaProduto(); }, 0},
        {"tipoPesquisaProduto", 3, [](Tparametro& p) { return p.GetTipoPesquisaProduto(); }, 3},
        {"modoCaixa", 5, [](Tparametro& p) { return p.GetModoCaixa(); }, 0},
        {"modoCheckOut", 4, [](Tparametro& p) { return p.GetModoCheckOut(); }, 4},
        {"checkoutModeloRelatorioVenda", 6, [](Tparametro& p) { return p.GetCheckoutModeloRelatorioVenda(); }, 6},
        {"WJXClienteTipoCadastro", 3, [](Tparametro& p) { return p.GetWJXClienteTipoCadastro(); }, 0},
        {"GeralBalancaTruncarValor", 2, [](Tparametro& p) { return int(p.GetGeralBalancaTruncarValor()); }, 0},
        {"GeralPadraoConfigWin", 1, [](Tparametro& p) { return int(p.GetGeralPadraoConfigWin()); }, 1},
        {"modoDepurador", 2, [](Tparametro& p) { return int(p.GetModoDepurador()); }, 1},
        {"checkoutColuna", 1, [](Tparametro& p) { return int(p.GetCheckoutColuna()); }, 1},
        {"casaDecimal", 3, [](Tparametro& p) { return p.GetCasaDecimal(); }, 3},
        {"controlaECF", 1, [](Tparametro& p) { return int(p.GetControlaECF()); }, 1},
    };
    for (const Case& c : cases) {
        db::exec(db(), u"update tbParametroSistema set "_s + QString::fromLatin1(c.column) + u" = ?"_s, {c.stored});
        EXPECT_EQ(c.get(par()), c.expected) << c.column << " = " << c.stored;
    }
    par().SetFiscalPrinterActivated(true);
    db::exec(db(), u"update tbParametroSistema set ECF = 0"_s);
    EXPECT_EQ(par().GetECF(), 0);
    EXPECT_FALSE(par().FiscalPrinterActivated());

    db::exec(db(), u"update tbParametroSistema set WJXTaxaPadraoparaRecebimentos = ?, caixa = ?"_s,
             {Money::parseSql(u"2.5"_s)->toDb(), u" 07 "_s});
    EXPECT_EQ(par().GetWJXTaxaPadraoparaRecebimentos(), *Money::parseSql(u"2.5"_s));
    EXPECT_EQ(par().GetCaixa(), u"07");

    // two rows for the same workstation: the text getters join them
    db::exec(db(), u"insert into tbParametroSistema (computador, TI, terminal) values (?, 3, '05')"_s, {workstation()});
    // (the rows come in the order the server keeps them)
    QStringList joined = par().GetTerminal().split(u' ');
    joined.sort();
    EXPECT_EQ(joined, (QStringList{u"00"_s, u"05"_s}));
}

TEST_F(CoreFrame, AWorkstationNameWithAQuoteFindsItsRow)
{
    ASSERT_TRUE(start());
    nucleo().SetWorkstationName(u"CAIXA D'OESTE"_s);
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    db::exec(db(), u"update tbParametroSistema set caixa = '09' where computador = ?"_s, {u"CAIXA D'OESTE"_s});
    EXPECT_EQ(par().GetCaixa(), u"09");
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbComputador where computador = ?"_s, {u"CAIXA D'OESTE"_s}).toInt(), 1);
}

TEST_F(CoreFrame, CompanyGettersReadTheWorkstationsStore)
{
    ASSERT_TRUE(start());
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    db::exec(db(), u"insert into Empresas (codemp, Razsoc, Nomfan) values ('0001', ?, 'OESTE')"_s, {u"Loja d'Oeste Ltda"_s});
    db::exec(db(), u"insert into Empresas (codemp, Razsoc) values ('00', 'SEM LOJA')"_s);
    EXPECT_EQ(par().GetCompanyRazsoc(), u"Loja d'Oeste Ltda");
    EXPECT_EQ(par().GetCompanyNomfan(), u"OESTE");
    EXPECT_EQ(m_access->GetCompanyName(0, u"0001"_s), u"Loja d'Oeste Ltda");
    EXPECT_EQ(m_access->GetCompanyName(1, u"0001"_s), u"OESTE");
    EXPECT_EQ(m_access->GetCompanyName(0, u"0099"_s), u"");
    db::exec(db(), u"update tbParametroSistema set idEstoqueAcabado = ''"_s);
    EXPECT_EQ(par().GetCompanyRazsoc(), u"SEM LOJA");
}

TEST_F(CoreFrame, RightsThroughTheWhitelistOfColumns)
{
    ASSERT_TRUE(start());
    Tconexao& c = nucleo().conexao();
    // "000" has every right, even without its row
    db::exec(db(), u"delete from tbPerfilUsuarios"_s);
    EXPECT_TRUE(c.CheckAccessRight(u"GeralRegistrarMovCaixa"_s, u"000"_s, true));
    EXPECT_TRUE(c.CheckAccessRight(u"WJXListaProdutoInserir"_s, u"000"_s, true));
    EXPECT_TRUE(responder->shown().isEmpty());

    // a key that is no column is refused, even for "000", and never reaches SQL
    for (const QString& key : {u"GeralAbrirGaveta"_s, u"1 from tbPerfilUsuarios; --"_s}) {
        responder->clear();
        EXPECT_FALSE(c.CheckAccessRight(key, u"000"_s, false));
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_EQ(responder->lastText(), key + u" Não Existe no Banco de Dados de Direitos de Acesso."_s);
        EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error);
        EXPECT_EQ(responder->shown().last().buttons, Prompt::Buttons::Cancel);
    }

    // a limited profile
    db::exec(db(), u"insert into tbPerfilUsuarios (CodPerfil, NomePerfil, GeralRegistrarMovCaixa) values ('001', 'CAIXA', 1)"_s);
    responder->clear();
    EXPECT_TRUE(c.CheckAccessRight(u"GeralRegistrarMovCaixa"_s, u"001"_s, true));
    EXPECT_TRUE(c.CheckAccessRight(u"geralregistrarmovcaixa"_s, u"001"_s, true));
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_FALSE(c.CheckAccessRight(u"ECFCancelarCupomFiscal"_s, u"001"_s, false));
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_FALSE(c.CheckAccessRight(u"ECFCancelarCupomFiscal"_s, u"001"_s, true));
    EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO !");
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Warning);
    // a profile without a row
    EXPECT_FALSE(c.CheckAccessRight(u"GeralRegistrarMovCaixa"_s, u"0' OR '1'='1"_s, false));
    // the catalogue's rights are all columns of the table
    for (const QString& key : schema::Catalogue::current().rightColumns())
        ASSERT_TRUE(c.ColumnExists(u"tbPerfilUsuarios"_s, key)) << key.toStdString();
}

TEST_F(CoreFrame, LogsKeepTerminalComputerIpAndLiteralTexts)
{
    ASSERT_TRUE(start());
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    TdtmSistema logs(nucleo());
    const QString op = u"Solicitação de Acesso a recurso "_s + kEvil;
    logs.WriteSystemLog(u"WJX"_s, u"ADMIN"_s, op);
    logs.WriteErrorLog(u"WJX"_s, u"ADMIN"_s, kEvil, u"edt'Nome"_s, u"frmCliente"_s);

    auto sys = db::fetchAll(db(), u"select Sistema, Usuario, Operacao, Data, Terminal, Computador, IP from tbLogSystem"_s);
    ASSERT_EQ(sys.size(), 1);
    EXPECT_EQ(sys.at(0).value(2).toString(), op);
    EXPECT_TRUE(db::toDateTime(sys.at(0).value(3)).isValid());
    EXPECT_EQ(sys.at(0).value(4).toString(), u"00");
    EXPECT_EQ(sys.at(0).value(5).toString(), workstation());
    EXPECT_EQ(sys.at(0).value(6).toString(), nucleo().GetIpAddress());
    auto err = db::fetchAll(db(), u"select System, Date, Systemuser, Form, Control, Message, Time from tbLogError"_s);
    ASSERT_EQ(err.size(), 1);
    EXPECT_EQ(err.at(0).value(0).toString(), u"WJX");
    EXPECT_TRUE(db::toDateTime(err.at(0).value(1)).isValid());
    EXPECT_EQ(err.at(0).value(3).toString(), u"frmCliente");
    EXPECT_EQ(err.at(0).value(4).toString(), u"edt'Nome");
    EXPECT_EQ(err.at(0).value(5).toString(), kEvil);
    EXPECT_TRUE(err.at(0).value(6).isNull());
    // matched literally
    EXPECT_EQ(db::scalar(db(), u"select count(*) from tbLogError where Message = ?"_s, {kEvil}).toInt(), 1);

    QSqlQueryModel model;
    logs.OpenSystemList(model);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.record(0).value(u"Operacao"_s).toString(), op);
    EXPECT_EQ(model.record(0).value(u"Hora"_s).toString().size(), 8);
    // the time the list showed is kept in the row, and an old row keeps its own
    EXPECT_EQ(db::scalar(db(), u"select Hora from tbLogSystem"_s).toString(), model.record(0).value(u"Hora"_s).toString());
    db::exec(db(), u"insert into tbLogSystem (Sistema, Data, Hora) values ('OLD', ?, '07:08:09')"_s,
             {QDateTime(QDate::currentDate(), QTime(0, 0))});
    logs.OpenSystemList(model);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.record(0).value(u"Hora"_s).toString(), u"07:08:09");
}

TEST_F(CoreFrame, ErrorListMergesASeparateTimeOnce)
{
    ASSERT_TRUE(start());
    const QDate today = QDate::currentDate();
    db::exec(db(), u"insert into tbLogError (System, Date, Time, Message) values ('OLD', ?, '10:20:30', 'a')"_s,
             {QDateTime(today, QTime(0, 0))});
    db::exec(db(), u"insert into tbLogError (System, Date, Message) values ('NEW', ?, 'b')"_s, {QDateTime(today, QTime(11, 0))});
    db::exec(db(), u"insert into tbLogError (System, Date, Message) values ('LASTYEAR', ?, 'c')"_s,
             {QDateTime(today.addYears(-1), QTime(9, 0))});
    TdtmSistema logs(nucleo());
    QSqlQueryModel model;
    logs.OpenErrorList(model);
    logs.OpenErrorList(model);   // a second opening moves nothing again
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.record(0).value(u"Sistema"_s).toString(), u"OLD");
    EXPECT_EQ(model.record(0).value(u"Hora"_s).toString(), u"10:20:30");
    EXPECT_EQ(model.record(1).value(u"Sistema"_s).toString(), u"NEW");
    // the day as the list shows it: dd/mm/yyyy
    EXPECT_EQ(model.record(1).value(u"Data"_s).toString(), today.toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(db::toDateTime(db::scalar(db(), u"select Date from tbLogError where System = 'OLD'"_s)),
              QDateTime(today, QTime(10, 20, 30)));
}

TEST_F(CoreFrame, MessagesByIdInEachLanguage)
{
    ASSERT_TRUE(start());
    db::exec(db(), u"insert into zsismensagem (id, ling, mensagem) values (15, 'PTB', ?), (15, 'ENG', 'Saved'), (15, 'ESP', 'Guardado')"_s,
             {u"Gravado com sucesso d'agora"_s});
    Tmsn& m = nucleo().msn();
    const QStringList expected{u"Gravado com sucesso d'agora"_s, u"Saved"_s, u"Guardado"_s};
    for (quint8 lang = 0; lang < 3; ++lang) {
        m.SetLanguage(lang);
        responder->clear();
        EXPECT_FALSE(m.ShowMessage(15, u"ignorado"_s, 0));
        EXPECT_EQ(responder->lastText(), expected.at(lang));
        EXPECT_EQ(responder->shown().last().caption, u"WJX - Quorvel");
    }
    m.SetLanguage(0);
    EXPECT_FALSE(m.ShowMessage(99, u"x"_s, 0));
    EXPECT_EQ(responder->lastText(), u"");   // no row: an empty text
    EXPECT_FALSE(m.ShowMessage(0, kEvil, 6, u"Título"_s));
    EXPECT_EQ(responder->lastText(), kEvil);
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error);
    EXPECT_EQ(responder->shown().last().caption, u"Título");
}

TEST(Messages, BoxKindsAndTheWaitNotice)
{
    ScopedResponder r;
    Tmsn m(nullptr);
    struct Case {
        int kind;
        Prompt::Icon icon;
        Prompt::Buttons buttons;
        bool defaultYes;
    };
    const Case cases[] = {
        {0, Prompt::Icon::Information, Prompt::Buttons::Ok, true},  {1, Prompt::Icon::Question, Prompt::Buttons::YesNo, true},
        {2, Prompt::Icon::Warning, Prompt::Buttons::Ok, true},      {3, Prompt::Icon::Information, Prompt::Buttons::Ok, true},
        {4, Prompt::Icon::Question, Prompt::Buttons::YesNo, true},  {5, Prompt::Icon::Question, Prompt::Buttons::YesNo, false},
        {6, Prompt::Icon::Error, Prompt::Buttons::Ok, true},        {9, Prompt::Icon::Information, Prompt::Buttons::Ok, true},
    };
    for (const Case& c : cases) {
        const bool answer = m.ShowMessage(0, u"texto"_s, c.kind);
        EXPECT_EQ(r->shown().last().icon, c.icon) << c.kind;
        EXPECT_EQ(r->shown().last().buttons, c.buttons) << c.kind;
        if (c.buttons == Prompt::Buttons::YesNo) {
            EXPECT_EQ(r->shown().last().defaultYes, c.defaultYes) << c.kind;
        }
        // unscripted questions take their default answer
        EXPECT_EQ(answer, c.buttons == Prompt::Buttons::YesNo && c.defaultYes) << c.kind;
    }
    r->no();
    EXPECT_FALSE(m.ShowMessage(0, u"Confirma?"_s, 1));
    r->yes();
    EXPECT_TRUE(m.ShowMessage(0, u"Confirma?"_s, 5));

    m.ShowWaitWindow(0);
    EXPECT_EQ(r->waitTexts().last(), u"Aguarde alguns minutos...");
    EXPECT_TRUE(r->waitVisible());
    m.ShowInfo(u"pronto"_s);   // a message closes the notice first
    EXPECT_FALSE(r->waitVisible());
    m.ShowWaitWindow(1);
    EXPECT_EQ(r->waitTexts().last(), u"");
    m.ShowWaitWindow(2);
    EXPECT_FALSE(r->waitVisible());
}

TEST_F(CoreFrame, PriceTableIdsAndCardFlags)
{
    ASSERT_TRUE(start());
    TdmAuxiliares aux;
    TdmAuxiliares::PriceTableRow row;
    row.idTabela = 0;
    row.nomeTabela = u"atacado"_s;
    aux.tbTabPrecoBeforePost(row);
    EXPECT_EQ(row.idTabela.toInt(), 1);
    EXPECT_EQ(row.nomeTabela, u"ATACADO");
    EXPECT_EQ(row.SenhaTabela.toBool(), false);
    db::exec(db(), u"insert into tbTabelaPreco (idTabela, nomeTabela) values (1, 'A'), (7, 'B')"_s);
    EXPECT_EQ(aux.NextPriceTableId(), 8);
    // a number handed out is not handed out again before its row is written
    EXPECT_EQ(aux.NextPriceTableId(), 9);
}

TEST_F(CoreFrame, LookupsAndVersionsOfTheDatabase)
{
    ASSERT_TRUE(start());
    db::exec(db(), u"insert into tbMunicipio (UF, munic, NomeMunic, NomeUf, SiglaUF) values ('99', '00001', ?, 'TESTE', 'TT')"_s,
             {u"Olho d'Água"_s});
    EXPECT_EQ(nucleo().GetCityName(u"99"_s, u"00001"_s), u"Olho d'Água");
    EXPECT_EQ(nucleo().GetCityName(u"99"_s, u"' OR '1'='1"_s), u"");
    EXPECT_EQ(nucleo().GetStateAbbreviation(u"99"_s), u"TT");
    db::exec(db(), u"insert into tbPais (idPais, Pais) values (9999, ?)"_s, {u"TERRA D'ESTE"_s});
    EXPECT_EQ(nucleo().GetCountryName(u"9999"_s), u"TERRA D'ESTE");
    // the company row with its municipality
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    db::exec(db(), u"insert into Empresas (codemp, Razsoc, idCidade, idEstado) values ('0001', 'A', '00001', '99')"_s);
    EXPECT_EQ(par().GetCompanyNomeMunic(), u"Olho d'Água");
    EXPECT_EQ(par().GetCompanyNomeUf(), u"TESTE");

    db::exec(db(), u"delete from tbVersaoSistema"_s);
    db::exec(db(), u"insert into tbVersaoSistema (BUILD, sprintAtualizacao) values ('2.8.8  ( Build 82 )', 15)"_s);
    EXPECT_EQ(nucleo().conexao().GetDatabaseBuild(), u"2.8.8  ( Build 82 )");
    EXPECT_EQ(nucleo().conexao().GetDatabaseSprint(), 15);
    db::exec(db(), u"drop table tbVersaoSistema"_s);
    responder->clear();
    EXPECT_EQ(nucleo().conexao().GetDatabaseBuild(), u"0.0.0.0");
    EXPECT_EQ(responder->lastText(), u"Não Existe neste Banco de Dados Controle de Versão");
    EXPECT_EQ(nucleo().conexao().GetDatabaseSprint(), 0);

    // diagnostic texts only when the workstation asks for them
    responder->clear();
    nucleo().ShowDebugText(u"select 1"_s, u"Produtos"_s);
    EXPECT_TRUE(responder->shown().isEmpty());
    db::exec(db(), u"update tbParametroSistema set modoDepurador = 1"_s);
    nucleo().ShowDebugText(u"select 1"_s, u"Produtos"_s);
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->lastText(), u"select 1");
    EXPECT_TRUE(responder->shown().last().caption.startsWith(u"Produtos SERVIDOR: "_s));
}

// The one check of the database's build against the program's version, as
// every program's start-up runs it, with the core's box text or its own.
QString ownMismatchText(const QString& databaseBuild, const QString& fileVersion)
{
    return u"OWN: "_s + databaseBuild + u" / "_s + fileVersion;
}

TEST_F(CoreFrame, TheDatabaseVersionCheckAnswersEachOutcome)
{
    ASSERT_TRUE(start());
    const QString program = Tconexao::GetFileVersion();
    struct Case {
        const char* name;
        std::optional<QString> databaseBuild;   // nullopt: no version table
        Tconexao::VersionMismatchTextOf text;
        bool passes;
        QStringList boxes;
    };
    const QString other = u"1.0.0  ( Build 1 )"_s;
    const std::vector<Case> cases = {
        {"the program's own build", program, nullptr, true, {}},
        {"the program's own build, an own text", program, &ownMismatchText, true, {}},
        {"another build", other, nullptr, false, {Tconexao::VersionMismatchText(other, program)}},
        {"another build, the core's text by default", other, &Tconexao::VersionMismatchText, false,
         {Tconexao::VersionMismatchText(other, program)}},
        {"another build, an own text", other, &ownMismatchText, false, {ownMismatchText(other, program)}},
        {"no version table", std::nullopt, &ownMismatchText, false,
         {u"Não Existe neste Banco de Dados Controle de Versão"_s, ownMismatchText(u"0.0.0.0"_s, program)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::exec(db(), u"drop table if exists tbVersaoSistema"_s);
        if (c.databaseBuild) {
            db::exec(db(), u"create table tbVersaoSistema (BUILD varchar(50), sprintAtualizacao int)"_s);
            db::exec(db(), u"insert into tbVersaoSistema (BUILD, sprintAtualizacao) values (?, 1)"_s, {*c.databaseBuild});
        }
        responder->clear();
        const bool passed = c.text ? nucleo().conexao().CheckDatabaseVersion(c.text) : nucleo().conexao().CheckDatabaseVersion();
        EXPECT_EQ(passed, c.passes);
        EXPECT_EQ(responder->texts(), c.boxes);
    }
}

TEST_F(CoreFrame, StockMovementCreatesTheRowAndKeepsTheBalances)
{
    ASSERT_TRUE(start());
    TdmDataAccess::StockMovement m;
    m.Codprd = u"7891234567895"_s;
    m.Troca = u"S"_s;
    m.Qtde = Money::fromUnits(2);
    m.Codloj = u"01"_s;
    m.Codlin = u"000123"_s;
    m.CodProduto = u"123"_s;
    m.Dt_Sai = QDate(2026, 12, 18);
    m.Cod_Nota = u"000042"_s;
    m.Nomresp = u"D'AVILA"_s;
    m.Status = 1;
    EXPECT_EQ(m_access->sp_Baixa_Estoq(m), 1);
    m.Troca = u"E"_s;
    m.Qtde = Money::fromUnits(5);
    m.Status = 3;
    EXPECT_EQ(m_access->sp_Baixa_Estoq(m), 2);
    EXPECT_EQ(Money::fromDb(db::scalar(db(), u"select Atual from Estoq where Codprd = ? and Codloj = '01'"_s, {m.Codprd})),
              Money::fromUnits(3));
    const auto moves = db::fetchAll(db(), u"select TipDoc, SaldoAnterior, Quanti, SaldoAtual, ObsDoc, NomResp, Codemp "
                                          "from tbMovEstoq order by ID_Mov"_s);
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves[0].value(0).toString(), u"VENDA");
    EXPECT_EQ(Money::fromDb(moves[0].value(1)), Money());
    EXPECT_EQ(Money::fromDb(moves[0].value(3)), Money::fromUnits(-2));
    EXPECT_EQ(moves[0].value(4).toString(), u"ITEM RETIRADO DO ESTOQUE");
    EXPECT_EQ(moves[0].value(5).toString(), u"D'AVILA");
    EXPECT_EQ(moves[0].value(6).toString(), u"0001");
    EXPECT_EQ(moves[1].value(0).toString(), u"COMPRA");
    EXPECT_EQ(Money::fromDb(moves[1].value(1)), Money::fromUnits(-2));
    EXPECT_EQ(Money::fromDb(moves[1].value(3)), Money::fromUnits(3));
    EXPECT_EQ(moves[1].value(4).toString(), u"ITEM RECEBIDO NO ESTOQUE");
}

TEST_F(CoreFrame, CustomerBonusEntriesChainTheirValues)
{
    ASSERT_TRUE(start());
    const Money ten = Money::fromUnits(10), three = Money::fromUnits(3);
    EXPECT_EQ(m_access->InsertCustomerBonus(u"1"_s, u"0100000001"_s, u"42"_s, u"18/12/2026"_s, u"CRÉDITO d'troca"_s, ten, Money()), 1);
    // another customer's first entry takes the ledger's next number, opening 0
    EXPECT_EQ(m_access->InsertCustomerBonus(u"1"_s, u"0100000002"_s, u"43"_s, u"18/12/2026"_s, u"X"_s, three, Money()), 2);
    EXPECT_EQ(m_access->InsertCustomerBonus(u"1"_s, u"0100000001"_s, u"44"_s, u"19/12/2026"_s, u"USO"_s, Money(), three), 3);
    const auto r = db::fetchOne(db(), u"select vlrInicial, vlrFinal, Descricao from tbClienteBonus where idLan = 3"_s);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(Money::fromDb(r->value(0)), ten);
    EXPECT_EQ(Money::fromDb(r->value(1)), Money::fromUnits(7));
    EXPECT_EQ(db::scalar(db(), u"select idCliente from tbClienteBonus where idLan = 1"_s).toString(), u"0100000001");
}

} // namespace
