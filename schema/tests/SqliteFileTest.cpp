// The SQLite file as the standard tools see it: the file the updater writes
// opens in the sqlite3 shell (integrity check, a count of every table and
// view), and a file written when character columns declared COLLATE ci_ai is
// converted by the updater keeping its rows, indexes, triggers, views and
// numbering, resuming where an earlier run stopped.

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/SchemaOps.h"
#include "schema/SchemaUpdate.h"
#include "schema/TdmAtualiza2.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace schema;

namespace {

class QuietSink : public UpdateSink {
public:
    void ExibirMensagem(const QString&) override {}
    void MarcarEtapa(int) override {}
    void SetBuildLine(const QString&) override {}
};

void runUpdate(QSqlDatabase db)
{
    TdmAtualiza2::Options o;
    o.databaseName = db.databaseName();
    o.versionText = versionText(u"2019.5.31.2500"_s);
    QuietSink sink;
    TdmAtualiza2(db, sink, o).ExecutarAtualizacao();
}

struct ShellRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The sqlite3 command-line shell on the file, stopping at the first error.
ShellRun sqliteShell(const QString& file, const QString& sql)
{
    QProcess p;
    p.start(u"sqlite3"_s, {u"-batch"_s, u"-bail"_s, file, sql});
    if (!p.waitForStarted(10000))
        throw std::runtime_error("the sqlite3 shell is not installed (scripts/install-deps)");
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// Checks that the shell passes the integrity check and counts every table
// and view of the file with the same result as the program's connection.
void expectShellReadsEverything(QSqlDatabase db)
{
    const QString file = db.databaseName();
    const ShellRun check = sqliteShell(file, u"pragma integrity_check;"_s);
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_EQ(check.out, u"ok"_s) << check.err.toStdString();

    QString sql;
    QStringList expected;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                                "AND name NOT LIKE 'sqlite_%' ORDER BY name"_s)) {
        const QString name = r.value(0).toString();
        sql += u"select '%1', count(*) from \"%1\";\n"_s.arg(name);
        expected << name + u'|' + db::scalar(db, u"select count(*) from \"%1\""_s.arg(name)).toString();
    }
    ASSERT_GT(expected.size(), 100);
    const ShellRun counts = sqliteShell(file, sql);
    EXPECT_EQ(counts.exitCode, 0) << counts.err.toStdString();
    EXPECT_EQ(counts.out.split(u'\n'), expected) << counts.err.toStdString();
}

// Every catalogue table as the updater declared it before character columns
// stopped carrying the collation: "Nome VARCHAR(40) COLLATE ci_ai NOT NULL".
void createTablesTheOldWay(QSqlDatabase db)
{
    const db::Dialect d(db::Engine::SQLite);
    for (const TableDef& t : Catalogue::current().tables()) {
        QStringList stmts = ddl::createTable(t, d);
        QString& create = stmts.first();
        for (const ColumnDef& c : t.columns) {
            if (!c.isText() || c.identity)
                continue;
            const QString decl = u"\n  "_s + ddl::ident(c.name) + u' ' + d.columnType(c.type, c.length);
            const QRegularExpression re(QRegularExpression::escape(decl) + u"(?=[ ,\\n])"_s);
            ASSERT_TRUE(re.match(create).hasMatch()) << create.toStdString() << " / " << c.name.toStdString();
            create.replace(re, decl + u" COLLATE ci_ai"_s);
        }
        for (const QString& s : stmts)
            db::exec(db, s);
    }
}

// Objects of the old file outside the catalogue, each a way a stored text can
// name ci_ai, with rows; the last row is deleted so the numbering is ahead
// of the highest key.
void createOldObjects(QSqlDatabase db)
{
    for (const char* s : {
             "CREATE TABLE tbAntiga (id INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(40) COLLATE ci_ai NOT NULL DEFAULT 'x', "
             "Obs TEXT COLLATE \"ci_ai\")",
             "CREATE UNIQUE INDEX UX_tbAntiga_Nome ON tbAntiga (Nome)",
             "CREATE INDEX IX_tbAntiga_Obs ON tbAntiga (Obs COLLATE ci_ai)",
             "CREATE TABLE tbAntigaLog (n INTEGER, Nome TEXT)",
             "CREATE TRIGGER trg_tbAntiga AFTER INSERT ON tbAntiga BEGIN INSERT INTO tbAntigaLog VALUES (NEW.id, NEW.Nome); END",
             "CREATE INDEX IX_tbAntigaLog_Nome ON tbAntigaLog (Nome COLLATE ci_ai)",
             "CREATE INDEX IX_tbAntigaLog_Busca ON tbAntigaLog (ci_ai(Nome))",
             "CREATE VIEW vwAntiga AS SELECT Nome FROM tbAntiga WHERE Nome = 'ana' COLLATE ci_ai",
             "CREATE VIEW vwAntigaBusca AS SELECT ci_ai(Nome) AS n FROM tbAntiga",
         })
        db::exec(db, QString::fromUtf8(s));
    for (const char* n : {"José", "zélia", "ana", "Ávila", "BRUNO"})
        db::exec(db, u"INSERT INTO tbAntiga (Nome, Obs) VALUES (?, ?)"_s, {QString::fromUtf8(n), u"obs"_s});
    db::exec(db, u"DELETE FROM tbAntiga WHERE id = 5"_s);
}

class SqliteFile : public testdb::DbTest {
protected:
    void SetUp() override
    {
        testdb::DbTest::SetUp();
        if (engine() != db::Engine::SQLite)
            GTEST_SKIP() << "the file of the sqlite3 shell";
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db, sql))
            out << r.value(0).toString();
        return out;
    }
};

} // namespace

TEST_F(SqliteFile, TheUpdatedFileOpensInTheSqliteShell)
{
    runUpdate(db);
    EXPECT_EQ(ops::SqliteObjectsNamingCiAi(db), QStringList());
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM sqlite_master WHERE lower(sql) LIKE '%ci\\_ai%' ESCAPE '\\'"_s).toInt(), 0);
    expectShellReadsEverything(db);
}

TEST_F(SqliteFile, AnOldFileIsConvertedKeepingRowsIndexesTriggersViewsAndNumbering)
{
    createTablesTheOldWay(db);
    createOldObjects(db);
    db::exec(db, u"INSERT INTO Linhas (Codlin, Codprd, Nomlin) VALUES ('L1', 'P1', ?), ('L2', 'P2', ?)"_s,
             {u"Água Mineral"_s, u"açúcar"_s});
    const ShellRun before = sqliteShell(db.databaseName(), u"select count(*) from tbAntiga;"_s);
    EXPECT_NE(before.exitCode, 0);
    EXPECT_TRUE(before.err.contains(u"no such collation sequence: ci_ai"_s)) << before.err.toStdString();

    runUpdate(db);

    EXPECT_EQ(ops::SqliteObjectsNamingCiAi(db), QStringList());
    expectShellReadsEverything(db);
    // the rows, ordered without regard to case and accents through the query
    const db::Dialect d(db::Engine::SQLite);
    EXPECT_EQ(column(u"SELECT Nome FROM tbAntiga ORDER BY "_s + d.ciOrder(u"Nome"_s)),
              (QStringList{u"ana"_s, u"Ávila"_s, u"José"_s, u"zélia"_s}));
    EXPECT_EQ(column(u"SELECT Nomlin FROM Linhas ORDER BY "_s + d.ciOrder(u"Nomlin"_s)),
              (QStringList{u"açúcar"_s, u"Água Mineral"_s}));
    EXPECT_EQ(column(u"SELECT Nome FROM vwAntiga"_s), QStringList{u"ana"_s});
    // numbering goes on past the deleted row, the trigger still fires, the
    // unique index still holds
    db::exec(db, u"INSERT INTO tbAntiga (Nome) VALUES ('Carla')"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT id FROM tbAntiga WHERE Nome = 'Carla'"_s).toInt(), 6);
    EXPECT_EQ(db::scalar(db, u"SELECT Nome FROM tbAntigaLog WHERE n = 6"_s).toString(), u"Carla"_s);
    EXPECT_THROW(db::exec(db, u"INSERT INTO tbAntiga (Nome) VALUES ('ana')"_s), db::Error);
    for (const char* ix : {"UX_tbAntiga_Nome", "IX_tbAntiga_Obs", "IX_tbAntigaLog_Nome"})
        EXPECT_TRUE(ops::IndexExists(db, QString::fromLatin1(ix))) << ix;
    // what calls ci_ai() cannot stay in the file
    EXPECT_FALSE(ops::IndexExists(db, u"IX_tbAntigaLog_Busca"_s));
    EXPECT_FALSE(ops::ObjectNameExists(db, u"vwAntigaBusca"_s));
    // a second run changes nothing
    EXPECT_EQ(ops::RemoveCiAiFromSqliteFile(db), QStringList());
}

TEST_F(SqliteFile, AConversionStoppedBetweenTablesResumes)
{
    createOldObjects(db);
    for (const char* t : {"tbOutra1", "tbOutra2"}) {
        db::exec(db, u"CREATE TABLE %1 (Codigo VARCHAR(10) COLLATE ci_ai PRIMARY KEY, Nome TEXT COLLATE ci_ai)"_s.arg(QString::fromLatin1(t)));
        db::exec(db, u"INSERT INTO %1 VALUES ('A', 'x'), ('b', 'y')"_s.arg(QString::fromLatin1(t)));
    }
    const QStringList all = ops::SqliteObjectsNamingCiAi(db);
    EXPECT_EQ(all.size(), 8);
    int seen = 0;
    EXPECT_THROW(ops::RemoveCiAiFromSqliteFile(db, [&](const QString&) {
                     if (++seen == 2)
                         throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    const QStringList left = ops::SqliteObjectsNamingCiAi(db);
    // the first table and its index are done; the second table and what follows are not
    EXPECT_EQ(left.size(), all.size() - 2) << left.join(u',').toStdString();
    EXPECT_FALSE(left.contains(u"tbAntiga"_s));
    EXPECT_TRUE(left.contains(u"tbOutra1"_s));
    EXPECT_EQ(ops::RemoveCiAiFromSqliteFile(db), left);
    EXPECT_EQ(ops::SqliteObjectsNamingCiAi(db), QStringList());
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbAntiga"_s).toInt(), 4);
    for (const char* t : {"tbOutra1", "tbOutra2"})
        EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM %1"_s.arg(QString::fromLatin1(t))).toInt(), 2);
    const ShellRun after = sqliteShell(db.databaseName(), u"pragma integrity_check; select count(*) from tbOutra2;"_s);
    EXPECT_EQ(after.out, u"ok\n2"_s) << after.err.toStdString();
}

// Dates an older program wrote in other text forms are rewritten into the
// one form the programs write, so the document keys and date ranges find
// them; text that is no date stays, an empty text becomes NULL where the
// column takes NULL.
TEST_F(SqliteFile, DatesOfAnOlderFileAreRewrittenIntoTheOneForm)
{
    runUpdate(db);
    struct Row {
        const char* number;
        const char* stored;     // as an older program left it
        const char* rewritten;  // NULL: none
    };
    const Row rows[] = {
        {"000001", "2024-03-05", "2024-03-05T00:00:00.000"},
        {"000002", "2024-03-05 10:20:30", "2024-03-05T10:20:30.000"},
        {"000003", "2024-03-05T10:20:30", "2024-03-05T10:20:30.000"},
        {"000004", "2024-03-05 10:20:30.5", "2024-03-05T10:20:30.500"},
        {"000005", "2024-03-05T10:20:30.123", "2024-03-05T10:20:30.123"},
        {"000006", "ontem", "ontem"},
        {"000007", "", nullptr},
    };
    for (const Row& r : rows)
        db::exec(db, u"INSERT INTO Notven (Numnfi, Codloj, Status, Dtanfi, DataMov) VALUES (?, '01', 1, ?, ?)"_s,
                 {QString::fromLatin1(r.number), QString::fromLatin1(r.number), QString::fromLatin1(r.stored)});
    // the key itself rewritten too: the document's date and the date it moved
    db::exec(db, u"UPDATE Notven SET Dtanfi = DataMov WHERE Codloj = '01'"_s);

    EXPECT_GT(ops::NormaliseSqliteDates(db), 0);
    for (const Row& r : rows) {
        const auto stored = db::fetchOne(db, u"SELECT Dtanfi, DataMov FROM Notven WHERE Numnfi = ? AND Codloj = '01'"_s,
                                         {QString::fromLatin1(r.number)});
        ASSERT_TRUE(stored.has_value()) << r.number;
        if (r.rewritten) {
            EXPECT_EQ(stored->value(0).toString(), QString::fromLatin1(r.rewritten)) << r.number;
            EXPECT_EQ(stored->value(1).toString(), QString::fromLatin1(r.rewritten)) << r.number;
        } else {
            EXPECT_EQ(stored->value(0).toString(), QString()) << r.number;   // a key column takes no NULL
            EXPECT_TRUE(stored->isNull(1)) << r.number;
        }
    }
    // the key found by its instant, as bound by the programs
    EXPECT_EQ(db::scalar(db, u"SELECT Numnfi FROM Notven WHERE Codloj = '01' AND Dtanfi = ?"_s,
                         {QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 500))}).toString(), u"000004"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE Codloj = '01' AND Dtanfi = ?"_s, {QDate(2024, 3, 5)}).toInt(), 1);
    // a second run changes nothing
    EXPECT_EQ(ops::NormaliseSqliteDates(db), 0);
}
