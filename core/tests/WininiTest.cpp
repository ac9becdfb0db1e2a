/*
 * Checks how TWinini reads config.ini and how WriteIniValues edits an ini file, using real files
 * in temporary folders. The fixture points the shared apppaths folders at a new folder; a test
 * writes its file there, loads the keys, then compares the getters, the connection settings and
 * the messages the responder collected. Those paths live outside the fixture, so they are set
 * before each of its tests and emptied after it. The writer's test needs no fixture: it compares
 * whole files byte for byte.
 */
#include "core/AppPaths.h"
#include "core/DataFolder.h"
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
        apppaths::setDataFolder(dir.path());
        // An override left by an earlier test would send this one to another file.
        apppaths::setConfigOverride(QString());
    }
    void TearDown() override
    {
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }
    // The file is closed as f goes out of scope, so its bytes are on disk before the test loads
    // them. A failed ASSERT_TRUE returns from this helper only: the test is marked failed but its
    // body goes on.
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
    // The file holds \\srv\share and both leading backslashes come back: the value is taken as it
    // stands, not as escape sequences.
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
    // With no Driver key the engine is SQLite.
    EXPECT_EQ(ini.GetEngine(), db::Engine::SQLite);
}

TEST_F(WininiTest, MissingFileIsReportedAndLeavesFieldsCleared)
{
    // Nothing was written, so the folder has no config.ini.
    TWinini ini;
    EXPECT_FALSE(ini.LoadConnectionKeys());
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_EQ(responder->lastText(), QString::fromUtf8("O arquivo config.ini não foi encontrado"));
    EXPECT_EQ(ini.GetServer(), u"");
    EXPECT_EQ(ini.GetDatabase(), u"");
    // Compare the test above, where a file without the key gives "01".
    EXPECT_EQ(ini.ReadStoreCode(), u"");        // unchanged when the file is missing
}

TEST_F(WininiTest, ResolvesPathsCaseInsensitivelyAndByOverride)
{
    // An empty name stands for config.ini, and the path is given even though the file does not
    // exist yet.
    EXPECT_EQ(TWinini::ResolveIniPath(QString()), QDir(dir.path()).filePath(u"config.ini"_s));
    write(u"Config.ini"_s, "[Conexao]\nServer=a\n");
    // The path returned carries the spelling found on disk, which a case-sensitive file system
    // needs to open it.
    EXPECT_EQ(TWinini::ResolveIniPath(u"config.ini"_s), QDir(dir.path()).filePath(u"Config.ini"_s));

    QTemporaryDir other;
    QFile f(other.filePath(u"mine.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Conexao]\nDriver=psql\nServer=db.loja:5433\nDatabase=central\n");
    // f stays in scope to the end of the test, so without this the buffered text might not be on
    // disk when it is loaded.
    f.close();
    QStringList args{u"prog"_s, u"--config"_s, other.filePath(u"mine.ini"_s), u"x"_s};
    apppaths::applyConfigArgument(args);
    // The option and its value are both taken out of the list; the other arguments keep their
    // order.
    EXPECT_EQ(args, (QStringList{u"prog"_s, u"x"_s}));
    TWinini ini;
    // The override wins over the Config.ini in the program folder: the host below is db.loja, not
    // a.
    ASSERT_TRUE(ini.LoadConnectionKeys());
    const db::Settings s = ini.connectionSettings();
    EXPECT_EQ(s.engine, db::Engine::PostgreSQL);
    // Server=db.loja:5433 is split at the colon into host and port.
    EXPECT_EQ(s.host, u"db.loja");
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, u"central");
    // The folder of mine.ini is deleted when the test returns, so the override must not outlive
    // it.
    apppaths::setConfigOverride(QString());
}

TEST_F(WininiTest, SqliteFileIsRelativeToTheIniFolder)
{
    write(u"config.ini"_s, "[Conexao]\nDatabase=dados/loja.db\n");
    TWinini ini;
    ASSERT_TRUE(ini.LoadConnectionKeys());
    // The database file is never created: building the settings only joins the paths.
    EXPECT_EQ(ini.connectionSettings().database, QDir(dir.path()).filePath(u"dados/loja.db"_s));
}

} // namespace

namespace {

TEST_F(WininiTest, DriverNamesAnEngineOrIsRefused)
{
    const struct {
        const char* driver;
        // No value means the name is refused. Blanks around the name and its case do not count,
        // but the whole name must match: SQLITE3 is refused though SQLITE is accepted.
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
    // Emptied so that the check below sees the second load alone.
    responder->clear();
    // With true as second argument the load still fails, but shows no message.
    EXPECT_FALSE(ini.LoadConnectionKeys(u"config.ini"_s, true));
    EXPECT_TRUE(responder->shown().isEmpty());
}

} // namespace

// Keys written into an ini file: every other byte of the file stays.
TEST(IniWriter, ChangesAddsAndRemovesKeysKeepingTheRestOfTheFile)
{
    struct Case {
        const char* name;
        QByteArray before;
        // Each edit gives section, key and value; a fourth member of true removes the key.
        QList<IniEdit> edits;
        QByteArray after;
    };
    // In the first case "  salvar = 0" becomes "  salvar =1": all up to the equals sign stays, and
    // what follows it is replaced, its blank included. In the encoding cases the bytes already
    // there decide how João is written: a lone e3 gives Jo e3 o, the pair c3 a3 gives Jo c3 a3 o.
    const Case cases[] = {
        {"a key changed, its spelling kept", "; c\r\n[Geral]\r\n  salvar = 0\r\nX=1\r\n",
         {{QStringLiteral("GERAL"), QStringLiteral("Salvar"), QStringLiteral("1")}}, "; c\r\n[Geral]\r\n  salvar =1\r\nX=1\r\n"},
        {"a key added at the end of its section", "[A]\nx=1\n\n[B]\ny=2\n", {{QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")}},
         "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"a section added", "[A]\nx=1", {{QStringLiteral("Email"), QStringLiteral("Host"), QStringLiteral("smtp")}},
         "[A]\nx=1\n\n[Email]\nHost=smtp\n"},
        {"a key removed, a comment kept", "[P]\n;Pass=x\nPass=segredo\nHost=h\n", {{QStringLiteral("P"), QStringLiteral("pass"), QString(), true}},
         "[P]\n;Pass=x\nHost=h\n"},
        {"an absent key removed", "[P]\nHost=h\n", {{QStringLiteral("P"), QStringLiteral("Pass"), QString(), true}}, "[P]\nHost=h\n"},
        {"a Latin-1 file stays Latin-1", "[C]\nServer=s\xe3o\n", {{QStringLiteral("C"), QStringLiteral("Nome"), QStringLiteral("João")}},
         "[C]\nServer=s\xe3o\nNome=Jo\xe3o\n"},
        {"a UTF-8 file stays UTF-8", "[C]\nServer=s\xc3\xa3o\n", {{QStringLiteral("C"), QStringLiteral("Nome"), QStringLiteral("João")}},
         "[C]\nServer=s\xc3\xa3o\nNome=Jo\xc3\xa3o\n"},
        {"a new file", QByteArray(), {{QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1")}}, "[A]\nx=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        // An empty text creates no file, so the last case has the writer make it.
        if (!c.before.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        WriteIniValues(path, c.edits);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Both opens leave out QIODevice::Text, so line ends are compared as stored.
        EXPECT_EQ(f.readAll(), c.after);
    }
}
