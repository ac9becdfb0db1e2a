// versix --update run as a program, on each engine: every refusal ends the
// run non-zero with the message that says what is wrong on standard error.

#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/UpdateLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class VersixCommandLine : public testdb::DbTest {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The [Conexao] lines naming the run's database; the password flag, when
    // not given, as the server's login needs.
    QString connectionLines(int passwordFlag = -1) const
    {
        const db::Settings& s = m_test->settings();
        QString t = s.engine == db::Engine::SQLite
            ? u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s
            : u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database, s.user);
        return t + (passwordFlag < 0 ? testdb::passwordLine(s, m_dir.path()) : u"Password="_s + QString::number(passwordFlag) + u"\n"_s)
            + u"TI=1\n"_s;
    }

    void writeConfig(const QString& conexao)
    {
        QFile f(path(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((u"[Conexao]\n"_s + conexao + u"[ABERTURA]\nLOJA=01\n"_s).toUtf8());
    }

    SecretStore store() const { return SecretStore(path(u"quorvel.key"_s), path(u"segredos.dat"_s)); }

    testprog::Run update(const QString& config)
    {
        return testprog::run(QStringLiteral(VERSIX_PROGRAM), {u"--update"_s, u"--config"_s, config}, m_dir.path());
    }

    QTemporaryDir m_dir;
};

TEST_F(VersixCommandLine, RefusalsSayWhatIsWrong)
{
    const bool pg = engine() == db::Engine::PostgreSQL;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        QStringList said;
    };
    const Case cases[] = {
        {"unknown driver",
         [&] { writeConfig(u"Driver=FOO\nDatabase="_s + path(u"novo.db"_s) + u"\nPassword=0\n"_s); },
         {u"FOO"_s, u"Valores aceitos: SQLITE (o padrão), PSQL, POSTGRES, POSTGRESQL"_s}},
        {"altered secret store",
         [&] {
             writeConfig(connectionLines(1));
             store().set(SecretStore::databasePasswordName(), u"senha"_s);
             store().set(SecretStore::databaseDefaultPasswordName(), u"outra"_s);
             // a value moved under another name does not open
             QFile f(store().storeFile());
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
             f.close();
             o.insert(SecretStore::databasePasswordName(), o.value(SecretStore::databaseDefaultPasswordName()));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QJsonDocument(o).toJson());
         },
         {u"segredo inválido ou alterado"_s}},
        {"missing key beside the secrets",
         [&] {
             writeConfig(connectionLines(1));
             store().set(SecretStore::databasePasswordName(), u"senha"_s);
             ASSERT_TRUE(QFile::remove(store().keyFile()));
         },
         {u"a chave "_s + path(u"quorvel.key"_s) + u" não foi encontrada"_s}},
        {"connection failure",
         [&] {
             if (pg)
                 writeConfig(u"Driver=PSQL\nServer=127.0.0.1:1\nDatabase=quorvel\nPassword=0\n"_s);
             else
                 writeConfig(u"Driver=SQLITE\nDatabase=/dev/null/quorvel.db\nPassword=0\n"_s);
         },
         {pg ? u"OCORREU UM ERRO NA TENTATIVA DE CONEXÃO ADO AO\nSERVIDOR DO SISTEMA."_s
             : u"Não foi possível criar o banco de dados /dev/null/quorvel.db"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(u"segredos.dat"_s));
        QFile::remove(path(u"quorvel.key"_s));
        c.prepare();
        const bool hadKey = QFile::exists(path(u"quorvel.key"_s));
        const testprog::Run r = update(path(u"config.ini"_s));
        EXPECT_FALSE(r.crashed) << qPrintable(r.err);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        for (const QString& text : c.said)
            EXPECT_TRUE(r.err.contains(text)) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(u"versix: cannot connect to the database of "_s + path(u"config.ini"_s))) << qPrintable(r.err);
        EXPECT_EQ(QFile::exists(path(u"quorvel.key"_s)), hadKey);   // no key made over the secrets
    }
    EXPECT_FALSE(QFile::exists(path(u"novo.db"_s)));   // an unknown driver is never taken as SQLite

    // a missing config.ini says so, with the box the screen would show
    const testprog::Run r = update(path(u"nao-existe.ini"_s));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"O arquivo config.ini não foi encontrado"_s)) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(u"Erro [Erro inicialização]: URGENTE !!!\n"_s)) << qPrintable(r.err);
}

// The updater checks the whole file before it writes: a damaged page stops
// the run with the file named and the way to restore it, and the file keeps
// every byte.
TEST_F(VersixCommandLine, ADamagedFileIsRefusedAndNothingIsWritten)
{
    if (engine() == db::Engine::PostgreSQL)
        GTEST_SKIP() << "a fault of an SQLite file";
    writeConfig(connectionLines());
    const testprog::Run created = update(path(u"config.ini"_s));
    ASSERT_EQ(created.exitCode, 0) << qPrintable(created.err);
    testdb::damageSqlitePage(db, u"tbMunicipio"_s);
    const QString file = m_test->settings().database;
    auto bytes = [&] { return testdb::fileDigest(file); };
    const QByteArray before = bytes();

    const testprog::Run r = update(path(u"config.ini"_s));
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    for (const QString& said : {u"O banco de dados "_s + file + u" está danificado e não foi usado: nada foi gravado nele."_s,
                                u"A verificação do SQLite diz: "_s, u"copie a última cópia de segurança (as do Versix têm"_s})
        EXPECT_TRUE(r.err.contains(said)) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(u"Etapa:"_s)) << qPrintable(r.out);
    EXPECT_EQ(bytes(), before);
}

// One update of a database at a time, on either engine: a run that finds
// another holding the database stops before it changes anything and says
// so; of two runs started together one completes.
TEST_F(VersixCommandLine, OneUpdateAtATime)
{
    writeConfig(connectionLines());
    const QString refused = u"Outra atualização do banco de dados "_s;
    {
        const schema::UpdateLock held(db);
        const testprog::Run r = update(path(u"config.ini"_s));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(refused + m_test->settings().database + u" está em andamento"_s)) << qPrintable(r.err);
        EXPECT_FALSE(schema::ops::TableExists(db, u"tbVersaoSistema"_s));
    }

    QProcess runs[2];
    for (QProcess& p : runs) {
        p.setWorkingDirectory(m_dir.path());
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(VERSIX_PROGRAM), {u"--update"_s, u"--config"_s, path(u"config.ini"_s)});
    }
    int completed = 0;
    for (QProcess& p : runs) {
        ASSERT_TRUE(p.waitForFinished(600000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (p.exitCode() == 0) {
            ++completed;
            continue;
        }
        // refused cleanly: that message alone, no error of the engine
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(err.startsWith(u"versix: "_s + refused)) << qPrintable(err);
        EXPECT_EQ(err.count(u"versix: "_s), 1) << qPrintable(err);
    }
    EXPECT_GE(completed, 1);
    EXPECT_EQ(db::scalar(db, u"SELECT BUILD FROM tbVersaoSistema"_s).toString(), u"2019.5.31  ( Build 2500 )"_s);
}

} // namespace

namespace {

// A database of build 1600 updated by the program: its production plans take
// the finished-goods store of this computer's parameter row.
TEST_F(VersixCommandLine, AnOldProductionPlanTakesTheStoreOfThisComputer)
{
    QSqlDatabase d = db;
    schema::createFromCatalogue(d, schema::Catalogue::atBuild(1600));
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES ('2017.6.30 (Build 1600)', 6)"_s);
    db::exec(d, u"INSERT INTO tbParametroSistema (computador, TI, terminal, idEstoqueAcabado) VALUES (?, 1, '01', '03')"_s,
             {nucleo::GetWorkstationName()});
    db::exec(d, u"INSERT INTO tbPCP01 (numpcp, dtapcp, idProduto, desprd, undplanejado, undproduzido) VALUES ('000001', ?, 'P1', 'KIT', "
                "'UN', 'UN')"_s,
             {QDateTime(QDate(2017, 6, 1), QTime(0, 0))});
    writeConfig(connectionLines());
    const testprog::Run r = update(path(u"config.ini"_s));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db::scalar(d, u"SELECT idEstoque FROM tbPCP01"_s).toString(), u"03"_s);
}


// A database of build 1600 updated by the program: the codes its catalogue
// holds inactive are kept for item entry from then on, the rows it had
// before counted.
TEST_F(VersixCommandLine, TheCodesAnOldCatalogueHoldsInactiveAreKeptAfterTheUpdate)
{
    QSqlDatabase d = db;
    schema::createFromCatalogue(d, schema::Catalogue::atBuild(1600));
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES ('2017.6.30 (Build 1600)', 6)"_s);
    // the rows the old catalogue has: an inactive line, a model and a size
    db::exec(d, u"INSERT INTO Linhas (Codlin, Nomlin) VALUES ('000001', '*CAMISA'), ('000002', 'CALCA'), ('000003', 'MEIA')"_s);
    db::exec(d, u"INSERT INTO Modelo (Codmod, Codlin, Reffab) VALUES ('M1', '000001', 'R1'), ('M2', '000002', '*R2')"_s);
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, CodMod, Codtam) VALUES ('B1', '1', '000001', 'M1', 'P'), "
                "('B2', '2', '000002', 'M2', 'M'), ('B3', '3', '000003', NULL, '*G'), ('B4', '4', '000003', NULL, 'U'), "
                "('000002', '5', '000003', NULL, 'U')"_s);
    writeConfig(connectionLines());
    const testprog::Run r = update(path(u"config.ini"_s));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto codes = [&] {
        QStringList out;
        for (const QSqlRecord& row : db::fetchAll(d, u"SELECT Codigo FROM tbCodigoInativo ORDER BY Codigo"_s))
            out << row.value(0).toString();
        return out;
    };
    EXPECT_EQ(codes(), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s, u"B1"_s, u"B2"_s, u"B3"_s}));
    // and kept by the catalogue's writes from then on
    db::exec(d, u"UPDATE Prodto SET Codtam = 'G' WHERE Codprd = 'B3'"_s);
    EXPECT_EQ(codes(), (QStringList{u"000001"_s, u"000002"_s, u"B1"_s, u"B2"_s}));
}

} // namespace
