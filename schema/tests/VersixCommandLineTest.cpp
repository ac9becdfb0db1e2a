// versix --update run as a program, on each engine: every refusal ends the
// run non-zero with the message that says what is wrong on standard error.

#include "core/SecretStore.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class VersixCommandLine : public testdb::DbTest {
protected:
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // The [Conexao] lines naming the run's database.
    QString connectionLines(int passwordFlag) const
    {
        const db::Settings& s = m_test->settings();
        QString t = s.engine == db::Engine::SQLite
            ? u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s
            : u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database, s.user);
        return t + u"Password="_s + QString::number(passwordFlag) + u"\nTI=1\n"_s;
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

} // namespace
