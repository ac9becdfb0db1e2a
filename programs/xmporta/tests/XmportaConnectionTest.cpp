// Xmporta's start: it tries the shop database of its config.ini up to eleven
// times and then says so in its own words, once; a server that does not
// answer does not show the core's box on every try.

#include "core/tests/CoreFrameFixture.h"
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/XmportaConnection.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

using corefixture::CoreFrame;

TEST_F(CoreFrame, XmportaConnectsFromItsConfig)
{
    m_access = std::make_unique<TdmDataAccess>();
    m_nucleo = std::make_unique<TNucleo>();
    ASSERT_TRUE(xmporta::ConnectWithRetries(nucleo())) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(nucleo().conexao().IsConnected());
    EXPECT_TRUE(responder->shown().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(CoreFrame, XmportaSaysOnceThatTheServerDoesNotAnswer)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a database server";
    const db::Settings& s = m_db->settings();
    // a server that does not answer, and a server without the database
    const QString servers[][2] = {{s.host + u":1"_s, s.database}, {s.host + (s.port ? u":"_s + QString::number(s.port) : QString()),
                                                                    u"nao_existe_quorvel"_s}};
    for (const auto& server : servers) {
        SCOPED_TRACE(server[0].toStdString());
        QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((u"[Conexao]\nDriver=PSQL\nServer="_s + server[0] + u"\nDatabase="_s + server[1] + u"\nUSUARIO="_s + s.user
                 + u"\n"_s + testdb::passwordLine(s, m_dir.path()) + u"TI=3\n"_s)
                    .toUtf8());
        f.close();
        stop();
        responder->clear();
        m_access = std::make_unique<TdmDataAccess>();
        m_nucleo = std::make_unique<TNucleo>();
        EXPECT_FALSE(xmporta::ConnectWithRetries(nucleo()));
        ASSERT_EQ(responder->shown().size(), 1) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(responder->shown().first().text, xmporta::texts::NoConnection);
    }
}

// A database file that is wrong is no try to repeat: the core says what is
// wrong with it, once, and Xmporta stops.
TEST_F(CoreFrame, XmportaStopsAtAWrongDatabaseFile)
{
    if (m_db->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the SQLite file of config.ini";
    QFile f(QDir(m_dir.path()).filePath(u"config.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Conexao]\nDriver=SQLITE\nDatabase=nao-existe.db\n");
    f.close();
    m_access = std::make_unique<TdmDataAccess>();
    m_nucleo = std::make_unique<TNucleo>();
    EXPECT_FALSE(xmporta::ConnectWithRetries(nucleo()));
    ASSERT_EQ(responder->shown().size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(responder->shown().first().caption, u"3. Erro BD");
}

}   // namespace
