#include "core/AppPaths.h"
#include "core/TWinini.h"
#include "core/testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class WininiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        apppaths::setProgramFolder(dir.path());
        apppaths::setConfigOverride(QString());
    }
    void TearDown() override { apppaths::setProgramFolder(QString()); }
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    ScopedResponder responder;
};

TEST_F(WininiTest, ReadsSectionsWithoutRegardToCase)
{
    write(u"config.ini"_s,
          "[CONEXAO]\r\nserver=srv01\r\nDATABASE=loja\r\nusuario=gerente\r\nPassword=0\r\nTI=7\r\n"
          "COMPUTADOR=3\r\n[rede]\r\nSelecionaComputador=1\r\nCaminhoRede=\\\\srv\\share\r\n"
          "[Abertura]\r\nLoja=05\r\n");
    TWinini ini;
    ASSERT_TRUE(ini.LoadConnectionKeys());
    EXPECT_EQ(ini.GetServer(), u"srv01");
    EXPECT_EQ(ini.GetDatabase(), u"loja");
    EXPECT_EQ(ini.GetLoginName(), u"gerente");
    EXPECT_FALSE(ini.UsesPassword());
    EXPECT_EQ(ini.GetTI(), 7);
    EXPECT_EQ(ini.GetComputerNumber(), 3);
    EXPECT_EQ(ini.GetSelectComputer(), 1);
    EXPECT_EQ(ini.GetNetworkPath(), u"\\\\srv\\share");
    EXPECT_EQ(ini.GetStoreCode(), u"");            // only ReadStoreCode fills it
    EXPECT_EQ(ini.ReadStoreCode(), u"05");
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(WininiTest, DefaultsWhenKeysAreMissingOrNotNumbers)
{
    write(u"config.ini"_s, "[Conexao]\nPassword=abc\nCHECAFORMATODATA=x\n");
    TWinini ini;
    ASSERT_TRUE(ini.LoadConnectionKeys());
    EXPECT_TRUE(ini.UsesPassword());           // a non-number reads as 1
    EXPECT_TRUE(ini.ChecksDateFormat());
    EXPECT_TRUE(ini.UsesSystemDate());
    EXPECT_EQ(ini.GetTI(), 1);
    EXPECT_EQ(ini.GetLoginName(), u"marlune");
    EXPECT_EQ(ini.GetOdbcName(), u"MARLUNE");
    EXPECT_EQ(ini.GetSelectComputer(), 0);
    EXPECT_EQ(ini.ReadStoreCode(), u"01");      // LOJA missing, file present
    EXPECT_EQ(ini.GetEngine(), db::Engine::SQLite);
}

TEST_F(WininiTest, MissingFileIsReportedAndLeavesFieldsCleared)
{
    TWinini ini;
    EXPECT_FALSE(ini.LoadConnectionKeys());
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->lastText(), QString::fromUtf8("O arquivo config.ini não foi encontrado"));
    EXPECT_EQ(ini.GetServer(), u"");
    EXPECT_EQ(ini.GetDatabase(), u"");
    EXPECT_EQ(ini.ReadStoreCode(), u"");        // unchanged when the file is missing
}

TEST_F(WininiTest, ResolvesPathsCaseInsensitivelyAndByOverride)
{
    EXPECT_EQ(TWinini::ResolveIniPath(QString()), QDir(dir.path()).filePath(u"config.ini"_s));
    write(u"Config.ini"_s, "[Conexao]\nServer=a\n");
    EXPECT_EQ(TWinini::ResolveIniPath(u"config.ini"_s), QDir(dir.path()).filePath(u"Config.ini"_s));

    QTemporaryDir other;
    QFile f(other.filePath(u"mine.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Conexao]\nDriver=psql\nServer=db.loja:5433\nDatabase=central\n");
    f.close();
    QStringList args{u"prog"_s, u"--config"_s, other.filePath(u"mine.ini"_s), u"x"_s};
    apppaths::applyConfigArgument(args);
    EXPECT_EQ(args, (QStringList{u"prog"_s, u"x"_s}));
    TWinini ini;
    ASSERT_TRUE(ini.LoadConnectionKeys());
    const db::Settings s = ini.connectionSettings();
    EXPECT_EQ(s.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(s.host, u"db.loja");
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, u"central");
    apppaths::setConfigOverride(QString());
}

TEST_F(WininiTest, SqliteFileIsRelativeToTheIniFolder)
{
    write(u"config.ini"_s, "[Conexao]\nDatabase=dados/loja.db\n");
    TWinini ini;
    ASSERT_TRUE(ini.LoadConnectionKeys());
    EXPECT_EQ(ini.connectionSettings().database, QDir(dir.path()).filePath(u"dados/loja.db"_s));
}

} // namespace

namespace {

TEST_F(WininiTest, DriverNamesAnEngineOrIsRefused)
{
    const struct {
        const char* driver;
        std::optional<db::Engine> engine;
    } cases[] = {{"", db::Engine::SQLite},           {"sqlite", db::Engine::SQLite},         {" PSQL ", db::Engine::PostgreSQL},
                 {"Postgres", db::Engine::PostgreSQL}, {"POSTGRESQL", db::Engine::PostgreSQL}, {"FOO", std::nullopt},
                 {"MSSQL", std::nullopt},            {"SQLITE3", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TWinini::EngineOfDriver(QString::fromLatin1(c.driver)), c.engine) << c.driver;

    write(u"config.ini"_s, "[Conexao]\nDriver=FOO\nDatabase=loja.db\n");
    TWinini ini;
    EXPECT_FALSE(ini.LoadConnectionKeys());
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Error);
    EXPECT_TRUE(responder->lastText().contains(u"FOO"_s));
    EXPECT_TRUE(responder->lastText().endsWith(u"Valores aceitos: SQLITE (o padrão), PSQL, POSTGRES, POSTGRESQL."_s)) << qPrintable(responder->lastText());
    responder->clear();
    EXPECT_FALSE(ini.LoadConnectionKeys(u"config.ini"_s, true));
    EXPECT_TRUE(responder->shown().isEmpty());
}

} // namespace
